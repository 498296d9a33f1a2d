/*
 * Declares volumes that detect overlap without being simulated, and the callback for one-off
 * contact tests. A ghost keeps its own overlap list in Bullet, and GatherContacts turns that list
 * into oSGhostContact records on demand. The concrete ghosts choose a shape and its scaling rule,
 * while the shared template supplies the gathering. The sensor callback keeps no list and reports
 * contacts one by one while Bullet runs the test.
 */
#pragma once

#include "Engine/Physics/oIPhysicObject.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>

#include <cstdint>

class btCollisionWorld;

// One penetrating contact of a ghost: the other object (with its owner and
// the owner's class), the point on the ghost, the normal from the ghost to
// the other object, the other object's point minus the ghost's, and the
// other object's broadphase group.
struct oSGhostContact
{
    // Borrowed pointers, copied while gathering: an entry owns nothing and must not be used after
    // the other object is gone. In gathered entries this one is not null.
    oIPhysicObject* m_pOther = nullptr;
    void* m_pOtherUserObject = nullptr;
    oIMetaClass* m_pOtherUserType = nullptr;
    oCVec3 m_v3Point;
    oCVec3 m_v3Normal;
    // Moving the ghost by this vector brings its contact point onto the other object's surface
    // point.
    oCVec3 m_v3Penetration;
    // Stays 0 when the other object has no broadphase handle.
    std::uint16_t m_u16OtherGroup = 0;
};

// Appends the penetrating contacts of one ghost object (points at distance 0
// or more are left out). Pairs whose other object carries no physic object
// are skipped. The world's dispatcher refreshes the ghost's pairs first.
void oGatherGhostContacts(btPairCachingGhostObject& a_rGhost, btCollisionWorld& a_rWorld,
                          oCTVector<oSGhostContact>& a_rvContacts);

// The ghost interfaces derive from oIRigidObject directly and not from oIDynamicBody, so they
// offer no mass, velocity or force.
class oIGhostBox : public oIRigidObject
{
    oMETA_CLASS_DECLARE(oIGhostBox);

public:
    static constexpr std::uint32_t ClassId = 0x0FB7245F;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassId() const override { return ClassId; }
    // The full edge lengths, twice what GetHalfSize gives.
    virtual void GetSize(oCVec3& a_rv3Size) const = 0;
    virtual void GetHalfSize(oCVec3& a_rv3HalfSize) const = 0;
};

class oIGhostSphere : public oIRigidObject
{
    oMETA_CLASS_DECLARE(oIGhostSphere);

public:
    static constexpr std::uint32_t ClassId = 0x0FB724A4;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassId() const override { return ClassId; }
    virtual float GetRadius() const = 0;
};

class oIGhostCylinder : public oIRigidObject
{
    oMETA_CLASS_DECLARE(oIGhostCylinder);

public:
    static constexpr std::uint32_t ClassId = 0x0FB724B9;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassId() const override { return ClassId; }
    virtual float GetRadius() const = 0;
    virtual float GetHalfHeight() const = 0;
};

class oIGhostCapsule : public oIRigidObject
{
    oMETA_CLASS_DECLARE(oIGhostCapsule);

public:
    static constexpr std::uint32_t ClassId = 0x10E281A3;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassId() const override { return ClassId; }
    virtual float GetRadius() const = 0;
    // The straight part without the round caps; GetHalfHeight is half of it.
    virtual float GetHeight() const = 0;
    virtual float GetHalfHeight() const = 0;
};

// A collision volume Bullet does not simulate, with its own list of the
// objects whose bounds overlap it; flags exactly 2 when kinematic, else 1.
template <class I, class S, class P>
class oCTBulletGhostObjectOwner : public oCTBulletCollisionObjectOwner<I, S, P, btPairCachingGhostObject>
{
    using Base = oCTBulletCollisionObjectOwner<I, S, P, btPairCachingGhostObject>;

public:
    // The base takes the same two arguments in the opposite order.
    oCTBulletGhostObjectOwner(const oSStaticOptions* a_pOptions, P a_oShapeParameter) : Base(a_oShapeParameter, a_pOptions)
    {
    }

    // Empties the vector, then appends this ghost's penetrating contacts.
    void GatherContacts(oCTVector<oSGhostContact>& a_rvContacts)
    {
        // Cleared before the checks, so a ghost that is disabled or has no world leaves an empty
        // vector and not the contacts of an earlier call.
        a_rvContacts.Clear();
        btDiscreteDynamicsWorld* pWorld = oBulletDynamicsWorldOf(this->m_pWorld);
        if (pWorld && this->m_bEnabled)
            oGatherGhostContacts(this->m_oCollisionObject, *pWorld, a_rvContacts);
    }

    // Direct access to the Bullet object, which is a member and lives as long as this ghost.
    btPairCachingGhostObject& GetGhost() { return this->m_oCollisionObject; }

protected:
    // Gives the ghosts the same call as the dynamic bodies: the first scale is the requested one,
    // the second the version adapted to the shape.
    void KeepScale(const oCVec3& a_v3Scale, const oCVec3& a_v3Kept) { this->KeepScaleAsLocalScaling(a_v3Scale, a_v3Kept); }
};

class oCBulletGhostBox : public oCTBulletGhostObjectOwner<oIGhostBox, btBoxShape, const btVector3&>
{
    oMETA_CLASS_DECLARE(oCBulletGhostBox);

public:
    static constexpr std::uint32_t ClassId = 0x0D18221C;
    // Defined in the source file, where the default options it points to live.
    oCBulletGhostBox();
    oCBulletGhostBox(const oSStaticOptions* a_pOptions, const btVector3& a_v3HalfExtents)
        : oCTBulletGhostObjectOwner(a_pOptions, a_v3HalfExtents)
    {
    }
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassId() const override { return ClassId; }
    oSPhysicObjectKind GetKind() const override { return oSPhysicObjectKind::GhostBox; }
    // A box has no symmetry to keep, so both scales are the same.
    void SetScale(const oCVec3& a_v3Scale) override { KeepScale(a_v3Scale, a_v3Scale); }
    void GetSize(oCVec3& a_rv3Size) const override;
    void GetHalfSize(oCVec3& a_rv3HalfSize) const override;
};

class oCBulletGhostSphere : public oCTBulletGhostObjectOwner<oIGhostSphere, btSphereShape, float>
{
    oMETA_CLASS_DECLARE(oCBulletGhostSphere);

public:
    static constexpr std::uint32_t ClassId = 0x0D17FF66;
    oCBulletGhostSphere();
    oCBulletGhostSphere(const oSStaticOptions* a_pOptions, float a_fRadius)
        : oCTBulletGhostObjectOwner(a_pOptions, a_fRadius)
    {
    }
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassId() const override { return ClassId; }
    oSPhysicObjectKind GetKind() const override { return oSPhysicObjectKind::GhostSphere; }
    // The x factor is recorded for the three axes, so (2, 3, 4) is kept as (2, 2, 2).
    void SetScale(const oCVec3& a_v3Scale) override
    {
        KeepScale(a_v3Scale, oCVec3(a_v3Scale.m_fX, a_v3Scale.m_fX, a_v3Scale.m_fX));
    }
    float GetRadius() const override { return m_oShape.getRadius(); }
};

class oCBulletGhostCylinder
    : public oCTBulletGhostObjectOwner<oIGhostCylinder, oBtCylinderShape, oCTPair<float, float>>
{
    oMETA_CLASS_DECLARE(oCBulletGhostCylinder);

public:
    static constexpr std::uint32_t ClassId = 0x0D1825E9;
    oCBulletGhostCylinder();
    // The pair holds radius, then half height; the capsule's holds radius, then the full straight
    // height. The types match, so a mix-up would compile.
    oCBulletGhostCylinder(const oSStaticOptions* a_pOptions, float a_fRadius, float a_fHalfHeight)
        : oCTBulletGhostObjectOwner(a_pOptions, oCTPair<float, float>{a_fRadius, a_fHalfHeight})
    {
    }
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassId() const override { return ClassId; }
    oSPhysicObjectKind GetKind() const override { return oSPhysicObjectKind::GhostCylinder; }
    // z is recorded as x to keep the section round: (2, 3, 4) is kept as (2, 3, 2).
    void SetScale(const oCVec3& a_v3Scale) override
    {
        KeepScale(a_v3Scale, oCVec3(a_v3Scale.m_fX, a_v3Scale.m_fY, a_v3Scale.m_fX));
    }
    // The x half extent is the radius and the y half extent the half height, both with the
    // collision margin.
    float GetRadius() const override { return m_oShape.getHalfExtentsWithMargin().x(); }
    float GetHalfHeight() const override { return m_oShape.getHalfExtentsWithMargin().y(); }
};

class oCBulletGhostCapsule
    : public oCTBulletGhostObjectOwner<oIGhostCapsule, oBtCapsuleShape, oCTPair<float, float>>
{
    oMETA_CLASS_DECLARE(oCBulletGhostCapsule);

public:
    static constexpr std::uint32_t ClassId = 0x10E281B4;
    oCBulletGhostCapsule();
    oCBulletGhostCapsule(const oSStaticOptions* a_pOptions, float a_fRadius, float a_fHeight)
        : oCTBulletGhostObjectOwner(a_pOptions, oCTPair<float, float>{a_fRadius, a_fHeight})
    {
    }
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassId() const override { return ClassId; }
    oSPhysicObjectKind GetKind() const override { return oSPhysicObjectKind::GhostCapsule; }
    // Uses the cylinder's rule, with z recorded as x.
    void SetScale(const oCVec3& a_v3Scale) override
    {
        KeepScale(a_v3Scale, oCVec3(a_v3Scale.m_fX, a_v3Scale.m_fY, a_v3Scale.m_fX));
    }
    float GetRadius() const override { return m_oShape.getRadius(); }
    // The shape reports half the straight part, so 0.5 there reads as 1 here.
    float GetHeight() const override { return 2.0f * m_oShape.getHalfHeight(); }
    float GetHalfHeight() const override { return m_oShape.getHalfHeight(); }
};

// The world's contact test: reports every contact of one collision object
// (the sensor) with the objects its filter lets through, with Bullet's point
// on the first object and normal on the second. A candidate that carries no
// physic object is skipped.
class oCBulletContactSensorCallback : public btCollisionWorld::ContactResultCallback
{
public:
    using oFnReport = void (*)(oIPhysicObject* a_pOther, const oCVec3& a_v3Point, const oCVec3& a_v3Normal,
                               void* a_pUserData);

    // The group and mask are the sensor's own side of the filter, tested against a candidate's in
    // both directions.
    oCBulletContactSensorCallback(std::uint16_t a_u16Group, std::uint16_t a_u16Mask, btCollisionObject* a_pSensor,
                                  oFnReport a_pfnReport, void* a_pUserData);
    bool needsCollision(btBroadphaseProxy* a_pProxy) const override;
    // The part and index arguments, which tell triangles or child shapes apart, are ignored:
    // contacts are reported per object.
    btScalar addSingleResult(btManifoldPoint& a_rPoint, const btCollisionObjectWrapper* a_pFirst, int a_iPart0,
                             int a_iIndex0, const btCollisionObjectWrapper* a_pSecond, int a_iPart1,
                             int a_iIndex1) override;

private:
    // Not owned. It is dereferenced during filtering, so it must not be null and must outlive the
    // test.
    btCollisionObject* m_pSensor;
    // May be null, in which case contacts are dropped silently.
    oFnReport m_pfnReport;
    // Handed back to the report function unchanged; this class does not look inside it.
    void* m_pUserData;
};
