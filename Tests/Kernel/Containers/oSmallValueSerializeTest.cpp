/*
 * Checks the helpers that serialize small values, using a tape serializer that keeps written items
 * in m_vTape and logs the calls in m_vLog. The same helper writes and reads: a round trip writes,
 * calls StartReading and passes the tape in again. Tests of refused values put ready-made items on
 * the tape with oPlay instead, since a 16-bit write could not produce them.
 */
#include "Kernel/Containers/oCBitsVector.h"
#include "Kernel/oCTapeSerializer.h"
#include "Kernel/Hash/oCUniqueId.h"
#include "Kernel/Containers/oSmallValueSerialize.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Makes a_rTape play back a_vItems.
void oPlay(oCTapeSerializer& a_rTape, std::vector<oCTapeSerializer::oSItem> a_vItems)
{
    a_rTape.m_vTape = std::move(a_vItems);
    a_rTape.StartReading();
}
} // namespace

TEST(oSmallValueSerialize, SixteenBitValuesTravelWidenedUnderTheirKey)
{
    // Both values are the far ends of their ranges, where a wrong sign extension would show.
    uint16_t u16 = 0xFFFF;
    int16_t i16 = -32768;
    oCTapeSerializer oTape;
    ASSERT_TRUE(oSerializeUInt16(oTape, &u16, "m_u16Size"));
    ASSERT_TRUE(oSerializeInt16(oTape, &i16, "m_i16Offset"));
    EXPECT_EQ(oTape.m_vLog, (std::vector<std::string>{"u:m_u16Size", "i:m_i16Offset"}));

    oTape.StartReading();
    uint16_t u16Read = 0;
    int16_t i16Read = 0;
    ASSERT_TRUE(oSerializeUInt16(oTape, &u16Read, nullptr));
    ASSERT_TRUE(oSerializeInt16(oTape, &i16Read, nullptr));
    EXPECT_EQ(u16Read, 0xFFFF);
    EXPECT_EQ(i16Read, -32768);
}

TEST(oSmallValueSerialize, StoredValueOutsideSixteenBitsFailsAndKeepsTheValue)
{
    oCTapeSerializer oUnsigned;
    // The first value past the range; plain truncation would store 0 instead of keeping the 7.
    oPlay(oUnsigned, {oCTapeSerializer::MakeUInt32(0x10000)});
    uint16_t u16 = 7;
    EXPECT_FALSE(oSerializeUInt16(oUnsigned, &u16, nullptr));
    EXPECT_EQ(u16, 7);

    // One step past each end: cut to 16 bits, they would become -32768 and 32767.
    const int32_t aiBad[] = {32768, -32769};
    for (int32_t iBad : aiBad)
    {
        oCTapeSerializer oSigned;
        oPlay(oSigned, {oCTapeSerializer::MakeInt32(iBad)});
        int16_t i16 = 7;
        EXPECT_FALSE(oSerializeInt16(oSigned, &i16, nullptr)) << iBad;
        EXPECT_EQ(i16, 7);
    }
}

TEST(oSmallValueSerialize, VersionPairIsMajorThenMinor)
{
    uint16_t u16Major = 1, u16Minor = 16;
    oCTapeSerializer oTape;
    ASSERT_TRUE(oSerializeVersion16(oTape, &u16Major, &u16Minor));
    EXPECT_EQ(oTape.m_vLog, (std::vector<std::string>{"u:m_u16Major", "u:m_u16Minor"}));
    EXPECT_EQ(oTape.m_vTape[0].m_dValue, 1.0);
    EXPECT_EQ(oTape.m_vTape[1].m_dValue, 16.0);

    oTape.StartReading();
    uint16_t u16ReadMajor = 0, u16ReadMinor = 0;
    ASSERT_TRUE(oSerializeVersion16(oTape, &u16ReadMajor, &u16ReadMinor));
    EXPECT_EQ(u16ReadMajor, 1);
    EXPECT_EQ(u16ReadMinor, 16);
}

TEST(oSmallValueSerialize, UniqueIdIsFourWordsInOrder)
{
    // Four different words, so that a swapped pair is noticed.
    oCUniqueId oId{0x11111111u, 0x22222222u, 0x33333333u, 0xFFFFFFFFu};
    oCTapeSerializer oTape;
    ASSERT_TRUE(oSerializeUniqueId(oTape, oId));
    EXPECT_EQ(oTape.m_vLog,
              (std::vector<std::string>{"u:m_u32Val1", "u:m_u32Val2", "u:m_u32Val3", "u:m_u32Val4"}));
    oTape.StartReading();
    oCUniqueId oRead;
    ASSERT_TRUE(oSerializeUniqueId(oTape, oRead));
    EXPECT_EQ(oRead, oId);
}

TEST(oSmallValueSerialize, UniqueIdStopsAtTheFirstFailure)
{
    oCUniqueId oId;
    oCTapeSerializer oTape;
    oTape.m_iFailAtCall = 1;
    EXPECT_FALSE(oSerializeUniqueId(oTape, oId));
    // Calls are counted from 0: the first word passes and the second fails but is still logged,
    // and the last two are not tried.
    EXPECT_EQ(oTape.m_vLog.size(), 2u);
}

TEST(oSmallValueSerialize, BoundedIndexReadsOnlyIndicesBelowTheCount)
{
    struct oSCase
    {
        int32_t m_iStored;
        uint32_t m_uCount;
        bool m_bAccepted;
    };
    // The last valid index is the count minus 1, so 2 of 3 passes and 3 of 3 does not; a count of
    // 0 admits no index at all.
    const oSCase aCases[] = {{0, 3, true}, {2, 3, true}, {3, 3, false}, {-1, 3, false}, {0, 0, false}};
    for (const oSCase& rCase : aCases)
    {
        oCTapeSerializer oTape;
        oPlay(oTape, {oCTapeSerializer::MakeInt32(rCase.m_iStored)});
        // No case stores 99, so finding it afterwards shows that a refused read left the target
        // alone.
        int32_t iIndex = 99;
        EXPECT_EQ(oSerializeBoundedIndex(oTape, &iIndex, rCase.m_uCount, "m_iIndex"), rCase.m_bAccepted)
            << rCase.m_iStored << " of " << rCase.m_uCount;
        EXPECT_EQ(iIndex, rCase.m_bAccepted ? rCase.m_iStored : 99);
    }
}

TEST(oSmallValueSerialize, BitsVectorIsIntroducedByItsComment)
{
    oCBitsVector oBits;
    oBits.SetBitCount(10);
    oCTapeSerializer oTape;
    ASSERT_TRUE(oBits.Serialize(oTape));
    EXPECT_EQ(oTape.m_vLog, (std::vector<std::string>{"#:oCBitsVector", "u:BitsCount", "B:Bytes"}));
    // The comment is logged but takes no tape item, so item 1 holds the bytes; 10 bits round up to
    // 2 bytes.
    EXPECT_EQ(oTape.m_vTape[1].m_sText.size(), 2u);
}
