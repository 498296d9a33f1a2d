/*
 * Drives the game from its top level: once a frame, Update derives the wanted mode (front end,
 * level, pause or map) from the level number, runs that mode's handler through a state table, then
 * steps the fade and the credits. Handlers ask the front-end group for screens by message and work
 * with whatever m_pCurrentScreen then is, which may be null. The level update shares the flag word
 * by pointer, while play time and the sector request are copied in and out around its call. Start,
 * Restart and FinishLevel prepare the player record, start points and next level that the frame
 * code later uses.
 */
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"

#include "Legacy/Cinematics/CKCinematicScene.h"
#include "Legacy/Cinematics/CKSrvCinematic.h"
#include "Legacy/Cinematics/CKSrvDovizivo.h"
#include "Legacy/Core/CKInput.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Gameplay/Enemies/KEnemyGameLayer.h"
#include "Legacy/Gameplay/Framework/IKHook.h"
#include "Legacy/Gameplay/GameManager/KGameLanguage.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Legacy/Gameplay/Interface/CKHkInterfaceInGame.h"
#include "Legacy/Gameplay/Interface/CKGrpFrontEnd.h"
#include "Legacy/Gameplay/Interface/CKHkInterfaceBase.h"
#include "Legacy/Gameplay/Interface/CKHkInterfaceMain.h"
#include "Legacy/Gameplay/Interface/CKHkInterfaceOpening.h"
#include "Legacy/Scene/Ui2d/CContainer2d.h"
#include "Legacy/Gameplay/Mechanisms/IKGrpLeader.h"
#include "Legacy/Gameplay/Mechanisms/KLevelEvents.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/KSceneGameLayer.h"
#include "Legacy/Scene/Ui2d/IKBillboard2d.h"
#include "Legacy/Scene/Ui2d/IKNode2d.h"
#include "Legacy/Services/Beacon/CKSrvBeacon.h"
#include "Legacy/Services/Camera/CKSrvCamera.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"
#include "Legacy/Services/Sound/CKSoundManager.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace
{
const CKTClassRegistration<CKTorvikGameManager> s_oTorvikGameManagerRegistration(12, 51);

// The heroes' input map of the level update.
constexpr const char* TorvikHeroMap = "Torvik Trio";
// Beacon kinds of a start level and of the start points near it.
constexpr std::uint8_t TorvikStartLevelKind = 21;
constexpr std::uint8_t TorvikStartPointKind = 23;
// The first entry and the entry count of each chapter's start sectors.
constexpr int TorvikChapterFirst[CKTorvikGameManager::ChapterCount] = {0, 1, 6, 10, 15, 20};
// The two tables go together: the third chapter has first entry 6 and count 4, so its start
// sectors are entries 6 to 9 of m_u8LevelSectors.
constexpr int TorvikChapterLevels[CKTorvikGameManager::ChapterCount] = {1, 5, 4, 5, 5, 1};
// A full fade takes about a second.
constexpr float TorvikFadeSpeed = 1.0f;

CKInput* TorvikInput()
{
    return KFindInPages<CKInput>(&CKYellowPages::GetInputModule);
}

void TorvikEnableInput(int a_iGroup, bool a_bOn)
{
    if (CKInput* pInput = TorvikInput())
        pInput->SetMappingEnabled(a_iGroup, a_bOn ? 1 : 0);
}

CKSoundManager* TorvikSounds()
{
    return KFindInPages<CKSoundManager>(&CKYellowPages::GetSoundModule);
}

CKSrvBeacon* TorvikBeacons()
{
    return KFindInPages<CKSrvBeacon>(&CKYellowPages::GetBeaconService);
}

// The value is packed as 0xAARRGGBB: 0x80FF4000 gives red 255, green 64, blue 0 and alpha 128.
GfxRGBA TorvikColour(std::uint32_t a_uArgb)
{
    return GfxRGBA{std::uint8_t(a_uArgb >> 16), std::uint8_t(a_uArgb >> 8), std::uint8_t(a_uArgb),
                   std::uint8_t(a_uArgb >> 24)};
}

bool TorvikSameColour(const GfxRGBA& a_rA, const GfxRGBA& a_rB)
{
    return a_rA.m_uRed == a_rB.m_uRed && a_rA.m_uGreen == a_rB.m_uGreen && a_rA.m_uBlue == a_rB.m_uBlue
           && a_rA.m_uAlpha == a_rB.m_uAlpha;
}

// A time that is null or not a CKTime gives a step of 0, so a fade stands still instead of
// failing.
float TorvikFrameTime(IKTime* a_pTime)
{
    const CKTime* pTime = dynamic_cast<const CKTime*>(a_pTime);
    return pTime ? pTime->GetDelta() : 0.0f;
}

KV3d TorvikBeaconPoint(const std::uint8_t* a_pRecord)
{
    // The record is a plain byte pointer, so it is copied into a CSBeacon rather than cast. The
    // caller must supply at least sizeof(CSBeacon) bytes, which TorvikForEachBeacon checks for its
    // callbacks.
    CSBeacon oBeacon;
    std::memcpy(&oBeacon, a_pRecord, sizeof(oBeacon));
    return KV3d{oBeacon.m_aiPosition[0] * CSBeacon::PositionUnit, oBeacon.m_aiPosition[1] * CSBeacon::PositionUnit,
                oBeacon.m_aiPosition[2] * CSBeacon::PositionUnit};
}

std::uint16_t TorvikBeaconParameter(const std::uint8_t* a_pRecord)
{
    CSBeacon oBeacon;
    std::memcpy(&oBeacon, a_pRecord, sizeof(oBeacon));
    return oBeacon.m_uParameter;
}

// Each beacon of a kind in every sector of the beacon service: (set, record).
template<class TFunction>
void TorvikForEachBeacon(CKSrvBeacon* a_pBeacons, std::uint8_t a_uKind, TFunction&& a_rFunction)
{
    if (!a_pBeacons)
        return;
    // The callback has no way to end the walk; one that wants a single match must remember that it
    // has it, as PlaceHeroes does with bFound.
    for (int iSector = 0; iSector < a_pBeacons->GetSectorCount(); ++iSector)
        for (const CSBeaconSet* pSet = a_pBeacons->GetSectorSets(a_uKind, iSector); pSet; pSet = pSet->m_pNext)
        {
            // Callbacks copy a whole CSBeacon out of the record, so a set with smaller records
            // would make them read past its end.
            if (!pSet->m_pData || pSet->m_uBytesPerBeacon < sizeof(CSBeacon))
                continue;
            CSBeaconHandle oHandle;
            pSet->BeginIteration(oHandle);
            for (std::uint32_t i = 0; i < pSet->m_uCount; ++i)
            {
                // Set to null again for each beacon, so that an entry for which Next gives no
                // record is passed over instead of repeating the previous one.
                std::uint8_t* pRecord = nullptr;
                pSet->Next(oHandle, &pRecord);
                if (pRecord)
                    a_rFunction(*pSet, pRecord);
            }
        }
}
} // namespace

// What the manager reaches of the screens and the front-end group.
namespace
{
// These functions are defined at the end of the file. Those taking a screen or a group accept
// null: the calls then do nothing, the look-ups answer null and the screen identifier is 0.
IKBaseClass* TorvikScreenObject(CKHkInterfaceBase* a_pScreen);
IKBaseClass* TorvikGroupObject(CKGrpFrontEnd* a_pGroup);
void TorvikScreenUpdate(CKHkInterfaceBase* a_pScreen, IKTime* a_pTime);
void TorvikScreenEnter(CKHkInterfaceBase* a_pScreen);
void TorvikScreenLeave(CKHkInterfaceBase* a_pScreen);
void TorvikScreenResetDisplay(CKHkInterfaceBase* a_pScreen);
int TorvikScreenId(const CKHkInterfaceBase* a_pScreen);
CKHkInterfaceBase* TorvikFindScreen(CKGrpFrontEnd* a_pGroup, int a_iScreen);
void TorvikHideMenu(std::int32_t a_iMenu);
} // namespace

CKTorvikGameManager::CKTorvikGameManager()
{
    // SetMode uses the mode number as the index into this table, so the rows must stay in the
    // order of the Mode constants.
    static const KStateEntry s_aTorvikStates[StateCount] = {
        {&CKTorvikGameManager::FrontEndState, 0},
        {&CKTorvikGameManager::LevelState, 0},
        {&CKTorvikGameManager::PauseState, 0},
        {&CKTorvikGameManager::MapState, 0},
    };
    // The state table and the level update's links keep this object's address, so the manager must
    // not be moved once constructed.
    m_States.m_pOwner = this;
    m_States.m_pEntries = s_aTorvikStates;
    m_States.m_uCount = StateCount;
    m_States.m_uCurrent = CKStateTable::NoState;
    LinkLevelUpdate();
}

CKTorvikGameManager::~CKTorvikGameManager() = default;

void CKTorvikGameManager::LinkLevelUpdate()
{
    // The level update works directly on this manager's flag word, so a flag changed on either
    // side is seen at once by the other.
    m_oInGame.m_puFlags = &m_u32GameFlags;
    m_oInGame.m_pHeroMapName = TorvikHeroMap;
    KInGameLinks& rLinks = m_oInGame.m_oLinks;
    // The callbacks are lambdas without captures, as they must fit plain function pointers; each
    // one that needs the manager gets it back from this context pointer.
    rLinks.m_pContext = this;
    rLinks.m_iInterfaceKind = ScreenInGame;
    rLinks.m_pfnHookUpdate = [](void* a_p, IKTime* a_pTime) {
        auto* pThis = static_cast<CKTorvikGameManager*>(a_p);
        TorvikScreenUpdate(pThis->m_pCurrentScreen, a_pTime);
    };
    // No screen: the in-game display is asked for and entered at once.
    rLinks.m_pfnHookStop = [](void* a_p) {
        auto* pThis = static_cast<CKTorvikGameManager*>(a_p);
        pThis->RequestScreen(ScreenInGame);
        TorvikScreenEnter(pThis->FindInGameDisplay());
    };
    rLinks.m_pfnHookPause = [](void* a_p) { static_cast<CKTorvikGameManager*>(a_p)->HideForPause(); };
    rLinks.m_pfnHookResume = [](void* a_p) { static_cast<CKTorvikGameManager*>(a_p)->RestoreAfterPause(); };
    rLinks.m_pfnHookEnter = [](void* a_p) { static_cast<CKTorvikGameManager*>(a_p)->HideForCinematic(); };
    rLinks.m_pfnHookLeave = [](void* a_p) { static_cast<CKTorvikGameManager*>(a_p)->ShowAfterCinematic(); };
    // The "pause" the level update follows: a cinematic scene plays.
    rLinks.m_pfnPaused = [](void*) {
        const CKSrvCinematic* pCinematic = KGetCinematicService();
        return pCinematic && pCinematic->IsScenePlaying();
    };
    rLinks.m_pfnSwitchState = [](void* a_p, int a_iState) {
        static_cast<CKTorvikGameManager*>(a_p)->SetMode(a_iState);
    };
    // Game over, once the sequence no longer waits: back to the saved sector.
    rLinks.m_pfnZadudeor = [](void* a_p, std::uint8_t) {
        auto* pThis = static_cast<CKTorvikGameManager*>(a_p);
        pThis->m_bGoToSector = 0;
        if (const CKTorvikPlayer* pPlayer = pThis->GetCurrentPlayer())
            pThis->GoToSector(pPlayer->m_u8CheckpointLevel);
    };
}

// The state table holds plain functions, so this one and the three after it cast the owner back
// and forward to the member handler. The answer to the update phase is the mode wanted next.
int CKTorvikGameManager::FrontEndState(void* a_pOwner, int a_iPhase, int a_iArgument)
{
    return static_cast<CKTorvikGameManager*>(a_pOwner)->OnFrontEnd(a_iPhase, a_iArgument);
}

int CKTorvikGameManager::LevelState(void* a_pOwner, int a_iPhase, int a_iArgument)
{
    return static_cast<CKTorvikGameManager*>(a_pOwner)->OnLevel(a_iPhase, a_iArgument);
}

int CKTorvikGameManager::PauseState(void* a_pOwner, int a_iPhase, int a_iArgument)
{
    return static_cast<CKTorvikGameManager*>(a_pOwner)->OnPause(a_iPhase, a_iArgument);
}

int CKTorvikGameManager::MapState(void* a_pOwner, int a_iPhase, int a_iArgument)
{
    return static_cast<CKTorvikGameManager*>(a_pOwner)->OnMap(a_iPhase, a_iArgument);
}

int CKTorvikGameManager::OnFrontEnd(int a_iPhase, int a_iArgument)
{
    (void)a_iArgument;
    if (a_iPhase == CKStateTable::PhaseEnter)
    {
        TorvikEnableInput(0, true);
        TorvikEnableInput(1, true);
        // The order of the tests is the priority: the opening wins over the chapter selection, and
        // the main menu with its background scene comes when neither is flagged.
        if (GetGameFlag(FlagOpeningFirst))
            RequestScreen(ScreenOpening);
        else if (GetGameFlag(FlagChapterSelectRun) || GetGameFlag(FlagToChapterSelect))
            RequestScreen(ScreenChapterSelect);
        else
        {
            if (m_pFrontEndScene)
            {
                m_pFrontEndScene->m_uHidden = 0;
                m_pFrontEndScene->Start();
                m_pFrontEndScene->Restart();
            }
            RequestScreen(ScreenMainMenu);
        }
    }
    else if (a_iPhase == CKStateTable::PhaseUpdate)
    {
        if (m_pCurrentScreen)
            TorvikScreenUpdate(m_pCurrentScreen, m_pTime);
        else
        {
            // Still no screen: the opening or the chapter selection is asked for again on each
            // frame until one is there. The main menu is not asked for again here.
            if (GetGameFlag(FlagOpeningFirst))
                RequestScreen(ScreenOpening);
            else if (GetGameFlag(FlagChapterSelectRun))
                RequestScreen(ScreenChapterSelect);
            if (m_u8StateFlags & StateFrontEndSound)
            {
                if (m_pSoundList)
                    if (CKSoundManager* pSounds = TorvikSounds())
                        pSounds->PlaySound(m_pSoundList->GetObject(30), false, 0.0f, false, 1.0f);
                // The flag makes this a one-time step armed by StartGame. It is cleared even when
                // there was no sound list or sound manager, so the sound is not tried again later.
                m_u8StateFlags &= std::uint8_t(~StateFrontEndSound);
                if (auto* pOpening =
                        dynamic_cast<CKHkInterfaceOpening*>(TorvikFindScreen(m_pFrontEndGroup, ScreenOpening)))
                    pOpening->HideScreen();
            }
        }
    }
    return ModeFrontEnd;
}

int CKTorvikGameManager::OnLevel(int a_iPhase, int a_iArgument)
{
    (void)a_iArgument;
    if (a_iPhase == CKStateTable::PhaseEnter)
    {
        RequestScreen(ScreenInGame);
        TorvikEnableInput(0, true);
        TorvikEnableInput(1, false);
    }
    else if (a_iPhase == CKStateTable::PhaseUpdate)
    {
        // Switched to another mode during the frame (the pause): that one.
        UpdateLevel();
        // Answering ModeLevel here would make UpdateStates undo a switch to the pause made during
        // UpdateLevel.
        return GetMode();
    }
    return ModeLevel;
}

int CKTorvikGameManager::OnPause(int a_iPhase, int a_iArgument)
{
    if (a_iPhase == CKStateTable::PhaseEnter)
    {
        ApplyInterfaceCamera();
        RequestScreen(ScreenPause);
        // The loop is paused only when the request left a current screen; without one, no screen
        // update could lead out of the pause.
        if (m_pCurrentScreen)
            PauseLoop();
    }
    else if (a_iPhase == CKStateTable::PhaseLeave && a_iArgument == ModeLevel)
        ResumeLoop();
    else if (a_iPhase == CKStateTable::PhaseUpdate)
    {
        if (m_pCurrentScreen)
            TorvikScreenUpdate(m_pCurrentScreen, m_pTime);
        return GetMode();
    }
    return ModePause;
}

int CKTorvikGameManager::OnMap(int a_iPhase, int a_iArgument)
{
    (void)a_iArgument;
    if (a_iPhase == CKStateTable::PhaseEnter)
    {
        TorvikEnableInput(0, true);
        TorvikEnableInput(1, true);
    }
    return ModeMap;
}

void CKTorvikGameManager::SetMode(int a_iMode)
{
    // A mode that is already current is refused too, so asking for it again does not run its leave
    // and enter phases a second time.
    if (a_iMode < 0 || a_iMode >= StateCount || m_States.m_uCurrent == std::uint8_t(a_iMode))
        return;
    // The mode takes the low two bits and the rest are kept: 0b1101 with mode 2 becomes 0b1110. It
    // is written before the callbacks, so the leave and enter handlers already find the new
    // number.
    m_u32Mode = (m_u32Mode & ~3u) | std::uint32_t(a_iMode);
    SetStateWithCallbacks(m_States, std::uint8_t(a_iMode));
}

void CKTorvikGameManager::UpdateStates()
{
    if (m_States.m_uCurrent == CKStateTable::NoState)
    {
        m_u32GameFlags &= ~(FlagLevelStart | FlagInGameShown);
        SetMode(ModeFrontEnd);
        return;
    }
    // The handler may itself call SetMode. The comparison below reads m_uCurrent after the call,
    // so a handler that answers the mode it switched to causes no second switch.
    const int iNext = m_States.Call(m_States.m_uCurrent, CKStateTable::PhaseUpdate, 0);
    if (iNext != m_States.m_uCurrent)
        SetMode(iNext);
}

void CKTorvikGameManager::UpdateLevel()
{
    const CKTorvikPlayer* pPlayer = GetCurrentPlayer();
    // What the level update reads of the player and the credits.
    m_oInGame.m_oSettings.m_uMode = pPlayer ? pPlayer->m_u8Health : 1;
    m_oInGame.m_uState = (m_u8StateFlags & StateCredits) ? 1u : 0u;
    m_oInGame.m_uPending = m_bGoToSector;
    m_oInGame.m_oStorm.m_uEventId = m_u16GameOverEvent;
    // The current screen can change between frames, so its object and identifier are handed over
    // anew before each level update.
    m_oInGame.m_oLinks.m_pInterfaceHook = TorvikScreenObject(m_pCurrentScreen);
    m_oInGame.m_oLinks.m_iInterfaceKind = GetCurrentScreenId();
    m_oInGame.m_fPlayTime = m_f32PlayTime;
    m_oInGame.InGameState(0, m_pTime);
    // InGameState advances its own copies of the play time and the sector request; without these
    // two lines the next frame would hand it the old values again.
    m_f32PlayTime = m_oInGame.m_fPlayTime;
    m_bGoToSector = m_oInGame.m_uPending;
    // Health is read again here, after the level update, so a death during this frame clears the
    // counters and the first countdown at once.
    if (pPlayer && pPlayer->m_u8Health == 0)
    {
        m_af32Counters[0] = m_af32Counters[1] = 0.0f;
        m_oInGame.m_oSettings.m_afCountdowns[0] = 0.0f;
    }
}

void CKTorvikGameManager::RequestScreen(int a_iScreen)
{
    // The group reads the screen number's byte.
    if (IKBaseClass* pGroup = TorvikGroupObject(m_pFrontEndGroup))
    {
        // The byte lives on this stack frame, so the group has to read it during the message.
        // Without a group the request is dropped, and m_pCurrentScreen is not touched here in
        // either case.
        std::uint8_t uScreen = std::uint8_t(a_iScreen);
        pGroup->OnMessage(MessageGoToScreen, &uScreen);
    }
}

void CKTorvikGameManager::Update(IKTime* a_pTime)
{
    UpdateBase(a_pTime);
    // While the loading screen shows, just the base update runs: mode, fade and credits stand
    // still and m_pTime keeps its earlier value.
    if (KLoadingScreenShown())
        return;
    // Kept because the mode handlers and UpdateFade take no time argument and read it from here.
    m_pTime = a_pTime;
    const int iLevel = m_i32NumLevel;
    // No state yet counts as a wrong mode.
    const int iMode = m_States.m_uCurrent == CKStateTable::NoState ? -1 : GetMode();
    if (iLevel == LevelFrontEnd || iLevel == LevelMap)
    {
        const int iWanted = iLevel == LevelFrontEnd ? ModeFrontEnd : ModeMap;
        if (iMode != iWanted)
        {
            SetMode(iWanted);
            m_u32GameFlags &= ~FlagInGameShown;
        }
    }
    else if (iMode != ModeLevel && iMode != ModePause)
    {
        SetMode(ModeLevel);
        RequestScreen(ScreenInGame);
        m_u32GameFlags |= FlagInGameShown;
    }
    // Start and Restart clear the flag, so a level begun again while the mode stayed ModeLevel
    // still gets its display requested.
    if (GetMode() == ModeLevel && !GetGameFlag(FlagInGameShown))
    {
        RequestScreen(ScreenInGame);
        m_u32GameFlags |= FlagInGameShown;
    }
    // The start sounds wait for level mode, so a request made by StartGame in the front end is
    // held until a level runs. A restart plays entry 0; a start plays entry 1, followed by entry 2
    // when the chapter begins from its start.
    if (GetMode() == ModeLevel && GetGameFlag(FlagStartSounds))
    {
        if (GetGameFlag(FlagRestartSound))
            PlayStartSound(0);
        else
        {
            PlayStartSound(1);
            if (GetGameFlag(FlagChapterFromStart))
                PlayStartSound(2);
        }
        // Clearing the three flags together makes this run once per start; a leftover
        // FlagRestartSound would turn the next start into a restart sound.
        m_u32GameFlags &= ~(FlagStartSounds | FlagRestartSound | FlagChapterFromStart);
        CopyChapterValues();
    }
    // The states run before the fade, so a fade asked for by a handler takes its first step in the
    // same frame.
    UpdateStates();
    UpdateFade();
    if (m_u8StateFlags & StateCredits)
        UpdateCredits(a_pTime);
}

void CKTorvikGameManager::PlayStartSound(int a_iIndex)
{
    if (a_iIndex < 0 || a_iIndex >= 3)
        return;
    if (CKSoundManager* pSounds = TorvikSounds())
        pSounds->PlaySoundObject(m_u16StartSounds[a_iIndex]);
}

int CKTorvikGameManager::OnMessage(int a_iMessage, void* a_pParameter)
{
    // Messages 0x5300 to 0x53FF are handled here and answer 1, even those without a case below;
    // the others go to the base class.
    if ((a_iMessage >> 8) != 0x53)
        return IKGameManager::OnMessage(a_iMessage, a_pParameter);
    switch (a_iMessage)
    {
    case MessageLevelDone: FinishLevel(m_i32NumLevel); break;
    case MessageGoToSector: m_bGoToSector = 1; break;
    case MessageStopTimer:
        m_oInGame.m_oSettings.m_afCountdowns[0] = 0.0f;
        m_oInGame.m_oSettings.m_auRunning[0] = 0;
        break;
    case MessageRestoreDisplay: RestoreAfterPause(); break;
    case MessageHideDisplay: HideForPause(); break;
    case MessageMainMenu:
        // The main menu is opened by message just when no screen is current, so a screen in use is
        // not replaced.
        if (!m_pCurrentScreen)
        {
            m_u32GameFlags |= FlagMainMenuAsked;
            RequestScreen(ScreenMainMenu);
        }
        break;
    case MessageCredits:
        StartCredits();
        KGameCompleted();
        break;
    case MessageAltSceneOn: m_u8StateFlags |= StateAltScene; break;
    case MessageAltSceneOff: m_u8StateFlags &= std::uint8_t(~StateAltScene); break;
    case MessageFrontEndScene:
    {
        // The title test applies only while the main menu is the current screen; otherwise pMain
        // stays null and StateAltScene alone selects the alternative scene.
        const CKHkInterfaceMain* pMain =
            GetCurrentScreenId() == ScreenMainMenu ? dynamic_cast<const CKHkInterfaceMain*>(m_pCurrentScreen) : nullptr;
        const bool bAlternative = (m_u8StateFlags & StateAltScene) || (pMain && pMain->IsTitleShown());
        CKCinematicScene* pScene = bAlternative ? m_pFrontEndSceneAlt : m_pFrontEndScene;
        // A scene that already runs is left alone, so repeating the message does not begin it
        // again.
        if (pScene && !pScene->IsRunning())
            pScene->Start();
        break;
    }
    default: break;
    }
    return 1;
}

void CKTorvikGameManager::ResetLevelServices()
{
    // A new game over of the level raises its event again.
    m_oInGame.m_oStorm.m_uStarted = 0;
    m_oInGame.m_oStorm.m_uEnding = 0;
    if (CKSrvCamera* pCamera = KGetCameraService())
        pCamera->SetCameraInput(KFindCameraInput(TorvikInput()));
    if (CKSrvDovizivo* pSequences = KGetSequenceService())
        pSequences->ResetSequences(0);
    if (CKSrvCinematic* pCinematic = KGetCinematicService())
        pCinematic->ResetScenes(0);
}

void CKTorvikGameManager::UnlockEverythingWhenAsked()
{
    if (!GetGameFlag(FlagUnlockAll))
        return;
    for (int i = 0; i < UnlockCount; ++i)
        SetUnlock(i);
}

bool CKTorvikGameManager::IsStartLevelInChapter(int a_iChapter) const
{
    if (a_iChapter < 1 || a_iChapter > ChapterCount || m_u8StartLevel == NoStartLevel)
        return false;
    // Chapters count from 1 and start levels from 0: chapter 3 has 4 entries, so start levels 0 to
    // 3 belong to it and 4 does not.
    return m_u8StartLevel < TorvikChapterLevels[a_iChapter - 1];
}

void CKTorvikGameManager::ResetStartPoints()
{
    CKTorvikPlayer* pPlayer = GetCurrentPlayer();
    if (!pPlayer)
        return;
    // The loop stops before index HeroCount, which holds the camera's position;
    // ClearPlayerLevelState resets that one separately.
    for (int i = 0; i < CKTorvikPlayer::HeroCount; ++i)
    {
        pPlayer->m_av3RestartPos[i] = KV3d();
        pPlayer->m_afRestartHeading[i] = -1.0f;
    }
    // A default-constructed player supplies the initial hero states, so the default is kept in one
    // place.
    pPlayer->m_uHeroStates = CKTorvikPlayer().m_uHeroStates;
}

void CKTorvikGameManager::ClearPlayerLevelState()
{
    CKTorvikPlayer* pPlayer = GetCurrentPlayer();
    if (!pPlayer)
        return;
    ResetStartPoints();
    // PlaceCamera reads (0, 0, 0) in this slot as no stored camera and leaves the view alone.
    pPlayer->m_av3RestartPos[CKTorvikPlayer::HeroCount] = KV3d();
    for (std::uint8_t& rMark : pPlayer->m_au8KeepPlacement)
        rMark = 255;
}

void CKTorvikGameManager::Start()
{
    // FlagInGameShown is cleared so that Update asks for the display again, and FlagStartSounds is
    // set so that it plays the start sounds. Clearing the other two removes what an earlier start
    // or restart left behind.
    m_u32GameFlags = (m_u32GameFlags | FlagStartSounds) & ~(FlagInGameShown | FlagRestartSound | FlagChapterFromStart);
    ResetLevelServices();
    UnlockEverythingWhenAsked();
    const int iLevel = m_i32NumLevel;
    if (iLevel >= 1 && iLevel <= ChapterCount)
    {
        CopyChapterValues();
        if (IsStartLevelInChapter(iLevel))
        {
            // PlaceHeroes must come first: it fills the restart positions of the heroes and the
            // camera that PlaceCamera then reads.
            PlaceHeroes();
            PlaceCamera(GetStartHeroNode());
        }
        else
        {
            m_StartPosition = KV3d();
            // No start level was chosen within the chapter: Update adds the third start sound, and
            // the old restart points are dropped so that they do not carry over into this run.
            m_u32GameFlags |= FlagChapterFromStart;
            ResetStartPoints();
        }
    }
    m_u8StateFlags &= std::uint8_t(~(StateCredits | StateCreditsPageShown));
    if (m_pCreditsText)
        TorvikHideMenu(m_i32CreditsMenu);
    m_u32GameFlags &= ~(FlagLevelStart | FlagBit9 | FlagCoinQuest);
    m_au32LevelCounters[0] = m_au32LevelCounters[1] = 0;
    const CKSrvCinematic* pCinematic = KGetCinematicService();
    // The two branches give the same four flags opposite values: with an intro scene the display
    // begins hidden as for a pause, without one the other three flags are set and that one is
    // cleared.
    if (pCinematic && pCinematic->HasIntroScene())
        m_u32GameFlags = (m_u32GameFlags | FlagHiddenForPause)
                         & ~(FlagAction15 | FlagCinematicHidden | FlagRestarted);
    else
        m_u32GameFlags = (m_u32GameFlags | FlagAction15 | FlagCinematicHidden | FlagRestarted) & ~FlagHiddenForPause;
}

void CKTorvikGameManager::Restart()
{
    m_u32GameFlags = (m_u32GameFlags | FlagStartSounds | FlagRestartSound) & ~FlagInGameShown;
    ResetLevelServices();
    UnlockEverythingWhenAsked();
    // Unlike Start, this does not search the beacons again; the camera goes back to the positions
    // already stored in the player.
    PlaceCamera(GetStartHeroNode());
    if (CKTorvikPlayer* pPlayer = GetCurrentPlayer())
    {
        // The limit comes from the old m_u8Hearts, so it must be computed before that field is set
        // to 3. With 4 hearts the limit is 20: a health of 20 stays 20, one of 12 becomes 15.
        const int iFull = 5 * int(pPlayer->m_u8Hearts);
        pPlayer->m_u8Health = std::uint8_t(int(pPlayer->m_u8Health) >= iFull ? iFull : 15);
        pPlayer->m_u8Hearts = 3;
    }
    m_u32GameFlags |= FlagRestarted;
    for (int i = 0; i < 2; ++i)
    {
        m_oInGame.m_oSettings.m_afCountdowns[i] = 0.0f;
        m_oInGame.m_oSettings.m_auRunning[i] = 0;
        m_au32LevelCounters[i] = 0;
    }
    TorvikScreenResetDisplay(m_pCurrentScreen);
}

void CKTorvikGameManager::Stop()
{
    for (int i = 0; i < 2; ++i)
    {
        m_oInGame.m_oSettings.m_afCountdowns[i] = 0.0f;
        m_oInGame.m_oSettings.m_auRunning[i] = 0;
    }
    ClearPlayerLevelState();
    // The screen must get its Leave call before the pointer is dropped, as it cannot be reached
    // through it afterwards.
    TorvikScreenLeave(m_pCurrentScreen);
    m_pCurrentScreen = nullptr;
    SetInterfaceCamera(false);
}

int CKTorvikGameManager::Init()
{
    const int iResult = InitBase();
    m_States.m_uCurrent = CKStateTable::NoState;
    InitRecords();
    return iResult;
}

void CKTorvikGameManager::Shutdown()
{
    ShutdownBase();
    // The state is overwritten directly, so no leave handler runs. The pointers below are merely
    // forgotten; nothing is deleted here.
    m_States.m_uCurrent = CKStateTable::NoState;
    m_pFrontEndGroup = nullptr;
    m_pCurrentScreen = nullptr;
    m_pSoundList = nullptr;
}

int CKTorvikGameManager::GetCurrentLanguage() const
{
    return KCurrentLanguage();
}

int CKTorvikGameManager::StartGame()
{
    m_u8StartLevel = NoStartLevel;
    ApplySettings();
    const int iResult = StartGameBase(KPickStartLanguage());
    // Clears bits 2 and 3 of the word; the mode in bits 0 and 1 is left for SetMode.
    m_u32Mode &= ~(3u << 2);
    m_u8StartSelector = 0;
    SetMode(ModeFrontEnd);
    // SetMode does nothing when the front end is already the current mode, so both input groups
    // are switched on here as well.
    TorvikEnableInput(0, true);
    TorvikEnableInput(1, true);
    UnlockEverythingWhenAsked();
    m_u32GameFlags |= FlagStartSounds;
    // Arms the sound that OnFrontEnd plays once, on an update that finds no current screen.
    m_u8StateFlags = std::uint8_t((m_u8StateFlags | StateFrontEndSound) & ~(StateAltScene | StateBit6));
    m_f32PlayTime = 0.0f;
    return iResult;
}

void CKTorvikGameManager::SelectNextLevel()
{
    // The low four bits of the selector are the level. Selector 3 with start level 2 gives entry 6
    // + 2 = 8 of m_u8LevelSectors; start level 4 is past that chapter's 4 entries and leaves
    // DefaultSector.
    const int iLevel = m_u8StartSelector & 0x0F;
    m_i32NumNextLevel = iLevel;
    m_i32NumNextSector = DefaultSector;
    if (m_u8StartLevel == NoStartLevel || iLevel < 1 || iLevel > ChapterCount)
        return;
    // A start level past its chapter's entries starts the chapter.
    if (m_u8StartLevel < TorvikChapterLevels[iLevel - 1])
        m_i32NumNextSector = m_u8LevelSectors[TorvikChapterFirst[iLevel - 1] + m_u8StartLevel];
}

void CKTorvikGameManager::NewGame()
{
    NewGameBase();
    m_u8StartLevel = NoStartLevel;
    m_f32PlayTime = 0.0f;
    ClearPlayerLevelState();
}

void CKTorvikGameManager::OpenLoadSave(bool a_bFlag)
{
    // The flag is set before the request, so a screen opened by the message can already read it.
    SetGameFlag(FlagLoadSaveArg, a_bFlag);
    RequestScreen(ScreenLoadSave);
    UpdateFade();
}

std::uint8_t CKTorvikGameManager::GetChosenSlot(bool a_bFlag, int* a_piSlot)
{
    (void)a_bFlag;
    // Meant for repeated calls: each one also updates the current screen with the time of the last
    // Update, and the answer stays 1 while the choice is open.
    if (m_pCurrentScreen)
        TorvikScreenUpdate(m_pCurrentScreen, m_pTime);
    if (a_piSlot)
        *a_piSlot = m_i32ChosenSlot;
    return GetGameFlag(FlagSlotChoiceOpen) ? 1 : 0;
}

void CKTorvikGameManager::BackToPreviousScreen(bool a_bFlag)
{
    (void)a_bFlag;
    if (IKBaseClass* pGroup = TorvikGroupObject(m_pFrontEndGroup))
        pGroup->OnMessage(MessageBack, nullptr);
}

std::uint32_t CKTorvikGameManager::GetPlayerClass() const
{
    return CKTorvikPlayer::ClassWord;
}

IKGrpLeader* CKTorvikGameManager::GetHeroesGroup() const
{
    return dynamic_cast<IKGrpLeader*>(GetLevelObject(1));
}

CKTorvikPlayer* CKTorvikGameManager::GetCurrentPlayer() const
{
    return dynamic_cast<CKTorvikPlayer*>(GetPlayer(0));
}

bool CKTorvikGameManager::IsActionAllowed(int a_iAction) const
{
    if (GetGameFlag(FlagUnlockAll))
        return true;
    const CKTorvikPlayer* pPlayer = GetCurrentPlayer();
    if (!pPlayer || a_iAction < 0 || a_iAction > 31)
        return false;
    // Two bits are needed, the common bit 14 and the action's own: action 3 asks for 0x4008. The
    // range test above keeps the shift within the 32 bits of the word.
    const std::uint32_t uWanted = (1u << 14) | (1u << a_iAction);
    return (pPlayer->m_uProgressB & uWanted) == uWanted;
}

void CKTorvikGameManager::RaiseFightFlag(int a_iMove)
{
    CKTorvikPlayer* pPlayer = GetCurrentPlayer();
    if (!pPlayer || a_iMove < 0 || a_iMove > 24)
        return;
    // Moves start at bit 7, so move 0 is bit 7 and move 24 is bit 31, hence the upper limit. Move
    // 7 falls on bit 14, the bit that CountComboHit and IsActionAllowed test.
    pPlayer->m_uProgressB |= 1u << (a_iMove + 7);
}

void CKTorvikGameManager::SyncHitRecord()
{
    const CKTorvikPlayer* pPlayer = GetCurrentPlayer();
    // The kept count follows the running one while bit 14 is clear; once the bit is set it holds
    // the last value from before.
    if (!pPlayer || !(pPlayer->m_uProgressB & (1u << 14)))
        m_u32KeptHitCount = m_u32HitCount;
}

void CKTorvikGameManager::CountComboHit()
{
    const CKTorvikPlayer* pPlayer = GetCurrentPlayer();
    if (pPlayer && (pPlayer->m_uProgressB & (1u << 14)))
    {
        m_u8StateFlags |= StatePowerRefill;
        const float fMax = m_oDisplay.m_fPowerDuration;
        const std::uint32_t uFull = m_oDisplay.m_au8PowerLevels[2];
        // While bit 14 is set, a hit adds time instead of counting. With a duration of 20 and a
        // level value of 40, each hit adds 0.5, capped at 20. A level value of 0 fills the gauge
        // at once and avoids the division.
        const float fLeft = uFull ? m_oDisplay.m_fPowerTimeLeft + fMax / float(uFull) : fMax;
        m_oDisplay.m_fPowerTimeLeft = std::min(fLeft, fMax);
        return;
    }
    // A hit counts as 1 unless the player's power-up time is running; then the step comes from the
    // table entry for the current difficulty.
    const std::uint32_t uStep = pPlayer && pPlayer->m_fPowerUpTime > 0.0f
                                    ? KGetEnemyGameLayer().m_au32ComboStep[KEnemyDifficultyIndex()]
                                    : 1u;
    m_u32HitCount += uStep;
    m_oDisplay.m_u32PowerCounter += uStep;
    if (m_u32HitCount >= m_u32BestHitCount)
        m_u32BestHitCount = m_u32HitCount;
}

float CKTorvikGameManager::GetGaugeDrainFactor() const
{
    // The factor is stored as the raw bits of a float in an integer word, so it is reinterpreted
    // rather than converted: 0x3F800000 reads as 1.0.
    return std::bit_cast<float>(m_au32HeroPowers[1]);
}

std::uint8_t CKTorvikGameManager::GetMoveCost(int a_iMove) const
{
    if (a_iMove < 0 || a_iMove >= GaugeMoveCount)
        return 0;
    // Byte 0 is not a move cost; the cost of move 0 is in byte 1, that of move 1 in byte 2.
    return m_au8GameBytes[1 + a_iMove];
}

void CKTorvikGameManager::MarkMoveUsed(std::uint8_t a_u8Move)
{
    if (a_u8Move < GaugeMoveCount)
        RaiseFightFlag(a_u8Move);
}

void CKTorvikGameManager::UseMove(std::uint8_t a_u8Move)
{
    // The move is recorded even when SpendGauge then charges nothing because the gauge is not
    // active.
    MarkMoveUsed(a_u8Move);
    SpendGauge(a_u8Move);
}

void CKTorvikGameManager::SpendGauge(std::uint8_t a_u8Move)
{
    CKTorvikPlayer* pPlayer = GetCurrentPlayer();
    if (!pPlayer || !(pPlayer->m_uProgressB & GaugeActiveBit) || a_u8Move >= GaugeMoveCount)
        return;
    // A divisor of 0 would make every cost infinite (or not a number) and
    // end the gauge at the first move.
    const std::uint8_t u8Divisor = GetGaugeDivisor();
    if (u8Divisor == 0)
        return;
    const float fDifficulty = KGetEnemyGameLayer().m_afGaugeDrain[KEnemyDifficultyIndex()];
    // Example: a move cost of 10, a difficulty drain of 1.5, a factor of 1 and a divisor of 5 cost
    // 3, so 8 left becomes 5.
    const float fCost = float(GetMoveCost(a_u8Move)) * fDifficulty * GetGaugeDrainFactor() / float(u8Divisor);
    // The drain factor is read from raw bits and can be infinite or not a number; such a cost is
    // not charged, as it would spoil the remaining time.
    if (!std::isfinite(fCost))
        return;
    const float fRemaining = m_oDisplay.m_fPowerTimeLeft - fCost;
    m_u8StateFlags |= StatePowerRetime;
    // Reaching exactly 0 still leaves the gauge active. It takes a cost greater than what is left
    // to end it, which clears both hit counters and the active bit.
    if (fRemaining >= 0.0f)
    {
        m_oDisplay.m_fPowerTimeLeft = fRemaining;
        return;
    }
    m_oDisplay.m_fPowerTimeLeft = 0.0f;
    m_oDisplay.m_u32PowerCounter = 0;
    m_u32HitCount = 0;
    pPlayer->m_uProgressB &= ~GaugeActiveBit;
}

void CKTorvikGameManager::LatchWhenCounterZero()
{
    const CKTorvikPlayer* pPlayer = GetCurrentPlayer();
    if (pPlayer && pPlayer->m_u8GaugeCounter == 0)
        m_u8GaugeLatch = 1;
}

KV3d CKTorvikGameManager::GetRespawnPoint() const
{
    IKGrpLeader* pHeroes = GetHeroesGroup();
    // Without a heroes group the answer is the default KV3d, which a caller cannot tell from a
    // real position there.
    return pHeroes ? pHeroes->GetLeaderPosition() : KV3d();
}

int CKTorvikGameManager::GetChosenOutfit(int a_iWhich) const
{
    const CKTorvikPlayer* pPlayer = GetCurrentPlayer();
    return pPlayer ? pPlayer->GetChosenOutfit(a_iWhich) : 0;
}

int CKTorvikGameManager::GetCurrentScreenId() const
{
    return TorvikScreenId(m_pCurrentScreen);
}

CKHkInterfaceBase* CKTorvikGameManager::FindInGameDisplay() const
{
    return TorvikFindScreen(m_pFrontEndGroup, ScreenInGame);
}

void CKTorvikGameManager::FadeTo(std::uint32_t a_uColour)
{
    m_u32GameFlags |= FlagFade;
    // Just the target changes; m_oCurrent stays, so a fade begun during another goes on from the
    // colour reached so far.
    m_Fade.m_oTarget = TorvikColour(a_uColour);
    m_Fade.m_fSpeed = TorvikFadeSpeed;
    // The node must be visible, because UpdateFade returns at once for a hidden one and the fade
    // would not advance.
    if (m_pFadeNode)
        m_pFadeNode->Show();
}

void CKTorvikGameManager::FadeOutIn(std::uint32_t a_uColour)
{
    FadeTo(a_uColour);
    m_u32GameFlags |= FlagFadeOutIn;
}

void CKTorvikGameManager::UpdateFade()
{
    if (!m_pFadeNode || !m_pFadeNode->IsVisible())
        return;
    KStepColourFade(m_Fade, TorvikFrameTime(m_pTime));
    if (IKBillboard2d* pBillboard = dynamic_cast<IKBillboard2d*>(m_pFadeNode))
        pBillboard->SetColour(m_Fade.m_oCurrent);
    // The fade is over when the four channels have reached the target; until then the flags stay
    // set.
    if (!TorvikSameColour(m_Fade.m_oCurrent, m_Fade.m_oTarget))
        return;
    // FadeOutIn(0xFF000000) first runs to opaque black; here the target alpha becomes 0 and the
    // same fade runs back. On that second arrival bOpaque is false and the node is hidden. A plain
    // fade to an opaque colour leaves the node visible, so the picture stays covered.
    const bool bOpaque = m_Fade.m_oTarget.m_uAlpha == 255;
    if (GetGameFlag(FlagFadeOutIn) && bOpaque)
    {
        // Out: back in to transparent.
        m_u32GameFlags &= ~FlagFadeOutIn;
        m_Fade.m_oTarget.m_uAlpha = 0;
        return;
    }
    m_u32GameFlags &= ~FlagFade;
    if (!bOpaque)
        m_pFadeNode->Hide();
}

// This function and the next three share one pattern: a current screen of the in-game class does
// the work itself; one that merely carries the in-game identifier has the matching flag changed;
// with another screen, or none, nothing happens.
void CKTorvikGameManager::HideForPause()
{
    if (auto* pDisplay = dynamic_cast<CKHkInterfaceInGame*>(m_pCurrentScreen))
        pDisplay->HideForPause();
    else if (GetCurrentScreenId() == ScreenInGame)
        m_u32GameFlags |= FlagHiddenForPause;
}

void CKTorvikGameManager::RestoreAfterPause()
{
    if (auto* pDisplay = dynamic_cast<CKHkInterfaceInGame*>(m_pCurrentScreen))
        pDisplay->RestoreAfterPause();
    else if (GetCurrentScreenId() == ScreenInGame)
        m_u32GameFlags &= ~FlagHiddenForPause;
}

void CKTorvikGameManager::HideForCinematic()
{
    if (auto* pDisplay = dynamic_cast<CKHkInterfaceInGame*>(m_pCurrentScreen))
        pDisplay->HideForCinematic();
    else if (GetCurrentScreenId() == ScreenInGame)
        m_u32GameFlags |= FlagHiddenForCinematic;
}

void CKTorvikGameManager::ShowAfterCinematic()
{
    if (auto* pDisplay = dynamic_cast<CKHkInterfaceInGame*>(m_pCurrentScreen))
        pDisplay->ShowAfterCinematic();
    else if (GetCurrentScreenId() == ScreenInGame)
        m_u32GameFlags &= ~FlagHiddenForCinematic;
}

void CKTorvikGameManager::ApplyInterfaceCamera()
{
    CKSrvCamera* pCamera = KGetCameraService();
    // Both the camera service and a record of type CKCamera are needed; if either is missing, the
    // view stays as it is.
    if (const CKCamera* pRecord = dynamic_cast<const CKCamera*>(m_pInterfaceCamera); pCamera && pRecord)
        pCamera->ApplyCamera(pRecord);
}

void CKTorvikGameManager::FinishLevel(int a_iLevel)
{
    // A run started from the chapter selection changes no progress or play time; selector 0
    // becomes the next level.
    if (GetGameFlag(FlagChapterSelectRun))
    {
        m_u8StartSelector = 0;
        SelectNextLevel();
        return;
    }
    CKTorvikPlayer* pPlayer = GetCurrentPlayer();
    // Only a chapter has a progress pair (the map and the end have none).
    if (a_iLevel >= 1 && a_iLevel <= ChapterCount)
    {
        // Chapter index L - 1 done; the next one opens when it is closed.
        SetChapterProgress(a_iLevel - 1, 3);
        // Finishing level 2 sets index 1 to 3 and opens index 2 if that is still 0. Progress
        // already made there is kept, and the last chapter has no successor to open.
        if (a_iLevel < ChapterCount && GetChapterProgress(a_iLevel) == 0)
            SetChapterProgress(a_iLevel, 1);
    }
    if (a_iLevel != LevelEnd)
    {
        ApplyInterfaceCamera();
        // The marker may be a scene leaf or a hook; for a hook its node is hidden instead, and a
        // hook without a node leaves nothing to hide.
        CSGLeaf* pMarker = dynamic_cast<CSGLeaf*>(m_pInterfaceCameraMarker);
        if (const IKHook* pHook = dynamic_cast<const IKHook*>(m_pInterfaceCameraMarker))
            pMarker = pHook->m_pNode;
        if (pMarker)
            pMarker->m_uFlags |= CSGLeaf::FlagHidden;
        HideForPause();
    }
    if (pPlayer)
        pPlayer->m_uPlayMinutes = m_f32PlayTime > 0.0f ? std::uint32_t(m_f32PlayTime / 60.0f) : 0u;
    if (a_iLevel != LevelEnd)
    {
        // The player's chapter values are copied before the unlock marks are cleared and before
        // the calls that report the finished level.
        CopyChapterValues();
        for (std::uint8_t& rUnlocked : m_u8Unlocked)
            rUnlocked = 0;
        KLegacyLevelFinished(a_iLevel);
        if (a_iLevel >= 1 && a_iLevel <= ChapterCount)
            KChapterAchieved(a_iLevel);
        SetInterfaceCamera(true);
    }
    // The last chapter leads to the end and other levels to the map. Finishing LevelEnd itself
    // leaves the selector as it was, and SelectNextLevel reads it again.
    if (a_iLevel == ChapterCount)
        m_u8StartSelector = LevelEnd;
    else if (a_iLevel != LevelEnd)
        m_u8StartSelector = LevelMap;
    SelectNextLevel();
}

void CKTorvikGameManager::CopyChapterValues()
{
    const CKTorvikPlayer* pPlayer = GetCurrentPlayer();
    const int iLevel = m_i32NumLevel;
    // The per-level tables have one entry per chapter.
    if (!pPlayer || iLevel < 1 || iLevel > ChapterCount)
        return;
    // Levels count from 1 and the tables from 0, so level 2 reads entry 1. The two values after
    // these are the player's totals, not those of the chapter.
    m_u8LevelItems = pPlayer->m_au8ChapterLaurels[iLevel - 1];
    m_u32LevelMoney = pPlayer->m_auChapterMoney[iLevel - 1];
    m_au32ChapterValues[0] = pPlayer->m_uMoney;
    m_au32ChapterValues[1] = pPlayer->m_u8Laurels;
}

CSGLeaf* CKTorvikGameManager::GetStartHeroNode() const
{
    const CKTorvikPlayer* pPlayer = GetCurrentPlayer();
    const CKGrpTrio* pTrio = dynamic_cast<const CKGrpTrio*>(GetLevelObject(1));
    if (!pPlayer || !pTrio)
        return nullptr;
    // Bits 4 and 5 of the hero states choose the node: 0 gives hero 0, and 1, 2 or 3 gives hero 1.
    // PlaceCamera repeats this test, so node and restart position belong to the same hero.
    return pTrio->GetHeroNode(((pPlayer->m_uHeroStates >> 4) & 3u) != 0 ? 1 : 0);
}

void CKTorvikGameManager::PlaceHeroes()
{
    CKTorvikPlayer* pPlayer = GetCurrentPlayer();
    CKSrvBeacon* pBeacons = TorvikBeacons();
    if (!pPlayer || !pBeacons)
        return;
    bool bFound = false;
    TorvikForEachBeacon(pBeacons, TorvikStartLevelKind, [&](const CSBeaconSet& a_rSet, const std::uint8_t* a_pRecord) {
        // The low byte of the parameter is the start level. The first match wins, and its sector
        // becomes the checkpoint level, which the game-over callback returns to.
        if (bFound || (TorvikBeaconParameter(a_pRecord) & 0xFFu) != m_u8StartLevel)
            return;
        bFound = true;
        m_StartPosition = TorvikBeaconPoint(a_pRecord);
        pPlayer->m_u8CheckpointLevel = std::uint8_t(a_rSet.GetSector());
    });
    if (!bFound)
        return;
    // One best distance per hero and a last one for the camera, in the order of m_av3RestartPos.
    // The large start value lets the first point of a kind be taken.
    float afBest[CKTorvikPlayer::HeroCount + 1];
    for (float& rBest : afBest)
        rBest = 3.4e38f;
    TorvikForEachBeacon(pBeacons, TorvikStartPointKind, [&](const CSBeaconSet&, const std::uint8_t* a_pRecord) {
        const std::uint16_t uParameter = TorvikBeaconParameter(a_pRecord);
        const int iKind = uParameter & 3;
        const KV3d vPoint = TorvikBeaconPoint(a_pRecord);
        const float fX = vPoint.x - m_StartPosition.x, fY = vPoint.y - m_StartPosition.y,
                    fZ = vPoint.z - m_StartPosition.z;
        // The squared distance is enough, since it is only compared with other squared distances.
        const float fDistance = fX * fX + fY * fY + fZ * fZ;
        // Of two points equally far away the first is kept. Written as a negation, the test also
        // refuses a distance that is not a number.
        if (!(fDistance < afBest[iKind]))
            return;
        afBest[iKind] = fDistance;
        pPlayer->m_av3RestartPos[iKind] = vPoint;
        if (iKind < CKTorvikPlayer::HeroCount)
            pPlayer->m_afRestartHeading[iKind] = float(uParameter >> 8) * 3.14159265f / 128.0f;
    });
}

void CKTorvikGameManager::PlaceCamera(CSGLeaf* a_pHeroNode)
{
    const CKTorvikPlayer* pPlayer = GetCurrentPlayer();
    CKSrvCamera* pCamera = KGetCameraService();
    if (!pPlayer || !pCamera || !a_pHeroNode)
        return;
    const int iHero = ((pPlayer->m_uHeroStates >> 4) & 3u) != 0 ? 1 : 0;
    const KV3d& rCamera = pPlayer->m_av3RestartPos[CKTorvikPlayer::HeroCount];
    const KV3d& rHero = pPlayer->m_av3RestartPos[iHero];
    // A camera position at the origin means none was stored, and one equal to the hero's would put
    // the eye on the point it looks at; in both cases the camera is left alone.
    const bool bZero = rCamera.x == 0.0f && rCamera.y == 0.0f && rCamera.z == 0.0f;
    const bool bSame = rCamera.x == rHero.x && rCamera.y == rHero.y && rCamera.z == rHero.z;
    if (bZero || bSame)
        return;
    pCamera->SetFlag(CKSrvCamera::FlagKeptView, true);
    pCamera->m_vFollowedPoint = GfxVector3{rHero.x, rHero.y, rHero.z};
    pCamera->m_vKeptEye = GfxVector3{rCamera.x, rCamera.y, rCamera.z};
    pCamera->m_pFollowedNode = a_pHeroNode;
}

// The screens and the front-end group.
namespace
{
IKBaseClass* TorvikScreenObject(CKHkInterfaceBase* a_pScreen)
{
    return a_pScreen;
}

IKBaseClass* TorvikGroupObject(CKGrpFrontEnd* a_pGroup)
{
    return a_pGroup;
}

void TorvikScreenUpdate(CKHkInterfaceBase* a_pScreen, IKTime* a_pTime)
{
    if (a_pScreen)
        a_pScreen->UpdateScreen(a_pTime);
}

void TorvikScreenEnter(CKHkInterfaceBase* a_pScreen)
{
    if (a_pScreen)
        a_pScreen->Enter();
}

void TorvikScreenLeave(CKHkInterfaceBase* a_pScreen)
{
    if (a_pScreen)
        a_pScreen->Leave();
}

void TorvikScreenResetDisplay(CKHkInterfaceBase* a_pScreen)
{
    if (a_pScreen)
        a_pScreen->ResetDisplay();
}

int TorvikScreenId(const CKHkInterfaceBase* a_pScreen)
{
    // Without a screen the answer is 0, so callers can compare identifiers without testing for
    // null first.
    return a_pScreen ? a_pScreen->m_u8ScreenId : 0;
}

CKHkInterfaceBase* TorvikFindScreen(CKGrpFrontEnd* a_pGroup, int a_iScreen)
{
    return a_pGroup ? a_pGroup->FindScreen(std::uint8_t(a_iScreen)) : nullptr;
}

void TorvikHideMenu(std::int32_t a_iMenu)
{
    CKHkInterfaceBase::HideNode(CKHkInterfaceBase::GetMenuAt(a_iMenu));
}
} // namespace
