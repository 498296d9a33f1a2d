/*
 * Checks the geometry of a polyline and of its variant with a width per point: positions along it,
 * closest points, intersections, smoothing, edits and the stored form. A place on the line is
 * given as a distance, as a fraction of the total length, or as a segment with a parameter from 0
 * to 1, and the tests convert between these. Fractions depend on the stored length, which AddPoint
 * leaves stale, so lines built point by point need UpdateLength first. The lines are short and
 * mostly parallel to an axis, which keeps the expected values easy to derive.
 */
#include "Engine/Scene/oCLine3d.h"

#include "Kernel/oCTapeSerializer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
oCLine3d oLineOf(std::initializer_list<oCVec3> a_lPoints)
{
    oCLine3d oLine;
    for (const oCVec3& v3 : a_lPoints)
        oLine.AddPoint(v3);
    oLine.UpdateLength();
    return oLine;
}

oCQuaternion oLineHalfTurnAboutY()
{
    oCQuaternion q;
    q.SetFromAngleAxis(3.14159265f, oCVec3(0, 1, 0));
    return q;
}

// Allows 1e-5 on each axis, for results that go through roots, trigonometry or interpolation.
void oExpectNearVec(const oCVec3& a_v3, const oCVec3& a_v3Expected, const char* a_pWhat = "")
{
    EXPECT_NEAR(a_v3.m_fX, a_v3Expected.m_fX, 1e-5f) << a_pWhat;
    EXPECT_NEAR(a_v3.m_fY, a_v3Expected.m_fY, 1e-5f) << a_pWhat;
    EXPECT_NEAR(a_v3.m_fZ, a_v3Expected.m_fZ, 1e-5f) << a_pWhat;
}
} // namespace

TEST(oCLine3d, NewLinesAndPointsKeepTheirInvariants)
{
    oCLine3d oLine;
    EXPECT_EQ(oLine.GetNbPoints(), 0u);
    EXPECT_TRUE(oLine.GetFlagA());
    EXPECT_TRUE(oLine.m_bFlagB);
    EXPECT_EQ(oLine.GetLength(), 0.0f);
    oLine.AddPoint(oCVec3(0, 0, 0));
    EXPECT_EQ(oLine.GetNbSegments(), 0u);
    oLine.AddPoint(oCVec3(10, 0, 0));
    EXPECT_EQ(oLine.GetLength(), 0.0f); // AddPoint leaves the length
    oCVec3 v3;
    oLine.GetPointAtDistance(2.5f, v3); // the segments are read directly
    EXPECT_EQ(v3, oCVec3(2.5f, 0, 0));
    // Distances before the start or past the end are clamped to the first or last point.
    oLine.GetPointAtDistance(-1.0f, v3);
    EXPECT_EQ(v3, oCVec3(0, 0, 0));
    oLine.GetPointAtDistance(11.0f, v3);
    EXPECT_EQ(v3, oCVec3(10, 0, 0));
    oLine.InsertPoint(1, oCVec3(5, 5, 0));
    oLine.RemovePoint(1);
    // The length was still 0 before the insert and the removal, so these edits refresh it, unlike
    // AddPoint.
    EXPECT_EQ(oLine.GetLength(), 10.0f);
    oCThickLine3d oThick;
    EXPECT_EQ(oThick.m_vWidths.Count(), 0u);
    EXPECT_EQ(oThick.GetClassId(), 30204819u);
    EXPECT_STREQ(oThick.GetMetaClass()->GetLabelText(), "Soldiers path");
}

TEST(oCLine3d, DistancesDirectionsAndTangents)
{
    const oCLine3d oLine = oLineOf({oCVec3(0, 0, 0), oCVec3(10, 0, 0), oCVec3(10, 0, 10)});
    EXPECT_EQ(oLine.GetLength(), 20.0f);
    oCVec3 v3;
    // 0.75 of length 20 is distance 15: the first segment uses up 10, and 5 remain along Z.
    oLine.GetPointAtFraction(0.75f, v3);
    EXPECT_EQ(v3, oCVec3(10, 0, 5));
    oLine.GetDirectionAtFraction(0.25f, v3);
    EXPECT_EQ(v3, oCVec3(1, 0, 0));
    // Here d is 0.5 * 20 = 10, exactly the first segment's length, so the second segment's
    // direction is returned.
    oLine.GetDirectionAtFraction(0.5f, v3); // the running sum must exceed d
    EXPECT_EQ(v3, oCVec3(0, 0, 1));
    oLine.GetDirectionAtFraction(-0.1f, v3);
    EXPECT_EQ(v3, oCVec3(0, 0, 1));
    EXPECT_FLOAT_EQ(oLine.GetDistanceAt(oSLine3dPosition{1, 0.5f}), 15.0f);
    EXPECT_FLOAT_EQ(oLine.GetFractionAtPoint(1), 0.5f);
    EXPECT_EQ(oLine.GetFractionAtPoint(2), 1.0f);
    EXPECT_EQ(oLine.GetPointAt(oSLine3dPosition{1, 0.2f}), oCVec3(10, 0, 2));
    oExpectNearVec(oLine.GetTangentAt(oSLine3dPosition{0, 0.0f}), oCVec3(1, 0, 0), "start");
    const float fHalf = std::sqrt(0.5f);
    // At the corner the tangent blends the directions of both segments, (1, 0, 0) and (0, 0, 1),
    // into a unit vector, so X and Z are each the root of 0.5.
    oExpectNearVec(oLine.GetTangentAt(oSLine3dPosition{0, 1.0f}), oCVec3(fHalf, 0, fHalf), "corner");
    const oCLine3d oTwo = oLineOf({oCVec3(0, 0, 0), oCVec3(0, 2, 0)});
    oExpectNearVec(oTwo.GetTangentAt(oSLine3dPosition{0, 0.3f}), oCVec3(0, 1, 0), "two points");
}

TEST(oCLine3d, MoveAlongStopsAtTheEnds)
{
    const oCLine3d oLine = oLineOf({oCVec3(0, 0, 0), oCVec3(10, 0, 0), oCVec3(20, 0, 0)});
    struct Case
    {
        oSLine3dPosition m_oStart;
        float m_fDistance;
        uint32_t m_uSegment;
        float m_fT;
        bool m_bEnd;
    };
    // The first row spends 5 on the rest of segment 0 and 10 on segment 1, so landing exactly on
    // the end already counts as reaching it. The second goes back 2 to the joint and 1 more into
    // segment 0, giving t = 0.9.
    const Case aCases[] = {
        {{0, 0.5f}, 15.0f, 1, 1.0f, true},
        {{1, 0.2f}, -3.0f, 0, 0.9f, false},
        {{0, 0.5f}, 2.0f, 0, 0.7f, false},
        {{1, 0.5f}, -30.0f, 0, 0.0f, true},
    };
    for (const Case& c : aCases)
    {
        oSLine3dPosition o = c.m_oStart;
        EXPECT_EQ(oLine.MoveAlong(c.m_fDistance, o), c.m_bEnd) << c.m_fDistance;
        EXPECT_EQ(o.m_uSegment, c.m_uSegment) << c.m_fDistance;
        EXPECT_NEAR(o.m_fT, c.m_fT, 1e-5f) << c.m_fDistance;
    }
}

TEST(oCLine3d, SmoothSamplesCatmullRomWindows)
{
    const oCLine3d oLine = oLineOf({oCVec3(0, 0, 0), oCVec3(1, 0, 0), oCVec3(2, 0, 0)});
    oCTVector<oCVec3> vOut;
    oLine.Smooth(oCVec3(-1, 0, 0), oCVec3(3, 0, 0), 3, vOut);
    // Three samples for each of two segments, both ends included, so the joint at x = 1 appears
    // twice. The outer control points -1 and 3 continue the even spacing, which keeps the samples
    // evenly spaced too.
    const float afX[] = {0, 0.5f, 1, 1, 1.5f, 2};
    ASSERT_EQ(vOut.Count(), 6u);
    for (uint32_t i = 0; i < 6; ++i)
        oExpectNearVec(vOut[i], oCVec3(afX[i], 0, 0), "sample");
    // A single point comes back as it is, and the six samples already in vOut are replaced, not
    // added to.
    oLineOf({oCVec3(4, 4, 4)}).Smooth(oCVec3(), oCVec3(), 3, vOut);
    ASSERT_EQ(vOut.Count(), 1u);
    EXPECT_EQ(vOut[0], oCVec3(4, 4, 4));
}

TEST(oCLine3d, ClosestQueriesAndIntersections)
{
    const oCLine3d oLine = oLineOf({oCVec3(0, 1, 0), oCVec3(10, 1, 0), oCVec3(10, 1, 10)});
    oCVec3 v3;
    uint32_t uSegment = 9;
    float t = -1.0f;
    oLine.ClosestPoint(oCVec3(4, 5, -3), v3, uSegment, t);
    EXPECT_EQ(v3, oCVec3(4, 1, 0));
    EXPECT_EQ(uSegment, 0u);
    EXPECT_FLOAT_EQ(t, 0.4f);
    oLine.ClosestPointXZ(oCVec3(12, 5, 6), v3, uSegment, t);
    // The XZ query returns y = 0, although the line lies at y = 1.
    EXPECT_EQ(v3, oCVec3(10, 0, 6));
    EXPECT_EQ(uSegment, 1u);
    uint32_t uIndex = 0;
    // The result is the squared distance: (9, 1, 9) is off by 1 in X and in Z from point 2, giving
    // 2.
    EXPECT_FLOAT_EQ(oLine.ClosestVertex(oCVec3(9, 1, 9), uIndex), 2.0f);
    EXPECT_EQ(uIndex, 2u);
    // An empty line has no vertex to offer and reports the largest float.
    EXPECT_EQ(oCLine3d().ClosestVertex(oCVec3(), uIndex), 3.4028235e38f);
    float fAlong = 0.0f;
    ASSERT_TRUE(oLine.ClosestToSegment(oCVec3(5, 0, -5), oCVec3(5, 0, -1), v3, fAlong));
    oExpectNearVec(v3, oCVec3(5, 1, 0), "closest to segment");
    EXPECT_NEAR(fAlong, 5.0f, 1e-5f);
    ASSERT_TRUE(oLine.ClosestToSegment3d(oCVec3(12, 1, 4), oCVec3(20, 1, 4), fAlong));
    // The nearest place is (10, 1, 4): 10 along the first segment plus 4 along the second.
    EXPECT_NEAR(fAlong, 14.0f, 1e-5f);
    EXPECT_FALSE(oLineOf({oCVec3()}).ClosestToSegment(oCVec3(), oCVec3(1, 0, 0), v3, fAlong));
    float fDistance = 0.0f;
    ASSERT_TRUE(oLine.IntersectSegmentXZ(oCVec3(5, 7, -5), oCVec3(5, 7, 5), v3, fDistance, uSegment));
    EXPECT_EQ(v3, oCVec3(5, 0, 0));
    // Distance is measured from the start of the query segment, z = -5 to z = 0, not along the
    // line. Its height of 7 plays no part.
    EXPECT_FLOAT_EQ(fDistance, 5.0f);
    ASSERT_TRUE(oLine.IntersectSegmentXZ(oCVec3(20, 0, 5), oCVec3(0, 0, 5), v3, fDistance, uSegment));
    EXPECT_EQ(uSegment, 1u);
    EXPECT_FLOAT_EQ(fDistance, 10.0f);
    EXPECT_FALSE(oLine.IntersectSegmentXZ(oCVec3(20, 0, -5), oCVec3(30, 0, 5), v3, fDistance, uSegment));
    // The first corner is not repeated at the end, yet the points are taken as a closed outline.
    // Height is ignored, so y = 9 is still inside.
    const oCLine3d oSquare = oLineOf({oCVec3(0, 0, 0), oCVec3(4, 0, 0), oCVec3(4, 0, 4), oCVec3(0, 0, 4)});
    EXPECT_TRUE(oSquare.ContainsPointXZ(oCVec3(2, 9, 2)));
    EXPECT_FALSE(oSquare.ContainsPointXZ(oCVec3(6, 0, 2)));
}

TEST(oCLine3d, EditsAndCircles)
{
    oCLine3d oLine;
    oLine.SetStraight(oCVec3(0, 0, 0), oCVec3(4, 0, 0), 4);
    EXPECT_EQ(oLine.GetNbPoints(), 5u);
    EXPECT_EQ(oLine.GetPoint(3), oCVec3(3, 0, 0));
    EXPECT_EQ(oLine.GetLength(), 4.0f);
    oLine.Translate(oCVec3(0, 1, 0));
    EXPECT_EQ(oLine.GetPoint(4), oCVec3(4, 1, 0));
    // The pivot shares the height of the translated line, so a half turn only flips the sign of X.
    oLine.RotateAround(oCVec3(0, 1, 0), oLineHalfTurnAboutY());
    oExpectNearVec(oLine.GetPoint(4), oCVec3(-4, 1, 0), "rotated");
    oCBox3 b3;
    oLine.GetSegmentBounds(0, b3);
    // Segment bounds reach 0.5 past the line, which now lies at y = 1.
    EXPECT_NEAR(b3.m_v3Max.m_fY, 1.5f, 1e-6f);
    oCLine3d oCircle;
    oCircle.AddCircle(2.0f);
    EXPECT_EQ(oCircle.GetNbPoints(), 10u);
    oExpectNearVec(oCircle.GetPoint(0), oCVec3(0, 0, 2), "circle 0");
    oCircle.Clear();
    // Points start along the second axis and turn towards the first, so a quarter step leads from
    // the centre to (2, 1, 1). Closing the circle adds a fifth point to the four.
    oCircle.AddCircle(1.0f, 4, oCVec3(1, 1, 1), oCVec3(1, 0, 0), oCVec3(0, 0, 1), true);
    ASSERT_EQ(oCircle.GetNbPoints(), 5u);
    oExpectNearVec(oCircle.GetPoint(1), oCVec3(2, 1, 1), "circle 1");
    EXPECT_EQ(oCircle.GetPoint(4), oCVec3(1, 1, 2));
    oCircle.Clear();
    // Only the radius and the plane are checked, since the normal alone does not fix where the
    // circle starts.
    oCircle.AddCircleAroundNormal(3.0f, 8, oCVec3(), oCVec3(0, 1, 0), false);
    for (uint32_t i = 0; i < 8; ++i)
    {
        EXPECT_NEAR(oCircle.GetPoint(i).Length(), 3.0f, 1e-5f);
        EXPECT_NEAR(oCircle.GetPoint(i).m_fY, 0.0f, 1e-5f);
    }
}

TEST(oCThickLine3d, WidthsFollowThePoints)
{
    oCThickLine3d oLine;
    oLine.AddPoint(oCVec3(1, 2, 3));
    ASSERT_EQ(oLine.m_vWidths.Count(), 1u);
    EXPECT_EQ(oLine.m_vWidths[0], 1.0f);
    oLine.m_vWidths[0] = 2.0f;
    oCBox3 b3;
    oLine.GetBounds(b3);
    // The width acts as a radius on each axis: 1 - 2 = -1 and 1 + 2 = 3 in X.
    EXPECT_EQ(b3.m_v3Min, oCVec3(-1, 0, 1));
    EXPECT_EQ(b3.m_v3Max, oCVec3(3, 4, 5));
    // The new point brings its own width of 1 at index 0 and pushes the 2 to index 1. A quarter of
    // the way between them gives 1.25.
    oLine.InsertPoint(0, oCVec3(0, 0, 0));
    EXPECT_EQ(oLine.m_vWidths[1], 2.0f);
    EXPECT_FLOAT_EQ(oLine.GetWidthAt(oSLine3dPosition{0, 0.25f}), 1.25f);
    oLine.RemovePoint(0);
    EXPECT_EQ(oLine.m_vWidths.Count(), 1u);
    oCThickLine3d oCopy;
    oCopy.CopyFrom(oLine);
    EXPECT_EQ(oCopy.m_vWidths[0], 2.0f);
}

TEST(oCThickLine3d, StoredFormRoundTripsAndMismatchedWidthsFail)
{
    using T = oCTapeSerializer;
    oCThickLine3d oLine;
    oLine.AddPoint(oCVec3(0, 0, 0));
    oLine.AddPoint(oCVec3(3, 4, 0));
    oLine.m_vWidths[1] = 0.5f;
    T oTape;
    ASSERT_TRUE(oLine.Serialize(oTape));
    oTape.StartReading();
    oCThickLine3d oBack;
    ASSERT_TRUE(oBack.Serialize(oTape));
    EXPECT_EQ(oBack.GetNbPoints(), 2u);
    EXPECT_EQ(oBack.m_vWidths[1], 0.5f);
    // The length is not on the tape; reading works it out again from the points, a 3-4-5 triangle.
    EXPECT_EQ(oBack.GetLength(), 5.0f);

    // Two points, one width: refused, the line keeps what it had.
    std::vector<T::oSItem> vTape;
    for (const T::oSItem& rItem : oTape.m_vTape)
        vTape.push_back(rItem);
    // The layout is the point count, six coordinates, the width count and two widths, which puts
    // the width count at index 7.
    ASSERT_EQ(vTape.size(), 1u + 6u + 1u + 2u);
    vTape[7] = T::MakeUInt32(1);
    // Dropping the last width along with lowering the count keeps the tape consistent in itself,
    // so the refusal comes from the mismatch with the points and not from running out of items.
    vTape.pop_back();
    T oBad;
    oBad.m_vTape = vTape;
    oBad.StartReading();
    oCThickLine3d oKept;
    oKept.AddPoint(oCVec3(9, 9, 9));
    EXPECT_FALSE(oKept.Serialize(oBad));
    EXPECT_EQ(oKept.GetNbPoints(), 1u);
    EXPECT_EQ(oKept.m_vWidths.Count(), 1u);
    EXPECT_EQ(oKept.GetPoint(0), oCVec3(9, 9, 9));
}
