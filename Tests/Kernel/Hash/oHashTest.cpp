/*
 * Pins down the checksums and string hashes by worked values and by checking them against each
 * other. A string hash is built in two steps: the CRC-32 of the bytes, then a mix of that CRC into
 * a seed, which is 0 for a plain hash. The running hasher repeats the mix with its last result as
 * the seed. Hash values may be stored or compared elsewhere, so a changed constant here means
 * changed results for callers.
 */
#include "Kernel/Hash/oHash.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
struct oSCrcCase
{
    const char* m_pText;
    uint32_t m_uCrc32;
};

// Uses a fixed start state, so a failing length or offset can be reproduced. The byte comes from
// the top of the state because the low bits of such a generator repeat after short periods.
std::vector<uint8_t> PseudoRandomBytes(size_t a_uCount)
{
    std::vector<uint8_t> vBytes(a_uCount);
    uint32_t uState = 12345;
    for (auto& u : vBytes)
    {
        uState = uState * 1664525u + 1013904223u;
        u = uint8_t(uState >> 24);
    }
    return vBytes;
}
} // namespace

TEST(oHash, Crc32GivesPublishedValues)
{
    const oSCrcCase aCases[] = {
        {"", 0x00000000u},
        {"a", 0xE8B7BE43u},
        {"abc", 0x352441C2u},
        {"123456789", 0xCBF43926u},
        {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
    };
    for (const auto& c : aCases)
    {
        EXPECT_EQ(oCrc32(c.m_pText, std::strlen(c.m_pText)), c.m_uCrc32) << c.m_pText;
        // The long variant must give the same checksum as the plain one, so either can be used for
        // the same data.
        EXPECT_EQ(oCrc32Long(c.m_pText, std::strlen(c.m_pText)), c.m_uCrc32) << c.m_pText;
    }
}

TEST(oHash, Crc32LongAgreesWithByteWiseCrcAtEveryLengthAndOffset)
{
    const std::vector<uint8_t> vBytes = PseudoRandomBytes(300);
    // Offsets 0 to 7 try every alignment within 8 bytes. Lengths grow by 7, which runs through all
    // remainders modulo 8 and so exercises different leftover tails.
    for (size_t uOffset = 0; uOffset < 8; ++uOffset)
        for (size_t uLength = 0; uLength + uOffset <= vBytes.size(); uLength += 7)
            ASSERT_EQ(oCrc32Long(vBytes.data() + uOffset, uLength), oCrc32(vBytes.data() + uOffset, uLength))
                << "offset " << uOffset << " length " << uLength;
}

TEST(oHash, Crc64IsJonesReflectedWithoutComplement)
{
    EXPECT_EQ(oCrc64("abc", 3), 0x4431BB39B27363A7ull);
    EXPECT_EQ(oCrc64("123456789", 9), 0xE9C6D914C4B8D9CAull);
    // With no complement, empty input gives 0.
    EXPECT_EQ(oCrc64("", 0), 0ull);
}

TEST(oHash, Crc32MixInterleavesSeedAndValueBytes)
{
    EXPECT_EQ(oCrc32Mix(0, 0), 0x6522DF69u);
    // The seed's bytes 01 02 03 04 and the value's bytes 05 06 07 08 alternate, lowest byte first.
    const uint8_t au[8] = {0x01, 0x05, 0x02, 0x06, 0x03, 0x07, 0x04, 0x08};
    EXPECT_EQ(oCrc32Mix(0x04030201u, 0x08070605u), oCrc32(au, 8));
}

TEST(oHash, StringHashOfEmptyTextIsZeroNotMixOfZero)
{
    // The CRC of no bytes is 0, and mixing 0 with 0 would give 0x6522DF69, so empty text needs its
    // own early result.
    EXPECT_EQ(oStringHash("", 0), 0u);
    EXPECT_EQ(oStringHashNoCase("", 0, oHASH_NOCASE), 0u);
    EXPECT_EQ(oStringHashNoCase("", 0, 0), 0u);
    EXPECT_EQ(oStringHash(u"", 0), 0u);
}

TEST(oHash, StringHashWorkedValues)
{
    EXPECT_EQ(oStringHash("abc", 3), 0x32C40A2Du);
    EXPECT_EQ(oStringHashNoCase("ABC", 3, oHASH_NOCASE), 0x32C40A2Du);
    EXPECT_EQ(oStringHash("abc", 3), oCrc32Mix(0, oCrc32("abc", 3)));
}

TEST(oHash, NoCaseFoldsOnlyAsciiLetters)
{
    EXPECT_NE(oStringHash("Abc", 3), oStringHash("abc", 3));
    EXPECT_EQ(oStringHashNoCase("Abc", 3, oHASH_NOCASE), oStringHashNoCase("abc", 3, oHASH_NOCASE));
    // Bytes above 0x7F and punctuation stay as they are.
    EXPECT_NE(oStringHashNoCase("\xC9t\xC9", 3, oHASH_NOCASE), oStringHashNoCase("\xE9t\xE9", 3, oHASH_NOCASE));
    EXPECT_NE(oStringHashNoCase("[", 1, oHASH_NOCASE), oStringHashNoCase("{", 1, oHASH_NOCASE));
}

TEST(oHash, NoCaseWithOptionClearIsCaseSensitiveHash)
{
    for (const char* p : {"", "a", "Abc", "Mixed_Case Name 42", "\xFF\x80"})
        EXPECT_EQ(oStringHashNoCase(p, std::strlen(p), 0), oStringHash(p, std::strlen(p))) << p;
}

TEST(oHash, NoCaseAcceptsTextsLongerThanAKilobyte)
{
    // Long enough to show up a fixed-size folding buffer.
    const std::string sUpper(3000, 'Q');
    const std::string sLower(3000, 'q');
    EXPECT_EQ(oStringHashNoCase(sUpper.data(), sUpper.size(), oHASH_NOCASE), oStringHash(sLower.data(), sLower.size()));
}

TEST(oHash, WideTextHashesItsLittleEndianCodeUnits)
{
    // U+043A is stored as 3A 04, low byte first.
    const uint8_t au[6] = {'a', 0, 'b', 0, 0x3A, 0x04};
    EXPECT_EQ(oStringHash(u"ab\u043A", 3), oCrc32Mix(0, oCrc32(au, 6)));
    EXPECT_EQ(oStringHashNoCase(u"AB\u043A", 3, oHASH_NOCASE), oStringHash(u"ab\u043A", 3));
}

TEST(oHash, StrHash33UsesSignedCharacters)
{
    EXPECT_EQ(oCStrHash33(""), 0u);
    EXPECT_EQ(oCStrHash33("a"), 97u);
    // 97 * 33 + 98 = 3299.
    EXPECT_EQ(oCStrHash33("ab"), 3299u);
    // The character counts as -128 and wraps to 0xFFFFFF80; read as unsigned it would give 128.
    EXPECT_EQ(oCStrHash33("\x80"), uint32_t(-128));
    EXPECT_EQ(oCStrHash33(nullptr), 0u);
}

TEST(oHash, ReflectBitsReversesTheLowBits)
{
    EXPECT_EQ(oReflectBits(0x01u, 8), 0x80u);
    // 1011 becomes 1101.
    EXPECT_EQ(oReflectBits(0x0Bu, 4), 0x0Du);
    EXPECT_EQ(oReflectBits(0x04C11DB7u, 32), 0xEDB88320u);
    // Bits above the given width are dropped.
    EXPECT_EQ(oReflectBits(0xFFu, 4), 0x0Fu);
}

TEST(oHash, XorWithIndexIsItsOwnInverse)
{
    std::vector<uint8_t> vBytes = PseudoRandomBytes(600);
    const std::vector<uint8_t> vOriginal = vBytes;
    // Byte i is combined with the low 8 bits of 250 + i, so 600 bytes take the key past its wrap
    // more than once. Byte 6 meets a key of 0 and stays the same.
    EXPECT_EQ(oXorBytesWithIndex(vBytes.data(), vBytes.size(), 250u), vBytes.size());
    EXPECT_EQ(vBytes[0], uint8_t(vOriginal[0] ^ 250u));
    EXPECT_EQ(vBytes[10], uint8_t(vOriginal[10] ^ 4u)); // 260 wraps to 4
    EXPECT_NE(vBytes, vOriginal);
    oXorBytesWithIndex(vBytes.data(), vBytes.size(), 250u);
    EXPECT_EQ(vBytes, vOriginal);
}

TEST(oHash, XorWithZeroLengthChangesNothing)
{
    uint8_t au[2] = {7, 9};
    EXPECT_EQ(oXorBytesWithIndex(au, 0, 3), 0u);
    EXPECT_EQ(au[0], 7);
    EXPECT_EQ(au[1], 9);
}

TEST(oHash, HasherFoldsCrcOfEachUpdate)
{
    oSHasher oHasher;
    EXPECT_EQ(oHasherInit(oHasher), 0u);
    EXPECT_EQ(oHasherUpdate(oHasher, "abc", 3), 0x32C40A2Du);
    // An empty string leaves the seed alone instead of mixing in a 0.
    EXPECT_EQ(oHasherUpdateString(oHasher, "", 0), 0x32C40A2Du);
    const uint32_t uExpected = oCrc32Mix(0x32C40A2Du, 77u);
    // An integer is mixed in directly, without taking a CRC of it first.
    EXPECT_EQ(oHasherUpdateValue(oHasher, 77u), uExpected);
    EXPECT_EQ(oHasher.m_uSeed, uExpected);
    EXPECT_EQ(oHasherUpdateString(oHasher, "xy", 2), oCrc32Mix(uExpected, oCrc32("xy", 2)));
}
