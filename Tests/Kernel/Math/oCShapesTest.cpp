/*
 * Checks the rectangles, solids and value intervals: containment at the borders, empty and
 * inverted shapes, and cached or derived sizes. Whether an edge counts as inside differs from type
 * to type, and the tests pin down each choice. The random functions share one global generator, so
 * tests of exact values seed it with oSRand and repeat the draws by hand, which makes the number
 * and order of draws part of the expected behaviour.
 */
#include "Kernel/Math/oCBox2.h"
#include "Kernel/Math/oCColorInterval.h"
#include "Kernel/Math/oCCone.h"
#include "Kernel/Math/oCCylinder.h"
#include "Kernel/Math/oCFloatInterval.h"
#include "Kernel/Math/oCFloatRect.h"
#include "Kernel/Math/oCIntInterval.h"
#include "Kernel/Math/oCIntRect.h"
#include "Kernel/Math/oCSphere.h"
#include "Kernel/Math/oCTruncatedCone.h"
#include "Kernel/Math/oCUIntInterval.h"
#include "Kernel/Math/oCVec3Interval.h"
#include "Kernel/Math/oRandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

// Rectangles hold a corner and a size. For the first case the corner is the larger start, 5, and
// the size is the smaller end minus that, 10 - 5 = 5. A false result either zeroes the output or
// leaves it alone, so callers must go by the return value.
TEST(oCIntRect, IntersectTableOfTouchingDisjointAndEmpty)
{
    struct Case
    {
        oCIntRect rA, rB;
        bool bResult;
        oCIntRect rExpected; // result after the call, starting from (7, 7, 7, 7)
    };
    // The odd starting value distinguishes an untouched output from one that was zeroed.
    const oCIntRect rUntouched(7, 7, 7, 7);
    const Case aCases[] = {
        {{0, 0, 10, 10}, {5, 5, 10, 10}, true, {5, 5, 5, 5}},
        {{0, 0, 10, 10}, {10, 0, 5, 5}, true, {10, 0, 0, 5}}, // edges touch: zero width
        {{0, 0, 10, 10}, {11, 0, 5, 5}, false, {0, 0, 0, 0}}, // apart: zeroed
        {{0, 0, 10, 10}, {3, 3, 0, 0}, false, rUntouched},    // empty operand: untouched
        {{0, 0, 0, 0}, {0, 0, 5, 5}, false, rUntouched},
        {{0, 0, 10, 10}, {2, 2, 0, 4}, true, {2, 2, 0, 4}}, // one zero side is not empty
    };
    for (const Case& c : aCases)
    {
        oCIntRect rOut = rUntouched;
        EXPECT_EQ(oCIntRect::Intersect(c.rA, c.rB, rOut), c.bResult);
        EXPECT_EQ(rOut, c.rExpected);
    }
}

// Plain Union counts an empty rectangle as a point at its corner, so (0, 0) stretches the result
// to 2 + 4 = 6 by 3 + 5 = 8. The other form leaves empty operands out and returns a default
// rectangle if both are empty.
TEST(oCIntRect, UnionFormsAndEdits)
{
    EXPECT_EQ(oCIntRect::Union(oCIntRect(0, 0, 0, 0), oCIntRect(2, 3, 4, 5)), oCIntRect(0, 0, 6, 8));
    EXPECT_EQ(oCIntRect::UnionIgnoringEmpty(oCIntRect(0, 0, 0, 0), oCIntRect(2, 3, 4, 5)), oCIntRect(2, 3, 4, 5));
    EXPECT_EQ(oCIntRect::UnionIgnoringEmpty(oCIntRect(2, 3, 4, 5), oCIntRect(9, 9, 0, 0)), oCIntRect(2, 3, 4, 5));
    EXPECT_EQ(oCIntRect::UnionIgnoringEmpty(oCIntRect(1, 1, 0, 0), oCIntRect(9, 9, 0, 0)), oCIntRect());
    EXPECT_EQ(oCIntRect::UnionIgnoringEmpty(oCIntRect(0, 0, 1, 1), oCIntRect(3, 3, 1, 1)), oCIntRect(0, 0, 4, 4));

    // Ten units come off each side, so both sizes shrink by 20.
    oCIntRect r(0, 0, 100, 50);
    r.Deflate10();
    EXPECT_EQ(r, oCIntRect(10, 10, 80, 30));
    // Conversion to int cuts toward zero and does not round down: y is -5.5 and becomes -5, and
    // the height 4.5 becomes 4.
    EXPECT_EQ(oCIntRect::Lerp(oCIntRect(0, 0, 10, 10), oCIntRect(10, -10, 20, 0), 0.55f), oCIntRect(5, -5, 15, 4));
    EXPECT_EQ(oCIntRect::FromFloatRect(oCFloatRect(1.9f, -1.9f, 3.5f, 0.1f)), oCIntRect(1, -1, 3, 0));
    // These helpers read the last two values as right and bottom edges and not as a size, giving
    // 12 - 2 and 8 - 3. The type does not show which meaning a rectangle carries.
    const oCIntRect rEdges(2, 3, 12, 8);
    EXPECT_EQ(oEdgeRectWidth(rEdges), 10);
    EXPECT_EQ(oEdgeRectHeight(rEdges), 5);
}

// Setting the bottom right corner keeps the position and changes the size: 10 - 1 = 9 and 10 - 2 =
// 8.
TEST(oCFloatRect, BottomRightAccessors)
{
    oCFloatRect r(1, 2, 3, 4);
    EXPECT_EQ(r.GetBottomRight(), oCVec2(4, 6));
    r.Ui_SetBootomRight(oCVec2(10, 10));
    EXPECT_EQ(r.m_v2Size, oCVec2(9, 8));
}

// The square is stored next to the radius, so the radius should be changed through SetRadius to
// keep the two in step. The segment is 10 long, which gives radius 5 around its midpoint.
TEST(oCSphere, RadiusKeepsItsSquare)
{
    oCSphere sphere;
    sphere.SetRadius(3);
    EXPECT_EQ(sphere.m_fSquaredRadius, 9.0f);
    const oCSphere s2 = oCSphere::FromSegment(oCVec3(0, 0, 0), oCVec3(0, 6, 8));
    EXPECT_EQ(s2.m_v3Center, oCVec3(0, 3, 4));
    EXPECT_EQ(s2.m_fRadius, 5.0f);
    EXPECT_EQ(s2.m_fSquaredRadius, 25.0f);
}

// Top and bottom are offsets from the centre along y, so y runs from 10 to 14. The sphere sits at
// the middle height, and its radius reaches the rim: sqrt(3 * 3 + 2 * 2).
TEST(oCCylinder, BoundsAndBoundingSphere)
{
    oCCylinder cyl;
    cyl.m_v3Center.Set(1, 10, 2);
    cyl.m_fRadius = 3;
    cyl.m_fTop = 4;
    cyl.m_fBottom = 0;
    EXPECT_EQ(cyl.GetBounds(), oCBox3(oCVec3(-2, 10, -1), oCVec3(4, 14, 5)));
    const oCSphere sphere = cyl.GetBoundingSphere();
    EXPECT_EQ(sphere.m_v3Center, oCVec3(1, 12, 2));
    EXPECT_FLOAT_EQ(sphere.m_fRadius, std::sqrt(13.0f));
    EXPECT_FLOAT_EQ(sphere.m_fSquaredRadius, 13.0f);
}

// The margin applies to the side and to both ends. The point (0.8, 0, 0.8) is about 1.13 from the
// axis, outside radius 1 but inside 1.5. Height -1.6 is below even the widened bottom at -1.5.
TEST(oCCylinder, ContainmentWithMargins)
{
    oCCylinder cyl;
    cyl.m_fRadius = 1;
    cyl.m_fTop = 2;
    cyl.m_fBottom = -1;
    struct Case
    {
        oCVec3 v3;
        bool bPlain, bGrown, bInner;
    };
    const Case aCases[] = {
        {{0, 0, 0}, true, true, true},
        {{1, 2, 0}, true, true, false},       // on the rim: inclusive
        {{0.8f, 0.8f, 0}, true, true, false}, // within 0.5 of the side
        {{0.8f, 0, 0.8f}, false, true, false}, // inside the square, outside the circle
        {{0, 2.3f, 0}, false, true, false},
        {{0, -1.6f, 0}, false, false, false},
    };
    for (const Case& c : aCases)
    {
        EXPECT_EQ(cyl.Contains(c.v3), c.bPlain) << c.v3.m_fX << "," << c.v3.m_fY << "," << c.v3.m_fZ;
        EXPECT_EQ(cyl.ContainsWithMargin(c.v3, 0.5f), c.bGrown) << c.v3.m_fX << "," << c.v3.m_fY << "," << c.v3.m_fZ;
        EXPECT_EQ(cyl.ContainsInner(c.v3, 0.5f), c.bInner) << c.v3.m_fX << "," << c.v3.m_fY << "," << c.v3.m_fZ;
    }
}

// A vector too short to normalise leaves the previous axis in place. The last one has a squared
// length of about 1.98e-6, so the limit lies above that.
TEST(oCCone, AxisSetterNormalisesOrKeeps)
{
    oCCone cone;
    cone.Ui_SetAt(oCVec3(0, 2, 0));
    EXPECT_EQ(cone.Ui_GetAt(), oCVec3(0, 1, 0));
    cone.Ui_SetAt(oCVec3(0, 0, 0));
    EXPECT_EQ(cone.Ui_GetAt(), oCVec3(0, 1, 0));
    cone.Ui_SetAt(oCVec3(0.001f, 0, 0.00099f)); // below the squared threshold
    EXPECT_EQ(cone.Ui_GetAt(), oCVec3(0, 1, 0));
}

// The class id is read through a base reference, so it must come from the actual object. The base
// radius follows from angle and height alone; the apex radius of 0.5 does not enter it.
TEST(oCCone, TruncatedConeIsToldApartByClassId)
{
    const oCTruncatedCone truncated(0.5f, oCVec3(1, 2, 3), oCVec3(0, 0, 1), 4, 0.3f);
    const oCCone& cone = truncated;
    EXPECT_EQ(cone.GetClassId(), 283097885u);
    EXPECT_EQ(oCCone().GetClassId(), 931u);
    EXPECT_EQ(truncated.m_fApexRadius, 0.5f);
    EXPECT_EQ(cone.m_fHeight, 4.0f);
    EXPECT_FLOAT_EQ(cone.GetBaseRadius(), std::tan(0.3f) * 4);
}

// With equal ends the usual division would be by zero, so the result becomes a step: 0 up to the
// value and 1 above it.
TEST(oCFloatInterval, RatioClampsAndHandlesZeroWidth)
{
    const oCFloatInterval interval(10, 20);
    EXPECT_EQ(interval.Ratio(15), 0.5f);
    EXPECT_EQ(interval.Ratio(25), 1.0f);
    EXPECT_EQ(interval.Ratio(5), 0.0f);
    const oCFloatInterval point(3, 3);
    EXPECT_EQ(point.Ratio(3), 0.0f);
    EXPECT_EQ(point.Ratio(2), 0.0f);
    EXPECT_EQ(point.Ratio(3.5f), 1.0f);
}

// A default interval is the point 0 and not empty; extending it by 4 would give 0 to 4. Only after
// SetEmpty does the first value set both ends.
TEST(oCFloatInterval, EmptyExtendsToTheFirstValue)
{
    oCFloatInterval interval;
    EXPECT_TRUE(interval.IsZero());
    interval.SetEmpty();
    interval.Extend(4);
    EXPECT_EQ(interval, oCFloatInterval(4, 4));
    interval.Extend(-1);
    EXPECT_EQ(interval, oCFloatInterval(-1, 4));
}

// The local state starts from the same seed as the global generator and must advance in step with
// it, one draw for each value. The fraction has 1000 steps and ends at 0.999, so the largest
// result is 3.998.
TEST(oCFloatInterval, RandomStaysBelowMaxAndFollowsTheEngineGenerator)
{
    oSRand(1);
    uint32_t uState = 1;
    const oCFloatInterval interval(2, 4);
    for (int i = 0; i < 200; ++i)
    {
        const int32_t iDraw = oRandomDraw(uState);
        const float f = interval.Random();
        EXPECT_FLOAT_EQ(f, 2.0f + float(iDraw % 1000) * 0.001f * 2.0f);
        EXPECT_GE(f, 2.0f);
        EXPECT_LE(f, 2.0f + 0.999f * 2.0f + 1e-6f);
    }
}

// The signed interval leaves out its upper end, while the unsigned one includes it. Swapping one
// type for the other would change the possible results.
TEST(oCIntInterval, RandomNeverDrawsMax)
{
    oSRand(7);
    std::set<int32_t> seen;
    for (int i = 0; i < 200; ++i)
        seen.insert(oCIntInterval(3, 5).Random());
    EXPECT_EQ(seen, (std::set<int32_t>{3, 4}));
}

TEST(oCIntInterval, RandomOfEmptyWidthReturnsMin)
{
    EXPECT_EQ(oCIntInterval(6, 6).Random(), 6);
    EXPECT_EQ(oCIntInterval(6, 2).Random(), 6);
    // The whole int32 range does not overflow the width.
    const int32_t i = oCIntInterval(INT32_MIN, INT32_MAX).Random();
    // A single draw is added to the minimum, so even the widest interval yields values only from
    // its lowest part.
    EXPECT_LE(i, INT32_MIN + 32767);
}

TEST(oCUIntInterval, RandomIncludesMax)
{
    oSRand(7);
    std::set<uint32_t> seen;
    for (int i = 0; i < 200; ++i)
        seen.insert(oCUIntInterval(3, 5).Random());
    EXPECT_EQ(seen, (std::set<uint32_t>{3, 4, 5}));
}

// The count max - min + 1 wraps to 0 over the full 32-bit range and could not be used as a
// modulus, so the minimum is returned instead.
TEST(oCUIntInterval, RandomOverFullRangeReturnsMin)
{
    EXPECT_EQ(oCUIntInterval(0, UINT32_MAX).Random(), 0u);
    EXPECT_EQ(oCUIntInterval(9, 9).Random(), 9u);
}

// An interval of 0 to 32767 makes the constant fractions readable as whole numbers. A second call
// must give the same point, so this is not a random function.
TEST(oCVec3Interval, FixedPointUsesConstantFractions)
{
    const oCVec3Interval interval(oCVec3(0, 0, 0), oCVec3(32767, 32767, 32767));
    const oCVec3 v3 = interval.FixedPoint();
    EXPECT_NEAR(v3.m_fX, 6334.0f, 0.01f);
    EXPECT_NEAR(v3.m_fY, 18467.0f, 0.01f);
    EXPECT_NEAR(v3.m_fZ, 41.0f, 0.01f);
    EXPECT_EQ(interval.FixedPoint(), v3);
    EXPECT_EQ(oCVec3Interval::Unit(), oCVec3Interval(oCVec3(0, 0, 0), oCVec3(1, 1, 1)));
    EXPECT_TRUE(oCVec3Interval().IsZero());
}

TEST(oCColorInterval, DefaultsAndRandomDrawOrder)
{
    const oCColorInterval interval;
    EXPECT_EQ(interval.m_cMin, oCColor(0, 0, 0, 0));
    EXPECT_EQ(interval.m_cMax, oCColor(1, 1, 1, 1));
    EXPECT_EQ(oCColorInterval::White().m_cMin, oCColor());

    // Channels drawn alpha, blue, green, red; ends may come in either order.
    const oCColorInterval blend(oCColor(1, 0.5f, 0, 0), oCColor(0, 0.5f, 1, 1));
    oSRand(3);
    uint32_t uState = 3;
    // Red runs from 1 down to 0 in this interval, yet the expected value is fR and not 1 - fR: the
    // blend starts from the smaller end, whichever side holds it.
    const float fA = float(oRandomDraw(uState) % 1000) * 0.001f;
    const float fB = float(oRandomDraw(uState) % 1000) * 0.001f;
    // The green draw is thrown away because both ends are 0.5, but it has to be taken or red would
    // be compared with the wrong draw.
    oRandomDraw(uState);
    const float fR = float(oRandomDraw(uState) % 1000) * 0.001f;
    const oCColor c = blend.RandomBlend();
    EXPECT_FLOAT_EQ(c.m_fA, fA);
    EXPECT_FLOAT_EQ(c.m_fB, fB);
    EXPECT_FLOAT_EQ(c.m_fG, 0.5f);
    EXPECT_FLOAT_EQ(c.m_fR, fR);

    oSRand(3);
    uState = 3;
    // One draw decides for the whole colour, so channels of the two ends are not mixed.
    const bool bOdd = oRandomDraw(uState) & 1;
    EXPECT_EQ(blend.RandomEnd(), bOdd ? blend.m_cMin : blend.m_cMax);
}

namespace
{
// Stands in for a renderer. It has no base class, so DrawInFrame needs nothing but a matching
// DrawSphere member. The frame is copied so that it can be examined after the call.
struct SFrameSphereRecorder
{
    void DrawSphere(const oCMatrix4& a_m4Frame, float a_fRadius, int a_iValue)
    {
        m_m4Frame = a_m4Frame;
        m_fRadius = a_fRadius;
        m_iValue = a_iValue;
        ++m_iCalls;
    }
    oCMatrix4 m_m4Frame;
    float m_fRadius = 0.0f;
    int m_iValue = 0;
    // Counting the calls exposes a second draw, which would otherwise just overwrite the values of
    // the first.
    int m_iCalls = 0;
};
} // namespace

// The centre (1, 2, 3) is carried through the scaled axes: x = 10 - 2 * 1 = 8, y = 20 + 1 * 2 =
// 22, z = 30 + 3 * 3 = 39. The radius is passed on unscaled, since the frame still contains the
// scale.
TEST(oCSphere, DrawInFrameMovesTheFramesTranslationToTheCentre)
{
    oCMatrix4 m4Frame;
    m4Frame.SetRow(0, oCVec3(0.0f, 2.0f, 0.0f)); // scaled, turned axes
    m4Frame.SetRow(1, oCVec3(-1.0f, 0.0f, 0.0f));
    m4Frame.SetRow(2, oCVec3(0.0f, 0.0f, 3.0f));
    m4Frame.SetRow(3, oCVec3(10.0f, 20.0f, 30.0f));
    const oCSphere oSphere(oCVec3(1.0f, 2.0f, 3.0f), 4.0f);
    SFrameSphereRecorder oRecorder;
    oSphere.DrawInFrame(oRecorder, m4Frame, 77);
    ASSERT_EQ(oRecorder.m_iCalls, 1);
    EXPECT_EQ(oRecorder.m_fRadius, 4.0f);
    EXPECT_EQ(oRecorder.m_iValue, 77);
    // translation + x row 0 + y row 1 + z row 2
    EXPECT_EQ(oRecorder.m_m4Frame.GetTranslation(), oCVec3(8.0f, 22.0f, 39.0f));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(oRecorder.m_m4Frame.GetRow(i), m4Frame.GetRow(i));
    EXPECT_EQ(oRecorder.m_m4Frame.At(3, 3), 1.0f);
}

// Besides staying in the ball, a point must use exactly three draws; otherwise later random values
// in a seeded sequence would shift.
TEST(oCSphere, RandomPointDrawsThreeStepsAndStaysInTheBall)
{
    const oCSphere oSphere(oCVec3(5.0f, -1.0f, 2.0f), 3.0f);
    oSRand(1234);
    for (int i = 0; i < 500; ++i)
    {
        const oCVec3 v3 = oSphere.RandomPoint();
        EXPECT_LE(oCVec3::Distance(v3, oSphere.m_v3Center), 3.0f + 1e-4f);
    }
    // The same three draws by hand: radius, latitude, longitude.
    oSRand(99);
    const float fU1 = float(oRand() % 1000) * 0.001f;
    const float fU2 = float(oRand() % 1000) * 0.001f;
    const float fU3 = float(oRand() % 1000) * 0.001f;
    // The fourth draw is a marker: after RandomPoint has run from the same seed, the generator
    // must be at this value.
    const int32_t iNext = oRand();
    oSRand(99);
    const oCVec3 v3Point = oSphere.RandomPoint();
    EXPECT_EQ(oRand(), iNext);
    // Volume grows with the cube of the radius, so the cube root spreads points evenly instead of
    // crowding them at the centre.
    const float fRho = 3.0f * std::cbrt(fU1);
    const float fLat = fU2 * 3.1415927f - 1.5707964f;
    float fLon = fU3 * 6.2831855f;
    // Longitude is brought into the range from -pi to pi: a fraction of 0.75 gives 4.712, which
    // becomes -1.571.
    if (fLon >= 3.1415927f)
        fLon -= 6.2831855f;
    EXPECT_NEAR(v3Point.m_fX, 5.0f + std::sin(fLon) * std::cos(fLat) * fRho, 1e-4f);
    EXPECT_NEAR(v3Point.m_fY, -1.0f + std::sin(fLat) * fRho, 1e-4f);
    EXPECT_NEAR(v3Point.m_fZ, 2.0f + std::cos(fLon) * std::cos(fLat) * fRho, 1e-4f);
}

// Points on an edge are outside here, unlike the integer rectangle, which includes its start
// edges. A corner set above and left of the position gives a negative size and is not corrected.
TEST(oCFloatRect, ContainmentIsStrictAndNullNeedsBothSizesZero)
{
    const oCFloatRect r(0, 0, 2, 4);
    EXPECT_EQ(r.GetBottom(), 4.0f);
    EXPECT_TRUE(r.Contains(oCVec2(1, 1)));
    for (const oCVec2& v2Edge : {oCVec2(0, 1), oCVec2(2, 1), oCVec2(1, 0), oCVec2(1, 4)})
        EXPECT_FALSE(r.Contains(v2Edge)) << v2Edge.m_fX << ", " << v2Edge.m_fY;
    EXPECT_FALSE(oCFloatRect(1, 1, 0, 5).IsNull());
    EXPECT_TRUE(oCFloatRect(1, 1, 0, 0).IsNull());
    oCFloatRect r2(3, 3, 1, 1);
    r2.Ui_SetBootomRight(oCVec2(1, 1));
    EXPECT_EQ(r2.m_v2Size, oCVec2(-2, -2));
    EXPECT_EQ(r2.GetBottomRight(), oCVec2(1, 1));
}

// The margin is added to the radius, and the border counts as inside: 2.5 is accepted at 2 + 0.5.
// A negative radius keeps its sign, but its square does not show it.
TEST(oCSphere, ContainsWithMarginAndNegativeRadius)
{
    oCSphere s(oCVec3(0, 0, 0), 2.0f);
    EXPECT_TRUE(s.Contains(oCVec3(1.5f, 0, 0), 0.0f));
    EXPECT_FALSE(s.Contains(oCVec3(1.5f, 0, 0), -1.0f)); // shrunk to radius 1
    EXPECT_TRUE(s.Contains(oCVec3(2.5f, 0, 0), 0.5f));
    s.SetRadius(-2.0f);
    EXPECT_EQ(s.m_fRadius, -2.0f);
    EXPECT_EQ(s.m_fSquaredRadius, 4.0f);
}

TEST(oCFloatInterval, MiddleAndClamp)
{
    const oCFloatInterval oRange(-1.0f, 3.0f);
    EXPECT_EQ(oRange.GetMiddle(), 1.0f);
    EXPECT_EQ(oRange.Clamp(-4.0f), -1.0f);
    EXPECT_EQ(oRange.Clamp(3.5f), 3.0f);
    EXPECT_EQ(oRange.Clamp(0.5f), 0.5f);
    EXPECT_EQ(oCFloatInterval(2.0f, 1.0f).Clamp(0.0f), 2.0f); // inverted: the lower end is tested first
}

TEST(oCIntRect, PointsInsideIncludeTheStartEdgesOnly)
{
    const oCIntRect oRect(2, 3, 4, 5); // x 2..5, y 3..7
    struct oSCase
    {
        oCInt2 m_i2Point;
        bool m_bInside;
    };
    // The end edges are excluded: x = 2 + 4 = 6 is already outside. For the INT32_MIN point,
    // subtracting the corner in 32 bits would overflow.
    const oSCase aCases[] = {{{2, 3}, true}, {{5, 7}, true}, {{6, 3}, false}, {{2, 8}, false},
                             {{1, 4}, false}, {{3, 2}, false}, {{INT32_MIN, INT32_MIN}, false}};
    for (const oSCase& rCase : aCases)
        EXPECT_EQ(oRect.Contains(rCase.m_i2Point), rCase.m_bInside) << rCase.m_i2Point.m_iX << "," << rCase.m_i2Point.m_iY;
    // Extreme corners do not overflow.
    EXPECT_TRUE(oCIntRect(INT32_MAX - 1, 0, 2, 1).Contains(oCInt2(INT32_MAX, 0)));
    // With zero width not even the rectangle's own corner is inside.
    EXPECT_FALSE(oCIntRect(0, 0, 0, 4).Contains(oCInt2(0, 0)));

    // The two comparisons are not opposites: (2, 2) against (2, 3) fails both, because each needs
    // its condition to hold for x and y together.
    EXPECT_TRUE(oCInt2(1, 2).AllLess(oCInt2(2, 3)));
    EXPECT_FALSE(oCInt2(1, 3).AllLess(oCInt2(2, 3)));
    EXPECT_TRUE(oCInt2(2, 3).AllNotLess(oCInt2(2, 3)));
    EXPECT_FALSE(oCInt2(2, 2).AllNotLess(oCInt2(2, 3)));

    // The corners may be any two opposite ones; the minimum and maximum are picked separately for
    // x and y.
    const oCBox2 oBox = oCBox2::FromCorners(oCVec2(3.0f, -1.0f), oCVec2(-2.0f, 4.0f));
    EXPECT_EQ(oBox.m_v2Min, oCVec2(-2.0f, -1.0f));
    EXPECT_EQ(oBox.m_v2Max, oCVec2(3.0f, 4.0f));
}
