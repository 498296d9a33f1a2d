// One frame's update of 100,000 small objects through an array step: serially
// on the calling thread, and as a parallel step on the main task scheduler
// (one worker per processor, the calling thread helping), against the same
// member calls made by a plain loop and by TBB's parallel_for over all cores.
// Every variant calls the member through the same array of object pointers.
// pair: BM_ParallelArrayStep/5 | BM_TbbParallelFor | <= 1.3 -- on two quiet cores 1.30-1.47x (lower only when TBB's threads are disturbed): two workers cut the range into workers squared less one, 3 chunks, for three threads (the two workers and the waiter), so one core runs two chunks, 2/3 of the serial time at best against TBB's even halves (4/3); the chunks' member calls are 85% of the profile, sched_yield and task switches 10%; it closes with more cores (15 workers: 224 chunks), not with a change of the chunk rule
// pair: BM_ParallelArrayStep/3 | BM_TbbParallelFor | report -- workers at TBB's priority, for reference
// pair: BM_SerialArrayStep | BM_SerialLoop | report -- the step's own cost over a plain loop
#include "Kernel/Threads/oThread.h"
#include "Engine/Scheduling/oCTArrayScheduleStep.h"

#include <benchmark/benchmark.h>
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <cstdint>
#include <vector>

namespace
{
constexpr int64_t ArrayBenchItems = 100000;

// A particle-sized object: a few dozen floating-point operations per update.
class oCArrayBenchItem
{
public:
    void Update(const oSTime& a_rTime)
    {
        const float fDelta = a_rTime.m_fDelta;
        for (int i = 0; i < 3; ++i)
        {
            m_afVelocity[i] = m_afVelocity[i] * 0.99f + m_afAcceleration[i] * fDelta;
            m_afPosition[i] += m_afVelocity[i] * fDelta;
        }
        m_fAge += fDelta;
        m_fSize = 0.5f + 0.25f * m_fAge / (1.0f + m_fAge);
    }

    float m_afPosition[3] = {0.0f, 0.0f, 0.0f};
    float m_afVelocity[3] = {1.0f, 2.0f, 3.0f};
    float m_afAcceleration[3] = {0.0f, -9.81f, 0.0f};
    float m_fAge = 0.0f;
    float m_fSize = 0.0f;
};

using oCArrayBenchStep = oCTArrayScheduleStep<oCArrayBenchItem, &oCArrayBenchItem::Update>;

const oSTime g_oArrayBenchTime{1.0f / 60.0f, 0.0f};

struct oSArrayBenchData
{
    explicit oSArrayBenchData(bool a_bParallel) : m_voItems(ArrayBenchItems)
    {
        for (oCArrayBenchItem& rItem : m_voItems)
            m_pStep = oCArrayBenchStep::Schedule(m_oScheduler, &rItem, 0, 1, a_bParallel);
    }
    ~oSArrayBenchData()
    {
        m_oScheduler.RemoveStep(m_pStep);
        oDeleteScheduleStep(m_pStep);
    }

    std::vector<oCArrayBenchItem> m_voItems;
    oSScheduler m_oScheduler;
    oCArrayBenchStep* m_pStep = nullptr;
};

void BM_SerialLoop(benchmark::State& a_rState)
{
    oSArrayBenchData oData(false);
    oCArrayBenchItem* const* ppItems = oData.m_pStep->m_vpItems.Data();
    for (auto _ : a_rState)
    {
        for (int64_t i = 0; i < ArrayBenchItems; ++i)
            ppItems[i]->Update(g_oArrayBenchTime);
        benchmark::ClobberMemory();
    }
    a_rState.SetItemsProcessed(a_rState.iterations() * ArrayBenchItems);
}

void BM_SerialArrayStep(benchmark::State& a_rState)
{
    oSArrayBenchData oData(false);
    for (auto _ : a_rState)
    {
        if (!oData.m_oScheduler.Run(g_oArrayBenchTime))
            __builtin_trap();
        benchmark::ClobberMemory();
    }
    a_rState.SetItemsProcessed(a_rState.iterations() * ArrayBenchItems);
}

// The argument is the workers' priority index: 5 as the engine starts them,
// 3 (normal, as TBB's workers and the calling thread run) for comparison.
void BM_ParallelArrayStep(benchmark::State& a_rState)
{
    oSTaskScheduler& rMain = oGetMainTaskScheduler();
    oSThreadSettings oSettings;
    oSettings.m_pName = "oMainTaskScheduler";
    oSettings.m_uPriorityIndex = static_cast<uint32_t>(a_rState.range(0));
    oCTVector<oSThreadSettings> voThreads;
    voThreads.InsertFill(0, oSettings, oGetProcessorCount());
    rMain.Start(voThreads);
    {
        oSArrayBenchData oData(true);
        for (auto _ : a_rState)
        {
            if (!oData.m_oScheduler.Run(g_oArrayBenchTime))
                __builtin_trap();
            benchmark::ClobberMemory();
        }
        a_rState.counters["workers"] = double(rMain.GetWorkerCount());
    }
    rMain.Stop();
    a_rState.SetItemsProcessed(a_rState.iterations() * ArrayBenchItems);
}

void BM_TbbParallelFor(benchmark::State& a_rState)
{
    oSArrayBenchData oData(false);
    oCArrayBenchItem* const* ppItems = oData.m_pStep->m_vpItems.Data();
    for (auto _ : a_rState)
    {
        tbb::parallel_for(tbb::blocked_range<int64_t>(0, ArrayBenchItems),
                          [ppItems](const tbb::blocked_range<int64_t>& a_rRange)
                          {
                              for (int64_t i = a_rRange.begin(); i < a_rRange.end(); ++i)
                                  ppItems[i]->Update(g_oArrayBenchTime);
                          });
        benchmark::ClobberMemory();
    }
    a_rState.SetItemsProcessed(a_rState.iterations() * ArrayBenchItems);
}
} // namespace

BENCHMARK(BM_SerialLoop)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_SerialArrayStep)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ParallelArrayStep)->Arg(5)->Arg(3)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_TbbParallelFor)->Unit(benchmark::kMicrosecond)->UseRealTime();
