#pragma once

#include "Legacy/Core/KMath.h"
#include "Legacy/Services/PathFinding/CKSrvPathFinding.h"

#include <cstdint>

// Path following of the walkers and squads over the path-finding grids:
// every frame the wanted destination becomes the point to head for now: the
// destination itself when the straight line to it is walkable, else the
// waypoints of an agent of kind 2 (the kind-0 costs and only transitions
// whose flags include bit 1), replanned when the destination moves by a
// cell or more, with starts and goals on blocked cells moved off them first.
// The wall push keeps walkers of a given radius sliding along blocked cells
// instead of entering them.

// Held by each walker that follows paths.
struct CSPFFollower
{
    static constexpr std::uint32_t AgentKind = 2;

    KV3d m_vTarget{0.0f, 0.0f, 0.0f};
    KV3d m_vRequestedDestination{0.0f, 0.0f, 0.0f};
    // Set when a plan failed for another reason than the goal; 0xFFFF when
    // the goal was the problem.
    std::uint16_t m_uGoalNode = 0xFFFF;
    std::uint16_t m_uWalkerNode = 0xFFFF;
    std::int8_t m_iAgentSlot = -1;
    std::uint8_t m_uSlotByte = 0;
    std::uint8_t m_uStarted = 0;
    std::uint8_t m_uUnreachable = 0;

    // The target for this frame from the walker's position towards the
    // destination; a reset gives up the current plan first.
    void Update(CKSrvPathFinding& a_rService, const KV3d& a_rPosition, const KV3d& a_rDestination, bool a_bReset);
    // Gives the agent back (nothing without one).
    void ReleaseAgent(CKSrvPathFinding& a_rService);
};

// The squad state the squad move uses, in its least form: the squad groups
// own these fields and answer the destination (none while they have
// nowhere to go).
struct CSPFSquadState
{
    static constexpr std::uint32_t FollowingOrDirect = 1u << 0;

    virtual ~CSPFSquadState() = default;
    // The squad's destination; false for none.
    virtual bool GetSquadDestination(KV3d& a_rDestination) const
    {
        a_rDestination = m_vDestinationWanted;
        return m_bHasDestination;
    }

    CSPFLocation m_oWalker;
    CSPFLocation m_oDestination;
    KV3d m_vRequestedDestination{0.0f, 0.0f, 0.0f};
    KV3d m_vWaypoint{0.0f, 0.0f, 0.0f};
    std::int8_t m_iAgentSlot = -1;
    std::uint32_t m_uFlags = 0;
    // The allowed area: maximum x, maximum z, minimum x, minimum z.
    float m_afArea[4] = {3.4028235e38f, 3.4028235e38f, -3.4028235e38f, -3.4028235e38f};
    // What the least form answers as the squad's destination.
    bool m_bHasDestination = false;
    KV3d m_vDestinationWanted{0.0f, 0.0f, 0.0f};
};

// The squad's own per-frame variant of the follower: the point the squad
// moves to this frame (its position when it has no destination or must
// wait), kept in the squad's area.
void ComputeSquadMoveTarget(CKSrvPathFinding& a_rService, CSPFSquadState& a_rSquad, KV3d& a_rTarget);

// The push away from the blocked cells around a walker of the radius at a
// position (zero off the graph); the follower's walker node is the hint
// and is updated.
void ComputeWallPush(CKSrvPathFinding& a_rService, float a_fRadius, const KV3d& a_rPosition, KV3d& a_rPush,
                     CSPFFollower& a_rFollower);
// The in-cell part of the wall push for a walker that fits in a cell: the
// walkable flags of its own cell, the side neighbours in x and in z and the
// diagonal neighbour of the quarter it stands in (quarter signs -1 or +1 in
// x and z), its offsets in the cell and the cell's half sizes. Away from the
// blocked ones, each growing with how far the walker has moved from the
// centre towards it, at most 1 long; false when all four are blocked.
bool ComputeCellWallPush(const bool a_abWalkable[4], int a_iQuarterX, int a_iQuarterZ, float a_fOffsetX,
                         float a_fOffsetZ, float a_fHalfWidth, float a_fHalfDepth, KV3d& a_rPush);
// Found from the hint and walkable for kind 2.
bool IsWalkableForSquad(const CKSrvPathFinding& a_rService, const KV3d& a_rPoint, std::uint16_t a_uNodeHint);

// Turn classes of two headings (radians): 1 ahead (within 45 degrees), 2
// behind, 5 and 6 the two sides.
int ClassifyTurn(float a_fA, float a_fB);
float DistanceMax3(const KV3d& a_rP, const KV3d& a_rQ);

// A heading turning towards its target at a rate (radians a second), the
// short way round, in [0, 2 pi).
struct CSPFTurn
{
    float m_fTarget = 0.0f;
    float m_fRate = 0.0f;
    float m_fCurrent = 0.0f;
};
void TurnTowards(CSPFTurn& a_rTurn, float a_fTime);
