/*
 * Flattens the three runs of event records into parallel tables: the run sizes, the listener
 * total, a count and required byte per event, then all listener words and last all message words,
 * with each pass walking the runs in the same order so that entries line up by position.
 */
#include "Tools/LegacyRecords/oLegacyEventRecords.h"

#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"

std::vector<std::uint8_t> oLegacyEventServiceData(const oSLegacyEventServiceRecord& a_rService)
{
    const std::vector<oSLegacyEventRecord>* apRuns[3] = {&a_rService.m_vAnyInput, &a_rService.m_vAccumulating,
                                                         &a_rService.m_vSameFrame};
    oCLegacyRecordBuilder o;
    std::uint16_t uListeners = 0;
    for (const auto* pRun : apRuns)
    {
        o.U16(std::uint16_t(pRun->size()));
        for (const oSLegacyEventRecord& r : *pRun)
            uListeners = std::uint16_t(uListeners + r.m_vListeners.size());
    }
    o.U16(uListeners);
    for (const auto* pRun : apRuns)
        for (const oSLegacyEventRecord& r : *pRun)
            o.U8(std::uint8_t(r.m_vListeners.size())).U8(r.m_uRequired);
    for (const auto* pRun : apRuns)
        for (const oSLegacyEventRecord& r : *pRun)
            for (const std::uint32_t u : r.m_vListeners)
                o.U32(u);
    // The listeners set the length here, so missing messages become 0 and surplus ones are
    // dropped: 3 listeners with 1 message write that message, 0, 0.
    for (const auto* pRun : apRuns)
        for (const oSLegacyEventRecord& r : *pRun)
            for (std::size_t i = 0; i < r.m_vListeners.size(); ++i)
                o.U16(i < r.m_vMessages.size() ? r.m_vMessages[i] : std::uint16_t(0));
    return o.Take();
}
