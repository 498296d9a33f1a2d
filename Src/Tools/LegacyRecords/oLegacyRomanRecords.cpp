/*
 * Flattens filled-in records into the byte streams of their objects. Each function appends to its
 * own oCLegacyRecordBuilder and returns the bytes through Take, so no state is shared between
 * calls. The order of the append calls is the layout: a swapped, dropped or retyped write shifts
 * the fields after it.
 */
#include "Tools/LegacyRecords/oLegacyRomanRecords.h"

#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"

std::vector<std::uint8_t> oLegacyJumpingRomanData(const oSLegacyJumpingRomanRecord& a_rRoman)
{
    const oSLegacyJumpingRomanRecord& r = a_rRoman;
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacySquadSeizablePrefix(r.m_oEnemy, r.m_oSeizable));
    o.U32(r.m_uRefA).U32(r.m_uRefB);
    oLegacyWriteAttachPoint(o, r.m_oCarryPoint);
    oLegacyWriteAttachPoint(o, r.m_oSecondPoint);
    o.U32(r.m_uAnims).U32(r.m_uSounds).U32(r.m_uStrikeVolume);
    o.F32(r.m_fProbeUpRest).F32(r.m_fProbeDownRest).U32(r.m_uSpare).U32(r.m_uJumpWord);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyJumpingRomanCpntData(const oSLegacyJumpingRomanCpntRecord& a_rCpnt)
{
    const oSLegacyJumpingRomanCpntRecord& c = a_rCpnt;
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacySeizableEnemyCpntData(c.m_oBase, true));
    o.F32(c.m_fStrikeRadius).U32(c.m_uStrikeBone);
    for (float f : c.m_afStrikeOffset)
        o.F32(f);
    // Written in index order because the array already holds the stored order; sorting it here
    // would swap elements 2 and 3.
    for (float f : c.m_afStoredSpare)
        o.F32(f);
    o.F32(c.m_fLeapRange).F32(c.m_fRetreatRange).F32(c.m_fLeapHeight).F32(c.m_fLeapSpeed);
    o.F32(c.m_fHiddenTime).F32(c.m_fLandPause).F32(c.m_fLandScatter).F32(c.m_fEngageRange);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyMobileTowerCpntData(const oSLegacyMobileTowerCpntRecord& a_rCpnt)
{
    const oSLegacyMobileTowerCpntRecord& c = a_rCpnt;
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacyEnemyCpntData(c.m_oBase));
    o.U8(c.m_uSideThreshold);
    // The arrays have fixed sizes, so no count is written: changing a length in the header changes
    // the layout.
    for (float f : c.m_afTuning)
        o.F32(f);
    o.U8(c.m_uVolleys).F32(c.m_fVolleyPause);
    for (std::uint8_t u : c.m_auBytes)
        o.U8(u);
    o.F32(c.m_fSpinRate);
    for (std::uint8_t u : c.m_auPieceCodes)
        o.U8(u);
    o.U8(c.m_uSideCode);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyMobileTowerData(const oSLegacyMobileTowerRecord& a_rTower)
{
    const oSLegacyMobileTowerRecord& t = a_rTower;
    const oSLegacyEnemyRecord& e = t.m_oEnemy;
    oCLegacyRecordBuilder o;
    // Only the hook part of the enemy goes first. The rest follows the tower's own fields, through
    // oLegacyWriteSquadEnemyFields, whereas the jumping Roman starts with its whole enemy and
    // seizable prefix.
    o.Bytes(oLegacyHookData(e.m_oHook));
    for (std::uint32_t u : t.m_auNodes)
        o.U32(u);
    for (const oSLegacyAttachPoint& r : t.m_aAttachPoints)
        oLegacyWriteAttachPoint(o, r);
    for (std::uint32_t u : t.m_auParts)
        o.U32(u);
    for (std::uint32_t u : t.m_auExplosion)
        o.U32(u);
    o.U32(t.m_uExplosionSounds);
    oLegacyWriteSquadEnemyFields(o, e);
    return o.Take();
}
