#pragma once

#include "Engine/Render/Resources/Meshes/oCGoCptGeometry.h"
#include "Engine/World/GameObjects/Periphery/oCPosRotGo.h"

#include <cstdint>

// The simplest placed object that shows a mesh ("Engine pos+rot+mesh",
// class 0xADD85D, version 1.0): a static position-rotation object with one
// geometry component, "Main Mesh", stored after the object's fields, whose
// node it keeps at its current position and rotation. The current values
// are the stored ones copied at registration; SetPosition moves both at
// once, SetRotation changes the stored rotation only (the node keeps the
// one copied at registration). Pushes write the node only where it differs.
class oCPosRotSolidGO : public oCPosRotGo
{
    oMETA_CLASS_DECLARE(oCPosRotSolidGO);

public:
    static constexpr std::uint32_t ClassId = 0xADD85D;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCPosRotSolidGO();
    oCPosRotSolidGO(const oCPosRotSolidGO&) = delete;
    ~oCPosRotSolidGO() override;

    bool Serialize(oISerializer& a_rSerializer) override;
    void GameRegister() override;
    void GameUpdate(const oSTime& a_rTime) override;
    void SetPosition(const oCVec3& a_rv3Position) override;

    oCGoCptGeometry& GetMainMesh() { return m_oMainMesh; }

private:
    void PushTransform(bool a_bRotation);

    oCGoCptGeometry m_oMainMesh;
    oCVec3 m_v3Current{0.0f, 0.0f, 0.0f};
    oCQuaternion m_qCurrent{0.0f, 0.0f, 0.0f, 1.0f};
};
