#pragma once

#include "Kernel/Math/oSPlane.h"

#include <cstdint>

class oCBox3;
class oCCone;
class oCMatrix4;
class oCSphere;

// Convex volume of up to six planes with outward normals: inside is where every
// plane has n . p <= d. Only the first m_uCount planes take part in tests, and
// each test stops at the first plane that decides. The render cullers keep one
// per view frustum, quad occluder and light volume.
struct oSPlaneSet
{
    oSPlane m_aPlanes[6];
    uint32_t m_uCount = 6;

    // All planes zeroed, count 6.
    oSPlaneSet() = default;
    // Copies the count and that many planes, zeroing the rest.
    void Copy(const oSPlaneSet& a_set);

    // --- tests (count 0: nothing is outside, everything is contained)
    // Some plane has n . p > d.
    bool IsPointOutside(const oCVec3& a_v3) const;
    // Some plane has n . c > d + r.
    bool IsSphereOutside(const oCVec3& a_v3Center, float a_fRadius) const;
    bool IsSphereOutside(const oCSphere& a_sphere) const;
    // Every plane has n . c < d - r.
    bool ContainsSphere(const oCVec3& a_v3Center, float a_fRadius) const;
    // The box is strictly inside every plane.
    bool ContainsBox(const oCBox3& a_b3) const;
    bool ContainsBox(const oCBox3& a_b3, const oCMatrix4& a_m4) const;
    // Some plane has the box's nearest corner more than 0.001 in front, so boxes
    // that touch a plane stay visible.
    bool IsBoxOutside(const oCBox3& a_b3) const;
    bool IsBoxOutside(const oCBox3& a_b3, const oCMatrix4& a_m4) const;
    // The box spanned by two points (sorted per axis), grown by a margin on all sides.
    bool IsBoxOutside(const oCVec3& a_v3A, const oCVec3& a_v3B, float a_fMargin = 0.0f) const;
    // Every plane has the whole cone behind it.
    bool ContainsCone(const oCCone& a_cone) const;
    bool ContainsCone(const oCVec3& a_v3Apex, const oCVec3& a_v3Axis, float a_fHeight, float a_fHalfAngle) const;
    // Some plane has the whole cone in front of it.
    bool IsConeOutside(const oCCone& a_cone) const;
    bool IsConeOutside(const oCVec3& a_v3Apex, const oCVec3& a_v3Axis, float a_fHeight, float a_fHalfAngle) const;

    // Corners of a six-plane volume: 0-3 on plane 4, 4-7 on plane 5, corner k
    // using the side planes (1, 2), (0, 2), (0, 3), (1, 3) for k mod 4 = 0..3.
    // For a frustum from FromMatrix: right-top, left-top, left-bottom,
    // right-bottom, near then far. A corner without a single point is left unwritten.
    void GetCorners(oCVec3 (&a_rav3Out)[8]) const;
    // For each plane, the foot of p on it: p - n (n . p - d).
    void ProjectPoint(const oCVec3& a_v3, oCVec3 (&a_rav3Out)[6]) const;

    // --- builders
    // The six frustum planes (left, right, top, bottom, near, far) of a
    // view-projection matrix whose clip space has x, y, z in [-w, w]; count unchanged.
    void FromMatrix(const oCMatrix4& a_m4);
    // The six planes of a perspective view from the eye along forward with the
    // right and up axes, near and far distances, and the half width and half
    // height of the view at the near distance.
    void FromCamera(const oCVec3& a_v3Eye, const oCVec3& a_v3Forward, const oCVec3& a_v3Right, const oCVec3& a_v3Up,
                    float a_fNear, float a_fFar, float a_fHalfWidth, float a_fHalfHeight);
    // Four sides, base (5) and apex plane (4, the negated base normal through
    // the apex) of the pyramid with apex P1 and base P2..P5. A plane whose cross
    // product is too short is left as it was; true only when all five were built.
    bool FromPoints(const oCVec3& a_v3P1, const oCVec3& a_v3P2, const oCVec3& a_v3P3, const oCVec3& a_v3P4,
                    const oCVec3& a_v3P5);
    bool FromPoints(const oCVec3 (&a_av3Points)[5]);
    // The volume hidden behind a rectangle of half sizes hx, hy placed by the
    // matrix (rows X, Y, Z, position), seen from the eye: four side planes
    // through the eye and the rectangle's edges, then the rectangle's plane.
    // Count 5 and true on success; count 0 and false for a degenerate view.
    bool FromQuadOccluder(const oCMatrix4& a_m4, float a_fHalfX, float a_fHalfY, const oCVec3& a_v3Eye);
};

// Apex, four base corners and the four side planes. Its test uses the sense
// opposite to oSPlaneSet: inside is n . p >= d.
struct oSPyramid
{
    oCVec3 m_v3Apex;
    oCVec3 m_av3Corners[4];
    oSPlane m_aPlanes[4];

    // Side plane i through the apex and corners i and i + 1 (the last pairs
    // with the first): n = normalise((Ci - A) x (Ci+1 - A)) without a length guard.
    oSPyramid(const oCVec3& a_v3Apex, const oCVec3& a_v3C1, const oCVec3& a_v3C2, const oCVec3& a_v3C3, const oCVec3& a_v3C4);

    // False as soon as a side plane has the whole box on its n . p < d side.
    bool IntersectsBox(const oCBox3& a_b3) const;
    bool IntersectsBox(const oCBox3& a_b3, const oCMatrix4& a_m4) const;
};
