#pragma once

#include "Engine/Render/Resources/Fonts/oCFont.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"

#include <cstdint>

// A small bitmap font for the text engine's tests, fuzz target and
// benchmark, built in memory: line height 10, base 8, a 64 x 64 page that
// pretends to have a GPU object. Glyphs (x advance / image width x height,
// y offset 1 unless said):
// - space: 4 / 0 x 0;
// - a-z, A-Z, 0-9 and . , ' - : 6 / 5 x 8, except W: 10 / 9 x 8;
// - U+00E9: advance 0 (drawn through its fallback, e);
// - ~: advance -3 (draws nothing, does not move the pen).
// The glyph of the k-th code set occupies the 8 x 8 cell k of the page.
struct oSTextFontFixture
{
    oCTexture m_oPage;
    oCFont m_oFont;

    oSTextFontFixture()
    {
        m_oPage.SetSize(64, 64);
        m_oPage.m_oHandle.m_uGlName = 1;
        m_oFont.m_oData.m_uLineHeight = 10;
        m_oFont.m_oData.m_uBase = 8;
        uint32_t uCell = 0;
        auto Add = [&](uint32_t a_uCode, float a_fAdvance, float a_fWidth, float a_fHeight) {
            oSFontGlyph* pGlyph = m_oFont.AddGlyph(a_uCode);
            pGlyph->m_fXAdvance = a_fAdvance;
            pGlyph->m_fWidth = a_fWidth;
            pGlyph->m_fHeight = a_fHeight;
            pGlyph->m_fYOffset = a_fHeight > 0.0f ? 1.0f : 0.0f;
            pGlyph->m_fX = float((uCell % 8) * 8);
            pGlyph->m_fY = float((uCell / 8) * 8);
            pGlyph->m_fU0 = pGlyph->m_fX / 64.0f;
            pGlyph->m_fV0 = pGlyph->m_fY / 64.0f;
            pGlyph->m_fU1 = (pGlyph->m_fX + a_fWidth) / 64.0f;
            pGlyph->m_fV1 = (pGlyph->m_fY + a_fHeight) / 64.0f;
            uCell = (uCell + 1) % 64;
        };
        Add(' ', 4.0f, 0.0f, 0.0f);
        for (uint32_t c = 'a'; c <= 'z'; ++c)
            Add(c, 6.0f, 5.0f, 8.0f);
        for (uint32_t c = 'A'; c <= 'Z'; ++c)
            Add(c, c == 'W' ? 10.0f : 6.0f, c == 'W' ? 9.0f : 5.0f, 8.0f);
        for (uint32_t c = '0'; c <= '9'; ++c)
            Add(c, 6.0f, 5.0f, 8.0f);
        for (uint32_t c : {uint32_t('.'), uint32_t(','), uint32_t('\''), uint32_t('-'), uint32_t(':')})
            Add(c, 6.0f, 5.0f, 8.0f);
        Add(0x00E9, 0.0f, 5.0f, 8.0f);
        Add('~', -3.0f, 5.0f, 8.0f);
        m_oFont.m_rPage.Assign(&m_oPage);
    }
    ~oSTextFontFixture()
    {
        m_oFont.m_rPage.Release();
        m_oPage.m_oHandle.m_uGlName = 0;
    }
    oSTextFontFixture(const oSTextFontFixture&) = delete;
    oSTextFontFixture& operator=(const oSTextFontFixture&) = delete;
};
