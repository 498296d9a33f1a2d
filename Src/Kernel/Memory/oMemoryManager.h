#pragma once

#include <cstdint>

#include "Kernel/Text/oSStringRef.h"

// The aligned heap and the memory managers.
//
// Every block the kernel containers own (string buffers, growable arrays, node
// pools) comes from the aligned heap. A block from oAlignedMalloc or
// oAlignedRealloc must be released by oAlignedFree only, never by free or
// delete; a block from the ordinary heap never goes to oAlignedFree.
//
// Exhaustion is not reported to callers: the kernel containers assume that
// allocation succeeds, so a failed allocation ends the process with a message
// on stderr instead of handing out null.
//
// Any thread may call any of these functions; they add no lock and no state
// beyond the process heap's own.

// New block of a_uSize bytes whose address is a multiple of a_uAlign (a power
// of two; 0 counts as 1). A size of 0 still yields a distinct block.
void* oAlignedMalloc(std::uint32_t a_uSize, std::uint32_t a_uAlign);

// Resizes a block to a_uNewSize bytes keeping the alignment a_uAlign; the
// content up to the smaller of the old and the new size survives. A null block
// allocates. The block may move; the old pointer is then invalid.
void* oAlignedRealloc(void* a_pBlock, std::uint32_t a_uNewSize, std::uint32_t a_uAlign);

// Releases a block from oAlignedMalloc or oAlignedRealloc; null is ignored.
void oAlignedFree(void* a_pBlock);

// oAlignedFree of the block pointer stored in the first word of a_pHolder
// (holders that own exactly one block). The word itself is left unchanged.
void oFree(void* a_pHolder);

// a_uValue rounded up to a multiple of a_uAlign (a power of two).
inline std::uint32_t oAlignUp(std::uint32_t a_uValue, std::uint32_t a_uAlign)
{
    return (a_uValue + a_uAlign - 1) & ~(a_uAlign - 1);
}

// A holder of one aligned block that remembers how it was allocated.
struct oAlignedBlock
{
    void* m_pBlock = nullptr;
    std::uint32_t m_uSize = 0;
    std::uint32_t m_uAlign = 0;

    // Fills the three fields from one oAlignedMalloc (any previous block is not
    // released).
    void Alloc(std::uint32_t a_uSize, std::uint32_t a_uAlign);
    // oAlignedFree of the block; the fields are left unchanged.
    void Free();
};

// Keeps *a_ppBlock pointing at caller-supplied fixed storage while requests fit
// it (size and alignment both at most the fixed ones), and at an aligned heap
// block otherwise. While a heap block is in use its size and alignment are
// recorded in the first two 32-bit words of the fixed storage, which must
// therefore hold at least 8 bytes. Initialise *a_ppBlock to a_pFixedStorage.
// - fits: a heap block in use is freed and the holder points at the storage;
// - from the storage: a heap block of the requested size and alignment;
// - heap block, size not smaller and alignment not larger than recorded:
//   reallocated to the requested size (recorded alignment kept);
// - heap block, larger alignment: replaced by a new block (content lost);
// - heap block, smaller size, alignment that fits: kept as it is.
void oEnsureAlignedBuffer(void** a_ppBlock, std::uint32_t a_uSize, std::uint32_t a_uAlign,
                          std::uint32_t a_uFixedSize, std::uint32_t a_uFixedAlign, void* a_pFixedStorage);

// Root interface of the memory managers. Alloc, Realloc and the one-argument
// Free are what a manager implements; the sized forms of Free ignore the size
// and the alignment and forward to the one-argument Free. Callers pair each
// block with the manager that allocated it.
class _oIMemoryManager
{
public:
    virtual ~_oIMemoryManager() = default;
    virtual void* Alloc(std::uint32_t a_uSize, std::uint32_t a_uAlign) = 0;
    virtual void* Realloc(void* a_pBlock, std::uint32_t a_uOldSize, std::uint32_t a_uNewSize, std::uint32_t a_uAlign) = 0;
    virtual void Free(void* a_pBlock, std::uint32_t a_uSize, std::uint32_t a_uAlign) { (void)a_uSize, (void)a_uAlign, Free(a_pBlock); }
    virtual void Free(void* a_pBlock, std::uint32_t a_uSize) { (void)a_uSize, Free(a_pBlock); }
    virtual void Free(void* a_pBlock) = 0;
};

// Template layer over a manager interface; adds nothing.
template<typename TBase, int TKind>
class oCTObjectAllocator : public TBase
{
};

// The manager interface that callers hold.
class oIMemoryManager : public oCTObjectAllocator<_oIMemoryManager, 0>
{
};

// The manager over the aligned heap. Realloc does not use the old size: the
// heap knows the real size of each block.
class oCBasicMemoryManager : public oIMemoryManager
{
public:
    void* Alloc(std::uint32_t a_uSize, std::uint32_t a_uAlign) override;
    void* Realloc(void* a_pBlock, std::uint32_t a_uOldSize, std::uint32_t a_uNewSize, std::uint32_t a_uAlign) override;
    using oIMemoryManager::Free;
    void Free(void* a_pBlock) override;
};

// The process-wide basic manager; valid from before main until after it returns.
oIMemoryManager* oGetBasicMemoryManager();

// Categories of the memory report.
struct oSMemoryAllocatorKind
{
    enum EType : std::uint32_t
    {
        Allocator = 0,
        Basic = 1,
        Stack = 2,
    };
};

struct oSMemoryContainerKind
{
    enum EType : std::uint32_t
    {
        Vector = 0,
        Map = 1,
        FreeList = 2,
        String = 3,
    };
};

// Display names of the memory-report categories ("Allocator", "Basic",
// "Stack"; "Vector", "Map", "Free-list", "String"). An allocator kind above 2
// yields the empty text; a container kind above 3 yields "Vector".
const oSStringRef& oMemoryCategoryName(oSMemoryAllocatorKind::EType a_eKind);
const oSStringRef& oMemoryCategoryName(oSMemoryContainerKind::EType a_eKind);
