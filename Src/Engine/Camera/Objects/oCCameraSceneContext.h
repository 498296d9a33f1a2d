#pragma once

#include "Kernel/Containers/oCTNodeList.h"
#include "Kernel/Containers/oCTReentrantList.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Engine/Camera/Objects/Modifiers/oCCameraModifier.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/World/Scene/oISceneCameraView.h"
#include "Engine/Scheduling/oCCallScheduleStep.h"
#include "Engine/World/Scene/oIGameSceneContext.h"

#include <cstdint>

class oCCameraSceneContextDebugObject;
class oCCameraStagingGO;
class oICameraInterfaceGo;
struct oSTime;

// The camera service of a game scene. Early in each frame (ClearCurCam,
// priority 12000) it remembers the frame camera as the previous one; late
// (FinalCamUpd, -5000, after objects, entities and physics) it takes the
// camera of the current staging as the frame camera, tells listeners and
// cameras when that changes, blends into the new camera (the first switch
// after a reset is a cut), writes the main camera record and, last, runs
// the modifier tree on it with the scene's unscaled time.
//
// Stagings add themselves while active; the current one is the active
// staging with precedence: a staging never displaces one of its
// descendants (parent chain, at most 21 links), otherwise the higher
// priority wins and ties keep the current one; after a removal the most
// recently added of the best remaining wins. Nothing sets the frame camera
// directly. With no frame camera the main record keeps what it had and only
// the modifiers act on it.
//
// While attached the context is the scene's camera context
// (oIGameScene::m_pCameraSceneContext, which Find reads) and owns the
// object the inspector shows of it (GetDebugObject).
//
// The main record is the game's camera when the scene runs under a game,
// else a record of the context's own. The context owns the root modifier;
// it owns no camera, staging or listener: cameras and stagings that go tell
// it (ForgetCamera, ForgetStaging). Listeners and cameras may add, remove or
// destroy listeners, cameras and stagings from their calls.
class oCCameraSceneContext : public oIGameSceneContext, public oISceneCameraView
{
    oMETA_CLASS_DECLARE(oCCameraSceneContext);

public:
    static constexpr std::uint32_t ClassId = 0x3641BB3;
    static constexpr std::int32_t ClearPriority = 12000;
    static constexpr std::int32_t FinalPriority = -5000;
    // Links of a parent chain the precedence test follows at most.
    static constexpr int MaxParentLinks = 21;

    using oFnListener = void (*)(void* a_pObject, oICameraInterfaceGo* a_pCamera);
    struct oSListener
    {
        void* m_pObject = nullptr;
        oFnListener m_pfnCall = nullptr;
        bool operator==(const oSListener&) const = default;
    };

    oCCameraSceneContext();
    ~oCCameraSceneContext() override;

    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return StaticClassId; }

    // The scene's camera context, or null.
    static oCCameraSceneContext* Find(const oIGameScene* a_pScene);

    // Attaching makes it the scene's camera context (unless the scene has
    // another one), creates the debug object and adds the two steps;
    // detaching undoes each.
    void OnAttach(oIGameScene* a_pScene) override;
    void OnDetach(oIGameScene* a_pScene) override;
    // With the camera debug flag (oCameraDebugDrawFlagId) on, the main
    // record in yellow: an arrow of length 1 along the view, one from the eye
    // to the target and, unless they nearly coincide, its 16:9 frustum. Then
    // the current staging's box grown by 0.1 on every side. a_pDrawer is an
    // oIDebugDrawer; the flags word is not used.
    void DebugDraw(void* a_pDrawer, std::uint32_t a_uFlags) override;
    // Null while detached.
    oCCameraSceneContextDebugObject* GetDebugObject() const { return m_pDebugObject; }
    // The scene starts: no camera, no staging, the next switch a cut.
    void OnSceneStarting() override { Reset(); }
    void Reset();

    // The main camera record: the game's camera, else the context's own.
    oCCamera& GetMain();
    const oCCamera& GetSceneCamera() const override;

    // --- Stagings and cameras --------------------------------------------------
    void AddStaging(oCCameraStagingGO* a_pStaging);
    void RemoveStaging(oCCameraStagingGO* a_pStaging);
    // A staging that goes: out of the list and forgotten as current and
    // previous staging.
    void ForgetStaging(oCCameraStagingGO* a_pStaging);
    // A camera that goes: forgotten as previous, frame and blend source camera.
    void ForgetCamera(oICameraInterfaceGo* a_pCamera);
    // Whether a takes precedence over b.
    static bool TakesPrecedence(const oCCameraStagingGO* a_pA, const oCCameraStagingGO* a_pB);
    std::uint32_t GetStagingCount() const { return m_lStagings.GetCount(); }
    oCCameraStagingGO* GetCurrentStaging() const { return m_pCurrentStaging; }
    oCCameraStagingGO* GetPreviousStaging() const { return m_pPreviousStaging; }
    oICameraInterfaceGo* GetFrameCamera() const { return m_pFrameCamera; }
    oICameraInterfaceGo* GetPreviousCamera() const { return m_pPreviousCamera; }
    oICameraInterfaceGo* GetBlendSource() const { return m_pBlendSource; }
    float GetBlendElapsed() const { return m_fBlendElapsed; }
    float GetBlendDuration() const { return m_fBlendDuration; }
    const oCCamera& GetSnapshot() const { return m_oSnapshot; }
    const oCCamera& GetLastOutput() const { return m_oLastOutput; }

    // --- Listeners: told the new frame camera (maybe none) at each switch -------
    void AddListener(const oSListener& a_rListener) { m_lListeners.Add(a_rListener); }
    bool RemoveListener(const oSListener& a_rListener) { return m_lListeners.Remove(a_rListener); }

    // --- Modifiers --------------------------------------------------------------
    oCCameraModifier& GetRootModifier() { return m_oRoot; }
    // Shorthands on the root: AddChild unless already a child, RemoveChild.
    void AppendModifier(oCCameraModifier* a_pModifier);
    void RemoveModifier(oCCameraModifier* a_pModifier) { m_oRoot.RemoveChild(a_pModifier); }
    bool HasModifier(const oCCameraModifier* a_pModifier) const { return m_oRoot.HasChild(a_pModifier); }

    // What outside holders of the context (camera shakes of effects) guard
    // on, so they never reach a context destroyed first.
    const oCLifeAnchor& GetLifeAnchor() const { return m_oLife; }

    // The two steps (exposed for scenes driven by hand).
    void ClearCurCam(const oSTime& a_rTime);
    void FinalCamUpd(const oSTime& a_rTime);
    // The frame time the modifiers get: the scene's unscaled time, or the
    // step's when the scene keeps none.
    oSTime GetModifierTime(const oSTime& a_rTime) const;

    // Read by camera shakes; nothing here changes them.
    oCVec3 m_v3ShakeReference{0.0f, 0.0f, 0.0f};
    bool m_bFlatShakeDistance = false;
    float m_fShakeNear = 10.0f;
    float m_fShakeFar = 20.0f;

private:
    void Switch(oCLifeGuard& a_rAlive);
    void SetUpBlend();
    float ShortenedDuration(float a_fDuration);
    oCCameraStagingGO* BestRemaining() const;

    oCCallScheduleStep m_oClearStep;
    oCCallScheduleStep m_oFinalStep;
    bool m_bStepsAdded = false;
    oCCameraModifier m_oRoot;
    oCTReentrantList<oSListener> m_lListeners;
    float m_fBlendElapsed = 0.0f;
    float m_fBlendDuration = 0.0f;
    oICameraInterfaceGo* m_pBlendSource = nullptr;
    oCCamera m_oSnapshot;
    bool m_bFirstSwitch = true;
    oCCamera m_oLastOutput;
    oICameraInterfaceGo* m_pPreviousCamera = nullptr;
    oICameraInterfaceGo* m_pFrameCamera = nullptr;
    oCCameraStagingGO* m_pCurrentStaging = nullptr;
    oCCameraStagingGO* m_pPreviousStaging = nullptr;
    oCTNodeList<oCCameraStagingGO, 0> m_lStagings;
    oCCamera m_oOwnMain;
    oCCameraSceneContextDebugObject* m_pDebugObject = nullptr;
    oCLifeAnchor m_oLife;
};
