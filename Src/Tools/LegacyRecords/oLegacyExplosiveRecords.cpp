/*
 * Writes the object data of the two explosives field by field behind the hook record; no field
 * carries a tag or count, so the order and width of the calls alone fix where each value lies.
 */
#include "Tools/LegacyRecords/oLegacyExplosiveRecords.h"

#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"

std::vector<std::uint8_t> oLegacyPowderKegData(const oSLegacyPowderKegRecord& a_rKeg)
{
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacyHookData(a_rKeg.m_oHook)).U32(a_rKeg.m_uGround).U32(a_rKeg.m_uBody).U32(a_rKeg.m_uFuseSound);
    o.U32(a_rKeg.m_uKept).U16(a_rKeg.m_uLitEvent).U16(a_rKeg.m_uExplodedEvent);
    o.F32(a_rKeg.m_fFuseTime).F32(a_rKeg.m_fLightRadius).F32(a_rKeg.m_fKept).F32(a_rKeg.m_fMarkerSize);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyExplosiveData(const oSLegacyExplosiveRecord& a_rExplosive)
{
    const oSLegacyExplosiveRecord& r = a_rExplosive;
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacyHookData(r.m_oHook));
    for (std::uint32_t u : r.m_auFx)
        o.U32(u);
    for (std::uint32_t u : r.m_auNodes)
        o.U32(u);
    // The three references stay in front of the two 16-bit events, and the state byte closes the
    // record after the floats; moving one shifts all that follows.
    o.U32(r.m_uGround).U32(r.m_uWall).U32(r.m_uSounds).U16(r.m_uArmEvent).U16(r.m_uExplodeEvent);
    o.F32(r.m_fArmTime).F32(r.m_fBlastTime).F32(r.m_fBlastEndScale).F32(r.m_fKept).F32(r.m_fShellHeight);
    o.F32(r.m_fBlastGrowth).F32(r.m_fBlastSpin).U8(r.m_uState);
    return o.Take();
}
