#pragma once

#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Core/GfxMemory.h"
#include "Legacy/Graphics/Core/GfxPluginRegistry.h"
#include "Legacy/Graphics/Textures/GfxRaster.h"

#include "Kernel/Memory/oCLifeGuard.h"

#include <cstdint>

// Textures and texture dictionaries. A texture names a raster: name and mask
// name (at most 31 characters), a filtering and addressing word, a reference
// count and its place in a dictionary. Textures are found and read by name
// through two replaceable callbacks of the texture module (module 0x408); a
// read texture joins the current dictionary. Dictionaries hold no references
// of their own; destroying one releases one reference of each texture.
//
// Dictionaries are stored in two forms: the image form (chunk 0x23: every
// texture as its mip-level images and a texture chunk) and the native form
// (chunk 0x16: device-specific native textures, which the built-in device
// neither reads nor writes).
//
// Records come from the texture module's free lists: textures exist only
// while the engine is started. One thread at a time.

struct GfxStream;
struct GfxImage;
struct GfxTexDictionary;

inline constexpr std::int32_t GfxTextureNameSize = 32;

struct GfxTexture
{
    GfxRaster* m_pRaster; // first: the device's standard function 8 stores it here
    GfxTexDictionary* m_pDictionary;
    GfxLink m_oLink; // in the dictionary's texture list
    char m_acName[GfxTextureNameSize];
    char m_acMaskName[GfxTextureNameSize];
    std::uint32_t m_uFilterAddressing; // bits 0-7 filter, 8-11 u addressing, 12-15 v addressing
    std::int32_t m_iRefCount;
    std::uint32_t m_uPrivateFlags; // GfxTexturePrivate...
    // Ends when the texture leaves its dictionary (moved or taken out) and
    // when it is destroyed: the texture walk's entry anchor.
    oCLifeAnchor m_oInDictionary;
    // Ends when the texture is destroyed: the anchor its extension walks
    // (construction, destruction, chunk reads and writes) are given.
    oCLifeAnchor m_oLife;
    // extension slots of the texture registry follow
};

// Set while the texture is destroyed (its extensions' destructors, its
// raster's destruction): a second destruction answers 0 and does nothing.
inline constexpr std::uint32_t GfxTexturePrivateTornDown = 0x1;

struct GfxTexDictionary
{
    GfxObject m_oObject; // type 6; private flags: GfxTexDictionaryPrivateTornDown
    GfxLink m_oTextures; // circular list through the textures' links, most recent first
    GfxLink m_oModuleLink;
    oCLifeAnchor m_oLife; // ends when the dictionary is destroyed
    // extension slots of the dictionary registry follow
};

// Set while the dictionary is destroyed (its textures released, its
// extensions' destructors): a second destruction answers 0 and does nothing.
inline constexpr std::uint8_t GfxTexDictionaryPrivateTornDown = 0x1;

using GfxTextureReadFn = GfxTexture* (*)(const char* a_pName, const char* a_pMaskName);
using GfxTextureFindFn = GfxTexture* (*)(const char* a_pName);
using GfxTextureMipmapNameFn = int (*)(char* a_pName, char* a_pMaskName, std::uint8_t a_uLevel, std::uint32_t a_uFlags);

struct GfxTextureModule
{
    GfxLink m_oDictionaries; // most recent first
    GfxFreeList* m_pTextures;
    GfxFreeList* m_pDictionaries;
    GfxTexDictionary* m_pCurrent;
    GfxTextureReadFn m_pfnRead;
    GfxTextureFindFn m_pfnFind;
    std::int32_t m_iMipmapping;
    std::int32_t m_iAutoMipmapping;
    char* m_pBuffer;
    std::uint16_t m_uBufferLength;
    GfxMipmapGenerateFn m_pfnMipmapGenerate;
    GfxTextureMipmapNameFn m_pfnMipmapName;
    oCLifeAnchor m_oLife; // ends when the module closes
};

inline constexpr std::uint32_t GfxChunkTexture = 0x06;
inline constexpr std::uint32_t GfxChunkNativeTexture = 0x15;
inline constexpr std::uint32_t GfxChunkTexDictionary = 0x16;
inline constexpr std::uint32_t GfxChunkImageDictionary = 0x23;
inline constexpr std::uint32_t GfxTextureDefaultFilterAddressing = 0x1101;
// The core's module-local code of a texture that is neither found nor read.
inline constexpr std::uint32_t GfxErrorTextureNotFound = 0x16;

extern GfxPluginRegistry g_oGfxTextureRegistry;
extern GfxPluginRegistry g_oGfxTexDictionaryRegistry;

GfxTextureModule* GfxTextureModuleGet();

// --- Textures ----------------------------------------------------------------

// Null when a slot's constructor fails or destroys the texture (its
// destruction freed it then, raster and all).
GfxTexture* GfxTextureCreate(GfxRaster* a_pRaster);
// Destroys the texture and its raster, whatever its count. 0 for a texture
// already being destroyed (a call from its extensions' destructors or its
// raster's): that destruction frees it once.
int GfxTextureDestroy(GfxTexture* a_pTexture);
// Drops one reference; destroys the texture at 0.
int GfxTextureRelease(GfxTexture* a_pTexture);
// Stores the texture (null allowed) in a slot that holds one reference:
// the new texture gains one, the slot's old one is released. A texture being
// destroyed (from its extensions' or its raster's destructors) is refused
// (E_GFX_RANGE): the slot is left as it was.
void GfxTextureHold(GfxTexture*& a_rSlot, GfxTexture* a_pTexture);
// A text of 32 characters or more is cut at 31 (E_GFX_STRING_TRUNCATION).
GfxTexture* GfxTextureSetName(GfxTexture* a_pTexture, const char* a_pName);
GfxTexture* GfxTextureSetMaskName(GfxTexture* a_pTexture, const char* a_pName);
GfxTexture* GfxTextureSetRaster(GfxTexture* a_pTexture, GfxRaster* a_pRaster);
// The texture found by the find callback (one more reference), else the one
// the read callback makes (added to the current dictionary); null (error
// 0x16 of the core) when neither gives one. A found texture that is being
// destroyed (a read from its extensions' or its raster's destructors) is
// refused: null (E_GFX_RANGE), nothing held, the read callback not called.
// So is a texture being destroyed that the read callback gives: null
// (E_GFX_RANGE), not added to the current dictionary.
GfxTexture* GfxTextureRead(const char* a_pName, const char* a_pMaskName);
GfxTexture* GfxTextureFindDefault(const char* a_pName);
GfxTextureReadFn GfxTextureGetReadCallback();
int GfxTextureSetReadCallback(GfxTextureReadFn a_pfnRead);
int GfxTextureUseDefaultReadCallback();
GfxTextureFindFn GfxTextureGetFindCallback();
int GfxTextureSetFindCallback(GfxTextureFindFn a_pfnFind);
int GfxTextureUseDefaultFindCallback();
GfxMipmapGenerateFn GfxTextureGetMipmapGenerationCallback();
int GfxTextureSetMipmapGenerationCallback(GfxMipmapGenerateFn a_pfnGenerate);
int GfxMipmapUseDefaultMipmapGenerationCallback();
GfxTextureMipmapNameFn GfxTextureGetMipmapNameCallback();
int GfxTextureSetMipmapNameCallback(GfxTextureMipmapNameFn a_pfnName);
int GfxTextureUseDefaultMipmapNameCallback();
int GfxTextureGenerateMipmaps(GfxRaster* a_pRaster);
int GfxTextureGenerateMipmapName(char* a_pName, char* a_pMaskName, std::uint8_t a_uLevel, std::uint32_t a_uFlags);
int GfxTextureSetMipmapping(std::int32_t a_iOn);
std::int32_t GfxTextureGetMipmapping();
int GfxTextureSetAutoMipmapping(std::int32_t a_iOn);
std::int32_t GfxTextureGetAutoMipmapping();
int GfxTextureSetMipmapFlags(std::int32_t a_iValue);
std::int32_t GfxTextureRegisterExtension(std::int32_t a_iSize, std::uint32_t a_uId, GfxPluginConstructFn a_pfnConstruct,
                                         GfxPluginConstructFn a_pfnDestruct, GfxPluginCopyFn a_pfnCopy);
std::int32_t GfxTextureGetExtensionOffset(std::uint32_t a_uId);

// --- Dictionaries ------------------------------------------------------------

GfxTexDictionary* GfxTexDictionaryCreate();
// Releases one reference of each texture (one that stays leaves it), then
// runs its extensions' destructors; textures linked to it meanwhile are
// released too, and it is current no more. 0 for a dictionary already being
// destroyed (a call from a destructor run by that destruction): it frees it
// once.
int GfxTexDictionaryDestroy(GfxTexDictionary* a_pDictionary);
GfxTexture* GfxTexDictionaryAddTexture(GfxTexDictionary* a_pDictionary, GfxTexture* a_pTexture);
GfxTexture* GfxTextureRemoveFromDictionary(GfxTexture* a_pTexture);
GfxTexture* GfxTexDictionaryAddToCurrent(GfxTexture* a_pTexture);
// The first texture of that name ignoring ASCII case; no reference is taken.
GfxTexture* GfxTexDictionaryFindTexture(const GfxTexDictionary* a_pDictionary, const char* a_pName);
// The textures in list order. The callback may destroy, move or add
// textures (any of them; one not reached that left is passed over, one added
// waits for the next walk), walk again, or destroy the dictionary; a null
// result stops. Answer: the dictionary, or null when a callback destroyed it.
[[nodiscard]] GfxTexDictionary* GfxTexDictionaryForAllTextures(
    GfxTexDictionary* a_pDictionary, GfxTexture* (*a_pfnCallback)(GfxTexture* a_pTexture, void* a_pData),
    void* a_pData);
// The dictionaries in the module's list order. The callback may destroy any
// dictionary (one not reached is passed over) or create some (they wait for
// the next walk), walk again, or close the texture module (the walk ends);
// 0 stops. Always 1.
int GfxTexDictionaryForAll(int (*a_pfnCallback)(GfxTexDictionary* a_pDictionary, void* a_pData), void* a_pData);
GfxTexDictionary* GfxTexDictionaryGetCurrent();
GfxTexDictionary* GfxTexDictionarySetCurrent(GfxTexDictionary* a_pDictionary);
std::int32_t GfxTexDictionaryRegisterExtension(std::int32_t a_iSize, std::uint32_t a_uId,
                                               GfxPluginConstructFn a_pfnConstruct, GfxPluginConstructFn a_pfnDestruct,
                                               GfxPluginCopyFn a_pfnCopy);
std::int32_t GfxTexDictionaryGetExtensionOffset(std::uint32_t a_uId);
std::int32_t GfxTexDictionaryCountTextures(const GfxTexDictionary* a_pDictionary);

// The image form (chunk 0x23). Reads need a device with pixel memory. A
// texture's extension callback that destroys the texture ends its read (null)
// or the write at it; one that destroys the dictionary ends either with null.
// A texture that fails to be written (after the count) fails the write: null.
GfxTexDictionary* GfxTexDictionaryStreamReadImages(GfxStream* a_pStream);
GfxTexDictionary* GfxTexDictionaryStreamWriteImages(GfxTexDictionary* a_pDictionary, GfxStream* a_pStream);
// 0, no size: a texture's size callback ended what it sized, or the sum would
// not fit 32 bits; the write then fails before it writes anything.
[[nodiscard]] std::uint32_t GfxTexDictionaryStreamGetSizeImages(GfxTexDictionary* a_pDictionary);
GfxTexture* GfxTextureStreamReadImages(GfxStream* a_pStream);
GfxTexture* GfxTextureStreamReadImagesHeader(GfxStream* a_pStream, GfxTexDictionary* a_pDictionary);
GfxTexture* GfxTextureStreamWriteImages(GfxTexture* a_pTexture, GfxStream* a_pStream);
// The texture chunk's struct and names, making a texture without a raster.
GfxTexture* GfxTextureStreamReadStruct(GfxStream* a_pStream);
// An array of a_iCount level images (GfxFree it; destroy the images), filled
// from the raster when a_bFill; null when a level cannot be locked.
GfxImage** GfxRasterGetLevelImages(GfxRaster* a_pRaster, std::int32_t a_iCount, bool a_bFill);

// --- Texture and native dictionary chunks ------------------------------------

GfxTexture* GfxTextureStreamWrite(GfxTexture* a_pTexture, GfxStream* a_pStream);
GfxTexture* GfxTextureStreamRead(GfxStream* a_pStream);
// 0, no size: a size callback ended the texture or the length would not fit
// 32 bits; callers fail on it and touch nothing of the texture.
[[nodiscard]] std::uint32_t GfxTextureStreamGetSize(const GfxTexture* a_pTexture);
struct GfxTextureStructWord
{
    std::uint32_t m_uFilter;
    std::uint32_t m_uAddressU;
    std::uint32_t m_uAddressV;
};
GfxTextureStructWord* GfxTextureStreamReadStructWord(GfxStream* a_pStream, GfxTextureStructWord* a_pOut,
                                                     std::uint32_t* a_puConsumed);
GfxTexDictionary* GfxTexDictionaryStreamWrite(GfxTexDictionary* a_pDictionary, GfxStream* a_pStream);
GfxTexDictionary* GfxTexDictionaryStreamRead(GfxStream* a_pStream);
// 0, no size, as GfxTextureStreamGetSize (for a texture or the dictionary).
[[nodiscard]] std::uint32_t GfxTexDictionaryStreamGetSize(GfxTexDictionary* a_pDictionary);
std::int32_t GfxTextureSetExtensionAlwaysCallback(std::uint32_t a_uId, GfxPluginAlwaysFn a_pfnAlways);
std::int32_t GfxTextureSetExtensionStreamCallbacks(std::uint32_t a_uId, GfxPluginStreamFn a_pfnRead,
                                                   GfxPluginStreamFn a_pfnWrite, GfxPluginStreamSizeFn a_pfnSize);
std::int32_t GfxTexDictionarySetExtensionAlwaysCallback(std::uint32_t a_uId, GfxPluginAlwaysFn a_pfnAlways);
std::int32_t GfxTexDictionarySetExtensionStreamCallbacks(std::uint32_t a_uId, GfxPluginStreamFn a_pfnRead,
                                                         GfxPluginStreamFn a_pfnWrite, GfxPluginStreamSizeFn a_pfnSize);

// --- Textures from image files (the default callbacks) -----------------------

GfxTexture* GfxTextureReadDefault(const char* a_pName, const char* a_pMaskName);
GfxTexture* GfxTextureReadPlain(const char* a_pName, const char* a_pMaskName);
GfxTexture* GfxTextureReadMipmapped(const char* a_pName, const char* a_pMaskName);
GfxImage* GfxTextureReadImage(char* a_pName, char* a_pMaskName, std::uint32_t a_uFlags, std::int32_t* a_piWidth,
                              std::int32_t* a_piHeight, std::int32_t* a_piDepth, std::uint32_t* a_puFormat);
GfxRaster* GfxMipmapGenerateDefault(GfxRaster* a_pRaster, GfxImage* a_pImage);
int GfxTextureMipmapNameDefault(char* a_pName, char* a_pMaskName, std::uint8_t a_uLevel, std::uint32_t a_uFlags);
char GfxTextureMipmapLevelDigit(std::int32_t a_iLevel);
int GfxImageQuantizeShared(std::uint8_t* a_pPalette, GfxImage* a_pKeep, GfxImage** a_ppImages, std::int32_t a_iCount,
                           std::int32_t a_iBits);
int GfxImageQuantize(GfxImage** a_ppImage, std::int32_t a_iBits);

void* GfxTextureModuleOpen(void* a_pInstance, std::int32_t a_iOffset, std::int32_t a_iSize);
void* GfxTextureModuleClose(void* a_pInstance, std::int32_t a_iOffset, std::int32_t a_iSize);
