// Textures read from image files along the image search path, and mip
// levels generated from level 0.

#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Textures/GfxFileSystem.h"
#include "Legacy/Graphics/Textures/GfxImage.h"
#include "Legacy/Graphics/Textures/GfxImageFile.h"
#include "Legacy/Graphics/Textures/GfxQuantizer.h"
#include "Legacy/Graphics/Textures/GfxTexture.h"

#include "Common/Files/oFileSystem.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace
{
// Counts the terminator, so the longest name held is 255 characters. Buffers passed to GfxCopyName
// and GfxTextureReadImage need this full size, because a resolved path longer than the asked name
// may be written back into them.
constexpr std::size_t GfxNameBufferSize = 256;
constexpr std::uint32_t GfxQuantizedImageHint = 0x30018;

// Copies a name into a 256-byte buffer; a longer one is cut at 255
// (E_GFX_STRING_TRUNCATION).
void GfxCopyName(char* a_pBuffer, const char* a_pName)
{
    // A null name becomes the empty text; for a mask name the readers below take that as having no
    // mask.
    const char* pName = a_pName ? a_pName : "";
    const std::size_t uLength = std::strlen(pName);
    if (uLength >= GfxNameBufferSize)
    {
        GfxErrorSetCode(E_GFX_STRING_TRUNCATION);
        std::memcpy(a_pBuffer, pName, GfxNameBufferSize - 1);
        a_pBuffer[GfxNameBufferSize - 1] = '\0';
        return;
    }
    // The terminator is copied too: at the longest uncut length of 255 this fills exactly 256
    // bytes.
    std::memcpy(a_pBuffer, pName, uLength + 1);
}

// Names come from data (texture chunks, dictionaries, fonts): they are looked
// for only inside the folders of the image search path. The name with each
// registered extension is resolved under each folder (an empty path is the
// current folder) by oResolvePathUnderRoot; absolute names, drive names and
// names that climb out are never found. The resolved path of the first file
// that exists replaces the name.
bool GfxResolveImageName(char* a_pBuffer)
{
    if (!*a_pBuffer || GfxFsIsAbsolutePath(a_pBuffer))
        return false;
    const char* pPath = GfxImageGetPath();
    std::string sPath = pPath ? pPath : "";
    const GfxImageModule* pModule = GfxImageModuleGet();
    if (!pModule)
        return false;
    // Walks the folders between semicolons. For "a;b" the first round takes "a" and sets uStart to
    // 2, the second finds no further semicolon, takes "b" and ends the search. An empty path gives
    // one round with ".".
    std::size_t uStart = 0;
    for (;;)
    {
        const std::size_t uEnd = sPath.find(';', uStart);
        std::string sFolder = sPath.substr(uStart, uEnd == std::string::npos ? std::string::npos : uEnd - uStart);
        if (sFolder.empty())
            sFolder.push_back('.');
        // Formats are tried inside each folder, so a file of any format in an earlier folder wins
        // over one in a later folder. Within a folder the order of the format list decides, the
        // lower-case form before the upper-case one.
        for (const GfxImageFileFormat* p = pModule->m_pFormatHead; p; p = p->m_pNext)
            for (const char* pForm : {p->m_acLower, p->m_acUpper})
            {
                // The format's text is appended and nothing is cut off, so the name is expected
                // without its extension.
                const std::string sName = std::string(a_pBuffer) + pForm;
                oCString sResolved;
                // A resolved path that would not fit the buffer with its terminator counts as not
                // found, and the search goes on with the next form.
                if (oResolvePathUnderRoot(oSStringRef(sFolder.c_str()), oSStringRef(sName.c_str()), sResolved, false)
                    && sResolved.Length() < GfxNameBufferSize)
                {
                    std::memcpy(a_pBuffer, sResolved.GetText(), sResolved.Length());
                    a_pBuffer[sResolved.Length()] = '\0';
                    return true;
                }
            }
        if (uEnd == std::string::npos)
            return false;
        uStart = uEnd + 1;
    }
}

// Makes an image of the same size as a_pLike with its pixels allocated but not yet filled; the
// caller maps the pixels, copies the palette and owns the result. Null leaves nothing behind to
// free.
GfxImage* GfxNewIndexedImage(const GfxImage* a_pLike, std::int32_t a_iBits)
{
    GfxImage* pImage = GfxImageCreate(a_pLike->m_iWidth, a_pLike->m_iHeight, a_iBits);
    if (pImage && !GfxImageAllocatePixels(pImage))
    {
        GfxImageDestroy(pImage);
        return nullptr;
    }
    (void)GfxQuantizedImageHint;
    return pImage;
}

bool GfxPaletteFormat(const GfxRaster* a_pRaster)
{
    return (a_pRaster->m_uFormat & (GfxRasterFormatBytePal4 | GfxRasterFormatBytePal8)) != 0;
}

// Only meaningful when GfxPaletteFormat holds: a raster without a palette would answer 8 as well.
std::int32_t GfxPaletteBits(const GfxRaster* a_pRaster)
{
    return (a_pRaster->m_uFormat & GfxRasterFormatBytePal4) ? 4 : 8;
}

// The texture of a raster filled from an image, named as asked.
GfxTexture* GfxWrapRaster(GfxRaster* a_pRaster, const char* a_pName, const char* a_pMask)
{
    GfxTexture* pTexture = GfxTextureCreate(a_pRaster);
    if (!pTexture)
    {
        GfxRasterDestroy(a_pRaster);
        return nullptr;
    }
    // The texture gets the names that were asked for, not the resolved paths, so that a later
    // lookup by the same name can match it. GfxTextureSetName cuts them at 31 characters.
    GfxTextureSetName(pTexture, a_pName);
    GfxTextureSetMaskName(pTexture, a_pMask ? a_pMask : "");
    return pTexture;
}

// Fills the raster from the image through the device's standard function 7; for one level among
// several, the caller locks that level first. The gamma mark goes over to the raster so that
// GfxMipmapGenerateDefault, reading the pixels back, knows they are already corrected. The mark is
// set here but not cleared.
bool GfxFillLevel(GfxRaster* a_pRaster, GfxImage* a_pImage)
{
    if (!GfxDeviceStandard(7, a_pRaster, a_pImage, 0))
        return false;
    if (a_pImage->m_uFlags & GfxImageGammaCorrected)
        a_pRaster->m_uPrivateFlags |= GfxRasterPrivateGamma;
    return true;
}
} // namespace

// Gives levels 1 to 15 one hexadecimal digit, for example '2' for 2 and 'a' for 10. Level 0 and
// levels above 15 give the null character, which callers read as no suffix.
char GfxTextureMipmapLevelDigit(std::int32_t a_iLevel)
{
    return a_iLevel >= 1 && a_iLevel <= 15 ? "0123456789abcdef"[a_iLevel] : '\0';
}

// Appends 'm' and the level digit: "wall" at level 2 becomes "wallm2", at level 10 "wallma", and
// at level 0 it stays "wall". A name too long for the two extra characters is left unchanged, and
// the answer is 1 in each case.
int GfxTextureMipmapNameDefault(char* a_pName, char* a_pMaskName, std::uint8_t a_uLevel, std::uint32_t)
{
    const char cDigit = GfxTextureMipmapLevelDigit(a_uLevel);
    if (!cDigit)
        return 1;
    const char acSuffix[3] = {'m', cDigit, '\0'};
    if (a_pName && std::strlen(a_pName) + 2 < GfxNameBufferSize)
        std::strcat(a_pName, acSuffix);
    // An empty mask name must stay empty: with a suffix it would become the name of a file to look
    // for.
    if (a_pMaskName && *a_pMaskName && std::strlen(a_pMaskName) + 2 < GfxNameBufferSize)
        std::strcat(a_pMaskName, acSuffix);
    return 1;
}

// Both names are overwritten by their resolved paths. The size works in two ways: with a zero
// width or height the size, depth and format are chosen here from the image and handed back;
// otherwise the image is resampled to the size given, and depth and format are left untouched. The
// caller owns the returned image.
GfxImage* GfxTextureReadImage(char* a_pName, char* a_pMaskName, std::uint32_t a_uFlags, std::int32_t* a_piWidth,
                              std::int32_t* a_piHeight, std::int32_t* a_piDepth, std::uint32_t* a_puFormat)
{
    if (!GfxResolveImageName(a_pName))
        return nullptr;
    // A mask that is named but not found fails the whole read; the image is not returned without
    // it.
    if (a_pMaskName && *a_pMaskName && !GfxResolveImageName(a_pMaskName))
        return nullptr;
    GfxImage* pImage = GfxImageReadMasked(a_pName, a_pMaskName);
    if (!pImage)
        return nullptr;
    if (*a_piWidth == 0 || *a_piHeight == 0)
    {
        if (!GfxImageFindRasterFormat(pImage, a_uFlags, a_piWidth, a_piHeight, a_piDepth, a_puFormat))
        {
            GfxImageDestroy(pImage);
            GfxErrorSetCode(E_GFX_INVIMAGEFORMAT);
            return nullptr;
        }
    }
    if (pImage->m_iWidth == *a_piWidth && pImage->m_iHeight == *a_piHeight)
        return pImage;
    // Remembered now because the source image is destroyed before the depth is needed. A 4 or 8
    // bit source is quantized back to its own depth after resampling.
    const std::int32_t iDepth = pImage->m_iDepth;
    GfxImage* pResampled = GfxImageResample(pImage, *a_piWidth, *a_piHeight);
    GfxImageDestroy(pImage);
    if (!pResampled)
        return nullptr;
    if ((iDepth == 4 || iDepth == 8) && !GfxImageQuantize(&pResampled, iDepth))
    {
        // GfxImageQuantize leaves its image in place when it fails, so the resampled one is still
        // ours to destroy.
        GfxImageDestroy(pResampled);
        return nullptr;
    }
    return pResampled;
}

// Reads one image, makes a raster of the size and format chosen for it, and fills it as a single
// level. The image is destroyed on each path once the raster is filled or the read has failed; the
// raster ends up owned by the texture.
GfxTexture* GfxTextureReadPlain(const char* a_pName, const char* a_pMaskName)
{
    char acName[GfxNameBufferSize], acMask[GfxNameBufferSize];
    GfxCopyName(acName, a_pName);
    GfxCopyName(acMask, a_pMaskName);
    GfxTextureGenerateMipmapName(acName, acMask, 0, 4);
    std::int32_t iWidth = 0, iHeight = 0, iDepth = 0;
    std::uint32_t uFormat = 0;
    GfxImage* pImage = GfxTextureReadImage(acName, acMask, 4, &iWidth, &iHeight, &iDepth, &uFormat);
    if (!pImage)
        return nullptr;
    GfxRaster* pRaster = GfxRasterCreate(iWidth, iHeight, iDepth, uFormat);
    if (!pRaster)
    {
        GfxImageDestroy(pImage);
        return nullptr;
    }
    std::uint8_t aPalette[256 * 4];
    // The created raster's format is asked, not the uFormat requested, since it is the raster that
    // decides whether indices and a palette are needed.
    if (GfxPaletteFormat(pRaster))
    {
        GfxImage* apImages[1] = {pImage};
        if (!GfxImageQuantizeShared(aPalette, nullptr, apImages, 1, GfxPaletteBits(pRaster)))
        {
            GfxImageDestroy(pImage);
            GfxRasterDestroy(pRaster);
            return nullptr;
        }
        // Quantizing may have destroyed the image and put a new one in its slot, so the old
        // pointer must not be used after this.
        pImage = apImages[0];
    }
    GfxImageGammaCorrect(pImage);
    const bool bFilled = GfxFillLevel(pRaster, pImage);
    GfxImageDestroy(pImage);
    if (!bFilled)
    {
        GfxRasterDestroy(pRaster);
        return nullptr;
    }
    return GfxWrapRaster(pRaster, a_pName, a_pMaskName);
}

GfxTexture* GfxTextureReadMipmapped(const char* a_pName, const char* a_pMaskName)
{
    // The two flag words differ in bit 0x1000, which is asked for when automatic mipmapping is on.
    const std::uint32_t uFlags = GfxTextureGetAutoMipmapping() ? 0x9004u : 0x8004u;
    char acName[GfxNameBufferSize], acMask[GfxNameBufferSize];
    GfxCopyName(acName, a_pName);
    GfxCopyName(acMask, a_pMaskName);
    GfxTextureGenerateMipmapName(acName, acMask, 0, uFlags);
    std::int32_t iWidth = 0, iHeight = 0, iDepth = 0;
    std::uint32_t uFormat = 0;
    GfxImage* pImage = GfxTextureReadImage(acName, acMask, uFlags, &iWidth, &iHeight, &iDepth, &uFormat);
    if (!pImage)
        return nullptr;
    GfxRaster* pRaster = GfxRasterCreate(iWidth, iHeight, iDepth, uFormat);
    if (!pRaster)
    {
        GfxImageDestroy(pImage);
        return nullptr;
    }
    // The raster may come without mip levels although they were requested. It is then filled as a
    // single level and no level files are looked for.
    if (!(pRaster->m_uFormat & GfxRasterFormatByteMipmap))
    {
        GfxImageGammaCorrect(pImage);
        const bool bFilled = GfxFillLevel(pRaster, pImage);
        GfxImageDestroy(pImage);
        if (!bFilled)
        {
            GfxRasterDestroy(pRaster);
            return nullptr;
        }
        return GfxWrapRaster(pRaster, a_pName, a_pMaskName);
    }
    // With automatic mipmapping just the level 0 image is handed over, and the files named for the
    // other levels are not read.
    if (pRaster->m_uFormat & GfxRasterFormatByteAutoMipmap)
    {
        const bool bFilled = GfxRasterSetImage(pRaster, pImage) != nullptr;
        GfxImageDestroy(pImage);
        if (!bFilled)
        {
            GfxRasterDestroy(pRaster);
            return nullptr;
        }
        return GfxWrapRaster(pRaster, a_pName, a_pMaskName);
    }
    // Levels from files of their own.
    const std::int32_t iLevels = std::clamp(GfxRasterGetMipLevelCount(pRaster), 1, 16);
    // Sixteen slots match the clamp above, so the loops below stay inside the array whatever level
    // count the raster reports.
    GfxImage* apImages[16] = {pImage};
    // Destroys the first a_iMade images and the raster. A level that fails to read passes its own
    // index: failing at level 3 frees images 0, 1 and 2.
    auto fnFail = [&](std::int32_t a_iMade) {
        for (std::int32_t k = 0; k < a_iMade; ++k)
            GfxImageDestroy(apImages[k]);
        GfxRasterDestroy(pRaster);
        return static_cast<GfxTexture*>(nullptr);
    };
    for (std::int32_t i = 1; i < iLevels; ++i)
    {
        // The names are copied afresh each round because the previous read replaced them with full
        // paths, to which the next level's suffix must not be added.
        GfxCopyName(acName, a_pName);
        GfxCopyName(acMask, a_pMaskName);
        GfxTextureGenerateMipmapName(acName, acMask, std::uint8_t(i), uFlags);
        // While a level is locked, the raster's width and height are those of that level: a
        // 256x128 raster shows 128x64 at level 1. Passing this non-zero size makes
        // GfxTextureReadImage resample a file of another size to fit.
        GfxRasterLock(GfxRasterLockWrite | GfxRasterLockNoFetch, pRaster, i);
        std::int32_t iLevelWidth = pRaster->m_iWidth, iLevelHeight = pRaster->m_iHeight, iLevelDepth = 0;
        std::uint32_t uLevelFormat = 0;
        GfxRasterUnlock(pRaster);
        apImages[i] = GfxTextureReadImage(acName, acMask, uFlags, &iLevelWidth, &iLevelHeight, &iLevelDepth, &uLevelFormat);
        if (!apImages[i])
            return fnFail(i);
    }
    std::uint8_t aPalette[256 * 4];
    if (GfxPaletteFormat(pRaster))
    {
        // All levels are quantized together, because they have to share one palette.
        if (!GfxImageQuantizeShared(aPalette, nullptr, apImages, iLevels, GfxPaletteBits(pRaster)))
            return fnFail(iLevels);
        GfxImageGammaCorrect(apImages[0]);
    }
    else
        for (std::int32_t i = 0; i < iLevels; ++i)
            GfxImageGammaCorrect(apImages[i]);
    for (std::int32_t i = 0; i < iLevels; ++i)
    {
        if (GfxRasterLock(GfxRasterLockWrite | GfxRasterLockNoFetch, pRaster, i))
        {
            const bool bFilled = GfxFillLevel(pRaster, apImages[i]);
            GfxRasterUnlock(pRaster);
            if (!bFilled)
            {
                // Images below i were already destroyed by earlier rounds, so this frees from i
                // on; fnFail would free the earlier ones a second time.
                for (std::int32_t k = i; k < iLevels; ++k)
                    GfxImageDestroy(apImages[k]);
                GfxRasterDestroy(pRaster);
                return nullptr;
            }
        }
        else
            GfxRasterUnlock(pRaster);
        GfxImageDestroy(apImages[i]);
    }
    return GfxWrapRaster(pRaster, a_pName, a_pMaskName);
}

// The choice follows the module's mipmapping flag at the moment of the call. GfxTextureStreamRead
// sets that flag from the stream's filter word before it asks for the texture.
GfxTexture* GfxTextureReadDefault(const char* a_pName, const char* a_pMaskName)
{
    return GfxTextureGetMipmapping() ? GfxTextureReadMipmapped(a_pName, a_pMaskName)
                                     : GfxTextureReadPlain(a_pName, a_pMaskName);
}

// Fills the raster's mip levels from a_pImage or, when it is null, from the raster's own pixels
// read back at 32 bits. bOwnSource records whether the working image was made here and has to be
// freed. Answers the raster, or null on failure.
GfxRaster* GfxMipmapGenerateDefault(GfxRaster* a_pRaster, GfxImage* a_pImage)
{
    GfxImage* pSource = a_pImage;
    bool bOwnSource = false;
    if (!pSource)
    {
        pSource = GfxImageCreate(a_pRaster->m_iWidth, a_pRaster->m_iHeight, 32);
        if (!pSource || !GfxImageAllocatePixels(pSource) || !GfxDeviceStandard(6, pSource, a_pRaster, 0))
        {
            GfxImageDestroy(pSource);
            return nullptr;
        }
        if (a_pRaster->m_uPrivateFlags & GfxRasterPrivateGamma)
            pSource->m_uFlags |= GfxImageGammaCorrected;
        bOwnSource = true;
    }
    else if (pSource->m_iDepth != 32)
    {
        // Resampling works from a 32-bit copy; the caller's image keeps its depth and stays the
        // caller's.
        GfxImage* pCopy = GfxImageCreate(pSource->m_iWidth, pSource->m_iHeight, 32);
        if (!pCopy || !GfxImageAllocatePixels(pCopy) || !GfxImageCopy(pCopy, pSource))
        {
            GfxImageDestroy(pCopy);
            return nullptr;
        }
        pSource = pCopy;
        bOwnSource = true;
    }
    // The automatic bit is taken off while the levels are locked and filled one by one. fnDone
    // puts it back, so each exit from here on has to go through fnDone.
    const std::uint8_t uAuto = a_pRaster->m_uFormat & GfxRasterFormatByteAutoMipmap;
    a_pRaster->m_uFormat &= std::uint8_t(~GfxRasterFormatByteAutoMipmap);
    std::int32_t iCount = (a_pRaster->m_uFormat & GfxRasterFormatByteMipmap) ? GfxRasterGetMipLevelCount(a_pRaster) : 1;
    iCount = std::clamp(iCount, 1, 16);
    GfxImage* apImages[16] = {pSource};
    auto fnDone = [&](GfxRaster* a_pResult) {
        for (std::int32_t k = 0; k < iCount; ++k)
            if (apImages[k] && (k != 0 || bOwnSource))
                GfxImageDestroy(apImages[k]);
        a_pRaster->m_uFormat |= uAuto;
        return a_pResult;
    };
    for (std::int32_t i = 1; i < iCount; ++i)
    {
        // Each level is resampled from level 0 rather than from the level above it, at the size
        // the raster shows while that level is locked. A level that cannot be locked leaves its
        // slot null, which ends the work with null.
        if (GfxRasterLock(GfxRasterLockRead, a_pRaster, i))
            apImages[i] = GfxImageResample(pSource, a_pRaster->m_iWidth, a_pRaster->m_iHeight);
        GfxRasterUnlock(a_pRaster);
        if (!apImages[i])
            return fnDone(nullptr);
    }
    if (!GfxPaletteFormat(a_pRaster))
    {
        for (std::int32_t i = 0; i < iCount; ++i)
            GfxImageGammaCorrect(apImages[i]);
    }
    else
    {
        std::uint8_t aPalette[256 * 4];
        // Quantizing destroys the images it replaces. The caller's image is not ours to destroy,
        // so it is named as the one to keep.
        GfxImage* pKeep = bOwnSource ? nullptr : pSource;
        if (!GfxImageQuantizeShared(aPalette, pKeep, apImages, iCount, GfxPaletteBits(a_pRaster)))
            return fnDone(nullptr);
        if (apImages[0] != pSource)
            bOwnSource = true; // the quantized copy of level 0 is ours
        GfxImageGammaCorrect(apImages[0]);
    }
    for (std::int32_t i = 0; i < iCount; ++i)
    {
        if (GfxRasterLock(GfxRasterLockWrite | GfxRasterLockNoFetch, a_pRaster, i))
            GfxRasterSetImage(a_pRaster, apImages[i]);
        GfxRasterUnlock(a_pRaster);
    }
    return fnDone(a_pRaster);
}

// Brings the images to one palette of 16 or 256 entries, written to a_pPalette, which must hold 64
// bytes for 4 bits and 1024 for 8. Replaced images are destroyed, except a_pKeep, and their slots
// in a_ppImages take the new ones.
int GfxImageQuantizeShared(std::uint8_t* a_pPalette, GfxImage* a_pKeep, GfxImage** a_ppImages, std::int32_t a_iCount,
                           std::int32_t a_iBits)
{
    if (a_iCount < 1 || (a_iBits != 4 && a_iBits != 8))
        return 0;
    const std::size_t uPaletteBytes = std::size_t(4) << a_iBits;
    bool bShared = a_ppImages[0]->m_pPalette != nullptr && a_ppImages[0]->m_iDepth >= a_iBits;
    for (std::int32_t i = 1; i < a_iCount && bShared; ++i)
        bShared = a_ppImages[i]->m_pPalette && a_ppImages[i]->m_iDepth >= a_iBits
                  && std::memcmp(a_ppImages[i]->m_pPalette, a_ppImages[0]->m_pPalette, uPaletteBytes) == 0;
    // Images whose palettes already agree are kept as they are, and only the palette is handed
    // out.
    if (bShared)
    {
        std::memcpy(a_pPalette, a_ppImages[0]->m_pPalette, uPaletteBytes);
        return 1;
    }
    auto pQuantizer = std::make_unique<GfxQuantizer>();
    if (!GfxQuantizerCreate(pQuantizer.get()))
        return 0;
    // Every image is added before the palette is built, so its colours are drawn from all levels
    // and not from level 0 alone.
    for (std::int32_t i = 0; i < a_iCount; ++i)
        GfxQuantizerAddImage(pQuantizer.get(), a_ppImages[i], 1.0f);
    GfxQuantizerBuildPalette(a_pPalette, 1 << a_iBits, pQuantizer.get());
    int iResult = 1;
    for (std::int32_t i = 0; i < a_iCount; ++i)
    {
        GfxImage* pNew = GfxNewIndexedImage(a_ppImages[i], a_iBits);
        if (!pNew)
        {
            // Slots before this one hold new images and the rest still hold their old ones. Each
            // slot stays valid, so the caller can destroy the whole array.
            iResult = 0;
            break;
        }
        GfxQuantizerMapImage(pNew->m_pPixels, pNew->m_iStride, pQuantizer.get(), a_ppImages[i]);
        // Every level shares the caller's palette; the new image's own block
        // keeps room for one, which stays unused.
        std::memcpy(pNew->m_pPalette, a_pPalette, uPaletteBytes);
        pNew->m_uFlags |= a_ppImages[i]->m_uFlags & GfxImageGammaCorrected;
        if (a_ppImages[i] != a_pKeep)
            GfxImageDestroy(a_ppImages[i]);
        a_ppImages[i] = pNew;
    }
    GfxQuantizerDestroy(pQuantizer.get());
    return iResult;
}

// Quantizes a single image to a palette of its own. On success the old image is destroyed and
// *a_ppImage points to the new one; on failure it is untouched and still the caller's. a_iBits is
// not checked here: the palette buffer has room for at most 8.
int GfxImageQuantize(GfxImage** a_ppImage, std::int32_t a_iBits)
{
    auto pQuantizer = std::make_unique<GfxQuantizer>();
    if (!GfxQuantizerCreate(pQuantizer.get()))
        return 0;
    GfxQuantizerAddImage(pQuantizer.get(), *a_ppImage, 1.0f);
    std::uint8_t aPalette[256 * 4];
    GfxQuantizerBuildPalette(aPalette, 1 << a_iBits, pQuantizer.get());
    GfxImage* pNew = GfxNewIndexedImage(*a_ppImage, a_iBits);
    if (!pNew)
    {
        GfxQuantizerDestroy(pQuantizer.get());
        return 0;
    }
    GfxQuantizerMapImage(pNew->m_pPixels, pNew->m_iStride, pQuantizer.get(), *a_ppImage);
    std::memcpy(pNew->m_pPalette, aPalette, std::size_t(4) << a_iBits);
    GfxImageDestroy(*a_ppImage);
    *a_ppImage = pNew;
    GfxQuantizerDestroy(pQuantizer.get());
    return 1;
}
