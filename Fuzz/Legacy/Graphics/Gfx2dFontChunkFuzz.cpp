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
        GfxFuzzDrawFontCodes(pAgain, s_pGfx2dFuzzBrush, a_uSize);
        Gfx2dFontDestroy(pAgain);
        Gfx2dFontDestroy(pFont);
    }
    GfxError oError;
    GfxErrorGet(&oError);
    return 0;
}
