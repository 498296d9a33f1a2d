#include "Engine/Render/Gl/oTextLayout.h"

#include "Engine/Render/Gl/oFontUtilities.h"
#include "Engine/Render/Gl/oRenderBuiltins.h"
#include "oCRecording2dModule.h"
#include "oTextFontFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Holds the font and one quad buffer for a test. Both layout helpers write into that buffer and
// hand back a copy, so results of earlier calls stay valid when a later call overwrites or grows
// it.
class TextLayoutTest : public ::testing::Test
{
protected:
    // Quads of a layout at (100, 50).
    std::vector<oS2dQuad> Layout(const char* a_pText, const oSTextLayoutParams& a_rParams)
    {
        // The copy stops at the count the layout reports, not at the buffer's length: the buffer
        // keeps its largest size, so quads of an earlier, longer text may still lie behind the new
        // ones.
        uint32_t uCount = 0;
        oLayoutText(m_oFixture.m_oFont, m_vQuads, uCount, a_pText, 100.0f, 50.0f, a_rParams);
        return std::vector<oS2dQuad>(m_vQuads.Data(), m_vQuads.Data() + uCount);
    }
    std::vector<oS2dQuad> LayoutW(const char16_t* a_pText, const oSTextLayoutParams& a_rParams)
    {
        uint32_t uCount = 0;
        oLayoutTextW(m_oFixture.m_oFont, m_vQuads, uCount, a_pText, 100.0f, 50.0f, a_rParams);
        return std::vector<oS2dQuad>(m_vQuads.Data(), m_vQuads.Data() + uCount);
    }
    // Dereferences the lookup result unchecked, so ask only for codes that the font fixture adds.
    const oSFontGlyph& Glyph(uint32_t a_uCode) const { return *m_oFixture.m_oFont.FindGlyphExact(a_uCode); }

    oSTextFontFixture m_oFixture;
    // Starts empty and lives as long as the test, which lets a test watch its size across several
    // layouts.
    oCTVector<oS2dQuad> m_vQuads;
};

// A modifier that widens every quad by 2, refuses 'x' while laying out and
// leaves 'y' out of measures.
class TextLayoutTestModifier : public oITextDrawRectModifier
{
public:
    bool AcceptChar(const oSTextLayoutState& a_rState) override { return a_rState.m_iChar != 'x'; }
    bool CountsChar(uint32_t a_uChar) override { return a_uChar != 'y'; }
    void ModifyRect(const oSTextLayoutState& a_rState, oS2dQuad& a_rQuad) override
    {
        a_rQuad.m_fRight += 2.0f;
        // Records the count as it stands before the current quad is added, so the first glyph sees
        // 0.
        m_vQuadCounts.push_back(a_rState.m_iQuadCount);
    }
    void BeginText(const oSTextLayoutState&) override { ++m_iBegins; }
    void EndText(const oSTextLayoutState&) override { ++m_iEnds; }
    std::vector<int32_t> m_vQuadCounts;
    int32_t m_iBegins = 0;
    int32_t m_iEnds = 0;
};
} // namespace

// Scale 2 applies to advance, offset and size alike: b starts at 100 + 6 * 2 = 112, its top is 1 *
// 2 below the line, and it measures 10 x 16. Texture corners are not scaled.
TEST_F(TextLayoutTest, GlyphQuadsTakeOffsetsSizesTextureCornersAndColour)
{
    oSTextLayoutParams oParams;
    oParams.m_fScale = 2.0f;
    oParams.m_cColor = oCColor(0.5f, 0.25f, 1.0f, 0.75f);
    const std::vector<oS2dQuad> vQuads = Layout("ab", oParams);
    ASSERT_EQ(vQuads.size(), 2u);
    const oSFontGlyph& rB = Glyph('b');
    EXPECT_FLOAT_EQ(vQuads[1].m_fLeft, 100.0f + 12.0f);
    EXPECT_FLOAT_EQ(vQuads[1].m_fTop, 50.0f + 2.0f);
    EXPECT_FLOAT_EQ(vQuads[1].m_fRight, 112.0f + 10.0f);
    EXPECT_FLOAT_EQ(vQuads[1].m_fBottom, 52.0f + 16.0f);
    // Corners run top left, top right, bottom right, bottom left, each as a u, v pair; a different
    // order would mirror or turn the glyph.
    const float afUv[8] = {rB.m_fU0, rB.m_fV0, rB.m_fU1, rB.m_fV0, rB.m_fU1, rB.m_fV1, rB.m_fU0, rB.m_fV1};
    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ(vQuads[1].m_afUv[i], afUv[i]) << i;
    EXPECT_EQ(vQuads[1].m_cColor, oParams.m_cColor);
}

TEST_F(TextLayoutTest, LineBreaksAndCarriageReturns)
{
    const std::vector<oS2dQuad> vQuads = Layout("a\r\nb", oSTextLayoutParams());
    ASSERT_EQ(vQuads.size(), 2u) << "the carriage return makes nothing";
    EXPECT_FLOAT_EQ(vQuads[1].m_fLeft, 100.0f);
    // Line top 50, plus one line height of 10, plus the glyph's own y offset of 1.
    EXPECT_FLOAT_EQ(vQuads[1].m_fTop, 50.0f + 10.0f + 1.0f);
    EXPECT_TRUE(Layout("", oSTextLayoutParams()).empty());
    EXPECT_TRUE(Layout("\n\r\n", oSTextLayoutParams()).empty());
}

// Without a maximum width, x itself is the anchor: "ab" is centred at 100 - 12 / 2 = 94 and
// right-aligned at 100 - 12 = 88. With a width of 40 the line sits inside 100 to 140: centred at
// 100 + (40 - 12) / 2 = 114, right-aligned at 140 - 12 = 128.
TEST_F(TextLayoutTest, AlignmentWithoutWrapMovesEachLine)
{
    struct Case
    {
        oEGfxAlign eAlign;
        float fMaxWidth;
        float fFirstLeft;  // of "ab" (12 wide)
        float fSecondLeft; // of "W" (10 wide), the second line
    };
    const Case aCases[] = {
        {oEGfxAlign::Left, 0.0f, 100.0f, 100.0f},   {oEGfxAlign::Center, 0.0f, 94.0f, 95.0f},
        {oEGfxAlign::Right, 0.0f, 88.0f, 90.0f},    {oEGfxAlign::Center, 40.0f, 114.0f, 115.0f},
        {oEGfxAlign::Right, 40.0f, 128.0f, 130.0f},
    };
    for (const Case& c : aCases)
    {
        oSTextLayoutParams oParams;
        oParams.m_eHAlign = c.eAlign;
        oParams.m_fMaxWidth = c.fMaxWidth;
        const std::vector<oS2dQuad> vQuads = Layout("ab\nW", oParams);
        ASSERT_EQ(vQuads.size(), 3u);
        EXPECT_FLOAT_EQ(vQuads[0].m_fLeft, c.fFirstLeft) << int(c.eAlign) << " " << c.fMaxWidth;
        // Quad 2 is the W, because the line break makes no quad.
        EXPECT_FLOAT_EQ(vQuads[2].m_fLeft, c.fSecondLeft) << int(c.eAlign) << " " << c.fMaxWidth;
    }
}

TEST_F(TextLayoutTest, WrapBreaksAtTheLastSpaceAndJustifiesTheLine)
{
    // "ab cd ef": ab 12, space 4, cd 12, space 4, ef 12. A width of 40 holds
    // "ab cd " (32) but not the f (44).
    oSTextLayoutParams oParams;
    oParams.m_bWrap = true;
    oParams.m_fMaxWidth = 40.0f;
    oParams.m_eHAlign = oEGfxAlign::Center; // ignored with wrap
    const std::vector<oS2dQuad> vQuads = Layout("ab cd ef", oParams);
    // Spaces make quads too, so quads 2 and 5 are the spaces and quads 6 and 7 are e and f.
    ASSERT_EQ(vQuads.size(), 8u);
    // One gap (the trailing space is the break): cd moves by the 8 left over,
    // so the line, trailing space included, fills the width.
    EXPECT_FLOAT_EQ(vQuads[0].m_fLeft, 100.0f);
    EXPECT_FLOAT_EQ(vQuads[3].m_fLeft, 100.0f + 16.0f + 8.0f);
    EXPECT_FLOAT_EQ(vQuads[4].m_fLeft, 100.0f + 22.0f + 8.0f);
    EXPECT_FLOAT_EQ(vQuads[5].m_fLeft + 4.0f, 100.0f + 40.0f) << "the space at the break stays and ends the line";
    // The e had still fitted (32 + 6 = 38); it moves down with the f because the break goes back
    // to the last space.
    EXPECT_FLOAT_EQ(vQuads[6].m_fLeft, 100.0f) << "the third word starts the next line, not stretched";
    EXPECT_FLOAT_EQ(vQuads[7].m_fLeft, 106.0f);
    EXPECT_FLOAT_EQ(vQuads[6].m_fTop, 61.0f);
}

// With no space to go back to, the break comes after the character that overflows, so a line may
// end wider than the limit: here 24 against 20.
TEST_F(TextLayoutTest, WrapCutsAWordLongerThanTheLineAfterTheOverflowingCharacter)
{
    oSTextLayoutParams oParams;
    oParams.m_bWrap = true;
    oParams.m_fMaxWidth = 20.0f;
    const std::vector<oS2dQuad> vQuads = Layout("abcdefgh", oParams);
    ASSERT_EQ(vQuads.size(), 8u);
    EXPECT_FLOAT_EQ(vQuads[3].m_fLeft, 118.0f) << "d overflows (24 > 20) and stays";
    EXPECT_FLOAT_EQ(vQuads[3].m_fTop, 51.0f);
    EXPECT_FLOAT_EQ(vQuads[4].m_fLeft, 100.0f);
    EXPECT_FLOAT_EQ(vQuads[4].m_fTop, 61.0f);
    // The h overflows the second line just as d did the first, so it stays there as well.
    EXPECT_FLOAT_EQ(vQuads[7].m_fTop, 61.0f);
}

TEST_F(TextLayoutTest, WrapAlwaysProgressesWithZeroNegativeOrHugeWidthsAndAdvances)
{
    // Every visible glyph overflows a negative width: one per line; the ~
    // (negative advance) and the zero-advance glyph never break a line.
    for (float fWidth : {-5.0f, 0.0f, 1.0e-30f})
    {
        oSTextLayoutParams oParams;
        oParams.m_bWrap = true;
        oParams.m_fMaxWidth = fWidth;
        const std::vector<oS2dQuad> vQuads = Layout("a~b c", oParams);
        // The quads are a, b, the space and c; the ~ makes none.
        ASSERT_EQ(vQuads.size(), 4u) << fWidth;
        EXPECT_FLOAT_EQ(vQuads[1].m_fTop, 61.0f);
        // 50 + 3 * 10 + 1: the space takes a line of its own, so three breaks come before c.
        EXPECT_FLOAT_EQ(vQuads[3].m_fTop, 81.0f);
    }
    oSTextLayoutParams oParams;
    oParams.m_bWrap = true;
    oParams.m_fMaxWidth = 1.0e30f;
    EXPECT_EQ(Layout("ab cd ef", oParams).size(), 8u);
}

// Pen positions are a 0, apostrophe 6, b 12, space 18, c 22, e 28, d 34; the dropped character
// takes no room. The byte strings are split into pieces because a hex escape swallows every hex
// digit after it, so a b, c or d in the same literal would become part of the escape.
TEST_F(TextLayoutTest, FallbacksReplaceMissingAndZeroAdvanceGlyphs)
{
    // U+2019 -> apostrophe, U+00A0 -> space, U+00E9 (advance 0) -> e; the
    // CJK character has no glyph and no fallback: dropped.
    const std::vector<oS2dQuad> vUtf8 = Layout("a\xE2\x80\x99" "b\xC2\xA0" "c\xC3\xA9\xE4\xB8\x80" "d", oSTextLayoutParams());
    const std::vector<oS2dQuad> vUtf16 = LayoutW(u"a\u2019b\u00A0c\u00E9\u4E00d", oSTextLayoutParams());
    ASSERT_EQ(vUtf8.size(), 7u);
    ASSERT_EQ(vUtf16.size(), vUtf8.size());
    EXPECT_FLOAT_EQ(vUtf8[1].m_afUv[0], Glyph('\'').m_fU0);
    EXPECT_FLOAT_EQ(vUtf8[3].m_fLeft, 100.0f + 18.0f);
    EXPECT_FLOAT_EQ(vUtf8[4].m_fLeft, 100.0f + 22.0f) << "the no-break space advanced like a space";
    // The u coordinate tells the two glyphs apart: e lies in column 5 of the page (40 / 64),
    // U+00E9 in column 4 (32 / 64).
    EXPECT_FLOAT_EQ(vUtf8[5].m_afUv[0], Glyph('e').m_fU0);
    EXPECT_FLOAT_EQ(vUtf8[6].m_fLeft, 100.0f + 34.0f);
    // Both encodings must decode to the same glyphs at the same places.
    for (size_t i = 0; i < vUtf8.size(); ++i)
    {
        EXPECT_FLOAT_EQ(vUtf8[i].m_fLeft, vUtf16[i].m_fLeft) << i;
        EXPECT_FLOAT_EQ(vUtf8[i].m_afUv[0], vUtf16[i].m_afUv[0]) << i;
    }
}

TEST_F(TextLayoutTest, NegativeAdvanceDrawsNothingAndKeepsThePen)
{
    const std::vector<oS2dQuad> vQuads = Layout("a~b", oSTextLayoutParams());
    ASSERT_EQ(vQuads.size(), 2u);
    // 100 + 6: adding the advance of -3 would have put b at 103.
    EXPECT_FLOAT_EQ(vQuads[1].m_fLeft, 106.0f);
}

TEST_F(TextLayoutTest, TheDestinationGrowsInsteadOfBeingOverrun)
{
    // A destination shorter than the text (even empty) grows; it never shrinks.
    const std::string sLong(3000, 'a');
    oSTextLayoutParams oParams;
    EXPECT_EQ(Layout(sLong.c_str(), oParams).size(), 3000u);
    EXPECT_GE(m_vQuads.Count(), 3000u);
    EXPECT_EQ(Layout("ab", oParams).size(), 2u);
    EXPECT_GE(m_vQuads.Count(), 3000u);
    // The shared buffer of oDrawText grows the same way.
    oCRecording2dModule oModule(oI2dRenderModule::GetInstance());
    // The recording module has to exist before this call, since the text is drawn through the
    // current module.
    EXPECT_EQ(oDrawText(m_oFixture.m_oFont, sLong.c_str(), 0.0f, 0.0f, oParams), 3000u);
    EXPECT_GE(oGetSharedGlyphQuads().Count(), 3000u);
    oModule.FlushQuads();
    // Counted after the flush, so this also shows that no leftover quads formed a second batch.
    ASSERT_EQ(oModule.m_vBatches.size(), 1u) << "more than a batch: drawn at once";
    EXPECT_EQ(oModule.m_vBatches[0].m_pTexture, &m_oFixture.m_oPage);
}

// The a spans 100 to 105 and is widened to 107; the pen then moves by 6 + 2, so b starts at 108.
// The refused x takes no room and never reaches ModifyRect, hence only two recorded counts.
TEST_F(TextLayoutTest, ModifierSeesEveryGlyphAndWideningPushesThePen)
{
    TextLayoutTestModifier oModifier;
    oSTextLayoutParams oParams;
    oParams.m_pModifier = &oModifier;
    const std::vector<oS2dQuad> vQuads = Layout("axb", oParams);
    ASSERT_EQ(vQuads.size(), 2u) << "x was refused";
    EXPECT_FLOAT_EQ(vQuads[0].m_fRight, 107.0f);
    EXPECT_FLOAT_EQ(vQuads[1].m_fLeft, 108.0f);
    EXPECT_EQ(oModifier.m_vQuadCounts, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(oModifier.m_iBegins, 1);
    EXPECT_EQ(oModifier.m_iEnds, 1);
    // Measuring leaves out what CountsChar refuses.
    const oCVec2 v2Size = oMeasureText(m_oFixture.m_oFont, 1.0f, "ayb", -1, nullptr, &oModifier);
    // Two counted letters of 6; the 2 that ModifyRect adds to each quad is not part of a measure.
    EXPECT_FLOAT_EQ(v2Size.m_fX, 12.0f);
}

TEST_F(TextLayoutTest, MeasuringWidthsHeightsAndLineCounts)
{
    struct Case
    {
        const char* pText;
        int32_t iMax;
        float fWidth, fLast, fHeight;
    };
    const Case aCases[] = {
        {"", -1, 0.0f, 0.0f, 20.0f},         {"ab\ncde", -1, 36.0f, 36.0f, 40.0f},
        {"abc\nd", -1, 36.0f, 12.0f, 40.0f}, {"ab\n", -1, 24.0f, 0.0f, 40.0f},
        {"a\r\r\nb", -1, 12.0f, 12.0f, 40.0f}, {"abcd", 2, 24.0f, 24.0f, 20.0f},
        {"a\xC3\xA9z", -1, 36.0f, 36.0f, 20.0f}, {"a~b", -1, 24.0f, 24.0f, 20.0f},
    };
    for (const Case& c : aCases)
    {
        // No case expects -1, so an output that is never written fails the check.
        float fLast = -1.0f;
        const oCVec2 v2Size = oMeasureText(m_oFixture.m_oFont, 2.0f, c.pText, c.iMax, &fLast, nullptr);
        EXPECT_FLOAT_EQ(v2Size.m_fX, c.fWidth) << c.pText;
        EXPECT_FLOAT_EQ(fLast, c.fLast) << c.pText;
        EXPECT_FLOAT_EQ(v2Size.m_fY, c.fHeight) << c.pText;
    }
    // UTF-16 counts the last line at the terminating 0 among the examined units.
    EXPECT_FLOAT_EQ(oMeasureTextW(m_oFixture.m_oFont, 1.0f, u"ab\ncd", -1, nullptr, nullptr).m_fY, 20.0f);
    // The text has 5 units, so a limit of 6 just reaches the terminating 0 and the second line
    // counts.
    EXPECT_FLOAT_EQ(oMeasureTextW(m_oFixture.m_oFont, 1.0f, u"ab\ncd", 6, nullptr, nullptr).m_fY, 20.0f);
    // Three units end with the break: one line end seen, one line counted.
    EXPECT_FLOAT_EQ(oMeasureTextW(m_oFixture.m_oFont, 1.0f, u"ab\ncd", 3, nullptr, nullptr).m_fY, 10.0f);
    EXPECT_FLOAT_EQ(oMeasureTextW(m_oFixture.m_oFont, 1.0f, u"", -1, nullptr, nullptr).m_fY, 10.0f);
}

// The space at a break is replaced by the line break, and the running width restarts at a break
// already in the text. A word that is too long is cut before the overflowing character ("abc" is
// 18, a d would make 24), unlike the wrap in the layout, which keeps that character on the line.
TEST_F(TextLayoutTest, BreakingLinesByWords)
{
    struct Case
    {
        const char16_t* pText;
        float fWidth;
        const char16_t* pExpected;
    };
    const Case aCases[] = {
        {u"ab cd ef", 30.0f, u"ab cd\nef"},
        {u"abc", 1.0f, u"\na\nb\nc"}, // the first character flushes an empty word
        {u"ab\ncd ef", 22.0f, u"ab\ncd\nef"},
        {u"abcdefgh", 20.0f, u"abc\ndef\ngh"},
        {u"ab cd", 100.0f, u"ab cd"},
    };
    for (const Case& c : aCases)
    {
        oCWString sOut;
        oBreakTextLines(c.pText, m_oFixture.m_oFont, sOut, c.fWidth, 1.0f);
        EXPECT_EQ(std::u16string(sOut.GetText()), std::u16string(c.pExpected)) << c.fWidth;
        oCString sNarrowOut;
        // Narrows unit by unit, which is correct only while the case texts stay ASCII.
        std::string sNarrow(c.pText, c.pText + std::char_traits<char16_t>::length(c.pText));
        oBreakTextLines(sNarrow.c_str(), m_oFixture.m_oFont, sNarrowOut, c.fWidth, 1.0f);
        EXPECT_EQ(std::string(sNarrowOut.GetText()),
                  std::string(c.pExpected, c.pExpected + std::char_traits<char16_t>::length(c.pExpected)));
    }
}

TEST_F(TextLayoutTest, FittingReturnsTheTextItselfWhenItFits)
{
    oCString sStorage;
    const char* pText = "ab cd ef";
    // The text is exactly 44 wide, so a width equal to the limit still fits. Comparing pointers
    // shows that no copy was made.
    EXPECT_EQ(oFitTextToWidth(m_oFixture.m_oFont, pText, 44.0f, 1.0f, sStorage), pText);
    EXPECT_TRUE(sStorage.IsEmpty());
    const char* pFitted = oFitTextToWidth(m_oFixture.m_oFont, pText, 30.0f, 1.0f, sStorage);
    // A broken text lives in the storage, so the pointer is good only while the caller keeps that
    // string alive and unchanged.
    EXPECT_EQ(pFitted, sStorage.GetText());
    EXPECT_STREQ(pFitted, "ab cd\nef");
    // Non-ASCII text comes back as UTF-8.
    EXPECT_STREQ(oFitTextToWidth(m_oFixture.m_oFont, "\xC3\xA9\xC3\xA9 \xC3\xA9\xC3\xA9", 13.0f, 1.0f, sStorage),
                 "\xC3\xA9\xC3\xA9\n\xC3\xA9\xC3\xA9");
    oCWString sWide;
    const char16_t* pWide = u"ab cd";
    EXPECT_EQ(oFitTextToWidthW(m_oFixture.m_oFont, pWide, 28.0f, 1.0f, sWide), pWide);
    // A huge scale measures beyond every integer and still fits nothing.
    EXPECT_NE(oFitTextToWidth(m_oFixture.m_oFont, pText, 30.0f, 1.0e38f, sStorage), pText);
}

// The vertical axis uses the same enum: Left means the top edge and Right the bottom edge.
// Centred, "ab" starts at (100 - 12) / 2 = 44 and (50 - 10) / 2 = 20. At the bottom the baseline,
// not the line's end, meets the edge, so the descent of 2 hangs below it. With wrap, the
// horizontal alignment takes effect only when a vertical one is set too.
TEST_F(TextLayoutTest, OriginInARectangle)
{
    // "ab": 12 wide, one line of 10; base 8, so the descent is -2.
    struct Case
    {
        oEGfxAlign eH, eV;
        bool bWrap;
        float fX, fY;
    };
    const Case aCases[] = {
        {oEGfxAlign::Left, oEGfxAlign::Left, false, 0.0f, 0.0f},
        {oEGfxAlign::Center, oEGfxAlign::Center, false, 44.0f, 20.0f},
        {oEGfxAlign::Right, oEGfxAlign::Right, false, 88.0f, 42.0f}, // baseline 42 + 8 on the bottom edge
        {oEGfxAlign::Left, oEGfxAlign::Center, false, 0.0f, 20.0f},
        {oEGfxAlign::Right, oEGfxAlign::Left, true, 0.0f, 0.0f}, // wrap alone: no alignment
        {oEGfxAlign::Right, oEGfxAlign::Right, true, 88.0f, 42.0f},
    };
    for (const Case& c : aCases)
    {
        oSTextLayoutParams oParams;
        oParams.m_eHAlign = c.eH;
        oParams.m_eVAlign = c.eV;
        oParams.m_bWrap = c.bWrap;
        const oCVec2 v2 = oGetTextOriginInRect("ab", m_oFixture.m_oFont, oParams, 0.0f, 0.0f, 100.0f, 50.0f);
        EXPECT_FLOAT_EQ(v2.m_fX, c.fX) << int(c.eH) << int(c.eV) << c.bWrap;
        EXPECT_FLOAT_EQ(v2.m_fY, c.fY) << int(c.eH) << int(c.eV) << c.bWrap;
    }
    // A wrapped text is fitted first: "ab cd ef" in 30 is two lines (20 high).
    oSTextLayoutParams oParams;
    oParams.m_eVAlign = oEGfxAlign::Center;
    oParams.m_bWrap = true;
    // (50 - 20) / 2 = 15; left unfitted, the text would be one line and give 20.
    EXPECT_FLOAT_EQ(oGetTextOriginInRect("ab cd ef", m_oFixture.m_oFont, oParams, 0.0f, 0.0f, 30.0f, 50.0f).m_fY, 15.0f);
    // Vertical only, and upside down (y up): the height turns over.
    oParams.m_bWrap = false;
    EXPECT_FLOAT_EQ(oGetTextOriginInRectV("ab", m_oFixture.m_oFont, oParams, 5.0f, 0.0f, 100.0f, 50.0f).m_fY, 20.0f);
    // Top is 50 and bottom 0 here. The middle is 25, and half the line height is added instead of
    // taken away, giving 30; x passes through unchanged.
    const oCVec2 v2Up = oGetTextOriginInRectVW(u"ab", m_oFixture.m_oFont, oParams, 5.0f, 50.0f, 100.0f, 0.0f);
    EXPECT_FLOAT_EQ(v2Up.m_fX, 5.0f);
    EXPECT_FLOAT_EQ(v2Up.m_fY, 30.0f);
    oParams.m_eVAlign = oEGfxAlign::Right;
    // The baseline lies 8 below the origin and meets the bottom edge at 0.
    EXPECT_FLOAT_EQ(oGetTextOriginInRectVW(u"ab", m_oFixture.m_oFont, oParams, 0.0f, 50.0f, 100.0f, 0.0f).m_fY, 8.0f);
}

TEST_F(TextLayoutTest, FontTextCallsUseTheTextEngine)
{
    const oCFont& rFont = m_oFixture.m_oFont;
    const oCVec2 v2End = rFont.GetTextEnd("abc\nde", 2.0f);
    // The end is that of the last line: "de" at scale 2 is 24, although "abc" is wider at 36.
    EXPECT_FLOAT_EQ(v2End.m_fX, 24.0f);
    EXPECT_FLOAT_EQ(v2End.m_fY, 40.0f);
    EXPECT_FLOAT_EQ(rFont.GetTextEnd(u"abc\nde", 1.0f, 2).m_fX, 12.0f);
    EXPECT_FLOAT_EQ(rFont.GetTextEnd(u"abc\nde", 1.0f, 2).m_fY, 0.0f) << "no line end among the units examined";
    oCWString sBuffer;
    const char16_t* pText = u"ab cd ef";
    // The third argument decides whether the text fits and 44 holds it exactly, so the text comes
    // back uncopied although the fourth argument is only 30.
    EXPECT_EQ(rFont.FitTextToWidth(pText, sBuffer, 44.0f, 30.0f).GetText(), pText);
    const oSWStringRef sFitted = rFont.FitTextToWidth(pText, sBuffer, 40.0f, 30.0f);
    EXPECT_EQ(std::u16string(sFitted.GetText(), sFitted.Length()), u"ab cd\nef");
    oCRecording2dModule oModule(oI2dRenderModule::GetInstance());
    EXPECT_EQ(rFont.DrawText("ab", 0.0f, 0.0f, oSTextLayoutParams()), 2u);
    EXPECT_EQ(rFont.DrawText(u"abc", 0.0f, 0.0f, oSTextLayoutParams()), 3u);
    // 2 + 3 quads: both calls use the same page, so their quads wait together.
    EXPECT_EQ(oModule.GetPendingCount(), 5u);
    EXPECT_EQ(oModule.GetBatchTexture(), &m_oFixture.m_oPage);
}

// The second argument counts pixels of four bytes, not bytes. Grey writes one weighted value to
// all three colours, so pure red 255 becomes 54, and alpha stays as it was.
TEST(IconPixels, GreyIsTheIntegerLuminanceAndTintKeepsAlpha)
{
    uint8_t au8[8] = {255, 0, 0, 128, 10, 200, 30, 7};
    oGreyIconPixels(au8, 2);
    EXPECT_EQ(std::vector<uint8_t>(au8, au8 + 8), (std::vector<uint8_t>{54, 54, 54, 128, 147, 147, 147, 7}));
    // The tint replaces the colours instead of multiplying them: greys 54 and 147 end up the same.
    // 0.5 * 255 = 127.5 is cut to 127, the negative blue becomes 0, and the tint's own alpha of 0
    // is ignored.
    oTintIconPixels(au8, 2, oCColor(1.0f, 0.5f, -1.0f, 0.0f));
    EXPECT_EQ(std::vector<uint8_t>(au8, au8 + 8), (std::vector<uint8_t>{255, 127, 0, 128, 255, 127, 0, 7}));
}
