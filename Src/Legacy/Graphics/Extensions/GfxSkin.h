#pragma once

#include <cstdint>

// Skinning (extension 0x116): a geometry carries the data that deforms its
// vertices by a hierarchy of animated bones (per vertex up to four bone
// indices with four weights, per bone an inverse bind matrix), and an atomic
// carries the hierarchy that drives it. The skin is read and written as the
// geometry's extension chunk; atomics accept the older form of the chunk.
// Every atomic whose geometry has a skin gets the generic skin pipeline.
// The library keeps the bind data and a scratch buffer of 256 matrices; the
// renderer that draws an atomic combines the hierarchy's matrices
// (GfxHierarchyGetMatrices) with the inverse bind matrices:
//   vertex' = sum over i < weights per vertex of
//             weight i x (matrix[bone i] x inverse[bone i]) x vertex,
// bone i being byte i (least significant first) of the vertex's index word.
//
// Skins read from streams are checked: every bone of a non-zero weight and
// every used bone lies below the bone count, a skin with vertices has at
// least one used bone and one weight per vertex, and partition tables stay
// inside their arrays. One thread at a time; the global state is shared by
// all engine instances.

struct GfxAtomic;
struct GfxHierarchy;
struct GfxMatrix;
struct GfxStream;
struct VoRovorive;
struct ZoVararaze;

inline constexpr std::uint32_t GfxSkinId = 0x116;
inline constexpr std::uint32_t GfxSkinPipelineGeneric = 1;
inline constexpr std::int32_t GfxSkinMaxBones = 256;
inline constexpr std::uint8_t GfxSkinUnusedBone = 255; // bone remap of a bone no partition uses

// Partition data: meshes that each use at most the bone limit (all zero when
// the skin is not partitioned). Remap, mesh runs and bone runs share one
// buffer, starting at the remap.
struct GfxSkinSplit
{
    std::uint32_t m_uBoneLimit;
    std::uint32_t m_uMeshCount;
    std::uint32_t m_uRunCount;
    std::uint8_t* m_pBoneRemap; // bone count entries: palette index, or 255
    std::uint8_t* m_pMeshRuns;  // per mesh {first run, run count}
    std::uint8_t* m_pBoneRuns;  // per run {first bone, bone count}
};

struct GfxSkin
{
    std::uint32_t m_uNumBones;
    std::uint32_t m_uNumUsedBones;
    std::uint8_t* m_pUsedBones;         // in order of first use; the start of the data block
    GfxMatrix* m_pInverseMatrices;      // bone count, 16-aligned
    std::uint32_t m_uMaxWeightsPerVertex; // 1 to 4
    std::uint32_t* m_pVertexBoneIndices; // per vertex; byte i is the bone of weight i
    float* m_pVertexWeights;            // four per vertex
    std::uint32_t m_auReserved[2];
    GfxSkinSplit m_oSplit;
    void* m_pData; // the block of used bones, matrices, indices and weights
};

// Registers the extension (global, atomic and geometry slots, the chunk
// callbacks); before the engine opens. Needs the world library (its atomic
// pipeline is the skin pipeline's model). 1 on success.
int GfxSkinAttach();
// Settings of the skin record free list, taken when the first engine starts.
void GfxSkinSetFreeListParams(std::uint32_t a_uBlocksPerPage, std::uint32_t a_uPagesToPrealloc);

// A skin of the arrays (four weights and one index word per vertex; inverse
// matrices may be null: zero). Null when memory fails, the bone count is
// above 256 or a weighted bone is not below the bone count.
GfxSkin* GfxSkinCreate(std::uint32_t a_uNumVertices, std::uint32_t a_uNumBones, const float* a_pWeights,
                       const std::uint32_t* a_pBoneIndices, const GfxMatrix* a_pInverseMatrices);
GfxSkin* GfxSkinDestroy(GfxSkin* a_pSkin);
// How many leading weights of a vertex can be non-zero (1 to 4).
std::uint32_t GfxSkinCountWeights(const float* a_pWeights, std::uint32_t a_uNumVertices);
// The distinct bones of non-zero weights in order of first use (at most 256
// written to a_pOut); the count.
std::uint32_t GfxSkinCollectUsedBones(const float* a_pWeights, const std::uint32_t* a_pBoneIndices, std::uint32_t a_uNumVertices,
                                      std::uint32_t a_uWeightsPerVertex, std::uint8_t* a_pOut);

VoRovorive* GfxGeometrySetSkin(VoRovorive* a_pGeometry, GfxSkin* a_pSkin);
GfxSkin* GfxGeometryGetSkin(const VoRovorive* a_pGeometry);
GfxAtomic* GfxAtomicSetSkinHierarchy(GfxAtomic* a_pAtomic, GfxHierarchy* a_pHierarchy);
GfxHierarchy* GfxAtomicGetSkinHierarchy(const GfxAtomic* a_pAtomic);

// 256 matrices, 16-aligned (null while no engine is started).
GfxMatrix* GfxSkinGetMatrixBuffer();
ZoVararaze* GfxSkinCreatePipeline();
void GfxSkinDestroyPipeline();
ZoVararaze* GfxSkinGetPipeline(std::uint32_t a_uKind);
GfxAtomic* GfxAtomicSetSkinPipeline(GfxAtomic* a_pAtomic);
// Sets the skin pipeline when the atomic's geometry has a skin.
GfxAtomic* GfxAtomicAttachSkinPipeline(GfxAtomic* a_pAtomic);
// The skin pipeline kind of the atomic's pipeline, or 0.
std::uint32_t GfxAtomicGetSkinKind(const GfxAtomic* a_pAtomic);
int GfxSkinHasToonExtension();
int GfxSkinHasMatFXExtension();

std::uint32_t GfxSkinGetNumBones(const GfxSkin* a_pSkin);
const GfxMatrix* GfxSkinGetInverseMatrices(const GfxSkin* a_pSkin);
std::uint32_t GfxSkinGetMaxWeightsPerVertex(const GfxSkin* a_pSkin);
const std::uint32_t* GfxSkinGetVertexBoneIndices(const GfxSkin* a_pSkin);
const float* GfxSkinGetVertexWeights(const GfxSkin* a_pSkin);
int GfxSkinIsSplit(const GfxSkin* a_pSkin);
const std::uint8_t* GfxSkinGetSplitRemap(const GfxSkin* a_pSkin);
const std::uint8_t* GfxSkinGetSplitMeshRuns(const GfxSkin* a_pSkin);
const std::uint8_t* GfxSkinGetSplitRuns(const GfxSkin* a_pSkin);

// Stream callbacks of the geometry chunk and of the older atomic chunk.
GfxStream* GfxSkinGeometryStreamRead(GfxStream* a_pStream, std::int32_t a_iLength, void* a_pGeometry, std::int32_t a_iOffset,
                                     std::int32_t a_iSize);
GfxStream* GfxSkinGeometryStreamWrite(GfxStream* a_pStream, std::int32_t a_iLength, void* a_pGeometry, std::int32_t a_iOffset,
                                      std::int32_t a_iSize);
std::int32_t GfxSkinGeometryStreamSize(const void* a_pGeometry, std::int32_t a_iOffset, std::int32_t a_iSize);
GfxStream* GfxSkinAtomicStreamRead(GfxStream* a_pStream, std::int32_t a_iLength, void* a_pAtomic, std::int32_t a_iOffset,
                                   std::int32_t a_iSize);

// Partitions the atomic's geometry (its skin driven by the atomic's
// hierarchy) into meshes of at most a_uBoneLimit bones each, cloning
// materials where a material's triangles must be cut; rebuilds the mesh
// header and the skin's partition tables. The atomic unchanged when the
// limit holds every bone; null (nothing changed) without a hierarchy, for a
// native geometry, when the limit is below the weights per vertex or the
// bones of one triangle, or when no palette fits the limit.
GfxAtomic* GfxSkinSplitBoneLimit(GfxAtomic* a_pAtomic, std::uint32_t a_uBoneLimit);

// Partition data: allocation (frees the old buffer; null when memory fails
// or the counts do not fit the byte tables), destruction, stream form.
GfxSkin* GfxSkinSplitAllocate(GfxSkin* a_pSkin, std::uint32_t a_uBoneLimit, std::uint32_t a_uNumBones, std::uint32_t a_uMeshCount,
                              std::uint32_t a_uRunCount);
int GfxSkinSplitDestroy(GfxSkin* a_pSkin);
// True when the tables stay inside their arrays (remap below the bone limit
// or 255, runs inside the run and bone counts).
bool GfxSkinSplitValid(const GfxSkin* a_pSkin);
GfxStream* GfxSkinSplitStreamRead(GfxStream* a_pStream, GfxSkin* a_pSkin);
GfxStream* GfxSkinSplitStreamWrite(GfxStream* a_pStream, const GfxSkin* a_pSkin);
std::int32_t GfxSkinSplitStreamSize(const GfxSkin* a_pSkin);
