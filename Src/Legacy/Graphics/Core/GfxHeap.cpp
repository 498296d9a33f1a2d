/*
 * Serves allocations from one caller-supplied area through a doubly linked list of blocks in
 * address order. Each header sits directly before its data, so freeing and resizing find the
 * block, and through it the heap, from the data pointer alone. Splitting and freeing merge free
 * neighbours, so two free blocks do not stay side by side. m_pFirstFree is the lowest free block,
 * or null when none is left; searches start there, so every change to the blocks has to keep it
 * right.
 */
#include "Legacy/Graphics/Core/GfxHeap.h"

#include <cstring>

namespace
{
constexpr std::size_t GfxHeapUnit = 32;
constexpr std::size_t GfxHeapSplitLeft = 64; // a split needs more than this left over

// The mask works because the unit is a power of two: 33 becomes 64 and 32 stays 32.
std::uintptr_t GfxHeapAlignUp(std::uintptr_t a_uValue)
{
    return (a_uValue + GfxHeapUnit - 1) & ~std::uintptr_t(GfxHeapUnit - 1);
}

GfxHeapBlock* GfxHeapBlockOf(void* a_pData)
{
    return static_cast<GfxHeapBlock*>(a_pData) - 1;
}

void* GfxHeapDataOf(GfxHeapBlock* a_pBlock)
{
    return a_pBlock + 1;
}

// Cuts the block to a_uSize data bytes when more than 64 bytes are left over;
// the remainder becomes a free block (absorbing a free block behind it).
void GfxHeapSplit(GfxHeapBlock* a_pBlock, std::size_t a_uSize)
{
    // The subtraction is unsigned, so a_uSize must not exceed the block's size. Cutting 256 bytes
    // to 128 leaves 128, which become a 32-byte header and 96 data bytes; cutting 192 to 128
    // leaves 64, and the block stays whole.
    if (a_pBlock->m_uSize - a_uSize <= GfxHeapSplitLeft)
        return;
    GfxHeapBlock* pRest =
        reinterpret_cast<GfxHeapBlock*>(reinterpret_cast<unsigned char*>(GfxHeapDataOf(a_pBlock)) + a_uSize);
    pRest->m_pHeap = a_pBlock->m_pHeap;
    pRest->m_uSize = std::uint32_t(a_pBlock->m_uSize - a_uSize - sizeof(GfxHeapBlock));
    pRest->m_uUsed = 0;
    pRest->m_pPrev = a_pBlock;
    pRest->m_pNext = a_pBlock->m_pNext;
    if (pRest->m_pNext)
        pRest->m_pNext->m_pPrev = pRest;
    a_pBlock->m_pNext = pRest;
    a_pBlock->m_uSize = std::uint32_t(a_uSize);
    // This matters when GfxHeapResize shrinks a used block that has a free one behind it. A block
    // split by an allocation was free itself, so its follower is in use.
    GfxHeapBlock* pNext = pRest->m_pNext;
    if (pNext && !(pNext->m_uUsed & 1))
    {
        pRest->m_uSize += std::uint32_t(pNext->m_uSize + sizeof(GfxHeapBlock));
        pRest->m_pNext = pNext->m_pNext;
        if (pRest->m_pNext)
            pRest->m_pNext->m_pPrev = pRest;
        if (pRest->m_pHeap->m_pFirstFree == pNext)
            pRest->m_pHeap->m_pFirstFree = pRest;
    }
    GfxHeap* pHeap = a_pBlock->m_pHeap;
    if (!pHeap->m_pFirstFree || pRest < pHeap->m_pFirstFree)
        pHeap->m_pFirstFree = pRest;
}

GfxHeapBlock* GfxHeapNextFree(GfxHeapBlock* a_pBlock)
{
    for (GfxHeapBlock* p = a_pBlock; p; p = p->m_pNext)
        if (!(p->m_uUsed & 1))
            return p;
    return nullptr;
}
} // namespace

int GfxHeapCreate(void* a_pMemory, std::size_t a_uSize)
{
    if (!a_pMemory || a_uSize < sizeof(GfxHeap))
        return 0;
    const std::uintptr_t uStart = reinterpret_cast<std::uintptr_t>(a_pMemory);
    const std::uintptr_t uFirst = GfxHeapAlignUp(uStart + sizeof(GfxHeap));
    // An area of 256 bytes at 0x1000 has its first block at 0x1020 and its end at 0x1100, which
    // gives 192 data bytes.
    const std::uintptr_t uEnd = (uStart + a_uSize) & ~std::uintptr_t(GfxHeapUnit - 1);
    // The smallest heap is one header plus 32 data bytes; the upper limit keeps the data size
    // within the 32 bits of m_uSize.
    if (uEnd <= uFirst || uEnd - uFirst < 2 * GfxHeapUnit || uEnd - uFirst - GfxHeapUnit > 0xFFFFFFFFu)
        return 0;
    GfxHeap* pHeap = static_cast<GfxHeap*>(a_pMemory);
    GfxHeapBlock* pBlock = reinterpret_cast<GfxHeapBlock*>(uFirst);
    pBlock->m_pHeap = pHeap;
    pBlock->m_pNext = nullptr;
    pBlock->m_pPrev = nullptr;
    pBlock->m_uSize = std::uint32_t(uEnd - uFirst - sizeof(GfxHeapBlock));
    pBlock->m_uUsed = 0;
    pHeap->m_pFirst = pBlock;
    pHeap->m_pFirstFree = pBlock;
    return 1;
}

void* GfxHeapAlloc(GfxHeap* a_pHeap, std::size_t a_uSize)
{
    // The limit leaves room for rounding up, so the rounded size still fits in 32 bits.
    if (!a_pHeap || a_uSize > 0xFFFFFFFFu - GfxHeapUnit)
        return nullptr;
    const std::size_t uSize = GfxHeapAlignUp(a_uSize ? a_uSize : 1);
    for (GfxHeapBlock* p = a_pHeap->m_pFirstFree; p; p = p->m_pNext)
    {
        if ((p->m_uUsed & 1) || p->m_uSize < uSize)
            continue;
        GfxHeapSplit(p, uSize);
        p->m_uUsed |= 1;
        // Everything below p is in use, so the next free block can only lie behind it; a remainder
        // just split off is found first.
        if (a_pHeap->m_pFirstFree == p)
            a_pHeap->m_pFirstFree = GfxHeapNextFree(p->m_pNext);
        return GfxHeapDataOf(p);
    }
    return nullptr;
}

void* GfxHeapZeroAlloc(GfxHeap* a_pHeap, std::size_t a_uCount, std::size_t a_uSize)
{
    // Dividing the limit instead of multiplying the arguments keeps an overflowing product from
    // passing as a small request.
    if (a_uSize && a_uCount > (0xFFFFFFFFu - GfxHeapUnit) / a_uSize)
        return nullptr;
    void* pData = GfxHeapAlloc(a_pHeap, a_uCount * a_uSize);
    if (pData)
        std::memset(pData, 0, a_uCount * a_uSize);
    return pData;
}

void GfxHeapFree(void* a_pData)
{
    if (!a_pData)
        return;
    GfxHeapBlock* pBlock = GfxHeapBlockOf(a_pData);
    GfxHeap* pHeap = pBlock->m_pHeap;
    pBlock->m_uUsed &= ~1u;
    if (!pHeap->m_pFirstFree || pBlock < pHeap->m_pFirstFree)
        pHeap->m_pFirstFree = pBlock;
    GfxHeapBlock* pPrev = pBlock->m_pPrev;
    if (pPrev && !(pPrev->m_uUsed & 1))
    {
        // The absorbed header turns into data too: a free block of 64 in front of one of 128
        // becomes 64 + 128 + 32 = 224 bytes.
        pPrev->m_uSize += std::uint32_t(pBlock->m_uSize + sizeof(GfxHeapBlock));
        pPrev->m_pNext = pBlock->m_pNext;
        if (pPrev->m_pNext)
            pPrev->m_pNext->m_pPrev = pPrev;
        if (pHeap->m_pFirstFree == pBlock)
            pHeap->m_pFirstFree = pPrev;
        pBlock = pPrev;
    }
    GfxHeapBlock* pNext = pBlock->m_pNext;
    if (pNext && !(pNext->m_uUsed & 1))
    {
        pBlock->m_uSize += std::uint32_t(pNext->m_uSize + sizeof(GfxHeapBlock));
        pBlock->m_pNext = pNext->m_pNext;
        if (pBlock->m_pNext)
            pBlock->m_pNext->m_pPrev = pBlock;
        if (pHeap->m_pFirstFree == pNext)
            pHeap->m_pFirstFree = pBlock;
    }
}

void* GfxHeapResize(void* a_pData, std::size_t a_uSize)
{
    // Unlike realloc, a null pointer allocates nothing, and size 0 shrinks the block to 32 bytes
    // instead of freeing it.
    if (!a_pData || a_uSize > 0xFFFFFFFFu - GfxHeapUnit)
        return nullptr;
    GfxHeapBlock* pBlock = GfxHeapBlockOf(a_pData);
    GfxHeap* pHeap = pBlock->m_pHeap;
    const std::size_t uSize = GfxHeapAlignUp(a_uSize ? a_uSize : 1);
    if (uSize <= pBlock->m_uSize)
    {
        GfxHeapSplit(pBlock, uSize);
        return a_pData;
    }
    GfxHeapBlock* pNext = pBlock->m_pNext;
    if (pNext && !(pNext->m_uUsed & 1) && pBlock->m_uSize + sizeof(GfxHeapBlock) + pNext->m_uSize >= uSize)
    {
        // Absorb the free neighbour, then give back what is left over.
        pBlock->m_uSize += std::uint32_t(pNext->m_uSize + sizeof(GfxHeapBlock));
        pBlock->m_pNext = pNext->m_pNext;
        if (pBlock->m_pNext)
            pBlock->m_pNext->m_pPrev = pBlock;
        // The neighbour's header is now part of this block's data, so the heap must stop pointing
        // at it. The split below moves the pointer back if it leaves a remainder.
        if (pHeap->m_pFirstFree == pNext)
            pHeap->m_pFirstFree = GfxHeapNextFree(pBlock->m_pNext);
        GfxHeapSplit(pBlock, uSize);
        return a_pData;
    }
    void* pNew = GfxHeapAlloc(pHeap, uSize);
    if (!pNew)
        return nullptr;
    // The old size is the smaller one here, so the copy fits. The old block is freed only
    // afterwards, and a failed allocation leaves it untouched.
    std::memcpy(pNew, a_pData, pBlock->m_uSize);
    GfxHeapFree(a_pData);
    return pNew;
}

int GfxHeapGetStats(GfxHeap* a_pHeap, std::uint32_t* a_puUsed, std::uint32_t* a_puFree, std::uint32_t* a_puLargestUsed,
                    std::uint32_t* a_puLargestFree, std::uint32_t* a_puSmallestUsed, std::uint32_t* a_puSmallestFree)
{
    // Pairs of total, largest and smallest, with used blocks at even and free blocks at odd
    // positions. Sizes are data bytes without headers. A smallest value still at its start mark
    // means no such block exists and is reported as 0.
    std::uint32_t aStats[6] = {0, 0, 0, 0, 0xFFFFFFFFu, 0xFFFFFFFFu};
    for (GfxHeapBlock* p = a_pHeap->m_pFirst; p; p = p->m_pNext)
    {
        const int iUsed = (p->m_uUsed & 1) ? 0 : 1;
        aStats[iUsed] += p->m_uSize;
        if (p->m_uSize > aStats[2 + iUsed])
            aStats[2 + iUsed] = p->m_uSize;
        if (p->m_uSize < aStats[4 + iUsed])
            aStats[4 + iUsed] = p->m_uSize;
    }
    for (int i = 4; i < 6; ++i)
        if (aStats[i] == 0xFFFFFFFFu)
            aStats[i] = 0;
    std::uint32_t* apOut[6] = {a_puUsed, a_puFree, a_puLargestUsed, a_puLargestFree, a_puSmallestUsed, a_puSmallestFree};
    for (int i = 0; i < 6; ++i)
        if (apOut[i])
            *apOut[i] = aStats[i];
    return 1;
}

// The area belongs to the caller, so there is nothing to release.
int GfxHeapDestroy()
{
    return 1;
}
