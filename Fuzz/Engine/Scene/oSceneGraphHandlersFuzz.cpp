// Hostile hooks and listeners on scene graphs: the bytes choose a sequence
// of node edits (add, move, remove, delete nodes; attach, detach, delete
// objects; add or remove listeners; destroy a graph) and, each time an
// object's graph hook runs or a listener is told, what it does (nothing, or
// one of the same edits: detach or delete itself or another object, attach
// one, add, move, remove or delete a node, add or remove listeners, destroy
// a graph). After every edit each graph must hold exactly the objects of its
// tree in its lists, each in the list its visibility names, and nothing of a
// free subtree (checked), and nothing freed may be read. Every edit's answer
// must say whether the nodes it stood on, or their graphs, went (checked).
// Hooks and listeners run by the deletions of nodes, objects and graphs act
// too; only the final clean-up runs them idle.
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oCSceneGraph.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace
{
constexpr int SgFuzzGraphs = 2;
constexpr int SgFuzzNodes = 10;
constexpr int SgFuzzObjects = 12;
constexpr int SgFuzzListeners = 4;

struct oSSgFuzzWorld;

// Nodes and objects clear their slot when they go, however they go.
class oCSgFuzzNode : public oCBasic3dGraphNode
{
public:
    explicit oCSgFuzzNode(oCSgFuzzNode** a_ppSlot) : m_ppSlot(a_ppSlot) { *m_ppSlot = this; }
    ~oCSgFuzzNode() override { *m_ppSlot = nullptr; }
    oCSgFuzzNode** m_ppSlot;
};

class oCSgFuzzObject : public oI3dObject
{
public:
    oCSgFuzzObject(oSSgFuzzWorld* a_pWorld, oCSgFuzzObject** a_ppSlot) : m_pWorld(a_pWorld), m_ppSlot(a_ppSlot)
    {
        *m_ppSlot = this;
    }
    ~oCSgFuzzObject() override { *m_ppSlot = nullptr; }
    void OnAttachToGraph(oCSceneGraph* a_pGraph) override;
    void OnDetachFromGraph() override;
    oSSgFuzzWorld* m_pWorld;
    oCSgFuzzObject** m_ppSlot;
};

struct oSSgFuzzListener
{
    oSSgFuzzWorld* m_pWorld;
};

// Guards on the nodes an edit stands on and on the graphs they are in.
class oCSgFuzzEditWatch
{
public:
    oCSgFuzzEditWatch(const oI3dGraphNode* a_pFirst, const oI3dGraphNode* a_pSecond)
    {
        for (const oI3dGraphNode* pNode : {a_pFirst, a_pSecond})
        {
            if (!pNode)
                continue;
            m_aoGuards[m_uCount++].emplace(pNode->GetLifeAnchor());
            if (pNode->GetGraph())
                m_aoGuards[m_uCount++].emplace(pNode->GetGraph()->GetLifeAnchor());
        }
    }
    bool AllAlive() const
    {
        for (const std::optional<oCLifeGuard>& rGuard : m_aoGuards)
            if (rGuard && !rGuard->IsAlive())
                return false;
        return true;
    }
    // The answer of an edit that says "gone" with false.
    void Expect(bool a_bAnswer) const
    {
        if (a_bAnswer != AllAlive())
            __builtin_trap();
    }

private:
    std::optional<oCLifeGuard> m_aoGuards[4];
    unsigned m_uCount = 0;
};

struct oSSgFuzzWorld
{
    const std::uint8_t* m_pBytes = nullptr;
    std::size_t m_uLeft = 0;
    oCSceneGraph* m_apGraphs[SgFuzzGraphs] = {};
    oCSgFuzzNode* m_apNodes[SgFuzzNodes] = {};
    oCSgFuzzObject* m_apObjects[SgFuzzObjects] = {};
    oSSgFuzzListener m_aListeners[SgFuzzListeners] = {};
    int m_iDepth = 0;
    int m_iCalls = 0;
    int m_iAttaches = 0; // attaches asked so far, handlers' too
    bool m_bEnding = false; // the clean-up: handlers do nothing

    std::uint8_t Next()
    {
        if (m_uLeft == 0)
            return 0;
        --m_uLeft;
        return *m_pBytes++;
    }

    static void Hear(void* a_pReceiver, const oSGraphObjectEvent&)
    {
        auto* pListener = static_cast<oSSgFuzzListener*>(a_pReceiver);
        pListener->m_pWorld->Handle();
    }

    // A node of a graph, a free node, or a graph's root, by number.
    oI3dGraphNode* Place(std::uint8_t a_u)
    {
        const int i = a_u % (SgFuzzNodes + SgFuzzGraphs);
        if (i < SgFuzzNodes)
            return m_apNodes[i];
        oCSceneGraph* pGraph = m_apGraphs[i - SgFuzzNodes];
        return pGraph ? &pGraph->GetRoot() : nullptr;
    }
    static bool IsBelow(const oI3dGraphNode* a_pNode, const oI3dGraphNode* a_pTop)
    {
        for (const oI3dGraphNode* pAt = a_pNode; pAt; pAt = pAt->GetParent())
            if (pAt == a_pTop)
                return true;
        return false;
    }

    // One edit chosen by two bytes; in a handler as at the top.
    void Edit(std::uint8_t a_uOp, std::uint8_t a_uArg)
    {
        const int iNode = a_uArg % SgFuzzNodes;
        const int iObject = a_uArg % SgFuzzObjects;
        const int iGraph = a_uArg % SgFuzzGraphs;
        switch (a_uOp % 12)
        {
        case 0: // a new free node, or a new graph
            if (!m_apNodes[iNode])
                new oCSgFuzzNode(&m_apNodes[iNode]);
            else if (!m_apGraphs[iGraph])
                m_apGraphs[iGraph] = new oCSceneGraph();
            break;
        case 1: // add a free node below a place
        {
            oI3dGraphNode* pChild = m_apNodes[iNode];
            oI3dGraphNode* pParent = Place(Next());
            if (pChild && pParent && !pChild->GetParent() && !IsBelow(pParent, pChild))
            {
                const oCSgFuzzEditWatch oWatch(pParent, pChild);
                oWatch.Expect(pParent->AddChild(pChild));
            }
            break;
        }
        case 2: // move a node below a place
        {
            oI3dGraphNode* pChild = m_apNodes[iNode];
            oI3dGraphNode* pParent = Place(Next());
            if (pChild && pParent && !IsBelow(pParent, pChild))
            {
                const oCSgFuzzEditWatch oWatch(pParent, pChild);
                oWatch.Expect(pParent->MoveToParent(pChild));
            }
            break;
        }
        case 3:
            if (oI3dGraphNode* pNode = m_apNodes[iNode])
            {
                const oCSgFuzzEditWatch oWatch(pNode->GetParent(), pNode);
                oWatch.Expect(pNode->RemoveFromParent());
            }
            break;
        case 4:
            delete m_apNodes[iNode];
            break;
        case 5: // a new object on a place
        {
            oI3dGraphNode* pNode = Place(Next());
            if (pNode && !m_apObjects[iObject])
            {
                auto* pObject = new oCSgFuzzObject(this, &m_apObjects[iObject]);
                if (Next() & 1)
                    pObject->SetLocalBounds(oCBox3(oCVec3(-1.0f, -1.0f, -1.0f), oCVec3(1.0f, 1.0f, 1.0f)));
                ExpectAttached(pNode, pObject, &m_apObjects[iObject]);
            }
            break;
        }
        case 6:
            if (oCSgFuzzObject* pObject = m_apObjects[iObject]; pObject && pObject->GetNode())
            {
                oI3dGraphNode* pNode = pObject->GetNode();
                const oCSgFuzzEditWatch oWatch(pNode, nullptr);
                const int iAttaches = m_iAttaches;
                oWatch.Expect(pNode->DetachObject(pObject));
                // Still here (a handler may have deleted it): off every node,
                // unless a handler attached it again after its leaving.
                if (m_apObjects[iObject] == pObject && pObject->GetNode() && m_iAttaches == iAttaches)
                    __builtin_trap();
            }
            break;
        case 7:
            delete m_apObjects[iObject];
            break;
        case 8: // a free object onto a place
        {
            oI3dGraphNode* pNode = Place(Next());
            if (pNode && m_apObjects[iObject] && !m_apObjects[iObject]->GetNode())
                ExpectAttached(pNode, m_apObjects[iObject], &m_apObjects[iObject]);
            break;
        }
        case 9:
        {
            oSSgFuzzListener& rListener = m_aListeners[a_uArg % SgFuzzListeners];
            if (m_apGraphs[iGraph])
                m_apGraphs[iGraph]->AddListener(&rListener, &Hear);
            break;
        }
        case 10:
        {
            oSSgFuzzListener& rListener = m_aListeners[a_uArg % SgFuzzListeners];
            if (m_apGraphs[iGraph])
                m_apGraphs[iGraph]->RemoveListener(&rListener, &Hear);
            break;
        }
        case 11:
        {
            oCSceneGraph* pGraph = m_apGraphs[iGraph];
            m_apGraphs[iGraph] = nullptr;
            delete pGraph;
            break;
        }
        }
    }

    // The object back, or null: a handler detached or deleted it, or
    // destroyed the graph. Back means on the node, both alive.
    void ExpectAttached(oI3dGraphNode* a_pNode, oCSgFuzzObject* a_pObject, oCSgFuzzObject* const* a_ppSlot)
    {
        const oCSgFuzzEditWatch oWatch(a_pNode, nullptr);
        ++m_iAttaches;
        oI3dObject* const pAnswer = a_pNode->AttachObject(a_pObject);
        if (pAnswer && (pAnswer != a_pObject || !oWatch.AllAlive() || *a_ppSlot != a_pObject ||
                        a_pObject->GetNode() != a_pNode))
            __builtin_trap();
    }

    // What a hook or a listener does: mostly nothing, bounded in depth and
    // in number per top-level edit.
    void Handle()
    {
        const std::uint8_t uOp = Next();
        if (uOp < 128 || m_iDepth >= 3 || m_bEnding || ++m_iCalls > 64)
            return;
        ++m_iDepth;
        Edit(uOp, Next());
        --m_iDepth;
    }

    void Check()
    {
        for (int g = 0; g < SgFuzzGraphs; ++g)
        {
            oCSceneGraph* pGraph = m_apGraphs[g];
            if (!pGraph)
                continue;
            uint32_t uObjects = 0;
            std::vector<oI3dGraphNode*> vpStack{&pGraph->GetRoot()};
            while (!vpStack.empty())
            {
                oI3dGraphNode* pNode = vpStack.back();
                vpStack.pop_back();
                if (pNode->GetGraph() != pGraph)
                    __builtin_trap();
                for (oI3dObject* pObject : pNode->GetObjects())
                {
                    ++uObjects;
                    if (pObject->GetGraph() != pGraph || pObject->GetNode() != pNode ||
                        !oListNodeOf<1>(pObject).IsLinked())
                        __builtin_trap();
                    // The applied visibility is the list it is in, and
                    // follows the wanted one at once on this thread.
                    const bool bInVisible =
                        oListNodeOf<1>(pObject).GetList() == &pGraph->GetVisibleList(pObject->m_uVisibleList);
                    if (!bInVisible && oListNodeOf<1>(pObject).GetList() != &pGraph->GetHiddenList())
                        __builtin_trap();
                    if (pObject->m_bAppliedVisible != bInVisible ||
                        pObject->m_bWantedVisible != pObject->ComputeWantedVisibility() ||
                        pObject->m_bAppliedVisible != pObject->m_bWantedVisible)
                        __builtin_trap();
                }
                for (oI3dGraphNode* pChild : pNode->GetChildren())
                    vpStack.push_back(pChild);
            }
            uint32_t uListed = pGraph->GetHiddenList().GetCount();
            for (uint32_t u = 0; u < oSSceneVisibilityLists::VisibleListCount; ++u)
                uListed += pGraph->GetVisibleList(u).GetCount();
            if (uListed != uObjects)
                __builtin_trap();
        }
        for (oCSgFuzzNode* pNode : m_apNodes)
            if (pNode && !pNode->GetParent())
            {
                std::vector<oI3dGraphNode*> vpStack{pNode};
                while (!vpStack.empty())
                {
                    oI3dGraphNode* pAt = vpStack.back();
                    vpStack.pop_back();
                    if (pAt->GetGraph())
                        __builtin_trap();
                    for (oI3dObject* pObject : pAt->GetObjects())
                        if (pObject->GetGraph() || oListNodeOf<1>(pObject).IsLinked())
                            __builtin_trap();
                    for (oI3dGraphNode* pChild : pAt->GetChildren())
                        vpStack.push_back(pChild);
                }
            }
        for (oI3dObject* pObject : m_apObjects)
            if (pObject && !pObject->GetNode() && (pObject->GetGraph() || oListNodeOf<1>(pObject).IsLinked()))
                __builtin_trap();
    }

    void End()
    {
        m_bEnding = true;
        for (oCSceneGraph*& rpGraph : m_apGraphs)
        {
            delete rpGraph;
            rpGraph = nullptr;
        }
        // What is left is free: nodes out of every tree, objects off every node.
        for (oCSgFuzzNode* const& rpNode : m_apNodes)
            while (rpNode)
            {
                oI3dGraphNode* pTop = rpNode;
                while (pTop->GetParent())
                    pTop = pTop->GetParent();
                delete pTop;
            }
        for (oCSgFuzzObject* const& rpObject : m_apObjects)
            delete rpObject;
    }
};

void oCSgFuzzObject::OnAttachToGraph(oCSceneGraph* a_pGraph)
{
    oI3dObject::OnAttachToGraph(a_pGraph);
    m_pWorld->Handle(); // may delete this object: nothing after
}

void oCSgFuzzObject::OnDetachFromGraph()
{
    oI3dObject::OnDetachFromGraph();
    m_pWorld->Handle();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    oSSgFuzzWorld oW;
    oW.m_pBytes = a_pData;
    oW.m_uLeft = a_uSize > 4096 ? 4096 : a_uSize;
    for (oSSgFuzzListener& rListener : oW.m_aListeners)
        rListener.m_pWorld = &oW;
    oW.m_apGraphs[0] = new oCSceneGraph();
    for (int iOps = 0; iOps < 256 && oW.m_uLeft != 0; ++iOps)
    {
        oW.m_iCalls = 0;
        const std::uint8_t uOp = oW.Next();
        oW.Edit(uOp, oW.Next());
        oW.Check();
    }
    oW.End();
    return 0;
}
