/*
 * Fills the tagged volume shape and computes bounds for it and for placed cylinders and cones.
 * Each setter writes the tag and the dimensions of its own kind, leaving those of the other kinds
 * as they were. The functions that switch on the tag treat an unknown one as a box. The cone's box
 * test rests on its bounding sphere.
 */
#include "Common/Kernel/Math/oCExtentUnion.h"

#include "Common/Kernel/Math/oIntersection.h"

#include <algorithm>
#include <cmath>

namespace
{
// Indexed by EKind, so the order must follow the enum.
const oSStringRef g_aKindNames[oCExtentUnion::KindCount] = {"Box", "Sphere", "Cylinder", "Cone", "Capsule"};

// Half extent along one coordinate axis of a disc whose unit normal has the component a_fAxis
// there: radius * sqrt(1 - n * n). With n = 0.6 and radius 10 it is 8; a normal lying along the
// axis gives 0. The clamp keeps a component rounded slightly above 1 from handing sqrt a negative
// number.
inline float Spread(float a_fAxis, float a_fRadius)
{
    return std::sqrt(std::max(0.0f, 1.0f - a_fAxis * a_fAxis)) * a_fRadius;
}
} // namespace

void oCExtentUnion::SetBox(const oCVec3& a_v3Extent)
{
    m_uKind = Box;
    m_v3Extent = a_v3Extent;
}

void oCExtentUnion::SetSphere(float a_fRadius)
{
    m_uKind = Sphere;
    m_fSphereRadius = a_fRadius;
}

void oCExtentUnion::SetCylinder(float a_fRadius, float a_fHalfHeight)
{
    m_uKind = Cylinder;
    m_fCylinderRadius = a_fRadius;
    m_fCylinderHalfHeight = a_fHalfHeight;
}

void oCExtentUnion::SetCone(float a_fHalfAngle, float a_fHalfHeight)
{
    m_uKind = Cone;
    m_fConeHalfAngle = a_fHalfAngle;
    m_fConeHalfHeight = a_fHalfHeight;
}

void oCExtentUnion::SetCapsule(float a_fRadius, float a_fHeight)
{
    m_uKind = Capsule;
    m_fCapsuleRadius = a_fRadius;
    m_fCapsuleHeight = a_fHeight;
}

float oCExtentUnion::GetHalfHeight() const
{
    switch (m_uKind)
    {
    case Sphere: return m_fSphereRadius;
    case Cylinder: return m_fCylinderHalfHeight;
    case Cone: return m_fConeHalfHeight;
    case Capsule: return m_fCapsuleHeight * 0.5f;
    default: return m_v3Extent.m_fY;
    }
}

const oSStringRef& oCExtentUnion::GetKindName() const
{
    return g_aKindNames[m_uKind < KindCount ? m_uKind : Box];
}

oCBox3 oGetShapeBounds(const oCExtentUnion& a_rShape)
{
    switch (a_rShape.m_uKind)
    {
    case oCExtentUnion::Sphere:
    {
        const float r = a_rShape.m_fSphereRadius;
        return {oCVec3(-r, -r, -r), oCVec3(r, r, r)};
    }
    case oCExtentUnion::Cylinder:
    {
        const float r = a_rShape.m_fCylinderRadius, h = a_rShape.m_fCylinderHalfHeight;
        return {oCVec3(-r, -h, -r), oCVec3(r, h, r)};
    }
    case oCExtentUnion::Cone:
    {
        const float h = a_rShape.m_fConeHalfHeight;
        // Base radius from the full height, which is 2h: a half height of 2 and a tangent of 0.5
        // give 2.
        const float a = 2.0f * h * std::tan(a_rShape.m_fConeHalfAngle);
        return {oCVec3(-a, -h, -a), oCVec3(a, h, a)};
    }
    case oCExtentUnion::Capsule:
    {
        // The caps add one radius at each end: radius 1 and height 4 give h = 3, while
        // GetHalfHeight returns 2 for the same capsule.
        const float r = a_rShape.m_fCapsuleRadius, h = a_rShape.m_fCapsuleHeight * 0.5f + r;
        return {oCVec3(-r, -h, -r), oCVec3(r, h, r)};
    }
    default:
        return {-a_rShape.m_v3Extent, a_rShape.m_v3Extent};
    }
}

oCBox3 oGetCylinderBounds(const oCMatrix4& a_m4Frame, float a_fT0, float a_fT1, float a_fRadius)
{
    const oCVec3 u = a_m4Frame.GetRow(1);
    const oCVec3 T = a_m4Frame.GetTranslation();
    const oCVec3 e0 = T + u * a_fT0, e1 = T + u * a_fT1;
    const oCVec3 s(Spread(u.m_fX, a_fRadius), Spread(u.m_fY, a_fRadius), Spread(u.m_fZ, a_fRadius));
    // The ends are sorted per component, since the axis may point towards negative values or t0
    // may exceed t1.
    const oCVec3 lo(std::min(e0.m_fX, e1.m_fX), std::min(e0.m_fY, e1.m_fY), std::min(e0.m_fZ, e1.m_fZ));
    const oCVec3 hi(std::max(e0.m_fX, e1.m_fX), std::max(e0.m_fY, e1.m_fY), std::max(e0.m_fZ, e1.m_fZ));
    return {lo - s, hi + s};
}

oCBox3 oGetConeBounds(const oCVec3& a_v3Apex, const oCVec3& a_v3Axis, float a_fHeight, float a_fHalfAngle)
{
    const float R = std::tan(a_fHalfAngle) * a_fHeight;
    const oCVec3 B = a_v3Apex + a_v3Axis * a_fHeight;
    const oCVec3 s(Spread(a_v3Axis.m_fX, R), Spread(a_v3Axis.m_fY, R), Spread(a_v3Axis.m_fZ, R));
    const oCVec3& A = a_v3Apex;
    // The apex is a point, so it enters the comparison as it is; only the base centre B is widened
    // by the spread of the base disc.
    return {oCVec3(std::min(A.m_fX, B.m_fX - s.m_fX), std::min(A.m_fY, B.m_fY - s.m_fY), std::min(A.m_fZ, B.m_fZ - s.m_fZ)),
            oCVec3(std::max(A.m_fX, B.m_fX + s.m_fX), std::max(A.m_fY, B.m_fY + s.m_fY), std::max(A.m_fZ, B.m_fZ + s.m_fZ))};
}

void oGetConeBoundingSphere(const oCVec3& a_v3Apex, const oCVec3& a_v3Axis, float a_fHeight, float a_fHalfAngle,
                            oCVec3& a_rv3Centre, float& a_rfRadius)
{
    const float t = std::tan(a_fHalfAngle);
    // A centre at distance r from the apex is equally far from the rim when r^2 = (h - r)^2 + (h
    // t)^2, which solves to this formula. With h = 4 and t = 0.5, r is 2.5, and the rim lies at
    // sqrt(1.5^2 + 2^2) = 2.5. Above t = 1 the centre lies beyond the base.
    a_rfRadius = a_fHeight * (1.0f + t * t) * 0.5f;
    a_rv3Centre = a_v3Apex + a_v3Axis * a_rfRadius;
}

oCSphere oGetConeBoundingSphere(const oCVec3& a_v3Apex, const oCVec3& a_v3Axis, float a_fHeight, float a_fHalfAngle)
{
    oCVec3 v3Centre;
    float fRadius = 0.0f;
    oGetConeBoundingSphere(a_v3Apex, a_v3Axis, a_fHeight, a_fHalfAngle, v3Centre, fRadius);
    return oCSphere(v3Centre, fRadius);
}

bool oConeBoundsIntersectBox(const oCVec3& a_v3Apex, const oCVec3& a_v3Axis, float a_fHeight, float a_fHalfAngle,
                             const oCBox3& a_b3)
{
    oCVec3 v3Centre;
    float fRadius = 0.0f;
    oGetConeBoundingSphere(a_v3Apex, a_v3Axis, a_fHeight, a_fHalfAngle, v3Centre, fRadius);
    // The sphere is larger than the cone, so a box may be reported as hit although it misses the
    // cone itself.
    return oSphereIntersectsBox(a_b3, v3Centre, fRadius);
}
