/*
 * Checks single planes, sets of up to six planes used as culling volumes, and a pyramid with its
 * own box test. A plane stores a normal and a distance, and a point's signed distance is
 * dot(normal, point) - distance; in a plane set the normals point outward, so a point is outside
 * once it is in front of one counted plane. Sets are built from a matrix, a camera, five points or
 * a quad occluder, then asked about points, spheres, boxes and cones. "Not outside" and
 * "contained" are separate answers, since a shape may straddle a plane. Several tests pin the
 * exact behaviour on a plane, with zero planes and after a failed build.
 */
#include "Kernel/Math/oSPlaneSet.h"

#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oCCone.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oCSphere.h"
#include "Kernel/Math/oScalar.h"

#include "TestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Plane sets are built from cross products: a looser default tolerance.
void ExpectPlaneVec3Near(const oCVec3& a_v3, const oCVec3& a_v3Expected, float a_fTol = 1e-4f)
{
    ExpectVec3Near(a_v3, a_v3Expected, a_fTol);
}

// The fields are set directly with no normalising, so the normal passed in must already have unit
// length for distances to be true lengths.
oSPlane Plane(const oCVec3& a_v3Normal, float a_fDistance)
{
    oSPlane plane;
    plane.m_v3Normal = a_v3Normal;
    plane.m_fDistance = a_fDistance;
    return plane;
}

// The comparison is exact on purpose: it is used to show that a plane was left alone, copied or
// zeroed, where a tolerance could hide a small rewrite.
bool SamePlane(const oSPlane& a_A, const oSPlane& a_B)
{
    return a_A.m_v3Normal == a_B.m_v3Normal && a_A.m_fDistance == a_B.m_fDistance;
}

// An identity matrix yields the clip volume itself, with sides at x = -1 and x = 1, so expected
// distances can be read straight from the coordinates.
oSPlaneSet IdentityFrustum()
{
    oSPlaneSet set;
    set.FromMatrix(oCMatrix4());
    return set;
}
} // namespace

TEST(oSPlane, FromPointsNormalisesOrFails)
{
    oSPlane plane = Plane(oCVec3(9, 9, 9), 9);
    // The normal follows (second - first) x (third - first): (0, 0, 5) x (5, 0, 0) = (0, 25, 0),
    // normalised to +y. Swapping two points would flip it.
    EXPECT_TRUE(plane.FromPoints(oCVec3(0, 2, 0), oCVec3(0, 2, 5), oCVec3(5, 2, 0)));
    ExpectPlaneVec3Near(plane.m_v3Normal, oCVec3(0, 1, 0));
    EXPECT_FLOAT_EQ(plane.m_fDistance, 2.0f);
    const oSPlane before = plane;
    // Points on one line give a zero cross product, which cannot be normalised. The call then
    // returns false and keeps the earlier plane.
    EXPECT_FALSE(plane.FromPoints(oCVec3(0, 0, 0), oCVec3(1, 1, 1), oCVec3(2, 2, 2)));
    EXPECT_TRUE(SamePlane(plane, before));
}

TEST(oSPlane, SphereAndPointSides)
{
    const oSPlane plane = Plane(oCVec3(0, 1, 0), 1);
    EXPECT_TRUE(plane.IsPointBehind(oCVec3(0, 1, 0))); // on the plane is behind
    EXPECT_FALSE(plane.IsPointBehind(oCVec3(0, 1.01f, 0)));
    // The result says only whether the sphere is clear of the plane (2) or meets it (1), not which
    // side it is on. IsSphereInFront and IsSphereBehind answer that.
    EXPECT_EQ(plane.ClassifySphere(oCVec3(0, 5, 0), 1), 2);  // wholly in front
    EXPECT_EQ(plane.ClassifySphere(oCVec3(0, -5, 0), 1), 2); // wholly behind
    EXPECT_EQ(plane.ClassifySphere(oCVec3(0, 2, 0), 1), 1);  // touching
    EXPECT_EQ(plane.ClassifySphere(oCVec3(0, 1.5f, 0), 1), 1);
    EXPECT_TRUE(plane.IsSphereInFront(oCVec3(0, 2.1f, 0), 1));
    // At y = 2 the centre is 1 from the plane, equal to the radius. Both side tests are strict, so
    // a touching sphere is neither in front nor behind.
    EXPECT_FALSE(plane.IsSphereInFront(oCVec3(0, 2, 0), 1));
    EXPECT_TRUE(plane.IsSphereBehind(oCVec3(0, -0.1f, 0), 1));
    EXPECT_FALSE(plane.IsSphereBehind(oCVec3(0, 0, 0), 1));
}

TEST(oSPlane, BoxSidesWithMargin)
{
    // The two box tests are not symmetric: behind needs the farthest corner below 0, while in
    // front needs the nearest corner beyond 0.001. A box may therefore fail both without crossing
    // the plane.
    const oSPlane plane = Plane(oCVec3(1, 0, 0), 0);
    struct Case
    {
        float fMinX;
        bool bBehind, bInFront;
    };
    const Case aCases[] = {
        {-2.0f, true, false},     // [-2, -1]: wholly behind
        {-1.0f, false, false},    // [-1, 0]: touching is not strictly behind
        {0.0005f, false, false},  // in front by less than the 0.001 margin
        {0.002f, false, true},
    };
    for (const Case& c : aCases)
    {
        const oCBox3 b3(oCVec3(c.fMinX, 0, 0), oCVec3(c.fMinX + 1, 1, 1));
        EXPECT_EQ(plane.IsBoxBehind(b3), c.bBehind) << c.fMinX;
        EXPECT_EQ(plane.IsBoxInFront(b3), c.bInFront) << c.fMinX;
    }
    // A -0 normal component picks the min corner for the largest projection.
    const oSPlane planeNegZero = Plane(oCVec3(-0.0f, 1, 0), 0.5f);
    // With x contributing nothing, the largest projection is y = 1, which lies 0.5 in front, so
    // the box is not behind whichever x corner is taken.
    EXPECT_FALSE(planeNegZero.IsBoxBehind(oCBox3(oCVec3(0, 0, 0), oCVec3(1, 1, 1))));
    EXPECT_TRUE(oCBox3(oCVec3(0, 0, 0), oCVec3(1, 1, 1)).ReachesBehindPlane(oCVec3(0, 1, 0), 0.5f));
    // The lowest corner has y = 0, and 0 is not less than a distance of 0: merely touching the
    // plane does not count as reaching behind it.
    EXPECT_FALSE(oCBox3(oCVec3(0, 0, 0), oCVec3(1, 1, 1)).ReachesBehindPlane(oCVec3(0, 1, 0), 0.0f));
}

TEST(oSPlane, SegmentCrossings)
{
    const oSPlane plane = Plane(oCVec3(0, 0, 1), 2);
    // A marker value, to show that a parallel segment leaves the output as it was.
    float fT = -9;
    EXPECT_FALSE(plane.SegmentCrossing(oCVec3(0, 0, 5), oCVec3(3, 3, 5), fT)); // parallel
    EXPECT_EQ(fT, -9.0f);
    ASSERT_TRUE(plane.SegmentCrossing(oCVec3(0, 0, 1), oCVec3(0, 0, 3), fT));
    EXPECT_FLOAT_EQ(fT, 0.5f);
    // t = (2 - 3) / (4 - 3) = -1, before the start of the segment. SegmentCrossing still reports
    // success, so a caller that needs a hit within the segment has to check for 0 to 1.
    ASSERT_TRUE(plane.SegmentCrossing(oCVec3(0, 0, 3), oCVec3(0, 0, 4), fT));
    EXPECT_FLOAT_EQ(fT, -1.0f); // not clamped
    oCVec3 v3;
    // This form does apply the segment's ends, so the same two points that gave t = -1 above are
    // refused.
    EXPECT_FALSE(plane.IntersectSegment(oCVec3(0, 0, 3), oCVec3(0, 0, 4), v3));
    ASSERT_TRUE(plane.IntersectSegment(oCVec3(1, 0, 0), oCVec3(1, 0, 4), v3));
    EXPECT_EQ(v3, oCVec3(1, 0, 2));
    oCVec3* pv3 = nullptr;
    // Unlike IntersectSegment, this form accepts a crossing beyond the ends: t = -1 from z = 3
    // gives z = 2. The point comes back through a pointer that the call sets.
    ASSERT_TRUE(plane.IntersectSegmentStatic(oCVec3(0, 0, 3), oCVec3(0, 0, 4), pv3));
    EXPECT_EQ(*pv3, oCVec3(0, 0, 2));
}

TEST(oSPlane, ConeAgainstPlane)
{
    const oSPlane plane = Plane(oCVec3(0, 1, 0), 0); // behind is y <= 0
    const float fAlpha = oPI / 4;
    // Pointing down from below: wholly behind.
    EXPECT_TRUE(plane.IsConeInside(oCVec3(0, -1, 0), oCVec3(0, -1, 0), 2, fAlpha));
    // Lying sideways just below the plane: the base circle reaches above.
    EXPECT_FALSE(plane.IsConeInside(oCVec3(0, -0.5f, 0), oCVec3(1, 0, 0), 2, fAlpha));
    // Only the depth differs from the case above: at 2.5 below, the rim no longer reaches the
    // plane, while at 0.5 it does.
    EXPECT_TRUE(plane.IsConeInside(oCVec3(0, -2.5f, 0), oCVec3(1, 0, 0), 2, fAlpha));
    // The apex on the plane is never inside (strict apex test).
    EXPECT_FALSE(plane.IsConeInside(oCVec3(0, 0, 0), oCVec3(0, -1, 0), 2, fAlpha));
    // Outside mirrors inside.
    EXPECT_TRUE(plane.IsConeOutside(oCVec3(0, 1, 0), oCVec3(0, 1, 0), 2, fAlpha));
    EXPECT_FALSE(plane.IsConeOutside(oCVec3(0, 0.5f, 0), oCVec3(1, 0, 0), 2, fAlpha));
    // The apex is in front, but the axis runs 2 down from y = 1 and the base centre lands at y =
    // -1, so testing the apex alone would not be enough.
    EXPECT_FALSE(plane.IsConeOutside(oCVec3(0, 1, 0), oCVec3(0, -1, 0), 2, fAlpha));
    const oCCone cone(oCVec3(0, 3, 0), oCVec3(1, 0, 0), 2, fAlpha);
    EXPECT_TRUE(plane.IsConeOutside(cone));
    EXPECT_FALSE(plane.IsConeInside(cone));

    // oConeReachesBehindPlane asks whether some part of the cone gets behind the plane, not
    // whether the whole of it does. One point suffices, be it the apex, the base or the lowest
    // part of the rim.
    const oCVec3 v3N(0, 1, 0);
    EXPECT_TRUE(oConeReachesBehindPlane(oCVec3(0, -1, 0), oCVec3(0, 1, 0), 2, fAlpha, v3N, 0));  // apex behind
    EXPECT_TRUE(oConeReachesBehindPlane(oCVec3(0, 1, 0), oCVec3(0, -1, 0), 2, fAlpha, v3N, 0));  // base reaches
    EXPECT_FALSE(oConeReachesBehindPlane(oCVec3(0, 1, 0), oCVec3(0, 1, 0), 2, fAlpha, v3N, 0));  // points away
    EXPECT_TRUE(oConeReachesBehindPlane(oCVec3(0, 0.5f, 0), oCVec3(1, 0, 0), 2, fAlpha, v3N, 0)); // rim dips
    EXPECT_FALSE(oConeReachesBehindPlane(oCVec3(0, 2.5f, 0), oCVec3(1, 0, 0), 2, fAlpha, v3N, 0));
}

TEST(oSPlaneSet, NewSetHasSixZeroPlanes)
{
    const oSPlaneSet set;
    EXPECT_EQ(set.m_uCount, 6u);
    for (const oSPlane& plane : set.m_aPlanes)
        EXPECT_TRUE(SamePlane(plane, oSPlane()));
    // Zero planes reject no points, yet the box containment test fails on them, so a newly made
    // set must be built before its answers mean anything.
    EXPECT_FALSE(set.IsPointOutside(oCVec3(5, 5, 5))); // 0 > 0 fails
    EXPECT_FALSE(set.ContainsBox(oCBox3(oCVec3(0, 0, 0), oCVec3(1, 1, 1)))); // 0 <= 0
}

TEST(oSPlaneSet, EmptyCountAnswersNotOutsideAndContained)
{
    oSPlaneSet set = IdentityFrustum();
    // The queries loop over m_uCount planes, so with none to test they fall through to their
    // defaults. The point (100, 0, 0) is outside the full set, but here nothing can reject it, and
    // containment holds for lack of a counterexample.
    set.m_uCount = 0;
    EXPECT_FALSE(set.IsPointOutside(oCVec3(100, 0, 0)));
    EXPECT_FALSE(set.IsSphereOutside(oCVec3(100, 0, 0), 1));
    EXPECT_TRUE(set.ContainsSphere(oCVec3(100, 0, 0), 1));
    EXPECT_TRUE(set.ContainsBox(oCBox3(oCVec3(100, 0, 0), oCVec3(101, 1, 1))));
    EXPECT_FALSE(set.IsBoxOutside(oCBox3(oCVec3(100, 0, 0), oCVec3(101, 1, 1))));
    EXPECT_TRUE(set.ContainsCone(oCCone(oCVec3(100, 0, 0), oCVec3(1, 0, 0), 1, 0.3f)));
    EXPECT_FALSE(set.IsConeOutside(oCCone(oCVec3(100, 0, 0), oCVec3(1, 0, 0), 1, 0.3f)));
}

TEST(oSPlaneSet, IdentityMatrixGivesClipSpace)
{
    const oSPlaneSet set = IdentityFrustum();
    EXPECT_FALSE(set.IsPointOutside(oCVec3(0, 0, 0)));
    EXPECT_TRUE(set.IsPointOutside(oCVec3(2, 0, 0)));
    // Plane 1 is the +x side: (2, 0, 0) is 1 in front of it and in front of no other plane.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(set.m_aPlanes[i].SignedDistance(oCVec3(2, 0, 0)) > 0.0f, i == 1) << "plane " << i;
    // This box straddles a corner of the volume, so it is neither contained nor outside. Both
    // answers being false is the normal result for a partial overlap.
    const oCBox3 b3(oCVec3(0.9f, 0.9f, 0.9f), oCVec3(1.1f, 1.1f, 1.1f));
    EXPECT_FALSE(set.ContainsBox(b3));
    EXPECT_FALSE(set.IsBoxOutside(b3));
    EXPECT_TRUE(set.ContainsBox(oCBox3(oCVec3(-0.5f, -0.5f, -0.5f), oCVec3(0.5f, 0.5f, 0.5f))));
    // Box outside margin: nearest face 0.0005 in front stays, 0.002 is culled.
    EXPECT_FALSE(set.IsBoxOutside(oCBox3(oCVec3(1.0005f, 0, 0), oCVec3(2, 0.5f, 0.5f))));
    EXPECT_TRUE(set.IsBoxOutside(oCBox3(oCVec3(1.002f, 0, 0), oCVec3(2, 0.5f, 0.5f))));
    // This overload takes a centre and a full size, not half extents: 2 - 1.5 / 2 = 1.25, which is
    // clear of the plane at x = 1. Read as a half extent, 1.5 would bring the face to 0.5 and the
    // box would not be culled.
    EXPECT_TRUE(set.IsBoxOutside(oCVec3(2, 0, 0), oCVec3(1.5f, 0.5f, 0.5f)));
    // The gap to the plane is 0.25, and growing the box by 0.6 closes it.
    EXPECT_FALSE(set.IsBoxOutside(oCVec3(2, 0, 0), oCVec3(1.5f, 0.5f, 0.5f), 0.6f)); // grown by the margin
    // Spheres.
    EXPECT_TRUE(set.ContainsSphere(oCVec3(0, 0, 0), 0.5f));
    // 0.6 + 0.5 = 1.1 pokes through x = 1, so the sphere is not contained. The outside test
    // mirrors this: 1.4 - 0.5 = 0.9 still reaches in, while 1.6 - 0.5 = 1.1 does not.
    EXPECT_FALSE(set.ContainsSphere(oCVec3(0.6f, 0, 0), 0.5f));
    EXPECT_FALSE(set.IsSphereOutside(oCSphere(oCVec3(1.4f, 0, 0), 0.5f)));
    EXPECT_TRUE(set.IsSphereOutside(oCSphere(oCVec3(1.6f, 0, 0), 0.5f)));
}

TEST(oSPlaneSet, TransformedBoxForms)
{
    const oSPlaneSet set = IdentityFrustum();
    oCMatrix4 m4;
    m4.SetTranslation(oCVec3(5, 0, 0));
    const oCBox3 b3(oCVec3(-0.2f, -0.2f, -0.2f), oCVec3(0.2f, 0.2f, 0.2f));
    EXPECT_TRUE(set.ContainsBox(b3));
    // The matrix moves the box before the test: its x range becomes 4.8 to 5.2, well past x = 1.
    EXPECT_FALSE(set.ContainsBox(b3, m4));
    EXPECT_TRUE(set.IsBoxOutside(b3, m4));
}

TEST(oSPlaneSet, PerspectiveFrustumCornersAndCameraBuilderAgree)
{
    const float fFov = 1.0f, fAspect = 2.0f, fNear = 1.0f, fFar = 10.0f;
    oCMatrix4 m4View, m4Proj, m4ViewProj;
    m4View.SetLookAt(oCVec3(0, 0, 0), oCVec3(0, 0, -1), oCVec3(0, 1, 0)); // looks down -z
    m4Proj.SetPerspective(fFov, fAspect, fNear, fFar);
    // The projection goes on the left and the view on the right, so the planes extracted from the
    // product are in world space and can be compared with those from FromCamera.
    m4ViewProj.Multiply(m4Proj, m4View);
    oSPlaneSet set;
    set.FromMatrix(m4ViewProj);

    // The angle is the full vertical one: half height is tan(0.5) = 0.546 at distance 1, and the
    // aspect of 2 doubles that for the half width.
    const float fH = fNear * std::tan(fFov / 2), fW = fH * fAspect;
    oCVec3 av3[8];
    set.GetCorners(av3);
    ExpectPlaneVec3Near(av3[0], oCVec3(fW, fH, -fNear));   // right-top
    ExpectPlaneVec3Near(av3[1], oCVec3(-fW, fH, -fNear));  // left-top
    ExpectPlaneVec3Near(av3[2], oCVec3(-fW, -fH, -fNear)); // left-bottom
    ExpectPlaneVec3Near(av3[3], oCVec3(fW, -fH, -fNear));  // right-bottom
    ExpectPlaneVec3Near(av3[4], oCVec3(fW * 10, fH * 10, -fFar), 1e-3f);

    // The camera builder expects right x up = forward, as the camera frame
    // builds it: looking down -z with +y up, right is -x.
    oSPlaneSet setCamera;
    setCamera.FromCamera(oCVec3(0, 0, 0), oCVec3(0, 0, -1), oCVec3(-1, 0, 0), oCVec3(0, 1, 0), fNear, fFar, fW, fH);
    int iCompared = 0;
    for (float fX = -12.0f; fX <= 12.0f; fX += 1.3f)
        for (float fY = -7.0f; fY <= 7.0f; fY += 1.1f)
            for (float fZ = -12.0f; fZ <= 2.0f; fZ += 0.7f)
            {
                const oCVec3 v3(fX, fY, fZ);
                bool bNearPlane = false;
                for (const oSPlane& plane : set.m_aPlanes)
                    bNearPlane |= std::fabs(plane.SignedDistance(v3)) < 1e-3f;
                // Points almost on a plane are skipped, because the two builders round differently
                // and the side there would be decided by that rounding.
                if (bNearPlane)
                    continue;
                EXPECT_EQ(setCamera.IsPointOutside(v3), set.IsPointOutside(v3)) << fX << "," << fY << "," << fZ;
                ++iCompared;
            }
    // Guards the loop itself: if too many points were skipped, the comparison would pass while
    // proving little.
    EXPECT_GT(iCompared, 1000);
    EXPECT_FALSE(set.IsPointOutside(oCVec3(0, 0, -5)));
    EXPECT_TRUE(set.IsPointOutside(oCVec3(0, 0, 5)));
    EXPECT_TRUE(set.IsPointOutside(oCVec3(0, 0, -11)));
}

TEST(oSPlaneSet, ConeTestsOverAllPlanes)
{
    const oSPlaneSet set = IdentityFrustum();
    const oCCone coneInside(oCVec3(0, 0, -0.5f), oCVec3(0, 0, 1), 0.5f, 0.3f);
    EXPECT_TRUE(set.ContainsCone(coneInside));
    EXPECT_FALSE(set.IsConeOutside(coneInside));
    // The apex is inside but the axis runs to x = 3, through the plane at x = 1, so the cone is
    // neither contained nor outside.
    const oCCone coneCrossing(oCVec3(0, 0, 0), oCVec3(1, 0, 0), 3.0f, 0.3f);
    EXPECT_FALSE(set.ContainsCone(coneCrossing));
    EXPECT_FALSE(set.IsConeOutside(coneCrossing));
    const oCCone coneFar(oCVec3(5, 0, 0), oCVec3(1, 0, 0), 1.0f, 0.3f);
    EXPECT_FALSE(set.ContainsCone(coneFar));
    EXPECT_TRUE(set.IsConeOutside(coneFar));
}

TEST(oSPlaneSet, CopyZeroesPlanesPastTheCount)
{
    oSPlaneSet source = IdentityFrustum();
    source.m_uCount = 2;
    // The target starts with six real planes, so leftovers past the copied count would be noticed.
    oSPlaneSet set = IdentityFrustum();
    set.Copy(source);
    EXPECT_EQ(set.m_uCount, 2u);
    EXPECT_TRUE(SamePlane(set.m_aPlanes[1], source.m_aPlanes[1]));
    for (int i = 2; i < 6; ++i)
        EXPECT_TRUE(SamePlane(set.m_aPlanes[i], oSPlane())) << i;
}

TEST(oSPlaneSet, ProjectPointOntoEachPlane)
{
    const oSPlaneSet set = IdentityFrustum();
    // One point is written per plane, so the array needs room for six.
    oCVec3 av3[6];
    set.ProjectPoint(oCVec3(0.5f, 0.25f, 0), av3);
    // The point moves along the normal by its signed distance: from x = 0.5 to the plane x = -1,
    // with y and z unchanged.
    ExpectPlaneVec3Near(av3[0], oCVec3(-1, 0.25f, 0));
    ExpectPlaneVec3Near(av3[1], oCVec3(1, 0.25f, 0));
    ExpectPlaneVec3Near(av3[5], oCVec3(0.5f, 0.25f, 1));
}

TEST(oSPlaneSet, FromPointsBuildsPyramidAndReportsDegenerateBase)
{
    oSPlaneSet set;
    const oCVec3 v3Apex(0, 0, 0);
    // Base square at z = -1, listed so that the side normals point outward.
    ASSERT_TRUE(set.FromPoints(v3Apex, oCVec3(1, 1, -1), oCVec3(-1, 1, -1), oCVec3(-1, -1, -1), oCVec3(1, -1, -1)));
    // Planes 0 to 3 are the sides, 5 is the base, and 4 is the base plane turned round and moved
    // to pass through the apex. It closes the volume on the apex side, so plane 4 depends on plane
    // 5.
    ExpectPlaneVec3Near(set.m_aPlanes[4].m_v3Normal, -set.m_aPlanes[5].m_v3Normal);
    EXPECT_FLOAT_EQ(set.m_aPlanes[4].m_fDistance, oCVec3::Dot(set.m_aPlanes[4].m_v3Normal, v3Apex));
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(set.m_aPlanes[i].m_fDistance, 0.0f, 1e-6f) << i; // every side passes through the apex

    // P2 = P3: planes 0 and 5 cannot be built and stay as they were; plane 4
    // is rebuilt from the unchanged plane 5.
    oSPlaneSet setBad = set;
    const oSPlane plane0 = setBad.m_aPlanes[0];
    const oSPlane plane5 = setBad.m_aPlanes[5];
    const oCVec3 av3Bad[5] = {oCVec3(0, 0, 5), oCVec3(1, 1, -1), oCVec3(1, 1, -1), oCVec3(-1, -1, -1), oCVec3(1, -1, -1)};
    EXPECT_FALSE(setBad.FromPoints(av3Bad));
    EXPECT_TRUE(SamePlane(setBad.m_aPlanes[0], plane0));
    EXPECT_TRUE(SamePlane(setBad.m_aPlanes[5], plane5));
    // A false result does not mean an untouched set: plane 4 now passes through the new apex (0,
    // 0, 5) although plane 5 is still the old one. A caller that needs the earlier set after a
    // failure must keep a copy.
    EXPECT_EQ(setBad.m_aPlanes[4].m_v3Normal, -plane5.m_v3Normal);
    EXPECT_FLOAT_EQ(setBad.m_aPlanes[4].m_fDistance, oCVec3::Dot(-plane5.m_v3Normal, oCVec3(0, 0, 5)));
}

TEST(oSPlaneSet, QuadOccluderHidesWhatIsBehindTheQuad)
{
    oCMatrix4 m4;
    m4.SetTranslation(oCVec3(0, 0, -5)); // quad in the plane z = -5, facing +z
    const oCVec3 v3Eye(0, 0, 0);
    oSPlaneSet set;
    ASSERT_TRUE(set.FromQuadOccluder(m4, 1, 1, v3Eye));
    // Four sides through the eye and the quad's edges, plus the quad's own plane. There is no far
    // plane, so the hidden volume has no end.
    EXPECT_EQ(set.m_uCount, 5u);
    EXPECT_FALSE(set.IsPointOutside(oCVec3(0, 0, -10)));  // hidden behind the quad
    EXPECT_TRUE(set.IsPointOutside(oCVec3(0, 0, -3)));    // between eye and quad
    EXPECT_TRUE(set.IsPointOutside(oCVec3(5, 0, -10)));   // beside the shadow
    // The quad reaches 1 to each side at distance 5, so its shadow reaches 2 at distance 10: x =
    // 1.5 is hidden although it lies beyond the quad's own edge.
    EXPECT_FALSE(set.IsPointOutside(oCVec3(1.5f, 0, -10))); // the shadow widens with distance
    // Seen from the other side the rectangle plane flips and the result is the same volume shape.
    oSPlaneSet setBack;
    // From z = -10 the hidden side is z > -5, so the quad's plane must face the eye whichever way
    // the matrix points it. The point at z = -7 lies between the two and stays visible.
    ASSERT_TRUE(setBack.FromQuadOccluder(m4, 1, 1, oCVec3(0, 0, -10)));
    EXPECT_FALSE(setBack.IsPointOutside(oCVec3(0, 0, 0)));
    EXPECT_TRUE(setBack.IsPointOutside(oCVec3(0, 0, -7)));
}

TEST(oSPlaneSet, QuadOccluderWindingFlipsSides)
{
    oCMatrix4 m4;
    m4.SetTranslation(oCVec3(0, 0, -5));
    oSPlaneSet setPositive, setNegative;
    ASSERT_TRUE(setPositive.FromQuadOccluder(m4, 1, 1, oCVec3(0, 0, 0)));
    ASSERT_TRUE(setNegative.FromQuadOccluder(m4, -1, 1, oCVec3(0, 0, 0)));
    // With hx negative the corners mirror, the raw side planes face in, and the
    // sides are negated: the volume is the same.
    EXPECT_FALSE(setNegative.IsPointOutside(oCVec3(0, 0, -10)));
    EXPECT_TRUE(setNegative.IsPointOutside(oCVec3(5, 0, -10)));
    // Mirroring x swaps two opposite sides, so the same plane turns up under another index. Code
    // that reads planes by index cannot rely on left and right here.
    ExpectPlaneVec3Near(setNegative.m_aPlanes[0].m_v3Normal, setPositive.m_aPlanes[1].m_v3Normal);
}

TEST(oSPlaneSet, QuadOccluderFailsForEdgeOnView)
{
    oCMatrix4 m4;
    m4.SetTranslation(oCVec3(0, 0, -5));
    oSPlaneSet set;
    // With the eye on a corner, a side plane would be built from two equal points and has no
    // normal.
    EXPECT_FALSE(set.FromQuadOccluder(m4, 1, 1, oCVec3(-1, 1, -5))); // the eye on a corner
    // The count drops to 0, and a set with no planes reports nothing as outside. The return value
    // must be checked before such a set is used to hide things, or everything would count as
    // hidden.
    EXPECT_EQ(set.m_uCount, 0u);
}

TEST(oSPyramid, BoxTestUsesTheOppositeSense)
{
    // Apex at the origin, base at z = 4; corners wound so that the side normals point inward.
    const oSPyramid pyramid(oCVec3(0, 0, 0), oCVec3(-1, -1, 4), oCVec3(1, -1, 4), oCVec3(1, 1, 4), oCVec3(-1, 1, 4));
    // Unit normals matter for a box test that compares projected distances.
    for (const oSPlane& plane : pyramid.m_aPlanes)
        EXPECT_NEAR(plane.m_v3Normal.Length(), 1.0f, 1e-6f);
    EXPECT_TRUE(pyramid.IntersectsBox(oCBox3(oCVec3(-0.1f, -0.1f, 2), oCVec3(0.1f, 0.1f, 3))));
    // The pyramid reaches z / 4 to each side of its axis, so at most 0.75 for z up to 3, far short
    // of a box that starts at x = 5.
    EXPECT_FALSE(pyramid.IntersectsBox(oCBox3(oCVec3(5, 5, 2), oCVec3(6, 6, 3))));
    oCMatrix4 m4;
    // The box that hit above is moved to around (5, 5), so ignoring the matrix would give the
    // wrong answer.
    m4.SetTranslation(oCVec3(5, 5, 0));
    EXPECT_FALSE(pyramid.IntersectsBox(oCBox3(oCVec3(-0.1f, -0.1f, 2), oCVec3(0.1f, 0.1f, 3)), m4));
}
