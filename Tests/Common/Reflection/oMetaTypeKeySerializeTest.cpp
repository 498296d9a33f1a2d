/*
 * Writes type keys to an in-memory tape and reads them back, also from tapes built by hand with
 * bad contents. The stored form is a count followed by an identifier and a const flag for each
 * component. StartReading must come between filling a tape and reading it.
 */
#include "Kernel/oCTapeSerializer.h"
#include "Common/Reflection/oMetaTypeKeySerialize.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(oSerializeTypeKey, WritesCountThenIdAndConstFlagPerComponentWithoutKeys)
{
    oSMetaTypeKey oKey;
    oKey.Push(20, true);
    oKey.Push(0x1CBAD1, false);
    oCTapeSerializer oTape;
    ASSERT_TRUE(oSerializeTypeKey(oTape, oKey));
    EXPECT_EQ(oTape.m_vLog, (std::vector<std::string>{"u:<null>", "u:<null>", "b:<null>", "u:<null>", "b:<null>"}));
    // The tape holds numbers as doubles: 2 components, then 20 with const set (1), then 0x1CBAD1
    // with const clear (0).
    const std::vector<double> vExpected = {2, 20, 1, 0x1CBAD1, 0};
    for (std::size_t i = 0; i < vExpected.size(); ++i)
        EXPECT_EQ(oTape.m_vTape[i].m_dValue, vExpected[i]) << i;
}

TEST(oSerializeTypeKey, ReadingReplacesTheKeyWithTheStoredComponents)
{
    oSMetaTypeKey oKey;
    oKey.Push(8185867, false);
    oKey.Push(42, true);
    oKey.Push(7, false);
    oCTapeSerializer oTape;
    ASSERT_TRUE(oSerializeTypeKey(oTape, oKey));
    oTape.StartReading();

    // The target starts with four components, more than the three stored, so a read that appended
    // or left the old count in place would show.
    oSMetaTypeKey oRead;
    oRead.Push(99, true);
    oRead.Push(98, true);
    oRead.Push(97, true);
    oRead.Push(96, true);
    ASSERT_TRUE(oSerializeTypeKey(oTape, oRead));
    EXPECT_EQ(oRead.m_u8Count, 3);
    EXPECT_TRUE(oRead == oKey);
}

TEST(oSerializeTypeKey, StoredCountAboveEightIsRefusedAndTheKeyKept)
{
    oCTapeSerializer oTape;
    oTape.m_vTape.push_back(oCTapeSerializer::MakeUInt32(9));
    // All nine components are really on the tape, so the refusal is caused by the count and not by
    // running out of data.
    for (int i = 0; i < 9; ++i)
    {
        oTape.m_vTape.push_back(oCTapeSerializer::MakeUInt32(1));
        oTape.m_vTape.push_back(oCTapeSerializer::MakeBool(false));
    }
    oTape.StartReading();
    oSMetaTypeKey oKey;
    oKey.Push(5, false);
    EXPECT_FALSE(oSerializeTypeKey(oTape, oKey));
    EXPECT_EQ(oKey.m_u8Count, 1);
    EXPECT_EQ(oKey.m_uIds[0], 5u);
}

TEST(oSerializeTypeKey, TruncatedKeyFailsAndLeavesTheKeyUnchanged)
{
    oCTapeSerializer oTape;
    oTape.m_vTape.push_back(oCTapeSerializer::MakeUInt32(2));
    // The count promises two components but one follows. The first reads well, yet the key must
    // still hold 5 and not 11, so a partly read key must not reach the caller's object.
    oTape.m_vTape.push_back(oCTapeSerializer::MakeUInt32(11));
    oTape.m_vTape.push_back(oCTapeSerializer::MakeBool(false));
    oTape.StartReading();
    oSMetaTypeKey oKey;
    oKey.Push(5, false);
    EXPECT_FALSE(oSerializeTypeKey(oTape, oKey));
    EXPECT_EQ(oKey.m_u8Count, 1);
    EXPECT_EQ(oKey.m_uIds[0], 5u);
}
