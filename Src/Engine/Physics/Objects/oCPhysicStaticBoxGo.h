#pragma once

#include "Engine/Physics/oCPhysicFilter.h"
#include "Engine/World/GameObjects/Periphery/oCMatrixGo.h"
#include "Engine/World/GameObjects/States/oIGoState.h"

#include <cstdint>

class oIStaticBox;

// The saved state of a static collision box: whether its collision is on.
class oCPhysicStaticBoxGoState : public oIGoState
{
    oMETA_CLASS_DECLARE(oCPhysicStaticBoxGoState);

public:
    static constexpr std::uint32_t ClassId = 0x06E65D75;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;

    bool m_bActive = false;
};

// A static box of the scene's physics world placed by the object's matrix:
// made and enabled at registration, switched to its start state at
// GameStart, switched by script and by applied save states, destroyed at
// unregistration. Without a physics world in the scene it holds no box and
// the switches change nothing.
class oCPhysicStaticBoxGo : public oCMatrixGo
{
    oMETA_CLASS_DECLARE(oCPhysicStaticBoxGo);

public:
    static constexpr std::uint32_t ClassId = 0x0299A322;
    static constexpr std::uint16_t VersionMinor = 3;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCPhysicStaticBoxGo() = default;
    oCPhysicStaticBoxGo(const oCPhysicStaticBoxGo&) = delete;
    oCPhysicStaticBoxGo& operator=(const oCPhysicStaticBoxGo&) = delete;
    ~oCPhysicStaticBoxGo() override;

    // The matrix object's part, the half extents; the filter (files of
    // version 2 or older: its group and mask as two 32-bit integers, the
    // profile kept); from version 2 the start switch.
    bool Serialize(oISerializer& a_rSerializer) override;

    void GameRegister() override;
    void GameUnregister() override;
    void GameStart() override;
    // The object's translation, then the box's transform moved by a_rDelta.
    void Translate(const oCVec3& a_rDelta) override;
    void SetPosition(const oCVec3& a_rv3Position) override;
    void SetRotation(const oCQuaternion& a_rqRotation) override;
    // The object's matrix with the box from minus to plus the half extents.
    void GetBounds(oCBox3& a_rOut) const override;
    // With physics drawing on (oShouldDrawPhysics): the box at its current
    // transform in its group's colour.
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions) override;

    oIMetaClass* GetSaveStateClass() const override;
    void SaveState(oIGoState* a_pState) override;
    void LoadState(oIGoState* a_pState) override;

    // Rebuilds a held box with the new sizes, keeping its enabled state.
    void SetHalfExtent(const oCVec3& a_rv3HalfExtent);
    const oCVec3& GetHalfExtent() const { return m_v3HalfExtent; }
    const oCPhysicFilter& GetFilter() const { return m_oFilter; }
    void SetFilter(const oCPhysicFilter& a_rFilter) { m_oFilter = a_rFilter; }
    bool GetActiveOnStart() const { return m_bActiveOnStart; }
    void SetActiveOnStart(bool a_bActive) { m_bActiveOnStart = a_bActive; }
    oIStaticBox* GetPhysicObject() const { return m_pBox; }

    // --- Script methods (they act only while the box exists) ----------------
    void Sc_SetCollisionActive(bool a_bActive);
    bool Sc_IsCollisionActive();
    void Sc_ActivateCollision() { Sc_SetCollisionActive(true); }
    void Sc_DeactivateCollision() { Sc_SetCollisionActive(false); }
    void Sc_ToggleCollisionActivation() { Sc_SetCollisionActive(!Sc_IsCollisionActive()); }

    oCPhysicFilter m_oFilter{0x0001, 0xFFFE};
    oCVec3 m_v3HalfExtent{1.0f, 1.0f, 1.0f};
    bool m_bActiveOnStart = true;

private:
    void CreateBox();
    void DestroyBox();
    void PlaceBox();

    oIStaticBox* m_pBox = nullptr;
};
