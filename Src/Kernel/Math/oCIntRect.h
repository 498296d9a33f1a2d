#pragma once

#include "Kernel/Math/oCInt2.h"

class oCFloatRect;
class oISerializer;

// Integer rectangle given by its top-left corner and size (user interface,
// terrain tiles). A rectangle whose width and height are both 0 is empty for
// Union and Intersect; one with only one of them 0 is not. Conversions from
// floats and the extents Union, Intersect and Lerp compute saturate at the
// 32-bit limits instead of overflowing.
class oCIntRect
{
public:
    oCInt2 m_i2TopLeft;
    oCInt2 m_i2Size;

    constexpr oCIntRect() = default;
    constexpr oCIntRect(int32_t a_iX, int32_t a_iY, int32_t a_iW, int32_t a_iH) : m_i2TopLeft(a_iX, a_iY), m_i2Size(a_iW, a_iH) {}

    bool IsEmpty() const { return m_i2Size.m_iX == 0 && m_i2Size.m_iY == 0; }
    // Whether the point lies inside: the top-left edges count, the
    // bottom-right ones (top-left plus size) do not. Computed in 64 bits.
    bool Contains(const oCInt2& a_i2) const
    {
        const int64_t iX = int64_t(a_i2.m_iX) - m_i2TopLeft.m_iX;
        const int64_t iY = int64_t(a_i2.m_iY) - m_i2TopLeft.m_iY;
        return iX >= 0 && iY >= 0 && iX < m_i2Size.m_iX && iY < m_i2Size.m_iY;
    }
    // Truncates the four floats toward zero.
    static oCIntRect FromFloatRect(const oCFloatRect& a_fr);

    // Smallest rectangle containing both (emptiness not considered).
    static oCIntRect Union(const oCIntRect& a_rA, const oCIntRect& a_rB);
    // The same, but an empty operand is ignored; empty when both are empty.
    static oCIntRect UnionIgnoringEmpty(const oCIntRect& a_rA, const oCIntRect& a_rB);
    // False with a_rOut untouched when either is empty; false with a_rOut zeroed
    // when they do not overlap; else true with the common part (rectangles that
    // touch along an edge give a zero-width or zero-height result and true).
    static bool Intersect(const oCIntRect& a_rA, const oCIntRect& a_rB, oCIntRect& a_rOut);
    // Moves left and top in by 10 and shrinks width and height by 20.
    void Deflate10();
    // Each integer a (1 - t) + b t in single precision, truncated toward zero.
    static oCIntRect Lerp(const oCIntRect& a_rA, const oCIntRect& a_rB, float a_fT);

    // The comment "typeof(oCIntRect)", then x, y, width, height as signed 32-bit values.
    bool Serialize(oISerializer& a_rSerializer);

    bool operator==(const oCIntRect&) const = default;
};

// For a rectangle held as edges (left, top) in m_i2TopLeft and (right, bottom)
// in m_i2Size rather than top-left and size: right - left and bottom - top.
inline int32_t oEdgeRectWidth(const oCIntRect& a_rEdges)
{
    return a_rEdges.m_i2Size.m_iX - a_rEdges.m_i2TopLeft.m_iX;
}
inline int32_t oEdgeRectHeight(const oCIntRect& a_rEdges)
{
    return a_rEdges.m_i2Size.m_iY - a_rEdges.m_i2TopLeft.m_iY;
}
