#pragma once

#include "Kernel/Memory/oCLifeGuard.h"
#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Core/GfxValueTypes.h"
#include "Legacy/Graphics/World/GfxGeometry.h"
#include "Legacy/Graphics/World/GfxMaterial.h"
#include "Legacy/Graphics/World/GfxMesh.h"

#include <cstdint>

// Worlds: static level geometry split by a binary tree of plane sectors into
// world sectors. A world sector holds vertices, triangles and meshes like a
// small geometry, and the ties to the atomics and local lights that reach
// it. A world read from a stream is one allocation: the world, every plane
// and world sector and every per-vertex array. Live worlds are listed by the
// world-list module, so a sector can find its world.
//
// Sector walks keep their pending right children on stacks of 63 entries: a
// tree deeper than that is refused when read, and every walk checks its stack.
//
// Worlds come from the world library's modules (0x507, 0x509, 0x50A, 0x50B);
// they exist only while the engine is started. One thread at a time.

struct GfxAtomic;
struct GfxCamera;
struct GfxLight;
struct GfxModel;
struct GfxResEntry;
struct GfxStream;
struct ZoVararaze;

// A sector pointer: a world sector (type -1) or a plane sector (type 0, 4 or
// 8: the split axis as a byte offset into a vector).
struct GfxSector
{
    std::int32_t m_iType;
};

inline constexpr std::int32_t GfxSectorWorld = -1;
inline constexpr std::int32_t GfxSectorFreeOnly = -2; // destruction only frees it
inline constexpr std::int32_t GfxSectorStackDepth = 63;

struct GfxPlaneSector
{
    std::int32_t m_iType;
    float m_fValue;
    GfxSector* m_pLeft;
    GfxSector* m_pRight;
    float m_fLeftValue;
    float m_fRightValue;
};

struct GfxWorldSector
{
    std::int32_t m_iType; // -1
    GfxTriangle* m_pTriangles;
    GfxVector3* m_pVertices;
    std::uint32_t* m_puNormals; // packed, 4 bytes a vertex
    GfxTexCoords* m_apTexCoords[GfxGeometryMaxTexCoordSets];
    GfxRGBA* m_pPreLit;
    GfxResEntry* m_pInstanceData;
    GfxLink m_oAtomicTies;
    GfxLink m_oLightTies;
    GfxBBox m_oRegion; // derived from the tree
    GfxBBox m_oBox;    // as stored
    GfxMeshHeader* m_pMeshHeader;
    ZoVararaze* m_pPipeline;
    std::uint16_t m_uMaterialBase; // added to a triangle's material index
    std::uint16_t m_uVertexCount;
    std::uint16_t m_uTriangleCount;
    oCLifeAnchor m_oLife; // ends when the sector's contents are released
    // extension slots of the world-sector registry follow
};

using GfxWorldSectorRenderFn = GfxWorldSector* (*)(GfxWorldSector* a_pSector);

struct GfxWorld
{
    GfxObject m_oObject; // type 7; private bit 0: one allocation with its sectors
    std::uint32_t m_uFlags; // geometry format bits; 0x40000000 plane sectors with left and right values
    std::int32_t m_iRenderOrder;
    GfxMaterialList m_oMaterials;
    GfxSector* m_pRoot;
    std::int32_t m_iTexCoordSetCount;
    std::int32_t m_iModelCount;
    GfxLink* m_pCurrentModelLink;
    GfxLink m_oModels;
    GfxLink m_oLocalLights;
    GfxLink m_oGlobalLights;
    // The atomics and cameras added to it, tied or not (linked by their world
    // data): what its destruction takes out besides its models and lights.
    GfxLink m_oAtomics;
    GfxLink m_oCameras;
    GfxVector3 m_vOrigin;
    GfxBBox m_oBox;
    GfxWorldSectorRenderFn m_pfnRender;
    ZoVararaze* m_pPipeline;
    oCLifeAnchor m_oLife; // ends when the world is destroyed
    // extension slots of the world registry follow
};

inline constexpr std::uint8_t GfxObjectTypeWorld = 7;
inline constexpr std::uint8_t GfxWorldPrivateOneBlock = 0x01;
// Set while GfxWorldDestroy runs: the world takes no new member and a second
// destroy is refused.
inline constexpr std::uint8_t GfxWorldPrivateBeingDestroyed = 0x02;
inline bool GfxWorldIsBeingDestroyed(const GfxWorld* a_pWorld)
{
    return a_pWorld && (a_pWorld->m_oObject.m_uPrivateFlags & GfxWorldPrivateBeingDestroyed);
}
// Set while GfxWorldStreamRead builds the world: a destroy from one of its
// call outs (an extension's constructor, a chunk reader, a rights callback)
// ends the world's life at once and leaves the block to the read, which
// frees it when that call returns and answers null.
inline constexpr std::uint8_t GfxWorldPrivateBeingRead = 0x04;
inline constexpr std::uint32_t GfxWorldSplitValues = 0x40000000;
inline constexpr std::uint32_t GfxWorldInstancing = 0x02000000;
inline constexpr std::uint32_t GfxChunkWorldSector = 0x09;
inline constexpr std::uint32_t GfxChunkPlaneSector = 0x0A;
inline constexpr std::uint32_t GfxChunkWorld = 0x0B;
inline constexpr std::uint32_t GfxNativeDataExtensionId = 0x510;
inline constexpr std::uint32_t GfxWorldModuleId = 0x509;
inline constexpr std::uint32_t GfxWorldListModuleId = 0x507;
// Triangles older than this stamp store the material index first.
inline constexpr std::uint32_t GfxWorldTriangleOrderVersion = 0x36002;

extern GfxPluginRegistry g_oGfxWorldRegistry;
extern GfxPluginRegistry g_oGfxWorldSectorRegistry;

// The plane sector's axis (0, 1, 2) and a vector's component on it.
inline std::int32_t GfxPlaneSectorAxis(const GfxPlaneSector* a_pPlane)
{
    return a_pPlane->m_iType / 4;
}
inline float GfxVectorComponent(const GfxVector3& a_rVector, std::int32_t a_iAxis)
{
    return a_iAxis == 0 ? a_rVector.x : (a_iAxis == 1 ? a_rVector.y : a_rVector.z);
}
inline void GfxVectorSetComponent(GfxVector3& a_rVector, std::int32_t a_iAxis, float a_fValue)
{
    (a_iAxis == 0 ? a_rVector.x : (a_iAxis == 1 ? a_rVector.y : a_rVector.z)) = a_fValue;
}

// --- Streams -----------------------------------------------------------------------

// Reads a world chunk's content (the stream after the 0x0B header).
GfxWorld* GfxWorldStreamRead(GfxStream* a_pStream);
const GfxWorld* GfxWorldStreamWrite(const GfxWorld* a_pWorld, GfxStream* a_pStream);
// Content size: struct, material list, tree and extension chunks; 0 when a
// size callback of the world's or its sectors' extensions ended the world
// (nothing of it is touched after) or the size would not fit 32 bits.
[[nodiscard]] std::uint32_t GfxWorldStreamGetSize(const GfxWorld* a_pWorld);
// The struct chunks alone, into the caller's buffer (64, 24 and 44 bytes,
// zero-filled first; the rest of a longer struct skipped); *a_puConsumed is
// the chunk's size plus 12.
void* GfxWorldStreamReadStruct(GfxStream* a_pStream, void* a_pOut64, std::uint32_t* a_puConsumed);
void* GfxPlaneSectorStreamReadStruct(GfxStream* a_pStream, void* a_pOut24, std::uint32_t* a_puConsumed);
void* GfxWorldSectorStreamReadStruct(GfxStream* a_pStream, void* a_pOut44, std::uint32_t* a_puConsumed);

// --- World list, lifetime, upkeep -----------------------------------------------------

void GfxWorldRegister(GfxWorld* a_pWorld, std::uint32_t a_uBlockSize);
// The block size it was registered with (0 when it was not).
std::uint32_t GfxWorldUnregister(GfxWorld* a_pWorld);
GfxWorld* GfxWorldSectorGetWorld(const GfxWorldSector* a_pSector);
// One world sector over the box.
GfxWorld* GfxWorldCreate(const GfxBBox* a_pBox);
// 0, refused, while the world is being destroyed (a callback of its
// teardown). A world being read has its life ended (1) and is freed by its
// read when the call out under way returns.
int GfxWorldDestroy(GfxWorld* a_pWorld);
GfxWorld* GfxWorldComputeSectorRegions(GfxWorld* a_pWorld);
int GfxWorldComputeBoundingBox(GfxWorld* a_pWorld, GfxBBox* a_pBox);
GfxWorld* GfxWorldBuildSectorMeshes(GfxWorld* a_pWorld);
GfxMeshHeader* GfxWorldSectorBuildMesh(GfxBuildMesh* a_pBuildMesh, const GfxWorld* a_pWorld, GfxWorldSector* a_pSector);
void GfxWorldFreeSectorMeshes(GfxWorld* a_pWorld);
// GfxMeshHeaderForAllMeshes over the sector's mesh header; null when the
// sector has none, else the sector.
GfxWorldSector* GfxWorldSectorForAllMeshes(GfxWorldSector* a_pSector,
                                           GfxMesh* (*a_pfnCallback)(GfxMesh*, GfxMeshHeader*, void*), void* a_pData);
// 0 when the world is gone: a destroy callback of a sector's instance data
// (or the sector render callback) destroyed it.
[[nodiscard]] int GfxWorldInstance(GfxWorld* a_pWorld);
// Releases what a world sector holds besides its arrays: instance data, ties
// to atomics and lights, extension slots (when constructed) and mesh header.
// Instance data a callback of the first free gives the sector is freed too;
// data given after that is left to the arena with no owner. Every caller
// marks the sector's world torn down first (a world destroyed or a read that
// fails), so that a callback's destruction of the world is refused.
void GfxWorldSectorReleaseContents(GfxWorldSector* a_pSector, bool a_bConstructed);

// --- Traversal (each stops at the first null callback result) -----------------------

using GfxWorldSectorCallback = GfxWorldSector* (*)(GfxWorldSector* a_pSector, void* a_pData);
using GfxWorldLightCallback = GfxLight* (*)(GfxLight* a_pLight, void* a_pData);
using GfxWorldModelCallback = GfxModel* (*)(GfxModel* a_pModel, void* a_pData);
using GfxWorldMaterialCallback = GfxMaterial* (*)(GfxMaterial* a_pMaterial, void* a_pData);

GfxWorld* GfxWorldForAllWorldSectors(GfxWorld* a_pWorld, GfxWorldSectorCallback a_pfnCallback, void* a_pData);
GfxWorld* GfxWorldForAllLights(GfxWorld* a_pWorld, GfxWorldLightCallback a_pfnCallback, void* a_pData);
GfxWorld* GfxWorldForAllModels(GfxWorld* a_pWorld, GfxWorldModelCallback a_pfnCallback, void* a_pData);
GfxWorld* GfxWorldForAllMaterials(GfxWorld* a_pWorld, GfxWorldMaterialCallback a_pfnCallback, void* a_pData);
GfxWorldSector* GfxWorldSectorForAllLights(GfxWorldSector* a_pSector, GfxWorldLightCallback a_pfnCallback, void* a_pData);
int GfxWorldForAllGlobalLightsOfCurrentWorld(GfxWorldLightCallback a_pfnCallback, void* a_pData);
// Sector-walk callbacks: a_pData of the first is a GfxWorldSectorSearch.
struct GfxWorldSectorSearch
{
    const GfxWorldSector* m_pWanted;
    std::int32_t m_iFound;
};
GfxWorldSector* GfxWorldSectorFindCallback(GfxWorldSector* a_pSector, void* a_pData);
GfxWorldSector* GfxWorldSectorContinueCallback(GfxWorldSector* a_pSector, void* a_pData);

// --- Rendering ----------------------------------------------------------------------

GfxWorldSectorRenderFn GfxWorldGetRenderCallback(const GfxWorld* a_pWorld);
GfxWorld* GfxWorldSetRenderCallback(GfxWorld* a_pWorld, GfxWorldSectorRenderFn a_pfnRender);
GfxWorld* GfxWorldSetDefaultRenderCallback(GfxWorld* a_pWorld);
GfxWorldSector* GfxWorldSectorDefaultRender(GfxWorldSector* a_pSector);
GfxWorldSector* GfxWorldSectorRender(GfxWorldSector* a_pSector);
GfxWorldSector* GfxWorldSectorRenderAtomics(GfxWorldSector* a_pSector);

// The engine's world words: the world of the camera being updated and the
// render frame counter (16-bit, 1 after the world module opens).
GfxWorld* GfxWorldGetCurrent();
void GfxWorldSetCurrent(GfxWorld* a_pWorld);
std::uint16_t GfxWorldGetRenderFrame();
void GfxWorldSetRenderFrame(std::uint16_t a_uFrame);

// --- Registries ----------------------------------------------------------------------

std::int32_t GfxWorldRegisterExtension(std::int32_t a_iSize, std::uint32_t a_uId, GfxPluginConstructFn a_pfnConstruct,
                                       GfxPluginConstructFn a_pfnDestruct, GfxPluginCopyFn a_pfnCopy);
std::int32_t GfxWorldGetExtensionOffset(std::uint32_t a_uId);
std::int32_t GfxWorldSetExtensionRightsCallback(std::uint32_t a_uId, GfxPluginRightsFn a_pfnRights);
std::int32_t GfxWorldSetExtensionAlwaysCallback(std::uint32_t a_uId, GfxPluginAlwaysFn a_pfnAlways);
std::int32_t GfxWorldSetExtensionStreamCallbacks(std::uint32_t a_uId, GfxPluginStreamFn a_pfnRead, GfxPluginStreamFn a_pfnWrite,
                                                 GfxPluginStreamSizeFn a_pfnSize);
std::int32_t GfxWorldSectorRegisterExtension(std::int32_t a_iSize, std::uint32_t a_uId, GfxPluginConstructFn a_pfnConstruct,
                                             GfxPluginConstructFn a_pfnDestruct, GfxPluginCopyFn a_pfnCopy);
std::int32_t GfxWorldSectorGetExtensionOffset(std::uint32_t a_uId);
std::int32_t GfxWorldSectorSetExtensionRightsCallback(std::uint32_t a_uId, GfxPluginRightsFn a_pfnRights);
std::int32_t GfxWorldSectorSetExtensionAlwaysCallback(std::uint32_t a_uId, GfxPluginAlwaysFn a_pfnAlways);
std::int32_t GfxWorldSectorSetExtensionStreamCallbacks(std::uint32_t a_uId, GfxPluginStreamFn a_pfnRead,
                                                       GfxPluginStreamFn a_pfnWrite, GfxPluginStreamSizeFn a_pfnSize);
int GfxWorldRegisterPipelineExtension();
int GfxWorldSetPipelineStreamCallbacks();
int GfxWorldSectorRegisterPipelineExtension();

// Counting modules of worlds (0x50B) and world sectors (0x50A).
void* GfxWorldCounterOpen(void* a_pInstance, std::int32_t a_iOffset, std::int32_t a_iSize);
void* GfxWorldCounterClose(void* a_pInstance, std::int32_t a_iOffset, std::int32_t a_iSize);
void* GfxWorldSectorCounterOpen(void* a_pInstance, std::int32_t a_iOffset, std::int32_t a_iSize);
void* GfxWorldSectorCounterClose(void* a_pInstance, std::int32_t a_iOffset, std::int32_t a_iSize);
std::int32_t GfxWorldGetOpenCount();

// Depth first over the world sectors under a_pRoot, left before right, with
// a stack of 63 pending right children; a_fnVisit(world sector) returns false
// to stop. A null child or a record of type -2 ends its branch. 1 when the
// walk reached the end, 0 when the visitor stopped it, -1 when the tree is
// deeper than the stack (the walk ends there).
template <typename TVisit>
int GfxSectorWalk(GfxSector* a_pRoot, TVisit a_fnVisit)
{
    GfxSector* apStack[GfxSectorStackDepth];
    std::int32_t iTop = 0;
    GfxSector* pSector = a_pRoot;
    for (;;)
    {
        if (!pSector || pSector->m_iType < GfxSectorWorld)
        {
            if (iTop == 0)
                return 1;
            pSector = apStack[--iTop];
        }
        else if (pSector->m_iType == GfxSectorWorld)
        {
            if (!a_fnVisit(reinterpret_cast<GfxWorldSector*>(pSector)))
                return 0;
            pSector = nullptr;
        }
        else
        {
            auto* pPlane = reinterpret_cast<GfxPlaneSector*>(pSector);
            if (iTop == GfxSectorStackDepth)
                return -1;
            apStack[iTop++] = pPlane->m_pRight;
            pSector = pPlane->m_pLeft;
        }
    }
}
