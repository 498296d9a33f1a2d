/*
 * Exercises picking, drawing and editing of a 3D line through handles for its points, its segments
 * and the line as a whole. The tests start from the same four points on the X axis, ten apart, so
 * expected indices, boxes and coordinates can be worked out by hand. One test makes its edits
 * through the duplicate and delete accesses of a subject instead of calling the handles directly.
 * The handles work on the caller's line and not on a copy, so edits and flag changes on one side
 * show on the other.
 */
#include "Engine/Scene/oCLine3dHandles.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Common/Reflection/oCSubject.h"
#include "Common/Reflection/oIDeleteAccess.h"
#include "Common/Reflection/oIDuplicateAccess.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <vector>

namespace
{
oCLine3d oHandleLine()
{
    oCLine3d oLine;
    for (float x : {0.0f, 10.0f, 20.0f, 30.0f})
        oLine.AddPoint(oCVec3(x, 0, 0));
    // AddPoint does not refresh the stored length, so it is brought up to date before the line is
    // handed out.
    oLine.UpdateLength();
    return oLine;
}
} // namespace

TEST(oCLine3dHandles, FlagsGateTheHandles)
{
    oCLine3d oLine = oHandleLine();
    oCLine3dHandles oHandles(oLine);
    // Bounds reach 0.5 past the points on each axis: point 1 at x = 10 starts at 9.5, and the line
    // ending at x = 30 stops at 30.5.
    EXPECT_EQ(oHandles.GetPointBounds(1).m_v3Min, oCVec3(9.5f, -0.5f, -0.5f));
    EXPECT_EQ(oHandles.GetLineBounds().m_v3Max, oCVec3(30.5f, 0.5f, 0.5f));
    float fDistance = 0.0f;
    EXPECT_TRUE(oHandles.PickSegment(0, oCVec3(5, 10, 0), oCVec3(5, -10, 0), fDistance));
    // The flag is cleared after the handles were built and still counts, so it is read at each
    // call. The ray that hit a moment ago now misses.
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
    // The ray starts at y = 10 and enters the segment's box at y = 0.5, hence 9.5.
    EXPECT_NEAR(fDistance, 9.5f, 1e-4f);
    EXPECT_FALSE(oHandles.PickSegment(0, oCVec3(0.2f, 10, 0), oCVec3(0.2f, -10, 0), fDistance)); // the point's box
    EXPECT_FALSE(oHandles.PickSegment(0, oCVec3(5, 10, 3), oCVec3(5, -10, 3), fDistance));       // beside it
    ASSERT_TRUE(oHandles.PickLine(oCVec3(25, 10, 0), oCVec3(25, -10, 0), fDistance));
    // Points 0 and 1 now coincide, which leaves segment 0 without length; even a ray straight
    // through it must miss.
    oLine.SetPoint(1, oCVec3(0, 0, 0));
    EXPECT_FALSE(oHandles.PickSegment(0, oCVec3(0, 10, 0), oCVec3(0, -10, 0), fDistance));
}

TEST(oCLine3dHandles, EditsMoveDuplicateAndDelete)
{
    oCLine3d oLine = oHandleLine();
    oCLine3dHandles oHandles(oLine);
    // The lift to y = 1 also marks points 1 and 2, which lets the later checks recognise them
    // after indices shift.
    oHandles.MoveSegment(1, oCVec3(0, 1, 0));
    EXPECT_EQ(oLine.GetPoint(1), oCVec3(10, 1, 0));
    EXPECT_EQ(oLine.GetPoint(2), oCVec3(20, 1, 0));
    oHandles.DuplicatePoint(3);
    EXPECT_EQ(oLine.GetNbPoints(), 5u);
    EXPECT_EQ(oLine.GetPoint(4), oCVec3(30, 0, 0));
    oHandles.DeletePoint(4);
    // Copies of both ends go in between them: x = 0, 10, 20, 30 becomes 0, 0, 10, 10, 20, 30.
    oHandles.DuplicateSegment(0);
    ASSERT_EQ(oLine.GetNbPoints(), 6u);
    EXPECT_EQ(oLine.GetPoint(1), oCVec3(0, 0, 0));
    EXPECT_EQ(oLine.GetPoint(2), oCVec3(10, 1, 0));
    // Points 2 and 3 go, leaving x = 0, 0, 20, 30. The next two deletions leave 0, 20, 30 and then
    // 0, 20.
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
    // A lone point forms no segment, so deleting segment 0 must leave it in place.
    oCLine3d oSingle;
    oSingle.AddPoint(oCVec3());
    oCLine3dHandles(oSingle).DeleteSegment(0);
    EXPECT_EQ(oSingle.GetNbPoints(), 1u);
}

namespace
{
std::vector<float> oLineXs(const oCLine3d& a_rLine)
{
    std::vector<float> v;
    for (uint32_t i = 0; i < a_rLine.GetNbPoints(); ++i)
        v.push_back(a_rLine.GetPoint(i).m_fX);
    return v;
}

// The handle is copied into the variant, so the local may go out of scope. The line is held by
// address and must outlive the subject.
oCSubject oHandleSubject(oCLine3d& a_rLine, uint32_t a_uKind, uint32_t a_uIndex)
{
    oSLine3dHandle oHandle;
    oHandle.m_pLine = &a_rLine;
    oHandle.m_uKind = a_uKind;
    oHandle.m_uIndex = a_uIndex;
    oCVariant oValue;
    oValue.SetCopyOf(oHandle);
    return oCSubject(oValue, nullptr, 0);
}
} // namespace

TEST(oCLine3dHandles, TheEditorDuplicatesAndDeletesThroughItsAccesses)
{
    oCLine3d oLine = oHandleLine();
    oCSubject oPoint = oHandleSubject(oLine, oSLine3dHandle::Point, 1);
    oIDuplicateAccess* pDuplicate = oGetSubjectAccess<oIDuplicateAccess>(oPoint);
    // Fetched for a point, this access also deletes segments further down: what gets removed
    // depends on the handle passed in.
    oIDeleteAccess* pDelete = oGetSubjectAccess<oIDeleteAccess>(oPoint);
    ASSERT_NE(pDuplicate, nullptr);
    ASSERT_NE(pDelete, nullptr);
    // Duplicating a point gives the handle of its copy, right after it.
    oCSubject oCopy;
    pDuplicate->Duplicate(oCopy, oPoint);
    EXPECT_EQ(oLineXs(oLine), (std::vector<float>{0, 10, 10, 20, 30}));
    ASSERT_FALSE(oCopy.m_oValue.IsEmpty());
    EXPECT_EQ(oCopy.m_oValue.As<oSLine3dHandle>().m_uIndex, 2u);
    EXPECT_TRUE(oDeleteThroughAccess(*pDelete, oCopy));
    EXPECT_EQ(oLineXs(oLine), (std::vector<float>{0, 10, 20, 30}));
    // A segment's copy is the segment after it; deleting an inner segment
    // removes both its points.
    oCSubject oSegment = oHandleSubject(oLine, oSLine3dHandle::Segment, 1);
    oCSubject oSegmentCopy;
    oGetSubjectAccess<oIDuplicateAccess>(oSegment)->Duplicate(oSegmentCopy, oSegment);
    EXPECT_EQ(oLineXs(oLine), (std::vector<float>{0, 10, 10, 20, 20, 30}));
    // Segment 2 runs from point 2 to point 3, the inserted 10 and 20, so deleting it restores the
    // four original points.
    EXPECT_EQ(oSegmentCopy.m_oValue.As<oSLine3dHandle>().m_uIndex, 2u);
    EXPECT_TRUE(oDeleteThroughAccess(*pDelete, oSegmentCopy));
    EXPECT_EQ(oLineXs(oLine), (std::vector<float>{0, 10, 20, 30}));
    // Stale or gated handles are refused and change nothing.
    struct
    {
        // With four points, the valid points are 0 to 3 and the valid segments 0 to 2, so indices
        // 4 and 3 are each one too far. The last row has a valid index and is refused for its flag
        // alone.
        uint32_t m_uKind, m_uIndex;
        bool m_bFlagB;
    } aRefused[] = {{oSLine3dHandle::Point, 4, true}, {oSLine3dHandle::Segment, 3, true}, {7, 0, true},
                    {oSLine3dHandle::Point, 0, false}};
    for (const auto& c : aRefused)
    {
        oLine.m_bFlagB = c.m_bFlagB;
        oCSubject oStale = oHandleSubject(oLine, c.m_uKind, c.m_uIndex);
        EXPECT_FALSE(pDuplicate->CanDuplicate(oStale));
        oCSubject oNone;
        pDuplicate->Duplicate(oNone, oStale);
        EXPECT_TRUE(oNone.m_oValue.IsEmpty());
        EXPECT_FALSE(oDeleteThroughAccess(*pDelete, oStale));
        EXPECT_EQ(oLine.GetNbPoints(), 4u);
    }
}

namespace
{
// Keeps the X of both ends and the width for a line, and the whole box for a box. Strips and
// spheres are dropped, so a handle drawn that way would fail the size checks.
class oCHandleDrawRecorder : public oIDebugDrawer
{
public:
    void DrawLine(const oCVec3& a_v3From, const oCVec3& a_v3To, const oCColor&, float a_fWidth) override
    {
        m_vLines.push_back({a_v3From.m_fX, a_v3To.m_fX, a_fWidth});
    }
    void DrawLineStrip(const oCVec3*, uint32_t, const oCColor&, float) override {}
    void DrawSphere(const oCVec3&, float, const oCColor&) override {}
    void DrawAlignedBox(const oCBox3& a_rBox, const oCColor&, float) override { m_vBoxes.push_back(a_rBox); }
    std::vector<std::vector<float>> m_vLines;
    std::vector<oCBox3> m_vBoxes;
};
} // namespace

TEST(oCLine3dHandles, PointsDrawAsSmallBoxesAndSegmentsAsWideLines)
{
    oCLine3d oLine = oHandleLine();
    oCLine3dHandles oHandles(oLine);
    oCHandleDrawRecorder oDrawer;
    oHandles.DrawPoint(oDrawer, 2, oCColor(1, 1, 1, 1));
    oHandles.DrawSegment(oDrawer, 2, oCColor(1, 1, 1, 1));
    ASSERT_EQ(oDrawer.m_vBoxes.size(), 1u);
    // The drawn box reaches only 0.1 from the point, not the 0.5 of the bounds: 20 - 0.1 = 19.9.
    EXPECT_FLOAT_EQ(oDrawer.m_vBoxes[0].m_v3Min.m_fX, 19.9f);
    EXPECT_FLOAT_EQ(oDrawer.m_vBoxes[0].m_v3Max.m_fY, 0.1f);
    ASSERT_EQ(oDrawer.m_vLines.size(), 1u);
    EXPECT_EQ(oDrawer.m_vLines[0], (std::vector<float>{20.0f, 30.0f, 3.0f}));
}
