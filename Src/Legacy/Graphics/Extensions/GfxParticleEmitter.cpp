#include "Legacy/Graphics/Extensions/GfxParticleEmitter.h"

#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Core/GfxGuardedWalk.h"
#include "Legacy/Graphics/Core/GfxMemory.h"
#include "Legacy/Graphics/Core/GfxStream.h"
#include "Legacy/Graphics/Extensions/GfxParticleEx.h"
#include "Legacy/Graphics/Extensions/GfxParticleStandard.h"
#include "Legacy/Graphics/Extensions/GfxParticleTank.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Graphics/Textures/GfxTexture.h"
#include "Legacy/Graphics/World/GfxAtomic.h"
#include "Legacy/Graphics/World/GfxGeometry.h"
#include "Legacy/Graphics/World/GfxMaterial.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <iterator>
#include <vector>

namespace
{
constexpr std::uint32_t GfxEmitterHint = GfxHintObject | GfxParticleModuleId;
constexpr std::uint32_t GfxEmitterDataVersion = 3;
// The smallest stored emitter record: five words.
constexpr std::uint32_t GfxEmitterRecordMin = 20;
// Batches and emitter records larger than these are not allocated: capacities
// and tables come from outside data, and a short table can declare sizes of
// megabytes.
constexpr std::size_t GfxBatchMaxBytes = std::size_t(16) << 20;
constexpr std::int32_t GfxEmitterMaxRecord = 1 << 20;

std::int32_t s_iGfxEmitterAtomicOffset = -1;
GfxParticleOffsets s_oGfxParticleOffsets = {nullptr, {-1, -1, -1, -1, -1, -1, -1, -1, -1}, nullptr,
                                            {-1, -1, -1, -1, -1, -1, -1, -1}, {-1, -1, -1, -1, -1, -1, -1, -1}};

// The in-memory sizes the standard layouts need, by property id.
constexpr std::int32_t s_aiGfxEmitterNative[9] = {std::int32_t(sizeof(GfxEmitter)), std::int32_t(sizeof(GfxStdEmitter)), 64, 64, 16, 32,
                                                   std::int32_t(sizeof(GfxEmitterTankLink)), 0, 116};
constexpr std::int32_t s_aiGfxParticleNative[8] = {16, 12, 32, 32, 8, 32, 12, 64};

// The atomic's extension: its emitter ring (by the last emitter) and an
// anchor that ends when the emitters are taken out or the atomic destroyed,
// the owner of the walks of the ring.
struct SGfxEmitterSlot
{
    GfxEmitter* m_pLast;
    oCLifeAnchor m_oRing;
};

SGfxEmitterSlot& GfxEmitterSlotOf(const GfxAtomic* a_pAtomic)
{
    auto* pBytes = const_cast<unsigned char*>(reinterpret_cast<const unsigned char*>(a_pAtomic));
    return *std::launder(reinterpret_cast<SGfxEmitterSlot*>(pBytes + s_iGfxEmitterAtomicOffset));
}

GfxEmitter*& GfxEmitterSlot(const GfxAtomic* a_pAtomic)
{
    return GfxEmitterSlotOf(a_pAtomic).m_pLast;
}

// What a call out left: done, stopped by a result other than the object
// handed, or the object the code stands on went.
enum class EGfxCallEnd
{
    Done,
    Stopped,
    Gone,
};

void GfxOffsetsClearEmitter()
{
    s_oGfxParticleOffsets.m_pEmitterTable = nullptr;
    for (std::int32_t& r : s_oGfxParticleOffsets.m_aiEmitter)
        r = -1;
}

void GfxOffsetsClearParticle()
{
    s_oGfxParticleOffsets.m_pParticleTable = nullptr;
    for (std::int32_t i = 0; i < 8; ++i)
        s_oGfxParticleOffsets.m_aiParticle[i] = s_oGfxParticleOffsets.m_aiParticleIndex[i] = -1;
}

// Calls a slot of every callback record of the emitter's class; Stopped
// when one does not return the emitter, Gone when the emitter went (its
// class may have gone with it: nothing more is read).
[[nodiscard]] EGfxCallEnd GfxEmitterCall(GfxEmitter* a_pEmitter, int a_iSlot, void* a_pAtomic, void* a_pArgument)
{
    const GfxEmitterClass* pClass = a_pEmitter->m_pClass;
    if (!pClass || pClass->m_iCallbackCount <= 0)
        return EGfxCallEnd::Done;
    const oCLifeGuard oEmitter(a_pEmitter->m_oLife);
    for (std::int32_t r = 0; r < pClass->m_iCallbackCount; ++r)
        if (GfxEmitterCallbackFn pfn = pClass->m_pCallbacks[r].m_apfnSlots[a_iSlot])
        {
            void* pAnswer = pfn(a_pAtomic, a_pEmitter, a_pArgument);
            if (!oEmitter.IsAlive())
                return EGfxCallEnd::Gone;
            if (pAnswer != a_pEmitter)
                return EGfxCallEnd::Stopped;
        }
    return EGfxCallEnd::Done;
}

// The owner of a call out that has none: no guard on it ever ends.
oCLifeAnchor s_oGfxNoOwner;

// The same for a batch's particle class; Gone when the batch or its owner
// (the emitter handed, or the one the batch is made for) went, a_rbBatchWent
// telling which.
[[nodiscard]] EGfxCallEnd GfxBatchCallOwned(GfxParticleBatch* a_pBatch, int a_iSlot, GfxEmitter* a_pEmitter,
                                            const oCLifeAnchor& a_rOwner, void* a_pArgument, bool& a_rbBatchWent)
{
    a_rbBatchWent = false;
    const GfxParticleClass* pClass = a_pBatch->m_pClass;
    if (!pClass || pClass->m_iCallbackCount <= 0)
        return EGfxCallEnd::Done;
    const oCLifeGuard oBatch(a_pBatch->m_oLife);
    const oCLifeGuard oEmitter(a_rOwner);
    for (std::int32_t r = 0; r < pClass->m_iCallbackCount; ++r)
        if (GfxParticleCallbackFn pfn = pClass->m_pCallbacks[r].m_apfnSlots[a_iSlot])
        {
            void* pAnswer = pfn(a_pEmitter, a_pBatch, a_pArgument);
            a_rbBatchWent = !oBatch.IsAlive();
            if (a_rbBatchWent || !oEmitter.IsAlive())
                return EGfxCallEnd::Gone;
            if (pAnswer != a_pBatch)
                return EGfxCallEnd::Stopped;
        }
    return EGfxCallEnd::Done;
}

[[nodiscard]] EGfxCallEnd GfxBatchCall(GfxParticleBatch* a_pBatch, int a_iSlot, GfxEmitter* a_pEmitter, void* a_pArgument,
                                       bool& a_rbBatchWent)
{
    return GfxBatchCallOwned(a_pBatch, a_iSlot, a_pEmitter, a_pEmitter ? a_pEmitter->m_oLife : s_oGfxNoOwner, a_pArgument,
                             a_rbBatchWent);
}

[[nodiscard]] EGfxCallEnd GfxBatchCall(GfxParticleBatch* a_pBatch, int a_iSlot, GfxEmitter* a_pEmitter, void* a_pArgument)
{
    bool bBatchWent = false;
    return GfxBatchCall(a_pBatch, a_iSlot, a_pEmitter, a_pArgument, bBatchWent);
}

// GfxParticleBatchInit's work, for the owner given (the init slot is handed
// no emitter): Gone when the init slot destroyed the batch or its owner.
[[nodiscard]] EGfxCallEnd GfxBatchInitCall(GfxParticleBatch* a_pBatch, const oCLifeAnchor& a_rOwner, bool& a_rbBatchWent)
{
    a_pBatch->m_oLife.Invalidate(); // another batch from here on
    a_pBatch->m_iCount = 0;
    a_pBatch->m_iFirstNew = 0;
    a_pBatch->m_pNext = a_pBatch;
    return GfxBatchCallOwned(a_pBatch, GfxParticleSlotInit, nullptr, a_rOwner, nullptr, a_rbBatchWent);
}

// A batch's storage and header, not yet built (GfxBatchInitCall).
GfxParticleBatch* GfxBatchAllocate(GfxParticleClass* a_pClass, std::int32_t a_iCapacity)
{
    if (!a_pClass || a_iCapacity < 0)
        return nullptr;
    const std::size_t uBytes = std::size_t(a_iCapacity) * std::size_t(std::max(a_pClass->m_iRecordSize, 0)) + sizeof(GfxParticleBatch);
    if (uBytes > GfxBatchMaxBytes)
    {
        GfxErrorSetCode(E_GFX_NOMEM);
        return nullptr;
    }
    auto* pBatch = static_cast<GfxParticleBatch*>(GfxMalloc(uBytes, GfxEmitterHint));
    if (!pBatch)
    {
        GfxErrorSetCode(E_GFX_NOMEM);
        return nullptr;
    }
    std::memset(static_cast<void*>(pBatch), 0, sizeof(GfxParticleBatch));
    pBatch->m_pClass = a_pClass;
    pBatch->m_iCapacity = a_iCapacity;
    pBatch->m_iDataOffset = std::int32_t(sizeof(GfxParticleBatch));
    return pBatch;
}

// Whether a batch built again in its storage by a callback is linked
// nowhere (not even alone on a ring of the emitter, when it is still there).
bool GfxBatchLinkedNowhere(const GfxParticleBatch* a_pBatch, const GfxEmitter* a_pEmitter)
{
    return a_pBatch->m_pNext == a_pBatch && (!a_pEmitter || (a_pEmitter->m_pActive != a_pBatch && a_pEmitter->m_pFree != a_pBatch));
}

// The storage of a batch goes (its guards end first).
void GfxBatchFree(GfxParticleBatch* a_pBatch)
{
    a_pBatch->m_oLife.Invalidate();
    a_pBatch->m_oStorage.Invalidate();
    GfxFree(a_pBatch);
}

// What GfxGuardedWalk needs of a ring kept by its last entry (emitters,
// batches): its first entry, the next one (null after the last) and each
// entry's life, which the walk guards from the start.
template <typename T>
T* GfxRingFirst(T* a_pLast)
{
    return a_pLast ? a_pLast->m_pNext : nullptr;
}

template <typename T>
struct SGfxRingNext
{
    T* m_pLast;
    T* operator()(T* a_p) const { return a_p == m_pLast ? nullptr : a_p->m_pNext; }
};

template <typename T>
const oCLifeAnchor& GfxRingEntry(T& a_r)
{
    return a_r.m_oLife;
}

// Circular lists kept by their last entry.
template <typename T>
void GfxRingAppend(T*& a_rLast, T* a_pEntry)
{
    if (a_rLast)
    {
        a_pEntry->m_pNext = a_rLast->m_pNext;
        a_rLast->m_pNext = a_pEntry;
    }
    else
        a_pEntry->m_pNext = a_pEntry;
    a_rLast = a_pEntry;
}

template <typename T>
T* GfxRingTakeFirst(T*& a_rLast)
{
    if (!a_rLast)
        return nullptr;
    T* pFirst = a_rLast->m_pNext;
    if (pFirst == a_rLast)
        a_rLast = nullptr;
    else
        a_rLast->m_pNext = pFirst->m_pNext;
    pFirst->m_pNext = pFirst;
    return pFirst;
}

// An entry taken off the ring it is on, wherever it stands on it.
template <typename T>
void GfxRingRemove(T*& a_rLast, T* a_pEntry)
{
    if (a_rLast && a_rLast->m_pNext == a_pEntry)
    {
        GfxRingTakeFirst(a_rLast);
        return;
    }
    T* pBefore = a_pEntry;
    while (pBefore->m_pNext != a_pEntry)
        pBefore = pBefore->m_pNext;
    pBefore->m_pNext = a_pEntry->m_pNext;
    if (a_rLast == a_pEntry)
        a_rLast = pBefore == a_pEntry ? nullptr : pBefore;
    a_pEntry->m_pNext = a_pEntry;
}

// The particle classes of the batches on a ring, one reference on each
// taken when it is built and given back when it goes: a batch holds no
// reference of its class, and a ring may hold batches of several.
class CGfxHeldParticleClasses
{
public:
    explicit CGfxHeldParticleClasses(const GfxParticleBatch* a_pLast)
    {
        if (a_pLast)
            for (const GfxParticleBatch* pBatch = a_pLast->m_pNext;; pBatch = pBatch->m_pNext)
            {
                Hold(pBatch->m_pClass);
                if (pBatch == a_pLast)
                    break;
            }
    }
    ~CGfxHeldParticleClasses()
    {
        for (std::uint32_t u = 0; u < m_uInline; ++u)
            GfxParticleClassRelease(m_apInline[u]);
        for (GfxParticleClass* pClass : m_vpMore)
            GfxParticleClassRelease(pClass);
    }
    CGfxHeldParticleClasses(const CGfxHeldParticleClasses&) = delete;
    CGfxHeldParticleClasses& operator=(const CGfxHeldParticleClasses&) = delete;

private:
    void Hold(GfxParticleClass* a_pClass)
    {
        if (!a_pClass)
            return;
        for (std::uint32_t u = 0; u < m_uInline; ++u)
            if (m_apInline[u] == a_pClass)
                return;
        for (const GfxParticleClass* pClass : m_vpMore)
            if (pClass == a_pClass)
                return;
        ++a_pClass->m_iRefCount;
        if (m_uInline < std::size(m_apInline))
            m_apInline[m_uInline++] = a_pClass;
        else
            m_vpMore.push_back(a_pClass);
    }

    GfxParticleClass* m_apInline[4] = {};
    std::uint32_t m_uInline = 0;
    std::vector<GfxParticleClass*> m_vpMore;
};

// The particles of the batches on a ring.
std::int32_t GfxRingLiveCount(const GfxParticleBatch* a_pLast)
{
    std::int32_t iLive = 0;
    if (a_pLast)
        for (const GfxParticleBatch* pBatch = a_pLast->m_pNext;; pBatch = pBatch->m_pNext)
        {
            iLive += pBatch->m_iCount;
            if (pBatch == a_pLast)
                break;
        }
    return iLive;
}

GfxEmitterTankLink* GfxEmitterLink(GfxEmitter* a_pEmitter)
{
    return GfxEmitterProperty<GfxEmitterTankLink>(a_pEmitter, 6);
}

// The link of an emitter found through its own class (not the cache).
GfxEmitterTankLink* GfxEmitterOwnLink(GfxEmitter* a_pEmitter)
{
    GfxEmitterPrepareOffsets(a_pEmitter);
    return GfxEmitterLink(a_pEmitter);
}

void GfxTankLinkInit(GfxEmitterTankLink* a_pLink)
{
    std::memset(static_cast<void*>(a_pLink), 0, sizeof(GfxEmitterTankLink));
    a_pLink->m_uUpdateMask = 0xFFFFFFFFu;
    a_pLink->m_uEmitMask = 0xFFFFFFFFu;
    a_pLink->m_iSourceBlend = 2;
    a_pLink->m_iDestBlend = 2;
    a_pLink->m_iVertexAlpha = 1;
}

void GfxLinkFreeArrays(GfxEmitterTankLink* a_pLink)
{
    GfxFree(a_pLink->m_ppBase);
    a_pLink->m_ppBase = nullptr;
    a_pLink->m_ppCurrent = nullptr;
    a_pLink->m_piStrides = nullptr;
}

// Locks the tank's channels and moves every write pointer past the
// particles already written.
void GfxLinkLockAfterWritten(GfxEmitterTankLink* a_pLink)
{
    if (!GfxEmitterTankLinkLock(a_pLink))
        return;
    const std::int32_t iEntries = std::popcount(a_pLink->m_uChannels & GfxLinkChannels);
    for (std::int32_t e = 0; e < iEntries; ++e)
    {
        a_pLink->m_ppBase[e] += std::ptrdiff_t(a_pLink->m_piStrides[e]) * a_pLink->m_iCount;
        a_pLink->m_ppCurrent[e] = a_pLink->m_ppBase[e];
    }
}

void GfxLinkHandOver(GfxEmitterTankLink* a_pLink)
{
    if (GfxParticleTank* pTank = GfxParticleTankGet(a_pLink->m_pTank))
    {
        pTank->m_uChanged |= GfxTankChangedCount;
        pTank->m_iCount = a_pLink->m_iCount;
        GfxParticleTankUnlock(a_pLink->m_pTank);
    }
}

void GfxAtomicWidenRadius(GfxAtomic* a_pAtomic, float a_fRadius)
{
    if (a_pAtomic && a_fRadius > a_pAtomic->m_oBoundingSphere.m_fRadius)
    {
        a_pAtomic->m_oBoundingSphere.m_fRadius = a_fRadius;
        GfxBoundsChanged();
    }
}

// Steps of one emitter's passes (what each pass runs is chosen by flags).
enum EGfxEmitterStep : std::uint32_t
{
    GfxStepBeforeUpdate = 0x01,
    GfxStepParticles = 0x02,
    GfxStepEmit = 0x04,
    GfxStepHandOver = 0x08,
    GfxStepAfterUpdate = 0x10,
    GfxStepRoot = 0x20,
};

// Gone when the emitter or the atomic went: nothing of either is touched
// after that.
[[nodiscard]] EGfxCallEnd GfxEmitterRunSteps(GfxAtomic* a_pAtomic, GfxEmitter* a_pEmitter, float* a_pfTimeStep, std::uint32_t a_uSteps)
{
    if (!(a_pEmitter->m_uFlags & GfxEmitterActive))
        return EGfxCallEnd::Done;
    GfxEmitterPrepareOffsets(a_pEmitter);
    // An emitter whose class has no tank link feeds no tank whatever its flags.
    GfxEmitterTankLink* pLink = (a_pEmitter->m_uFlags & GfxEmitterFeedsTank) ? GfxEmitterLink(a_pEmitter) : nullptr;
    if (pLink)
    {
        if (!pLink->m_pTank)
            GfxEmitterCreateTank(a_pEmitter);
        if (!pLink->m_pTank)
            return EGfxCallEnd::Stopped;
    }
    static oCLifeAnchor s_oNoAtomic;
    const oCLifeGuard oAtomic(a_pAtomic ? a_pAtomic->m_oLife : s_oNoAtomic);
    const oCLifeGuard oEmitter(a_pEmitter->m_oLife);
    const auto Step = [&](int a_iSlot) {
        const EGfxCallEnd eEnd = GfxEmitterCall(a_pEmitter, a_iSlot, a_pAtomic, a_pfTimeStep);
        return oAtomic.IsAlive() ? eEnd : EGfxCallEnd::Gone;
    };
    if ((a_uSteps & GfxStepBeforeUpdate) && (a_pEmitter->m_uFlags & GfxEmitterUpdates))
        if (const EGfxCallEnd eEnd = Step(GfxEmitterSlotBeforeUpdate); eEnd != EGfxCallEnd::Done)
            return eEnd;
    if (a_pAtomic && (a_pAtomic->m_oInterpolator.m_iFlags & GfxInterpolatorSphere))
        GfxInterpolateKeys(a_pAtomic);
    if (a_uSteps & GfxStepParticles)
    {
        a_pEmitter->m_fRadius = 0.0f;
        bool bLocked = false;
        if (a_pEmitter->m_pActive && (a_pEmitter->m_uFlags & GfxEmitterUpdatesParticles))
        {
            if (pLink)
            {
                GfxEmitterTankLinkLock(pLink);
                pLink->m_iCount = 0;
                bLocked = true;
            }
            // The active batches present now, in ring order, by the guarded
            // walk of the emitter's own ring: each is taken off the ring for
            // its call and put back at its end after it (the free ring, when
            // it was empty), so the ring ends in the order it had. A batch a
            // slot takes off or destroys is passed over, one it links or
            // builds in a destroyed one's storage waits for the next pass.
            // The particle class is held across the walk: a batch out for its
            // call when the class changes or the emitter goes is destroyed
            // here (the change or the destruction took those on the rings).
            // So are the classes of the batches on the ring (a ring may hold
            // batches of several, and a slot may let one go), until the walk
            // ends.
            const CGfxHeldParticleClasses oHeldOnRing(a_pEmitter->m_pActive);
            GfxParticleClass* pHeld = a_pEmitter->m_pParticleClass;
            if (pHeld)
                ++pHeld->m_iRefCount;
            bool bFailed = false;
            bool bEmitterGone = false;
            const bool bStays = GfxGuardedWalk(
                a_pEmitter->m_oLife, GfxRingFirst(a_pEmitter->m_pActive), SGfxRingNext<GfxParticleBatch>{a_pEmitter->m_pActive},
                &GfxRingEntry<GfxParticleBatch>,
                [&](GfxParticleBatch& a_rBatch)
                {
                    GfxParticleBatch* const pBatch = &a_rBatch;
                    GfxRingRemove(a_pEmitter->m_pActive, pBatch);
                    if (bFailed)
                    {
                        // Stopped: the batches left go back uncalled, in order.
                        GfxRingAppend(a_pEmitter->m_pActive, pBatch);
                        return true;
                    }
                    pBatch->m_iFirstNew = -1;
                    const bool bEmpty = pBatch->m_iCount == 0;
                    bool bBatchWent = false;
                    const oCLifeGuard oStorage(pBatch->m_oStorage);
                    const EGfxCallEnd eBatch =
                        GfxBatchCall(pBatch, bEmpty ? GfxParticleSlotEmpty : GfxParticleSlotUpdate, a_pEmitter, a_pfTimeStep, bBatchWent);
                    // What is left of the batch: itself, or (when it went)
                    // another batch built in its storage (GfxParticleBatchInit)
                    // and not linked anywhere by the callback.
                    const bool bEmitterAlive = oEmitter.IsAlive();
                    GfxParticleBatch* pLeft = nullptr;
                    if (!bBatchWent)
                        pLeft = pBatch;
                    else if (oStorage.IsAlive() && GfxBatchLinkedNowhere(pBatch, bEmitterAlive ? a_pEmitter : nullptr))
                        pLeft = pBatch;
                    if (!bEmitterAlive)
                    {
                        // The emitter went, its rings with it: the batch out
                        // goes now, and the walk ends.
                        GfxParticleBatchDestroy(pLeft);
                        bEmitterGone = true;
                        return false;
                    }
                    if (a_pEmitter->m_pParticleClass != pHeld)
                    {
                        // The callback changed the emitter's particle class,
                        // which let go of the batches of the old one on the
                        // rings: the one out goes the same way, while the old
                        // class is held. A destroy's empty slot may end the
                        // emitter.
                        GfxParticleBatchDestroy(pLeft);
                        bEmitterGone = !oEmitter.IsAlive();
                        bFailed = eBatch == EGfxCallEnd::Stopped;
                        return false;
                    }
                    if (eBatch == EGfxCallEnd::Gone)
                    {
                        // The batch went. A batch built again is another one:
                        // it waits on the active ring for the next pass.
                        if (pLeft)
                            GfxRingAppend(a_pEmitter->m_pActive, pLeft);
                        return true;
                    }
                    bFailed = eBatch == EGfxCallEnd::Stopped;
                    if (bEmpty)
                    {
                        pBatch->m_oLife.Invalidate(); // set aside: walks of the active ring pass it over
                        GfxRingAppend(a_pEmitter->m_pFree, pBatch);
                        return true;
                    }
                    GfxRingAppend(a_pEmitter->m_pActive, pBatch);
                    return true;
                });
            if (!bStays || bEmitterGone)
            {
                GfxParticleClassRelease(pHeld);
                return EGfxCallEnd::Gone;
            }
            // The live count is taken from the ring at the end: a slot may
            // have changed the batches on it (a nested pass over them, a
            // class change and back, counts written by hand).
            a_pEmitter->m_iLive = GfxRingLiveCount(a_pEmitter->m_pActive);
            GfxParticleClassRelease(pHeld);
            if (!oAtomic.IsAlive())
                return EGfxCallEnd::Gone;
            if (bFailed)
                return EGfxCallEnd::Stopped;
        }
        if (pLink && !bLocked)
            GfxLinkLockAfterWritten(pLink);
    }
    if ((a_uSteps & GfxStepEmit) && (a_pEmitter->m_uFlags & GfxEmitterEmits))
        if (const EGfxCallEnd eEnd = Step(GfxEmitterSlotEmit); eEnd != EGfxCallEnd::Done)
            return eEnd;
    if ((a_uSteps & GfxStepHandOver) && pLink)
        GfxLinkHandOver(pLink);
    if ((a_uSteps & GfxStepAfterUpdate) && (a_pEmitter->m_uFlags & GfxEmitterUpdates))
        if (const EGfxCallEnd eEnd = Step(GfxEmitterSlotAfterUpdate); eEnd != EGfxCallEnd::Done)
            return eEnd;
    if ((a_uSteps & GfxStepRoot) && a_pEmitter->m_fRadius > 0.0f)
        a_pEmitter->m_fRadius = GfxSqrt(a_pEmitter->m_fRadius);
    GfxAtomicWidenRadius(a_pAtomic, a_pEmitter->m_fRadius);
    return EGfxCallEnd::Done;
}
// Runs the steps on every emitter of the atomic (stopping at the first
// failure) and hands the bounding sphere to the geometry. Null when a step
// failed, the atomic was destroyed or its emitters taken out.
GfxAtomic* GfxAtomicRunPass(GfxAtomic* a_pAtomic, float* a_pfTimeStep, std::uint32_t a_uSteps, bool a_bKeysFirst)
{
    if (!GfxAtomicHasEmitters(a_pAtomic))
        return nullptr;
    if (a_bKeysFirst)
    {
        if (a_pAtomic->m_oInterpolator.m_iFlags & GfxInterpolatorSphere)
            GfxInterpolateKeys(a_pAtomic);
        a_pAtomic->m_oBoundingSphere.m_fRadius = 0.0f;
    }
    const oCLifeGuard oAtomic(a_pAtomic->m_oLife);
    bool bFailed = false;
    const bool bRing =
        GfxGuardedWalk(GfxEmitterSlotOf(a_pAtomic).m_oRing, GfxRingFirst(GfxEmitterSlot(a_pAtomic)),
                       SGfxRingNext<GfxEmitter>{GfxEmitterSlot(a_pAtomic)}, &GfxRingEntry<GfxEmitter>,
                       [&](GfxEmitter& a_rEmitter)
                       {
                           // An emitter that went in its own steps is passed over.
                           bFailed = GfxEmitterRunSteps(a_pAtomic, &a_rEmitter, a_pfTimeStep, a_uSteps) ==
                                     EGfxCallEnd::Stopped;
                           return !bFailed;
                       });
    if (!oAtomic.IsAlive())
        return nullptr;
    if (!a_bKeysFirst && (a_pAtomic->m_oInterpolator.m_iFlags & GfxInterpolatorSphere))
        GfxInterpolateKeys(a_pAtomic);
    if (VoRovorive* pGeometry = a_pAtomic->m_pGeometry; pGeometry && pGeometry->m_pMorphTargets)
        pGeometry->m_pMorphTargets[0].m_oSphere = a_pAtomic->m_oBoundingSphere;
    GfxAtomicMarkWorldSphere(a_pAtomic);
    return bRing && !bFailed ? a_pAtomic : nullptr;
}

[[nodiscard]] EGfxCallEnd GfxEmitterRender(GfxAtomic* a_pAtomic, GfxEmitter* a_pEmitter)
{
    if (!(a_pEmitter->m_uFlags & GfxEmitterActive))
        return EGfxCallEnd::Done;
    GfxEmitterPrepareOffsets(a_pEmitter);
    const bool bBeginEnd = (a_pEmitter->m_uFlags & GfxEmitterRenderBeginEnd) != 0;
    if (bBeginEnd)
        if (const EGfxCallEnd eEnd = GfxEmitterCall(a_pEmitter, GfxEmitterSlotRenderBegin, a_pAtomic, nullptr); eEnd != EGfxCallEnd::Done)
            return eEnd;
    if (a_pEmitter->m_pActive && (a_pEmitter->m_uFlags & GfxEmitterRendersBatches))
    {
        // The batches active at the start; one that went is passed over.
        bool bFailed = false;
        if (!GfxGuardedWalk(a_pEmitter->m_oLife, GfxRingFirst(a_pEmitter->m_pActive),
                            SGfxRingNext<GfxParticleBatch>{a_pEmitter->m_pActive},
                            &GfxRingEntry<GfxParticleBatch>,
                            [&](GfxParticleBatch& a_rBatch)
                            {
                                bFailed = GfxBatchCall(&a_rBatch, GfxParticleSlotRender, a_pEmitter,
                                                       nullptr) == EGfxCallEnd::Stopped;
                                return !bFailed;
                            }))
            return EGfxCallEnd::Gone;
        if (bFailed)
            return EGfxCallEnd::Stopped;
    }
    if (bBeginEnd)
        return GfxEmitterCall(a_pEmitter, GfxEmitterSlotRenderEnd, a_pAtomic, nullptr);
    return EGfxCallEnd::Done;
}

void* GfxEmitterAtomicConstruct(void* a_pObject, std::int32_t a_iOffset, std::int32_t)
{
    new (static_cast<unsigned char*>(a_pObject) + a_iOffset) SGfxEmitterSlot{nullptr, {}};
    return a_pObject;
}

void GfxAtomicDestroyEmitters(GfxAtomic* a_pAtomic)
{
    SGfxEmitterSlot& rSlot = GfxEmitterSlotOf(a_pAtomic);
    rSlot.m_oRing.Invalidate(); // walks of the ring under way end at once
    while (GfxEmitter* pEmitter = GfxRingTakeFirst(rSlot.m_pLast))
        GfxEmitterDestroy(pEmitter);
}

void* GfxEmitterAtomicDestruct(void* a_pObject, std::int32_t, std::int32_t)
{
    GfxAtomicDestroyEmitters(static_cast<GfxAtomic*>(a_pObject));
    GfxEmitterSlotOf(static_cast<GfxAtomic*>(a_pObject)).~SGfxEmitterSlot();
    return a_pObject;
}

// A copy of an atomic gets clones of the source's emitters, in order (the
// source's clone callbacks may change its ring: an emitter that went is
// passed over; the source or the copy destroyed ends the copy, null).
void* GfxEmitterAtomicCopy(void* a_pDest, const void* a_pSource, std::int32_t, std::int32_t)
{
    auto* pDest = static_cast<GfxAtomic*>(a_pDest);
    const auto* pSource = static_cast<const GfxAtomic*>(a_pSource);
    const oCLifeGuard oDest(pDest->m_oLife);
    bool bFailed = false;
    const bool bRing = GfxGuardedWalk(
        GfxEmitterSlotOf(pSource).m_oRing, GfxRingFirst(GfxEmitterSlot(pSource)),
        SGfxRingNext<GfxEmitter>{GfxEmitterSlot(pSource)}, &GfxRingEntry<GfxEmitter>,
        [&](GfxEmitter& a_rEmitter)
        {
            GfxEmitter* pClone = GfxEmitterCreate(a_rEmitter.m_pClass, nullptr);
            bFailed = !pClone || !oDest.IsAlive();
            if (bFailed)
            {
                GfxEmitterDestroy(pClone);
                return false;
            }
            pClone->m_uFlags = a_rEmitter.m_uFlags;
            if (!GfxEmitterSetParticleClass(pClone, a_rEmitter.m_pParticleClass, a_rEmitter.m_iBatchCapacity))
            {
                bFailed = true; // the clone went (it had no batch: not seen)
                return false;
            }
            GfxAtomicAddEmitter(pDest, pClone);
            bFailed = !GfxEmitterClone(pClone, &a_rEmitter) || !oDest.IsAlive();
            return !bFailed;
        });
    return bRing && !bFailed ? a_pDest : nullptr;
}

void* GfxParticleModuleClose(void* a_pInstance, std::int32_t, std::int32_t)
{
    GfxParticleClassesShutdown();
    GfxOffsetsClearEmitter();
    GfxOffsetsClearParticle();
    return a_pInstance;
}

// The first class on the table with one more reference, or a new one on it
// with the flags read and the kind's installer.
template <typename TClass, typename TInstaller>
TClass* GfxClassOnTable(GfxParticlePropertyTable* a_pTable, std::uint32_t a_uFlags, TClass* (*a_pfnFind)(const GfxParticlePropertyTable*),
                        TClass* (*a_pfnCreate)(), TClass* (*a_pfnSetTable)(TClass*, GfxParticlePropertyTable*),
                        int (*a_pfnGetInstaller)(TInstaller*))
{
    if (TClass* pFound = a_pfnFind(a_pTable))
    {
        ++pFound->m_iRefCount;
        return pFound;
    }
    TClass* pClass = a_pfnCreate();
    if (!pClass)
        return nullptr;
    a_pfnSetTable(pClass, a_pTable);
    pClass->m_iFlags = std::int32_t(a_uFlags);
    TInstaller pfnInstaller = nullptr;
    a_pfnGetInstaller(&pfnInstaller);
    // The installer may release or destroy the class (also build another in
    // its storage): null (E_GFX_READ) then.
    const oCLifeGuard oClass(pClass->m_oLife);
    if (pfnInstaller)
        pfnInstaller(pClass);
    if (!oClass.IsAlive())
    {
        GfxErrorSetCode(E_GFX_READ);
        return nullptr;
    }
    return pClass;
}

// An emitter class read on a table laid out as a particle record is refused.
bool GfxEmitterClassLaidOut(const GfxEmitterClass* a_pClass)
{
    return GfxEmitterTableLaidOut(a_pClass->m_pTable);
}

// Reads one stored emitter into the atomic; false on any failure.
bool GfxEmitterStreamReadOne(GfxStream* a_pStream, GfxAtomic* a_pAtomic, std::uint64_t a_uEnd)
{
    const auto Left = [&]() { return a_pStream->m_uConsumed < a_uEnd ? a_uEnd - a_pStream->m_uConsumed : 0; };
    std::uint32_t auWords[5] = {};
    if (Left() < sizeof(auWords) || !GfxStreamReadExact(a_pStream, auWords, sizeof(auWords)))
    {
        GfxErrorSetCode(E_GFX_READ);
        return false;
    }
    const std::int32_t iBatchCapacity = std::int32_t(auWords[3]);
    if (iBatchCapacity < 0)
    {
        GfxErrorSetCode(E_GFX_READ);
        return false;
    }
    GfxParticlePropertyTable* apTables[2] = {nullptr, nullptr}; // particle, emitter
    // The classes name the two tables read by the keys they were written
    // with. A read hook or an installer that frees a table read (also one
    // that builds another in its storage) fails the record; the reference
    // the read took went with it.
    oCLifeGuardArray oTables(2);
    GfxTableKeysRead oKeys(oTables);
    GfxParticleClass* pReadParticle = nullptr;
    GfxEmitterClass* pReadEmitter = nullptr;
    GfxEmitterClass* pEmitterClass = nullptr;
    GfxParticleClass* pParticleClass = nullptr;
    // The classes the read holds a reference on, each guarded on its life as
    // it is taken (read particle, read emitter, emitter, particle): an
    // installer that releases or destroys one (also one that builds another
    // in its storage) fails the record, and the reference is not let go again.
    enum : std::uint32_t
    {
        HeldReadParticle,
        HeldReadEmitter,
        HeldEmitter,
        HeldParticle,
    };
    oCLifeGuardArray oClasses(4);
    const auto Hold = [&](std::uint32_t a_uIndex, const auto* a_pClass) {
        if (a_pClass)
            oClasses.Guard(a_uIndex, a_pClass->m_oLife);
    };
    const auto Holds = [&](std::uint32_t a_uIndex, const void* a_pClass) { return a_pClass && oClasses.IsAlive(a_uIndex); };
    // Whether a table or a class the read holds went in a call out.
    const auto Lost = [&]() {
        for (std::uint32_t t = 0; t < 2; ++t)
            if (apTables[t] && !oTables.IsAlive(t))
                return true;
        return (pReadParticle && !Holds(HeldReadParticle, pReadParticle)) || (pReadEmitter && !Holds(HeldReadEmitter, pReadEmitter))
               || (pEmitterClass && !Holds(HeldEmitter, pEmitterClass)) || (pParticleClass && !Holds(HeldParticle, pParticleClass));
    };
    const auto Drop = [&]() {
        for (std::uint32_t t = 0; t < 2; ++t)
            if (oTables.IsAlive(t))
                GfxPropertyTableRelease(apTables[t]);
        if (Holds(HeldReadParticle, pReadParticle))
            GfxParticleClassRelease(pReadParticle);
        if (Holds(HeldReadEmitter, pReadEmitter))
            GfxEmitterClassRelease(pReadEmitter);
    };
    // The classes this read took for the emitter, and what Drop lets go.
    const auto DropAll = [&]() {
        if (Holds(HeldEmitter, pEmitterClass))
            GfxEmitterClassRelease(pEmitterClass);
        if (Holds(HeldParticle, pParticleClass))
            GfxParticleClassRelease(pParticleClass);
        Drop();
    };
    // A table or a class the read holds went: the record fails.
    const auto FailLost = [&]() {
        GfxErrorSetCode(E_GFX_READ);
        DropAll();
        return false;
    };
    if (auWords[4])
    {
        std::uint32_t uLength = 0;
        for (int t = 0; t < 2; ++t)
        {
            if (!GfxParticleFindChunkWithin(a_pStream, GfxChunkParticle, Left(), &uLength))
            {
                Drop();
                return false;
            }
            const std::uint64_t uStart = a_pStream->m_uConsumed;
            std::uint32_t uKey = 0;
            apTables[t] = GfxPropertyTableStreamReadSized(a_pStream, uLength, &uKey);
            if (apTables[t])
            {
                oTables.Guard(std::uint32_t(t), apTables[t]->m_oLife);
                oKeys.Add(std::uint32_t(t), uKey, apTables[t]);
            }
            const std::uint64_t uUsed = a_pStream->m_uConsumed - uStart;
            if (uUsed < uLength && !GfxStreamSkip(a_pStream, std::uint32_t(uLength - uUsed)))
            {
                Drop();
                return false;
            }
        }
        for (int c = 0; c < 2; ++c)
        {
            if (!GfxParticleFindChunkWithin(a_pStream, GfxChunkParticle, Left(), &uLength) || uLength < 8)
            {
                Drop();
                return false;
            }
            bool bGone = false; // the installer destroyed the class read
            if (c == 0)
            {
                pReadParticle = GfxParticleClassStreamRead(a_pStream, &oKeys, &bGone);
                Hold(HeldReadParticle, pReadParticle);
            }
            else
            {
                pReadEmitter = GfxEmitterClassStreamRead(a_pStream, &oKeys, &bGone);
                Hold(HeldReadEmitter, pReadEmitter);
            }
            if (bGone)
                return FailLost();
            if (uLength > 8 && !GfxStreamSkip(a_pStream, uLength - 8))
            {
                Drop();
                return false;
            }
        }
        if (Lost())
            return FailLost();
        // Classes follow the tables read: the first class on each table, or
        // a new one on it with the flags read.
        // Each class is made with its kind's installer, which may free a
        // table or release a class the read holds: the record fails then.
        if (apTables[1])
        {
            pEmitterClass = GfxClassOnTable(apTables[1], auWords[0], &GfxEmitterClassFindByTable, &GfxEmitterClassCreate,
                                            &GfxEmitterClassSetTable, &GfxEmitterClassGetInstaller);
            Hold(HeldEmitter, pEmitterClass);
            if (Lost())
                return FailLost();
            if (apTables[0])
                pParticleClass = GfxClassOnTable(apTables[0], auWords[2], &GfxParticleClassFindByTable, &GfxParticleClassCreate,
                                                 &GfxParticleClassSetTable, &GfxParticleClassGetInstaller);
            else if ((pParticleClass = pReadParticle))
                ++pParticleClass->m_iRefCount;
            Hold(HeldParticle, pParticleClass);
            if (Lost())
                return FailLost();
        }
        else
        {
            // The classes read are used as they are (their read references
            // stay until the end).
            if ((pEmitterClass = pReadEmitter))
                ++pEmitterClass->m_iRefCount;
            if ((pParticleClass = pReadParticle))
                ++pParticleClass->m_iRefCount;
            Hold(HeldEmitter, pEmitterClass);
            Hold(HeldParticle, pParticleClass);
        }
    }
    else
    {
        pEmitterClass = GfxEmitterClassFindByFlags(std::int32_t(auWords[0]));
        pParticleClass = GfxParticleClassFindByFlags(std::int32_t(auWords[2]));
        if (pEmitterClass)
            ++pEmitterClass->m_iRefCount;
        if (pParticleClass)
            ++pParticleClass->m_iRefCount;
        Hold(HeldEmitter, pEmitterClass);
        Hold(HeldParticle, pParticleClass);
    }
    GfxEmitter* pEmitter = pEmitterClass && pParticleClass && GfxEmitterClassLaidOut(pEmitterClass) ? GfxEmitterCreate(pEmitterClass, nullptr) : nullptr;
    if (pEmitter && !Holds(HeldParticle, pParticleClass))
    {
        // A create callback let the particle class go: the emitter is not kept.
        GfxEmitterDestroy(pEmitter);
        return FailLost();
    }
    bool bRead = pEmitter != nullptr;
    if (pEmitter)
    {
        pEmitter->m_uFlags = auWords[1] | GfxEmitterFromStream;
        // A new emitter has no batch to let go: it stays.
        bRead = GfxEmitterSetParticleClass(pEmitter, pParticleClass, iBatchCapacity) != nullptr;
        if (bRead)
        {
            GfxAtomicAddEmitter(a_pAtomic, pEmitter);
            // A read callback that destroys the emitter (or the atomic) fails the read.
            bRead = GfxEmitterCall(pEmitter, GfxEmitterSlotRead, a_pAtomic, a_pStream) == EGfxCallEnd::Done
                    && a_pStream->m_uConsumed <= a_uEnd;
        }
        else
            GfxErrorSetCode(E_GFX_READ);
    }
    else
        GfxErrorSetCode(E_GFX_READ);
    DropAll();
    return bRead;
}

// Takes the emitter out of the ring of the atomic it names (when it is on
// it): its predecessor is found by following the ring round.
void GfxEmitterLeaveAtomic(GfxEmitter* a_pEmitter)
{
    GfxAtomic* pAtomic = a_pEmitter->m_pAtomic;
    if (!pAtomic || s_iGfxEmitterAtomicOffset < 0)
        return;
    GfxEmitter*& rLast = GfxEmitterSlot(pAtomic);
    if (a_pEmitter->m_pNext == a_pEmitter)
    {
        if (rLast == a_pEmitter)
            rLast = nullptr;
        return;
    }
    GfxEmitter* pBefore = a_pEmitter->m_pNext;
    while (pBefore->m_pNext != a_pEmitter)
        pBefore = pBefore->m_pNext;
    pBefore->m_pNext = a_pEmitter->m_pNext;
    if (rLast == a_pEmitter)
        rLast = pBefore;
    a_pEmitter->m_pNext = a_pEmitter;
}

// GfxEmitterInit's work: Gone when a create callback destroyed the emitter.
[[nodiscard]] EGfxCallEnd GfxEmitterInitCall(GfxEmitter* a_pEmitter, void* a_pArgument)
{
    // Another emitter from here on: guards on the old one end before the
    // header is wiped.
    a_pEmitter->m_oLife.Invalidate();
    GfxEmitterClass* pClass = a_pEmitter->m_pClass;
    std::memset(static_cast<void*>(a_pEmitter), 0, sizeof(GfxEmitter));
    a_pEmitter->m_pClass = pClass;
    a_pEmitter->m_pNext = a_pEmitter;
    if (pClass && pClass->m_iRecordSize > std::int32_t(sizeof(GfxEmitter)))
        std::memset(reinterpret_cast<unsigned char*>(a_pEmitter) + sizeof(GfxEmitter), 0,
                    std::size_t(pClass->m_iRecordSize) - sizeof(GfxEmitter));
    if (GfxEmitterTankLink* pLink = GfxEmitterOwnLink(a_pEmitter))
        GfxTankLinkInit(pLink);
    return GfxEmitterCall(a_pEmitter, GfxEmitterSlotCreate, nullptr, a_pArgument);
}

// GfxEmitterDestroyContents' work: the emitter's life ends first (walks pass
// it over, code standing on it stops), then it leaves its atomic. Gone when
// a destroy callback destroyed the emitter (again).
[[nodiscard]] EGfxCallEnd GfxEmitterDestroyCall(GfxEmitter* a_pEmitter)
{
    a_pEmitter->m_oLife.Invalidate();
    GfxEmitterLeaveAtomic(a_pEmitter);
    if (!GfxEmitterReleaseBatches(a_pEmitter))
        return EGfxCallEnd::Gone; // an empty slot destroyed it again
    const EGfxCallEnd eDestroyed = GfxEmitterCall(a_pEmitter, GfxEmitterSlotDestroy, nullptr, nullptr);
    if (eDestroyed == EGfxCallEnd::Gone)
        return eDestroyed;
    GfxEmitterReleaseTank(a_pEmitter);
    // Batches the slots linked to the dying emitter since the release began
    // go with it, their slots not called (one could link another each time).
    for (GfxParticleBatch** ppRing : {&a_pEmitter->m_pActive, &a_pEmitter->m_pFree})
        while (GfxParticleBatch* pBatch = GfxRingTakeFirst(*ppRing))
            GfxBatchFree(pBatch);
    GfxEmitterClass* pClass = a_pEmitter->m_pClass;
    GfxParticleClass* pParticles = a_pEmitter->m_pParticleClass;
    a_pEmitter->m_oLife.Invalidate(); // guards the destroy callbacks stood on it
    std::memset(static_cast<void*>(a_pEmitter), 0, sizeof(GfxEmitter));
    GfxEmitterClassRelease(pClass);
    GfxParticleClassRelease(pParticles);
    return eDestroyed;
}

// Gone (false) when a size callback destroyed the emitter.
[[nodiscard]] bool GfxEmitterStoredSize(GfxEmitter* a_pEmitter, std::uint32_t& a_ruSize)
{
    std::uint32_t uSize = GfxEmitterRecordMin;
    if (GfxParticleGetWriteTables() && a_pEmitter->m_pParticleClass)
        uSize += 12 + GfxPropertyTableStreamSize(a_pEmitter->m_pParticleClass->m_pTable) + 12
                 + GfxPropertyTableStreamSize(a_pEmitter->m_pClass->m_pTable) + 40;
    const GfxEmitterClass* pClass = a_pEmitter->m_pClass;
    const oCLifeGuard oEmitter(a_pEmitter->m_oLife);
    for (std::int32_t r = 0; r < pClass->m_iCallbackCount; ++r)
        if (GfxEmitterCallbackFn pfn = pClass->m_pCallbacks[r].m_apfnSlots[GfxEmitterSlotSize])
        {
            std::int32_t iBytes = 0;
            pfn(a_pEmitter->m_pAtomic, a_pEmitter, &iBytes);
            if (!oEmitter.IsAlive())
                return false;
            uSize += std::uint32_t(std::max(iBytes, 0));
        }
    a_ruSize += uSize;
    return true;
}
} // namespace

std::int32_t GfxEmitterPropertyMemorySize(std::int32_t a_iId, std::int32_t a_iRounded)
{
    // Properties that hold their whole stored layout get its in-memory width.
    std::int32_t iExtra = 0;
    if (a_iId == 0 && a_iRounded >= 40)
        iExtra = std::int32_t(sizeof(GfxEmitter)) - 40;
    else if (a_iId == 1 && a_iRounded >= 172)
        iExtra = std::int32_t(sizeof(GfxStdEmitter)) - 172;
    else if (a_iId == 6 && a_iRounded >= 52)
        iExtra = std::int32_t(sizeof(GfxEmitterTankLink)) - 52;
    else
        return (GfxParticleExMemorySize(a_iId, a_iRounded) + 7) & ~7;
    return (a_iRounded + iExtra + 7) & ~7;
}

int GfxLinkChannelEntry(const GfxEmitterTankLink* a_pLink, std::uint32_t a_uChannel)
{
    const std::uint32_t uChannels = a_pLink->m_uChannels & GfxLinkChannels;
    if (!(uChannels & a_uChannel))
        return -1;
    return std::popcount(uChannels & (a_uChannel - 1));
}

void GfxParticleOffsetsForget(const GfxParticlePropertyTable* a_pTable)
{
    if (s_oGfxParticleOffsets.m_pEmitterTable == a_pTable)
        GfxOffsetsClearEmitter();
    if (s_oGfxParticleOffsets.m_pParticleTable == a_pTable)
        GfxOffsetsClearParticle();
}

const GfxParticleOffsets* GfxParticleOffsetsGet()
{
    return &s_oGfxParticleOffsets;
}

void GfxEmitterPrepareOffsets(GfxEmitter* a_pEmitter)
{
    const GfxEmitterClass* pClass = a_pEmitter->m_pClass;
    const GfxParticlePropertyTable* pTable = pClass ? pClass->m_pTable : nullptr;
    if (pTable != s_oGfxParticleOffsets.m_pEmitterTable)
    {
        GfxOffsetsClearEmitter();
        s_oGfxParticleOffsets.m_pEmitterTable = pTable;
        for (std::int32_t iId = 1; pTable && iId < 9; ++iId)
        {
            const std::int32_t iIndex = GfxPropertyTableFindIndex(pTable, iId);
            // Properties too small for their layout, over the header or not
            // 8-aligned (a table laid out as particles') count as absent.
            if (iId != 7 && iIndex >= 0 && pTable->m_piMemorySizes[iIndex] >= s_aiGfxEmitterNative[iId]
                && pTable->m_piOffsets[iIndex] >= std::int32_t(sizeof(GfxEmitter)) && pTable->m_piOffsets[iIndex] % 8 == 0)
                s_oGfxParticleOffsets.m_aiEmitter[iId] = pTable->m_piOffsets[iIndex];
        }
    }
    const GfxParticleClass* pParticles = a_pEmitter->m_pParticleClass;
    const GfxParticlePropertyTable* pParticleTable = pParticles ? pParticles->m_pTable : nullptr;
    if (pParticleTable != s_oGfxParticleOffsets.m_pParticleTable)
    {
        GfxOffsetsClearParticle();
        s_oGfxParticleOffsets.m_pParticleTable = pParticleTable;
        for (std::int32_t iId = 0; pParticleTable && iId < 8; ++iId)
        {
            const std::int32_t iIndex = GfxPropertyTableFindIndex(pParticleTable, iId);
            if (iIndex >= 0 && pParticleTable->m_piMemorySizes[iIndex] >= s_aiGfxParticleNative[iId])
            {
                s_oGfxParticleOffsets.m_aiParticle[iId] = pParticleTable->m_piOffsets[iIndex];
                s_oGfxParticleOffsets.m_aiParticleIndex[iId] = iIndex;
            }
        }
    }
}

int GfxParticlesAttach()
{
    if (GfxEngineRegisterModule(0, GfxParticleModuleId, nullptr, &GfxParticleModuleClose) < 0)
        return 0;
    s_iGfxEmitterAtomicOffset = GfxAtomicRegisterExtension(sizeof(SGfxEmitterSlot), GfxParticleModuleId, &GfxEmitterAtomicConstruct,
                                                           &GfxEmitterAtomicDestruct, &GfxEmitterAtomicCopy);
    if (s_iGfxEmitterAtomicOffset < 0
        || GfxAtomicSetStreamCallbacks(GfxParticleModuleId, &GfxAtomicEmittersStreamRead, &GfxAtomicEmittersStreamWrite,
                                       &GfxAtomicEmittersStreamSize)
               < 0)
        return 0;
    GfxParticleClassesShutdown();
    GfxOffsetsClearEmitter();
    GfxOffsetsClearParticle();
    return 1;
}

GfxEmitter* GfxEmitterCreate(GfxEmitterClass* a_pClass, void* a_pArgument)
{
    if (!a_pClass)
        return nullptr;
    if (a_pClass->m_iRecordSize > GfxEmitterMaxRecord)
    {
        GfxErrorSetCode(E_GFX_RANGE);
        return nullptr;
    }
    if (!GfxEmitterClassLaidOut(a_pClass))
    {
        GfxErrorSetCode(E_GFX_BADPARAM);
        return nullptr;
    }
    const std::size_t uSize = std::max<std::size_t>(std::size_t(std::max(a_pClass->m_iRecordSize, 0)), sizeof(GfxEmitter));
    auto* pEmitter = static_cast<GfxEmitter*>(GfxMalloc(uSize, GfxEmitterHint));
    if (!pEmitter)
    {
        GfxErrorSetCode(E_GFX_NOMEM);
        return nullptr;
    }
    std::memset(static_cast<void*>(pEmitter), 0, sizeof(GfxEmitter)); // a null anchor: no guard on it
    ++a_pClass->m_iRefCount;
    pEmitter->m_pClass = a_pClass;
    const EGfxCallEnd eInit = GfxEmitterInitCall(pEmitter, a_pArgument);
    if (eInit == EGfxCallEnd::Gone)
        return nullptr; // a create callback destroyed it
    if (eInit != EGfxCallEnd::Done)
    {
        GfxEmitterDestroy(pEmitter);
        return nullptr;
    }
    return pEmitter;
}

GfxEmitter* GfxEmitterInit(GfxEmitter* a_pEmitter, void* a_pArgument)
{
    // A live emitter (every built one links to itself or its ring; destroyed
    // contents leave the header zero) ends first, or what it holds would be
    // lost to the wipe and its atomic's ring would run through it.
    if (a_pEmitter->m_pNext)
    {
        GfxEmitterClass* pClass = a_pEmitter->m_pClass;
        if (pClass)
            ++pClass->m_iRefCount;
        if (GfxEmitterDestroyCall(a_pEmitter) == EGfxCallEnd::Gone)
        {
            GfxEmitterClassRelease(pClass); // a destroy callback destroyed it
            return nullptr;
        }
        a_pEmitter->m_pClass = pClass;
    }
    return GfxEmitterInitCall(a_pEmitter, a_pArgument) == EGfxCallEnd::Done ? a_pEmitter : nullptr;
}

GfxEmitter* GfxEmitterDestroyContents(GfxEmitter* a_pEmitter)
{
    return GfxEmitterDestroyCall(a_pEmitter) == EGfxCallEnd::Done ? a_pEmitter : nullptr;
}

int GfxEmitterDestroy(GfxEmitter* a_pEmitter)
{
    if (!a_pEmitter)
        return 0;
    // A destroy callback that destroyed the emitter itself freed it.
    if (GfxEmitterDestroyCall(a_pEmitter) != EGfxCallEnd::Gone)
        GfxFree(a_pEmitter);
    return 1;
}

GfxEmitter* GfxEmitterSetParticleClass(GfxEmitter* a_pEmitter, GfxParticleClass* a_pClass, std::int32_t a_iBatchCapacity)
{
    // The new class's reference is taken first: setting the class the
    // emitter holds alone (to drop its batches) keeps it. The emitter has the
    // new class before the old one's batches go, so a batch an empty slot
    // makes meanwhile is of the new class (it waits); the old class's
    // reference is this call's until they went.
    if (a_pClass)
        ++a_pClass->m_iRefCount;
    GfxParticleClass* pOld = a_pEmitter->m_pParticleClass;
    a_pEmitter->m_pParticleClass = a_pClass;
    a_pEmitter->m_iBatchCapacity = std::max(a_iBatchCapacity, 0);
    if (!pOld)
        return a_pEmitter;
    const bool bStays = GfxEmitterReleaseBatches(a_pEmitter);
    GfxParticleClassRelease(pOld);
    return bStays ? a_pEmitter : nullptr;
}

GfxEmitter* GfxEmitterGetParticleClass(GfxEmitter* a_pEmitter, GfxParticleClass** a_ppClass, std::int32_t* a_piBatchCapacity)
{
    if (a_ppClass)
        *a_ppClass = a_pEmitter->m_pParticleClass;
    if (a_piBatchCapacity)
        *a_piBatchCapacity = a_pEmitter->m_iBatchCapacity;
    return a_pEmitter;
}

GfxEmitter* GfxEmitterClone(GfxEmitter* a_pDest, GfxEmitter* a_pSource)
{
    const GfxEmitterClass* pClass = a_pSource->m_pClass;
    if (!pClass || pClass->m_iCallbackCount <= 0)
        return a_pDest;
    // A clone callback that destroys the source or the copy ends the clone.
    const oCLifeGuard oSource(a_pSource->m_oLife), oDest(a_pDest->m_oLife);
    for (std::int32_t r = 0; r < pClass->m_iCallbackCount; ++r)
        if (GfxEmitterCallbackFn pfn = pClass->m_pCallbacks[r].m_apfnSlots[GfxEmitterSlotClone])
            if (pfn(a_pSource->m_pAtomic, a_pSource, a_pDest) != a_pDest || !oSource.IsAlive() || !oDest.IsAlive())
                return nullptr;
    return a_pDest;
}

GfxParticleBatch* GfxParticleBatchCreate(GfxParticleClass* a_pClass, std::int32_t a_iCapacity)
{
    GfxParticleBatch* pBatch = GfxBatchAllocate(a_pClass, a_iCapacity);
    return pBatch ? GfxParticleBatchInit(pBatch) : nullptr;
}

GfxParticleBatch* GfxParticleBatchInit(GfxParticleBatch* a_pBatch)
{
    // A batch linked to others would leave its ring broken.
    if (a_pBatch->m_pNext && a_pBatch->m_pNext != a_pBatch)
        return nullptr;
    // The init slot's answer is not the library's to act on: the batch is
    // handed back whatever it says, and one destroyed by it is not.
    bool bBatchWent = false;
    return GfxBatchInitCall(a_pBatch, s_oGfxNoOwner, bBatchWent) == EGfxCallEnd::Gone ? nullptr : a_pBatch;
}

GfxParticleBatch* GfxParticleBatchEmpty(GfxParticleBatch* a_pBatch)
{
    if (GfxBatchCall(a_pBatch, GfxParticleSlotEmpty, nullptr, nullptr) == EGfxCallEnd::Gone)
        return nullptr;
    a_pBatch->m_iCount = 0;
    a_pBatch->m_iFirstNew = 0;
    return a_pBatch;
}

void GfxParticleBatchDestroy(GfxParticleBatch* a_pBatch)
{
    if (!a_pBatch)
        return;
    a_pBatch->m_oLife.Invalidate();
    if (GfxParticleBatchEmpty(a_pBatch)) // an empty callback that destroyed it freed it
        GfxBatchFree(a_pBatch);
}

GfxParticleBatch* GfxEmitterNewBatch(GfxEmitter* a_pEmitter)
{
    GfxParticleBatch* pBatch = GfxRingTakeFirst(a_pEmitter->m_pFree);
    if (!pBatch)
        pBatch = GfxBatchAllocate(a_pEmitter->m_pParticleClass, a_pEmitter->m_iBatchCapacity);
    if (!pBatch)
        return nullptr;
    // The init slot may destroy the batch or build another in its storage
    // (that one is made instead), destroy the emitter (its atomic with it)
    // or build another emitter in its storage: the batch's class is held
    // across it, and a batch whose emitter went goes too, out of any ring.
    GfxParticleClass* pHeld = pBatch->m_pClass;
    if (pHeld)
        ++pHeld->m_iRefCount;
    const oCLifeGuard oEmitter(a_pEmitter->m_oLife), oStorage(pBatch->m_oStorage);
    bool bBatchWent = false;
    const EGfxCallEnd eInit = GfxBatchInitCall(pBatch, a_pEmitter->m_oLife, bBatchWent);
    // What is left: the batch, or another built in its storage and linked nowhere.
    const bool bLeft =
        !bBatchWent || (oStorage.IsAlive() && GfxBatchLinkedNowhere(pBatch, oEmitter.IsAlive() ? a_pEmitter : nullptr));
    if (!oEmitter.IsAlive())
    {
        if (bLeft)
            GfxParticleBatchDestroy(pBatch);
        pBatch = nullptr;
    }
    else if (eInit == EGfxCallEnd::Gone && !bLeft)
        pBatch = nullptr; // the init slot destroyed it (or linked the one it built)
    else if (pBatch->m_pClass != a_pEmitter->m_pParticleClass)
    {
        // The init slot changed the emitter's particle class, which let go
        // of the batches of the old one on the rings: this one goes too
        // (while its class is held), and none is made.
        GfxParticleBatchDestroy(pBatch);
        pBatch = nullptr;
    }
    else
        GfxRingAppend(a_pEmitter->m_pActive, pBatch);
    GfxParticleClassRelease(pHeld);
    return pBatch;
}

bool GfxEmitterReleaseBatches(GfxEmitter* a_pEmitter)
{
    // The active batches present now, in ring order, each taken off the ring
    // and destroyed through its own class's empty slot; the classes of them
    // all are held until the walk ends. A slot may take batches off the ring
    // or destroy them (passed over), build one in a destroyed one's storage
    // or link batches (they wait on the active ring), let the batches go
    // again (the nested release destroys those left, and the walk passes
    // them over), or destroy the emitter or build another in its storage: its
    // destruction lets go of the batches left, and the walk ends (false).
    const CGfxHeldParticleClasses oHeld(a_pEmitter->m_pActive);
    const bool bStays = GfxGuardedWalk(a_pEmitter->m_oLife, GfxRingFirst(a_pEmitter->m_pActive),
                                       SGfxRingNext<GfxParticleBatch>{a_pEmitter->m_pActive},
                                       &GfxRingEntry<GfxParticleBatch>,
                                       [&](GfxParticleBatch& a_rBatch)
                                       {
                                           GfxRingRemove(a_pEmitter->m_pActive, &a_rBatch);
                                           GfxParticleBatchDestroy(&a_rBatch);
                                           return true;
                                       });
    if (!bStays)
        return false;
    while (GfxParticleBatch* pBatch = GfxRingTakeFirst(a_pEmitter->m_pFree))
        GfxBatchFree(pBatch);
    a_pEmitter->m_iLive = GfxRingLiveCount(a_pEmitter->m_pActive);
    return true;
}

GfxEmitter* GfxEmitterAddBatch(GfxEmitter* a_pEmitter, GfxParticleBatch* a_pBatch)
{
    GfxRingAppend(a_pEmitter->m_pActive, a_pBatch);
    return a_pEmitter;
}

GfxEmitter* GfxEmitterForAllBatches(GfxEmitter* a_pEmitter, GfxBatchCallbackFn a_pfnCallback, void* a_pData)
{
    bool bStopped = false;
    if (!GfxGuardedWalk(a_pEmitter->m_oLife, GfxRingFirst(a_pEmitter->m_pActive),
                        SGfxRingNext<GfxParticleBatch>{a_pEmitter->m_pActive},
                        &GfxRingEntry<GfxParticleBatch>,
                        [&](GfxParticleBatch& a_rBatch)
                        {
                            bStopped = a_pfnCallback(a_pEmitter, &a_rBatch, a_pData) != &a_rBatch;
                            return !bStopped;
                        }))
        return nullptr;
    return bStopped ? nullptr : a_pEmitter;
}

GfxAtomic* GfxAtomicAddEmitter(GfxAtomic* a_pAtomic, GfxEmitter* a_pEmitter)
{
    if (!a_pAtomic || !a_pEmitter || s_iGfxEmitterAtomicOffset < 0)
        return nullptr;
    GfxRingAppend(GfxEmitterSlot(a_pAtomic), a_pEmitter);
    a_pEmitter->m_pAtomic = a_pAtomic;
    return a_pAtomic;
}

GfxAtomic* GfxAtomicSetEmitter(GfxAtomic* a_pAtomic, GfxEmitter* a_pEmitter)
{
    if (!a_pAtomic || !a_pEmitter || s_iGfxEmitterAtomicOffset < 0)
        return nullptr;
    SGfxEmitterSlot& rSlot = GfxEmitterSlotOf(a_pAtomic);
    rSlot.m_oRing.Invalidate(); // walks of the ring handed over end
    if (GfxEmitter* pLast = rSlot.m_pLast)
    {
        GfxEmitter* pEmitter = pLast;
        do
        {
            pEmitter->m_pAtomic = nullptr;
            pEmitter = pEmitter->m_pNext;
        } while (pEmitter != pLast);
    }
    a_pEmitter->m_pNext = a_pEmitter;
    a_pEmitter->m_pAtomic = a_pAtomic;
    rSlot.m_pLast = a_pEmitter;
    return a_pAtomic;
}

GfxEmitter* GfxAtomicGetEmitters(const GfxAtomic* a_pAtomic)
{
    return a_pAtomic && s_iGfxEmitterAtomicOffset >= 0 ? GfxEmitterSlot(a_pAtomic) : nullptr;
}

int GfxAtomicHasEmitters(const GfxAtomic* a_pAtomic)
{
    return GfxAtomicGetEmitters(a_pAtomic) ? 1 : 0;
}

GfxAtomic* GfxAtomicForAllEmitters(GfxAtomic* a_pAtomic, GfxEmitterCallbackOnAtomicFn a_pfnCallback, void* a_pData)
{
    GfxEmitter* pLast = GfxAtomicGetEmitters(a_pAtomic);
    if (!pLast)
        return a_pAtomic;
    bool bStopped = false;
    if (!GfxGuardedWalk(GfxEmitterSlotOf(a_pAtomic).m_oRing, GfxRingFirst(pLast),
                        SGfxRingNext<GfxEmitter>{pLast}, &GfxRingEntry<GfxEmitter>,
                        [&](GfxEmitter& a_rEmitter)
                        {
                            bStopped = a_pfnCallback(a_pAtomic, &a_rEmitter, a_pData) != &a_rEmitter;
                            return !bStopped;
                        }))
        return nullptr;
    return bStopped ? nullptr : a_pAtomic;
}

GfxEmitter* GfxEmitterUpdate(GfxAtomic* a_pAtomic, GfxEmitter* a_pEmitter, float* a_pfTimeStep)
{
    return GfxEmitterRunSteps(a_pAtomic, a_pEmitter, a_pfTimeStep,
                              GfxStepBeforeUpdate | GfxStepParticles | GfxStepEmit | GfxStepHandOver |
                                  GfxStepAfterUpdate | GfxStepRoot) == EGfxCallEnd::Done
               ? a_pEmitter
               : nullptr;
}

GfxAtomic* GfxAtomicUpdateEmitters(GfxAtomic* a_pAtomic, float* a_pfTimeStep)
{
    return GfxAtomicRunPass(a_pAtomic, a_pfTimeStep,
                            GfxStepBeforeUpdate | GfxStepParticles | GfxStepEmit | GfxStepHandOver | GfxStepAfterUpdate | GfxStepRoot,
                            true);
}

GfxAtomic* GfxAtomicEmitParticles(GfxAtomic* a_pAtomic, float* a_pfTimeStep)
{
    return GfxAtomicRunPass(a_pAtomic, a_pfTimeStep, GfxStepEmit | GfxStepHandOver | GfxStepAfterUpdate, false);
}

GfxAtomic* GfxAtomicUpdateParticles(GfxAtomic* a_pAtomic, float* a_pfTimeStep)
{
    return GfxAtomicRunPass(a_pAtomic, a_pfTimeStep, GfxStepBeforeUpdate | GfxStepParticles | GfxStepRoot, true);
}

GfxAtomic* GfxAtomicRenderEmitters(GfxAtomic* a_pAtomic)
{
    GfxEmitter* pLast = GfxAtomicGetEmitters(a_pAtomic);
    if (!pLast)
        return a_pAtomic;
    bool bFailed = false;
    // An emitter that went while it rendered is passed over.
    if (!GfxGuardedWalk(GfxEmitterSlotOf(a_pAtomic).m_oRing, GfxRingFirst(pLast),
                        SGfxRingNext<GfxEmitter>{pLast}, &GfxRingEntry<GfxEmitter>,
                        [&](GfxEmitter& a_rEmitter)
                        {
                            bFailed = GfxEmitterRender(a_pAtomic, &a_rEmitter) == EGfxCallEnd::Stopped;
                            return !bFailed;
                        }))
        return nullptr;
    return bFailed ? nullptr : a_pAtomic;
}

GfxAtomic* GfxParticleAtomicCreate(GfxEmitterClass* a_pClass, void* a_pArgument)
{
    GfxEmitter* pEmitter = GfxEmitterCreate(a_pClass, a_pArgument);
    if (!pEmitter)
        return nullptr;
    VoRovorive* pGeometry = GfxGeometryCreateBounds(0.0f);
    GfxAtomic* pAtomic = pGeometry ? GfxAtomicCreate() : nullptr;
    if (!pAtomic || !GfxAtomicSetGeometry(pAtomic, pGeometry))
    {
        GfxAtomicDestroy(pAtomic);
        GfxGeometryDestroy(pGeometry);
        GfxEmitterDestroy(pEmitter);
        return nullptr;
    }
    GfxGeometryDestroy(pGeometry);
    GfxAtomicSetEmitter(pAtomic, pEmitter);
    pAtomic->m_pfnRender = &GfxAtomicRenderEmitters;
    return pAtomic;
}

GfxEmitter* GfxEmitterCreateTank(GfxEmitter* a_pEmitter)
{
    GfxEmitterPrepareOffsets(a_pEmitter);
    GfxStdEmitter* pStandard = GfxEmitterProperty<GfxStdEmitter>(a_pEmitter, 1);
    GfxEmitterTankLink* pLink = GfxEmitterLink(a_pEmitter);
    if (!pStandard || !pLink)
        return nullptr;
    if (pLink->m_pTank)
    {
        if (pLink->m_ppBase && !GfxEmitterTankLinkAllocChannels(pLink))
            return nullptr;
        return a_pEmitter;
    }
    const bool bMatrix = GfxEmitterProperty<void>(a_pEmitter, 8) != nullptr;
    std::uint32_t uChannels = bMatrix ? GfxTankMatrix : GfxTankPosition;
    if (GfxEmitterProperty<void>(a_pEmitter, 2))
        uChannels |= GfxTankColour;
    if (pStandard->m_pTexture)
        uChannels |= GfxEmitterProperty<void>(a_pEmitter, 3) ? GfxTankTexRect : GfxTankWholeTexRect;
    pLink->m_uUpdateMask &= ~GfxLinkWholeRotation;
    if (!bMatrix)
    {
        if (GfxEmitterProperty<void>(a_pEmitter, 5))
            uChannels |= GfxTankSize;
        if (GfxEmitterProperty<void>(a_pEmitter, 4))
            uChannels |= GfxTankRotation;
        else if (std::fabs(pStandard->m_fRotationSpeed) > 0.00001f)
        {
            uChannels |= GfxTankWholeRotation;
            pLink->m_uUpdateMask |= GfxLinkWholeRotation;
        }
    }
    const std::int32_t iReserved = pLink->m_iReserved;
    GfxAtomic* pTank = GfxParticleTankCreate(pStandard->m_iTankCapacity, GfxParticleTankFormat(uChannels), iReserved);
    if (!pTank)
        return nullptr;
    GfxFrame* pFrame = GfxFrameCreate();
    if (!pFrame)
    {
        GfxParticleTankDestroy(pTank);
        return nullptr;
    }
    GfxAtomicSetFrame(pTank, pFrame);
    GfxParticleTank* pRecord = GfxParticleTankGet(pTank);
    constexpr std::uint32_t uNegativeZero = 0x80000000u;
    std::memcpy(&pRecord->m_fPivotX, &uNegativeZero, 4);
    std::memcpy(&pRecord->m_fPivotY, &uNegativeZero, 4);
    pRecord->m_uChanged |= GfxTankChangedPivot;
    GfxMaterial* pMaterial = pTank->m_pGeometry && pTank->m_pGeometry->m_oMaterials.m_iCount > 0
                                 ? pTank->m_pGeometry->m_oMaterials.m_ppMaterials[0]
                                 : nullptr;
    if (!(uChannels & GfxTankColour))
    {
        pRecord->m_oColour = pStandard->m_oColour;
        if (pMaterial)
            pMaterial->m_oColour = pStandard->m_oColour;
        pRecord->m_uChanged |= GfxTankWholeColour;
    }
    if (uChannels & GfxTankWholeTexRect)
    {
        std::memcpy(pRecord->m_afTexValues, pStandard->m_afTexRect, sizeof(pStandard->m_afTexRect));
        pRecord->m_uChanged |= GfxTankWholeTexRect;
    }
    if (!(uChannels & GfxTankSize))
    {
        pRecord->m_afSize[0] = pStandard->m_afSize[0];
        pRecord->m_afSize[1] = pStandard->m_afSize[1];
        pRecord->m_uChanged |= GfxTankWholeSize;
    }
    if (pStandard->m_pTexture && pMaterial)
        GfxMaterialSetTexture(pMaterial, pStandard->m_pTexture);
    if (!GfxEmitterAttachTank(a_pEmitter, pTank))
    {
        GfxEmitterTankLink oTemporary{};
        oTemporary.m_pTank = pTank;
        GfxEmitterTankLinkRelease(&oTemporary);
        return nullptr;
    }
    pLink->m_iReserved = iReserved;
    pRecord->m_iSourceBlend = pLink->m_iSourceBlend;
    pRecord->m_iDestBlend = pLink->m_iDestBlend;
    pRecord->m_iVertexAlpha = pLink->m_iVertexAlpha;
    pRecord->m_uChanged |= GfxTankChangedBlend;
    return a_pEmitter;
}

GfxEmitter* GfxEmitterAttachTank(GfxEmitter* a_pEmitter, GfxAtomic* a_pTank)
{
    GfxEmitterTankLink* pLink = GfxEmitterOwnLink(a_pEmitter);
    GfxParticleTank* pTank = GfxParticleTankGet(a_pTank);
    if (!pLink || pLink->m_pTank || !pTank)
        return nullptr;
    pLink->m_iCapacity = pTank->m_iCapacity;
    pLink->m_uChannels = pTank->m_oChannels.m_uFormat;
    pLink->m_iCount = 0;
    pLink->m_pTank = a_pTank;
    pTank->m_uChanged |= GfxTankChangedCount;
    pTank->m_iCount = 0;
    if (!GfxEmitterTankLinkAllocChannels(pLink))
    {
        pLink->m_pTank = nullptr;
        return nullptr;
    }
    return a_pEmitter;
}

GfxEmitterTankLink* GfxEmitterTankLinkAllocChannels(GfxEmitterTankLink* a_pLink)
{
    GfxLinkFreeArrays(a_pLink);
    const std::size_t uEntries = std::size_t(std::popcount(a_pLink->m_uChannels & GfxLinkChannels));
    if (uEntries == 0)
        return a_pLink;
    const std::size_t uBytes = uEntries * (2 * sizeof(unsigned char*) + sizeof(std::int32_t));
    auto* pBlock = static_cast<unsigned char*>(GfxMalloc(uBytes, GfxEmitterHint));
    if (!pBlock)
        return nullptr;
    std::memset(pBlock, 0, uBytes);
    a_pLink->m_ppBase = reinterpret_cast<unsigned char**>(pBlock);
    a_pLink->m_ppCurrent = a_pLink->m_ppBase + uEntries;
    a_pLink->m_piStrides = reinterpret_cast<std::int32_t*>(a_pLink->m_ppCurrent + uEntries);
    return a_pLink;
}

GfxEmitterTankLink* GfxEmitterTankLinkLock(GfxEmitterTankLink* a_pLink)
{
    if (!a_pLink->m_pTank || !a_pLink->m_ppBase)
        return nullptr;
    for (std::uint32_t uChannel = 1; uChannel <= 0x80; uChannel <<= 1)
    {
        const int iEntry = GfxLinkChannelEntry(a_pLink, uChannel);
        if (iEntry < 0)
            continue;
        GfxTankChannel oChannel{};
        GfxGetTypedArray(a_pLink->m_pTank, &oChannel, uChannel, GfxTankLock);
        a_pLink->m_ppBase[iEntry] = static_cast<unsigned char*>(oChannel.m_pData);
        a_pLink->m_ppCurrent[iEntry] = static_cast<unsigned char*>(oChannel.m_pData);
        a_pLink->m_piStrides[iEntry] = oChannel.m_iStride;
    }
    return a_pLink;
}

void GfxEmitterTankLinkRelease(GfxEmitterTankLink* a_pLink)
{
    if (GfxAtomic* pTank = a_pLink->m_pTank)
    {
        GfxFrame* pFrame = GfxAtomicGetFrame(pTank);
        GfxAtomicSetFrame(pTank, nullptr);
        if (pFrame)
            GfxFrameDestroy(pFrame);
        GfxParticleTankDestroy(pTank);
    }
    GfxLinkFreeArrays(a_pLink);
    a_pLink->m_pTank = nullptr;
    a_pLink->m_iCapacity = 0;
}

void GfxEmitterReleaseTank(GfxEmitter* a_pEmitter)
{
    if (GfxEmitterTankLink* pLink = GfxEmitterOwnLink(a_pEmitter))
        GfxEmitterTankLinkRelease(pLink);
}

GfxEmitterTankLink* GfxEmitterTankLinkCopy(GfxEmitterTankLink* a_pDest, const GfxEmitterTankLink* a_pSource)
{
    a_pDest->m_uChannels = a_pSource->m_uChannels;
    a_pDest->m_iReserved = a_pSource->m_iReserved;
    a_pDest->m_iCapacity = a_pSource->m_iCapacity;
    a_pDest->m_uUpdateMask = a_pSource->m_uUpdateMask;
    a_pDest->m_uEmitMask = a_pSource->m_uEmitMask;
    a_pDest->m_iSourceBlend = a_pSource->m_iSourceBlend;
    a_pDest->m_iDestBlend = a_pSource->m_iDestBlend;
    a_pDest->m_iVertexAlpha = a_pSource->m_iVertexAlpha;
    return a_pDest;
}

GfxStream* GfxAtomicEmittersStreamRead(GfxStream* a_pStream, std::int32_t a_iLength, void* a_pAtomic, std::int32_t, std::int32_t)
{
    auto* pAtomic = static_cast<GfxAtomic*>(a_pAtomic);
    const std::uint64_t uEnd = a_pStream->m_uConsumed + std::uint64_t(std::max(a_iLength, 0));
    std::uint32_t uWord = 0;
    if (a_iLength < 4 || !GfxStreamReadExact(a_pStream, &uWord, 4))
    {
        GfxErrorSetCode(E_GFX_READ);
        return nullptr;
    }
    const std::uint32_t uCount = uWord & 0xFFFFFFu;
    // Every stored emitter takes at least its five words.
    if (std::uint64_t(uCount) * GfxEmitterRecordMin > uEnd - a_pStream->m_uConsumed)
    {
        GfxErrorSetCode(E_GFX_READ);
        return nullptr;
    }
    GfxParticleSetDataVersion(std::int32_t(uWord >> 24));
    bool bRead = true;
    // A failed record leaves the stream at an unknown place: the read stops
    // there. A read callback that destroys the atomic fails the read (its
    // record fails with its emitter) and the atomic is not touched again.
    const oCLifeGuard oAtomic(pAtomic->m_oLife);
    for (std::uint32_t i = 0; bRead && i < uCount; ++i)
        bRead = GfxEmitterStreamReadOne(a_pStream, pAtomic, uEnd);
    GfxParticleSetDataVersion(0);
    if (!oAtomic.IsAlive())
        return nullptr;
    pAtomic->m_pfnRender = &GfxAtomicRenderEmitters;
    return bRead ? a_pStream : nullptr;
}

GfxStream* GfxAtomicEmittersStreamWrite(GfxStream* a_pStream, std::int32_t, void* a_pAtomic, std::int32_t, std::int32_t)
{
    auto* pAtomic = static_cast<GfxAtomic*>(a_pAtomic);
    GfxEmitter* pLast = GfxAtomicGetEmitters(pAtomic);
    if (!pLast)
        return nullptr;
    std::uint32_t uCount = 0;
    GfxEmitter* pEmitter = pLast;
    do
    {
        ++uCount;
        pEmitter = pEmitter->m_pNext;
    } while (pEmitter != pLast);
    const std::uint32_t uWord = uCount | (GfxEmitterDataVersion << 24);
    if (!GfxStreamWriteWords(a_pStream, &uWord, 4))
        return nullptr;
    // A write callback that destroys an emitter not written yet fails the
    // write (the count word would no longer tell what follows).
    bool bFailed = false;
    std::uint32_t uWritten = 0;
    const bool bRing = GfxGuardedWalk(
        GfxEmitterSlotOf(pAtomic).m_oRing, GfxRingFirst(pLast), SGfxRingNext<GfxEmitter>{pLast},
        &GfxRingEntry<GfxEmitter>,
        [&](GfxEmitter& a_rEmitter)
        {
            GfxEmitter* const pEmitter = &a_rEmitter;
            GfxParticleClass* pParticles = pEmitter->m_pParticleClass;
            if (!pParticles || !pParticles->m_pTable || !pEmitter->m_pClass->m_pTable)
                return !(bFailed = true);
            const std::uint32_t uTables = GfxParticleGetWriteTables() ? 1u : 0u;
            const std::uint32_t auWords[5] = {std::uint32_t(pEmitter->m_pClass->m_iFlags), pEmitter->m_uFlags,
                                              std::uint32_t(pParticles->m_iFlags),
                                              std::uint32_t(pEmitter->m_iBatchCapacity), uTables};
            if (!GfxStreamWriteWords(a_pStream, auWords, sizeof(auWords)))
                return !(bFailed = true);
            // The tables are written with the keys the class library gives
            // them (no two alike), so a read whose classes are not found by
            // flags finds each on its own table by key.
            if (uTables)
            {
                const std::uint32_t uParticleKey = GfxParticleLibraryKeyOf(pParticles->m_pTable);
                const std::uint32_t uEmitterKey = GfxParticleLibraryKeyOf(pEmitter->m_pClass->m_pTable);
                if (!GfxPropertyTableStreamWriteAs(pParticles->m_pTable, uParticleKey, a_pStream) ||
                    !GfxPropertyTableStreamWriteAs(pEmitter->m_pClass->m_pTable, uEmitterKey, a_pStream) ||
                    !GfxParticleClassStreamWriteAs(pParticles, uParticleKey, a_pStream) ||
                    !GfxEmitterClassStreamWriteAs(pEmitter->m_pClass, uEmitterKey, a_pStream))
                    return !(bFailed = true);
            }
            GfxEmitterPrepareOffsets(pEmitter);
            bFailed = GfxEmitterCall(pEmitter, GfxEmitterSlotWrite, pAtomic, a_pStream) != EGfxCallEnd::Done;
            ++uWritten;
            return !bFailed;
        });
    return bRing && !bFailed && uWritten == uCount ? a_pStream : nullptr;
}

std::int32_t GfxAtomicEmittersStreamSize(const void* a_pAtomic, std::int32_t, std::int32_t)
{
    GfxEmitter* pLast = GfxAtomicGetEmitters(static_cast<const GfxAtomic*>(a_pAtomic));
    if (!pLast)
        return 0;
    std::uint32_t uSize = 4;
    const GfxAtomic* pAtomic = static_cast<const GfxAtomic*>(a_pAtomic);
    // A size callback that destroys an emitter or the atomic leaves nothing
    // sure to write: 0.
    bool bGone = false;
    if (!GfxGuardedWalk(GfxEmitterSlotOf(pAtomic).m_oRing, GfxRingFirst(pLast),
                        SGfxRingNext<GfxEmitter>{pLast}, &GfxRingEntry<GfxEmitter>,
                        [&](GfxEmitter& a_rEmitter)
                        {
                            GfxEmitterPrepareOffsets(&a_rEmitter);
                            bGone = !GfxEmitterStoredSize(&a_rEmitter, uSize);
                            return !bGone;
                        }) ||
        bGone)
        return 0;
    return std::int32_t(uSize);
}
