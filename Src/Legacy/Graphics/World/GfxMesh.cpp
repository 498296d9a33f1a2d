/*
 * Turns a geometry's loose triangles into one block of drawable index lists grouped by material,
 * and carries such blocks to and from streams. Triangles are gathered in a growable build mesh;
 * GfxMeshHeaderBuild then hands them to the list builder here or to a replaceable strip builder,
 * and destroys the build mesh once a header exists. The module must be open before a build mesh
 * can be created, because the records come from its free list. The serial numbers and the flag
 * tables live in the module's engine slot.
 */
#include "Legacy/Graphics/World/GfxMesh.h"

#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Core/GfxMemory.h"
#include "Legacy/Graphics/Core/GfxStream.h"
#include "Legacy/Graphics/Textures/GfxRaster.h"
#include "Legacy/Graphics/Textures/GfxTexture.h"
#include "Legacy/Graphics/World/GfxMaterial.h"
#include "Legacy/Graphics/World/GfxGeometry.h"
#include "Legacy/Graphics/World/GfxStrip.h"

#include <algorithm>
#include <cstring>
#include <vector>

// Recognised by its address: GfxMeshHeaderBuild returns this one object when there are no
// triangles, and GfxMeshHeaderFree compares against it, so it has to stay a single shared
// definition.
GfxMeshHeader g_oGfxEmptyMeshHeader{};

namespace
{
constexpr std::uint32_t GfxMeshHeaderHint = 0x30502;
constexpr std::uint32_t GfxMeshTempHint = 0x10502;

std::int32_t s_iGfxMeshOffset = -1;
// Decides whether the slot may be read; the offset above keeps its old value after the last close.
std::int32_t s_iGfxMeshOpenCount = 0;
GfxFreeList* s_pGfxBuildMeshes = nullptr;
// Not null at any time, since GfxMeshSetStripBuilder turns null into the default;
// GfxMeshHeaderBuild therefore calls it without a test.
GfxStripBuilderFn s_pfnGfxStripBuilder = &GfxStripBuildDefault;
void* s_pGfxStripBuilderData = nullptr;

GfxMeshModule* GfxMeshModuleGet()
{
    return s_iGfxMeshOpenCount > 0 ? GfxEngineSlot<GfxMeshModule>(s_iGfxMeshOffset) : nullptr;
}
} // namespace

bool GfxMaterialIsTransparent(const GfxMaterial* a_pMaterial)
{
    // Triangles without a material sort with the opaque ones.
    if (!a_pMaterial)
        return false;
    if (a_pMaterial->m_oColour.m_uAlpha != 255)
        return true;
    const GfxRaster* pRaster = a_pMaterial->m_pTexture ? a_pMaterial->m_pTexture->m_pRaster : nullptr;
    if (!pRaster)
        return false;
    // Higher bits are ignored: 0x15 masks to 5 and counts as transparent, 0x12 masks to 2 and does
    // not.
    const std::uint32_t uFormat = pRaster->m_uFormat & 0x0Fu;
    return uFormat == 1 || uFormat == 3 || uFormat == 5;
}

bool GfxBuildTriangleLess(const GfxBuildTriangle* a_pA, const GfxBuildTriangle* a_pB)
{
    // Identical pointers end the comparison at once, so the stored indices of two triangles of one
    // material are not compared with each other.
    if (a_pA->m_pMaterial == a_pB->m_pMaterial)
        return false;
    const bool bA = GfxMaterialIsTransparent(a_pA->m_pMaterial);
    const bool bB = GfxMaterialIsTransparent(a_pB->m_pMaterial);
    // When exactly one of the two is transparent, A goes first if it is the opaque one.
    if (bA != bB)
        return !bA;
    if (a_pA->m_uRasterIndex != a_pB->m_uRasterIndex)
        return a_pA->m_uRasterIndex < a_pB->m_uRasterIndex;
    if (a_pA->m_uPipelineIndex != a_pB->m_uPipelineIndex)
        return a_pA->m_uPipelineIndex < a_pB->m_uPipelineIndex;
    if (a_pA->m_uTextureIndex != a_pB->m_uTextureIndex)
        return a_pA->m_uTextureIndex < a_pB->m_uTextureIndex;
    return a_pA->m_uMaterialIndex < a_pB->m_uMaterialIndex;
}

// The capacity is a hint, not a limit. 0 is valid and leaves the array null until the first
// GfxBuildMeshAddTriangle allocates it.
GfxBuildMesh* GfxBuildMeshCreate(std::uint32_t a_uCapacity)
{
    if (!s_pGfxBuildMeshes)
    {
        GfxErrorSetCode(E_GFX_PLUGINNOTINIT);
        return nullptr;
    }
    auto* pMesh = static_cast<GfxBuildMesh*>(GfxFreeListAlloc(s_pGfxBuildMeshes, GfxMeshHeaderHint));
    if (!pMesh)
    {
        GfxErrorSetCode(E_GFX_NOMEM);
        return nullptr;
    }
    *pMesh = GfxBuildMesh{a_uCapacity, 0, nullptr};
    if (a_uCapacity)
    {
        pMesh->m_pTriangles = static_cast<GfxBuildTriangle*>(GfxMalloc(sizeof(GfxBuildTriangle) * a_uCapacity, 0x1230502));
        if (!pMesh->m_pTriangles)
        {
            // The record goes back to the list here, because the caller gets null and has nothing
            // to destroy.
            GfxFreeListFree(s_pGfxBuildMeshes, pMesh);
            GfxErrorSetCode(E_GFX_NOMEM);
            return nullptr;
        }
    }
    return pMesh;
}

// A full array grows by a single slot: capacity 4 with 4 triangles becomes 5. Giving
// GfxBuildMeshCreate the final count avoids a reallocation per triangle. Null means that the
// triangle was not stored.
GfxBuildMesh* GfxBuildMeshAddTriangle(GfxBuildMesh* a_pBuildMesh, GfxMaterial* a_pMaterial, std::uint16_t a_u0,
                                      std::uint16_t a_u1, std::uint16_t a_u2, std::uint16_t a_uMaterialIndex,
                                      std::uint16_t a_uTextureIndex, std::uint16_t a_uRasterIndex,
                                      std::uint16_t a_uPipelineIndex)
{
    if (a_pBuildMesh->m_uTriangleCount == a_pBuildMesh->m_uCapacity)
    {
        const std::uint32_t uCapacity = a_pBuildMesh->m_uCapacity + 1;
        auto* pGrown = static_cast<GfxBuildTriangle*>(
            a_pBuildMesh->m_pTriangles ? GfxRealloc(a_pBuildMesh->m_pTriangles, sizeof(GfxBuildTriangle) * uCapacity, 0x1030502)
                                       : GfxMalloc(sizeof(GfxBuildTriangle) * uCapacity, 0x1030502));
        if (!pGrown)
        {
            GfxErrorSetCode(E_GFX_NOMEM);
            return nullptr;
        }
        // Stored after the allocation has succeeded, so a failure leaves count, capacity and
        // pointer as they were.
        a_pBuildMesh->m_pTriangles = pGrown;
        a_pBuildMesh->m_uCapacity = uCapacity;
    }
    a_pBuildMesh->m_pTriangles[a_pBuildMesh->m_uTriangleCount++] =
        GfxBuildTriangle{{a_u0, a_u1, a_u2}, a_pMaterial, a_uMaterialIndex, a_uTextureIndex, a_uRasterIndex, a_uPipelineIndex};
    return a_pBuildMesh;
}

int GfxBuildMeshDestroy(GfxBuildMesh* a_pBuildMesh)
{
    if (!a_pBuildMesh)
        return 0;
    GfxFree(a_pBuildMesh->m_pTriangles);
    // After the last close there is no list to take the record back; the triangle array is freed
    // either way.
    if (s_pGfxBuildMeshes)
        GfxFreeListFree(s_pGfxBuildMeshes, a_pBuildMesh);
    return 1;
}

GfxMeshHeader* GfxMeshHeaderAlloc(std::size_t a_uBytes)
{
    return static_cast<GfxMeshHeader*>(GfxMalloc(a_uBytes, GfxMeshHeaderHint));
}

// A header read from a stream with no meshes is usually not empty by this test, because it has
// drawn a serial number and those start at 1.
bool GfxMeshHeaderIsEmpty(const GfxMeshHeader* a_pHeader)
{
    return a_pHeader == &g_oGfxEmptyMeshHeader
           || (a_pHeader->m_uFlags == 0 && a_pHeader->m_uMeshCount == 0 && a_pHeader->m_uSerialNumber == 0
               && a_pHeader->m_uTotalIndexCount == 0 && a_pHeader->m_uFirstMeshOffset == 0);
}

void GfxMeshHeaderFree(GfxMeshHeader* a_pHeader)
{
    // Only the shared header is never freed: a header of its own whose
    // fields are all 0 (serial numbers wrap) is still an allocation.
    if (a_pHeader && a_pHeader != &g_oGfxEmptyMeshHeader)
        GfxFree(a_pHeader);
}

namespace
{
// Position of a_pValue in a_rList, appended when new.
std::uint16_t GfxMeshFindOrAppend(std::vector<const void*>& a_rList, const void* a_pValue)
{
    // A linear search, so numbers follow first appearance: A, B, A gives 0, 1, 0. Null is a value
    // like any other and gets its own number.
    for (std::size_t i = 0; i < a_rList.size(); ++i)
        if (a_rList[i] == a_pValue)
            return std::uint16_t(i);
    a_rList.push_back(a_pValue);
    return std::uint16_t(a_rList.size() - 1);
}
} // namespace

void GfxBuildMeshAddTriangles(GfxBuildMesh* a_pBuildMesh, const GfxTriangle* a_pTriangles, std::uint32_t a_uCount,
                              GfxMaterial* const* a_ppWindow, std::int32_t a_iWindowCount)
{
    // These lists last for one call. A second call on the same build mesh numbers from 0 again, so
    // sort indices from separate calls do not refer to the same objects.
    std::vector<const void*> vTextures, vRasters, vPipelines;
    for (std::uint32_t t = 0; t < a_uCount; ++t)
    {
        const GfxTriangle& rTriangle = a_pTriangles[t];
        const std::uint16_t uIndex = rTriangle.m_uMaterialIndex;
        // 0xFFFF needs its own test, because a window of more than 65535 entries would otherwise
        // take it for an index.
        GfxMaterial* pMaterial = uIndex != 0xFFFF && std::int32_t(uIndex) < a_iWindowCount ? a_ppWindow[uIndex] : nullptr;
        GfxTexture* pTexture = pMaterial ? pMaterial->m_pTexture : nullptr;
        const std::uint16_t uTexture = GfxMeshFindOrAppend(vTextures, pTexture);
        const std::uint16_t uRaster = GfxMeshFindOrAppend(vRasters, pTexture ? pTexture->m_pRaster : nullptr);
        const std::uint16_t uPipeline = GfxMeshFindOrAppend(vPipelines, pMaterial ? pMaterial->m_pPipeline : nullptr);
        GfxBuildMeshAddTriangle(a_pBuildMesh, pMaterial, rTriangle.m_auVertices[0], rTriangle.m_auVertices[1],
                                rTriangle.m_auVertices[2], uIndex, uTexture, uRaster, uPipeline);
    }
}

// Release the result with GfxMeshHeaderFree, not GfxFree: it may be the shared empty header, which
// is no heap block.
GfxMeshHeader* GfxMeshHeaderBuild(GfxBuildMesh* a_pBuildMesh, std::uint32_t a_uFlags)
{
    if (a_pBuildMesh->m_uTriangleCount == 0)
    {
        GfxBuildMeshDestroy(a_pBuildMesh);
        return &g_oGfxEmptyMeshHeader;
    }
    GfxMeshHeader* pHeader =
        (a_uFlags & GfxMeshTriStrip) ? s_pfnGfxStripBuilder(a_pBuildMesh, s_pGfxStripBuilderData) : GfxMeshBuildTriangleLists(a_pBuildMesh);
    // A builder must leave the build mesh alone. It is destroyed here after success, and on null
    // it still belongs to the caller.
    if (pHeader)
        GfxBuildMeshDestroy(a_pBuildMesh);
    return pHeader;
}

// Each pass emits the triangles that touch no vertex marked in that pass and leaves the others for
// the next. With (0,1,2), (2,1,3), (4,5,6) the first pass emits the first and third, the second
// pass the remaining one. The vertex order inside a triangle is kept.
GfxMesh* GfxMeshSpreadVertices(GfxMesh* a_pMesh)
{
    const std::uint32_t uTriangles = a_pMesh->m_uIndexCount / 3;
    if (uTriangles < 2)
        return a_pMesh;
    std::uint16_t uLargest = 0;
    for (std::uint32_t i = 0; i < uTriangles * 3; ++i)
        uLargest = std::max(uLargest, a_pMesh->m_puIndices[i]);
    // One bit per vertex from 0 to the largest: 7 needs (7 + 8) / 8 = 1 byte, 8 needs 2.
    const std::size_t uBitmapBytes = (std::size_t(uLargest) + 8) / 8;
    auto* puBitmap = static_cast<std::uint8_t*>(GfxMalloc(uBitmapBytes, GfxMeshTempHint));
    // The result overwrites the mesh's own indices, so the triangles are read from a copy.
    auto* puCopy = static_cast<std::uint16_t*>(GfxMalloc(sizeof(std::uint16_t) * 3 * uTriangles, GfxMeshTempHint));
    // The new order is optional, so without memory the mesh is returned in its old, still valid
    // order.
    if (!puBitmap || !puCopy)
    {
        GfxFree(puBitmap);
        GfxFree(puCopy);
        return a_pMesh;
    }
    std::memcpy(puCopy, a_pMesh->m_puIndices, sizeof(std::uint16_t) * 3 * uTriangles);
    // The triangles still to emit, in their incoming order; each pass keeps
    // those that met a marked vertex.
    std::vector<std::uint32_t> vLeft(uTriangles);
    for (std::uint32_t t = 0; t < uTriangles; ++t)
        vLeft[t] = t;
    std::uint16_t* puOut = a_pMesh->m_puIndices;
    const auto Marked = [&](std::uint16_t v) { return (puBitmap[v >> 3] >> (v & 7)) & 1u; };
    // Ends for certain: a pass starts with a cleared bitmap, so at least its first triangle is
    // emitted.
    while (!vLeft.empty())
    {
        std::memset(puBitmap, 0, uBitmapBytes);
        std::size_t uKept = 0;
        for (std::uint32_t t : vLeft)
        {
            const std::uint16_t* v = puCopy + 3 * std::size_t(t);
            if (Marked(v[0]) || Marked(v[1]) || Marked(v[2]))
            {
                // Compacts the list while it is being read. uKept cannot pass the read position,
                // and the resize waits for the end of the loop to keep the iterators valid.
                vLeft[uKept++] = t;
                continue;
            }
            for (int k = 0; k < 3; ++k)
            {
                // Vertex 10 sets bit 2 of byte 1. Marking comes after all three vertices were
                // tested, so a triangle that repeats a vertex does not block itself.
                puBitmap[v[k] >> 3] = std::uint8_t(puBitmap[v[k] >> 3] | (1u << (v[k] & 7)));
                *puOut++ = v[k];
            }
        }
        vLeft.resize(uKept);
    }
    GfxFree(puBitmap);
    GfxFree(puCopy);
    return a_pMesh;
}

// Sorts pointers, not the triangles, so the build mesh stays unchanged if a later step fails. Runs
// of equal material are counted first, because the single allocation needs the number of meshes.
GfxMeshHeader* GfxMeshBuildTriangleLists(GfxBuildMesh* a_pBuildMesh)
{
    const std::uint32_t uCount = a_pBuildMesh->m_uTriangleCount;
    auto** ppSorted = static_cast<GfxBuildTriangle**>(GfxMalloc(sizeof(GfxBuildTriangle*) * uCount, GfxMeshTempHint));
    if (!ppSorted)
        return nullptr;
    for (std::uint32_t i = 0; i < uCount; ++i)
        ppSorted[i] = &a_pBuildMesh->m_pTriangles[i];
    std::sort(ppSorted, ppSorted + uCount, &GfxBuildTriangleLess);
    std::uint32_t uMeshes = uCount ? 1 : 0;
    // The fill loop below opens a mesh by the same comparison of neighbours, so the records
    // written match this count.
    for (std::uint32_t i = 1; i < uCount; ++i)
        if (ppSorted[i]->m_pMaterial != ppSorted[i - 1]->m_pMaterial)
            ++uMeshes;
    // The header keeps the count in 16 bits, where 65536 would become 0.
    if (uMeshes > 0xFFFF)
    {
        GfxFree(ppSorted);
        GfxErrorSetCode(E_GFX_RANGE);
        return nullptr;
    }
    // For 5 triangles in 2 materials: the 16-byte header, 2 mesh records and 2 * 3 * 5 = 30 bytes
    // of indices.
    const std::size_t uBytes = sizeof(GfxMeshHeader) + sizeof(GfxMesh) * uMeshes + sizeof(std::uint16_t) * 3 * std::size_t(uCount);
    GfxMeshHeader* pHeader = GfxMeshHeaderAlloc(uBytes);
    if (!pHeader)
    {
        GfxFree(ppSorted);
        GfxErrorSetCode(E_GFX_NOMEM);
        return nullptr;
    }
    pHeader->m_uFlags = 0;
    pHeader->m_uMeshCount = std::uint16_t(uMeshes);
    pHeader->m_uSerialNumber = GfxMeshNextSerialNumber();
    pHeader->m_uTotalIndexCount = 3 * uCount;
    pHeader->m_uFirstMeshOffset = 0;
    GfxMesh* pMeshes = GfxMeshHeaderMeshes(pHeader);
    auto* puIndices = reinterpret_cast<std::uint16_t*>(pMeshes + uMeshes);
    GfxMesh* pMesh = nullptr;
    for (std::uint32_t i = 0; i < uCount; ++i)
    {
        // The null test opens the first mesh even when its material is null.
        if (!pMesh || ppSorted[i]->m_pMaterial != pMesh->m_pMaterial)
        {
            pMesh = pMesh ? pMesh + 1 : pMeshes;
            *pMesh = GfxMesh{puIndices, 0, ppSorted[i]->m_pMaterial};
        }
        for (int k = 0; k < 3; ++k)
            *puIndices++ = ppSorted[i]->m_auVertices[k];
        pMesh->m_uIndexCount += 3;
    }
    // Permutes each mesh within its own index range, so pointers and counts stay right.
    for (std::uint32_t m = 0; m < uMeshes; ++m)
        GfxMeshSpreadVertices(&pMeshes[m]);
    GfxFree(ppSorted);
    return pHeader;
}

int GfxMeshGetStripBuilder(GfxStripBuilderFn* a_ppfnBuilder, void** a_ppData)
{
    if (a_ppfnBuilder)
        *a_ppfnBuilder = s_pfnGfxStripBuilder;
    if (a_ppData)
        *a_ppData = s_pGfxStripBuilderData;
    return 1;
}

// Null restores the default builder and drops the data too, which belongs to the builder it came
// with.
int GfxMeshSetStripBuilder(GfxStripBuilderFn a_pfnBuilder, void* a_pData)
{
    s_pfnGfxStripBuilder = a_pfnBuilder ? a_pfnBuilder : &GfxStripBuildDefault;
    s_pGfxStripBuilderData = a_pfnBuilder ? a_pData : nullptr;
    return 1;
}

GfxMeshHeader* GfxMeshHeaderForAllMeshes(GfxMeshHeader* a_pHeader, GfxMesh* (*a_pfnCallback)(GfxMesh*, GfxMeshHeader*, void*),
                                         void* a_pData)
{
    GfxMesh* pMeshes = GfxMeshHeaderMeshes(a_pHeader);
    // The header is returned whether or not the callback stopped the walk, so an early stop has to
    // be reported through a_pData.
    for (std::uint32_t m = 0; m < a_pHeader->m_uMeshCount; ++m)
        if (!a_pfnCallback(&pMeshes[m], a_pHeader, a_pData))
            break;
    return a_pHeader;
}

std::uint16_t GfxMeshNextSerialNumber()
{
    GfxMeshModule* pModule = GfxMeshModuleGet();
    // The 16-bit counter steps from 65535 to 0, so numbers repeat in the long run. Without an open
    // module the result is 0.
    return pModule ? pModule->m_uSerial++ : 0;
}

std::int32_t GfxMeshFlagsToPrimitive(std::uint32_t a_uFlags)
{
    GfxMeshModule* pModule = GfxMeshModuleGet();
    // The mask keeps the index within the 32 entries: 0x101 looks up entry 0x01 and gives 4.
    // Combinations that GfxMeshModuleOpen does not fill give 0.
    return pModule ? pModule->m_auFlagsToPrimitive[a_uFlags & 0x1F] : 0;
}

std::uint32_t GfxMeshPrimitiveToFlags(std::int32_t a_iPrimitive)
{
    GfxMeshModule* pModule = GfxMeshModuleGet();
    // 0 also stands for triangle lists, so it is no sign of failure.
    return pModule && a_iPrimitive >= 0 && a_iPrimitive < 8 ? pModule->m_auPrimitiveToFlags[a_iPrimitive] : 0;
}

// --- Mesh extension ---------------------------------------------------------------

std::int32_t GfxMeshExtensionSize(const GfxMeshHeader* a_pHeader, bool a_bNative)
{
    if (!a_pHeader)
        return 0;
    // Must agree with the writer and with the reader's uNeed. Indices take 4 bytes here, against 2
    // in memory: 2 meshes with 30 indices need 12 + 16 + 120 = 148 bytes, or 28 when native.
    return 12 + 8 * std::int32_t(a_pHeader->m_uMeshCount) + (a_bNative ? 0 : 4 * std::int32_t(a_pHeader->m_uTotalIndexCount));
}

GfxStream* GfxMeshExtensionWrite(GfxStream* a_pStream, const GfxMeshHeader* a_pHeader, const GfxMaterialList* a_pMaterials,
                                 bool a_bNative)
{
    if (!a_pHeader)
        return a_pStream;
    // The serial number is left out, as the reader draws a new one. The index total is written for
    // native data too, although no indices follow.
    const std::uint32_t auHead[3] = {a_pHeader->m_uFlags, a_pHeader->m_uMeshCount, a_pHeader->m_uTotalIndexCount};
    if (!GfxStreamWriteWords(a_pStream, auHead, sizeof(auHead)))
        return nullptr;
    const GfxMesh* pMeshes = GfxMeshHeaderMeshes(const_cast<GfxMeshHeader*>(a_pHeader));
    std::uint32_t auBuffer[256];
    for (std::uint32_t m = 0; m < a_pHeader->m_uMeshCount; ++m)
    {
        const GfxMesh& rMesh = pMeshes[m];
        // A mesh of triangles without a material stores -1 as its material.
        const std::int32_t iMaterial = rMesh.m_pMaterial ? std::max(0, GfxMaterialListFindIndex(a_pMaterials, rMesh.m_pMaterial)) : -1;
        // A negative lookup result was raised to 0 above, which keeps -1 for meshes without a
        // material.
        const std::uint32_t auMesh[2] = {rMesh.m_uIndexCount, std::uint32_t(iMaterial)};
        if (!GfxStreamWriteWords(a_pStream, auMesh, sizeof(auMesh)))
            return nullptr;
        if (a_bNative)
            continue;
        // Widens the indices through the buffer: 600 go out as blocks of 256, 256 and 88.
        for (std::uint32_t i = 0; i < rMesh.m_uIndexCount;)
        {
            const std::uint32_t uBlock = std::min<std::uint32_t>(256, rMesh.m_uIndexCount - i);
            for (std::uint32_t k = 0; k < uBlock; ++k)
                auBuffer[k] = rMesh.m_puIndices[i + k];
            if (!GfxStreamWriteWords(a_pStream, auBuffer, 4 * uBlock))
                return nullptr;
            i += uBlock;
        }
    }
    return a_pStream;
}

GfxMeshHeader* GfxMeshExtensionRead(GfxStream* a_pStream, std::int32_t a_iLength, const GfxMaterialList* a_pMaterials,
                                    std::int32_t a_iVertexCount, bool a_bNative)
{
    std::uint32_t auHead[3] = {};
    if (a_iLength < 12 || !GfxStreamReadExact(a_pStream, auHead, sizeof(auHead)))
    {
        GfxErrorSetCode(E_GFX_READ);
        return nullptr;
    }
    const std::uint32_t uMeshes = auHead[1];
    const std::uint32_t uTotal = auHead[2];
    // The counts must fit the 16-bit mesh count and the entry's bytes.
    const std::uint64_t uNeed = 12 + 8 * std::uint64_t(uMeshes) + (a_bNative ? 0 : 4 * std::uint64_t(uTotal));
    // The need is computed in 64 bits, since 4 * uTotal can exceed 32. A longer entry is accepted,
    // and its extra bytes are left unread.
    if (uMeshes > 0xFFFF || uNeed > std::uint64_t(a_iLength))
    {
        GfxErrorSetCode(E_GFX_READ);
        return nullptr;
    }
    const std::size_t uBytes =
        sizeof(GfxMeshHeader) + sizeof(GfxMesh) * uMeshes + (a_bNative ? 0 : sizeof(std::uint16_t) * std::size_t(uTotal));
    GfxMeshHeader* pHeader = GfxMeshHeaderAlloc(uBytes);
    if (!pHeader)
        return nullptr;
    pHeader->m_uFlags = auHead[0];
    pHeader->m_uMeshCount = std::uint16_t(uMeshes);
    pHeader->m_uSerialNumber = GfxMeshNextSerialNumber();
    pHeader->m_uTotalIndexCount = uTotal;
    pHeader->m_uFirstMeshOffset = 0;
    // Valid only with no indices either; the result is then a header of its own, not the shared
    // empty one.
    if (uMeshes == 0)
    {
        if (uTotal == 0)
            return pHeader;
        GfxFree(pHeader);
        GfxErrorSetCode(E_GFX_READ);
        return nullptr;
    }
    GfxMesh* pMeshes = GfxMeshHeaderMeshes(pHeader);
    auto* puNext = reinterpret_cast<std::uint16_t*>(pMeshes + uMeshes);
    std::uint64_t uSum = 0;
    const auto Fail = [&]() -> GfxMeshHeader* {
        GfxFree(pHeader);
        GfxErrorSetCode(E_GFX_READ);
        return nullptr;
    };
    std::uint32_t auBuffer[256];
    for (std::uint32_t m = 0; m < uMeshes; ++m)
    {
        std::uint32_t auMesh[2] = {};
        if (!GfxStreamReadExact(a_pStream, auMesh, sizeof(auMesh)))
            return Fail();
        // Summed before the indices are read, so the test below refuses a mesh that would run past
        // the index area of uTotal entries.
        uSum += auMesh[0];
        const std::int32_t iMaterial = std::int32_t(auMesh[1]);
        // The meshes' index counts add up to the total; a material is an entry of the list (or -1).
        if (uSum > uTotal || iMaterial < -1 || iMaterial >= (a_pMaterials ? a_pMaterials->m_iCount : 0))
            return Fail();
        // With a null list the upper bound above is 0, so a material index of 0 or more implies
        // that the list exists.
        pMeshes[m] = GfxMesh{a_bNative ? nullptr : puNext, auMesh[0],
                             iMaterial >= 0 ? a_pMaterials->m_ppMaterials[iMaterial] : nullptr};
        if (a_bNative)
            continue;
        for (std::uint32_t i = 0; i < auMesh[0];)
        {
            const std::uint32_t uBlock = std::min<std::uint32_t>(256, auMesh[0] - i);
            if (!GfxStreamReadExact(a_pStream, auBuffer, 4 * uBlock))
                return Fail();
            for (std::uint32_t k = 0; k < uBlock; ++k)
            {
                // A negative vertex count is taken as 0 and refuses every index.
                if (auBuffer[k] >= std::uint32_t(std::max(a_iVertexCount, 0)))
                    return Fail();
                *puNext++ = std::uint16_t(auBuffer[k]);
            }
            i += uBlock;
        }
    }
    // A smaller sum would leave indices at the end that were not filled.
    if (uSum != uTotal)
        return Fail();
    return pHeader;
}

// --- Module -----------------------------------------------------------------------

void* GfxMeshModuleOpen(void* a_pInstance, std::int32_t a_iOffset, std::int32_t)
{
    // Shared by all opens: the first creates it, the last close destroys it.
    if (!s_pGfxBuildMeshes)
    {
        s_pGfxBuildMeshes = GfxFreeListCreate(sizeof(GfxBuildMesh), 50, 8, 0, nullptr, 0x40502);
        if (!s_pGfxBuildMeshes)
            return nullptr;
    }
    auto* pModule = GfxEngineSlot<GfxMeshModule>(a_iOffset);
    *pModule = GfxMeshModule{};
    // Starting at 1 keeps early headers apart from the all-zero one that GfxMeshHeaderIsEmpty
    // looks for.
    pModule->m_uSerial = 1;
    pModule->m_auFlagsToPrimitive[0x00] = 3;
    pModule->m_auFlagsToPrimitive[0x01] = 4;
    pModule->m_auFlagsToPrimitive[0x02] = 5;
    pModule->m_auFlagsToPrimitive[0x04] = 1;
    pModule->m_auFlagsToPrimitive[0x08] = 2;
    pModule->m_auFlagsToPrimitive[0x10] = 6;
    // The inverse of the table above, to be changed together with it: entry 4 holds 0x01, because
    // flags 0x01 map to 4.
    const std::uint8_t auBack[8] = {0, 0x04, 0x08, 0, 0x01, 0x02, 0x10, 0};
    std::memcpy(pModule->m_auPrimitiveToFlags, auBack, sizeof(auBack));
    s_iGfxMeshOffset = a_iOffset;
    // Raised last, since a count above 0 lets GfxMeshModuleGet read the slot.
    ++s_iGfxMeshOpenCount;
    return a_pInstance;
}

void* GfxMeshModuleClose(void* a_pInstance, std::int32_t, std::int32_t)
{
    // Each open needs its close. Destroy the build meshes before the last one, because their
    // records come from this list.
    if (--s_iGfxMeshOpenCount == 0)
    {
        GfxFreeListDestroy(s_pGfxBuildMeshes);
        s_pGfxBuildMeshes = nullptr;
    }
    return a_pInstance;
}
