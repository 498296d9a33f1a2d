#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/Game/KGameTestHelpers.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKGrpTorvikCheckpoint.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Heroes/CKHkTorvikCheckpoint.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Legacy/Gameplay/Heroes/IKHkTrio.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Tools/LegacyRecords/oLegacySampleCheckpoints.h"
#include "Tools/LegacyRecords/oLegacySampleTorvik.h"

#include <gtest/gtest.h>

#include <array>

// The sample level's checkpoint stone, zone and restart beacons on the
// legacy loop of the Torvik game (its manager keeps the player records), at
// 0.02 s a frame.
class KSampleCheckpointsTest : public KLegacySampleTest
{
protected:
    static void Place(IKHkTrio* a_pHero, const std::array<float, 3>& a_rAt)
    {
        a_pHero->m_vPosition = {a_rAt[0], a_rAt[1], a_rAt[2]};
        a_pHero->ApplyToNode();
        a_pHero->m_pNode->UpdateWorldMatrix();
    }
};

TEST_F(KSampleCheckpointsTest, TheLeaderReachesTheStoneAndARestartBringsTheHeroesBackToIt)
{
    for (const auto& rFile : oBuildLegacySampleTorvikGame())
        WriteFile(rFile.first, rFile.second);
    ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
    auto* pManager = dynamic_cast<CKTorvikGameManager*>(oGetLegacyYellowPages()->GetGameManager());
    ASSERT_NE(nullptr, pManager);
    pManager->SetNextLevel(1);
    ASSERT_TRUE(pManager->ChangeLevel());
    CKHkTorvikCheckpoint* pStone = Object<CKHkTorvikCheckpoint>(2, 193);
    CKGrpTorvikCheckpoint* pGroup = Object<CKGrpTorvikCheckpoint>(4, 75);
    auto* pTrio = dynamic_cast<CKGrpTrio*>(KMecaHeroesGroup());
    ASSERT_TRUE(pStone && pGroup);
    ASSERT_EQ(pGroup, pStone->m_pCheckpointGroup);
    ASSERT_NE(nullptr, pStone->m_pNode);
    EXPECT_FLOAT_EQ(oLegacySampleCheckpointRadius, pGroup->m_fZoneRadius);
    CKTorvikPlayer* pPlayer = pManager->GetCurrentPlayer();
    ASSERT_NE(nullptr, pPlayer);
    ASSERT_NE(nullptr, pTrio);
    IKHkTrio* apHeroes[3] = {pTrio->GetHero(0), pTrio->GetHero(1), pTrio->GetHero(2)};
    for (IKHkTrio* p : apHeroes)
        ASSERT_TRUE(p && p->m_pNode);

    // The stone stands at its beacon; the heroes' start is outside its zone.
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE(LegacyFrameStep());
    ASSERT_NE(nullptr, pStone->m_pNode->GetFrame());
    const GfxVector3 vStone = pStone->m_pNode->GetFrame()->m_oModel.m_vPos;
    EXPECT_FLOAT_EQ(oLegacySampleStonePoint[0], vStone.x);
    EXPECT_FLOAT_EQ(oLegacySampleStonePoint[2], vStone.z);
    EXPECT_EQ(0, pStone->m_u8CheckpointId);
    EXPECT_EQ(0, pPlayer->m_u8CheckpointNumber);
    EXPECT_EQ(CKHkTorvikCheckpoint::StateIdle, pStone->GetState());
    EXPECT_FALSE(pManager->IsCheckpointReached(1, 0));

    // The leader in the stone's zone: the checkpoint's number and the
    // restart beacons fill the player record.
    Place(apHeroes[0], {oLegacySampleStonePoint[0], 0.0f, oLegacySampleStonePoint[2] + 2.0f});
    ASSERT_TRUE(LegacyFrameStep());
    EXPECT_EQ(oLegacySampleStoneNumber, pPlayer->m_u8CheckpointNumber);
    EXPECT_EQ(1, pPlayer->m_u8CheckpointLevel);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(oLegacySampleRestartPoints[std::size_t(i)][0], pPlayer->m_av3RestartPos[i].x) << i;
        EXPECT_FLOAT_EQ(oLegacySampleRestartPoints[std::size_t(i)][2], pPlayer->m_av3RestartPos[i].z) << i;
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(3.14159265f / 2.0f, pPlayer->m_afRestartHeading[i]) << i;

    // Struck: it activates, marks the chapter's checkpoint and stays lit.
    EXPECT_EQ(1, pStone->OnMessage(CKHkTorvikCheckpoint::MessageActivate, nullptr));
    for (int i = 0; i < 10 && pStone->GetState() != CKHkTorvikCheckpoint::StateActivated; ++i)
        ASSERT_TRUE(LegacyFrameStep());
    EXPECT_EQ(CKHkTorvikCheckpoint::StateActivated, pStone->GetState());
    EXPECT_TRUE(pManager->IsCheckpointReached(1, 0));
    EXPECT_EQ(0, pPlayer->m_iLastCheckpoint);

    // The zone elsewhere changes the number; it keeps the nearest restart
    // beacons, which are the stone's.
    Place(apHeroes[0], {oLegacySampleZonePoint[0], 0.0f, oLegacySampleZonePoint[2] - 1.0f});
    ASSERT_TRUE(LegacyFrameStep());
    EXPECT_EQ(oLegacySampleZoneNumber, pPlayer->m_u8CheckpointNumber);
    EXPECT_FLOAT_EQ(oLegacySampleRestartPoints[0][0], pPlayer->m_av3RestartPos[0].x);
    EXPECT_EQ(CKHkTorvikCheckpoint::StateActivated, pStone->GetState());

    // A restart of the loop brings each hero back to his restart beacon,
    // facing +x.
    KGetGameLoop()->Restart();
    for (int i = 0; i < 3; ++i)
    {
        const auto& rAt = oLegacySampleRestartPoints[std::size_t(i)];
        EXPECT_NEAR(rAt[0], apHeroes[i]->m_vPosition.x, 1e-4f) << i;
        EXPECT_NEAR(rAt[2], apHeroes[i]->m_vPosition.z, 1e-4f) << i;
        EXPECT_NEAR(1.0f, apHeroes[i]->m_vFacing.x, 1e-4f) << i;
    }
    ASSERT_TRUE(LegacyFrameStep());
    EXPECT_TRUE(pManager->IsCheckpointReached(1, 0));
    EXPECT_EQ(CKHkTorvikCheckpoint::StateActivated, pStone->GetState());
    StopLegacyGame();
}
