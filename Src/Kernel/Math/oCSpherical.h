#pragma once

#include "Kernel/Math/oCVec3.h"

// Spherical coordinates about a centre: longitude in the horizontal plane
// from +Z toward +X, latitude from the horizontal plane toward +Y, radius.
// Radians throughout.
class oCSpherical
{
public:
    float m_fLongitude = 0.0f;
    float m_fLatitude = 0.0f;
    float m_fRadius = 0.0f;

    constexpr oCSpherical() = default;
    constexpr oCSpherical(float a_fLongitude, float a_fLatitude, float a_fRadius)
        : m_fLongitude(a_fLongitude), m_fLatitude(a_fLatitude), m_fRadius(a_fRadius)
    {
    }

    // (sin lon cos lat r, sin lat r, cos lon cos lat r).
    oCVec3 ToCartesian() const;
    // r = |v|, lon as atan2(x, z) except straight back along -Z gives -pi,
    // lat = asin(y / r); all zero when r < 1e-6.
    void FromCartesian(const oCVec3& a_v3);
    // Longitude wrapped into [-pi, pi), latitude clamped to [-pi/2, pi/2].
    void Set(float a_fLongitude, float a_fLatitude, float a_fRadius);
    // From a to b by t: angles the short way round (then wrapped and
    // clamped), radius linearly.
    void Lerp(const oCSpherical& a_rA, const oCSpherical& a_rB, float a_fT);
};

// The unit direction of a longitude and latitude.
oCVec3 oSphericalDirection(float a_fLongitude, float a_fLatitude);
// The unit vector perpendicular to that direction in its vertical plane,
// +Y at latitude 0.
oCVec3 oSphericalUp(float a_fLongitude, float a_fLatitude);
// The negated direction (looking back at the centre) and the up vector.
void oSphericalViewAxes(float a_fLongitude, float a_fLatitude, oCVec3& a_rv3Forward, oCVec3& a_rv3Up);
void oSphericalViewAxes(float a_fLongitude, float a_fLatitude, oCVec3& a_rv3Forward);
// Signed horizontal angle from direction a to direction b, in [-pi, pi).
float oAngleBetweenXZ(const oCVec3& a_v3A, const oCVec3& a_v3B);
