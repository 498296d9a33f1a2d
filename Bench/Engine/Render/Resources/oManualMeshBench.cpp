// The line-of-sight view cone as it is rebuilt every frame: a fan of 256
// points through the manual mesh (lock, fill, unlock with the render
// module's upload) beside filling the same 257 vertices and 256 triangles
// into a bare vertex and index array.
#include "Engine/Render/Resources/Meshes/oCManualMesh.h"

#include "Common/Kernel/Threads/oSInitHook.h"
#include "Common/Kernel/Threads/oThread.h"
#include "../../../../Tests/Engine/Render/Module/oCLeastRenderModule.h"
#include "Engine/Scene/oI3dGraphNode.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
constexpr uint32_t kFanBenchPoints = 256;

void FanBenchStart()
{
    static bool s_bStarted = false;
    if (s_bStarted)
        return;
    s_bStarted = true;
    oSortInitHooks();
    oRunInitHooks(true);
    oSetMainThreadId(oGetCurrentThreadId());
    oSResourceManager::Get().Start();
}

std::vector<oCVec2> FanBenchPoints(uint32_t a_uFrame)
{
    std::vector<oCVec2> v2Points(kFanBenchPoints);
    for (uint32_t i = 0; i < kFanBenchPoints; ++i)
    {
        const float fAngle = float(i) * 6.2831853f / float(kFanBenchPoints);
        const float fRadius = 10.0f - float((i + a_uFrame) % 7);
        v2Points[i] = oCVec2(fRadius * std::sin(fAngle), fRadius * std::cos(fAngle));
    }
    return v2Points;
}

void BM_ManualMeshBuildFan256(benchmark::State& a_rState)
{
    FanBenchStart();
    oCLeastRenderModule oModule;
    oCBasic3dGraphNode oRoot;
    oRoot.SetAsSceneRoot();
    oCManualMesh oMesh;
    oMesh.Create(&oRoot, nullptr);
    oMesh.Show();
    const std::vector<oCVec2> v2Points = FanBenchPoints(0);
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
    const std::vector<oCVec2> v2Points = FanBenchPoints(0);
    std::vector<oSVertex> vVertices;
    std::vector<uint32_t> vIndices;
    for (auto _ : a_rState)
    {
        vVertices.resize(kFanBenchPoints + 1);
        vIndices.resize(3 * kFanBenchPoints);
        const float fInv = 1.0f / 20.0f;
        for (uint32_t i = 0; i < kFanBenchPoints; ++i)
        {
            oSVertex& r = vVertices[i];
            r.m_v3Position = oCVec3(v2Points[i].m_fX, 0.0f, v2Points[i].m_fY);
            r.m_v3Normal = oCVec3(0.0f, 1.0f, 0.0f);
            r.m_v2TexCoord = oCVec2(v2Points[i].m_fX * fInv + 0.5f, v2Points[i].m_fY * fInv + 0.5f);
            r.m_cColor = oCColor(1.0f, 1.0f, 1.0f, 1.0f);
            vIndices[3 * i] = kFanBenchPoints;
            vIndices[3 * i + 1] = i;
            vIndices[3 * i + 2] = (i + 1) % kFanBenchPoints;
        }
        vVertices[kFanBenchPoints].m_v3Position = oCVec3(0.0f, 0.0f, 0.0f);
        benchmark::DoNotOptimize(vVertices.data());
        benchmark::DoNotOptimize(vIndices.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BareFan256);
} // namespace
