#pragma once

#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Core/GfxMatrix.h"

#include "Kernel/Memory/oCLifeGuard.h"

#include <atomic>
#include <cstdint>

class oCCriticalSection;
struct GfxStream;

// Frames: the nodes of the library's transform hierarchies. A frame holds its
// model matrix (relative to its parent) and its world matrix (model times the
// parent's world), its parent, first child, next sibling, its hierarchy's root
// and the objects attached to it. A change never recomputes at once: the
// root goes on the engine's dirty-frame list (once, however many of its frames
// change), and world matrices and attached objects are brought up to date by
// GfxFrameGetWorldMatrix (matrices only) or by the dirty pass GfxFrameSyncDirty.
//
// Threads: GfxFrameDirtyLock, when the host sets it, guards every change of
// the dirty-frame list and the whole dirty pass; hierarchy and matrix edits
// take no lock (one hierarchy is changed by one thread at a time, and a thread
// editing while another runs dirty passes holds the lock around its edit).
//
// Walks over hierarchies use explicit stacks, so the depth of a hierarchy read
// from a file cannot exhaust the call stack. Frames exist only while the
// engine is started (the frame module's pool); the record layout is part of
// the interface.

// The lock the host sets before the library starts (null: no locking).
extern oCCriticalSection* GfxFrameDirtyLock;

// The bounds epoch: a count that moves on whenever anything a world bounding
// sphere is made from may have changed: a frame marked dirty, linked,
// unlinked or given another root, an object hung on or taken off a frame, an
// atomic's world sphere or bounding sphere out of date (every place that sets
// those bits or writes those spheres moves it). A copy of a world sphere
// taken at epoch E is still the sphere while the epoch is E. Starts at 1
// (0 means "no copy"); any thread may move it.
extern std::atomic<std::uint64_t> g_uGfxBoundsEpoch;
inline std::uint64_t GfxBoundsEpoch()
{
    return g_uGfxBoundsEpoch.load(std::memory_order_relaxed);
}
inline void GfxBoundsChanged()
{
    g_uGfxBoundsEpoch.fetch_add(1, std::memory_order_relaxed);
}

struct GfxFrame
{
    GfxObject m_oObject; // type 0; m_pParent is the parent frame
    GfxLink m_oDirtyLink;
    GfxMatrix m_oModel;
    GfxMatrix m_oWorld;
    GfxLink m_oObjects; // circular list of attached objects (GfxFramedObject::m_oLink)
    GfxFrame* m_pChild;
    GfxFrame* m_pNext;
    GfxFrame* m_pRoot;
    // The walks' anchors (GfxGuardedWalk.h): m_oLife ends when the frame is
    // destroyed; m_oLinks when it is linked under a parent, taken out of its
    // parent's children, or destroyed; m_oShape (read on roots) when a frame
    // is linked into or taken out of the hierarchy, or one of it destroyed.
    oCLifeAnchor m_oLife;
    oCLifeAnchor m_oLinks;
    oCLifeAnchor m_oShape;
    // extension data of the frame registry follows
};
static_assert(sizeof(GfxFrame) % 8 == 0);

// Private flag bits.
inline constexpr std::uint8_t GfxFrameRootMatrices = 0x01; // root: world matrices wait
inline constexpr std::uint8_t GfxFrameRootObjects = 0x02;  // root: attached objects wait
inline constexpr std::uint8_t GfxFrameSubtreeMatrices = 0x04;
inline constexpr std::uint8_t GfxFrameSubtreeObjects = 0x08;
inline constexpr std::uint8_t GfxFrameStatic = 0x10; // lives in caller-supplied memory
// Set on every frame of a hierarchy GfxFrameDestroyHierarchy destroys, before
// the first slot destructor runs (a frame in caller memory keeps it until it
// is initialised again): the frame is neither destroyed again, nor linked, nor
// taken out.
inline constexpr std::uint8_t GfxFramePrivateTornDown = 0x20;
// Set while GfxFrameReleaseExtensions runs the frame's slot destructors: the
// frame is neither destroyed, deinitialised nor released again, and no
// hierarchy holding it is destroyed (links are left as asked).
inline constexpr std::uint8_t GfxFramePrivateReleasing = 0x40;

// The head of every object that hangs on a frame.
struct GfxFramedObject
{
    GfxObject m_oObject; // m_pParent is the frame
    GfxLink m_oLink;
    // Called when the frame's objects are synchronised (the dirty pass, the
    // frame for-all walks): it may do what a for-all callback may (see
    // GfxFrameForAllChildren).
    void* (*m_pfnSync)(GfxFramedObject* a_pObject);
    // Ends when the object leaves its frame's list (unlinked, or set on a
    // frame again) and so when it is destroyed: the walks' entry anchor.
    oCLifeAnchor m_oOnFrame;
};

struct GfxFrameList
{
    GfxFrame** m_ppFrames;
    std::int32_t m_iCount;
};

// The slot of module 0x403.
struct GfxFrameModule
{
    GfxFreeList* m_pPool;
};

extern GfxPluginRegistry g_oGfxFrameRegistry;

GfxFrame* GfxFrameCreate();
GfxFrame* GfxFrameInit(GfxFrame* a_pFrame);
int GfxFrameInitStatic(GfxFrame* a_pFrame);
// The objects still hanging on a frame that is destructed or destroyed (here
// and in GfxFrameDestroyHierarchy) are taken off it: they are left frameless.
// False when a slot destructor ended the frame (freed it with GfxFrameFree,
// destroyed it or destructed it again): the slots left are not called and
// nothing more of the frame is touched (GfxFrameDestroy does not free it
// again; the hierarchy's destruction passes it over).
[[nodiscard]] bool GfxFrameDestruct(GfxFrame* a_pFrame);
// 1, also for null; 0 (nothing done) for a frame of a hierarchy being
// destroyed (a slot destructor's call, the destruction under way frees it)
// and for one whose extensions are being released.
int GfxFrameDestroy(GfxFrame* a_pFrame);
// Takes the frame off the dirty-frame list and gives it back to the frame pool
// (a frame in caller memory is kept); nothing else of it is undone.
void GfxFrameFree(GfxFrame* a_pFrame);
int GfxFrameDeinit(GfxFrame* a_pFrame); // 0 as GfxFrameDestroy's
// Destroys a root and everything below it (null accepted): 1. The frames'
// slot destructors may destroy, link or take out other frames: a frame of this
// hierarchy destroyed again answers 0, one taken out, linked elsewhere or
// linked under answers null, and each is left to this destruction, which frees
// it once (see GfxFramePrivateTornDown). A frame's slot destructor sees its
// parent and the siblings before it in its parent's list; its children and
// its later siblings, destructed and freed before it, are untied from it. 0
// (nothing done) for a frame already being destroyed, and for a hierarchy
// holding a frame whose extensions are being released.
int GfxFrameDestroyHierarchy(GfxFrame* a_pFrame);
// Whether a frame of the hierarchy under a_pFrame (it included) is having its
// extensions released: GfxFrameDestroyHierarchy then refuses it.
bool GfxFrameHierarchyIsReleasing(const GfxFrame* a_pFrame);
// Runs the frame's slot destructors and takes it off the dirty-frame list;
// nothing else of it is undone. 1; 0 (nothing done) for a frame whose
// extensions are being released or whose hierarchy is being destroyed. While
// the destructors run the frame cannot be destroyed, deinitialised or released
// again, nor a hierarchy holding it destroyed (0 for each, see
// GfxFramePrivateReleasing); one a destructor frees is not touched after.
int GfxFrameReleaseExtensions(GfxFrame* a_pFrame);

// Null, nothing changed, when the child's subtree holds the parent
// (E_GFX_BADPARAM) or either frame is being destroyed.
GfxFrame* GfxFrameAddChild(GfxFrame* a_pParent, GfxFrame* a_pChild);
GfxFrame* GfxFrameAddChildNoUpdate(GfxFrame* a_pParent, GfxFrame* a_pChild);
// Null, nothing changed, for a frame being destroyed.
GfxFrame* GfxFrameRemoveChild(GfxFrame* a_pChild);
GfxFrame* GfxFrameGetRoot(const GfxFrame* a_pFrame);
int GfxFrameIsDirty(const GfxFrame* a_pFrame);
std::int32_t GfxFrameCount(const GfxFrame* a_pFrame);
// The for-all walks of these two: the callback gets each child (each
// attached object, from the front of the object list) in list order and may
// unlink or destroy any of them (one not reached is passed over), link new
// ones (they wait for the next walk), walk again, or destroy the frame. A
// null result stops the walk. Answer: the frame, or null when a callback
// destroyed it (the walk ended there).
[[nodiscard]] GfxFrame* GfxFrameForAllChildren(GfxFrame* a_pFrame,
                                               GfxFrame* (*a_pfnCallback)(GfxFrame* a_pChild, void* a_pData),
                                               void* a_pData);
[[nodiscard]] GfxFrame* GfxFrameForAllObjects(GfxFrame* a_pFrame,
                                              GfxFramedObject* (*a_pfnCallback)(GfxFramedObject* a_pObject,
                                                                                void* a_pData),
                                              void* a_pData);
// A copy of the hierarchy below a root, or null when a frame slot's copy
// callback fails, destroys the source root or a copy made (what a callback
// may do: the clone's walk). The keep-links copy leaves each source frame
// copied naming its copy as its root until GfxFrameRestoreRoots.
[[nodiscard]] GfxFrame* GfxFrameCloneHierarchy(GfxFrame* a_pRoot);
[[nodiscard]] GfxFrame* GfxFrameCloneHierarchyKeepLinks(GfxFrame* a_pRoot);
GfxFrame* GfxFrameRestoreRoots(GfxFrame* a_pRoot);

GfxFrame* GfxFrameSetIdentity(GfxFrame* a_pFrame);
GfxFrame* GfxFrameRotate(GfxFrame* a_pFrame, const GfxVector3* a_pAxis, float a_fDegrees, std::int32_t a_iMode);
GfxFrame* GfxFrameTransform(GfxFrame* a_pFrame, const GfxMatrix* a_pMatrix, std::int32_t a_iMode);
GfxFrame* GfxFrameScale(GfxFrame* a_pFrame, const GfxVector3* a_pScale, std::int32_t a_iMode);
GfxFrame* GfxFrameTranslate(GfxFrame* a_pFrame, const GfxVector3* a_pVector);
GfxFrame* GfxFrameOrthoNormalize(GfxFrame* a_pFrame);

GfxFrame* GfxFrameMarkDirty(GfxFrame* a_pFrame);
// GfxFrameMarkDirty without moving the bounds epoch, for a caller that
// marks many frames at once: it moves the epoch itself (GfxBoundsChanged),
// once, after the last frame it marks and before anything it changed is
// read again. A root already on the dirty-frame list with both its bits
// is left as it is, without the lock when the host set none.
GfxFrame* GfxFrameMarkDirtyListing(GfxFrame* a_pFrame);
inline GfxFrame* GfxFrameMarkDirtyKeepEpoch(GfxFrame* a_pFrame)
{
    constexpr std::uint8_t uRootBits = GfxFrameRootMatrices | GfxFrameRootObjects;
    if (GfxFrameDirtyLock || (a_pFrame->m_pRoot->m_oObject.m_uPrivateFlags & uRootBits) != uRootBits)
        return GfxFrameMarkDirtyListing(a_pFrame);
    a_pFrame->m_oObject.m_uPrivateFlags |= GfxFrameSubtreeMatrices | GfxFrameSubtreeObjects;
    return a_pFrame;
}
// Puts a root that is not on the dirty-frame list there with only its
// objects pending (its world matrices are written by the caller); under the
// lock. A root already on the list keeps its bits.
GfxFrame* GfxFrameMarkObjectsPending(GfxFrame* a_pRoot);
GfxMatrix* GfxFrameGetWorldMatrix(GfxFrame* a_pFrame);
int GfxFrameSyncDirty();
std::uint8_t GfxFrameSyncHierarchy(GfxFrame* a_pRoot);
GfxFrame* GfxFrameUpdateHierarchyMatrices(GfxFrame* a_pRoot);

// Objects on frames (the object's header parent is its frame).
void GfxObjectSetFrame(GfxFramedObject* a_pObject, GfxFrame* a_pFrame);
void GfxObjectUnlinkFromFrame(GfxFramedObject* a_pObject);

void* GfxFrameModuleOpen(void* a_pInstance, std::int32_t a_iOffset, std::int32_t a_iSize);
void* GfxFrameModuleClose(void* a_pInstance, std::int32_t a_iOffset, std::int32_t a_iSize);
void GfxFrameSetFreeListParams(std::uint32_t a_uBlocksPerPage, std::uint32_t a_uPagesToPrealloc);
int GfxFrameSetStaticExtensionSize(std::int32_t a_iSize);
int GfxFrameRegistryReserve(std::int32_t a_iExtraBytes);
std::int32_t GfxFrameRegisterExtension(std::int32_t a_iSize, std::uint32_t a_uId, GfxPluginConstructFn a_pfnConstruct,
                                       GfxPluginConstructFn a_pfnDestruct, GfxPluginCopyFn a_pfnCopy);
std::int32_t GfxFrameSetStreamCallbacks(std::uint32_t a_uId, GfxPluginStreamFn a_pfnRead, GfxPluginStreamFn a_pfnWrite,
                                        GfxPluginStreamSizeFn a_pfnSize);
std::int32_t GfxFrameSetExtensionAlwaysCallback(std::uint32_t a_uId, GfxPluginAlwaysFn a_pfnAlways);

// Frame lists: every frame follows its parent (root, then depth first with
// later siblings before children).
GfxFrameList* GfxFrameListBuild(GfxFrameList* a_pList, GfxFrame* a_pRoot);
void GfxFrameListDeinit(GfxFrameList* a_pList);
int GfxFrameListFindFrame(const GfxFrameList* a_pList, const GfxFrame* a_pFrame, std::int32_t* a_piIndex);
// Reads a frame-list chunk's content (the stream stands after the 0x0E
// header). Each record's parent index must name an earlier record; on any
// failure every frame made is destroyed and null returned.
GfxFrameList* GfxFrameListStreamRead(GfxStream* a_pStream, GfxFrameList* a_pList);
const GfxFrameList* GfxFrameListStreamWrite(const GfxFrameList* a_pList, GfxStream* a_pStream);
// The chunk's content size; 0, no size, when a size callback of an
// extension ended what is sized (nothing of it is touched after) or the size
// would not fit 32 bits: the write fails then.
[[nodiscard]] std::uint32_t GfxFrameListStreamGetSize(const GfxFrameList* a_pList);
std::uint32_t GfxFrameListGetStructSize(const GfxFrameList* a_pList);
void GfxFrameListSetAutoUpdate(int a_iOn);
