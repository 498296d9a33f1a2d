/*
 * Checks spline, arc, bounding-volume, icosphere and alignment-enum helpers against values worked
 * out by hand, or against a second way to compute the same result. The spline tests start from one
 * shared control polygon and change the sample count or segment limit on their own object, so no
 * state passes between tests. The bounding tests check that points are enclosed rather than
 * comparing with one exact sphere, and the last test feeds an enum loader from a hand-built tape.
 */
#include "Kernel/Math/oBoundingVolumes.h"
#include "Kernel/Math/oCBezierSpline.h"
#include "Kernel/Math/oEGfxExpand.h"
#include "Kernel/Math/oSArc.h"
#include "oCTapeSerializer.h"

#include "TestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
// The chord runs from (0,0,0) to (4,0,0), which keeps the chord arithmetic simple. Four samples
// give a uniform bake step of 0.25; a test that needs a finer search raises the count on its own
// copy.
oCBezierSpline MakeSpline()
{
    oCBezierSpline s;
    s.m_av3Points[0] = oCVec3(0, 0, 0);
    s.m_av3Points[1] = oCVec3(1, 2, 0);
    s.m_av3Points[2] = oCVec3(3, 2, 1);
    s.m_av3Points[3] = oCVec3(4, 0, 0);
    s.m_uSampleCount = 4;
    return s;
}

} // namespace

TEST(oCBezierSpline, ClampsParameterAndFormsAgree)
{
    const oCBezierSpline s = MakeSpline();
    ExpectVec3Near(s.Evaluate(-1.0f), s.m_av3Points[0]);
    ExpectVec3Near(s.Evaluate(2.0f), s.m_av3Points[3]);
    for (float t : {0.1f, 0.35f, 0.5f, 0.9f})
        ExpectVec3Near(s.Evaluate(t), s.EvaluatePower(t), 1e-5f);
    // The derivative at the start of a cubic is 3 * (P1 - P0) = 3 * (1,2,0), so Tangent keeps its
    // magnitude, while Direction below has unit length.
    ExpectVec3Near(s.Tangent(0.0f), oCVec3(3, 6, 0));
    EXPECT_NEAR(s.Direction(0.4f).Length(), 1.0f, 1e-5f);
    // 2 * (0.5 * (1,1,0) + 0.5 * (1,-1,0)) = (2,0,0): the two legs cancel in y.
    ExpectVec3Near(oQuadraticBezierTangent(oCVec3(0, 0, 0), oCVec3(1, 1, 0), oCVec3(2, 0, 0), 0.5f), oCVec3(2, 0, 0));
}

TEST(oCBezierSpline, UniformBakeStartsAfterTheFirstPoint)
{
    oCBezierSpline s = MakeSpline();
    s.BakeUniform();
    ASSERT_EQ(s.m_vBaked.Count(), 4u);
    // Entry i holds parameter (i + 1) / 4, so the start point is not stored and the last entry is
    // the end point.
    ExpectVec3Near(s.m_vBaked[0], s.Evaluate(0.25f));
    ExpectVec3Near(s.m_vBaked[3], s.m_av3Points[3]);
    EXPECT_TRUE(s.m_bBaked);
    // Writing the value a point already has keeps the bake valid; only a real change, as in the
    // next call, drops it.
    s.SetControlPoint(1, oCVec3(1, 2, 0));
    EXPECT_TRUE(s.m_bBaked);
    s.SetControlPoint(1, oCVec3(1, 3, 0));
    EXPECT_FALSE(s.m_bBaked);
}

TEST(oCBezierSpline, AdaptiveBakeFollowsTheCurveWithCumulativeLengths)
{
    oCBezierSpline s = MakeSpline();
    s.BakeAdaptive();
    const uint32_t n = s.m_vBaked.Count();
    ASSERT_GT(n, 4u);
    ASSERT_EQ(s.m_vTangents.Count(), n);
    ASSERT_EQ(s.m_vLengths.Count(), n);
    // Unlike the uniform bake, this one stores the start point too. The three arrays run in
    // parallel, one tangent and one length per point.
    ExpectVec3Near(s.m_vBaked[0], s.m_av3Points[0]);
    ExpectVec3Near(s.m_vBaked[n - 1], s.m_av3Points[3]);
    EXPECT_EQ(s.m_vLengths[0], 0.0f);
    EXPECT_NEAR(s.m_vLengths[n - 1], s.GetLength(), 1e-4f);
    for (uint32_t i = 0; i < n; ++i)
        EXPECT_NEAR(s.m_vTangents[i].Length(), 1.0f, 1e-4f);
    // A limit on segment length that could never be met is bounded by depth.
    s.m_fMaxSegmentSquared = 1e-30f;
    s.BakeAdaptive();
    // Halving to depth d gives at most 2^d segments, hence 2^d + 1 points with both ends stored.
    EXPECT_LE(s.m_vBaked.Count(), (1u << oCBezierSpline::MaxAdaptiveDepth) + 1u);
}

TEST(oCBezierSpline, ClosestAndChordParameters)
{
    const oCBezierSpline s = MakeSpline();
    oCBezierSpline t = s;
    t.m_uSampleCount = 16;
    for (float f : {0.2f, 0.5f, 0.8f})
        EXPECT_NEAR(t.ClosestParameter(t.Evaluate(f), 0.0f, 1.0f), f, 1e-3f);
    oCBezierSpline u = s;
    u.m_uSampleCount = 1;
    EXPECT_EQ(u.ClosestParameter(oCVec3(), 0.0f, 1.0f), 0.0f);
    // Less the offset, the point is (2,5,0). Projected on the chord of length 4 that is 2 / 4 =
    // 0.5, and the height off the chord does not count. The next two points project to -3/4 and
    // 9/4 and are clamped to 0 and 1.
    EXPECT_FLOAT_EQ(s.ChordParameter(oCVec3(12, 5, 0), oCVec3(10, 0, 0)), 0.5f);
    EXPECT_EQ(s.ChordParameter(oCVec3(-3, 0, 0), oCVec3()), 0.0f);
    EXPECT_EQ(s.ChordParameter(oCVec3(9, 0, 0), oCVec3()), 1.0f);
}

TEST(oSArc, PointsAndBandHits)
{
    oSArc a(2.0f, -1.0f, 1.0f);
    ExpectVec3Near(a.GetPointAtAngle(0.0f), oCVec3(0, 0, 2));
    // The result lies at angle 1, the end of the arc, and at distance 1, half the radius of 2.
    // Angle 0 points along +Z.
    ExpectVec3Near(a.GetPoint(1.0f, 0.5f), oCVec3(std::sin(1.0f), 0, std::cos(1.0f)));
    float t = -1.0f;
    // The segment meets the plane y = 0 halfway, at (0,0,2), exactly on the radius.
    EXPECT_TRUE(a.SegmentHitsBand(oCVec3(0, 1, 2), oCVec3(0, -1, 2), 0.1f, t));
    EXPECT_FLOAT_EQ(t, 0.5f);
    EXPECT_FALSE(a.SegmentHitsBand(oCVec3(0, 1, -2), oCVec3(0, -1, -2), 0.1f, t)); // behind: angle pi
    EXPECT_FALSE(a.SegmentHitsBand(oCVec3(0, 1, 3), oCVec3(0, -1, 3), 0.1f, t));   // outside the band
    EXPECT_FALSE(a.SegmentHitsBand(oCVec3(0, 0, 0), oCVec3(0, 0, 5), 0.1f, t));    // parallel to the plane
    // The ring is closed and lies at the centre's height 4, so a crossing on the -Z side counts
    // here although the arc above rejects it.
    EXPECT_TRUE(oSegmentHitsRingXZ(oCVec3(0, 5, -3), oCVec3(0, 3, -3), oCVec3(0, 4, 0), 3.0f, 0.2f, t));
    EXPECT_FLOAT_EQ(t, 0.5f);
}

TEST(oBoundingVolumes, SphereOfPoints)
{
    const oCVec3 av3Two[] = {{0, 0, 0}, {2, 0, 0}};
    oCVec3 c;
    float r = 0.0f;
    oBoundingSphereOfPoints(av3Two, 2, c, r);
    ExpectVec3Near(c, oCVec3(1, 0, 0));
    EXPECT_FLOAT_EQ(r, 1.0f);
    oBoundingSphereOfPoints(av3Two + 1, 1, c, r);
    ExpectVec3Near(c, oCVec3(2, 0, 0));
    EXPECT_EQ(r, 0.0f);
    const oCVec3 av3Many[] = {{0, 0, 0}, {2, 0, 0}, {1, 3, 0}, {-1, -1, 4}, {5, 1, 1}, {2, 2, 2}};
    oBoundingSphereOfPoints(av3Many, 6, c, r);
    for (const auto& p : av3Many)
        EXPECT_LE((p - c).SquaredLength(), r * r + 2e-5f);
    float h = 0.0f;
    oBoundingCylinderOfPoints(av3Many, 6, c, r, h);
    // The y values run from -1 to 3, giving height 4 and a centre at y = 1.
    EXPECT_FLOAT_EQ(h, 4.0f);
    EXPECT_FLOAT_EQ(c.m_fY, 1.0f);
    for (const auto& p : av3Many)
        EXPECT_LE((p.m_fX - c.m_fX) * (p.m_fX - c.m_fX) + (p.m_fZ - c.m_fZ) * (p.m_fZ - c.m_fZ), r * r + 2e-5f);
    float d = 0.0f;
    // The distance comes back squared: (5,1,1) gives 25 + 1 + 1 = 27, ahead of (-1,-1,4) with 18.
    EXPECT_EQ(oFarthestPoint(av3Many, 6, oCVec3(), d), 4u);
    EXPECT_FLOAT_EQ(d, 27.0f);
    EXPECT_EQ(oFarthestPointXZ(av3Two, 2, oCVec3(1, 9, 0), d), 0u); // first of equals
}

TEST(oBoundingVolumes, IcosphereCountsAndUnitVertices)
{
    oCTVector<oCVec3> vVertices;
    oCTVector<oSTriangle> vTriangles;
    oBuildIcosphere(0, vVertices, vTriangles);
    EXPECT_EQ(vVertices.Count(), 12u);
    EXPECT_EQ(vTriangles.Count(), 20u);
    // Each level splits a triangle into four. 42 vertices, not more, means that neighbouring
    // triangles share their edge midpoints, and the exact counts also show that the reused arrays
    // are refilled, not appended to.
    oBuildIcosphere(1, vVertices, vTriangles);
    EXPECT_EQ(vVertices.Count(), 42u);
    EXPECT_EQ(vTriangles.Count(), 80u);
    oBuildIcosphere(2, vVertices, vTriangles);
    EXPECT_EQ(vVertices.Count(), 162u);
    EXPECT_EQ(vTriangles.Count(), 320u);
    for (uint32_t i = 0; i < vVertices.Count(); ++i)
        EXPECT_NEAR(vVertices[i].Length(), 1.0f, 1e-5f);
    for (uint32_t i = 0; i < vTriangles.Count(); ++i)
        for (uint32_t k : vTriangles[i].m_au32)
            ASSERT_LT(k, vVertices.Count());
}

TEST(oEGfxExpand, NamesFactorsAndCheckedLoad)
{
    EXPECT_EQ(std::string(oGetGfxExpandName(3)->GetText()), "Both");
    EXPECT_EQ(oGetGfxExpandName(4), nullptr);
    EXPECT_EQ(std::string(oGetHorizontalAlignName(1)->GetText()), "Center");
    EXPECT_EQ(std::string(oGetVerticalAlignName(2)->GetText()), "Bottom");
    EXPECT_EQ(oAlignmentFactor(1), 0.5f);
    EXPECT_EQ(oAlignmentFactor(2), 1.0f);
    oCTapeSerializer oTape;
    // 4 is one past the last enum value: the load must report failure and leave the target as it
    // was.
    oTape.m_vTape.push_back(oCTapeSerializer::MakeInt32(4));
    oTape.StartReading();
    oEGfxExpand e = oEGfxExpand_Min;
    EXPECT_FALSE(oSerializeGfxExpand(oTape, e, "m_eExpand"));
    EXPECT_EQ(e, oEGfxExpand_Min);
    oTape.m_vTape[0].m_dValue = 3;
    oTape.StartReading();
    EXPECT_TRUE(oSerializeGfxExpand(oTape, e, "m_eExpand"));
    EXPECT_EQ(e, oEGfxExpand_Both);
}
