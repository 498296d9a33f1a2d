/*
 * Checks creating, printing and parsing of GUIDs. There are two text forms: the usual one in
 * braces, which can be parsed back, and one of four 32-bit words, which is for output only. Most
 * tests start from one fixed sample whose bytes all differ within a field, so swapped bytes show
 * up in the text. The format placeholders have to give the same text as the direct call.
 */
#include "Kernel/Hash/oSGuid.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
oSGuid Sample()
{
    oSGuid oGuid;
    oGuid.m_uData1 = 0x0123abcd;
    oGuid.m_uData2 = 0x4567;
    oGuid.m_uData3 = 0x89ef;
    const uint8_t auData4[8] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef};
    std::memcpy(oGuid.m_auData4, auData4, 8);
    return oGuid;
}

std::string Text(const oSGuid& a_rGuid, bool a_bWords)
{
    // Sized for the braces form, the longer of the two with 38 characters against 35, plus the
    // terminator.
    char acText[oSGuid::BracesTextLength + 1];
    a_rGuid.ToText(acText, a_bWords);
    return acText;
}
} // namespace

TEST(oSGuid, ClearedIsNullAndEqualsAnotherCleared)
{
    oSGuid oA = Sample();
    oA.Clear();
    oSGuid oB;
    // Also shows that a default GUID is the null one.
    EXPECT_TRUE(oA.IsNull());
    EXPECT_TRUE(oA == oB);
    EXPECT_FALSE(Sample().IsNull());
    EXPECT_TRUE(Sample() != oB);
}

TEST(oSGuid, CreatedIsVersionFourAndUnique)
{
    oSGuid oA, oB;
    oA.Create();
    oB.Create();
    EXPECT_FALSE(oA.IsNull());
    EXPECT_NE(oA, oB);
    // The top four bits of the third field hold the version, and the top two bits of the next byte
    // hold the variant, binary 10.
    EXPECT_EQ(oA.m_uData3 >> 12, 4);
    EXPECT_EQ(oA.m_auData4[0] & 0xC0, 0x80);
}

TEST(oSGuid, BracesFormIsLowercaseWindowsText)
{
    EXPECT_EQ(Text(Sample(), false), "{0123abcd-4567-89ef-0123-456789abcdef}");
    EXPECT_EQ(Text(Sample(), false).size(), oSGuid::BracesTextLength);
}

TEST(oSGuid, WordsFormJoinsLittleEndianWords)
{
    // The second word has the third field in its upper half: 0x89ef and 0x4567 give 89ef4567.
    // Bytes 01 23 45 67 read as a little-endian word give 67452301.
    EXPECT_EQ(Text(Sample(), true), "0123abcd-89ef4567-67452301-efcdab89");
    EXPECT_EQ(Text(Sample(), true).size(), oSGuid::WordsTextLength);
}

TEST(oSGuid, BracesTextParsesBack)
{
    oSGuid oCreated;
    oCreated.Create();
    oSGuid oParsed;
    EXPECT_TRUE(oParsed.Parse(Text(oCreated, false).c_str()));
    EXPECT_EQ(oParsed, oCreated);

    oSGuid oUpper;
    EXPECT_TRUE(oUpper.Parse("{0123ABCD-4567-89EF-0123-456789ABCDEF}"));
    EXPECT_EQ(oUpper, Sample());

    oSGuid oWide;
    EXPECT_TRUE(oWide.Parse(u"{0123abcd-4567-89ef-0123-456789abcdef}"));
    EXPECT_EQ(oWide, Sample());
}

// Parsing stores fields as it goes, so false doesn't mean the GUID is unchanged. A caller that
// needs the old value must parse into a temporary.
TEST(oSGuid, MalformedTextFailsAndKeepsUnreadFields)
{
    struct oSCase
    {
        const char* m_pText;
        bool m_bData1Read;
    };
    const oSCase aCases[] = {
        {"0123abcd-89ef4567-67452301-efcdab89", false}, // the words form
        {"", false},
        {"{0123abcd-zzzz-89ef-0123-456789abcdef}", true},
        {"{0123abcd-4567-89ef-0123-4567}", true},
        {"{not a guid}", false},
    };
    for (const oSCase& rCase : aCases)
    {
        oSGuid oGuid = Sample();
        // Both presets differ from what the texts contain, so an overwritten field can be told
        // from a kept one.
        oGuid.m_uData1 = 7;
        oGuid.m_auData4[7] = 0x11;
        EXPECT_FALSE(oGuid.Parse(rCase.m_pText)) << rCase.m_pText;
        EXPECT_EQ(oGuid.m_uData1, rCase.m_bData1Read ? 0x0123abcdu : 7u) << rCase.m_pText;
        EXPECT_EQ(oGuid.m_auData4[7], 0x11) << rCase.m_pText;
    }
}

TEST(oSGuid, PlaceholderPrintsBracesOrWordsForm)
{
    const oSGuid oGuid = Sample();
    struct Case
    {
        const char* m_pFormat;
        bool m_bWords;
    };
    // The letter b picks the words form; x changes nothing, alone or after b.
    const Case aCases[] = {{"{0}", false}, {"{0:x}", false}, {"{0:b}", true}, {"{0:bx}", true}};
    for (const Case& rCase : aCases)
    {
        oCString sOut;
        oFormat(sOut, rCase.m_pFormat, oGuid);
        EXPECT_EQ(std::string(sOut.GetText()), Text(oGuid, rCase.m_bWords)) << rCase.m_pFormat;
    }
    oCWString sWide;
    oFormatW(sWide, u"{0:b}", oGuid);
    const std::string sWords = Text(oGuid, true);
    // Must hold before the loop, which indexes the wide text by the narrow one's length.
    ASSERT_EQ(sWide.Length(), sWords.size());
    for (std::size_t i = 0; i < sWords.size(); ++i)
        EXPECT_EQ(sWide.GetText()[i], char16_t(sWords[i]));
}
