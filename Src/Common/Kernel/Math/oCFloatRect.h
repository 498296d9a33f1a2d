#pragma once

#include "Common/Kernel/Math/oCVec2.h"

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

    // The comment "typeof(oCFloatRect)", then the four floats.
    bool Serialize(oISerializer& a_rSerializer);

    bool operator==(const oCFloatRect&) const = default;
};
