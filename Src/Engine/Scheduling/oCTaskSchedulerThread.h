#pragma once

#include "Kernel/Threads/oIThread.h"

#include <cstdint>

struct oSTaskScheduler;

// A worker of a task scheduler: waits on the scheduler's semaphore without
// time limit and runs one queued chunk per unit it takes, until its stop flag
// is set. Before each wait it polls the queue for PollRounds rounds (tens of
// microseconds, yielding every sixteenth) and takes a unit at once when a
// task is queued. Held by value in the scheduler's worker array, which is sized only
// while no worker runs (a running worker's thread holds its address).
// Destroying a worker neither stops nor joins it: the scheduler does that.
class oCTaskSchedulerThread : public oIThread
{
public:
    oCTaskSchedulerThread() = default;
    void Run() override;

    static constexpr uint32_t PollRounds = 2048;

    oSTaskScheduler* m_pScheduler = nullptr; // null until started
    int32_t m_iIndex = -1;                   // 1 to the worker count once started
};
