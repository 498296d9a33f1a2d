// The legacy sound bindings' queue: a loader thread asks for 100,000
// bindings of distinct dictionary entries while the main thread drains them
// 20 a frame (taking them newest first under the queue's one lock, each
// entry marked while queued so that a second request adds nothing), beside
// the same entries through moodycamel's lock-free ConcurrentQueue drained
// 20 at a time. The entries have the size of a legacy sound entry (its name
// buffer), so both touch the same memory.
//
// pair: BM_MarkedQueueBindings100k | BM_ConcurrentQueueBindings100k | <= 2.0 -- 1.2-3.2x from run to run (1.21-2.18x at load 25-36, 1.59-2.65x at load 15-19, 3.25x at load 13; met in 4 of the 8 runs of the first two sittings): about 80 ns an item when both threads run, against 15-25 ns to push 100,000 alone and 4-11 ns to drain them; the drainer finds 20 items at every take and the profile shows pthread_mutex_lock 36%, unlock 19%, the benchmark body with the queue inlined 21%, scheduling and futex 10%, malloc and free 3.5%, yet a ticket lock, a lock spinning on a plain load before a futex sleep, the lock and the count on one cache line, and a Finish without the lock (the marks changed atomically) each measured the same or slower, so the lock's waits are not the cost; nor, it seems, the mark's cache line (in the one of three runs quiet enough to tell, the peer made to mark and clear each entry as ours does took about 4.0 ms an iteration against its own 3.9); nor the array's storage freed and grown again at each emptying (kept instead in a build for measuring only: 4.7-9.0 ms against 5.3-7.6); would close: not found; what is left is the lines every push writes and the drainer reads (the lock, the array's tail and count), which the peer's per-producer blocks do not share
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
