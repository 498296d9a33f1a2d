#pragma once

#include "Legacy/Graphics/Core/GfxMemory.h"
#include "Legacy/Graphics/Core/GfxPluginRegistry.h"

#include <cstdint>

// Rasters: the library's description of a pixel surface owned by the device.
// The library asks the device (the engine's standard function table) to
// create, lock, fill and read them. While a mip level is locked, width,
// height, stride and pixels describe that level; unlocking restores level 0.
//
// Raster records come from the raster module's free list (module 0x407).

struct GfxImage;

struct GfxRaster
{
    GfxRaster* m_pParent; // the top-level raster shown; itself when top-level
    std::uint8_t* m_pPixels;
    std::uint8_t* m_pPalette;
    std::int32_t m_iWidth;
    std::int32_t m_iHeight;
    std::int32_t m_iDepth;
    std::int32_t m_iStride;
    std::int16_t m_iOffsetX;
    std::int16_t m_iOffsetY;
    std::uint8_t m_uType;         // creation flags bits 0-2
    std::uint8_t m_uFlags;        // creation flags bits 3-7 (0x80: no pixel memory of its own)
    std::uint8_t m_uPrivateFlags; // GfxRasterPrivate...
    std::uint8_t m_uFormat;       // creation flags bits 8-15
    std::uint8_t* m_pSavedPixels;
    std::int32_t m_iSavedWidth;
    std::int32_t m_iSavedHeight;
    std::int32_t m_iSavedStride;
    // extension slots of the raster registry follow
};

// Types.
inline constexpr std::uint32_t GfxRasterTypeNormal = 0;
inline constexpr std::uint32_t GfxRasterTypeZBuffer = 1;
inline constexpr std::uint32_t GfxRasterTypeCamera = 2;
inline constexpr std::uint32_t GfxRasterTypeTexture = 4;
// A camera's target that is then drawn as a texture (32-bit pixels).
inline constexpr std::uint32_t GfxRasterTypeCameraTexture = 5;
// Creation flags.
inline constexpr std::uint32_t GfxRasterDontAllocate = 0x80;
inline constexpr std::uint32_t GfxRasterFormat8888 = 0x500;
inline constexpr std::uint32_t GfxRasterFormat888 = 0x600;
inline constexpr std::uint32_t GfxRasterFormatZ16 = 0x700;
inline constexpr std::uint32_t GfxRasterFormatAutoMipmap = 0x1000;
inline constexpr std::uint32_t GfxRasterFormatPal8 = 0x2000;
inline constexpr std::uint32_t GfxRasterFormatPal4 = 0x4000;
inline constexpr std::uint32_t GfxRasterFormatMipmap = 0x8000;
// Format-byte bits.
inline constexpr std::uint8_t GfxRasterFormatByteAutoMipmap = 0x10;
inline constexpr std::uint8_t GfxRasterFormatBytePal8 = 0x20;
inline constexpr std::uint8_t GfxRasterFormatBytePal4 = 0x40;
inline constexpr std::uint8_t GfxRasterFormatByteMipmap = 0x80;
// Private flags.
inline constexpr std::uint8_t GfxRasterPrivateGamma = 0x1;
inline constexpr std::uint8_t GfxRasterPrivateLockedRead = 0x2;
inline constexpr std::uint8_t GfxRasterPrivateLockedWrite = 0x4;
inline constexpr std::uint8_t GfxRasterPrivatePaletteLocked = 0x8;
inline constexpr std::uint8_t GfxRasterPrivatePaletteWrite = 0x10;
// Set while the raster is destroyed (its extensions' destructors, the
// device's): a second destruction answers 0 and does nothing.
inline constexpr std::uint8_t GfxRasterPrivateTornDown = 0x20;
// Lock modes.
inline constexpr std::int32_t GfxRasterLockWrite = 0x1;
inline constexpr std::int32_t GfxRasterLockRead = 0x2;
inline constexpr std::int32_t GfxRasterLockNoFetch = 0x4;

inline constexpr std::int32_t GfxRasterContextDepth = 10;

// The raster description the device gives for an image (standard function 9).
struct GfxRasterDescription
{
    std::int32_t m_iWidth;
    std::int32_t m_iHeight;
    std::int32_t m_iDepth;
    std::uint8_t m_uType;
    std::uint8_t m_uFlags;
    std::uint8_t m_uFormat;
};

struct GfxRect
{
    std::int32_t m_iX;
    std::int32_t m_iY;
    std::int32_t m_iWidth;
    std::int32_t m_iHeight;
};

struct GfxRasterModule
{
    GfxRaster* m_apContext[GfxRasterContextDepth]; // entry 0: the base raster
    std::int32_t m_iContextCount;
    GfxRaster m_oBase;
    GfxFreeList* m_pRasters;
};

using GfxMipmapGenerateFn = GfxRaster* (*)(GfxRaster* a_pRaster, GfxImage* a_pImage);

extern GfxPluginRegistry g_oGfxRasterRegistry;

GfxRasterModule* GfxRasterModuleGet();

// The device's standard function a_iIndex (0 when it fails or is missing).
int GfxDeviceStandard(int a_iIndex, void* a_pOut, void* a_pObject, std::int32_t a_iInteger);

GfxRaster* GfxRasterCreate(std::int32_t a_iWidth, std::int32_t a_iHeight, std::int32_t a_iDepth, std::uint32_t a_uFlags);
// 0 for a raster already being destroyed (a call from its extensions'
// destructors): that destruction frees it once.
int GfxRasterDestroy(GfxRaster* a_pRaster);
GfxRaster* GfxRasterCreateSubRaster(GfxRaster* a_pSubRaster, GfxRaster* a_pParent, const GfxRect* a_pRect);
void GfxRasterGetOffset(const GfxRaster* a_pRaster, std::int16_t* a_piX, std::int16_t* a_piY);
std::uint8_t* GfxRasterLock(std::int32_t a_iMode, GfxRaster* a_pRaster, std::int32_t a_iLevel);
GfxRaster* GfxRasterUnlock(GfxRaster* a_pRaster);
std::uint8_t* GfxRasterLockPalette(GfxRaster* a_pRaster, std::int32_t a_iMode);
GfxRaster* GfxRasterUnlockPalette(GfxRaster* a_pRaster);
// 1 without mip levels; -1 when the device fails.
std::int32_t GfxRasterGetMipLevelCount(GfxRaster* a_pRaster);
GfxRaster* GfxRasterSetImage(GfxRaster* a_pRaster, GfxImage* a_pImage);
GfxImage* GfxImageSetFromRaster(GfxImage* a_pImage, GfxRaster* a_pRaster);
GfxImage* GfxImageFindRasterFormat(GfxImage* a_pImage, std::uint32_t a_uFlags, std::int32_t* a_piWidth,
                                   std::int32_t* a_piHeight, std::int32_t* a_piDepth, std::uint32_t* a_puFormat);
GfxRaster* GfxRasterReadMasked(const char* a_pName, const char* a_pMaskName);
GfxRaster* GfxRasterRead(const char* a_pName);
GfxRaster* GfxRasterShowRaster(GfxRaster* a_pRaster, void* a_pDeviceParameter);
// The context stack holds the base raster and nine pushed rasters: a tenth
// push fails (null) and a pop with nothing pushed returns null.
GfxRaster* GfxRasterPushContext(GfxRaster* a_pRaster);
GfxRaster* GfxRasterPopContext();
GfxRaster* GfxRasterGetCurrentContext();
int GfxRasterClear(std::uint32_t a_uPixel);
int GfxRasterClearRect(const GfxRect* a_pRect, std::uint32_t a_uPixel);
GfxRaster* GfxRasterRender(GfxRaster* a_pRaster, std::int32_t a_iX, std::int32_t a_iY);
GfxRaster* GfxRasterRenderFast(GfxRaster* a_pRaster, std::int32_t a_iX, std::int32_t a_iY);
GfxRaster* GfxRasterRenderScaled(GfxRaster* a_pRaster, const GfxRect* a_pRect);
std::int32_t GfxRasterRegisterExtension(std::int32_t a_iSize, std::uint32_t a_uId, GfxPluginConstructFn a_pfnConstruct,
                                        GfxPluginConstructFn a_pfnDestruct, GfxPluginCopyFn a_pfnCopy);
std::int32_t GfxRasterGetExtensionOffset(std::uint32_t a_uId);
void GfxRasterSetFreeListParams(std::uint32_t a_uEntriesPerBlock, std::uint32_t a_uPrealloc);

// The mipmap generation callback the device's unlock calls (set by the
// texture module).
GfxMipmapGenerateFn GfxRasterGetMipmapCallback();
void GfxRasterSetMipmapCallback(GfxMipmapGenerateFn a_pfnCallback);

void* GfxRasterModuleOpen(void* a_pInstance, std::int32_t a_iOffset, std::int32_t a_iSize);
void* GfxRasterModuleClose(void* a_pInstance, std::int32_t a_iOffset, std::int32_t a_iSize);
