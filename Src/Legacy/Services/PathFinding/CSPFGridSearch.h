#pragma once

#include "Legacy/Services/PathFinding/CPFGrid.h"
#include "Legacy/Services/PathFinding/KPFOpenSet.h"

#include <cstdint>
#include <vector>

// A* over the 4-connected cells of one grid. The estimate adds 0.1 times
// the squared cell distance to the goal (no lower bound of the cost: the
// path is not always the cheapest, but the cells are visited in a fixed
// order); among equal estimates the state inserted first is taken first.
// At most 2,500 states: a search that runs out answers the partial path to
// the state it stopped at, negated. The states and the cell map are made
// once; a search allocates nothing.
class CSPFGridSearch
{
public:
    static constexpr int StateLimit = 2500;
    static constexpr float HeuristicWeight = 0.1f;

    CSPFGridSearch();

    // Writes the path's cells goal first into a_pOut (at most a_iCapacity
    // of them) and answers its length, minus its length for a partial path,
    // or 0 without a path. The cells must lie in the grid.
    int Search(const CPFGrid& a_rGrid, const CSPFCell& a_rStart, const CSPFCell& a_rGoal, CSPFCell* a_pOut,
               int a_iCapacity);
    int GetStatesUsed() const { return m_iUsed; }

private:
    struct CSState
    {
        CSPFCell m_oCell;
        std::uint16_t m_uParent = 0;
        float m_fCost = 0.0f;
        float m_fEstimate = 0.0f;
    };

    int WritePath(std::uint16_t a_uState, CSPFCell* a_pOut, int a_iCapacity) const;

    std::vector<CSState> m_vStates;
    std::vector<std::uint16_t> m_vCellMap;
    KPFOpenSet m_oOpen;
    int m_iUsed = 0;
};
