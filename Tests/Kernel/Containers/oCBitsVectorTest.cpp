/*
 * Checks a growable bit array, the bit-range copies beside it, and its saving and loading. Bits
 * are numbered from the lowest bit of the first byte, so values read back little-endian across
 * byte boundaries. Capacity is counted in bytes and size in bits, and the tests follow both as the
 * buffer grows, is cut and is freed. The copy tests compare with a plain bit-by-bit model,
 * including the bits around the target range. Saving goes to an in-memory tape holding the bit
 * count followed by the byte block, which loading reads in the same order.
 */
#include "Kernel/Containers/oBitCopy.h"
#include "Kernel/Containers/oCBitsVector.h"
#include "oCTapeSerializer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
// The tape serializer with byte blocks recorded as text items.
class oCByteTapeSerializer : public oCTapeSerializer
{
public:
    // Writing appends the block as one item; reading copies the next item out and steps past it. A
    // read at the end of the tape, or with a size other than the recorded one, returns false and
    // leaves both the destination and the position unchanged. The key is recorded but not compared
    // on reading.
    bool SerializeBytes(void* a_pData, uint32_t a_uSize, const char* a_pKey) override
    {
        if (m_bWriting)
        {
            // The length is passed explicitly, so zero bytes inside the block are kept.
            m_vTape.push_back({String, a_pKey ? a_pKey : "", 0.0, 0, std::string(static_cast<char*>(a_pData), a_uSize)});
            return true;
        }
        if (m_uPosition >= m_vTape.size() || m_vTape[m_uPosition].m_sText.size() != a_uSize)
            return false;
        std::memcpy(a_pData, m_vTape[m_uPosition++].m_sText.data(), a_uSize);
        return true;
    }
};
} // namespace

TEST(oCBitsVector, AppendsAcrossByteBoundaries)
{
    oCBitsVector oBits;
    const uint8_t uThree = 0b101;
    const uint8_t uSeven = 0b1100110;
    oBits.AppendBits(&uThree, 3);
    oBits.AppendBits(&uSeven, 7);
    EXPECT_EQ(oBits.GetBitCount(), 10u);
    EXPECT_EQ(oBits.GetCapacity(), 8u);
    // The first three bits fill positions 0 to 2 and the next seven positions 3 to 9, crossing
    // into the second byte: (0b1100110 << 3) | 0b101 is 0b1100110101.
    EXPECT_EQ(oBits.ReadBits(0, 10), 0b1100110101u);
    EXPECT_EQ(oBits.ReadLastBits(7), 0b1100110u);
    EXPECT_EQ(oBits.TestBit(0), 1u);
    EXPECT_EQ(oBits.TestBit(1), 0u);
    EXPECT_EQ(oBits.TestBit(9), 1u);
}

TEST(oCBitsVector, ReadsUpToThirtyTwoBits)
{
    oCBitsVector oBits;
    const uint8_t auBytes[6] = {0xEF, 0xBE, 0xAD, 0xDE, 0x55, 0xFF};
    oBits.AppendBits(auBytes, 48);
    EXPECT_EQ(oBits.ReadBits(0, 32), 0xDEADBEEFu);
    // Starting at bit 4, 32 bits touch five bytes: the low digit F drops out and the low digit of
    // 0x55 comes in on top, giving 0x5DEADBEE.
    EXPECT_EQ(oBits.ReadBits(4, 32), 0x5DEADBEEu);
    EXPECT_EQ(oBits.ReadBits(40, 8), 0xFFu);
    uint8_t auOut[2] = {0xAA, 0xAA};
    oBits.ReadBits(4, 12, auOut);
    EXPECT_EQ(auOut[0], 0xEE);
    EXPECT_EQ(auOut[1], 0xAB); // bits beyond the 12 keep their values
}

TEST(oCBitsVector, ReserveDoublesAndShrinkCutsWhenHalfUsed)
{
    oCBitsVector oBits;
    oBits.Reserve(3);
    EXPECT_EQ(oBits.GetCapacity(), 8u);
    oBits.Reserve(9);
    EXPECT_EQ(oBits.GetCapacity(), 16u);
    // Capacity doubles until it is enough, from 16 through 32 and 64 to 128.
    oBits.Reserve(100);
    EXPECT_EQ(oBits.GetCapacity(), 128u);
    // 65 bytes are more than half of 128, so the buffer stays. 20 are less than half, and the cut
    // goes to exactly 20 rather than to a power of two. Zero frees the buffer.
    oBits.Shrink(65);
    EXPECT_EQ(oBits.GetCapacity(), 128u);
    oBits.Shrink(20);
    EXPECT_EQ(oBits.GetCapacity(), 20u);
    oBits.Shrink(0);
    EXPECT_EQ(oBits.GetCapacity(), 0u);
    EXPECT_EQ(oBits.GetBytes(), nullptr);
}

TEST(oCBitsVector, SetBitCountZeroFreesAndGrowingReadsZero)
{
    oCBitsVector oBits;
    const uint8_t uOnes = 0xFF;
    oBits.AppendBits(&uOnes, 8);
    oBits.SetBitCount(3);
    EXPECT_EQ(oBits.GetBitCount(), 3u);
    // Bits 3 to 7 were ones before the cut to 3 bits, so growing again must not bring them back:
    // only 0b111 remains. 70 bits need 9 bytes, which doubles the capacity from 8 to 16.
    oBits.SetBitCount(70);
    EXPECT_EQ(oBits.ReadBits(0, 32), 0b111u);
    EXPECT_EQ(oBits.ReadBits(32, 32), 0u);
    EXPECT_EQ(oBits.GetCapacity(), 16u);
    oBits.SetBitCount(0);
    EXPECT_EQ(oBits.GetBitCount(), 0u);
    EXPECT_EQ(oBits.GetBytes(), nullptr);
}

TEST(oCBitsVector, AssigningEmptyFreesBuffer)
{
    oCBitsVector oBits, oEmpty;
    const uint8_t uByte = 0x5A;
    oBits.AppendBits(&uByte, 8);
    oBits = oEmpty;
    EXPECT_EQ(oBits.GetCapacity(), 0u);
    EXPECT_EQ(oBits.GetBitCount(), 0u);
}

TEST(oCBitsVector, CopyAndMoveKeepTheBits)
{
    oCBitsVector oBits;
    const uint8_t auBytes[3] = {1, 2, 3};
    oBits.AppendBits(auBytes, 20);
    oCBitsVector oCopy(oBits);
    EXPECT_EQ(oCopy.GetBitCount(), 20u);
    EXPECT_EQ(oCopy.ReadBits(0, 20), oBits.ReadBits(0, 20));
    EXPECT_NE(oCopy.GetBytes(), oBits.GetBytes());
    // The cast selects the move constructor. It leaves the source with no bits and no buffer, so
    // the two objects never share one.
    oCBitsVector oMoved(static_cast<oCBitsVector&&>(oBits));
    // Of the 24 bits given only 20 were appended, so the third byte contributes its low four bits,
    // 3.
    EXPECT_EQ(oMoved.ReadBits(0, 20), 0x30201u);
    EXPECT_EQ(oBits.GetBitCount(), 0u);
    EXPECT_EQ(oBits.GetBytes(), nullptr);
}

TEST(oBitCopy, AlignedCopyEqualsByteCopyAndZeroCountChangesNothing)
{
    const uint8_t auSource[4] = {0x12, 0x34, 0x56, 0x78};
    uint8_t auDest[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    // Bit position 8 is the start of byte 1. Bytes 0 and 5 stay 0xFF to show that nothing is
    // written outside the 32 bits.
    oCopyBitsIn(auDest, 8, auSource, 32);
    const uint8_t auExpected[6] = {0xFF, 0x12, 0x34, 0x56, 0x78, 0xFF};
    EXPECT_EQ(std::memcmp(auDest, auExpected, 6), 0);
    oCopyBitsIn(auDest, 3, auSource, 0);
    oCopyBitsOut(auDest, auSource, 5, 0);
    EXPECT_EQ(std::memcmp(auDest, auExpected, 6), 0);
}

TEST(oBitCopy, UnalignedRangesMatchBitByBitCopy)
{
    const uint8_t auSource[5] = {0xC3, 0x5A, 0x0F, 0xF0, 0x99};
    // Positions 0 to 8 cover each offset within a byte and the first one in the next byte. With
    // counts up to 25 the furthest range ends at bit 33, inside the five source bytes and the six
    // target bytes.
    for (uint32_t uPosition = 0; uPosition < 9; ++uPosition)
    {
        for (uint32_t uCount = 0; uCount <= 25; ++uCount)
        {
            uint8_t auIn[6];
            uint8_t auExpectedIn[6];
            // Both buffers start from the same pattern of mixed ones and zeros, so a change to a
            // bit outside the range shows up in the comparison.
            std::memset(auIn, 0xA5, sizeof(auIn));
            std::memset(auExpectedIn, 0xA5, sizeof(auExpectedIn));
            oCopyBitsIn(auIn, uPosition, auSource, uCount);
            for (uint32_t i = 0; i < uCount; ++i)
            {
                const uint32_t uBit = (auSource[i / 8] >> (i % 8)) & 1;
                const uint32_t uAt = uPosition + i;
                // Clears the target bit before putting in the source bit; an OR alone could not
                // turn a one into a zero.
                auExpectedIn[uAt / 8] = static_cast<uint8_t>((auExpectedIn[uAt / 8] & ~(1u << (uAt % 8))) | (uBit << (uAt % 8)));
            }
            EXPECT_EQ(std::memcmp(auIn, auExpectedIn, sizeof(auIn)), 0) << uPosition << " " << uCount;

            uint8_t auOut[4];
            uint8_t auExpectedOut[4];
            std::memset(auOut, 0x3C, sizeof(auOut));
            std::memset(auExpectedOut, 0x3C, sizeof(auExpectedOut));
            oCopyBitsOut(auOut, auSource, uPosition, uCount);
            for (uint32_t i = 0; i < uCount; ++i)
            {
                const uint32_t uAt = uPosition + i;
                const uint32_t uBit = (auSource[uAt / 8] >> (uAt % 8)) & 1;
                auExpectedOut[i / 8] = static_cast<uint8_t>((auExpectedOut[i / 8] & ~(1u << (i % 8))) | (uBit << (i % 8)));
            }
            EXPECT_EQ(std::memcmp(auOut, auExpectedOut, sizeof(auOut)), 0) << uPosition << " " << uCount;
        }
    }
}

TEST(oCBitsVector, SavesCountAndBytesAndLoadsThemBack)
{
    oCBitsVector oBits;
    const uint8_t auBytes[2] = {0xAB, 0x05};
    // 11 bits are 0xAB and the low three bits of 0x05, so the value is 0x5AB and the block on the
    // tape takes two bytes.
    oBits.AppendBits(auBytes, 11);
    oCByteTapeSerializer oTape;
    ASSERT_TRUE(oBits.Serialize(oTape));
    ASSERT_EQ(oTape.m_vTape.size(), 2u);
    EXPECT_EQ(oTape.m_vTape[0].m_sKey, "BitsCount");
    EXPECT_EQ(oTape.m_vTape[1].m_sKey, "Bytes");
    EXPECT_EQ(oTape.m_vTape[1].m_sText.size(), 2u);
    oTape.StartReading();
    oCBitsVector oLoaded;
    ASSERT_TRUE(oLoaded.Serialize(oTape));
    EXPECT_EQ(oLoaded.GetBitCount(), 11u);
    EXPECT_EQ(oLoaded.ReadBits(0, 11), 0x5ABu);
}

TEST(oCBitsVector, BadLoadLeavesVectorUnchanged)
{
    struct oSCase
    {
        uint32_t m_uCount;
        size_t m_uBytes;
    };
    // A count beyond the limit; a byte block shorter than the count needs.
    const oSCase aCases[] = {{oCBitsVector::MaxLoadedBits + 1, 0}, {0xFFFFFFFFu, 0}, {17, 2}};
    // The huge count matters because rounding up to bytes in 32 bits, (0xFFFFFFFF + 7) / 8, would
    // wrap to 0 and match the empty block. In the last case 17 bits need three bytes but the tape
    // holds two.
    for (const oSCase& rCase : aCases)
    {
        oCByteTapeSerializer oTape;
        oTape.m_vTape.push_back(oCTapeSerializer::MakeUInt32(rCase.m_uCount));
        oTape.m_vTape.push_back({oCTapeSerializer::String, "", 0.0, 0, std::string(rCase.m_uBytes, 'x')});
        oTape.StartReading();
        // The vector holds bits before the load, so a failed load that cleared or resized it would
        // be noticed.
        oCBitsVector oBits;
        const uint8_t uByte = 0x81;
        oBits.AppendBits(&uByte, 8);
        EXPECT_FALSE(oBits.Serialize(oTape)) << rCase.m_uCount;
        EXPECT_EQ(oBits.GetBitCount(), 8u);
        EXPECT_EQ(oBits.ReadBits(0, 8), 0x81u);
    }
}
