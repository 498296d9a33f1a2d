#pragma once

#include "Legacy/Graphics/Core/GfxMemory.h"
#include "Legacy/Graphics/Core/GfxPluginRegistry.h"

#include <cstdint>

// Images: the library's CPU-side pictures. Depth 4 or 8 (one byte per pixel
// holding a palette index, 16 or 256 palette entries of 4 bytes) or 32 (4
// bytes per pixel: red, green, blue, alpha). Rows top to bottom; the stride
// is the row size rounded up to 4. The pixel block holds the rows followed,
// for palette depths, by the palette.
//
// Image records come from the image module's free list (module 0x406), so
// images exist only while the engine is started. One thread at a time.

struct GfxStream;
struct GfxImageFileFormat;

struct GfxImage
{
    std::uint32_t m_uFlags; // GfxImageOwnsPixels, GfxImageGammaCorrected
    std::int32_t m_iWidth;
    std::int32_t m_iHeight;
    std::int32_t m_iDepth;
    std::int32_t m_iStride;
    std::uint8_t* m_pPixels;
    std::uint8_t* m_pPalette; // depth 4 and 8: 1 << depth entries of 4 bytes
    // extension slots of the image registry follow
};

inline constexpr std::uint32_t GfxImageOwnsPixels = 0x1;
inline constexpr std::uint32_t GfxImageGammaCorrected = 0x2;
// Set while the image is destroyed (its extensions' destructors): a second
// destruction answers 0 and does nothing.
inline constexpr std::uint32_t GfxImageTornDown = 0x4;

inline constexpr std::uint32_t GfxChunkImage = 0x18;

// The largest side an image read from a stream may have.
inline constexpr std::int32_t GfxImageMaxSide = 16384;

// The image module's slot.
struct GfxImageModule
{
    GfxFreeList* m_pImages;
    char* m_pPath; // the image search path (";"-separated folders)
    std::uint32_t m_uPathCapacity;
    std::uint8_t m_auGamma[256];
    std::uint8_t m_auInverseGamma[256];
    float m_fGamma;
    char* m_pScratch;
    std::uint32_t m_uScratchCapacity;
    GfxFreeList* m_pFormats;
    GfxImageFileFormat* m_pFormatHead;
};

extern GfxPluginRegistry g_oGfxImageRegistry;

// The image module's slot, or null while the module is not open.
GfxImageModule* GfxImageModuleGet();

// Bytes per row: ((depth + 7) / 8) x width rounded up to 4.
std::int32_t GfxImageStrideFor(std::int32_t a_iWidth, std::int32_t a_iDepth);

// A record without pixels (stride unset until they are allocated); null when
// the free list fails.
GfxImage* GfxImageCreate(std::int32_t a_iWidth, std::int32_t a_iHeight, std::int32_t a_iDepth);
// Allocates rows and palette; null with E_GFX_NOMEM on failure (the image
// left as it was). The block is not cleared. A block the image owned is freed;
// pixels that belong to the caller (not GfxImageOwnsPixels) are not.
GfxImage* GfxImageAllocatePixels(GfxImage* a_pImage);
GfxImage* GfxImageFreePixels(GfxImage* a_pImage);
// 0 for an image already being destroyed (a call from its extensions'
// destructors): that destruction frees it once.
int GfxImageDestroy(GfxImage* a_pImage);
// Resizes an owned pixel block keeping the common rows and columns; an image
// without an owned block only takes the new size. Null (unchanged) when
// memory fails.
GfxImage* GfxImageResize(GfxImage* a_pImage, std::int32_t a_iWidth, std::int32_t a_iHeight);
std::int32_t GfxImageRegisterExtension(std::int32_t a_iSize, std::uint32_t a_uId, GfxPluginConstructFn a_pfnConstruct,
                                       GfxPluginConstructFn a_pfnDestruct, GfxPluginCopyFn a_pfnCopy);
std::int32_t GfxImageGetExtensionOffset(std::uint32_t a_uId);
void GfxImageSetFreeListParams(std::uint32_t a_uEntriesPerBlock, std::uint32_t a_uPrealloc);
void GfxImageSetFormatFreeListParams(std::uint32_t a_uPrealloc);

// Copies content between images of the same size; depths (4, 8), (4, 32),
// (8, 32) convert, equal depths copy; other pairs E_GFX_INVIMAGEFORMAT.
GfxImage* GfxImageCopy(GfxImage* a_pDest, const GfxImage* a_pSource);
// Alpha = the largest of red, green and blue (palette entries or pixels).
GfxImage* GfxImageMakeMask(GfxImage* a_pImage);
// Takes alpha from the mask; a palette image is first expanded to 32 bits.
GfxImage* GfxImageApplyMask(GfxImage* a_pImage, const GfxImage* a_pMask);
// Area-averaging resampling (32-bit result).
GfxImage* GfxImageResample(const GfxImage* a_pImage, std::int32_t a_iWidth, std::int32_t a_iHeight);
GfxImage* GfxImageResampleInto(GfxImage* a_pDest, const GfxImage* a_pSource);

int GfxImageSetGamma(float a_fGamma);
float GfxImageGetGamma();
GfxImage* GfxImageGammaCorrect(GfxImage* a_pImage);
GfxImage* GfxImageGammaUncorrect(GfxImage* a_pImage);
// a_pColour: red, green, blue, alpha bytes; alpha kept.
std::uint8_t* GfxImageGammaCorrectColor(std::uint8_t* a_pColour);

// Through the device's standard functions 2 and 3.
std::uint32_t GfxRgbToPixel(const std::uint8_t* a_pColour, std::int32_t a_iFormat);
std::uint8_t* GfxPixelToRgb(std::uint8_t* a_pOut, std::uint32_t a_uPixel, std::int32_t a_iFormat);

// The image chunk (type 0x18): a struct chunk {width, height, depth, stride},
// the rows, then the palette for depths 4 and 8.
GfxImage* GfxImageStreamWrite(const GfxImage* a_pImage, GfxStream* a_pStream);
// Reads the body of an image chunk whose header the caller consumed. Depths
// other than 4, 8 and 32, sides outside 1..GfxImageMaxSide, pixel bytes beyond
// what the stream holds and short reads are refused (null).
GfxImage* GfxImageStreamRead(GfxStream* a_pStream);
// The same, also refusing a body that would pass a_uChunkLength bytes.
GfxImage* GfxImageStreamReadSized(GfxStream* a_pStream, std::uint32_t a_uChunkLength);
std::uint32_t GfxImageStreamGetSize(const GfxImage* a_pImage);

void* GfxImageModuleOpen(void* a_pInstance, std::int32_t a_iOffset, std::int32_t a_iSize);
void* GfxImageModuleClose(void* a_pInstance, std::int32_t a_iOffset, std::int32_t a_iSize);
std::int32_t GfxImageModuleGetOpenCount();
