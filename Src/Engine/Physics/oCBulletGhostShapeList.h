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
// order.
class oCBulletGhostShapeList : public oCTBulletShapeSetObject<oIGhostShapeList, btPairCachingGhostObject>
{
    oMETA_CLASS_DECLARE(oCBulletGhostShapeList);

public:
    static constexpr std::uint32_t ClassId = 0x108F3B43;

    oCBulletGhostShapeList();
    explicit oCBulletGhostShapeList(const oSStaticOptions* a_pOptions) : oCTBulletShapeSetObject(a_pOptions) {}

    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassId() const override { return ClassId; }
    oSPhysicObjectKind GetKind() const override { return oSPhysicObjectKind::GhostShapeList; }
    const oC3dShapeList* GetShapeList() const override { return m_pShapeList ? m_pShapeList->m_pSource : nullptr; }

    // Empties the vector once, then appends every ghost's contacts in shape
    // order.
    void GatherContacts(oCTVector<oSGhostContact>& a_rvContacts);
};
