#include "Kernel/Memory/oMemoryManager.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
// Every aligned block is preceded by this header. The process heap aligns to
// 16 bytes, so for alignments up to 16 the block starts right after the header;
// larger alignments over-allocate by the difference.
struct SHeader
{
    std::uint32_t m_uSize;   // bytes the caller asked for
    std::uint32_t m_uOffset; // bytes from the heap's pointer to the block
    std::uint64_t m_uUnused;
};
static_assert(sizeof(SHeader) == 16);

constexpr std::uint32_t kHeapAlign = 16;
// Blocks up to this many bytes (with their header) are resized by a new
// allocation and a copy.
constexpr std::size_t kSmallBlockBytes = 1024;

[[noreturn]] void OutOfMemory(std::uint32_t a_uSize)
{
    std::fprintf(stderr, "Out of memory: failed to allocate %u bytes on the aligned heap\n", a_uSize);
    std::abort();
}

std::uint32_t EffectiveAlign(std::uint32_t a_uAlign)
{
    return a_uAlign > kHeapAlign ? a_uAlign : kHeapAlign;
}

std::size_t RawSize(std::uint32_t a_uSize, std::uint32_t a_uAlign)
{
    return std::size_t(a_uSize) + sizeof(SHeader) + (EffectiveAlign(a_uAlign) - kHeapAlign);
}

SHeader* HeaderOf(void* a_pBlock)
{
    return static_cast<SHeader*>(a_pBlock) - 1;
}

void* Place(char* a_pRaw, std::uint32_t a_uSize, std::uint32_t a_uAlign)
{
    const std::uintptr_t uAlign = EffectiveAlign(a_uAlign);
    const std::uintptr_t uAddr = (reinterpret_cast<std::uintptr_t>(a_pRaw) + sizeof(SHeader) + uAlign - 1) & ~(uAlign - 1);
    char* pBlock = reinterpret_cast<char*>(uAddr);
    SHeader* pHeader = reinterpret_cast<SHeader*>(pBlock) - 1;
    pHeader->m_uSize = a_uSize;
    pHeader->m_uOffset = static_cast<std::uint32_t>(pBlock - a_pRaw);
    pHeader->m_uUnused = 0;
    return pBlock;
}
} // namespace

void* oAlignedMalloc(std::uint32_t a_uSize, std::uint32_t a_uAlign)
{
    char* pRaw = static_cast<char*>(std::malloc(RawSize(a_uSize, a_uAlign)));
    if (!pRaw)
        OutOfMemory(a_uSize);
    return Place(pRaw, a_uSize, a_uAlign);
}

void* oAlignedRealloc(void* a_pBlock, std::uint32_t a_uNewSize, std::uint32_t a_uAlign)
{
    if (!a_pBlock)
        return oAlignedMalloc(a_uNewSize, a_uAlign);
    SHeader* pHeader = HeaderOf(a_pBlock);
    const std::uint32_t uOldSize = pHeader->m_uSize;
    const std::uint32_t uOldOffset = pHeader->m_uOffset;
    char* pOldRaw = static_cast<char*>(a_pBlock) - uOldOffset;
    const std::uint32_t uKeep = uOldSize < a_uNewSize ? uOldSize : a_uNewSize;
    // Keep the old content reachable even when the caller passes a smaller
    // alignment than the block was made with.
    std::size_t uRawSize = RawSize(a_uNewSize, a_uAlign);
    if (uRawSize < std::size_t(uOldOffset) + uKeep)
        uRawSize = std::size_t(uOldOffset) + uKeep;
    // Small blocks move to a new block: the heap serves small allocations
    // and releases from its per-thread caches, which its resizing bypasses
    // (growing strings and arrays resize small blocks often).
    if (uRawSize <= kSmallBlockBytes)
    {
        char* pRaw = static_cast<char*>(std::malloc(uRawSize));
        if (!pRaw)
            OutOfMemory(a_uNewSize);
        void* pBlock = Place(pRaw, a_uNewSize, a_uAlign);
        std::memcpy(pBlock, a_pBlock, uKeep);
        std::free(pOldRaw);
        return pBlock;
    }
    char* pRaw = static_cast<char*>(std::realloc(pOldRaw, uRawSize));
    if (!pRaw)
        OutOfMemory(a_uNewSize);
    // The heap may hand back memory with a different distance to the next
    // aligned address: move the content to where the new block starts.
    const std::uintptr_t uAlign = EffectiveAlign(a_uAlign);
    const std::uintptr_t uAddr = (reinterpret_cast<std::uintptr_t>(pRaw) + sizeof(SHeader) + uAlign - 1) & ~(uAlign - 1);
    const std::uint32_t uNewOffset = static_cast<std::uint32_t>(uAddr - reinterpret_cast<std::uintptr_t>(pRaw));
    if (uNewOffset != uOldOffset)
        std::memmove(pRaw + uNewOffset, pRaw + uOldOffset, uKeep);
    return Place(pRaw, a_uNewSize, a_uAlign);
}

void oAlignedFree(void* a_pBlock)
{
    if (!a_pBlock)
        return;
    std::free(static_cast<char*>(a_pBlock) - HeaderOf(a_pBlock)->m_uOffset);
}

void oFree(void* a_pHolder)
{
    void* pBlock;
    std::memcpy(&pBlock, a_pHolder, sizeof(pBlock));
    oAlignedFree(pBlock);
}

void oAlignedBlock::Alloc(std::uint32_t a_uSize, std::uint32_t a_uAlign)
{
    m_pBlock = oAlignedMalloc(a_uSize, a_uAlign);
    m_uSize = a_uSize;
    m_uAlign = a_uAlign;
}

void oAlignedBlock::Free()
{
    oAlignedFree(m_pBlock);
}

void oEnsureAlignedBuffer(void** a_ppBlock, std::uint32_t a_uSize, std::uint32_t a_uAlign,
                          std::uint32_t a_uFixedSize, std::uint32_t a_uFixedAlign, void* a_pFixedStorage)
{
    std::uint32_t auRecord[2];
    if (a_uSize <= a_uFixedSize && a_uAlign <= a_uFixedAlign)
    {
        if (*a_ppBlock != a_pFixedStorage)
        {
            oAlignedFree(*a_ppBlock);
            *a_ppBlock = a_pFixedStorage;
        }
        return;
    }
    if (*a_ppBlock == a_pFixedStorage)
    {
        *a_ppBlock = oAlignedMalloc(a_uSize, a_uAlign);
        auRecord[0] = a_uSize;
        auRecord[1] = a_uAlign;
        std::memcpy(a_pFixedStorage, auRecord, sizeof(auRecord));
        return;
    }
    std::memcpy(auRecord, a_pFixedStorage, sizeof(auRecord));
    if (a_uSize >= auRecord[0] && a_uAlign <= auRecord[1])
    {
        *a_ppBlock = oAlignedRealloc(*a_ppBlock, a_uSize, auRecord[1]);
        auRecord[0] = a_uSize;
    }
    else if (a_uAlign > auRecord[1])
    {
        oAlignedFree(*a_ppBlock);
        *a_ppBlock = oAlignedMalloc(a_uSize, a_uAlign);
        auRecord[0] = a_uSize;
        auRecord[1] = a_uAlign;
    }
    std::memcpy(a_pFixedStorage, auRecord, sizeof(auRecord));
}

void* oCBasicMemoryManager::Alloc(std::uint32_t a_uSize, std::uint32_t a_uAlign)
{
    return oAlignedMalloc(a_uSize, a_uAlign);
}

void* oCBasicMemoryManager::Realloc(void* a_pBlock, std::uint32_t a_uOldSize, std::uint32_t a_uNewSize, std::uint32_t a_uAlign)
{
    (void)a_uOldSize;
    return oAlignedRealloc(a_pBlock, a_uNewSize, a_uAlign);
}

void oCBasicMemoryManager::Free(void* a_pBlock)
{
    oAlignedFree(a_pBlock);
}

namespace
{
oCBasicMemoryManager g_oBasicMemoryManager;
}

oIMemoryManager* oGetBasicMemoryManager()
{
    return &g_oBasicMemoryManager;
}

const oSStringRef& oMemoryCategoryName(oSMemoryAllocatorKind::EType a_eKind)
{
    static const oSStringRef s_aNames[3] = {"Allocator", "Basic", "Stack"};
    return a_eKind < 3 ? s_aNames[a_eKind] : oSStringRef::GetEmpty();
}

const oSStringRef& oMemoryCategoryName(oSMemoryContainerKind::EType a_eKind)
{
    static const oSStringRef s_aNames[4] = {"Vector", "Map", "Free-list", "String"};
    return a_eKind < 4 ? s_aNames[a_eKind] : s_aNames[0];
}
