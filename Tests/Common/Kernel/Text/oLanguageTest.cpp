/*
 * Pins the numbers behind the language, store, region, platform and line-ending names, then checks
 * how platform numbers and build texts are sorted into groups. The numbers are written out, so
 * renumbering a table fails here.
 */
#include "Common/Kernel/Text/oLanguage.h"

#include "TestHelpers.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
TEST(oLanguage, NameTables)
{
    EXPECT_EQ(Text(oGetLanguageCode(0)), "EN");
    EXPECT_EQ(Text(oGetLanguageCode(23)), "PT-BR");
    EXPECT_EQ(Text(oGetLanguageCode(28)), "C1");
    EXPECT_TRUE(oGetLanguageCode(20).IsShared());
    EXPECT_EQ(Text(oGetStoreName(1)), "GOG");
    EXPECT_EQ(Text(oGetConsoleRegionName(2)), "SCEJ");
    EXPECT_EQ(Text(oGetPlatformName(8)), "Ios");
    EXPECT_EQ(Text(oGetLineEndingText(0)), "");
    EXPECT_EQ(Text(oGetLineEndingText(2)), "\r\n");
    EXPECT_EQ(oGetLineEndingText(3).Length(), 1u);
}

TEST(oLanguage, PlatformGroups)
{
    // Console numbers are tested at their edges: 3 and 7 lie just outside, 4 and 6 inside.
    EXPECT_FALSE(oIsConsolePlatform(3));
    EXPECT_FALSE(oIsConsolePlatform(7));
    EXPECT_TRUE(oIsConsolePlatform(4));
    EXPECT_TRUE(oIsConsolePlatform(6));
    EXPECT_FALSE(oIsDesktopPlatform(4));
    EXPECT_TRUE(oIsDesktopPlatform(0));
    EXPECT_TRUE(oIsMobilePlatform(7));
    EXPECT_TRUE(oIsMobilePlatform(8));
    EXPECT_FALSE(oIsMobilePlatform(9));
    // A number far outside the table must simply belong to no group.
    EXPECT_FALSE(oIsMobilePlatform(0xFFFFFFFFu));
}

TEST(oLanguage, TextNamesDesktopPlatform)
{
    // The name may stand anywhere in the text, but letter case counts: "MyPc" matches and "pc"
    // does not.
    EXPECT_TRUE(oTextNamesDesktopPlatform("Build_Win64_Release"));
    EXPECT_TRUE(oTextNamesDesktopPlatform("MyPc"));
    EXPECT_TRUE(oTextNamesDesktopPlatform("Linux"));
    EXPECT_FALSE(oTextNamesDesktopPlatform("PS4"));
    EXPECT_FALSE(oTextNamesDesktopPlatform("pc"));
    EXPECT_FALSE(oTextNamesDesktopPlatform(""));
}
} // namespace
