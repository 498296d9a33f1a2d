/*
 * Tests paths that answer a point and a tangent for a distance travelled, and a wrapper that moves
 * a cursor along such a path and raises events for its flags. The path tests build a record as
 * bytes, read it through LoadPath and compare the answers with positions worked out by hand.
 * Damaged records must answer 0 on loading, and several tests then query the object to show that
 * the caller's point is left alone. The flag tests share a fixture that has to publish an event
 * service and load a line before a flagged path can be read. The last test goes through the class
 * factory alone.
 */
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/KFileTestHelpers.h"
#include "Legacy/Core/KLegacyTestObjects.h"
#include "Legacy/Services/Event/CKSrvEvent.h"
#include "Legacy/Services/PathFinding/CKFlaggedPath.h"
#include "Legacy/Services/PathFinding/CKLine.h"
#include "Legacy/Services/PathFinding/CKSpline4.h"
#include "Legacy/Services/PathFinding/CKSpline4L.h"
#include "Tools/LegacyRecords/oLegacyEventRecords.h"
#include "Tools/LegacyRecords/oLegacyPathRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The template also serves the event service, since it needs no more than a Load taking a file and
// a kind. The bytes live only for this call, so whatever the tests query later must already be
// held by the loaded object.
template<class T>
int LoadPath(T& a_rPath, const std::vector<std::uint8_t>& a_rBytes, IKLoadingInterfaces* a_pReader = nullptr,
             int a_iKind = 0)
{
    KMemBytes oBytes(a_rBytes);
    // The reader has to be set before Load, because a flagged path finds the object it refers to
    // while it is being read.
    oBytes.m_oFile.SetReader(a_pReader);
    return a_rPath.Load(&oBytes.m_oFile, a_iKind);
}

// The tolerance applies to each axis separately, not to the distance between the two points.
void ExpectPoint(const KV3d& a_rPoint, float a_fX, float a_fY, float a_fZ, float a_fTolerance = 1e-4f)
{
    EXPECT_NEAR(a_fX, a_rPoint.x, a_fTolerance);
    EXPECT_NEAR(a_fY, a_rPoint.y, a_fTolerance);
    EXPECT_NEAR(a_fZ, a_rPoint.z, a_fTolerance);
}

// An L-shaped line: 10 along x, then 5 along z.
std::vector<std::uint8_t> LShapedLine()
{
    return oLegacyLineData({{0, 0, 0}, {10, 0, 0}, {10, 0, 5}});
}

// Two quarter-like Bezier segments of unequal lengths, measured into 8
// samples (so that one sample holds the segment boundary).
std::vector<oLegacyPoint> TwoSegmentControls()
{
    // Four controls make a segment, and (6, 0, 0) appears twice because it ends the first and
    // starts the second. Even spacing makes a cubic Bezier run at constant speed, so distance maps
    // directly to position: the lengths are 6 and 3, and distance 7.5 lies 1.5 into the second
    // segment, at z = 1.5.
    return {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {6, 0, 0}, {6, 0, 0}, {6, 0, 1}, {6, 0, 2}, {6, 0, 3}};
}
} // namespace

TEST(CKLineTest, AnswersPointsAndTangentsByDistance)
{
    CKLine oLine;
    ASSERT_EQ(1, LoadPath(oLine, LShapedLine()));
    EXPECT_FLOAT_EQ(15.0f, oLine.GetLength());
    struct Case
    {
        float m_fDistance;
        KV3d m_vPoint;
        KV3d m_vTangent;
    };
    // The distance left after the earlier segments sets the place within a segment: 12.5 - 10
    // leaves 2.5 of the second segment's 5, so z = 2.5. The two ends differ: past the end the
    // answer is clamped, before the start it is extrapolated.
    const Case aCases[] = {
        {0.0f, {0, 0, 0}, {1, 0, 0}},
        {4.0f, {4, 0, 0}, {1, 0, 0}},
        {10.0f, {10, 0, 0}, {1, 0, 0}}, // on the boundary: the earlier segment at t = 1
        {12.5f, {10, 0, 2.5f}, {0, 0, 1}},
        {40.0f, {10, 0, 5}, {0, 0, 1}}, // past the end: the end point
        {-3.0f, {-3, 0, 0}, {1, 0, 0}}, // before the start: back along the first segment
    };
    for (const Case& r : aCases)
    {
        SCOPED_TRACE(r.m_fDistance);
        KV3d vPoint, vTangent;
        oLine.ComputePoint(vPoint, r.m_fDistance, &vTangent);
        ExpectPoint(vPoint, r.m_vPoint.x, r.m_vPoint.y, r.m_vPoint.z);
        ExpectPoint(vTangent, r.m_vTangent.x, r.m_vTangent.y, r.m_vTangent.z, 2e-3f);
        KV3d vOut;
        // GetPoint returns the point by value and must agree with ComputePoint. The null tangent
        // shows that callers may leave it out.
        const KV3d vAnswer = oLine.GetPoint(vOut, r.m_fDistance, nullptr);
        ExpectPoint(vAnswer, vPoint.x, vPoint.y, vPoint.z);
    }
    EXPECT_NEAR(5.0f, oLine.GetSegmentLength(1), 1e-2f);
    // Only segments 0 and 1 exist; an index past the last one answers 0.
    EXPECT_EQ(0.0f, oLine.GetSegmentLength(2));
    EXPECT_NEAR(15.0f, oLine.ComputeLengths(), 2e-2f);
}

TEST(CKLineTest, EqualPointsGiveAZeroTangent)
{
    CKLine oLine;
    ASSERT_EQ(1, LoadPath(oLine, oLegacyLineData({{1, 2, 3}, {1, 2, 3}, {4, 2, 3}}, {0.0f, 3.0f})));
    // The tangent starts at 9s so that the zeros expected below prove it was written. Distance 0
    // falls on the first segment, whose two points are equal and give no direction to normalise.
    KV3d vPoint, vTangent{9, 9, 9};
    oLine.ComputePoint(vPoint, 0.0f, &vTangent);
    ExpectPoint(vPoint, 1, 2, 3);
    ExpectPoint(vTangent, 0, 0, 0);
}

TEST(CKLineTest, RecordsItCannotRunAlongFailTheLoad)
{
    const std::vector<std::uint8_t> aRecords[] = {
        oLegacyLineData({{0, 0, 0}}),                            // no segment
        oLegacyLineData({{0, 0, 0}, {1, 0, 0}}, {0.0f}, 1.0f),   // only zero-length segments
        [] {
            std::vector<std::uint8_t> v = LShapedLine();
            v.resize(v.size() - 2); // the last length cut short
            return v;
        }(),
    };
    for (const std::vector<std::uint8_t>& r : aRecords)
    {
        CKLine oLine;
        EXPECT_EQ(0, LoadPath(oLine, r));
        // The 7s are a marker: after a failed load ComputePoint must return without touching the
        // output.
        KV3d vPoint{7, 7, 7};
        oLine.ComputePoint(vPoint, 1.0f, nullptr);
        ExpectPoint(vPoint, 7, 7, 7);
    }
}

TEST(CKLineTest, AStoredTotalPastTheSegmentsStopsOnTheLastPoint)
{
    // A zero-length last segment with a total length that runs past the
    // segments: the line stays on its points.
    CKLine oLine;
    // Distance 5 is below the stored total of 9, so a check against the total alone would not
    // catch it. The segment lengths add up to only 2, and the search has to stop at the last
    // segment rather than run beyond it.
    ASSERT_EQ(1, LoadPath(oLine, oLegacyLineData({{0, 0, 0}, {2, 0, 0}, {2, 0, 0}}, {2.0f, 0.0f}, 9.0f)));
    KV3d vPoint;
    oLine.ComputePoint(vPoint, 5.0f, nullptr);
    ExpectPoint(vPoint, 2, 0, 0);
}

TEST(CKSpline4Test, EndsAreTheControlPointsAndTheBoundaryIsContinuous)
{
    CKSpline4 oSpline;
    const oSLegacySplineRecord oRecord = oLegacyMeasureSpline(TwoSegmentControls(), 8);
    ASSERT_EQ(1, LoadPath(oSpline, oLegacySpline4Data(oRecord)));
    EXPECT_NEAR(9.0f, oSpline.GetLength(), 1e-3f);
    struct Case
    {
        float m_fDistance;
        KV3d m_vPoint;
        KV3d m_vTangent;
    };
    // Unlike the line, the spline clamps at both ends, so -5 answers the first control point.
    // Distances 5.9 and 6.1 sit on either side of the segment boundary at 6, where the tangent
    // turns from x to z.
    const Case aCases[] = {
        {0.0f, {0, 0, 0}, {1, 0, 0}},   {-5.0f, {0, 0, 0}, {1, 0, 0}},  {9.0f, {6, 0, 3}, {0, 0, 1}},
        {100.0f, {6, 0, 3}, {0, 0, 1}}, {3.0f, {3, 0, 0}, {1, 0, 0}},   {7.5f, {6, 0, 1.5f}, {0, 0, 1}},
        {5.9f, {5.9f, 0, 0}, {1, 0, 0}}, {6.1f, {6, 0, 0.1f}, {0, 0, 1}},
    };
    for (const Case& r : aCases)
    {
        SCOPED_TRACE(r.m_fDistance);
        KV3d vPoint, vTangent;
        oSpline.ComputePoint(vPoint, r.m_fDistance, &vTangent);
        ExpectPoint(vPoint, r.m_vPoint.x, r.m_vPoint.y, r.m_vPoint.z, 2e-2f);
        ExpectPoint(vTangent, r.m_vTangent.x, r.m_vTangent.y, r.m_vTangent.z, 2e-3f);
    }
    // Across the sample that holds the boundary the point moves on without
    // a jump.
    KV3d vPrevious;
    oSpline.ComputePoint(vPrevious, 5.0f, nullptr);
    // Each step advances 0.05 along the path, so two neighbouring points should lie about that far
    // apart. The limit of 0.1 leaves room for sampling error but catches a jump as the walk
    // crosses 6.
    for (float d = 5.05f; d < 7.0f; d += 0.05f)
    {
        KV3d vPoint;
        oSpline.ComputePoint(vPoint, d, nullptr);
        EXPECT_LT(V3dDistance(vPoint, vPrevious), 0.1f) << d;
        vPrevious = vPoint;
    }
    EXPECT_NEAR(6.0f, oSpline.ComputeSegmentLength(0), 0.05f);
    // Index 2 is one past the two segments and answers 0.
    EXPECT_EQ(0.0f, oSpline.ComputeSegmentLength(2));
}

TEST(CKSpline4Test, TablesThatEvaluationCannotIndexFailTheLoad)
{
    const oSLegacySplineRecord oGood = oLegacyMeasureSpline(TwoSegmentControls(), 8);
    struct Case
    {
        const char* m_pWhat;
        void (*m_pfnDamage)(oSLegacySplineRecord&);
    };
    const Case aCases[] = {
        {"no segment", [](oSLegacySplineRecord& r) { r.m_uSegmentCount = 0; }},
        {"no sample",
         [](oSLegacySplineRecord& r) {
             // Both sample arrays are emptied together so that they still agree in length, and
             // having no samples is the only thing wrong.
             r.m_vSampleSegments.clear();
             r.m_vSampleParameters.clear();
         }},
        {"a sample past the segments", [](oSLegacySplineRecord& r) { r.m_vSampleSegments.back() = 2; }},
        {"fewer sample segments than samples", [](oSLegacySplineRecord& r) { r.m_vSampleSegments.pop_back(); }},
        {"three control points short", [](oSLegacySplineRecord& r) { r.m_vControlPoints.resize(5); }},
        {"a split fraction short", [](oSLegacySplineRecord& r) { r.m_vSplitFractions.pop_back(); }},
    };
    for (const Case& r : aCases)
    {
        SCOPED_TRACE(r.m_pWhat);
        // Every case damages a fresh copy of the good record, so a failure can be put down to that
        // one change.
        oSLegacySplineRecord oRecord = oGood;
        r.m_pfnDamage(oRecord);
        CKSpline4 oSpline;
        EXPECT_EQ(0, LoadPath(oSpline, oLegacySpline4Data(oRecord)));
        KV3d vPoint{7, 7, 7};
        oSpline.ComputePoint(vPoint, 4.0f, nullptr);
        ExpectPoint(vPoint, 7, 7, 7);
    }
    // A count larger than the record claims nothing.
    std::vector<std::uint8_t> vBytes = oLegacySpline4Data(oGood);
    // Low byte first, these four bytes read as 0x7FFFFFFF, the largest positive 32-bit signed
    // value. The load has to compare the count with the bytes available before relying on it.
    vBytes[10] = 0xFF, vBytes[11] = 0xFF, vBytes[12] = 0xFF, vBytes[13] = 0x7F;
    CKSpline4 oSpline;
    EXPECT_EQ(0, LoadPath(oSpline, vBytes));
}

TEST(CKSpline4Test, DistancesWithoutANumberStayOnThePath)
{
    CKSpline4 oSpline;
    ASSERT_EQ(1, LoadPath(oSpline, oLegacySpline4Data(oLegacyMeasureSpline(TwoSegmentControls(), 8))));
    // NaN compares false with everything, so it slips past ordinary range checks, and infinity can
    // turn into NaN in later arithmetic. 8.99999 is just under the length of 9, where rounding
    // could push a sample index past the table. Only finite coordinates are required here, not a
    // particular place.
    for (const float d : {std::nanf(""), std::numeric_limits<float>::infinity(), 8.99999f})
    {
        KV3d vPoint, vTangent;
        oSpline.ComputePoint(vPoint, d, &vTangent);
        EXPECT_TRUE(std::isfinite(vPoint.x) && std::isfinite(vPoint.z)) << d;
    }
}

TEST(CKSpline4LTest, SamplesAnswerPointsTangentsAndProjections)
{
    CKSpline4L oSpline;
    // Four samples 2 apart along x, then up along z: length 6, 2 per sample.
    ASSERT_EQ(1, LoadPath(oSpline, oLegacySpline4LData({{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {4, 0, 2}})));
    EXPECT_FLOAT_EQ(6.0f, oSpline.GetLength());
    struct Case
    {
        float m_fDistance;
        KV3d m_vPoint;
        KV3d m_vTangent;
    };
    const Case aCases[] = {
        {-1.0f, {0, 0, 0}, {1, 0, 0}},  {1.0f, {1, 0, 0}, {1, 0, 0}},
        {5.999f, {4, 0, 1.999f}, {0, 0, 1}}, // just below the end: the last interval
        {6.0f, {4, 0, 2}, {0, 0, 1}},   // the end: the backward difference
        {50.0f, {4, 0, 2}, {0, 0, 1}},
    };
    for (const Case& r : aCases)
    {
        SCOPED_TRACE(r.m_fDistance);
        KV3d vPoint, vTangent;
        oSpline.ComputePoint(vPoint, r.m_fDistance, &vTangent);
        ExpectPoint(vPoint, r.m_vPoint.x, r.m_vPoint.y, r.m_vPoint.z, 1e-3f);
        ExpectPoint(vTangent, r.m_vTangent.x, r.m_vTangent.y, r.m_vTangent.z, 2e-3f);
    }
    struct Projection
    {
        KV3d m_vPoint;
        float m_fDistance;
    };
    // The nearest sample is found first, then the offset along the path is added to its distance.
    // For (4.5, 0, 1.5) that is the last sample, at distance 6, and the point lies 0.5 behind it,
    // giving 5.5. Beyond the end the overshoot is not measured: (4, 0, 5) is 3 units past, yet the
    // answer is 7, not 9.
    const Projection aProjections[] = {
        {{-1, 0, 0}, -1.0f},  // before the first sample
        {{0.5f, 3, 0}, 0.5f}, // nearest the first sample, ahead of it
        {{2.5f, 0, 1}, 2.5f}, // forward onto the next interval
        {{1.5f, 0, -1}, 1.5f}, // back onto the previous interval
        {{4, 0, 5}, 7.0f},    // beyond the last sample: length + 1
        {{4.5f, 0, 1.5f}, 5.5f},
    };
    for (const Projection& r : aProjections)
        EXPECT_NEAR(r.m_fDistance, oSpline.ProjectPoint(r.m_vPoint), 1e-4f)
            << r.m_vPoint.x << "," << r.m_vPoint.z;
}

TEST(CKSpline4LTest, FewerThanTwoSamplesFailTheLoad)
{
    for (const std::vector<oLegacyPoint>& r : {std::vector<oLegacyPoint>{}, std::vector<oLegacyPoint>{{1, 2, 3}}})
    {
        CKSpline4L oSpline;
        EXPECT_EQ(0, LoadPath(oSpline, oLegacySpline4LData(r, 1.0f)));
        KV3d vPoint{7, 7, 7};
        oSpline.ComputePoint(vPoint, 0.5f, nullptr);
        ExpectPoint(vPoint, 7, 7, 7);
        // With nothing loaded, a projection answers 0 instead of reading a sample.
        EXPECT_EQ(0.0f, oSpline.ProjectPoint({1, 2, 3}));
    }
    // A zero total length still answers a sample.
    CKSpline4L oSpline;
    // Two equal samples with length 0 are accepted, because the load asks for two samples, not for
    // a positive length.
    ASSERT_EQ(1, LoadPath(oSpline, oLegacySpline4LData({{1, 0, 0}, {1, 0, 0}}, 0.0f)));
    KV3d vPoint;
    oSpline.ComputePoint(vPoint, -2.0f, nullptr);
    ExpectPoint(vPoint, 1, 0, 0);
}

// Holds an event service, a line and a flagged path over that line, set up afresh for each test so
// that pending events start at none.
class CKFlaggedPathTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        oRestoreLegacyCore();
        // The factory hands back a base pointer and the cast is unchecked, so the two ids must
        // keep naming the event service.
        m_pEvents.reset(static_cast<CKSrvEvent*>(oGetLegacyFactory()->Create(1, 5)));
        ASSERT_NE(nullptr, m_pEvents);
        oGetLegacyYellowPages()->SetEventService(m_pEvents.get());
        // Six any-input events: the flags' events 2, 3 and 5 are in the table.
        oSLegacyEventServiceRecord oEvents;
        // Entries 0 to 5 are needed because the ids 16, 24 and 40 used by LoadFlags divide by 8 to
        // give 2, 3 and 5.
        oEvents.m_vAnyInput.resize(6);
        ASSERT_EQ(1, LoadPath(*m_pEvents, oLegacyEventServiceData(oEvents)));
        ASSERT_EQ(1, LoadPath(m_oLine, LShapedLine()));
        m_oReader.m_vObjects = {&m_oLine};
    }
    // Runs before the members are destroyed, so the yellow pages never keep a pointer to a service
    // that is already gone.
    void TearDown() override { oGetLegacyYellowPages()->SetEventService(nullptr); }

    // Flags at 2, 5 and 8 (events 8 + flag, the second naming none) and one
    // out of order at 1.
    void LoadFlags(float a_fCursor)
    {
        // The out-of-order flag at distance 1 is what makes the index rule visible: being last, it
        // is the highest index below any cursor greater than 1. ASSERT macros return without a
        // value, so this helper has to stay void.
        ASSERT_EQ(1, LoadPath(m_oPath,
                              oLegacyFlaggedPathData(0x100, a_fCursor, {{2.0f, 16}, {5.0f, 0xFFFB}, {8.0f, 24}, {1.0f, 40}}),
                              &m_oReader));
        ASSERT_EQ(&m_oLine, m_oPath.m_pPath);
    }
    // Objects made by the factory go back through its Destroy rather than through delete.
    struct KEventsDeleter
    {
        void operator()(CKSrvEvent* a_p) const { oGetLegacyFactory()->Destroy(a_p); }
    };
    // Declared first and therefore destroyed last, after the path and the line.
    std::unique_ptr<CKSrvEvent, KEventsDeleter> m_pEvents;
    CKLine m_oLine;
    KTestReader m_oReader;
    CKFlaggedPath m_oPath;
};

TEST_F(CKFlaggedPathTest, MovingForwardRaisesThePassedFlagsInIndexOrder)
{
    LoadFlags(0.0f);
    KV3d vPoint, vTangent;
    m_oPath.MoveTo(vPoint, 6.0f, &vTangent);
    // Highest below 0: none; highest below 6: flag 3 (at 1): flags 0-3, the
    // second naming no event.
    EXPECT_EQ(3u, m_pEvents->GetPendingCount());
    // Event 24 belongs to the flag at distance 8, which the move to 6 never reaches. It is raised
    // all the same, because the range runs over flag indices, not distances.
    EXPECT_TRUE(m_pEvents->IsRaised(16) && m_pEvents->IsRaised(24) && m_pEvents->IsRaised(40));
    EXPECT_FLOAT_EQ(6.0f, m_oPath.m_fCursor);
    ExpectPoint(vPoint, 6, 0, 0);
    ExpectPoint(vTangent, 1, 0, 0, 2e-3f);
}

TEST_F(CKFlaggedPathTest, MovingBackRaisesTheFlagsBetweenTheTwoIndices)
{
    LoadFlags(9.0f);
    KV3d vPoint;
    // Highest below 9: flag 3; highest below 7: flag 3 as well: nothing.
    m_oPath.MoveToPoint(vPoint, 7.0f);
    EXPECT_EQ(0u, m_pEvents->GetPendingCount());
    // Highest below 7: flag 3; below 0.5: none: flags 0 to 3.
    const KV3d vAnswer = m_oPath.MoveToPoint(vPoint, 0.5f);
    // The first move left nothing pending, so all three come from this one. Flag 1 lies in the
    // range too but names no event.
    EXPECT_EQ(3u, m_pEvents->GetPendingCount());
    ExpectPoint(vAnswer, 0.5f, 0, 0);
}

TEST_F(CKFlaggedPathTest, SettingTheDistanceRaisesNothing)
{
    LoadFlags(0.0f);
    KV3d vPoint;
    m_oPath.SetDistance(vPoint, 12.0f, nullptr);
    // The jumps to 12 and 14 pass every flag distance without raising one. Distance 14 is 4 into
    // the second leg, hence (10, 0, 4).
    const KV3d vAnswer = m_oPath.SetDistancePoint(vPoint, 14.0f);
    EXPECT_EQ(0u, m_pEvents->GetPendingCount());
    EXPECT_FLOAT_EQ(14.0f, m_oPath.m_fCursor);
    ExpectPoint(vAnswer, 10, 0, 4);
    // Flags keep their record order and are not sorted by distance: index 2 is still the one at 8.
    EXPECT_FLOAT_EQ(8.0f, m_oPath.GetFlagDistance(2));
    ASSERT_NE(nullptr, m_oPath.GetFlagEvent(3));
    EXPECT_EQ(40, *m_oPath.GetFlagEvent(3));
    // There are four flags, so index 4 is the first invalid one and answers null.
    EXPECT_EQ(nullptr, m_oPath.GetFlagEvent(4));
}

TEST_F(CKFlaggedPathTest, RecordsAreReadForLevelFilesAndCheckedAgainstTheirSize)
{
    // No flags: no flag arrays.
    ASSERT_EQ(1, LoadPath(m_oPath, oLegacyFlaggedPathData(0x100, 3.0f, {}), &m_oReader));
    EXPECT_EQ(0u, m_oPath.GetFlagCount());
    EXPECT_FLOAT_EQ(3.0f, m_oPath.m_fCursor);
    // Other kinds read nothing.
    CKFlaggedPath oOther;
    // A kind of 1 still answers 1, so a successful load does not by itself mean that a path or
    // flags were read.
    EXPECT_EQ(1, LoadPath(oOther, oLegacyFlaggedPathData(0x100, 3.0f, {{1.0f, 8}}), &m_oReader, 1));
    EXPECT_EQ(nullptr, oOther.m_pPath);
    EXPECT_EQ(0u, oOther.GetFlagCount());
    // A count past the record, or a record cut inside the ids.
    CKFlaggedPath oDamaged;
    // The claimed count times a four-byte entry is 2^32, which wraps to 0 in 32-bit arithmetic, so
    // a size check done that way would let it pass.
    EXPECT_EQ(0, LoadPath(oDamaged, oLegacyFlaggedPathData(0x100, 0.0f, {{1.0f, 8}}, 0x40000000), &m_oReader));
    EXPECT_EQ(0u, oDamaged.GetFlagCount());
    std::vector<std::uint8_t> vCut = oLegacyFlaggedPathData(0x100, 0.0f, {{1.0f, 8}, {2.0f, 16}});
    vCut.pop_back();
    EXPECT_EQ(0, LoadPath(oDamaged, vCut, &m_oReader));
    EXPECT_EQ(0u, oDamaged.GetFlagCount());
    // Without a path the point is left alone and the cursor still moves.
    KV3d vPoint{7, 7, 7};
    // Cleared by hand so that this step does not depend on what the failed loads left in the
    // pointer.
    oDamaged.m_pPath = nullptr;
    oDamaged.MoveTo(vPoint, 4.0f, nullptr);
    ExpectPoint(vPoint, 7, 7, 7);
    EXPECT_FLOAT_EQ(4.0f, oDamaged.m_fCursor);
    EXPECT_EQ(0, oDamaged.OnMessage(0x0701, nullptr));
}

TEST(IKPathTest, ClassesAreRegisteredWithTheirWords)
{
    struct Case
    {
        int m_iClassId;
        std::uint32_t m_uWord;
        bool m_bPath;
    };
    // Each word equals the class id times 64 plus 12, the group passed to Create: 30 * 64 + 12 =
    // 1932. Class 23 is in the same group but must not count as a kind of 1804, unlike the other
    // three.
    for (const Case& r : {Case{30, 1932, true}, Case{11, 716, true}, Case{31, 1996, true}, Case{23, 1484, false}})
    {
        IKBaseClass* p = oGetLegacyFactory()->Create(12, r.m_iClassId);
        ASSERT_NE(nullptr, p) << r.m_iClassId;
        EXPECT_TRUE(p->IsKindOf(r.m_uWord));
        EXPECT_TRUE(p->IsKindOf(12));
        EXPECT_EQ(r.m_bPath, p->IsKindOf(1804));
        EXPECT_EQ(r.m_uWord, p->GetClassWord());
        // The test owns what Create returns and has to give it back to the factory on each pass.
        oGetLegacyFactory()->Destroy(p);
    }
}
