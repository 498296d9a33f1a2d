#include "Kernel/Math/oCFloatRect.h"

#include "Kernel/Math/oRectSpans.h"
#include "Kernel/Serialize/oISerializer.h"

#include <algorithm>

namespace
{
oSTRectSpan<float> FloatSpan(const oCFloatRect& a_r)
{
    return {a_r.m_v2TopLeft.m_fX, a_r.m_v2TopLeft.m_fY, a_r.m_v2Size.m_fX, a_r.m_v2Size.m_fY};
}
} // namespace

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
    m_v2Size.m_fX += 2.0f * a_fDx;
    m_v2Size.m_fY += 2.0f * a_fDy;
}

void oCFloatRect::Union(const oCFloatRect& a_rA, const oCFloatRect& a_rB, oCFloatRect& a_rOut)
{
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
    const oSTRectSpan<float> oUnion = oRectSpanUnion(FloatSpan(a_rA), FloatSpan(a_rB));
    a_rOut = oCFloatRect(oUnion.m_Left, oUnion.m_Top, oUnion.m_Width, oUnion.m_Height);
}

bool oCFloatRect::Intersect(const oCFloatRect& a_rA, const oCFloatRect& a_rB, oCFloatRect& a_rOut)
{
    if (a_rA.IsEmpty() || a_rB.IsEmpty())
        return false;
    oSTRectSpan<float> oOverlap{};
    if (!oRectSpanIntersect(FloatSpan(a_rA), FloatSpan(a_rB), oOverlap))
    {
        a_rOut = oCFloatRect();
        return false;
    }
    a_rOut = oCFloatRect(oOverlap.m_Left, oOverlap.m_Top, oOverlap.m_Width, oOverlap.m_Height);
    return true;
}

oCFloatRect oCFloatRect::Blend(const oCFloatRect& a_rA, const oCFloatRect& a_rB, float a_fT)
{
    const auto Mix = [a_fT](float a_fA, float a_fB) { return a_fA * (1.0f - a_fT) + a_fB * a_fT; };
    return oCFloatRect(Mix(a_rA.m_v2TopLeft.m_fX, a_rB.m_v2TopLeft.m_fX), Mix(a_rA.m_v2TopLeft.m_fY, a_rB.m_v2TopLeft.m_fY),
                       Mix(a_rA.m_v2Size.m_fX, a_rB.m_v2Size.m_fX), Mix(a_rA.m_v2Size.m_fY, a_rB.m_v2Size.m_fY));
}
