// pair: BM_AstarWorldGridSearch | BM_BoostAstarGridSearch | <= 1.3
// A* on a 256 x 256 grid of nodes 1 apart, 4-neighbours linked, a fifth of
// the cells blocked (the same cells on both sides): the A* world's search
// from one corner to the other (a queued request answered in one update,
// its path filled) against Boost Graph's astar_search over the same graph
// with the same unit costs and distance estimate, the path read back from
// its predecessors.
#include "Engine/Navigation/oCPathFindingAstarGraph.h"
#include "Engine/Navigation/oCPathFindingAstarWorld.h"
#include "Engine/Navigation/oIPathFindingAstarProfile.h"

#include "Kernel/Threads/oSInitHook.h"

#include <benchmark/benchmark.h>
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/astar_search.hpp>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace
{
// Cells along one side, giving 65,536 in all. CellIndex and the distance estimate both depend on
// it to convert between coordinates and indices.
constexpr int s_iSide = 256;

// The blocked cells; the 3 x 3 cells of both corners stay free (with this
// seed they join the rest of the grid).
std::vector<bool> GridBlocked()
{
    std::vector<bool> v(std::size_t(s_iSide * s_iSide));
    // The standard fixes the output of mt19937 for a given seed, so each call returns the same
    // cells and both benchmarks search the same grid.
    std::mt19937 oRandom(2024);
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = oRandom() % 5 == 0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
        {
            // With i = 2 and j = 1 this frees cell 2 * 256 + 1 = 513, and the line below frees its
            // mirror, 253 * 256 + 254 = 65022.
            v[std::size_t(i * s_iSide + j)] = false;
            v[std::size_t((s_iSide - 1 - i) * s_iSide + (s_iSide - 1 - j))] = false;
        }
    return v;
}

// X is the major coordinate: (1, 2) becomes 258. The start corner is therefore index 0 and the
// goal corner the last index, which is why front() and back() can stand for them.
int CellIndex(int a_iX, int a_iZ)
{
    return a_iX * s_iSide + a_iZ;
}

// Adds nothing to the interface, so the search runs on the base class's own behaviour.
class oCBenchProfile : public oIPathFindingAstarProfile
{
};

void BM_AstarWorldGridSearch(benchmark::State& a_rState)
{
    // The class registry makes the nodes.
    static const bool s_bReady = [] {
        oSortInitHooks();
        oRunInitHooks(true);
        return true;
    }();
    (void)s_bReady;
    const std::vector<bool> vbBlocked = GridBlocked();
    oCPathFindingAstarWorld oWorld;
    auto* pGraph = new oCPathFindingAstarGraph();
    // Indexed by CellIndex, with null left for blocked cells. The corners are never blocked, so
    // the first and last entries are the two ends of the search.
    std::vector<oCPathFindingAstarNode*> vpNodes(vbBlocked.size(), nullptr);
    for (int i = 0; i < s_iSide; ++i)
        for (int j = 0; j < s_iSide; ++j)
            if (!vbBlocked[std::size_t(CellIndex(i, j))])
                vpNodes[std::size_t(CellIndex(i, j))] = pGraph->CreateNode(oCVec3(float(i), 0.0f, float(j)));
    // A second pass, because links point to neighbours with higher indices, which do not exist yet
    // while the first pass is creating nodes.
    for (int i = 0; i < s_iSide; ++i)
        for (int j = 0; j < s_iSide; ++j)
        {
            oCPathFindingAstarNode* p = vpNodes[std::size_t(CellIndex(i, j))];
            if (p == nullptr)
                continue;
            // Only the next cell in X and in Z is linked, so each neighbouring pair is visited
            // once.
            if (i + 1 < s_iSide)
                pGraph->Link(p, vpNodes[std::size_t(CellIndex(i + 1, j))]);
            if (j + 1 < s_iSide)
                pGraph->Link(p, vpNodes[std::size_t(CellIndex(i, j + 1))]);
        }
    oWorld.AttachGraph(pGraph);
    auto* pProfile = new oCBenchProfile();
    oWorld.AddProfile(pProfile);
    oCPathFindingAstarRequest oRequest(pProfile);
    for (auto _ : a_rState)
    {
        oRequest.StartFromNodes(vpNodes.front(), vpNodes.back());
        oWorld.Update(UINT32_MAX);
        benchmark::DoNotOptimize(oRequest.GetPath().Count());
    }
    // Tested after the loop to keep it out of the timing; it sees the state left by the last
    // round.
    if (oRequest.GetState() != oCPathFindingAstarRequest::oEState::PathFound)
        a_rState.SkipWithError("no path");
    a_rState.counters["path"] = double(oRequest.GetPath().Count());
    // The request is withdrawn while its graph is still attached, and the graph is deleted only
    // once the world has let go of it.
    oRequest.Withdraw();
    oWorld.DetachGraph(pGraph);
    delete pGraph;
}
BENCHMARK(BM_AstarWorldGridSearch)->Unit(benchmark::kMicrosecond);

using oBoostGraph = boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS, boost::no_property,
                                         boost::property<boost::edge_weight_t, float>>;
using oBoostVertex = boost::graph_traits<oBoostGraph>::vertex_descriptor;

// Carries no data; its type alone tells the catch block that the goal was reached. Throwing from a
// visitor is the usual way to end astar_search early.
struct oSFoundGoal
{
};

// Straight-line distance between cells. With unit steps along the axes it never exceeds the real
// cost, so the path found is still shortest: corner to corner it gives about 360.6, while at least
// 510 steps are needed.
class oCDistanceEstimate : public boost::astar_heuristic<oBoostGraph, float>
{
public:
    explicit oCDistanceEstimate(oBoostVertex a_uGoal) : m_uGoal(a_uGoal) {}
    float operator()(oBoostVertex a_u) const
    {
        const float fX = float(int(a_u) / s_iSide) - float(int(m_uGoal) / s_iSide);
        const float fZ = float(int(a_u) % s_iSide) - float(int(m_uGoal) % s_iSide);
        return std::sqrt(fX * fX + fZ * fZ);
    }

private:
    oBoostVertex m_uGoal;
};

class oCGoalVisitor : public boost::default_astar_visitor
{
public:
    explicit oCGoalVisitor(oBoostVertex a_uGoal) : m_uGoal(a_uGoal) {}
    // Called when a vertex is taken off the queue. By then the goal's distance is final under this
    // estimate and its predecessor chain is complete.
    void examine_vertex(oBoostVertex a_u, const oBoostGraph&) const
    {
        if (a_u == m_uGoal)
            throw oSFoundGoal();
    }

private:
    oBoostVertex m_uGoal;
};

void BM_BoostAstarGridSearch(benchmark::State& a_rState)
{
    const std::vector<bool> vbBlocked = GridBlocked();
    // Blocked cells get vertices too, just without edges, so that a vertex descriptor equals its
    // cell index. The estimate relies on this.
    oBoostGraph oGraph(vbBlocked.size());
    for (int i = 0; i < s_iSide; ++i)
        for (int j = 0; j < s_iSide; ++j)
        {
            if (vbBlocked[std::size_t(CellIndex(i, j))])
                continue;
            if (i + 1 < s_iSide && !vbBlocked[std::size_t(CellIndex(i + 1, j))])
                boost::add_edge(oBoostVertex(CellIndex(i, j)), oBoostVertex(CellIndex(i + 1, j)), 1.0f, oGraph);
            if (j + 1 < s_iSide && !vbBlocked[std::size_t(CellIndex(i, j + 1))])
                boost::add_edge(oBoostVertex(CellIndex(i, j)), oBoostVertex(CellIndex(i, j + 1)), 1.0f, oGraph);
        }
    const oBoostVertex uStart = 0;
    const oBoostVertex uGoal = oBoostVertex(vbBlocked.size() - 1);
    // Both arrays need one entry per vertex, because the search indexes them by descriptor. They
    // are reused because astar_search initialises them again on every run.
    std::vector<oBoostVertex> vPredecessors(boost::num_vertices(oGraph));
    std::vector<float> vDistances(boost::num_vertices(oGraph));
    std::vector<oBoostVertex> vPath;
    for (auto _ : a_rState)
    {
        // A search that ends without reaching the goal throws nothing and leaves this empty, which
        // the test after the loop reports.
        vPath.clear();
        try
        {
            boost::astar_search(oGraph, uStart, oCDistanceEstimate(uGoal),
                                boost::predecessor_map(vPredecessors.data())
                                    .distance_map(vDistances.data())
                                    .visitor(oCGoalVisitor(uGoal)));
        }
        catch (const oSFoundGoal&)
        {
            // Follows predecessors back from the goal, so the path is stored goal first and
            // includes both ends. A vertex that is its own predecessor has no parent, and stopping
            // there prevents an endless loop.
            for (oBoostVertex u = uGoal;; u = vPredecessors[u])
            {
                vPath.push_back(u);
                if (u == uStart || vPredecessors[u] == u)
                    break;
            }
        }
        benchmark::DoNotOptimize(vPath.size());
    }
    if (vPath.empty())
        a_rState.SkipWithError("no path");
    // Counts cells, not steps: a path of the minimum 510 steps would show 511.
    a_rState.counters["path"] = double(vPath.size());
}
BENCHMARK(BM_BoostAstarGridSearch)->Unit(benchmark::kMicrosecond);
} // namespace
