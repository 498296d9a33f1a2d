#pragma once

#include <cstdint>

class oCUIWindow;

// Measures the content of a window and places its children. Layouters keep
// no state that changes (parameters are fixed at construction), so windows
// share a few static instances (oUILayouters.h) and never own them. Only
// visible children take part, except in the anchor arrangement of the null
// and bound-children layouters. Positions are relative to the window's
// client area; Arrange also writes the new positions into the children's
// previous rectangles.
class oIUILayouter
{
public:
    virtual ~oIUILayouter() = default;
    // The content size of the window (client pixels, insets not included).
    virtual void Measure(int32_t& a_riWidth, int32_t& a_riHeight, const oCUIWindow& a_rWindow) const = 0;
    // Places (and for some layouters sizes) the window's children.
    virtual void Arrange(oCUIWindow& a_rWindow) const = 0;
};
