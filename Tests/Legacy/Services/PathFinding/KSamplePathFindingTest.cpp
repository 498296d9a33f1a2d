#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/Game/KGameTestHelpers.h"
#include "Legacy/Services/PathFinding/CKSrvPathFinding.h"
#include "Tools/LegacyRecords/oLegacySampleHeroes.h"

#include <gtest/gtest.h>

// The sample legacy level's two sectors: the running game's path-finding
// service plans an agent from behind the wall into the east sector through
// the portal, frame by frame.
class KSamplePathFindingTest : public KLegacyGameTest
{
};

TEST_F(KSamplePathFindingTest, TheRunningServicePlansAcrossTheSamplePortal)
{
    WriteSample();
    ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
    auto* pService = dynamic_cast<CKSrvPathFinding*>(oGetLegacyYellowPages()->GetPathFindingService());
    ASSERT_NE(nullptr, pService);
    // The two sample sectors' zones, then the heroes' ground's.
    ASSERT_EQ(3, pService->GetNodeCount());
    CSPFLocation oOnTheHeroesGround{{oLegacySampleHeroStart[0], 0.0f, oLegacySampleHeroStart[2]}, 0xFFFF};
    ASSERT_TRUE(pService->FindCell(oOnTheHeroesGround));
    EXPECT_EQ(2, oOnTheHeroesGround.m_uNode);
    EXPECT_TRUE(pService->IsOnWalkableCell(oOnTheHeroesGround, 0));
    const int iSlot = pService->AllocAgent({{-7.5f, 0.5f, 3.5f}, 0xFFFF}, {{6.5f, 0.5f, -3.5f}, 0xFFFF}, 2);
    ASSERT_GE(iSlot, 0);
    // The game loop's frames run the service from its run list.
    for (int i = 0; i < 4 && pService->GetAgent(iSlot)->m_uStatus != 0x002u; ++i)
        ASSERT_TRUE(LegacyFrameStep());
    ASSERT_EQ(0x002u, pService->GetAgent(iSlot)->m_uStatus);
    std::uint16_t uNode = 0xFFFF;
    KV3d vPoint{};
    std::uint32_t uStatus = 0;
    for (int i = 0; i < 50 && (uStatus = pService->GetNextWaypoint(iSlot, &uNode, vPoint)) == 0x002u; ++i)
    {
    }
    EXPECT_EQ(0x042u, uStatus);
    EXPECT_EQ(1, uNode);
    EXPECT_FLOAT_EQ(-0.5f, vPoint.x);
    pService->ResetAgent(iSlot);
    StopLegacyGame();
}
