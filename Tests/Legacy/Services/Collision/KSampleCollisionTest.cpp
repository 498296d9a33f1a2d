#include "Legacy/Core/Game/KGameTestHelpers.h"

#include "Legacy/Services/Collision/CKCollisionQueries.h"

// The sample legacy game's sector 1 holds a kluster with a flat ground round
// the origin and a wall at x = 4: once the sector has streamed in, the
// queries see them.
class KSampleCollisionTest : public KLegacyGameTest
{
};

TEST_F(KSampleCollisionTest, TheSampleSectorsGroundAndWallAnswerTheQueries)
{
    WriteSample();
    ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
    ASSERT_TRUE(RunUntilSectorLoaded(1));
    CKCollisionQueries oQueries;
    oQueries.UpdateKlusters();
    CSGroundContact oGround;
    ASSERT_TRUE(oQueries.ProbeGround({0.5f, 1.0f, 0}, oGround, {0, 0.3f, 1}));
    EXPECT_EQ(oGround.m_uSector, 1);
    EXPECT_EQ(oGround.m_iState, CSGroundContact::OnSurface);
    EXPECT_NEAR(oGround.m_fDistance, 0.3f, 1e-5f);
    CSSegmentHit oHit;
    ASSERT_TRUE(oQueries.IntersectSegment({{0, 1, 0}, {8, 0, 0}}, oHit, CKCollisionQueries::KindWalls));
    EXPECT_NEAR(oHit.m_fFraction, 0.5f, 1e-5f);
    EXPECT_EQ(oHit.m_uSector, 1);
    CSCylinderContact oContact;
    EXPECT_EQ(oQueries.MoveCylinder(0.5f, 2.0f, {{4, 0, 0}, {1, 0, 0}}, oContact), CKCollisionQueries::MoveSlide);
    StopLegacyGame();
}
