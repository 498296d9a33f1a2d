/*
 * Computes points on an arc and tests segments against a flat band around an arc or a full ring.
 * Both tests share one plane crossing and distance check; the arc then also compares the angle.
 */
#include "Kernel/Math/oSArc.h"

#include <cmath>

namespace
{
bool PlaneHit(const oCVec3& a_v3A, const oCVec3& a_v3B, const oCVec3& a_v3N, const oCVec3& a_v3Centre, float a_fRadius,
              float a_fHalfWidth, float& a_rfT, oCVec3& a_rv3Rel)
{
    const float k = oCVec3::Dot(a_v3N, a_v3B) - oCVec3::Dot(a_v3N, a_v3A);
    if (std::fabs(k) < 1e-6f)
        return false;
    // Ends 2 above and 2 below the plane give k = -4 and t = 0.5. The parameter is stored before
    // the band test, so it may be set on a miss.
    const float t = (oCVec3::Dot(a_v3N, a_v3Centre) - oCVec3::Dot(a_v3N, a_v3A)) / k;
    a_rfT = t;
    const oCVec3 q = a_v3A * (1.0f - t) + a_v3B * t;
    a_rv3Rel = q - a_v3Centre;
    const float fDistSq = a_rv3Rel.SquaredLength();
    const float fIn = a_fRadius - a_fHalfWidth, fOut = a_fRadius + a_fHalfWidth;
    return fIn * fIn <= fDistSq && fDistSq <= fOut * fOut;
}
} // namespace

oCVec3 oSArc::GetPointAtAngle(float a_fAngle, float a_fRadiusScale) const
{
    const float r = m_fRadius * a_fRadiusScale;
    return m_v3Centre + m_v3U * (r * std::sin(a_fAngle)) + m_v3V * (r * std::cos(a_fAngle));
}

oCVec3 oSArc::GetPoint(float a_fT, float a_fRadiusScale) const
{
    return GetPointAtAngle(m_fStartAngle * (1.0f - a_fT) + m_fEndAngle * a_fT, a_fRadiusScale);
}

bool oSArc::SegmentHitsBand(const oCVec3& a_v3A, const oCVec3& a_v3B, float a_fHalfWidth, float& a_rfT) const
{
    oCVec3 n = oCVec3::Cross(m_v3V, m_v3U);
    const float fLength = n.Length();
    // Written as a negation so that a NaN length is rejected too.
    if (!(fLength > 0.0f))
        return false;
    n = n * (1.0f / fLength);
    oCVec3 v3Rel;
    if (!PlaneHit(a_v3A, a_v3B, n, m_v3Centre, m_fRadius, a_fHalfWidth, a_rfT, v3Rel))
        return false;
    // U goes first because points use sine along U. The result lies between -pi and pi, and the
    // arc's angles are compared with it unwrapped.
    const float fAngle = std::atan2(oCVec3::Dot(v3Rel, m_v3U), oCVec3::Dot(v3Rel, m_v3V));
    return m_fStartAngle <= fAngle && fAngle <= m_fEndAngle;
}

bool oSegmentHitsRingXZ(const oCVec3& a_v3A, const oCVec3& a_v3B, const oCVec3& a_v3Centre, float a_fRadius,
                        float a_fHalfWidth, float& a_rfT)
{
    oCVec3 v3Rel;
    return PlaneHit(a_v3A, a_v3B, oCVec3(0.0f, 1.0f, 0.0f), a_v3Centre, a_fRadius, a_fHalfWidth, a_rfT, v3Rel);
}
