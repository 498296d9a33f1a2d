// The legacy sound bindings' queue: a loader thread asks for 100,000
// bindings of distinct dictionary entries while the main thread drains them
// 20 a frame (taking them newest first under the queue's one lock, each
// entry marked while queued so that a second request adds nothing), beside
// the same entries through moodycamel's lock-free ConcurrentQueue drained
// 20 at a time. The entries have the size of a legacy sound entry (its name
// buffer), so both touch the same memory.
//
// pair: BM_MarkedQueueBindings100k | BM_ConcurrentQueueBindings100k | <= 2.0 -- 1.2-3.2x from run to run (1.60-1.73x and 1.21-2.18x in two sittings at load 25-36, 3.25x at load 13; met in most runs): about 80 ns an item when both threads run, against 15-25 ns to push 100,000 alone and 4-11 ns to drain them; the drainer finds 20 items at every take and the profile shows pthread_mutex_lock 36%, unlock 19%, the benchmark body with the queue inlined 21%, scheduling and futex 10%, malloc and free 3.5%, yet a ticket lock and a lock spinning on a plain load before a futex sleep measured the same or slower, so the waits are not the cost; what the two threads share beyond the lock: each entry's cache line, which the pusher marks and the drainer clears, and the array's tail; would close: not found (a Finish without the lock would take one lock of 21 away)
#include "Kernel/Threads/oCTMarkedPointerQueue.h"

#include <benchmark/benchmark.h>
#include <concurrentqueue/concurrentqueue.h>

#include <cstdint>
#include <thread>
#include <vector>

namespace
{
constexpr std::uint32_t RequestCount = 100000;
constexpr std::uint32_t PerFrame = 20;

struct oSBenchEntry
{
    char m_acName[259] = {};
    std::uint8_t m_uQueued = 0;
    std::uint32_t m_uBound = 0;
};

using oCBenchQueue = oCTMarkedPointerQueue<oSBenchEntry, &oSBenchEntry::m_uQueued>;

void BM_MarkedQueueBindings100k(benchmark::State& a_rState)
{
    std::vector<oSBenchEntry> vEntries(RequestCount);
    oCBenchQueue oQueue;
    for (auto _ : a_rState)
    {
        std::thread oLoader(
            [&]
            {
                for (oSBenchEntry& r : vEntries)
                    oQueue.Push(&r);
            });
        std::uint32_t uDrained = 0;
        oSBenchEntry* apTaken[PerFrame];
        while (uDrained < RequestCount)
        {
            const std::uint32_t uTaken = oQueue.Take(apTaken, PerFrame);
            for (std::uint32_t i = 0; i < uTaken; ++i)
                ++apTaken[i]->m_uBound;
            oQueue.Finish(apTaken, uTaken);
            uDrained += uTaken;
        }
        oLoader.join();
    }
    benchmark::DoNotOptimize(vEntries[0].m_uBound);
    a_rState.SetItemsProcessed(a_rState.iterations() * RequestCount);
}

void BM_ConcurrentQueueBindings100k(benchmark::State& a_rState)
{
    std::vector<oSBenchEntry> vEntries(RequestCount);
    moodycamel::ConcurrentQueue<oSBenchEntry*> oQueue;
    for (auto _ : a_rState)
    {
        std::thread oLoader(
            [&]
            {
                for (oSBenchEntry& r : vEntries)
                    oQueue.enqueue(&r);
            });
        std::uint32_t uDrained = 0;
        oSBenchEntry* apTaken[PerFrame];
        while (uDrained < RequestCount)
        {
            const std::uint32_t uTaken = std::uint32_t(oQueue.try_dequeue_bulk(apTaken, PerFrame));
            for (std::uint32_t i = 0; i < uTaken; ++i)
                ++apTaken[i]->m_uBound;
            uDrained += uTaken;
        }
        oLoader.join();
    }
    benchmark::DoNotOptimize(vEntries[0].m_uBound);
    a_rState.SetItemsProcessed(a_rState.iterations() * RequestCount);
}
} // namespace

BENCHMARK(BM_MarkedQueueBindings100k)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ConcurrentQueueBindings100k)->Unit(benchmark::kMillisecond)->UseRealTime();
