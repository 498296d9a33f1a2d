#pragma once

#include "Kernel/Math/oCExtentUnion.h"
#include "Engine/Physics/oCPhysicFilter.h"
#include "Engine/World/GameObjects/Periphery/oCDynMatrixGo.h"
#include "Engine/World/GameObjects/States/oIGoState.h"

#include <cstdint>

class oIRigidObject;

// The saved state of a static collision extent: whether its collision is on.
class oCPhysicStaticExtentGoState : public oIGoState
{
    oMETA_CLASS_DECLARE(oCPhysicStaticExtentGoState);

public:
    static constexpr std::uint32_t ClassId = 0x06E65D76;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;

    bool m_bActive = false;
};

// A static box, sphere or cylinder of the scene's physics world described
// by a volume shape (a cone or a capsule collides as a cylinder of the
// shape's cylinder sizes) and placed by the run-time matrix, which may move
// while the game runs and is put back to the stored one at registration,
// start and stop. Made and enabled at registration, switched to its start
// state at GameStart, switched by script and by applied save states,
// destroyed at unregistration. A new extent is a box of half extents
// (1, 1, 1); its sphere radius and cylinder sizes start at 1.
class oCPhysicStaticExtentGo : public oCDynMatrixGo
{
    oMETA_CLASS_DECLARE(oCPhysicStaticExtentGo);

public:
    static constexpr std::uint32_t ClassId = 0x0299A328;
    static constexpr std::uint16_t VersionMinor = 2;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCPhysicStaticExtentGo();
    oCPhysicStaticExtentGo(const oCPhysicStaticExtentGo&) = delete;
    oCPhysicStaticExtentGo& operator=(const oCPhysicStaticExtentGo&) = delete;
    ~oCPhysicStaticExtentGo() override;

    // The matrix object's part, the volume shape; the filter (files of
    // version 1 or older: its group and mask as two 32-bit integers, the
    // profile kept); from version 1 the start switch.
    bool Serialize(oISerializer& a_rSerializer) override;
    // Files that name oCMatrixGo as this class's base are read with
    // oCDynMatrixGo between them.
    bool FixupClassName(oSClassRenameContext& a_rContext) override;

    void GameRegister() override;
    void GameUnregister() override;
    void GameStart() override;
    void GameStop() override;
    void SetPosition(const oCVec3& a_rv3Position) override;
    void SetRotation(const oCQuaternion& a_rqRotation) override;
    void SetWorldPosition(const oCVec3& a_rv3Position) override;
    void SetWorldRotation(const oCQuaternion& a_rqRotation) override;
    // The stored matrix with the volume shape's local bounds.
    void GetBounds(oCBox3& a_rOut) const override;
    // With physics drawing on: the shape at the run-time matrix in its
    // group's colour.
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions) override;

    oIMetaClass* GetSaveStateClass() const override;
    void SaveState(oIGoState* a_pState) override;
    void LoadState(oIGoState* a_pState) override;

    // The object of the shape's kind, enabled and placed; nothing without a
    // world or while one exists.
    void CreateShape();
    void DestroyShape();
    oIRigidObject* GetPhysicObject() const { return m_pObject; }

    // --- Script methods (they act only while the object exists) -------------
    void Sc_SetCollisionActive(bool a_bActive);
    bool Sc_IsCollisionActive();
    void Sc_ActivateCollision() { Sc_SetCollisionActive(true); }
    void Sc_DeactivateCollision() { Sc_SetCollisionActive(false); }
    void Sc_ToggleCollisionActivation() { Sc_SetCollisionActive(!Sc_IsCollisionActive()); }

    oCPhysicFilter m_oFilter{0x0001, 0xFFFE};
    oCExtentUnion m_oShape;
    bool m_bCollisionActiveOnStart = true;

private:
    void PlaceShape();

    oIRigidObject* m_pObject = nullptr;
};
