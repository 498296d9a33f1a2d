/*
 * Exercises a re-entrant lock through nested entry, a scoped guard, explicit initialisation and
 * timed entry. Contention needs a second std::thread, because the owning thread would simply enter
 * again. The timed tests put a fake clock on the stack and assert how many sleeps it counted
 * instead of measuring elapsed time.
 */
#include "Kernel/Threads/oCCriticalSection.h"
#include "Kernel/Threads/oCScopedLock.h"
#include "Kernel/Threads/oCSemaphore.h"
#include "Kernel/Time/oCFakeClock.h"

#include <gtest/gtest.h>

#include <thread>

TEST(oCCriticalSection, OwnerMayEnterAgain)
{
    oCCriticalSection oSection;
    oSection.Enter();
    EXPECT_TRUE(oSection.TryEnter());
    // Two successful entries need two calls to Leave.
    oSection.Leave();
    oSection.Leave();
}

TEST(oCCriticalSection, NoInitConstructorLeavesItUninitialisedUntilInit)
{
    oCCriticalSection oSection(oCCriticalSection::ENoInit::Value);
    EXPECT_FALSE(oSection.IsInitialised());
    oSection.Init();
    EXPECT_TRUE(oSection.IsInitialised());
    oSection.Destroy();
    EXPECT_FALSE(oSection.IsInitialised());
}

TEST(oCCriticalSection, HeldElsewhereTryEnterFails)
{
    oCCriticalSection oSection;
    oCScopedLock oLock(oSection);
    bool bEntered = true;
    std::thread oOther([&] { bEntered = oSection.TryEnter(); });
    oOther.join();
    EXPECT_FALSE(bEntered);
}

TEST(oCCriticalSection, ScopedLockLeavesOnUnwind)
{
    oCCriticalSection oSection;
    try
    {
        oCScopedLock oLock(oSection);
        throw 1;
    }
    catch (int)
    {
    }
    bool bEntered = false;
    std::thread oOther([&] {
        // Trying from this thread would prove nothing: an owner may re-enter, so a lock the guard
        // had kept would go unnoticed.
        bEntered = oSection.TryEnter();
        if (bEntered)
            oSection.Leave();
    });
    oOther.join();
    EXPECT_TRUE(bEntered);
}

TEST(oCCriticalSection, TryEnterForOnFreeSectionEntersWithoutSleeping)
{
    oCFakeClock oClock;
    oCCriticalSection oSection;
    EXPECT_TRUE(oSection.TryEnterFor(0));
    EXPECT_EQ(oClock.m_iSleeps, 0);
    oSection.Leave();
}

TEST(oCCriticalSection, TryEnterForPollsInFiveMillisecondSteps)
{
    struct oSCase
    {
        int64_t m_iTimeout;
        int64_t m_iSleeps;
    };
    // The time-out is checked only after each 5 ms sleep.
    const oSCase aCases[] = {{0, 1}, {5000, 1}, {5001, 2}, {12000, 3}};
    // With 5001, the first sleep reaches 5000, which is too short, and the second reaches 10000,
    // so two sleeps; 12000 is passed at 15000, after three.
    for (const oSCase& rCase : aCases)
    {
        oCCriticalSection oSection;
        oCScopedLock oLock(oSection);
        bool bEntered = true;
        int64_t iSleeps = 0;
        {
            oCFakeClock oClock;
            std::thread oOther([&] { bEntered = oSection.TryEnterFor(rCase.m_iTimeout); });
            oOther.join();
            // Copied out because the clock ends with this block.
            iSleeps = oClock.m_iSleeps;
            EXPECT_EQ(oClock.m_iSlept, iSleeps * 5000);
        }
        EXPECT_FALSE(bEntered);
        EXPECT_EQ(iSleeps, rCase.m_iSleeps) << "time-out " << rCase.m_iTimeout;
    }
}

TEST(oCCriticalSection, TryEnterForGetsSectionReleasedWhilePolling)
{
    oCCriticalSection oSection;
    oSection.Enter();
    // The holder lets go during the poller's second sleep, and that sleep
    // ends only once it has.
    class oCReleasingClock : public oCFakeClock
    {
    public:
        void SleepMicroseconds(int64_t a_iMicroseconds) override
        {
            // Counting first makes m_iSleeps equal 2 while the second sleep is still in progress.
            oCFakeClock::SleepMicroseconds(a_iMicroseconds);
            if (m_iSleeps == 2)
            {
                m_oReleaseNow.Release();
                m_oReleased.Acquire();
            }
        }
        oCSemaphore m_oReleaseNow;
        oCSemaphore m_oReleased;
    } oClock;
    bool bEntered = false;
    std::thread oOther([&] {
        // Equals 200 steps of 5000, so the release comes long before the time-out.
        bEntered = oSection.TryEnterFor(1000000);
        if (bEntered)
            oSection.Leave();
    });
    // Blocks until the poller is inside its second sleep; Leave then runs on the thread that
    // entered.
    oClock.m_oReleaseNow.Acquire();
    oSection.Leave();
    oClock.m_oReleased.Release();
    oOther.join();
    EXPECT_TRUE(bEntered);
    EXPECT_EQ(oClock.m_iSleeps, 2);
}
