#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/Game/KGameTestHelpers.h"
#include "Legacy/Gameplay/Bonuses/CKBonusCpnt.h"
#include "Legacy/Gameplay/Bonuses/CKGrpBonus.h"
#include "Legacy/Gameplay/Bonuses/CKHkBasicBonus.h"
#include "Legacy/Services/Beacon/CKSrvBeacon.h"
#include "Legacy/Graphics/Extensions/GfxParticleEx.h"
#include "Legacy/Scene/Effects/CParticlesNodeFx.h"
#include "Tools/LegacyRecords/oLegacySampleBonuses.h"
#include "Tools/LegacyRecords/oLegacySamplePickFx.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

// The sample level's coins: the bonus group, its pool of four over sector
// 1's eight coin beacons, and the life that places them.
class KSampleBonusesTest : public KLegacySampleTest
{
};

TEST_F(KSampleBonusesTest, TheSampleLevelsPoolShowsFourCoinsOnSectorOnesBeacons)
{
    WriteSample();
    ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
    CKGrpBonus* pGroup = KGetBonusGroup();
    ASSERT_NE(nullptr, pGroup);
    CKGrpBonusPool* pPool = pGroup->FindPool(0);
    ASSERT_NE(nullptr, pPool);
    EXPECT_EQ(oLegacySampleCoinKind, pPool->m_u32BeaconKind);
    int iCoins = 0;
    for (IKHook* p = pPool->m_pFirstHook; p; p = p->m_pNextHook)
        iCoins += dynamic_cast<CKHkBasicBonus*>(p) != nullptr;
    EXPECT_EQ(4, iCoins);
    // Sector 1 streams in on the loader thread within the first frames; then
    // the pool shows four coins on the first four of its eight beacons.
    const auto Shown = [pPool]() {
        int iShown = 0;
        for (IKHook* p = pPool->m_pFirstHook; p; p = p->m_pNextHook)
            if (auto* pCoin = dynamic_cast<CKHkBasicBonus*>(p); pCoin && pCoin->IsShown())
                ++iShown;
        return iShown;
    };
    for (int i = 0; i < 2000 && Shown() < 4; ++i)
    {
        ASSERT_TRUE(LegacyFrameStep());
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(4, Shown());
    for (IKHook* p = pPool->m_pFirstHook; p; p = p->m_pNextHook)
        if (auto* pCoin = dynamic_cast<CKHkBasicBonus*>(p))
        {
            EXPECT_NEAR(3.0f, pCoin->GetPosition().z, 1e-4f);
            EXPECT_LE(pCoin->GetPosition().x, 0.0f) << "one of the first four beacons";
        }
}

// Each coin pool names its pickup effect: a taken coin's world place
// becomes the node's one emission point and starts it; the scene walk
// clears the list, so the next coin taken after a frame emits at its own
// place.
TEST_F(KSampleBonusesTest, ATakenCoinStartsItsPoolsPickupEffectWhereItWas)
{
    WriteSample();
    ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
    CKGrpBonus* pGroup = KGetBonusGroup();
    ASSERT_NE(nullptr, pGroup);
    CKGrpBonusPool* pPool = pGroup->FindPool(0);
    ASSERT_NE(nullptr, pPool);
    CParticlesNodeFx* pFx = pPool->m_pPickFx;
    ASSERT_NE(nullptr, pFx);
    EXPECT_STREQ(oLegacySampleCoinPick, pFx->GetFxName());
    EXPECT_EQ(oLegacySampleCoinPickNumber, pFx->GetFxNumber());
    EXPECT_FALSE(pFx->IsActive());
    std::vector<CKHkBasicBonus*> vShown;
    for (int i = 0; i < 2000 && vShown.size() < 2; ++i)
    {
        ASSERT_TRUE(LegacyFrameStep());
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        vShown.clear();
        for (IKHook* p = pPool->m_pFirstHook; p; p = p->m_pNextHook)
            if (auto* pCoin = dynamic_cast<CKHkBasicBonus*>(p); pCoin && pCoin->IsShown())
                vShown.push_back(pCoin);
    }
    ASSERT_GE(vShown.size(), 2u);
    const GfxExPathHeader* pList = pFx->GetPointList();
    ASSERT_NE(nullptr, pList);
    for (std::size_t i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        const KV3d vAt = vShown[i]->GetWorldPosition();
        vShown[i]->Pick();
        EXPECT_TRUE(pFx->IsActive());
        ASSERT_EQ(1, pList->m_iCount);
        EXPECT_NEAR(vAt.x, pList->m_pPoints[0].x, 1e-4f);
        EXPECT_NEAR(vAt.y, pList->m_pPoints[0].y, 1e-4f);
        EXPECT_NEAR(vAt.z, pList->m_pPoints[0].z, 1e-4f);
        ASSERT_TRUE(LegacyFrameStep());
        EXPECT_EQ(0, pList->m_iCount) << "the walk clears the points";
    }
}
