// Masking activations: 1,000 actions bound to 50 shared keys (every tenth
// masks lower, priorities rising) are activated and then deactivated in the
// active list, against the same 1,000 insertions and erasures of (key,
// action) pairs in a std::multimap. The aim is the list within twice the
// multimap's time.
// pair: BM_InputActionMasking | BM_MultimapInsertErase | <= 2 -- 1.7x on one run: activation (35%) and keeping the mask and index lists (Unmask 13%, Unindex 13%, Index 12%)

#include "Engine/Input/oSInputAction.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace
{
constexpr uint32_t s_uMaskingBenchActions = 1000;
constexpr uint16_t s_uMaskingBenchKeys = 50;

void BM_InputActionMasking(benchmark::State& a_rState)
{
    std::unique_ptr<oSInputAction[]> pActions(new oSInputAction[s_uMaskingBenchActions]);
    for (uint32_t i = 0; i < s_uMaskingBenchActions; ++i)
    {
        pActions[i].SetKey(0, static_cast<uint16_t>(1 + i % s_uMaskingBenchKeys), oSInputModifiers());
        pActions[i].m_uPriority = i;
        pActions[i].m_bMasksLower = i % 10 == 9;
    }
    oSInputActionList oList;
    for (auto _ : a_rState)
    {
        for (uint32_t i = 0; i < s_uMaskingBenchActions; ++i)
            oList.Activate(pActions[i]);
        benchmark::DoNotOptimize(pActions[0].m_bMasked);
        for (uint32_t i = s_uMaskingBenchActions; i-- > 0;)
            oList.Deactivate(pActions[i]);
    }
    a_rState.SetItemsProcessed(int64_t(a_rState.iterations()) * s_uMaskingBenchActions);
}
BENCHMARK(BM_InputActionMasking);

void BM_MultimapInsertErase(benchmark::State& a_rState)
{
    std::unique_ptr<oSInputAction[]> pActions(new oSInputAction[s_uMaskingBenchActions]);
    std::multimap<uint16_t, oSInputAction*> oMap;
    std::unique_ptr<std::multimap<uint16_t, oSInputAction*>::iterator[]> pIterators(
        new std::multimap<uint16_t, oSInputAction*>::iterator[s_uMaskingBenchActions]);
    for (auto _ : a_rState)
    {
        for (uint32_t i = 0; i < s_uMaskingBenchActions; ++i)
            pIterators[i] = oMap.emplace(static_cast<uint16_t>(1 + i % s_uMaskingBenchKeys), &pActions[i]);
        benchmark::DoNotOptimize(oMap.size());
        for (uint32_t i = s_uMaskingBenchActions; i-- > 0;)
            oMap.erase(pIterators[i]);
    }
    a_rState.SetItemsProcessed(int64_t(a_rState.iterations()) * s_uMaskingBenchActions);
}
BENCHMARK(BM_MultimapInsertErase);
} // namespace
