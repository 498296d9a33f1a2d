#pragma once

#include "Kernel/Containers/oCTPair.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oCVec3.h"
#include "Common/Reflection/oMetaClassGlue.h"
#include "Engine/Physics/oCPhysicFilter.h"
#include "Engine/Physics/oPhysicGuard.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>

class oCQuaternion;
class oIDebugDrawer;
class oIPhysicWorld;
struct oSVolumeShape;

// What GetKind answers; the world stores it in every object it makes.
enum class oSPhysicObjectKind : std::int32_t
{
    StaticBox = 0,
    StaticCapsule = 1,
    StaticCylinder = 2,
    StaticSphere = 3,
    StaticShapeList = 4,
    DynamicBox = 5,
    DynamicCapsule = 6,
    DynamicCylinder = 7,
    DynamicSphere = 8,
    Terrain = 10,
    GhostBox = 11,
    GhostCapsule = 12,
    GhostCylinder = 13,
    GhostSphere = 14,
    GhostShapeList = 15,
    Other = 16,
};

// The display name of kind codes 0 to 15 (9, "Character", is reported by no
// object: the character answers Other); null for any other code.
const char* oGetPhysicObjectKindName(std::int32_t a_iKind);

// How a static object takes part: kinematic (Bullet's kinematic flag alone)
// or static (Bullet's static flag alone). The second byte is read by no kind.
struct oSStaticOptions
{
    bool m_bKinematic = false;
    bool m_bReserved = false;
};

// Something that takes part in physics. The world is its only factory: it
// stores itself, the kind and a copy of the filter in the object, calls
// AttachToWorld, and on destruction SetEnabled(false) when enabled, then
// DetachFromWorld. A new object stays out of the simulation until its owner
// calls SetEnabled(true). Main thread only.
class oIPhysicObject
{
    oMETA_CLASS_DECLARE(oIPhysicObject);

public:
    static constexpr std::uint32_t ClassId = 0x0142F67C;

    oIPhysicObject() = default;
    oIPhysicObject(const oIPhysicObject&) = delete;
    oIPhysicObject& operator=(const oIPhysicObject&) = delete;
    virtual ~oIPhysicObject() = default;

    virtual oIMetaClass* GetMetaClass() const { return GetStaticMetaClass(); }
    virtual std::uint32_t GetClassId() const { return ClassId; }
    virtual void DebugDraw(oIDebugDrawer& /*a_rDrawer*/, const oSPhysicDrawParams& /*a_rParams*/) {}
    virtual oSPhysicObjectKind GetKind() const { return oSPhysicObjectKind::Other; }
    virtual void AttachToWorld(oIPhysicWorld* /*a_pWorld*/) {}
    virtual void DetachFromWorld() {}
    virtual void SetEnabled(bool a_bEnabled) { m_bEnabled = a_bEnabled; }
    // Only stores: an enabled object keeps colliding with the filter it was
    // enabled with until it is enabled again.
    virtual void SetCollisionFilter(const oCPhysicFilter& a_rFilter) { m_oFilter = a_rFilter; }

    // SetEnabled only when the state changes.
    void UpdateEnabled(bool a_bEnabled)
    {
        if (a_bEnabled != m_bEnabled)
            SetEnabled(a_bEnabled);
    }
    bool IsEnabled() const { return m_bEnabled; }
    oIPhysicWorld* GetWorld() const { return m_pWorld; }
    const oCPhysicFilter& GetCollisionFilter() const { return m_oFilter; }
    std::int32_t GetStoredKind() const { return m_iKind; }

    void* m_pUserObject = nullptr;
    oIMetaClass* m_pUserType = nullptr;
    oIPhysicWorld* m_pWorld = nullptr;
    oCPhysicFilter m_oFilter;
    std::uint32_t m_uUserWord = 0;
    std::int32_t m_iKind = static_cast<std::int32_t>(oSPhysicObjectKind::Other);
    bool m_bEnabled = false;
    // Set by the physics guard when it has said a refusal of this object.
    bool m_bGuardSaid = false;
};

// A physic object with one rigid placement. Matrices go to and from Bullet
// as OpenGL-order element copies (0-2, 4-6, 8-10 the axes, 12-14 the
// translation); GetTransform writes 0 into elements 3, 7, 11 and 1 into 15.
// Scale travels apart, through SetScale.
class oIRigidObject : public oIPhysicObject
{
    oMETA_CLASS_DECLARE(oIRigidObject);

public:
    static constexpr std::uint32_t ClassId = 0x0142F67D;

    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassId() const override { return ClassId; }

    virtual void SetPosition(const oCVec3& a_v3Position) = 0;
    virtual void SetTransform(const oCMatrix4& a_m4Transform) = 0;
    virtual void GetTransform(oCMatrix4& a_rm4Transform) const = 0;
    // Takes one argument and does nothing in every kind.
    virtual void ReservedRigidOperation(void* /*a_pArgument*/) {}
    virtual void SetScale(const oCVec3& /*a_v3Scale*/) {}
    virtual void SetFriction(float a_fFriction) = 0;
    virtual float GetFriction() const = 0;
    virtual void SetRestitution(float a_fRestitution) = 0;
    virtual float GetRestitution() const = 0;
    virtual btCollisionObject* GetCollisionObject() = 0;

    // GetTransform with the three axis images multiplied by the kept scale.
    void GetScaledTransform(oCMatrix4& a_rm4Transform) const;

    oCVec3 m_v3Scale{1.0f, 1.0f, 1.0f};
};

class oIStaticBox : public oIRigidObject
{
    oMETA_CLASS_DECLARE(oIStaticBox);

public:
    static constexpr std::uint32_t ClassId = 0x0142F683;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassId() const override { return ClassId; }
    virtual void GetSize(oCVec3& a_rv3Size) const = 0;
    virtual void GetHalfSize(oCVec3& a_rv3HalfSize) const = 0;
};

class oIStaticSphere : public oIRigidObject
{
    oMETA_CLASS_DECLARE(oIStaticSphere);

public:
    static constexpr std::uint32_t ClassId = 0x0142F682;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassId() const override { return ClassId; }
    virtual float GetRadius() const = 0;
};

class oIStaticCylinder : public oIRigidObject
{
    oMETA_CLASS_DECLARE(oIStaticCylinder);

public:
    static constexpr std::uint32_t ClassId = 0x0142F68B;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassId() const override { return ClassId; }
    virtual float GetRadius() const = 0;
    virtual float GetHalfHeight() const = 0;
};

class oIStaticCapsule : public oIRigidObject
{
    oMETA_CLASS_DECLARE(oIStaticCapsule);

public:
    static constexpr std::uint32_t ClassId = 0x0142F68C;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassId() const override { return ClassId; }
    virtual float GetRadius() const = 0;
    virtual float GetHalfHeight() const = 0;
};

class oIStaticConvex : public oIRigidObject
{
    oMETA_CLASS_DECLARE(oIStaticConvex);

public:
    static constexpr std::uint32_t ClassId = 0x0142F684;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassId() const override { return ClassId; }
};

class oIStaticTriangleMesh : public oIRigidObject
{
    oMETA_CLASS_DECLARE(oIStaticTriangleMesh);

public:
    static constexpr std::uint32_t ClassId = 0x0142F688;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassId() const override { return ClassId; }
};

// A box added to a static shape list: placed by the transform (OpenGL order),
// spanning the two corners.
struct oSPhysicBoxDescription
{
    oCMatrix4 m_m4Transform;
    oCVec3 m_v3CornerA{0.0f, 0.0f, 0.0f};
    oCVec3 m_v3CornerB{0.0f, 0.0f, 0.0f};
};

// A static compound of boxes.
class oIStaticShapeList : public oIRigidObject
{
    oMETA_CLASS_DECLARE(oIStaticShapeList);

public:
    static constexpr std::uint32_t ClassId = 0x0142F686;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassId() const override { return ClassId; }
    virtual std::uint32_t GetChildCount() const = 0;
    virtual void AddBox(const oSPhysicBoxDescription& a_rBox) = 0;
    virtual void Clear() = 0;
};

struct oSBulletShapeList;

// A static object whose shapes come from a collision mesh's shape list,
// which it does not own.
class oIStaticSharedShapeList : public oIRigidObject
{
    oMETA_CLASS_DECLARE(oIStaticSharedShapeList);

public:
    static constexpr std::uint32_t ClassId = 0x0142F687;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassId() const override { return ClassId; }
    virtual void SetShapeList(oSBulletShapeList* a_pShapeList) { m_pShapeList = a_pShapeList; }
    virtual oSBulletShapeList* GetShapeList() const = 0;

protected:
    oSBulletShapeList* m_pShapeList = nullptr;
};

// The collision body of a walking creature: an upright capsule moved by a
// kinematic controller (steps, slopes, its own gravity and jumps). Unlike
// the other kinds it is in the simulation from its creation on; enabling
// only wakes it. Positions are the feet's: the capsule's centre is half the
// height above them.
class oIPhysicCharacter : public oIPhysicObject
{
    oMETA_CLASS_DECLARE(oIPhysicCharacter);

public:
    static constexpr std::uint32_t ClassId = 0x0142F681;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassId() const override { return ClassId; }

    virtual float GetFallSpeed() const = 0;
    virtual void SetFallSpeed(float a_fSpeed) = 0;
    virtual float GetMaxJumpHeight() const = 0;
    virtual void SetMaxJumpHeight(float a_fHeight) = 0;
    virtual void SetJumpSpeed(float a_fSpeed) = 0;
    // A positive magnitude along -Y.
    virtual float GetGravity() const = 0;
    virtual void SetGravity(float a_fGravity) = 0;
    // From the capsule's centre to its feet; fixed at creation.
    virtual float GetHalfHeight() const = 0;
    // Radians.
    virtual float GetMaxSlope() const = 0;
    virtual void SetMaxSlope(float a_fRadians) = 0;
    // Teleports the feet there; the rotation is kept.
    virtual void SetPosition(const oCVec3& a_v3Feet) = 0;
    virtual void GetPosition(oCVec3& a_rv3Feet) const = 0;
    // The origin is kept.
    virtual void SetRotation(const oCQuaternion& a_qRotation) = 0;
    // The capsule's centre placement (OpenGL order).
    virtual void SetTransform(const oCMatrix4& a_m4Transform) = 0;
    // Walks with the velocity for that many seconds of simulation.
    virtual void SetVelocityForTimeInterval(const oCVec3& a_v3Velocity, float a_fSeconds) = 0;
    // Restarts the upward motion with the jump speed, on the ground or not.
    virtual void Jump() = 0;
    virtual bool IsOnGround() const = 0;
};

// A hanging rope, chain or cable: equal capsule segments joined end to end,
// either end fastened to a dynamic box or sphere or free. Like the
// character it is in the simulation from its creation on; its collision
// filter is kept but not used. Matrices are OpenGL-order placements.
class oISoftRope : public oIPhysicObject
{
    oMETA_CLASS_DECLARE(oISoftRope);

public:
    static constexpr std::uint32_t ClassId = 0x0142F685;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassId() const override { return ClassId; }

    // Lays the rope out straight along the matrix's Y axis from the first
    // segment, which takes the matrix; velocities are kept.
    virtual void SetTransform(const oCMatrix4& a_m4Transform) = 0;
    // The first (last) segment's placement, read and written directly.
    virtual void SetStartTransform(const oCMatrix4& a_m4Transform) = 0;
    virtual void SetEndTransform(const oCMatrix4& a_m4Transform) = 0;
    virtual void GetStartTransform(oCMatrix4& a_rm4Transform) const = 0;
    virtual void GetEndTransform(oCMatrix4& a_rm4Transform) const = 0;
    virtual float GetRadius() const = 0;
    virtual float GetSegmentLength() const = 0;
    virtual std::uint32_t GetSegmentCount() const = 0;
    // Every segment's placement, first to last, into the vector (made as
    // long as the rope when it is shorter).
    virtual void GetSegmentTransforms(oCTVector<oCMatrix4>& a_rvm4Transforms) const = 0;
    // Fastens the first (last) segment's end to a dynamic box or sphere with
    // that frame on the body; false, nothing changed, for any other object.
    // An end already fastened is freed first.
    virtual bool AttachStart(oIPhysicObject* a_pObject, const oCMatrix4& a_m4Frame) = 0;
    virtual void DetachStart() = 0;
    virtual bool AttachEnd(oIPhysicObject* a_pObject, const oCMatrix4& a_m4Frame) = 0;
    virtual void DetachEnd() = 0;
};

// A Y-axis cylinder of a radius and a half height; Bullet's margin (0.04)
// lies inside those extents.
class oBtCylinderShape : public btCylinderShape
{
public:
    explicit oBtCylinderShape(oCTPair<float, float> a_oRadiusHalfHeight)
        : btCylinderShape(btVector3(a_oRadiusHalfHeight.m_First, a_oRadiusHalfHeight.m_Second,
                                    a_oRadiusHalfHeight.m_First))
    {
    }
    ~oBtCylinderShape() override = default;
};

// A Y-axis capsule of a radius and the height of its straight part (total
// height: height + 2 x radius).
class oBtCapsuleShape : public btCapsuleShape
{
public:
    explicit oBtCapsuleShape(oCTPair<float, float> a_oRadiusHeight)
        : btCapsuleShape(a_oRadiusHeight.m_First, a_oRadiusHeight.m_Second)
    {
    }
    ~oBtCapsuleShape() override = default;
};

class btDiscreteDynamicsWorld;
// The Bullet dynamics world of a physics world; null for none.
btDiscreteDynamicsWorld* oBulletDynamicsWorldOf(oIPhysicWorld* a_pWorld);

// Copies between the engine's matrix and a Bullet transform.
void oToBulletTransform(const oCMatrix4& a_rm4Matrix, btTransform& a_rTransform);
void oFromBulletTransform(const btTransform& a_rTransform, oCMatrix4& a_rm4Matrix);

// One static interface I with one Bullet shape S built from a P and one Bullet
// collision object, in one allocation. Enabled means the collision object is
// in the world's Bullet dynamics world, with the filter's group and mask of
// the moment it was enabled.
// TObject is the Bullet object: a plain collision object for the static
// kinds, a pair-caching ghost object for the ghosts.
template <class I, class S, class P, class TObject = btCollisionObject>
class oCTBulletCollisionObjectOwner : public I
{
public:
    oCTBulletCollisionObjectOwner(P a_oShapeParameter, const oSStaticOptions* a_pOptions)
        : m_oShape(a_oShapeParameter)
    {
        m_pCollisionObject = &m_oCollisionObject;
        m_oCollisionObject.setCollisionShape(&m_oShape);
        m_oCollisionObject.setUserPointer(static_cast<oIPhysicObject*>(this));
        const bool bKinematic = a_pOptions && a_pOptions->m_bKinematic;
        m_oCollisionObject.setCollisionFlags(bKinematic ? btCollisionObject::CF_KINEMATIC_OBJECT
                                                        : btCollisionObject::CF_STATIC_OBJECT);
    }
    // Does not leave the dynamics world: the world disables an enabled object
    // before it destroys it.
    ~oCTBulletCollisionObjectOwner() override = default;

    void SetEnabled(bool a_bEnabled) override
    {
        this->m_bEnabled = a_bEnabled;
        btDiscreteDynamicsWorld* pWorld = oBulletDynamicsWorldOf(this->m_pWorld);
        if (!pWorld)
            return;
        if (a_bEnabled)
            pWorld->addCollisionObject(&m_oCollisionObject, this->m_oFilter.m_u16Group, this->m_oFilter.m_u16Mask);
        else
            pWorld->removeCollisionObject(&m_oCollisionObject);
    }
    void SetPosition(const oCVec3& a_v3Position) override
    {
        if (oSPhysicGuard::Vector(*this, "a position", a_v3Position))
            m_oCollisionObject.getWorldTransform().setOrigin(
                btVector3(a_v3Position.m_fX, a_v3Position.m_fY, a_v3Position.m_fZ));
    }
    void SetTransform(const oCMatrix4& a_m4Transform) override
    {
        if (oSPhysicGuard::Transform(*this, "a transform", a_m4Transform))
            oToBulletTransform(a_m4Transform, m_oCollisionObject.getWorldTransform());
    }
    void GetTransform(oCMatrix4& a_rm4Transform) const override
    {
        oFromBulletTransform(m_oCollisionObject.getWorldTransform(), a_rm4Transform);
    }
    void SetFriction(float a_fFriction) override
    {
        if (oSPhysicGuard::Value(*this, "a friction", a_fFriction))
            m_oCollisionObject.setFriction(a_fFriction);
    }
    float GetFriction() const override { return m_oCollisionObject.getFriction(); }
    void SetRestitution(float a_fRestitution) override
    {
        if (oSPhysicGuard::Value(*this, "a restitution", a_fRestitution))
            m_oCollisionObject.setRestitution(a_fRestitution);
    }
    float GetRestitution() const override { return m_oCollisionObject.getRestitution(); }
    btCollisionObject* GetCollisionObject() override { return m_pCollisionObject; }

    S& GetShape() { return m_oShape; }
    bool IsKinematic() const
    {
        return (m_oCollisionObject.getCollisionFlags() & btCollisionObject::CF_KINEMATIC_OBJECT) != 0;
    }
    const S& GetShape() const { return m_oShape; }

protected:
    // Hands the scale to the shape as its local scaling and keeps a_v3Kept.
    void KeepScaleAsLocalScaling(const oCVec3& a_v3Scale, const oCVec3& a_v3Kept)
    {
        if (!oSPhysicGuard::Vector(*this, "a scale", a_v3Scale))
            return;
        this->m_v3Scale = a_v3Kept;
        m_oShape.setLocalScaling(btVector3(a_v3Scale.m_fX, a_v3Scale.m_fY, a_v3Scale.m_fZ));
    }

    // What a copy takes over from its source besides the shape.
    void CopySettingsFrom(const oCTBulletCollisionObjectOwner& a_rOther)
    {
        m_oCollisionObject.setWorldTransform(a_rOther.m_oCollisionObject.getWorldTransform());
        m_oCollisionObject.setFriction(a_rOther.m_oCollisionObject.getFriction());
        m_oCollisionObject.setRestitution(a_rOther.m_oCollisionObject.getRestitution());
        this->m_oFilter = a_rOther.m_oFilter;
        this->m_pUserObject = a_rOther.m_pUserObject;
        this->m_pUserType = a_rOther.m_pUserType;
        this->m_uUserWord = a_rOther.m_uUserWord;
        this->m_iKind = a_rOther.m_iKind;
    }

    S m_oShape;
    TObject m_oCollisionObject;
    TObject* m_pCollisionObject = nullptr;
};
