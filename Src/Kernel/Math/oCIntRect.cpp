/*
 * Computes unions, intersections, insets and blends of integer rectangles stored as corner plus
 * size. Right and bottom edges are not stored, so the helpers derive them in 64 bits, and the
 * union, intersection and inset results pass through IntRectClamp on their way back to 32 bits.
 * The functions that combine two rectangles are static and keep no state between calls.
 */
#include "Kernel/Math/oCIntRect.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Math/oCFloatRect.h"
#include "Kernel/Math/oFloatToInt.h"

#include <algorithm>
#include <cstdint>

namespace
{
// Edges and extents are worked out in 64 bits (stored rectangles may hold any
// 32-bit values) and the result is held to the 32-bit range.
int32_t IntRectClamp(int64_t a_i)
{
    return int32_t(std::clamp<int64_t>(a_i, INT32_MIN, INT32_MAX));
}

int64_t IntRectRight(const oCIntRect& a_r)
{
    return int64_t(a_r.m_i2TopLeft.m_iX) + a_r.m_i2Size.m_iX;
}

int64_t IntRectBottom(const oCIntRect& a_r)
{
    return int64_t(a_r.m_i2TopLeft.m_iY) + a_r.m_i2Size.m_iY;
}
} // namespace

oCIntRect oCIntRect::FromFloatRect(const oCFloatRect& a_fr)
{
    return {oTruncateToInt32(a_fr.m_v2TopLeft.m_fX), oTruncateToInt32(a_fr.m_v2TopLeft.m_fY),
            oTruncateToInt32(a_fr.m_v2Size.m_fX), oTruncateToInt32(a_fr.m_v2Size.m_fY)};
}

oCIntRect oCIntRect::Union(const oCIntRect& a_rA, const oCIntRect& a_rB)
{
    // An empty operand still counts as a point here: (0, 0, 0, 0) with (10, 10, 5, 5) gives (0, 0,
    // 15, 15), where UnionIgnoringEmpty gives (10, 10, 5, 5).
    const int32_t iLeft = std::min(a_rA.m_i2TopLeft.m_iX, a_rB.m_i2TopLeft.m_iX);
    const int32_t iTop = std::min(a_rA.m_i2TopLeft.m_iY, a_rB.m_i2TopLeft.m_iY);
    const int64_t iRight = std::max(IntRectRight(a_rA), IntRectRight(a_rB));
    const int64_t iBottom = std::max(IntRectBottom(a_rA), IntRectBottom(a_rB));
    return {iLeft, iTop, IntRectClamp(iRight - iLeft), IntRectClamp(iBottom - iTop)};
}

oCIntRect oCIntRect::UnionIgnoringEmpty(const oCIntRect& a_rA, const oCIntRect& a_rB)
{
    if (a_rA.IsEmpty())
        return a_rB.IsEmpty() ? oCIntRect() : a_rB;
    if (a_rB.IsEmpty())
        return a_rA;
    return Union(a_rA, a_rB);
}

bool oCIntRect::Intersect(const oCIntRect& a_rA, const oCIntRect& a_rB, oCIntRect& a_rOut)
{
    if (a_rA.IsEmpty() || a_rB.IsEmpty())
        return false;
    const int32_t iLeft = std::max(a_rA.m_i2TopLeft.m_iX, a_rB.m_i2TopLeft.m_iX);
    const int32_t iTop = std::max(a_rA.m_i2TopLeft.m_iY, a_rB.m_i2TopLeft.m_iY);
    const int64_t iRight = std::min(IntRectRight(a_rA), IntRectRight(a_rB));
    const int64_t iBottom = std::min(IntRectBottom(a_rA), IntRectBottom(a_rB));
    // Strictly greater, so touching edges pass. For (0, 0, 10, 10) and (4, 6, 10, 10) the edges
    // are left 4, top 6, right 10, bottom 10, giving (4, 6, 6, 4).
    if (iLeft > iRight || iTop > iBottom)
    {
        a_rOut = oCIntRect();
        return false;
    }
    a_rOut = oCIntRect(iLeft, iTop, IntRectClamp(iRight - iLeft), IntRectClamp(iBottom - iTop));
    return true;
}

void oCIntRect::Deflate10()
{
    m_i2TopLeft.m_iX = IntRectClamp(int64_t(m_i2TopLeft.m_iX) + 10);
    m_i2TopLeft.m_iY = IntRectClamp(int64_t(m_i2TopLeft.m_iY) + 10);
    // The size loses 20 because both sides move by 10. Only the 32-bit limits are enforced, so a
    // width of 15 becomes -5.
    m_i2Size.m_iX = IntRectClamp(int64_t(m_i2Size.m_iX) - 20);
    m_i2Size.m_iY = IntRectClamp(int64_t(m_i2Size.m_iY) - 20);
}

oCIntRect oCIntRect::Lerp(const oCIntRect& a_rA, const oCIntRect& a_rB, float a_fT)
{
    // From 10 to 20 at t = 0.25 the sum is 12.5, which gives 12. Integers beyond 2^24 may already
    // be rounded by the conversion to float.
    auto Mix = [a_fT](int32_t a_iA, int32_t a_iB)
    { return oTruncateToInt32(float(a_iA) * (1.0f - a_fT) + float(a_iB) * a_fT); };
    return {Mix(a_rA.m_i2TopLeft.m_iX, a_rB.m_i2TopLeft.m_iX), Mix(a_rA.m_i2TopLeft.m_iY, a_rB.m_i2TopLeft.m_iY),
            Mix(a_rA.m_i2Size.m_iX, a_rB.m_i2Size.m_iX), Mix(a_rA.m_i2Size.m_iY, a_rB.m_i2Size.m_iY)};
}

bool oCIntRect::Serialize(oISerializer& a_rSerializer)
{
    a_rSerializer.Comment("typeof(oCIntRect)");
    return a_rSerializer.SerializeInt32(&m_i2TopLeft.m_iX, nullptr) && a_rSerializer.SerializeInt32(&m_i2TopLeft.m_iY, nullptr) &&
           a_rSerializer.SerializeInt32(&m_i2Size.m_iX, nullptr) && a_rSerializer.SerializeInt32(&m_i2Size.m_iY, nullptr);
}
