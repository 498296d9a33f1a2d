#include "Game/Main/oCSampleParticles.h"

#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/Scene/oGraphAttachActTestKit.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>

// The effects' nodes hang under an anchor of another in a graph, whose
// listeners may act on a node as it enters and whose end deletes the nodes
// with what is on them: showing, hiding and releasing after it neither use
// nor delete again what went, and leave nothing behind.
TEST(oCSampleParticles, WhatAListenerOrTheGraphsEndDeletedIsLeftAlone)
{
    const char* const apWhat[] = {"the graph ends", "removes the node", "adds a node under it",
                                  "deletes the node", "rebuilds the node in its storage", "destroys the graph"};
    for (const char* pWhat : apWhat)
    {
        const std::string sWhat = pWhat;
        auto* pGraph = new oCSceneGraph();
        oCBasic3dGraphNode oAnchor{oCBasic3dGraphNode::Member};
        ASSERT_TRUE(pGraph->AddNode(&oAnchor)) << sWhat;
        oCBasic3dGraphNode* pRebuilt = nullptr;
        oSActAtAttach oListener;
        oListener.m_fnAct = [&](oI3dObject& a_rObject)
        {
            oI3dGraphNode* pNode = a_rObject.GetNode();
            if (sWhat == "removes the node")
                EXPECT_TRUE(pNode->RemoveFromParent()) << sWhat;
            else if (sWhat == "adds a node under it")
                EXPECT_TRUE(pNode->AddChild(new oCBasic3dGraphNode())) << sWhat;
            else if (sWhat == "deletes the node")
                delete pNode;
            else if (sWhat == "rebuilds the node in its storage")
                pRebuilt = oRebuildNodeInItsStorage(pNode);
            else if (sWhat == "destroys the graph")
            {
                delete pGraph;
                pGraph = nullptr;
            }
        };
        if (sWhat != "the graph ends")
            pGraph->AddListener(&oListener, &oSActAtAttach::Hear);
        {
            oCSampleParticles oParticles;
            oParticles.Build(&oAnchor, true);
            if (sWhat == "the graph ends")
            {
                EXPECT_EQ(oAnchor.GetChildren().m_uCount, 3u) << sWhat;
                delete pGraph;
                pGraph = nullptr;
            }
            oParticles.Show(false);
            oParticles.Show(true);
            oParticles.Show(false);
            oParticles.Release();
            oParticles.Release();
            // Built again under the anchor, and freed by the end of the
            // module this time.
            oParticles.Build(&oAnchor, true);
        }
        EXPECT_TRUE(oAnchor.GetChildren().IsEmpty()) << sWhat;
        delete pRebuilt;
        delete pGraph;
    }
}
