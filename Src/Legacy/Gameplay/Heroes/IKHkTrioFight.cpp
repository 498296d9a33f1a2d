/*
 * Chooses a hero's next fight and special-action state and manages the enemy that the hero
 * targets, grabs or is hit by. Both choosers take the current state number and answer the next
 * one, from flag words that TakePunch, KnockBack and the animation handlers write. The target
 * methods share m_pTarget and fight bit 11: while the bit is set the target is attached, and the
 * methods here neither replace nor release it. Enemies are questioned and told things through
 * numbered messages whose answers come back through a pointer.
 */
#include "Legacy/Gameplay/Heroes/IKHkTrio.h"

#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Gameplay/Characters/KCharacterHelpers.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Heroes/CKHkWuffel.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/KSceneGameLayer.h"
#include "Legacy/Services/Camera/CKSrvCamera.h"
#include "Legacy/Services/Collision/KCollisionMeshes.h"

#include <array>
#include <cmath>
#include <utility>

// The fight choosers, the fight table and the target operations the fight
// states share.

namespace
{
constexpr float FightPi = 3.1415927f;
constexpr float FightTwoPi = 6.2831855f;

constexpr std::uint32_t FightBit(int a_iBit)
{
    return 1u << a_iBit;
}

// A hit reaction runs (move bits 17-19).
constexpr std::uint32_t FightHitBits = FightBit(17) | FightBit(18) | FightBit(19);

// Binds a state number to a plain callback. The owner must be an IKHkTrio pointer, as
// BuildFightStates sets it.
template<std::uint8_t TState>
int FightTableEntry(void* a_pOwner, int a_iPhase, int a_iArgument)
{
    return static_cast<IKHkTrio*>(a_pOwner)->RunFightState(TState, a_iPhase, a_iArgument);
}

template<std::size_t... TStates>
constexpr std::array<KStateEntry, sizeof...(TStates)> FightTableEntries(std::index_sequence<TStates...>)
{
    return {KStateEntry{&FightTableEntry<std::uint8_t(TStates)>, 0}...};
}

constexpr std::array<KStateEntry, IKHkTrio::FightStateCount> s_aFightEntries =
    FightTableEntries(std::make_index_sequence<IKHkTrio::FightStateCount>{});

// Answers 0 for a null enemy and for one that writes nothing, so callers testing for a set bit
// then see it as unset.
std::uint32_t FightAsk(IKHook* a_pEnemy, int a_iMessage)
{
    std::uint32_t uAnswer = 0;
    if (a_pEnemy)
        a_pEnemy->OnMessage(a_iMessage, &uAnswer);
    return uAnswer;
}

// The enemy gets a pointer to this function's own copy of the value, which is valid only during
// the call.
void FightTell(IKHook* a_pEnemy, int a_iMessage, std::uint32_t a_uValue)
{
    if (a_pEnemy)
        a_pEnemy->OnMessage(a_iMessage, &a_uValue);
}

// A hook without a node yields an empty vector that looks like a real position, so the enemy loops
// below skip such hooks before measuring.
KV3d FightNodePosition(const IKHook* a_pHook)
{
    if (!a_pHook || !a_pHook->m_pNode)
        return {};
    const GfxVector3 v = a_pHook->m_pNode->GetPosition();
    return {v.x, v.y, v.z};
}

float FightDistance(const KV3d& a, const KV3d& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Into [-pi, pi).
float FightWrapSigned(float a_f)
{
    if (!std::isfinite(a_f))
        return 0.0f;
    a_f = std::fmod(a_f + FightPi, FightTwoPi);
    if (a_f < 0.0f)
        a_f += FightTwoPi;
    return a_f - FightPi;
}

CKTorvikGameManager* FightManager()
{
    return dynamic_cast<CKTorvikGameManager*>(KMecaGameManager());
}

CKSrvCamera* FightCamera()
{
    return KFindInPages<CKSrvCamera>(&CKYellowPages::GetCameraService);
}

// Takes the node from its old parent before adding it to the new one, so it never hangs under two.
// Only the link changes here; no position is converted between the parents.
void FightMoveNodeUnder(CSGLeaf* a_pNode, CSGBranch* a_pParent)
{
    if (!a_pNode || !a_pParent || a_pNode == a_pParent || a_pNode->m_pParent == a_pParent)
        return;
    if (a_pNode->m_pParent)
        a_pNode->m_pParent->RemoveChild(a_pNode);
    a_pParent->AddChild(a_pNode);
}
} // namespace

// ------------------------------------------------------------ fight table

void IKHkTrio::BuildFightStates()
{
    // A count other than zero means the table is already built. Building it again would reset the
    // current state in the middle of a fight.
    if (m_oFightStates.m_uCount)
        return;
    m_oFightStates.m_pOwner = this;
    m_oFightStates.m_pEntries = s_aFightEntries.data();
    m_oFightStates.m_uCount = FightStateCount;
    m_oFightStates.m_uCurrent = CKStateTable::NoState;
}

// ------------------------------------------------------------ targets

void IKHkTrio::SetFightPhase(int a_iPhase)
{
    // Going back to phase 0 lets the target go, unless it is attached.
    if (a_iPhase == 0 && !(m_u32Fight & FightBit(11)) && m_pTarget)
        ReleaseTarget();
    // The phase takes bits 16 to 21, so it must lie between 0 and 63; 33 is stored as 0x210000.
    // PunchAnim compares it with a phase kept in bits 22 to 27.
    m_u32Fight = (m_u32Fight & ~(0x3Fu << 16)) | ((std::uint32_t(a_iPhase) & 0x3Fu) << 16);
}

// Does nothing while a target is attached, so callers must check m_pTarget to learn whether the
// change happened. A null hook just releases the old target.
void IKHkTrio::SetTarget(IKHook* a_pHook)
{
    if ((m_u32Fight & FightBit(11)) || a_pHook == m_pTarget)
        return;
    ReleaseTarget();
    m_pTarget = a_pHook;
    if (!a_pHook)
        return;
    const KV3d v = FightNodePosition(a_pHook);
    m_vToTarget = {v.x - m_vPosition.x, v.y - m_vPosition.y, v.z - m_vPosition.z};
    float fHeight = 0.0f;
    // The height is stored only if the enemy answers with 0; otherwise the former value stays.
    if (a_pHook->OnMessage(0x4C04, &fHeight) == 0)
        m_fTargetHeight = fHeight;
    a_pHook->OnMessage(0x4C1B, &m_pTargetGrip);
    FightTell(a_pHook, 0x4C00, 1);
    if (IsFollower())
    {
        float fRadius = 0.0f;
        a_pHook->OnMessage(0x4C03, &fRadius);
        // Stored squared so it can be compared without a root: a grab reach of 1 and two radii of
        // 0.5 give 4. An enemy that does not answer counts with radius 0.
        const float fReach = m_fGrabReach + m_fCollisionRadius + fRadius;
        m_fGrabDistanceSq = fReach * fReach;
    }
}

// Takes the nearest enemy of the group's list within m_fTargetDistance. Failing to find one also
// releases the current target, so this is more than a query.
bool IKHkTrio::TakeNearestEnemy(bool a_bGrabOnly)
{
    IKHook* pBest = nullptr;
    if (m_pGroup)
    {
        float fBest = m_fTargetDistance;
        const int iCount = m_pGroup->GetNearEnemyCount();
        for (int i = 0; i < iCount; ++i)
        {
            IKHook* pEnemy = m_pGroup->GetNearEnemy(i);
            if (!pEnemy || !pEnemy->m_pNode)
                continue;
            // For a grab the enemy must have at least one of the two status bits in 0x8100.
            if (a_bGrabOnly && !(FightAsk(pEnemy, 0x4C01) & 0x8100u))
                continue;
            const float d = FightDistance(FightNodePosition(pEnemy), m_vPosition);
            // The limit itself counts as in range, and of two equally distant enemies the later
            // one in the list wins.
            if (d <= fBest)
            {
                fBest = d;
                pBest = pEnemy;
            }
        }
    }
    if (!pBest)
    {
        if (m_pTarget && !(m_u32Fight & FightBit(11)))
            ReleaseTarget();
        return false;
    }
    // The nearest enemy can refuse the grab. No other is tried then, and the current target stays
    // as it was.
    if (a_bGrabOnly && (FightAsk(pBest, 0x1300) & 2u))
        return false;
    SetTarget(pBest);
    // SetTarget refuses a change while a target is attached, so success is measured by the result.
    return m_pTarget == pBest;
}

// Answers the fight state to enter: 5 for a successful grab, 6 for a miss. On a miss an attached
// target is sent a message, while a loose one is released.
std::uint8_t IKHkTrio::TryGrab()
{
    if (TakeNearestEnemy(true))
        return 5;
    if (m_pTarget)
    {
        if (m_u32Fight & FightBit(11))
            FightTell(m_pTarget, 0x4C1E, 0);
        else
            ReleaseTarget();
    }
    return 6;
}

// Any status bit of 0x422 rules the target out, and bit 0 is needed as well when only attackable
// ones count: 0x21 fails because of 0x20. A target that fails is released unless attached, so
// m_pTarget may be null afterwards.
bool IKHkTrio::IsTargetValid(bool a_bAttackableOnly)
{
    if (m_pTarget)
    {
        const std::uint32_t uStatus = FightAsk(m_pTarget, 0x4C01);
        if (!(uStatus & 0x422u) && (!a_bAttackableOnly || (uStatus & 1u)))
            return true;
    }
    if (m_pTarget && !(m_u32Fight & FightBit(11)))
        ReleaseTarget();
    return false;
}

void IKHkTrio::AttachTarget()
{
    if (m_pTarget)
        FightMoveNodeUnder(m_pTarget->m_pNode, dynamic_cast<CSGBranch*>(m_pGrabBranch));
    // From here on SetTarget and SetFightPhase leave the target alone, until DetachTarget clears
    // the bit.
    m_u32Fight |= FightBit(11);
}

void IKHkTrio::DetachTarget()
{
    // The enemy goes back directly under the scene root, whatever its parent was before the grab.
    if (m_pTarget)
        FightMoveNodeUnder(m_pTarget->m_pNode, KFindInPages<CSGBranch>(&CKYellowPages::GetSceneRoot));
    m_u32Fight &= ~FightBit(11);
}

void IKHkTrio::FaceTarget()
{
    if (!m_pTarget)
        return;
    // With the target straight above or below there is no flat direction, so the old heading is
    // kept.
    if (m_vToTarget.x != 0.0f || m_vToTarget.z != 0.0f)
        m_fTargetHeading = GetHeading(m_vToTarget);
}

bool IKHkTrio::IsTurningLeft() const
{
    // Brings the difference into a full positive turn; up to half a turn counts as left. From
    // heading 6.0 to 0.5 it is -5.5, which becomes 0.78, so left. No difference at all also
    // answers true.
    float f = std::fmod(m_fTargetHeading - m_fHeading, FightTwoPi);
    if (f < 0.0f)
        f += FightTwoPi;
    return f <= FightPi;
}

void IKHkTrio::KnockBack(int a_iPush, const KV3d& a_rPoint)
{
    // The pushes are a table of four; another value has no entry.
    if (a_iPush < 1 || a_iPush > 4)
        return;
    KV3d d = {m_vPosition.x - a_rPoint.x, 0.0f, m_vPosition.z - a_rPoint.z};
    // Only the horizontal direction away from the point counts. If the point lies on the hero's
    // own axis, the direction stays zero and no division takes place.
    const float fLength = std::sqrt(d.x * d.x + d.z * d.z);
    if (fLength > 0.0f)
        d = {d.x / fLength, 0.0f, d.z / fLength};
    m_vPushDir = d;
    m_fPushSpeed = m_afHazardPushSpeed[a_iPush - 1];
    m_fPushTarget = 0.0f;
    m_fPushRate = m_fHazardPushDecay;
    // Must run before m_u32Move is rewritten below, since it needs the old hit bits to tell that a
    // reaction was already running. PushedAnim then starts over.
    m_u32Fight = (m_u32Fight & ~FightBit(1)) | ((m_u32Move & FightHitBits) ? FightBit(1) : 0u);
    // These bits make ChooseSpecialAction leave its states 1 and 3.
    m_u32Input |= FightBit(23) | FightBit(24);
    // A push along the facing direction means the blow came from behind. Facing +z with the point
    // at z -1 gives a product of 1, and bit 20 is set.
    const bool bFromBehind = d.x * m_vFacing.x + d.z * m_vFacing.z > 0.0f;
    // The push number itself lies in bits 17 to 19; as it is 1 to 4, it fits and always reads as a
    // running hit. Push 4 gives 0x80000.
    m_u32Move = (m_u32Move & ~(FightHitBits | FightBit(20))) | (std::uint32_t(a_iPush) << 17) |
                (bFromBehind ? FightBit(20) : 0u);
    Launch(m_afHazardHopSpeed[a_iPush - 1]);
    m_vHitPos = a_rPoint;
}

void IKHkTrio::RideObject(IKHook* a_pObject)
{
    if (m_pNode && a_pObject)
        FightMoveNodeUnder(m_pNode, dynamic_cast<CSGBranch*>(a_pObject->m_pNode));
    m_fSpeed = m_fTargetSpeed = 0.0f;
    if (GetAirState() != 0 && !IsFollower())
        if (CKSrvCamera* pCamera = FightCamera())
            pCamera->ReleaseHeightSmoothing();
    // Moves the low three bits to bits 3 to 5 and zeroes them: a value of 2 becomes 16.
    m_u32Air = (m_u32Air & ~0x3Fu) | ((m_u32Air & 7u) << 3);
    m_fVerticalSpeed = 0.0f;
    // Marks the ride; EndFightMove clears this bit and drops m_pCarrierGround with it.
    m_u32Air |= FightBit(29);
}

// Answers an enemy, not a number: the nearest one to the leader that the leader is not already
// targeting, or null when too few are near.
IKHook* IKHkTrio::CountEnemiesNear()
{
    if (!m_pGroup)
        return nullptr;
    const auto* pLeader = dynamic_cast<const IKHkTrio*>(m_pGroup->GetActiveHero());
    const KV3d vLeader = m_pGroup->GetLeaderPosition();
    int iNear = 0;
    IKHook* pBest = nullptr;
    float fBest = 0.0f;
    const int iCount = m_pGroup->GetNearEnemyCount();
    for (int i = 0; i < iCount; ++i)
    {
        IKHook* pEnemy = m_pGroup->GetNearEnemy(i);
        if (!pEnemy || !pEnemy->m_pNode)
            continue;
        const float d = FightDistance(FightNodePosition(pEnemy), vLeader);
        // Distances are measured from the leader's position, not from this hero's.
        if (!(d < m_fTrackerValueA))
            continue;
        ++iNear;
        // The leader's own target is counted but never chosen. With a required count of 3 and
        // three enemies near, one of them the leader's target, the nearer of the other two is the
        // answer.
        if ((!pLeader || pEnemy != pLeader->m_pTarget) && (!pBest || d < fBest))
        {
            pBest = pEnemy;
            fBest = d;
        }
    }
    // A required count of zero switches the choice off instead of letting it always succeed.
    return iNear >= int(m_u8TrackerCount) && m_u8TrackerCount > 0 ? pBest : nullptr;
}

// Reads the fight phase twice, so it must run while the move's last phase is still set. In phase
// 33 the camera's shake is kept and the hero is launched.
void IKHkTrio::EndFightMove()
{
    if (CKSrvCamera* pCamera = FightCamera())
    {
        if (pCamera->m_pActiveCamera)
            pCamera->GiveBackInitialFov(pCamera->m_pActiveCamera);
        pCamera->m_uFlags &= ~(FightBit(28) | FightBit(29));
        if (GetFightPhase() != 33)
            pCamera->m_uFlags &= ~CKSrvCamera::FlagShake;
    }
    m_u32Fight &= ~FightBit(15);
    if (IsFollower())
        m_u32Fight &= ~FightBit(4);
    if (GetFightPhase() == 33)
        Launch(m_fLeapSpeed);
    if (m_u32Air & FightBit(29))
    {
        m_u32Air &= ~FightBit(29);
        m_pCarrierGround = nullptr;
    }
}

// ------------------------------------------------------------ the press

void IKHkTrio::TakePunch()
{
    // Writes input bit 13, which ChooseSpecialAction reads as its press. Each check below that
    // claims the press returns at once, so their order is their priority.
    const auto Take = [this](bool a_bTaken) {
        m_u32Input = a_bTaken ? m_u32Input | FightBit(13) : m_u32Input & ~FightBit(13);
    };
    const bool bTorch = m_pGroup && m_pGroup->m_pTorch;
    if ((m_u32Action & (FightBit(0) | FightBit(3) | FightBit(5) | FightBit(14))) ||
        (m_u32Input & (FightBit(18) | FightBit(19))) || bTorch)
        return Take(true);
    if (m_u32Action & FightBit(8))
    {
        // Only the low byte of the answer counts. Without a hearth it stays 0, so bit 27 is
        // cleared.
        std::uint32_t uBurns = 0;
        if (m_pHearth)
            m_pHearth->OnMessage(0x512A, &uBurns);
        m_u32Action = (uBurns & 0xFFu) ? m_u32Action | FightBit(27) : m_u32Action & ~FightBit(27);
    }
    else if (m_u32Input & FightBit(15))
        m_u32Action &= ~FightBit(27);
    if (m_u32Action & (FightBit(26) | FightBit(27)))
        return Take(true);
    if (m_oSpecialStates.m_uCurrent == 1)
        return Take(true);
    IKBaseClass* pVehicle = m_pGroup ? m_pGroup->m_pVehicle : nullptr;
    const std::uint32_t uKind = m_pGroup ? m_pGroup->m_uGroupFlags : 0u;
    const std::uint32_t uBoth = FightBit(10) | FightBit(11);
    // This must come before the next test: once both bits together are dealt with, the single-bit
    // case can choose its message by bit 10 alone.
    if (pVehicle && (uKind & uBoth) == uBoth)
    {
        std::uint32_t uZero = 0;
        m_pGroup->OnMessage(0x48F2, &uZero);
        return Take(true);
    }
    if (pVehicle && GetHeroIndex() == 0 && (uKind & uBoth) != 0)
    {
        m_pGroup->OnMessage((uKind & FightBit(10)) ? 0x4807 : 0x4809, nullptr);
        return Take(true);
    }
    Take(false);
}

// ------------------------------------------------------------ choosers

std::uint8_t IKHkTrio::ChooseFightState(std::uint8_t a_uCurrent)
{
    // Not a pure query: TakeNearestEnemy and TryGrab can change the target while the next state is
    // being chosen.
    const std::uint8_t s = a_uCurrent;
    auto* pLeader = m_pGroup ? dynamic_cast<IKHkTrio*>(m_pGroup->GetActiveHero()) : nullptr;
    const CKTorvikGameManager* pManager = FightManager();
    const CKTorvikPlayer* pPlayer = pManager ? pManager->GetCurrentPlayer() : nullptr;
    // The player has learned the joint attack's gathering.
    const std::uint8_t uJoint = pPlayer && (pPlayer->m_uProgressB & FightBit(3)) ? 10 : 9;
    const std::uint32_t uGroupFlags = m_pGroup ? m_pGroup->m_uGroupFlags : 0u;
    const bool bFollower = IsFollower();
    const std::uint8_t uSpecial = m_oSpecialStates.m_uCurrent;
    // A table that has not started counts as no special action, just like state 0.
    const bool bSpecial = uSpecial != 0 && uSpecial != CKStateTable::NoState;
    const bool bHit = (m_u32Move & FightHitBits) != 0;
    const bool bSteep = (m_u32Move & FightBit(6)) != 0;
    const bool bAnimEnd = (m_u32Move & FightBit(14)) != 0;
    const bool bInAir = GetAirState() != 0;
    const int iPhase = GetFightPhase();

    // 1. A follower joins the leader's joint attack.
    if (bFollower && GetHeroIndex() != 2 && !(m_uWaterFlags & FightBit(1)) && !(m_u32Fight & FightBit(11)) &&
        pLeader && pLeader != this)
    {
        // Leader phases 37 to 39 are too late to join. As this runs before the switch, the exits
        // of states 9 and 10 below are not reached while it holds.
        const std::uint8_t uLeaderFight = pLeader->m_oFightStates.m_uCurrent;
        const int iLeaderPhase = pLeader->GetFightPhase();
        const std::uint8_t uTracker = m_oTrackerStates.m_uCurrent;
        if ((uLeaderFight == 9 || uLeaderFight == 10) && !(iLeaderPhase >= 37 && iLeaderPhase <= 39) &&
            (uTracker == 0 || uTracker == 4 || uTracker == 5 || uTracker == 11))
            return uJoint;
    }
    // 2. The leader's attacks.
    if (!bFollower && !bSpecial && (s == 0 || s == 1 || s == 4 || s == 6))
    {
        // TakeNearestEnemy must come before the height test, which reads the target it sets. At
        // height 5 over an enemy at 3 with a target height of 1.5, the difference of 2 is enough.
        if ((m_u32Input & FightBit(9)) && TakeNearestEnemy(false) &&
            m_vPosition.y - FightNodePosition(m_pTarget).y > m_fTargetHeight)
            return 7;
        if ((m_u32Input & FightBit(10)) && GetAirState() < 2 && TakeNearestEnemy(false))
            return 8;
        if ((m_u32Input & FightBit(11)) && GetHeroIndex() == 0 && !(uGroupFlags & FightBit(9)))
        {
            // The mesh is used only with a real contact. With no mesh both casts give null, and
            // the conditions on water and moving ground count as met.
            const ICollisionMesh* pGround = m_oGround.m_iState < CSGroundContact::NoGround ? m_oGround.m_pMesh : nullptr;
            const auto* pWater = pGround && (pGround->m_uGroundFlags & FightBit(1)) ? dynamic_cast<const CGround*>(pGround)
                                                                                    : nullptr;
            const bool bDry = !pWater || m_vPosition.y > pWater->m_fReferenceHeight;
            const auto* pMoving = dynamic_cast<const CDynamicGround*>(pGround);
            if (bDry && (!pMoving || pMoving->m_uGroundFlags == 0))
                return 12;
        }
        if ((m_u32Input & FightBit(12)) && !(m_uWaterFlags & FightBit(1)) && !(uGroupFlags & FightBit(8)))
            return uJoint;
    }
    // 3. By the current state.
    switch (s)
    {
    case 0:
    {
        if (!bFollower && bSpecial)
            return 0;
        if (GetHeroIndex() == 2)
        {
            if (m_oTrackerStates.m_uCurrent == 6 && m_pTarget && !bSteep)
                return 14;
        }
        else if (m_u32Move & FightBit(5))
        {
            const std::uint8_t uTracker = m_oTrackerStates.m_uCurrent;
            // A follower needs the right tracker state. An airborne leader gets state 3 if a
            // candidate was noted within m_fTargetMemory, otherwise 1.
            if (bFollower)
            {
                if (!bSteep && (uTracker == 4 || uTracker == 11))
                    return 1;
            }
            else if (bInAir)
                return m_pTargetCandidate && Now() - m_fTargetCandidateTime < m_fTargetMemory ? 3 : 1;
            else if (!bSteep)
                return 1;
        }
        if (!bInAir && !bSteep)
        {
            if (m_u32Input & FightBit(6))
                return 4;
            if (m_u32Input & FightBit(5))
                return TryGrab();
            if (m_uTrackFlags & FightBit(0))
                return 2;
        }
        return 0;
    }
    case 1:
        // The endings are tested first, so a jump or a hit wins over a follow-up into state 4 or a
        // grab.
        if (bHit || (m_u32Air & FightBit(17)) || bAnimEnd || (m_u32Air & FightBit(20)))
            return 0;
        if (m_u32Input & FightBit(6))
            return 4;
        if (m_u32Input & FightBit(5))
            return TryGrab();
        return 1;
    case 2:
        if (iPhase == 7)
            return 0;
        return m_pTarget ? 2 : 0;
    case 14:
        return m_pTarget ? 14 : 0;
    case 3:
        if (bHit || bAnimEnd || (m_u32Air & (FightBit(18) | FightBit(19))))
            return 0;
        // Input can break this off only during 54, the second animation of BeamSwingAnim. State 5
        // does the same with 51.
        if ((m_u32Input & (FightBit(3) | FightBit(4))) && m_u32AnimIndex == 54)
            return 0;
        return 3;
    case 4:
        if (Now() - m_fPhaseStartTime > m_fFightDelay || bHit || bAnimEnd || bInAir || (m_u32Move & FightBit(10)) ||
            (m_u32Fight & FightBit(12)))
            return 0;
        return bSpecial ? 0 : 4;
    case 5:
        if (iPhase == 13 || !m_pTarget || bHit ||
            ((m_u32Input & (FightBit(3) | FightBit(4))) && m_u32AnimIndex == 51))
            return 0;
        return 5;
    case 6:
        return bAnimEnd || bHit ? 0 : 6;
    case 7:
        // From phase 20 on the target no longer matters and the state lasts until the animation
        // ends; before that, losing the target ends it.
        if (iPhase == 20)
            return bAnimEnd ? 0 : 7;
        return m_pTarget ? 7 : 0;
    case 8:
        return iPhase == 24 && bAnimEnd ? 0 : 8;
    case 9:
    case 10:
    {
        // Phase 36 ends both joint states, phase 39 only state 10.
        if (iPhase == 36 || (s == 10 && iPhase == 39))
            return 0;
        if (m_u32Misc & FightBit(2))
            return 0;
        // The leader's phase falling back to 0 ends the attack for the followers too.
        if (bFollower && pLeader && pLeader != this && pLeader->GetFightPhase() == 0)
            return 0;
        const IKHkTrio* pLead = bFollower ? pLeader : this;
        if (pLead && pLead->m_oSpecialStates.m_uCurrent == 9)
            return 0;
        if (uGroupFlags & FightBit(8))
            return 0;
        if (!bFollower)
            return s;
        // A follower stays only while its tracker is in state 0; the leader has returned above.
        return m_oTrackerStates.m_uCurrent == 0 ? s : 0;
    }
    case 12:
        if (iPhase == 33 && bAnimEnd)
            return 0;
        return (uGroupFlags & FightBit(9)) ? 0 : 12;
    case CKStateTable::NoState:
        return 0;
    default:
        return s;
    }
}

// Answers the next special-action state. In state 0 the order of the tests is the priority, while
// the other states mostly test for their own end.
std::uint8_t IKHkTrio::ChooseSpecialAction(std::uint8_t a_uCurrent)
{
    if (m_u32Misc & FightBit(2))
        return 14;
    const bool bHit = (m_u32Move & FightHitBits) != 0;
    const bool bInAir = GetAirState() != 0;
    const bool bPress = (m_u32Input & FightBit(13)) != 0;
    const bool bTorch = m_pGroup && m_pGroup->m_pTorch;
    const CKTorvikGameManager* pManager = FightManager();
    switch (a_uCurrent)
    {
    case 0:
        if (bHit)
            return 8;
        // The request needs the first hero on the ground with something held. Otherwise it is
        // dropped for good, and the tests below wait for the next call.
        if (m_u32Input & FightBit(22))
        {
            if (GetHeroIndex() == 0 && m_pHeld && !bInAir)
                return 6;
            m_u32Input &= ~FightBit(22);
            return 0;
        }
        if ((m_u32Input & FightBit(16)) || (m_u32Air & FightBit(30)))
            return 2;
        if (m_u32Input & FightBit(20))
            return 4;
        if (m_u32Action & FightBit(9))
            return 11;
        if (bTorch && bPress)
            return 5;
        if (m_u32Action & FightBit(1))
            return 9;
        if (m_u32Action & FightBit(10))
            return 12;
        if (m_u32Action & FightBit(17))
            return 15;
        if (pManager && pManager->GetGameFlag(CKTorvikGameManager::FlagBit19))
            return 16;
        // Reached only if no condition above applied. The press tested here is the bit that
        // TakePunch sets.
        if (bPress)
        {
            if (m_u32Action & FightBit(5))
                return 1;
            if (m_u32Input & FightBit(18))
                return 3;
            if (m_u32Action & FightBit(24))
                return 7;
            if (m_u32Action & FightBit(0))
                return 9;
            if (m_u32Action & FightBit(3))
                return 10;
            if (m_u32Action & FightBit(14))
                return 13;
        }
        return 0;
    case 1:
        return !bPress || (m_u32Input & FightBit(23)) ? 0 : 1;
    case 2:
        if (!(m_u32Input & FightBit(16)) && !(m_u32Air & FightBit(30)))
            return 0;
        return (m_u32Action & FightBit(9)) ? 11 : 2;
    case 3:
        return !bPress || (m_u32Input & FightBit(24)) || bInAir ? 0 : 3;
    case 4:
    {
        // The speed matters only in phase 10; in other phases the state is simply kept.
        if (GetSpecialPhase() != 10)
            return 4;
        const int r = IsFollower() ? 1 : 0;
        // The boosted first hero's ride ends at its class-4 speed.
        const bool bBoosted = GetHeroIndex() == 0 && (m_u32Move & FightBit(2));
        // The first index separates leader and follower. With 6 for class 3 and 9 for class 4, the
        // state ends at 6, or already at 9 when boosted.
        if (m_fSpeed <= m_aafSpeedByClass[r][3] || (bBoosted && m_fSpeed <= m_aafSpeedByClass[r][4]))
            return 0;
        return 4;
    }
    case 5:
        return (m_u32Input & FightBit(14)) || !bTorch ? 0 : 5;
    case 6:
    case 7:
        if (bHit)
            return 8;
        // Input bit 14 is set by ChainAnim when the second animation of one of its first three
        // chains has ended.
        return (m_u32Input & FightBit(14)) ? 0 : a_uCurrent;
    case 8:
        // Touching the ground is enough to end this state, even while the hit bits are still set.
        if (!bInAir || !bHit)
            return 0;
        return 8;
    case 9:
        return (m_u32Action & FightBit(2)) ? 0 : 9;
    case 10:
        return (m_u32Action & FightBit(4)) ? 0 : 10;
    case 11:
        if (m_u32Action & FightBit(17))
            return 15;
        return bInAir ? 11 : 0;
    case 12:
        return (m_u32Action & FightBit(11)) ? 12 : 0;
    case 13:
        return GetSpecialPhase() == 29 && !(m_u32Action & FightBit(13)) ? 0 : 13;
    case 16:
        return (m_u32Move & FightBit(14)) ? 0 : 16;
    case 17:
        return (m_uTrackFlags & FightBit(3)) ? 17 : 0;
    case CKStateTable::NoState:
        return (m_uTrackFlags & FightBit(3)) ? 17 : 0;
    // States 14 and 15 come here: apart from the test of misc bit 2 at the top, this method does
    // not move a hero out of them.
    default:
        return a_uCurrent;
    }
}
