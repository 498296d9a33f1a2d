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
