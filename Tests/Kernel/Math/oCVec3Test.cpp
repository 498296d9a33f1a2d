/*
 * Checks the three-component vector together with its relatives: the variant with a fourth lane,
 * the four-component vector, the colour and the integer pairs. Much of it concerns boundaries:
 * which side of a threshold a value falls on, whether a limit is inclusive, and what is left in
 * the output when an operation declines. Outputs are therefore often preset to a recognisable
 * value such as (7, 7, 7) to show they were not written. Exact comparison is kept for copied or
 * representable results, and the tolerance helper serves those that pass through a square root,
 * division or trigonometry.
 */
#include "Kernel/Math/oCVec3.h"

#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oCInt2.h"
#include "Kernel/Math/oCUInt2.h"
#include "Kernel/Math/oCVec3f.h"
#include "Kernel/Math/oCVec4.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

namespace
{
// Compares axis by axis so that a failure shows which component is off. The failure is reported at
// these lines rather than at the caller's, so look at the running test's name to find the case.
void ExpectVec3(const oCVec3& a_v3, float a_fX, float a_fY, float a_fZ, float a_fTol = 1e-6f)
{
    EXPECT_NEAR(a_v3.m_fX, a_fX, a_fTol);
    EXPECT_NEAR(a_v3.m_fY, a_fY, a_fTol);
    EXPECT_NEAR(a_v3.m_fZ, a_fZ, a_fTol);
}
} // namespace

TEST(oCVec3, DefaultsAreZeroAndColourDefaultsToWhite)
{
    EXPECT_EQ(oCVec3(), oCVec3(0, 0, 0));
    EXPECT_EQ(oCVec2(), oCVec2(0, 0));
    EXPECT_EQ(oCVec4(), oCVec4(0, 0, 0, 0));
    EXPECT_EQ(oCInt2(), oCInt2(0, 0));
    EXPECT_EQ(oCUInt2(), oCUInt2(0, 0));
    EXPECT_EQ(oCColor(), oCColor(1, 1, 1, 1));
    // An array gives no chance to pass arguments, so this shows that each element is built white
    // by the default constructor.
    oCColor aColors[3];
    for (const oCColor& c : aColors)
        EXPECT_EQ(c, oCColor(1, 1, 1, 1));
}

TEST(oCVec3, RelativeToleranceIsBuiltFromExponentBits)
{
    struct Case
    {
        float fMagnitude;
        uint32_t uExpectedBits;
    };
    // The result takes the exponent field of the magnitude minus 14 and sets the lowest mantissa
    // bit. For 1.0 the field is 127, giving 113, which is 2^(113 - 127) = 2^-14. The low bit keeps
    // the tolerance above zero even when the field drops to 0.
    const Case aCases[] = {
        {1.0f, (uint32_t(127 - 14) << 23) | 1u},    // ~2^-14
        {1.5f, (uint32_t(127 - 14) << 23) | 1u},    // the mantissa of m plays no part
        {1024.0f, (uint32_t(137 - 14) << 23) | 1u}, // ~2^-4
        {0.0f, 1u},                                 // exponent field not positive: 0
        {1e-40f, 1u},                               // denormal magnitude
        {std::ldexp(1.0f, -113), 1u},               // E = 14 exactly: field 0
        {std::ldexp(1.0f, -112), (1u << 23) | 1u},  // E = 15: field 1
    };
    // Bits are compared because a lost low bit would vanish in any ordinary float tolerance.
    for (const Case& c : aCases)
        EXPECT_EQ(std::bit_cast<uint32_t>(oRelativeTolerance(c.fMagnitude)), c.uExpectedBits) << c.fMagnitude;
    EXPECT_NEAR(oRelativeTolerance(1.0f), 6.1036e-5f, 1e-8f);
}

TEST(oCVec3, NormalizeUsesSquaredLengthThreshold)
{
    // Squared length just under 3e-6 (in single precision (0.001, 0.001, 0.001)
    // itself sums to 3.0000003e-6, which is above).
    oCVec3 v3Small(0.001f, 0.001f, 0.00099f);
    // Failure leaves the vector as it was, not zeroed, so callers must look at the return value.
    EXPECT_FALSE(v3Small.Normalize());
    EXPECT_EQ(v3Small, oCVec3(0.001f, 0.001f, 0.00099f));

    oCVec3 v3Enough(0.0f, 0.002f, 0.0f); // 4e-6
    EXPECT_TRUE(v3Enough.Normalize());
    ExpectVec3(v3Enough, 0, 1, 0);
}

TEST(oCVec3, NormalizedCopyComparesTheLengthItself)
{
    oCVec3 v3Out(7, 7, 7);
    // Length 2e-6 is below 3e-6 although its square would pass no test at all.
    EXPECT_EQ(oCVec3(2e-6f, 0, 0).NormalizedCopy(v3Out), 0.0f);
    EXPECT_EQ(v3Out, oCVec3(7, 7, 7));
    // Length 1e-3: its square (1e-6) is below the squared threshold, the length is not.
    EXPECT_NEAR(oCVec3(0, 0, 1e-3f).NormalizedCopy(v3Out), 1e-3f, 1e-9f);
    ExpectVec3(v3Out, 0, 0, 1);
}

TEST(oCVec3, SmallestAndLargestAxisBreakTiesTowardLowerIndex)
{
    struct Case
    {
        oCVec3 v3;
        int iSmallest;
        int iLargest;
    };
    // Components are compared with their signs, not by magnitude: in (-5, 0, 5) the smallest is x,
    // not the zero in y.
    const Case aCases[] = {
        {{1, 1, 1}, 0, 0}, {{2, 1, 1}, 1, 0}, {{0, 1, 1}, 0, 1}, {{3, 2, 1}, 2, 0},
        {{1, 2, 3}, 0, 2}, {{2, 2, 1}, 2, 0}, {{1, 3, 3}, 0, 1}, {{-5, 0, 5}, 0, 2},
    };
    for (const Case& c : aCases)
    {
        EXPECT_EQ(c.v3.SmallestAxis(), c.iSmallest) << c.v3.m_fX << "," << c.v3.m_fY << "," << c.v3.m_fZ;
        EXPECT_EQ(c.v3.LargestAxis(), c.iLargest) << c.v3.m_fX << "," << c.v3.m_fY << "," << c.v3.m_fZ;
    }
}

TEST(oCVec3, MoveTowardArrivesOrStepsAlongTheLine)
{
    oCVec3 v3;
    // The distance is exactly 5, so a step of 5 arrives. Arrival copies the target, which allows
    // the exact comparison that follows.
    EXPECT_TRUE(v3.MoveToward(oCVec3(0, 0, 0), oCVec3(3, 4, 0), 5.0f));
    EXPECT_EQ(v3, oCVec3(3, 4, 0));
    // One fifth of the way along (3, 4, 0) gives (0.6, 0.8, 0).
    EXPECT_FALSE(v3.MoveToward(oCVec3(0, 0, 0), oCVec3(3, 4, 0), 1.0f));
    ExpectVec3(v3, 0.6f, 0.8f, 0.0f);
    // Moving the vector itself.
    oCVec3 v3Self(1, 0, 0);
    EXPECT_FALSE(v3Self.MoveToward(oCVec3(4, 0, 0), 1.0f));
    ExpectVec3(v3Self, 2, 0, 0);
    // Coincident ends arrive even with a zero step.
    oCVec3 v3Same;
    EXPECT_TRUE(v3Same.MoveToward(oCVec3(1, 1, 1), oCVec3(1, 1, 1), 0.0f));
}

TEST(oCVec3, LimitDistanceMovesOntoSphereFromTheBoundaryOutward)
{
    oCVec3 v3Inside(0.5f, 0, 0);
    EXPECT_EQ(v3Inside.LimitDistance(oCVec3(), 1.0f), 0);
    EXPECT_EQ(v3Inside, oCVec3(0.5f, 0, 0));

    oCVec3 v3OnSphere(0, 1, 0);
    // A point exactly on the sphere already counts as limited: the result is 1 although the
    // position does not change.
    EXPECT_EQ(v3OnSphere.LimitDistance(oCVec3(), 1.0f), 1);
    ExpectVec3(v3OnSphere, 0, 1, 0);

    oCVec3 v3Outside(1, 5, 3);
    // The offset from the centre is (0, 4, 0); shortened to length 2 it puts y at 1 + 2 = 3.
    EXPECT_EQ(v3Outside.LimitDistance(oCVec3(1, 1, 3), 2.0f), 1);
    ExpectVec3(v3Outside, 1, 3, 3);

    oCVec3 v3AtCentreZeroRadius(2, 2, 2);
    // Scaling by radius over distance would be 0 / 0 here. A NaN would fail the comparison with
    // the centre below.
    EXPECT_EQ(v3AtCentreZeroRadius.LimitDistance(oCVec3(2, 2, 2), 0.0f), 1);
    EXPECT_EQ(v3AtCentreZeroRadius, oCVec3(2, 2, 2));
}

TEST(oCVec3, KeepMinDistancePushesOutOnlyWhenCloser)
{
    oCVec3 v3Far(2, 0, 0);
    EXPECT_EQ(v3Far.KeepMinDistance(oCVec3(), 1.0f), 0); // one axis difference exceeds r
    EXPECT_EQ(v3Far, oCVec3(2, 0, 0));

    oCVec3 v3Corner(0.9f, 0.9f, 0); // every axis within r, but the distance is not
    EXPECT_EQ(v3Corner.KeepMinDistance(oCVec3(), 1.0f), 0);

    oCVec3 v3Near(0, 0, 0.5f);
    EXPECT_EQ(v3Near.KeepMinDistance(oCVec3(), 1.0f), 1);
    ExpectVec3(v3Near, 0, 0, 1);
}

TEST(oCVec3, KeepMinDistanceAtTheCentreStaysFinite)
{
    oCVec3 v3(3, 3, 3);
    // At the centre there is no direction to push along. The test asks for a finite point at
    // distance 2 and leaves the direction open.
    EXPECT_EQ(v3.KeepMinDistance(oCVec3(3, 3, 3), 2.0f), 1);
    EXPECT_TRUE(v3.IsValid());
    EXPECT_NEAR(oCVec3::Distance(v3, oCVec3(3, 3, 3)), 2.0f, 1e-6f);
}

TEST(oCVec3, ApproachSnapsOrBlendsPerComponent)
{
    // Weight 0 on x copies the target whatever the distance; y blends; z snaps.
    const oCVec3 v3 = oCVec3::Approach(oCVec3(0, 0, 9.95f), oCVec3(100, 10, 10), oCVec3(0, 0.5f, 0.5f), 0.5f, 0.1f);
    EXPECT_EQ(v3.m_fX, 100.0f);
    // The blend share is the weight times the step, 0.5 * 0.5 = 0.25, which moves y from 0 to 2.5.
    EXPECT_FLOAT_EQ(v3.m_fY, 10.0f * 0.25f + 0.75f * 0.0f);
    // The remaining gap of 0.05 is within the snap distance of 0.1, so the target is copied
    // exactly.
    EXPECT_EQ(v3.m_fZ, 10.0f);

    const oCVec2 v2 = oCVec2::Approach(oCVec2(0, 4), oCVec2(8, 4.5f), 1.0f, 0.25f, 1.0f);
    EXPECT_FLOAT_EQ(v2.m_fX, 2.0f);
    EXPECT_EQ(v2.m_fY, 4.5f);
}

TEST(oCVec3, ParallelAndPerpendicularTests)
{
    const oCVec3 v3A(1, 2, 3);
    // Opposite directions count as parallel.
    EXPECT_TRUE(v3A.IsParallel(v3A * -2.0f));
    EXPECT_TRUE(v3A.IsParallel(v3A * 1000.0f));
    EXPECT_FALSE(v3A.IsParallel(oCVec3(1, 2, 4)));
    EXPECT_TRUE(v3A.IsParallel(oCVec3(1, 2, 4), 0.2f));
    EXPECT_TRUE(oCVec3(1, 0, 0).IsPerpendicular(oCVec3(0, 5, 5)));
    EXPECT_FALSE(oCVec3(1, 0, 0).IsPerpendicular(oCVec3(0.01f, 5, 5)));
    EXPECT_TRUE(oCVec3(1, 0, 0).IsPerpendicular(oCVec3(0.01f, 5, 5), 0.02f));
}

TEST(oCVec3, ParallelScaleTakesFirstNonZeroComponent)
{
    // x is zero and offers no ratio, so y decides: -6 / 2 = -3. The scale turns this vector into
    // the argument.
    EXPECT_FLOAT_EQ(oCVec3(0, 2, 1).ParallelScale(oCVec3(0, -6, -3)), -3.0f);
    // 0 stands both for vectors that are not parallel and for a zero vector, so the result alone
    // does not tell them apart.
    EXPECT_EQ(oCVec3(0, 2, 1).ParallelScale(oCVec3(1, -6, -3)), 0.0f); // not parallel
    EXPECT_EQ(oCVec3(0, 0, 0).ParallelScale(oCVec3(0, 0, 0)), 0.0f);   // zero vector
}

TEST(oCVec3, AxisAlignmentTests)
{
    EXPECT_TRUE(oCVec3(0, -3, 0).IsAxisAligned());
    EXPECT_TRUE(oCVec3(0, -3, 0).IsAlongY());
    EXPECT_FALSE(oCVec3(0, -3, 0).IsAlongX());
    EXPECT_FALSE(oCVec3(1, 1, 0).IsAxisAligned());
    EXPECT_TRUE(oCVec3(1, 1, 0).IsAxisAligned(0.5f));
    EXPECT_TRUE(oCVec3(0, 0, 2).IsAlongZ());
    EXPECT_FALSE(oCVec3(0.1f, 0, 2).IsAlongZ());
}

TEST(oCVec3, BasisHelpers)
{
    const oCVec3 v3X(1, 0, 0), v3Y(0, 1, 0), v3Z(0, 0, 1);
    EXPECT_TRUE(oIsOrthonormalBasis(v3X, v3Y, v3Z));
    // Stretching one axis keeps the right angles, so only the unit-length part of the check can
    // reject this.
    EXPECT_FALSE(oIsOrthonormalBasis(v3X * 1.01f, v3Y, v3Z));
    EXPECT_FALSE(oArePerpendicular(v3X, oCVec3(0.01f, 1, 0), v3Z));
    EXPECT_TRUE(oArePerpendicular(v3X, oCVec3(0.01f, 1, 0), v3Z, 0.02f));

    oCVec3 v3N, v3M;
    // The second vector need not be perpendicular to the first. X cross (1, 1, 0) gives +Z, and +Z
    // cross X gives +Y.
    oBuildPerpendicularPair(v3X, oCVec3(1, 1, 0), v3N, v3M);
    ExpectVec3(v3N, 0, 0, 1);
    ExpectVec3(v3M, 0, 1, 0);
    // The output arguments also trade places here: M comes first. N flips to -Z while M stays +Y.
    oBuildPerpendicularPairReversed(v3X, oCVec3(1, 1, 0), v3M, v3N);
    ExpectVec3(v3N, 0, 0, -1);
    ExpectVec3(v3M, 0, 1, 0);
}

TEST(oCVec3, CopySignsTakesSignBitsIncludingNegativeZero)
{
    oCVec3 v3(1, -2, 3);
    // A test for x < 0 would miss -0.0; the sign bit is what turns 1 into -1.
    v3.CopySigns(oCVec3(-0.0f, 5, -1));
    EXPECT_EQ(v3, oCVec3(-1, 2, -3));
    oCVec3 v3Out;
    oCVec3::CopySigns(oCVec3(-4, 5, 6), oCVec3(1, -1, 0), v3Out);
    EXPECT_EQ(v3Out, oCVec3(4, -5, 6));
}

TEST(oCVec3, ComponentQueries)
{
    const oCVec3 v3(-4, 2, 3);
    EXPECT_EQ(v3.MinAbsComponent(), 2.0f);
    EXPECT_EQ(v3.MaxAbsComponent(), 4.0f);
    EXPECT_EQ(v3.MaxSquaredComponent(), 16.0f);
    // NaN counts as nonzero, so this is no substitute for IsValid.
    EXPECT_TRUE(oCVec3(0, std::numeric_limits<float>::quiet_NaN(), 0).IsNonZero());
    EXPECT_FALSE(oCVec3(0, -0.0f, 0).IsNonZero());
    EXPECT_FALSE(oCVec3(0, std::numeric_limits<float>::quiet_NaN(), 0).IsValid());
    EXPECT_TRUE(oCVec3(1, 1, 1).IsOne());
    EXPECT_TRUE(oCVec3(oUnsetFloat, oUnsetFloat, oUnsetFloat).IsUnset());
    EXPECT_FALSE(oCVec3(oUnsetFloat, oUnsetFloat, 0).IsUnset());
    EXPECT_TRUE(oCVec3(2, 2, 2).AllGreater(oCVec3(1, 1, 1)));
    EXPECT_FALSE(oCVec3(2, 1, 2).AllGreater(oCVec3(1, 1, 1)));
    EXPECT_TRUE(oCVec3(2, 1, 2).AllGreaterOrEqual(oCVec3(1, 1, 1)));
}

TEST(oCVec3, ClampMinMaxAndLerp)
{
    oCVec3 v3(-5, 0.5f, 9);
    v3.Clamp(oCVec3(0, 0, 0), oCVec3(1, 1, 1));
    EXPECT_EQ(v3, oCVec3(0, 0.5f, 1));
    oCVec3 v3Min(1, 5, 3);
    v3Min.Min(oCVec3(2, 4, 3));
    EXPECT_EQ(v3Min, oCVec3(1, 4, 3));
    v3Min.Max(oCVec3(0, 6, 0));
    EXPECT_EQ(v3Min, oCVec3(1, 6, 3));
    oCVec3 v3Lerp;
    oCVec3::Lerp(oCVec3(0, 0, 0), oCVec3(2, 4, 6), 0.25f, v3Lerp);
    EXPECT_EQ(v3Lerp, oCVec3(0.5f, 1, 1.5f));
}

TEST(oCVec3, ProjectionRejectionAndDecomposition)
{
    const oCVec3 v3(3, 4, 5);
    const oCVec3 v3Axis(0, 1, 0);
    EXPECT_EQ(v3.Project(v3Axis), oCVec3(0, 4, 0));
    EXPECT_EQ(v3.Reject(v3Axis), oCVec3(3, 0, 5));
    oCVec3 v3Par, v3Perp;
    // The two parts add up to the original: (0, 4, 0) + (3, 0, 5) = (3, 4, 5).
    v3.Decompose(v3Axis, v3Par, v3Perp);
    EXPECT_EQ(v3Par, oCVec3(0, 4, 0));
    EXPECT_EQ(v3Perp, oCVec3(3, 0, 5));
}

TEST(oCVec3, HorizontalHelpers)
{
    EXPECT_EQ(oCVec3(3, 9, 4).LengthXZ(), 5.0f);
    // The height difference of 100 is ignored, and a horizontal distance of exactly 5 is still
    // within.
    EXPECT_TRUE(oCVec3::WithinDistanceXZ(oCVec3(0, 100, 0), oCVec3(3, 0, 4), 5.0f));
    // Each axis differs by only 4, but the distance is about 5.66, so the per-axis check cannot
    // decide alone.
    EXPECT_FALSE(oCVec3::WithinDistanceXZ(oCVec3(0, 0, 0), oCVec3(4, 0, 4), 5.0f));
    EXPECT_FALSE(oCVec3::WithinDistanceXZ(oCVec3(0, 0, 0), oCVec3(5.5f, 0, 0), 5.0f));
    EXPECT_FLOAT_EQ(oCVec3(1, 0, 0).HeadingXZ(), 1.5707964f);
    // With no horizontal direction the answer is pi/2, not the 0 that atan2(0, 0) would give.
    EXPECT_FLOAT_EQ(oCVec3(0, 0, 0).HeadingXZ(), 1.5707964f);
    EXPECT_FLOAT_EQ(oCVec3(-1, 0, 1e-7f).HeadingXZ(), -1.5707964f);
    EXPECT_FLOAT_EQ(oCVec3(1, 0, 1).HeadingXZ(), 0.7853982f);
    ExpectVec3(oCVec3::FromHeading(1.5707964f), 1, 0, 0);
    EXPECT_EQ(oCVec3(1, 2, 3).PerpendicularXZ(), oCVec3(-3, 0, 1));
    EXPECT_EQ(oCVec3(1, 2, 3).ToXZ(), oCVec2(1, 3));
    oCVec3 v3(0, 7, 0);
    v3.SetXZ(oCVec2(1, 2));
    EXPECT_EQ(v3, oCVec3(1, 7, 2));
}

TEST(oCVec3, DirectionAndLengthSetters)
{
    oCVec3 v3(9, 9, 9);
    EXPECT_FALSE(v3.SetDirection(oCVec3(0.001f, 0.001f, 0.00099f), 2.0f));
    EXPECT_EQ(v3, oCVec3(9, 9, 9));
    EXPECT_TRUE(v3.SetDirection(oCVec3(0, 0, -10), 2.0f));
    ExpectVec3(v3, 0, 0, -2);
    v3.ScaleToLength(4.0f);
    ExpectVec3(v3, 0, 0, -4);
    EXPECT_FLOAT_EQ(v3.NormalizeFast(), 4.0f);
    ExpectVec3(v3, 0, 0, -1);
    EXPECT_TRUE(v3.IsUnitLength(1e-6f));
}

TEST(oCVec3, TempVectorIsSharedAndOverwritten)
{
    oCVec3& v3First = oMakeTempVec3(1, 2, 3);
    // Both calls return the same storage, so a reference from an earlier call changes its value at
    // the next one. Copy the result if it has to last.
    oCVec3& v3Second = oMakeTempVec3(4, 5, 6);
    EXPECT_EQ(&v3First, &v3Second);
    EXPECT_EQ(v3First, oCVec3(4, 5, 6));
}

TEST(oCVec3f, ComponentOperationsKeepTheFourthLane)
{
    oCVec3f v(1, 2, 3);
    // The fourth lane gets a marker value so that an operation writing all four lanes shows up.
    v.m_fW = 42.0f;
    v._SetY(7.0f);
    v.SetXZ(oCVec2(8, 9));
    oCVec3f vOther(10, 11, 12);
    vOther.m_fW = -1.0f;
    v.CopyZ(vOther);
    EXPECT_EQ(v.m_fX, 8.0f);
    EXPECT_EQ(v.m_fY, 7.0f);
    EXPECT_EQ(v.m_fZ, 12.0f);
    EXPECT_EQ(v.m_fW, 42.0f);
    oCVec3f vOut;
    // Only x comes from the argument; the other lanes, including the 42, come from v.
    v.WithX(vOther, vOut);
    EXPECT_EQ(vOut.m_fX, 10.0f);
    EXPECT_EQ(vOut.m_fY, 7.0f);
    EXPECT_EQ(vOut.m_fW, 42.0f);
    v.CopyXZ(vOther, vOut);
    EXPECT_EQ(vOut.m_fX, 10.0f);
    EXPECT_EQ(vOut.m_fZ, 12.0f);
    EXPECT_EQ(vOut.m_fW, 42.0f);
}

TEST(oCVec4, LaneOperations)
{
    oCVec4 v(1, -2, 3, -4);
    v.NegateXYZ();
    EXPECT_EQ(v, oCVec4(-1, 2, -3, -4));
    // Unlike NegateXYZ, this flips the fourth lane as well: -4 becomes 4.
    v.Negate();
    EXPECT_EQ(v, oCVec4(1, -2, 3, 4));
    EXPECT_EQ(oCVec4::Dot(v, oCVec4(1, 1, 1, 1)), 6.0f);
    oCVec4 vScaled;
    v.Scale(2.0f, vScaled);
    EXPECT_EQ(vScaled, oCVec4(2, -4, 6, 8));
    EXPECT_EQ(oCVec4::Add(v, vScaled), oCVec4(3, -6, 9, 12));
    EXPECT_EQ(oCVec4::MulComponents(v, vScaled), oCVec4(2, 8, 18, 32));
    oCVec4::SetZero(&v);
    EXPECT_EQ(v, oCVec4::Zero());
    oCVec4::SetZero(nullptr);
    oCopy16(&v, &vScaled);
    EXPECT_EQ(v, vScaled);
    // There is nothing to compare after a null argument; the test fails here only by crashing.
    oCopy16(nullptr, &vScaled);
}

TEST(oCColor, LerpIsNotClamped)
{
    // A factor of 2 overshoots the end colour: 0 + 2 * (1 - 0) = 2. Callers who need the range 0
    // to 1 must limit the factor themselves.
    const oCColor c = oCColor::Lerp(oCColor(0, 0, 0, 0), oCColor(1, 0.5f, 0, 1), 2.0f);
    EXPECT_EQ(c, oCColor(2, 1, 0, 2));
    oCColor cWhite(0, 0, 0, 0);
    cWhite.SetWhite();
    EXPECT_EQ(cWhite, oCColor());
}

TEST(oCInt2, ConversionsFromFloats)
{
    // Conversion cuts toward zero, so -1.7 becomes -1 and not -2.
    EXPECT_EQ(oCInt2::FromVec2(oCVec2(-1.7f, 2.9f)), oCInt2(-1, 2));
    EXPECT_EQ(oCUInt2::FromVec2(oCVec2(3.9f, 0.2f)), oCUInt2(3, 0));
    // 4000000000 exceeds the signed 32-bit range, so a detour through int would turn it negative.
    EXPECT_EQ(oCVec2::FromUInt2(oCUInt2(4000000000u, 5)), oCVec2(4e9f, 5.0f));
    oCInt2 i2;
    i2.SetInvalid();
    EXPECT_EQ(i2, oCInt2(-1, -1));
}

TEST(oCVec3, IsWithinDistanceRejectsByAxisThenTestsTheSphere)
{
    struct oSCase
    {
        oCVec3 m_v3Point;
        float m_fDistance;
        bool m_bWithin;
    };
    // The early tests matter because squaring loses information. 1e30 and 1e20 both overflow to
    // infinity when squared and would compare as equal, and a distance of -1 would square to 1 and
    // accept the centre. A NaN distance must fail too.
    const oSCase aCases[] = {
        {oCVec3(3.0f, 0.0f, 0.0f), 3.0f, true},          // exactly on the sphere
        {oCVec3(3.0001f, 0.0f, 0.0f), 3.0f, false},      // just beyond
        {oCVec3(0.0f, -3.001f, 0.0f), 3.0f, false},      // d + 0.001 on one axis
        {oCVec3(0.0f, 0.0f, -3.0f), 3.0f, true},
        {oCVec3(1e30f, 0.0f, 0.0f), 1e20f, false},       // rejected by the axis before squaring
        {oCVec3(2.0f, 2.0f, 2.0f), 3.0f, false},         // inside the box, outside the sphere
        {oCVec3(1.0f, 2.0f, 2.0f), 3.0f, true},          // 1 + 4 + 4 = 9
        {oCVec3(0.0f, 0.0f, 0.0f), 0.0f, true},          // distance 0: the very point
        {oCVec3(0.0f, 0.0f, 0.000001f), 0.0f, false},
        {oCVec3(0.0f, 0.0f, 0.0f), -1.0f, false},
        {oCVec3(0.0f, 0.0f, 0.0f), std::numeric_limits<float>::quiet_NaN(), false},
    };
    for (const oSCase& rCase : aCases)
        EXPECT_EQ(oCVec3::IsWithinDistance(oCVec3(), rCase.m_v3Point, rCase.m_fDistance), rCase.m_bWithin)
            << rCase.m_v3Point.m_fX << " " << rCase.m_v3Point.m_fY << " " << rCase.m_v3Point.m_fZ << " / "
            << rCase.m_fDistance;
}

TEST(oCVec3, NormalizeAndGetLengthLeavesShortVectorsAlone)
{
    oCVec3 v(3.0f, 0.0f, 4.0f);
    EXPECT_FLOAT_EQ(v.NormalizeAndGetLength(), 5.0f);
    EXPECT_FLOAT_EQ(v.m_fX, 0.6f);
    EXPECT_FLOAT_EQ(v.m_fZ, 0.8f);
    // Squared length 3e-6 exactly and below: unchanged, 0.
    for (const oCVec3& rShort : {oCVec3(std::sqrt(3e-6f), 0.0f, 0.0f), oCVec3(1e-4f, 1e-4f, 0.0f), oCVec3()})
    {
        // The rounded square root may square to slightly more than 3e-6; such a vector is not
        // short and is skipped.
        if (!(rShort.SquaredLength() <= 3e-6f))
            continue;
        oCVec3 w = rShort;
        EXPECT_EQ(w.NormalizeAndGetLength(), 0.0f);
        EXPECT_TRUE(w.Equals(rShort));
    }
}

TEST(oCVec3, ComponentHelpers)
{
    const oCVec3 v(-2.0f, 0.5f, -0.0f);
    EXPECT_TRUE(v.Abs().Equals(oCVec3(2.0f, 0.5f, 0.0f)));
    oCVec3 n = v;
    n.MakeNegative();
    EXPECT_TRUE(n.Equals(oCVec3(-2.0f, -0.5f, 0.0f)));
    // Equals treats -0.0 and 0.0 as the same, so the sign bits are checked separately: even the
    // zero must come out negative.
    EXPECT_TRUE(std::signbit(n.m_fX) && std::signbit(n.m_fY) && std::signbit(n.m_fZ));
    EXPECT_EQ(oCVec3(4.0f, -1.0f, 2.0f).MinComponent(), -1.0f);
    oCVec3 c(5.0f, -5.0f, 0.25f);
    // Each limit applies on both sides of zero: -5 with limit 2 becomes -2, and 0.25 is already
    // inside 3.
    c.ClampSymmetric(oCVec3(1.0f, 2.0f, 3.0f));
    EXPECT_TRUE(c.Equals(oCVec3(1.0f, -2.0f, 0.25f)));
    oCVec3 u;
    u.UnitY();
    EXPECT_TRUE(u.Equals(oCVec3(0.0f, 1.0f, 0.0f)));
    u.NegativeUnitY();
    EXPECT_TRUE(u.Equals(oCVec3(0.0f, -1.0f, 0.0f)));
}
