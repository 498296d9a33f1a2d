#include "KBonusTestHelpers.h"

#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/Game/KGameTestHelpers.h"
#include "Legacy/Gameplay/Enemies/CKGrpSquad.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Mechanisms/CKGrpMeca.h"
#include "Legacy/Gameplay/Mechanisms/CKHkDrawbridge.h"
#include "Legacy/Gameplay/Mechanisms/CKHkLifter.h"
#include "Legacy/Gameplay/Mechanisms/CKHkLightPillar.h"
#include "Legacy/Gameplay/Mechanisms/CKHkRollingStone.h"
#include "Legacy/Gameplay/Mechanisms/CKHkTurnstile.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Services/Collision/KCollisionMeshes.h"
#include "Legacy/Services/PathFinding/CKFlaggedPath.h"
#include "Tools/LegacyRecords/oLegacySampleMovers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// The sample level's moving mechanisms, loaded as hooks of the mechanism
// group and run by the game loop: the test lends the manager a heroes'
// group (the sample has no heroes) and starts the lives of no sector as the
// level's start would.
class KSampleMoversTest : public KLegacySampleTest
{
protected:
    void TearDown() override
    {
        if (m_pManager)
            KLevelObjectAccess::SetLevelObject(m_pManager, 1, nullptr);
        KLegacySampleTest::TearDown();
    }
    template <class T> std::vector<T*> Hooks() const
    {
        std::vector<T*> v;
        int i = 0;
        for (IKHook* p = m_pMeca ? m_pMeca->m_pFirstHook : nullptr; p && i < 100; p = p->m_pNextHook, ++i)
            if (auto* pHook = dynamic_cast<T*>(p))
                v.push_back(pHook);
        return v;
    }
    // Frames until the condition holds (at most a_iFrames); the frames run.
    template <class F> int RunUntil(F a_fDone, int a_iFrames)
    {
        int i = 0;
        for (; i < a_iFrames && !a_fDone(); ++i)
            if (!LegacyFrameStep())
                return -1;
        return i;
    }

    IKGameManager* m_pManager = nullptr;
    CKGrpMeca* m_pMeca = nullptr;
};

TEST_F(KSampleMoversTest, TheSampleMoversRollTurnRiseAndLightInTheGameLoop)
{
    WriteSample();
    ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
    m_pManager = dynamic_cast<IKGameManager*>(oGetLegacyYellowPages()->GetGameManager());
    ASSERT_NE(nullptr, m_pManager);
    m_pMeca = dynamic_cast<CKGrpMeca*>(m_pManager->GetLevelObject(2));
    ASSERT_NE(nullptr, m_pMeca);
    const auto vStones = Hooks<CKHkRollingStone>();
    const auto vTurnstiles = Hooks<CKHkTurnstile>();
    const auto vBridges = Hooks<CKHkDrawbridge>();
    const auto vLifts = Hooks<CKHkLifter>();
    const auto vPillars = Hooks<CKHkLightPillar>();
    ASSERT_EQ(1u, vStones.size());
    ASSERT_EQ(1u, vTurnstiles.size());
    ASSERT_EQ(1u, vBridges.size());
    ASSERT_EQ(1u, vLifts.size());
    ASSERT_EQ(2u, vPillars.size());
    CKHkRollingStone& rStone = *vStones[0];
    CKHkTurnstile& rTurnstile = *vTurnstiles[0];
    CKHkDrawbridge& rBridge = *vBridges[0];
    CKHkLifter& rLift = *vLifts[0];
    ASSERT_NE(nullptr, rStone.m_pPath);
    ASSERT_NE(nullptr, rLift.m_pSquad);
    ASSERT_NE(nullptr, rLift.m_pGround);
    EXPECT_FLOAT_EQ(oLegacySamplePillarTuning[2], m_pMeca->m_afAux[2]);
    ASSERT_NE(nullptr, m_pMeca->m_apSpinNode[0]);
    ASSERT_NE(nullptr, m_pMeca->m_apSpinNode[1]);

    // The heroes stand far away, on no ground.
    CKGrpTrio oTrio;
    KBonusLeader oLeader;
    CSGLeaf oLeaderNode;
    oTrio.m_apHero[0] = &oLeader;
    oLeader.m_pNode = &oLeaderNode;
    KTrioPlaceLeader(oTrio, {20.0f, 0.0f, 20.0f});
    SetNodeMatrixPosition(&oLeaderNode, {20.0f, 0.0f, 20.0f});
    GfxFrameGetWorldMatrix(oLeaderNode.GetFrame());
    KLevelObjectAccess::SetLevelObject(m_pManager, 1, &oTrio);
    for (IKHkMeca* p :
         std::vector<IKHkMeca*>{&rStone, &rTurnstile, &rBridge, &rLift, vPillars[0], vPillars[1]})
    {
        ASSERT_NE(nullptr, p->m_pLife);
        p->m_pLife->Start();
    }

    // The stone rolls once activated: down its path, its node its radius
    // above it; it bounces at the low end and comes to rest on the way back.
    EXPECT_EQ(CKHkRollingStone::StateRolling, rStone.GetState());
    ASSERT_EQ(30, RunUntil([] { return false; }, 30));
    const GfxVector3 vRolled = KMecaNodeMatrix(rStone.m_pNode)->m_vPos;
    const float fCursor = rStone.m_pPath->m_fCursor;
    EXPECT_GT(fCursor, 0.5f);
    EXPECT_GT(vRolled.x, oLegacySampleStonePath[0][0]);
    EXPECT_LT(vRolled.y, oLegacySampleStonePath[0][1] + oLegacySampleStoneRadius);
    EXPECT_NEAR(oLegacySampleStonePath[0][2], vRolled.z, 1e-4f);
    bool bBack = false;
    const int iRolled = RunUntil(
        [&]
        {
            bBack = bBack || rStone.m_fSpeed < 0.0f;
            return rStone.GetState() != CKHkRollingStone::StateRolling;
        },
        2000);
    EXPECT_LT(iRolled, 2000);
    EXPECT_TRUE(bBack);
    EXPECT_EQ(CKHkRollingStone::StateStopped, rStone.GetState());
    EXPECT_GT(rStone.m_pPath->m_fCursor, fCursor);

    // A push message turns the turnstile's rotating part until the push is
    // spent.
    auto* pTurning = dynamic_cast<CSGBranch*>(rTurnstile.m_pNode);
    ASSERT_NE(nullptr, pTurning);
    ASSERT_NE(nullptr, pTurning->m_pFirstChild);
    EXPECT_EQ(0, rTurnstile.OnMessage(0x0996, nullptr));
    EXPECT_FLOAT_EQ(oLegacySampleTurnstilePush, rTurnstile.m_fToTurn);
    ASSERT_EQ(10, RunUntil([] { return false; }, 10));
    EXPECT_GT(rTurnstile.m_fAngle, 0.5f);
    EXPECT_NEAR(std::cos(rTurnstile.m_fAngle), KMecaNodeMatrix(pTurning->m_pFirstChild)->m_vRight.x, 1e-4f);
    EXPECT_LT(RunUntil([&] { return rTurnstile.m_fToTurn == 0.0f; }, 500), 500);

    // Told to go to its end, the drawbridge lowers its deck there.
    auto* pDeck = dynamic_cast<CSGBranch*>(rBridge.m_pNode);
    ASSERT_NE(nullptr, pDeck);
    ASSERT_NE(nullptr, pDeck->m_pFirstChild);
    EXPECT_NEAR(1.0f, KMecaNodeMatrix(pDeck->m_pFirstChild)->m_vUp.z, 1e-4f);
    EXPECT_EQ(0, rBridge.OnMessage(0x0999, nullptr));
    EXPECT_LT(RunUntil([&] { return rBridge.m_fAngle == rBridge.m_fAngleB; }, 500), 500);
    EXPECT_FLOAT_EQ(oLegacySampleBridgeAngles[1], rBridge.m_fAngle);
    EXPECT_FLOAT_EQ(1.0f, KMecaNodeMatrix(pDeck->m_pFirstChild)->m_vUp.y);

    // With the heroes on its ground the lift rises to the height its squad
    // allows (one member of one left: half way), then all the way once the
    // squad is gone; left, it sinks back.
    rLift.m_pSquad->m_u16SquadFlags = CKGrpSquad::FlagInPlay;
    CSSquadPool oPool;
    oPool.m_au8Counters[0] = 1;
    oPool.m_u16Taken = 1;
    rLift.m_pSquad->m_vPools = {oPool};
    oLeader.StandOn(rLift.m_pGround);
    oLeader.m_pCarrierGround = rLift.m_pGround;
    const float fHalf = 0.5f * (oLegacySampleLiftHeights[0] + oLegacySampleLiftHeights[1]);
    ASSERT_EQ(300, RunUntil([] { return false; }, 300));
    EXPECT_EQ(CKHkLifter::StateRising, rLift.GetState());
    EXPECT_NEAR(fHalf, KMecaNodeMatrix(rLift.m_pPlatform)->m_vPos.y, 0.02f);
    rLift.m_pSquad->m_vPools[0].m_au8Counters[0] = 0;
    EXPECT_LT(RunUntil([&] { return rLift.GetState() == CKHkLifter::StateUp; }, 1000), 1000);
    EXPECT_FLOAT_EQ(oLegacySampleLiftHeights[1], KMecaNodeMatrix(rLift.m_pPlatform)->m_vPos.y);
    EXPECT_FLOAT_EQ(oLegacySampleLiftHeights[1], KMecaNodeMatrix(rLift.m_pColumn)->m_vUp.y);
    oLeader.StandOn(nullptr);
    oLeader.m_pCarrierGround = nullptr;
    EXPECT_LT(RunUntil([&] { return rLift.GetState() == CKHkLifter::StateDown; }, 1000), 1000);
    EXPECT_FLOAT_EQ(oLegacySampleLiftHeights[0], KMecaNodeMatrix(rLift.m_pPlatform)->m_vPos.y);

    // A pillar lit takes the group's beams and grows to the full height;
    // lighting the other fades it and hands the beams over.
    CKHkLightPillar& rFirst = *vPillars[0];
    CKHkLightPillar& rSecond = *vPillars[1];
    EXPECT_EQ(CKHkLightPillar::StateDark, rFirst.GetState());
    EXPECT_EQ(0, rFirst.OnMessage(0x0900, nullptr));
    EXPECT_LT(RunUntil([&] { return rFirst.GetState() == CKHkLightPillar::StateLit; }, 500), 500);
    EXPECT_FLOAT_EQ(oLegacySamplePillarTuning[2], rFirst.GetHeight());
    EXPECT_EQ(rFirst.m_pNode, m_pMeca->m_apSpinNode[0]->m_pParent);
    EXPECT_EQ(rFirst.m_pNode, m_pMeca->m_apSpinNode[1]->m_pParent);
    EXPECT_EQ(0, rSecond.OnMessage(0x0900, nullptr));
    EXPECT_EQ(CKHkLightPillar::StateFading, rFirst.GetState());
    EXPECT_LT(RunUntil([&] { return rSecond.GetState() == CKHkLightPillar::StateLit; }, 500), 500);
    EXPECT_EQ(CKHkLightPillar::StateDark, rFirst.GetState());
    EXPECT_EQ(rSecond.m_pNode, m_pMeca->m_apSpinNode[0]->m_pParent);
    EXPECT_FLOAT_EQ(oLegacySamplePillarTuning[2], rSecond.GetHeight());
}
