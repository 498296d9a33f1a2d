/*
 * Converts images to rows of packed 16- or 32-bit pixel words and back, and adds small colour,
 * vector and matrix helpers. On the way out, the two fixed-size entry points check the format and
 * pass level 0 to GfxImageToPixelsReduced, which fetches or averages each colour, packs it and
 * stores the word. On the way back, GfxPixelsToImage loads each word and unpacks it into a 32-bit
 * image. Between these steps a colour is four bytes in the order red, green, blue, alpha. The
 * converters allocate nothing: callers supply the output memory.
 */
#include "Legacy/Graphics/Textures/GfxPixelConvert.h"

#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Graphics/Textures/GfxCharset.h"
#include "Legacy/Graphics/Textures/GfxImage.h"
#include "Legacy/Graphics/Textures/GfxImageFile.h"
#include "Legacy/Graphics/Textures/GfxRaster.h"
#include "Legacy/Graphics/World/GfxCamera.h"

#include <cstring>
#include <string>

namespace
{
// Decides the word size throughout the converters. A new 16-bit format has to be added here as
// well as to the pack and unpack switches, or it would be moved as four-byte words.
bool GfxIs16(EGfxPixelWord a_eFormat)
{
    return a_eFormat == EGfxPixelWord::Rgb565 || a_eFormat == EGfxPixelWord::Argb1555 || a_eFormat == EGfxPixelWord::Argb4444;
}

// Returns a pointer into the image's own pixels or palette, so nothing is copied. It tests neither
// coordinates nor pointers; the image must already satisfy GfxReadable.
const std::uint8_t* GfxPixelColour(const GfxImage* a_pImage, std::int32_t a_iX, std::int32_t a_iY)
{
    const std::uint8_t* pRow = a_pImage->m_pPixels + std::size_t(a_iY) * a_pImage->m_iStride;
    if (a_pImage->m_iDepth == 32)
        return pRow + 4 * std::size_t(a_iX);
    // Depth 4 still uses one byte per pixel, of which only the low four bits count: 0x37 selects
    // entry 7, at byte 28 of the palette.
    return a_pImage->m_pPalette + 4 * (pRow[a_iX] & (a_pImage->m_iDepth == 4 ? 0x0F : 0xFF));
}

bool GfxReadable(const GfxImage* a_pImage)
{
    const bool bPalette = a_pImage->m_iDepth == 4 || a_pImage->m_iDepth == 8;
    return a_pImage->m_pPixels && (a_pImage->m_iDepth == 32 || (bPalette && a_pImage->m_pPalette));
}

// a_iX counts words, not bytes. Copying with memcpy lets rows start at any address, whatever the
// stride.
void GfxStoreWord(void* a_pRow, std::int32_t a_iX, bool a_b16, std::uint32_t a_uWord)
{
    if (a_b16)
    {
        const std::uint16_t uWord = std::uint16_t(a_uWord);
        std::memcpy(static_cast<std::uint8_t*>(a_pRow) + 2 * std::size_t(a_iX), &uWord, 2);
    }
    else
        std::memcpy(static_cast<std::uint8_t*>(a_pRow) + 4 * std::size_t(a_iX), &a_uWord, 4);
}
} // namespace

// Low bits are dropped without rounding. The colour 200, 100, 50 becomes 25, 25, 6 in Rgb565,
// which packs to 0xCB26.
std::uint32_t GfxPackPixel(EGfxPixelWord a_eFormat, const std::uint8_t* p)
{
    switch (a_eFormat)
    {
    case EGfxPixelWord::Rgb565: return std::uint32_t(p[0] >> 3) << 11 | std::uint32_t(p[1] >> 2) << 5 | (p[2] >> 3);
    case EGfxPixelWord::Argb1555:
        // One bit of alpha remains: 128 and above sets it, 127 and below clears it.
        return std::uint32_t(p[3] >> 7) << 15 | std::uint32_t(p[0] >> 3) << 10 | std::uint32_t(p[1] >> 3) << 5 | (p[2] >> 3);
    case EGfxPixelWord::Argb4444:
        return std::uint32_t(p[3] >> 4) << 12 | std::uint32_t(p[0] >> 4) << 8 | std::uint32_t(p[1] >> 4) << 4 | (p[2] >> 4);
    case EGfxPixelWord::Rgb888: return 0xFFu << 24 | std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
    case EGfxPixelWord::Argb8888:
        return std::uint32_t(p[3]) << 24 | std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
    }
    return 0;
}

// Fields return to the top of their bytes with the low bits left 0, so a round trip can darken:
// 0xCB26 gives 200, 100, 48, and full white in Rgb565 comes back as 248, 252, 248.
void GfxUnpackPixel(EGfxPixelWord a_eFormat, std::uint32_t w, std::uint8_t* p)
{
    switch (a_eFormat)
    {
    case EGfxPixelWord::Rgb565:
        p[0] = std::uint8_t(w >> 8 & 0xF8);
        p[1] = std::uint8_t(w >> 3 & 0xFC);
        // The shift also pushes green bits upwards; the cast to a byte discards them.
        p[2] = std::uint8_t(w << 3);
        p[3] = 255;
        break;
    case EGfxPixelWord::Argb1555:
        p[0] = std::uint8_t(w >> 7 & 0xF8);
        p[1] = std::uint8_t(w >> 2 & 0xF8);
        p[2] = std::uint8_t(w << 3);
        p[3] = (w & 0x8000) ? 255 : 0;
        break;
    case EGfxPixelWord::Argb4444:
        p[0] = std::uint8_t(w >> 4 & 0xF0);
        p[1] = std::uint8_t(w & 0xF0);
        p[2] = std::uint8_t(w << 4);
        // Full alpha comes back as 240, not 255.
        p[3] = std::uint8_t(w >> 8 & 0xF0);
        break;
    case EGfxPixelWord::Rgb888:
    case EGfxPixelWord::Argb8888:
        p[0] = std::uint8_t(w >> 16);
        p[1] = std::uint8_t(w >> 8);
        p[2] = std::uint8_t(w);
        p[3] = a_eFormat == EGfxPixelWord::Rgb888 ? 255 : std::uint8_t(w >> 24);
        break;
    }
}

int GfxImageToPixels16(EGfxPixelWord a_eFormat, std::int32_t a_iStride, std::uint16_t* a_pOut, const GfxImage* a_pImage)
{
    // Without this test a 32-bit format would write four bytes per pixel into a buffer meant for
    // two.
    if (!GfxIs16(a_eFormat))
        return 0;
    return GfxImageToPixelsReduced(a_eFormat, 0, a_iStride, a_pOut, a_pImage);
}

int GfxImageToPixels32(EGfxPixelWord a_eFormat, std::int32_t a_iStride, std::uint32_t* a_pOut, const GfxImage* a_pImage)
{
    if (GfxIs16(a_eFormat))
        return 0;
    return GfxImageToPixelsReduced(a_eFormat, 0, a_iStride, a_pOut, a_pImage);
}

int GfxImageToPixelsReduced(EGfxPixelWord a_eFormat, std::int32_t a_iLevel, std::int32_t a_iStride, void* a_pOut,
                            const GfxImage* a_pImage)
{
    if (!GfxReadable(a_pImage) || a_iLevel < 0 || a_iLevel > 15)
        return 0;
    const bool b16 = GfxIs16(a_eFormat);
    // Sizes round down, so incomplete blocks at the right and bottom are left out: a width of 10
    // at level 2 gives 2 words, and columns 8 and 9 are unused. An image smaller than one block
    // writes nothing and still returns 1.
    const std::int32_t iWidth = a_pImage->m_iWidth >> a_iLevel;
    const std::int32_t iHeight = a_pImage->m_iHeight >> a_iLevel;
    for (std::int32_t y = 0; y < iHeight; ++y)
    {
        void* pRow = static_cast<std::uint8_t*>(a_pOut) + std::size_t(y) * std::size_t(a_iStride);
        for (std::int32_t x = 0; x < iWidth; ++x)
        {
            std::uint8_t aColour[4];
            // At level 0 this points into the image or its palette; at other levels
            // GfxImageBlockAverage fills aColour and returns it.
            const std::uint8_t* pColour = a_iLevel == 0 ? GfxPixelColour(a_pImage, x, y)
                                                        : GfxImageBlockAverage(aColour, x << a_iLevel, y << a_iLevel,
                                                                               a_pImage, a_iLevel);
            GfxStoreWord(pRow, x, b16, GfxPackPixel(a_eFormat, pColour));
        }
    }
    return 1;
}

// The image fixes how much is read: a_pWords must hold m_iHeight rows of m_iWidth words, a_iStride
// bytes apart. The pixels must be allocated beforehand.
int GfxPixelsToImage(EGfxPixelWord a_eFormat, std::int32_t a_iStride, const void* a_pWords, GfxImage* a_pImage)
{
    if (a_pImage->m_iDepth != 32 || !a_pImage->m_pPixels)
        return 0;
    const bool b16 = GfxIs16(a_eFormat);
    for (std::int32_t y = 0; y < a_pImage->m_iHeight; ++y)
    {
        const std::uint8_t* pRow = static_cast<const std::uint8_t*>(a_pWords) + std::size_t(y) * std::size_t(a_iStride);
        for (std::int32_t x = 0; x < a_pImage->m_iWidth; ++x)
        {
            std::uint32_t uWord = 0;
            if (b16)
            {
                // Loaded through a 16-bit variable and then widened, so the value is right for
                // either byte order.
                std::uint16_t u16;
                std::memcpy(&u16, pRow + 2 * std::size_t(x), 2);
                uWord = u16;
            }
            else
                std::memcpy(&uWord, pRow + 4 * std::size_t(x), 4);
            GfxUnpackPixel(a_eFormat, uWord, a_pImage->m_pPixels + std::size_t(y) * a_pImage->m_iStride + 4 * std::size_t(x));
        }
    }
    return 1;
}

std::int32_t GfxPaletteNearestColor(const std::uint8_t* a_pColour, const std::uint8_t* a_pPalette, std::int32_t a_iCount,
                                    std::uint32_t* a_puDistance)
{
    static const std::uint32_t s_auWeights[4] = {30, 59, 11, 50};
    std::int32_t iBest = 0;
    // The weights add up to 150, so no distance exceeds 150 * 255 * 255 = 9753750 and the first
    // entry always replaces this start value. An empty palette returns index 0 with this value as
    // the distance.
    std::uint32_t uBest = 0xFFFFFFFFu;
    for (std::int32_t i = 0; i < a_iCount; ++i)
    {
        std::uint32_t uDistance = 0;
        for (int c = 0; c < 4; ++c)
        {
            // Differences as unsigned bytes: 10 - 20 is 246.
            const std::uint32_t uDelta = std::uint8_t(a_pColour[c] - a_pPalette[4 * i + c]);
            uDistance += s_auWeights[c] * uDelta * uDelta;
        }
        if (uDistance < uBest)
        {
            uBest = uDistance;
            iBest = i;
        }
    }
    if (a_puDistance)
        *a_puDistance = uBest;
    return iBest;
}

// Looks at the pixels in use, not at the palette, so unused palette entries don't affect the
// answer. An unreadable image gives 1, the same as an opaque one.
std::int32_t GfxImageAlphaKind(const GfxImage* a_pImage)
{
    if (!GfxReadable(a_pImage))
        return 1;
    // Alpha below 16 counts as clear and anything above uHigh as opaque. An alpha of 245 is
    // therefore graded in a 32-bit image but opaque in a paletted one.
    const std::uint8_t uHigh = a_pImage->m_iDepth == 32 ? 254 : 239;
    bool bClear = false;
    for (std::int32_t y = 0; y < a_pImage->m_iHeight; ++y)
        for (std::int32_t x = 0; x < a_pImage->m_iWidth; ++x)
        {
            const std::uint8_t uAlpha = GfxPixelColour(a_pImage, x, y)[3];
            if (uAlpha >= 16 && uAlpha <= uHigh)
                return 3;
            if (uAlpha < 16)
                bClear = true;
        }
    return bClear ? 2 : 1;
}

// The whole block must lie inside a readable image, as nothing is tested here. Paletted pixels are
// averaged as colours, not as indices.
std::uint8_t* GfxImageBlockAverage(std::uint8_t* a_pOut, std::int32_t a_iX, std::int32_t a_iY, const GfxImage* a_pImage,
                                   std::int32_t a_iLevel)
{
    std::uint32_t auSum[4] = {};
    const std::int32_t iSide = 1 << a_iLevel;
    for (std::int32_t y = a_iY; y < a_iY + iSide; ++y)
        for (std::int32_t x = a_iX; x < a_iX + iSide; ++x)
        {
            const std::uint8_t* p = GfxPixelColour(a_pImage, x, y);
            for (int c = 0; c < 4; ++c)
                auSum[c] += p[c];
        }
    // A block has 4^level pixels, so shifting by twice the level divides by their number, rounding
    // down: 10, 20, 30 and 41 at level 1 add up to 101 and give 25.
    for (int c = 0; c < 4; ++c)
        a_pOut[c] = std::uint8_t(auSum[c] >> (2 * a_iLevel));
    return a_pOut;
}

// The input is tightly packed; only the output is strided. Bytes between output elements are left
// as they were. Transforming in place works only if the stride equals the size of GfxVector3,
// since a wider one would overwrite points not yet read.
GfxVector3* GfxVector3TransformPointsStrided(void* a_pOut, std::int32_t a_iOutStride, const GfxVector3* a_pIn,
                                             std::int32_t a_iCount, const GfxMatrix* a_pMatrix)
{
    for (std::int32_t i = 0; i < a_iCount; ++i)
    {
        GfxVector3 oPoint;
        GfxVector3TransformPoint(&oPoint, &a_pIn[i], a_pMatrix);
        std::memcpy(static_cast<std::uint8_t*>(a_pOut) + std::size_t(i) * std::size_t(a_iOutStride), &oPoint, sizeof(oPoint));
    }
    return static_cast<GfxVector3*>(a_pOut);
}

GfxVector3* GfxVector3TransformVectorsStrided(void* a_pOut, std::int32_t a_iOutStride, const GfxVector3* a_pIn,
                                              std::int32_t a_iCount, const GfxMatrix* a_pMatrix)
{
    for (std::int32_t i = 0; i < a_iCount; ++i)
    {
        GfxVector3 oVector;
        GfxVector3TransformVector(&oVector, &a_pIn[i], a_pMatrix);
        std::memcpy(static_cast<std::uint8_t*>(a_pOut) + std::size_t(i) * std::size_t(a_iOutStride), &oVector,
                    sizeof(oVector));
    }
    return static_cast<GfxVector3*>(a_pOut);
}

GfxMatrix* GfxMatrixMultiplyVariants(GfxMatrix* a_pOut, const GfxMatrix* a_pA, const GfxMatrix* a_pB)
{
    // Taken before the product because a_pOut may be one of the operands, and stored after it to
    // replace whatever flags the multiplication leaves.
    const std::uint32_t uFlags = a_pA->m_uFlags & a_pB->m_uFlags;
    GfxMatrixMultiply(a_pOut, a_pA, a_pB);
    a_pOut->m_uFlags = uFlags;
    return a_pOut;
}

std::int32_t GfxFrameGetExtensionOffset(std::uint32_t a_uId)
{
    return GfxRegistryGetOffset(&g_oGfxFrameRegistry, a_uId);
}

bool GfxRasterSaveImage(const GfxCamera* a_pView, bool a_bActive, const char* a_pBaseName, const char* a_pExtension)
{
    if (!a_bActive || !a_pView || !a_pView->m_pFrameBuffer || !a_pBaseName || !a_pExtension)
        return false;
    // The extension is given without its dot and must match a registered form: "shot" and "bmp"
    // make "shot.bmp".
    const std::string sName = std::string(a_pBaseName) + "." + a_pExtension;
    GfxRaster* pRaster = a_pView->m_pFrameBuffer;
    GfxImage* pImage = GfxImageCreate(pRaster->m_iWidth, pRaster->m_iHeight, 32);
    bool bWritten = false;
    // The order matters: storage first, then the raster's contents, then the file. The first
    // failure skips the rest and leaves bWritten false.
    if (pImage && GfxImageAllocatePixels(pImage) && GfxImageSetFromRaster(pImage, pRaster))
        bWritten = GfxImageWrite(pImage, sName.c_str()) != 0;
    GfxImageDestroy(pImage);
    return bWritten;
}
