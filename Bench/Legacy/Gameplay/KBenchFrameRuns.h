#pragma once

#include <benchmark/benchmark.h>

#include <type_traits>
#include <utility>

// The timed loop of the walking benchmarks, shared by the legacy worlds and
// their DetourCrowd peers. Each iteration restarts the world untimed (a
// Restart answering false skips the run: an agent could not be placed), then
// runs a_fnFrame(f) for a_iFrames frames. The counter "walked" is the world's
// m_dWalked after the last iteration divided by a_iWalkers. A world that did
// not start skips the run with a_pNotStarted.
template <class World, class FrameFn>
void KRunBenchFrames(benchmark::State& a_rState, World& a_rWorld, int a_iFrames, int a_iWalkers,
                     const char* a_pNotStarted, FrameFn&& a_fnFrame)
{
    if (!a_rWorld.m_bStarted)
    {
        a_rState.SkipWithError(a_pNotStarted);
        return;
    }
    double dWalked = 0.0;
    for (auto _ : a_rState)
    {
        a_rState.PauseTiming();
        if constexpr (std::is_same_v<decltype(a_rWorld.Restart()), bool>)
        {
            if (!a_rWorld.Restart())
            {
                a_rState.SkipWithError("an agent could not be placed");
                return;
            }
        }
        else
            a_rWorld.Restart();
        a_rState.ResumeTiming();
        for (int f = 0; f < a_iFrames; ++f)
            a_fnFrame(f);
        dWalked = a_rWorld.m_dWalked;
    }
    a_rState.counters["walked"] = dWalked / a_iWalkers;
}

// The same, each frame the world's own Frame().
template <class World>
void KRunBenchFrames(benchmark::State& a_rState, World& a_rWorld, int a_iFrames, int a_iWalkers,
                     const char* a_pNotStarted)
{
    KRunBenchFrames(a_rState, a_rWorld, a_iFrames, a_iWalkers, a_pNotStarted, [&](int) { a_rWorld.Frame(); });
}
