// Map against std::map on the same work: inserting N shuffled keys, finding
// each of them, and erasing them all. The engine's map is a sorted linked
// list with linear lookups, so its costs grow with N per operation; the sizes
// cover the small maps the engine keeps (a handful to a few hundred entries).
// pair: BM_MapInsert<oCMap>/8 | BM_MapInsert<oCStdMap>/8 | <= 1.5
// pair: BM_MapFind<oCMap>/8 | BM_MapFind<oCStdMap>/8 | <= 1.5
// pair: BM_MapErase<oCMap>/8 | BM_MapErase<oCStdMap>/8 | <= 1.5
// pair: BM_MapInsert<oCMap>/64 | BM_MapInsert<oCStdMap>/64 | report -- a linear list costs more with every entry
// pair: BM_MapFind<oCMap>/64 | BM_MapFind<oCStdMap>/64 | report -- a linear list costs more with every entry
// pair: BM_MapErase<oCMap>/64 | BM_MapErase<oCStdMap>/64 | report -- a linear list costs more with every entry
// pair: BM_MapInsert<oCMap>/512 | BM_MapInsert<oCStdMap>/512 | report -- a linear list costs more with every entry
// pair: BM_MapFind<oCMap>/512 | BM_MapFind<oCStdMap>/512 | report -- a linear list costs more with every entry
// pair: BM_MapErase<oCMap>/512 | BM_MapErase<oCStdMap>/512 | report -- a linear list costs more with every entry
#include "Kernel/Containers/oCTMap.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <vector>

namespace
{
std::vector<uint32_t> ShuffledKeys(int64_t a_iCount)
{
    std::vector<uint32_t> aKeys;
    uint32_t uState = 12345;
    for (int64_t i = 0; i < a_iCount; ++i)
        aKeys.push_back(static_cast<uint32_t>(i) * 2654435761u);
    for (size_t i = aKeys.size(); i > 1; --i)
    {
        uState = uState * 214013u + 2531011u;
        std::swap(aKeys[i - 1], aKeys[(uState >> 16) % i]);
    }
    return aKeys;
}

void Insert(oCTMap<uint32_t, uint32_t>& a_rMap, uint32_t a_uKey) { a_rMap.Add(a_uKey, a_uKey); }
void Insert(std::map<uint32_t, uint32_t>& a_rMap, uint32_t a_uKey) { a_rMap.emplace(a_uKey, a_uKey); }
const uint32_t* Find(const oCTMap<uint32_t, uint32_t>& a_rMap, uint32_t a_uKey) { return a_rMap.Find(a_uKey); }
const uint32_t* Find(const std::map<uint32_t, uint32_t>& a_rMap, uint32_t a_uKey)
{
    auto it = a_rMap.find(a_uKey);
    return it == a_rMap.end() ? nullptr : &it->second;
}
void Erase(oCTMap<uint32_t, uint32_t>& a_rMap, uint32_t a_uKey) { a_rMap.Remove(a_uKey); }
void Erase(std::map<uint32_t, uint32_t>& a_rMap, uint32_t a_uKey) { a_rMap.erase(a_uKey); }

template <class TMap>
void BM_MapInsert(benchmark::State& a_rState)
{
    const std::vector<uint32_t> aKeys = ShuffledKeys(a_rState.range(0));
    for (auto _ : a_rState)
    {
        TMap oMap;
        for (uint32_t uKey : aKeys)
            Insert(oMap, uKey);
        benchmark::DoNotOptimize(&oMap);
    }
    a_rState.SetItemsProcessed(a_rState.iterations() * a_rState.range(0));
}

template <class TMap>
void BM_MapFind(benchmark::State& a_rState)
{
    const std::vector<uint32_t> aKeys = ShuffledKeys(a_rState.range(0));
    TMap oMap;
    for (uint32_t uKey : aKeys)
        Insert(oMap, uKey);
    for (auto _ : a_rState)
        for (uint32_t uKey : aKeys)
            benchmark::DoNotOptimize(Find(oMap, uKey));
    a_rState.SetItemsProcessed(a_rState.iterations() * a_rState.range(0));
}

template <class TMap>
void BM_MapErase(benchmark::State& a_rState)
{
    const std::vector<uint32_t> aKeys = ShuffledKeys(a_rState.range(0));
    for (auto _ : a_rState)
    {
        a_rState.PauseTiming();
        TMap oMap;
        for (uint32_t uKey : aKeys)
            Insert(oMap, uKey);
        a_rState.ResumeTiming();
        for (uint32_t uKey : aKeys)
            Erase(oMap, uKey);
        benchmark::DoNotOptimize(&oMap);
    }
    a_rState.SetItemsProcessed(a_rState.iterations() * a_rState.range(0));
}

using oCMap = oCTMap<uint32_t, uint32_t>;
using oCStdMap = std::map<uint32_t, uint32_t>;
} // namespace

BENCHMARK(BM_MapInsert<oCMap>)->Arg(8)->Arg(64)->Arg(512);
BENCHMARK(BM_MapInsert<oCStdMap>)->Arg(8)->Arg(64)->Arg(512);
BENCHMARK(BM_MapFind<oCMap>)->Arg(8)->Arg(64)->Arg(512);
BENCHMARK(BM_MapFind<oCStdMap>)->Arg(8)->Arg(64)->Arg(512);
BENCHMARK(BM_MapErase<oCMap>)->Arg(8)->Arg(64)->Arg(512);
BENCHMARK(BM_MapErase<oCStdMap>)->Arg(8)->Arg(64)->Arg(512);
