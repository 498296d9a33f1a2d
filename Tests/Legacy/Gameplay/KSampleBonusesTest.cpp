#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/Game/KGameTestHelpers.h"
#include "Legacy/Gameplay/Bonuses/CKBonusCpnt.h"
#include "Legacy/Gameplay/Bonuses/CKGrpBonus.h"
#include "Legacy/Gameplay/Bonuses/CKHkBasicBonus.h"
#include "Legacy/Services/Beacon/CKSrvBeacon.h"
#include "Tools/LegacyRecords/oLegacySampleBonuses.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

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
