/*
 * Turns a goal into the next point a hero steers to, picks a follower's place around the leader,
 * and puts a hero elsewhere when walking does not get it there. GoTo and GoArrive obtain
 * m_vNextPoint, through NextPathPoint when paths are in use, and hand it to the steering. A search
 * spans several calls: the agent slot, the waypoint, its flags and the link state stay in the hero
 * between them. FollowLeaderTrail feeds the same route with a spot from ChooseFormationSpot. A
 * successful teleport drops the agent, because its path started from the old place.
 */
#include "Legacy/Gameplay/Heroes/IKHkTrio.h"

#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Gameplay/Characters/KCharacterHelpers.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Services/Collision/CKCollisionQueries.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Legacy/Services/Collision/KCollisionMeshes.h"
#include "Legacy/Services/Detection/CKSrvDetection.h"
#include "Legacy/Services/PathFinding/CKSrvPathFinding.h"

#include <cmath>
#include <utility>

// Path following, formation spots and teleports of the heroes. The agent
// flags are the path-finding service's statuses: bit 0 let the agent go,
// bit 1 a waypoint was given, bit 6 it starts a link, bit 7 it is the last.

namespace
{
constexpr float PathPi = 3.1415927f;
constexpr float PathTwoPi = 6.2831855f;
// The agent kind of the heroes' searches: the kind-0 costs, every link.
constexpr std::uint32_t PathAgentKind = 0;
// Marks that no link is being crossed. Kinds from the service are capped at 5 when stored, so they
// cannot collide with this value.
constexpr std::uint8_t PathNoLink = 6;
constexpr std::uint8_t PathNoAgent = 255;

constexpr std::uint32_t PathBit(int a_iBit)
{
    return 1u << a_iBit;
}

CKSrvPathFinding* PathService()
{
    return KFindInPages<CKSrvPathFinding>(&CKYellowPages::GetPathFindingService);
}

// The zero vector stands for "not set" in goals and waypoints, so the comparison is exact and has
// no tolerance.
bool PathIsZero(const KV3d& a_rV)
{
    return a_rV.x == 0.0f && a_rV.y == 0.0f && a_rV.z == 0.0f;
}

float PathHorizontalDistance(const KV3d& a, const KV3d& b)
{
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

// Into [-pi, pi).
float PathWrapSigned(float a_f)
{
    // fmod keeps the sign of its first argument, hence the added turn for negative results. For
    // 4.0 the sum is 7.1416, the remainder 0.8584 and the result -2.2832, the same direction as
    // 4.0.
    if (!std::isfinite(a_f))
        return 0.0f;
    a_f = std::fmod(a_f + PathPi, PathTwoPi);
    if (a_f < 0.0f)
        a_f += PathTwoPi;
    return a_f - PathPi;
}

// The horizontal unit vector of heading h (cos h, 0, sin h).
KV3d PathDirection(float a_fHeading)
{
    return {std::cos(a_fHeading), 0.0f, std::sin(a_fHeading)};
}

// The location's zone: kept when it holds the point, else found, else the
// nearest zone's point. False without zones.
bool PathLocate(const CKSrvPathFinding& a_rPaths, CSPFLocation& a_rAt)
{
    if (a_rPaths.FindCell(a_rAt))
        return true;
    const KV3d vPoint = a_rAt.m_vPosition;
    return a_rPaths.FindNearestNode(a_rAt, vPoint);
}

// Moved onto the nearest free cell when it stands on a blocked one.
void PathOffBlocked(const CKSrvPathFinding& a_rPaths, CSPFLocation& a_rAt)
{
    // When no free cell is found the location keeps its blocked position, so callers cannot take
    // the result as walkable.
    if (a_rPaths.IsOnWalkableCell(a_rAt, PathAgentKind))
        return;
    KV3d vFree;
    if (a_rPaths.FindNearestFreeCell(a_rAt, vFree, PathAgentKind))
        a_rAt.m_vPosition = vFree;
}
} // namespace

// ------------------------------------------------------------ path following

void IKHkTrio::ReleasePathAgent()
{
    // Can be called with no agent held. It also ends a link crossing by clearing bit 3, but leaves
    // the waypoint and its flags, which NextPathPoint resets before it starts another search.
    if (m_u8PathAgent != PathNoAgent)
        if (CKSrvPathFinding* pPaths = PathService())
            pPaths->ResetAgent(m_u8PathAgent);
    m_u8PathAgent = PathNoAgent;
    m_uTrackFlags &= ~PathBit(3);
}

// Leaves the place to steer to in m_vNextPoint. True means the hero should arrive there: the goal,
// the last waypoint or its own place. False means a point to pass through, or a wait that
// IsWaitingOnPath recognises from m_vNextPoint. It has to be called repeatedly, since one call
// advances the path by one waypoint at most.
bool IKHkTrio::NextPathPoint(const KV3d& a_rFrom, const KV3d& a_rGoal, const IKHkTrio* a_pGoalObject)
{
    // 1. Nowhere to go: reached at once.
    if (PathIsZero(a_rGoal))
    {
        m_vNextPoint = m_vPosition;
        return true;
    }
    // 2. A follower that has just started to move on its own (control mode
    // 1, or tracker states 7, 13 and 14, entered) lets go of the path it
    // held before. The bit is spent here: dropping the path every frame
    // would restart the search each frame and the hero would never move.
    if (m_u32Misc & PathBit(8))
    {
        ReleasePathAgent();
        m_u32Misc &= ~PathBit(8);
    }
    CKSrvPathFinding* pPaths = PathService();
    if (!pPaths || pPaths->GetNodeCount() == 0)
    {
        m_vNextPoint = a_rGoal;
        return true;
    }
    // 3. The goal on the grid, off blocked cells.
    CSPFLocation oGoal{a_rGoal, a_pGoalObject ? a_pGoalObject->m_uPathZone : m_uPathGoalZone};
    // The goal object's zone is kept only while the goal point lies in it. Otherwise the zone held
    // in oGoal is just the starting hint for PathLocate.
    if (!a_pGoalObject || !pPaths->IsPointInNode(a_rGoal, oGoal.m_uNode))
        PathLocate(*pPaths, oGoal);
    PathOffBlocked(*pPaths, oGoal);
    m_vPathGoal = oGoal.m_vPosition;
    m_uPathGoalZone = oGoal.m_uNode;

    // 4. A path in hand stays while it leads to the same cell or a link is
    // being crossed.
    if (m_u8PathAgent != PathNoAgent)
    {
        const CSPFLocation oTarget{m_vPathTarget, m_uPathTargetZone};
        // The target is the goal for which the search was started. A goal moving inside its cell
        // keeps the path, and one that leaves the cell drops it, except during a link, where a new
        // search would begin halfway across.
        const bool bValid = (oGoal.m_uNode == m_uPathTargetZone && pPaths->SameCell(oGoal, oTarget)) ||
                            (m_uTrackFlags & PathBit(3)) != 0;
        if (bValid)
        {
            const float fNow = Now();
            const bool bOnGround = GetAirState() == 0;
            bool bReached = PathHorizontalDistance(m_vPosition, m_vWaypoint) <= m_fTrackerDistanceA;
            if (bReached && (m_uWaypointFlags & PathBit(6)) && m_eLinkKind != PathNoLink)
            {
                // A started link ends once the hero stands as high as the
                // floor of the zone it leads to.
                float fFloor = 0.0f;
                const int iZone = m_iLinkEndZone >= 0 ? m_iLinkEndZone : int(m_uPathZone);
                bReached = !pPaths->GetNodeFloor(iZone, fFloor) || m_vPosition.y >= fFloor;
            }
            // A zero waypoint is the state right after a search was started, and missing bit 1
            // means the last request gave no point. In both cases the service is asked again even
            // though nothing was reached.
            if (bReached || PathIsZero(m_vWaypoint) || !(m_uWaypointFlags & PathBit(1)))
            {
                bool bAsk = true;
                if (m_uWaypointFlags & PathBit(7))
                {
                    m_vNextPoint = m_vWaypoint;
                    ReleasePathAgent();
                    return true;
                }
                if (m_uWaypointFlags & PathBit(6))
                {
                    if (m_eLinkKind == PathNoLink)
                    {
                        // A link begins only from the ground. In the air the hero keeps heading
                        // for the waypoint and the check is repeated on the next call.
                        if (!bOnGround)
                        {
                            m_vNextPoint = m_vWaypoint;
                            return false;
                        }
                        KV3d vEntry;
                        const std::uint32_t uKind = pPaths->GetLegEntry(m_u8PathAgent, vEntry);
                        if (uKind != 0)
                        {
                            // Kinds above 5 are stored as 5, for example 9 becomes 5, to keep 6
                            // free for "no link". The waypoint is not replaced now, because the
                            // crossing is still measured against it.
                            m_eLinkKind = std::uint8_t(uKind < PathNoLink ? uKind : PathNoLink - 1);
                            m_fLinkStartTime = fNow;
                            m_uTrackFlags |= PathBit(3);
                            bAsk = false;
                        }
                        else
                        {
                            // A link walked over: on the far side at once.
                            m_vWaypoint = KV3d{};
                            m_eLinkKind = PathNoLink;
                            if (m_iLinkEndZone >= 0)
                                m_uPathZone = std::uint16_t(m_iLinkEndZone);
                        }
                    }
                    else
                    {
                        // The crossing is over: the hero takes the far zone as its own, and bAsk
                        // is still true, so the following waypoint is fetched in this same call.
                        m_uWaypointFlags = 0;
                        m_eLinkKind = PathNoLink;
                        m_uTrackFlags &= ~PathBit(3);
                        if (m_iLinkEndZone >= 0)
                            m_uPathZone = std::uint16_t(m_iLinkEndZone);
                    }
                }
                if (bAsk)
                {
                    std::uint16_t uFarZone = CKSrvPathFinding::NoNode;
                    KV3d vPoint = m_vWaypoint;
                    const std::uint32_t uFlags = pPaths->GetNextWaypoint(m_u8PathAgent, &uFarZone, vPoint);
                    // No waypoint was given, so the hero stands where it is. The agent is released
                    // only if bit 0 says so; otherwise it stays held, and the flags without bit 1
                    // make the next call ask again.
                    if (!(uFlags & PathBit(1)))
                    {
                        if (uFlags & PathBit(0))
                            ReleasePathAgent();
                        m_vNextPoint = m_vWaypoint = m_vPosition;
                        m_uWaypointFlags = uFlags;
                        return true;
                    }
                    m_vWaypoint = vPoint;
                    m_uWaypointFlags = uFlags;
                    if (uFlags & PathBit(6))
                        m_iLinkEndZone = uFarZone == CKSrvPathFinding::NoNode ? std::int16_t(-1)
                                                                              : std::int16_t(uFarZone);
                }
            }
            // Jumping links.
            if ((m_uTrackFlags & PathBit(3)) &&
                ((m_eLinkKind == 1 && bOnGround) ||
                 (m_eLinkKind == 2 && (bOnGround || (GetAirState() == 1 && m_fVerticalSpeed <= 0.0f)))))
                Jump();
            // A link crossed for too long is given up: the hero is put on the
            // far side, on top of its zone. Without a far zone the waypoint is
            // taken as it is.
            if ((m_uTrackFlags & PathBit(3)) && fNow - m_fLinkStartTime > m_fTrackerDelayA)
            {
                KV3d vOnto = m_vWaypoint;
                std::uint16_t uZone = m_uPathZone;
                float fTop = 0.0f;
                if (m_iLinkEndZone >= 0 && pPaths->GetNodeCeiling({vOnto, std::uint16_t(m_iLinkEndZone)}, fTop))
                {
                    vOnto.y = fTop;
                    uZone = std::uint16_t(m_iLinkEndZone);
                }
                // On success this also releases the agent through RefreshPathCell, so the next
                // call plans afresh from the new place. If the point is refused, the agent and
                // link state remain and the overdue link is tried again on a later call.
                TeleportTo(vOnto, uZone, true);
                m_vNextPoint = m_vPosition;
                return true;
            }
            m_vNextPoint = m_vWaypoint;
            // Only the last waypoint is arrived at; earlier ones are passed through.
            return (m_uWaypointFlags & PathBit(7)) != 0;
        }
        // The goal has moved to another cell. The old agent is given back first, and the code
        // below then plans again in the same call.
        ReleasePathAgent();
    }

    // 6. No path: walk straight when the goal can be seen, else search.
    m_uWaypointFlags = 0;
    CSPFLocation oFrom{a_rFrom, m_uPathZone};
    const bool bInZone = pPaths->FindCell(oFrom);
    if (!bInZone)
        PathLocate(*pPaths, oFrom);
    // Must be evaluated before PathOffBlocked, which may move oFrom onto a free cell and hide that
    // the hero stands on a blocked one or outside the zones.
    const bool bFree = bInZone && pPaths->IsOnWalkableCell(oFrom, PathAgentKind);
    PathOffBlocked(*pPaths, oFrom);
    m_vPathPos = oFrom.m_vPosition;
    m_uPathZone = oFrom.m_uNode;
    // From a blocked start the hero first walks to the free cell found for it. No search is
    // started until it stands on walkable ground.
    if (!bFree)
    {
        m_vNextPoint = oFrom.m_vPosition;
        return false;
    }
    if (pPaths->SameCell(oFrom, oGoal) || pPaths->IsStraightWalkable(oFrom, oGoal, PathAgentKind))
    {
        m_vNextPoint = oGoal.m_vPosition;
        // A start point that also lies in the goal's zone takes that zone over, so the hero and
        // its goal share one zone from then on.
        if (oGoal.m_uNode != m_uPathZone && pPaths->IsPointInNode(oFrom.m_vPosition, oGoal.m_uNode))
            m_uPathZone = oGoal.m_uNode;
        return true;
    }
    // Until a waypoint arrives the hero is given its own position, which IsWaitingOnPath turns
    // into standing still. A negative slot means no agent was obtained, and the next call tries
    // again.
    const int iSlot = pPaths->AllocAgent(oFrom, oGoal, PathAgentKind);
    m_vNextPoint = m_vPosition;
    if (iSlot < 0)
        return false;
    m_u8PathAgent = std::uint8_t(iSlot);
    m_vPathTarget = oGoal.m_vPosition;
    m_uPathTargetZone = oGoal.m_uNode;
    // The zero waypoint makes the next call ask the service for the first real one. The link
    // fields are reset too, so nothing from an earlier path is taken for a link of this one.
    m_vWaypoint = KV3d{};
    m_eLinkKind = PathNoLink;
    m_fLinkStartTime = -1.0f;
    m_iLinkEndZone = -1;
    return false;
}

// A hero told to wait is given its own place: it arrives there (stands)
// rather than keeping the follow speed towards no heading at all.
bool IKHkTrio::IsWaitingOnPath() const
{
    // Exact equality works because NextPathPoint copies m_vPosition into m_vNextPoint when it
    // wants the hero to wait. The test must therefore run before the hero moves.
    return m_vNextPoint.x == m_vPosition.x && m_vNextPoint.z == m_vPosition.z;
}

void IKHkTrio::GoTo(const KV3d& a_rGoal, const KV3d& a_rReference, bool a_bRun, bool a_bKeepSpeed)
{
    bool bArriving = true;
    // NextPathPoint has to run first, since it sets the m_vNextPoint that IsWaitingOnPath
    // compares.
    if (m_bFollowByPath)
        bArriving = NextPathPoint(m_vPosition, a_rGoal, nullptr) || IsWaitingOnPath();
    else
        m_vNextPoint = a_rGoal;
    SteerTo(m_vNextPoint, a_rReference, bArriving, a_bRun, a_bKeepSpeed);
}

void IKHkTrio::GoArrive(const KV3d& a_rGoal, const KV3d& a_rReference, const IKHkTrio* a_pGoalObject)
{
    bool bArriving = true;
    if (m_bFollowByPath)
        bArriving = NextPathPoint(m_vPosition, a_rGoal, a_pGoalObject) || IsWaitingOnPath();
    else
        m_vNextPoint = a_rGoal;
    SteerArrive(m_vNextPoint, a_rReference, bArriving);
}

// ------------------------------------------------------------------ formation

void IKHkTrio::FollowLeaderTrail()
{
    if (!m_pGroup)
        return;
    const KV3d vLeader = m_pGroup->GetLeaderPosition();
    // Steps back through a ring of 15 positions. Adding 15 keeps the sum positive: index 3 with
    // lag 5 gives (3 + 15 - 5) % 15 = 13.
    const int iBack = (int(m_u8LeaderTrailIndex) + 15 - int(m_u8TrailLag % 15u)) % 15;
    const KV3d& rTrail = m_avLeaderTrail[iBack];
    const KV3d vCentre = {0.5f * (vLeader.x + rTrail.x), 0.5f * (vLeader.y + rTrail.y), 0.5f * (vLeader.z + rTrail.z)};
    KV3d vReference = m_pGroup->m_v3ControlDir;
    // With no control direction there is no heading to place the spots by, so the leader's facing
    // is used.
    if (vReference.x == 0.0f && vReference.z == 0.0f)
        vReference = m_pGroup->GetLeaderForward();
    // Starts as the current goal because ChooseFormationSpot can fail without writing a spot; the
    // hero then keeps its goal.
    KV3d vSpot = m_vSteerGoal;
    ChooseFormationSpot(vCentre, vReference, vSpot);
    GoArrive(vSpot, vReference, dynamic_cast<const IKHkTrio*>(m_pGroup->GetActiveHero()));
}

float IKHkTrio::FormationSpotCost(int a_iSpot, const KV3d& a_rSpot) const
{
    float fCost = 0.0f;
    // The guard also protects the division by the follow distance. The cost grows as the spot
    // nears m_v3CameraPos: with distance 2 and range 5, a spot 4 away costs half of
    // m_fFollowSpeedFactor, one 5 or more away nothing, and one within 3 the whole factor.
    if (m_fFollowDistance > 0.0f)
    {
        const KV3d vCentre = m_pGroup ? m_pGroup->m_v3CameraPos : KV3d{};
        const float dx = a_rSpot.x - vCentre.x, dy = a_rSpot.y - vCentre.y, dz = a_rSpot.z - vCentre.z;
        const float g = std::sqrt(dx * dx + dy * dy + dz * dz);
        fCost = std::min(m_fFollowDistance, std::max(0.0f, m_fSpotCenterRange - g)) / m_fFollowDistance *
                m_fFollowSpeedFactor;
    }
    if (a_iSpot == 1)
        fCost += m_fFollowSpacing;
    // Bits 12 and 13 hold the spot chosen last. With a positive bias the other spots cost more,
    // which keeps the hero from switching between spots of nearly equal cost.
    if (a_iSpot != int((m_uTrackFlags >> 12) & 3u))
        fCost += m_fFollowSpeedBias;
    return fCost;
}

bool IKHkTrio::ChooseFormationSpot(const KV3d& a_rCentre, const KV3d& a_rReference, KV3d& a_rSpot)
{
    const float D = (m_pGroup && m_pGroup->m_bWideFormation) ? m_fFollowDistanceFast : m_fFollowDistance;
    const float h = GetHeading(a_rReference);
    // Spots lie on a circle of radius D at the centre's height, at 90, 180 and 270 degrees from
    // the reference heading. For h = 0 and D = 2 the offsets are (0, 0, 2), (-2, 0, 0) and (0, 0,
    // -2), so spot 1 is the one behind.
    const auto SpotAt = [&](float a_fAngle) {
        const KV3d d = PathDirection(h + a_fAngle);
        return KV3d{a_rCentre.x + D * d.x, a_rCentre.y, a_rCentre.z + D * d.z};
    };
    KV3d avSpots[3];
    float afCosts[3];
    // Indices are sorted instead of the spots, since the index also gives the angle and the stored
    // choice. Costs 3, 1, 2 end as the order 1, 2, 0.
    int aiOrder[3] = {0, 1, 2};
    for (int i = 0; i < 3; ++i)
    {
        avSpots[i] = SpotAt(float(i + 1) * 0.5f * PathPi);
        afCosts[i] = FormationSpotCost(i, avSpots[i]);
    }
    // At most two passes; ties keep the spots' order.
    for (int iPass = 0; iPass < 2; ++iPass)
        for (int i = 0; i < 2; ++i)
            if (afCosts[aiOrder[i + 1]] < afCosts[aiOrder[i]])
                std::swap(aiOrder[i], aiOrder[i + 1]);

    const auto* pLeader = m_pGroup ? dynamic_cast<const IKHkTrio*>(m_pGroup->GetActiveHero()) : nullptr;
    const float fLeaderY = m_pGroup ? m_pGroup->GetLeaderPosition().y : m_vPosition.y;
    int iWon = -1;
    KV3d vWon{};
    CSGroundContact oContact;
    std::uint16_t uZone = 0xFFFF;
    for (int i : aiOrder)
    {
        KV3d v = avSpots[i];
        // v is a copy because the test drops it onto the ground. The height limit rejects spots
        // that can be stood on but lie too far above or below the leader.
        if (IsStandablePoint(oContact, uZone, v, pLeader != nullptr) && std::fabs(v.y - fLeaderY) < m_fFollowLimit)
        {
            iWon = i;
            vWon = v;
            break;
        }
    }
    if (iWon < 0)
    {
        // The leader's own place: over static ground nothing changes; over
        // moving ground the hero keeps where it is.
        KV3d vAt = pLeader ? pLeader->m_vPathPos : a_rCentre;
        if (CKSrvPathFinding* pPaths = PathService(); pPaths && pLeader)
        {
            CSPFLocation oAt{vAt, pLeader->m_uPathZone};
            pPaths->ClampToNode(oAt);
            PathOffBlocked(*pPaths, oAt);
            vAt = oAt.m_vPosition;
        }
        CSGroundContact oGround;
        if (CKSrvCollision* pCollision = KCharacterCollision())
            pCollision->ProbeGround(m_oGroundWindow, oGround, vAt);
        const bool bGround = oGround.m_iState < CSGroundContact::NoGround && oGround.m_pMesh;
        if (bGround && !dynamic_cast<const CDynamicGround*>(oGround.m_pMesh))
            return false;
        // Reached over moving ground and also when no ground was found. The return value is false,
        // yet the spot has been written, so callers must not take false as "unchanged".
        a_rSpot = m_vPosition;
        return false;
    }
    m_uTrackFlags = (m_uTrackFlags & ~(3u << 12)) | (std::uint32_t(iWon) << 12);
    const float fWanted = float(iWon + 1) * 0.5f * PathPi;
    float fAngle = m_fFormationAngle;
    if (fAngle != fWanted)
    {
        // When the winning spot is nearer to the hero than its present goal, the angle jumps there
        // at once. Otherwise it turns by a limited step: at 90 degrees per second and a frame of
        // 1/30 s, 3 degrees. The difference is not wrapped, so going from spot 0 to spot 2 passes
        // behind the centre and not in front.
        if (PathHorizontalDistance(m_vSteerGoal, m_vPosition) > PathHorizontalDistance(vWon, m_vPosition))
            fAngle = fWanted;
        else
        {
            const float fStep = m_fFollowTurnRate * 0.01745329f * FrameDelta();
            const float e = fWanted - fAngle;
            fAngle = std::fabs(e) <= fStep ? fWanted : fAngle + (e > 0.0f ? fStep : -fStep);
        }
    }
    // An angle between two spots has not been tested yet. If its point fails, the winning spot,
    // which already passed, is used with its own angle.
    KV3d vSpot = SpotAt(fAngle);
    if (!IsStandablePoint(oContact, uZone, vSpot, pLeader != nullptr))
    {
        vSpot = vWon;
        fAngle = fWanted;
    }
    m_fFormationAngle = fAngle;
    a_rSpot = vSpot;
    return true;
}

// Probes the ground, then checks the path grid. The point is moved onto the ground before the grid
// checks, so it may have changed even when the result is false; callers that need the original
// pass a copy. The zone goes in as a hint and is written only once a cell is found.
bool IKHkTrio::IsStandablePoint(CSGroundContact& a_rContact, std::uint16_t& a_ruZone, KV3d& a_rPoint,
                                bool a_bLeaderZone)
{
    CKSrvCollision* pCollision = KCharacterCollision();
    if (!pCollision)
        return false;
    a_rContact = CSGroundContact{};
    pCollision->ProbeGround(m_oGroundWindow, a_rContact, a_rPoint);
    const ICollisionMesh* pMesh = a_rContact.m_pMesh;
    if (a_rContact.m_iState == CSGroundContact::NoGround || a_rContact.m_iState == CSGroundContact::FarBelow ||
        !pMesh)
        return false;
    if ((pMesh->m_uGroundFlags & 0x74u) || (pMesh->m_uStateFlags & ICollisionMesh::StateSkipProbe))
        return false;
    a_rPoint = GetGroundPointInWorld(a_rContact);
    // In water deeper than m_fSwimDepth the point goes to the surface. With the surface at 10, the
    // ground at 7 and a swim depth of 2, the depth of 3 exceeds the limit and y becomes 10.
    if (pMesh->m_uGroundFlags & PathBit(1))
        if (const auto* pWater = dynamic_cast<const CGround*>(pMesh))
            if (pWater->m_fReferenceHeight - a_rPoint.y > m_fSwimDepth)
                a_rPoint.y = pWater->m_fReferenceHeight;
    CKSrvPathFinding* pPaths = PathService();
    // Without path zones the ground test alone decides.
    if (!pPaths || pPaths->GetNodeCount() == 0)
        return true;
    std::uint16_t uHint = a_ruZone;
    if (a_bLeaderZone && m_pGroup)
        if (const auto* pLeader = dynamic_cast<const IKHkTrio*>(m_pGroup->GetActiveHero()))
            uHint = pLeader->m_uPathZone;
    CSPFLocation oAt{a_rPoint, uHint};
    if (!pPaths->FindCell(oAt))
        return false;
    a_ruZone = oAt.m_uNode;
    return pPaths->IsOnWalkableCell(oAt, PathAgentKind);
}

// True when the direction from the point to the leader is within 45 degrees of the control
// direction, which places the point behind the leader. Wrapping matters near the half turn:
// headings 3.0 and -3.0 differ by 6.0 but wrap to about -0.28.
bool IKHkTrio::IsInLeaderCone(const KV3d& a_rPoint) const
{
    if (!m_pGroup)
        return false;
    const KV3d vLeader = m_pGroup->GetLeaderPosition();
    const KV3d vTo = {vLeader.x - a_rPoint.x, 0.0f, vLeader.z - a_rPoint.z};
    const float e = PathWrapSigned(GetHeading(vTo) - GetHeading(m_pGroup->m_v3ControlDir));
    return std::fabs(e) <= 0.25f * PathPi;
}

bool IKHkTrio::IsOnFreeCell(const KV3d& a_rPoint, std::uint16_t a_uZone) const
{
    const CKSrvPathFinding* pPaths = PathService();
    if (!pPaths)
        return false;
    CSPFLocation oAt{a_rPoint, a_uZone};
    return pPaths->FindCell(oAt) && pPaths->IsOnWalkableCell(oAt, PathAgentKind);
}

// Only tests the straight move with the hero's cylinder and does not change its position. The hit,
// push, normal and flags are stored in the hero. Without the query service the move counts as free
// and the push, normal and flags keep their earlier values.
bool IKHkTrio::TestMove(const KV3d& a_rEnd)
{
    m_eWallHit = CKCollisionQueries::MoveFree;
    if (CKCollisionQueries* pQueries = KCharacterQueries())
    {
        const KSegment oMotion = {m_vPosition,
                                  {a_rEnd.x - m_vPosition.x, a_rEnd.y - m_vPosition.y, a_rEnd.z - m_vPosition.z}};
        CSCylinderContact oContact;
        m_eWallHit = pQueries->MoveCylinder(m_fCollisionRadius, m_fFrameHeight, oMotion, oContact);
        m_vWallMove = oContact.m_vPush;
        m_vWallNormal = oContact.m_vNormal;
        m_uWallFlags = oContact.m_uFlags;
    }
    return m_eWallHit == CKCollisionQueries::MoveFree;
}

// ------------------------------------------------------------------ teleports

bool IKHkTrio::TeleportTo(const KV3d& a_rPoint, std::uint16_t a_uZone, bool a_bKeepFound)
{
    KV3d vFound = a_rPoint;
    std::uint16_t uZone = a_uZone;
    CSGroundContact oContact;
    // Tested on copies before anything changes, so a refused teleport leaves the hero's position,
    // speed and path as they were.
    if (!IsStandablePoint(oContact, uZone, vFound, false))
        return false;
    DetachToRoot();
    m_u32Air &= ~PathBit(29);
    m_vPosition = a_bKeepFound ? vFound : a_rPoint;
    m_fSpeed = m_fTargetSpeed = 0.0f;
    m_oGround = oContact;
    m_uPathZone = uZone;
    // Probed again at the final position, which differs from the tested ground point when
    // a_bKeepFound is false.
    if (CKSrvCollision* pCollision = KCharacterCollision())
        pCollision->ProbeGround(m_oGroundWindow, m_oGround, m_vPosition);
    // The previous position is set to the new one, so that the two do not span the jump.
    if (auto* pDetection = KFindInPages<CKSrvDetection>(&CKYellowPages::GetDetectionService))
        if (m_pNode)
            pDetection->SetPreviousPosition(m_pNode, {m_vPosition.x, m_vPosition.y, m_vPosition.z});
    // Needs the new position and zone, both set above. It also releases the agent, whose path
    // began at the old place.
    RefreshPathCell();
    m_u32Misc &= ~PathBit(7);
    return true;
}

// Brings m_vPathPos and the zone in line with the hero's position and lets go of its path. The
// returned slot is the one held before the call, already reset, or 255 if there was none; it tells
// that a path was dropped and is not for further use.
std::uint8_t IKHkTrio::RefreshPathCell()
{
    m_vPathPos = m_vPosition;
    if (CKSrvPathFinding* pPaths = PathService(); pPaths && pPaths->GetNodeCount() > 0)
    {
        CSPFLocation oAt{m_vPosition, m_uPathZone};
        if (!pPaths->FindCell(oAt))
            pPaths->FindNearestNode(oAt, m_vPosition);
        if (!pPaths->IsOnWalkableCell(oAt, PathAgentKind))
        {
            KV3d vFree;
            if (pPaths->FindNearestFreeCell(oAt, vFree, PathAgentKind))
                oAt.m_vPosition = vFree;
        }
        m_vPathPos = oAt.m_vPosition;
        m_uPathZone = oAt.m_uNode;
    }
    const std::uint8_t uHeld = m_u8PathAgent;
    ReleasePathAgent();
    return uHeld;
}

// Brings a hero back onto the walkable grid. RefreshPathCell comes first because it supplies the
// position and zone used below. If the way there is free, bit 7 and m_vDirectGoal record a
// straight walk; if not, the hero is teleported at the zone's floor height. Tracker requests 3 and
// 9 get neither, only the refreshed cell.
void IKHkTrio::FixPathPosition()
{
    m_u32Misc &= ~PathBit(7);
    RefreshPathCell();
    if (m_u8TrackerRequest != 3 && m_u8TrackerRequest != 9)
    {
        if (TestMove(m_vPathPos))
        {
            m_u32Misc |= PathBit(7);
            m_vDirectGoal = m_vPathPos;
        }
        else
        {
            KV3d vOnto = m_vPathPos;
            float fFloor = 0.0f;
            if (const CKSrvPathFinding* pPaths = PathService(); pPaths && pPaths->GetNodeFloor(m_uPathZone, fFloor))
                vOnto.y = fFloor;
            TeleportTo(vOnto, m_uPathZone, true);
        }
    }
    ReleasePathAgent();
}
