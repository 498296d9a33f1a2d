/*
 * Answers path requests one at a time with an A* search that can stretch over several updates.
 * Update picks a request, BeginSearch stamps and seeds the search, RunSearch expands nodes from a
 * binary heap, and Finish writes the answer into the request. The search state lives in the nodes
 * themselves, in marks that count only while their stamp equals m_uSearch, so a new search needs
 * no clearing pass. Changes to the graphs merely raise m_bRestart, and the next Update begins the
 * same request afresh.
 */
#include "Engine/Navigation/oCPathFindingAstarWorld.h"

#include "Engine/Navigation/oCPathFindingAstarGraph.h"
#include "Engine/Navigation/oIPathFindingAstarProfile.h"

#include <cmath>
#include <limits>

oMETA_CLASS_DEFINE_CONCRETE(oCPathFindingAstarWorld, oCPathFindingAstarWorld::ClassId, oIPathFindingAstarWorld,
                            oEMetaRoute::Virtual)

oCPathFindingAstarWorld::~oCPathFindingAstarWorld()
{
    // DropSearch writes to the nodes in the heap, so it runs before the graphs are detached.
    DropSearch();
    m_pActive = nullptr;
    while (GetGraphs().Count() != 0)
        DetachGraph(GetGraphs()[GetGraphs().Count() - 1]);
}

// Profiles are searched in list order, so a queued request of an earlier profile goes before those
// of later ones.
oCPathFindingAstarRequest* oCPathFindingAstarWorld::FindQueued() const
{
    for (oIPathFindingAstarProfile* pProfile = GetFirstProfile(); pProfile != nullptr;)
    {
        for (oCPathFindingAstarRequest* p = pProfile->GetFirstRequest(); p != nullptr; p = p->GetNextInProfile())
            if (p->GetState() == oCPathFindingAstarRequest::oEState::Queued)
                return p;
        pProfile = pProfile->GetNextProfile();
    }
    return nullptr;
}

std::uint32_t oCPathFindingAstarWorld::Update(std::uint32_t a_uNodeBudget)
{
    std::uint32_t uAnswered = 0;
    std::uint32_t uBudget = a_uNodeBudget;
    while (uBudget != 0)
    {
        // A restart keeps the active request and only begins its search again; a new request is
        // looked for when none is active.
        if (m_pActive == nullptr || m_bRestart)
        {
            oCPathFindingAstarRequest* pRequest = m_pActive != nullptr ? m_pActive : FindQueued();
            if (pRequest == nullptr)
                break;
            BeginSearch(pRequest);
        }
        // The budget is passed by reference: what one request leaves over goes to the next. False
        // means it ran out, and m_pActive stays set for the next update.
        if (!RunSearch(uBudget))
            break;
        ++uAnswered;
    }
    return uAnswered;
}

void oCPathFindingAstarWorld::BeginSearch(oCPathFindingAstarRequest* a_pRequest)
{
    DropSearch();
    m_bRestart = false;
    m_pActive = a_pRequest;
    // A new stamp makes every node's mark stale; on wrapping the marks are
    // cleared so that no old mark reads as current.
    if (++m_uSearch == 0)
    {
        for (oCPathFindingAstarGraph* pGraph : GetGraphs())
            for (oCPathFindingAstarNode* pNode : pGraph->GetNodes())
                pNode->m_oSearch = oCPathFindingAstarNode::oSSearchMark();
        // Stamp 0 is skipped because it is the value of an untouched mark, which would otherwise
        // read as reached.
        m_uSearch = 1;
    }
    oCPathFindingAstarNode* pStart = a_pRequest->GetStartNode();
    oCPathFindingAstarNode* pEnd = a_pRequest->GetEndNode();
    // With an end missing the heap stays empty, and RunSearch answers the request as failed.
    if (pStart == nullptr || pEnd == nullptr)
        return;
    const oIPathFindingAstarProfile* pProfile = a_pRequest->GetProfile();
    oCPathFindingAstarNode::oSSearchMark& rMark = pStart->m_oSearch;
    rMark = oCPathFindingAstarNode::oSSearchMark();
    rMark.m_uSearch = m_uSearch;
    rMark.m_fCost = 0.0f;
    rMark.m_fEstimate = pProfile->m_fnHeuristic(*pStart, *pEnd);
    HeapPush(pStart);
}

bool oCPathFindingAstarWorld::RunSearch(std::uint32_t& a_ruBudget)
{
    oCPathFindingAstarNode* pEnd = m_pActive->GetEndNode();
    const oIPathFindingAstarProfile* pProfile = m_pActive->GetProfile();
    if (pEnd == nullptr || pProfile == nullptr)
    {
        Finish(false);
        return true;
    }
    while (!m_vpOpen.empty())
    {
        // The heap and marks stay as they are, so the next call goes on from this very point.
        if (a_ruBudget == 0)
            return false;
        --a_ruBudget;
        oCPathFindingAstarNode* pNode = HeapPop();
        pNode->m_oSearch.m_bClosed = true;
        // The end counts as found when it is popped, not when first reached, since a cheaper way
        // may turn up while it is still open. If start and end are the same node, the first pop
        // answers with a path of one node and cost 0.
        if (pNode == pEnd)
        {
            Finish(true);
            return true;
        }
        const float fCost = pNode->m_oSearch.m_fCost;
        for (oCPathFindingAstarNode* pNext : pNode->GetLinks())
        {
            oCPathFindingAstarNode::oSSearchMark& rMark = pNext->m_oSearch;
            // A closed node is not opened again, so the path is sure to be the cheapest only if
            // the heuristic is consistent, that is, drops by no more than the cost of each step.
            if (rMark.m_uSearch == m_uSearch && rMark.m_bClosed)
                continue;
            const float fStep = pProfile->m_fnCost(*pNode, *pNext);
            // A step of no sensible cost (negative, NaN) is no way through.
            if (!(fStep >= 0.0f))
                continue;
            const float fNew = fCost + fStep;
            // First reached in this search: whatever the mark holds belongs to an earlier one and
            // is reset.
            if (rMark.m_uSearch != m_uSearch)
            {
                rMark = oCPathFindingAstarNode::oSSearchMark();
                rMark.m_uSearch = m_uSearch;
                rMark.m_fCost = fNew;
                rMark.m_fEstimate = pProfile->m_fnHeuristic(*pNext, *pEnd);
                rMark.m_pFrom = pNode;
                HeapPush(pNext);
            }
            else if (fNew < rMark.m_fCost)
            {
                // The estimate depends on the node and the end alone, so only the cost changes,
                // and as it falls the node can only move up. Reached at 5 directly and then at 1 +
                // 2 through another node, it drops to 3 and takes that node as its origin.
                rMark.m_fCost = fNew;
                rMark.m_pFrom = pNode;
                HeapUp(rMark.m_uHeapIndex);
            }
        }
    }
    // The heap ran empty without meeting the end, so no usable way leads there.
    Finish(false);
    return true;
}

void oCPathFindingAstarWorld::Finish(bool a_bFound)
{
    oCPathFindingAstarRequest* pRequest = m_pActive;
    oCTVector<oCPathFindingAstarNode*>& rvPath = pRequest->GetPathForWriting();
    rvPath.Clear();
    if (a_bFound)
    {
        oCPathFindingAstarNode* pEnd = pRequest->GetEndNode();
        // The chain back to the start; costs fall strictly along it, so it
        // ends, but it is bounded all the same.
        std::uint32_t uNodes = 0;
        for (const oCPathFindingAstarGraph* pGraph : GetGraphs())
            uNodes += pGraph->GetNodes().Count();
        for (oCPathFindingAstarNode* p = pEnd; p != nullptr && rvPath.Count() <= uNodes; p = p->m_oSearch.m_pFrom)
            rvPath.Add(p);
        // The chain was gathered from end to start and is turned round in place. With four nodes
        // the swaps are 0 with 3 and 1 with 2, then i + 1 < j fails at 3 < 2.
        for (std::uint32_t i = 0, j = rvPath.Count(); i + 1 < j; ++i, --j)
            rvPath.Swap(i, j - 1);
        // The state leaves Queued here, so FindQueued does not hand out the same request again.
        pRequest->SetResult(oCPathFindingAstarRequest::oEState::PathFound, pEnd->m_oSearch.m_fCost);
    }
    else
        pRequest->SetResult(oCPathFindingAstarRequest::oEState::Failed, -1.0f);
    DropSearch();
    m_pActive = nullptr;
}

void oCPathFindingAstarWorld::DropSearch()
{
    // Only the heap index is reset; costs and origins stay in the marks until a new stamp makes
    // them stale.
    for (oCPathFindingAstarNode* pNode : m_vpOpen)
        pNode->m_oSearch.m_uHeapIndex = UINT32_MAX;
    m_vpOpen.clear();
}

void oCPathFindingAstarWorld::OnNodeAdded(oCPathFindingAstarNode*)
{
    m_bRestart = m_pActive != nullptr;
}

void oCPathFindingAstarWorld::OnNodeRemoved(oCPathFindingAstarNode* a_pNode)
{
    // The open list may hold the node: it is forgotten at once.
    if (m_pActive != nullptr)
    {
        // A restart flag alone would not do here, as DropSearch at the next BeginSearch would
        // write to a node that may be gone.
        DropSearch();
        m_bRestart = true;
    }
    oIPathFindingAstarWorld::OnNodeRemoved(a_pNode);
}

void oCPathFindingAstarWorld::OnNodeMoved(oCPathFindingAstarNode*, const oCVec3&)
{
    // The node calls this before storing its new position; the flag is enough because the search
    // begins again in a later Update.
    m_bRestart = m_pActive != nullptr;
}

void oCPathFindingAstarWorld::OnLinkAdded(oCPathFindingAstarNode*, oCPathFindingAstarNode*)
{
    m_bRestart = m_pActive != nullptr;
}

void oCPathFindingAstarWorld::OnLinkRemoved(oCPathFindingAstarNode*, oCPathFindingAstarNode*)
{
    m_bRestart = m_pActive != nullptr;
}

void oCPathFindingAstarWorld::OnRequestWithdrawn(oCPathFindingAstarRequest* a_pRequest)
{
    // Withdrawing a request that is not being searched leaves the running search alone.
    if (a_pRequest != m_pActive)
        return;
    DropSearch();
    m_pActive = nullptr;
    m_bRestart = false;
}

void oCPathFindingAstarWorld::RemoveProfile(oIPathFindingAstarProfile* a_pProfile)
{
    // The running search calls the profile's functions, so it is dropped before the profile leaves
    // the list.
    if (m_pActive != nullptr && m_pActive->GetProfile() == a_pProfile)
        OnRequestWithdrawn(m_pActive);
    oIPathFindingAstarWorld::RemoveProfile(a_pProfile);
}

bool oCPathFindingAstarWorld::HeapLess(const oCPathFindingAstarNode* a_pA, const oCPathFindingAstarNode* a_pB) const
{
    const float fA = a_pA->m_oSearch.m_fCost + a_pA->m_oSearch.m_fEstimate;
    const float fB = a_pB->m_oSearch.m_fCost + a_pB->m_oSearch.m_fEstimate;
    if (fA != fB)
        return fA < fB;
    // On equal sums the node with less left to go wins: cost 4 with estimate 2 goes before cost 3
    // with estimate 3.
    return a_pA->m_oSearch.m_fEstimate < a_pB->m_oSearch.m_fEstimate;
}

void oCPathFindingAstarWorld::HeapPush(oCPathFindingAstarNode* a_pNode)
{
    a_pNode->m_oSearch.m_uHeapIndex = std::uint32_t(m_vpOpen.size());
    m_vpOpen.push_back(a_pNode);
    HeapUp(a_pNode->m_oSearch.m_uHeapIndex);
}

oCPathFindingAstarNode* oCPathFindingAstarWorld::HeapPop()
{
    // The heap must not be empty here; RunSearch checks that first.
    oCPathFindingAstarNode* pTop = m_vpOpen.front();
    pTop->m_oSearch.m_uHeapIndex = UINT32_MAX;
    oCPathFindingAstarNode* pLast = m_vpOpen.back();
    m_vpOpen.pop_back();
    // When the top was the only entry, pLast is that same node and must keep the index UINT32_MAX
    // it was just given.
    if (!m_vpOpen.empty())
    {
        m_vpOpen[0] = pLast;
        pLast->m_oSearch.m_uHeapIndex = 0;
        HeapDown(0);
    }
    return pTop;
}

void oCPathFindingAstarWorld::HeapUp(std::uint32_t a_uIndex)
{
    oCPathFindingAstarNode* pNode = m_vpOpen[a_uIndex];
    while (a_uIndex != 0)
    {
        // Entry 5 and entry 6 both have parent 2. Parents slide down into the gap and pNode is
        // written once at the end, each move updating the index stored in the node, which
        // RunSearch relies on to find it.
        const std::uint32_t uParent = (a_uIndex - 1) / 2;
        if (!HeapLess(pNode, m_vpOpen[uParent]))
            break;
        m_vpOpen[a_uIndex] = m_vpOpen[uParent];
        m_vpOpen[a_uIndex]->m_oSearch.m_uHeapIndex = a_uIndex;
        a_uIndex = uParent;
    }
    m_vpOpen[a_uIndex] = pNode;
    pNode->m_oSearch.m_uHeapIndex = a_uIndex;
}

void oCPathFindingAstarWorld::HeapDown(std::uint32_t a_uIndex)
{
    const std::uint32_t uCount = std::uint32_t(m_vpOpen.size());
    oCPathFindingAstarNode* pNode = m_vpOpen[a_uIndex];
    for (;;)
    {
        std::uint32_t uChild = 2 * a_uIndex + 1;
        if (uChild >= uCount)
            break;
        // Picks the smaller of the two children, for entry 2 those at 5 and 6; the second may not
        // exist.
        if (uChild + 1 < uCount && HeapLess(m_vpOpen[uChild + 1], m_vpOpen[uChild]))
            ++uChild;
        if (!HeapLess(m_vpOpen[uChild], pNode))
            break;
        m_vpOpen[a_uIndex] = m_vpOpen[uChild];
        m_vpOpen[a_uIndex]->m_oSearch.m_uHeapIndex = a_uIndex;
        a_uIndex = uChild;
    }
    m_vpOpen[a_uIndex] = pNode;
    pNode->m_oSearch.m_uHeapIndex = a_uIndex;
}
