// What the graph's listeners and the objects' hooks may do while a node edit
// calls them: remove or add listeners, detach, attach, rebuild or delete
// objects, move or delete nodes, destroy the graph.

#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oCSceneGraph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <new>
#include <string>
#include <vector>

namespace
{
// Every node under the graph's root is in the graph, every object on such a
// node is in the graph and in exactly one of its lists (the one its applied
// visibility names, which follows the wanted one), and the lists hold
// nothing else; a free subtree (a_vpFree) holds nothing of the graph.
void oSgHandlersExpectConsistent(oCSceneGraph& a_rGraph, const std::vector<oI3dGraphNode*>& a_vpFree,
                                 const char* a_pWhat)
{
    uint32_t uObjects = 0;
    std::vector<oI3dGraphNode*> vpStack{&a_rGraph.GetRoot()};
    while (!vpStack.empty())
    {
        oI3dGraphNode* pNode = vpStack.back();
        vpStack.pop_back();
        EXPECT_EQ(pNode->GetGraph(), &a_rGraph) << a_pWhat;
        for (oI3dObject* pObject : pNode->GetObjects())
        {
            ++uObjects;
            EXPECT_EQ(pObject->GetGraph(), &a_rGraph) << a_pWhat;
            EXPECT_EQ(pObject->GetNode(), pNode) << a_pWhat;
            EXPECT_TRUE(oListNodeOf<1>(pObject).IsLinked()) << a_pWhat << ": in a list of the graph";
            const oCTNodeList<oI3dObject, 1>* pList = oListNodeOf<1>(pObject).GetList();
            const bool bInVisible = pList == &a_rGraph.GetVisibleList(pObject->m_uVisibleList);
            EXPECT_TRUE(bInVisible || pList == &a_rGraph.GetHiddenList()) << a_pWhat << ": a list of this graph";
            EXPECT_EQ(pObject->m_bAppliedVisible, bInVisible) << a_pWhat << ": the list its visibility names";
            EXPECT_EQ(pObject->m_bAppliedVisible, pObject->m_bWantedVisible) << a_pWhat;
        }
        for (oI3dGraphNode* pChild : pNode->GetChildren())
        {
            EXPECT_EQ(pChild->GetParent(), pNode) << a_pWhat;
            vpStack.push_back(pChild);
        }
    }
    uint32_t uListed = a_rGraph.GetHiddenList().GetCount();
    for (uint32_t u = 0; u < oSSceneVisibilityLists::VisibleListCount; ++u)
        uListed += a_rGraph.GetVisibleList(u).GetCount();
    EXPECT_EQ(uListed, uObjects) << a_pWhat << ": the lists hold the tree's objects only";
    for (oI3dGraphNode* pFree : a_vpFree)
    {
        std::vector<oI3dGraphNode*> vpFreeStack{pFree};
        while (!vpFreeStack.empty())
        {
            oI3dGraphNode* pNode = vpFreeStack.back();
            vpFreeStack.pop_back();
            EXPECT_EQ(pNode->GetGraph(), nullptr) << a_pWhat << ": a node out of the tree";
            for (oI3dObject* pObject : pNode->GetObjects())
            {
                EXPECT_EQ(pObject->GetGraph(), nullptr) << a_pWhat << ": an object out of the tree";
                EXPECT_FALSE(oListNodeOf<1>(pObject).IsLinked()) << a_pWhat;
            }
            for (oI3dGraphNode* pChild : pNode->GetChildren())
                vpFreeStack.push_back(pChild);
        }
    }
}

// --- listeners

enum class oESgListen
{
    Nothing,
    RemoveSelf,
    RemoveNext,
    AddOne,
    RemoveAndAddSelf,
    DestroyGraph,
};

struct oSSgListenWorld
{
    oCSceneGraph* m_pGraph = nullptr;
    std::string m_sHeard; // the listener's letter, '+' or '-'
};

struct oSSgListener
{
    static void Hear(void* a_pReceiver, const oSGraphObjectEvent& a_rEvent)
    {
        auto* pThis = static_cast<oSSgListener*>(a_pReceiver);
        pThis->m_pWorld->m_sHeard += pThis->m_cName;
        pThis->m_pWorld->m_sHeard += a_rEvent.m_uAttached ? '+' : '-';
        const oESgListen eDo = pThis->m_eDo;
        pThis->m_eDo = oESgListen::Nothing; // once
        oCSceneGraph* pGraph = pThis->m_pWorld->m_pGraph;
        switch (eDo)
        {
        case oESgListen::Nothing:
            break;
        case oESgListen::RemoveSelf:
            pGraph->RemoveListener(pThis, &Hear);
            break;
        case oESgListen::RemoveNext:
            pGraph->RemoveListener(pThis->m_pNext, &Hear);
            break;
        case oESgListen::AddOne:
            pGraph->AddListener(pThis->m_pAdded, &Hear);
            break;
        case oESgListen::RemoveAndAddSelf:
            pGraph->RemoveListener(pThis, &Hear);
            pGraph->AddListener(pThis, &Hear);
            break;
        case oESgListen::DestroyGraph:
            pThis->m_pWorld->m_pGraph = nullptr;
            delete pGraph;
            break;
        }
    }
    char m_cName;
    oSSgListenWorld* m_pWorld;
    oESgListen m_eDo = oESgListen::Nothing;
    oSSgListener* m_pNext = nullptr;
    oSSgListener* m_pAdded = nullptr;
};

// The edits that tell the listeners, each on a graph holding node N (with
// one object) under the root; what the edit leaves free is the test's.
enum class oESgNotice
{
    AttachObject,
    AddNode,
    DetachObject,
    DeleteObject,
    RemoveNode,
};

TEST(oCSceneGraphHandlers, ListenersMayRemoveAddRebuildOrDestroyTheGraphWhileTold)
{
    struct oSCase
    {
        const char* m_pName;
        char m_cActor; // which of A, B, C acts
        oESgListen m_eDo;
        const char* m_pFirst;  // who hears the edit's notice
        const char* m_pSecond; // who hears the next one ("" once the graph went)
    };
    const oSCase aCases[] = {
        {"nothing", 'A', oESgListen::Nothing, "ABC", "ABC"},
        {"A removes itself", 'A', oESgListen::RemoveSelf, "ABC", "BC"},
        {"B removes itself", 'B', oESgListen::RemoveSelf, "ABC", "AC"},
        {"A removes B", 'A', oESgListen::RemoveNext, "AC", "AC"},
        {"B removes C", 'B', oESgListen::RemoveNext, "AB", "AB"},
        {"A adds D", 'A', oESgListen::AddOne, "ABC", "ABCD"},
        {"B is removed and added again", 'B', oESgListen::RemoveAndAddSelf, "ABC", "ACB"},
        {"A destroys the graph", 'A', oESgListen::DestroyGraph, "A", ""},
        {"C destroys the graph", 'C', oESgListen::DestroyGraph, "ABC", ""},
    };
    // Deleting an attached object detaches it first: a listener that then
    // destroys the graph (and the node) must not delete it a second time.
    const oESgNotice aeNotices[] = {oESgNotice::AttachObject, oESgNotice::AddNode, oESgNotice::DetachObject,
                                    oESgNotice::DeleteObject, oESgNotice::RemoveNode};
    const char* const apNotices[] = {"attach", "add node", "detach", "delete object", "remove node"};
    for (const oSCase& rCase : aCases)
        for (uint32_t n = 0; n < 5; ++n)
        {
            const std::string sWhat = std::string(rCase.m_pName) + ", " + apNotices[n];
            const oESgNotice eNotice = aeNotices[n];
            const bool bAttaches = eNotice == oESgNotice::AttachObject || eNotice == oESgNotice::AddNode;
            oSSgListenWorld oWorld;
            oWorld.m_pGraph = new oCSceneGraph();
            oSSgListener aListeners[4] = {{'A', &oWorld}, {'B', &oWorld}, {'C', &oWorld}, {'D', &oWorld}};
            for (int i = 0; i < 3; ++i)
            {
                aListeners[i].m_pNext = &aListeners[i + 1];
                aListeners[i].m_pAdded = &aListeners[3];
            }
            auto* pNode = new oCBasic3dGraphNode();
            auto* pObject = new oI3dObject();
            ASSERT_NE(pNode->AttachObject(pObject), nullptr);
            if (eNotice != oESgNotice::AddNode)
                ASSERT_TRUE(oWorld.m_pGraph->AddNode(pNode));
            for (int i = 0; i < 3; ++i)
                oWorld.m_pGraph->AddListener(&aListeners[i], &oSSgListener::Hear);
            aListeners[rCase.m_cActor - 'A'].m_eDo = rCase.m_eDo;

            oI3dObject* pAttached = nullptr;
            bool bAnswer = true; // the edit's: false when the graph (and the node with it) went
            switch (eNotice)
            {
            case oESgNotice::AttachObject:
                pAttached = pNode->AttachObject(new oI3dObject());
                bAnswer = pAttached != nullptr;
                break;
            case oESgNotice::AddNode:
                bAnswer = oWorld.m_pGraph->AddNode(pNode);
                break;
            case oESgNotice::DetachObject:
                bAnswer = pNode->DetachObject(pObject);
                break;
            case oESgNotice::DeleteObject:
                delete pObject;
                bAnswer = oWorld.m_pGraph != nullptr;
                break;
            case oESgNotice::RemoveNode:
                bAnswer = oWorld.m_pGraph->RemoveNode(pNode);
                break;
            }
            EXPECT_EQ(bAnswer, oWorld.m_pGraph != nullptr) << sWhat << ": the edit's answer";
            std::string sFirst;
            for (std::size_t u = 0; u + 1 < oWorld.m_sHeard.size(); u += 2)
                sFirst += oWorld.m_sHeard[u + 1] == (bAttaches ? '+' : '-') ? std::string(1, oWorld.m_sHeard[u]) : "";
            EXPECT_EQ(sFirst, rCase.m_pFirst) << sWhat << " (heard " << oWorld.m_sHeard << ")";
            if (!oWorld.m_pGraph)
            {
                // The tree went with the graph, the free object with the test.
                EXPECT_EQ(pAttached, nullptr) << sWhat;
                continue;
            }
            if (eNotice == oESgNotice::AttachObject)
                EXPECT_NE(pAttached, nullptr) << sWhat;
            oSgHandlersExpectConsistent(*oWorld.m_pGraph,
                                        eNotice == oESgNotice::RemoveNode ? std::vector<oI3dGraphNode*>{pNode}
                                                                          : std::vector<oI3dGraphNode*>{},
                                        sWhat.c_str());
            oWorld.m_sHeard.clear();
            auto* pLater = new oI3dObject();
            EXPECT_NE(oWorld.m_pGraph->GetRoot().AttachObject(pLater), nullptr) << sWhat;
            std::string sSecond;
            for (std::size_t u = 0; u < oWorld.m_sHeard.size(); u += 2)
                sSecond += oWorld.m_sHeard[u];
            EXPECT_EQ(sSecond, rCase.m_pSecond) << sWhat;
            if (eNotice == oESgNotice::DetachObject)
                delete pObject;
            if (eNotice == oESgNotice::RemoveNode)
                delete pNode;
            delete oWorld.m_pGraph;
        }
}

// --- the objects' hooks while a subtree enters or leaves

enum class oESgHook
{
    Nothing,
    DetachNextObject,  // and deletes it
    DetachSelf,        // and the test deletes it
    AttachObject,      // a new object on its own node
    RebuildNextObject, // destroyed and built again in its storage, attached again
    RemoveNextNode,    // the sibling of its node, left free
    DeleteNextNode,
    AddChildNode,      // with an object, below its own node
    DeleteOwnNode,
    MoveNextNodeUp,    // the sibling of its node moved to the root
    DestroyGraph,
    LeaveTreeAndDestroyGraph, // its node taken out (left free), then the graph destroyed
};

struct oSSgHookWorld
{
    oCSceneGraph* m_pGraph = nullptr;
    std::vector<oI3dGraphNode*> m_vpFree;
    std::vector<oI3dObject*> m_vpFreeObjects;
};

// An object whose attach or detach hook (the one chosen) acts once.
class oCSgHookObject : public oI3dObject
{
public:
    oCSgHookObject(oSSgHookWorld* a_pWorld, bool a_bOnLeave) : m_pWorld(a_pWorld), m_bOnLeave(a_bOnLeave) {}
    void OnAttachToGraph(oCSceneGraph* a_pGraph) override
    {
        oI3dObject::OnAttachToGraph(a_pGraph);
        if (!m_bOnLeave)
            Act();
    }
    void OnDetachFromGraph() override
    {
        oI3dObject::OnDetachFromGraph();
        if (m_bOnLeave)
            Act();
    }
    oESgHook m_eDo = oESgHook::Nothing; // armed by the test, acts once

private:
    void Act()
    {
        const oESgHook eDo = m_eDo;
        m_eDo = oESgHook::Nothing;
        oI3dGraphNode* pNode = GetNode();
        oI3dObject* pNextObject = oListNodeOf<0>(static_cast<oI3dObject*>(this)).m_pNext;
        if (pNextObject == oListEnd<oI3dObject>())
            pNextObject = nullptr;
        oI3dGraphNode* pNextNode = pNode ? oListNodeOf<0>(pNode).m_pNext : nullptr;
        if (pNextNode == oListEnd<oI3dGraphNode>())
            pNextNode = nullptr;
        switch (eDo)
        {
        case oESgHook::Nothing:
            break;
        case oESgHook::DetachNextObject:
            ASSERT_NE(pNextObject, nullptr);
            delete pNextObject;
            break;
        case oESgHook::DetachSelf:
            // Its own detach runs no armed hook: it ends with the object free.
            ASSERT_TRUE(pNode->DetachObject(this));
            m_pWorld->m_vpFreeObjects.push_back(this);
            break;
        case oESgHook::AttachObject:
            EXPECT_NE(pNode->AttachObject(new oI3dObject()), nullptr);
            break;
        case oESgHook::RebuildNextObject:
        {
            ASSERT_NE(pNextObject, nullptr);
            pNextObject->~oI3dObject();
            EXPECT_NE(pNode->AttachObject(new (pNextObject) oI3dObject()), nullptr);
            break;
        }
        case oESgHook::RemoveNextNode:
            ASSERT_NE(pNextNode, nullptr);
            ASSERT_TRUE(pNextNode->RemoveFromParent());
            m_pWorld->m_vpFree.push_back(pNextNode);
            break;
        case oESgHook::DeleteNextNode:
            ASSERT_NE(pNextNode, nullptr);
            delete pNextNode;
            break;
        case oESgHook::AddChildNode:
        {
            auto* pChild = new oCBasic3dGraphNode();
            ASSERT_NE(pChild->AttachObject(new oI3dObject()), nullptr);
            EXPECT_TRUE(pNode->AddChild(pChild));
            break;
        }
        case oESgHook::DeleteOwnNode:
            delete pNode; // this object with it
            break;
        case oESgHook::MoveNextNodeUp:
            ASSERT_NE(pNextNode, nullptr);
            ASSERT_NE(m_pWorld->m_pGraph, nullptr);
            EXPECT_TRUE(m_pWorld->m_pGraph->GetRoot().MoveToParent(pNextNode));
            break;
        case oESgHook::LeaveTreeAndDestroyGraph:
            ASSERT_TRUE(pNode->RemoveFromParent());
            m_pWorld->m_vpFree.push_back(pNode);
            [[fallthrough]];
        case oESgHook::DestroyGraph:
        {
            oCSceneGraph* pGraph = m_pWorld->m_pGraph;
            m_pWorld->m_pGraph = nullptr;
            delete pGraph;
            break;
        }
        }
    }

    oSSgHookWorld* m_pWorld;
    bool m_bOnLeave;
};

TEST(oCSceneGraphHandlers, HooksMayChangeTheSubtreeOrDestroyTheGraphWhileItEntersOrLeaves)
{
    // The subtree: T with children P (first) and Q; P carries the acting
    // object first, then two plain objects; Q and T carry one plain object
    // each. Entering reaches T, P, then Q; leaving P, Q, then T.
    const oESgHook aeHooks[] = {
        oESgHook::Nothing,        oESgHook::DetachNextObject, oESgHook::DetachSelf,     oESgHook::AttachObject,
        oESgHook::RebuildNextObject, oESgHook::RemoveNextNode, oESgHook::DeleteNextNode, oESgHook::AddChildNode,
        oESgHook::DeleteOwnNode,  oESgHook::MoveNextNodeUp,   oESgHook::DestroyGraph,
        oESgHook::LeaveTreeAndDestroyGraph,
    };
    const char* const apHooks[] = {"nothing",         "detach next object", "detach itself",
                                   "attach one",      "rebuild next object", "remove next node",
                                   "delete next node", "add child node",    "delete own node",
                                   "move next node up", "destroy graph", "leave the tree, destroy graph"};
    // How the subtree enters and leaves: by the root's AddChild and
    // RemoveChild, or by MoveToParent between two graphs.
    for (int iHow = 0; iHow < 2; ++iHow)
        for (int iLeave = 0; iLeave < 2; ++iLeave)
            for (uint32_t h = 0; h < sizeof(aeHooks) / sizeof(aeHooks[0]); ++h)
            {
                const std::string sWhat = std::string(apHooks[h]) + (iLeave ? ", leaving" : ", entering") +
                                          (iHow ? ", moved between graphs" : ", added and removed");
                oSSgHookWorld oWorld;
                oWorld.m_pGraph = new oCSceneGraph();
                oCSceneGraph* pOther = iHow ? new oCSceneGraph() : nullptr;
                auto* pTop = new oCBasic3dGraphNode();
                auto* pP = new oCBasic3dGraphNode();
                auto* pQ = new oCBasic3dGraphNode();
                ASSERT_TRUE(pTop->AddChild(pQ));
                ASSERT_TRUE(pTop->AddChild(pP));
                ASSERT_NE(pTop->AttachObject(new oI3dObject()), nullptr);
                ASSERT_NE(pQ->AttachObject(new oI3dObject()), nullptr);
                ASSERT_NE(pP->AttachObject(new oI3dObject()), nullptr);
                ASSERT_NE(pP->AttachObject(new oI3dObject()), nullptr);
                auto* pHook = new oCSgHookObject(&oWorld, iLeave != 0);
                ASSERT_NE(pP->AttachObject(pHook), nullptr);
                for (oI3dObject* pObject : pP->GetObjects())
                    pObject->SetLocalBounds(oCBox3(oCVec3(-1.0f, -1.0f, -1.0f), oCVec3(1.0f, 1.0f, 1.0f)));
                const oCLifeGuard oTopAlive(pTop->GetLifeAnchor());
                if (iHow)
                    ASSERT_TRUE(pOther->GetRoot().AddChild(pTop));
                bool bAnswer;
                if (iLeave)
                {
                    if (iHow)
                        ASSERT_TRUE(oWorld.m_pGraph->GetRoot().MoveToParent(pTop)); // enters the graph, leaving pOther
                    else
                        ASSERT_TRUE(oWorld.m_pGraph->AddNode(pTop));
                    pHook->m_eDo = aeHooks[h];
                    // The hook acts as the subtree leaves: out of the graph, or into the other one.
                    if (iHow)
                        bAnswer = pOther->GetRoot().MoveToParent(pTop);
                    else
                        bAnswer = oWorld.m_pGraph->RemoveNode(pTop);
                    if (oTopAlive.IsAlive() && !iHow && oWorld.m_pGraph)
                        oWorld.m_vpFree.push_back(pTop);
                }
                else
                {
                    pHook->m_eDo = aeHooks[h];
                    if (iHow)
                        bAnswer = oWorld.m_pGraph->GetRoot().MoveToParent(pTop);
                    else
                        bAnswer = oWorld.m_pGraph->AddNode(pTop);
                }
                // False exactly when the graph or the subtree's top went.
                EXPECT_EQ(bAnswer, oWorld.m_pGraph && oTopAlive.IsAlive()) << sWhat << ": the edit's answer";
                if (oWorld.m_pGraph)
                    oSgHandlersExpectConsistent(*oWorld.m_pGraph, oWorld.m_vpFree, sWhat.c_str());
                if (pOther)
                    oSgHandlersExpectConsistent(*pOther, {}, (sWhat + ", the other graph").c_str());
                else if (!oWorld.m_pGraph && oTopAlive.IsAlive())
                    ADD_FAILURE() << sWhat << ": the subtree went with the graph";
                if (aeHooks[h] == oESgHook::DestroyGraph || aeHooks[h] == oESgHook::LeaveTreeAndDestroyGraph)
                    EXPECT_EQ(oWorld.m_pGraph, nullptr) << sWhat;
                for (oI3dGraphNode* pFree : oWorld.m_vpFree)
                    delete pFree;
                for (oI3dObject* pFree : oWorld.m_vpFreeObjects)
                    delete pFree;
                delete oWorld.m_pGraph;
                delete pOther;
            }
}
TEST(oCSceneGraphHandlers, AnAttachHookThatTakesTheNodeOutAndDestroysTheGraphEndsTheAttach)
{
    oSSgHookWorld oWorld;
    oWorld.m_pGraph = new oCSceneGraph();
    auto* pNode = new oCBasic3dGraphNode();
    ASSERT_TRUE(oWorld.m_pGraph->AddNode(pNode));
    auto* pHook = new oCSgHookObject(&oWorld, false);
    pHook->m_eDo = oESgHook::LeaveTreeAndDestroyGraph;
    EXPECT_EQ(pNode->AttachObject(pHook), nullptr);
    EXPECT_EQ(oWorld.m_pGraph, nullptr);
    ASSERT_EQ(oWorld.m_vpFree.size(), 1u);
    EXPECT_EQ(pNode->GetGraph(), nullptr);
    EXPECT_EQ(pHook->GetNode(), pNode);
    delete pNode; // the object with it
}
// --- a node moved, or a graph destroyed, while an object leaves with it

// An object that runs its enter or leave action (if any) once, as it joins or leaves a graph.
class oCSgActOnceObject : public oI3dObject
{
public:
    void OnAttachToGraph(oCSceneGraph* a_pGraph) override
    {
        oI3dObject::OnAttachToGraph(a_pGraph);
        RunOnce(m_fnOnEnter);
    }
    void OnDetachFromGraph() override
    {
        oI3dObject::OnDetachFromGraph();
        RunOnce(m_fnOnLeave);
    }
    static void RunOnce(std::function<void()>& a_rfnAct)
    {
        std::function<void()> fnAct;
        fnAct.swap(a_rfnAct);
        if (fnAct)
            fnAct();
    }
    std::function<void()> m_fnOnEnter;
    std::function<void()> m_fnOnLeave;
};

// A listener that runs its action once, at the first leave (or attach) it hears.
struct oSSgActOnceListener
{
    static void Hear(void* a_pReceiver, const oSGraphObjectEvent& a_rEvent)
    {
        auto* pThis = static_cast<oSSgActOnceListener*>(a_pReceiver);
        if (bool(a_rEvent.m_uAttached) == pThis->m_bOnAttach)
            oCSgActOnceObject::RunOnce(pThis->m_fnAct);
    }
    std::function<void()> m_fnAct;
    bool m_bOnAttach = false; // else at the first leave
};

TEST(oCSceneGraphHandlers, ADetachWhoseHandlerTakesTheNodeOutAndDestroysTheGraphSaysTheGraphWent)
{
    // O's leave hook, or a listener of the graph, takes O's node out of the
    // tree (it stays alive, free) and destroys the graph: the detach must
    // say the graph went.
    for (const bool bByListener : {false, true})
    {
        const char* const pWhat = bByListener ? "a listener" : "O's hook";
        oSSgHookWorld oWorld;
        oWorld.m_pGraph = new oCSceneGraph();
        auto* pNode = new oCBasic3dGraphNode();
        ASSERT_TRUE(oWorld.m_pGraph->AddNode(pNode));
        auto* pObject = new oCSgActOnceObject();
        ASSERT_NE(pNode->AttachObject(pObject), nullptr);
        const auto fnAct = [&oWorld, pNode]
        {
            EXPECT_TRUE(pNode->RemoveFromParent());
            delete oWorld.m_pGraph;
            oWorld.m_pGraph = nullptr;
        };
        oSSgActOnceListener oListener;
        if (bByListener)
        {
            oListener.m_fnAct = fnAct;
            oWorld.m_pGraph->AddListener(&oListener, &oSSgActOnceListener::Hear);
        }
        else
            pObject->m_fnOnLeave = fnAct;
        EXPECT_FALSE(pNode->DetachObject(pObject)) << pWhat;
        EXPECT_EQ(oWorld.m_pGraph, nullptr) << pWhat;
        EXPECT_EQ(pNode->GetGraph(), nullptr) << pWhat;
        EXPECT_EQ(pObject->GetGraph(), nullptr) << pWhat;
        EXPECT_FALSE(oListNodeOf<1>(static_cast<oI3dObject*>(pObject)).IsLinked()) << pWhat;
        if (pObject->GetNode() == nullptr)
            delete pObject;
        delete pNode;
    }
}

TEST(oCSceneGraphHandlers, ADetachFollowsTheObjectThroughAGraphAListenerDestroys)
{
    // N hangs below A's root and carries O. While O is detached, a listener
    // of A moves N into B (O joins B, so the detach follows it there), then
    // a listener of B takes N out of B's tree and destroys B, or moves N
    // back into A and destroys B. The detach must still take O off N: A and
    // N stand, so it answers true.
    for (const bool bBackIntoA : {false, true})
    {
        const char* const pWhat = bBackIntoA ? "N moved back into A" : "N taken out of B";
        auto* pA = new oCSceneGraph();
        auto* pB = new oCSceneGraph();
        auto* pN = new oCBasic3dGraphNode();
        auto* pO = new oI3dObject();
        ASSERT_TRUE(pA->AddNode(pN));
        ASSERT_NE(pN->AttachObject(pO), nullptr);
        oSSgActOnceListener oOfA;
        oSSgActOnceListener oOfB;
        oOfA.m_fnAct = [pB, pN] { EXPECT_TRUE(pB->GetRoot().MoveToParent(pN)); };
        oOfB.m_fnAct = [&pB, pA, pN, bBackIntoA]
        {
            if (bBackIntoA)
                EXPECT_TRUE(pA->GetRoot().MoveToParent(pN));
            else
                EXPECT_TRUE(pN->RemoveFromParent());
            delete pB;
            pB = nullptr;
        };
        pA->AddListener(&oOfA, &oSSgActOnceListener::Hear);
        pB->AddListener(&oOfB, &oSSgActOnceListener::Hear);
        EXPECT_TRUE(pN->DetachObject(pO)) << pWhat;
        EXPECT_EQ(pB, nullptr) << pWhat;
        EXPECT_EQ(pO->GetNode(), nullptr) << pWhat;
        EXPECT_EQ(pO->GetGraph(), nullptr) << pWhat;
        EXPECT_TRUE(pN->GetObjects().IsEmpty()) << pWhat;
        EXPECT_EQ(pN->GetGraph(), bBackIntoA ? pA : nullptr) << pWhat;
        oSgHandlersExpectConsistent(*pA, bBackIntoA ? std::vector<oI3dGraphNode*>{} : std::vector<oI3dGraphNode*>{pN},
                                    pWhat);
        pA->RemoveListener(&oOfA, &oSSgActOnceListener::Hear);
        if (pO->GetNode() == nullptr)
            delete pO;
        if (!bBackIntoA)
            delete pN;
        delete pA;
    }
}

TEST(oCSceneGraphHandlers, AnObjectLeavesOnlyTheGraphItsNodeLeavesWhateverHandlersMoveMeanwhile)
{
    // Two graphs A and B; in A, T below the root and N below T; N carries
    // O. The case's handler acts once while the case's edit runs; then both
    // graphs must list exactly their trees' objects, a free node nothing.
    struct oSWorld
    {
        oCSceneGraph* m_pA = new oCSceneGraph();
        oCSceneGraph* m_pB = new oCSceneGraph();
        oCBasic3dGraphNode* m_pT = new oCBasic3dGraphNode();
        oCBasic3dGraphNode* m_pN = new oCBasic3dGraphNode();
        oCSgActOnceObject* m_pO = new oCSgActOnceObject();
        oSSgActOnceListener m_oListener;
    };
    enum class oEWhere
    {
        UnderA, // below A's root
        UnderB, // below B's root
        UnderT, // N still below T
        Free,   // out of every tree
        Gone,   // T deleted with A
    };
    struct oSCase
    {
        const char* m_pName;
        bool m_bByListener; // else O's leave hook acts
        std::function<void(oSWorld&)> m_fnAct;
        std::function<bool(oSWorld&)> m_fnEdit; // the edit's answer: false when A or T went
        oEWhere m_eT; // where T ends
        oEWhere m_eN; // where N ends
        bool m_bODeleted;
    };
    const oSCase aCases[] = {
        {"a listener moves N into B while T is removed", true,
         [](oSWorld& w) { EXPECT_TRUE(w.m_pB->GetRoot().MoveToParent(w.m_pN)); }, [](oSWorld& w) { return w.m_pA->RemoveNode(w.m_pT); },
         oEWhere::Free, oEWhere::UnderB, false},
        {"a listener moves N into B while N moves into B", true,
         [](oSWorld& w) { EXPECT_TRUE(w.m_pB->GetRoot().MoveToParent(w.m_pN)); },
         [](oSWorld& w) { return w.m_pB->GetRoot().MoveToParent(w.m_pN); }, oEWhere::UnderA, oEWhere::UnderB, false},
        {"a listener moves N up inside A while T is removed", true,
         [](oSWorld& w) { EXPECT_TRUE(w.m_pA->GetRoot().MoveToParent(w.m_pN)); }, [](oSWorld& w) { return w.m_pA->RemoveNode(w.m_pT); },
         oEWhere::Free, oEWhere::UnderA, false},
        {"O's hook moves N up inside A while T is removed", false,
         [](oSWorld& w) { EXPECT_TRUE(w.m_pA->GetRoot().MoveToParent(w.m_pN)); }, [](oSWorld& w) { return w.m_pA->RemoveNode(w.m_pT); },
         oEWhere::Free, oEWhere::UnderA, false},
        {"O's hook moves N up inside A while N is removed from T", false,
         [](oSWorld& w) { EXPECT_TRUE(w.m_pA->GetRoot().MoveToParent(w.m_pN)); }, [](oSWorld& w) { return w.m_pT->RemoveChild(w.m_pN); },
         oEWhere::UnderA, oEWhere::UnderA, false},
        {"O's hook moves N up inside A while N moves into B", false,
         [](oSWorld& w) { EXPECT_TRUE(w.m_pA->GetRoot().MoveToParent(w.m_pN)); },
         [](oSWorld& w) { return w.m_pB->GetRoot().MoveToParent(w.m_pN); }, oEWhere::UnderA, oEWhere::UnderA, false},
        {"O's hook moves N up inside A, then deletes T, while T is removed", false,
         [](oSWorld& w)
         {
             EXPECT_TRUE(w.m_pA->GetRoot().MoveToParent(w.m_pN));
             delete w.m_pT;
         },
         [](oSWorld& w) { return w.m_pA->RemoveNode(w.m_pT); }, oEWhere::Gone, oEWhere::UnderA, false},
        {"O's hook moves T, with N, into B while N is removed from T", false,
         [](oSWorld& w) { EXPECT_TRUE(w.m_pB->GetRoot().MoveToParent(w.m_pT)); }, [](oSWorld& w) { return w.m_pT->RemoveChild(w.m_pN); },
         oEWhere::UnderB, oEWhere::Free, false},
        {"a listener moves N into B, then destroys A, while O is deleted", true,
         [](oSWorld& w)
         {
             EXPECT_TRUE(w.m_pB->GetRoot().MoveToParent(w.m_pN));
             delete w.m_pA;
             w.m_pA = nullptr;
         },
         [](oSWorld& w) {
             delete w.m_pO;
             return w.m_pA != nullptr; // the graph stands
         }, oEWhere::Gone, oEWhere::UnderB, true},
    };
    for (const oSCase& rCase : aCases)
    {
        oSWorld w;
        const oCLifeGuard oTAlive(w.m_pT->GetLifeAnchor());
        ASSERT_TRUE(w.m_pA->AddNode(w.m_pT));
        ASSERT_TRUE(w.m_pT->AddChild(w.m_pN));
        ASSERT_NE(w.m_pN->AttachObject(w.m_pO), nullptr);
        if (rCase.m_bByListener)
        {
            w.m_oListener.m_fnAct = [&w, &rCase] { rCase.m_fnAct(w); };
            w.m_pA->AddListener(&w.m_oListener, &oSSgActOnceListener::Hear);
        }
        else
            w.m_pO->m_fnOnLeave = [&w, &rCase] { rCase.m_fnAct(w); };
        const bool bAnswer = rCase.m_fnEdit(w);

        const char* pWhat = rCase.m_pName;
        EXPECT_EQ(bAnswer, rCase.m_eT != oEWhere::Gone) << pWhat << ": the edit's answer";
        std::vector<oI3dGraphNode*> vpFree;
        if (rCase.m_eT == oEWhere::Free)
            vpFree.push_back(w.m_pT);
        if (rCase.m_eN == oEWhere::Free)
            vpFree.push_back(w.m_pN);
        if (w.m_pA)
            oSgHandlersExpectConsistent(*w.m_pA, vpFree, pWhat);
        oSgHandlersExpectConsistent(*w.m_pB, vpFree, pWhat);
        EXPECT_EQ(oTAlive.IsAlive(), rCase.m_eT != oEWhere::Gone) << pWhat;
        const auto fnParentOf = [&w](oEWhere a_eWhere) -> oI3dGraphNode*
        {
            switch (a_eWhere)
            {
            case oEWhere::UnderA:
                return w.m_pA ? &w.m_pA->GetRoot() : nullptr;
            case oEWhere::UnderB:
                return &w.m_pB->GetRoot();
            case oEWhere::UnderT:
                return w.m_pT;
            default:
                return nullptr;
            }
        };
        if (oTAlive.IsAlive())
            EXPECT_EQ(w.m_pT->GetParent(), fnParentOf(rCase.m_eT)) << pWhat << ": T";
        EXPECT_EQ(w.m_pN->GetParent(), fnParentOf(rCase.m_eN)) << pWhat << ": N";
        if (!rCase.m_bODeleted)
        {
            EXPECT_EQ(w.m_pO->GetNode(), w.m_pN) << pWhat;
            EXPECT_EQ(w.m_pO->GetGraph(), w.m_pN->GetGraph()) << pWhat;
        }
        else
            EXPECT_TRUE(w.m_pN->GetObjects().IsEmpty()) << pWhat;
        // What is left: free nodes, then the graphs with their trees.
        for (oI3dGraphNode* pFree : vpFree)
            delete pFree;
        delete w.m_pA;
        delete w.m_pB;
    }
}

// --- a subtree moved into another graph while it enters one

TEST(oCSceneGraphHandlers, ASubtreeMovedIntoAnotherGraphWhileItEntersEndsInThatGraphOnly)
{
    // T (free) carries O1 and has the child N, which carries O2; T is added
    // below A's root. While the subtree enters A, a hook or a listener moves
    // T or N below B's root: what moved must end in B with all its objects,
    // what stayed in A, and each graph list only its tree's objects.
    struct oSCase
    {
        const char* m_pName;
        bool m_bByListener; // else O1's enter hook acts
        bool m_bMovesT;     // else N
    };
    const oSCase aCases[] = {
        {"O1's hook moves T into B", false, true},
        {"O1's hook moves N into B", false, false},
        {"a listener of A moves T into B", true, true},
        {"a listener of A moves N into B", true, false},
    };
    for (const oSCase& rCase : aCases)
    {
        const char* pWhat = rCase.m_pName;
        auto* pA = new oCSceneGraph();
        auto* pB = new oCSceneGraph();
        auto* pT = new oCBasic3dGraphNode();
        auto* pN = new oCBasic3dGraphNode();
        auto* pO1 = new oCSgActOnceObject();
        auto* pO2 = new oI3dObject();
        ASSERT_TRUE(pT->AddChild(pN));
        ASSERT_NE(pT->AttachObject(pO1), nullptr);
        ASSERT_NE(pN->AttachObject(pO2), nullptr);
        oI3dGraphNode* const pMoved = rCase.m_bMovesT ? static_cast<oI3dGraphNode*>(pT) : pN;
        const auto fnAct = [pB, pMoved] { EXPECT_TRUE(pB->GetRoot().MoveToParent(pMoved)); };
        oSSgActOnceListener oListener;
        oListener.m_bOnAttach = true;
        if (rCase.m_bByListener)
        {
            oListener.m_fnAct = fnAct;
            pA->AddListener(&oListener, &oSSgActOnceListener::Hear);
        }
        else
            pO1->m_fnOnEnter = fnAct;
        EXPECT_TRUE(pA->AddNode(pT)) << pWhat;

        oSgHandlersExpectConsistent(*pA, {}, pWhat);
        oSgHandlersExpectConsistent(*pB, {}, pWhat);
        EXPECT_EQ(pMoved->GetParent(), &pB->GetRoot()) << pWhat;
        EXPECT_EQ(pN->GetGraph(), pB) << pWhat;
        EXPECT_EQ(pO2->GetGraph(), pB) << pWhat;
        EXPECT_EQ(pT->GetGraph(), rCase.m_bMovesT ? pB : pA) << pWhat;
        EXPECT_EQ(pO1->GetGraph(), rCase.m_bMovesT ? pB : pA) << pWhat;
        if (rCase.m_bByListener)
            pA->RemoveListener(&oListener, &oSSgActOnceListener::Hear);
        delete pA;
        delete pB;
    }
}

// --- every object taken off a node while the detach hooks act

// The objects of the test alive (each notes itself), each with hooks that
// run their action (at every leave of the graph while it has one, the node
// being in a graph: at every detach; or at every leave of the node).
struct oSSgTakeWorld
{
    std::vector<oI3dObject*> m_vpAlive;
};

class oCSgDetachHookObject : public oI3dObject
{
public:
    explicit oCSgDetachHookObject(oSSgTakeWorld& a_rWorld) : m_rWorld(a_rWorld) { m_rWorld.m_vpAlive.push_back(this); }
    ~oCSgDetachHookObject() override
    {
        std::erase(m_rWorld.m_vpAlive, static_cast<oI3dObject*>(this));
    }
    void OnDetachFromGraph() override
    {
        oI3dObject::OnDetachFromGraph();
        // The action may delete this object: nothing of it is read after.
        const std::function<void(oCSgDetachHookObject&)> fnAct = m_fnOnDetach;
        if (fnAct)
            fnAct(*this);
    }
    // Its node hook: the object left the graph and is still on the list.
    void OnDetachFromNode() override
    {
        oI3dObject::OnDetachFromNode();
        const std::function<void(oCSgDetachHookObject&)> fnAct = m_fnOnNodeLeave;
        if (fnAct)
            fnAct(*this);
    }
    oSSgTakeWorld& m_rWorld;
    std::function<void(oCSgDetachHookObject&)> m_fnOnDetach;
    std::function<void(oCSgDetachHookObject&)> m_fnOnNodeLeave;
};

TEST(oCSceneGraphHandlers, WhatTheDetachHooksDoWhileANodesObjectsAreTakenOffLetsTheTakingEnd)
{
    enum class oEDo
    {
        Nothing,
        DetachesTheNext,
        DeletesTheNext,
        AttachesOne,
        RebuildsTheNextInItsStorage,
        AttachesOneAtEveryDetach,
        DeletesTheNode,
        DeletesTheNodeAtItsNodeLeave,
        TakesEveryObjectAgainAtItsNodeLeave,
        DeletesItselfAtItsNodeLeave,
    };
    struct oSCase
    {
        const char* m_pWhat;
        oEDo m_eDo;
        int m_iAliveDetached; // objects alive after DetachAllObjects (-1: not counted)
        int m_iAliveDeleted;  // after DeleteAllObjects
    };
    const oSCase aCases[] = {
        {"nothing", oEDo::Nothing, 3, 0},
        {"detaches the next", oEDo::DetachesTheNext, 3, 1},
        {"deletes the next", oEDo::DeletesTheNext, 2, 0},
        {"attaches one", oEDo::AttachesOne, 4, 0},
        {"rebuilds the next in its storage", oEDo::RebuildsTheNextInItsStorage, 3, 0},
        {"attaches one at every detach", oEDo::AttachesOneAtEveryDetach, -1, 0},
        {"deletes the node", oEDo::DeletesTheNode, 0, 0},
        {"deletes the node at its node leave", oEDo::DeletesTheNodeAtItsNodeLeave, 0, 0},
        {"takes every object again at its node leave", oEDo::TakesEveryObjectAgainAtItsNodeLeave, 3, 0},
        {"deletes itself at its node leave", oEDo::DeletesItselfAtItsNodeLeave, 2, 0},
    };
    // The hook that attaches at every detach stops by itself there, so that
    // a taking without a bound ends too.
    constexpr uint32_t uSelfStop = 1000;
    for (const bool bDelete : {false, true})
        for (const oSCase& c : aCases)
        {
            SCOPED_TRACE(std::string(bDelete ? "deletes: " : "detaches: ") + c.m_pWhat);
            oSSgTakeWorld oWorld;
            oCSceneGraph oGraph;
            auto* pNode = new oCBasic3dGraphNode();
            ASSERT_TRUE(oGraph.AddNode(pNode));
            oCSgDetachHookObject* apObjects[3];
            for (oCSgDetachHookObject*& rpObject : apObjects)
            {
                rpObject = new oCSgDetachHookObject(oWorld);
                ASSERT_NE(pNode->AttachObject(rpObject), nullptr);
            }
            // Taken from the front: the last attached is the first taken.
            oCSgDetachHookObject* const pFirst = apObjects[2];
            oCSgDetachHookObject* const pNext = apObjects[1];
            bool bNodeAlive = true;
            uint32_t uAttached = 0;
            std::function<void(oCSgDetachHookObject&)> fnAttachAtEvery;
            fnAttachAtEvery = [&](oCSgDetachHookObject&)
            {
                if (uAttached == uSelfStop)
                    return;
                ++uAttached;
                auto* pAdded = new oCSgDetachHookObject(oWorld);
                pAdded->m_fnOnDetach = fnAttachAtEvery;
                if (!pNode->AttachObject(pAdded))
                    delete pAdded; // refused: still the hook's
            };
            const auto fnOnce = [&](oCSgDetachHookObject& a_rObject)
            {
                a_rObject.m_fnOnDetach = nullptr;
                a_rObject.m_fnOnNodeLeave = nullptr;
                switch (c.m_eDo)
                {
                case oEDo::Nothing:
                case oEDo::AttachesOneAtEveryDetach:
                    break;
                case oEDo::DetachesTheNext:
                    EXPECT_TRUE(pNode->DetachObject(pNext));
                    break;
                case oEDo::DeletesTheNext:
                    delete pNext;
                    break;
                case oEDo::AttachesOne:
                    EXPECT_NE(pNode->AttachObject(new oCSgDetachHookObject(oWorld)), nullptr);
                    break;
                case oEDo::RebuildsTheNextInItsStorage:
                    pNext->~oCSgDetachHookObject();
                    EXPECT_NE(pNode->AttachObject(new (pNext) oCSgDetachHookObject(oWorld)), nullptr);
                    break;
                case oEDo::DeletesTheNode:
                case oEDo::DeletesTheNodeAtItsNodeLeave:
                    bNodeAlive = false;
                    delete pNode;
                    break;
                case oEDo::DeletesItselfAtItsNodeLeave:
                    delete &a_rObject;
                    break;
                case oEDo::TakesEveryObjectAgainAtItsNodeLeave:
                    EXPECT_TRUE(bDelete ? pNode->DeleteAllObjects() : pNode->DetachAllObjects());
                    break;
                }
            };
            if (c.m_eDo == oEDo::AttachesOneAtEveryDetach)
                for (oCSgDetachHookObject* pObject : apObjects)
                    pObject->m_fnOnDetach = fnAttachAtEvery;
            else if (c.m_eDo == oEDo::DeletesTheNodeAtItsNodeLeave || c.m_eDo == oEDo::TakesEveryObjectAgainAtItsNodeLeave ||
                     c.m_eDo == oEDo::DeletesItselfAtItsNodeLeave)
                pFirst->m_fnOnNodeLeave = fnOnce;
            else
                pFirst->m_fnOnDetach = fnOnce;
            testing::internal::CaptureStderr();
            const bool bStands = bDelete ? pNode->DeleteAllObjects() : pNode->DetachAllObjects();
            const std::string sErrors = testing::internal::GetCapturedStderr();
            EXPECT_EQ(bStands, bNodeAlive);
            EXPECT_LT(uAttached, uSelfStop) << "the taking ended by its bound";
            const size_t uLines = size_t(std::count(sErrors.begin(), sErrors.end(), '\n'));
            EXPECT_EQ(uLines, c.m_eDo == oEDo::AttachesOneAtEveryDetach ? 1u : 0u) << sErrors;
            const int iAlive = bDelete ? c.m_iAliveDeleted : c.m_iAliveDetached;
            if (iAlive >= 0)
                EXPECT_EQ(oWorld.m_vpAlive.size(), size_t(iAlive));
            for (oI3dObject* pObject : oWorld.m_vpAlive)
            {
                EXPECT_EQ(pObject->GetNode(), nullptr);
                EXPECT_EQ(pObject->GetGraph(), nullptr);
            }
            if (bNodeAlive)
            {
                EXPECT_TRUE(pNode->GetObjects().IsEmpty());
                oSgHandlersExpectConsistent(oGraph, {}, c.m_pWhat);
                // The node takes objects again once the taking ended.
                auto* pAfter = new oCSgDetachHookObject(oWorld);
                EXPECT_EQ(pNode->AttachObject(pAfter), pAfter);
                if (pAfter->GetNode() != pNode)
                    delete pAfter;
                delete pNode; // with what it carries
            }
            while (!oWorld.m_vpAlive.empty())
                delete oWorld.m_vpAlive.back();
        }
}
} // namespace
