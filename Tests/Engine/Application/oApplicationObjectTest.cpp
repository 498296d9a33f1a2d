/*
 * Checks the application objects one by one: names, kinds, root folder, affinity values, and what
 * Init and Exit do to the process around them. Init changes process-wide state (run mode,
 * command-line mode, the main thread's processors), so the tests that call it run in a fixture
 * that saves or resets that state around each test. There a private hook list stands in for the
 * process's own, and its one hook logs to a global vector. A recording engine and a recording game
 * are handed to the engine application, and the tests then compare what reached them, and in which
 * order.
 */
#include "Kernel/Diagnostics/oUserMessage.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Kernel/Threads/oThread.h"
#include "Common/Reflection/oERunMode.h"
#include "Engine/Application/oApplicationSettingsStartup.h"
#include "Engine/Application/oCEngineApplication.h"
#include "Engine/Application/oCPlatformFault.h"
#include "Engine/Application/oIEngine.h"
#include "Engine/Application/oProcessNames.h"
#include "Engine/Application/oSystemServices.h"
#include "Engine/Game/oIGame.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>

#include <string>
#include <vector>

namespace
{
// Global because the hook is a plain function with no object to record into. Entries outlive a
// test, so SetUp and each case of the switch test clear it first.
std::vector<std::string> g_vApplicationHookCalls;

void ApplicationTestHook(bool a_bStart)
{
    g_vApplicationHookCalls.push_back(a_bStart ? "start" : "stop");
}


class oCRecordingEngine : public oIEngine
{
public:
    void RunFrame() override { ++m_iFrames; }
    bool HasMainWindow() const override { return m_bHasWindow; }
    void SetMainWindowTitle(const char* a_pTitle) override { m_sTitle = a_pTitle; }

    int m_iFrames = 0;
    bool m_bHasWindow = true;
    std::string m_sTitle = "(untitled)";
};

// Logs the application's calls in the order they arrive. PushState keeps the pointer without
// looking through it, so a test may push an address that is no real state.
class oCTestGame : public oIGame
{
public:
    const char* GetTypeName() const override { return "Test game"; }
    void OnActivate(const oSTime& a_rTime) override { Record("Activate", a_rTime); }
    void RegisterGameCategory(const oSTime& a_rTime) override { Record("Category", a_rTime); }
    bool PushState(const oSTime& a_rTime, oIGameState* a_pState) override
    {
        Record("Push", a_rTime);
        m_pPushed = a_pState;
        return true;
    }

    void Record(const char* a_pName, const oSTime& a_rTime)
    {
        m_vCalls.push_back(a_pName);
        // Latches: one call with a non-zero time leaves it false for good, whatever the later
        // calls bring.
        m_bTimesZero = m_bTimesZero && a_rTime.m_fDelta == 0.0f && a_rTime.m_fTotal == 0.0f;
    }

    std::vector<std::string> m_vCalls;
    oIGameState* m_pPushed = nullptr;
    bool m_bTimesZero = true;
};

// Keeps the main thread's processors, the run mode and the command-line mode
// as they were before a test's Init.
class oApplicationInitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_vApplicationHookCalls.clear();
        // The "-tam=" and "-pt" cases ask for other processors for this very thread, and the later
        // tests of the program run on it too.
        pthread_getaffinity_np(pthread_self(), sizeof m_oAffinity, &m_oAffinity);
        m_eRunMode = oGetRunMode();
    }
    void TearDown() override
    {
        pthread_setaffinity_np(pthread_self(), sizeof m_oAffinity, &m_oAffinity);
        oSetRunMode(m_eRunMode);
        oSetUnattended(false);
        oSetMessageBoxesDisabled(false);
        // A resource application's Exit released the process's settings
        // sections; the other tests of this program expect the started ones.
        oAddDefaultRenderSettingsSection();
    }

    // The hooks Init runs here: the test's own list, so the process's hooks
    // (started once for the whole test program) are left alone.
    void Attach(oIApplication& a_rApplication) { a_rApplication.SetInitHookList(&m_oHooks); }

    cpu_set_t m_oAffinity;
    oERunMode m_eRunMode = oERunMode::Default;
    oSInitHookList m_oHooks;
    // Must stay below m_oHooks: members are built in declaration order, and this one is given the
    // list when it is built.
    oSInitHook m_oHook{m_oHooks, &ApplicationTestHook, 4242};
};

// The arguments go in before Init, which reads its switches from them.
void RunInitAndExit(oIApplication& a_rApplication, const std::vector<const char*>& a_vArgs)
{
    a_rApplication.SetArguments(int(a_vArgs.size()), a_vArgs.data());
    a_rApplication.Init();
    a_rApplication.Exit();
}
} // namespace

TEST(oApplicationObject, EmptyNameIsTrabexApplicationAndLongNamesAreCutTo64)
{
    oIApplication oApplication;
    EXPECT_STREQ(oGetApplicationName(), "Trabex application");
    oApplication.SetName("Korvel1");
    EXPECT_STREQ(oGetApplicationName(), "Korvel1");
    oApplication.SetName(nullptr);
    EXPECT_STREQ(oGetApplicationName(), "Trabex application");

    const std::string sLong(70, 'n');
    oApplication.SetName(sLong.c_str());
    EXPECT_EQ(std::string(oGetApplicationName()), sLong.substr(0, 64));
    // A character that does not fit whole is dropped whole.
    const std::string sAccented = std::string(63, 'a') + "\xC3\xA9" + "z";
    // 63 letters and a two-byte character make 65 bytes before the "z". A plain cut at 64 would
    // keep the first byte of the pair alone, so the name ends at 63.
    oApplication.SetName(sAccented.c_str());
    EXPECT_EQ(std::string(oGetApplicationName()), std::string(63, 'a'));
}

TEST(oApplicationObject, KindsFollowTheChain)
{
    oIApplication oBase;
    EXPECT_TRUE(oBase.IsKindOf(0));
    EXPECT_FALSE(oBase.IsKindOf(1));
    oCResourceApplication oResource("Root\\");
    EXPECT_TRUE(oResource.IsKindOf(0) && oResource.IsKindOf(1));
    EXPECT_FALSE(oResource.IsKindOf(2));
    // The null engine is deliberate: the quit check below must answer true without one.
    oCEngineApplication oEngine("Root\\", nullptr, 1, 2);
    EXPECT_TRUE(oEngine.IsKindOf(0) && oEngine.IsKindOf(1) && oEngine.IsKindOf(2));
    EXPECT_FALSE(oEngine.IsKindOf(3));
    EXPECT_TRUE(oBase.IsQuitRequested());
    EXPECT_TRUE(oEngine.IsQuitRequested()); // no engine: nothing to run
}

TEST(oApplicationObject, RootFolderInEffectTakesOrd)
{
    oCResourceApplication oApplication("Korvel1Resources\\");
    EXPECT_STREQ(oApplication.GetEffectiveRootFolder(), "Korvel1Resources\\");
    const char* apArgs[] = {"game", "-ord=Other\\"};
    oApplication.SetArguments(2, apArgs);
    EXPECT_STREQ(oApplication.GetEffectiveRootFolder(), "Other\\");
    // Looks at the application's own folder, not the one in effect, which "-ord=" still overrides
    // here.
    oApplication.ClearRootFolder();
    EXPECT_TRUE(oApplication.GetRootFolder().IsEmpty());
}

TEST(oApplicationObject, AffinityMaskValues)
{
    struct oSCase
    {
        const char* m_pValue;
        uint32_t m_uMask;
    };
    // The number is read from the front and the rest ignored, so "3abc" gives 3. Zero, a negative
    // number, text without a number, or a value beyond 32 bits gives mask 1: 4294967295 is the
    // largest kept, and 4294967296 already falls back.
    const oSCase aCases[] = {
        {"3", 3},       {"3abc", 3},          {" +6", 6},          {"0", 1},
        {"", 1},        {"abc", 1},           {"-3", 1},           {"4294967295", 4294967295u},
        {"4294967296", 1}, {"99999999999999999999", 1}, {"-0", 1},
    };
    for (const oSCase& rCase : aCases)
        EXPECT_EQ(oReadAffinityMask(rCase.m_pValue), rCase.m_uMask) << '"' << rCase.m_pValue << '"';
}

TEST_F(oApplicationInitTest, InitReadsTheSwitchesAndRunsTheHooks)
{
    struct oSCase
    {
        std::vector<const char*> m_vArgs;
        oERunMode m_eRunMode;
        bool m_bCommandLineMode;
        uint32_t m_uAffinity; // 0: none set by this run
    };
    // In the last two cases "-pt" brings the mask to 1, even beside "-tam=6". The second case
    // shows "-dev" deciding the run mode with "-demo" present.
    const oSCase aCases[] = {
        {{"game"}, oERunMode::Default, false, 0},
        {{"game", "-dev", "-demo", "-cmdline"}, oERunMode::Development, true, 0},
        {{"game", "-tam=3"}, oERunMode::Default, false, 3},
        {{"game", "-tam=0"}, oERunMode::Default, false, 1},
        {{"game", "-tam=6", "-pt="}, oERunMode::Default, false, 1},
        {{"game", "-pt=0"}, oERunMode::Default, false, 1},
    };
    for (const oSCase& rCase : aCases)
    {
        g_vApplicationHookCalls.clear();
        // Only the run mode is put back here. The command-line, unattended and message-box flags
        // are not, so the third case also shows that they do not linger from the second.
        oSetRunMode(oERunMode::Default);
        // The request outlives an application object. A case without an affinity switch must
        // therefore find the previous case's value unchanged, not zero.
        const uint32_t uBefore = oGetMainThreadAffinityRequest();
        oIApplication oApplication;
        Attach(oApplication);
        oApplication.SetArguments(int(rCase.m_vArgs.size()), rCase.m_vArgs.data());
        oApplication.Init();
        EXPECT_TRUE(oApplication.IsInitialised());
        EXPECT_EQ(oGetMainThreadId(), oGetCurrentThreadId());
        EXPECT_EQ(oGetRunMode(), rCase.m_eRunMode) << rCase.m_vArgs.back();
        EXPECT_EQ(oIsCommandLineMode(), rCase.m_bCommandLineMode);
        EXPECT_EQ(oIsUnattended(), rCase.m_bCommandLineMode);
        EXPECT_EQ(oAreMessageBoxesDisabled(), rCase.m_bCommandLineMode);
        EXPECT_EQ(oGetMainThreadAffinityRequest(), rCase.m_uAffinity ? rCase.m_uAffinity : uBefore);
        oApplication.Exit();
        EXPECT_FALSE(oApplication.IsInitialised());
        EXPECT_EQ(g_vApplicationHookCalls, (std::vector<std::string>{"start", "stop"}));
    }
}

TEST_F(oApplicationInitTest, CrashSwitchThrowsAfterEveryHookStarted)
{
    oIApplication oApplication;
    Attach(oApplication);
    const char* apArgs[] = {"game", "-crash"};
    oApplication.SetArguments(2, apArgs);
    EXPECT_THROW(oApplication.Init(), oCPlatformFault);
    EXPECT_EQ(g_vApplicationHookCalls, (std::vector<std::string>{"start"}));
    // Init threw and the test calls no Exit, so the stop half of the started hook is run by hand.
    m_oHooks.Run(false);
}

TEST_F(oApplicationInitTest, EngineApplicationNamesActivatesCategorisesAndPushes)
{
    oCRecordingEngine oEngine;
    oCTestGame oGame;
    int iRootState = 0;
    oCEngineApplication oApplication("Root\\", &oEngine, 243523403, 309795160);
    Attach(oApplication);
    // The engine has the default name as soon as the application is built, before any Init.
    EXPECT_STREQ(oEngine.GetName().GetText(), "Trabex application");
    oApplication.SetGame(&oGame);
    // The int's address serves only as an identity to compare after the push; nothing may be
    // called through it.
    oApplication.SetRootState(reinterpret_cast<oIGameState*>(&iRootState));

    const char* apArgs[] = {"game"};
    oApplication.SetArguments(1, apArgs);
    oApplication.Init();
    EXPECT_EQ(oGame.m_vCalls, (std::vector<std::string>{"Activate", "Category", "Push"}));
    EXPECT_TRUE(oGame.m_bTimesZero);
    EXPECT_EQ(oGame.m_pPushed, reinterpret_cast<oIGameState*>(&iRootState));
    // The game's type name ends up in three places: the application's name, the engine's name and
    // the window title.
    EXPECT_STREQ(oGetApplicationName(), "Test game");
    EXPECT_STREQ(oEngine.GetName().GetText(), "Test game");
    EXPECT_EQ(oEngine.m_sTitle, "Test game");

    EXPECT_FALSE(oApplication.IsQuitRequested());
    oApplication.Frame();
    oApplication.Frame();
    EXPECT_EQ(oEngine.m_iFrames, 2);
    oApplication.Exit();
    // Exit leaves its requests on the engine, and the application's own quit answer turns from
    // false to true with them.
    EXPECT_TRUE(oEngine.IsQuitRequested());
    EXPECT_TRUE(oEngine.IsWindowReleaseRequested());
    EXPECT_TRUE(oApplication.IsQuitRequested());

    // An empty name reaches the engine as it was passed.
    oApplication.SetName("");
    EXPECT_STREQ(oGetApplicationName(), "Trabex application");
    EXPECT_STREQ(oEngine.GetName().GetText(), "");
}

TEST_F(oApplicationInitTest, EngineApplicationWithoutGameOnlyInitialises)
{
    oCRecordingEngine oEngine;
    // No SetGame or SetRootState follows, so the name stays the default, while the hooks still get
    // both their start and their stop.
    oCEngineApplication oApplication("Root\\", &oEngine, 1, 0);
    Attach(oApplication);
    RunInitAndExit(oApplication, {"game"});
    EXPECT_STREQ(oGetApplicationName(), "Trabex application");
    EXPECT_EQ(g_vApplicationHookCalls, (std::vector<std::string>{"start", "stop"}));
}
