/*
 * Supplies what sets this hero apart from the shared trio code: its animation states, the tail of
 * its saved record, and the nodes its props and effects use. The two choosers turn state and flag
 * words into an index into the animation table, and RunHeroAnim plays the one entry marked as hero
 * specific. Look gathers props, anchors and effects from fixed slots of the reference arrays that
 * LoadTail fills, and the presentation methods pass that bundle on to the shared routines. The
 * slot numbers, the table order and the tail layout must therefore stay in step.
 */
#include "Legacy/Gameplay/Heroes/CKHkGrumbo.h"

#include "Legacy/Scene/CSGLeaf.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Gameplay/Mechanisms/KMecaTools.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/KServiceRecord.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace
{
const CKTClassRegistration<CKHkGrumbo> s_oGrumboRegistration(2, CKHkGrumbo::ClassId);

// A row's position is the state number the choosers return: 20 picks AnimHeroSpecific and 28 picks
// the last row. Inserting or moving a row changes the meaning of the returned numbers after it.
constexpr KHeroAnimState s_aGrumboAnimStates[CKHkGrumbo::AnimStateCount] = {
    {IKHkTrio::AnimPush, 0},
    {IKHkTrio::AnimOnce, 41},
    {IKHkTrio::AnimChain, IKHkTrio::ChainF},
    {IKHkTrio::AnimCatapult, 0},
    {IKHkTrio::AnimPushed, 0},
    {IKHkTrio::AnimChain, IKHkTrio::ChainE},
    {IKHkTrio::AnimBeamSwing, 0},
    {IKHkTrio::AnimChain, IKHkTrio::ChainD},
    {IKHkTrio::AnimOnce, 52},
    {IKHkTrio::AnimPunch, 0},
    {IKHkTrio::AnimChain, IKHkTrio::ChainA},
    {IKHkTrio::AnimAir, 0},
    {IKHkTrio::AnimLand, 0},
    {IKHkTrio::AnimChain, IKHkTrio::ChainG},
    {IKHkTrio::AnimOnFoot, 0},
    {IKHkTrio::AnimLoop, 29},
    {IKHkTrio::AnimLoop, 13},
    {IKHkTrio::AnimOnce, 45},
    {IKHkTrio::AnimLoop, 12},
    {IKHkTrio::AnimIdle, 0},
    {IKHkTrio::AnimHeroSpecific, 0},
    {IKHkTrio::AnimOnce, 70},
    {IKHkTrio::AnimOnceHit, 0},
    {IKHkTrio::AnimMoveSetJK, 0},
    {IKHkTrio::AnimOnce, 84},
    {IKHkTrio::AnimOnce, 85},
    {IKHkTrio::AnimSpeedSet, 0},
    {IKHkTrio::AnimLoop, 89},
    {IKHkTrio::AnimOnce, 74},
};
} // namespace

static_assert(CKHkGrumbo::ClassWord == 1858u);

void CKHkGrumbo::BuildAnimStates()
{
    // A nonzero count means the table is already set, so repeated calls do nothing.
    if (!m_oAnimStates.m_uCount)
        SetAnimTable(s_aGrumboAnimStates, AnimStateCount);
}

// The first test that matches wins, so the order is the priority. Fight state 1 with bit 19 of
// m_u32Input set gives 20, not 9, because the input test comes earlier. With no match the result
// is 19, the idle row.
std::uint8_t CKHkGrumbo::ChooseAnimStateOnFoot()
{
    if (m_oSpecialStates.m_uCurrent == 14)
        return 28;
    const int iPhase = GetFightPhase();
    const std::uint8_t uFight = m_oFightStates.m_uCurrent;
    if (iPhase != 0)
    {
        if (uFight == 2 || uFight == 5)
            return 7;
        if (uFight == 6)
            return 8;
        if (uFight == 7)
            return 2;
        if (uFight == 8)
            return 3;
        if (uFight == 9 || uFight == 10)
            return 21;
    }
    if (m_u32Air & (1u << 25))
        return 0;
    if (m_u32Input & (1u << 19))
        return 20;
    if (m_u32Move & (7u << 17))
        return 4;
    // Fight states 1, 3 and 4 are tested only here, so the three flag tests above outrank them,
    // whereas fight states 2 and 5 to 10 outrank those flags.
    if (iPhase != 0)
    {
        if (uFight == 1)
            return 9;
        if (uFight == 3)
            return 6;
        if (uFight == 4)
            return 5;
    }
    if (GetAirState() != 0)
        return 11;
    if (GetSpecialPhase() != 0)
    {
        // With bit 18 of m_u32Action set, special state 4 does not return and falls through to the
        // movement tests below.
        if (m_oSpecialStates.m_uCurrent == 4 && !(m_u32Action & (1u << 18)))
            return 1;
        if (m_oSpecialStates.m_uCurrent == 5)
            return 10;
    }
    if (m_u32Air & (3u << 18))
        return 12;
    if (m_u32Move & 1u)
        return 13;
    if (GetSpeedClass() != 0)
        return 14;
    if (m_u32Move & (1u << 7))
        return 15;
    // The comparison is exact: the smallest difference in heading selects state 16.
    if (m_fHeading != m_fTargetHeading)
        return 16;
    if (m_u32Air & (1u << 28))
        return 17;
    if (m_u32Move & (1u << 13))
        return 18;
    return 19;
}

// Bits 21 and 22 of m_u32Move outrank the m_u32Air bits, and 23 is the result when none is set.
std::uint8_t CKHkGrumbo::ChooseAnimStateMode6()
{
    if (m_u32Move & (3u << 21))
        return 22;
    if (m_u32Air & (1u << 22))
        return 25;
    if (m_u32Air & (1u << 23))
        return 24;
    return 23;
}

int CKHkGrumbo::LoadTail(IKFile* a_pFile)
{
    if (!KRecordHolds(a_pFile, TailSize))
        return 0;
    // The chain reads in the order SaveTail writes and stops at the first short read, leaving the
    // fields read before it changed.
    return a_pFile->ReadValues(&m_fPropAttachParam, 4, 1) == 4 && ReadTailRefs(a_pFile, m_apPropRefs, 4) &&
                   a_pFile->ReadValues(&m_fExtraParam, 4, 1) == 4 &&
                   a_pFile->ReadValues(&m_fBodySize, 4, 1) == 4 &&
                   a_pFile->ReadValues(&m_fBodySizeLeading, 4, 1) == 4 &&
                   ReadTailRefs(a_pFile, m_apGrumboRefs, TailRefCount)
               ? 1
               : 0;
}

void CKHkGrumbo::SaveTail(IKFile* a_pFile)
{
    a_pFile->WriteValues(&m_fPropAttachParam, 4, 1);
    WriteTailRefs(a_pFile, m_apPropRefs, 4);
    a_pFile->WriteValues(&m_fExtraParam, 4, 1);
    a_pFile->WriteValues(&m_fBodySize, 4, 1);
    a_pFile->WriteValues(&m_fBodySizeLeading, 4, 1);
    WriteTailRefs(a_pFile, m_apGrumboRefs, TailRefCount);
}

void CKHkGrumbo::AttachNodes()
{
    if (!m_pSoundDict)
        return;
    // The smaller count bounds the loop, so a short dictionary is not overrun and sounds past
    // HeroSounds are left alone.
    const std::uint32_t uCount = std::min(HeroSounds, m_pSoundDict->GetCount());
    for (std::uint32_t i = 0; i < uCount; ++i)
        if (CSSoundObject* pSound = m_pSoundDict->GetObject(i))
        {
            pSound->m_pAttached = m_pNode;
            pSound->m_uFlags |= CSSoundObject::FlagAttached;
        }
}

// ------------------------------------------------------------ presentation

IKHkTrio::KLook CKHkGrumbo::Look()
{
    // The array must be static, because the returned KLook keeps a pointer to it after this call
    // ends.
    static constexpr std::uint32_t StepClips[] = {2, 3, 5, 6, 7, 31, 33, 92, 93, 95, 96, 97};
    KLook o;
    o.m_apProp[0] = m_apPropRefs[0];
    o.m_apProp[1] = m_apPropRefs[1];
    // The bundle points at the hero's own members, here and for the held flags, so it must not
    // outlive the hero.
    o.m_apShown[0] = &m_bPropAShown;
    o.m_apShown[1] = &m_bPropBShown;
    o.m_apAnchor[0] = m_apPropRefs[2];
    o.m_apAnchor[1] = m_apPropRefs[3];
    o.m_pHoldAnchorA = m_apGrumboRefs[2];
    o.m_pClipAnchorB = m_apGrumboRefs[3];
    o.m_iFxCount = 12;
    // The twelve effects occupy slots 4 to 15; slots 0 and 1 hold the body volumes.
    for (int i = 0; i < o.m_iFxCount; ++i)
        o.m_apFx[i] = m_apGrumboRefs[4 + i];
    o.m_pStepFx = m_apGrumboRefs[21];
    o.m_apStepAnchor[0] = m_apGrumboRefs[26];
    o.m_apStepAnchor[1] = m_apGrumboRefs[27];
    o.m_puStepClips = StepClips;
    o.m_iStepClipCount = int(std::size(StepClips));
    o.m_puHeldFlags = &m_uGrumboFlags;
    o.m_uHeldBit = 1u << 0;
    return o;
}

void CKHkGrumbo::PlaceProps()
{
    PlacePropsOf(Look());
}

void CKHkGrumbo::UpdateEffects()
{
    UpdateEffectsOf(Look());
}

void CKHkGrumbo::UpdateSounds()
{
    UpdateSoundsOf();
}

void CKHkGrumbo::StopEffects()
{
    StopEffectsOf(Look(), 4);
}

void CKHkGrumbo::StopLoopSounds()
{
    StopHeroSound(21);
    StopHeroSound(19);
    StopHeroSound(31);
    // Bits 6, 8 and 9, together 0x340, are cleared along with the three sounds; the rest of
    // m_u32Fight is kept.
    m_u32Fight &= ~((1u << 6) | (1u << 9) | (1u << 8));
}

IKBoundingVolume* CKHkGrumbo::GetFirstVolume() const
{
    // The cast gives null for an empty slot or an object of another class, so callers have to
    // expect null.
    return dynamic_cast<IKBoundingVolume*>(m_apGrumboRefs[0]);
}

IKBoundingVolume* CKHkGrumbo::GetSecondVolume() const
{
    return dynamic_cast<IKBoundingVolume*>(m_apGrumboRefs[1]);
}

void CKHkGrumbo::SetSecondVolumeSize(float a_fSize)
{
    if (IKBoundingVolume* pVolume = GetSecondVolume())
        pVolume->m_fRadius = a_fSize;
}

// Switching on also returns the second volume to m_fBodySize, which discards a size set earlier
// through SetSecondVolumeSize. Switching off leaves the radius as it is.
void CKHkGrumbo::SwitchBodyVolumes(bool a_bOn)
{
    KMecaSwitchVolume(GetFirstVolume(), a_bOn);
    KMecaSwitchVolume(GetSecondVolume(), a_bOn);
    if (a_bOn)
        SetSecondVolumeSize(m_fBodySize);
}

void CKHkGrumbo::SwitchPropVolumes(bool a_bOn)
{
    // A reference that is empty or not a CSGMovable reaches KMecaPieceVolume as null.
    for (IKBaseClass* p : {m_apPropRefs[0], m_apPropRefs[1]})
        KMecaSwitchVolume(KMecaPieceVolume(dynamic_cast<CSGMovable*>(p)), a_bOn);
}

void CKHkGrumbo::RunHeroAnim(std::uint8_t a_uState, int a_iPhase)
{
    if (a_uState != 20 || a_iPhase == CKStateTable::PhaseLeave)
        return;
    const int iClass = GetSpeedClass();
    if (a_iPhase == CKStateTable::PhaseEnter)
    {
        PlayAnim(0.0f, 0.12f, 90 + iClass);
        return;
    }
    // The run clip at the speed's rate, within the spread; at real time
    // standing or for a class without speed.
    const float fDelta = FrameDelta();
    float fAdvance = fDelta;
    const float fClassSpeed = ClassSpeed(iClass);
    if (m_fSpeed != 0.0f && fClassSpeed != 0.0f)
    {
        const float fSpread = m_fRunAnimRateSpread / 100.0f;
        // A spread of 20 allows 0.8 to 1.2 times real time: with a frame of 0.02, speed 6 and
        // class speed 4, the raw 0.03 is cut to 0.024. The spread must not be negative, since
        // clamp needs its lower bound at or below its upper one.
        fAdvance = std::clamp(fDelta * m_fSpeed / fClassSpeed, (1.0f - fSpread) * fDelta, (1.0f + fSpread) * fDelta);
        if (!std::isfinite(fAdvance))
            fAdvance = fDelta;
    }
    const bool bEnds = ClipEnds();
    // The start time for a possible new clip is worked out before AdvanceAnim moves the current
    // one. A clip that is ending hands over at 0.
    const float fStart = bEnds ? 0.0f : PhaseStartTime(fAdvance, 90 + iClass);
    AdvanceAnim(fAdvance);
    // A new clip starts only when the speed class differs from the one in bits 11 to 13 of
    // m_u32Air; 0x1800 there means class 3.
    if (iClass != int((m_u32Air >> 11) & 7u))
        PlayAnim(fStart, 0.12f, 90 + iClass);
}
