/*
 * Checks single-bit changes to 32-bit words and two bit-counting helpers. Setters are judged by
 * the whole word left behind, so a stray change to another bit fails as well.
 */
#include "Kernel/Containers/_oCTBitField.h"
#include "Kernel/Containers/oBits.h"

#include <gtest/gtest.h>

namespace
{
TEST(_oCTBitField, FlagIndexesWrapModulo32)
{
    _oCTBitField oField(0);
    EXPECT_EQ(oField.SetFlag(3, true), 3u);
    EXPECT_EQ(oField.GetValue(), 8u);
    _oCTBitField oWrapped(0);
    // Only the index modulo 32 counts: 35 % 32 is 3, so the word becomes 1 << 3 = 8, and asking
    // for bit 67 reads bit 3 too.
    oWrapped.SetFlag(35, true);
    EXPECT_EQ(oWrapped.GetValue(), 8u);
    EXPECT_TRUE(oWrapped.IsSet(3));
    EXPECT_TRUE(oWrapped.IsSet(67));
    _oCTBitField oFull(0xFFFFFFFFu);
    oFull.SetFlag(3, false);
    EXPECT_EQ(oFull.GetValue(), 0xFFFFFFF7u);
    oFull.Set(3);
    oFull.Clear(31);
    EXPECT_EQ(oFull.GetValue(), 0x7FFFFFFFu);
}

TEST(_oCTBitField, FixedBitsOneAndTwo)
{
    _oCTBitField oField;
    oField.SetBit1(true);
    oField.SetBit2(true);
    EXPECT_EQ(oField.GetValue(), 6u);
    oField.SetBit1(false);
    EXPECT_EQ(oField.GetValue(), 4u);
}

TEST(_oCTBitField, SetBitInWordReturnsNewWord)
{
    uint32_t uWord = 1;
    // Index 33 wraps to bit 1, so 1 becomes 1 | 2 = 3; clearing bit 0 then leaves 2.
    EXPECT_EQ(oSetBitInWord(33, &uWord, true), 3u);
    EXPECT_EQ(oSetBitInWord(0, &uWord, false), 2u);
    EXPECT_EQ(uWord, 2u);
}

TEST(oBits, CountLeadingZerosAndCeilLog2)
{
    const std::pair<uint32_t, uint32_t> aClz[] = {
        {0, 32}, {1, 31}, {2, 30}, {3, 30}, {0xFF, 24}, {0x10000, 15}, {0x7FFFFFFF, 1}, {0x80000000u, 0}, {0xFFFFFFFFu, 0},
    };
    for (const auto& rCase : aClz)
        EXPECT_EQ(oCountLeadingZeros(rCase.first), rCase.second) << rCase.first;
    // Zero has no logarithm and answers 0. Just past a power of two the result steps up: 256 gives
    // 8, 257 gives 9.
    const std::pair<uint32_t, uint32_t> aLog[] = {
        {0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {256, 8}, {257, 9}, {0x80000000u, 31}, {0x80000001u, 32},
    };
    for (const auto& rCase : aLog)
        EXPECT_EQ(oCeilLog2(rCase.first), rCase.second) << rCase.first;
}
} // namespace
