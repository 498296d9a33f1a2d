// Writing the shader code of a 200-node graph (every node's function, then
// the graph's function: declarations, calls in feeder order, assignments)
// beside ordering the same graph with Boost Graph's topological_sort and
// writing the same text with {fmt}. The nodes are listed last to first and
// each also reads a node further up, so the call order has real work to do.
// pair: BM_GraphShaderCode | BM_BoostTopologicalSortFmtSameText | <= 2 -- 1.67x (1.67..1.70, 3 reps, load 23-27; 2.10x (2.09..2.13) in the same sitting before): the node index and the link sources are position tables over the node and connector lists (no hash nodes to allocate and free per call); before: 2.08x at load 20 (WriteShaderBody 30%, malloc and free about 24%, GetUniqueName 8%, Append 7%); earlier: 1.60-1.79x (6.8x before the call order's passes took node indices and a linked order): the passes themselves (WriteShaderBody 35%, about 61 passes and 21,000 steps on this graph), GetUniqueName 8%, the heap about 15%
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Graphs/oC2dGraph.h"
#include "Engine/Graphs/oC2dGraphPlugFloat.h"
#include "Engine/Graphs/oCShaderGraphNodeAddFloat.h"
#include "Engine/Graphs/oI2dGraphPlug.h"
#include "Engine/Graphs/oSShaderGenContext.h"

#include <benchmark/benchmark.h>
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/topological_sort.hpp>
#include <fmt/format.h>

#include <iterator>
#include <string>
#include <vector>

namespace
{
constexpr std::uint32_t kShaderCodeBenchNodes = 200;

// Node i (named Add<i>) reads node i-1 on A and node i/2 on B; node 0 reads
// nothing; the last feeds the graph's output R.
oC2dGraph* oShaderCodeBenchGraph()
{
    static oC2dGraph* s_pGraph = []
    {
        oSortInitHooks();
        oRunInitHooks(true);
        oC2dGraph* pGraph = oTCreateSerializable<oC2dGraph>();
        pGraph->m_sName = oCString("Bench");
        oI2dGraphPlug* pR = pGraph->AddOutputPlug<oC2dGraphPlugFloat>("R");
        std::vector<oCShaderGraphNodeAddFloat*> vpNodes(kShaderCodeBenchNodes);
        for (std::uint32_t i = kShaderCodeBenchNodes; i-- > 0;)
        {
            vpNodes[i] = oTCreateSerializable<oCShaderGraphNodeAddFloat>();
            pGraph->AddNode(vpNodes[i]);
            vpNodes[i]->m_sName = oCString(oSStringRef(fmt::format("Add{}", i).c_str()));
        }
        for (std::uint32_t i = 1; i < kShaderCodeBenchNodes; ++i)
        {
            pGraph->AddConnector(vpNodes[i - 1]->GetOutputPlugs()[0], vpNodes[i]->GetInputPlugs()[0]);
            pGraph->AddConnector(vpNodes[i / 2]->GetOutputPlugs()[0], vpNodes[i]->GetInputPlugs()[1]);
        }
        pGraph->AddConnector(vpNodes[kShaderCodeBenchNodes - 1]->GetOutputPlugs()[0], pR);
        return pGraph;
    }();
    return s_pGraph;
}

void BM_GraphShaderCode(benchmark::State& a_rState)
{
    oC2dGraph* pGraph = oShaderCodeBenchGraph();
    for (auto _ : a_rState)
    {
        oSShaderGenContext oContext;
        pGraph->WriteShaderFunction(oContext);
        benchmark::DoNotOptimize(oContext.m_sCode.Length());
    }
}
BENCHMARK(BM_GraphShaderCode)->Unit(benchmark::kMicrosecond);

void BM_BoostTopologicalSortFmtSameText(benchmark::State& a_rState)
{
    using oTBenchGraph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS>;
    for (auto _ : a_rState)
    {
        // The same edges, feeder to reader, vertex v standing for node v.
        oTBenchGraph oGraph(kShaderCodeBenchNodes);
        for (std::uint32_t i = 1; i < kShaderCodeBenchNodes; ++i)
        {
            boost::add_edge(i - 1, i, oGraph);
            boost::add_edge(i / 2, i, oGraph);
        }
        std::vector<std::size_t> vOrder;
        boost::topological_sort(oGraph, std::back_inserter(vOrder));
        // topological_sort gives readers first.
        std::string sCode;
        for (std::uint32_t i = kShaderCodeBenchNodes; i-- > 0;)
            fmt::format_to(std::back_inserter(sCode),
                           "void Node{}Add{}(in float A, in float B, out float R)\n{{\n"
                           "R = A + B;\n}}\n\n",
                           kShaderCodeBenchNodes - i, i);
        sCode += "void NodeBench(out float R)\n{\n";
        for (auto it = vOrder.rbegin(); it != vOrder.rend(); ++it)
        {
            const std::size_t v = *it;
            const std::size_t uName = kShaderCodeBenchNodes - v;
            fmt::format_to(std::back_inserter(sCode), "float Node{0}Add{1}_R;\nNode{0}Add{1}(", uName, v);
            if (v == 0)
                sCode += "0.000000, 0.000000";
            else
                fmt::format_to(std::back_inserter(sCode), "Node{}Add{}_R, Node{}Add{}_R",
                               kShaderCodeBenchNodes - (v - 1), v - 1, kShaderCodeBenchNodes - v / 2, v / 2);
            fmt::format_to(std::back_inserter(sCode), ", Node{}Add{}_R);\n\n", uName, v);
        }
        fmt::format_to(std::back_inserter(sCode), "R = Node1Add{}_R;\n}}\n", kShaderCodeBenchNodes - 1);
        benchmark::DoNotOptimize(sCode.size());
    }
}
BENCHMARK(BM_BoostTopologicalSortFmtSameText)->Unit(benchmark::kMicrosecond);
} // namespace
