#include "Engine/World/GameObjects/oSCheckReport.h"

oSCheckReport::oSEntry& oSCheckReport::AddEntry(std::uint32_t a_uSeverity, const oCString& a_rsText,
                                                std::int32_t a_iValue, oCGameObject* a_pObject)
{
    const std::uint32_t uSeverity = a_uSeverity < SeverityCount ? a_uSeverity : SeverityCount - 1;
    oSEntry* pEntry = new oSEntry;
    pEntry->m_uSeverity = uSeverity;
    pEntry->m_sText = a_rsText;
    pEntry->m_iValue = a_iValue;
    pEntry->m_pObject = a_pObject;
    pEntry->m_pReport = this;
    m_vpEntries.Add(pEntry);
    ++m_auCounts[uSeverity];
    if (m_pListener)
        m_pListener->OnEntryAdded(*pEntry);
    return *pEntry;
}

void oSCheckReport::Clear()
{
    for (oSEntry* pEntry : m_vpEntries)
        delete pEntry;
    m_vpEntries.Clear();
    for (std::uint32_t& ruCount : m_auCounts)
        ruCount = 0;
}
