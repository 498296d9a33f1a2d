#pragma once

#include <cstddef>
#include <cstdint>

// Memory of the graphics library: every allocation goes through the memory
// function table of the current engine instance and carries a 32-bit hint:
//   bits 0-15  what the block is for (a chunk type or the owning module's id),
//   bits 16-23 lifetime (1 function, 3 object, 4 global),
//   bit 24     the block may later be resized.
// The default functions (and the host's) ignore the hint.
//
// Fixed-size records come from free lists. The engine installs the plain
// free-list pair (every entry is one allocation of the entry size); the
// pooled pair (blocks with a bitmap of used entries) is offered as
// GfxFreeListAllocPooled / GfxFreeListFreePooled for a host that wants it.

inline constexpr std::uint32_t GfxHintFunction = 0x10000;
inline constexpr std::uint32_t GfxHintObject = 0x30000;
inline constexpr std::uint32_t GfxHintGlobal = 0x40000;
inline constexpr std::uint32_t GfxHintResizable = 0x1000000;
inline constexpr std::uint32_t GfxHintLifetimeMask = 0xF0000;

struct GfxMemoryFunctions
{
    void* (*m_pfnAlloc)(std::size_t a_uSize, std::uint32_t a_uHint);
    void (*m_pfnFree)(void* a_pMemory);
    void* (*m_pfnResize)(void* a_pMemory, std::size_t a_uSize, std::uint32_t a_uHint);
    void* (*m_pfnZeroAlloc)(std::size_t a_uCount, std::size_t a_uSize, std::uint32_t a_uHint);
};

struct GfxLink
{
    GfxLink* m_pNext;
    GfxLink* m_pPrev;
};

// The circular lists every part of the library keeps: a head (or a link in
// no list) points at itself.
inline void GfxLinkInit(GfxLink* a_pHead)
{
    a_pHead->m_pNext = a_pHead;
    a_pHead->m_pPrev = a_pHead;
}
inline void GfxLinkAddFront(GfxLink* a_pHead, GfxLink* a_pLink)
{
    a_pLink->m_pNext = a_pHead->m_pNext;
    a_pLink->m_pPrev = a_pHead;
    a_pHead->m_pNext->m_pPrev = a_pLink;
    a_pHead->m_pNext = a_pLink;
}
inline void GfxLinkAddBack(GfxLink* a_pHead, GfxLink* a_pLink)
{
    a_pLink->m_pPrev = a_pHead->m_pPrev;
    a_pLink->m_pNext = a_pHead;
    a_pHead->m_pPrev->m_pNext = a_pLink;
    a_pHead->m_pPrev = a_pLink;
}
// Out of its list, pointing at itself.
inline void GfxLinkRemove(GfxLink* a_pLink)
{
    a_pLink->m_pPrev->m_pNext = a_pLink->m_pNext;
    a_pLink->m_pNext->m_pPrev = a_pLink->m_pPrev;
    GfxLinkInit(a_pLink);
}
inline bool GfxLinkIsEmpty(const GfxLink* a_pHead)
{
    return a_pHead->m_pNext == a_pHead;
}

// A free list. Entry size is rounded up to the alignment; blocks (pooled form
// only) hold the links, a bitmap of used entries (most significant bit of byte
// 0 = entry 0) and the entries.
struct GfxFreeList
{
    std::uint32_t m_uEntrySize;
    std::uint32_t m_uEntriesPerBlock;
    std::uint32_t m_uBitmapBytes;
    std::uint32_t m_uAlignment;
    GfxLink m_oBlocks;    // circular list of blocks, oldest first
    std::uint32_t m_uFlags; // GfxFreeListCallerRecord, GfxFreeListReleaseEmpty
    GfxLink m_oAllLists;  // link in the library's list of every free list
};

inline constexpr std::uint32_t GfxFreeListCallerRecord = 0x1; // the record belongs to the caller
inline constexpr std::uint32_t GfxFreeListReleaseEmpty = 0x2; // a block whose entries are all free goes at once

// Opens the free-list system, then copies the table (or installs the
// defaults: the standard library's allocate, free, resize and zero-allocate).
int GfxMemoryOpen(const GfxMemoryFunctions* a_pFunctions);
void GfxMemoryClose();
GfxMemoryFunctions* GfxMemoryGetFunctions();

// Allocation through the current instance's table. GfxMalloc records
// E_GFX_NOMEM when it fails.
void* GfxMalloc(std::size_t a_uSize, std::uint32_t a_uHint);
void GfxFree(void* a_pMemory);
void* GfxRealloc(void* a_pMemory, std::size_t a_uSize, std::uint32_t a_uHint);
void* GfxCalloc(std::size_t a_uCount, std::size_t a_uSize, std::uint32_t a_uHint);
// A text buffer of its owner's (search paths): grows to at least a_uSize
// bytes; false (E_GFX_NOMEM) when it cannot, the buffer then unchanged.
bool GfxTextBufferGrow(char*& a_rpBuffer, std::uint32_t& a_ruCapacity, std::size_t a_uSize, std::uint32_t a_uHint);
// Copies a_pText (null: the empty text) into the buffer, grown as needed.
bool GfxTextBufferSet(char*& a_rpBuffer, std::uint32_t& a_ruCapacity, const char* a_pText, std::uint32_t a_uHint);

// Creates a free list; alignment 0 means 4. With a caller's record the record
// is used in place and never freed. Blocks are taken at creation only while
// preallocation is on (GfxEngineInit turns it off). Null on failure.
GfxFreeList* GfxFreeListCreate(std::uint32_t a_uEntrySize, std::uint32_t a_uEntriesPerBlock, std::uint32_t a_uAlignment,
                               std::uint32_t a_uPrealloc, GfxFreeList* a_pRecord, std::uint32_t a_uHint);
// The same, for callers that give the entries per block first.
GfxFreeList* GfxFreeListCreateByCount(std::uint32_t a_uEntriesPerBlock, std::uint32_t a_uEntrySize, std::uint32_t a_uAlignment,
                                      std::uint32_t a_uPrealloc, GfxFreeList* a_pRecord, std::uint32_t a_uHint);
GfxFreeList* GfxFreeListCreateSimple(std::uint32_t a_uEntrySize, std::uint32_t a_uEntriesPerBlock, std::uint32_t a_uHint);
// Unlinks the free list from the list of all free lists, frees its blocks and
// returns its record unless the caller owns it. Null is ignored.
void GfxFreeListDestroy(GfxFreeList* a_pList);

// A module whose engine instance holds one free list of fixed-size entries in
// its slot (the stream and named-section modules): the slot's offset, how many
// opens are not closed yet, the list's block parameters and its record.
struct GfxListModule
{
    std::uint32_t m_uEntrySize;
    std::uint32_t m_uHint;
    std::int32_t m_iOffset = -1;
    std::int32_t m_iOpenCount = 0;
    std::uint32_t m_uEntriesPerBlock = 16;
    std::uint32_t m_uPrealloc = 1;
    GfxFreeList m_oRecord{};
};
// The module's list; null while it is not open.
GfxFreeList* GfxListModuleList(const GfxListModule& a_rModule);
// Makes the list into the instance's slot at a_iOffset; null, with nothing
// changed, when the list cannot be made.
void* GfxListModuleOpen(GfxListModule& a_rModule, void* a_pInstance, std::int32_t a_iOffset);
// Destroys the list in the slot and empties the slot.
void* GfxListModuleClose(GfxListModule& a_rModule, void* a_pInstance, std::int32_t a_iOffset);
// The block parameters of lists made from now on (0 entries per block: 16).
void GfxListModuleSetParams(GfxListModule& a_rModule, std::uint32_t a_uEntriesPerBlock, std::uint32_t a_uPrealloc);

// The engine's free-list pair (plain unless a host installs the pooled one).
void* GfxFreeListAlloc(GfxFreeList* a_pList, std::uint32_t a_uHint);
GfxFreeList* GfxFreeListFree(GfxFreeList* a_pList, void* a_pEntry);

// Pooled form: the first free entry of the last block that has one, else a
// new block; null when memory fails.
void* GfxFreeListAllocPooled(GfxFreeList* a_pList, std::uint32_t a_uHint);
// Null when the entry lies in none of the free list's blocks (nothing changes).
GfxFreeList* GfxFreeListFreePooled(GfxFreeList* a_pList, void* a_pEntry);
// Releases every block whose entries are all free: the count released times
// the entry size.
std::uint32_t GfxFreeListPurge(GfxFreeList* a_pList);
std::uint32_t GfxFreeListPurgeAll();
// Calls a_pfnCallback(entry, data) for every used entry of a pooled free list.
void GfxFreeListForAllUsed(GfxFreeList* a_pList, void (*a_pfnCallback)(void* a_pEntry, void* a_pData), void* a_pData);
void GfxFreeListPreallocOff();
void GfxFreeListPreallocOn();

int GfxFreeListSystemOpen();
void GfxFreeListSystemClose();
// The pool of growable-array records (GfxArray).
GfxFreeList* GfxFreeListGetArrayPool();
