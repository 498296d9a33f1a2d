/*
 * Writes the marker service's object data as nested counted lists, so an empty list is still
 * present as a zero count.
 */
#include "Tools/LegacyRecords/oLegacyMarkerRecords.h"

#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"

std::vector<std::uint8_t> oLegacyMarkerServiceData(const std::vector<std::vector<oSLegacyMarkerRecord>>& a_rLists)
{
    oCLegacyRecordBuilder o;
    o.U32(std::uint32_t(a_rLists.size()));
    for (const std::vector<oSLegacyMarkerRecord>& rList : a_rLists)
    {
        // A marker takes 12 + 1 + 1 + 2 = 16 bytes, and a heading of -1 is stored as 0xFF.
        o.U32(std::uint32_t(rList.size()));
        for (const oSLegacyMarkerRecord& r : rList)
            o.F32(r.m_afPosition[0])
                .F32(r.m_afPosition[1])
                .F32(r.m_afPosition[2])
                .U8(std::uint8_t(r.m_iHeading))
                .U8(std::uint8_t(r.m_iElevation))
                .U16(r.m_uWord);
    }
    return o.Take();
}
