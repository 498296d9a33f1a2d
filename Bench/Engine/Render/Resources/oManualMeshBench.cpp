// The line-of-sight view cone as it is rebuilt every frame: a fan of 256
// points through the manual mesh (lock, fill, unlock with the render
// module's upload) beside filling the same 257 vertices and 256 triangles
// into a bare vertex and index array.
// pair: BM_ManualMeshBuildFan256 | BM_BareFan256 | <= 1.5
#include "Engine/Render/Resources/Meshes/oCManualMesh.h"
#include "../oFanBench.h"

#include "../../../../Tests/Engine/Render/Module/oCLeastRenderModule.h"
#include "Engine/Scene/oCSceneGraph.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
constexpr uint32_t kFanBenchPoints = 256;

void BM_ManualMeshBuildFan256(benchmark::State& a_rState)
{
    oRenderBenchStart();
    oCLeastRenderModule oModule;
    oCSceneGraph oGraph;
    oC3dRootNode& oRoot = oGraph.GetRoot();
    oCManualMesh oMesh;
    if (!oMesh.Create(&oRoot, nullptr))
    {
        a_rState.SkipWithError("the mesh was not created");
        return;
    }
    oMesh.Show();
    const std::vector<oCVec2> v2Points = oFanBenchPoints(kFanBenchPoints, 0);
    for (auto _ : a_rState)
    {
        oMesh.BuildFan(v2Points.data(), kFanBenchPoints, 10.0f);
        benchmark::DoNotOptimize(oMesh.GetMeshBuffer()->m_b3Bounds);
    }
    oMesh.Destroy();
    oReleaseMeshResourceLibraries();
}
BENCHMARK(BM_ManualMeshBuildFan256);

// The same vertex records and triangles written into plain arrays.
void BM_BareFan256(benchmark::State& a_rState)
{
    const std::vector<oCVec2> v2Points = oFanBenchPoints(kFanBenchPoints, 0);
    std::vector<oSVertex> vVertices;
    std::vector<uint32_t> vIndices;
    for (auto _ : a_rState)
    {
        oFanBenchFillBare(v2Points, vVertices, vIndices);
        benchmark::DoNotOptimize(vVertices.data());
        benchmark::DoNotOptimize(vIndices.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BareFan256);
} // namespace
