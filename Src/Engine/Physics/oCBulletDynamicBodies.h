/*
 * Declares the simulated solids in three layers: abstract interfaces that callers use, a template
 * that implements them over Bullet, and concrete classes that choose the shape. The template
 * derives from the interface it is given, so a concrete box is an oIDynamicBox without multiple
 * inheritance. State lives in the embedded btRigidBody, apart from the enabled flag, filter, world
 * and scale kept in the base. The concrete classes add identity, default sizes, scaling rules and
 * size queries in terms of their shape.
 */
#pragma once

#include "Engine/Physics/oCBulletTriangleMeshShape.h"
#include "Engine/Physics/oIPhysicObject.h"

#include <cstdint>

struct oSTriangleMesh;

// The mass that stands for an infinite one: a body given it is static.
inline constexpr float oPhysicInfiniteMass = 3.4028235e38f;

// A simulated solid. Setting a velocity, a force or an impulse wakes the
// body unless its activation is disabled (states 4 and 5 are kept).
class oIDynamicBody : public oIRigidObject
{
    oMETA_CLASS_DECLARE(oIDynamicBody);

public:
    // The interface and the concrete class carry different ids. GetClassId is virtual and returns
    // the most derived one, so comparing it with this value does not recognise a concrete body as
    // an oIDynamicBody.
    static constexpr std::uint32_t ClassId = 0x0142F67E;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassId() const override { return ClassId; }

    // The infinite mass when the inverse mass is below 0.001 (so a body
    // above 1000 reads back as infinite).
    virtual float GetMass() const = 0;
    // The raw value without GetMass's cutoff: 0 for a static body, and 0.0005 for mass 2000, which
    // GetMass reports as infinite. Use this one to tell a heavy body from a static one.
    virtual float GetInverseMass() const = 0;
    // The infinite mass makes the body static, as at construction.
    virtual void SetMass(float a_fMass) = 0;
    // The origin of the body's world transform.
    virtual oCVec3 GetPosition() const = 0;
    virtual oCVec3 GetLinearVelocity() const = 0;
    virtual void SetLinearVelocity(const oCVec3& a_v3Velocity) = 0;
    // A force lasts until the world has been stepped, so a steady push has to be applied again
    // before each step.
    virtual void ApplyCentralForce(const oCVec3& a_v3Force) = 0;
    // The second argument is an offset from the centre of mass along world axes, not a point in
    // world space.
    virtual void ApplyForce(const oCVec3& a_v3Force, const oCVec3& a_v3RelativePosition) = 0;
    // An impulse acts on the velocity at once and suits a single hit, where a force needs a step
    // to show.
    virtual void ApplyCentralImpulse(const oCVec3& a_v3Impulse) = 0;
    virtual void ApplyImpulse(const oCVec3& a_v3Impulse, const oCVec3& a_v3RelativePosition) = 0;
    // Each clamped to [0, 1].
    virtual void SetDamping(float a_fLinear, float a_fAngular) = 0;
    // False locks translation (rotation) along (about) that axis.
    virtual void SetLinearAxes(bool a_bX, bool a_bY, bool a_bZ) = 0;
    virtual void SetAngularAxes(bool a_bX, bool a_bY, bool a_bZ) = 0;
    // A request, not an immediate stop: Bullet settles sleep per island of touching bodies, so a
    // body resting against an awake one can stay awake.
    virtual void Deactivate() = 0;
    // Wakes the body without changing its velocity.
    virtual void Activate() = 0;
};

// The box is the one kind here that offers continuous collision and a gravity of its own.
class oIDynamicBox : public oIDynamicBody
{
    oMETA_CLASS_DECLARE(oIDynamicBox);

public:
    static constexpr std::uint32_t ClassId = 0x0142F67F;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassId() const override { return ClassId; }
    // The full size, margin and scaling included.
    virtual void GetSize(oCVec3& a_rv3Size) const = 0;
    // Distances from the centre to the faces, margin and scaling included as in GetSize.
    virtual void GetHalfSize(oCVec3& a_rv3HalfSize) const = 0;
    // Swept-sphere radius 1.732 and motion threshold 0.2 times the largest
    // half size; the argument is not used.
    virtual void EnableContinuousCollision(bool a_bUnused) = 0;
    // Gravity (0, -g, 0) of the body alone. A box keeps it through enabling:
    // the world does not replace it.
    virtual void SetGravity(float a_fGravity) = 0;
};

class oIDynamicSphere : public oIDynamicBody
{
    oMETA_CLASS_DECLARE(oIDynamicSphere);

public:
    static constexpr std::uint32_t ClassId = 0x0142F680;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassId() const override { return ClassId; }
    virtual float GetRadius() const = 0;
};

class oIDynamicCylinder : public oIDynamicBody
{
    oMETA_CLASS_DECLARE(oIDynamicCylinder);

public:
    static constexpr std::uint32_t ClassId = 0x1132B351;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassId() const override { return ClassId; }
    virtual float GetRadius() const = 0;
    // Measured from the centre to an end face, whereas the capsule's GetHeight is a full length.
    virtual float GetHalfHeight() const = 0;
};

class oIDynamicCapsule : public oIDynamicBody
{
    oMETA_CLASS_DECLARE(oIDynamicCapsule);

public:
    static constexpr std::uint32_t ClassId = 0x01522916;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassId() const override { return ClassId; }
    virtual float GetRadius() const = 0;
    // The height of the straight part.
    virtual float GetHeight() const = 0;
};

class oIDynamicConvex : public oIDynamicBody
{
    oMETA_CLASS_DECLARE(oIDynamicConvex);

public:
    static constexpr std::uint32_t ClassId = 0x01652AE1;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassId() const override { return ClassId; }
};

// The Bullet body of every dynamic kind: the shape, a default motion state
// and the rigid body in one (64-byte aligned) allocation. The engine reads
// and writes the body's own world transform, never the motion state.
template <class I, class S, class P>
class oCTBulletRigidBodyOwner : public I
{
public:
    // The shape is built from a single argument, so shapes needing two numbers take them as a
    // pair.
    oCTBulletRigidBodyOwner(float a_fMass, P a_oShapeParameter);
    // Never leaves the dynamics world itself: the world disables first.
    ~oCTBulletRigidBodyOwner() override = default;

    void SetEnabled(bool a_bEnabled) override;
    void SetPosition(const oCVec3& a_v3Position) override;
    void SetTransform(const oCMatrix4& a_m4Transform) override;
    void GetTransform(oCMatrix4& a_rm4Transform) const override { oFromBulletTransform(m_oBody.getWorldTransform(), a_rm4Transform); }
    // A refused friction or restitution leaves the previous value in force.
    void SetFriction(float a_fFriction) override
    {
        if (oSPhysicGuard::Value(*this, "a friction", a_fFriction))
            m_oBody.setFriction(a_fFriction);
    }
    float GetFriction() const override { return m_oBody.getFriction(); }
    void SetRestitution(float a_fRestitution) override
    {
        if (oSPhysicGuard::Value(*this, "a restitution", a_fRestitution))
            m_oBody.setRestitution(a_fRestitution);
    }
    float GetRestitution() const override { return m_oBody.getRestitution(); }
    // The pointer refers to a member of this object and dies with it.
    btCollisionObject* GetCollisionObject() override { return &m_oBody; }

    float GetMass() const override;
    float GetInverseMass() const override { return m_oBody.getInvMass(); }
    void SetMass(float a_fMass) override;
    oCVec3 GetPosition() const override;
    oCVec3 GetLinearVelocity() const override;
    void SetLinearVelocity(const oCVec3& a_v3Velocity) override;
    void ApplyCentralForce(const oCVec3& a_v3Force) override;
    void ApplyForce(const oCVec3& a_v3Force, const oCVec3& a_v3RelativePosition) override;
    void ApplyCentralImpulse(const oCVec3& a_v3Impulse) override;
    void ApplyImpulse(const oCVec3& a_v3Impulse, const oCVec3& a_v3RelativePosition) override;
    void SetDamping(float a_fLinear, float a_fAngular) override;
    void SetLinearAxes(bool a_bX, bool a_bY, bool a_bZ) override;
    void SetAngularAxes(bool a_bX, bool a_bY, bool a_bZ) override;
    void Deactivate() override { SetActivation(WANTS_DEACTIVATION); }
    void Activate() override { SetActivation(ACTIVE_TAG); }

    // Direct access for Bullet-level code. Changes made through it skip the guards and the wake-up
    // that the methods above perform.
    btRigidBody& GetBody() { return m_oBody; }
    const btRigidBody& GetBody() const { return m_oBody; }
    S& GetShape() { return m_oShape; }
    const S& GetShape() const { return m_oShape; }

    // Bullet's vector types may need stricter alignment than plain new promises, and they sit
    // inside this object as members.
    void* operator new(std::size_t a_uSize) { return btAlignedAlloc(a_uSize, 64); }
    // Memory from btAlignedAlloc must go back through btAlignedFree, so the two operators have to
    // change together. The virtual destructor lets a delete through an interface pointer find this
    // one.
    void operator delete(void* a_p) { btAlignedFree(a_p); }

protected:
    // Sets the state unless activation is disabled (4) or simulation is (5).
    void SetActivation(int a_iState);
    // Takes the mass without a guard and leaves the world-space inertia stale, so callers check
    // the value first and call updateInertiaTensor afterwards.
    void ApplyMass(float a_fMass);
    // Bullet receives the scale as requested, while m_v3Scale records a_v3Kept, the version that
    // fits the shape's symmetry. Only the requested scale is checked, since the kept one is made
    // of its components. After a refusal both stay as they were.
    void KeepScale(const oCVec3& a_v3Scale, const oCVec3& a_v3Kept)
    {
        if (!oSPhysicGuard::Vector(*this, "a scale", a_v3Scale))
            return;
        this->m_v3Scale = a_v3Kept;
        m_oShape.setLocalScaling(btVector3(a_v3Scale.m_fX, a_v3Scale.m_fY, a_v3Scale.m_fZ));
    }

    // The order of these three members matters. The body points at the shape and the motion state,
    // so it is declared last: constructed after them and destroyed before them.
    S m_oShape;
    btDefaultMotionState m_oMotionState;
    btRigidBody m_oBody;
};

class oCBulletDynamicBox : public oCTBulletRigidBodyOwner<oIDynamicBox, btBoxShape, const btVector3&>
{
    oMETA_CLASS_DECLARE(oCBulletDynamicBox);

public:
    static constexpr std::uint32_t ClassId = 0x0148C28D;
    static void RegisterMembers(oCMetaClass* a_pClass);
    // Mass 1 and half extents of 1, so a cube with sides of 2.
    oCBulletDynamicBox() : oCBulletDynamicBox(1.0f, btVector3(1, 1, 1)) {}
    oCBulletDynamicBox(float a_fMass, const btVector3& a_v3HalfExtents);
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassId() const override { return ClassId; }
    oSPhysicObjectKind GetKind() const override { return oSPhysicObjectKind::DynamicBox; }
    // A box can stretch freely along its axes, so the scale is kept unchanged.
    void SetScale(const oCVec3& a_v3Scale) override { KeepScale(a_v3Scale, a_v3Scale); }
    void GetSize(oCVec3& a_rv3Size) const override;
    void GetHalfSize(oCVec3& a_rv3HalfSize) const override;
    void EnableContinuousCollision(bool a_bUnused) override;
    void SetGravity(float a_fGravity) override;
};

class oCBulletDynamicSphere : public oCTBulletRigidBodyOwner<oIDynamicSphere, btSphereShape, float>
{
    oMETA_CLASS_DECLARE(oCBulletDynamicSphere);

public:
    static constexpr std::uint32_t ClassId = 0x0148C28E;
    static void RegisterMembers(oCMetaClass* a_pClass);
    oCBulletDynamicSphere() : oCBulletDynamicSphere(1.0f, 1.0f) {}
    oCBulletDynamicSphere(float a_fMass, float a_fRadius) : oCTBulletRigidBodyOwner(a_fMass, a_fRadius) {}
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassId() const override { return ClassId; }
    oSPhysicObjectKind GetKind() const override { return oSPhysicObjectKind::DynamicSphere; }
    // A sphere has one radius, so x stands for the three axes: a request of (2, 3, 4) is kept as
    // (2, 2, 2).
    void SetScale(const oCVec3& a_v3Scale) override
    {
        KeepScale(a_v3Scale, oCVec3(a_v3Scale.m_fX, a_v3Scale.m_fX, a_v3Scale.m_fX));
    }
    // Bullet multiplies the radius by the x scale, which matches the component kept above: radius
    // 1 scaled by (2, 3, 4) reads 2.
    float GetRadius() const override { return m_oShape.getRadius(); }
};

class oCBulletDynamicCylinder
    : public oCTBulletRigidBodyOwner<oIDynamicCylinder, oBtCylinderShape, oCTPair<float, float>>
{
    oMETA_CLASS_DECLARE(oCBulletDynamicCylinder);

public:
    static constexpr std::uint32_t ClassId = 0x1132B2D9;
    static void RegisterMembers(oCMetaClass* a_pClass);
    oCBulletDynamicCylinder() : oCBulletDynamicCylinder(1.0f, 1.0f, 1.0f) {}
    // The pair holds radius first, then half height. Both are floats, so swapping them would
    // compile and build a wrong shape.
    oCBulletDynamicCylinder(float a_fMass, float a_fRadius, float a_fHalfHeight)
        : oCTBulletRigidBodyOwner(a_fMass, oCTPair<float, float>{a_fRadius, a_fHalfHeight})
    {
    }
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassId() const override { return ClassId; }
    oSPhysicObjectKind GetKind() const override { return oSPhysicObjectKind::DynamicCylinder; }
    // The cross-section is round, so z follows x while the height keeps its own factor: (2, 3, 4)
    // is kept as (2, 3, 2).
    void SetScale(const oCVec3& a_v3Scale) override
    {
        KeepScale(a_v3Scale, oCVec3(a_v3Scale.m_fX, a_v3Scale.m_fY, a_v3Scale.m_fX));
    }
    // The cylinder stands along y: the x half extent is the radius and the y half extent the half
    // height. Both are read with the margin, to give the outer size.
    float GetRadius() const override { return m_oShape.getHalfExtentsWithMargin().x(); }
    float GetHalfHeight() const override { return m_oShape.getHalfExtentsWithMargin().y(); }
};

class oCBulletDynamicCapsule
    : public oCTBulletRigidBodyOwner<oIDynamicCapsule, oBtCapsuleShape, oCTPair<float, float>>
{
    oMETA_CLASS_DECLARE(oCBulletDynamicCapsule);

public:
    static constexpr std::uint32_t ClassId = 0x014A4550;
    static void RegisterMembers(oCMetaClass* a_pClass);
    // Radius 0.5 and straight part 1, so 2 from tip to tip with the two round caps.
    oCBulletDynamicCapsule() : oCBulletDynamicCapsule(1.0f, 0.5f, 1.0f) {}
    // Takes the full height of the straight part, unlike the cylinder's constructor, which takes
    // half the height.
    oCBulletDynamicCapsule(float a_fMass, float a_fRadius, float a_fHeight)
        : oCTBulletRigidBodyOwner(a_fMass, oCTPair<float, float>{a_fRadius, a_fHeight})
    {
    }
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassId() const override { return ClassId; }
    oSPhysicObjectKind GetKind() const override { return oSPhysicObjectKind::DynamicCapsule; }
    // Keeps the same symmetry as the cylinder: z is recorded as x.
    void SetScale(const oCVec3& a_v3Scale) override
    {
        KeepScale(a_v3Scale, oCVec3(a_v3Scale.m_fX, a_v3Scale.m_fY, a_v3Scale.m_fX));
    }
    float GetRadius() const override { return m_oShape.getRadius(); }
    // The shape reports half of the straight part, so a capsule made with height 1 holds 0.5 and
    // reads back 1. The caps are not counted.
    float GetHeight() const override { return 2.0f * m_oShape.getHalfHeight(); }
};

// Starts with mass 1 whatever its creator asks (SetMass changes it); scaling
// it does nothing.
class oCBulletDynamicConvex
    : public oCTBulletRigidBodyOwner<oIDynamicConvex, oCBulletConvexHullShape, const oSTriangleMesh&>
{
    oMETA_CLASS_DECLARE(oCBulletDynamicConvex);

public:
    static constexpr std::uint32_t ClassId = 0x02D1D0BD;
    static void RegisterMembers(oCMetaClass* a_pClass);
    // A later SetMass computes the inertia for the new mass from the hull itself.
    explicit oCBulletDynamicConvex(const oSTriangleMesh& a_rMesh) : oCTBulletRigidBodyOwner(1.0f, a_rMesh) {}
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassId() const override { return ClassId; }
};
