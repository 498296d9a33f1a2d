#include "Legacy/Graphics/Core/GfxResArena.h"

#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Core/GfxMemory.h"

#include <memory>
#include <new>
#include <optional>

namespace
{
std::int32_t s_iGfxArenaOffset = -1;
std::int32_t s_iGfxArenaOpenCount = 0;

GfxResArena* GfxArena()
{
    return s_iGfxArenaOpenCount > 0 ? GfxEngineSlot<GfxResArena>(s_iGfxArenaOffset) : nullptr;
}

void GfxResListInit(GfxResEntry* a_pHead)
{
    a_pHead->m_pNext = a_pHead;
    a_pHead->m_pPrev = a_pHead;
}
bool GfxResListEmpty(const GfxResEntry* a_pHead)
{
    return a_pHead->m_pNext == a_pHead;
}
void GfxResUnlink(GfxResEntry* a_pEntry)
{
    a_pEntry->m_pPrev->m_pNext = a_pEntry->m_pNext;
    a_pEntry->m_pNext->m_pPrev = a_pEntry->m_pPrev;
}

// Destroys the entry. It leaves its list and its owner's slot is cleared
// before the destroy callback runs, so the callback may free or evict other
// entries, free this one again (it finds nothing to do) or destroy the owner:
// nothing of the owner is written after the call, and the entry's bytes are
// given back last.
void GfxResDiscard(GfxResArena* a_pArena, GfxResEntry* a_pEntry)
{
    GfxResUnlink(a_pEntry);
    a_pEntry->m_pNext = nullptr; // being discarded: a second free leaves it alone
    a_pEntry->m_pPrev = nullptr;
    a_pEntry->m_oEntry.Invalidate();
    a_pArena->m_uInUse -= a_pEntry->m_uSize;
    if (a_pEntry->m_ppOwner && *a_pEntry->m_ppOwner == a_pEntry)
        *a_pEntry->m_ppOwner = nullptr; // a slot that names another entry since keeps it
    if (a_pEntry->m_pfnDestroy)
        a_pEntry->m_pfnDestroy(a_pEntry);
    a_pEntry->~GfxResEntry();
    GfxFree(a_pEntry);
}

bool GfxResFits(const GfxResArena* a_pArena, std::uint32_t a_uSize)
{
    return std::uint64_t(a_pArena->m_uInUse) + a_uSize <= a_pArena->m_uCapacity;
}

// Evicts the entries present now, oldest first (the older list, then the
// current frame's), while a_fnGoOn() holds. Each is guarded on its entry
// anchor before the first destroy callback runs, so one that a callback frees
// or evicts is passed over (also one allocated in its storage since: it is
// another), entries a callback allocates wait for the next call, and the
// arena's guard ends the emptying when a callback closes it (false, nothing
// more touched). An entry of the current frame's list counts as evicted this
// frame unless a callback flushed the frame since the start.
template <typename FGoOn>
[[nodiscard]] bool GfxResEvictPresent(GfxResArena* a_pArena, FGoOn&& a_fnGoOn)
{
    struct SHeld
    {
        GfxResEntry* m_pEntry = nullptr;
        bool m_bCurrent = false;
        std::optional<oCLifeGuard> m_oGuard;
    };
    std::uint32_t uCount = 0;
    for (GfxResEntry* pHead : {a_pArena->m_pOlder, a_pArena->m_pCurrent})
        for (GfxResEntry* pEntry = pHead->m_pPrev; pEntry != pHead; pEntry = pEntry->m_pPrev)
            ++uCount;
    if (uCount == 0)
        return true;
    const std::unique_ptr<SHeld[]> pHeld(new SHeld[uCount]);
    std::uint32_t uHeld = 0;
    for (GfxResEntry* pHead : {a_pArena->m_pOlder, a_pArena->m_pCurrent})
        for (GfxResEntry* pEntry = pHead->m_pPrev; pEntry != pHead; pEntry = pEntry->m_pPrev, ++uHeld)
        {
            pHeld[uHeld].m_pEntry = pEntry;
            pHeld[uHeld].m_bCurrent = pHead == a_pArena->m_pCurrent;
            pHeld[uHeld].m_oGuard.emplace(pEntry->m_oEntry);
        }
    const std::uint32_t uFlushes = a_pArena->m_uFlushes;
    const oCLifeGuard oArena(a_pArena->m_oLife);
    for (std::uint32_t u = 0; u < uHeld && a_fnGoOn(); ++u)
    {
        if (!pHeld[u].m_oGuard->IsAlive())
            continue;
        GfxResEntry* pEntry = pHeld[u].m_pEntry;
        if (pHeld[u].m_bCurrent && a_pArena->m_uFlushes == uFlushes)
            a_pArena->m_uEvictedThisFrame += pEntry->m_uSize;
        GfxResDiscard(a_pArena, pEntry);
        if (!oArena.IsAlive())
            return false;
    }
    return true;
}

// Makes room for a_uSize bytes, evicting the entries present at its start,
// oldest first, while it does not fit (GfxResEvictPresent): one a destroy
// callback frees or evicts is passed over, ones it allocates (also in a freed
// one's storage) wait, so when they keep the arena full the room cannot be
// made (false). A callback that closes the arena (the engine stops) ends it:
// false, *a_pbClosed set and nothing more touched.
bool GfxResMakeRoom(GfxResArena* a_pArena, std::uint32_t a_uSize, bool* a_pbClosed)
{
    *a_pbClosed = false;
    if (GfxResFits(a_pArena, a_uSize))
        return true;
    *a_pbClosed =
        !GfxResEvictPresent(a_pArena, [a_pArena, a_uSize] { return !GfxResFits(a_pArena, a_uSize); });
    return !*a_pbClosed && GfxResFits(a_pArena, a_uSize);
}
} // namespace

void* GfxResEntryGetData(GfxResEntry* a_pEntry)
{
    return a_pEntry + 1;
}

GfxResEntry* GfxResArenaAlloc(GfxResEntry** a_ppOwner, const oCLifeAnchor* a_pHolder,
                              std::uint32_t a_uUserValue, std::uint32_t a_uSize,
                              void (*a_pfnDestroy)(GfxResEntry* a_pEntry))
{
    GfxResArena* pArena = GfxArena();
    if (!pArena)
        return nullptr;
    // A destroy callback may delete what holds the owner slot or fill the
    // slot itself: the slot is cleared before the first one runs, its
    // holder's life is guarded across them, and it is written after them
    // only with the entry made. A slot whose holder has no life to guard is
    // refused an allocation that has to evict.
    std::optional<oCLifeGuard> oHolder;
    if (a_ppOwner && !GfxResFits(pArena, a_uSize))
    {
        if (!a_pHolder)
        {
            GfxErrorSetCoreLocal(GfxErrArenaFull);
            return nullptr;
        }
        *a_ppOwner = nullptr;
        oHolder.emplace(*a_pHolder);
    }
    bool bClosed = false;
    if (!GfxResMakeRoom(pArena, a_uSize, &bClosed))
    {
        if (!bClosed) // else no arena any more, as before it opened
            GfxErrorSetCoreLocal(GfxErrArenaFull);
        return nullptr;
    }
    if (oHolder && !oHolder->IsAlive())
        return nullptr; // the holder went (also when one was built in its storage): none of it is written
    if (oHolder && *a_ppOwner)
        return nullptr; // a callback gave the slot an entry of its own: the slot keeps it
    void* pMemory = GfxMalloc(sizeof(GfxResEntry) + a_uSize, 0x3040B);
    if (!pMemory)
        return nullptr;
    GfxResEntry* pEntry = new (pMemory) GfxResEntry;
    pEntry->m_uSize = a_uSize;
    pEntry->m_uUserValue = a_uUserValue;
    pEntry->m_ppOwner = a_ppOwner;
    pEntry->m_pfnDestroy = a_pfnDestroy;
    GfxResEntry* pHead = pArena->m_pCurrent;
    pEntry->m_pNext = pHead->m_pNext;
    pEntry->m_pPrev = pHead;
    pHead->m_pNext->m_pPrev = pEntry;
    pHead->m_pNext = pEntry;
    pArena->m_uInUse += a_uSize;
    if (a_ppOwner)
        *a_ppOwner = pEntry;
    return pEntry;
}

int GfxResArenaFree(GfxResEntry* a_pEntry)
{
    if (GfxResArena* pArena = GfxArena(); pArena && a_pEntry && a_pEntry->m_pNext)
        GfxResDiscard(pArena, a_pEntry);
    return 1;
}

void GfxResArenaDisownWithin(const void* a_pMemory, std::size_t a_uBytes)
{
    GfxResArena* pArena = GfxArena();
    if (!pArena || !a_pMemory)
        return;
    const auto uStart = reinterpret_cast<std::uintptr_t>(a_pMemory);
    for (GfxResEntry* pHead : {pArena->m_pOlder, pArena->m_pCurrent})
        for (GfxResEntry* pEntry = pHead->m_pNext; pEntry != pHead; pEntry = pEntry->m_pNext)
        {
            const auto uSlot = reinterpret_cast<std::uintptr_t>(pEntry->m_ppOwner);
            if (pEntry->m_ppOwner && uSlot >= uStart && uSlot - uStart < a_uBytes)
                pEntry->m_ppOwner = nullptr;
        }
}

void GfxResArenaFlushFrame()
{
    GfxResArena* pArena = GfxArena();
    if (!pArena)
        return;
    GfxResEntry* pCurrent = pArena->m_pCurrent;
    GfxResEntry* pOlder = pArena->m_pOlder;
    if (!GfxResListEmpty(pOlder))
    {
        // The older entries go behind the current frame's.
        GfxResEntry* pFirst = pOlder->m_pNext;
        GfxResEntry* pLast = pOlder->m_pPrev;
        pFirst->m_pPrev = pCurrent->m_pPrev;
        pCurrent->m_pPrev->m_pNext = pFirst;
        pLast->m_pNext = pCurrent;
        pCurrent->m_pPrev = pLast;
        GfxResListInit(pOlder);
    }
    pArena->m_pOlder = pCurrent;
    pArena->m_pCurrent = pOlder;
    pArena->m_uEvictedThisFrame = 0;
    ++pArena->m_uFlushes;
}

int GfxResArenaEmpty()
{
    GfxResArena* pArena = GfxArena();
    if (!pArena)
        return 1;
    if (!GfxResEvictPresent(pArena, [] { return true; }))
        return 1; // a destroy callback closed the arena, which emptied it
    pArena->m_uEvictedThisFrame = 0;
    return 1;
}

int GfxResArenaSetSize(std::uint32_t a_uBytes)
{
    GfxResArena* pArena = GfxArena();
    if (!pArena)
    {
        g_pGfxEngine->m_uResArenaSize = a_uBytes;
        return 1;
    }
    pArena->m_uCapacity = a_uBytes;
    if (!GfxResEvictPresent(pArena, [pArena] { return pArena->m_uInUse > pArena->m_uCapacity; }))
        return 0; // a destroy callback closed the arena
    return pArena->m_uInUse > pArena->m_uCapacity ? 0 : 1;
}

std::uint32_t GfxResArenaGetSize()
{
    const GfxResArena* pArena = GfxArena();
    return pArena ? pArena->m_uCapacity : g_pGfxEngine->m_uResArenaSize;
}

std::uint32_t GfxResArenaGetWorkingSize()
{
    const GfxResArena* pArena = GfxArena();
    if (!pArena)
        return 0;
    std::uint32_t uBytes = pArena->m_uEvictedThisFrame;
    for (const GfxResEntry* pEntry = pArena->m_pCurrent->m_pNext; pEntry != pArena->m_pCurrent; pEntry = pEntry->m_pNext)
        uBytes += pEntry->m_uSize;
    return uBytes;
}

void GfxResArenaInitRecord(GfxResArena* a_pArena, std::uint32_t a_uCapacity)
{
    a_pArena->m_uCapacity = a_uCapacity;
    a_pArena->m_uInUse = 0;
    a_pArena->m_uEvictedThisFrame = 0;
    GfxResListInit(&a_pArena->m_aHeads[0]);
    GfxResListInit(&a_pArena->m_aHeads[1]);
    a_pArena->m_pOlder = &a_pArena->m_aHeads[0];
    a_pArena->m_pCurrent = &a_pArena->m_aHeads[1];
    a_pArena->m_uFlushes = 0;
    new (&a_pArena->m_oLife) oCLifeAnchor;
}

void* GfxResArenaModuleOpen(void* a_pInstance, std::int32_t a_iOffset, std::int32_t)
{
    s_iGfxArenaOffset = a_iOffset;
    GfxEngine* pEngine = static_cast<GfxEngine*>(a_pInstance);
    GfxResArenaInitRecord(reinterpret_cast<GfxResArena*>(reinterpret_cast<unsigned char*>(pEngine) + a_iOffset),
                          pEngine->m_uResArenaSize);
    ++s_iGfxArenaOpenCount;
    return a_pInstance;
}

void* GfxResArenaModuleClose(void* a_pInstance, std::int32_t, std::int32_t)
{
    GfxResArena* pArena = GfxArena();
    GfxResArenaEmpty();
    if (pArena)
        pArena->m_oLife.~oCLifeAnchor(); // an emptying the close met ends there
    if (s_iGfxArenaOpenCount > 0)
        --s_iGfxArenaOpenCount;
    return a_pInstance;
}
