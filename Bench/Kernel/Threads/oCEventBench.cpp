// An uncontended Signal followed by a Wait that finds the event signalled
// (and, for the manual-reset event, resets it on leaving), on one thread.
#include "Kernel/Threads/oCEvent.h"

#include <benchmark/benchmark.h>

namespace
{
void BM_EventSignalWaitManualReset(benchmark::State& a_rState)
{
    oCEvent oEvent(true);
    for (auto _ : a_rState)
    {
        oEvent.Signal();
        benchmark::DoNotOptimize(oEvent.Wait(0));
    }
}

void BM_EventSignalWaitAutoReset(benchmark::State& a_rState)
{
    oCEvent oEvent(false);
    for (auto _ : a_rState)
    {
        oEvent.Signal();
        benchmark::DoNotOptimize(oEvent.Wait(0));
    }
}
} // namespace

BENCHMARK(BM_EventSignalWaitManualReset);
BENCHMARK(BM_EventSignalWaitAutoReset);
