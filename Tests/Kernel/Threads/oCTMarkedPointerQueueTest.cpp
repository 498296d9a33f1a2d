#include "Kernel/Threads/oCTMarkedPointerQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
struct oSQueuedItem
{
    std::uint32_t m_uValue = 0;
    std::uint8_t m_uMark = 0;
    std::uint32_t m_uTaken = 0;
};

using oCItemQueue = oCTMarkedPointerQueue<oSQueuedItem, &oSQueuedItem::m_uMark>;
} // namespace

TEST(oCTMarkedPointerQueue, QueuesEachObjectOnceAndGivesTheNewestFirst)
{
    oSQueuedItem aItems[5];
    oCItemQueue oQueue;
    for (oSQueuedItem& r : aItems)
        EXPECT_TRUE(oQueue.Push(&r));
    EXPECT_FALSE(oQueue.Push(&aItems[2]));
    EXPECT_FALSE(oQueue.Push(nullptr));
    EXPECT_EQ(oQueue.Count(), 5u);
    oSQueuedItem* apOut[3] = {};
    ASSERT_EQ(oQueue.Take(apOut, 3), 3u);
    EXPECT_EQ(apOut[0], &aItems[4]);
    EXPECT_EQ(apOut[1], &aItems[3]);
    EXPECT_EQ(apOut[2], &aItems[2]);
    EXPECT_EQ(aItems[4].m_uMark, oCItemQueue::MarkInHand);
    // Taken objects may be queued again, before and after they are
    // finished; removed ones leave.
    EXPECT_TRUE(oQueue.Push(&aItems[4]));
    oQueue.Finish(apOut, 3);
    EXPECT_EQ(aItems[4].m_uMark, oCItemQueue::MarkQueued);
    EXPECT_EQ(aItems[2].m_uMark, 0u);
    EXPECT_TRUE(oQueue.Remove(&aItems[0]));
    EXPECT_FALSE(oQueue.Remove(&aItems[0]));
    ASSERT_EQ(oQueue.Take(apOut, 3), 2u);
    EXPECT_EQ(apOut[0], &aItems[4]);
    EXPECT_EQ(apOut[1], &aItems[1]);
    oQueue.Finish(apOut, 2);
    EXPECT_EQ(oQueue.Take(apOut, 3), 0u);
    oQueue.Push(&aItems[1]);
    oQueue.Clear();
    EXPECT_EQ(aItems[1].m_uMark, 0u);
    EXPECT_EQ(oQueue.Count(), 0u);
}

TEST(oCTMarkedPointerQueue, DrainingShrinksAndEmptyingFreesTheStorage)
{
    std::vector<oSQueuedItem> vItems(100);
    oCItemQueue oQueue;
    for (oSQueuedItem& r : vItems)
        oQueue.Push(&r);
    const std::uint32_t uFull = oQueue.Capacity();
    ASSERT_GE(uFull, 100u);
    oSQueuedItem* apOut[20];
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(oQueue.Take(apOut, 20), 20u);
    EXPECT_LT(oQueue.Capacity(), uFull);
    EXPECT_GE(oQueue.Capacity(), 20u);
    ASSERT_EQ(oQueue.Take(apOut, 20), 20u);
    EXPECT_EQ(oQueue.Capacity(), 0u);
}

// A loader thread fills objects and queues them (some twice) while the main
// thread takes at most 20 a frame and works on them outside the lock: every
// object is taken, each sees the loader's writes, and none is lost.
TEST(oCTMarkedPointerQueue, ALoaderQueuesWhileTheMainThreadDrainsTwentyAFrame)
{
    constexpr std::uint32_t uCount = 20000;
    std::vector<oSQueuedItem> vItems(uCount);
    oCItemQueue oQueue;
    std::atomic<bool> bDone{false};
    std::thread oLoader(
        [&]
        {
            for (std::uint32_t i = 0; i < uCount; ++i)
            {
                vItems[i].m_uValue = i + 1;
                oQueue.Push(&vItems[i]);
                if (i % 7 == 0)
                    oQueue.Push(&vItems[i / 2]);
            }
            bDone.store(true);
        });
    std::uint32_t uFrames = 0;
    oSQueuedItem* apOut[20];
    for (;;)
    {
        const bool bLoaderDone = bDone.load();
        const std::uint32_t uTaken = oQueue.Take(apOut, 20);
        ASSERT_LE(uTaken, 20u);
        for (std::uint32_t i = 0; i < uTaken; ++i)
        {
            EXPECT_NE(apOut[i]->m_uValue, 0u);
            ++apOut[i]->m_uTaken;
        }
        oQueue.Finish(apOut, uTaken);
        ++uFrames;
        if (bLoaderDone && uTaken == 0)
            break;
    }
    oLoader.join();
    EXPECT_EQ(oQueue.Count(), 0u);
    for (const oSQueuedItem& r : vItems)
        ASSERT_GE(r.m_uTaken, 1u);
    EXPECT_GE(uFrames, uCount / 20);
}

// An owner thread queues objects and destroys them soon after (removing each
// first, as the queue asks) while the drainer works on what it took outside
// the lock: a removal waits until the drainer has finished that object, so
// the drainer never touches a destroyed one (AddressSanitizer and
// ThreadSanitizer see it otherwise) and nothing stays queued.
TEST(oCTMarkedPointerQueue, AnObjectIsNotDestroyedWhileTheDrainerWorksOnIt)
{
    constexpr std::uint32_t uCount = 4000;
    oCItemQueue oQueue;
    std::atomic<bool> bDone{false};
    std::atomic<std::uint32_t> uRemovedQueued{0};
    std::thread oOwner(
        [&]
        {
            for (std::uint32_t i = 0; i < uCount; ++i)
            {
                auto* pItem = new oSQueuedItem();
                pItem->m_uValue = i + 1;
                oQueue.Push(pItem);
                std::this_thread::yield();
                if (oQueue.Remove(pItem))
                    uRemovedQueued.fetch_add(1);
                EXPECT_EQ(pItem->m_uMark, 0u);
                delete pItem;
            }
            bDone.store(true);
        });
    std::uint32_t uWorked = 0;
    oSQueuedItem* apOut[20];
    for (;;)
    {
        const bool bOwnerDone = bDone.load();
        const std::uint32_t uTaken = oQueue.Take(apOut, 20);
        for (std::uint32_t i = 0; i < uTaken; ++i)
        {
            const std::uint32_t uValue = apOut[i]->m_uValue;
            std::this_thread::yield();
            apOut[i]->m_uTaken = uValue;
            ++uWorked;
        }
        oQueue.Finish(apOut, uTaken);
        if (bOwnerDone && uTaken == 0)
            break;
    }
    oOwner.join();
    EXPECT_EQ(oQueue.Count(), 0u);
    EXPECT_EQ(uWorked + uRemovedQueued.load(), uCount);
}
