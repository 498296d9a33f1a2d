#pragma once

#include "Kernel/Math/oCQuaternion.h"
#include "Kernel/Math/oCVec3.h"
#include "Engine/World/GameObjects/Periphery/oCDynPosRotGo.h"
#include "Engine/World/GameObjects/Pointers/oCTGoPtr.h"

struct oSTime;

// The local transform game object: places its target at a fixed offset from
// itself. The target's world transform is this object's current world
// transform composed with a local translation (turned by the object's
// rotation) and a local rotation (applied after the object's).
//
// An active object is in the scene's array step 120071812, which runs last
// of all (priority -2147483648, serial). It pushes only what is marked dirty:
// a change of the current world transform through the world setters, of the
// local offset, or a start. A target another system moves keeps that place
// until something here changes.
class oCLocalTransformGo : public oCDynPosRotGo
{
    oMETA_CLASS_DECLARE(oCLocalTransformGo);

public:
    static constexpr std::uint32_t ClassId = 120071812;
    static constexpr std::int32_t UpdatePriority = -2147483647 - 1;

    oMETA_CLASS_VIRTUALS() static void RegisterMembers(oCMetaClass* a_pClass);

    oCLocalTransformGo();
    oCLocalTransformGo(const oCLocalTransformGo&) = delete;

    // The dynamic position-rotation part, the target, the initial local
    // translation and rotation (x, y, z, w), the active-on-start flag; a
    // read makes the initial offset the current one.
    bool Serialize(oISerializer& a_rSerializer) override;

    void GameRegister() override;
    void OnPostGameRegister() override;
    void GameUnregister() override;
    // The base; the initial offset; both flags dirty; joins the step when
    // active on start and the target is linked.
    void GameStart() override;
    // Out of the step, the initial offset, then the base.
    void GameStop() override;
    // The frame the target would receive.
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions) override;

    // A different value is stored and marks its part dirty.
    void SetWorldPosition(const oCVec3& a_rv3Position) override;
    void SetWorldRotation(const oCQuaternion& a_rqRotation) override;

    // The target's transform from the current one and the local offset.
    oCVec3 ComposedPosition() const;
    oCQuaternion ComposedRotation() const;

    // The step's member: pushes the dirty parts to the target.
    void _ApplyTransform(const oSTime& a_rTime);

    const oCVec3& GetLocalTranslation() const { return m_v3LocalTranslation; }
    const oCQuaternion& GetLocalRotation() const { return m_qLocalRotation; }

    // --- Script methods (oStandardGoScript.cpp) ------------------------------------
    bool Sc_IsActive() { return m_bActive; }
    // Leaves the step when active; joins it otherwise, with a linked target.
    void Sc_ToggleActivation();
    void Sc_SetActive(bool a_bActive);
    void Sc_Activate();
    void Sc_Deactivate();
    void Sc_SetLocalTranslationX(float a_fDistance);
    void Sc_SetLocalTranslationY(float a_fDistance);
    void Sc_SetLocalTranslationZ(float a_fDistance);
    // Replace one Euler angle (degrees) of the current local rotation,
    // keeping the two others.
    void Sc_SetLocalRotationX(float a_fAngle);
    void Sc_SetLocalRotationY(float a_fAngle);
    void Sc_SetLocalRotationZ(float a_fAngle);
    // Publishes the methods above (from RegisterMembers).
    static void RegisterMethods(oCMetaClass* a_pClass);

    // Stored options (reflected).
    bool m_bActiveOnStart = false;
    oCTGoPtrImpl<oCGameObject> m_pLocalTransformedGo;
    oCVec3 m_v3InitLocalTranslation;
    oCQuaternion m_qInitLocalRotation;

private:
    void SetLocalTranslation(int a_iAxis, float a_fDistance);
    void SetLocalRotationAngle(int a_iAxis, float a_fDegrees);
    void JoinStep();
    void LeaveStep();
    void ResetLocal();
    bool HasTarget() const { return m_pLocalTransformedGo.GetTarget() != nullptr; }

    oCVec3 m_v3LocalTranslation;
    oCQuaternion m_qLocalRotation;
    bool m_bActive = false;
    bool m_bTranslationDirty = false;
    bool m_bRotationDirty = false;
};
