#pragma once

#include "Legacy/Graphics/Frames/GfxAnimation.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"

#include <cstdint>

// Hierarchy animation (extension 0x11E): a skeleton of frames. A hierarchy
// lists its nodes depth first with push and pop flags that encode the tree,
// owns a keyframe interpolator with one frame per node and computes a matrix
// per node from the interpolated frames; updates can write them into the
// bound frames' model and world matrices. Each frame carries the node id
// that binds it and, on the skeleton's root frame, the hierarchy.
//
// Node flags tell how the next node relates to this one: 0 first child;
// 1 (pop) child of the parent popped from the stack; 2 (push) first child,
// the current parent pushed first; 3 next sibling. Updates keep at most 31
// pushed parents; lists that push more, or pop an empty stack before the
// last node, are refused by the reader and stop an update (which then
// returns 0).
//
// Node frames are weak: destroying a bound frame does not unbind it, so a
// skeleton's frames and its hierarchy go together. Sub-hierarchies share
// their parent's node and matrix arrays and own only their record and
// interpolator; the parent must outlive them.

inline constexpr std::uint32_t GfxHierarchyId = 0x11E;

enum EGfxHierarchyFlags : std::uint32_t
{
    GfxHierarchySub = 0x0001,         // arrays belong to the parent hierarchy
    GfxHierarchyNoMatrices = 0x0002,  // no matrix array: updates write frames only
    GfxHierarchyUpdateModel = 0x1000, // write each node's interpolated matrix into its frame's model
    GfxHierarchyUpdateWorld = 0x2000, // write each node's matrix into its frame's world
    GfxHierarchyLocalSpace = 0x4000,  // matrices relative to the frame above the root frame
};

enum EGfxHierarchyNodeFlags : std::int32_t
{
    GfxHierarchyPop = 0x1,
    GfxHierarchyPush = 0x2,
};
inline constexpr std::int32_t GfxHierarchyStackDepth = 31;

struct GfxHierarchy;

struct GfxHierarchyFrameData
{
    std::int32_t m_iNodeId; // -1: bound to no node
    GfxHierarchy* m_pHierarchy; // the hierarchy rooted at this frame
};

struct GfxHierarchyNode
{
    std::int32_t m_iNodeId;
    std::int32_t m_iNodeIndex;
    std::int32_t m_iFlags;
    GfxFrame* m_pFrame; // null when unbound
};

struct GfxHierarchy
{
    std::uint32_t m_uFlags;
    std::int32_t m_iNumNodes;
    GfxMatrix* m_pMatrices;        // 16-aligned, inside m_pMatrixMemory; null with GfxHierarchyNoMatrices
    void* m_pMatrixMemory;
    GfxHierarchyNode* m_pNodes;
    GfxFrame* m_pRootFrame;
    GfxHierarchy* m_pParentHierarchy; // itself, or a sub-hierarchy's parent
    std::int32_t m_iRootParentIndex;  // sub-hierarchy: the parent's node above it; -1 at the parent's node 0
    GfxAnimInterpolator* m_pInterpolator;
};

// Registers the module (global 0x11E: the pool and the standard key scheme at
// every start) and the frame extension with its stream callbacks; before
// the engine opens. 1 on success.
int GfxHierarchyAttach();
std::int32_t GfxHierarchyAttachFrameExtension();
std::int32_t GfxHierarchySetFrameStreamCallbacks();
void* GfxHierarchyModuleOpen(void* a_pInstance, std::int32_t a_iOffset, std::int32_t a_iSize);
void* GfxHierarchyModuleClose(void* a_pInstance, std::int32_t a_iOffset, std::int32_t a_iSize);
void GfxHierarchySetFreeListParams(std::uint32_t a_uBlocksPerPage, std::uint32_t a_uPagesToPrealloc);

// A hierarchy of a_iNumNodes unbound nodes (index = position; ids and flags
// are the caller's) with an interpolator of a_iMaxFrameSize bytes a frame
// (in memory). Null on failure.
GfxHierarchy* GfxHierarchyCreate(std::int32_t a_iNumNodes, std::uint32_t a_uFlags, std::int32_t a_iMaxFrameSize);
// A local-space copy of the source's nodes (unbound).
GfxHierarchy* GfxHierarchyCreateFromHierarchy(const GfxHierarchy* a_pSource);
// The subtree at a_iFirstNode of the parent; null when the node does not
// exist or the parent's node list is malformed around it.
GfxHierarchy* GfxHierarchyCreateSub(GfxHierarchy* a_pParent, std::int32_t a_iFirstNode, std::uint32_t a_uFlags,
                                    std::int32_t a_iMaxFrameSize);
int GfxHierarchyDestroy(GfxHierarchy* a_pHierarchy);
// 1, or 0 when the node list pushes past 31 parents or pops an empty stack.
int GfxHierarchyUpdateMatrices(GfxHierarchy* a_pHierarchy);
std::int32_t GfxHierarchyGetNodeIndex(const GfxHierarchy* a_pHierarchy, std::int32_t a_iNodeId);
GfxMatrix* GfxHierarchyGetMatrices(const GfxHierarchy* a_pHierarchy);
GfxHierarchy* GfxHierarchyAttachFrames(GfxHierarchy* a_pHierarchy);
GfxHierarchy* GfxHierarchyAttachNode(GfxHierarchy* a_pHierarchy, std::int32_t a_iIndex);
GfxHierarchy* GfxHierarchyDetachFrames(GfxHierarchy* a_pHierarchy);
GfxHierarchy* GfxHierarchyDetachNode(GfxHierarchy* a_pHierarchy, std::int32_t a_iIndex);
// True when the node flags keep within the update's stack.
bool GfxHierarchyNodesValid(const GfxHierarchyNode* a_pNodes, std::int32_t a_iNumNodes);

// Frame data (-1 / null while the extension is not attached).
std::int32_t GfxFrameGetNodeId(const GfxFrame* a_pFrame);
int GfxFrameSetNodeId(GfxFrame* a_pFrame, std::int32_t a_iNodeId);
GfxHierarchy* GfxFrameGetHierarchy(const GfxFrame* a_pFrame);
// The frame's old hierarchy loses its root frame; the new one (null allowed)
// is rooted here. 1.
int GfxFrameSetHierarchy(GfxFrame* a_pFrame, GfxHierarchy* a_pHierarchy);

// The frame extension's callbacks and its data in frame extension chunks:
// version 0x100, node id, node count, then (count > 0) flags, stored maximum
// frame size and per node id, index and flags.
void* GfxHierarchyFrameConstruct(void* a_pFrame, std::int32_t a_iOffset, std::int32_t a_iSize);
void* GfxHierarchyFrameDestruct(void* a_pFrame, std::int32_t a_iOffset, std::int32_t a_iSize);
void* GfxHierarchyFrameCopy(void* a_pDest, const void* a_pSource, std::int32_t a_iOffset, std::int32_t a_iSize);
GfxStream* GfxHierarchyFrameStreamRead(GfxStream* a_pStream, std::int32_t a_iLength, void* a_pFrame, std::int32_t a_iOffset,
                                       std::int32_t a_iSize);
GfxStream* GfxHierarchyFrameStreamWrite(GfxStream* a_pStream, std::int32_t a_iLength, void* a_pFrame, std::int32_t a_iOffset,
                                        std::int32_t a_iSize);
std::int32_t GfxHierarchyFrameStreamGetSize(const void* a_pFrame, std::int32_t a_iOffset, std::int32_t a_iSize);
