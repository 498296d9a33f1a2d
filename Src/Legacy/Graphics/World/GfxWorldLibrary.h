#pragma once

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

// Calls a_fnVisit(link) for every element of the list from the front; a
// marker after the current element keeps the place, so the visitor may
// remove the element it gets. Stops when the visitor returns false; true
// when the walk reached the end.
template <typename TVisit>
bool GfxWorldLinkWalk(GfxLink* a_pHead, TVisit a_fnVisit)
{
    GfxLink oMarker;
    for (GfxLink* pLink = a_pHead->m_pNext; pLink != a_pHead;)
    {
        oMarker.m_pPrev = pLink;
        oMarker.m_pNext = pLink->m_pNext;
        pLink->m_pNext->m_pPrev = &oMarker;
        pLink->m_pNext = &oMarker;
        const bool bGoOn = a_fnVisit(pLink);
        GfxLink* pNext = oMarker.m_pNext;
        oMarker.m_pPrev->m_pNext = oMarker.m_pNext;
        oMarker.m_pNext->m_pPrev = oMarker.m_pPrev;
        if (!bGoOn)
            return false;
        pLink = pNext;
    }
    return true;
}
