/*
 * Paints a small picture in memory, makes a raster of it and draws that raster in a corner of a
 * camera's frame buffer. The pixels are computed once at program start; GfxLogoCreate wraps them
 * in a temporary image, converts them to a size and format found for the device and keeps the
 * raster in a file-level pointer. GfxLogoDraw only uses that pointer, so it returns false until
 * GfxLogoCreate has succeeded and again after GfxLogoDestroy. Drawing goes straight through the
 * engine device's function pointers.
 */
#include "Legacy/Graphics/Textures/GfxLogo.h"

#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Textures/GfxImage.h"
#include "Legacy/Graphics/World/GfxCamera.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace
{
constexpr std::int32_t GfxLogoStride = GfxLogoWidth * 4;
constexpr std::int32_t GfxTriangleStrip = 4;
// The render states the logo sets, in the order they are saved and restored.
constexpr std::int32_t s_aiGfxLogoStates[10] = {6, 8, 12, 10, 11, 1, 9, 20, 3, 4};

// Owned by this file: set by GfxLogoCreate, destroyed and cleared by GfxLogoDestroy. Callers of
// GfxLogoGetRaster only borrow it.
GfxRaster* s_pGfxLogoRaster = nullptr;

// The logo: a rounded dark plate with a light border and a stylised "K" of
// two strokes, all fully opaque but the plate's rounded-off corners.
std::array<std::uint8_t, GfxLogoStride * GfxLogoHeight> GfxDrawLogo()
{
    // The zero fill matters: pixels skipped below keep alpha 0 and form the transparent corners.
    std::array<std::uint8_t, GfxLogoStride * GfxLogoHeight> aPixels{};
    // Measures the distance to the nearest point of the rectangle inset by r. With r = 12, (0, 0)
    // is compared with (12, 12), and 288 > 144 puts it outside; (0, 12) gives 144 and is just
    // inside.
    auto fnInsideRounded = [](std::int32_t x, std::int32_t y, std::int32_t r) {
        const std::int32_t cx = std::clamp(x, r, GfxLogoWidth - 1 - r);
        const std::int32_t cy = std::clamp(y, r, GfxLogoHeight - 1 - r);
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
    };
    for (std::int32_t y = 0; y < GfxLogoHeight; ++y)
        for (std::int32_t x = 0; x < GfxLogoWidth; ++x)
        {
            std::uint8_t* p = &aPixels[std::size_t(y) * GfxLogoStride + 4 * std::size_t(x)];
            if (!fnInsideRounded(x, y, 12))
                continue; // transparent corner
            const bool bBorder = !fnInsideRounded(x, y, 12) || x < 3 || y < 3 || x > GfxLogoWidth - 4
                                 || y > GfxLogoHeight - 4;
            // The "K": a vertical stem and two diagonal arms meeting at its middle.
            const bool bStem = x >= 30 && x < 40 && y >= 12 && y < 52;
            // The arms move right by one pixel per row away from row 32: x runs from 40 to 49 at y
            // = 32 and from 60 to 69 at y = 12, where iArm is 20.
            const std::int32_t iArm = y < 32 ? (32 - y) : (y - 32);
            const bool bArm = y >= 12 && y < 52 && x >= 40 + iArm && x < 50 + iArm;
            // Runs from 40 in the top row to 103 in the bottom one, so it fits a byte. Red and
            // green get half of it, which makes the plate a dark blue that lightens downwards.
            const std::uint8_t uShade = std::uint8_t(40 + y);
            p[0] = uShade / 2;
            p[1] = uShade / 2;
            p[2] = uShade;
            if (bBorder || bStem || bArm)
                p[0] = p[1] = p[2] = bBorder ? 200 : 240;
            p[3] = 255;
        }
    return aPixels;
}

// Filled during static initialisation, so initialisers in other source files must not count on its
// contents.
const std::array<std::uint8_t, GfxLogoStride * GfxLogoHeight> s_aGfxLogo = GfxDrawLogo();

// The device takes the value in a pointer argument, hence the cast. The engine pointer is not
// tested here; GfxLogoDraw does that before its first call.
void GfxLogoSetState(std::int32_t a_iState, std::intptr_t a_iValue)
{
    if (g_pGfxEngine->m_oDevice.m_pfnRenderStateSet)
        g_pGfxEngine->m_oDevice.m_pfnRenderStateSet(nullptr, reinterpret_cast<void*>(a_iValue), a_iState);
}
} // namespace

const std::uint8_t* GfxLogoPixels()
{
    return s_aGfxLogo.data();
}

GfxRaster* GfxLogoGetRaster()
{
    return s_pGfxLogoRaster;
}

// Later calls return the same raster. A failure leaves the pointer null, so the next call tries
// again.
GfxRaster* GfxLogoCreate()
{
    if (s_pGfxLogoRaster)
        return s_pGfxLogoRaster;
    GfxImage* pImage = GfxImageCreate(GfxLogoWidth, GfxLogoHeight, 32);
    if (!pImage)
        return nullptr;
    // The record shows the built-in pixels; it does not own them.
    pImage->m_iStride = GfxLogoStride;
    pImage->m_pPixels = const_cast<std::uint8_t*>(s_aGfxLogo.data());
    std::int32_t iWidth = 0, iHeight = 0, iDepth = 0;
    std::uint32_t uFormat = 0;
    GfxRaster* pRaster = nullptr;
    if (GfxImageFindRasterFormat(pImage, 4, &iWidth, &iHeight, &iDepth, &uFormat))
    {
        GfxImage* pSource = pImage;
        // The format search may settle on other dimensions than 128 x 64, and the image must then
        // be resampled to fit the raster.
        if (iWidth != GfxLogoWidth || iHeight != GfxLogoHeight)
            pSource = GfxImageResample(pImage, iWidth, iHeight);
        if (pSource)
        {
            pRaster = GfxRasterCreate(iWidth, iHeight, iDepth, uFormat);
            // A raster that cannot be filled is destroyed here, so one without the picture is
            // never kept for drawing.
            if (pRaster && !GfxRasterSetImage(pRaster, pSource))
            {
                GfxRasterDestroy(pRaster);
                pRaster = nullptr;
            }
            // pSource may be pImage itself, which is destroyed further down; only a resampled copy
            // is released here.
            if (pSource != pImage)
                GfxImageDestroy(pSource);
        }
    }
    // The pixels are static storage, so they must be detached before the record is destroyed.
    pImage->m_pPixels = nullptr;
    GfxImageDestroy(pImage);
    s_pGfxLogoRaster = pRaster;
    return pRaster;
}

bool GfxLogoDraw(const GfxCamera* a_pView)
{
    if (!s_pGfxLogoRaster || !a_pView || !a_pView->m_pFrameBuffer || !g_pGfxEngine)
        return false;
    const std::int32_t iWidth = a_pView->m_pFrameBuffer->m_iWidth;
    const std::int32_t iHeight = a_pView->m_pFrameBuffer->m_iHeight;
    // A tenth of the width; the height keeps the logo's shape on the view
    // window's aspect, leaving 48 rows of the raster free.
    const float fWindowAspect =
        a_pView->m_vViewWindow.y != 0.0f ? a_pView->m_vViewWindow.x / a_pView->m_vViewWindow.y : 1.0f;
    const float fRasterAspect = iHeight > 0 ? float(iWidth) / float(iHeight) : 1.0f;
    const std::int32_t iLogoWidth = iWidth / 10;
    // The two aspects cancel when equal: a 640 x 640 raster with a square view window gives a
    // width of 64 and a height of 32.
    std::int32_t iLogoHeight = std::int32_t(float(iLogoWidth) * 0.5f * fRasterAspect / fWindowAspect);
    iLogoHeight = std::min(iLogoHeight, iHeight - 48);
    // Rasters under 10 pixels wide give a width of 0, and those of 48 rows or fewer a height of 0
    // or less; both are refused.
    if (iLogoWidth <= 0 || iLogoHeight <= 0)
        return false;
    const float fLeft = float(iWidth - iLogoWidth), fRight = float(iWidth);
    const float fTop = float(iHeight - iLogoHeight), fBottom = float(iHeight);
    const float fZ = g_pGfxEngine->m_oDevice.m_fZBufferNear;
    const float fRecipZ = a_pView->m_fNearPlane != 0.0f ? 1.0f / a_pView->m_fNearPlane : 1.0f;
    GfxIm2dVertex aVertices[4] = {};
    // The order is top left, bottom left, top right, bottom right, so the strip's two triangles
    // share the diagonal between the second and third vertex. V is 0 at the top, which puts the
    // image's first row there.
    const float afX[4] = {fLeft, fLeft, fRight, fRight};
    const float afY[4] = {fTop, fBottom, fTop, fBottom};
    const float afU[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    const float afV[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    for (int k = 0; k < 4; ++k)
    {
        aVertices[k].m_fX = afX[k];
        aVertices[k].m_fY = afY[k];
        aVertices[k].m_fZ = fZ;
        aVertices[k].m_fRed = aVertices[k].m_fGreen = aVertices[k].m_fBlue = aVertices[k].m_fAlpha = 255.0f;
        aVertices[k].m_fU = afU[k];
        aVertices[k].m_fV = afV[k];
        aVertices[k].m_fRecipZ = fRecipZ;
    }
    std::intptr_t aiSaved[10] = {};
    // The current values must be read before the first state is set below, or the logo's own
    // values would be put back afterwards.
    for (int i = 0; i < 10; ++i)
        if (g_pGfxEngine->m_oDevice.m_pfnRenderStateGet)
            g_pGfxEngine->m_oDevice.m_pfnRenderStateGet(&aiSaved[i], nullptr, s_aiGfxLogoStates[i]);
    GfxLogoSetState(6, 0);
    GfxLogoSetState(8, 0);
    GfxLogoSetState(12, 0);
    GfxLogoSetState(10, 5);
    GfxLogoSetState(11, 6);
    // This state's value is a raster pointer, which is why state values are carried as
    // std::intptr_t.
    GfxLogoSetState(1, reinterpret_cast<std::intptr_t>(s_pGfxLogoRaster));
    GfxLogoSetState(9, 2);
    GfxLogoSetState(20, 1);
    GfxLogoSetState(2, 1);
    GfxIm2dBatch oBatch{aVertices, 4, nullptr, 0};
    if (g_pGfxEngine->m_oDevice.m_pfnIm2dPrimitive)
        g_pGfxEngine->m_oDevice.m_pfnIm2dPrimitive(&oBatch, nullptr, GfxTriangleStrip);
    // aiSaved[i] belongs to s_aiGfxLogoStates[i], so this loop and the saving one must index the
    // table alike.
    for (int i = 0; i < 10; ++i)
        GfxLogoSetState(s_aiGfxLogoStates[i], aiSaved[i]);
    return true;
}

// Clearing the pointer makes a second call do nothing and lets GfxLogoCreate build a new raster.
void GfxLogoDestroy()
{
    if (s_pGfxLogoRaster)
        GfxRasterDestroy(s_pGfxLogoRaster);
    s_pGfxLogoRaster = nullptr;
}
