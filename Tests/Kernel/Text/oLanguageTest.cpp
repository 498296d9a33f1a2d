/*
 * Fixes the numbers behind languages, platforms, stores and regions, and checks the conversions
 * from text and operating system identifiers to those numbers. The tests share one numbering: 23
 * is PT-BR in the code table, Brazilian in the name lookup and the result for identifier 0x0416,
 * so reordering a table breaks several tests at once. The text lookups report failure as
 * kNoLanguage, while the identifier lookup falls back to language 0, English.
 */
#include "Kernel/Text/oLanguage.h"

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

// The cases sit on the edges of the groups: 3 and 7 lie just outside the consoles, 4 and 6 just
// inside, and 9 lies just past the mobile platforms.
TEST(oLanguage, PlatformGroups)
{
    EXPECT_FALSE(oIsConsolePlatform(3));
    EXPECT_FALSE(oIsConsolePlatform(7));
    EXPECT_TRUE(oIsConsolePlatform(4));
    EXPECT_TRUE(oIsConsolePlatform(6));
    EXPECT_FALSE(oIsDesktopPlatform(4));
    EXPECT_TRUE(oIsDesktopPlatform(0));
    EXPECT_TRUE(oIsMobilePlatform(7));
    EXPECT_TRUE(oIsMobilePlatform(8));
    EXPECT_FALSE(oIsMobilePlatform(9));
    // The largest value belongs to no group, so a check with only a lower bound would fail here.
    EXPECT_FALSE(oIsMobilePlatform(0xFFFFFFFFu));
}

// The name may stand anywhere in the text, but case counts: "MyPc" matches and "pc" does not.
TEST(oLanguage, TextNamesDesktopPlatform)
{
    EXPECT_TRUE(oTextNamesDesktopPlatform("Build_Win64_Release"));
    EXPECT_TRUE(oTextNamesDesktopPlatform("MyPc"));
    EXPECT_TRUE(oTextNamesDesktopPlatform("Linux"));
    EXPECT_FALSE(oTextNamesDesktopPlatform("PS4"));
    EXPECT_FALSE(oTextNamesDesktopPlatform("pc"));
    EXPECT_FALSE(oTextNamesDesktopPlatform(""));
}
} // namespace

namespace
{
TEST(oLanguage, ConversionsByCodeNameAndPlatformName)
{
    struct oSCase
    {
        const char* m_pcText;
        uint32_t m_uByCode;
        uint32_t m_uByName;
        uint32_t m_uByPlatformName;
    };
    // Codes ignore case, while the two name lookups respect it: "French" is found only as a name
    // and "french" only as a platform name. "F" shows that a prefix is not enough.
    const oSCase aCases[] = {
        {"fr", 1, kNoLanguage, kNoLanguage},
        {"FR", 1, kNoLanguage, kNoLanguage},
        {"pt-br", 23, kNoLanguage, kNoLanguage},
        {"zh-t", 21, kNoLanguage, kNoLanguage},
        {"French", kNoLanguage, 1, kNoLanguage},
        {"french", kNoLanguage, kNoLanguage, 1},
        {"Simplified Chinese", kNoLanguage, 20, kNoLanguage},
        {"schinese", kNoLanguage, kNoLanguage, 20},
        {"koreana", kNoLanguage, kNoLanguage, 22},
        {"Brazilian", kNoLanguage, 23, kNoLanguage},
        {"Custom1", kNoLanguage, 28, kNoLanguage},
        // Slovak and the custom languages have no platform name: the empty
        // text must not find them.
        {"", kNoLanguage, kNoLanguage, kNoLanguage},
        {"xx", kNoLanguage, kNoLanguage, kNoLanguage},
        {"F", kNoLanguage, kNoLanguage, kNoLanguage},
    };
    // Each row goes through all three lookups, so it also proves that the other two reject the
    // text.
    for (const oSCase& rCase : aCases)
    {
        EXPECT_EQ(oLanguageFromCode(oSStringRef(rCase.m_pcText)), rCase.m_uByCode) << rCase.m_pcText;
        EXPECT_EQ(oLanguageFromName(oSStringRef(rCase.m_pcText)), rCase.m_uByName) << rCase.m_pcText;
        EXPECT_EQ(oLanguageFromPlatformName(oSStringRef(rCase.m_pcText)), rCase.m_uByPlatformName)
            << rCase.m_pcText;
    }
    EXPECT_EQ(Text(oGetLanguageName(17)), "Ukrainian");
    EXPECT_EQ(Text(oGetLanguagePlatformName(12)), "");
    EXPECT_EQ(Text(oGetLanguagePlatformName(21)), "tchinese");
}

TEST(oLanguage, OperatingSystemLanguageIdentifiers)
{
    struct oSCase
    {
        uint32_t m_uId;
        uint32_t m_uLanguage;
    };
    // The low ten bits hold the primary language and the bits above them the sub-language. 0x0416
    // and 0x0816 share primary 0x16 and differ only in sub-language 1 or 2, so both parts must be
    // read to tell 23 from 5.
    const oSCase aCases[] = {
        {0x0409, 0},  // English (United States)
        {0x040C, 1},  // French
        {0x0416, 23}, // Portuguese (Brazil): sub-language 1
        {0x0816, 5},  // Portuguese (Portugal): sub-language 2
        {0x0404, 21}, // Chinese, sub-language 1
        {0x0804, 20}, // Chinese, sub-language 2
        {0x0422, 17}, // Ukrainian
        {0x041B, 12}, // Slovak
        {0x041F, 26}, // Turkish
        {0x0425, 0},  // Estonian: not a language of the engine
        {0x0000, 0},
    };
    // std::hex prints a failing identifier the way the table writes it.
    for (const oSCase& rCase : aCases)
        EXPECT_EQ(oLanguageFromOsLanguageId(rCase.m_uId), rCase.m_uLanguage) << std::hex << rCase.m_uId;
}

TEST(oLanguage, AmericasCountriesAndDisplayTime)
{
    for (const char* pc : {"US", "CA", "BR", "VE", "UY", "VI", "GL", "FK"})
        EXPECT_TRUE(oIsAmericasCountry(oSStringRef(pc))) << pc;
    // Only an exact two-letter, upper-case code counts: lower case, a longer form or a trailing
    // space spoils the match.
    for (const char* pc : {"FR", "us", "U", "USA", "", "ES", "PT", "S ", "SV "})
        EXPECT_FALSE(oIsAmericasCountry(oSStringRef(pc))) << pc;
    // Even a length of 0 gets a full second; the two values fit one second plus a tenth per unit.
    EXPECT_FLOAT_EQ(oGetTextDisplayTime(0), 1.0f);
    EXPECT_FLOAT_EQ(oGetTextDisplayTime(25), 3.5f);
}
} // namespace
