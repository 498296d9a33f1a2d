/*
 * Checks the diagnostics report, from the global feed list to the text lines each feed writes, and
 * the log level names. Registered feeds are kept in a list sorted by order, and the report walks
 * that list and appends a heading and value lines to a string. The feeds here are locals that are
 * mostly never unregistered by hand: a feed removes itself when destroyed, so every test starts
 * with an empty list. Param objects are the sinks feeds write to, one appending text and one
 * collecting entries for inspection.
 */
#include "Kernel/Diagnostics/oCBasicInfoFeed.h"
#include "Kernel/Diagnostics/oCBasicInfoFeedParam.h"
#include "Kernel/Diagnostics/oCStringInfoFeedParam.h"
#include "Kernel/Diagnostics/oIInfoFeed.h"
#include "Kernel/Diagnostics/oSLogLevel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
std::string Report()
{
    oCString sOut;
    oWriteInfoFeedReport(sOut);
    return sOut.GetText();
}

// Copies the list into a standard vector so that a test can compare the whole order at once, by
// feed address.
std::vector<const oIInfoFeed*> Listed()
{
    std::vector<const oIInfoFeed*> aFeeds;
    const oCTVector<oIInfoFeed*>& rList = oIInfoFeed::GetFeedList();
    for (uint32_t u = 0; u < rList.Count(); ++u)
        aFeeds.push_back(rList[u]);
    return aFeeds;
}
} // namespace

TEST(oIInfoFeed, NewFeedGoesAheadOfEqualOrders)
{
    oCBasicInfoFeed oFirst5("first"), oZero("zero"), oSecond5("second");
    oFirst5.m_iOrder = 5;
    oSecond5.m_iOrder = 5;
    oIInfoFeed::Register(&oFirst5);
    oIInfoFeed::Register(&oZero);
    oIInfoFeed::Register(&oSecond5);
    // Higher orders come first. The second feed of order 5 lands ahead of the first one, and the
    // feed of order 0 stays last although it was registered in between.
    EXPECT_EQ(Listed(), (std::vector<const oIInfoFeed*>{&oSecond5, &oFirst5, &oZero}));
}

TEST(oIInfoFeed, BasicFeedReportsHeadingAndValueLine)
{
    oCBasicInfoFeed oFeed("GPU", "x");
    oIInfoFeed::Register(&oFeed);
    // The text already there must survive, since the report appends; the newline that opens each
    // heading separates the two.
    oCString sOut("before");
    oWriteInfoFeedReport(sOut);
    EXPECT_STREQ(sOut.GetText(), "before\n====  (0) GPU ====\n * Value : x\n");
}

TEST(oIInfoFeed, EmptyListAppendsNothing)
{
    EXPECT_TRUE(Listed().empty());
    EXPECT_EQ(Report(), "");
}

TEST(oIInfoFeed, FeedRegisteredTwiceIsReportedTwiceAndUnregisteredOnePerCall)
{
    oCBasicInfoFeed oFeed("twice", "v");
    oFeed.m_iOrder = -3;
    oIInfoFeed::Register(&oFeed);
    oIInfoFeed::Register(&oFeed);
    EXPECT_EQ(Report(), "\n====  (-3) twice ====\n * Value : v\n\n====  (-3) twice ====\n * Value : v\n");
    oIInfoFeed::Unregister(&oFeed);
    // Two registrations made two entries and one call removed one of them, so the feed still
    // counts as registered.
    EXPECT_TRUE(oIInfoFeed::IsRegistered(&oFeed));
    oIInfoFeed::Unregister(&oFeed);
    EXPECT_FALSE(oIInfoFeed::IsRegistered(&oFeed));
    // Unregistering a feed that is no longer listed is allowed.
    oIInfoFeed::Unregister(&oFeed);
}

// A feed listed twice and then destroyed must leave no entry behind, or the
// next report would call into a destroyed object.
TEST(oIInfoFeed, DestroyedFeedLeavesNoEntry)
{
    auto pFeed = std::make_unique<oCBasicInfoFeed>("gone");
    oIInfoFeed::Register(pFeed.get());
    oIInfoFeed::Register(pFeed.get());
    pFeed.reset();
    EXPECT_TRUE(Listed().empty());
    EXPECT_EQ(Report(), "");
}

TEST(oIInfoFeed, EmptyNameStillGetsHeading)
{
    oCBasicInfoFeed oFeed;
    oIInfoFeed::Register(&oFeed);
    EXPECT_EQ(Report(), "\n====  (0)  ====\n * Value : \n");
}

TEST(oCStringInfoFeedParam, WritesQuotedAndPlainLinesUnescaped)
{
    oCString sOut;
    oCStringInfoFeedParam oParam(&sOut);
    // The copy writes to the same string as the original, so the lines of both end up in sOut in
    // call order.
    oCStringInfoFeedParam oCopy(oParam);
    oParam.WriteQuoted("Renderer", "it's");
    oCopy.Write("Lines", "a\nb");
    // The quote inside the quoted value and the line break inside the plain one come out as they
    // went in, so such a report can't be split back into entries reliably.
    EXPECT_STREQ(sOut.GetText(), " * Renderer : 'it's'\n * Lines : a\nb\n");
}

TEST(oIInfoFeedParam, TypedWritersUsePlainEntries)
{
    oCBasicInfoFeedParam oParam;
    WriteBool(oParam, "b", true);
    WriteBool(oParam, "c", false);
    WriteInt(oParam, "i", -42);
    // 4000000000 is above the signed 32-bit maximum of 2147483647; passed through an int it would
    // print as -294967296.
    WriteUInt(oParam, "u", 4000000000u);
    WriteFloat(oParam, "f", 0.5f);
    EXPECT_EQ(oParam.m_aQuoted.Count(), 0u);
    ASSERT_EQ(oParam.m_aPlain.Count(), 5u);
    const char* apExpected[5][2] = {{"b", "true"}, {"c", "false"}, {"i", "-42"}, {"u", "4000000000"}, {"f", "0.5"}};
    for (uint32_t u = 0; u < 5; ++u)
    {
        EXPECT_STREQ(oParam.m_aPlain[u].m_sName.GetText(), apExpected[u][0]);
        EXPECT_STREQ(oParam.m_aPlain[u].m_sValue.GetText(), apExpected[u][1]);
    }
}

TEST(oCBasicInfoFeedParam, CollectsQuotedEntriesApart)
{
    oCBasicInfoFeedParam oParam;
    oParam.WriteQuoted("name", "value");
    ASSERT_EQ(oParam.m_aQuoted.Count(), 1u);
    EXPECT_STREQ(oParam.m_aQuoted[0].m_sValue.GetText(), "value");
    EXPECT_EQ(oParam.m_aPlain.Count(), 0u);
}

TEST(oSLogLevel, NamesAndEightCharacterLabels)
{
    const char* apNames[6] = {"Trace", "Debug", "Info", "Warn", "Error", "Fatal"};
    // Labels are padded to one width so that text after them lines up: "WARN" plus " *" plus two
    // spaces makes 8.
    const char* apLabels[6] = {"TRACE   ", "DEBUG   ", "INFO    ", "WARN *  ", "ERROR **", "FATAL *!"};
    for (uint32_t u = 0; u < 6; ++u)
    {
        const auto eLevel = static_cast<oSLogLevel::EType>(u);
        EXPECT_STREQ(oSLogLevel::GetName(eLevel).GetText(), apNames[u]);
        EXPECT_STREQ(oSLogLevel::GetLabel(eLevel).GetText(), apLabels[u]);
        EXPECT_EQ(oSLogLevel::GetLabel(eLevel).Length(), 8u);
        EXPECT_EQ(oSLogLevel::FromName(apNames[u]), eLevel);
    }
}

TEST(oSLogLevel, FromNameIsExactAndCaseSensitive)
{
    // Count doubles as the "no such level" result, so a caller must test for it before using the
    // value as an index.
    EXPECT_EQ(oSLogLevel::FromName("warn"), oSLogLevel::Count);
    EXPECT_EQ(oSLogLevel::FromName("Warn"), oSLogLevel::Warn);
    EXPECT_EQ(oSLogLevel::FromName("Warning"), oSLogLevel::Count);
    EXPECT_EQ(oSLogLevel::FromName(""), oSLogLevel::Count);
    EXPECT_EQ(static_cast<uint32_t>(oSLogLevel::Count), 6u);
}
