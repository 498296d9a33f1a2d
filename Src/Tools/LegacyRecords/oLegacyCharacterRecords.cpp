/*
 * Turns filled-in character and scenery values into flat byte records. The functions share no
 * state: each makes its own builder, appends the hook or hook life bytes first, then its fields,
 * and returns the finished buffer. No field is tagged or named in the output, so the order and
 * width of the append calls are the format.
 */
#include "Tools/LegacyRecords/oLegacyCharacterRecords.h"

#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"

std::vector<std::uint8_t> oLegacyWalkingCharacterData(const oSLegacyWalkingCharacterRecord& a_rRecord)
{
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacyHookData(a_rRecord.m_oHook)).U8(a_rRecord.m_uBoneIndex);
    for (float f : a_rRecord.m_afTuning)
        o.F32(f);
    for (float f : a_rRecord.m_afHome)
        o.F32(f);
    o.U32(a_rRecord.m_uAnimations).U32(a_rRecord.m_uPath).U32(a_rRecord.m_uNodeFx).U32(a_rRecord.m_uSound);
    for (std::uint32_t u : a_rRecord.m_auAvoidanceWords)
        o.U32(u);
    o.F32(a_rRecord.m_fAvoidanceRadius).U8(a_rRecord.m_uReturning).U8(a_rRecord.m_uRepeating).U8(a_rRecord.m_uGround);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyAnimatedCharacterData(const oSLegacyAnimatedCharacterRecord& a_rRecord)
{
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacyHookData(a_rRecord.m_oHook)).U32(a_rRecord.m_uAnimations).U32(a_rRecord.m_uShadow).U32(a_rRecord.m_uCollision);
    // Four rows of three floats become sixteen words, each row closed by a fourth word: row 0
    // takes the placement flags, the others 0. Row 2, column 1 reads m_afPlacement[7].
    for (std::size_t uRow = 0; uRow < 4; ++uRow)
    {
        for (std::size_t i = 0; i < 3; ++i)
            o.F32(a_rRecord.m_afPlacement[uRow * 3 + i]);
        o.U32(uRow == 0 ? a_rRecord.m_uPlacementFlags : 0);
    }
    for (const std::array<float, 3>* p : {&a_rRecord.m_afZoneCentre, &a_rRecord.m_afZoneHalfSize, &a_rRecord.m_afWanted, &a_rRecord.m_afCurrent})
        for (float f : *p)
            o.F32(f);
    o.F32(a_rRecord.m_fTurnRate).F32(a_rRecord.m_fArriveTolerance).F32(a_rRecord.m_fSpeed).F32(a_rRecord.m_fPull);
    o.F32(a_rRecord.m_fMinTurnDot).U8(a_rRecord.m_uSector);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyMovableCharacterData(const oSLegacyMovableCharacterRecord& a_rRecord)
{
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacyHookData(a_rRecord.m_oHook));
    // Without tuning the record stops at the hook bytes, so the flags, animations and home set in
    // the struct are dropped too.
    if (!a_rRecord.m_bTuning)
        return o.Take();
    o.U8(a_rRecord.m_uFlags).U32(a_rRecord.m_uAnimations);
    for (float f : a_rRecord.m_afHome)
        o.F32(f);
    o.F32(a_rRecord.m_fSpeed).F32(a_rRecord.m_fTurnSpeed).F32(a_rRecord.m_fWalkMin).F32(a_rRecord.m_fWalkMax);
    o.F32(a_rRecord.m_fHeadingSpread).F32(a_rRecord.m_fStopChance).F32(a_rRecord.m_fStopMin).F32(a_rRecord.m_fStopMax);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyBackGroundData(const oSLegacyHookRecord& a_rHook, float a_fFollow)
{
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacyHookData(a_rHook));
    // Zero is a real factor and is written; the default of -1 adds nothing. The negated test also
    // lets a NaN through to the record.
    if (!(a_fFollow < 0.0f))
        o.F32(a_fFollow);
    return o.Take();
}

std::vector<std::uint8_t> oLegacySkyLifeData(std::uint32_t a_uHook, std::uint32_t a_uNextLife, std::uint32_t a_uFlags,
                                             std::uint32_t a_uColourA, std::uint32_t a_uColourB)
{
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacyHookLifeData(a_uHook, a_uNextLife, a_uFlags)).U32(a_uColourA).U32(a_uColourB);
    return o.Take();
}
