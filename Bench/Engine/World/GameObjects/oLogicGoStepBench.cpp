// A frame of logic objects: 10,000 timers and 10,000 every-update basic
// signals in a started scene, stepped by one 1/60 s frame of the scene's
// scheduler. Each signal fires its one call every frame; each timer counts
// its loop down and, when a loop ends (durations from 0.05 to 0.54 s, so
// about a twentieth of them each frame), counts its loops and fires its one
// call. Every call goes through the scene's call step and counts.
//
// Beside it, the same work with Boost.Signals2: 10,000 signals emitted every
// frame and 10,000 countdowns of the same durations that emit their own
// signal when a loop ends, each signal connected to one counting slot. The
// peer calls its slots at once, without a queue, update steps or states.
// Both run in one program so the ratio is read from one run.
// pair: BM_LogicGoTimersAndSignalsFrame | BM_BoostSignals2SameCallbacks | <= 2
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/World/GameObjects/Calls/oIGameCall.h"
#include "Engine/World/GameObjects/Standard/oCBasicSignalGo.h"
#include "Engine/World/GameObjects/Standard/oCTimerGo.h"
#include "Engine/World/Levels/oSLevelManager.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <benchmark/benchmark.h>
#include <boost/signals2/signal.hpp>

#include <memory>
#include <vector>

namespace
{
constexpr std::uint32_t kLogicBenchTimers = 10000;
constexpr std::uint32_t kLogicBenchSignals = 10000;
constexpr float kLogicBenchFrame = 1.0f / 60.0f;
// Frames run before timing starts, so every timer is mid-loop.
constexpr std::uint32_t kLogicBenchWarmUpFrames = 60;

float oLogicBenchDuration(std::uint32_t a_uTimer)
{
    return 0.05f + float(a_uTimer % 50u) * 0.01f;
}

std::uint64_t s_uLogicBenchInvoked = 0;
} // namespace

// A call that counts its invocations.
class oCLogicBenchCall : public oIGameCall
{
    oMETA_CLASS_DECLARE(oCLogicBenchCall);

public:
    oMETA_CLASS_VIRTUALS()
    void Invoke() override { ++s_uLogicBenchInvoked; }
};

oMETA_CLASS_DEFINE_CONCRETE(oCLogicBenchCall, 0x7E5B0003, oIGameCall, oEMetaRoute::Virtual)

namespace
{
void oLogicBenchStartUp()
{
    static const bool s_bDone = []
    {
        oSortInitHooks();
        oRunInitHooks(true);
        return true;
    }();
    (void)s_bDone;
}

oIGameCall* oLogicBenchNewCall()
{
    return static_cast<oIGameCall*>(oCreateSerializable(oCLogicBenchCall::GetStaticMetaClass()));
}
} // namespace

static void BM_LogicGoTimersAndSignalsFrame(benchmark::State& a_rState)
{
    oLogicBenchStartUp();
    oCGameScene oScene;
    oScene.Start();
    oSLoadedLevel* pLevel = oScene.GetLevelManager().CreateEmptyLevel();
    for (std::uint32_t i = 0; i < kLogicBenchTimers; ++i)
    {
        auto* pTimer = static_cast<oCTimerGo*>(oCreateSerializable(oCTimerGo::GetStaticMetaClass()));
        pTimer->m_fLoopDuration = oLogicBenchDuration(i);
        pTimer->m_uLoopsCount = 4000000000u;
        pTimer->m_bBeginOnGameStart = true;
        pTimer->m_oOneLoopEndSignal.AddCall(oLogicBenchNewCall());
        pLevel->m_oLevel.AddObject(pTimer);
    }
    for (std::uint32_t i = 0; i < kLogicBenchSignals; ++i)
    {
        auto* pSignal = static_cast<oCBasicSignalGo*>(oCreateSerializable(oCBasicSignalGo::GetStaticMetaClass()));
        pSignal->m_bTriggerEveryFrame = true;
        pSignal->m_oSignal.AddCall(oLogicBenchNewCall());
        pLevel->m_oLevel.AddObject(pSignal);
    }
    auto Frame = [&oScene]
    { oScene.Frame(oSTime{kLogicBenchFrame, oScene.GetGameTime().m_fTotal + kLogicBenchFrame}); };
    for (std::uint32_t i = 0; i < kLogicBenchWarmUpFrames; ++i)
        Frame();
    s_uLogicBenchInvoked = 0;
    for (auto _ : a_rState)
        Frame();
    a_rState.counters["calls_per_frame"] =
        benchmark::Counter(double(s_uLogicBenchInvoked) / double(a_rState.iterations()));
    (void)oScene.GetLevelManager().UnloadAll(); // a teardown goes on
    oScene.Stop();
}
BENCHMARK(BM_LogicGoTimersAndSignalsFrame)->Unit(benchmark::kMicrosecond);

static void BM_BoostSignals2SameCallbacks(benchmark::State& a_rState)
{
    struct oSCountdown
    {
        float m_fDuration = 0.0f;
        float m_fLeft = 0.0f;
        std::uint32_t m_uLoopsLeft = 0;
        std::uint32_t m_uLoopsDone = 0;
        boost::signals2::signal<void()> m_oOneLoopEnd;
    };
    std::uint64_t uInvoked = 0;
    std::vector<std::unique_ptr<oSCountdown>> vpTimers;
    for (std::uint32_t i = 0; i < kLogicBenchTimers; ++i)
    {
        auto pTimer = std::make_unique<oSCountdown>();
        pTimer->m_fDuration = oLogicBenchDuration(i);
        pTimer->m_fLeft = pTimer->m_fDuration;
        pTimer->m_uLoopsLeft = 4000000000u;
        pTimer->m_oOneLoopEnd.connect([&uInvoked] { ++uInvoked; });
        vpTimers.push_back(std::move(pTimer));
    }
    std::vector<std::unique_ptr<boost::signals2::signal<void()>>> vpSignals;
    for (std::uint32_t i = 0; i < kLogicBenchSignals; ++i)
    {
        vpSignals.push_back(std::make_unique<boost::signals2::signal<void()>>());
        vpSignals.back()->connect([&uInvoked] { ++uInvoked; });
    }
    auto Frame = [&]
    {
        for (const auto& pTimer : vpTimers)
        {
            pTimer->m_fLeft -= kLogicBenchFrame;
            if (pTimer->m_fLeft > 0.0f)
                continue;
            ++pTimer->m_uLoopsDone;
            if (--pTimer->m_uLoopsLeft != 0)
                pTimer->m_fLeft = pTimer->m_fDuration;
            pTimer->m_oOneLoopEnd();
        }
        for (const auto& pSignal : vpSignals)
            (*pSignal)();
    };
    for (std::uint32_t i = 0; i < kLogicBenchWarmUpFrames; ++i)
        Frame();
    uInvoked = 0;
    for (auto _ : a_rState)
        Frame();
    benchmark::DoNotOptimize(uInvoked);
    a_rState.counters["calls_per_frame"] = benchmark::Counter(double(uInvoked) / double(a_rState.iterations()));
}
BENCHMARK(BM_BoostSignals2SameCallbacks)->Unit(benchmark::kMicrosecond);
