#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Engine/Physics/oI3dShape.h"
#include "Engine/Physics/oIPhysicObject.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>

#include <cstdint>

class oCBulletTriangleMeshShape;

// What a list built over a handle needs of one source shape: its kind, local
// transform, centre and sizes, copied when the handle is made so that the
// lists never read the source shapes (the collision mesh may drop them).
struct oSBulletShapeDescription
{
    enum EKind : std::uint8_t
    {
        Box,
        Cylinder,
        Sphere,
        Mesh,
    };
    EKind m_eKind = Sphere;
    oCMatrix4 m_m4Local;
    oCVec3 m_v3Centre{0.0f, 0.0f, 0.0f};
    // Box and cylinder half extents; the sphere's radius in x.
    btVector3 m_v3HalfExtents{0.0f, 0.0f, 0.0f};
};

// The Bullet shapes made for a collision mesh's shape list, one per shape in
// the list's order (a mesh shape is an owning triangle-mesh shape), with the
// descriptions of those shapes; the handle owns them. The second array stays
// empty. Lists built over the handle count themselves in it: a handle
// released while lists still use it is freed when the last of them lets it go.
struct oSBulletShapeList
{
    oCTVector<btCollisionShape*> m_vpShapes;
    oCTVector<oSBulletShapeDescription> m_vDescriptions;
    oCTVector<btCollisionShape*> m_vpUnused;
    const oC3dShapeList* m_pSource = nullptr;
    std::uint32_t m_uUsers = 0;
    bool m_bReleased = false;
};

// The Bullet shapes of a shape list: spheres of the radius, Y cylinders of
// (radius, (top - bottom) / 2, radius), boxes of half the corners' span
// (margins inside), owning triangle-mesh shapes; centred at their own origin.
// A shape whose transform, centre or sizes are not finite or beyond
// oPhysicPositionLimit becomes an empty sphere at the origin (a mesh keeps
// its usable triangles without the transform), with a console warning.
oSBulletShapeList* oBuildBulletShapeList(const oC3dShapeList& a_rSource);
// Frees the handle and its shapes now, or when the last list using it lets it
// go.
void oReleaseBulletShapeList(oSBulletShapeList* a_pShapeList);

// The triangle-mesh shapes that shared and ghost lists of one world may share,
// keyed by the handle's shape and the scale (within 1e-4). Built disabled:
// while it is, every list makes its own shapes.
struct oSSharedShapeCache
{
    struct oSEntry
    {
        const oCBulletTriangleMeshShape* m_pSource = nullptr;
        oCBulletTriangleMeshShape* m_pShape = nullptr;
        std::uint32_t m_uReferences = 0;
        oCVec3 m_v3Scale;
    };

    oSSharedShapeCache() = default;
    oSSharedShapeCache(const oSSharedShapeCache&) = delete;
    oSSharedShapeCache& operator=(const oSSharedShapeCache&) = delete;
    ~oSSharedShapeCache() { SetEnabled(false); }

    oCBulletTriangleMeshShape* Acquire(const oCBulletTriangleMeshShape* a_pSource, const oCVec3& a_v3Scale);
    void Release(const oCBulletTriangleMeshShape* a_pSource, const oCVec3& a_v3Scale);
    // The entry that holds this cached shape; null when none.
    const oSEntry* FindByShape(const btCollisionShape* a_pShape) const;
    // Deletes the shapes no list holds any more.
    void Purge();
    // Off deletes every entry.
    void SetEnabled(bool a_bEnabled);
    bool IsEnabled() const { return m_bEnabled; }

    oCTVector<oSEntry> m_vEntries;
    bool m_bEnabled = false;

private:
    oSEntry* Find(const oCBulletTriangleMeshShape* a_pSource, const oCVec3& a_v3Scale);
};

// One Bullet object (a collision object, or a ghost object with its own pair
// cache) per shape of a handle, in a set that a shared static list and a
// ghost shape list both use: building, re-placing under a list transform and
// scale, entering and leaving the world, tearing down.
template <class TObject>
struct oSTBulletObjectSet
{
    struct oSElement
    {
        TObject m_oObject;
        TObject* m_pObject = nullptr;
    };

    oSTBulletObjectSet() = default;
    oSTBulletObjectSet(const oSTBulletObjectSet&) = delete;
    oSTBulletObjectSet& operator=(const oSTBulletObjectSet&) = delete;
    ~oSTBulletObjectSet() { TearDown(); }

    // One element per shape of the handle, each with a shape of its own (a
    // cylinder stays a cylinder; a mesh shares the handle's triangles), flags
    // exactly 2 when kinematic else 1, placed under the transform and scale.
    // The handle counts the set as a user until TearDown.
    void Build(oSBulletShapeList* a_pHandle, const oCMatrix4& a_m4Transform, const oCVec3& a_v3Scale);
    void Place(const oCMatrix4& a_m4Transform, const oCVec3& a_v3Scale);
    // Every element moves by the displacement; rotations and scaling stay.
    void Move(const oCVec3& a_v3Displacement);
    void AddTo(btCollisionWorld& a_rWorld, std::uint16_t a_u16Group, std::uint16_t a_u16Mask);
    void RemoveFrom(btCollisionWorld& a_rWorld);
    // Deletes the elements' shapes (the cache's are released), destroys the
    // elements and lets the handle go.
    void TearDown();

    oSElement* m_pElements = nullptr;
    std::uint32_t m_uCount = 0;
    oSBulletShapeList* m_pHandle = nullptr;
    oSSharedShapeCache* m_pCache = nullptr;
    void* m_pOwner = nullptr;
    bool m_bKinematic = false;
    bool m_bReserved = false;
};

using oSBulletCollisionObjectSet = oSTBulletObjectSet<btCollisionObject>;

// What a list over a handle's shapes does with its set, whatever the kind of
// its Bullet objects: enter and leave the world together, follow the list's
// transform and scale, take friction and restitution, rebuild for a new
// handle. Replacing the handle of an enabled list takes the old objects out
// of the world first and puts the new ones in. I is the interface (it holds
// the handle), TObject the Bullet object of each element.
template <class I, class TObject>
class oCTBulletShapeSetObject : public I
{
public:
    explicit oCTBulletShapeSetObject(const oSStaticOptions* a_pOptions)
    {
        m_oSet.m_pOwner = static_cast<oIPhysicObject*>(this);
        m_oSet.m_bKinematic = a_pOptions && a_pOptions->m_bKinematic;
        m_oSet.m_bReserved = a_pOptions && a_pOptions->m_bReserved;
    }
    oCTBulletShapeSetObject(const oCTBulletShapeSetObject&) = delete;

    void SetEnabled(bool a_bEnabled) override;
    void SetPosition(const oCVec3& a_v3Position) override;
    void SetTransform(const oCMatrix4& a_m4Transform) override;
    void GetTransform(oCMatrix4& a_rm4Transform) const override { a_rm4Transform = m_m4Transform; }
    // A scale equal to the kept one changes nothing.
    void SetScale(const oCVec3& a_v3Scale) override;
    void SetFriction(float a_fFriction) override;
    float GetFriction() const override;
    void SetRestitution(float a_fRestitution) override;
    float GetRestitution() const override;
    btCollisionObject* GetCollisionObject() override { return nullptr; }
    void SetShapeList(oSBulletShapeList* a_pShapeList) override;

    void SetCache(oSSharedShapeCache* a_pCache) { m_oSet.m_pCache = a_pCache; }
    const oSTBulletObjectSet<TObject>& GetSet() const { return m_oSet; }

protected:
    oSTBulletObjectSet<TObject> m_oSet;
    oCMatrix4 m_m4Transform;
};

// A static object made of a collision mesh's shapes, one collision object
// each, placed by the list's transform and scale. It never owns the handle.
class oCBulletStaticSharedShapeList : public oCTBulletShapeSetObject<oIStaticSharedShapeList, btCollisionObject>
{
    oMETA_CLASS_DECLARE(oCBulletStaticSharedShapeList);

public:
    static constexpr std::uint32_t ClassId = 0x0148C296;

    oCBulletStaticSharedShapeList();
    explicit oCBulletStaticSharedShapeList(const oSStaticOptions* a_pOptions) : oCTBulletShapeSetObject(a_pOptions) {}

    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassId() const override { return ClassId; }
    oSPhysicObjectKind GetKind() const override { return oSPhysicObjectKind::StaticShapeList; }
    oSBulletShapeList* GetShapeList() const override { return m_pShapeList; }
};
