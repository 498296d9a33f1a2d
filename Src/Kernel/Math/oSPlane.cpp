#include "Kernel/Math/oSPlane.h"

#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oCCone.h"

#include <algorithm>
#include <cmath>

namespace
{
// E: projection of the base centre; o: base radius; w: how far the base circle
// reaches along the normal (w <= o).
struct SConeTerms
{
    float fApex, fE, fO, fW;
};

SConeTerms ConeTerms(const oCVec3& a_v3Normal, const oCVec3& a_v3Apex, const oCVec3& a_v3Axis, float a_fHeight,
                     float a_fHalfAngle)
{
    const float fG = oCVec3::Dot(a_v3Normal, a_v3Axis);
    SConeTerms terms;
    terms.fApex = oCVec3::Dot(a_v3Normal, a_v3Apex);
    terms.fE = terms.fApex + fG * a_fHeight;
    terms.fO = std::tan(a_fHalfAngle) * a_fHeight;
    terms.fW = std::sqrt(std::max(0.0f, 1.0f - fG * fG)) * terms.fO;
    return terms;
}
} // namespace

bool oSPlane::FromPoints(const oCVec3& a_v3A, const oCVec3& a_v3B, const oCVec3& a_v3C)
{
    oCVec3 v3N = oCVec3::Cross(a_v3B - a_v3A, a_v3C - a_v3A);
    if (!v3N.Normalize())
        return false;
    m_v3Normal = v3N;
    m_fDistance = oCVec3::Dot(v3N, a_v3A);
    return true;
}

int oSPlane::ClassifySphere(const oCVec3& a_v3Center, float a_fRadius) const
{
    const float fDot = oCVec3::Dot(m_v3Normal, a_v3Center);
    return (fDot > m_fDistance + a_fRadius || fDot < m_fDistance - a_fRadius) ? 2 : 1;
}

bool oSPlane::IsSphereInFront(const oCVec3& a_v3Center, float a_fRadius) const
{
    return oCVec3::Dot(m_v3Normal, a_v3Center) > m_fDistance + a_fRadius;
}

bool oSPlane::IsSphereBehind(const oCVec3& a_v3Center, float a_fRadius) const
{
    return oCVec3::Dot(m_v3Normal, a_v3Center) < m_fDistance - a_fRadius;
}

bool oSPlane::IsBoxBehind(const oCBox3& a_b3) const
{
    return oCVec3::Dot(m_v3Normal, a_b3.GetCornerAlong(m_v3Normal)) < m_fDistance;
}

bool oSPlane::IsBoxInFront(const oCBox3& a_b3) const
{
    return oCVec3::Dot(m_v3Normal, a_b3.GetCornerAgainst(m_v3Normal)) > m_fDistance + 0.001f;
}

bool oSPlane::IsConeInside(const oCVec3& a_v3Apex, const oCVec3& a_v3Axis, float a_fHeight, float a_fHalfAngle) const
{
    const SConeTerms t = ConeTerms(m_v3Normal, a_v3Apex, a_v3Axis, a_fHeight, a_fHalfAngle);
    if (t.fApex >= m_fDistance)
        return false;
    return t.fE + t.fO < m_fDistance || t.fE + t.fW <= m_fDistance;
}

bool oSPlane::IsConeInside(const oCCone& a_cone) const
{
    return IsConeInside(a_cone.m_v3Apex, a_cone.m_v3At, a_cone.m_fHeight, a_cone.m_fHalfAngle);
}

bool oSPlane::IsConeOutside(const oCVec3& a_v3Apex, const oCVec3& a_v3Axis, float a_fHeight, float a_fHalfAngle) const
{
    const SConeTerms t = ConeTerms(m_v3Normal, a_v3Apex, a_v3Axis, a_fHeight, a_fHalfAngle);
    if (t.fApex <= m_fDistance)
        return false;
    return t.fE - t.fO > m_fDistance || t.fE - t.fW >= m_fDistance;
}

bool oSPlane::IsConeOutside(const oCCone& a_cone) const
{
    return IsConeOutside(a_cone.m_v3Apex, a_cone.m_v3At, a_cone.m_fHeight, a_cone.m_fHalfAngle);
}

bool oConeReachesBehindPlane(const oCVec3& a_v3Apex, const oCVec3& a_v3Axis, float a_fHeight, float a_fHalfAngle,
                             const oCVec3& a_v3Normal, float a_fDistance)
{
    const SConeTerms t = ConeTerms(a_v3Normal, a_v3Apex, a_v3Axis, a_fHeight, a_fHalfAngle);
    if (t.fApex <= a_fDistance)
        return true;
    if (a_fDistance < t.fE - t.fO)
        return false;
    return t.fE - t.fW < a_fDistance;
}

bool oSPlane::SegmentCrossing(const oCVec3& a_v3A, const oCVec3& a_v3B, float& a_rfT) const
{
    const float fDotA = oCVec3::Dot(m_v3Normal, a_v3A);
    const float fK = oCVec3::Dot(m_v3Normal, a_v3B) - fDotA;
    if (std::fabs(fK) < 1e-6f)
        return false;
    a_rfT = (m_fDistance - fDotA) / fK;
    return true;
}

bool oSPlane::IntersectSegment(const oCVec3& a_v3A, const oCVec3& a_v3B, oCVec3& a_rv3Out) const
{
    float fT;
    if (!SegmentCrossing(a_v3A, a_v3B, fT) || fT < 0.0f || fT > 1.0f)
        return false;
    a_rv3Out = a_v3A * (1.0f - fT) + a_v3B * fT;
    return true;
}

bool oSPlane::IntersectSegmentStatic(const oCVec3& a_v3A, const oCVec3& a_v3B, oCVec3*& a_rpv3Out) const
{
    static oCVec3 s_v3Point;
    float fT;
    if (!SegmentCrossing(a_v3A, a_v3B, fT))
        return false;
    s_v3Point = a_v3A * (1.0f - fT) + a_v3B * fT;
    a_rpv3Out = &s_v3Point;
    return true;
}
