#pragma once

#include "Kernel/Math/oCVec2.h"

class oISerializer;

// Float rectangle given by its top-left corner and size.
class oCFloatRect
{
public:
    oCVec2 m_v2TopLeft;
    oCVec2 m_v2Size;

    constexpr oCFloatRect() = default;
    constexpr oCFloatRect(float a_fX, float a_fY, float a_fW, float a_fH) : m_v2TopLeft(a_fX, a_fY), m_v2Size(a_fW, a_fH) {}

    // Top-left + size.
    oCVec2 GetBottomRight() const { return m_v2TopLeft + m_v2Size; }
    // Size = the given point - top-left (negative when the point lies above
    // or left of the top-left; stored as it is).
    void Ui_SetBootomRight(const oCVec2& a_v2) { m_v2Size = a_v2 - m_v2TopLeft; }

    // Top + height.
    float GetBottom() const { return m_v2TopLeft.m_fY + m_v2Size.m_fY; }
    // Strictly inside on all four sides: a point on an edge is outside.
    bool Contains(const oCVec2& a_v2) const
    {
        return m_v2TopLeft.m_fX < a_v2.m_fX && m_v2TopLeft.m_fY < a_v2.m_fY && a_v2.m_fX < m_v2TopLeft.m_fX + m_v2Size.m_fX &&
               a_v2.m_fY < m_v2TopLeft.m_fY + m_v2Size.m_fY;
    }
    // Width and height both exactly 0.
    bool IsNull() const { return m_v2Size.m_fX == 0.0f && m_v2Size.m_fY == 0.0f; }

    // Empty: width and height both 0 (one zero side alone is not empty).
    bool IsEmpty() const { return IsNull(); }
    // Left and top move out by (dx, dy), width and height grow by twice that.
    void Inflate(float a_fDx, float a_fDy);
    void Inflate(float a_fD) { Inflate(a_fD, a_fD); }
    // The smallest rectangle holding both; an empty operand gives the other.
    static void Union(const oCFloatRect& a_rA, const oCFloatRect& a_rB, oCFloatRect& a_rOut);
    // False with a_rOut untouched when either is empty; false with a_rOut
    // zeroed when they do not overlap; else true with the common part
    // (rectangles that only touch meet in a zero-width or zero-height one).
    static bool Intersect(const oCFloatRect& a_rA, const oCFloatRect& a_rB, oCFloatRect& a_rOut);
    // Every field a (1 - t) + b t, t not clamped.
    static oCFloatRect Blend(const oCFloatRect& a_rA, const oCFloatRect& a_rB, float a_fT);

    // The comment "typeof(oCFloatRect)", then the four floats.
    bool Serialize(oISerializer& a_rSerializer);

    bool operator==(const oCFloatRect&) const = default;
};
