#pragma once

// The bodies of the layered quad trees; included by the two files that
// instantiate them (oCQuadTree2.cpp, oCQuadTree3.cpp).
#include "Engine/Scene/oTQuadTreeLayered.h"

#include "Kernel/Containers/oNodeListWalk.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"

#include <algorithm>
#include <new>

template <class Traits>
uint32_t oTSQuadTreeCell<Traits>::CountAgents() const
{
    uint32_t uCount = m_lInactive.GetCount();
    for (uint32_t i = 0; i < m_uLayerCount; ++i)
        uCount += m_plLayers[i].GetCount();
    return uCount;
}

template <class Traits>
void oTCQuadTreeAgent<Traits>::SetTransformedBox(const oCBox3& a_rLocal, const oCMatrix4& a_m4Transform)
{
    oCBox3 b3;
    b3.Transform(a_rLocal, a_m4Transform);
    SetBox(b3);
}

template <class Traits>
void oTCQuadTreeAgent<Traits>::StoreBox(const Box& a_rBox)
{
    if (Traits::SkipsSameBox && a_rBox == m_oBox)
        return;
    m_oBox = a_rBox;
    m_pTree->Relocate(*this);
}

template <class Traits>
void oTCQuadTreeAgent<Traits>::Enable()
{
    if (m_bEnabled)
        return;
    if (m_pCell)
        m_pCell->m_lInactive.Remove(this);
    m_bEnabled = true;
    if (m_pCell)
    {
        m_uJoined = ++m_pTree->m_uStamp;
        ListIn(*m_pCell).PushFront(this);
    }
}

template <class Traits>
void oTCQuadTreeAgent<Traits>::Disable()
{
    if (!m_bEnabled)
        return;
    if (m_pCell)
        ListIn(*m_pCell).Remove(this);
    m_bEnabled = false;
    if (m_pCell)
    {
        m_uJoined = ++m_pTree->m_uStamp;
        m_pCell->m_lInactive.PushFront(this);
    }
}

template <class Traits>
void oTCQuadTreeAgent<Traits>::DebugDraw(oIDebugDrawer& a_rDrawer)
{
    oCColor cColor = m_cDebugColor;
    if (!m_bEnabled)
    {
        float h, s, l;
        cColor.ToHsl(h, s, l);
        cColor.FromHsl(h, s, l * 0.5f);
        cColor.m_fA = m_cDebugColor.m_fA;
    }
    a_rDrawer.DrawAlignedBox(Traits::AgentDrawBox(m_oBox), cColor, 0.25f);
}

template <class Traits>
oTCQuadTree<Traits>::oTCQuadTree(uint32_t a_uLayerCount) : m_uLayerCount(a_uLayerCount)
{
    uint32_t uSlots = 1;
    while (uSlots < a_uLayerCount && uSlots < kuPooledLists)
        uSlots *= 2;
    m_uLayerSlots = a_uLayerCount > kuPooledLists ? a_uLayerCount : uSlots;
    m_oAgentPool.m_uNodeSize = sizeof(Agent);
    m_oLayerPool.m_uNodeSize = uint32_t(sizeof(oTCQuadTreeAgentList<Traits>) * m_uLayerSlots);
    m_oBlockPool.m_uNodeSize = uint32_t(sizeof(Cell) * 4);
    m_oRoot.m_pTree = this;
    GiveLayers(m_oRoot);
}

template <class Traits>
oTCQuadTree<Traits>::~oTCQuadTree()
{
    // Agents still alive belong to the tree's storage: they go with it.
    DestroyAgentsIn(m_oRoot);
    while (Agent* pAgent = m_lUnplaced.GetFirst())
        DestroyAgent(pAgent);
    FreeChildren(m_oRoot);
    TakeLayers(m_oRoot);
}

template <class Traits>
typename oTCQuadTree<Traits>::Agent* oTCQuadTree<Traits>::NewAgent()
{
    if constexpr (Traits::Pooled)
        return ::new (oNodeAllocatorTake(m_oAgentPool)) Agent();
    else
        return new Agent();
}

template <class Traits>
void oTCQuadTree<Traits>::FreeAgent(Agent* a_pAgent)
{
    if constexpr (Traits::Pooled)
    {
        a_pAgent->~Agent();
        oNodePoolRelease(m_oAgentPool.m_pPool, a_pAgent);
    }
    else
    {
        delete a_pAgent;
    }
}

template <class Traits>
void oTCQuadTree<Traits>::GiveLayers(Cell& a_rCell)
{
    using List = oTCQuadTreeAgentList<Traits>;
    if (Traits::Pooled && m_uLayerSlots <= kuPooledLists)
    {
        List* pLists = static_cast<List*>(oNodeAllocatorTake(m_oLayerPool));
        for (uint32_t i = 0; i < m_uLayerSlots; ++i)
            ::new (pLists + i) List();
        a_rCell.m_plLayers = pLists;
    }
    else
    {
        a_rCell.m_plLayers = new List[m_uLayerSlots];
    }
    a_rCell.m_uLayerCount = m_uLayerCount;
}

template <class Traits>
void oTCQuadTree<Traits>::TakeLayers(Cell& a_rCell)
{
    using List = oTCQuadTreeAgentList<Traits>;
    if (!a_rCell.m_plLayers)
        return;
    if (Traits::Pooled && m_uLayerSlots <= kuPooledLists)
    {
        for (uint32_t i = 0; i < m_uLayerSlots; ++i)
            a_rCell.m_plLayers[i].~List();
        oNodePoolRelease(m_oLayerPool.m_pPool, a_rCell.m_plLayers);
    }
    else
    {
        delete[] a_rCell.m_plLayers;
    }
    a_rCell.m_plLayers = nullptr;
    a_rCell.m_uLayerCount = 0;
}

template <class Traits>
typename oTCQuadTree<Traits>::Cell* oTCQuadTree<Traits>::NewChildren()
{
    Cell* pChildren;
    if constexpr (Traits::Pooled)
    {
        pChildren = static_cast<Cell*>(oNodeAllocatorTake(m_oBlockPool));
        for (uint32_t i = 0; i < 4; ++i)
            ::new (pChildren + i) Cell();
    }
    else
    {
        pChildren = new Cell[4];
    }
    for (uint32_t i = 0; i < 4; ++i)
    {
        pChildren[i].m_pTree = this;
        GiveLayers(pChildren[i]);
    }
    return pChildren;
}

template <class Traits>
void oTCQuadTree<Traits>::FreeChildBlock(Cell* a_pChildren)
{
    for (uint32_t i = 0; i < 4; ++i)
        TakeLayers(a_pChildren[i]);
    if constexpr (Traits::Pooled)
    {
        for (uint32_t i = 0; i < 4; ++i)
            a_pChildren[i].~Cell();
        oNodePoolRelease(m_oBlockPool.m_pPool, a_pChildren);
    }
    else
    {
        delete[] a_pChildren;
    }
}

template <class Traits>
void oTCQuadTree<Traits>::DestroyAgentsIn(Cell& a_rCell)
{
    if (a_rCell.m_pChildren)
        for (uint32_t i = 0; i < 4; ++i)
            DestroyAgentsIn(a_rCell.m_pChildren[i]);
    while (Agent* pAgent = a_rCell.m_lInactive.GetFirst())
        DestroyAgent(pAgent);
    for (uint32_t l = 0; l < a_rCell.m_uLayerCount; ++l)
        while (Agent* pAgent = a_rCell.m_plLayers[l].GetFirst())
            DestroyAgent(pAgent);
}

template <class Traits>
void oTCQuadTree<Traits>::WidenHeights(Cell* a_pCell, const Box& a_rBox)
{
    if constexpr (Traits::HasHeights)
    {
        for (Cell* pCell = a_pCell; pCell; pCell = pCell->m_pParent)
        {
            oCBox3& rBounds = pCell->m_oBounds;
            const float fMin = rBounds.m_v3Min.m_fY, fMax = rBounds.m_v3Max.m_fY;
            rBounds.m_v3Min.m_fY = std::min(fMin, a_rBox.m_v3Min.m_fY);
            rBounds.m_v3Max.m_fY = std::max(fMax, a_rBox.m_v3Max.m_fY);
            const bool bWidened = rBounds.m_v3Min.m_fY != fMin || rBounds.m_v3Max.m_fY != fMax;
            if (!bWidened || pCell->m_bPending)
                return;
            pCell->m_bPending = true;
        }
    }
}

template <class Traits>
void oTCQuadTree<Traits>::Place(Agent& a_rAgent, Cell& a_rCell)
{
    a_rAgent.m_pCell = &a_rCell;
    a_rAgent.m_uJoined = ++m_uStamp;
    a_rAgent.ListIn(a_rCell).PushFront(&a_rAgent);
    oTQuadCells<Cell>::Reach(a_rCell, a_rAgent.m_oBox);
    if constexpr (Traits::HasHeights)
    {
        a_rCell.m_bChanged = true;
        WidenHeights(&a_rCell, a_rAgent.m_oBox);
    }
}

template <class Traits>
void oTCQuadTree<Traits>::Unplace(Agent& a_rAgent)
{
    Cell* pCell = a_rAgent.m_pCell;
    a_rAgent.ListIn(*pCell).Remove(&a_rAgent);
    a_rAgent.m_pCell = nullptr;
    if constexpr (Traits::HasHeights)
    {
        pCell->m_bChanged = true;
        for (; pCell && !pCell->m_bPending; pCell = pCell->m_pParent)
            pCell->m_bPending = true;
    }
}

template <class Traits>
oIPartitioningAgent* oTCQuadTree<Traits>::CreateAgent(uint32_t a_uLayer, oIPartitioningAgent* a_pNear)
{
    if (a_uLayer >= m_uLayerCount)
        return nullptr;
    Agent* pAgent = NewAgent();
    pAgent->m_pTree = this;
    pAgent->m_uLayer = a_uLayer;
    Agent* pNear = static_cast<Agent*>(a_pNear);
    if (pNear && pNear->m_pCell)
    {
        pAgent->m_oBox = pNear->m_oBox;
        Place(*pAgent, *pNear->m_pCell);
    }
    else
    {
        m_lUnplaced.PushFront(pAgent);
    }
    ++m_uAgentCount;
    return pAgent;
}

template <class Traits>
void oTCQuadTree<Traits>::DestroyAgent(oIPartitioningAgent* a_pAgent)
{
    Agent* pAgent = static_cast<Agent*>(a_pAgent);
    if (!pAgent)
        return;
    --m_uAgentCount;
    if (pAgent->m_pCell)
        Unplace(*pAgent);
    else
        m_lUnplaced.Remove(pAgent);
    FreeAgent(pAgent);
}

template <class Traits>
oIPartitioningTraverser* oTCQuadTree<Traits>::CreateTraverser()
{
    oTCQuadTreeTraverser<Traits>* pTraverser = new oTCQuadTreeTraverser<Traits>();
    pTraverser->m_pTree = this;
    return pTraverser;
}

template <class Traits>
void oTCQuadTree<Traits>::DestroyTraverser(oIPartitioningTraverser* a_pTraverser)
{
    delete a_pTraverser;
}

template <class Traits>
void oTCQuadTree<Traits>::Relocate(Agent& a_rAgent)
{
    if (!a_rAgent.m_pCell)
    {
        m_lUnplaced.Remove(&a_rAgent);
        Place(a_rAgent, *m_oRoot.FindCell(a_rAgent.m_oBox));
        return;
    }
    Cell* pTarget = oTQuadCells<Cell>::RelocationTarget(a_rAgent.m_pCell, a_rAgent.m_oBox);
    if (pTarget == a_rAgent.m_pCell)
    {
        oTQuadCells<Cell>::Reach(*pTarget, a_rAgent.m_oBox);
        WidenHeights(pTarget, a_rAgent.m_oBox);
        return;
    }
    Unplace(a_rAgent);
    Place(a_rAgent, *pTarget);
}

template <class Traits>
void oTCQuadTree<Traits>::Split(Cell& a_rCell)
{
    Cell* pChildren = NewChildren();
    oTQuadCells<Cell>::LinkChildren(a_rCell, pChildren);
    // The cell keeps the agents that cross a centre line: its reach is theirs.
    a_rCell.m_oReach.Clear();
    auto MoveList = [&](oTCQuadTreeAgentList<Traits>& a_rList)
    {
        oCTSafeIterator<Agent> it(a_rList);
        while (Agent* pAgent = it.Get())
        {
            const int iChild = a_rCell.ChildIndexFor(pAgent->m_oBox);
            if (iChild < 0)
            {
                oTQuadCells<Cell>::Reach(a_rCell, pAgent->m_oBox);
            }
            else
            {
                a_rList.Remove(pAgent);
                Cell& rChild = pChildren[iChild];
                pAgent->m_pCell = &rChild;
                pAgent->ListIn(rChild).PushFront(pAgent);
                oTQuadCells<Cell>::Reach(rChild, pAgent->m_oBox);
                if constexpr (Traits::HasHeights)
                {
                    rChild.m_oBounds.m_v3Min.m_fY = std::min(rChild.m_oBounds.m_v3Min.m_fY, pAgent->m_oBox.m_v3Min.m_fY);
                    rChild.m_oBounds.m_v3Max.m_fY = std::max(rChild.m_oBounds.m_v3Max.m_fY, pAgent->m_oBox.m_v3Max.m_fY);
                }
            }
            it.Next();
        }
    };
    for (uint32_t l = 0; l < m_uLayerCount; ++l)
        MoveList(a_rCell.m_plLayers[l]);
    MoveList(a_rCell.m_lInactive);
}

template <class Traits>
void oTCQuadTree<Traits>::FreeChildren(Cell& a_rCell)
{
    if (!a_rCell.m_pChildren)
        return;
    for (uint32_t i = 0; i < 4; ++i)
        FreeChildren(a_rCell.m_pChildren[i]);
    FreeChildBlock(a_rCell.m_pChildren);
    a_rCell.m_pChildren = nullptr;
}

template <class Traits>
uint32_t oTCQuadTree<Traits>::Rebalance(Cell& a_rCell, uint32_t a_uDepth)
{
    // Every agent counts, disabled or not; merged children hold none, so
    // nothing moves when they go.
    auto fnCount = [](const Cell& a_rC) { return a_rC.CountAgents(); };
    auto fnSplit = [this](Cell& a_rC) { Split(a_rC); };
    auto fnMerge = [this](Cell& a_rC) { FreeChildren(a_rC); };
    auto fnDone = [](Cell& a_rC)
    {
        if constexpr (Traits::HasHeights)
        {
            // The height range: the cell's own agents and its children's ranges.
            oCBox3& rBounds = a_rC.m_oBounds;
            rBounds.m_v3Min.m_fY = FLT_MAX;
            rBounds.m_v3Max.m_fY = -FLT_MAX;
            auto Unite = [&](float a_fMin, float a_fMax)
            {
                rBounds.m_v3Min.m_fY = std::min(rBounds.m_v3Min.m_fY, a_fMin);
                rBounds.m_v3Max.m_fY = std::max(rBounds.m_v3Max.m_fY, a_fMax);
            };
            auto UniteList = [&](oTCQuadTreeAgentList<Traits>& a_rList)
            {
                for (Agent* p = a_rList.GetFirst(); p;
                     p = p->oCTSafeNode<Agent>::m_pNext == oListEnd<Agent>() ? nullptr : p->oCTSafeNode<Agent>::m_pNext)
                    Unite(p->m_oBox.m_v3Min.m_fY, p->m_oBox.m_v3Max.m_fY);
            };
            UniteList(a_rC.m_lInactive);
            for (uint32_t l = 0; l < a_rC.m_uLayerCount; ++l)
                UniteList(a_rC.m_plLayers[l]);
            if (a_rC.m_pChildren)
                for (uint32_t i = 0; i < 4; ++i)
                    Unite(a_rC.m_pChildren[i].m_oBounds.m_v3Min.m_fY, a_rC.m_pChildren[i].m_oBounds.m_v3Max.m_fY);
            a_rC.m_bChanged = false;
            a_rC.m_bPending = false;
        }
    };
    return oTQuadCells<Cell>::Rebalance(a_rCell, a_uDepth, kuThreshold, kuMaxDepth, fnCount, fnSplit, fnMerge, fnDone);
}

template <class Traits>
void oTCQuadTree<Traits>::DrawCell(oIDebugDrawer& a_rDrawer, const Cell& a_rCell, uint32_t a_uDepth) const
{
    oCBox3 b3;
    oCColor cColor(0.75f, 0.75f, 0.75f, 1.0f);
    const bool bDescend = Traits::CellDrawBox(a_rCell.m_oBounds, a_uDepth, b3, cColor);
    a_rDrawer.DrawAlignedBox(b3, cColor, 1.0f);
    if (bDescend && a_rCell.m_pChildren)
        for (uint32_t i = 0; i < 4; ++i)
            DrawCell(a_rDrawer, a_rCell.m_pChildren[i], a_uDepth + 1);
}

template <class Traits>
void oTCQuadTree<Traits>::DrawAgentsIn(oIDebugDrawer& a_rDrawer, const Cell& a_rCell) const
{
    auto DrawList = [&](const oTCQuadTreeAgentList<Traits>& a_rList)
    {
        for (Agent* p = a_rList.GetFirst(); p;
             p = p->oCTSafeNode<Agent>::m_pNext == oListEnd<Agent>() ? nullptr : p->oCTSafeNode<Agent>::m_pNext)
            p->DebugDraw(a_rDrawer);
    };
    for (uint32_t l = 0; l < a_rCell.m_uLayerCount; ++l)
        DrawList(a_rCell.m_plLayers[l]);
    DrawList(a_rCell.m_lInactive);
    if (a_rCell.m_pChildren)
        for (uint32_t i = 0; i < 4; ++i)
            DrawAgentsIn(a_rDrawer, a_rCell.m_pChildren[i]);
}

template <class Traits>
void oTCQuadTree<Traits>::DebugDraw(oIDebugDrawer& a_rDrawer)
{
    DrawCell(a_rDrawer, m_oRoot, 0);
    DrawAgentsIn(a_rDrawer, m_oRoot);
}

template <class Traits>
bool oTCQuadTreeTraverser<Traits>::VisitCell(oTSQuadTreeCell<Traits>& a_rCell, const oCLifeGuard& a_rAlive,
                                             uint64_t a_uStart)
{
    using Agent = oTCQuadTreeAgent<Traits>;
    oTCQuadTree<Traits>& rTree = *a_rCell.m_pTree;
    // Cells stay while traversals run (Rebalance waits), so the cell and its
    // layer lists outlive every callback but the tree's destruction.
    auto fnVisit = [&](Agent& a_rAgent)
    {
        if (!a_rAlive.IsAlive() || a_rAgent.m_uJoined > a_uStart)
            return;
        if (&a_rAgent != m_pExcluded && Traits::Overlaps(m_oQueryBox, a_rAgent.m_oBox))
            m_pCallback(*this, a_rAgent);
    };
    auto VisitLayer = [&](uint32_t a_uLayer)
    {
        if (a_uLayer >= a_rCell.m_uLayerCount)
            return true;
        const oTCQuadTreeAgentList<Traits>& rList = a_rCell.m_plLayers[a_uLayer];
        return oWalkLinkedElements(rList.GetNodes(), rTree.m_oLife, fnVisit) && a_rAlive.IsAlive();
    };
    // The filter is read again after each layer: a callback may change it.
    if (m_vLayerFilter.Count() == 0)
    {
        for (uint32_t l = 0; l < a_rCell.m_uLayerCount; ++l)
            if (!VisitLayer(l))
                return false;
    }
    else
    {
        for (uint32_t u = 0; u < m_vLayerFilter.Count(); ++u)
            if (!VisitLayer(m_vLayerFilter[u]))
                return false;
    }
    return true;
}

template <class Traits>
void oTCQuadTreeTraverser<Traits>::TraverseAround(Callback a_pCallback, oIPartitioningAgent* a_pAgent,
                                                  uint32_t a_uUserValue)
{
    if (m_bTraversing)
        return;
    const oTCQuadTreeAgent<Traits>* pAgent = static_cast<const oTCQuadTreeAgent<Traits>*>(a_pAgent);
    m_pCallback = a_pCallback;
    m_uUserValue = a_uUserValue;
    m_oQueryBox = pAgent->m_oBox;
    m_pExcluded = pAgent;
    if (pAgent->m_pCell && a_pCallback)
    {
        oTCQuadTree<Traits>* pTree = pAgent->m_pTree;
        const oCLifeGuard oTreeAlive(pTree->m_oLife);
        const oCLifeGuard oAlive(m_oLife);
        const uint64_t uStart = ++pTree->m_uStamp;
        ++pTree->m_uTraversals;
        m_bTraversing = true;
        auto fnVisit = [&](oTSQuadTreeCell<Traits>& a_rCell) { return VisitCell(a_rCell, oAlive, uStart); };
        oTQuadCells<oTSQuadTreeCell<Traits>>::VisitAround(pAgent->m_pCell, oQuadPlaneBox(m_oQueryBox), fnVisit);
        if (oTreeAlive.IsAlive())
            --pTree->m_uTraversals;
        if (!oAlive.IsAlive())
            return;
        m_bTraversing = false;
    }
    m_oQueryBox = Traits::ResetBox();
    m_pExcluded = nullptr;
    m_pCallback = nullptr;
    m_uUserValue = 0;
}
