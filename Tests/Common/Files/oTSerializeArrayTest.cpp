/*
 * Checks how fixed C arrays pass through a serializer, using an in-memory tape that logs each call
 * as a type letter plus key. Two variants are compared: oTSerializeArray logs a leading comment
 * and resets slots the stream did not supply, while oTSerializePlainArray does neither. Read tests
 * build a tape by hand, run one call and inspect the array, the log and the tape position.
 */
#include "Common/Files/oTSerializeArray.h"

#include "Kernel/oCTapeSerializer.h"

#include "TestHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using oCTape = oCTapeSerializer;
using Log = std::vector<std::string>;

// The announced length is independent of the number of items, so a test can promise more elements
// than the tape holds.
oCTape ReadingTape(uint32_t a_uLength, std::vector<oCTape::oSItem> a_vItems)
{
    oCTape oTape;
    oTape.m_vTape.push_back(oCTape::MakeUInt32(a_uLength));
    oTape.m_vTape.insert(oTape.m_vTape.end(), a_vItems.begin(), a_vItems.end());
    oTape.StartReading();
    return oTape;
}

std::vector<oCTape::oSItem> Floats(uint32_t a_uCount, float a_fFirst)
{
    std::vector<oCTape::oSItem> v;
    for (uint32_t i = 0; i < a_uCount; ++i)
        v.push_back(oCTape::MakeFloat(a_fFirst + float(i)));
    return v;
}

} // namespace

TEST(oTSerializeArray, EngineArrayWritesCommentLengthAndALineBreakAfterEachElement)
{
    float af[2] = {1, 2};
    oCTape oTape;
    ASSERT_TRUE(oTSerializeArray(oTape, af, "m_afValues"));
    EXPECT_EQ(oTape.m_vLog,
              (Log{"#:typeof(_oCArray)", "u:Array.Length", "f:Array[0]", "#:\n", "f:Array[1]", "#:\n"}));
    // The comment comes first in the log but takes no slot on the tape, so item 0 is already the
    // length.
    EXPECT_EQ(oTape.m_vTape[0].m_dValue, 2.0);
}

TEST(oTSerializeArray, PlainArrayWritesNoCommentAndNamesElementsArray)
{
    bool ab[3] = {true, false, true};
    oCTape oTape;
    ASSERT_TRUE(oTSerializePlainArray(oTape, ab, "m_abFlags"));
    EXPECT_EQ(oTape.m_vLog, (Log{"u:Array.Length", "b:<array>[0]", "#:\n", "b:<array>[1]", "#:\n", "b:<array>[2]",
                                 "#:\n"}));
}

TEST(oTSerializeArray, ReadingPassesEmptyKeysAndKeepsTheLeadingComment)
{
    int32_t ai[2] = {};
    oCTape oEngine = ReadingTape(2, {oCTape::MakeInt32(-1), oCTape::MakeInt32(-2)});
    ASSERT_TRUE(oTSerializeArray(oEngine, ai, nullptr));
    // Line breaks belong to writing only, so none is logged between the elements here.
    EXPECT_EQ(oEngine.m_vLog, (Log{"#:typeof(_oCArray)", "u:", "i:", "i:"}));
    EXPECT_EQ(ai[1], -2);

    oCTape oPlain = ReadingTape(2, {oCTape::MakeInt32(3), oCTape::MakeInt32(4)});
    ASSERT_TRUE(oTSerializePlainArray(oPlain, ai, nullptr));
    EXPECT_EQ(oPlain.m_vLog, (Log{"u:", "i:", "i:"}));
    EXPECT_EQ(ai[0], 3);
}

TEST(oTSerializeArray, LongerStoredArrayIsReadAndTheSurplusDropped)
{
    for (bool bEngine : {true, false})
    {
        float af[10] = {};
        // The stored values run from 1 to 12 for ten slots. Slot 9 gets 10, and 11 and 12 must
        // still be consumed, or whatever follows the array on a stream would be read from the
        // wrong place.
        oCTape oTape = ReadingTape(12, Floats(12, 1.0f));
        ASSERT_TRUE(bEngine ? oTSerializeArray(oTape, af, nullptr) : oTSerializePlainArray(oTape, af, nullptr));
        EXPECT_EQ(af[0], 1.0f);
        EXPECT_EQ(af[9], 10.0f);
        EXPECT_EQ(oTape.m_uPosition, oTape.m_vTape.size()) << "both surplus values consumed";
    }
}

TEST(oTSerializeArray, ShorterStoredEngineArrayResetsTheRestPlainArrayKeepsIt)
{
    // The old values 50 to 59 differ from both the stored 1 to 7 and the reset value 0, so slots 7
    // to 9 show whether they were reset or left alone.
    float afEngine[10], afPlain[10];
    for (int i = 0; i < 10; ++i)
        afEngine[i] = afPlain[i] = 50.0f + float(i);
    oCTape oEngine = ReadingTape(7, Floats(7, 1.0f));
    ASSERT_TRUE(oTSerializeArray(oEngine, afEngine, nullptr));
    oCTape oPlain = ReadingTape(7, Floats(7, 1.0f));
    ASSERT_TRUE(oTSerializePlainArray(oPlain, afPlain, nullptr));
    for (int i = 0; i < 7; ++i)
    {
        EXPECT_EQ(afEngine[i], 1.0f + float(i));
        EXPECT_EQ(afPlain[i], 1.0f + float(i));
    }
    for (int i = 7; i < 10; ++i)
    {
        EXPECT_EQ(afEngine[i], 0.0f);
        EXPECT_EQ(afPlain[i], 50.0f + float(i));
    }
}

TEST(oTSerializeArray, ResetRebuildsStringsAndColoursInTheirDefaultState)
{
    oCString as[3] = {oCString("kept?"), oCString("an owned text to end"), oCString("another owned text")};
    oCTape oTape = ReadingTape(1, {oCTape::MakeString("new")});
    ASSERT_TRUE(oTSerializeArray(oTape, as, nullptr));
    EXPECT_EQ(Text(as[0]), "new");
    EXPECT_EQ(as[1].Length(), 0u);
    EXPECT_EQ(as[2].Length(), 0u);

    // The old colours are all zero because the default is four ones: a reset that merely cleared
    // memory would fail here.
    oCColor ac[2] = {oCColor(0, 0, 0, 0), oCColor(0, 0, 0, 0)};
    oCTape oColours = ReadingTape(0, {});
    ASSERT_TRUE(oTSerializeArray(oColours, ac, nullptr));
    EXPECT_EQ(ac[1], oCColor(1, 1, 1, 1));
}

TEST(oTSerializeArray, SurplusStringsAreReadIntoAScratchAndEnded)
{
    oCString as[1];
    oCTape oTape = ReadingTape(3, {oCTape::MakeString("a"), oCTape::MakeString("a surplus owned text"), oCTape::MakeString("another one")});
    ASSERT_TRUE(oTSerializeArray(oTape, as, nullptr));
    EXPECT_EQ(Text(as[0]), "a");
    EXPECT_EQ(oTape.m_uPosition, oTape.m_vTape.size());
}

TEST(oTSerializeArray, FailureStopsAtOnceWithoutReset)
{
    // Element 1 is not a float: elements 0 is read, 1 and 2 stay as they were.
    float af[3] = {7, 8, 9};
    oCTape oTape = ReadingTape(3, {oCTape::MakeFloat(1), oCTape::MakeUInt32(2)});
    EXPECT_FALSE(oTSerializeArray(oTape, af, nullptr));
    EXPECT_EQ(af[0], 1.0f);
    EXPECT_EQ(af[1], 8.0f);
    EXPECT_EQ(af[2], 9.0f);

    // A short stream that fails inside the surplus reports the failure.
    oCTape oSurplus = ReadingTape(4, Floats(3, 1.0f));
    // Three floats fill the array. The fourth announced value has neither a slot nor an item, so
    // the failure arises while the surplus is skipped.
    EXPECT_FALSE(oTSerializeArray(oSurplus, af, nullptr));

    // The length itself is asked once only.
    oCTape oNoLength;
    oNoLength.StartReading();
    EXPECT_FALSE(oTSerializePlainArray(oNoLength, af, nullptr));
    EXPECT_EQ(oNoLength.m_vLog, (Log{"u:"}));

    // Writing stops at the first failing element.
    oCTape oWriter;
    // Calls count from 0 and comments are left out: the length is call 0, Array[0] is 1 and
    // Array[1] is 2. The failing call is logged, but no line break follows it.
    oWriter.m_iFailAtCall = 2;
    EXPECT_FALSE(oTSerializeArray(oWriter, af, nullptr));
    EXPECT_EQ(oWriter.m_vLog, (Log{"#:typeof(_oCArray)", "u:Array.Length", "f:Array[0]", "#:\n", "f:Array[1]"}));
}

TEST(oTSerializeArray, RecordElementsRoundTrip)
{
    oCVec3 av[2] = {oCVec3(1, 2, 3), oCVec3(4, 5, 6)};
    oCTape oTape;
    ASSERT_TRUE(oTSerializePlainArray(oTape, av, nullptr));
    // Entry 0 is the length. The element passes a null key for its own floats, so no name such as
    // <array>[0] appears.
    EXPECT_EQ(oTape.m_vLog[1], "f:<null>");
    oTape.StartReading();
    oCVec3 avIn[2];
    ASSERT_TRUE(oTSerializePlainArray(oTape, avIn, nullptr));
    EXPECT_EQ(avIn[1], oCVec3(4, 5, 6));
}
