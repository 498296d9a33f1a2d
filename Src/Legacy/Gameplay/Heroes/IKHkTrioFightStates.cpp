/*
 * Runs the fight states of a hero: each call handles the entry, the exit or one frame of the state
 * it is given. Inside a state, progress is kept in the fight phase, which moves on by the current
 * animation number, by timers, or by flags such as a new punch press. Frame calls hand back the
 * state's own number to stay in it, or 0 to end it. A grabbed enemy is told to enter the grab,
 * given a pose and attached to the hero, and the phase later tells the exit code whether it is
 * still held. The small helpers send messages, read positions and reach the camera and game
 * manager, and they tolerate a missing object.
 */
#include "Legacy/Gameplay/Heroes/IKHkTrio.h"

#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Gameplay/Characters/KCharacterHelpers.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Heroes/CKHkWuffel.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/KSceneGameLayer.h"
#include "Legacy/Services/Camera/CKSrvCamera.h"

#include <algorithm>
#include <cmath>

// The fight states' handlers: the punch combo, grabs, lifts, swings and
// slams, the dash and the first hero's and the dog's own moves. Grabbed
// enemies take the poses the hero names with message 0x4C10.

namespace
{
constexpr float StatesHalfPi = 1.5707964f;
constexpr float StatesTwoPi = 6.2831855f;

// The bit must lie between 0 and 31, since a larger shift is undefined. The unsigned 1 keeps bit
// 31 valid.
constexpr std::uint32_t StatesBit(int a_iBit)
{
    return 1u << a_iBit;
}

// The enemy gets the address of this function's own copy, valid only during the call, so anything
// it writes back is lost. That is why the status query 0x4C01 in the punch combo calls OnMessage
// directly.
void StatesTell(IKHook* a_pEnemy, int a_iMessage, std::uint32_t a_uValue)
{
    if (a_pEnemy)
        a_pEnemy->OnMessage(a_iMessage, &a_uValue);
}

KV3d StatesNodePosition(const IKHook* a_pHook)
{
    // A missing hook or node gives the origin, which looks like a real position, so callers check
    // the target first.
    if (!a_pHook || !a_pHook->m_pNode)
        return {};
    const GfxVector3 v = a_pHook->m_pNode->GetPosition();
    return {v.x, v.y, v.z};
}

CKSrvCamera* StatesCamera()
{
    return KFindInPages<CKSrvCamera>(&CKYellowPages::GetCameraService);
}

void StatesShake(float a_fAmplitude)
{
    if (CKSrvCamera* pCamera = StatesCamera())
        pCamera->RequestShake(a_fAmplitude, 0.0f, 1, 0.5f, 20.0f);
}

// A special move starts: marked in the player record, and paid for from an
// active gauge.
void StatesRaiseFightFlag(int a_iMove)
{
    // The cast gives null for a missing manager and for one of another type; then neither the flag
    // nor the gauge is touched.
    if (auto* pManager = dynamic_cast<CKTorvikGameManager*>(KMecaGameManager()))
    {
        pManager->RaiseFightFlag(a_iMove);
        pManager->SpendGauge(std::uint8_t(a_iMove));
    }
}
} // namespace

// a_iPhase picks entry, exit or, for other values, a frame update. Phase numbers are not reused
// between the states handled here, so an exit branch can tell from the number alone how far its
// own move had come.
int IKHkTrio::RunFightState(std::uint8_t a_uState, int a_iPhase, int a_iArgument)
{
    (void)a_iArgument;
    const bool bEnter = a_iPhase == CKStateTable::PhaseEnter;
    const bool bLeave = a_iPhase == CKStateTable::PhaseLeave;
    const float fNow = Now();
    const float dt = FrameDelta();
    // Read once, before any change. SetFightPhase below does not alter this copy, so an if/else
    // chain on it takes one step per call, and code that needs the new phase calls GetFightPhase
    // again.
    const int iPhase = GetFightPhase();
    const bool bFirst = GetHeroIndex() == 0;
    const std::uint32_t uAnim = m_u32AnimIndex;
    // Clearing both speeds stops the hero at once; clearing only the target speed, as the hold
    // phases do, leaves the current speed alone.
    const auto Stand = [this] { m_fSpeed = m_fTargetSpeed = 0.0f; };
    // The target's place is read afresh before the hero faces it.
    const auto Face = [this] {
        if (!m_pTarget)
            return;
        const KV3d v = StatesNodePosition(m_pTarget);
        m_vToTarget = {v.x - m_vPosition.x, v.y - m_vPosition.y, v.z - m_vPosition.z};
        FaceTarget();
    };
    // Lets the held enemy go: back under the scene root, grabbed off.
    const auto Release = [this] {
        // Kept before detaching, so that the message reaches the enemy whatever happens to
        // m_pTarget.
        IKHook* pTarget = m_pTarget;
        DetachTarget();
        StatesTell(pTarget, 0x4C0F, 0);
    };
    const auto Landing = [this] {
        // Undoes the dive gravity that the swing and the slam set, so both call this on every
        // exit.
        m_fGravityNow = m_fGravity;
        // Only for a hero with no speed: bits 3 to 5 hold a small number that is cleared before 1
        // is written, because a plain OR would mix it with the old one (4 would become 5). Bit 18
        // is set with it.
        if (m_fSpeed == 0.0f)
            m_u32Air = (m_u32Air & ~(7u << 3) & ~StatesBit(18)) | StatesBit(18) | (1u << 3);
    };

    switch (a_uState)
    {
    case 0:
        if (bEnter)
            SetFightPhase(0);
        return 0;

    case 1: // the punch combo
        if (bEnter)
        {
            m_u32Move &= ~StatesBit(0);
            m_u32Air &= ~StatesBit(17);
            SetFightPhase(1);
            return 0;
        }
        if (bLeave)
        {
            // The object is dropped on exit, so the next combo does not start with an old one.
            m_u32Air &= ~StatesBit(26);
            m_pAirPunchObject = nullptr;
            return 0;
        }
        {
            const bool bBoosted = bFirst && (m_u32Move & StatesBit(2));
            const auto* pManager = dynamic_cast<const CKTorvikGameManager*>(KMecaGameManager());
            // The boost gives 2; otherwise the level is bits 9 and 10 of the manager's mode, from
            // 0 to 3. A mode of 0x400 gives 2, and no manager gives 0.
            m_u8PowerLevel = bBoosted ? 2 : pManager ? std::uint8_t((pManager->m_u32Mode >> 9) & 3u) : 0;
            if (m_pTarget)
            {
                // The target answers into uStatus, and bit 1 makes the hero give it up. m_pTarget
                // is therefore tested again before it is used.
                std::uint32_t uStatus = 0;
                m_pTarget->OnMessage(0x4C01, &uStatus);
                if (uStatus & StatesBit(1))
                    ReleaseTarget();
            }
            if (m_pTarget)
            {
                Face();
                const KV3d v = StatesNodePosition(m_pTarget);
                const float dx = v.x - m_vPosition.x, dz = v.z - m_vPosition.z;
                // Hover only when the target's top is above the hero's and it is near enough on
                // the ground plane. With a target at height 2 and 1 tall, and a hero at 0 and 1.8
                // tall, 3 > 1.8 passes the first test.
                if (v.y + m_fTargetHeight > m_vPosition.y + m_fCollisionHeight &&
                    std::sqrt(dx * dx + dz * dz) <= m_fAirComboRange)
                    SetHover(true);
            }
            else if (m_pAirPunchObject)
            {
                KHeroFistAnswer oAnswer;
                // A result of 1 or a set m_uDone means the object needs no more punches. Otherwise
                // the hero turns to the point it gave, unless that is straight above or below,
                // where no heading exists.
                if (m_pAirPunchObject->OnMessage(0x0906, &oAnswer) == 1 || oAnswer.m_uDone)
                    m_pAirPunchObject = nullptr;
                else
                {
                    const KV3d vTo = {oAnswer.m_vPoint.x - m_vPosition.x, 0.0f, oAnswer.m_vPoint.z - m_vPosition.z};
                    if (vTo.x != 0.0f || vTo.z != 0.0f)
                        m_fTargetHeading = GetHeading(vTo);
                    SetHover(true);
                }
            }
            // The combo moves on only within 0.01 of the clip's end, so a punch pressed earlier
            // waits for the running blow to finish.
            const bool bAtEnd = CurrentTime() >= CurrentLength() - 0.01f;
            const bool bCanPunch = !(m_u32Move & StatesBit(6)) || GetAirState() != 0;
            if (bAtEnd && (m_u32Move & StatesBit(5)) && bCanPunch)
            {
                // The blows run 1, 2, 3 and then 1 again. Bit 7 of m_u32Action cuts the run short
                // and goes back to 1.
                if (iPhase >= 3)
                    SetFightPhase(1);
                else if (m_u32Action & StatesBit(7))
                {
                    SetFightPhase(1);
                    // With bits 22 to 27 at zero, the comparison below sees a change even when
                    // blow 1 follows blow 1, so the restarted blow gets its push.
                    m_u32Fight &= ~(0x3Fu << 22);
                }
                else
                {
                    SetFightPhase(iPhase + 1);
                    m_pAirPunchObject = nullptr;
                }
                // The press is used up here, so that one press does not carry the combo through
                // several blows.
                m_fPunchPressTime = Never;
            }
            Stand();
            const int iNow = GetFightPhase();
            const int iBefore = int((m_u32Fight >> 22) & 0x3Fu);
            // The push is given when the phase differs from the number stored in bits 22 to 27.
            // The range check also keeps the table index iNow - 1 between 0 and 2.
            if (iNow >= 1 && iNow <= 3 && iNow != iBefore && !m_pAirPunchObject)
            {
                // The push follows the facing unless a target is within aiming range. A target 3
                // away in x and 4 in z is at distance 5 and gives (0.6, 0, 0.8); the test d > 0
                // avoids dividing by zero.
                KV3d vDir = {m_vFacing.x, 0.0f, m_vFacing.z};
                if (m_pTarget)
                {
                    const KV3d v = StatesNodePosition(m_pTarget);
                    KV3d vTo = {v.x - m_vPosition.x, 0.0f, v.z - m_vPosition.z};
                    const float d = std::sqrt(vTo.x * vTo.x + vTo.z * vTo.z);
                    if (d > 0.0f && d <= m_fComboAimRange)
                        vDir = {vTo.x / d, 0.0f, vTo.z / d};
                }
                m_vPushDir = vDir;
                // The push starts at the blow's own speed and is given a target of 0, so it dies
                // away at the blow's own rate.
                m_fPushSpeed = m_afComboPushSpeed[iNow - 1];
                m_fPushTarget = 0.0f;
                m_fPushRate = m_afComboPushDecay[iNow - 1];
            }
        }
        return 1;

    case 2: // grab and hold
        if (bEnter)
        {
            SetFightPhase(4);
            return 0;
        }
        if (bLeave)
        {
            // In phase 4 the enemy is not attached yet and in phase 7 it has already been let go,
            // so only phases 5 and 6 need a release.
            if (iPhase != 7 && iPhase != 4)
                Release();
            return 0;
        }
        if (iPhase == 4)
        {
            Face();
            if (uAnim == 50)
            {
                // The enemy is told it is grabbed and given its pose before it is attached. The
                // value 1 here is matched by the 0 that Release sends.
                StatesTell(m_pTarget, 0x4C0F, 1);
                StatesTell(m_pTarget, 0x4C10, 0);
                AttachTarget();
                m_uTrackFlags |= StatesBit(6);
                SetFightPhase(5);
            }
        }
        else if (iPhase == 5)
        {
            m_fTargetSpeed = 0.0f;
            if (uAnim == 51)
            {
                StatesTell(m_pTarget, 0x4C10, 1);
                StatesTell(m_pTarget, 0x4C11, 2);
                m_fPhaseStartTime = fNow;
                SetFightPhase(6);
            }
        }
        else if (iPhase == 6)
        {
            m_fTargetSpeed = 0.0f;
            bool bLetGo = false;
            const float fLength = CurrentLength();
            // The hold must last more than m_u8TrackerRatio clip lengths: with a ratio of 2 and a
            // clip of 1.5, more than 3. The length test comes first and guards the division.
            if (fLength > 0.0f && (fNow - m_fPhaseStartTime) / fLength > float(m_u8TrackerRatio))
            {
                // The direction makes one full turn per clip, starting a quarter turn from the
                // heading. With heading 0 and the clip half played it is (0, 0, -1). The enemy
                // goes when the hero's offset from the group's reference position reaches more
                // than 0.7071 along it; height plays no part.
                const float a = m_fHeading + CurrentTime() / fLength * StatesTwoPi + StatesHalfPi;
                const KV3d d = {std::cos(a), 0.0f, std::sin(a)};
                const KV3d r = m_pGroup ? m_pGroup->m_vReferencePosition : KV3d{};
                bLetGo = (m_vPosition.x - r.x) * d.x + (m_vPosition.y - r.y) * d.y + (m_vPosition.z - r.z) * d.z >
                         0.70710677f;
            }
            const auto* pLeader = m_pGroup ? dynamic_cast<const IKHkTrio*>(m_pGroup->GetActiveHero()) : nullptr;
            // The active hero's input bit 7 ends the hold at once, without waiting for the time or
            // the direction.
            if (pLeader && (pLeader->m_u32Input & StatesBit(7)))
                bLetGo = true;
            if (bLetGo)
            {
                Release();
                SetFightPhase(7);
            }
        }
        return 2;

    case 3: // air attack
        if (bEnter)
        {
            SetFightPhase(15);
            SetTarget(m_pTargetCandidate);
            return 0;
        }
        if (bLeave)
            return 0;
        // The hero turns towards the group's gathering point. With a nonzero air state it hovers
        // and the frame ends here; otherwise the code below still runs and faces the target.
        if (uAnim == 54 || (m_u32Action & StatesBit(20)))
        {
            if (m_pGroup)
            {
                const KV3d g = m_pGroup->m_vGatheringPoint;
                const KV3d vTo = {g.x - m_vPosition.x, 0.0f, g.z - m_vPosition.z};
                if (vTo.x != 0.0f || vTo.z != 0.0f)
                    m_fTargetHeading = GetHeading(vTo);
            }
            Stand();
            if (GetAirState() != 0)
            {
                SetHover(true);
                return 3;
            }
        }
        m_u32Air &= ~StatesBit(26);
        Face();
        return 3;

    case 4: // dash
        if (bEnter)
        {
            // The direction is chosen once: a reachable target first, then the stick, else the
            // present heading. It goes into m_fHeading itself, because each frame of the run
            // copies that back to the target heading to keep the dash straight.
            if (m_pTarget && CheckTargetReachable(m_pTarget))
            {
                Face();
                m_fHeading = m_fTargetHeading;
            }
            else if (m_vStick.x != 0.0f || m_vStick.z != 0.0f)
                m_fHeading = m_fTargetHeading = GetHeading(m_vStick);
            m_fDashStartTime = m_fPhaseStartTime = fNow;
            // The run ends only when its time is up and this bit is clear, so setting the bit
            // during the dash prolongs it.
            m_u32Action &= ~StatesBit(22);
            // Bit 15 stays set for the whole state and is cleared on exit; states 5, 6 and 13 do
            // the same.
            m_u32Fight |= StatesBit(15);
            SetFightPhase(8);
            return 0;
        }
        if (bLeave)
        {
            // The point handed to KnockBack lies one facing vector ahead of the hero, at the
            // hero's own height.
            if ((m_u32Move & StatesBit(10)) && !(m_u32Move & StatesBit(6)))
                KnockBack(1, {m_vPosition.x + m_vFacing.x, m_vPosition.y, m_vPosition.z + m_vFacing.z});
            m_fSpeed = 0.0f;
            m_u32Fight &= ~StatesBit(15);
            return 0;
        }
        if (iPhase == 8)
        {
            m_fTargetHeading = m_fHeading;
            m_fTargetSpeed = ClassSpeed(4);
            if (!(m_u32Action & StatesBit(22)) && fNow - m_fDashStartTime > m_fHoldPhaseTime)
                SetFightPhase(9);
        }
        else
            m_fTargetSpeed = 0.0f;
        return 4;

    case 5: // lift and throw
        if (bEnter)
        {
            m_u32Fight |= StatesBit(15);
            SetFightPhase(10);
            return 0;
        }
        if (bLeave)
        {
            // Phases 11 and 12 still hold the enemy, so an interrupted lift also lets it go and
            // sends 0x4C0B, just as the timed throw does.
            if (iPhase != 13 && iPhase != 10)
            {
                IKHook* pTarget = m_pTarget;
                Release();
                StatesTell(pTarget, 0x4C0B, 0);
            }
            m_u32Fight &= ~StatesBit(15);
            return 0;
        }
        if (iPhase == 10)
        {
            // While the target is not valid nothing moves on, and the state waits in phase 10.
            if (IsTargetValid(false))
            {
                Stand();
                Face();
                if (uAnim == 50)
                {
                    StatesTell(m_pTarget, 0x4C0F, 1);
                    StatesTell(m_pTarget, 0x4C10, 0);
                    AttachTarget();
                    SetFightPhase(11);
                }
            }
        }
        else if (iPhase == 11)
        {
            Stand();
            m_fTargetHeading = m_fHeading;
            if (uAnim == 51)
            {
                StatesTell(m_pTarget, 0x4C10, 1);
                StatesTell(m_pTarget, 0x4C11, 2);
                m_fPhaseStartTime = fNow;
                SetFightPhase(12);
            }
        }
        else if (iPhase == 12)
        {
            // This is a cap, not a set speed: a slower hero stays slow while carrying, and a
            // faster one is held to class speed 2.
            m_fTargetSpeed = std::min(m_fTargetSpeed, ClassSpeed(2));
            if (fNow - m_fPhaseStartTime > m_fThrowHoldTime)
            {
                IKHook* pTarget = m_pTarget;
                Release();
                StatesTell(pTarget, 0x4C0B, 0);
                // Phase 13 records that the enemy has gone, so the exit does not release it a
                // second time.
                SetFightPhase(13);
            }
        }
        return 5;

    case 6: // missed grab
        if (bEnter)
        {
            m_u32Fight |= StatesBit(15);
            SetFightPhase(14);
            return 0;
        }
        if (bLeave)
        {
            m_u32Fight &= ~StatesBit(15);
            return 0;
        }
        Stand();
        m_fTargetHeading = m_fHeading;
        return 6;

    case 7: // grab and swing
        if (bEnter)
        {
            SetFightPhase(16);
            m_fGravityNow = m_fDiveGravity;
            m_fVerticalSpeed = 0.0f;
            // Bit 16 notes that the enemy has been caught. It is cleared on entry so that the
            // catch below happens once per swing.
            m_u32Move &= ~StatesBit(16);
            StatesRaiseFightFlag(0);
            return 0;
        }
        if (bLeave)
        {
            // AttachTarget is called on the way into phase 19 and Release on the way out of it, so
            // this is the phase in which the enemy hangs on the hero.
            if (iPhase == 19)
                Release();
            Landing();
            return 0;
        }
        if (iPhase == 16 && !(m_u32Fight & StatesBit(12)) && m_pTarget)
        {
            const KV3d v = StatesNodePosition(m_pTarget);
            KV3d d = {v.x - m_vPosition.x, 0.0f, v.z - m_vPosition.z};
            const float l = std::sqrt(d.x * d.x + d.z * d.z);
            if (l > 0.0f)
                d = {d.x / l, 0.0f, d.z / l};
            // The step scales with the frame time: speed 6 over 0.02 gives 0.12. If the hero is
            // exactly over the target, d is zero and so is the step.
            const float s = ClassSpeed(3) * dt;
            m_vExternalStep = {d.x * s, 0.0f, d.z * s};
        }
        if (iPhase == 16 && uAnim == 58)
            SetFightPhase(17);
        else if (iPhase == 18)
        {
            Face();
            if (uAnim == 60)
            {
                StatesTell(m_pTarget, 0x4C10, bFirst ? 5 : 7);
                AttachTarget();
                if (m_pTarget)
                    KCharacterMarkDirty(m_pTarget->m_pNode);
                m_fPhaseStartTime = fNow;
                SetFightPhase(19);
                return 7;
            }
        }
        if (iPhase == 19)
        {
            // Animation 62 ends the swing. The enemy is let go first and then sent 0x4C02, through
            // the saved pointer.
            if (uAnim == 62)
            {
                m_u32Action = (m_u32Action & ~(3u << 28)) | (3u << 28);
                IKHook* pTarget = m_pTarget;
                Release();
                StatesTell(pTarget, 0x4C02, 0);
                SetFightPhase(20);
                return 7;
            }
            // A new animation starts the moments over.
            if (m_u32Misc & StatesBit(5))
                m_fPhaseStartTime = fNow;
            // Cleared every frame, so the number of a swing moment shows in bits 28 and 29 only
            // during the frame in which it falls.
            m_u32Action &= ~(3u << 28);
            // The window excludes its start and includes its end, so consecutive frames neither
            // miss a moment nor take it twice. With 0.51 elapsed and a frame of 0.02, a moment at
            // 0.5 falls in 0.49 to 0.51 and not in the next window.
            const float fFrom = fNow - dt - m_fPhaseStartTime, fTo = fNow - m_fPhaseStartTime;
            for (int k = 0; k < 3; ++k)
            {
                if (!(m_afSwingTime[k] > fFrom && m_afSwingTime[k] <= fTo))
                    continue;
                m_u32Action = (m_u32Action & ~(3u << 28)) | (std::uint32_t(k + 1) << 28);
                // The table holds degrees relative to the heading. With heading 0, angle 90 and
                // radius 2, the point lies 2 along z from the hero.
                const float a = m_fHeading + m_afSwingAngle[k] * 0.01745329f;
                const KV3d vPoint = {m_vPosition.x + std::cos(a) * m_fSwingRadius, m_vPosition.y,
                                     m_vPosition.z + std::sin(a) * m_fSwingRadius};
                if (m_pGroup)
                    m_pGroup->TakeSwingPoint(vPoint);
                StatesShake(0.4f);
            }
            return 7;
        }
        if (iPhase == 20)
        {
            m_u32Action &= ~(3u << 28);
            return 7;
        }
        Face();
        if (!(m_u32Fight & StatesBit(0)))
            IsTargetValid(false);
        if (m_pTarget && !(m_u32Move & StatesBit(16)))
        {
            const KV3d v = StatesNodePosition(m_pTarget);
            // The catch needs the enemy's top to be above the hero's own position; until then the
            // test is repeated each frame.
            if (v.y + m_fTargetHeight > m_vPosition.y)
            {
                StatesTell(m_pTarget, 0x4C0F, 1);
                // The enemy turned a quarter turn from the hero's heading,
                // facing it.
                if (GfxMatrix* pModel = KCharacterModel(m_pTarget->m_pNode))
                {
                    // With heading 0 this gives right (1, 0, 0) and forward (0, 0, 1). Only the
                    // three axes are written, so the enemy keeps its place.
                    const float a = m_fHeading + StatesHalfPi;
                    const float c = std::cos(a), s = std::sin(a);
                    pModel->m_vRight = {s, 0.0f, -c};
                    pModel->m_vUp = {0.0f, 1.0f, 0.0f};
                    pModel->m_vAt = {c, 0.0f, s};
                }
                KCharacterMarkDirty(m_pTarget->m_pNode);
                StatesTell(m_pTarget, 0x4C10, bFirst ? 4 : 6);
                m_u32Move |= StatesBit(16);
                SetFightPhase(17);
            }
        }
        // The phase is read again because the catch just above may have set it to 17 in this same
        // call.
        if (uAnim == 59 && GetFightPhase() != 18)
            SetFightPhase(18);
        return 7;

    case 8: // leap and slam
        if (bEnter)
        {
            SetFightPhase(21);
            // Here the enemy is attached on entry, not after a reaching animation, so it is held
            // from the first frame of the leap.
            StatesTell(m_pTarget, 0x4C0F, 1);
            StatesTell(m_pTarget, 0x4C10, bFirst ? 8 : 11);
            AttachTarget();
            Launch(m_fLeapSpeed);
            m_fPhaseStartTime = fNow;
            StatesRaiseFightFlag(1);
            return 0;
        }
        if (bLeave)
        {
            // Only phase 24 has already let the enemy go; leaving from any other phase must
            // release it and send 0x4C02.
            if (iPhase != 24)
            {
                IKHook* pTarget = m_pTarget;
                Release();
                StatesTell(pTarget, 0x4C02, 0);
            }
            Landing();
            return 0;
        }
        if (iPhase == 21)
        {
            if ((m_u32Move & StatesBit(5)) && fNow - m_fPhaseStartTime > m_fLeapPunchWindow)
            {
                // A punch press after the window has passed stops the rise, so the hero begins to
                // fall early.
                m_fVerticalSpeed = 0.0f;
                m_fPunchPressTime = Never;
            }
            // Two ways down: animation 64 leads through phases 22 and 23, animation 67 through 25,
            // 26 and 27. Both end in phase 24.
            if (uAnim == 64 || uAnim == 67)
            {
                const bool bHigh = uAnim == 64;
                StatesTell(m_pTarget, 0x4C10, bHigh ? (bFirst ? 10 : 13) : 15);
                StatesTell(m_pTarget, 0x4C11, 2);
                SetFightPhase(bHigh ? 22 : 25);
                m_fVerticalSpeed = m_fDiveSpeed;
            }
        }
        else if (iPhase == 22 && (uAnim == 65 || uAnim == 66))
        {
            StatesTell(m_pTarget, 0x4C10, bFirst ? 9 : 12);
            m_fGravityNow = m_fDiveGravity;
            SetFightPhase(23);
        }
        else if (iPhase == 25 && (uAnim == 68 || uAnim == 66))
        {
            StatesTell(m_pTarget, 0x4C10, 16);
            m_fGravityNow = m_fDiveGravity;
            SetFightPhase(26);
        }
        else if (iPhase == 26 && (uAnim == 69 || uAnim == 66))
        {
            StatesTell(m_pTarget, 0x4C10, 14);
            SetFightPhase(27);
        }
        // Animation 66 triggers the slam and also passes every step before it, so a fall that
        // skips a middle clip still arrives. From phase 22 the slam follows in the same call; from
        // 25 it takes one more frame.
        if ((GetFightPhase() == 23 || GetFightPhase() == 27) && uAnim == 66)
        {
            IKHook* pTarget = m_pTarget;
            Release();
            StatesTell(pTarget, 0x4C02, 0);
            if (m_pGroup)
                m_pGroup->TakeSlamPoint(m_vPosition);
            const float afPoint[3] = {m_vPosition.x, m_vPosition.y, m_vPosition.z};
            KHeroImpact(this, afPoint);
            StatesShake(1.0f);
            SetFightPhase(24);
        }
        return 8;

    case 9: // the whirl
    case 10: // the joint whirl
        // Both whirls share one handler, which also receives their entry and exit calls.
        return RunWhirlState(a_uState == 10, a_iPhase);

    case 12: // the first hero's spring: a wind-up, then the launch
        if (bEnter)
        {
            m_fPhaseStartTime = fNow;
            m_u32Fight |= StatesBit(15);
            SetFightPhase(30);
            return 0;
        }
        if (bLeave)
        {
            // Leaving in phase 33 launches the hero.
            EndFightMove();
            return 0;
        }
        Stand();
        m_fTargetHeading = m_fHeading;
        // The wind-up ends with a punch press or when the hold time runs out, whichever comes
        // first.
        if (iPhase == 30 && ((m_u32Move & StatesBit(5)) || fNow - m_fPhaseStartTime > m_fHoldPhaseTime))
        {
            m_fPunchPressTime = Never;
            SetFightPhase(33);
        }
        return 12;

    case 13: // the first hero's stand-up strike: clip 92 to its end
        if (bEnter)
        {
            m_u32Fight |= StatesBit(15);
            PlayAnim(0.0f, 0.1f, 92);
            SetFightPhase(31);
            return 0;
        }
        if (bLeave)
        {
            m_u32Fight &= ~StatesBit(15);
            return 0;
        }
        Stand();
        // The strike also ends when another clip has replaced 92; otherwise the state could wait
        // for an end that never comes.
        if ((m_u32Move & StatesBit(14)) || uAnim != 92)
        {
            SetFightPhase(32);
            return 0;
        }
        return 13;

    case 14: // the dog's bite run: run up, leap, bite, hold on
    {
        const auto* pDog = dynamic_cast<const CKHkWuffel*>(this);
        if (bEnter)
        {
            m_fPhaseStartTime = fNow;
            SetFightPhase(40);
            return 0;
        }
        if (bLeave)
            return 0;
        // Without a target, or for a hero that is not the dog, the run ends at once. pDog is read
        // below without further checks.
        if (!m_pTarget || !pDog)
            return 0;
        const KV3d v = StatesNodePosition(m_pTarget);
        const KV3d vTo = {v.x - m_vPosition.x, 0.0f, v.z - m_vPosition.z};
        const float d = std::sqrt(vTo.x * vTo.x + vTo.z * vTo.z);
        if (d > 0.0f)
            m_fTargetHeading = GetHeading(vTo);
        if (iPhase == 40)
        {
            m_fTargetSpeed = ClassSpeed(3);
            // The distance is measured on the ground plane, so a difference in height does not
            // delay the leap.
            if (d <= pDog->m_fBiteLeapDistance)
            {
                m_fPhaseStartTime = fNow;
                SetFightPhase(41);
            }
        }
        else if (iPhase == 41)
        {
            m_fTargetSpeed = ClassSpeed(4);
            // The leap ends by time alone, not by reaching the target.
            if (fNow - m_fPhaseStartTime > pDog->m_fBiteLeapTime)
                SetFightPhase(42);
        }
        else if (iPhase == 42)
        {
            Stand();
            if (m_u32Move & StatesBit(14))
            {
                m_fPhaseStartTime = fNow;
                SetFightPhase(43);
            }
        }
        else
        {
            Stand();
            // The hold lasts as long as the leap did, using the same time value; then the target
            // is given up and the state ends.
            if (fNow - m_fPhaseStartTime > pDog->m_fBiteLeapTime)
            {
                ReleaseTarget();
                return 0;
            }
        }
        return 14;
    }

    case 15:
    case 16:
        return bEnter || bLeave ? 0 : a_uState;

    // A number without a case of its own, such as 11, does no work here and keeps its state until
    // something else changes it.
    default:
        return bEnter || bLeave ? 0 : a_uState;
    }
}
