/*
 * Finds a route between two nodes of the path-finding graph by always expanding the cheapest state
 * reached so far. Search gives a node one state when it is first reached, finds that state again
 * through the node map and lets the open set choose the next one. The states keep parent indices,
 * which WritePath follows from the end back to the start. Index 0 is kept free throughout, as "no
 * parent" in a state and "not reached" in the map.
 */
#include "Legacy/Services/PathFinding/CSPFGraphSearch.h"

#include "Legacy/Services/PathFinding/CKPFGraph.h"

#include <algorithm>

namespace
{
constexpr float GraphHopCost = 2.0f;
} // namespace

CSPFGraphSearch::CSPFGraphSearch() : m_vStates(StateLimit + 1), m_vNodeMap(MaxNodes, 0), m_oOpen(StateLimit)
{
}

int CSPFGraphSearch::WritePath(std::uint16_t a_uState, std::uint16_t* a_pOut, int a_iCapacity) const
{
    int iLength = 0;
    // Costs fall strictly along the parents, so the chain ends; it holds
    // at most every state.
    for (std::uint16_t u = a_uState; u != 0 && iLength <= StateLimit; u = m_vStates[u].m_uParent)
    {
        // The count runs on past the capacity: a path of 12 with room for 8 writes the 8 indices
        // nearest the goal and still answers 12.
        if (a_pOut && iLength < a_iCapacity)
            a_pOut[iLength] = m_vStates[u].m_pNode->m_uIndex;
        ++iLength;
    }
    return iLength;
}

int CSPFGraphSearch::Search(const std::vector<CKPFGraphNode*>& a_rNodes, const CKPFGraphNode* a_pStart,
                            const CKPFGraphNode* a_pGoal, std::uint32_t a_uKind, std::uint16_t* a_pOut, int a_iCapacity)
{
    m_iUsed = 1;
    m_oOpen.Clear();
    // The old states need no wiping: a state is filled in before the map or the open set refers to
    // it.
    std::fill(m_vNodeMap.begin(), m_vNodeMap.end(), std::uint16_t(0));
    const std::size_t uNodes = std::min(a_rNodes.size(), std::size_t(MaxNodes));
    if (!a_pStart || !a_pGoal || a_pStart->m_uIndex >= uNodes || a_pGoal->m_uIndex >= uNodes)
        return 0;
    if (a_pStart == a_pGoal)
    {
        if (a_pOut && a_iCapacity > 0)
            a_pOut[0] = a_pGoal->m_uIndex;
        return 1;
    }
    m_vStates[1] = CSState{a_pStart, 0, 0.0f};
    m_vNodeMap[a_pStart->m_uIndex] = 1;
    m_iUsed = 2;
    m_oOpen.Open(1, 0.0f);
    while (!m_oOpen.IsEmpty())
    {
        const std::uint16_t uCurrent = m_oOpen.TakeSmallest();
        const CSState oCurrent = m_vStates[uCurrent];
        if (oCurrent.m_pNode == a_pGoal)
            return WritePath(uCurrent, a_pOut, a_iCapacity);
        // Room for a state of every transition (the count includes state 0).
        if (m_iUsed + oCurrent.m_pNode->GetTransitionCount() > StateLimit)
            return -WritePath(uCurrent, a_pOut, a_iCapacity);
        const float fCost = oCurrent.m_fCost + GraphHopCost;
        for (const CKPFGraphTransition* pTransition : oCurrent.m_pNode->m_vTransitions)
        {
            const CKPFGraphNode* pTarget = pTransition->m_pTarget;
            // The last test refuses a node that merely shares an index with one of this list.
            if (!pTransition->Admits(a_uKind) || !pTarget || pTarget->m_uIndex >= uNodes
                || a_rNodes[pTarget->m_uIndex] != pTarget)
                continue;
            std::uint16_t& ruMapped = m_vNodeMap[pTarget->m_uIndex];
            if (ruMapped == 0)
            {
                const std::uint16_t uNew = std::uint16_t(m_iUsed++);
                m_vStates[uNew] = CSState{pTarget, uCurrent, fCost};
                ruMapped = uNew;
                m_oOpen.Open(uNew, fCost);
                continue;
            }
            CSState& rKnown = m_vStates[ruMapped];
            if (rKnown.m_fCost <= fCost)
                continue;
            rKnown.m_fCost = fCost;
            rKnown.m_uParent = uCurrent;
            m_oOpen.Open(ruMapped, fCost);
        }
    }
    return 0;
}
