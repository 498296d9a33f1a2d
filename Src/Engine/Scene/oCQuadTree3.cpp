#include "Engine/Scene/oCQuadTree3.h"

#include <algorithm>
#include <cfloat>

namespace
{
bool oQuad3Overlaps(const oCBox3& a, const oCBox3& b)
{
    return a.m_v3Max.m_fX >= b.m_v3Min.m_fX && a.m_v3Max.m_fY >= b.m_v3Min.m_fY && a.m_v3Max.m_fZ >= b.m_v3Min.m_fZ &&
           b.m_v3Max.m_fX >= a.m_v3Min.m_fX && b.m_v3Max.m_fY >= a.m_v3Min.m_fY && b.m_v3Max.m_fZ >= a.m_v3Min.m_fZ;
}

void oQuad3EmptyHeights(oCBox3& a_rBox)
{
    a_rBox.m_v3Min.m_fY = FLT_MAX;
    a_rBox.m_v3Max.m_fY = -FLT_MAX;
}

void oQuad3UniteHeights(oCBox3& a_rBox, float a_fMin, float a_fMax)
{
    a_rBox.m_v3Min.m_fY = std::min(a_rBox.m_v3Min.m_fY, a_fMin);
    a_rBox.m_v3Max.m_fY = std::max(a_rBox.m_v3Max.m_fY, a_fMax);
}
} // namespace

void oSQuadTree3Cell::SetLayers(uint32_t a_uCount)
{
    m_plLayers = new oCQuadTree3AgentList[a_uCount ? a_uCount : 1];
    m_uLayerCount = a_uCount;
}

uint32_t oSQuadTree3Cell::CountAgents() const
{
    uint32_t uCount = m_lInactive.GetCount();
    for (uint32_t i = 0; i < m_uLayerCount; ++i)
        uCount += m_plLayers[i].GetCount();
    return uCount;
}

int oSQuadTree3Cell::ChildIndexFor(const oCBox3& a_rBox) const
{
    const float cx = (m_oBounds.m_v3Min.m_fX + m_oBounds.m_v3Max.m_fX) * 0.5f;
    const float cz = (m_oBounds.m_v3Min.m_fZ + m_oBounds.m_v3Max.m_fZ) * 0.5f;
    int iIndex = 0;
    if (a_rBox.m_v3Min.m_fX >= cx)
        iIndex = 2;
    else if (!(a_rBox.m_v3Max.m_fX < cx))
        return -1;
    if (a_rBox.m_v3Min.m_fZ >= cz)
        iIndex += 1;
    else if (!(a_rBox.m_v3Max.m_fZ < cz))
        return -1;
    return iIndex;
}

oSQuadTree3Cell* oSQuadTree3Cell::FindCell(const oCBox3& a_rBox)
{
    oSQuadTree3Cell* pCell = this;
    while (pCell->m_pChildren)
    {
        const int iChild = pCell->ChildIndexFor(a_rBox);
        if (iChild < 0)
            break;
        pCell = &pCell->m_pChildren[iChild];
    }
    return pCell;
}

bool oSQuadTree3Cell::Contains(const oCBox3& a_rBox) const
{
    for (int i = 0; i < 3; ++i)
        if (!(a_rBox.m_v3Min[i] >= m_oBounds.m_v3Min[i] && m_oBounds.m_v3Max[i] >= a_rBox.m_v3Max[i]))
            return false;
    return true;
}

void oCQuadTree3Agent::SetBox(const oCBox3& a_rBox)
{
    m_oBox = a_rBox;
    m_pTree->Relocate(*this);
}

void oCQuadTree3Agent::SetTransformedBox(const oCBox3& a_rLocal, const oCMatrix4& a_m4Transform)
{
    oCBox3 b3;
    b3.Transform(a_rLocal, a_m4Transform);
    SetBox(b3);
}

void oCQuadTree3Agent::SetSphere(const oCVec3& a_v3Centre, float a_fRadius)
{
    const oCVec3 v3R(a_fRadius, a_fRadius, a_fRadius);
    SetBox(oCBox3(a_v3Centre - v3R, a_v3Centre + v3R));
}

void oCQuadTree3Agent::Enable()
{
    if (m_bEnabled)
        return;
    if (m_pCell)
        m_pCell->m_lInactive.Remove(this);
    m_bEnabled = true;
    if (m_pCell)
        ListIn(*m_pCell).PushFront(this);
}

void oCQuadTree3Agent::Disable()
{
    if (!m_bEnabled)
        return;
    if (m_pCell)
        ListIn(*m_pCell).Remove(this);
    m_bEnabled = false;
    if (m_pCell)
        m_pCell->m_lInactive.PushFront(this);
}

oCQuadTree3::oCQuadTree3(uint32_t a_uLayerCount) : m_pRoot(new oSQuadTree3Cell()), m_uLayerCount(a_uLayerCount)
{
    m_pRoot->m_pTree = this;
    m_pRoot->SetLayers(a_uLayerCount);
}

void oCQuadTree3::DestroyAgentsIn(oSQuadTree3Cell& a_rCell)
{
    if (a_rCell.m_pChildren)
        for (uint32_t i = 0; i < 4; ++i)
            DestroyAgentsIn(a_rCell.m_pChildren[i]);
    while (oCQuadTree3Agent* pAgent = a_rCell.m_lInactive.GetFirst())
        DestroyAgent(pAgent);
    for (uint32_t l = 0; l < a_rCell.m_uLayerCount; ++l)
        while (oCQuadTree3Agent* pAgent = a_rCell.m_plLayers[l].GetFirst())
            DestroyAgent(pAgent);
}

oCQuadTree3::~oCQuadTree3()
{
    DestroyAgentsIn(*m_pRoot);
    while (oCQuadTree3Agent* pAgent = m_lUnplaced.GetFirst())
        DestroyAgent(pAgent);
    FreeChildren(*m_pRoot);
    delete m_pRoot;
}

void oCQuadTree3::WidenHeights(oSQuadTree3Cell* a_pCell, const oCBox3& a_rBox)
{
    for (oSQuadTree3Cell* pCell = a_pCell; pCell; pCell = pCell->m_pParent)
    {
        const float fMin = pCell->m_oBounds.m_v3Min.m_fY, fMax = pCell->m_oBounds.m_v3Max.m_fY;
        oQuad3UniteHeights(pCell->m_oBounds, a_rBox.m_v3Min.m_fY, a_rBox.m_v3Max.m_fY);
        const bool bWidened = pCell->m_oBounds.m_v3Min.m_fY != fMin || pCell->m_oBounds.m_v3Max.m_fY != fMax;
        if (!bWidened || pCell->m_bPending)
            return;
        pCell->m_bPending = true;
    }
}

void oCQuadTree3::Place(oCQuadTree3Agent& a_rAgent, oSQuadTree3Cell& a_rCell)
{
    a_rAgent.m_pCell = &a_rCell;
    a_rAgent.ListIn(a_rCell).PushFront(&a_rAgent);
    a_rCell.m_bChanged = true;
    WidenHeights(&a_rCell, a_rAgent.m_oBox);
}

void oCQuadTree3::Unplace(oCQuadTree3Agent& a_rAgent)
{
    oSQuadTree3Cell* pCell = a_rAgent.m_pCell;
    a_rAgent.ListIn(*pCell).Remove(&a_rAgent);
    a_rAgent.m_pCell = nullptr;
    pCell->m_bChanged = true;
    for (; pCell && !pCell->m_bPending; pCell = pCell->m_pParent)
        pCell->m_bPending = true;
}

oIPartitioningAgent* oCQuadTree3::CreateAgent(uint32_t a_uLayer, oIPartitioningAgent* a_pNear)
{
    if (a_uLayer >= m_uLayerCount)
        return nullptr;
    oCQuadTree3Agent* pAgent = new oCQuadTree3Agent();
    pAgent->m_pTree = this;
    pAgent->m_uLayer = a_uLayer;
    oCQuadTree3Agent* pNear = static_cast<oCQuadTree3Agent*>(a_pNear);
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

void oCQuadTree3::DestroyAgent(oIPartitioningAgent* a_pAgent)
{
    oCQuadTree3Agent* pAgent = static_cast<oCQuadTree3Agent*>(a_pAgent);
    if (!pAgent)
        return;
    --m_uAgentCount;
    if (pAgent->m_pCell)
        Unplace(*pAgent);
    else
        m_lUnplaced.Remove(pAgent);
    delete pAgent;
}

oIPartitioningTraverser* oCQuadTree3::CreateTraverser()
{
    oCQuadTree3Traverser* pTraverser = new oCQuadTree3Traverser();
    pTraverser->m_pTree = this;
    return pTraverser;
}

void oCQuadTree3::DestroyTraverser(oIPartitioningTraverser* a_pTraverser)
{
    delete a_pTraverser;
}

void oCQuadTree3::Relocate(oCQuadTree3Agent& a_rAgent)
{
    if (!a_rAgent.m_pCell)
    {
        m_lUnplaced.Remove(&a_rAgent);
        Place(a_rAgent, *m_pRoot->FindCell(a_rAgent.m_oBox));
        return;
    }
    oSQuadTree3Cell* pCell = a_rAgent.m_pCell;
    while (pCell->m_pParent && !pCell->Contains(a_rAgent.m_oBox))
        pCell = pCell->m_pParent;
    oSQuadTree3Cell* pTarget = pCell->FindCell(a_rAgent.m_oBox);
    if (pTarget == a_rAgent.m_pCell)
    {
        WidenHeights(pTarget, a_rAgent.m_oBox);
        return;
    }
    Unplace(a_rAgent);
    Place(a_rAgent, *pTarget);
}

void oCQuadTree3::Split(oSQuadTree3Cell& a_rCell)
{
    oSQuadTree3Cell* pChildren = new oSQuadTree3Cell[4];
    const oCBox3& b = a_rCell.m_oBounds;
    const float cx = (b.m_v3Min.m_fX + b.m_v3Max.m_fX) * 0.5f, cz = (b.m_v3Min.m_fZ + b.m_v3Max.m_fZ) * 0.5f;
    for (uint32_t i = 0; i < 4; ++i)
    {
        oSQuadTree3Cell& rChild = pChildren[i];
        rChild.m_pTree = this;
        rChild.m_pParent = &a_rCell;
        rChild.m_uIndex = i;
        rChild.SetLayers(m_uLayerCount);
        rChild.m_oBounds = oCBox3(oCVec3((i & 2) ? cx : b.m_v3Min.m_fX, FLT_MAX, (i & 1) ? cz : b.m_v3Min.m_fZ),
                                  oCVec3((i & 2) ? b.m_v3Max.m_fX : cx, -FLT_MAX, (i & 1) ? b.m_v3Max.m_fZ : cz));
    }
    a_rCell.m_pChildren = pChildren;
    auto MoveList = [&](oCQuadTree3AgentList& a_rList)
    {
        oCTSafeIterator<oCQuadTree3Agent> it(a_rList);
        while (oCQuadTree3Agent* pAgent = it.Get())
        {
            const int iChild = a_rCell.ChildIndexFor(pAgent->m_oBox);
            if (iChild >= 0)
            {
                a_rList.Remove(pAgent);
                oSQuadTree3Cell& rChild = pChildren[iChild];
                pAgent->m_pCell = &rChild;
                pAgent->ListIn(rChild).PushFront(pAgent);
                oQuad3UniteHeights(rChild.m_oBounds, pAgent->m_oBox.m_v3Min.m_fY, pAgent->m_oBox.m_v3Max.m_fY);
            }
            it.Next();
        }
    };
    for (uint32_t l = 0; l < m_uLayerCount; ++l)
        MoveList(a_rCell.m_plLayers[l]);
    MoveList(a_rCell.m_lInactive);
}

void oCQuadTree3::FreeChildren(oSQuadTree3Cell& a_rCell)
{
    if (!a_rCell.m_pChildren)
        return;
    for (uint32_t i = 0; i < 4; ++i)
        FreeChildren(a_rCell.m_pChildren[i]);
    delete[] a_rCell.m_pChildren;
    a_rCell.m_pChildren = nullptr;
}

uint32_t oCQuadTree3::Rebalance(oSQuadTree3Cell& a_rCell, uint32_t a_uDepth)
{
    const uint32_t uCount = a_rCell.CountAgents();
    uint32_t uSum = 0;
    if (a_rCell.m_pChildren)
    {
        for (uint32_t i = 0; i < 4; ++i)
            uSum += Rebalance(a_rCell.m_pChildren[i], a_uDepth + 1);
        if (uCount < kuThreshold && uSum == 0)
            FreeChildren(a_rCell);
    }
    else if (uCount > kuThreshold && a_uDepth < kuMaxDepth)
    {
        Split(a_rCell);
    }
    // The height range: the cell's own agents and its children's ranges.
    oQuad3EmptyHeights(a_rCell.m_oBounds);
    auto Unite = [&](const oCQuadTree3AgentList& a_rList)
    {
        for (oCQuadTree3Agent* p = a_rList.GetFirst(); p; p = p->GetNext() == oListEnd<oCQuadTree3Agent>() ? nullptr : p->GetNext())
            oQuad3UniteHeights(a_rCell.m_oBounds, p->m_oBox.m_v3Min.m_fY, p->m_oBox.m_v3Max.m_fY);
    };
    Unite(a_rCell.m_lInactive);
    for (uint32_t l = 0; l < a_rCell.m_uLayerCount; ++l)
        Unite(a_rCell.m_plLayers[l]);
    if (a_rCell.m_pChildren)
        for (uint32_t i = 0; i < 4; ++i)
            oQuad3UniteHeights(a_rCell.m_oBounds, a_rCell.m_pChildren[i].m_oBounds.m_v3Min.m_fY,
                               a_rCell.m_pChildren[i].m_oBounds.m_v3Max.m_fY);
    a_rCell.m_bChanged = false;
    a_rCell.m_bPending = false;
    a_rCell.m_uSubtreeCount = uCount + uSum;
    return uCount + uSum;
}

void oCQuadTree3Traverser::VisitCell(oSQuadTree3Cell& a_rCell)
{
    auto VisitLayer = [&](uint32_t a_uLayer)
    {
        if (a_uLayer >= a_rCell.m_uLayerCount)
            return;
        oCTSafeIterator<oCQuadTree3Agent> it(a_rCell.m_plLayers[a_uLayer]);
        while (oCQuadTree3Agent* pAgent = it.Get())
        {
            if (pAgent != m_pExcluded && oQuad3Overlaps(m_oQueryBox, pAgent->m_oBox))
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

void oCQuadTree3Traverser::VisitSubtree(oSQuadTree3Cell& a_rCell)
{
    VisitCell(a_rCell);
    if (!a_rCell.m_pChildren)
        return;
    // Children across a centre line from the query box hold nothing to find.
    const oCBox3& b = a_rCell.m_oBounds;
    const float cx = (b.m_v3Min.m_fX + b.m_v3Max.m_fX) * 0.5f, cz = (b.m_v3Min.m_fZ + b.m_v3Max.m_fZ) * 0.5f;
    const bool abX[2] = {m_oQueryBox.m_v3Min.m_fX < cx, m_oQueryBox.m_v3Max.m_fX >= cx};
    const bool abZ[2] = {m_oQueryBox.m_v3Min.m_fZ < cz, m_oQueryBox.m_v3Max.m_fZ >= cz};
    for (uint32_t i = 0; i < 4; ++i)
        if (abX[i >> 1] && abZ[i & 1])
            VisitSubtree(a_rCell.m_pChildren[i]);
}

void oCQuadTree3Traverser::TraverseAround(Callback a_pCallback, oIPartitioningAgent* a_pAgent, uint32_t a_uUserValue)
{
    const oCQuadTree3Agent* pAgent = static_cast<const oCQuadTree3Agent*>(a_pAgent);
    m_pCallback = a_pCallback;
    m_uUserValue = a_uUserValue;
    m_oQueryBox = pAgent->m_oBox;
    m_pExcluded = pAgent;
    if (pAgent->m_pCell && a_pCallback)
    {
        oSQuadTree3Cell* pCell = pAgent->m_pCell;
        VisitSubtree(*pCell);
        for (oSQuadTree3Cell* pUp = pCell->m_pParent; pUp; pUp = pUp->m_pParent)
            VisitCell(*pUp);
    }
    m_oQueryBox = oCBox3(oCVec3(-FLT_MAX, -FLT_MAX, -FLT_MAX), oCVec3(-FLT_MAX, -FLT_MAX, -FLT_MAX));
    m_pExcluded = nullptr;
    m_pCallback = nullptr;
    m_uUserValue = 0;
}
