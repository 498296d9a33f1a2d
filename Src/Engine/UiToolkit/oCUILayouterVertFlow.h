#pragma once

#include "Engine/UiToolkit/oIUILayouter.h"

// Columns that wrap on the window's full height (not its client height);
// sizes stay, the children's own layouters do not run.
class oCUILayouterVertFlow : public oIUILayouter
{
public:
    void Measure(int32_t& a_riWidth, int32_t& a_riHeight, const oCUIWindow& a_rWindow) const override;
    void Arrange(oCUIWindow& a_rWindow) const override;
};
