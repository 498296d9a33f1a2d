#include "Engine/Game/Scheduling/oCTaskSchedulerThread.h"

#include "Engine/Game/Scheduling/oSTaskScheduler.h"

#include <thread>

void oCTaskSchedulerThread::Run()
{
    while (!IsStopRequested())
    {
        // A failed wait took no unit, so there is nothing to pop: try again.
        if (m_pScheduler->m_oSemaphore.Acquire() != 0)
        {
            std::this_thread::yield();
            continue;
        }
        if (IsStopRequested())
            break;
        m_pScheduler->RunOneTask(m_iIndex);
    }
}
