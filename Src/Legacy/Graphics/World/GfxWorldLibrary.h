#pragma once

#include "Kernel/Memory/oCLifeGuard.h"
#include "Legacy/Graphics/Core/GfxGuardedWalk.h"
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
    // Built when the tie is made, ended when it leaves its two lists (and
    // goes back to its pool): the entry anchor of the walks of a sector's or
    // an object's ties.
    oCLifeAnchor m_oLinked;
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

// The library's own: the whole destruction, whatever the world's marks say: its members taken
// out, its sectors and slots released, its memory freed (GfxWorldDestroy
// past its refusals; the read's own teardown of a world it built).
void GfxWorldTearDown(GfxWorld* a_pWorld);
// Every member of the world leaves it as its removal does (a removal may
// call out); the first step of GfxWorldTearDown, and of a failed read's
// release of a world a callback gave members.
void GfxWorldTakeOutMembers(GfxWorld* a_pWorld);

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

// How a walk of a list held by an owner that a visitor may destroy ended.
enum class GfxWorldWalkEnd
{
    Stopped,   // the visitor returned false
    Finished,  // every element was visited
    OwnerGone, // a visitor destroyed the list's owner: touch neither it nor the list
};

// Calls a_fnVisit(link) for every element of the list a_pHead, then (when
// a_pThenHead is not null) of the list a_pThenHead, in list order, as one
// GfxGuardedWalk: the elements linked in both lists when the walk begins are
// held by their entry anchors, a_fnEntry(link) (ended when the element leaves
// its list and when it is destroyed). So a visit may unlink or destroy any
// element (one not reached is passed over, also when another was built in
// its storage), link elements (they wait for the next walk), walk a list
// again (walks nest), or destroy a_rOwner's object, which holds the lists:
// the walk ends at once, touching nothing more, and says so.
template <typename TEntry, typename TVisit>
[[nodiscard]] GfxWorldWalkEnd GfxWorldLinkWalkTwoOwned(const oCLifeAnchor& a_rOwner, GfxLink* a_pHead, GfxLink* a_pThenHead,
                                                       TEntry a_fnEntry, TVisit a_fnVisit)
{
    const auto fnFirstOf = [](GfxLink* a_pList) { return a_pList && a_pList->m_pNext != a_pList ? a_pList->m_pNext : nullptr; };
    GfxLink* pFirst = fnFirstOf(a_pHead);
    if (!pFirst)
        pFirst = fnFirstOf(a_pThenHead);
    bool bStopped = false;
    const bool bOwnerAlive = GfxGuardedWalk(
        a_rOwner, pFirst,
        [a_pHead, a_pThenHead, fnFirstOf](GfxLink* a_pLink) -> GfxLink* {
            GfxLink* pNext = a_pLink->m_pNext;
            if (pNext == a_pHead)
                return fnFirstOf(a_pThenHead);
            return pNext == a_pThenHead ? nullptr : pNext;
        },
        [&a_fnEntry](GfxLink& a_rLink) -> const oCLifeAnchor& { return a_fnEntry(&a_rLink); },
        [&a_fnVisit, &bStopped](GfxLink& a_rLink) {
            if (a_fnVisit(&a_rLink))
                return true;
            bStopped = true;
            return false;
        });
    if (!bOwnerAlive)
        return GfxWorldWalkEnd::OwnerGone;
    return bStopped ? GfxWorldWalkEnd::Stopped : GfxWorldWalkEnd::Finished;
}

// The walk of one list.
template <typename TEntry, typename TVisit>
[[nodiscard]] GfxWorldWalkEnd GfxWorldLinkWalkOwned(const oCLifeAnchor& a_rOwner, GfxLink* a_pHead, TEntry a_fnEntry, TVisit a_fnVisit)
{
    return GfxWorldLinkWalkTwoOwned(a_rOwner, a_pHead, nullptr, a_fnEntry, a_fnVisit);
}
