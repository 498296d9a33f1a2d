/*
 * Serialises a resource reference with its four-word id and gives lists of them an order and a
 * membership test. Sorting and searching look at the reference alone, so entries that differ only
 * in their id count as the same.
 */
#include "Engine/World/Levels/oCResourceUniqueId.h"

#include "Kernel/Serialize/oISerializer.h"

#include <algorithm>
#include <cstring>

oMETA_CLASS_DEFINE_CONCRETE(oCResourceUniqueId, oCResourceUniqueId::ClassId, oCNullClass, oEMetaRoute::Static)

bool oCResourceUniqueId::Serialize(oISerializer& a_rSerializer)
{
    std::uint32_t uVersion = 1;
    // The chain stops at the first failure; members read before it keep their new values.
    return a_rSerializer.SerializeUInt32(&uVersion, nullptr) && m_oRef.Serialize(a_rSerializer)
        && a_rSerializer.SerializeUInt32(&m_au32Id[0], "m_u32Val1")
        && a_rSerializer.SerializeUInt32(&m_au32Id[1], "m_u32Val2")
        && a_rSerializer.SerializeUInt32(&m_au32Id[2], "m_u32Val3")
        && a_rSerializer.SerializeUInt32(&m_au32Id[3], "m_u32Val4");
}

namespace
{
int oResourceIdCompareTexts(const oCString& a_rsA, const oCString& a_rsB)
{
    const std::uint32_t uA = a_rsA.Length(), uB = a_rsB.Length();
    // Only the common length is compared, then the shorter text goes first: "ab" and "abc" agree
    // over 2 bytes, and 2 < 3 gives -1.
    const int iCommon = std::memcmp(a_rsA.GetText(), a_rsB.GetText(), std::min(uA, uB));
    if (iCommon != 0)
        return iCommon;
    return uA < uB ? -1 : (uA > uB ? 1 : 0);
}
} // namespace

int oCompareResourceUniqueIds(const oCResourceUniqueId& a_rA, const oCResourceUniqueId& a_rB)
{
    const int iCategory = oResourceIdCompareTexts(a_rA.m_oRef.GetCategory(), a_rB.m_oRef.GetCategory());
    return iCategory != 0 ? iCategory : oResourceIdCompareTexts(a_rA.m_oRef.GetPath(), a_rB.m_oRef.GetPath());
}

void oSortResourceUniqueIds(oCTVector<oCResourceUniqueId>& a_rvList)
{
    // std::sort needs a strict order, hence "< 0". It is not stable, so entries with equal
    // references may end up in either order.
    std::sort(a_rvList.begin(), a_rvList.end(), [](const oCResourceUniqueId& a_rA, const oCResourceUniqueId& a_rB) {
        return oCompareResourceUniqueIds(a_rA, a_rB) < 0;
    });
}

bool oContainsResourceRef(const oCTVector<oCResourceUniqueId>& a_rvList, const oCResourceRef& a_rRef)
{
    // A plain scan, so the list need not be sorted.
    for (const oCResourceUniqueId& rEntry : a_rvList)
        if (rEntry.m_oRef == a_rRef)
            return true;
    return false;
}
