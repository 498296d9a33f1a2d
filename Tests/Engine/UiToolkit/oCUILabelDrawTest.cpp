/*
 * Checks the sizes, scales, line breaks and alphas a label arrives at, with font arithmetic that
 * can be redone by hand. oSLabelFixture installs the oSMonoFont functions as the label text calls
 * and puts one label of 100 x 40 on a desktop. A test sets the label's fields and text, then calls
 * Draw, which renders the whole desktop into an oCTextDrawer and returns the one text recorded.
 * The calls are global, so the fixture's destructor takes them out again.
 */
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUILabel.h"
#include "Engine/UiToolkit/oUiTextMeasure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The label's measuring, fitting, wrapping and drawing over a monospaced
// stand-in font: every character 10 pixels wide, lines 20 high, at scale 1.
namespace
{
struct oSMonoFont
{
    static bool Measure(const void*, const char* a_pText, float a_fScale, const oIUICharFilter*, float& a_rfWidth,
                        float& a_rfHeight)
    {
        // One line to begin with: an empty text is 0 wide but still a line high, which is what the
        // content height test relies on.
        size_t uLine = 0, uWidest = 0, uLines = 1;
        for (const char* p = a_pText; *p; ++p)
        {
            if (*p == '\n')
            {
                ++uLines;
                uLine = 0;
                continue;
            }
            // The condition counts the character first, so the value assigned is the new length.
            // "ab\ncde" ends with a widest line of 3 and 2 lines: 30 x 40 at scale 1.
            uWidest = ++uLine > uWidest ? uLine : uWidest;
        }
        a_rfWidth = 10.0f * float(uWidest) * a_fScale;
        a_rfHeight = 20.0f * float(uLines) * a_fScale;
        return true;
    }
    // Unscaled, unlike Measure. The label applies its own scale, so an empty text at 1.5 has a
    // content height of 20 x 1.5 = 30.
    static float LineHeight(const void*) { return 20.0f; }
    // Breaks at the last space that keeps a line within the width.
    static void Wrap(const void*, const char* a_pText, float a_fWidth, float a_fScale, oCString& a_rsOut)
    {
        std::string sOut(a_pText);
        // Whole characters only: 100 pixels hold 10 at scale 1 and 6 at scale 1.5, where 6.67 is
        // cut down.
        const size_t uFits = size_t(a_fWidth / (10.0f * a_fScale));
        size_t uLineStart = 0;
        while (sOut.size() - uLineStart > uFits)
        {
            // The search starts one past the last character that fits, so a space right there
            // counts and leaves a full line. In "a text too wide here" with 10 fitting, the space
            // at index 10 is taken and the first line is "a text too". Replacing the space keeps
            // the length, so the offsets stay right.
            const size_t uSpace = sOut.rfind(' ', uLineStart + uFits);
            // A word longer than the line has no space to break at. The search then finds nothing,
            // or a space of an earlier line that would move the line start backwards, and the rest
            // stays as it is.
            if (uSpace == std::string::npos || uSpace < uLineStart)
                break;
            sOut[uSpace] = '\n';
            uLineStart = uSpace + 1;
        }
        a_rsOut.AssignCStr(sOut.c_str());
    }
};

struct oSText
{
    std::string m_sText;
    int32_t m_aiBox[4];
    float m_fScale;
    float m_fAlpha;
    bool m_bStyle;
};

class oCTextDrawer : public oIUIDrawer
{
public:
    void ApplyClip() override {}
    void ResetScissor() override {}
    bool IsScissorApplied() const override { return false; }
    void ApplyTransform() override {}
    void ResetTransform() override {}
    float GetScale() const override { return 1.0f; }
    float GetOffsetX() const override { return 0.0f; }
    float GetOffsetY() const override { return 0.0f; }
    void FillRectangle(int32_t, int32_t, int32_t, int32_t, const oCColor&) override {}
    void DrawSkinFrame(uint32_t, int32_t, int32_t, int32_t, int32_t, const oCColor&) override { ++m_iFrames; }
    void DrawTexture(void*, int32_t, int32_t, int32_t, int32_t, const oCColor&) override {}
    void DrawTextureCorners(void*, const float*, int32_t, int32_t, int32_t, int32_t, const oCColor&) override {}
    void DrawLineSegment(int32_t, int32_t, int32_t, int32_t, float, const oCColor&) override {}
    void DrawTextInBox(const char* a_pText, int32_t a_iX, int32_t a_iY, int32_t a_iWidth, int32_t a_iHeight, int32_t,
                       int32_t, const oCColor& a_rColor, const void*, float a_fScale, bool a_bStyleFlag,
                       const oIUICharFilter*) override
    {
        // The values follow the field order of oSText. The text is copied into a string, so it can
        // be read after the render whatever becomes of a_pText.
        m_vTexts.push_back({a_pText, {a_iX, a_iY, a_iWidth, a_iHeight}, a_fScale, a_rColor.m_fA, a_bStyleFlag});
    }
    std::vector<oSText> m_vTexts;
    int m_iFrames = 0;
};

struct oSLabelFixture
{
    oSLabelFixture()
    {
        oSUILabelTextCalls oCalls;
        oCalls.m_pfnMeasure = &oSMonoFont::Measure;
        oCalls.m_pfnGetLineHeight = &oSMonoFont::LineHeight;
        oCalls.m_pfnWrap = &oSMonoFont::Wrap;
        oSetUILabelTextCalls(&oCalls);
        m_oDesktop.SetSize(400, 300);
        m_pLabel = m_oDesktop.CreateChild<oCUILabel>();
        m_pLabel->SetPosition(10, 20);
        m_pLabel->SetSize(100, 40);
    }
    ~oSLabelFixture() { oSetUILabelTextCalls(nullptr); }
    // The reference points into m_vTexts and holds until the next Draw clears it. Read the values
    // before drawing again.
    const oSText& Draw()
    {
        m_oDrawer.m_vTexts.clear();
        m_oDrawer.m_aiClipRect[2] = 400;
        m_oDrawer.m_aiClipRect[3] = 300;
        m_oDesktop.Render(m_oDrawer);
        EXPECT_EQ(m_oDrawer.m_vTexts.size(), 1u);
        // Returned when nothing was drawn, so the count check above reports the failure and the
        // caller still has something to read. It is static because a reference to it leaves the
        // function.
        static const oSText s_oNone{};
        return m_oDrawer.m_vTexts.empty() ? s_oNone : m_oDrawer.m_vTexts[0];
    }
    oCUIDesktop m_oDesktop;
    oCUILabel* m_pLabel = nullptr;
    oCTextDrawer m_oDrawer;
};
} // namespace

TEST(oCUILabelDraw, ContentSizeMeasuresTheNarrowTextOnly)
{
    oSLabelFixture oFixture;
    oCUILabel& rLabel = *oFixture.m_pLabel;
    rLabel.m_fScale = 1.5f;
    rLabel.SetText("");
    EXPECT_EQ(rLabel.m_iContentWidth, 0);
    EXPECT_EQ(rLabel.m_iContentHeight, 30) << "one line height x scale";
    // Set directly, before the narrow text. The content width still comes from "abc", 3 x 10 x 1.5
    // = 45, which shows the wide text is not measured.
    rLabel.m_wsText = oCWString(u"much longer wide text");
    rLabel.SetText("abc");
    EXPECT_EQ(rLabel.m_iContentWidth, 45);
    EXPECT_EQ(rLabel.m_iContentHeight, 30);
    // The wide text is the one drawn, at the client origin in the client box.
    const oSText& rText = oFixture.Draw();
    // Six characters fit a line at scale 1.5, so each of the four words gets a line of its own.
    EXPECT_EQ(rText.m_sText, "much\nlonger\nwide\ntext") << "wrapped: 21 x 15 pixels in 100";
    EXPECT_EQ(rText.m_aiBox[0], 10);
    EXPECT_EQ(rText.m_aiBox[1], 20);
}

TEST(oCUILabelDraw, FitModesScaleTheTextToTheClientWidth)
{
    struct oSCase
    {
        int32_t m_eFit;
        const char* m_pText; // 10 pixels a character; the client is 100 wide
        float m_fScale;
    };
    // Five characters are 50 pixels and could double, 20 are 200 and need halving. FitGrow does
    // not go below 1, FitShrink does not go above it, and FitAlways does both. An empty text has
    // no width to divide by and keeps 1.
    static const oSCase s_aCases[] = {
        {oCUILabel::FitNone, "abcde", 1.0f},        {oCUILabel::FitGrow, "abcde", 2.0f},
        {oCUILabel::FitGrow, "abcdefghijklmnopqrst", 1.0f}, {oCUILabel::FitShrink, "abcde", 1.0f},
        {oCUILabel::FitShrink, "abcdefghijklmnopqrst", 0.5f}, {oCUILabel::FitAlways, "abcde", 2.0f},
        {oCUILabel::FitAlways, "abcdefghijklmnopqrst", 0.5f}, {oCUILabel::FitAlways, "", 1.0f},
    };
    for (const oSCase& rCase : s_aCases)
    {
        oSLabelFixture oFixture;
        oFixture.m_pLabel->m_eFit = rCase.m_eFit;
        oFixture.m_pLabel->SetText(rCase.m_pText);
        // Set again after the text, so the width fitted to is 100 whatever SetText did to the
        // size.
        oFixture.m_pLabel->SetSize(100, 40);
        const oSText& rText = oFixture.Draw();
        EXPECT_FLOAT_EQ(rText.m_fScale, rCase.m_fScale) << rCase.m_eFit << " " << rCase.m_pText;
        EXPECT_EQ(rText.m_sText, rCase.m_pText) << "a fitted text is not wrapped";
    }
}

TEST(oCUILabelDraw, WrapsOnlyATextWiderThanTheClientUnlessTheDrawerDoes)
{
    struct oSCase
    {
        const char* m_pName;
        bool m_bWrap;
        bool m_bStyle;
        const char* m_pText;
        const char* m_pDrawn;
    };
    // "short one" is 90 pixels and fits in 100; the other text is 200. With the style flag on, the
    // label passes the text on unbroken and leaves the breaking to the drawer.
    static const oSCase s_aCases[] = {
        {"fits", true, false, "short one", "short one"},
        {"wider", true, false, "a text too wide here", "a text too\nwide here"},
        {"no wrap", false, false, "a text too wide here", "a text too wide here"},
        {"the drawer wraps", true, true, "a text too wide here", "a text too wide here"},
    };
    for (const oSCase& rCase : s_aCases)
    {
        oSLabelFixture oFixture;
        oFixture.m_pLabel->m_bWrap = rCase.m_bWrap;
        oFixture.m_pLabel->SetStyleFlag(rCase.m_bStyle);
        oFixture.m_pLabel->SetText(rCase.m_pText);
        oFixture.m_pLabel->SetSize(100, 40);
        const oSText& rText = oFixture.Draw();
        EXPECT_EQ(rText.m_sText, rCase.m_pDrawn) << rCase.m_pName;
        EXPECT_EQ(rText.m_bStyle, rCase.m_bStyle) << rCase.m_pName;
    }
    // The text height follows the wrap, whatever the style flag.
    oSLabelFixture oFixture;
    oFixture.m_pLabel->SetStyleFlag(true);
    oFixture.m_pLabel->SetText("a text too wide here");
    oFixture.m_pLabel->SetSize(100, 40);
    // Two lines of 20, although the label hands the drawer an unbroken text here. Without wrapping
    // it is one line.
    EXPECT_EQ(oFixture.m_pLabel->GetTextHeight(), 40);
    oFixture.m_pLabel->DisableWrap();
    EXPECT_EQ(oFixture.m_pLabel->GetTextHeight(), 20);
}

TEST(oCUILabelDraw, TextAndFrameTakeTheEffectiveAlpha)
{
    oSLabelFixture oFixture;
    oCUILabel& rLabel = *oFixture.m_pLabel;
    rLabel.SetText("abc");
    rLabel.SetSize(100, 40);
    rLabel.m_oTextColor = oCColor(0.0f, 0.0f, 0.0f, 0.5f);
    // Three alphas multiply: 0.5 of the text colour, 0.5 of the desktop and 0.8 of the label make
    // 0.2.
    oFixture.m_oDesktop.m_fAlpha = 0.5f;
    rLabel.SetAlpha(0.8f);
    const oSText& rText = oFixture.Draw();
    EXPECT_FLOAT_EQ(rText.m_fAlpha, 0.2f);
    EXPECT_EQ(oFixture.m_oDrawer.m_iFrames, 0);
    rLabel.SetDrawFrame(true);
    oFixture.Draw();
    // Draw clears the texts but not the frame count, so this 1 comes from the second render alone.
    EXPECT_EQ(oFixture.m_oDrawer.m_iFrames, 1);
}
