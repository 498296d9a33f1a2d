/*
 * Carries the engine from start to shutdown. RunFrame paces and measures a frame, runs the
 * scheduler and calls Update, which feeds the input, the user interface and the game; a false
 * answer from Update becomes a quit request. Window releases shape much of the code: while the
 * mouse is routed to the windows they are queued, otherwise they happen at once. Destroying a
 * window may end the engine itself, so the release walks report whether it still lives, and their
 * callers leave without touching a member when it does not.
 */
#include "Engine/Application/oIEngine.h"

#include "Kernel/Math/oRandom.h"
#include "Kernel/Memory/oLifeGuardedWalk.h"
#include "Kernel/Process/oSCommandLine.h"
#include "Kernel/Threads/oThread.h"
#include "Kernel/Time/oIClock.h"
#include "Engine/Application/oBuildInfo.h"
#include "Engine/Application/oCursor.h"
#include "Engine/Application/oEngineStartup.h"
#include "Engine/Application/oIRenderWindow.h"
#include "Engine/Application/oProgress.h"
#include "Engine/Application/oSUIManager.h"
#include "Engine/Application/oSystemServices.h"
#include "Engine/Scheduling/oSScheduler.h"
#include "Engine/Application/oIEngineGame.h"
#include "Engine/Graphs/oIShaderGraphInstance.h"
#include "Engine/Input/oCWindowsPadDriver.h"
#include "Engine/Input/oInputKeys.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Resources/oSArchiveManager.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <utility>

oMETA_CLASS_DEFINE_ABSTRACT(oIEngine, oIEngine::ClassId, oCNullClass, oEMetaRoute::Virtual)

oCColor oHighlightPulseRed(1.0f, 0.0f, 0.0f, 1.0f);
oCColor oHighlightPulseYellow(1.0f, 1.0f, 0.0f, 1.0f);

namespace
{
constinit oIEngine* s_pCurrentEngine = nullptr;
constinit float s_fEngineHighlightPhase = 0.0f;
constexpr float s_fEngineHighlightSpeed = 0.5f;

// Advances the highlight pulse by one frame.
void EngineAdvanceHighlightPulse(float a_fFrameTime)
{
    // The remainder keeps the phase below 1, and at speed 0.5 it wraps every 2 seconds. The sine's
    // argument is the phase times pi, so the sine rises from 0 to 1 and falls back without going
    // negative. fT thus swings between 0.6 and 1, which takes red from 0.8 to 1 and yellow from
    // 0.84 to 1.
    s_fEngineHighlightPhase = std::fmod(s_fEngineHighlightSpeed * a_fFrameTime + s_fEngineHighlightPhase, 1.0f);
    float fT = 0.6f + 0.4f * std::sin(s_fEngineHighlightPhase * s_fEngineHighlightSpeed * 2.0f * 3.14159265f);
    fT = fT < 0.0f ? 0.0f : fT > 1.0f ? 1.0f : fT;
    const float fS = 1.0f - fT;
    oHighlightPulseRed = oCColor(fS * 0.5f + fT, 0.0f, 0.0f, 1.0f);
    oHighlightPulseYellow = oCColor(fS * 0.6f + fT, fS * 0.6f + fT, 0.0f, 1.0f);
}

// The frame's state of a mouse button from its key.
oSUIMouseButton EngineMouseButton(uint32_t a_uKey, int32_t a_iDoubleKind)
{
    const oSInputKeyState& rKey = oGetInputKeyState(a_uKey);
    oSUIMouseButton oButton;
    oButton.m_bDown = rKey.IsHeld();
    oButton.m_bPressed = rKey.IsJustStroke();
    oButton.m_bReleased = rKey.IsJustReleased();
    // The left and right buttons pass kinds 0 and 1. The others pass -1, and their double-click
    // flag keeps its initial value.
    if (a_iDoubleKind >= 0)
        oButton.m_bDoubleClicked = oInputHasDoubleClick(static_cast<uint32_t>(a_iDoubleKind));
    return oButton;
}

// Callers can hold a reference and ask for switches without a null test: with no current command
// line they get an empty one that lives until the program ends.
const oSCommandLine& EngineCommandLine()
{
    static const oSCommandLine s_oEmpty;
    const oSCommandLine* pCommandLine = oGetCommandLine();
    return pCommandLine ? *pCommandLine : s_oEmpty;
}
} // namespace

oIEngine* oGetEngine()
{
    return s_pCurrentEngine;
}

oIEngine::oIEngine()
{
    // The newest engine becomes the current one. The destructor clears the pointer only while it
    // names the dying engine, so an older engine that ends later leaves the newer one in place.
    s_pCurrentEngine = this;
    m_oScreenShotAction.m_sName.AssignCStr("Take screen shot");
    m_oScreenShotAction.m_sGroup.AssignCStr("Engine");
    m_oScreenShotAction.SetKey(0, oEInputKey_PrintScreen, oSInputModifiers());
    m_oScreenShotAction.SetEngineAction();
    m_sName.AssignCStr("Trabex");
    // The seed counts whole seconds, so two engines built within the same second get the same one.
    oSRand(static_cast<uint32_t>(std::time(nullptr)));
}

oIEngine::~oIEngine()
{
    // The action is a member of this object, so it leaves the active list while it still exists.
    if (m_oScreenShotAction.IsActive())
        oGetActiveInputActions().Deactivate(m_oScreenShotAction);
    // Null after a Shutdown that ran to its end, where delete does nothing; otherwise the manager
    // is freed here.
    delete m_pUIManager;
    m_pUIManager = nullptr;
    // While this is still the current engine: window destructors ask it.
    DeleteRenderWindows();
    delete[] m_pMarker;
    if (s_pCurrentEngine == this)
        s_pCurrentEngine = nullptr;
}

// --- Render windows -----------------------------------------------------------------

void oIEngine::ReleaseRenderWindow(oIRenderWindow* a_pWindow)
{
    // Ignores null, a window of another engine and one already taken out, so releasing twice does
    // no harm outside the pump either.
    if (!a_pWindow || !m_vpRenderWindows.Find(a_pWindow))
        return;
    // The pump is still walking the windows and may be inside a handler of this very one, so the
    // destruction waits for CarryOutQueuedReleases.
    if (m_bInsideMessagePump)
    {
        QueueRenderWindowRelease(a_pWindow);
        return;
    }
    if (RemoveRenderWindow(a_pWindow))
        DestroyRenderWindow(a_pWindow);
}

// Keeps the window's address together with a guard on its place. The address alone could later
// belong to a new window; the guard tells that the queued one is gone.
oIEngine::oSQueuedRelease::oSQueuedRelease(oIRenderWindow& a_rWindow)
    : m_pWindow(&a_rWindow), m_oPlace(a_rWindow.GetEnginePlace())
{
}

void oIEngine::QueueRenderWindowRelease(oIRenderWindow* a_pWindow)
{
    // Only a window of the list is queued, once: a window released twice
    // inside the pump is destroyed once. The window is alive here, so a
    // queued entry whose place still lives and that names it is this window.
    if (!a_pWindow || !m_vpRenderWindows.Find(a_pWindow))
        return;
    for (const std::unique_ptr<oSQueuedRelease>& rpQueued : m_vpReleaseQueue)
        if (rpQueued->m_oPlace.IsAlive() && rpQueued->m_pWindow == a_pWindow)
            return;
    m_vpReleaseQueue.push_back(std::make_unique<oSQueuedRelease>(*a_pWindow));
}

// False means the engine ended during the walk, and both callers then return at once. While the
// pump's flag is set the walk only queues the windows, which stay in the list until the queue is
// carried out.
bool oIEngine::ReleaseSecondaryWindows()
{
    // Every window visited was in the list when the walk began, as the main
    // one was: two of them cannot share an address.
    const oIRenderWindow* pMain = GetMainRenderWindow();
    return oWalkLifeGuarded(
        m_vpRenderWindows.Data(), m_vpRenderWindows.Count(), m_oLife,
        [](oIRenderWindow& a_rWindow) -> const oCLifeAnchor& { return a_rWindow.GetEnginePlace(); },
        [this, pMain](oIRenderWindow& a_rWindow) {
            if (&a_rWindow != pMain)
                ReleaseRenderWindow(&a_rWindow);
        });
}

bool oIEngine::CarryOutQueuedReleases()
{
    // The queue is moved into a local first. A release queued while these windows are destroyed
    // lands in the emptied member and waits for the next call, and the loop's own storage outlives
    // the engine.
    const std::vector<std::unique_ptr<oSQueuedRelease>> vpQueue = std::exchange(m_vpReleaseQueue, {});
    const oCLifeGuard oAlive(m_oLife);
    for (const std::unique_ptr<oSQueuedRelease>& rpQueued : vpQueue)
    {
        // A window destroyed since it was queued is skipped before its address is used.
        if (!rpQueued->m_oPlace.IsAlive())
            continue;
        if (RemoveRenderWindow(rpQueued->m_pWindow))
            DestroyRenderWindow(rpQueued->m_pWindow);
        // Tested after each window, because the next turn would work on the members of a dead
        // engine.
        if (!oAlive.IsAlive())
            return false;
    }
    return true;
}

// --- Slots of the window engine ----------------------------------------------------------

void oIEngine::OnSettingsChanged()
{
}

void oIEngine::CreateRenderModule()
{
}

void oIEngine::DestroyRenderModule()
{
}

void oIEngine::OnStart()
{
}

void oIEngine::OnStop()
{
}

void oIEngine::StartRendering()
{
}

void oIEngine::StopRendering()
{
}

void oIEngine::RegisterScreenShotKey()
{
    oSInputActionList& rActions = oGetActiveInputActions();
    // A repeated call takes the action out and enters it again, so it is not listed twice and its
    // priority follows the current highest: 10 there gives 11 here.
    if (m_oScreenShotAction.IsActive())
        rActions.Deactivate(m_oScreenShotAction);
    m_oScreenShotAction.m_uPriority = rActions.m_uHighestPriority + 1;
    rActions.Activate(m_oScreenShotAction);
}

void oIEngine::UnregisterScreenShotKey()
{
    if (m_oScreenShotAction.IsActive())
        oGetActiveInputActions().Deactivate(m_oScreenShotAction);
}

// --- Resource services -----------------------------------------------------------------

void oIEngine::StartResources()
{
    oSResourceManager::Get().Start();
}

void oIEngine::LoadArchives(const char* a_pSettingsPath)
{
    oSArchiveManager::Get().InitCooking(a_pSettingsPath ? a_pSettingsPath : "", EngineCommandLine());
}

void oIEngine::ReleaseAllResources()
{
    oSResourceManager::Get().ReleaseEverything();
}

void oIEngine::ShutdownArchives()
{
    oSArchiveManager::Get().Shutdown();
}

void oIEngine::ReleaseQueuedResources(bool a_bRepeat)
{
    oSResourceManager::Get().ReleaseQueued(a_bRepeat);
}

void oIEngine::AppendBuildText(oCString& a_rsOut) const
{
    oAppendVersionText(a_rsOut);
}

void oIEngine::RunFrameScheduler(const oSTime& a_rTime)
{
    // The last step: nothing of the engine follows a frame step that ended the scheduler.
    if (oSScheduler* pScheduler = *oGetFrameScheduler())
        (void)pScheduler->Run(a_rTime);
}

// --- Start and shutdown -----------------------------------------------------------------

void oIEngine::PrepareStart()
{
    oProgressUseEngine(this);
    // The matching oProgressEnd closes StartUp, so the creation of the root state and the game's
    // setup, which lie between the two, fall inside the progress.
    oProgressBegin(-FLT_MAX);
    // Starts the clock at now, so the first frame is not measured from zero. The time StartUp
    // takes still counts into that frame, where the cap in RunFrame limits it.
    m_iPreviousTimestamp = oGetClock().NowMicroseconds();
    m_iTotalTime = m_iPreviousTimestamp;
}

// Builds an equal object and function pair on each call. That lets Shutdown name the reader that
// StartUp registered without having kept it.
oSEngineSettingsReader oIEngine::GetSettingsReader()
{
    oSEngineSettingsReader oReader;
    oReader.m_pObject = this;
    oReader.m_pfnRead = &oIEngine::EngineSettingsReader;
    return oReader;
}

// A static function, to fit the reader's plain function pointer. The cast is valid because
// GetSettingsReader stored this same oIEngine pointer.
void oIEngine::EngineSettingsReader(void* a_pEngine, const oSIniFile& a_rAccessor)
{
    static_cast<oIEngine*>(a_pEngine)->ReadSettings(a_rAccessor);
}

void oIEngine::ReadSettings(const oSIniFile& a_rAccessor)
{
    oCEngineSettings& rSettings = oCEngineSettings::Get();
    rSettings.ReadSettings(a_rAccessor);
    const oSEngineSettingsValues& rValues = rSettings.GetValues();
    m_iLowFrameRate = rValues.m_iLowFps;
    // A divisor below 1 is kept as 0: slow mode then leaves the time as it is.
    m_uSlowModeDivisor = rValues.m_iSlowMode > 0 ? static_cast<uint32_t>(rValues.m_iSlowMode) : 0u;
    // Reading the settings again overwrites what ToggleSimulateLowRate had switched; slow mode
    // itself is not touched, only its divisor.
    m_bSimulateLowRate = rValues.m_bSimulateLowFps;
    oCWindowsPadDriver::SetReadingSwitches(rValues.m_bWindowsPadDriverHid, rValues.m_bWindowsPadDriverWinmm);
}

void oIEngine::StartUp()
{
    CreateRenderModule();
    // Freed first, so a second StartUp with no Shutdown between them leaves no block behind.
    delete[] m_pMarker;
    m_pMarker = new uint8_t[1]();
    StartResources();
    m_oModules.Collect();

    oCEngineSettings& rSettings = oCEngineSettings::Get();
    const oSIniFile& rAccessor = rSettings.GetSettingsFilePath();
    const oSCommandLine& rCommandLine = EngineCommandLine();
    oSetCookedVariantsEnabled(oReadCookedVariantsSetting(rAccessor, rCommandLine.HasArg("-enablecookedvariants"),
                                                         rCommandLine.HasArg("-disablecookedvariants")));
    m_oModules.BindAll(rSettings);
    m_oModules.StartWindowless();
    // Keeps the registration single over repeated starts; Shutdown clears the flag when it removes
    // the reader.
    if (!m_bReaderRegistered)
    {
        rSettings.AddReader(GetSettingsReader());
        m_bReaderRegistered = true;
    }
    // Applied before OnStart, the archives and the rendering, so these already run with the values
    // read.
    ReadSettings(rSettings.GetAccessor());

    oCString sBuildText;
    AppendBuildText(sBuildText);
    m_oBuildWatermark.SetText(sBuildText.GetText());
    m_oBuildWatermark.SetPlacement(-8.0f, -8.0f, oEGfxAlign::Right, oEGfxAlign::Right);
    m_oBuildWatermark.SetShown(true);
    m_oSecondWatermark.SetPlacement(-8.0f, 8.0f, oEGfxAlign::Right, oEGfxAlign::Left);
    m_oSecondWatermark.SetShown(true);

    OnStart();
    LoadArchives(rSettings.GetAccessor().Path.GetText());
    // Made before the rendering starts, but its skin waits until the rendering runs and the
    // modules have been told.
    if (!m_pUIManager)
        m_pUIManager = new oSUIManager;
    StartRendering();
    m_oModules.NotifyRenderingStarted();
    m_pUIManager->InitSkin();
    RegisterScreenShotKey();
    oProgressEnd();
}

void oIEngine::Shutdown()
{
    UnregisterScreenShotKey();
    oCEngineSettings& rSettings = oCEngineSettings::Get();
    if (m_bReaderRegistered)
    {
        rSettings.RemoveReader(GetSettingsReader());
        m_bReaderRegistered = false;
    }
    OnStop();
    m_oModules.NotifyRenderingStopping();
    // The secondary windows go first and the main one stays for the steps below. On false the
    // engine is gone and none of those steps may run.
    if (!ReleaseSecondaryWindows())
        return;
    // Gives up only the view and the target while the resources and the rendering still exist; the
    // window itself lasts until StopRendering has returned.
    if (oIRenderWindow* pMain = GetMainRenderWindow())
        pMain->ReleaseViewAndTarget();
    // Emptied while the resources are still there, but deleted only after the main window's
    // release.
    if (m_pUIManager)
        m_pUIManager->Clear();
    oReleaseShaderGraphRenderTargets();
    ReleaseAllResources();
    StopRendering();
    // Asked for again rather than remembered, since a step in between may have released the
    // window.
    if (oIRenderWindow* pMain = GetMainRenderWindow())
        ReleaseRenderWindow(pMain);
    delete m_pUIManager;
    m_pUIManager = nullptr;
    m_oModules.ShutdownAll();
    ShutdownArchives();
    DestroyRenderModule();
    delete[] m_pMarker;
    m_pMarker = nullptr;
    rSettings.Shutdown();
    m_sDisplayName.Reset();
    m_sName.Reset();
    m_oBuildWatermark.ClearText();
    m_oSecondWatermark.ClearText();
}

// --- Quit ---------------------------------------------------------------------------

void oIEngine::RequestQuit(bool a_bReleaseWindows)
{
    // Raised before anything is called, so the game and the window code run from here already see
    // the quit.
    m_bQuitRequested = true;
    // Once asked for, the release of the windows stays asked for: a later request with false does
    // not take it back.
    m_bReleaseWindows = m_bReleaseWindows || a_bReleaseWindows;
    if (a_bReleaseWindows)
    {
        if (m_pGame && m_pGame->IsActive())
            m_pGame->OnQuitRequested();
        if (!ReleaseSecondaryWindows())
            return;
        // Tested anew, because OnQuitRequested and the window releases may have deactivated or
        // detached the game.
        if (m_pGame && m_pGame->IsActive())
        {
            // Taken once, so both calls get the same time whatever popping the states does to the
            // game's own.
            const oSTime oLast = m_pGame->GetLastFrameTime();
            m_pGame->PopAllStates(oLast);
            m_pGame->OnDeactivate(oLast);
        }
    }
    ReleaseQueuedResources(true);
}

void oIEngine::RequestQuitAbortingLoading()
{
    // Only two flags change: no state is popped and no window or resource is released, so a
    // loading step under way keeps what it uses.
    m_bQuitRequested = true;
    m_bAbortLoading = true;
}

// --- Frames ---------------------------------------------------------------------------

int64_t oIEngine::GetFramePeriod() const
{
    const oSEngineSettingsValues& rValues = oCEngineSettings::Get().GetValues();
    // In microseconds, where 0 means no wait. A maximum of 60 gives 16666, as the integer division
    // drops the rest; the test keeps a maximum of 0 from dividing by zero.
    int64_t iPeriod = rValues.m_iMaxFps != 0 ? 1000000 / int64_t(rValues.m_iMaxFps) : 0;
    int64_t iRate = 0;
    // Without a focus query the engine counts as focused. Lost focus goes before the simulated low
    // rate, and whichever applies replaces the maximum even when it is the faster one. A chosen
    // rate of 0 leaves the maximum in force.
    const oFnFocusQuery pfnFocus = oGetFocusQuery();
    if (pfnFocus && !pfnFocus() && !rValues.m_bRunIfNoFocus)
        iRate = rValues.m_iFpsIfNoFocus;
    else if (m_bSimulateLowRate)
        iRate = m_iLowFrameRate;
    if (iRate != 0)
        iPeriod = 1000000 / iRate;
    return iPeriod;
}

void oIEngine::RunFrame()
{
    oIClock& rClock = oGetClock();
    // Measured from the previous frame's stamp, so the work done since then counts into the
    // period. With a period of 16666 and 10000 used, 6666 remain: 5666 are slept and the rest is
    // spun away.
    const int64_t iTarget = m_iPreviousTimestamp + GetFramePeriod();
    int64_t iNow = rClock.NowMicroseconds();
    m_iLastFrameWork = m_iPreviousTimestamp != 0 && iNow > m_iPreviousTimestamp ? iNow - m_iPreviousTimestamp : 0;
    if (iNow < iTarget)
    {
        const int64_t iRemaining = iTarget - iNow;
        // A sleep may last longer than asked, so it ends 1000 microseconds early and the loop
        // below meets the target against the clock.
        if (iRemaining > 1000)
            oSleepMicroseconds(iRemaining - 1000);
        for (iNow = rClock.NowMicroseconds(); iNow < iTarget; iNow = rClock.NowMicroseconds())
            oCpuPause();
    }
    // A clock that went back gives a zero frame, never a negative one.
    int64_t iDelta = iNow > m_iPreviousTimestamp ? iNow - m_iPreviousTimestamp : 0;
    // Slows the engine's time but not the pacing, which has already used real time: with a divisor
    // of 4, 16000 microseconds count as 4000.
    if (m_bSlowMode && m_uSlowModeDivisor != 0)
        iDelta /= m_uSlowModeDivisor;
    // A long stall becomes one frame of at most this length, so the game does not leap ahead.
    if (iDelta >= MaxFrameMicroseconds)
        iDelta = MaxFrameMicroseconds;
    // The real time is stored, not the shortened one, so what the cap cut off is not made up in
    // the next frame.
    m_iPreviousTimestamp = iNow;
    m_iTotalTime += iDelta;

    const float fFrameTime = static_cast<float>(iDelta) * 0.000001f;
    const float fTotalSeconds = static_cast<float>(m_iTotalTime) * 0.000001f;
    ++m_uFramesSinceRateUpdate;
    // Counts engine time, since the total grows by the divided and capped delta. 90 frames over
    // 1.5 such seconds give a rate of 60.
    const float fSinceRateUpdate = fTotalSeconds - m_fLastRateUpdate;
    if (fSinceRateUpdate > 1.0f)
    {
        m_fFramesPerSecond = static_cast<float>(m_uFramesSinceRateUpdate) / fSinceRateUpdate;
        m_uFramesSinceRateUpdate = 0;
        m_fLastRateUpdate = fTotalSeconds;
    }

    m_fFrameTime = fFrameTime;
    m_fGameTime += fFrameTime;
    const oSTime oTime{fFrameTime, m_fGameTime};
    RunFrameScheduler(oTime);
    if (!Update(oTime))
        RequestQuit(true);
    ReleaseQueuedResources(false);
    EngineAdvanceHighlightPulse(fFrameTime);
    // The signal's flag stays up until the next start, so the second test keeps the request from
    // being repeated every frame. The windows are left to the stop, which asks for their release.
    if (oIsEngineSignalQuitPending() && !m_bQuitRequested)
        RequestQuit(false);
}

bool oIEngine::Update(const oSTime& a_rTime)
{
    // The screenshot key's callback: the request is carried out by the
    // window engine when it presents the frame.
    if (m_oScreenShotAction.IsActive() && m_oScreenShotAction.IsJustStroke())
        RequestScreenShot();
    oIRenderWindow* pMain = GetMainRenderWindow();
    if (pMain && oGetCursorHiddenRequest() == 2)
        pMain->SetCursorPosition(INT32_MAX, INT32_MAX);
    if (pMain)
    {
        int32_t iX = 0, iY = 0, iWidth = 0, iHeight = 0;
        pMain->GetMousePosition(iX, iY);
        pMain->GetClientSize(iWidth, iHeight);
        oInputUpdateMouse(static_cast<float>(iX), static_cast<float>(iY), static_cast<float>(iWidth),
                          static_cast<float>(iHeight));
    }
    for (uint32_t i = 0; i < m_vpRenderWindows.Count(); ++i)
    {
        oIRenderWindow* pWindow = m_vpRenderWindows[i];
        int32_t iX = 0, iY = 0;
        pWindow->GetMousePosition(iX, iY);
        // Subtracted in 64 bits, because two far-apart 32-bit positions could overflow. The last
        // position is replaced only after both differences are taken: 100 and then 130 gives 30.
        pWindow->m_aiMouseMovement[0] = static_cast<int32_t>(int64_t(iX) - pWindow->m_aiLastMouse[0]);
        pWindow->m_aiMouseMovement[1] = static_cast<int32_t>(int64_t(iY) - pWindow->m_aiLastMouse[1]);
        pWindow->m_aiLastMouse[0] = iX;
        pWindow->m_aiLastMouse[1] = iY;
    }
    // Comes before the game's update, so the game sees in the same frame what the handlers
    // changed.
    PumpUserInterface(a_rTime);

    // Without a game the engine runs on until something else asks it to quit, whereas a game that
    // is set but not active ends the run.
    if (!m_pGame)
        return true;
    if (!m_pGame->IsActive())
        return false;
    if (!m_pGame->Update(a_rTime))
        return false;
    m_pGame->PostUpdate(a_rTime);
    // Asked after PostUpdate, so a game that pops its last state there ends the run in this frame.
    return m_pGame->GetStateCount() != 0;
}

void oIEngine::PumpUserInterface(const oSTime& a_rTime)
{
    if (m_pUIManager)
        m_pUIManager->Update(a_rTime);

    oSUIMouseState oMouse;
    oMouse.m_aButtons[oSUIMouseState::Left] = EngineMouseButton(oEInputKey_MouseLeft, 0);
    oMouse.m_aButtons[oSUIMouseState::Right] = EngineMouseButton(oEInputKey_MouseRight, 1);
    oMouse.m_aButtons[oSUIMouseState::Middle] = EngineMouseButton(oEInputKey_MouseMiddle, -1);
    oMouse.m_aButtons[oSUIMouseState::Back] = EngineMouseButton(oEInputKey_MouseBack, -1);
    oMouse.m_aButtons[oSUIMouseState::Forward] = EngineMouseButton(oEInputKey_MouseForward, -1);
    // Up wins when both wheel keys are held in one frame.
    oMouse.m_iWheel = oGetInputKeyState(oEInputKey_MouseWheelUp).IsHeld()     ? 1
                      : oGetInputKeyState(oEInputKey_MouseWheelDown).IsHeld() ? -1
                                                                               : 0;

    // The old value is kept and put back, so a nested pump does not end the outer one's
    // protection. Only the outermost pump carries out the queue.
    const bool bWasInside = ExchangeInsideMessagePump(true);
    // The manager and the count are read on each turn, because a handler may drop the manager or
    // add a window.
    for (uint32_t i = 0; m_pUIManager && i < m_vpRenderWindows.Count(); ++i)
    {
        oIRenderWindow* pWindow = m_vpRenderWindows[i];
        if (!pWindow->IsActive())
            continue;
        int32_t iX = 0, iY = 0, iWidth = 0, iHeight = 0;
        pWindow->GetMousePosition(iX, iY);
        pWindow->GetClientSize(iWidth, iHeight);
        // The bounds are strict: a position of 0 counts as outside, and in a width of 800 the last
        // column inside is 799.
        const bool bMouseInside = iX > 0 && iY > 0 && iX < iWidth && iY < iHeight;
        oMouse.m_bHasSystemPointer = pWindow->QueryPointer(oMouse.m_aiSystemPointer[0], oMouse.m_aiSystemPointer[1]);
        // The focused window gets the mouse even beyond its edges, so a drag can go on there;
        // another window gets it only while the pointer is over it.
        if (pWindow->HasFocus() || bMouseInside)
            m_pUIManager->RouteMouse(pWindow->GetDesktop(), iX, iY, &oMouse);
    }
    // With no outer pump, a release asked for by the text and key handlers below acts at once. No
    // window pointer is held past this line.
    m_bInsideMessagePump = bWasInside;

    if (m_pUIManager)
    {
        // Copies: a handler may type into the input module again.
        const oCString sText = oGetInputTypedText();
        const oCTVector<uint32_t> vCodes = oGetInputTypedCodes();
        // The cast keeps a byte above 127 positive where char is signed: 0xE9 arrives as 233. Text
        // and codes go in separate passes, each with 0 for the other argument.
        for (uint32_t i = 0; i < sText.Length(); ++i)
            m_pUIManager->RouteCharacter(0, static_cast<uint8_t>(sText.GetText()[i]));
        for (uint32_t i = 0; i < vCodes.Count(); ++i)
            m_pUIManager->RouteCharacter(vCodes[i], 0);
    }
    // Done without a manager too, so that unread text does not pile up for a later frame.
    oInputClearTyped();

    for (uint32_t uKey = 0; m_pUIManager && uKey < oInputKeyCount; ++uKey)
    {
        // The left button has gone out with the mouse state alone; the other mouse keys are routed
        // here as well.
        if (uKey == oEInputKey_MouseLeft)
            continue;
        const oSInputKeyState& rKey = oGetInputKeyState(uKey);
        if (!rKey.HasChanged() || rKey.IsSuppressed())
            continue;
        // The release goes out first, so a key let go and struck again within one frame ends as
        // pressed.
        if (rKey.IsJustReleased())
            m_pUIManager->RouteKey(uKey, false);
        if (rKey.IsJustStroke())
        {
            // Keys and pads leave the pointer resting; the mouse's own keys
            // (buttons, double clicks, wheel) do not. Told before the key
            // is routed: a menu its handler opens finds the pointer resting.
            if (uKey < oEInputKey_MouseLeft || uKey > oEInputKey_MouseWheelDown)
                m_pUIManager->RestPointer();
            m_pUIManager->RouteKey(uKey, true);
        }
    }

    // The last thing done: nothing of the engine follows.
    if (!bWasInside)
        (void)CarryOutQueuedReleases();
}

// --- Flags ----------------------------------------------------------------------------

void oIEngine::SetSlowMode(bool a_bOn)
{
    if (m_bSlowMode == a_bOn)
        return;
    m_bSlowMode = a_bOn;
    OnSettingsChanged();
}

bool oIEngine::ToggleSlowMode()
{
    m_bSlowMode = !m_bSlowMode;
    OnSettingsChanged();
    return m_bSlowMode;
}

bool oIEngine::ToggleSimulateLowRate()
{
    m_bSimulateLowRate = !m_bSimulateLowRate;
    OnSettingsChanged();
    return m_bSimulateLowRate;
}

bool oIEngine::ToggleVSync()
{
    SetVSync(!GetVSync());
    OnSettingsChanged();
    // Read back instead of assumed, so the caller learns what SetVSync left in force.
    return GetVSync();
}

// --- Name and main window ----------------------------------------------------------------

void oIEngine::SetName(const char* a_pName)
{
    m_sName.AssignCStr(a_pName ? a_pName : "");
}

void oIEngine::ListScreenNames(oCTVector<oCString>&) const {}

bool oIEngine::HasMainWindow() const
{
    return GetMainRenderWindow() != nullptr;
}

void oIEngine::SetMainWindowTitle(const char* a_pTitle)
{
    if (oIRenderWindow* pMain = GetMainRenderWindow())
        pMain->SetTitle(a_pTitle);
}

int32_t oIEngine::DrawLoadingProgress(int32_t a_iKind, const oSProgressReport& a_rReport)
{
    oIRenderWindow* pMain = GetMainRenderWindow();
    // Progress can be reported before the main window exists or after it has gone; the answer is
    // then 0.
    return pMain ? pMain->DrawProgress(a_iKind, a_rReport) : 0;
}

bool oIEngine::HasFocus() const
{
    // Focus on a secondary window counts as well, not only on the main one.
    for (uint32_t i = 0; i < m_vpRenderWindows.Count(); ++i)
        if (m_vpRenderWindows[i]->HasFocus())
            return true;
    return false;
}
