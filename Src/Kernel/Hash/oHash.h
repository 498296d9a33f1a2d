#pragma once

#include "Kernel/Text/oSStringRef.h"

#include <cstddef>
#include <cstdint>

// CRC-32, CRC-64 and the 32-bit text hashes every engine identifier rests on.
//
// The CRC-32 is the standard reflected one (polynomial 0x04C11DB7, start
// 0xFFFFFFFF, final complement): oCrc32 of "123456789" is 0xCBF43926, the same
// value zlib gives. Identifier hashes are stored in object files and compared
// across runs, so none of these functions may ever change its result.

// Builds the CRC-32 table. Every entry point calls it; calling it again does
// nothing. Safe from any thread.
void oCrc32InitTable();

// Standard CRC-32 of a byte range, one table step per byte. A length of 0
// gives 0.
uint32_t oCrc32(const void* a_pBytes, size_t a_uLength);

// The same CRC-32, tuned for long ranges (save images, archives).
uint32_t oCrc32Long(const void* a_pBytes, uint64_t a_u64Length);

// CRC-64 (the reflected "Jones" polynomial 0xAD93D23594C935A9), start 0 and
// no final complement: "abc" gives 0x4431BB39B27363A7.
uint64_t oCrc64(const void* a_pBytes, uint64_t a_u64Length);

// Folds a value into a seed: the CRC-32 of the 8 bytes seed0 value0 seed1
// value1 ... seed3 value3 (little-endian bytes interleaved, seed first).
uint32_t oCrc32Mix(uint32_t a_uSeed, uint32_t a_uValue);

// The low a_uBits bits of a_uValue in reverse order (a_uBits 1 to 32).
uint32_t oReflectBits(uint32_t a_uValue, uint32_t a_uBits);

// Case-sensitive text hash: 0 for an empty text, else
// oCrc32Mix(0, oCrc32(text)). Wide text hashes its UTF-16 code units as
// little-endian bytes.
uint32_t oStringHash(const char* a_pText, size_t a_uLength);
uint32_t oStringHash(const char16_t* a_pText, size_t a_uLength);

// Options of oStringHashNoCase.
enum : uint32_t
{
    oHASH_NOCASE = 1u ///< bit 0: hash the text with A-Z lowered
};

// With oHASH_NOCASE clear, exactly oStringHash. With it set, the same hash
// over the text with A to Z lowered (only those letters change, as in the
// "C" locale); 0 for an empty text. Any length is accepted.
uint32_t oStringHashNoCase(const char* a_pText, size_t a_uLength, uint32_t a_uOptions);
uint32_t oStringHashNoCase(const char16_t* a_pText, size_t a_uLength, uint32_t a_uOptions);

// The same hashes of an engine string's text.
inline uint32_t oStringHash(const oSStringRef& a_Text)
{
    return oStringHash(a_Text.GetText(), a_Text.Length());
}
inline uint32_t oStringHash(const oSWStringRef& a_Text)
{
    return oStringHash(a_Text.GetText(), a_Text.Length());
}
inline uint32_t oStringHashNoCase(const oSStringRef& a_Text, uint32_t a_uOptions)
{
    return oStringHashNoCase(a_Text.GetText(), a_Text.Length(), a_uOptions);
}
inline uint32_t oStringHashNoCase(const oSWStringRef& a_Text, uint32_t a_uOptions)
{
    return oStringHashNoCase(a_Text.GetText(), a_Text.Length(), a_uOptions);
}

// h = h * 33 + c over a zero-terminated text, c taken as a signed 8-bit
// value, modulo 2^32. "" gives 0, "a" 97, "ab" 3299. A null text gives 0.
uint32_t oCStrHash33(const char* a_pText);

// XORs byte i with the low byte of (a_uStart + i). Applying it twice with the
// same start restores the buffer. Returns a_uLength.
size_t oXorBytesWithIndex(void* a_pBuffer, size_t a_uLength, uint32_t a_uStart);

// Running hash: a seed that values and byte ranges are folded into.
struct oSHasher
{
    uint32_t m_uSeed = 0;
};

// Seed 0. Returns the seed.
uint32_t oHasherInit(oSHasher& a_rHasher);
// seed = oCrc32Mix(seed, oCrc32(bytes)). Returns the new seed.
uint32_t oHasherUpdate(oSHasher& a_rHasher, const void* a_pBytes, size_t a_uLength);
// The same over a text; an empty text leaves the seed unchanged.
uint32_t oHasherUpdateString(oSHasher& a_rHasher, const char* a_pText, size_t a_uLength);
inline uint32_t oHasherUpdateString(oSHasher& a_rHasher, const oSStringRef& a_Text)
{
    return oHasherUpdateString(a_rHasher, a_Text.GetText(), a_Text.Length());
}
// seed = oCrc32Mix(seed, value). Returns the new seed.
uint32_t oHasherUpdateValue(oSHasher& a_rHasher, uint32_t a_uValue);
