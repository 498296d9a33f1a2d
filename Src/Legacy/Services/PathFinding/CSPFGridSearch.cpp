/*
 * Finds a cell path through one grid with an A* whose estimate leans towards the goal. Search
 * turns reached cells into numbered states, remembers them in a cell map and takes the smallest
 * estimate from the open set until the goal itself is taken. WritePath then follows the parent
 * indices back to the start. State 0 is never used, so that 0 can mean "no parent" and "cell not
 * reached".
 */
#include "Legacy/Services/PathFinding/CSPFGridSearch.h"

#include <algorithm>

namespace
{
// A cell 3 columns and 4 rows from the goal gets 0.1 * (9 + 16) = 2.5.
float SearchHeuristic(const CSPFCell& a_rCell, const CSPFCell& a_rGoal)
{
    const float fDx = float(int(a_rCell.m_uColumn) - int(a_rGoal.m_uColumn));
    const float fDy = float(int(a_rCell.m_uRow) - int(a_rGoal.m_uRow));
    return CSPFGridSearch::HeuristicWeight * (fDx * fDx + fDy * fDy);
}
} // namespace

CSPFGridSearch::CSPFGridSearch()
    : m_vStates(StateLimit + 1), m_vCellMap(CPFGrid::MaxCells, 0), m_oOpen(StateLimit)
{
}

int CSPFGridSearch::WritePath(std::uint16_t a_uState, CSPFCell* a_pOut, int a_iCapacity) const
{
    int iLength = 0;
    // Costs fall strictly along the parents, so the chain ends; it holds
    // at most every state.
    for (std::uint16_t u = a_uState; u != 0 && iLength <= StateLimit; u = m_vStates[u].m_uParent)
    {
        // Cells beyond the capacity are counted but not written, so the length can exceed what the
        // buffer holds.
        if (a_pOut && iLength < a_iCapacity)
            a_pOut[iLength] = m_vStates[u].m_oCell;
        ++iLength;
    }
    return iLength;
}

int CSPFGridSearch::Search(const CPFGrid& a_rGrid, const CSPFCell& a_rStart, const CSPFCell& a_rGoal,
                           CSPFCell* a_pOut, int a_iCapacity)
{
    m_iUsed = 1;
    m_oOpen.Clear();
    std::fill(m_vCellMap.begin(), m_vCellMap.end(), std::uint16_t(0));
    if (!a_rGrid.Contains(a_rStart) || !a_rGrid.Contains(a_rGoal))
        return 0;
    if (a_rStart == a_rGoal)
    {
        if (a_pOut && a_iCapacity > 0)
            a_pOut[0] = a_rGoal;
        return 1;
    }
    CSState& rFirst = m_vStates[1];
    rFirst = CSState{};
    rFirst.m_oCell = a_rStart;
    rFirst.m_fEstimate = SearchHeuristic(a_rStart, a_rGoal);
    m_vCellMap[std::size_t(a_rGrid.IndexOf(a_rStart))] = 1;
    m_iUsed = 2;
    m_oOpen.Open(1, rFirst.m_fEstimate);
    while (!m_oOpen.IsEmpty())
    {
        const std::uint16_t uCurrent = m_oOpen.TakeSmallest();
        const CSState oCurrent = m_vStates[uCurrent];
        if (oCurrent.m_oCell == a_rGoal)
            return WritePath(uCurrent, a_pOut, a_iCapacity);
        // Stops unless all four neighbours could get a state: at 2496 used the search goes on, at
        // 2497 it ends with the partial path.
        if (StateLimit < m_iUsed + 4)
            return -WritePath(uCurrent, a_pOut, a_iCapacity);
        for (int k = 0; k < 4; ++k)
        {
            CSPFCell oNext;
            if (!oCurrent.m_oCell.GetNeighbour(k, oNext) || !a_rGrid.Contains(oNext))
                continue;
            // The cost is that of the cell being entered. The start's own cost is neither added
            // nor tested, so a search can leave a blocked start, but a blocked goal is not reached
            // from another cell.
            const std::uint8_t uCost = *a_rGrid.GetCost(oNext);
            if (!CPFGrid::IsWalkableCost(uCost))
                continue;
            const float fCost = oCurrent.m_fCost + float(uCost);
            const float fEstimate = fCost + SearchHeuristic(oNext, a_rGoal);
            std::uint16_t& ruMapped = m_vCellMap[std::size_t(a_rGrid.IndexOf(oNext))];
            if (ruMapped == 0)
            {
                const std::uint16_t uNew = std::uint16_t(m_iUsed++);
                CSState& rNew = m_vStates[uNew];
                rNew = CSState{};
                rNew.m_oCell = oNext;
                rNew.m_uParent = uCurrent;
                rNew.m_fCost = fCost;
                rNew.m_fEstimate = fEstimate;
                ruMapped = uNew;
                m_oOpen.Open(uNew, fEstimate);
                continue;
            }
            CSState& rKnown = m_vStates[ruMapped];
            // An equal cost keeps the earlier parent. The start has cost 0, so it never gains a
            // parent and the chain ends there.
            if (rKnown.m_fCost <= fCost)
                continue;
            // Re-sorted when open, reopened otherwise: behind its equals
            // either way.
            rKnown.m_fCost = fCost;
            rKnown.m_fEstimate = fEstimate;
            rKnown.m_uParent = uCurrent;
            m_oOpen.Open(ruMapped, fEstimate);
        }
    }
    return 0;
}
