/*
 * Picks one enemy from the group's near-enemy list, either to hit in front of the hero, to send a
 * follower against, or for a follower to fight. Each search walks the list, reads positions from
 * the scene nodes and status bits by message, and keeps the best candidate. FindHitTarget stores
 * its result in m_pTarget, while the other two return theirs and pass candidates from the list
 * through CheckTargetReachable first.
 */
#include "Legacy/Gameplay/Heroes/IKHkTrio.h"

#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Services/Collision/KCollisionMeshes.h"

#include <cmath>

// The followers' searches for an enemy to fight among the group's near
// enemies.

namespace
{
constexpr std::uint32_t SearchAttackable = 1u << 0;
// Not available for a fight: bits 1, 5 and 10, and down (bit 22).
constexpr std::uint32_t SearchUnavailable = 0x408422u;

std::uint32_t SearchStatus(IKHook* a_pEnemy)
{
    std::uint32_t uStatus = 0;
    // A null enemy, or one that leaves the word untouched, reads as 0 and so fails the
    // SearchAttackable test.
    if (a_pEnemy)
        a_pEnemy->OnMessage(0x4C01, &uStatus);
    return uStatus;
}

bool SearchPosition(const IKHook* a_pHook, KV3d& a_rOut)
{
    if (!a_pHook || !a_pHook->m_pNode)
        return false;
    const GfxVector3 v = a_pHook->m_pNode->GetPosition();
    a_rOut = {v.x, v.y, v.z};
    return true;
}

float SearchDistance(const KV3d& a, const KV3d& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}
} // namespace

bool IKHkTrio::FindHitTarget()
{
    if (!m_pGroup)
        return false;
    const bool bBoosted = GetHeroIndex() == 0 && (m_u32Move & (1u << 2));
    // Half the cone in radians. An angle of 90 degrees gives 45 to each side (cosine 0.707), and
    // the boost widens that to 90 to each side (cosine 0).
    const float fHalf = m_fTargetAngle * 0.01745329f * (bBoosted ? 1.0f : 0.5f);
    const float fCos = std::cos(fHalf);
    IKHook* pBest = nullptr;
    float fBest = m_fTargetDistance;
    const int iCount = m_pGroup->GetNearEnemyCount();
    for (int i = 0; i < iCount; ++i)
    {
        IKHook* pEnemy = m_pGroup->GetNearEnemy(i);
        KV3d v;
        if (!SearchPosition(pEnemy, v) || !(SearchStatus(pEnemy) & SearchAttackable))
            continue;
        const float d = SearchDistance(v, m_vPosition);
        const float dx = v.x - m_vPosition.x, dz = v.z - m_vPosition.z;
        const float h = std::sqrt(dx * dx + dz * dz);
        // Height is ignored here, and h > 0 avoids a division by zero, so an enemy exactly above
        // or below is never in the cone.
        const bool bInCone = h > 0.0f && (dx * m_vFacing.x + dz * m_vFacing.z) / h >= fCos;
        if (bInCone && d <= fBest)
        {
            fBest = d;
            pBest = pEnemy;
        }
    }
    if (!pBest)
        return false;
    // Written on success only, so a failed search keeps the previous target.
    m_pTarget = pBest;
    return true;
}

IKHook* IKHkTrio::FindSendTarget()
{
    if (!m_pGroup || !(m_fTrackerDistanceB > 0.0f))
        return nullptr;
    const auto* pLeader = dynamic_cast<const IKHkTrio*>(m_pGroup->GetActiveHero());
    const KV3d vLeader = m_pGroup->GetLeaderPosition();
    const float D = SearchDistance(m_vPosition, vLeader);
    const KV3d& c = m_pGroup->m_v3ControlDir;
    const float fControl = std::sqrt(c.x * c.x + c.z * c.z);
    IKHook* pBest = nullptr;
    float fBest = 0.0f;
    const int iCount = m_pGroup->GetNearEnemyCount();
    for (int i = 0; i < iCount; ++i)
    {
        IKHook* pEnemy = m_pGroup->GetNearEnemy(i);
        KV3d v;
        if (!SearchPosition(pEnemy, v) || pEnemy == m_pTarget || (pLeader && pEnemy == pLeader->m_pTarget) ||
            !(SearchStatus(pEnemy) & SearchAttackable))
            continue;
        std::uint32_t uGrab = 0;
        pEnemy->OnMessage(0x1300, &uGrab);
        if (uGrab & 2u)
            continue;
        const float d = SearchDistance(v, vLeader);
        if (d < m_fTrackerValueC || d > m_fTrackerDistanceB)
            continue;
        const float dx = v.x - vLeader.x, dz = v.z - vLeader.z;
        const float h = std::sqrt(dx * dx + dz * dz);
        // The absolute value taken below makes straight ahead and straight behind cost the same,
        // and an enemy to the side costs nothing.
        const float fAlign = h > 0.0f && fControl > 0.0f ? (dx * c.x + dz * c.z) / (h * fControl) : 0.0f;
        // Zero up to the hero's own distance D from the leader, negative beyond it. With D = 4 and
        // d = 6 it is -0.5 times the weight, and the lowest score wins.
        const float fNear = D > 0.0f ? (D - std::max(D, d)) / D * m_fTrackerWeightB : 0.0f;
        const float fScore = fNear + SearchDistance(v, m_vPosition) / m_fTrackerDistanceB * m_fTrackerWeightA +
                             m_fTrackerValueB * std::fabs(fAlign);
        // The ground probe runs last, for would-be winners only, and an unreachable enemy leaves
        // the best so far in place.
        if ((!pBest || fScore < fBest) && CheckTargetReachable(pEnemy))
        {
            pBest = pEnemy;
            fBest = fScore;
        }
    }
    return pBest;
}

IKHook* IKHkTrio::FindFightTarget()
{
    if (!m_pGroup)
        return nullptr;
    const auto* pLeader = dynamic_cast<const IKHkTrio*>(m_pGroup->GetActiveHero());
    // The leader's target comes first when its status allows, with no distance or reachability
    // test.
    if (pLeader && pLeader != this && pLeader->m_pTarget)
    {
        const std::uint32_t uStatus = SearchStatus(pLeader->m_pTarget);
        if ((uStatus & SearchAttackable) && (uStatus & (1u << 16)) && !(uStatus & (1u << 15)))
            return pLeader->m_pTarget;
    }
    IKHook* pBest = nullptr;
    float fBest = m_fTrackerDistanceB;
    const int iCount = m_pGroup->GetNearEnemyCount();
    for (int i = 0; i < iCount; ++i)
    {
        IKHook* pEnemy = m_pGroup->GetNearEnemy(i);
        KV3d v;
        if (!SearchPosition(pEnemy, v) || pEnemy == m_pTarget || (pLeader && pEnemy == pLeader->m_pTarget))
            continue;
        const std::uint32_t uStatus = SearchStatus(pEnemy);
        // The mask 0x408422 also holds bit 15, the bit that rules out the leader's target above.
        if (!(uStatus & SearchAttackable) || (uStatus & SearchUnavailable))
            continue;
        const float d = SearchDistance(v, m_vPosition);
        if (d <= fBest)
        {
            fBest = d;
            pBest = pEnemy;
        }
    }
    // Only the nearest enemy is probed. If it can't be reached the result is null, not the second
    // nearest.
    return pBest && CheckTargetReachable(pBest) ? pBest : nullptr;
}

bool IKHkTrio::CheckTargetReachable(IKHook* a_pCandidate)
{
    KV3d v;
    if (!SearchPosition(a_pCandidate, v))
        return false;
    CSGroundContact oContact;
    std::uint16_t uZone = 0xFFFF;
    if (!IsStandablePoint(oContact, uZone, v, false))
        return false;
    const auto* pTheirs = dynamic_cast<const CDynamicGround*>(oContact.m_pMesh);
    const auto* pMine = m_oGround.m_iState < CSGroundContact::NoGround
                            ? dynamic_cast<const CDynamicGround*>(m_oGround.m_pMesh)
                            : nullptr;
    // Two fixed grounds may differ, but once either side stands on a moving ground both must be on
    // the same mesh.
    return !((pTheirs || pMine) && oContact.m_pMesh != m_oGround.m_pMesh);
}
