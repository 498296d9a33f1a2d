#pragma once

#include "Engine/Physics/oCBulletGhostObjects.h"
#include "Engine/Physics/oCBulletStaticSharedShapeList.h"

// One ghost volume made of all the shapes of a collision mesh.
class oIGhostShapeList : public oIRigidObject
{
    oMETA_CLASS_DECLARE(oIGhostShapeList);

public:
    static constexpr std::uint32_t ClassId = 0x108F3AE5;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassId() const override { return ClassId; }
    // The handle's source shapes; null without a handle.
    virtual const oC3dShapeList* GetShapeList() const = 0;
    virtual void SetShapeList(oSBulletShapeList* a_pShapeList) { m_pShapeList = a_pShapeList; }

protected:
    oSBulletShapeList* m_pShapeList = nullptr;
};

// One ghost object per shape of the handle, placed like the shared static
// list's elements (the same set), enabled and gathered together in shape
// order. Replacing the handle of an enabled list takes the old ghosts out of
// the world first and puts the new ones in.
class oCBulletGhostShapeList : public oIGhostShapeList
{
    oMETA_CLASS_DECLARE(oCBulletGhostShapeList);

public:
    static constexpr std::uint32_t ClassId = 0x108F3B43;

    oCBulletGhostShapeList();
    explicit oCBulletGhostShapeList(const oSStaticOptions* a_pOptions);
    oCBulletGhostShapeList(const oCBulletGhostShapeList&) = delete;

    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassId() const override { return ClassId; }
    oSPhysicObjectKind GetKind() const override { return oSPhysicObjectKind::GhostShapeList; }
    void SetEnabled(bool a_bEnabled) override;
    void SetPosition(const oCVec3& a_v3Position) override;
    void SetTransform(const oCMatrix4& a_m4Transform) override;
    void GetTransform(oCMatrix4& a_rm4Transform) const override { a_rm4Transform = m_m4Transform; }
    void SetScale(const oCVec3& a_v3Scale) override;
    void SetFriction(float a_fFriction) override;
    float GetFriction() const override;
    void SetRestitution(float a_fRestitution) override;
    float GetRestitution() const override;
    btCollisionObject* GetCollisionObject() override { return nullptr; }
    const oC3dShapeList* GetShapeList() const override { return m_pShapeList ? m_pShapeList->m_pSource : nullptr; }
    void SetShapeList(oSBulletShapeList* a_pShapeList) override;

    // Empties the vector once, then appends every ghost's contacts in shape
    // order.
    void GatherContacts(oCTVector<oSGhostContact>& a_rvContacts);

    void SetCache(oSSharedShapeCache* a_pCache) { m_oSet.m_pCache = a_pCache; }
    const oSTBulletObjectSet<btPairCachingGhostObject>& GetSet() const { return m_oSet; }

private:
    oCMatrix4 m_m4Transform;
    oSTBulletObjectSet<btPairCachingGhostObject> m_oSet;
};
