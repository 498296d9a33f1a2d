#include "Game/World/oCQ1KGameLifeCycle.h"

#include "Common/Files/oResourceRoot.h"
#include "Kernel/Process/oSCommandLine.h"
#include "Kernel/Time/oSTime.h"
#include "Engine/Application/oIEngine.h"
#include "Engine/Application/oRunStatus.h"
#include "Engine/Application/oSystemServices.h"
#include "Engine/Game/oIGame.h"
#include "Engine/Game/Saves/oCSavesSceneContext.h"
#include "Game/World/oCQ1GameScene.h"
#include "Game/World/oCQ1LegacySceneMirror.h"
#include "Game/World/oCQ1RootSettingsGo.h"
#include "Game/World/oQ1EntityBridge.h"
#include "Game/World/oQ1FxBridge.h"
#include "Game/World/oQ1EffectHooks.h"
#include "Game/World/oQ1LightBridge.h"
#include "Game/World/oQ1FrontEndLinks.h"
#include "Game/World/oQ1LevelFlow.h"
#include "Game/World/oQ1LookTransition.h"
#include "Legacy/Core/CFileIOManager.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKError.h"
#include "Legacy/Core/CKLoadingManager.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKGameManager.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KCallRecord.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Core/Game/CKGameLoop.h"
#include "Legacy/Core/Game/KLegacyStart.h"
#include "Legacy/Gameplay/Enemies/KEnemyGameLayer.h"
#include "Legacy/Scene/KSceneGameLayer.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace
{
// The key code of W in the input module's key table (A is 1).
constexpr std::uint32_t s_uLifeStepKey = 23;

// The frame time the legacy frame reads: the delta of the tick that runs it.
float s_fLifeFrameTime = 0.0f;
// Written by the loader thread, read by the main thread.
std::atomic<int> s_iLifeCurrentSector{0};
int s_iLifeLoadedLevel = -1;
// The import hook is called before and after a level file is read.
bool s_bLifeImportOpen = false;
float s_fLifeBonusDistance = 0.0f;

// The legacy error channel's reports, kept for the main thread (the sector
// loader reports from its own thread).
std::mutex s_oLifeErrorMutex;
std::vector<std::string> s_vLifeErrors;
// Every line said since the life cycle was made: a sector the level asks
// for again and again is said once, not at every try.
std::vector<std::string> s_vLifeErrorsSaid;

void LifeLegacyError(std::uint32_t /*a_uCode*/, const char* a_pDetail)
{
    std::lock_guard<std::mutex> oLock(s_oLifeErrorMutex);
    std::string sLine = std::string("Legacy game: ") + (a_pDetail ? a_pDetail : "");
    for (const std::string& rSaid : s_vLifeErrorsSaid)
        if (rSaid == sLine)
            return;
    // Bounded: past 64 distinct reports the rest are cut.
    if (s_vLifeErrorsSaid.size() >= 64)
        return;
    s_vLifeErrorsSaid.push_back(sLine);
    s_vLifeErrors.push_back(std::move(sLine));
}

float LifeFrameTime()
{
    return s_fLifeFrameTime;
}
void LifeLevelImport(int a_iLevel)
{
    if (a_iLevel < 0)
    {
        s_bLifeImportOpen = false;
        return;
    }
    if (s_bLifeImportOpen)
    {
        // The after-call comes whatever the outcome: only a level the loader
        // now holds was loaded (a failed one is said on the error channel).
        const CKLoadingManager* pLoader =
            KFindInPages<const CKLoadingManager>(&CKYellowPages::GetCurrentLoadingManager);
        if (pLoader && pLoader->IsLevelLoaded())
        {
            s_iLifeLoadedLevel = a_iLevel;
            std::fprintf(stderr, "Legacy game: level %d loaded (LVL%03d)\n", a_iLevel, a_iLevel);
        }
    }
    s_bLifeImportOpen = !s_bLifeImportOpen;
    if (KIsCallRecording())
        KRecordCall("Layer.LevelImport(" + std::to_string(a_iLevel) + ")");
}
void LifeLevelRelease()
{
    s_iLifeCurrentSector.store(0);
    oGetQ1LegacySceneMirror().OnLegacyLevelUnloaded();
    KRecordCall("Layer.LevelRelease");
}
void LifeCurrentSector(int a_iSector)
{
    // From the loader thread: the store and one line of output only.
    s_iLifeCurrentSector.store(a_iSector);
    if (a_iSector > 0)
        std::fprintf(stderr, "Legacy game: sector %d in\n", a_iSector);
    if (KIsCallRecording())
        KRecordCall("Layer.CurrentSector(" + std::to_string(a_iSector) + ")");
}
void LifeLevelChanged(int a_iValue, int)
{
    if (KIsCallRecording())
        KRecordCall("Layer.LevelChanged(" + std::to_string(a_iValue) + ")");
}
// Until the level flow shows its screens, the game flow's notices are only
// recorded.
void LifeLevelFinished(int a_iLevel)
{
    if (KIsCallRecording())
        KRecordCall("Layer.LevelFinished(" + std::to_string(a_iLevel) + ")");
}
void LifeChapterAchieved(int a_iChapter)
{
    if (KIsCallRecording())
        KRecordCall("Layer.ChapterAchieved(" + std::to_string(a_iChapter) + ")");
    if (oCQ1GameScene* pScene = oCQ1GameScene::GetCurrent())
        pScene->MarkChapter(a_iChapter);
}
// The legacy game finished its last level: the run ends.
void LifeGameCompleted()
{
    KRecordCall("Layer.GameCompleted");
    oCQ1LevelFlow::Get().EndRun();
}
// The legacy bonuses sparkle while this distance exceeds their depth in
// view: the root settings' bonus distance, copied at start.
float LifeSparkleDistance()
{
    return s_fLifeBonusDistance;
}
// A legacy screen achieved entry n of the game's achievement values (the
// shop's money goal is 19): the player profile's progression completes it.
void LifeAchieveValue(int a_iEntry)
{
    if (KIsCallRecording())
        KRecordCall("Layer.AchieveValue(" + std::to_string(a_iEntry) + ")");
    if (const auto pfnAchieve = oGetQ1FrontEndCalls().m_pfnAchieve)
        pfnAchieve(a_iEntry);
}
// The world map starts a level change: the level flow follows the legacy
// game's level when it changes, so the game has nothing to prepare here.
void LifeLevelChangeStarts()
{
    if (KIsCallRecording())
        KRecordCall("Layer.LevelChangeStarts");
}
// The legacy look flag: true while the original look is shown.
bool LifeLookSwitch()
{
    return oGetQ1LookTransition().m_bOriginalLookAsked;
}

// The settings profile's remastered-animations switch; false while no
// game scene with settings is current.
bool LifeAlternativeAnimations()
{
    const oCQ1GameScene* pScene = oCQ1GameScene::GetCurrent();
    const oCSavesSceneContext* pSaves = pScene ? pScene->GetSavesContext() : nullptr;
    const oIQ1SettingsOptions* pOptions =
        pSaves ? dynamic_cast<const oIQ1SettingsOptions*>(pSaves->GetSettings()) : nullptr;
    return pOptions && pOptions->IsRemasterAnimsOn();
}

bool LifeDefaultStepKey()
{
    return oIGame::IsKeyJustPressed(s_uLifeStepKey);
}
// The legacy enemies' difficulty: the current game scene's.
int LifeDifficulty()
{
    return oCQ1RootSettingsGo::GetCurrentDifficulty();
}

bool LifeDefaultDeveloperMode()
{
    return oHasCommandLineArg("-dev");
}

bool LifeDefaultFramesStepped()
{
    const oIEngine* pEngine = oGetEngine();
    return pEngine && pEngine->IsSimulatingLowRate();
}

IKGameManager* LifeGameManager()
{
    return KFindInPages<IKGameManager>(&CKYellowPages::GetGameManager);
}
} // namespace

void oCQ1KGameLifeCycle::ReportLegacyErrors()
{
    std::vector<std::string> vErrors;
    {
        std::lock_guard<std::mutex> oLock(s_oLifeErrorMutex);
        vErrors.swap(s_vLifeErrors);
    }
    for (const std::string& rLine : vErrors)
        oReportRunFault(rLine.c_str());
}

float oGetQ1BonusDistance()
{
    return s_fLifeBonusDistance;
}

void oSetQ1BonusDistance(float a_fDistance)
{
    s_fLifeBonusDistance = a_fDistance;
}

void oSetQ1GaugeDrain(const oCQ1RootSettingsGo* a_pSettings)
{
    KEnemyGameLayer& rEnemies = KGetEnemyGameLayer();
    for (std::int32_t i = 0; i < 4; ++i)
    {
        const float f = a_pSettings ? a_pSettings->GetDifficulty4(i) : 1.0f;
        // A factor read from a file that is not a finite non-negative number
        // would make every move's cost meaningless: such a one counts as 1.
        rEnemies.m_afGaugeDrain[i] = std::isfinite(f) && f >= 0.0f ? f : 1.0f;
    }
}

bool oParseLegacyStartNumber(const char* a_pText, int& a_riOut)
{
    if (!a_pText)
        return false;
    const char* p = a_pText;
    const bool bNegative = *p == '-';
    if (bNegative)
        ++p;
    // Nine digits stay below INT_MAX: no overflow whatever the text.
    int iValue = 0;
    int iDigits = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
    {
        if (++iDigits > 9)
            return false;
        iValue = iValue * 10 + (*p - '0');
    }
    if (iDigits == 0 || *p != '\0')
        return false;
    a_riOut = bNegative ? -iValue : iValue;
    return true;
}

oSQ1LegacyStartChoice oParseLegacyStartChoice(const char* a_pLevel, const char* a_pSector)
{
    oSQ1LegacyStartChoice oChoice;
    int iValue = 0;
    if (a_pLevel)
    {
        if (oParseLegacyStartNumber(a_pLevel, iValue) && iValue >= oSQ1LegacyStartChoice::FirstLevel &&
            iValue <= oSQ1LegacyStartChoice::LastLevel)
            oChoice.m_iLevel = iValue;
        else
            oChoice.m_bLevelRefused = true;
    }
    if (a_pSector)
    {
        if (oParseLegacyStartNumber(a_pSector, iValue) && iValue >= 1 && iValue <= oSQ1LegacyStartChoice::LastSector)
            oChoice.m_iSector = iValue;
        else
            oChoice.m_bSectorRefused = true;
    }
    return oChoice;
}

const oSQ1LifeCycleQueries& oGetDefaultLifeCycleQueries()
{
    static const oSQ1LifeCycleQueries s_oQueries{&oHasApplicationFocus, &LifeDefaultStepKey, &LifeDefaultDeveloperMode,
                                                 nullptr, nullptr, nullptr, &LifeDefaultFramesStepped};
    return s_oQueries;
}

oCQ1KGameLifeCycle::oCQ1KGameLifeCycle() : m_oQueries(oGetDefaultLifeCycleQueries())
{
    s_fLifeFrameTime = 0.0f;
    s_iLifeCurrentSector.store(0);
    s_iLifeLoadedLevel = -1;
    s_bLifeImportOpen = false;
    KLegacyGameLayer& rLayer = KGetLegacyGameLayer();
    rLayer.m_pfnFrameTime = &LifeFrameTime;
    rLayer.m_pfnLevelImport = &LifeLevelImport;
    rLayer.m_pfnLevelRelease = &LifeLevelRelease;
    rLayer.m_pfnCurrentSector = &LifeCurrentSector;
    rLayer.m_pfnLevelChanged = &LifeLevelChanged;
    KSceneGameLayer& rScene = KGetSceneGameLayer();
    rScene.m_pfnLookSwitch = &LifeLookSwitch;
    rScene.m_pfnAlternativeAnimations = &LifeAlternativeAnimations;
    rScene.m_pfnLegacyLevelFinished = &LifeLevelFinished;
    rScene.m_pfnChapterAchieved = &LifeChapterAchieved;
    rScene.m_pfnGameCompleted = &LifeGameCompleted;
    rScene.m_pfnSparkleDistance = &LifeSparkleDistance;
    rScene.m_pfnAchieveValue = &LifeAchieveValue;
    rScene.m_pfnLevelChangeStarts = &LifeLevelChangeStarts;
    KGetEnemyGameLayer().m_pfnDifficulty = &LifeDifficulty;
    {
        std::lock_guard<std::mutex> oLock(s_oLifeErrorMutex);
        s_vLifeErrorsSaid.clear();
    }
    KSetLegacyErrorSink(&LifeLegacyError);
    oInstallQ1EntityBridge();
    oInstallQ1FxBridge();
    oInstallQ1LightBridge();
    oInstallQ1EffectHooks();
}

oCQ1KGameLifeCycle::~oCQ1KGameLifeCycle()
{
    if (m_bStarted)
        Stop();
    KLegacyGameLayer& rLayer = KGetLegacyGameLayer();
    rLayer.m_pfnFrameTime = nullptr;
    rLayer.m_pfnLevelImport = nullptr;
    rLayer.m_pfnLevelRelease = nullptr;
    rLayer.m_pfnCurrentSector = nullptr;
    rLayer.m_pfnLevelChanged = nullptr;
    KSceneGameLayer& rScene = KGetSceneGameLayer();
    rScene.m_pfnLookSwitch = nullptr;
    rScene.m_pfnAlternativeAnimations = nullptr;
    rScene.m_pfnLegacyLevelFinished = nullptr;
    rScene.m_pfnChapterAchieved = nullptr;
    rScene.m_pfnGameCompleted = nullptr;
    rScene.m_pfnSparkleDistance = nullptr;
    rScene.m_pfnAchieveValue = nullptr;
    rScene.m_pfnLevelChangeStarts = nullptr;
    KGetEnemyGameLayer().m_pfnDifficulty = nullptr;
    KSetLegacyErrorSink(nullptr);
    ReportLegacyErrors();
    oRemoveQ1EntityBridge();
    oRemoveQ1FxBridge();
    oRemoveQ1LightBridge();
    oRemoveQ1EffectHooks();
}

oEQ1StartLook oParseQ1StartLook(const char* a_pText)
{
    if (!a_pText)
        return oEQ1StartLook::Remaster;
    const std::string_view sText(a_pText);
    if (sText == "remaster")
        return oEQ1StartLook::Remaster;
    if (sText == "original")
        return oEQ1StartLook::Original;
    return oEQ1StartLook::Refused;
}

std::string oQ1RefusedLookLine(const char* a_pLook)
{
    return std::string("-Look=") + std::string(a_pLook ? a_pLook : "").substr(0, 32) +
           " is refused: the look is original or remaster";
}

bool oCQ1KGameLifeCycle::Start(oCQ1GameScene* a_pScene, const char* a_pResourceRoot)
{
    if (!m_bLookSet)
    {
        const char* pLook = oGetCommandLineValue("-Look=");
        const oEQ1StartLook eLook = oParseQ1StartLook(pLook);
        if (eLook == oEQ1StartLook::Refused)
        {
            oReportRunFault(oQ1RefusedLookLine(pLook).c_str(), oRunUsageExitCode);
            if (oIEngine* pEngine = oGetEngine())
                pEngine->RequestQuit(false);
            m_bRunning = false;
            return false;
        }
        // At once: the first frame already shows the asked look.
        oSQ1LookTransition& rTransition = oGetQ1LookTransition();
        rTransition.m_bOriginalLookAsked = eLook == oEQ1StartLook::Original;
        rTransition.m_fProgress = rTransition.m_bOriginalLookAsked ? 0.0f : 1.0f;
        m_bLookSet = true;
    }
    if (m_bStarted && IsLegacyGameStarted())
        NewRun(oSQ1LegacyStartChoice::NoLevel, oSQ1LegacyStartChoice::NoSector);
    else
    {
        const std::string sRoot = a_pResourceRoot ? a_pResourceRoot : oGetResourceRootPath().GetText();
        if (!StartLegacyEngine(sRoot.c_str()))
        {
            ReportLegacyErrors();
            const std::string sLine = "Legacy game: it cannot start on " + sRoot;
            oReportRunFault(sLine.c_str());
            m_bRunning = false;
            return false;
        }
        m_bStarted = true;
        // A chosen level other than the game file's starts a run of its own
        // at once (the legacy game starts only a new run's level with its
        // loop running).
        const char* pLevel = oGetCommandLineValue("-Level=");
        const char* pSector = oGetCommandLineValue("-Sector=");
        const oSQ1LegacyStartChoice oChoice = oParseLegacyStartChoice(pLevel, pSector);
        if (oChoice.m_bLevelRefused)
            std::fprintf(stderr, "Legacy game: -Level=%.32s is not a level from %d to %d; the game file's level starts\n",
                         pLevel, oSQ1LegacyStartChoice::FirstLevel, oSQ1LegacyStartChoice::LastLevel);
        if (oChoice.m_bSectorRefused)
            std::fprintf(stderr, "Legacy game: -Sector=%.32s is not a sector from 1 to %d; the level's start sector is taken\n",
                         pSector, oSQ1LegacyStartChoice::LastSector);
        // A chosen level the game file does not hold would leave an empty
        // world behind a run that looks well: it is said, and the run ends
        // with the fault code.
        if (oChoice.m_iLevel != oSQ1LegacyStartChoice::NoLevel && !IsLegacyLevelHeld(oChoice.m_iLevel))
        {
            const std::string sLine = "Legacy game: -Level=" + std::to_string(oChoice.m_iLevel) +
                                      " is not a level of the game file (" +
                                      CKLoadingManager::LevelFileName(oChoice.m_iLevel) + " is missing)";
            oReportRunFault(sLine.c_str(), oRunFaultExitCode);
            if (oIEngine* pEngine = oGetEngine())
                pEngine->RequestQuit(false);
            m_bRunning = false;
            return false;
        }
        const IKGameManager* pManager = LifeGameManager();
        const bool bLoaded = pManager && pManager->GetLevelNumber() == oChoice.m_iLevel &&
                             oChoice.m_iSector == oSQ1LegacyStartChoice::NoSector;
        if (oChoice.m_iLevel != oSQ1LegacyStartChoice::NoLevel && !bLoaded)
            NewRun(oChoice.m_iLevel, oChoice.m_iSector);
        m_bChosenLevel = oChoice.m_iLevel != oSQ1LegacyStartChoice::NoLevel;
    }
    m_pScene = a_pScene;
    if (m_pSync)
        m_pSync->AttachToScene(a_pScene);
    float fDistance = 0.0f;
    if (m_oQueries.m_pfnBonusDistance && m_oQueries.m_pfnBonusDistance(fDistance))
        s_fLifeBonusDistance = fDistance;
    m_bRunning = true;
    ReportLegacyErrors();
    return m_bStarted;
}

bool oCQ1KGameLifeCycle::IsLegacyLevelHeld(int a_iLevel)
{
    CFileIOManager* pFiles = oGetLegacyFileIOManager();
    const std::string sName = CKLoadingManager::LevelFileName(a_iLevel);
    return pFiles && !sName.empty() && pFiles->ExistsInData(sName.c_str());
}

bool oCQ1KGameLifeCycle::ResetLegacyGame()
{
    IKGameManager* pManager = m_bStarted ? LifeGameManager() : nullptr;
    if (!pManager)
        return false;
    pManager->NewGame();
    return true;
}

bool oCQ1KGameLifeCycle::ChangeLegacyLevel(int a_iLevel, int a_iSector)
{
    IKGameManager* pManager = m_bStarted ? LifeGameManager() : nullptr;
    if (!pManager)
        return false;
    pManager->SetNextLevel(a_iLevel & 0xF);
    pManager->SetNextSector(a_iSector);
    return pManager->ChangeLevel();
}

bool oCQ1KGameLifeCycle::NewRun(int a_iLevel, int a_iSector)
{
    CKGameLoop* pLoop = m_bStarted ? KGetGameLoop() : nullptr;
    CKLoadingManager* pLoader = pLoop ? pLoop->GetLoadingManager() : nullptr;
    if (!pLoader)
        return false;
    // The run before ends here: the new game manager unloads its level
    // without stopping the loop, and the game's start starts only a stopped
    // loop. Left running, the new level's hooks would never start (their
    // lives, the heroes' group life and its input map).
    bool bStopped = false;
    if (const CKTime* pTime = pLoop->GetTime())
    {
        if (pTime->GetState() == IKTime::Paused)
            pLoop->Resume();
        if (pTime->GetState() == IKTime::Running)
        {
            pLoop->Stop();
            bStopped = true;
        }
    }
    // A game file that does not read leaves the game as it was: it runs on.
    if (pLoader->ReadGameFile() != 1)
    {
        if (bStopped)
            pLoop->Start();
        return false;
    }
    IKGameManager* pManager = LifeGameManager();
    if (!pManager)
        return false;
    if (a_iLevel != oSQ1LegacyStartChoice::NoLevel)
    {
        pManager->SetNextLevel(a_iLevel);
        pManager->SetNextSector(a_iSector);
    }
    pManager->StartGame();
    return true;
}

void oCQ1KGameLifeCycle::Tick(const oSTime& a_rTime)
{
    ReportLegacyErrors();
    if (!m_bRunning)
        return;
    if (m_oQueries.m_pfnHasFocus && !m_oQueries.m_pfnHasFocus())
        return;
    if (m_bPaused)
    {
        const bool bStep = m_oQueries.m_pfnDeveloperMode && m_oQueries.m_pfnDeveloperMode() &&
                           m_oQueries.m_pfnStepKeyPressed && m_oQueries.m_pfnStepKeyPressed();
        if (!bStep)
            return;
    }
    if (m_bPendingFrame)
    {
        if (m_oQueries.m_pfnLoadFinished && m_oQueries.m_pfnLoadFinished() && m_oQueries.m_pfnRunSaveOperation)
            m_oQueries.m_pfnRunSaveOperation();
        m_bPendingFrame = false;
    }
    s_fLifeFrameTime = a_rTime.m_fDelta;
    if (m_pSync)
        m_pSync->BeforeLegacyFrame();
    if (LegacyFrameStep())
        ++m_uFrames;
    if (m_oQueries.m_pfnFramesStepped && m_oQueries.m_pfnFramesStepped())
        if (CKGameLoop* pLoop = KGetGameLoop())
            if (CKLoadingManager* pLoader = pLoop->GetLoadingManager())
                pLoader->JoinLoader();
    // What the frame met is said in the frame it happened.
    ReportLegacyErrors();
    if (m_pSync)
    {
        m_pSync->BeginSynchronisation();
        m_pSync->SynchroniseLegacyScene();
        m_pSync->EndSynchronisation(a_rTime);
    }
}

void oCQ1KGameLifeCycle::Stop()
{
    StopLegacyGame();
    m_bStarted = false;
    m_bRunning = false;
    m_bChosenLevel = false;
    m_bPendingFrame = false;
    m_pScene = nullptr;
}

int oCQ1KGameLifeCycle::GetLoadedLevel()
{
    return s_iLifeLoadedLevel;
}

int oCQ1KGameLifeCycle::GetCurrentSector()
{
    return s_iLifeCurrentSector.load();
}
