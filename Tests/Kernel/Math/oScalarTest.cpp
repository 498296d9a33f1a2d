/*
 * Pins the results of scalar helpers at their edges: both ends of a range, ties, zero, the seam at
 * pi, and huge or invalid input. The functions are called with plain values and share no state;
 * the turn count of the range wrap is held by the caller. Exact comparisons mark results that must
 * not drift, near comparisons those that carry rounding.
 */
#include "Kernel/Math/oScalar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

TEST(oScalar, WrapAngleTakesOneStep)
{
    EXPECT_FLOAT_EQ(oWrapAngle(4.0f), 4.0f - oTWO_PI);
    EXPECT_FLOAT_EQ(oWrapAngle(-4.0f), -4.0f + oTWO_PI);
    // The range includes -pi but not pi, so each angle has one representation.
    EXPECT_FLOAT_EQ(oWrapAngle(oPI), oPI - oTWO_PI);
    EXPECT_FLOAT_EQ(oWrapAngle(-oPI), -oPI);
    EXPECT_FLOAT_EQ(oWrapAngle(1.0f), 1.0f);
}

TEST(oScalar, AngleDifferenceAndDistanceGoTheShortWay)
{
    // The sign follows first minus second: 3 - (-3) = 6, which wraps to about -0.283.
    EXPECT_NEAR(oAngleDifference(3.0f, -3.0f), 6.0f - oTWO_PI, 1e-5f);
    EXPECT_NEAR(oAngleDistance(3.0f, -3.0f), oTWO_PI - 6.0f, 1e-5f);
    EXPECT_NEAR(oAngleDifference(-3.0f, 3.0f), oTWO_PI - 6.0f, 1e-5f);
    EXPECT_FLOAT_EQ(oAngleDifference(1.0f, 0.25f), 0.75f);
}

TEST(oScalar, AnglesWithinToleranceAcrossTheSeam)
{
    // The plain difference is 6.2, but across the seam the angles are only about 0.083 apart.
    EXPECT_TRUE(oAnglesWithin(3.1f, -3.1f, 0.1f));
    EXPECT_FALSE(oAnglesWithin(1.0f, 1.5f, 0.1f));
    EXPECT_TRUE(oAnglesWithin(1.0f, 1.05f, 0.1f));
}

TEST(oScalar, LerpAngleCrossesTheSeamNotZero)
{
    const float f = oLerpAngle(3.0f, -3.0f, 0.5f);
    // The midpoint falls on the seam itself, where rounding may give either pi or -pi, so only the
    // magnitude is compared.
    EXPECT_NEAR(std::fabs(f), oPI, 1e-5f);
    EXPECT_FLOAT_EQ(oLerpAngle(0.0f, 1.0f, 0.25f), 0.25f);
    EXPECT_NEAR(oLerpAngle(3.0f, -3.0f, 0.0f), 3.0f, 1e-6f);
}

TEST(oScalar, TrapezoidRampsAndPlateau)
{
    struct
    {
        float x, expected;
    } aCases[] = {{-1.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 0.5f}, {1.0f, 1.0f}, {1.5f, 1.0f},
                  {2.0f, 1.0f},  {2.5f, 0.5f}, {3.0f, 0.0f}, {4.0f, 0.0f}};
    for (const auto& c : aCases)
        EXPECT_FLOAT_EQ(oTrapezoid(c.x, 0, 1, 2, 3, 0, 1), c.expected) << c.x;
    // Overlapping ramps: the smaller of the two extended ramps.
    EXPECT_FLOAT_EQ(oTrapezoid(1.5f, 0, 2, 1, 3, 0, 1), std::fmin(0.75f, 0.75f));
    // The rising ramp gives 0.5 / 2 = 0.25 and the falling one (3 - 0.5) / 2 = 1.25, so the
    // smaller, 0.25, is the result.
    EXPECT_FLOAT_EQ(oTrapezoid(0.5f, 0, 2, 1, 3, 0, 1), 0.25f);
}

TEST(oScalar, MoveTowardsSnapsAndBlends)
{
    // A zero rate jumps straight to the target instead of standing still, unlike oSApproachRate.
    EXPECT_FLOAT_EQ(oMoveTowards(0.0f, 10.0f, 0.0f, 0.1f, 0.0f), 10.0f);
    // The gap of 0.05 is under the snap distance of 0.1, the last argument, so the target is
    // returned exactly.
    EXPECT_FLOAT_EQ(oMoveTowards(9.95f, 10.0f, 1.0f, 0.1f, 0.1f), 10.0f);
    // Outside the snap distance the value covers rate * time of the gap: 2 * 0.1 * 10 = 2.
    EXPECT_FLOAT_EQ(oMoveTowards(0.0f, 10.0f, 2.0f, 0.1f, 0.01f), 2.0f);
}

TEST(oScalar, PulsesAndDensity)
{
    EXPECT_FLOAT_EQ(oCosinePulse(0.0f, 2.0f, 3.0f), 3.0f);
    // Half the duration is half a cosine turn, hence -1; outside 0 to 2 the pulse is zero.
    EXPECT_NEAR(oCosinePulse(1.0f, 2.0f), -1.0f, 1e-6f);
    EXPECT_EQ(oCosinePulse(2.5f, 2.0f), 0.0f);
    EXPECT_EQ(oCosinePulse(-0.1f, 2.0f), 0.0f);
    EXPECT_NEAR(oGaussian(0.0f, 0.0f, 1.0f), 0.39894228f, 1e-6f);
    // 3 lies one deviation of 2 above the mean of 1, so the density is 0.24197 / 2.
    EXPECT_NEAR(oGaussian(3.0f, 1.0f, 2.0f), 0.12098536f, 1e-6f);
    EXPECT_FLOAT_EQ(oBilinear(0, 1, 2, 3, 0.5f, 0.5f), 1.5f);
}

TEST(oScalar, WrapIntoRangeCountsTurns)
{
    int32_t iTurns = 0;
    // The count is the signed number of periods added: 7.5 - 3 * 2 = 1.5 gives -3.
    EXPECT_FLOAT_EQ(oWrapIntoRange(7.5f, 2.0f, 0.0f, iTurns), 1.5f);
    EXPECT_EQ(iTurns, -3);
    iTurns = 0;
    EXPECT_FLOAT_EQ(oWrapIntoRange(-3.0f, 2.0f, 0.0f, iTurns), 1.0f);
    EXPECT_EQ(iTurns, 2);
    EXPECT_FLOAT_EQ(oWrapIntoRange(2.0f, 2.0f, 0.0f), 2.0f); // the end itself is in range
}

TEST(oScalar, WrapIntoRangeTakesAsManyPeriodsFarAwayAsStepByStep)
{
    // Exact multiples stop at the bound they come from, near and far alike.
    struct SCase
    {
        float m_fX;
        float m_fResult;
        int32_t m_iTurns;
    };
    // Both bounds belong to the range, so 30 stops at 1 after 29 periods, while -30 has to go all
    // 30 to reach 0.
    const SCase aCases[] = {{30.0f, 1.0f, -29},  {100.0f, 1.0f, -99},   {1000.0f, 1.0f, -999},
                            {-30.0f, 0.0f, 30},  {-100.0f, 0.0f, 100},  {-1000.0f, 0.0f, 1000},
                            {100.5f, 0.5f, -100}, {-100.5f, 0.5f, 101}};
    for (const SCase& c : aCases)
    {
        int32_t iTurns = 0;
        EXPECT_FLOAT_EQ(oWrapIntoRange(c.m_fX, 1.0f, 0.0f, iTurns), c.m_fResult) << c.m_fX;
        EXPECT_EQ(iTurns, c.m_iTurns) << c.m_fX;
    }
}

TEST(oScalar, WrapIntoRangeIsBoundedForHugeAndBadInput)
{
    int32_t iTurns = 0;
    // At this size a float cannot register a change of 1, so repeated subtraction would never end.
    // Only the sign of the count is checked, since the true count does not fit in 32 bits.
    const float f = oWrapIntoRange(1.0e30f, 1.0f, 0.0f, iTurns);
    EXPECT_GE(f, 0.0f);
    EXPECT_LE(f, 1.0f);
    EXPECT_LT(iTurns, 0);
    // A range of zero width returns the input unchanged.
    EXPECT_FLOAT_EQ(oWrapIntoRange(5.0f, 0.0f, 0.0f), 5.0f);
    EXPECT_TRUE(std::isnan(oWrapIntoRange(NAN, 1.0f, 0.0f)));
    iTurns = 0;
    const float g = oWrapIntoRange(1000.25f, 1.0f, 0.0f, iTurns);
    EXPECT_NEAR(g, 0.25f, 1e-3f);
    EXPECT_EQ(iTurns, -1000);
}

TEST(oScalar, SmallUtilities)
{
    // The exponent comes first: (-3) squared is 9.
    EXPECT_FLOAT_EQ(oPowInt(2, -3.0f), 9.0f);
    EXPECT_FLOAT_EQ(oPowInt(3, 2.0f), 8.0f);
    // Zero counts as positive, here and as the sign source of oCopySign below.
    EXPECT_EQ(oSign(0.0f), 1.0f);
    EXPECT_EQ(oSign(-0.5f), -1.0f);
    EXPECT_FLOAT_EQ(oInvSqrt(4.0f), 0.5f);
    EXPECT_EQ(oClamp01(-1.0f), 0.0f);
    EXPECT_EQ(oClamp01(0.25f), 0.25f);
    EXPECT_EQ(oClamp01(2.0f), 1.0f);
    EXPECT_TRUE(oIsNotTiny(1e-7f));
    EXPECT_FALSE(oIsNotTiny(-9e-8f));
    EXPECT_EQ(oCopySign(2.0f, -1.0f), -2.0f);
    EXPECT_EQ(oCopySign(-2.0f, 0.0f), 2.0f);
    EXPECT_EQ(oCopySign(2.0f, 3.0f), 2.0f);
    // The threshold itself is still dead; beyond it the value passes through without being reduced
    // by the threshold.
    EXPECT_EQ(oDeadZone(0.1f, 0.1f), 0.0f);
    EXPECT_EQ(oDeadZone(-0.2f, 0.1f), -0.2f);
}

TEST(oScalar, ExponentHelpersBuildFloatBits)
{
    auto Bits = [](float f) {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        return u;
    };
    // Bits are compared because exponent field 255 with a set low bit is a NaN, which never equals
    // itself. The field is the argument plus 113, held within 0 to 255: 14 gives 127, -200 gives
    // 0.
    EXPECT_EQ(Bits(oExp2Bits(14)), (127u << 23) | 1u);
    EXPECT_EQ(Bits(oExp2Bits(-200)), 1u);
    EXPECT_EQ(Bits(oExp2Bits(500)), (255u << 23) | 1u);
    // The exponent field drops by 14, from 127 to 113, and stops at 0 for tiny input.
    EXPECT_EQ(Bits(oExponentRebias(1.0f)), (113u << 23) | 1u);
    EXPECT_EQ(Bits(oExponentRebias(1e-38f)), 1u);
}

TEST(oScalar, RoundingRules)
{
    // Halves go toward positive infinity, so 2.5 gives 3 but -2.5 gives -2.
    EXPECT_EQ(oRoundToStep(2.5f, 1.0f), 3.0f);
    EXPECT_EQ(oRoundToStep(-2.5f, 1.0f), -2.0f);
    EXPECT_FLOAT_EQ(oRoundToStep(7.4f, 5.0f), 5.0f);
    EXPECT_FLOAT_EQ(oRoundToDecimals(2, 1.234f), 1.23f);
    EXPECT_FLOAT_EQ(oRoundToDecimals(2, 1.236f), 1.24f);
    EXPECT_FLOAT_EQ(oRoundToDecimals(0, 2.5f), 3.0f);
}

TEST(oScalar, SymmetricClampBlendTimeWrapAndWordHalves)
{
    EXPECT_EQ(oClampSymmetric(5.0f, 2.0f), 2.0f);
    EXPECT_EQ(oClampSymmetric(-5.0f, 2.0f), -2.0f);
    EXPECT_EQ(oClampSymmetric(1.5f, 2.0f), 1.5f);
    EXPECT_EQ(oBlend(2.0f, 6.0f, 0.25f), 3.0f);
    struct oSCase
    {
        float m_fTime;
        float m_fStep;
        float m_fExpected;
    };
    // In the last row, adding 1 to -1e-9 rounds to exactly 1.0f, which lies outside the half-open
    // range, so the result must be 0.
    const oSCase aCases[] = {{0.25f, 0.5f, 0.75f}, {0.75f, 0.5f, 0.25f}, {0.5f, 0.5f, 0.0f},
                             {0.25f, -0.5f, 0.75f}, {0.0f, 2.25f, 0.25f}, {0.0f, -1e-9f, 0.0f}};
    for (const oSCase& rCase : aCases)
    {
        const float fTime = oAdvanceNormalizedTime(rCase.m_fTime, rCase.m_fStep);
        EXPECT_FLOAT_EQ(fTime, rCase.m_fExpected) << rCase.m_fTime << " " << rCase.m_fStep;
        EXPECT_TRUE(fTime >= 0.0f && fTime < 1.0f);
    }
    // The low word is the first argument.
    EXPECT_EQ(oMakeUInt64(0x89ABCDEFu, 0x01234567u), 0x0123456789ABCDEFull);
}
