#include "Kernel/Math/oCVec2.h"
#include "Kernel/Math/oScalar.h"

#include "Kernel/Math/oCUInt2.h"
#include "Kernel/Math/oCVec3.h"

#include <algorithm>

oCVec2 oCVec2::FromUInt2(const oCUInt2& a_u2)
{
    return {float(a_u2.m_uX), float(a_u2.m_uY)};
}

oCVec2 oCVec2::FromPolar(float a_fAngle, float a_fRadius)
{
    return {std::cos(a_fAngle) * a_fRadius, std::sin(a_fAngle) * a_fRadius};
}

void oCVec2::Min(const oCVec2& a_v2A, const oCVec2& a_v2B)
{
    Set(std::min(a_v2A.m_fX, a_v2B.m_fX), std::min(a_v2A.m_fY, a_v2B.m_fY));
}

void oCVec2::Max(const oCVec2& a_v2A, const oCVec2& a_v2B)
{
    Set(std::max(a_v2A.m_fX, a_v2B.m_fX), std::max(a_v2A.m_fY, a_v2B.m_fY));
}

void oCVec2::Min(const oCVec2& a_v2)
{
    Min(*this, a_v2);
}

void oCVec2::Max(const oCVec2& a_v2)
{
    Max(*this, a_v2);
}

void oCVec2::Clamp(float a_fLo, float a_fHi)
{
    m_fX = a_fLo >= m_fX ? a_fLo : std::min(a_fHi, m_fX);
    m_fY = a_fLo >= m_fY ? a_fLo : std::min(a_fHi, m_fY);
}

bool oCVec2::EqualsXZ(const oCVec3& a_v3) const
{
    return m_fX == a_v3.m_fX && m_fY == a_v3.m_fZ;
}

float oCVec2::Distance(const oCVec2& a_v2A, const oCVec2& a_v2B)
{
    return (a_v2A - a_v2B).Length();
}

float oCVec2::SetDirection(const oCVec2& a_v2Dir, float a_fLength)
{
    const float fLength = a_v2Dir.Length();
    if (fLength > 1e-4f)
        *this = a_v2Dir * (a_fLength / fLength);
    return fLength;
}

void oCVec2::ZeroSmallComponents(float a_fThreshold)
{
    ZeroSmallComponents(oCVec2(a_fThreshold, a_fThreshold));
}

void oCVec2::ZeroSmallComponents(const oCVec2& a_v2Thresholds)
{
    if (std::fabs(m_fX) <= a_v2Thresholds.m_fX)
        m_fX = 0.0f;
    if (std::fabs(m_fY) <= a_v2Thresholds.m_fY)
        m_fY = 0.0f;
}

void oCVec2::Remap(float a_fA, float a_fB, float a_fP, float a_fQ)
{
    Remap(a_fA, a_fB, a_fP, a_fQ, *this);
}

void oCVec2::Remap(float a_fA, float a_fB, float a_fP, float a_fQ, oCVec2& a_rv2Out) const
{
    const float fUx = (m_fX - a_fA) / (a_fB - a_fA);
    const float fUy = (m_fY - a_fA) / (a_fB - a_fA);
    a_rv2Out.Set((1.0f - fUx) * a_fP + fUx * a_fQ, (1.0f - fUy) * a_fP + fUy * a_fQ);
}

oCVec2 oCVec2::Approach(const oCVec2& a_v2Current, const oCVec2& a_v2Target, const oCVec2& a_v2Weight,
                        float a_fFactor, float a_fSnap)
{
    oCVec2 v2Result;
    v2Result.m_fY = oApproachComponent(a_v2Current.m_fY, a_v2Target.m_fY, a_v2Weight.m_fY, a_fFactor, a_fSnap);
    v2Result.m_fX = oApproachComponent(a_v2Current.m_fX, a_v2Target.m_fX, a_v2Weight.m_fX, a_fFactor, a_fSnap);
    return v2Result;
}

oCVec2 oCVec2::Approach(const oCVec2& a_v2Current, const oCVec2& a_v2Target, float a_fWeight, float a_fFactor,
                        float a_fSnap)
{
    return Approach(a_v2Current, a_v2Target, oCVec2(a_fWeight, a_fWeight), a_fFactor, a_fSnap);
}
