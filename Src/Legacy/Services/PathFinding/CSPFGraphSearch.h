#pragma once

#include "Legacy/Services/PathFinding/KPFOpenSet.h"

#include <cstdint>
#include <vector>

class CKPFGraphNode;

// Uniform-cost search over the path-finding graph: every hop costs 2, so a
// path has the fewest transitions and, among those, the one whose states
// were made first wins. A transition is crossed when it is open, allows
// every bit of the kind and leads to a node of the graph (an index below
// the node count). At most 500 states: a search that would run past them
// answers the partial path to the state it stopped at, negated. The states
// and the node map are made once; a search allocates nothing.
class CSPFGraphSearch
{
public:
    static constexpr int StateLimit = 500;
    static constexpr int MaxNodes = 500;

    CSPFGraphSearch();

    // Writes the path's node indices goal first into a_pOut (at most
    // a_iCapacity of them) and answers its length, minus its length for a
    // partial path, or 0 without a path. Both nodes must be of the graph.
    int Search(const std::vector<CKPFGraphNode*>& a_rNodes, const CKPFGraphNode* a_pStart, const CKPFGraphNode* a_pGoal,
               std::uint32_t a_uKind, std::uint16_t* a_pOut, int a_iCapacity);
    int GetStatesUsed() const { return m_iUsed; }

private:
    struct CSState
    {
        const CKPFGraphNode* m_pNode = nullptr;
        std::uint16_t m_uParent = 0;
        float m_fCost = 0.0f;
    };

    int WritePath(std::uint16_t a_uState, std::uint16_t* a_pOut, int a_iCapacity) const;

    std::vector<CSState> m_vStates;
    std::vector<std::uint16_t> m_vNodeMap;
    KPFOpenSet m_oOpen;
    int m_iUsed = 0;
};
