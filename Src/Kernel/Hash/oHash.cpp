/*
 * Computes CRC-32, CRC-64 and the text hashes from lookup tables built at compile time or on first
 * use. Byte ranges run through Crc32Step, which carries the raw register: callers start it at all
 * ones and complement it at the end. Text hashes then pass the finished CRC through oCrc32Mix with
 * seed 0. The running hasher does the same with its stored seed, so a fresh hasher fed one text
 * through oHasherUpdateString returns that text's oStringHash.
 */
#include "Kernel/Hash/oHash.h"

#include <array>
#include <cstring>

namespace
{
// Each step pushes the bits already taken up by one, so the first bit read ends highest:
// ReflectBits(1, 8) is 0x80 and ReflectBits(6, 3) is 3. Bits from a_uBits upward are dropped.
constexpr uint32_t ReflectBits(uint32_t a_uValue, uint32_t a_uBits)
{
    uint32_t uResult = 0;
    for (uint32_t i = 0; i < a_uBits; ++i)
    {
        uResult = (uResult << 1) | (a_uValue & 1u);
        a_uValue >>= 1;
    }
    return uResult;
}

// Entry i: the reflected byte, eight most-significant-bit-first steps with
// the polynomial, the 32-bit result reflected back.
constexpr uint32_t Crc32Entry(uint32_t a_uIndex)
{
    // The byte goes to the top because the loop tests bit 31: index 1 starts as 0x80000000.
    uint32_t uCrc = ReflectBits(a_uIndex, 8) << 24;
    for (int i = 0; i < 8; ++i)
        uCrc = (uCrc & 0x80000000u) ? (uCrc << 1) ^ 0x04C11DB7u : (uCrc << 1);
    return ReflectBits(uCrc, 32);
}

// Slicing tables for oCrc32Long: slice 0 is the plain table, slice k the CRC
// of a byte followed by k zero bytes, so eight bytes fold in one step.
using oCrcSlices = std::array<std::array<uint32_t, 256>, 8>;

constexpr oCrcSlices MakeCrc32Slices()
{
    oCrcSlices aSlices{};
    for (uint32_t i = 0; i < 256; ++i)
        aSlices[0][i] = Crc32Entry(i);
    // One more zero byte is one table step without data, so slice k is made from slice k - 1 and k
    // must rise.
    for (uint32_t i = 0; i < 256; ++i)
        for (int k = 1; k < 8; ++k)
            aSlices[k][i] = (aSlices[k - 1][i] >> 8) ^ aSlices[0][aSlices[k - 1][i] & 0xFFu];
    return aSlices;
}

constexpr oCrcSlices g_aCrc32Const = MakeCrc32Slices();
static_assert(g_aCrc32Const[0][1] == 0x77073096u);

// Shifts right throughout, so it needs no reflection passes: the constant is the header's
// polynomial with its 64 bits reversed.
constexpr std::array<uint64_t, 256> MakeCrc64Table()
{
    std::array<uint64_t, 256> aTable{};
    for (uint64_t i = 0; i < 256; ++i)
    {
        uint64_t uCrc = i;
        for (int k = 0; k < 8; ++k)
            uCrc = (uCrc & 1u) ? (uCrc >> 1) ^ 0x95AC9329AC4BC9B5ull : (uCrc >> 1);
        aTable[i] = uCrc;
    }
    return aTable;
}

constexpr std::array<uint64_t, 256> g_aCrc64 = MakeCrc64Table();
// Index 128 reaches bit 0 after seven plain shifts, and the eighth step leaves just the
// polynomial.
static_assert(g_aCrc64[128] == 0x95AC9329AC4BC9B5ull);
static_assert(g_aCrc64[1] == 0x7AD870C830358979ull);

// The lazily built table. A function-local static is initialised exactly once
// even when the first hash runs on a worker thread.
struct oSCrc32Table
{
    uint32_t m_au[256];
    oSCrc32Table()
    {
        for (uint32_t i = 0; i < 256; ++i)
            m_au[i] = Crc32Entry(i);
    }
};

const uint32_t* Crc32Table()
{
    static const oSCrc32Table s_oTable;
    return s_oTable.m_au;
}

// Applies neither the start value nor the final complement, so calls can be chained: two calls of
// one byte equal one call of two.
inline uint32_t Crc32Step(const uint32_t* a_pTable, uint32_t a_uCrc, const uint8_t* a_pBytes, size_t a_uLength)
{
    for (size_t i = 0; i < a_uLength; ++i)
        a_uCrc = a_pTable[(a_uCrc ^ a_pBytes[i]) & 0xFFu] ^ (a_uCrc >> 8);
    return a_uCrc;
}

// Bytes from 0x80 up pass unchanged, so UTF-8 sequences keep their bytes.
inline uint8_t LowerAscii(uint8_t a_uChar)
{
    return (a_uChar >= 'A' && a_uChar <= 'Z') ? uint8_t(a_uChar + ('a' - 'A')) : a_uChar;
}
} // namespace

void oCrc32InitTable()
{
    (void)Crc32Table();
}

uint32_t oCrc32(const void* a_pBytes, size_t a_uLength)
{
    // Matches the complement of the untouched start value, and the pointer is not read.
    if (a_uLength == 0)
        return 0;
    return ~Crc32Step(Crc32Table(), 0xFFFFFFFFu, static_cast<const uint8_t*>(a_pBytes), a_uLength);
}

uint32_t oCrc32Long(const void* a_pBytes, uint64_t a_u64Length)
{
    if (a_u64Length == 0)
        return 0;
    const uint8_t* pBytes = static_cast<const uint8_t*>(a_pBytes);
    uint32_t uCrc = 0xFFFFFFFFu;
    const auto& t = g_aCrc32Const;
    while (a_u64Length >= 8)
    {
        // memcpy lets pBytes have any alignment. The register is folded into the first four bytes
        // only, and the lookups need little-endian words, with the first byte lowest. That byte
        // has seven more after it in the step, hence slice 7; the eighth has none, hence slice 0.
        uint32_t uLo, uHi;
        std::memcpy(&uLo, pBytes, 4);
        std::memcpy(&uHi, pBytes + 4, 4);
        uLo ^= uCrc;
        uCrc = t[7][uLo & 0xFF] ^ t[6][(uLo >> 8) & 0xFF] ^ t[5][(uLo >> 16) & 0xFF] ^ t[4][uLo >> 24] ^
               t[3][uHi & 0xFF] ^ t[2][(uHi >> 8) & 0xFF] ^ t[1][(uHi >> 16) & 0xFF] ^ t[0][uHi >> 24];
        pBytes += 8;
        a_u64Length -= 8;
    }
    // At most seven bytes remain, so the cast loses nothing; slice 0 is the plain byte table.
    return ~Crc32Step(t[0].data(), uCrc, pBytes, size_t(a_u64Length));
}

uint64_t oCrc64(const void* a_pBytes, uint64_t a_u64Length)
{
    const uint8_t* pBytes = static_cast<const uint8_t*>(a_pBytes);
    // With start 0, leading zero bytes leave the register at 0, so they do not affect the result.
    uint64_t uCrc = 0;
    for (uint64_t i = 0; i < a_u64Length; ++i)
        uCrc = g_aCrc64[(uCrc ^ pBytes[i]) & 0xFFu] ^ (uCrc >> 8);
    return uCrc;
}

uint32_t oCrc32Mix(uint32_t a_uSeed, uint32_t a_uValue)
{
    // Shifts fix the byte order on every machine: seed 0x04030201 and value 0x14131211 give 01 11
    // 02 12 03 13 04 14.
    uint8_t au[8];
    for (int i = 0; i < 4; ++i)
    {
        au[2 * i] = uint8_t(a_uSeed >> (8 * i));
        au[2 * i + 1] = uint8_t(a_uValue >> (8 * i));
    }
    return oCrc32(au, sizeof(au));
}

uint32_t oReflectBits(uint32_t a_uValue, uint32_t a_uBits)
{
    return ReflectBits(a_uValue, a_uBits);
}

uint32_t oStringHash(const char* a_pText, size_t a_uLength)
{
    if (a_uLength == 0)
        return 0;
    return oCrc32Mix(0, oCrc32(a_pText, a_uLength));
}

uint32_t oStringHash(const char16_t* a_pText, size_t a_uLength)
{
    if (a_uLength == 0)
        return 0;
    const uint32_t* pTable = Crc32Table();
    uint32_t uCrc = 0xFFFFFFFFu;
    for (size_t i = 0; i < a_uLength; ++i)
    {
        // Low byte first: u"a" feeds 61 00, where the narrow "a" feeds 61 alone.
        const uint8_t au[2] = {uint8_t(a_pText[i]), uint8_t(a_pText[i] >> 8)};
        uCrc = Crc32Step(pTable, uCrc, au, 2);
    }
    return oCrc32Mix(0, ~uCrc);
}

uint32_t oStringHashNoCase(const char* a_pText, size_t a_uLength, uint32_t a_uOptions)
{
    if (!(a_uOptions & oHASH_NOCASE))
        return oStringHash(a_pText, a_uLength);
    if (a_uLength == 0)
        return 0;
    const uint32_t* pTable = Crc32Table();
    uint32_t uCrc = 0xFFFFFFFFu;
    // Each byte is lowered before it meets the register, so "Abc" gives exactly oStringHash of
    // "abc".
    for (size_t i = 0; i < a_uLength; ++i)
        uCrc = pTable[(uCrc ^ LowerAscii(uint8_t(a_pText[i]))) & 0xFFu] ^ (uCrc >> 8);
    return oCrc32Mix(0, ~uCrc);
}

uint32_t oStringHashNoCase(const char16_t* a_pText, size_t a_uLength, uint32_t a_uOptions)
{
    if (!(a_uOptions & oHASH_NOCASE))
        return oStringHash(a_pText, a_uLength);
    if (a_uLength == 0)
        return 0;
    const uint32_t* pTable = Crc32Table();
    uint32_t uCrc = 0xFFFFFFFFu;
    for (size_t i = 0; i < a_uLength; ++i)
    {
        // The whole unit is tested before it is split, so 0x0141 stays as it is although its low
        // byte is 'A'.
        char16_t c = a_pText[i];
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c + (u'a' - u'A'));
        const uint8_t au[2] = {uint8_t(c), uint8_t(c >> 8)};
        uCrc = Crc32Step(pTable, uCrc, au, 2);
    }
    return oCrc32Mix(0, ~uCrc);
}

uint32_t oCStrHash33(const char* a_pText)
{
    uint32_t uHash = 0;
    if (!a_pText)
        return 0;
    // The cast to signed char keeps the result independent of whether plain char is signed: byte
    // 0xE9 adds -23, so alone it gives 0xFFFFFFE9.
    for (; *a_pText; ++a_pText)
        uHash = uHash * 33u + uint32_t(int32_t(static_cast<signed char>(*a_pText)));
    return uHash;
}

size_t oXorBytesWithIndex(void* a_pBuffer, size_t a_uLength, uint32_t a_uStart)
{
    uint8_t* pBytes = static_cast<uint8_t*>(a_pBuffer);
    // The key byte wraps at 256: start 0xFE gives FE, FF, 00.
    for (size_t i = 0; i < a_uLength; ++i)
        pBytes[i] ^= uint8_t(a_uStart + uint32_t(i));
    return a_uLength;
}

uint32_t oHasherInit(oSHasher& a_rHasher)
{
    oCrc32InitTable();
    a_rHasher.m_uSeed = 0;
    return 0;
}

uint32_t oHasherUpdate(oSHasher& a_rHasher, const void* a_pBytes, size_t a_uLength)
{
    // Each call folds in one finished CRC, so how the data is divided between calls matters. An
    // empty range still folds in its CRC of 0, unlike in oHasherUpdateString.
    a_rHasher.m_uSeed = oCrc32Mix(a_rHasher.m_uSeed, oCrc32(a_pBytes, a_uLength));
    return a_rHasher.m_uSeed;
}

uint32_t oHasherUpdateString(oSHasher& a_rHasher, const char* a_pText, size_t a_uLength)
{
    if (a_uLength == 0)
        return a_rHasher.m_uSeed;
    return oHasherUpdate(a_rHasher, a_pText, a_uLength);
}

uint32_t oHasherUpdateValue(oSHasher& a_rHasher, uint32_t a_uValue)
{
    a_rHasher.m_uSeed = oCrc32Mix(a_rHasher.m_uSeed, a_uValue);
    return a_rHasher.m_uSeed;
}
