#include "Engine/Scheduling/oCTaskSchedulerThread.h"

#include "Kernel/Threads/oThread.h"
#include "Engine/Scheduling/oSTaskScheduler.h"

#include <thread>

void oCTaskSchedulerThread::Run()
{
    while (!IsStopRequested())
    {
        // Before it waits, the worker polls the queue for a while: the next
        // set of the frame (a parallel step follows another) is taken at
        // once instead of after a wake-up. Every sixteenth round yields, so
        // that a thread sharing the processor (the one that pushes and
        // helps) runs meanwhile.
        bool bClaimed = false;
        for (uint32_t u = 0; u < PollRounds && !IsStopRequested(); ++u)
        {
            if (m_pScheduler->m_uQueued.load(std::memory_order_relaxed) != 0 &&
                m_pScheduler->m_oSemaphore.TryAcquire())
            {
                bClaimed = true;
                break;
            }
            if ((u & 15) == 15)
                std::this_thread::yield();
            else
                oCpuPause();
        }
        // A failed wait took no unit, so there is nothing to pop: try again.
        if (!bClaimed && m_pScheduler->m_oSemaphore.Acquire() != 0)
        {
            std::this_thread::yield();
            continue;
        }
        if (IsStopRequested())
            break;
        m_pScheduler->RunOneTask(m_iIndex);
    }
}
