/*
 * Checks the conversions between UTF-8, 16-bit and narrow text, including what happens to
 * characters the target cannot hold and to malformed bytes. A mode argument decides about
 * unrepresentable characters: stop, keep the low bits, skip, or write a given replacement
 * character. Decoders report the byte index of the first problem and a problem count, and the
 * measuring functions must predict the length the decoders write. Later tests cover the
 * printable-text helpers of oSUnicode, one of which reports errors through a replaceable message
 * function.
 */
#include "Kernel/Text/oUtf8.h"

#include "Kernel/Text/oCTString.h"
#include "Kernel/Text/oSUnicode.h"
#include "Kernel/Diagnostics/oUserMessage.h"

#include "TestHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::string Bytes(const oCTString<char>& a_s)
{
    return std::string(a_s.GetText(), a_s.Length());
}

struct oSRoundTripCase
{
    std::u16string m_sWide;
    std::string m_sUtf8;
};

TEST(oUtf8, WideAndUtf8RoundTrip)
{
    // The last row holds the values where the encoded length changes: U+007F takes one byte,
    // U+0080 and U+07FF two, U+0800 three.
    const oSRoundTripCase aCases[] = {
        {u"", ""},
        {u"plain", "plain"},
        {u"\u00E9t\u00E9", "\xC3\xA9t\xC3\xA9"},
        {u"\u20AC 5", "\xE2\x82\xAC 5"},
        {u"\u0416\u4E2D\uFFFD", "\xD0\x96\xE4\xB8\xAD\xEF\xBF\xBD"},
        {u"\u007F\u0080\u07FF\u0800", "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80"},
    };
    for (const oSRoundTripCase& rCase : aCases)
    {
        oCTString<char> sUtf8;
        EXPECT_TRUE(oWideToUtf8(sUtf8, ToWide(rCase.m_sWide)));
        EXPECT_EQ(Bytes(sUtf8), rCase.m_sUtf8);
        oCTString<char16_t> sBack;
        int32_t iFirst = 0;
        // Nonzero at first, so the check below proves that the decoder resets the count.
        uint32_t uProblems = 7;
        EXPECT_TRUE(oDecodeUtf8(sUtf8.GetText(), oEUtf8Mode_Stop, iFirst, uProblems, sBack));
        EXPECT_EQ(Wide(sBack), rCase.m_sWide);
        EXPECT_EQ(iFirst, -1);
        EXPECT_EQ(uProblems, 0u);
    }
}

TEST(oUtf8, SurrogatePairsEncodeAsOneCodePoint)
{
    // U+1F600 as a pair becomes its four-byte form.
    oCTString<char> sUtf8("x");
    EXPECT_TRUE(oWideToUtf8(sUtf8, ToWide(u"a\U0001F600b")));
    EXPECT_EQ(Bytes(sUtf8), "xa\xF0\x9F\x98\x80" "b");
    // Back into 16-bit text there is no pair: the mode decides.
    oCTString<char16_t> sLow;
    // 0x1F600 is cut to its low 16 bits, 0xF600, and is still counted as a problem.
    EXPECT_EQ(oAppendUtf8(sLow, "\xF0\x9F\x98\x80", oEUtf8Mode_LowBits), 1u);
    EXPECT_EQ(Wide(sLow), std::u16string(1, char16_t(0xF600)));
    oCTString<char16_t> sMarked;
    int32_t iFirst = 0;
    EXPECT_EQ(oAppendUtf8(sMarked, "a\xF0\x9F\x98\x80" "b", '?', &iFirst), 1u);
    EXPECT_EQ(Wide(sMarked), u"a?b");
    EXPECT_EQ(iFirst, 4); // the code point's last byte
}

TEST(oUtf8, LoneSurrogatesMakeTheWholeTextInvalid)
{
    // The rows are a high half alone, a low half alone, a high half followed by a letter, and a
    // pair in the wrong order.
    const std::u16string aInvalid[] = {
        std::u16string(1, char16_t(0xD800)),
        u"ab" + std::u16string(1, char16_t(0xDC00)),
        std::u16string(1, char16_t(0xD83D)) + u"x",
        std::u16string(1, char16_t(0xDE00)) + std::u16string(1, char16_t(0xD83D)),
    };
    for (const std::u16string& rsWide : aInvalid)
    {
        oCTString<char> sOut("keep");
        EXPECT_FALSE(oWideToUtf8(sOut, ToWide(rsWide)));
        // On failure the output is left as it was; even the valid "ab" before the bad unit is not
        // added.
        EXPECT_EQ(Bytes(sOut), "keep");
    }
}

// Surrogates and values above U+10FFFF append nothing, and there is no return value to tell the
// caller.
TEST(oUtf8, EncodingRefusesInvalidCodePoints)
{
    const std::pair<uint32_t, std::string> aCases[] = {
        {0x41, "A"},
        {0xE9, "\xC3\xA9"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
        {0xD800, ""},
        {0xDFFF, ""},
        {0x110000, ""},
    };
    for (const auto& rCase : aCases)
    {
        oCTString<char> sOut;
        oAppendCodePointUtf8(sOut, rCase.first);
        EXPECT_EQ(Bytes(sOut), rCase.second) << std::hex << rCase.first;
    }
}

// The mode is either one of the named values or the replacement character itself.
struct oSNarrowCase
{
    const char* m_pcUtf8;
    int8_t m_iMode;
    std::string m_sExpected;
    int32_t m_iFirstProblem;
    uint32_t m_uProblems;
    bool m_bComplete;
};

TEST(oUtf8, NarrowDecodingModesAndProblems)
{
    // The problem index is that of the code point's last byte: in "a", E2 82 AC it is 3. Low bits
    // turn 0x20AC into the single byte AC. Characters with a narrow fallback, such as curly quotes
    // and the ellipsis, are no problem at all, even in stop mode. Malformed bytes end the decoding
    // whatever the mode is.
    const oSNarrowCase aCases[] = {
        {"\xC3\xA9", oEUtf8Mode_Stop, "\xE9", -1, 0, true},
        {"\xE2\x82\xAC", '?', "?", 2, 1, true},
        {"a\xE2\x82\xAC" "b", oEUtf8Mode_Stop, "a", 3, 1, false},
        {"a\xE2\x82\xAC" "b", oEUtf8Mode_LowBits, "a\xAC" "b", 3, 1, true},
        {"a\xE2\x82\xAC" "b\xE2\x82\xAC", oEUtf8Mode_Skip, "ab", 3, 2, true},
        {"\xE2\x80\x9Cq\xE2\x80\x9D", oEUtf8Mode_Stop, "\"q\"", -1, 0, true},
        {"x\xE2\x80\xA6", oEUtf8Mode_Stop, "x...", -1, 0, true},
        {"\xC5\x92uvre", oEUtf8Mode_Stop, "OEuvre", -1, 0, true},
        {"a\xE2\x80\x8B" "b", oEUtf8Mode_Stop, "ab", -1, 0, true}, // zero-width space: handled, nothing written
        {"\xC0\x80", '?', "", 0, 1, false},        // overlong zero rejected at the first byte
        {"a\xED\xA0\x80", '?', "a", 2, 1, false}, // encoded surrogate rejected at its second byte
        {"\xE2\x82\xAC\xFF", '?', "?", 3, 2, false}, // a rejected byte overrides an earlier problem
        {"ab\xE2\x82", '?', "ab", -1, 0, true},    // ends inside a sequence: no report
        {"", '?', "", -1, 0, true},
    };
    for (const oSNarrowCase& rCase : aCases)
    {
        oCTString<char> sOut;
        // Values that no case expects, so that an output left unwritten shows up.
        int32_t iFirst = 99;
        uint32_t uProblems = 99;
        EXPECT_EQ(oDecodeUtf8Narrow(rCase.m_pcUtf8, rCase.m_iMode, iFirst, uProblems, sOut), rCase.m_bComplete)
            << rCase.m_pcUtf8;
        EXPECT_EQ(Bytes(sOut), rCase.m_sExpected) << rCase.m_pcUtf8;
        EXPECT_EQ(iFirst, rCase.m_iFirstProblem) << rCase.m_pcUtf8;
        EXPECT_EQ(uProblems, rCase.m_uProblems) << rCase.m_pcUtf8;
    }
}

TEST(oUtf8, AppendReturnsProblemCountAndLeavesPointerOnEmptyText)
{
    oCTString<char> sOut;
    int32_t iFirst = 42;
    // Empty text returns before the index is written, so callers must set it themselves if they
    // read it afterwards; any other text writes -1 when all went well.
    EXPECT_EQ(oAppendUtf8(sOut, "", '?', &iFirst), 0u);
    EXPECT_EQ(iFirst, 42);
    EXPECT_EQ(oAppendUtf8(sOut, "ok", '?', &iFirst), 0u);
    EXPECT_EQ(iFirst, -1);
    EXPECT_EQ(oAppendUtf8(sOut, "\xE2\x82\xAC", '?'), 1u);
    EXPECT_EQ(Bytes(sOut), "ok?");
    oCTString<char16_t> sWide;
    // The code point beyond 16 bits is dropped and decoding goes on with the next one.
    oDecodeUtf8Skipping("a\xF0\x9F\x98\x80\xC3\xA9", sWide);
    EXPECT_EQ(Wide(sWide), u"a\u00E9");
}

// Callers can size a buffer from the measured length, so for each text and mode it has to equal
// the converted length, and the problem reports have to agree too.
TEST(oUtf8, MeasuringMatchesConversion)
{
    const char* apcTexts[] = {"", "abc", "\xC3\xA9\xE2\x80\xA6", "a\xE2\x82\xAC" "b", "\xC5\x93\xE2\x80\xB0",
                              "x\xF0\x9F\x98\x80y", "a\xE2\x80\x8B"};
    const int8_t aiModes[] = {oEUtf8Mode_Stop, oEUtf8Mode_LowBits, oEUtf8Mode_Skip, 3, '?'};
    for (const char* pcText : apcTexts)
    {
        for (int8_t iMode : aiModes)
        {
            int32_t iFirst = 0;
            int32_t iMeasuredFirst = 0;
            uint32_t uProblems = 0;
            uint32_t uMeasuredProblems = 0;
            oCTString<char> sNarrow;
            oDecodeUtf8Narrow(pcText, iMode, iFirst, uProblems, sNarrow);
            EXPECT_EQ(oMeasureUtf8Narrow(pcText, iMode, iMeasuredFirst, uMeasuredProblems), sNarrow.Length())
                << pcText << " mode " << int(iMode);
            EXPECT_EQ(iMeasuredFirst, iFirst);
            EXPECT_EQ(uMeasuredProblems, uProblems);
            oCTString<char16_t> sWide;
            oDecodeUtf8(pcText, iMode, iFirst, uProblems, sWide);
            EXPECT_EQ(oMeasureUtf8Wide(pcText, iMode, iMeasuredFirst, uMeasuredProblems), sWide.Length())
                << pcText << " mode " << int(iMode);
        }
    }
    // The euro sign has no narrow form and counts as one character; U+2030 needs four, which makes
    // 5.
    EXPECT_EQ(oNarrowLengthOfUtf8("\xE2\x82\xAC\xE2\x80\xB0"), 5u);
    // Malformed input is not reported by measuring.
    int32_t iFirst = 0;
    uint32_t uProblems = 0;
    // The length stops before the malformed byte, but the index and the count look like those of
    // good text. A caller that must detect bad input has to decode it.
    EXPECT_EQ(oMeasureUtf8Narrow("ab\xC0\x80zz", '?', iFirst, uProblems), 2u);
    EXPECT_EQ(iFirst, -1);
    EXPECT_EQ(uProblems, 0u);
}

TEST(oUtf8, ForEachCodePointStopsAtMalformedInput)
{
    std::vector<uint32_t> auSeen;
    // The callback is a plain function with a user pointer. A lambda converts to one only while it
    // captures nothing, so the vector is passed through that pointer.
    auto Collect = [](uint32_t a_uCodePoint, void* a_pUser) {
        static_cast<std::vector<uint32_t>*>(a_pUser)->push_back(a_uCodePoint);
    };
    int32_t iEnd = 0;
    uint32_t uFailures = 9;
    oUtf8ForEachCodePoint("a\xC3\xA9\xE2\x82\xAC", Collect, &auSeen, iEnd, uFailures);
    EXPECT_EQ(auSeen, (std::vector<uint32_t>{0x61, 0xE9, 0x20AC}));
    EXPECT_EQ(iEnd, -1);
    EXPECT_EQ(uFailures, 0u);
    auSeen.clear();
    oUtf8ForEachCodePoint("a\x80" "bc", Collect, &auSeen, iEnd, uFailures);
    EXPECT_EQ(auSeen, std::vector<uint32_t>{0x61});
    // The offending byte sits at index 1, while the reported position is 4, the byte count of the
    // text.
    EXPECT_EQ(iEnd, 4);
    EXPECT_EQ(uFailures, 1u);
    auSeen.clear();
    // A sequence cut off by the end counts as a failure here, whereas the narrow decoder above
    // accepts the same bytes without a report.
    EXPECT_EQ(oUtf8ForEachCodePointChecked("ab\xE2\x82", Collect, &auSeen), 1u); // ends inside a sequence
    EXPECT_EQ(auSeen.size(), 2u);
}

TEST(oUtf8, ByteLengthOfLeadingCodePoints)
{
    // Two code points take 1 + 2 = 3 bytes. Asking for more than there are gives the whole length,
    // and an unfinished sequence at the end is not counted.
    EXPECT_EQ(oUtf8ByteLengthOfCodePoints("a\xC3\xA9" "b", 2), 3u);
    EXPECT_EQ(oUtf8ByteLengthOfCodePoints("a\xC3\xA9" "b", 0), 0u);
    EXPECT_EQ(oUtf8ByteLengthOfCodePoints("a\xC3\xA9" "b", 10), 4u);
    EXPECT_EQ(oUtf8ByteLengthOfCodePoints("a\xC3", 2), 1u);
    oCTString<char> sText("a\xC3\xA9" "b");
    EXPECT_TRUE(oUtf8IsValidCodePointIndex(sText, 0));
    EXPECT_TRUE(oUtf8IsValidCodePointIndex(sText, 2));
    // The text has three code points in four bytes, so index 3 is already outside: the check
    // counts code points, not bytes.
    EXPECT_FALSE(oUtf8IsValidCodePointIndex(sText, 3));
    // Without an index a default is used, which lies beyond 3 code points but within the 21 of the
    // longer text below.
    EXPECT_FALSE(oUtf8IsValidCodePointIndex(sText));
    oCTString<char> sLong("123456789012345678901");
    EXPECT_TRUE(oUtf8IsValidCodePointIndex(sLong));
}

TEST(oSUnicodePrintable, AppendPrintableResolvesChains)
{
    // The flag tells whether the character was replaced. With a default of 0 the tab is dropped,
    // and the flag is still true.
    const std::tuple<uint32_t, char, std::string, bool> aCases[] = {
        {'A', '?', "A", false},
        {0x0416, '?', "Z", true},       // via U+017D
        {'\t', '?', "?", true},
        {'\t', 0, "", true},
        {0x2030, '?', "o/oo", true},    // U+00B0 resolves to o
        {0x4E2D, '#', "#", true},
        {0x00C6, '?', "AE", true},
    };
    for (const auto& [uCodePoint, cDefault, sExpected, bReplaced] : aCases)
    {
        oCTString<char> sOut;
        EXPECT_EQ(oSUnicode::AppendPrintable(sOut, uCodePoint, cDefault), bReplaced) << std::hex << uCodePoint;
        EXPECT_EQ(Bytes(sOut), sExpected) << std::hex << uCodePoint;
    }
}

TEST(oSUnicodePrintable, AppendFallbackCharsKeepsControlCharactersOfTheMap)
{
    oCTString<char> sOut;
    // The return value is the number of characters appended, after following the chain to its end.
    EXPECT_EQ(oSUnicode::AppendFallbackChars(sOut, 0x0427), 1u); // U+010C -> C
    EXPECT_EQ(oSUnicode::AppendFallbackChars(sOut, 0x2030), 4u); // U+00B0 -> o, then /oo
    EXPECT_EQ(oSUnicode::AppendFallbackChars(sOut, 0x4E2D), 0u);
    EXPECT_EQ(Bytes(sOut), "Co/oo");
}

TEST(oSUnicodePrintable, WideToPrintableAsciiCountsReplacementsAndFailures)
{
    oCTString<char> sOut;
    int32_t iFirstReplaced = 0;
    int32_t iFirstFailure = 0;
    uint32_t uReplaced = 0;
    uint32_t uFailures = 0;
    // Indices count 16-bit units of the input, not output characters. Of the five units, the
    // accented letter and the ellipsis are replaced, and the two without a fallback are counted as
    // failures only, each written as a question mark.
    oSUnicode::WideToPrintableAscii(ToWide(u"a\u00E9\u4E2D\u2026\u4E2D"), iFirstReplaced, uReplaced, iFirstFailure,
                                    uFailures, sOut);
    EXPECT_EQ(Bytes(sOut), "ae?...?");
    EXPECT_EQ(iFirstReplaced, 1);
    EXPECT_EQ(uReplaced, 2u);
    EXPECT_EQ(iFirstFailure, 2);
    EXPECT_EQ(uFailures, 2u);
}

TEST(oSUnicodePrintable, MakePrintableInPlaceCopiesSharedText)
{
    static const char16_t s_acLiteral[] = u"\u4E2D\u00E9\t";
    oCTString<char16_t> sText(s_acLiteral);
    // Returns whether anything changed. Characters without a printable form become a hyphen by
    // default.
    EXPECT_TRUE(oSUnicode::MakePrintable(sText));
    EXPECT_EQ(Wide(sText), u"-e-");
    EXPECT_EQ(s_acLiteral[0], char16_t(0x4E2D)); // the shared literal is untouched
    oCTString<char16_t> sPlain(u"ok");
    EXPECT_FALSE(oSUnicode::MakePrintable(sPlain));
    // Single bytes are taken as Latin-1, so E9 is the accented e, and the control byte becomes the
    // given underscore.
    oCTString<char> sNarrow("caf\xE9\x01");
    EXPECT_TRUE(oSUnicode::MakePrintableNarrow(sNarrow, '_'));
    EXPECT_EQ(Bytes(sNarrow), "cafe_");
}

// The message function has no user pointer, so what it receives is kept in globals. The test has
// to reset the counter before use.
int32_t g_iMessages = 0;
std::string g_sCaption;
std::string g_sText;
int32_t RecordUtf8Message(const char* a_pcText, const char* a_pcCaption, oEUserMessageKind a_eKind)
{
    ++g_iMessages;
    g_sCaption = a_pcCaption;
    g_sText = a_pcText;
    EXPECT_EQ(a_eKind, oEUserMessage_Information);
    return 1;
}

TEST(oSUnicodePrintable, FallbackNonLatinPrintableReportsMalformedText)
{
    // The installed function is shared by the process; keep the old one to restore it at the end.
    oFnUserMessage pfnPrevious = oSetUserMessageFunction(&RecordUtf8Message);
    g_iMessages = 0;
    oCTString<char> sOut;
    EXPECT_FALSE(oSUnicode::FallbackNonLatinPrintable(sOut, "plain"));
    // True means that something was replaced or went wrong, so the result alone does not tell a
    // fallback from malformed text; only the latter sends a message.
    EXPECT_TRUE(oSUnicode::FallbackNonLatinPrintable(sOut, " \xD0\x96\xE4\xB8\xAD"));
    EXPECT_EQ(Bytes(sOut), "plain Z?");
    EXPECT_EQ(g_iMessages, 0);
    EXPECT_TRUE(oSUnicode::FallbackNonLatinPrintable(sOut, "x\xC0\x80"));
    // The characters before the malformed byte are kept, and the rest of the text is dropped.
    EXPECT_EQ(Bytes(sOut), "plain Z?x");
    EXPECT_EQ(g_iMessages, 1);
    EXPECT_EQ(g_sCaption, "Text conversion error");
    EXPECT_EQ(g_sText, "Error in oSUnicode::FallbackNonLatinPrintable with string:\nx\xC0\x80");
    // With message boxes switched off nothing is shown.
    oSetMessageBoxesDisabled(true);
    // Switching the boxes off silences the message but does not change the return value.
    EXPECT_TRUE(oSUnicode::FallbackNonLatinPrintable(sOut, "\xFF"));
    // Also shared state: left on, it would silence messages in later tests.
    oSetMessageBoxesDisabled(false);
    EXPECT_EQ(g_iMessages, 1);
    oSetUserMessageFunction(pfnPrevious);
}
} // namespace

TEST(oUtf8, AppendCodePointTakesOnlyTheBasicPlane)
{
    oCWString sText;
    sText.AppendChar(u'a');
    // 0xFFFF is the largest value that fits in one 16-bit unit. From 0x10000 on a pair would be
    // needed, so the call refuses and leaves the text unchanged.
    EXPECT_TRUE(oAppendCodePoint(0xFFFF, sText));
    ASSERT_EQ(sText.Length(), 2u);
    EXPECT_EQ(sText.GetText()[1], char16_t(0xFFFF));
    // The terminator has to move along with each append.
    EXPECT_EQ(sText.GetText()[2], char16_t(0));
    EXPECT_FALSE(oAppendCodePoint(0x10000, sText));
    EXPECT_EQ(sText.Length(), 2u);
}
