#include "Common/Reflection/oMetaRegistry.h"
#include "Kernel/Time/oIClock.h"
#include "Common/Files/oFilesTestFolder.h"
#include "Engine/Application/oBuildInfo.h"
#include "Engine/Application/oCEngineApplication.h"
#include "Engine/Application/oCEngineSettings.h"
#include "Engine/Application/oEngineStartup.h"
#include "Engine/Application/oIEngine.h"
#include "Engine/Application/oIEngineModule.h"
#include "Engine/Application/oIRenderWindow.h"
#include "Engine/Application/oIRenderWindowMgr.h"
#include "Engine/Application/oProgress.h"
#include "Engine/Application/oSUIManager.h"
#include "Engine/Application/oSystemServices.h"
#include "Engine/Game/oIGame.h"
#include "Engine/Game/oIGameState.h"
#include "Engine/Input/oInputKeys.h"
#include "Engine/UiToolkit/oCUIDesktop.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>
#include <string>
#include <utility>
#include <vector>

// A root state the engine's start creates through its meta class.
class oCEngineTestRootGs : public oIGameState
{
    oMETA_CLASS_DECLARE(oCEngineTestRootGs);

public:
    oGAME_STATE_VIRTUALS()
};
// The application tests pass this class's identifier to oCEngineApplication, and the start makes
// the root state from it. The class must therefore be known to the meta registry, which the
// fixture's suite setup takes care of.
oMETA_CLASS_DEFINE_CONCRETE(oCEngineTestRootGs, 0x7E572501, oIGameState, oEMetaRoute::Virtual)

namespace
{
std::vector<std::string> g_vEngineLog;

// Time stands still except that every read moves it on by the tick (the
// spinning limiter sees time pass) and a sleep moves it on at once.
class oCEngineTestClock : public oIClock
{
public:
    // Installs itself and remembers the clock it replaces. The destructor puts that one back, so
    // test clocks must end in the reverse order of their creation.
    oCEngineTestClock() { m_pPrevious = oSetClock(this); }
    ~oCEngineTestClock() override { oSetClock(m_pPrevious); }
    int64_t NowMicroseconds() override
    {
        // Returns the time before the tick: with the defaults the first read gives 1000000 and the
        // next 1000001. With a tick of 0 time moves by sleeps and by the test alone, and a loop
        // that waits by reading the clock would not end.
        const int64_t iNow = m_iNow;
        m_iNow += m_iTick;
        return iNow;
    }
    void SleepMicroseconds(int64_t a_iMicroseconds) override
    {
        ++m_iSleeps;
        m_iSlept += a_iMicroseconds;
        // A negative sleep does not turn the clock back, though it still counts as a sleep and
        // enters the sum in m_iSlept.
        m_iNow += a_iMicroseconds > 0 ? a_iMicroseconds : 0;
    }
    int64_t m_iNow = 1000000;
    int64_t m_iTick = 1;
    int64_t m_iSleeps = 0;
    int64_t m_iSlept = 0;

private:
    oIClock* m_pPrevious = nullptr;
};

class oCEngineTestWindow : public oIRenderWindow
{
public:
    // The counter is optional. When given, it is written from the destructor, so it must live
    // longer than whatever owns the window.
    explicit oCEngineTestWindow(uint32_t a_uId, int* a_piDestroyed = nullptr) : m_piDestroyed(a_piDestroyed)
    {
        m_uId = a_uId;
    }
    ~oCEngineTestWindow() override
    {
        if (m_piDestroyed)
            ++*m_piDestroyed;
    }
    bool HasFocus() const override { return m_bFocus; }
    void GetClientSize(int32_t& a_riWidth, int32_t& a_riHeight) const override
    {
        a_riWidth = 640;
        a_riHeight = 480;
    }
    void GetMousePosition(int32_t& a_riX, int32_t& a_riY) const override
    {
        a_riX = m_aiMouse[0];
        a_riY = m_aiMouse[1];
    }
    void ReleaseViewAndTarget() override { g_vEngineLog.push_back("ReleaseViewAndTarget"); }
    int* m_piDestroyed;
    bool m_bFocus = false;
    int32_t m_aiMouse[2] = {10, 10};
};

// Logs the slots the start and the shutdown drive.
class oCEngineTestEngine : public oIEngine
{
public:
    void CreateRenderModule() override { g_vEngineLog.push_back("CreateRenderModule"); }
    void DestroyRenderModule() override { g_vEngineLog.push_back("DestroyRenderModule"); }
    void OnStart() override { g_vEngineLog.push_back("OnStart"); }
    void OnStop() override { g_vEngineLog.push_back("OnStop"); }
    void StartRendering() override { g_vEngineLog.push_back("StartRendering"); }
    void StopRendering() override { g_vEngineLog.push_back("StopRendering"); }
    // Logs and then runs the base version, because the start test also checks that the screenshot
    // action really became active. Most other slots here are replaced by a log entry, so no
    // renderer or archive is touched.
    void RegisterScreenShotKey() override
    {
        g_vEngineLog.push_back("RegisterScreenShotKey");
        oIEngine::RegisterScreenShotKey();
    }
    void UnregisterScreenShotKey() override
    {
        g_vEngineLog.push_back("UnregisterScreenShotKey");
        oIEngine::UnregisterScreenShotKey();
    }
    void StartResources() override { g_vEngineLog.push_back("StartResources"); }
    void LoadArchives(const char*) override { g_vEngineLog.push_back("LoadArchives"); }
    void ReleaseAllResources() override { g_vEngineLog.push_back("ReleaseAllResources"); }
    void ShutdownArchives() override { g_vEngineLog.push_back("ShutdownArchives"); }
    void ReleaseQueuedResources(bool a_bRepeat) override
    {
        // The flag is part of the entry, which lets the logs tell a quit's full release from the
        // single one a frame makes.
        g_vEngineLog.push_back(a_bRepeat ? "ReleaseQueued(all)" : "ReleaseQueued(one)");
    }
    // Counted instead of logged, so the expected logs of tests that run frames hold no entry for
    // it.
    void RunFrameScheduler(const oSTime&) override { ++m_iSchedulerRuns; }

    // Gives an engine that was not started a user interface manager, which the pump tests need.
    // The start makes its own, so tests that start the engine do not call this.
    void MakeUIManager() { m_pUIManager = new oSUIManager; }
    void SetSlowModeDivisor(uint32_t a_uDivisor) { m_uSlowModeDivisor = a_uDivisor; }
    int m_iSchedulerRuns = 0;
};

// Merely constructing a module makes the start find it: the tests declare modules and register
// them nowhere. The name prefixes the log entries, so "B.Start" tells which module was called.
class oCEngineTestModule : public oIEngineModule
{
public:
    explicit oCEngineTestModule(const char* a_pName) : m_sName(a_pName) {}
    void ApplySettings(const oSIniFile&) override { Log("ApplySettings"); }
    void Start() override { Log("Start"); }
    void OnRenderingStarted() override { Log("RenderingStarted"); }
    void OnRenderingStopping() override { Log("RenderingStopping"); }
    void Shutdown() override { Log("Shutdown"); }
    const char* GetModuleName() const override { return m_sName.c_str(); }
    void Log(const char* a_pWhat) { g_vEngineLog.push_back(m_sName + "." + a_pWhat); }
    std::string m_sName;
};

// Its answers are plain fields a test sets beforehand: whether it is active, what Update returns
// and how many states remain. They are independent of each other, so a test can combine them at
// will.
class oCEngineTestGame : public oIGame
{
public:
    void Setup(oIGameState* a_pRoot) override
    {
        g_vEngineLog.push_back("Game.Setup");
        m_pSetupRoot = a_pRoot;
    }
    void CreateUiDesktop() override { g_vEngineLog.push_back("Game.CreateUiDesktop"); }
    oIMetaClass* GetRootStateClass() const override { return m_pRootClass; }
    void OnQuitRequested() override { g_vEngineLog.push_back("Game.OnQuitRequested"); }
    void PopAllStates(const oSTime&) override { g_vEngineLog.push_back("Game.PopAllStates"); }
    void OnDeactivate(const oSTime&) override
    {
        g_vEngineLog.push_back("Game.OnDeactivate");
        // From here on the game reports itself inactive, as a deactivated game would, and a test
        // that needs it active must set the field again.
        m_bTestActive = false;
    }
    bool Update(const oSTime&) override
    {
        g_vEngineLog.push_back("Game.Update");
        return m_bUpdateAnswer;
    }
    void PostUpdate(const oSTime&) override { g_vEngineLog.push_back("Game.PostUpdate"); }
    bool IsActive() const override { return m_bTestActive; }
    uint32_t GetStateCount() const override { return m_uTestStates; }

    oIGameState* m_pSetupRoot = nullptr;
    // Null means that the game offers no default root state class. UnregisteredClassesStopTheStart
    // depends on that.
    oIMetaClass* m_pRootClass = nullptr;
    bool m_bTestActive = true;
    bool m_bUpdateAnswer = true;
    uint32_t m_uTestStates = 1;
};

// Keeps the engine settings' limiter values, the focus query and the input
// keys as they were.
class oEngineTest : public ::testing::Test
{
protected:
    // Runs once before the first test of the suite. The registries must exist before they can be
    // updated, and the tests that start the engine create their root state from a class identifier
    // in them.
    static void SetUpTestSuite()
    {
        oEnsureMetaRegistries();
        oUpdateMetaRegistry();
    }
    void SetUp() override
    {
        g_vEngineLog.clear();
        // A copy of the values, taken before a test writes to them. GetValues gives a reference to
        // the one global set, so without the copy a frame limit set in one test would slow or
        // stall the next.
        m_oSavedValues = oCEngineSettings::Get().GetValues();
        oInputResetKeys();
    }
    void TearDown() override
    {
        oCEngineSettings::Get().GetValues() = m_oSavedValues;
        oSetFocusQuery(nullptr);
        oProgressUseEngine(nullptr);
        oInputResetKeys();
    }
    oSEngineSettingsValues m_oSavedValues;
};

bool EngineTestNoFocus()
{
    return false;
}
bool EngineTestFocus()
{
    return true;
}

// Sets the clock to the point where the frame's work is done, runs one frame and checks when it
// ended, what time the game was given and whether the limiter slept. At 60 frames per second the
// period is 1000000 / 60 = 16666 us; after 1000 us of work 15666 us remain, enough to sleep.
TEST_F(oEngineTest, LimiterPeriodsCapsAndSlowMode)
{
    struct oSCase
    {
        const char* m_pName;
        int32_t m_iMaxFps;
        oFnFocusQuery m_pfnFocus;
        bool m_bRunIfNoFocus;
        bool m_bSimulateLow;
        bool m_bSlow;
        uint32_t m_uDivisor;
        int64_t m_iWork;         // time the frame's work took before the limiter
        int64_t m_iPeriod;       // the limiter's period
        int64_t m_iDelta;        // the frame time handed to the game, microseconds
        bool m_bSlept;
    };
    // The game's time is the frame's length, cut at 100000 us and then divided in slow mode.
    // Without focus the limit of 5 frames per second gives a period of 200000 us, but the game is
    // handed 100000. The simulated low rate is 8, hence 1000000 / 8 = 125000 us. In slow mode
    // 16000 us become 16000 / 10 = 1600, while a divisor of 0 leaves them whole.
    const oSCase aCases[] = {
        {"no limit", 0, nullptr, true, false, false, 10, 5000, 0, 5000, false},
        {"no limit, long frame capped", 0, nullptr, true, false, false, 10, 250000, 0, 100000, false},
        {"60 fps", 60, nullptr, true, false, false, 10, 1000, 16666, 16666, true},
        {"60 fps, 966 us left are spun", 60, nullptr, true, false, false, 10, 15700, 16666, 16666, false},
        {"60 fps, exactly 1000 us left are spun", 60, nullptr, true, false, false, 10, 15666, 16666, 16666, false},
        {"focus lost, no run", 60, &EngineTestNoFocus, false, false, false, 10, 1000, 200000, 100000, true},
        {"focus lost, run", 60, &EngineTestNoFocus, true, false, false, 10, 1000, 16666, 16666, true},
        {"focus kept, no run", 60, &EngineTestFocus, false, false, false, 10, 1000, 16666, 16666, true},
        {"simulated low rate", 60, nullptr, true, true, false, 10, 1000, 125000, 100000, true},
        {"slow mode", 0, nullptr, true, false, true, 10, 16000, 0, 1600, false},
        {"slow mode with divisor 0", 0, nullptr, true, false, true, 0, 16000, 0, 16000, false},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        // Must be in place before the engine takes its first timestamp, or the start time would
        // come from the real clock.
        oCEngineTestClock oClock;
        oSEngineSettingsValues& rValues = oCEngineSettings::Get().GetValues();
        rValues.m_iMaxFps = rCase.m_iMaxFps;
        rValues.m_bRunIfNoFocus = rCase.m_bRunIfNoFocus;
        // The rate behind the period of 200000 us in the row without focus.
        rValues.m_iFpsIfNoFocus = 5;
        oSetFocusQuery(rCase.m_pfnFocus);
        oCEngineTestEngine oEngine;
        oEngine.SetSimulateLowRate(rCase.m_bSimulateLow);
        oEngine.SetSlowMode(rCase.m_bSlow);
        oEngine.SetSlowModeDivisor(rCase.m_uDivisor);
        EXPECT_EQ(oEngine.GetFramePeriod(), rCase.m_iPeriod);
        oEngine.PrepareStart();
        const int64_t iStart = oEngine.GetPreviousTimestamp();
        // Stands for the work done since the frame before: the limiter sees this much time already
        // used up.
        oClock.m_iNow = iStart + rCase.m_iWork;
        oEngine.RunFrame();
        // The previous timestamp is now the end of this frame, after any wait, so the difference
        // is the frame's real length.
        const int64_t iWaited = oEngine.GetPreviousTimestamp() - iStart;
        // The spin reads the clock once per turn; it overshoots by one tick at most.
        const int64_t iExpectedEnd = rCase.m_iWork > rCase.m_iPeriod ? rCase.m_iWork : rCase.m_iPeriod;
        EXPECT_GE(iWaited, iExpectedEnd);
        EXPECT_LE(iWaited, iExpectedEnd + 2);
        // The frame time is a number of seconds, so it is scaled to microseconds; the 3 us of room
        // cover the clock's ticks and rounding.
        EXPECT_NEAR(oEngine.GetFrameTime() * 1e6, static_cast<double>(rCase.m_iDelta), 3.0);
        // Total time grows by the time handed to the game, not by the time that passed. In the
        // capped row 250000 us go by and the total moves on by 100000.
        EXPECT_EQ(oEngine.GetTotalTime() - iStart, static_cast<int64_t>(oEngine.GetFrameTime() * 1e6 + 0.5));
        EXPECT_EQ(oClock.m_iSleeps != 0, rCase.m_bSlept);
        EXPECT_EQ(oEngine.m_iSchedulerRuns, 1);
        oSetFocusQuery(nullptr);
    }
}

// Looks at the length of the sleep, which the limiter table leaves open. The sleep is rounded up
// to whole milliseconds, and the remainder is spun because a sleep alone would not hit the period
// to the microsecond.
TEST_F(oEngineTest, SleepLeavesOneMillisecondToSpin)
{
    oCEngineTestClock oClock;
    oCEngineSettings::Get().GetValues().m_iMaxFps = 60;
    oCEngineTestEngine oEngine;
    oEngine.PrepareStart();
    oClock.m_iNow = oEngine.GetPreviousTimestamp() + 1000;
    oClock.m_iSleeps = 0;
    oEngine.RunFrame();
    // 15666 us remain: 14666 us are slept as 15 whole milliseconds.
    EXPECT_EQ(oClock.m_iSleeps, 1);
    // The clock stands at 1000 + 15000 = 16000 us after the sleep, so 666 us of the 16666 are left
    // to spin.
    EXPECT_EQ(oClock.m_iSlept, 15000);
}

TEST_F(oEngineTest, FrameRateIsRecomputedAfterMoreThanOneSecondOfGameTime)
{
    oCEngineTestClock oClock;
    // Frames then last exactly what the test adds. The limiter must be off with such a clock,
    // since a spin on it would see no time pass.
    oClock.m_iTick = 0;
    oCEngineSettings::Get().GetValues().m_iMaxFps = 0;
    oCEngineTestEngine oEngine;
    oEngine.PrepareStart();
    oClock.m_iNow += 100000;
    oEngine.RunFrame(); // total: the start time (1 s) + 0.1 s, so the rate is computed
    const float fFirst = oEngine.GetFramesPerSecond();
    EXPECT_GT(fFirst, 0.0f);
    for (int i = 0; i < 9; ++i)
    {
        oClock.m_iNow += 100000;
        oEngine.RunFrame();
    }
    EXPECT_EQ(oEngine.GetFramesPerSecond(), fFirst); // 0.9 s later: unchanged
    oClock.m_iNow += 100000;
    oEngine.RunFrame();
    oClock.m_iNow += 100000;
    oEngine.RunFrame();
    // These two frames bring the time since the first computation to 1.1 s with 11 frames run in
    // it, so the rate is 11 / 1.1 = 10.
    EXPECT_NEAR(oEngine.GetFramesPerSecond(), 11.0f / 1.1f, 0.01f);
}

// Requests a quit with and without the release of windows, against an active, an inactive and a
// missing game. An active game is told first, then loses its states and is deactivated before the
// queued resources go. Without the release flag the game is not called at all, even when it is
// active.
TEST_F(oEngineTest, QuitVariants)
{
    struct oSCase
    {
        const char* m_pName;
        bool m_bRelease;
        bool m_bGame;
        bool m_bActive;
        std::vector<std::string> m_vLog;
        int m_iDestroyed;
    };
    const oSCase aCases[] = {
        {"keep windows", false, true, true, {"ReleaseQueued(all)"}, 0},
        {"release, active game",
         true,
         true,
         true,
         {"Game.OnQuitRequested", "Game.PopAllStates", "Game.OnDeactivate", "ReleaseQueued(all)"},
         1},
        {"release, inactive game", true, true, false, {"ReleaseQueued(all)"}, 1},
        {"release, no game", true, false, false, {"ReleaseQueued(all)"}, 1},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        g_vEngineLog.clear();
        // Declared before the engine, which still holds the main window when the round ends and
        // writes to this counter as it deletes it.
        int iDestroyed = 0;
        oCEngineTestEngine oEngine;
        oCEngineTestGame oGame;
        oGame.m_bTestActive = rCase.m_bActive;
        if (rCase.m_bGame)
            oEngine.SetGame(&oGame);
        oIRenderWindow* pMain = new oCEngineTestWindow(1, &iDestroyed);
        oEngine.AddRenderWindow(pMain);
        oEngine.AddRenderWindow(new oCEngineTestWindow(2, &iDestroyed));
        oEngine.RequestQuit(rCase.m_bRelease);
        EXPECT_TRUE(oEngine.IsQuitRequested());
        EXPECT_EQ(g_vEngineLog, rCase.m_vLog);
        EXPECT_EQ(iDestroyed, rCase.m_iDestroyed);
        EXPECT_EQ(oEngine.GetMainRenderWindow(), pMain);
        // Just the secondary window goes with the quit; the main window stays with the engine
        // until the engine itself ends.
        EXPECT_EQ(oEngine.GetRenderWindowCount(), rCase.m_iDestroyed ? 1u : 2u);
    }
}

// Follows the global window manager pointer through the life of two managers, and the ownership of
// the windows handed to them: a window added belongs to its manager, which deletes it on release
// or at its own end.
TEST_F(oEngineTest, TheEngineIsTheRenderWindowManagerWhileItLives)
{
    int iDestroyed = 0;
    {
        EXPECT_EQ(oGetRenderWindowMgr(), nullptr);
        oCEngineTestEngine oEngine;
        EXPECT_EQ(oGetRenderWindowMgr(), &oEngine);
        oIRenderWindow* pMain = new oCEngineTestWindow(7, &iDestroyed);
        oIRenderWindow* pSecond = new oCEngineTestWindow(9, &iDestroyed);
        oEngine.AddRenderWindow(pMain);
        oEngine.AddRenderWindow(pSecond);
        // Adding a window twice or adding null changes nothing: the count below stays at 2. A
        // second entry for the same window would have it deleted twice.
        oEngine.AddRenderWindow(pMain);
        oEngine.AddRenderWindow(nullptr);
        oIRenderWindowMgr* pWindows = oGetRenderWindowMgr();
        EXPECT_EQ(pWindows->GetRenderWindowCount(), 2u);
        EXPECT_EQ(pWindows->GetMainRenderWindow(), pMain);
        EXPECT_EQ(pWindows->FindRenderWindow(9), pSecond);
        EXPECT_EQ(pWindows->FindRenderWindow(8), nullptr);

        // A second manager takes the registration; the engine's end then
        // leaves it, and the second's end clears it.
        {
            oIRenderWindowMgr oOther;
            EXPECT_EQ(oGetRenderWindowMgr(), &oOther);
            oOther.AddRenderWindow(new oCEngineTestWindow(3, &iDestroyed));
        }
        EXPECT_EQ(iDestroyed, 1);
        // The engine is still alive but does not get the registration back, so whoever asks for
        // the manager now finds none.
        EXPECT_EQ(oGetRenderWindowMgr(), nullptr);

        // The main window released: the next one is the main window.
        oEngine.ReleaseRenderWindow(pMain);
        EXPECT_EQ(iDestroyed, 2);
        EXPECT_EQ(oEngine.GetMainRenderWindow(), pSecond);
    }
    // The engine deleted the window it still held.
    EXPECT_EQ(iDestroyed, 3);
    EXPECT_EQ(oGetRenderWindowMgr(), nullptr);
}

// An engine without a game answers true and so keeps running. With a game, an inactive one is not
// updated at all, and a false answer from Update skips PostUpdate. The number of states matters
// after PostUpdate has run: with 0 left the answer is false although both calls were made.
TEST_F(oEngineTest, UpdateAnswersFromTheGame)
{
    struct oSCase
    {
        const char* m_pName;
        bool m_bGame, m_bActive, m_bUpdate;
        uint32_t m_uStates;
        bool m_bAnswer;
        std::vector<std::string> m_vLog;
    };
    const oSCase aCases[] = {
        {"no game", false, false, false, 0, true, {}},
        {"inactive", true, false, true, 1, false, {}},
        {"update false", true, true, false, 1, false, {"Game.Update"}},
        {"states left", true, true, true, 1, true, {"Game.Update", "Game.PostUpdate"}},
        {"stack emptied", true, true, true, 0, false, {"Game.Update", "Game.PostUpdate"}},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        g_vEngineLog.clear();
        oCEngineTestEngine oEngine;
        oCEngineTestGame oGame;
        oGame.m_bTestActive = rCase.m_bActive;
        oGame.m_bUpdateAnswer = rCase.m_bUpdate;
        oGame.m_uTestStates = rCase.m_uStates;
        if (rCase.m_bGame)
            oEngine.SetGame(&oGame);
        EXPECT_EQ(oEngine.Update(oSTime{0.01f, 1.0f}), rCase.m_bAnswer);
        EXPECT_EQ(g_vEngineLog, rCase.m_vLog);
    }
}

// The quit comes from within the frame: after the false answer the game is told, emptied and
// deactivated, and all queued resources are released. The frame still goes on to its own step,
// which adds the closing "ReleaseQueued(one)".
TEST_F(oEngineTest, FalseUpdateEndsTheLoopAfterTheFrame)
{
    oCEngineTestClock oClock;
    oCEngineSettings::Get().GetValues().m_iMaxFps = 0;
    oCEngineTestEngine oEngine;
    oCEngineTestGame oGame;
    oGame.m_bUpdateAnswer = false;
    oEngine.SetGame(&oGame);
    oEngine.PrepareStart();
    oEngine.RunFrame();
    EXPECT_TRUE(oEngine.IsQuitRequested());
    EXPECT_TRUE(oEngine.IsWindowReleaseRequested());
    EXPECT_EQ(g_vEngineLog, (std::vector<std::string>{"Game.Update", "Game.OnQuitRequested", "Game.PopAllStates",
                                                      "Game.OnDeactivate", "ReleaseQueued(all)",
                                                      "ReleaseQueued(one)"}));
}

// A capture window that releases a render window (twice) from its mouse
// routing, inside the pump.
class oCEngineTestReleasingWindow : public oCUIWindow
{
public:
    void DispatchMouse(int32_t, int32_t, const oSUIMouseState&) override
    {
        m_pEngine->ReleaseRenderWindow(m_pWindow);
        m_pEngine->ReleaseRenderWindow(m_pWindow);
        // Taken while the pump is still on the stack. The initial -1 differs from the expected 0,
        // so the test also notices if the mouse never reached this window.
        m_iDestroyedDuringPump = *m_piDestroyed;
    }
    oIEngine* m_pEngine = nullptr;
    oIRenderWindow* m_pWindow = nullptr;
    int* m_piDestroyed = nullptr;
    int m_iDestroyedDuringPump = -1;
};

// An engine with a focused main window (1) on a desktop and a second
// window (2) that counts its destruction; the capture window given takes
// the mouse of the pump.
struct oSPumpReleaseRig
{
    oSPumpReleaseRig()
    {
        oEngine.MakeUIManager();
        pDesktop = oEngine.GetUIManager()->CreateDesktop();
        pMain = new oCEngineTestWindow(1);
        pMain->SetDesktop(pDesktop);
        pMain->m_bFocus = true;
        oEngine.AddRenderWindow(pMain);
        pSecond = new oCEngineTestWindow(2, &iDestroyed);
        oEngine.AddRenderWindow(pSecond);
    }
    // Makes the capture window and wires it to the rig. TCapture needs the fields m_pEngine,
    // m_pWindow and m_piDestroyed; the window it is to release is the second one, never the main
    // window.
    template<class TCapture> TCapture* Capture()
    {
        TCapture* pCapture = new TCapture;
        pCapture->m_pEngine = &oEngine;
        pCapture->m_pWindow = pSecond;
        pCapture->m_piDestroyed = &iDestroyed;
        pDesktop->AddChild(pCapture);
        oEngine.GetUIManager()->SetCapture(pCapture);
        return pCapture;
    }
    // Stays ahead of oEngine: members are destroyed in reverse order, and the engine may still
    // delete the second window, which then writes to this counter.
    int iDestroyed = 0;
    oCEngineTestEngine oEngine;
    oCUIDesktop* pDesktop = nullptr;
    oCEngineTestWindow* pMain = nullptr;
    oIRenderWindow* pSecond = nullptr;
};

// Deferring the release keeps the window valid for code further up the stack that may still use
// it. The two requests made in the mouse routing must end in one destruction, or the same window
// would be deleted twice.
TEST_F(oEngineTest, WindowReleasedInsideThePumpIsDestroyedAfterItOnce)
{
    oSPumpReleaseRig o;
    oCEngineTestEngine& oEngine = o.oEngine;
    const int& iDestroyed = o.iDestroyed;
    oCEngineTestWindow* pMain = o.pMain;
    oCEngineTestReleasingWindow* pCapture = o.Capture<oCEngineTestReleasingWindow>();
    oEngine.PumpUserInterface(oSTime{});
    EXPECT_EQ(pCapture->m_iDestroyedDuringPump, 0);
    EXPECT_EQ(iDestroyed, 1);
    EXPECT_EQ(oEngine.GetRenderWindowCount(), 1u);
    EXPECT_EQ(oEngine.FindRenderWindow(2), nullptr);
    EXPECT_EQ(oEngine.FindRenderWindow(1), pMain);
    EXPECT_FALSE(oEngine.IsInsideMessagePump());
}

// A capture window that, inside the pump, releases a render window and
// runs a pump of its own, as a modal dialog's frames do.
class oCEngineTestNestingWindow : public oCUIWindow
{
public:
    void DispatchMouse(int32_t, int32_t, const oSUIMouseState&) override
    {
        // The inner pump routes the mouse to this capture window again. Without the guard it would
        // start another pump from there, and so on without end.
        if (m_bNested)
            return;
        m_bNested = true;
        m_pEngine->ReleaseRenderWindow(m_pWindow);
        m_pEngine->PumpUserInterface(oSTime{});
        m_iDestroyedAfterNested = *m_piDestroyed;
        // The inner pump must put back the state it found rather than clear it; otherwise releases
        // made later in the outer pump would destroy their windows at once.
        m_bInsideAfterNested = m_pEngine->IsInsideMessagePump();
    }
    oIEngine* m_pEngine = nullptr;
    oIRenderWindow* m_pWindow = nullptr;
    int* m_piDestroyed = nullptr;
    bool m_bNested = false;
    int m_iDestroyedAfterNested = -1;
    bool m_bInsideAfterNested = false;
};

// The window released inside the outer pump waits for its end, also when a
// pump ran inside it meanwhile.
TEST_F(oEngineTest, APumpInsideThePumpLeavesTheReleasesToTheOuterOne)
{
    oSPumpReleaseRig o;
    oCEngineTestEngine& oEngine = o.oEngine;
    oCEngineTestNestingWindow* pCapture = o.Capture<oCEngineTestNestingWindow>();
    oEngine.PumpUserInterface(oSTime{});
    ASSERT_TRUE(pCapture->m_bNested);
    EXPECT_EQ(pCapture->m_iDestroyedAfterNested, 0) << "destroyed under the outer pump";
    EXPECT_TRUE(pCapture->m_bInsideAfterNested);
    EXPECT_EQ(o.iDestroyed, 1);
    EXPECT_EQ(oEngine.FindRenderWindow(2), nullptr);
    EXPECT_FALSE(oEngine.IsInsideMessagePump());
}

namespace
{
enum class oEWindowReleaseAct
{
    None,
    ReleaseNext,
    AddOne,
    RebuildNextInPlace, // releases window 3 and builds window 9 in its storage
    DestroyEngine,
};

// An engine whose windows live in slots (1 the main one, then 2, 3 and 4),
// named by their identifiers; destroying a window logs it and runs the
// rig's act once, on the first window destroyed.
struct oSWindowSlotsRig
{
    struct oCSlotEngine : oCEngineTestEngine
    {
        explicit oCSlotEngine(oSWindowSlotsRig& a_rRig) : m_rRig(a_rRig) {}
        // The loop has to run here, in the derived destructor, where calls to DestroyRenderWindow
        // still reach the override below. In the base destructor they would not, and the windows
        // live in the rig's slots, not on the heap. It ends because releasing the first window
        // takes it off the list.
        ~oCSlotEngine() override
        {
            // The windows are the rig's: none is deleted by the base.
            while (GetRenderWindowCount() != 0)
                ReleaseRenderWindow(GetRenderWindows()[0]);
        }
        void DestroyRenderWindow(oIRenderWindow* a_pWindow) override
        {
            for (std::optional<oCEngineTestWindow>& roWindow : m_rRig.m_aoWindows)
                if (roWindow && &*roWindow == a_pWindow)
                {
                    // The identifier is read before the slot is reset, since the window is gone
                    // afterwards.
                    m_rRig.m_sDestroyed += std::to_string(a_pWindow->GetId());
                    roWindow.reset();
                }
            // The flag is set before the act runs, so windows destroyed by the act do not start
            // another one. Act may delete this very engine, which is why nothing of it is used
            // after the call.
            if (!std::exchange(m_rRig.m_bActed, true))
                m_rRig.Act();
        }
        oSWindowSlotsRig& m_rRig;
    };

    // Slot i starts with window i + 1, so slots 0 to 3 hold windows 1 to 4 and slot 4 is free for
    // AddOne. Optionals let a test end a window and build another at the same address, which the
    // heap would not promise.
    std::optional<oCEngineTestWindow> m_aoWindows[5];
    std::unique_ptr<oCSlotEngine> m_pEngine;
    oEWindowReleaseAct m_eAct = oEWindowReleaseAct::None;
    bool m_bActed = false;
    std::string m_sDestroyed;

    explicit oSWindowSlotsRig(oEWindowReleaseAct a_eAct) : m_pEngine(std::make_unique<oCSlotEngine>(*this)), m_eAct(a_eAct)
    {
        m_pEngine->MakeUIManager();
        for (uint32_t i = 0; i < 4; ++i)
            Add(i, i + 1);
    }
    // Marks the act as done so that closing the rig does not trigger it, then ends the engine
    // while the slots and the log it writes to still exist.
    ~oSWindowSlotsRig()
    {
        m_bActed = true;
        m_pEngine.reset();
    }
    // The window is built in its slot first, then its address is given to the engine. A slot in
    // use must be released before, as emplace would destroy its window while the engine still
    // lists it.
    void Add(uint32_t a_uSlot, uint32_t a_uId)
    {
        m_aoWindows[a_uSlot].emplace(a_uId);
        m_pEngine->AddRenderWindow(&*m_aoWindows[a_uSlot]);
    }
    void Act()
    {
        switch (m_eAct)
        {
        case oEWindowReleaseAct::None: break;
        case oEWindowReleaseAct::ReleaseNext: m_pEngine->ReleaseRenderWindow(&*m_aoWindows[2]); break;
        case oEWindowReleaseAct::AddOne: Add(4, 5); break;
        // Window 9 gets the address window 3 had. An engine that remembers windows to release by
        // address alone would take the new one for the old.
        case oEWindowReleaseAct::RebuildNextInPlace:
            m_pEngine->ReleaseRenderWindow(&*m_aoWindows[2]);
            Add(2, 9);
            break;
        case oEWindowReleaseAct::DestroyEngine: m_pEngine.reset(); break;
        }
    }
    // The identifiers of the windows still listed, in order, or an empty text once the act has
    // destroyed the engine.
    std::string Left() const
    {
        std::string s;
        if (m_pEngine)
            for (oIRenderWindow* pWindow : m_pEngine->GetRenderWindows())
                s += std::to_string(pWindow->GetId());
        return s;
    }
};
} // namespace

// A window's release (the engine destroying it) may release the next
// window, add one (kept: it waits), rebuild one in the released one's
// storage (kept: it is another window) or destroy the engine, both when the
// quit releases the secondary windows and when the pump carries out the
// releases queued inside it.
TEST_F(oEngineTest, AWindowsReleaseMayReleaseAddOrRebuildWindowsOrDestroyTheEngine)
{
    struct oSCase
    {
        oEWindowReleaseAct m_eAct;
        const char* m_pDestroyed;
        const char* m_pLeft;
        const char* m_pWhat;
    };
    // The release starts with window 2, whose destruction runs the act. With DestroyEngine, the
    // slot engine's destructor then releases what is listed, 1, 3 and 4, which gives "2134" with
    // no window named twice. With ReleaseNext, window 3 goes inside the act and must not go again
    // when its turn comes, so the log stays "234".
    const oSCase aCases[] = {
        {oEWindowReleaseAct::None, "234", "1", "nothing"},
        {oEWindowReleaseAct::ReleaseNext, "234", "1", "releases the next"},
        {oEWindowReleaseAct::AddOne, "234", "15", "adds one"},
        {oEWindowReleaseAct::RebuildNextInPlace, "234", "19", "rebuilds the next in its storage"},
        {oEWindowReleaseAct::DestroyEngine, "2134", "", "destroys the engine"},
    };
    for (const bool bQueued : {false, true})
        for (const oSCase& c : aCases)
        {
            SCOPED_TRACE(std::string(bQueued ? "queued in the pump: " : "quit: ") + c.m_pWhat);
            oSWindowSlotsRig o(c.m_eAct);
            if (bQueued)
            {
                // Pretends that a pump is running, so the three releases are queued instead of
                // carried out. The old state is put back before the real pump, which would
                // otherwise count as a nested one and leave the queue alone.
                const bool bWasInside = o.m_pEngine->ExchangeInsideMessagePump(true);
                for (uint32_t i = 1; i < 4; ++i)
                    o.m_pEngine->ReleaseRenderWindow(&*o.m_aoWindows[i]);
                o.m_pEngine->ExchangeInsideMessagePump(bWasInside);
                EXPECT_EQ(o.m_sDestroyed, "");
                o.m_pEngine->PumpUserInterface(oSTime{});
            }
            else
                o.m_pEngine->RequestQuit(true);
            EXPECT_EQ(o.m_sDestroyed, c.m_pDestroyed);
            EXPECT_EQ(o.Left(), c.m_pLeft);
        }
}

// Records what the pump delivers to the focus window.
struct oSPumpRecorder
{
    std::vector<std::string> m_vEvents;
    void OnKey(void* a_pEvent)
    {
        const oSUIKeyEvent& rEvent = *static_cast<oSUIKeyEvent*>(a_pEvent);
        // One event type serves both kinds: a key of 0 marks a character, logged as its full code,
        // a slash and its byte.
        if (rEvent.m_uKey)
            m_vEvents.push_back("key " + std::to_string(rEvent.m_uKey) + (rEvent.m_bDown ? " down" : " up"));
        else
            m_vEvents.push_back("char " + std::to_string(rEvent.m_uCharCode) + "/" + std::to_string(rEvent.m_uChar));
    }
};

// Fills the input state by hand, pumps once and checks what reaches the focused window's key
// callback. The pump reports changes, so a key that stays down gives no second event: in the
// second pump just the released key 5 shows up.
TEST_F(oEngineTest, PumpRoutesCharactersThenKeyTransitions)
{
    oCEngineTestEngine oEngine;
    oEngine.MakeUIManager();
    oSUIManager* pManager = oEngine.GetUIManager();
    oCUIDesktop* pDesktop = pManager->CreateDesktop();
    oCUIWindow* pFocus = new oCUIWindow;
    pDesktop->AddChild(pFocus);
    pManager->SetFocus(pFocus);
    oSPumpRecorder oRecorder;
    pFocus->m_aKeyDelegates[0] = oSCallback::Bind<&oSPumpRecorder::OnKey>(&oRecorder);

    // 0x141 is 321 and its low byte 0x41 is 65, so one typed character yields two events: "char
    // 0/65" for the byte and "char 321/0" for the code.
    oInputAddTypedChar(0x141); // a byte 0x41 and the full code
    oInputSetKeyDown(5, true, 0.0f, 0.0f);
    oInputSetKeyDown(6, true, 0.0f, 0.0f);
    oInputSuppressKey(6);                                   // consumed: not reported
    oInputSetKeyDown(oEInputKey_MouseLeft, true, 0.0f, 0.0f); // the left button is the mouse's
    oEngine.PumpUserInterface(oSTime{});
    EXPECT_EQ(oRecorder.m_vEvents, (std::vector<std::string>{"char 0/65", "char 321/0", "key 5 down"}));
    // The pump uses up the typed text and codes; if they stayed, the next pump would deliver the
    // same characters again.
    EXPECT_EQ(oGetInputTypedText().Length(), 0u);
    EXPECT_EQ(oGetInputTypedCodes().Count(), 0u);

    oRecorder.m_vEvents.clear();
    oInputSetKeyDown(5, false, 0.1f, 0.1f);
    oEngine.PumpUserInterface(oSTime{});
    EXPECT_EQ(oRecorder.m_vEvents, (std::vector<std::string>{"key 5 up"}));
}

// A key or pad stroke leaves the pointer resting (a menu it opens keeps
// its own focus); the mouse's own keys do not.
TEST_F(oEngineTest, PumpRestsThePointerOnAKeyStrokeButNotOnTheMousesKeys)
{
    struct oSCase
    {
        uint32_t m_uKey;
        bool m_bResting;
    };
    // The keys directly below MouseLeft and directly above MouseWheelDown are here to pin both
    // ends of the mouse's range: a border moved by one would flip their answer.
    const oSCase aCases[] = {{5, true},
                             {oEInputKey_MouseLeft - 1, true},
                             {oEInputKey_MouseWheelDown + 1, true},
                             {oEInputKey_MouseRight, false},
                             {oEInputKey_MouseMiddle, false},
                             {oEInputKey_MouseWheelUp, false},
                             {oEInputKey_MouseWheelDown, false}};
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_uKey);
        // Clears the key held down in the round before, which would otherwise still be down for
        // the new engine.
        oInputResetKeys();
        oCEngineTestEngine oEngine;
        oEngine.MakeUIManager();
        oSUIManager* pManager = oEngine.GetUIManager();
        pManager->CreateDesktop();
        oInputSetKeyDown(rCase.m_uKey, true, 0.0f, 0.0f);
        oEngine.PumpUserInterface(oSTime{});
        EXPECT_EQ(pManager->IsPointerResting(), rCase.m_bResting);
        // Held, not stroke again: nothing new.
        oInputSetKeyDown(rCase.m_uKey, true, 0.1f, 0.1f);
        oEngine.PumpUserInterface(oSTime{});
        EXPECT_EQ(pManager->IsPointerResting(), rCase.m_bResting);
    }
}

// Takes an engine with two modules through start, one frame and shutdown, and compares the
// complete order of calls. Modules are started newest first and shut down oldest first. Rendering
// begins before the modules hear of it and ends after they were told, so a module can rely on it
// in both callbacks.
TEST_F(oEngineTest, StartAndShutdownOrder)
{
    oCEngineTestEngine oEngine;
    oCEngineTestGame oGame;
    oGame.m_bTestActive = false;
    // The application is made after the engine and the game it points to, so it ends before them.
    oCEngineApplication oApplication("Root\\", &oEngine, 0x7E5725FF, oCEngineTestRootGs::StaticClassId);
    oApplication.SetGame(&oGame);
    {
        oCEngineTestModule oFirst("A");
        oCEngineTestModule oSecond("B");
        oStartEngineForApplication();
        ASSERT_NE(oApplication.GetRootState(), nullptr);
        // Shows that the root state was really made from the class identifier given to the
        // application, not from a default of the game, which has none here.
        EXPECT_EQ(oApplication.GetRootState()->GetMetaClass(), oCEngineTestRootGs::GetStaticMetaClass());
        EXPECT_EQ(oGame.m_pSetupRoot, oApplication.GetRootState());
        EXPECT_EQ(oEngine.GetGame(), &oGame);
        ASSERT_NE(oEngine.GetUIManager(), nullptr);
        EXPECT_EQ(oGetUIManager(), oEngine.GetUIManager());
        EXPECT_TRUE(oEngine.GetUIManager()->m_bInitialised);
        EXPECT_TRUE(oEngine.GetScreenShotAction().IsActive());
        EXPECT_TRUE(oEngine.GetScreenShotAction().IsEngineAction());
        oCString sVersion;
        oAppendVersionText(sVersion);
        EXPECT_STREQ(oEngine.GetBuildWatermark().GetText().GetText(), sVersion.GetText());
        EXPECT_NE(std::string(sVersion.GetText()).find(" Master"), std::string::npos);
        EXPECT_TRUE(oEngine.GetBuildWatermark().IsShown());
        EXPECT_EQ(oEngine.GetBuildWatermark().GetMode(0), oEGfxAlign::Right);
        EXPECT_EQ(oEngine.GetSecondWatermark().GetMode(1), oEGfxAlign::Left);
        EXPECT_FLOAT_EQ(oEngine.GetSecondWatermark().GetOffset(1), 8.0f);
        // The global list runs newest first: B, then A.
        const std::vector<std::string> vStart = {
            "Game.Setup",      "CreateRenderModule", "StartResources", "B.Start",         "B.ApplySettings",
            "A.Start",         "A.ApplySettings",    "OnStart",        "LoadArchives",    "StartRendering",
            "B.RenderingStarted", "A.RenderingStarted", "RegisterScreenShotKey", "Game.CreateUiDesktop"};
        EXPECT_EQ(g_vEngineLog, vStart);

        // A headless run ends on SIGINT: the frame turns it into a quit request.
        oGame.m_bTestActive = true;
        EXPECT_FALSE(oIsEngineSignalQuitPending());
        // The handler has run by the time raise returns, so the pending state can be checked at
        // once. Until the next frame the signal is merely noted, and it is RunFrame that makes the
        // request.
        std::raise(SIGINT);
        EXPECT_TRUE(oIsEngineSignalQuitPending());
        oEngine.RunFrame();
        EXPECT_TRUE(oEngine.IsQuitRequested());
        // Set back before the stop, whose expected log holds no call to the game.
        oGame.m_bTestActive = false;

        // Removes the entries of the start and of the frame, so the comparison below covers the
        // shutdown alone.
        g_vEngineLog.clear();
        oStopEngineForApplication();
        const std::vector<std::string> vStop = {
            "ReleaseQueued(all)", "UnregisterScreenShotKey", "OnStop",        "A.RenderingStopping",
            "B.RenderingStopping", "ReleaseAllResources",    "StopRendering", "A.Shutdown",
            "B.Shutdown",         "ShutdownArchives",        "DestroyRenderModule"};
        EXPECT_EQ(g_vEngineLog, vStop);
        EXPECT_EQ(oEngine.GetUIManager(), nullptr);
        EXPECT_EQ(oGetUIManager(), nullptr);
        EXPECT_EQ(oEngine.GetGame(), nullptr);
        EXPECT_FALSE(oEngine.GetScreenShotAction().IsActive());
        EXPECT_EQ(oEngine.GetModules().GetModules().Count(), 0u);
        EXPECT_TRUE(oApplication.GetRootFolder().IsEmpty());
        EXPECT_TRUE(oEngine.GetBuildWatermark().GetText().IsEmpty());
    }
    // The root state survives the shutdown, so the test has to dispose of it. It was made through
    // its meta class and goes the same way: first the destructor, then the memory.
    oIGameState* pRoot = oApplication.GetRootState();
    oIMetaClass* pRootClass = pRoot->GetMetaClass();
    pRootClass->Destruct(pRoot);
    pRootClass->Free(pRoot);
}

// SIGINT, SIGTERM and SIGQUIT each end a headless run: the next frame turns
// the signal into a quit request (SIGQUIT once ended the process with a
// core dump instead).
TEST_F(oEngineTest, EachStopSignalEndsTheRun)
{
    for (const int iSignal : {SIGINT, SIGTERM, SIGQUIT})
    {
        SCOPED_TRACE(iSignal);
        oCEngineTestEngine oEngine;
        oCEngineTestGame oGame;
        oGame.m_bTestActive = false;
        oCEngineApplication oApplication("Root\\", &oEngine, 0x7E5725FF, oCEngineTestRootGs::StaticClassId);
        oApplication.SetGame(&oGame);
        oStartEngineForApplication();
        oGame.m_bTestActive = true;
        // From the second round on this also shows that a signal handled by the engine before does
        // not linger and end the new run at once.
        EXPECT_FALSE(oIsEngineSignalQuitPending());
        std::raise(iSignal);
        EXPECT_TRUE(oIsEngineSignalQuitPending());
        oEngine.RunFrame();
        EXPECT_TRUE(oEngine.IsQuitRequested());
        oGame.m_bTestActive = false;
        oStopEngineForApplication();
        oIGameState* pRoot = oApplication.GetRootState();
        ASSERT_NE(pRoot, nullptr);
        oIMetaClass* pRootClass = pRoot->GetMetaClass();
        pRootClass->Destruct(pRoot);
        pRootClass->Free(pRoot);
    }
}

// Each of them ends the run even while a read waits: the handlers do not
// restart the call, so a read of a pipe no one writes to (through a C
// stream, as the program's files are read) comes back, and the next frame
// quits. The reader is a child process with the engine started; it ends
// with 0 once the read came back and the frame quit. The bounds are only
// there so that a reader that never wakes fails the test instead of
// holding it.
TEST_F(oEngineTest, EachStopSignalEndsTheRunWhileAReadWaits)
{
    for (const int iSignal : {SIGINT, SIGTERM, SIGQUIT})
    {
        SCOPED_TRACE(iSignal);
        int aiPipe[2] = {-1, -1};
        // The parent keeps the writing end open until the child is done and writes nothing. With
        // all writing ends closed the read would return at the end of the file, without a signal.
        ASSERT_EQ(0, ::pipe(aiPipe));
        // The engine runs in a child so that a read which does not wake can be killed from outside
        // without taking the test program along.
        const pid_t iChild = ::fork();
        ASSERT_GE(iChild, 0);
        if (iChild == 0)
        {
            ::close(aiPipe[1]);
            oCEngineTestEngine oEngine;
            oCEngineTestGame oGame;
            oGame.m_bTestActive = false;
            oCEngineApplication oApplication("Root\\", &oEngine, 0x7E5725FF, oCEngineTestRootGs::StaticClassId);
            oApplication.SetGame(&oGame);
            oStartEngineForApplication();
            oGame.m_bTestActive = true;
            FILE* pStream = ::fdopen(aiPipe[0], "rb");
            char acByte[1];
            // Without a stream the count is set to 1, which makes the next line false before it
            // can pass a null stream to ferror.
            const std::size_t uRead = pStream != nullptr ? std::fread(acByte, 1, 1, pStream) : 1;
            // A count of 0 alone could also mean the end of the file. The stream's error flag
            // shows that the call was interrupted, and the pending quit shows that the stop signal
            // did it.
            const bool bCameBack = uRead == 0 && std::ferror(pStream) != 0 && oIsEngineSignalQuitPending();
            // The child then leaves through _exit, which runs no destructors or exit handlers, so
            // it neither goes on with the remaining tests nor flushes output it inherited from the
            // parent. Status 3 reports that a condition was not met.
            oEngine.RunFrame();
            ::_exit(bCameBack && oEngine.IsQuitRequested() ? 0 : 3);
        }
        ::close(aiPipe[0]);
        // The child waits in the read (its system call is read, number 0)
        // before the signal is sent.
        bool bWaiting = false;
        // Polls up to 3000 times with 10 ms between, about 30 s. A signal sent before the child
        // blocks could be handled ahead of the read, which would then wait for good.
        for (int i = 0; i < 3000 && !bWaiting; ++i)
        {
            // The first word of this Linux file is the number of the system call the process is
            // blocked in, or a word such as "running" when it is in none.
            std::ifstream oCall("/proc/" + std::to_string(iChild) + "/syscall");
            std::string sCall;
            oCall >> sCall;
            bWaiting = sCall == "0";
            if (!bWaiting)
                ::usleep(10000);
        }
        EXPECT_TRUE(bWaiting);
        ::kill(iChild, iSignal);
        int iStatus = 0;
        pid_t iDone = 0;
        for (int i = 0; i < 3000 && iDone == 0; ++i)
        {
            // With WNOHANG the call returns 0 while the child is still running, so the loop goes
            // on until the child has ended or the time is up.
            iDone = ::waitpid(iChild, &iStatus, WNOHANG);
            if (iDone == 0)
                ::usleep(10000);
        }
        // A child that is stuck is killed with a signal it cannot handle and then waited for, so
        // that it does not stay behind as a zombie.
        if (iDone == 0)
        {
            ::kill(iChild, SIGKILL);
            ::waitpid(iChild, &iStatus, 0);
            ADD_FAILURE() << "the reader did not end within 30 s of the signal";
        }
        else
        {
            // Ending through exit has to be told apart from being killed: a child that dies from
            // the signal itself has no exit status to compare.
            EXPECT_TRUE(WIFEXITED(iStatus)) << iStatus;
            EXPECT_EQ(0, WEXITSTATUS(iStatus));
        }
        ::close(aiPipe[1]);
    }
}

// Starts with class identifiers that stand for no registered class and expects an exception
// instead of a half-started engine. First the game cannot be made; once a game is handed over, the
// start fails on the root state and the engine remains not started.
TEST_F(oEngineTest, UnregisteredClassesStopTheStart)
{
    oCEngineTestEngine oEngine;
    oCEngineTestGame oGame;
    {
        oCEngineApplication oApplication("Root\\", &oEngine, 0x7E5725FE, 0x7E5725FD);
        EXPECT_THROW(oGameObjectHook(true), oCEngineStartError);
        EXPECT_EQ(oApplication.GetGame(), nullptr);
        oApplication.SetGame(&oGame);
        EXPECT_THROW(oStartEngineForApplication(), oCEngineStartError);
        EXPECT_FALSE(oEngine.IsStarted());
    }
    {
        // Root-state class 0 takes the game's default, and the game has none.
        oCEngineApplication oApplication("Root\\", &oEngine, 0x7E5725FE, 0);
        oApplication.SetGame(&oGame);
        EXPECT_THROW(oStartEngineForApplication(), oCEngineStartError);
    }
    // Without an engine application the hooks do nothing.
    oGameObjectHook(true);
    oEngineHook(true);
    oEngineHook(false);
}

TEST_F(oEngineTest, ReadSettingsTakesTheLimiterValues)
{
    struct oSCase
    {
        const char* m_pText;
        uint32_t m_uDivisor;
        int32_t m_iLowRate;
        bool m_bSimulate;
    };
    // A missing key keeps its default, here 10 for the divisor, 8 for the low rate and no
    // simulation. A divisor of 0 is accepted, while -3 is refused; stored as an unsigned number it
    // would have become a huge divisor.
    const oSCase aCases[] = {
        {"", 10, 8, false},
        {"[Render]\nSlowMode=4\nLowFPS=12\nSimulateLowFps=1\n", 4, 12, true},
        {"[Render]\nSlowMode=0\n", 0, 8, false},  // slow mode then leaves the time undivided
        {"[Render]\nSlowMode=-3\n", 10, 8, false}, // refused: the default divisor stays
    };
    oCFilesTestFolder oFolder;
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pText);
        // Starts the round from default settings, and the new engine below does the same for its
        // own values, so nothing read in one row carries over to the next.
        oCEngineSettings::Get().GetValues() = oSEngineSettingsValues();
        oFolder.Write("EngineSettings.ini", rCase.m_pText);
        oSIniFile oAccessor;
        oAccessor.Path = oSStringRef(oFolder.Engine("EngineSettings.ini"));
        oCEngineTestEngine oEngine;
        oEngine.ReadSettings(oAccessor);
        EXPECT_EQ(oEngine.GetSlowModeDivisor(), rCase.m_uDivisor);
        EXPECT_EQ(oEngine.GetLowFrameRate(), rCase.m_iLowRate);
        EXPECT_EQ(oEngine.IsSimulatingLowRate(), rCase.m_bSimulate);
    }
}

// Counts the notices about changed settings. Setting slow mode to the value it already has gives
// none; switching it on gives the first, and the three toggles bring the count to 4. The toggles
// return the new state, so slow mode, which was on, answers false.
TEST_F(oEngineTest, SlowModeSwitchAndTools)
{
    struct oSRecorder : oCEngineTestEngine
    {
        int m_iNotices = 0;
        void OnSettingsChanged() override { ++m_iNotices; }
    } oEngine;
    oEngine.SetSlowMode(false);
    EXPECT_EQ(oEngine.m_iNotices, 0);
    oEngine.SetSlowMode(true);
    EXPECT_EQ(oEngine.m_iNotices, 1);
    EXPECT_FALSE(oEngine.ToggleSlowMode());
    EXPECT_TRUE(oEngine.ToggleSimulateLowRate());
    EXPECT_FALSE(oEngine.ToggleVSync());
    EXPECT_EQ(oEngine.m_iNotices, 4);
    EXPECT_FALSE(oEngine.IsScreenShotRequested());
    oEngine.RequestScreenShot();
    EXPECT_TRUE(oEngine.IsScreenShotRequested());
    EXPECT_EQ(oGetEngine(), &oEngine);
    EXPECT_STREQ(oEngine.GetName().GetText(), "Trabex");
}

} // namespace
