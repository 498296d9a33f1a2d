#include "Kernel/Threads/oCScopedLock.h"
#include "Kernel/Containers/oCTMap.h"
#include "Kernel/Memory/oSNodePool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <thread>
#include <vector>

namespace
{
// Node sizes of their own, so these tests find pools no other test uses.
template <int N>
struct oSPayload
{
    char m_acBytes[N];
};
} // namespace

TEST(oSNodePool, NodesPerChunkFollowsOneKilobyteClamped)
{
    struct oSCase
    {
        uint32_t m_uNodeSize;
        uint32_t m_uCount;
    };
    const oSCase aCases[] = {{20, 51}, {52, 19}, {64, 16}, {96, 16}, {4, 256}, {1, 256}, {40, 25}};
    for (const oSCase& rCase : aCases)
        EXPECT_EQ(oSNodePool::NodesPerChunk(rCase.m_uNodeSize), rCase.m_uCount) << rCase.m_uNodeSize;
}

TEST(oSNodePool, RefillCarvesAlignedNodesAndStacksThemOnFreeList)
{
    oSNodeAllocator oAllocator;
    oAllocator.m_uNodeSize = 136;
    void* pFirst = oNodeAllocatorTake(oAllocator);
    oSNodePool* pPool = oAllocator.m_pPool;
    ASSERT_NE(pPool, nullptr);
    EXPECT_TRUE(pPool->IsRegistered());
    EXPECT_EQ(pPool->GetNodesPerChunk(), 16u);
    EXPECT_EQ(pPool->m_uTotal, 16u);
    EXPECT_EQ(pPool->m_uFreeCount, 15u);
    void* pChunk = pPool->m_pChunks;
    // The chunk's last node is taken first; the first node lies on a 32-byte
    // boundary inside the chunk.
    EXPECT_EQ(pFirst, pPool->GetChunkNode(pChunk, 15));
    void* pNode0 = pPool->GetChunkNode(pChunk, 0);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(pNode0) % oSNodePool::NodeAlignment, 0u);
    EXPECT_GE(static_cast<char*>(pNode0), static_cast<char*>(pChunk) + oSNodePool::ChunkHeaderBytes);
    EXPECT_LE(static_cast<char*>(pPool->GetChunkNode(pChunk, 16)), static_cast<char*>(pChunk) + pPool->GetChunkBytes());
    oNodePoolRelease(pPool, pFirst);
}

TEST(oSNodePool, LastFreedNodeIsReusedFirst)
{
    oSNodeAllocator oAllocator;
    oAllocator.m_uNodeSize = 144;
    void* pA = oNodeAllocatorTake(oAllocator);
    void* pB = oNodeAllocatorTake(oAllocator);
    oNodePoolRelease(oAllocator.m_pPool, pA);
    oNodePoolRelease(oAllocator.m_pPool, pB);
    EXPECT_EQ(oNodeAllocatorTake(oAllocator), pB);
    EXPECT_EQ(oNodeAllocatorTake(oAllocator), pA);
    oNodePoolRelease(oAllocator.m_pPool, pA);
    oNodePoolRelease(oAllocator.m_pPool, pB);
}

TEST(oSNodePool, ContainersOfOneNodeSizeShareOnePool)
{
    oSNodeAllocator oA, oB;
    oA.m_uNodeSize = oB.m_uNodeSize = 152;
    void* pNode = oNodeAllocatorTake(oA);
    oNodePoolRelease(oA.m_pPool, pNode);
    EXPECT_EQ(oNodeAllocatorTake(oB), pNode);
    EXPECT_EQ(oA.m_pPool, oB.m_pPool);
    oNodePoolRelease(oB.m_pPool, pNode);
}

TEST(oSNodePool, TakesFromSeveralThreadsNeverShareANode)
{
    constexpr int iThreads = 4;
    constexpr int iRounds = 500;
    std::atomic<int> iClashes{0};
    std::vector<std::thread> aThreads;
    for (int t = 0; t < iThreads; ++t)
    {
        aThreads.emplace_back([t, &iClashes] {
            oSNodeAllocator oAllocator;
            oAllocator.m_uNodeSize = 168;
            std::vector<int*> aHeld;
            for (int r = 0; r < iRounds; ++r)
            {
                int* pNode = static_cast<int*>(oNodeAllocatorTake(oAllocator));
                pNode[4] = t;
                aHeld.push_back(pNode);
                if (r % 3 == 2)
                {
                    for (int* p : aHeld)
                    {
                        if (p[4] != t)
                            ++iClashes;
                        oNodePoolRelease(oAllocator.m_pPool, p);
                    }
                    aHeld.clear();
                }
            }
            for (int* p : aHeld)
                oNodePoolRelease(oAllocator.m_pPool, p);
        });
    }
    for (std::thread& rThread : aThreads)
        rThread.join();
    EXPECT_EQ(iClashes, 0);
}

TEST(oSNodePool, PoolOperationsWaitForTheSharedLock)
{
    oSNodeAllocator oAllocator;
    oAllocator.m_uNodeSize = 176;
    oNodePoolRelease(oAllocator.m_pPool = oMapNodePoolGet(176), oNodeAllocatorTake(oAllocator));
    ASSERT_TRUE(oAllocator.m_pPool->m_bShared);
    std::atomic<bool> bTaken{false};
    void* pNode = nullptr;
    std::thread oTaker;
    {
        oCScopedLock oLock(oGetNodePoolLock());
        oTaker = std::thread([&] {
            pNode = oNodeAllocatorTake(oAllocator);
            bTaken = true;
        });
        // While the lock is held the taker cannot finish; it can only once the
        // lock is free. (Each check holds the lock, so it sees a stable pool.)
        for (int i = 0; i < 1000; ++i)
            EXPECT_FALSE(bTaken);
    }
    oTaker.join();
    EXPECT_TRUE(bTaken);
    oNodePoolRelease(oAllocator.m_pPool, pNode);
}

// The pools' stop hook must not free chunks that static maps still use: the
// pool goes when its last node comes back.
TEST(oSNodePool, StopFreesPoolOnlyWhenAllNodesAreBack)
{
    oCTMap<int, oSPayload<184>> oHolding;
    oHolding.Add(1, {});
    oHolding.Add(2, {});
    oSNodePool* pHeld = const_cast<oSNodePool*>(oHolding.GetAllocator().m_pPool);

    oSNodeAllocator oIdle;
    oIdle.m_uNodeSize = 192;
    oNodePoolRelease(oIdle.m_pPool = oMapNodePoolGet(192), oNodeAllocatorTake(oIdle));

    oSetNodePoolsShared(false);
    EXPECT_FALSE(oAreNodePoolsShared());
    EXPECT_FALSE(oIdle.m_pPool->IsRegistered());
    EXPECT_EQ(oIdle.m_pPool->m_pChunks, nullptr);
    EXPECT_TRUE(pHeld->IsRegistered());
    EXPECT_TRUE(pHeld->m_bReleasePending);

    // Still usable: ASan reports any use of freed chunk memory.
    oHolding.Add(3, {});
    oHolding.Find(1)->m_acBytes[0] = 'x';
    oHolding.Clear();
    EXPECT_FALSE(pHeld->IsRegistered());
    EXPECT_EQ(pHeld->m_pChunks, nullptr);

    // A map whose pool went finds a pool again on its next insertion.
    oHolding.Add(4, {});
    EXPECT_TRUE(oHolding.GetAllocator().m_pPool->IsRegistered());
    EXPECT_EQ(oHolding.GetAllocator().m_pPool->m_uNodeSize, sizeof(oCTMap<int, oSPayload<184>>::Node));
    oHolding.Clear();

    oSetNodePoolsShared(true);
    EXPECT_TRUE(oAreNodePoolsShared());
}

TEST(oSNodePoolDeathTest, ThirtyThirdNodeSizeFailsLoudly)
{
    EXPECT_DEATH(
        {
            for (uint32_t uSize = 4000; uSize < 4000 + oNodePoolTableSize + 1; ++uSize)
                oMapNodePoolGet(uSize);
        },
        "all 32 node pools are in use");
}

TEST(oSNodePool, AChainTakenUnderOneLockSpansRefillsAndComesBackWhole)
{
    oSNodeAllocator oAllocator;
    oAllocator.m_uNodeSize = 1000;
    // Forty nodes of a pool that carves sixteen at a time: three refills.
    void* pChain = oNodeAllocatorTakeChain(oAllocator, 40);
    oSNodePool* pPool = oAllocator.m_pPool;
    ASSERT_NE(pPool, nullptr);
    EXPECT_EQ(pPool->m_uTotal - pPool->m_uFreeCount, 40u);
    std::set<void*> sNodes;
    void* pLast = nullptr;
    for (void* p = pChain; p != nullptr; p = *static_cast<void**>(p))
    {
        sNodes.insert(p);
        pLast = p;
    }
    EXPECT_EQ(sNodes.size(), 40u);
    EXPECT_EQ(oNodeAllocatorTakeChain(oAllocator, 0), nullptr);
    oNodePoolReleaseChain(pPool, pChain, pLast, 40);
    EXPECT_EQ(pPool->m_uFreeCount, pPool->m_uTotal);
    // The chain's first node is the next one taken.
    void* pNext = oNodeAllocatorTake(oAllocator);
    EXPECT_EQ(pNext, pChain);
    oNodePoolRelease(pPool, pNext);
}

namespace
{
// The nodes of a chain, first to last (it must end in null).
std::vector<void*> ChainNodes(void* a_pFirst)
{
    std::vector<void*> v;
    for (void* p = a_pFirst; p != nullptr; p = *static_cast<void**>(p))
        v.push_back(p);
    return v;
}

// Takes a chain and checks its last node is the one reported.
std::vector<void*> TakeChecked(oSNodeAllocator& a_rAllocator, uint32_t a_uCount)
{
    void* pLast = reinterpret_cast<void*>(1);
    std::vector<void*> v = ChainNodes(oNodeAllocatorTakeChain(a_rAllocator, a_uCount, &pLast));
    EXPECT_EQ(v.size(), a_uCount);
    EXPECT_EQ(pLast, v.empty() ? nullptr : v.back());
    return v;
}

void GiveBack(oSNodePool* a_pPool, const std::vector<void*>& a_rv)
{
    if (!a_rv.empty())
        oNodePoolReleaseChain(a_pPool, a_rv.front(), a_rv.back(), uint32_t(a_rv.size()));
}
} // namespace

// Each of these uses a node size of its own, so its pool starts empty.
TEST(oSNodePool, ChainsGivenBackWholeAreTakenBackNewestFirst)
{
    oSNodeAllocator oAllocator;
    oAllocator.m_uNodeSize = 1008;
    const std::vector<void*> vA = TakeChecked(oAllocator, 40);
    const std::vector<void*> vB = TakeChecked(oAllocator, 40);
    oSNodePool* pPool = oAllocator.m_pPool;
    GiveBack(pPool, vA);
    GiveBack(pPool, vB);
    EXPECT_EQ(pPool->m_pBatchMark, vB.front());
    EXPECT_EQ(TakeChecked(oAllocator, 40), vB);
    EXPECT_EQ(pPool->m_pBatchMark, vA.front());
    EXPECT_EQ(TakeChecked(oAllocator, 40), vA);
    EXPECT_EQ(pPool->m_pBatchMark, nullptr);
    GiveBack(pPool, vA);
    GiveBack(pPool, vB);
    EXPECT_EQ(pPool->m_uFreeCount, pPool->m_uTotal);
}

TEST(oSNodePool, ASingleNodeOnABatchIsTakenFirstAndTheBatchIsWholeAgainOnceItIsGone)
{
    oSNodeAllocator oAllocator;
    oAllocator.m_uNodeSize = 1016;
    const std::vector<void*> vA = TakeChecked(oAllocator, 40);
    void* pSingle = oNodeAllocatorTake(oAllocator);
    oSNodePool* pPool = oAllocator.m_pPool;

    // Given and taken again: the batch is on top once more.
    GiveBack(pPool, vA);
    oNodePoolRelease(pPool, pSingle);
    EXPECT_EQ(oNodeAllocatorTake(oAllocator), pSingle);
    EXPECT_EQ(TakeChecked(oAllocator, 40), vA);

    // Left on it: a chain starts with the single node and walks into the
    // batch, whose mark goes.
    GiveBack(pPool, vA);
    oNodePoolRelease(pPool, pSingle);
    const std::vector<void*> vTaken = TakeChecked(oAllocator, 40);
    ASSERT_EQ(vTaken.size(), 40u);
    EXPECT_EQ(vTaken.front(), pSingle);
    EXPECT_TRUE(std::equal(vTaken.begin() + 1, vTaken.end(), vA.begin()));
    EXPECT_EQ(pPool->m_pBatchMark, nullptr);
    GiveBack(pPool, vTaken);
    oNodePoolRelease(pPool, oNodeAllocatorTake(oAllocator)); // A's last node, still free
    EXPECT_EQ(pPool->m_uFreeCount, pPool->m_uTotal);
}

TEST(oSNodePool, ASingleTakeOrAShorterChainBreaksTheBatchItStartsIn)
{
    oSNodeAllocator oAllocator;
    oAllocator.m_uNodeSize = 1032;
    const std::vector<void*> vA = TakeChecked(oAllocator, 40);
    oSNodePool* pPool = oAllocator.m_pPool;

    GiveBack(pPool, vA);
    EXPECT_EQ(oNodeAllocatorTake(oAllocator), vA.front());
    EXPECT_EQ(pPool->m_pBatchMark, nullptr);
    EXPECT_EQ(TakeChecked(oAllocator, 39), std::vector<void*>(vA.begin() + 1, vA.end()));
    // The rest back as a batch, the first node on it: a walk through both.
    GiveBack(pPool, std::vector<void*>(vA.begin() + 1, vA.end()));
    oNodePoolRelease(pPool, vA.front());
    EXPECT_EQ(TakeChecked(oAllocator, 40), vA);
    EXPECT_EQ(pPool->m_pBatchMark, nullptr);

    GiveBack(pPool, vA);
    EXPECT_EQ(TakeChecked(oAllocator, 20), std::vector<void*>(vA.begin(), vA.begin() + 20));
    EXPECT_EQ(pPool->m_pBatchMark, nullptr);
    EXPECT_EQ(TakeChecked(oAllocator, 20), std::vector<void*>(vA.begin() + 20, vA.end()));
    GiveBack(pPool, vA);
    EXPECT_EQ(pPool->m_uFreeCount, pPool->m_uTotal);
}

TEST(oSNodePool, NodesTooSmallForAMarkComeBackUnmarkedInTheSameOrder)
{
    oSNodeAllocator oAllocator;
    oAllocator.m_uNodeSize = 24;
    ASSERT_LT(oAllocator.m_uNodeSize, oSNodePool::BatchMarkBytes);
    const std::vector<void*> vA = TakeChecked(oAllocator, 40);
    oSNodePool* pPool = oAllocator.m_pPool;
    GiveBack(pPool, vA);
    EXPECT_EQ(pPool->m_pBatchMark, nullptr);
    EXPECT_EQ(TakeChecked(oAllocator, 40), vA);
    GiveBack(pPool, vA);
    EXPECT_EQ(pPool->m_uFreeCount, pPool->m_uTotal);
}
