/*
 * Checks the read-only queries on string views: comparing, searching, classifying and parsing, in
 * narrow and wide form. Views carry pointer, length and mark bits, and searches return either a
 * tail view, a pointer or an index. The result for "not found" depends on that kind, so the tests
 * spell it out for each one. The last tests cover the length scan at different alignments and the
 * two editing calls RemoveAll and AssignMid.
 */
#include "Kernel/Text/oStringQuery.h"

#include <cmath>
#include <cstring>
#include "TestHelpers.h"

#include <gtest/gtest.h>
#include <string>

#include "Kernel/Text/oCTString.h"

namespace
{
// Mark bits held in the upper part of m_uLength. A view over a literal carries both, one over an
// owned string only the descriptor bit, so tests on the raw field must include them.
constexpr std::uint32_t kQueryShared = 0x40000000u;
constexpr std::uint32_t kQueryDescriptor = 0x80000000u;
} // namespace

TEST(oStringQueryTest, Comparisons)
{
    const oCString oAbc("abc");
    EXPECT_TRUE(oAbc.Equals("abc"));
    EXPECT_FALSE(oAbc.Equals("abcd"));
    // Returns 1 or 0, not the sign of an ordering as Compare does.
    EXPECT_EQ(oAbc.NotEqual("abd"), 1);
    EXPECT_EQ(oAbc.NotEqual("abc"), 0);
    EXPECT_TRUE(oAbc.EqualsCStr("abc"));
    EXPECT_TRUE(oAbc.DiffersCStr("ab"));
    EXPECT_EQ(oAbc.Compare("abd"), -1);
    EXPECT_EQ(oAbc.Compare("abc"), 0);
    EXPECT_EQ(oAbc.Compare("ab"), 1);
    EXPECT_EQ(oSStringRef("\xE9").Compare("z"), 1); // unsigned characters
    EXPECT_TRUE(oAbc.Less("b"));
    EXPECT_EQ(oAbc.CompareNoCase("ABC"), 0);
    // Only the sign is checked, as the size of the difference is not promised.
    EXPECT_LT(oAbc.CompareNoCase("ABD"), 0);
    EXPECT_TRUE(oAbc.EqualsNoCase("AbC"));
    EXPECT_TRUE(oAbc == oSStringRef("abc"));
    EXPECT_TRUE(oSStringRef("a") < oAbc);
}

TEST(oStringQueryTest, PrefixesAndSuffixes)
{
    const oSStringRef oText("Hello.TXT");
    EXPECT_TRUE(oText.StartsWith("Hell"));
    EXPECT_FALSE(oText.StartsWith("hell"));
    EXPECT_TRUE(oText.StartsWithNoCase("hell"));
    // The count limits the comparison to "Hel", so the differing fourth letter does not matter.
    EXPECT_TRUE(oText.StartsWith("Help", 3));
    EXPECT_TRUE(oText.EndsWith(".TXT"));
    EXPECT_FALSE(oText.EndsWith(".txt"));
    EXPECT_TRUE(oText.EndsWithNoCase(".txt"));
    EXPECT_FALSE(oText.EndsWith("longer than the text"));
    EXPECT_TRUE(oText.EndsWithChar('T'));
    // Empty text has no last character; the terminator must not be taken for one.
    EXPECT_FALSE(oSStringRef("").EndsWithChar('\0'));
    EXPECT_TRUE(oText.FirstCharEqualsNoCase('h'));
    EXPECT_TRUE(oSStringRef("----").ConsistsOf('-'));
    // True for empty text, since no character breaks the condition.
    EXPECT_TRUE(oSStringRef("").ConsistsOf('-'));
    EXPECT_FALSE(oSStringRef("--+").ConsistsOf('-'));
    const char* pText = "file.tar.gz";
    // The text has 11 characters and the suffix 3, so the match starts at offset 8.
    EXPECT_EQ(oFindSuffixCStr(pText, ".gz"), pText + 8);
    EXPECT_EQ(oFindSuffixCStr(pText, ".zip"), nullptr);
    // A suffix longer than the text must be refused before the start offset is computed, or it
    // would point before the text.
    EXPECT_EQ(oFindSuffixCStr("gz", "x.gz"), nullptr);
}

TEST(oStringQueryTest, TailViewsKeepTheSharedMark)
{
    const oSStringRef oLiteral("abcdef");
    // An offset of 0 keeps both the pointer and the mark bits of the source.
    const oSStringRef oAll = oStringRefFrom(oLiteral, 0);
    EXPECT_EQ(oAll.GetText(), oLiteral.GetText());
    EXPECT_EQ(oAll.m_uLength, 6u | kQueryShared | kQueryDescriptor);
    // A tail that starts at the end points to the common empty text, not to the terminator of the
    // source.
    const oSStringRef oEnd = oStringRefFrom(oLiteral, 6);
    EXPECT_EQ(oEnd.GetText(), oEmptyText<char>);
    EXPECT_EQ(oEnd.Length(), 0u);

    // The cast makes the literal an ordinary pointer, and the string then holds its own copy. Its
    // tail therefore lacks the shared bit: 6 - 2 = 4 plus the descriptor bit.
    const oCString oOwned(static_cast<const char*>("abcdef"));
    const oSStringRef oTail = oStringRefFrom(oOwned, 2);
    EXPECT_EQ(oTail.m_uLength, 4u | kQueryDescriptor);
    EXPECT_EQ(Text(oTail), "cdef");

    oSStringRef oDrop("abc");
    oDrop.DropFront(1);
    EXPECT_EQ(Text(oDrop), "bc");
    // Dropping the remaining two characters switches to the common empty text, with length 0 and
    // both marks set.
    oDrop.DropFront(2);
    EXPECT_EQ(oDrop.GetText(), oEmptyText<char>);
    EXPECT_EQ(oDrop.m_uLength, kQueryShared | kQueryDescriptor);
}

TEST(oStringQueryTest, CharacterSearches)
{
    const oSStringRef oText("a/b/c");
    EXPECT_EQ(Text(oText.FindChar('/')), "/b/c");
    // A missing character gives an empty view, so callers test the length, not a null pointer.
    EXPECT_EQ(oText.FindChar('x').Length(), 0u);
    EXPECT_EQ(Text(oText.FromLastChar('/')), "/c");
    EXPECT_EQ(oText.FromLastChar('x').Length(), 0u);
    EXPECT_EQ(oText.FindCharPointer('b'), oText.GetText() + 2);
    // The pointer form returns the common empty text when nothing is found, so the result can be
    // read without a null test.
    EXPECT_EQ(oText.FindCharPointer('x'), oEmptyText<char>);
    EXPECT_EQ(oText.TailPointer(4), oText.GetText() + 4);
    // Offset 5 equals the length and already counts as past the end.
    EXPECT_EQ(oText.TailPointer(5), oEmptyText<char>);
    EXPECT_EQ(oText.CharAt(2), 'b');
    // The forward search reports "not found" as the length of the text, here 3, while the backward
    // search below uses -1. Code that swaps one for the other has to change its test too.
    EXPECT_EQ(oSStringRef("abc").IndexOfChar('x'), 3u);
    EXPECT_EQ(oSStringRef("").IndexOfChar('x'), 0u);
    EXPECT_EQ(oSStringRef("abca").LastIndexOfChar('a'), 3);
    EXPECT_EQ(oSStringRef("abc").LastIndexOfChar('a'), 0);
    EXPECT_EQ(oSStringRef("").LastIndexOfChar('a'), -1);
    EXPECT_TRUE(oText.Contains('c'));
    EXPECT_FALSE(oText.Contains('C'));
    EXPECT_TRUE(oText.ContainsNoCase('C'));
    EXPECT_EQ(oSStringRef("xyZ").IndexOfNoCase('z'), 2);
}

TEST(oStringQueryTest, TextSearches)
{
    const oSStringRef oText("one two one");
    EXPECT_EQ(Text(oText.Find("one")), "one two one");
    EXPECT_EQ(Text(oText.FindLast("one")), "one");
    EXPECT_EQ(oText.Find("three").Length(), 0u);
    EXPECT_EQ(oText.FindLast("three").Length(), 0u);
    EXPECT_EQ(oText.IndexOf("two"), 4);
    EXPECT_EQ(oText.IndexOf("TWO"), -1);
    EXPECT_EQ(oText.IndexOfNoCase("TWO"), 4);
    EXPECT_TRUE(oText.Contains("two"));
    EXPECT_TRUE(oText.ContainsNoCase("TWO ONE"));
    EXPECT_FALSE(oText.ContainsNoCase("three"));

    const char* pText = "aBc";
    // These functions take plain zero-terminated text and return null when nothing matches, unlike
    // the view methods above.
    EXPECT_EQ(oFindNoCase(pText, "B"), pText + 1);
    const char* pUpper = "ABC";
    EXPECT_EQ(oFindNoCase(pUpper, "bc"), pUpper + 1);
    // An empty search text finds nothing here; it does not match at the start.
    EXPECT_EQ(oFindNoCase(pUpper, ""), nullptr);
    EXPECT_EQ(oFindNoCase(pUpper, "bcd"), nullptr);
    // Only the first two characters, "bc", are searched for, which is why this succeeds where the
    // full "bcd" fails.
    EXPECT_EQ(oFindNoCaseCounted(pUpper, "bcd", 2), pUpper + 1);
    const char16_t* pWide = u"xYz";
    EXPECT_EQ(oFindNoCase(pWide, u"yZ"), pWide + 1);
}

// Words may appear in any order and case, and extra spaces between them are ignored. A list
// without words is satisfied by any text.
TEST(oStringQueryTest, ContainsAllWords)
{
    const oSStringRef oText("a box in red");
    EXPECT_TRUE(oText.ContainsAllWords("  red   BOX "));
    EXPECT_FALSE(oText.ContainsAllWords("red cat"));
    EXPECT_TRUE(oText.ContainsAllWords(""));
    EXPECT_TRUE(oText.ContainsAllWords("   "));
}

// The tokens of the list are compared with the argument, not the other way round. A token that
// ends at a separator matches when the argument begins with it: "bc" accepts "bcx" and "a" accepts
// "abc". The last token has no separator after it and must match in full, so "d" does not accept
// "dx". The result is the view from the matching token to the end of the list.
TEST(oStringQueryTest, FindToken)
{
    const oSStringRef oList("a_bc_d");
    EXPECT_EQ(Text(oList.FindToken("bcx", '_')), "bc_d");
    EXPECT_EQ(Text(oList.FindToken("d", '_')), "d");
    EXPECT_EQ(oList.FindToken("dx", '_').Length(), 0u);
    EXPECT_EQ(Text(oList.FindToken("abc", '_')), "a_bc_d");
    EXPECT_EQ(Text(oSStringRef("_x").FindToken("anything", '_')), "_x"); // an empty token matches
}

// The path classification returns the worst class found: "@" alone gives 1, but the tab in "@a\tb"
// raises the result to 2.
TEST(oStringQueryTest, CharacterClasses)
{
    EXPECT_TRUE(oIsPrintableChar(' '));
    EXPECT_FALSE(oIsPrintableChar(127));
    EXPECT_TRUE(oSStringRef("plain text~").IsPrintable());
    EXPECT_FALSE(oSStringRef("tab\there").IsPrintable());
    EXPECT_EQ(oSStringRef("tab\there").FirstNonPrintable(), 3);
    EXPECT_EQ(oSStringRef("fine").FirstNonPrintable(), -1);
    EXPECT_EQ(oSStringRef("dir\\file.txt").ClassifyPathChars(), 0);
    EXPECT_EQ(oSStringRef("name@host").ClassifyPathChars(), 1);
    EXPECT_EQ(oSStringRef("a*b").ClassifyPathChars(), 2);
    EXPECT_EQ(oSStringRef("@a\tb").ClassifyPathChars(), 2);
    EXPECT_EQ(oSWStringRef(u"\u00e9").ClassifyPathChars(), 2);
    EXPECT_TRUE(oIsDigitChar('7'));
    EXPECT_FALSE(oIsDigitChar('a'));
    // The slash comes directly before "0" in ASCII and so tests the lower bound.
    EXPECT_FALSE(oIsDigitChar('/'));
    EXPECT_EQ(oDigitValue('7'), 7u);
}

TEST(oStringQueryTest, UnsignedParsing)
{
    struct SCase
    {
        const char* m_pText;
        bool m_bOk;
        std::uint32_t m_uValue;
    };
    // Parsing skips leading spaces and stops at the first character that is not a digit, so " 42"
    // and "12abc" succeed. Negative numbers and values above 4294967295 fail.
    const SCase aCases[] = {
        {"4294967296", false, 0}, {"-1", false, 0},      {"4294967295", true, 4294967295u},
        {"12abc", true, 12},      {"abc", false, 0},     {"99999999999999999999999", false, 0},
        {" 42", true, 42},
    };
    for (const SCase& c : aCases)
    {
        // Start with a value that no case expects: a failed parse must still write 0 to the
        // output.
        std::uint32_t uValue = 77;
        EXPECT_EQ(oParseUInt(c.m_pText, &uValue), c.m_bOk) << c.m_pText;
        EXPECT_EQ(uValue, c.m_uValue) << c.m_pText;
        std::u16string sWide(c.m_pText, c.m_pText + std::strlen(c.m_pText));
        EXPECT_EQ(oParseUInt(sWide.c_str(), &uValue), c.m_bOk) << c.m_pText;
        EXPECT_EQ(uValue, c.m_uValue) << c.m_pText;
    }
}

TEST(oStringQueryTest, StringNumberParsing)
{
    bool bOk = false;
    // One more than the largest signed value: the result is clamped and the flag reports failure.
    // The same digits fit the unsigned parser.
    EXPECT_EQ(oSStringRef("9223372036854775808").ParseInt64(&bOk), INT64_MAX);
    EXPECT_FALSE(bOk);
    EXPECT_EQ(oSStringRef("9223372036854775808").ParseUInt64(&bOk), 9223372036854775808ull);
    EXPECT_TRUE(bOk);
    EXPECT_EQ(oSStringRef("-42").ParseInt64(&bOk), -42);
    EXPECT_TRUE(bOk);
    EXPECT_EQ(oSStringRef("65535").ParseUInt16(&bOk), 65535);
    EXPECT_TRUE(bOk);
    EXPECT_EQ(oSStringRef("x").ParseUInt16(&bOk), 0);
    EXPECT_FALSE(bOk);
    EXPECT_EQ(oSStringRef("0x1F").ParseHex(&bOk), 0x1Fu);
    EXPECT_TRUE(bOk);
    // ParseHex insists on the 0x prefix, while ParseHexDigits reads bare digits.
    EXPECT_EQ(oSStringRef("1F").ParseHex(&bOk), 0u);
    EXPECT_FALSE(bOk);
    EXPECT_EQ(oSStringRef("ff").ParseHexDigits(&bOk), 0xFFu);
    EXPECT_TRUE(bOk);
    EXPECT_EQ(oSWStringRef(u"0xAb").ParseHex(&bOk), 0xABu);
    EXPECT_TRUE(bOk);
}

// A number beyond 32 bits is clamped and still reported as success, in contrast to the 64-bit
// parser, which clears the flag.
TEST(oStringQueryTest, IntParsingSaturatesAtThirtyTwoBits)
{
    struct SCase
    {
        const char* m_pText;
        std::int32_t m_iValue;
        bool m_bOk;
    };
    const SCase aCases[] = {
        {"123", 123, true},           {"-7x", -7, true},
        {"99999999999", INT32_MAX, true}, {"-99999999999", INT32_MIN, true},
        {"abc", 0, false},            {"", 0, false},
    };
    for (const SCase& c : aCases)
    {
        // Begin with the opposite of the expected flag, so that a parser which never writes it is
        // caught.
        bool bOk = !c.m_bOk;
        EXPECT_EQ(oSStringRef(c.m_pText).ParseInt(&bOk), c.m_iValue) << c.m_pText;
        EXPECT_EQ(bOk, c.m_bOk) << c.m_pText;
        std::u16string sWide(c.m_pText, c.m_pText + std::strlen(c.m_pText));
        EXPECT_EQ(oSWStringRef(sWide).ParseInt(&bOk), c.m_iValue) << c.m_pText;
    }
}

TEST(oStringQueryTest, FloatParsing)
{
    bool bOk = true;
    // The value is too large for a float, and this is reported through the flag.
    oSStringRef("1e999").ParseFloat(&bOk);
    EXPECT_FALSE(bOk);
    EXPECT_EQ(oSStringRef("abc").ParseFloat(&bOk), 0.0f);
    EXPECT_FALSE(bOk);
    EXPECT_EQ(oSStringRef("2.5e1").ParseFloat(&bOk), 25.0f);
    EXPECT_TRUE(bOk);
    // NaN compares unequal to itself, so it needs isnan instead of an equality check.
    EXPECT_TRUE(std::isnan(oSStringRef("nan").ParseFloat(&bOk)));
    EXPECT_TRUE(bOk);
    EXPECT_EQ(oSWStringRef(u"-0.5").ParseFloat(&bOk), -0.5f);
    EXPECT_TRUE(bOk);
}

TEST(oStringQueryTest, ScanString)
{
    int iA = 0;
    unsigned uB = 0;
    char aWord[8] = {};
    // The return value counts the converted fields. The width 7 leaves one byte of the 8-byte
    // buffer for the terminator.
    EXPECT_EQ(oScanString("12 ff word", "%d %x %7s", &iA, &uB, aWord), 3);
    EXPECT_EQ(iA, 12);
    EXPECT_EQ(uB, 0xFFu);
    EXPECT_STREQ(aWord, "word");
    float fValue = 0;
    EXPECT_EQ(oScanString(u"3 1.5", u"%d %f", &iA, &fValue), 2);
    EXPECT_EQ(iA, 3);
    EXPECT_EQ(fValue, 1.5f);
    // With the wide form the string field converts nothing, unlike the number fields above.
    EXPECT_EQ(oScanString(u"word", u"%7s", aWord), 0);
    EXPECT_EQ(oScanStringObject(oSStringRef("5"), "%d", &iA), 1);
    EXPECT_EQ(iA, 5);
}

TEST(oStringQueryTest, StrLenAtEveryAlignment)
{
    // The 16-byte alignment makes uStart the exact offset of the text from an aligned address. The
    // highest index used is 15 + 39 = 54, well inside the buffer.
    alignas(16) char aBuffer[80];
    for (std::uint32_t uStart = 0; uStart < 16; ++uStart)
    {
        for (std::uint32_t uLen = 0; uLen < 40; ++uLen)
        {
            // Refill on each round, so that the zero of an earlier round cannot end the scan too
            // soon.
            std::memset(aBuffer, 'x', sizeof(aBuffer));
            aBuffer[uStart + uLen] = 0;
            EXPECT_EQ(oStrLen(aBuffer + uStart), uLen);
        }
    }
}

// The comparison function decides what counts as a match: ignoring case removes three pairs from
// "abxAbab" and leaves "x", while the exact one leaves "Ab" in place.
TEST(oStringQueryTest, RemoveAllComparers)
{
    oCString oString("abxAbab");
    EXPECT_EQ(oString.RemoveAll("AB", &oTextEqualsCountedNoCase), 3u);
    EXPECT_STREQ(oString.GetText(), "x");
    oCString oExact("abxAb");
    EXPECT_EQ(oExact.RemoveAll("ab", &oTextEqualsCounted), 1u);
    EXPECT_STREQ(oExact.GetText(), "xAb");
}

TEST(oStringQueryTest, AssignMidCopiesAndCuts)
{
    oCString oString;
    oString.AssignMid("0123456789", 3, 4);
    EXPECT_STREQ(oString.GetText(), "3456");
    // The part is copied into memory of its own and is not a view into the source.
    EXPECT_TRUE(oString.IsOwned());
    // A count that reaches past the end is cut to what is left, here two characters.
    oString.AssignMid("abc", 1, 10);
    EXPECT_STREQ(oString.GetText(), "bc");
}
