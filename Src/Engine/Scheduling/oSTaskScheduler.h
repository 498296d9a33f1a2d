#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Threads/oCCriticalSection.h"
#include "Kernel/Threads/oCSemaphore.h"
#include "Kernel/Threads/oSThreadSettings.h"
#include "Engine/Scheduling/oCTaskSchedulerThread.h"
#include "Engine/Scheduling/oITaskSet.h"

#include <atomic>
#include <cstdint>

// One queued chunk of a task set, on the aligned heap; freed by the thread
// that ran it.
struct oSTask
{
    oITaskSet* m_pSet = nullptr;
    uint32_t m_uBegin = 0;
    uint32_t m_uEnd = 0;
};

// Runs task sets on worker threads. A pushed set is cut into chunks, each a
// task on one locked stack (appended and taken from the end); the counting
// semaphore holds one unit per queued task not yet claimed, so a thread that
// took a unit always finds a task. Workers block on the semaphore after
// polling the queue for a short while (oCTaskSchedulerThread); a thread
// that waits for a set never blocks: it polls with zero time-out, yielding
// now and then, and runs the tasks it claims itself (thread index 0), which
// may belong to other sets. No task graph, no priorities, no stealing.
//
// Chunking: with w workers the range of n indices is aimed at 1 chunk when w
// is 1, else w * w - 1 (3 for two workers, 15 for four); the chunk size is
// n / aim, at least 1, and the last chunk takes the remainder, so there can
// be one chunk more than aimed at (10 on two workers: [0,3) [3,6) [6,9)
// [9,10)). Without workers every index is its own task.
//
// Sets are pushed and waited for on one thread (the main thread); workers
// and waiters run chunks concurrently.
struct oSTaskScheduler
{
    static constexpr uint32_t SemaphoreMaximum = 0x100000;

    oSTaskScheduler();
    // Stops workers still running, frees queued task records.
    ~oSTaskScheduler();
    oSTaskScheduler(const oSTaskScheduler&) = delete;
    oSTaskScheduler& operator=(const oSTaskScheduler&) = delete;

    // Starts one worker per settings record, numbered 1.. in order. No worker
    // may exist yet.
    void Start(const oCTVector<oSThreadSettings>& a_rThreads);
    // One worker fewer than there are processors, at least one, all alike.
    void StartDefault(const oSThreadSettings& a_rThread);

    // Cuts the set into tasks, sets its pending count and queues them. A set
    // of 0 indices queues nothing and is complete at once. The semaphore
    // holds one unit per queued task: a set that would need more tasks than
    // it has units left is cut into fewer, larger chunks. False, with an
    // error on the console and nothing queued (the set stays complete), only
    // when no unit is left at all; the caller then runs the set itself.
    bool PushTaskSet(oITaskSet* a_pSet);
    // Pops the last queued task and runs it on the calling thread. Called
    // after taking one unit of the semaphore; false (nothing run) when the
    // stack is empty all the same.
    bool RunOneTask(int32_t a_iThreadIndex);
    // Returns once the set is complete, running claimed tasks meanwhile.
    void WaitTaskSet(oITaskSet* a_pSet);

    // Stops and joins every worker, then frees them. Workers leave without
    // running the tasks still queued; those stay queued with their units, so
    // a waiter can still complete its set.
    void Stop();

    uint32_t GetWorkerCount() const { return m_voWorkers.Count(); }
    // Chunks aimed at for a_uWorkers workers (unsigned arithmetic).
    static uint32_t GetChunkAim(uint32_t a_uWorkers);

    oCTVector<oCTaskSchedulerThread> m_voWorkers;
    oCSemaphore m_oSemaphore{SemaphoreMaximum};
    oCCriticalSection m_oLock; // guards m_vpTasks
    oCTVector<oSTask*> m_vpTasks;
    // The stack's count, readable without the lock: a waiter polls it before
    // it tries the semaphore, so that its spinning leaves the semaphore to
    // the workers while there is nothing to claim.
    std::atomic<uint32_t> m_uQueued{0};
};

// The two process-wide schedulers: the main one runs the frame's parallel
// work (one worker per processor, highest priority); the long-term one runs
// jobs collected later (one worker fewer, below normal).
oSTaskScheduler& oGetMainTaskScheduler();
oSTaskScheduler& oGetLongTermTaskScheduler();

// The start/stop hook (priority 3000): starts the main scheduler, then the
// long-term one; stops the long-term one first.
void oTaskSchedulersHook(bool a_bStart);
