#include "Engine/Scene/oCQuadTree2.h"

#include <algorithm>

void oSQuadTree2Cell::SetLayers(uint32_t a_uCount)
{
    m_plLayers = new oCQuadTree2AgentList[a_uCount ? a_uCount : 1];
    m_uLayerCount = a_uCount;
}

uint32_t oSQuadTree2Cell::CountAgents() const
{
    uint32_t uCount = m_lInactive.GetCount();
    for (uint32_t i = 0; i < m_uLayerCount; ++i)
        uCount += m_plLayers[i].GetCount();
    return uCount;
}

bool oSQuadTree2Cell::Contains(const oSQuadBox2& a_rBox) const
{
    return a_rBox.m_fMinX >= m_oBounds.m_fMinX && a_rBox.m_fMinY >= m_oBounds.m_fMinY && m_oBounds.m_fMaxX >= a_rBox.m_fMaxX &&
           m_oBounds.m_fMaxY >= a_rBox.m_fMaxY;
}

int oSQuadTree2Cell::ChildIndexFor(const oSQuadBox2& a_rBox) const
{
    const float cx = (m_oBounds.m_fMinX + m_oBounds.m_fMaxX) * 0.5f;
    const float cy = (m_oBounds.m_fMinY + m_oBounds.m_fMaxY) * 0.5f;
    int iIndex = 0;
    if (a_rBox.m_fMinX >= cx)
        iIndex = 2;
    else if (!(a_rBox.m_fMaxX < cx))
        return -1;
    if (a_rBox.m_fMinY >= cy)
        iIndex += 1;
    else if (!(a_rBox.m_fMaxY < cy))
        return -1;
    return iIndex;
}

oSQuadTree2Cell* oSQuadTree2Cell::FindCell(const oSQuadBox2& a_rBox)
{
    oSQuadTree2Cell* pCell = this;
    while (pCell->m_pChildren)
    {
        const int iChild = pCell->ChildIndexFor(a_rBox);
        if (iChild < 0)
            break;
        pCell = &pCell->m_pChildren[iChild];
    }
    return pCell;
}

void oCQuadTree2Agent::SetBox2(const oSQuadBox2& a_rBox)
{
    if (a_rBox == m_oBox)
        return;
    m_oBox = a_rBox;
    m_pTree->Relocate(*this);
}

void oCQuadTree2Agent::SetBox(const oCBox3& a_rBox)
{
    SetBox2(oSQuadBox2{a_rBox.m_v3Min.m_fX, a_rBox.m_v3Min.m_fZ, a_rBox.m_v3Max.m_fX, a_rBox.m_v3Max.m_fZ});
}

void oCQuadTree2Agent::SetTransformedBox(const oCBox3& a_rLocal, const oCMatrix4& a_m4Transform)
{
    oCBox3 b3;
    b3.Transform(a_rLocal, a_m4Transform);
    SetBox(b3);
}

void oCQuadTree2Agent::SetSphere(const oCVec3& a_v3Centre, float a_fRadius)
{
    SetBox2(oSQuadBox2{a_v3Centre.m_fX - a_fRadius, a_v3Centre.m_fZ - a_fRadius, a_v3Centre.m_fX + a_fRadius,
                       a_v3Centre.m_fZ + a_fRadius});
}

void oCQuadTree2Agent::Enable()
{
    if (m_bEnabled)
        return;
    if (m_pCell)
        m_pCell->m_lInactive.Remove(this);
    m_bEnabled = true;
    if (m_pCell)
        ListIn(*m_pCell).PushFront(this);
}

void oCQuadTree2Agent::Disable()
{
    if (!m_bEnabled)
        return;
    if (m_pCell)
        ListIn(*m_pCell).Remove(this);
    m_bEnabled = false;
    if (m_pCell)
        m_pCell->m_lInactive.PushFront(this);
}

oCQuadTree2::oCQuadTree2(uint32_t a_uLayerCount) : m_uLayerCount(a_uLayerCount)
{
    m_oRoot.m_pTree = this;
    m_oRoot.SetLayers(a_uLayerCount);
}

void oCQuadTree2::DestroyAgentsIn(oSQuadTree2Cell& a_rCell)
{
    if (a_rCell.m_pChildren)
        for (uint32_t i = 0; i < 4; ++i)
            DestroyAgentsIn(a_rCell.m_pChildren[i]);
    while (oCQuadTree2Agent* pAgent = a_rCell.m_lInactive.GetFirst())
        DestroyAgent(pAgent);
    for (uint32_t l = 0; l < a_rCell.m_uLayerCount; ++l)
        while (oCQuadTree2Agent* pAgent = a_rCell.m_plLayers[l].GetFirst())
            DestroyAgent(pAgent);
}

oCQuadTree2::~oCQuadTree2()
{
    // Agents still alive belong to the tree's storage: they go with it.
    DestroyAgentsIn(m_oRoot);
    while (oCQuadTree2Agent* pAgent = m_lUnplaced.GetFirst())
        DestroyAgent(pAgent);
    FreeChildren(m_oRoot);
}

oIPartitioningAgent* oCQuadTree2::CreateAgent(uint32_t a_uLayer, oIPartitioningAgent* a_pNear)
{
    if (a_uLayer >= m_uLayerCount)
        return nullptr;
    oCQuadTree2Agent* pAgent = new oCQuadTree2Agent();
    pAgent->m_pTree = this;
    pAgent->m_uLayer = a_uLayer;
    oCQuadTree2Agent* pNear = static_cast<oCQuadTree2Agent*>(a_pNear);
    if (pNear && pNear->m_pCell)
    {
        pAgent->m_oBox = pNear->m_oBox;
        pAgent->m_pCell = pNear->m_pCell;
        pNear->m_pCell->m_lInactive.PushFront(pAgent);
    }
    else
    {
        m_lUnplaced.PushFront(pAgent);
    }
    ++m_uAgentCount;
    return pAgent;
}

void oCQuadTree2::DestroyAgent(oIPartitioningAgent* a_pAgent)
{
    oCQuadTree2Agent* pAgent = static_cast<oCQuadTree2Agent*>(a_pAgent);
    if (!pAgent)
        return;
    --m_uAgentCount;
    if (pAgent->m_pCell)
        pAgent->ListIn(*pAgent->m_pCell).Remove(pAgent);
    else
        m_lUnplaced.Remove(pAgent);
    delete pAgent;
}

oIPartitioningTraverser* oCQuadTree2::CreateTraverser()
{
    oCQuadTree2Traverser* pTraverser = new oCQuadTree2Traverser();
    pTraverser->m_pTree = this;
    return pTraverser;
}

void oCQuadTree2::DestroyTraverser(oIPartitioningTraverser* a_pTraverser)
{
    delete a_pTraverser;
}

void oCQuadTree2::Relocate(oCQuadTree2Agent& a_rAgent)
{
    if (!a_rAgent.m_pCell)
    {
        m_lUnplaced.Remove(&a_rAgent);
        a_rAgent.m_pCell = m_oRoot.FindCell(a_rAgent.m_oBox);
        a_rAgent.ListIn(*a_rAgent.m_pCell).PushFront(&a_rAgent);
        return;
    }
    oSQuadTree2Cell* pCell = a_rAgent.m_pCell;
    while (pCell->m_pParent && !pCell->Contains(a_rAgent.m_oBox))
        pCell = pCell->m_pParent;
    oSQuadTree2Cell* pTarget = pCell->FindCell(a_rAgent.m_oBox);
    if (pTarget == a_rAgent.m_pCell)
        return;
    a_rAgent.ListIn(*a_rAgent.m_pCell).Remove(&a_rAgent);
    a_rAgent.m_pCell = pTarget;
    a_rAgent.ListIn(*pTarget).PushFront(&a_rAgent);
}

void oCQuadTree2::Split(oSQuadTree2Cell& a_rCell)
{
    oSQuadTree2Cell* pChildren = new oSQuadTree2Cell[4];
    const oSQuadBox2& b = a_rCell.m_oBounds;
    const float cx = (b.m_fMinX + b.m_fMaxX) * 0.5f, cy = (b.m_fMinY + b.m_fMaxY) * 0.5f;
    for (uint32_t i = 0; i < 4; ++i)
    {
        oSQuadTree2Cell& rChild = pChildren[i];
        rChild.m_pTree = this;
        rChild.m_pParent = &a_rCell;
        rChild.m_uIndex = i;
        rChild.SetLayers(m_uLayerCount);
        rChild.m_oBounds = oSQuadBox2{(i & 2) ? cx : b.m_fMinX, (i & 1) ? cy : b.m_fMinY, (i & 2) ? b.m_fMaxX : cx,
                                      (i & 1) ? b.m_fMaxY : cy};
    }
    a_rCell.m_pChildren = pChildren;
    struct oSLists
    {
        static oCQuadTree2AgentList& Own(oSQuadTree2Cell& a_rCell, oCQuadTree2Agent* a_pAgent)
        {
            return a_pAgent->m_bEnabled ? a_rCell.m_plLayers[a_pAgent->m_uLayer] : a_rCell.m_lInactive;
        }
    };
    for (uint32_t l = 0; l < m_uLayerCount; ++l)
    {
        oCTSafeIterator<oCQuadTree2Agent> it(a_rCell.m_plLayers[l]);
        while (oCQuadTree2Agent* pAgent = it.Get())
        {
            const int iChild = a_rCell.ChildIndexFor(pAgent->m_oBox);
            if (iChild >= 0)
            {
                a_rCell.m_plLayers[l].Remove(pAgent);
                pAgent->m_pCell = &pChildren[iChild];
                oSLists::Own(pChildren[iChild], pAgent).PushFront(pAgent);
            }
            it.Next();
        }
    }
    oCTSafeIterator<oCQuadTree2Agent> it(a_rCell.m_lInactive);
    while (oCQuadTree2Agent* pAgent = it.Get())
    {
        const int iChild = a_rCell.ChildIndexFor(pAgent->m_oBox);
        if (iChild >= 0)
        {
            a_rCell.m_lInactive.Remove(pAgent);
            pAgent->m_pCell = &pChildren[iChild];
            pChildren[iChild].m_lInactive.PushFront(pAgent);
        }
        it.Next();
    }
}

void oCQuadTree2::FreeChildren(oSQuadTree2Cell& a_rCell)
{
    if (!a_rCell.m_pChildren)
        return;
    for (uint32_t i = 0; i < 4; ++i)
        FreeChildren(a_rCell.m_pChildren[i]);
    delete[] a_rCell.m_pChildren;
    a_rCell.m_pChildren = nullptr;
}

uint32_t oCQuadTree2::Rebalance(oSQuadTree2Cell& a_rCell, uint32_t a_uDepth)
{
    const uint32_t uCount = a_rCell.CountAgents();
    uint32_t uSum = 0;
    if (a_rCell.m_pChildren)
    {
        for (uint32_t i = 0; i < 4; ++i)
            uSum += Rebalance(a_rCell.m_pChildren[i], a_uDepth + 1);
        // The children hold no agent (disabled ones count): nothing moves.
        if (uCount < kuThreshold && uSum == 0)
            FreeChildren(a_rCell);
    }
    else if (uCount > kuThreshold && a_uDepth < kuMaxDepth)
    {
        Split(a_rCell);
    }
    a_rCell.m_uSubtreeCount = uCount + uSum;
    return uCount + uSum;
}

void oCQuadTree2Traverser::VisitCell(oSQuadTree2Cell& a_rCell)
{
    auto VisitLayer = [&](uint32_t a_uLayer)
    {
        if (a_uLayer >= a_rCell.m_uLayerCount)
            return;
        oCTSafeIterator<oCQuadTree2Agent> it(a_rCell.m_plLayers[a_uLayer]);
        while (oCQuadTree2Agent* pAgent = it.Get())
        {
            if (pAgent != m_pExcluded && m_oQueryBox.Overlaps(pAgent->m_oBox))
                m_pCallback(*this, *pAgent);
            it.Next();
        }
    };
    if (m_vLayerFilter.Count() == 0)
        for (uint32_t l = 0; l < a_rCell.m_uLayerCount; ++l)
            VisitLayer(l);
    else
        for (uint32_t uLayer : m_vLayerFilter)
            VisitLayer(uLayer);
}

void oCQuadTree2Traverser::VisitSubtree(oSQuadTree2Cell& a_rCell)
{
    VisitCell(a_rCell);
    if (!a_rCell.m_pChildren)
        return;
    // Children across a centre line from the query box hold nothing to find.
    const oSQuadBox2& b = a_rCell.m_oBounds;
    const float cx = (b.m_fMinX + b.m_fMaxX) * 0.5f, cy = (b.m_fMinY + b.m_fMaxY) * 0.5f;
    const bool abX[2] = {m_oQueryBox.m_fMinX < cx, m_oQueryBox.m_fMaxX >= cx};
    const bool abY[2] = {m_oQueryBox.m_fMinY < cy, m_oQueryBox.m_fMaxY >= cy};
    for (uint32_t i = 0; i < 4; ++i)
        if (abX[i >> 1] && abY[i & 1])
            VisitSubtree(a_rCell.m_pChildren[i]);
}

void oCQuadTree2Traverser::TraverseAround(Callback a_pCallback, oIPartitioningAgent* a_pAgent, uint32_t a_uUserValue)
{
    const oCQuadTree2Agent* pAgent = static_cast<const oCQuadTree2Agent*>(a_pAgent);
    m_pCallback = a_pCallback;
    m_uUserValue = a_uUserValue;
    m_oQueryBox = pAgent->m_oBox;
    m_pExcluded = pAgent;
    if (pAgent->m_pCell && a_pCallback)
    {
        oSQuadTree2Cell* pCell = pAgent->m_pCell;
        VisitSubtree(*pCell);
        for (oSQuadTree2Cell* pUp = pCell->m_pParent; pUp; pUp = pUp->m_pParent)
            VisitCell(*pUp);
    }
    m_oQueryBox = oSQuadBox2::Reset();
    m_pExcluded = nullptr;
    m_pCallback = nullptr;
    m_uUserValue = 0;
}
