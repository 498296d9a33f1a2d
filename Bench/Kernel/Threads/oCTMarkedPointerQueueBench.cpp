// The legacy sound bindings' queue: a loader thread asks for 100,000
// bindings of distinct dictionary entries while the main thread drains them
// 20 a frame (taking them newest first under the queue's one lock, each
// entry marked while queued so that a second request adds nothing), beside
// the same entries through moodycamel's lock-free ConcurrentQueue drained
// 20 at a time. The entries have the size of a legacy sound entry (its name
// buffer), so both touch the same memory.
//
// pair: BM_MarkedQueueBindings100k | BM_ConcurrentQueueBindings100k | <= 2.0 -- 1.06-2.79x from run to run (met in most runs, not under load): the pusher and the drainer take the queue's one adaptive lock per item (pthread_mutex_lock 40%, unlock 14%, futex wake and wait 8%) where the peer is lock-free; would close: items handed over in batches under one lock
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
