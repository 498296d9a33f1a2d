#include "Engine/Scene/oCSceneGraph.h"

#include "Kernel/Threads/oThread.h"
#include "Engine/Scene/oSceneInserterTaskSets.h"

#include <atomic>
#include <cassert>

uint32_t oSSceneVisibilityLists::ListOfClass(uint32_t a_uClassHash)
{
    constexpr uint32_t ParticleHolder = 7864456;
    switch (a_uClassHash)
    {
    case 4803:
    case 82212200:
        return ListTrails;
    case 5632:
        return ListSkinned;
    case 307215880:
        return ListBeams;
    case ParticleHolder:
        return ListParticles;
    default:
        return a_uClassHash < ParticleHolder ? ListGraphic : ListInstances;
    }
}

oCSceneGraph::oCSceneGraph() : oIScheduleStep(Priority), m_oRoot(this)
{
    m_oRoot.m_iUpdateState = oI3dGraphNode::StateRoot;
}

oCSceneGraph::~oCSceneGraph()
{
    // A node edit that called out and stands on the graph stops here.
    m_oLife.Invalidate();
    ClearPrimitiveBatches();
    m_vListeners.Clear();
    // Every node and object still in the tree goes while the lists, the
    // locks and the pending vector still exist (nothing else is done on
    // them whatever the answers say).
    (void)m_oRoot.DeleteAllChildren();
    (void)m_oRoot.DeleteAllObjects();
    m_oLists.m_vpSwitchRequests.Clear();
    m_vpPending.Clear();
}

oSPrimitiveBatch* oCSceneGraph::AddPrimitiveBatch()
{
    oSPrimitiveBatch* pBatch;
    if (m_lSpareBatches.GetCount() > 0)
    {
        pBatch = oPopListNodeFront(m_lSpareBatches);
        pBatch->DropContents();
        pBatch->Reset();
        pBatch->m_pSource = nullptr;
        pBatch->m_pMaterial = nullptr;
        pBatch->m_uBatchValue = 0;
        pBatch->m_fMaxDistance = 3.4028235e38f;
        pBatch->m_bUnlit = pBatch->m_bReceivesShadows = pBatch->m_bCastsShadows = false;
    }
    else
    {
        pBatch = m_oBatches.NewNode();
    }
    oPushListNodeFront(m_oBatches.m_oList, pBatch);
    return pBatch;
}

void oCSceneGraph::RemovePrimitiveBatch(oSPrimitiveBatch* a_pBatch)
{
    assert(a_pBatch->GetList() == &m_oBatches.m_oList && "a batch of this graph");
    oUnlinkListNode(m_oBatches.m_oList, a_pBatch);
    oPushListNodeFront(m_lSpareBatches, a_pBatch);
}

void oCSceneGraph::ResetPrimitiveBatches()
{
    for (oSPrimitiveBatch* p = m_oBatches.m_oList.GetFirst(); p != oListEnd<oSPrimitiveBatch>(); p = p->m_pNext)
        p->Reset();
}

uint32_t oCSceneGraph::SubmitPrimitiveBatches(oIDrawPrimitiveHandler& a_rHandler)
{
    uint32_t uCount = 0;
    for (oSPrimitiveBatch* p = m_oBatches.m_oList.GetFirst(); p != oListEnd<oSPrimitiveBatch>(); p = p->m_pNext)
        if (p->m_pSource)
        {
            a_rHandler.HandlePrimitive(p->MakePrimitive());
            ++uCount;
        }
    return uCount;
}

void oCSceneGraph::ClearPrimitiveBatches()
{
    for (oCTNodeList<oSPrimitiveBatch, 0>* pList : {&m_oBatches.m_oList, &m_lSpareBatches})
        while (pList->GetCount() > 0)
            m_oBatches.DeleteNode(oPopListNodeFront(*pList));
}

void oCSceneGraph::Run(const oSTime& a_rTime)
{
    // A nested step that destroyed the graph (its scheduler a member) ends the run.
    if (m_pStepHost == &m_oNestedScheduler && !m_oNestedScheduler.Run(a_rTime))
        return;
    ApplySwitchRequests();
    m_bUpdating = true;
    ProcessPending();
    m_bUpdating = false;
}

void oCSceneGraph::RunOwned(const oSTime& a_rTime)
{
    if (!m_oNestedScheduler.Run(a_rTime))
        return;
    ApplySwitchRequests();
    m_bUpdating = true;
    ProcessPending();
    m_bUpdating = false;
}

void oCSceneGraph::OnContentChanged()
{
    for (oI3dGraphNode* pNode : m_oRoot.m_lChildren)
        pNode->MarkDirtyNode();
}

void oCSceneGraph::AppendPending(oI3dGraphNode* a_pNode)
{
    assert(!(m_bUpdating && !oIsMainThread()) && "no node is marked off the main thread during the frame step");
    m_oPendingLock.Enter();
    if (!a_pNode->m_bQueued)
    {
        // Read without the lock by markers (MarkDirtyNode).
        std::atomic_ref<bool>(a_pNode->m_bQueued).store(true, std::memory_order_release);
        a_pNode->m_iPendingIndex = static_cast<int32_t>(m_vpPending.Count());
        m_vpPending.Add(a_pNode);
    }
    m_oPendingLock.Leave();
}

bool oCSceneGraph::ClearPendingEntry(int32_t a_iIndex)
{
    if (a_iIndex < 0 || static_cast<uint32_t>(a_iIndex) >= m_vpPending.Count())
        return false;
    m_vpPending[static_cast<uint32_t>(a_iIndex)] = nullptr;
    return true;
}

void oCSceneGraph::UpdateSubtree(oI3dGraphNode* a_pTop)
{
    // Transforms top-down (each node before its children), the objects'
    // world bounds once the node's children are done. The walk goes down
    // through first children and on through siblings and parents, so it
    // needs no stack and any number of threads may walk separate branches.
    oI3dGraphNode* pNode = a_pTop;
    for (;;)
    {
        pNode->UpdateWorldTransform();
        pNode->m_uFlags = static_cast<uint8_t>(pNode->m_uFlags & ~oI3dGraphNode::FlagDirty);
        if (pNode->m_lChildren.m_uCount)
        {
            pNode = pNode->m_lChildren.m_pFirst;
            continue;
        }
        for (;;)
        {
            for (oI3dObject* pObject : pNode->m_lObjects)
            {
                pObject->m_bBoundsDirty = false;
                pObject->ComputeWorldBounds();
            }
            if (pNode == a_pTop)
                return;
            oI3dGraphNode* pNext = oListNodeOf<0>(pNode).m_pNext;
            if (pNext != oListEnd<oI3dGraphNode>())
            {
                pNode = pNext;
                break;
            }
            pNode = pNode->m_pParent;
        }
    }
}

void oCSceneGraph::ProcessPending()
{
    // The count is read again each time: a node queued by the main thread
    // while the branches are walked is processed in this pass.
    for (uint32_t u = 0; u < m_vpPending.Count(); ++u)
    {
        oI3dGraphNode* pNode = m_vpPending[u];
        if (!pNode)
            continue;
        UpdateSubtree(pNode);
        pNode->m_bQueued = false;
        pNode->m_iPendingIndex = -1;
    }
    m_vpPending.Clear();
    for (oI3dObject* pObject : m_oRoot.m_lObjects)
    {
        if (!pObject->m_bBoundsDirty)
            continue;
        pObject->m_bBoundsDirty = false;
        pObject->ComputeWorldBounds();
    }
}

bool oCSceneGraph::CallListeners(oI3dObject* a_pObject, bool a_bAttached)
{
    const oSGraphObjectEvent oEvent{this, a_pObject, static_cast<uint8_t>(a_bAttached ? 1 : 0)};
    // The list goes with the graph: its answer is the graph's.
    return m_vListeners.ForEach([&oEvent](const oSListener& a_rListener)
                                { a_rListener.m_pfnCallback(a_rListener.m_pReceiver, oEvent); });
}

bool oCSceneGraph::OnObjectAttached(oI3dObject* a_pObject)
{
    // Joined already by a nested attach, or left again, while its hook ran.
    if (a_pObject->m_pGraph != this || oListNodeOf<1>(a_pObject).IsLinked())
        return true;
    {
        const oCLifeGuard oOnNode(a_pObject->GetListEntry());
        if (!CallListeners(a_pObject, true))
            return false;
        // Detached (or deleted) by a listener: it left with its own notice.
        if (!oOnNode.IsAlive() || a_pObject->m_pGraph != this || oListNodeOf<1>(a_pObject).IsLinked())
            return true;
    }
    a_pObject->m_uVisibleList = static_cast<uint8_t>(oSSceneVisibilityLists::ListOfClass(a_pObject->GetClassHash()));
    if (a_pObject->m_bWantedVisible)
    {
        a_pObject->m_bAppliedVisible = true;
        oPushListNodeFront<1>(m_oLists.m_alVisible[a_pObject->m_uVisibleList], a_pObject);
        m_oLists.m_bVisitOrderStale.store(true, std::memory_order_relaxed);
    }
    else
        oPushListNodeFront<1>(m_oLists.m_lHidden, a_pObject);
    return true;
}

bool oCSceneGraph::OnObjectDetached(oI3dObject* a_pObject)
{
    {
        const oCLifeGuard oOnNode(a_pObject->GetListEntry());
        if (!CallListeners(a_pObject, false))
            return false;
        // Detached or deleted by a listener, or made to leave this graph
        // (its node moved, and perhaps into another graph): that left the
        // lists already.
        if (!oOnNode.IsAlive() || a_pObject->m_pGraph != this)
            return true;
    }
    UnlistObject(a_pObject);
    return true;
}

void oCSceneGraph::UnlistObject(oI3dObject* a_pObject)
{
    // From the list it is in (the one its applied visibility names), and
    // only from a list of this graph.
    oCTNodeList<oI3dObject, 1>* const pList = oListNodeOf<1>(a_pObject).GetList();
    oCTNodeList<oI3dObject, 1>& rVisible = m_oLists.m_alVisible[a_pObject->m_uVisibleList];
    if (pList == &rVisible)
    {
        oUnlinkListNode<1>(rVisible, a_pObject);
        m_oLists.m_bVisitOrderStale.store(true, std::memory_order_relaxed);
    }
    else if (pList == &m_oLists.m_lHidden)
        oUnlinkListNode<1>(m_oLists.m_lHidden, a_pObject);
    a_pObject->m_bAppliedVisible = false;
}

void oCSceneGraph::MoveObject(oI3dObject* a_pObject, bool a_bVisible)
{
    // Not listed: it is joining (its insertion follows its wanted
    // visibility) or leaving, while a hook or a listener runs.
    if (!oListNodeOf<1>(a_pObject).IsLinked())
        return;
    oCTNodeList<oI3dObject, 1>& rVisible = m_oLists.m_alVisible[a_pObject->m_uVisibleList];
    oCTNodeList<oI3dObject, 1>& rFrom = a_pObject->m_bAppliedVisible ? rVisible : m_oLists.m_lHidden;
    oCTNodeList<oI3dObject, 1>& rTo = a_bVisible ? rVisible : m_oLists.m_lHidden;
    a_pObject->m_bAppliedVisible = a_bVisible;
    oUnlinkListNode<1>(rFrom, a_pObject);
    oPushListNodeFront<1>(rTo, a_pObject);
    m_oLists.m_bVisitOrderStale.store(true, std::memory_order_relaxed);
}

void oCSceneGraph::SwitchObject(oI3dObject* a_pObject)
{
    if (oIsMainThread())
    {
        if (a_pObject->m_bAppliedVisible != a_pObject->m_bWantedVisible)
            MoveObject(a_pObject, a_pObject->m_bWantedVisible);
        return;
    }
    m_oLists.m_oSwitchLock.Enter();
    if (!a_pObject->m_bSwitchRequested)
        m_oLists.m_vpSwitchRequests.Add(a_pObject);
    a_pObject->m_bSwitchRequested = true;
    m_oLists.m_oSwitchLock.Leave();
}

bool oCSceneGraph::IsSwitchRequested(const oI3dObject* a_pObject) const
{
    for (const oI3dObject* pObject : m_oLists.m_vpSwitchRequests)
        if (pObject == a_pObject)
            return true;
    return false;
}

void oCSceneGraph::RemoveSwitchRequest(oI3dObject* a_pObject)
{
    m_oLists.m_oSwitchLock.Enter();
    m_oLists.m_vpSwitchRequests.Remove(a_pObject);
    a_pObject->m_bSwitchRequested = false;
    m_oLists.m_oSwitchLock.Leave();
}

void oCSceneGraph::ApplySwitchRequests()
{
    m_oLists.m_bSwitching = true;
    m_oLists.m_oSwitchLock.Enter();
    for (oI3dObject* pObject : m_oLists.m_vpSwitchRequests)
    {
        if (pObject->m_bWantedVisible != pObject->m_bAppliedVisible)
            MoveObject(pObject, pObject->m_bWantedVisible);
        pObject->m_bSwitchRequested = false;
    }
    m_oLists.m_vpSwitchRequests.Clear();
    m_oLists.m_oSwitchLock.Leave();
    m_oLists.m_bSwitching = false;
}

void oCSceneGraph::AddListener(void* a_pReceiver, oFnListener a_pfnCallback)
{
    m_vListeners.Add(oSListener{a_pReceiver, a_pfnCallback});
}

void oCSceneGraph::RemoveListener(void* a_pReceiver, oFnListener a_pfnCallback)
{
    m_vListeners.Remove(oSListener{a_pReceiver, a_pfnCallback});
}

namespace
{
constexpr uint32_t kauSceneVisitOrder[oSSceneVisibilityLists::VisibleListCount] = {
    oSSceneVisibilityLists::ListTrails,    oSSceneVisibilityLists::ListSkinned,
    oSSceneVisibilityLists::ListInstances, oSSceneVisibilityLists::ListGraphic,
    oSSceneVisibilityLists::ListParticles, oSSceneVisibilityLists::ListBeams,
};
} // namespace

const oCTVector<oI3dObject*>& oCSceneGraph::GetVisitOrder()
{
    // Views may visit from their own threads; the lists change on the main
    // thread only, never during a visit.
    if (m_oLists.m_bVisitOrderStale.load(std::memory_order_acquire))
    {
        m_oLists.m_oVisitOrderLock.Enter();
        if (m_oLists.m_bVisitOrderStale.load(std::memory_order_relaxed))
        {
            oCTVector<oI3dObject*>& rvpOrder = m_oLists.m_vpVisitOrder;
            uint32_t uCount = 0;
            for (const oCTNodeList<oI3dObject, 1>& rList : m_oLists.m_alVisible)
                uCount += rList.GetCount();
            rvpOrder.SetCount(0);
            if (rvpOrder.Capacity() < uCount)
                rvpOrder.SetCapacity(uCount);
            for (uint32_t uList : kauSceneVisitOrder)
                for (oI3dObject* pObject : m_oLists.m_alVisible[uList])
                    rvpOrder.Add(pObject);
            m_oLists.m_bVisitOrderStale.store(false, std::memory_order_release);
        }
        m_oLists.m_oVisitOrderLock.Leave();
    }
    return m_oLists.m_vpVisitOrder;
}

void oCSceneGraph::InsertVisibleObjects(oIDrawPrimitiveHandler& a_rHandler)
{
    const oCTVector<oI3dObject*>& rvpOrder = GetVisitOrder();
    oCObjectInserterTaskSet oObjects(rvpOrder.Data(), rvpOrder.Count(), a_rHandler);
    oObjects.Execute(0, 1, 0);
    // All shadow insertions of the frame before any pass insertion.
    oCPrimimiveInserterTaskSet oPrimitives(a_rHandler);
    oPrimitives.Execute(oCPrimimiveInserterTaskSet::TaskShare, oCPrimimiveInserterTaskSet::TaskShare + 1, 0);
    oPrimitives.Execute(oCPrimimiveInserterTaskSet::TaskInsert, oCPrimimiveInserterTaskSet::TaskInsert + 1, 0);
    a_rHandler.OnInsertionPhasesDone();
    a_rHandler.m_vPrimitives.SetCount(0);
}
