#pragma once

#include "Engine/UiToolkit/oIUILayouter.h"

// Rows that wrap on the client width; sizes stay, the children's own
// layouters do not run.
class oCUILayouterHorzFlow : public oIUILayouter
{
public:
    void Measure(int32_t& a_riWidth, int32_t& a_riHeight, const oCUIWindow& a_rWindow) const override;
    void Arrange(oCUIWindow& a_rWindow) const override;
};
