#pragma once

#include <cstddef>
#include <cstdint>

// SHA-256 digest as published (FIPS 180-4) of a byte range of any length,
// written to a_au8Digest as eight big-endian words.
void oSha256(const void* a_pBytes, size_t a_uLength, uint8_t a_au8Digest[32]);
