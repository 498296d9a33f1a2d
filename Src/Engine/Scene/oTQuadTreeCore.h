#pragma once

#include "Engine/Scene/oSQuadBox2.h"

#include "Kernel/Math/oCBox3.h"

#include <cfloat>
#include <cstdint>
#include <type_traits>

// What the quad trees share: the cell geometry (quadrants by the centre lines
// of the ground plane), placement and relocation, the split-and-merge pass
// and the walk of a query around a cell. The basic quad tree and the layered
// 2D and 3D trees differ only in their boxes, lists and counts.
//
// Plane X and plane Y are X and Y of a 2D box, world X and Z of a 3D box.
inline float oQuadMinX(const oSQuadBox2& a_rBox) { return a_rBox.m_fMinX; }
inline float oQuadMinY(const oSQuadBox2& a_rBox) { return a_rBox.m_fMinY; }
inline float oQuadMaxX(const oSQuadBox2& a_rBox) { return a_rBox.m_fMaxX; }
inline float oQuadMaxY(const oSQuadBox2& a_rBox) { return a_rBox.m_fMaxY; }
inline float oQuadMinX(const oCBox3& a_rBox) { return a_rBox.m_v3Min.m_fX; }
inline float oQuadMinY(const oCBox3& a_rBox) { return a_rBox.m_v3Min.m_fZ; }
inline float oQuadMaxX(const oCBox3& a_rBox) { return a_rBox.m_v3Max.m_fX; }
inline float oQuadMaxY(const oCBox3& a_rBox) { return a_rBox.m_v3Max.m_fZ; }

template <class Box>
oSQuadBox2 oQuadPlaneBox(const Box& a_rBox)
{
    return oSQuadBox2{oQuadMinX(a_rBox), oQuadMinY(a_rBox), oQuadMaxX(a_rBox), oQuadMaxY(a_rBox)};
}

// Inclusive containment of a box in a cell's bounds; a 3D cell tests its
// height range too.
inline bool oQuadContains(const oSQuadBox2& a_rBounds, const oSQuadBox2& a_rBox)
{
    return a_rBox.m_fMinX >= a_rBounds.m_fMinX && a_rBox.m_fMinY >= a_rBounds.m_fMinY &&
           a_rBounds.m_fMaxX >= a_rBox.m_fMaxX && a_rBounds.m_fMaxY >= a_rBox.m_fMaxY;
}
inline bool oQuadContains(const oCBox3& a_rBounds, const oCBox3& a_rBox)
{
    for (int i = 0; i < 3; ++i)
        if (!(a_rBox.m_v3Min[i] >= a_rBounds.m_v3Min[i] && a_rBounds.m_v3Max[i] >= a_rBox.m_v3Max[i]))
            return false;
    return true;
}

// The bounds of quadrant i (2 for the upper X half + 1 for the upper Y half);
// a 3D child starts with an empty height range.
inline oSQuadBox2 oQuadChildBounds(const oSQuadBox2& a_rBounds, uint32_t a_uIndex, float a_fCx, float a_fCy)
{
    return oSQuadBox2{(a_uIndex & 2) ? a_fCx : a_rBounds.m_fMinX, (a_uIndex & 1) ? a_fCy : a_rBounds.m_fMinY,
                      (a_uIndex & 2) ? a_rBounds.m_fMaxX : a_fCx, (a_uIndex & 1) ? a_rBounds.m_fMaxY : a_fCy};
}
inline oCBox3 oQuadChildBounds(const oCBox3& a_rBounds, uint32_t a_uIndex, float a_fCx, float a_fCy)
{
    return oCBox3(oCVec3((a_uIndex & 2) ? a_fCx : a_rBounds.m_v3Min.m_fX, FLT_MAX,
                         (a_uIndex & 1) ? a_fCy : a_rBounds.m_v3Min.m_fZ),
                  oCVec3((a_uIndex & 2) ? a_rBounds.m_v3Max.m_fX : a_fCx, -FLT_MAX,
                         (a_uIndex & 1) ? a_rBounds.m_v3Max.m_fZ : a_fCy));
}

// Where a cell's items reach in the plane, kept so that a query can pass a
// cell none of whose items it can overlap. An item that stays in a cell with
// children crosses one of its centre lines, so its items lie in two thin
// strips: those crossing the X centre line and the others. Both only grow as
// items arrive; a split or a merge recomputes them from the items the cell
// then holds. Items that leave are not subtracted (the strips stay wide
// enough).
struct oSQuadReach
{
    oSQuadBox2 m_aStrips[2] = {{FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX}, {FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX}};

    void Clear() { *this = oSQuadReach(); }
    void Add(const oSQuadBox2& a_rBox, float a_fCx)
    {
        oSQuadBox2& r = m_aStrips[(a_rBox.m_fMinX < a_fCx && a_rBox.m_fMaxX >= a_fCx) ? 0 : 1];
        // Written so that a NaN bound leaves the strip as it was: such an
        // item overlaps nothing.
        r.m_fMinX = a_rBox.m_fMinX < r.m_fMinX ? a_rBox.m_fMinX : r.m_fMinX;
        r.m_fMinY = a_rBox.m_fMinY < r.m_fMinY ? a_rBox.m_fMinY : r.m_fMinY;
        r.m_fMaxX = a_rBox.m_fMaxX > r.m_fMaxX ? a_rBox.m_fMaxX : r.m_fMaxX;
        r.m_fMaxY = a_rBox.m_fMaxY > r.m_fMaxY ? a_rBox.m_fMaxY : r.m_fMaxY;
    }
    // False only when no item of the cell can overlap the box.
    bool MayOverlap(const oSQuadBox2& a_rBox) const
    {
        return m_aStrips[0].Overlaps(a_rBox) || m_aStrips[1].Overlaps(a_rBox);
    }
};

// The cell operations, for any cell with m_pParent, m_pChildren (a block of
// four), m_oBounds, m_uIndex and m_oReach.
template <class Cell>
struct oTQuadCells
{
    static float CentreX(const Cell& a_rCell) { return (oQuadMinX(a_rCell.m_oBounds) + oQuadMaxX(a_rCell.m_oBounds)) * 0.5f; }
    static float CentreY(const Cell& a_rCell) { return (oQuadMinY(a_rCell.m_oBounds) + oQuadMaxY(a_rCell.m_oBounds)) * 0.5f; }

    // The child index for a box by the cell's centre lines, or -1 when the
    // box crosses one (a box touching a line from below stays in the cell).
    template <class Box>
    static int ChildIndexFor(const Cell& a_rCell, const Box& a_rBox)
    {
        const float cx = CentreX(a_rCell), cy = CentreY(a_rCell);
        int iIndex = 0;
        if (oQuadMinX(a_rBox) >= cx)
            iIndex = 2;
        else if (!(oQuadMaxX(a_rBox) < cx))
            return -1;
        if (oQuadMinY(a_rBox) >= cy)
            iIndex += 1;
        else if (!(oQuadMaxY(a_rBox) < cy))
            return -1;
        return iIndex;
    }

    // The deepest cell from a_pCell down whose centre lines the box does not
    // cross. Outer bounds are not tested.
    template <class Box>
    static Cell* FindCell(Cell* a_pCell, const Box& a_rBox)
    {
        Cell* pCell = a_pCell;
        while (pCell->m_pChildren)
        {
            const int iChild = ChildIndexFor(*pCell, a_rBox);
            if (iChild < 0)
                break;
            pCell = &pCell->m_pChildren[iChild];
        }
        return pCell;
    }

    // Where a box moved from a_pCell belongs: up to the first ancestor that
    // contains it (the root untested), then down by FindCell.
    template <class Box>
    static Cell* RelocationTarget(Cell* a_pCell, const Box& a_rBox)
    {
        Cell* pCell = a_pCell;
        while (pCell->m_pParent && !oQuadContains(pCell->m_oBounds, a_rBox))
            pCell = pCell->m_pParent;
        return FindCell(pCell, a_rBox);
    }

    // Hangs a block of four constructed cells under a_rCell with their
    // parent, index and quadrant bounds.
    static void LinkChildren(Cell& a_rCell, Cell* a_pChildren)
    {
        const float cx = CentreX(a_rCell), cy = CentreY(a_rCell);
        for (uint32_t i = 0; i < 4; ++i)
        {
            a_pChildren[i].m_pParent = &a_rCell;
            a_pChildren[i].m_uIndex = i;
            a_pChildren[i].m_oBounds = oQuadChildBounds(a_rCell.m_oBounds, i, cx, cy);
        }
        a_rCell.m_pChildren = a_pChildren;
    }

    // Widens the cell's reach by an item's box.
    template <class Box>
    static void Reach(Cell& a_rCell, const Box& a_rBox)
    {
        a_rCell.m_oReach.Add(oQuadPlaneBox(a_rBox), CentreX(a_rCell));
    }

    // One split-and-merge pass over a subtree: a_fnCount(cell) is what the
    // cell holds for the thresholds; a cell with children merges them
    // (a_fnMerge) when it holds fewer than the threshold and they hold
    // nothing; a leaf above the maximum depth splits (a_fnSplit) when it
    // holds more than the threshold. a_fnDone(cell) runs on each cell after
    // its children. The subtree count is stored and returned.
    template <class Count, class Split, class Merge, class Done>
    static uint32_t Rebalance(Cell& a_rCell, uint32_t a_uDepth, uint32_t a_uThreshold, uint32_t a_uMaxDepth,
                              Count& a_fnCount, Split& a_fnSplit, Merge& a_fnMerge, Done& a_fnDone)
    {
        const uint32_t uCount = a_fnCount(a_rCell);
        uint32_t uSum = 0;
        if (a_rCell.m_pChildren)
        {
            for (uint32_t i = 0; i < 4; ++i)
                uSum += Rebalance(a_rCell.m_pChildren[i], a_uDepth + 1, a_uThreshold, a_uMaxDepth, a_fnCount,
                                  a_fnSplit, a_fnMerge, a_fnDone);
            if (uCount < a_uThreshold && uSum == 0)
                a_fnMerge(a_rCell);
        }
        else if (uCount > a_uThreshold && a_uDepth < a_uMaxDepth)
        {
            a_fnSplit(a_rCell);
        }
        a_fnDone(a_rCell);
        a_rCell.m_uSubtreeCount = uCount + uSum;
        return uCount + uSum;
    }

    // The cells a query around a_pCell visits, in order: the cell, its
    // descendants depth first (a cell, then children 0 to 3), then its
    // ancestors up to the root. A child on the far side of a centre line
    // from the whole query box holds nothing to find, nor does a cell whose
    // reach the query box misses; both are passed, so the items reported
    // and their order are those of the full walk.
    // A visitor returning bool stops the walk with false (its handlers
    // destroyed the tree, say): no cell is touched after that.
    template <class Visit>
    static void VisitAround(Cell* a_pCell, const oSQuadBox2& a_rQuery, Visit& a_fnVisit)
    {
        if (!VisitSubtree(a_pCell, a_rQuery, a_fnVisit))
            return;
        for (Cell* pUp = a_pCell->m_pParent; pUp; pUp = pUp->m_pParent)
            if (pUp->m_oReach.MayOverlap(a_rQuery) && !VisitOne(*pUp, a_fnVisit))
                return;
    }

private:
    template <class Visit> static bool VisitOne(Cell& a_rCell, Visit& a_fnVisit)
    {
        if constexpr (std::is_same_v<decltype(a_fnVisit(a_rCell)), bool>)
            return a_fnVisit(a_rCell);
        else
        {
            a_fnVisit(a_rCell);
            return true;
        }
    }
    template <class Visit>
    static bool VisitSubtree(Cell* a_pCell, const oSQuadBox2& a_rQuery, Visit& a_fnVisit)
    {
        if (a_pCell->m_oReach.MayOverlap(a_rQuery) && !VisitOne(*a_pCell, a_fnVisit))
            return false;
        if (!a_pCell->m_pChildren)
            return true;
        const float cx = CentreX(*a_pCell), cy = CentreY(*a_pCell);
        const bool abX[2] = {a_rQuery.m_fMinX < cx, a_rQuery.m_fMaxX >= cx};
        const bool abY[2] = {a_rQuery.m_fMinY < cy, a_rQuery.m_fMaxY >= cy};
        for (uint32_t i = 0; i < 4; ++i)
            if (abX[i >> 1] && abY[i & 1] && !VisitSubtree(&a_pCell->m_pChildren[i], a_rQuery, a_fnVisit))
                return false;
        return true;
    }
};
