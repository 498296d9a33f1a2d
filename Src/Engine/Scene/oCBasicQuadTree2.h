#pragma once

#include "Kernel/Containers/oCTNodeList.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCBox3.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Engine/Scene/oTQuadTreeCore.h"

#include <cstdint>

class oCBasicQuadTree2;
class oCBasicQuadTree2Traverser;
struct oSBasicQuadTree2Cell;

// An item filed by a basic quad tree, embedded in its user's record. It is
// either outside any tree (tree and cell null) or in exactly one list of one
// cell: the active list when its flag is set, else the inactive list. Only
// active items are counted and found. Copies are outside any list; copy only
// items that are outside a tree.
struct oSBasicQuadTree2Item : public oCTNodeListNode<oSBasicQuadTree2Item>
{
    oCBasicQuadTree2* m_pTree = nullptr;
    oSBasicQuadTree2Cell* m_pCell = nullptr;
    oSQuadBox2 m_oBox = oSQuadBox2::Reset();
    bool m_bActive = false;

    // Stores the box and, when inserted, relocates the item; nothing happens
    // when the box is the stored one.
    void SetBox(const oSQuadBox2& a_rBox);
    // SetBox with (min X, min Z, max X, max Z).
    void SetBoxXZ(const oCBox3& a_rBox);
    // Moves the item to the deepest cell whose centre lines its box does not
    // cross, starting from the first ancestor of its cell that contains it.
    void Relocate();
};

using oCBasicQuadTree2ItemList = oCTNodeList<oSBasicQuadTree2Item>;

// A cell: children 0 to 3 are the quadrants [min, c] or [c, max] per axis,
// index = 2 for the upper X half + 1 for the upper Y half; the root has index 4.
struct oSBasicQuadTree2Cell
{
    oCBasicQuadTree2* m_pTree = nullptr;
    oSBasicQuadTree2Cell* m_pParent = nullptr;
    oSBasicQuadTree2Cell* m_pChildren = nullptr; // one block of four, or null
    oSQuadBox2 m_oBounds{0.0f, 0.0f, 0.0f, 0.0f};
    uint32_t m_uIndex = 4;
    oCBasicQuadTree2ItemList m_lInactive;
    oCBasicQuadTree2ItemList m_lActive;
    uint32_t m_uSubtreeCount = 0; // active items here and below, as of the last rebalance
    oSQuadReach m_oReach;         // where the cell's items reach (for queries)
    // The active list's boxes in list order, for queries to read from one
    // array instead of following the list; rebuilt by the first query after
    // the list or a box in it changed.
    struct oSActiveBox
    {
        oSQuadBox2 m_oBox;
        oSBasicQuadTree2Item* m_pItem;
    };
    oCTVector<oSActiveBox> m_vActiveBoxes;
    bool m_bActiveBoxesStale = true;
    // Traversals reading m_vActiveBoxes now: the array is not rebuilt while
    // any does (a stale array then waits for the next query).
    uint32_t m_uReaders = 0;

    const oCTVector<oSActiveBox>& GetActiveBoxes();

    // Pushes the item on the front of the list its flag names.
    void AddItem(oSBasicQuadTree2Item* a_pItem);
    // Unlinks the item from the list its flag names; returns the item that
    // followed it (the list's end marker after the last).
    oSBasicQuadTree2Item* RemoveItem(oSBasicQuadTree2Item* a_pItem);
    // Moves an inactive item to the active list (sets the flag), and back.
    // An item in no cell only has its flag changed.
    static void ActivateItem(oSBasicQuadTree2Item* a_pItem);
    static void DeactivateItem(oSBasicQuadTree2Item* a_pItem);
    // The child index for a box by the centre lines, or -1 when the box
    // crosses one (touching a line from below stays here).
    int ChildIndexFor(const oSQuadBox2& a_rBox) const;
    // The deepest cell below this one whose centre lines the box does not cross.
    oSBasicQuadTree2Cell* FindCell(const oSQuadBox2& a_rBox);
    bool Contains(const oSQuadBox2& a_rBox) const { return oQuadContains(m_oBounds, a_rBox); }
};

// The engine's basic 2D quad tree: files items by their ground-plane box and
// reports the active items overlapping a query item. Cells split and merge
// only in Rebalance (one pass a frame from the owner): a leaf above the
// maximum depth splits when it holds more active items than the threshold;
// an inner cell folds its children back when none holds an active item and
// it holds fewer than the threshold itself. Inactive items never split or
// keep a cell. No lock: one thread at a time.
//
// Traversals call out for every item found, and the code called may change
// the tree: while a traversal runs, items removed or moved to another cell
// are logged so that no running traversal reports them (nor touches a freed
// one), items filed or activated meanwhile wait for the next traversal, and
// Rebalance does nothing (cells stay where the traversals stand; the next
// pass after them does the work). A tree destroyed during a traversal ends
// it.
class oCBasicQuadTree2
{
public:
    oCBasicQuadTree2();
    oCBasicQuadTree2(const oCBasicQuadTree2&) = delete;
    oCBasicQuadTree2& operator=(const oCBasicQuadTree2&) = delete;
    // Frees the cells; items still inserted are unlinked and left outside any
    // tree (their records belong to their users).
    virtual ~oCBasicQuadTree2();

    // Files the item (not in a tree) by its box from the root.
    void Insert(oSBasicQuadTree2Item* a_pItem);
    // Takes the item (inserted here) out; its flag is kept.
    void Remove(oSBasicQuadTree2Item* a_pItem);
    // One split-and-merge pass over the subtree; returns its active count.
    // During a traversal: nothing, and the count as of the last pass.
    uint32_t Rebalance(oSBasicQuadTree2Cell* a_pCell, uint32_t a_uDepth);
    uint32_t Rebalance() { return Rebalance(&m_oRoot, 0); }
    void SetRootBounds(const oSQuadBox2& a_rBounds) { m_oRoot.m_oBounds = a_rBounds; }

    bool IsTraversing() const { return m_uTraversals != 0; }
    // True when the item was removed from, or moved in, the tree since the
    // outermost running traversal began (compares pointers only).
    bool ChangedDuringTraversal(const oSBasicQuadTree2Item* a_pItem) const
    {
        return !m_vpChangedInTraversal.IsEmpty() && m_vpChangedInTraversal.Find(a_pItem);
    }
    // Called by an item leaving its cell: logged while traversals run.
    void NoteChangedItem(const oSBasicQuadTree2Item* a_pItem)
    {
        if (m_uTraversals != 0)
            m_vpChangedInTraversal.Add(a_pItem);
    }
    const oCLifeAnchor& GetLife() const { return m_oLife; }

    oSBasicQuadTree2Cell m_oRoot;
    uint32_t m_uItemCount = 0;
    // Traversals running now, nested; the log of items removed or moved
    // since the outermost began (emptied when it ends).
    uint32_t m_uTraversals = 0;
    oCTVector<const oSBasicQuadTree2Item*> m_vpChangedInTraversal;
    uint32_t m_uMaxDepth = 12;
    uint32_t m_uSplitThreshold = 8;

private:
    void Split(oSBasicQuadTree2Cell* a_pCell);
    void Merge(oSBasicQuadTree2Cell* a_pCell);
    void Collapse(oSBasicQuadTree2Cell* a_pCell);

    oCLifeAnchor m_oLife;
};

// Calls a_rfnCell with every cell of the tree, parents before children,
// and a_rfnItem with every active item of each cell, in list order. For
// reading only: the functions must not change the tree (a drawing copies
// what it needs here and draws afterwards).
template<class FnCell, class FnItem>
void oVisitQuadTreeCells(oCBasicQuadTree2& a_rTree, FnCell&& a_rfnCell, FnItem&& a_rfnItem)
{
    oCTVector<oSBasicQuadTree2Cell*> vpPending;
    vpPending.Add(&a_rTree.m_oRoot);
    while (!vpPending.IsEmpty())
    {
        oSBasicQuadTree2Cell* pCell = vpPending[vpPending.Count() - 1];
        vpPending.RemoveAt(vpPending.Count() - 1);
        a_rfnCell(*pCell);
        for (oSBasicQuadTree2Item* pItem = pCell->m_lActive.GetFirst(); pItem != oListEnd<oSBasicQuadTree2Item>();
             pItem = pItem->m_pNext)
            a_rfnItem(*pItem);
        if (pCell->m_pChildren != nullptr)
            for (int i = 3; i >= 0; --i)
                vpPending.Add(&pCell->m_pChildren[i]);
    }
}

// What a traversal reports to: an object and a function called with the
// traverser and each item found.
struct oSBasicQuadTree2Delegate
{
    void* m_pObject = nullptr;
    void (*m_pFunction)(void* a_pObject, oCBasicQuadTree2Traverser& a_rTraverser, oSBasicQuadTree2Item& a_rItem) = nullptr;
};

// Reports the active items overlapping a query item. The owner sets the tree
// before the first query. The callback may change the tree (see the tree's
// comment for what a running traversal then reports), destroy it, or
// destroy this traverser: the walk then ends at once.
class oCBasicQuadTree2Traverser
{
public:
    // Every active item other than the query item (inserted in the tree)
    // whose box overlaps the query item's: the query item's cell, its
    // descendants depth first, then its ancestors up to the root. Cells that
    // hold nothing to find (across a centre line from the query box, or
    // whose items' reach it misses) are skipped.
    // A call on this traverser while it walks does nothing (a nested walk needs its own traverser).
    void TraverseAround(const oSBasicQuadTree2Delegate& a_rDelegate, const oSBasicQuadTree2Item* a_pItem);

    const oSBasicQuadTree2Delegate* m_pDelegate = nullptr;
    oSQuadBox2 m_oQueryBox = oSQuadBox2::Reset();
    oCBasicQuadTree2* m_pTree = nullptr;
    const oSBasicQuadTree2Item* m_pExcluded = nullptr;

private:
    // False when the callback destroyed the tree or this traverser.
    [[nodiscard]] bool VisitCell(oSBasicQuadTree2Cell& a_rCell, const oCLifeGuard& a_rTreeAlive);

    oCLifeAnchor m_oLife;
    // True while TraverseAround walks.
    bool m_bTraversing = false;
};
