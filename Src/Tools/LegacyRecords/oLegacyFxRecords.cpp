#include "Tools/LegacyRecords/oLegacyFxRecords.h"

#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"

std::vector<std::uint8_t> oLegacyFxServiceData(const oSLegacyFxServiceRecord& a_rService)
{
    oCLegacyRecordBuilder o;
    o.U8(std::uint8_t(a_rService.m_vPools.size()));
    for (const oSLegacyFxPoolRecord& r : a_rService.m_vPools)
        o.U32(r.m_uClassWord).U8(r.m_uCount).U8(r.m_uFirst);
    o.U8(std::uint8_t(a_rService.m_vInstances.size()));
    for (const std::uint32_t u : a_rService.m_vInstances)
        o.U32(u);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyNodeFxData(std::uint32_t a_uNode)
{
    oCLegacyRecordBuilder o;
    o.U32(a_uNode);
    return o.Take();
}
