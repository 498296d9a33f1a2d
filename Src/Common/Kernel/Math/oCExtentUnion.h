#pragma once

#include "Common/Kernel/Math/oCBox3.h"
#include "Common/Kernel/Math/oCMatrix4.h"
#include "Common/Kernel/Math/oCSphere.h"
#include "Common/Kernel/Math/oCVec3.h"
#include "Common/Kernel/Text/oSStringRef.h"

#include <cstdint>

// The tagged volume shape of collision volumes, trigger zones and particle
// zones: the dimensions of every kind side by side and the kind last. The
// shape is centred on its frame's origin with its axis along +Y. A new value
// is a box with extent (1, 1, 1).
class oCExtentUnion
{
public:
    enum EKind : uint32_t
    {
        Box = 0,
        Sphere = 1,
        Cylinder = 2,
        Cone = 3,
        Capsule = 4,
        KindCount
    };

    oCVec3 m_v3Extent{1.0f, 1.0f, 1.0f}; ///< half sizes
    float m_fSphereRadius = 0.0f;
    float m_fCylinderRadius = 0.0f;
    float m_fCylinderHalfHeight = 0.0f;
    float m_fConeHalfAngle = 0.0f; ///< radians
    float m_fConeHalfHeight = 0.0f;
    float m_fCapsuleRadius = 0.0f;
    float m_fCapsuleHeight = 0.0f; ///< height of the straight part
    uint32_t m_uKind = Box;

    void SetBox(const oCVec3& a_v3Extent);
    void SetSphere(float a_fRadius);
    void SetCylinder(float a_fRadius, float a_fHalfHeight);
    void SetCone(float a_fHalfAngle, float a_fHalfHeight);
    void SetCapsule(float a_fRadius, float a_fHeight);
    // Sphere radius, cylinder or cone half height, half the capsule's straight
    // height, or the box extent's y.
    float GetHalfHeight() const;
    // "Box", "Sphere", "Cylinder", "Cone", "Capsule"; "Box" for an unknown kind.
    const oSStringRef& GetKindName() const;
    // Every field, the other kinds' dimensions included.
    void Copy(const oCExtentUnion& a_rOther) { *this = a_rOther; }
};

// Local bounds of a shape by kind; an unknown kind is read as a box.
oCBox3 oGetShapeBounds(const oCExtentUnion& a_rShape);
// A cylinder along the frame's Y row (a unit axis) from height t0 to t1
// around the frame's translation, radius r.
oCBox3 oGetCylinderBounds(const oCMatrix4& a_m4Frame, float a_fT0, float a_fT1, float a_fRadius);
// A cone from its apex along a unit axis, of height h and half angle a.
oCBox3 oGetConeBounds(const oCVec3& a_v3Apex, const oCVec3& a_v3Axis, float a_fHeight, float a_fHalfAngle);
// The sphere through the apex and the base rim: radius h (1 + tan^2 a) / 2,
// centre apex + axis * radius.
oCSphere oGetConeBoundingSphere(const oCVec3& a_v3Apex, const oCVec3& a_v3Axis, float a_fHeight, float a_fHalfAngle);
void oGetConeBoundingSphere(const oCVec3& a_v3Apex, const oCVec3& a_v3Axis, float a_fHeight, float a_fHalfAngle,
                            oCVec3& a_rv3Centre, float& a_rfRadius);
// The cone's bounding sphere against a box.
bool oConeBoundsIntersectBox(const oCVec3& a_v3Apex, const oCVec3& a_v3Axis, float a_fHeight, float a_fHalfAngle,
                             const oCBox3& a_b3);
