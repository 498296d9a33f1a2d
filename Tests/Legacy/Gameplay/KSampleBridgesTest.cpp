#include "KBonusTestHelpers.h"

#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/Game/KGameTestHelpers.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Mechanisms/CKGrpMeca.h"
#include "Legacy/Gameplay/Mechanisms/CKHkPressionStone.h"
#include "Legacy/Gameplay/Mechanisms/CKHkTeleBridge.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Gameplay/Mechanisms/KMecaSwitchParts.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Scene/CSGMovable.h"
#include "Tools/LegacyRecords/oLegacySampleBridges.h"

#include <gtest/gtest.h>

// The sample level's pressure plate and telescopic bridge, loaded as hooks
// of the mechanism group and run by the game loop: the test lends the
// manager a heroes' group (the sample has no heroes) and starts the lives
// of no sector as the level's start would.
class KSampleBridgesTest : public KLegacySampleTest
{
protected:
    void TearDown() override
    {
        if (m_pManager)
            KLevelObjectAccess::SetLevelObject(m_pManager, 1, nullptr);
        KLegacySampleTest::TearDown();
    }
    template<class T>
    T* FindHook() const
    {
        int i = 0;
        for (IKHook* p = m_pMeca ? m_pMeca->m_pFirstHook : nullptr; p && i < 100; p = p->m_pNextHook, ++i)
            if (auto* pHook = dynamic_cast<T*>(p))
                return pHook;
        return nullptr;
    }
    // Frames until the condition holds (at most a_iFrames): the frames run,
    // -1 when the loop stops.
    template<class F>
    int RunUntil(F a_fDone, int a_iFrames)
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

TEST_F(KSampleBridgesTest, TheSamplePlateSinksUnderTheLeaderAndTheBridgeExtendsAndRetracts)
{
    WriteSample();
    ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
    m_pManager = dynamic_cast<IKGameManager*>(oGetLegacyYellowPages()->GetGameManager());
    ASSERT_NE(nullptr, m_pManager);
    m_pMeca = dynamic_cast<CKGrpMeca*>(m_pManager->GetLevelObject(2));
    ASSERT_NE(nullptr, m_pMeca);
    CKHkPressionStone* pPlate = FindHook<CKHkPressionStone>();
    CKHkTeleBridge* pBridge = FindHook<CKHkTeleBridge>();
    ASSERT_TRUE(pPlate && pBridge);
    ASSERT_NE(nullptr, pPlate->GetSlab());
    ASSERT_NE(nullptr, pPlate->m_pGround);
    EXPECT_TRUE(pPlate->m_u32Flags & CKHkPressionStone::FlagHeroPresses);
    ASSERT_EQ(int(oLegacySampleTeleBridgeSegments), pBridge->GetSegmentCount());
    EXPECT_EQ(CKHkTeleBridge::StateRetracted, pBridge->GetState());

    // The heroes stand on no ground.
    CKGrpTrio oTrio;
    KBonusLeader oLeader;
    CSGLeaf oLeaderNode;
    oTrio.m_apHero[0] = &oLeader;
    oLeader.m_pNode = &oLeaderNode;
    KLevelObjectAccess::SetLevelObject(m_pManager, 1, &oTrio);
    for (IKHkMeca* p : {static_cast<IKHkMeca*>(pPlate), static_cast<IKHkMeca*>(pBridge)})
    {
        ASSERT_NE(nullptr, p->m_pLife);
        p->m_pLife->Start();
    }
    ASSERT_EQ(5, RunUntil([] { return false; }, 5));
    EXPECT_EQ(CKHkPressionStone::StateUp, pPlate->GetState());
    EXPECT_EQ(0.0f, pPlate->GetHeight());

    // The leader steps onto the plate's ground: the slab sinks to the
    // bottom; off again, it comes back up.
    oLeader.StandOn(pPlate->m_pGround);
    ASSERT_EQ(1, RunUntil([] { return false; }, 1));
    EXPECT_EQ(CKHkPressionStone::StateBetween, pPlate->GetState());
    EXPECT_LT(pPlate->GetHeight(), 0.0f);
    EXPECT_GT(RunUntil([&] { return pPlate->GetState() == CKHkPressionStone::StateDown; }, 100), 0);
    EXPECT_EQ(CKHkPressionStone::StateDown, pPlate->GetState());
    EXPECT_FLOAT_EQ(-oLegacySamplePlateDepth, pPlate->GetHeight());
    oLeader.StandOn(nullptr);
    EXPECT_GT(RunUntil([&] { return pPlate->GetState() == CKHkPressionStone::StateUp; }, 100), 0);
    EXPECT_EQ(0.0f, pPlate->GetHeight());

    // The bridge extends: each segment slides out of the one before, the
    // grounds on; the last one stands the three depths out.
    for (int i = 0; i < pBridge->GetSegmentCount(); ++i)
    {
        EXPECT_EQ(oLegacySampleTeleBridgeDepths[0], CKHkTeleBridge::GetDepth(pBridge->m_aSegments[i])) << i;
        EXPECT_FALSE(KMecaCollisionOn(pBridge->m_aSegments[i].m_pGround)) << i;
    }
    EXPECT_EQ(0, pBridge->OnMessage(0x0901, nullptr));
    ASSERT_EQ(1, RunUntil([] { return false; }, 1));
    const CKHkTeleBridge::SSegment& rLast = pBridge->m_aSegments[oLegacySampleTeleBridgeSegments - 1];
    EXPECT_EQ(oLegacySampleTeleBridgeDepths[0], CKHkTeleBridge::GetDepth(rLast));
    EXPECT_GT(RunUntil([&] { return pBridge->GetState() == CKHkTeleBridge::StateExtended; }, 300), 0);
    ASSERT_EQ(CKHkTeleBridge::StateExtended, pBridge->GetState());
    for (int i = 0; i < pBridge->GetSegmentCount(); ++i)
    {
        EXPECT_EQ(oLegacySampleTeleBridgeDepths[1], CKHkTeleBridge::GetDepth(pBridge->m_aSegments[i])) << i;
        EXPECT_TRUE(KMecaCollisionOn(pBridge->m_aSegments[i].m_pGround)) << i;
    }
    // The nodes stand outside the scene graph: their world matrices are
    // brought up to date from the bridge's node down.
    ASSERT_NE(nullptr, pBridge->m_pNode->GetFrame());
    GfxFrameMarkDirty(pBridge->m_pNode->GetFrame());
    const GfxMatrix* pWorld = GfxFrameGetWorldMatrix(rLast.m_pSlider->GetFrame());
    ASSERT_NE(nullptr, pWorld);
    EXPECT_FLOAT_EQ(oLegacySampleTeleBridgeAt[2] + 3.0f * oLegacySampleTeleBridgeDepths[1], pWorld->m_vPos.z);
    EXPECT_FLOAT_EQ(oLegacySampleTeleBridgeAt[0], pWorld->m_vPos.x);
    // The flaps settle flat.
    EXPECT_GT(RunUntil([&] { return rLast.m_fFlapAngle == 0.0f; }, 300), -1);
    EXPECT_EQ(0.0f, rLast.m_fFlapAngle);

    // And retracts, the grounds off at the end.
    EXPECT_EQ(0, pBridge->OnMessage(0x0900, nullptr));
    EXPECT_GT(RunUntil([&] { return pBridge->GetState() == CKHkTeleBridge::StateRetracted; }, 300), 0);
    ASSERT_EQ(CKHkTeleBridge::StateRetracted, pBridge->GetState());
    for (int i = 0; i < pBridge->GetSegmentCount(); ++i)
    {
        EXPECT_EQ(oLegacySampleTeleBridgeDepths[0], CKHkTeleBridge::GetDepth(pBridge->m_aSegments[i])) << i;
        EXPECT_EQ(CKHkTeleBridge::FoldedAngle, pBridge->m_aSegments[i].m_fFlapAngle) << i;
        EXPECT_FALSE(KMecaCollisionOn(pBridge->m_aSegments[i].m_pGround)) << i;
    }
}
