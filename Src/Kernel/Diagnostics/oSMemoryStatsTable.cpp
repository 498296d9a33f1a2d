/*
 * Keeps allocation and byte counts per category in a fixed array. SetCurrent chooses the slot that
 * CountAllocation and CountRelease then change, so a release is charged to the category current at
 * that moment, whichever one counted the allocation.
 */
#include "Kernel/Diagnostics/oSMemoryStatsTable.h"

#include <cstdio>
#include <cstdlib>

namespace
{
[[noreturn]] void oMemoryStatsFatal(const char* a_pWhat, std::uint32_t a_uId)
{
    std::fprintf(stderr, "Memory statistics: %s (category %u)\n", a_pWhat, a_uId);
    std::abort();
}

oSMemoryStatsTable& oBuildMemoryStatsTable()
{
    static oSMemoryStatsTable s_oTable;
    // Registered first, it gets index 0, where m_uCurrent starts; allocations counted before any
    // SetCurrent land here.
    s_oTable.Register(0, oSStringRef("<default>"), -1);
    s_oTable.m_bActive = true;
    return s_oTable;
}

// Built before the entry point, so every hook and thread finds it ready.
oSMemoryStatsTable& s_rMemoryStatsTable = oSMemoryStatsTable::Get();
} // namespace

oSMemoryStatsTable& oSMemoryStatsTable::Get()
{
    // The function-local static lets another static initialiser call Get first and still find the
    // table built.
    static oSMemoryStatsTable& s_rTable = oBuildMemoryStatsTable();
    return s_rTable;
}

std::uint32_t oSMemoryStatsTable::Register(std::uint32_t a_uId, oSStringRef a_Name, std::int32_t a_iValue)
{
    if (Find(a_uId) >= 0)
        oMemoryStatsFatal("identifier registered twice", a_uId);
    if (!a_Name.IsShared() || !a_Name.IsDescriptor())
        oMemoryStatsFatal("the name is not a literal", a_uId);
    // The count stops at 127, so the last of the 128 slots is never filled.
    if (m_uCount >= MaxCategories)
        oMemoryStatsFatal("too many categories", a_uId);
    oSCategory& rCategory = m_aSlots[m_uCount];
    rCategory = oSCategory();
    rCategory.m_uId = a_uId;
    rCategory.m_iValue = a_iValue;
    rCategory.m_sName = a_Name;
    return m_uCount++;
}

std::int32_t oSMemoryStatsTable::Find(std::uint32_t a_uId) const
{
    for (std::uint32_t i = 0; i < m_uCount; ++i)
        if (m_aSlots[i].m_uId == a_uId)
            return static_cast<std::int32_t>(i);
    return -1;
}

void oSMemoryStatsTable::SetCurrent(std::uint32_t a_uIndex)
{
    if (a_uIndex < m_uCount)
        m_uCurrent = a_uIndex;
}

void oSMemoryStatsTable::CountAllocation(std::uint64_t a_uBytes)
{
    if (!m_bActive || m_uCurrent >= m_uCount)
        return;
    ++m_aSlots[m_uCurrent].m_uAllocations;
    m_aSlots[m_uCurrent].m_uBytes += a_uBytes;
}

void oSMemoryStatsTable::CountRelease(std::uint64_t a_uBytes)
{
    if (!m_bActive || m_uCurrent >= m_uCount)
        return;
    oSCategory& rCategory = m_aSlots[m_uCurrent];
    if (rCategory.m_uAllocations)
        --rCategory.m_uAllocations;
    // Clamped because a category can be asked to release more than it counted: 100 held minus 150
    // gives 0 instead of wrapping to a huge number.
    rCategory.m_uBytes = rCategory.m_uBytes >= a_uBytes ? rCategory.m_uBytes - a_uBytes : 0;
}
