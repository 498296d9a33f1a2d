#include "Engine/Scene/oCBasicQuadTree2.h"

void oSBasicQuadTree2Item::SetBox(const oSQuadBox2& a_rBox)
{
    if (a_rBox == m_oBox)
        return;
    m_oBox = a_rBox;
    if (m_pTree)
        Relocate();
}

void oSBasicQuadTree2Item::SetBoxXZ(const oCBox3& a_rBox)
{
    SetBox(oSQuadBox2{a_rBox.m_v3Min.m_fX, a_rBox.m_v3Min.m_fZ, a_rBox.m_v3Max.m_fX, a_rBox.m_v3Max.m_fZ});
}

void oSBasicQuadTree2Item::Relocate()
{
    oSBasicQuadTree2Cell* pCell = m_pCell;
    if (!pCell)
        return;
    while (pCell->m_pParent && !pCell->Contains(m_oBox))
        pCell = pCell->m_pParent;
    oSBasicQuadTree2Cell* pTarget = pCell->FindCell(m_oBox);
    if (pTarget == m_pCell)
        return;
    m_pCell->RemoveItem(this);
    pTarget->AddItem(this);
}

void oSBasicQuadTree2Cell::AddItem(oSBasicQuadTree2Item* a_pItem)
{
    a_pItem->m_pCell = this;
    oPushListNodeFront(a_pItem->m_bActive ? m_lActive : m_lInactive, a_pItem);
}

oSBasicQuadTree2Item* oSBasicQuadTree2Cell::RemoveItem(oSBasicQuadTree2Item* a_pItem)
{
    oSBasicQuadTree2Item* pNext = a_pItem->m_pNext;
    oUnlinkListNode(a_pItem->m_bActive ? m_lActive : m_lInactive, a_pItem);
    a_pItem->m_pCell = nullptr;
    return pNext;
}

void oSBasicQuadTree2Cell::ActivateItem(oSBasicQuadTree2Item* a_pItem)
{
    oSBasicQuadTree2Cell* pCell = a_pItem->m_pCell;
    if (pCell && !a_pItem->m_bActive)
    {
        oUnlinkListNode(pCell->m_lInactive, a_pItem);
        oPushListNodeFront(pCell->m_lActive, a_pItem);
    }
    a_pItem->m_bActive = true;
}

void oSBasicQuadTree2Cell::DeactivateItem(oSBasicQuadTree2Item* a_pItem)
{
    oSBasicQuadTree2Cell* pCell = a_pItem->m_pCell;
    if (pCell && a_pItem->m_bActive)
    {
        oUnlinkListNode(pCell->m_lActive, a_pItem);
        oPushListNodeFront(pCell->m_lInactive, a_pItem);
    }
    a_pItem->m_bActive = false;
}

int oSBasicQuadTree2Cell::ChildIndexFor(const oSQuadBox2& a_rBox) const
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

oSBasicQuadTree2Cell* oSBasicQuadTree2Cell::FindCell(const oSQuadBox2& a_rBox)
{
    oSBasicQuadTree2Cell* pCell = this;
    while (pCell->m_pChildren)
    {
        const int iChild = pCell->ChildIndexFor(a_rBox);
        if (iChild < 0)
            break;
        pCell = &pCell->m_pChildren[iChild];
    }
    return pCell;
}

oCBasicQuadTree2::oCBasicQuadTree2()
{
    m_oRoot.m_pTree = this;
}

oCBasicQuadTree2::~oCBasicQuadTree2()
{
    Collapse(&m_oRoot);
    for (oCBasicQuadTree2ItemList* pList : {&m_oRoot.m_lActive, &m_oRoot.m_lInactive})
        while (!pList->IsEmpty())
        {
            oSBasicQuadTree2Item* pItem = oPopListNodeFront(*pList);
            pItem->m_pCell = nullptr;
            pItem->m_pTree = nullptr;
        }
}

void oCBasicQuadTree2::Insert(oSBasicQuadTree2Item* a_pItem)
{
    a_pItem->m_pTree = this;
    m_oRoot.FindCell(a_pItem->m_oBox)->AddItem(a_pItem);
    ++m_uItemCount;
}

void oCBasicQuadTree2::Remove(oSBasicQuadTree2Item* a_pItem)
{
    --m_uItemCount;
    if (a_pItem->m_pCell)
        a_pItem->m_pCell->RemoveItem(a_pItem);
    a_pItem->m_pTree = nullptr;
}

void oCBasicQuadTree2::Split(oSBasicQuadTree2Cell* a_pCell)
{
    oSBasicQuadTree2Cell* pChildren = new oSBasicQuadTree2Cell[4];
    const oSQuadBox2& b = a_pCell->m_oBounds;
    const float cx = (b.m_fMinX + b.m_fMaxX) * 0.5f, cy = (b.m_fMinY + b.m_fMaxY) * 0.5f;
    for (uint32_t i = 0; i < 4; ++i)
    {
        oSBasicQuadTree2Cell& rChild = pChildren[i];
        rChild.m_pTree = this;
        rChild.m_pParent = a_pCell;
        rChild.m_uIndex = i;
        rChild.m_oBounds = oSQuadBox2{(i & 2) ? cx : b.m_fMinX, (i & 1) ? cy : b.m_fMinY, (i & 2) ? b.m_fMaxX : cx,
                                      (i & 1) ? b.m_fMaxY : cy};
    }
    a_pCell->m_pChildren = pChildren;
    for (oCBasicQuadTree2ItemList* pList : {&a_pCell->m_lActive, &a_pCell->m_lInactive})
        for (oSBasicQuadTree2Item* pItem = pList->GetFirst(); pItem != oListEnd<oSBasicQuadTree2Item>();)
        {
            const int iChild = a_pCell->ChildIndexFor(pItem->m_oBox);
            if (iChild < 0)
            {
                pItem = pItem->m_pNext;
                continue;
            }
            oSBasicQuadTree2Item* pNext = a_pCell->RemoveItem(pItem);
            pChildren[iChild].AddItem(pItem);
            pItem = pNext;
        }
}

void oCBasicQuadTree2::Merge(oSBasicQuadTree2Cell* a_pCell)
{
    oSBasicQuadTree2Cell* pChildren = a_pCell->m_pChildren;
    for (uint32_t i = 0; i < 4; ++i)
        for (oCBasicQuadTree2ItemList* pList : {&pChildren[i].m_lActive, &pChildren[i].m_lInactive})
            while (!pList->IsEmpty())
            {
                oSBasicQuadTree2Item* pItem = oPopListNodeFront(*pList);
                a_pCell->AddItem(pItem);
            }
    a_pCell->m_pChildren = nullptr;
    delete[] pChildren;
}

void oCBasicQuadTree2::Collapse(oSBasicQuadTree2Cell* a_pCell)
{
    if (!a_pCell->m_pChildren)
        return;
    for (uint32_t i = 0; i < 4; ++i)
        Collapse(&a_pCell->m_pChildren[i]);
    Merge(a_pCell);
}

uint32_t oCBasicQuadTree2::Rebalance(oSBasicQuadTree2Cell* a_pCell, uint32_t a_uDepth)
{
    const uint32_t a = a_pCell->m_lActive.GetCount();
    uint32_t uSum = 0;
    if (a_pCell->m_pChildren)
    {
        for (uint32_t i = 0; i < 4; ++i)
            uSum += Rebalance(&a_pCell->m_pChildren[i], a_uDepth + 1);
        if (a < m_uSplitThreshold && uSum == 0)
            Merge(a_pCell);
    }
    else if (a > m_uSplitThreshold && a_uDepth < m_uMaxDepth)
    {
        Split(a_pCell);
    }
    a_pCell->m_uSubtreeCount = a + uSum;
    return a + uSum;
}

void oCBasicQuadTree2Traverser::VisitCell(oSBasicQuadTree2Cell* a_pCell)
{
    for (oSBasicQuadTree2Item* pItem = a_pCell->m_lActive.GetFirst(); pItem != oListEnd<oSBasicQuadTree2Item>();
         pItem = pItem->m_pNext)
        if (pItem != m_pExcluded && m_oQueryBox.Overlaps(pItem->m_oBox))
            m_pDelegate->m_pFunction(m_pDelegate->m_pObject, *this, *pItem);
}

void oCBasicQuadTree2Traverser::VisitSubtree(oSBasicQuadTree2Cell* a_pCell)
{
    VisitCell(a_pCell);
    if (!a_pCell->m_pChildren)
        return;
    // A child's items all lie on its side of both centre lines (outer bounds
    // aside), so a child on the far side of a line from the whole query box
    // holds nothing to report and is skipped; the items reported and their
    // order are those of the full walk.
    const oSQuadBox2& b = a_pCell->m_oBounds;
    const float cx = (b.m_fMinX + b.m_fMaxX) * 0.5f, cy = (b.m_fMinY + b.m_fMaxY) * 0.5f;
    const bool abX[2] = {m_oQueryBox.m_fMinX < cx, m_oQueryBox.m_fMaxX >= cx};
    const bool abY[2] = {m_oQueryBox.m_fMinY < cy, m_oQueryBox.m_fMaxY >= cy};
    for (uint32_t i = 0; i < 4; ++i)
        if (abX[i >> 1] && abY[i & 1])
            VisitSubtree(&a_pCell->m_pChildren[i]);
}

void oCBasicQuadTree2Traverser::TraverseAround(const oSBasicQuadTree2Delegate& a_rDelegate,
                                               const oSBasicQuadTree2Item* a_pItem)
{
    m_pDelegate = &a_rDelegate;
    m_oQueryBox = a_pItem->m_oBox;
    m_pExcluded = a_pItem;
    if (a_pItem->m_pCell && a_rDelegate.m_pFunction)
    {
        VisitSubtree(a_pItem->m_pCell);
        for (oSBasicQuadTree2Cell* pCell = a_pItem->m_pCell->m_pParent; pCell; pCell = pCell->m_pParent)
            VisitCell(pCell);
    }
    m_oQueryBox = oSQuadBox2::Reset();
    m_pExcluded = nullptr;
    m_pDelegate = nullptr;
}
