// Frame pacing at "MaxFps" 60 on the real clock: the engine's limiter (sleep
// the remaining time less 1 ms, then spin) against a loop paced with SDL2's
// SDL_Delay and SDL_GetPerformanceCounter. Each paces 600 frames; the
// counter "mean_dev_us" is the mean absolute deviation of the frame
// intervals from 16,667 us.
// pair: BM_EngineLimiter60 | BM_SdlDelayLoop60 | <= 1 | metric=mean_dev_us

#include "Engine/Application/oCEngineSettings.h"
#include "Engine/Application/oIEngine.h"
#include "Engine/Application/oProgress.h"

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

namespace
{
constexpr int s_iPacingFrames = 600;
constexpr double s_dPacingTargetUs = 1000000.0 / 60.0;

void BM_EngineLimiter60(benchmark::State& a_rState)
{
    oSEngineSettingsValues& rValues = oCEngineSettings::Get().GetValues();
    const oSEngineSettingsValues oSaved = rValues;
    rValues.m_iMaxFps = 60;
    double dDeviation = 0.0;
    for (auto _ : a_rState)
    {
        oIEngine oEngine;
        oEngine.PrepareStart();
        oEngine.RunFrame(); // the first frame measures from the start
        int64_t iPrevious = oEngine.GetPreviousTimestamp();
        double dSum = 0.0;
        for (int i = 0; i < s_iPacingFrames; ++i)
        {
            oEngine.RunFrame();
            const int64_t iNow = oEngine.GetPreviousTimestamp();
            dSum += std::fabs(static_cast<double>(iNow - iPrevious) - s_dPacingTargetUs);
            iPrevious = iNow;
        }
        dDeviation = dSum / s_iPacingFrames;
        oProgressUseEngine(nullptr);
    }
    rValues = oSaved;
    a_rState.counters["mean_dev_us"] = dDeviation;
}
BENCHMARK(BM_EngineLimiter60)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SdlDelayLoop60(benchmark::State& a_rState)
{
    const double dFrequency = static_cast<double>(SDL_GetPerformanceFrequency());
    double dDeviation = 0.0;
    for (auto _ : a_rState)
    {
        const double dPeriodTicks = dFrequency / 60.0;
        uint64_t uPrevious = SDL_GetPerformanceCounter();
        double dTarget = static_cast<double>(uPrevious) + dPeriodTicks;
        double dSum = 0.0;
        for (int i = 0; i < s_iPacingFrames; ++i)
        {
            const double dNow = static_cast<double>(SDL_GetPerformanceCounter());
            if (dTarget > dNow)
                SDL_Delay(static_cast<Uint32>((dTarget - dNow) * 1000.0 / dFrequency));
            const uint64_t uNow = SDL_GetPerformanceCounter();
            dSum += std::fabs(static_cast<double>(uNow - uPrevious) * 1000000.0 / dFrequency - s_dPacingTargetUs);
            uPrevious = uNow;
            dTarget = static_cast<double>(uNow) + dPeriodTicks;
        }
        dDeviation = dSum / s_iPacingFrames;
    }
    a_rState.counters["mean_dev_us"] = dDeviation;
}
BENCHMARK(BM_SdlDelayLoop60)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace
