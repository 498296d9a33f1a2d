#pragma once

#include "Engine/Physics/oIPhysicObject.h"

// A static object whose one collision object has a compound of boxes (no
// dynamic bounding tree: adding and removing children is cheap). It owns the
// boxes it adds: Clear and the destructor delete them. The world has no
// create operation for it: it is made through its meta class and adopted.
class oCBulletStaticShapeList : public oIStaticShapeList
{
    oMETA_CLASS_DECLARE(oCBulletStaticShapeList);

public:
    static constexpr std::uint32_t ClassId = 0x0148C295;

    oCBulletStaticShapeList();
    explicit oCBulletStaticShapeList(const oSStaticOptions* a_pOptions);
    oCBulletStaticShapeList(const oCBulletStaticShapeList&) = delete;
    ~oCBulletStaticShapeList() override;

    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassId() const override { return ClassId; }
    oSPhysicObjectKind GetKind() const override { return oSPhysicObjectKind::StaticShapeList; }
    void SetEnabled(bool a_bEnabled) override;
    void SetPosition(const oCVec3& a_v3Position) override;
    void SetTransform(const oCMatrix4& a_m4Transform) override;
    void GetTransform(oCMatrix4& a_rm4Transform) const override;
    void SetScale(const oCVec3& a_v3Scale) override;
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
    std::uint32_t GetChildCount() const override { return std::uint32_t(m_oCompound.getNumChildShapes()); }
    // A box spanning the two corners (taken as opposite corners: its half
    // extents are half their difference), centred between them under the
    // description's transform.
    void AddBox(const oSPhysicBoxDescription& a_rBox) override;
    void Clear() override;

    const btCompoundShape& GetCompound() const { return m_oCompound; }

private:
    btCompoundShape m_oCompound;
    btCollisionObject m_oCollisionObject;
    btCollisionObject* m_pCollisionObject = nullptr;
};
