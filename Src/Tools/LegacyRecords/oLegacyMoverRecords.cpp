/*
 * Turns the lift, rolling stone and bumper records into flat byte vectors of object data. Each
 * function makes its own builder, puts the hook record's bytes first, appends the fields one after
 * another and returns the result of Take, so calls share no state. No field name, tag or count is
 * written here: the order and width of the builder calls are the format, and swapping two of them
 * changes what a reader finds at those places.
 */
#include "Tools/LegacyRecords/oLegacyMoverRecords.h"

#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"

std::vector<std::uint8_t> oLegacyLifterData(const oSLegacyLifterRecord& a_rLifter)
{
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacyHookData(a_rLifter.m_oHook));
    o.U32(a_rLifter.m_uSquad).U32(a_rLifter.m_uGround).U32(a_rLifter.m_uKept).U32(a_rLifter.m_uColumn);
    o.U32(a_rLifter.m_uPlatform).U32(a_rLifter.m_uSounds);
    o.F32(a_rLifter.m_fLowHeight).F32(a_rLifter.m_fHighHeight).F32(a_rLifter.m_fSpringK);
    o.F32(a_rLifter.m_fSpringDamping).F32(a_rLifter.m_fSinkSpeed);
    for (float f : a_rLifter.m_afZone)
        o.F32(f);
    for (std::uint16_t u : a_rLifter.m_auEvents)
        o.U16(u);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyRollingStoneData(const oSLegacyRollingStoneRecord& a_rStone)
{
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacyHookData(a_rStone.m_oHook));
    o.U32(a_rStone.m_uPath).U32(a_rStone.m_uBody).U32(a_rStone.m_uDebris).U32(a_rStone.m_uSounds);
    o.U32(a_rStone.m_uCompanion);
    o.F32(a_rStone.m_fSlopeFactor).F32(a_rStone.m_fDrag).F32(a_rStone.m_fStartSpeed).F32(a_rStone.m_fMaxSpeed);
    o.F32(a_rStone.m_fStopSpeed).F32(a_rStone.m_fRadius).F32(a_rStone.m_fStartDistance).F32(a_rStone.m_fDebrisSpeed);
    o.U32(a_rStone.m_uContactKind).U16(a_rStone.m_uBreakEvent);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyBumperData(const oSLegacyBumperRecord& a_rBumper)
{
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacyHookData(a_rBumper.m_oHook));
    o.U32(a_rBumper.m_uBounceData).U32(a_rBumper.m_uMover).U32(a_rBumper.m_uAnims).U32(a_rBumper.m_uSounds);
    // The 16-bit event stands between the last reference and the floats, unlike the rolling
    // stone's, which closes its record.
    o.U32(a_rBumper.m_uBody).U32(a_rBumper.m_uSpare).U16(a_rBumper.m_uBounceEvent);
    o.F32(a_rBumper.m_fMinSpeed).F32(a_rBumper.m_fBounceSpeed).F32(a_rBumper.m_fBounceFactor).U8(a_rBumper.m_uFlags);
    return o.Take();
}
