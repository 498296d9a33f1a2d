/*
 * Checks the UTF-8 decoding automaton, the fallback tables that replace characters a font or
 * narrow text lacks, and the character classes and block lookups. The automaton is driven one byte
 * at a time, with the state and the partial code point kept by the caller between steps. The
 * fallback functions differ in what they may return: several characters, one character, or a chain
 * followed until it reaches printable ASCII. Most tests are tables of input and expected output,
 * so a new case is one more row.
 */
#include "Kernel/Text/oSUnicode.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Runs the automaton over the bytes; returns the code points completed and
// the index of the rejected byte (-1 when none).
std::u32string Decode(const std::string& a_sBytes, int& a_riRejectedAt, uint32_t& a_ruFinalState)
{
    std::u32string sOut;
    // The accept state is both the start state and the state between two complete code points.
    uint32_t uState = oSUnicode::kAccept;
    uint32_t uCodePoint = 0;
    a_riRejectedAt = -1;
    for (size_t i = 0; i < a_sBytes.size(); ++i)
    {
        // Both variables are updated by reference. The cast matters because char may be signed,
        // and bytes from 0x80 up would otherwise arrive as negative values.
        oSUnicode::DecodeStep(uint8_t(a_sBytes[i]), uState, uCodePoint);
        if (uState == oSUnicode::kReject)
        {
            a_riRejectedAt = int(i);
            break;
        }
        // The code point is complete only in the accept state; within a sequence it holds a
        // partial value. For C3 A9, nothing is added after C3, and A9 completes 3 * 64 + 0x29 =
        // 0xE9.
        if (uState == oSUnicode::kAccept)
            sOut += char32_t(uCodePoint);
    }
    // For text that ends inside a sequence this is neither accept nor reject, which is how
    // truncation can be told from a bad byte.
    a_ruFinalState = uState;
    return sOut;
}

struct oSDecodeCase
{
    const char* m_pcBytes;
    std::u32string m_sCodePoints;
    int m_iRejectedAt;
};

TEST(oSUnicode, AutomatonDecodesValidAndRejectsMalformedSequences)
{
    // Rejection comes at the earliest byte that rules the sequence out: C0 and F5 can never start
    // one, while E0, ED and F4 are refused at their second byte. The literal "\xC3" "a" is split
    // because a hex escape would otherwise swallow the letter a.
    const oSDecodeCase aCases[] = {
        {"a", U"a", -1},
        {"\xC3\xA9", U"\u00E9", -1},
        {"\xE2\x82\xAC", U"\u20AC", -1},
        {"\xF0\x9F\x98\x80", U"\U0001F600", -1},
        {"\xF4\x8F\xBF\xBF", U"\U0010FFFF", -1},
        {"\xEF\xBF\xBF", U"\uFFFF", -1},
        {"\xC0\x80", U"", 0},         // overlong zero: C0 rejects at once
        {"\xE0\x80\x80", U"", 1},     // overlong three-byte form
        {"\xED\xA0\x80", U"", 1},     // encoded surrogate
        {"\xF4\x90\x80\x80", U"", 1}, // above U+10FFFF
        {"\xF5\x80", U"", 0},
        {"a\x80", U"a", 1},           // lone continuation byte
        {"\xC3" "a", U"", 1},        // lead byte not followed by a continuation
    };
    for (const oSDecodeCase& rCase : aCases)
    {
        int iRejectedAt = 0;
        uint32_t uFinal = 0;
        EXPECT_EQ(Decode(rCase.m_pcBytes, iRejectedAt, uFinal), rCase.m_sCodePoints) << rCase.m_pcBytes;
        EXPECT_EQ(iRejectedAt, rCase.m_iRejectedAt) << rCase.m_pcBytes;
    }
}

// Once rejected, no byte leads back to a valid state, so a caller may feed a whole buffer and test
// the state at the end.
TEST(oSUnicode, RejectStateIsSticky)
{
    uint32_t uState = oSUnicode::kReject;
    uint32_t uCodePoint = 0;
    // The counter is an int because a uint8_t would wrap to 0 after 255 and never end the loop.
    for (int iByte = 0; iByte < 256; ++iByte)
        EXPECT_EQ(oSUnicode::DecodeStep(uint8_t(iByte), uState, uCodePoint), oSUnicode::kReject);
}

TEST(oSUnicode, FallbackMapCoversItsCodePoints)
{
    int iCount = 0;
    // A 32-bit counter is needed to step past 0xFFFF; a 16-bit one would wrap and loop forever.
    for (uint32_t u = 0; u <= 0xFFFF; ++u)
    {
        char16_t acOut[4];
        if (oSUnicode::FallbackChar(u, acOut) > 0)
            ++iCount;
    }
    // Number of code points that have at least one fallback character. Adding or removing a map
    // entry changes it.
    EXPECT_EQ(iCount, 302);
}

struct oSFallbackCase
{
    uint32_t m_uCodePoint;
    std::u16string m_sFallback;
};

TEST(oSUnicode, FallbackCharTable)
{
    // An empty expectation means that there is no fallback, as for plain "A". The lookup takes a
    // single step: U+0416 gives U+017D, which is itself not ASCII.
    const oSFallbackCase aCases[] = {
        {0x22, u"''"},       {0x2018, u"'"},   {0x202F, u" "},     {0xA9, u"(c)"},  {0xC6, u"AE"},
        {0xDF, u"ss"},       {0xE9, u"e"},     {0x0141, u"L"},     {0x0416, u"\u017D"}, {0x0401, u"\u00CB"},
        {0x2026, u"..."},    {0x2030, u"\u00B0/oo"}, {0x201D, u"\""}, {0x0425, u""},  {0x41, u""},
        {0x4E2D, u""},       {0x00B0, u"o"},   {0x0149, u"n"},     {0x2039, u"<"},
    };
    for (const oSFallbackCase& rCase : aCases)
    {
        char16_t acOut[4] = {};
        uint32_t uCount = oSUnicode::FallbackChar(rCase.m_uCodePoint, acOut);
        // The text is built from the returned count, not from a terminator, and four units are
        // enough for the longest row, U+2030.
        EXPECT_EQ(std::u16string(acOut, uCount), rCase.m_sFallback) << std::hex << rCase.m_uCodePoint;
    }
}

// The single-character table is separate from the one above and may answer differently: U+00DF
// gives "B" here but "ss" there. U+2026 gives 0, as three dots do not fit in one character.
TEST(oSUnicode, SingleCharFallbackAndPrintableChains)
{
    EXPECT_EQ(oSUnicode::FallbackSingleChar(0xAB), u'"');
    EXPECT_EQ(oSUnicode::FallbackSingleChar(0xDF), u'B');
    EXPECT_EQ(oSUnicode::FallbackSingleChar(0x202F), char16_t(0xA0));
    EXPECT_EQ(oSUnicode::FallbackSingleChar(0x2026), 0);
    EXPECT_EQ(oSUnicode::FallbackSingleChar(0x0429), char16_t(0x015C));
    EXPECT_EQ(oSUnicode::FallbackSingleChar(0x22), u'\'');
    EXPECT_EQ(oSUnicode::ToPrintableChar(0x0416, '?'), u'Z');   // via U+017D
    EXPECT_EQ(oSUnicode::ToPrintableChar(0x0449, '?'), u's');   // via U+015D
    EXPECT_EQ(oSUnicode::ToPrintableChar(0x202F, '?'), u' ');   // via U+00A0
    // Without a printable end to the chain, the second argument is returned.
    EXPECT_EQ(oSUnicode::ToPrintableChar('\t', '?'), u'?');
    EXPECT_EQ(oSUnicode::ToPrintableChar(0x4E2D, '-'), u'-');
    EXPECT_EQ(oSUnicode::ToPrintableChar('x', '-'), u'x');
}

// 0 and -1 mean different things: 0 is a known character that is written as nothing, such as
// U+200B, and -1 says that there is no narrow form at all.
TEST(oSUnicode, NarrowFallbackLengths)
{
    const std::pair<uint32_t, int32_t> aCases[] = {
        {0x41, 1},   {0xE9, 1},   {0xFF, 1},   {0x0152, 2}, {0x2003, 1}, {0x202F, 1}, {0x200B, 0},
        {0x200D, 0}, {0x2014, 1}, {0x2019, 1}, {0x201C, 1}, {0x2025, 2}, {0x2026, 3}, {0x2034, 3},
        {0x2030, 4}, {0x2057, 4}, {0x20AC, -1}, {0x0416, -1}, {0x1F600, -1},
    };
    for (const auto& rCase : aCases)
        EXPECT_EQ(oSUnicode::NarrowFallbackLength(rCase.first), rCase.second) << std::hex << rCase.first;
    char acOut[4];
    ASSERT_EQ(oSUnicode::NarrowFallback(0x2057, acOut), 4);
    // The length is passed explicitly because the four characters fill the buffer and leave no
    // room for a terminator.
    EXPECT_EQ(std::string(acOut, 4), "....");
    // One 16-bit unit reaches up to 0xFFFF; above that there is no single-unit form.
    EXPECT_EQ(oSUnicode::WideFallbackLength(0xFFFF), 1);
    EXPECT_EQ(oSUnicode::WideFallbackLength(0x10000), -1);
}

TEST(oSUnicode, CharacterClasses)
{
    EXPECT_TRUE(oSUnicode::IsValidCodePoint(0x10FFFF));
    EXPECT_FALSE(oSUnicode::IsValidCodePoint(0x110000));
    EXPECT_FALSE(oSUnicode::IsValidCodePoint(0xD800));
    EXPECT_TRUE(oSUnicode::IsSurrogate(0xDFFF));
    // The two space tests overlap without one containing the other's purpose: U+00A0 is a space at
    // which a line may not break, and U+200B is a place where it may.
    EXPECT_TRUE(oSUnicode::IsSpace(0xA0));
    EXPECT_FALSE(oSUnicode::IsBreakingSpace(0xA0));
    EXPECT_TRUE(oSUnicode::IsBreakingSpace(0x200B));
    EXPECT_FALSE(oSUnicode::IsSpace(0x2001));
    EXPECT_TRUE(oSUnicode::IsQuote(0x300F));
    EXPECT_TRUE(oSUnicode::IsQuote(0x27));
    EXPECT_FALSE(oSUnicode::IsQuote(0x2038));
    EXPECT_TRUE(oSUnicode::IsSentencePunctuation(0x2026));
    EXPECT_FALSE(oSUnicode::IsSentencePunctuation('-'));
    // These two 32-bit values are accepted together with ASCII although they lie far above it.
    EXPECT_TRUE(oSUnicode::IsAsciiOrMarker(0xFEEEFEEE));
    EXPECT_TRUE(oSUnicode::IsAsciiOrMarker(0xFFFFFFFF));
    EXPECT_FALSE(oSUnicode::IsAsciiOrMarker(0x80));
    EXPECT_TRUE(oSUnicode::IsAlphaNumeric(0xE9));
    EXPECT_TRUE(oSUnicode::IsAlphaNumeric(0x0416));
    // U+00D7 is the multiplication sign, which sits among the accented Latin letters and has to be
    // left out of their range.
    EXPECT_FALSE(oSUnicode::IsAlphaNumeric(0xD7));
    EXPECT_FALSE(oSUnicode::IsAlphaNumeric('_'));
    EXPECT_TRUE(oSUnicode::HasNonAscii("a\xC3\xA9"));
    EXPECT_FALSE(oSUnicode::HasNonAscii("plain"));
    EXPECT_TRUE(oSUnicode::HasNonPrintableAscii("tab\there"));
    EXPECT_FALSE(oSUnicode::HasNonPrintableAscii("~ok!"));
}

TEST(oSUnicode, BlocksAndTheirNames)
{
    // Blocks are identified by index. Code points below the first block, such as 0x19, get
    // kNoBlock, which has a name of its own and never counts as containing a character here.
    EXPECT_EQ(oSUnicode::GetBlock(0xA0), 1u);
    EXPECT_EQ(oSUnicode::GetBlock(0x19), oSUnicode::kNoBlock);
    EXPECT_EQ(oSUnicode::GetBlock(0x30FF), 18u);
    EXPECT_STREQ(oSUnicode::GetBlockName(oSUnicode::GetBlock(0x0416)), "Cyrillic");
    EXPECT_STREQ(oSUnicode::GetBlockName(oSUnicode::kNoBlock), "<unknown>");
    EXPECT_TRUE(oSUnicode::IsInBlock(0x2026, 13));
    EXPECT_FALSE(oSUnicode::IsInBlock(0x2026, 12));
    EXPECT_FALSE(oSUnicode::IsInBlock(0x20, oSUnicode::kNoBlock));
}
} // namespace
