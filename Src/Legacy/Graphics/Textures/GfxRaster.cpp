/*
 * Manages raster records and passes the work on their pixels to the device through a table of
 * numbered standard functions. Records come from a free list in the module block, which lives
 * inside the engine instance and exists between module open and close. Creating a raster runs the
 * device first and the extension constructors second; destroying reverses that. The module also
 * keeps a stack of context rasters, and reading from a file goes through an image that is
 * discarded after the copy.
 */
#include "Legacy/Graphics/Textures/GfxRaster.h"

#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Core/GfxResArena.h"
#include "Legacy/Graphics/Textures/GfxImage.h"
#include "Legacy/Graphics/Textures/GfxImageFile.h"

#include <cstring>

// Starts at the bare record size. GfxRasterModuleOpen reads the size for its list from here once,
// so a later change of size does not reach a list already made.
GfxPluginRegistry g_oGfxRasterRegistry = GfxPluginRegistryOfSize(sizeof(GfxRaster));

namespace
{
constexpr std::uint32_t GfxRasterListHint = 0x40407;
constexpr std::uint32_t GfxRasterRecordHint = 0x30407;
// The core's module-local code for drawing with no context raster.
constexpr std::uint32_t GfxErrNoContextRaster = 0x15;

std::int32_t s_iGfxRasterOffset = -1;
std::int32_t s_iGfxRasterOpenCount = 0;
std::uint32_t s_uGfxRasterEntriesPerBlock = 128;
std::uint32_t s_uGfxRasterPrealloc = 1;
GfxMipmapGenerateFn s_pfnGfxMipmapGenerate = nullptr;
} // namespace

// Null before a successful open and after the last close, so callers test the result.
GfxRasterModule* GfxRasterModuleGet()
{
    return s_iGfxRasterOpenCount > 0 && s_iGfxRasterOffset >= 0 ? GfxEngineSlot<GfxRasterModule>(s_iGfxRasterOffset)
                                                                : nullptr;
}

// No engine, an index outside the table and an empty slot all return 0, so callers see a missing
// device function as an ordinary failure.
int GfxDeviceStandard(int a_iIndex, void* a_pOut, void* a_pObject, std::int32_t a_iInteger)
{
    if (!g_pGfxEngine || a_iIndex < 0 || a_iIndex >= GfxStandardFunctionCount || !g_pGfxEngine->m_apfnStandard[a_iIndex])
        return 0;
    return g_pGfxEngine->m_apfnStandard[a_iIndex](a_pOut, a_pObject, a_iInteger);
}

GfxRaster* GfxRasterCreate(std::int32_t a_iWidth, std::int32_t a_iHeight, std::int32_t a_iDepth, std::uint32_t a_uFlags)
{
    GfxRasterModule* pModule = GfxRasterModuleGet();
    if (!pModule)
        return nullptr;
    auto* pRaster = static_cast<GfxRaster*>(GfxFreeListAlloc(pModule->m_pRasters, GfxRasterRecordHint));
    if (!pRaster)
        return nullptr;
    // Clears the GfxRaster part only; a list entry can be larger, since its size comes from the
    // registry.
    std::memset(static_cast<void*>(pRaster), 0, sizeof(GfxRaster));
    pRaster->m_iWidth = a_iWidth;
    pRaster->m_iHeight = a_iHeight;
    pRaster->m_iDepth = a_iDepth;
    // A raster that is its own parent marks the top of a chain, which GfxRasterCreateSubRaster
    // relies on.
    pRaster->m_pParent = pRaster;
    if (!GfxDeviceStandard(4, nullptr, pRaster, std::int32_t(a_uFlags)))
    {
        GfxFreeListFree(pModule->m_pRasters, pRaster);
        return nullptr;
    }
    // The device part already exists at this point, so a failure has to release it before the
    // record goes back to the list.
    if (!GfxRegistryConstruct(&g_oGfxRasterRegistry, pRaster))
    {
        GfxDeviceStandard(5, nullptr, pRaster, 0);
        GfxFreeListFree(pModule->m_pRasters, pRaster);
        return nullptr;
    }
    return pRaster;
}

int GfxRasterDestroy(GfxRaster* a_pRaster)
{
    if (!a_pRaster || (a_pRaster->m_uPrivateFlags & GfxRasterPrivateTornDown))
        return 0;
    // Set before the destructors run, so that a nested call from one of them returns 0 instead of
    // tearing down twice. The extensions go first, while the device part still exists.
    a_pRaster->m_uPrivateFlags |= GfxRasterPrivateTornDown;
    GfxRegistryDestruct(&g_oGfxRasterRegistry, a_pRaster);
    GfxDeviceStandard(5, nullptr, a_pRaster, 0);
    if (GfxRasterModule* pModule = GfxRasterModuleGet())
        GfxFreeListFree(pModule->m_pRasters, a_pRaster);
    return 1;
}

GfxRaster* GfxRasterCreateSubRaster(GfxRaster* a_pSubRaster, GfxRaster* a_pParent, const GfxRect* a_pRect)
{
    if (!a_pSubRaster || !a_pParent || !a_pRect || !(a_pSubRaster->m_uFlags & GfxRasterDontAllocate))
        return nullptr;
    a_pSubRaster->m_iWidth = a_pRect->m_iWidth;
    a_pSubRaster->m_iHeight = a_pRect->m_iHeight;
    // Offsets add up through nested sub-rasters: a parent at x 16 and a rectangle at x 8 give 24.
    // The sum is cut to 16 bits.
    a_pSubRaster->m_iOffsetX = std::int16_t(a_pParent->m_iOffsetX + a_pRect->m_iX);
    a_pSubRaster->m_iOffsetY = std::int16_t(a_pParent->m_iOffsetY + a_pRect->m_iY);
    if (!GfxDeviceStandard(12, a_pSubRaster, a_pParent, 0))
        return nullptr;
    // Takes the parent's own parent link: as top rasters point to themselves, a sub-raster at any
    // depth points straight at the top one. The link is set only after the device agreed, while
    // size and offsets are already changed by then.
    a_pSubRaster->m_pParent = a_pParent->m_pParent;
    return a_pSubRaster;
}

void GfxRasterGetOffset(const GfxRaster* a_pRaster, std::int16_t* a_piX, std::int16_t* a_piY)
{
    if (a_piX)
        *a_piX = a_pRaster->m_iOffsetX;
    if (a_piY)
        *a_piY = a_pRaster->m_iOffsetY;
}

std::uint8_t* GfxRasterLock(std::int32_t a_iMode, GfxRaster* a_pRaster, std::int32_t a_iLevel)
{
    if (a_iLevel < 0 || a_iLevel > 0xFF)
        return nullptr;
    std::uint8_t* pPixels = nullptr;
    // Level and mode share one integer, the mode in the low 8 bits: level 2 with mode 1 gives
    // 0x201. This is why the level is limited to 0xFF.
    if (!GfxDeviceStandard(15, &pPixels, a_pRaster, (a_iLevel << 8) | (a_iMode & 0xFF)))
        return nullptr;
    return pPixels;
}

GfxRaster* GfxRasterUnlock(GfxRaster* a_pRaster)
{
    GfxDeviceStandard(16, nullptr, a_pRaster, 0);
    return a_pRaster;
}

std::uint8_t* GfxRasterLockPalette(GfxRaster* a_pRaster, std::int32_t a_iMode)
{
    std::uint8_t* pPalette = nullptr;
    return GfxDeviceStandard(23, &pPalette, a_pRaster, a_iMode) ? pPalette : nullptr;
}

GfxRaster* GfxRasterUnlockPalette(GfxRaster* a_pRaster)
{
    GfxDeviceStandard(24, nullptr, a_pRaster, 0);
    a_pRaster->m_uPrivateFlags &= std::uint8_t(~(GfxRasterPrivatePaletteLocked | GfxRasterPrivatePaletteWrite));
    return a_pRaster;
}

std::int32_t GfxRasterGetMipLevelCount(GfxRaster* a_pRaster)
{
    // A raster without the mipmap bit has one level and needs no device call; -1 means that the
    // device could not answer.
    if (!(a_pRaster->m_uFormat & GfxRasterFormatByteMipmap))
        return 1;
    std::int32_t iCount = 0;
    return GfxDeviceStandard(28, &iCount, a_pRaster, 0) ? iCount : -1;
}

GfxRaster* GfxRasterSetImage(GfxRaster* a_pRaster, GfxImage* a_pImage)
{
    if (!GfxDeviceStandard(7, a_pRaster, a_pImage, 0))
        return nullptr;
    // The mark has to travel with the pixels, as GfxImageSetFromRaster hands it back to the image
    // from here.
    if (a_pImage->m_uFlags & GfxImageGammaCorrected)
        a_pRaster->m_uPrivateFlags |= GfxRasterPrivateGamma;
    return a_pRaster;
}

GfxImage* GfxImageSetFromRaster(GfxImage* a_pImage, GfxRaster* a_pRaster)
{
    if (!GfxDeviceStandard(6, a_pImage, a_pRaster, 0))
        return nullptr;
    if (a_pRaster->m_uPrivateFlags & GfxRasterPrivateGamma)
        a_pImage->m_uFlags |= GfxImageGammaCorrected;
    return a_pImage;
}

GfxImage* GfxImageFindRasterFormat(GfxImage* a_pImage, std::uint32_t a_uFlags, std::int32_t* a_piWidth,
                                   std::int32_t* a_piHeight, std::int32_t* a_piDepth, std::uint32_t* a_puFormat)
{
    GfxRasterDescription oDescription{};
    if (!GfxDeviceStandard(9, &oDescription, a_pImage, std::int32_t(a_uFlags)))
        return nullptr;
    if (a_piWidth)
        *a_piWidth = oDescription.m_iWidth;
    if (a_piHeight)
        *a_piHeight = oDescription.m_iHeight;
    if (a_piDepth)
        *a_piDepth = oDescription.m_iDepth;
    // Packs the format above the low 8 bits and the type into them, so format 0x05 with type 0x04
    // gives 0x0504. GfxRasterRead passes this value on as the creation flags.
    if (a_puFormat)
        *a_puFormat = std::uint32_t(oDescription.m_uFormat) << 8 | oDescription.m_uType;
    return a_pImage;
}

GfxRaster* GfxRasterReadMasked(const char* a_pName, const char* a_pMaskName)
{
    GfxImage* pImage = GfxImageReadMasked(a_pName, a_pMaskName);
    if (!pImage)
        return nullptr;
    // Depth and flags are 0 and the image keeps its size; unlike GfxRasterRead, this does not ask
    // the device for a fitting format first.
    GfxRaster* pRaster = GfxRasterCreate(pImage->m_iWidth, pImage->m_iHeight, 0, 0);
    if (pRaster && !GfxRasterSetImage(pRaster, pImage))
    {
        GfxRasterDestroy(pRaster);
        pRaster = nullptr;
    }
    GfxImageDestroy(pImage);
    return pRaster;
}

GfxRaster* GfxRasterRead(const char* a_pName)
{
    GfxImage* pImage = GfxImageRead(a_pName);
    if (!pImage)
        return nullptr;
    std::int32_t iWidth = 0, iHeight = 0, iDepth = 0;
    std::uint32_t uFormat = 0;
    if (!GfxImageFindRasterFormat(pImage, 0, &iWidth, &iHeight, &iDepth, &uFormat))
    {
        GfxImageDestroy(pImage);
        return nullptr;
    }
    // The device may want another size than the file has, and the raster is created with the
    // device's size, so the image must be brought to it before the copy.
    if (iWidth != pImage->m_iWidth || iHeight != pImage->m_iHeight)
    {
        GfxImage* pResampled = GfxImageResample(pImage, iWidth, iHeight);
        // The old image is released before the result is tested, so it is freed on failure too.
        GfxImageDestroy(pImage);
        pImage = pResampled;
        if (!pImage)
            return nullptr;
    }
    GfxRaster* pRaster = GfxRasterCreate(iWidth, iHeight, iDepth, uFormat);
    if (pRaster && !GfxRasterSetImage(pRaster, pImage))
    {
        GfxRasterDestroy(pRaster);
        pRaster = nullptr;
    }
    GfxImageDestroy(pImage);
    return pRaster;
}

GfxRaster* GfxRasterShowRaster(GfxRaster* a_pRaster, void* a_pDeviceParameter)
{
    GfxResArenaFlushFrame();
    return GfxDeviceStandard(20, a_pDeviceParameter, a_pRaster, 0) ? a_pRaster : nullptr;
}

GfxRaster* GfxRasterPushContext(GfxRaster* a_pRaster)
{
    GfxRasterModule* pModule = GfxRasterModuleGet();
    // m_iContextCount is the index of the current entry, and entry 0 is the module's base raster.
    // That leaves GfxRasterContextDepth - 1 pushes. The device is asked before the stack changes,
    // so a refusal leaves it as it was.
    if (!pModule || pModule->m_iContextCount + 1 >= GfxRasterContextDepth)
        return nullptr;
    if (!GfxDeviceStandard(11, nullptr, a_pRaster, 0))
        return nullptr;
    pModule->m_apContext[++pModule->m_iContextCount] = a_pRaster;
    return a_pRaster;
}

GfxRaster* GfxRasterPopContext()
{
    GfxRasterModule* pModule = GfxRasterModuleGet();
    if (!pModule || pModule->m_iContextCount < 1)
        return nullptr;
    // Takes the top entry, then makes the one below current for the device. After the last pop
    // that is the base raster in entry 0.
    GfxRaster* pPopped = pModule->m_apContext[pModule->m_iContextCount--];
    GfxDeviceStandard(11, nullptr, pModule->m_apContext[pModule->m_iContextCount], 0);
    return pPopped;
}

GfxRaster* GfxRasterGetCurrentContext()
{
    GfxRasterModule* pModule = GfxRasterModuleGet();
    // With nothing pushed this is the base raster, not null; null means that the module is not
    // open.
    return pModule ? pModule->m_apContext[pModule->m_iContextCount] : nullptr;
}

int GfxRasterClear(std::uint32_t a_uPixel)
{
    GfxRasterModule* pModule = GfxRasterModuleGet();
    // The base raster does not count as a target, so at least one push is required.
    // GfxRasterClearRect makes no such test and returns 1 whatever the device answers.
    if (!pModule || pModule->m_iContextCount < 1)
    {
        GfxErrorSetCoreLocal(GfxErrNoContextRaster);
        return 0;
    }
    return GfxDeviceStandard(14, nullptr, nullptr, std::int32_t(a_uPixel)) ? 1 : 0;
}

int GfxRasterClearRect(const GfxRect* a_pRect, std::uint32_t a_uPixel)
{
    GfxDeviceStandard(13, nullptr, const_cast<GfxRect*>(a_pRect), std::int32_t(a_uPixel));
    return 1;
}

GfxRaster* GfxRasterRender(GfxRaster* a_pRaster, std::int32_t a_iX, std::int32_t a_iY)
{
    // The device gets a pointer to this local array, which is valid only during the call. The
    // raster is returned even if drawing failed.
    std::int32_t aiPoint[2] = {a_iX, a_iY};
    GfxDeviceStandard(17, a_pRaster, aiPoint, 0);
    return a_pRaster;
}

GfxRaster* GfxRasterRenderFast(GfxRaster* a_pRaster, std::int32_t a_iX, std::int32_t a_iY)
{
    std::int32_t aiPoint[2] = {a_iX, a_iY};
    GfxDeviceStandard(19, a_pRaster, aiPoint, 0);
    return a_pRaster;
}

GfxRaster* GfxRasterRenderScaled(GfxRaster* a_pRaster, const GfxRect* a_pRect)
{
    GfxDeviceStandard(18, a_pRaster, const_cast<GfxRect*>(a_pRect), 0);
    return a_pRaster;
}

std::int32_t GfxRasterRegisterExtension(std::int32_t a_iSize, std::uint32_t a_uId, GfxPluginConstructFn a_pfnConstruct,
                                        GfxPluginConstructFn a_pfnDestruct, GfxPluginCopyFn a_pfnCopy)
{
    return GfxRegistryRegisterExtension(&g_oGfxRasterRegistry, a_iSize, a_uId, a_pfnConstruct, a_pfnDestruct, a_pfnCopy);
}

std::int32_t GfxRasterGetExtensionOffset(std::uint32_t a_uId)
{
    return GfxRegistryGetOffset(&g_oGfxRasterRegistry, a_uId);
}

void GfxRasterSetFreeListParams(std::uint32_t a_uEntriesPerBlock, std::uint32_t a_uPrealloc)
{
    // Takes effect at the next GfxRasterModuleOpen; a list that already exists keeps its settings.
    s_uGfxRasterEntriesPerBlock = a_uEntriesPerBlock;
    s_uGfxRasterPrealloc = a_uPrealloc;
}

GfxMipmapGenerateFn GfxRasterGetMipmapCallback()
{
    return s_pfnGfxMipmapGenerate;
}

void GfxRasterSetMipmapCallback(GfxMipmapGenerateFn a_pfnCallback)
{
    s_pfnGfxMipmapGenerate = a_pfnCallback;
}

void* GfxRasterModuleOpen(void* a_pInstance, std::int32_t a_iOffset, std::int32_t)
{
    auto* pModule = reinterpret_cast<GfxRasterModule*>(static_cast<unsigned char*>(a_pInstance) + a_iOffset);
    std::memset(static_cast<void*>(pModule), 0, sizeof(GfxRasterModule));
    // The base raster lives inside the module block and is not a list record; the flag marks it as
    // having no pixels of its own to allocate.
    pModule->m_oBase.m_uFlags = GfxRasterDontAllocate;
    pModule->m_apContext[0] = &pModule->m_oBase;
    pModule->m_iContextCount = 0;
    pModule->m_pRasters = GfxFreeListCreate(std::uint32_t(g_oGfxRasterRegistry.m_iSize), s_uGfxRasterEntriesPerBlock, 8,
                                            s_uGfxRasterPrealloc, nullptr, GfxRasterListHint);
    if (!pModule->m_pRasters)
        return nullptr;
    // Offset and count are set only after the list exists, so a failed open does not make
    // GfxRasterModuleGet return a module without a list.
    s_iGfxRasterOffset = a_iOffset;
    ++s_iGfxRasterOpenCount;
    return a_pInstance;
}

void* GfxRasterModuleClose(void* a_pInstance, std::int32_t a_iOffset, std::int32_t)
{
    auto* pModule = reinterpret_cast<GfxRasterModule*>(static_cast<unsigned char*>(a_pInstance) + a_iOffset);
    GfxFreeListDestroy(pModule->m_pRasters);
    pModule->m_pRasters = nullptr;
    // At 0 GfxRasterModuleGet returns null again. Rasters should be destroyed before this, because
    // GfxRasterDestroy then no longer has a list to return the record to.
    --s_iGfxRasterOpenCount;
    return a_pInstance;
}
