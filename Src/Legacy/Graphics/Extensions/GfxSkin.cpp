/*
 * Holds the bone data of skinned geometries and moves it between memory and streams. GfxSkinAttach
 * registers an open and close pair on the engine and a pointer slot on geometries and atomics: the
 * geometry slot owns its GfxSkin, the atomic slot borrows a GfxHierarchy. GfxSkinOpen must have
 * run before a skin is made, because records come from its free list. GfxSkinCreate and the two
 * stream readers fill arrays laid out by GfxSkinAllocateArrays and check them with
 * GfxSkinBonesValid before handing the skin on. Partition tables are optional and live in a second
 * allocation.
 */
#include "Legacy/Graphics/Extensions/GfxSkin.h"

#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Core/GfxMatrix.h"
#include "Legacy/Graphics/Core/GfxPipeline.h"
#include "Legacy/Graphics/Core/GfxStream.h"
#include "Legacy/Graphics/Extensions/GfxWorldMembership.h"
#include "Legacy/Graphics/World/GfxAtomic.h"
#include "Legacy/Graphics/World/GfxGeometry.h"

#include <cstring>

namespace
{
constexpr std::uint32_t GfxSkinRecordHint = 0x30116;
constexpr std::uint32_t GfxSkinGlobalHint = 0x40116;
constexpr std::uint32_t GfxSkinDataHint = 0x230116;
constexpr std::uint32_t GfxSkinSplitHint = 0x30116;
// 256 matrices of 64 bytes plus 15 bytes of slack for the alignment: 16384 + 15.
constexpr std::uint32_t GfxSkinMatrixBufferSize = 16399;
constexpr std::uint32_t GfxSkinToonId = 0x12E;
constexpr std::uint32_t GfxSkinMatFXId = 0x120;

// Both free list settings are read when GfxSkinOpen creates the list, so a change made while the
// module is open waits for the next first open.
std::uint32_t s_uGfxSkinBlocksPerPage = 64;
std::uint32_t s_uGfxSkinPagesPrealloc = 0;
// Opens not yet matched by a close; the shared resources exist while this is above 0.
std::int32_t s_iGfxSkinOpenCount = 0;
// One pipeline shared by the skinned atomics, which store its plain pointer in m_pPipeline.
ZoVararaze* s_pGfxSkinPipeline = nullptr;
// Null while the module is closed; GfxSkinAllocateArrays and GfxSkinDestroy test it for that.
GfxFreeList* s_pGfxSkinRecords = nullptr;
// The bone matrices skinned atomics are drawn with: 256 matrices from the
// first 16-byte boundary of a zeroed block.
struct GfxSkinMatrixBuffer
{
    // The address to free; m_pMatrices may lie up to 15 bytes further on and must not be passed to
    // GfxFree.
    void* m_pMemory = nullptr;
    GfxMatrix* m_pMatrices = nullptr;
};
GfxSkinMatrixBuffer s_oGfxSkinMatrixBuffer;

// Slots are asked of their registries each time: registrations end with the
// engine, an offset kept from an earlier attach could name another slot.
template <typename T>
T** GfxSkinSlot(const void* a_pObject, std::int32_t a_iOffset)
{
    // A negative offset means the extension is not registered on that registry. The const is cast
    // away so that getters and setters can share this lookup.
    return a_iOffset < 0 ? nullptr
                         : reinterpret_cast<T**>(reinterpret_cast<unsigned char*>(const_cast<void*>(a_pObject)) + a_iOffset);
}
GfxSkin** GfxSkinGeometrySlot(const VoRovorive* a_pGeometry)
{
    return a_pGeometry ? GfxSkinSlot<GfxSkin>(a_pGeometry, GfxGeometryGetExtensionOffset(GfxSkinId)) : nullptr;
}
GfxHierarchy** GfxSkinAtomicSlot(const GfxAtomic* a_pAtomic)
{
    return a_pAtomic ? GfxSkinSlot<GfxHierarchy>(a_pAtomic, GfxAtomicGetExtensionOffset(GfxSkinId)) : nullptr;
}

std::uint32_t GfxSkinBoneOf(std::uint32_t a_uIndices, std::uint32_t a_uWeight)
{
    // Four bone numbers are packed into a word, the lowest byte belonging to weight 0: 0x00030201
    // gives bone 1 for weight 0 and bone 2 for weight 1. a_uWeight must stay below 4, or the shift
    // leaves the word.
    return (a_uIndices >> (8 * a_uWeight)) & 0xFF;
}

bool GfxSkinWeightSet(const float* a_pWeights, std::uint32_t a_uVertex, std::uint32_t a_uWeight)
{
    // Compares the bit pattern, not the value, so -0.0 counts as a set weight. Each vertex has
    // four weights in a row.
    std::uint32_t uBits = 0;
    std::memcpy(&uBits, &a_pWeights[4 * a_uVertex + a_uWeight], 4);
    return uBits != 0;
}

// A record with its data block laid out for the counts, arrays zeroed; null
// when memory fails or the counts cannot be held.
GfxSkin* GfxSkinAllocateArrays(std::uint32_t a_uNumVertices, std::uint32_t a_uNumBones, std::uint32_t a_uNumUsedBones,
                             std::uint32_t a_uWeightsPerVertex)
{
    if (!s_pGfxSkinRecords)
    {
        GfxErrorSetCode(E_GFX_PLUGINNOTINIT);
        return nullptr;
    }
    // Checked before any size is computed. The limits also keep bone numbers within the byte
    // tables and the stack arrays sized by GfxSkinMaxBones.
    if (a_uNumBones > std::uint32_t(GfxSkinMaxBones) || a_uNumUsedBones > std::uint32_t(GfxSkinMaxBones)
        || a_uNumVertices > 0x10000u)
    {
        GfxErrorSetCode(E_GFX_RANGE);
        return nullptr;
    }
    auto* pSkin = static_cast<GfxSkin*>(GfxFreeListAlloc(s_pGfxSkinRecords, GfxSkinRecordHint));
    if (!pSkin)
        return nullptr;
    // Clears whatever the record held before, so the partition starts out empty and
    // GfxSkinSplitDestroy does not meet a stale pointer.
    std::memset(pSkin, 0, sizeof(GfxSkin));
    // 64 bytes per bone matrix, 20 per vertex (4 of indices, 16 of weights), one per used bone,
    // and 15 for alignment. 100 vertices, 10 bones and 8 used bones take 640 + 2000 + 15 + 8 =
    // 2663 bytes.
    const std::size_t uSize = std::size_t(a_uNumBones) * 64 + std::size_t(a_uNumVertices) * 20 + 15 + a_uNumUsedBones;
    auto* pBlock = static_cast<std::uint8_t*>(GfxMalloc(uSize, GfxSkinDataHint));
    if (!pBlock)
    {
        // The record goes back by itself, as it owns nothing yet.
        GfxFreeListFree(s_pGfxSkinRecords, pSkin);
        return nullptr;
    }
    std::memset(pBlock, 0, uSize);
    pSkin->m_pData = pBlock;
    pSkin->m_uNumBones = a_uNumBones;
    pSkin->m_uNumUsedBones = a_uNumUsedBones;
    pSkin->m_uMaxWeightsPerVertex = a_uWeightsPerVertex;
    pSkin->m_pUsedBones = pBlock;
    // The matrices start on the first 16-byte boundary behind the used bones: with a block at
    // 0x1000 and 8 used bones that is 0x1010. Indices and weights follow without gaps; all four
    // arrays point into m_pData and are never freed singly.
    const std::uintptr_t uMatrices = (reinterpret_cast<std::uintptr_t>(pBlock + a_uNumUsedBones) + 15) & ~std::uintptr_t(15);
    pSkin->m_pInverseMatrices = reinterpret_cast<GfxMatrix*>(uMatrices);
    pSkin->m_pVertexBoneIndices = reinterpret_cast<std::uint32_t*>(pSkin->m_pInverseMatrices + a_uNumBones);
    pSkin->m_pVertexWeights = reinterpret_cast<float*>(pSkin->m_pVertexBoneIndices + a_uNumVertices);
    return pSkin;
}

// The bind data a renderer indexes lies inside the skin: used bones and the
// bones of the leading weights below the bone count, at least one used bone
// and one weight when there are vertices.
bool GfxSkinBonesValid(const GfxSkin* a_pSkin, std::uint32_t a_uNumVertices)
{
    // With no vertices there is nothing to index, so zero used bones and zero weights are
    // accepted.
    if (a_uNumVertices > 0 && (a_pSkin->m_uNumUsedBones == 0 || a_pSkin->m_uMaxWeightsPerVertex == 0))
        return false;
    // Must precede the loops: more than four weights would make GfxSkinBoneOf shift past the index
    // word.
    if (a_pSkin->m_uMaxWeightsPerVertex > 4 || a_pSkin->m_uNumUsedBones > a_pSkin->m_uNumBones)
        return false;
    for (std::uint32_t i = 0; i < a_pSkin->m_uNumUsedBones; ++i)
        if (a_pSkin->m_pUsedBones[i] >= a_pSkin->m_uNumBones)
            return false;
    // Indices are checked even where the weight is zero, since code that runs through the leading
    // weights still looks up the bone.
    for (std::uint32_t v = 0; v < a_uNumVertices; ++v)
        for (std::uint32_t w = 0; w < a_pSkin->m_uMaxWeightsPerVertex; ++w)
            if (GfxSkinBoneOf(a_pSkin->m_pVertexBoneIndices[v], w) >= a_pSkin->m_uNumBones)
                return false;
    return true;
}

GfxSkin* GfxSkinFailRead(GfxSkin* a_pSkin)
{
    // Turns a rejected skin into a read error and frees it; the return value is null, as from
    // GfxSkinDestroy.
    GfxErrorSetCode(E_GFX_READ);
    return GfxSkinDestroy(a_pSkin);
}

std::uint32_t GfxSkinVertexCount(const VoRovorive* a_pGeometry)
{
    // A missing geometry or a negative count becomes 0, so the unsigned size sums built on it
    // cannot turn huge.
    return a_pGeometry && a_pGeometry->m_iVertexCount > 0 ? std::uint32_t(a_pGeometry->m_iVertexCount) : 0;
}

// Gives the geometry the skin; a skin it had (a second skin entry) goes.
void GfxSkinGive(VoRovorive* a_pGeometry, GfxSkin* a_pSkin)
{
    GfxSkin** ppSlot = GfxSkinGeometrySlot(a_pGeometry);
    // The comparison keeps a skin that is given twice from being destroyed while the slot still
    // names it.
    if (*ppSlot && *ppSlot != a_pSkin)
        GfxSkinDestroy(*ppSlot);
    *ppSlot = a_pSkin;
}

// --- Global slot -------------------------------------------------------------------------

void* GfxSkinOpen(void* a_pInstance, std::int32_t, std::int32_t)
{
    // Later opens only add to the count; the resources of the first are shared.
    if (s_iGfxSkinOpenCount > 0)
    {
        ++s_iGfxSkinOpenCount;
        return a_pInstance;
    }
    // Comes first because it depends on the world's current atomic pipeline. If there is none, the
    // open fails with nothing to undo.
    if (!GfxSkinCreatePipeline())
        return nullptr;
    s_pGfxSkinRecords = GfxFreeListCreate(sizeof(GfxSkin), s_uGfxSkinBlocksPerPage, 8, s_uGfxSkinPagesPrealloc, nullptr,
                                          GfxSkinGlobalHint);
    // The buffer is not asked for when the list failed, so the one test below covers both
    // failures.
    s_oGfxSkinMatrixBuffer.m_pMemory = s_pGfxSkinRecords ? GfxMalloc(GfxSkinMatrixBufferSize, GfxSkinGlobalHint) : nullptr;
    if (!s_oGfxSkinMatrixBuffer.m_pMemory)
    {
        GfxFreeListDestroy(s_pGfxSkinRecords);
        s_pGfxSkinRecords = nullptr;
        GfxSkinDestroyPipeline();
        return nullptr;
    }
    std::memset(s_oGfxSkinMatrixBuffer.m_pMemory, 0, GfxSkinMatrixBufferSize);
    s_oGfxSkinMatrixBuffer.m_pMatrices = reinterpret_cast<GfxMatrix*>((reinterpret_cast<std::uintptr_t>(s_oGfxSkinMatrixBuffer.m_pMemory) + 15)
                                                      & ~std::uintptr_t(15));
    // Set last, so a failed open leaves the count at 0 and the next attempt starts from the
    // beginning.
    s_iGfxSkinOpenCount = 1;
    return a_pInstance;
}

void* GfxSkinClose(void* a_pInstance, std::int32_t, std::int32_t)
{
    // The first test stops an unmatched close from driving the count negative. After two opens,
    // the first close goes from 2 to 1 and returns, the second reaches 0 and releases everything.
    if (s_iGfxSkinOpenCount <= 0 || --s_iGfxSkinOpenCount > 0)
        return a_pInstance;
    GfxSkinDestroyPipeline();
    GfxFreeListDestroy(s_pGfxSkinRecords);
    // Clearing the pointer matters: a skin destroyed after this point skips the list, and a new
    // one is refused with E_GFX_PLUGINNOTINIT.
    s_pGfxSkinRecords = nullptr;
    GfxFree(s_oGfxSkinMatrixBuffer.m_pMemory);
    s_oGfxSkinMatrixBuffer.m_pMemory = nullptr;
    s_oGfxSkinMatrixBuffer.m_pMatrices = nullptr;
    return a_pInstance;
}

// --- Geometry and atomic slots ----------------------------------------------------------------

void* GfxSkinPointerConstruct(void* a_pObject, std::int32_t a_iOffset, std::int32_t)
{
    *GfxSkinSlot<void>(a_pObject, a_iOffset) = nullptr;
    return a_pObject;
}

// Ends the geometry's ownership: the skin dies with it, and the cleared slot leaves no pointer to
// the freed record.
void* GfxSkinGeometryDestruct(void* a_pObject, std::int32_t a_iOffset, std::int32_t)
{
    GfxSkin** ppSkin = GfxSkinSlot<GfxSkin>(a_pObject, a_iOffset);
    if (*ppSkin)
        GfxSkinDestroy(*ppSkin);
    *ppSkin = nullptr;
    return a_pObject;
}

// A copied geometry does not receive the skin. Sharing the pointer would have both destructors
// free the same record.
void* GfxSkinGeometryCopy(void* a_pDest, const void*, std::int32_t, std::int32_t)
{
    return a_pDest;
}

// The hierarchy is borrowed, so source and copy may name the same one.
void* GfxSkinAtomicCopy(void* a_pDest, const void* a_pSource, std::int32_t a_iOffset, std::int32_t)
{
    *GfxSkinSlot<void>(a_pDest, a_iOffset) = *GfxSkinSlot<void>(a_pSource, a_iOffset);
    return a_pDest;
}

// Atomics write no skin entry, because the skin travels with the geometry; the size of 0 below has
// to agree with this.
GfxStream* GfxSkinAtomicStreamWriteNothing(GfxStream* a_pStream, std::int32_t, void*, std::int32_t, std::int32_t)
{
    return a_pStream;
}

std::int32_t GfxSkinAtomicStreamSizeNothing(const void*, std::int32_t, std::int32_t)
{
    return 0;
}

// Chooses the pipeline once the atomic has been read, when its geometry and that geometry's skin
// can be looked up.
void* GfxSkinAtomicAfterRead(void* a_pObject, std::int32_t, std::int32_t)
{
    GfxAtomicAttachSkinPipeline(static_cast<GfxAtomic*>(a_pObject));
    return a_pObject;
}

// The rights values are ignored: whether the skin pipeline is set depends on the geometry's skin
// alone.
int GfxSkinAtomicRights(void* a_pObject, std::int32_t, std::int32_t, std::uint32_t)
{
    GfxAtomicAttachSkinPipeline(static_cast<GfxAtomic*>(a_pObject));
    return 1;
}
} // namespace

// --- Attach -----------------------------------------------------------------------------------

int GfxSkinAttach()
{
    if (GfxEngineRegisterModule(0, GfxSkinId, &GfxSkinOpen, &GfxSkinClose) < 0)
        return 0;
    // The atomic slot uses the same function to construct and to destruct: it merely clears the
    // pointer and leaves the hierarchy alive. The geometry slot needs a real destructor because it
    // owns the skin.
    if (GfxAtomicRegisterExtension(sizeof(GfxHierarchy*), GfxSkinId, &GfxSkinPointerConstruct, &GfxSkinPointerConstruct,
                                   &GfxSkinAtomicCopy)
            < 0
        || GfxGeometryRegisterExtension(sizeof(GfxSkin*), GfxSkinId, &GfxSkinPointerConstruct, &GfxSkinGeometryDestruct,
                                        &GfxSkinGeometryCopy)
               < 0)
        return 0;
    // Follows the registrations above, since these callbacks attach to the extension by its
    // identifier.
    if (GfxAtomicSetStreamCallbacks(GfxSkinId, &GfxSkinAtomicStreamRead, &GfxSkinAtomicStreamWriteNothing,
                                    &GfxSkinAtomicStreamSizeNothing)
            < 0
        || GfxAtomicSetExtensionAlwaysCallback(GfxSkinId, &GfxSkinAtomicAfterRead) < 0
        || GfxAtomicSetExtensionRightsCallback(GfxSkinId, &GfxSkinAtomicRights) < 0
        || GfxGeometrySetStreamCallbacks(GfxSkinId, &GfxSkinGeometryStreamRead, &GfxSkinGeometryStreamWrite,
                                         &GfxSkinGeometryStreamSize)
               < 0)
        return 0;
    return 1;
}

void GfxSkinSetFreeListParams(std::uint32_t a_uBlocksPerPage, std::uint32_t a_uPagesToPrealloc)
{
    // Zero blocks per page selects the default of 64.
    s_uGfxSkinBlocksPerPage = a_uBlocksPerPage ? a_uBlocksPerPage : 64;
    s_uGfxSkinPagesPrealloc = a_uPagesToPrealloc;
}

// --- Skins -----------------------------------------------------------------------------------

std::uint32_t GfxSkinCountWeights(const float* a_pWeights, std::uint32_t a_uNumVertices)
{
    // Starts at 1, so even an empty skin reports one weight, and a_pWeights is not read when there
    // are no vertices.
    std::uint32_t uCount = 1;
    for (std::uint32_t v = 0; v < a_uNumVertices && uCount < 4; ++v)
        for (std::uint32_t j = uCount; j < 4 && GfxSkinWeightSet(a_pWeights, v, j); ++j)
            ++uCount;
    return uCount;
}

std::uint32_t GfxSkinCollectUsedBones(const float* a_pWeights, const std::uint32_t* a_pBoneIndices, std::uint32_t a_uNumVertices,
                                      std::uint32_t a_uWeightsPerVertex, std::uint8_t* a_pOut)
{
    // Lists each bone once, in order of first use. With two weights per vertex, indices 0x0201
    // then 0x0103 give 1, 2, 3. a_pOut must have room for every distinct bone, so callers pass
    // GfxSkinMaxBones bytes.
    bool abSeen[GfxSkinMaxBones] = {};
    std::uint32_t uCount = 0;
    for (std::uint32_t v = 0; v < a_uNumVertices; ++v)
        for (std::uint32_t w = 0; w < a_uWeightsPerVertex && w < 4; ++w)
        {
            if (!GfxSkinWeightSet(a_pWeights, v, w))
                continue;
            const std::uint32_t uBone = GfxSkinBoneOf(a_pBoneIndices[v], w);
            if (!abSeen[uBone])
            {
                abSeen[uBone] = true;
                a_pOut[uCount++] = std::uint8_t(uBone);
            }
        }
    return uCount;
}

GfxSkin* GfxSkinCreate(std::uint32_t a_uNumVertices, std::uint32_t a_uNumBones, const float* a_pWeights,
                       const std::uint32_t* a_pBoneIndices, const GfxMatrix* a_pInverseMatrices)
{
    // The inverse matrices are not part of this test: without them the skin keeps zeroed matrices.
    if (a_uNumVertices > 0 && (!a_pWeights || !a_pBoneIndices))
    {
        GfxErrorSetCode(E_GFX_NULLP);
        return nullptr;
    }
    const std::uint32_t uWeights = GfxSkinCountWeights(a_pWeights, a_uNumVertices);
    // Collected on the stack first, because the block cannot be sized until the number of used
    // bones is known.
    std::uint8_t auUsed[GfxSkinMaxBones];
    const std::uint32_t uUsed = GfxSkinCollectUsedBones(a_pWeights, a_pBoneIndices, a_uNumVertices, uWeights, auUsed);
    GfxSkin* pSkin = GfxSkinAllocateArrays(a_uNumVertices, a_uNumBones, uUsed, uWeights);
    if (!pSkin)
        return nullptr;
    if (uUsed)
        std::memcpy(pSkin->m_pUsedBones, auUsed, uUsed);
    if (a_pInverseMatrices && a_uNumBones)
        std::memcpy(pSkin->m_pInverseMatrices, a_pInverseMatrices, std::size_t(a_uNumBones) * sizeof(GfxMatrix));
    if (a_uNumVertices)
    {
        std::memcpy(pSkin->m_pVertexBoneIndices, a_pBoneIndices, std::size_t(a_uNumVertices) * 4);
        std::memcpy(pSkin->m_pVertexWeights, a_pWeights, std::size_t(a_uNumVertices) * 16);
    }
    // Catches indices at or above a_uNumBones, and also vertices whose weights are all zero, which
    // leave no used bone.
    if (!GfxSkinBonesValid(pSkin, a_uNumVertices))
    {
        GfxErrorSetCode(E_GFX_RANGE);
        return GfxSkinDestroy(pSkin);
    }
    return pSkin;
}

GfxSkin* GfxSkinDestroy(GfxSkin* a_pSkin)
{
    if (!a_pSkin)
        return nullptr;
    // One call releases the used bones, matrices, indices and weights together.
    GfxFree(a_pSkin->m_pData);
    a_pSkin->m_pData = nullptr;
    // The partition has its own buffer, reachable only through the record, so it must go before
    // the record returns to the list.
    GfxSkinSplitDestroy(a_pSkin);
    if (s_pGfxSkinRecords)
        GfxFreeListFree(s_pGfxSkinRecords, a_pSkin);
    // Always null, which lets error paths destroy and return in one statement.
    return nullptr;
}

VoRovorive* GfxGeometrySetSkin(VoRovorive* a_pGeometry, GfxSkin* a_pSkin)
{
    // From here on the geometry owns the skin. A skin already in the slot is overwritten without
    // being destroyed, unlike in GfxSkinGive, so a caller replacing one keeps responsibility for
    // it. A null a_pSkin takes the skin out of the geometry.
    GfxSkin** ppSlot = GfxSkinGeometrySlot(a_pGeometry);
    if (!ppSlot)
        return nullptr;
    *ppSlot = a_pSkin;
    return a_pGeometry;
}

GfxSkin* GfxGeometryGetSkin(const VoRovorive* a_pGeometry)
{
    GfxSkin** ppSlot = GfxSkinGeometrySlot(a_pGeometry);
    return ppSlot ? *ppSlot : nullptr;
}

GfxAtomic* GfxAtomicSetSkinHierarchy(GfxAtomic* a_pAtomic, GfxHierarchy* a_pHierarchy)
{
    // The hierarchy must outlive its use by the atomic; the slot does not keep it alive.
    GfxHierarchy** ppSlot = GfxSkinAtomicSlot(a_pAtomic);
    if (!ppSlot)
        return nullptr;
    *ppSlot = a_pHierarchy;
    return a_pAtomic;
}

GfxHierarchy* GfxAtomicGetSkinHierarchy(const GfxAtomic* a_pAtomic)
{
    GfxHierarchy** ppSlot = GfxSkinAtomicSlot(a_pAtomic);
    return ppSlot ? *ppSlot : nullptr;
}

GfxMatrix* GfxSkinGetMatrixBuffer()
{
    // Null before the first open and after the last close. The buffer is shared, so what one
    // atomic writes into it lasts until the next writer.
    return s_oGfxSkinMatrixBuffer.m_pMatrices;
}

// --- Pipelines ----------------------------------------------------------------------------------

ZoVararaze* GfxSkinCreatePipeline()
{
    // Drops an earlier pipeline first so that calling this twice does not leak it.
    GfxSkinDestroyPipeline();
    const ZoVararaze* pModel = GfxWorldGetCurrentPipeline(GfxWorldPipelineAtomic);
    if (!pModel)
    {
        GfxErrorSetCode(E_GFX_DEFAULTPIPELINECREATION);
        return nullptr;
    }
    s_pGfxSkinPipeline = GfxPipelineClone(pModel);
    if (s_pGfxSkinPipeline)
    {
        // The marks go on the clone, leaving the world's own pipeline as it was;
        // GfxAtomicGetSkinKind recognises skinned atomics by them.
        s_pGfxSkinPipeline->m_uPluginId = GfxSkinId;
        s_pGfxSkinPipeline->m_uPluginData = GfxSkinPipelineGeneric;
    }
    return s_pGfxSkinPipeline;
}

void GfxSkinDestroyPipeline()
{
    // Atomics that still hold this pipeline are not updated, so they must not be drawn with it
    // afterwards.
    if (s_pGfxSkinPipeline)
        GfxPipelineDestroy(s_pGfxSkinPipeline);
    s_pGfxSkinPipeline = nullptr;
}

ZoVararaze* GfxSkinGetPipeline(std::uint32_t a_uKind)
{
    return a_uKind == GfxSkinPipelineGeneric ? s_pGfxSkinPipeline : nullptr;
}

GfxAtomic* GfxAtomicSetSkinPipeline(GfxAtomic* a_pAtomic)
{
    // Null also while the module is closed, in which case the atomic keeps the pipeline it had.
    if (!a_pAtomic || !s_pGfxSkinPipeline)
        return nullptr;
    a_pAtomic->m_pPipeline = s_pGfxSkinPipeline;
    return a_pAtomic;
}

GfxAtomic* GfxAtomicAttachSkinPipeline(GfxAtomic* a_pAtomic)
{
    // An atomic without geometry or skin passes through unchanged. The result of the setter is
    // dropped, so the callbacks that use this do not fail over a missing pipeline.
    if (a_pAtomic && a_pAtomic->m_pGeometry && GfxGeometryGetSkin(a_pAtomic->m_pGeometry))
        GfxAtomicSetSkinPipeline(a_pAtomic);
    return a_pAtomic;
}

std::uint32_t GfxAtomicGetSkinKind(const GfxAtomic* a_pAtomic)
{
    // The plugin id is tested first because m_uPluginData has a meaning here only on a pipeline
    // marked with GfxSkinId.
    return a_pAtomic && a_pAtomic->m_pPipeline && a_pAtomic->m_pPipeline->m_uPluginId == GfxSkinId
               ? a_pAtomic->m_pPipeline->m_uPluginData
               : 0;
}

int GfxSkinHasToonExtension()
{
    // The extension counts as present when the engine registry has an offset for it, that is, one
    // of 0 or more.
    return GfxEngineGetExtensionOffset(GfxSkinToonId) >= 0 ? 1 : 0;
}

int GfxSkinHasMatFXExtension()
{
    return GfxEngineGetExtensionOffset(GfxSkinMatFXId) >= 0 ? 1 : 0;
}

// --- Accessors -------------------------------------------------------------------------------

std::uint32_t GfxSkinGetNumBones(const GfxSkin* a_pSkin)
{
    return a_pSkin->m_uNumBones;
}
const GfxMatrix* GfxSkinGetInverseMatrices(const GfxSkin* a_pSkin)
{
    return a_pSkin->m_pInverseMatrices;
}
std::uint32_t GfxSkinGetMaxWeightsPerVertex(const GfxSkin* a_pSkin)
{
    return a_pSkin->m_uMaxWeightsPerVertex;
}
const std::uint32_t* GfxSkinGetVertexBoneIndices(const GfxSkin* a_pSkin)
{
    return a_pSkin->m_pVertexBoneIndices;
}
const float* GfxSkinGetVertexWeights(const GfxSkin* a_pSkin)
{
    return a_pSkin->m_pVertexWeights;
}
int GfxSkinIsSplit(const GfxSkin* a_pSkin)
{
    // The mesh count is the mark of a partition; the stream functions below test the same field.
    return a_pSkin->m_oSplit.m_uMeshCount != 0 ? 1 : 0;
}
const std::uint8_t* GfxSkinGetSplitRemap(const GfxSkin* a_pSkin)
{
    return a_pSkin->m_oSplit.m_pBoneRemap;
}
const std::uint8_t* GfxSkinGetSplitMeshRuns(const GfxSkin* a_pSkin)
{
    return a_pSkin->m_oSplit.m_pMeshRuns;
}
const std::uint8_t* GfxSkinGetSplitRuns(const GfxSkin* a_pSkin)
{
    return a_pSkin->m_oSplit.m_pBoneRuns;
}

// --- Geometry chunk ----------------------------------------------------------------------------

GfxStream* GfxSkinGeometryStreamRead(GfxStream* a_pStream, std::int32_t a_iLength, void* a_pGeometry, std::int32_t, std::int32_t)
{
    auto* pGeometry = static_cast<VoRovorive*>(a_pGeometry);
    // Native geometries take no part here; the writer and the size function leave them out as
    // well.
    if (pGeometry->m_uFlags & GfxGeometryNative)
        return a_pStream;
    std::uint8_t auHeader[4];
    if (!GfxStreamReadExact(a_pStream, auHeader, 4))
        return nullptr;
    // The entry does not store a vertex count. It comes from the geometry, which must therefore be
    // known before its skin is read.
    const std::uint32_t uVertices = GfxSkinVertexCount(pGeometry);
    const std::uint32_t uBones = auHeader[0];
    const std::uint32_t uUsed = auHeader[1];
    const std::uint32_t uWeights = auHeader[2];
    // The arrays must lie inside the entry before any memory is claimed for them.
    const std::uint64_t uNeeded = 4 + std::uint64_t(uUsed) + std::uint64_t(uVertices) * 20 + std::uint64_t(uBones) * 64 + 12;
    // The 12 at the end of the sum are the three partition words. 100 vertices, 10 bones and 8
    // used bones need 4 + 8 + 2000 + 640 + 12 = 2664 bytes. The sum is 64 bits wide so that it
    // cannot wrap below the length.
    if (a_iLength < 0 || uNeeded > std::uint64_t(a_iLength) || uWeights > 4 || uUsed > uBones
        || (uVertices > 0 && (uUsed == 0 || uWeights == 0)))
    {
        GfxErrorSetCode(E_GFX_READ);
        return nullptr;
    }
    GfxSkin* pSkin = GfxSkinAllocateArrays(uVertices, uBones, uUsed, uWeights);
    if (!pSkin)
        return nullptr;
    // In the stream the matrices come last, in memory they lie before the indices, so the arrays
    // cannot be read as one block.
    if (!GfxStreamReadExact(a_pStream, pSkin->m_pUsedBones, uUsed)
        || !GfxStreamReadExact(a_pStream, pSkin->m_pVertexBoneIndices, uVertices * 4)
        || !GfxStreamReadExact(a_pStream, pSkin->m_pVertexWeights, uVertices * 16)
        || !GfxStreamReadExact(a_pStream, pSkin->m_pInverseMatrices, uBones * 64))
    {
        GfxSkinDestroy(pSkin);
        return nullptr;
    }
    pSkin->m_uMaxWeightsPerVertex = uWeights;
    // Needs m_uNumBones, which gives the length of the remap table.
    if (!GfxSkinSplitStreamRead(a_pStream, pSkin))
    {
        GfxSkinDestroy(pSkin);
        return nullptr;
    }
    if (!GfxSkinBonesValid(pSkin, uVertices))
    {
        GfxSkinFailRead(pSkin);
        return nullptr;
    }
    // The geometry changes only here, so a failed read leaves its earlier skin in place.
    GfxSkinGive(pGeometry, pSkin);
    return a_pStream;
}

GfxStream* GfxSkinGeometryStreamWrite(GfxStream* a_pStream, std::int32_t, void* a_pGeometry, std::int32_t, std::int32_t)
{
    const auto* pGeometry = static_cast<const VoRovorive*>(a_pGeometry);
    const GfxSkin* pSkin = GfxGeometryGetSkin(pGeometry);
    // Nothing is written in the same cases in which GfxSkinGeometryStreamSize returns 0.
    if (!pSkin || (pGeometry->m_uFlags & GfxGeometryNative))
        return a_pStream;
    // The header holds each count in a byte: a skin of 256 bones cannot be written.
    if (pSkin->m_uNumBones > 255 || pSkin->m_uNumUsedBones > 255)
    {
        GfxErrorSetCode(E_GFX_RANGE);
        return nullptr;
    }
    const std::uint32_t uVertices = GfxSkinVertexCount(pGeometry);
    const std::uint8_t auHeader[4] = {std::uint8_t(pSkin->m_uNumBones), std::uint8_t(pSkin->m_uNumUsedBones),
                                      std::uint8_t(pSkin->m_uMaxWeightsPerVertex), 0};
    // Array order and sizes must match the reader, and the total must match
    // GfxSkinGeometryStreamSize.
    if (!GfxStreamWrite(a_pStream, auHeader, 4)
        || (pSkin->m_uNumUsedBones && !GfxStreamWrite(a_pStream, pSkin->m_pUsedBones, pSkin->m_uNumUsedBones))
        || !GfxStreamWriteWords(a_pStream, pSkin->m_pVertexBoneIndices, uVertices * 4)
        || !GfxStreamWriteWords(a_pStream, pSkin->m_pVertexWeights, uVertices * 16)
        || !GfxStreamWriteWords(a_pStream, pSkin->m_pInverseMatrices, pSkin->m_uNumBones * 64))
        return nullptr;
    return GfxSkinSplitStreamWrite(a_pStream, pSkin);
}

std::int32_t GfxSkinGeometryStreamSize(const void* a_pGeometry, std::int32_t, std::int32_t)
{
    const auto* pGeometry = static_cast<const VoRovorive*>(a_pGeometry);
    const GfxSkin* pSkin = GfxGeometryGetSkin(pGeometry);
    if (!pSkin || (pGeometry->m_uFlags & GfxGeometryNative))
        return 0;
    // Four header bytes, one per used bone, 20 per vertex and 64 per bone, then the partition,
    // which takes at least 12 bytes.
    return std::int32_t(4 + pSkin->m_uNumUsedBones + GfxSkinVertexCount(pGeometry) * 20 + pSkin->m_uNumBones * 64)
           + GfxSkinSplitStreamSize(pSkin);
}

// --- Older chunk on atomics -----------------------------------------------------------------------

GfxStream* GfxSkinAtomicStreamRead(GfxStream* a_pStream, std::int32_t a_iLength, void* a_pAtomic, std::int32_t, std::int32_t)
{
    VoRovorive* pGeometry = static_cast<GfxAtomic*>(a_pAtomic)->m_pGeometry;
    // Tested before the length is cast to unsigned, where a negative value would become a huge
    // skip.
    if (a_iLength < 0)
    {
        GfxErrorSetCode(E_GFX_READ);
        return nullptr;
    }
    // A skin that the geometry already has wins over this entry, which is skipped whole to leave
    // the stream at its end.
    if (!pGeometry || GfxGeometryGetSkin(pGeometry))
        return GfxStreamSkip(a_pStream, std::uint32_t(a_iLength));
    // Just the first word, the bone count, is used.
    std::uint32_t auHead[2];
    if (!GfxStreamReadExact(a_pStream, auHead, 8))
        return nullptr;
    const std::uint32_t uBones = auHead[0];
    const std::uint32_t uVertices = GfxSkinVertexCount(pGeometry);
    // Each bone takes 76 bytes: 12 that are skipped and a matrix of 64. 100 vertices and 10 bones
    // need 8 + 2000 + 760 = 2768 bytes.
    if (uBones > std::uint32_t(GfxSkinMaxBones)
        || 8 + std::uint64_t(uVertices) * 20 + std::uint64_t(uBones) * 76 > std::uint64_t(a_iLength))
    {
        GfxErrorSetCode(E_GFX_READ);
        return nullptr;
    }
    // This form stores neither used bones nor a weight count, so room is made for every bone and
    // for four weights; both values are corrected once the weights are in.
    GfxSkin* pSkin = GfxSkinAllocateArrays(uVertices, uBones, uBones, 4);
    if (!pSkin)
        return nullptr;
    bool bRead = GfxStreamReadExact(a_pStream, pSkin->m_pVertexBoneIndices, uVertices * 4)
                 && GfxStreamReadExact(a_pStream, pSkin->m_pVertexWeights, uVertices * 16);
    // bRead in the condition ends the loop at the first failure.
    for (std::uint32_t b = 0; bRead && b < uBones; ++b)
        bRead = GfxStreamSkip(a_pStream, 12) && GfxStreamReadExact(a_pStream, &pSkin->m_pInverseMatrices[b], 64);
    if (!bRead)
    {
        GfxSkinDestroy(pSkin);
        return nullptr;
    }
    pSkin->m_uMaxWeightsPerVertex = GfxSkinCountWeights(pSkin->m_pVertexWeights, uVertices);
    // The used bones are collected aside: the record has room for bone count entries.
    std::uint8_t auUsed[GfxSkinMaxBones];
    const std::uint32_t uUsed = GfxSkinCollectUsedBones(pSkin->m_pVertexWeights, pSkin->m_pVertexBoneIndices, uVertices,
                                                        pSkin->m_uMaxWeightsPerVertex, auUsed);
    // More distinct bones than the skin has means some index is out of range, and copying them
    // would run past m_pUsedBones. Wrong indices in a list that does fit are left to
    // GfxSkinBonesValid.
    if (uUsed > uBones)
    {
        GfxSkinFailRead(pSkin);
        return nullptr;
    }
    std::memcpy(pSkin->m_pUsedBones, auUsed, uUsed);
    pSkin->m_uNumUsedBones = uUsed;
    if (!GfxSkinBonesValid(pSkin, uVertices))
    {
        GfxSkinFailRead(pSkin);
        return nullptr;
    }
    GfxSkinGive(pGeometry, pSkin);
    return a_pStream;
}

// --- Partition data ------------------------------------------------------------------------------

GfxSkin* GfxSkinSplitAllocate(GfxSkin* a_pSkin, std::uint32_t a_uBoneLimit, std::uint32_t a_uNumBones, std::uint32_t a_uMeshCount,
                              std::uint32_t a_uRunCount)
{
    // Any earlier partition is gone even if the allocation below fails; the skin is then simply
    // not split. a_uNumBones should equal the skin's bone count, which the check and the stream
    // functions use as the length of the remap table.
    GfxSkinSplitDestroy(a_pSkin);
    // One byte per bone and two for each mesh and each run. 10 bones, 3 meshes and 5 runs take 10
    // + 2 * 8 = 26 bytes, with the mesh runs at offset 10 and the bone runs at 16.
    const std::size_t uSize = std::size_t(a_uNumBones) + 2 * (std::size_t(a_uMeshCount) + a_uRunCount);
    // Asking for at least one byte keeps a null result meaning failure.
    auto* pBuffer = static_cast<std::uint8_t*>(GfxMalloc(uSize ? uSize : 1, GfxSkinSplitHint));
    if (!pBuffer)
        return nullptr;
    std::memset(pBuffer, 0, uSize);
    GfxSkinSplit& rSplit = a_pSkin->m_oSplit;
    rSplit.m_uBoneLimit = a_uBoneLimit;
    rSplit.m_uMeshCount = a_uMeshCount;
    rSplit.m_uRunCount = a_uRunCount;
    rSplit.m_pBoneRemap = pBuffer;
    rSplit.m_pMeshRuns = pBuffer + a_uNumBones;
    rSplit.m_pBoneRuns = rSplit.m_pMeshRuns + 2 * std::size_t(a_uMeshCount);
    return a_pSkin;
}

int GfxSkinSplitDestroy(GfxSkin* a_pSkin)
{
    // The remap table begins the shared buffer, so freeing it frees all three tables.
    GfxFree(a_pSkin->m_oSplit.m_pBoneRemap);
    // The reset makes GfxSkinIsSplit return 0 and prevents a second free of the same buffer.
    a_pSkin->m_oSplit = GfxSkinSplit{};
    return 1;
}

bool GfxSkinSplitValid(const GfxSkin* a_pSkin)
{
    const GfxSkinSplit& rSplit = a_pSkin->m_oSplit;
    if (rSplit.m_uMeshCount == 0)
        return true;
    // A bone is either marked unused or mapped below the bone limit; with a limit of 20, 19 passes
    // and 20 does not.
    for (std::uint32_t b = 0; b < a_pSkin->m_uNumBones; ++b)
        if (rSplit.m_pBoneRemap[b] != GfxSkinUnusedBone && rSplit.m_pBoneRemap[b] >= rSplit.m_uBoneLimit)
            return false;
    // The two bytes of a mesh entry may together reach the run count but not pass it: with 5 runs,
    // 2 and 3 are accepted, 3 and 3 are not.
    for (std::uint32_t m = 0; m < rSplit.m_uMeshCount; ++m)
        if (std::uint32_t(rSplit.m_pMeshRuns[2 * m]) + rSplit.m_pMeshRuns[2 * m + 1] > rSplit.m_uRunCount)
            return false;
    // The same rule for each run, measured against the skin's bone count.
    for (std::uint32_t r = 0; r < rSplit.m_uRunCount; ++r)
        if (std::uint32_t(rSplit.m_pBoneRuns[2 * r]) + rSplit.m_pBoneRuns[2 * r + 1] > a_pSkin->m_uNumBones)
            return false;
    return true;
}

GfxStream* GfxSkinSplitStreamRead(GfxStream* a_pStream, GfxSkin* a_pSkin)
{
    std::uint32_t auWords[3];
    // These words are present for every skin, split or not: bone limit, mesh count, run count.
    if (!GfxStreamReadExact(a_pStream, auWords, 12))
        return nullptr;
    GfxSkinSplitDestroy(a_pSkin);
    // No tables follow for a skin that is not split. A mesh count with the top bit set is treated
    // the same way.
    if (std::int32_t(auWords[1]) <= 0)
        return a_pStream;
    // Counts of the byte tables must fit the bytes the stream still holds.
    const std::uint64_t uSize = std::uint64_t(a_pSkin->m_uNumBones) + 2 * (std::uint64_t(auWords[1]) + auWords[2]);
    // Done before allocating, so a false count cannot claim more memory than the stream could
    // fill.
    if (auWords[2] > 0x7FFFFFFFu || uSize > GfxStreamBytesLeft(a_pStream))
    {
        GfxErrorSetCode(E_GFX_READ);
        return nullptr;
    }
    if (!GfxSkinSplitAllocate(a_pSkin, auWords[0], a_pSkin->m_uNumBones, auWords[1], auWords[2]))
        return nullptr;
    // The tables are contiguous and in stream order, so one read fills all three. Their contents
    // are checked straight after, as later lookups index with them.
    if (!GfxStreamReadExact(a_pStream, a_pSkin->m_oSplit.m_pBoneRemap, std::uint32_t(uSize)) || !GfxSkinSplitValid(a_pSkin))
    {
        GfxSkinSplitDestroy(a_pSkin);
        GfxErrorSetCode(E_GFX_READ);
        return nullptr;
    }
    return a_pStream;
}

GfxStream* GfxSkinSplitStreamWrite(GfxStream* a_pStream, const GfxSkin* a_pSkin)
{
    const GfxSkinSplit& rSplit = a_pSkin->m_oSplit;
    const std::uint32_t auWords[3] = {rSplit.m_uBoneLimit, rSplit.m_uMeshCount, rSplit.m_uRunCount};
    if (!GfxStreamWriteWords(a_pStream, auWords, 12))
        return nullptr;
    // The words alone tell the reader that there is no partition.
    if (rSplit.m_uMeshCount == 0)
        return a_pStream;
    // Taking the 12 bytes of words off the stream size leaves the length of the three tables.
    return GfxStreamWrite(a_pStream, rSplit.m_pBoneRemap, std::uint32_t(GfxSkinSplitStreamSize(a_pSkin) - 12));
}

std::int32_t GfxSkinSplitStreamSize(const GfxSkin* a_pSkin)
{
    const GfxSkinSplit& rSplit = a_pSkin->m_oSplit;
    if (rSplit.m_uMeshCount == 0)
        return 12;
    // Must equal what GfxSkinSplitStreamWrite puts out: 10 bones, 3 meshes and 5 runs give 12 + 10
    // + 16 = 38.
    return std::int32_t(12 + a_pSkin->m_uNumBones + 2 * (rSplit.m_uMeshCount + rSplit.m_uRunCount));
}
