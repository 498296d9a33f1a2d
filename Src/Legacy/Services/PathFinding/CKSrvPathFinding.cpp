/*
 * Solves path requests in two stages, first a search over the level's nodes and then a grid search
 * inside one node at a time, and answers position queries on the same nodes. A request takes a
 * slot through AllocAgent; each Update does at most one search for it, and the requester pulls
 * points with GetNextWaypoint, which asks for the next leg once an exit has been handed out. The
 * status word in the slot drives both sides. Slots and locations refer to nodes by index into
 * m_vNodes, so the indices must match that list. Init must run before requests can succeed,
 * because it makes the search objects.
 */
#include "Legacy/Services/PathFinding/CKSrvPathFinding.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/IKLoadingInterfaces.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Services/KServiceRecord.h"

#include <algorithm>
#include <cmath>

namespace
{
const CKTClassRegistration<CKSrvPathFinding> s_oServicePathFindingRegistration(1, CKSrvPathFinding::ClassId);

// The point moved into a box (closest point; a box given inside out takes
// its maximum).
KV3d PFClampIntoBox(const KV3d& a_rPoint, const KV3d& a_rMin, const KV3d& a_rMax)
{
    // The maximum is applied last, which settles the inside-out case: for 4 with minimum 5 and
    // maximum 3, the inner step gives 5 and the outer one 3.
    return {std::min(std::max(a_rPoint.x, a_rMin.x), a_rMax.x), std::min(std::max(a_rPoint.y, a_rMin.y), a_rMax.y),
            std::min(std::max(a_rPoint.z, a_rMin.z), a_rMax.z)};
}

KV3d PFBoxCentre(const KV3d& a_rMin, const KV3d& a_rMax)
{
    return {(a_rMin.x + a_rMax.x) * 0.5f, (a_rMin.y + a_rMax.y) * 0.5f, (a_rMin.z + a_rMax.z) * 0.5f};
}

float PFDistance(const KV3d& a_rA, const KV3d& a_rB)
{
    const float fX = a_rA.x - a_rB.x, fY = a_rA.y - a_rB.y, fZ = a_rA.z - a_rB.z;
    return TableSqrt(fX * fX + fY * fY + fZ * fZ);
}
} // namespace

CKSrvPathFinding::CKSrvPathFinding()
{
    m_uPriority = 140;
    // The registry entry holds a plain pointer to this object, so the destructor has to withdraw
    // it.
    KFileInPages(&CKYellowPages::SetPathFindingService, this);
}

CKSrvPathFinding::~CKSrvPathFinding()
{
    KWithdrawFromPages(&CKYellowPages::GetPathFindingService, &CKYellowPages::SetPathFindingService, this);
}

void CKSrvPathFinding::Clear()
{
    // Swapping with an empty temporary also gives back the vector's memory, which clear() need not
    // do. The nodes themselves are not deleted.
    std::vector<CKPFGraphNode*>().swap(m_vNodes);
    // Slots hold indices into the list just emptied. Freeing them keeps ProcessAgent and
    // GetNextWaypoint from looking up nodes that are gone.
    ResetAllAgents();
}

int CKSrvPathFinding::DeclareSave(int a_iKind)
{
    if (a_iKind == KSaveLevel)
        KRegisterForSave(this);
    if (a_iKind == KSaveLevel || a_iKind == KSaveCheckpoint)
        for (CKPFGraphNode* pNode : m_vNodes)
            pNode->DeclareSave(a_iKind);
    return 1;
}

int CKSrvPathFinding::Load(IKFile* a_pFile, int a_iKind)
{
    // Other kinds carry nothing for the service, so they succeed and leave nodes and agents alone.
    if (a_iKind != KSaveLevel)
        return 1;
    // Done before the first read, so a failed load leaves an empty graph and not the previous
    // level's nodes.
    Clear();
    std::uint32_t uCount = 0;
    // The order matters: the count is read only if four bytes remain, then capped, then checked
    // against the space left. The product is taken in 64 bits so it cannot wrap; 500 nodes need
    // 2000 bytes.
    if (!KRecordHolds(a_pFile, 4) || a_pFile->ReadValues(&uCount, 4, 1) != 4 || uCount > std::uint32_t(MaxNodes)
        || !KRecordHolds(a_pFile, std::int64_t(uCount) * 4))
        return 0;
    // Gathered in a local list, so a bad reference halfway neither renumbers nodes nor leaves a
    // half-filled graph.
    std::vector<CKPFGraphNode*> vNodes;
    for (std::uint32_t i = 0; i < uCount; ++i)
    {
        CKPFGraphNode* pNode = nullptr;
        // A node has a single m_uIndex, so one listed twice could not match both of its places.
        if (!KReadObjectRef(a_pFile, pNode) || !pNode || std::find(vNodes.begin(), vNodes.end(), pNode) != vNodes.end())
            return 0;
        vNodes.push_back(pNode);
    }
    // Each node's index becomes its place in the list. FindCell, FindNearestNode and the agents'
    // paths rely on this, so any change to the list's order must renumber too. The cap on the
    // count keeps the index within 16 bits.
    for (std::size_t i = 0; i < vNodes.size(); ++i)
        vNodes[i]->m_uIndex = std::uint16_t(i);
    m_vNodes = std::move(vNodes);
    return 1;
}

void CKSrvPathFinding::Start()
{
    // For each gate the current open bit is cleared and then refilled from the start bit shifted
    // up by one. This relies on OpenNow being the bit directly above OpenAtStart; the other flags
    // keep their values.
    if (!m_bGatesRestored)
        for (CKPFGraphNode* pNode : m_vNodes)
            for (CKPFGraphTransition* pTransition : pNode->m_vTransitions)
                pTransition->m_uFlags = (pTransition->m_uFlags & ~CKPFGraphTransition::OpenNow)
                                      | ((pTransition->m_uFlags & CKPFGraphTransition::OpenAtStart) << 1);
    // The restored state is honoured for one start; the next one resets the gates unless another
    // restore sets the flag again.
    m_bGatesRestored = false;
}

void CKSrvPathFinding::Update(IKTime*)
{
    // One step per slot and update spreads the work: a new request gets its node path in one
    // update and its first leg no earlier than the next.
    for (int i = 0; i < MaxAgents; ++i)
        ProcessAgent(i);
}

int CKSrvPathFinding::Init()
{
    // Search objects that already exist are kept, so calling Init again does not replace them.
    if (!m_pGraphSearch)
        m_pGraphSearch = std::make_unique<CSPFGraphSearch>();
    if (!m_pGridSearch)
        m_pGridSearch = std::make_unique<CSPFGridSearch>();
    // The size set here is also the capacity passed to the grid search in ComputeLeg, so this
    // buffer must be sized before any leg is computed.
    m_vLegCells.assign(CSPFAgent::MaxCellPath, CSPFCell{});
    return 1;
}

void CKSrvPathFinding::Shutdown()
{
    // From here on ComputeGraphPath and ComputeLeg find null pointers and answer no path until
    // Init runs again.
    m_pGraphSearch.reset();
    m_pGridSearch.reset();
    std::vector<CSPFCell>().swap(m_vLegCells);
}

void CKSrvPathFinding::ResetAllAgents()
{
    for (int i = 0; i < MaxAgents; ++i)
        ResetAgent(i);
}

// Agents.

CSPFAgent* CKSrvPathFinding::GetAgent(int a_iSlot)
{
    return a_iSlot >= 0 && a_iSlot < MaxAgents ? &m_aAgents[a_iSlot] : nullptr;
}

const CSPFAgent* CKSrvPathFinding::GetAgent(int a_iSlot) const
{
    return a_iSlot >= 0 && a_iSlot < MaxAgents ? &m_aAgents[a_iSlot] : nullptr;
}

// The lowest free slot wins. Nothing is reserved here; the slot stays free until AllocAgent clears
// m_uFree.
int CKSrvPathFinding::FindFreeAgent() const
{
    for (int i = 0; i < MaxAgents; ++i)
        if (m_aAgents[i].m_uFree)
            return i;
    return -1;
}

int CKSrvPathFinding::AllocAgent(const CSPFLocation& a_rStart, const CSPFLocation& a_rGoal, std::uint32_t a_uKind)
{
    const int iSlot = FindFreeAgent();
    if (iSlot < 0)
        return -1;
    CSPFAgent& rAgent = m_aAgents[iSlot];
    rAgent.m_oStart = a_rStart;
    rAgent.m_oGoal = a_rGoal;
    rAgent.m_uKind = a_uKind;
    // Each new request starts with obstacles respected, so SetIgnoreObstacles has to be called
    // after AllocAgent and before the leg it should affect is computed.
    rAgent.m_uIgnoreObstacles = 0;
    rAgent.m_uFree = 0;
    rAgent.m_uStatus = StatusAllocated;
    rAgent.m_uGraphPathLength = 0;
    rAgent.m_uCellPathLength = 0;
    rAgent.m_uNodeCursor = 0;
    rAgent.m_uCellCursor = 0;
    rAgent.m_vLastPoint = a_rStart.m_vPosition;
    return iSlot;
}

// Freeing a slot puts its status to 0, so neither search bit is left set. A slot number out of
// range is ignored, which lets callers pass the -1 of a failed allocation.
void CKSrvPathFinding::ResetAgent(int a_iSlot)
{
    CSPFAgent* pAgent = GetAgent(a_iSlot);
    if (!pAgent)
        return;
    pAgent->m_uKind = 0;
    pAgent->m_uStatus = 0;
    pAgent->m_uFree = 1;
    pAgent->m_uGraphPathLength = 0;
    pAgent->m_uCellPathLength = 0;
    pAgent->m_uNodeCursor = 0;
    pAgent->m_uCellCursor = 0;
}

void CKSrvPathFinding::SetIgnoreObstacles(int a_iSlot, bool a_bIgnore)
{
    if (CSPFAgent* pAgent = GetAgent(a_iSlot))
        pAgent->m_uIgnoreObstacles = a_bIgnore ? 1 : 0;
}

// FindCell's answers are not looked at here: a position in no node gets NoNode, which
// ComputeGraphPath then turns into a bad start or bad goal.
void CKSrvPathFinding::RefreshAgentNodes(int a_iSlot)
{
    if (CSPFAgent* pAgent = GetAgent(a_iSlot))
    {
        FindCell(pAgent->m_oStart);
        FindCell(pAgent->m_oGoal);
    }
}

// Moves one slot along its status chain, for example 0x204 to 0x104 in one update and 0x104 to
// 0x002 in the next. Statuses without a request bit are left as they are, so a failed or ready
// agent costs no search.
void CKSrvPathFinding::ProcessAgent(int a_iSlot)
{
    CSPFAgent* pAgent = GetAgent(a_iSlot);
    if (!pAgent || pAgent->m_uFree)
        return;
    if (pAgent->m_uStatus & StatusGraphRequested)
    {
        // Kind 1 keeps the nodes stored in the locations and only checks that the positions lie in
        // them; other kinds look the nodes up again. The goal is checked first, so when both ends
        // are bad the status is the bad goal.
        if (pAgent->m_uKind == 1)
        {
            // The cached nodes are trusted.
            if (!IsInsideNode(pAgent->m_oGoal))
            {
                pAgent->m_uStatus = StatusBadGoal;
                return;
            }
            if (!IsInsideNode(pAgent->m_oStart))
            {
                pAgent->m_uStatus = StatusBadStart;
                return;
            }
        }
        else
            RefreshAgentNodes(a_iSlot);
        const std::uint32_t uResult = ComputeGraphPath(*pAgent);
        // Success becomes a request for the first leg. A failure is stored unchanged; it has no
        // request bit, so the slot is not searched again.
        pAgent->m_uStatus = (uResult & StatusReady) ? std::uint32_t(StatusLegPending) : uResult;
    }
    else if (pAgent->m_uStatus & StatusLegRequested)
        pAgent->m_uStatus = ComputeLeg(*pAgent);
}

std::uint32_t CKSrvPathFinding::ComputeGraphPath(CSPFAgent& a_rAgent)
{
    // Both lookups turn an index outside the graph into null, so the search below gets nodes from
    // the current list.
    CKPFGraphNode* pStart = NodeOf(a_rAgent.m_oStart);
    CKPFGraphNode* pGoal = NodeOf(a_rAgent.m_oGoal);
    if (!pStart)
        return StatusBadStart;
    if (!pGoal)
        return StatusBadGoal;
    if (!m_pGraphSearch)
        return StatusNoPath;
    m_uRequiredBits = a_rAgent.m_uKind;
    // The answer is the path's length in nodes: 0 means none, and a negative value or one above
    // 100 is refused below instead of being cut short.
    const int iAnswer =
        m_pGraphSearch->Search(m_vNodes, pStart, pGoal, a_rAgent.m_uKind, a_rAgent.m_auGraphPath, CSPFAgent::MaxGraphPath);
    if (iAnswer == 0)
        return StatusNoPath;
    // A partial path, or one longer than the agent holds.
    if (iAnswer < 0 || iAnswer > CSPFAgent::MaxGraphPath)
        return StatusOverLimit;
    // Written goal first: the agent walks it from the start.
    std::reverse(a_rAgent.m_auGraphPath, a_rAgent.m_auGraphPath + iAnswer);
    a_rAgent.m_uGraphPathLength = std::uint16_t(iAnswer);
    a_rAgent.m_uNodeCursor = 0;
    return StatusReady;
}

// Sets where the current leg starts and leaves its node, and where the next leg will begin. Legs
// must be computed in order, since every leg after the first starts from the m_vNextEntry its
// predecessor stored.
void CKSrvPathFinding::ComputeLegEnds(CSPFAgent& a_rAgent, KV3d& a_rStart) const
{
    const int k = a_rAgent.m_uNodeCursor;
    a_rStart = k == 0 ? a_rAgent.m_oStart.m_vPosition : a_rAgent.m_vNextEntry;
    // The last node has no portal to leave by, so the leg runs to the goal. The next entry and
    // portal kind keep their earlier values.
    if (k + 1 >= a_rAgent.m_uGraphPathLength)
    {
        a_rAgent.m_vLegExit = a_rAgent.m_oGoal.m_vPosition;
        return;
    }
    const CKPFGraphNode* pNode = m_vNodes[a_rAgent.m_auGraphPath[k]];
    const CKPFGraphNode* pNext = m_vNodes[a_rAgent.m_auGraphPath[k + 1]];
    const int iTransition = pNode->FindTransitionTo(pNext);
    const CKPFGraphTransition* pTransition =
        iTransition >= 0 ? pNode->m_vTransitions[std::size_t(iTransition)] : nullptr;
    if (!pTransition || pTransition->m_vPortals.empty())
    {
        // No portal to cross by: the leg ends where it starts.
        a_rAgent.m_vLegExit = a_rAgent.m_vNextEntry = a_rStart;
        a_rAgent.m_uExitPortalKind = 0;
        return;
    }
    // Mode 0 uses the first portal alone and crosses at the point of its exit box closest to the
    // leg's start. From x = 12 with a box from 0 to 10, the walker crosses at x = 10. Exit and
    // next entry are the same point.
    if (pTransition->m_uPortalMode == 0)
    {
        const CPFPortal& rPortal = pTransition->m_vPortals.front();
        a_rAgent.m_vLegExit = a_rAgent.m_vNextEntry = PFClampIntoBox(a_rStart, rPortal.m_vExitMin, rPortal.m_vExitMax);
        a_rAgent.m_uExitPortalKind = rPortal.m_uKind;
        return;
    }
    // Other modes take the portal whose exit box centre is nearest the leg's start; on a tie the
    // earlier one stays. The list is known not to be empty here, so pBest is set after the loop.
    const CPFPortal* pBest = nullptr;
    float fBest = 0.0f;
    for (const CPFPortal& rPortal : pTransition->m_vPortals)
    {
        const float fDistance = PFDistance(PFBoxCentre(rPortal.m_vExitMin, rPortal.m_vExitMax), a_rStart);
        if (!pBest || fDistance < fBest)
        {
            pBest = &rPortal;
            fBest = fDistance;
        }
    }
    a_rAgent.m_vLegExit = PFBoxCentre(pBest->m_vExitMin, pBest->m_vExitMax);
    // The entry comes from a box of its own, so it may lie away from the exit; GetLegEntry gives
    // it to the requester.
    a_rAgent.m_vNextEntry = PFBoxCentre(pBest->m_vEntryMin, pBest->m_vEntryMax);
    a_rAgent.m_uExitPortalKind = pBest->m_uKind;
}

std::uint32_t CKSrvPathFinding::ComputeLeg(CSPFAgent& a_rAgent)
{
    // The cursor must point into the node path before it is used as an index below.
    if (a_rAgent.m_uNodeCursor >= a_rAgent.m_uGraphPathLength || !m_pGridSearch)
        return StatusNoPath;
    KV3d vStart;
    ComputeLegEnds(a_rAgent, vStart);
    CKPFGraphNode* pNode = m_vNodes[a_rAgent.m_auGraphPath[a_rAgent.m_uNodeCursor]];
    // Must come before the walkability tests and the search, as both depend on the cost kind and
    // mask set here.
    PrepareGrid(pNode, a_rAgent.m_uKind, a_rAgent.m_uIgnoreObstacles == 1);
    const CPFSector& rSector = pNode->m_oSector;
    const CPFGrid& rGrid = rSector.GetGrid();
    const CSPFCell oStart = rSector.CellOf(vStart);
    const CSPFCell oExit = rSector.CellOf(a_rAgent.m_vLegExit);
    // For a leg, a bad start or bad goal means that the cell at its entry or exit is not walkable
    // for this kind, even if the node path was fine.
    if (!rGrid.IsWalkable(oStart))
        return StatusBadStart;
    if (!rGrid.IsWalkable(oExit))
        return StatusBadGoal;
    // m_vLegCells is one scratch buffer for all agents, so its content counts only until the next
    // leg is computed. The smoothed result is what the agent keeps.
    const int iAnswer = m_pGridSearch->Search(rGrid, oStart, oExit, m_vLegCells.data(), int(m_vLegCells.size()));
    if (iAnswer == 0)
        return StatusNoPath;
    if (iAnswer < 0 || iAnswer > int(m_vLegCells.size()))
        return StatusOverLimit;
    a_rAgent.m_uCellPathLength = std::uint16_t(rSector.SmoothPath(vStart, a_rAgent.m_vLegExit, m_vLegCells.data(), iAnswer,
                                                                  a_rAgent.m_aCellPath, CSPFAgent::MaxCellPath));
    a_rAgent.m_uCellCursor = 0;
    return StatusReady;
}

// Hands out the smoothed cells of a leg, then its exit, then asks for the next leg. With two nodes
// and three cells in the first leg, calls one to three give cells at 0x002, the fourth the exit at
// 0x042, and the fifth gives no point and sets 0x104. After the last leg's cells the goal comes
// with 0x082.
std::uint32_t CKSrvPathFinding::GetNextWaypoint(int a_iSlot, std::uint16_t* a_puNode, KV3d& a_rPoint)
{
    CSPFAgent* pAgent = GetAgent(a_iSlot);
    if (!pAgent || pAgent->m_uFree)
        return 1;
    std::uint32_t& ruStatus = pAgent->m_uStatus;
    // While failed or pending the point is not written, so the caller must look at the status
    // before using it.
    if (ruStatus & (StatusFailed | StatusPending))
        return ruStatus;
    // Once arrived, every further call repeats the goal, until the slot is reset.
    if (ruStatus & StatusArrived)
    {
        a_rPoint = pAgent->m_vLastPoint;
        return ruStatus;
    }
    if (ruStatus & StatusLegFinished)
    {
        // The next leg is requested by the call after the exit, not by the exit itself, which
        // gives the requester time to cross the portal before asking again.
        ruStatus = StatusLegPending;
        return ruStatus;
    }
    // Cells are read in the grid of the node under the cursor, which is why the cursor may not
    // move on before all of them are handed out.
    if (pAgent->m_uCellCursor < pAgent->m_uCellPathLength && pAgent->m_uNodeCursor < pAgent->m_uGraphPathLength)
    {
        const CKPFGraphNode* pNode = m_vNodes[pAgent->m_auGraphPath[pAgent->m_uNodeCursor]];
        pNode->m_oSector.CellToWorld(pAgent->m_aCellPath[pAgent->m_uCellCursor], a_rPoint);
        ++pAgent->m_uCellCursor;
    }
    else if (pAgent->m_uNodeCursor + 1 < pAgent->m_uGraphPathLength)
    {
        a_rPoint = pAgent->m_vLegExit;
        // The cursor moves together with the exit, so a_puNode receives the index of the node
        // being entered, and the next ComputeLeg works on that node.
        ++pAgent->m_uNodeCursor;
        pAgent->m_uCellCursor = 0;
        ruStatus = StatusLegExit;
        if (a_puNode)
            *a_puNode = pAgent->m_auGraphPath[pAgent->m_uNodeCursor];
    }
    else
    {
        // The goal is given as the exact position requested, not as a point derived from a cell.
        a_rPoint = pAgent->m_oGoal.m_vPosition;
        ruStatus = StatusAtGoal;
    }
    pAgent->m_vLastPoint = a_rPoint;
    return ruStatus;
}

// Exit portal kind and entry stem from the last leg that had a next node. Read them once the exit
// is handed out and before the following leg is computed, since that may overwrite them. A bad
// slot answers 0 and leaves the point alone.
std::uint32_t CKSrvPathFinding::GetLegEntry(int a_iSlot, KV3d& a_rPoint) const
{
    const CSPFAgent* pAgent = GetAgent(a_iSlot);
    if (!pAgent)
        return 0;
    a_rPoint = pAgent->m_vNextEntry;
    return pAgent->m_uExitPortalKind;
}

// Queries.

CKPFGraphNode* CKSrvPathFinding::NodeOf(const CSPFLocation& a_rLocation) const
{
    // The signed test also refuses indices from 0x8000 up, whatever the size of the list; 0xFFFF,
    // which stands for no node, falls under it.
    return a_rLocation.m_uNode < m_vNodes.size() && std::int16_t(a_rLocation.m_uNode) >= 0
             ? m_vNodes[a_rLocation.m_uNode]
             : nullptr;
}

// The cost kind is set through a static call and so is shared by all grids, while the mask belongs
// to one grid. Any walkability test must therefore be preceded by this call; const queries make it
// too and leave their settings behind.
void CKSrvPathFinding::PrepareGrid(CKPFGraphNode* a_pNode, std::uint32_t a_uKind, bool a_bIgnoreObstacles)
{
    CPFGrid::SetCellCostKind(int(a_uKind));
    if (a_pNode)
        a_pNode->m_oSector.GetGrid().SetMask(a_bIgnoreObstacles);
}

// Tries the cheap places first, as a moving point is usually still in its cached node or one next
// to it. The result is written back into the location and so speeds up the next call.
bool CKSrvPathFinding::FindCell(CSPFLocation& a_rLocation) const
{
    const KV3d& rPoint = a_rLocation.m_vPosition;
    const std::size_t uCount = m_vNodes.size();
    // A target of a transition counts when it is a node of this graph.
    auto GraphNode = [&](const CKPFGraphNode* a_pNode) {
        // The index is checked against the size before the lookup, and the lookup must return the
        // same node; this drops targets that are not in the current list.
        return a_pNode && a_pNode->m_uIndex < uCount && m_vNodes[a_pNode->m_uIndex] == a_pNode;
    };
    CKPFGraphNode* pTaken = nullptr;
    if (CKPFGraphNode* pCached = NodeOf(a_rLocation))
    {
        if (pCached->Contains(rPoint))
            pTaken = pCached;
        else
            for (CKPFGraphTransition* pTransition : pCached->m_vTransitions)
                if (GraphNode(pTransition->m_pTarget) && pTransition->m_pTarget->Contains(rPoint))
                {
                    pTaken = pTransition->m_pTarget;
                    break;
                }
    }
    if (!pTaken)
        for (CKPFGraphNode* pNode : m_vNodes)
            if (pNode->Contains(rPoint))
            {
                pTaken = pNode;
                break;
            }
    if (!pTaken)
    {
        a_rLocation.m_uNode = NoNode;
        return false;
    }
    // Among stacked nodes the neighbour with the highest floor.
    CKPFGraphNode* pFinal = pTaken;
    // A node's floor is its box's minimum y. With the taken node at 0 and neighbours at 3 and 5
    // that also hold the point, the one at 5 wins. Only direct neighbours of the taken node are
    // compared, and an equal floor changes nothing.
    float fBest = pTaken->m_oSector.m_vMin.y;
    for (CKPFGraphTransition* pTransition : pTaken->m_vTransitions)
    {
        CKPFGraphNode* pTarget = pTransition->m_pTarget;
        if (GraphNode(pTarget) && pTarget->Contains(rPoint) && pTarget->m_oSector.m_vMin.y > fBest)
        {
            pFinal = pTarget;
            fBest = pTarget->m_oSector.m_vMin.y;
        }
    }
    a_rLocation.m_uNode = pFinal->m_uIndex;
    return true;
}

bool CKSrvPathFinding::FindNearestNode(CSPFLocation& a_rOut, const KV3d& a_rPoint) const
{
    bool bFound = false;
    float fBest = 0.0f;
    for (const CKPFGraphNode* pNode : m_vNodes)
    {
        const KV3d vClamped = PFClampIntoBox(a_rPoint, pNode->m_oSector.m_vMin, pNode->m_oSector.m_vMax);
        const float fX = vClamped.x - a_rPoint.x, fY = vClamped.y - a_rPoint.y, fZ = vClamped.z - a_rPoint.z;
        // Squared distances order the nodes just as real ones would, so no root is needed. A point
        // inside a node's box gives 0.
        const float fDistance = fX * fX + fY * fY + fZ * fZ;
        if (!bFound || fDistance < fBest)
        {
            bFound = true;
            fBest = fDistance;
            a_rOut.m_vPosition = vClamped;
            a_rOut.m_uNode = pNode->m_uIndex;
        }
    }
    return bFound;
}

bool CKSrvPathFinding::ClampToNode(CSPFLocation& a_rLocation) const
{
    const CKPFGraphNode* pNode = NodeOf(a_rLocation);
    // False here means there was no valid node and the position is unchanged; the false at the end
    // means the position was moved.
    if (!pNode)
        return false;
    if (pNode->Contains(a_rLocation.m_vPosition))
        return true;
    const KV3d& rMin = pNode->m_oSector.m_vMin;
    const KV3d& rMax = pNode->m_oSector.m_vMax;
    KV3d& rPoint = a_rLocation.m_vPosition;
    const KV3d vClamped = PFClampIntoBox(rPoint, rMin, rMax);
    rPoint.x = vClamped.x;
    rPoint.z = vClamped.z;
    if (!(rMin.y <= rPoint.y && rPoint.y <= rMax.y))
        rPoint.y = vClamped.y;
    return false;
}

// Tests the cached node only and does not search, so a location whose point has moved on may need
// FindCell first.
bool CKSrvPathFinding::IsInsideNode(const CSPFLocation& a_rLocation) const
{
    const CKPFGraphNode* pNode = NodeOf(a_rLocation);
    return pNode && pNode->Contains(a_rLocation.m_vPosition);
}

bool CKSrvPathFinding::IsPointInNode(const KV3d& a_rPoint, int a_iNode) const
{
    const CKPFGraphNode* pNode = GetNode(a_iNode);
    return pNode && pNode->Contains(a_rPoint);
}

bool CKSrvPathFinding::SameNode(const CSPFLocation& a_rA, const CSPFLocation& a_rB)
{
    // Two locations without a node do not count as being in the same one.
    return a_rA.m_uNode != NoNode && a_rA.m_uNode == a_rB.m_uNode;
}

bool CKSrvPathFinding::SameCell(const CSPFLocation& a_rA, const CSPFLocation& a_rB) const
{
    CSPFCell oA, oB;
    // Equal indices alone are not enough: when both are NoNode, CellOfLocation fails and the
    // answer is false.
    return a_rA.m_uNode == a_rB.m_uNode && CellOfLocation(a_rA, oA) && CellOfLocation(a_rB, oB) && oA == oB;
}

bool CKSrvPathFinding::GetNodeFloor(int a_iNode, float& a_rFloor) const
{
    const CKPFGraphNode* pNode = GetNode(a_iNode);
    if (!pNode)
        return false;
    a_rFloor = pNode->m_oSector.m_vMin.y;
    return true;
}

bool CKSrvPathFinding::GetNodeCeiling(const CSPFLocation& a_rLocation, float& a_rCeiling) const
{
    const CKPFGraphNode* pNode = NodeOf(a_rLocation);
    if (!pNode)
        return false;
    a_rCeiling = pNode->m_oSector.m_vMax.y;
    return true;
}

bool CKSrvPathFinding::CellOfLocation(const CSPFLocation& a_rLocation, CSPFCell& a_rCell) const
{
    const CKPFGraphNode* pNode = NodeOf(a_rLocation);
    if (!pNode)
        return false;
    a_rCell = pNode->m_oSector.CellOf(a_rLocation.m_vPosition);
    return true;
}

bool CKSrvPathFinding::GetCellSize(int a_iNode, float& a_rWidth, float& a_rDepth) const
{
    const CKPFGraphNode* pNode = GetNode(a_iNode);
    if (!pNode)
        return false;
    const CPFSector& rSector = pNode->m_oSector;
    // The divisor is at least 1, so a grid without columns or rows does not divide by zero. A box
    // 20 wide with 40 columns gives cells of 0.5.
    a_rWidth = (rSector.m_vMax.x - rSector.m_vMin.x) / float(std::max(1, rSector.GetGrid().GetWidth()));
    a_rDepth = (rSector.m_vMax.z - rSector.m_vMin.z) / float(std::max(1, rSector.GetGrid().GetHeight()));
    return true;
}

bool CKSrvPathFinding::LocateInCell(const CSPFLocation& a_rLocation, float& a_rCellWidth, float& a_rCellDepth,
                                    float& a_rOffsetX, float& a_rOffsetZ, CSPFCell& a_rCell) const
{
    if (!CellOfLocation(a_rLocation, a_rCell) || !GetCellSize(a_rLocation.m_uNode, a_rCellWidth, a_rCellDepth))
        return false;
    const KV3d& rMin = m_vNodes[a_rLocation.m_uNode]->m_oSector.m_vMin;
    // The offset is measured from the cell's low corner: with the box at x = 10, cells of 0.5 and
    // column 2, a point at 11.2 lies 0.2 into its cell.
    a_rOffsetX = a_rLocation.m_vPosition.x - rMin.x - float(a_rCell.m_uColumn) * a_rCellWidth;
    a_rOffsetZ = a_rLocation.m_vPosition.z - rMin.z - float(a_rCell.m_uRow) * a_rCellDepth;
    return true;
}

bool CKSrvPathFinding::SnapToCellCentre(const CSPFLocation& a_rLocation, KV3d& a_rPoint) const
{
    CSPFCell oCell;
    if (!CellOfLocation(a_rLocation, oCell))
        return false;
    // CellOfLocation has already proved the index valid, so the list can be indexed directly.
    m_vNodes[a_rLocation.m_uNode]->m_oSector.CellToWorld(oCell, a_rPoint);
    return true;
}

bool CKSrvPathFinding::IsCellInGrid(const CSPFCell& a_rCell, int a_iNode) const
{
    const CKPFGraphNode* pNode = GetNode(a_iNode);
    return pNode && pNode->m_oSector.GetGrid().Contains(a_rCell);
}

bool CKSrvPathFinding::IsCellFree(const CSPFCell& a_rCell, int a_iNode) const
{
    CKPFGraphNode* pNode = GetNode(a_iNode);
    if (!pNode)
        return false;
    // Obstacles count here, since PrepareGrid is called with its default of not ignoring them.
    PrepareGrid(pNode, 0);
    return pNode->m_oSector.GetGrid().IsWalkable(a_rCell);
}

bool CKSrvPathFinding::IsPositionFree(const CSPFLocation& a_rLocation) const
{
    CSPFCell oCell;
    return CellOfLocation(a_rLocation, oCell) && IsCellFree(oCell, a_rLocation.m_uNode);
}

bool CKSrvPathFinding::IsOnWalkableCell(const CSPFLocation& a_rLocation, std::uint32_t a_uKind) const
{
    // Establishes that the node exists and holds the position; the direct lookup below depends on
    // it.
    if (!IsInsideNode(a_rLocation))
        return false;
    CKPFGraphNode* pNode = m_vNodes[a_rLocation.m_uNode];
    PrepareGrid(pNode, a_uKind);
    return pNode->m_oSector.GetGrid().IsWalkable(pNode->m_oSector.CellOf(a_rLocation.m_vPosition));
}

bool CKSrvPathFinding::IsBlockedAt(const KV3d& a_rPoint) const
{
    // Starting without a cached node forces the full search. A point that lies in no node counts
    // as blocked.
    CSPFLocation oLocation{a_rPoint, NoNode};
    return !(FindCell(oLocation) && IsPositionFree(oLocation));
}

bool CKSrvPathFinding::IsStraightWalkable(const CSPFLocation& a_rFrom, const CSPFLocation& a_rTo,
                                          std::uint32_t a_uKind) const
{
    if (!IsOnWalkableCell(a_rFrom, a_uKind) || !IsOnWalkableCell(a_rTo, a_uKind))
        return false;
    CKPFGraphNode* pFrom = m_vNodes[a_rFrom.m_uNode];
    CKPFGraphNode* pTo = m_vNodes[a_rTo.m_uNode];
    // The line is tested in a single grid, so one node has to hold both ends. The goal's node is
    // tried before the start's; if neither holds the other's point, the answer is false even when
    // the nodes adjoin.
    CKPFGraphNode* pShared = nullptr;
    if (pFrom == pTo)
        pShared = pFrom;
    else if (pTo->Contains(a_rFrom.m_vPosition))
        pShared = pTo;
    else if (pFrom->Contains(a_rTo.m_vPosition))
        pShared = pFrom;
    else
        return false;
    // The tests above prepared the grids for each end; this settles kind and mask for the grid the
    // line is read from.
    PrepareGrid(pShared, a_uKind);
    const CPFSector& rSector = pShared->m_oSector;
    return rSector.IsLineFree(rSector.ToCellUnits(a_rFrom.m_vPosition), rSector.ToCellUnits(a_rTo.m_vPosition),
                              CPFSector::LineNormal);
}

// Borrows a slot and runs the node search at once instead of waiting for Update. Only the path
// between nodes is tested, not the cells within them. False can also mean that all slots were in
// use.
bool CKSrvPathFinding::IsReachable(const CSPFLocation& a_rStart, const CSPFLocation& a_rGoal, std::uint32_t a_uKind)
{
    if (!IsInsideNode(a_rStart) || !IsInsideNode(a_rGoal))
        return false;
    const int iSlot = AllocAgent(a_rStart, a_rGoal, a_uKind);
    if (iSlot < 0)
        return false;
    const bool bReachable = ComputeGraphPath(m_aAgents[iSlot]) == StatusReady;
    // Without this, each call would use up a slot for good.
    ResetAgent(iSlot);
    return bReachable;
}

bool CKSrvPathFinding::FindNearestFreeCell(const CSPFLocation& a_rLocation, KV3d& a_rOut, std::uint32_t a_uKind) const
{
    CKPFGraphNode* pNode = NodeOf(a_rLocation);
    if (!pNode)
    {
        // Without a node the caller gets its own position back along with false;
        // FindNearestFreePoint and FindFreeCellOnLine leave the output untouched in that case.
        a_rOut = a_rLocation.m_vPosition;
        return false;
    }
    PrepareGrid(pNode, a_uKind);
    return pNode->m_oSector.FindNearestFreeCell(a_rLocation.m_vPosition, a_rOut);
}

bool CKSrvPathFinding::FindNearestFreePoint(const CSPFLocation& a_rLocation, KV3d& a_rOut) const
{
    CKPFGraphNode* pNode = NodeOf(a_rLocation);
    if (!pNode)
        return false;
    // The kind is fixed at 1 here, where FindNearestFreeCell takes it from the caller.
    PrepareGrid(pNode, 1);
    return pNode->m_oSector.FindNearestFreePoint(a_rLocation.m_vPosition, a_rOut);
}

// The search stays in the grid of the first location's node; the second location gives only a
// position, and its node index is not read.
bool CKSrvPathFinding::FindFreeCellOnLine(const CSPFLocation& a_rFrom, const CSPFLocation& a_rTo, KV3d& a_rOut) const
{
    CKPFGraphNode* pNode = NodeOf(a_rFrom);
    if (!pNode)
        return false;
    PrepareGrid(pNode, 0);
    return pNode->m_oSector.FindFreeCellOnLine(a_rFrom.m_vPosition, a_rTo.m_vPosition, a_rOut);
}

// The marks stay in the node's grid and affect later legs and queries. Waypoints already stored in
// an agent are not recomputed.
bool CKSrvPathFinding::MarkBox(int a_iNode, const KV3d& a_rCornerA, const KV3d& a_rCornerB, bool a_bSet)
{
    CKPFGraphNode* pNode = GetNode(a_iNode);
    if (!pNode)
        return false;
    pNode->m_oSector.MarkBox(a_rCornerA, a_rCornerB, a_bSet);
    return true;
}
