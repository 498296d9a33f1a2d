#include "Legacy/Core/Game/KGameTestHelpers.h"

#include "Legacy/Services/Collision/CKCollisionQueries.h"
#include "Tools/LegacyRecords/oLegacySampleHeroes.h"
#include "Tools/LegacyRecords/oLegacySampleHill.h"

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

// The hill beside the heroes' walk: sector 1 holds a ground of the sample
// terrain's heights south of the heroes' step, which the step opens onto
// over the hill's entry only.
TEST_F(KSampleCollisionTest, TheHillsGroundStandsAtTheTerrainsHeightsAndOpensOntoTheStepOverItsEntry)
{
    WriteSample();
    ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
    ASSERT_TRUE(RunUntilSectorLoaded(1));
    CKCollisionQueries oQueries;
    oQueries.UpdateKlusters();
    // Grid points of the hill's ground: its entry, the foot south of it,
    // halfway up, the crest, one near its south-east corner and one beside
    // the entry; 0.3 above each, the ground is 0.3 below.
    const unsigned aPoints[][2] = {{64, 128}, {64, 120}, {84, 120}, {106, 120}, {107, 115}, {70, 125}};
    for (const auto& rPoint : aPoints)
    {
        const float fX = oLegacySampleHillX(rPoint[0]), fZ = oLegacySampleHillZ(rPoint[1]);
        const float fY = oLegacySampleHillHeight(rPoint[0], rPoint[1]);
        CSGroundContact oGround;
        ASSERT_TRUE(oQueries.ProbeGround({0.5f, 1.0f, 0}, oGround, {fX, fY + 0.3f, fZ - 0.01f}))
            << rPoint[0] << ", " << rPoint[1];
        EXPECT_EQ(oGround.m_uSector, 1) << rPoint[0] << ", " << rPoint[1];
        EXPECT_NEAR(oGround.m_fDistance, 0.3f, 0.02f) << rPoint[0] << ", " << rPoint[1];
    }
    EXPECT_NEAR(oLegacySampleHillHeight(64, 128), oLegacySampleHeroStepHeight, 1e-4f);
    // Off the step southward: free over the entry, held by the border on
    // either side of it.
    const struct
    {
        float m_fX;
        bool m_bFree;
    } aCrossings[] = {{33.0f, true}, {32.0f, true}, {40.0f, false}, {30.6f, false}, {45.0f, false}};
    for (const auto& rCrossing : aCrossings)
    {
        CSCylinderContact oContact;
        const int iMove =
            oQueries.MoveCylinder(0.3f, 1.8f, {{rCrossing.m_fX, oLegacySampleHeroStepHeight, -19.0f}, {0, 0, -2.0f}}, oContact);
        EXPECT_EQ(iMove == CKCollisionQueries::MoveFree, rCrossing.m_bFree) << rCrossing.m_fX << ": " << iMove;
    }
    StopLegacyGame();
}
