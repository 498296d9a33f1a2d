#include "Tools/LegacyRecords/oLegacyFireRecords.h"

#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"

std::vector<std::uint8_t> oLegacyHearthData(const oSLegacyHearthRecord& a_rHearth)
{
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacyHookData(a_rHearth.m_oHook)).U32(a_rHearth.m_uSounds).U32(a_rHearth.m_uFireNode);
    for (std::uint16_t u : a_rHearth.m_auEvents)
        o.U16(u);
    o.F32(a_rHearth.m_fOfferRadius).F32(a_rHearth.m_fMarkerSize);
    for (float f : a_rHearth.m_afFlameOffset)
        o.F32(f);
    for (float f : a_rHearth.m_afKept)
        o.F32(f);
    return o.Take();
}
