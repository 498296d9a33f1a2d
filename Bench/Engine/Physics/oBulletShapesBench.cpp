// pair: BM_TriangleMeshShapesFromMeshes | BM_BulletTriangleMeshShapes | <= 1.2
// pair: BM_ConvexHullFromMesh | BM_BulletConvexHullFromPoints | <= 1.1 -- 1.00x (1.00..1.01, load 37; 1.22-1.24x the same sitting before): the points' room taken without Bullet's fill (resizeNoInitialize, as Bullet's own constructor does), and each vertex's position copied and bounded as one four-lane load, mask, compare and store; profile before: Bullet's support pass 69%, our copy 27% (its loads waiting on the 48-byte vertices), memset 2.5%; earlier: 1.24x (1.21..1.29, load 11-14; 1.09x..1.19x at load 14-30 before, 2.07x before the points were written in place): Bullet's six-direction support pass 63-66% on both sides; our copy 31% beside Bullet's constructor 17%, its loads waiting on the mesh's 48-byte vertices (four times the bytes of the peer's packed points, packed outside its timed loop) and Bullet's resize filling each point before the copy; would close: a packed position array kept beside the mesh
//
// 100 triangle-mesh shapes of 10,000 triangles each, built from the engine's
// triangle meshes (positions and triangles copied, quantised hierarchy)
// beside Bullet's own btTriangleMesh filled with the same triangles and a
// quantised btBvhTriangleMeshShape over it; and a convex hull of 5,000 points
// from a mesh beside btConvexHullShape's array constructor over the same
// points.

#include "Engine/Physics/oCBulletTriangleMeshShape.h"
#include "Engine/Scene/oSTriangleMesh.h"

#include <BulletCollision/CollisionShapes/btTriangleMesh.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
constexpr int s_iShapeMeshes = 100;
constexpr std::uint32_t s_uGridSide = 71; // 70 x 70 x 2 = 9,800 triangles, about 10,000

// A rippled grid, each mesh offset so no two are alike.
void ShapesBenchGrid(oSTriangleMesh& a_rMesh, int a_iSeed)
{
    const std::uint32_t uVertices = s_uGridSide * s_uGridSide;
    const std::uint32_t uTriangles = (s_uGridSide - 1) * (s_uGridSide - 1) * 2;
    a_rMesh.Allocate(uVertices, uTriangles);
    for (std::uint32_t z = 0; z < s_uGridSide; ++z)
        for (std::uint32_t x = 0; x < s_uGridSide; ++x)
            a_rMesh.m_vVertices[z * s_uGridSide + x].m_v3Position =
                oCVec3(float(x), float((x * 7 + z * 13 + std::uint32_t(a_iSeed)) % 5) * 0.1f, float(z));
    std::uint32_t t = 0;
    for (std::uint32_t z = 0; z + 1 < s_uGridSide; ++z)
        for (std::uint32_t x = 0; x + 1 < s_uGridSide; ++x)
        {
            const std::uint32_t a = z * s_uGridSide + x;
            a_rMesh.m_vTriangles[t++] = oSTriangle{{a, a + 1, a + s_uGridSide}};
            a_rMesh.m_vTriangles[t++] = oSTriangle{{a + 1, a + s_uGridSide + 1, a + s_uGridSide}};
        }
}

std::vector<std::unique_ptr<oSTriangleMesh>>& ShapesBenchMeshes()
{
    static std::vector<std::unique_ptr<oSTriangleMesh>> s_vpMeshes;
    if (s_vpMeshes.empty())
        for (int i = 0; i < s_iShapeMeshes; ++i)
        {
            s_vpMeshes.push_back(std::make_unique<oSTriangleMesh>());
            ShapesBenchGrid(*s_vpMeshes.back(), i);
        }
    return s_vpMeshes;
}

void BM_TriangleMeshShapesFromMeshes(benchmark::State& a_rState)
{
    std::vector<std::unique_ptr<oSTriangleMesh>>& rvpMeshes = ShapesBenchMeshes();
    for (auto _ : a_rState)
    {
        std::vector<std::unique_ptr<oCBulletTriangleMeshShape>> vpShapes;
        for (const std::unique_ptr<oSTriangleMesh>& rpMesh : rvpMeshes)
            vpShapes.push_back(std::make_unique<oCBulletTriangleMeshShape>(*rpMesh));
        benchmark::DoNotOptimize(vpShapes.back()->getLocalAabbMax());
        a_rState.PauseTiming();
        vpShapes.clear();
        a_rState.ResumeTiming();
    }
}
BENCHMARK(BM_TriangleMeshShapesFromMeshes)->Unit(benchmark::kMillisecond);

void BM_BulletTriangleMeshShapes(benchmark::State& a_rState)
{
    std::vector<std::unique_ptr<oSTriangleMesh>>& rvpMeshes = ShapesBenchMeshes();
    for (auto _ : a_rState)
    {
        std::vector<std::unique_ptr<btTriangleMesh>> vpTriangles;
        std::vector<std::unique_ptr<btBvhTriangleMeshShape>> vpShapes;
        for (const std::unique_ptr<oSTriangleMesh>& rpMesh : rvpMeshes)
        {
            auto pTriangles = std::make_unique<btTriangleMesh>(true, false);
            pTriangles->preallocateVertices(int(rpMesh->GetNbVertices()));
            pTriangles->preallocateIndices(int(rpMesh->GetNbTriangles()) * 3);
            for (const oSVertex& rVertex : rpMesh->m_vVertices)
                pTriangles->findOrAddVertex(
                    btVector3(rVertex.m_v3Position.m_fX, rVertex.m_v3Position.m_fY, rVertex.m_v3Position.m_fZ), false);
            for (const oSTriangle& rTriangle : rpMesh->m_vTriangles)
            {
                pTriangles->addIndex(int(rTriangle.m_au32[0]));
                pTriangles->addIndex(int(rTriangle.m_au32[1]));
                pTriangles->addIndex(int(rTriangle.m_au32[2]));
                pTriangles->getIndexedMeshArray()[0].m_numTriangles++;
            }
            vpShapes.push_back(std::make_unique<btBvhTriangleMeshShape>(pTriangles.get(), true, true));
            vpTriangles.push_back(std::move(pTriangles));
        }
        benchmark::DoNotOptimize(vpShapes.back()->getLocalAabbMax());
        a_rState.PauseTiming();
        vpShapes.clear();
        vpTriangles.clear();
        a_rState.ResumeTiming();
    }
}
BENCHMARK(BM_BulletTriangleMeshShapes)->Unit(benchmark::kMillisecond);

constexpr std::uint32_t s_uHullPoints = 5000;

const oSTriangleMesh& ShapesBenchHullMesh()
{
    static oSTriangleMesh s_oMesh;
    if (s_oMesh.GetNbVertices() == 0)
    {
        s_oMesh.AppendVertices(s_uHullPoints);
        std::uint32_t uState = 12345;
        for (oSVertex& rVertex : s_oMesh.m_vVertices)
        {
            float af[3];
            for (float& f : af)
            {
                uState = uState * 214013u + 2531011u;
                f = float((uState >> 16) & 0x7FFF) / 32767.0f * 2.0f - 1.0f;
            }
            rVertex.m_v3Position = oCVec3(af[0], af[1], af[2]);
        }
    }
    return s_oMesh;
}

void BM_ConvexHullFromMesh(benchmark::State& a_rState)
{
    const oSTriangleMesh& rMesh = ShapesBenchHullMesh();
    for (auto _ : a_rState)
    {
        oCBulletConvexHullShape oHull(rMesh);
        benchmark::DoNotOptimize(oHull.getNumPoints());
    }
}
BENCHMARK(BM_ConvexHullFromMesh)->Unit(benchmark::kMicrosecond);

void BM_BulletConvexHullFromPoints(benchmark::State& a_rState)
{
    const oSTriangleMesh& rMesh = ShapesBenchHullMesh();
    std::vector<btScalar> vfPoints;
    for (const oSVertex& rVertex : rMesh.m_vVertices)
    {
        vfPoints.push_back(rVertex.m_v3Position.m_fX);
        vfPoints.push_back(rVertex.m_v3Position.m_fY);
        vfPoints.push_back(rVertex.m_v3Position.m_fZ);
    }
    for (auto _ : a_rState)
    {
        btConvexHullShape oHull(vfPoints.data(), int(s_uHullPoints), int(3 * sizeof(btScalar)));
        benchmark::DoNotOptimize(oHull.getNumPoints());
    }
}
BENCHMARK(BM_BulletConvexHullFromPoints)->Unit(benchmark::kMicrosecond);
} // namespace
