#pragma once

#include <cstdint>

// The square-root table S and inverse-square-root table R of the graphics
// library's engine: 4096 entries each, indexed by a float's lowest exponent
// bit and its 11 highest mantissa bits, rounded: ((bits + 0x800) >> 12) & 0xFFF.
// An entry added to the float's halved exponent bits gives the root:
//   sqrt:  S[i] + ((b >> 1) & 0x3FC00000)
//   rsqrt: R[i] + ((~b >> 1) & 0x3FC00000)     with b = bits + 0x800.
// Precise to about 12 significant bits.
struct SqrtTables
{
    std::uint32_t m_aSqrt[4096];
    std::uint32_t m_aInvSqrt[4096];
};

// The library's tables, built on first use (thread-safe).
const SqrtTables& GfxGetSqrtTables();
