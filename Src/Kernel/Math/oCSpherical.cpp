/*
 * Converts between Cartesian vectors and longitude, latitude and radius, and derives view axes
 * from the two angles. Longitude 0 points along +z and grows towards +x; latitude rises towards
 * +y. Set and Lerp pass their angles through the wrap and clamp helpers, while FromCartesian
 * produces angles already in range.
 */
#include "Kernel/Math/oCSpherical.h"

#include "Kernel/Math/oScalar.h"

#include <cmath>

namespace
{
// Into [-pi, pi) by whole turns; bounded for any finite input.
float WrapLongitude(float a_f)
{
    if (!std::isfinite(a_f))
        return 0.0f;
    if (a_f >= oPI || a_f < -oPI)
    {
        // fmod keeps the sign of its input, hence the added turn. For 4: 7.142 mod 6.283 = 0.858,
        // minus pi gives -2.283.
        a_f = std::fmod(a_f + oPI, oTWO_PI);
        if (a_f < 0.0f)
            a_f += oTWO_PI;
        a_f -= oPI;
        // Adding a turn to a tiny negative remainder can round up to a full turn, which would land
        // on the excluded +pi.
        if (a_f >= oPI)
            a_f -= oTWO_PI;
    }
    return a_f;
}

float ClampLatitude(float a_f)
{
    return a_f < -oHALF_PI ? -oHALF_PI : (a_f > oHALF_PI ? oHALF_PI : a_f);
}

float Heading(const oCVec3& a_v3)
{
    // Only z is tested, so a vertical vector also gets a quarter-turn heading, positive when x is
    // 0.
    if (std::fabs(a_v3.m_fZ) < 1e-6f)
        return a_v3.m_fX >= 0.0f ? oHALF_PI : -oHALF_PI;
    return oWrapAngle(std::atan2(a_v3.m_fX, a_v3.m_fZ));
}
} // namespace

oCVec3 oCSpherical::ToCartesian() const
{
    const float fCosLat = std::cos(m_fLatitude);
    return {std::sin(m_fLongitude) * fCosLat * m_fRadius, std::sin(m_fLatitude) * m_fRadius,
            std::cos(m_fLongitude) * fCosLat * m_fRadius};
}

void oCSpherical::FromCartesian(const oCVec3& a_v3)
{
    const float r = a_v3.Length();
    if (r < 1e-6f)
    {
        m_fLongitude = m_fLatitude = m_fRadius = 0.0f;
        return;
    }
    const float x = a_v3.m_fX, z = a_v3.m_fZ;
    float fLon;
    if (z > 0.0f)
        fLon = std::atan(x / z);
    else if (z < 0.0f)
        fLon = x > 0.0f ? oPI - std::atan(-x / z) : std::atan(x / z) - oPI;
    else
        fLon = x > 0.0f ? oHALF_PI : (x < 0.0f ? -oHALF_PI : 0.0f);
    float fSin = a_v3.m_fY / r;
    fSin = fSin < -1.0f ? -1.0f : (fSin > 1.0f ? 1.0f : fSin);
    m_fLongitude = fLon;
    m_fLatitude = std::asin(fSin);
    m_fRadius = r;
}

void oCSpherical::Set(float a_fLongitude, float a_fLatitude, float a_fRadius)
{
    m_fLongitude = WrapLongitude(a_fLongitude);
    // Latitude stops at the pole and does not roll over it, so longitude is unaffected.
    m_fLatitude = ClampLatitude(a_fLatitude);
    m_fRadius = a_fRadius;
}

void oCSpherical::Lerp(const oCSpherical& a_rA, const oCSpherical& a_rB, float a_fT)
{
    const float fLat = oLerpAngle(a_rA.m_fLatitude, a_rB.m_fLatitude, a_fT);
    const float fLon = oLerpAngle(a_rA.m_fLongitude, a_rB.m_fLongitude, a_fT);
    // All three results are computed before any member is written, so either input may be this
    // object.
    const float fRadius = a_rA.m_fRadius * (1.0f - a_fT) + a_rB.m_fRadius * a_fT;
    m_fLongitude = WrapLongitude(fLon);
    m_fLatitude = ClampLatitude(fLat);
    m_fRadius = fRadius;
}

oCVec3 oSphericalDirection(float a_fLongitude, float a_fLatitude)
{
    const float fCosLat = std::cos(a_fLatitude);
    return {std::sin(a_fLongitude) * fCosLat, std::sin(a_fLatitude), std::cos(a_fLongitude) * fCosLat};
}

oCVec3 oSphericalUp(float a_fLongitude, float a_fLatitude)
{
    const float fSinLat = std::sin(a_fLatitude);
    // The derivative of the direction by latitude: unit length, perpendicular to it and still
    // defined at the poles.
    return {-fSinLat * std::sin(a_fLongitude), std::cos(a_fLatitude), -fSinLat * std::cos(a_fLongitude)};
}

void oSphericalViewAxes(float a_fLongitude, float a_fLatitude, oCVec3& a_rv3Forward, oCVec3& a_rv3Up)
{
    // Forward points from the sphere's surface back to its centre.
    a_rv3Forward = -oSphericalDirection(a_fLongitude, a_fLatitude);
    a_rv3Up = oSphericalUp(a_fLongitude, a_fLatitude);
}

void oSphericalViewAxes(float a_fLongitude, float a_fLatitude, oCVec3& a_rv3Forward)
{
    a_rv3Forward = -oSphericalDirection(a_fLongitude, a_fLatitude);
}

float oAngleBetweenXZ(const oCVec3& a_v3A, const oCVec3& a_v3B)
{
    // Signed turn from A to B, ignoring y: (0, 0, 1) to (1, 0, 0) is +pi/2. The difference of two
    // headings can exceed pi, hence the second wrap.
    return oWrapAngle(Heading(a_v3B) - Heading(a_v3A));
}
