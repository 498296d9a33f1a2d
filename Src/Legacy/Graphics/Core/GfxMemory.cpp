/*
 * Routes the library's heap requests through the current engine instance's function table and
 * builds pools of fixed-size records on top of it. GfxMemoryOpen installs the table first and then
 * opens the free-list system; GfxMemoryClose takes down each list still linked. A list links its
 * blocks, and a global circular list links the lists, which lets purging and closing reach them
 * without their owners. Entries are taken and returned through the engine's function pair, so a
 * list's block chain fills on demand only when the pooled pair is in use. The file-level state has
 * no lock, so callers must serialise access.
 */
#include "Legacy/Graphics/Core/GfxMemory.h"

#include "Legacy/Graphics/Core/GfxArray.h"
#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Core/GfxError.h"

#include <cstdlib>
#include <cstring>

namespace
{
void* GfxDefaultAlloc(std::size_t a_uSize, std::uint32_t)
{
    // A size of 0 asks for 1 byte because malloc(0) may return null, which GfxMalloc would record
    // as out of memory.
    return std::malloc(a_uSize ? a_uSize : 1);
}
void GfxDefaultFree(void* a_pMemory)
{
    std::free(a_pMemory);
}
void* GfxDefaultResize(void* a_pMemory, std::size_t a_uSize, std::uint32_t)
{
    // With size 0, realloc may free the block and return null; asking for 1 byte keeps null
    // meaning failure alone, with the old block still valid.
    return std::realloc(a_pMemory, a_uSize ? a_uSize : 1);
}
void* GfxDefaultZeroAlloc(std::size_t a_uCount, std::size_t a_uSize, std::uint32_t)
{
    return std::calloc(a_uCount ? a_uCount : 1, a_uSize ? a_uSize : 1);
}
constexpr GfxMemoryFunctions s_oGfxDefaultMemory{&GfxDefaultAlloc, &GfxDefaultFree, &GfxDefaultResize,
                                                 &GfxDefaultZeroAlloc};

// Every free list of the library, newest first (a circular list of their
// m_oAllLists links).
GfxLink s_oGfxAllFreeLists{&s_oGfxAllFreeLists, &s_oGfxAllFreeLists};
// Set only when GfxFreeListSystemOpen succeeds, so closing after a failed open, or closing twice,
// does nothing.
bool s_bGfxFreeListSystemOpen = false;
bool s_bGfxFreeListPrealloc = true;
GfxFreeList s_oGfxFreeListRecords;
// While null, GfxFreeListCreate takes new records from GfxMalloc and GfxFreeListDestroy gives them
// back with GfxFree; otherwise both use this list.
GfxFreeList* s_pGfxFreeListRecords = nullptr;
GfxFreeList s_oGfxArrayRecords;
GfxFreeList* s_pGfxArrayRecords = nullptr;

// Stands in for a requested alignment of 0. With 8-byte pointers an entry size of 20 then becomes
// 24.
constexpr std::uint32_t GfxDefaultAlignment = alignof(void*);

// Steps back from the link embedded in a record to the record itself, so it must only be given
// m_oAllLists links, never the list head.
GfxFreeList* GfxFreeListOfAllLink(GfxLink* a_pLink)
{
    return reinterpret_cast<GfxFreeList*>(reinterpret_cast<unsigned char*>(a_pLink) - offsetof(GfxFreeList, m_oAllLists));
}

std::uintptr_t GfxAlignUp(std::uintptr_t a_uValue, std::uint32_t a_uAlignment)
{
    // Rounds up by integer division: 13 with alignment 8 gives (13 + 7) / 8 * 8 = 16, and 16 stays
    // 16. An alignment of 0 would divide by zero, which is why GfxFreeListCreate replaces it
    // first.
    return (a_uValue + a_uAlignment - 1) / a_uAlignment * a_uAlignment;
}

std::size_t GfxFreeListBlockSize(const GfxFreeList* a_pList)
{
    // The alignment - 1 spare bytes let GfxFreeListFirstEntry move the entries up to an aligned
    // address wherever the block lands. With 8-byte pointers, 16 entries of 24 bytes at alignment
    // 8 take 16 + 2 + 7 + 384 = 409 bytes.
    return sizeof(GfxLink) + a_pList->m_uBitmapBytes + (a_pList->m_uAlignment - 1)
           + std::size_t(a_pList->m_uEntriesPerBlock) * a_pList->m_uEntrySize;
}
std::uint8_t* GfxFreeListBitmap(GfxLink* a_pBlock)
{
    return reinterpret_cast<std::uint8_t*>(a_pBlock + 1);
}
std::uint8_t* GfxFreeListFirstEntry(const GfxFreeList* a_pList, GfxLink* a_pBlock)
{
    // The offset depends on the block's address, so it is worked out afresh from the block each
    // time. A block at 0x1000 with 16-byte links and a 2-byte bitmap ends its bitmap at 0x1012,
    // and its entries start at 0x1018 for alignment 8.
    return reinterpret_cast<std::uint8_t*>(
        GfxAlignUp(reinterpret_cast<std::uintptr_t>(GfxFreeListBitmap(a_pBlock) + a_pList->m_uBitmapBytes),
                   a_pList->m_uAlignment));
}
bool GfxFreeListBlockEmpty(const GfxFreeList* a_pList, GfxLink* a_pBlock)
{
    const std::uint8_t* pBitmap = GfxFreeListBitmap(a_pBlock);
    for (std::uint32_t i = 0; i < a_pList->m_uBitmapBytes; ++i)
        if (pBitmap[i])
            return false;
    return true;
}
GfxLink* GfxFreeListNewBlock(GfxFreeList* a_pList, std::uint32_t a_uHint)
{
    GfxLink* pBlock = static_cast<GfxLink*>(GfxMalloc(GfxFreeListBlockSize(a_pList), a_uHint));
    if (!pBlock)
        return nullptr;
    // Only the bitmap is cleared; entries keep whatever the allocator left in them. The block's
    // links are also unset until the caller adds it to a list.
    std::memset(GfxFreeListBitmap(pBlock), 0, a_pList->m_uBitmapBytes);
    return pBlock;
}
void GfxFreeListFreeBlocks(GfxFreeList* a_pList)
{
    GfxLink* pHead = &a_pList->m_oBlocks;
    while (pHead->m_pNext != pHead)
    {
        GfxLink* pBlock = pHead->m_pNext;
        // Unlinking makes the next block the head's first, so the loop ends when the head points
        // at itself. Entries still in use go with their blocks.
        GfxLinkRemove(pBlock);
        GfxFree(pBlock);
    }
}
} // namespace

int GfxMemoryOpen(const GfxMemoryFunctions* a_pFunctions)
{
    g_pGfxEngine->m_oMemory = a_pFunctions ? *a_pFunctions : s_oGfxDefaultMemory;
    if (!g_pGfxEngine->m_oMemory.m_pfnAlloc || !g_pGfxEngine->m_oMemory.m_pfnFree
        || !g_pGfxEngine->m_oMemory.m_pfnResize || !g_pGfxEngine->m_oMemory.m_pfnZeroAlloc)
    {
        // A host table lacking one of the four functions is refused whole, and the defaults are
        // left in place so that the instance still has a complete table after the failure.
        g_pGfxEngine->m_oMemory = s_oGfxDefaultMemory;
        return 0;
    }
    return GfxFreeListSystemOpen();
}

void GfxMemoryClose()
{
    GfxFreeListSystemClose();
}

GfxMemoryFunctions* GfxMemoryGetFunctions()
{
    return &g_pGfxEngine->m_oMemory;
}

void* GfxMalloc(std::size_t a_uSize, std::uint32_t a_uHint)
{
    // A missing allocate function counts as a failed allocation. GfxRealloc and GfxCalloc call
    // their table entries unchecked and so need an installed table.
    void* pMemory = g_pGfxEngine->m_oMemory.m_pfnAlloc ? g_pGfxEngine->m_oMemory.m_pfnAlloc(a_uSize, a_uHint) : nullptr;
    if (!pMemory)
        GfxErrorSetCode(E_GFX_NOMEM);
    return pMemory;
}

void GfxFree(void* a_pMemory)
{
    // Null is filtered here, so a host's free function never receives it from this call.
    if (a_pMemory)
        g_pGfxEngine->m_oMemory.m_pfnFree(a_pMemory);
}

void* GfxRealloc(void* a_pMemory, std::size_t a_uSize, std::uint32_t a_uHint)
{
    void* pMemory = g_pGfxEngine->m_oMemory.m_pfnResize(a_pMemory, a_uSize, a_uHint);
    if (!pMemory)
        GfxErrorSetCode(E_GFX_NOMEM);
    return pMemory;
}

bool GfxTextBufferGrow(char*& a_rpBuffer, std::uint32_t& a_ruCapacity, std::size_t a_uSize, std::uint32_t a_uHint)
{
    if (a_uSize <= a_ruCapacity)
        return true;
    // The capacity is kept in 32 bits; this limit ensures that the cast below cannot cut the size
    // short.
    if (a_uSize > 0x7FFFFFFF)
    {
        GfxErrorSetCode(E_GFX_NOMEM);
        return false;
    }
    // The result goes to a local first, because overwriting the caller's pointer with null would
    // lose the old block. Growth is to exactly a_uSize, with no spare room.
    auto* pGrown = static_cast<char*>(GfxRealloc(a_rpBuffer, a_uSize, a_uHint));
    if (!pGrown)
        return false;
    a_rpBuffer = pGrown;
    a_ruCapacity = std::uint32_t(a_uSize);
    return true;
}

bool GfxTextBufferSet(char*& a_rpBuffer, std::uint32_t& a_ruCapacity, const char* a_pText, std::uint32_t a_uHint)
{
    const char* pText = a_pText ? a_pText : "";
    const std::size_t uSize = std::strlen(pText) + 1;
    if (!GfxTextBufferGrow(a_rpBuffer, a_ruCapacity, uSize, a_uHint))
        return false;
    // memmove allows a_pText to lie inside the buffer itself. Such a text, terminator included,
    // already fits the capacity, so the buffer has not been moved beneath it.
    std::memmove(a_rpBuffer, pText, uSize);
    return true;
}

void* GfxCalloc(std::size_t a_uCount, std::size_t a_uSize, std::uint32_t a_uHint)
{
    void* pMemory = g_pGfxEngine->m_oMemory.m_pfnZeroAlloc(a_uCount, a_uSize, a_uHint);
    if (!pMemory)
        GfxErrorSetCode(E_GFX_NOMEM);
    return pMemory;
}

GfxFreeList* GfxFreeListCreate(std::uint32_t a_uEntrySize, std::uint32_t a_uEntriesPerBlock, std::uint32_t a_uAlignment,
                               std::uint32_t a_uPrealloc, GfxFreeList* a_pRecord, std::uint32_t a_uHint)
{
    // The bit test passes powers of two and 0: 8 & 7 is 0, while 12 & 11 is 8 and is refused.
    if (a_uEntrySize == 0 || a_uEntriesPerBlock == 0 || (a_uAlignment & (a_uAlignment - 1)) != 0)
    {
        GfxErrorSetCode(E_GFX_BADPARAM);
        return nullptr;
    }
    GfxFreeList* pList = a_pRecord;
    std::uint32_t uFlags = GfxFreeListCallerRecord | GfxFreeListReleaseEmpty;
    if (!pList)
    {
        // Only the lifetime bits of the hint apply to the record, since the purpose bits describe
        // the entries: 0x40412 becomes 0x40000.
        pList = static_cast<GfxFreeList*>(
            s_pGfxFreeListRecords ? g_pGfxEngine->m_pfnFreeListAlloc(s_pGfxFreeListRecords, a_uHint & GfxHintLifetimeMask)
                                  : GfxMalloc(sizeof(GfxFreeList), a_uHint & GfxHintLifetimeMask));
        if (!pList)
            return nullptr;
        uFlags = GfxFreeListReleaseEmpty;
    }
    pList->m_uAlignment = a_uAlignment ? a_uAlignment : GfxDefaultAlignment;
    pList->m_uEntrySize = std::uint32_t(GfxAlignUp(a_uEntrySize, pList->m_uAlignment));
    pList->m_uEntriesPerBlock = a_uEntriesPerBlock;
    pList->m_uBitmapBytes = (a_uEntriesPerBlock + 7) / 8;
    pList->m_uFlags = uFlags;
    GfxLinkInit(&pList->m_oBlocks);
    // The record must point at itself before preallocation, because a failure there calls
    // GfxFreeListDestroy, which unlinks it. Removing a self-linked record changes nothing else.
    GfxLinkInit(&pList->m_oAllLists);
    if (s_bGfxFreeListPrealloc)
    {
        // With preallocation off the list starts without blocks, and GfxFreeListAllocPooled makes
        // the first one when it is needed.
        for (std::uint32_t i = 0; i < a_uPrealloc; ++i)
        {
            GfxLink* pBlock = GfxFreeListNewBlock(pList, a_uHint);
            if (!pBlock)
            {
                GfxFreeListDestroy(pList);
                return nullptr;
            }
            GfxLinkAddFront(&pList->m_oBlocks, pBlock);
        }
    }
    GfxLinkAddFront(&s_oGfxAllFreeLists, &pList->m_oAllLists);
    return pList;
}

GfxFreeList* GfxFreeListCreateByCount(std::uint32_t a_uEntriesPerBlock, std::uint32_t a_uEntrySize, std::uint32_t a_uAlignment,
                                      std::uint32_t a_uPrealloc, GfxFreeList* a_pRecord, std::uint32_t a_uHint)
{
    return GfxFreeListCreate(a_uEntrySize, a_uEntriesPerBlock, a_uAlignment, a_uPrealloc, a_pRecord, a_uHint);
}

GfxFreeList* GfxFreeListCreateSimple(std::uint32_t a_uEntrySize, std::uint32_t a_uEntriesPerBlock, std::uint32_t a_uHint)
{
    return GfxFreeListCreate(a_uEntrySize, a_uEntriesPerBlock, 0, 1, nullptr, a_uHint);
}

void GfxFreeListDestroy(GfxFreeList* a_pList)
{
    if (!a_pList)
        return;
    GfxLinkRemove(&a_pList->m_oAllLists);
    GfxFreeListFreeBlocks(a_pList);
    if (a_pList->m_uFlags & GfxFreeListCallerRecord)
        return;
    // Mirrors the choice made in GfxFreeListCreate, so a record must be destroyed under the same
    // records list it was created under. The records list is never treated as an entry of itself.
    if (s_pGfxFreeListRecords && a_pList != s_pGfxFreeListRecords)
        g_pGfxEngine->m_pfnFreeListFree(s_pGfxFreeListRecords, a_pList);
    else
        GfxFree(a_pList);
}

GfxFreeList* GfxListModuleList(const GfxListModule& a_rModule)
{
    // The count guards the offset, which is -1 until the first successful open.
    return a_rModule.m_iOpenCount > 0 ? *GfxEngineSlot<GfxFreeList*>(a_rModule.m_iOffset) : nullptr;
}

void* GfxListModuleOpen(GfxListModule& a_rModule, void* a_pInstance, std::int32_t a_iOffset)
{
    GfxFreeList* pList = GfxFreeListCreate(a_rModule.m_uEntrySize, a_rModule.m_uEntriesPerBlock, 0,
                                           a_rModule.m_uPrealloc, &a_rModule.m_oRecord, a_rModule.m_uHint);
    if (!pList)
        return nullptr;
    // The offset, slot and count change only after the list exists, so a failed open leaves the
    // module as it was.
    a_rModule.m_iOffset = a_iOffset;
    *reinterpret_cast<GfxFreeList**>(static_cast<unsigned char*>(a_pInstance) + a_iOffset) = pList;
    ++a_rModule.m_iOpenCount;
    return a_pInstance;
}

void* GfxListModuleClose(GfxListModule& a_rModule, void* a_pInstance, std::int32_t a_iOffset)
{
    auto** ppList = reinterpret_cast<GfxFreeList**>(static_cast<unsigned char*>(a_pInstance) + a_iOffset);
    // The list uses the module's own m_oRecord, so destroying it frees the blocks but not the
    // record, which the next open fills again.
    GfxFreeListDestroy(*ppList);
    *ppList = nullptr;
    if (a_rModule.m_iOpenCount > 0)
        --a_rModule.m_iOpenCount;
    return a_pInstance;
}

void GfxListModuleSetParams(GfxListModule& a_rModule, std::uint32_t a_uEntriesPerBlock, std::uint32_t a_uPrealloc)
{
    // Zero must not get through: GfxFreeListCreate rejects it, and the module would then fail to
    // open.
    a_rModule.m_uEntriesPerBlock = a_uEntriesPerBlock ? a_uEntriesPerBlock : 16;
    a_rModule.m_uPrealloc = a_uPrealloc;
}

void* GfxFreeListAlloc(GfxFreeList* a_pList, std::uint32_t a_uHint)
{
    return g_pGfxEngine->m_pfnFreeListAlloc(a_pList, a_uHint);
}

GfxFreeList* GfxFreeListFree(GfxFreeList* a_pList, void* a_pEntry)
{
    return g_pGfxEngine->m_pfnFreeListFree(a_pList, a_pEntry);
}

void* GfxFreeListAllocPooled(GfxFreeList* a_pList, std::uint32_t a_uHint)
{
    GfxLink* pHead = &a_pList->m_oBlocks;
    // Searches from the back, where this function adds new blocks; preallocated blocks were put at
    // the front.
    for (GfxLink* pBlock = pHead->m_pPrev; pBlock != pHead; pBlock = pBlock->m_pPrev)
    {
        std::uint8_t* pBitmap = GfxFreeListBitmap(pBlock);
        std::uint32_t uIndex = 0;
        for (std::uint32_t uByte = 0; uByte < a_pList->m_uBitmapBytes; ++uByte, uIndex = uByte * 8)
        {
            if (pBitmap[uByte] == 0xFF)
                continue;
            // The index bound keeps unused bits of the last byte from being handed out. With 20
            // entries the bitmap has 3 bytes, and only the top 4 bits of the last stand for
            // entries, so that byte never reaches 0xFF.
            for (std::uint32_t uBit = 0; uBit < 8 && uIndex < a_pList->m_uEntriesPerBlock; ++uBit, ++uIndex)
            {
                const std::uint8_t uMask = std::uint8_t(0x80u >> uBit);
                if (!(pBitmap[uByte] & uMask))
                {
                    pBitmap[uByte] |= uMask;
                    return GfxFreeListFirstEntry(a_pList, pBlock) + std::size_t(uIndex) * a_pList->m_uEntrySize;
                }
            }
        }
    }
    GfxLink* pBlock = GfxFreeListNewBlock(a_pList, a_uHint);
    if (!pBlock)
        return nullptr;
    GfxLinkAddBack(pHead, pBlock);
    // The new block's bitmap is zero, so setting the top bit of byte 0 marks entry 0, which is
    // returned.
    GfxFreeListBitmap(pBlock)[0] = 0x80;
    return GfxFreeListFirstEntry(a_pList, pBlock);
}

GfxFreeList* GfxFreeListFreePooled(GfxFreeList* a_pList, void* a_pEntry)
{
    GfxLink* pHead = &a_pList->m_oBlocks;
    const std::size_t uSpan = std::size_t(a_pList->m_uEntriesPerBlock) * a_pList->m_uEntrySize;
    for (GfxLink* pBlock = pHead->m_pNext; pBlock != pHead; pBlock = pBlock->m_pNext)
    {
        std::uint8_t* pFirst = GfxFreeListFirstEntry(a_pList, pBlock);
        const std::uint8_t* pEntry = static_cast<std::uint8_t*>(a_pEntry);
        if (pEntry < pFirst || pEntry >= pFirst + uSpan)
            continue;
        // Division maps an address anywhere inside an entry to that entry. With 24-byte entries,
        // offset 240 gives index 10, which is byte 1, mask 0x80 >> 2 = 0x20.
        const std::size_t uIndex = std::size_t(pEntry - pFirst) / a_pList->m_uEntrySize;
        GfxFreeListBitmap(pBlock)[uIndex / 8] &= std::uint8_t(~(0x80u >> (uIndex % 8)));
        if ((a_pList->m_uFlags & GfxFreeListReleaseEmpty) && GfxFreeListBlockEmpty(a_pList, pBlock))
        {
            // The function returns straight after this, so the freed block's links are not read
            // again. Preallocated blocks are released in the same way once they empty.
            GfxLinkRemove(pBlock);
            GfxFree(pBlock);
        }
        return a_pList;
    }
    return nullptr;
}

std::uint32_t GfxFreeListPurge(GfxFreeList* a_pList)
{
    std::uint32_t uReleased = 0;
    GfxLink* pHead = &a_pList->m_oBlocks;
    for (GfxLink* pBlock = pHead->m_pNext; pBlock != pHead;)
    {
        // Read before the release, since GfxLinkRemove points the block at itself and GfxFree then
        // gives it up.
        GfxLink* pNext = pBlock->m_pNext;
        if (GfxFreeListBlockEmpty(a_pList, pBlock))
        {
            GfxLinkRemove(pBlock);
            GfxFree(pBlock);
            ++uReleased;
        }
        pBlock = pNext;
    }
    return uReleased * a_pList->m_uEntrySize;
}

std::uint32_t GfxFreeListPurgeAll()
{
    std::uint32_t uTotal = 0;
    // The list of free-list records is not visited, because GfxFreeListSystemOpen takes it out of
    // this chain.
    for (GfxLink* pLink = s_oGfxAllFreeLists.m_pNext; pLink != &s_oGfxAllFreeLists; pLink = pLink->m_pNext)
        uTotal += GfxFreeListPurge(GfxFreeListOfAllLink(pLink));
    return uTotal;
}

void GfxFreeListForAllUsed(GfxFreeList* a_pList, void (*a_pfnCallback)(void* a_pEntry, void* a_pData), void* a_pData)
{
    GfxLink* pHead = &a_pList->m_oBlocks;
    // The bitmap and links are read again after each callback, so a callback must not free entries
    // in a way that releases the current block, as GfxFreeListFreePooled does when the last used
    // one goes.
    for (GfxLink* pBlock = pHead->m_pNext; pBlock != pHead; pBlock = pBlock->m_pNext)
    {
        const std::uint8_t* pBitmap = GfxFreeListBitmap(pBlock);
        std::uint8_t* pFirst = GfxFreeListFirstEntry(a_pList, pBlock);
        for (std::uint32_t i = 0; i < a_pList->m_uEntriesPerBlock; ++i)
            if (pBitmap[i / 8] & (0x80u >> (i % 8)))
                a_pfnCallback(pFirst + std::size_t(i) * a_pList->m_uEntrySize, a_pData);
    }
}

void GfxFreeListPreallocOff()
{
    s_bGfxFreeListPrealloc = false;
}

void GfxFreeListPreallocOn()
{
    s_bGfxFreeListPrealloc = true;
}

int GfxFreeListSystemOpen()
{
    GfxLinkInit(&s_oGfxAllFreeLists);
    s_pGfxFreeListRecords =
        GfxFreeListCreate(sizeof(GfxFreeList), 16, 0, 0, &s_oGfxFreeListRecords, GfxHintGlobal);
    if (!s_pGfxFreeListRecords)
        return 0;
    // Taken out of the global chain so that GfxFreeListSystemClose cannot destroy it in its loop
    // while other lists still have to return their records to it.
    GfxLinkRemove(&s_pGfxFreeListRecords->m_oAllLists);
    s_pGfxArrayRecords = GfxFreeListCreate(sizeof(GfxArray), 256, 0, 0, &s_oGfxArrayRecords, GfxHintGlobal);
    if (!s_pGfxArrayRecords)
    {
        GfxFreeListFreeBlocks(s_pGfxFreeListRecords);
        s_pGfxFreeListRecords = nullptr;
        return 0;
    }
    s_bGfxFreeListSystemOpen = true;
    return 1;
}

void GfxFreeListSystemClose()
{
    if (!s_bGfxFreeListSystemOpen)
        return;
    GfxFreeListDestroy(s_pGfxArrayRecords);
    s_pGfxArrayRecords = nullptr;
    // Each destroy unlinks the first list, so the loop ends. Records owned by callers are touched
    // here too and must still be valid memory.
    while (s_oGfxAllFreeLists.m_pNext != &s_oGfxAllFreeLists)
        GfxFreeListDestroy(GfxFreeListOfAllLink(s_oGfxAllFreeLists.m_pNext));
    GfxFreeList* pRecords = s_pGfxFreeListRecords;
    // Cleared only now, since the loop above returned library-owned records through it. Its own
    // record is static, so only its blocks are freed.
    s_pGfxFreeListRecords = nullptr;
    GfxFreeListFreeBlocks(pRecords);
    s_bGfxFreeListSystemOpen = false;
}

GfxFreeList* GfxFreeListGetArrayPool()
{
    return s_pGfxArrayRecords;
}
