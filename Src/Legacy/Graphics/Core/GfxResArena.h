#pragma once

#include "Kernel/Memory/oCLifeGuard.h"

#include <cstddef>
#include <cstdint>

// The resource arena: renderer-side data that may be thrown away and rebuilt,
// under a byte budget with least-recently-used eviction. Entries of the
// current frame sit in one list, older ones in the other; a frame flush moves
// the current frame's entries behind the older ones. Allocation evicts the
// oldest entries (the older list first) until the new one fits, as an
// emptying does: only entries present at its start, so when the entries a
// destroy callback allocates meanwhile keep the arena full, it fails as when
// nothing is left to evict (null, GfxErrArenaFull), and when a callback
// closes the arena (the engine stops) it answers null and touches nothing
// more. An allocation that has to evict clears its owner slot before the
// first destroy callback (one may delete what holds the slot) and writes it
// after them only with the entry made (GfxResArenaAlloc). Freeing or
// evicting an entry takes it out of its list and clears its owner slot while
// the slot names it, then calls its destroy callback (which may free the
// same entry again: that free does nothing), then gives its bytes back.
//
// Emptying the arena (GfxResArenaEmpty, or GfxResArenaSetSize shrinking it)
// goes over the entries present when it starts, oldest first: a destroy
// callback that frees or evicts entries not reached yet has them passed over
// (also one allocated in a freed one's storage), one that allocates has the
// new entries wait for the next call, and one that closes the arena (the
// engine stops) ends the emptying there.
struct GfxResEntry
{
    GfxResEntry* m_pNext;
    GfxResEntry* m_pPrev;
    std::uint32_t m_uSize; // bytes of data
    std::uint32_t m_uUserValue;
    GfxResEntry** m_ppOwner; // the slot cleared on eviction while it names the entry (before the callback)
    void (*m_pfnDestroy)(GfxResEntry* a_pEntry);
    oCLifeAnchor m_oEntry; // ended when the entry leaves its list
    // the data follows
};

struct GfxResArena
{
    std::uint32_t m_uCapacity;
    std::uint32_t m_uInUse;
    std::uint32_t m_uEvictedThisFrame; // bytes evicted from the current frame's list since the last flush
    GfxResEntry m_aHeads[2];            // the two circular lists (only the links are used)
    GfxResEntry* m_pOlder;              // head of the older entries
    GfxResEntry* m_pCurrent;            // head of the current frame's entries
    std::uint32_t m_uFlushes;           // frame flushes since the arena opened
    oCLifeAnchor m_oLife;               // ended when the arena closes
};

// The entry's data (behind its header).
void* GfxResEntryGetData(GfxResEntry* a_pEntry);

// Allocates an entry of a_uSize bytes in the current frame's list and, with
// an owner slot, writes it there. a_pHolder is the life of what holds the
// slot (null for none, or for no slot). When the entry does not fit at once
// the eviction's destroy callbacks run first, with the slot cleared and the
// holder's life guarded: the answer is null (nothing more written) when the
// holder went meanwhile (also when another was built in its storage), when a
// callback gave the slot an entry of its own (the slot keeps it), when the
// room cannot be made or a callback closed the arena; a slot without a
// holder's life is refused such an allocation (null, GfxErrArenaFull).
[[nodiscard]] GfxResEntry* GfxResArenaAlloc(GfxResEntry** a_ppOwner, const oCLifeAnchor* a_pHolder,
                                            std::uint32_t a_uUserValue, std::uint32_t a_uSize,
                                            void (*a_pfnDestroy)(GfxResEntry* a_pEntry));
int GfxResArenaFree(GfxResEntry* a_pEntry);
// Before the memory of a_uBytes at a_pMemory is freed: every entry whose
// owner slot lies in it is left to the arena with no owner (evicted in its
// turn, nothing written there). Calls nothing out.
void GfxResArenaDisownWithin(const void* a_pMemory, std::size_t a_uBytes);
void GfxResArenaFlushFrame();
int GfxResArenaEmpty();
// Before the arena module opens, stores the size for its next open; after,
// sets the capacity and evicts the entries present, oldest first, until the
// bytes in use fit (0 when they do not fit once those are gone, entries a
// destroy callback allocated being left, or when a callback closed the arena).
[[nodiscard]] int GfxResArenaSetSize(std::uint32_t a_uBytes);
std::uint32_t GfxResArenaGetSize();
std::uint32_t GfxResArenaGetWorkingSize();
void GfxResArenaInitRecord(GfxResArena* a_pArena, std::uint32_t a_uCapacity);

void* GfxResArenaModuleOpen(void* a_pInstance, std::int32_t a_iOffset, std::int32_t a_iSize);
void* GfxResArenaModuleClose(void* a_pInstance, std::int32_t a_iOffset, std::int32_t a_iSize);
