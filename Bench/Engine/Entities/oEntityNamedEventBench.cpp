// pair: BM_EntityNamedEvents | BM_BoostSignals2NamedEvents | <= 1.2
// 10,000 named events sent to one entity whose 32 named event listeners
// each compare the event's name with the one they wait for (none matches,
// so the reaction queue stays out of the measure), beside a Boost.Signals2
// signal of the name with 32 slots each doing the same string comparison.
#include "Engine/Entities/oCEntityCpntNamedEventListener.h"
#include "Engine/World/GameObjects/oCGameNamedEvent.h"

#include <benchmark/benchmark.h>
#include <boost/signals2.hpp>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int s_iEvents = 10000;
constexpr int s_iListeners = 32;

void BM_EntityNamedEvents(benchmark::State& a_rState)
{
    oCEntity oEntity;
    std::vector<std::unique_ptr<oCEntityCpntNamedEventListenerSettings>> vpSettings;
    std::vector<std::unique_ptr<oIEntityCpnt>> vpCpnts;
    for (int i = 0; i < s_iListeners; ++i)
    {
        vpSettings.push_back(std::make_unique<oCEntityCpntNamedEventListenerSettings>());
        vpSettings.back()->m_sEventName = oCString("DOOR_CLOSE");
        vpCpnts.emplace_back(vpSettings.back()->CreateCpnt());
        vpCpnts.back()->ResolveLinks(&oEntity);
        vpCpnts.back()->RequestActivate();
    }
    const oCString sName("DOOR_OPEN!");
    for (auto _ : a_rState)
        for (int i = 0; i < s_iEvents; ++i)
            oEntity.SendNamedEvent(sName);
    a_rState.SetItemsProcessed(a_rState.iterations() * s_iEvents);
    for (const std::unique_ptr<oIEntityCpnt>& p : vpCpnts)
        p->UnresolveLinks();
}

void BM_BoostSignals2NamedEvents(benchmark::State& a_rState)
{
    boost::signals2::signal<void(const std::string&)> oSignal;
    const std::string sAwaited("DOOR_CLOSE");
    std::uint64_t uMatches = 0;
    for (int i = 0; i < s_iListeners; ++i)
        oSignal.connect([&sAwaited, &uMatches](const std::string& a_rsName) {
            if (a_rsName.size() == sAwaited.size() && std::memcmp(a_rsName.data(), sAwaited.data(), a_rsName.size()) == 0)
                ++uMatches;
        });
    const char* const pName = "DOOR_OPEN!";
    for (auto _ : a_rState)
    {
        for (int i = 0; i < s_iEvents; ++i)
        {
            // Each event is a new value carrying its name, as the entity's are.
            const auto pEvent = std::make_unique<std::string>(pName);
            oSignal(*pEvent);
        }
        benchmark::DoNotOptimize(uMatches);
    }
    a_rState.SetItemsProcessed(a_rState.iterations() * s_iEvents);
}
} // namespace

BENCHMARK(BM_EntityNamedEvents)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoostSignals2NamedEvents)->Unit(benchmark::kMillisecond);
