#pragma once

#include "Engine/UiToolkit/oIUILayouter.h"

// Equal cells across the client width, one per child (hidden children take
// no cell but count in the division, leaving room at the row's end); the
// children's own layouters do not run.
class oCUILayouterHorzEqual : public oIUILayouter
{
public:
    void Measure(int32_t& a_riWidth, int32_t& a_riHeight, const oCUIWindow& a_rWindow) const override;
    void Arrange(oCUIWindow& a_rWindow) const override;
};
