/*
 * Checks the free serialize helpers for enums, matrices, integer and float tuples and triangle
 * lists, and the bit vector's appending. Each helper works in both directions on one serializer,
 * so the tests write to a tape, inspect its items and its call log, then rewind and read back.
 * Hand-made tapes supply input that a writer would not produce, such as values out of range,
 * missing blocks and a huge count. The failure tests also fix what the destination holds
 * afterwards, which differs from helper to helper.
 */
#include "Kernel/Containers/oCBitsVector.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oCUInt2.h"
#include "Kernel/Containers/oEnumSerialize.h"
#include "Kernel/Math/oTriangleListSerialize.h"
#include "Kernel/Math/oVectorSerialize.h"

#include "oCTapeSerializer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
enum class EThree : int32_t
{
    A,
    B,
    C
};

// Returns a tape already switched to reading, so the first serialize call on it consumes the first
// item. An empty list gives a tape on which the first read fails.
oCTapeSerializer ReadingTape(std::vector<oCTapeSerializer::oSItem> a_vItems)
{
    oCTapeSerializer oTape;
    oTape.m_vTape = std::move(a_vItems);
    oTape.StartReading();
    return oTape;
}

oSTriangle Tri(uint32_t a_u0, uint32_t a_u1, uint32_t a_u2)
{
    return {{a_u0, a_u1, a_u2}};
}
} // namespace

TEST(oValueSerialize, BoundedEnumsAcceptTheirRangeAndRejectAboveIt)
{
    struct oSCase
    {
        int32_t m_iStored;
        uint32_t m_uLast;
        bool m_bAccepted;
    };
    // Each last value is tried at and just above its limit. The two rows with -1 matter because a
    // plain signed test against the upper limit would let a negative value through.
    const oSCase aCases[] = {
        {0, 1, true},  {1, 1, true},  {2, 1, false}, {2, 2, true}, {3, 2, false},
        {3, 3, true},  {4, 3, false}, {-1, 3, false}, {-1, 2, false},
    };
    for (const oSCase& c : aCases)
    {
        oCTapeSerializer oTape = ReadingTape({oCTapeSerializer::MakeInt32(c.m_iStored)});
        // 77 is outside all the accepted ranges, so finding it afterwards shows that nothing was
        // stored.
        int32_t iValue = 77;
        bool bOk = false;
        // The highest allowed value picks the helper: 1 for the bool, 2 for three enumerators, 3
        // for four.
        switch (c.m_uLast)
        {
        case 1: bOk = oSerializeBool(oTape, iValue); break;
        case 2: bOk = oSerializeEnum3(oTape, iValue); break;
        default: bOk = oSerializeEnum4(oTape, iValue); break;
        }
        EXPECT_EQ(bOk, c.m_bAccepted) << c.m_iStored << " against last " << c.m_uLast;
        EXPECT_EQ(iValue, c.m_bAccepted ? c.m_iStored : 77) << "a rejected value leaves the member as it was";
    }
}

TEST(oValueSerialize, Enum3WritesOneKeylessInt32AndReadsItBack)
{
    oCTapeSerializer oTape;
    EThree e = EThree::C;
    ASSERT_TRUE(oSerializeEnum3(oTape, e));
    // A log entry is the item's type letter, a colon and the key; a null key is logged as <null>.
    EXPECT_EQ(oTape.m_vLog, (std::vector<std::string>{"i:<null>"}));
    EXPECT_EQ(oTape.m_vTape[0].m_dValue, 2.0);
    oTape.StartReading();
    EThree eIn = EThree::A;
    ASSERT_TRUE(oSerializeEnum3(oTape, eIn));
    EXPECT_EQ(eIn, EThree::C);

    oCTapeSerializer oFailing = ReadingTape({});
    EXPECT_FALSE(oSerializeEnum3(oFailing, eIn));
    // Reading from the empty tape fails and must leave the value from the earlier successful load.
    EXPECT_EQ(eIn, EThree::C);
}

TEST(oValueSerialize, MatrixWritesSixteenFloatsUnderTheSameKey)
{
    oCMatrix4 m4;
    // Gives sixteen different values from -3 to 4.5 in steps of 0.5. All are exact in a float, so
    // the comparison can be exact, and a swapped element would show.
    for (int i = 0; i < 16; ++i)
        m4[i] = float(i) * 0.5f - 3.0f;
    oCTapeSerializer oTape;
    ASSERT_TRUE(oSerializeMatrix4(oTape, m4));
    EXPECT_EQ(oTape.m_vLog, std::vector<std::string>(16, "f:value[]"));
    oTape.StartReading();
    oCMatrix4 m4In;
    ASSERT_TRUE(oSerializeMatrix4(oTape, m4In));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m4In[i], m4[i]);
}

TEST(oValueSerialize, PairsAndTriplesAreKeylessUInt32s)
{
    oCTapeSerializer oTape;
    oCUInt2 u2(5, 6);
    uint32_t au3[3] = {7, 8, 9};
    ASSERT_TRUE(oSerializeUInt32Pair(oTape, u2) && oSerializeUInt32Triple(oTape, au3));
    EXPECT_EQ(oTape.m_vLog, std::vector<std::string>(5, "u:<null>"));
    oTape.StartReading();
    oCUInt2 u2In;
    uint32_t au3In[3] = {};
    // && runs the pair before the triple, the order in which they were written; the tape has no
    // keys to tell them apart.
    ASSERT_TRUE(oSerializeUInt32Pair(oTape, u2In) && oSerializeUInt32Triple(oTape, au3In));
    EXPECT_EQ(u2In, u2);
    EXPECT_EQ(au3In[0], 7u);
    EXPECT_EQ(au3In[2], 9u);
}

TEST(oValueSerialize, LeadingZeroPairWritesZeroFirstAndDropsItWhenRead)
{
    oCTapeSerializer oTape;
    uint32_t uA = 11, uB = 12;
    ASSERT_TRUE(oSerializeLeadingZeroUInt32Pair(oTape, uA, uB));
    ASSERT_EQ(oTape.m_vTape.size(), 3u);
    EXPECT_EQ(oTape.m_vTape[0].m_dValue, 0.0);
    EXPECT_EQ(oTape.m_vTape[2].m_dValue, 12.0);

    // A leading 99 shows that the first word is read and discarded, not checked against zero. The
    // pair must come from the second and third items.
    oCTapeSerializer oRead = ReadingTape({oCTapeSerializer::MakeUInt32(99), oCTapeSerializer::MakeUInt32(1),
                                          oCTapeSerializer::MakeUInt32(2)});
    uint32_t uX = 0, uY = 0;
    ASSERT_TRUE(oSerializeLeadingZeroUInt32Pair(oRead, uX, uY));
    EXPECT_EQ(uX, 1u);
    EXPECT_EQ(uY, 2u);
}

TEST(oValueSerialize, LeadingZeroFloatPairWritesAZeroWordThenTwoFloats)
{
    oCTapeSerializer oTape;
    float fA = 1.5f, fB = -2.25f;
    ASSERT_TRUE(oSerializeLeadingZeroFloatPair(oTape, fA, fB));
    ASSERT_EQ(oTape.m_vTape.size(), 3u);
    // The leading item is an integer word even though the pair that follows is made of floats.
    EXPECT_EQ(oTape.m_vTape[0].m_eKind, oCTapeSerializer::UInt32);
    EXPECT_EQ(oTape.m_vTape[0].m_dValue, 0.0);
    EXPECT_EQ(oTape.m_vTape[1].m_eKind, oCTapeSerializer::Float);
    EXPECT_EQ(oTape.m_vTape[1].m_dValue, 1.5);
    EXPECT_EQ(oTape.m_vTape[2].m_dValue, -2.25);

    oCTapeSerializer oRead = ReadingTape({oCTapeSerializer::MakeUInt32(7), oCTapeSerializer::MakeFloat(0.5f),
                                          oCTapeSerializer::MakeFloat(4.0f)});
    float fX = 0, fY = 0;
    ASSERT_TRUE(oSerializeLeadingZeroFloatPair(oRead, fX, fY));
    EXPECT_EQ(fX, 0.5f);
    EXPECT_EQ(fY, 4.0f);
}

TEST(oValueSerialize, EmptyTriangleListWritesOnlyTheCount)
{
    oCTVector<oSTriangle> vTris;
    oCTapeSerializer oTape;
    ASSERT_TRUE(oSerializeTrianglesU16(oTape, vTris));
    // With no triangles there is a count but no block item, not even an empty one.
    EXPECT_EQ(oTape.m_vLog, (std::vector<std::string>{"u:<null>"}));
}

TEST(oValueSerialize, OneBytePackedListTruncatesIndices)
{
    oCTVector<oSTriangle> vTris;
    vTris.Add(Tri(1, 2, 300));
    oCTapeSerializer oTape;
    ASSERT_TRUE(oSerializeTrianglesU8(oTape, vTris));
    EXPECT_EQ(oTape.m_vLog, (std::vector<std::string>{"u:<null>", "B:Tris"}));
    // 300 is 0x12C and only its low byte 0x2C fits, so the index silently becomes 44 in the stored
    // block.
    EXPECT_EQ(oTape.m_vTape[1].m_sText, std::string("\x01\x02\x2C", 3));
    EXPECT_EQ(vTris.Capacity(), 8u) << "writing leaves the list as it is";
}

TEST(oValueSerialize, PackedListsRoundTripAtEveryWidth)
{
    using Fn = bool (*)(oISerializer&, oCTVector<oSTriangle>&);
    const struct
    {
        Fn m_fn;
        uint32_t m_uWidth;
        uint32_t m_uMax;
    } aWidths[] = {{oSerializeTrianglesU8, 1, 0xFF}, {oSerializeTrianglesU16, 2, 0xFFFF},
                   {oSerializeTrianglesU32, 4, 0xFFFFFFFF}};
    for (const auto& w : aWidths)
    {
        oCTVector<oSTriangle> vTris;
        // The largest value for the width and the one below it would expose a lost high byte or a
        // sign extension on the way back.
        vTris.Add(Tri(0, 1, w.m_uMax));
        vTris.Add(Tri(w.m_uMax - 1, 3, 2));
        oCTapeSerializer oTape;
        ASSERT_TRUE(w.m_fn(oTape, vTris));
        // Two triangles of three indices make six values, so the block is 6, 12 or 24 bytes long.
        EXPECT_EQ(oTape.m_vTape[1].m_sText.size(), 6u * w.m_uWidth);
        // The first index is 0 and fills one width, so this byte is the lowest of the second
        // index, whose value is 1.
        EXPECT_EQ(uint8_t(oTape.m_vTape[1].m_sText[w.m_uWidth]), 1u) << "little-endian, index order";
        oTape.StartReading();
        oCTVector<oSTriangle> vIn;
        ASSERT_TRUE(w.m_fn(oTape, vIn));
        ASSERT_EQ(vIn.Count(), 2u);
        // Reading sizes the list to the stored count, whereas a single Add above already reserved
        // 8.
        EXPECT_EQ(vIn.Capacity(), 2u) << "exact fit";
        EXPECT_EQ(vIn[0].m_au32[2], w.m_uMax);
        EXPECT_EQ(vIn[1].m_au32[0], w.m_uMax - 1);
        EXPECT_EQ(vIn[1].m_au32[2], 2u);
    }
}

TEST(oValueSerialize, FailedBlockLeavesTheListResizedWithNewTrianglesZero)
{
    // The tape holds a count of 3 and no block, so the list is resized before the read of the
    // indices fails.
    oCTapeSerializer oTape = ReadingTape({oCTapeSerializer::MakeUInt32(3)});
    oCTVector<oSTriangle> vTris;
    vTris.Add(Tri(4, 5, 6));
    EXPECT_FALSE(oSerializeTrianglesU16(oTape, vTris));
    ASSERT_EQ(vTris.Count(), 3u);
    EXPECT_EQ(vTris[0].m_au32[2], 6u);
    // The OR is zero only if all three indices of the triangle are zero.
    for (uint32_t i = 1; i < 3; ++i)
        EXPECT_EQ(vTris[i].m_au32[0] | vTris[i].m_au32[1] | vTris[i].m_au32[2], 0u);
}

TEST(oValueSerialize, HugeStoredTriangleCountFailsWithoutTouchingTheList)
{
    // At 12 bytes a triangle this count would need about 51 GB, so it has to be refused before the
    // list is resized. Unlike the case of the missing block, the list keeps its one triangle.
    oCTapeSerializer oTape = ReadingTape({oCTapeSerializer::MakeUInt32(0xFFFFFFFFu)});
    oCTVector<oSTriangle> vTris;
    vTris.Add(Tri(4, 5, 6));
    EXPECT_FALSE(oSerializeTrianglesU32(oTape, vTris));
    ASSERT_EQ(vTris.Count(), 1u);
    EXPECT_EQ(vTris[0].m_au32[2], 6u);
}

TEST(oValueSerialize, BitVectorAppendsFiveThenElevenBitsIntoEightBytes)
{
    oCBitsVector oBits;
    const uint8_t au8First[] = {0x15};       // 10101
    const uint8_t au8Second[] = {0x5A, 0x03}; // 011 0101 1010
    oBits.AppendBits(au8First, 5);
    // The second run starts at bit 5 and so crosses a byte boundary. Its source is low byte first:
    // 0x5A gives bits 0 to 7 and 0x03 the upper three, together 0x35A.
    oBits.AppendBits(au8Second, 11);
    EXPECT_EQ(oBits.GetBitCount(), 16u);
    EXPECT_EQ(oBits.GetCapacity(), 8u);
    EXPECT_EQ(oBits.ReadBits(5, 11), 0x35Au);
    EXPECT_EQ(oBits.ReadBits(0, 5), 0x15u);
}
