// Shader code of graphs: the graph's functions and body, the shader nodes'
// bodies and the pixel program filled from a template.
#include "Common/Files/oFilesTestFolder.h"
#include "Common/Files/oResourceRoot.h"
#include "Engine/Graphs/oC2dGraph.h"
#include "Engine/Graphs/oC2dGraphPlugColor.h"
#include "Engine/Graphs/oC2dGraphPlugFloat.h"
#include "Engine/Graphs/oC2dGraphPlugFloat2.h"
#include "Engine/Graphs/oCShaderGraphNodeAddColor.h"
#include "Engine/Graphs/oCShaderGraphNodeAddFloat.h"
#include "Engine/Graphs/oCShaderGraphNodeAddFloat2.h"
#include "Engine/Graphs/oCShaderGraphNodeBlackWhite.h"
#include "Engine/Graphs/oCShaderGraphNodeColor_RGBA.h"
#include "Engine/Graphs/oCShaderGraphNodeContrast.h"
#include "Engine/Graphs/oCShaderGraphNodeFloat2_XY.h"
#include "Engine/Graphs/oCShaderGraphNodeFloat3_XYZ.h"
#include "Engine/Graphs/oCShaderGraphNodeFloatClamp.h"
#include "Engine/Graphs/oCShaderGraphNodeFloatConstant.h"
#include "Engine/Graphs/oCShaderGraphNodeFloatZBuff.h"
#include "Engine/Graphs/oCShaderGraphNodeIfFloatLower.h"
#include "Engine/Graphs/oCShaderGraphNodeInverse.h"
#include "Engine/Graphs/oCShaderGraphNodeMixColor.h"
#include "Engine/Graphs/oCShaderGraphNodeMultiplyColor.h"
#include "Engine/Graphs/oCShaderGraphNodeMultiplyFloat.h"
#include "Engine/Graphs/oCShaderGraphNodeMultiplyFloat2.h"
#include "Engine/Graphs/oCShaderGraphNodeRGBA_Color.h"
#include "Engine/Graphs/oCShaderGraphNodeRotateFloat2.h"
#include "Engine/Graphs/oCShaderGraphNodeSinFloat.h"
#include "Engine/Graphs/oCShaderGraphNodeSphericalUv.h"
#include "Engine/Graphs/oCShaderGraphNodeSubFloat.h"
#include "Engine/Graphs/oCShaderGraphNodeTexPixel.h"
#include "Engine/Graphs/oCShaderGraphNodeXYZ_Float3.h"
#include "Engine/Graphs/oCShaderGraphNodeXY_Float2.h"
#include "Engine/Graphs/oCShaderGraphNodeZTexPixel.h"
#include "Engine/Graphs/oCShaderGraphNodeZoomFloat2.h"
#include "Engine/Graphs/oCShaderGraphPlugTexture.h"
#include "Engine/Graphs/oI2dGraphPlug.h"
#include "Engine/Graphs/oSShaderGenContext.h"
#include "Engine/Render/Resources/Shaders/oCPixelShaderFxGraph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <new>
#include <functional>
#include <string>
#include <vector>

namespace
{
std::string oCodeText(const oCString& a_rs)
{
    return std::string(a_rs.GetText(), a_rs.Length());
}

// The graph receives the node; the returned pointer keeps the concrete type. The name is set after
// AddNode, so the node ends with exactly a_pName whatever adding did to it, and two nodes may
// share a name.
template <class N> N* oAddNode(oC2dGraph& a_rGraph, const char* a_pName)
{
    N* pNode = oTCreateSerializable<N>();
    a_rGraph.AddNode(pNode);
    pNode->m_sName = oCString(a_pName);
    return pNode;
}

// Plugs are picked by place, not by name, because some tests rename plugs or leave their names
// empty. a_uIndex must be below the node's input count.
oI2dGraphPlug* oInPlug(oI2dGraphNode* a_pNode, std::uint32_t a_uIndex)
{
    return a_pNode->GetInputPlugs()[a_uIndex];
}
oI2dGraphPlug* oOutPlug(oI2dGraphNode* a_pNode, std::uint32_t a_uIndex)
{
    return a_pNode->GetOutputPlugs()[a_uIndex];
}

// Each call uses a fresh context, so node numbers start at 1 again and results of separate calls
// can be compared as whole texts. The graph's own function head is not part of the text, just the
// calls and the output assignments.
std::string oBodyText(oC2dGraph& a_rGraph, std::uint32_t a_uStyle = 0, const char* a_pForced = "")
{
    oSShaderGenContext oContext;
    oContext.m_uCastStyle = a_uStyle;
    oContext.m_sForcedOutputs = oCString(a_pForced);
    a_rGraph.WriteShaderBody(oContext);
    return oCodeText(oContext.m_sCode);
}

// A graph with Float input A and Float output R and one constant node
// "Const" between them.
void oMakeInputToOutput(oC2dGraph& a_rGraph)
{
    a_rGraph.m_sName = oCString("G");
    oI2dGraphPlug* pA = a_rGraph.AddInputPlug<oC2dGraphPlugFloat>("A");
    oI2dGraphPlug* pR = a_rGraph.AddOutputPlug<oC2dGraphPlugFloat>("R");
    auto* pConst = oAddNode<oCShaderGraphNodeFloatConstant>(a_rGraph, "Const");
    // Seen from inside, the graph's input A is a source and its output R a target, so A comes
    // first here and R second in the next call.
    a_rGraph.AddConnector(pA, oInPlug(pConst, 0));
    a_rGraph.AddConnector(oOutPlug(pConst, 0), pR);
}
} // namespace

TEST(oC2dGraphShaderCode, TheInputToOutputGraphWritesItsNodeThenItsOwnFunction)
{
    oC2dGraph oGraph;
    oMakeInputToOutput(oGraph);
    // The body has a fixed form: one variable per node output, the call with inputs before
    // outputs, then an assignment per graph output. A appears by its bare name as it is a
    // parameter of the enclosing function.
    EXPECT_EQ(oBodyText(oGraph), "float Node1Const_R;\nNode1Const(A, Node1Const_R);\n\nR = Node1Const_R;\n");
    oSShaderGenContext oContext;
    oGraph.WriteShaderFunction(oContext);
    // Functions come before their caller, as shader code needs them declared first. Const is named
    // first and takes number 1; the graph itself takes 2. Const's closing brace follows its
    // statement directly because that node's body ends without a newline.
    EXPECT_EQ(oCodeText(oContext.m_sCode),
              "void Node1Const(in float A, out float R)\n{\nR = A;}\n\n"
              "void Node2G(in float A, out float R)\n{\n"
              "float Node1Const_R;\nNode1Const(A, Node1Const_R);\n\nR = Node1Const_R;\n}\n");
    EXPECT_EQ(oContext.m_pGraph, nullptr);
    EXPECT_FALSE(oContext.IsRefused());
}

TEST(oC2dGraphShaderCode, ConversionsFollowTheCastStyle)
{
    // P (float2 out) feeds the float input of C; C feeds R.
    oC2dGraph oGraph;
    oI2dGraphPlug* pR = oGraph.AddOutputPlug<oC2dGraphPlugFloat>("R");
    auto* pP = oAddNode<oCShaderGraphNodeXY_Float2>(oGraph, "P");
    auto* pC = oAddNode<oCShaderGraphNodeFloatConstant>(oGraph, "C");
    oGraph.AddConnector(oOutPlug(pP, 0), oInPlug(pC, 0));
    oGraph.AddConnector(oOutPlug(pC, 0), pR);
    struct oSRow
    {
        std::uint32_t m_uStyle;
        const char* m_pExpected;
    };
    // Style 0 passes values bare, style 1 writes (float)(x) and style 2 writes float(x). In styles
    // 1 and 2 the literals of P's unconnected inputs are wrapped as well, and so is the assignment
    // to R although both sides are float.
    const oSRow aRows[] = {
        {0, "float2 Node1P_Out;\nNode1P(0.000000, 0.000000, Node1P_Out);\n\n"
            "float Node2C_R;\nNode2C(Node1P_Out, Node2C_R);\n\nR = Node2C_R;\n"},
        {1, "float2 Node1P_Out;\nNode1P((float)(0.000000), (float)(0.000000), Node1P_Out);\n\n"
            "float Node2C_R;\nNode2C((float)(Node1P_Out), Node2C_R);\n\nR = (float)(Node2C_R);\n"},
        {2, "float2 Node1P_Out;\nNode1P(float(0.000000), float(0.000000), Node1P_Out);\n\n"
            "float Node2C_R;\nNode2C(float(Node1P_Out), Node2C_R);\n\nR = float(Node2C_R);\n"},
    };
    for (const oSRow& rRow : aRows)
        EXPECT_EQ(oBodyText(oGraph, rRow.m_uStyle), rRow.m_pExpected) << rRow.m_uStyle;
    // Same types: no conversion in any style.
    oC2dGraph oSame;
    oMakeInputToOutput(oSame);
    // The argument A, float into float, is passed bare even in style 2; the assignment to the
    // graph's output still gets its float(...).
    EXPECT_EQ(oBodyText(oSame, 2),
              "float Node1Const_R;\nNode1Const(A, Node1Const_R);\n\nR = float(Node1Const_R);\n");
}

TEST(oC2dGraphShaderCode, TexturesPassThroughTheirMacroUnconverted)
{
    oC2dGraph oGraph;
    oI2dGraphPlug* pT = oGraph.AddInputPlug<oCShaderGraphPlugTexture>("T");
    oI2dGraphPlug* pUV = oGraph.AddInputPlug<oC2dGraphPlugFloat2>("UV");
    oI2dGraphPlug* pC = oGraph.AddOutputPlug<oC2dGraphPlugColor>("C");
    auto* pS = oAddNode<oCShaderGraphNodeTexPixel>(oGraph, "S");
    oGraph.AddConnector(pT, oInPlug(pS, 0));
    oGraph.AddConnector(pUV, oInPlug(pS, 1));
    oGraph.AddConnector(oOutPlug(pS, 0), pC);
    // Style 1 would cast, yet T goes through O_PARAM_TEX and UV, float2 into float2, stays bare.
    // The cast remains on the assignment to C.
    EXPECT_EQ(oBodyText(oGraph, 1), "float4 Node1S_outClr;\nNode1S(O_PARAM_TEX(T), UV, Node1S_outClr);\n\n"
                                    "C = (float4)(Node1S_outClr);\n");
}

TEST(oC2dGraphShaderCode, NodesAreCalledAfterTheirFeedersOnce)
{
    // A chain listed C, A, B.
    {
        oC2dGraph oGraph;
        oI2dGraphPlug* pR = oGraph.AddOutputPlug<oC2dGraphPlugFloat>("R");
        // The creation order C, A, B differs from the data flow A, B, C. Numbers follow the calls,
        // so A becomes Node1 although it was added second.
        auto* pC = oAddNode<oCShaderGraphNodeFloatConstant>(oGraph, "C");
        auto* pA = oAddNode<oCShaderGraphNodeFloatConstant>(oGraph, "A");
        auto* pB = oAddNode<oCShaderGraphNodeFloatConstant>(oGraph, "B");
        oGraph.AddConnector(oOutPlug(pA, 0), oInPlug(pB, 0));
        oGraph.AddConnector(oOutPlug(pB, 0), oInPlug(pC, 0));
        oGraph.AddConnector(oOutPlug(pC, 0), pR);
        EXPECT_EQ(oBodyText(oGraph), "float Node1A_R;\nNode1A(0.000000, Node1A_R);\n\n"
                                     "float Node2B_R;\nNode2B(Node1A_R, Node2B_R);\n\n"
                                     "float Node3C_R;\nNode3C(Node2B_R, Node3C_R);\n\nR = Node3C_R;\n");
    }
    // A diamond: D adds B and C, both fed by A. The passes put each new
    // feeder at the front: A, C, B, D.
    {
        oC2dGraph oGraph;
        oI2dGraphPlug* pR = oGraph.AddOutputPlug<oC2dGraphPlugFloat>("R");
        auto* pD = oAddNode<oCShaderGraphNodeAddFloat>(oGraph, "D");
        auto* pB = oAddNode<oCShaderGraphNodeFloatConstant>(oGraph, "B");
        auto* pC = oAddNode<oCShaderGraphNodeFloatConstant>(oGraph, "C");
        auto* pA = oAddNode<oCShaderGraphNodeFloatConstant>(oGraph, "A");
        oGraph.AddConnector(oOutPlug(pB, 0), oInPlug(pD, 0));
        oGraph.AddConnector(oOutPlug(pC, 0), oInPlug(pD, 1));
        oGraph.AddConnector(oOutPlug(pA, 0), oInPlug(pB, 0));
        oGraph.AddConnector(oOutPlug(pA, 0), oInPlug(pC, 0));
        oGraph.AddConnector(oOutPlug(pD, 0), pR);
        // From D the first pass puts B and then C at the front: C, B, D. The second pass visits C
        // first and puts A at the front: A, C, B, D. D's arguments keep their plug order, Node3B_R
        // before Node2C_R, regardless of which was called first.
        EXPECT_EQ(oBodyText(oGraph),
                  "float Node1A_R;\nNode1A(0.000000, Node1A_R);\n\n"
                  "float Node2C_R;\nNode2C(Node1A_R, Node2C_R);\n\n"
                  "float Node3B_R;\nNode3B(Node1A_R, Node3B_R);\n\n"
                  "float Node4D_R;\nNode4D(Node3B_R, Node2C_R, Node4D_R);\n\nR = Node4D_R;\n");
    }
    // One node feeding two outputs.
    {
        // Both outputs lead back to Split, which must still be called once, with a variable for
        // each of its two outputs.
        oC2dGraph oGraph;
        oI2dGraphPlug* pIn = oGraph.AddInputPlug<oC2dGraphPlugFloat2>("In");
        oI2dGraphPlug* pX = oGraph.AddOutputPlug<oC2dGraphPlugFloat>("X");
        oI2dGraphPlug* pY = oGraph.AddOutputPlug<oC2dGraphPlugFloat>("Y");
        auto* pSplit = oAddNode<oCShaderGraphNodeFloat2_XY>(oGraph, "Split");
        oGraph.AddConnector(pIn, oInPlug(pSplit, 0));
        oGraph.AddConnector(oOutPlug(pSplit, 0), pX);
        oGraph.AddConnector(oOutPlug(pSplit, 1), pY);
        EXPECT_EQ(oBodyText(oGraph),
                  "float Node1Split_X;\nfloat Node1Split_Y;\nNode1Split(In, Node1Split_X, Node1Split_Y);\n\n"
                  "X = Node1Split_X;\nY = Node1Split_Y;\n");
    }
}

namespace
{
// The functions a body calls, in its order, one name a line.
std::string oCallOrder(const std::string& a_rsBody)
{
    // Looks for lines that start with "Node" and contain an opening bracket. Declarations start
    // with their type and assignments with the output's name, so neither matches as long as no
    // graph output's name starts with "Node". The line "Node1A(0.000000, Node1A_R);" gives
    // "Node1A".
    std::string sOrder;
    std::size_t uStart = 0;
    while (uStart < a_rsBody.size())
    {
        std::size_t uEnd = a_rsBody.find('\n', uStart);
        if (uEnd == std::string::npos)
            uEnd = a_rsBody.size();
        const std::string sLine = a_rsBody.substr(uStart, uEnd - uStart);
        const std::size_t uOpen = sLine.find('(');
        if (uOpen != std::string::npos && sLine.compare(0, 4, "Node") == 0)
            sOrder += sLine.substr(0, uOpen) + "\n";
        uStart = uEnd + 1;
    }
    return sOrder;
}
} // namespace

// A graph whose passes insert feeders at the front and move feeders found
// behind their readers, with one node reading another on both inputs and
// three outputs seeding the order: node i reads i / 2 and i / 3, listed last
// to first, except node 10, which reads "Twice" (node 4 on both inputs)
// second. A plain depth-first order would differ.
TEST(oC2dGraphShaderCode, TheCallOrderOfADenseGraphStaysAsThePassesGiveIt)
{
    oC2dGraph oGraph;
    oI2dGraphPlug* pR = oGraph.AddOutputPlug<oC2dGraphPlugFloat>("R");
    oI2dGraphPlug* pS = oGraph.AddOutputPlug<oC2dGraphPlugFloat>("S");
    oI2dGraphPlug* pT = oGraph.AddOutputPlug<oC2dGraphPlugFloat>("T");
    oCShaderGraphNodeAddFloat* apNodes[12] = {};
    for (int i = 11; i >= 0; --i)
        apNodes[i] = oAddNode<oCShaderGraphNodeAddFloat>(oGraph, ("Add" + std::to_string(i)).c_str());
    auto* pTwice = oAddNode<oCShaderGraphNodeAddFloat>(oGraph, "Twice");
    // Integer division picks the feeders: node 7 reads 3 and 2, node 1 reads node 0 twice. Feeders
    // have lower numbers than their readers, apart from Twice, which itself reads 4, so there is
    // no cycle.
    for (int i = 1; i < 12; ++i)
    {
        oGraph.AddConnector(oOutPlug(apNodes[i / 2], 0), oInPlug(apNodes[i], 0));
        oGraph.AddConnector(oOutPlug(i == 10 ? pTwice : apNodes[i / 3], 0), oInPlug(apNodes[i], 1));
    }
    oGraph.AddConnector(oOutPlug(apNodes[4], 0), oInPlug(pTwice, 0));
    oGraph.AddConnector(oOutPlug(apNodes[4], 0), oInPlug(pTwice, 1));
    oGraph.AddConnector(oOutPlug(apNodes[11], 0), pR);
    oGraph.AddConnector(oOutPlug(apNodes[10], 0), pS);
    oGraph.AddConnector(oOutPlug(apNodes[7], 0), pT);
    // Ten of the thirteen nodes are called: Add6, Add8 and Add9 reach no output. The seeds are 11,
    // 10, 7. After two passes the order is 4, 0, 1, 2, Twice, 3, 5, 11, 10, 7; the third pass
    // finds 2 behind its reader 4 and moves it forward, then does the same with 1 and 0.
    EXPECT_EQ(oCallOrder(oBodyText(oGraph)), "Node1Add0\nNode2Add1\nNode3Add2\nNode4Add4\nNode5Twice\nNode6Add3\n"
                                             "Node7Add5\nNode8Add11\nNode9Add10\nNode10Add7\n");
}

namespace
{
// The passes as first written, on a vector searched from its front: the
// model the call order is checked against. a_rvFeeders[i] names the nodes
// feeding node i's two inputs (-1: none).
std::vector<int> oModelCallOrder(const std::vector<std::array<int, 2>>& a_rvFeeders, const std::vector<int>& a_rvSeeds)
{
    std::vector<int> vOrder;
    for (const int iSeed : a_rvSeeds)
        if (std::find(vOrder.begin(), vOrder.end(), iSeed) == vOrder.end())
            vOrder.push_back(iSeed);
    // A pass that inserted something is followed by another, because the new entries lie in front
    // of the scan and their own feeders have not been looked at. Moves alone need no extra pass,
    // since the scan steps back to a moved node. The feeders must form no cycle, or two nodes
    // would be moved before each other for ever.
    bool bInserted = true;
    while (bInserted)
    {
        bInserted = false;
        std::size_t i = 0;
        while (i < vOrder.size())
        {
            const int iNode = vOrder[i];
            for (const int iFeeder : a_rvFeeders[std::size_t(iNode)])
            {
                if (iFeeder < 0)
                    continue;
                const auto it = std::find(vOrder.begin(), vOrder.end(), iFeeder);
                if (it == vOrder.end())
                {
                    // Putting the feeder in front shifts the rest by one place, and ++i makes up
                    // for it.
                    vOrder.insert(vOrder.begin(), iFeeder);
                    ++i;
                    bInserted = true;
                    continue;
                }
                const std::size_t k = std::size_t(it - vOrder.begin());
                if (k > i)
                {
                    // Erasing an index above i leaves the places before it untouched, so the
                    // feeder lands at place i, ahead of its reader. Example: in 4, 0, 1, 2 the
                    // reader 4 is at index 0 and its feeder 2 at index 3; the result is 2, 4, 0,
                    // 1.
                    vOrder.erase(it);
                    vOrder.insert(vOrder.begin() + std::ptrdiff_t(i), iFeeder);
                    // With the ++i after the inner loop this takes the scan back to the moved
                    // feeder. At i = 0 the unsigned index wraps to its largest value and the next
                    // ++i brings it back to 0; until then k > i is false, so a second feeder
                    // already listed waits until iNode is visited again.
                    --i;
                }
            }
            ++i;
        }
    }
    return vOrder;
}

// The body's call order of a graph of adding nodes "Add<i>" built from the
// feeders, listed in a_rvListed's order, one output per seed.
std::vector<int> oGraphCallOrder(const std::vector<std::array<int, 2>>& a_rvFeeders, const std::vector<int>& a_rvListed,
                                 const std::vector<int>& a_rvSeeds)
{
    // Counterpart of oModelCallOrder: the same feeders and seeds go through a real graph, and the
    // node numbers are read back from the written body, so both results are lists of node indices.
    oC2dGraph oGraph;
    std::vector<oI2dGraphPlug*> vpOutputs;
    for (std::size_t i = 0; i < a_rvSeeds.size(); ++i)
        vpOutputs.push_back(oGraph.AddOutputPlug<oC2dGraphPlugFloat>(("R" + std::to_string(i)).c_str()));
    // Filled by node number while the nodes are created in listed order, so a shuffled list
    // changes the graph's node order but not the meaning of the feeder indices. a_rvListed must
    // name each node once; a slot left out would stay null and be used for connecting.
    std::vector<oCShaderGraphNodeAddFloat*> vpNodes(a_rvFeeders.size());
    for (const int i : a_rvListed)
        vpNodes[std::size_t(i)] = oAddNode<oCShaderGraphNodeAddFloat>(oGraph, ("Add" + std::to_string(i)).c_str());
    for (std::size_t i = 0; i < a_rvFeeders.size(); ++i)
        for (std::uint32_t uInput = 0; uInput < 2; ++uInput)
            if (a_rvFeeders[i][uInput] >= 0)
                oGraph.AddConnector(oOutPlug(vpNodes[std::size_t(a_rvFeeders[i][uInput])], 0),
                                    oInPlug(vpNodes[i], uInput));
    for (std::size_t i = 0; i < a_rvSeeds.size(); ++i)
        oGraph.AddConnector(oOutPlug(vpNodes[std::size_t(a_rvSeeds[i])], 0), vpOutputs[i]);
    const std::string sOrder = oCallOrder(oBodyText(oGraph));
    std::vector<int> vOrder;
    // Each line reads "Node<n>Add<i>", and stoi stops at the newline, so "Node3Add17" gives 17.
    // The n is skipped, as it just repeats the position in the list.
    for (std::size_t u = sOrder.find("Add"); u != std::string::npos; u = sOrder.find("Add", u + 1))
        vOrder.push_back(std::stoi(sOrder.substr(u + 3)));
    return vOrder;
}
} // namespace

// Large and random graphs, where feeders move before their readers over and
// over (far more often than between any two nodes there is room to mark the
// order), come out in the order of the model.
TEST(oC2dGraphShaderCode, TheCallOrderOfLargeAndRandomGraphsIsTheModelsOrder)
{
    {
        // Node i reads i - 1 and i / 2, listed last to first.
        constexpr int kNodes = 200;
        std::vector<std::array<int, 2>> vFeeders(kNodes, {-1, -1});
        std::vector<int> vListed;
        for (int i = 0; i < kNodes; ++i)
        {
            if (i > 0)
                vFeeders[std::size_t(i)] = {i - 1, i / 2};
            vListed.insert(vListed.begin(), i);
        }
        const std::vector<int> vModel = oModelCallOrder(vFeeders, {kNodes - 1});
        // The links to i - 1 make one chain through all nodes, so every one is reachable from the
        // last, and the one order that fits is 0 to 199.
        ASSERT_EQ(vModel.size(), std::size_t(kNodes));
        EXPECT_EQ(oGraphCallOrder(vFeeders, vListed, {kNodes - 1}), vModel);
    }
    // A fixed start value gives the same forty graphs on each run, so a failing index from
    // SCOPED_TRACE can be repeated.
    std::uint32_t uSeed = 7;
    auto Next = [&uSeed](std::uint32_t a_uBelow)
    {
        // Relies on 32-bit wrap-around. The low eight bits are shifted out before the remainder,
        // because the low bits of such generators repeat quickly. a_uBelow must not be 0; results
        // run from 0 to a_uBelow - 1.
        uSeed = uSeed * 1664525u + 1013904223u;
        return (uSeed >> 8) % a_uBelow;
    };
    for (int iGraph = 0; iGraph < 40; ++iGraph)
    {
        SCOPED_TRACE(iGraph);
        const int iNodes = 20 + int(Next(100));
        std::vector<std::array<int, 2>> vFeeders(std::size_t(iNodes), {-1, -1});
        // Some nodes read one node on both inputs.
        for (int i = 1; i < iNodes; ++i)
        {
            // One input in five, on average, stays unconnected; the others read a node numbered
            // below i. That rules out cycles, on which the model's loop would not end.
            for (int& rFeeder : vFeeders[std::size_t(i)])
                rFeeder = Next(5) == 0 ? -1 : int(Next(std::uint32_t(i)));
            if (Next(3) == 0)
                vFeeders[std::size_t(i)][1] = vFeeders[std::size_t(i)][0];
        }
        std::vector<int> vListed(static_cast<std::size_t>(iNodes));
        for (int i = 0; i < iNodes; ++i)
            vListed[std::size_t(i)] = i;
        for (int i = iNodes - 1; i > 0; --i)
            std::swap(vListed[std::size_t(i)], vListed[Next(std::uint32_t(i) + 1)]);
        // Seeds come from the upper half of the numbers, where long feeder chains can hang: with
        // 20 nodes, 19 minus 0 to 9 gives 10 to 19. The same number may be drawn twice.
        std::vector<int> vSeeds;
        for (int i = 0; i < 3; ++i)
            vSeeds.push_back(iNodes - 1 - int(Next(std::uint32_t(iNodes) / 2)));
        // The model is not told vListed, so equality also means that the order of creation has no
        // influence on the calls.
        EXPECT_EQ(oGraphCallOrder(vFeeders, vListed, vSeeds), oModelCallOrder(vFeeders, vSeeds));
    }
}

// Names are the entry count followed by the node's name, so two nodes may
// come to one name ("Node1" + "2x" and "Node12" + "x"): that function is
// written once.
TEST(oC2dGraphShaderCode, NodesComingToOneNameWriteOneFunction)
{
    oC2dGraph oGraph;
    oGraph.m_sName = oCString("G");
    oI2dGraphPlug* pR = oGraph.AddOutputPlug<oC2dGraphPlugFloat>("R");
    // Counted first, this node becomes "Node1" + "2x"; the ten K nodes take 2 to 11, and x becomes
    // "Node12" + "x".
    oAddNode<oCShaderGraphNodeFloatConstant>(oGraph, "2x");
    for (int i = 2; i < 12; ++i)
        oAddNode<oCShaderGraphNodeFloatConstant>(oGraph, ("K" + std::to_string(i)).c_str());
    auto* pLast = oAddNode<oCShaderGraphNodeFloatConstant>(oGraph, "x");
    oGraph.AddConnector(oOutPlug(pLast, 0), pR);
    oSShaderGenContext oContext;
    oGraph.WriteShaderFunction(oContext);
    const std::string sCode = oCodeText(oContext.m_sCode);
    std::size_t uCount = 0;
    // Searching on from u + 1 counts each head; two would define one function name twice with the
    // same parameters.
    for (std::size_t u = sCode.find("void Node12x("); u != std::string::npos; u = sCode.find("void Node12x(", u + 1))
        ++uCount;
    EXPECT_EQ(uCount, 1u) << sCode;
    EXPECT_NE(sCode.find("void Node11K11("), std::string::npos) << sCode;
}

TEST(oC2dGraphShaderCode, UnconnectedAndPassThroughOutputs)
{
    oC2dGraph oEmpty;
    oEmpty.AddOutputPlug<oC2dGraphPlugFloat>("R");
    EXPECT_EQ(oBodyText(oEmpty), "R = 0.000000;\n");

    oC2dGraph oPass;
    oI2dGraphPlug* pA = oPass.AddInputPlug<oC2dGraphPlugFloat>("A");
    // The graph's input goes straight to its output with no node between, so the body is a single
    // assignment, cast in style 1 although both sides are float.
    oPass.AddConnector(pA, oPass.AddOutputPlug<oC2dGraphPlugFloat>("R"));
    EXPECT_EQ(oBodyText(oPass), "R = A;\n");
    EXPECT_EQ(oBodyText(oPass, 1), "R = (float)(A);\n");
}

TEST(oC2dGraphShaderCode, ForcedOutputsKeepTheirFeedersAndStubTheRest)
{
    oC2dGraph oGraph;
    oGraph.m_sName = oCString("G");
    oI2dGraphPlug* pX = oGraph.AddOutputPlug<oC2dGraphPlugFloat>("X");
    oI2dGraphPlug* pY = oGraph.AddOutputPlug<oC2dGraphPlugFloat>("Y");
    auto* pNX = oAddNode<oCShaderGraphNodeFloatConstant>(oGraph, "NX");
    auto* pNY = oAddNode<oCShaderGraphNodeFloatConstant>(oGraph, "NY");
    oGraph.AddConnector(oOutPlug(pNX, 0), pX);
    oGraph.AddConnector(oOutPlug(pNY, 0), pY);
    oSShaderGenContext oContext;
    oContext.m_sForcedOutputs = oCString("Y,");
    oGraph.WriteShaderFunction(oContext);
    // X leaves the parameter list and becomes a local variable, so code that mentions it would
    // still compile; its feeder NX gets neither function nor call. That makes NY the first entry,
    // hence Node1NY.
    EXPECT_EQ(oCodeText(oContext.m_sCode),
              "void Node1NY(in float A, out float R)\n{\nR = A;}\n\n"
              "void Node2G(out float Y)\n{\nfloat X; // Stub (Not in forced outputs).\n"
              "float Node1NY_R;\nNode1NY(0.000000, Node1NY_R);\n\nY = Node1NY_R;\n}\n");
    EXPECT_EQ(oCodeText(oContext.m_sForcedOutputs), "Y,");
}

TEST(oC2dGraphShaderCode, NodesFeedingEachOtherInACycleAreRefused)
{
    // P and Q feed each other; Q feeds R. Cut silently, the body would call
    // one of them before its feeder.
    oC2dGraph oGraph;
    oI2dGraphPlug* pR = oGraph.AddOutputPlug<oC2dGraphPlugFloat>("R");
    auto* pP = oAddNode<oCShaderGraphNodeFloatConstant>(oGraph, "P");
    auto* pQ = oAddNode<oCShaderGraphNodeFloatConstant>(oGraph, "Q");
    oGraph.AddConnector(oOutPlug(pP, 0), oInPlug(pQ, 0));
    oGraph.AddConnector(oOutPlug(pQ, 0), oInPlug(pP, 0));
    oGraph.AddConnector(oOutPlug(pQ, 0), pR);
    // The body is written through a child context to show that a refusal also reaches the root,
    // where whoever started the generation can see it.
    oSShaderGenContext oRoot;
    oSShaderGenContext oChild(oRoot);
    oGraph.WriteShaderBody(oChild);
    EXPECT_TRUE(oChild.IsRefused());
    EXPECT_TRUE(oRoot.IsRefused());
    EXPECT_EQ(oCodeText(oChild.m_sCode), "");
}

// A plug name is written into the code as it stands: an empty one, or one a
// caller set past the editor's rule, refuses the generation instead.
TEST(oC2dGraphShaderCode, APlugWithNoNameOrABrokenOneRefusesTheCode)
{
    struct oSCase
    {
        const char* m_pWhat;
        int m_iPlug; // 0 the node's input, 1 its output, 2 the graph's input, 3 the graph's output
        const char* m_pName;
    };
    // The first four leave a name empty in each place a plug can stand; the last two put text into
    // it that would end the statement or the function and start code of its own.
    const oSCase aCases[] = {
        {"empty node input", 0, ""},      {"empty node output", 1, ""},
        {"empty graph input", 2, ""},     {"empty graph output", 3, ""},
        {"code in a node input", 0, "A);discard;//"}, {"code in a graph output", 3, "R;}//"},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pWhat);
        oC2dGraph oGraph;
        oMakeInputToOutput(oGraph);
        oI2dGraphNode* pConst = oGraph.GetNodes()[0];
        oI2dGraphPlug* apPlugs[] = {oInPlug(pConst, 0), oOutPlug(pConst, 0), oGraph.GetInputPlugs()[0],
                                    oGraph.GetOutputPlugs()[0]};
        apPlugs[rCase.m_iPlug]->m_sName = oCString(rCase.m_pName);
        oSShaderGenContext oContext;
        oGraph.WriteShaderFunction(oContext);
        EXPECT_TRUE(oContext.IsRefused());
        const std::string sCode = oCodeText(oContext.m_sCode);
        // The marks an empty name would leave in a parameter list, as in "in float , out float R"
        // or "out float )".
        EXPECT_EQ(sCode.find("float ,"), std::string::npos) << sCode;
        EXPECT_EQ(sCode.find("float )"), std::string::npos) << sCode;
        // An empty pattern is found in any text, so the search is made for non-empty names alone.
        if (*rCase.m_pName)
            EXPECT_EQ(sCode.find(rCase.m_pName), std::string::npos) << sCode;
        // The body alone refuses too.
        oSShaderGenContext oBody;
        oGraph.WriteShaderBody(oBody);
        EXPECT_TRUE(oBody.IsRefused());
    }
}

TEST(oShaderGraphNodes, EachNodeWritesItsBodyFromItsPlugsByPlace)
{
    struct oSRow
    {
        std::function<oI2dShaderGraphNode*()> m_fnCreate;
        const char* m_pBody;
    };
    // Bodies are compared character by character, spaces and line ends included: the constant
    // node's text has no newline at its end while the others do.
    const oSRow aRows[] = {
        {[] { return oTCreateSerializable<oCShaderGraphNodeFloatConstant>(); }, "R = A;"},
        {[] { return oTCreateSerializable<oCShaderGraphNodeFloatClamp>(); }, "R = clamp(A, inMin, inMax);\n"},
        {[] { return oTCreateSerializable<oCShaderGraphNodeFloatZBuff>(); },
         "R = (-2*5000*0.1 / (A * (5000-0.1) - (5000+0.1)));\n"},
        {[] { return oTCreateSerializable<oCShaderGraphNodeSinFloat>(); },
         "R = inMin + (inMax-inMin) * sin(A * inFreq);\n"},
        {[] { return oTCreateSerializable<oCShaderGraphNodeIfFloatLower>(); },
         "R = (A < inTestVal) ? inIfLower : inIfUpper;\n"},
        {[] { return oTCreateSerializable<oCShaderGraphNodeAddFloat>(); }, "R = A + B;\n"},
        {[] { return oTCreateSerializable<oCShaderGraphNodeSubFloat>(); }, "R = A - B;\n"},
        {[] { return oTCreateSerializable<oCShaderGraphNodeMultiplyFloat>(); }, "R = A * B;\n"},
        {[] { return oTCreateSerializable<oCShaderGraphNodeXY_Float2>(); }, "Out = float2(X, Y);\n"},
        {[] { return oTCreateSerializable<oCShaderGraphNodeFloat2_XY>(); }, "X = In.x;\nY = In.y;\n"},
        {[] { return oTCreateSerializable<oCShaderGraphNodeXYZ_Float3>(); }, "Out = float3(X, Y, Z);\n"},
        {[] { return oTCreateSerializable<oCShaderGraphNodeFloat3_XYZ>(); },
         "X = In.x;\nY = In.y;\nZ = In.z;\n"},
        {[] { return oTCreateSerializable<oCShaderGraphNodeRGBA_Color>(); }, "Clr = float4(R, G, B, A);\n"},
        {[] { return oTCreateSerializable<oCShaderGraphNodeColor_RGBA>(); },
         "R = Clr.x;\nG = Clr.y;\nB = Clr.z;\nA = Clr.w;\n"},
        {[] { return oTCreateSerializable<oCShaderGraphNodeZoomFloat2>(); },
         "R = float2(center.x + (A.x-center.x) * factor, center.y + (A.y-center.y) * factor);\n"},
        {[] { return oTCreateSerializable<oCShaderGraphNodeRotateFloat2>(); },
         "R = float2(center.x + cos(angle) * (A.x-center.x) - sin(angle) * (A.y-center.y) , center.y + "
         "sin(angle) * "
         "(A.x-center.x) + cos(angle) * (A.y-center.y));\n"},
        {[] { return oTCreateSerializable<oCShaderGraphNodeAddFloat2>(); }, "R = A + B;\n"},
        {[] { return oTCreateSerializable<oCShaderGraphNodeMultiplyFloat2>(); }, "R = A * B;\n"},
        {[] { return oTCreateSerializable<oCShaderGraphNodeSphericalUv>(); },
         "float3 u = normalize(viewPos - WorldPos.xyz);float3 n = normalize( WorldNormal );\n"
         "float3 r = reflect( u, n );float m = 2.0 * sqrt( r.x*r.x + r.y*r.y + (r.z+1.0)*(r.z+1.0) );\n"
         "R.x = r.x/m + 0.5;\nR.y = r.y/m + 0.5;\n"},
        {[] { return oTCreateSerializable<oCShaderGraphNodeBlackWhite>(); },
         "R = length(A.xyz)>(inBias) ? float4(1,1,1,1) : float4(0,0,0,1);\n"},
        {[] { return oTCreateSerializable<oCShaderGraphNodeContrast>(); }, "R = pow(A, inPower);\n"},
        {[] { return oTCreateSerializable<oCShaderGraphNodeMixColor>(); }, "R = lerp(A, B, amount);\n"},
        {[] { return oTCreateSerializable<oCShaderGraphNodeAddColor>(); }, "R = A + B * amount;\n"},
        {[] { return oTCreateSerializable<oCShaderGraphNodeTexPixel>(); },
         "outClr = tex2D(inTexture, inUVs);\n"},
        {[] { return oTCreateSerializable<oCShaderGraphNodeZTexPixel>(); },
         "outClr = (-2*5000*0.1 / (tex2D(inZBuff, inUVs + inUvOffset).x * (5000-0.1) - (5000+0.1)));\n"},
    };
    for (const oSRow& rRow : aRows)
    {
        oI2dShaderGraphNode* pNode = rRow.m_fnCreate();
        oSShaderGenContext oContext;
        // The node stands alone, with no graph and no connectors: its body names its own plugs and
        // does not depend on what feeds them.
        pNode->WriteShaderBody(oContext);
        EXPECT_EQ(oCodeText(oContext.m_sCode), rRow.m_pBody) << pNode->GetMetaClass()->GetNameText();
        // A copy keeps the plugs and writes the same.
        oI2dGraphNode* pCopy = static_cast<oI2dGraphNode*>(oI2dGraphNode::CopyObject(pNode));
        ASSERT_NE(pCopy, nullptr);
        oSShaderGenContext oCopyContext;
        pCopy->WriteShaderBody(oCopyContext);
        EXPECT_EQ(oCodeText(oCopyContext.m_sCode), rRow.m_pBody) << pNode->GetMetaClass()->GetNameText();
        oDestroySerializable(pCopy);
        oDestroySerializable(pNode);
    }
}

TEST(oShaderGraphNodes, HeadsMacrosRenamedPlugsAndTheMissingInverseFile)
{
    auto Function = [](oI2dShaderGraphNode& a_rNode, const char* a_pForced = "")
    {
        oSShaderGenContext oContext;
        oContext.m_sForcedOutputs = oCString(a_pForced);
        a_rNode.WriteShaderFunction(oContext);
        return oCodeText(oContext.m_sCode);
    };
    oCShaderGraphNodeFloatConstant oConst;
    // Without a name the function is called by its number alone, "Node1". The head lists inputs
    // before outputs, with types that fit the plugs.
    EXPECT_EQ(Function(oConst), "void Node1(in float A, out float R)\n{\nR = A;}\n");
    oCShaderGraphNodeFloatClamp oClamp;
    EXPECT_EQ(Function(oClamp), "void Node1(in float A, in float inMin, in float inMax, out float R)\n{\n"
                                "R = clamp(A, inMin, inMax);\n}\n");
    oCShaderGraphNodeXYZ_Float3 oPack;
    EXPECT_EQ(Function(oPack), "void Node1(in float X, in float Y, in float Z, out float3 Out)\n{\n"
                               "Out = float3(X, Y, Z);\n}\n");
    oCShaderGraphNodeTexPixel oTex;
    EXPECT_EQ(Function(oTex),
              "void Node1(O_PARAM_TEX_DECLARE(inTexture), in float2 inUVs, out float4 outClr)\n{\n"
              "outClr = tex2D(inTexture, inUVs);\n}\n");
    oCShaderGraphNodeZTexPixel oZTex;
    EXPECT_NE(Function(oZTex).find(", out float outClr)"), std::string::npos);

    oCShaderGraphNodeMultiplyColor oMultiply;
    oMultiply.m_sName = oCString("Mul");
    // This node writes a macro in place of a function, so its parameters have no types, and two
    // inputs and one output can still be passed as in a call.
    EXPECT_EQ(Function(oMultiply, "R,"), "#define Node1Mul(c1, c2, r) r = c1 * c2;\n");
    EXPECT_EQ(oMultiply.GetInputPlugs().Count(), 2u);

    oCShaderGraphNodeAddFloat oAddition;
    oAddition.GetInputPlugs()[0]->m_sName = oCString("X");
    oCShaderGraphNodeColor_RGBA oUnpack;
    oUnpack.GetOutputPlugs()[3]->m_sName = oCString("Alpha");
    oSShaderGenContext oContext;
    oAddition.WriteShaderBody(oContext);
    oUnpack.WriteShaderBody(oContext);
    // The bodies use the plugs' present names by place: input 0 is read as X and output 3 written
    // as Alpha, while the plugs left alone keep their names.
    EXPECT_EQ(oCodeText(oContext.m_sCode),
              "R = X + B;\nR = Clr.x;\nG = Clr.y;\nB = Clr.z;\nAlpha = Clr.w;\n");

    // No shader archives here: no file "inverse", no plugs, empty body.
    oCShaderGraphNodeInverse oInverse;
    EXPECT_EQ(oCodeText(oInverse.Ui_GetFileId()), "inverse");
    EXPECT_EQ(oInverse.GetInputPlugs().Count(), 0u);
    EXPECT_EQ(oInverse.GetOutputPlugs().Count(), 0u);
}

namespace
{
// A resource root holding "shaders\\T.pxt"; generations read it.
struct oSTemplateRoot
{
    // The resource root is process-wide, set through the reference oGetResourceRootPath returns,
    // so a test must keep this object for as long as it generates. The folder is declared first
    // and therefore destroyed last, after the destructor body has put the old root back.
    oCFilesTestFolder m_oFolder;
    oCString m_sOldRoot = oGetResourceRootPath();
    oSTemplateRoot() { oGetResourceRootPath() = oCString(oSStringRef(m_oFolder.Native().c_str())); }
    ~oSTemplateRoot() { oGetResourceRootPath() = m_sOldRoot; }
    void Template(const std::string& a_sText) const { m_oFolder.Write("shaders/T.pxt", a_sText); }
};

std::string oGenerateProgram(oCPixelShaderFxGraph& a_rGraph, const char* a_pBefore = "")
{
    oSShaderGenContext oContext;
    oContext.m_sTemplateName = oCString("T.pxt");
    // Text placed in the context beforehand shows what a generation does with it: kept in front on
    // success, gone on failure.
    oContext.m_sCode = oCString(a_pBefore);
    a_rGraph.WriteShaderFunction(oContext);
    return oCodeText(oContext.m_sCode);
}

// Each "--" label names the expansion that follows it, so the expected text shows where one ends
// and the next begins, even where an expansion is empty.
const char s_acMarkers[] =
    "[[PREPROC_DEFINES]]--fake\n[[INIT_FAKE_SAMPLERS]]--uin\n[[UNIFORM_PARAMS_IN]]--uvar\n"
    "[[UNIFORM_VARIABLES]]--cb\n[[CBUFFER_PARAMS_IN]]--obj\n[[TEXTURES_HLSL_IN]]--tex\n"
    "[[TEXTURES_IN]]--call\n[[MAIN_VX_SHADER_FX_NAME]]([[UNIFORM_PARAMS_CALL]])\n--src\n"
    "[[GRAPH_SOURCE]]";

// Inputs inUVs (float2), u_Gain (float), u_Tex (texture); output outClr fed
// by a texture node reading u_Tex at inUVs.
void oMakeExampleGraph(oCPixelShaderFxGraph& a_rGraph)
{
    a_rGraph.m_sName = oCString("Graph");
    oI2dGraphPlug* pUVs = a_rGraph.AddInputPlug<oC2dGraphPlugFloat2>("inUVs");
    // Left unconnected, so the program gets no IN_PARAM_CONNECTED define for it while the other
    // two inputs do.
    a_rGraph.AddInputPlug<oC2dGraphPlugFloat>("u_Gain");
    oI2dGraphPlug* pTex = a_rGraph.AddInputPlug<oCShaderGraphPlugTexture>("u_Tex");
    oI2dGraphPlug* pClr = a_rGraph.AddOutputPlug<oC2dGraphPlugColor>("outClr");
    auto* pS = oAddNode<oCShaderGraphNodeTexPixel>(a_rGraph, "S");
    a_rGraph.AddConnector(pTex, oInPlug(pS, 0));
    a_rGraph.AddConnector(pUVs, oInPlug(pS, 1));
    a_rGraph.AddConnector(oOutPlug(pS, 0), pClr);
}
} // namespace

TEST(oCPixelShaderFxGraphProgram, FillsEveryMarkerOfTheTemplate)
{
    oSTemplateRoot oRoot;
    // Both lists are read from comment lines in the template, and those lines stay in the finished
    // program.
    oRoot.Template(std::string("//#FORCE_OUT_PARAMS=outClr\n//#BUILTIN_IN_PARAMS=inUVs\n") + s_acMarkers);
    oCPixelShaderFxGraph oGraph;
    oMakeExampleGraph(oGraph);
    // inUVs is on the built-in list: it has its defines and appears in the call, but not among the
    // uniforms, variables or buffer fields. u_Gain appears in all of these. u_Tex goes to the
    // uniforms as a sampler2D and to the texture sections, not to the buffer. The generated call
    // lists the inputs, not outClr. Node2Graph is numbered after Node1S.
    EXPECT_EQ(
        oGenerateProgram(oGraph),
        "//#FORCE_OUT_PARAMS=outClr\n//#BUILTIN_IN_PARAMS=inUVs\n"
        "#define GENERATOR_VERSION 4\n#define IN_PARAM_inUVs\n#define IN_PARAM_inUVs_TYPE_float2\n"
        "#define IN_PARAM_CONNECTED_inUVs\n#define IN_PARAM_u_Gain\n#define IN_PARAM_u_Gain_TYPE_float\n"
        "#define IN_PARAM_u_Tex\n#define IN_PARAM_u_Tex_TYPE_sampler2D\n#define IN_PARAM_CONNECTED_u_Tex\n"
        "#define OUT_PARAM_outClr\n#define OUT_PARAM_outClr_TYPE_float4\n#define OUT_PARAM_CONNECTED_outClr\n"
        "--fake\nfloat u_Tex_sampler;\n"
        "--uin\n\t, uniform float u_Gain\n\t, uniform sampler2D u_Tex\n"
        "--uvar\nCB_ENTRY float u_Gain;\n"
        "--cb\n#ifdef O_HLSL\ncbuffer ConstantBuffer_ParamsIn {\n#endif\n\tfloat u_Gain;\n#ifdef "
        "O_HLSL\n}\n#endif\n"
        "--obj\nTexture2D u_Tex;\nSamplerState u_Tex_sampler;\n"
        "--tex\nO_DECLARE_TEX( u_Tex )\n"
        "--call\nNode2Graph(inUVs, u_Gain, O_PARAM_TEX(u_Tex))\n"
        "--src\n"
        "void Node1S(O_PARAM_TEX_DECLARE(inTexture), in float2 inUVs, out float4 outClr)\n{\n"
        "outClr = tex2D(inTexture, inUVs);\n}\n\n"
        "void Node2Graph(in float2 inUVs, in float u_Gain, O_PARAM_TEX_DECLARE(u_Tex), out float4 "
        "outClr)\n{\n"
        "float4 Node1S_outClr;\nNode1S(O_PARAM_TEX(u_Tex), inUVs, Node1S_outClr);\n\noutClr = "
        "Node1S_outClr;\n}\n");
}

TEST(oCPixelShaderFxGraphProgram, MarkerLinesAndPlainTextSearches)
{
    oSTemplateRoot oRoot;
    auto Contains = [](const std::string& a_sText, const char* a_pPart)
    { return a_sText.find(a_pPart) != std::string::npos; };
    // Without a trailing comma, and Clr matched inside outClr.
    {
        // The outputs' names are searched as plain text in the list: outClr and outAlpha stand
        // there, Clr is found inside outClr, and outSpec is nowhere, so it gets no defines. The
        // list ends in a carriage return rather than a comma, and outAlpha is still found.
        oRoot.Template("//#FORCE_OUT_PARAMS=outClr,outAlpha\r\n[[PREPROC_DEFINES]]");
        oCPixelShaderFxGraph oGraph;
        oMakeExampleGraph(oGraph);
        oGraph.AddOutputPlug<oC2dGraphPlugFloat>("outAlpha");
        oGraph.AddOutputPlug<oC2dGraphPlugFloat>("Clr");
        oGraph.AddOutputPlug<oC2dGraphPlugFloat>("outSpec");
        const std::string sProgram = oGenerateProgram(oGraph);
        EXPECT_TRUE(Contains(sProgram, "#define OUT_PARAM_outClr\n"));
        EXPECT_TRUE(Contains(sProgram, "#define OUT_PARAM_outAlpha\n"));
        EXPECT_TRUE(Contains(sProgram, "#define OUT_PARAM_Clr\n"));
        EXPECT_FALSE(Contains(sProgram, "OUT_PARAM_outSpec"));
    }
    // The built-in list's first occurrence decides: inUV is not built in.
    {
        // The search for inUV first hits the start of inUVs, where the name goes on with an s, and
        // does not look further to the exact entry. So inUV becomes a uniform and inUVs does not.
        oRoot.Template("//#BUILTIN_IN_PARAMS=inUVs,inUV\n[[UNIFORM_PARAMS_IN]]|[[UNIFORM_PARAMS_CALL]]");
        oCPixelShaderFxGraph oGraph;
        oGraph.AddInputPlug<oC2dGraphPlugFloat2>("inUV");
        oGraph.AddInputPlug<oC2dGraphPlugFloat2>("inUVs");
        const std::string sProgram = oGenerateProgram(oGraph);
        EXPECT_TRUE(Contains(sProgram, "\n\t, uniform float2 inUV\n|inUV, inUVs")) << sProgram;
        EXPECT_FALSE(Contains(sProgram, "uniform float2 inUVs"));
    }
    // Textures only: the constant buffer is empty; no defines marker: the
    // defines come first; a stored generator version is used.
    {
        oRoot.Template("<[[CBUFFER_PARAMS_IN]]>");
        oCPixelShaderFxGraph oGraph;
        oGraph.m_uGeneratorVersion = 2;
        oGraph.AddInputPlug<oCShaderGraphPlugTexture>("u_Tex");
        // The defines stand before the "<" although the template has no marker for them. u_Tex is
        // unconnected, so its CONNECTED define is absent, and a texture adds nothing to the buffer
        // between the brackets.
        EXPECT_EQ(oGenerateProgram(oGraph), "#define GENERATOR_VERSION 2\n#define IN_PARAM_u_Tex\n"
                                            "#define IN_PARAM_u_Tex_TYPE_sampler2D\n<>");
    }
    // No inputs: an empty call; the source twice; two nodes named Add.
    {
        oRoot.Template("[[PREPROC_DEFINES]]([[UNIFORM_PARAMS_CALL]])[[GRAPH_SOURCE]][[GRAPH_SOURCE]]");
        oCPixelShaderFxGraph oGraph;
        oGraph.AddOutputPlug<oC2dGraphPlugFloat>("R");
        // Neither node is connected; both still get a function, and their equal names stay apart
        // by their numbers.
        oAddNode<oCShaderGraphNodeAddFloat>(oGraph, "Add");
        oAddNode<oCShaderGraphNodeAddFloat>(oGraph, "Add");
        const std::string sProgram = oGenerateProgram(oGraph);
        EXPECT_TRUE(
            Contains(sProgram, "4\n#define OUT_PARAM_R\n#define OUT_PARAM_R_TYPE_float\n()void Node1Add("));
        // Everything after the brackets is the source twice over, so its two halves must be equal.
        const std::string sSource = sProgram.substr(sProgram.find("()") + 2);
        EXPECT_EQ(sSource.substr(0, sSource.size() / 2), sSource.substr(sSource.size() / 2));
        EXPECT_TRUE(Contains(sSource, "void Node2Add("));
    }
}

TEST(oCPixelShaderFxGraphProgram, AMissingTemplateOrACycleEmptiesTheText)
{
    oSTemplateRoot oRoot;
    oCPixelShaderFxGraph oGraph;
    oMakeExampleGraph(oGraph);
    // No template has been written yet, so the file is missing; the text put in beforehand is
    // dropped as well.
    EXPECT_EQ(oGenerateProgram(oGraph, "earlier text"), "");

    oRoot.Template(s_acMarkers);
    oCPixelShaderFxGraph oCycle;
    oI2dGraphPlug* pR = oCycle.AddOutputPlug<oC2dGraphPlugFloat>("R");
    auto* pP = oAddNode<oCShaderGraphNodeFloatConstant>(oCycle, "P");
    auto* pQ = oAddNode<oCShaderGraphNodeFloatConstant>(oCycle, "Q");
    oCycle.AddConnector(oOutPlug(pP, 0), oInPlug(pQ, 0));
    oCycle.AddConnector(oOutPlug(pQ, 0), oInPlug(pP, 0));
    oCycle.AddConnector(oOutPlug(pQ, 0), pR);
    EXPECT_EQ(oGenerateProgram(oCycle, "earlier text"), "");
    // The graph that failed for want of a template succeeds now, so the failure left nothing
    // behind in it. The earlier text stays in front, directly before the first marker's defines.
    EXPECT_NE(oGenerateProgram(oGraph, "earlier text").find("earlier text#define GENERATOR_VERSION"),
              std::string::npos);
}

TEST(ShaderGenContextNames, ANodeBuiltInAFreedOnesStorageIsNamedAnew)
{
    // A node's name is its own for the whole generation: one destroyed
    // and another built in its storage meanwhile (a node's code rebuilding
    // a graph) is another node and gets a name of its own.
    oSShaderGenContext oRoot;
    // Raw bytes with the node's size and alignment let the test choose where nodes are built, so
    // two can share an address one after the other.
    alignas(oCShaderGraphNodeSinFloat) unsigned char aStorage[sizeof(oCShaderGraphNodeSinFloat)];
    auto* pFirst = new (aStorage) oCShaderGraphNodeSinFloat();
    pFirst->m_sName = oCString("First");
    const std::string sFirst = oRoot.GetUniqueName(pFirst).GetText();
    EXPECT_EQ(sFirst, "Node1First");
    EXPECT_EQ(std::string(oRoot.GetUniqueName(pFirst).GetText()), sFirst) << "the same node keeps its name";
    // Ends the first node's life without freeing the bytes, which the next line reuses.
    pFirst->~oCShaderGraphNodeSinFloat();
    auto* pSecond = new (aStorage) oCShaderGraphNodeSinFloat();
    pSecond->m_sName = oCString("Second");
    ASSERT_EQ(static_cast<void*>(pSecond), static_cast<void*>(pFirst));
    const std::string sSecond = oRoot.GetUniqueName(pSecond).GetText();
    // A lookup by address alone would return "Node1First" here. The number is 2 because the first
    // node's entry still counts.
    EXPECT_EQ(sSecond, "Node2Second") << "a node built in a freed one's storage takes the old one's name";
    oSShaderGenContext oChild(oRoot);
    EXPECT_EQ(std::string(oChild.GetUniqueName(pSecond).GetText()), sSecond) << "children ask the root";
    pSecond->~oCShaderGraphNodeSinFloat();
}
