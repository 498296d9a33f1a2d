#pragma once

#include "Engine/UiToolkit/oCUILayouterNull.h"

// Measures the clamped content size grown to hold every child's rectangle
// and margins (the children's actual rectangles); arranges as the null
// layouter. A plain window's layouter.
class oCUILayouterBoundChildren : public oCUILayouterNull
{
public:
    void Measure(int32_t& a_riWidth, int32_t& a_riHeight, const oCUIWindow& a_rWindow) const override;
};
