/*
 * Runs the legacy game while a play session is on the state stack, and stops it again when the
 * session ends. Enter subscribes to level, save, shop and selector notices, prepares the slots for
 * the launch mode and sends the legacy game to its start level; Leave undoes this. In between,
 * PostUpdate drives the automatic level loop, a waiting level-selector request, the pause check,
 * the help panel and the input lock of cinematics. States opened above come back through
 * OnChildPopped, which sets the game running again. The end of the game is a chain carried by
 * m_bEndOfGame: credits, then the save menu, then closing, at once without a save or after the
 * save request has finished.
 */
#include "Game/FrontEnd/oCQ1PlayGs.h"

#include "Engine/Audio/Objects/oCBasicFModEventGo.h"
#include "Kernel/Math/oRandom.h"
#include "Kernel/Process/oSCommandLine.h"
#include "Kernel/Threads/oSCallbackVector.h"
#include "Common/Reflection/oCMetaClass.h"
#include "Common/Reflection/oMetaAlloc.h"
#include "Common/Reflection/oMetaRegistry.h"
#include "Engine/Cinematics/Blocs/oScreenCineBlocs.h"
#include "Engine/Game/Saves/oCSavesSceneContext.h"
#include "Engine/Input/oSInputAction.h"
#include "Game/FrontEnd/oCQ1GameCreditsGs.h"
#include "Game/FrontEnd/oCQ1LevelSelectorGs.h"
#include "Game/FrontEnd/oCQ1PauseMenuGs.h"
#include "Game/FrontEnd/oCQ1RootGs.h"
#include "Game/FrontEnd/oCQ1SaveMenuGs.h"
#include "Game/FrontEnd/oCQ1ShopMenuGs.h"
#include "Game/FrontEnd/oCQ1StateMenu.h"
#include "Game/FrontEnd/oQ1HudFeed.h"
#include "Game/FrontEnd/oQ1MenuHelpers.h"
#include "Game/FrontEnd/oQ1MenuNavigation.h"
#include "Game/World/oCQ1Game.h"
#include "Game/World/oCQ1GameScene.h"
#include "Game/World/oCQ1LegacyInputBridge.h"
#include "Game/World/oQ1LevelFlow.h"
#include "Game/World/oQ1LookTransition.h"
#include "Legacy/Gameplay/Heroes/CKHkTorvikShop.h"

#include <cstdio>
#include <cstring>

oMETA_CLASS_DEFINE_CONCRETE(oCQ1PlayGs, oCQ1PlayGs::ClassId, oCGamePlayGs, oEMetaRoute::Virtual)

namespace
{
// The states opened from the play state, by class identifier; each is
// created only when its class is registered.
constexpr std::uint32_t PlayPauseMenuClassId = 0x10E16F45;
constexpr std::uint32_t PlayShopMenuClassId = 0x118D81A6;
constexpr std::uint32_t PlayLevelSelectorClassId = 0x13324088;
constexpr int PlayChapterCount = 6;
constexpr int PlayLegacyLevelCount = 9;
// The 20 sector jumps plus the 9 legacy levels: draws 0 to 19 name a sector, draws 20 to 28 a
// level. Change it together with those two counts, or ChooseAutoLoopJump will miss some levels or
// produce level numbers that do not exist.
constexpr int ChapterJumpChoices = 29;
constexpr int SectorJumps = 20;

// Returns null when no class is registered under the identifier, so callers test the result. The
// cast is unchecked: the identifier must belong to a class derived from oIGameState. The caller
// owns the state until PushState accepts it, and deletes it with oMetaDelete when the push is
// refused.
oIGameState* NewPlaySubState(std::uint32_t a_uClassId)
{
    oIMetaClass* pClass = oFindMetaClassById(a_uClassId);
    return pClass ? static_cast<oIGameState*>(pClass->CreateInstance()) : nullptr;
}

void PauseLegacyAudio(bool a_bPause)
{
    // The audio call is an optional hook; while it is unset, pausing leaves the sounds alone.
    if (const oSQ1FrontEndCalls& rCalls = oGetQ1FrontEndCalls(); rCalls.m_pfnPauseAudioEvents)
        rCalls.m_pfnPauseAudioEvents(a_bPause);
}

// The legacy interface's shop and level-selector requests, for the play
// state that registered.
void PlayShopRequested(void* a_pUser, std::int32_t, std::int32_t, const void* a_pData)
{
    static_cast<oCQ1PlayGs*>(a_pUser)->OnShopRequested(a_pData);
}

void PlayLevelSelectorRequested(void* a_pUser, std::int32_t, std::int32_t, const void*)
{
    // Only notes the request. PostUpdate opens the selector once the state may update, so a
    // request that comes while it may not is kept rather than lost.
    static_cast<oCQ1PlayGs*>(a_pUser)->m_bLevelSelectorPending = true;
}

void StopFrontEndMusic(const char* a_pName)
{
    if (oCBasicFModEventGo* pMusic = oQ1Menu::FindFrontEndMusic(a_pName))
        (void)pMusic->Stop(true); // nothing of the music is read after it
}
} // namespace

void oCQ1PlayGs::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel("Korvel1 play");
}

oCQ1PlayGs::oSHudCalls& oCQ1PlayGs::GetHudCalls()
{
    static oSHudCalls s_oCalls;
    return s_oCalls;
}

const char* oCQ1PlayGs::IndicatorGroupFor(bool a_bLegacyLook, bool a_bVerticalBars)
{
    if (!a_bLegacyLook)
        return "REMASTER";
    return a_bVerticalBars ? "ORIGINAL_FOR_TMP_VERTICAL_BLACK_BARS" : "ORIGINAL";
}

oCQ1PlayGs::oSAutoLoopJump oCQ1PlayGs::ChooseAutoLoopJump(int a_iCurrentLevel)
{
    int iDraw = 0;
    // From level 3, draw 13 gives level 3 at sector 13, and draw 25 gives level 25 - 20 = 5 at
    // sector 0. Draw 23 restarts level 3 itself at sector 0, so a chapter level can follow itself.
    if (a_iCurrentLevel >= 1 && a_iCurrentLevel <= PlayChapterCount)
        iDraw = oRand() % ChapterJumpChoices;
    else
    {
        // Nine levels, one of them excluded: the loop ends.
        do
            iDraw = oRand() % PlayLegacyLevelCount;
        while (iDraw == a_iCurrentLevel);
        // Shifts the drawn level past the sector range so that the test below takes it as a level:
        // from level 7, a draw of 4 becomes 24 and comes out as level 4, sector 0. Without the
        // shift it would be read as sector 4 of level 7.
        iDraw += SectorJumps;
    }
    oSAutoLoopJump oJump;
    if (iDraw < SectorJumps)
    {
        oJump.m_iLevel = a_iCurrentLevel;
        oJump.m_iSector = iDraw;
    }
    else
        oJump.m_iLevel = iDraw - SectorJumps;
    return oJump;
}

oCQ1PlayGs::oCQ1PlayGs()
{
    m_oPresence.m_asTexts[0] = oCString("ID_RICH_PRESENCE_DEFAULT_GAME_MODE");
}

oCQ1PlayGs::~oCQ1PlayGs()
{
    // Both calls do nothing when Leave has already run. They are needed for a state destroyed
    // without leaving, since the listeners hold a raw pointer to it.
    UnregisterHandlers();
    StopEndSaveListening();
}

oCQ1Game* oCQ1PlayGs::GetQ1Game() const
{
    return dynamic_cast<oCQ1Game*>(GetGame());
}

void oCQ1PlayGs::SetLegacyRunning(bool a_bRunning)
{
    // The game's life cycle and the legacy sounds are switched together. The sounds are switched
    // even when there is no oCQ1Game to pause.
    if (oCQ1Game* pGame = GetQ1Game())
        pGame->GetLifeCycle().SetPaused(!a_bRunning);
    PauseLegacyAudio(!a_bRunning);
}

void oCQ1PlayGs::SendLegacyLevel(int a_iLevel, int a_iSector, bool a_bNewRun)
{
    // Recorded before the checks, so GetStartLevel reports the level asked for even when the
    // legacy game has not started and no change is made.
    m_iStartLevel = a_iLevel;
    oCQ1Game* pGame = GetQ1Game();
    if (!pGame || !pGame->GetLifeCycle().IsStarted())
        return;
    // A new game is a fresh run of the legacy game at its level (the game
    // file read anew, the game started there); the other starts change the
    // level of the game as the slots left it.
    const bool bChanged = a_bNewRun ? pGame->GetLifeCycle().NewRun(a_iLevel, a_iSector)
                                    : pGame->GetLifeCycle().ChangeLegacyLevel(a_iLevel, a_iSector);
    // The change imports the level at once: in the automatic loop the next
    // jump is armed as the import's notice would.
    if (bChanged && m_bAutoLoop)
        ArmAutoLoop();
}

void oCQ1PlayGs::Enter(const oSTime& a_rTime)
{
    oCGamePlayGs::Enter(a_rTime);
    // Subscribed before the level is sent further down, so that the notices of that first change,
    // and of the slot requests made here, reach this state.
    RegisterHandlers();
    SetLegacyRunning(true);
    m_oHelpPanel.Open(GetGame(), m_pScene);
    if (m_pScene)
    {
        const oSHudCalls& rHud = GetHudCalls();
        if (rHud.m_pfnShowIndicatorGroup)
            rHud.m_pfnShowIndicatorGroup(m_pScene, IndicatorGroupFor(oGetQ1LookTransition().m_bOriginalLookAsked, false));
    }
    StopFrontEndMusic("MAINMENU");
    m_bExportAllData = oHasCommandLineArg("-exportAllData");
    m_bAutoLoop = m_bExportAllData || oHasCommandLineArg("-loopLevel");

    if (m_pScene)
        m_pScene->SetLegacyStopping(false);
    // The launch modes exclude one another in this order: automatic loop, continue, load, then new
    // game. The loop wins over both slot modes and neither loads a slot nor resets the run. When
    // no mode applies but the legacy level is kept, the run is left as it stands.
    int iLevel = NewGameLevel;
    bool bNewRun = false;
    if (m_bAutoLoop)
        iLevel = LoopStartLevel;
    else if (m_bLaunchContinue)
    {
        if (m_pScene)
            m_pScene->LoadSlot0();
        iLevel = SavedGameLevel;
    }
    else if (m_bLaunchLoad)
    {
        if (m_pScene)
        {
            // The current slot is loaded first and then slot 0 is synchronised, which is the slot
            // that continue reads. The stop flag was cleared earlier in Enter, so the
            // synchronisation is skipped only if the flag has been raised since.
            m_pScene->LoadCurrentSlot();
            m_pScene->ShowTutorial(3);
            oCSavesSceneContext* pSaves = m_pScene->GetSavesContext();
            if (pSaves && !m_pScene->IsLegacyStopping())
                pSaves->SynchroniseSlot(0);
        }
        iLevel = SavedGameLevel;
    }
    else if (!m_bKeepLegacyLevel)
    {
        // A new game clears the legacy game before the scene's run, and bNewRun then makes
        // SendLegacyLevel start a fresh run instead of changing the level of the existing one.
        if (oCQ1Game* pGame = GetQ1Game())
            pGame->GetLifeCycle().ResetLegacyGame();
        if (m_pScene)
            m_pScene->ResetRun();
        bNewRun = true;
    }
    // The automatic loop sends its start level even when the legacy level was to be kept. With the
    // level kept, continue and load still read their slots but move the game nowhere.
    if (!m_bKeepLegacyLevel || m_bAutoLoop)
        SendLegacyLevel(iLevel, oSQ1LegacyStartChoice::NoSector, bNewRun);
    // Continue holds for one entry only; entering the same state again does not reload slot 0
    // because of it.
    m_bLaunchContinue = false;
    // A world map loaded before this state listened still wants its
    // selector.
    if (oQ1HudFeed::GetLevelSelectorData())
        m_bLevelSelectorPending = true;
}

void oCQ1PlayGs::Leave(const oSTime& a_rTime)
{
    const oSHudCalls& rHud = GetHudCalls();
    if (m_pScene && rHud.m_pfnHideIndicatorGroups)
        rHud.m_pfnHideIndicatorGroups(m_pScene);
    if (oCBasicFModEventGo* pMusic = oQ1Menu::FindFrontEndMusic("MAINMENU"))
    {
        // The menu music is restarted from its beginning, and only if it could be stopped. The
        // sequence parameter is set after Start so that it applies to the new playback.
        if (pMusic->Stop(true))
        {
            pMusic->Start();
            pMusic->SetParameter("music_sequence", 1.0f);
        }
    }
    m_oHelpPanel.Close();
    // UpdateCinematicControl no longer runs once the state has left, so a lock still held by a
    // cinematic is released here. Otherwise gameplay input would stay off.
    if (m_bControlHeldByCinematic)
    {
        m_bControlHeldByCinematic = false;
        oGetActiveInputActions().SetModeBits(oCQ1RootGs::GameplayInputFlag, true);
    }
    // Sent while the legacy game is still running and the handlers are still registered; the pause
    // and the unregistering come after it.
    SendLegacyLevel(LeaveLevel, oSQ1LegacyStartChoice::NoSector, false);
    // A motor left running would go on under the menus.
    if (oCQ1LegacyInputBridge* pBridge = oCQ1LegacyInputBridge::Get())
        pBridge->StopAllVibrations();
    SetLegacyRunning(false);
    UnregisterHandlers();
    // The end-of-game save's one-shot handler must not outlive the state.
    StopEndSaveListening();
    oIGameState::Leave(a_rTime);
}

bool oCQ1PlayGs::PausesGame(const char* a_pClassName)
{
    // A class without a name counts as pausing. UpdateHelpPanelShown relies on this to avoid
    // comparing a null name.
    if (!a_pClassName)
        return true;
    for (const char* pRunning : {"oCQ1ShopMenuGs", "oCQ1LevelSelectorGs", "oCQ1GameCreditsGs"})
        if (std::strcmp(a_pClassName, pRunning) == 0)
            return false;
    return true;
}

void oCQ1PlayGs::OnChildPushed(const oSTime& a_rTime)
{
    oCGamePlayGs::OnChildPushed(a_rTime);
    UpdateHelpPanelShown();
    const oIGameState* pChild = GetChild();
    // For the shop, the level selector and the credits everything below is skipped: the scene, the
    // legacy game, its sounds and the HUD stay as they are.
    if (!pChild || !PausesGame(pChild->GetMetaClass()->GetName().GetText()))
        return;
    // The child may have paused the scene itself on entering, as the pause menu does, so the scene
    // is paused only if it still runs.
    if (m_pScene && !m_pScene->IsPaused())
        m_pScene->SetPaused(true);
    SetLegacyRunning(false);
    SetHudVisible(false, false);
}

void oCQ1PlayGs::OnChildPopped(const oSTime& a_rTime)
{
    oCGamePlayGs::OnChildPopped(a_rTime);
    if (m_pScene && m_pScene->IsPaused())
        m_pScene->SetPaused(false);
    // Done for every child that closes, including those that never paused the game; for them it
    // only repeats the running state.
    SetLegacyRunning(true);
    SetHudVisible(true, false);
    UpdateHelpPanelShown();
    // Still set when the credits close, which leads on to the save point below. OnSaveMenuClosed
    // clears it, so that later closings end here.
    if (!m_bEndOfGame)
        return;
    // The credits closed: gameplay input back on, the end-of-game save point.
    m_bPauseAllowed = true;
    oGetActiveInputActions().SetModeBits(oCQ1RootGs::GameplayInputFlag, true);
    StopFrontEndMusic("CREDITS");
    // Credits closed because the game ends save nothing.
    if (m_pScene && m_pScene->IsLegacyStopping())
        return;
    const oCSavesSceneContext* pSaves = m_pScene ? m_pScene->GetSavesContext() : nullptr;
    OnSavePointRequested(pSaves ? pSaves->GetCurrentSlot() : 0);
}

void oCQ1PlayGs::PostUpdate(const oSTime& a_rTime)
{
    oCGamePlayGs::PostUpdate(a_rTime);
    // Stepped before this frame's time is added, so a jump depends on the time gathered up to the
    // previous frame.
    StepAutoLoop();
    if (m_bAutoLoop)
        m_fAutoLoopTime += a_rTime.m_fDelta;
    if (m_bLevelSelectorPending && MayUpdate())
    {
        // Cleared before the checks: a request whose map data has gone, or that finds a selector
        // already open, is dropped and not tried again on each frame.
        m_bLevelSelectorPending = false;
        if (oQ1HudFeed::GetLevelSelectorData() && !oCQ1LevelSelectorGs::GetActive())
            OnLevelSelectorRequested();
    }
    CheckPause(oQ1Menu::oSNavigationActions::FromBridge());
    UpdateHelpPanelShown();
    UpdateCinematicControl();
    float afLeader[3] = {};
    m_oLeaderWatch.Step(oSQ1LeaderWatch::ReadLegacyLeader(afLeader) ? afLeader : nullptr, stderr);
}

bool oCQ1PlayGs::CheckPause(const oQ1Menu::oSNavigationActions& a_rActions)
{
    using oActions = oQ1Menu::oSNavigationActions;
    // m_bPauseAllowed is this state's own switch, off from the end of the game until the credits
    // close; m_bPauseBlocked is public and set from outside. Either one is enough to refuse the
    // menu.
    if (!m_pScene || !MayUpdate() || !m_pScene->IsStarted() || !m_bPauseAllowed || m_bPauseBlocked ||
        !a_rActions.Fired(oActions::Start))
        return false;
    oIGame* pGame = GetGame();
    oIGameState* pPause = pGame ? NewPlaySubState(PlayPauseMenuClassId) : nullptr;
    if (!pPause)
        return false;
    if (auto* pMenu = dynamic_cast<oCQ1PauseMenuGs*>(pPause))
    {
        pMenu->m_pGameScene = m_pScene;
        pMenu->m_bKinematic = m_bPauseMenuOption;
    }
    // Consumed before the push, so the same press is not left for the new menu to act on. When the
    // menu could not be created the press stays unconsumed; when the push is refused it is already
    // spent.
    a_rActions.Consume(oActions::Start);
    if (!pGame->PushState(pPause))
    {
        oMetaDelete(pPause);
        return false;
    }
    return true;
}

bool oCQ1PlayGs::StepAutoLoop()
{
    // The wait must be exceeded, not just reached. With frames of 0.5 seconds, a step that sees
    // 2.0 still waits, and the next one, seeing 2.5, may jump.
    if (!m_bAutoLoopArmed || m_fAutoLoopTime <= AutoLoopSeconds)
        return false;
    const oCQ1LevelFlow& rFlow = oCQ1LevelFlow::Get();
    // A level change still under way, or a loading screen still up, only delays the jump: the loop
    // stays armed and tries again on the next frame.
    if (rFlow.GetPendingLevel() != rFlow.GetStartedLevel() ||
        (m_pScene && m_pScene->IsLoadingScreenShown()))
        return false;
    const oSAutoLoopJump oJump = ChooseAutoLoopJump(rFlow.GetCurrentLevel());
    // Disarmed before sending, because a successful change arms the loop again inside
    // SendLegacyLevel; clearing the flag afterwards would end the loop at this jump. If the change
    // fails, the loop stays disarmed until a level or sector notice arms it.
    m_bAutoLoopArmed = false;
    SendLegacyLevel(oJump.m_iLevel, oJump.m_iSector, false);
    m_fAutoLoopTime = 0.0f;
    return true;
}

void oCQ1PlayGs::ArmAutoLoop()
{
    m_fAutoLoopTime = 0.0f;
    m_bAutoLoopArmed = true;
}

void oCQ1PlayGs::OnLevelStarted(void* a_pUser, std::int32_t)
{
    auto* pPlay = static_cast<oCQ1PlayGs*>(a_pUser);
    // One change may bring several notices. Arming again only restarts the wait, so the last
    // notice decides when the next jump comes.
    if (pPlay->m_bAutoLoop)
        pPlay->ArmAutoLoop();
}

void oCQ1PlayGs::OnSectorEntered(void* a_pUser, std::int32_t)
{
    auto* pPlay = static_cast<oCQ1PlayGs*>(a_pUser);
    if (pPlay->m_bAutoLoop)
        pPlay->ArmAutoLoop();
}

void oCQ1PlayGs::OnSaveStarted(oSSaveRequest* a_pRequest)
{
    // Only save requests show the icon; requests of other kinds pass through the same callback
    // list and are ignored.
    if (a_pRequest && a_pRequest->m_eKind == oESaveRequestKind::Save)
        if (oCQ1RootGs* pRoot = oQ1Menu::FindRootState(GetGame()))
            pRoot->ShowSaveIcon(true);
}

void oCQ1PlayGs::OnSaveFinished(oSSaveRequest* a_pRequest)
{
    if (a_pRequest && a_pRequest->m_eKind == oESaveRequestKind::Save)
        if (oCQ1RootGs* pRoot = oQ1Menu::FindRootState(GetGame()))
            pRoot->ShowSaveIcon(false);
}

void oCQ1PlayGs::RegisterHandlers()
{
    // Keeps a second call from adding every listener twice. Each entry added here needs its
    // counterpart in UnregisterHandlers, with the same function and the same user pointer.
    if (m_bHandlersRegistered)
        return;
    m_bHandlersRegistered = true;
    oCQ1LevelFlow& rFlow = oCQ1LevelFlow::Get();
    // The level flow's notices of a level read and of a sector entered, as
    // the legacy loader's and the game's, and as the flow follows them.
    rFlow.AddListener(oCQ1LevelFlow::LevelStarted, &oCQ1PlayGs::OnLevelStarted, this);
    rFlow.AddListener(oCQ1LevelFlow::LevelChanged, &oCQ1PlayGs::OnLevelStarted, this);
    rFlow.AddListener(oCQ1LevelFlow::SectorEntered, &oCQ1PlayGs::OnSectorEntered, this);
    rFlow.AddListener(oCQ1LevelFlow::SectorChanged, &oCQ1PlayGs::OnSectorEntered, this);
    oQ1HudFeed::GetShopListeners().Add(oQ1HudFeed::oSListener{this, &PlayShopRequested});
    oQ1HudFeed::GetLevelSelectorListeners().Add(oQ1HudFeed::oSListener{this, &PlayLevelSelectorRequested});
    if (oCSavesSceneContext* pSaves = m_pScene ? m_pScene->GetSavesContext() : nullptr)
    {
        oSubscribeCallback(pSaves->m_vRequestStarted, this, &oSCallback::CallMethod<&oCQ1PlayGs::OnSaveStarted, oCQ1PlayGs>);
        oSubscribeCallback(pSaves->m_vRequestFinished, this, &oSCallback::CallMethod<&oCQ1PlayGs::OnSaveFinished, oCQ1PlayGs>);
    }
}

void oCQ1PlayGs::UnregisterHandlers()
{
    if (!m_bHandlersRegistered)
        return;
    m_bHandlersRegistered = false;
    oCQ1LevelFlow& rFlow = oCQ1LevelFlow::Get();
    rFlow.RemoveListener(oCQ1LevelFlow::LevelStarted, &oCQ1PlayGs::OnLevelStarted, this);
    rFlow.RemoveListener(oCQ1LevelFlow::LevelChanged, &oCQ1PlayGs::OnLevelStarted, this);
    rFlow.RemoveListener(oCQ1LevelFlow::SectorEntered, &oCQ1PlayGs::OnSectorEntered, this);
    rFlow.RemoveListener(oCQ1LevelFlow::SectorChanged, &oCQ1PlayGs::OnSectorEntered, this);
    oQ1HudFeed::GetShopListeners().Remove(oQ1HudFeed::oSListener{this, &PlayShopRequested});
    oQ1HudFeed::GetLevelSelectorListeners().Remove(oQ1HudFeed::oSListener{this, &PlayLevelSelectorRequested});
    // The saves context is looked up again through m_pScene, so the scene must be the one
    // RegisterHandlers used, or these callbacks would stay behind in the other context.
    if (oCSavesSceneContext* pSaves = m_pScene ? m_pScene->GetSavesContext() : nullptr)
    {
        oRemoveCallback(pSaves->m_vRequestStarted, oSCallback::Bind<&oCQ1PlayGs::OnSaveStarted>(this));
        oRemoveCallback(pSaves->m_vRequestFinished, oSCallback::Bind<&oCQ1PlayGs::OnSaveFinished>(this));
    }
}

void oCQ1PlayGs::OnShopRequested(const void* a_pShopData)
{
    oIGame* pGame = GetGame();
    oIGameState* pShop = pGame && m_pScene ? NewPlaySubState(PlayShopMenuClassId) : nullptr;
    // Without a game, a scene or a registered shop class the request is dropped; unlike the level
    // selector's, it is not kept for later.
    if (!pShop)
        return;
    // The data is the legacy shop hook that opened its menu.
    if (auto* pMenu = dynamic_cast<oCQ1ShopMenuGs*>(pShop))
        pMenu->m_pShop = dynamic_cast<CKHkTorvikShop*>(static_cast<IKBaseClass*>(const_cast<void*>(a_pShopData)));
    if (!pGame->PushState(pShop))
        oMetaDelete(pShop);
}

void oCQ1PlayGs::OnLevelSelectorRequested()
{
    oIGame* pGame = GetGame();
    if (oIGameState* pSelector = pGame && m_pScene ? NewPlaySubState(PlayLevelSelectorClassId) : nullptr)
        if (!pGame->PushState(pSelector))
            oMetaDelete(pSelector);
}

void oCQ1PlayGs::OnSavePointRequested(std::int32_t a_iSlot)
{
    auto* pMenu = oMetaNew<oCQ1SaveMenuGs>();
    pMenu->m_bSaveMode = true;
    pMenu->m_uSelectedSlot = a_iSlot < 0 ? 0u : std::uint32_t(a_iSlot);
    pMenu->m_bShowMainBackground = true;
    pMenu->m_bUseResultCallback = true;
    pMenu->m_oResultCallback = {this, [](void* a_pPlay, bool a_bSaved)
                                { static_cast<oCQ1PlayGs*>(a_pPlay)->OnSaveMenuClosed(a_bSaved); }};
    // There is one pending place for a child state. A state still waiting there was never opened,
    // so it is deleted before the save menu takes its place.
    oMetaDelete(GetPendingChild());
    SetPendingChild(pMenu);
}

void oCQ1PlayGs::OnSaveMenuClosed(bool a_bSaved)
{
    if (m_bEndOfGame)
    {
        // Cleared first, so that the end-of-game branch runs for one save menu only and later save
        // points behave as ordinary ones.
        m_bEndOfGame = false;
        if (!a_bSaved)
        {
            RequestClose();
            return;
        }
        oCSavesSceneContext* pSaves = m_pScene ? m_pScene->GetSavesContext() : nullptr;
        if (pSaves && !m_bEndSaveListening)
        {
            // Subscribed before the save is requested below, so that its completion cannot be
            // missed even if it comes during the request.
            oSubscribeCallback(pSaves->m_vRequestFinished, this,
                               &oSCallback::CallMethod<&oCQ1PlayGs::OnEndSaveFinished, oCQ1PlayGs>);
            m_bEndSaveListening = true;
        }
    }
    if (a_bSaved && m_pScene)
        m_pScene->SaveToCurrentSlot();
}

void oCQ1PlayGs::OnEndSaveFinished(oSSaveRequest* a_pRequest)
{
    // A request of another kind that finishes in the meantime must not close the game before the
    // save is done.
    if (!a_pRequest || a_pRequest->m_eKind != oESaveRequestKind::Save)
        return;
    StopEndSaveListening();
    RequestClose();
}

void oCQ1PlayGs::StopEndSaveListening()
{
    // Called from the destructor, from Leave and from the finished save; the flag makes repeated
    // calls harmless.
    if (!m_bEndSaveListening)
        return;
    m_bEndSaveListening = false;
    if (oCSavesSceneContext* pSaves = m_pScene ? m_pScene->GetSavesContext() : nullptr)
        oRemoveCallback(pSaves->m_vRequestFinished, oSCallback::Bind<&oCQ1PlayGs::OnEndSaveFinished>(this));
}

void oCQ1PlayGs::OnEndOfGame()
{
    if (m_bEndOfGameReported)
        return;
    // Never cleared by this state, so a repeated report cannot open the credits again, even after
    // m_bEndOfGame has been reset.
    m_bEndOfGameReported = true;
    m_bPauseAllowed = false;
    m_bEndOfGame = true;
    if (!m_pScene)
        return;
    if (oIGameState* pCredits = oCQ1GameCreditsGs::CreateFor(oCQ1GameCreditsGs::EOwner::EndOfGame, GetGame(), m_pScene))
    {
        // The credits replace a state still waiting to open. Without a scene this point is not
        // reached, though pausing is already off and the end of the game noted.
        oMetaDelete(GetPendingChild());
        SetPendingChild(pCredits);
    }
    oQ1Menu::StartCreditsMusic();
}

void oCQ1PlayGs::SetHudVisible(bool a_bShow, bool a_bByLook)
{
    const oSHudCalls& rHud = GetHudCalls();
    if (m_pScene && rHud.m_pfnShowHud)
        rHud.m_pfnShowHud(m_pScene, a_bShow, a_bByLook);
}

void oCQ1PlayGs::UpdateHelpPanelShown()
{
    // The panel's layer lies above the menus': under a menu that pauses the
    // level it would stand undimmed over the menu's dimming, over the shop
    // (which lets the level run) its look label would stand on the shop's
    // "Buy" prompt, and over a cinematic's bars it would stand in them.
    const oIGameState* pChild = GetChild();
    const char* pChildName = pChild ? pChild->GetMetaClass()->GetName().GetText() : nullptr;
    // The order matters: PausesGame returns true for a null name, so strcmp only runs on a real
    // one. The level selector and the credits do not count as covering the panel.
    const bool bCovered = pChild && (PausesGame(pChildName) || std::strcmp(pChildName, "oCQ1ShopMenuGs") == 0);
    m_oHelpPanel.SetShown(!bCovered && oCCineBlocBlackBars::GetShownCount() == 0);
}

void oCQ1PlayGs::UpdateCinematicControl()
{
    const bool bBars = oCCineBlocBlackBars::GetShownCount() != 0;
    // While a state is above, nothing changes. If the bars go away during that time, the lock
    // stays noted and is released on the first call after that state has closed.
    if (GetChild() != nullptr || bBars == m_bControlHeldByCinematic)
    {
        // Over the bars a state that closed turned the gameplay input on.
        if (bBars && GetChild() == nullptr)
            oGetActiveInputActions().SetModeBits(oCQ1RootGs::GameplayInputFlag, false);
        return;
    }
    // Reached only when the bars have just appeared or gone with no state above: input goes off in
    // the first case and on in the second, and the flag records which.
    m_bControlHeldByCinematic = bBars;
    oGetActiveInputActions().SetModeBits(oCQ1RootGs::GameplayInputFlag, !bBars);
}

void oCQ1PlayGs::SetRenderType(bool a_bLegacyLook)
{
    m_oHelpPanel.SetRenderType(a_bLegacyLook);
}
