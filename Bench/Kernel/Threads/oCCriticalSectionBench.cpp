// Uncontended lock and unlock of the engine's critical section against
// std::recursive_mutex, first entry and re-entry by the owner.
// pair: BM_CriticalSectionEnterLeave | BM_RecursiveMutexLockUnlock | <= 1.5
// pair: BM_CriticalSectionReenter | BM_RecursiveMutexRelock | <= 1.5
#include "Kernel/Threads/oCCriticalSection.h"

#include <benchmark/benchmark.h>

#include <mutex>

namespace
{
void BM_CriticalSectionEnterLeave(benchmark::State& a_rState)
{
    oCCriticalSection oSection;
    for (auto _ : a_rState)
    {
        oSection.Enter();
        // Acts as a compiler barrier: memory counts as read and written here, so the entry and the
        // exit around it can't be merged or moved across it. It adds no instruction of its own.
        benchmark::ClobberMemory();
        oSection.Leave();
    }
}

void BM_RecursiveMutexLockUnlock(benchmark::State& a_rState)
{
    std::recursive_mutex oMutex;
    for (auto _ : a_rState)
    {
        oMutex.lock();
        benchmark::ClobberMemory();
        oMutex.unlock();
    }
}

void BM_CriticalSectionReenter(benchmark::State& a_rState)
{
    oCCriticalSection oSection;
    // Taken once outside the timed loop, so each Enter in the loop finds this thread already the
    // owner, and each Leave there undoes only the inner entry.
    oSection.Enter();
    for (auto _ : a_rState)
    {
        oSection.Enter();
        benchmark::ClobberMemory();
        oSection.Leave();
    }
    oSection.Leave();
}

void BM_RecursiveMutexRelock(benchmark::State& a_rState)
{
    std::recursive_mutex oMutex;
    oMutex.lock();
    for (auto _ : a_rState)
    {
        oMutex.lock();
        benchmark::ClobberMemory();
        oMutex.unlock();
    }
    // Gives back the outer lock: destroying a std::recursive_mutex that a thread still owns is
    // undefined behaviour.
    oMutex.unlock();
}
} // namespace

BENCHMARK(BM_CriticalSectionEnterLeave);
BENCHMARK(BM_RecursiveMutexLockUnlock);
BENCHMARK(BM_CriticalSectionReenter);
BENCHMARK(BM_RecursiveMutexRelock);
