/*
 * Checks the graph model without a panel: where plugs sit on their nodes, how rectangles are
 * fitted, how nodes, plugs and links are added and removed, and what a save and load keeps, drops
 * or refuses. Most tests build a graph in an oSGraphHolder, change it through its own methods and
 * read the lists back. The load tests write the graph to text or a binary buffer and read it into
 * a second graph, whose pointers must then lead to its own objects. Destroying a graph frees the
 * nodes and plugs it lists, so a test must itself destroy whatever it has detached.
 */
#include "Common/Files/oObjectLoadSave.h"
#include "Engine/World/GameObjects/oCGoGraph.h"
#include "Engine/Graphs/oC2dGraph.h"
#include "Engine/Graphs/oC2dGraphPlugBool.h"
#include "Engine/Graphs/oC2dGraphPlugFloat.h"
#include "Engine/Graphs/oCNoteGraphNode.h"
#include "oCGraphPanelRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Owns one graph and destroys it, with the nodes it lists, at the end of the scope. It must not be
// copied, as both copies would destroy the same graph.
struct oSGraphHolder
{
    oC2dGraph* m_pGraph = oTCreateSerializable<oC2dGraph>();
    ~oSGraphHolder() { oDestroySerializable(m_pGraph); }

    oI2dGraphNode* Add(float a_fX, float a_fY, float a_fW, float a_fH, int a_iInputs, int a_iOutputs)
    {
        return oAddTestGraphNode(*m_pGraph, a_fX, a_fY, a_fW, a_fH, a_iInputs, a_iOutputs, true);
    }
};
} // namespace

TEST(oI2dGraphPlug, PlacesPlugsAlongTheBorderAndSwapsSidesOnAGraph)
{
    oSGraphHolder oHolder;
    oI2dGraphNode* pNode = oHolder.Add(10, 20, 160, 100, 1, 2);
    const oI2dGraphPlug* pIn = pNode->GetInputPlugs()[0];
    // Plugs share the height below a 16 high header: plug k of n sits at k / (n + 1) of it. Here
    // that is 1/2 of 100 - 16 = 84, so y = 20 + 16 + 42 = 78. The x lies 1 outside the left
    // border.
    EXPECT_EQ(pIn->GetPosition(), oCVec2(9, 20 + 16 + 42));
    // The anchor, where a link meets the plug, is another 6 further out: 9 - 6 = 3.
    EXPECT_EQ(pIn->GetAnchor(oCVec2()), oCVec2(3, 78));
    EXPECT_EQ(pIn->GetTangent(oCVec2()), oCVec2(200, 0));
    const oI2dGraphPlug* pOut = pNode->GetOutputPlugs()[1];
    // The second of two outputs sits at 2/3 of 84, which is 56, below 20 + 16 = 36, so at 92. Its
    // x is 10 + 160 + 1 = 171, and the anchor lies 6 to the right of that.
    EXPECT_FLOAT_EQ(pOut->GetPosition().m_fY, 2.0f / 3.0f * 84.0f + 36.0f);
    EXPECT_EQ(pOut->GetPosition().m_fX, 171.0f);
    EXPECT_EQ(pOut->GetAnchor(oCVec2()).m_fX, 177.0f);
    EXPECT_EQ(pOut->GetTangent(oCVec2()), oCVec2(-200, 0));
    // A graph's own output anchors to the left of its position and leaves along +x.
    oI2dGraphPlug* pGraphOut = oHolder.m_pGraph->AttachOutputPlug(oTCreateSerializable<oC2dGraphPlugFloat>(), "Result");
    EXPECT_TRUE(pGraphOut->IsOnGraph());
    // Seen from inside the graph, its own output is where a link ends, so it has the anchor side
    // and tangent of a node's input.
    EXPECT_EQ(pGraphOut->GetAnchor(oCVec2()).m_fX, pGraphOut->GetPosition().m_fX - 6.0f);
    EXPECT_EQ(pGraphOut->GetTangent(oCVec2()), oCVec2(200, 0));
}

TEST(oI2dGraphNode, MovesPlugsWithinTheirListOnly)
{
    oSGraphHolder oHolder;
    oI2dGraphNode* pNode = oHolder.Add(0, 0, 100, 100, 2, 1);
    oI2dGraphPlug* pFirst = pNode->GetInputPlugs()[0];
    oI2dGraphPlug* pLast = pNode->GetInputPlugs()[1];
    EXPECT_FALSE(pNode->MovePlugDown(pLast));
    EXPECT_FALSE(pNode->MovePlugUp(pFirst));
    // The only output is both first and last in its list. Inputs and outputs are separate lists,
    // and a plug cannot move from one into the other.
    EXPECT_FALSE(pNode->MovePlugUp(pNode->GetOutputPlugs()[0]));
    EXPECT_TRUE(pNode->MovePlugDown(pFirst));
    EXPECT_EQ(pNode->GetInputPlugs()[1], pFirst);
    // Removing only takes the plug off the list and does not destroy it, so the test frees it
    // below. A second removal finds nothing and returns false.
    EXPECT_TRUE(pNode->RemovePlug(pFirst));
    EXPECT_FALSE(pNode->RemovePlug(pFirst));
    oDestroySerializable(pFirst);
}

TEST(oC2dGraph, FitsItsRectangleToItsNodes)
{
    oSGraphHolder oHolder;
    oHolder.m_pGraph->FitToNodes();
    // Without nodes there is nothing to fit around, and the graph has this fixed rectangle.
    EXPECT_EQ(oHolder.m_pGraph->GetPosition(), oCVec2(100, 100));
    EXPECT_EQ(oHolder.m_pGraph->GetSize(), oCVec2(250, 150));
    oHolder.Add(10, 20, 160, 100, 0, 0);
    oHolder.m_pGraph->FitToNodes();
    // A margin of 50 goes on every side: 10 - 50 = -40 and 20 - 50 = -30 for the corner, 160 + 100
    // = 260 and 100 + 100 = 200 for the size.
    EXPECT_EQ(oHolder.m_pGraph->GetPosition(), oCVec2(-40, -30));
    EXPECT_EQ(oHolder.m_pGraph->GetSize(), oCVec2(260, 200));
}

TEST(oC2dGraph, ARectangleFittedToNodesAtTheBoundStillLoads)
{
    // Nodes a file may hold: the graph's own rectangle, fitted around them,
    // is saved with it and must load again.
    const float fMax = oI2dGraphNode::MaxCoordinate;
    // Each distance strains the fit differently. At 9.0e6 the corner is within range but the span
    // of about 18 million is not; at fMax the nodes touch the bound themselves; at fMax - 40 the
    // margin of 50 alone carries the corner past it.
    for (const float fFar : {9.0e6f, fMax, fMax - 40.0f})
    {
        oSGraphHolder oHolder;
        oHolder.Add(-fFar, -fFar, 160, 100, 0, 0);
        oHolder.Add(fFar - 160.0f, fFar - 100.0f, 160, 100, 0, 0);
        oHolder.m_pGraph->FitToNodes();
        // Position and size are checked separately because a load refuses a graph if either is out
        // of range.
        EXPECT_TRUE(oI2dGraphNode::IsPlaceable(oHolder.m_pGraph->GetPosition())) << fFar;
        EXPECT_TRUE(oI2dGraphNode::IsPlaceable(oHolder.m_pGraph->GetSize())) << fFar;
        oCString sText;
        ASSERT_TRUE(SaveToText(oHolder.m_pGraph, sText));
        oSGraphHolder oLoaded;
        EXPECT_TRUE(LoadFromText(sText, oLoaded.m_pGraph)) << fFar;
        EXPECT_EQ(oLoaded.m_pGraph->GetNodes().Count(), 2u);
    }
}

// A graph file whose node stands or spans where no edit can put it (not
// finite, or past the placeable range) is refused, and the graph it was read
// into keeps what it held.
TEST(oC2dGraph, AFileWithANodeAtAHostilePlaceIsRefusedAndTheGraphKept)
{
    oSGraphHolder oSource;
    // Four different numbers, so that each one can be found in the saved text and stands for one
    // field: x, y, width and height in this order.
    oSource.Add(12345, 23456, 34567, 45678, 1, 1);
    oCString sSaved;
    ASSERT_TRUE(SaveToText(oSource.m_pGraph, sSaved));
    const std::string sText(sSaved.GetText());
    // One edit of the saved text: the number m_pValue is replaced by m_pBy. The cases cover
    // infinities, a NaN, huge finite values and whole numbers just past the bound; 10000001 is
    // still exact in a float, so it is not rounded back onto the edge.
    struct oSCase
    {
        const char* m_pValue;
        const char* m_pBy;
    } const aCases[] = {
        {"12345", "1e30"}, {"23456", "-1e30"}, {"34567", "nan"},      {"45678", "inf"},
        {"12345", "-inf"}, {"23456", "3.4e38"}, {"12345", "10000001"}, {"45678", "-10000001"},
    };
    for (const oSCase& r : aCases)
    {
        SCOPED_TRACE(std::string(r.m_pValue) + " as " + r.m_pBy);
        std::string s = sText;
        // The equals sign and the line end make the whole value match, not digits within a longer
        // number.
        const std::string sFrom = std::string("=") + r.m_pValue + "\n";
        const std::size_t uAt = s.find(sFrom);
        // Without a match the replace below would throw, so the case stops here and prints the
        // text.
        ASSERT_NE(uAt, std::string::npos) << s;
        s.replace(uAt, sFrom.size(), std::string("=") + r.m_pBy + "\n");
        oSGraphHolder oLive;
        oLive.Add(1, 2, 30, 40, 0, 0);
        EXPECT_FALSE(LoadFromText(oCString(oSStringRef(s.c_str())), oLive.m_pGraph));
        // The node added before the failed load must still be there, so the loader may not clear
        // or fill the target until the file is accepted.
        ASSERT_EQ(oLive.m_pGraph->GetNodes().Count(), 1u);
        EXPECT_EQ(oLive.m_pGraph->GetNodes()[0]->GetPosition(), oCVec2(1, 2));
    }
    // The range's edge itself loads.
    std::string s = sText;
    // The 7 is the length of the replaced piece: the equals sign, five digits and the line end.
    s.replace(s.find("=12345\n"), 7, "=10000000\n");
    oSGraphHolder oEdge;
    ASSERT_TRUE(LoadFromText(oCString(oSStringRef(s.c_str())), oEdge.m_pGraph));
    ASSERT_EQ(oEdge.m_pGraph->GetNodes().Count(), 1u);
    EXPECT_EQ(oEdge.m_pGraph->GetNodes()[0]->GetPosition().m_fX, 10000000.0f);
}

TEST(oC2dGraph, RemovingANodeTakesItsLinksAndKeepsTheOthersInOrder)
{
    oSGraphHolder oHolder;
    oI2dGraphNode* pA = oHolder.Add(0, 0, 100, 100, 1, 1);
    oI2dGraphNode* pB = oHolder.Add(0, 0, 100, 100, 1, 1);
    oI2dGraphNode* pC = oHolder.Add(0, 0, 100, 100, 1, 1);
    oC2dGraph& rGraph = *oHolder.m_pGraph;
    rGraph.AddConnector(pA->GetOutputPlugs()[0], pC->GetInputPlugs()[0]);
    rGraph.AddConnector(pA->GetOutputPlugs()[0], pB->GetInputPlugs()[0]);
    rGraph.AddConnector(pB->GetOutputPlugs()[0], pC->GetInputPlugs()[0]);
    rGraph.AddConnector(pC->GetOutputPlugs()[0], pA->GetInputPlugs()[0]);
    EXPECT_EQ(rGraph.FindLinkSource(pB->GetInputPlugs()[0]), pA->GetOutputPlugs()[0]);
    // B takes two links with it, A to B and B to C. The remaining A to C and C to A were added
    // first and last, and keep that order.
    EXPECT_TRUE(rGraph.RemoveNode(pB));
    ASSERT_EQ(rGraph.GetConnectors().Count(), 2u);
    EXPECT_EQ(rGraph.GetConnectors()[0].m_pTarget, pC->GetInputPlugs()[0]);
    EXPECT_EQ(rGraph.GetConnectors()[1].m_pTarget, pA->GetInputPlugs()[0]);
    oSGraphHolder oOther;
    // A node of another graph is refused and stays where it is.
    EXPECT_FALSE(rGraph.RemoveNode(oOther.Add(0, 0, 10, 10, 0, 0)));
    EXPECT_EQ(oOther.m_pGraph->GetNodes().Count(), 1u);
}

TEST(oC2dGraph, LinksAndPlugsSurviveATextAndABinaryRoundTrip)
{
    oSGraphHolder oHolder;
    oC2dGraph& rGraph = *oHolder.m_pGraph;
    oI2dGraphPlug* pGraphIn = rGraph.AttachInputPlug(oTCreateSerializable<oC2dGraphPlugFloat>(), "GraphIn");
    oI2dGraphNode* pA = oHolder.Add(0, 0, 100, 100, 1, 1);
    oI2dGraphNode* pB = oHolder.Add(200, 0, 100, 100, 1, 0);
    // 2.5 is exact in binary and short in decimal, so both formats can be compared for equality.
    static_cast<oC2dGraphPlugFloat*>(pA->GetInputPlugs()[0])->m_tDefaultValue = 2.5f;
    pA->GetInputPlugs()[0]->m_sComment = oCString("a comment");
    rGraph.AddConnector(pGraphIn, pA->GetInputPlugs()[0]);
    rGraph.AddConnector(pA->GetOutputPlugs()[0], pB->GetInputPlugs()[0]);
    for (bool bBinary : {false, true})
    {
        // This graph is not in a holder, so each round destroys it at its end.
        oC2dGraph* pRead = oTCreateSerializable<oC2dGraph>();
        if (bBinary)
        {
            oCTVector<uint8_t> vBytes;
            ASSERT_TRUE(SaveToBinaryBuffer(&rGraph, vBytes));
            ASSERT_TRUE(LoadFromBinaryBuffer(vBytes, pRead));
        }
        else
        {
            oCString sText;
            ASSERT_TRUE(SaveToText(&rGraph, sText));
            ASSERT_TRUE(LoadFromText(sText, pRead));
        }
        ASSERT_EQ(pRead->GetNodes().Count(), 2u);
        ASSERT_EQ(pRead->GetConnectors().Count(), 2u);
        const oI2dGraphNode* pReadA = pRead->GetNodes()[0];
        const oI2dGraphNode* pReadB = pRead->GetNodes()[1];
        // The link must lead to the plug of the graph that was read, not to the one saved. Its
        // source is the graph's own input, which belongs to no node.
        EXPECT_EQ(pRead->GetConnectors()[0].m_pSource, pRead->GetInputPlugs()[0]);
        EXPECT_EQ(pRead->GetConnectors()[0].m_pTarget, pReadA->GetInputPlugs()[0]);
        EXPECT_EQ(pRead->GetConnectors()[1].m_pTarget, pReadB->GetInputPlugs()[0]);
        EXPECT_EQ(pReadA->GetInputPlugs()[0]->m_pOwner, pReadA);
        EXPECT_EQ(pReadA->GetOutputPlugs()[0]->m_uDirection, oI2dGraphPlug::Output);
        EXPECT_STREQ(pReadA->GetInputPlugs()[0]->m_sComment.GetText(), "a comment");
        EXPECT_EQ(static_cast<oC2dGraphPlugFloat*>(pReadA->GetInputPlugs()[0])->m_tDefaultValue, 2.5f);
        EXPECT_EQ(pRead->GetInputPlugs()[0]->m_pOwner, pRead);
        oDestroySerializable(pRead);
    }
}

TEST(oC2dGraph, LinksToPlugsOfAnotherGraphAreDroppedOnLoad)
{
    // A graph whose link names a plug that no node of the graph lists.
    oSGraphHolder oHolder;
    oSGraphHolder oOther;
    oI2dGraphNode* pA = oHolder.Add(0, 0, 100, 100, 1, 1);
    oI2dGraphNode* pForeign = oOther.Add(0, 0, 100, 100, 0, 1);
    // The source belongs to oOther, so the saved graph has a link whose source is in none of its
    // lists.
    oHolder.m_pGraph->AddConnector(pForeign->GetOutputPlugs()[0], pA->GetInputPlugs()[0]);
    // A link within the graph, even from a node to itself, is valid and must survive next to the
    // dropped one.
    oHolder.m_pGraph->AddConnector(pA->GetOutputPlugs()[0], pA->GetInputPlugs()[0]);
    oCString sText;
    ASSERT_TRUE(SaveToText(oHolder.m_pGraph, sText));
    oC2dGraph* pRead = oTCreateSerializable<oC2dGraph>();
    ASSERT_TRUE(LoadFromText(sText, pRead));
    ASSERT_EQ(pRead->GetConnectors().Count(), 1u);
    EXPECT_EQ(pRead->GetConnectors()[0].m_pSource, pRead->GetNodes()[0]->GetOutputPlugs()[0]);
    oDestroySerializable(pRead);
}

TEST(oCNoteGraphNode, DragsTheNodesWhollyInsideIt)
{
    // The note spans 0 to 200 when it is moved. A node must lie strictly inside: one at x 0
    // touches the border and stays, and one from 150 to 250 sticks out.
    struct Case
    {
        oCVec2 m_v2Position;
        oCVec2 m_v2Size;
        bool m_bMoves;
    };
    const Case aCases[] = {
        {{10, 10}, {50, 50}, true},   // inside
        {{0, 10}, {50, 50}, false},   // touching the left border
        {{150, 10}, {100, 50}, false}, // sticking out
    };
    for (const Case& c : aCases)
    {
        oSGraphHolder oHolder;
        oCNoteGraphNode* pNote = oTCreateSerializable<oCNoteGraphNode>();
        pNote->SetSize(oCVec2(200, 200));
        oHolder.m_pGraph->AddNode(pNote);
        oI2dGraphNode* pNode = oHolder.Add(c.m_v2Position.m_fX, c.m_v2Position.m_fY, c.m_v2Size.m_fX, c.m_v2Size.m_fY, 0, 0);
        // Setting the note's position is what drags the nodes: it moves by 10 in x, and the nodes
        // inside move by the same amount.
        pNote->SetPosition(oCVec2(10, 0));
        EXPECT_EQ(pNote->GetPosition(), oCVec2(10, 0));
        EXPECT_EQ(pNode->GetPosition().m_fX, c.m_v2Position.m_fX + (c.m_bMoves ? 10.0f : 0.0f)) << c.m_v2Position.m_fX;
    }
    oCNoteGraphNode oNote;
    EXPECT_EQ(oNote.GetColor(), oCColor(0.7f, 0.7f, 1.0f, 0.2f));
    // Below the nodes of higher layers, so that a note does not cover what stands on it.
    EXPECT_EQ(oNote.GetLayer(), -1);
}

TEST(oI2dGraphPlug, DirectionAndOwnerFollowTheListThatHoldsThePlug)
{
    // A stored plug whose own direction word disagrees with the list it is
    // in: whichever of node and plug the file holds first, the list wins.
    oSGraphHolder oHolder;
    oI2dGraphNode* pNode = oHolder.Add(0, 0, 100, 100, 1, 1);
    // The two direction words are swapped before saving, so a loader that trusted them would turn
    // the output into an input and the other way round.
    pNode->GetOutputPlugs()[0]->m_uDirection = oI2dGraphPlug::Input;
    pNode->GetInputPlugs()[0]->m_uDirection = oI2dGraphPlug::Output;
    oCString sText;
    ASSERT_TRUE(SaveToText(oHolder.m_pGraph, sText));
    oCTVector<uint8_t> vBytes;
    ASSERT_TRUE(SaveToBinaryBuffer(oHolder.m_pGraph, vBytes));
    for (bool bBinary : {false, true})
    {
        oC2dGraph* pRead = oTCreateSerializable<oC2dGraph>();
        ASSERT_TRUE(bBinary ? LoadFromBinaryBuffer(vBytes, pRead) : LoadFromText(sText, pRead));
        const oI2dGraphNode* pReadNode = pRead->GetNodes()[0];
        EXPECT_TRUE(pReadNode->GetOutputPlugs()[0]->IsOutput());
        EXPECT_TRUE(pReadNode->GetInputPlugs()[0]->IsInput());
        EXPECT_EQ(pReadNode->GetOutputPlugs()[0]->m_pOwner, pReadNode);
        oDestroySerializable(pRead);
    }
}

// The ownership check after a load, on a graph of many nodes: every node and
// plug listed once, each plug owned by the node that lists it, every link
// between plugs the graph holds. Each case breaks one of these, then mends
// it so the graph frees what it holds once.
TEST(oC2dGraph, OwnershipHoldsOnlyWhenEveryNodeAndPlugIsListedOnceAndEveryLinkIsHeld)
{
    struct oSCase
    {
        const char* m_pName;
        bool m_bHolds;
    };
    const oSCase aCases[] = {
        {"as built", true},
        {"a node listed twice", false},
        {"a plug listed twice by its node", false},
        {"a plug listed by a node that does not own it", false},
        {"a link from a plug of another graph", false},
        {"a link from the graph's own plug", true},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        // A std::string, so that the comparisons below look at the text and not at the addresses
        // of literals.
        const std::string sCase = rCase.m_pName;
        oSGraphHolder oHolder;
        oSGraphHolder oOther;
        oC2dGraph& rGraph = *oHolder.m_pGraph;
        oI2dGraphPlug* pGraphIn = rGraph.AttachInputPlug(oTCreateSerializable<oC2dGraphPlugFloat>(), "GraphIn");
        std::vector<oI2dGraphNode*> vpNodes;
        for (int i = 0; i < 60; ++i)
        {
            vpNodes.push_back(oHolder.Add(float(i), 0, 10, 10, 2, 2));
            // The nodes form a chain that uses each node's input 0 only. Input 1 stays free, and
            // that is the plug the cases below misuse.
            if (i > 0)
                rGraph.AddConnector(vpNodes[i - 1]->GetOutputPlugs()[i % 2], vpNodes[i]->GetInputPlugs()[0]);
        }
        oI2dGraphNode* pMid = vpNodes[37];
        oI2dGraphPlug* pMidPlug = pMid->GetInputPlugs()[1];
        if (sCase == "a node listed twice")
            rGraph.AddNode(pMid);
        else if (sCase == "a plug listed twice by its node")
            pMid->AttachInputPlug(pMidPlug);
        else if (sCase == "a plug listed by a node that does not own it")
            vpNodes[5]->AttachOutputPlug(pMidPlug);
        else if (sCase == "a link from a plug of another graph")
            rGraph.AddConnector(oOther.Add(0, 0, 10, 10, 0, 1)->GetOutputPlugs()[0], pMidPlug);
        else if (sCase == "a link from the graph's own plug")
            rGraph.AddConnector(pGraphIn, pMidPlug);
        // Checked while the graph is still broken. A link from the graph's own input counts as
        // held although no node lists that plug.
        EXPECT_EQ(rGraph.HasConsistentOwnership(), rCase.m_bHolds);

        // Detaching drops one of the two entries without destroying the node, which the other
        // entry still needs.
        if (sCase == "a node listed twice")
            rGraph.DetachNode(pMid);
        else if (sCase == "a plug listed twice by its node")
            pMid->RemovePlug(pMidPlug);
        else if (sCase == "a plug listed by a node that does not own it")
        {
            // Node 5 gives the plug up, but that does not return it to pMid, which has listed it
            // all along. The owner is therefore set back by hand.
            vpNodes[5]->RemovePlug(pMidPlug);
            pMidPlug->m_pOwner = pMid;
        }
        else if (sCase == "a link from a plug of another graph")
            rGraph.RemoveConnector(&rGraph.GetConnectors()[rGraph.GetConnectors().Count() - 1]);
        // This has to hold before the holders go out of scope, because a node or plug listed twice
        // would be freed twice.
        EXPECT_TRUE(rGraph.HasConsistentOwnership()) << "mended";
    }
}
