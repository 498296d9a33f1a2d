#pragma once

#include "Kernel/Math/oCVec3.h"

class oCBox3;
class oCCone;

// Plane n . p = d; builders normalise n. A point is behind (inside) when
// n . p <= d and in front (outside) when n . p > d. View volumes use outward
// normals, so "behind every plane" is inside the volume.
struct oSPlane
{
    oCVec3 m_v3Normal;
    float m_fDistance = 0.0f;

    // Plane through a, b, c with n = (b - a) x (c - a) normalised; false and
    // nothing written when that cross product's squared length is <= 3e-6.
    bool FromPoints(const oCVec3& a_v3A, const oCVec3& a_v3B, const oCVec3& a_v3C);

    float SignedDistance(const oCVec3& a_v3) const { return oCVec3::Dot(m_v3Normal, a_v3) - m_fDistance; }
    bool IsPointBehind(const oCVec3& a_v3) const { return oCVec3::Dot(m_v3Normal, a_v3) <= m_fDistance; }
    // 2 when the sphere lies wholly on either side, 1 when it touches or crosses.
    int ClassifySphere(const oCVec3& a_v3Center, float a_fRadius) const;
    bool IsSphereInFront(const oCVec3& a_v3Center, float a_fRadius) const;
    bool IsSphereBehind(const oCVec3& a_v3Center, float a_fRadius) const;
    // The whole box strictly behind: its corner of largest projection has n . corner < d.
    bool IsBoxBehind(const oCBox3& a_b3) const;
    // The whole box in front by more than 0.001.
    bool IsBoxInFront(const oCBox3& a_b3) const;
    // The whole cone (apex, unit axis, height, half angle) behind the plane.
    bool IsConeInside(const oCVec3& a_v3Apex, const oCVec3& a_v3Axis, float a_fHeight, float a_fHalfAngle) const;
    bool IsConeInside(const oCCone& a_cone) const;
    // The whole cone in front of the plane.
    bool IsConeOutside(const oCVec3& a_v3Apex, const oCVec3& a_v3Axis, float a_fHeight, float a_fHalfAngle) const;
    bool IsConeOutside(const oCCone& a_cone) const;
    // Parameter t of the crossing of the line through [a, b] (any value); false
    // when |n . b - n . a| < 1e-6 (parallel).
    bool SegmentCrossing(const oCVec3& a_v3A, const oCVec3& a_v3B, float& a_rfT) const;
    // The crossing point when 0 <= t <= 1.
    bool IntersectSegment(const oCVec3& a_v3A, const oCVec3& a_v3B, oCVec3& a_rv3Out) const;
    // The crossing point for any t, written into one static vector shared by all
    // callers (main thread only); false when parallel.
    bool IntersectSegmentStatic(const oCVec3& a_v3A, const oCVec3& a_v3B, oCVec3*& a_rpv3Out) const;
};

// True when some part of the cone (apex, unit axis, height, half angle) lies behind the plane.
bool oConeReachesBehindPlane(const oCVec3& a_v3Apex, const oCVec3& a_v3Axis, float a_fHeight, float a_fHalfAngle,
                             const oCVec3& a_v3Normal, float a_fDistance);
