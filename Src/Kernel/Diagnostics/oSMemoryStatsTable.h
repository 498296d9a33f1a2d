#pragma once

#include "Kernel/Text/oSStringRef.h"

#include <cstdint>

// The memory-statistics table: up to 127 categories of allocations, each
// {identifier; counters; value; name}, in registration order. One
// process-wide table, built before the entry point with its first category
// "<default>" (identifier 0, value -1) registered and counting switched on.
// Registering an identifier that exists, a name that is not a literal (the
// table keeps the text, so it must live as long as the program) or a 128th
// category stops the program: each is a programming error. Main thread only.
struct oSMemoryStatsTable
{
    static constexpr std::uint32_t SlotCount = 128;
    static constexpr std::uint32_t MaxCategories = SlotCount - 1;

    struct oSCategory
    {
        std::uint32_t m_uId = 0;
        std::uint64_t m_uAllocations = 0;
        std::uint64_t m_uBytes = 0;
        std::int32_t m_iValue = 0;
        oSStringRef m_sName;
    };

    oSCategory m_aSlots[SlotCount];
    std::uint32_t m_uCount = 0;
    std::uint32_t m_uCurrent = 0;
    bool m_bActive = false;

    // Appends a category; returns its index.
    std::uint32_t Register(std::uint32_t a_uId, oSStringRef a_Name, std::int32_t a_iValue);
    // The index of the category with that identifier, or -1.
    std::int32_t Find(std::uint32_t a_uId) const;
    // Selects the category later allocations are counted in (ignored when
    // out of range).
    void SetCurrent(std::uint32_t a_uIndex);
    // Count an allocation or a release of a_uBytes in the current category;
    // nothing while the table is not active.
    void CountAllocation(std::uint64_t a_uBytes);
    void CountRelease(std::uint64_t a_uBytes);

    static oSMemoryStatsTable& Get();
};
