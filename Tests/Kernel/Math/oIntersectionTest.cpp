/*
 * Checks the 2D and 3D intersection, distance and containment functions, largely through tables of
 * cases worked out by hand. The cases settle on which side an exact touch falls, since this
 * differs between functions, and what is left in the outputs when nothing is found. For that,
 * outputs are often preset to an odd value, such as -1 or (-9, -9), and compared again after a
 * miss. Segment results are fractions from 0 at the start to 1 at the end, while ray results count
 * in lengths of the direction vector.
 */
#include "Kernel/Math/oIntersection.h"

#include "Kernel/Math/oCBox2.h"
#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oCOBox3.h"
#include "Kernel/Math/oRandom.h"
#include "Kernel/Math/oScalar.h"

#include "TestHelpers.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

// ---------------------------------------------------------------- 2D

TEST(oIntersection2d, ClosestPointOnSegmentClampsAndSkipsDegenerate)
{
    struct Case
    {
        oCVec2 v2A, v2B, v2P, v2Expected;
        float fT; // -1: t not written
    };
    const Case aCases[] = {
        {{0, 0}, {10, 0}, {4, 3}, {4, 0}, 0.4f},
        {{0, 0}, {10, 0}, {-4, 3}, {0, 0}, 0.0f},
        {{0, 0}, {10, 0}, {14, 3}, {10, 0}, 1.0f},
        {{1, 1}, {1, 1.0001f}, {5, 5}, {1, 1}, -1.0f}, // |b - a|^2 = 1e-8 < 1e-7
    };
    for (const Case& c : aCases)
    {
        oCVec2 v2Out;
        // The preset shows that t is not written for a segment too short to project on. For (4, 3)
        // on a length of 10, t is 40/100 = 0.4.
        float fT = -1.0f;
        oClosestPointOnSegment2d(c.v2A, c.v2B, c.v2P, v2Out, &fT);
        EXPECT_NEAR(v2Out.m_fX, c.v2Expected.m_fX, 1e-6f);
        EXPECT_NEAR(v2Out.m_fY, c.v2Expected.m_fY, 1e-6f);
        EXPECT_NEAR(fT, c.fT, 1e-6f);
    }
    // The projection 13 is clamped to the end (10, 0), leaving offsets 3 and 4 and so distance 5.
    EXPECT_FLOAT_EQ(oDistancePointSegment2d(oCVec2(0, 0), oCVec2(10, 0), oCVec2(13, 4)), 5.0f);
    EXPECT_FLOAT_EQ(oSquaredDistancePointSegment2d(oCVec2(0, 0), oCVec2(10, 0), oCVec2(5, -2)), 4.0f);
}

TEST(oIntersection2d, SegmentStraddleTestsTouchingAndParallel)
{
    // A hit needs the ends of each segment on different sides of the other's line. With no
    // tolerance a zero counts as positive, so collinear segments have all ends on one side and
    // miss, though they overlap.
    struct Case
    {
        const char* pName;
        oCVec2 v2A, v2B, v2C, v2D;
        float fTol;
        bool bHit;
    };
    const Case aCases[] = {
        {"crossing", {0, 0}, {2, 2}, {0, 2}, {2, 0}, 0.0f, true},
        {"miss", {0, 0}, {1, 1}, {3, 0}, {4, 1}, 0.0f, false},
        {"parallel", {0, 0}, {2, 0}, {0, 1}, {2, 1}, 0.0f, false},
        {"collinear overlap", {0, 0}, {2, 0}, {1, 0}, {3, 0}, 0.0f, false},
        // An end exactly on the other line counts with the positive side.
        {"T end on line, positive other end", {0, 0}, {2, 0}, {1, 0}, {1, 1}, 0.0f, false},
        {"T end on line, negative other end", {0, 0}, {2, 0}, {1, 0}, {1, -1}, 0.0f, true},
        {"touch with tolerance", {0, 0}, {2, 0}, {1, 0}, {1, 1}, 0.5f, true},
    };
    for (const Case& c : aCases)
    {
        EXPECT_EQ(oSegmentsIntersect2d(c.v2A, c.v2B, c.v2C, c.v2D, c.fTol), c.bHit) << c.pName;
        // The preset shows that a miss leaves the point alone; the yes/no form must agree with the
        // form that returns a point.
        oCVec2 v2Out(-7, -7);
        EXPECT_EQ(oIntersectSegments2d(c.v2A, c.v2B, c.v2C, c.v2D, c.fTol, v2Out), c.bHit) << c.pName;
        if (!c.bHit)
        {
            EXPECT_EQ(v2Out, oCVec2(-7, -7)) << c.pName;
        }
    }
    oCVec2 v2Out;
    ASSERT_TRUE(oIntersectSegments2d(oCVec2(0, 0), oCVec2(2, 2), oCVec2(0, 2), oCVec2(2, 0), 0.0f, v2Out));
    EXPECT_FLOAT_EQ(v2Out.m_fX, 1.0f);
    EXPECT_FLOAT_EQ(v2Out.m_fY, 1.0f);
}

TEST(oIntersection2d, LinesInSlopeFormWithVerticalAndParallelCases)
{
    oCVec2 v2Out;
    // Lines are given by two points each, not by point and direction: y = x and y = 2 - x meet at
    // (1, 1).
    ASSERT_TRUE(oIntersectLines2d(oCVec2(0, 0), oCVec2(1, 1), oCVec2(0, 2), oCVec2(1, 1), v2Out));
    EXPECT_FLOAT_EQ(v2Out.m_fX, 1.0f);
    EXPECT_FLOAT_EQ(v2Out.m_fY, 1.0f);
    // A vertical line has no slope, so its x goes straight into the other line: y = x + 1 at 3 is
    // 4.
    ASSERT_TRUE(oIntersectLines2d(oCVec2(3, 0), oCVec2(3, 1), oCVec2(0, 1), oCVec2(1, 2), v2Out)); // first vertical
    EXPECT_FLOAT_EQ(v2Out.m_fX, 3.0f);
    EXPECT_FLOAT_EQ(v2Out.m_fY, 4.0f);
    ASSERT_TRUE(oIntersectLines2d(oCVec2(0, 1), oCVec2(1, 2), oCVec2(-2, 5), oCVec2(-2, 6), v2Out)); // second vertical
    EXPECT_FLOAT_EQ(v2Out.m_fX, -2.0f);
    EXPECT_FLOAT_EQ(v2Out.m_fY, -1.0f);
    v2Out.Set(9, 9);
    EXPECT_FALSE(oIntersectLines2d(oCVec2(0, 0), oCVec2(0, 1), oCVec2(2, 0), oCVec2(2, 1), v2Out)); // both vertical
    EXPECT_FALSE(oIntersectLines2d(oCVec2(0, 0), oCVec2(1, 1), oCVec2(0, 1), oCVec2(1, 2), v2Out)); // parallel
    EXPECT_EQ(v2Out, oCVec2(9, 9));
}

TEST(oIntersection2d, ParametricSegmentsWithTolerances)
{
    struct Case
    {
        oCVec2 v2A, v2B, v2C, v2D;
        bool bHit;
    };
    // s runs along the first segment and u along the second. Touching ends count here: the second
    // case is a hit, while oSegmentsIntersect2d with zero tolerance rejects the same four points.
    const Case aCases[] = {
        {{0, 0}, {2, 0}, {1, -1}, {1, 1}, true},
        {{0, 0}, {2, 0}, {1, 0}, {1, 1}, true},        // u = 0 exactly: inside (-1e-6, 1.000001)
        {{0, 0}, {2, 0}, {2, -1}, {2, 1}, true},       // s = 1 exactly
        {{0, 0}, {2, 0}, {1, 0.01f}, {1, 1}, false},   // u below the range
        {{0, 0}, {2, 0}, {2.01f, -1}, {2.01f, 1}, false}, // s above the range
        {{0, 0}, {2, 0}, {0, 1}, {2, 1}, false},       // parallel
    };
    for (const Case& c : aCases)
    {
        oCVec2 v2Out(-9, -9);
        EXPECT_EQ(oIntersectSegmentsParam2d(c.v2A, c.v2B, c.v2C, c.v2D, v2Out), c.bHit);
        if (!c.bHit)
        {
            EXPECT_EQ(v2Out, oCVec2(-9, -9));
        }
    }
    oCVec2 v2Out;
    ASSERT_TRUE(oIntersectSegmentsParam2d(oCVec2(0, 0), oCVec2(4, 0), oCVec2(1, -1), oCVec2(1, 3), v2Out));
    EXPECT_FLOAT_EQ(v2Out.m_fX, 1.0f);
    EXPECT_NEAR(v2Out.m_fY, 0.0f, 1e-6f);
}

// Each segment is a start point and an offset, not two end points. A crossing outside either
// segment returns 1, the same value as a crossing at the far end of the first segment.
TEST(oIntersection2d, SegmentParamOnSegment)
{
    // a + s (4, 0) meets b + u (0, 2) at s = 0.25.
    EXPECT_FLOAT_EQ(oSegmentParamOnSegment2d(oCVec2(0, 0), oCVec2(4, 0), oCVec2(1, -1), oCVec2(0, 2), 1e-4f), 0.25f);
    // Using the y form when the x direction is not positive.
    EXPECT_FLOAT_EQ(oSegmentParamOnSegment2d(oCVec2(0, 0), oCVec2(0, 4), oCVec2(-1, 3), oCVec2(2, 0), 1e-4f), 0.75f);
    // Out of range on either segment: 1.
    EXPECT_EQ(oSegmentParamOnSegment2d(oCVec2(0, 0), oCVec2(4, 0), oCVec2(1, 1), oCVec2(0, 2), 1e-4f), 1.0f);
    EXPECT_EQ(oSegmentParamOnSegment2d(oCVec2(0, 0), oCVec2(4, 0), oCVec2(5, -1), oCVec2(0, 2), 1e-4f), 1.0f);
}

TEST(oIntersection2d, PointInTriangleEdgeDependsOnWinding)
{
    // Clockwise (x right, y up): the edge point counts as inside.
    EXPECT_TRUE(oIsPointInTriangle2d(oCVec2(0.5f, 0), oCVec2(0, 0), oCVec2(0, 1), oCVec2(1, 0)));
    // Counter-clockwise: the same edge point is outside.
    EXPECT_FALSE(oIsPointInTriangle2d(oCVec2(0.5f, 0), oCVec2(0, 0), oCVec2(1, 0), oCVec2(0, 1)));
    // Away from the edges the winding makes no difference; (1, 1) lies beyond the edge x + y = 1.
    for (bool bClockwise : {true, false})
    {
        const oCVec2 v2B = bClockwise ? oCVec2(0, 1) : oCVec2(1, 0);
        const oCVec2 v2C = bClockwise ? oCVec2(1, 0) : oCVec2(0, 1);
        EXPECT_TRUE(oIsPointInTriangle2d(oCVec2(0.25f, 0.25f), oCVec2(0, 0), v2B, v2C));
        EXPECT_FALSE(oIsPointInTriangle2d(oCVec2(1, 1), oCVec2(0, 0), v2B, v2C));
    }
    // Barycentric: vertex a and the edges through it are outside, edge bc inside.
    const oCVec2 v2A(0, 0), v2B(2, 0), v2C(0, 2);
    // The weights of b and c must both be above 0, which fails at a and along ab and ac, but their
    // sum may equal 1, which admits edge bc.
    EXPECT_FALSE(oIsPointInTriangleBarycentric2d(v2A, v2A, v2B, v2C));
    EXPECT_FALSE(oIsPointInTriangleBarycentric2d(oCVec2(1, 0), v2A, v2B, v2C));
    EXPECT_TRUE(oIsPointInTriangleBarycentric2d(oCVec2(1, 1), v2A, v2B, v2C));
    EXPECT_TRUE(oIsPointInTriangleBarycentric2d(oCVec2(0.5f, 0.5f), v2A, v2B, v2C));
    EXPECT_FALSE(oIsPointInTriangleBarycentric2d(oCVec2(1.5f, 1.5f), v2A, v2B, v2C));
}

TEST(oIntersection2d, TriangleOverlapIncludesTouching)
{
    struct Case
    {
        const char* pName;
        oCVec2 p1, q1, r1, p2, q2, r2;
        bool bOverlap;
    };
    // In the near miss the closest corner has x + y = 1.02, just past the edge x + y = 1.
    const Case aCases[] = {
        {"vertex on edge", {0, 0}, {2, 0}, {0, 2}, {1, 1}, {3, 1}, {1, 3}, true},
        {"crossing", {0, 0}, {2, 0}, {0, 2}, {0.5f, 0.5f}, {3, 0.5f}, {0.5f, 3}, true},
        {"shared vertex", {0, 0}, {1, 0}, {0, 1}, {1, 0}, {2, 0}, {2, 1}, true},
        {"shared edge", {0, 0}, {1, 0}, {0, 1}, {1, 0}, {0, 1}, {1, 1}, true},
        {"contained", {0, 0}, {10, 0}, {0, 10}, {1, 1}, {2, 1}, {1, 2}, true},
        {"containing", {1, 1}, {2, 1}, {1, 2}, {0, 0}, {10, 0}, {0, 10}, true},
        {"apart", {0, 0}, {1, 0}, {0, 1}, {2, 2}, {3, 2}, {2, 3}, false},
        {"near miss", {0, 0}, {1, 0}, {0, 1}, {0.51f, 0.51f}, {2, 0.51f}, {0.51f, 2}, false},
    };
    for (const Case& c : aCases)
    {
        // Every winding of either triangle gives the same answer.
        EXPECT_EQ(oTriTriOverlap2d(c.p1, c.q1, c.r1, c.p2, c.q2, c.r2), c.bOverlap) << c.pName;
        // Swapping q1 and r1 turns the first winding around; the next calls do so for the second
        // triangle, exchange the two triangles, and start each from another vertex.
        EXPECT_EQ(oTriTriOverlap2d(c.p1, c.r1, c.q1, c.p2, c.q2, c.r2), c.bOverlap) << c.pName;
        EXPECT_EQ(oTriTriOverlap2d(c.p1, c.q1, c.r1, c.r2, c.q2, c.p2), c.bOverlap) << c.pName;
        EXPECT_EQ(oTriTriOverlap2d(c.p2, c.q2, c.r2, c.p1, c.q1, c.r1), c.bOverlap) << c.pName;
        EXPECT_EQ(oTriTriOverlap2d(c.q1, c.r1, c.p1, c.q2, c.r2, c.p2), c.bOverlap) << c.pName;
    }
}

TEST(oIntersection2d, OutcodesAndCornerRegions)
{
    const oCBox2 b2(oCVec2(0, 0), oCVec2(1, 1));
    EXPECT_EQ(b2.Outcode(oCVec2(0.5f, 0.5f)), 0);
    EXPECT_EQ(b2.Outcode(oCVec2(0, 1)), 0); // boundary: no bits
    EXPECT_EQ(b2.Outcode(oCVec2(-1, 0.5f)), oCBox2::kOutLeft);
    EXPECT_EQ(b2.Outcode(oCVec2(2, 2)), oCBox2::kOutRight | oCBox2::kOutTop);
    EXPECT_EQ(b2.Outcode(oCVec2(-1, -1)), oCBox2::kOutLeft | oCBox2::kOutBottom);

    struct Case
    {
        oCVec2 v2;
        int iRegion;
    };
    // Region 4 means no corner. The low bounds include the boundary, so (0, 0) is in corner region
    // 3, but y = 1 is not yet above the top, so (0, 1) gives 4.
    const Case aCases[] = {{{0, 0}, 3}, {{-1, 2}, 2}, {{2, 0}, 1}, {{2, 2}, 0}, {{0.5f, 2}, 4}, {{0.5f, 0.5f}, 4}, {{0, 1}, 4}};
    for (const Case& c : aCases)
        EXPECT_EQ(oCornerRegion2d(c.v2, 0, 0, 1, 1), c.iRegion) << c.v2.m_fX << "," << c.v2.m_fY;
    // Only x and z are used: the box's y range of 100 to 200 has no influence, and the point's
    // second value is compared with z.
    EXPECT_EQ(oCornerRegionXZ(oCVec2(5, -5), oCBox3(oCVec3(0, 100, 0), oCVec3(1, 200, 1))), 1);
}

TEST(oIntersection2d, BoxSegmentClipping)
{
    const oCBox2 b2(oCVec2(0, 0), oCVec2(2, 2));
    struct Case
    {
        const char* pName;
        oCVec2 v2A, v2B;
        bool bHit;
    };
    // The two corner cases differ by little: x + y = 4.5 passes outside the corner (2, 2), while x
    // + y = 4 goes through it and counts. In both, the ends lie beyond different sides, so looking
    // at the ends alone cannot reject the segment.
    const Case aCases[] = {
        {"inside", {0.5f, 0.5f}, {1, 1}, true},
        {"one end inside", {1, 1}, {5, 7}, true},
        {"through", {-1, 1}, {3, 1}, true},
        {"diagonal through", {-1, -1}, {3, 3}, true},
        {"passes outside a corner", {1.5f, 3}, {3, 1.5f}, false},
        {"touches a corner", {1, 3}, {3, 1}, true},
        {"same side", {-1, -1}, {-1, 5}, false},
        {"along an edge", {-1, 0}, {3, 0}, true},
        {"vertical through", {1, -5}, {1, 5}, true},
    };
    for (const Case& c : aCases)
    {
        EXPECT_EQ(b2.IntersectsSegment(c.v2A, c.v2B), c.bHit) << c.pName;
        EXPECT_EQ(b2.IntersectsSegment(c.v2B, c.v2A), c.bHit) << c.pName << " reversed";
    }
}

TEST(oIntersection2d, BoxTriangle)
{
    const oCBox2 b2(oCVec2(0, 0), oCVec2(1, 1));
    // No triangle vertex is inside the box and no edges cross, so this hit depends on noticing
    // that the box lies within the triangle.
    EXPECT_TRUE(b2.IntersectsTriangle(oCVec2(-5, -5), oCVec2(5, -5), oCVec2(0, 5))); // box inside triangle
    EXPECT_TRUE(b2.IntersectsTriangle(oCVec2(0.2f, 0.2f), oCVec2(0.4f, 0.2f), oCVec2(0.2f, 0.4f))); // triangle inside box
    EXPECT_TRUE(b2.IntersectsTriangle(oCVec2(-1, 0.5f), oCVec2(2, 0.5f), oCVec2(0.5f, 5))); // edges cross
    EXPECT_FALSE(b2.IntersectsTriangle(oCVec2(2, 2), oCVec2(3, 2), oCVec2(2, 3)));
}

// ---------------------------------------------------------------- 3D points and segments

TEST(oIntersection3d, ClosestPointOnSegmentCodes)
{
    struct Case
    {
        oCVec3 v3A, v3B, v3P, v3Expected;
        int iCode;
    };
    // The code says where the nearest point lies: 0 at a, 1 at b, 2 between them. A zero-length
    // segment reports a.
    const Case aCases[] = {
        {{0, 0, 0}, {2, 0, 0}, {2, 0, 0}, {2, 0, 0}, 1},   // exactly at b
        {{0, 0, 0}, {2, 0, 0}, {1, 5, 0}, {1, 0, 0}, 2},   // projects inside
        {{0, 0, 0}, {2, 0, 0}, {-1, 1, 0}, {0, 0, 0}, 0},  // before a
        {{0, 0, 0}, {2, 0, 0}, {3, 1, 0}, {2, 0, 0}, 1},   // beyond b
        {{1, 1, 1}, {1, 1, 1}, {5, 5, 5}, {1, 1, 1}, 0},   // zero length
    };
    for (const Case& c : aCases)
    {
        oCVec3 v3Out;
        EXPECT_EQ(oClosestPointOnSegment(c.v3A, c.v3B, c.v3P, v3Out), c.iCode);
        EXPECT_EQ(v3Out, c.v3Expected);
    }
    EXPECT_EQ(oSegmentParamOfPoint(oCVec3(0, 0, 0), oCVec3(4, 0, 0), oCVec3(1, 3, 0)), 0.25f);
    EXPECT_EQ(oSegmentParamOfPoint(oCVec3(0, 0, 0), oCVec3(4, 0, 0), oCVec3(-1, 3, 0)), 0.0f);
    EXPECT_EQ(oSegmentParamOfPoint(oCVec3(0, 0, 0), oCVec3(4, 0, 0), oCVec3(9, 3, 0)), 1.0f);
}

// The return value tells whether the two points are a usable pair, not whether the distance is.
// Parallel overlapping segments return false with a valid distance, since no single pair is
// nearest; a degenerate segment returns false with nothing written.
TEST(oIntersection3d, ClosestPointsOfSegments)
{
    float fDistance = -1;
    oCVec3 v3A, v3B;
    // Skew segments crossing above each other.
    ASSERT_TRUE(oClosestPointsOfSegments(oCVec3(-1, 0, 0), oCVec3(1, 0, 0), oCVec3(0, 1, -1), oCVec3(0, 1, 1), fDistance,
                                         v3A, v3B));
    ExpectVec3Near(v3A, oCVec3(0, 0, 0));
    ExpectVec3Near(v3B, oCVec3(0, 1, 0));
    EXPECT_NEAR(fDistance, 1.0f, 1e-6f);
    // Clamped: B lies beyond the end of A.
    ASSERT_TRUE(oClosestPointsOfSegments(oCVec3(0, 0, 0), oCVec3(1, 0, 0), oCVec3(3, 1, -1), oCVec3(3, 1, 1), fDistance,
                                         v3A, v3B));
    ExpectVec3Near(v3A, oCVec3(1, 0, 0));
    ExpectVec3Near(v3B, oCVec3(3, 1, 0));
    EXPECT_NEAR(fDistance, std::sqrt(5.0f), 1e-5f);
    // Parallel, B wholly before A: a0 and the nearer end of B.
    ASSERT_TRUE(oClosestPointsOfSegments(oCVec3(0, 0, 0), oCVec3(1, 0, 0), oCVec3(-3, 1, 0), oCVec3(-2, 1, 0), fDistance,
                                         v3A, v3B));
    EXPECT_EQ(v3A, oCVec3(0, 0, 0));
    EXPECT_EQ(v3B, oCVec3(-2, 1, 0));
    // Parallel, B wholly beyond A.
    ASSERT_TRUE(oClosestPointsOfSegments(oCVec3(0, 0, 0), oCVec3(1, 0, 0), oCVec3(4, 1, 0), oCVec3(3, 1, 0), fDistance,
                                         v3A, v3B));
    // B runs from 4 down to 3, so its nearer end is the second one; the choice must not depend on
    // B's direction.
    EXPECT_EQ(v3A, oCVec3(1, 0, 0));
    EXPECT_EQ(v3B, oCVec3(3, 1, 0));
    // Parallel and overlapping: false, zero points, perpendicular distance.
    v3A.Set(7, 7, 7);
    EXPECT_FALSE(oClosestPointsOfSegments(oCVec3(0, 0, 0), oCVec3(2, 0, 0), oCVec3(1, 0, 3), oCVec3(3, 0, 3), fDistance,
                                          v3A, v3B));
    EXPECT_EQ(v3A, oCVec3());
    EXPECT_EQ(v3B, oCVec3());
    EXPECT_NEAR(fDistance, 3.0f, 1e-6f);
    // Degenerate segment: false, nothing written.
    v3A.Set(7, 7, 7);
    // A length of 0.001, squared 1e-6, already counts as degenerate. The presets show that the
    // distance and the first point stay as they were.
    fDistance = -1;
    EXPECT_FALSE(oClosestPointsOfSegments(oCVec3(0, 0, 0), oCVec3(0.001f, 0, 0), oCVec3(1, 0, 3), oCVec3(3, 0, 3),
                                          fDistance, v3A, v3B));
    EXPECT_EQ(v3A, oCVec3(7, 7, 7));
    EXPECT_EQ(fDistance, -1.0f);
}

TEST(oIntersection3d, ThreePlanes)
{
    oCVec3 v3;
    // Each plane is dot(normal, p) = distance, so the three axis planes meet at (1, 2, 3).
    ASSERT_TRUE(oIntersectThreePlanes(oCVec3(1, 0, 0), 1, oCVec3(0, 1, 0), 2, oCVec3(0, 0, 1), 3, v3));
    EXPECT_EQ(v3, oCVec3(1, 2, 3));
    v3.Set(9, 9, 9);
    EXPECT_FALSE(oIntersectThreePlanes(oCVec3(1, 0, 0), 1, oCVec3(1, 0, 0), 2, oCVec3(0, 0, 1), 3, v3));
    EXPECT_EQ(v3, oCVec3(9, 9, 9));
}

// ---------------------------------------------------------------- boxes

TEST(oIntersection3d, SegmentBoxSlabTest)
{
    const oCVec3 v3Lo(0, 0, 0), v3Hi(1, 1, 1);
    struct Case
    {
        const char* pName;
        oCVec3 v3S, v3E;
        bool bHit;
        float fT;
    };
    // Each axis gives an interval of t inside its slab, and a hit needs the three to overlap. The
    // diagonal miss enters the x slab at 1/1.5 = 0.67 but has left the y slab at 0.5/2 = 0.25. The
    // face-plane case counts as a hit and enters at x = 0, t = 1/3.
    const Case aCases[] = {
        {"start inside", {0.5f, 0.5f, 0.5f}, {5, 5, 5}, true, 0.0f},
        {"enters from -x", {-1, 0.5f, 0.5f}, {1, 0.5f, 0.5f}, true, 0.5f},
        {"enters from +y", {0.5f, 3, 0.5f}, {0.5f, -1, 0.5f}, true, 0.5f},
        {"ends on near face", {-1, 0.5f, 0.5f}, {0, 0.5f, 0.5f}, true, 1.0f},
        {"lies in a face plane", {-1, 1, 0.5f}, {2, 1, 0.5f}, true, 1.0f / 3.0f},
        {"stops short", {-2, 0.5f, 0.5f}, {-0.1f, 0.5f, 0.5f}, false, 0.0f},
        {"passes beside", {-1, 1.5f, 0.5f}, {2, 1.5f, 0.5f}, false, 0.0f},
        {"diagonal miss", {-1, 0.5f, 0.5f}, {0.5f, 2.5f, 0.5f}, false, 0.0f},
        {"zero length inside", {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, true, 0.0f},
        {"zero length outside", {2, 0.5f, 0.5f}, {2, 0.5f, 0.5f}, false, 0.0f},
    };
    for (const Case& c : aCases)
    {
        float fT = -1.0f;
        EXPECT_EQ(oIntersectSegmentBox(c.v3S, c.v3E, v3Lo, v3Hi, &fT), c.bHit) << c.pName;
        if (c.bHit)
        {
            EXPECT_NEAR(fT, c.fT, 1e-6f) << c.pName;
        }
        else
        {
            EXPECT_EQ(fT, -1.0f) << c.pName;
        }
    }
    float fT;
    EXPECT_TRUE(oCBox3(v3Lo, v3Hi).IntersectSegment(oCVec3(-1, 0.5f, 0.5f), oCVec3(1, 0.5f, 0.5f), &fT));
    EXPECT_FLOAT_EQ(fT, 0.5f);
}

TEST(oIntersection3d, SegmentBoxAnswersAsTheAxisByAxisForm)
{
    // Coordinates on and around the faces of [-1, 1] and [0, 0], infinities
    // and NaN, so every branch of every axis is taken, plus random segments.
    const float fInf = std::numeric_limits<float>::infinity(), fNaN = std::numeric_limits<float>::quiet_NaN();
    const float afEdge[] = {-2.0f, -1.0f, -0.0f, 0.0f, 0.25f, 1.0f, 1.5f, fInf, -fInf, fNaN};
    // The boxes are an ordinary one, one flat in x, one without a lower x bound, and one with its
    // x bounds reversed, so lo is above hi.
    const float afBox[][2] = {{-1.0f, 1.0f}, {0.0f, 0.0f}, {-fInf, 0.5f}, {1.0f, -1.0f}};
    uint32_t uSeed = 7;
    const auto Edge = [&]() { return afEdge[uint32_t(oRandomIntRange(uSeed, 0, int32_t(std::size(afEdge)) - 1))]; };
    int iHits = 0, iMisses = 0;
    for (int i = 0; i < 20000; ++i)
    {
        const float(&afB)[2] = afBox[i % 4];
        const oCVec3 v3Lo(afB[0], -1.0f, -1.0f), v3Hi(afB[1], 1.0f, 1.0f);
        oCVec3 v3S, v3E;
        for (int iAxis = 0; iAxis < 3; ++iAxis)
        {
            // The box changes with each i and the coordinate source every four, so in eight rounds
            // all four boxes meet both edge values and random ones.
            const bool bEdge = (i / 4) % 2 == 0;
            v3S[iAxis] = bEdge ? Edge() : oRandomSigned(uSeed) * 3.0f;
            v3E[iAxis] = bEdge ? Edge() : oRandomSigned(uSeed) * 3.0f;
        }
        // Both start from the same value so that a miss, which leaves t unwritten, still compares
        // equal.
        float fExpected = -7.0f, fT = -7.0f;
        const bool bExpected = oIntersectSegmentBoxAxisByAxis(v3S, v3E, v3Lo, v3Hi, &fExpected);
        ASSERT_EQ(oIntersectSegmentBox(v3S, v3E, v3Lo, v3Hi, &fT), bExpected) << i;
        // Comparing bits tells -0 from 0 and lets identical NaNs match, neither of which == on
        // floats does.
        ASSERT_EQ(std::bit_cast<uint32_t>(fT), std::bit_cast<uint32_t>(fExpected)) << i;
        ++(bExpected ? iHits : iMisses);
    }
    // Guards against a mix of inputs that yields almost only one answer, which would make the
    // agreement mean little.
    EXPECT_GT(iHits, 1000);
    EXPECT_GT(iMisses, 1000);
}

TEST(oIntersection3d, SphereBoxAndClampedPoints)
{
    const oCBox3 b3(oCVec3(0, 0, 0), oCVec3(1, 1, 1));
    EXPECT_TRUE(oSphereIntersectsBox(b3, oCVec3(0.5f, 0.5f, 0.5f), 0.1f));
    EXPECT_TRUE(oSphereIntersectsBox(b3, oCVec3(2, 0.5f, 0.5f), 1.0f)); // touching
    // The nearest box point is (1, 0.5, 0.5) at distance 1, so a radius of 0.99 falls short while
    // 1 touches and counts.
    EXPECT_FALSE(oSphereIntersectsBox(b3, oCVec3(2, 0.5f, 0.5f), 0.99f));
    EXPECT_FALSE(oSphereIntersectsBox(b3, oCVec3(1.8f, 1.8f, 0.5f), 1.0f)); // near the edge, not reaching it
    EXPECT_TRUE(oSphereIntersectsBox(b3, oCVec3(1.5f, 1.5f, 0.5f), 1.0f));

    // Inside, the result is the distance to the nearest face; outside it turns negative, here 1 -
    // 1.5 = -0.5.
    EXPECT_FLOAT_EQ(oBoxInsideDepth(oCVec3(0.25f, 0.5f, 0.5f), b3), 0.25f);
    EXPECT_FLOAT_EQ(oBoxInsideDepth(oCVec3(1.5f, 0.5f, 0.5f), b3), -0.5f);
    const oCBox3 b3Far(oCVec3(3, 4, -1), oCVec3(5, 6, 1));
    EXPECT_FLOAT_EQ(oLengthOfClampedPoint(oCVec3(0, 0, 0), b3Far), 5.0f);
    // The point is clamped into the box and then measured from the origin, not from where it was:
    // (4, 10, 0) becomes (4, 6, 0), and 16 + 36 = 52.
    EXPECT_FLOAT_EQ(oSquaredLengthOfClampedPoint(oCVec3(4, 10, 0), b3Far), 52.0f);
}

TEST(oIntersection3d, BoxAgainstPlanes)
{
    const oCBox3 b3(oCVec3(0, 0, 0), oCVec3(1, 1, 1));
    // Triangle in the plane y = 0.5 with normal (A - B) x (A - C) pointing +y or -y.
    const oCVec3 v3A(0, 0.5f, 0), v3B(0, 0.5f, 1), v3C(1, 0.5f, 0);
    // (0, 0, -1) x (-1, 0, 0) = (0, 1, 0). The vertex order decides which side is below, so the
    // test first makes sure the normal points up.
    const oCVec3 v3N = oCVec3::Cross(v3A - v3B, v3A - v3C);
    ASSERT_GT(v3N.m_fY, 0.0f);
    EXPECT_TRUE(oBoxBelowTrianglePlane(b3, v3A, v3B, v3C)); // the lower half reaches below
    EXPECT_FALSE(oBoxBelowTrianglePlane(b3 , v3A - oCVec3(0, 1, 0), v3B - oCVec3(0, 1, 0), v3C - oCVec3(0, 1, 0)));
    EXPECT_FALSE(oBoxBelowTrianglePlane(b3, v3A, v3A, v3C)); // degenerate normal
    EXPECT_TRUE(oBoxReachesBehindPlane(b3, oCVec3(0, 1, 0), 0.5f));
    EXPECT_FALSE(oBoxReachesBehindPlane(b3, oCVec3(0, 1, 0), 0.0f)); // touching is not behind
}

// ---------------------------------------------------------------- spheres

TEST(oIntersection3d, SegmentLeavesSphere)
{
    const oCVec3 v3C(0, 0, 0);
    // A start inside or on the sphere with an end outside counts; a segment that starts outside
    // does not, even if it passes through.
    EXPECT_TRUE(oSegmentLeavesSphere(oCVec3(0, 0, 0), oCVec3(3, 0, 0), v3C, 1));
    EXPECT_FALSE(oSegmentLeavesSphere(oCVec3(-3, 0, 0), oCVec3(3, 0, 0), v3C, 1)); // crosses, starts outside
    EXPECT_FALSE(oSegmentLeavesSphere(oCVec3(-0.5f, 0, 0), oCVec3(0.5f, 0, 0), v3C, 1)); // wholly inside
    EXPECT_TRUE(oSegmentLeavesSphere(oCVec3(1, 0, 0), oCVec3(3, 0, 0), v3C, 1)); // starts on the surface
}

TEST(oIntersection3d, RayAndLineAgainstSphere)
{
    float fT1, fT2;
    // The direction has length 2 and is not normalised, so the 4 units to the surface at x = -1
    // give t = 2, and the far side at x = 1 gives 3.
    ASSERT_TRUE(oIntersectRaySphere(oCVec3(-5, 0, 0), oCVec3(2, 0, 0), oCVec3(0, 0, 0), 1, fT1, fT2));
    EXPECT_FLOAT_EQ(fT1, 2.0f);
    EXPECT_FLOAT_EQ(fT2, 3.0f);
    ASSERT_TRUE(oIntersectRaySphere(oCVec3(-5, 1, 0), oCVec3(1, 0, 0), oCVec3(0, 0, 0), 1, fT1, fT2)); // tangent
    EXPECT_FLOAT_EQ(fT1, 5.0f);
    EXPECT_FLOAT_EQ(fT2, 5.0f);
    EXPECT_FALSE(oIntersectRaySphere(oCVec3(-5, 1.1f, 0), oCVec3(1, 0, 0), oCVec3(0, 0, 0), 1, fT1, fT2));
    EXPECT_TRUE(oLineHitsSphere(oCVec3(5, 0, 0), oCVec3(1, 0, 0), oCVec3(0, 0, 0), 1)); // behind the origin counts
    EXPECT_FALSE(oLineHitsSphere(oCVec3(5, 2, 0), oCVec3(1, 0, 0), oCVec3(0, 0, 0), 1));
}

TEST(oIntersection3d, SweepSphereSphere)
{
    float fT1, fT2;
    // The spheres touch when the centres are 0.5 + 0.5 = 1 apart, at x = 4 and x = 6 of a move of
    // 10.
    ASSERT_TRUE(oSweepSphereSphere(oCVec3(0, 0, 0), oCVec3(10, 0, 0), oCVec3(5, 0, 0), 0.5f, 0.5f, fT1, fT2));
    EXPECT_FLOAT_EQ(fT1, 0.4f);
    EXPECT_FLOAT_EQ(fT2, 0.6f);
    // A move this short is rejected outright, even though the spheres overlap at the start.
    EXPECT_FALSE(oSweepSphereSphere(oCVec3(0, 0, 0), oCVec3(0, 0, 0.005f), oCVec3(0, 0, 0), 1, 1, fT1, fT2));
    EXPECT_FALSE(oSweepSphereSphere(oCVec3(0, 3, 0), oCVec3(10, 0, 0), oCVec3(5, 0, 0), 1, 1, fT1, fT2));
}

TEST(oIntersection3d, SegmentOriginSphereForms)
{
    const oCVec3 v3S(-2, 0, 0), v3E(2, 0, 0);
    // The number of output pointers selects the question asked: this same segment gives false with
    // none and true with one or two.
    oCVec3 v3First(9, 9, 9), v3Second(9, 9, 9);
    // No outputs: leaves-sphere semantics (this segment starts outside).
    EXPECT_FALSE(oIntersectSegmentOriginSphere(v3S, v3E, 1));
    EXPECT_TRUE(oIntersectSegmentOriginSphere(oCVec3(0, 0, 0), v3E, 1));
    // One output: the point nearest the centre along the line.
    EXPECT_TRUE(oIntersectSegmentOriginSphere(v3S, v3E, 1, &v3First));
    ExpectVec3Near(v3First, oCVec3(0, 0, 0));
    // Two outputs: the exit at the larger root, then the entry.
    EXPECT_TRUE(oIntersectSegmentOriginSphere(v3S, v3E, 1, &v3First, &v3Second));
    // The exit comes first, the reverse of oIntersectRaySphere, where the smaller root is first.
    // It must also lie within the segment, so one that enters but ends inside gives false.
    ExpectVec3Near(v3First, oCVec3(1, 0, 0));
    ExpectVec3Near(v3Second, oCVec3(-1, 0, 0));
    // The larger root beyond the end: false.
    EXPECT_FALSE(oIntersectSegmentOriginSphere(v3S, oCVec3(0.5f, 0, 0), 1, &v3First, &v3Second));
    // Misses and degenerate segments.
    EXPECT_FALSE(oIntersectSegmentOriginSphere(oCVec3(-2, 2, 0), oCVec3(2, 2, 0), 1, &v3First));
    EXPECT_FALSE(oIntersectSegmentOriginSphere(v3S, v3S, 1, &v3First));
}

// ---------------------------------------------------------------- cylinders and cones

TEST(oIntersection3d, LocalConeContainmentAndDistance)
{
    // The cone has its apex at the origin and opens along +y; at 45 degrees the allowed radius
    // equals y, up to y = 2.
    const float fH = 2.0f, fAlpha = oPI / 4;
    EXPECT_TRUE(oIsPointInCone(oCVec3(0, 1, 0), fH, fAlpha));
    EXPECT_TRUE(oIsPointInCone(oCVec3(1, 1, 0), fH, fAlpha)); // on the side surface
    EXPECT_FALSE(oIsPointInCone(oCVec3(1.1f, 1, 0), fH, fAlpha));
    EXPECT_FALSE(oIsPointInCone(oCVec3(0, 2.1f, 0), fH, fAlpha));
    EXPECT_FALSE(oIsPointInCone(oCVec3(0, -0.1f, 0), fH, fAlpha));
    EXPECT_TRUE(oIsPointInConeWithMargin(oCVec3(1.1f, 1, 0), fH, fAlpha, 0.2f));
    EXPECT_TRUE(oIsPointInConeWithMargin(oCVec3(0, -0.1f, 0), fH, fAlpha, 0.2f));
    EXPECT_FALSE(oIsPointInConeWithMargin(oCVec3(0, -0.3f, 0), fH, fAlpha, 0.2f));
    // A needle cone with margin is a cylinder of radius m.
    EXPECT_TRUE(oIsPointInConeWithMargin(oCVec3(0.1f, 1, 0), fH, 0.0f, 0.2f));
    EXPECT_FALSE(oIsPointInConeWithMargin(oCVec3(0.3f, 1, 0), fH, 0.0f, 0.2f));

    oCVec3 v3N;
    // Positive means inside, negative outside. The normal belongs to the part of the surface that
    // was measured: down below the apex, up above the base.
    EXPECT_FLOAT_EQ(oConeSignedDistance(oCVec3(0, -1, 0), fH, fAlpha, v3N), -1.0f);
    EXPECT_EQ(v3N, oCVec3(0, -1, 0));
    EXPECT_FLOAT_EQ(oConeSignedDistance(oCVec3(0, 3, 0), fH, fAlpha, v3N), -1.0f);
    EXPECT_EQ(v3N, oCVec3(0, 1, 0));
    EXPECT_NEAR(oConeSignedDistance(oCVec3(0, 1.9f, 0), fH, fAlpha, v3N), 0.1f, 1e-5f); // nearest the base
    EXPECT_EQ(v3N, oCVec3(0, 1, 0));
    // Side region: distance to the 45 degree surface, outward normal.
    const float fD = oConeSignedDistance(oCVec3(0.5f, 1, 0), fH, fAlpha, v3N);
    // The horizontal gap to the side is 1 - 0.5 = 0.5, and across a 45 degree slope the
    // perpendicular distance is 0.5 * cos 45 = 0.354.
    EXPECT_NEAR(fD, 0.5f * std::sqrt(0.5f), 1e-5f);
    ExpectVec3Near(v3N, oCVec3(std::sqrt(0.5f), -std::sqrt(0.5f), 0));
    EXPECT_NEAR(oConeDistance(oCVec3(1.5f, 1, 0), fH, fAlpha), -0.5f * std::sqrt(0.5f), 1e-5f); // outside: negative
    // On the axis the side normal stays finite.
    oConeSignedDistance(oCVec3(0, 0.1f, 0), fH, fAlpha, v3N);
    // On the axis the radial direction has zero length, and dividing by that length would give
    // NaN.
    EXPECT_TRUE(v3N.IsValid());
}

TEST(oIntersection3d, SphereAgainstWorldCone)
{
    const oCVec3 v3Apex(1, 1, 1), v3Axis(0, 0, 1);
    const float fH = 4.0f, fAlpha = 0.5f, fR = 0.5f;
    struct Case
    {
        const char* pName;
        oCVec3 v3Center;
        bool bHit;
    };
    // For the side, a perpendicular distance of fR measures fR / cos(fAlpha) sideways, so touching
    // starts at 2 tan 0.5 + 0.5 / cos 0.5 = 1.66 from the axis. At the rim, offsets of 0.3 and 0.3
    // give 0.42, within 0.5, while 0.4 and 0.4 give 0.57.
    const Case aCases[] = {
        {"at the apex", v3Apex, true},
        {"behind apex just out of reach", v3Apex - v3Axis * (fR + 0.001f), false},
        {"behind apex within reach", v3Apex - v3Axis * (fR - 0.01f), true},
        {"inside", v3Apex + v3Axis * 2.0f, true},
        {"beyond the base", v3Apex + v3Axis * (fH + fR + 0.01f), false},
        {"over the base disc", v3Apex + v3Axis * (fH + 0.4f), true},
        {"beside the side, touching", v3Apex + v3Axis * 2.0f + oCVec3(2.0f * std::tan(fAlpha) + fR / std::cos(fAlpha) - 0.01f, 0, 0), true},
        {"beside the side, apart", v3Apex + v3Axis * 2.0f + oCVec3(2.0f * std::tan(fAlpha) + fR / std::cos(fAlpha) + 0.05f, 0, 0), false},
        {"near the rim", v3Apex + v3Axis * (fH + 0.3f) + oCVec3(fH * std::tan(fAlpha) + 0.3f, 0, 0), true},
        {"off the rim", v3Apex + v3Axis * (fH + 0.4f) + oCVec3(fH * std::tan(fAlpha) + 0.4f, 0, 0), false},
    };
    for (const Case& c : aCases)
        EXPECT_EQ(oSphereIntersectsCone(v3Apex, v3Axis, fH, fAlpha, c.v3Center, fR), c.bHit) << c.pName;
    EXPECT_TRUE(oDotBelow(oCVec3(1, 0, 0), oCVec3(0.5f, 9, 9), 0.6f));
    EXPECT_FALSE(oDotBelow(oCVec3(1, 0, 0), oCVec3(0.6f, 9, 9), 0.6f));
}

// ---------------------------------------------------------------- oriented boxes

TEST(oIntersection3d, OrientedBoxSphereTable)
{
    const oCOBox3 ob3(oCMatrix4(), oCBox3(oCVec3(-0.5f, -0.5f, -0.5f), oCVec3(0.5f, 0.5f, 0.5f)));
    EXPECT_FALSE(ob3.IntersectsSphere(oCVec3(0, 0, 1.2f), 0.5f));      // rejected on z alone
    EXPECT_FALSE(ob3.IntersectsSphere(oCVec3(0.8f, 0, 0.95f), 0.5f));  // 0.3^2 + 0.45^2 > 0.25
    // 0.3^2 + 0.3^2 = 0.18 is within 0.5^2 = 0.25: the distance to the edge decides, not the
    // distance per axis.
    EXPECT_TRUE(ob3.IntersectsSphere(oCVec3(0.8f, 0, 0.8f), 0.5f));
    // A sphere that touches all six faces still counts as contained; moving it by 0.1 pushes it
    // out.
    EXPECT_TRUE(ob3.ContainsSphere(oCVec3(0, 0, 0), 0.5f));
    EXPECT_FALSE(ob3.ContainsSphere(oCVec3(0.1f, 0, 0), 0.5f));
}

TEST(oIntersection3d, OrientedBoxUndoesScaledAxes)
{
    oCQuaternion q;
    q.SetFromAngleAxis(oPI / 2, oCVec3(0, 1, 0));
    oCMatrix4 m4;
    m4.Compose(oCVec3(10, 0, 0), q, oCVec3(2, 1, 1)); // local x is world -z, scaled by 2
    // The world box spans x 9 to 11 and z -2 to 2. The scale of 2 must be divided out when a point
    // is taken into box space, or the limits along z would be wrong.
    const oCOBox3 ob3(m4, oCBox3(oCVec3(-1, -1, -1), oCVec3(1, 1, 1)));
    EXPECT_TRUE(ob3.ContainsPoint(oCVec3(10, 0, -1.9f)));
    EXPECT_FALSE(ob3.ContainsPoint(oCVec3(10, 0, -2.1f)));
    EXPECT_FALSE(ob3.ContainsPoint(oCVec3(11.1f, 0, 0)));
    ExpectVec3Near(ob3.ClosestPoint(oCVec3(10, 0, 5)), oCVec3(10, 0, 2));
    float fT = -1;
    // The segment meets z = -2 halfway from -4 to 0. t is a fraction of the world segment, so the
    // box's scale does not change it.
    EXPECT_TRUE(ob3.IntersectSegment(oCVec3(10, 0, -4), oCVec3(10, 0, 0), &fT));
    EXPECT_NEAR(fT, 0.5f, 1e-5f);
    EXPECT_FALSE(ob3.IntersectSegment(oCVec3(12, 0, -4), oCVec3(12, 0, 0), &fT));

    const oCOBox3 ob3Other(oCMatrix4(), oCBox3(oCVec3(11, -1, -1), oCVec3(12, 1, 1)));
    EXPECT_TRUE(ob3.WorldBoundsOverlap(ob3Other)); // touching at x = 11
    EXPECT_FALSE(ob3.WorldBoundsOverlapBox(oCBox3(oCVec3(11.01f, -1, -1), oCVec3(12, 1, 1))));
}

TEST(Intersection, RectTriangleOverlapCases)
{
    const oCVec2 v2A(0.0f, 0.0f);
    const oCVec2 v2B(4.0f, 0.0f);
    const oCVec2 v2C(0.0f, 4.0f);
    struct SCase
    {
        float m_fLeft, m_fBottom, m_fRight, m_fTop;
        bool m_bOverlap;
    };
    // The hypotenuse is x + y = 4. The rectangle from (3, 3) overlaps the triangle's bounding box,
    // yet its nearest corner sums to 6, so comparing bounds alone would not reject it. In the
    // third case no corner of either shape is inside the other, so edge crossings must be found.
    const SCase aCases[] = {
        {0.5f, 0.5f, 1.0f, 1.0f, true},     // rectangle inside the triangle
        {-1.0f, -1.0f, 5.0f, 5.0f, true},   // triangle inside the rectangle
        {1.5f, -1.0f, 2.5f, 5.0f, true},    // edges cross, no corner inside
        {3.0f, 3.0f, 4.0f, 4.0f, false},    // beyond the hypotenuse
        {-2.0f, -2.0f, -1.0f, -1.0f, false},
        {4.0f, -1.0f, 5.0f, 0.0f, true},    // touches corner b (closed rectangle)
    };
    for (const SCase& rCase : aCases)
    {
        EXPECT_EQ(oOverlapRectTriangle2d(rCase.m_fLeft, rCase.m_fBottom, rCase.m_fRight, rCase.m_fTop, v2A, v2B, v2C),
                  rCase.m_bOverlap)
            << rCase.m_fLeft << "," << rCase.m_fBottom;
    }
}
