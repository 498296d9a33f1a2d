/*
 * Writes the data of the heroes, the player's saves, slide paths, the trio group and its life,
 * checkpoints and the parkour stele. The hero functions share one writer for the common part and
 * append their own tails to the same builder, so a tail's offset depends on the length of that
 * part. For heroes and the trio an integer kind chooses the form: kind 0 includes the hook or
 * group record and the level-only blocks, other kinds leave these out. Nothing in the bytes marks
 * a field, so one without a member still has to be written, as zero.
 */
#include "Tools/LegacyRecords/oLegacyHeroRecords.h"

#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"

namespace
{
// Reads a_iCount values without a check of its own, so the count may not exceed the array behind
// the pointer. Callers give it as a literal, which has to follow when an array changes size.
void HeroRecordFloats(oCLegacyRecordBuilder& a_rOut, const float* a_pValues, int a_iCount)
{
    for (int i = 0; i < a_iCount; ++i)
        a_rOut.F32(a_pValues[i]);
}

// Also serves for float fields, since 0.0f has the same four zero bytes as the word 0. The count
// is in words, so byte fields need their own U8(0).
void HeroRecordZeros(oCLegacyRecordBuilder& a_rOut, int a_iWords)
{
    for (int i = 0; i < a_iWords; ++i)
        a_rOut.U32(0);
}

// Writes the part common to all heroes. It only appends and leaves taking the result to the
// caller, which lets the caller add a tail. The kind matters twice, for the hook record at the
// start and for the start placement in the middle; the other fields are the same in both forms.
void HeroRecordWrite(oCLegacyRecordBuilder& a_rOut, const oSLegacyHeroRecord& a_rHero, int a_iKind)
{
    const oSLegacyHeroRecord& h = a_rHero;
    if (a_iKind == 0)
        a_rOut.Bytes(oLegacyHookData(h.m_oHook));
    a_rOut.U32(h.m_uGroup).U8(h.m_uAbsent).U8(h.m_uKeepPlacement);
    a_rOut.F32(h.m_fIdleVariantDelay).F32(h.m_fIdleVariantChance).U32(0);
    // Bounce speed and control, jump-to-position and grace times.
    HeroRecordZeros(a_rOut, 4);
    a_rOut.F32(h.m_fStepHeight).F32(h.m_fCollisionHeight).U32(h.m_uHeightNode);
    // Swim depth, buoyancy depth, drag, thrust, top speed, held wet depth.
    HeroRecordZeros(a_rOut, 6);
    a_rOut.F32(h.m_fFloatDepth).F32(h.m_fSwimAlignSpeed);
    // Fast top speed, fast thrust, thrust rate.
    HeroRecordZeros(a_rOut, 3);
    a_rOut.U32(h.m_uAnimDict).F32(h.m_fRunAnimRateSpread);
    // Combo push speeds and decays, aim and air ranges.
    HeroRecordZeros(a_rOut, 8);
    a_rOut.U32(h.m_uGrabBranch);
    HeroRecordFloats(a_rOut, h.m_afPunchAnimRate.data(), 3);
    a_rOut.U8(0);
    // Voice interval, attacker memory; the harmful ground's push decay,
    // push and hop speeds and damages.
    HeroRecordZeros(a_rOut, 2);
    a_rOut.F32(h.m_fHazardPushDecay);
    HeroRecordFloats(a_rOut, h.m_afHazardPushSpeed.data(), 4);
    HeroRecordFloats(a_rOut, h.m_afHazardHopSpeed.data(), 4);
    a_rOut.U8(h.m_auHazardDamage[0]).U8(h.m_auHazardDamage[1]).U8(h.m_auHazardDamage[2]).U32(0);
    a_rOut.U32(h.m_uBodyVolumeLow)
        .F32(h.m_fCollisionRadius)
        .U32(0)
        .U32(h.m_uBodyVolumeHigh)
        .U32(h.m_uBodyWall);
    HeroRecordZeros(a_rOut, 2);
    a_rOut.U32(h.m_uFxNode).U32(h.m_uFxSet).U32(h.m_uSoundDict);
    HeroRecordZeros(a_rOut, 3);
    // Other kinds go straight from the zeros above to the punch buffer. The three byte arrays must
    // hold at least 20 bytes each, as the length is fixed here.
    if (a_iKind == 0)
    {
        for (const auto& rPosition : h.m_aafStartPos)
            HeroRecordFloats(a_rOut, rPosition.data(), 3);
        for (const auto& rDirection : h.m_aafStartDir)
            HeroRecordFloats(a_rOut, rDirection.data(), 3);
        a_rOut.Bytes(h.m_auStartTracker.data(), 20);
        a_rOut.Bytes(h.m_auStartControl.data(), 20);
        a_rOut.Bytes(h.m_auStartKeepPlacement.data(), 20);
    }
    // Rows 59-84: punch buffer, then target search, swings, leaps and fight
    // tuning to the reserved word before the hand.
    a_rOut.F32(h.m_fPunchBuffer);
    // Together with the punch buffer, row 59, these 25 words fill the rows up to 84.
    HeroRecordZeros(a_rOut, 25);
    // Rows 85 to 90; the four zeros after them are rows 91 to 94, which brings the next group to
    // row 95.
    a_rOut.U32(h.m_uHandNode).F32(h.m_fBlockPushSpeed);
    a_rOut.F32(h.m_fBlockPushScale).F32(h.m_fApproachTime).F32(h.m_fApproachRange).F32(h.m_fApproachAngle);
    // Group value, bumper (3).
    HeroRecordZeros(a_rOut, 4);
    // Rows 95-116: following by the path grid (off), the formation, the
    // follow speeds and the trail.
    a_rOut.U8(0).F32(h.m_fFollowDistance).F32(h.m_fFollowDistanceFast);
    // Spacing, speed factor and bias, two reserved words.
    HeroRecordZeros(a_rOut, 5);
    a_rOut.F32(h.m_fFollowLimit).F32(h.m_fArriveRadius).U32(0).F32(h.m_fFollowTurnRate);
    HeroRecordZeros(a_rOut, 2);
    HeroRecordFloats(a_rOut, h.m_afFollowSpeeds.data(), 8);
    a_rOut.F32(h.m_fFollowRatio).F32(h.m_fFollowDistanceB).U32(0).F32(h.m_fFollowAngle);
    a_rOut.F32(h.m_fNearLeaderDistance).U8(h.m_uTrailLag).U8(0);
    // Rows 117-130.
    HeroRecordZeros(a_rOut, 5);
    // Rows 117 to 130 are five words, this byte and eight words, 53 bytes in all. Writing the byte
    // as a word would move everything after it by three bytes.
    a_rOut.U8(0);
    HeroRecordZeros(a_rOut, 8);
    a_rOut.U8(0);
    HeroRecordFloats(a_rOut, h.m_afSpeedByClass.data(), 16);
    HeroRecordFloats(a_rOut, h.m_afAcceleration.data(), 2);
    // Slope and slip tuning.
    HeroRecordZeros(a_rOut, 9);
    HeroRecordFloats(a_rOut, h.m_afJumpSpeed.data(), 5);
    a_rOut.F32(h.m_fGravity).F32(h.m_fMaxFallSpeed).U32(0);
    HeroRecordFloats(a_rOut, h.m_afTurnRate.data(), 16);
    // Lean and tilt, the reserved word.
    HeroRecordZeros(a_rOut, 4 + 1);
    HeroRecordFloats(a_rOut, h.m_afSlide.data(), 21);
    for (std::uint32_t uWord : h.m_auSlideWords)
        a_rOut.U32(uWord);
    a_rOut.U32(h.m_uShadow).U32(h.m_uTrailSource).F32(h.m_fTrailWidth);
}
} // namespace

std::vector<std::uint8_t> oLegacyHeroData(const oSLegacyHeroRecord& a_rHero, int a_iKind)
{
    oCLegacyRecordBuilder oOut;
    HeroRecordWrite(oOut, a_rHero, a_iKind);
    return oOut.Take();
}

std::vector<std::uint8_t> oLegacyTorvikData(const oSLegacyHeroRecord& a_rHero,
                                            const oSLegacyTorvikTail& a_rTail, int a_iKind)
{
    oCLegacyRecordBuilder oOut;
    // The common part must come first, because the tail's 24 floats follow directly on the trail
    // width.
    HeroRecordWrite(oOut, a_rHero, a_iKind);
    HeroRecordFloats(oOut, a_rTail.m_afValues.data(), 24);
    oOut.U32(a_rTail.m_uWord);
    for (std::uint32_t uRef : a_rTail.m_auRefsA)
        oOut.U32(uRef);
    oOut.U32(a_rTail.m_uWordB).U32(a_rTail.m_uWordC);
    for (std::uint32_t uRef : a_rTail.m_auRefsB)
        oOut.U32(uRef);
    return oOut.Take();
}

std::vector<std::uint8_t> oLegacyGrumboData(const oSLegacyHeroRecord& a_rHero,
                                            const oSLegacyGrumboTail& a_rTail, int a_iKind)
{
    oCLegacyRecordBuilder oOut;
    HeroRecordWrite(oOut, a_rHero, a_iKind);
    oOut.F32(a_rTail.m_fPropAttachParam);
    for (std::uint32_t uRef : a_rTail.m_auProps)
        oOut.U32(uRef);
    oOut.F32(a_rTail.m_fExtraParam).F32(a_rTail.m_fBodySize).F32(a_rTail.m_fBodySizeLeading);
    for (std::uint32_t uRef : a_rTail.m_auRefs)
        oOut.U32(uRef);
    return oOut.Take();
}

std::vector<std::uint8_t> oLegacyWuffelData(const oSLegacyHeroRecord& a_rHero,
                                            const oSLegacyWuffelTail& a_rTail, int a_iKind)
{
    oCLegacyRecordBuilder oOut;
    HeroRecordWrite(oOut, a_rHero, a_iKind);
    oOut.F32(a_rTail.m_fDogParam).U32(a_rTail.m_uHeldVolume).U32(a_rTail.m_uExtraRef);
    oOut.F32(a_rTail.m_fBiteSideDistance).F32(a_rTail.m_fBiteLeapDistance).F32(a_rTail.m_fBiteLeapTime);
    // The tail adds 37 bytes, 12 + 12 + 13; the single flag byte is why that isn't a multiple of
    // four.
    oOut.F32(a_rTail.m_fLeaderRadius).U8(a_rTail.m_uDogFlag).U32(a_rTail.m_uFxA).U32(a_rTail.m_uFxB);
    return oOut.Take();
}

std::vector<std::uint8_t> oLegacyPlayerProgressData(const oSLegacyPlayerSave& a_rSave)
{
    oCLegacyRecordBuilder oOut;
    // Same field order as oLegacyTorvikProgressData, but the laurels, chapter values, minutes and
    // other fields which that function writes as constants come from the save. A change to the
    // layout has to be made in both.
    oOut.U32(a_rSave.m_uProgressFlags).U8(a_rSave.m_uRestoreMark);
    oOut.U32(a_rSave.m_uProgressA)
        .U32(a_rSave.m_uProgressB)
        .U32(a_rSave.m_uProgressC)
        .U32(a_rSave.m_uCheckpointsReached);
    oOut.U8(a_rSave.m_uLaurels).Bytes(a_rSave.m_auChapterLaurels.data(), 6).U8(a_rSave.m_uProgressE);
    oOut.U8(a_rSave.m_uCheckpointLevel).U32(a_rSave.m_uMoney);
    for (std::uint32_t uMoney : a_rSave.m_auChapterMoney)
        oOut.U32(uMoney);
    oOut.U32(a_rSave.m_uPlayMinutes).Bytes(a_rSave.m_auProgressH.data(), 11).U32(a_rSave.m_uProgressI);
    oOut.I32(a_rSave.m_iLastCheckpoint);
    return oOut.Take();
}

std::vector<std::uint8_t> oLegacyPlayerLevelStateData(const oSLegacyPlayerSave& a_rSave)
{
    oCLegacyRecordBuilder oOut;
    // The data takes 113 bytes: 4 for the hero states, 48 for four positions, 5 for power level
    // and multiplier, 12 for the headings, 8 for the times, 4 for the placement bytes and
    // checkpoint number, and 32 flags. oLegacyTorvikLevelStateData writes the same layout with
    // more constants.
    oOut.U32(a_rSave.m_uHeroStates);
    HeroRecordFloats(oOut, a_rSave.m_afRestartPos.data(), 12);
    oOut.U8(a_rSave.m_uPowerLevel).U32(a_rSave.m_uMoneyMultiplier);
    HeroRecordFloats(oOut, a_rSave.m_afRestartHeading.data(), 3);
    oOut.F32(a_rSave.m_fMoneyMultiplierTime).F32(a_rSave.m_fPowerUpTime);
    oOut.Bytes(a_rSave.m_auKeepPlacement.data(), 3).U8(a_rSave.m_uCheckpointNumber);
    oOut.Bytes(a_rSave.m_auFlags.data(), 32);
    return oOut.Take();
}

std::vector<std::uint8_t> oLegacySlidePathData(const oSLegacySlidePath& a_rPath)
{
    oCLegacyRecordBuilder oOut;
    // The mark count comes before two more fields, and the marks start after 16 bytes at 6 bytes
    // each: two marks make 28 bytes in all, none 16.
    oOut.U32(a_rPath.m_uPath).U32(std::uint32_t(a_rPath.m_vMarks.size())).F32(a_rPath.m_fLastParam);
    oOut.U32(a_rPath.m_uMessageTarget);
    for (const oSLegacySlideMark& rMark : a_rPath.m_vMarks)
        oOut.F32(rMark.m_fParam).U16(rMark.m_uEvent);
    return oOut.Take();
}

namespace
{
void TrioLightning(oCLegacyRecordBuilder& a_rOut, const oSLegacyTrioLightning& a_r)
{
    // The block takes 21 bytes: three floats, the flag byte, a float and the colour.
    a_rOut.F32(a_r.m_fDuration).F32(a_r.m_fWidthScale).F32(a_r.m_fLength).U8(a_r.m_uFlags);
    a_rOut.F32(a_r.m_fAnimationSpeed).U32(a_r.m_uColour);
}

// A texture field of none: the 16-bit length 0.
void TrioFlash(oCLegacyRecordBuilder& a_rOut, const oSLegacyTrioFlash& a_r)
{
    a_rOut.F32(a_r.m_fGrowth).F32(a_r.m_fFade).F32(a_r.m_fSize).F32(a_r.m_fStartHeight);
    // With length 0 no name bytes follow, so the colour comes right after and a flash always takes
    // 22 bytes.
    a_rOut.U16(0).U32(a_r.m_uColour);
}

void TrioFloats(oCLegacyRecordBuilder& a_rOut, int a_iCount)
{
    for (int i = 0; i < a_iCount; ++i)
        a_rOut.F32(0.0f);
}
} // namespace

std::vector<std::uint8_t> oLegacyTrioData(const oSLegacyTrioRecord& a_rTrio, int a_iKind)
{
    // Kind 0 adds four blocks: the group record at the start, two lightnings with the action
    // flash, the fight events, and the effects part after the marker lists. The fields between
    // them belong to both forms, so each test has to stay at its place.
    const bool bLevel = a_iKind == 0;
    oCLegacyRecordBuilder oOut;
    if (bLevel)
        oOut.Bytes(oLegacyGroupData(a_rTrio.m_oGroup));
    oOut.U8(a_rTrio.m_uLeader).U8(a_rTrio.m_uTracker);
    for (std::uint32_t u : a_rTrio.m_auHeroes)
        oOut.U32(u);
    for (std::uint32_t u : a_rTrio.m_auLives)
        oOut.U32(u);
    oOut.F32(a_rTrio.m_fBeamReach).U32(a_rTrio.m_uEnemyRoot).F32(a_rTrio.m_fTurnRateDeg).F32(a_rTrio.m_fSwitchBlendDistance);
    // The follow tuning is split: entries 0 to 7 go here and 8 to 10 only after the aura scales. A
    // single loop over the array would shift the aura fields.
    for (int i = 0; i < 8; ++i)
        oOut.F32(a_rTrio.m_afFollowTuning[std::size_t(i)]);
    oOut.F32(a_rTrio.m_fAuraScaleA).F32(a_rTrio.m_fAuraScaleB);
    TrioFloats(oOut, 2);
    oOut.F32(a_rTrio.m_fPowerUpAuraScale);
    for (int i = 8; i < 11; ++i)
        oOut.F32(a_rTrio.m_afFollowTuning[std::size_t(i)]);
    oOut.U32(a_rTrio.m_uRingNode);
    for (const auto& r : a_rTrio.m_aafRing)
        for (float f : r)
            oOut.F32(f);
    oOut.U32(a_rTrio.m_uRingSphere).U32(a_rTrio.m_uMarkerNode).U32(a_rTrio.m_uMarkerFx);
    for (std::uint32_t u : a_rTrio.m_auAuraNodes)
        oOut.U32(u);
    TrioFloats(oOut, 2);
    oOut.U32(a_rTrio.m_uScreenFilter);
    for (float f : a_rTrio.m_afFilterAlt)
        oOut.F32(f);
    for (float f : a_rTrio.m_afShakeAlt)
        oOut.F32(f);
    if (bLevel)
    {
        TrioLightning(oOut, a_rTrio.m_oLightningA);
        TrioLightning(oOut, a_rTrio.m_oLightningB);
        TrioFlash(oOut, a_rTrio.m_oFlashAction);
    }
    oOut.U32(a_rTrio.m_uSpare2);
    for (float f : a_rTrio.m_afSpare3)
        oOut.F32(f);
    for (float f : a_rTrio.m_afFight)
        oOut.F32(f);
    if (bLevel)
    {
        oOut.U16(a_rTrio.m_uFightEndEvent);
        for (std::uint16_t u : a_rTrio.m_auFightEvents)
            oOut.U16(u);
        oOut.U16(a_rTrio.m_uFollowEventA).U16(a_rTrio.m_uFollowEventB);
    }
    // Each list has its own count byte, so an empty one takes a single zero byte and a list may
    // hold at most 255 markers. A list of two takes 9 bytes.
    for (const std::vector<std::int32_t>& v : a_rTrio.m_avMarkers)
    {
        oOut.U8(std::uint8_t(v.size()));
        for (std::int32_t i : v)
            oOut.I32(i);
    }
    if (bLevel)
    {
        TrioFlash(oOut, a_rTrio.m_oFlashSparkle);
        oOut.U32(a_rTrio.m_uSparkleFx);
        for (float f : a_rTrio.m_afSparkleDelay)
            oOut.F32(f);
        for (float f : a_rTrio.m_afShake)
            oOut.F32(f);
        oOut.I32(a_rTrio.m_iShakeCount).U32(a_rTrio.m_uHaloNode);
        TrioFloats(oOut, 6 + 1 + 2); // halo tuning, fade rate, texture scroll
        oOut.U32(a_rTrio.m_uDiscA).U32(a_rTrio.m_uDiscB);
        TrioFloats(oOut, 3);
        oOut.U8(a_rTrio.m_uHaloAlpha).U32(a_rTrio.m_uPowerNodeA).U32(a_rTrio.m_uPowerNodeB);
        TrioFloats(oOut, 2); // push rate and radius
        oOut.U32(a_rTrio.m_uPowerNodeC);
        TrioFloats(oOut, 1 + 1 + 2); // node C period, filter speed and targets
        TrioFlash(oOut, a_rTrio.m_oFlashStart);
        TrioFloats(oOut, 1 + 2); // lightning time, fade amplitudes
        TrioLightning(oOut, a_rTrio.m_oLightningPower);
        oOut.U32(a_rTrio.m_uSoundList);
    }
    // These five floats close the data in every kind, which is why they stand outside the level
    // block.
    TrioFloats(oOut, 1 + 2 + 1 + 1); // sound delay, fade bases, fade back, spare
    return oOut.Take();
}

std::vector<std::uint8_t> oLegacyTrioLifeData(std::uint32_t a_uNextLife, std::uint32_t a_uGroup, std::uint32_t a_uFlags)
{
    oCLegacyRecordBuilder oOut;
    oOut.U32(a_uNextLife).U32(a_uGroup).U32(a_uFlags);
    return oOut.Take();
}

// --- Checkpoints and the parkour stele ---

std::vector<std::uint8_t> oLegacyCheckpointData(const oSLegacyCheckpointRecord& a_rStone)
{
    oCLegacyRecordBuilder oOut;
    oOut.Bytes(oLegacyHookData(a_rStone.m_oHook));
    for (std::uint32_t u : a_rStone.m_auRefs)
        oOut.U32(u);
    oOut.F32(a_rStone.m_fTouchRadius).F32(a_rStone.m_fExtra).F32(a_rStone.m_fTouchRadiusCopy);
    return oOut.Take();
}

std::vector<std::uint8_t> oLegacyCheckpointGroupData(const oSLegacyGroupRecord& a_rGroup, float a_fZoneRadius)
{
    oCLegacyRecordBuilder oOut;
    oOut.Bytes(oLegacyGroupData(a_rGroup)).F32(a_fZoneRadius);
    return oOut.Take();
}

std::vector<std::uint8_t> oLegacyParkourSteleData(const oSLegacyParkourSteleRecord& a_rStele)
{
    oCLegacyRecordBuilder oOut;
    oOut.Bytes(oLegacyHookData(a_rStele.m_oHook)).U16(a_rStele.m_uVersion);
    for (float f : a_rStele.m_afStartOffset)
        oOut.F32(f);
    // The area radius is a 16-bit whole number among float fields, so it can't carry a fraction.
    oOut.F32(a_rStele.m_fTimeLimit).F32(a_rStele.m_fBonusRadius).U16(a_rStele.m_uAreaRadius);
    for (float f : a_rStele.m_afEndOffset)
        oOut.F32(f);
    oOut.U8(a_rStele.m_uMode).U16(a_rStele.m_uEndEvent).U16(a_rStele.m_uStartEvent);
    oOut.U32(a_rStele.m_uStartFx).U32(a_rStele.m_uEndFx).U8(a_rStele.m_uNeedsTorvik).U8(a_rStele.m_uNeedsGrumbo);
    oOut.F32(a_rStele.m_fBronzeTime).F32(a_rStele.m_fSilverTime).F32(a_rStele.m_fGoldTime).U8(a_rStele.m_uSteleIndex);
    return oOut.Take();
}

std::vector<std::uint8_t> oLegacyParkourSteleSave(float a_fBestTime, bool a_bSwitchedOff)
{
    oCLegacyRecordBuilder oOut;
    // The save always takes 7 bytes: the constant 1 in two bytes, the best time, and the switch as
    // 1 or 0. In oLegacyParkourSteleData the 16-bit value after the hook record comes from the
    // record instead.
    oOut.U16(1).F32(a_fBestTime).U8(a_bSwitchedOff ? 1 : 0);
    return oOut.Take();
}
