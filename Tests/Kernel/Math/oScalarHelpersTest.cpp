/*
 * Fixes the tie-breaks and numbering of small selection helpers, then the stepping of values,
 * points and angles toward a target. The selection helpers are plain functions of their arguments.
 * The approach objects keep a rate, a speed or a current value between calls, so the order of the
 * steps inside those tests matters.
 */
#include "Kernel/Math/oScalarHelpers.h"

#include "Kernel/Math/oApproach.h"
#include "Kernel/Math/oScalar.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(oScalarHelpers, RangesAndRounding)
{
    EXPECT_TRUE(oIsInUnitRange(0.0f));
    EXPECT_TRUE(oIsInUnitRange(1.0f));
    EXPECT_FALSE(oIsInUnitRange(1.0001f));
    EXPECT_TRUE(oIsInRange(-2.0f, -2.0f, 3.0f));
    EXPECT_FALSE(oIsInRange(3.5f, -2.0f, 3.0f));
    struct Case
    {
        float f;
        int32_t iExpected;
    };
    // Only a fraction strictly above one half moves up, so 2.5 gives 2 and 0.51 gives 1. Negative
    // inputs just lose their fraction: -1.7 gives -1.
    const Case aCases[] = {{2.5f, 2}, {2.6f, 3}, {-1.7f, -1}, {0.5f, 0}, {0.51f, 1}, {-2.5f, -2}, {7.0f, 7}};
    for (const Case& c : aCases)
        EXPECT_EQ(oRoundHalfDown(c.f), c.iExpected) << c.f;
    EXPECT_EQ(oTwice(1.25f), 2.5f);
}

TEST(oScalarHelpers, OrderOfThreePrefersEarlierIndex)
{
    struct Case
    {
        float a, b, c;
        int iLargest, iSmallest;
    };
    // Ties go to the lower index for both outputs: {2, 2, 2} reports 0 as largest and as smallest,
    // and {4, -1, -1} reports 1 as smallest.
    const Case aCases[] = {{3, 1, 3, 0, 1}, {1, 1, 0, 0, 2}, {2, 2, 2, 0, 0}, {0, 5, 9, 2, 0}, {4, -1, -1, 0, 1}};
    for (const Case& c : aCases)
    {
        int iLargest = -1, iSmallest = -1;
        oOrderOfThree(c.a, c.b, c.c, iLargest, iSmallest);
        EXPECT_EQ(iLargest, c.iLargest) << c.a << "," << c.b << "," << c.c;
        EXPECT_EQ(iSmallest, c.iSmallest) << c.a << "," << c.b << "," << c.c;
    }
}

TEST(oScalarHelpers, DominantAxisAndFaceTieBreaks)
{
    struct Case
    {
        oCVec3 v3;
        int iAxis, iFace;
    };
    // On equal magnitudes z beats x and x beats y. Faces 0 to 2 are the positive axes and 3 to 5
    // the negative ones, so {0, -2, 1} gives axis 1 and face 1 + 3 = 4. The sign bit decides even
    // at zero: -0.0f in z gives face 5, +0 gives face 2.
    const Case aCases[] = {
        {{1, 1, 0}, 0, 0},  {{0, 1, 1}, 2, 2},   {{0, -2, 1}, 1, 4}, {{1, 0, 1}, 2, 2},
        {{-3, 1, 2}, 0, 3}, {{0, 0, -0.0f}, 2, 5}, {{0, 0, 0}, 2, 2},
    };
    for (const Case& c : aCases)
    {
        EXPECT_EQ(oDominantAxis(c.v3), c.iAxis) << c.v3.m_fX << "," << c.v3.m_fY << "," << c.v3.m_fZ;
        EXPECT_EQ(oDominantFace(c.v3), c.iFace) << c.v3.m_fX << "," << c.v3.m_fY << "," << c.v3.m_fZ;
    }
}

TEST(oScalarHelpers, CubeFacesFromHorizontalComponents)
{
    EXPECT_EQ(oCubeFaceXZ(oCVec3(1, 0, 1)), 2); // tie goes to z
    // The y component is ignored, however large.
    EXPECT_EQ(oCubeFaceXZ(oCVec3(2, 9, 1)), 0);
    EXPECT_EQ(oCubeFaceXZ(oCVec3(-2, 0, 1)), 3);
    EXPECT_EQ(oCubeFaceXZ(oCVec3(0, 0, -1)), 5);
    // A zero vector gives 5 here but 2 from oDominantFace, so the two are not interchangeable.
    EXPECT_EQ(oCubeFaceXZ(oCVec3(0, 0, 0)), 5);
    // Axes turned a quarter: world +Z reads as the local x.
    EXPECT_EQ(oCubeFaceFromAxes(oCVec3(0, 0, 1), oCVec3(0, 0, 1), oCVec3(-1, 0, 0)), 0);
}

TEST(oScalarHelpers, LargestAbsIndexAndOtherAxes)
{
    // The last argument of the calls picks the component: 0 compares magnitudes 1, 3, 3 and 1
    // compares 5, 5, 4.
    const float afA[2] = {1, -5}, afB[2] = {-3, 5}, afC[2] = {3, 4};
    EXPECT_EQ(oLargestAbsIndex(afA, afB, afC, 0), 1); // c ties b: the later wins only when strictly larger
    EXPECT_EQ(oLargestAbsIndex(afA, afB, afC, 1), 0);
    int iA, iB;
    // The order of the two outputs is part of the contract, and it is neither sorted nor cyclic:
    // axis 0 gives 2 and then 1.
    oOtherAxes(0, iA, iB);
    EXPECT_EQ(iA, 2);
    EXPECT_EQ(iB, 1);
    oOtherAxes(1, iA, iB);
    EXPECT_EQ(iA, 0);
    EXPECT_EQ(iB, 2);
    oOtherAxes(2, iA, iB);
    EXPECT_EQ(iA, 0);
    EXPECT_EQ(iB, 1);
}

TEST(oApproach, RateMovesPointsAndStopsAtTarget)
{
    oSApproachRate rate;
    rate.SetRate(0.0f);
    EXPECT_EQ(rate.MoveToward(oCVec3(1, 2, 3), oCVec3(5, 5, 5), 0.5f), oCVec3(1, 2, 3)); // zero rate stays
    EXPECT_EQ(rate.MoveToward(oCVec3(5, 5, 5), oCVec3(5, 5, 5), 0.5f), oCVec3(5, 5, 5));
    rate.SetRate(2.0f);
    // The target is 5 away and the step is 2 * 0.5 = 1, so the point moves one fifth of the way.
    const oCVec3 v3 = rate.MoveToward(oCVec3(0, 0, 0), oCVec3(3, 4, 0), 0.5f);
    EXPECT_FLOAT_EQ(v3.m_fX, 0.6f);
    EXPECT_FLOAT_EQ(v3.m_fY, 0.8f);
    EXPECT_EQ(rate.MoveToward(oCVec3(0, 0, 0), oCVec3(3, 4, 0), 2.5f), oCVec3(3, 4, 0));
}

TEST(oApproach, AnglesStepTheShortWay)
{
    oSApproachRate rate;
    rate.SetRate(0.1f);
    // From 3.0 toward -3.0 the short way is up through pi.
    EXPECT_FLOAT_EQ(rate.StepAngle(3.0f, -3.0f, 1.0f), 3.1f);
    EXPECT_EQ(rate.StepAngle(3.0f, 3.05f, 1.0f), 3.05f);
    rate.SetRate(100.0f); // a step clamped to pi still lands when within it
    EXPECT_EQ(rate.StepAngle(0.0f, 3.0f, 1.0f), 3.0f);

    // The fields are target, current value and rate. The damped step covers rate * dt / (1 + rate
    // * dt) of the gap, here one third of about 0.283.
    oSApproachValue value{-3.0f, 3.0f, 0.5f};
    const float fExpected = 3.0f + (oTWO_PI - 6.0f) * (0.5f / 1.5f);
    EXPECT_FLOAT_EQ(value.StepAngleDamped(1.0f), fExpected);
    // A larger step crosses pi and wraps to the negative side.
    oSApproachValue valueFast{-3.0f, 3.0f, 100.0f};
    // The fraction is 100/101, which leads to about 3.280, past pi; minus two pi that is about
    // -3.003.
    const float fWrapped = valueFast.StepAngleDamped(1.0f);
    EXPECT_LT(fWrapped, 0.0f);
    EXPECT_NEAR(fWrapped, -3.0f, 0.01f);
}

TEST(oApproach, ValueStepLandsOnTarget)
{
    oSApproachValue value{10.0f, 0.0f, 4.0f};
    EXPECT_EQ(value.Step(1.0f), 4.0f);
    EXPECT_EQ(value.Step(1.0f), 8.0f);
    EXPECT_EQ(value.Step(1.0f), 10.0f);
    EXPECT_EQ(value.Step(1.0f), 10.0f);
    // Target below the current value: 1 - 1 * 0.5 = 0.5.
    oSApproachValue down{-1.0f, 1.0f, 1.0f};
    EXPECT_EQ(down.Step(0.5f), 0.5f);
}

TEST(oApproach, TwoRates)
{
    // The third argument is the rate downward and the fourth the rate upward, so 0 rises by 3
    // while 10 falls by 1.
    EXPECT_EQ(oMoveTowardTwoRates(0, 10, 1, 3, 1), 3.0f);
    EXPECT_EQ(oMoveTowardTwoRates(9, 10, 1, 3, 1), 10.0f);
    EXPECT_EQ(oMoveTowardTwoRates(10, 0, 1, 3, 1), 9.0f);
    EXPECT_EQ(oMoveTowardTwoRates(0.5f, 0, 1, 3, 1), 0.0f);
    EXPECT_EQ(oMoveTowardTwoRates(4, 4, 1, 3, 1), 4.0f);
}

TEST(oApproach, AccelerationBuildsSpeedWithinLimits)
{
    oSAccelApproach accel(2.0f, -4.0f, 3.0f);
    EXPECT_EQ(accel.m_fSpeed, 0.0f);
    // The speed is updated before the move, so the first step already travels 0 + 2 * 1 = 2.
    float fValue = accel.Step(0.0f, 100.0f, 1.0f);
    EXPECT_EQ(accel.m_fSpeed, 2.0f);
    EXPECT_EQ(fValue, 2.0f);
    fValue = accel.Step(fValue, 100.0f, 1.0f);
    EXPECT_EQ(accel.m_fSpeed, 3.0f); // clamped to the maximum
    EXPECT_EQ(fValue, 5.0f);
    EXPECT_EQ(accel.Step(5.0f, 5.0f, 1.0f), 5.0f); // equal: nothing
    EXPECT_EQ(accel.m_fSpeed, 3.0f);
    EXPECT_EQ(accel.Step(5.0f, 6.0f, 1.0f), 6.0f); // never past the target
    // Lowering the limit cuts the stored speed at once, without waiting for the next step.
    accel.SetMaxSpeed(1.0f);
    EXPECT_EQ(accel.m_fSpeed, 1.0f);
    accel.SetDeceleration(-2.0f);
    // The speed carries over from the last check: 1 + (-2) * 1 = -1, and 10 - 1 = 9.
    fValue = accel.Step(10.0f, 0.0f, 1.0f); // target below: the deceleration applies
    EXPECT_EQ(accel.m_fSpeed, -1.0f);
    EXPECT_EQ(fValue, 9.0f);
}

TEST(oApproach, AngularAccelerationStopsAtTarget)
{
    oSAngularAccelApproach accel{1.0f, 2.0f, 0.0f};
    float fAngle = accel.StepAngle(3.0f, -3.0f, 0.1f); // short way is upward
    EXPECT_FLOAT_EQ(accel.m_fSpeed, 0.1f);
    EXPECT_FLOAT_EQ(fAngle, 3.01f);
    accel.m_fSpeed = 5.0f;
    // 5 is clamped to 2, and 2 * 0.1 = 0.2 exceeds the gap of 0.1, so the angle lands on the
    // target and the speed drops to zero. The next step therefore starts from rest.
    fAngle = accel.StepAngle(0.0f, 0.1f, 0.1f); // clamped speed 2 would pass the target
    EXPECT_EQ(accel.m_fSpeed, 0.0f);
    EXPECT_EQ(fAngle, 0.1f);
    fAngle = accel.StepAngle(0.0f, -1.0f, 0.5f);
    EXPECT_FLOAT_EQ(accel.m_fSpeed, -0.5f);
    EXPECT_FLOAT_EQ(fAngle, -0.25f);
}
