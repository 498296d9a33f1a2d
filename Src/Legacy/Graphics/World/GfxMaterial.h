#pragma once

#include "Kernel/Memory/oCLifeGuard.h"
#include "Legacy/Graphics/Core/GfxPluginRegistry.h"
#include "Legacy/Graphics/Core/GfxValueTypes.h"
#include "Legacy/Graphics/Textures/GfxTexture.h"

#include <cstdint>

// Materials: how a set of triangles looks (colour, optional texture,
// lighting coefficients, optional pipeline). Geometries and worlds hold their
// materials in material lists and refer to them by index; a list holds one
// reference per entry. In a material-list chunk a material that occurs more
// than once is written once and referred to by the index of its nearest
// earlier entry.
//
// Materials come from the materials module (world library module 0x501), so
// they exist only while the engine is started. One thread at a time.

struct GfxStream;
struct GfxTexture;
struct ZoVararaze;

struct GfxSurfaceProperties
{
    float m_fAmbient;
    float m_fSpecular;
    float m_fDiffuse;
};

struct GfxMaterial
{
    GfxTexture* m_pTexture; // one reference held
    GfxRGBA m_oColour;
    ZoVararaze* m_pPipeline;
    GfxSurfaceProperties m_oSurface;
    std::int16_t m_iRefCount;
    oCLifeAnchor m_oLife; // ends when the last reference destroys the material
    // extension slots of the material registry follow
};

// The count of a material whose last reference went, while its extensions
// are torn down.
inline constexpr std::int16_t GfxMaterialTornDown = -1;

struct GfxMaterialList
{
    GfxMaterial** m_ppMaterials;
    std::int32_t m_iCount;
    std::int32_t m_iCapacity;
    bool m_bTornDown; // set while the list is destroyed (its materials' destructors)
};

extern GfxPluginRegistry g_oGfxMaterialRegistry;

inline constexpr std::uint32_t GfxChunkMaterial = 0x07;
inline constexpr std::uint32_t GfxChunkMaterialList = 0x08;
inline constexpr std::uint32_t GfxPipelineExtensionId = 0x1F;
inline constexpr std::uint32_t GfxWorldPluginId = 0x180;

GfxMaterial* GfxMaterialCreate();
// A copy of the material (its texture referenced once more). A slot's copy
// callback that fails, or destroys the source or the copy, fails the clone:
// null, and the copy is destroyed when it is still there.
[[nodiscard]] GfxMaterial* GfxMaterialClone(const GfxMaterial* a_pMaterial);
// Drops one reference; the last one destroys the material. 0 while it is
// destroyed (a call from its extensions' destructors, when the count is
// GfxMaterialTornDown): that destruction frees it once.
int GfxMaterialDestroy(GfxMaterial* a_pMaterial);
// A material shared by as many references as its count can hold takes no
// more, nor does one being destroyed (null, E_GFX_RANGE).
GfxMaterial* GfxMaterialAddRef(GfxMaterial* a_pMaterial);
// A texture being destroyed (from its extensions' or its raster's destructors)
// is refused: null (E_GFX_RANGE), the material keeps its texture.
GfxMaterial* GfxMaterialSetTexture(GfxMaterial* a_pMaterial, GfxTexture* a_pTexture);
void GfxMaterialSetDefaultSurfaceProperties(const GfxSurfaceProperties* a_pProperties);

GfxMaterial* GfxMaterialStreamRead(GfxStream* a_pStream);
const GfxMaterial* GfxMaterialStreamWrite(const GfxMaterial* a_pMaterial, GfxStream* a_pStream);
// The material chunk's length, or 0, no size: a size callback (the
// material's or its texture's) ended the material or closed the registry
// system, its texture gave no size, or the length would not fit 32 bits. The write fails on it before writing anything.
[[nodiscard]] std::uint32_t GfxMaterialStreamGetSize(const GfxMaterial* a_pMaterial);
// The material's struct alone, zero-filled first; a struct of 16 bytes or
// less gets surface properties (1, 1, 1).
struct GfxMaterialStruct
{
    std::int32_t m_iFlags;
    GfxRGBA m_oColour;
    std::int32_t m_iReserved;
    std::int32_t m_iTextured;
    GfxSurfaceProperties m_oSurface;
};
static_assert(sizeof(GfxMaterialStruct) == 28);
GfxMaterialStruct* GfxMaterialStreamReadStruct(GfxStream* a_pStream, GfxMaterialStruct* a_pOut, std::uint32_t* a_puConsumed);

std::int32_t GfxMaterialRegisterExtension(std::int32_t a_iSize, std::uint32_t a_uId, GfxPluginConstructFn a_pfnConstruct,
                                          GfxPluginConstructFn a_pfnDestruct, GfxPluginCopyFn a_pfnCopy);
std::int32_t GfxMaterialSetStreamCallbacks(std::uint32_t a_uId, GfxPluginStreamFn a_pfnRead, GfxPluginStreamFn a_pfnWrite,
                                           GfxPluginStreamSizeFn a_pfnSize);
std::int32_t GfxMaterialSetExtensionAlwaysCallback(std::uint32_t a_uId, GfxPluginAlwaysFn a_pfnAlways);
std::int32_t GfxMaterialSetExtensionRightsCallback(std::uint32_t a_uId, GfxPluginRightsFn a_pfnRights);
std::int32_t GfxMaterialGetExtensionOffset(std::uint32_t a_uId);
GfxPluginRegistry* GfxMaterialGetRegistry();

GfxMaterialList* GfxMaterialListInit(GfxMaterialList* a_pList);
// Takes a reference; the new entry's index, or -1.
std::int32_t GfxMaterialListAppend(GfxMaterialList* a_pList, GfxMaterial* a_pMaterial);
GfxMaterialList* GfxMaterialListEnsureCapacity(GfxMaterialList* a_pList, std::int32_t a_iCount);
// The destination list is initialised (or zero-filled) and is initialised
// again before the copy. One being destroyed (a call from its entries'
// destructors) is refused: null (E_GFX_RANGE), the list as it was.
GfxMaterialList* GfxMaterialListCopy(GfxMaterialList* a_pDest, const GfxMaterialList* a_pSource);
// Drops each entry's reference and empties the list. A second destruction
// from the entries' destructors does nothing: this one lets each entry go once.
GfxMaterialList* GfxMaterialListDestroy(GfxMaterialList* a_pList);
// The last entry equal to the material, or -1.
std::int32_t GfxMaterialListFindIndex(const GfxMaterialList* a_pList, const GfxMaterial* a_pMaterial);
// Null for an index outside the list.
GfxMaterial* GfxMaterialListGet(const GfxMaterialList* a_pList, std::int32_t a_iIndex);
std::uint32_t GfxMaterialListStructSize(const GfxMaterialList* a_pList);
GfxMaterial** GfxMaterialListAllocArray(std::int32_t a_iCount);
// Reads a material-list chunk's content (the stream after the 0x08 header)
// into the list, initialised (or zero-filled) before; one being destroyed is
// refused as by GfxMaterialListCopy.
GfxMaterialList* GfxMaterialListStreamRead(GfxStream* a_pStream, GfxMaterialList* a_pList);
// Null when a material's callbacks end a material of the list as it is
// written (what was written before stays in the stream).
const GfxMaterialList* GfxMaterialListStreamWrite(const GfxMaterialList* a_pList, GfxStream* a_pStream);
// The list chunk's length, or 0 when one of its materials gives no size, a
// size callback ended a material of the list (or the length would not fit
// 32 bits); the write fails on it.
[[nodiscard]] std::uint32_t GfxMaterialListStreamGetSize(const GfxMaterialList* a_pList);

// The pipeline extension (0x1F) of an owner that keeps its pipeline pointer
// at a_pfnPipeline(owner) and its pending words in a_puPending[2].
std::int32_t GfxPipelineExtensionSize(const ZoVararaze* a_pPipeline);
GfxStream* GfxPipelineExtensionWrite(GfxStream* a_pStream, const ZoVararaze* a_pPipeline);
GfxStream* GfxPipelineExtensionRead(GfxStream* a_pStream, std::int32_t a_iLength, std::uint32_t* a_puPending);

void GfxMaterialSetFreeListParams(std::uint32_t a_uEntriesPerBlock, std::uint32_t a_uFlags);
void* GfxMaterialModuleOpen(void* a_pInstance, std::int32_t a_iOffset, std::int32_t a_iSize);
void* GfxMaterialModuleClose(void* a_pInstance, std::int32_t a_iOffset, std::int32_t a_iSize);
// Registers the materials' own pipeline extension (while no engine is open).
int GfxMaterialAttachPipelineExtension();
