#include "KBonusTestHelpers.h"

#include "Legacy/Core/KLegacyGameLayer.h"

#include "Kernel/Math/oRandom.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/Game/KGameTestHelpers.h"
#include "Legacy/Gameplay/Bonuses/CKGrpBonus.h"
#include "Legacy/Gameplay/Bonuses/CKHkBasicBonus.h"
#include "Legacy/Gameplay/Heroes/CKGrpMecaCpntTorvik.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Mechanisms/CKCrateCpnt.h"
#include "Legacy/Gameplay/Mechanisms/CKGrpMeca.h"
#include "Legacy/Gameplay/Mechanisms/CKHkCrate.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Tools/LegacyRecords/oLegacySampleCrates.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace
{
// The sample has no heroes: the test lends the game manager a heroes'
// group (its first level object) for the time of the test.
} // namespace

// The sample level's crates: the mechanism group and its component drive
// the crate component over sector 1's three crate beacons, and a contact
// breaks a crate whose bonus flies to the leader.
class KSampleCratesTest : public KLegacySampleTest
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

TEST_F(KSampleCratesTest, AContactBreaksASampleCrateAndItsBonusFliesToTheLeaderAndIsCollectedOnce)
{
    // The throws draw from the shared random sequence: it starts afresh,
    // whatever ran before in this process.
    oSRand(1);
    WriteSample();
    ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
    m_pManager = dynamic_cast<IKGameManager*>(oGetLegacyYellowPages()->GetGameManager());
    ASSERT_NE(nullptr, m_pManager);
    auto* pMeca = dynamic_cast<CKGrpMeca*>(m_pManager->GetLevelObject(2));
    ASSERT_NE(nullptr, pMeca);
    auto* pMecaCpnt = dynamic_cast<CKGrpMecaCpntTorvik*>(pMeca->m_apCpnt[0]);
    ASSERT_NE(nullptr, pMecaCpnt);
    CKCrateCpnt* pCpnt = pMecaCpnt->m_apCrateCpnts[0];
    ASSERT_NE(nullptr, pCpnt);
    ASSERT_NE(nullptr, pCpnt->m_pCrateGroup);
    std::vector<CKHkCrate*> vStacks;
    for (IKHook* p = pCpnt->m_pCrateGroup->m_pFirstHook; p && vStacks.size() < 10; p = p->m_pNextHook)
        if (auto* pStack = dynamic_cast<CKHkCrate*>(p))
            vStacks.push_back(pStack);
    ASSERT_EQ(std::size_t(oLegacySampleCrateStacks), vStacks.size());

    // The leader stands by the middle beacon (one crate, one bonus).
    CKGrpTrio oTrio;
    KBonusLeader oLeader;
    CSGLeaf oLeaderNode;
    oTrio.m_apHero[0] = &oLeader;
    oLeader.m_pNode = &oLeaderNode;
    KTrioPlaceLeader(oTrio, {0.0f, 0.5f, -3.0f});
    SetNodeMatrixPosition(&oLeaderNode, {0.0f, 0.5f, -3.0f});
    GfxFrameGetWorldMatrix(oLeaderNode.GetFrame());
    KLevelObjectAccess::SetLevelObject(m_pManager, 1, &oTrio);

    // This harness steps the game loop without starting it (the game flow
    // would start the life service at the level's start): the stacks' lives
    // (of no sector) are started as the level's start starts them.
    for (CKHkCrate* p : vStacks)
    {
        ASSERT_NE(nullptr, p->m_pLife);
        p->m_pLife->Start();
    }
    // Sector 1 streams in within the first frames; the pass then grows a
    // stack of two and one of one crate on the first two beacons (the third
    // holds none).
    const auto Crates = [&vStacks]() {
        int n = 0;
        for (CKHkCrate* p : vStacks)
            n += p->IsPlaced() ? p->GetCount() : 0;
        return n;
    };
    for (int i = 0; i < 2000 && Crates() < 3; ++i)
    {
        ASSERT_TRUE(LegacyFrameStep());
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(3, Crates());
    CKHkCrate* pOne = nullptr;
    for (CKHkCrate* p : vStacks)
        if (p->GetCount() == 1)
            pOne = p;
    ASSERT_NE(nullptr, pOne);
    const std::uint32_t uBeacon = pOne->m_u32BeaconId;
    EXPECT_EQ(1u, KCrateBeaconState(uBeacon, CKCrateCpnt::StateCrates));
    EXPECT_EQ(1u, KCrateBeaconState(uBeacon, CKCrateCpnt::StateBonuses));
    const GfxVector3 vAt = pOne->m_pNode->GetFrame()->m_oModel.m_vPos;
    EXPECT_NEAR(0.0f, vAt.x, 1e-4f);
    EXPECT_NEAR(-3.0f, vAt.z, 1e-4f);

    // The crates' bonus pool: two free coins.
    CKGrpBonusPool* pPool = KGetBonusGroup() ? KGetBonusGroup()->FindPool(oLegacySampleCrateBonusKind) : nullptr;
    ASSERT_NE(nullptr, pPool);
    ASSERT_EQ(nullptr, pPool->m_pMoving);

    // A contact of something that breaks crates (kind bit 1: the kind-3
    // crates take such hits alone) with the crate breaks it: the beacon's
    // counts drop to none and one coin of the crates' pool is thrown.
    // The stacks' branches are not in the scene graph, so nothing updates
    // their world matrices: take the crate's as the scene would (marked
    // changed first: the game loop's frames have already dropped their
    // change marks, and the coin would start from a stale world matrix).
    GfxFrameGetWorldMatrix(GfxFrameMarkDirty(pOne->m_apPiece[0]->GetFrame()));
    CKBoundingSphere oHitter;
    oHitter.m_uKindMask = 1u << 1;
    CSCollisionPair oPair;
    oPair.m_pFirst = dynamic_cast<IKBoundingVolume*>(pOne->m_apPiece[0]);
    oPair.m_pSecond = &oHitter;
    ASSERT_NE(nullptr, oPair.m_pFirst);
    CSPairContactLink oLink{nullptr, &oPair};
    EXPECT_EQ(0, pCpnt->OnMessage(CKSrvCollision::MessagePairContacts, &oLink));
    EXPECT_EQ(0u, KCrateBeaconState(uBeacon, CKCrateCpnt::StateCrates));
    EXPECT_EQ(0u, KCrateBeaconState(uBeacon, CKCrateCpnt::StateBonuses));
    EXPECT_FALSE(pOne->IsPlaced());
    auto* pCoin = dynamic_cast<CKHkBasicBonus*>(pPool->m_pMoving);
    ASSERT_NE(nullptr, pCoin);
    const KV3d vSpawn = pCoin->GetWorldPosition();
    EXPECT_NEAR(0.0f, vSpawn.x, 1e-4f) << "thrown from the crate";
    EXPECT_NEAR(-3.0f, vSpawn.z, 1e-4f) << "thrown from the crate";
    EXPECT_EQ(nullptr, pCoin->m_pNextPooled);

    // It flies to the leader and is collected once: it leaves the moving
    // list for the free list a single time and stays there. The flight runs
    // on frames of 0.02 s, whatever the machine's load makes of real time.
    struct SFixedFrames
    {
        float (*m_pfnReal)() = KGetLegacyGameLayer().m_pfnFrameTime;
        SFixedFrames() { KGetLegacyGameLayer().m_pfnFrameTime = [] { return 0.02f; }; }
        ~SFixedFrames() { KGetLegacyGameLayer().m_pfnFrameTime = m_pfnReal; }
    } oFixedFrames;
    bool bAttracted = false;
    int iCollected = 0;
    bool bMoving = true;
    for (int i = 0; i < 600; ++i)
    {
        // Once the coin rests on the ground the leader walks up to it.
        if (i == 60)
        {
            const KV3d vCoin = pCoin->GetWorldPosition();
            EXPECT_LT(std::fabs(vCoin.z + 3.0f), 2.5f) << "thrown from the crate's beacon";
            KTrioPlaceLeader(oTrio, {vCoin.x + 0.5f, 0.5f, vCoin.z});
            SetNodeMatrixPosition(&oLeaderNode, {vCoin.x + 0.5f, 0.5f, vCoin.z});
            GfxFrameGetWorldMatrix(oLeaderNode.GetFrame());
        }
        ASSERT_TRUE(LegacyFrameStep());
        bAttracted = bAttracted || pCoin->m_pTarget == &oLeader;
        const bool bNow = pPool->m_pMoving == pCoin;
        iCollected += bMoving && !bNow ? 1 : 0;
        bMoving = bNow;
        if (iCollected > 0 && i > 160)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(bAttracted);
    EXPECT_EQ(1, iCollected);
    EXPECT_FALSE(pCoin->IsShown());
    int iFree = 0;
    for (IKHkBonus* p = pPool->m_pFree; p && iFree < 10; p = p->m_pNextPooled)
        iFree += p == pCoin ? 1 : 0;
    EXPECT_EQ(1, iFree);
    // The other stack keeps its two crates.
    EXPECT_EQ(2, Crates());
}
