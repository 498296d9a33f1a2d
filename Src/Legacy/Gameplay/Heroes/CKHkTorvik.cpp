/*
 * Gives one hero its own animation choice, record tail and presentation data on top of IKHkTrio.
 * The two choosers turn state tables and flag words into an animation state number, which is a
 * position in the table that BuildAnimStates installs; rows marked AnimHeroSpecific are played by
 * RunHeroAnim. LoadTail and SaveTail move the tuning values, words and references in one fixed
 * order. Those references feed Look, whose result the prop and effect methods hand to their
 * helpers, while the volume switches use props and references directly.
 */
#include "Legacy/Gameplay/Heroes/CKHkTorvik.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Gameplay/Mechanisms/KMecaTools.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/KServiceRecord.h"

#include <iterator>

namespace
{
const CKTClassRegistration<CKHkTorvik> s_oTorvikRegistration(2, CKHkTorvik::ClassId);

using KTorvikAnim = KHeroAnimState;
// A row's position is the state number the choosers return, so rows can't be moved or inserted
// without renumbering them: 11 selects AnimOnce with 52. The AnimHeroSpecific rows are 2, 23, 24,
// 25, 36 and 38, the same numbers RunHeroAnim has cases for.
constexpr KTorvikAnim s_aTorvikAnimStates[CKHkTorvik::AnimStateCount] = {
    {IKHkTrio::AnimPush, 0},        {IKHkTrio::AnimOnce, 41},       {IKHkTrio::AnimHeroSpecific, 0},
    {IKHkTrio::AnimChain, IKHkTrio::ChainC}, {IKHkTrio::AnimChain, IKHkTrio::ChainB},
    {IKHkTrio::AnimChain, IKHkTrio::ChainF}, {IKHkTrio::AnimCatapult, 0}, {IKHkTrio::AnimPushed, 0},
    {IKHkTrio::AnimChain, IKHkTrio::ChainE}, {IKHkTrio::AnimBeamSwing, 0},
    {IKHkTrio::AnimChain, IKHkTrio::ChainD}, {IKHkTrio::AnimOnce, 52}, {IKHkTrio::AnimPunch, 0},
    {IKHkTrio::AnimChain, IKHkTrio::ChainA}, {IKHkTrio::AnimAir, 0}, {IKHkTrio::AnimLand, 0},
    {IKHkTrio::AnimChain, IKHkTrio::ChainG}, {IKHkTrio::AnimOnFoot, 0}, {IKHkTrio::AnimLoop, 29},
    {IKHkTrio::AnimLoop, 13},       {IKHkTrio::AnimOnce, 45},       {IKHkTrio::AnimLoop, 12},
    {IKHkTrio::AnimIdle, 0},        {IKHkTrio::AnimHeroSpecific, 0}, {IKHkTrio::AnimHeroSpecific, 0},
    {IKHkTrio::AnimHeroSpecific, 0}, {IKHkTrio::AnimOnce, 70},      {IKHkTrio::AnimOnceHit, 0},
    {IKHkTrio::AnimMoveSetJK, 0},   {IKHkTrio::AnimOnce, 84},       {IKHkTrio::AnimOnce, 85},
    {IKHkTrio::AnimMoveSetK, 0},    {IKHkTrio::AnimOnce, 84},       {IKHkTrio::AnimOnce, 85},
    {IKHkTrio::AnimSpeedSet, 0},    {IKHkTrio::AnimLoop, 89},       {IKHkTrio::AnimHeroSpecific, 0},
    {IKHkTrio::AnimOnce, 74},       {IKHkTrio::AnimHeroSpecific, 0},
};
} // namespace

// Both words fit the pattern id * 64 + category: 1794 = 28 * 64 + 2 and 1602 = 25 * 64 + 2. The
// build stops if either changes.
static_assert(CKHkTorvik::ClassWord == 1794u && IKHkTrio::ClassWord == 1602u);

void CKHkTorvik::BuildAnimStates()
{
    // A table already in place is kept, so a repeated call changes nothing.
    if (!m_oAnimStates.m_uCount)
        SetAnimTable(s_aTorvikAnimStates, AnimStateCount);
}

// The order of the tests is the priority: the first match wins, and 22 is what remains when
// nothing else applies.
std::uint8_t CKHkTorvik::ChooseAnimStateOnFoot()
{
    const int iFight = m_oFightStates.m_uCurrent;
    const bool bFighting = GetFightPhase() != 0;
    // Special state 14 counts even in phase 0 and outranks a fight, unlike the special states
    // tested further down.
    if (m_oSpecialStates.m_uCurrent == 14)
        return 37;
    // Fight states 1, 3 and 4 are left out here because they rank lower and get their turn after
    // the movement tests.
    if (bFighting)
        switch (iFight)
        {
        case 2:
        case 5:
            return 10;
        case 6:
            return 11;
        case 7:
            return 5;
        case 8:
            return 6;
        case 9:
        case 10:
            return 26;
        case 12:
            return 25;
        default:
            break;
        }
    if ((m_u32Input & (1u << 17)) || m_oTrackerStates.m_uCurrent == 9)
        return 36;
    if (m_uTrackFlags & (1u << 1))
        return 2;
    if (m_u32Air & (1u << 25))
        return 0;
    if (m_u32Air & (1u << 27))
        return 4;
    if (GetSpecialPhase() != 0)
        switch (m_oSpecialStates.m_uCurrent)
        {
        case 4:
            // With action bit 18 set, state 4 picks nothing here and the choice goes on with the
            // tests below.
            if (!(m_u32Action & (1u << 18)))
                return 1;
            break;
        case 5:
            return 13;
        case 6:
            return 3;
        case 16:
            return 38;
        default:
            break;
        }
    if (m_u32Move & (7u << 17))
        return 7;
    // These fight states yield to every test above: state 3 gives 9, but with bit 27 of m_u32Air
    // set the answer is already 4.
    if (bFighting)
        switch (iFight)
        {
        case 1:
            return 12;
        case 3:
            return 9;
        case 4:
            return 8;
        default:
            break;
        }
    if (GetAirState() != 0)
        return 14;
    if (m_u32Air & (3u << 18))
        return 15;
    if (m_u32Move & 1u)
        return 16;
    if (GetSpeedClass() != 0)
        return 17;
    if (m_u32Move & (1u << 7))
        return 18;
    // The comparison is exact, so 19 holds until the heading equals its target to the last bit.
    if (m_fHeading != m_fTargetHeading)
        return 19;
    if (m_u32Air & (1u << 28))
        return 20;
    if (m_u32Move & (1u << 13))
        return 21;
    return 22;
}

// A follower with track bit 2 uses 31 to 33, otherwise 28 to 30 apply. Impact outranks landing:
// with bits 22 and 23 both set, a follower gets 33.
std::uint8_t CKHkTorvik::ChooseAnimStateMode6()
{
    if (m_u32Move & (3u << 21))
        return 27;
    const bool bImpact = (m_u32Air & (1u << 22)) != 0;
    const bool bLanding = (m_u32Air & (1u << 23)) != 0;
    if (IsFollower() && (m_uTrackFlags & (1u << 2)))
        return bImpact ? 33 : bLanding ? 32 : 31;
    return bImpact ? 30 : bLanding ? 29 : 28;
}

int CKHkTorvik::LoadTail(IKFile* a_pFile)
{
    if (!KRecordHolds(a_pFile, TailSize))
        return 0;
    // Read into a local buffer first, so a short read returns before any member has changed.
    float afValues[24] = {};
    if (a_pFile->ReadValues(afValues, 4, 24) != 96)
        return 0;
    for (int i = 0; i < 24; ++i)
        m_afTorvikValues[i] = afValues[i];
    // The record's 10th and 11th floats are entries 10 and 9.
    m_afTorvikValues[9] = afValues[10];
    // Taken from the buffer, because member 9 has just been overwritten.
    m_afTorvikValues[10] = afValues[9];
    // The && chain fixes the reading order and stops at the first failure. SaveTail must write the
    // same sequence.
    return a_pFile->ReadValues(&m_u32TorvikWord, 4, 1) == 4 && ReadTailRefs(a_pFile, m_apTorvikRefs, 4)
                   && a_pFile->ReadValues(&m_u32TorvikWordB, 4, 1) == 4
                   && a_pFile->ReadValues(&m_u32TorvikWordC, 4, 1) == 4
                   && ReadTailRefs(a_pFile, m_apTorvikRefs + 4, TailRefCount - 4)
               ? 1
               : 0;
}

void CKHkTorvik::SaveTail(IKFile* a_pFile)
{
    float afValues[24];
    for (int i = 0; i < 24; ++i)
        afValues[i] = m_afTorvikValues[i];
    // Undoes LoadTail's exchange in the copy only, so a loaded record is written back in its own
    // order and the members stay as they are.
    afValues[9] = m_afTorvikValues[10];
    afValues[10] = m_afTorvikValues[9];
    a_pFile->WriteValues(afValues, 4, 24);
    a_pFile->WriteValues(&m_u32TorvikWord, 4, 1);
    WriteTailRefs(a_pFile, m_apTorvikRefs, 4);
    a_pFile->WriteValues(&m_u32TorvikWordB, 4, 1);
    a_pFile->WriteValues(&m_u32TorvikWordC, 4, 1);
    WriteTailRefs(a_pFile, m_apTorvikRefs + 4, TailRefCount - 4);
}

// ------------------------------------------------------------ presentation

IKHkTrio::KLook CKHkTorvik::Look()
{
    // Static because the returned KLook keeps a pointer to this array after the call ends.
    static constexpr std::uint32_t StepClips[] = {2, 3, 5, 6, 7, 31, 33, 103, 104, 106, 107, 108};
    KLook o;
    o.m_apProp[0] = GetPropNodeA();
    o.m_apProp[1] = GetPropNodeB();
    // These point into the hero itself, so the helpers work on its live flags and a KLook must not
    // outlive it.
    o.m_apShown[0] = &m_bPropAShown;
    o.m_apShown[1] = &m_bPropBShown;
    o.m_apAnchor[0] = m_apTorvikRefs[2];
    o.m_apAnchor[1] = m_apTorvikRefs[3];
    o.m_pHoldAnchorA = m_apTorvikRefs[6];
    o.m_pClipAnchorB = GetTorvikRefJ();
    o.m_iFxCount = 10;
    for (int i = 0; i < o.m_iFxCount; ++i)
        o.m_apFx[i] = GetTorvikFx(i);
    o.m_pStepFx = m_apTorvikRefs[24];
    o.m_apStepAnchor[0] = m_apTorvikRefs[25];
    o.m_apStepAnchor[1] = GetTorvikRefJ();
    o.m_puStepClips = StepClips;
    o.m_iStepClipCount = int(std::size(StepClips));
    o.m_puHeldFlags = &m_uTorvikFlags;
    o.m_uHeldBit = 1u << 4;
    return o;
}

void CKHkTorvik::PlaceProps()
{
    PlacePropsOf(Look());
}

void CKHkTorvik::UpdateEffects()
{
    UpdateEffectsOf(Look());
}

void CKHkTorvik::UpdateSounds()
{
    UpdateSoundsOf();
}

void CKHkTorvik::StopEffects()
{
    StopEffectsOf(Look(), 5);
}

void CKHkTorvik::StopLoopSounds()
{
    StopHeroSound(21);
    StopHeroSound(19);
    m_u32Fight &= ~((1u << 6) | (1u << 9));
}

void CKHkTorvik::SwitchBodyVolumes(bool a_bOn)
{
    // An empty reference, or one that is not a bounding volume, arrives at KMecaSwitchVolume as
    // null.
    for (IKBaseClass* p : {m_apTorvikRefs[4], m_apTorvikRefs[5]})
        KMecaSwitchVolume(dynamic_cast<IKBoundingVolume*>(p), a_bOn);
}

void CKHkTorvik::SwitchPropVolumes(bool a_bOn)
{
    // Props are scene nodes, so their volume is looked up first, whereas the body references are
    // cast to volumes directly.
    for (IKBaseClass* p : {GetPropNodeA(), GetPropNodeB()})
        KMecaSwitchVolume(KMecaPieceVolume(dynamic_cast<CSGMovable*>(p)), a_bOn);
}

void CKHkTorvik::RunHeroAnim(std::uint8_t a_uState, int a_iPhase)
{
    // Bit 0 adds 2 and bit 1 adds 1: with only bit 0 set, aiming plays 91 + 2 = 93 and firing 94 +
    // 2 = 96.
    const int iBits = int(((m_uTorvikFlags & 1u) ? 2 : 0) + ((m_uTorvikFlags & 2u) ? 1 : 0));
    const bool bEnter = a_iPhase == CKStateTable::PhaseEnter;
    if (a_iPhase == CKStateTable::PhaseLeave)
        return;
    switch (a_uState)
    {
    case 2:
    case 36:
        if (bEnter)
            PlayAnim(0.0f, a_uState == 2 ? 0.12f : 0.2f, a_uState == 2 ? 90 : 100);
        else
            PlayOn();
        break;
    case 23:
        // Aiming: the clip follows the flag bits.
        if (bEnter)
            PlayAnim(0.0f, 0.2f, 91 + iBits);
        else if (PlayingClip() != 91 + iBits)
            PlayAnim(0.0f, 0.2f, 91 + iBits);
        else
            PlayOn();
        break;
    case 24:
    {
        // Firing: bit 2 asks for the clip again, bit 3 runs until it ends.
        const int iClip = 94 + iBits;
        // If the flag bits change during a shot, the replacement clip starts at the time
        // PhaseStartTime gives instead of at 0.
        if (bEnter)
        {
            PlayAnim(0.0f, 0.04f, iClip);
            // Entry starts the clip itself, so a request still waiting in bit 2 is dropped;
            // otherwise the next call would start it again.
            m_uTorvikFlags = (m_uTorvikFlags | 8u) & ~4u;
        }
        else if (m_uTorvikFlags & 4u)
        {
            PlayAnim(0.0f, 0.04f, iClip);
            // Cleared so that one request restarts the clip once. It is tested before ClipEnds, so
            // a request arriving as the clip ends restarts it and leaves bit 3 alone.
            m_uTorvikFlags &= ~4u;
        }
        else if (ClipEnds())
            m_uTorvikFlags &= ~8u;
        else if (PlayingClip() != iClip)
            PlayAnim(PhaseStartTime(FrameDelta(), iClip), 0.2f, iClip);
        else
            PlayOn();
        break;
    }
    case 25:
        // Loading the ballista: 97, 98, then 99, which waits at its end.
        if (bEnter)
            PlayAnim(0.0f, 0.0f, 97);
        else if (ClipEnds())
        {
            if (PlayingClip() == 97)
                PlayAnim(0.0f, 0.0f, 98);
            else if (PlayingClip() == 98)
                PlayAnim(0.0f, 0.04f, 99);
        }
        else
        {
            // Fight phase 30 cuts 98 short, and PlayOn then continues with 99 in the same call.
            if (PlayingClip() == 98 && GetFightPhase() == 30)
                PlayAnim(0.0f, 0.04f, 99);
            PlayOn();
        }
        break;
    // The end of clip 109 is signalled through bit 14 of m_u32Move, which is set again on each
    // call while ClipEnds holds.
    case 38:
        if (bEnter)
            PlayAnim(0.0f, 0.04f, 109);
        else if (ClipEnds())
            m_u32Move |= 1u << 14;
        else
            PlayOn();
        break;
    default:
        break;
    }
}
