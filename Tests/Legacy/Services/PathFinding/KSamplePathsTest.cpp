/*
 * Starts the engine on the sample level, fetches three path objects by reference, checks the
 * line's and the spline's geometry, then moves along the flagged path and checks which events that
 * raises.
 */
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/Game/KGameTestHelpers.h"
#include "Legacy/Services/Event/CKSrvEvent.h"
#include "Legacy/Services/PathFinding/CKFlaggedPath.h"
#include "Legacy/Services/PathFinding/CKLine.h"
#include "Legacy/Services/PathFinding/CKSpline4.h"
#include "Tools/LegacyRecords/oLegacyLevelRecords.h"

#include <gtest/gtest.h>

// The sample legacy level places a line, a spline and a flagged path on the
// line with two flags.
class KSamplePathsTest : public KLegacyGameTest
{
};

TEST_F(KSamplePathsTest, TheSampleLevelsPathsLoadAndRaiseTheirFlags)
{
    WriteSample();
    ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
    // dynamic_cast gives null for an object of another class as well as for an unresolved one, so
    // the asserts below cover both before anything is dereferenced.
    auto* pLine = dynamic_cast<CKLine*>(Loader()->ResolveObjectRef(oLegacyRef(12, 30)));
    auto* pSpline = dynamic_cast<CKSpline4*>(Loader()->ResolveObjectRef(oLegacyRef(12, 11)));
    auto* pFlagged = dynamic_cast<CKFlaggedPath*>(Loader()->ResolveObjectRef(oLegacyRef(12, 23)));
    ASSERT_NE(nullptr, pLine);
    ASSERT_NE(nullptr, pSpline);
    ASSERT_NE(nullptr, pFlagged);
    EXPECT_FLOAT_EQ(20.0f, pLine->GetLength());
    KV3d vPoint;
    pSpline->ComputePoint(vPoint, pSpline->GetLength() * 0.5f, nullptr);
    EXPECT_NEAR(0.0f, vPoint.x, 0.05f);
    EXPECT_NEAR(4.0f, vPoint.y, 0.05f);
    ASSERT_EQ(pLine, pFlagged->m_pPath);
    ASSERT_EQ(2u, pFlagged->GetFlagCount());
    auto* pEvents = dynamic_cast<CKSrvEvent*>(oGetLegacyYellowPages()->GetEventService());
    ASSERT_NE(nullptr, pEvents);
    // Counted just before the move, so events already pending from the start don't matter.
    const std::uint32_t uBefore = pEvents->GetPendingCount();
    // Overwrites the spline point checked above: 10 along the 20-long line gives x 5, z -5, and
    // raises event 8 alone.
    pFlagged->MoveToPoint(vPoint, 10.0f);
    EXPECT_TRUE(pEvents->IsRaised(8));
    EXPECT_FALSE(pEvents->IsRaised(16));
    EXPECT_EQ(uBefore + 1, pEvents->GetPendingCount());
    EXPECT_NEAR(5.0f, vPoint.x, 1e-4f);
    EXPECT_NEAR(-5.0f, vPoint.z, 1e-4f);
    StopLegacyGame();
}
