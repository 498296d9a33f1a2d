#include "Game/FrontEnd/oQ1LegacyTexts.h"

#include "Engine/Game/Texts/oCLocalText.h"
#include "Engine/Resources/ResourcesTestTree.h"
#include "Game/FrontEnd/oCQ1ShopMenuGs.h"
#include "Game/FrontEnd/oQ1LegacyInterface.h"
#include "Tools/LegacyRecords/oLegacySampleShop.h"
#include "oSampleHudLevel.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace
{
// A table of rows (identifier, raw text) written into a temporary root and
// read back.
class oQ1LegacyTextsTest : public ::testing::Test
{
protected:
    bool Load(const std::vector<std::pair<std::string, std::string>>& a_rvRows)
    {
        oCTVector<oCString> vIds;
        oCTVector<oCString> vRaw;
        for (const auto& rRow : a_rvRows)
        {
            vIds.Add(oCString(oSStringRef(rRow.first)));
            vRaw.Add(oCString(oSStringRef(rRow.second)));
        }
        const std::string sPath = m_oTree.Root() + "KTexts~GAM.xls";
        return oCLocalText::SaveTextArray(oSStringRef(sPath), vIds) &&
               oCLocalText::SaveTextArray(oCLocalText::MakeColumnPath(oSStringRef(sPath), oSStringRef("RAW")), vRaw) &&
               m_oTable.LoadFromFile(oSStringRef(sPath));
    }
    std::string Text(std::int32_t a_iNumber, std::vector<oSQ1NamedValue> a_vValues = {})
    {
        return oQ1LegacyTexts::GetLegacyText(a_iNumber, &m_oTable, a_vValues.data(), std::uint32_t(a_vValues.size()))
            .c_str();
    }

    oCResourcesTestTree m_oTree;
    oCLocalText m_oTable;
};

std::string Fill(const std::string& a_sText, std::vector<oSQ1NamedValue> a_vValues)
{
    return oQ1LegacyTexts::FillPlaceholders(a_sText.data(), std::uint32_t(a_sText.size()), a_vValues.data(),
                                            std::uint32_t(a_vValues.size()))
        .c_str();
}
} // namespace

// The three fixed answers: -1 is empty even without a table, no table says
// so, and a number without a row names the number (12 looks up "12").
TEST_F(oQ1LegacyTextsTest, FixedAnswersForMinusOneNoTableAndMissingRow)
{
    EXPECT_STREQ(oQ1LegacyTexts::GetLegacyText(-1, nullptr, nullptr, 0).c_str(), "");
    EXPECT_STREQ(oQ1LegacyTexts::GetLegacyText(12, nullptr, nullptr, 0).c_str(), "KTexts not loaded");
    ASSERT_TRUE(Load({{"10", "ten"}, {"120", "hundred and twenty"}, {"1", "one"}}));
    EXPECT_EQ(Text(12), "Text #12 not found in KTexts");
    EXPECT_EQ(Text(10), "ten");
    EXPECT_EQ(Text(-1), "");
    EXPECT_EQ(Text(-7), "Text #-7 not found in KTexts");
}

// A row without any text is the empty text, not its identifier.
TEST_F(oQ1LegacyTextsTest, EmptyRowGivesEmptyText)
{
    ASSERT_TRUE(Load({{"15", ""}}));
    EXPECT_EQ(Text(15), "");
}

TEST(oQ1LegacyTexts, PlaceholderKeysXorTheNameIntoFourBytes)
{
    EXPECT_EQ(oQ1LegacyTexts::PlaceholderKey("AB", 2), 0x4241u);
    EXPECT_EQ(oQ1LegacyTexts::PlaceholderKey("ABCDE", 5), 0x44434241u ^ 0x45u);
    EXPECT_EQ(oQ1LegacyTexts::PlaceholderKey("", 0), 0u);
    EXPECT_EQ(oQ1LegacyTexts::PlaceholderKey("\xff\xff\xff\xff\xff", 5), 0xFFFFFF00u);
}

TEST(oQ1LegacyTexts, PlaceholdersAreFilledFromTheFirstMatchingValue)
{
    const std::uint32_t uAb = 0x4241u;
    const std::uint32_t uC = 0x43u;
    struct oSCase
    {
        const char* m_pText;
        const char* m_pExpected;
    };
    const oSCase aCases[] = {
        {"%AB% coins", "7 coins"},
        {"no placeholder", "no placeholder"},
        {"%C%", "4294967295"},
        {"%AB%%C%", "74294967295"},        // two adjacent placeholders
        {"100 % sure", "100 % sure"},      // a lone percent sign
        {"%AB% and 5 %", "7 and 5 %"},     // the scan stops at the unclosed one
        {"%ZZ% left", "0 left"},           // an absent value is 0
        {"%% empty name", "0 empty name"}, // the empty name is key 0
        {"%AB%", "7"},
    };
    const std::vector<oSQ1NamedValue> vValues = {{7, uAb}, {9, uAb}, {0xFFFFFFFFu, uC}};
    for (const oSCase& rCase : aCases)
        EXPECT_EQ(Fill(rCase.m_pText, vValues), rCase.m_pExpected) << rCase.m_pText;
}

// A name of 300 characters or more is not a placeholder: it stays as it is
// written and the scan goes on behind it (a fixed 299-character buffer would
// be overrun).
TEST(oQ1LegacyTexts, OverlongPlaceholderNameStaysAndTheScanGoesOn)
{
    const std::vector<oSQ1NamedValue> vValues = {{5, 0x4241u}};
    const std::string sLong(300, 'x');
    EXPECT_EQ(Fill("%" + sLong + "% then %AB%", vValues), "%" + sLong + "% then 5");
    const std::string sLongest(299, 'y');
    EXPECT_EQ(Fill("%" + sLongest + "%", vValues), "0");
}

// The writer's rows: every combo name, caption and shop item title row of
// the table reads, and each of the merchant's items reads in its shop row
// (the name of its kind) as its title reads, with no placeholder left.
TEST(oQ1LegacyTexts, WrittenTableHoldsTheRowsTheFrontEndNames)
{
    oCResourcesTestTree oTree;
    ASSERT_TRUE(oSampleWriteLegacyTexts(oTree.Root()));
    oCLocalText oTable;
    ASSERT_TRUE(oTable.LoadFromFile(oSStringRef(oTree.Root() + "Texts\\KTexts~GAM.xls")));
    for (std::int32_t iNumber : {10, 11, 12, 13, 14, 15, 16, 17, 220, 886, 887, 888, 889, 890, 891,
                                  oLegacySampleShopItemTexts[0], oLegacySampleShopItemTexts[1],
                                  oLegacySampleShopItemTexts[2]})
    {
        const oCString sText = oQ1LegacyTexts::GetLegacyText(iNumber, &oTable, nullptr, 0);
        EXPECT_GT(sText.Length(), 0u) << iNumber;
        EXPECT_EQ(std::string(sText.c_str()).find("not found"), std::string::npos) << iNumber;
    }
    std::size_t uItem = 0;
    for (std::int32_t iKind = 0; iKind < oCQ1ShopMenuGs::KindCount; ++iKind)
    {
        if ((oLegacySampleShopItems & (1u << iKind)) == 0)
            continue;
        ASSERT_LT(uItem, std::size(oLegacySampleShopItemTexts));
        const std::string sRow =
            oQ1LegacyTexts::GetLegacyText(oCQ1ShopMenuGs::Kinds[iKind].m_iNameText, &oTable, nullptr, 0).c_str();
        const std::string sTitle =
            oQ1LegacyTexts::GetLegacyText(oLegacySampleShopItemTexts[uItem++], &oTable, nullptr, 0).c_str();
        EXPECT_EQ(sRow, sTitle) << "kind " << iKind;
        EXPECT_EQ(sRow.find('%'), std::string::npos) << sRow;
        EXPECT_EQ(sRow.find("not found"), std::string::npos) << sRow;
    }
    EXPECT_EQ(uItem, std::size(oLegacySampleShopItemTexts));
}
