/*
 * Exercises storing arrays of vectors as blocks of small integer codes, and the same coding for
 * single vectors. Each component is clamped to its axis range, turned into a code by that axis's
 * quantizer and written in 1, 2 or 4 bytes; reading reverses this. Reader and writer must agree on
 * quantizer, element count and code width, because the block carries only codes. The failure tests
 * use a tape that reports short blocks, and require that a refused read leaves the caller's array
 * alone.
 */
#include "Kernel/Math/oQuantizedBuffer.h"
#include "oCTapeSerializer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// A reader that, like the file loaders, may find a shorter block than asked
// for: it stores what the tape holds and reports that many bytes read.
class oCShortBlockTape : public oCTapeSerializer
{
public:
    // The default means no limit; a test lowers it to imitate an input that ends too soon.
    uint64_t m_uBytesLeft = UINT64_MAX;

    // Writing goes to the base class unchanged. When reading, a block larger than the buffer is
    // refused before the copy, while a shorter one succeeds and its real size is left in
    // m_uByteBlockRead, so it is up to the caller to compare sizes.
    bool SerializeBytes(void* a_pData, uint32_t a_uSize, const char* a_pKey) override
    {
        if (m_bWriting)
            return oCTapeSerializer::SerializeBytes(a_pData, a_uSize, a_pKey);
        oSItem* p = Next(Bytes, a_pKey);
        if (!p || p->m_sText.size() > a_uSize)
            return false;
        std::memcpy(a_pData, p->m_sText.data(), p->m_sText.size());
        m_uByteBlockRead = uint32_t(p->m_sText.size());
        return true;
    }
    uint64_t GetBytesLeft() const override { return m_uBytesLeft; }
};

// Init takes a number of levels, which is one more than the last code, hence the + 1. The last
// code must stay below 0xFFFFFFFF, or the sum wraps to zero. The three axes get different ranges
// so that mixed-up axes show.
oSLinearQuantizer3 UnitQuantizer(uint32_t a_uLastIndex)
{
    oSLinearQuantizer3 q;
    q.m_oX.Init(-1.0f, 1.0f, a_uLastIndex + 1);
    q.m_oY.Init(0.0f, 10.0f, a_uLastIndex + 1);
    q.m_oZ.Init(-100.0f, -50.0f, a_uLastIndex + 1);
    return q;
}
} // namespace

TEST(oQuantizedBuffer, HalfOfTheUnitRangeCodesToTheUpperMiddleLevel)
{
    oSLinearQuantizer q;
    q.Init(0.0f, 1.0f, 256); // levels (last code) 255
    // 0.5 * 255 = 127.5 rounds up to 128, which reads back as 128 / 255, about 0.502.
    EXPECT_EQ(q.Quantize(0.5f), 128u);
    EXPECT_NEAR(q.Dequantize(128), 0.502f, 1e-3f);
    EXPECT_EQ(oQuantizeFloat16(q, -3.0f), 0u);
    EXPECT_EQ(oQuantizeFloat16(q, 3.0f), 255u);
}

TEST(oQuantizedBuffer, RoundTripsPerWidthAtTheRangeEnds)
{
    struct Case
    {
        uint32_t m_uBytes;
        uint32_t m_uLastIndex;
    };
    // The four-byte case ends at 0xFFFFFFFE, which makes the level count 0xFFFFFFFF, the largest
    // that fits 32 bits.
    for (const Case& c : {Case{1, 255}, Case{2, 65535}, Case{4, 0xFFFFFFFEu}})
    {
        const oSLinearQuantizer3 q = UnitQuantizer(c.m_uLastIndex);
        // In order: the lower ends, the upper ends, values below the range, values above it, inner
        // values and a NaN.
        std::vector<oCVec3> vIn = {{-1.0f, 0.0f, -100.0f}, {1.0f, 10.0f, -50.0f}, {-7.0f, -1.0f, -1000.0f},
                                   {7.0f, 11.0f, 0.0f},     {0.25f, 5.0f, -75.0f}, {NAN, 2.5f, -60.0f}};
        oCTapeSerializer oTape;
        ASSERT_TRUE(oSerializeQuantizedBuffer(oTape, vIn.data(), uint32_t(vIn.size()), q, c.m_uBytes));
        ASSERT_EQ(oTape.m_vTape.size(), 1u);
        EXPECT_EQ(oTape.m_vTape[0].m_sKey, "Buff");
        EXPECT_EQ(oTape.m_vTape[0].m_sText.size(), vIn.size() * 3 * c.m_uBytes);

        std::vector<oCVec3> vOut(vIn.size());
        oTape.StartReading();
        ASSERT_TRUE(oSerializeQuantizedBuffer(oTape, vOut.data(), uint32_t(vOut.size()), q, c.m_uBytes));
        // The z axis is 50 wide, so one step is about 0.2 with 255 steps and 0.0008 with 65535.
        // With four-byte codes the limit is float rounding rather than the step.
        const float fTolerance = c.m_uBytes == 1 ? 0.5f : (c.m_uBytes == 2 ? 0.01f : 1e-4f);
        // Values outside the range come back as its nearest end, and the NaN comes back as the
        // minimum of its axis.
        const oCVec3 av3Expected[] = {{-1.0f, 0.0f, -100.0f}, {1.0f, 10.0f, -50.0f}, {-1.0f, 0.0f, -100.0f},
                                      {1.0f, 10.0f, -50.0f},  {0.25f, 5.0f, -75.0f}, {-1.0f, 2.5f, -60.0f}};
        for (size_t i = 0; i < vOut.size(); ++i)
            for (int a = 0; a < 3; ++a)
                EXPECT_NEAR(vOut[i][a], av3Expected[i][a], fTolerance) << c.m_uBytes << " element " << i << " axis " << a;
        // The minimum reads back exactly; the maximum to within a step's rounding.
        EXPECT_EQ(vOut[0][0], -1.0f);
    }
}

TEST(oQuantizedBuffer, CodesAreLittleEndianElementAfterElement)
{
    oSLinearQuantizer2 q;
    // A range of 65535 over 65536 levels gives a step of exactly 1, so each whole number is its
    // own code.
    q.m_oX.Init(0.0f, 65535.0f, 65536);
    q.m_oY.Init(0.0f, 65535.0f, 65536);
    oCVec2 av2[2] = {{0x0102, 0x0304}, {0x0506, 0xFFFF}};
    oCTapeSerializer oTape;
    ASSERT_TRUE(oSerializeQuantizedBuffer(oTape, av2, 2, q, 2));
    // 0x0102 is stored as 02 01, x before y. The length is passed explicitly so the comparison
    // covers exactly 8 bytes.
    EXPECT_EQ(oTape.m_vTape[0].m_sText, std::string("\x02\x01\x04\x03\x06\x05\xFF\xFF", 8));
    // 8-bit codes keep the low byte of a larger code.
    oCTapeSerializer oNarrow;
    ASSERT_TRUE(oSerializeQuantizedBuffer(oNarrow, av2, 2, q, 1));
    EXPECT_EQ(oNarrow.m_vTape[0].m_sText, std::string("\x02\x04\x06\xFF", 4));
}

TEST(oQuantizedBuffer, EmptyArrayWritesAnEmptyBlock)
{
    oSLinearQuantizer2 q;
    oCTapeSerializer oTape;
    // With a count of zero the array pointer may be null. The block is written all the same, so
    // the reader below finds an item in its place.
    ASSERT_TRUE(oSerializeQuantizedBuffer(oTape, static_cast<oCVec2*>(nullptr), 0, q, 4));
    ASSERT_EQ(oTape.m_vTape.size(), 1u);
    EXPECT_TRUE(oTape.m_vTape[0].m_sText.empty());
    oTape.StartReading();
    EXPECT_TRUE(oSerializeQuantizedBuffer(oTape, static_cast<oCVec2*>(nullptr), 0, q, 4));
}

TEST(oQuantizedBuffer, BadBlocksAndWidthsFailAndLeaveTheArray)
{
    const oSLinearQuantizer3 q = UnitQuantizer(65535);
    struct Case
    {
        const char* m_pName;
        std::string m_sBlock;
        uint32_t m_uBytes;
        uint64_t m_uBytesLeft;
    };
    // Two vectors of three components need 12 bytes at width 2, so 11 and 13 miss on either side.
    // The blocks for widths 3 and 0 have the matching size, so there the width alone must cause
    // the refusal. The last case needs 24 bytes while the input reports 23.
    const Case aCases[] = {
        {"short block", std::string(2 * 3 * 2 - 1, '\x7F'), 2, UINT64_MAX},
        {"long block", std::string(2 * 3 * 2 + 1, '\x7F'), 2, UINT64_MAX},
        {"empty block", std::string(), 2, UINT64_MAX},
        {"width 3", std::string(2 * 3 * 3, '\x7F'), 3, UINT64_MAX},
        {"width 0", std::string(), 0, UINT64_MAX},
        {"more than the input holds", std::string(2 * 3 * 4, '\x7F'), 4, 23},
    };
    for (const Case& c : aCases)
    {
        oCShortBlockTape oTape;
        oTape.m_vTape.push_back({oCTapeSerializer::Bytes, "Buff", 0.0, 0, c.m_sBlock});
        oTape.m_uBytesLeft = c.m_uBytesLeft;
        oTape.StartReading();
        oCVec3 av3[2] = {{0.5f, 0.5f, 0.5f}, {0.25f, 0.25f, 0.25f}};
        EXPECT_FALSE(oSerializeQuantizedBuffer(oTape, av3, 2, q, c.m_uBytes)) << c.m_pName;
        // The codes may be decoded into the array only after the width and size checks have
        // passed.
        EXPECT_EQ(av3[0], oCVec3(0.5f, 0.5f, 0.5f)) << c.m_pName;
        EXPECT_EQ(av3[1], oCVec3(0.25f, 0.25f, 0.25f)) << c.m_pName;
    }
}

TEST(oQuantizedBuffer, StoredZeroLevelsReadEveryCodeAsMin)
{
    // A quantiser read from a file with levels 0 has no step: no division by
    // zero, every code reads back as min.
    oCTapeSerializer oTape;
    // The saved quantizer is a version byte, minimum, maximum and last code. The code block
    // follows it on the same tape.
    oTape.m_vTape = {oCTapeSerializer::MakeUInt8(0), oCTapeSerializer::MakeFloat(2.0f),
                     oCTapeSerializer::MakeFloat(6.0f), oCTapeSerializer::MakeUInt32(0)};
    oTape.m_vTape.push_back({oCTapeSerializer::Bytes, "Buff", 0.0, 0, std::string("\x05\x00\xFF\xFF", 4)});
    oTape.StartReading();
    oSLinearQuantizer2 q;
    ASSERT_TRUE(q.m_oX.Serialize(oTape));
    // Only one quantizer is on the tape; reading a second would consume the code block.
    q.m_oY = q.m_oX;
    EXPECT_EQ(q.m_oX.m_fInvStep, 0.0f);
    // 4 is the middle of the range 2 to 6, yet without a step it gets code 0.
    EXPECT_EQ(q.m_oX.Quantize(4.0f), 0u);
    oCVec2 v2;
    ASSERT_TRUE(oSerializeQuantizedBuffer(oTape, &v2, 1, q, 2));
    EXPECT_EQ(v2, oCVec2(2.0f, 2.0f));
}

TEST(oQuantizedBuffer, SingleValueForms)
{
    oSLinearQuantizer2 q2;
    q2.m_oX.Init(0.0f, 1.0f, 256);
    q2.m_oY.Init(-1.0f, 1.0f, 65536);
    uint8_t au8[2];
    uint16_t au16[2];
    uint32_t au32[2];
    oQuantizeVec2(q2, oCVec2(1.0f, 1.0f), au8);
    EXPECT_EQ(au8[0], 255);
    EXPECT_EQ(au8[1], 255); // 65535 keeps its low byte
    oQuantizeVec2(q2, oCVec2(0.0f, 0.0f), au16);
    // Zero lies halfway through the range: 0.5 * 65535 = 32767.5 rounds up to 32768. It therefore
    // reads back about 0.000015 above zero, hence the tolerance on the next check.
    EXPECT_EQ(au16[1], 32768);
    EXPECT_NEAR(oDequantizeVec2(q2, au16).m_fY, 0.0f, 1e-4f);
    oQuantizeVec2(q2, oCVec2(0.5f, -1.0f), au32);
    EXPECT_EQ(oDequantizeVec2(q2, au32), oCVec2(q2.m_oX.Dequantize(128), -1.0f));
    // au8 still holds the codes from the first call. Only x is compared: y lost its high byte
    // there and would decode near -1 instead of 1.
    EXPECT_EQ(oDequantizeVec2(q2, au8).m_fX, 1.0f);

    const oSLinearQuantizer3 q3 = UnitQuantizer(255);
    uint8_t au8x3[3];
    uint32_t au32x3[3];
    oQuantizeVec3(q3, oCVec3(1.0f, 0.0f, -75.0f), au8x3);
    EXPECT_EQ(au8x3[0], 255);
    EXPECT_EQ(au8x3[1], 0);
    EXPECT_EQ(au8x3[2], 128);
    oQuantizeVec3(q3, oCVec3(1.0f, 0.0f, -75.0f), au32x3);
    EXPECT_EQ(au32x3[2], 128u);
    // Code 128 stands for -100 + 128 * 50 / 255, about -74.9.
    EXPECT_NEAR(oDequantizeFloat16(q3.m_oZ, 128), -74.9f, 0.1f);
}
