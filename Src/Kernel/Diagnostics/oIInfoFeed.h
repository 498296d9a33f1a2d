#pragma once

#include "Kernel/Text/oCTString.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Diagnostics/oIInfoFeedParam.h"

#include <cstdint>

// A named section of the engine's diagnostic report (the crash report
// includes it). A module that wants to appear implements GetName and Report
// and registers itself; oWriteInfoFeedReport asks every registered feed, in
// list order (descending order number), to write its entries. The list has
// no lock: registration and the report run on one thread at a time.
class oIInfoFeed
{
public:
    oIInfoFeed() = default;
    oIInfoFeed(const oIInfoFeed& a_rOther) : m_iOrder(a_rOther.m_iOrder) {}
    oIInfoFeed& operator=(const oIInfoFeed& a_rOther)
    {
        m_iOrder = a_rOther.m_iOrder;
        return *this;
    }

    virtual const oCString& GetName() const = 0;
    virtual void Report(oIInfoFeedParam& a_rParam) = 0;
    // Takes every entry of this feed off the list, so a destroyed feed is
    // never reported.
    virtual ~oIInfoFeed();

    // Inserts a_pFeed before the first listed feed whose order is <= its own
    // (a new feed goes ahead of feeds of equal order); a feed already listed
    // is listed again.
    static void Register(oIInfoFeed* a_pFeed);
    // Removes the first entry of a_pFeed (nothing when absent).
    static void Unregister(oIInfoFeed* a_pFeed);
    static bool IsRegistered(const oIInfoFeed* a_pFeed);
    static const oCTVector<oIInfoFeed*>& GetFeedList();

    int32_t m_iOrder = 0;
};

// Appends, for every registered feed in list order, the heading
// "\n====  (order) name ====\n" and the feed's entries (see
// oCStringInfoFeedParam). An empty list appends nothing.
void oWriteInfoFeedReport(oCString& a_rsOut);
