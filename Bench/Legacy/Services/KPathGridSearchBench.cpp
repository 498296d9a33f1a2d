// Grid A* on a 100 x 100 path-finding grid (10,000 cells of costs 1 to 5
// in patches, with three walls of 40 blocked cells across the way): 16 searches between fixed cells on opposite sides of the
// walls per iteration. Beside it, Boost Graph's astar_search over the same
// grid as an adjacency list (built once: an edge into every walkable
// neighbour, weighted by that neighbour's cost) with the same estimate
// (0.1 times the squared cell distance) and the same start and goal cells,
// stopped by its visitor when the goal is examined. Both sides find a path
// for every pair (the counters give the summed path lengths).
// pair: BM_PFGridSearch | BM_BoostGraphAStarGrid | <= 1.5
#include "Legacy/Services/PathFinding/CPFGrid.h"
#include "Legacy/Services/PathFinding/CSPFGridSearch.h"

#include <benchmark/benchmark.h>

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/astar_search.hpp>

#include <utility>
#include <vector>

namespace
{
constexpr int PFBenchSize = 100;

struct SPFBenchGrid
{
    SPFBenchGrid()
    {
        m_oGrid.Resize(PFBenchSize, PFBenchSize);
        for (int r = 0; r < PFBenchSize; ++r)
            for (int c = 0; c < PFBenchSize; ++c)
            {
                // Ground of values 0 to 3 and 5 (costs 1, 1, 2, 3, 5) in
                // patches; walls 40 cells long down columns 25, 50 and 75,
                // the middle one lower than the others.
                std::uint8_t uValue = std::uint8_t(((c / 7) * 3 + (r / 5)) % 5);
                if (uValue == 4)
                    uValue = 5;
                if (c % 25 == 0 && c > 0)
                {
                    const int iTop = c == 50 ? 45 : 20;
                    if (r >= iTop && r < iTop + 40)
                        uValue = 7;
                }
                m_oGrid.SetCell({std::uint8_t(c), std::uint8_t(r)}, uValue);
            }
        for (int i = 0; i < 16; ++i)
            m_vPairs.push_back({{std::uint8_t(2 + i % 4), std::uint8_t(10 + 5 * i)},
                                {std::uint8_t(97 - i % 3), std::uint8_t(90 - 5 * i)}});
    }
    int Index(const CSPFCell& a_rCell) const { return a_rCell.m_uRow * PFBenchSize + a_rCell.m_uColumn; }

    CPFGrid m_oGrid;
    std::vector<std::pair<CSPFCell, CSPFCell>> m_vPairs;
};

SPFBenchGrid& PFBenchGrid()
{
    static SPFBenchGrid s_oGrid;
    CPFGrid::SetCellCostKind(0);
    return s_oGrid;
}

// Each iteration runs the search between every start and goal of the grid;
// a_fSearch answers the path's length in cells, 0 when it reached no goal.
// The counter sums the lengths of the last iteration.
template<class TSearch>
void PFBenchSearchPairs(benchmark::State& a_rState, const SPFBenchGrid& a_rGrid, TSearch&& a_fSearch)
{
    long long iTotal = 0;
    bool bAll = true;
    for (auto _ : a_rState)
    {
        iTotal = 0;
        bAll = true;
        for (const auto& [oStart, oGoal] : a_rGrid.m_vPairs)
        {
            const int iLength = a_fSearch(oStart, oGoal);
            bAll = bAll && iLength > 0;
            iTotal += iLength;
        }
        benchmark::DoNotOptimize(iTotal);
    }
    if (!bAll)
        a_rState.SkipWithError("a search did not reach its goal");
    a_rState.counters["cells"] = double(iTotal);
}

void BM_PFGridSearch(benchmark::State& a_rState)
{
    SPFBenchGrid& rGrid = PFBenchGrid();
    CSPFGridSearch oSearch;
    std::vector<CSPFCell> vPath(CPFGrid::MaxCells);
    PFBenchSearchPairs(a_rState, rGrid, [&](const CSPFCell& a_rStart, const CSPFCell& a_rGoal) {
        return oSearch.Search(rGrid.m_oGrid, a_rStart, a_rGoal, vPath.data(), int(vPath.size()));
    });
}
BENCHMARK(BM_PFGridSearch)->Unit(benchmark::kMicrosecond);

using KPFBenchGraph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                            boost::property<boost::edge_weight_t, float>>;
using KPFBenchVertex = boost::graph_traits<KPFBenchGraph>::vertex_descriptor;

struct SPFBenchFound
{
};

class KPFBenchHeuristic : public boost::astar_heuristic<KPFBenchGraph, float>
{
public:
    explicit KPFBenchHeuristic(KPFBenchVertex a_uGoal) : m_uGoal(a_uGoal) {}
    float operator()(KPFBenchVertex a_u) const
    {
        const float fDx = float(int(a_u % PFBenchSize) - int(m_uGoal % PFBenchSize));
        const float fDy = float(int(a_u / PFBenchSize) - int(m_uGoal / PFBenchSize));
        return 0.1f * (fDx * fDx + fDy * fDy);
    }

private:
    KPFBenchVertex m_uGoal;
};

class KPFBenchVisitor : public boost::default_astar_visitor
{
public:
    explicit KPFBenchVisitor(KPFBenchVertex a_uGoal) : m_uGoal(a_uGoal) {}
    void examine_vertex(KPFBenchVertex a_u, const KPFBenchGraph&) const
    {
        if (a_u == m_uGoal)
            throw SPFBenchFound{};
    }

private:
    KPFBenchVertex m_uGoal;
};

void BM_BoostGraphAStarGrid(benchmark::State& a_rState)
{
    SPFBenchGrid& rGrid = PFBenchGrid();
    KPFBenchGraph oGraph(PFBenchSize * PFBenchSize);
    for (int r = 0; r < PFBenchSize; ++r)
        for (int c = 0; c < PFBenchSize; ++c)
        {
            const CSPFCell oCell{std::uint8_t(c), std::uint8_t(r)};
            for (int k = 0; k < 4; ++k)
            {
                CSPFCell oNext;
                if (!oCell.GetNeighbour(k, oNext) || !rGrid.m_oGrid.IsWalkable(oNext))
                    continue;
                boost::add_edge(KPFBenchVertex(rGrid.Index(oCell)), KPFBenchVertex(rGrid.Index(oNext)),
                                float(*rGrid.m_oGrid.GetCost(oNext)), oGraph);
            }
        }
    std::vector<KPFBenchVertex> vPredecessors(boost::num_vertices(oGraph));
    std::vector<float> vDistances(boost::num_vertices(oGraph));
    PFBenchSearchPairs(a_rState, rGrid, [&](const CSPFCell& a_rStart, const CSPFCell& a_rGoal) {
        const KPFBenchVertex uStart = KPFBenchVertex(rGrid.Index(a_rStart));
        const KPFBenchVertex uGoal = KPFBenchVertex(rGrid.Index(a_rGoal));
        try
        {
            boost::astar_search(oGraph, uStart, KPFBenchHeuristic(uGoal),
                                boost::predecessor_map(vPredecessors.data())
                                    .distance_map(vDistances.data())
                                    .visitor(KPFBenchVisitor(uGoal)));
        }
        catch (const SPFBenchFound&)
        {
            int iLength = 0;
            for (KPFBenchVertex u = uGoal;; u = vPredecessors[u])
            {
                ++iLength;
                if (u == uStart || iLength > PFBenchSize * PFBenchSize)
                    break;
            }
            return iLength;
        }
        return 0;
    });
}
BENCHMARK(BM_BoostGraphAStarGrid)->Unit(benchmark::kMicrosecond);
} // namespace
