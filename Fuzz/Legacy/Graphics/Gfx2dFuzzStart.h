#pragma once

// The graphics library started once for a fuzz target with the world
// library attached, a camera with a 640 x 480 raster and the 2D toolkit open
// on it, as the legacy 2D interface opens it. The stream helpers of the
// animation targets (a read stream over the input, the bytes a writer wrote)
// serve here as they are.
#include "GfxAnimFuzzStart.h"

#include "Legacy/Graphics/Textures/GfxRaster.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dFont.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dContext.h"
#include "Legacy/Graphics/World/GfxCamera.h"
#include "Legacy/Graphics/World/GfxWorldLibrary.h"

inline bool GfxFuzzStart2d()
{
    static int s_iWindow = 0;
    if (!GfxEngineInit(nullptr) || !GfxWorldLibraryAttach() || !GfxEngineOpen(&s_iWindow) || !GfxEngineStart())
        return false;
    GfxCamera* pCamera = GfxCameraCreate();
    GfxFrame* pFrame = GfxFrameCreate();
    GfxRaster* pRaster = GfxRasterCreate(640, 480, 0, GfxRasterTypeCamera | GfxRasterDontAllocate);
    if (!pCamera || !pFrame || !pRaster)
        return false;
    GfxCameraSetFrame(pCamera, pFrame);
    pCamera->m_pFrameBuffer = pRaster;
    return Gfx2dOpen(pCamera) == 1 && Gfx2dSetWindow(0, 0, 640, 480) == 1;
}

inline GfxStream* GfxFuzzOpen2d(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    return GfxFuzzOpenAnimation(a_pData, a_uSize);
}

// Measures, draws and lays out in a box a string of the font's own codes
// (16-bit when the font says so); a_uSize picks the alignment.
inline void GfxFuzzDrawFontCodes(Gfx2dFont* a_pFont, Gfx2dBrush* a_pBrush, std::size_t a_uSize)
{
    std::uint32_t auCodes[64];
    const std::int32_t iCodes = Gfx2dFontGetCodes(a_pFont, nullptr) <= 64 ? Gfx2dFontGetCodes(a_pFont, auCodes) : 0;
    std::uint8_t auString[2 * 70] = {};
    const bool bWide = (a_pFont->m_uFlags & Gfx2dFontWideStrings) != 0;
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
    Gfx2dFontMeasure(a_pFont, auString, &fWidth, nullptr);
    float afPen[2] = {10, 10};
    Gfx2dFontDraw(a_pFont, auString, 12, afPen, a_pBrush);
    const float afBox[4] = {0, 0, 200, 60};
    Gfx2dFontDrawInBox(a_pFont, auString, 12, afBox, std::int32_t(a_uSize % 3), a_pBrush);
}
