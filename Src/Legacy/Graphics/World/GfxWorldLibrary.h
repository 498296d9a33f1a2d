#pragma once

#include "Kernel/Memory/oCLifeGuard.h"
#include "Legacy/Graphics/Core/GfxMemory.h"

#include <cstdint>

// The world library (materials, meshes, geometry, atomics and models, lights,
// worlds and world sectors, and the links between objects and worlds) joins
// the engine through global extensions whose constructor and destructor are
// its modules' opens and closes, and through extension slots of the object
// registries. GfxWorldLibraryAttach registers all of it once, after
// GfxEngineInit and before GfxEngineOpen; 1 on success (registrations made
// before a failure stay).

struct GfxWorld;
struct GfxWorldSector;

int GfxWorldLibraryAttach();
// The world module and the per-object world slots (part of the attach).
int GfxWorldAttach();

// An object's place in one sector: in the sector's list of atomics (or
// lights) and in the object's list of sectors at once.
struct GfxWorldTie
{
    GfxLink m_oSectorLink;
    void* m_pObject; // GfxAtomic or GfxLight
    GfxLink m_oObjectLink;
    GfxWorldSector* m_pSector;
};

// The world module's slot (0x509).
struct GfxWorldModule
{
    GfxFreeList* m_pAtomicTies;
    GfxFreeList* m_pLightTies;
    std::int32_t m_iEnumerationStamp; // raised by every walk over a camera's view
};
// Null while the module is not open.
GfxWorldModule* GfxWorldModuleGet();
void GfxWorldSetAtomicTieFreeListParams(std::uint32_t a_uBlocksPerPage, std::uint32_t a_uPagesToPrealloc);
void GfxWorldSetLightTieFreeListParams(std::uint32_t a_uBlocksPerPage, std::uint32_t a_uPagesToPrealloc);
void* GfxWorldModuleOpen(void* a_pInstance, std::int32_t a_iOffset, std::int32_t a_iSize);
void* GfxWorldModuleClose(void* a_pInstance, std::int32_t a_iOffset, std::int32_t a_iSize);

// An entry of the world list: the world and the size of its allocation (the
// world registry's size for a world whose sectors are allocated one by one).
struct GfxWorldListEntry
{
    GfxWorld* m_pWorld;
    std::uint32_t m_uBlockSize;
    GfxLink m_oLink;
};

// The world-list module's slot (0x507): the pool of list entries and the
// list of registered worlds, newest first.
struct GfxWorldListModule
{
    GfxFreeList* m_pEntries;
    GfxLink m_oWorlds;
};
GfxWorldListModule* GfxWorldListModuleGet();
void* GfxWorldListModuleOpen(void* a_pInstance, std::int32_t a_iOffset, std::int32_t a_iSize);
void* GfxWorldListModuleClose(void* a_pInstance, std::int32_t a_iOffset, std::int32_t a_iSize);

// Offsets of the world slots (0x509) of cameras, atomics, models and lights,
// -1 before the attach.
struct GfxWorldSlotOffsets
{
    std::int32_t m_iCamera = -1;
    std::int32_t m_iAtomic = -1;
    std::int32_t m_iModel = -1;
    std::int32_t m_iLight = -1;
};
const GfxWorldSlotOffsets& GfxWorldGetSlotOffsets();

// A walk's marker link, chained to the markers of the walks under way on this
// thread when it began: a walk nested in a visitor (of the same list or
// another) meets those markers and passes over them instead of handing them
// on as elements.
struct GfxWorldLinkWalkMarker
{
    GfxLink m_oLink;
    const GfxWorldLinkWalkMarker* m_pOuter;
};
inline thread_local const GfxWorldLinkWalkMarker* g_pGfxWorldLinkWalkInnermost = nullptr;

// The first link from a_pLink on that is the head or an element, not the
// marker of a walk that a_pOuter chains.
inline GfxLink* GfxWorldLinkWalkSkipMarkers(GfxLink* a_pLink, const GfxLink* a_pHead, const GfxWorldLinkWalkMarker* a_pOuter)
{
    while (a_pOuter && a_pLink != a_pHead)
    {
        const GfxWorldLinkWalkMarker* pMarker = a_pOuter;
        while (pMarker && &pMarker->m_oLink != a_pLink)
            pMarker = pMarker->m_pOuter;
        if (!pMarker)
            break;
        a_pLink = a_pLink->m_pNext;
    }
    return a_pLink;
}

// How a walk of a list held by an owner that a visitor may destroy ended.
enum class GfxWorldWalkEnd
{
    Stopped,   // the visitor returned false
    Finished,  // every element was visited
    OwnerGone, // a visitor destroyed the list's owner: touch neither it nor the list
};

// Calls a_fnVisit(link) for every element of the list from the front; a
// marker after the current element keeps the place, so the visitor may
// remove the element it gets, and may walk the same list again (each walk
// passes over the others' markers). a_rOwner is the life anchor of the
// object that holds the list: when a visit destroys it, the walk ends at once
// without touching its marker (it lay in the freed storage) and says so.
// The visitor must not throw: the marker would stay in the list and in the
// chain.
template <typename TVisit>
[[nodiscard]] GfxWorldWalkEnd GfxWorldLinkWalkOwned(const oCLifeAnchor& a_rOwner, GfxLink* a_pHead, TVisit a_fnVisit)
{
    oCLifeGuard oOwner(a_rOwner);
    GfxWorldLinkWalkMarker oMarker;
    oMarker.m_pOuter = g_pGfxWorldLinkWalkInnermost;
    g_pGfxWorldLinkWalkInnermost = &oMarker;
    GfxLink* const pMark = &oMarker.m_oLink;
    for (GfxLink* pLink = GfxWorldLinkWalkSkipMarkers(a_pHead->m_pNext, a_pHead, oMarker.m_pOuter); pLink != a_pHead;)
    {
        pMark->m_pPrev = pLink;
        pMark->m_pNext = pLink->m_pNext;
        pLink->m_pNext->m_pPrev = pMark;
        pLink->m_pNext = pMark;
        const bool bGoOn = a_fnVisit(pLink);
        if (!oOwner.IsAlive())
        {
            g_pGfxWorldLinkWalkInnermost = oMarker.m_pOuter;
            return GfxWorldWalkEnd::OwnerGone;
        }
        GfxLink* pNext = pMark->m_pNext;
        pMark->m_pPrev->m_pNext = pMark->m_pNext;
        pMark->m_pNext->m_pPrev = pMark->m_pPrev;
        if (!bGoOn)
        {
            g_pGfxWorldLinkWalkInnermost = oMarker.m_pOuter;
            return GfxWorldWalkEnd::Stopped;
        }
        pLink = GfxWorldLinkWalkSkipMarkers(pNext, a_pHead, oMarker.m_pOuter);
    }
    g_pGfxWorldLinkWalkInnermost = oMarker.m_pOuter;
    return GfxWorldWalkEnd::Finished;
}

// The same walk of a list whose owner outlives every visit (the visitor must
// not destroy it). Stops when the visitor returns false; true when the walk
// reached the end.
template <typename TVisit>
bool GfxWorldLinkWalk(GfxLink* a_pHead, TVisit a_fnVisit)
{
    const oCLifeAnchor oNoOwner;
    return GfxWorldLinkWalkOwned(oNoOwner, a_pHead, a_fnVisit) == GfxWorldWalkEnd::Finished;
}

// The first element of the list that is not the marker of a walk under way
// on this thread; the head when there is none. For code that empties a list
// while walks of it may be under way (an owner destroyed from a visitor).
inline GfxLink* GfxWorldLinkFirstElement(GfxLink* a_pHead)
{
    return GfxWorldLinkWalkSkipMarkers(a_pHead->m_pNext, a_pHead, g_pGfxWorldLinkWalkInnermost);
}
