/*
 * Checks aligned allocation, a buffer that switches between fixed storage and the heap, the memory
 * manager interface and the category name tables. Content is followed with a byte pattern that is
 * written before a block is resized and compared afterwards. Several checks rely on a leak checker
 * or address checker running with the tests, since a missing free or an overrun does not fail an
 * assertion by itself.
 */
#include "Kernel/Memory/oMemoryManager.h"

#include <cstring>
#include <gtest/gtest.h>

namespace
{
// Works for powers of two only: 64 - 1 = 63 masks the low six bits, which must be zero. For 1 the
// mask is 0 and every address passes.
bool IsAligned(const void* a_p, std::uint32_t a_uAlign)
{
    return (reinterpret_cast<std::uintptr_t>(a_p) & (a_uAlign - 1)) == 0;
}

// The bytes run 1, 8, 15 and so on, and repeat only after 256, so content shifted by a few bytes
// does not match.
void Fill(void* a_p, std::uint32_t a_uSize)
{
    for (std::uint32_t i = 0; i < a_uSize; ++i)
        static_cast<unsigned char*>(a_p)[i] = static_cast<unsigned char>(i * 7 + 1);
}

// Compares a prefix only, so a grown block can be checked up to its old size. Size 0 holds
// trivially.
bool Holds(const void* a_p, std::uint32_t a_uSize)
{
    for (std::uint32_t i = 0; i < a_uSize; ++i)
        if (static_cast<const unsigned char*>(a_p)[i] != static_cast<unsigned char>(i * 7 + 1))
            return false;
    return true;
}
} // namespace

TEST(oMemoryManagerTest, AlignedMallocHonoursEveryPowerOfTwoAlignment)
{
    for (std::uint32_t uAlign : {1u, 2u, 4u, 8u, 16u, 32u, 64u, 256u, 4096u})
    {
        // A size of 0 must still give a non-null, aligned block that can be freed.
        for (std::uint32_t uSize : {0u, 1u, 3u, 17u, 1000u})
        {
            void* p = oAlignedMalloc(uSize, uAlign);
            ASSERT_NE(p, nullptr);
            EXPECT_TRUE(IsAligned(p, uAlign)) << uAlign;
            Fill(p, uSize);
            oAlignedFree(p);
        }
    }
}

TEST(oMemoryManagerTest, AlignedReallocKeepsContentAndAlignment)
{
    struct SCase
    {
        std::uint32_t m_uAlign, m_uFrom, m_uTo;
    };
    // Small blocks (up to 1 KB with the header) move to a new block, larger
    // ones are resized by the heap: both kinds, and blocks crossing the line.
    const SCase aCases[] = {{1, 15, 31},   {2, 32, 4000},  {16, 100, 10},    {64, 10, 100000}, {256, 5000, 7},
                            {4096, 1, 9000}, {64, 10, 300}, {32, 200, 100},  {8, 1000, 1008},  {1, 1100, 1000}};
    for (const SCase& c : aCases)
    {
        void* p = oAlignedMalloc(c.m_uFrom, c.m_uAlign);
        Fill(p, c.m_uFrom);
        // The block may move, so the old pointer is replaced by the result at once.
        p = oAlignedRealloc(p, c.m_uTo, c.m_uAlign);
        EXPECT_TRUE(IsAligned(p, c.m_uAlign));
        // Only the smaller of the two sizes survives: 15 bytes for 15 to 31, 10 bytes for 100 to
        // 10.
        EXPECT_TRUE(Holds(p, c.m_uFrom < c.m_uTo ? c.m_uFrom : c.m_uTo)) << c.m_uAlign << " " << c.m_uFrom << " " << c.m_uTo;
        oAlignedFree(p);
    }
}

TEST(oMemoryManagerTest, AlignedReallocOfNullAllocates)
{
    void* p = oAlignedRealloc(nullptr, 40, 32);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(IsAligned(p, 32));
    Fill(p, 40);
    oAlignedFree(p);
    // Freeing null is accepted and does nothing.
    oAlignedFree(nullptr);
}

TEST(oMemoryManagerTest, FreeReleasesTheHoldersFirstWord)
{
    struct SHolder
    {
        // Must stay the first member: oFree gets the holder's address and reads the block pointer
        // from its first word.
        void* m_pBlock;
        int m_iOther;
    } oHolder{oAlignedMalloc(12, 8), 5};
    oFree(&oHolder); // the leak checker fails the run if this does not release it
    EXPECT_EQ(oHolder.m_iOther, 5);
}

TEST(oMemoryManagerTest, AlignUpRoundsToTheNextMultiple)
{
    EXPECT_EQ(oAlignUp(0, 16), 0u);
    EXPECT_EQ(oAlignUp(1, 16), 16u);
    // A value that is already a multiple stays as it is, while 17 goes up to the next multiple of
    // 4, which is 20.
    EXPECT_EQ(oAlignUp(16, 16), 16u);
    EXPECT_EQ(oAlignUp(17, 4), 20u);
    EXPECT_EQ(oAlignUp(5, 1), 5u);
}

TEST(oMemoryManagerTest, AlignedBlockRecordsItsAllocation)
{
    oAlignedBlock oBlock;
    oBlock.Alloc(100, 64);
    EXPECT_TRUE(IsAligned(oBlock.m_pBlock, 64));
    EXPECT_EQ(oBlock.m_uSize, 100u);
    EXPECT_EQ(oBlock.m_uAlign, 64u);
    oBlock.Free();
}

TEST(oMemoryManagerTest, EnsureAlignedBufferMovesBetweenFixedStorageAndHeap)
{
    alignas(16) unsigned char aFixed[64];
    void* pBlock = aFixed;

    // 32 bytes at alignment 8 fit the fixed 64 bytes at alignment 16, so no heap block is made.
    oEnsureAlignedBuffer(&pBlock, 32, 8, sizeof(aFixed), 16, aFixed);
    EXPECT_EQ(pBlock, aFixed);

    // 100 bytes do not fit in 64. While the block is on the heap, the unused fixed storage holds
    // its size and alignment as two 32-bit words, so callers must not write there.
    oEnsureAlignedBuffer(&pBlock, 100, 16, sizeof(aFixed), 16, aFixed);
    ASSERT_NE(pBlock, aFixed);
    Fill(pBlock, 100);
    std::uint32_t auRecord[2];
    std::memcpy(auRecord, aFixed, sizeof(auRecord));
    EXPECT_EQ(auRecord[0], 100u);
    EXPECT_EQ(auRecord[1], 16u);

    // Larger with an alignment that fits: grown in place of the old block.
    oEnsureAlignedBuffer(&pBlock, 200, 8, sizeof(aFixed), 16, aFixed);
    EXPECT_TRUE(Holds(pBlock, 100));
    std::memcpy(auRecord, aFixed, sizeof(auRecord));
    EXPECT_EQ(auRecord[0], 200u);
    // The request asked for 8, but the block keeps its stronger alignment of 16 and the record
    // says so.
    EXPECT_EQ(auRecord[1], 16u);

    // Smaller: kept as it is.
    void* pBefore = pBlock;
    oEnsureAlignedBuffer(&pBlock, 150, 16, sizeof(aFixed), 16, aFixed);
    EXPECT_EQ(pBlock, pBefore);
    std::memcpy(auRecord, aFixed, sizeof(auRecord));
    // The record keeps the real capacity of 200, not the 150 last asked for.
    EXPECT_EQ(auRecord[0], 200u);

    // Larger alignment: a new block with both recorded.
    oEnsureAlignedBuffer(&pBlock, 120, 128, sizeof(aFixed), 16, aFixed);
    EXPECT_TRUE(IsAligned(pBlock, 128));
    std::memcpy(auRecord, aFixed, sizeof(auRecord));
    // The record follows the new block, so the capacity goes down from 200 to 120 here.
    EXPECT_EQ(auRecord[0], 120u);
    EXPECT_EQ(auRecord[1], 128u);

    // Fits again: back to the fixed storage, heap block released.
    oEnsureAlignedBuffer(&pBlock, 8, 4, sizeof(aFixed), 16, aFixed);
    EXPECT_EQ(pBlock, aFixed);
}

namespace
{
class CRecordingManager : public oIMemoryManager
{
public:
    void* Alloc(std::uint32_t, std::uint32_t) override { return nullptr; }
    void* Realloc(void*, std::uint32_t, std::uint32_t, std::uint32_t) override { return nullptr; }
    // Overriding one Free hides the base's other overloads by name; the using declaration below
    // makes them callable on this class again.
    void Free(void* a_pBlock) override
    {
        m_pFreed = a_pBlock;
        ++m_iFrees;
    }
    using oIMemoryManager::Free;
    void* m_pFreed = nullptr;
    int m_iFrees = 0;
};
} // namespace

TEST(oMemoryManagerTest, SizedFreesReachTheOneArgumentFree)
{
    CRecordingManager oManager;
    oIMemoryManager& rManager = oManager;
    int iA = 0, iB = 0;
    // The extra arguments are a size, then a size and an alignment. Both overloads must pass the
    // bare pointer on to the override, so a manager has to implement only one Free.
    rManager.Free(&iA, 4u);
    EXPECT_EQ(oManager.m_pFreed, &iA);
    rManager.Free(&iB, 4u, 4u);
    EXPECT_EQ(oManager.m_pFreed, &iB);
    EXPECT_EQ(oManager.m_iFrees, 2);
}

TEST(oMemoryManagerTest, BasicManagerReallocIgnoresAWrongOldSize)
{
    oIMemoryManager* pManager = oGetBasicMemoryManager();
    ASSERT_NE(pManager, nullptr);
    EXPECT_EQ(pManager, oGetBasicMemoryManager());
    void* p = pManager->Alloc(24, 8);
    EXPECT_TRUE(IsAligned(p, 8));
    Fill(p, 24);
    // The block has 24 bytes, not the 1000 stated. Copying by the stated size would read far past
    // its end.
    p = pManager->Realloc(p, 1000, 5000, 8);
    EXPECT_TRUE(Holds(p, 24));
    // Here the stated size is too small: trusting it would keep 1 byte, but all 10 that fit must
    // survive.
    p = pManager->Realloc(p, 1, 10, 8);
    EXPECT_TRUE(Holds(p, 10));
    pManager->Free(p, 10, 8);
}

TEST(oMemoryManagerTest, CategoryNamesFollowTheirTables)
{
    EXPECT_STREQ(oMemoryCategoryName(oSMemoryAllocatorKind::Allocator).GetText(), "Allocator");
    EXPECT_STREQ(oMemoryCategoryName(oSMemoryAllocatorKind::Basic).GetText(), "Basic");
    EXPECT_STREQ(oMemoryCategoryName(oSMemoryAllocatorKind::Stack).GetText(), "Stack");
    // Past the last allocator kind the name is empty, whereas the container lookup below answers
    // with "Vector".
    EXPECT_EQ(oMemoryCategoryName(static_cast<oSMemoryAllocatorKind::EType>(3)).Length(), 0u);
    EXPECT_STREQ(oMemoryCategoryName(oSMemoryContainerKind::FreeList).GetText(), "Free-list");
    EXPECT_STREQ(oMemoryCategoryName(oSMemoryContainerKind::String).GetText(), "String");
    const oSStringRef& rOut = oMemoryCategoryName(static_cast<oSMemoryContainerKind::EType>(7));
    EXPECT_STREQ(rOut.GetText(), "Vector");
    // The low part is 6, the length of "Vector", but the two top bits are set as well, so the raw
    // field cannot be used as a character count.
    EXPECT_EQ(rOut.m_uLength, 0xC0000006u);
}
