/*
 * Reads, measures and writes textures and texture dictionaries as chunks. When reading images, the
 * levels are loaded first and turned into a raster, then the texture is made from its own chunk,
 * given the raster, extended by its extension chunk and put into the current dictionary. Writing
 * takes two walks over the dictionary: one adds up the length that the chunk header needs, the
 * next writes the textures and compares their number with the count already written. Extension
 * callbacks may destroy what is being worked on, so life anchors and guards are consulted after
 * them. A size of 0 means failure throughout.
 */
#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Core/GfxGuardedWalk.h"
#include "Legacy/Graphics/Core/GfxStream.h"
#include "Legacy/Graphics/Textures/GfxImage.h"
#include "Legacy/Graphics/Textures/GfxTexture.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace
{
constexpr std::uint32_t GfxLevelArrayHint = 0x101B3;
constexpr std::uint32_t GfxLevelImagesHint = 0x301B3;
// A texture has at most one level per bit of the largest side an image chunk may have.
constexpr std::uint32_t GfxMaxLevels = 16;

// Mipmapping flags of the texture module, set while one texture is read.
struct SGfxMipmapScope
{
    // The member initialisers save the module's flags on construction and the destructor puts them
    // back, on early returns too. The object has to live as long as the reads that depend on the
    // flags set by Set.
    std::int32_t m_iMipmapping = GfxTextureGetMipmapping();
    std::int32_t m_iAuto = GfxTextureGetAutoMipmapping();
    void Set(std::uint32_t a_uWord)
    {
        // Filters 3 to 6 switch mipmapping on, and bit 0x10000 then switches the automatic kind
        // off. Thus 0x1106 sets both flags, 0x11106 sets mipmapping alone, and 0x1101 clears both.
        // GfxTextureStreamWrite sets that bit for a raster that does not mipmap automatically.
        const std::uint32_t uFilter = a_uWord & 0xFF;
        const bool bMip = uFilter >= 3 && uFilter <= 6;
        GfxTextureSetMipmapping(bMip ? 1 : 0);
        GfxTextureSetAutoMipmapping(bMip && !(a_uWord & 0x10000) ? 1 : 0);
    }
    ~SGfxMipmapScope()
    {
        GfxTextureSetMipmapping(m_iMipmapping);
        GfxTextureSetAutoMipmapping(m_iAuto);
    }
};

// Reads the struct chunk's filtering word: its first 4 bytes (the rest of a
// longer struct is skipped). V addressing 0 takes the U addressing.
bool GfxReadTextureWord(GfxStream* a_pStream, std::uint32_t& a_ruWord, std::uint32_t* a_puStructLength)
{
    std::uint32_t uLength = 0;
    if (!GfxStreamFindChunk(a_pStream, GfxChunkStruct, &uLength, nullptr))
        return false;
    // The length is tested first: below 4, the subtraction for the skip would wrap to a huge
    // count.
    if (uLength < 4 || !GfxStreamReadExact(a_pStream, &a_ruWord, 4) || !GfxStreamSkip(a_pStream, uLength - 4))
        return false;
    // For example 0x0301 becomes 0x3301, while 0x1101 already has a V addressing and stays as it
    // is.
    if ((a_ruWord & 0xF000) == 0)
        a_ruWord |= (a_ruWord & 0x0F00) << 4;
    if (a_puStructLength)
        *a_puStructLength = uLength;
    return true;
}

// Accepts a null array and null slots, so it can clean up an array filled in part or one whose
// images were already used up. It frees the array as well.
void GfxDestroyImages(GfxImage** a_ppImages, std::uint32_t a_uCount)
{
    if (!a_ppImages)
        return;
    for (std::uint32_t i = 0; i < a_uCount; ++i)
        if (a_ppImages[i])
        {
            GfxImageDestroy(a_ppImages[i]);
            a_ppImages[i] = nullptr;
        }
    GfxFree(a_ppImages);
}

// Reads N level images (image chunks). Null when one fails.
GfxImage** GfxReadLevelImages(GfxStream* a_pStream, std::uint32_t a_uCount)
{
    auto** ppImages = static_cast<GfxImage**>(GfxMalloc(sizeof(GfxImage*) * a_uCount, GfxLevelArrayHint));
    if (!ppImages)
        return nullptr;
    // Zeroed before the first read, so that a failure at any level can pass the full count to
    // GfxDestroyImages.
    std::memset(static_cast<void*>(ppImages), 0, sizeof(GfxImage*) * a_uCount);
    for (std::uint32_t i = 0; i < a_uCount; ++i)
    {
        std::uint32_t uLength = 0;
        if (!GfxStreamFindChunk(a_pStream, GfxChunkImage, &uLength, nullptr))
        {
            GfxDestroyImages(ppImages, a_uCount);
            return nullptr;
        }
        ppImages[i] = GfxImageStreamReadSized(a_pStream, uLength);
        // An image marked as corrected is not corrected a second time; one that cannot be
        // corrected fails the whole array.
        if (!ppImages[i] || (!(ppImages[i]->m_uFlags & GfxImageGammaCorrected) && !GfxImageGammaCorrect(ppImages[i])))
        {
            GfxDestroyImages(ppImages, a_uCount);
            return nullptr;
        }
    }
    return ppImages;
}

// Steps shared by both layouts: a raster for the level images, filled level
// by level. Null (images destroyed) on failure.
GfxRaster* GfxRasterFromLevels(GfxImage** a_ppImages, std::uint32_t a_uCount, std::uint32_t a_uFlags)
{
    // Images that have been written into the raster are destroyed and their slots set to null. The
    // array and whatever is left in it stay with the caller, who runs GfxDestroyImages on it
    // whether this succeeds or not.
    GfxImage* pLevel0 = a_ppImages[0];
    std::int32_t iWidth = pLevel0->m_iWidth, iHeight = pLevel0->m_iHeight, iDepth = pLevel0->m_iDepth;
    std::uint32_t uFormat = a_uFlags;
    std::int32_t iDescribedDepth = 0;
    if (GfxImageFindRasterFormat(pLevel0, a_uFlags, &iWidth, &iHeight, &iDescribedDepth, &uFormat))
    {
        iDepth = iDescribedDepth;
        // The requested flags are combined in again so that the mipmap request holds whatever
        // format the lookup gave.
        uFormat = a_uFlags | uFormat;
    }
    else
    {
        // The failed lookup may have changed these variables, so all of them are set again from
        // the image itself.
        iWidth = pLevel0->m_iWidth;
        iHeight = pLevel0->m_iHeight;
        iDepth = pLevel0->m_iDepth;
        uFormat = a_uFlags;
    }
    GfxRaster* pRaster = GfxRasterCreate(iWidth, iHeight, iDepth, uFormat);
    if (!pRaster)
        return nullptr;
    // The raster may be of another size than the image. The images are then resampled to the
    // raster's levels before they are written.
    if (pRaster->m_iWidth != pLevel0->m_iWidth || pRaster->m_iHeight != pLevel0->m_iHeight)
    {
        // The resampled images are not written to an 8-bit raster: it is made again at 32 bits, or
        // at 16 bits when that is refused.
        if (iDepth == 8)
        {
            GfxRasterDestroy(pRaster);
            pRaster = GfxRasterCreate(iWidth, iHeight, 32, a_uFlags | 0x500);
            if (!pRaster)
                pRaster = GfxRasterCreate(iWidth, iHeight, 16, a_uFlags | 0x100);
            if (!pRaster)
                return nullptr;
        }
        const std::int32_t iLevels = GfxRasterGetMipLevelCount(pRaster);
        // Each level halves both sides, with 1 as the least: an 8x2 raster takes images of 8x2,
        // 4x1, 2x1 and 1x1.
        std::int32_t iLevelWidth = pRaster->m_iWidth, iLevelHeight = pRaster->m_iHeight;
        for (std::uint32_t i = 0; i < a_uCount && std::int32_t(i) < iLevels; ++i)
        {
            GfxImage* pResampled = GfxImageResample(a_ppImages[i], iLevelWidth, iLevelHeight);
            if (!pResampled)
            {
                GfxRasterDestroy(pRaster);
                return nullptr;
            }
            // The slot is replaced at once, so if a later level fails the array still holds valid
            // images for the caller to destroy.
            GfxImageDestroy(a_ppImages[i]);
            a_ppImages[i] = pResampled;
            iLevelWidth = std::max(1, iLevelWidth >> 1);
            iLevelHeight = std::max(1, iLevelHeight >> 1);
        }
    }
    // With two or more images the levels come from the stream, so the automatic bit is taken off
    // while they are written and put back afterwards. With a single image the bit stays on during
    // the write.
    const std::uint8_t uAuto = pRaster->m_uFormat & GfxRasterFormatByteAutoMipmap;
    if (a_uCount >= 2)
        pRaster->m_uFormat &= std::uint8_t(~GfxRasterFormatByteAutoMipmap);
    // A raster without mip levels takes just the first image. Otherwise the loop stops at the
    // smaller of the two counts: 10 images for a raster of 8 levels fill 8, and the last two are
    // left for the caller to destroy.
    std::int32_t iWrite = 1;
    if (pRaster->m_uFormat & GfxRasterFormatByteMipmap)
        iWrite = std::max(0, GfxRasterGetMipLevelCount(pRaster));
    bool bOk = true;
    for (std::int32_t i = 0; bOk && std::uint32_t(i) < a_uCount && i < iWrite; ++i)
    {
        std::uint8_t* pPixels = GfxRasterLock(GfxRasterLockWrite, pRaster, i);
        if (!pPixels)
        {
            GfxRasterUnlock(pRaster);
            bOk = false;
            break;
        }
        bOk = GfxDeviceStandard(7, pRaster, a_ppImages[i], 0) != 0;
        if (bOk && (a_ppImages[i]->m_uFlags & GfxImageGammaCorrected))
            pRaster->m_uPrivateFlags |= GfxRasterPrivateGamma;
        GfxRasterUnlock(pRaster);
        // The null slot keeps the caller's clean-up from destroying this image again.
        GfxImageDestroy(a_ppImages[i]);
        a_ppImages[i] = nullptr;
    }
    // Done before the result is tested, so a failed raster also gets its own format back before it
    // is destroyed.
    if (a_uCount >= 2)
        pRaster->m_uFormat |= uAuto;
    if (!bOk)
    {
        GfxRasterDestroy(pRaster);
        return nullptr;
    }
    return pRaster;
}

// The texture word (its filter choosing the mipmapping the reads below use,
// held by the caller's scope) and the texture and mask names.
bool GfxReadTextureHeader(GfxStream* a_pStream, std::uint32_t& a_ruWord, SGfxMipmapScope& a_rScope,
                          char (&a_acName)[128], char (&a_acMask)[128])
{
    if (!GfxReadTextureWord(a_pStream, a_ruWord, nullptr))
        return false;
    // Has to come before the texture is read by name, because GfxTextureReadDefault chooses
    // between plain and mipmapped reading by these flags.
    a_rScope.Set(a_ruWord);
    return GfxStreamReadString(a_pStream, a_acName, sizeof(a_acName)) &&
           GfxStreamReadString(a_pStream, a_acMask, sizeof(a_acMask));
}
} // namespace

// Leaves the texture's extension chunk unread: the caller reads it once the texture has its
// raster. The mipmapping flags return to their earlier values when this method ends.
GfxTexture* GfxTextureStreamReadStruct(GfxStream* a_pStream)
{
    std::uint32_t uWord = 0;
    SGfxMipmapScope oScope;
    char acName[128], acMask[128];
    if (!GfxReadTextureHeader(a_pStream, uWord, oScope, acName, acMask))
        return nullptr;
    GfxTexture* pTexture = GfxTextureCreate(nullptr);
    if (!pTexture)
    {
        // Passes over the extension chunk, which would otherwise be the next thing the caller
        // meets in the stream.
        GfxRegistrySkipChunk(a_pStream);
        return nullptr;
    }
    GfxTextureSetName(pTexture, acName);
    GfxTextureSetMaskName(pTexture, acMask);
    // The low 16 bits hold filter and addressing; bit 0x10000 belongs to the stream form and is
    // not stored in the texture.
    if (pTexture->m_iRefCount == 1)
        pTexture->m_uFilterAddressing = uWord & 0xFFFF;
    return pTexture;
}

// The stream holds the level count, that many image chunks, then the texture chunk with its
// extensions. GfxTextureStreamWriteImages writes the same order.
GfxTexture* GfxTextureStreamReadImages(GfxStream* a_pStream)
{
    std::uint32_t uCount = 0;
    if (!GfxStreamReadExact(a_pStream, &uCount, 4))
        return nullptr;
    // The count comes from the stream, so it is limited to 1 to 16 before it sizes an allocation.
    if (uCount == 0 || uCount > GfxMaxLevels)
    {
        GfxErrorSetCode(E_GFX_INVRASTERMIPLEVEL);
        return nullptr;
    }
    GfxImage** ppImages = GfxReadLevelImages(a_pStream, uCount);
    if (!ppImages)
        return nullptr;
    GfxTexture* pTexture = nullptr;
    if (!GfxStreamFindChunk(a_pStream, GfxChunkTexture, nullptr, nullptr)
        || !(pTexture = GfxTextureStreamReadStruct(a_pStream)))
    {
        GfxDestroyImages(ppImages, uCount);
        return nullptr;
    }
    const std::uint32_t uFilter = pTexture->m_uFilterAddressing & 0xFF;
    // Two or more images give 0x8004, as their levels are already there. A single image gives 4
    // for filters 1 and 2, and 0x9004 for other filters, which adds the bit that
    // GfxTextureReadMipmapped uses to ask for automatic levels.
    const std::uint32_t uFlags = uCount >= 2 ? 0x8004u : (uFilter == 1 || uFilter == 2) ? 4u : 0x9004u;
    GfxRaster* pRaster = GfxRasterFromLevels(ppImages, uCount, uFlags);
    GfxDestroyImages(ppImages, uCount);
    if (!pRaster)
    {
        // The texture has no raster yet, so only the texture itself is there to destroy.
        GfxTextureDestroy(pTexture);
        return nullptr;
    }
    // Set before the extension chunk is read, so read callbacks find the texture with its raster.
    // From here on, destroying the texture destroys the raster too.
    GfxTextureSetRaster(pTexture, pRaster);
    pTexture->m_pRaster = pRaster;
    // A read callback that destroys the texture ends the read: nothing of it is touched after.
    const oCLifeGuard oTexture(pTexture->m_oLife);
    if (!GfxRegistryReadChunk(&g_oGfxTextureRegistry, a_pStream, pTexture, &pTexture->m_oLife))
    {
        if (oTexture.IsAlive())
            GfxTextureDestroy(pTexture);
        return nullptr;
    }
    // Joined last, so a texture whose extensions fail to load is not put into the current
    // dictionary here.
    GfxTexDictionaryAddToCurrent(pTexture);
    return pTexture;
}

// Reads a fixed header of 72 bytes: name at 0, mask name at 32, level count at 64, with the last 4
// bytes unused. This layout has neither a filter word nor extensions, so the texture keeps the
// filter it was created with.
GfxTexture* GfxTextureStreamReadImagesHeader(GfxStream* a_pStream, GfxTexDictionary* a_pDictionary)
{
    std::uint8_t aHeader[72];
    if (!GfxStreamReadExact(a_pStream, aHeader, sizeof(aHeader)))
        return nullptr;
    // The names are copied bounded: a field without its terminator is cut.
    char acName[GfxTextureNameSize + 1] = {}, acMask[GfxTextureNameSize + 1] = {};
    std::memcpy(acName, aHeader, GfxTextureNameSize);
    std::memcpy(acMask, aHeader + 32, GfxTextureNameSize);
    std::uint32_t uCount = 0;
    std::memcpy(&uCount, aHeader + 64, 4);
    if (uCount == 0 || uCount > GfxMaxLevels)
    {
        GfxErrorSetCode(E_GFX_INVRASTERMIPLEVEL);
        return nullptr;
    }
    GfxImage** ppImages = GfxReadLevelImages(a_pStream, uCount);
    if (!ppImages)
        return nullptr;
    GfxRaster* pRaster = GfxRasterFromLevels(ppImages, uCount, uCount >= 2 ? 0x8004u : 4u);
    GfxDestroyImages(ppImages, uCount);
    if (!pRaster)
        return nullptr;
    GfxTexture* pTexture = GfxTextureCreate(pRaster);
    if (!pTexture)
    {
        GfxRasterDestroy(pRaster);
        return nullptr;
    }
    // A field filled with 32 characters and no terminator is still a valid text here thanks to the
    // extra zero byte, and GfxTextureSetName cuts it to 31.
    GfxTextureSetName(pTexture, acName);
    GfxTextureSetMaskName(pTexture, acMask);
    // Goes into the dictionary passed in, whereas GfxTextureStreamReadImages uses the current one.
    GfxTexDictionaryAddTexture(a_pDictionary, pTexture);
    return pTexture;
}

GfxTexDictionary* GfxTexDictionaryStreamReadImages(GfxStream* a_pStream)
{
    // The first 16-bit word is the number of textures and the second selects the layout: zero for
    // the older one, anything else for the one with texture chunks.
    std::uint16_t auHeader[2] = {};
    if (!GfxStreamReadExact(a_pStream, auHeader, 4))
        return nullptr;
    GfxTexDictionary* pDictionary = GfxTexDictionaryCreate();
    if (!pDictionary)
        return nullptr;
    const std::uint32_t uCount = auHeader[0];
    if (auHeader[1] != 0)
    {
        // The current dictionary is given back after the read, unless a
        // texture's callback destroyed it: then none is current.
        GfxTexDictionary* const pRemembered = GfxTexDictionaryGetCurrent();
        // Guards the remembered dictionary only if there was one, as there is no anchor to watch
        // otherwise.
        std::optional<oCLifeGuard> oRemembered;
        if (pRemembered)
            oRemembered.emplace(pRemembered->m_oLife);
        // Every return after the new dictionary becomes current has to call this, or the module
        // would keep pointing at the new one.
        const auto GiveBack = [pRemembered, &oRemembered]
        { GfxTexDictionarySetCurrent(oRemembered && oRemembered->IsAlive() ? pRemembered : nullptr); };
        // This is how each texture finds its dictionary: GfxTextureStreamReadImages adds what it
        // reads to the current one.
        GfxTexDictionarySetCurrent(pDictionary);
        // A texture's read callback that destroys the dictionary ends the read with null.
        const oCLifeGuard oDictionary(pDictionary->m_oLife);
        for (std::uint32_t i = 0; i < uCount; ++i)
        {
            GfxTexture* pTexture = GfxTextureStreamReadImages(a_pStream);
            if (!oDictionary.IsAlive())
            {
                // The texture read has no dictionary to join: it goes.
                if (pTexture && !pTexture->m_pDictionary)
                    GfxTextureDestroy(pTexture);
                GiveBack();
                return nullptr;
            }
            if (!pTexture)
            {
                // The earlier current dictionary is restored before the unfinished one is
                // destroyed. The textures read so far are released with it.
                GiveBack();
                GfxTexDictionaryDestroy(pDictionary);
                return nullptr;
            }
        }
        GiveBack();
        return pDictionary;
    }
    // The older layout: the dictionary keeps the textures read before one
    // that fails; nothing after it is read (the stream is not in step).
    for (std::uint32_t i = 0; i < uCount; ++i)
        if (!GfxTextureStreamReadImagesHeader(a_pStream, pDictionary))
            break;
    return pDictionary;
}

// Makes one image for each of the first a_iCount levels, from 1 to 16, each of the size the raster
// shows while that level is locked. Without a_bFill the pixels are allocated but hold no picture,
// which is enough to measure chunk sizes.
GfxImage** GfxRasterGetLevelImages(GfxRaster* a_pRaster, std::int32_t a_iCount, bool a_bFill)
{
    if (a_iCount <= 0 || a_iCount > std::int32_t(GfxMaxLevels))
        return nullptr;
    auto** ppImages = static_cast<GfxImage**>(GfxMalloc(sizeof(GfxImage*) * std::size_t(a_iCount), GfxLevelImagesHint));
    if (!ppImages)
        return nullptr;
    std::memset(static_cast<void*>(ppImages), 0, sizeof(GfxImage*) * std::size_t(a_iCount));
    // Palette rasters keep their index depth of 4 or 8 bits; other formats are converted to 32
    // bits.
    const std::int32_t iDepth = (a_pRaster->m_uFormat & GfxRasterFormatBytePal4)   ? 4
                                : (a_pRaster->m_uFormat & GfxRasterFormatBytePal8) ? 8
                                                                                   : 32;
    for (std::int32_t i = 0; i < a_iCount; ++i)
    {
        std::uint8_t* pPixels = GfxRasterLock(GfxRasterLockRead, a_pRaster, i);
        bool bOk = pPixels != nullptr;
        if (bOk)
        {
            ppImages[i] = GfxImageCreate(a_pRaster->m_iWidth, a_pRaster->m_iHeight, iDepth);
            bOk = ppImages[i] && GfxImageAllocatePixels(ppImages[i]);
            if (bOk && a_bFill)
                bOk = GfxImageSetFromRaster(ppImages[i], a_pRaster) != nullptr;
        }
        // Unlocks after a failed lock as well, as the other level loops do.
        GfxRasterUnlock(a_pRaster);
        if (!bOk)
        {
            GfxDestroyImages(ppImages, std::uint32_t(a_iCount));
            return nullptr;
        }
    }
    return ppImages;
}

std::uint32_t GfxTexDictionaryStreamGetSizeImages(GfxTexDictionary* a_pDictionary)
{
    // Newest first. A texture's size callback may take textures out, destroy
    // or add some (one not reached that left is passed over, one added waits);
    // one that destroys its texture or the dictionary leaves no size (0).
    std::uint64_t uSize = 4;
    bool bFailed = false;
    // The list head is a bare link inside the dictionary, not part of a texture. The walk compares
    // with it to find the end and must not convert it.
    GfxLink* pHead = &a_pDictionary->m_oTextures;
    const auto TextureOf = [](GfxLink* a_pLink)
    { return reinterpret_cast<GfxTexture*>(reinterpret_cast<unsigned char*>(a_pLink) - offsetof(GfxTexture, m_oLink)); };
    const bool bAlive = GfxGuardedWalk(
        a_pDictionary->m_oLife, pHead->m_pNext != pHead ? TextureOf(pHead->m_pNext) : nullptr,
        [pHead, &TextureOf](GfxTexture* a_pTexture)
        { return a_pTexture->m_oLink.m_pNext != pHead ? TextureOf(a_pTexture->m_oLink.m_pNext) : nullptr; },
        [](GfxTexture& a_rTexture) -> const oCLifeAnchor& { return a_rTexture.m_oInDictionary; },
        [&uSize, &bFailed](GfxTexture& a_rTexture)
        {
            // Assumes failure until the end of the step, so each early return, and a callback that
            // ends the texture, leaves the total marked as unusable.
            bFailed = true;
            if (!a_rTexture.m_pRaster)
                return false;
            const std::int32_t iCount = GfxRasterGetMipLevelCount(a_rTexture.m_pRaster);
            if (iCount < 0)
            {
                GfxErrorSetCode(E_GFX_INVRASTERMIPLEVEL);
                return false;
            }
            GfxImage** ppImages = GfxRasterGetLevelImages(a_rTexture.m_pRaster, iCount, false);
            if (!ppImages)
                return false;
            // Four bytes for the level count, then each image with its 12-byte chunk header. Two
            // levels of 1000 and 300 bytes and a texture chunk of 100 bytes add 4 + 1012 + 312 +
            // 112 = 1440.
            uSize += 4;
            for (std::int32_t i = 0; i < iCount; ++i)
                uSize += 12 + std::uint64_t(GfxImageStreamGetSize(ppImages[i]));
            GfxDestroyImages(ppImages, std::uint32_t(iCount));
            // Measured last because its size callbacks may destroy the texture; nothing of the
            // texture is used after it.
            const std::uint32_t uTexture = GfxTextureStreamGetSize(&a_rTexture);
            if (uTexture == 0)
                return false;
            uSize += 12 + std::uint64_t(uTexture);
            bFailed = false;
            return true;
        });
    if (!bAlive || bFailed)
        return 0;
    // The sum is kept in 64 bits so that a total beyond the 32-bit length field shows up as 0
    // instead of wrapping to a small size. An empty dictionary gives 4, just its count word.
    return uSize > UINT32_MAX ? 0 : std::uint32_t(uSize);
}

// Writes no chunk header of its own; the level count comes straight first. Once that is written, a
// failure leaves part of a texture in the stream, so callers have to give up the whole write.
GfxTexture* GfxTextureStreamWriteImages(GfxTexture* a_pTexture, GfxStream* a_pStream)
{
    if (!a_pTexture->m_pRaster)
        return nullptr;
    const std::int32_t iCount = GfxRasterGetMipLevelCount(a_pTexture->m_pRaster);
    if (iCount < 1)
        return nullptr;
    const std::uint32_t uCount = std::uint32_t(iCount);
    if (!GfxStreamWriteWords(a_pStream, &uCount, 4))
        return nullptr;
    // These are copies filled from the raster, so undoing their gamma correction below does not
    // change the raster.
    GfxImage** ppImages = GfxRasterGetLevelImages(a_pTexture->m_pRaster, iCount, true);
    if (!ppImages)
        return nullptr;
    bool bOk = true;
    for (std::uint32_t i = 0; i < uCount && bOk; ++i)
    {
        // Images are stored uncorrected; GfxReadLevelImages corrects them again after reading.
        if (ppImages[i]->m_uFlags & GfxImageGammaCorrected)
            GfxImageGammaUncorrect(ppImages[i]);
        bOk = GfxImageStreamWrite(ppImages[i], a_pStream) != nullptr;
    }
    GfxDestroyImages(ppImages, uCount);
    if (!bOk)
        return nullptr;
    return GfxTextureStreamWrite(a_pTexture, a_pStream);
}

GfxTexDictionary* GfxTexDictionaryStreamWriteImages(GfxTexDictionary* a_pDictionary, GfxStream* a_pStream)
{
    const std::int32_t iCount = GfxTexDictionaryCountTextures(a_pDictionary);
    // The count shares a 32-bit word with the layout mark and has 16 bits, so 65535 textures is
    // the most that can be written.
    if (iCount >= 65536)
    {
        GfxErrorSetCode(E_GFX_BADVERSION);
        return nullptr;
    }
    // The count was taken before this call. If a size callback takes a texture out, the number
    // written no longer matches it and the write ends with null.
    const std::uint32_t uSize = GfxTexDictionaryStreamGetSizeImages(a_pDictionary);
    if (uSize == 0)
        return nullptr;
    if (!GfxStreamWriteChunkHeader(a_pStream, GfxChunkImageDictionary, uSize, GfxLibraryVersion))
        return nullptr;
    // The 1 in the upper half marks the layout with texture chunks: 5 textures give 0x00010005,
    // which GfxTexDictionaryStreamReadImages sees as the words 5 and 1.
    const std::uint32_t uWord = std::uint32_t(iCount) | (1u << 16);
    if (!GfxStreamWriteWords(a_pStream, &uWord, 4))
        return nullptr;
    // Oldest first. A texture's write callback may take textures out of the
    // dictionary, destroy or add some (one not reached that left is passed
    // over, one added waits) or destroy the dictionary (null); a texture that
    // fails to be written (also one destroyed by its callback) ends the write
    // with null: the count written already promised it. So does a walk that
    // wrote fewer textures than that count, its callbacks having taken out or
    // destroyed ones not reached yet.
    bool bFailed = false;
    std::int32_t iWritten = 0;
    // Goes backwards through the links. The list keeps the most recent texture first, so writing
    // A, B, C from a list of C, B, A gives the same list again when each is added on reading.
    GfxLink* pHead = &a_pDictionary->m_oTextures;
    const auto TextureOf = [](GfxLink* a_pLink)
    { return reinterpret_cast<GfxTexture*>(reinterpret_cast<unsigned char*>(a_pLink) - offsetof(GfxTexture, m_oLink)); };
    const bool bAlive = GfxGuardedWalk(
        a_pDictionary->m_oLife, pHead->m_pPrev != pHead ? TextureOf(pHead->m_pPrev) : nullptr,
        [pHead, &TextureOf](GfxTexture* a_pTexture)
        { return a_pTexture->m_oLink.m_pPrev != pHead ? TextureOf(a_pTexture->m_oLink.m_pPrev) : nullptr; },
        [](GfxTexture& a_rTexture) -> const oCLifeAnchor& { return a_rTexture.m_oInDictionary; },
        [a_pStream, &bFailed, &iWritten](GfxTexture& a_rTexture)
        {
            bFailed = GfxTextureStreamWriteImages(&a_rTexture, a_pStream) == nullptr;
            iWritten += bFailed ? 0 : 1;
            return !bFailed;
        });
    if (!bAlive || bFailed)
        return nullptr;
    if (iWritten != iCount)
    {
        GfxErrorSetCode(E_GFX_WRITE);
        return nullptr;
    }
    return a_pDictionary;
}

// --- The texture chunk ----------------------------------------------------------

std::uint32_t GfxTextureStreamGetSize(const GfxTexture* a_pTexture)
{
    // The 52 bytes are four 12-byte chunk headers (struct, name, mask name, extensions) and the
    // 4-byte word. The texture chunk's own header is not counted, so those who place the chunk
    // inside another add 12 for it.
    return GfxChunkLengthWithExtensions(
        52 + std::uint64_t(GfxStringChunkLength(a_pTexture->m_acName)) + GfxStringChunkLength(a_pTexture->m_acMaskName),
        GfxRegistryGetChunkSize(&g_oGfxTextureRegistry, a_pTexture, &a_pTexture->m_oLife));
}

GfxTexture* GfxTextureStreamWrite(GfxTexture* a_pTexture, GfxStream* a_pStream)
{
    // Built before the size is asked, as the size callbacks may destroy the texture. A texture
    // without a raster is marked as not automatically mipmapped, like one whose raster lacks that
    // bit.
    std::uint32_t uWord = a_pTexture->m_uFilterAddressing & 0xFFFF;
    if (!a_pTexture->m_pRaster || !(a_pTexture->m_pRaster->m_uFormat & GfxRasterFormatByteAutoMipmap))
        uWord |= 0x10000;
    // No size (a size callback ended the texture): nothing is written.
    const std::uint32_t uSize = GfxTextureStreamGetSize(a_pTexture);
    if (uSize == 0)
        return nullptr;
    // The order has to match GfxReadTextureHeader: struct word, name, mask name, then the
    // extensions. The first step that fails stops the chain, and what was written before it stays
    // in the stream.
    if (!GfxStreamWriteChunkHeader(a_pStream, GfxChunkTexture, uSize, GfxLibraryVersion)
        || !GfxStreamWriteChunkHeader(a_pStream, GfxChunkStruct, 4, GfxLibraryVersion)
        || !GfxStreamWriteWords(a_pStream, &uWord, 4) || !GfxStreamWriteString(a_pStream, a_pTexture->m_acName)
        || !GfxStreamWriteString(a_pStream, a_pTexture->m_acMaskName)
        || !GfxRegistryWriteChunk(&g_oGfxTextureRegistry, a_pStream, a_pTexture, &a_pTexture->m_oLife))
        return nullptr;
    return a_pTexture;
}

// Splits the word into its parts: 0x2301 gives filter 1, U addressing 3 and V addressing 2. With a
// null a_pOut nothing is read from the stream.
GfxTextureStructWord* GfxTextureStreamReadStructWord(GfxStream* a_pStream, GfxTextureStructWord* a_pOut,
                                                     std::uint32_t* a_puConsumed)
{
    std::uint32_t uWord = 0, uLength = 0;
    if (!a_pOut || !GfxReadTextureWord(a_pStream, uWord, &uLength))
        return nullptr;
    a_pOut->m_uFilter = uWord & 0xFF;
    a_pOut->m_uAddressU = (uWord >> 8) & 0xF;
    a_pOut->m_uAddressV = (uWord >> 12) & 0xF;
    // Counts the struct's 12-byte header as well, so a struct of 4 bytes reports 16.
    if (a_puConsumed)
        *a_puConsumed = uLength + 12;
    return a_pOut;
}

// Stores no pixels: the chunk gives names, and the texture is found or loaded by them through the
// module's callbacks, while oScope holds the mipmapping flags from the chunk.
GfxTexture* GfxTextureStreamRead(GfxStream* a_pStream)
{
    std::uint32_t uWord = 0;
    SGfxMipmapScope oScope;
    char acName[128], acMask[128];
    if (!GfxReadTextureHeader(a_pStream, uWord, oScope, acName, acMask))
        return nullptr;
    GfxTexture* pTexture = GfxTextureRead(acName, acMask);
    if (!pTexture)
    {
        // The rest of the texture's data is passed over, so the stream stays in step for a caller
        // that goes on without this texture.
        GfxRegistrySkipChunk(a_pStream);
        return nullptr;
    }
    // A count of 1 means that nobody else holds the texture, so it takes the filter and extension
    // data of the stream. One found already in use has a higher count; it keeps its own settings,
    // and the stream's extensions are skipped.
    if (pTexture->m_iRefCount == 1)
    {
        pTexture->m_uFilterAddressing = uWord & 0xFFFF;
        // A read callback that destroys the texture ends the read with null.
        if (!GfxRegistryReadChunk(&g_oGfxTextureRegistry, a_pStream, pTexture, &pTexture->m_oLife))
            return nullptr;
    }
    else if (!GfxRegistrySkipChunk(a_pStream))
        return nullptr;
    return pTexture;
}

// --- The native dictionary chunk -------------------------------------------------

namespace
{
// Asks the device for its id with control request 22. Without an engine, without a control
// function or on refusal the error is set and 0 is answered, which GfxTexDictionaryStreamRead
// treats as matching every device.
std::uint16_t GfxDeviceIdOrZero()
{
    std::uint16_t uId = 0;
    GfxDeviceControlFn pfnControl = g_pGfxEngine ? g_pGfxEngine->m_oDevice.m_pfnControl : nullptr;
    if (!pfnControl || !pfnControl(22, &uId, nullptr, 0))
    {
        GfxErrorSetCoreLocal(GfxErrDeviceRefused);
        return 0;
    }
    return uId;
}

// Steps back from the link to the texture that contains it. The dictionary's own list head must
// not be passed, since no texture surrounds it.
GfxTexture* GfxListedTexture(GfxLink* a_pLink)
{
    return reinterpret_cast<GfxTexture*>(reinterpret_cast<unsigned char*>(a_pLink) - offsetof(GfxTexture, m_oLink));
}
} // namespace

// The dictionary's textures, newest first, for a guarded walk whose callbacks
// may take textures out, destroy or add some (one not reached that left is
// passed over, one added waits) or destroy the dictionary (the walk answers
// false).
namespace
{
// In an empty list the head points to itself, which is answered as null and ends a walk before its
// first step.
GfxTexture* GfxFirstListed(GfxTexDictionary* a_pDictionary)
{
    GfxLink* pHead = &a_pDictionary->m_oTextures;
    return pHead->m_pNext != pHead ? GfxListedTexture(pHead->m_pNext) : nullptr;
}

struct SGfxNextListed
{
    // Points into the dictionary, so it can be used only while the dictionary lives; the walk is
    // given the dictionary's life anchor along with it.
    GfxLink* m_pHead;
    GfxTexture* operator()(GfxTexture* a_pTexture) const
    {
        return a_pTexture->m_oLink.m_pNext != m_pHead ? GfxListedTexture(a_pTexture->m_oLink.m_pNext) : nullptr;
    }
};

// Uses the anchor that ends when a texture leaves its dictionary, not its life anchor. A texture
// that was moved elsewhere but still exists is thereby passed over, and its links into another
// list are not followed.
const oCLifeAnchor& GfxListedEntry(GfxTexture& a_rTexture)
{
    return a_rTexture.m_oInDictionary;
}
} // namespace

// Starts from 16 bytes, the struct's header and its word, then adds every texture and finally the
// header and content of the dictionary's extensions. One texture with 500 native bytes and no
// extension data gives 16 + 12 + 512 + 12 = 552.
std::uint32_t GfxTexDictionaryStreamGetSize(GfxTexDictionary* a_pDictionary)
{
    // A size callback that ends its texture or the dictionary leaves no size.
    std::uint64_t uSize = 16;
    bool bFailed = false;
    const bool bAlive = GfxGuardedWalk(
        a_pDictionary->m_oLife, GfxFirstListed(a_pDictionary), SGfxNextListed{&a_pDictionary->m_oTextures},
        &GfxListedEntry,
        [&uSize, &bFailed](GfxTexture& a_rTexture)
        {
            std::uint32_t uNative = 0;
            bFailed = true;
            // The device tells the length of its native data through standard function 25; if it
            // refuses, the dictionary has no size and cannot be written.
            if (!GfxDeviceStandard(25, &uNative, &a_rTexture, 0))
                return false;
            const std::uint32_t uTexture = GfxChunkLengthWithExtensions(
                12 + std::uint64_t(uNative),
                GfxRegistryGetChunkSize(&g_oGfxTextureRegistry, &a_rTexture, &a_rTexture.m_oLife));
            if (uTexture == 0)
                return false;
            uSize += 12 + std::uint64_t(uTexture);
            bFailed = false;
            return true;
        });
    if (!bAlive || bFailed)
        return 0;
    return GfxChunkLengthWithExtensions(
        uSize + 12, GfxRegistryGetChunkSize(&g_oGfxTexDictionaryRegistry, a_pDictionary, &a_pDictionary->m_oLife));
}

GfxTexDictionary* GfxTexDictionaryStreamWrite(GfxTexDictionary* a_pDictionary, GfxStream* a_pStream)
{
    const std::int32_t iCount = GfxTexDictionaryCountTextures(a_pDictionary);
    const std::uint32_t uSize = GfxTexDictionaryStreamGetSize(a_pDictionary);
    // Tested before the first header is written, so a dictionary that cannot be measured or has
    // too many textures for the 16-bit count leaves the stream untouched.
    if (uSize == 0 || iCount >= 65536)
        return nullptr;
    if (!GfxStreamWriteChunkHeader(a_pStream, GfxChunkTexDictionary, uSize, GfxLibraryVersion)
        || !GfxStreamWriteChunkHeader(a_pStream, GfxChunkStruct, 4, GfxLibraryVersion))
        return nullptr;
    // The device id is cut to its low byte here and on reading, so the two can be compared.
    const std::uint16_t auWord[2] = {std::uint16_t(iCount), std::uint16_t(GfxDeviceIdOrZero() & 0xFF)};
    if (!GfxStreamWrite(a_pStream, auWord, 4))
        return nullptr;
    // A texture whose callback ends it, or one that fails, fails the write, as
    // one that destroys the dictionary does, and as a walk that wrote fewer
    // textures than the count written (callbacks took out or destroyed ones
    // not reached yet).
    bool bFailed = false;
    std::int32_t iWritten = 0;
    const bool bAlive = GfxGuardedWalk(
        a_pDictionary->m_oLife, GfxFirstListed(a_pDictionary), SGfxNextListed{&a_pDictionary->m_oTextures},
        &GfxListedEntry, [a_pStream, &bFailed, &iWritten](GfxTexture& a_rTexture)
        {
            std::uint32_t uNative = 0;
            bFailed = true;
            // The length is asked again because each native chunk needs its own in its header, and
            // the size walk kept only the total.
            if (!GfxDeviceStandard(25, &uNative, &a_rTexture, 0))
                return false;
            const std::uint32_t uTexture = GfxChunkLengthWithExtensions(
                12 + std::uint64_t(uNative),
                GfxRegistryGetChunkSize(&g_oGfxTextureRegistry, &a_rTexture, &a_rTexture.m_oLife));
            // The header, the native data of uNative bytes and the extensions have to follow in
            // this order: the reader lets the device take its part first and then reads the
            // extension chunk.
            if (uTexture == 0 || !GfxStreamWriteChunkHeader(a_pStream, GfxChunkNativeTexture, uTexture, GfxLibraryVersion)
                || !GfxDeviceStandard(27, a_pStream, &a_rTexture, std::int32_t(uNative))
                || !GfxRegistryWriteChunk(&g_oGfxTextureRegistry, a_pStream, &a_rTexture, &a_rTexture.m_oLife))
                return false;
            bFailed = false;
            ++iWritten;
            return true;
        });
    if (!bAlive || bFailed)
        return nullptr;
    if (iWritten != iCount)
    {
        GfxErrorSetCode(E_GFX_WRITE);
        return nullptr;
    }
    // The dictionary's own extensions come after all textures, where the reader expects them. A
    // callback that destroys the dictionary here gives null.
    return GfxRegistryWriteChunk(&g_oGfxTexDictionaryRegistry, a_pStream, a_pDictionary, &a_pDictionary->m_oLife) ? a_pDictionary : nullptr;
}

GfxTexDictionary* GfxTexDictionaryStreamRead(GfxStream* a_pStream)
{
    std::uint32_t uLength = 0;
    if (!GfxStreamFindChunk(a_pStream, GfxChunkStruct, &uLength, nullptr))
        return nullptr;
    std::uint16_t auWord[2] = {};
    if (uLength < 4 || !GfxStreamReadExact(a_pStream, auWord, 4) || !GfxStreamSkip(a_pStream, uLength - 4))
        return nullptr;
    const std::uint16_t uDevice = GfxDeviceIdOrZero() & 0xFF;
    // Native data fits one device only, so two known ids that differ are refused. With device 2, a
    // stored 3 is refused and a stored 0 is read. The test comes before the dictionary is created,
    // so there is nothing to clean up.
    if (uDevice != 0 && auWord[1] != 0 && uDevice != auWord[1])
        return nullptr;
    GfxTexDictionary* pDictionary = GfxTexDictionaryCreate();
    if (!pDictionary)
        return nullptr;
    // A texture's read callback may destroy the texture (its read ends, and
    // nothing of it is touched after) or the dictionary (the read ends with null).
    const oCLifeGuard oDictionary(pDictionary->m_oLife);
    for (std::uint32_t i = 0; i < auWord[0]; ++i)
    {
        std::uint32_t uChunk = 0;
        GfxTexture* pTexture = nullptr;
        if (!GfxStreamFindChunk(a_pStream, GfxChunkNativeTexture, &uChunk, nullptr)
            || !GfxDeviceStandard(26, &pTexture, a_pStream, std::int32_t(uChunk)) || !pTexture)
        {
            // The device may have handed out a texture although the step failed. It is released if
            // it is in no dictionary; otherwise that dictionary takes care of it.
            if (pTexture && !pTexture->m_pDictionary)
                GfxTextureRelease(pTexture);
            GfxTexDictionaryDestroy(pDictionary);
            return nullptr;
        }
        const oCLifeGuard oTexture(pTexture->m_oLife);
        const bool bRead = GfxRegistryReadChunk(&g_oGfxTextureRegistry, a_pStream, pTexture, &pTexture->m_oLife) != nullptr;
        if (!bRead || !oDictionary.IsAlive())
        {
            // Each object is touched only if its guard still says it lives, because the callback
            // that ended the read may have destroyed either one or both.
            if (oTexture.IsAlive() && !pTexture->m_pDictionary)
                GfxTextureRelease(pTexture);
            if (oDictionary.IsAlive())
                GfxTexDictionaryDestroy(pDictionary);
            return nullptr;
        }
        // Added after the extensions were read, so until then the texture is not yet part of this
        // dictionary and has to be released by itself on failure.
        GfxTexDictionaryAddTexture(pDictionary, pTexture);
    }
    {
        // A read callback that destroys the dictionary ends the read: nothing of it is touched after.
        const oCLifeGuard oDictionary(pDictionary->m_oLife);
        if (!GfxRegistryReadChunk(&g_oGfxTexDictionaryRegistry, a_pStream, pDictionary, &pDictionary->m_oLife))
        {
            if (oDictionary.IsAlive())
                GfxTexDictionaryDestroy(pDictionary);
            return nullptr;
        }
    }
    return pDictionary;
}

std::int32_t GfxTextureSetExtensionAlwaysCallback(std::uint32_t a_uId, GfxPluginAlwaysFn a_pfnAlways)
{
    return GfxRegistrySetAlwaysCallback(&g_oGfxTextureRegistry, a_uId, a_pfnAlways);
}

// The size callback has to announce what the write callback will write, because the chunk length
// goes into the stream before the extension data. These callbacks serve the image form and the
// native form alike.
std::int32_t GfxTextureSetExtensionStreamCallbacks(std::uint32_t a_uId, GfxPluginStreamFn a_pfnRead,
                                                   GfxPluginStreamFn a_pfnWrite, GfxPluginStreamSizeFn a_pfnSize)
{
    return GfxRegistrySetStreamCallbacks(&g_oGfxTextureRegistry, a_uId, a_pfnRead, a_pfnWrite, a_pfnSize);
}

std::int32_t GfxTexDictionarySetExtensionAlwaysCallback(std::uint32_t a_uId, GfxPluginAlwaysFn a_pfnAlways)
{
    return GfxRegistrySetAlwaysCallback(&g_oGfxTexDictionaryRegistry, a_uId, a_pfnAlways);
}

// Run for the native form (chunk 0x16) alone: the image form neither reads nor writes the
// dictionary's own extensions, so data kept there is not stored by
// GfxTexDictionaryStreamWriteImages.
std::int32_t GfxTexDictionarySetExtensionStreamCallbacks(std::uint32_t a_uId, GfxPluginStreamFn a_pfnRead,
                                                         GfxPluginStreamFn a_pfnWrite, GfxPluginStreamSizeFn a_pfnSize)
{
    return GfxRegistrySetStreamCallbacks(&g_oGfxTexDictionaryRegistry, a_uId, a_pfnRead, a_pfnWrite, a_pfnSize);
}
