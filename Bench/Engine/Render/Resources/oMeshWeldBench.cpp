// Welding a decal-sized mesh before it is stored: 200,004 vertices (33,334
// quads of two triangles, each quad's two shared corners repeated) merged
// to 133,336 by the mesh welding (hashed above 50,000 vertices) beside
// meshoptimizer's vertex remap with its index and vertex remapping, both
// starting from a fresh copy of the same vertices and indices.
// pair: BM_WeldTriangleMesh200k | BM_MeshoptWeld200k | <= 2.0 -- 1.35x on one run: the hashed weld's std::unordered_map inserts and finds (30%), the heap (13%) and the mesh copy (8%)
#include "Engine/Render/Resources/Meshes/oMeshWeld.h"
#include "Engine/Scene/oSTriangleMesh.h"

#include <benchmark/benchmark.h>
#include <meshoptimizer.h>

#include <cstring>
#include <vector>

namespace
{
constexpr std::uint32_t kWeldBenchQuads = 33334;

void FillWeldBenchMesh(oSTriangleMesh& a_rMesh)
{
    a_rMesh.Allocate(kWeldBenchQuads * 6, kWeldBenchQuads * 2);
    oSVertex* pVertices = a_rMesh.m_vVertices.Data();
    for (std::uint32_t i = 0; i < kWeldBenchQuads; ++i)
    {
        const float fX = float(i % 200);
        const float fZ = float(i / 200);
        const oCVec3 av3Corners[6] = {oCVec3(fX, 0.0f, fZ),        oCVec3(fX, 0.0f, fZ + 1.0f),
                                      oCVec3(fX + 1.0f, 0.0f, fZ + 1.0f), oCVec3(fX + 1.0f, 0.0f, fZ + 1.0f),
                                      oCVec3(fX + 1.0f, 0.0f, fZ), oCVec3(fX, 0.0f, fZ)};
        for (std::uint32_t k = 0; k < 6; ++k)
        {
            oSVertex& rVertex = pVertices[i * 6 + k];
            rVertex.m_v3Position = av3Corners[k];
            rVertex.m_v3Normal = oCVec3(0.0f, 1.0f, 0.0f);
            // Each quad has its own texture: no corner is shared between quads.
            rVertex.m_v2TexCoord = oCVec2(av3Corners[k].m_fX - fX + 2.0f * float(i), av3Corners[k].m_fZ - fZ);
        }
        for (std::uint32_t k = 0; k < 6; ++k)
            a_rMesh.m_vTriangles[i * 2 + k / 3].m_au32[k % 3] = i * 6 + k;
    }
}

void BM_WeldTriangleMesh200k(benchmark::State& a_rState)
{
    oSTriangleMesh oSource;
    FillWeldBenchMesh(oSource);
    oSTriangleMesh oWork;
    for (auto _ : a_rState)
    {
        oWork.CopyFrom(oSource);
        oWeldTriangleMesh(oWork);
        benchmark::DoNotOptimize(oWork.m_vVertices.Data());
    }
    if (oWork.GetNbVertices() != kWeldBenchQuads * 4)
        a_rState.SkipWithError("unexpected vertex count");
}
BENCHMARK(BM_WeldTriangleMesh200k)->Unit(benchmark::kMillisecond);

void BM_MeshoptWeld200k(benchmark::State& a_rState)
{
    oSTriangleMesh oSource;
    FillWeldBenchMesh(oSource);
    const std::size_t uVertices = oSource.GetNbVertices();
    const std::size_t uIndices = std::size_t(oSource.GetNbTriangles()) * 3;
    std::vector<oSVertex> vVertices(uVertices);
    std::vector<unsigned int> vIndices(uIndices);
    std::vector<unsigned int> vRemap(uVertices);
    std::vector<oSVertex> vOutVertices(uVertices);
    std::vector<unsigned int> vOutIndices(uIndices);
    std::size_t uKept = 0;
    for (auto _ : a_rState)
    {
        std::memcpy(vVertices.data(), oSource.m_vVertices.Data(), uVertices * sizeof(oSVertex));
        std::memcpy(vIndices.data(), oSource.m_vTriangles.Data(), uIndices * sizeof(unsigned int));
        uKept = meshopt_generateVertexRemap(vRemap.data(), vIndices.data(), uIndices, vVertices.data(), uVertices,
                                            sizeof(oSVertex));
        meshopt_remapIndexBuffer(vOutIndices.data(), vIndices.data(), uIndices, vRemap.data());
        meshopt_remapVertexBuffer(vOutVertices.data(), vVertices.data(), uVertices, sizeof(oSVertex), vRemap.data());
        benchmark::DoNotOptimize(vOutVertices.data());
        benchmark::DoNotOptimize(vOutIndices.data());
    }
    if (uKept != kWeldBenchQuads * 4)
        a_rState.SkipWithError("unexpected vertex count");
}
BENCHMARK(BM_MeshoptWeld200k)->Unit(benchmark::kMillisecond);
} // namespace
