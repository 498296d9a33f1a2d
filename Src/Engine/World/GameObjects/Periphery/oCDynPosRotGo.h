#pragma once

#include "Engine/World/GameObjects/Periphery/oCPosRotGo.h"

// A placed game object that may move while the game runs: beside the stored
// position and rotation (saved, what the editor places) it keeps a working
// copy that play changes and that the world accessors answer. The stored
// setters write both; the dynamic setters write only the working copy;
// ResetDynamic puts the stored values back into it: after a read, after the
// base GameRegister and GameStart, and before the base GameStop and
// GameUnregister, so an object moved by play is back at its placed
// transform once it stops.
class oCDynPosRotGo : public oCPosRotGo
{
    oMETA_CLASS_DECLARE(oCDynPosRotGo);

public:
    static constexpr std::uint32_t ClassId = 0x7282683;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCDynPosRotGo() = default;

    // The stored fields; reading one copies it into the working copy.
    bool Serialize(oISerializer& a_rSerializer) override;

    void GameRegister() override;
    void GameUnregister() override;
    void GameStart() override;
    void GameStop() override;

    void SetPosition(const oCVec3& a_rv3Position) override;
    void SetRotation(const oCQuaternion& a_rqRotation) override;
    virtual void SetDynamicPosition(const oCVec3& a_rv3Position) { m_v3DynPosition = a_rv3Position; }
    virtual void SetDynamicRotation(const oCQuaternion& a_rqRotation) { m_qDynRotation = a_rqRotation; }
    const oCVec3& GetDynamicPosition() const { return m_v3DynPosition; }
    const oCQuaternion& GetDynamicRotation() const { return m_qDynRotation; }
    void ResetDynamic();

    oCVec3 GetWorldPosition() const override { return m_v3DynPosition; }
    void SetWorldPosition(const oCVec3& a_rv3Position) override { SetDynamicPosition(a_rv3Position); }
    oCQuaternion GetWorldRotation() const override { return m_qDynRotation; }
    void SetWorldRotation(const oCQuaternion& a_rqRotation) override { SetDynamicRotation(a_rqRotation); }

protected:
    oCVec3 m_v3DynPosition;
    oCQuaternion m_qDynRotation;
};
