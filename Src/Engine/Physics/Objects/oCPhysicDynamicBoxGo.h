#pragma once

#include "Engine/World/GameObjects/Periphery/oCMatrixGo.h"

#include <cstdint>

class oIDynamicBox;

// A simulated rigid box of the scene's physics world: made at registration
// at the object's matrix, switched to its start state at GameStart. The
// world position and rotation are the body's, read on each call; the stored
// matrix stays the placed one (saved, used by the bounds). The filter is
// fixed: group 0x0002 ("Dynamic"), mask 0xFFFF.
class oCPhysicDynamicBoxGo : public oCMatrixGo
{
    oMETA_CLASS_DECLARE(oCPhysicDynamicBoxGo);

public:
    static constexpr std::uint32_t ClassId = 0x02E5C770;
    static constexpr std::uint16_t VersionMinor = 2;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCPhysicDynamicBoxGo() = default;
    oCPhysicDynamicBoxGo(const oCPhysicDynamicBoxGo&) = delete;
    oCPhysicDynamicBoxGo& operator=(const oCPhysicDynamicBoxGo&) = delete;
    ~oCPhysicDynamicBoxGo() override;

    // The matrix object's part, the half extents, the start switch, the
    // weight (no version gates).
    bool Serialize(oISerializer& a_rSerializer) override;

    void GameRegister() override;
    void GameUnregister() override;
    void GameStart() override;
    // Each moves the body to the new matrix at once, also while disabled.
    void SetPosition(const oCVec3& a_rv3Position) override;
    void SetRotation(const oCQuaternion& a_rqRotation) override;
    // The body's; the stored ones without a body.
    oCVec3 GetWorldPosition() const override;
    oCQuaternion GetWorldRotation() const override;
    void GetBounds(oCBox3& a_rOut) const override;
    // The box at the body's transform, white while enabled and grey while
    // not; without a body, blue at the stored matrix.
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions) override;

    // Rebuilds a held body with the new sizes at the stored matrix, keeping
    // its enabled state.
    void SetHalfExtent(const oCVec3& a_rv3HalfExtent);
    const oCVec3& GetHalfExtent() const { return m_v3HalfExtent; }
    oIDynamicBox* GetPhysicObject() const { return m_pBody; }

    // --- Script methods (they act only while the body exists) ---------------
    void Sc_SetCollisionActive(bool a_bActive);
    bool Sc_IsCollisionActive();
    void Sc_ActivateCollision() { Sc_SetCollisionActive(true); }
    void Sc_DeactivateCollision() { Sc_SetCollisionActive(false); }
    void Sc_ToggleCollisionActivation() { Sc_SetCollisionActive(!Sc_IsCollisionActive()); }

    oCVec3 m_v3HalfExtent{1.0f, 1.0f, 1.0f};
    bool m_bActiveOnStart = true;
    float m_fWeight = 1.0f;

private:
    void CreateBody();
    void DestroyBody();

    oIDynamicBox* m_pBody = nullptr;
};
