#pragma once

#include <cstddef>
#include <cstdint>

// A first-fit heap inside a caller-supplied memory area. The header sits at
// the area's start; blocks have 32-byte headers aligned to 32 bytes and data
// sizes that are multiples of 32. A block split leaves a remainder only when
// more than 64 bytes are left over; freeing merges with free neighbours.
struct GfxHeapBlock;

struct GfxHeap
{
    GfxHeapBlock* m_pFirst;
    GfxHeapBlock* m_pFirstFree;
};

struct alignas(32) GfxHeapBlock
{
    GfxHeap* m_pHeap;
    GfxHeapBlock* m_pNext;
    GfxHeapBlock* m_pPrev;
    std::uint32_t m_uSize; // data bytes, a multiple of 32
    std::uint32_t m_uUsed; // bit 0
};
static_assert(sizeof(GfxHeapBlock) == 32);

// Sets up the heap in the area; 0 when the area holds no 64-byte block.
int GfxHeapCreate(void* a_pMemory, std::size_t a_uSize);
void* GfxHeapAlloc(GfxHeap* a_pHeap, std::size_t a_uSize);
void* GfxHeapZeroAlloc(GfxHeap* a_pHeap, std::size_t a_uCount, std::size_t a_uSize);
// Grows or shrinks in place when it can, else moves; null when no block fits
// (the old data stays).
void* GfxHeapResize(void* a_pData, std::size_t a_uSize);
void GfxHeapFree(void* a_pData);
int GfxHeapGetStats(GfxHeap* a_pHeap, std::uint32_t* a_puUsed, std::uint32_t* a_puFree, std::uint32_t* a_puLargestUsed,
                    std::uint32_t* a_puLargestFree, std::uint32_t* a_puSmallestUsed, std::uint32_t* a_puSmallestFree);
int GfxHeapDestroy();
