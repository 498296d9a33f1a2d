/*
 * Checks the two-component vector: clamping, thresholds, remapping, polar conversion and the
 * orientation sign. Many methods exist both in place and with an output argument, and the tests
 * switch between them on the same values. Exact comparison is used where the results are
 * representable or copied, a tolerance where trigonometry is involved.
 */
#include "Kernel/Math/oCVec2.h"

#include "Kernel/Math/oCVec3.h"

#include <gtest/gtest.h>

TEST(oCVec2, ClampTestsLowerBoundFirst)
{
    oCVec2 v2(-1, 5);
    v2.Clamp(0, 2);
    EXPECT_EQ(v2, oCVec2(0, 2));
    // With lo > hi the lower bound is tested first: it wins only where lo >= the component.
    oCVec2 v2Crossed(1, 5);
    // x = 1 is below 3 and becomes 3 without then being cut to 2; y = 5 passes the lower test and
    // is cut to 2.
    v2Crossed.Clamp(3, 2);
    EXPECT_EQ(v2Crossed, oCVec2(3, 2));
}

TEST(oCVec2, ZeroSmallComponentsIncludesTheThreshold)
{
    oCVec2 v2(0.1f, -0.2f);
    v2.ZeroSmallComponents(0.1f);
    EXPECT_EQ(v2, oCVec2(0, -0.2f));
    oCVec2 v2Each(0.1f, -0.2f);
    // Each axis has its own threshold: 0.1 exceeds 0.05 and stays, while 0.2 equals its limit and
    // is zeroed.
    v2Each.ZeroSmallComponents(oCVec2(0.05f, 0.2f));
    EXPECT_EQ(v2Each, oCVec2(0.1f, 0));
}

TEST(oCVec2, RemapMapsRangeToRange)
{
    oCVec2 v2(15, 20);
    oCVec2 v2Out;
    v2.Remap(10, 20, 0, 100, v2Out);
    EXPECT_FLOAT_EQ(v2Out.m_fX, 50);
    EXPECT_FLOAT_EQ(v2Out.m_fY, 100);
    // A descending output range works too: 15 is halfway, so 1 + 0.5 * (-2) = 0.
    v2.Remap(10, 20, 1, -1);
    EXPECT_FLOAT_EQ(v2.m_fX, 0);
    EXPECT_FLOAT_EQ(v2.m_fY, -1);
}

TEST(oCVec2, SetDirectionReturnsLengthEvenWhenTooShort)
{
    oCVec2 v2(7, 7);
    // The returned length is not a success flag: here it is nonzero although the vector was left
    // untouched.
    EXPECT_FLOAT_EQ(v2.SetDirection(oCVec2(5e-5f, 0), 3), 5e-5f);
    EXPECT_EQ(v2, oCVec2(7, 7));
    EXPECT_FLOAT_EQ(v2.SetDirection(oCVec2(0, -2), 3), 2);
    EXPECT_EQ(v2, oCVec2(0, -3));
}

TEST(oCVec2, ComponentOperationsAndComparisons)
{
    oCVec2 v2;
    v2.Min(oCVec2(1, 5), oCVec2(2, 4));
    EXPECT_EQ(v2, oCVec2(1, 4));
    v2.Max(oCVec2(3, 0));
    EXPECT_EQ(v2, oCVec2(3, 4));
    oCVec2 v2Out;
    v2.DivComponents(oCVec2(3, 2), v2Out);
    EXPECT_EQ(v2Out, oCVec2(1, 2));
    v2.Scale(0.5f, v2Out);
    EXPECT_EQ(v2Out, oCVec2(1.5f, 2));
    EXPECT_TRUE(v2.EqualsXZ(oCVec3(3, 99, 4)));
    EXPECT_TRUE(v2.NotEquals(oCVec2(3, 4.0001f)));
    EXPECT_FLOAT_EQ(oCVec2::Distance(oCVec2(0, 0), v2), 5);
    EXPECT_TRUE(oCVec2(2, 2).AllGreater(oCVec2(1, 1)));
    EXPECT_FALSE(oCVec2(2, 1).AllGreater(oCVec2(1, 1)));
    EXPECT_TRUE(oCVec2(2, 1).AllGreaterOrEqual(oCVec2(1, 1)));
    EXPECT_TRUE(oCVec2(0, -0.0f).IsZero());
}

TEST(oCVec2, PolarAndOrientation)
{
    const oCVec2 v2 = oCVec2::FromPolar(1.5707964f, 2.0f);
    EXPECT_NEAR(v2.m_fX, 0.0f, 1e-6f);
    EXPECT_NEAR(v2.m_fY, 2.0f, 1e-6f);
    EXPECT_FLOAT_EQ(v2.Angle(), 1.5707964f);
    EXPECT_FLOAT_EQ(oAtan2(1, 1), 0.7853982f);
    // Sign tells the side; collinear points give 0.
    EXPECT_GT(oOrientation2d(oCVec2(0, 1), oCVec2(1, 0), oCVec2(0, 0)), 0.0f);
    EXPECT_LT(oOrientation2d(oCVec2(1, 0), oCVec2(0, 1), oCVec2(0, 0)), 0.0f);
    EXPECT_EQ(oOrientation2d(oCVec2(1, 1), oCVec2(2, 2), oCVec2(0, 0)), 0.0f);
}
