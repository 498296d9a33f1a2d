/*
 * Steers single walkers and squads along planned paths and works out pushes away from walls and
 * turns. Each follower or squad holds at most one agent slot of the path service, -1 meaning none,
 * and is advanced by repeated calls: go straight if possible, otherwise request a plan, poll it,
 * then take waypoints one by one. Slots are handed back when the way becomes straight, the plan
 * fails or the destination moves too far. The wall push shares the follower's node hint with
 * Update, and both set the shared cost table and the grid mask before searching a sector directly.
 */
#include "Legacy/Services/PathFinding/CSPFFollower.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr std::uint32_t FollowKind = CSPFFollower::AgentKind;
constexpr float FollowTwoPi = 6.2831855f;
constexpr float FollowPi = 3.1415927f;
// A squad waypoint is reached within this (Manhattan, x-z).
constexpr float SquadReach = 0.1f;
// A squad replans when its destination moved this far (largest axis).
constexpr float SquadReplan = 1.0f;

// Height is ignored, so a waypoint counts as reached whatever the difference in y.
float FollowManhattan(const KV3d& a_rA, const KV3d& a_rB)
{
    return std::fabs(a_rA.x - a_rB.x) + std::fabs(a_rA.z - a_rB.z);
}

// Finds the location's node from its hint, or else the nearest node with
// the point clamped into it.
void FollowLocate(const CKSrvPathFinding& a_rService, CSPFLocation& a_rLocation)
{
    if (!a_rService.FindCell(a_rLocation))
    {
        // The point is copied because the location itself is handed over to be changed.
        const KV3d vPoint = a_rLocation.m_vPosition;
        a_rService.FindNearestNode(a_rLocation, vPoint);
    }
}

// Half the mean cell size of a node ((width + depth) / 2); 0 for none.
float FollowCellStep(const CKSrvPathFinding& a_rService, std::uint16_t a_uNode)
{
    float fWidth = 0.0f, fDepth = 0.0f;
    return a_rService.GetCellSize(a_uNode, fWidth, fDepth) ? (fWidth + fDepth) * 0.5f : 0.0f;
}

// Leaves FollowingOrDirect as it is. That does no harm to the next call: a negative slot is looked
// at before the flag, and SquadAllocate clears it.
void SquadRelease(CKSrvPathFinding& a_rService, CSPFSquadState& a_rSquad)
{
    if (a_rSquad.m_iAgentSlot >= 0)
        a_rService.ResetAgent(a_rSquad.m_iAgentSlot);
    a_rSquad.m_iAgentSlot = -1;
}

// Expects the slot to be free already, since the old number is overwritten. Clearing the flag
// sends the next call to the polling branch, and the stored destination is what later moves are
// measured against.
void SquadAllocate(CKSrvPathFinding& a_rService, CSPFSquadState& a_rSquad)
{
    a_rSquad.m_iAgentSlot = std::int8_t(a_rService.AllocAgent(a_rSquad.m_oWalker, a_rSquad.m_oDestination, FollowKind));
    a_rSquad.m_uFlags &= ~CSPFSquadState::FollowingOrDirect;
    a_rSquad.m_vRequestedDestination = a_rSquad.m_oDestination.m_vPosition;
}

// Squared lengths suffice for telling which of two points is nearer and save the root.
float SquadDistanceSquared(const KV3d& a_rA, const KV3d& a_rB)
{
    const float fX = a_rA.x - a_rB.x, fY = a_rA.y - a_rB.y, fZ = a_rA.z - a_rB.z;
    return fX * fX + fY * fY + fZ * fZ;
}
} // namespace

// Also clears the started mark, so a slot taken afterwards is first polled for its plan. Calling
// it without a slot is harmless.
void CSPFFollower::ReleaseAgent(CKSrvPathFinding& a_rService)
{
    if (m_iAgentSlot >= 0)
        a_rService.ResetAgent(m_iAgentSlot);
    m_iAgentSlot = -1;
    m_uSlotByte = 0;
    m_uStarted = 0;
}

// Runs through three states: no slot (request a plan), a slot not yet started (poll for the first
// waypoint) and a started slot (walk, then fetch the next waypoint on arrival). The straight way
// is tried before any of them on every call and ends a running plan.
void CSPFFollower::Update(CKSrvPathFinding& a_rService, const KV3d& a_rPosition, const KV3d& a_rDestination,
                          bool a_bReset)
{
    CSPFLocation oWalker{a_rPosition, m_uWalkerNode};
    FollowLocate(a_rService, oWalker);
    // The node is kept as the hint for the next call and, just below, for the destination, which
    // is often close by.
    m_uWalkerNode = oWalker.m_uNode;
    CSPFLocation oDestination{a_rDestination, m_uWalkerNode};
    FollowLocate(a_rService, oDestination);
    if (a_bReset)
        ReleaseAgent(a_rService);
    if (a_rService.IsStraightWalkable(oWalker, oDestination, FollowKind))
    {
        m_vTarget = a_rDestination;
        ReleaseAgent(a_rService);
        return;
    }
    const float fStep = FollowCellStep(a_rService, m_uWalkerNode);
    std::uint16_t uNode = 0xFFFF;
    // Requested but not yet answered. Until then m_vTarget stays the destination set at the
    // request.
    if (m_iAgentSlot >= 0 && m_uStarted == 0)
    {
        KV3d vPoint = m_vTarget;
        std::uint32_t uStatus = a_rService.GetNextWaypoint(m_iAgentSlot, &uNode, vPoint);
        if (uStatus & CKSrvPathFinding::StatusReady)
        {
            m_uStarted = 1;
            // A first waypoint the walker already stands on is skipped.
            if (FollowManhattan(a_rPosition, vPoint) < fStep)
            {
                // Fetched into a copy, so the first waypoint survives if the second is not ready.
                KV3d vNext = vPoint;
                if (a_rService.GetNextWaypoint(m_iAgentSlot, &uNode, vNext) & CKSrvPathFinding::StatusReady)
                    vPoint = vNext;
            }
            m_vTarget = vPoint;
            // Remembers which destination the plan serves; the branch for a started slot compares
            // later ones with it.
            m_vRequestedDestination = a_rDestination;
            m_uUnreachable = 0;
            return;
        }
        // Neither ready nor failed means the search is still running: the slot is kept and polled
        // again on the next call.
        if (!(uStatus & CKSrvPathFinding::StatusFailed))
            return;
        // uStatus is a local copy, so its problem bits can still be examined after the slot is
        // gone.
        ReleaseAgent(a_rService);
        if (uStatus & CKSrvPathFinding::StatusStartProblem)
        {
            // Step off the blocked cell first, then plan from there.
            KV3d vFree = a_rPosition;
            if (CKPFGraphNode* pNode = a_rService.GetNode(m_uWalkerNode))
            {
                // The cost table is shared and the mask belongs to the grid, so either may still
                // be set for another search. Kind 0 makes value 0 walkable and value 4 blocked;
                // the full mask makes dynamic obstacles count.
                CPFGrid::SetCellCostKind(0);
                pNode->m_oSector.GetGrid().SetMask(false);
                // The result can be ignored: vFree starts as the position and is overwritten only
                // with a usable point.
                pNode->m_oSector.FindNearestFreeCell(a_rPosition, vFree);
            }
            CSPFLocation oFree{vFree, m_uWalkerNode};
            FollowLocate(a_rService, oFree);
            m_uWalkerNode = oFree.m_uNode;
            m_iAgentSlot = std::int8_t(a_rService.AllocAgent(oFree, oDestination, FollowKind));
            // Marked as started so that the walker first reaches vFree; the first waypoint is then
            // fetched by the arrival branch below instead of the polling one.
            m_uStarted = 1;
            m_vTarget = vFree;
            return;
        }
        if (!(uStatus & CKSrvPathFinding::StatusGoalProblem))
        {
            // Failed with neither end to blame: the destination's node is noted as unreachable.
            // The mark is cleared here only when a plan becomes ready.
            m_uUnreachable = 1;
            m_uGoalNode = oDestination.m_uNode;
        }
        else
            m_uGoalNode = 0xFFFF;
        return;
    }
    if (m_iAgentSlot >= 0)
    {
        // Still more than half a cell from the waypoint: keep going. A moved destination is
        // therefore noticed only on arrival at a waypoint.
        if (FollowManhattan(a_rPosition, m_vTarget) >= fStep * 0.5f)
            return;
        if (DistanceMax3(m_vRequestedDestination, a_rDestination) < fStep)
        {
            KV3d vPoint = m_vTarget;
            // If the next waypoint is not ready, the old target stays and the call is repeated on
            // the next update.
            if (a_rService.GetNextWaypoint(m_iAgentSlot, &uNode, vPoint) & CKSrvPathFinding::StatusReady)
                m_vTarget = vPoint;
            return;
        }
        // The destination moved by a cell or more: a new plan.
        ReleaseAgent(a_rService);
    }
    // Reached without a slot or after giving one back. The walker heads for the destination itself
    // until the plan is answered.
    m_iAgentSlot = std::int8_t(a_rService.AllocAgent(oWalker, oDestination, FollowKind));
    m_uSlotByte = 0;
    m_uStarted = 0;
    m_vTarget = a_rDestination;
}

// Answers where the squad should move now; its own position means wait. The squad's slot and flag
// select the branch: no slot, a plan being polled, or a path being followed. Every branch ends in
// the clamp to the squad's area at the bottom.
void ComputeSquadMoveTarget(CKSrvPathFinding& a_rService, CSPFSquadState& a_rSquad, KV3d& a_rTarget)
{
    // The position as it came in, before locating may clamp it into a node. It is the fallback
    // target and is used again at the end.
    const KV3d vUnlocated = a_rSquad.m_oWalker.m_vPosition;
    a_rTarget = vUnlocated;
    KV3d vDestination;
    if (!a_rSquad.GetSquadDestination(vDestination))
        return;
    a_rSquad.m_oDestination.m_vPosition = vDestination;
    FollowLocate(a_rService, a_rSquad.m_oWalker);
    FollowLocate(a_rService, a_rSquad.m_oDestination);
    CSPFLocation& rWalker = a_rSquad.m_oWalker;
    CSPFLocation& rDestination = a_rSquad.m_oDestination;
    std::uint16_t uNode = 0xFFFF;
    bool bFollowing = (a_rSquad.m_uFlags & CSPFSquadState::FollowingOrDirect) != 0;
    if (a_rSquad.m_iAgentSlot < 0)
    {
        // Going direct takes no slot, so the straight test is repeated on each call, and a plan is
        // requested as soon as it fails.
        if (a_rService.IsStraightWalkable(rWalker, rDestination, FollowKind))
        {
            a_rTarget = rDestination.m_vPosition;
            a_rSquad.m_uFlags |= CSPFSquadState::FollowingOrDirect;
        }
        else
            SquadAllocate(a_rService, a_rSquad);
    }
    else if (!bFollowing)
    {
        const std::uint32_t uStatus = a_rService.GetNextWaypoint(a_rSquad.m_iAgentSlot, &uNode, a_rSquad.m_vWaypoint);
        const bool bStart = (uStatus & CKSrvPathFinding::StatusStartProblem) != 0;
        const bool bGoal = (uStatus & CKSrvPathFinding::StatusGoalProblem) != 0;
        if (uStatus & CKSrvPathFinding::StatusReady)
        {
            a_rSquad.m_uFlags |= CSPFSquadState::FollowingOrDirect;
            a_rTarget = a_rSquad.m_vWaypoint;
            // A first waypoint the squad already stands on is passed over at once if the next one
            // is ready.
            if (FollowManhattan(a_rSquad.m_vWaypoint, rWalker.m_vPosition) < SquadReach
                && (a_rService.GetNextWaypoint(a_rSquad.m_iAgentSlot, &uNode, a_rSquad.m_vWaypoint)
                    & CKSrvPathFinding::StatusReady))
                a_rTarget = a_rSquad.m_vWaypoint;
        }
        else if (!(uStatus & CKSrvPathFinding::StatusFailed))
        {
            // Still planning: wait where it is.
        }
        else if (!bStart && !bGoal)
        {
            // No path although both ends are fine: the squad stays put, and with the slot gone the
            // next call starts afresh.
            SquadRelease(a_rService, a_rSquad);
            a_rTarget = rWalker.m_vPosition;
        }
        else if (bStart && bGoal)
            SquadRelease(a_rService, a_rSquad);
        else if (bStart)
        {
            SquadRelease(a_rService, a_rSquad);
            KV3d vStart;
            // Within one node, a free cell towards the destination is preferred, as it lies on the
            // way; otherwise the nearest free cell is taken. If neither exists, the plan starts
            // from the destination itself.
            const bool bFound =
                (CKSrvPathFinding::SameNode(rWalker, rDestination) && a_rService.FindFreeCellOnLine(rWalker, rDestination, vStart))
                || a_rService.FindNearestFreeCell(rWalker, vStart, FollowKind);
            rWalker.m_vPosition = bFound ? vStart : rDestination.m_vPosition;
            FollowLocate(a_rService, rWalker);
            SquadAllocate(a_rService, a_rSquad);
        }
        else
        {
            // Only the goal is blocked: plan to a free point near it. The walker's position and
            // the target stay as they are during this call.
            SquadRelease(a_rService, a_rSquad);
            KV3d vGoal = rDestination.m_vPosition;
            // Across nodes there is no common grid to walk a line in, so only the nearest free
            // cell is asked for.
            if (!CKSrvPathFinding::SameNode(rWalker, rDestination))
                a_rService.FindNearestFreeCell(rDestination, vGoal, FollowKind);
            else
            {
                KV3d vOnLine, vAround;
                const bool bOnLine = a_rService.FindFreeCellOnLine(rDestination, rWalker, vOnLine);
                const bool bAround = a_rService.FindNearestFreeCell(rDestination, vAround, FollowKind);
                // Of the two candidates the one closer to the walker wins, and a tie goes to the
                // one on the line.
                if (bOnLine && bAround)
                    vGoal = SquadDistanceSquared(vOnLine, rWalker.m_vPosition) <= SquadDistanceSquared(vAround, rWalker.m_vPosition)
                              ? vOnLine
                              : vAround;
                else if (bOnLine)
                    vGoal = vOnLine;
                else if (bAround)
                    vGoal = vAround;
            }
            rDestination.m_vPosition = vGoal;
            FollowLocate(a_rService, rDestination);
            SquadAllocate(a_rService, a_rSquad);
        }
    }
    else
    {
        const float fDistance = FollowManhattan(rWalker.m_vPosition, a_rSquad.m_vWaypoint);
        // On the way to a waypoint. If the destination has come into plain reach, the rest of the
        // path is dropped.
        if (fDistance >= SquadReach)
        {
            if (a_rService.IsStraightWalkable(rWalker, rDestination, FollowKind))
            {
                a_rTarget = rDestination.m_vPosition;
                SquadRelease(a_rService, a_rSquad);
            }
            else
                a_rTarget = a_rSquad.m_vWaypoint;
        }
        else if (DistanceMax3(a_rSquad.m_vRequestedDestination, rDestination.m_vPosition) >= SquadReplan)
        {
            SquadRelease(a_rService, a_rSquad);
            a_rTarget = rWalker.m_vPosition;
        }
        else if (a_rService.IsStraightWalkable(rWalker, rDestination, FollowKind))
        {
            a_rTarget = rDestination.m_vPosition;
            SquadRelease(a_rService, a_rSquad);
        }
        else if (a_rService.GetNextWaypoint(a_rSquad.m_iAgentSlot, &uNode, a_rSquad.m_vWaypoint)
                 & CKSrvPathFinding::StatusReady)
            a_rTarget = a_rSquad.m_vWaypoint;
        else
        {
            // The next leg is being planned: wait for it.
            a_rSquad.m_uFlags &= ~CSPFSquadState::FollowingOrDirect;
            a_rTarget = rWalker.m_vPosition;
        }
    }
    // Movement stays on the walker's height, whatever height the waypoint or destination has.
    a_rTarget.y = rWalker.m_vPosition.y;
    const float* pArea = a_rSquad.m_afArea;
    const KV3d vWanted = a_rTarget;
    // The area array holds maximum x, maximum z, minimum x and minimum z, in that order.
    a_rTarget.x = std::min(std::max(a_rTarget.x, pArea[2]), pArea[0]);
    a_rTarget.z = std::min(std::max(a_rTarget.z, pArea[3]), pArea[1]);
    if (a_rTarget.x == vWanted.x && a_rTarget.z == vWanted.z)
        return;
    // The target was cut off at the area's edge. If the cut point is not walkable, the squad stays
    // where it was; in either case the plan is dropped, because it leads out of the area.
    if (!a_rService.IsOnWalkableCell({a_rTarget, rWalker.m_uNode}, FollowKind))
        a_rTarget = vUnlocated;
    SquadRelease(a_rService, a_rSquad);
}

bool IsWalkableForSquad(const CKSrvPathFinding& a_rService, const KV3d& a_rPoint, std::uint16_t a_uNodeHint)
{
    CSPFLocation oLocation{a_rPoint, a_uNodeHint};
    // Has no fallback to the nearest node: a point in no node at all counts as not walkable.
    return a_rService.FindCell(oLocation) && a_rService.IsOnWalkableCell(oLocation, FollowKind);
}

// Entry 0 is the walker's own cell, 1 the neighbour along x, 2 the one along z and 3 the diagonal
// one, all on the side of the quarter given by the two signs. False means all four are blocked and
// the caller has to find another way out. With all four open the answer is true with no push.
bool ComputeCellWallPush(const bool a_abWalkable[4], int a_iQuarterX, int a_iQuarterZ, float a_fOffsetX,
                         float a_fOffsetZ, float a_fHalfWidth, float a_fHalfDepth, KV3d& a_rPush)
{
    a_rPush = {0.0f, 0.0f, 0.0f};
    if (!a_abWalkable[0] && !a_abWalkable[1] && !a_abWalkable[2] && !a_abWalkable[3])
        return false;
    // How far the walker has moved from the centre towards the quarter's
    // sides, 0 at the centre and 1 on the cell's edge.
    const float fTowardsX = a_fHalfWidth > 0.0f ? std::min(1.0f, std::fabs(a_fOffsetX - a_fHalfWidth) / a_fHalfWidth) : 0.0f;
    const float fTowardsZ = a_fHalfDepth > 0.0f ? std::min(1.0f, std::fabs(a_fOffsetZ - a_fHalfDepth) / a_fHalfDepth) : 0.0f;
    const float fX = float(a_iQuarterX), fZ = float(a_iQuarterZ);
    constexpr float fDiagonal = 0.70710677f;
    // The own cell blocked: out towards the neighbours of the quarter.
    if (!a_abWalkable[0])
    {
        a_rPush.x += fX * fDiagonal;
        a_rPush.z += fZ * fDiagonal;
    }
    if (!a_abWalkable[1])
        a_rPush.x -= fX * fTowardsX;
    if (!a_abWalkable[2])
        a_rPush.z -= fZ * fTowardsZ;
    // The corner counts only where both sides are open (else they push).
    if (!a_abWalkable[3] && a_abWalkable[1] && a_abWalkable[2])
    {
        // The smaller share fades to 0 at either centre line, so the push does not jump when the
        // walker changes quarter. Shares of 0.5 and 0.8 give 0.5 and thus about 0.354 per axis.
        const float fCorner = std::min(fTowardsX, fTowardsZ);
        a_rPush.x -= fX * fDiagonal * fCorner;
        a_rPush.z -= fZ * fDiagonal * fCorner;
    }
    // Several walls can add up to more than 1; only then is the push shortened, so weak pushes
    // stay weak.
    const float fLength = TableSqrt(a_rPush.x * a_rPush.x + a_rPush.z * a_rPush.z);
    if (fLength > 1.0f)
    {
        a_rPush.x /= fLength;
        a_rPush.z /= fLength;
    }
    return true;
}

// Chooses between two methods: a walker wider than a cell looks at a ring of cells around it, a
// smaller one at the four cells around its quarter. Any early return leaves the push at zero.
void ComputeWallPush(CKSrvPathFinding& a_rService, float a_fRadius, const KV3d& a_rPosition, KV3d& a_rPush,
                     CSPFFollower& a_rFollower)
{
    a_rPush = {0.0f, 0.0f, 0.0f};
    CSPFLocation oAt{a_rPosition, a_rFollower.m_uWalkerNode};
    if (!a_rService.FindCell(oAt))
        return;
    a_rFollower.m_uWalkerNode = oAt.m_uNode;
    float fWidth = 0.0f, fDepth = 0.0f, fOffsetX = 0.0f, fOffsetZ = 0.0f;
    CSPFCell oCell;
    if (!a_rService.LocateInCell(oAt, fWidth, fDepth, fOffsetX, fOffsetZ, oCell) || !(fWidth > 0.0f) || !(fDepth > 0.0f))
        return;
    // Keeps the offsets away from both edges. The ring pushes divide by the distance to an edge,
    // and this limits each of them to about 1 / 0.01 - 1 = 99.
    fOffsetX = std::min(std::max(fOffsetX, 0.01f * fWidth), 0.99f * fWidth);
    fOffsetZ = std::min(std::max(fOffsetZ, 0.01f * fDepth), 0.99f * fDepth);
    const int iColumn = oCell.m_uColumn, iRow = oCell.m_uRow;
    // A cell outside the grid does not count as blocked here, so the ring sees no wall at a
    // sector's border.
    auto Blocked = [&](int a_iColumn, int a_iRow) {
        if (a_iColumn < 0 || a_iRow < 0 || a_iColumn > 255 || a_iRow > 255)
            return false;
        const CSPFCell oTry{std::uint8_t(a_iColumn), std::uint8_t(a_iRow)};
        return a_rService.IsCellInGrid(oTry, oAt.m_uNode) && !a_rService.IsCellFree(oTry, oAt.m_uNode);
    };
    if (a_fRadius > fWidth || a_fRadius > fDepth)
    {
        // Wider than a cell: the first blocked cell of each side of the
        // ring the radius reaches (at most 256 cells out).
        const int iReachX = int(std::min(a_fRadius / fWidth, 256.0f)) + 1;
        const int iReachZ = int(std::min(a_fRadius / fDepth, 256.0f)) + 1;
        auto AnyInRow = [&](int a_iRow) {
            for (int c = iColumn - iReachX + 1; c <= iColumn + iReachX - 1; ++c)
                if (Blocked(c, a_iRow))
                    return true;
            return false;
        };
        auto AnyInColumn = [&](int a_iColumn) {
            for (int r = iRow - iReachZ + 1; r <= iRow + iReachZ - 1; ++r)
                if (Blocked(a_iColumn, r))
                    return true;
            return false;
        };
        // Grows as the walker nears that side of its own cell: at a quarter of the depth it is 1 /
        // 0.25 - 1 = 3, in the middle 1. Walls on opposite sides cancel out in the middle. Unlike
        // the push for small walkers, this one is not shortened to length 1.
        if (AnyInRow(iRow - iReachZ))
            a_rPush.z += fDepth / fOffsetZ - 1.0f;
        if (AnyInRow(iRow + iReachZ))
            a_rPush.z -= fDepth / (fDepth - fOffsetZ) - 1.0f;
        if (AnyInColumn(iColumn - iReachX))
            a_rPush.x += fWidth / fOffsetX - 1.0f;
        if (AnyInColumn(iColumn + iReachX))
            a_rPush.x -= fWidth / (fWidth - fOffsetX) - 1.0f;
        return;
    }
    const float fHalfWidth = fWidth * 0.5f, fHalfDepth = fDepth * 0.5f;
    // On the exact centre lines nothing is pushed.
    if (fOffsetX == fHalfWidth || fOffsetZ == fHalfDepth)
        return;
    const int iQuarterX = fOffsetX < fHalfWidth ? -1 : 1;
    const int iQuarterZ = fOffsetZ < fHalfDepth ? -1 : 1;
    const int aiCells[4][2] = {{0, 0}, {iQuarterX, 0}, {0, iQuarterZ}, {iQuarterX, iQuarterZ}};
    bool abWalkable[4];
    for (int i = 0; i < 4; ++i)
    {
        const int iTryColumn = iColumn + aiCells[i][0], iTryRow = iRow + aiCells[i][1];
        // The & 0xFF only makes the narrowing well defined; the cell is used only after the full
        // integers have passed the range test.
        const CSPFCell oTry{std::uint8_t(iTryColumn & 0xFF), std::uint8_t(iTryRow & 0xFF)};
        if (iTryColumn >= 0 && iTryRow >= 0 && iTryColumn <= 255 && iTryRow <= 255 && a_rService.IsCellInGrid(oTry, oAt.m_uNode))
            abWalkable[i] = a_rService.IsCellFree(oTry, oAt.m_uNode);
        else
        {
            // Beyond the grid: half a cell into the neighbouring sector.
            const KV3d vInto{a_rPosition.x + float(aiCells[i][0]) * fHalfWidth, a_rPosition.y,
                             a_rPosition.z + float(aiCells[i][1]) * fHalfDepth};
            abWalkable[i] = IsWalkableForSquad(a_rService, vInto, oAt.m_uNode);
        }
    }
    // A true answer settles the push, even if it is zero.
    if (ComputeCellWallPush(abWalkable, iQuarterX, iQuarterZ, fOffsetX, fOffsetZ, fHalfWidth, fHalfDepth, a_rPush))
        return;
    // Walled in: towards the nearest walkable cell.
    CKPFGraphNode* pNode = a_rService.GetNode(oAt.m_uNode);
    KV3d vFree;
    CPFGrid::SetCellCostKind(0);
    pNode->m_oSector.GetGrid().SetMask(false);
    // False here covers both a cell this grid already finds walkable and no free cell in range;
    // the push is still zero from the call above.
    if (!pNode->m_oSector.FindNearestFreeCell(a_rPosition, vFree))
        return;
    // Only the direction counts, so the push out has length 1 however far the free cell is.
    const float fX = vFree.x - a_rPosition.x, fZ = vFree.z - a_rPosition.z;
    const float fLength = TableSqrt(fX * fX + fZ * fZ);
    if (fLength > 0.0f)
        a_rPush = {fX / fLength, 0.0f, fZ / fLength};
}

// Sorts the difference of two angles, in radians from 0 to two pi, into quarters centred on 0, a
// quarter, a half and three quarters of a turn. Near 0 or a full turn gives 1 and near a half turn
// gives 2.
int ClassifyTurn(float a_fA, float a_fB)
{
    const float fD = std::fabs(a_fA - a_fB);
    if (fD >= 5.4977875f)
        return 1;
    // Here the short way crosses zero, so 5 and 6 swap against the test below: 0.2 and 5.0 differ
    // by 4.8 and give 5, while 0.2 and 1.7 differ by 1.5 and give 6.
    if (fD >= 3.926991f)
        return a_fA <= a_fB ? 5 : 6;
    if (fD < 0.7853982f)
        return 1;
    if (fD < 2.3561945f)
        return a_fA <= a_fB ? 6 : 5;
    return 2;
}

// Height counts too, so a destination that moves only up or down can also trigger a new plan.
float DistanceMax3(const KV3d& a_rP, const KV3d& a_rQ)
{
    return std::max({std::fabs(a_rP.x - a_rQ.x), std::fabs(a_rP.y - a_rQ.y), std::fabs(a_rP.z - a_rQ.z)});
}

// Expects both angles between 0 and two pi, as a single correction by a full turn is made. From
// 6.0 to 0.5 the difference -5.5 becomes about 0.78; a step of 0.5 leads to 6.5, which wraps to
// about 0.217.
void TurnTowards(CSPFTurn& a_rTurn, float a_fTime)
{
    if (a_rTurn.m_fCurrent == a_rTurn.m_fTarget)
        return;
    float fDifference = a_rTurn.m_fTarget - a_rTurn.m_fCurrent;
    // The short way round.
    if (fDifference > FollowPi)
        fDifference -= FollowTwoPi;
    else if (fDifference < -FollowPi)
        fDifference += FollowTwoPi;
    const float fStep = a_rTurn.m_fRate * a_fTime;
    // Less than one step remains: land exactly on the target, since a full step would overshoot
    // and swing back and forth. The equality test at the top then ends the turn.
    if (!(std::fabs(fDifference) >= fStep))
    {
        a_rTurn.m_fCurrent = a_rTurn.m_fTarget;
        return;
    }
    float fCurrent = a_rTurn.m_fCurrent + (fDifference > 0.0f ? fStep : -fStep);
    if (fCurrent >= FollowTwoPi)
        fCurrent -= FollowTwoPi;
    else if (fCurrent < 0.0f)
        fCurrent += FollowTwoPi;
    a_rTurn.m_fCurrent = fCurrent;
}
