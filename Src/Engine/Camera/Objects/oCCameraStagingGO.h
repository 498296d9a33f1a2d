#pragma once

#include "Engine/World/GameObjects/Pointers/oCTGoPtr.h"
#include "Engine/World/GameObjects/States/oIGoState.h"
#include "Engine/World/GameObjects/oCGameObject.h"

#include "Kernel/Containers/oCTNodeList.h"
#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oCVec3.h"

#include <cstdint>

class oCCamera;
class oCCameraSceneContext;
class oCGameLevel;
class oIDebugDrawer;
class oICameraInterfaceGo;

// What a saved game keeps of a staging: whether its detection is on (the
// forced mode is not kept).
class oCCameraStagingGoState : public oIGoState
{
    oMETA_CLASS_DECLARE(oCCameraStagingGoState);

public:
    static constexpr std::uint32_t ClassId = 0x00001606;

    oMETA_CLASS_VIRTUALS() static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;

    bool m_bDetectionEnabled = true;
};

// A placed box that says which camera shows the scene while its activator
// is inside: an active staging is in its scene camera context's list, and
// the one with precedence (parent chain first, then priority) gives the
// frame camera and shapes the blend into it.
//
// The box test has hysteresis: the activator must come within the box
// shrunk by the margin to activate it and leave the box grown by the margin
// to deactivate it. Script methods force it on or off and switch detection;
// the detection flag is what a saved game keeps. While registered it
// listens to its level's signal (the level's loaded state): a staging that
// requires the signal runs only while it is on.
class oCCameraStagingGO : public oCGameObject, public oCTNodeListNode<oCCameraStagingGO, 0>
{
    oMETA_CLASS_DECLARE(oCCameraStagingGO);

public:
    static constexpr std::uint32_t ClassId = 0x02849207;
    static constexpr std::uint32_t VersionMinor = 8;
    static constexpr std::int32_t UpdatePriority = 80;

    enum EForced : std::int32_t
    {
        ForcedNone = 0,
        ForcedOn = 1,
        ForcedOff = 2,
    };

    oMETA_CLASS_VIRTUALS() static void RegisterMembers(oCMetaClass* a_pClass);

    oCCameraStagingGO();
    ~oCCameraStagingGO() override;

    bool Serialize(oISerializer& a_rSerializer) override;

    void GameRegister() override;
    void OnPostGameRegister() override;
    void GameStart() override;
    void GameStop() override;
    void GameUnregister() override;
    void CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport) override;
    void AppendLabel(oCTString<char>& a_rOut) const override;
    // Without detail flags: nothing, or with the camera debug flag on the
    // box in green (dark green when detection at start is off). With the
    // third flag: the box in its state's colour (grey detection off, red
    // camera or activator lost, yellow inactive, green active; an active
    // staging out of the update step blinks red and green on a counter all
    // stagings share). With either of the first two: the box filled in
    // translucent green and outlined in the options' colour, and from its
    // centre a red line and cube to the camera, a blue line to the activator
    // with a sphere of the margin's radius, a green line to the parent.
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions) override;

    // The detection flag, saved and loaded (loading re-evaluates).
    oIMetaClass* GetSaveStateClass() const override { return oCCameraStagingGoState::GetStaticMetaClass(); }
    void SaveState(oIGoState* a_pState) override;
    void LoadState(oIGoState* a_pState) override;

    // The box transform's translation and axes.
    const oCVec3& GetPosition() const override;
    void SetPosition(const oCVec3& a_rPosition) override;
    const oCQuaternion& GetRotation() const override;
    // Keeps each axis's length.
    void SetRotation(const oCQuaternion& a_rRotation) override;
    void GetBounds(oCBox3& a_rOut) const override;
    oCVec3 GetHalfExtents() const { return (m_v3BoxMax - m_v3BoxMin) * 0.5f; }
    // Each clamped into [0.1, 10000]; the box keeps its centre.
    void SetHalfExtents(const oCVec3& a_v3HalfExtents);

    // Writes the output from the source A, the target B and the weight.
    virtual void ComputeTransition(const oCCamera& a_rA, const oCCamera& a_rB, float a_fWeight,
                                   oCCamera& a_rOut);
    virtual void Activate();
    virtual void Deactivate();

    // The per-frame box test of the staging step.
    void _GameUpdate(const oSTime& a_rTime);

    void Sc_ForceActivated() { SetForced(ForcedOn); }
    void Sc_ForceDeactivated() { SetForced(ForcedOff); }
    void Sc_NoForcedActivation() { SetForced(ForcedNone); }
    void Sc_EnableDetection();
    void Sc_DisableDetection();
    // The level's boolean signal, which the level's loaded listener sets.
    void SetLevelSignal(bool a_bSignal);
    bool GetLevelSignal() const { return m_bLevelSignal; }

    oICameraInterfaceGo* GetCamera() const;
    oCCameraStagingGO* GetParentStaging() const;
    oCCameraStagingGO* GetTransitionStaging() const;
    oCGameObject* GetActivator() const;
    std::int32_t GetPriority() const { return m_iPriority; }
    float GetBlendTime() const { return m_fBlendTime; }
    float GetTransitionBlendTime() const { return m_fTransitionBlendTime; }
    bool IsActive() const { return m_bActive; }
    bool IsUpdating() const { return m_bUpdating; }
    bool IsDetectionEnabled() const { return m_bDetection; }
    std::int32_t GetForced() const { return m_iForced; }
    const oCMatrix4& GetBoxTransform() const { return m_m4Box; }

    oCTGoPtrImpl<oCGameObject> m_pActivator;
    oCTGoPtrImpl<oICameraInterfaceGo> m_pCamera;
    oCTGoPtrImpl<oCCameraStagingGO> m_pParent;
    oCTGoPtrImpl<oCCameraStagingGO> m_pTransition;
    oCMatrix4 m_m4Box;
    oCVec3 m_v3BoxMin{-30.0f, 0.0f, -30.0f};
    oCVec3 m_v3BoxMax{30.0f, 10.0f, 30.0f};
    float m_fMargin = 0.5f;
    float m_fBlendTime = 0.0f;
    std::int32_t m_iPriority = 0;
    bool m_bDetectionAtStart = true;
    bool m_bRequiresLevelSignal = false;
    float m_fTransitionBlendTime = 0.0f;

private:
    void SetForced(std::int32_t a_iForced);
    bool MayRun() const;
    void Reevaluate();
    void JoinStep();
    void LeaveStep();
    void StopListening();
    static void OnLevelLoaded(void* a_pUser, oCGameLevel* a_pLevel, bool a_bLoaded);
    // The box colour of the state drawing; advances the shared blink counter
    // for an active staging out of the update step.
    oCColor StateColor() const;

    oCCameraSceneContext* m_pContext = nullptr;
    // The level whose signal it listens to, from registration to
    // unregistration.
    oCGameLevel* m_pSignalLevel = nullptr;
    bool m_bLevelSignal = false;
    bool m_bDetection = false;
    std::int32_t m_iForced = ForcedNone;
    bool m_bActive = false;
    bool m_bUpdating = false;
    mutable oCQuaternion m_qRotation;
};
