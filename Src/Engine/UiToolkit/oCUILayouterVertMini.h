#pragma once

#include "Engine/UiToolkit/oIUILayouter.h"

// A column: children one below the other at their preferred height, as wide
// as the client area less their margins; each child's own layouter runs.
class oCUILayouterVertMini : public oIUILayouter
{
public:
    void Measure(int32_t& a_riWidth, int32_t& a_riHeight, const oCUIWindow& a_rWindow) const override;
    void Arrange(oCUIWindow& a_rWindow) const override;
};
