/*
 * Creates, converts, filters and streams raster images held as a record plus one memory block,
 * with the pixel rows first and the palette behind them. GfxImageModuleOpen has to run first: it
 * makes the free list the records come from and the gamma tables, and most other functions reach
 * that state through GfxImageModuleGet. GfxImageCreate makes a record without pixels,
 * GfxImageAllocatePixels adds the block and GfxImageDestroy takes both back. The
 * GfxImageOwnsPixels flag decides whether a block may be freed here. Resampling, masking and
 * reading from a stream are built from these same steps.
 */
#include "Legacy/Graphics/Textures/GfxImage.h"

#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Core/GfxStream.h"
#include "Legacy/Graphics/Textures/GfxImageFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

// Starts at the size of the bare record and passes extension requests on to the registry.
// GfxImageModuleOpen takes the free list's entry size from it, so an extension has to be
// registered before the module opens for the records to have room for it.
GfxPluginRegistry g_oGfxImageRegistry = GfxPluginRegistryOfSize(sizeof(GfxImage));

namespace
{
constexpr std::uint32_t GfxImageListHint = 0x40018;
constexpr std::uint32_t GfxImageRecordHint = 0x30018;
constexpr std::uint32_t GfxImagePixelHint = 0x230018;
constexpr std::uint32_t GfxImageScratchHint = 0x1040018;
constexpr std::uint32_t GfxImagePathHint = 0x1040406;
constexpr std::uint32_t GfxImageFormatListHint = 0x40406;

// Stays set after a close; the open count is what tells GfxImageModuleGet that the module is gone.
std::int32_t s_iGfxImageOffset = -1;
std::int32_t s_iGfxImageOpenCount = 0;
// These three are read only by GfxImageModuleOpen, so a change through the setters takes effect at
// the next open.
std::uint32_t s_uGfxImageEntriesPerBlock = 128;
std::uint32_t s_uGfxImagePrealloc = 1;
std::uint32_t s_uGfxFormatPrealloc = 1;

std::uint32_t GfxPaletteBytes(std::int32_t a_iDepth)
{
    // Four bytes for each of 2^depth colours: 64 bytes at depth 4, 1024 at depth 8, none at other
    // depths.
    return a_iDepth == 4 || a_iDepth == 8 ? 4u << a_iDepth : 0u;
}

bool GfxIsPaletteDepth(std::int32_t a_iDepth)
{
    return a_iDepth == 4 || a_iDepth == 8;
}
} // namespace

GfxImageModule* GfxImageModuleGet()
{
    return s_iGfxImageOpenCount > 0 && s_iGfxImageOffset >= 0 ? GfxEngineSlot<GfxImageModule>(s_iGfxImageOffset)
                                                              : nullptr;
}

std::int32_t GfxImageStrideFor(std::int32_t a_iWidth, std::int32_t a_iDepth)
{
    // A pixel takes whole bytes, so depth 4 uses one byte per index just as depth 8 does. Rows are
    // rounded up to a multiple of 4: 5 pixels at depth 8 give 5, then 8; 3 pixels at depth 32 give
    // 12.
    const std::int64_t iRow = std::int64_t((a_iDepth + 7) / 8) * a_iWidth;
    return std::int32_t((iRow + 3) & ~std::int64_t(3));
}

// The sizes are stored as given and checked only when pixels are allocated. The new image has no
// pixels, no palette and a stride of 0.
GfxImage* GfxImageCreate(std::int32_t a_iWidth, std::int32_t a_iHeight, std::int32_t a_iDepth)
{
    GfxImageModule* pModule = GfxImageModuleGet();
    if (!pModule)
        return nullptr;
    auto* pImage = static_cast<GfxImage*>(GfxFreeListAlloc(pModule->m_pImages, GfxImageRecordHint));
    if (!pImage)
        return nullptr;
    pImage->m_uFlags = 0;
    pImage->m_iWidth = a_iWidth;
    pImage->m_iHeight = a_iHeight;
    pImage->m_iDepth = a_iDepth;
    pImage->m_iStride = 0;
    pImage->m_pPixels = nullptr;
    pImage->m_pPalette = nullptr;
    // The plain fields are filled in before the extension constructors run, so those can read
    // them. When one fails, the record goes straight back to the list, as GfxImageDestroy would
    // run the destructors as well.
    if (!GfxRegistryConstruct(&g_oGfxImageRegistry, pImage))
    {
        GfxFreeListFree(pModule->m_pImages, pImage);
        return nullptr;
    }
    return pImage;
}

GfxImage* GfxImageAllocatePixels(GfxImage* a_pImage)
{
    if (a_pImage->m_iWidth < 0 || a_pImage->m_iHeight < 0 || a_pImage->m_iDepth <= 0 || a_pImage->m_iDepth > 32)
    {
        GfxErrorSetCode(E_GFX_INVIMAGESIZE);
        return nullptr;
    }
    const std::int32_t iStride = GfxImageStrideFor(a_pImage->m_iWidth, a_pImage->m_iDepth);
    // For 5 by 3 pixels at depth 8 the stride is 8 and the rows take 24 bytes; with the 1024
    // palette bytes the block has 1048, and the palette starts at offset 24.
    const std::uint64_t uRows = std::uint64_t(iStride) * std::uint64_t(a_pImage->m_iHeight);
    const std::uint64_t uBytes = uRows + GfxPaletteBytes(a_pImage->m_iDepth);
    if (uBytes > 0x7FFFFFFFu)
    {
        GfxErrorSetCode(E_GFX_NOMEM);
        return nullptr;
    }
    // An image with no rows or columns and no palette still gets one byte, so its pixel pointer is
    // not null and it counts as allocated. The old block is released only after this succeeds, so
    // a failure leaves the image as it was.
    auto* pBlock = static_cast<std::uint8_t*>(GfxMalloc(std::size_t(uBytes ? uBytes : 1), GfxImagePixelHint));
    if (!pBlock)
        return nullptr;
    // A block the image owns is replaced; one that belongs to the caller is left to it.
    if (a_pImage->m_uFlags & GfxImageOwnsPixels)
        GfxFree(a_pImage->m_pPixels);
    a_pImage->m_iStride = iStride;
    a_pImage->m_pPixels = pBlock;
    a_pImage->m_pPalette = GfxIsPaletteDepth(a_pImage->m_iDepth) ? pBlock + uRows : nullptr;
    a_pImage->m_uFlags |= GfxImageOwnsPixels;
    return a_pImage;
}

GfxImage* GfxImageFreePixels(GfxImage* a_pImage)
{
    // Frees whatever the pointer holds without looking at the ownership flag, so the caller must
    // test GfxImageOwnsPixels first. The palette lies in the same block and needs no free of its
    // own; it must not be used afterwards.
    GfxFree(a_pImage->m_pPixels);
    a_pImage->m_uFlags &= ~GfxImageOwnsPixels;
    a_pImage->m_pPixels = nullptr;
    a_pImage->m_pPalette = nullptr;
    return a_pImage;
}

int GfxImageDestroy(GfxImage* a_pImage)
{
    // The flag stops a second run when an extension destructor destroys the same image again. Null
    // gives 0, which GfxImageResample relies on when its copy could not be made.
    if (!a_pImage || (a_pImage->m_uFlags & GfxImageTornDown))
        return 0;
    a_pImage->m_uFlags |= GfxImageTornDown;
    if (a_pImage->m_uFlags & GfxImageOwnsPixels)
        GfxImageFreePixels(a_pImage);
    GfxRegistryDestruct(&g_oGfxImageRegistry, a_pImage);
    // Pixels a destructor gave it go with it.
    if (a_pImage->m_uFlags & GfxImageOwnsPixels)
        GfxImageFreePixels(a_pImage);
    // With the module closed there is no list to return the record to, so this step is skipped.
    if (GfxImageModule* pModule = GfxImageModuleGet())
        GfxFreeListFree(pModule->m_pImages, a_pImage);
    return 1;
}

// Keeps the top left part that both sizes share and fills the rest with zero bytes; nothing is
// scaled. An image that does not own its pixels only gets the new numbers: its block and stride
// stay, and the caller has to supply matching ones.
GfxImage* GfxImageResize(GfxImage* a_pImage, std::int32_t a_iWidth, std::int32_t a_iHeight)
{
    if (a_iWidth < 0 || a_iHeight < 0)
        return nullptr;
    if (a_pImage->m_uFlags & GfxImageOwnsPixels)
    {
        const std::int32_t iStride = GfxImageStrideFor(a_iWidth, a_pImage->m_iDepth);
        const std::uint32_t uPalette = GfxPaletteBytes(a_pImage->m_iDepth);
        const std::uint64_t uRows = std::uint64_t(iStride) * std::uint64_t(a_iHeight);
        if (uRows + uPalette > 0x7FFFFFFFu)
        {
            GfxErrorSetCode(E_GFX_NOMEM);
            return nullptr;
        }
        // The extra byte keeps the request above zero when the new size has no pixels and the
        // depth has no palette.
        auto* pBlock = static_cast<std::uint8_t*>(GfxMalloc(std::size_t(uRows + uPalette + 1), GfxImagePixelHint));
        if (!pBlock)
            return nullptr;
        std::memset(pBlock, 0, std::size_t(uRows));
        // The palette offset depends on the number of rows, so it is copied to its new place
        // behind them.
        if (uPalette && a_pImage->m_pPalette)
            std::memcpy(pBlock + uRows, a_pImage->m_pPalette, uPalette);
        const std::int32_t iRows = std::min(a_iHeight, a_pImage->m_iHeight);
        // Going from 2 by 2 to 3 by 1 at depth 32 copies one row of 8 bytes into a stride of 12;
        // the third pixel stays zero.
        const std::size_t uCopy =
            std::size_t(std::min(a_iWidth, a_pImage->m_iWidth)) * std::size_t((a_pImage->m_iDepth + 7) / 8);
        for (std::int32_t y = 0; y < iRows; ++y)
            std::memcpy(pBlock + std::size_t(y) * std::size_t(iStride),
                        a_pImage->m_pPixels + std::size_t(y) * std::size_t(a_pImage->m_iStride), uCopy);
        // The old block goes last because its rows and palette were the source of the copies.
        GfxFree(a_pImage->m_pPixels);
        a_pImage->m_pPixels = pBlock;
        a_pImage->m_pPalette = uPalette ? pBlock + uRows : nullptr;
        a_pImage->m_iStride = iStride;
    }
    a_pImage->m_iWidth = a_iWidth;
    a_pImage->m_iHeight = a_iHeight;
    return a_pImage;
}

std::int32_t GfxImageRegisterExtension(std::int32_t a_iSize, std::uint32_t a_uId, GfxPluginConstructFn a_pfnConstruct,
                                       GfxPluginConstructFn a_pfnDestruct, GfxPluginCopyFn a_pfnCopy)
{
    return GfxRegistryRegisterExtension(&g_oGfxImageRegistry, a_iSize, a_uId, a_pfnConstruct, a_pfnDestruct, a_pfnCopy);
}

std::int32_t GfxImageGetExtensionOffset(std::uint32_t a_uId)
{
    return GfxRegistryGetOffset(&g_oGfxImageRegistry, a_uId);
}

void GfxImageSetFreeListParams(std::uint32_t a_uEntriesPerBlock, std::uint32_t a_uPrealloc)
{
    s_uGfxImageEntriesPerBlock = a_uEntriesPerBlock;
    s_uGfxImagePrealloc = a_uPrealloc;
}

void GfxImageSetFormatFreeListParams(std::uint32_t a_uPrealloc)
{
    s_uGfxFormatPrealloc = a_uPrealloc;
}

// --- Pixel operations ----------------------------------------------------------

GfxImage* GfxImageCopy(GfxImage* a_pDest, const GfxImage* a_pSource)
{
    // The destination sets the area that is copied. The source must have at least as many rows and
    // columns, since its size is not compared.
    const std::int32_t iWidth = a_pDest->m_iWidth;
    const std::int32_t iHeight = a_pDest->m_iHeight;
    const std::int32_t iFrom = a_pSource->m_iDepth;
    const std::int32_t iTo = a_pDest->m_iDepth;
    if (!a_pDest->m_pPixels || !a_pSource->m_pPixels)
    {
        GfxErrorSetCode(E_GFX_NULLP);
        return nullptr;
    }
    if (iFrom == iTo)
    {
        // The depth test keeps the shift to the small depths; at 32 there is no palette to copy.
        if (a_pDest->m_pPalette && a_pSource->m_pPalette && iTo <= 8)
            std::memcpy(a_pDest->m_pPalette, a_pSource->m_pPalette, 4u << iTo);
        // Only the pixel bytes of a row are copied, not its padding, because the two strides may
        // differ.
        const std::size_t uRow = std::size_t((iTo + 7) / 8) * std::size_t(iWidth);
        for (std::int32_t y = 0; y < iHeight; ++y)
            std::memcpy(a_pDest->m_pPixels + std::size_t(y) * a_pDest->m_iStride,
                        a_pSource->m_pPixels + std::size_t(y) * a_pSource->m_iStride, uRow);
    }
    else if (iFrom == 4 && iTo == 8)
    {
        // A depth 4 index already fills a byte of its own, so the row bytes need no unpacking.
        for (std::int32_t y = 0; y < iHeight; ++y)
            std::memcpy(a_pDest->m_pPixels + std::size_t(y) * a_pDest->m_iStride,
                        a_pSource->m_pPixels + std::size_t(y) * a_pSource->m_iStride, std::size_t(iWidth));
    }
    else if ((iFrom == 4 || iFrom == 8) && iTo == 32)
    {
        if (!a_pSource->m_pPalette)
        {
            GfxErrorSetCode(E_GFX_NULLP);
            return nullptr;
        }
        // Limits the index to the 16 entries a depth 4 palette has: a byte of 0x1F selects entry
        // 15, at byte offset 60.
        const std::uint8_t uMask = iFrom == 4 ? 0x0F : 0xFF;
        for (std::int32_t y = 0; y < iHeight; ++y)
        {
            const std::uint8_t* pIn = a_pSource->m_pPixels + std::size_t(y) * a_pSource->m_iStride;
            std::uint8_t* pOut = a_pDest->m_pPixels + std::size_t(y) * a_pDest->m_iStride;
            for (std::int32_t x = 0; x < iWidth; ++x)
                std::memcpy(pOut + 4 * x, a_pSource->m_pPalette + 4 * (pIn[x] & uMask), 4);
        }
    }
    else
    {
        GfxErrorSetCode(E_GFX_INVIMAGEFORMAT);
        return nullptr;
    }
    // The colour values were taken over unchanged, so whether they are gamma corrected follows the
    // source; the destination's other flags, such as ownership, stay.
    a_pDest->m_uFlags = (a_pDest->m_uFlags & ~GfxImageGammaCorrected) | (a_pSource->m_uFlags & GfxImageGammaCorrected);
    return a_pDest;
}

// Turns brightness into the fourth byte by taking the largest of the first three: 10, 200, 30
// gives 200. A palettized image is changed in its palette alone, so its indices stay. An image
// without the data it needs, or of another depth, is returned unchanged.
GfxImage* GfxImageMakeMask(GfxImage* a_pImage)
{
    auto fnMask = [](std::uint8_t* a_pColour) {
        a_pColour[3] = std::max(a_pColour[0], std::max(a_pColour[1], a_pColour[2]));
    };
    if (GfxIsPaletteDepth(a_pImage->m_iDepth) && a_pImage->m_pPalette)
    {
        for (std::int32_t i = 0; i < (1 << a_pImage->m_iDepth); ++i)
            fnMask(a_pImage->m_pPalette + 4 * i);
    }
    else if (a_pImage->m_iDepth == 32 && a_pImage->m_pPixels)
    {
        for (std::int32_t y = 0; y < a_pImage->m_iHeight; ++y)
            for (std::int32_t x = 0; x < a_pImage->m_iWidth; ++x)
                fnMask(a_pImage->m_pPixels + std::size_t(y) * a_pImage->m_iStride + 4 * std::size_t(x));
    }
    return a_pImage;
}

// Copies the fourth byte of each mask pixel into the image. Pixels that share a palette entry may
// need different values there, so a palettized image is turned into a 32-bit one first and stays
// that way.
GfxImage* GfxImageApplyMask(GfxImage* a_pImage, const GfxImage* a_pMask)
{
    if (a_pImage->m_iWidth != a_pMask->m_iWidth || a_pImage->m_iHeight != a_pMask->m_iHeight)
    {
        GfxErrorSetCode(E_GFX_INVIMAGEMASK);
        return nullptr;
    }
    if (GfxIsPaletteDepth(a_pImage->m_iDepth))
    {
        // The expansion needs the old indices and palette while the image gets its new block, so
        // they are kept in a temporary copy.
        GfxImage* pCopy = GfxImageCreate(a_pImage->m_iWidth, a_pImage->m_iHeight, a_pImage->m_iDepth);
        if (!pCopy)
            return nullptr;
        if (!GfxImageAllocatePixels(pCopy) || !GfxImageCopy(pCopy, a_pImage))
        {
            GfxImageDestroy(pCopy);
            return nullptr;
        }
        // A block that belongs to the caller is not freed; the image just stops pointing at it
        // when the new one is allocated.
        if (a_pImage->m_uFlags & GfxImageOwnsPixels)
            GfxImageFreePixels(a_pImage);
        a_pImage->m_iDepth = 32;
        const bool bAllocated = GfxImageAllocatePixels(a_pImage) && GfxImageCopy(a_pImage, pCopy);
        GfxImageDestroy(pCopy);
        if (!bAllocated)
            return nullptr;
    }
    if (a_pImage->m_iDepth != 32)
    {
        GfxErrorSetCode(E_GFX_INVIMAGEFORMAT);
        return nullptr;
    }
    if (!a_pImage->m_pPixels || !a_pMask->m_pPixels)
        return a_pImage;
    // A mask may carry its values in a palette or directly in 32-bit pixels. Any other mask leaves
    // the image's fourth bytes as they are, and that is not reported as an error.
    const bool bPaletteMask = GfxIsPaletteDepth(a_pMask->m_iDepth) && a_pMask->m_pPalette;
    if (!bPaletteMask && a_pMask->m_iDepth != 32)
        return a_pImage;
    const std::uint8_t uIndexMask = a_pMask->m_iDepth == 4 ? 0x0F : 0xFF;
    for (std::int32_t y = 0; y < a_pImage->m_iHeight; ++y)
    {
        std::uint8_t* pOut = a_pImage->m_pPixels + std::size_t(y) * a_pImage->m_iStride;
        const std::uint8_t* pMask = a_pMask->m_pPixels + std::size_t(y) * a_pMask->m_iStride;
        // With a palette the mask byte selects the entry: index 5 reads byte 4 * 5 + 3 = 23 of the
        // palette.
        for (std::int32_t x = 0; x < a_pImage->m_iWidth; ++x)
            pOut[4 * x + 3] = bPaletteMask ? a_pMask->m_pPalette[4 * (pMask[x] & uIndexMask) + 3] : pMask[4 * x + 3];
    }
    return a_pImage;
}

// --- Resampling -------------------------------------------------------------------

namespace
{
// The span of one destination pixel along one axis: source elements n..m,
// the first and last weights and 1 / total (0 when n == m: element n alone).
struct SGfxSpan
{
    std::int32_t m_iFirst;
    std::int32_t m_iLast;
    float m_fFirstWeight;
    float m_fLastWeight;
    float m_fInverse;
};

// Divides the source axis into equal spans in fixed point with 16 fraction bits. For 3 elements
// onto 2 the step is 98304, or 1.5: the first span takes element 0 whole and half of element 1,
// the second the other half and element 2. The sums are then scaled by about 1 / 1.5.
void GfxMakeSpans(std::vector<SGfxSpan>& a_rvSpans, std::int32_t a_iSource, std::int32_t a_iDest)
{
    a_rvSpans.resize(std::size_t(a_iDest));
    const std::uint32_t uStep = std::uint32_t(float(a_iSource) / float(a_iDest) * 65536.0f);
    for (std::int32_t i = 0; i < a_iDest; ++i)
    {
        const std::uint64_t uA = std::uint64_t(i) * uStep;
        // The end lies one unit before the next span's start. For 4 elements onto 2 the first span
        // ends at 131071, which is element 1; without the -1 it would touch element 2.
        const std::uint64_t uB = uA + (uStep ? uStep - 1 : 0);
        SGfxSpan& rSpan = a_rvSpans[std::size_t(i)];
        // The step comes from a float and may be rounded up, so the last spans could reach past
        // the end; both indices are held at the last element.
        rSpan.m_iFirst = std::min(std::int32_t(uA >> 16), a_iSource - 1);
        rSpan.m_iLast = std::min(std::int32_t(uB >> 16), a_iSource - 1);
        // The span lies inside one element. Doubling 2 elements to 4 gives only such spans, so
        // each element is repeated without blending.
        if (rSpan.m_iFirst == rSpan.m_iLast)
        {
            rSpan.m_fFirstWeight = 1.0f;
            rSpan.m_fLastWeight = 0.0f;
            rSpan.m_fInverse = 1.0f;
            continue;
        }
        // The part of the first element that lies after the span's start: with a start of 98304
        // and first element 1 this is (131072 - 98304) / 65536 = 0.5.
        rSpan.m_fFirstWeight = float(double((std::uint64_t(rSpan.m_iFirst) + 1) * 65536 - uA) / 65536.0);
        rSpan.m_fLastWeight = float(double(uB - std::uint64_t(rSpan.m_iLast) * 65536) / 65536.0);
        rSpan.m_fInverse = 1.0f / float(double(uB - uA) / 65536.0);
    }
}
} // namespace

// Averages the source area behind each destination pixel, first along the columns and then along
// the rows, which gives the same result as weighting the whole rectangle. All four bytes of a
// pixel are treated alike. Both images must be 32-bit, have pixels and measure at least 1 by 1, as
// the spans divide by the destination size and index the source.
GfxImage* GfxImageResampleInto(GfxImage* a_pDest, const GfxImage* a_pSource)
{
    if (a_pDest->m_iDepth != 32 || a_pSource->m_iDepth != 32 || !a_pDest->m_pPixels || !a_pSource->m_pPixels
        || a_pDest->m_iWidth <= 0 || a_pDest->m_iHeight <= 0 || a_pSource->m_iWidth <= 0 || a_pSource->m_iHeight <= 0)
    {
        GfxErrorSetCode(E_GFX_INVIMAGEFORMAT);
        return nullptr;
    }
    // The values are blended as stored, so the result of corrected pixels is corrected too. The
    // flag is only ever added here, never removed.
    a_pDest->m_uFlags |= a_pSource->m_uFlags & GfxImageGammaCorrected;
    const std::int32_t iDestWidth = a_pDest->m_iWidth;
    std::vector<SGfxSpan> vColumns, vRows;
    GfxMakeSpans(vColumns, a_pSource->m_iWidth, iDestWidth);
    GfxMakeSpans(vRows, a_pSource->m_iHeight, a_pDest->m_iHeight);
    // Scratch for one destination row, four floats per pixel: the first holds the current source
    // row after averaging its columns, the second the weighted total over the rows. Both are
    // reused for each destination row.
    std::vector<float> vRowAverage(std::size_t(iDestWidth) * 4);
    std::vector<float> vSum(std::size_t(iDestWidth) * 4);
    constexpr float fToUnit = 1.0f / 255.0f;

    // The row averages of source row a_iRow, for every destination column.
    auto fnRowAverages = [&](std::int32_t a_iRow) {
        const std::uint8_t* pRow = a_pSource->m_pPixels + std::size_t(a_iRow) * a_pSource->m_iStride;
        for (std::int32_t i = 0; i < iDestWidth; ++i)
        {
            const SGfxSpan& rSpan = vColumns[std::size_t(i)];
            float* pOut = &vRowAverage[std::size_t(i) * 4];
            const std::uint8_t* pFirst = pRow + 4 * std::size_t(rSpan.m_iFirst);
            if (rSpan.m_iFirst == rSpan.m_iLast)
            {
                for (int c = 0; c < 4; ++c)
                    pOut[c] = float(pFirst[c]) * fToUnit;
                continue;
            }
            float afSum[4];
            for (int c = 0; c < 4; ++c)
                afSum[c] = float(pFirst[c]) * fToUnit * rSpan.m_fFirstWeight;
            // The elements between the first and the last lie wholly inside the span and count
            // with weight 1.
            for (std::int32_t x = rSpan.m_iFirst + 1; x < rSpan.m_iLast; ++x)
            {
                const std::uint8_t* p = pRow + 4 * std::size_t(x);
                for (int c = 0; c < 4; ++c)
                    afSum[c] += float(p[c]) * fToUnit;
            }
            const std::uint8_t* pLast = pRow + 4 * std::size_t(rSpan.m_iLast);
            for (int c = 0; c < 4; ++c)
                pOut[c] = (afSum[c] + float(pLast[c]) * fToUnit * rSpan.m_fLastWeight) * rSpan.m_fInverse;
        }
    };

    for (std::int32_t j = 0; j < a_pDest->m_iHeight; ++j)
    {
        const SGfxSpan& rRows = vRows[std::size_t(j)];
        std::uint8_t* pOut = a_pDest->m_pPixels + std::size_t(j) * a_pDest->m_iStride;
        // A span of a single source row is written straight from the row averages; only longer
        // spans need the sum.
        const float* pValues = vRowAverage.data();
        if (rRows.m_iFirst == rRows.m_iLast)
            fnRowAverages(rRows.m_iFirst);
        else
        {
            // A source row that two spans share is averaged again for the second one, with that
            // span's own weight.
            for (std::int32_t y = rRows.m_iFirst; y <= rRows.m_iLast; ++y)
            {
                fnRowAverages(y);
                const float fWeight =
                    y == rRows.m_iFirst ? rRows.m_fFirstWeight : y == rRows.m_iLast ? rRows.m_fLastWeight : 1.0f;
                // The first row overwrites the sum, which still holds the previous destination
                // row.
                if (y == rRows.m_iFirst)
                    for (std::size_t k = 0; k < vSum.size(); ++k)
                        vSum[k] = vRowAverage[k] * fWeight;
                else
                    for (std::size_t k = 0; k < vSum.size(); ++k)
                        vSum[k] += vRowAverage[k] * fWeight;
            }
            for (float& rValue : vSum)
                rValue *= rRows.m_fInverse;
            pValues = vSum.data();
        }
        for (std::size_t k = 0; k < std::size_t(iDestWidth) * 4; ++k)
        {
            // The half rounds to the nearest value: 0.5 becomes 127.5 + 0.5 = 128. The clamp
            // catches sums that the float weights push slightly past the ends.
            const float fValue = pValues[k] * 255.0f + 0.5f;
            pOut[k] = std::uint8_t(fValue <= 0.0f ? 0 : fValue >= 255.0f ? 255 : std::int32_t(fValue));
        }
    }
    return a_pDest;
}

// Returns a new 32-bit image, whatever the source depth, that the caller has to destroy; the
// source is not changed.
GfxImage* GfxImageResample(const GfxImage* a_pImage, std::int32_t a_iWidth, std::int32_t a_iHeight)
{
    GfxImage* pDest = GfxImageCreate(a_iWidth, a_iHeight, 32);
    if (!pDest)
        return nullptr;
    if (!GfxImageAllocatePixels(pDest))
    {
        GfxImageDestroy(pDest);
        return nullptr;
    }
    if (a_pImage->m_iDepth == 32)
    {
        if (!GfxImageResampleInto(pDest, a_pImage))
        {
            GfxImageDestroy(pDest);
            return nullptr;
        }
        return pDest;
    }
    // Blending palette indices would give unrelated colours, so a palettized source is expanded to
    // colours first. Depths that GfxImageCopy does not convert fail here.
    GfxImage* pCopy = GfxImageCreate(a_pImage->m_iWidth, a_pImage->m_iHeight, 32);
    const bool bDone =
        pCopy && GfxImageAllocatePixels(pCopy) && GfxImageCopy(pCopy, a_pImage) && GfxImageResampleInto(pDest, pCopy);
    // Released on success and failure alike, before the result is looked at.
    GfxImageDestroy(pCopy);
    if (!bDone)
    {
        GfxImageDestroy(pDest);
        return nullptr;
    }
    return pDest;
}

// --- Gamma --------------------------------------------------------------------------

int GfxImageSetGamma(float a_fGamma)
{
    GfxImageModule* pModule = GfxImageModuleGet();
    if (!pModule)
        return 0;
    pModule->m_fGamma = a_fGamma;
    // Black stays black for any gamma; the loop starts at 1 and so never raises zero to a power.
    pModule->m_auGamma[0] = 0;
    pModule->m_auInverseGamma[0] = 0;
    for (int i = 1; i < 256; ++i)
    {
        const float fUnit = float(i) / 255.0f;
        const float fForward = 255.0f * std::pow(fUnit, 1.0f / a_fGamma) + 0.5f;
        const float fInverse = 255.0f * std::pow(fUnit, a_fGamma) + 0.5f;
        // Clamped before the conversion, because a float outside the byte's range has no defined
        // result there.
        pModule->m_auGamma[i] = std::uint8_t(std::clamp(fForward, 0.0f, 255.0f));
        pModule->m_auInverseGamma[i] = std::uint8_t(std::clamp(fInverse, 0.0f, 255.0f));
    }
    return 1;
}

float GfxImageGetGamma()
{
    GfxImageModule* pModule = GfxImageModuleGet();
    return pModule ? pModule->m_fGamma : 1.0f;
}

namespace
{
// Walks the image's colours through a table; false for a depth it cannot take.
bool GfxImageApplyTable(GfxImage* a_pImage, const std::uint8_t* a_pTable)
{
    // The fourth byte is left alone, as it is not a colour channel.
    auto fnColour = [a_pTable](std::uint8_t* a_pColour) {
        a_pColour[0] = a_pTable[a_pColour[0]];
        a_pColour[1] = a_pTable[a_pColour[1]];
        a_pColour[2] = a_pTable[a_pColour[2]];
    };
    // Only the palette changes here, so the cost does not depend on the image size. Every other
    // depth is walked as four bytes per pixel, which is why both callers check the depth and the
    // pointers first.
    if (GfxIsPaletteDepth(a_pImage->m_iDepth))
    {
        for (std::int32_t i = 0; i < (1 << a_pImage->m_iDepth); ++i)
            fnColour(a_pImage->m_pPalette + 4 * i);
        return true;
    }
    for (std::int32_t y = 0; y < a_pImage->m_iHeight; ++y)
        for (std::int32_t x = 0; x < a_pImage->m_iWidth; ++x)
            fnColour(a_pImage->m_pPixels + std::size_t(y) * a_pImage->m_iStride + 4 * std::size_t(x));
    return true;
}
} // namespace

// Does not look at GfxImageGammaCorrected, so a second call corrects the colours twice; the caller
// has to test the flag.
GfxImage* GfxImageGammaCorrect(GfxImage* a_pImage)
{
    GfxImageModule* pModule = GfxImageModuleGet();
    if (!pModule)
        return nullptr;
    // Picks the data the depth calls for, the palette at 4 and 8 or the pixels at 32. Other depths
    // pass this test and are refused by the next one.
    if (GfxIsPaletteDepth(a_pImage->m_iDepth) ? !a_pImage->m_pPalette
                                               : a_pImage->m_iDepth == 32 && !a_pImage->m_pPixels)
    {
        GfxErrorSetCode(E_GFX_NULLP);
        return nullptr;
    }
    if (!GfxIsPaletteDepth(a_pImage->m_iDepth) && a_pImage->m_iDepth != 32)
    {
        GfxErrorSetCode(E_GFX_INVIMAGEDEPTH);
        return nullptr;
    }
    GfxImageApplyTable(a_pImage, pModule->m_auGamma);
    a_pImage->m_uFlags |= GfxImageGammaCorrected;
    return a_pImage;
}

GfxImage* GfxImageGammaUncorrect(GfxImage* a_pImage)
{
    GfxImageModule* pModule = GfxImageModuleGet();
    if (!pModule)
        return nullptr;
    if (!GfxIsPaletteDepth(a_pImage->m_iDepth) && a_pImage->m_iDepth != 32)
    {
        GfxErrorSetCode(E_GFX_INVIMAGEDEPTH);
        return nullptr;
    }
    // Unlike in GfxImageGammaCorrect, missing data is no failure: the table is skipped, the flag
    // is cleared and the image is returned.
    if (GfxIsPaletteDepth(a_pImage->m_iDepth) ? a_pImage->m_pPalette != nullptr : a_pImage->m_pPixels != nullptr)
        GfxImageApplyTable(a_pImage, pModule->m_auInverseGamma);
    a_pImage->m_uFlags &= ~GfxImageGammaCorrected;
    return a_pImage;
}

std::uint8_t* GfxImageGammaCorrectColor(std::uint8_t* a_pColour)
{
    // With the module closed the colour is handed back unchanged rather than reported as a
    // failure.
    if (GfxImageModule* pModule = GfxImageModuleGet())
        for (int c = 0; c < 3; ++c)
            a_pColour[c] = pModule->m_auGamma[a_pColour[c]];
    return a_pColour;
}

std::uint32_t GfxRgbToPixel(const std::uint8_t* a_pColour, std::int32_t a_iFormat)
{
    std::uint32_t uPixel = 0;
    // The conversion is entry 2 of the engine's function table, which takes untyped pointers that
    // are not const. Without an engine or an entry the pixel stays 0.
    if (g_pGfxEngine && g_pGfxEngine->m_apfnStandard[2])
        g_pGfxEngine->m_apfnStandard[2](&uPixel, const_cast<std::uint8_t*>(a_pColour), a_iFormat);
    return uPixel;
}

std::uint8_t* GfxPixelToRgb(std::uint8_t* a_pOut, std::uint32_t a_uPixel, std::int32_t a_iFormat)
{
    // The counterpart in entry 3. When it is absent the output is not written, so the caller sees
    // its old contents.
    if (g_pGfxEngine && g_pGfxEngine->m_apfnStandard[3])
        g_pGfxEngine->m_apfnStandard[3](a_pOut, &a_uPixel, a_iFormat);
    return a_pOut;
}

// --- The image chunk ---------------------------------------------------------------------

std::uint32_t GfxImageStreamGetSize(const GfxImage* a_pImage)
{
    // The 28 bytes are the inner struct chunk, a 12-byte header and 16 bytes of fields; the image
    // chunk's own header is not counted. At depth 8, 5 by 3 pixels with stride 8 give 24 + 28 +
    // 1024 = 1076.
    return std::uint32_t(a_pImage->m_iHeight) * std::uint32_t(a_pImage->m_iStride) + 28
           + (a_pImage->m_iDepth <= 8 ? (4u << a_pImage->m_iDepth) : 0u);
}

GfxImage* GfxImageStreamWrite(const GfxImage* a_pImage, GfxStream* a_pStream)
{
    if (!GfxStreamWriteChunkHeader(a_pStream, GfxChunkImage, GfxImageStreamGetSize(a_pImage), GfxLibraryVersion)
        || !GfxStreamWriteChunkHeader(a_pStream, GfxChunkStruct, 16, GfxLibraryVersion))
        return nullptr;
    const std::int32_t aiHeader[4] = {a_pImage->m_iWidth, a_pImage->m_iHeight, a_pImage->m_iDepth, a_pImage->m_iStride};
    GfxStreamWriteWords(a_pStream, aiHeader, sizeof(aiHeader));
    // Rows go out with their padding, in line with the stride stored in the header and the size
    // announced for the chunk.
    GfxStreamWrite(a_pStream, a_pImage->m_pPixels, std::uint32_t(a_pImage->m_iHeight) * std::uint32_t(a_pImage->m_iStride));
    if (a_pImage->m_iDepth <= 8)
    {
        const std::uint32_t uPalette = 4u << a_pImage->m_iDepth;
        if (a_pImage->m_pPalette)
            GfxStreamWrite(a_pStream, a_pImage->m_pPalette, uPalette);
        else
        {
            // The announced size includes a palette at these depths, so zeros stand in for a
            // missing one; otherwise the next chunk would start too early.
            const std::vector<std::uint8_t> vZero(uPalette, 0);
            GfxStreamWrite(a_pStream, vZero.data(), uPalette);
        }
    }
    return const_cast<GfxImage*>(a_pImage);
}

// Expects the stream just behind the image chunk's header. All sizes are checked before anything
// is allocated, and a failure later on destroys the image, so the caller gets a complete image or
// null.
GfxImage* GfxImageStreamReadSized(GfxStream* a_pStream, std::uint32_t a_uChunkLength)
{
    std::uint32_t uStructLength = 0;
    if (!GfxStreamFindChunk(a_pStream, GfxChunkStruct, &uStructLength, nullptr))
        return nullptr;
    std::int32_t aiHeader[4] = {};
    if (uStructLength < sizeof(aiHeader) || !GfxStreamReadExact(a_pStream, aiHeader, sizeof(aiHeader)))
    {
        GfxErrorSetCode(E_GFX_READ);
        return nullptr;
    }
    // A longer struct is accepted: the fields known here are read and the rest is skipped, so that
    // the pixels are read from the right place.
    if (uStructLength > sizeof(aiHeader) && !GfxStreamSkip(a_pStream, uStructLength - std::uint32_t(sizeof(aiHeader))))
        return nullptr;
    const std::int32_t iWidth = aiHeader[0];
    const std::int32_t iHeight = aiHeader[1];
    const std::int32_t iDepth = aiHeader[2];
    const std::int32_t iStored = aiHeader[3];
    // Only the depths the image code handles; sides and strides that the
    // rows of this chunk (and the stream) can actually hold. A stored row
    // holds at least the row's pixel bytes (it may lack the padding up to a
    // multiple of 4): with that floor the image made costs at most a few
    // bytes per row more than the chunk's pixel bytes. The floor is taken
    // only of a depth and width already checked, so it cannot overflow.
    if ((iDepth != 4 && iDepth != 8 && iDepth != 32) || iWidth < 1 || iHeight < 1 || iWidth > GfxImageMaxSide
        || iHeight > GfxImageMaxSide || iStored < (iDepth + 7) / 8 * iWidth)
    {
        GfxErrorSetCode(E_GFX_INVIMAGEFORMAT);
        return nullptr;
    }
    const std::uint64_t uBody = std::uint64_t(iStored) * std::uint64_t(iHeight) + GfxPaletteBytes(iDepth);
    // The 12 is the struct chunk's header. Together with the struct and the body it must fit into
    // the image chunk, while the body alone must fit into what the stream still holds.
    const std::uint64_t uChunkBody = std::uint64_t(12) + uStructLength + uBody;
    if (uBody > GfxStreamBytesLeft(a_pStream) || uChunkBody > a_uChunkLength)
    {
        GfxErrorSetCode(E_GFX_INVIMAGESIZE);
        return nullptr;
    }
    GfxImage* pImage = GfxImageCreate(iWidth, iHeight, iDepth);
    if (!pImage)
        return nullptr;
    if (!GfxImageAllocatePixels(pImage))
    {
        GfxImageDestroy(pImage);
        return nullptr;
    }
    const std::int32_t iOwn = pImage->m_iStride;
    bool bRead = true;
    // With equal strides the rows are contiguous in both places and one read takes them all.
    if (iStored == iOwn)
        bRead = GfxStreamReadExact(a_pStream, pImage->m_pPixels, std::uint32_t(iOwn) * std::uint32_t(iHeight));
    else
    {
        for (std::int32_t y = 0; y < iHeight && bRead; ++y)
        {
            std::uint8_t* pRow = pImage->m_pPixels + std::size_t(y) * std::size_t(iOwn);
            if (iOwn > iStored)
            {
                // A row stored as 5 bytes goes into a stride of 8: the 3 padding bytes are cleared
                // and 5 are read. Stored as 12, 8 bytes are read and 4 skipped.
                std::memset(pRow + iStored, 0, std::size_t(iOwn - iStored));
                bRead = GfxStreamReadExact(a_pStream, pRow, std::uint32_t(iStored));
            }
            else
                bRead = GfxStreamReadExact(a_pStream, pRow, std::uint32_t(iOwn))
                        && GfxStreamSkip(a_pStream, std::uint32_t(iStored - iOwn));
        }
    }
    // The palette follows the last row in the stream, so it can be read only after every row was
    // taken or skipped in full.
    if (bRead && GfxIsPaletteDepth(iDepth))
        bRead = GfxStreamReadExact(a_pStream, pImage->m_pPalette, 4u << iDepth);
    if (!bRead)
    {
        GfxImageDestroy(pImage);
        return nullptr;
    }
    return pImage;
}

GfxImage* GfxImageStreamRead(GfxStream* a_pStream)
{
    // No chunk length is known here, so the largest value leaves the stream's remaining bytes as
    // the limit.
    return GfxImageStreamReadSized(a_pStream, 0xFFFFFFFFu);
}

// --- Module --------------------------------------------------------------------------------

void* GfxImageModuleOpen(void* a_pInstance, std::int32_t a_iOffset, std::int32_t)
{
    // The module's state lies inside the engine instance, at the byte offset the engine passes in.
    auto* pModule = reinterpret_cast<GfxImageModule*>(static_cast<unsigned char*>(a_pInstance) + a_iOffset);
    std::memset(static_cast<void*>(pModule), 0, sizeof(GfxImageModule));
    // The entry size includes the registered extensions and is fixed from here on.
    pModule->m_pImages = GfxFreeListCreate(std::uint32_t(g_oGfxImageRegistry.m_iSize), s_uGfxImageEntriesPerBlock, 8,
                                           s_uGfxImagePrealloc, nullptr, GfxImageListHint);
    if (!pModule->m_pImages)
        return nullptr;
    pModule->m_pFormats = GfxFreeListCreate(sizeof(GfxImageFileFormat), 128, 8, s_uGfxFormatPrealloc, nullptr,
                                            GfxImageFormatListHint);
    if (!pModule->m_pFormats)
    {
        GfxFreeListDestroy(pModule->m_pImages);
        pModule->m_pImages = nullptr;
        return nullptr;
    }
    pModule->m_pPath = static_cast<char*>(GfxMalloc(256, GfxImagePathHint));
    if (!pModule->m_pPath)
    {
        GfxFreeListDestroy(pModule->m_pFormats);
        GfxFreeListDestroy(pModule->m_pImages);
        pModule->m_pImages = pModule->m_pFormats = nullptr;
        return nullptr;
    }
    pModule->m_uPathCapacity = 256;
    pModule->m_pPath[0] = '\0';
    // Offset and count must be set before GfxImageSetGamma, which finds the module through
    // GfxImageModuleGet; otherwise the tables would stay zero and every corrected colour would
    // turn black.
    s_iGfxImageOffset = a_iOffset;
    ++s_iGfxImageOpenCount;
    // Gamma 1 maps each value to itself, so correction changes nothing until another gamma is set.
    GfxImageSetGamma(1.0f);
    pModule->m_pFormatHead = nullptr;
    pModule->m_pScratch = static_cast<char*>(GfxMalloc(256, GfxImageScratchHint));
    if (!pModule->m_pScratch)
    {
        GfxFree(pModule->m_pPath);
        pModule->m_pPath = nullptr;
        pModule->m_uPathCapacity = 0;
        GfxFreeListDestroy(pModule->m_pFormats);
        GfxFreeListDestroy(pModule->m_pImages);
        pModule->m_pImages = pModule->m_pFormats = nullptr;
        // The module already counted as open, so this late failure has to take the count back as
        // well; the earlier ones had not raised it.
        --s_iGfxImageOpenCount;
        return nullptr;
    }
    pModule->m_uScratchCapacity = 256;
    return a_pInstance;
}

// Images must be destroyed before this, as the list their records come from is destroyed here.
void* GfxImageModuleClose(void* a_pInstance, std::int32_t a_iOffset, std::int32_t)
{
    auto* pModule = reinterpret_cast<GfxImageModule*>(static_cast<unsigned char*>(a_pInstance) + a_iOffset);
    GfxFree(pModule->m_pScratch);
    pModule->m_pScratch = nullptr;
    pModule->m_uScratchCapacity = 0;
    GfxFree(pModule->m_pPath);
    pModule->m_pPath = nullptr;
    pModule->m_uPathCapacity = 0;
    while (GfxImageFileFormat* pFormat = pModule->m_pFormatHead)
    {
        // The head moves on before the entry is freed, so the link is never read from a freed
        // entry.
        pModule->m_pFormatHead = pFormat->m_pNext;
        GfxFreeListFree(pModule->m_pFormats, pFormat);
    }
    // The lists go after their entries have been returned, and the pointers are cleared so that
    // nothing refers to a destroyed list.
    GfxFreeListDestroy(pModule->m_pFormats);
    GfxFreeListDestroy(pModule->m_pImages);
    pModule->m_pFormats = pModule->m_pImages = nullptr;
    --s_iGfxImageOpenCount;
    return a_pInstance;
}

std::int32_t GfxImageModuleGetOpenCount()
{
    return s_iGfxImageOpenCount;
}
