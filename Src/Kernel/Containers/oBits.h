#pragma once

#include <cstdint>

// Number of zero bits above the highest set bit: 32 for 0, 0 when bit 31 is set.
uint32_t oCountLeadingZeros(uint32_t a_uValue);

// Bits needed to number a_uCount distinct values: 0 for 0 and 1, else
// 32 - oCountLeadingZeros(a_uCount - 1) (2 -> 1, 3 and 4 -> 2, 5 -> 3).
uint32_t oCeilLog2(uint32_t a_uCount);
