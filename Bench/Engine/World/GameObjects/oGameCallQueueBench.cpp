// A frame of game calls: 1,000 registered signals fire 4 calls each (delays
// from 0 to 1.99 s) and the scene's call step runs the calls that fall due
// in a 1/60 s frame; the queue holds about two seconds of firings (240,000
// entries in steady state). Beside it, the same entries (due time, order,
// call, context copy) in a std::priority_queue, popped while due and run
// through the same kind of function pointer. Both run in one program so the
// ratio is read from one run.
// pair: BM_GameCallSignalsAndStep | BM_StdPriorityQueueSameEntries | <= 2
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/World/Scene/oCGameScene.h"
#include "Engine/World/GameObjects/Calls/oCGameCallSignal.h"
#include "Engine/World/GameObjects/Calls/oIGameCall.h"
#include "Engine/World/GameObjects/Calls/oSGameCallContext.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <queue>
#include <vector>
#include <cstdlib>

namespace
{
constexpr std::uint32_t kCallBenchSignals = 1000;
constexpr std::uint32_t kCallBenchCallsPerSignal = 4;
constexpr float kCallBenchFrame = 1.0f / 60.0f;
// Frames run before timing starts, so the queue holds its steady load.
constexpr std::uint32_t kCallBenchWarmUpFrames = 150;

// The delay of call j of signal i: spread over [0, 2) s.
float oCallBenchDelay(std::uint32_t a_uSignal, std::uint32_t a_uCall)
{
    return float((a_uSignal * 7u + a_uCall * 53u) % 200u) * 0.01f;
}

std::uint64_t s_uCallBenchInvoked = 0;
} // namespace

// A call that counts its invocations (outside the anonymous namespace: its
// meta class's static functions need external linkage to count as used).
class oCBenchGameCall : public oIGameCall
{
    oMETA_CLASS_DECLARE(oCBenchGameCall);

public:
    oMETA_CLASS_VIRTUALS()
    void Invoke() override { ++s_uCallBenchInvoked; }
};

namespace
{
void oCallBenchStartUp()
{
    static const bool s_bDone = []
    {
        oSortInitHooks();
        oRunInitHooks(true);
        return true;
    }();
    (void)s_bDone;
}
} // namespace

oMETA_CLASS_DEFINE_CONCRETE(oCBenchGameCall, 0x7E5B0001, oIGameCall, oEMetaRoute::Virtual)

static void BM_GameCallSignalsAndStep(benchmark::State& a_rState)
{
    oCallBenchStartUp();
    oCGameScene oScene;
    oScene.Start();
    std::vector<std::unique_ptr<oCGameCallSignal>> vpSignals;
    for (std::uint32_t i = 0; i < kCallBenchSignals; ++i)
    {
        vpSignals.push_back(std::make_unique<oCGameCallSignal>());
        for (std::uint32_t j = 0; j < kCallBenchCallsPerSignal; ++j)
        {
            auto* pCall = static_cast<oCBenchGameCall*>(oCreateSerializable(oCBenchGameCall::GetStaticMetaClass()));
            pCall->m_fDelay = oCallBenchDelay(i, j);
            vpSignals.back()->AddCall(pCall);
        }
        if (!vpSignals.back()->Register(&oScene))
            std::abort(); // the bench's calls never destroy their signal
    }
    oSGameCallContext oContext;
    oContext.m_pScene = &oScene;
    float fTotal = 0.0f;
    const auto RunFrame = [&]
    {
        for (const auto& pSignal : vpSignals)
            pSignal->Trigger(oContext);
        fTotal += kCallBenchFrame;
        oScene.Frame(oSTime{kCallBenchFrame, fTotal});
    };
    for (std::uint32_t i = 0; i < kCallBenchWarmUpFrames; ++i)
        RunFrame();
    s_uCallBenchInvoked = 0;
    for (auto _ : a_rState)
        RunFrame();
    a_rState.counters["queued"] = double(oScene.GetGameCallStep().GetQueuedCount());
    a_rState.counters["calls/frame"] = double(s_uCallBenchInvoked) / double(a_rState.iterations());
    for (const auto& pSignal : vpSignals)
        if (!pSignal->CancelPending())
            std::abort();
    vpSignals.clear();
    oScene.Stop();
}
BENCHMARK(BM_GameCallSignalsAndStep)->Unit(benchmark::kMicrosecond);

namespace
{
struct oSCallBenchEntry
{
    float m_fDue;
    std::uint64_t m_uOrder;
    void (*m_pfnInvoke)(void*, const void*);
    void* m_pCall;
    alignas(8) std::uint8_t m_au8Args[oCGameCallScheduleStep::ArgBytes];
};
struct oSCallBenchLater
{
    bool operator()(const oSCallBenchEntry& a_rA, const oSCallBenchEntry& a_rB) const
    {
        return a_rA.m_fDue > a_rB.m_fDue || (a_rA.m_fDue == a_rB.m_fDue && a_rA.m_uOrder < a_rB.m_uOrder);
    }
};
void oCallBenchInvoke(void*, const void*)
{
    ++s_uCallBenchInvoked;
}
} // namespace

static void BM_StdPriorityQueueSameEntries(benchmark::State& a_rState)
{
    std::priority_queue<oSCallBenchEntry, std::vector<oSCallBenchEntry>, oSCallBenchLater> oQueue;
    oSGameCallContext oContext;
    std::vector<float> vfDelays;
    for (std::uint32_t i = 0; i < kCallBenchSignals; ++i)
        for (std::uint32_t j = kCallBenchCallsPerSignal; j-- > 0;)
            vfDelays.push_back(oCallBenchDelay(i, j));
    float fTotal = 0.0f;
    std::uint64_t uOrder = 0;
    const auto RunFrame = [&]
    {
        for (float fDelay : vfDelays)
        {
            oSCallBenchEntry oEntry;
            oEntry.m_fDue = fTotal + fDelay;
            oEntry.m_uOrder = uOrder++;
            oEntry.m_pfnInvoke = &oCallBenchInvoke;
            oEntry.m_pCall = &oEntry;
            std::memcpy(oEntry.m_au8Args, &oContext, sizeof(oContext));
            oQueue.push(oEntry);
        }
        fTotal += kCallBenchFrame;
        while (!oQueue.empty() && oQueue.top().m_fDue <= fTotal)
        {
            const oSCallBenchEntry oEntry = oQueue.top();
            oQueue.pop();
            oEntry.m_pfnInvoke(oEntry.m_pCall, oEntry.m_au8Args);
        }
    };
    for (std::uint32_t i = 0; i < kCallBenchWarmUpFrames; ++i)
        RunFrame();
    s_uCallBenchInvoked = 0;
    for (auto _ : a_rState)
        RunFrame();
    a_rState.counters["queued"] = double(oQueue.size());
    a_rState.counters["calls/frame"] = double(s_uCallBenchInvoked) / double(a_rState.iterations());
}
BENCHMARK(BM_StdPriorityQueueSameEntries)->Unit(benchmark::kMicrosecond);
