/*
 * Exercises an event in its default mode, where one signal frees all current waiters and the last
 * one out resets it, and in the mode built with false, where a signal frees a single waiter. Tests
 * with a blocked thread first wait until the event counts it as a waiter, then signal or close,
 * and join before reading the result.
 */
#include "Kernel/Threads/oCEvent.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
void WaitForWaiters(const oCEvent& a_rEvent, int32_t a_iCount)
{
    // Without this wait, Signal could run before both threads are waiting; the first could then
    // reset the event and leave the second blocked for good.
    while (a_rEvent.GetWaiterCount() != a_iCount)
        std::this_thread::yield();
}
} // namespace

TEST(oCEvent, StartsNonSignalled)
{
    oCEvent oEvent;
    EXPECT_FALSE(oEvent.IsSignalled());
    EXPECT_FALSE(oEvent.Wait(0));
    EXPECT_EQ(oEvent.GetWaiterCount(), 0);
}

TEST(oCEvent, OneSignalReleasesEveryWaiterAndLastResets)
{
    oCEvent oEvent;
    bool bFirst = false, bSecond = false;
    std::thread oA([&] { bFirst = oEvent.Wait(oCEvent::Infinite); });
    std::thread oB([&] { bSecond = oEvent.Wait(oCEvent::Infinite); });
    WaitForWaiters(oEvent, 2);
    oEvent.Signal();
    oA.join();
    oB.join();
    EXPECT_TRUE(bFirst);
    EXPECT_TRUE(bSecond);
    EXPECT_FALSE(oEvent.IsSignalled());
}

TEST(oCEvent, SignalWithoutWaiterStaysUntilAWaiterSeesIt)
{
    oCEvent oEvent;
    oEvent.Signal();
    EXPECT_TRUE(oEvent.IsSignalled());
    EXPECT_TRUE(oEvent.Wait(0));
    EXPECT_FALSE(oEvent.IsSignalled());
}

TEST(oCEvent, TimedOutWaiterLeavesAndDoesNotReset)
{
    oCEvent oEvent;
    EXPECT_FALSE(oEvent.Wait(1000));
    EXPECT_EQ(oEvent.GetWaiterCount(), 0);
    oEvent.Signal();
    EXPECT_TRUE(oEvent.IsSignalled());
}

// A waiter released by one Signal must not reset a newer Signal that came
// before it left: that Signal has released nobody yet.
TEST(oCEvent, ReleasedWaiterKeepsNewerSignal)
{
    oCEvent oEvent;
    bool bReleased = false;
    std::thread oA([&] { bReleased = oEvent.Wait(oCEvent::Infinite); });
    WaitForWaiters(oEvent, 1);
    oEvent.Signal();
    // The outcome is the same whether the waiter leaves before or after this second signal: the
    // event stays signalled.
    oEvent.Signal();
    oA.join();
    EXPECT_TRUE(bReleased);
    EXPECT_TRUE(oEvent.IsSignalled());
    EXPECT_TRUE(oEvent.Wait(0));
    EXPECT_FALSE(oEvent.IsSignalled());
}

TEST(oCEvent, AutoResetReleasesOneWaiterPerSignal)
{
    oCEvent oEvent(false);
    oEvent.Signal();
    EXPECT_TRUE(oEvent.Wait(0));
    // The wait above used up the only signal.
    EXPECT_FALSE(oEvent.Wait(0));

    bool bReleased = false;
    std::thread oA([&] { bReleased = oEvent.Wait(oCEvent::Infinite); });
    WaitForWaiters(oEvent, 1);
    oEvent.Signal();
    oA.join();
    EXPECT_TRUE(bReleased);
    EXPECT_FALSE(oEvent.IsSignalled());
}

TEST(oCEvent, ClosedEventReleasesWaitersAndFails)
{
    oCEvent oEvent;
    bool bResult = true;
    std::thread oA([&] { bResult = oEvent.Wait(oCEvent::Infinite); });
    WaitForWaiters(oEvent, 1);
    oEvent.Close();
    oA.join();
    EXPECT_FALSE(bResult);
    // Once closed, the event ignores signals.
    oEvent.Signal();
    EXPECT_FALSE(oEvent.IsSignalled());
}
