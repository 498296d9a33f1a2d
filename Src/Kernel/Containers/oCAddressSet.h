#pragma once

#include "Kernel/Containers/oCIndexHashSlots.h"
#include "Kernel/Containers/oCTVector.h"

#include <cstdint>

// A set of addresses asked for membership by value, for the checks that run
// after every load (is this pointer one of the objects I own?): the
// addresses in an array, found through a hash of their positions, where a
// sorted copy would cost a sort per check. An address is compared, never
// followed, so a pointer that may dangle can be asked about safely.
//
// Add every address, then Build once; Contains and HasRepeats read the set
// as it was built (an address added after Build is not found until the next
// Build). Not safe for concurrent use.
class oCAddressSet
{
public:
    void Add(const void* a_pAddress) { m_vuKeys.Add(KeyOf(a_pAddress)); }
    void Build()
    {
        m_oSlots.Build(m_vuKeys.Count(), [this](std::uint32_t a_u) { return m_vuKeys[a_u]; });
    }
    bool Contains(const void* a_pAddress) const { return Find(KeyOf(a_pAddress)) >= 0; }
    // Whether an address was added more than once.
    bool HasRepeats() const
    {
        for (std::uint32_t u = 0; u < m_vuKeys.Count(); ++u)
            if (Find(m_vuKeys[u]) != static_cast<std::int32_t>(u))
                return true;
        return false;
    }

private:
    static std::uint64_t KeyOf(const void* a_pAddress)
    {
        return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(a_pAddress));
    }
    // The lowest position holding a_uKey, or -1.
    std::int32_t Find(std::uint64_t a_uKey) const
    {
        return m_oSlots.Find(a_uKey, [this](std::uint32_t a_u) { return m_vuKeys[a_u]; });
    }

    oCTVector<std::uint64_t> m_vuKeys;
    oCIndexHashSlots m_oSlots;
};
