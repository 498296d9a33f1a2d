/*
 * Checks threads, thread hooks, affinity, sleeping and atomic operations by running real threads
 * and comparing what they saw with what the caller sees. Several tests share one pattern: start a
 * probe, wait until it has recorded its findings, release its gate, join it, then read its fields.
 * The join comes before those reads because the findings are plain variables written by another
 * thread. The hook tests record calls in globals of this file and clear them before each pass.
 * Tests that change process-wide state, such as the main thread id or a test flag, put the old
 * value back.
 */
#include "Kernel/Threads/oAtomic.h"
#include "Kernel/Threads/oCSemaphore.h"
#include "Kernel/Threads/oIThread.h"
#include "Kernel/Threads/oSThreadHook.h"
#include "Kernel/Threads/oThread.h"
#include "Kernel/Time/oCFakeClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <optional>
#include <pthread.h>
#include <sched.h>
#include <string>
#include <utility>
#include <vector>

namespace
{
// A thread whose body reports what it saw and then waits at a gate.
class oCProbeThread : public oIThread
{
public:
    // Records first, then signals, then waits, so the test decides how long the thread lives. A
    // test that starts a probe must release m_oGate once, or Run stays blocked and a join without
    // a limit does not return.
    void Run() override
    {
        // Linux keeps at most 15 characters and a terminator for a thread name, so 32 bytes hold
        // it whole; a buffer under 16 bytes could make the call fail.
        char acSystemName[32] = {};
        pthread_getname_np(pthread_self(), acSystemName, sizeof(acSystemName));
        m_sSystemName = acSystemName;
        m_sEngineName = oGetCurrentThreadDebugName();
        m_bIsMain = oIsMainThread();
        m_bIsCurrent = IsCurrentThread();
        // Id 0 means the calling thread, so this reads the mask of the new thread, not that of the
        // one which started it.
        sched_getaffinity(0, sizeof(m_oAffinity), &m_oAffinity);
        m_oRunning.Release();
        m_oGate.Acquire();
        // Set after the gate, so true proves that the gate was passed and not merely that the
        // thread began.
        m_bRan = true;
    }

    std::string m_sSystemName;
    std::string m_sEngineName;
    // Starts as the opposite of what a probe should find, as does m_bIsCurrent, so a body that did
    // not run fails the checks.
    bool m_bIsMain = true;
    bool m_bIsCurrent = false;
    cpu_set_t m_oAffinity{};
    // Atomic because the detach test polls it while the thread is still running.
    std::atomic<bool> m_bRan{false};
    oCSemaphore m_oRunning;
    oCSemaphore m_oGate;
};

oSThreadSettings NamedSettings(const char* a_pName)
{
    oSThreadSettings oSettings;
    oSettings.m_pName = a_pName;
    return oSettings;
}
} // namespace

TEST(oIThread, NewThreadIsIdleWithDefaultSettings)
{
    oCProbeThread oThread;
    EXPECT_FALSE(oThread.IsStarted());
    EXPECT_EQ(oThread.GetThreadId(), 0u);
    EXPECT_STREQ(oThread.GetSettings().m_pName, "oThread");
    EXPECT_EQ(oThread.GetSettings().m_uStackSize, 0x10000u);
    EXPECT_EQ(oThread.GetSettings().m_uPriorityIndex, 3u);
    EXPECT_TRUE(oThread.GetSettings().m_bSecondFlag);
    EXPECT_FALSE(oThread.IsStopRequested());
}

TEST(oIThread, LongNameIsCutForTheSystemAndKeptWhole)
{
    oCProbeThread oThread;
    // The name has 24 characters. The system's copy is cut to its first 15, "oMainTaskSchedu",
    // while the engine's own copy stays whole.
    ASSERT_NE(oThread.Start(NamedSettings("oMainTaskSchedulerWorker")), nullptr);
    oThread.m_oRunning.Acquire();
    oThread.m_oGate.Release();
    EXPECT_EQ(oThread.Join(), 0u);
    EXPECT_EQ(oThread.m_sSystemName, "oMainTaskSchedu");
    EXPECT_EQ(oThread.m_sEngineName, "oMainTaskSchedulerWorker");
}

TEST(oIThread, EmptyNameIsNotGiven)
{
    oCProbeThread oThread;
    oThread.Start(NamedSettings(""));
    oThread.m_oRunning.Acquire();
    oThread.m_oGate.Release();
    oThread.Join();
    EXPECT_EQ(oThread.m_sEngineName, "");
}

TEST(oIThread, RunsOffTheMainThreadAndKnowsItself)
{
    EXPECT_TRUE(oIsMainThread());
    oCProbeThread oThread;
    oThread.Start(oSThreadSettings());
    // The id must be there as soon as Start returns: the test asks for it before it waits for Run.
    EXPECT_NE(oThread.GetThreadId(), 0u);
    EXPECT_NE(oThread.GetThreadId(), oGetCurrentThreadId());
    EXPECT_FALSE(oThread.IsCurrentThread());
    oThread.m_oRunning.Acquire();
    oThread.m_oGate.Release();
    oThread.Join();
    EXPECT_FALSE(oThread.m_bIsMain);
    EXPECT_TRUE(oThread.m_bIsCurrent);
    // Join puts the object back to idle, with id 0 as before the start.
    EXPECT_FALSE(oThread.IsStarted());
    EXPECT_EQ(oThread.GetThreadId(), 0u);
}

TEST(oIThread, AffinityMaskZeroKeepsSystemChoiceAndMaskBinds)
{
    cpu_set_t oProcess;
    sched_getaffinity(0, sizeof(oProcess), &oProcess);
    int iFirstCpu = 0;
    // The mask below comes from a 32-bit shift, so only processors 0 to 31 will do. With
    // processors 4 to 7 allowed, the loop ends at 4 and the mask becomes 1 << 4 = 16.
    while (iFirstCpu < 32 && !CPU_ISSET(iFirstCpu, &oProcess))
        ++iFirstCpu;
    ASSERT_LT(iFirstCpu, 32);

    oCProbeThread oFree;
    oFree.Start(oSThreadSettings());
    oFree.m_oRunning.Acquire();
    oFree.m_oGate.Release();
    oFree.Join();
    // A new thread inherits the mask of the thread that creates it, so a probe left unbound
    // reports the same set as was read above.
    EXPECT_TRUE(CPU_EQUAL(&oFree.m_oAffinity, &oProcess));

    oCProbeThread oBound;
    oSThreadSettings oSettings;
    oSettings.m_uAffinityMask = 1u << iFirstCpu;
    oBound.Start(oSettings);
    oBound.m_oRunning.Acquire();
    oBound.m_oGate.Release();
    oBound.Join();
    EXPECT_EQ(CPU_COUNT(&oBound.m_oAffinity), 1);
    EXPECT_TRUE(CPU_ISSET(iFirstCpu, &oBound.m_oAffinity));
}

TEST(oIThread, PriorityTableMapsIndexes)
{
    // Index 3, the default of the settings, is the middle of the table and gives 0. The steps are
    // not even: the two ends jump from -2 to -15 and from 2 to 15.
    const int32_t aiExpected[7] = {-15, -2, -1, 0, 1, 2, 15};
    for (uint32_t u = 0; u < 7; ++u)
        EXPECT_EQ(oGetThreadPriorityFromIndex(u), aiExpected[u]) << u;
}

TEST(oIThread, RequestedPriorityStaysReadable)
{
    oCProbeThread oThread;
    oSThreadSettings oSettings;
    oSettings.m_uPriorityIndex = 2;
    oThread.Start(oSettings);
    EXPECT_EQ(oGetThreadPriorityIndex(oThread.GetHandle()), 2u);
    oSetThreadPriorityIndex(oThread.GetHandle(), 5);
    EXPECT_EQ(oGetThreadPriorityIndex(oThread.GetHandle()), 5u);
    // The probe may not have reached the gate yet. The semaphore keeps the release, so a later
    // Acquire passes at once.
    oThread.m_oGate.Release();
    oThread.Join();
}

TEST(oIThread, StartedSuspendedRunsOnlyAfterResume)
{
    oCProbeThread oThread;
    oSThreadSettings oSettings;
    oSettings.m_bStartSuspended = true;
    oThread.Start(oSettings);
    EXPECT_TRUE(oThread.IsStarted());
    // The thread exists but Run has not begun, so nothing was released. TryAcquire is used because
    // Acquire would block here until a Resume that comes only afterwards.
    EXPECT_FALSE(oThread.m_oRunning.TryAcquire());
    oThread.Resume();
    oThread.m_oRunning.Acquire();
    oThread.m_oGate.Release();
    oThread.Join();
    EXPECT_TRUE(oThread.m_bRan);
}

// A join that times out must keep the thread: the object can still be joined
// and is not left to a thread that reads it after it was forgotten.
TEST(oIThread, JoinForTimeOutReportsFailureAndKeepsThread)
{
    oCProbeThread oThread;
    oThread.Start(oSThreadSettings());
    oThread.m_oRunning.Acquire();
    const oHThread hThread = oThread.GetHandle();
    // With a limit of 0 the call cannot wait, and the probe is held at its gate, so the failure
    // does not depend on timing.
    EXPECT_FALSE(oThread.JoinFor(0));
    EXPECT_TRUE(oThread.IsStarted());
    EXPECT_EQ(oThread.GetHandle(), hThread);
    EXPECT_FALSE(oHasThreadEnded(hThread));
    oThread.m_oGate.Release();
    // A limit far beyond any real wait. Half of INT64_MAX leaves room to add a time of the same
    // order without overflowing.
    EXPECT_TRUE(oThread.JoinFor(INT64_MAX / 2));
    EXPECT_FALSE(oThread.IsStarted());
    EXPECT_TRUE(oThread.m_bRan);
}

TEST(oIThread, DetachLeavesObjectIdle)
{
    oCProbeThread oThread;
    oThread.Start(oSThreadSettings());
    oThread.m_oRunning.Acquire();
    EXPECT_TRUE(oThread.Detach());
    EXPECT_FALSE(oThread.IsStarted());
    EXPECT_EQ(oThread.GetThreadId(), 0u);
    // Though the object now counts as idle, Run still waits on this semaphore inside it, so the
    // gate has to be opened after the detach as well.
    oThread.m_oGate.Release();
    // The thread outlives the handle; wait for it through what it sets.
    while (!oThread.m_bRan)
        std::this_thread::yield();
}

TEST(oIThread, StopRequestIsSeenByTheThread)
{
    class oCLoop : public oIThread
    {
    public:
        void Run() override
        {
            while (!IsStopRequested())
                m_oTick.Acquire();
        }
        oCSemaphore m_oTick;
    } oThread;
    oThread.Start(oSThreadSettings());
    // The request must come before the tick. The other way round, the thread could wake, find no
    // request and block again with no second tick to free it. In this order one tick is enough
    // wherever the thread stands.
    oThread.RequestStop();
    oThread.m_oTick.Release();
    oThread.Join();
    EXPECT_TRUE(oThread.IsStopRequested());
}

namespace
{
// Written by the started thread and read by the test without a lock; this holds because the test
// reads only after joining that thread.
std::vector<std::string> g_aHookCalls;
void TestThreadHook(bool a_bStart)
{
    g_aHookCalls.push_back(a_bStart ? "start" : "end");
}

void RecordEntry(uintptr_t a_uUserData)
{
    g_aHookCalls.push_back("entry " + std::to_string(a_uUserData));
}
} // namespace

TEST(oStartThread, RunsThreadHooksAroundEntryWhenAsked)
{
    oSThreadHook oHook(&TestThreadHook);
    // A hook without a function is passed over and not counted, which is why oRunThreadHooks
    // returns 1 below with two hooks built here.
    oSThreadHook oEmpty(nullptr);
    for (bool bHooks : {false, true})
    {
        g_aHookCalls.clear();
        oSThreadSettings oSettings;
        oSettings.m_pfnEntry = &RecordEntry;
        oSettings.m_uUserData = 7;
        oSettings.m_bRunThreadHooks = bHooks;
        uint32_t uId = 0;
        oHThread hThread = oStartThread(oSettings, &uId);
        // Asked before the join, while the handle still stands for a thread.
        EXPECT_EQ(uId, oGetThreadId(hThread));
        oJoinThread(hThread);
        EXPECT_EQ(g_aHookCalls, bHooks ? (std::vector<std::string>{"start", "entry 7", "end"})
                                       : (std::vector<std::string>{"entry 7"}));
    }
    EXPECT_FALSE(oGetThreadHookState());
    EXPECT_EQ(oRunThreadHooks(true), 1u);
    // The state follows the argument of the last run: false before, true after a run with true.
    // The run with false then ends the pair.
    EXPECT_TRUE(oGetThreadHookState());
    oRunThreadHooks(false);
}

namespace
{
enum class oEHookAct
{
    Nothing,
    DestroySelf,
    DestroyNext,
    AddOne,
    RebuildNextInPlace, // destroys the next hook and builds another in its storage
};
// Four hooks (1, 2, 3, 4 in list order) on the heap; the second acts once.
std::vector<int> g_aiHooksCalled;
// Two layers serve two kinds of destruction. Resetting the unique_ptr frees the storage along with
// the hook; resetting the optional inside it destroys the hook but keeps the storage, so the next
// one is built at the same address.
std::unique_ptr<std::optional<oSThreadHook>> g_apHooks[4];
std::optional<oSThreadHook> g_oAddedHook;
oEHookAct g_eHookAct = oEHookAct::Nothing;
// A hook function receives only a bool, so each number needs a function of its own to tell which
// hook was called.
template <int I> void NumberedHook(bool)
{
    g_aiHooksCalled.push_back(I);
}
void ActingHook(bool)
{
    g_aiHooksCalled.push_back(2);
    // Taking the act out while reading it makes it happen once; in the second pass this hook only
    // records its 2.
    switch (std::exchange(g_eHookAct, oEHookAct::Nothing))
    {
    case oEHookAct::Nothing: break;
    case oEHookAct::DestroySelf: g_apHooks[1].reset(); break;
    case oEHookAct::DestroyNext: g_apHooks[2].reset(); break;
    case oEHookAct::AddOne: g_oAddedHook.emplace(&NumberedHook<5>); break;
    case oEHookAct::RebuildNextInPlace:
        g_apHooks[2]->reset();
        // 30 instead of 3 tells the new hook from the old one, although both have the same
        // address.
        g_apHooks[2]->emplace(&NumberedHook<30>);
        break;
    }
}
} // namespace

// What the hooks called see when a hook destroys or builds hooks: one
// destroyed before its turn is not called, one built waits for the next pass
// (the list runs newest first). Other hooks of the process call nothing here.
TEST(oRunThreadHooks, HookChangingTheHooksWhileCalledKeepsThePassOnTrack)
{
    struct oSCase
    {
        const char* m_pName;
        oEHookAct m_eAct;
        std::vector<int> m_aiFirst;
        std::vector<int> m_aiSecond;
    };
    // For "add one", 5 is linked in front of 1, which the pass has already left behind, so it
    // shows up only in the second list. A rebuilt hook also goes to the front: 30 is missing from
    // the first pass and leads the second.
    const oSCase aCases[] = {
        {"nothing", oEHookAct::Nothing, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {"destroy self", oEHookAct::DestroySelf, {1, 2, 3, 4}, {1, 3, 4}},
        {"destroy the next", oEHookAct::DestroyNext, {1, 2, 4}, {1, 2, 4}},
        {"add one", oEHookAct::AddOne, {1, 2, 3, 4}, {5, 1, 2, 3, 4}},
        {"rebuild the next in place", oEHookAct::RebuildNextInPlace, {1, 2, 4}, {30, 1, 2, 4}},
    };
    const oFnThreadHook apfnHooks[4] = {&NumberedHook<1>, &ActingHook, &NumberedHook<3>, &NumberedHook<4>};
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        // Built last to first: each goes in front.
        for (int i = 3; i >= 0; --i)
        {
            g_apHooks[i] = std::make_unique<std::optional<oSThreadHook>>();
            g_apHooks[i]->emplace(apfnHooks[i]);
        }
        g_eHookAct = rCase.m_eAct;
        g_aiHooksCalled.clear();
        (void)oRunThreadHooks(true);
        EXPECT_EQ(g_aiHooksCalled, rCase.m_aiFirst);
        g_aiHooksCalled.clear();
        (void)oRunThreadHooks(true);
        EXPECT_EQ(g_aiHooksCalled, rCase.m_aiSecond);
        (void)oRunThreadHooks(false);
        // Each case must start with no hooks of the one before, or their numbers would appear in
        // its lists.
        for (auto& rp : g_apHooks)
            rp.reset();
        g_oAddedHook.reset();
    }
}

TEST(oStartThread, SettingsMayGoOnceStarted)
{
    oCSemaphore oGate;
    oHThread hThread;
    {
        // The settings end with this block while the thread is still held at the gate, so the name
        // read below cannot come from them. The literal it points to lives on.
        oSThreadSettings oSettings;
        oSettings.m_pName = "worker";
        // The entry is a plain function pointer, so the lambda cannot capture; the semaphore's
        // address travels as the integer user data instead.
        oSettings.m_pfnEntry = [](uintptr_t a_uGate) { reinterpret_cast<oCSemaphore*>(a_uGate)->Acquire(); };
        oSettings.m_uUserData = reinterpret_cast<uintptr_t>(&oGate);
        hThread = oStartThread(oSettings);
    }
    EXPECT_STREQ(oGetThreadName(hThread), "worker");
    oGate.Release();
    oWaitForAll(&hThread, 1);
    // Waiting does not use up the handle: it can still be asked, and is joined afterwards.
    EXPECT_TRUE(oHasThreadEnded(hThread));
    oJoinThread(hThread);
}

TEST(oSleepMicroseconds, RoundsToNearestMillisecondHalfDown)
{
    struct oSCase
    {
        int64_t m_iMicroseconds;
        int64_t m_iMilliseconds;
    };
    // A tie goes down: 2500 gives 2 while 2600 gives 3. The results match (microseconds + 499) /
    // 1000, so 999 gives 1.
    const oSCase aCases[] = {{2500, 2}, {2600, 3}, {0, 0}, {999, 1}, {1499, 1}, {1000000, 1000}};
    oCFakeClock oClock;
    for (const oSCase& rCase : aCases)
    {
        const int64_t iBefore = oClock.m_iNow;
        oSleepMicroseconds(rCase.m_iMicroseconds);
        EXPECT_EQ(oClock.m_iNow - iBefore, rCase.m_iMilliseconds * 1000) << rCase.m_iMicroseconds;
    }
}

TEST(oThread, ProcessorCountIsPositive)
{
    EXPECT_GE(oGetProcessorCount(), 1u);
}

// The count is the process's affinity mask, not the machine's processors: a
// process held to one processor (as taskset does) counts one. It runs in a
// fresh process, where the count has not been asked yet.
TEST(oThreadDeathTest, ProcessorCountFollowsTheAffinityMask)
{
    const std::string sStyle = GTEST_FLAG_GET(death_test_style);
    // This style runs the test program anew for the child instead of continuing from a fork, so no
    // count from an earlier test is carried over.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The exit code tells what happened: 0 for a count of one, 1 for another count, 2 or 3 when
    // the mask could not be read or set. Only the child narrows its mask; the parent keeps its
    // own.
    EXPECT_EXIT(
        {
            cpu_set_t oSet;
            CPU_ZERO(&oSet);
            if (sched_getaffinity(0, sizeof(oSet), &oSet) != 0)
                std::_Exit(2);
            int iFirst = 0;
            while (!CPU_ISSET(iFirst, &oSet))
                ++iFirst;
            CPU_ZERO(&oSet);
            CPU_SET(iFirst, &oSet);
            if (sched_setaffinity(0, sizeof(oSet), &oSet) != 0)
                std::_Exit(3);
            std::_Exit(oGetProcessorCount() == 1u ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, sStyle);
}

TEST(oThread, MainThreadIdCanBeReplaced)
{
    const uint32_t uMain = oGetMainThreadId();
    EXPECT_EQ(uMain, oGetCurrentThreadId());
    // Any id other than this thread's would do. The old one is put back below, since later tests
    // rely on it.
    oSetMainThreadId(uMain + 1);
    EXPECT_FALSE(oIsMainThread());
    oSetMainThreadId(uMain);
    EXPECT_TRUE(oIsMainThread());
}

TEST(oAtomic, OperationsReturnNewOrPreviousValues)
{
    int32_t iWord = 5;
    EXPECT_EQ(oAtomicAdd(&iWord, 3), 8);
    EXPECT_EQ(oAtomicIncrement(&iWord), 9);
    EXPECT_EQ(oAtomicDecrement(&iWord), 8);
    // The new value comes second and the expected one third. Here 7 is expected but 8 found, so
    // nothing is written. The next call expects 8 and writes 1. Both return 8, so success shows
    // only by comparing the result with the expected value.
    EXPECT_EQ(oAtomicCompareExchange(&iWord, 1, 7), 8);
    EXPECT_EQ(iWord, 8);
    EXPECT_EQ(oAtomicCompareExchange(&iWord, 1, 8), 8);
    EXPECT_EQ(iWord, 1);
}

TEST(oAtomic, IncrementsFromSeveralThreadsAreNotLost)
{
    int32_t iWord = 0;
    std::vector<std::thread> aThreads;
    for (int i = 0; i < 4; ++i)
        aThreads.emplace_back([&] {
            // Four threads add 1000 each to one word; a plain increment could lose updates when
            // two threads read the same value.
            for (int j = 0; j < 1000; ++j)
                oAtomicIncrement(&iWord);
        });
    for (std::thread& rThread : aThreads)
        rThread.join();
    EXPECT_EQ(iWord, 4000);
}

TEST(oThread, CurrentThreadAffinityBindsTheCallingThread)
{
    cpu_set_t oSaved;
    ASSERT_EQ(pthread_getaffinity_np(pthread_self(), sizeof oSaved, &oSaved), 0);
    // Zero is refused here, unlike in the thread settings, where it keeps the system's choice.
    EXPECT_FALSE(oSetCurrentThreadAffinity(0));
    ASSERT_TRUE(oSetCurrentThreadAffinity(1));
    cpu_set_t oNow;
    ASSERT_EQ(pthread_getaffinity_np(pthread_self(), sizeof oNow, &oNow), 0);
    EXPECT_EQ(CPU_COUNT(&oNow), 1);
    EXPECT_TRUE(CPU_ISSET(0, &oNow));
    // Without this, later tests on this thread, and the threads they start, would stay on
    // processor 0.
    pthread_setaffinity_np(pthread_self(), sizeof oSaved, &oSaved);
}
