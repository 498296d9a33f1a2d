#pragma once

#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oCOBox3.h"
#include "Kernel/Math/oCSphere.h"
#include "Kernel/Math/oCVec3.h"
#include "Kernel/Text/oSStringRef.h"

#include <cstdint>

class oIDebugDrawer;
class oISerializer;

// The tagged volume shape of collision volumes, trigger zones and particle
// zones: the dimensions of every kind side by side and the kind last. The
// shape is centred on its frame's origin with its axis along +Y; the
// transform places that frame in the owner's space. A new value is a box with
// extent (1, 1, 1) and the identity transform.
//
// The queries below take points in the shape's local frame. The cone has its
// apex at (0, -h, 0) and its base disc, of radius tan(a) x 2h, at y = h; the
// capsule's height is the length of its straight part.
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
    oCMatrix4 m_m4Transform;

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

    // --- stored form
    // Version 2 (read only from files of minor format 6 or more; older files
    // hold version 0), the kind, then the dimensions of that kind: the box's
    // three half extents, "Sphere radius", "Cylinder radius" and "Cylinder
    // half height", "Cone half angle" and "Cone half height", "Capsule radius"
    // and "Capsule height" (version 2 on; an older capsule keeps the values it
    // had). Version-0 dimensions are taken as their absolute values. A read
    // that fails, or that finds a kind above 4, returns false and leaves the
    // shape as it was.
    bool Serialize(oISerializer& a_rSerializer);
    // Serialize, then the 16 floats of the transform, each named "value[]".
    // A read that fails leaves the transform as it was.
    bool SerializeWithTransform(oISerializer& a_rSerializer);

    // --- bounds
    // Grows the box by the local bounds of the kind (pass an empty box).
    void GetLocalBox(oCBox3& a_rBox) const;
    // Grows the box by the local bounds carried through the transform (a
    // sphere adds the cube of its radius around the transform's translation).
    void GetWorldBox(oCBox3& a_rBox, const oCMatrix4& a_m4Transform) const;
    // Writes the shape's transform into the output and grows its box by the
    // local bounds.
    void GetOrientedBox(oCOBox3& a_rOut) const;
    // The cone's base radius: tan(half angle) x 2 x half height.
    float GetConeRadius() const;
    // Every dimension of the kind grows by the margin (the capsule's height by
    // twice the margin, a cone's half height by the margin), clamped at 0.
    void Inflate(float a_fMargin);
    // Scales the sizes of the current kind only (the other kinds' sizes are
    // kept). A box multiplies each half size by the matching component. A
    // sphere's radius grows by the largest deviation of a component from 1
    // (r x (1 + max |s_i - 1|)), so a scale below 1 enlarges it too. The
    // round kinds scale their length along Y by s.y and their radius by s.x
    // when |s.x - 1| > |s.z - 1|, else by s.z: the cylinder's half height,
    // the capsule's height, the cone's half height; the cone keeps its base
    // radius scaled that way and takes the half angle
    // atan2(new radius, 2 x new half height). An unknown kind is untouched.
    void Scale(const oCVec3& a_v3Scale);

    // --- queries in the local frame
    // Inside the shape grown by the margin. A box is strict on its faces; a
    // sphere, cylinder and capsule include their surface.
    bool Contains(const oCVec3& a_v3Point, float a_fMargin) const;
    // Distance to the surface, positive inside.
    float SignedDistance(const oCVec3& a_v3Point) const;
    // The same with the outward normal of the nearest surface.
    float SignedDistanceAndNormal(const oCVec3& a_v3Point, oCVec3& a_rv3Normal) const;
    // The nearest point of the shape grown by the margin: the point itself
    // when inside. For a cone the point is moved along the normal of its
    // nearest surface.
    oCVec3 ClosestPoint(const oCVec3& a_v3Point, float a_fMargin = 0.0f) const;
    // Whether the segment meets the shape; the point written (when asked) is
    // the first point of the segment inside it, the start itself when the
    // start lies inside.
    bool IntersectSegment(const oCVec3& a_v3Start, const oCVec3& a_v3End, oCVec3* a_pv3Point) const;
    // A point inside the shape grown by the margin, drawn from the seed (the
    // engine generator's state, advanced once per draw): box z, y, x; sphere
    // longitude, latitude, radius; cylinder angle, radius, height; cone
    // angle, radius, height; capsule y, x, z then pulled into the capsule.
    oCVec3 RandomPoint(uint32_t& a_ruSeed, float a_fMargin) const;

    // --- drawing
    // Solid: the shape placed by the transform (a cone from its apex at the
    // translation minus h times the transform's Y axis, along that axis).
    // Otherwise its flat footprint about the transform's Y axis: a circle of
    // the radius (the base radius for a cone), or for a box the rectangle of
    // its X and Z half extents as a closed line of five points. An unknown
    // kind is drawn as a box.
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oCMatrix4& a_m4Transform, const oCColor& a_cColor,
                   bool a_bSolid) const;
};

// The volume shape's name as object files and owners know it.
using oCOExtentUnion = oCExtentUnion;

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
