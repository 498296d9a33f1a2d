#pragma once

#include "Engine/UiToolkit/oIUILayouter.h"

#include <cstdint>

// A row: children side by side at their preferred width, vertically centred;
// each child's own layouter runs. From the right-aligned index on (counting
// every child, visible or not) children are laid from the right edge
// leftwards, the first of them at the far right. The child at the stretch
// index (negative: counted back from the child count) also takes the free
// width of the row (never below 0).
class oCUILayouterHorzMini : public oIUILayouter
{
public:
    static constexpr int32_t kiNoRightAligned = -1;
    static constexpr int32_t kiNoStretch = INT32_MAX;

    constexpr oCUILayouterHorzMini(int32_t a_iRightAligned = kiNoRightAligned, int32_t a_iStretch = kiNoStretch)
        : m_iRightAligned(a_iRightAligned), m_iStretch(a_iStretch)
    {
    }
    void Measure(int32_t& a_riWidth, int32_t& a_riHeight, const oCUIWindow& a_rWindow) const override;
    void Arrange(oCUIWindow& a_rWindow) const override;

    const int32_t m_iRightAligned;
    const int32_t m_iStretch;
};
