#pragma once

#include <cstdint>

struct oSUnit;

// A reflected value that names a unit of measure (the unit a value is
// entered or shown in). Both words are 0 by default; the second word is
// kept for its owners and not read here.
class oCUnitConvert
{
public:
    const oSUnit* m_pUnit = nullptr;
    std::uint32_t m_uReserved = 0;

    bool operator==(const oCUnitConvert&) const = default;
};
