/*
 * Copies a float's in-memory bytes, unconverted, into a vector of exactly its size.
 */
#include "Tools/LegacyRecords/oLegacyAvoidanceRecords.h"

#include <cstring>

std::vector<std::uint8_t> oLegacyAvoidanceData(float a_fStored)
{
    std::vector<std::uint8_t> v(sizeof(a_fStored));
    std::memcpy(v.data(), &a_fStored, sizeof(a_fStored));
    return v;
}
