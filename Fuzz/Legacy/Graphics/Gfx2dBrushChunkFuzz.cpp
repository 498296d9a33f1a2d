// The body of a brush chunk (after its header) through the brush reader,
// with one texture "Fuzz" (100 x 64) in the current dictionary for texture
// chunks to name. A brush read paints, modulates and restores its colours,
// and must write bytes that read back and write the same again.
#include "Gfx2dFuzzStart.h"

#include "Legacy/Graphics/Textures/GfxTexture.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dBrush.h"

#include <cstring>

namespace
{
bool Gfx2dFuzzBrushStart()
{
    if (!GfxFuzzStart2d())
        return false;
    GfxTexDictionary* pDictionary = GfxTexDictionaryCreate();
    GfxTexture* pTexture = GfxTextureCreate(GfxRasterCreate(100, 64, 0, 0x504));
    if (!pDictionary || !pTexture)
        return false;
    GfxTextureSetName(pTexture, "Fuzz");
    GfxTexDictionaryAddTexture(pDictionary, pTexture);
    GfxTexDictionarySetCurrent(pDictionary);
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    static const bool s_bStarted = Gfx2dFuzzBrushStart();
    if (!s_bStarted)
        __builtin_trap();
    GfxStream* pStream = GfxFuzzOpen2d(a_pData, a_uSize);
    Gfx2dBrush* pBrush = Gfx2dBrushStreamRead(pStream);
    GfxStreamClose(pStream, nullptr);
    if (pBrush)
    {
        GfxStreamMemory oFirst = GfxFuzzWritten([&](GfxStream* s) { return Gfx2dBrushStreamWrite(pBrush, s) != nullptr; });
        if (oFirst.m_uLength != 12 + Gfx2dBrushStreamGetSize(pBrush))
            __builtin_trap();
        GfxStreamMemory oBody{oFirst.m_pBuffer + 12, oFirst.m_uLength - 12};
        GfxStream* pBack = GfxStreamOpen(GfxStreamTypeMemory, GfxStreamAccessRead, &oBody);
        Gfx2dBrush* pAgain = Gfx2dBrushStreamRead(pBack);
        GfxStreamClose(pBack, nullptr);
        if (!pAgain)
            __builtin_trap();
        GfxStreamMemory oSecond = GfxFuzzWritten([&](GfxStream* s) { return Gfx2dBrushStreamWrite(pAgain, s) != nullptr; });
        if (oSecond.m_uLength != oFirst.m_uLength || std::memcmp(oSecond.m_pBuffer, oFirst.m_pBuffer, oFirst.m_uLength) != 0)
            __builtin_trap();
        GfxFree(oFirst.m_pBuffer);
        GfxFree(oSecond.m_pBuffer);
        Gfx2dBrushSavedColours oSaved;
        Gfx2dBrushSaveColours(pAgain, &oSaved);
        const GfxRGBAReal oMul{0.5f, 2, 1, 1}, oOff{10, -10, 0, 0};
        Gfx2dBrushModulate(pAgain, &oSaved, &oMul, &oOff);
        Gfx2dBrushAreaColour(pAgain, 0.5f, 0.25f);
        Gfx2dBrushAreaTexCoords(pAgain, 0.5f, 0.25f);
        Gfx2dBrushRestoreColours(pAgain, &oSaved);
        Gfx2dBrushDestroy(pAgain);
        Gfx2dBrushDestroy(pBrush);
    }
    GfxError oError;
    GfxErrorGet(&oError);
    return 0;
}
