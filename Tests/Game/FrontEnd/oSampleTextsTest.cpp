#include "Common/Reflection/oMetaAlloc.h"
#include "Engine/Game/Texts/oCLocalText.h"
#include "Engine/Resources/ResourcesTestTree.h"
#include "Game/World/oCQ1Game.h"
#include "Game/World/oCQ1RootSettingsGo.h"
#include "oSampleTexts.h"

#include <gtest/gtest.h>

#include <string>

// The sample's common texts: every key the game looks up reads back from
// the written table with a text of its own, so that no menu row, pop-up or
// level name of the sample is left empty.
TEST(oSampleTexts, EveryCommonKeyOfTheGameReadsBackWithItsText)
{
    oCResourcesTestTree oTree;
    ASSERT_TRUE(oSampleWriteCommonTexts(oTree.Root()));
    oCLocalText oTable;
    ASSERT_TRUE(oTable.LoadFromFile(oSStringRef((oTree.Root() + "Texts\\Common~GAM.csv").c_str())));
    for (std::uint32_t i = 0; i < oCQ1Game::CommonTextCount; ++i)
    {
        const char* pKey = oCQ1Game::GetCommonTextKey(i);
        ASSERT_NE(pKey, nullptr) << i;
        const std::int32_t iRow = oTable.FindSentence(oSStringRef(pKey));
        ASSERT_GE(iRow, 0) << pKey;
        ASSERT_NE(oSampleCommonText(pKey), nullptr) << pKey;
        EXPECT_STREQ(oCString(oTable.GetSentence(std::uint32_t(iRow))).GetText(), oSampleCommonText(pKey)) << pKey;
        EXPECT_FALSE(oCString(oTable.GetSentence(std::uint32_t(iRow))).IsEmpty()) << pKey;
    }
    EXPECT_EQ(oSampleCommonText("NotAKey"), nullptr);
}

// The level selector's challenge names: each of the root settings' 18
// sentences names a row of the written challenge table, with a text.
TEST(oSampleTexts, EveryChallengeNameOfTheRootSettingsNamesARowOfTheChallengeTable)
{
    oCResourcesTestTree oTree;
    ASSERT_TRUE(oSampleWriteChallengeTexts(oTree.Root()));
    oCLocalText oTable;
    ASSERT_TRUE(oTable.LoadFromFile(oSStringRef((oTree.Root() + "Texts\\Challenges~GAM.xls").c_str())));
    auto* pSettings = oMetaNew<oCQ1RootSettingsGo>();
    oSampleFillChallengeNames(*pSettings);
    for (std::int32_t iLevel = 1; iLevel <= std::int32_t(oCQ1RootSettingsGo::LevelCount); ++iLevel)
        for (std::int32_t i = 0; i < std::int32_t(oCQ1LevelChallengeNames::ChallengeCount); ++i)
        {
            const oCLocalSentence* pName = pSettings->GetLevelChallengeName(iLevel, i);
            ASSERT_NE(pName, nullptr) << iLevel << " " << i;
            EXPECT_STREQ(pName->GetPath().GetText(), "Challenges~GAM.xls");
            const std::int32_t iRow = oTable.FindSentence(pName->GetId());
            ASSERT_GE(iRow, 0) << pName->GetId().GetText();
            EXPECT_FALSE(oCString(oTable.GetSentence(std::uint32_t(iRow))).IsEmpty());
        }
    oMetaDelete(pSettings);
}
