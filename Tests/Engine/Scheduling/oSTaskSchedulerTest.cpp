/*
 * Exercises the task scheduler by pushing small test sets, waiting for them and checking which
 * index ranges ran, how often and on which thread. A pushed set is cut into chunks that go on a
 * shared stack, with one semaphore unit per queued task; workers and the waiting thread take tasks
 * from there. Tests that need a fixed order run without workers, so nothing executes until the
 * test thread waits. Tests that need busy workers hold them at a gate first and open it before
 * waiting for the gated set. The last test covers the range cutter on its own.
 */
#include "Engine/Scheduling/oSTaskScheduler.h"

#include "Kernel/Threads/oCEvent.h"
#include "Kernel/Threads/oThread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace
{
// Records every chunk it is given and counts how often each index ran.
class oCTaskTestRecordingSet : public oITaskSet
{
public:
    explicit oCTaskTestRecordingSet(uint32_t a_uCount) : oITaskSet(a_uCount), m_viRuns(a_uCount) {}

    // Chunks of one set may run on several threads at once. The per-index counters are atomic and
    // need no lock, while the two vectors grow and so are guarded by the mutex.
    void Execute(uint32_t a_uBegin, uint32_t a_uEnd, int32_t a_iThreadIndex) override
    {
        for (uint32_t u = a_uBegin; u < a_uEnd; ++u)
            m_viRuns[u].fetch_add(1, std::memory_order_relaxed);
        std::lock_guard<std::mutex> oGuard(m_oMutex);
        m_voChunks.emplace_back(a_uBegin, a_uEnd);
        m_viThreads.push_back(a_iThreadIndex);
    }

    // Chunks finish in an order that depends on thread timing, so a sorted copy is returned that
    // can be compared with an expected list.
    std::vector<std::pair<uint32_t, uint32_t>> SortedChunks()
    {
        std::lock_guard<std::mutex> oGuard(m_oMutex);
        std::vector<std::pair<uint32_t, uint32_t>> voChunks = m_voChunks;
        std::sort(voChunks.begin(), voChunks.end());
        return voChunks;
    }

    // Sized once in the constructor: atomics can be neither copied nor moved, so this vector
    // cannot grow later.
    std::vector<std::atomic<int>> m_viRuns;
    std::mutex m_oMutex;
    std::vector<std::pair<uint32_t, uint32_t>> m_voChunks;
    // One entry per chunk, in the order the chunks were recorded; 0 is the waiting thread and
    // workers count from 1.
    std::vector<int32_t> m_viThreads;
};

// Counts how often each index ran, nothing else (sets of a million tasks).
class oCTaskTestCountingSet : public oITaskSet
{
public:
    explicit oCTaskTestCountingSet(uint32_t a_uCount) : oITaskSet(a_uCount), m_viRuns(a_uCount) {}
    void Execute(uint32_t a_uBegin, uint32_t a_uEnd, int32_t) override
    {
        for (uint32_t u = a_uBegin; u < a_uEnd; ++u)
            m_viRuns[u].fetch_add(1, std::memory_order_relaxed);
    }
    // Meaningful only once the set is complete, since chunks still running would leave some
    // counters at 0. A second push of the same set would also make it false, as the counters are
    // not reset.
    bool RanEachOnce() const
    {
        return std::all_of(m_viRuns.begin(), m_viRuns.end(), [](const std::atomic<int>& a_r) { return a_r.load() == 1; });
    }
    std::vector<std::atomic<int>> m_viRuns;
};

// Every chunk waits at a gate after counting itself in.
class oCTaskTestGatedSet : public oITaskSet
{
public:
    explicit oCTaskTestGatedSet(uint32_t a_uCount) : oITaskSet(a_uCount) {}
    void Execute(uint32_t, uint32_t, int32_t) override
    {
        // Counting in comes before the wait because tests spin on this number to learn that the
        // workers are held. In the other order the count would stay at 0 until the gate opened,
        // and those tests would never get as far as opening it.
        m_iEntered.fetch_add(1);
        m_oGate.Wait(oCEvent::Infinite);
    }
    std::atomic<int> m_iEntered{0};
    // One Signal has to let through both chunks waiting here, as the tests call it only once.
    oCEvent m_oGate{true};
};

// Builds identical settings for the given number of workers. All entries share the name pointer,
// so the string must outlive them; a literal does. A count of 0 gives an empty list, which starts
// no workers.
oCTVector<oSThreadSettings> TaskTestThreads(uint32_t a_uCount, const char* a_pName = "oTaskTest")
{
    oSThreadSettings oSettings;
    oSettings.m_pName = a_pName;
    oCTVector<oSThreadSettings> voThreads;
    if (a_uCount)
        voThreads.InsertFill(0, oSettings, a_uCount);
    return voThreads;
}

// Lists the half-open ranges a set should be cut into, the last one shortened to fit: size 10 with
// chunk 3 gives [0,3) [3,6) [6,9) [9,10). The chunk size must not be 0 or the loop would not
// advance, which is why the empty cases in the table still pass 1.
std::vector<std::pair<uint32_t, uint32_t>> TaskTestExpectedChunks(uint32_t a_uSize, uint32_t a_uChunk)
{
    std::vector<std::pair<uint32_t, uint32_t>> voChunks;
    for (uint32_t u = 0; u < a_uSize; u += a_uChunk)
        voChunks.emplace_back(u, std::min(u + a_uChunk, a_uSize));
    return voChunks;
}
} // namespace

TEST(oSTaskScheduler, CutsSetsIntoSquareOfWorkersChunksAndRunsEveryIndexOnce)
{
    struct Case
    {
        uint32_t m_uWorkers;
        uint32_t m_uSize;
        uint32_t m_uChunk; // expected chunk size
    };
    // The expected chunk is the set size divided by the aimed number of chunks, rounded down but
    // at least 1. With 2 workers the aim is 3, so 100 items give 33 and a fourth chunk [99,100)
    // takes the rest. With 4 workers the aim is 15, so 10 items give 0, raised to 1.
    const Case aCases[] = {
        {1, 0, 1},   {1, 10, 10}, {1, 100, 100}, // one chunk: [0, 100)
        {2, 0, 1},   {2, 10, 3},  {2, 100, 33},  // 3 aimed: [0,3) [3,6) [6,9) [9,10)
        {4, 0, 1},   {4, 10, 1},  {4, 100, 6},   // 15 aimed: seventeen chunks of 6 and one of 4
        {0, 10, 1},                               // no workers: one index per task, all on the waiter
    };
    for (const Case& rCase : aCases)
    {
        SCOPED_TRACE(testing::Message() << rCase.m_uWorkers << " workers, " << rCase.m_uSize << " items");
        oSTaskScheduler oScheduler;
        oScheduler.Start(TaskTestThreads(rCase.m_uWorkers));
        EXPECT_EQ(oScheduler.GetWorkerCount(), rCase.m_uWorkers);
        oCTaskTestRecordingSet oSet(rCase.m_uSize);
        oScheduler.PushTaskSet(&oSet);
        oScheduler.WaitTaskSet(&oSet);
        EXPECT_TRUE(oSet.IsComplete());
        EXPECT_EQ(oSet.SortedChunks(), TaskTestExpectedChunks(rCase.m_uSize, rCase.m_uChunk));
        for (uint32_t u = 0; u < rCase.m_uSize; ++u)
            EXPECT_EQ(oSet.m_viRuns[u].load(), 1) << "index " << u;
        // The upper bound is inclusive: worker indices run from 1 to the worker count, and 0 is
        // this thread helping while it waits.
        for (int32_t iThread : oSet.m_viThreads)
        {
            EXPECT_GE(iThread, 0);
            EXPECT_LE(iThread, int32_t(rCase.m_uWorkers));
        }
        oScheduler.Stop();
        EXPECT_EQ(oScheduler.GetWorkerCount(), 0u);
    }
}

// The aim is the square of the worker count minus one, but not less than 1: 8 gives 63, and 1
// gives 0, raised to 1. For 0 workers the subtraction wraps to the largest 32-bit value, so sets
// are cut down to single indices.
TEST(oSTaskScheduler, ChunkAimIsComputedUnsigned)
{
    EXPECT_EQ(oSTaskScheduler::GetChunkAim(1), 1u);
    EXPECT_EQ(oSTaskScheduler::GetChunkAim(2), 3u);
    EXPECT_EQ(oSTaskScheduler::GetChunkAim(8), 63u);
    EXPECT_EQ(oSTaskScheduler::GetChunkAim(0), UINT32_MAX);
}

TEST(oSTaskScheduler, PendingCountIsTheChunkCountUntilChunksFinish)
{
    // No workers: nothing runs until this thread waits.
    oSTaskScheduler oScheduler;
    oCTaskTestRecordingSet oSet(4);
    oScheduler.PushTaskSet(&oSet);
    EXPECT_EQ(oSet.m_uPending.load(), 4u);
    EXPECT_EQ(oScheduler.m_oSemaphore.GetCount(), 4u);
    // Takes the unit that belongs to the task about to be run by hand. Without this the semaphore
    // would count one more than the tasks left on the stack.
    ASSERT_TRUE(oScheduler.m_oSemaphore.TryAcquire());
    EXPECT_TRUE(oScheduler.RunOneTask(0));
    EXPECT_EQ(oSet.m_uPending.load(), 3u);
    // The stack's last task runs first.
    EXPECT_EQ(oSet.m_voChunks.back(), (std::pair<uint32_t, uint32_t>(3, 4)));
    oScheduler.WaitTaskSet(&oSet);
    EXPECT_EQ(oSet.m_uPending.load(), 0u);
    EXPECT_EQ(oSet.m_viThreads, (std::vector<int32_t>{0, 0, 0, 0}));
    // A complete set may be pushed again.
    oScheduler.PushTaskSet(&oSet);
    oScheduler.WaitTaskSet(&oSet);
    // Two pushes, so index 2 ran twice; the recorder keeps its counts from the first round.
    EXPECT_EQ(oSet.m_viRuns[2].load(), 2);
}

TEST(oSTaskScheduler, EmptySetIsCompleteAtOnceAndQueuesNothing)
{
    oSTaskScheduler oScheduler;
    oCTaskTestRecordingSet oSet(0);
    oScheduler.PushTaskSet(&oSet);
    EXPECT_TRUE(oSet.IsComplete());
    EXPECT_EQ(oScheduler.m_oSemaphore.GetCount(), 0u);
    oScheduler.WaitTaskSet(&oSet);
    EXPECT_TRUE(oSet.m_voChunks.empty());
}

TEST(oSTaskScheduler, SetsLargerThanTheSemaphoreCanCountAreCutOrRefusedNeverLeftHanging)
{
    // No workers: every index would be its own task, one more than the
    // semaphore can count.
    oSTaskScheduler oScheduler;
    const uint32_t uMaximum = oSTaskScheduler::SemaphoreMaximum;
    {
        // One index per task would need one unit too many, so the cut has to be coarser here. The
        // checks leave the chunk size open and only ask that units, pending chunks and stacked
        // tasks agree and stay within the maximum.
        oCTaskTestCountingSet oSet(uMaximum + 1);
        ASSERT_TRUE(oScheduler.PushTaskSet(&oSet));
        EXPECT_EQ(oScheduler.m_oSemaphore.GetCount(), oScheduler.m_vpTasks.Count());
        EXPECT_EQ(oSet.m_uPending.load(), oScheduler.m_vpTasks.Count());
        EXPECT_LE(oScheduler.m_vpTasks.Count(), uMaximum);
        oScheduler.WaitTaskSet(&oSet);
        EXPECT_TRUE(oSet.RanEachOnce());
    }
    // The semaphore full of queued tasks: a further set is refused at once
    // and stays complete, the queued one still completes.
    oCTaskTestCountingSet oFull(uMaximum);
    ASSERT_TRUE(oScheduler.PushTaskSet(&oFull));
    EXPECT_EQ(oScheduler.m_oSemaphore.GetCount(), uMaximum);
    // Three more tasks would need three units when none are left. The refused push must leave the
    // stack as it was, and waiting for the refused set must still return.
    oCTaskTestCountingSet oRefused(3);
    EXPECT_FALSE(oScheduler.PushTaskSet(&oRefused));
    EXPECT_TRUE(oRefused.IsComplete());
    EXPECT_EQ(oScheduler.m_vpTasks.Count(), uMaximum);
    oScheduler.WaitTaskSet(&oRefused);
    oScheduler.WaitTaskSet(&oFull);
    EXPECT_TRUE(oFull.RanEachOnce());
    EXPECT_EQ(oScheduler.m_oSemaphore.GetCount(), 0u);
}

TEST(oSTaskScheduler, RunOneTaskOnAnEmptyStackRunsNothing)
{
    oSTaskScheduler oScheduler;
    EXPECT_FALSE(oScheduler.RunOneTask(0));
}

TEST(oSTaskScheduler, WaiterRunsChunksOfOtherSetsToo)
{
    oSTaskScheduler oScheduler;
    // Both sets are cut into single indices: three tasks, then two above them. Nobody waits for
    // the second set, so its completion shows that the waiter takes whatever is on top.
    oCTaskTestRecordingSet oFirst(3), oSecond(2);
    oScheduler.PushTaskSet(&oFirst);
    oScheduler.PushTaskSet(&oSecond);
    // The second set's tasks are on top of the stack: waiting for the first
    // runs them as well, each once.
    oScheduler.WaitTaskSet(&oFirst);
    EXPECT_TRUE(oSecond.IsComplete());
    EXPECT_EQ(oSecond.SortedChunks(), TaskTestExpectedChunks(2, 1));
    EXPECT_EQ(oFirst.SortedChunks(), TaskTestExpectedChunks(3, 1));
}

TEST(oSTaskScheduler, WaiterHelpsWhileEveryWorkerIsBusy)
{
    oSTaskScheduler oScheduler;
    oScheduler.Start(TaskTestThreads(2));
    // Two single-index chunks hold both workers at a gate.
    oCTaskTestGatedSet oBlocker(2);
    oScheduler.PushTaskSet(&oBlocker);
    // Both workers must be inside the gate before the next push. Otherwise a free worker could
    // take one of its chunks and record an index other than 0.
    while (oBlocker.m_iEntered.load() < 2)
        std::this_thread::yield();
    oCTaskTestRecordingSet oSet(10);
    oScheduler.PushTaskSet(&oSet);
    oScheduler.WaitTaskSet(&oSet);
    // Ten items with 2 workers make chunks of 3, 3, 3 and 1, hence four entries, all from the
    // waiting thread.
    EXPECT_EQ(oSet.m_viThreads, (std::vector<int32_t>{0, 0, 0, 0}));
    // Must come before the wait below: the gated chunks are already running, so the waiter cannot
    // take them over and would wait forever.
    oBlocker.m_oGate.Signal();
    oScheduler.WaitTaskSet(&oBlocker);
    oScheduler.Stop();
}

TEST(oSTaskScheduler, StopWakesAndJoinsBlockedWorkers)
{
    oSTaskScheduler oScheduler;
    oScheduler.Start(TaskTestThreads(4));
    for (oCTaskSchedulerThread& rWorker : oScheduler.m_voWorkers)
    {
        EXPECT_TRUE(rWorker.IsStarted());
        EXPECT_EQ(rWorker.m_pScheduler, &oScheduler);
    }
    // Worker indices are one above their position in the list, which keeps 0 free for the waiting
    // thread.
    EXPECT_EQ(oScheduler.m_voWorkers[0].m_iIndex, 1);
    EXPECT_EQ(oScheduler.m_voWorkers[3].m_iIndex, 4);
    oScheduler.Stop();
    EXPECT_EQ(oScheduler.GetWorkerCount(), 0u);
    // The wake-up units are gone again: the count matches the (empty) stack.
    EXPECT_EQ(oScheduler.m_oSemaphore.GetCount(), 0u);
}

TEST(oSTaskScheduler, TaskQueuedWhenStopIsRequestedIsNotRunByWorkersButStaysWaitable)
{
    oSTaskScheduler oScheduler;
    oScheduler.Start(TaskTestThreads(2));
    oCTaskTestGatedSet oBlocker(2); // one chunk per worker
    oScheduler.PushTaskSet(&oBlocker);
    while (oBlocker.m_iEntered.load() < 2)
        std::this_thread::yield();

    oCTaskTestRecordingSet oQueued(2);
    oScheduler.PushTaskSet(&oQueued);
    // Stop runs on its own thread because it joins workers that are still held at the gate; called
    // here, it would block before the gate could be opened.
    std::thread oStopper([&] { oScheduler.Stop(); });
    // Stop has asked every worker to stop before it joins them.
    for (oCTaskSchedulerThread& rWorker : oScheduler.m_voWorkers)
        while (!rWorker.IsStopRequested())
            std::this_thread::yield();
    oBlocker.m_oGate.Signal();
    oStopper.join();

    EXPECT_TRUE(oBlocker.IsComplete());
    EXPECT_TRUE(oQueued.m_voChunks.empty());
    EXPECT_EQ(oQueued.m_uPending.load(), 2u);
    EXPECT_EQ(oScheduler.m_oSemaphore.GetCount(), 2u);
    // With the workers gone, the two tasks left on the stack are run by this thread, so both
    // entries are 0.
    oScheduler.WaitTaskSet(&oQueued);
    EXPECT_EQ(oQueued.m_viThreads, (std::vector<int32_t>{0, 0}));
}

TEST(oSTaskScheduler, StartDefaultStartsOneWorkerFewerThanProcessors)
{
    oSTaskScheduler oScheduler;
    oSThreadSettings oSettings;
    oSettings.m_pName = "oTaskDefault";
    oScheduler.StartDefault(oSettings);
    const uint32_t uProcessors = oGetProcessorCount();
    // Eight processors give 7 workers; a single processor still gives 1, not 0.
    EXPECT_EQ(oScheduler.GetWorkerCount(), uProcessors > 1 ? uProcessors - 1 : 1u);
    oScheduler.Stop();
}

TEST(oSTaskScheduler, HookStartsBothSchedulersAndStopsThem)
{
    oSTaskScheduler& rMain = oGetMainTaskScheduler();
    oSTaskScheduler& rLongTerm = oGetLongTermTaskScheduler();
    ASSERT_NE(&rMain, &rLongTerm);
    // The two schedulers are reached through global accessors and shared by the whole process, so
    // the test first makes sure that the main one is not already running.
    ASSERT_EQ(rMain.GetWorkerCount(), 0u);
    oTaskSchedulersHook(true);
    const uint32_t uProcessors = oGetProcessorCount();
    ASSERT_EQ(rMain.GetWorkerCount(), uProcessors);
    EXPECT_EQ(rLongTerm.GetWorkerCount(), uProcessors - 1);
    const oSThreadSettings& rMainSettings = rMain.m_voWorkers[0].GetSettings();
    EXPECT_STREQ(rMainSettings.m_pName, "oMainTaskScheduler");
    EXPECT_EQ(rMainSettings.m_uPriorityIndex, 5u);
    EXPECT_EQ(rMainSettings.m_uStackSize, 0x10000u);
    EXPECT_EQ(rMainSettings.m_uAffinityMask, 0u);
    // Asks through the thread handle, so this checks that the settings reached the running thread
    // and not just the stored copy.
    EXPECT_STREQ(oGetThreadName(rMain.m_voWorkers[0].GetHandle()), "oMainTaskScheduler");
    EXPECT_EQ(oGetThreadPriorityIndex(rMain.m_voWorkers[0].GetHandle()), 5u);
    // On a single processor the long-term scheduler has 0 workers, and there is no first worker to
    // look at.
    if (rLongTerm.GetWorkerCount() != 0)
    {
        EXPECT_STREQ(rLongTerm.m_voWorkers[0].GetSettings().m_pName, "oLongTermTaskScheduler");
        EXPECT_EQ(rLongTerm.m_voWorkers[0].GetSettings().m_uPriorityIndex, 2u);
    }

    oCTaskTestRecordingSet oSet(1000);
    rMain.PushTaskSet(&oSet);
    rMain.WaitTaskSet(&oSet);
    for (uint32_t u = 0; u < 1000; ++u)
        ASSERT_EQ(oSet.m_viRuns[u].load(), 1);

    oTaskSchedulersHook(false);
    EXPECT_EQ(rMain.GetWorkerCount(), 0u);
    EXPECT_EQ(rLongTerm.GetWorkerCount(), 0u);
}

// Each call returns the front piece and moves the start of the passed range past it: [2,7) yields
// [2,5), then the shorter [5,7), then an empty piece with the range resting at 7. The owner
// pointer is carried over to the piece.
TEST(oTakeChunk, CutsAtMostKIndicesFromTheFront)
{
    int iOwner = 0;
    oSTaskRange oRange{&iOwner, 2, 7};
    const oSTaskRange oFirst = oTakeChunk(oRange, 3);
    EXPECT_EQ(oFirst.m_pObject, &iOwner);
    EXPECT_EQ(oFirst.m_uBegin, 2u);
    EXPECT_EQ(oFirst.m_uEnd, 5u);
    const oSTaskRange oSecond = oTakeChunk(oRange, 3);
    EXPECT_EQ(oSecond.m_uBegin, 5u);
    EXPECT_EQ(oSecond.m_uEnd, 7u);
    const oSTaskRange oEmpty = oTakeChunk(oRange, 3);
    EXPECT_EQ(oEmpty.m_uBegin, oEmpty.m_uEnd);
    EXPECT_EQ(oRange.m_uBegin, 7u);
}
