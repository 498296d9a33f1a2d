/*
 * Keeps items with flat boxes in a tree of four-way cells and reports the active ones whose boxes
 * overlap a given item's box. Each cell holds an active and an inactive list, plus an array of
 * active boxes rebuilt on demand for quick reading. Inserting and moving use the cells that exist;
 * only Rebalance splits or merges them while the tree is in use. Callbacks may remove or move
 * items, or destroy the tree or the traverser, so a walk counts itself on the tree and on the cell
 * it reads, and checks what is still alive after each call.
 */
#include "Engine/Scene/oCBasicQuadTree2.h"

void oSBasicQuadTree2Item::SetBox(const oSQuadBox2& a_rBox)
{
    if (a_rBox == m_oBox)
        return;
    // An item outside a tree only stores its box, which Insert later uses to find a cell.
    m_oBox = a_rBox;
    if (m_pTree)
        Relocate();
}

void oSBasicQuadTree2Item::SetBoxXZ(const oCBox3& a_rBox)
{
    // The tree is flat: height is dropped and z becomes the second axis. A box from (1, 2, 3) to
    // (4, 5, 6) is stored as (1, 3, 4, 6).
    SetBox(oSQuadBox2{a_rBox.m_v3Min.m_fX, a_rBox.m_v3Min.m_fZ, a_rBox.m_v3Max.m_fX, a_rBox.m_v3Max.m_fZ});
}

void oSBasicQuadTree2Item::Relocate()
{
    if (!m_pCell)
        return;
    oSBasicQuadTree2Cell* pTarget = oTQuadCells<oSBasicQuadTree2Cell>::RelocationTarget(m_pCell, m_oBox);
    if (pTarget == m_pCell)
    {
        // The item stays in its list, but the cell's reach must take in the new box, and the array
        // holds a copy of the old one if the item is active.
        oTQuadCells<oSBasicQuadTree2Cell>::Reach(*m_pCell, m_oBox);
        m_pCell->m_bActiveBoxesStale |= m_bActive;
        return;
    }
    // Noted before the item leaves its cell, because a walk in progress may still hold its pointer
    // in the old cell's array.
    if (m_pTree)
        m_pTree->NoteChangedItem(this);
    m_pCell->RemoveItem(this);
    pTarget->AddItem(this);
}

void oSBasicQuadTree2Cell::AddItem(oSBasicQuadTree2Item* a_pItem)
{
    a_pItem->m_pCell = this;
    oTQuadCells<oSBasicQuadTree2Cell>::Reach(*this, a_pItem->m_oBox);
    // The array covers active items only, so an inactive one does not make it stale.
    m_bActiveBoxesStale |= a_pItem->m_bActive;
    oPushListNodeFront(a_pItem->m_bActive ? m_lActive : m_lInactive, a_pItem);
}

oSBasicQuadTree2Item* oSBasicQuadTree2Cell::RemoveItem(oSBasicQuadTree2Item* a_pItem)
{
    // Read before unlinking, so that a loop over the list, as in Split, can go on from the
    // returned item. The active flag must still be the one the item was linked with, as it selects
    // the list. The cell's reach is not reduced here.
    oSBasicQuadTree2Item* pNext = a_pItem->m_pNext;
    m_bActiveBoxesStale |= a_pItem->m_bActive;
    oUnlinkListNode(a_pItem->m_bActive ? m_lActive : m_lInactive, a_pItem);
    a_pItem->m_pCell = nullptr;
    return pNext;
}

void oSBasicQuadTree2Cell::ActivateItem(oSBasicQuadTree2Item* a_pItem)
{
    oSBasicQuadTree2Cell* pCell = a_pItem->m_pCell;
    // An item without a cell only has its flag set, and AddItem then picks the list by it. One
    // that is already active keeps its place in the list.
    if (pCell && !a_pItem->m_bActive)
    {
        oUnlinkListNode(pCell->m_lInactive, a_pItem);
        oPushListNodeFront(pCell->m_lActive, a_pItem);
        pCell->m_bActiveBoxesStale = true;
    }
    a_pItem->m_bActive = true;
}

void oSBasicQuadTree2Cell::DeactivateItem(oSBasicQuadTree2Item* a_pItem)
{
    oSBasicQuadTree2Cell* pCell = a_pItem->m_pCell;
    // No change is noted with the tree here; a walk in progress passes over the item because
    // VisitCell tests the active flag itself.
    if (pCell && a_pItem->m_bActive)
    {
        oUnlinkListNode(pCell->m_lActive, a_pItem);
        oPushListNodeFront(pCell->m_lInactive, a_pItem);
        pCell->m_bActiveBoxesStale = true;
    }
    a_pItem->m_bActive = false;
}

const oCTVector<oSBasicQuadTree2Cell::oSActiveBox>& oSBasicQuadTree2Cell::GetActiveBoxes()
{
    // While a walk reads the array it is not rebuilt, since that would change entries under the
    // reader. The flag then stays set, so the first call after the last reader has finished
    // rebuilds it; a nested walk in between sees the older entries.
    if (m_bActiveBoxesStale && m_uReaders == 0)
    {
        m_vActiveBoxes.SetCount(0);
        for (oSBasicQuadTree2Item* pItem = m_lActive.GetFirst(); pItem != oListEnd<oSBasicQuadTree2Item>();
             pItem = pItem->m_pNext)
            m_vActiveBoxes.Add(oSActiveBox{pItem->m_oBox, pItem});
        m_bActiveBoxesStale = false;
    }
    return m_vActiveBoxes;
}

int oSBasicQuadTree2Cell::ChildIndexFor(const oSQuadBox2& a_rBox) const
{
    return oTQuadCells<oSBasicQuadTree2Cell>::ChildIndexFor(*this, a_rBox);
}

oSBasicQuadTree2Cell* oSBasicQuadTree2Cell::FindCell(const oSQuadBox2& a_rBox)
{
    return oTQuadCells<oSBasicQuadTree2Cell>::FindCell(this, a_rBox);
}

oCBasicQuadTree2::oCBasicQuadTree2()
{
    // Cells find their tree through this pointer: the root gets it here, the others in Split.
    m_oRoot.m_pTree = this;
}

oCBasicQuadTree2::~oCBasicQuadTree2()
{
    // Folding all cells into the root first leaves just two lists to empty. The items are not
    // deleted, only detached, so they can outlive the tree and be given new boxes.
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
    // The item must not be in a cell already, as nothing here unlinks it from one. The search ends
    // at an existing cell; a crowded cell is not split until Rebalance.
    m_oRoot.FindCell(a_pItem->m_oBox)->AddItem(a_pItem);
    ++m_uItemCount;
}

void oCBasicQuadTree2::Remove(oSBasicQuadTree2Item* a_pItem)
{
    // Noted while the pointer is still valid: the caller may free the item after this call, and a
    // walk in progress then knows not to read it.
    NoteChangedItem(a_pItem);
    --m_uItemCount;
    if (a_pItem->m_pCell)
        a_pItem->m_pCell->RemoveItem(a_pItem);
    a_pItem->m_pTree = nullptr;
}

void oCBasicQuadTree2::Split(oSBasicQuadTree2Cell* a_pCell)
{
    oSBasicQuadTree2Cell* pChildren = new oSBasicQuadTree2Cell[4];
    for (uint32_t i = 0; i < 4; ++i)
        pChildren[i].m_pTree = this;
    oTQuadCells<oSBasicQuadTree2Cell>::LinkChildren(*a_pCell, pChildren);
    // The cell keeps the items that cross a centre line: its reach is theirs.
    a_pCell->m_oReach.Clear();
    for (oCBasicQuadTree2ItemList* pList : {&a_pCell->m_lActive, &a_pCell->m_lInactive})
        for (oSBasicQuadTree2Item* pItem = pList->GetFirst(); pItem != oListEnd<oSBasicQuadTree2Item>();)
        {
            // A negative index means that no single child can hold the box, so the item stays.
            // Both lists are walked, so inactive items move down as well.
            const int iChild = a_pCell->ChildIndexFor(pItem->m_oBox);
            if (iChild < 0)
            {
                oTQuadCells<oSBasicQuadTree2Cell>::Reach(*a_pCell, pItem->m_oBox);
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
                // Popping from one front and pushing to another reverses the order: a child's A,
                // B, C arrives as C, B, A. AddItem also resets the item's cell, which must happen
                // before the children are deleted.
                a_pCell->AddItem(pItem);
            }
    a_pCell->m_pChildren = nullptr;
    delete[] pChildren;
}

void oCBasicQuadTree2::Collapse(oSBasicQuadTree2Cell* a_pCell)
{
    if (!a_pCell->m_pChildren)
        return;
    // Deepest cells first: Merge moves the items of the direct children only, then deletes those
    // children.
    for (uint32_t i = 0; i < 4; ++i)
        Collapse(&a_pCell->m_pChildren[i]);
    Merge(a_pCell);
}

uint32_t oCBasicQuadTree2::Rebalance(oSBasicQuadTree2Cell* a_pCell, uint32_t a_uDepth)
{
    // A split would move items and a merge would delete cells that a walk is still using, so
    // during a walk the tree keeps its shape and the stored count is returned.
    if (m_uTraversals != 0)
        return a_pCell->m_uSubtreeCount;
    // Only active items count: inactive ones never split or keep a cell.
    auto fnCount = [](const oSBasicQuadTree2Cell& a_rCell) { return a_rCell.m_lActive.GetCount(); };
    auto fnSplit = [this](oSBasicQuadTree2Cell& a_rCell) { Split(&a_rCell); };
    auto fnMerge = [this](oSBasicQuadTree2Cell& a_rCell) { Merge(&a_rCell); };
    auto fnDone = [](oSBasicQuadTree2Cell&) {};
    return oTQuadCells<oSBasicQuadTree2Cell>::Rebalance(*a_pCell, a_uDepth, m_uSplitThreshold, m_uMaxDepth, fnCount,
                                                        fnSplit, fnMerge, fnDone);
}

bool oCBasicQuadTree2Traverser::VisitCell(oSBasicQuadTree2Cell& a_rCell, const oCLifeGuard& a_rTreeAlive)
{
    // The active list in its order, read from the cell's array of boxes; the
    // array stays as it is while this loop reads it (m_uReaders), and cells
    // live as long as the tree (no rebalance during a traversal).
    const oCTVector<oSBasicQuadTree2Cell::oSActiveBox>& rvBoxes = a_rCell.GetActiveBoxes();
    oCBasicQuadTree2* pTree = a_rCell.m_pTree;
    const oCLifeGuard oAlive(m_oLife);
    // A count rather than a flag, because a callback may start another traverser that reads the
    // same cell.
    ++a_rCell.m_uReaders;
    const uint32_t uCount = rvBoxes.Count();
    for (uint32_t u = 0; u < uCount; ++u)
    {
        // The entry is a copy, and both tests below use only it, so the item itself is not touched
        // until it is known to be unchanged.
        const oSBasicQuadTree2Cell::oSActiveBox oEntry = rvBoxes[u];
        if (oEntry.m_pItem == m_pExcluded || !m_oQueryBox.Overlaps(oEntry.m_oBox))
            continue;
        // Removed or moved since the walk began (perhaps freed): not read.
        if (pTree->ChangedDuringTraversal(oEntry.m_pItem))
            continue;
        // Catches what the change list does not, such as an item deactivated by an earlier
        // callback of this walk.
        if (oEntry.m_pItem->m_pCell != &a_rCell || !oEntry.m_pItem->m_bActive)
            continue;
        m_pDelegate->m_pFunction(m_pDelegate->m_pObject, *this, *oEntry.m_pItem);
        // The tree is checked first: once it is gone, so is this cell, and even its reader count
        // must not be touched. If only the traverser is gone, the cell still gets its count back.
        if (!a_rTreeAlive.IsAlive())
            return false;
        if (!oAlive.IsAlive())
        {
            --a_rCell.m_uReaders;
            return false;
        }
    }
    --a_rCell.m_uReaders;
    return true;
}

void oCBasicQuadTree2Traverser::TraverseAround(const oSBasicQuadTree2Delegate& a_rDelegate,
                                               const oSBasicQuadTree2Item* a_pItem)
{
    // A callback that calls the same traverser again gets no results; a nested query needs a
    // traverser of its own.
    if (m_bTraversing)
        return;
    m_pDelegate = &a_rDelegate;
    // The box is copied because a callback may move or free the item. The excluded item is only
    // compared by address during the walk, and the delegate must live until this call returns.
    m_oQueryBox = a_pItem->m_oBox;
    m_pExcluded = a_pItem;
    if (a_pItem->m_pCell && a_rDelegate.m_pFunction)
    {
        oCBasicQuadTree2* pTree = a_pItem->m_pCell->m_pTree;
        const oCLifeGuard oTreeAlive(pTree->GetLife());
        const oCLifeGuard oAlive(m_oLife);
        auto fnVisit = [this, &oTreeAlive](oSBasicQuadTree2Cell& a_rCell) { return VisitCell(a_rCell, oTreeAlive); };
        ++pTree->m_uTraversals;
        m_bTraversing = true;
        oTQuadCells<oSBasicQuadTree2Cell>::VisitAround(a_pItem->m_pCell, m_oQueryBox, fnVisit);
        // Only the outermost walk empties the change list, since an outer one still relies on it.
        // The tree's life is tested before its counter is touched.
        if (oTreeAlive.IsAlive() && --pTree->m_uTraversals == 0)
            pTree->m_vpChangedInTraversal.SetCount(0);
        // If a callback destroyed the traverser, no member may be written any more, not even to
        // reset it.
        if (!oAlive.IsAlive())
            return;
        m_bTraversing = false;
    }
    m_oQueryBox = oSQuadBox2::Reset();
    m_pExcluded = nullptr;
    m_pDelegate = nullptr;
}
