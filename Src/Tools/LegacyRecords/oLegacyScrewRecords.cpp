/*
 * Writes the screw and crumbly zone records, each as the hook record followed by its own fields in
 * a fixed order. The float arrays go out by index, so reordering their values changes the meaning
 * of the stored record.
 */
#include "Tools/LegacyRecords/oLegacyScrewRecords.h"

#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"

std::vector<std::uint8_t> oLegacyCorkscrewData(const oSLegacyCorkscrewRecord& a_rS)
{
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacyHookData(a_rS.m_oHook));
    o.U32(a_rS.m_uGround).U32(a_rS.m_uSounds).I32(a_rS.m_iMarker).U16(a_rS.m_uApproachEvent).U16(a_rS.m_uTopEvent);
    for (float f : a_rS.m_afValues)
        o.F32(f);
    return o.Take();
}

// Two markers and nine floats make this part 56 bytes, against 44 in oLegacyCorkscrewData, so the
// two layouts are not interchangeable.
std::vector<std::uint8_t> oLegacyCorkscrew2Data(const oSLegacyCorkscrew2Record& a_rS)
{
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacyHookData(a_rS.m_oHook));
    o.U32(a_rS.m_uGround).U32(a_rS.m_uSounds).I32(a_rS.m_iMarkerBottom).I32(a_rS.m_iMarkerTop);
    o.U16(a_rS.m_uEventA).U16(a_rS.m_uEventB);
    for (float f : a_rS.m_afValues)
        o.F32(f);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyCrumblyZoneData(const oSLegacyCrumblyZoneRecord& a_rZ)
{
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacyHookData(a_rZ.m_oHook));
    for (std::uint32_t u : a_rZ.m_auRefs)
        o.U32(u);
    o.F32(a_rZ.m_fDebrisSize).F32(a_rZ.m_fDebrisSpread).F32(a_rZ.m_fDebrisHeight);
    o.U16(a_rZ.m_uPathSector).U16(a_rZ.m_uBreakEvent);
    return o.Take();
}
