#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/Game/KGameTestHelpers.h"
#include "Legacy/Core/KCallRecord.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKHkTorvikShop.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Tools/LegacyRecords/oLegacySampleShop.h"
#include "Tools/LegacyRecords/oLegacySampleTorvik.h"

#include <gtest/gtest.h>

#include <vector>

// The sample level's merchant on the legacy loop of the Torvik game (its
// manager keeps the player records), at 0.02 s a frame.
class KSampleShopTest : public KLegacySampleTest
{
};

TEST_F(KSampleShopTest, TheSampleShopStandsAtItsBeaconAndSellsAHeart)
{
    for (const auto& rFile : oBuildLegacySampleTorvikGame())
        WriteFile(rFile.first, rFile.second);
    ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
    auto* pManager = dynamic_cast<CKTorvikGameManager*>(oGetLegacyYellowPages()->GetGameManager());
    ASSERT_NE(nullptr, pManager);
    pManager->SetNextLevel(1);
    ASSERT_TRUE(pManager->ChangeLevel());
    CKHkTorvikShop* pShop = Object<CKHkTorvikShop>(2, 172);
    ASSERT_NE(nullptr, pShop);
    ASSERT_NE(nullptr, pShop->m_pNode);
    ASSERT_GE(pShop->m_iMenuIndex, 0);
    CKTorvikPlayer* pPlayer = pManager->GetCurrentPlayer();
    ASSERT_NE(nullptr, pPlayer);

    // The kind's turn comes within the beacon cycle: the keeper stands at
    // the beacon.
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE(LegacyFrameStep());
    ASSERT_NE(nullptr, pShop->m_pNode->GetFrame());
    const GfxVector3 vAt = pShop->m_pNode->GetFrame()->m_oModel.m_vPos;
    EXPECT_FLOAT_EQ(oLegacySampleShopX, vAt.x);
    EXPECT_FLOAT_EQ(oLegacySampleShopZ, vAt.z);
    EXPECT_EQ(oLegacySampleShopItems, pShop->m_u16BeaconData);
    EXPECT_EQ(CKHkTorvikShop::StateIdle, pShop->GetShopState());

    // The hero who took the offer is there: the shop opens and lists its
    // three items.
    pPlayer->m_uMoney = 80;
    pPlayer->m_u8Hearts = 3;
    pPlayer->m_u8Health = 15;
    // None of the one-time items bought yet.
    pPlayer->m_uProgressB &= ~0x3Fu;
    CKHkTorvikShop::s_bBuyRequest = CKHkTorvikShop::s_bCancelRequest = false;
    KTakeRecordedCalls();
    EXPECT_EQ(0, pShop->OnMessage(CKHkTorvikShop::MessageOpen, nullptr));
    for (int i = 0; i < 10 && pShop->GetShopState() != CKHkTorvikShop::StateBrowsing; ++i)
        ASSERT_TRUE(LegacyFrameStep());
    ASSERT_EQ(CKHkTorvikShop::StateBrowsing, pShop->GetShopState());
    ASSERT_EQ(3, pShop->m_u8ItemCount);
    EXPECT_EQ(3, pShop->GetItem(1));

    // The heart: the money goes, one heart more, the health with it.
    pShop->SelectItem(1);
    CKHkTorvikShop::s_bBuyRequest = true;
    ASSERT_TRUE(LegacyFrameStep());
    EXPECT_EQ(80u - std::uint32_t(oLegacySampleShopPrices[1]), pPlayer->m_uMoney);
    EXPECT_EQ(4, pPlayer->m_u8Hearts);
    EXPECT_EQ(15 + oLegacySampleShopAmount, pPlayer->m_u8Health);
    // The one-time item is too dear now: refused, nothing taken.
    pShop->SelectItem(2);
    CKHkTorvikShop::s_bBuyRequest = true;
    ASSERT_TRUE(LegacyFrameStep());
    EXPECT_EQ(80u - std::uint32_t(oLegacySampleShopPrices[1]), pPlayer->m_uMoney);
    EXPECT_EQ(0u, pPlayer->m_uProgressB & 1u);

    // Leaving closes the shop and gives the world back.
    CKHkTorvikShop::s_bCancelRequest = true;
    for (int i = 0; i < 20 && pShop->GetShopState() != CKHkTorvikShop::StateIdle; ++i)
        ASSERT_TRUE(LegacyFrameStep());
    EXPECT_EQ(CKHkTorvikShop::StateIdle, pShop->GetShopState());
    EXPECT_FALSE(pManager->GetGameFlag(CKTorvikGameManager::FlagShopOpen));
    EXPECT_FALSE(pManager->IsGameplaySuspended());
    StopLegacyGame();
}
