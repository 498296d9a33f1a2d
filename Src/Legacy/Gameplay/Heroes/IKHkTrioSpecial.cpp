/*
 * Runs the hero's special states through a state table whose entries all lead to one switch. Each
 * state sets a phase when entered, moves through its phases while it runs, and on leaving undoes
 * the flags or attachments it answers for. Control passes through flag bits shared with the rest
 * of the hero: a state sets some as signals and waits for others to change. Mechanisms, characters
 * and the group are driven by numbered messages, some of which carry a pointer to data. The
 * catapult for three heroes has its own method, because it moves the other heroes as well as this
 * one.
 */
#include "Legacy/Gameplay/Heroes/IKHkTrio.h"

#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Services/Camera/CKSrvCamera.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

// The special actions: what the hero does with the mechanisms and the
// characters the group and the messages offered it. The special phase is
// bits 25-30 of m_u32Input.

namespace
{
constexpr float SpecialPi = 3.1415927f;
constexpr float SpecialTwoPi = 6.2831855f;
// The hint giver's and the shop keeper's talk starts where the hero stands
// after this many seconds of walking.
constexpr float SpecialTalkGiveUp = 10.0f;
// The trio catapult makes the others wait after this many seconds.
constexpr float SpecialCatapultWait = 17.0f;

constexpr std::uint32_t SpecialBit(int a_iBit)
{
    return 1u << a_iBit;
}

// Gives every state number its own plain function, so that the table can hold ordinary function
// pointers while all the code stays in RunSpecialState. The cast relies on the owner pointer being
// an IKHkTrio, which BuildSpecialStates ensures by storing this.
template<std::uint8_t TState>
int SpecialTableEntry(void* a_pOwner, int a_iPhase, int a_iArgument)
{
    return static_cast<IKHkTrio*>(a_pOwner)->RunSpecialState(TState, a_iPhase, a_iArgument);
}

// Expands to one entry per index, in order, so entry 7 calls RunSpecialState with state 7. The
// position in the array is therefore the state number, and a new case also needs a larger
// SpecialStateCount to be reachable through the table.
template<std::size_t... TStates>
constexpr std::array<KStateEntry, sizeof...(TStates)> SpecialTableEntries(std::index_sequence<TStates...>)
{
    return {KStateEntry{&SpecialTableEntry<std::uint8_t(TStates)>, 0}...};
}

constexpr std::array<KStateEntry, IKHkTrio::SpecialStateCount> s_aSpecialEntries =
    SpecialTableEntries(std::make_index_sequence<IKHkTrio::SpecialStateCount>{});

// Into [-pi, pi).
float SpecialWrapSigned(float a_f)
{
    // fmod would turn an infinite or NaN angle into NaN, which would then spread into headings and
    // comparisons.
    if (!std::isfinite(a_f))
        return 0.0f;
    a_f = std::fmod(a_f + SpecialPi, SpecialTwoPi);
    // fmod keeps the sign of its first argument, so negative results need one more turn. For -4:
    // -4 + 3.14 = -0.86, plus 6.28 gives 5.42, minus 3.14 gives 2.28, the same direction as -4.
    if (a_f < 0.0f)
        a_f += SpecialTwoPi;
    return a_f - SpecialPi;
}

// A point the mechanisms hand the hero (a hand-hold, a boarding point, a
// seat) is a scene node: its world frame's forward axis and position.
KV3d SpecialForward(const CSGMovable* a_pNode)
{
    // A missing node yields the x axis rather than a zero vector, so callers can still take a
    // heading from it.
    if (!a_pNode)
        return {1.0f, 0.0f, 0.0f};
    const GfxVector3 v = a_pNode->GetAt();
    return {v.x, v.y, v.z};
}

KV3d SpecialForward(const IKHook* a_pHook)
{
    return SpecialForward(a_pHook ? a_pHook->m_pNode : nullptr);
}

KV3d SpecialPosition(const CSGMovable* a_pNode)
{
    return KMecaNodePosition(a_pNode);
}

KV3d SpecialPosition(const IKHook* a_pHook)
{
    return a_pHook ? KMecaNodePosition(a_pHook->m_pNode) : KV3d{};
}

// Height is ignored, so a point straight above or below the hero counts as reached.
float SpecialFlatDistance(const KV3d& a, const KV3d& b)
{
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

// The message carries the address of the parameter, which exists only during the call: a receiver
// has to read the value at once and not keep the pointer.
void SpecialTell(IKHook* a_pHook, int a_iMessage, std::uint32_t a_uValue)
{
    if (a_pHook)
        a_pHook->OnMessage(a_iMessage, &a_uValue);
}

void SpecialSend(IKHook* a_pHook, int a_iMessage)
{
    if (a_pHook)
        a_pHook->OnMessage(a_iMessage, nullptr);
}

// The towed car takes its handle into the hand node it is given (a scene
// object), or into the puller's node when there is none.
void SpecialSendHand(IKHook* a_pHook, int a_iMessage, CSGBranch* a_pHand)
{
    // OnMessage takes an untyped pointer, so the cast to IKBaseClass fixes which base address the
    // receiver gets. Without it, a CSGBranch address could be passed that differs from the one
    // expected.
    if (a_pHook)
        a_pHook->OnMessage(a_iMessage, a_pHand ? static_cast<IKBaseClass*>(a_pHand) : nullptr);
}
} // namespace

void IKHkTrio::BuildSpecialStates()
{
    // A filled table is left alone, so a repeated call can't reset the current state to NoState in
    // the middle of an action.
    if (m_oSpecialStates.m_uCount)
        return;
    m_oSpecialStates.m_pOwner = this;
    m_oSpecialStates.m_pEntries = s_aSpecialEntries.data();
    m_oSpecialStates.m_uCount = SpecialStateCount;
    m_oSpecialStates.m_uCurrent = CKStateTable::NoState;
}

// Enter and leave calls return 0, and a running call returns the state's own number. Phase numbers
// are not reused between states (1 to 3 for state 1, 4 to 6 for state 2, up to 33 for state 17),
// so the phase alone tells which state the hero is in.
int IKHkTrio::RunSpecialState(std::uint8_t a_uState, int a_iPhase, int a_iArgument)
{
    (void)a_iArgument;
    const bool bEnter = a_iPhase == CKStateTable::PhaseEnter;
    const bool bLeave = a_iPhase == CKStateTable::PhaseLeave;
    const float fNow = Now();
    const float dt = FrameDelta();
    // Read once, before any SetPhase. The tests on iPhase below therefore see the phase the frame
    // began with, and a state normally advances one phase per frame. Code that needs the new value
    // calls GetSpecialPhase again.
    const int iPhase = GetSpecialPhase();
    const auto SetPhase = [this](int a_iPhase) {
        // Clears the six phase bits before writing, leaving the other flags of m_u32Input as they
        // are. Phases must stay within 0 to 63; a larger number would be cut by the mask.
        m_u32Input = (m_u32Input & ~(0x3Fu << 25)) | ((std::uint32_t(a_iPhase) & 0x3Fu) << 25);
    };
    const auto Stand = [this] { m_fSpeed = m_fTargetSpeed = 0.0f; };
    const auto FaceAt = [this](const KV3d& a_rPoint) {
        const KV3d v = {a_rPoint.x - m_vPosition.x, 0.0f, a_rPoint.z - m_vPosition.z};
        // A point exactly at the hero's place gives no direction, so the previous target heading
        // is kept.
        if (v.x != 0.0f || v.z != 0.0f)
            m_fTargetHeading = GetHeading(v);
    };
    // A walk-up to a point within m_fApproachTime: true once the time is
    // over (the hero then faces the point's way and stands).
    const auto WalkUp = [&](const auto* a_pPoint) {
        const KV3d vAt = SpecialPosition(a_pPoint);
        const float fLeft = m_fApproachStart + m_fApproachTime - fNow;
        if (fLeft > 0.0f)
        {
            FaceAt(vAt);
            // Speed is worked out again each frame from what is left, so the hero arrives on time
            // even if the point moves: 2 units with 0.5 s left gives a speed of 4. The test above
            // keeps the divisor positive.
            m_fTargetSpeed = SpecialFlatDistance(vAt, m_vPosition) / fLeft;
            return false;
        }
        m_fTargetHeading = GetHeading(SpecialForward(a_pPoint));
        Stand();
        return true;
    };
    // Lining up with the point's way: true once within m_fApproachAngle.
    const auto LineUp = [&](const auto* a_pPoint) {
        Stand();
        const float fPoint = GetHeading(SpecialForward(a_pPoint));
        m_fTargetHeading = fPoint;
        return std::fabs(SpecialWrapSigned(m_fHeading) - SpecialWrapSigned(fPoint)) < m_fApproachAngle * 0.01745329f;
    };
    // Expects the line-up phase to be numbered directly after the walk phase, as with 1 and 2 or 4
    // and 5. A hero already within m_fApproachRange skips the walk, and m_fApproachStart then
    // stays unset, since only WalkUp reads it.
    const auto StartApproach = [&](const auto* a_pPoint, int a_iWalk) {
        if (SpecialFlatDistance(SpecialPosition(a_pPoint), m_vPosition) > m_fApproachRange)
        {
            m_fApproachStart = fNow;
            SetPhase(a_iWalk);
        }
        else
            SetPhase(a_iWalk + 1);
    };
    // Slots stay null when there is no group or when a slot's hero is not an IKHkTrio, so every
    // use has to test them.
    IKHkTrio* apHeroes[CKGrpTrio::HeroCount] = {};
    if (m_pGroup)
        for (int i = 0; i < CKGrpTrio::HeroCount; ++i)
            apHeroes[i] = dynamic_cast<IKHkTrio*>(m_pGroup->m_apHero[i]);

    switch (a_uState)
    {
    case 0:
        if (bEnter)
            SetPhase(0);
        else if (!bLeave && m_oFightStates.m_uCurrent == 1)
            FindHitTarget();
        return 0;

    case 1: // "Pousser-Tirer"
        if (bEnter)
        {
            m_u32Input &= ~SpecialBit(23);
            m_u32Action &= ~SpecialBit(6);
            StartApproach(m_pPushHandle, 1);
            return 0;
        }
        if (bLeave)
        {
            // The hero is attached to the handle only in phase 3. Leaving during the walk or the
            // line-up must neither detach it nor tell the object that it was let go.
            if (iPhase == 3)
            {
                DetachToRoot();
                SpecialTell(m_pPushObject, 0x0901, 0);
            }
            m_u32Air &= ~SpecialBit(25);
            m_u32Action &= ~SpecialBit(6);
            return 0;
        }
        if (iPhase == 1 && WalkUp(m_pPushHandle))
            SetPhase(2);
        else if (iPhase == 2 && LineUp(m_pPushHandle))
        {
            AttachTo(m_pPushHandle);
            SpecialTell(m_pPushObject, 0x0901, 1);
            m_u32Air |= SpecialBit(25);
            SetPhase(3);
        }
        else if (iPhase == 3)
        {
            float fSpeed = 0.0f;
            // While this bit is set the last non-zero speed is repeated and the stick is not read.
            if (m_u32Action & SpecialBit(6))
                fSpeed = m_fPushStored;
            else if (m_vStick.x != 0.0f || m_vStick.z != 0.0f)
            {
                const KV3d f = SpecialForward(m_pPushHandle);
                const float fl = std::sqrt(f.x * f.x + f.z * f.z);
                const float sl = std::sqrt(m_vStick.x * m_vStick.x + m_vStick.z * m_vStick.z);
                // Rounding can carry the cosine slightly past 1, where acos gives NaN, hence the
                // clamp. A handle pointing straight up or down has no flat direction; the cosine 0
                // then counts as a sideways stick and nothing moves. The stick length can't be
                // zero in this branch.
                const float c = fl > 0.0f ? std::clamp((m_vStick.x * f.x + m_vStick.z * f.z) / (fl * sl), -1.0f, 1.0f)
                                          : 0.0f;
                // Turned round so that pi means the stick points along the handle's forward axis
                // and 0 means against it. A stick 60 degrees off forward gives 120 degrees, which
                // is 30 from the middle and beyond the 11.25 degree dead band, so it pushes. At 85
                // degrees off, the result is 95 and the block stays still.
                const float a = SpecialPi - std::acos(c);
                // A stick across the block moves nothing.
                if (std::fabs(a - SpecialPi * 0.5f) >= SpecialPi / 16.0f)
                {
                    // In m_u32PushDirs, 1 allows pushing, 2 allows pulling and 3 allows both.
                    // Pulling uses the same speed with a negative sign.
                    if (a >= SpecialPi * 0.5f && (m_u32PushDirs == 1 || m_u32PushDirs == 3))
                        fSpeed = m_fBlockPushScale * m_fBlockPushSpeed;
                    else if (a < SpecialPi * 0.5f && (m_u32PushDirs == 2 || m_u32PushDirs == 3))
                        fSpeed = -m_fBlockPushScale * m_fBlockPushSpeed;
                }
            }
            if (fSpeed != 0.0f)
            {
                // The object is sent a distance for this frame, not a speed, so its pace doesn't
                // depend on the frame rate.
                float fStep = fSpeed * dt;
                if (m_pPushObject)
                    m_pPushObject->OnMessage(0x0903, &fStep);
                m_fPushStored = fSpeed;
            }
        }
        return 1;

    case 2: // "Utiliser téléphérique"
        if (bEnter)
        {
            StartApproach(m_pCableHandle, 4);
            m_u32Move |= SpecialBit(8);
            return 0;
        }
        if (bLeave)
        {
            if (iPhase == 6)
                DetachToRoot();
            m_u32Input &= ~(SpecialBit(16) | SpecialBit(17));
            m_u32Air &= ~SpecialBit(30);
            m_u32Move &= ~SpecialBit(8);
            return 0;
        }
        if (iPhase == 4 && WalkUp(m_pCableHandle))
            SetPhase(5);
        else if (iPhase == 5 && LineUp(m_pCableHandle))
        {
            AttachTo(m_pCableHandle);
            // The record is local and valid only during the message. Input bit 16 chooses who
            // receives what: when clear, the car gets 0x512B and the group is told too; when set,
            // the car gets 0x0908 and bit 17 is raised until the state is left.
            KHeroRideRecord oRide{this, 1};
            if (!(m_u32Input & SpecialBit(16)))
            {
                if (m_pCableCar)
                    m_pCableCar->OnMessage(0x512B, &oRide);
                m_u32Air |= SpecialBit(31);
                if (m_pGroup)
                {
                    m_pGroup->OnMessage(0x4801, nullptr);
                    m_pGroup->OnMessage(0x4812, nullptr);
                }
            }
            else
            {
                if (m_pCableCar)
                    m_pCableCar->OnMessage(0x0908, &oRide);
                m_u32Input |= SpecialBit(17);
            }
            SetPhase(6);
        }
        return 2;

    case 3: // "Tirer téléphérique"
        if (bEnter)
        {
            m_u32Input &= ~SpecialBit(24);
            // Unlike StartApproach, there is no line-up phase here: a hero close enough takes the
            // handle at once, and a walking hero takes it as soon as the approach time is over.
            // Both paths send 0x512C and set input bit 19 before phase 8.
            if (SpecialFlatDistance(SpecialPosition(m_pTowPoint), m_vPosition) > m_fApproachRange)
            {
                SetPhase(7);
                m_fApproachStart = fNow;
            }
            else
            {
                SpecialSendHand(m_pTowKeeper, 0x512C, m_pHandNode);
                m_u32Input |= SpecialBit(19);
                SetPhase(8);
            }
            return 0;
        }
        if (bLeave)
        {
            SpecialSend(m_pTowKeeper, 0x512D);
            m_u32Input &= ~SpecialBit(19);
            return 0;
        }
        if (iPhase == 7 && WalkUp(m_pTowPoint))
        {
            SpecialSendHand(m_pTowKeeper, 0x512C, m_pHandNode);
            m_u32Input |= SpecialBit(19);
            SetPhase(8);
        }
        return 3;

    case 4: // "Utiliser bumper"
        if (bEnter)
        {
            AttachTo(m_pBumper);
            m_u32Air |= SpecialBit(29);
            SetPhase(9);
            return 0;
        }
        if (bLeave)
        {
            m_u32Action &= ~SpecialBit(18);
            return 0;
        }
        // Input bit 20 holds the hero on the bumper. Once it is clear the hero is released and
        // sent off; if it is set again during phase 10, the hero is attached once more and the
        // cycle repeats.
        if (iPhase == 9 && !(m_u32Input & SpecialBit(20)))
        {
            DetachToRoot();
            m_fAcceleration = m_fBumperAccel;
            // The given speed can only lower the launch speed: a limit of 10 with 6 given starts
            // at 6, while 14 given starts at 10.
            m_fSpeed = std::min(m_fBumperSpeed, m_fBumperGiven);
            // Both headings are set together so that the hero leaves in the bumper's direction at
            // once instead of turning towards it.
            if (m_pBumperDir)
                m_fHeading = m_fTargetHeading = GetHeading(*m_pBumperDir);
            m_fTurnRate = m_fBumperTurnRate * 0.01745329f;
            m_u32Action |= SpecialBit(18);
            SetPhase(10);
        }
        else if (iPhase == 10)
        {
            if (m_vStick.x == 0.0f && m_vStick.z == 0.0f)
                m_fTargetHeading = m_fHeading;
            if (m_u32Input & SpecialBit(20))
            {
                AttachTo(m_pBumper);
                m_u32Air |= SpecialBit(29);
                SetPhase(9);
            }
        }
        return 4;

    case 5: // "Prendre objet"
        if (bEnter)
        {
            SetPhase(11);
            return 0;
        }
        if (bLeave)
            return 0;
        Stand();
        if (iPhase == 11)
        {
            IKHook* pObject = m_pGroup ? m_pGroup->m_pOfferedObject : nullptr;
            FaceAt(SpecialPosition(pObject));
            // The object changes hands when the animation index reaches 36, not when the state
            // starts. With no offered object the state stays in phase 11.
            if (m_u32AnimIndex == 36 && pObject)
            {
                SpecialSend(pObject, 0x0C07);
                m_pHeld = pObject;
                // The node is taken from its old parent before it joins the hand, so it never
                // hangs in two branches. One already in the hand is left where it is.
                if (m_pHandNode && pObject->m_pNode && pObject->m_pNode != m_pHandNode)
                {
                    if (pObject->m_pNode->m_pParent)
                        pObject->m_pNode->m_pParent->RemoveChild(pObject->m_pNode);
                    m_pHandNode->AddChild(pObject->m_pNode);
                }
                SetPhase(12);
            }
        }
        else if (iPhase == 12)
            m_fTargetHeading = GetHeading(m_vFacing);
        return 5;

    case 6: // "Lancer torche"
        if (bEnter)
        {
            SetPhase(13);
            return 0;
        }
        if (bLeave)
            return 0;
        if (iPhase == 13 && m_u32AnimIndex == 40)
        {
            // The message has to go out before m_pHeld is cleared, because the pointer is the only
            // way used here to reach the object.
            SpecialSend(m_pHeld, 0x5127);
            m_pHeld = nullptr;
            m_u32Input &= ~SpecialBit(22);
            SetPhase(14);
        }
        return 6;

    case 7: // "Allumer torche"
        if (bEnter)
        {
            SetPhase(15);
            return 0;
        }
        if (bLeave)
        {
            m_u32Air &= ~SpecialBit(27);
            return 0;
        }
        m_fSpeed = 0.0f;
        FaceAt(SpecialPosition(m_pHearth));
        // The difference is wrapped so that headings on either side of pi compare as close: 3.1415
        // and -3.1415 differ by 6.283, which wraps to about -0.0002 and passes.
        if (iPhase == 15 && std::fabs(SpecialWrapSigned(m_fTargetHeading - m_fHeading)) < 1e-3f)
        {
            m_u32Air |= SpecialBit(27);
            SetPhase(16);
        }
        else if (iPhase == 16 && m_u32AnimIndex == 38)
        {
            const bool bTorchBurns = (m_u32Action & SpecialBit(26)) != 0;
            const bool bFireBurns = (m_u32Action & SpecialBit(27)) != 0;
            const bool bAtFire = (m_u32Action & SpecialBit(8)) != 0;
            // A burning torch at an unlit fire signals the hearth, and bit 27 is recorded only if
            // bit 8 is set too. Otherwise a burning fire with bit 8 set signals the held object,
            // even if the torch already burns. In the remaining cases nothing is sent, but the
            // phase still advances.
            if (bTorchBurns && !bFireBurns)
            {
                SpecialSend(m_pHearth, 0x5128);
                if (bAtFire)
                {
                    SpecialSend(m_pHearth, 0x512E);
                    m_u32Action |= SpecialBit(27);
                }
            }
            else if (bAtFire && bFireBurns)
            {
                SpecialSend(m_pHeld, 0x5128);
                SpecialSend(m_pHearth, 0x512F);
            }
            SetPhase(17);
        }
        return 7;

    case 8: // "Prendre un coup"
        if (bEnter)
        {
            SetPhase(18);
            return 0;
        }
        if (bLeave)
        {
            m_u32Move &= ~(SpecialBit(17) | SpecialBit(18) | SpecialBit(19));
            return 0;
        }
        Stand();
        {
            KV3d vTo = {m_vHitPos.x - m_vPosition.x, 0.0f, m_vHitPos.z - m_vPosition.z};
            // With this bit set the hero turns its back to the hit position instead of facing it.
            if (m_u32Move & SpecialBit(20))
                vTo = {-vTo.x, 0.0f, -vTo.z};
            if (vTo.x != 0.0f || vTo.z != 0.0f)
                m_fTargetHeading = GetHeading(vTo);
        }
        return 8;

    case 9:  // "Utiliser homme indice"
    case 10: // "Utiliser magasin"
    {
        // Both talks share this code and differ in their spots, messages, flags and phases: 19 and
        // 20 for the hint, 21 and 22 for the shop.
        const bool bHint = a_uState == 9;
        KTalkSpots& rTalk = bHint ? m_oHintTalk : m_oShopTalk;
        const int iGoing = bHint ? 19 : 21;
        const int iTalking = iGoing + 1;
        const int iCharacterMessage = bHint ? 0x5120 : 0x5123;
        const bool bFirstLeads = m_pGroup && m_pGroup->IsFirstHeroActive();
        if (bEnter)
        {
            if (bHint)
                SpecialSend(rTalk.m_pCharacter, 0x5139);
            // The other hero is sent to the spot this one does not take.
            KHeroControlAnswer oSpot{bFirstLeads ? rTalk.m_vSecondPos : rTalk.m_vFirstPos,
                                     bFirstLeads ? rTalk.m_vSecondDir : rTalk.m_vFirstDir};
            // The goal only points into oSpot, so both must outlive the message and neither
            // pointer is valid after this block.
            const CKGrpTrio::SGoal oGoal{&oSpot.m_vPosition, &oSpot.m_vFacing};
            if (m_pGroup)
                m_pGroup->OnMessage(bHint ? 0x48BA : 0x48EF, const_cast<CKGrpTrio::SGoal*>(&oGoal));
            m_fActionTime = fNow;
            FixPathPosition();
            m_u32Action &= ~SpecialBit(bHint ? 2 : 4);
            SetPhase(iGoing);
            return 0;
        }
        if (bLeave)
        {
            // Fight bit 0 is cleared on all the heroes because arriving sets it on all of them.
            // Without a group the array is empty, so the hero clears its own below.
            if (iPhase == iTalking)
                for (IKHkTrio* pHero : apHeroes)
                    if (pHero)
                        pHero->m_u32Fight &= ~SpecialBit(0);
            if (!m_pGroup)
                m_u32Fight &= ~SpecialBit(0);
            m_u32Action &= bHint ? ~(SpecialBit(1) | SpecialBit(2)) : ~SpecialBit(4);
            m_u32Misc &= ~SpecialBit(7);
            return 0;
        }
        // The time also runs during the detour below. The phase becomes talking in the same step,
        // and the walking branch reads it afresh, so the character can't get the message twice.
        if (iPhase != iTalking && fNow - m_fActionTime > SpecialTalkGiveUp)
        {
            SpecialSend(rTalk.m_pCharacter, iCharacterMessage);
            SetPhase(iTalking);
        }
        // While this bit is set the hero first goes to m_vPathGoal; the talk spot is sought only
        // after track flag bit 4 has cleared it.
        if (m_u32Misc & SpecialBit(7))
        {
            GoTo(m_vPathGoal, m_vFacing, false, false);
            if (m_uTrackFlags & SpecialBit(4))
                m_u32Misc &= ~SpecialBit(7);
            if (m_u32Move & SpecialBit(10))
                FixPathPosition();
        }
        else if (GetSpecialPhase() == iGoing)
        {
            const KV3d& vSpot = bFirstLeads ? rTalk.m_vFirstPos : rTalk.m_vSecondPos;
            const KV3d& vDir = bFirstLeads ? rTalk.m_vFirstDir : rTalk.m_vSecondDir;
            GoArrive(vSpot, vDir, nullptr);
            // The arrival flag alone is not enough: the hero must also be within m_fArriveRadius
            // of its spot before the talk begins.
            if ((m_uTrackFlags & SpecialBit(4)) && SpecialFlatDistance(vSpot, m_vPosition) <= m_fArriveRadius)
            {
                SpecialSend(rTalk.m_pCharacter, iCharacterMessage);
                m_u32Fight |= SpecialBit(0);
                for (IKHkTrio* pHero : apHeroes)
                    if (pHero)
                        pHero->m_u32Fight |= SpecialBit(0);
                SetPhase(iTalking);
            }
        }
        else if (GetSpecialPhase() == iTalking)
        {
            m_fSpeed = 0.0f;
            m_fTargetHeading = m_fHeading;
        }
        return a_uState;
    }

    case 11: // "Sauter à position"
        if (bEnter)
        {
            Jump();
            m_u32Action &= ~SpecialBit(9);
            m_u32Fight |= SpecialBit(15);
            SetPhase(23);
            return 0;
        }
        if (bLeave)
        {
            m_u32Fight &= ~SpecialBit(15);
            return 0;
        }
        if (iPhase == 23)
        {
            // m_vTrackGoal must be set before this state is entered. The hero is steered towards
            // it each frame until the flat distance is small enough, whatever its height.
            FaceAt(m_vTrackGoal);
            m_fTargetSpeed = ClassSpeed(3);
            if (SpecialFlatDistance(m_vTrackGoal, m_vPosition) <= m_fArriveRadius)
                SetPhase(24);
        }
        else if (iPhase == 24)
        {
            m_fSpeed = 0.0f;
            m_fTargetHeading = m_fHeading;
        }
        return 11;

    case 12: // "Utiliser catapulte Grumbo"
        if (bEnter)
        {
            AttachTo(m_pCatapult);
            m_u32Action |= SpecialBit(11);
            SetPhase(25);
            return 0;
        }
        if (bLeave)
        {
            m_u32Action &= ~SpecialBit(11);
            return 0;
        }
        // The hero stays attached until this bit appears, and m_oCatapultLaunch must hold its
        // speed and direction by then. Detaching comes first, so the launch doesn't start while
        // the hero is still carried by the catapult.
        if (m_u32Action & SpecialBit(12))
        {
            DetachToRoot();
            m_u32Air &= ~SpecialBit(29);
            BounceLaunch(m_oCatapultLaunch.m_fSpeed, m_oCatapultLaunch.m_vDirection);
            m_u32Action &= ~SpecialBit(11);
        }
        return 12;

    case 13: // "Utiliser catapulte Trio"
        return RunTrioCatapult(a_iPhase);

    case 14: // "Mourir"
        if (bEnter)
        {
            SetPhase(30);
            return 0;
        }
        if (bLeave)
            return 0;
        Stand();
        m_fTargetHeading = m_fHeading;
        // Game over is requested only once this bit is set and the current player's health is
        // zero, so dying with health left ends without the request.
        if (m_u32Move & SpecialBit(14))
            if (auto* pManager = dynamic_cast<CKTorvikGameManager*>(KMecaGameManager()))
                if (const CKTorvikPlayer* pPlayer = pManager->GetCurrentPlayer(); pPlayer && pPlayer->m_u8Health == 0)
                    pManager->m_u8GameOverRequest = 1;
        return 14;

    case 15: // "Attendre"
    case 16: // "Prendre potion"
        if (bEnter)
        {
            m_u32Fight |= SpecialBit(15);
            SetPhase(a_uState == 15 ? 31 : 32);
            return 0;
        }
        if (bLeave)
        {
            m_u32Fight &= ~SpecialBit(15);
            return 0;
        }
        if (a_uState == 15)
        {
            Stand();
            m_fTargetHeading = m_fHeading;
        }
        else
            m_fTargetSpeed = std::max(m_fTargetSpeed, ClassSpeed(3));
        // Both states hold fight bit 15 while they run. State 15 stands still, whereas state 16
        // keeps moving at no less than ClassSpeed(3).
        return a_uState;

    case 17: // "Finir le PF du Tracker"
        if (bEnter)
        {
            SetPhase(33);
            return 0;
        }
        if (bLeave)
            return 0;
        if (m_bFollowByPath)
            GoTo(m_vPathGoal, m_vFacing, false, false);
        else
            SteerTo(m_vPathGoal, m_vFacing, true, false, false);
        return 17;

    default:
        return bEnter || bLeave ? 0 : a_uState;
    }
}

// Phase 26 walks to the seat, 27 waits for the others, 28 sits until the release and 29 follows
// the flight. The hero running this state moves all the seated heroes, so the others need no
// catapult code of their own.
int IKHkTrio::RunTrioCatapult(int a_iPhase)
{
    const bool bEnter = a_iPhase == CKStateTable::PhaseEnter;
    const bool bLeave = a_iPhase == CKStateTable::PhaseLeave;
    if (bLeave)
        return 0;
    const float fNow = Now();
    const auto SetPhase = [this](int a_iPhase) {
        m_u32Input = (m_u32Input & ~(0x3Fu << 25)) | ((std::uint32_t(a_iPhase) & 0x3Fu) << 25);
    };
    const int iOwn = GetHeroIndex();
    IKHkTrio* apHeroes[CKGrpTrio::HeroCount] = {};
    if (m_pGroup)
        for (int i = 0; i < CKGrpTrio::HeroCount; ++i)
            apHeroes[i] = dynamic_cast<IKHkTrio*>(m_pGroup->m_apHero[i]);
    // The tracker is the other human hero; the third hero is the dog.
    const int iTracker = iOwn == 0 ? 1 : 0;
    // Hero 0 pairs with 1 and hero 1 with 0. For hero 2 there is no tracker, and pThird is null as
    // well because it would be the hero itself.
    IKHkTrio* pTracker = iOwn < 2 ? apHeroes[iTracker] : nullptr;
    IKHkTrio* pThird = apHeroes[2] != this ? apHeroes[2] : nullptr;
    // An absent hero counts as waiting, otherwise the catapult would hold out for somebody who
    // can't come.
    const auto InWaiting = [](const IKHkTrio* a_pHero) {
        return !a_pHero || a_pHero->m_oTrackerStates.m_uCurrent == 3;
    };
    const auto SeatPose = [](const CSGLeaf* a_pSeat, KV3d& a_rPos, KV3d& a_rAxis) {
        a_rPos = SpecialPosition(a_pSeat);
        a_rAxis = SpecialForward(a_pSeat);
    };

    if (bEnter)
    {
        // Cleared before the question, so an unanswered message leaves no pointers from an earlier
        // ride.
        for (CSGLeaf*& rSeat : m_apSeats)
            rSeat = nullptr;
        if (m_pTrioCatapult)
            m_pTrioCatapult->OnMessage(0x5131, m_apSeats);
        // A tracker already in state 3 loses its seat here: it is sent no goal and is left out of
        // the flight.
        if (pTracker && pTracker->m_oTrackerStates.m_uCurrent == 3)
            m_apSeats[iTracker] = nullptr;
        // A seat the catapult leaves empty seats nobody: the hero stays
        // where it is and the group hears of no seat.
        if (CSGLeaf* pSeat = iOwn < 3 ? m_apSeats[iOwn] : nullptr)
            SeatPose(pSeat, m_vTrackGoal, m_vTrackGoalDir);
        else
        {
            m_vTrackGoal = m_vPosition;
            m_vTrackGoalDir = m_vFacing;
        }
        if (m_pGroup)
        {
            if (pTracker && m_apSeats[iTracker])
            {
                KHeroControlAnswer oSeat;
                SeatPose(m_apSeats[iTracker], oSeat.m_vPosition, oSeat.m_vFacing);
                CKGrpTrio::SGoal oGoal{&oSeat.m_vPosition, &oSeat.m_vFacing};
                m_pGroup->OnMessage(0x4804, &oGoal);
            }
            if (m_apSeats[2])
            {
                KHeroControlAnswer oSeat;
                SeatPose(m_apSeats[2], oSeat.m_vPosition, oSeat.m_vFacing);
                CKGrpTrio::SGoal oGoal{&oSeat.m_vPosition, &oSeat.m_vFacing};
                m_pGroup->OnMessage(0x4879, &oGoal);
            }
        }
        m_fActionTime = fNow;
        SetPhase(26);
        RefreshPathCell();
        return 0;
    }

    int iPhase = GetSpecialPhase();
    // The limit covers the walk and the wait together, counted from entry. Heroes not yet in
    // tracker state 3 are forced into it, and phase 27 then moves those with a seat onto it.
    if ((iPhase == 26 || iPhase == 27) && fNow - m_fActionTime > SpecialCatapultWait)
    {
        bool bForced = iPhase == 26;
        for (IKHkTrio* pHero : {pTracker, pThird})
            if (pHero && pHero->m_oTrackerStates.m_uCurrent != 3)
            {
                pHero->m_u8TrackerRequest = 3;
                SetStateWithCallbacks(pHero->m_oTrackerStates, 3);
                bForced = true;
            }
        SetPhase(27);
        // The seated step follows from the next frame.
        if (bForced)
            return 13;
        iPhase = 27;
    }
    if (iPhase == 26)
    {
        GoArrive(m_vTrackGoal, m_vTrackGoalDir, nullptr);
        if (m_uTrackFlags & SpecialBit(4))
        {
            m_vPosition = m_vTrackGoal;
            SetPhase(27);
        }
    }
    else if (iPhase == 27)
    {
        m_fSpeed = m_fTargetSpeed = 0.0f;
        m_fTargetHeading = m_fHeading;
        for (int i : {iTracker, 2})
        {
            IKHkTrio* pHero = i == iTracker ? pTracker : pThird;
            if (pHero && pHero->m_oTrackerStates.m_uCurrent == 3 && m_apSeats[i])
                pHero->m_vPosition = SpecialPosition(m_apSeats[i]);
        }
        // The heroes are seated together, after the catapult has been told. Without a group the
        // array is empty, so this hero attaches itself separately.
        if (InWaiting(pTracker) && InWaiting(pThird))
        {
            SpecialSend(m_pTrioCatapult, 0x5132);
            for (int i = 0; i < CKGrpTrio::HeroCount; ++i)
                if (apHeroes[i] && m_apSeats[i])
                    apHeroes[i]->AttachTo(m_apSeats[i]);
            if (!m_pGroup && iOwn < 3 && m_apSeats[iOwn])
                AttachTo(m_apSeats[iOwn]);
            SetPhase(28);
        }
    }
    else if (iPhase == 28)
    {
        if (!(m_u32Action & SpecialBit(15)))
            m_fTargetHeading = m_fHeading;
        else
        {
            for (int i = 0; i < CKGrpTrio::HeroCount; ++i)
            {
                // Falls back on this hero for its own slot, so that the ride also works without a
                // group.
                IKHkTrio* pHero = apHeroes[i] ? apHeroes[i] : (i == iOwn ? this : nullptr);
                if (!pHero || !m_apSeats[i])
                    continue;
                pHero->DetachToRoot();
                pHero->m_u32Air |= SpecialBit(29);
                pHero->m_u32Action |= SpecialBit(13);
                pHero->SetAirState(i == 0 ? 3 : 2);
            }
            if (GetAirState() != 0 && !IsFollower())
            {
                if (auto* pCamera = KFindInPages<CKSrvCamera>(&CKYellowPages::GetCameraService))
                    pCamera->ReleaseHeightSmoothing();
            }
            SetPhase(29);
            // Continues into the flight step in the same frame, so the detached heroes get their
            // flight position at once instead of standing free for a frame.
            iPhase = 29;
        }
    }
    if (iPhase == 29)
    {
        // Asked for again each frame: every slot has its own position, while facing and direction
        // are shared by all the riders.
        KTrioCatapultFlight oFlight;
        if (m_pTrioCatapult)
            m_pTrioCatapult->OnMessage(0x5134, &oFlight);
        const bool bLanded = (m_u32Action & SpecialBit(16)) != 0;
        for (int i = 0; i < CKGrpTrio::HeroCount; ++i)
        {
            IKHkTrio* pHero = apHeroes[i] ? apHeroes[i] : (i == iOwn ? this : nullptr);
            if (!pHero || !m_apSeats[i])
                continue;
            pHero->m_vPosition = oFlight.m_avPositions[i];
            pHero->m_vFacing = oFlight.m_vFacing;
            pHero->m_fHeading = pHero->m_fTargetHeading = GetHeading(oFlight.m_vDirection);
            pHero->ApplyToNode();
            // On landing the flight flags are dropped and the path cell is looked up after the
            // final position is in place, so it matches where the hero came down.
            if (bLanded)
            {
                pHero->m_u32Air &= ~SpecialBit(29);
                pHero->m_u32Action &= ~SpecialBit(13);
                pHero->RefreshPathCell();
                pHero->m_fVerticalSpeed = pHero->m_fMaxFallSpeed;
            }
        }
        if (bLanded && m_pGroup)
        {
            // The group hears 0x4803 only if the tracker had a seat, matching the goal sent on
            // entry; 0x4878 goes out in either case.
            if (pTracker && m_apSeats[iTracker])
                m_pGroup->OnMessage(0x4803, nullptr);
            m_pGroup->OnMessage(0x4878, nullptr);
        }
    }
    return 13;
}
