#pragma once

#include <cstdint>

// Bit-range copies. Bit i of a buffer is bit (i mod 8) of byte i / 8, least
// significant first. Bits outside the written range keep their values; a
// count of 0 changes nothing.

// Writes a_uCount bits from the start of a_pSource into a_pDest from bit
// a_uDestBit on.
void oCopyBitsIn(uint8_t* a_pDest, uint32_t a_uDestBit, const uint8_t* a_pSource, uint32_t a_uCount);

// Reads a_uCount bits of a_pSource from bit a_uSourceBit on into a_pDest from
// its bit 0 on.
void oCopyBitsOut(uint8_t* a_pDest, const uint8_t* a_pSource, uint32_t a_uSourceBit, uint32_t a_uCount);
