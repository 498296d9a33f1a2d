#pragma once

#include "Common/Kernel/Containers/oCTNodeList.h"
#include "Common/Kernel/Math/oCBox3.h"

#include <cstdint>

class oCBasicQuadTree2;
class oCBasicQuadTree2Traverser;
struct oSBasicQuadTree2Cell;

// A 2D box of the ground plane: min X, min Y, max X, max Y (Y is world Z for
// 3D users).
struct oSQuadBox2
{
    float m_fMinX, m_fMinY, m_fMaxX, m_fMaxY;

    // The reset box: every bound at the lowest finite float.
    static oSQuadBox2 Reset() { return {-3.4028235e38f, -3.4028235e38f, -3.4028235e38f, -3.4028235e38f}; }
    // Inclusive on every side (touching boxes overlap); a NaN bound fails.
    bool Overlaps(const oSQuadBox2& a_rOther) const
    {
        return m_fMaxX >= a_rOther.m_fMinX && m_fMaxY >= a_rOther.m_fMinY && a_rOther.m_fMaxX >= m_fMinX &&
               a_rOther.m_fMaxY >= m_fMinY;
    }
    // All four bounds equal (a NaN bound never is).
    bool operator==(const oSQuadBox2& a_rOther) const
    {
        return m_fMinX == a_rOther.m_fMinX && m_fMinY == a_rOther.m_fMinY && m_fMaxX == a_rOther.m_fMaxX &&
               m_fMaxY == a_rOther.m_fMaxY;
    }
};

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
    bool Contains(const oSQuadBox2& a_rBox) const
    {
        return a_rBox.m_fMinX >= m_oBounds.m_fMinX && a_rBox.m_fMinY >= m_oBounds.m_fMinY &&
               m_oBounds.m_fMaxX >= a_rBox.m_fMaxX && m_oBounds.m_fMaxY >= a_rBox.m_fMaxY;
    }
};

// The engine's basic 2D quad tree: files items by their ground-plane box and
// reports the active items overlapping a query item. Cells split and merge
// only in Rebalance (one pass a frame from the owner): a leaf above the
// maximum depth splits when it holds more active items than the threshold;
// an inner cell folds its children back when none holds an active item and
// it holds fewer than the threshold itself. Inactive items never split or
// keep a cell. No lock: one thread at a time.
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
    uint32_t Rebalance(oSBasicQuadTree2Cell* a_pCell, uint32_t a_uDepth);
    uint32_t Rebalance() { return Rebalance(&m_oRoot, 0); }
    void SetRootBounds(const oSQuadBox2& a_rBounds) { m_oRoot.m_oBounds = a_rBounds; }

    oSBasicQuadTree2Cell m_oRoot;
    uint32_t m_uItemCount = 0;
    uint32_t m_uMaxDepth = 12;
    uint32_t m_uSplitThreshold = 8;

private:
    void Split(oSBasicQuadTree2Cell* a_pCell);
    void Merge(oSBasicQuadTree2Cell* a_pCell);
    void Collapse(oSBasicQuadTree2Cell* a_pCell);
};

// What a traversal reports to: an object and a function called with the
// traverser and each item found.
struct oSBasicQuadTree2Delegate
{
    void* m_pObject = nullptr;
    void (*m_pFunction)(void* a_pObject, oCBasicQuadTree2Traverser& a_rTraverser, oSBasicQuadTree2Item& a_rItem) = nullptr;
};

// Reports the active items overlapping a query item. The owner sets the tree
// before the first query. The callback must not insert, remove, move,
// activate or deactivate items of the tree (the walk follows the live lists).
class oCBasicQuadTree2Traverser
{
public:
    // Every active item other than the query item (inserted in the tree)
    // whose box overlaps the query item's: the query item's cell, its
    // descendants depth first (those across a centre line from the query box
    // hold nothing to find and are skipped), then its ancestors up to the root.
    void TraverseAround(const oSBasicQuadTree2Delegate& a_rDelegate, const oSBasicQuadTree2Item* a_pItem);

    const oSBasicQuadTree2Delegate* m_pDelegate = nullptr;
    oSQuadBox2 m_oQueryBox = oSQuadBox2::Reset();
    oCBasicQuadTree2* m_pTree = nullptr;
    const oSBasicQuadTree2Item* m_pExcluded = nullptr;

private:
    void VisitCell(oSBasicQuadTree2Cell* a_pCell);
    void VisitSubtree(oSBasicQuadTree2Cell* a_pCell);
};
