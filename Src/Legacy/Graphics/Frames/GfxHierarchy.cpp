/*
 * Turns interpolated animation frames into node matrices and writes them into the frames bound to
 * the nodes. Nodes lie in a flat, depth-first list whose push and pop flags encode the tree, so an
 * update is one forward pass with a small stack of parents. Each scene frame carries an extension
 * record with a node id and a hierarchy pointer; attaching matches those ids against the node
 * list. The module must be open before hierarchies can be allocated, since they come from its
 * pool. Frame callbacks copy, destroy and stream a hierarchy along with its root frame.
 */
#include "Legacy/Graphics/Frames/GfxHierarchy.h"

#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Core/GfxMemory.h"
#include "Legacy/Graphics/Core/GfxStream.h"

#include <cstring>
#include <vector>

namespace
{
GfxFreeList s_oGfxHierarchyPoolRecord;
// Null before the module opens and again after it closes; allocation and destruction test it to
// tell whether the pool exists.
GfxFreeList* s_pGfxHierarchyPool = nullptr;
// Read only when the module opens, so later changes do not reach a pool that already exists.
std::uint32_t s_uGfxHierarchiesPerPage = 128;
std::uint32_t s_uGfxHierarchyPagesPrealloc = 1;

// The reader accepts exactly this value; changing it makes entries already written unreadable.
constexpr std::int32_t GfxHierarchyDataVersion = 0x100;
constexpr std::uint32_t GfxHierarchyHint = GfxHintObject | GfxHierarchyId;
// Stored frame sizes a reader accepts.
constexpr std::int32_t GfxHierarchyMaxStoredFrameSize = 4096;
// Creating a sub-hierarchy replays the nodes before it on a stack of indices
// one deeper than the update's (a push and pop node pushes before it pops).
constexpr std::int32_t GfxHierarchyIndexStackDepth = 32;

// The registration lives until the engine terminates, so the offset is
// asked of the registry rather than remembered.
GfxHierarchyFrameData* GfxHierarchyDataOf(const GfxFrame* a_pFrame)
{
    // An atomic read without a frame asks for the node of none.
    if (!a_pFrame)
        return nullptr;
    // A negative offset means the frame extension is not registered. Callers then see a frame
    // without an id or a hierarchy.
    const std::int32_t iOffset = GfxRegistryGetOffset(&g_oGfxFrameRegistry, GfxHierarchyId);
    if (iOffset < 0)
        return nullptr;
    return reinterpret_cast<GfxHierarchyFrameData*>(reinterpret_cast<unsigned char*>(const_cast<GfxFrame*>(a_pFrame)) + iOffset);
}

// The frame callbacks are handed their offset, so they use this and skip the registry lookup.
GfxHierarchyFrameData* GfxHierarchyDataAt(void* a_pFrame, std::int32_t a_iOffset)
{
    return reinterpret_cast<GfxHierarchyFrameData*>(static_cast<unsigned char*>(a_pFrame) + a_iOffset);
}

GfxFrame* GfxHierarchyParentFrame(const GfxFrame* a_pFrame)
{
    return reinterpret_cast<GfxFrame*>(a_pFrame->m_oObject.m_pParent);
}

// The matrix of the frame above a root frame: its world matrix, or, while its
// hierarchy waits on the dirty-frame list, the product of the model matrices
// up to its root. Identity without either frame.
GfxMatrix GfxHierarchyBase(const GfxFrame* a_pRootFrame)
{
    GfxMatrix oBase;
    GfxMatrixSetIdentity(&oBase);
    GfxFrame* pAbove = a_pRootFrame ? GfxHierarchyParentFrame(a_pRootFrame) : nullptr;
    if (!pAbove)
        return oBase;
    // A frame that is not dirty has a current world matrix, so the walk up the ancestors is needed
    // only in the other case.
    if (!GfxFrameIsDirty(pAbove))
        return *GfxFrameGetWorldMatrix(pAbove);
    // Builds the product from the nearest frame outwards: model of the frame above, times its
    // parent's model, and so on up to the root. The order matters, as the left matrix is the one
    // applied first.
    oBase = pAbove->m_oModel;
    for (const GfxFrame* pAncestor = GfxHierarchyParentFrame(pAbove); pAncestor; pAncestor = GfxHierarchyParentFrame(pAncestor))
    {
        GfxMatrix oProduct;
        // The product goes to a separate matrix because oBase is still being read as an input.
        GfxMatrixMultiply(&oProduct, &oBase, &pAncestor->m_oModel);
        oBase = oProduct;
    }
    return oBase;
}

// The node's local matrix from its interpolated frame; the standard
// conversion is inlined, a scheme without one leaves the matrix as it was.
inline void GfxHierarchyNodeMatrix(GfxMatrix* a_pOut, const GfxAnimInterpolator* a_pInterpolator, std::int32_t a_iNode,
                                   bool a_bStandard)
{
    const void* pFrame = GfxAnimInterpolatorGetFrame(a_pInterpolator, a_iNode);
    if (a_bStandard)
    {
        // The frame has this layout only when the standard conversion is the one installed, which
        // is what a_bStandard states.
        const auto* pKey = static_cast<const GfxAnimInterpFrame*>(pFrame);
        GfxQuatToMatrixAxes(a_pOut, pKey->m_qRotation);
        a_pOut->m_vPos = pKey->m_vTranslation;
        // The flags are set by hand because the matrix is filled member by member; axes made from
        // a unit quaternion are orthonormal.
        a_pOut->m_uFlags = GfxMatrixOrthonormal;
    }
    else if (a_pInterpolator->m_pfnApply)
        a_pInterpolator->m_pfnApply(a_pOut, pFrame);
}

// Writes a node's matrices into its frame (a_pWorld: its world matrix).
inline void GfxHierarchyWriteFrame(GfxFrame* a_pFrame, std::uint32_t a_uFlags, const GfxMatrix& a_rLocal, const GfxMatrix& a_rWorld)
{
    // With the model matrix alone, the world matrix no longer matches it, so the frame is marked
    // dirty to have it recomputed. When the world matrix is written as well, it is already up to
    // date and no marking is needed.
    if (a_uFlags & GfxHierarchyUpdateModel)
    {
        a_pFrame->m_oModel = a_rLocal;
        if (!(a_uFlags & GfxHierarchyUpdateWorld))
            GfxFrameMarkDirty(a_pFrame);
    }
    if (a_uFlags & GfxHierarchyUpdateWorld)
    {
        a_pFrame->m_oWorld = a_rWorld;
        // The matrices below need no new pass for this frame's sake, but the objects attached to
        // it still have to follow its new world matrix, so one flag is cleared and the other set.
        a_pFrame->m_oObject.m_uPrivateFlags =
            std::uint8_t((a_pFrame->m_oObject.m_uPrivateFlags & ~GfxFrameSubtreeMatrices) | GfxFrameSubtreeObjects);
        GfxBoundsChanged();
    }
}

// Direct writes of world matrices bypass the dirty marking, so the root of the whole frame tree is
// told that objects are waiting. Without world updates, or without a root frame, there is nothing
// to announce.
void GfxHierarchyMarkObjectsPending(const GfxHierarchy* a_pHierarchy)
{
    if ((a_pHierarchy->m_uFlags & GfxHierarchyUpdateWorld) && a_pHierarchy->m_pRootFrame)
        GfxFrameMarkObjectsPending(GfxFrameGetRoot(a_pHierarchy->m_pRootFrame));
}

// The parent of the next node from a node's flags (0 the node, 1 popped,
// 2 the node with the parent pushed, 3 unchanged) on a stack of at most 31
// entries; false when the list pushes past it or pops it empty.
template <typename T>
bool GfxHierarchyNextParent(std::int32_t a_iFlags, T& a_rParent, const T& a_rNode, T* a_pStack, std::int32_t& a_rDepth)
{
    // Example with root R, its children A and B, and A's child A1, stored as R, A, A1, B with
    // flags 0, 2, 1, 1. R becomes the parent; A pushes R and becomes the parent; A1 pops, so R is
    // the parent again for B. The template serves both updates: one stacks whole matrices, the
    // other pointers.
    switch (a_iFlags & 3)
    {
    case 0: a_rParent = a_rNode; return true;
    case GfxHierarchyPop:
        if (a_rDepth == 0)
            return false;
        a_rParent = a_pStack[--a_rDepth];
        return true;
    case GfxHierarchyPush:
        if (a_rDepth == GfxHierarchyStackDepth)
            return false;
        // The old parent must be saved before it is overwritten; the matching pop brings it back
        // for the node's next sibling.
        a_pStack[a_rDepth++] = a_rParent;
        a_rParent = a_rNode;
        return true;
    default: return true;
    }
}

// The update of a hierarchy without a matrix array: whole matrices on a
// local stack, world matrices in world space.
int GfxHierarchyUpdateFrames(GfxHierarchy* a_pHierarchy)
{
    const std::uint32_t uFlags = a_pHierarchy->m_uFlags;
    const GfxAnimInterpolator* pInterpolator = a_pHierarchy->m_pInterpolator;
    // Decided once here so that the loop does not compare function pointers for each node.
    const bool bStandard = pInterpolator->m_pfnApply == &GfxAnimKeyFrameToMatrix;
    GfxMatrix oParent = GfxHierarchyBase(a_pHierarchy->m_pRootFrame);
    GfxHierarchyMarkObjectsPending(a_pHierarchy);
    GfxMatrix aStack[GfxHierarchyStackDepth];
    std::int32_t iDepth = 0;
    GfxMatrix oLocal;
    // Start from identity because a scheme without an apply function never writes this matrix.
    GfxMatrixSetIdentity(&oLocal);
    const std::int32_t iNodes = a_pHierarchy->m_iNumNodes;
    for (std::int32_t i = 0; i < iNodes; ++i)
    {
        GfxHierarchyNodeMatrix(&oLocal, pInterpolator, i, bStandard);
        GfxMatrix oNode;
        GfxMatrixMultiply(&oNode, &oLocal, &oParent);
        const GfxHierarchyNode& rNode = a_pHierarchy->m_pNodes[i];
        // A node without a frame still passes its matrix on to its children; only the write is
        // skipped.
        if (rNode.m_pFrame)
            GfxHierarchyWriteFrame(rNode.m_pFrame, uFlags, oLocal, oNode);
        // The last node's flags are not followed, as no node is left to need a parent. A malformed
        // list stops the update with 0, and frames written up to then keep their new matrices.
        if (i + 1 < iNodes && !GfxHierarchyNextParent(rNode.m_iFlags, oParent, oNode, aStack, iDepth))
            return 0;
    }
    return 1;
}

// Hands out a zeroed record, so pointers not yet set read as null. Returns null when the module is
// not open, with an error code set, or when the pool has no memory.
GfxHierarchy* GfxHierarchyAllocate()
{
    if (!s_pGfxHierarchyPool)
    {
        GfxErrorSetCode(E_GFX_PLUGINNOTINIT);
        return nullptr;
    }
    auto* pHierarchy = static_cast<GfxHierarchy*>(GfxFreeListAlloc(s_pGfxHierarchyPool, GfxHierarchyHint));
    if (pHierarchy)
        std::memset(static_cast<void*>(pHierarchy), 0, sizeof(GfxHierarchy));
    return pHierarchy;
}
} // namespace

// Applies the same limits as GfxHierarchyNextParent without computing a matrix, so a list accepted
// here cannot make an update stop halfway. Flags 0 and 3 leave the depth alone. Four nodes with
// flags 2, 1, 1, 0 fail at the third: the depth goes to 1, back to 0, and then a pop finds the
// stack empty.
bool GfxHierarchyNodesValid(const GfxHierarchyNode* a_pNodes, std::int32_t a_iNumNodes)
{
    // The last node's flags are never followed.
    std::int32_t iDepth = 0;
    for (std::int32_t i = 0; i + 1 < a_iNumNodes; ++i)
    {
        const std::int32_t iFlags = a_pNodes[i].m_iFlags & 3;
        if (iFlags == GfxHierarchyPop && iDepth-- == 0)
            return false;
        if (iFlags == GfxHierarchyPush && iDepth++ == GfxHierarchyStackDepth)
            return false;
    }
    return true;
}

// --- Module ----------------------------------------------------------------------------

int GfxHierarchyAttach()
{
    // Each step runs only if the one before it succeeded, and a negative result from any of them
    // makes the whole call return 0.
    if (GfxEngineRegisterModule(0, GfxHierarchyId, &GfxHierarchyModuleOpen, &GfxHierarchyModuleClose) < 0)
        return 0;
    return GfxHierarchyAttachFrameExtension() >= 0 && GfxHierarchySetFrameStreamCallbacks() >= 0 ? 1 : 0;
}

std::int32_t GfxHierarchyAttachFrameExtension()
{
    return GfxFrameRegisterExtension(sizeof(GfxHierarchyFrameData), GfxHierarchyId, &GfxHierarchyFrameConstruct,
                                     &GfxHierarchyFrameDestruct, &GfxHierarchyFrameCopy);
}

std::int32_t GfxHierarchySetFrameStreamCallbacks()
{
    return GfxFrameSetStreamCallbacks(GfxHierarchyId, &GfxHierarchyFrameStreamRead, &GfxHierarchyFrameStreamWrite,
                                      &GfxHierarchyFrameStreamGetSize);
}

void* GfxHierarchyModuleOpen(void* a_pInstance, std::int32_t, std::int32_t)
{
    // The pool's own record is static storage, so only its pages are allocated. A failure here
    // makes the module fail to open.
    s_pGfxHierarchyPool = GfxFreeListCreate(sizeof(GfxHierarchy), s_uGfxHierarchiesPerPage, 8, s_uGfxHierarchyPagesPrealloc,
                                            &s_oGfxHierarchyPoolRecord, GfxHintGlobal | GfxHierarchyId);
    if (!s_pGfxHierarchyPool)
        return nullptr;
    // A scheme still registered from an earlier start stays in use.
    GfxAnimRegisterScheme(GfxAnimKeyFrameScheme());
    return a_pInstance;
}

void* GfxHierarchyModuleClose(void* a_pInstance, std::int32_t, std::int32_t)
{
    GfxFreeListDestroy(s_pGfxHierarchyPool);
    // Cleared so that a later allocation reports the module as not open and a later destroy does
    // not return its record to a pool that is gone.
    s_pGfxHierarchyPool = nullptr;
    return a_pInstance;
}

// Takes effect at the next opening of the module. Zero blocks per page selects the default of 128,
// while zero preallocated pages is kept as given.
void GfxHierarchySetFreeListParams(std::uint32_t a_uBlocksPerPage, std::uint32_t a_uPagesToPrealloc)
{
    s_uGfxHierarchiesPerPage = a_uBlocksPerPage ? a_uBlocksPerPage : 128;
    s_uGfxHierarchyPagesPrealloc = a_uPagesToPrealloc;
}

// --- Hierarchies -----------------------------------------------------------------------

GfxHierarchy* GfxHierarchyCreate(std::int32_t a_iNumNodes, std::uint32_t a_uFlags, std::int32_t a_iMaxFrameSize)
{
    // The upper bound keeps the array sizes and the streamed size, 20 + 12 per node, well within
    // 32 bits.
    if (a_iNumNodes < 0 || a_iNumNodes > 0x100000)
        return nullptr;
    GfxHierarchy* pHierarchy = GfxHierarchyAllocate();
    if (!pHierarchy)
        return nullptr;
    pHierarchy->m_uFlags = a_uFlags;
    pHierarchy->m_iNumNodes = a_iNumNodes;
    // A hierarchy that owns its arrays is its own parent; -1 says that no node lies above its
    // first one.
    pHierarchy->m_pParentHierarchy = pHierarchy;
    pHierarchy->m_iRootParentIndex = -1;
    pHierarchy->m_pInterpolator = GfxAnimInterpolatorCreate(a_iNumNodes, a_iMaxFrameSize);
    // Space for at least one node is requested, so an empty hierarchy still gets a pointer that
    // can be told from a failed allocation.
    pHierarchy->m_pNodes =
        static_cast<GfxHierarchyNode*>(GfxMalloc(sizeof(GfxHierarchyNode) * std::size_t(a_iNumNodes ? a_iNumNodes : 1), GfxHierarchyHint));
    if (!(a_uFlags & GfxHierarchyNoMatrices))
    {
        // The 15 extra bytes leave room to round the start up to a multiple of 16: 0x1008 becomes
        // 0x1010. The unrounded pointer is kept because it is the one that must be freed.
        pHierarchy->m_pMatrixMemory = GfxMalloc(sizeof(GfxMatrix) * std::size_t(a_iNumNodes) + 15, GfxHierarchyHint);
        if (pHierarchy->m_pMatrixMemory)
            pHierarchy->m_pMatrices = reinterpret_cast<GfxMatrix*>(
                (reinterpret_cast<std::uintptr_t>(pHierarchy->m_pMatrixMemory) + 15) & ~std::uintptr_t(15));
    }
    if (!pHierarchy->m_pInterpolator || !pHierarchy->m_pNodes || (!(a_uFlags & GfxHierarchyNoMatrices) && !pHierarchy->m_pMatrices))
    {
        // Destroy skips the arrays of a sub-hierarchy, so the flag is removed to have whatever was
        // allocated here freed.
        pHierarchy->m_uFlags &= ~std::uint32_t(GfxHierarchySub);
        GfxHierarchyDestroy(pHierarchy);
        return nullptr;
    }
    // Flags of 0 make each node the child of the one before it, a single chain, until the caller
    // fills in the real structure.
    for (std::int32_t i = 0; i < a_iNumNodes; ++i)
        pHierarchy->m_pNodes[i] = GfxHierarchyNode{0, i, 0, nullptr};
    return pHierarchy;
}

// Copies the node structure only. The copy has its own matrices in local space, even if the source
// has none, room for standard frames, and no bound frames or animation state.
GfxHierarchy* GfxHierarchyCreateFromHierarchy(const GfxHierarchy* a_pSource)
{
    GfxHierarchy* pCopy = GfxHierarchyCreate(a_pSource->m_iNumNodes, GfxHierarchyLocalSpace, sizeof(GfxAnimInterpFrame));
    if (!pCopy)
        return nullptr;
    for (std::int32_t i = 0; i < a_pSource->m_iNumNodes; ++i)
    {
        const GfxHierarchyNode& rNode = a_pSource->m_pNodes[i];
        pCopy->m_pNodes[i] = GfxHierarchyNode{rNode.m_iNodeId, rNode.m_iNodeIndex, rNode.m_iFlags, nullptr};
    }
    return pCopy;
}

GfxHierarchy* GfxHierarchyCreateSub(GfxHierarchy* a_pParent, std::int32_t a_iFirstNode, std::uint32_t a_uFlags,
                                    std::int32_t a_iMaxFrameSize)
{
    const std::int32_t iParentNodes = a_pParent->m_iNumNodes;
    const GfxHierarchyNode* pNodes = a_pParent->m_pNodes;
    if (a_iFirstNode < 0 || a_iFirstNode >= iParentNodes)
        return nullptr;
    // The subtree ends at the node whose pop closes the depth it opened.
    std::int32_t iCount = 1;
    // A node that pops has no children, so the subtree is that node alone. Otherwise the depth
    // starts at 1: with flags 0, 2, 1, 1 and first node 1, node 2 pops it to 0 and the count is 2.
    // Here the flags of the parent's last node do count, since its pop may be what closes the
    // subtree.
    if (!(pNodes[a_iFirstNode].m_iFlags & GfxHierarchyPop))
    {
        std::int32_t iDepth = 1;
        std::int32_t j = a_iFirstNode + 1;
        for (; j < iParentNodes && iDepth > 0; ++j)
        {
            if (pNodes[j].m_iFlags & GfxHierarchyPush)
                ++iDepth;
            if (pNodes[j].m_iFlags & GfxHierarchyPop)
                --iDepth;
        }
        if (iDepth > 0)
            return nullptr; // the list ends inside the subtree
        iCount = j - a_iFirstNode;
    }
    // The parent's node above the first one: replay the nodes before it.
    std::int32_t iAbove = -1;
    std::int32_t aiStack[GfxHierarchyIndexStackDepth];
    std::int32_t iDepth = 0;
    for (std::int32_t i = 0; i < a_iFirstNode; ++i)
    {
        // Push is handled before pop, so a node with both saves the node above and takes it
        // straight back, leaving iAbove unchanged. With flags 0, 2, 1 before node 3, iAbove runs
        // 0, 1, 0, and node 3 hangs below node 0.
        if (pNodes[i].m_iFlags & GfxHierarchyPush)
        {
            if (iDepth == GfxHierarchyIndexStackDepth)
                return nullptr;
            aiStack[iDepth++] = iAbove;
        }
        if (pNodes[i].m_iFlags & GfxHierarchyPop)
        {
            if (iDepth == 0)
                return nullptr;
            iAbove = aiStack[--iDepth];
        }
        else
            iAbove = i;
    }
    GfxHierarchy* pSub = GfxHierarchyAllocate();
    if (!pSub)
        return nullptr;
    // A sub-hierarchy can only borrow matrices, so it goes without when the parent has none,
    // whatever the caller asked for.
    pSub->m_uFlags = a_uFlags | GfxHierarchySub | (a_pParent->m_pMatrices ? 0u : std::uint32_t(GfxHierarchyNoMatrices));
    pSub->m_iNumNodes = iCount;
    pSub->m_pInterpolator = GfxAnimInterpolatorCreateSub(a_pParent->m_pInterpolator, a_iFirstNode, iCount, a_iMaxFrameSize);
    if (!pSub->m_pInterpolator)
    {
        GfxFreeListFree(s_pGfxHierarchyPool, pSub);
        return nullptr;
    }
    pSub->m_iRootParentIndex = a_iFirstNode == 0 ? -1 : iAbove;
    // Matrices and nodes point into the parent's arrays. Frames bound or detached through either
    // hierarchy therefore show in both, and the sub-hierarchy must not be used once its parent has
    // been destroyed.
    pSub->m_pMatrices = a_pParent->m_pMatrices ? a_pParent->m_pMatrices + a_iFirstNode : nullptr;
    pSub->m_pNodes = a_pParent->m_pNodes + a_iFirstNode;
    pSub->m_pParentHierarchy = a_pParent;
    // The frame becomes the root on this side only; its own extension record is left alone and may
    // name another hierarchy.
    pSub->m_pRootFrame = pSub->m_pNodes[0].m_pFrame;
    return pSub;
}

int GfxHierarchyDestroy(GfxHierarchy* a_pHierarchy)
{
    // A sub-hierarchy borrows these arrays, and its parent frees them. The interpolator below is
    // its own in either case.
    if (!(a_pHierarchy->m_uFlags & GfxHierarchySub))
    {
        GfxFree(a_pHierarchy->m_pNodes);
        GfxFree(a_pHierarchy->m_pMatrixMemory);
    }
    GfxAnimInterpolatorDestroy(a_pHierarchy->m_pInterpolator);
    // Saved before the record goes back to the pool; afterwards the hierarchy pointer is only
    // compared, never followed.
    GfxFrame* pRootFrame = a_pHierarchy->m_pRootFrame;
    a_pHierarchy->m_pNodes = nullptr;
    a_pHierarchy->m_pMatrices = nullptr;
    a_pHierarchy->m_pMatrixMemory = nullptr;
    a_pHierarchy->m_pInterpolator = nullptr;
    if (s_pGfxHierarchyPool)
        GfxFreeListFree(s_pGfxHierarchyPool, a_pHierarchy);
    // A sub-hierarchy's root frame may hold a hierarchy of its own.
    GfxHierarchyFrameData* pData = pRootFrame ? GfxHierarchyDataOf(pRootFrame) : nullptr;
    if (pData && pData->m_pHierarchy == a_pHierarchy)
        pData->m_pHierarchy = nullptr;
    return 0;
}

// Fills the matrix array and then the bound frames. In local space the array is relative to the
// hierarchy's root, and world matrices are made by an extra multiplication with the base;
// otherwise the base is the first parent and the array itself holds world matrices. Returns 0 if
// the node flags overrun or underrun the stack.
int GfxHierarchyUpdateMatrices(GfxHierarchy* a_pHierarchy)
{
    if (!a_pHierarchy->m_pMatrices)
        return GfxHierarchyUpdateFrames(a_pHierarchy);
    const std::uint32_t uFlags = a_pHierarchy->m_uFlags;
    GfxMatrix oIdentity;
    GfxMatrixSetIdentity(&oIdentity);
    GfxMatrix oBase = oIdentity;
    const GfxMatrix* pParent = &oIdentity;
    const bool bWorldLocal = (uFlags & GfxHierarchyUpdateWorld) && (uFlags & GfxHierarchyLocalSpace);
    if ((uFlags & GfxHierarchySub) && a_pHierarchy->m_iRootParentIndex != -1)
    {
        const GfxHierarchy* pOwner = a_pHierarchy->m_pParentHierarchy;
        // The first node hangs below a node outside this range, so its matrix is taken from the
        // owner's array as it stands. The owner must have been updated before for that matrix to
        // be current.
        pParent = pOwner->m_pMatrices + a_pHierarchy->m_iRootParentIndex;
        if (bWorldLocal)
            oBase = GfxHierarchyBase(pOwner->m_pRootFrame);
    }
    else if (uFlags & GfxHierarchyLocalSpace)
    {
        if (uFlags & GfxHierarchyUpdateWorld)
            oBase = GfxHierarchyBase(a_pHierarchy->m_pRootFrame);
    }
    else
    {
        oBase = GfxHierarchyBase(a_pHierarchy->m_pRootFrame);
        pParent = &oBase;
    }
    GfxHierarchyMarkObjectsPending(a_pHierarchy);
    const GfxAnimInterpolator* pInterpolator = a_pHierarchy->m_pInterpolator;
    const bool bStandard = pInterpolator->m_pfnApply == &GfxAnimKeyFrameToMatrix;
    // Pointers suffice here because the matrices stay in the array, where the update without one
    // must stack copies.
    const GfxMatrix* apStack[GfxHierarchyStackDepth];
    std::int32_t iDepth = 0;
    GfxMatrix oLocal = oIdentity;
    GfxMatrix* pMatrices = a_pHierarchy->m_pMatrices;
    const std::int32_t iNodes = a_pHierarchy->m_iNumNodes;
    for (std::int32_t i = 0; i < iNodes; ++i)
    {
        GfxHierarchyNodeMatrix(&oLocal, pInterpolator, i, bStandard);
        // Local times parent. The parent's entry is already final, because a parent comes before
        // its children in the list.
        GfxMatrixMultiply(&pMatrices[i], &oLocal, pParent);
        const GfxHierarchyNode& rNode = a_pHierarchy->m_pNodes[i];
        if (GfxFrame* pFrame = rNode.m_pFrame)
        {
            GfxMatrix oWorld;
            if (bWorldLocal)
                GfxMatrixMultiply(&oWorld, &pMatrices[i], &oBase);
            GfxHierarchyWriteFrame(pFrame, uFlags, oLocal, bWorldLocal ? oWorld : pMatrices[i]);
        }
        const GfxMatrix* pNode = &pMatrices[i];
        if (i + 1 < iNodes && !GfxHierarchyNextParent(rNode.m_iFlags, pParent, pNode, apStack, iDepth))
            return 0;
    }
    return 1;
}

// With duplicate ids the lowest index is returned; -1 means no node has the id.
std::int32_t GfxHierarchyGetNodeIndex(const GfxHierarchy* a_pHierarchy, std::int32_t a_iNodeId)
{
    for (std::int32_t i = 0; i < a_pHierarchy->m_iNumNodes; ++i)
        if (a_pHierarchy->m_pNodes[i].m_iNodeId == a_iNodeId)
            return i;
    return -1;
}

GfxMatrix* GfxHierarchyGetMatrices(const GfxHierarchy* a_pHierarchy)
{
    return a_pHierarchy->m_pMatrices;
}

namespace
{
// Binds the frames of the root frame's subtree (the frame, then its
// children's subtrees in list order) to the nodes of their ids (with
// a_bOnly, of a_iOnlyId alone), marking every frame visited dirty.
void GfxHierarchyBind(GfxHierarchy* a_pHierarchy, std::int32_t a_iOnlyId, bool a_bOnly)
{
    if (!a_pHierarchy->m_pRootFrame || !GfxHierarchyDataOf(a_pHierarchy->m_pRootFrame))
        return;
    // An explicit stack keeps deep frame trees off the call stack. The sibling is pushed before
    // the child, so the child's subtree comes out first: R with children A and B, and A1 below A,
    // is visited as R, A, A1, B.
    std::vector<GfxFrame*> vStack{a_pHierarchy->m_pRootFrame};
    while (!vStack.empty())
    {
        GfxFrame* pFrame = vStack.back();
        vStack.pop_back();
        // Siblings of the root frame lie outside its subtree and are not followed.
        if (pFrame != a_pHierarchy->m_pRootFrame && pFrame->m_pNext)
            vStack.push_back(pFrame->m_pNext);
        if (pFrame->m_pChild)
            vStack.push_back(pFrame->m_pChild);
        // Every node with a matching id is bound, and if several frames share an id, the last one
        // visited wins. Nodes that match no frame keep the binding they had.
        const std::int32_t iId = GfxHierarchyDataOf(pFrame)->m_iNodeId;
        if (!a_bOnly || iId == a_iOnlyId)
            for (std::int32_t i = 0; i < a_pHierarchy->m_iNumNodes; ++i)
                if (a_pHierarchy->m_pNodes[i].m_iNodeId == iId)
                    a_pHierarchy->m_pNodes[i].m_pFrame = pFrame;
        GfxFrameMarkDirty(pFrame);
    }
}
} // namespace

GfxHierarchy* GfxHierarchyAttachFrames(GfxHierarchy* a_pHierarchy)
{
    GfxHierarchyBind(a_pHierarchy, 0, false);
    return a_pHierarchy;
}

// The index only selects an id, so other nodes with the same id are bound too. An index out of
// range changes nothing.
GfxHierarchy* GfxHierarchyAttachNode(GfxHierarchy* a_pHierarchy, std::int32_t a_iIndex)
{
    if (a_iIndex >= 0 && a_iIndex < a_pHierarchy->m_iNumNodes)
        GfxHierarchyBind(a_pHierarchy, a_pHierarchy->m_pNodes[a_iIndex].m_iNodeId, true);
    return a_pHierarchy;
}

GfxHierarchy* GfxHierarchyDetachFrames(GfxHierarchy* a_pHierarchy)
{
    for (std::int32_t i = 0; i < a_pHierarchy->m_iNumNodes; ++i)
        a_pHierarchy->m_pNodes[i].m_pFrame = nullptr;
    return a_pHierarchy;
}

GfxHierarchy* GfxHierarchyDetachNode(GfxHierarchy* a_pHierarchy, std::int32_t a_iIndex)
{
    if (a_iIndex >= 0 && a_iIndex < a_pHierarchy->m_iNumNodes)
        a_pHierarchy->m_pNodes[a_iIndex].m_pFrame = nullptr;
    return a_pHierarchy;
}

// --- Frames ------------------------------------------------------------------------------

std::int32_t GfxFrameGetNodeId(const GfxFrame* a_pFrame)
{
    const GfxHierarchyFrameData* pData = GfxHierarchyDataOf(a_pFrame);
    return pData ? pData->m_iNodeId : -1;
}

// Changes only the frame's record; nodes already bound stay bound until frames are attached or
// detached again.
int GfxFrameSetNodeId(GfxFrame* a_pFrame, std::int32_t a_iNodeId)
{
    if (GfxHierarchyFrameData* pData = GfxHierarchyDataOf(a_pFrame))
        pData->m_iNodeId = a_iNodeId;
    return 1;
}

GfxHierarchy* GfxFrameGetHierarchy(const GfxFrame* a_pFrame)
{
    const GfxHierarchyFrameData* pData = GfxHierarchyDataOf(a_pFrame);
    return pData ? pData->m_pHierarchy : nullptr;
}

// Keeps the link two-way: a frame's record names the hierarchy, and the hierarchy names that frame
// as its root. The hierarchy replaced is only unlinked, not destroyed, so the caller must still
// hold it. Passing null releases the current one.
int GfxFrameSetHierarchy(GfxFrame* a_pFrame, GfxHierarchy* a_pHierarchy)
{
    GfxHierarchyFrameData* pData = GfxHierarchyDataOf(a_pFrame);
    if (!pData)
        return 0;
    if (pData->m_pHierarchy && pData->m_pHierarchy->m_pRootFrame == a_pFrame)
        pData->m_pHierarchy->m_pRootFrame = nullptr;
    if (a_pHierarchy)
    {
        // The frame it was rooted at lets go of it, so that frame cannot
        // destroy it later.
        GfxFrame* pOld = a_pHierarchy->m_pRootFrame;
        if (pOld && pOld != a_pFrame && GfxHierarchyDataOf(pOld)->m_pHierarchy == a_pHierarchy)
            GfxHierarchyDataOf(pOld)->m_pHierarchy = nullptr;
        a_pHierarchy->m_pRootFrame = a_pFrame;
    }
    pData->m_pHierarchy = a_pHierarchy;
    return 1;
}

// --- Frame extension -----------------------------------------------------------------------

void* GfxHierarchyFrameConstruct(void* a_pFrame, std::int32_t a_iOffset, std::int32_t)
{
    *GfxHierarchyDataAt(a_pFrame, a_iOffset) = GfxHierarchyFrameData{-1, nullptr};
    return a_pFrame;
}

void* GfxHierarchyFrameDestruct(void* a_pFrame, std::int32_t a_iOffset, std::int32_t)
{
    GfxHierarchyFrameData* pData = GfxHierarchyDataAt(a_pFrame, a_iOffset);
    if (GfxHierarchy* pHierarchy = pData->m_pHierarchy)
    {
        // Frames must not stay bound through a hierarchy whose tree is being taken apart. The
        // hierarchy itself is destroyed only if this frame is its root.
        GfxHierarchyDetachFrames(pHierarchy);
        if (pHierarchy->m_pRootFrame == a_pFrame)
            GfxHierarchyDestroy(pHierarchy);
    }
    *pData = GfxHierarchyFrameData{-1, nullptr};
    return a_pFrame;
}

void* GfxHierarchyFrameCopy(void* a_pDest, const void* a_pSource, std::int32_t a_iOffset, std::int32_t)
{
    GfxHierarchyFrameData* pDest = GfxHierarchyDataAt(a_pDest, a_iOffset);
    const GfxHierarchyFrameData* pSource = GfxHierarchyDataAt(const_cast<void*>(a_pSource), a_iOffset);
    pDest->m_iNodeId = pSource->m_iNodeId;
    const GfxHierarchy* pHierarchy = pSource->m_pHierarchy;
    // A sub-hierarchy depends on its parent's arrays, so the copied frame gets the node id but no
    // hierarchy.
    if (!pHierarchy || (pHierarchy->m_uFlags & GfxHierarchySub))
        return a_pDest;
    GfxHierarchy* pCopy = GfxHierarchyCreate(pHierarchy->m_iNumNodes, pHierarchy->m_uFlags, pHierarchy->m_pInterpolator->m_iMaxFrameSize);
    if (!pCopy)
        return a_pDest;
    for (std::int32_t i = 0; i < pHierarchy->m_iNumNodes; ++i)
    {
        const GfxHierarchyNode& rNode = pHierarchy->m_pNodes[i];
        // Bindings are left out because they name frames of the source tree; the copy needs its
        // frames attached once its own subtree is complete.
        pCopy->m_pNodes[i] = GfxHierarchyNode{rNode.m_iNodeId, rNode.m_iNodeIndex, rNode.m_iFlags, nullptr};
    }
    pCopy->m_pRootFrame = static_cast<GfxFrame*>(a_pDest);
    pDest->m_pHierarchy = pCopy;
    return a_pDest;
}

GfxStream* GfxHierarchyFrameStreamRead(GfxStream* a_pStream, std::int32_t a_iLength, void* a_pFrame, std::int32_t a_iOffset,
                                       std::int32_t)
{
    GfxHierarchyFrameData* pData = GfxHierarchyDataAt(a_pFrame, a_iOffset);
    std::int32_t iVersion = 0;
    if (!GfxStreamReadExact(a_pStream, &iVersion, 4))
        return nullptr;
    if (iVersion != GfxHierarchyDataVersion)
        return nullptr;
    std::int32_t aiHead[2]; // node id, node count
    if (!GfxStreamReadExact(a_pStream, aiHead, sizeof(aiHead)))
        return nullptr;
    // Stored before the rest is read, so a frame can have an id with no hierarchy; a count of 0
    // says exactly that and ends the entry after 12 bytes.
    pData->m_iNodeId = aiHead[0];
    const std::int32_t iCount = aiHead[1];
    if (iCount <= 0)
        return iCount == 0 ? a_pStream : (GfxErrorSetCode(E_GFX_READ), nullptr);
    // The node records must lie in the entry; a second hierarchy entry for
    // the frame is refused.
    if (a_iLength < 20 || iCount > (a_iLength - 20) / 12 || pData->m_pHierarchy)
    {
        GfxErrorSetCode(E_GFX_READ);
        return nullptr;
    }
    std::int32_t aiSettings[2]; // flags, stored maximum frame size
    if (!GfxStreamReadExact(a_pStream, aiSettings, sizeof(aiSettings)))
        return nullptr;
    // The size comes from the stream and drives an allocation, so it is bounded before use.
    if (aiSettings[1] < 0 || aiSettings[1] > GfxHierarchyMaxStoredFrameSize)
    {
        GfxErrorSetCode(E_GFX_READ);
        return nullptr;
    }
    // A hierarchy read owns its arrays, whatever its stored flags say.
    const std::uint32_t uFlags = std::uint32_t(aiSettings[0]) & ~std::uint32_t(GfxHierarchySub);
    GfxHierarchy* pHierarchy = GfxHierarchyCreate(iCount, uFlags, GfxAnimFrameSizeFromStored(aiSettings[1]));
    if (!pHierarchy)
        return a_pStream; // no memory: the frame stays without a hierarchy
    for (std::int32_t i = 0; i < iCount; ++i)
    {
        std::int32_t aiNode[3];
        if (!GfxStreamReadExact(a_pStream, aiNode, sizeof(aiNode)))
        {
            GfxHierarchyDestroy(pHierarchy);
            return nullptr;
        }
        pHierarchy->m_pNodes[i] = GfxHierarchyNode{aiNode[0], aiNode[1], aiNode[2], nullptr};
    }
    // Checked before the hierarchy is linked to the frame, so a refused list leaves no trace but
    // the node id.
    if (!GfxHierarchyNodesValid(pHierarchy->m_pNodes, iCount))
    {
        GfxHierarchyDestroy(pHierarchy);
        GfxErrorSetCode(E_GFX_READ);
        return nullptr;
    }
    // Both directions are set, as the frame's destructor destroys only a hierarchy whose root is
    // that frame.
    pHierarchy->m_pRootFrame = static_cast<GfxFrame*>(a_pFrame);
    pData->m_pHierarchy = pHierarchy;
    return a_pStream;
}

GfxStream* GfxHierarchyFrameStreamWrite(GfxStream* a_pStream, std::int32_t, void* a_pFrame, std::int32_t a_iOffset, std::int32_t)
{
    const GfxHierarchyFrameData* pData = GfxHierarchyDataAt(a_pFrame, a_iOffset);
    const GfxHierarchy* pHierarchy = pData->m_pHierarchy;
    // Only a hierarchy with its own arrays is stored. For a sub-hierarchy a count of 0 is written
    // and just the node id survives.
    const bool bOwn = pHierarchy && !(pHierarchy->m_uFlags & GfxHierarchySub);
    const std::int32_t aiHead[3] = {GfxHierarchyDataVersion, pData->m_iNodeId, bOwn ? pHierarchy->m_iNumNodes : 0};
    if (!GfxStreamWriteWords(a_pStream, aiHead, sizeof(aiHead)))
        return nullptr;
    if (!bOwn || pHierarchy->m_iNumNodes == 0)
        return a_pStream;
    const std::int32_t aiSettings[2] = {std::int32_t(pHierarchy->m_uFlags),
                                        GfxAnimFrameSizeToStored(pHierarchy->m_pInterpolator->m_iMaxFrameSize)};
    if (!GfxStreamWriteWords(a_pStream, aiSettings, sizeof(aiSettings)))
        return nullptr;
    for (std::int32_t i = 0; i < pHierarchy->m_iNumNodes; ++i)
    {
        const GfxHierarchyNode& rNode = pHierarchy->m_pNodes[i];
        const std::int32_t aiNode[3] = {rNode.m_iNodeId, rNode.m_iNodeIndex, rNode.m_iFlags};
        if (!GfxStreamWriteWords(a_pStream, aiNode, sizeof(aiNode)))
            return nullptr;
    }
    return a_pStream;
}

// Must match what the writer emits: 12 bytes for version, id and count, then 8 for the settings
// and 12 per node. Three nodes give 20 + 36 = 56, and the reader's limit, (56 - 20) / 12, is again
// 3. A frame with neither id nor hierarchy reports 0, as it has nothing to store.
std::int32_t GfxHierarchyFrameStreamGetSize(const void* a_pFrame, std::int32_t a_iOffset, std::int32_t)
{
    const GfxHierarchyFrameData* pData = GfxHierarchyDataAt(const_cast<void*>(a_pFrame), a_iOffset);
    const GfxHierarchy* pHierarchy = pData->m_pHierarchy;
    if (pData->m_iNodeId == -1 && !pHierarchy)
        return 0;
    if (!pHierarchy || (pHierarchy->m_uFlags & GfxHierarchySub) || pHierarchy->m_iNumNodes == 0)
        return 12;
    return 20 + 12 * pHierarchy->m_iNumNodes;
}
