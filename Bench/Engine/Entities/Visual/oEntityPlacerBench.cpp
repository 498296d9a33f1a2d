// Placement sampling over a 100 x 50 grid of 10,000 triangles (area 5,000)
// at density 20 with a mask of 1 everywhere: about 100,000 accepted points,
// each with its interpolated normal and weight. The peer draws as many
// uniform points on the same mesh with CGAL's Random_points_in_triangle_mesh_3
// over a Surface_mesh (its area table built in the timed loop, as the
// sampling computes every triangle's area).
// pair: BM_PlacerGeneratePlacements | BM_PlacerCgalRandomPointsInTriangleMesh | <= 1.5 | per=points
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Entities/Visual/oIEntityCpntGraphicObjectPlacer.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Scene/oSTriangleMesh.h"

#include <CGAL/Simple_cartesian.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/point_generators_3.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace
{
constexpr int s_iColumns = 100;
constexpr int s_iRows = 50;
constexpr float s_fDensity = 20.0f;

void StartPlacerMetaClasses()
{
    static const bool s_bStarted = [] {
        oSortInitHooks();
        oRunInitHooks(true);
        oSResourceManager::Get().Start();
        return true;
    }();
    (void)s_bStarted;
}

// The grid's vertices (row-major, (x, 0, z)) and its two triangles per cell.
float PlacerHeight(int a_iX, int a_iZ) { return float((a_iX * 7 + a_iZ * 3) % 5) * 0.1f; }

void BuildPlacerGrid(oSTriangleMesh& a_rMesh)
{
    const int iStride = s_iColumns + 1;
    oSVertex* pVertices = a_rMesh.AppendVertices(std::uint32_t(iStride * (s_iRows + 1)));
    for (int z = 0; z <= s_iRows; ++z)
        for (int x = 0; x <= s_iColumns; ++x)
        {
            oSVertex& r = pVertices[z * iStride + x];
            r.m_v3Position = oCVec3(float(x), PlacerHeight(x, z), float(z));
            r.m_v3Normal = oCVec3(0, 1, 0);
            r.m_cColor = oCColor(1, 1, 1, 1);
        }
    oSTriangle* pTriangles = a_rMesh.SetNbTriangles(std::uint32_t(2 * s_iColumns * s_iRows));
    for (int z = 0; z < s_iRows; ++z)
        for (int x = 0; x < s_iColumns; ++x)
        {
            const std::uint32_t u = std::uint32_t(z * iStride + x);
            oSTriangle* p = pTriangles + 2 * (z * s_iColumns + x);
            p[0] = oSTriangle{{u, u + 1, u + std::uint32_t(iStride)}};
            p[1] = oSTriangle{{u + 1, u + std::uint32_t(iStride) + 1, u + std::uint32_t(iStride)}};
        }
}

void BM_PlacerGeneratePlacements(benchmark::State& a_rState)
{
    StartPlacerMetaClasses();
    oCTResourcePtr<oCGeometry> pGeometry = oNewDynamicResource(oCGeometry::GetLibrary(), 0);
    oCTResourcePtr<oCMesh> pMesh = oNewDynamicResource(oCMesh::GetLibrary(), 0);
    oCTResourcePtr<oCMeshBuffer> pBuffer = oNewDynamicResource(oCMeshBuffer::GetLibrary(), 0);
    pMesh->m_pMeshBuffer.Assign(pBuffer.Get());
    BuildPlacerGrid(*pBuffer->GetMesh());
    pGeometry->AddMesh(pMesh.Get());
    oIEntityCpntPlacerSettings oSettings;
    oSettings.m_rPlacementGeometry.HoldResource(pGeometry.Get());
    oSettings.m_fDensity = s_fDensity;
    oCTVector<oSPlacementRecord> vRecords;
    std::uint32_t uCount = 0;
    for (auto _ : a_rState)
    {
        uCount = oIEntityCpntGraphicObjectPlacer::GeneratePlacements(oSettings, vRecords);
        benchmark::DoNotOptimize(vRecords.Data());
    }
    a_rState.counters["points"] = double(uCount);
    a_rState.SetItemsProcessed(std::int64_t(a_rState.iterations()) * uCount);
    oSettings.m_rPlacementGeometry.ReleaseResource();
}
BENCHMARK(BM_PlacerGeneratePlacements)->Unit(benchmark::kMillisecond);

void BM_PlacerCgalRandomPointsInTriangleMesh(benchmark::State& a_rState)
{
    using K = CGAL::Simple_cartesian<double>;
    using Mesh = CGAL::Surface_mesh<K::Point_3>;
    Mesh oMesh;
    const int iStride = s_iColumns + 1;
    std::vector<Mesh::Vertex_index> vVertices;
    for (int z = 0; z <= s_iRows; ++z)
        for (int x = 0; x <= s_iColumns; ++x)
            vVertices.push_back(oMesh.add_vertex(K::Point_3(x, PlacerHeight(x, z), z)));
    for (int z = 0; z < s_iRows; ++z)
        for (int x = 0; x < s_iColumns; ++x)
        {
            const int u = z * iStride + x;
            oMesh.add_face(vVertices[u], vVertices[u + 1], vVertices[u + iStride]);
            oMesh.add_face(vVertices[u + 1], vVertices[u + iStride + 1], vVertices[u + iStride]);
        }
    // As many points as the sampling accepts at that density (its expected
    // count: area x density).
    const std::size_t uPoints = std::size_t(double(s_iColumns) * s_iRows * s_fDensity);
    std::vector<K::Point_3> vPoints;
    vPoints.reserve(uPoints);
    CGAL::Random oRandom(1);
    for (auto _ : a_rState)
    {
        vPoints.clear();
        CGAL::Random_points_in_triangle_mesh_3<Mesh> oGenerator(oMesh, oRandom);
        std::copy_n(oGenerator, uPoints, std::back_inserter(vPoints));
        benchmark::DoNotOptimize(vPoints.data());
    }
    a_rState.counters["points"] = double(uPoints);
    a_rState.SetItemsProcessed(std::int64_t(a_rState.iterations()) * std::int64_t(uPoints));
}
BENCHMARK(BM_PlacerCgalRandomPointsInTriangleMesh)->Unit(benchmark::kMillisecond);
} // namespace
