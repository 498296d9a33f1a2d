/*
 * Writes the records of the jet-pack Roman, its component and its squad. Each starts with bytes
 * from a more general record function and then adds its own fields in a fixed order, which is the
 * only thing that identifies them in the output.
 */
#include "Tools/LegacyRecords/oLegacyJetPackRecords.h"

#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"

std::vector<std::uint8_t> oLegacyJetPackRomanData(const oSLegacyJetPackRomanRecord& a_rRoman)
{
    const oSLegacyJetPackRomanRecord& r = a_rRoman;
    const oSLegacyEnemyRecord& e = r.m_oEnemy;
    oCLegacyRecordBuilder o;
    // Only the hook part goes first; the enemy's remaining fields follow the Roman's own, through
    // oLegacyWriteSquadEnemyFields at the end.
    o.Bytes(oLegacyHookData(e.m_oHook));
    for (std::uint32_t u : r.m_auParts)
        o.U32(u);
    oLegacyWriteAttachPoint(o, r.m_oNozzlePoint);
    oLegacyWriteAttachPoint(o, r.m_oLaunchPoint);
    o.U32(r.m_uShotKind).U32(r.m_uAnims).U32(r.m_uSounds);
    oLegacyWriteSquadEnemyFields(o, e);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyJetPackRomanCpntData(const oSLegacyJetPackRomanCpntRecord& a_rCpnt)
{
    const oSLegacyJetPackRomanCpntRecord& c = a_rCpnt;
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacyEnemyCpntData(c.m_oBase));
    o.F32(c.m_fWanderSpeed).F32(c.m_fFlightSpeed).F32(c.m_fRiseSpeed).F32(c.m_fTumbleSpeed);
    o.F32(c.m_fAttackTurnRate).F32(c.m_fFastTurnRate).F32(c.m_fCeilingFraction).F32(c.m_fTumbleTime);
    o.F32(c.m_fHearthWait).F32(c.m_afStored[0]).F32(c.m_afStored[1]);
    o.U8(c.m_uDouseNear).U8(c.m_uDouseFar).F32(c.m_fFlameStrength).U8(c.m_uFlameCount);
    o.F32(c.m_fHearthHeight).F32(c.m_fAttackHeight).F32(c.m_fAttackLead).F32(c.m_fFastTurnTime);
    o.F32(c.m_fAttackRunTime).F32(c.m_fShotSpeed).F32(c.m_fShotRange).F32(c.m_fShotCooldown);
    return o.Take();
}

std::vector<std::uint8_t> oLegacySquadJetPackData(const oSLegacySquadJetPackRecord& a_rSquad)
{
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacySquadEnemyData(a_rSquad.m_oSquad));
    // The count is 16 bits wide, so the list must stay below 65536 targets. The three trails
    // further down are a fixed array and get no count.
    o.U16(std::uint16_t(a_rSquad.m_vTargets.size()));
    for (std::uint32_t u : a_rSquad.m_vTargets)
        o.U32(u);
    o.F32(a_rSquad.m_fSendPeriod).U8(a_rSquad.m_uJetFlags).U8(a_rSquad.m_uJetByte);
    for (std::uint32_t u : a_rSquad.m_auTrails)
        o.U32(u);
    return o.Take();
}
