// pair: BM_EntityCpntOutputs | BM_BoostSignals2Outputs | <= 1
// 10,000 components, each with an activated output bound to 4 listeners,
// switched on and off once a frame through the request path (each switch
// publishes one Bool to the 4 listeners), beside 10,000 Boost.Signals2
// signals with 4 slots emitting the same two values.
#include "Engine/Entities/oCEntity.h"

#include <benchmark/benchmark.h>
#include <boost/signals2.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace
{
constexpr int s_iCpnts = 10000;
constexpr int s_iListeners = 4;

// The base takes a null pointer here, so these components are built without a settings object.
class oCBenchCpnt : public oIEntityCpnt
{
public:
    oCBenchCpnt() : oIEntityCpnt(nullptr) {}
};

// a_pSum is the address bound beside this function in Add, the one sum all listeners share. Only
// true adds to it, so an on/off pair adds 1 per listener: 10,000 * 4 = 40,000 a frame.
void OnValue(void* a_pSum, const oCEntityValueUnion& a_rValue)
{
    *static_cast<std::uint64_t*>(a_pSum) += a_rValue.AsBool() ? 1u : 0u;
}

void BM_EntityCpntOutputs(benchmark::State& a_rState)
{
    // Declared before the components, so it is destroyed after them; they are linked to its
    // address.
    oCEntity oEntity;
    std::vector<std::unique_ptr<oCBenchCpnt>> vpCpnts;
    std::uint64_t uSum = 0;
    for (int i = 0; i < s_iCpnts; ++i)
    {
        vpCpnts.push_back(std::make_unique<oCBenchCpnt>());
        vpCpnts.back()->ResolveLinks(&oEntity);
        for (int j = 0; j < s_iListeners; ++j)
            vpCpnts.back()->GetOutput(oIEntityCpnt::ActivatedOutputId)->Add({&uSum, &OnValue});
    }
    for (auto _ : a_rState)
    {
        for (const std::unique_ptr<oCBenchCpnt>& p : vpCpnts)
        {
            // The pair leaves the component switched off again, so the next frame's activation is
            // a real change and publishes.
            p->RequestActivate();
            p->RequestDeactivate();
        }
        benchmark::DoNotOptimize(uSum);
    }
    // An item is one switch, not one listener call: 20,000 items a frame stand for 80,000 calls.
    a_rState.SetItemsProcessed(a_rState.iterations() * s_iCpnts * 2);
    // Unlinked while the entity and uSum still exist.
    for (const std::unique_ptr<oCBenchCpnt>& p : vpCpnts)
        p->UnresolveLinks();
}

void BM_BoostSignals2Outputs(benchmark::State& a_rState)
{
    std::vector<std::unique_ptr<boost::signals2::signal<void(bool)>>> vpSignals;
    std::uint64_t uSum = 0;
    for (int i = 0; i < s_iCpnts; ++i)
    {
        vpSignals.push_back(std::make_unique<boost::signals2::signal<void(bool)>>());
        // Dropping the returned connection does not disconnect the slot; it lasts as long as its
        // signal.
        for (int j = 0; j < s_iListeners; ++j)
            vpSignals.back()->connect([&uSum](bool a_b) { uSum += a_b ? 1u : 0u; });
    }
    for (auto _ : a_rState)
    {
        for (const auto& p : vpSignals)
        {
            (*p)(true);
            (*p)(false);
        }
        benchmark::DoNotOptimize(uSum);
    }
    a_rState.SetItemsProcessed(a_rState.iterations() * s_iCpnts * 2);
}
} // namespace

BENCHMARK(BM_EntityCpntOutputs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoostSignals2Outputs)->Unit(benchmark::kMillisecond);
