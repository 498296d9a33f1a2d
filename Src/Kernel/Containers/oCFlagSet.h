#pragma once

#include <cstdint>

// A set of up to 32 flags kept in one word; a new set is empty.
class oCFlagSet
{
public:
    bool Has(uint32_t a_uFlags) const { return (m_uFlags & a_uFlags) == a_uFlags; }
    void Set(uint32_t a_uFlags, bool a_bOn) { m_uFlags = a_bOn ? (m_uFlags | a_uFlags) : (m_uFlags & ~a_uFlags); }

    uint32_t m_uFlags = 0;
};
