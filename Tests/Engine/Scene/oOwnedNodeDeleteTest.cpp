#include "Engine/Scene/oOwnedNodeDelete.h"

#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/Scene/oI3dObject.h"
#include "Engine/Scene/oGraphAttachActTestKit.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

namespace
{
const char* const g_apWhat[] = {"does nothing",       "adds an object to the node",       "deletes the object",
                                "deletes the node",   "rebuilds the node in its storage", "destroys the graph"};
// The case's act on the object leaving, its node or the graph: what it adds
// is held by a_rAdded, a node built in a deleted one's storage is a_rpRebuilt.
void Act(const std::string& a_sWhat, oI3dObject& a_rObject, oCTGraphNodeRef<oI3dObject>& a_rAdded,
         oCBasic3dGraphNode*& a_rpRebuilt, oCSceneGraph*& a_rpGraph)
{
    oI3dGraphNode* pAt = a_rObject.GetNode();
    if (a_sWhat == "adds an object to the node")
    {
        a_rAdded.Set(new oI3dObject());
        EXPECT_NE(pAt->AttachObject(a_rAdded.Get()), nullptr) << a_sWhat;
    }
    else if (a_sWhat == "deletes the object")
        delete &a_rObject;
    else if (a_sWhat == "deletes the node")
        delete pAt;
    else if (a_sWhat == "rebuilds the node in its storage")
        a_rpRebuilt = oRebuildNodeInItsStorage(pAt);
    else if (a_sWhat == "destroys the graph")
    {
        delete a_rpGraph;
        a_rpGraph = nullptr;
    }
}
} // namespace

// An owned node with an object on it, in a graph: the graph's listener, told
// of the object leaving as the node is taken out, acts on the node, the
// object or the graph. The node is deleted only while it stands (never a
// second time, never one built in its storage), and the ref is cleared.
TEST(oOwnedNodeDelete, ANodeAListenerDeletesAsItLeavesIsNotDeletedAgain)
{
    for (const char* pWhat : g_apWhat)
    {
        const std::string sWhat = pWhat;
        auto* pGraph = new oCSceneGraph();
        auto* pNode = new oCBasic3dGraphNode();
        oCTGraphNodeRef<oI3dObject> oObject(new oI3dObject());
        ASSERT_NE(pNode->AttachObject(oObject.Get()), nullptr) << sWhat;
        ASSERT_TRUE(pGraph->AddNode(pNode)) << sWhat;
        oCTGraphNodeRef<oI3dObject> oAdded;
        oCBasic3dGraphNode* pRebuilt = nullptr;
        oSActAtDetach oListener;
        oListener.m_fnAct = [&](oI3dObject& a_rObject) { Act(sWhat, a_rObject, oAdded, pRebuilt, pGraph); };
        pGraph->AddListener(&oListener, &oSActAtDetach::Hear);
        oCTGraphNodeRef<oCBasic3dGraphNode> oNode(pNode);
        oDeleteOwnedNode(oNode);
        EXPECT_EQ(oNode.Get(), nullptr) << sWhat;
        EXPECT_FALSE(oNode.IsGone()) << sWhat;
        EXPECT_FALSE(oListener.m_fnAct) << sWhat;
        if (pGraph)
            EXPECT_TRUE(pGraph->GetRoot().GetChildren().IsEmpty()) << sWhat;
        // A node that stood took its objects off as it went.
        if (oI3dObject* pLeft = oObject.Get())
        {
            EXPECT_EQ(pLeft->GetNode(), nullptr) << sWhat;
            delete pLeft;
        }
        if (oI3dObject* pLeft = oAdded.Get())
        {
            EXPECT_EQ(pLeft->GetNode(), nullptr) << sWhat;
            delete pLeft;
        }
        delete pRebuilt;
        delete pGraph;
    }
}

// An owned object on a node in a graph: the graph's listener, told of its
// detach, acts on it, its node or the graph. The object is deleted only
// while it stands, and the ref is cleared.
TEST(oOwnedNodeDelete, AnObjectAListenerDeletesAsItIsDetachedIsNotDeletedAgain)
{
    for (const char* pWhat : g_apWhat)
    {
        const std::string sWhat = pWhat;
        auto* pGraph = new oCSceneGraph();
        oCTGraphNodeRef<oCBasic3dGraphNode> oNode(new oCBasic3dGraphNode());
        oCTGraphNodeRef<oI3dObject> oObject(new oI3dObject());
        ASSERT_NE(oNode.Get()->AttachObject(oObject.Get()), nullptr) << sWhat;
        ASSERT_TRUE(pGraph->AddNode(oNode.Get())) << sWhat;
        oCTGraphNodeRef<oI3dObject> oAdded;
        oCBasic3dGraphNode* pRebuilt = nullptr;
        oSActAtDetach oListener;
        oListener.m_fnAct = [&](oI3dObject& a_rObject) { Act(sWhat, a_rObject, oAdded, pRebuilt, pGraph); };
        pGraph->AddListener(&oListener, &oSActAtDetach::Hear);
        oDeleteOwnedObject(oObject);
        EXPECT_EQ(oObject.Get(), nullptr) << sWhat;
        EXPECT_FALSE(oListener.m_fnAct) << sWhat;
        if (oI3dObject* pLeft = oAdded.Get())
        {
            if (oI3dGraphNode* pAt = pLeft->GetNode())
                EXPECT_TRUE(pAt->DetachObject(pLeft)) << sWhat;
            delete pLeft;
        }
        if (oCBasic3dGraphNode* pLeft = oNode.Get())
        {
            EXPECT_TRUE(pLeft->RemoveFromParent()) << sWhat;
            delete pLeft;
        }
        delete pRebuilt;
        delete pGraph;
    }
}

// A shown node with its owned object on it, in a graph: the graph's listener,
// told of the object leaving as the node is taken out, acts on the node, the
// object or the graph. The node lets go of its objects only while it stands,
// each of the two is deleted only while it stands, and both refs are cleared.
TEST(oOwnedNodeDelete, AShownNodeAndItsObjectAListenerChangesAsTheNodeLeavesAreDeletedOnce)
{
    for (const char* pWhat : g_apWhat)
    {
        const std::string sWhat = pWhat;
        auto* pGraph = new oCSceneGraph();
        oCTGraphNodeRef<oCBasic3dGraphNode> oNode(new oCBasic3dGraphNode());
        oCTGraphNodeRef<oI3dObject> oObject(new oI3dObject());
        ASSERT_NE(oNode.Get()->AttachObject(oObject.Get()), nullptr) << sWhat;
        ASSERT_TRUE(pGraph->AddNode(oNode.Get())) << sWhat;
        oCTGraphNodeRef<oI3dObject> oAdded;
        oCBasic3dGraphNode* pRebuilt = nullptr;
        oSActAtDetach oListener;
        oListener.m_fnAct = [&](oI3dObject& a_rObject) { Act(sWhat, a_rObject, oAdded, pRebuilt, pGraph); };
        pGraph->AddListener(&oListener, &oSActAtDetach::Hear);
        oDeleteShownNode(oNode, oObject);
        EXPECT_EQ(oNode.Get(), nullptr) << sWhat;
        EXPECT_EQ(oObject.Get(), nullptr) << sWhat;
        EXPECT_FALSE(oListener.m_fnAct) << sWhat;
        if (pGraph)
            EXPECT_TRUE(pGraph->GetRoot().GetChildren().IsEmpty()) << sWhat;
        // An object the listener added is let go of with the node's others.
        if (oI3dObject* pLeft = oAdded.Get())
        {
            EXPECT_EQ(pLeft->GetNode(), nullptr) << sWhat;
            delete pLeft;
        }
        delete pRebuilt;
        delete pGraph;
    }
}
