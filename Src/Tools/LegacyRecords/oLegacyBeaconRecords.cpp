/*
 * Turns beacon service, beacon and kluster records into the flat bytes of their object data. Each
 * writer fills its own oCLegacyRecordBuilder in a fixed field order and returns what Take gives.
 * The beacon writer puts no count in front, so its result can serve as a set's m_vData. Run
 * oLegacyBeaconSizeSector on a sector before writing the service, so that its sizes match its
 * klusters.
 */
#include "Tools/LegacyRecords/oLegacyBeaconRecords.h"

#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"

std::vector<std::uint8_t> oLegacyBeaconServiceData(const oSLegacyBeaconServiceRecord& a_rService)
{
    oCLegacyRecordBuilder o;
    o.U8(a_rService.m_uMinimumCycle).U32(std::uint32_t(a_rService.m_vKinds.size()));
    for (const oSLegacyBeaconKind& r : a_rService.m_vKinds)
        o.U8(r.m_auSpare[0]).U8(r.m_auSpare[1]).U8(r.m_uSlot).U8(r.m_uKindId).U8(r.m_uKeepsState).U32(r.m_uOwner);
    o.U32(std::uint32_t(a_rService.m_vSectors.size()));
    // The test compares before it decrements, so the body sees size - 1 down to 0 and an empty
    // list is skipped.
    for (std::size_t i = a_rService.m_vSectors.size(); i-- > 0;)
    {
        const oSLegacyBeaconSector& r = a_rService.m_vSectors[i];
        o.U32(r.m_uSetCount).U32(r.m_uTableBytes).U32(r.m_uDataBytes).U32(r.m_uBitCount);
        // Rounds up to whole bytes: 9 bits give (9 + 7) / 8 = 2, and 0 bits give 0.
        const std::size_t uBytes = (std::size_t(r.m_uBitCount) + 7) / 8;
        for (std::size_t j = 0; j < uBytes; ++j)
            o.U8(j < r.m_vBits.size() ? r.m_vBits[j] : std::uint8_t(0));
        o.U32(std::uint32_t(r.m_vKlusters.size()));
        for (const std::uint32_t u : r.m_vKlusters)
            o.U32(u);
    }
    return o.Take();
}

std::vector<std::uint8_t> oLegacyBeaconRecords(const std::vector<oSLegacyBeacon>& a_rBeacons)
{
    oCLegacyRecordBuilder o;
    // The casts keep the two's-complement bits: -25, which is -2.5 units, goes out as 0xFFE7.
    for (const oSLegacyBeacon& r : a_rBeacons)
        o.U16(std::uint16_t(r.m_aiPosition[0]))
            .U16(std::uint16_t(r.m_aiPosition[1]))
            .U16(std::uint16_t(r.m_aiPosition[2]))
            .U16(r.m_uParameter);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyBeaconKlusterData(const oSLegacyBeaconKlusterRecord& a_rKluster)
{
    oCLegacyRecordBuilder o;
    o.U32(a_rKluster.m_uNext);
    for (const float f : a_rKluster.m_afCentre)
        o.F32(f);
    o.F32(a_rKluster.m_fRadius).F32(a_rKluster.m_fSpare);
    std::uint16_t uSets = 0;
    for (const auto& rSlot : a_rKluster.m_vSlots)
        uSets = std::uint16_t(uSets + (rSlot ? 1 : 0));
    o.U16(std::uint16_t(a_rKluster.m_vSlots.size())).U16(a_rKluster.m_uSetCount.value_or(uSets));
    for (const auto& rSlot : a_rKluster.m_vSlots)
    {
        o.U8(rSlot ? 1 : 0);
        if (!rSlot)
            continue;
        const oSLegacyBeaconSetRecord& r = *rSlot;
        o.U32(r.m_uCount)
            .U8(r.m_uBytesPerBeacon)
            .U8(r.m_uStateBits)
            .U8(r.m_uOwnerParameter)
            .U8(r.m_uSector)
            .U32(r.m_uKluster)
            .U8(r.m_uKindSlot)
            .U16(r.m_uBitOffset);
        // A count of 0 ends the set at m_uBitOffset, and any m_vData it holds is dropped.
        if (r.m_uCount != 0)
            o.U32(r.m_uOwner).U32(r.m_uSkipped).Bytes(r.m_vData);
    }
    return o.Take();
}

void oLegacyBeaconSizeSector(oSLegacyBeaconSector& a_rSector,
                             const std::vector<oSLegacyBeaconKlusterRecord>& a_rKlusters)
{
    // Starting from zero lets a sector be sized again without adding to the old totals.
    a_rSector.m_uSetCount = a_rSector.m_uTableBytes = a_rSector.m_uDataBytes = 0;
    for (const oSLegacyBeaconKlusterRecord& rKluster : a_rKlusters)
    {
        // Empty slots count too: slots of set, none, set add 3 here but 2 to m_uSetCount.
        a_rSector.m_uTableBytes += std::uint32_t(rKluster.m_vSlots.size());
        for (const auto& rSlot : rKluster.m_vSlots)
            if (rSlot)
            {
                ++a_rSector.m_uSetCount;
                a_rSector.m_uDataBytes += rSlot->m_uCount * rSlot->m_uBytesPerBeacon;
            }
    }
}
