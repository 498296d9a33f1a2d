/*
 * Builds charsets from the built-in bitmap font and draws strings as textured screen quads.
 * Creation paints the glyph cells into a palettised image and turns that into a raster. Printing
 * lays out one clipped quad per visible character and hands the batch to the device, either at
 * once from temporary arrays or through a shared buffer. The buffer holds quads of one charset at
 * a time, so a change of charset, a full buffer or an explicit flush draws it. It needs the open
 * call first, while creating a charset and printing directly do not use it.
 */
#include "Legacy/Graphics/Textures/GfxCharset.h"

#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Textures/GfxImage.h"
#include "Legacy/Graphics/World/GfxCamera.h"

#include <cstring>

namespace
{
constexpr std::uint32_t GfxCharsetBufferHint = 0x240180;
constexpr std::uint32_t GfxCharsetTempHint = 0x10180;
constexpr std::int32_t GfxGlyphWidth = 8;
constexpr std::int32_t GfxGlyphHeight = 14;
// A cell is one texel wider and higher than its glyph. Quads end on the centre of that extra
// column and row, so they do not reach into the neighbouring cell.
constexpr std::int32_t GfxCellWidth = 9;
constexpr std::int32_t GfxCellHeight = GfxCharsetCellHeight;
constexpr std::int32_t GfxTrianglePrimitive = 3;
// The render states the printer sets, in the order they are saved and restored.
constexpr std::int32_t s_aiGfxCharsetStates[7] = {6, 8, 10, 11, 1, 9, 20};


// Quads waiting for a flush. The arrays hold four vertices and six indices for each of
// GfxCharsetBufferChars quads.
struct SGfxPrintBuffer
{
    GfxIm2dVertex* m_pVertices = nullptr;
    std::uint16_t* m_pIndices = nullptr;
    // Counts quads, not characters: hidden and off-screen characters add nothing.
    std::int32_t m_iCount = 0;
    // The charset whose raster the waiting quads use; not owned. It is null when nothing waits.
    GfxCharset* m_pPending = nullptr;
    bool m_bOpen = false;
    char m_cHidden = ' ';
};
SGfxPrintBuffer s_oGfxPrint;

// Finds the smallest power-of-two square, from 32 up, that holds all cells. For 91 cells of 9 by
// 15, side 64 gives 7 columns and 13 rows, 195 texels high, which is too much; side 128 gives 14
// columns and 7 rows, 105 high, which fits. Creation and layout both call it, so the texture
// coordinates match the painted cells.
GfxCharsetDesc GfxDescribe()
{
    GfxCharsetDesc oDesc{GfxGlyphWidth, GfxGlyphHeight, GfxCellWidth, GfxCellHeight, GfxCharsetGlyphCount, 0, 0, 0};
    for (std::int32_t d = 32;; d *= 2)
    {
        const std::int32_t c = d / GfxCellWidth;
        const std::int32_t r = (GfxCharsetGlyphCount + c - 1) / c;
        if (r * GfxCellHeight <= d)
        {
            oDesc.m_iTileWidth = c;
            oDesc.m_iTileHeight = r;
            oDesc.m_iSize = d;
            return oDesc;
        }
    }
}

// Without a current camera or its frame buffer the size stays 0 by 0 and the reciprocal 1. The
// near plane is tested for zero before the division.
void GfxScreenSize(std::int32_t& a_riWidth, std::int32_t& a_riHeight, float& a_rfRecipZ)
{
    a_riWidth = a_riHeight = 0;
    a_rfRecipZ = 1.0f;
    const GfxCamera* pCamera = GfxCameraGetCurrent();
    if (pCamera && pCamera->m_pFrameBuffer)
    {
        a_riWidth = pCamera->m_pFrameBuffer->m_iWidth;
        a_riHeight = pCamera->m_pFrameBuffer->m_iHeight;
        if (pCamera->m_fNearPlane != 0.0f)
            a_rfRecipZ = 1.0f / pCamera->m_fNearPlane;
    }
}

// Lays out up to a_iCount characters; the number of quads emitted.
std::int32_t GfxLayout(const char* a_pString, std::int32_t a_iCount, const GfxCharset* a_pCharset, std::int32_t a_iX,
                       std::int32_t a_iY, GfxIm2dVertex* a_pVertices, std::uint16_t* a_pIndices, std::int32_t a_iFirstVertex,
                       bool a_bHide, float a_fScale)
{
    (void)a_pCharset;
    const GfxCharsetDesc oDesc = GfxDescribe();
    std::int32_t iWidth, iHeight;
    float fRecipZ;
    GfxScreenSize(iWidth, iHeight, fRecipZ);
    const float fZ = g_pGfxEngine ? g_pGfxEngine->m_oDevice.m_fZBufferNear : 0.0f;
    const float fSide = float(oDesc.m_iSize);
    std::int32_t iEmitted = 0;
    for (std::int32_t i = 0; i < a_iCount; ++i)
    {
        const char c = a_pString[i];
        // The position comes from the character's index, not from the quads emitted, so skipped
        // characters still take up their width.
        const std::int32_t iLeft0 = std::int32_t(float(a_iX) + float(GfxGlyphWidth * i) * a_fScale);
        const std::int32_t iRight0 = std::int32_t(float(iLeft0) + float(GfxGlyphWidth) * a_fScale);
        const std::int32_t iTop0 = a_iY;
        const std::int32_t iBottom0 = std::int32_t(float(a_iY) + float(GfxGlyphHeight) * a_fScale);
        if (a_bHide && c == s_oGfxPrint.m_cHidden)
            continue;
        // Quads wholly outside the screen are dropped here, before clipping, so the steps below
        // deal only with partial overlaps.
        if (iTop0 >= iHeight || iBottom0 <= 0 || iLeft0 >= iWidth || iRight0 <= 0)
            continue;
        // Codes outside the font use the space's cell.
        const std::int32_t iGlyph = (c >= 32 && c <= 122) ? c - 32 : 0;
        const std::int32_t iColumn = iGlyph % oDesc.m_iTileWidth;
        const std::int32_t iRow = iGlyph / oDesc.m_iTileWidth;
        std::int32_t iLeft = iLeft0, iRight = iRight0, iTop = iTop0, iBottom = iBottom0;
        std::int32_t iTx = iColumn * GfxCellWidth, iTy = iRow * GfxCellHeight;
        std::int32_t iTxRight = iColumn * GfxCellWidth + GfxGlyphWidth;
        std::int32_t iTyBottom = iRow * GfxCellHeight + GfxGlyphHeight;
        // Clipping moves the texture start along with the edge. At scale 1, a top of -3 becomes 0
        // and the glyph starts three texel rows further down.
        if (iTop < 0)
        {
            iTy += -iTop;
            iTop = 0;
        }
        if (iBottom > iHeight - 1)
        {
            iBottom = iHeight - 1;
            // Works from the top already clipped above, so the top must be handled first. At scale
            // 1 on a screen 480 high, a glyph at 470 ends at 479 instead of 484 and shows nine
            // texel rows.
            iTyBottom = iTy + (iHeight - 1) - iTop;
        }
        if (iLeft < 0)
        {
            iTx += -iLeft;
            iLeft = 0;
        }
        if (iRight > iWidth - 1)
        {
            iRight = iWidth - 1;
            iTxRight = iTx + (iWidth - 1) - iLeft;
        }
        // Aims at texel centres: on the 128 raster, texel 9 maps to 9.5 / 128.
        auto fnU = [fSide](std::int32_t a_iTexel) { return float(a_iTexel) / fSide + 0.5f / fSide; };
        const float afX[4] = {float(iLeft), float(iLeft), float(iRight), float(iRight)};
        const float afY[4] = {float(iTop), float(iBottom), float(iBottom), float(iTop)};
        const float afU[4] = {fnU(iTx), fnU(iTx), fnU(iTxRight), fnU(iTxRight)};
        const float afV[4] = {fnU(iTy), fnU(iTyBottom), fnU(iTyBottom), fnU(iTy)};
        // Quads are packed by emitted count, so skipped characters leave no holes in the arrays.
        GfxIm2dVertex* pQuad = a_pVertices + 4 * iEmitted;
        for (int k = 0; k < 4; ++k)
        {
            pQuad[k] = GfxIm2dVertex{};
            pQuad[k].m_fX = afX[k];
            pQuad[k].m_fY = afY[k];
            pQuad[k].m_fZ = fZ;
            pQuad[k].m_fRed = pQuad[k].m_fGreen = pQuad[k].m_fBlue = pQuad[k].m_fAlpha = 255.0f;
            pQuad[k].m_fU = afU[k];
            pQuad[k].m_fV = afV[k];
            pQuad[k].m_fRecipZ = fRecipZ;
        }
        // Indices count from the start of the whole batch; a_iFirstVertex accounts for quads
        // already in the buffer. Corners run top left, bottom left, bottom right, top right, and
        // the two triangles share the first and third.
        const std::uint16_t uBase = std::uint16_t(a_iFirstVertex + 4 * iEmitted);
        const std::uint16_t auIndices[6] = {uBase, std::uint16_t(uBase + 1), std::uint16_t(uBase + 2),
                                            uBase, std::uint16_t(uBase + 2), std::uint16_t(uBase + 3)};
        std::memcpy(a_pIndices + 6 * iEmitted, auIndices, sizeof(auIndices));
        ++iEmitted;
    }
    return iEmitted;
}

// The value travels in the pointer argument itself, not behind it. Without an engine or a handler
// the call does nothing.
void GfxSetState(std::int32_t a_iState, std::intptr_t a_iValue)
{
    if (g_pGfxEngine && g_pGfxEngine->m_oDevice.m_pfnRenderStateSet)
        g_pGfxEngine->m_oDevice.m_pfnRenderStateSet(nullptr, reinterpret_cast<void*>(a_iValue), a_iState);
}

// Here the device writes through the first argument. The result is 0 when there is no engine or
// handler.
std::intptr_t GfxGetState(std::int32_t a_iState)
{
    std::intptr_t iValue = 0;
    if (g_pGfxEngine && g_pGfxEngine->m_oDevice.m_pfnRenderStateGet)
        g_pGfxEngine->m_oDevice.m_pfnRenderStateGet(&iValue, nullptr, a_iState);
    return iValue;
}

// Draws a_iCount quads as one indexed triangle batch. The seven states it changes are read first
// and put back afterwards, so the caller's rendering is not disturbed. A state newly set here must
// also be added to s_aiGfxCharsetStates.
void GfxDrawQuads(const GfxCharset* a_pCharset, const GfxIm2dVertex* a_pVertices, const std::uint16_t* a_pIndices,
                  std::int32_t a_iCount)
{
    std::intptr_t aiSaved[7];
    for (int i = 0; i < 7; ++i)
        aiSaved[i] = GfxGetState(s_aiGfxCharsetStates[i]);
    GfxSetState(6, 0);
    GfxSetState(8, 0);
    GfxSetState(9, 1);
    GfxSetState(1, reinterpret_cast<std::intptr_t>(a_pCharset->m_pRaster));
    GfxSetState(10, 5);
    GfxSetState(11, 6);
    GfxSetState(20, 1);
    GfxIm2dBatch oBatch{a_pVertices, 4 * a_iCount, a_pIndices, 6 * a_iCount};
    if (g_pGfxEngine && g_pGfxEngine->m_oDevice.m_pfnIm2dIndexedPrimitive)
        g_pGfxEngine->m_oDevice.m_pfnIm2dIndexedPrimitive(&oBatch, nullptr, GfxTrianglePrimitive);
    for (int i = 0; i < 7; ++i)
        GfxSetState(s_aiGfxCharsetStates[i], aiSaved[i]);
}
} // namespace

bool GfxCharsetOpen()
{
    s_oGfxPrint.m_pVertices = static_cast<GfxIm2dVertex*>(
        GfxMalloc(sizeof(GfxIm2dVertex) * 4 * GfxCharsetBufferChars, GfxCharsetBufferHint));
    if (!s_oGfxPrint.m_pVertices)
        return false;
    s_oGfxPrint.m_pIndices =
        static_cast<std::uint16_t*>(GfxMalloc(sizeof(std::uint16_t) * 6 * GfxCharsetBufferChars, GfxCharsetBufferHint));
    if (!s_oGfxPrint.m_pIndices)
    {
        // Failure leaves neither array allocated and the buffer not open.
        GfxFree(s_oGfxPrint.m_pVertices);
        s_oGfxPrint.m_pVertices = nullptr;
        return false;
    }
    s_oGfxPrint.m_iCount = 0;
    s_oGfxPrint.m_pPending = nullptr;
    s_oGfxPrint.m_bOpen = true;
    return true;
}

// Waiting quads are discarded undrawn; flush first if they should appear. Charsets are not
// destroyed here.
bool GfxCharsetClose()
{
    GfxFree(s_oGfxPrint.m_pVertices);
    GfxFree(s_oGfxPrint.m_pIndices);
    s_oGfxPrint = SGfxPrintBuffer{};
    return true;
}

// Each failure path releases what was made so far. The image is only a carrier for the pixels and
// is destroyed once the raster has taken them. The caller owns the result and ends it with
// GfxCharsetDestroy.
GfxCharset* GfxCharsetCreate(const GfxRGBA* a_pForeground, const GfxRGBA* a_pBackground)
{
    if (!a_pForeground || !a_pBackground)
    {
        GfxErrorSetCode(E_GFX_NULLP);
        return nullptr;
    }
    const GfxCharsetDesc oDesc = GfxDescribe();
    GfxImage* pImage = GfxImageCreate(oDesc.m_iSize, oDesc.m_iSize, 8);
    if (!pImage || !GfxImageAllocatePixels(pImage))
    {
        GfxImageDestroy(pImage);
        return nullptr;
    }
    std::memset(pImage->m_pPixels, 0, std::size_t(pImage->m_iStride) * std::size_t(pImage->m_iHeight));
    // Of the 256 four-byte palette entries only two are used: 0 is the background, 1 the
    // foreground.
    std::memset(pImage->m_pPalette, 0, 1024);
    std::memcpy(pImage->m_pPalette, a_pBackground, 4);
    std::memcpy(pImage->m_pPalette + 4, a_pForeground, 4);
    for (std::int32_t i = 0; i < GfxCharsetGlyphCount; ++i)
    {
        const std::int32_t iX = (i % oDesc.m_iTileWidth) * GfxCellWidth;
        const std::int32_t iY = (i / oDesc.m_iTileWidth) * GfxCellHeight;
        for (std::int32_t k = 0; k < GfxCellHeight; ++k)
        {
            const std::uint8_t uRow = g_auGfxCharsetFont[i * GfxCellHeight + k];
            std::uint8_t* pOut = pImage->m_pPixels + std::size_t(iY + k) * pImage->m_iStride + iX;
            // The font has eight bits a row, so the ninth column is always background.
            for (std::int32_t b = 0; b < GfxCellWidth; ++b)
                pOut[b] = b < 8 && (uRow >> b) & 1 ? 1 : 0;
        }
    }
    // The raster takes the format the device describes for this image: a
    // texture's creation flags without a pixel format are refused.
    std::int32_t iWidth = 0, iHeight = 0, iDepth = 0;
    std::uint32_t uFormat = 0;
    GfxRaster* pRaster = nullptr;
    if (GfxImageFindRasterFormat(pImage, GfxRasterTypeTexture, &iWidth, &iHeight, &iDepth, &uFormat))
        pRaster = GfxRasterCreate(oDesc.m_iSize, oDesc.m_iSize, 0, uFormat | GfxRasterTypeTexture);
    if (!pRaster || !GfxRasterSetImage(pRaster, pImage))
    {
        if (pRaster)
            GfxRasterDestroy(pRaster);
        GfxImageDestroy(pImage);
        return nullptr;
    }
    GfxImageDestroy(pImage);
    auto* pCharset = static_cast<GfxCharset*>(GfxMalloc(sizeof(GfxCharset), 0x30180));
    if (!pCharset)
    {
        GfxRasterDestroy(pRaster);
        return nullptr;
    }
    pCharset->m_pRaster = pRaster;
    return pCharset;
}

bool GfxCharsetDestroy(GfxCharset* a_pCharset)
{
    if (!a_pCharset)
    {
        GfxErrorSetCode(E_GFX_NULLP);
        return false;
    }
    // Waiting quads of this charset are dropped, since a later flush would use its freed raster.
    if (s_oGfxPrint.m_pPending == a_pCharset)
    {
        s_oGfxPrint.m_pPending = nullptr;
        s_oGfxPrint.m_iCount = 0;
    }
    GfxRasterDestroy(a_pCharset->m_pRaster);
    GfxFree(a_pCharset);
    return true;
}

// The description depends on constants only, so it is the same for every charset.
GfxCharset* GfxCharsetGetDesc(GfxCharset* a_pCharset, GfxCharsetDesc* a_pDesc)
{
    if (!a_pCharset || !a_pDesc)
    {
        GfxErrorSetCode(E_GFX_NULLP);
        return nullptr;
    }
    *a_pDesc = GfxDescribe();
    return a_pCharset;
}

// Draws at once and leaves the shared buffer alone, so text still waiting there is drawn later
// than this. Null also when no character was visible. Strings over 65536 characters are refused
// outright, while those between 16385 and 65536 are cut.
GfxCharset* GfxCharsetPrint(GfxCharset* a_pCharset, const char* a_pString, std::int32_t a_iX, std::int32_t a_iY,
                            float a_fScale)
{
    if (!a_pCharset || !a_pString || !*a_pString)
        return nullptr;
    const std::size_t uLength = std::strlen(a_pString);
    if (uLength > 0x10000)
        return nullptr;
    auto* pVertices = static_cast<GfxIm2dVertex*>(GfxMalloc(uLength * 4 * sizeof(GfxIm2dVertex), GfxCharsetTempHint));
    auto* pIndices = static_cast<std::uint16_t*>(GfxMalloc(uLength * 6 * sizeof(std::uint16_t), GfxCharsetTempHint));
    if (!pVertices || !pIndices)
    {
        GfxFree(pVertices);
        GfxFree(pIndices);
        return nullptr;
    }
    // Indices are 16-bit: one call draws at most 16384 characters.
    const std::int32_t iCount = std::int32_t(uLength < 16384 ? uLength : 16384);
    // At 16384 quads the last vertex is number 65535, the highest a 16-bit index can name.
    const std::int32_t iEmitted = GfxLayout(a_pString, iCount, a_pCharset, a_iX, a_iY, pVertices, pIndices, 0, false, a_fScale);
    if (iEmitted > 0)
        GfxDrawQuads(a_pCharset, pVertices, pIndices, iEmitted);
    GfxFree(pVertices);
    GfxFree(pIndices);
    return iEmitted > 0 ? a_pCharset : nullptr;
}

// Queues the string for the next flush and splits it when it does not fit. The result is the
// charset even if every character was hidden or off screen.
GfxCharset* GfxCharsetBufferPrint(GfxCharset* a_pCharset, const char* a_pString, std::int32_t a_iX, std::int32_t a_iY,
                                  bool a_bHideSpaces, float a_fScale)
{
    if (!a_pCharset || !a_pString || !*a_pString || !s_oGfxPrint.m_bOpen)
        return nullptr;
    // One batch has one raster, so quads of another charset must be drawn before this one becomes
    // pending.
    if (s_oGfxPrint.m_pPending && s_oGfxPrint.m_pPending != a_pCharset && s_oGfxPrint.m_iCount > 0)
        GfxCharsetBufferFlush();
    s_oGfxPrint.m_pPending = a_pCharset;
    std::int32_t iLeft = std::int32_t(std::strlen(a_pString));
    float fX = float(a_iX);
    // With 1000 quads waiting, a string of 100 gives 24 characters to this batch, flushes, and
    // leaves 76 for the next. A buffer already full gives iTake 0, so that pass only flushes. A
    // string that fits exactly stays buffered.
    while (iLeft > GfxCharsetBufferChars - s_oGfxPrint.m_iCount)
    {
        const std::int32_t iTake = GfxCharsetBufferChars - s_oGfxPrint.m_iCount;
        s_oGfxPrint.m_iCount += GfxLayout(a_pString, iTake, a_pCharset, std::int32_t(fX), a_iY,
                                          s_oGfxPrint.m_pVertices + 4 * s_oGfxPrint.m_iCount,
                                          s_oGfxPrint.m_pIndices + 6 * s_oGfxPrint.m_iCount, 4 * s_oGfxPrint.m_iCount,
                                          a_bHideSpaces, a_fScale);
        GfxCharsetBufferFlush();
        // The flush cleared the pending charset, and the next quads need it again.
        s_oGfxPrint.m_pPending = a_pCharset;
        a_pString += iTake;
        iLeft -= iTake;
        // Kept as a float so that fractional widths carry over between pieces. At scale 1, 24
        // characters move it by 192.
        fX += float(GfxGlyphWidth) * a_fScale * float(iTake);
    }
    s_oGfxPrint.m_iCount += GfxLayout(a_pString, iLeft, a_pCharset, std::int32_t(fX), a_iY,
                                      s_oGfxPrint.m_pVertices + 4 * s_oGfxPrint.m_iCount,
                                      s_oGfxPrint.m_pIndices + 6 * s_oGfxPrint.m_iCount, 4 * s_oGfxPrint.m_iCount,
                                      a_bHideSpaces, a_fScale);
    if (s_oGfxPrint.m_iCount == 0)
        s_oGfxPrint.m_pPending = nullptr;
    return a_pCharset;
}

// Also empties the buffer when there was nothing to draw. It must run while the camera update the
// text was laid out for is still open.
bool GfxCharsetBufferFlush()
{
    if (s_oGfxPrint.m_iCount > 0 && s_oGfxPrint.m_pPending)
        GfxDrawQuads(s_oGfxPrint.m_pPending, s_oGfxPrint.m_pVertices, s_oGfxPrint.m_pIndices, s_oGfxPrint.m_iCount);
    s_oGfxPrint.m_iCount = 0;
    s_oGfxPrint.m_pPending = nullptr;
    return true;
}

std::int32_t GfxCharsetBufferedCount()
{
    return s_oGfxPrint.m_iCount;
}
