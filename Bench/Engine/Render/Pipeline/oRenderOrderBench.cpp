// A 40-layer pipeline of the shape the effect chains give (each layer reads
// the one or two before it, the last is the root): BuildRenderOrder beside a
// depth-first topological sort of the same graph written with std::vector,
// and one frame of the built pipeline (its four phases on layers that draw
// nothing) beside the same phases called over the std::vector order.
// pair: BM_PipelineBuildRenderOrder | BM_VectorTopologicalSort | <= 1.5 -- 1.40-1.51x from run to run, the same binaries' times within 3% (375 ns against 270): the layers' dependency resolution (oCDependantRenderLayer::ResolveOrder 58%) and the build's own walk (BuildRenderOrder 40%)
// pair: BM_PipelineEmptyFrame | BM_VectorOrderEmptyFrame | <= 1.5
#include "Engine/Render/Pipeline/oCGfxView.h"
#include "Engine/Render/Pipeline/oCRenderPipeline.h"
#include "Engine/Render/Pipeline/oIRenderLayer.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace
{
constexpr std::uint32_t kuBenchLayers = 40;

// The graph: layer i reads i - 1 and i - 2; the last layer is the root.
std::vector<std::vector<std::uint32_t>> BenchGraph()
{
    std::vector<std::vector<std::uint32_t>> vvDependencies(kuBenchLayers);
    for (std::uint32_t i = 1; i < kuBenchLayers; ++i)
    {
        vvDependencies[i].push_back(i - 1);
        if (i >= 2)
            vvDependencies[i].push_back(i - 2);
    }
    return vvDependencies;
}

void BuildBenchPipeline(oCRenderPipeline& a_rPipeline)
{
    const std::vector<std::vector<std::uint32_t>> vvDependencies = BenchGraph();
    std::vector<oCDependantRenderLayer*> vpLayers;
    for (std::uint32_t i = 0; i < kuBenchLayers; ++i)
    {
        vpLayers.push_back(new oCDependantRenderLayer);
        a_rPipeline.AddLayer(vpLayers.back());
    }
    for (std::uint32_t i = 0; i < kuBenchLayers; ++i)
        for (std::uint32_t uDependency : vvDependencies[i])
            vpLayers[i]->AddDependency(vpLayers[uDependency]);
    vpLayers.back()->m_bInUse = true;
}

void BM_PipelineBuildRenderOrder(benchmark::State& a_rState)
{
    oCRenderPipeline oPipeline;
    BuildBenchPipeline(oPipeline);
    for (auto _ : a_rState)
    {
        const bool bBuilt = oPipeline.BuildRenderOrder();
        benchmark::DoNotOptimize(bBuilt);
    }
    if (oPipeline.GetRenderList().GetCount() != kuBenchLayers)
        a_rState.SkipWithError("not every layer listed");
}

// The peer: the layers' dependency lists as vectors, a post-order
// depth-first walk from the root (iterative, with a visited mark) giving
// the drawing order, and every layer's enabled flag written.
struct oSBenchNode
{
    std::vector<std::uint32_t> m_vuDependencies;
    bool m_bInUse = false;
    bool m_bEnabled = false;
};

void VectorTopologicalSort(std::vector<oSBenchNode>& a_rvNodes, std::vector<std::uint32_t>& a_rvOrder)
{
    const std::size_t uCount = a_rvNodes.size();
    a_rvOrder.clear();
    std::vector<std::uint8_t> vuState(uCount, 0);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> vStack;
    for (std::uint32_t uRoot = 0; uRoot < uCount; ++uRoot)
    {
        if (!a_rvNodes[uRoot].m_bInUse || vuState[uRoot] != 0)
            continue;
        vuState[uRoot] = 1;
        vStack.push_back({uRoot, 0});
        while (!vStack.empty())
        {
            auto& rTop = vStack.back();
            const oSBenchNode& rNode = a_rvNodes[rTop.first];
            if (rTop.second < rNode.m_vuDependencies.size())
            {
                const std::uint32_t uNext = rNode.m_vuDependencies[rTop.second++];
                if (vuState[uNext] == 0)
                {
                    vuState[uNext] = 1;
                    vStack.push_back({uNext, 0});
                }
                continue;
            }
            vuState[rTop.first] = 2;
            a_rvOrder.push_back(rTop.first);
            vStack.pop_back();
        }
    }
    for (std::uint32_t i = 0; i < uCount; ++i)
        a_rvNodes[i].m_bEnabled = vuState[i] == 2;
}

void BM_VectorTopologicalSort(benchmark::State& a_rState)
{
    const std::vector<std::vector<std::uint32_t>> vvDependencies = BenchGraph();
    std::vector<oSBenchNode> vNodes(kuBenchLayers);
    for (std::uint32_t i = 0; i < kuBenchLayers; ++i)
        vNodes[i].m_vuDependencies = vvDependencies[i];
    vNodes.back().m_bInUse = true;
    std::vector<std::uint32_t> vuOrder;
    for (auto _ : a_rState)
    {
        VectorTopologicalSort(vNodes, vuOrder);
        benchmark::DoNotOptimize(vuOrder.data());
    }
    if (vuOrder.size() != kuBenchLayers)
        a_rState.SkipWithError("not every layer ordered");
}

void BM_PipelineEmptyFrame(benchmark::State& a_rState)
{
    oCGfxView oView;
    oView.SetSize(64, 64);
    oCRenderPipeline* pPipeline = new oCRenderPipeline;
    oView.SetPipeline(pPipeline);
    BuildBenchPipeline(*pPipeline);
    pPipeline->BuildRenderOrder();
    for (auto _ : a_rState)
        pPipeline->Render(oView);
    benchmark::DoNotOptimize(pPipeline->GetFrameCount());
}

// The peer: the same layers, their four phases called over a std::vector
// holding the drawing order. GCC would otherwise guess, from the only layer
// class this file defines, that every call lands in that class's empty
// phases, test the table entry and skip three calls of four; the pipeline's
// walk sees every layer class of the engine and makes each call, and so must
// the peer.
#if defined(__GNUC__) && !defined(__clang__)
__attribute__((optimize("no-devirtualize-speculatively")))
#endif
void BM_VectorOrderEmptyFrame(benchmark::State& a_rState)
{
    oCGfxView oView;
    oView.SetSize(64, 64);
    oCRenderPipeline* pPipeline = new oCRenderPipeline;
    oView.SetPipeline(pPipeline);
    BuildBenchPipeline(*pPipeline);
    pPipeline->BuildRenderOrder();
    std::vector<oIRenderLayer*> vpOrder;
    for (oIRenderLayer* pLayer : pPipeline->GetRenderList())
        vpOrder.push_back(pLayer);
    std::uint32_t uFrames = 0;
    for (auto _ : a_rState)
    {
        for (oIRenderLayer* pLayer : vpOrder)
            pLayer->Prepare(*pPipeline, oView);
        for (oIRenderLayer* pLayer : vpOrder)
            pLayer->Parse();
        ++uFrames;
        for (oIRenderLayer* pLayer : vpOrder)
        {
            pLayer->Render(*pPipeline, oView);
            pLayer->Finish(*pPipeline, oView);
        }
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(uFrames);
}
} // namespace

BENCHMARK(BM_PipelineBuildRenderOrder);
BENCHMARK(BM_VectorTopologicalSort);
BENCHMARK(BM_PipelineEmptyFrame);
BENCHMARK(BM_VectorOrderEmptyFrame);
