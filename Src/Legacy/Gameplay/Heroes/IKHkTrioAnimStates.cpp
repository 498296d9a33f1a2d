/*
 * Plays the heroes' animations from a table of states. SetAnimTable installs a hero's descriptors,
 * and RunAnimState passes each enter, update or leave phase to the handler that the state's
 * descriptor names. On update a handler either switches with PlayAnim or moves the current
 * animation on with AdvanceAnim or HoldAnim. The handlers share m_u32AnimIndex and the hero's flag
 * words: some bits ask for an animation and are cleared once served, others report an end that the
 * choosers read.
 */
#include "Legacy/Gameplay/Heroes/IKHkTrio.h"

#include "Kernel/Math/oRandom.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"

#include <array>
#include <cmath>
#include <utility>

// The animation states of the heroes: every state of a table runs through
// one callback per state number, which looks the state's handler up in the
// hero's table of descriptors.

namespace
{
constexpr int s_iTrioMaxAnimStates = 64;

// Gives the table a plain function pointer per state number, since an entry has no room for a
// bound object. The cast relies on the owner being an IKHkTrio pointer, which SetAnimTable stores.
template<std::uint8_t TState>
int TrioAnimEntry(void* a_pOwner, int a_iPhase, int a_iArgument)
{
    return static_cast<IKHkTrio*>(a_pOwner)->RunAnimState(TState, a_iPhase, a_iArgument);
}

// Expands one instantiation per index, so entry n calls RunAnimState with state n; entry 5 passes
// 5.
template<std::size_t... TStates>
constexpr std::array<KStateEntry, sizeof...(TStates)> TrioAnimEntries(std::index_sequence<TStates...>)
{
    return {KStateEntry{&TrioAnimEntry<std::uint8_t(TStates)>, 0}...};
}

constexpr std::array<KStateEntry, s_iTrioMaxAnimStates> s_aTrioAnimEntries =
    TrioAnimEntries(std::make_index_sequence<s_iTrioMaxAnimStates>{});

// Blend times for the second argument of PlayAnim, from a hard cut up to the longest blend.
constexpr float s_fTrioCut = 0.0f;
constexpr float s_fTrioQuick = 0.04f;
constexpr float s_fTrioSoft = 0.12f;
constexpr float s_fTrioSlow = 0.2f;

constexpr std::uint32_t TrioBit(int a_iBit)
{
    return 1u << a_iBit;
}
} // namespace

// The descriptors are kept by pointer, not copied, so the array must outlive its use here and hold
// at least a_uCount elements.
void IKHkTrio::SetAnimTable(const KHeroAnimState* a_pDescriptors, std::uint8_t a_uCount)
{
    // The shared callback array has 64 entries; a larger count would let the table index past its
    // end.
    if (a_uCount > s_iTrioMaxAnimStates)
        a_uCount = s_iTrioMaxAnimStates;
    m_pAnimDescriptors = a_pDescriptors;
    m_oAnimStates.m_pOwner = this;
    m_oAnimStates.m_pEntries = s_aTrioAnimEntries.data();
    m_oAnimStates.m_uCount = a_uCount;
    // Forgets the state of the former table without running its leave phase, so bits that a
    // handler clears on leaving stay as they are.
    m_oAnimStates.m_uCurrent = CKStateTable::NoState;
}

// Answers the state it was given on every path and drops the handlers' results, so no handler can
// change the state through its return value.
int IKHkTrio::RunAnimState(std::uint8_t a_uState, int a_iPhase, int a_iArgument)
{
    if (!m_pAnimDescriptors || a_uState >= m_oAnimStates.m_uCount)
        return a_uState;
    const KHeroAnimState& rState = m_pAnimDescriptors[a_uState];
    int iAnswer = a_uState;
    switch (rState.m_uHandler)
    {
    case AnimHeroSpecific:
        RunHeroAnim(a_uState, a_iPhase);
        break;
    case AnimOnFoot:
        OnFootAnim(a_iPhase);
        break;
    case AnimIdle:
        IdleAnim(a_iPhase);
        break;
    case AnimAir:
        AirAnim(a_iPhase);
        break;
    case AnimLand:
        LandAnim(a_iPhase);
        break;
    case AnimPunch:
        PunchAnim(a_iPhase, a_iArgument);
        break;
    case AnimPush:
        PushAnim(a_iPhase);
        break;
    case AnimBeamSwing:
        BeamSwingAnim(a_iPhase);
        break;
    case AnimPushed:
        PushedAnim(a_iPhase);
        break;
    case AnimCatapult:
        CatapultAnim(a_iPhase);
        break;
    case AnimChain:
        // The descriptor's argument is a chain number here, but an animation index for the loop
        // and once handlers below.
        ChainAnim(rState.m_uArgument, a_iPhase);
        break;
    case AnimLoop:
        LoopAnim(rState.m_uArgument, a_iPhase);
        break;
    case AnimOnce:
        OnceAnim(rState.m_uArgument, a_iPhase);
        break;
    case AnimOnceHit:
        OnceHitAnim(a_iPhase);
        break;
    case AnimMoveSetK:
        MoveSetAnim(false, a_iPhase);
        break;
    case AnimMoveSetJK:
        MoveSetAnim(true, a_iPhase);
        break;
    case AnimSpeedSet:
        SpeedSetAnim(a_iPhase);
        break;
    default:
        break;
    }
    return iAnswer;
}

int IKHkTrio::OnFootAnim(int a_iPhase)
{
    const int iClass = GetSpeedClass();
    const bool bCarrying = GetHeroIndex() == 0 && m_pHeld && (m_u32Action & TrioBit(26));
    // The first hero with something held and action bit 26 set uses a second set of animations:
    // speed class 2 plays 103 instead of 2.
    const int iIndex = bCarrying ? 101 + iClass : iClass;
    if (a_iPhase == CKStateTable::PhaseEnter)
        PlayAnim(0.0f, s_fTrioSoft, iIndex);
    if (a_iPhase != CKStateTable::PhaseUpdate)
        return 0;
    const float fDelta = FrameDelta();
    const float fSpread = m_fRunAnimRateSpread / 100.0f;
    const float fClassSpeed = ClassSpeed(iClass);
    // Playback follows the real speed relative to the class's nominal speed, within the spread in
    // percent. With a spread of 20, a class speed of 5, a speed of 8 and a frame of 0.02, the
    // advance would be 0.032 and is cut to 0.024. A class speed of zero falls back to the frame
    // time.
    float fAdvance = fClassSpeed != 0.0f ? m_fSpeed * fDelta / fClassSpeed : fDelta;
    const float fLow = (1.0f - fSpread) * fDelta, fHigh = (1.0f + fSpread) * fDelta;
    // Written as a negated comparison so that a NaN advance also ends up at the lower limit.
    if (!(fAdvance >= fLow))
        fAdvance = fLow;
    if (fAdvance > fHigh)
        fAdvance = fHigh;
    // Bits 11 to 13 of the air word hold the speed class to compare with. A change between two
    // moving classes starts the new animation at a matching time from PhaseStartTime rather than
    // at zero; a change to or from class 0 only advances here.
    const int iStartClass = int((m_u32Air >> 11) & 7u);
    if (iClass != iStartClass && iClass != 0 && iStartClass != 0)
        PlayAnim(PhaseStartTime(fAdvance, iIndex), s_fTrioSoft, iIndex);
    else
        AdvanceAnim(fAdvance);
    return 0;
}

int IKHkTrio::IdleAnim(int a_iPhase)
{
    const bool bFirstCarrying = GetHeroIndex() == 0 && m_pHeld;
    if (a_iPhase == CKStateTable::PhaseEnter)
    {
        PlayAnim(0.0f, s_fTrioSlow, bFirstCarrying && (m_u32Action & TrioBit(26)) ? 101 : 0);
        m_fIdleClock = Now();
    }
    if (a_iPhase != CKStateTable::PhaseUpdate)
        return 0;
    const bool bEnd = AdvanceAnim(FrameDelta());
    if (bFirstCarrying)
    {
        // Falls back to the plain idle once bit 26 drops. While something is held, the variants
        // below are not reached.
        if (!(m_u32Action & TrioBit(26)) && m_u32AnimIndex == 101)
            PlayAnim(0.0f, s_fTrioSlow, 0);
        return 0;
    }
    // A variant is running: it plays to its end, then the base idle returns and the waiting time
    // starts afresh.
    if (m_u32AnimIndex != 0)
    {
        if (bEnd)
        {
            PlayAnim(0.0f, s_fTrioSlow, 0);
            m_fIdleClock = Now();
        }
        return 0;
    }
    if ((m_u32Fight & TrioBit(0)) || Now() - m_fIdleClock < m_fIdleVariantDelay)
        return 0;
    // A random value of 16384 gives a roll of 50, to be compared with the chance. A lost roll
    // restarts the clock, so the next try waits the full delay again instead of coming on the next
    // update. The mask keeps a won variant between 8 and 15.
    const int iRoll = (oRand() * 25) >> 13;
    if (m_fIdleVariantChance > float(iRoll))
        PlayAnim(0.0f, s_fTrioSlow, 8 + ((oRand() >> 13) & 7));
    else
        m_fIdleClock = Now();
    return 0;
}

int IKHkTrio::AirAnim(int a_iPhase)
{
    const int iAir = GetAirState();
    if (a_iPhase == CKStateTable::PhaseEnter)
    {
        // With air bit 17 set nothing starts here: the update picks the animation once the air
        // state differs from the previous one, then clears the bit. Air state 2 gives animation
        // 15.
        if (!(m_u32Air & TrioBit(17)))
            PlayAnim(0.0f, s_fTrioSoft, m_fVerticalSpeed > 0.0f ? 14 : 20);
        return 0;
    }
    if (a_iPhase != CKStateTable::PhaseUpdate)
        return 0;
    if ((m_u32Air & TrioBit(17)) && iAir != GetPrevAirState())
    {
        PlayAnim(0.0f, s_fTrioQuick, 13 + iAir);
        m_u32Air &= ~TrioBit(17);
        return 0;
    }
    const int iIndex = int(m_u32AnimIndex);
    const float fDelta = FrameDelta();
    // The rising animations 14 to 16 are cut off as soon as the hero falls, without waiting for
    // their end.
    if (m_fVerticalSpeed < 0.0f && iIndex >= 14 && iIndex <= 16)
    {
        PlayAnim(0.0f, s_fTrioQuick, 16 + iAir);
        return 0;
    }
    if (!ReachesEnd(fDelta))
    {
        AdvanceAnim(fDelta);
        return 0;
    }
    // Follow-ups at the end of an animation. In air state 1 a jump runs 14, 17, 20, 21 and, for
    // the first hero only, 22. With no follow-up the current animation simply goes on.
    int iNext = -1;
    if (iIndex >= 17 && iIndex <= 19)
        iNext = 19 + iAir;
    else if (iIndex == 20)
        iNext = 21;
    else if (iIndex == 21 && GetHeroIndex() == 0)
        iNext = 22;
    else if (iIndex >= 14 && iIndex <= 16)
        iNext = 16 + iAir;
    if (iNext >= 0)
        PlayAnim(0.0f, s_fTrioQuick, iNext);
    else
        AdvanceAnim(fDelta);
    return 0;
}

int IKHkTrio::LandAnim(int a_iPhase)
{
    constexpr std::uint32_t uLandBits = TrioBit(18) | TrioBit(19);
    if (a_iPhase == CKStateTable::PhaseEnter)
    {
        const int iPrevious = GetPrevAirState();
        // Maps the previous air state to an offset: 0 and 4 give 0, others one less. A previous
        // state of 2 plays 24 under bit 18 and 27 without it.
        const int k = iPrevious == 0 || iPrevious == 4 ? 0 : iPrevious - 1;
        PlayAnim(0.0f, s_fTrioQuick, ((m_u32Air & TrioBit(18)) ? 23 : 26) + k);
    }
    else if (a_iPhase == CKStateTable::PhaseLeave)
        m_u32Air &= ~uLandBits;
    else
    {
        const float fDelta = FrameDelta();
        const int iClass = GetSpeedClass();
        // A landing under bit 18 is cut short when the hero starts to move, one under bit 19 when
        // the hero stops. The end is only signalled by clearing both bits.
        if (ReachesEnd(fDelta) || ((m_u32Air & TrioBit(18)) && iClass != 0) || ((m_u32Air & TrioBit(19)) && iClass == 0))
            m_u32Air &= ~uLandBits;
        else
            AdvanceAnim(fDelta);
    }
    return 0;
}

int IKHkTrio::PunchAnim(int a_iPhase, int a_iArgument)
{
    const bool bInAir = GetAirState() != 0;
    const int iPhase = GetFightPhase();
    if (a_iPhase == CKStateTable::PhaseEnter)
    {
        PlayAnim(0.0f, s_fTrioQuick, bInAir ? 46 : 42);
        m_u32Air &= ~TrioBit(26);
        return 0;
    }
    if (a_iPhase == CKStateTable::PhaseLeave)
    {
        m_u32Air &= ~TrioBit(26);
        // Bit 28, the mark of a finished punch animation, survives the leave only for these two
        // pairs of hero and argument.
        const bool bKeep = (GetHeroIndex() == 0 && a_iArgument == 20) || (GetHeroIndex() == 1 && a_iArgument == 17);
        if (!bKeep)
            m_u32Air &= ~TrioBit(28);
        m_u32Action &= ~TrioBit(7);
        return 0;
    }
    // Bits 22 to 27 of the fight word hold the phase to compare with. A difference starts the next
    // punch: phase 2 plays 43 on the ground and 47 in the air, and the finished mark is withdrawn.
    if (iPhase != int((m_u32Fight >> 22) & 0x3Fu))
    {
        PlayAnim(0.0f, s_fTrioQuick, bInAir ? 45 + iPhase : 41 + iPhase);
        m_u32Air &= ~(TrioBit(26) | TrioBit(28));
        return 0;
    }
    // Three rates exist, so power levels of 2 and above share the last one.
    const float fAdvance = FrameDelta() * m_afPunchAnimRate[m_u8PowerLevel < 3 ? m_u8PowerLevel : 2];
    if (ReachesEnd(fAdvance))
    {
        HoldAnim();
        m_u32Air |= TrioBit(28);
    }
    else
        AdvanceAnim(fAdvance);
    return 0;
}

int IKHkTrio::PushAnim(int a_iPhase)
{
    if (a_iPhase == CKStateTable::PhaseEnter)
        PlayAnim(0.0f, s_fTrioSlow, 32);
    if (a_iPhase != CKStateTable::PhaseUpdate)
        return 0;
    const float fDelta = FrameDelta();
    if (m_fSpeed != 0.0f)
    {
        const int iWanted = m_fSpeed > 0.0f ? 31 : 33;
        if (int(m_u32AnimIndex) != iWanted)
            PlayAnim(0.0f, s_fTrioSoft, iWanted);
        // Playback scales with the size of the speed: pushing at half of m_fBlockPushSpeed
        // advances by half a frame time, forwards or backwards.
        AdvanceAnim(m_fBlockPushSpeed != 0.0f ? fDelta * std::fabs(m_fSpeed) / m_fBlockPushSpeed : fDelta);
        return 0;
    }
    // Each moving animation has its standing one right behind it, 31 to 32 and 33 to 34. The test
    // on the index keeps the standing one from restarting on each update.
    if (m_u32AnimIndex == 31 || m_u32AnimIndex == 33)
        PlayAnim(0.0f, s_fTrioSlow, int(m_u32AnimIndex) + 1);
    AdvanceAnim(fDelta);
    return 0;
}

int IKHkTrio::BeamSwingAnim(int a_iPhase)
{
    if (a_iPhase == CKStateTable::PhaseEnter)
    {
        PlayAnim(0.0f, s_fTrioQuick, 53);
        m_u32Action &= ~TrioBit(20);
    }
    if (a_iPhase != CKStateTable::PhaseUpdate)
        return 0;
    const float fDelta = FrameDelta();
    // The request is cleared together with the switch; left set, it would restart animation 54 on
    // every update. Entering clears it too, so an old request cannot cut 53 short.
    if ((m_u32Action & TrioBit(20)) && CurrentTime() > m_fSwingAnimSwitch)
    {
        PlayAnim(0.0f, s_fTrioQuick, 54);
        m_u32Action &= ~TrioBit(20);
    }
    else if (ReachesEnd(fDelta))
        HoldAnim();
    else
        AdvanceAnim(fDelta);
    return 0;
}

int IKHkTrio::PushedAnim(int a_iPhase)
{
    if (a_iPhase == CKStateTable::PhaseLeave)
    {
        // Bits 17 to 19 hold the push number written by KnockBack, and both choosers treat them as
        // a running hit. Clearing them here ends the reaction.
        m_u32Move &= ~(TrioBit(17) | TrioBit(18) | TrioBit(19));
        return 0;
    }
    // KnockBack sets fight bit 1 when a new hit lands during an old one, which replays the
    // reaction from 71.
    if (a_iPhase == CKStateTable::PhaseEnter || (m_u32Fight & TrioBit(1)))
    {
        PlayAnim(0.0f, s_fTrioQuick, 71);
        m_u32Fight &= ~TrioBit(1);
        return 0;
    }
    const float fDelta = FrameDelta();
    if (m_u32AnimIndex == 71 && ReachesEnd(fDelta))
        PlayAnim(0.0f, s_fTrioQuick, 72);
    else
        AdvanceAnim(fDelta);
    return 0;
}

int IKHkTrio::CatapultAnim(int a_iPhase)
{
    if (a_iPhase == CKStateTable::PhaseEnter)
        PlayAnim(0.0f, s_fTrioCut, 63);
    if (a_iPhase != CKStateTable::PhaseUpdate)
        return 0;
    const int iIndex = int(m_u32AnimIndex);
    const float fDelta = FrameDelta();
    // On touching the ground the flight goes to 66. Index 63 is left out because the launch may
    // still be in air state 0, and 66 because it would restart on every update. The landing bits
    // are used up here.
    if (iIndex >= 64 && iIndex <= 69 && iIndex != 66 && GetAirState() == 0)
    {
        PlayAnim(0.0f, s_fTrioCut, 66);
        m_u32Air &= ~(TrioBit(18) | TrioBit(19));
        return 0;
    }
    // At the top of the flight the first hero goes through 67, 68 and 69, the others through 64
    // and 65.
    if (iIndex == 63 && m_fVerticalSpeed <= 0.0f)
    {
        PlayAnim(0.0f, s_fTrioCut, GetHeroIndex() == 0 ? 67 : 64);
        return 0;
    }
    if (!ReachesEnd(fDelta))
    {
        AdvanceAnim(fDelta);
        return 0;
    }
    if (iIndex == 64 || iIndex == 67 || iIndex == 68)
        PlayAnim(0.0f, s_fTrioCut, iIndex + 1);
    else if (iIndex == 66)
        HoldAnim();
    else
        AdvanceAnim(fDelta);
    return 0;
}

int IKHkTrio::ChainAnim(int a_iChain, int a_iPhase)
{
    // First animation and blend of each chain.
    static constexpr int s_aiFirst[7] = {35, 37, 39, 49, 55, 57, 29};
    static constexpr float s_afFirstBlend[7] = {s_fTrioQuick, s_fTrioSlow, s_fTrioQuick, s_fTrioSoft,
                                                s_fTrioQuick, s_fTrioQuick, s_fTrioQuick};
    // Keeps the chain number within the two tables above, which it indexes directly.
    if (a_iChain < 0 || a_iChain > ChainG)
        return 0;
    if (a_iPhase == CKStateTable::PhaseEnter)
        PlayAnim(0.0f, s_afFirstBlend[a_iChain], s_aiFirst[a_iChain]);
    if (a_iPhase != CKStateTable::PhaseUpdate)
        return 0;
    const int iIndex = int(m_u32AnimIndex);
    float fAdvance = FrameDelta();
    if (a_iChain == ChainD && iIndex == 51 && !IsFollower())
        fAdvance *= m_afPunchAnimRate[m_u8PowerLevel < 3 ? m_u8PowerLevel : 2];
    if (a_iChain == ChainG && iIndex == 29 && m_fSpeed == 0.0f)
    {
        PlayAnim(0.0f, s_fTrioQuick, 30);
        return 0;
    }
    // In this chain 58 goes on until a landing bit appears; then 59, 60, 61 and 62 follow, and 62
    // is held. The bits are cleared so that they trigger just once.
    if (a_iChain == ChainF && iIndex == 58 && (m_u32Air & (TrioBit(18) | TrioBit(19))))
    {
        m_u32Air &= ~(TrioBit(18) | TrioBit(19));
        PlayAnim(0.0f, s_fTrioQuick, 59);
        return 0;
    }
    if (!ReachesEnd(fAdvance))
    {
        AdvanceAnim(fAdvance);
        return 0;
    }
    switch (a_iChain)
    {
    case ChainA:
    case ChainB:
    case ChainC:
        if (iIndex == s_aiFirst[a_iChain])
            PlayAnim(0.0f, s_fTrioQuick, iIndex + 1);
        else
        {
            HoldAnim();
            // Reports the end of the chain. ChooseSpecialAction leaves its states 5, 6 and 7 on
            // this input bit.
            m_u32Input |= TrioBit(14);
        }
        break;
    case ChainD:
        if (iIndex == 49 || iIndex == 50)
            PlayAnim(0.0f, s_fTrioCut, iIndex + 1);
        else
            AdvanceAnim(fAdvance);
        break;
    case ChainE:
        // In fight phase 8 the first animation is held at its end instead of moving on to 56.
        if (iIndex == 55 && GetFightPhase() != 8)
            PlayAnim(0.0f, s_fTrioQuick, 56);
        else
            HoldAnim();
        break;
    case ChainF:
        if (iIndex == 57)
            PlayAnim(0.0f, s_fTrioQuick, 58);
        else if (iIndex == 59 || iIndex == 61)
            PlayAnim(0.0f, iIndex == 59 ? s_fTrioQuick : s_fTrioQuick, iIndex + 1);
        else if (iIndex == 60)
            PlayAnim(0.0f, s_fTrioSoft, 61);
        else if (iIndex == 62)
            HoldAnim();
        else
            AdvanceAnim(fAdvance);
        break;
    case ChainG:
        if (iIndex == 30)
        {
            HoldAnim();
            m_u32Move &= ~TrioBit(0);
        }
        else
            AdvanceAnim(fAdvance);
        break;
    default:
        break;
    }
    return 0;
}

int IKHkTrio::LoopAnim(int a_iIndex, int a_iPhase)
{
    if (a_iPhase == CKStateTable::PhaseEnter)
        PlayAnim(0.0f, s_fTrioSoft, a_iIndex);
    else if (a_iPhase == CKStateTable::PhaseUpdate)
        AdvanceAnim(FrameDelta());
    return 0;
}

int IKHkTrio::OnceAnim(int a_iIndex, int a_iPhase)
{
    if (a_iPhase == CKStateTable::PhaseEnter)
    {
        const float fBlend = a_iIndex == 41 ? s_fTrioCut : a_iIndex == 52 ? s_fTrioSoft : s_fTrioQuick;
        PlayAnim(0.0f, fBlend, a_iIndex);
        return 0;
    }
    if (a_iPhase == CKStateTable::PhaseLeave)
    {
        if (a_iIndex == 45)
            m_u32Air &= ~TrioBit(28);
        else if (a_iIndex == 84)
            m_u32Air &= ~TrioBit(23);
        else if (a_iIndex == 85)
            m_u32Air &= ~TrioBit(22);
        return 0;
    }
    const float fDelta = FrameDelta();
    // Another animation has taken over, so move bit 14 is raised; the choosers read it as the end
    // of the animation.
    if (int(m_u32AnimIndex) != a_iIndex)
        m_u32Move |= TrioBit(14);
    else if (ReachesEnd(fDelta))
        HoldAnim();
    else
        AdvanceAnim(fDelta);
    return 0;
}

int IKHkTrio::OnceHitAnim(int a_iPhase)
{
    // A two-bit number picks 85 to 88. It is read on every call, while the animation itself is
    // only started on entering.
    const int iIndex = 85 + int((m_u32Move >> 21) & 3u);
    if (a_iPhase == CKStateTable::PhaseEnter)
        PlayAnim(0.0f, s_fTrioQuick, iIndex);
    else if (a_iPhase == CKStateTable::PhaseLeave)
        m_u32Air |= TrioBit(23);
    else
    {
        const float fDelta = FrameDelta();
        if (ReachesEnd(fDelta))
            HoldAnim();
        else
            AdvanceAnim(fDelta);
    }
    return 0;
}

int IKHkTrio::MoveSetAnim(bool a_bWithJ, int a_iPhase)
{
    const std::uint8_t k = std::uint8_t((m_u32Move >> 23) & 3u);
    const std::uint8_t j = a_bWithJ ? std::uint8_t((m_u32Move >> 25) & 3u) : 0;
    // Three animations per step of j: j of 1 and k of 2 give 80. Without j the set starts at 75.
    const int iIndex = 75 + 3 * j + k;
    if (a_iPhase == CKStateTable::PhaseEnter)
    {
        PlayAnim(0.0f, s_fTrioSoft, iIndex);
        m_u8MoveSetK = k;
        m_u8MoveSetJ = j;
    }
    else if (a_iPhase == CKStateTable::PhaseUpdate)
    {
        // The pair last played is remembered so that a blend starts only on a change; otherwise
        // each update would restart the animation.
        if (k != m_u8MoveSetK || j != m_u8MoveSetJ)
        {
            PlayAnim(0.0f, s_fTrioSlow, iIndex);
            m_u8MoveSetK = k;
            m_u8MoveSetJ = j;
        }
        else
            AdvanceAnim(FrameDelta());
    }
    return 0;
}

int IKHkTrio::SpeedSetAnim(int a_iPhase)
{
    if (a_iPhase == CKStateTable::PhaseEnter)
        PlayAnim(0.0f, s_fTrioSoft, 88);
    else if (a_iPhase == CKStateTable::PhaseUpdate)
    {
        // Any change of speed class replays the animation, even between two moving classes; class
        // 0 selects 87.
        if (GetSpeedClass() != int((m_u32Air >> 11) & 7u))
            PlayAnim(0.0f, s_fTrioSoft, GetSpeedClass() != 0 ? 88 : 87);
        else
            AdvanceAnim(FrameDelta());
    }
    return 0;
}
