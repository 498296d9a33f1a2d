#include "Game/FrontEnd/oCQ1TextDrawRectModifier.h"
#include "Game/FrontEnd/oCQ1TextPostDrawer.h"

#include "Engine/Render/Resources/Fonts/oCFont.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"
#include "Game/FrontEnd/oQ1FrontEndTexts.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// A font of line height 12 with 'a' (advance 6, 5 x 8) and the icon
// characters (the same glyph).
struct oSIconFont
{
    oCTexture m_oPage;
    oCFont m_oFont;
    oSIconFont()
    {
        m_oPage.SetSize(64, 64);
        m_oFont.m_oData.m_uLineHeight = 12;
        m_oFont.m_oData.m_uBase = 10;
        auto Add = [&](std::uint32_t a_uCode)
        {
            oSFontGlyph* pGlyph = m_oFont.AddGlyph(a_uCode);
            pGlyph->m_fXAdvance = 6.0f;
            pGlyph->m_fWidth = 5.0f;
            pGlyph->m_fHeight = 8.0f;
            pGlyph->m_fU1 = 0.1f;
            pGlyph->m_fV1 = 0.1f;
        };
        Add('a');
        for (std::uint32_t u = 0; u < oQ1Menu::IconCharacterCount; ++u)
            Add(oQ1Menu::GetIconCharacter(u));
        m_oFont.m_rPage.Assign(&m_oPage);
    }
    ~oSIconFont() { m_oFont.m_rPage.Release(); }
};

std::u16string Icons(std::uint32_t a_uCount)
{
    std::u16string sText = u"a";
    for (std::uint32_t u = 0; u < a_uCount; ++u)
        sText += char16_t(oQ1Menu::GetIconCharacter(u % oQ1Menu::IconCharacterCount));
    return sText;
}

struct oSCountingPostDrawer : public oITextPostDrawer
{
    void PostDraw(const oSTextLayoutParams& a_rParams) override
    {
        ++m_iCalls;
        m_pModifier = a_rParams.m_pModifier;
    }
    int m_iCalls = 0;
    oITextDrawRectModifier* m_pModifier = nullptr;
};
} // namespace

// An icon glyph keeps a square of side 2k (k = 12 x 2 x 0.5 x 4 / 3 = 16 at
// scale 2) from its left edge, centred on the line, draws nothing, and
// pushes what follows by the extra width.
TEST(oCQ1TextHooks, IconGlyphsBecomeSquaresOfRoom)
{
    oSIconFont oFont;
    oCQ1TextDrawRectModifier oModifier;
    oSTextLayoutParams oParams;
    oParams.m_fScale = 2.0f;
    oParams.m_cColor = oCColor(0.5f, 0.5f, 1.0f, 0.75f);
    oParams.m_pModifier = &oModifier;
    oCTVector<oS2dQuad> vQuads;
    std::uint32_t uCount = 0;
    const std::u16string sText = Icons(1) + u"a";
    oLayoutTextW(oFont.m_oFont, vQuads, uCount, sText.c_str(), 100.0f, 50.0f, oParams);
    ASSERT_EQ(uCount, 3u);
    ASSERT_EQ(oModifier.GetIconCount(), 1u);
    const oCQ1TextDrawRectModifier::oSIcon& rIcon = oModifier.GetIcon(0);
    EXPECT_EQ(rIcon.m_uIndex, 0u);
    EXPECT_EQ(rIcon.m_cColor, oParams.m_cColor);
    const oS2dQuad& rQuad = vQuads[1];
    EXPECT_FLOAT_EQ(rQuad.m_fLeft, 112.0f);
    EXPECT_FLOAT_EQ(rQuad.m_fRight - rQuad.m_fLeft, 32.0f);
    EXPECT_FLOAT_EQ(rQuad.m_fBottom - rQuad.m_fTop, 32.0f);
    EXPECT_FLOAT_EQ(0.5f * (rQuad.m_fTop + rQuad.m_fBottom), 50.0f + 12.0f);
    for (float fUv : rQuad.m_afUv)
        EXPECT_FLOAT_EQ(fUv, 0.0f);
    // The glyph was 10 wide at scale 2: 22 more room before the next 'a'.
    EXPECT_FLOAT_EQ(vQuads[2].m_fLeft, 112.0f + 12.0f + 22.0f);
}

// Ten icons per text; the eleventh is drawn as a plain glyph.
TEST(oCQ1TextHooks, EleventhIconStaysAPlainGlyph)
{
    oSIconFont oFont;
    oCQ1TextDrawRectModifier oModifier;
    oSTextLayoutParams oParams;
    oParams.m_pModifier = &oModifier;
    oCTVector<oS2dQuad> vQuads;
    std::uint32_t uCount = 0;
    const std::u16string sText = Icons(11);
    oLayoutTextW(oFont.m_oFont, vQuads, uCount, sText.c_str(), 0.0f, 0.0f, oParams);
    ASSERT_EQ(uCount, 12u);
    EXPECT_EQ(oModifier.GetIconCount(), oCQ1TextDrawRectModifier::MaxIcons);
    EXPECT_FLOAT_EQ(vQuads[11].m_fRight - vQuads[11].m_fLeft, 5.0f);
    EXPECT_FLOAT_EQ(vQuads[11].m_afUv[2], 0.1f);
    EXPECT_FLOAT_EQ(vQuads[10].m_afUv[2], 0.0f);
}

// A drawn text calls its post-drawer once, which empties the icon list
// whether it can draw the icons or not (no play state, no display here).
TEST(oCQ1TextHooks, PostDrawerRunsOncePerTextAndEmptiesTheIcons)
{
    oSIconFont oFont;
    oCQ1TextDrawRectModifier oModifier;
    oSCountingPostDrawer oCounter;
    oSTextLayoutParams oParams;
    oParams.m_pModifier = &oModifier;
    oParams.m_pPostDrawer = &oCounter;
    const std::u16string sText = Icons(3);
    oDrawTextW(oFont.m_oFont, sText.c_str(), 0.0f, 0.0f, oParams);
    EXPECT_EQ(oCounter.m_iCalls, 1);
    EXPECT_EQ(oCounter.m_pModifier, &oModifier);
    EXPECT_EQ(oModifier.GetIconCount(), 3u);

    oCQ1TextPostDrawer oPostDrawer;
    oParams.m_pPostDrawer = &oPostDrawer;
    oDrawTextW(oFont.m_oFont, sText.c_str(), 0.0f, 0.0f, oParams);
    EXPECT_EQ(oModifier.GetIconCount(), 0u);
    EXPECT_EQ(oCQ1TextPostDrawer::DrawIcons(oModifier, nullptr, nullptr, true), 0u);
}
