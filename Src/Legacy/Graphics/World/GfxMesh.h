#pragma once

#include "Legacy/Graphics/Core/GfxPluginRegistry.h"

#include <cstdint>

// Meshes: the drawable form of a geometry's triangles, one index list per
// material, as triangle lists (flags 0) or triangle strips (flags 0x01). A
// header is one allocation: the header, its mesh records, then the 16-bit
// indices of every mesh in mesh order. Headers are built from a build mesh
// (the sortable triangles) or read from the mesh extension (0x50E) of a
// geometry.

struct GfxMaterial;
struct GfxMaterialList;
struct GfxStream;

struct GfxMesh
{
    std::uint16_t* m_puIndices;
    std::uint32_t m_uIndexCount;
    GfxMaterial* m_pMaterial; // no reference held; null for triangles without a material
};

struct GfxMeshHeader
{
    std::uint32_t m_uFlags;
    std::uint16_t m_uMeshCount;
    std::uint16_t m_uSerialNumber;
    std::uint32_t m_uTotalIndexCount;
    std::uint32_t m_uFirstMeshOffset;
    // the meshes follow, then the indices
};
static_assert(sizeof(GfxMeshHeader) == 16);

inline GfxMesh* GfxMeshHeaderMeshes(GfxMeshHeader* a_pHeader)
{
    return reinterpret_cast<GfxMesh*>(a_pHeader + 1);
}

inline constexpr std::uint32_t GfxMeshTriStrip = 0x01;
inline constexpr std::uint32_t GfxMeshExtensionId = 0x50E;

// The header of objects without triangles: every field 0, never freed.
extern GfxMeshHeader g_oGfxEmptyMeshHeader;

struct GfxBuildTriangle
{
    std::uint16_t m_auVertices[3];
    GfxMaterial* m_pMaterial;
    std::uint16_t m_uMaterialIndex;
    std::uint16_t m_uTextureIndex;
    std::uint16_t m_uRasterIndex;
    std::uint16_t m_uPipelineIndex;
};

struct GfxBuildMesh
{
    std::uint32_t m_uCapacity;
    std::uint32_t m_uTriangleCount;
    GfxBuildTriangle* m_pTriangles;
};

using GfxStripBuilderFn = GfxMeshHeader* (*)(GfxBuildMesh* a_pBuildMesh, void* a_pData);

GfxBuildMesh* GfxBuildMeshCreate(std::uint32_t a_uCapacity);
GfxBuildMesh* GfxBuildMeshAddTriangle(GfxBuildMesh* a_pBuildMesh, GfxMaterial* a_pMaterial, std::uint16_t a_u0,
                                      std::uint16_t a_u1, std::uint16_t a_u2, std::uint16_t a_uMaterialIndex,
                                      std::uint16_t a_uTextureIndex, std::uint16_t a_uRasterIndex,
                                      std::uint16_t a_uPipelineIndex);
int GfxBuildMeshDestroy(GfxBuildMesh* a_pBuildMesh);
struct GfxTriangle;
// Adds the triangles with their materials taken from the window (index
// 0xFFFF or past the window: no material), numbering the distinct textures,
// rasters and pipelines in order of appearance.
void GfxBuildMeshAddTriangles(GfxBuildMesh* a_pBuildMesh, const GfxTriangle* a_pTriangles, std::uint32_t a_uCount,
                              GfxMaterial* const* a_ppWindow, std::int32_t a_iWindowCount);
// Strips with flag bit 0, else triangle lists; the build mesh is destroyed on
// success and kept on failure (null).
GfxMeshHeader* GfxMeshHeaderBuild(GfxBuildMesh* a_pBuildMesh, std::uint32_t a_uFlags);
GfxMeshHeader* GfxMeshBuildTriangleLists(GfxBuildMesh* a_pBuildMesh);
// The sort order of every builder: opaque first, then raster, pipeline,
// texture and material index (equal materials compare equal).
bool GfxBuildTriangleLess(const GfxBuildTriangle* a_pA, const GfxBuildTriangle* a_pB);
// Whether triangles of a material sort as transparent: a colour alpha below
// 255, or a texture whose raster format (low four bits) is 1, 3 or 5.
bool GfxMaterialIsTransparent(const GfxMaterial* a_pMaterial);
// Reorders one triangle-list mesh in passes of triangles that share no vertex.
GfxMesh* GfxMeshSpreadVertices(GfxMesh* a_pMesh);
int GfxMeshGetStripBuilder(GfxStripBuilderFn* a_ppfnBuilder, void** a_ppData);
int GfxMeshSetStripBuilder(GfxStripBuilderFn a_pfnBuilder, void* a_pData);
GfxMeshHeader* GfxMeshHeaderForAllMeshes(GfxMeshHeader* a_pHeader,
                                         GfxMesh* (*a_pfnCallback)(GfxMesh* a_pMesh, GfxMeshHeader* a_pHeader, void* a_pData),
                                         void* a_pData);
std::uint16_t GfxMeshNextSerialNumber();
// A header block (hint 0x30502) and its release; the empty header is skipped.
GfxMeshHeader* GfxMeshHeaderAlloc(std::size_t a_uBytes);
void GfxMeshHeaderFree(GfxMeshHeader* a_pHeader);
bool GfxMeshHeaderIsEmpty(const GfxMeshHeader* a_pHeader);
// Primitive type of mesh flags (low five bits) and back.
std::int32_t GfxMeshFlagsToPrimitive(std::uint32_t a_uFlags);
std::uint32_t GfxMeshPrimitiveToFlags(std::int32_t a_iPrimitive);

// The mesh extension of a geometry (owner native: no indices stored).
std::int32_t GfxMeshExtensionSize(const GfxMeshHeader* a_pHeader, bool a_bNative);
GfxStream* GfxMeshExtensionWrite(GfxStream* a_pStream, const GfxMeshHeader* a_pHeader, const GfxMaterialList* a_pMaterials,
                                 bool a_bNative);
// Reads a header of a_iLength bytes; indices must lie below a_iVertexCount
// and materials inside the list. Null on failure (E_GFX_READ).
GfxMeshHeader* GfxMeshExtensionRead(GfxStream* a_pStream, std::int32_t a_iLength, const GfxMaterialList* a_pMaterials,
                                    std::int32_t a_iVertexCount, bool a_bNative);

// The mesh module's slot (world library module 0x502).
struct GfxMeshModule
{
    std::uint16_t m_uSerial;
    std::uint8_t m_auFlagsToPrimitive[32];
    std::uint8_t m_auPrimitiveToFlags[8];
};
void* GfxMeshModuleOpen(void* a_pInstance, std::int32_t a_iOffset, std::int32_t a_iSize);
void* GfxMeshModuleClose(void* a_pInstance, std::int32_t a_iOffset, std::int32_t a_iSize);
