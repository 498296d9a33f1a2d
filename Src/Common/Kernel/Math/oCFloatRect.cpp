/*
 * Serialises a float rectangle and derives new ones by growing, joining, overlapping and blending.
 * Rectangles hold a corner and a size, so joining and overlapping work out right and bottom edges,
 * compare those and turn the result back into a size.
 */
#include "Common/Kernel/Math/oCFloatRect.h"

#include "Common/Kernel/Serialize/oISerializer.h"

#include <algorithm>

bool oCFloatRect::Serialize(oISerializer& a_rSerializer)
{
    a_rSerializer.Comment("typeof(oCFloatRect)");
    return a_rSerializer.SerializeFloat(&m_v2TopLeft.m_fX, nullptr) && a_rSerializer.SerializeFloat(&m_v2TopLeft.m_fY, nullptr) &&
           a_rSerializer.SerializeFloat(&m_v2Size.m_fX, nullptr) && a_rSerializer.SerializeFloat(&m_v2Size.m_fY, nullptr);
}

void oCFloatRect::Inflate(float a_fDx, float a_fDy)
{
    m_v2TopLeft.m_fX -= a_fDx;
    m_v2TopLeft.m_fY -= a_fDy;
    // The corner moved out by one margin, so the size takes two: x 10 and width 20 inflated by 3
    // become x 7 and width 26, moving the right edge from 30 to 33.
    m_v2Size.m_fX += 2.0f * a_fDx;
    m_v2Size.m_fY += 2.0f * a_fDy;
}

void oCFloatRect::Union(const oCFloatRect& a_rA, const oCFloatRect& a_rB, oCFloatRect& a_rOut)
{
    // An empty rectangle is left out, or its corner would stretch the result.
    if (a_rA.IsEmpty())
    {
        a_rOut = a_rB;
        return;
    }
    if (a_rB.IsEmpty())
    {
        a_rOut = a_rA;
        return;
    }
    // The edges go into locals first, so a_rOut may be the same object as an input.
    const float fX = std::min(a_rA.m_v2TopLeft.m_fX, a_rB.m_v2TopLeft.m_fX);
    const float fY = std::min(a_rA.m_v2TopLeft.m_fY, a_rB.m_v2TopLeft.m_fY);
    const float fRight = std::max(a_rA.m_v2TopLeft.m_fX + a_rA.m_v2Size.m_fX, a_rB.m_v2TopLeft.m_fX + a_rB.m_v2Size.m_fX);
    const float fBottom = std::max(a_rA.m_v2TopLeft.m_fY + a_rA.m_v2Size.m_fY, a_rB.m_v2TopLeft.m_fY + a_rB.m_v2Size.m_fY);
    a_rOut = oCFloatRect(fX, fY, fRight - fX, fBottom - fY);
}

bool oCFloatRect::Intersect(const oCFloatRect& a_rA, const oCFloatRect& a_rB, oCFloatRect& a_rOut)
{
    // a_rOut is not written on this path, whereas a miss further down resets it.
    if (a_rA.IsEmpty() || a_rB.IsEmpty())
        return false;
    const float fLeft = std::max(a_rA.m_v2TopLeft.m_fX, a_rB.m_v2TopLeft.m_fX);
    const float fRight = std::min(a_rA.m_v2TopLeft.m_fX + a_rA.m_v2Size.m_fX, a_rB.m_v2TopLeft.m_fX + a_rB.m_v2Size.m_fX);
    const float fTop = std::max(a_rA.m_v2TopLeft.m_fY, a_rB.m_v2TopLeft.m_fY);
    const float fBottom = std::min(a_rA.m_v2TopLeft.m_fY + a_rA.m_v2Size.m_fY, a_rB.m_v2TopLeft.m_fY + a_rB.m_v2Size.m_fY);
    // Rectangles that only touch still intersect: 0 to 10 and 10 to 20 give left 10 and width 0,
    // with true.
    if (fLeft > fRight || fTop > fBottom)
    {
        a_rOut = oCFloatRect();
        return false;
    }
    a_rOut = oCFloatRect(fLeft, fTop, fRight - fLeft, fBottom - fTop);
    return true;
}

oCFloatRect oCFloatRect::Blend(const oCFloatRect& a_rA, const oCFloatRect& a_rB, float a_fT)
{
    // a_fT is not clamped, so values outside 0 to 1 extrapolate.
    const auto Mix = [a_fT](float a_fA, float a_fB) { return a_fA * (1.0f - a_fT) + a_fB * a_fT; };
    return oCFloatRect(Mix(a_rA.m_v2TopLeft.m_fX, a_rB.m_v2TopLeft.m_fX), Mix(a_rA.m_v2TopLeft.m_fY, a_rB.m_v2TopLeft.m_fY),
                       Mix(a_rA.m_v2Size.m_fX, a_rB.m_v2Size.m_fX), Mix(a_rA.m_v2Size.m_fY, a_rB.m_v2Size.m_fY));
}
