// A handler walk as event sources run it every frame: N std::function
// handlers called through the re-entrant list (per-walk guard and depth
// count, per-entry liveness and slot checks) beside a plain loop over a
// std::vector calling each std::function, which no handler may change.
//
// pair: BM_ReentrantListWalk/16 | BM_VectorWalk/16 | <= 1.3
// pair: BM_ReentrantListWalk/1024 | BM_VectorWalk/1024 | <= 1.3
#include "Kernel/Containers/oCTReentrantList.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace
{
using oFnHandler = std::function<void(std::uint64_t&)>;

oFnHandler MakeHandler(std::uint64_t a_uStep)
{
    return [a_uStep](std::uint64_t& a_ruSum) { a_ruSum += a_uStep; };
}

void BM_ReentrantListWalk(benchmark::State& a_rState)
{
    oCTReentrantList<oFnHandler> oList;
    for (std::int64_t i = 0; i < a_rState.range(0); ++i)
        oList.Add(MakeHandler(static_cast<std::uint64_t>(i)));
    std::uint64_t uSum = 0;
    for (auto _ : a_rState)
    {
        benchmark::DoNotOptimize(oList.ForEach([&uSum](const oFnHandler& a_rfnHandler) { a_rfnHandler(uSum); }));
        benchmark::DoNotOptimize(uSum);
    }
    a_rState.SetItemsProcessed(a_rState.iterations() * a_rState.range(0));
}
BENCHMARK(BM_ReentrantListWalk)->Arg(16)->Arg(1024);

void BM_VectorWalk(benchmark::State& a_rState)
{
    std::vector<oFnHandler> aList;
    for (std::int64_t i = 0; i < a_rState.range(0); ++i)
        aList.push_back(MakeHandler(static_cast<std::uint64_t>(i)));
    std::uint64_t uSum = 0;
    for (auto _ : a_rState)
    {
        for (const oFnHandler& rfnHandler : aList)
            rfnHandler(uSum);
        benchmark::DoNotOptimize(uSum);
    }
    a_rState.SetItemsProcessed(a_rState.iterations() * a_rState.range(0));
}
BENCHMARK(BM_VectorWalk)->Arg(16)->Arg(1024);
} // namespace
