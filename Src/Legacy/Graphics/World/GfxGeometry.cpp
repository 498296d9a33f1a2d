/*
 * Creates, resizes, transforms, streams and frees reference-counted geometries. A geometry is one
 * block: the record, its extension slots, then colours, texture coordinates and triangles. Its
 * morph targets sit in a second block, which is replaced when targets are added or removed, so
 * pointers into it must then be set again. Meshes are derived from the triangles and the material
 * list, and are kept until they are freed. Creating and reading share one allocation path, and
 * reading fills the struct's arrays, then the materials, then the extensions, because each step
 * relies on the one before. Callbacks may destroy the geometry in mid-call, so life guards are
 * checked before it is touched again.
 */
#include "Legacy/Graphics/World/GfxGeometry.h"

#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Core/GfxMemory.h"
#include "Legacy/Graphics/Core/GfxResArena.h"
#include "Legacy/Graphics/Core/GfxStream.h"
#include "Legacy/Graphics/Textures/GfxTexture.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

// Starts at the size of the plain record. The arrays of a geometry begin m_iSize bytes into its
// block, so the size sum in GfxGeometryCreate and the pointers set in GfxGeometryInitRecord must
// see the same value.
GfxPluginRegistry g_oGfxGeometryRegistry = GfxPluginRegistryOfSize(sizeof(VoRovorive));

namespace
{
constexpr std::uint32_t GfxGeometryHint = 0x23000F;
constexpr std::uint32_t GfxGeometryResizeHint = 0x3000F;
// Reserved as "no material" in a triangle's 16-bit index, which leaves 0xFFFE as the highest index
// that can name an entry of the material list.
constexpr std::uint16_t GfxNoMaterial = 0xFFFF;

std::int32_t s_iGfxGeometryOpenCount = 0;

// A native geometry keeps its counts but has no colour, texture coordinate, triangle, vertex or
// normal arrays. Code that walks those arrays must test this flag or the pointers first, since the
// counts alone do not prove that the arrays exist.
bool GfxGeometryIsNative(const VoRovorive* a_pGeometry)
{
    return (a_pGeometry->m_uFlags & GfxGeometryNative) != 0;
}

// The set count a format word asks for: bits 16-23 when set, else 2 for 0x80, else bit 2.
std::int32_t GfxTexCoordSetsOf(std::uint32_t a_uFlags)
{
    // For example 0x00030004 gives 3, 0x84 gives 2 and 0x04 gives 1. The count field can hold up
    // to 255, so callers compare the result with GfxGeometryMaxTexCoordSets before using it as an
    // index range.
    const std::uint32_t uCount = (a_uFlags >> 16) & 0xFF;
    if (uCount)
        return std::int32_t(uCount);
    if (a_uFlags & GfxGeometryTextured2)
        return 2;
    return (a_uFlags & GfxGeometryTextured) ? 1 : 0;
}

// Records the error under the world plugin's id, where GfxErrorSetCode is given a code alone.
void GfxGeometryReportWorldError(std::uint32_t a_uCode)
{
    const GfxError oError{GfxWorldPluginId, a_uCode};
    GfxErrorSet(&oError);
}

// Bytes one morph target takes in the block.
std::size_t GfxMorphTargetBytes(const VoRovorive* a_pGeometry)
{
    // The record plus 12 bytes per vertex for positions, and 12 more with normals: 100 vertices
    // with normals add 2400 bytes. Adding and removing targets find the old data by this sum, so
    // the flags and the vertex count must not change while a target block exists.
    std::size_t uBytes = sizeof(GfxMorphTarget);
    if (!GfxGeometryIsNative(a_pGeometry))
    {
        uBytes += sizeof(GfxVector3) * std::size_t(a_pGeometry->m_iVertexCount);
        if (a_pGeometry->m_uFlags & GfxGeometryNormals)
            uBytes += sizeof(GfxVector3) * std::size_t(a_pGeometry->m_iVertexCount);
    }
    return uBytes;
}

// Points each morph target's arrays into the block's data area, in order.
void GfxMorphTargetsRepoint(VoRovorive* a_pGeometry)
{
    // All the records come first, then for each target its vertices followed by its normals. With
    // 10 vertices, normals and two targets, the arrays start at elements 0, 10, 20 and 30 of the
    // data area. The pointers are absolute, so this must run whenever the block has moved or its
    // target count has changed.
    const std::int32_t iCount = a_pGeometry->m_iMorphTargetCount;
    GfxMorphTarget* pTargets = a_pGeometry->m_pMorphTargets;
    const bool bArrays = !GfxGeometryIsNative(a_pGeometry) && a_pGeometry->m_iVertexCount > 0;
    const bool bNormals = bArrays && (a_pGeometry->m_uFlags & GfxGeometryNormals);
    auto* pData = reinterpret_cast<GfxVector3*>(pTargets + iCount);
    for (std::int32_t i = 0; i < iCount; ++i)
    {
        pTargets[i].m_pVertices = bArrays ? pData : nullptr;
        if (bArrays)
            pData += a_pGeometry->m_iVertexCount;
        pTargets[i].m_pNormals = bNormals ? pData : nullptr;
        if (bNormals)
            pData += a_pGeometry->m_iVertexCount;
    }
}

// The record and its arrays, without morph targets: type 8, one reference.
void GfxGeometryInitRecord(VoRovorive* a_pGeometry, std::int32_t a_iVertices, std::int32_t a_iTriangles,
                           std::uint32_t a_uFlags, std::int32_t a_iSets)
{
    std::memset(static_cast<void*>(a_pGeometry), 0, sizeof(VoRovorive));
    // The anchor is constructed after the clearing above, which would otherwise wipe it.
    new (&a_pGeometry->m_oLife) oCLifeAnchor;
    a_pGeometry->m_oObject.m_uType = GfxObjectTypeGeometry;
    a_pGeometry->m_uFlags = a_uFlags;
    a_pGeometry->m_iRefCount = 1;
    a_pGeometry->m_iTriangleCount = a_iTriangles;
    a_pGeometry->m_iVertexCount = a_iVertices;
    a_pGeometry->m_iTexCoordSetCount = a_iSets;
    GfxMaterialListInit(&a_pGeometry->m_oMaterials);
    // The cleared record already holds null array pointers, which is the state the rest of the
    // code expects of a native geometry.
    if (GfxGeometryIsNative(a_pGeometry))
        return;
    // The order is colours, texture coordinate sets, triangles, and it must add up to the bytes
    // GfxGeometryCreate asked for. With 10 vertices, colours, 2 sets and 5 triangles the parts
    // take 40, 160 and 40 bytes, so the triangles start 200 bytes after the extension slots.
    unsigned char* pAt = reinterpret_cast<unsigned char*>(a_pGeometry) + g_oGfxGeometryRegistry.m_iSize;
    if (a_iVertices > 0)
    {
        if (a_uFlags & GfxGeometryPreLit)
        {
            a_pGeometry->m_pPreLit = reinterpret_cast<GfxRGBA*>(pAt);
            pAt += 4 * std::size_t(a_iVertices);
        }
        for (std::int32_t s = 0; s < a_iSets; ++s)
        {
            a_pGeometry->m_apTexCoords[s] = reinterpret_cast<GfxTexCoords*>(pAt);
            pAt += 8 * std::size_t(a_iVertices);
        }
    }
    if (a_iTriangles > 0)
    {
        a_pGeometry->m_pTriangles = reinterpret_cast<GfxTriangle*>(pAt);
        // Triangles get a defined start, with corner 0 three times and no material. Colours and
        // texture coordinates are not filled here, so they must be written before they are read.
        for (std::int32_t t = 0; t < a_iTriangles; ++t)
            a_pGeometry->m_pTriangles[t] = GfxTriangle{{0, 0, 0}, GfxNoMaterial};
    }
}

// --- Mesh extension on geometries ------------------------------------------------

GfxStream* GfxGeometryMeshRead(GfxStream* a_pStream, std::int32_t a_iLength, void* a_pObject, std::int32_t, std::int32_t)
{
    auto* pGeometry = static_cast<VoRovorive*>(a_pObject);
    // The materials must already be in the list, which is why GfxGeometryStreamRead loads them
    // before the extensions. The vertex count is handed over along with them.
    GfxMeshHeader* pHeader = GfxMeshExtensionRead(a_pStream, a_iLength, &pGeometry->m_oMaterials, pGeometry->m_iVertexCount,
                                                  GfxGeometryIsNative(pGeometry));
    if (!pHeader)
        return nullptr;
    // The old header is let go once the new one has been read, so a failed read leaves the
    // geometry's meshes as they were. With a header set, the later GfxGeometryBuildMeshes keeps it
    // and builds nothing from the triangles.
    GfxMeshHeaderFree(pGeometry->m_pMeshHeader);
    pGeometry->m_pMeshHeader = pHeader;
    return a_pStream;
}
GfxStream* GfxGeometryMeshWrite(GfxStream* a_pStream, std::int32_t, void* a_pObject, std::int32_t, std::int32_t)
{
    const auto* pGeometry = static_cast<const VoRovorive*>(a_pObject);
    return GfxMeshExtensionWrite(a_pStream, pGeometry->m_pMeshHeader, &pGeometry->m_oMaterials, GfxGeometryIsNative(pGeometry));
}
std::int32_t GfxGeometryMeshSize(const void* a_pObject, std::int32_t, std::int32_t)
{
    const auto* pGeometry = static_cast<const VoRovorive*>(a_pObject);
    return GfxMeshExtensionSize(pGeometry->m_pMeshHeader, GfxGeometryIsNative(pGeometry));
}

// Returns false at the first block that cannot be read in full; blocks read before it stay in the
// output. At 65535 vertices the largest array, 12 bytes each, is 786420 bytes and fits one block
// of 1048576.
bool GfxGeometryReadFloats(GfxStream* a_pStream, void* a_pOut, std::size_t a_uBytes)
{
    // Whole arrays in blocks, so a length never passes 32 bits.
    auto* pAt = static_cast<unsigned char*>(a_pOut);
    while (a_uBytes)
    {
        const std::uint32_t uBlock = std::uint32_t(std::min<std::size_t>(a_uBytes, 1u << 20));
        if (!GfxStreamReadExact(a_pStream, pAt, uBlock))
            return false;
        pAt += uBlock;
        a_uBytes -= uBlock;
    }
    return true;
}

// An empty array counts as written without calling the stream. The narrowing to 32 bits holds
// because geometries have fewer than 65536 vertices, so an array is at most 786420 bytes.
bool GfxGeometryWriteFloats(GfxStream* a_pStream, const void* a_pData, std::size_t a_uBytes)
{
    return a_uBytes == 0 || GfxStreamWriteWords(a_pStream, a_pData, std::uint32_t(a_uBytes));
}

// The struct's size as the writer lays it out for these counts.
std::uint64_t GfxGeometryExpectedStruct(std::uint32_t a_uFlags, std::int32_t a_iTriangles, std::int32_t a_iVertices,
                                        std::int32_t a_iTargets, std::int32_t a_iSets)
{
    // The sums are 64-bit so that large counts from a stream cannot wrap to a small size. The
    // counts must already be known not to be negative. Four vertices, two triangles, one set,
    // colours, normals and one target give 16 + 16 + 8 * (4 + 2) + 24 + 96 = 200.
    const std::uint64_t v = std::uint64_t(a_iVertices);
    std::uint64_t uSize = 16;
    if (a_uFlags & GfxGeometryNative)
        return uSize + 24 * std::uint64_t(a_iTargets);
    // Triangles are counted inside this branch because the writer leaves them out when there are
    // no vertices.
    if (v > 0)
        uSize += ((a_uFlags & GfxGeometryPreLit) ? 4 * v : 0) + 8 * (v * std::uint64_t(a_iSets) + std::uint64_t(a_iTriangles));
    const std::uint64_t uArrays = v > 0 ? ((a_uFlags & GfxGeometryNormals) ? 2 : 1) : 0;
    return uSize + std::uint64_t(a_iTargets) * (24 + 12 * v * uArrays);
}
} // namespace

// --- Creation and references ------------------------------------------------------

namespace
{
// One allocation of a_uSize bytes made a geometry with one morph target and
// its extensions constructed; null (nothing left behind) on failure.
VoRovorive* GfxGeometryAllocate(std::size_t a_uSize, std::int32_t a_iVertices, std::int32_t a_iTriangles, std::uint32_t a_uFlags,
                                std::int32_t a_iSets)
{
    // a_uSize must cover the registry's size plus the arrays that GfxGeometryInitRecord will lay
    // out for the same counts and flags.
    auto* pGeometry = static_cast<VoRovorive*>(GfxMalloc(a_uSize, GfxGeometryHint));
    if (!pGeometry)
    {
        GfxErrorSetCode(E_GFX_NOMEM);
        return nullptr;
    }
    // Clears the extension slots along with the record; GfxGeometryInitRecord clears the record
    // alone.
    std::memset(static_cast<void*>(pGeometry), 0, std::size_t(g_oGfxGeometryRegistry.m_iSize));
    GfxGeometryInitRecord(pGeometry, a_iVertices, a_iTriangles, a_uFlags, a_iSets);
    // Needs the vertex count and flags that GfxGeometryInitRecord has just set, as they decide the
    // size of a target.
    if (GfxGeometryAddMorphTargets(pGeometry, 1) < 0)
    {
        GfxMaterialListDestroy(&pGeometry->m_oMaterials);
        GfxFree(pGeometry);
        return nullptr;
    }
    // Extensions are constructed last, so their constructors see a geometry with its arrays and
    // its first morph target in place.
    if (!GfxRegistryConstruct(&g_oGfxGeometryRegistry, pGeometry))
    {
        GfxFree(pGeometry->m_pMorphTargets);
        GfxFree(pGeometry);
        return nullptr;
    }
    return pGeometry;
}
} // namespace

// Returns a geometry with one reference and one morph target, and no meshes unless an extension's
// constructor set them: the caller fills the arrays and then calls GfxGeometryBuildMeshes.
// Negative counts give null without recording an error, while too many vertices or texture
// coordinate sets record one.
VoRovorive* GfxGeometryCreate(std::int32_t a_iVertexCount, std::int32_t a_iTriangleCount, std::uint32_t a_uFlags)
{
    if (a_iVertexCount < 0 || a_iTriangleCount < 0)
        return nullptr;
    // Triangle corners are 16-bit. The largest count let through is 65535, whose highest vertex
    // index, 65534, fits.
    if (a_iVertexCount >= 65536)
    {
        GfxGeometryReportWorldError(GfxErrTooManyVertices);
        return nullptr;
    }
    const std::int32_t iSets = GfxTexCoordSetsOf(a_uFlags);
    // The record holds eight sets.
    if (iSets > GfxGeometryMaxTexCoordSets)
    {
        GfxErrorSetCode(E_GFX_RANGE);
        return nullptr;
    }
    // The two texture bits are worked out again from the set count, and the count field itself is
    // dropped because the record keeps the count apart. For example 0x00030005 has 3 sets and
    // becomes 0x81. Bits 24-27 pass through unchanged. GfxGeometryStreamWrite puts the count back
    // into bits 16-23.
    const std::uint32_t uFlags = (iSets == 1 ? GfxGeometryTextured : iSets >= 2 ? GfxGeometryTextured2 : 0u) | (a_uFlags & 0x7Bu)
                                 | (a_uFlags & 0x0F000000u);
    std::size_t uSize = std::size_t(g_oGfxGeometryRegistry.m_iSize);
    if (!(uFlags & GfxGeometryNative))
    {
        if (uFlags & GfxGeometryPreLit)
            uSize += 4 * std::size_t(a_iVertexCount);
        uSize += 8 * std::size_t(iSets) * std::size_t(a_iVertexCount) + 8 * std::size_t(a_iTriangleCount);
    }
    return GfxGeometryAllocate(uSize, a_iVertexCount, a_iTriangleCount, uFlags, iSets);
}

// Makes a geometry with no vertices or triangles that carries just a bounding sphere around the
// origin. The radius lives in the morph target's sphere alone, as there are no vertices to work it
// out from, and the mesh header is the shared empty one.
VoRovorive* GfxGeometryCreateBounds(float a_fRadius)
{
    VoRovorive* pGeometry = GfxGeometryAllocate(std::size_t(g_oGfxGeometryRegistry.m_iSize), 0, 0, 0, 0);
    if (!pGeometry)
        return nullptr;
    pGeometry->m_pMorphTargets[0].m_oSphere = GfxSphere{{0.0f, 0.0f, 0.0f}, a_fRadius};
    if (!GfxGeometryBuildMeshes(pGeometry))
    {
        GfxGeometryDestroy(pGeometry);
        return nullptr;
    }
    return pGeometry;
}

// Gives up one reference, and the last one tears the geometry down. Instance data goes first,
// while its callback can still keep the geometry by taking a reference. From the invalidation of
// the life anchor on, the teardown runs to its end. Each path returns 1, null included.
int GfxGeometryDestroy(VoRovorive* a_pGeometry)
{
    if (!a_pGeometry)
        return 1;
    // A count already at 0 is a geometry being destroyed (its instance data's
    // destroy callback destroyed it again, or an owner of it): nothing more.
    if (a_pGeometry->m_iRefCount <= 0 || --a_pGeometry->m_iRefCount > 0)
        return 1;
    if (GfxResEntry* pInstance = a_pGeometry->m_pInstanceData)
    {
        // The entry's destroy callback may take a reference (the geometry
        // then stays, without its instance data) or take one and let it go
        // again (that destruction is the whole one: this one stops).
        const oCLifeGuard oGeometry(a_pGeometry->m_oLife);
        GfxResArenaFree(pInstance);
        // The guard is asked first because the count lies in the geometry itself and must not be
        // read once that is freed. If the callback took one reference, the count went from 0 back
        // to 1 and the geometry stays.
        if (!oGeometry.IsAlive() || a_pGeometry->m_iRefCount > 0)
            return 1;
    }
    a_pGeometry->m_oLife.Invalidate(); // guards standing on it see it gone
    a_pGeometry->m_uChanged = GfxGeometryChangedAll;
    // Being torn down: an extension's destructor that drops the geometry
    // drops nothing (no second destruction starts), and one that takes a
    // reference is refused (it would hold a freed geometry).
    a_pGeometry->m_iRefCount = GfxGeometryTornDown;
    GfxGeometryFreeMeshes(a_pGeometry);
    // Extension destructors run while the morph targets and materials still exist, so they can
    // read both. The meshes are already gone by then.
    GfxRegistryDestruct(&g_oGfxGeometryRegistry, a_pGeometry);
    GfxFree(a_pGeometry->m_pMorphTargets);
    a_pGeometry->m_pMorphTargets = nullptr;
    GfxMaterialListDestroy(&a_pGeometry->m_oMaterials);
    // Instance data given to the geometry meanwhile (by a callback of the
    // first free, an extension's destructor or its materials' teardown) goes
    // with it, freed while the count still says torn down. Data a callback of
    // that free gives again is left to the arena with no owner (evicted in
    // its turn), so a callback that always gives cannot spin.
    if (GfxResEntry* pGiven = a_pGeometry->m_pInstanceData)
    {
        GfxResArenaFree(pGiven);
        if (GfxResEntry* pGivenAgain = a_pGeometry->m_pInstanceData)
        {
            // The entry outlives the geometry, so its link to the owner is cut before the
            // geometry's memory is freed.
            pGivenAgain->m_ppOwner = nullptr;
            a_pGeometry->m_pInstanceData = nullptr;
        }
    }
    a_pGeometry->m_iRefCount = 0;
    GfxFree(a_pGeometry);
    return 1;
}

// Refuses null, a geometry being torn down and a count of 32767, which one more reference would
// push past the 16-bit limit. A count of 0 is accepted: that is how a destroy callback of the
// instance data keeps a geometry whose last reference has just gone.
VoRovorive* GfxGeometryAddRef(VoRovorive* a_pGeometry)
{
    if (!a_pGeometry || a_pGeometry->m_iRefCount >= std::numeric_limits<std::int16_t>::max()
        || a_pGeometry->m_iRefCount == GfxGeometryTornDown)
    {
        GfxErrorSetCode(E_GFX_RANGE);
        return nullptr;
    }
    ++a_pGeometry->m_iRefCount;
    return a_pGeometry;
}

// --- Morph targets ----------------------------------------------------------------

std::int32_t GfxGeometryAddMorphTargets(VoRovorive* a_pGeometry, std::int32_t a_iCount)
{
    // Returns the index of the first new target, or -1 with the count and pointers of the geometry
    // left unchanged. The geometry's target pointer may be null, as during creation, when a fresh
    // block is allocated.
    if (a_iCount <= 0)
        return -1;
    const std::int32_t iOld = a_pGeometry->m_iMorphTargetCount;
    const std::size_t uEach = GfxMorphTargetBytes(a_pGeometry);
    const std::size_t uData = uEach - sizeof(GfxMorphTarget);
    const std::size_t uBytes = uEach * (std::size_t(iOld) + std::size_t(a_iCount));
    auto* pBlock = static_cast<unsigned char*>(a_pGeometry->m_pMorphTargets
                                                   ? GfxRealloc(a_pGeometry->m_pMorphTargets, uBytes, GfxGeometryResizeHint)
                                                   : GfxMalloc(uBytes, GfxGeometryHint));
    if (!pBlock)
    {
        GfxErrorSetCode(E_GFX_NOMEM);
        return -1;
    }
    // The records stay first: the old data moves up by the new records.
    unsigned char* pOldData = pBlock + sizeof(GfxMorphTarget) * std::size_t(iOld);
    // With one target of 4 vertices and no normals, adding two moves its 48 data bytes from after
    // one record to after three.
    unsigned char* pNewData = pBlock + sizeof(GfxMorphTarget) * (std::size_t(iOld) + std::size_t(a_iCount));
    // The old and new places can overlap, so this has to be memmove. It must also come before the
    // new records are written, as they land where the old data began.
    std::memmove(pNewData, pOldData, uData * std::size_t(iOld));
    std::memset(pNewData + uData * std::size_t(iOld), 0, uData * std::size_t(a_iCount));
    a_pGeometry->m_pMorphTargets = reinterpret_cast<GfxMorphTarget*>(pBlock);
    a_pGeometry->m_iMorphTargetCount = iOld + a_iCount;
    for (std::int32_t i = iOld; i < iOld + a_iCount; ++i)
        a_pGeometry->m_pMorphTargets[i] = GfxMorphTarget{a_pGeometry, GfxSphere{{0, 0, 0}, 0}, nullptr, nullptr};
    // The block may have moved and the data has shifted, so the old targets need new pointers as
    // well. Pointers to targets, vertices or normals that were fetched before the call no longer
    // hold.
    GfxMorphTargetsRepoint(a_pGeometry);
    return iOld;
}

std::int32_t GfxGeometryAddMorphTarget(VoRovorive* a_pGeometry)
{
    return GfxGeometryAddMorphTargets(a_pGeometry, 1);
}

// Takes one target out and moves the later ones down by one index. An index out of range, or a
// geometry with a single target, gives null, so a geometry keeps at least one.
VoRovorive* GfxGeometryRemoveMorphTarget(VoRovorive* a_pGeometry, std::int32_t a_iIndex)
{
    const std::int32_t iCount = a_pGeometry->m_iMorphTargetCount;
    if (a_iIndex < 0 || a_iIndex >= iCount || iCount < 2)
        return nullptr;
    const std::size_t uEach = GfxMorphTargetBytes(a_pGeometry);
    const std::size_t uData = uEach - sizeof(GfxMorphTarget);
    // A second block is filled rather than the old one packed in place, so running out of memory
    // leaves the geometry unchanged.
    auto* pBlock = static_cast<unsigned char*>(GfxMalloc(uEach * std::size_t(iCount - 1), GfxGeometryResizeHint));
    if (!pBlock)
    {
        GfxErrorSetCode(E_GFX_NOMEM);
        return nullptr;
    }
    const auto* pOld = reinterpret_cast<const unsigned char*>(a_pGeometry->m_pMorphTargets);
    const unsigned char* pOldData = pOld + sizeof(GfxMorphTarget) * std::size_t(iCount);
    unsigned char* pNewData = pBlock + sizeof(GfxMorphTarget) * std::size_t(iCount - 1);
    auto* pRecords = reinterpret_cast<GfxMorphTarget*>(pBlock);
    // i walks the old targets and k the new ones. Removing index 1 of 3 copies 0 to 0 and 2 to 1.
    for (std::int32_t i = 0, k = 0; i < iCount; ++i)
    {
        if (i == a_iIndex)
            continue;
        pRecords[k] = a_pGeometry->m_pMorphTargets[i];
        std::memcpy(pNewData + uData * std::size_t(k), pOldData + uData * std::size_t(i), uData);
        ++k;
    }
    GfxFree(a_pGeometry->m_pMorphTargets);
    a_pGeometry->m_pMorphTargets = pRecords;
    a_pGeometry->m_iMorphTargetCount = iCount - 1;
    // The copied records still point into the block just freed until this sets them.
    GfxMorphTargetsRepoint(a_pGeometry);
    return a_pGeometry;
}

// Works in two passes: the centre of the vertices' bounding box, then the largest distance from
// it. The sphere holds all the vertices but need not be the smallest that does. The result goes to
// a_pSphere, which may be the target's own sphere, as in GfxGeometryTransform.
GfxMorphTarget* GfxMorphTargetCalcBoundingSphere(GfxMorphTarget* a_pMorphTarget, GfxSphere* a_pSphere)
{
    const VoRovorive* pGeometry = a_pMorphTarget->m_pGeometry;
    const GfxVector3* pVertices = a_pMorphTarget->m_pVertices;
    const std::int32_t iCount = pGeometry ? pGeometry->m_iVertexCount : 0;
    // Without vertices the sphere is the point at the origin.
    if (!pVertices || iCount <= 0)
    {
        *a_pSphere = GfxSphere{{0, 0, 0}, 0};
        return a_pMorphTarget;
    }
    GfxVector3 vMin = pVertices[0], vMax = pVertices[0];
    for (std::int32_t i = 1; i < iCount; ++i)
    {
        const GfxVector3& v = pVertices[i];
        vMin = {std::min(vMin.x, v.x), std::min(vMin.y, v.y), std::min(vMin.z, v.z)};
        vMax = {std::max(vMax.x, v.x), std::max(vMax.y, v.y), std::max(vMax.z, v.z)};
    }
    const GfxVector3 vCentre{(vMax.x + vMin.x) * 0.5f, (vMax.y + vMin.y) * 0.5f, (vMax.z + vMin.z) * 0.5f};
    // Squared distances are compared, so one square root at the end is enough. The radius is
    // widened by a thousandth to absorb rounding: vertices at x = 0 and x = 2 give centre 1 and
    // radius 1.001. When all vertices coincide the radius is 0.
    float fLargest = 0.0f;
    for (std::int32_t i = 0; i < iCount; ++i)
    {
        const float dx = pVertices[i].x - vCentre.x, dy = pVertices[i].y - vCentre.y, dz = pVertices[i].z - vCentre.z;
        fLargest = std::max(fLargest, dx * dx + dy * dy + dz * dz);
    }
    *a_pSphere = GfxSphere{vCentre, fLargest > 0.0f ? GfxSqrt(fLargest) * 1.001f : 0.0f};
    return a_pMorphTarget;
}

// Changes the vertices and normals of all morph targets in place and works out their spheres
// again. Failure gives up one reference to the geometry, so after a null result the caller must
// not use or destroy it through that reference.
VoRovorive* GfxGeometryTransform(VoRovorive* a_pGeometry, const GfxMatrix* a_pMatrix)
{
    a_pGeometry->m_uChanged = std::uint16_t(a_pGeometry->m_uChanged | GfxGeometryChangedPositions | GfxGeometryChangedNormals);
    for (std::int32_t m = 0; m < a_pGeometry->m_iMorphTargetCount; ++m)
    {
        GfxMorphTarget& rTarget = a_pGeometry->m_pMorphTargets[m];
        if (rTarget.m_pVertices)
            GfxVector3TransformPoints(rTarget.m_pVertices, rTarget.m_pVertices, a_pGeometry->m_iVertexCount, a_pMatrix);
        if (rTarget.m_pNormals)
        {
            GfxVector3TransformVectors(rTarget.m_pNormals, rTarget.m_pNormals, a_pGeometry->m_iVertexCount, a_pMatrix);
            for (std::int32_t i = 0; i < a_pGeometry->m_iVertexCount; ++i)
            {
                GfxVector3& n = rTarget.m_pNormals[i];
                const float fLength2 = n.x * n.x + n.y * n.y + n.z * n.z;
                // The matrix may scale, so normals are brought back to unit length. A zero normal
                // has no direction to keep and would mean dividing by zero, so it is left as it
                // is.
                if (fLength2 != 0.0f)
                {
                    const float fScale = GfxInvSqrt(fLength2);
                    n = {n.x * fScale, n.y * fScale, n.z * fScale};
                }
            }
        }
        GfxMorphTargetCalcBoundingSphere(&rTarget, &rTarget.m_oSphere);
    }
    // Meshes that exist already are kept, since moving vertices changes no index or material. This
    // builds them just for a geometry that has none yet.
    if (!GfxGeometryBuildMeshes(a_pGeometry))
    {
        GfxGeometryDestroy(a_pGeometry);
        return nullptr;
    }
    return a_pGeometry;
}

// --- Meshes and materials ---------------------------------------------------------

VoRovorive* GfxGeometryBuildMeshes(VoRovorive* a_pGeometry)
{
    // An existing header is returned as it is, even if triangles or materials have changed since.
    // To take up such a change, call GfxGeometryFreeMeshes first.
    if (a_pGeometry->m_pMeshHeader)
        return a_pGeometry;
    // A native geometry has no triangles of its own: its meshes come from its stream.
    const std::uint32_t uTriangles = a_pGeometry->m_pTriangles ? std::uint32_t(a_pGeometry->m_iTriangleCount) : 0;
    if (uTriangles == 0)
    {
        // A shared header stands for "no meshes", so the pointer is set and
        // GfxGeometryForAllMeshes works. It belongs to no single geometry and must not be written
        // to through this one.
        a_pGeometry->m_pMeshHeader = &g_oGfxEmptyMeshHeader;
        return a_pGeometry;
    }
    GfxBuildMesh* pBuild = GfxBuildMeshCreate(uTriangles);
    if (!pBuild)
        return nullptr;
    // A triangle without a material (or naming none of the list) joins the mesh of no material.
    GfxBuildMeshAddTriangles(pBuild, a_pGeometry->m_pTriangles, uTriangles, a_pGeometry->m_oMaterials.m_ppMaterials,
                             a_pGeometry->m_oMaterials.m_iCount);
    GfxMeshHeader* pHeader = GfxMeshHeaderBuild(pBuild, a_pGeometry->m_uFlags & GfxGeometryTriStrip);
    // The build data is destroyed here when the build fails; after a successful build this code no
    // longer touches it.
    if (!pHeader)
    {
        GfxBuildMeshDestroy(pBuild);
        return nullptr;
    }
    a_pGeometry->m_pMeshHeader = pHeader;
    return a_pGeometry;
}

VoRovorive* GfxGeometryFreeMeshes(VoRovorive* a_pGeometry)
{
    GfxMeshHeaderFree(a_pGeometry->m_pMeshHeader);
    // Null is what makes the next GfxGeometryBuildMeshes build again.
    a_pGeometry->m_pMeshHeader = nullptr;
    return a_pGeometry;
}

// A null result from the callback ends the walk early, and the geometry is returned either way.
// The count is read again on each step, so materials the callback appends are visited too.
VoRovorive* GfxGeometryForAllMaterials(VoRovorive* a_pGeometry, GfxMaterial* (*a_pfnCallback)(GfxMaterial*, void*), void* a_pData)
{
    for (std::int32_t i = 0; i < a_pGeometry->m_oMaterials.m_iCount; ++i)
        if (!a_pfnCallback(a_pGeometry->m_oMaterials.m_ppMaterials[i], a_pData))
            break;
    return a_pGeometry;
}

// Returns null when no meshes have been built yet. A geometry without triangles that has been
// through GfxGeometryBuildMeshes still succeeds, thanks to its empty header.
VoRovorive* GfxGeometryForAllMeshes(VoRovorive* a_pGeometry, GfxMesh* (*a_pfnCallback)(GfxMesh*, GfxMeshHeader*, void*),
                                    void* a_pData)
{
    if (!a_pGeometry->m_pMeshHeader)
        return nullptr;
    GfxMeshHeaderForAllMeshes(a_pGeometry->m_pMeshHeader, a_pfnCallback, a_pData);
    return a_pGeometry;
}

GfxMaterial* GfxGeometryGetTriangleMaterial(const VoRovorive* a_pGeometry, const GfxTriangle* a_pTriangle)
{
    // The marker must be caught here, as the list would otherwise be asked for entry 65535.
    if (a_pTriangle->m_uMaterialIndex == GfxNoMaterial)
        return nullptr;
    return GfxMaterialListGet(&a_pGeometry->m_oMaterials, a_pTriangle->m_uMaterialIndex);
}

// Reuses the material's place in the list or appends it, and a null material clears the triangle's
// index. On failure the triangle keeps its old index. The material it had before stays in the
// list. Meshes already built do not follow the change until they are freed and built again.
VoRovorive* GfxGeometrySetTriangleMaterial(VoRovorive* a_pGeometry, GfxTriangle* a_pTriangle, GfxMaterial* a_pMaterial)
{
    if (!a_pMaterial)
    {
        a_pTriangle->m_uMaterialIndex = GfxNoMaterial;
        return a_pGeometry;
    }
    std::int32_t iIndex = GfxMaterialListFindIndex(&a_pGeometry->m_oMaterials, a_pMaterial);
    if (iIndex < 0)
    {
        // Indices are 16-bit, 0xFFFF meaning none.
        if (a_pGeometry->m_oMaterials.m_iCount >= GfxNoMaterial)
            return nullptr;
        iIndex = GfxMaterialListAppend(&a_pGeometry->m_oMaterials, a_pMaterial);
        if (iIndex < 0)
            return nullptr;
    }
    a_pTriangle->m_uMaterialIndex = std::uint16_t(iIndex);
    return a_pGeometry;
}

// A null output pointer skips that corner, so a caller can ask for just the ones it needs.
VoRovorive* GfxTriangleGetVertexIndices(const VoRovorive* a_pGeometry, const GfxTriangle* a_pTriangle, std::uint16_t* a_pu0,
                                        std::uint16_t* a_pu1, std::uint16_t* a_pu2)
{
    if (a_pu0)
        *a_pu0 = a_pTriangle->m_auVertices[0];
    if (a_pu1)
        *a_pu1 = a_pTriangle->m_auVertices[1];
    if (a_pu2)
        *a_pu2 = a_pTriangle->m_auVertices[2];
    return const_cast<VoRovorive*>(a_pGeometry);
}

// Corners are stored as given, so the caller must keep them below the vertex count:
// GfxGeometryStreamRead refuses a geometry with a larger one. Built meshes are not updated.
VoRovorive* GfxTriangleSetVertexIndices(VoRovorive* a_pGeometry, GfxTriangle* a_pTriangle, std::uint16_t a_u0,
                                        std::uint16_t a_u1, std::uint16_t a_u2)
{
    a_pTriangle->m_auVertices[0] = a_u0;
    a_pTriangle->m_auVertices[1] = a_u1;
    a_pTriangle->m_auVertices[2] = a_u2;
    return a_pGeometry;
}

// --- Streams ----------------------------------------------------------------------

std::uint32_t GfxGeometryStructSize(const VoRovorive* a_pGeometry)
{
    // Must equal the bytes GfxGeometryStreamWrite puts after the struct header. A native geometry
    // has the 16-byte head and 24 bytes per target, which are a 16-byte sphere and two 4-byte
    // flags.
    if (GfxGeometryIsNative(a_pGeometry))
        return 16 + 24 * std::uint32_t(a_pGeometry->m_iMorphTargetCount);
    const std::uint32_t v = std::uint32_t(a_pGeometry->m_iVertexCount);
    std::uint32_t uSize = 16;
    // Three vertices, one triangle and one target without normals, colours or sets give 16 + 8 +
    // 24 + 36 = 84. As in the writer, triangles count just when there are vertices.
    if (v > 0)
        uSize += ((a_pGeometry->m_uFlags & GfxGeometryPreLit) ? 4 * v : 0)
                 + 8 * (v * std::uint32_t(a_pGeometry->m_iTexCoordSetCount) + std::uint32_t(a_pGeometry->m_iTriangleCount));
    for (std::int32_t m = 0; m < a_pGeometry->m_iMorphTargetCount; ++m)
    {
        const GfxMorphTarget& rTarget = a_pGeometry->m_pMorphTargets[m];
        uSize += 24 + (rTarget.m_pVertices ? 12 * v : 0) + (rTarget.m_pNormals ? 12 * v : 0);
    }
    return uSize;
}

std::uint32_t GfxGeometryStreamGetSize(const VoRovorive* a_pGeometry)
{
    // A size callback that ends the geometry gives no size (0); nothing of
    // the geometry is touched after.
    const oCLifeGuard oGeometry(a_pGeometry->m_oLife);
    // The three 12s are the headers of the struct, the material list and the extensions. The
    // header of the geometry chunk itself is not part of its content size.
    const std::uint64_t uFixed = 12 + std::uint64_t(GfxGeometryStructSize(a_pGeometry)) + 12
                               + GfxMaterialListStreamGetSize(&a_pGeometry->m_oMaterials) + 12;
    if (!oGeometry.IsAlive())
        return 0;
    // The extensions' size callbacks can end the geometry too, so the guard is asked once more
    // before a size is given.
    const std::int32_t iExtensions = GfxRegistryGetChunkSize(&g_oGfxGeometryRegistry, a_pGeometry, &a_pGeometry->m_oLife);
    return oGeometry.IsAlive() ? GfxChunkLengthWithExtensions(uFixed, iExtensions) : 0;
}

// Writes the geometry header, the struct, the material list and then the extensions, which is the
// order GfxGeometryStreamRead expects. Any failure returns null, and what was written before it
// stays in the stream.
const VoRovorive* GfxGeometryStreamWrite(const VoRovorive* a_pGeometry, GfxStream* a_pStream)
{
    const std::int32_t v = a_pGeometry->m_iVertexCount;
    // The stored flags lack the set count, so it is put back into bits 16-23: flags 0x81 with 3
    // sets become 0x00030081, which GfxTexCoordSetsOf reads as 3.
    const std::uint32_t auHead[4] = {a_pGeometry->m_uFlags | (std::uint32_t(a_pGeometry->m_iTexCoordSetCount) << 16),
                                     std::uint32_t(a_pGeometry->m_iTriangleCount), std::uint32_t(v),
                                     std::uint32_t(a_pGeometry->m_iMorphTargetCount)};
    // Worked out before the first byte goes out. A size of 0 can mean that a callback ended the
    // geometry, so the condition below stops on it before reading the geometry again.
    const std::uint32_t uSize = GfxGeometryStreamGetSize(a_pGeometry);
    if (!uSize || !GfxStreamWriteChunkHeader(a_pStream, GfxChunkGeometry, uSize, GfxLibraryVersion)
        || !GfxStreamWriteChunkHeader(a_pStream, GfxChunkStruct, GfxGeometryStructSize(a_pGeometry), GfxLibraryVersion)
        || !GfxStreamWriteWords(a_pStream, auHead, sizeof(auHead)))
        return nullptr;
    if (!GfxGeometryIsNative(a_pGeometry) && v > 0)
    {
        // Colours are single bytes, so they go through GfxStreamWrite instead of the word writer
        // used for the other arrays.
        if (a_pGeometry->m_pPreLit && !GfxStreamWrite(a_pStream, a_pGeometry->m_pPreLit, 4 * std::uint32_t(v)))
            return nullptr;
        for (std::int32_t s = 0; s < a_pGeometry->m_iTexCoordSetCount; ++s)
            if (!GfxGeometryWriteFloats(a_pStream, a_pGeometry->m_apTexCoords[s], 8 * std::size_t(v)))
                return nullptr;
        for (std::int32_t t = 0; t < a_pGeometry->m_iTriangleCount; ++t)
        {
            const GfxTriangle& r = a_pGeometry->m_pTriangles[t];
            // Two 16-bit values share a word, the first in the high half. Corners 1, 2, 3 with
            // material 0 become 0x00010002 and 0x00030000.
            const std::uint32_t auWords[2] = {(std::uint32_t(r.m_auVertices[0]) << 16) | r.m_auVertices[1],
                                              (std::uint32_t(r.m_auVertices[2]) << 16) | r.m_uMaterialIndex};
            if (!GfxStreamWriteWords(a_pStream, auWords, sizeof(auWords)))
                return nullptr;
        }
    }
    for (std::int32_t m = 0; m < a_pGeometry->m_iMorphTargetCount; ++m)
    {
        const GfxMorphTarget& rTarget = a_pGeometry->m_pMorphTargets[m];
        // The two flags tell the reader which arrays follow this target's sphere.
        const std::int32_t aiHas[2] = {rTarget.m_pVertices ? 1 : 0, rTarget.m_pNormals ? 1 : 0};
        if (!GfxStreamWriteWords(a_pStream, &rTarget.m_oSphere, sizeof(GfxSphere)) || !GfxStreamWriteWords(a_pStream, aiHas, 8)
            || (rTarget.m_pVertices && !GfxGeometryWriteFloats(a_pStream, rTarget.m_pVertices, 12 * std::size_t(v)))
            || (rTarget.m_pNormals && !GfxGeometryWriteFloats(a_pStream, rTarget.m_pNormals, 12 * std::size_t(v))))
            return nullptr;
    }
    if (!GfxMaterialListStreamWrite(&a_pGeometry->m_oMaterials, a_pStream)
        || !GfxRegistryWriteChunk(&g_oGfxGeometryRegistry, a_pStream, a_pGeometry, &a_pGeometry->m_oLife))
        return nullptr;
    return a_pGeometry;
}

// Reads the content of a geometry chunk and returns a geometry with one reference and its meshes
// in place. The head's counts are checked before memory is allocated for them. Later failures
// destroy the half-filled geometry and return null.
VoRovorive* GfxGeometryStreamRead(GfxStream* a_pStream)
{
    std::uint32_t uLength = 0, uVersion = 0;
    if (!GfxStreamFindChunk(a_pStream, GfxChunkStruct, &uLength, &uVersion))
        return nullptr;
    if (!GfxChunkVersionAccepted(uVersion))
    {
        GfxErrorSetCode(E_GFX_BADVERSION);
        return nullptr;
    }
    GfxGeometryStruct oHead{};
    // Taken before the head is read, so the count of bytes read further down covers the whole
    // struct.
    const std::uint64_t uStart = a_pStream->m_uConsumed;
    if (uLength < sizeof(oHead) || !GfxStreamReadExact(a_pStream, &oHead, sizeof(oHead)))
        return nullptr;
    // The checks below compare the arrays these counts call for with the struct's length. A vertex
    // count of 65536 or more skips that comparison, so that GfxGeometryCreate refuses it with its
    // own error code.
    const std::int32_t iSets = GfxTexCoordSetsOf(oHead.m_uFormat);
    const std::int32_t iTargets = oHead.m_iMorphTargetCount;
    const bool bNative = (oHead.m_uFormat & GfxGeometryNative) != 0;
    // Counts a geometry cannot hold, and arrays the struct's bytes do not back.
    if (oHead.m_iTriangleCount < 0 || oHead.m_iVertexCount < 0 || iTargets < 0 || iSets > GfxGeometryMaxTexCoordSets
        || (!bNative && oHead.m_iVertexCount == 0 && oHead.m_iTriangleCount > 0)
        || (oHead.m_iVertexCount < 65536
            && GfxGeometryExpectedStruct(oHead.m_uFormat, oHead.m_iTriangleCount, oHead.m_iVertexCount, iTargets, iSets) > uLength)
        || GfxStreamBytesLeft(a_pStream) < uLength - sizeof(oHead))
    {
        GfxErrorSetCode(E_GFX_READ);
        return nullptr;
    }
    VoRovorive* pGeometry = GfxGeometryCreate(oHead.m_iVertexCount, oHead.m_iTriangleCount, oHead.m_uFormat);
    if (!pGeometry)
        return nullptr;
    // Fail keeps the error recorded by the call that failed, whereas FailRead records E_GFX_READ
    // for content that was read but does not hold together.
    const auto Fail = [&]() -> VoRovorive* {
        GfxGeometryDestroy(pGeometry);
        return nullptr;
    };
    const auto FailRead = [&]() -> VoRovorive* {
        GfxErrorSetCode(E_GFX_READ);
        return Fail();
    };
    // Creation has already made one target, so a head naming 3 adds 2. A head naming 0 still
    // leaves the geometry with that one, its sphere a point at the origin.
    if (iTargets > 1 && GfxGeometryAddMorphTargets(pGeometry, iTargets - 1) < 0)
        return Fail();
    const std::int32_t v = pGeometry->m_iVertexCount;
    if (!bNative && v > 0)
    {
        if ((oHead.m_uFormat & GfxGeometryPreLit) && !GfxStreamReadExact(a_pStream, pGeometry->m_pPreLit, 4 * std::uint32_t(v)))
            return Fail();
        for (std::int32_t s = 0; s < iSets; ++s)
            if (!GfxGeometryReadFloats(a_pStream, pGeometry->m_apTexCoords[s], 8 * std::size_t(v)))
                return Fail();
        for (std::int32_t t = 0; t < pGeometry->m_iTriangleCount; ++t)
        {
            std::uint32_t auWords[2];
            if (!GfxStreamReadExact(a_pStream, auWords, sizeof(auWords)))
                return Fail();
            GfxTriangle& r = pGeometry->m_pTriangles[t];
            r = GfxTriangle{{std::uint16_t(auWords[0] >> 16), std::uint16_t(auWords[0]), std::uint16_t(auWords[1] >> 16)},
                            std::uint16_t(auWords[1])};
            // Every corner names a vertex of the geometry.
            if (r.m_auVertices[0] >= v || r.m_auVertices[1] >= v || r.m_auVertices[2] >= v)
                return FailRead();
        }
    }
    for (std::int32_t m = 0; m < iTargets; ++m)
    {
        // Matches the 24 bytes the writer puts before a target's arrays, so it can be read in one
        // piece.
        struct
        {
            GfxSphere m_oSphere;
            std::int32_t m_iHasVertices;
            std::int32_t m_iHasNormals;
        } oEntry;
        if (!GfxStreamReadExact(a_pStream, &oEntry, sizeof(oEntry)))
            return Fail();
        GfxMorphTarget& rTarget = pGeometry->m_pMorphTargets[m];
        rTarget.m_oSphere = oEntry.m_oSphere;
        // Arrays the geometry does not have cannot be filled.
        if ((oEntry.m_iHasVertices && !rTarget.m_pVertices) || (oEntry.m_iHasNormals && !rTarget.m_pNormals))
            return FailRead();
        if ((oEntry.m_iHasVertices && !GfxGeometryReadFloats(a_pStream, rTarget.m_pVertices, 12 * std::size_t(v)))
            || (oEntry.m_iHasNormals && !GfxGeometryReadFloats(a_pStream, rTarget.m_pNormals, 12 * std::size_t(v))))
            return Fail();
    }
    // The rest of a longer struct is skipped.
    const std::uint64_t uRead = a_pStream->m_uConsumed - uStart;
    if (uRead > uLength || !GfxStreamSkip(a_pStream, uLength - std::uint32_t(uRead)))
        return FailRead();
    std::uint32_t uVersionList = 0;
    if (!GfxStreamFindChunk(a_pStream, GfxChunkMaterialList, nullptr, &uVersionList))
        return Fail();
    if (!GfxChunkVersionAccepted(uVersionList))
    {
        GfxErrorSetCode(E_GFX_BADVERSION);
        return Fail();
    }
    // The list must be complete before the triangles' indices can be checked against its count and
    // before the mesh extension is read.
    if (!GfxMaterialListStreamRead(a_pStream, &pGeometry->m_oMaterials))
        return Fail();
    // Material indices name entries of the list (or none).
    if (pGeometry->m_pTriangles)
        for (std::int32_t t = 0; t < pGeometry->m_iTriangleCount; ++t)
        {
            const std::uint16_t uMaterial = pGeometry->m_pTriangles[t].m_uMaterialIndex;
            if (uMaterial != GfxNoMaterial && uMaterial >= pGeometry->m_oMaterials.m_iCount)
                return FailRead();
        }
    {
        // A read callback that destroys the geometry ends the read: nothing of it is touched after.
        const oCLifeGuard oGeometry(pGeometry->m_oLife);
        if (!GfxRegistryReadChunk(&g_oGfxGeometryRegistry, a_pStream, pGeometry, &pGeometry->m_oLife))
        {
            // If a callback destroyed the geometry, Fail would touch freed memory. If it is still
            // there, it belongs to this call, which has to destroy it.
            if (!oGeometry.IsAlive())
                return nullptr;
            return Fail();
        }
    }
    // Does nothing when the mesh extension has supplied a header. Otherwise the meshes are built
    // from the triangles, and a native geometry without a header gets the empty one.
    if (!GfxGeometryBuildMeshes(pGeometry))
        return Fail();
    return pGeometry;
}

// Reads just the struct's head and skips its arrays, so the counts can be looked at without making
// a geometry. The stream is left after the struct chunk.
GfxGeometryStruct* GfxGeometryStreamReadStruct(GfxStream* a_pStream, GfxGeometryStruct* a_pOut, std::uint32_t* a_puConsumed)
{
    std::uint32_t uLength = 0, uVersion = 0;
    if (!a_pOut || !GfxStreamFindChunk(a_pStream, GfxChunkStruct, &uLength, &uVersion))
        return nullptr;
    if (!GfxChunkVersionAccepted(uVersion))
    {
        GfxErrorSetCode(E_GFX_BADVERSION);
        return nullptr;
    }
    if (uLength < sizeof(*a_pOut) || !GfxStreamReadExact(a_pStream, a_pOut, sizeof(*a_pOut))
        || !GfxStreamSkip(a_pStream, uLength - sizeof(*a_pOut)))
        return nullptr;
    // Counts the 12-byte chunk header as well: a struct of 200 bytes gives 212.
    if (a_puConsumed)
        *a_puConsumed = uLength + 12;
    return a_pOut;
}

// --- Registry and module ----------------------------------------------------------

std::int32_t GfxGeometryRegisterExtension(std::int32_t a_iSize, std::uint32_t a_uId, GfxPluginConstructFn a_pfnConstruct,
                                          GfxPluginConstructFn a_pfnDestruct, GfxPluginCopyFn a_pfnCopy)
{
    // A geometry's block is sized by the registry when it is created, so a slot registered later
    // has no room in geometries that already exist.
    return GfxRegistryRegisterExtension(&g_oGfxGeometryRegistry, a_iSize, a_uId, a_pfnConstruct, a_pfnDestruct, a_pfnCopy);
}
std::int32_t GfxGeometrySetStreamCallbacks(std::uint32_t a_uId, GfxPluginStreamFn a_pfnRead, GfxPluginStreamFn a_pfnWrite,
                                           GfxPluginStreamSizeFn a_pfnSize)
{
    return GfxRegistrySetStreamCallbacks(&g_oGfxGeometryRegistry, a_uId, a_pfnRead, a_pfnWrite, a_pfnSize);
}
std::int32_t GfxGeometrySetExtensionAlwaysCallback(std::uint32_t a_uId, GfxPluginAlwaysFn a_pfnAlways)
{
    return GfxRegistrySetAlwaysCallback(&g_oGfxGeometryRegistry, a_uId, a_pfnAlways);
}
std::int32_t GfxGeometryGetExtensionOffset(std::uint32_t a_uId)
{
    return GfxRegistryGetOffset(&g_oGfxGeometryRegistry, a_uId);
}

// Registers with size 0 because the meshes hang on the record's own m_pMeshHeader and need no
// slot. The registration comes first, as the stream callbacks are attached to its id. The result
// is nonzero when both steps succeed.
int GfxGeometryAttachMeshExtension()
{
    return GfxGeometryRegisterExtension(0, GfxMeshExtensionId, nullptr, nullptr, nullptr) >= 0
           && GfxGeometrySetStreamCallbacks(GfxMeshExtensionId, &GfxGeometryMeshRead, &GfxGeometryMeshWrite, &GfxGeometryMeshSize)
                  >= 0;
}

// Hands a_pInstance back unchanged and keeps nothing in it. Each opening is matched by a
// GfxGeometryModuleClose that takes the count down again.
void* GfxGeometryModuleOpen(void* a_pInstance, std::int32_t, std::int32_t)
{
    ++s_iGfxGeometryOpenCount;
    return a_pInstance;
}

void* GfxGeometryModuleClose(void* a_pInstance, std::int32_t, std::int32_t)
{
    --s_iGfxGeometryOpenCount;
    return a_pInstance;
}
