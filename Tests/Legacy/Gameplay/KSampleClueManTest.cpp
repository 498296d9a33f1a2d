#include "KBonusTestHelpers.h"

#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/Game/KGameTestHelpers.h"
#include "Legacy/Gameplay/Heroes/CKGrpMecaCpntTorvik.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Interface/CKHkClueMan.h"
#include "Legacy/Gameplay/Mechanisms/CKGrpMeca.h"
#include "Tools/LegacyRecords/oLegacySampleClueMan.h"

#include <gtest/gtest.h>

// The sample level's clue man: loaded as the mechanism group's first hook
// with his talk and quest, his life in a bundle; the leader walking into
// his zone brings the shared model.
class KSampleClueManTest : public KLegacySampleTest
{
protected:
    void TearDown() override
    {
        if (m_pManager)
            KLevelObjectAccess::SetLevelObject(m_pManager, 1, nullptr);
        KLegacySampleTest::TearDown();
    }
    IKGameManager* m_pManager = nullptr;
};

TEST_F(KSampleClueManTest, TheSampleClueManTakesTheSharedModelWhenTheLeaderComesNear)
{
    WriteSample();
    ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
    m_pManager = dynamic_cast<IKGameManager*>(oGetLegacyYellowPages()->GetGameManager());
    ASSERT_NE(nullptr, m_pManager);
    auto* pMeca = dynamic_cast<CKGrpMeca*>(m_pManager->GetLevelObject(2));
    ASSERT_NE(nullptr, pMeca);
    auto* pClue = dynamic_cast<CKHkClueMan*>(pMeca->m_pFirstHook);
    ASSERT_NE(nullptr, pClue);
    EXPECT_EQ(pClue->m_vTalkLines.size(), 3u);
    EXPECT_FLOAT_EQ(pClue->m_vTalkLines[2].m_fLineTime, -1.0f);
    EXPECT_EQ(pClue->m_u32Target, oLegacySampleClueTarget);
    EXPECT_TRUE(pClue->IsQuestGiver());
    EXPECT_NE(pClue->m_u8State & CKHkClueMan::BCoinQuest, 0);
    auto* pHero = dynamic_cast<CKGrpMecaCpntTorvik*>(pMeca->m_apCpnt[0]);
    ASSERT_NE(nullptr, pHero);
    ASSERT_NE(nullptr, pHero->m_pNode);
    ASSERT_NE(nullptr, pClue->m_pLife);

    // The leader far away, then in the talk zone.
    CKGrpTrio oTrio;
    KBonusLeader oLeader;
    CSGLeaf oLeaderNode;
    oTrio.m_apHero[0] = &oLeader;
    oLeader.m_pNode = &oLeaderNode;
    SetNodeMatrixPosition(&oLeaderNode, {20.0f, 0.0f, 20.0f});
    GfxFrameGetWorldMatrix(oLeaderNode.GetFrame());
    KLevelObjectAccess::SetLevelObject(m_pManager, 1, &oTrio);
    // The harness steps the game loop without the game flow's level start:
    // the life (of no sector) is started as the level's start starts it.
    pClue->m_pLife->Start();
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(LegacyFrameStep());
    EXPECT_FALSE(pClue->HoldsModel());
    SetNodeMatrixPosition(&oLeaderNode, {2.0f, 0.0f, 1.0f});
    GfxFrameGetWorldMatrix(oLeaderNode.GetFrame());
    for (int i = 0; i < 5 && !pClue->HoldsModel(); ++i)
        ASSERT_TRUE(LegacyFrameStep());
    EXPECT_TRUE(pClue->HoldsModel());
    EXPECT_EQ(pHero->m_pNode->m_uFlags & CSGLeaf::FlagHidden, 0);
    const GfxVector3 vAt = dynamic_cast<CSGMovable*>(pHero->m_pNode)->GetFrame()->m_oModel.m_vPos;
    EXPECT_FLOAT_EQ(vAt.x, 2.0f);
    EXPECT_FLOAT_EQ(vAt.z, 2.0f);
}
