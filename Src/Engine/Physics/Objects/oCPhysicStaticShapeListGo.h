#pragma once

#include "Engine/Physics/Objects/oCGoCptStaticShapeList.h"
#include "Engine/World/GameObjects/Periphery/oCPosRotGo.h"

#include <cstdint>

// A bare placed collision: its shape-list component placed by the object's
// position, rotation and scale.
class oCPhysicStaticShapeListGo : public oCPosRotGo
{
    oMETA_CLASS_DECLARE(oCPhysicStaticShapeListGo);

public:
    static constexpr std::uint32_t ClassId = 0x0299A321;
    static constexpr std::uint16_t VersionMinor = 1;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCPhysicStaticShapeListGo();
    oCPhysicStaticShapeListGo(const oCPhysicStaticShapeListGo&) = delete;
    oCPhysicStaticShapeListGo& operator=(const oCPhysicStaticShapeListGo&) = delete;
    ~oCPhysicStaticShapeListGo() override;

    // The placed part, the component, then (version 1) the scale.
    bool Serialize(oISerializer& a_rSerializer) override;
    // Files of the old name "oCBasicStaticShapeList" are read as this class.
    bool FixupClassName(oSClassRenameContext& a_rContext) override;
    // The collision mesh's path when one is named, else the name, the
    // class's label or its name.
    void GetDisplayName(oCString& a_rOut) const override;
    // Registers the component, then places it.
    void GameRegister() override;
    void SetPosition(const oCVec3& a_rv3Position) override;
    void SetRotation(const oCQuaternion& a_rqRotation) override;
    // With a mesh held: its bounds placed by the object's position, rotation
    // and scale; else those of the placed object.
    void GetBounds(oCBox3& a_rOut) const override;

    void SetScale(const oCVec3& a_rv3Scale);
    const oCVec3& GetScale() const { return m_v3Scale; }
    oCGoCptStaticShapeList& GetShapeList() { return m_oShapeList; }
    const oCGoCptStaticShapeList& GetShapeList() const { return m_oShapeList; }

    // --- Script methods -----------------------------------------------------
    void Sc_SetCollisionActive(bool a_bActive) { m_oShapeList.SetCollisionActive(a_bActive); }
    bool Sc_IsCollisionActive() { return m_oShapeList.IsCollisionActive(); }
    void Sc_ActivateCollision() { m_oShapeList.SetCollisionActive(true); }
    void Sc_DeactivateCollision() { m_oShapeList.SetCollisionActive(false); }

private:
    void PlaceShape();

    oCGoCptStaticShapeList m_oShapeList;
    oCVec3 m_v3Scale{1.0f, 1.0f, 1.0f};
};
