/*
 * Keeps a report's entry list and its per-severity counters in step, so that the severity queries
 * read three counters instead of walking the entries. Summarize does walk them, because a filter
 * and the source and class lists need the entries themselves. The listener hears of an addition
 * after it is complete and of a removal or clearing before anything is freed, so the entries it
 * sees are alive. The free functions translate severities through one shared table.
 */
#include "Engine/World/GameObjects/oSCheckReport.h"

#include "Engine/World/GameObjects/oCGameObject.h"

#include <cstring>

namespace oCheckReportImpl
{
// Only the address is used, as a non-null mark that differs from a null source.
const char s_cNoSource = 0;

struct oSSeverityRow
{
    oSStringRef m_Name;
    oSLogLevel::EType m_eLevel;
    oSStringRef m_Icon;
};

// The row index is the severity number: the lookups below index the table directly, and
// oSeverityFromName answers the index of the matching row.
const oSSeverityRow s_aSeverities[oSCheckReport::SeverityCount] = {
    {oSStringRef("Info"), oSLogLevel::Info, oSStringRef("Editor\\Icon\\icon_info_32.png")},
    {oSStringRef("Warn"), oSLogLevel::Warn, oSStringRef("Editor\\Icon\\icon_warn_32.png")},
    {oSStringRef("Error"), oSLogLevel::Error, oSStringRef("Editor\\Icon\\icon_error_32.png")},
};

template <class T> void AddOnce(oCTVector<T>& a_rvList, const T& a_rValue)
{
    if (!a_rvList.Find(a_rValue))
        a_rvList.Add(a_rValue);
}
} // namespace oCheckReportImpl

const void* const oSCheckReport::oSEntry::NoSource = &oCheckReportImpl::s_cNoSource;

bool oSCheckReport::oCAllFilter::Accept(const oSEntry& a_rEntry) const
{
    for (const oIFilter* pFilter : m_vpFilters)
        if (pFilter != nullptr && !pFilter->Accept(a_rEntry))
            return false;
    return true;
}

oSCheckReport::oSEntry& oSCheckReport::AddEntry(std::uint32_t a_uSeverity, const oCString& a_rsText,
                                                std::int32_t a_iValue, oCGameObject* a_pObject)
{
    // Keeps the index into m_auCounts in range: a severity of 7 is stored and counted as 2.
    const std::uint32_t uSeverity = a_uSeverity < SeverityCount ? a_uSeverity : SeverityCount - 1;
    oSEntry* pEntry = new oSEntry(uSeverity, a_rsText, a_iValue);
    pEntry->m_pObject = a_pObject;
    pEntry->m_pReport = this;
    m_vpEntries.Add(pEntry);
    ++m_auCounts[uSeverity];
    // Told last, with the entry listed, counted and its object set; a source the caller sets on
    // the returned entry comes later.
    if (m_pListener)
        m_pListener->OnEntryAdded(*pEntry);
    return *pEntry;
}

void oSCheckReport::RemoveEntry(oSEntry* a_pEntry)
{
    std::uint32_t uIndex = 0;
    while (uIndex < m_vpEntries.Count() && m_vpEntries[uIndex] != a_pEntry)
        ++uIndex;
    // A foreign entry would be uncounted from the wrong report and freed
    // while its own report still holds it.
    if (a_pEntry == nullptr || uIndex == m_vpEntries.Count())
        return;
    // The entry is still listed and counted here. The index found above is used after this call,
    // so a listener must leave the entry list as it is.
    if (m_pListener)
        m_pListener->OnEntryRemoved(*a_pEntry);
    // The severity is a public field that may have changed since AddEntry; the tests keep the
    // index in range and the counter from wrapping below 0.
    if (a_pEntry->m_uSeverity < SeverityCount && m_auCounts[a_pEntry->m_uSeverity] != 0)
        --m_auCounts[a_pEntry->m_uSeverity];
    m_vpEntries.RemoveAt(uIndex);
    delete a_pEntry;
}

void oSCheckReport::Clear()
{
    // The destructor comes through here too, so a listener still set then must outlive the report.
    if (m_pListener)
        m_pListener->OnCleared(*this);
    for (oSEntry* pEntry : m_vpEntries)
        delete pEntry;
    m_vpEntries.Clear();
    for (std::uint32_t& ruCount : m_auCounts)
        ruCount = 0;
}

bool oSCheckReport::HasEntriesFrom(std::uint32_t a_uSeverity) const
{
    for (std::uint32_t u = a_uSeverity; u < SeverityCount; ++u)
        if (m_auCounts[u] != 0)
            return true;
    return false;
}

std::uint32_t oSCheckReport::GetFirstSeverity() const
{
    for (std::uint32_t u = 0; u < SeverityCount; ++u)
        if (m_auCounts[u] != 0)
            return u;
    return NoSeverity;
}

std::uint32_t oSCheckReport::Summarize(std::uint32_t (&a_auCounts)[SeverityCount], const oIFilter* a_pFilter,
                                       oCTVector<const void*>* a_pvSources,
                                       oCTVector<oIMetaClass*>* a_pvClasses) const
{
    for (std::uint32_t& ruCount : a_auCounts)
        ruCount = 0;
    for (const oSEntry* pEntry : m_vpEntries)
    {
        if ((a_pFilter == nullptr || a_pFilter->Accept(*pEntry)) && pEntry->m_uSeverity < SeverityCount)
            ++a_auCounts[pEntry->m_uSeverity];
        // Both lists are added to without being emptied first, unlike the counts. Entries without
        // their own source share one marker, which goes in once for them all.
        if (a_pvSources)
            oCheckReportImpl::AddOnce(*a_pvSources, pEntry->m_pSource);
        if (a_pvClasses && pEntry->m_pObject)
            oCheckReportImpl::AddOnce(*a_pvClasses, pEntry->m_pObject->GetMetaClass());
    }
    // Testing before the decrement visits 2, 1, 0 and ends without wrapping; counts of {5, 1, 0}
    // answer 1.
    for (std::uint32_t u = SeverityCount; u-- > 0;)
        if (a_auCounts[u] != 0)
            return u;
    return NoSeverity;
}

std::uint32_t oSeverityFromName(const oSStringRef& a_rName)
{
    for (std::uint32_t u = 0; u < oSCheckReport::SeverityCount; ++u)
    {
        const oSStringRef& rName = oCheckReportImpl::s_aSeverities[u].m_Name;
        // Equal lengths are required first, so memcmp stays within both texts and "Warning" does
        // not match "Warn".
        if (a_rName.Length() == rName.Length() && std::memcmp(a_rName.GetText(), rName.GetText(), rName.Length()) == 0)
            return u;
    }
    return oSCheckReport::NoSeverity;
}

oSStringRef oGetSeverityName(std::uint32_t a_uSeverity)
{
    return a_uSeverity < oSCheckReport::SeverityCount ? oCheckReportImpl::s_aSeverities[a_uSeverity].m_Name
                                                      : oSStringRef();
}

oSLogLevel::EType oGetSeverityLogLevel(std::uint32_t a_uSeverity)
{
    return a_uSeverity < oSCheckReport::SeverityCount ? oCheckReportImpl::s_aSeverities[a_uSeverity].m_eLevel
                                                      : oSLogLevel::Count;
}

oSStringRef oGetSeverityIcon(std::uint32_t a_uSeverity)
{
    return a_uSeverity < oSCheckReport::SeverityCount ? oCheckReportImpl::s_aSeverities[a_uSeverity].m_Icon
                                                      : oSStringRef();
}
