#include "Engine/Scheduling/oSTaskScheduler.h"

#include "Kernel/Diagnostics/oConsole.h"
#include "Kernel/Memory/oMemoryManager.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Kernel/Threads/oThread.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <new>
#include <thread>

oSTaskScheduler::oSTaskScheduler() = default;

oSTaskScheduler::~oSTaskScheduler()
{
    if (!m_voWorkers.IsEmpty())
        Stop();
    for (oSTask* pTask : m_vpTasks)
        oAlignedFree(pTask);
    m_vpTasks.Clear();
}

void oSTaskScheduler::Start(const oCTVector<oSThreadSettings>& a_rThreads)
{
    assert(m_voWorkers.IsEmpty() && "a task scheduler is stopped before it starts again");
    const uint32_t uCount = a_rThreads.Count();
    if (uCount == 0)
        return;
    // All workers are in place before the first thread starts: a running
    // worker must not move.
    m_voWorkers.SetCapacity(uCount);
    m_voWorkers.InsertDefault(0, uCount);
    for (uint32_t u = 0; u < uCount; ++u)
    {
        oCTaskSchedulerThread& rWorker = m_voWorkers[u];
        rWorker.m_pScheduler = this;
        rWorker.m_iIndex = static_cast<int32_t>(u + 1);
        rWorker.Start(a_rThreads[u]);
    }
}

void oSTaskScheduler::StartDefault(const oSThreadSettings& a_rThread)
{
    const uint32_t uProcessors = oGetProcessorCount();
    oCTVector<oSThreadSettings> voThreads;
    voThreads.InsertFill(0, a_rThread, uProcessors > 1 ? uProcessors - 1 : 1);
    Start(voThreads);
}

uint32_t oSTaskScheduler::GetChunkAim(uint32_t a_uWorkers)
{
    return a_uWorkers == 1 ? 1u : a_uWorkers * a_uWorkers - 1u;
}

bool oSTaskScheduler::PushTaskSet(oITaskSet* a_pSet)
{
    assert(a_pSet->IsComplete() && "a set is pushed again only once complete");
    const uint32_t uAim = GetChunkAim(m_voWorkers.Count());
    m_oLock.Enter();
    const uint32_t uSize = a_pSet->m_uCount;
    uint32_t uChunk = std::max(uAim != 0 ? uSize / uAim : uSize, 1u);
    // Every queued task holds one unit of the semaphore, which counts up to
    // its maximum only: a set that would need more tasks than there are
    // units left is cut into larger chunks. Only this thread adds units, so
    // the room cannot shrink before the release below.
    const uint32_t uUnits = m_oSemaphore.GetCount();
    const uint32_t uRoom = uUnits < SemaphoreMaximum ? SemaphoreMaximum - uUnits : 0;
    if (uSize != 0 && uRoom == 0)
    {
        m_oLock.Leave();
        char aText[128];
        std::snprintf(aText, sizeof aText, "Error: the task scheduler's queue is full; a task set of %u indices is refused\n",
                      uSize);
        oConsolePrint(aText);
        return false;
    }
    const uint64_t uTasksAimed = (uint64_t(uSize) + uChunk - 1) / uChunk;
    if (uTasksAimed > uRoom)
        uChunk = static_cast<uint32_t>((uint64_t(uSize) + uRoom - 1) / uRoom);
    uint32_t uTasks = 0;
    // 64-bit so that begin + chunk cannot wrap near the top of the range.
    for (uint64_t uBegin = 0; uBegin < uSize; uBegin += uChunk)
    {
        oSTask* pTask = ::new (oAlignedMalloc(sizeof(oSTask), alignof(oSTask))) oSTask;
        pTask->m_pSet = a_pSet;
        pTask->m_uBegin = static_cast<uint32_t>(uBegin);
        pTask->m_uEnd = static_cast<uint32_t>(std::min<uint64_t>(uBegin + uChunk, uSize));
        m_vpTasks.Add(pTask);
        ++uTasks;
    }
    a_pSet->m_uPending.store(uTasks, std::memory_order_release);
    m_uQueued.store(m_vpTasks.Count(), std::memory_order_relaxed);
    m_oLock.Leave();
    if (uTasks != 0 && !m_oSemaphore.Release(uTasks))
    {
        // Cannot happen with the room checked above; were it to, waiters
        // would wait for tasks nobody can claim.
        assert(false && "the semaphore holds a unit for every queued task");
    }
    return true;
}

bool oSTaskScheduler::RunOneTask(int32_t a_iThreadIndex)
{
    m_oLock.Enter();
    if (m_vpTasks.IsEmpty())
    {
        m_oLock.Leave();
        return false;
    }
    oSTask* pTask = m_vpTasks.Last();
    m_vpTasks.RemoveAt(m_vpTasks.Count() - 1);
    m_uQueued.store(m_vpTasks.Count(), std::memory_order_relaxed);
    m_oLock.Leave();

    oITaskSet* pSet = pTask->m_pSet;
    pSet->Execute(pTask->m_uBegin, pTask->m_uEnd, a_iThreadIndex);
    // After Execute: a waiter that reads 0 sees the chunk's writes. The set
    // may be gone once this returns; the record is ours.
    pSet->m_uPending.fetch_sub(1, std::memory_order_acq_rel);
    oAlignedFree(pTask);
    return true;
}

void oSTaskScheduler::WaitTaskSet(oITaskSet* a_pSet)
{
    // Never blocks; every sixteenth idle round yields, so that a worker
    // sharing the processor runs its chunk meanwhile.
    uint32_t uIdle = 0;
    while (!a_pSet->IsComplete())
    {
        if (m_uQueued.load(std::memory_order_relaxed) != 0 && m_oSemaphore.TryAcquire())
            RunOneTask(0);
        else if ((++uIdle & 15) == 0)
            std::this_thread::yield();
        else
            oCpuPause();
    }
}

void oSTaskScheduler::Stop()
{
    const uint32_t uWorkers = m_voWorkers.Count();
    for (oCTaskSchedulerThread& rWorker : m_voWorkers)
        if (rWorker.IsStarted())
            rWorker.RequestStop();
    // Wakes every blocked worker. When the release would pass the maximum,
    // the semaphore holds units already and no worker is blocked.
    m_oSemaphore.Release(10 * uWorkers);
    for (oCTaskSchedulerThread& rWorker : m_voWorkers)
        if (rWorker.IsStarted())
            rWorker.Join();
    m_voWorkers.Clear();

    // Workers left units behind (the wake-up) or took some without running
    // their task: give the semaphore one unit per queued task again, so a
    // later waiter never pops a task that is not there and still finds
    // every task that is.
    m_oLock.Enter();
    const uint32_t uQueued = m_vpTasks.Count();
    m_oLock.Leave();
    while (m_oSemaphore.GetCount() > uQueued && m_oSemaphore.TryAcquire())
    {
    }
    const uint32_t uUnits = m_oSemaphore.GetCount();
    if (uUnits < uQueued)
        m_oSemaphore.Release(uQueued - uUnits);
}

namespace
{
oSTaskScheduler& TaskSchedulerMain()
{
    static oSTaskScheduler s_oScheduler;
    return s_oScheduler;
}

oSTaskScheduler& TaskSchedulerLongTerm()
{
    static oSTaskScheduler s_oScheduler;
    return s_oScheduler;
}

// Both exist before the entry point, as every process-wide object does.
[[maybe_unused]] const bool g_bTaskSchedulersBuilt = (TaskSchedulerMain(), TaskSchedulerLongTerm(), true);

void TaskSchedulerStartWorkers(oSTaskScheduler& a_rScheduler, const char* a_pName, uint32_t a_uCount,
                               uint32_t a_uPriorityIndex)
{
    oSThreadSettings oSettings;
    oSettings.m_pName = a_pName;
    oSettings.m_uStackSize = 0x10000;
    oSettings.m_uAffinityMask = 0;
    oSettings.m_uPriorityIndex = a_uPriorityIndex;
    oSettings.m_bStartSuspended = false;
    oCTVector<oSThreadSettings> voThreads;
    if (a_uCount != 0)
        voThreads.InsertFill(0, oSettings, a_uCount);
    a_rScheduler.Start(voThreads);
}

oSInitHook g_oTaskSchedulersHook(&oTaskSchedulersHook, 3000);
} // namespace

oSTaskScheduler& oGetMainTaskScheduler()
{
    return TaskSchedulerMain();
}

oSTaskScheduler& oGetLongTermTaskScheduler()
{
    return TaskSchedulerLongTerm();
}

void oTaskSchedulersHook(bool a_bStart)
{
    const uint32_t uProcessors = oGetProcessorCount();
    if (a_bStart)
    {
        TaskSchedulerStartWorkers(TaskSchedulerMain(), "oMainTaskScheduler", uProcessors, 5);
        TaskSchedulerStartWorkers(TaskSchedulerLongTerm(), "oLongTermTaskScheduler", uProcessors - 1, 2);
        return;
    }
    TaskSchedulerLongTerm().Stop();
    TaskSchedulerMain().Stop();
}
