/*
 * Implements a device that keeps raster pixels and palettes in ordinary memory and converts them
 * to and from images. GfxDeviceControl is the way in: one code copies the device record out,
 * another fills a table with the functions defined here, which then receive rasters, images and
 * textures as untyped pointers and return 1 or 0. Creating a raster fixes its format and saves its
 * level-0 geometry; locking moves the current fields to one mip level, and unlocking restores them
 * from the saved ones. The image conversions lock and unlock for themselves unless the caller
 * already holds the lock. Pixels are allocated only if the shared pixel-memory switch is on when
 * the raster is created.
 */
#include "Legacy/Graphics/Textures/GfxDevice.h"

#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Textures/GfxImage.h"
#include "Legacy/Graphics/Textures/GfxQuantizer.h"
#include "Legacy/Graphics/Textures/GfxRaster.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
constexpr std::uint32_t GfxDevicePixelHint = 0x30407;
// The core's module-local code for a mipmapped raster whose sides are not powers of two.
constexpr std::uint32_t GfxErrMipmapNotPowerOfTwo = 2;

// Fills six slots of the built-in device record, so a call through one of them does nothing and
// reports success.
int GfxDeviceEntryNothing(void*, void*, int)
{
    return 1;
}
int GfxDeviceStandardNone(void*, void*, int)
{
    // Zero tells the caller that the request was not carried out. The table filler puts this
    // function in a slot first, so an index without an implementation fails instead of jumping
    // through an unset pointer.
    return 0;
}
int GfxDeviceStandardYes(void*, void*, int)
{
    return 1;
}

// The initialiser is positional, so its order has to follow the members of GfxDevice. This one
// record is shared: GfxDeviceGet hands out its address, and control code 4 copies its present
// contents, so a change made through the pointer shows up in later copies.
GfxDevice s_oGfxBuiltInDevice{1.0f,
                              &GfxDeviceControl,
                              65535.0f,
                              0.0f,
                              &GfxDeviceEntryNothing,
                              &GfxDeviceEntryNothing,
                              &GfxDeviceEntryNothing,
                              &GfxDeviceEntryNothing,
                              &GfxDeviceEntryNothing,
                              &GfxDeviceEntryNothing,
                              {nullptr, nullptr, nullptr, nullptr}};
// Read when a raster is created. Turning it on later gives no memory to rasters that already
// exist; they keep null pixels, and a lock on them yields null.
bool s_bGfxDevicePixelMemory = false;

void* GfxDeviceAlloc(std::size_t a_uBytes)
{
    // Through the current instance's memory functions: the table handed over
    // at open belongs to an instance that a close frees.
    void* pMemory = GfxMalloc(a_uBytes, GfxDevicePixelHint);
    // Clearing makes a new raster start with zero texels and zero palette entries instead of
    // leftover heap contents.
    if (pMemory)
        std::memset(pMemory, 0, a_uBytes);
    return pMemory;
}

void GfxDeviceFree(void* a_pMemory)
{
    GfxFree(a_pMemory);
}

// Index of the highest set bit, which is the base-2 logarithm rounded down: 100 has 25 leading
// zeros in 32 bits, so the result is 31 - 25 = 6. Zero and negative values also give 0, the same
// answer as 1, so callers that must tell them apart test the sign first.
std::int32_t GfxHighestBit(std::int32_t a_iValue)
{
    return a_iValue > 0 ? 31 - std::countl_zero(std::uint32_t(a_iValue)) : 0;
}

bool GfxIsPowerOfTwo(std::int32_t a_iValue)
{
    // A power of two has a single set bit, which subtracting 1 clears: 64 & 63 is 0, but 96 & 95
    // is 64. The sign test comes first because 0 would pass the bit test.
    return a_iValue > 0 && (a_iValue & (a_iValue - 1)) == 0;
}

// The format a set of creation flags asks for; false when the device cannot
// make it (E_GFX_INVRASTERFORMAT for an unknown texture pixel format).
struct SGfxFormat
{
    std::uint8_t m_uType;
    std::uint8_t m_uFlags;
    std::uint8_t m_uFormat;
    // Both input and output: the caller puts the wanted depth here, or 0 for the default, and the
    // resolver replaces it with the depth the format really has.
    std::int32_t m_iDepth;
};
// Splits the creation flags into type (bits 0 to 2), raster flags (bits 3 to 7) and format byte
// (bits 8 to 15), then settles the depth by type. GfxDeviceRasterCreate and
// GfxDeviceImageFindRasterFormat both go through it, so the format that is suggested and the
// format that is created follow the same rules.
bool GfxDeviceRasterSetFormat(SGfxFormat& a_rFormat, std::uint32_t a_uFlags)
{
    a_rFormat.m_uType = std::uint8_t(a_uFlags & 7);
    a_rFormat.m_uFlags = std::uint8_t(a_uFlags & 0xF8);
    std::uint8_t uA = std::uint8_t((a_uFlags >> 8) & 0xFF);
    switch (a_rFormat.m_uType)
    {
    case GfxRasterTypeNormal:
    case GfxRasterTypeCamera:
    case GfxRasterTypeCameraTexture:
        if (a_rFormat.m_iDepth == 0)
            a_rFormat.m_iDepth = 32;
        // These types exist only with 32-bit pixels; another requested depth is refused without an
        // error code being set.
        if (a_rFormat.m_iDepth != 32)
            return false;
        // The test asks whether bits 8 to 15 are all clear, meaning the caller named no format; 5
        // is then the default.
        a_rFormat.m_uFormat = (a_uFlags & 0xFFFF) < 256 ? 5 : uA;
        return true;
    case GfxRasterTypeZBuffer:
        if (a_rFormat.m_iDepth == 0)
            a_rFormat.m_iDepth = 16;
        if (a_rFormat.m_iDepth != 16)
            return false;
        a_rFormat.m_uFormat = (a_uFlags & 0xFFFF) < 256 ? 7 : uA;
        return true;
    case GfxRasterTypeTexture:
    {
        // The low nibble is the pixel format, while the high nibble carries the palette and mipmap
        // bits. Unlike the other types, a texture ignores the depth passed in and derives it from
        // these bits.
        const std::uint8_t uNibble = uA & 0x0F;
        if (uNibble == 0)
        {
            a_rFormat.m_iDepth = 32;
            // Only the nibble is defaulted; the high bits survive, so a format byte of 0x80
            // becomes 0x85.
            uA = std::uint8_t((uA & 0xF0) | 5);
        }
        else if (uNibble == 5 || uNibble == 6)
            a_rFormat.m_iDepth = (uA & GfxRasterFormatBytePal4) ? 4 : (uA & GfxRasterFormatBytePal8) ? 8 : uNibble == 5 ? 32 : 24;
        else
        {
            GfxErrorSetCode(E_GFX_INVRASTERFORMAT);
            return false;
        }
        a_rFormat.m_uFormat = uA;
        return true;
    }
    default: return false;
    }
}

bool GfxIsPalettized(std::uint8_t a_uFormat)
{
    return (a_uFormat & (GfxRasterFormatBytePal4 | GfxRasterFormatBytePal8)) != 0;
}

// Number of palette entries, with 0 for a format that has no palette. The 4-bit flag is looked at
// first, so it decides if both palette bits are set.
std::int32_t GfxPaletteEntries(std::uint8_t a_uFormat)
{
    return (a_uFormat & GfxRasterFormatBytePal4) ? 16 : (a_uFormat & GfxRasterFormatBytePal8) ? 256 : 0;
}

// The byte size of levels 0 to a_iLevel - 1; -1 for an unknown format.
std::int64_t GfxLevelOffset(std::int32_t a_iWidth, std::int32_t a_iHeight, std::uint8_t a_uFormat, std::int32_t a_iLevel)
{
    // Even level 0 yields -1 when the texel size is unknown, because this test comes before the
    // loop that would do nothing.
    const std::int32_t iBytes = GfxDevicePixelBytes(a_uFormat);
    if (iBytes == 0)
        return -1;
    std::int64_t iOffset = 0;
    // The sum is 64-bit so that large sides cannot overflow it, and a side that has shrunk to
    // nothing counts as 1. For 8x4 texels of 4 bytes, level 2 starts at 8*4*4 + 4*2*4 = 160. With
    // the number of levels as a_iLevel the result is the size of the whole chain, here 172, which
    // is how the create function uses it.
    for (std::int32_t k = 0; k < a_iLevel; ++k)
        iOffset += std::int64_t(std::max(1, a_iWidth >> k)) * std::max(1, a_iHeight >> k) * iBytes;
    return iOffset;
}

// Packs four colour bytes into an integer with the first byte highest: 0x10, 0x20, 0x30, 0x40
// become 0x10203040 in format 0x500 and 0x102030 in 0x600. Rasters hold the bytes in memory order
// instead, so on a little-endian machine this integer is not interchangeable with four raster
// bytes.
int GfxDeviceRgbToPixel(void* a_pOut, void* a_pColour, int a_iFormat)
{
    const auto* p = static_cast<const std::uint8_t*>(a_pColour);
    std::uint32_t& rPixel = *static_cast<std::uint32_t*>(a_pOut);
    // Only the pixel format bits count here, and none set means 0x500; palette and mipmap bits are
    // ignored.
    const int iFormat = (a_iFormat & 0xF00) == 0 ? 0x500 : (a_iFormat & 0xF00);
    if (iFormat == 0x500)
        rPixel = std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
    else if (iFormat == 0x600)
        rPixel = std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
    else
    {
        GfxErrorSetCode(E_GFX_INVRASTERFORMAT);
        return 0;
    }
    return 1;
}

// Reverses GfxDeviceRgbToPixel under the same format rule. The output always needs room for four
// bytes, since format 0x600 stores no alpha and 255 is written in its place.
int GfxDevicePixelToRgb(void* a_pOut, void* a_pPixel, int a_iFormat)
{
    auto* p = static_cast<std::uint8_t*>(a_pOut);
    const std::uint32_t uPixel = *static_cast<const std::uint32_t*>(a_pPixel);
    const int iFormat = (a_iFormat & 0xF00) == 0 ? 0x500 : (a_iFormat & 0xF00);
    if (iFormat == 0x500)
    {
        p[0] = std::uint8_t(uPixel >> 24);
        p[1] = std::uint8_t(uPixel >> 16);
        p[2] = std::uint8_t(uPixel >> 8);
        p[3] = std::uint8_t(uPixel);
    }
    else if (iFormat == 0x600)
    {
        p[0] = std::uint8_t(uPixel >> 16);
        p[1] = std::uint8_t(uPixel >> 8);
        p[2] = std::uint8_t(uPixel);
        p[3] = 255;
    }
    else
    {
        GfxErrorSetCode(E_GFX_INVRASTERFORMAT);
        return 0;
    }
    return 1;
}

// Sets up a raster from its width, height and depth, which the caller has filled in, and the
// creation flags. It resolves the format, works out the stride, allocates if the switch is on, and
// finally records the level-0 state. On a 0 return the raster may already be partly rewritten, so
// its fields should not be relied on.
int GfxDeviceRasterCreate(void*, void* a_pRaster, int a_iFlags)
{
    auto* pRaster = static_cast<GfxRaster*>(a_pRaster);
    const std::uint32_t uFlags = std::uint32_t(a_iFlags);
    SGfxFormat oFormat{0, 0, 0, pRaster->m_iDepth};
    if (!GfxDeviceRasterSetFormat(oFormat, uFlags))
        return 0;
    pRaster->m_uType = oFormat.m_uType;
    pRaster->m_uFlags = oFormat.m_uFlags;
    pRaster->m_uFormat = oFormat.m_uFormat;
    pRaster->m_iDepth = oFormat.m_iDepth;
    pRaster->m_pPixels = nullptr;
    if (pRaster->m_iWidth <= 0 || pRaster->m_iHeight <= 0)
    {
        // A raster without area owns no memory. The flag makes GfxDeviceRasterDestroy return
        // before it frees anything, and it replaces the other raster flags instead of joining
        // them.
        pRaster->m_uFlags = GfxRasterDontAllocate;
        pRaster->m_iStride = 0;
    }
    else
    {
        const std::int32_t iWidth = pRaster->m_iWidth;
        switch (pRaster->m_uType)
        {
        case GfxRasterTypeNormal:
        case GfxRasterTypeCamera:
        case GfxRasterTypeCameraTexture: pRaster->m_iStride = iWidth * 4; break;
        case GfxRasterTypeZBuffer: pRaster->m_iStride = iWidth * 2; break;
        case GfxRasterTypeTexture:
        {
            if ((pRaster->m_uFormat & GfxRasterFormatByteMipmap)
                && (!GfxIsPowerOfTwo(pRaster->m_iWidth) || !GfxIsPowerOfTwo(pRaster->m_iHeight)))
                GfxErrorSetCoreLocal(GfxErrMipmapNotPowerOfTwo);
            const bool bPalette = GfxIsPalettized(pRaster->m_uFormat);
            const std::uint32_t uNibble = uFlags & 0xF00;
            if (uNibble == 0x500)
                pRaster->m_iStride = bPalette ? iWidth : iWidth * 4;
            else if (uNibble == 0x600)
                pRaster->m_iStride = bPalette ? iWidth : iWidth * 3;
            else
            {
                GfxErrorSetCode(E_GFX_INVRASTERFORMAT);
                return 0;
            }
            // Cleared before the allocation below, so a palettized raster made without pixel
            // memory holds null and not a stale pointer.
            pRaster->m_pPalette = nullptr;
            break;
        }
        default: return 0;
        }
        if (s_bGfxDevicePixelMemory && !(pRaster->m_uFlags & GfxRasterDontAllocate))
        {
            std::int32_t iLevels = 1;
            if (pRaster->m_uType == GfxRasterTypeTexture && (pRaster->m_uFormat & GfxRasterFormatByteMipmap))
                iLevels = GfxDeviceMipLevelsFor(pRaster->m_iWidth, pRaster->m_iHeight);
            std::int64_t iBytes = std::int64_t(pRaster->m_iStride) * pRaster->m_iHeight;
            // A texture is sized by its whole mip chain, since all levels share one block. The
            // other types use stride times height, because a depth-buffer format such as 7 has no
            // texel size that GfxLevelOffset knows.
            if (pRaster->m_uType == GfxRasterTypeTexture)
                iBytes = GfxLevelOffset(pRaster->m_iWidth, pRaster->m_iHeight, pRaster->m_uFormat, iLevels);
            // The product is computed in 64 bits so that this limit can catch it: 32768 x 32768
            // texels of 4 bytes come to 4 GiB and are refused. The lower bound also catches the -1
            // of an unknown format.
            if (iBytes <= 0 || iBytes > 0x7FFFFFFF)
            {
                GfxErrorSetCode(E_GFX_NOMEM);
                return 0;
            }
            pRaster->m_pPixels = static_cast<std::uint8_t*>(GfxDeviceAlloc(std::size_t(iBytes)));
            if (!pRaster->m_pPixels)
                return 0;
            if (GfxIsPalettized(pRaster->m_uFormat))
            {
                pRaster->m_pPalette =
                    static_cast<std::uint8_t*>(GfxDeviceAlloc(std::size_t(GfxPaletteEntries(pRaster->m_uFormat)) * 4));
                if (!pRaster->m_pPalette)
                {
                    // The pixels are released again so that a failed creation does not leave a
                    // block behind.
                    GfxDeviceFree(pRaster->m_pPixels);
                    pRaster->m_pPixels = nullptr;
                    return 0;
                }
            }
        }
    }
    // These copies are the reference for level 0. Lock computes each level from them and unlock
    // restores from them, so they have to be taken after the pixels are allocated and the stride
    // is known.
    pRaster->m_pSavedPixels = pRaster->m_pPixels;
    pRaster->m_iSavedWidth = pRaster->m_iWidth;
    pRaster->m_iSavedHeight = pRaster->m_iHeight;
    pRaster->m_iSavedStride = pRaster->m_iStride;
    return 1;
}

int GfxDeviceRasterDestroy(void*, void* a_pRaster, int)
{
    auto* pRaster = static_cast<GfxRaster*>(a_pRaster);
    // Such a raster does not own its pixels, so neither they nor the palette are freed. A
    // sub-raster points into another raster's block and depends on this flag, which
    // GfxDeviceRasterSubRaster does not set.
    if (pRaster->m_uFlags & GfxRasterDontAllocate)
        return 1;
    // A raster destroyed while locked frees its level-0 block.
    GfxDeviceFree(pRaster->m_pSavedPixels ? pRaster->m_pSavedPixels : pRaster->m_pPixels);
    // Both pointers refer to the same block, so both are cleared; a second destroy then cannot
    // free the old address.
    pRaster->m_pPixels = pRaster->m_pSavedPixels = nullptr;
    if (GfxIsPalettized(pRaster->m_uFormat))
    {
        GfxDeviceFree(pRaster->m_pPalette);
        pRaster->m_pPalette = nullptr;
    }
    return 1;
}

// Makes one mip level the raster's current one and returns its address. a_iLevelMode holds the
// level in bits 8 to 15 and the lock mode in bits 0 to 7, so 0x0200 combined with a mode locks
// level 2. The level is worked out from the saved fields, not the current ones, so the result does
// not depend on a level locked earlier.
int GfxDeviceRasterLock(void* a_pOut, void* a_pRaster, int a_iLevelMode)
{
    auto* pRaster = static_cast<GfxRaster*>(a_pRaster);
    const std::int32_t iLevel = (a_iLevelMode >> 8) & 0xFF;
    const std::int32_t iMode = a_iLevelMode & 0xFF;
    // A raster without area skips this block: the lock succeeds, but a_pOut is not written.
    // Callers therefore preset their pointer to null and test it as well as the result.
    if (pRaster->m_iSavedWidth != 0 && pRaster->m_iSavedHeight != 0)
    {
        // Levels past the last one the raster has would lie outside its block.
        const std::int32_t iLevels = (pRaster->m_uFormat & GfxRasterFormatByteMipmap)
                                         ? GfxDeviceMipLevelsFor(pRaster->m_iSavedWidth, pRaster->m_iSavedHeight)
                                         : 1;
        // The refusal comes before any field is changed, so a failed lock leaves the raster as it
        // was.
        if (iLevel >= iLevels)
        {
            GfxErrorSetCode(E_GFX_INVRASTERMIPLEVEL);
            return 0;
        }
        std::int64_t iOffset = GfxLevelOffset(pRaster->m_iSavedWidth, pRaster->m_iSavedHeight, pRaster->m_uFormat, iLevel);
        if (iOffset < 0)
        {
            GfxErrorSetCode(E_GFX_INVRASTERFORMAT);
            // A format without a texel size, such as a depth buffer's, still locks at the start of
            // its block, with the error code recorded.
            iOffset = 0;
        }
        // Without pixel memory there is no level to point at: null, not an
        // offset from null.
        pRaster->m_pPixels = pRaster->m_pSavedPixels ? pRaster->m_pSavedPixels + iOffset : nullptr;
        *static_cast<std::uint8_t**>(a_pOut) = pRaster->m_pPixels;
        pRaster->m_iWidth = std::max(1, pRaster->m_iSavedWidth >> iLevel);
        pRaster->m_iHeight = std::max(1, pRaster->m_iSavedHeight >> iLevel);
        // The shift follows how far the width really shrank, not the level number, because the
        // width stops at 1. A raster 4 texels wide with stride 16, locked at level 5, has width 1
        // and shifts by 2 - 0, giving 4; shifting by 5 would give 0.
        pRaster->m_iStride = pRaster->m_iSavedStride
                             >> (GfxHighestBit(pRaster->m_iSavedWidth) - GfxHighestBit(pRaster->m_iWidth));
    }
    if (iMode & GfxRasterLockRead)
        pRaster->m_uPrivateFlags |= GfxRasterPrivateLockedRead;
    if (iMode & GfxRasterLockWrite)
        pRaster->m_uPrivateFlags |= GfxRasterPrivateLockedWrite;
    return 1;
}

int GfxDeviceRasterUnlock(void*, void* a_pRaster, int)
{
    auto* pRaster = static_cast<GfxRaster*>(a_pRaster);
    // Taken before the next statement clears the flag, as it decides whether the mipmaps have to
    // be rebuilt.
    const bool bWritten = (pRaster->m_uPrivateFlags & GfxRasterPrivateLockedWrite) != 0;
    pRaster->m_uPrivateFlags &= std::uint8_t(~(GfxRasterPrivateLockedRead | GfxRasterPrivateLockedWrite));
    // The callback runs with the lock flags already cleared but with the pixels, size and stride
    // still those of the locked level. It is called only after a write lock on a raster whose
    // format asks for automatic mipmaps, and only if one is installed.
    if (bWritten && (pRaster->m_uFormat & GfxRasterFormatByteAutoMipmap))
        if (GfxMipmapGenerateFn pfnGenerate = GfxRasterGetMipmapCallback())
            pfnGenerate(pRaster, nullptr);
    // Returns the raster to level 0. Until this has run, width, height and stride describe the
    // locked level.
    pRaster->m_pPixels = pRaster->m_pSavedPixels;
    pRaster->m_iWidth = pRaster->m_iSavedWidth;
    pRaster->m_iHeight = pRaster->m_iSavedHeight;
    pRaster->m_iStride = pRaster->m_iSavedStride;
    return 1;
}

bool GfxPaletteLockAllowed(const GfxRaster* a_pRaster)
{
    return a_pRaster->m_uType == 0 || a_pRaster->m_uType == 4 || a_pRaster->m_uType == 5;
}

int GfxDeviceRasterLockPalette(void* a_pOut, void* a_pRaster, int a_iMode)
{
    auto* pRaster = static_cast<GfxRaster*>(a_pRaster);
    if (!GfxPaletteLockAllowed(pRaster))
    {
        GfxErrorSetCode(E_GFX_INVRASTERLOCKREQ);
        return 0;
    }
    pRaster->m_uPrivateFlags |= GfxRasterPrivatePaletteLocked;
    // The write flag is separate from the locked flag because the two image conversions test
    // different ones: storing an image needs the write flag, reading a raster back needs only the
    // locked flag.
    if (a_iMode & GfxRasterLockWrite)
        pRaster->m_uPrivateFlags |= GfxRasterPrivatePaletteWrite;
    *static_cast<std::uint8_t**>(a_pOut) = pRaster->m_pPalette;
    return 1;
}

int GfxDeviceRasterUnlockPalette(void*, void* a_pRaster, int)
{
    auto* pRaster = static_cast<GfxRaster*>(a_pRaster);
    if (!GfxPaletteLockAllowed(pRaster))
    {
        GfxErrorSetCode(E_GFX_INVRASTERLOCKREQ);
        return 0;
    }
    pRaster->m_uPrivateFlags &= std::uint8_t(~(GfxRasterPrivatePaletteLocked | GfxRasterPrivatePaletteWrite));
    return 1;
}

// Counts the full chain down to 1x1 for the current size, whether or not the format has the mipmap
// bit.
int GfxDeviceRasterGetMipLevels(void* a_pOut, void* a_pRaster, int)
{
    const auto* pRaster = static_cast<const GfxRaster*>(a_pRaster);
    *static_cast<std::int32_t*>(a_pOut) = GfxDeviceMipLevelsFor(pRaster->m_iWidth, pRaster->m_iHeight);
    return 1;
}

int GfxDeviceTextureSetRaster(void* a_pTexture, void* a_pRaster, int)
{
    // The raster is a texture's first field.
    *static_cast<GfxRaster**>(a_pTexture) = static_cast<GfxRaster*>(a_pRaster);
    // Only the link is replaced; the raster it pointed to before is not destroyed.
    return 1;
}

// Makes pSub a window onto its parent's pixels, without copying them. The caller sets the offsets
// and size of pSub beforehand; format, stride, depth and type come from the parent.
int GfxDeviceRasterSubRaster(void* a_pSub, void* a_pParent, int)
{
    auto* pSub = static_cast<GfxRaster*>(a_pSub);
    const auto* pParent = static_cast<const GfxRaster*>(a_pParent);
    pSub->m_uFormat = pParent->m_uFormat;
    pSub->m_iStride = pParent->m_iStride;
    pSub->m_iDepth = pParent->m_iDepth;
    pSub->m_uType = pParent->m_uType;
    // Follows at most one parent link. For a sub-raster of a sub-raster the offsets are thus
    // counted from the pixels of the parent's parent, not from the window in between.
    const GfxRaster* pTop = pParent->m_pParent ? pParent->m_pParent : pParent;
    // Whole rows first, then the texels within the row: offset (3, 2) at stride 256 and depth 32
    // gives 2*256 + 4*3 = 524.
    std::int64_t iOffset = std::int64_t(pSub->m_iOffsetY) * pTop->m_iStride;
    switch (pParent->m_iDepth)
    {
    case 4:
    case 8:
        // One byte per texel at both palette depths, so no division by two for depth 4. The
        // palette is shared with the owner, not copied.
        iOffset += pSub->m_iOffsetX;
        pSub->m_pPalette = pTop->m_pPalette;
        break;
    case 24: iOffset += 3 * std::int64_t(pSub->m_iOffsetX); break;
    case 32: iOffset += 4 * std::int64_t(pSub->m_iOffsetX); break;
    default: GfxErrorSetCode(E_GFX_INVRASTERFORMAT); return 0;
    }
    pSub->m_pPixels = pTop->m_pPixels ? pTop->m_pPixels + iOffset : nullptr;
    pSub->m_pSavedPixels = pSub->m_pPixels;
    pSub->m_iSavedWidth = pSub->m_iWidth;
    pSub->m_iSavedHeight = pSub->m_iHeight;
    pSub->m_iSavedStride = pSub->m_iStride;
    return 1;
}

// Describes the raster that would suit an image, without creating it. For a texture the caller's
// pixel format only has to be valid: the one returned follows the image's depth and whether it has
// transparency.
int GfxDeviceImageFindRasterFormat(void* a_pOut, void* a_pImage, int a_iFlags)
{
    auto* pDescription = static_cast<GfxRasterDescription*>(a_pOut);
    const auto* pImage = static_cast<const GfxImage*>(a_pImage);
    const std::uint32_t uFlags = std::uint32_t(a_iFlags);
    pDescription->m_iWidth = pImage->m_iWidth;
    pDescription->m_iHeight = pImage->m_iHeight;
    SGfxFormat oFormat{0, 0, 0, 0};
    if (!GfxDeviceRasterSetFormat(oFormat, uFlags))
        return 0;
    pDescription->m_uType = oFormat.m_uType;
    pDescription->m_uFlags = oFormat.m_uFlags;
    pDescription->m_uFormat = oFormat.m_uFormat;
    pDescription->m_iDepth = oFormat.m_iDepth;
    // Non-texture types keep the requested format; the image's contents are examined for textures
    // only.
    if (oFormat.m_uType <= 2)
        return 1;
    if (oFormat.m_uType != GfxRasterTypeTexture)
        return 0;
    if (uFlags & GfxRasterFormatMipmap)
    {
        // Rounds down to a power of two, so 100 becomes 64. The sign test keeps an empty side
        // empty, since 1 << 0 would turn it into 1.
        if (pDescription->m_iWidth > 0)
            pDescription->m_iWidth = 1 << GfxHighestBit(pDescription->m_iWidth);
        if (pDescription->m_iHeight > 0)
            pDescription->m_iHeight = 1 << GfxHighestBit(pDescription->m_iHeight);
    }
    // Whether any pixel is not opaque decides between 0x500 and 0x600.
    bool bAlpha = false;
    const bool bPalette = pImage->m_iDepth == 4 || pImage->m_iDepth == 8;
    // An image without pixels, or a palettized one without a palette, cannot be scanned and counts
    // as opaque.
    if (pImage->m_pPixels && (pImage->m_iDepth == 32 || (bPalette && pImage->m_pPalette)))
    {
        const std::uint8_t uMask = pImage->m_iDepth == 4 ? 0x0F : 0xFF;
        for (std::int32_t y = 0; y < pImage->m_iHeight && !bAlpha; ++y)
        {
            const std::uint8_t* pRow = pImage->m_pPixels + std::size_t(y) * pImage->m_iStride;
            // Alpha is the fourth byte, taken from the palette entry a texel uses or from the
            // texel itself. Unused palette entries do not count, and both loops stop at the first
            // value other than 255.
            for (std::int32_t x = 0; x < pImage->m_iWidth && !bAlpha; ++x)
                bAlpha = (bPalette ? pImage->m_pPalette[4 * (pRow[x] & uMask) + 3] : pRow[4 * x + 3]) != 255;
        }
    }
    std::uint32_t uPixelFormat = 0;
    if (pImage->m_iDepth == 4)
        uPixelFormat = GfxRasterFormatPal4 + (bAlpha ? 0x500 : 0x600);
    else if (pImage->m_iDepth == 8)
        uPixelFormat = GfxRasterFormatPal8 + (bAlpha ? 0x500 : 0x600);
    else if (pImage->m_iDepth == 32)
        uPixelFormat = bAlpha ? 0x500 : 0x600;
    // From the request only bits 4 and 7 of the format byte are kept; the palette bits and the
    // nibble come from the image. An opaque image of depth 32 thus gets nibble 6, and 24 bits,
    // even if 0x500 was asked for.
    pDescription->m_uFormat = std::uint8_t(((uFlags >> 8) & 0x90) | (uPixelFormat >> 8));
    // The depth the raster will have in this format.
    const std::uint8_t uFormat = pDescription->m_uFormat;
    if ((uFormat & 0x0F) == 5 || (uFormat & 0x0F) == 6)
        pDescription->m_iDepth = (uFormat & GfxRasterFormatBytePal4) ? 4
                                 : (uFormat & GfxRasterFormatBytePal8) ? 8
                                 : (uFormat & 0x0F) == 5               ? 32
                                                                       : 24;
    return 1;
}

// Stores one palette entry in the raster's palette (4 or 3 bytes).
void GfxStorePaletteEntry(std::uint8_t* a_pPalette, std::int32_t a_iIndex, const std::uint8_t* a_pColour, bool a_b4)
{
    std::memcpy(a_pPalette + (a_b4 ? 4 : 3) * a_iIndex, a_pColour, a_b4 ? 4 : 3);
}

// Writes an image into the raster, converting it to the raster's format. If the caller already
// holds a write lock, the image goes to the level that is locked; otherwise level 0 is locked and
// released here.
int GfxDeviceRasterSetImage(void* a_pRaster, void* a_pImage, int)
{
    auto* pRaster = static_cast<GfxRaster*>(a_pRaster);
    const auto* pImage = static_cast<const GfxImage*>(a_pImage);
    if (!pImage->m_pPixels)
    {
        GfxErrorSetCode(E_GFX_INVIMAGEFORMAT);
        return 0;
    }
    const bool bLockedHere = !(pRaster->m_uPrivateFlags & GfxRasterPrivateLockedWrite);
    std::uint8_t* pPixels = pRaster->m_pPixels;
    if (bLockedHere)
    {
        pPixels = nullptr;
        // The lock may succeed and still give no address, so the pointer is tested too. The flags
        // are then cleared by hand instead of through unlock, which would run the mipmap callback
        // for a write that never took place.
        if (!GfxDeviceRasterLock(&pPixels, pRaster, GfxRasterLockWrite) || !pPixels)
        {
            if (bLockedHere)
                pRaster->m_uPrivateFlags &= std::uint8_t(~(GfxRasterPrivateLockedRead | GfxRasterPrivateLockedWrite));
            return 0;
        }
    }
    if (!pPixels)
        return 0;
    // The image must not be larger than the raster (level).
    const std::int32_t iWidth = std::min(pImage->m_iWidth, pRaster->m_iWidth);
    const std::int32_t iHeight = std::min(pImage->m_iHeight, pRaster->m_iHeight);
    const std::uint32_t uPixelFormat = std::uint32_t(pRaster->m_uFormat & 0x0F) << 8;
    int iResult = 1;
    if (GfxIsPalettized(pRaster->m_uFormat))
    {
        // As with the pixels, a palette write lock held by the caller is used and left in place;
        // only a lock taken here is undone below.
        const bool bPaletteHere = !(pRaster->m_uPrivateFlags & GfxRasterPrivatePaletteWrite);
        std::uint8_t* pPalette = pRaster->m_pPalette;
        if (bPaletteHere && (!GfxDeviceRasterLockPalette(&pPalette, pRaster, 5) || !pPalette))
        {
            pRaster->m_uPrivateFlags &= std::uint8_t(~(GfxRasterPrivatePaletteLocked | GfxRasterPrivatePaletteWrite));
            iResult = 0;
        }
        else if (uPixelFormat != 0x500 && uPixelFormat != 0x600)
        {
            GfxErrorSetCode(E_GFX_INVRASTERFORMAT);
            iResult = 0;
        }
        else
        {
            const std::int32_t iEntries = GfxPaletteEntries(pRaster->m_uFormat);
            const std::int32_t iPaletteDepth = iEntries == 16 ? 4 : 8;
            const bool b4 = uPixelFormat == 0x500;
            // The indices can be taken over only if image and raster have the same palette depth.
            // Otherwise, say a 32-bit image or an 8-bit one for 16 entries, a new palette is built
            // from the image's colours.
            if (pImage->m_iDepth != iPaletteDepth)
            {
                auto pQuantizer = std::make_unique<GfxQuantizer>();
                std::uint8_t aPalette[256 * 4];
                if (!GfxQuantizerCreate(pQuantizer.get()) || !GfxQuantizerAddImage(pQuantizer.get(), pImage, 1.0f))
                    iResult = 0;
                else
                {
                    GfxQuantizerBuildPalette(aPalette, iEntries, pQuantizer.get());
                    // The image is mapped whole, then only what fits the raster (level) is kept,
                    // as the other paths keep it: a larger image must not write past its rows.
                    std::vector<std::uint8_t> vIndices(std::size_t(pImage->m_iWidth) * std::size_t(pImage->m_iHeight));
                    GfxQuantizerMapImage(vIndices.data(), pImage->m_iWidth, pQuantizer.get(), pImage);
                    for (std::int32_t y = 0; y < iHeight; ++y)
                        std::memcpy(pPixels + std::size_t(y) * pRaster->m_iStride,
                                    vIndices.data() + std::size_t(y) * std::size_t(pImage->m_iWidth), std::size_t(iWidth));
                    for (std::int32_t i = 0; i < iEntries; ++i)
                        GfxStorePaletteEntry(pPalette, i, aPalette + 4 * i, b4);
                }
                // Creation can fail before there are nodes to release, hence the test.
                if (pQuantizer->m_pNodes)
                    GfxQuantizerDestroy(pQuantizer.get());
            }
            else if (!pImage->m_pPalette)
            {
                GfxErrorSetCode(E_GFX_NULLP);
                iResult = 0;
            }
            else
            {
                // Reads 16 or 256 entries of 4 bytes from the image, so its palette has to be that
                // long whatever number of entries it uses. In format 0x600 the fourth byte is
                // dropped.
                for (std::int32_t i = 0; i < iEntries; ++i)
                    GfxStorePaletteEntry(pPalette, i, pImage->m_pPalette + 4 * i, b4);
                for (std::int32_t y = 0; y < iHeight; ++y)
                    std::memcpy(pPixels + std::size_t(y) * pRaster->m_iStride,
                                pImage->m_pPixels + std::size_t(y) * pImage->m_iStride, std::size_t(iWidth));
            }
            if (bPaletteHere)
                GfxDeviceRasterUnlockPalette(nullptr, pRaster, 0);
        }
    }
    else if (uPixelFormat != 0x500 && uPixelFormat != 0x600)
    {
        GfxErrorSetCode(E_GFX_INVRASTERFORMAT);
        iResult = 0;
    }
    else if (pImage->m_iDepth != 4 && pImage->m_iDepth != 8 && pImage->m_iDepth != 32)
    {
        GfxErrorSetCode(E_GFX_INVIMAGEDEPTH);
        iResult = 0;
    }
    else if (pImage->m_iDepth != 32 && !pImage->m_pPalette)
    {
        GfxErrorSetCode(E_GFX_NULLP);
        iResult = 0;
    }
    else
    {
        // True-colour target: every texel is written as its colour, copied directly from a 32-bit
        // image or looked up in the palette. With 3 bytes per texel the alpha is lost.
        const std::int32_t iBytes = uPixelFormat == 0x500 ? 4 : 3;
        // Depth-4 texels also fill a byte each; the mask keeps the index within 16 entries
        // whatever the upper four bits hold.
        const std::uint8_t uMask = pImage->m_iDepth == 4 ? 0x0F : 0xFF;
        for (std::int32_t y = 0; y < iHeight; ++y)
        {
            const std::uint8_t* pIn = pImage->m_pPixels + std::size_t(y) * pImage->m_iStride;
            std::uint8_t* pOut = pPixels + std::size_t(y) * pRaster->m_iStride;
            for (std::int32_t x = 0; x < iWidth; ++x)
            {
                const std::uint8_t* pColour = pImage->m_iDepth == 32 ? pIn + 4 * x : pImage->m_pPalette + 4 * (pIn[x] & uMask);
                std::memcpy(pOut + iBytes * x, pColour, std::size_t(iBytes));
            }
        }
    }
    // Done on the failure paths as well, so the raster does not stay locked; this is also where
    // automatic mipmaps are regenerated.
    if (bLockedHere)
        GfxDeviceRasterUnlock(nullptr, pRaster, 0);
    return iResult;
}

// Copies the raster, or the level the caller has locked for reading, into an image that already
// has pixels. The image may be larger than the raster but not smaller, and what lies outside the
// raster's area is not changed.
int GfxDeviceImageGetRaster(void* a_pImage, void* a_pRaster, int)
{
    auto* pImage = static_cast<GfxImage*>(a_pImage);
    auto* pRaster = static_cast<GfxRaster*>(a_pRaster);
    if (!pImage->m_pPixels)
    {
        GfxErrorSetCode(E_GFX_INVIMAGEFORMAT);
        return 0;
    }
    if (pImage->m_iWidth < pRaster->m_iWidth || pImage->m_iHeight < pRaster->m_iHeight)
        return 0;
    // This size test used the dimensions before the lock; with no lock held these are those of
    // level 0, the level locked here.
    const bool bLockedHere = !(pRaster->m_uPrivateFlags & GfxRasterPrivateLockedRead);
    std::uint8_t* pPixels = pRaster->m_pPixels;
    if (bLockedHere)
    {
        pPixels = nullptr;
        if (!GfxDeviceRasterLock(&pPixels, pRaster, GfxRasterLockRead) || !pPixels)
        {
            pRaster->m_uPrivateFlags &= std::uint8_t(~(GfxRasterPrivateLockedRead | GfxRasterPrivateLockedWrite));
            return 0;
        }
    }
    if (!pPixels)
        return 0;
    bool bPaletteHere = false;
    std::uint8_t* pPalette = pRaster->m_pPalette;
    int iResult = 1;
    if (GfxIsPalettized(pRaster->m_uFormat) && !(pRaster->m_uPrivateFlags & GfxRasterPrivatePaletteLocked))
    {
        bPaletteHere = true;
        if (!GfxDeviceRasterLockPalette(&pPalette, pRaster, GfxRasterLockRead) || !pPalette)
            iResult = 0;
    }
    const std::int32_t iWidth = pRaster->m_iWidth;
    const std::int32_t iHeight = pRaster->m_iHeight;
    // Shifts the format byte into flag position and drops the bits outside 0x6F00, so mipmapped
    // and plain rasters share a case: 0x85 becomes 0x8500 and then 0x500.
    const std::uint32_t uKind = (std::uint32_t(pRaster->m_uFormat) << 8) & 0x6F00;
    if (iResult)
    {
        switch (uKind)
        {
        case 0x500:
        case 0x600:
            if (pImage->m_iDepth != 32)
            {
                GfxErrorSetCode(E_GFX_INVIMAGEDEPTH);
                break;
            }
            for (std::int32_t y = 0; y < iHeight; ++y)
            {
                const std::uint8_t* pIn = pPixels + std::size_t(y) * pRaster->m_iStride;
                std::uint8_t* pOut = pImage->m_pPixels + std::size_t(y) * pImage->m_iStride;
                for (std::int32_t x = 0; x < iWidth; ++x)
                {
                    if (uKind == 0x500)
                        std::memcpy(pOut + 4 * x, pIn + 4 * x, 4);
                    else
                    {
                        std::memcpy(pOut + 4 * x, pIn + 3 * x, 3);
                        pOut[4 * x + 3] = 255;
                    }
                }
            }
            break;
        case 0x2500:
        case 0x2600:
        case 0x4500:
        case 0x4600:
        {
            // Bit 0x4000 marks the 16-entry palette. The entries are first widened to 4 bytes with
            // alpha 255 where none is stored, so the code after the loop needs to know only one
            // layout.
            const std::int32_t iEntries = (uKind & 0x4000) ? 16 : 256;
            const bool b4 = (uKind & 0x0F00) == 0x500;
            std::uint8_t aPalette[256 * 4];
            for (std::int32_t i = 0; i < iEntries; ++i)
            {
                std::memcpy(aPalette + 4 * i, pPalette + (b4 ? 4 : 3) * i, b4 ? 4 : 3);
                if (!b4)
                    aPalette[4 * i + 3] = 255;
            }
            // Indices fit unchanged into an 8-bit image, or into a 4-bit one if the raster has 16
            // entries. An 8-bit image can therefore take a 16-entry raster as it is.
            const bool bIndexCopy = pImage->m_iDepth == 8 || (iEntries == 16 && pImage->m_iDepth == 4);
            if (bIndexCopy && pImage->m_pPalette)
            {
                // Copies the smaller of the two palette sizes: an 8-bit image has room for 4 << 8
                // = 1024 bytes, but a 16-entry raster supplies 64, and the image's remaining
                // entries keep their old values.
                std::memcpy(pImage->m_pPalette, aPalette, std::size_t(4) << pImage->m_iDepth < std::size_t(iEntries) * 4
                                                              ? std::size_t(4) << pImage->m_iDepth
                                                              : std::size_t(iEntries) * 4);
                for (std::int32_t y = 0; y < iHeight; ++y)
                    std::memcpy(pImage->m_pPixels + std::size_t(y) * pImage->m_iStride,
                                pPixels + std::size_t(y) * pRaster->m_iStride, std::size_t(iWidth));
            }
            else if (pImage->m_iDepth == 32)
            {
                for (std::int32_t y = 0; y < iHeight; ++y)
                {
                    const std::uint8_t* pIn = pPixels + std::size_t(y) * pRaster->m_iStride;
                    std::uint8_t* pOut = pImage->m_pPixels + std::size_t(y) * pImage->m_iStride;
                    for (std::int32_t x = 0; x < iWidth; ++x)
                        std::memcpy(pOut + 4 * x, aPalette + 4 * (pIn[x] & (iEntries - 1)), 4);
                }
            }
            else
                GfxErrorSetCode(E_GFX_INVIMAGEDEPTH);
            break;
        }
        default: GfxErrorSetCode(E_GFX_INVRASTERFORMAT); iResult = 0;
        }
    }
    if (bPaletteHere)
        GfxDeviceRasterUnlockPalette(nullptr, pRaster, 0);
    if (bLockedHere)
        GfxDeviceRasterUnlock(nullptr, pRaster, 0);
    return iResult;
}

struct SGfxStandardEntry
{
    // Position in the table handed to the caller. It is a fixed number that the caller calls
    // through, so it must not follow the order of the list.
    int m_iIndex;
    GfxStandardFn m_pfn;
};
// The shared signature hides that arguments differ by entry: index 6 takes the image first and the
// raster second, index 7 the reverse. Indices 0 and 25 to 27 are not listed and keep the function
// that returns 0.
const SGfxStandardEntry s_aGfxStandardEntries[] = {
    {1, &GfxDeviceStandardYes},         {2, &GfxDeviceRgbToPixel},          {3, &GfxDevicePixelToRgb},
    {4, &GfxDeviceRasterCreate},        {5, &GfxDeviceRasterDestroy},       {6, &GfxDeviceImageGetRaster},
    {7, &GfxDeviceRasterSetImage},      {8, &GfxDeviceTextureSetRaster},    {9, &GfxDeviceImageFindRasterFormat},
    {10, &GfxDeviceStandardYes},        {11, &GfxDeviceStandardYes},        {12, &GfxDeviceRasterSubRaster},
    {13, &GfxDeviceStandardYes},        {14, &GfxDeviceStandardYes},        {15, &GfxDeviceRasterLock},
    {16, &GfxDeviceRasterUnlock},       {17, &GfxDeviceStandardYes},        {18, &GfxDeviceStandardYes},
    {19, &GfxDeviceStandardYes},        {20, &GfxDeviceStandardYes},        {21, &GfxDeviceStandardYes},
    {22, &GfxDeviceStandardYes},        {23, &GfxDeviceRasterLockPalette},  {24, &GfxDeviceRasterUnlockPalette},
    {28, &GfxDeviceRasterGetMipLevels},
};

// The device's standard function table of a_iCount entries: every entry the
// returns-0 function, then each function of the list whose index fits.
void GfxDeviceFillStandardFunctions(GfxStandardFn* a_pTable, int a_iCount)
{
    for (int i = 0; i < a_iCount && i < GfxStandardFunctionCount; ++i)
        a_pTable[i] = &GfxDeviceStandardNone;
    for (const SGfxStandardEntry& rEntry : s_aGfxStandardEntries)
        if (rEntry.m_iIndex < a_iCount)
            a_pTable[rEntry.m_iIndex] = rEntry.m_pfn;
}
} // namespace

GfxDevice* GfxDeviceGet()
{
    return &s_oGfxBuiltInDevice;
}

// Has to be called before the rasters that need pixels are created, as the setting is applied at
// creation and not at lock.
void GfxDeviceSetPixelMemory(bool a_bOn)
{
    s_bGfxDevicePixelMemory = a_bOn;
}

bool GfxDeviceHasPixelMemory()
{
    return s_bGfxDevicePixelMemory;
}

// Bytes per texel, with 0 meaning unknown. The palette test comes first since the nibble of a
// palettized format describes its palette entries: 0x25 gives 1 here, not 4.
std::int32_t GfxDevicePixelBytes(std::uint8_t a_uFormat)
{
    if (GfxIsPalettized(a_uFormat))
        return 1;
    switch (a_uFormat & 0x0F)
    {
    case 5: return 4;
    case 6: return 3;
    default: return 0;
    }
}

std::int32_t GfxDeviceMipLevelsFor(std::int32_t a_iWidth, std::int32_t a_iHeight)
{
    // The longer side decides, because the shorter one stays at 1 while the other goes on halving:
    // 8x4 gives 3 + 1 = 4 levels, 8x4, 4x2, 2x1 and 1x1.
    return GfxHighestBit(std::max(a_iWidth, a_iHeight)) + 1;
}

// Answers a request by its code, returning 1 if it was handled and 0 for an unknown code or a
// missing output pointer. What a_pOut must point to depends on the code: a device record, a
// function table, or an integer of 32 or 16 bits.
int GfxDeviceControl(int a_iCode, void* a_pOut, void* a_pIn, int a_iInteger)
{
    switch (a_iCode)
    {
    case 0:
    case 1:
    case 2:
    case 3:
    case 9: return 1;
    case 4:
        if (!a_pOut)
            return 0;
        *static_cast<GfxDevice*>(a_pOut) = s_oGfxBuiltInDevice;
        (void)a_pIn; // the engine's memory functions: reached through the current instance
        return 1;
    case 11:
        if (!a_pOut)
            return 0;
        // Here a_iInteger is the number of slots in the caller's table, which bounds what is
        // written.
        GfxDeviceFillStandardFunctions(static_cast<GfxStandardFn*>(a_pOut), a_iInteger);
        return 1;
    case 20:
        if (!a_pOut)
            return 0;
        *static_cast<std::int32_t*>(a_pOut) = 0;
        return 1;
    case 22:
        if (!a_pOut)
            return 0;
        *static_cast<std::uint16_t*>(a_pOut) = GfxBuiltInDeviceId;
        return 1;
    default: return 0;
    }
}
