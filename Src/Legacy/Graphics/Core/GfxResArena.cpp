#include "Legacy/Graphics/Core/GfxResArena.h"

#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Core/GfxMemory.h"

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
    a_pArena->m_uInUse -= a_pEntry->m_uSize;
    if (a_pEntry->m_ppOwner)
        *a_pEntry->m_ppOwner = nullptr;
    if (a_pEntry->m_pfnDestroy)
        a_pEntry->m_pfnDestroy(a_pEntry);
    GfxFree(a_pEntry);
}

// Evicts the oldest entry (older list first); false when both lists are empty.
bool GfxResEvictOne(GfxResArena* a_pArena)
{
    if (!GfxResListEmpty(a_pArena->m_pOlder))
    {
        GfxResDiscard(a_pArena, a_pArena->m_pOlder->m_pPrev);
        return true;
    }
    if (!GfxResListEmpty(a_pArena->m_pCurrent))
    {
        GfxResEntry* pEntry = a_pArena->m_pCurrent->m_pPrev;
        a_pArena->m_uEvictedThisFrame += pEntry->m_uSize;
        GfxResDiscard(a_pArena, pEntry);
        return true;
    }
    return false;
}
} // namespace

void* GfxResEntryGetData(GfxResEntry* a_pEntry)
{
    return a_pEntry + 1;
}

GfxResEntry* GfxResArenaAlloc(GfxResEntry** a_ppOwner, std::uint32_t a_uUserValue, std::uint32_t a_uSize,
                              void (*a_pfnDestroy)(GfxResEntry* a_pEntry))
{
    GfxResArena* pArena = GfxArena();
    if (!pArena)
        return nullptr;
    while (std::uint64_t(pArena->m_uInUse) + a_uSize > pArena->m_uCapacity)
    {
        if (!GfxResEvictOne(pArena))
        {
            if (a_ppOwner)
                *a_ppOwner = nullptr;
            GfxErrorSetCoreLocal(GfxErrArenaFull);
            return nullptr;
        }
    }
    GfxResEntry* pEntry = static_cast<GfxResEntry*>(GfxMalloc(sizeof(GfxResEntry) + a_uSize, 0x3040B));
    if (!pEntry)
        return nullptr;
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
}

int GfxResArenaEmpty()
{
    GfxResArena* pArena = GfxArena();
    if (!pArena)
        return 1;
    while (GfxResEvictOne(pArena))
    {
    }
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
    while (pArena->m_uInUse > pArena->m_uCapacity)
        if (!GfxResEvictOne(pArena))
            return 0;
    return 1;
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
    GfxResArenaEmpty();
    if (s_iGfxArenaOpenCount > 0)
        --s_iGfxArenaOpenCount;
    return a_pInstance;
}
