#pragma once

// Whether a thread ran the thread start routine (the crash handler gives each
// thread its signal stack there): a test helper shared by the platform tests.

#include "Kernel/Threads/oThread.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace oThreadStartCounter
{
inline std::mutex s_oStartedMutex;
inline std::condition_variable s_oStartedChanged;
inline int s_iStartedThreads = 0;

inline void CountStartedThread()
{
    std::lock_guard<std::mutex> oLock(s_oStartedMutex);
    ++s_iStartedThreads;
    s_oStartedChanged.notify_all();
}

// Runs a_fnStart with the counting start routine in place; true when a
// thread ran it within 20 s (a safety net, never reached by a passing test).
template <typename tFn>
bool RunsTheThreadStartRoutine(tFn a_fnStart)
{
    const oFnThreadStartRoutine pfnBefore = oGetThreadStartRoutine();
    oSetThreadStartRoutine(&CountStartedThread);
    std::unique_lock<std::mutex> oLock(s_oStartedMutex);
    s_iStartedThreads = 0;
    oLock.unlock();
    a_fnStart();
    oLock.lock();
    const bool bStarted =
        s_oStartedChanged.wait_for(oLock, std::chrono::seconds(20), [] { return s_iStartedThreads > 0; });
    oLock.unlock();
    oSetThreadStartRoutine(pfnBefore);
    return bStarted;
}
} // namespace oThreadStartCounter
