/*
 * Moves the group's record to and from a file with one field walk for both directions:
 * TransferRecord visits the fields in a fixed order, and the KTrioFields object carries the
 * direction. The order of calls is therefore the file layout. Save and Load wrap that walk and put
 * the IKGrpLeader part in front of it for KSaveLevel, while the other kinds carry a shorter
 * record. On reading, references are checked for kind before the typed members take them, and Load
 * accepts the result only when the two hero indices agree with each other.
 */
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"

#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Gameplay/Heroes/IKHkTrio.h"
#include "Legacy/Gameplay/Heroes/IKHkTrioLife.h"
#include "Legacy/Gameplay/Heroes/KTrioFields.h"
#include "Legacy/Gameplay/Mechanisms/KLevelMarkers.h"
#include "Legacy/Gameplay/Water/KWaterShared.h"
#include "Legacy/Services/KServiceRecord.h"

#include <cstring>

namespace
{
// The lightning sub-record (21 bytes): the descriptor's duration, width
// scale and length, its flags byte (bit 0 only), its animation speed and
// its colour word.
void TrioLightning(KTrioFields& f, CKLightningRecord& a_rDesc)
{
    f.Value(a_rDesc.m_fDuration);
    f.Value(a_rDesc.m_fWidthScale);
    f.Value(a_rDesc.m_fLength);
    // Only this bit reaches the file, and on reading it is merged under the same mask, so the
    // other bits keep their value in memory. With the flag at bit 0, flags of 0x06 and a read byte
    // of 0x01 give 0x07.
    std::uint8_t uFlags = a_rDesc.m_uFlags & CKLightningRecord::FlagRandomStart;
    f.Value(uFlags);
    if (f.IsRead() && f.IsOk())
        a_rDesc.m_uFlags = std::uint8_t((a_rDesc.m_uFlags & ~CKLightningRecord::FlagRandomStart) |
                                        (uFlags & CKLightningRecord::FlagRandomStart));
    f.Value(a_rDesc.m_fAnimationSpeed);
    // The colour travels as one raw 32-bit word. Copying with memcpy avoids reading the colour
    // object through a pointer of another type.
    std::uint32_t uColour = 0;
    std::memcpy(&uColour, &a_rDesc.m_oColour, 4);
    f.Value(uColour);
    if (f.IsRead() && f.IsOk())
        std::memcpy(&a_rDesc.m_oColour, &uColour, 4);
}

// The flash sub-record (20 bytes and a texture field): the descriptor's
// growth and fade, its size and start height, the texture, its colour word.
// The texture read counts one use, which the group drops when it is
// released or reads another.
bool TrioFlash(IKFile* a_pFile, KTrioFields& f, CSFlashFxParams& a_rDesc)
{
    f.Value(a_rDesc.m_fGrowth);
    f.Value(a_rDesc.m_fFade);
    f.Value(a_rDesc.m_fSize);
    f.Value(a_rDesc.m_fStartHeight);
    // The texture goes through a_pFile directly, past the state kept in f, so an earlier failure
    // has to stop the walk here. Otherwise the texture would be read from the wrong position.
    if (!f.IsOk())
        return false;
    // Textures by name as the water's are kept (one reference held).
    if (f.IsRead())
    {
        if (!KWaterReadTexture(a_pFile, a_rDesc.m_pTexture))
            return false;
    }
    else
        KWaterWriteTexture(a_pFile, a_rDesc.m_pTexture);
    std::uint32_t uColour = 0;
    std::memcpy(&uColour, &a_rDesc.m_oColour, 4);
    f.Value(uColour);
    if (f.IsRead() && f.IsOk())
        std::memcpy(&a_rDesc.m_oColour, &uColour, 4);
    return f.IsOk();
}

// A marker list: the count byte and one index per slot. An index the
// current table does not hold (negative, past it, or no table) is an empty
// slot; an empty slot or a pointer outside the table is saved as -1.
bool TrioMarkers(IKFile* a_pFile, bool a_bRead, CKGrpTrio::SMarkerList& a_rList)
{
    if (!a_bRead)
    {
        // The count must fit its byte, so a list of 300 slots is saved as its first 255. The loop
        // runs to the same clamped count, which keeps the byte and the number of indices in step.
        const std::uint8_t uCount = std::uint8_t(a_rList.GetCount() < 255 ? a_rList.GetCount() : 255);
        a_pFile->WriteValues(&uCount, 1, 1);
        for (int i = 0; i < uCount; ++i)
        {
            const std::int32_t iIndex = KLevelMarkerIndex(a_rList.m_vSlots[std::size_t(i)]);
            a_pFile->WriteValues(&iIndex, 4, 1);
        }
        return true;
    }
    std::uint8_t uCount = 0;
    // The space for all indices is asked for before any is read: a count of 10 asks for 40 bytes.
    // A count the record cannot hold is refused before memory is reserved for it.
    if (!KReadValue(a_pFile, uCount) || !KRecordHolds(a_pFile, std::int64_t(uCount) * 4))
        return false;
    std::vector<const CSMarker*> vSlots;
    vSlots.reserve(uCount ? uCount : 1);
    for (int i = 0; i < uCount; ++i)
    {
        std::int32_t iIndex = -1;
        if (!KReadValue(a_pFile, iIndex))
            return false;
        vSlots.push_back(KLevelMarkerAt(iIndex));
    }
    // The new slots replace the old ones only once every index has been read, so a failure halfway
    // leaves the list as it was.
    a_rList.m_vSlots.swap(vSlots);
    return true;
}
} // namespace

// Fields go straight into the members as they are read, and a later failure does not restore them,
// so after false the group may be partly loaded. Any field added here changes the layout for
// reading and writing alike.
bool CKGrpTrio::TransferRecord(IKFile* a_pFile, int a_iKind, bool a_bRead)
{
    const bool bLevel = a_iKind == KSaveLevel;
    KTrioFields f(a_pFile, a_bRead);
    f.Value(m_u8Leader);
    f.Value(m_u8Tracker);
    // These references pass through base-class copies, since f.Ref fills a plain IKBaseClass
    // pointer. When reading, the members receive them only in the kind checks at the end; when
    // saving, the copies are just the source.
    IKBaseClass* apHero[HeroCount] = {m_apHero[0], m_apHero[1], m_apHero[2]};
    IKBaseClass* apLife[HeroCount] = {m_apHeroLife[0], m_apHeroLife[1], m_apHeroLife[2]};
    IKBaseClass* pEnemyRoot = m_pEnemyGroupRoot;
    for (IKBaseClass*& p : apHero)
        f.Ref(p);
    for (IKBaseClass*& p : apLife)
        f.Ref(p);
    f.Value(m_fBeamReach);
    f.Ref(pEnemyRoot);
    f.Value(m_fControlTurnRateDeg);
    f.Value(m_fSwitchBlendDistance);
    // The tuning array is split in the record: elements 0 to 7 stand here and 8 to 10 follow the
    // power-up aura scale. Joining the two loops would shift every field between them.
    for (int i = 0; i < 8; ++i)
        f.Value(m_afFollowTuning[i]);
    f.Value(m_fAuraScaleA);
    f.Value(m_fAuraScaleB);
    f.Values(m_afSpare0);
    f.Value(m_fPowerUpAuraScale);
    for (int i = 8; i < 11; ++i)
        f.Value(m_afFollowTuning[i]);
    f.Ref(m_pRingNode);
    for (SRingParams& r : m_aoRingParams)
    {
        f.Value(r.m_fMaxRadius);
        f.Value(r.m_fGrowthRate);
        f.Value(r.m_fEndMargin);
        f.Value(r.m_fTurnPerGrowth);
    }
    f.Ref(m_pRingSphere);
    f.Ref(m_pMarkerNode);
    f.Ref(m_pMarkerFx);
    for (IKBaseClass*& p : m_apAuraNodes)
        f.Ref(p);
    f.Values(m_afSpare1);
    f.Ref(m_pScreenFilter);
    f.Values(m_afFilterAlt);
    f.Values(m_afShakeAlt);
    if (bLevel)
    {
        TrioLightning(f, m_oLightningA);
        TrioLightning(f, m_oLightningB);
        if (!f.IsOk() || !TrioFlash(a_pFile, f, m_oFlashAction))
            return false;
    }
    f.Ref(m_pSpare2);
    f.Values(m_afSpare3);
    f.Value(m_fFightRadius);
    f.Value(m_fFightInnerRadius);
    f.Value(m_fFightTriggerDistance);
    f.Value(m_fFightEndDelay);
    if (bLevel)
    {
        f.Value(m_u16FightEndEvent);
        f.Values(m_au16FightEvents);
        f.Value(m_u16FollowEventA);
        f.Value(m_u16FollowEventB);
    }
    // The marker lists also use a_pFile directly, so errors gathered in f must be caught first.
    if (!f.IsOk())
        return false;
    for (SMarkerList* pList : {&m_vpGoMarkers, &m_vpJumpMarkers, &m_vpTeleportMarkers})
        if (!TrioMarkers(a_pFile, a_bRead, *pList))
            return false;
    if (bLevel)
    {
        if (!TrioFlash(a_pFile, f, m_oFlashSparkle))
            return false;
        f.Ref(m_pSparkleFx);
        f.Values(m_afSparkleDelay);
        f.Value(m_fShakeA);
        f.Value(m_fShakeB);
        f.Value(m_fShakeD);
        f.Value(m_fShakeE);
        f.Value(m_iShakeCount);
        f.Ref(m_pHaloNode);
        f.Value(m_fHaloShrinkRate);
        f.Value(m_fHaloSpare);
        f.Value(m_fHaloGrowRate);
        f.Value(m_fHaloStartWidth);
        f.Value(m_fHaloMinWidth);
        f.Value(m_fHaloFadeDelay);
        f.Value(m_fHaloFadeRate);
        f.Values(m_afHaloUvRate);
        f.Ref(m_pDiscA);
        f.Ref(m_pDiscB);
        f.Values(m_afSpare4);
        f.Value(m_u8HaloAlpha);
        f.Ref(m_pPowerNodeA);
        f.Ref(m_pPowerNodeB);
        f.Value(m_fPushRate);
        f.Value(m_fPushMaxRadius);
        f.Ref(m_pPowerNodeC);
        f.Value(m_fPowerNodeCPeriod);
        f.Value(m_fFilterSpeed);
        f.Value(m_fFilterTargetA);
        f.Value(m_fFilterTargetB);
        if (!f.IsOk() || !TrioFlash(a_pFile, f, m_oFlashStart))
            return false;
        f.Value(m_fPowerLightningTime);
        f.Value(m_fFadeAmplitudeA);
        f.Value(m_fFadeAmplitudeB);
        TrioLightning(f, m_oLightningPower);
        f.Ref(m_pSoundList);
    }
    f.Value(m_fPowerSoundDelay);
    f.Value(m_fFadeBaseA);
    f.Value(m_fFadeBaseB);
    f.Value(m_fPowerFadeBack);
    f.Value(m_fSpare5);
    if (!f.IsOk())
        return false;
    if (!a_bRead)
        return true;
    // The heroes in their places and the lives of the heroes' kind; the
    // queries take all three heroes for granted.
    bool bKinds = true;
    for (int i = 0; i < HeroCount; ++i)
    {
        // The call stands left of && on purpose: each reference is taken even after an earlier
        // mismatch. With bKinds first, the first failure would skip the remaining calls and leave
        // their members untouched.
        bKinds = KTakeKindRef(apHero[i], m_apHero[i], IKHkTrio::ClassWord) && bKinds;
        bKinds = KTakeKindRef(apLife[i], m_apHeroLife[i], IKHkTrioLife::ClassWord) && bKinds;
        // When the file has a reader, an empty hero place also fails the load. This extra test
        // covers the heroes only, not the lives or the enemy root.
        if (a_pFile->GetReader() && !m_apHero[i])
            bKinds = false;
    }
    bKinds = KTakeKindRef(pEnemyRoot, m_pEnemyGroupRoot, IKBaseGroup::ClassWord) && bKinds;
    return bKinds;
}

int CKGrpTrio::Save(IKFile* a_pFile, int a_iKind)
{
    // A kind outside the range writes nothing and still answers 1, as Load does.
    if (a_iKind < KSaveLevel || a_iKind > KSaveGlobalLoc)
        return 1;
    if (a_iKind == KSaveLevel)
        IKGrpLeader::Save(a_pFile, a_iKind);
    TransferRecord(a_pFile, a_iKind, false);
    return 1;
}

int CKGrpTrio::Load(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind < KSaveLevel || a_iKind > KSaveGlobalLoc)
        return 1;
    // The base part comes first because Save writes it first. If it fails, the trio's own fields
    // are not read at all.
    if (a_iKind == KSaveLevel && !IKGrpLeader::Load(a_pFile, a_iKind))
        return 0;
    if (!TransferRecord(a_pFile, a_iKind, true))
        return 0;
    // Two different human heroes: the switch and the queries index by them.
    if (m_u8Leader > 1 || m_u8Tracker > 1 || m_u8Leader == m_u8Tracker)
        return 0;
    // Reached only with leader and tracker as 0 and 1, in either order, and with the whole record
    // read, so the restart works on the loaded values.
    OnLifeRestart();
    return 1;
}
