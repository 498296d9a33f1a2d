/*
 * Keeps one process-wide list of feeds sorted by descending order number, and writes the report by
 * walking it. The list holds plain pointers and does not own the feeds.
 */
#include "Kernel/Diagnostics/oIInfoFeed.h"

#include "Kernel/Diagnostics/oCStringInfoFeedParam.h"

#include <new>

namespace
{
// Never destroyed: feeds held by static objects unregister during static
// destruction in any order.
oCTVector<oIInfoFeed*>& FeedList()
{
    // Placement new registers no destructor for the vector; alignas is needed because a byte array
    // alone promises no suitable alignment.
    alignas(oCTVector<oIInfoFeed*>) static unsigned char s_acStorage[sizeof(oCTVector<oIInfoFeed*>)];
    static oCTVector<oIInfoFeed*>* s_pList = new (s_acStorage) oCTVector<oIInfoFeed*>;
    return *s_pList;
}
} // namespace

oIInfoFeed::~oIInfoFeed()
{
    // A feed may be listed several times and Unregister takes off one entry per call.
    while (IsRegistered(this))
        Unregister(this);
}

void oIInfoFeed::Register(oIInfoFeed* a_pFeed)
{
    oCTVector<oIInfoFeed*>& rList = FeedList();
    uint32_t uAt = 0;
    // With orders 30, 20, 10 a new 20 stops at index 1, ahead of the old 20. Changing m_iOrder
    // after registration does not move the entry.
    while (uAt < rList.Count() && rList[uAt]->m_iOrder > a_pFeed->m_iOrder)
        ++uAt;
    rList.Insert(uAt, a_pFeed);
}

void oIInfoFeed::Unregister(oIInfoFeed* a_pFeed)
{
    FeedList().Remove(a_pFeed);
}

bool oIInfoFeed::IsRegistered(const oIInfoFeed* a_pFeed)
{
    const oCTVector<oIInfoFeed*>& rList = FeedList();
    for (uint32_t u = 0; u < rList.Count(); ++u)
        if (rList[u] == a_pFeed)
            return true;
    return false;
}

const oCTVector<oIInfoFeed*>& oIInfoFeed::GetFeedList()
{
    return FeedList();
}

void oWriteInfoFeedReport(oCString& a_rsOut)
{
    const oCTVector<oIInfoFeed*>& rList = FeedList();
    for (uint32_t u = 0; u < rList.Count(); ++u)
    {
        oIInfoFeed* pFeed = rList[u];
        a_rsOut.Append("\n==== ");
        a_rsOut.Append(" (");
        a_rsOut.AppendFormat("%d", pFeed->m_iOrder);
        a_rsOut.Append(") ");
        a_rsOut.Append(pFeed->GetName());
        a_rsOut.Append(" ====\n");
        oCStringInfoFeedParam oParam(&a_rsOut);
        pFeed->Report(oParam);
    }
}
