// A million smooth one-dimensional noise samples: the engine's lattice noise
// against the same cosine-smoothed sample built on libnoise's value noise
// (two lattice values of ValueNoise3D and the same interpolation).
// pair: BM_SmoothNoiseEngine | BM_SmoothNoiseLibnoise | <= 1.2

#include "Kernel/Math/oLatticeNoise.h"

#include <benchmark/benchmark.h>
#include <libnoise/noisegen.h>

#include <cmath>
#include <cstdint>

namespace
{
constexpr int kiSamples = 1000000;
constexpr float kfStep = 0.0137f;

float LibnoiseSmooth(float a_fX)
{
    const std::int32_t iCell = static_cast<std::int32_t>(a_fX);
    const float fFraction = a_fX - static_cast<float>(iCell);
    const float fLow = static_cast<float>(noise::ValueNoise3D(iCell, 0, 0));
    const float fHigh = static_cast<float>(noise::ValueNoise3D(iCell + 1, 0, 0));
    const float fWeight =
        (1.0f - static_cast<float>(std::cos(static_cast<double>(fFraction * 3.14159265358979f)))) * 0.5f;
    return (1.0f - fWeight) * fLow + fWeight * fHigh;
}

void BM_SmoothNoiseEngine(benchmark::State& a_rState)
{
    for (auto _ : a_rState)
    {
        float fSum = 0.0f;
        for (int i = 0; i < kiSamples; ++i)
            fSum += oSmoothNoise(static_cast<float>(i) * kfStep);
        benchmark::DoNotOptimize(fSum);
    }
    a_rState.SetItemsProcessed(a_rState.iterations() * kiSamples);
}
BENCHMARK(BM_SmoothNoiseEngine)->Unit(benchmark::kMillisecond);

void BM_SmoothNoiseLibnoise(benchmark::State& a_rState)
{
    for (auto _ : a_rState)
    {
        float fSum = 0.0f;
        for (int i = 0; i < kiSamples; ++i)
            fSum += LibnoiseSmooth(static_cast<float>(i) * kfStep);
        benchmark::DoNotOptimize(fSum);
    }
    a_rState.SetItemsProcessed(a_rState.iterations() * kiSamples);
}
BENCHMARK(BM_SmoothNoiseLibnoise)->Unit(benchmark::kMillisecond);
} // namespace
