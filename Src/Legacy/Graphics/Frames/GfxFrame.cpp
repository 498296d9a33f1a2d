#include "Legacy/Graphics/Frames/GfxFrame.h"

#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Core/GfxGuardedWalk.h"
#include "Legacy/Graphics/Core/GfxMemory.h"

#include "Kernel/Memory/oCLifeGuardArray.h"
#include "Kernel/Threads/oCCriticalSection.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <optional>
#include <utility>
#include <vector>

oCCriticalSection* GfxFrameDirtyLock = nullptr;
GfxPluginRegistry g_oGfxFrameRegistry = GfxPluginRegistryOfSize(sizeof(GfxFrame));
std::atomic<std::uint64_t> g_uGfxBoundsEpoch{1};

namespace
{
std::int32_t s_iGfxFrameOffset = -1;
std::int32_t s_iGfxFrameOpenCount = 0;
std::uint32_t s_uGfxFramesPerPage = 50;
std::uint32_t s_uGfxFramePagesPrealloc = 1;
GfxFreeList s_oGfxFramePoolRecord;

constexpr std::uint8_t GfxFrameRootBits = GfxFrameRootMatrices | GfxFrameRootObjects;

// Holds the dirty-frame lock (when the host set one) for its scope.
class GfxDirtyGuard
{
public:
    GfxDirtyGuard()
    {
        if (GfxFrameDirtyLock)
            GfxFrameDirtyLock->Enter();
    }
    ~GfxDirtyGuard()
    {
        if (GfxFrameDirtyLock)
            GfxFrameDirtyLock->Leave();
    }
    GfxDirtyGuard(const GfxDirtyGuard&) = delete;
    GfxDirtyGuard& operator=(const GfxDirtyGuard&) = delete;
};

GfxFreeList* GfxFramePool()
{
    return s_iGfxFrameOpenCount > 0 ? GfxEngineSlot<GfxFrameModule>(s_iGfxFrameOffset)->m_pPool : nullptr;
}

GfxLink* GfxDirtyHead()
{
    return &g_pGfxEngine->m_oDirtyFrames;
}

GfxFrame* GfxFrameOfDirtyLink(GfxLink* a_pLink)
{
    return reinterpret_cast<GfxFrame*>(reinterpret_cast<unsigned char*>(a_pLink) - offsetof(GfxFrame, m_oDirtyLink));
}

GfxFramedObject* GfxObjectOfLink(GfxLink* a_pLink)
{
    return reinterpret_cast<GfxFramedObject*>(reinterpret_cast<unsigned char*>(a_pLink) - offsetof(GfxFramedObject, m_oLink));
}

GfxFrame* GfxParentOf(const GfxFrame* a_pFrame)
{
    return reinterpret_cast<GfxFrame*>(a_pFrame->m_oObject.m_pParent);
}

// Takes every object off a frame that goes: each is left frameless, as one
// never set on a frame is, and leaves the walks of the frame's objects.
void GfxFrameDropObjects(GfxFrame* a_pFrame)
{
    GfxLink* pHead = &a_pFrame->m_oObjects;
    if (pHead->m_pNext == pHead)
        return;
    while (pHead->m_pNext != pHead)
    {
        GfxFramedObject* pObject = GfxObjectOfLink(pHead->m_pNext);
        pObject->m_oOnFrame.Invalidate();
        GfxLinkRemove(&pObject->m_oLink);
        pObject->m_oObject.m_pParent = nullptr;
    }
    GfxBoundsChanged();
}

// Takes a root off the dirty-frame list (under the lock) and clears its root bits.
void GfxFrameOffDirtyList(GfxFrame* a_pFrame)
{
    GfxDirtyGuard oGuard;
    if (a_pFrame->m_oObject.m_uPrivateFlags & GfxFrameRootBits)
    {
        GfxLinkRemove(&a_pFrame->m_oDirtyLink);
        a_pFrame->m_oObject.m_uPrivateFlags &= std::uint8_t(~GfxFrameRootBits);
    }
}

// Visits a_pFrame's subtree, the frame first, parents before children.
template <typename Visit>
void GfxFrameWalkSubtree(GfxFrame* a_pFrame, Visit&& a_rVisit)
{
    std::vector<GfxFrame*> vStack{a_pFrame};
    while (!vStack.empty())
    {
        GfxFrame* pFrame = vStack.back();
        vStack.pop_back();
        // Fetch the links first: the visit may change them.
        GfxFrame* pChild = pFrame->m_pChild;
        GfxFrame* pNext = pFrame == a_pFrame ? nullptr : pFrame->m_pNext;
        a_rVisit(pFrame);
        if (pNext)
            vStack.push_back(pNext);
        if (pChild)
            vStack.push_back(pChild);
    }
}

// Visits the sibling chain starting at a_pFirst and everything below it, in
// the order of a recursion over (frame, its children's chain, its next
// sibling). a_rVisit(frame, inherited) returns the flags its children
// inherit, or nothing when its frame went. With a_pShape (a root's shape
// anchor, for visits that call out) the walk ends, answering false, once a
// visit linked, took out or destroyed a frame of the hierarchy: the frames
// it holds to visit may be gone.
template <typename Visit>
bool GfxFrameWalkChain(GfxFrame* a_pFirst, std::uint8_t a_uInherited, const oCLifeAnchor* a_pShape, Visit&& a_rVisit)
{
    if (!a_pFirst)
        return true;
    std::optional<oCLifeGuard> oShape;
    if (a_pShape)
        oShape.emplace(*a_pShape);
    std::vector<std::pair<GfxFrame*, std::uint8_t>> vStack{{a_pFirst, a_uInherited}};
    while (!vStack.empty())
    {
        const auto [pFrame, uInherited] = vStack.back();
        vStack.pop_back();
        const std::optional<std::uint8_t> oPass = a_rVisit(pFrame, uInherited);
        if (!oPass || (oShape && !oShape->IsAlive()))
            return false;
        if (pFrame->m_pNext)
            vStack.emplace_back(pFrame->m_pNext, uInherited);
        if (pFrame->m_pChild)
            vStack.emplace_back(pFrame->m_pChild, *oPass);
    }
    return true;
}

void GfxFrameSetRoots(GfxFrame* a_pFrame, GfxFrame* a_pRoot)
{
    GfxFrameWalkSubtree(a_pFrame, [a_pRoot](GfxFrame* a_pVisited) { a_pVisited->m_pRoot = a_pRoot; });
    GfxBoundsChanged();
}

// The world-matrix step of one frame below its parent.
void GfxFrameWorldStep(GfxFrame* a_pFrame)
{
    const GfxMatrix* pParent = &GfxParentOf(a_pFrame)->m_oWorld;
    const bool bShortcut = GfxMatrixIdentityShortcut();
    if (bShortcut && (a_pFrame->m_oModel.m_uFlags & GfxMatrixIdentity))
        a_pFrame->m_oWorld = *pParent;
    else if (bShortcut && (pParent->m_uFlags & GfxMatrixIdentity))
        a_pFrame->m_oWorld = a_pFrame->m_oModel;
    else
        GfxMatrixMultiply(&a_pFrame->m_oWorld, &a_pFrame->m_oModel, pParent);
}

GfxFramedObject* GfxFirstObject(GfxFrame* a_pFrame)
{
    GfxLink* pHead = &a_pFrame->m_oObjects;
    return pHead->m_pNext != pHead ? GfxObjectOfLink(pHead->m_pNext) : nullptr;
}

// The object's next one on a_pFrame; only called on objects linked there.
GfxFramedObject* GfxNextObject(GfxFrame* a_pFrame, GfxFramedObject* a_pObject)
{
    GfxLink* pNext = a_pObject->m_oLink.m_pNext;
    return pNext != &a_pFrame->m_oObjects ? GfxObjectOfLink(pNext) : nullptr;
}

// Calls each attached object's sync hook, which may do what a for-all
// callback may. False when a hook destroyed the frame.
[[nodiscard]] bool GfxFrameSyncObjects(GfxFrame* a_pFrame)
{
    return GfxGuardedWalk(
        a_pFrame->m_oLife, GfxFirstObject(a_pFrame),
        [a_pFrame](GfxFramedObject* a_pObject) { return GfxNextObject(a_pFrame, a_pObject); },
        [](GfxFramedObject& a_rObject) -> const oCLifeAnchor& { return a_rObject.m_oOnFrame; },
        [](GfxFramedObject& a_rObject) {
            if (a_rObject.m_pfnSync)
                a_rObject.m_pfnSync(&a_rObject);
            return true;
        });
}

void GfxFrameSyncHierarchyMatrices(GfxFrame* a_pFirst, std::uint8_t a_uInherited)
{
    // No call out: nothing can change the hierarchy under this walk.
    const bool bWhole = GfxFrameWalkChain(a_pFirst, a_uInherited, nullptr, [](GfxFrame* a_pFrame, std::uint8_t a_uGiven) {
        const std::uint8_t uFlags = a_uGiven | a_pFrame->m_oObject.m_uPrivateFlags;
        if (uFlags & GfxFrameSubtreeMatrices)
        {
            GfxFrameWorldStep(a_pFrame);
            a_pFrame->m_oObject.m_uPrivateFlags &= std::uint8_t(~GfxFrameSubtreeMatrices);
        }
        return std::optional<std::uint8_t>(uFlags);
    });
    static_cast<void>(bWhole);
}

// False when a sync hook changed the hierarchy's shape (the rest waits).
[[nodiscard]] bool GfxFrameSyncFullChain(GfxFrame* a_pRoot, std::uint8_t a_uInherited)
{
    return GfxFrameWalkChain(a_pRoot->m_pChild, a_uInherited, &a_pRoot->m_oShape,
                             [](GfxFrame* a_pFrame, std::uint8_t a_uGiven) -> std::optional<std::uint8_t> {
                                 const std::uint8_t uFlags = a_uGiven | a_pFrame->m_oObject.m_uPrivateFlags;
                                 if (uFlags & GfxFrameSubtreeMatrices)
                                     GfxFrameWorldStep(a_pFrame);
                                 if (!GfxFrameSyncObjects(a_pFrame))
                                     return std::nullopt;
                                 a_pFrame->m_oObject.m_uPrivateFlags &=
                                     std::uint8_t(~(GfxFrameSubtreeMatrices | GfxFrameSubtreeObjects));
                                 return uFlags;
                             });
}

// As GfxFrameSyncFullChain, objects only.
[[nodiscard]] bool GfxFrameSyncObjectsChain(GfxFrame* a_pRoot)
{
    return GfxFrameWalkChain(a_pRoot->m_pChild, 0, &a_pRoot->m_oShape,
                             [](GfxFrame* a_pFrame, std::uint8_t) -> std::optional<std::uint8_t> {
                                 if (!GfxFrameSyncObjects(a_pFrame))
                                     return std::nullopt;
                                 a_pFrame->m_oObject.m_uPrivateFlags &= std::uint8_t(~GfxFrameSubtreeObjects);
                                 return std::uint8_t(0);
                             });
}

// The per-root step of the dirty pass; the caller holds the lock when the root
// came off the list. A hook that changed the hierarchy's shape (linked, took
// out or destroyed a frame of it) ends the step: the root is marked dirty
// again, and the whole hierarchy is brought up to date in the next pass.
// False when a hook destroyed the root.
[[nodiscard]] bool GfxFrameSyncRoot(GfxFrame* a_pRoot)
{
    const std::uint8_t uFlags = a_pRoot->m_oObject.m_uPrivateFlags;
    if ((uFlags & GfxFrameRootMatrices) && (uFlags & GfxFrameSubtreeMatrices))
        a_pRoot->m_oWorld = a_pRoot->m_oModel;
    if (!GfxFrameSyncObjects(a_pRoot))
        return false;
    bool bWhole = true;
    if (a_pRoot->m_pChild)
    {
        const oCLifeGuard oRoot(a_pRoot->m_oLife);
        bWhole = (uFlags & GfxFrameRootMatrices) ? GfxFrameSyncFullChain(a_pRoot, uFlags & GfxFrameSubtreeMatrices)
                                                 : GfxFrameSyncObjectsChain(a_pRoot);
        if (!oRoot.IsAlive())
            return false;
    }
    a_pRoot->m_oObject.m_uPrivateFlags &= std::uint8_t(~0x0Fu);
    if (!bWhole)
        GfxFrameMarkDirty(a_pRoot);
    return true;
}

// True (E_GFX_BADPARAM recorded) when the parent lies in the child's subtree.
bool GfxFrameWouldCycle(const GfxFrame* a_pParent, const GfxFrame* a_pChild)
{
    // Only a frame with children can be an ancestor of the parent.
    for (const GfxFrame* p = a_pChild->m_pChild || a_pParent == a_pChild ? a_pParent : nullptr; p; p = GfxParentOf(p))
        if (p == a_pChild)
        {
            GfxErrorSetCode(E_GFX_BADPARAM);
            return true;
        }
    return false;
}

// True when either frame belongs to a hierarchy being destroyed: it is freed
// with it, and takes no part in a link (nothing recorded).
bool GfxFrameEitherTornDown(const GfxFrame* a_pParent, const GfxFrame* a_pChild)
{
    return ((a_pParent->m_oObject.m_uPrivateFlags | a_pChild->m_oObject.m_uPrivateFlags) & GfxFramePrivateTornDown) != 0;
}

// Links the child first under the parent and gives its subtree the parent's
// root; no dirty handling.
void GfxFrameLink(GfxFrame* a_pParent, GfxFrame* a_pChild)
{
    a_pChild->m_oLinks.Invalidate();
    a_pChild->m_pRoot->m_oShape.Invalidate();
    a_pParent->m_pRoot->m_oShape.Invalidate();
    a_pChild->m_pNext = a_pParent->m_pChild;
    a_pParent->m_pChild = a_pChild;
    a_pChild->m_oObject.m_pParent = &a_pParent->m_oObject;
    GfxFrameSetRoots(a_pChild, a_pParent->m_pRoot);
}

// Takes the child out of its parent's child list (links only).
void GfxFrameUnlinkFromParent(GfxFrame* a_pChild)
{
    GfxFrame* pParent = GfxParentOf(a_pChild);
    if (!pParent)
        return;
    a_pChild->m_oLinks.Invalidate();
    a_pChild->m_pRoot->m_oShape.Invalidate();
    GfxFrame** ppLink = &pParent->m_pChild;
    while (*ppLink && *ppLink != a_pChild)
        ppLink = &(*ppLink)->m_pNext;
    if (*ppLink)
        *ppLink = a_pChild->m_pNext;
    a_pChild->m_oObject.m_pParent = nullptr;
    a_pChild->m_pNext = nullptr;
    GfxBoundsChanged();
}

GfxFrame* GfxFrameCopyOne(GfxFrame* a_pSource, GfxFrame* a_pRoot)
{
    GfxFreeList* pPool = GfxFramePool();
    auto* pCopy = pPool ? static_cast<GfxFrame*>(GfxFreeListAlloc(pPool, 0x3000E)) : nullptr;
    if (!pCopy)
        return nullptr;
    pCopy->m_oObject = a_pSource->m_oObject;
    // A copy lives in the pool and starts off the dirty list.
    pCopy->m_oObject.m_uPrivateFlags &= std::uint8_t(
        ~(GfxFrameRootBits | GfxFrameStatic | GfxFramePrivateTornDown | GfxFramePrivateReleasing));
    pCopy->m_oObject.m_pParent = nullptr;
    GfxLinkInit(&pCopy->m_oDirtyLink);
    pCopy->m_oModel = a_pSource->m_oModel;
    GfxMatrixSetIdentity(&pCopy->m_oWorld);
    GfxLinkInit(&pCopy->m_oObjects);
    pCopy->m_pChild = nullptr;
    pCopy->m_pNext = nullptr;
    pCopy->m_pRoot = a_pRoot ? a_pRoot : pCopy;
    new (&pCopy->m_oLife) oCLifeAnchor;
    new (&pCopy->m_oLinks) oCLifeAnchor;
    new (&pCopy->m_oShape) oCLifeAnchor;
    if (!GfxRegistryConstruct(&g_oGfxFrameRegistry, pCopy))
    {
        GfxFreeListFree(pPool, pCopy);
        return nullptr;
    }
    // A copy callback that fails, or destroys the copy or the source, fails
    // the copy.
    const oCLifeGuard oCopy(pCopy->m_oLife);
    if (!GfxRegistryCopy(&g_oGfxFrameRegistry, pCopy, a_pSource, &pCopy->m_oLife, &a_pSource->m_oLife))
    {
        if (oCopy.IsAlive())
            GfxFrameDestroy(pCopy);
        return nullptr;
    }
    return pCopy;
}

// A copy callback may take out, destroy or rebuild source frames, link new
// ones, or destroy the source root or a copy. A source frame taken out or
// destroyed before it is reached (its entry anchor ended: one rebuilt in its
// storage is another frame) is passed over with what hangs below it; frames
// linked under one already copied wait for the next clone. The source root,
// the copy's root or the copy of the parent destroyed fails the clone (null):
// the copies still there are destroyed, the source's roots restored when the
// source root is still there. So does a copy destroyed after it was made
// (the clone would miss it). Each source frame copied names its copy as its
// root (the keep-links clone's links) once the copy stands; a frame a callback
// takes out or links elsewhere while it is copied is passed over as one taken
// out before it is reached (its copy destroyed), so no frame outside the
// source's tree names a copy.
GfxFrame* GfxFrameCloneCore(GfxFrame* a_pRoot)
{
    const oCLifeGuard oRoot(a_pRoot->m_oLife);
    GfxFrame* pCopyRoot = GfxFrameCopyOne(a_pRoot, nullptr);
    if (!pCopyRoot)
        return nullptr;
    const oCLifeGuard oCopyRoot(pCopyRoot->m_oLife);
    if (oRoot.IsAlive())
        a_pRoot->m_pRoot = pCopyRoot;
    struct SCopy
    {
        GfxFrame* m_pCopy;
        oCLifeGuard m_oLife;
    };
    std::vector<std::unique_ptr<SCopy>> vCopies; // the copies below the root, in the order made
    // a_pLoose: a copy made but not linked yet (its root may be gone).
    const auto Fail = [&](GfxFrame* a_pLoose) -> GfxFrame* {
        if (a_pLoose)
        {
            a_pLoose->m_pRoot = a_pLoose;
            GfxFrameDestroy(a_pLoose);
        }
        if (oCopyRoot.IsAlive())
            GfxFrameDestroyHierarchy(pCopyRoot);
        for (auto it = vCopies.rbegin(); it != vCopies.rend(); ++it)
            if ((*it)->m_oLife.IsAlive())
                GfxFrameDestroy((*it)->m_pCopy);
        if (oRoot.IsAlive())
            GfxFrameRestoreRoots(a_pRoot);
        return nullptr;
    };
    if (!oRoot.IsAlive())
        return Fail(nullptr);
    // (source, copy of its parent); siblings leave the stack in list order, so
    // prepending gives each copy's children in reverse order.
    struct SPending
    {
        GfxFrame* m_pSource;
        oCLifeGuard m_oEntry;
        GfxFrame* m_pParentCopy;
        oCLifeGuard m_oParentCopy;
    };
    std::vector<std::unique_ptr<SPending>> vStack;
    const auto PushChildren = [&vStack](GfxFrame* a_pSource, GfxFrame* a_pCopy) {
        const std::size_t uFirst = vStack.size();
        for (GfxFrame* c = a_pSource->m_pChild; c; c = c->m_pNext)
            vStack.push_back(std::unique_ptr<SPending>(new SPending{c, oCLifeGuard(c->m_oLinks), a_pCopy, oCLifeGuard(a_pCopy->m_oLife)}));
        std::reverse(vStack.begin() + std::ptrdiff_t(uFirst), vStack.end());
    };
    PushChildren(a_pRoot, pCopyRoot);
    while (!vStack.empty())
    {
        const std::unique_ptr<SPending> pPending = std::move(vStack.back());
        vStack.pop_back();
        if (!pPending->m_oEntry.IsAlive())
            continue; // taken out or destroyed: passed over
        if (!pPending->m_oParentCopy.IsAlive())
            return Fail(nullptr);
        GfxFrame* pSource = pPending->m_pSource;
        GfxFrame* pParentCopy = pPending->m_pParentCopy;
        GfxFrame* pCopy = GfxFrameCopyOne(pSource, pCopyRoot);
        if (!pCopy)
            return Fail(nullptr);
        if (!oRoot.IsAlive() || !oCopyRoot.IsAlive() || !pPending->m_oParentCopy.IsAlive())
            return Fail(pCopy);
        if (!pPending->m_oEntry.IsAlive())
        {
            // Taken out or linked elsewhere while it was copied: passed over.
            pCopy->m_pRoot = pCopy;
            GfxFrameDestroy(pCopy);
            if (!oRoot.IsAlive() || !oCopyRoot.IsAlive())
                return Fail(nullptr);
            continue;
        }
        pSource->m_pRoot = pCopy;
        vCopies.push_back(std::unique_ptr<SCopy>(new SCopy{pCopy, oCLifeGuard(pCopy->m_oLife)}));
        pCopy->m_pNext = pParentCopy->m_pChild;
        pParentCopy->m_pChild = pCopy;
        pCopy->m_oObject.m_pParent = &pParentCopy->m_oObject;
        PushChildren(pSource, pCopy);
    }
    for (const std::unique_ptr<SCopy>& pMade : vCopies)
        if (!pMade->m_oLife.IsAlive())
            return Fail(nullptr);
    return pCopyRoot;
}
} // namespace

// --- Creation ----------------------------------------------------------------------

GfxFrame* GfxFrameInit(GfxFrame* a_pFrame)
{
    a_pFrame->m_oObject = GfxObject{0, 0, 0, 0, nullptr};
    GfxLinkInit(&a_pFrame->m_oDirtyLink);
    GfxMatrixSetIdentity(&a_pFrame->m_oModel);
    GfxMatrixSetIdentity(&a_pFrame->m_oWorld);
    GfxLinkInit(&a_pFrame->m_oObjects);
    a_pFrame->m_pChild = nullptr;
    a_pFrame->m_pNext = nullptr;
    a_pFrame->m_pRoot = a_pFrame;
    new (&a_pFrame->m_oLife) oCLifeAnchor;
    new (&a_pFrame->m_oLinks) oCLifeAnchor;
    new (&a_pFrame->m_oShape) oCLifeAnchor;
    return GfxRegistryConstruct(&g_oGfxFrameRegistry, a_pFrame) ? a_pFrame : nullptr;
}

GfxFrame* GfxFrameCreate()
{
    GfxFreeList* pPool = GfxFramePool();
    if (!pPool)
    {
        GfxErrorSetCode(E_GFX_BADENGINESTATE);
        return nullptr;
    }
    auto* pFrame = static_cast<GfxFrame*>(GfxFreeListAlloc(pPool, 0x3000E));
    if (!pFrame)
        return nullptr;
    if (!GfxFrameInit(pFrame))
    {
        GfxFreeListFree(pPool, pFrame);
        return nullptr;
    }
    return pFrame;
}

int GfxFrameInitStatic(GfxFrame* a_pFrame)
{
    if (!GfxFrameInit(a_pFrame))
        return 0;
    a_pFrame->m_oObject.m_uPrivateFlags |= GfxFrameStatic;
    return 1;
}

bool GfxFrameDestruct(GfxFrame* a_pFrame)
{
    // Refused while the frame is torn down or released: the call under way
    // ends it (false: the caller frees nothing).
    if (a_pFrame->m_oObject.m_uPrivateFlags & (GfxFramePrivateTornDown | GfxFramePrivateReleasing))
        return false;
    a_pFrame->m_oLife.Invalidate();
    a_pFrame->m_oLinks.Invalidate();
    a_pFrame->m_pRoot->m_oShape.Invalidate();
    // A slot destructor that frees the frame (GfxFrameFree), destroys it or
    // destructs it again ends it: nothing more of it is touched.
    const oCLifeGuard oFrame(a_pFrame->m_oLife);
    GfxRegistryDestruct(&g_oGfxFrameRegistry, a_pFrame, &a_pFrame->m_oLife);
    if (!oFrame.IsAlive())
        return false;
    if (GfxParentOf(a_pFrame))
        GfxFrameRemoveChild(a_pFrame);
    GfxFrameOffDirtyList(a_pFrame);
    for (GfxFrame* pChild = a_pFrame->m_pChild; pChild;)
    {
        GfxFrame* pNext = pChild->m_pNext;
        pChild->m_oLinks.Invalidate();
        pChild->m_oObject.m_pParent = nullptr;
        pChild->m_pNext = nullptr;
        GfxFrameSetRoots(pChild, pChild);
        pChild = pNext;
    }
    a_pFrame->m_pChild = nullptr;
    GfxFrameDropObjects(a_pFrame);
    return true;
}

void GfxFrameFree(GfxFrame* a_pFrame)
{
    a_pFrame->m_oLife.Invalidate();
    a_pFrame->m_oLinks.Invalidate();
    a_pFrame->m_oShape.Invalidate();
    GfxFrameOffDirtyList(a_pFrame);
    if (!(a_pFrame->m_oObject.m_uPrivateFlags & GfxFrameStatic) && GfxFramePool())
        GfxFreeListFree(GfxFramePool(), a_pFrame);
}

int GfxFrameDestroy(GfxFrame* a_pFrame)
{
    if (!a_pFrame)
        return 1;
    if (a_pFrame->m_oObject.m_uPrivateFlags & GfxFramePrivateTornDown)
        return 0; // the hierarchy's destruction under way frees it
    if (a_pFrame->m_oObject.m_uPrivateFlags & GfxFramePrivateReleasing)
        return 0; // its slot destructors are running
    if (GfxFrameDestruct(a_pFrame))
        GfxFrameFree(a_pFrame);
    return 1;
}

int GfxFrameDeinit(GfxFrame* a_pFrame)
{
    if (a_pFrame->m_oObject.m_uPrivateFlags & (GfxFramePrivateTornDown | GfxFramePrivateReleasing))
        return 0;
    (void)GfxFrameDestruct(a_pFrame); // a teardown goes on
    return 1;
}

int GfxFrameDestroyHierarchy(GfxFrame* a_pFrame)
{
    if (!a_pFrame)
        return 1;
    if (a_pFrame->m_oObject.m_uPrivateFlags & GfxFramePrivateTornDown)
        return 0;
    std::vector<GfxFrame*> vFrames;
    bool bReleasing = false;
    GfxFrameWalkSubtree(a_pFrame, [&vFrames, &bReleasing](GfxFrame* a_pVisited) {
        bReleasing = bReleasing || (a_pVisited->m_oObject.m_uPrivateFlags & GfxFramePrivateReleasing);
        a_pVisited->m_oObject.m_uPrivateFlags |= GfxFramePrivateTornDown;
        vFrames.push_back(a_pVisited);
    });
    if (bReleasing)
    {
        // A slot destructor of a frame of it is running: nothing is done.
        for (GfxFrame* pFrame : vFrames)
            pFrame->m_oObject.m_uPrivateFlags &= std::uint8_t(~GfxFramePrivateTornDown);
        return 0;
    }
    GfxFrameUnlinkFromParent(a_pFrame);
    // Children before their parents. Every frame listed is torn down before
    // the first slot destructor runs, so none of them can be destroyed again,
    // taken out or linked elsewhere, and none takes a child: each is freed
    // once, here. One a destructor frees (GfxFrameFree, which ends its life)
    // is passed over, also when another frame is built in its storage. The
    // list puts a frame's subtree and then its later siblings after it, so
    // when its turn comes they are all freed: it is untied from them before
    // its destructors run, and its parent still names it.
    const std::uint32_t uCount = std::uint32_t(vFrames.size());
    oCLifeGuardArray oAlive(uCount);
    for (std::uint32_t u = 0; u < uCount; ++u)
        oAlive.Guard(u, vFrames[u]->m_oLife);
    for (std::uint32_t u = uCount; u-- > 0;)
    {
        GfxFrame* pFrame = vFrames[u];
        if (!oAlive.IsAlive(u))
            continue;
        pFrame->m_pChild = nullptr;
        pFrame->m_pNext = nullptr;
        GfxRegistryDestruct(&g_oGfxFrameRegistry, pFrame, &pFrame->m_oLife);
        if (!oAlive.IsAlive(u))
            continue;
        GfxFrameDropObjects(pFrame);
        GfxFrameFree(pFrame);
    }
    return 1;
}

bool GfxFrameHierarchyIsReleasing(const GfxFrame* a_pFrame)
{
    bool bReleasing = false;
    GfxFrameWalkSubtree(
        const_cast<GfxFrame*>(a_pFrame), [&bReleasing](GfxFrame* a_pVisited)
        { bReleasing = bReleasing || (a_pVisited->m_oObject.m_uPrivateFlags & GfxFramePrivateReleasing); });
    return bReleasing;
}

int GfxFrameReleaseExtensions(GfxFrame* a_pFrame)
{
    if (a_pFrame->m_oObject.m_uPrivateFlags & (GfxFramePrivateTornDown | GfxFramePrivateReleasing))
        return 0;
    // The destructors may free the frame (its life ends): it is not touched after.
    a_pFrame->m_oObject.m_uPrivateFlags |= GfxFramePrivateReleasing;
    const oCLifeGuard oLife(a_pFrame->m_oLife);
    GfxRegistryDestruct(&g_oGfxFrameRegistry, a_pFrame, &a_pFrame->m_oLife);
    if (!oLife.IsAlive())
        return 1;
    a_pFrame->m_oObject.m_uPrivateFlags &= std::uint8_t(~GfxFramePrivateReleasing);
    GfxFrameOffDirtyList(a_pFrame);
    return 1;
}

// --- Hierarchy -----------------------------------------------------------------------

GfxFrame* GfxFrameAddChild(GfxFrame* a_pParent, GfxFrame* a_pChild)
{
    if (GfxFrameWouldCycle(a_pParent, a_pChild) || GfxFrameEitherTornDown(a_pParent, a_pChild))
        return nullptr;
    if (GfxParentOf(a_pChild))
        GfxFrameRemoveChild(a_pChild);
    GfxFrameLink(a_pParent, a_pChild);
    GfxFrameOffDirtyList(a_pChild);
    GfxFrameMarkDirty(a_pChild);
    return a_pParent;
}

GfxFrame* GfxFrameAddChildNoUpdate(GfxFrame* a_pParent, GfxFrame* a_pChild)
{
    if (GfxFrameWouldCycle(a_pParent, a_pChild) || GfxFrameEitherTornDown(a_pParent, a_pChild))
        return nullptr;
    GfxFrameUnlinkFromParent(a_pChild);
    GfxFrameLink(a_pParent, a_pChild);
    return a_pParent;
}

GfxFrame* GfxFrameRemoveChild(GfxFrame* a_pChild)
{
    if (a_pChild->m_oObject.m_uPrivateFlags & GfxFramePrivateTornDown)
        return nullptr; // it stays in the hierarchy being destroyed, which frees it
    GfxFrameUnlinkFromParent(a_pChild);
    GfxFrameSetRoots(a_pChild, a_pChild);
    GfxFrameMarkDirty(a_pChild);
    return a_pChild;
}

GfxFrame* GfxFrameGetRoot(const GfxFrame* a_pFrame)
{
    return a_pFrame->m_pRoot;
}

int GfxFrameIsDirty(const GfxFrame* a_pFrame)
{
    return a_pFrame->m_pRoot->m_oObject.m_uPrivateFlags & GfxFrameRootBits;
}

std::int32_t GfxFrameCount(const GfxFrame* a_pFrame)
{
    std::int32_t iCount = 0;
    GfxFrameWalkSubtree(const_cast<GfxFrame*>(a_pFrame), [&iCount](GfxFrame*) { ++iCount; });
    return iCount;
}

GfxFrame* GfxFrameForAllChildren(GfxFrame* a_pFrame, GfxFrame* (*a_pfnCallback)(GfxFrame* a_pChild, void* a_pData),
                                 void* a_pData)
{
    const bool bAlive = GfxGuardedWalk(
        a_pFrame->m_oLife, a_pFrame->m_pChild, [](GfxFrame* a_pChild) { return a_pChild->m_pNext; },
        [](GfxFrame& a_rChild) -> const oCLifeAnchor& { return a_rChild.m_oLinks; },
        [a_pfnCallback, a_pData](GfxFrame& a_rChild) { return a_pfnCallback(&a_rChild, a_pData) != nullptr; });
    return bAlive ? a_pFrame : nullptr;
}

GfxFrame* GfxFrameForAllObjects(GfxFrame* a_pFrame,
                                GfxFramedObject* (*a_pfnCallback)(GfxFramedObject* a_pObject, void* a_pData), void* a_pData)
{
    const bool bAlive = GfxGuardedWalk(
        a_pFrame->m_oLife, GfxFirstObject(a_pFrame),
        [a_pFrame](GfxFramedObject* a_pObject) { return GfxNextObject(a_pFrame, a_pObject); },
        [](GfxFramedObject& a_rObject) -> const oCLifeAnchor& { return a_rObject.m_oOnFrame; },
        [a_pfnCallback, a_pData](GfxFramedObject& a_rObject) { return a_pfnCallback(&a_rObject, a_pData) != nullptr; });
    return bAlive ? a_pFrame : nullptr;
}

GfxFrame* GfxFrameCloneHierarchy(GfxFrame* a_pRoot)
{
    GfxFrame* pCopy = GfxFrameCloneCore(a_pRoot);
    if (!pCopy)
        return nullptr;
    GfxFrameRestoreRoots(a_pRoot);
    GfxFrameMarkDirty(pCopy);
    return pCopy;
}

GfxFrame* GfxFrameCloneHierarchyKeepLinks(GfxFrame* a_pRoot)
{
    GfxFrame* pCopy = GfxFrameCloneCore(a_pRoot);
    if (pCopy)
        GfxFrameMarkDirty(pCopy);
    return pCopy;
}

GfxFrame* GfxFrameRestoreRoots(GfxFrame* a_pRoot)
{
    const GfxFrame* pParent = GfxParentOf(a_pRoot);
    GfxFrameSetRoots(a_pRoot, pParent ? pParent->m_pRoot : a_pRoot);
    return a_pRoot;
}

// --- Matrices ----------------------------------------------------------------------

GfxFrame* GfxFrameSetIdentity(GfxFrame* a_pFrame)
{
    GfxMatrix& rModel = a_pFrame->m_oModel;
    rModel.m_vRight = {1, 0, 0};
    rModel.m_vUp = {0, 1, 0};
    rModel.m_vAt = {0, 0, 1};
    rModel.m_vPos = {0, 0, 0};
    rModel.m_uFlags |= GfxMatrixTypeMask;
    return GfxFrameMarkDirty(a_pFrame);
}

GfxFrame* GfxFrameRotate(GfxFrame* a_pFrame, const GfxVector3* a_pAxis, float a_fDegrees, std::int32_t a_iMode)
{
    GfxMatrixRotateByAngle(&a_pFrame->m_oModel, a_pAxis, a_fDegrees, a_iMode);
    return GfxFrameMarkDirty(a_pFrame);
}

GfxFrame* GfxFrameTransform(GfxFrame* a_pFrame, const GfxMatrix* a_pMatrix, std::int32_t a_iMode)
{
    GfxMatrixTransform(&a_pFrame->m_oModel, a_pMatrix, a_iMode);
    return GfxFrameMarkDirty(a_pFrame);
}

GfxFrame* GfxFrameScale(GfxFrame* a_pFrame, const GfxVector3* a_pScale, std::int32_t a_iMode)
{
    GfxMatrixScale(&a_pFrame->m_oModel, a_pScale, a_iMode);
    return GfxFrameMarkDirty(a_pFrame);
}

GfxFrame* GfxFrameTranslate(GfxFrame* a_pFrame, const GfxVector3* a_pVector)
{
    GfxMatrixTranslate(&a_pFrame->m_oModel, a_pVector, GfxCombinePre);
    return GfxFrameMarkDirty(a_pFrame);
}

GfxFrame* GfxFrameOrthoNormalize(GfxFrame* a_pFrame)
{
    GfxMatrixOrthonormalize(&a_pFrame->m_oModel, &a_pFrame->m_oModel);
    return GfxFrameMarkDirty(a_pFrame);
}

// --- Dirty state -------------------------------------------------------------------

GfxFrame* GfxFrameMarkDirty(GfxFrame* a_pFrame)
{
    GfxFrameMarkDirtyKeepEpoch(a_pFrame);
    GfxBoundsChanged();
    return a_pFrame;
}

GfxFrame* GfxFrameMarkDirtyListing(GfxFrame* a_pFrame)
{
    {
        GfxDirtyGuard oGuard;
        GfxFrame* pRoot = a_pFrame->m_pRoot;
        if (!(pRoot->m_oObject.m_uPrivateFlags & GfxFrameRootBits))
            GfxLinkAddFront(GfxDirtyHead(), &pRoot->m_oDirtyLink);
        pRoot->m_oObject.m_uPrivateFlags |= GfxFrameRootBits;
    }
    a_pFrame->m_oObject.m_uPrivateFlags |= GfxFrameSubtreeMatrices | GfxFrameSubtreeObjects;
    return a_pFrame;
}

GfxFrame* GfxFrameMarkObjectsPending(GfxFrame* a_pRoot)
{
    GfxDirtyGuard oGuard;
    if (!(a_pRoot->m_oObject.m_uPrivateFlags & GfxFrameRootBits))
    {
        GfxLinkAddFront(GfxDirtyHead(), &a_pRoot->m_oDirtyLink);
        a_pRoot->m_oObject.m_uPrivateFlags |= GfxFrameRootObjects;
    }
    GfxBoundsChanged();
    return a_pRoot;
}

GfxFrame* GfxFrameUpdateHierarchyMatrices(GfxFrame* a_pRoot)
{
    std::uint8_t& rFlags = a_pRoot->m_oObject.m_uPrivateFlags;
    if (rFlags & GfxFrameSubtreeMatrices)
        a_pRoot->m_oWorld = a_pRoot->m_oModel;
    GfxFrameSyncHierarchyMatrices(a_pRoot->m_pChild, rFlags);
    rFlags &= std::uint8_t(~(GfxFrameRootMatrices | GfxFrameSubtreeMatrices));
    return a_pRoot;
}

GfxMatrix* GfxFrameGetWorldMatrix(GfxFrame* a_pFrame)
{
    GfxFrame* pRoot = a_pFrame->m_pRoot;
    if (pRoot->m_oObject.m_uPrivateFlags & GfxFrameRootMatrices)
        GfxFrameUpdateHierarchyMatrices(pRoot);
    return &a_pFrame->m_oWorld;
}

int GfxFrameSyncDirty()
{
    GfxDirtyGuard oGuard;
    // The roots are taken off the engine's list first: a sync callback that
    // marks a frame dirty puts its root on the fresh list for the next pass
    // instead of on a list this pass empties.
    GfxLink oPending;
    GfxLink* pHead = GfxDirtyHead();
    if (pHead->m_pNext == pHead)
    {
        GfxLinkInit(pHead);
        return 1;
    }
    oPending.m_pNext = pHead->m_pNext;
    oPending.m_pPrev = pHead->m_pPrev;
    oPending.m_pNext->m_pPrev = &oPending;
    oPending.m_pPrev->m_pNext = &oPending;
    GfxLinkInit(pHead);
    while (oPending.m_pNext != &oPending)
    {
        GfxLink* pLink = oPending.m_pNext;
        GfxLinkRemove(pLink);
        // A root a hook destroyed leaves nothing to finish; pending roots a
        // hook destroyed have taken themselves off the pending list.
        if (!GfxFrameSyncRoot(GfxFrameOfDirtyLink(pLink)))
            continue;
    }
    return 1;
}

std::uint8_t GfxFrameSyncHierarchy(GfxFrame* a_pRoot)
{
    if (!GfxFrameSyncRoot(a_pRoot))
        return 0;
    return a_pRoot->m_oObject.m_uPrivateFlags;
}

// --- Objects on frames -----------------------------------------------------------------

void GfxObjectSetFrame(GfxFramedObject* a_pObject, GfxFrame* a_pFrame)
{
    a_pObject->m_oOnFrame.Invalidate();
    if (a_pObject->m_oObject.m_pParent)
        GfxLinkRemove(&a_pObject->m_oLink);
    a_pObject->m_oObject.m_pParent = a_pFrame ? &a_pFrame->m_oObject : nullptr;
    if (a_pFrame)
    {
        GfxLinkAddFront(&a_pFrame->m_oObjects, &a_pObject->m_oLink);
        GfxFrameMarkDirty(a_pFrame);
    }
    GfxBoundsChanged();
}

void GfxObjectUnlinkFromFrame(GfxFramedObject* a_pObject)
{
    a_pObject->m_oOnFrame.Invalidate();
    if (a_pObject->m_oObject.m_pParent)
        GfxLinkRemove(&a_pObject->m_oLink);
    GfxBoundsChanged();
}

// --- Module ----------------------------------------------------------------------------

void* GfxFrameModuleOpen(void* a_pInstance, std::int32_t a_iOffset, std::int32_t)
{
    GfxFreeList* pPool = GfxFreeListCreate(std::uint32_t(g_oGfxFrameRegistry.m_iSize), s_uGfxFramesPerPage, 0,
                                           s_uGfxFramePagesPrealloc, &s_oGfxFramePoolRecord, 0x4000E);
    if (!pPool)
        return nullptr;
    auto* pEngine = static_cast<GfxEngine*>(a_pInstance);
    reinterpret_cast<GfxFrameModule*>(reinterpret_cast<unsigned char*>(pEngine) + a_iOffset)->m_pPool = pPool;
    {
        GfxDirtyGuard oGuard;
        GfxLinkInit(&pEngine->m_oDirtyFrames);
    }
    s_iGfxFrameOffset = a_iOffset;
    ++s_iGfxFrameOpenCount;
    return a_pInstance;
}

void* GfxFrameModuleClose(void* a_pInstance, std::int32_t a_iOffset, std::int32_t)
{
    auto* pModule = reinterpret_cast<GfxFrameModule*>(static_cast<unsigned char*>(a_pInstance) + a_iOffset);
    GfxFreeListDestroy(pModule->m_pPool);
    pModule->m_pPool = nullptr;
    if (s_iGfxFrameOpenCount > 0)
        --s_iGfxFrameOpenCount;
    return a_pInstance;
}

void GfxFrameSetFreeListParams(std::uint32_t a_uBlocksPerPage, std::uint32_t a_uPagesToPrealloc)
{
    s_uGfxFramesPerPage = a_uBlocksPerPage ? a_uBlocksPerPage : 50;
    s_uGfxFramePagesPrealloc = a_uPagesToPrealloc;
}

int GfxFrameSetStaticExtensionSize(std::int32_t a_iSize)
{
    if (a_iSize < 0)
        return 0;
    return GfxRegistryReserve(&g_oGfxFrameRegistry, (a_iSize + 3) & ~3);
}

int GfxFrameRegistryReserve(std::int32_t a_iExtraBytes)
{
    return GfxRegistryReserve(&g_oGfxFrameRegistry, a_iExtraBytes);
}

std::int32_t GfxFrameRegisterExtension(std::int32_t a_iSize, std::uint32_t a_uId, GfxPluginConstructFn a_pfnConstruct,
                                       GfxPluginConstructFn a_pfnDestruct, GfxPluginCopyFn a_pfnCopy)
{
    return GfxRegistryRegisterExtension(&g_oGfxFrameRegistry, a_iSize, a_uId, a_pfnConstruct, a_pfnDestruct, a_pfnCopy);
}

std::int32_t GfxFrameSetStreamCallbacks(std::uint32_t a_uId, GfxPluginStreamFn a_pfnRead, GfxPluginStreamFn a_pfnWrite,
                                        GfxPluginStreamSizeFn a_pfnSize)
{
    return GfxRegistrySetStreamCallbacks(&g_oGfxFrameRegistry, a_uId, a_pfnRead, a_pfnWrite, a_pfnSize);
}

std::int32_t GfxFrameSetExtensionAlwaysCallback(std::uint32_t a_uId, GfxPluginAlwaysFn a_pfnAlways)
{
    return GfxRegistrySetAlwaysCallback(&g_oGfxFrameRegistry, a_uId, a_pfnAlways);
}
