#pragma once

#include <cstdint>
#include <vector>

// Object data (level files, kind 0) of the avoidance service (1, 9): the
// float it keeps with the level.
std::vector<std::uint8_t> oLegacyAvoidanceData(float a_fStored);
