/*
 * Holds the state of a run (difficulty, chapters, play times, tutorial pages, stele medals),
 * copies it to and from a run record, and builds and tears down the contexts the scene works with.
 * Once the scene has two levels, a level change passes through LoadLevel, which notes the level
 * and raises a cover, OnLoadingCovered, which loads it, OnLevelEntered, which takes the cover
 * down, and OnLoadingUncovered, which lets the legacy game and its sound go on. The front end is
 * reached through class ids and a table of optional calls, each tested for null before use.
 * Base-class calls may end the scene, so Start and Update check a life guard before touching
 * members again.
 */
#include "Game/World/oCQ1GameScene.h"
#include "Game/World/oQ1LevelPaths.h"

#include "Kernel/Diagnostics/oConsole.h"
#include "Kernel/Diagnostics/oSLogLevel.h"
#include "Kernel/Text/oCTString.h"
#include "Common/Reflection/oCMetaClass.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Common/Reflection/oMetaAlloc.h"
#include "Common/Reflection/oMetaRegistry.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/Game/Saves/oCSavesSceneContext.h"
#include "Engine/Game/Texts/oC3dTextGo.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/World/GameObjects/oCGameNamedEvent.h"
#include "Engine/World/Levels/oSLevelManager.h"
#include "Engine/Game/oCGameUiDesktop.h"
#include "Engine/Game/oIGameState.h"
#include "Engine/Physics/Objects/oIPhysicModule.h"
#include "Engine/Physics/Objects/oIPhysicSceneContext.h"
#include "Engine/Physics/Objects/oPlatforming.h"
#include "Engine/UiToolkit/oCUIWindow.h"
#include "Engine/World/GameObjects/Periphery/oCOcclusionSceneContext.h"
#include "Engine/Camera/Objects/oCCameraSceneContext.h"
#include "Engine/Camera/Objects/oICameraInterfaceGo.h"
#include "Engine/Entities/Perception/oCGpnSceneContext.h"
#include "Engine/Entities/Perception/oCLosSceneContext.h"
#include "Engine/Terrain/oCWeatherSceneContext.h"
#include "Engine/World/Navigation/oCDetourSceneContext.h"
#include "Game/World/oCQ1EntityCpntCheckPointArea.h"
#include "Game/World/oCQ1EntitySceneContext.h"
#include "Game/World/oQ1CameraShakeLog.h"
#include "Game/World/oCQ1Game.h"
#include "Game/World/oCQ1LegacyInputBridge.h"
#include "Game/World/oCQ1StelesProgression.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"

#include <cmath>
#include <cstdio>
#include <cstring>

oMETA_CLASS_DEFINE_CONCRETE(oCQ1GameScene, oCQ1GameScene::ClassId, oCGameScene, oEMetaRoute::Virtual)

namespace
{
// Where a run can be read: each change of the frame camera (a staging
// taking over, or the last one leaving) prints the camera now shown.
void Q1LogCameraSwitch(void*, oICameraInterfaceGo* a_pCamera)
{
    char ac[160];
    // The name is cut at 64 characters so that a long one leaves room in the buffer for the label
    // and the end of the sentence; snprintf would cut the line, not overrun it, if the label were
    // long.
    std::snprintf(ac, sizeof ac, "%sCamera: %.64s shows the scene\n", oSLogLevel::GetLabel(oSLogLevel::Info).GetText(),
                  a_pCamera != nullptr ? a_pCamera->GetName().GetText() : "no staging camera");
    oConsolePrint(ac);
}

// A plain pointer that owns nothing. The constructor does not set it: SetCurrent does, and the
// destructor clears it only if it still names the dying scene, so a newer scene that has taken
// over stays current.
oCQ1GameScene* s_pQ1CurrentScene = nullptr;

// The layers of the HUD and of the loading screen that covers the view.
constexpr std::uint32_t s_uQ1SceneHudLayer = 1;
// These are table indices for oCQ1Game::GetUiLayer, which accepts 0 to 5, and not the layer ids
// that GetUiLayerId returns.
constexpr std::uint32_t s_uQ1LoadingLayer = 5;

// The result is null when the scene has no game or its game is of another class, so callers test
// it before use.
oCQ1Game* Q1GameOf(const oCGameScene& a_rScene)
{
    return dynamic_cast<oCQ1Game*>(a_rScene.GetGame());
}

// The camera 3D texts turn to: the game's camera, which the graphic
// synchronisation places where the legacy camera is each frame. Its rows:
// the camera's right on the screen, its up, its view direction (the
// placement's back axis reversed), so that a text written along its x axis
// towards its -z side reads from left to right on the screen.
bool Q1GameCameraMatrix(oCGameScene* a_pScene, oCMatrix4& a_rm4Out)
{
    oCQ1Game* pGame = a_pScene ? Q1GameOf(*a_pScene) : nullptr;
    // On failure the caller's matrix is left untouched.
    if (!pGame)
        return false;
    a_rm4Out.SetIdentity();
    pGame->GetGameCamera().GetPlacementMatrix(a_rm4Out);
    // Reversing one row of a rotation changes its handedness, so the result is a mirrored basis
    // and must not be turned into a quaternion as if it were a pure rotation.
    a_rm4Out.SetRow(2, a_rm4Out.GetRow(2) * -1.0f);
    return true;
}

// This relies on the difficulty values being contiguous, with Easy the smallest and Extreme the
// largest.
bool Q1DifficultyIsValid(std::int32_t a_iDifficulty)
{
    return a_iDifficulty >= oCQ1GameScene::Easy && a_iDifficulty <= oCQ1GameScene::Extreme;
}

// The user pointer is the scene itself, handed over in the constructor, so these two must only be
// registered with a oCQ1GameScene as their user.
void Q1LoadingCovered(void* a_pUser, void*, oCGameLoadingScreen*)
{
    static_cast<oCQ1GameScene*>(a_pUser)->OnLoadingCovered();
}
void Q1LoadingUncovered(void* a_pUser, oCGameLoadingScreen*)
{
    static_cast<oCQ1GameScene*>(a_pUser)->OnLoadingUncovered();
}
} // namespace

// Gives the rotation that turns local +z from the first point towards the second while keeping the
// side axis level, so a facer never rolls. Points closer than about 0.0017 units, or a distance
// that is not finite, give the identity. With the target straight along +x, forward is (1, 0, 0),
// side is (0, 0, -1) and up is (0, 1, 0); the trace is 1 and the quaternion comes out as (0,
// 0.707, 0, 0.707), a quarter turn about y.
oCQuaternion oQ1FaceRotation(const oCVec3& a_rFrom, const oCVec3& a_rTo)
{
    float fX = a_rTo.m_fX - a_rFrom.m_fX;
    float fY = a_rTo.m_fY - a_rFrom.m_fY;
    float fZ = a_rTo.m_fZ - a_rFrom.m_fZ;
    const float fSquared = fX * fX + fY * fY + fZ * fZ;
    // Not "!(fSquared > 3e-6)": a NaN direction faces the default too.
    if (!(fSquared > 3e-6f) || !std::isfinite(fSquared))
        return oCQuaternion(0.0f, 0.0f, 0.0f, 1.0f);
    const float fInverse = 1.0f / std::sqrt(fSquared);
    fX *= fInverse;
    fY *= fInverse;
    fZ *= fInverse;
    // Side axis: up x forward = (fZ, 0, -fX); straight up or down keeps +x.
    float fSideX = fZ;
    float fSideZ = -fX;
    const float fSide = fSideX * fSideX + fSideZ * fSideZ;
    // Forward has unit length here, so this catches directions within about a millionth of the
    // vertical, where dividing by the side's length would blow up. Looking straight up, side
    // becomes (1, 0, 0) and up (0, 0, -1), which is still a proper basis.
    if (fSide < 1e-12f)
    {
        fSideX = 1.0f;
        fSideZ = 0.0f;
    }
    else
    {
        const float fSideInverse = 1.0f / std::sqrt(fSide);
        fSideX *= fSideInverse;
        fSideZ *= fSideInverse;
    }
    // Up axis: forward x side.
    const float fUpX = fY * fSideZ;
    const float fUpY = fZ * fSideX - fX * fSideZ;
    const float fUpZ = -fY * fSideX;
    // The rotation matrix's columns are side (m00 m10 m20), up, forward.
    const float m00 = fSideX, m10 = 0.0f, m20 = fSideZ;
    const float m01 = fUpX, m11 = fUpY, m21 = fUpZ;
    const float m02 = fX, m12 = fY, m22 = fZ;
    const float fTrace = m00 + m11 + m22;
    // With a positive trace w is at least one half, so dividing by it is well conditioned.
    // Otherwise the largest diagonal element picks the component to compute first, which keeps the
    // divisor away from zero. A target straight behind, along -z, has diagonal (-1, 1, -1) and
    // trace -1; the y branch then gives s = 4 and the half turn (0, 1, 0, 0).
    if (fTrace > 0.0f)
    {
        const float s = 0.5f / std::sqrt(fTrace + 1.0f);
        return oCQuaternion((m21 - m12) * s, (m02 - m20) * s, (m10 - m01) * s, 0.25f / s);
    }
    if (m00 > m11 && m00 > m22)
    {
        const float s = 2.0f * std::sqrt(1.0f + m00 - m11 - m22);
        return oCQuaternion(0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s);
    }
    if (m11 > m22)
    {
        const float s = 2.0f * std::sqrt(1.0f + m11 - m00 - m22);
        return oCQuaternion((m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s);
    }
    const float s = 2.0f * std::sqrt(1.0f + m22 - m00 - m11);
    return oCQuaternion((m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s);
}

// Reads the page number from names such as "TUTORIAL_12". A sign is accepted, so "TUTORIAL_-3"
// parses to -3 and it is ShowTutorial that turns it down. Text after the digits is ignored:
// "TUTORIAL_12_B" is still page 12. The output is written only on success.
bool oParseQ1TutorialEvent(const char* a_pName, std::int32_t& a_riPage)
{
    static constexpr char s_acPrefix[] = "TUTORIAL_";
    if (!a_pName || std::strncmp(a_pName, s_acPrefix, sizeof(s_acPrefix) - 1) != 0)
        return false;
    const char* p = a_pName + sizeof(s_acPrefix) - 1;
    bool bNegative = false;
    if (*p == '-' || *p == '+')
        bNegative = *p++ == '-';
    std::int32_t iValue = 0;
    int iDigits = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
    {
        // Nine digits reach at most 999999999, which fits 32 bits, so the sum below cannot
        // overflow. Leading zeros count as digits too.
        if (++iDigits > 9)
            return false;
        iValue = iValue * 10 + (*p - '0');
    }
    if (iDigits == 0)
        return false;
    a_riPage = bNegative ? -iValue : iValue;
    return true;
}

void oCQ1GameScene::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel("Korvel1 game scene");
}

oCQ1GameScene::oCQ1GameScene() : m_pSteles(new oCQ1StelesProgression())
{
    // The step is a member bound to this object, so it must leave the scheduler before the scene
    // is gone; the destructor removes it.
    m_oFacingStep.SetPriority(FacingStepPriority);
    m_oFacingStep.Bind<&oCQ1GameScene::FaceCamera>(this);
    GetMainScheduler().AddStep(&m_oFacingStep);
    // The source is one static function shared by all scenes; it finds the right camera from the
    // scene passed to it, so a later scene setting it again changes nothing.
    oC3dTextGo::SetCameraMatrixSource(&Q1GameCameraMatrix);
    m_oLoadingScreen.m_fMinimumDisplayTime = LoadingFadeSeconds;
    m_oLoadingScreen.m_bNoPadding = true;
    m_oLoadingScreen.m_oStartCallback = {this, &Q1LoadingCovered};
    m_oLoadingScreen.m_oEndCallback = {this, &Q1LoadingUncovered};
}

oCQ1GameScene::~oCQ1GameScene()
{
    if (s_pQ1CurrentScene == this)
        s_pQ1CurrentScene = nullptr;
    // The synchronisation's anchor (with the mirrored level under it) is not
    // the graph's to delete: it leaves before the graph goes.
    oCQ1GraphicSynchronisation* pSync = oCQ1GraphicSynchronisation::GetCurrent();
    // The current synchronisation may already be attached to another scene, and then it is left
    // alone.
    if (pSync && pSync->GetScene() == this)
        pSync->AttachToScene(nullptr);
    m_oLoadingScreen.Close();
    GetMainScheduler().RemoveStep(&m_oFacingStep);
    delete m_pSteles;
}

oCQ1GameScene* oCQ1GameScene::GetCurrent()
{
    return s_pQ1CurrentScene;
}

void oCQ1GameScene::SetCurrent(oCQ1GameScene* a_pScene)
{
    s_pQ1CurrentScene = a_pScene;
}

// Members whose context could not be made stay null, and the rest of the class tests them before
// use. The platforming context exists only together with a physics one.
void oCQ1GameScene::CreateContexts()
{
    m_pCameraContext = oMetaNew<oCCameraSceneContext>();
    AddContext(m_pCameraContext);
    // The scene is passed as the listener's user pointer, though the callback needs only the
    // camera it is given.
    m_pCameraContext->AddListener({this, &Q1LogCameraSwitch});
    m_pEntityContext = oMetaNew<oCQ1EntitySceneContext>();
    // World-attached entity nodes (the legacy lights' bulbs among them) hang
    // in this scene's graph, which the views draw.
    m_pEntityContext->SetRootNode(&GetSceneGraph().GetRoot());
    AddContext(m_pEntityContext);
    // Named events of entities arrive at OnEntityNamedEvent this way; DestroyContexts unregisters
    // the same pair before the entity context is deleted.
    m_pEntityContext->AddNamedEventListener(this, &oCQ1GameScene::OnEntityEvent);
    // The context publishes itself as the scene's (m_pGpnContext) while attached.
    AddContext(oMetaNew<oCGpnSceneContext>());
    m_pLosContext = oMetaNew<oCLosSceneContext>();
    AddContext(m_pLosContext);
    m_pOcclusionContext = oMetaNew<oCOcclusionSceneContext>();
    AddContext(m_pOcclusionContext);
    if (oIPhysicModule* pPhysics = oIPhysicModule::GetInstance())
        if ((m_pPhysicContext = pPhysics->CreateSceneContext()) != nullptr)
        {
            AddContext(m_pPhysicContext);
            m_pPlatformingContext = oMetaNew<oCPlatformingSceneContext>();
            AddContext(m_pPlatformingContext);
        }
    // The levels' navigation meshes, their path requests and crowds (the
    // chasers of level 1 walk on one).
    m_pNavigationContext = oMetaNew<oCDetourSceneContext>();
    AddContext(m_pNavigationContext);
    // The levels' wind (their weather settings write it; the terrains'
    // grass bends in it).
    m_pWeatherContext = oMetaNew<oCWeatherSceneContext>();
    AddContext(m_pWeatherContext);
    // The front end's saves context (20 slots), when its class is there.
    if (oIMetaClass* pClass = oFindMetaClassById(oQ1FrontEndClassId::SavesSceneContext))
    {
        // The cast is unchecked: the class registered under this id has to derive from
        // oCSavesSceneContext.
        m_pSavesContext = static_cast<oCSavesSceneContext*>(pClass->CreateInstance());
        if (m_pSavesContext)
            AddContext(m_pSavesContext);
    }
    // The legacy controls follow this scene until its contexts go.
    if (oCQ1LegacyInputBridge* pBridge = oCQ1LegacyInputBridge::Get())
        pBridge->Attach(Q1GameOf(*this), this);
}

// Detaches the context before deleting it, so the scene never lists a deleted one, and nulls the
// pointer it was given. A null pointer is skipped, which lets the caller pass contexts that were
// never made.
void oCQ1GameScene::DestroyContext(oIGameSceneContext*& a_rpContext)
{
    if (!a_rpContext)
        return;
    RemoveContext(a_rpContext);
    oMetaDelete(a_rpContext);
    a_rpContext = nullptr;
}

void oCQ1GameScene::DestroyContexts()
{
    // The bridge may have been attached to another scene since, and that link must survive this
    // scene's teardown.
    if (oCQ1LegacyInputBridge* pBridge = oCQ1LegacyInputBridge::Get())
        if (pBridge->GetScene() == this)
            pBridge->Detach();
    if (m_pEntityContext)
        m_pEntityContext->RemoveNamedEventListener(this, &oCQ1GameScene::OnEntityEvent);
    // The array holds copies on purpose. A context that withdraws its published pointer from the
    // scene when detached, as the perception one in m_pGpnContext may, cannot clear the copy, so
    // the delete still gets its address. Platforming is in this list and therefore goes before the
    // physics context it was created after.
    oIGameSceneContext* apContexts[9] = {m_pGpnContext,       m_pEntityContext,     m_pCameraContext,
                                         m_pOcclusionContext, m_pSavesContext,      m_pPlatformingContext,
                                         m_pLosContext,       m_pNavigationContext, m_pWeatherContext};
    for (oIGameSceneContext*& rpContext : apContexts)
        DestroyContext(rpContext);
    // The module detaches its context before deleting it.
    if (m_pPhysicContext)
        oIPhysicModule::GetInstance()->DestroySceneContext(m_pPhysicContext);
    // The loop nulled only the copies, so the members are cleared here; a second call then finds
    // nothing to destroy.
    m_pPhysicContext = nullptr;
    m_pPlatformingContext = nullptr;
    m_pNavigationContext = nullptr;
    m_pWeatherContext = nullptr;
    m_pGpnContext = nullptr;
    m_pLosContext = nullptr;
    m_pEntityContext = nullptr;
    m_pCameraContext = nullptr;
    m_pOcclusionContext = nullptr;
    m_pSavesContext = nullptr;
    m_oLoadingScreen.Close();
}

// Shows the HUD layer once the base has started. When the base start ends the scene, the guard
// makes this return without reading a member.
void oCQ1GameScene::Start()
{
    // The start's objects and contexts may end the scene.
    const oCLifeGuard oAlive(GetLife());
    oCGameScene::Start();
    if (!oAlive.IsAlive())
        return;
    if (oCQ1Game* pGame = Q1GameOf(*this))
        if (oCUIWindow* pHud = pGame->GetUiLayer(s_uQ1SceneHudLayer))
            pHud->SetVisible(true, false);
}

void oCQ1GameScene::Update(const oSTime& a_rTime)
{
    // The update's steps may end the scene.
    const oCLifeGuard oAlive(GetLife());
    oCGameScene::Update(a_rTime);
    if (!oAlive.IsAlive())
        return;
    // The camera context is looked up through the scene, while m_bViewShakes carries the logger's
    // state from one frame to the next.
    oQ1LogCameraShake(oCCameraSceneContext::Find(this), m_bViewShakes);
    m_oLoadingScreen.Update(a_rTime.m_fDelta);
    // Both loading screens are advanced even while the game is paused, since the pause they cause
    // ends only after they have gone.
    if (oIQ1LevelLoadingScreen* pScreen = oGetQ1FrontEndCalls().m_pLevelLoadingScreen)
        pScreen->Update(*this, a_rTime.m_fDelta);
    const oCQ1Game* pGame = Q1GameOf(*this);
    // A hook that is set replaces the life cycle's answer, and likewise for the level number
    // below; without hook and without game the run counts as not paused.
    bool bPaused = false;
    if (m_pfnLegacyPaused)
        bPaused = m_pfnLegacyPaused();
    else if (pGame)
        bPaused = const_cast<oCQ1Game*>(pGame)->GetLifeCycle().IsPaused();
    // Levels count from 1 and the table from 0, so a frame of 0.016 s in level 3 is added to
    // m_afPlayTimes[2]. Level 0 or a level past the last chapter adds nothing. Infinite and NaN
    // frame times are refused because a single one would spoil the sum for the rest of the run.
    const int iLevel = m_pfnCurrentLevel ? m_pfnCurrentLevel() : oCQ1KGameLifeCycle::GetLoadedLevel();
    if (!bPaused && iLevel >= 1 && iLevel <= static_cast<int>(ChapterCount) && a_rTime.m_fDelta > 0.0f &&
        std::isfinite(a_rTime.m_fDelta))
        m_afPlayTimes[iLevel - 1] += a_rTime.m_fDelta;
}

// Runs as a step of the main scheduler. It turns the registered facers and then the entity
// context's ampoules towards one camera position read once, so all of them agree within the frame.
void oCQ1GameScene::FaceCamera(const oSTime&)
{
    oCQ1Game* pGame = Q1GameOf(*this);
    const oCVec3 v3Camera = pGame ? pGame->GetGameCamera().m_v3Position : oCVec3();
    for (oSQ1CameraFacer* pFacer : m_lFacers)
        pFacer->m_qOrientation = oQ1FaceRotation(pFacer->m_v3Position, v3Camera);
    if (m_pEntityContext)
        m_pEntityContext->FaceAmpoules(v3Camera);
}

// Either screen can be the one in use, since LoadLevel falls back to the engine's when the front
// end's does not take the job.
bool oCQ1GameScene::IsLoadingScreenShown() const
{
    if (m_oLoadingScreen.IsActive())
        return true;
    const oIQ1LevelLoadingScreen* pScreen = oGetQ1FrontEndCalls().m_pLevelLoadingScreen;
    return pScreen && pScreen->IsCovering(*this);
}

// True means the request was accepted, not that the level is there: past the first branch the load
// waits for OnLoadingCovered, and its outcome is not returned here. With fewer than two levels the
// level is loaded at once, with no cover, and the level manager's own answer is returned.
bool oCQ1GameScene::LoadLevel(const oCResourceRef& a_rLevel)
{
    if (GetLevels().GetCount() < 2)
    {
        oSLoadedLevel* pLoaded = nullptr;
        return GetLevelManager().LoadLevel(a_rLevel, pLoaded, true);
    }
    // The level is noted before a cover is raised, because the covered callback takes it from here
    // and does nothing when it is empty.
    m_oPendingLevel = a_rLevel;
    oCQ1Game* pGame = Q1GameOf(*this);
    // The game's own loading screen when the front end gives one; the
    // engine's base screen over a bare window otherwise.
    oIQ1LevelLoadingScreen* pScreen = oGetQ1FrontEndCalls().m_pLevelLoadingScreen;
    if (pScreen && pScreen->Cover(*this, a_rLevel, LoadingFadeSeconds))
    {
        // The legacy game and its sound stand still behind the cover; OnLoadingUncovered releases
        // both, so a cover that goes up has to reach that call.
        if (pGame)
            pGame->GetLifeCycle().SetPaused(true);
        if (oGetQ1FrontEndCalls().m_pfnPauseAudioEvents)
            oGetQ1FrontEndCalls().m_pfnPauseAudioEvents(true);
        return true;
    }
    oCUIWindow* pLayer = pGame ? pGame->GetUiLayer(s_uQ1LoadingLayer) : nullptr;
    // The screen's window lives in the layer; the screen's holder owns it.
    oCUIWindow* pCover = new oCUIWindow();
    if (pLayer)
        pLayer->AddChild(pCover);
    m_oLoadingScreen.Close();
    if (!m_oLoadingScreen.ShowWindow(this, pCover))
    {
        // No screen took the window, so it is still this method's to delete, after leaving the
        // layer that would otherwise keep a dangling child. Both callbacks are then called
        // directly, which loads the level without a cover and leaves the game unpaused.
        if (pLayer)
            pLayer->RemoveChild(pCover);
        delete pCover;
        OnLoadingCovered();
        OnLoadingUncovered();
        return true;
    }
    if (pGame)
        pGame->GetLifeCycle().SetPaused(true);
    if (oGetQ1FrontEndCalls().m_pfnPauseAudioEvents)
        oGetQ1FrontEndCalls().m_pfnPauseAudioEvents(true);
    return true;
}

void oCQ1GameScene::UnloadLevel(const oCResourceRef& a_rLevel)
{
    if (a_rLevel.IsEmpty())
        return;
    if (!m_oPendingLevel.IsEmpty() && m_oPendingLevel == a_rLevel)
    {
        // With the reference cleared, OnLoadingCovered returns early, so a level dropped before
        // the cover is up is never loaded.
        m_oPendingLevel.Clear();
        return;
    }
    (void)GetLevelManager().UnloadLevel(a_rLevel); // the last thing done
}

void oCQ1GameScene::OnLoadingCovered()
{
    if (m_oPendingLevel.IsEmpty())
        return;
    oSLoadedLevel* pLoaded = nullptr;
    GetLevelManager().LoadLevel(m_oPendingLevel, pLoaded, true);
}

void oCQ1GameScene::OnLoadingUncovered()
{
    m_oPendingLevel.Clear();
    if (oCQ1Game* pGame = Q1GameOf(*this))
        pGame->GetLifeCycle().SetPaused(false);
    if (oGetQ1FrontEndCalls().m_pfnPauseAudioEvents)
        oGetQ1FrontEndCalls().m_pfnPauseAudioEvents(false);
}

void oCQ1GameScene::OnEntityEvent(void* a_pUser, const oCGameNamedEvent& a_rEvent)
{
    static_cast<oCQ1GameScene*>(a_pUser)->OnEntityNamedEvent(a_rEvent.GetName().GetText());
}

// Takes down whichever cover is up, releases unused resources, and then releases the level-wide
// level of the current chapter if the level manager knows it. A level number with no such path
// gives an empty reference and ends the work there.
void oCQ1GameScene::OnLevelEntered()
{
    if (m_oLoadingScreen.IsActive())
        m_oLoadingScreen.Hide();
    if (oIQ1LevelLoadingScreen* pScreen = oGetQ1FrontEndCalls().m_pLevelLoadingScreen;
        pScreen && pScreen->IsCovering(*this))
        pScreen->Uncover(*this);
    if (IsStarted())
        oSResourceManager::Get().ReleaseAllUnused();
    const int iLevel = m_pfnCurrentLevel ? m_pfnCurrentLevel() : oCQ1KGameLifeCycle::GetLoadedLevel();
    const oCTResourceRef<oCGameStream> oChapter = MakeLevelWidePath(iLevel);
    if (oChapter.IsEmpty())
        return;
    if (oSLoadedLevel* pLoaded = GetLevelManager().FindLevel(oChapter))
        (void)GetLevelManager().ReleaseLevel(pLoaded); // the last thing done
}

// An invalid value becomes Medium. The lowest difficulty only ever goes down here: playing on
// Extreme, then Easy, then Extreme again leaves it at Easy until ResetRun or a record sets it
// anew.
void oCQ1GameScene::SetDifficulty(std::int32_t a_iDifficulty)
{
    m_iDifficulty = Q1DifficultyIsValid(a_iDifficulty) ? a_iDifficulty : Medium;
    if (m_iDifficulty < m_iLowestDifficulty)
        m_iLowestDifficulty = m_iDifficulty;
}

// The lowest difficulty restarts from the current one, which is itself kept. Stele medals are not
// touched here.
void oCQ1GameScene::ResetRun()
{
    m_iLowestDifficulty = m_iDifficulty;
    for (std::uint32_t i = 0; i < ChapterCount; ++i)
    {
        m_afPlayTimes[i] = 0.0f;
        m_abChapters[i] = false;
    }
    for (bool& rbShown : m_abTutorials)
        rbShown = false;
}

void oCQ1GameScene::MarkChapter(std::int32_t a_iChapter)
{
    if (a_iChapter < 1 || a_iChapter > static_cast<std::int32_t>(ChapterCount))
        return;
    // A chapter already marked ends the call, so the achievement is sent only by the call that
    // completes the set, not by every later visit. Flags restored by ReadRunRecord do not send it.
    if (m_abChapters[a_iChapter - 1])
        return;
    m_abChapters[a_iChapter - 1] = true;
    for (bool bMarked : m_abChapters)
        if (!bMarked)
            return;
    if (oGetQ1FrontEndCalls().m_pfnAchieve)
        oGetQ1FrontEndCalls().m_pfnAchieve(AllChaptersAchievement);
}

// Queues a tutorial page as the play state's pending child, at most once per page and run. It
// returns false for a page out of range or already shown, or when there is no play state or
// tutorial class.
bool oCQ1GameScene::ShowTutorial(std::int32_t a_iPage)
{
    if (a_iPage < 0 || a_iPage >= static_cast<std::int32_t>(TutorialCount) || m_abTutorials[a_iPage])
        return false;
    oCQ1Game* pGame = Q1GameOf(*this);
    oIGameState* pPlay = pGame ? pGame->FindStateOfClass(oFindMetaClassById(oQ1FrontEndClassId::PlayGs)) : nullptr;
    oIMetaClass* pTutorialClass = oFindMetaClassById(oQ1FrontEndClassId::TutorialGs);
    if (!pPlay || !pTutorialClass)
        return false;
    oIGameState* pTutorial = static_cast<oIGameState*>(pTutorialClass->CreateInstance());
    if (!pTutorial)
        return false;
    if (oIQ1TutorialPage* pPage = dynamic_cast<oIQ1TutorialPage*>(pTutorial))
        pPage->SetTutorialPage(a_iPage);
    // A child still waiting would be lost when replaced, so it is deleted first.
    oMetaDelete(pPlay->GetPendingChild());
    pPlay->SetPendingChild(pTutorial);
    // Marked only after the page is queued, so an attempt that failed above can be made again
    // later.
    m_abTutorials[a_iPage] = true;
    return true;
}

void oCQ1GameScene::OnEntityNamedEvent(const char* a_pName)
{
    std::int32_t iPage = 0;
    if (oParseQ1TutorialEvent(a_pName, iPage))
        ShowTutorial(iPage);
}

void oCQ1GameScene::SaveSlot0(bool a_bSkipFollowUps)
{
    // Asked for before the saves context is tested, so the page can appear even where nothing can
    // be saved.
    ShowTutorial(3);
    if (!m_pSavesContext)
        return;
    m_pSavesContext->SynchroniseSlot(0);
    m_pSavesContext->SaveSlot(0);
    // Settings of a class without these options give null, which counts as auto save being off.
    // The slot itself is saved in every case; only the profile depends on the option and the flag.
    const oIQ1SettingsOptions* pOptions = dynamic_cast<const oIQ1SettingsOptions*>(m_pSavesContext->GetSettings());
    if (!a_bSkipFollowUps && pOptions && pOptions->IsAutoSaveOn())
        m_pSavesContext->SaveProfile();
}

void oCQ1GameScene::SaveToCurrentSlot()
{
    if (!m_pSavesContext)
        return;
    const std::int32_t iSlot = m_pSavesContext->GetCurrentSlot();
    m_pSavesContext->SynchroniseSlot(iSlot);
    m_pSavesContext->SaveSlot(iSlot);
    // The front end learns the slot before the profile is saved. Unlike SaveSlot0, this writes the
    // profile whatever the auto-save option says.
    if (oGetQ1FrontEndCalls().m_pfnSetLastSlot)
        oGetQ1FrontEndCalls().m_pfnSetLastSlot(iSlot);
    m_pSavesContext->SaveProfile();
}

void oCQ1GameScene::ResetSlot0()
{
    if (oGetQ1FrontEndCalls().m_pfnResetSlot0)
        oGetQ1FrontEndCalls().m_pfnResetSlot0(m_iDifficulty);
}

void oCQ1GameScene::LoadSlot(std::int32_t a_iSlot)
{
    // The slot's save holds what the context read last (its loads run
    // when the saves are listed); the run is taken back from it at once.
    if (m_pSavesContext && m_pSavesContext->ApplySlot(a_iSlot) && m_pSavesContext->IsSlotOk(std::uint32_t(a_iSlot)))
    {
        // Both lines are only a log. When the slot cannot be applied or is not in order, nothing
        // is printed and the caller is not told.
        std::fprintf(stderr, "Saves: slot %d (%s) loaded into the run\n", int(a_iSlot),
                     m_pSavesContext->GetSlotName(std::uint32_t(a_iSlot)).GetText());
        // What the run now restarts from, so that a log shows the slot's
        // checkpoint, lives and money came back.
        char aRun[128];
        if (oDescribeQ1RunCheckpoint(KMecaGameManager(), aRun, sizeof aRun))
            std::fprintf(stderr, "Saves: the run goes on from %s\n", aRun);
    }
}

void oCQ1GameScene::LoadSlot0()
{
    LoadSlot(0);
}

void oCQ1GameScene::LoadCurrentSlot()
{
    if (m_pSavesContext)
        LoadSlot(m_pSavesContext->GetCurrentSlot());
}

// Indices outside the table give 0 instead of reaching the medal store.
std::int32_t oCQ1GameScene::GetSteleResult(std::uint32_t a_uLevel, std::uint32_t a_uStele) const
{
    if (a_uLevel >= oSQ1RunRecord::SteleLevels || a_uStele >= oSQ1RunRecord::StelesPerLevel)
        return 0;
    return std::int32_t(m_pSteles->GetMedal(a_uLevel, a_uStele));
}

// Values outside the range are not clamped to the nearest end: 0.4 is kept, but 1.2 gives 0, as do
// NaN and a missing hook.
float oCQ1GameScene::GetCompletion() const
{
    const float fCompletion = m_pfnCompletion ? m_pfnCompletion() : 0.0f;
    // A ratio: anything else is stored as nothing achieved.
    return std::isfinite(fCompletion) && fCompletion >= 0.0f && fCompletion <= 1.0f ? fCompletion : 0.0f;
}

float oCQ1GameScene::GetTotalPlayTime() const
{
    float fTotal = 0.0f;
    for (float fTime : m_afPlayTimes)
        fTotal += fTime;
    return fTotal;
}

// The counterpart of ReadRunRecord. The chapter is clamped to 0 to 6, so level -1 is stored as 0
// and level 9 as 6.
void oCQ1GameScene::WriteRunRecord(oSQ1RunRecord& a_rRecord) const
{
    const int iLevel = m_pfnCurrentLevel ? m_pfnCurrentLevel() : oCQ1KGameLifeCycle::GetLoadedLevel();
    a_rRecord.m_iChapter = iLevel < 0 ? 0 : (iLevel > 6 ? 6 : iLevel);
    a_rRecord.m_iDifficulty = m_iDifficulty;
    a_rRecord.m_iLowestDifficulty = m_iLowestDifficulty;
    for (std::uint32_t uLevel = 0; uLevel < oSQ1RunRecord::SteleLevels; ++uLevel)
        for (std::uint32_t uStele = 0; uStele < oSQ1RunRecord::StelesPerLevel; ++uStele)
            a_rRecord.m_aaiSteles[uLevel][uStele] = std::int32_t(m_pSteles->GetMedal(uLevel, uStele));
    for (std::uint32_t i = 0; i < ChapterCount; ++i)
    {
        a_rRecord.m_auChapters[i] = m_abChapters[i] ? 1 : 0;
        a_rRecord.m_afPlayTimes[i] = m_afPlayTimes[i];
    }
    for (std::uint32_t i = 0; i < TutorialCount; ++i)
        a_rRecord.m_auTutorials[i] = m_abTutorials[i] ? 1 : 0;
    a_rRecord.m_fCompletion = GetCompletion();
}

// Takes nothing from the record on trust: an unknown difficulty becomes Medium, a negative medal
// 0, and a negative, infinite or NaN play time 0. The record's chapter and completion are not read
// back, as they come from the running game when written.
void oCQ1GameScene::ReadRunRecord(const oSQ1RunRecord& a_rRecord)
{
    m_iDifficulty = Q1DifficultyIsValid(a_rRecord.m_iDifficulty) ? a_rRecord.m_iDifficulty : Medium;
    m_iLowestDifficulty = Q1DifficultyIsValid(a_rRecord.m_iLowestDifficulty) ? a_rRecord.m_iLowestDifficulty : Medium;
    for (std::uint32_t uLevel = 0; uLevel < oSQ1RunRecord::SteleLevels; ++uLevel)
        for (std::uint32_t uStele = 0; uStele < oSQ1RunRecord::StelesPerLevel; ++uStele)
        {
            const std::int32_t iMedal = a_rRecord.m_aaiSteles[uLevel][uStele];
            m_pSteles->SetMedal(uLevel, uStele, iMedal >= 0 ? std::uint32_t(iMedal) : 0u);
        }
    for (std::uint32_t i = 0; i < ChapterCount; ++i)
    {
        const float fTime = a_rRecord.m_afPlayTimes[i];
        m_afPlayTimes[i] = std::isfinite(fTime) && fTime >= 0.0f ? fTime : 0.0f;
        // Any nonzero value counts as set, although WriteRunRecord only stores 0 or 1.
        m_abChapters[i] = a_rRecord.m_auChapters[i] != 0;
    }
    for (std::uint32_t i = 0; i < TutorialCount; ++i)
        m_abTutorials[i] = a_rRecord.m_auTutorials[i] != 0;
}
