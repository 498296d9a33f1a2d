#pragma once

#include "Common/Kernel/Containers/oCTVector.h"
#include "Common/Kernel/Text/oCTString.h"

#include <cstdint>

class oCGameObject;

// What a data check found. CheckData operations add entries with a severity
// (0 information, 1 warning, 2 error), a text, an integer value and the game
// object concerned (may be null); the caller shows or counts them.
//
// The report owns its entries (one allocation each) and frees them; an
// entry's address stays valid for the report's life. Not copyable.
struct oSCheckReport
{
    struct oSEntry
    {
        std::uint32_t m_uSeverity = 0;
        oCString m_sText;
        std::int32_t m_iValue = 0;
        // Callers may set it after AddEntry.
        oCGameObject* m_pObject = nullptr;
        oSCheckReport* m_pReport = nullptr;
        std::uint8_t m_u8Valid = 1;
    };

    // Told of each entry as it is added.
    class oIListener
    {
    public:
        virtual ~oIListener() = default;
        virtual void OnEntryAdded(oSEntry& a_rEntry) = 0;
    };

    static constexpr std::uint32_t SeverityCount = 3;

    oSCheckReport() = default;
    oSCheckReport(const oSCheckReport&) = delete;
    oSCheckReport& operator=(const oSCheckReport&) = delete;
    ~oSCheckReport() { Clear(); }

    // Appends an entry and counts it under its severity (a severity above 2
    // counts as 2), then tells the listener. Answers the entry.
    oSEntry& AddEntry(std::uint32_t a_uSeverity, const oCString& a_rsText, std::int32_t a_iValue,
                      oCGameObject* a_pObject);
    // Frees every entry; the counts go back to 0.
    void Clear();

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
