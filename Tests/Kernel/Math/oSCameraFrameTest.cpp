/*
 * Checks a camera frame that turns a position, a direction, a roll and a view angle into a
 * placement matrix and eight frustum corners. Rows 0 to 2 of the matrix hold right, up and
 * forward, with right x up = forward, and row 3 holds the position. The corner test feeds those
 * same rows to oSPlaneSet, so the two types are held to one idea of the volume although they
 * number the corners differently.
 */
#include "Kernel/Math/oSCameraFrame.h"

#include "Kernel/Math/oSPlaneSet.h"
#include "Kernel/Math/oScalar.h"

#include "TestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
} // namespace

TEST(oSCameraFrame, ConstructionDefaults)
{
    // Without explicit distances the frame takes near 1 and far 10, and the aspect is 16/9.
    const oSCameraFrame frame(oCVec3(1, 2, 3), oCVec3(0, 0, 1), 0.0f, 1.0f);
    EXPECT_EQ(frame.m_fNear, 1.0f);
    EXPECT_EQ(frame.m_fFar, 10.0f);
    EXPECT_FLOAT_EQ(frame.m_fAspect, 1.7777778f);
    EXPECT_EQ(frame.m_m4Placement.GetRow(3), oCVec3(1, 2, 3));
    EXPECT_EQ(frame.m_m4Placement[15], 1.0f);
    const oSCameraFrame frameNearFar(oCVec3(), oCVec3(0, 0, 1), 0.0f, 0.5f, 50.0f, 1.0f);
    EXPECT_EQ(frameNearFar.m_fNear, 0.5f);
    EXPECT_EQ(frameNearFar.m_fFar, 50.0f);
}

TEST(oSCameraFrame, DirectionTable)
{
    struct Case
    {
        const char* pName;
        oCVec3 v3Direction;
        float fRoll;
        oCVec3 v3Right, v3Up, v3Forward;
    };
    // Directions that cannot be crossed with the y axis still need a full basis: straight down
    // gets a fixed right of +x, and a zero direction ends up looking along +y. Other directions
    // are normalised, so {-5, 0, 0} gives a forward of {-1, 0, 0}. A positive roll turns right
    // toward up.
    const Case aCases[] = {
        {"ahead", {0, 0, 1}, 0.0f, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {"straight down", {0, -1, 0}, 0.0f, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
        {"zero", {0, 0, 0}, 0.0f, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {"unnormalised sideways", {-5, 0, 0}, 0.0f, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
        {"quarter roll", {0, 0, 1}, oPI / 2, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
    };
    for (const Case& c : aCases)
    {
        const oSCameraFrame frame(oCVec3(), c.v3Direction, c.fRoll, 1.0f);
        SCOPED_TRACE(c.pName);
        ExpectVec3Near(frame.m_m4Placement.GetRow(0), c.v3Right);
        ExpectVec3Near(frame.m_m4Placement.GetRow(1), c.v3Up);
        ExpectVec3Near(frame.m_m4Placement.GetRow(2), c.v3Forward);
        EXPECT_TRUE(oIsOrthonormalBasis(frame.m_m4Placement.GetRow(0), frame.m_m4Placement.GetRow(1),
                                        frame.m_m4Placement.GetRow(2)));
    }
}

TEST(oSCameraFrame, SetDirectionKeepsPosition)
{
    oSCameraFrame frame(oCVec3(4, 5, 6), oCVec3(0, 0, 1), 0.0f, 1.0f);
    frame.SetDirection(oCVec3(1, 0, 0));
    EXPECT_EQ(frame.m_m4Placement.GetRow(3), oCVec3(4, 5, 6));
    ExpectVec3Near(frame.m_m4Placement.GetRow(2), oCVec3(1, 0, 0));
}

TEST(oSCameraFrame, CornersFollowTheFrustumOrder)
{
    const oSCameraFrame frame(oCVec3(0, 0, 0), oCVec3(0, 0, 1), 0.0f, oPI / 2);
    oCVec3 av3[8];
    frame.GetCorners(av3);
    const float fAspect = 16.0f / 9.0f;
    // Near 1, half angle 45 degrees: one unit up and 16/9 right of the near centre.
    ExpectVec3Near(av3[0], oCVec3(fAspect, 1, 1));
    ExpectVec3Near(av3[1], oCVec3(-fAspect, 1, 1));
    ExpectVec3Near(av3[2], oCVec3(-fAspect, -1, 1));
    ExpectVec3Near(av3[3], oCVec3(fAspect, -1, 1));
    // Corners 4 to 7 repeat the order on the far plane; at distance 10 the offsets are ten times
    // those at distance 1.
    ExpectVec3Near(av3[4], oCVec3(10 * fAspect, 10, 10), 1e-4f);

    // The plane set built from the same frame bounds the same volume. Its side
    // planes come right, left, top, bottom, so its corners start at the left.
    oSPlaneSet set;
    // The last two arguments are half width and half height at the near distance: 16/9 and tan(45
    // degrees) * 1 = 1.
    set.FromCamera(oCVec3(0, 0, 0), frame.m_m4Placement.GetRow(2), frame.m_m4Placement.GetRow(0),
                   frame.m_m4Placement.GetRow(1), frame.m_fNear, frame.m_fFar, fAspect, 1.0f);
    oCVec3 av3Planes[8];
    set.GetCorners(av3Planes);
    // Swapping left and right within each pair maps one order onto the other: plane corner 0 is
    // left-top, which is frame corner 1.
    static constexpr int s_aiSame[8] = {1, 0, 3, 2, 5, 4, 7, 6};
    for (int i = 0; i < 8; ++i)
        ExpectVec3Near(av3Planes[i], av3[s_aiSame[i]], 1e-3f);
    EXPECT_FALSE(set.IsPointOutside(oCVec3(0, 0, 5)));
    EXPECT_TRUE(set.IsPointOutside(oCVec3(0, 0, -5)));
}

TEST(oSCameraFrame, HalfAngleHelpers)
{
    // The helpers take the full angle in degrees and halve it, so 90 gives tan(45 degrees) = 1.
    EXPECT_FLOAT_EQ(oTanHalfAngleDeg(90.0f), 1.0f);
    EXPECT_FLOAT_EQ(oDistanceForHalfSize(1.0f, 90.0f), 1.0f);
    EXPECT_NEAR(oDistanceForHalfSize(2.0f, 60.0f), 2.0f / std::tan(oPI / 6), 1e-5f);
}
