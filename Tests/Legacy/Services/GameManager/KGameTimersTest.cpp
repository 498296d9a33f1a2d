/*
 * Steps the timers by hand with fixed times and checks the fields after each call, with no clock
 * or engine behind them. The three parts meet in the active flag of the settings state: picking a
 * stage at the limit sets it, the countdown stands still while it is set, and the active phase
 * clears it once its time has run out.
 */
#include "Legacy/Services/GameManager/KGameTimers.h"

#include <gtest/gtest.h>

#include <vector>

TEST(KGameTimers, TheCountdownReloadsFromItsPeriodAndCountsItsRepeats)
{
    KGameTimers o;
    o.m_fCountdownPeriod = 0.25f;
    o.m_fCountdown = 0.25f;
    o.m_uRepeats = 2;
    o.m_uAfterRepeats = 9;
    // The third step would reach -0.05, so the countdown takes the full period again, without
    // carrying the overshoot over, and uses up one repeat. The last step shows that it goes on
    // running with no repeats left.
    const float afExpected[] = {0.15f, 0.05f, 0.25f, 0.15f, 0.05f, 0.25f, 0.15f};
    const std::uint32_t auRepeats[] = {2, 2, 1, 1, 1, 0, 0};
    for (int i = 0; i < 7; ++i)
    {
        o.StepCountdown(0.1f);
        EXPECT_NEAR(afExpected[i], o.m_fCountdown, 1e-5f) << i;
        EXPECT_EQ(auRepeats[i], o.m_uRepeats) << i;
    }
    EXPECT_EQ(9u, o.m_uAfterRepeats);
    // Not running: the word after the repeats is cleared; while active the
    // countdown stands.
    o.m_fCountdown = 0.0f;
    o.StepCountdown(0.1f);
    EXPECT_EQ(0u, o.m_uAfterRepeats);
    o.m_fCountdown = 1.0f;
    o.m_uSettingsState = KGameTimers::FlagActive;
    o.StepCountdown(0.1f);
    EXPECT_EQ(1.0f, o.m_fCountdown);
}

TEST(KGameTimers, StagesFollowTheThresholdsAndTheLimitStartsALimitedActivePhase)
{
    struct SCase
    {
        std::uint8_t m_uStaged;
        std::uint32_t m_uStageBefore;
        std::uint32_t m_uStage;
        bool m_bFaster;
        bool m_bActive;
    };
    // Thresholds 0, 10, 20; limit 30.
    const SCase aCases[] = {
        {5, 0, 0, false, false},  {10, 0, 1, true, false},  {19, 1, 1, false, false},
        {25, 0, 2, true, false},  {15, 2, 1, false, false}, {30, 1, 2, true, true},
        {255, 1, 1, false, true},
    };
    // The stage is the highest one whose threshold is reached: 19 gives 1 and 25 gives 2. At 30
    // the stage rises and the active phase starts together, while 255 starts the phase and leaves
    // the stage as it was.
    for (const SCase& c : aCases)
    {
        KGameTimers o;
        o.m_auThresholds[0] = 0;
        o.m_auThresholds[1] = 10;
        o.m_auThresholds[2] = 20;
        o.m_uLimit = 30;
        o.m_uCompanionSetting = 4;
        o.m_fCountdownPeriod = 2.0f;
        o.m_fCountdown = 1.0f;
        o.m_fActiveLength = 3.0f;
        // Neither expected result is 7, so both outcomes show a write: 3 from the active length,
        // or 0.
        o.m_fActiveRemaining = 7.0f;
        o.m_uStaged = c.m_uStaged;
        o.m_uStage = c.m_uStageBefore;
        o.PickStage();
        EXPECT_EQ(c.m_uStage, o.m_uStage) << int(c.m_uStaged);
        // The countdown is set to 10 only when the stage rises; from stage 2 down to 1, as with
        // 15, it stays at 1.
        EXPECT_EQ(c.m_bFaster ? 10.0f : 1.0f, o.m_fCountdown) << int(c.m_uStaged);
        EXPECT_EQ(c.m_bActive, o.IsActive()) << int(c.m_uStaged);
        EXPECT_EQ(c.m_bActive ? 3.0f : 0.0f, o.m_fActiveRemaining) << int(c.m_uStaged);
        EXPECT_EQ(c.m_bActive ? 4 : 0, o.m_uCompanion) << int(c.m_uStaged);
    }
}

TEST(KGameTimers, TheActivePhaseRunsOutAndItsLongRunReachesTheProgressionEntry)
{
    std::vector<int> vReached;
    KGameTimers o;
    // The callback gets this pointer back untyped and casts it, so it has to be the address of
    // exactly this vector type.
    o.m_pContext = &vReached;
    o.m_pfnReachProgression = [](void* a_pContext, int a_iEntry) {
        static_cast<std::vector<int>*>(a_pContext)->push_back(a_iEntry);
    };
    // Time left over from an earlier phase is cleared by a step that finds the flag unset.
    o.m_fActiveTime = 5.0f;
    o.StepActivePhase(0.5f);
    EXPECT_EQ(0.0f, o.m_fActiveTime);

    // The extra bit shows that the end of the phase removes the active flag alone.
    o.m_uSettingsState = KGameTimers::FlagActive | 1u;
    o.m_fActiveRemaining = 1.0f;
    o.m_uRepeats = 3;
    o.m_uStaged = 30;
    o.m_uCompanion = 4;
    o.StepActivePhase(0.4f);
    EXPECT_NEAR(0.4f, o.m_fActiveTime, 1e-6f);
    EXPECT_NEAR(0.6f, o.m_fActiveRemaining, 1e-6f);
    o.StepActivePhase(0.4f);
    o.StepActivePhase(0.4f);
    // The remaining time goes 0.6, 0.2, then stops at 0 instead of -0.2. The phase is still active
    // here; the next step is the one that ends it.
    EXPECT_EQ(0.0f, o.m_fActiveRemaining);
    EXPECT_TRUE(o.IsActive());
    // No time left: cleared and no longer active.
    o.StepActivePhase(0.4f);
    EXPECT_FALSE(o.IsActive());
    EXPECT_EQ(1u, o.m_uSettingsState);
    EXPECT_EQ(0u, o.m_uRepeats);
    EXPECT_EQ(0, o.m_uStaged);
    EXPECT_EQ(0, o.m_uCompanion);
    EXPECT_TRUE(vReached.empty());

    o.m_uSettingsState = KGameTimers::FlagActive;
    o.m_fActiveRemaining = 100.0f;
    o.m_fActiveTime = 59.9f;
    // 59.9 + 0.05 stays below 60 and reports nothing; the next 0.1 passes 60 and reports the entry
    // once.
    o.StepActivePhase(0.05f);
    EXPECT_TRUE(vReached.empty());
    o.StepActivePhase(0.1f);
    EXPECT_EQ(std::vector<int>{22}, vReached);
}
