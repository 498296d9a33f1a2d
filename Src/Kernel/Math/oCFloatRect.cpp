/*
 * Stores, grows, combines and blends rectangles kept as corner plus size. Union and Intersect pass
 * their work to shared span templates, with FloatSpan as the adapter that reads a rectangle as
 * left, top, width and height.
 */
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
    // Stops at the first field that fails, after the ones before it were processed.
    return a_rSerializer.SerializeFloat(&m_v2TopLeft.m_fX, nullptr) && a_rSerializer.SerializeFloat(&m_v2TopLeft.m_fY, nullptr) &&
           a_rSerializer.SerializeFloat(&m_v2Size.m_fX, nullptr) && a_rSerializer.SerializeFloat(&m_v2Size.m_fY, nullptr);
}

void oCFloatRect::Inflate(float a_fDx, float a_fDy)
{
    m_v2TopLeft.m_fX -= a_fDx;
    m_v2TopLeft.m_fY -= a_fDy;
    // Twice the margin because both sides move: x 10, width 20 with dx 3 become x 7, width 26, so
    // the centre stays at 20.
    m_v2Size.m_fX += 2.0f * a_fDx;
    m_v2Size.m_fY += 2.0f * a_fDy;
}

void oCFloatRect::Union(const oCFloatRect& a_rA, const oCFloatRect& a_rB, oCFloatRect& a_rOut)
{
    oRectUnion(a_rA, a_rB, a_rOut, FloatSpan);
}

bool oCFloatRect::Intersect(const oCFloatRect& a_rA, const oCFloatRect& a_rB, oCFloatRect& a_rOut)
{
    return oRectIntersect(a_rA, a_rB, a_rOut, FloatSpan);
}

oCFloatRect oCFloatRect::Blend(const oCFloatRect& a_rA, const oCFloatRect& a_rB, float a_fT)
{
    // Weighting both ends gives exactly b at t = 1 for finite values.
    const auto Mix = [a_fT](float a_fA, float a_fB) { return a_fA * (1.0f - a_fT) + a_fB * a_fT; };
    return oCFloatRect(Mix(a_rA.m_v2TopLeft.m_fX, a_rB.m_v2TopLeft.m_fX), Mix(a_rA.m_v2TopLeft.m_fY, a_rB.m_v2TopLeft.m_fY),
                       Mix(a_rA.m_v2Size.m_fX, a_rB.m_v2Size.m_fX), Mix(a_rA.m_v2Size.m_fY, a_rB.m_v2Size.m_fY));
}
