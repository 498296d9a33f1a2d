#include "Engine/Scene/oCLine3dHandles.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace
{
oCLine3d oHandleLine()
{
    oCLine3d oLine;
    for (float x : {0.0f, 10.0f, 20.0f, 30.0f})
        oLine.AddPoint(oCVec3(x, 0, 0));
    oLine.UpdateLength();
    return oLine;
}
} // namespace

TEST(oCLine3dHandles, FlagsGateTheHandles)
{
    oCLine3d oLine = oHandleLine();
    oCLine3dHandles oHandles(oLine);
    EXPECT_EQ(oHandles.GetPointBounds(1).m_v3Min, oCVec3(9.5f, -0.5f, -0.5f));
    EXPECT_EQ(oHandles.GetLineBounds().m_v3Max, oCVec3(30.5f, 0.5f, 0.5f));
    float fDistance = 0.0f;
    EXPECT_TRUE(oHandles.PickSegment(0, oCVec3(5, 10, 0), oCVec3(5, -10, 0), fDistance));
    oLine.m_bFlagB = false;
    EXPECT_EQ(oHandles.GetSegmentBounds(0).m_v3Min, oCVec3(FLT_MAX, FLT_MAX, FLT_MAX));
    EXPECT_FALSE(oHandles.PickSegment(0, oCVec3(5, 10, 0), oCVec3(5, -10, 0), fDistance));
}

TEST(oCLine3dHandles, SegmentPicksLeaveTheEndsToThePoints)
{
    oCLine3d oLine = oHandleLine();
    oCLine3dHandles oHandles(oLine);
    float fDistance = 0.0f;
    ASSERT_TRUE(oHandles.PickSegment(0, oCVec3(5, 10, 0), oCVec3(5, -10, 0), fDistance));
    EXPECT_NEAR(fDistance, 9.5f, 1e-4f);
    EXPECT_FALSE(oHandles.PickSegment(0, oCVec3(0.2f, 10, 0), oCVec3(0.2f, -10, 0), fDistance)); // the point's box
    EXPECT_FALSE(oHandles.PickSegment(0, oCVec3(5, 10, 3), oCVec3(5, -10, 3), fDistance));       // beside it
    ASSERT_TRUE(oHandles.PickLine(oCVec3(25, 10, 0), oCVec3(25, -10, 0), fDistance));
    oLine.SetPoint(1, oCVec3(0, 0, 0));
    EXPECT_FALSE(oHandles.PickSegment(0, oCVec3(0, 10, 0), oCVec3(0, -10, 0), fDistance));
}

TEST(oCLine3dHandles, EditsMoveDuplicateAndDelete)
{
    oCLine3d oLine = oHandleLine();
    oCLine3dHandles oHandles(oLine);
    oHandles.MoveSegment(1, oCVec3(0, 1, 0));
    EXPECT_EQ(oLine.GetPoint(1), oCVec3(10, 1, 0));
    EXPECT_EQ(oLine.GetPoint(2), oCVec3(20, 1, 0));
    oHandles.DuplicatePoint(3);
    EXPECT_EQ(oLine.GetNbPoints(), 5u);
    EXPECT_EQ(oLine.GetPoint(4), oCVec3(30, 0, 0));
    oHandles.DeletePoint(4);
    oHandles.DuplicateSegment(0);
    ASSERT_EQ(oLine.GetNbPoints(), 6u);
    EXPECT_EQ(oLine.GetPoint(1), oCVec3(0, 0, 0));
    EXPECT_EQ(oLine.GetPoint(2), oCVec3(10, 1, 0));
    oHandles.DeleteSegment(2); // a middle segment: both its points
    EXPECT_EQ(oLine.GetNbPoints(), 4u);
    oHandles.DeleteSegment(0); // the first: its first point
    EXPECT_EQ(oLine.GetPoint(0), oCVec3(0, 0, 0));
    EXPECT_EQ(oLine.GetNbPoints(), 3u);
    oHandles.DeleteSegment(1); // the last: its last point
    EXPECT_EQ(oLine.GetNbPoints(), 2u);
    EXPECT_EQ(oLine.GetPoint(1), oCVec3(20, 1, 0));
    oHandles.MoveLine(oCVec3(1, 0, 0));
    EXPECT_EQ(oLine.GetPoint(0), oCVec3(1, 0, 0));
    oCLine3d oSingle;
    oSingle.AddPoint(oCVec3());
    oCLine3dHandles(oSingle).DeleteSegment(0);
    EXPECT_EQ(oSingle.GetNbPoints(), 1u);
}
