/*
 * Checks the semaphore's unit accounting on one thread, its blocking Acquire across two threads,
 * and its answers after Destroy and a new Create. Acquire answers 0 on success, while TryAcquire
 * and Release answer true.
 */
#include "Kernel/Threads/oCSemaphore.h"

#include <gtest/gtest.h>

#include <thread>

TEST(oCSemaphore, StartsEmpty)
{
    oCSemaphore oSemaphore;
    EXPECT_TRUE(oSemaphore.IsCreated());
    EXPECT_FALSE(oSemaphore.TryAcquire());
}

TEST(oCSemaphore, ReleaseZeroDoesNothing)
{
    oCSemaphore oSemaphore;
    oSemaphore.Release(0);
    EXPECT_EQ(oSemaphore.GetCount(), 0u);
    EXPECT_FALSE(oSemaphore.TryAcquire());
}

TEST(oCSemaphore, EachReleasedUnitIsTakenOnce)
{
    oCSemaphore oSemaphore;
    EXPECT_TRUE(oSemaphore.Release(2));
    EXPECT_TRUE(oSemaphore.TryAcquire());
    EXPECT_TRUE(oSemaphore.TryAcquire());
    EXPECT_FALSE(oSemaphore.TryAcquire());
}

TEST(oCSemaphore, ReleasePastMaximumAddsNothing)
{
    oCSemaphore oSemaphore(2);
    EXPECT_TRUE(oSemaphore.Release(1));
    // One unit is there and the maximum is 2, so adding 2 would make 3: the whole release is
    // refused, not cut down to fit.
    EXPECT_FALSE(oSemaphore.Release(2));
    EXPECT_EQ(oSemaphore.GetCount(), 1u);
}

TEST(oCSemaphore, AcquireWaitsForRelease)
{
    oCSemaphore oSemaphore;
    oCSemaphore oStarted;
    uint32_t uResult = 99;
    std::thread oWaiter([&] {
        oStarted.Release();
        uResult = oSemaphore.Acquire();
    });
    // The release below may still precede the waiter's Acquire; the unit is kept, so both orders
    // end with 0.
    oStarted.Acquire();
    oSemaphore.Release();
    oWaiter.join();
    EXPECT_EQ(uResult, 0u);
    EXPECT_EQ(oSemaphore.GetCount(), 0u);
}

TEST(oCSemaphore, DestroyedSemaphoreFailsAtOnce)
{
    oCSemaphore oSemaphore;
    oSemaphore.Destroy();
    EXPECT_FALSE(oSemaphore.Release());
    EXPECT_FALSE(oSemaphore.TryAcquire());
    EXPECT_NE(oSemaphore.Acquire(), 0u);
    oSemaphore.Create(4);
    EXPECT_TRUE(oSemaphore.Release(4));
}
