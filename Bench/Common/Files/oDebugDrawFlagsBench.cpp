// The question drawing code asks before it draws: is this debug-draw switch
// on? The registry's linear search over 64 identifiers beside a hash map
// from identifier to state, asked for the same identifiers in the same
// order.
//
// pair: BM_DebugDrawFlagQuery | BM_UnorderedMapFlagQuery | <= 1.5
#include "Common/Files/oCDebugDrawFlagsMgr.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace
{
constexpr std::uint32_t kuFlags = 64;

// Identifiers spread as the real ones are (large, unrelated numbers), and a
// query order that visits every position.
std::vector<std::uint32_t> FlagIds()
{
    std::vector<std::uint32_t> v;
    std::uint32_t u = 264442687;
    for (std::uint32_t i = 0; i < kuFlags; ++i)
    {
        v.push_back(u);
        u = u * 2654435761u + 12345u;
    }
    return v;
}

std::vector<std::uint32_t> QueryOrder(const std::vector<std::uint32_t>& a_rvIds)
{
    std::vector<std::uint32_t> v;
    for (std::uint32_t i = 0; i < kuFlags; ++i)
        v.push_back(a_rvIds[(i * 37u) % kuFlags]);
    return v;
}

void BM_DebugDrawFlagQuery(benchmark::State& a_rState)
{
    const std::vector<std::uint32_t> vIds = FlagIds();
    oCDebugDrawFlagsMgr oManager;
    for (std::uint32_t i = 0; i < kuFlags; ++i)
        oManager.RegisterFlag(vIds[i], "Flag", "").m_bActive = (i & 1) != 0;
    const std::vector<std::uint32_t> vQueries = QueryOrder(vIds);
    std::uint32_t uOn = 0;
    for (auto _ : a_rState)
    {
        for (const std::uint32_t uId : vQueries)
            uOn += oCDebugDrawFlagsMgr::IsFlagEnabled(uId) ? 1u : 0u;
        benchmark::DoNotOptimize(uOn);
    }
    a_rState.SetItemsProcessed(a_rState.iterations() * kuFlags);
}
BENCHMARK(BM_DebugDrawFlagQuery);

void BM_UnorderedMapFlagQuery(benchmark::State& a_rState)
{
    const std::vector<std::uint32_t> vIds = FlagIds();
    std::unordered_map<std::uint32_t, bool> mFlags;
    for (std::uint32_t i = 0; i < kuFlags; ++i)
        mFlags[vIds[i]] = (i & 1) != 0;
    const std::vector<std::uint32_t> vQueries = QueryOrder(vIds);
    std::uint32_t uOn = 0;
    for (auto _ : a_rState)
    {
        for (const std::uint32_t uId : vQueries)
        {
            const auto it = mFlags.find(uId);
            uOn += (it != mFlags.end() && it->second) ? 1u : 0u;
        }
        benchmark::DoNotOptimize(uOn);
    }
    a_rState.SetItemsProcessed(a_rState.iterations() * kuFlags);
}
BENCHMARK(BM_UnorderedMapFlagQuery);
} // namespace
