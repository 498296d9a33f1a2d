// pair: BM_GpnWorldMoveRebalanceQuery | BM_RtreeMoveQuery | <= 1.5
// pair: BM_LosRayCast5000Segments | BM_RtreeSegmentRayCast | <= 1.5
// A GPN world beside boost::geometry's R-tree: 10,000 nodes that all move
// each frame (re-filed; the R-tree removes and inserts), the world's
// rebalance, then 1,000 around-position queries with the same disc test on
// both sides. And line-of-sight casts over 5,000 occluder segments beside
// R-tree queries of the segment boxes under each sight's box, each candidate
// tested with the same ray-segment intersection.
#include "Engine/Entities/Perception/oC2dEdgeMesh.h"
#include "Engine/Entities/Perception/oCGpnSceneContext.h"
#include "Engine/Entities/Perception/oCGpnShapeTraversers.h"
#include "Engine/Entities/Perception/oCLosSceneContext.h"
#include "Engine/Entities/Perception/oCLosTraversers.h"
#include "Engine/Entities/Perception/oSLosOccluderShape.h"

#include <benchmark/benchmark.h>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/point.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <boost/iterator/function_output_iterator.hpp>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace
{
namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
using oPercPoint = bg::model::point<float, 2, bg::cs::cartesian>;
using oPercBox = bg::model::box<oPercPoint>;
using oPercValue = std::pair<oPercBox, uint32_t>;
using oPercTree = bgi::rtree<oPercValue, bgi::quadratic<16>>;

constexpr uint32_t kuPercNodes = 10000;
constexpr uint32_t kuPercQueries = 1000;
constexpr uint32_t kuPercSegments = 5000;
constexpr uint32_t kuPercCasts = 1000;

// Both sides of the pair build this with the same seed, so they start from the same nodes and the
// same queries. The node arrays run in parallel on the node index, the query arrays on the query
// index. The query points stay put while the nodes move.
struct oSPercMotion
{
    std::vector<float> m_vfX, m_vfZ, m_vfVx, m_vfVz, m_vfR;
    std::vector<float> m_vfQx, m_vfQz;
    explicit oSPercMotion(uint32_t a_uSeed)
    {
        std::mt19937 oRng(a_uSeed);
        // Nodes start at most 950 from the origin on each axis and move at most 2 a step, so the
        // turn at 990 in Step is about 20 steps away at the least.
        std::uniform_real_distribution<float> oPos(-950.0f, 950.0f), oVel(-2.0f, 2.0f), oRad(0.3f, 2.0f);
        // The values of a node are drawn in turn from one generator, so adding, dropping or
        // reordering a draw changes the nodes and queries that follow. The two sides would still
        // agree with each other, but their times would no longer compare with earlier ones.
        for (uint32_t i = 0; i < kuPercNodes; ++i)
        {
            m_vfX.push_back(oPos(oRng));
            m_vfZ.push_back(oPos(oRng));
            m_vfVx.push_back(oVel(oRng));
            m_vfVz.push_back(oVel(oRng));
            m_vfR.push_back(oRad(oRng));
        }
        for (uint32_t q = 0; q < kuPercQueries; ++q)
        {
            m_vfQx.push_back(oPos(oRng));
            m_vfQz.push_back(oPos(oRng));
        }
    }
    // One step of node i, bouncing inside the world.
    void Step(uint32_t i)
    {
        // The velocity turns after the move and the position is not clamped, so a node may stand
        // just past the limit for one step: from 989.5 at speed 2 it reaches 991.5, turns to -2
        // and is back at 989.5 on the next step. Each axis turns on its own.
        m_vfX[i] += m_vfVx[i];
        m_vfZ[i] += m_vfVz[i];
        if (m_vfX[i] < -990.0f || m_vfX[i] > 990.0f)
            m_vfVx[i] = -m_vfVx[i];
        if (m_vfZ[i] < -990.0f || m_vfZ[i] > 990.0f)
            m_vfVz[i] = -m_vfVz[i];
    }
};

// Measured from the query point to the edge of a node, since PercInDisc adds the node's radius to
// it. The R-tree's query box is made from the same constant, so box and disc change together.
constexpr float kfPercQueryRadius = 25.0f;

// The disc test both sides apply: the node's disc reaches the radius.
inline bool PercInDisc(float a_fX, float a_fZ, float a_fR, float a_fQx, float a_fQz)
{
    // Squares are compared to spare the root, and the border counts as inside: a node of radius 1
    // offset by (24, 10) gives 576 + 100 = 676 against 26 * 26 = 676 and is found.
    const float dx = a_fX - a_fQx, dz = a_fZ - a_fQz, R = kfPercQueryRadius + a_fR;
    return dx * dx + dz * dz <= R * R;
}

void BM_GpnWorldMoveRebalanceQuery(benchmark::State& a_rState)
{
    oSPercMotion oMotion(11);
    oCGpnSceneContext oContext;
    oCGlobalPositioningNodeRoot* pWorld = oContext.GetWorld(0);
    // The world is handed raw pointers, so each node has its own allocation and keeps its address
    // while the vector grows.
    std::vector<std::unique_ptr<oSGpnNode>> vNodes;
    for (uint32_t i = 0; i < kuPercNodes; ++i)
    {
        vNodes.push_back(std::make_unique<oSGpnNode>());
        oSGpnNode& r = *vNodes.back();
        r.m_bHasPosition = true;
        r.m_v3Position = oCVec3(oMotion.m_vfX[i], 0.0f, oMotion.m_vfZ[i]);
        r.m_fRadius = oMotion.m_vfR[i];
        pWorld->AddNode(&r);
    }
    // A first pass outside the timing, so that the first timed frame also starts from a world that
    // has been rebalanced.
    oContext.Rebalance(oSTime{});
    oCGpnAroundPosTraverser oQuery;
    // Radius and world are set once for the whole run; only the position changes from query to
    // query. Attach is paired with the Detach after the loop, while the context is still alive.
    oQuery.m_fMaxRadius = kfPercQueryRadius;
    oQuery.Attach(pWorld);
    oCGpnNodeArray vFound;
    size_t uFound = 0;
    for (auto _ : a_rState)
    {
        for (uint32_t i = 0; i < kuPercNodes; ++i)
        {
            oMotion.Step(i);
            // The position is written straight into the node, so UpdateBox has to follow: it files
            // the node under its new place, and without it the queries would work on the old one.
            vNodes[i]->m_v3Position.m_fX = oMotion.m_vfX[i];
            vNodes[i]->m_v3Position.m_fZ = oMotion.m_vfZ[i];
            vNodes[i]->UpdateBox();
        }
        // The pass belongs to the timed frame and stands between the moves and the queries, so its
        // cost is counted and the queries run on the rebalanced tree.
        oContext.Rebalance(oSTime{});
        for (uint32_t q = 0; q < kuPercQueries; ++q)
        {
            vFound.SetCount(0);
            oQuery.SetPosition(oCVec3(oMotion.m_vfQx[q], 0.0f, oMotion.m_vfQz[q]));
            // The bounds depend on the position, so they are renewed after SetPosition and before
            // Traverse; otherwise the search would still cover the previous query's surroundings.
            oQuery.UpdateBounds();
            oQuery.Traverse(vFound);
            uFound += vFound.Count();
        }
    }
    oQuery.Detach();
    benchmark::DoNotOptimize(uFound);
}
BENCHMARK(BM_GpnWorldMoveRebalanceQuery)->Unit(benchmark::kMillisecond);

void BM_RtreeMoveQuery(benchmark::State& a_rState)
{
    oSPercMotion oMotion(11);
    oPercTree oTree;
    // The motion is captured by reference, so the box is computed from where the node stands at
    // the time of the call. The box is the disc's bounding square, which lets the box query reach
    // a node whose centre lies outside the query box.
    auto fnBox = [&oMotion](uint32_t i) {
        const float r = oMotion.m_vfR[i];
        return oPercBox(oPercPoint(oMotion.m_vfX[i] - r, oMotion.m_vfZ[i] - r),
                        oPercPoint(oMotion.m_vfX[i] + r, oMotion.m_vfZ[i] + r));
    };
    for (uint32_t i = 0; i < kuPercNodes; ++i)
        oTree.insert(oPercValue(fnBox(i), i));
    std::vector<uint32_t> vFound;
    size_t uFound = 0;
    for (auto _ : a_rState)
    {
        for (uint32_t i = 0; i < kuPercNodes; ++i)
        {
            // The R-tree finds the value to remove by its box and index, so the removal must come
            // before Step. After the step fnBox would give another box, the old entry would not
            // match and would stay in the tree beside the new one.
            oTree.remove(oPercValue(fnBox(i), i));
            oMotion.Step(i);
            oTree.insert(oPercValue(fnBox(i), i));
        }
        for (uint32_t q = 0; q < kuPercQueries; ++q)
        {
            vFound.clear();
            const float x = oMotion.m_vfQx[q], z = oMotion.m_vfQz[q];
            const oPercBox oQuery(oPercPoint(x - kfPercQueryRadius, z - kfPercQueryRadius),
                                  oPercPoint(x + kfPercQueryRadius, z + kfPercQueryRadius));
            // The box query only gathers candidates; the disc test then drops those in the
            // corners. A node of radius 1 offset by (20, 20) meets the box, but 400 + 400 = 800
            // exceeds 676.
            oTree.query(bgi::intersects(oQuery), boost::make_function_output_iterator([&](const oPercValue& v) {
                            const uint32_t i = v.second;
                            if (PercInDisc(oMotion.m_vfX[i], oMotion.m_vfZ[i], oMotion.m_vfR[i], x, z))
                                vFound.push_back(i);
                        }));
            uFound += vFound.size();
        }
    }
    benchmark::DoNotOptimize(uFound);
}
BENCHMARK(BM_RtreeMoveQuery)->Unit(benchmark::kMillisecond);

// 5,000 walls of 1 to 6 units and the sights cast over them.
struct oSPercWalls
{
    // The first four arrays hold the two ends of each wall. The next four hold the origin of each
    // cast and its sight as an offset, not a unit direction, so the cast ends at origin plus
    // sight.
    std::vector<float> m_vfX0, m_vfZ0, m_vfX1, m_vfZ1;
    std::vector<float> m_vfOx, m_vfOz, m_vfDx, m_vfDz;
    oSPercWalls()
    {
        std::mt19937 oRng(23);
        std::uniform_real_distribution<float> oPos(-950.0f, 950.0f), oLen(-6.0f, 6.0f), oSight(-60.0f, 60.0f);
        for (uint32_t i = 0; i < kuPercSegments; ++i)
        {
            const float x = oPos(oRng), z = oPos(oRng);
            m_vfX0.push_back(x);
            m_vfZ0.push_back(z);
            // The offsets are signed, so the second end may lie on either side of the first. Code
            // that needs a box from a wall has to order the ends itself.
            m_vfX1.push_back(x + oLen(oRng));
            m_vfZ1.push_back(z + oLen(oRng));
        }
        for (uint32_t c = 0; c < kuPercCasts; ++c)
        {
            m_vfOx.push_back(oPos(oRng));
            m_vfOz.push_back(oPos(oRng));
            m_vfDx.push_back(oSight(oRng));
            m_vfDz.push_back(oSight(oRng));
        }
    }
};

void BM_LosRayCast5000Segments(benchmark::State& a_rState)
{
    const oSPercWalls oWalls;
    oCLosSceneContext oContext;
    oC2dEdgeMesh oMesh;
    for (uint32_t i = 0; i < kuPercSegments; ++i)
    {
        oMesh.m_vVertices.Add(oCVec2(oWalls.m_vfX0[i], oWalls.m_vfZ0[i]));
        oMesh.m_vVertices.Add(oCVec2(oWalls.m_vfX1[i], oWalls.m_vfZ1[i]));
        // Walls share no vertices: wall i owns vertices 2i and 2i + 1, so edge 3 joins vertices 6
        // and 7. The two Add calls above must keep that order and stay one pair per wall.
        oMesh.m_vEdges.Add(oS2dEdge{2 * i, 2 * i + 1});
    }
    oSLosOccluderShape oShape;
    oShape.SetMesh(&oMesh);
    oShape.Register(&oContext.GetTree());
    oShape.Update();
    // The passes run before the timing, so the loop below measures casts over a tree that no
    // longer changes.
    for (int i = 0; i < 12; ++i)
        oContext.Rebalance(oSTime{});
    oCLosRayCastTraverser oCast;
    oCast.AttachToTree(&oContext.GetTree());
    uint32_t uBlocked = 0;
    for (auto _ : a_rState)
        for (uint32_t c = 0; c < kuPercCasts; ++c)
        {
            // The traverser is reused, with origin and sight written straight into its fields.
            // UpdateQueryBox must come after the four writes and before RayCast, or the cast would
            // search the box of the previous sight.
            oCast.m_fOriginX = oWalls.m_vfOx[c];
            oCast.m_fOriginZ = oWalls.m_vfOz[c];
            oCast.m_fSightX = oWalls.m_vfDx[c];
            oCast.m_fSightZ = oWalls.m_vfDz[c];
            oCast.UpdateQueryBox();
            float fX, fZ;
            uBlocked += oCast.RayCast(fX, fZ) ? 1 : 0;
        }
    oCast.DetachFromTree();
    benchmark::DoNotOptimize(uBlocked);
}
BENCHMARK(BM_LosRayCast5000Segments)->Unit(benchmark::kMicrosecond);

void BM_RtreeSegmentRayCast(benchmark::State& a_rState)
{
    const oSPercWalls oWalls;
    oPercTree oTree;
    // The ends of a wall come in no fixed order, so the smaller and larger coordinate are picked
    // per axis; a box with its corners swapped would not be valid for the R-tree.
    for (uint32_t i = 0; i < kuPercSegments; ++i)
        oTree.insert(oPercValue(oPercBox(oPercPoint(std::min(oWalls.m_vfX0[i], oWalls.m_vfX1[i]),
                                                    std::min(oWalls.m_vfZ0[i], oWalls.m_vfZ1[i])),
                                         oPercPoint(std::max(oWalls.m_vfX0[i], oWalls.m_vfX1[i]),
                                                    std::max(oWalls.m_vfZ0[i], oWalls.m_vfZ1[i]))),
                                i));
    uint32_t uBlocked = 0;
    for (auto _ : a_rState)
        for (uint32_t c = 0; c < kuPercCasts; ++c)
        {
            const float ox = oWalls.m_vfOx[c], oz = oWalls.m_vfOz[c], dx = oWalls.m_vfDx[c], dz = oWalls.m_vfDz[c];
            // The sight may point towards negative values: from ox = 10 with dx = -30 the box runs
            // from -20 to 10.
            const oPercBox oQuery(oPercPoint(std::min(ox, ox + dx), std::min(oz, oz + dz)),
                                  oPercPoint(std::max(ox, ox + dx), std::max(oz, oz + dz)));
            bool bHit = false;
            // The nearest hit is kept as a fraction of the sight, with 1 as its far end. The
            // separate flag is needed because a hit at exactly 1 would leave this value unchanged.
            float fBest = 1.0f;
            oTree.query(bgi::intersects(oQuery), boost::make_function_output_iterator([&](const oPercValue& v) {
                            const uint32_t i = v.second;
                            float t = 1.0f;
                            // The wall is passed as its start and the offset to its end, the same
                            // form as the sight. The query does not stop at a hit, so each wall
                            // whose box meets the sight's box is tested.
                            if (oCLosRayCastTraverser::IntersectRay(ox, oz, dx, dz, oWalls.m_vfX0[i], oWalls.m_vfZ0[i],
                                                                    oWalls.m_vfX1[i] - oWalls.m_vfX0[i],
                                                                    oWalls.m_vfZ1[i] - oWalls.m_vfZ0[i], t))
                            {
                                bHit = true;
                                fBest = std::min(fBest, t);
                            }
                        }));
            // The nearest fraction is not used further, so it is handed to the benchmark library
            // to keep the compiler from dropping the work that finds it.
            benchmark::DoNotOptimize(fBest);
            uBlocked += bHit ? 1 : 0;
        }
    benchmark::DoNotOptimize(uBlocked);
}
BENCHMARK(BM_RtreeSegmentRayCast)->Unit(benchmark::kMicrosecond);
} // namespace
