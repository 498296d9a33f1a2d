#pragma once

#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oCSceneGraph.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <utility>
#include <vector>

// What tests of a node's holder use to act on the node, its objects or its
// graph while the graph tells of an object attached to it.

// A graph listener that acts once, at the first object attached (tAttached)
// or detached (the act is taken before it runs, so what it attaches or
// detaches is not acted on again).
template <bool tAttached>
struct oTActAtObjectEvent
{
    static void Hear(void* a_pThis, const oSGraphObjectEvent& a_rEvent)
    {
        auto* pThis = static_cast<oTActAtObjectEvent*>(a_pThis);
        if (bool(a_rEvent.m_uAttached) != tAttached || !pThis->m_fnAct)
            return;
        const std::function<void(oI3dObject&)> fnAct = std::move(pThis->m_fnAct);
        pThis->m_fnAct = nullptr;
        fnAct(*a_rEvent.m_pObject);
    }
    std::function<void(oI3dObject&)> m_fnAct;
};
using oSActAtAttach = oTActAtObjectEvent<true>;
using oSActAtDetach = oTActAtObjectEvent<false>;

// Ends the node and builds another in its storage: the answer, at the same
// address, is not the node that was.
inline oCBasic3dGraphNode* oRebuildNodeInItsStorage(oI3dGraphNode* a_pNode)
{
    auto* pBasic = static_cast<oCBasic3dGraphNode*>(a_pNode);
    pBasic->~oCBasic3dGraphNode();
    return new (pBasic) oCBasic3dGraphNode();
}

// Deletes the graph, and with it a_pKept's tree: the root's other children
// (an entity's own node, a member of it, which no graph may delete) leave it
// first. a_rpGraph is null after.
inline void oDeleteGraphWith(oCSceneGraph*& a_rpGraph, const oI3dGraphNode* a_pKept)
{
    std::vector<oI3dGraphNode*> vpOthers;
    for (oI3dGraphNode* pChild : a_rpGraph->GetRoot().GetChildren())
        if (pChild != a_pKept)
            vpOthers.push_back(pChild);
    for (oI3dGraphNode* pOther : vpOthers)
        EXPECT_TRUE(pOther->RemoveFromParent());
    delete a_rpGraph;
    a_rpGraph = nullptr;
}

// A case's act, at the attach of a_rObject, on the object, its node or the
// scene holding the graph (a_rpScene is null once it is destroyed): an
// object it attaches is a_rpAdded, a node built in a deleted one's storage
// (a TNode, the node's own class) is a_rpRebuilt.
template <class TNode, class TAdded, class TScene>
void oActOnAttachedObject(const std::string& a_sWhat, oI3dObject& a_rObject, TScene*& a_rpScene, TAdded*& a_rpAdded,
                          TNode*& a_rpRebuilt)
{
    oI3dGraphNode* pNode = a_rObject.GetNode();
    if (a_sWhat == "removes the node from its parent")
        EXPECT_TRUE(pNode->RemoveFromParent());
    else if (a_sWhat == "adds another object to the node")
    {
        a_rpAdded = new TAdded();
        EXPECT_NE(nullptr, pNode->AttachObject(a_rpAdded));
    }
    else if (a_sWhat == "deletes the object")
        delete &a_rObject;
    else if (a_sWhat == "deletes the node")
        delete pNode;
    else if (a_sWhat == "rebuilds the node in its storage")
    {
        auto* pOld = static_cast<TNode*>(pNode);
        pOld->~TNode();
        a_rpRebuilt = new (pOld) TNode();
    }
    else if (a_sWhat == "destroys the scene")
    {
        delete a_rpScene;
        a_rpScene = nullptr;
    }
}
