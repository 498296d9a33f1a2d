/*
 * Checks that a graph of game objects lays out its nodes, finds them by object and keeps them
 * through a save to text. AddNodeOf makes a node and gives it a place, while FindNode and
 * RemoveNodeOf go by the object's address. Node size is tested on loose nodes, without a graph.
 */
#include "Common/Files/oObjectLoadSave.h"
#include "Engine/World/GameObjects/oCGameObject.h"
#include "Engine/World/GameObjects/oCGoGraph.h"
#include "Engine/Graphs/oC2dGraphPlugBool.h"
#include "Engine/Graphs/oC2dGraphPlugFloat.h"

#include <gtest/gtest.h>

#include <string>

TEST(oCGoGraph, ANewGraphIsNamedGoGraphAndEmpty)
{
    oCGoGraph oGraph;
    EXPECT_EQ(std::string(oGraph.m_sName.GetText()), "GoGraph");
    EXPECT_TRUE(oGraph.GetNodes().IsEmpty());
    oCGameObject oObject;
    EXPECT_EQ(oGraph.FindNode(&oObject), nullptr);
    // Removing an object that has no node must simply do nothing.
    oGraph.RemoveNodeOf(&oObject);
}

TEST(oCGoGraph, NodeSizeFollowsItsInputPlugs)
{
    struct oSCase
    {
        std::uint32_t m_uPlugs;
        float m_fHeight;
    };
    // The height is 20 plus 20 for each input plug: 5 plugs give 20 + 100 = 120.
    for (const oSCase& rCase : {oSCase{0, 20.0f}, oSCase{2, 60.0f}, oSCase{5, 120.0f}})
    {
        oCGoGraphNodeObject oNode;
        for (std::uint32_t i = 0; i < rCase.m_uPlugs; ++i)
            oNode.AttachInputPlug(oTCreateSerializable<oC2dGraphPlugFloat>());
        // The output plug must not count: the row with 0 input plugs still expects 20.
        oNode.AttachOutputPlug(oTCreateSerializable<oC2dGraphPlugFloat>());
        oCGameObject oObject;
        oNode.SetNodeObject(&oObject);
        EXPECT_EQ(oNode.GetSize().m_fX, 100.0f);
        EXPECT_EQ(oNode.GetSize().m_fY, rCase.m_fHeight) << rCase.m_uPlugs;
        // The object was given no name; the node shows its class name.
        EXPECT_EQ(std::string(oNode.m_sName.GetText()), "oCGameObject");
        EXPECT_EQ(oNode.GetObject(), &oObject);
    }
}

TEST(oCGoGraph, NodesArePlacedDownAColumnAndFoundByObject)
{
    oCGoGraph oGraph;
    oCGameObject aObjects[3];
    for (oCGameObject& rObject : aObjects)
        oGraph.AddNodeOf(&rObject);
    for (std::uint32_t i = 0; i < 3; ++i)
    {
        const oI2dGraphNode* pNode = oGraph.GetNodes()[i];
        EXPECT_EQ(pNode->GetPosition().m_fX, 100.0f);
        // Nodes go down in steps of 20 in the order they were added: 20, 40, 60.
        EXPECT_EQ(pNode->GetPosition().m_fY, 20.0f + 20.0f * static_cast<float>(i));
        EXPECT_EQ(pNode->GetParentGraph(), &oGraph);
    }
    EXPECT_EQ(oGraph.FindNode(&aObjects[1]), oGraph.GetNodes()[1]);
    // Taking out the middle node shows that removal goes by object and leaves the other two.
    oGraph.RemoveNodeOf(&aObjects[1]);
    EXPECT_EQ(oGraph.FindNode(&aObjects[1]), nullptr);
    EXPECT_EQ(oGraph.GetNodes().Count(), 2u);
}

TEST(oC2dGraph, GraphAndNodesSurviveARoundTripThroughText)
{
    oCGoGraph oGraph;
    oGraph.SetDocLink(oCString("doc"));
    // A null object still gets a node, so this round trip involves no game object.
    oCGoGraphNodeObject* pNode = oGraph.AddNodeOf(nullptr);
    ASSERT_NE(pNode, nullptr);
    pNode->m_sName = oCString("Lonely");
    pNode->AttachInputPlug(oTCreateSerializable<oC2dGraphPlugBool>(), "In");
    oCString sText;
    ASSERT_TRUE(SaveToText(&oGraph, sText));
    oCGoGraph oRead;
    ASSERT_TRUE(LoadFromText(sText, &oRead));
    ASSERT_EQ(oRead.GetNodes().Count(), 1u);
    const oI2dGraphNode* pReadNode = oRead.GetNodes()[0];
    EXPECT_EQ(std::string(pReadNode->m_sName.GetText()), "Lonely");
    EXPECT_EQ(pReadNode->GetInputPlugs().Count(), 1u);
    // The parent must be the graph that was read into, not the one that was saved.
    EXPECT_EQ(pReadNode->GetParentGraph(), &oRead);
    EXPECT_EQ(std::string(oRead.GetDocLink().GetText()), "doc");
    EXPECT_EQ(pReadNode->GetPosition().m_fY, 20.0f);
}
