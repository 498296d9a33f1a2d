#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Diagnostics/oSLogLevel.h"
#include "Kernel/Text/oCTString.h"

#include <cstdint>

class oCGameObject;
class oIMetaClass;

// What a data check found. CheckData operations add entries with a severity
// (0 information, 1 warning, 2 error), a text, an integer value and the game
// object concerned (may be null); the caller shows or counts them. The value
// 3 stands for no severity (an unknown name, an empty report).
//
// The report owns its entries (one allocation each) and frees them; an
// entry's address stays valid until it is removed, the report cleared or
// destroyed. Not copyable. Takes no lock.
struct oSCheckReport
{
    static constexpr std::uint32_t SeverityCount = 3;
    static constexpr std::uint32_t NoSeverity = 3;

    struct oSEntry
    {
        // Every entry without a source of its own shares this marker.
        static const void* const NoSource;

        oSEntry() = default;
        oSEntry(std::uint32_t a_uSeverity, const oCString& a_rsText, std::int32_t a_iValue,
                const void* a_pSource = NoSource)
            : m_uSeverity(a_uSeverity), m_sText(a_rsText), m_iValue(a_iValue), m_pSource(a_pSource)
        {
        }

        std::uint32_t m_uSeverity = 0;
        oCString m_sText;
        std::int32_t m_iValue = 0;
        // Callers may set it after AddEntry.
        oCGameObject* m_pObject = nullptr;
        oSCheckReport* m_pReport = nullptr;
        // Groups entries in Summarize.
        const void* m_pSource = NoSource;
        std::uint8_t m_u8Valid = 1;
    };

    // Told of each change. The report never calls OnAttached (its owner
    // may, when it attaches the listener) and never frees the listener.
    class oIListener
    {
    public:
        virtual ~oIListener() = default;
        virtual void OnAttached(oSCheckReport& /*a_rReport*/) {}
        virtual void OnEntryAdded(oSEntry& a_rEntry) = 0;
        // Just before the entry goes.
        virtual void OnEntryRemoved(oSEntry& /*a_rEntry*/) {}
        // Once per Clear, before the entries go (no OnEntryRemoved then).
        virtual void OnCleared(oSCheckReport& /*a_rReport*/) {}
    };

    // Which entries Summarize counts.
    class oIFilter
    {
    public:
        virtual ~oIFilter() = default;
        virtual bool Accept(const oSEntry& a_rEntry) const = 0;
    };
    // Accepts an entry when every filter of its list does (an empty list
    // accepts everything). The filters are not owned.
    class oCAllFilter : public oIFilter
    {
    public:
        bool Accept(const oSEntry& a_rEntry) const override;
        oCTVector<const oIFilter*> m_vpFilters;
    };

    oSCheckReport() = default;
    oSCheckReport(const oSCheckReport&) = delete;
    oSCheckReport& operator=(const oSCheckReport&) = delete;
    ~oSCheckReport() { Clear(); }

    // Appends an entry (no source of its own) and counts it under its
    // severity (a severity above 2 counts as 2), then tells the listener.
    // Answers the entry.
    oSEntry& AddEntry(std::uint32_t a_uSeverity, const oCString& a_rsText, std::int32_t a_iValue,
                      oCGameObject* a_pObject);
    // AddEntry(1, text, 0, null).
    oSEntry& AddWarning(const oCString& a_rsText) { return AddEntry(1, a_rsText, 0, nullptr); }
    // Tells the listener, uncounts and frees the entry. An entry this report
    // does not hold is left alone (nothing is told, counted or freed).
    void RemoveEntry(oSEntry* a_pEntry);
    // Tells the listener once (OnCleared), frees every entry; the counts go
    // back to 0.
    void Clear();

    // Whether any entry has a severity from a_uSeverity up to 2; false from 3.
    bool HasEntriesFrom(std::uint32_t a_uSeverity) const;
    // The lowest severity that has entries; 3 when the report is empty.
    std::uint32_t GetFirstSeverity() const;
    // Counts the entries the filter accepts (every entry without filter) per
    // severity into a_auCounts. The sources of every entry (accepted or not)
    // go into a_pvSources and the meta classes of their game objects into
    // a_pvClasses, each once, in the order met; either list may be null.
    // Answers the worst counted severity: 2, 1 or 0, or 3 when none counted.
    std::uint32_t Summarize(std::uint32_t (&a_auCounts)[SeverityCount], const oIFilter* a_pFilter = nullptr,
                            oCTVector<const void*>* a_pvSources = nullptr,
                            oCTVector<oIMetaClass*>* a_pvClasses = nullptr) const;

    std::uint32_t GetCount(std::uint32_t a_uSeverity) const
    {
        return a_uSeverity < SeverityCount ? m_auCounts[a_uSeverity] : 0;
    }
    const oCTVector<oSEntry*>& GetEntries() const { return m_vpEntries; }

    oIListener* m_pListener = nullptr;

private:
    oCTVector<oSEntry*> m_vpEntries;
    std::uint32_t m_auCounts[SeverityCount] = {0, 0, 0};
};

using oSCheckReportEntry = oSCheckReport::oSEntry;
using oSCheckReportListener = oSCheckReport::oIListener;
using oSCheckReportFilter = oSCheckReport::oIFilter;
using oSCheckReportAllFilter = oSCheckReport::oCAllFilter;

// "Info" 0, "Warn" 1, "Error" 2, compared whole and case-sensitive; 3 for
// any other text.
std::uint32_t oSeverityFromName(const oSStringRef& a_rName);
// The name, log level and editor icon of a severity 0 to 2. Any other value
// answers the no-severity values: an empty name, oSLogLevel::Count (no
// level), an empty icon path.
oSStringRef oGetSeverityName(std::uint32_t a_uSeverity);
oSLogLevel::EType oGetSeverityLogLevel(std::uint32_t a_uSeverity);
oSStringRef oGetSeverityIcon(std::uint32_t a_uSeverity);
