/*
 * Picks the dog's animation entries, plays its hero-specific animation, and loads and saves its
 * record tail. The choosers return indexes into s_aWuffelAnimStates, which BuildAnimStates
 * installs; RunHeroAnim acts for entry 7 alone and works through clips 90 to 92. Look gathers the
 * two effects that UpdateEffects and StopEffects hand to the base class. LoadTail and SaveTail
 * must keep the same field order and widths.
 */
#include "Legacy/Gameplay/Heroes/CKHkWuffel.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Services/KServiceRecord.h"

namespace
{
const CKTClassRegistration<CKHkWuffel> s_oWuffelRegistration(2, CKHkWuffel::ClassId);

// The choosers return these positions as plain numbers, so a row moved or inserted changes what
// every later number selects.
constexpr KHeroAnimState s_aWuffelAnimStates[CKHkWuffel::AnimStateCount] = {
    {IKHkTrio::AnimAir, 0},      {IKHkTrio::AnimLand, 0},         {IKHkTrio::AnimChain, IKHkTrio::ChainG},
    {IKHkTrio::AnimOnFoot, 0},   {IKHkTrio::AnimLoop, 29},        {IKHkTrio::AnimLoop, 13},
    {IKHkTrio::AnimIdle, 0},     {IKHkTrio::AnimHeroSpecific, 0}, {IKHkTrio::AnimOnceHit, 0},
    {IKHkTrio::AnimMoveSetK, 0}, {IKHkTrio::AnimOnce, 84},        {IKHkTrio::AnimOnce, 85},
    {IKHkTrio::AnimSpeedSet, 0}, {IKHkTrio::AnimLoop, 89},
};
} // namespace

static_assert(CKHkWuffel::ClassWord == 1922u);

void CKHkWuffel::BuildAnimStates()
{
    if (!m_oAnimStates.m_uCount)
        SetAnimTable(s_aWuffelAnimStates, AnimStateCount);
}

std::uint8_t CKHkWuffel::ChooseAnimStateOnFoot()
{
    // In phase 40, fight state 14 falls through to the ordinary tests below instead of taking
    // entry 7.
    const int iPhase = GetFightPhase();
    if (iPhase != 0 && m_oFightStates.m_uCurrent == 14 && iPhase != 40)
        return 7;
    if (GetAirState() != 0)
        return 0;
    if (m_u32Air & (3u << 18))
        return 1;
    if (m_u32Move & 1u)
        return 2;
    if (GetSpeedClass() != 0)
        return 3;
    // Entry 4 is never chosen on foot.
    if (m_fHeading != m_fTargetHeading)
        return 5;
    return 6;
}

std::uint8_t CKHkWuffel::ChooseAnimStateMode6()
{
    // The first match wins: with several bits set, entry 8 hides 11, and 11 hides 10.
    if (m_u32Move & (3u << 21))
        return 8;
    if (m_u32Air & (1u << 22))
        return 11;
    if (m_u32Air & (1u << 23))
        return 10;
    return 9;
}

int CKHkWuffel::LoadTail(IKFile* a_pFile)
{
    // The 37 bytes are a float (4), two references (8), four floats (16), the byte (1) and two
    // references (8). The references wait in locals and reach the members only once every read has
    // succeeded.
    if (!KRecordHolds(a_pFile, TailSize))
        return 0;
    IKBaseClass* apFirst[2] = {};
    IKBaseClass* apLast[2] = {};
    if (a_pFile->ReadValues(&m_fDogParam, 4, 1) != 4 || !ReadTailRefs(a_pFile, apFirst, 2) ||
        a_pFile->ReadValues(&m_fBiteSideDistance, 4, 1) != 4 ||
        a_pFile->ReadValues(&m_fBiteLeapDistance, 4, 1) != 4 ||
        a_pFile->ReadValues(&m_fBiteLeapTime, 4, 1) != 4 ||
        a_pFile->ReadValues(&m_fLeaderRadius, 4, 1) != 4 || a_pFile->ReadValues(&m_u8DogFlag, 1, 1) != 1 ||
        !ReadTailRefs(a_pFile, apLast, 2))
        return 0;
    m_pHeldVolume = apFirst[0];
    m_pDogExtraRef = apFirst[1];
    m_pDogFxA = apLast[0];
    m_pDogFxB = apLast[1];
    return 1;
}

void CKHkWuffel::SaveTail(IKFile* a_pFile)
{
    a_pFile->WriteValues(&m_fDogParam, 4, 1);
    IKBaseClass* const apFirst[2] = {m_pHeldVolume, m_pDogExtraRef};
    WriteTailRefs(a_pFile, apFirst, 2);
    a_pFile->WriteValues(&m_fBiteSideDistance, 4, 1);
    a_pFile->WriteValues(&m_fBiteLeapDistance, 4, 1);
    a_pFile->WriteValues(&m_fBiteLeapTime, 4, 1);
    a_pFile->WriteValues(&m_fLeaderRadius, 4, 1);
    a_pFile->WriteValues(&m_u8DogFlag, 1, 1);
    IKBaseClass* const apLast[2] = {m_pDogFxA, m_pDogFxB};
    WriteTailRefs(a_pFile, apLast, 2);
}

// Clears the flag that IsPropShown reads and leaves m_pHeldVolume as it is. A second call in a row
// answers false.
bool CKHkWuffel::DropHeld()
{
    const bool bHeld = m_bHolding != 0;
    m_bHolding = 0;
    return bHeld;
}

// ------------------------------------------------------------ presentation

IKHkTrio::KLook CKHkWuffel::Look()
{
    KLook o;
    o.m_iFxCount = 2;
    o.m_apFx[0] = m_pDogFxA;
    o.m_apFx[1] = m_pDogFxB;
    return o;
}

void CKHkWuffel::UpdateEffects()
{
    UpdateEffectsOf(Look());
}

void CKHkWuffel::UpdateSounds()
{
    UpdateSoundsOf();
}

void CKHkWuffel::StopEffects()
{
    StopEffectsOf(Look(), 1);
}

void CKHkWuffel::StopLoopSounds()
{
    StopHeroSound(2);
    m_u32Fight &= ~(1u << 6);
}

void CKHkWuffel::RunHeroAnim(std::uint8_t a_uState, int a_iPhase)
{
    if (a_uState != 7 || a_iPhase == CKStateTable::PhaseLeave)
        return;
    if (a_iPhase == CKStateTable::PhaseEnter)
    {
        PlayAnim(0.0f, 0.12f, 90);
        return;
    }
    // Once 91 plays, neither end test matches and PlayOn carries it on. The flag test comes after
    // this chain, so a request already set when 90 ends replaces the 91 just started; its check
    // for 92 keeps that clip from restarting on each update.
    if (PlayingClip() == 90 && ClipEnds())
        PlayAnim(0.0f, 0.12f, 91);
    else if (PlayingClip() == 92 && ClipEnds())
        m_u32Move |= 1u << 14;
    else
        PlayOn();
    if ((m_uDogFlags & 1u) && PlayingClip() != 92)
        PlayAnim(0.0f, 0.12f, 92);
}
