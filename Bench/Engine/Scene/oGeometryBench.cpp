// pair: BM_QuadTreeTraverseAround10000Items | BM_RtreeQueryAround10000Items | <= 1.5
// pair: BM_QuadTreeRelocate10000Items | BM_RtreeRemoveInsert10000Items | <= 0.5 -- at least 2x faster
// pair: BM_FrustumBoxTestNearestCorner | BM_FrustumBoxTestEightCorners | <= 0.667 -- at least 1.5x faster
// pair: BM_MeshRemoveUnusedVertices | BM_MeshoptOptimizeVertexFetch | <= 1.5
// The basic quad tree beside boost::geometry's R-tree (queries around 10,000


// the triangle mesh's removal of unused vertices beside
// meshopt_optimizeVertexFetch.
#include "Engine/Scene/oCBasicQuadTree2.h"
#include "Engine/Scene/oSTriangleMesh.h"

#include "Kernel/Math/oPlaneSetBoxTest.h"

#include <benchmark/benchmark.h>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/point.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <boost/iterator/function_output_iterator.hpp>
#include <meshoptimizer.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace
{
namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
using oGeoPoint = bg::model::point<float, 2, bg::cs::cartesian>;
using oGeoBox = bg::model::box<oGeoPoint>;
using oGeoValue = std::pair<oGeoBox, uint32_t>;
using oGeoTree = bgi::rtree<oGeoValue, bgi::quadratic<16>>;

// Queries below use item q * 7, so the last is 999 * 7 = 6993; raising the query count or the
// stride has to keep that product under the item count.
constexpr uint32_t kuGeoItems = 10000;
constexpr uint32_t kuGeoQueries = 1000;

// The shift is added after the draws, so the same seed gives the same boxes in the same order,
// moved along x only. oGeoBoxes(1) and oGeoBoxes(1, 3.0f) therefore pair up by index: entry i of
// the second is entry i of the first, 3 units over.
std::vector<oSQuadBox2> oGeoBoxes(uint32_t a_uSeed, float a_fShift = 0.0f)
{
    std::mt19937 oRng(a_uSeed);
    std::uniform_real_distribution<float> oPos(-1000.0f, 1000.0f), oSize(2.0f, 20.0f);
    std::vector<oSQuadBox2> v(kuGeoItems);
    for (oSQuadBox2& b : v)
    {
        const float x = oPos(oRng) + a_fShift, y = oPos(oRng), s = oSize(oRng);
        b = oSQuadBox2{x, y, x + s, y + s};
    }
    return v;
}

oGeoBox oGeoOf(const oSQuadBox2& b)
{
    return oGeoBox(oGeoPoint(b.m_fMinX, b.m_fMinY), oGeoPoint(b.m_fMaxX, b.m_fMaxY));
}

// The tree is given the addresses of elements of m_vItems, so the vector is sized once in the
// constructor and must not grow or be reallocated while the items are in the tree.
struct oSGeoQuadTree
{
    oCBasicQuadTree2 m_oTree;
    std::vector<oSBasicQuadTree2Item> m_vItems;

    explicit oSGeoQuadTree(const std::vector<oSQuadBox2>& a_rBoxes) : m_vItems(a_rBoxes.size())
    {
        // The root has to hold both box sets: the largest x is 1000 + 3 (shift) + 20 (size) =
        // 1023, just inside 1024. A larger shift or size in oGeoBoxes needs larger bounds here.
        m_oTree.SetRootBounds(oSQuadBox2{-1024, -1024, 1024, 1024});
        for (size_t i = 0; i < a_rBoxes.size(); ++i)
        {
            m_vItems[i].m_oBox = a_rBoxes[i];
            m_vItems[i].m_bActive = true;
            m_oTree.Insert(&m_vItems[i]);
        }
        // The passes run in the constructor, outside the timed loops, so their cost is not part of
        // the traverse or relocate figures.
        for (int i = 0; i < 16; ++i)
            m_oTree.Rebalance();
    }
    // Members are destroyed in reverse order, m_vItems before m_oTree, so the items are taken out
    // here while both still exist.
    ~oSGeoQuadTree()
    {
        for (oSBasicQuadTree2Item& rItem : m_vItems)
            m_oTree.Remove(&rItem);
    }
};

void BM_QuadTreeTraverseAround10000Items(benchmark::State& a_rState)
{
    oSGeoQuadTree oQuad(oGeoBoxes(1));
    uint64_t uFound = 0;
    oSBasicQuadTree2Delegate oDelegate;
    oDelegate.m_pObject = &uFound;
    // A lambda without captures converts to a plain function pointer, so the counter travels
    // through m_pObject; the cast must match the type of uFound.
    oDelegate.m_pFunction = [](void* a_pObject, oCBasicQuadTree2Traverser&, oSBasicQuadTree2Item&)
    { ++*static_cast<uint64_t*>(a_pObject); };
    oCBasicQuadTree2Traverser oTraverser;
    oTraverser.m_pTree = &oQuad.m_oTree;
    for (auto _ : a_rState)
        for (uint32_t q = 0; q < kuGeoQueries; ++q)
            oTraverser.TraverseAround(oDelegate, &oQuad.m_vItems[q * 7]);
    benchmark::DoNotOptimize(uFound);
    a_rState.SetItemsProcessed(int64_t(a_rState.iterations()) * kuGeoQueries);
}
BENCHMARK(BM_QuadTreeTraverseAround10000Items);

void BM_RtreeQueryAround10000Items(benchmark::State& a_rState)
{
    const std::vector<oSQuadBox2> vBoxes = oGeoBoxes(1);
    std::vector<oGeoValue> vValues;
    for (uint32_t i = 0; i < kuGeoItems; ++i)
        vValues.emplace_back(oGeoOf(vBoxes[i]), i);
    // Building from the whole range lets Boost pack the tree in bulk instead of inserting value by
    // value.
    oGeoTree oTree(vValues.begin(), vValues.end());
    uint64_t uFound = 0;
    for (auto _ : a_rState)
        for (uint32_t q = 0; q < kuGeoQueries; ++q)
        {
            const uint32_t uSelf = q * 7;
            // A box intersects itself, so the second predicate drops the queried item by its
            // index; without it each pass would count 1000 extra hits.
            oTree.query(bgi::intersects(oGeoOf(vBoxes[uSelf])) &&
                            bgi::satisfies([uSelf](const oGeoValue& a_rV) { return a_rV.second != uSelf; }),
                        boost::iterators::make_function_output_iterator([&uFound](const oGeoValue&) { ++uFound; }));
        }
    benchmark::DoNotOptimize(uFound);
    a_rState.SetItemsProcessed(int64_t(a_rState.iterations()) * kuGeoQueries);
}
BENCHMARK(BM_RtreeQueryAround10000Items);

// Every item moves to a new box and back (two relocations each).
void BM_QuadTreeRelocate10000Items(benchmark::State& a_rState)
{
    const std::vector<oSQuadBox2> vA = oGeoBoxes(1), vB = oGeoBoxes(1, 3.0f);
    oSGeoQuadTree oQuad(vA);
    for (auto _ : a_rState)
    {
        for (uint32_t i = 0; i < kuGeoItems; ++i)
            oQuad.m_vItems[i].SetBox(vB[i]);
        // Moving back restores the starting boxes, so each iteration does the same work: 2 *
        // 10,000 = 20,000 relocations, the number reported as items.
        for (uint32_t i = 0; i < kuGeoItems; ++i)
            oQuad.m_vItems[i].SetBox(vA[i]);
    }
    a_rState.SetItemsProcessed(int64_t(a_rState.iterations()) * kuGeoItems * 2);
}
BENCHMARK(BM_QuadTreeRelocate10000Items);

void BM_RtreeRemoveInsert10000Items(benchmark::State& a_rState)
{
    const std::vector<oSQuadBox2> vA = oGeoBoxes(1), vB = oGeoBoxes(1, 3.0f);
    std::vector<oGeoValue> vValues;
    for (uint32_t i = 0; i < kuGeoItems; ++i)
        vValues.emplace_back(oGeoOf(vA[i]), i);
    oGeoTree oTree(vValues.begin(), vValues.end());
    for (auto _ : a_rState)
    {
        for (uint32_t i = 0; i < kuGeoItems; ++i)
        {
            // The R-tree finds a value to remove by comparing box and index, so this must be the
            // exact pair stored now: the vA box in this loop, the vB box in the next. After both
            // loops the tree holds vA again.
            oTree.remove(oGeoValue(oGeoOf(vA[i]), i));
            oTree.insert(oGeoValue(oGeoOf(vB[i]), i));
        }
        for (uint32_t i = 0; i < kuGeoItems; ++i)
        {
            oTree.remove(oGeoValue(oGeoOf(vB[i]), i));
            oTree.insert(oGeoValue(oGeoOf(vA[i]), i));
        }
    }
    a_rState.SetItemsProcessed(int64_t(a_rState.iterations()) * kuGeoItems * 2);
}
BENCHMARK(BM_RtreeRemoveInsert10000Items);

oSPlaneSet oGeoFrustum()
{
    oSPlaneSet oSet;
    oSet.FromCamera(oCVec3(0, 0, 0), oCVec3(0, 0, 1), oCVec3(1, 0, 0), oCVec3(0, 1, 0), 0.1f, 500.0f, 0.08f, 0.05f);
    return oSet;
}

// Minimum corners span -300 to 300 in x, -90 to 90 in y and -50 to 550 in z. The fixed seed gives
// both frustum benchmarks the same 4096 boxes.
std::vector<oCBox3> oGeoBoxes3()
{
    std::mt19937 oRng(5);
    std::uniform_real_distribution<float> oPos(-300.0f, 300.0f), oSize(0.5f, 10.0f);
    std::vector<oCBox3> v(4096);
    for (oCBox3& b : v)
    {
        const oCVec3 p(oPos(oRng), oPos(oRng) * 0.3f, oPos(oRng) + 250.0f);
        b = oCBox3(p, p + oCVec3(oSize(oRng), oSize(oRng), oSize(oRng)));
    }
    return v;
}

void BM_FrustumBoxTestNearestCorner(benchmark::State& a_rState)
{
    const oSPlaneSet oSet = oGeoFrustum();
    const std::vector<oCBox3> vBoxes = oGeoBoxes3();
    uint32_t uCulled = 0;
    for (auto _ : a_rState)
        for (const oCBox3& b : vBoxes)
            uCulled += oPlaneSetBoxOutside(oSet, b) ? 1 : 0;
    benchmark::DoNotOptimize(uCulled);
    a_rState.SetItemsProcessed(int64_t(a_rState.iterations()) * int64_t(vBoxes.size()));
}
BENCHMARK(BM_FrustumBoxTestNearestCorner);

// The same answer by testing all eight corners against each plane.
void BM_FrustumBoxTestEightCorners(benchmark::State& a_rState)
{
    const oSPlaneSet oSet = oGeoFrustum();
    const std::vector<oCBox3> vBoxes = oGeoBoxes3();
    uint32_t uCulled = 0;
    for (auto _ : a_rState)
        for (const oCBox3& b : vBoxes)
        {
            oCVec3 av3Corners[8];
            b.GetCorners(av3Corners);
            bool bCulled = false;
            // One plane with the whole box beyond it settles the answer, so the loop stops there.
            // A box outside the frustum but not wholly beyond a single plane counts as not culled.
            for (uint32_t p = 0; p < oSet.m_uCount && !bCulled; ++p)
            {
                const oSPlane& rPlane = oSet.m_aPlanes[p];
                bool bAllOut = true;
                // Normals point outwards: a larger dot product is farther out. The 0.001 margin
                // keeps a box that just touches the plane from being culled.
                for (const oCVec3& v3 : av3Corners)
                    bAllOut = bAllOut && oCVec3::Dot(rPlane.m_v3Normal, v3) > rPlane.m_fDistance + 0.001f;
                bCulled = bAllOut;
            }
            uCulled += bCulled ? 1 : 0;
        }
    benchmark::DoNotOptimize(uCulled);
    a_rState.SetItemsProcessed(int64_t(a_rState.iterations()) * int64_t(vBoxes.size()));
}
BENCHMARK(BM_FrustumBoxTestEightCorners);

// 100,000 vertices of which every third is unused, 50,000 triangles.
void oGeoFillMesh(oSTriangleMesh& a_rMesh)
{
    constexpr uint32_t kuVertices = 100000;
    a_rMesh.SetNbVertices(kuVertices);
    for (uint32_t i = 0; i < kuVertices; ++i)
        a_rMesh.m_vVertices[i].m_v3Position = oCVec3(float(i), float(i % 7), 0.0f);
    std::mt19937 oRng(9);
    // The largest pick is 33,332, so the largest index is 33,332 * 3 + 1 = 99,997, within the
    // 100,000 vertices.
    std::uniform_int_distribution<uint32_t> oPick(0, kuVertices / 3 - 1);
    a_rMesh.SetNbTriangles(50000);
    for (oSTriangle& rT : a_rMesh.m_vTriangles)
        for (uint32_t& c : rT.m_au32)
            c = oPick(oRng) * 3 + (oPick(oRng) & 1);
}

void BM_MeshRemoveUnusedVertices(benchmark::State& a_rState)
{
    oSTriangleMesh oSource;
    oGeoFillMesh(oSource);
    oSTriangleMesh oMesh;
    for (auto _ : a_rState)
    {
        a_rState.PauseTiming();
        // The removal changes the mesh, so each iteration needs a fresh copy; otherwise later ones
        // would find nothing left to remove. The copy is made with the timer paused.
        oMesh.CopyFrom(oSource);
        a_rState.ResumeTiming();
        benchmark::DoNotOptimize(oMesh.RemoveUnusedVertices());
    }
}
BENCHMARK(BM_MeshRemoveUnusedVertices)->Unit(benchmark::kMicrosecond);

void BM_MeshoptOptimizeVertexFetch(benchmark::State& a_rState)
{
    oSTriangleMesh oSource;
    oGeoFillMesh(oSource);
    // Sized for the worst case, in which every source vertex is referenced.
    std::vector<oSVertex> vOut(oSource.GetNbVertices());
    std::vector<uint32_t> vIndices(oSource.GetNbTriangles() * 3);
    for (auto _ : a_rState)
    {
        a_rState.PauseTiming();
        // meshoptimizer rewrites the indices in place but only reads the source vertices, so the
        // indices alone are restored. The copy relies on a triangle being exactly three packed
        // 32-bit indices: 50,000 * 3 * 4 = 600,000 bytes.
        std::memcpy(vIndices.data(), oSource.m_vTriangles.Data(), vIndices.size() * sizeof(uint32_t));
        a_rState.ResumeTiming();
        benchmark::DoNotOptimize(meshopt_optimizeVertexFetch(vOut.data(), vIndices.data(), vIndices.size(),
                                                             oSource.m_vVertices.Data(), oSource.GetNbVertices(),
                                                             sizeof(oSVertex)));
    }
}
BENCHMARK(BM_MeshoptOptimizeVertexFetch)->Unit(benchmark::kMicrosecond);
} // namespace
