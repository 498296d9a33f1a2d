#include "Engine/Scene/oI3dGraphNode.h"

#include "Kernel/Containers/oNodeListWalk.h"
#include "Kernel/Threads/oThread.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/Scene/oI3dObject.h"

#include <atomic>
#include <cassert>
#include <cstdio>
#include <cstring>
#include <deque>
#include <optional>
#include <type_traits>
#include <vector>

oMETA_CLASS_DEFINE_ABSTRACT(oI3dGraphNode, 6055, oCNullClass, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC3dRootNode, 5881, oI3dGraphNode, oEMetaRoute::Virtual)

namespace
{
oI3dGraphNode* oFirstChildOf(const oI3dGraphNode* a_pNode)
{
    return a_pNode->m_lChildren.m_uCount ? a_pNode->m_lChildren.m_pFirst : oListEnd<oI3dGraphNode>();
}

oI3dGraphNode* oNextSiblingOf(oI3dGraphNode* a_pNode)
{
    return oListNodeOf<0>(a_pNode).m_pNext;
}

// A stack of plain values for the node walks: the first entries live in the
// caller's frame, deeper ones in one heap block that only grows while the
// stack lives. Refreshes and walks run many times a frame on shallow trees,
// where a heap block per walk (and the vector's shrink on every pop) cost
// more than the walk itself.
template <class T, uint32_t N> class oCNodeWalkStack
{
    static_assert(std::is_trivially_copyable_v<T>, "entries are copied as bytes");

public:
    oCNodeWalkStack() = default;
    oCNodeWalkStack(const oCNodeWalkStack&) = delete;
    oCNodeWalkStack& operator=(const oCNodeWalkStack&) = delete;

    void Push(const T& a_rValue)
    {
        if (m_uCount == m_uCapacity)
            Grow();
        m_pEntries[m_uCount++] = a_rValue;
    }
    void Pop() { --m_uCount; }
    T& Top() { return m_pEntries[m_uCount - 1]; }
    T& operator[](uint32_t a_uIndex) { return m_pEntries[a_uIndex]; }
    uint32_t Count() const { return m_uCount; }
    bool IsEmpty() const { return m_uCount == 0; }

private:
    void Grow()
    {
        const uint32_t uCapacity = m_uCapacity * 2;
        const bool bInPlace = m_pEntries == m_aInPlace;
        m_vSpill.SetCount(uCapacity); // keeps the entries already spilled
        if (bInPlace)
            std::memcpy(m_vSpill.Data(), m_aInPlace, sizeof(m_aInPlace));
        m_pEntries = m_vSpill.Data();
        m_uCapacity = uCapacity;
    }

    T m_aInPlace[N];
    oCTVector<T> m_vSpill;
    T* m_pEntries = m_aInPlace;
    uint32_t m_uCount = 0;
    uint32_t m_uCapacity = N;
};

// Walks a subtree with an explicit stack. a_fnEnter(node) runs before the
// node's children and says whether to go into the node at all (a refused
// node is neither descended into nor left); a_fnLeave(node) runs after its
// children. The sibling that follows a child is read before the child is
// entered, so a_fnLeave may unlink or delete the node it is given.
template <class TEnter, class TLeave>
void oWalkSubtree(oI3dGraphNode* a_pTop, TEnter a_fnEnter, TLeave a_fnLeave)
{
    struct oSFrame
    {
        oI3dGraphNode* m_pNode;
        oI3dGraphNode* m_pNextChild;
    };
    if (!a_fnEnter(a_pTop))
        return;
    // A leaf (most nodes a refresh reaches): entered, then left.
    oI3dGraphNode* const pFirst = oFirstChildOf(a_pTop);
    if (pFirst == oListEnd<oI3dGraphNode>())
    {
        a_fnLeave(a_pTop);
        return;
    }
    oCNodeWalkStack<oSFrame, 32> vStack;
    vStack.Push(oSFrame{a_pTop, pFirst});
    while (!vStack.IsEmpty())
    {
        oSFrame& rTop = vStack.Top();
        if (rTop.m_pNextChild != oListEnd<oI3dGraphNode>())
        {
            oI3dGraphNode* pChild = rTop.m_pNextChild;
            rTop.m_pNextChild = oNextSiblingOf(pChild); // rTop is not used after the Push below
            if (a_fnEnter(pChild))
                vStack.Push(oSFrame{pChild, oFirstChildOf(pChild)});
            continue;
        }
        oI3dGraphNode* pNode = rTop.m_pNode;
        vStack.Pop();
        a_fnLeave(pNode);
    }
}

// A node the graph walks below hold while they call out: a guard on its
// life, and whether its children were taken yet (the leave walk's).
struct oSGraphWalkHeld
{
    explicit oSGraphWalkHeld(oI3dGraphNode* a_pNode) : m_pNode(a_pNode), m_oLife(a_pNode->GetLifeAnchor()) {}
    oI3dGraphNode* m_pNode;
    oCLifeGuard m_oLife;
    bool m_bOpened = false;
};

// Holds the node's children as they are now, so that the first is taken
// first from the back of a_rvStack.
void oHoldChildrenOf(oI3dGraphNode* a_pNode, std::deque<oSGraphWalkHeld>& a_rvStack,
                     std::vector<oI3dGraphNode*>& a_rvpScratch)
{
    a_rvpScratch.clear();
    for (oI3dGraphNode* pChild : a_pNode->m_lChildren)
        a_rvpScratch.push_back(pChild);
    for (std::size_t u = a_rvpScratch.size(); u-- > 0;)
        a_rvStack.emplace_back(a_rvpScratch[u]);
}

bool oIsInSubtreeOf(const oI3dGraphNode* a_pNode, const oI3dGraphNode* a_pTop)
{
    for (const oI3dGraphNode* pAt = a_pNode; pAt; pAt = pAt->m_pParent)
        if (pAt == a_pTop)
            return true;
    return false;
}

// Takes every descendant of a_pTop out bottom-up, one leaf at a time
// (a_fnTake removes or deletes it), the tree read again after each: the
// hooks a removal runs may change the tree anywhere, or delete a_pTop.
template <class F> void oTakeLeavesOf(oI3dGraphNode* a_pTop, F&& a_fnTake)
{
    const oCLifeGuard oTop(a_pTop->GetLifeAnchor());
    oI3dGraphNode* pAt = a_pTop;
    while (oTop.IsAlive() && a_pTop->m_lChildren.m_uCount)
    {
        while (pAt->m_lChildren.m_uCount)
            pAt = pAt->m_lChildren.m_pFirst;
        oI3dGraphNode* const pParent = pAt->m_pParent;
        const oCLifeGuard oParent(pParent->GetLifeAnchor());
        a_fnTake(pAt);
        pAt = oParent.IsAlive() && oIsInSubtreeOf(pParent, a_pTop) ? pParent : a_pTop;
    }
}

// What a public edit answers for: guards on the node it was asked on, the
// node it links, moves or removes, and the graphs they were in at the call.
class oCGraphEditWatch
{
public:
    oCGraphEditWatch(const oI3dGraphNode* a_pNode, const oI3dGraphNode* a_pOther)
    {
        Watch(a_pNode);
        Watch(a_pOther);
    }
    // False once any of them was destroyed.
    [[nodiscard]] bool Intact() const
    {
        for (const std::optional<oCLifeGuard>& rGuard : m_aoGuards)
            if (rGuard && !rGuard->IsAlive())
                return false;
        return true;
    }

private:
    void Watch(const oI3dGraphNode* a_pNode)
    {
        if (!a_pNode)
            return;
        Add(a_pNode->GetLifeAnchor());
        const oCSceneGraph* const pGraph = a_pNode->GetGraph();
        if (pGraph && pGraph != m_pFirstGraph)
        {
            if (!m_pFirstGraph)
                m_pFirstGraph = pGraph;
            Add(pGraph->GetLifeAnchor());
        }
    }
    void Add(const oCLifeAnchor& a_rAnchor)
    {
        m_aoGuards[m_uCount++].emplace(a_rAnchor);
    }

    std::optional<oCLifeGuard> m_aoGuards[4];
    uint32_t m_uCount = 0;
    const oCSceneGraph* m_pFirstGraph = nullptr;
};

const oCMatrix4& oIdentityMatrix()
{
    static const oCMatrix4 s_m4Identity;
    return s_m4Identity;
}
} // namespace

oI3dGraphNode::oI3dGraphNode(oCSceneGraph* a_pGraph) : m_pGraph(a_pGraph)
{
}

oI3dGraphNode::~oI3dGraphNode()
{
    // Before the subtree goes: an object deleted below may call back into
    // something that asks for this node.
    m_oLife.Invalidate();
    m_bDeleting = true;
    // Again while the objects' hooks hang new children or objects on it.
    // (The answers are not needed: the loop reads the lists again.)
    do
    {
        (void)DeleteAllChildren();
        (void)DeleteAllObjects();
    } while (m_lChildren.m_uCount || m_lObjects.m_uCount);
    (void)RemoveFromParent();
    m_vExtraEntries.Clear();
}

oC3dRootNode::oC3dRootNode(oCSceneGraph* a_pGraph) : oI3dGraphNode(a_pGraph)
{
    m_uFlags = static_cast<uint8_t>((m_uFlags & FlagReserved) | FlagEnabled | FlagInScene | FlagCastsShadows |
                                    FlagReceivesShadows | FlagRoot);
}

// --- structure

void oI3dGraphNode::LinkChild(oI3dGraphNode* a_pChild)
{
    oPushListNodeFront<0>(m_lChildren, a_pChild);
    a_pChild->m_pParent = this;
}

void oI3dGraphNode::UnlinkChild(oI3dGraphNode* a_pChild)
{
    oUnlinkListNode<0>(m_lChildren, a_pChild);
    a_pChild->m_pParent = nullptr;
}

bool oI3dGraphNode::AddChild(oI3dGraphNode* a_pChild)
{
    assert(a_pChild && a_pChild != this && !a_pChild->m_pParent && "AddChild takes a node without parent");
    const oCGraphEditWatch oWatch(this, a_pChild);
    OnTreeEdit();
    a_pChild->OnTreeEdit();
    LinkChild(a_pChild);
    AssignUpdateState(this, a_pChild);
    if (m_pGraph)
    {
        const oCLifeGuard oThis(m_oLife);
        const oCLifeGuard oChild(a_pChild->m_oLife);
        if (!EnterGraph(a_pChild, m_pGraph) || !oThis.IsAlive() || !oChild.IsAlive())
            return oWatch.Intact();
    }
    MarkDirtyNode();
    a_pChild->MarkDirtyNode();
    a_pChild->OnTreeEdit();
    OnTreeEdit();
    return oWatch.Intact();
}

bool oI3dGraphNode::MoveToParent(oI3dGraphNode* a_pChild)
{
    assert(a_pChild && a_pChild != this);
    const oCGraphEditWatch oWatch(this, a_pChild);
    OnTreeEdit();
    a_pChild->OnTreeEdit();
    oCSceneGraph* pOldGraph = a_pChild->m_pGraph;
    const oCLifeGuard oThis(m_oLife);
    const oCLifeGuard oChild(a_pChild->m_oLife);
    if (pOldGraph && pOldGraph != m_pGraph)
    {
        const bool bOldGraphAlive = LeaveGraph(a_pChild, pOldGraph);
        // A hook that put the child into a graph again decided where it is.
        if (!oChild.IsAlive() || a_pChild->m_pGraph)
            return oWatch.Intact();
        if (!oThis.IsAlive() || oIsInSubtreeOf(this, a_pChild))
        {
            // No move to make (this node went, or hangs below the child now):
            // the child goes back into the graph it left, where it still hangs.
            oI3dGraphNode* pParent = a_pChild->m_pParent;
            if (bOldGraphAlive && pParent && pParent->m_pGraph == pOldGraph)
            {
                AssignUpdateState(pParent, a_pChild);
                (void)EnterGraph(a_pChild, pOldGraph); // nothing more is done either way
            }
            return oWatch.Intact();
        }
        ClearUpdateState(a_pChild);
        pOldGraph = nullptr;
    }
    if (a_pChild->m_pParent)
        a_pChild->m_pParent->UnlinkChild(a_pChild);
    LinkChild(a_pChild);
    AssignUpdateState(this, a_pChild);
    if (m_pGraph && pOldGraph != m_pGraph)
    {
        if (!EnterGraph(a_pChild, m_pGraph) || !oThis.IsAlive() || !oChild.IsAlive())
            return oWatch.Intact();
    }
    else if (m_pGraph)
    {
        // Moved inside its graph: the in-scene bits follow the new parent.
        const bool bInScene = a_pChild->IsEnabled() && IsInScene();
        if (bInScene && !a_pChild->IsInScene())
            a_pChild->AttachSubtreeToScene();
        else if (!bInScene && a_pChild->IsInScene())
            a_pChild->DetachSubtreeFromScene();
        // Moved by a hook out of a subtree that is leaving the graph: what
        // left of it already comes back (that leave may end before it looks
        // at the child again).
        if (m_pGraph->m_uLeaveWalks != 0 &&
            (!EnterGraph(a_pChild, m_pGraph) || !oThis.IsAlive() || !oChild.IsAlive()))
            return oWatch.Intact();
    }
    MarkDirtyNode();
    a_pChild->MarkDirtyNode();
    a_pChild->OnTreeEdit();
    OnTreeEdit();
    return oWatch.Intact();
}

bool oI3dGraphNode::RemoveChild(oI3dGraphNode* a_pChild)
{
    assert(a_pChild && a_pChild->m_pParent == this);
    const oCGraphEditWatch oWatch(this, a_pChild);
    OnTreeEdit();
    a_pChild->OnTreeEdit();
    const oCLifeGuard oThis(m_oLife);
    const oCLifeGuard oChild(a_pChild->m_oLife);
    // Again when a hook moved this node, the child with it, into another
    // graph while the child left.
    while (oCSceneGraph* const pGraph = a_pChild->m_pGraph)
    {
        // A hook that deleted either node, or moved the child away, ended
        // this removal.
        if (!LeaveGraph(a_pChild, pGraph) || !oThis.IsAlive() || !oChild.IsAlive() || a_pChild->m_pParent != this)
            return oWatch.Intact();
    }
    ClearUpdateState(a_pChild);
    UnlinkChild(a_pChild);
    a_pChild->OnTreeEdit();
    OnTreeEdit();
    return oWatch.Intact();
}

bool oI3dGraphNode::RemoveFromParent()
{
    return !m_pParent || m_pParent->RemoveChild(this);
}

bool oI3dGraphNode::RemoveAllChildren()
{
    const oCGraphEditWatch oWatch(this, nullptr);
    // A leaf whose removal said false: oTakeLeavesOf reads the tree again
    // (or stops when this node went).
    oTakeLeavesOf(this, [](oI3dGraphNode* a_pLeaf) { (void)a_pLeaf->m_pParent->RemoveChild(a_pLeaf); });
    return oWatch.Intact();
}

bool oI3dGraphNode::DeleteAllChildren()
{
    const oCGraphEditWatch oWatch(this, nullptr);
    // Each leaf is deleted (its objects, then its leaving) once its children
    // are gone; one its owner holds as a member is only taken out.
    oTakeLeavesOf(this,
                  [](oI3dGraphNode* a_pLeaf)
                  {
                      if (a_pLeaf->m_bDeleting || a_pLeaf->m_bOwnedByMember)
                          (void)a_pLeaf->m_pParent->RemoveChild(a_pLeaf); // its own end is under way, or its owner's
                      else
                          delete a_pLeaf;
                  });
    return oWatch.Intact();
}

// --- update states and graph membership

void oI3dGraphNode::AssignUpdateState(oI3dGraphNode* a_pParent, oI3dGraphNode* a_pChild)
{
    assert(a_pChild->m_pParent == a_pParent);
    (void)a_pParent;
    oWalkSubtree(
        a_pChild,
        [](oI3dGraphNode* a_pNode)
        {
            const oI3dGraphNode* pParent = a_pNode->m_pParent;
            switch (pParent->m_iUpdateState)
            {
            case StateRoot:
                a_pNode->m_iUpdateState = StateTopLevel;
                a_pNode->m_pUpdateRoot = nullptr;
                break;
            case StateTopLevel:
                a_pNode->m_iUpdateState = StateNested;
                a_pNode->m_pUpdateRoot = const_cast<oI3dGraphNode*>(pParent);
                break;
            case StateNested:
                a_pNode->m_iUpdateState = StateNested;
                a_pNode->m_pUpdateRoot = pParent->m_pUpdateRoot;
                break;
            default:
                a_pNode->m_iUpdateState = StateDetached;
                a_pNode->m_pUpdateRoot = nullptr;
                break;
            }
            return true;
        },
        [](oI3dGraphNode*) {});
}

void oI3dGraphNode::ClearUpdateState(oI3dGraphNode* a_pNode)
{
    oWalkSubtree(
        a_pNode,
        [](oI3dGraphNode* a_pAt)
        {
            a_pAt->m_iUpdateState = StateDetached;
            a_pAt->m_pUpdateRoot = nullptr;
            return true;
        },
        [](oI3dGraphNode*) {});
}

bool oI3dGraphNode::EnterGraph(oI3dGraphNode* a_pNode, oCSceneGraph* a_pGraph)
{
    // Node first, then its objects, then its children as they are once its
    // objects were told. A node is entered when it is still under a node of
    // the graph and not in it yet: one a hook took out of the subtree, or
    // that entered by an edit of its own meanwhile, is passed over; one
    // linked below a node not reached yet is reached with it.
    const oCLifeGuard oGraph(a_pGraph->m_oLife);
    std::deque<oSGraphWalkHeld> vStack;
    std::vector<oI3dGraphNode*> vpScratch;
    vStack.emplace_back(a_pNode);
    while (!vStack.empty())
    {
        oI3dGraphNode* const pAt = vStack.back().m_pNode;
        const bool bHeld = vStack.back().m_oLife.IsAlive();
        vStack.pop_back();
        if (!bHeld || !pAt->m_pParent || pAt->m_pParent->m_pGraph != a_pGraph)
            continue;
        // One in already (its own edit, or a leave that stopped half way
        // after its objects left) keeps its state; its objects and what lies
        // below may not be in.
        if (pAt->m_pGraph != a_pGraph)
        {
            pAt->m_pGraph = a_pGraph;
            const bool bInScene = pAt->IsEnabled() && pAt->m_pParent->IsInScene();
            pAt->m_uFlags =
                static_cast<uint8_t>(bInScene ? (pAt->m_uFlags | FlagInScene) : (pAt->m_uFlags & ~FlagInScene));
            pAt->MarkDirty();
        }
        // Objects attached meanwhile enter by their own attach; one detached
        // is passed over, and the walk ends with the node.
        const bool bNodeAlive = oWalkLinkedElements(
            pAt->m_lObjects, pAt->m_oLife,
            [&](oI3dObject& a_rObject)
            {
                if (!oGraph.IsAlive() || pAt->m_pGraph != a_pGraph || a_rObject.m_pGraph == a_pGraph)
                    return;
                const oCLifeGuard oPlace(a_rObject.GetListEntry());
                a_rObject.OnAttachToGraph(a_pGraph);
                if (oGraph.IsAlive() && oPlace.IsAlive())
                    (void)a_pGraph->OnObjectAttached(&a_rObject); // a gone graph is seen just below
            });
        if (!oGraph.IsAlive())
            return false;
        if (bNodeAlive && pAt->m_pGraph == a_pGraph)
            oHoldChildrenOf(pAt, vStack, vpScratch);
    }
    return true;
}

bool oI3dGraphNode::LeaveGraph(oI3dGraphNode* a_pNode, oCSceneGraph* a_pGraph)
{
    // Children first (in child order), then the node's objects, then the
    // node. A node leaves while it is in the graph and still in the subtree:
    // one a hook deleted, took out of the subtree or made leave by an edit of
    // its own is passed over. Children linked and objects attached meanwhile
    // entered the graph (their node was still in it), so they leave too,
    // before their node: the node is looked at again until none is left.
    const oCLifeGuard oGraph(a_pGraph->m_oLife);
    const oCLifeGuard oTop(a_pNode->m_oLife);
    oI3dGraphNode* const pTopParent = a_pNode->m_pParent;
    struct oSLeaveWalkMark
    {
        oSLeaveWalkMark(oCSceneGraph* a_pGraph, const oCLifeGuard& a_rAlive) : m_pGraph(a_pGraph), m_rAlive(a_rAlive)
        {
            ++m_pGraph->m_uLeaveWalks;
        }
        ~oSLeaveWalkMark()
        {
            if (m_rAlive.IsAlive())
                --m_pGraph->m_uLeaveWalks;
        }
        oSLeaveWalkMark(const oSLeaveWalkMark&) = delete;
        oSLeaveWalkMark& operator=(const oSLeaveWalkMark&) = delete;
        oCSceneGraph* m_pGraph;
        const oCLifeGuard& m_rAlive;
    };
    const oSLeaveWalkMark oMark(a_pGraph, oGraph);
    std::deque<oSGraphWalkHeld> vStack;
    std::vector<oI3dGraphNode*> vpScratch;
    vStack.emplace_back(a_pNode);
    while (!vStack.empty() && oTop.IsAlive())
    {
        if (a_pNode->m_pParent != pTopParent)
        {
            // A hook moved the top inside the graph: what left of it comes
            // back. (Taken out of the tree, its own leave made it leave.)
            if (a_pNode->m_pGraph == a_pGraph && a_pNode->m_pParent && a_pNode->m_pParent->m_pGraph == a_pGraph)
                return EnterGraph(a_pNode, a_pGraph);
            break;
        }
        oSGraphWalkHeld& rHeld = vStack.back();
        oI3dGraphNode* const pAt = rHeld.m_pNode;
        if (!rHeld.m_oLife.IsAlive() || pAt->m_pGraph != a_pGraph)
        {
            vStack.pop_back();
            continue;
        }
        if (!oIsInSubtreeOf(pAt, a_pNode))
        {
            // Moved out of the subtree inside the graph: what left of it or
            // below it comes back.
            vStack.pop_back();
            if (!EnterGraph(pAt, a_pGraph))
                return false;
            continue;
        }
        bool bChildrenIn = false;
        for (oI3dGraphNode* pChild : pAt->m_lChildren)
            bChildrenIn = bChildrenIn || pChild->m_pGraph == a_pGraph;
        if (bChildrenIn && !rHeld.m_bOpened)
        {
            rHeld.m_bOpened = true;
            oHoldChildrenOf(pAt, vStack, vpScratch);
            continue;
        }
        if (bChildrenIn)
        {
            // Linked while its children left: take them again.
            rHeld.m_bOpened = false;
            continue;
        }
        bool bObjectsIn = false;
        for (oI3dObject* pObject : pAt->m_lObjects)
            bObjectsIn = bObjectsIn || pObject->m_pGraph == a_pGraph;
        if (bObjectsIn)
        {
            // The object's leaving holds while its node is in the graph and
            // in the subtree, and the subtree where it was.
            const auto fnLeaving = [&](const oI3dObject& a_rObject)
            {
                return oGraph.IsAlive() && oTop.IsAlive() && a_pNode->m_pParent == pTopParent &&
                       pAt->m_pGraph == a_pGraph && oIsInSubtreeOf(pAt, a_pNode) && a_rObject.m_pGraph == a_pGraph;
            };
            const bool bNodeAlive = oWalkLinkedElements(
                pAt->m_lObjects, pAt->m_oLife,
                [&](oI3dObject& a_rObject)
                {
                    if (!fnLeaving(a_rObject))
                        return;
                    const oCLifeGuard oPlace(a_rObject.GetListEntry());
                    if (!a_pGraph->CallListeners(&a_rObject, false))
                        return;
                    // A listener that detached or deleted it, or made it
                    // leave, finished its leaving; one that moved its node
                    // out of the leaving subtree (or back into the graph)
                    // ended it.
                    if (!oPlace.IsAlive() || !fnLeaving(a_rObject))
                        return;
                    a_pGraph->UnlistObject(&a_rObject);
                    a_rObject.OnDetachFromGraph();
                });
            if (!oGraph.IsAlive())
                return false;
            // Looked at again: what the hooks did is weighed first.
            if (bNodeAlive)
                rHeld.m_bOpened = false;
            continue;
        }
        vStack.pop_back();
        pAt->ResetGraphLinks();
        pAt->m_uFlags = static_cast<uint8_t>(pAt->m_uFlags & ~FlagInScene);
        if (pAt->m_bQueued)
        {
            a_pGraph->ClearPendingEntry(pAt->m_iPendingIndex);
            pAt->m_bQueued = false;
            pAt->m_iPendingIndex = -1;
        }
        pAt->m_pGraph = nullptr;
    }
    return oGraph.IsAlive();
}

void oI3dGraphNode::ResetGraphLinks()
{
    // The graph's leave routine visits every node of the subtree, and the
    // structural edits clear the states of the whole subtree afterwards, so
    // each node clears only its own.
    if (m_bQueued && m_pGraph)
        m_pGraph->ClearPendingEntry(m_iPendingIndex);
    m_iUpdateState = StateDetached;
    m_pUpdateRoot = nullptr;
}

// --- objects

oI3dObject* oI3dGraphNode::AttachObject(oI3dObject* a_pObject)
{
    assert(a_pObject && !a_pObject->m_pNode && "an object is attached to one node at most");
    if (m_bTakesNoObject)
        return nullptr;
    oPushListNodeFront<0>(m_lObjects, a_pObject);
    const oCLifeGuard oPlace(a_pObject->m_oListEntry);
    a_pObject->OnAttachToNode(this);
    if (!oPlace.IsAlive())
        return nullptr;
    if (m_pGraph)
    {
        oCSceneGraph* const pGraph = m_pGraph;
        const oCLifeGuard oGraph(pGraph->m_oLife);
        a_pObject->OnAttachToGraph(pGraph);
        // A hook that took the node out of the tree and destroyed the graph
        // left the object standing.
        if (!oPlace.IsAlive() || !oGraph.IsAlive() || !pGraph->OnObjectAttached(a_pObject) || !oPlace.IsAlive())
            return nullptr;
    }
    return a_pObject;
}

namespace
{
std::atomic<oI3dGraphNode::oFnGraphicObjectFactory> g_pfnGraphicObjectFactory{nullptr};
} // namespace

void oI3dGraphNode::SetGraphicObjectFactory(oFnGraphicObjectFactory a_pfnFactory)
{
    g_pfnGraphicObjectFactory.store(a_pfnFactory);
}

oI3dObject* oI3dGraphNode::CreateGraphicObject()
{
    const oFnGraphicObjectFactory pfnFactory = g_pfnGraphicObjectFactory.load();
    return pfnFactory && !m_bTakesNoObject ? AttachObject(pfnFactory()) : nullptr;
}

bool oI3dGraphNode::DetachObject(oI3dObject* a_pObject)
{
    const oCGraphEditWatch oWatch(this, nullptr);
    (void)TakeObject(a_pObject); // null: a hook took the leaving over, or this node went (the watch says)
    // A hook may have taken this node out of the tree and then destroyed
    // the graph after the object had left it.
    return oWatch.Intact();
}

oI3dObject* oI3dGraphNode::TakeObject(oI3dObject* a_pObject)
{
    assert(a_pObject && oListNodeOf<0>(a_pObject).GetList() == &m_lObjects);
    if (a_pObject->m_pNode != this)
    {
        // Its leaving is under way: its node hook ran (the object left the
        // graph before) and a handler of it takes it again (deletes this
        // node, takes every object off it). It is only unlinked; the take
        // under way learns it by the object's place.
        oI3dObject* pNext = oListNodeOf<0>(a_pObject).m_pNext;
        oUnlinkListNode<0>(m_lObjects, a_pObject);
        a_pObject->m_oListEntry.Invalidate();
        return pNext;
    }
    const oCLifeGuard oPlace(a_pObject->m_oListEntry);
    // The object leaves the graph it is in; a listener that moved the node
    // into another graph meanwhile made it join that one, which it leaves
    // next. A listener that destroyed the graph (the object still on this
    // node, so it had taken the node out of that tree first) let the object
    // go from it: it leaves whatever it is in now.
    while (oCSceneGraph* const pGraph = a_pObject->m_pGraph)
    {
        const bool bGraphStands = pGraph->OnObjectDetached(a_pObject);
        if (!oPlace.IsAlive())
            return nullptr;
        if (!bGraphStands)
            continue;
        // Still told by the graph unless a hook made it leave meanwhile.
        if (a_pObject->m_pGraph == pGraph)
        {
            a_pObject->OnDetachFromGraph();
            if (!oPlace.IsAlive())
                return nullptr;
        }
    }
    a_pObject->OnDetachFromNode();
    if (!oPlace.IsAlive())
        return nullptr;
    oI3dObject* pNext = oListNodeOf<0>(a_pObject).m_pNext;
    oUnlinkListNode<0>(m_lObjects, a_pObject);
    a_pObject->m_oListEntry.Invalidate();
    return pNext;
}

namespace
{
// Counts a take of DetachAllObjects or DeleteAllObjects: past the objects
// there at the start and the bound, one error line, and the node takes no
// new object (so the takes end).
void oCountObjectTake(uint32_t& a_ruTakesLeft, bool& a_rbTakesNoObject)
{
    if (a_ruTakesLeft > 0)
    {
        --a_ruTakesLeft;
        return;
    }
    if (!a_rbTakesNoObject)
        std::fprintf(stderr, "Scene: the hooks of a node's object removal kept attaching objects; it takes no more\n");
    a_rbTakesNoObject = true;
}
} // namespace

bool oI3dGraphNode::DetachAllObjects()
{
    const oCGraphEditWatch oWatch(this, nullptr);
    const oCLifeGuard oThis(m_oLife);
    const bool bTookNoObject = m_bTakesNoObject;
    uint32_t uTakesLeft = m_lObjects.m_uCount + MaxObjectsAttachedMeanwhile;
    // Null from a detach: the list is read again, unless this node went.
    while (oThis.IsAlive() && m_lObjects.m_uCount)
    {
        oCountObjectTake(uTakesLeft, m_bTakesNoObject);
        (void)TakeObject(m_lObjects.m_pFirst);
    }
    if (oThis.IsAlive())
        m_bTakesNoObject = bTookNoObject;
    return oWatch.Intact();
}

bool oI3dGraphNode::DeleteAllObjects()
{
    const oCGraphEditWatch oWatch(this, nullptr);
    const oCLifeGuard oThis(m_oLife);
    const bool bTookNoObject = m_bTakesNoObject;
    uint32_t uTakesLeft = m_lObjects.m_uCount + MaxObjectsAttachedMeanwhile;
    while (oThis.IsAlive() && m_lObjects.m_uCount)
    {
        oCountObjectTake(uTakesLeft, m_bTakesNoObject);
        oI3dObject* pObject = m_lObjects.m_pFirst;
        // Null: a hook took the leaving over (it detached the object, so it
        // holds it now, or deleted it) or deleted this node. An object whose
        // own deletion is under way (its leaving called out) is only let go.
        if (TakeObject(pObject) && !pObject->m_bDeleting)
            delete pObject;
    }
    if (oThis.IsAlive())
        m_bTakesNoObject = bTookNoObject;
    return oWatch.Intact();
}

// --- state

void oI3dGraphNode::SetEnabled(bool a_bEnabled)
{
    if (a_bEnabled == IsEnabled())
        return;
    if (a_bEnabled)
    {
        m_uFlags |= FlagEnabled;
        if (m_pParent && m_pParent->IsInScene())
            AttachSubtreeToScene();
    }
    else
    {
        m_uFlags = static_cast<uint8_t>(m_uFlags & ~FlagEnabled);
        if (IsInScene())
            DetachSubtreeFromScene();
    }
}

void oI3dGraphNode::AttachSubtreeToScene()
{
    oI3dGraphNode* pTop = this;
    oWalkSubtree(
        this,
        [pTop](oI3dGraphNode* a_pAt)
        {
            if (a_pAt != pTop && !a_pAt->IsEnabled())
                return false;
            a_pAt->m_uFlags |= FlagInScene;
            for (oI3dObject* pObject : a_pAt->m_lObjects)
            {
                pObject->m_bWantedVisible = pObject->ComputeWantedVisibility();
                if (pObject->m_bWantedVisible && pObject->m_pGraph)
                    pObject->m_pGraph->ShowObject(pObject);
            }
            return true;
        },
        [](oI3dGraphNode*) {});
}

void oI3dGraphNode::DetachSubtreeFromScene()
{
    oI3dGraphNode* pTop = this;
    oWalkSubtree(
        this,
        [pTop](oI3dGraphNode* a_pAt)
        {
            if (a_pAt != pTop && !a_pAt->IsEnabled())
                return false;
            a_pAt->m_uFlags = static_cast<uint8_t>(a_pAt->m_uFlags & ~FlagInScene);
            for (oI3dObject* pObject : a_pAt->m_lObjects)
            {
                if (!pObject->m_bWantedVisible)
                    continue;
                pObject->m_bWantedVisible = false;
                if (pObject->m_pGraph)
                    pObject->m_pGraph->HideObject(pObject);
            }
            return true;
        },
        [](oI3dGraphNode*) {});
}

bool oI3dGraphNode::IsGraphUpdating() const
{
    return m_pGraph && m_pGraph->IsUpdating();
}

void oI3dGraphNode::MarkDirtyNode()
{
    // Threads may mark the same nodes at once (outside the frame step): the
    // dirty bit is set by one atomic or, so one of them climbs or queues,
    // and the queued byte is read atomically here (the append sets it under
    // the graph's lock and looks again there). A node already dirty (the
    // common case: every refresh marks the nodes it recomputes) is seen by a
    // load, without the locked read-modify-write.
    std::atomic_ref<uint8_t> oFlags(m_uFlags);
    uint8_t uBefore = oFlags.load(std::memory_order_acquire);
    if (!(uBefore & FlagDirty))
        uBefore = oFlags.fetch_or(FlagDirty, std::memory_order_acq_rel);
    if (!(uBefore & FlagDirty))
    {
        if (m_iUpdateState == StateNested)
        {
            if (m_pUpdateRoot)
                m_pUpdateRoot->MarkDirtyNode();
        }
        else if (m_iUpdateState == StateTopLevel)
            QueueUpdate();
    }
    // Re-queues a branch dirtied during an update, or whose entry was cleared.
    if (m_iUpdateState == StateTopLevel && !std::atomic_ref<bool>(m_bQueued).load(std::memory_order_acquire) &&
        !IsGraphUpdating())
        QueueUpdate();
}

void oI3dGraphNode::QueueUpdate()
{
    if (m_pGraph)
        m_pGraph->AppendPending(this);
}

oCMatrix4& oI3dGraphNode::EditWorldTransform()
{
    if (!IsGraphUpdating())
        MarkDirtyNode();
    return m_m4World;
}

const oCMatrix4& oI3dGraphNode::IdentityMatrix()
{
    return oIdentityMatrix();
}

void oI3dGraphNode::NotifySubtreeChanged()
{
    oI3dGraphNode* pTop = this;
    oWalkSubtree(
        this,
        [pTop](oI3dGraphNode* a_pAt)
        {
            if (a_pAt != pTop)
            {
                a_pAt->UpdateWorldTransform();
                a_pAt->m_uFlags |= FlagDirty;
            }
            return true;
        },
        [](oI3dGraphNode*) {});
}

bool oI3dGraphNode::RefreshDirtyChain()
{
    if (!m_pParent)
        return false;
    // The chain of ancestors below the root, nearest last, without recursion.
    oCNodeWalkStack<oI3dGraphNode*, 32> vpChain;
    for (oI3dGraphNode* pAt = this; pAt->m_pParent; pAt = pAt->m_pParent)
        vpChain.Push(pAt);
    // A dirty ancestor whose world transform comes out as it was (it was
    // marked for a descendant's sake: an object's bounds, a child's move)
    // leaves its other descendants alone: walking them all at every read
    // would make reads below a node of many children cost as many
    // recomputations each. Once an ancestor moved, the rest of the chain
    // and its subtrees follow.
    bool bRecomputed = false;
    bool bMoved = false;
    for (uint32_t u = vpChain.Count(); u-- > 0;)
    {
        oI3dGraphNode* pAt = vpChain[u];
        if (!pAt->IsDirty() && !bMoved)
            continue;
        const oCMatrix4 m4Before = pAt->m_m4World;
        pAt->UpdateWorldTransform();
        pAt->m_uFlags |= FlagDirty;
        bRecomputed = true;
        if (!bMoved && std::memcmp(&m4Before, &pAt->m_m4World, sizeof(oCMatrix4)) == 0)
            continue;
        pAt->NotifySubtreeChanged();
        bMoved = true;
    }
    return bRecomputed;
}

void oI3dGraphNode::RecomputeNow(bool a_bClean)
{
    UpdateWorldTransform();
    m_uFlags = static_cast<uint8_t>(a_bClean ? (m_uFlags & ~FlagDirty) : (m_uFlags | FlagDirty));
}

oI3dGraphNode* oI3dGraphNode::GetGraphRoot() const
{
    return m_pGraph ? &m_pGraph->GetRoot() : nullptr;
}
