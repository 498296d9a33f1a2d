// The body of a font chunk (after its header) through the font reader, with
// one texture "Fuzz" in the fonts' dictionary for texture names to find. A
// font read measures, lays out and draws a string of its own codes, and must
// write bytes that read back and write the same again.
#include "Gfx2dFuzzStart.h"

#include "Legacy/Graphics/Textures/GfxTexture.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dBrush.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dFont.h"

#include <cstring>

namespace
{
Gfx2dBrush* s_pGfx2dFuzzBrush = nullptr;

bool Gfx2dFuzzFontStart()
{
    if (!GfxFuzzStart2d())
        return false;
    GfxTexture* pTexture = GfxTextureCreate(GfxRasterCreate(64, 64, 0, 0x504));
    s_pGfx2dFuzzBrush = Gfx2dBrushCreate();
    if (!pTexture || !s_pGfx2dFuzzBrush || !Gfx2dFontsGetTexDictionary())
        return false;
    GfxTextureSetName(pTexture, "Fuzz");
    GfxTexDictionaryAddTexture(Gfx2dFontsGetTexDictionary(), pTexture);
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    static const bool s_bStarted = Gfx2dFuzzFontStart();
    if (!s_bStarted)
        __builtin_trap();
    GfxStream* pStream = GfxFuzzOpen2d(a_pData, a_uSize);
    Gfx2dFont* pFont = Gfx2dFontStreamRead(pStream);
    GfxStreamClose(pStream, nullptr);
    if (pFont)
    {
        GfxStreamMemory oFirst = GfxFuzzWritten([&](GfxStream* s) { return Gfx2dFontStreamWrite(pFont, s) != nullptr; });
        if (oFirst.m_uLength != 12 + Gfx2dFontStreamGetSize(pFont))
            __builtin_trap();
        GfxStreamMemory oBody{oFirst.m_pBuffer + 12, oFirst.m_uLength - 12};
        GfxStream* pBack = GfxStreamOpen(GfxStreamTypeMemory, GfxStreamAccessRead, &oBody);
        Gfx2dFont* pAgain = Gfx2dFontStreamRead(pBack);
        GfxStreamClose(pBack, nullptr);
        if (!pAgain)
            __builtin_trap();
        GfxStreamMemory oSecond = GfxFuzzWritten([&](GfxStream* s) { return Gfx2dFontStreamWrite(pAgain, s) != nullptr; });
        if (oSecond.m_uLength != oFirst.m_uLength || std::memcmp(oSecond.m_pBuffer, oFirst.m_pBuffer, oFirst.m_uLength) != 0)
            __builtin_trap();
        GfxFree(oFirst.m_pBuffer);
        GfxFree(oSecond.m_pBuffer);
        // A string of the font's codes (16-bit when the font says so).
        std::uint32_t auCodes[64];
        const std::int32_t iCodes = Gfx2dFontGetCodes(pAgain, nullptr) <= 64 ? Gfx2dFontGetCodes(pAgain, auCodes) : 0;
        std::uint8_t auString[2 * 70] = {};
        const bool bWide = (pAgain->m_uFlags & Gfx2dFontWideStrings) != 0;
        std::int32_t n = 0;
        for (std::int32_t i = 0; i < iCodes && i < 64; ++i)
        {
            if (auCodes[i] == 0)
                continue;
            if (bWide)
            {
                auString[2 * n] = std::uint8_t(auCodes[i]);
                auString[2 * n + 1] = std::uint8_t(auCodes[i] >> 8);
            }
            else if (auCodes[i] < 256)
                auString[n] = std::uint8_t(auCodes[i]);
            else
                continue;
            ++n;
        }
        float fWidth = 0;
        Gfx2dFontMeasure(pAgain, auString, &fWidth, nullptr);
        float afPen[2] = {10, 10};
        Gfx2dFontDraw(pAgain, auString, 12, afPen, s_pGfx2dFuzzBrush);
        const float afBox[4] = {0, 0, 200, 60};
        Gfx2dFontDrawInBox(pAgain, auString, 12, afBox, std::int32_t(a_uSize % 3), s_pGfx2dFuzzBrush);
        Gfx2dFontDestroy(pAgain);
        Gfx2dFontDestroy(pFont);
    }
    GfxError oError;
    GfxErrorGet(&oError);
    return 0;
}
