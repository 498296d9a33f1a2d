/*
 * Steers a trio hero that is following rather than leading. A table built once per hero routes the
 * enter, update and leave phases of each tracker state to RunTrackerState, which turns the state
 * into goals, speeds, flag bits and messages. CopyLeaderBits and CatchUpLeader belong before that
 * step in a frame, since they refresh the flags and possibly the position the state works from.
 * The leader is looked up from the group on each use and may be null or this very hero, so both
 * cases are tested wherever a target might be shared.
 */
#include "Legacy/Gameplay/Heroes/IKHkTrio.h"

#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKLevelSectors.h"
#include "Legacy/Gameplay/Characters/KCharacterHelpers.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Heroes/CKHkWuffel.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Gameplay/Water/KWaterShared.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Services/Camera/CKSrvCamera.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Legacy/Services/Detection/CKSrvDetection.h"
#include "Legacy/Services/PathFinding/CKSrvPathFinding.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

// The follower's tracker states and its bookkeeping of the leader.

namespace
{
constexpr std::uint32_t FollowBit(int a_iBit)
{
    return 1u << a_iBit;
}

// The state table holds plain function pointers that receive only owner, phase and argument, so
// the state number is baked in as a template argument. The owner must be the IKHkTrio stored in
// the table, because the cast is unchecked.
template<std::uint8_t TState>
int FollowTrackerEntry(void* a_pOwner, int a_iPhase, int a_iArgument)
{
    return static_cast<IKHkTrio*>(a_pOwner)->RunTrackerState(TState, a_iPhase, a_iArgument);
}

// Expands to one entry per index, in order, so that entry 6 calls RunTrackerState with state 6.
// The table index and the case labels of the switch must keep matching.
template<std::size_t... TStates>
constexpr std::array<KStateEntry, sizeof...(TStates)> FollowTrackerEntries(std::index_sequence<TStates...>)
{
    return {KStateEntry{&FollowTrackerEntry<std::uint8_t(TStates)>, 0}...};
}

constexpr std::array<KStateEntry, IKHkTrio::TrackerStateCount> s_aFollowTrackerEntries =
    FollowTrackerEntries(std::make_index_sequence<IKHkTrio::TrackerStateCount>{});

// A null hook, or one without a node, gives a default vector instead of failing.
KV3d FollowNodePosition(const IKHook* a_pHook)
{
    if (!a_pHook || !a_pHook->m_pNode)
        return {};
    const GfxVector3 v = a_pHook->m_pNode->GetPosition();
    return {v.x, v.y, v.z};
}

// The node's place in the world (its frame's world matrix), else its own.
KV3d FollowWorldPosition(CSGLeaf* a_pNode)
{
    if (GfxFrame* pFrame = a_pNode->GetFrame())
    {
        const GfxMatrix* pWorld = GfxFrameGetWorldMatrix(pFrame);
        return {pWorld->m_vPos.x, pWorld->m_vPos.y, pWorld->m_vPos.z};
    }
    const GfxVector3 v = a_pNode->GetPosition();
    return {v.x, v.y, v.z};
}

// Height is left out: offsets of 3 in x and 4 in z give 5 however far apart the two points are in
// y.
float FollowHorizontalDistance(const KV3d& a, const KV3d& b)
{
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}
} // namespace

// A non-zero count marks the table as built, so a repeated call returns early and leaves the
// running state untouched. The entries are constant and shared by the heroes; only the owner and
// the current state differ.
void IKHkTrio::BuildTrackerStates()
{
    if (m_oTrackerStates.m_uCount)
        return;
    m_oTrackerStates.m_pOwner = this;
    m_oTrackerStates.m_pEntries = s_aFollowTrackerEntries.data();
    m_oTrackerStates.m_uCount = TrackerStateCount;
    m_oTrackerStates.m_uCurrent = CKStateTable::NoState;
}

// Lets go of the enemy and tells it so with message 0x4C00, unless another hero leads and holds
// the same target. In that case only this hero's pointer is dropped, and the enemy stays engaged
// with the leader.
void IKHkTrio::ReleaseTarget()
{
    if (!m_pTarget)
        return;
    const auto* pLeader = m_pGroup ? dynamic_cast<const IKHkTrio*>(m_pGroup->GetActiveHero()) : nullptr;
    if (!pLeader || pLeader == this || pLeader->m_pTarget != m_pTarget)
    {
        std::uint32_t uZero = 0;
        m_pTarget->OnMessage(0x4C00, &uZero);
    }
    m_pTarget = nullptr;
}

// Rebuilds move bits 1 and 2 from scratch, so they fall away as soon as the leader loses them or
// there is no leader. Both need more than the leader's own bit: bit 1 also needs the leader close
// by, bit 2 also needs him faster than follow speed 3.
void IKHkTrio::CopyLeaderBits()
{
    m_u32Action &= ~(FollowBit(5) | FollowBit(6));
    const auto* pLeader = m_pGroup ? dynamic_cast<const IKHkTrio*>(m_pGroup->GetActiveHero()) : nullptr;
    const bool bSlow = pLeader && (pLeader->m_u32Move & FollowBit(1)) && m_fLeaderDistance < m_fNearLeaderDistance;
    const bool bBoost = pLeader && (pLeader->m_u32Move & FollowBit(2)) && pLeader->m_fSpeed > m_afFollowSpeeds[3];
    m_u32Move = (m_u32Move & ~(FollowBit(1) | FollowBit(2))) | (bSlow ? FollowBit(1) : 0u) | (bBoost ? FollowBit(2) : 0u);
    // Heroes 0 and 1 mark their wall with flag bit 10 while their speed is exactly zero. This is
    // the bit SetBodyWallStill writes, so the value set on entering a mode lasts only until this
    // runs.
    if (GetHeroIndex() < 2)
        if (auto* pWall = dynamic_cast<CSGLeaf*>(m_pBodyWall))
            pWall->m_uFlags = std::uint16_t(m_fSpeed == 0.0f ? pWall->m_uFlags | FollowBit(10)
                                                              : pWall->m_uFlags & ~FollowBit(10));
}

// Moves a follower left in another sector to the group's gathering point. Action bit 10 is the
// request: it is cleared only after a successful move, so a failed attempt is repeated on the next
// call. Misc bit 10, set by IKHkTrioLife::Resume and cleared in PostUpdate, holds the move back
// for that frame.
void IKHkTrio::CatchUpLeader()
{
    if (!(m_u32Action & FollowBit(10)) || (m_u32Misc & FollowBit(10)) || !m_pGroup || !m_pNode)
        return;
    if (KWaterNodeSector(m_pNode) == KWaterCurrentSector())
        return;
    const auto* pCamera = KFindInPages<const CKSrvCamera>(&CKYellowPages::GetCameraService);
    // The view direction is subtracted, which shifts the point backwards along the camera's line
    // of sight: a gathering point (10, 0, 5) with forward (0, 0, 1) becomes (10, 0, 4). Without a
    // camera the gathering point is used as it is.
    KV3d vPoint = m_pGroup->m_vGatheringPoint;
    if (pCamera)
    {
        vPoint.x -= pCamera->m_vViewForward.x;
        vPoint.y -= pCamera->m_vViewForward.y;
        vPoint.z -= pCamera->m_vViewForward.z;
    }
    // The checks work on local copies. Nothing of the hero changes until all of them have passed,
    // so an early return leaves him where he was.
    CSGroundContact oContact;
    std::uint16_t uZone = m_uPathZone;
    if (!IsStandablePoint(oContact, uZone, vPoint, true))
        return;
    // Ground whose mesh has flag bit 3 is refused; a contact without a mesh passes.
    if (oContact.m_pMesh && (oContact.m_pMesh->m_uGroundFlags & FollowBit(3)))
        return;
    // Where a path grid exists the point must lie in one of its cells, and that cell's node
    // becomes the zone. With no service or an empty grid the zone from the standing test is kept.
    if (auto* pPaths = KFindInPages<CKSrvPathFinding>(&CKYellowPages::GetPathFindingService);
        pPaths && pPaths->GetNodeCount() > 0)
    {
        CSPFLocation oAt{vPoint, uZone};
        if (!pPaths->FindCell(oAt))
            return;
        uZone = oAt.m_uNode;
    }
    m_vPosition = vPoint;
    m_uPathZone = uZone;
    // Both speeds are cleared so that motion from the old place is not carried on at the new one.
    m_fSpeed = m_fTargetSpeed = 0.0f;
    m_oGround = oContact;
    if (CKSrvCollision* pCollision = KCharacterCollision())
        pCollision->ProbeGround(m_oGroundWindow, m_oGround, m_vPosition);
    // The previous position is overwritten too, so that detection does not take the jump for one
    // long step across the level.
    if (auto* pDetection = KFindInPages<CKSrvDetection>(&CKYellowPages::GetDetectionService))
        pDetection->SetPreviousPosition(m_pNode, {m_vPosition.x, m_vPosition.y, m_vPosition.z});
    // Has to follow the writes to position and zone, which place the hero on the grid.
    RefreshPathCell();
    m_u32Misc &= ~FollowBit(7);
    m_u32Action &= ~FollowBit(10);
}

// Runs one phase of one tracker state. It returns the state it was given, so a state never picks
// its successor here; it reports progress through flags instead, such as track bit 4 for a goal
// reached. A phase that a state does not handle does nothing.
int IKHkTrio::RunTrackerState(std::uint8_t a_uState, int a_iPhase, int a_iArgument)
{
    (void)a_iArgument;
    const bool bEnter = a_iPhase == CKStateTable::PhaseEnter;
    const bool bLeave = a_iPhase == CKStateTable::PhaseLeave;
    const bool bUpdate = a_iPhase == CKStateTable::PhaseUpdate;
    const float fNow = Now();
    const float dt = FrameDelta();
    const auto* pLeader = m_pGroup ? dynamic_cast<const IKHkTrio*>(m_pGroup->GetActiveHero()) : nullptr;
    // The goal direction counts only if it has a horizontal part: (0, 1, 0) falls back to the
    // hero's current facing, since no heading can be taken from it.
    const KV3d vFacing = m_vTrackGoalDir.x != 0.0f || m_vTrackGoalDir.z != 0.0f ? m_vTrackGoalDir : m_vFacing;
    const auto Stand = [this] {
        m_fSpeed = m_fTargetSpeed = 0.0f;
    };
    // A target shared with the leader near it is the leader's to fight; one
    // that left the active sector is forgotten.
    const auto DropSharedTarget = [&] {
        // Only the pointer is cleared here, without the message ReleaseTarget sends. Callers must
        // test m_pTarget again afterwards.
        if (m_pTarget && pLeader && pLeader != this && pLeader->m_pTarget == m_pTarget &&
            m_fLeaderDistance < m_fShareTargetDistance)
            m_pTarget = nullptr;
        if (m_pTarget && m_pTarget->m_pNode && KWaterNodeSector(m_pTarget->m_pNode) != KWaterCurrentSector())
            m_pTarget = nullptr;
    };
    // Walks to the target; true once within the grab distance.
    const auto NearTarget = [&] {
        const KV3d vAt = FollowNodePosition(m_pTarget);
        // The reach is measured horizontally from the hero's centre: a radius of 0.5 and a grab
        // reach of 1 stop the walk at 1.5.
        if (FollowHorizontalDistance(vAt, m_vPosition) <= m_fCollisionRadius + m_fGrabReach)
            return true;
        GoTo(vAt, m_vFacing, false, false);
        return false;
    };
    switch (a_uState)
    {
    case 0: // "Suivre Leader"
        if (bUpdate)
            FollowLeaderTrail();
        break;
    case 1: // "Aller à position"
        if (bUpdate)
            GoArrive(m_vTrackGoal, vFacing, nullptr);
        break;
    case 2: // "Sauter à position"
        if (bEnter)
        {
            Jump();
            m_fJumpToPositionStart = fNow;
        }
        else if (bUpdate)
        {
            // Speed is held at zero because this state moves the position itself, over a fixed
            // time counted from the start of the jump.
            Stand();
            m_fTargetHeading = GetHeading(vFacing);
            const float fLeft = m_fJumpToPositionStart + m_fJumpToPositionTime - fNow;
            // Written as negated comparisons so that a NaN also ends up here, at the goal, instead
            // of spreading into the position. Track bit 4 then reports the arrival.
            if (!(fLeft > 0.0f) || !(dt > 0.0f))
            {
                m_vPosition = m_vTrackGoal;
                m_uTrackFlags |= FollowBit(4);
            }
            else
            {
                // Covers the share of the remaining way that this frame has of the remaining time,
                // which gives an even pace: with 0.4 s left and a 0.1 s frame it is a quarter,
                // next frame a third of what is left, and so on to the whole.
                const float k = std::min(1.0f, dt / fLeft);
                m_vPosition.x += (m_vTrackGoal.x - m_vPosition.x) * k;
                m_vPosition.z += (m_vTrackGoal.z - m_vPosition.z) * k;
                m_vPosition.y += (m_vTrackGoal.y - m_vPosition.y) * k;
                // Once falling, the hero must not sink below the height of the goal before the
                // time is up.
                if (m_fVerticalSpeed < 0.0f)
                    m_vPosition.y = std::max(m_vPosition.y, m_vTrackGoal.y);
            }
        }
        else if (bLeave)
            RefreshPathCell();
        break;
    case 3: // "Attendre"
        if (bEnter)
        {
            // The ground is probed once on entry, as this state does not move the hero.
            if (CKSrvCollision* pCollision = KCharacterCollision())
                pCollision->ProbeGround(m_oGroundWindow, m_oGround, m_vPosition);
            m_u32Move |= FollowBit(8);
        }
        else if (bUpdate)
        {
            Stand();
            // Aiming at the current heading stops any turn still in progress.
            m_fTargetHeading = m_fHeading;
        }
        else if (bLeave)
        {
            m_u32Move &= ~FollowBit(8);
            RefreshPathCell();
        }
        break;
    case 4: // "Frapper un ennemi"
    case 5: // "Envoyer un ennemi"
        // State 5 raises action bit 7 on entry; state 4 has no entry step.
        if (bEnter && a_uState == 5)
            m_u32Action |= FollowBit(7);
        else if (bUpdate)
        {
            DropSharedTarget();
            // The target may have just been dropped, so it is tested before NearTarget reads its
            // position.
            if (m_pTarget && NearTarget())
            {
                if (a_uState == 4)
                    m_u32Move |= FollowBit(5);
                else
                    m_u32Action |= FollowBit(0);
            }
        }
        else if (bLeave)
        {
            m_fFightEndTime = fNow;
            // State 4 keeps its target while the leader holds input bit 7, so the next state can
            // carry on with the same enemy. State 5 lets go in every case.
            if (a_uState == 5 || !pLeader || !(pLeader->m_u32Input & FollowBit(7)))
                ReleaseTarget();
            if (a_uState == 5)
                m_u32Action &= ~FollowBit(0);
        }
        break;
    case 6: // "Mordre un ennemi"
    {
        auto* pDog = dynamic_cast<CKHkWuffel*>(this);
        if (bEnter)
        {
            // Without the bite move (action 5, or everything unlocked) one
            // bite; with it a run of them, and the move counts as used.
            auto* pManager = dynamic_cast<CKTorvikGameManager*>(KMecaGameManager());
            const bool bMove = pManager && pManager->IsActionAllowed(5);
            // The count is a byte, so a preset of 300 is capped at 255 instead of wrapping round
            // to 44.
            if (pDog)
                pDog->m_u8BiteCount = bMove ? std::uint8_t(std::min<std::uint32_t>(pDog->m_u32BitePreset, 255u)) : 1;
            if (bMove)
            {
                pManager->RaiseFightFlag(5);
                pManager->SpendGauge(5);
            }
            m_u32Action |= FollowBit(7);
        }
        else if (bUpdate)
        {
            if (m_pTarget)
            {
                // The enemy writes its status into this word. It starts at zero, so an enemy that
                // writes nothing is kept unless the leader has the same target.
                std::uint32_t uStatus = 0;
                m_pTarget->OnMessage(0x4C01, &uStatus);
                if ((uStatus & 0x408422u) || (pLeader && pLeader != this && pLeader->m_pTarget == m_pTarget))
                    ReleaseTarget();
            }
            // A target let go is followed by the next while bites are left;
            // not while the bite run holds on (fight phase 43).
            if (!m_pTarget && pDog && GetFightPhase() != 43 && pDog->m_u8BiteCount > 0)
            {
                // The count includes the bite on the target just lost. Starting from 3, the first
                // loss leaves 2 and a search, the second leaves 1 and a search, the third leaves 0
                // and no search. A search that finds nobody sets the count to 0 and ends the run
                // early.
                --pDog->m_u8BiteCount;
                if (pDog->m_u8BiteCount > 0)
                {
                    m_pTarget = FindFightTarget();
                    if (!m_pTarget)
                        pDog->m_u8BiteCount = 0;
                }
            }
        }
        else if (bLeave)
        {
            ReleaseTarget();
            if (pDog)
                pDog->m_uDogFlags |= FollowBit(1);
        }
        break;
    }
    case 7: // "Aller à baliste"
        if (bEnter)
            m_u32Misc |= FollowBit(8);
        else if (bUpdate)
        {
            GoArrive(m_vTrackGoal, vFacing, nullptr);
            if (!(m_u32Action & FollowBit(4)) && GetHeroIndex() == 2 && m_pGroup)
            {
                const auto* pOther = dynamic_cast<const IKHkTrio*>(m_pGroup->GetCompanion());
                // The message goes out on each update for which the conditions hold: hero 2,
                // action bit 4 clear, and a companion other than himself in control mode 5.
                if (pOther && pOther != this && pOther->GetControlMode() == 5)
                {
                    int iHero = GetHeroIndex();
                    m_pGroup->OnMessage(0x480A, &iHero);
                }
            }
        }
        break;
    case 8: // "Se suspendre à une poutre"
    {
        CSGLeaf* pGrip = m_oBeamGrip.m_pGrip;
        if (bUpdate && pGrip)
        {
            // Being a child of the grip is what marks the hero as hanging; from then on updates
            // have nothing to do.
            if (m_pNode && m_pNode->m_pParent == pGrip)
                break;
            const KV3d vGrip = FollowWorldPosition(pGrip);
            // He takes hold only from above the grip, so the jumps below must first carry him past
            // its height. The beam is told with a pointer to 1 here and with null when he lets go.
            if (m_vPosition.y > vGrip.y)
            {
                AttachTo(pGrip);
                m_u32Action |= FollowBit(1);
                int iOn = 1;
                if (m_oBeamGrip.m_pBeam)
                    m_oBeamGrip.m_pBeam->OnMessage(0x0C05, &iOn);
                break;
            }
            // Jumps again from the ground and also as soon as he starts to fall, until the grip's
            // height is passed.
            if (GetAirState() == 0 || m_fVerticalSpeed < 0.0f)
                Jump();
            Stand();
            KV3d vWay = {vGrip.x - m_vPosition.x, 0.0f, vGrip.z - m_vPosition.z};
            const float fLength = std::sqrt(vWay.x * vWay.x + vWay.z * vWay.z);
            // Limits the sideways step to one frame at class speed 3: at 5 units per second and
            // 0.02 s that is 0.1, so a grip 3 away is approached by 0.1, while one 0.05 away is
            // reached exactly.
            const float fCap = ClassSpeed(3) * dt;
            if (fLength > fCap && fLength > 0.0f)
                vWay = {vWay.x * fCap / fLength, 0.0f, vWay.z * fCap / fLength};
            // PreUpdate clears this step each frame, so it has to be written again on every
            // update.
            m_vExternalStep = vWay;
            // A grip axis pointing straight up or down gives no heading, and the old one then
            // stays.
            if (const GfxMatrix* pWorld = pGrip->GetFrame() ? GfxFrameGetWorldMatrix(pGrip->GetFrame()) : nullptr)
                if (pWorld->m_vAt.x != 0.0f || pWorld->m_vAt.z != 0.0f)
                    m_fTargetHeading = GetHeading({pWorld->m_vAt.x, 0.0f, pWorld->m_vAt.z});
        }
        else if (bLeave && pGrip && m_pNode && m_pNode->m_pParent == pGrip)
        {
            // Reached only if he really hangs from this grip, so leaving before he took hold
            // detaches nothing and sends the beam no message.
            DetachToRoot();
            m_u32Action &= ~FollowBit(1);
            if (m_oBeamGrip.m_pBeam)
                m_oBeamGrip.m_pBeam->OnMessage(0x0C05, nullptr);
            RefreshPathCell();
        }
        break;
    }
    case 9: // "Utiliser téléphérique"
        if (bEnter)
        {
            m_fTargetHeading = m_fHeading;
            m_fTargetSpeed = 0.0f;
            m_u32Move |= FollowBit(8);
        }
        else if (bLeave)
        {
            // Undoes the attachment and air bit 29, neither of which the entry step above sets.
            DetachToRoot();
            m_u32Air &= ~FollowBit(29);
            m_u32Move &= ~FollowBit(8);
            RefreshPathCell();
        }
        break;
    case 10: // "Recevoir un coup"
        if (bUpdate)
        {
            // Faces where the hit came from, or away from it when pushed
            // from behind; on the spot itself the heading stays.
            Stand();
            KV3d vTo = {m_vHitPos.x - m_vPosition.x, 0.0f, m_vHitPos.z - m_vPosition.z};
            if (m_u32Move & FollowBit(20))
                vTo = {-vTo.x, 0.0f, -vTo.z};
            m_fTargetHeading = vTo.x != 0.0f || vTo.z != 0.0f ? GetHeading(vTo) : m_fHeading;
        }
        else if (bLeave)
            m_u32Move &= ~(FollowBit(17) | FollowBit(18) | FollowBit(19));
        break;
    case 11: // "Nettoyer chemin"
        if (bEnter)
            m_pTarget = m_pBlocker;
        else if (bUpdate)
        {
            DropSharedTarget();
            // Set on every update, even when DropSharedTarget has just cleared the target. On
            // leaving, fight bit 11 keeps the target from being released.
            m_u32Move |= FollowBit(5);
        }
        else if (bLeave && !(m_u32Fight & FollowBit(11)))
            ReleaseTarget();
        break;
    case 12: // "Sous controle extérieur"
        if (bEnter)
        {
            SetAirState(1);
            m_u32Air |= FollowBit(29);
        }
        else if (bUpdate)
        {
            // Filled in with the hero's own place and facing, so a controller that changes just
            // one of them leaves the other as it was. Only an answer of 0 is taken over.
            KHeroControlAnswer oControl{m_vPosition, m_vFacing};
            if (m_pController && m_pController->OnMessage(0x487B, &oControl) == 0)
            {
                m_vPosition = oControl.m_vPosition;
                m_fTargetHeading = GetHeading(oControl.m_vFacing);
                // The turn towards the controller's facing is limited by the turn rate, so the
                // facing is rebuilt from the heading actually reached: heading 0 looks along +x, a
                // quarter turn along +z.
                TurnHeading(m_fTurnRate * dt);
                m_vFacing = {std::cos(m_fHeading), 0.0f, std::sin(m_fHeading)};
            }
            ApplyToNode();
        }
        else if (bLeave)
        {
            m_u32Air &= ~FollowBit(29);
            RefreshPathCell();
        }
        break;
    case 13: // "Aller à homme indice"
    case 14: // "Aller à magasin"
        // These two states head for m_vDirectGoal, where states 1 and 7 use m_vTrackGoal.
        if (bEnter)
            m_u32Misc |= FollowBit(8);
        else if (bUpdate)
            GoArrive(m_vDirectGoal, vFacing, nullptr);
        break;
    case 15: // "Aller à position sans PF"
        if (bUpdate)
        {
            // The move lasts until the steering reports the goal reached
            // (arrived and facing): nothing else ends it, and a follower put
            // back on the grid where it already stands must follow again.
            m_vNextPoint = m_vDirectGoal;
            SteerArrive(m_vDirectGoal, vFacing, true);
            // Misc bit 7 stays on while the steering is under way and drops when track bit 4
            // reports arrival. The leave step clears it as well, for a move broken off early.
            m_u32Misc = (m_uTrackFlags & FollowBit(4)) ? m_u32Misc & ~FollowBit(7) : m_u32Misc | FollowBit(7);
            if (m_u32Move & FollowBit(10))
                FixPathPosition();
        }
        else if (bLeave)
        {
            RefreshPathCell();
            m_u32Misc &= ~FollowBit(7);
        }
        break;
    default:
        break;
    }
    return a_uState;
}
