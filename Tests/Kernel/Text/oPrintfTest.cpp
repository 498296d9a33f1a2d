#include "Kernel/Text/oPrintf.h"

#include <climits>
#include <cstring>
#include <locale.h>
#include <gtest/gtest.h>
#include <string>

#include "Kernel/Text/oCTString.h"

namespace
{
int Terminated(char* a_pBuffer, std::uint32_t a_uSize, const char* a_pFormat, ...)
{
    va_list oArgs;
    va_start(oArgs, a_pFormat);
    const int iResult = oVsnprintfTerminated(a_pBuffer, a_uSize, a_pFormat, oArgs);
    va_end(oArgs);
    return iResult;
}

int Terminated(char16_t* a_pBuffer, std::uint32_t a_uSize, const char16_t* a_pFormat, ...)
{
    va_list oArgs;
    va_start(oArgs, a_pFormat);
    const int iResult = oVsnprintfTerminated(a_pBuffer, a_uSize, a_pFormat, oArgs);
    va_end(oArgs);
    return iResult;
}
} // namespace

TEST(oPrintfTest, SnprintfReportsTruncationAndExactFill)
{
    char aBuffer[6];
    std::uint32_t uLength = 99;
    EXPECT_FALSE(oSnprintf(aBuffer, 6, &uLength, "%d", 1234));
    EXPECT_EQ(uLength, 4u);
    EXPECT_STREQ(aBuffer, "1234");
    EXPECT_FALSE(oSnprintf(aBuffer, 6, &uLength, "%s", "abcde"));
    EXPECT_EQ(uLength, 5u);
    EXPECT_TRUE(oSnprintf(aBuffer, 6, &uLength, "%s", "abcdef"));
    EXPECT_EQ(uLength, 5u);
    EXPECT_STREQ(aBuffer, "abcde");
    EXPECT_TRUE(oSnprintf(aBuffer, 6, &uLength, "%s", "a much longer text"));
    EXPECT_STREQ(aBuffer, "a muc");

    char16_t aWide[4];
    EXPECT_TRUE(oSnprintf(aWide, 4, &uLength, u"%d", 12345));
    EXPECT_EQ(uLength, 3u);
    EXPECT_EQ(std::u16string(aWide), u"123");
}

TEST(oPrintfTest, VsnprintfTerminatedResults)
{
    char aBuffer[5];
    EXPECT_EQ(Terminated(aBuffer, 5, "%s", "ab"), 2);
    EXPECT_STREQ(aBuffer, "ab");
    EXPECT_EQ(Terminated(aBuffer, 5, "%s", "abcd"), 4);
    EXPECT_STREQ(aBuffer, "abcd");
    EXPECT_EQ(Terminated(aBuffer, 5, "%s", "abcde"), -1);
    EXPECT_STREQ(aBuffer, "abcd");

    char16_t aWide[5];
    EXPECT_EQ(Terminated(aWide, 5, u"%s", u"ab"), 2);
    EXPECT_EQ(Terminated(aWide, 5, u"%s", u"abcd"), 0);
    EXPECT_EQ(std::u16string(aWide), u"abcd");
    EXPECT_EQ(Terminated(aWide, 5, u"%s", u"abcdef"), -1);
    EXPECT_EQ(std::u16string(aWide), u"abcd");
}

TEST(oPrintfTest, TextConversionsFollowTheEngineWidths)
{
    char aBuffer[64];
    oFormatText(aBuffer, sizeof(aBuffer), "[%S|%C|%s|%c]", u"wide", u'W', "narrow", 'n');
    EXPECT_STREQ(aBuffer, "[wide|W|narrow|n]");
    oFormatText(aBuffer, sizeof(aBuffer), "[%-6S|%6ls|%.2S]", u"ab", u"cd", u"efgh");
    EXPECT_STREQ(aBuffer, "[ab    |    cd|ef]");
    oFormatText(aBuffer, sizeof(aBuffer), "%S", static_cast<const char16_t*>(nullptr));
    EXPECT_STREQ(aBuffer, "(null)");
    oFormatText(aBuffer, sizeof(aBuffer), "%I64d %I64u %Cx", -5ll, 7ull, u'y');
    EXPECT_STREQ(aBuffer, "-5 7 yx");

    char16_t aWide[64];
    oFormatText(aWide, 64, u"[%s|%S|%c|%C|%hs]", u"w", "n", u'c', 'C', "h");
    EXPECT_EQ(std::u16string(aWide), u"[w|n|c|C|h]");
    oFormatText(aWide, 64, u"%05d|%-4u|%x|%.3f|%g|%lld|%%|%*d", -42, 7u, 255u, 1.5, 0.25, -9ll, 3, 1);
    EXPECT_EQ(std::u16string(aWide), u"-0042|7   |ff|1.500|0.25|-9|%|  1");
    oFormatText(aWide, 64, u"\u00e9%s", u"\u0141");
    EXPECT_EQ(std::u16string(aWide), u"\u00e9\u0141");
}

TEST(oPrintfTest, NeededLengthIsReportedWhenTheBufferIsShort)
{
    char aBuffer[4];
    EXPECT_EQ(oFormatText(aBuffer, 4, "%S!", u"abcdef"), 7);
    EXPECT_STREQ(aBuffer, "abc");
    EXPECT_EQ(oFormatText(static_cast<char*>(nullptr), 0, "%d", 12345), 5);
    char16_t aWide[3];
    EXPECT_EQ(oFormatText(aWide, 3, u"%d", 12345), 5);
    EXPECT_EQ(std::u16string(aWide), u"12");
}

TEST(oCTStringFormatTest, AppendFormatFromUnownedDoublesUntilItFits)
{
    struct SCase
    {
        std::uint32_t m_uChars, m_uCapacity;
    };
    const SCase aCases[] = {{0, 15}, {5, 15}, {15, 15}, {16, 30}, {31, 60}, {100, 120}};
    for (const SCase& c : aCases)
    {
        oCString oString;
        const std::string sText(c.m_uChars, 'z');
        EXPECT_EQ(oString.AppendFormat("%s", sText.c_str()), c.m_uChars);
        EXPECT_EQ(oString.Length(), c.m_uChars);
        EXPECT_EQ(oString.GetCapacity(), c.m_uCapacity) << c.m_uChars;
        EXPECT_EQ(std::string(oString.GetText()), sText);
        EXPECT_TRUE(oString.IsOwned());
    }
}

TEST(oCTStringFormatTest, AppendFormatOnOwnedAndSharedText)
{
    oCString oOwned(static_cast<const char*>("0123456789"));
    EXPECT_EQ(oOwned.AppendFormat("%d", 12345), 15u);
    EXPECT_EQ(oOwned.GetCapacity(), 15u);
    EXPECT_EQ(oOwned.AppendFormat("%s", "x"), 16u);
    EXPECT_EQ(oOwned.GetCapacity(), 30u);
    EXPECT_STREQ(oOwned.GetText(), "012345678912345x");

    oCString oShared("literal of 20 chars!");
    oShared.AppendFormat("+%u", 7u);
    EXPECT_STREQ(oShared.GetText(), "literal of 20 chars!+7");
    EXPECT_EQ(oShared.GetCapacity(), 40u);

    oCWString oWide(u"w");
    oWide.AppendFormat(u"%s=%d", u"key", 10);
    EXPECT_EQ(std::u16string(oWide.GetText()), u"wkey=10");
}

TEST(oCTStringFormatTest, PrintfReplacesTheTextAndKeepsTheBuffer)
{
    oCString oString(static_cast<const char*>("some old text here"));
    const char* pBuffer = oString.GetText();
    EXPECT_EQ(oString.Printf("%s-%d", "a", 1), 3u);
    EXPECT_STREQ(oString.GetText(), "a-1");
    EXPECT_EQ(oString.GetText(), pBuffer);

    oCString oShared("literal");
    oShared.Printf("%d", 5);
    EXPECT_STREQ(oShared.GetText(), "5");

    const oCString oFormatted = oCString::Format("%03d|%s", 7, "x");
    EXPECT_STREQ(oFormatted.GetText(), "007|x");
}

TEST(oPrintfTest, NumbersUseTheCLocaleWhateverTheProcessLocale)
{
    const oCCLocaleScope oOuter; // restores the thread's locale afterwards
    locale_t oGerman = newlocale(LC_ALL_MASK, "de_DE.UTF-8", locale_t(0));
    if (!oGerman)
        GTEST_SKIP() << "no de_DE locale installed";
    const locale_t oPrevious = uselocale(oGerman);
    char aBuffer[16];
    oFormatText(aBuffer, sizeof(aBuffer), "%.1f", 1.5);
    char16_t aWide[16];
    oFormatText(aWide, 16, u"%.1f", 2.5);
    uselocale(oPrevious);
    freelocale(oGerman);
    EXPECT_STREQ(aBuffer, "1.5");
    EXPECT_EQ(std::u16string(aWide), u"2.5");
}

// Formats whose conversions read no locale skip the switch to the "C" locale:
// each format here, a grouping flag, a decimal point or a conversion the scan
// passes over among integers and texts, must still come out as in "C".
TEST(oPrintfTest, EveryConversionThatReadsTheLocaleGetsTheCLocale)
{
    const oCCLocaleScope oOuter; // restores the thread's locale afterwards
    locale_t oGerman = newlocale(LC_ALL_MASK, "de_DE.UTF-8", locale_t(0));
    if (!oGerman)
        GTEST_SKIP() << "no de_DE locale installed";
    struct SCase
    {
        const char* m_pFormat;
        const char* m_pExpected;
    };
    static const SCase s_aCases[] = {
        {"%d|%s", "-1234567|Text"},        // nothing read from the locale
        {"%'d|%s", "-1234567|Text"},       // grouping: none in "C"
        {"%d %s %%|%.1f", "-1234567 Text %|2.5"},
        {"%d%s%5.2e", "-1234567Text2.50e+00"},
        {"%d|%s|%g", "-1234567|Text|2.5"},
        {"%2$s|%1$d|%3$.1f", "Text|-1234567|2.5"},
    };
    const locale_t oPrevious = uselocale(oGerman);
    std::string asResults[sizeof(s_aCases) / sizeof(s_aCases[0])];
    for (std::size_t i = 0; i < sizeof(s_aCases) / sizeof(s_aCases[0]); ++i)
    {
        char aBuffer[64];
        oFormatText(aBuffer, sizeof(aBuffer), s_aCases[i].m_pFormat, -1234567, "Text", 2.5);
        asResults[i] = aBuffer;
    }
    const oCString oString = oCString::Format("%'d|%.1f", 7654321, 0.5);
    // The formatting left the thread in the locale it was in.
    const bool bStillGerman = uselocale(locale_t(0)) == oGerman;
    uselocale(oPrevious);
    freelocale(oGerman);
    for (std::size_t i = 0; i < sizeof(s_aCases) / sizeof(s_aCases[0]); ++i)
        EXPECT_EQ(asResults[i], s_aCases[i].m_pExpected) << s_aCases[i].m_pFormat;
    EXPECT_STREQ(oString.GetText(), "7654321|0.5");
    EXPECT_TRUE(bStillGerman);
}

// Format texts can come from data: "%n" never stores, in either width, and a
// '*' width of INT_MIN (which has no positive counterpart) is cut, not negated.
TEST(oPrintfTest, HostileConversionsStoreNothingAndDoNotOverflow)
{
    char aBuffer[32];
    int iCount = -7;
    EXPECT_EQ(oFormatText(aBuffer, sizeof(aBuffer), "ab%ncd", &iCount), 4);
    EXPECT_STREQ(aBuffer, "abcd");
    EXPECT_EQ(iCount, -7);
    char16_t aWide[32];
    EXPECT_EQ(oFormatText(aWide, 32, u"ab%ncd", &iCount), 4);
    EXPECT_EQ(std::u16string(aWide), u"abcd");
    EXPECT_EQ(iCount, -7);

    // The width is cut to the largest written width; the text is measured, not stored.
    EXPECT_EQ(oFormatText(aBuffer, sizeof(aBuffer), "%*d|%S", INT_MIN, 5, u"w"), 100000002);
    EXPECT_EQ(std::string(aBuffer), "5" + std::string(sizeof(aBuffer) - 2, ' '));
    EXPECT_EQ(oFormatText(aWide, 32, u"%-*s", INT_MIN, u"x"), 100000000);
}
