#pragma once

#include "Kernel/Memory/oCLifeGuard.h"
#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Core/GfxValueTypes.h"
#include "Legacy/Graphics/World/GfxMaterial.h"
#include "Legacy/Graphics/World/GfxMesh.h"

#include <cstdint>

// Geometry: the shape atomics draw. Vertex positions and normals live in one
// or more morph targets; pre-lit colours, up to eight texture-coordinate sets
// and the triangles (three vertex indices and a material index) follow the
// record in its one allocation, with the geometry registry's extension slots
// between them. Geometries are shared by reference count; the mesh header
// groups the triangles by material and is built once.
//
// Geometries come from the geometry module (world library module 0x503);
// they exist only while the engine is started. One thread at a time.

struct GfxResEntry;
struct GfxStream;
struct VoRovorive;

struct GfxTriangle
{
    std::uint16_t m_auVertices[3];
    std::uint16_t m_uMaterialIndex; // 0xFFFF: no material
};
static_assert(sizeof(GfxTriangle) == 8);

struct GfxMorphTarget
{
    VoRovorive* m_pGeometry;
    GfxSphere m_oSphere;
    GfxVector3* m_pVertices;
    GfxVector3* m_pNormals;
};

inline constexpr std::int32_t GfxGeometryMaxTexCoordSets = 8;

struct VoRovorive
{
    GfxObject m_oObject; // type 8
    std::uint32_t m_uFlags;
    std::uint16_t m_uChanged; // since the renderer instanced it
    std::int16_t m_iRefCount;
    std::int32_t m_iTriangleCount;
    std::int32_t m_iVertexCount;
    std::int32_t m_iMorphTargetCount;
    std::int32_t m_iTexCoordSetCount;
    GfxMaterialList m_oMaterials;
    GfxTriangle* m_pTriangles;
    GfxRGBA* m_pPreLit;
    GfxTexCoords* m_apTexCoords[GfxGeometryMaxTexCoordSets];
    GfxMeshHeader* m_pMeshHeader;
    GfxResEntry* m_pInstanceData;
    GfxMorphTarget* m_pMorphTargets;
    // Ends when the last reference goes and the geometry is torn down. Last,
    // so that the fields before it keep their offsets.
    oCLifeAnchor m_oLife;
    // extension slots of the geometry registry follow, then the arrays
};

// The format word's bits; bits 16-23 hold the number of texture-coordinate
// sets, which wins over the two textured bits when not zero.
using GfxGeometryFlags = std::uint32_t;
inline constexpr GfxGeometryFlags GfxGeometryTriStrip = 0x01;
inline constexpr GfxGeometryFlags GfxGeometryPositions = 0x02;
inline constexpr GfxGeometryFlags GfxGeometryTextured = 0x04;
inline constexpr GfxGeometryFlags GfxGeometryPreLit = 0x08;
inline constexpr GfxGeometryFlags GfxGeometryNormals = 0x10;
inline constexpr GfxGeometryFlags GfxGeometryTextured2 = 0x80;
inline constexpr GfxGeometryFlags GfxGeometryNative = 0x01000000;
inline constexpr GfxGeometryFlags GfxGeometryPreInstancing = 0x02000000;
// Changed-since-instancing bits.
inline constexpr std::uint16_t GfxGeometryChangedPositions = 0x0002;
inline constexpr std::uint16_t GfxGeometryChangedNormals = 0x0004;
inline constexpr std::uint16_t GfxGeometryChangedPreLit = 0x0008;
inline constexpr std::uint16_t GfxGeometryChangedAll = 0x0FFF;

inline constexpr std::uint32_t GfxChunkGeometry = 0x0F;
inline constexpr std::uint8_t GfxObjectTypeGeometry = 8;
// Module-local code of the world library: 65536 vertices or more.
inline constexpr std::uint32_t GfxErrTooManyVertices = 6;

extern GfxPluginRegistry g_oGfxGeometryRegistry;
// The count of a geometry whose last reference went, while its meshes, its
// extensions and its arrays are torn down.
inline constexpr std::int16_t GfxGeometryTornDown = -1;

VoRovorive* GfxGeometryCreate(std::int32_t a_iVertexCount, std::int32_t a_iTriangleCount, std::uint32_t a_uFlags);
VoRovorive* GfxGeometryCreateBounds(float a_fRadius);
// Drops one reference; the last one destroys the geometry. True. The last
// one frees the instance data first: a destroy callback that takes a
// reference keeps the geometry (without that data); one that takes a
// reference and drops it again destroys it there, and the first destruction
// stops. A drop while the count is 0 (during that callback) does nothing,
// nor does one while the extensions' destructors run (the count is then
// GfxGeometryTornDown).
int GfxGeometryDestroy(VoRovorive* a_pGeometry);
// Null (E_GFX_RANGE) when the 16-bit count is full, or while the geometry is
// torn down (from an extension's destructor): no reference outlives it.
[[nodiscard]] VoRovorive* GfxGeometryAddRef(VoRovorive* a_pGeometry);
std::int32_t GfxGeometryAddMorphTargets(VoRovorive* a_pGeometry, std::int32_t a_iCount);
std::int32_t GfxGeometryAddMorphTarget(VoRovorive* a_pGeometry);
VoRovorive* GfxGeometryRemoveMorphTarget(VoRovorive* a_pGeometry, std::int32_t a_iIndex);
GfxMorphTarget* GfxMorphTargetCalcBoundingSphere(GfxMorphTarget* a_pMorphTarget, GfxSphere* a_pSphere);
// Null after releasing the geometry when its meshes cannot be built.
VoRovorive* GfxGeometryTransform(VoRovorive* a_pGeometry, const GfxMatrix* a_pMatrix);
VoRovorive* GfxGeometryBuildMeshes(VoRovorive* a_pGeometry);
VoRovorive* GfxGeometryFreeMeshes(VoRovorive* a_pGeometry);
VoRovorive* GfxGeometryForAllMaterials(VoRovorive* a_pGeometry, GfxMaterial* (*a_pfnCallback)(GfxMaterial*, void*),
                                       void* a_pData);
VoRovorive* GfxGeometryForAllMeshes(VoRovorive* a_pGeometry,
                                    GfxMesh* (*a_pfnCallback)(GfxMesh*, GfxMeshHeader*, void*), void* a_pData);
GfxMaterial* GfxGeometryGetTriangleMaterial(const VoRovorive* a_pGeometry, const GfxTriangle* a_pTriangle);
VoRovorive* GfxGeometrySetTriangleMaterial(VoRovorive* a_pGeometry, GfxTriangle* a_pTriangle, GfxMaterial* a_pMaterial);
VoRovorive* GfxTriangleGetVertexIndices(const VoRovorive* a_pGeometry, const GfxTriangle* a_pTriangle, std::uint16_t* a_pu0,
                                        std::uint16_t* a_pu1, std::uint16_t* a_pu2);
VoRovorive* GfxTriangleSetVertexIndices(VoRovorive* a_pGeometry, GfxTriangle* a_pTriangle, std::uint16_t a_u0,
                                        std::uint16_t a_u1, std::uint16_t a_u2);

// Reads a geometry chunk's content (the stream after the 0x0F header).
VoRovorive* GfxGeometryStreamRead(GfxStream* a_pStream);
const VoRovorive* GfxGeometryStreamWrite(const VoRovorive* a_pGeometry, GfxStream* a_pStream);
// The chunk's content size; 0, no size, when a size callback of an
// extension ended what is sized (nothing of it is touched after) or the size
// would not fit 32 bits: the write fails then.
[[nodiscard]] std::uint32_t GfxGeometryStreamGetSize(const VoRovorive* a_pGeometry);
std::uint32_t GfxGeometryStructSize(const VoRovorive* a_pGeometry);
struct GfxGeometryStruct
{
    std::uint32_t m_uFormat;
    std::int32_t m_iTriangleCount;
    std::int32_t m_iVertexCount;
    std::int32_t m_iMorphTargetCount;
};
GfxGeometryStruct* GfxGeometryStreamReadStruct(GfxStream* a_pStream, GfxGeometryStruct* a_pOut, std::uint32_t* a_puConsumed);

std::int32_t GfxGeometryRegisterExtension(std::int32_t a_iSize, std::uint32_t a_uId, GfxPluginConstructFn a_pfnConstruct,
                                          GfxPluginConstructFn a_pfnDestruct, GfxPluginCopyFn a_pfnCopy);
std::int32_t GfxGeometrySetStreamCallbacks(std::uint32_t a_uId, GfxPluginStreamFn a_pfnRead, GfxPluginStreamFn a_pfnWrite,
                                           GfxPluginStreamSizeFn a_pfnSize);
std::int32_t GfxGeometrySetExtensionAlwaysCallback(std::uint32_t a_uId, GfxPluginAlwaysFn a_pfnAlways);
std::int32_t GfxGeometryGetExtensionOffset(std::uint32_t a_uId);

void* GfxGeometryModuleOpen(void* a_pInstance, std::int32_t a_iOffset, std::int32_t a_iSize);
void* GfxGeometryModuleClose(void* a_pInstance, std::int32_t a_iOffset, std::int32_t a_iSize);
// Registers the mesh extension (0x50E) on geometries (while no engine is open).
int GfxGeometryAttachMeshExtension();
