/*
 * Checks the bool and view transitions by writing the remaining time directly instead of advancing
 * a clock, so every check sits at an exact progress. SetTarget starts a run, the getters compute
 * the value from what remains, and Settle ends the run at the value reached. With linear easing
 * and a duration of 1, progress is simply one minus m_fRemaining.
 */
#include "Kernel/Math/oSBoolTransition.h"
#include "Kernel/Math/oSViewTransition.h"

#include <gtest/gtest.h>

TEST(oSBoolTransition, SwitchesWhenEasedProgressPassesHalf)
{
    oSBoolTransition t(oSEase::Linear, 1.0f, false);
    t.SetTarget(true);
    EXPECT_TRUE(t.m_bActive);
    t.m_fRemaining = 0.6f; // progress 0.4
    EXPECT_FALSE(t.Get());
    t.m_fRemaining = 0.5f; // exactly one half still reads the start
    EXPECT_FALSE(t.Get());
    t.m_fRemaining = 0.4f;
    EXPECT_TRUE(t.Get());
    t.m_fRemaining = 0.0f;
    t.Settle();
    EXPECT_FALSE(t.m_bActive);
    EXPECT_TRUE(t.m_bFrom);
    EXPECT_TRUE(t.Get());
}

TEST(oSBoolTransition, SameTargetDoesNotRestart)
{
    oSBoolTransition t;
    EXPECT_EQ(t.m_eEasing, oSEase::OutQuart);
    EXPECT_FLOAT_EQ(t.m_fDuration, 0.4f);
    t.SetTarget(true);
    t.m_fRemaining = 0.1f;
    // Asking again for the target already set must leave the remaining time alone; a restart would
    // put it back to 0.4.
    t.SetTarget(true);
    EXPECT_FLOAT_EQ(t.m_fRemaining, 0.1f);
}

TEST(oSBoolTransition, ProgressClampsAndBlendFollowsTheValue)
{
    oSBoolTransition t(oSEase::Linear, 1.0f, false);
    // Raw progress would be -1 here and 2 for the next value; both are clamped into 0 to 1.
    t.m_fRemaining = 2.0f;
    EXPECT_EQ(t.GetProgress(), 0.0f);
    t.m_fRemaining = -1.0f;
    EXPECT_EQ(t.GetProgress(), 1.0f);
    t.m_fRemaining = 0.0f;
    EXPECT_EQ(t.Blend(3.0f, 7.0f), 3.0f); // settled false gives a
    t.SetTarget(true);
    t.m_fRemaining = 0.75f;
    // Progress 0.25 towards true gives 3 + 0.25 * (7 - 3) = 4.
    EXPECT_FLOAT_EQ(t.Blend(3.0f, 7.0f), 4.0f);
    t.m_fRemaining = 0.0f;
    EXPECT_EQ(t.Blend(3.0f, 7.0f), 7.0f);
    oSBoolTransition z(oSEase::Linear, 0.0f, false);
    z.SetTarget(true);
    EXPECT_TRUE(z.Get()); // a zero duration is over at once
}

TEST(oSViewTransition, SettlingHalfWayKeepsTheHalfWayValue)
{
    oSViewTransition t(oSEase::Linear, oSViewState());
    t.m_fDuration = 1.0f;
    EXPECT_EQ(t.GetDistance(), 10.0f);
    t.SetTarget(oCVec3(10, 0, 0), 20.0f);
    t.m_fRemaining = 0.5f;
    EXPECT_FLOAT_EQ(t.GetPosition().m_fX, 5.0f);
    EXPECT_FLOAT_EQ(t.GetDistance(), 15.0f);
    t.Settle();
    EXPECT_FALSE(t.m_bActive);
    EXPECT_FLOAT_EQ(t.m_oStart.m_v3Position.m_fX, 5.0f);
    EXPECT_FLOAT_EQ(t.m_oTarget.m_fDistance, 15.0f);
    // SetTarget was given no angle, so the angle is still 70 after the blend.
    EXPECT_FLOAT_EQ(t.m_oTarget.m_fAngle, 70.0f);
}

TEST(oSViewTransition, OrientationBlendsTheShortWayAndNowSettersSkipTheRun)
{
    oSViewTransition t(oSEase::Linear, oSViewState(oCVec3(), oCSpherical(3.0f, 0.0f, 1.0f), 5.0f));
    t.m_fDuration = 1.0f;
    t.SetTargetOrientation(oCSpherical(-3.0f, 0.0f, 1.0f));
    t.m_fRemaining = 0.5f;
    // Longitudes 3 and -3 lie 6 apart through zero but only about 0.28 apart across pi, so the
    // middle is pi. Either sign names the same direction, hence the fabs.
    EXPECT_NEAR(std::fabs(t.GetOrientation().m_fLongitude), 3.1415927f, 1e-5f);
    t.SetDistanceNow(8.0f);
    // Setting one part at once ends the whole run, not just the distance's share of it.
    EXPECT_FALSE(t.m_bActive);
    EXPECT_EQ(t.m_oStart.m_fDistance, 8.0f);
    EXPECT_EQ(t.GetDistance(), 8.0f);
    t.SetPositionNow(oCVec3(1, 2, 3));
    EXPECT_TRUE(t.GetPosition() == oCVec3(1, 2, 3));
    t.SetTargetPosition(oCVec3(3, 2, 1));
    EXPECT_TRUE(t.m_bActive);
    // A new target refills the full duration, so progress is 0 and the getter still reads the
    // start.
    EXPECT_FLOAT_EQ(t.m_fRemaining, 1.0f);
    EXPECT_TRUE(t.GetPosition() == oCVec3(1, 2, 3));
}
