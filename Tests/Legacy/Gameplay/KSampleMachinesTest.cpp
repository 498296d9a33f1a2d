// The sample level's projectiles and war machines: the projectile service
// runs its three kinds in the level's frames, the catapult lobs its balls at
// a leader within its range ring (and not at the heroes' start), a broken
// crate's debris flies and lands on the ground, and the boss machine loses
// a side to hits on its weak points.
#include "KBonusTestHelpers.h"

#include "Kernel/Math/oRandom.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/Game/KGameTestHelpers.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Gameplay/Enemies/CKHkBoss.h"
#include "Legacy/Gameplay/Enemies/CKHkCatapult.h"
#include "Legacy/Gameplay/Enemies/CKProjectileTypeBallisticPFX.h"
#include "Legacy/Gameplay/Enemies/CKProjectileTypeScrap.h"
#include "Legacy/Gameplay/Enemies/CKSrvProjectiles.h"
#include "Legacy/Gameplay/Heroes/CKGrpMecaCpntTorvik.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Heroes/CKProjectileTypeTorvikBomb.h"
#include "Legacy/Gameplay/Mechanisms/CKCrateCpnt.h"
#include "Legacy/Gameplay/Mechanisms/CKGrpMeca.h"
#include "Legacy/Gameplay/Mechanisms/CKHkCrate.h"
#include "Legacy/Gameplay/Mechanisms/CKHkRollingStone.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Gameplay/Water/CKHkWaterFx.h"
#include "Legacy/Scene/Effects/CTrailNodeFx.h"
#include "Legacy/Services/PathFinding/CKFlaggedPath.h"
#include "Legacy/Services/PathFinding/IKPath.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Tools/LegacyRecords/oLegacySampleCrates.h"
#include "Tools/LegacyRecords/oLegacySampleHeroes.h"
#include "Tools/LegacyRecords/oLegacySampleMachines.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <thread>

namespace
{
// A hook that counts the 0x4603 the boss sends an attacker's owner.
class KMachineAttacker : public KBonusLeader
{
public:
    int OnMessage(int a_iMessage, void*) override
    {
        m_iScored += a_iMessage == CKHkBoss::MessageHitScored ? 1 : 0;
        return 0;
    }
    int m_iScored = 0;
};

// The level's frames last 0.02 s, whatever the machine's load makes of
// real time.
struct KMachineFixedFrames
{
    float (*m_pfnReal)() = KGetLegacyGameLayer().m_pfnFrameTime;
    KMachineFixedFrames() { KGetLegacyGameLayer().m_pfnFrameTime = [] { return 0.02f; }; }
    ~KMachineFixedFrames() { KGetLegacyGameLayer().m_pfnFrameTime = m_pfnReal; }
};

class KSampleMachinesTest : public KLegacySampleTest
{
protected:
    void TearDown() override
    {
        if (m_pManager)
            KLevelObjectAccess::SetLevelObject(m_pManager, 1, m_pHeroes);
        m_oTrio.m_apHero[0] = nullptr;
        m_oLeader.m_pNode = nullptr;
        m_pLeaderNode.reset();
        KLegacySampleTest::TearDown();
    }
    // Loads the sample, starts the machines' lives as a level start does
    // and lends the game manager a heroes' group whose leader the test
    // places (the sample's own heroes move by themselves).
    void StartSample()
    {
        oSRand(1);
        WriteSample();
        ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
        m_pManager = dynamic_cast<IKGameManager*>(oGetLegacyYellowPages()->GetGameManager());
        ASSERT_NE(nullptr, m_pManager);
        m_pService = Object<CKSrvProjectiles>(1, 13);
        m_pScrap = Object<CKProjectileTypeScrap>(12, 77);
        m_pCatapult = Object<CKHkCatapult>(2, 130);
        m_pBoss = Object<CKHkBoss>(2, 177);
        ASSERT_TRUE(m_pService && m_pScrap && m_pCatapult && m_pBoss);
        ASSERT_TRUE(m_pCatapult->m_pLife && m_pBoss->m_pLife);
        m_pCatapult->m_pLife->Start();
        m_pBoss->m_pLife->Start();
        m_pHeroes = m_pManager->GetLevelObject(1);
        m_oTrio.m_apHero[0] = &m_oLeader;
        // The node has a frame only while the graphics library runs.
        m_pLeaderNode = std::make_unique<CSGLeaf>();
        m_oLeader.m_pNode = m_pLeaderNode.get();
        PlaceLeader({oLegacySampleHeroStart[0], oLegacySampleHeroStart[1], oLegacySampleHeroStart[2]});
        KLevelObjectAccess::SetLevelObject(m_pManager, 1, &m_oTrio);
    }
    void PlaceLeader(const KV3d& a_rAt)
    {
        KTrioPlaceLeader(m_oTrio, a_rAt);
    }
    static ::testing::AssertionResult Frames(int a_iCount)
    {
        for (int i = 0; i < a_iCount; ++i)
            if (!LegacyFrameStep())
                return ::testing::AssertionFailure() << "frame " << i << " failed";
        return ::testing::AssertionSuccess();
    }

    IKGameManager* m_pManager = nullptr;
    IKBaseClass* m_pHeroes = nullptr;
    CKSrvProjectiles* m_pService = nullptr;
    CKProjectileTypeScrap* m_pScrap = nullptr;
    CKHkCatapult* m_pCatapult = nullptr;
    CKHkBoss* m_pBoss = nullptr;
    CKGrpTrio m_oTrio;
    KBonusLeader m_oLeader;
    std::unique_ptr<CSGLeaf> m_pLeaderNode;
};

TEST_F(KSampleMachinesTest, TheServiceRunsTheSampleKindsAndTheCatapultLobsAtALeaderInItsRange)
{
    StartSample();
    // The service's kinds in the record's order with their pools; the
    // shots' trail has a strip per shot.
    const CKSrvProjectiles& s = *m_pService;
    ASSERT_EQ(3, s.GetKindCount());
    EXPECT_EQ(static_cast<IKProjectileType*>(m_pScrap), s.GetKind(0));
    auto* pShots = dynamic_cast<CKProjectileTypeBallisticPFX*>(s.GetKind(1));
    auto* pBombs = dynamic_cast<CKProjectileTypeTorvikBomb*>(s.GetKind(2));
    ASSERT_TRUE(pShots && pBombs);
    EXPECT_EQ(oLegacySampleScrapPool, m_pScrap->GetCapacity());
    EXPECT_EQ(oLegacySampleShotPool, pShots->GetCapacity());
    EXPECT_EQ(oLegacySampleBombPool, pBombs->GetCapacity());
    ASSERT_NE(nullptr, pShots->m_pTrail);
    EXPECT_EQ(std::uint32_t(oLegacySampleShotPool), pShots->m_pTrail->GetStripCount());
    // The catapult's parts and its debris kind.
    CKHkCatapult& c = *m_pCatapult;
    EXPECT_EQ(static_cast<IKProjectileType*>(m_pScrap), c.m_pDebrisKind);
    EXPECT_NE(nullptr, dynamic_cast<CKHkWaterFx*>(c.m_pSplashPool)) << "the river's splashes";
    ASSERT_TRUE(c.m_pBodyVolume && c.m_pArmNode && c.m_pBlastNode);
    EXPECT_EQ(static_cast<IKBaseClass*>(&c), c.m_pBodyVolume->m_pOwner);
    for (CSGLeaf* p : c.m_apBallNodes)
        ASSERT_NE(nullptr, p);

    // It works in sector 1 only; the heroes' start is out of its reach.
    ASSERT_TRUE(RunUntilSectorLoaded(oLegacySampleCatapultSector));
    KMachineFixedFrames oFixed;
    ASSERT_TRUE(Frames(100));
    EXPECT_FALSE(c.m_u8CatapultFlags & CKHkCatapult::FlagInRange);
    EXPECT_EQ(0, c.m_u8BallsRising | c.m_u8BallsFalling);
    EXPECT_EQ(0, c.m_u8NextBall);

    // A leader 6 from its base, within the ring: it aims at him, throws
    // ball 0 after its reload, the ball comes down on him and blasts there.
    const auto& b = oLegacySampleCatapultBase;
    const KV3d vTarget{b[0], 0.0f, b[2] + 6.0f};
    PlaceLeader(vTarget);
    ASSERT_TRUE(Frames(1));
    EXPECT_TRUE(c.m_u8CatapultFlags & CKHkCatapult::FlagInRange);
    EXPECT_NEAR(1.0f, c.m_v3Aim.z, 0.05f) << "the leader is north of it";
    int iFrames = 0;
    for (; iFrames < 200 && !(c.m_u8BallsRising & 1); ++iFrames)
        ASSERT_TRUE(Frames(1));
    ASSERT_TRUE(c.m_u8BallsRising & 1);
    EXPECT_GT(iFrames, 40) << "after the second of reload";
    EXPECT_EQ(1, c.m_u8NextBall);
    for (int i = 0; i < 200 && !(c.m_u8BallsFalling & 1); ++i)
        ASSERT_TRUE(Frames(1));
    ASSERT_TRUE(c.m_u8BallsFalling & 1);
    for (int i = 0; i < 200 && !(c.m_u8BallsBlast & 1); ++i)
        ASSERT_TRUE(Frames(1));
    ASSERT_TRUE(c.m_u8BallsBlast & 1) << "the ball met the heroes' ground";
    const GfxMatrix* pBlast = KMecaNodeMatrix(c.m_pBlastNode);
    ASSERT_NE(nullptr, pBlast);
    EXPECT_NEAR(vTarget.x, pBlast->m_vPos.x, 0.5f);
    EXPECT_NEAR(vTarget.z, pBlast->m_vPos.z, 0.5f);
    EXPECT_NEAR(0.0f, pBlast->m_vPos.y, 0.5f);

    // The leader walks off: it stops throwing and its balls come home.
    PlaceLeader({oLegacySampleHeroStart[0], oLegacySampleHeroStart[1], oLegacySampleHeroStart[2]});
    ASSERT_TRUE(Frames(300));
    EXPECT_FALSE(c.m_u8CatapultFlags & CKHkCatapult::FlagInRange);
    EXPECT_EQ(0, c.m_u8BallsRising | c.m_u8BallsFalling | (c.m_u8BallsBlast & 0x0F));
    EXPECT_TRUE(c.m_u8CatapultFlags & CKHkCatapult::FlagSpheresBack);
}

TEST_F(KSampleMachinesTest, ABrokenCratesDebrisFliesAndLandsOnTheGround)
{
    StartSample();
    auto* pMeca = dynamic_cast<CKGrpMeca*>(m_pManager->GetLevelObject(2));
    ASSERT_NE(nullptr, pMeca);
    auto* pMecaCpnt = dynamic_cast<CKGrpMecaCpntTorvik*>(pMeca->m_apCpnt[0]);
    ASSERT_NE(nullptr, pMecaCpnt);
    CKCrateCpnt* pCpnt = pMecaCpnt->m_apCrateCpnts[0];
    ASSERT_TRUE(pCpnt && pCpnt->m_pCrateGroup);
    EXPECT_EQ(static_cast<IKProjectileType*>(m_pScrap), pCpnt->m_pScrap);
    EXPECT_EQ(oLegacySampleCrateScrap, pCpnt->m_u8ScrapCount);
    auto* pStone = Object<CKHkRollingStone>(2, 126);
    ASSERT_NE(nullptr, pStone);
    EXPECT_EQ(static_cast<IKProjectileType*>(m_pScrap), pStone->m_pDebris) << "the stone's debris too";
    std::vector<CKHkCrate*> vStacks;
    for (IKHook* p = pCpnt->m_pCrateGroup->m_pFirstHook; p && vStacks.size() < 10; p = p->m_pNextHook)
        if (auto* pStack = dynamic_cast<CKHkCrate*>(p))
        {
            vStacks.push_back(pStack);
            ASSERT_NE(nullptr, pStack->m_pLife);
            pStack->m_pLife->Start();
        }
    // The crates grow on their beacons once sector 1 is in.
    CKHkCrate* pOne = nullptr;
    for (int i = 0; i < 2000 && !pOne; ++i)
    {
        ASSERT_TRUE(LegacyFrameStep());
        for (CKHkCrate* p : vStacks)
            pOne = p->IsPlaced() && p->GetCount() == 1 ? p : pOne;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_NE(nullptr, pOne);
    GfxFrameGetWorldMatrix(GfxFrameMarkDirty(pOne->m_apPiece[0]->GetFrame()));
    const GfxVector3 vCrate = pOne->m_pNode->GetFrame()->m_oModel.m_vPos;
    KMachineFixedFrames oFixed;
    ASSERT_TRUE(Frames(5));
    ASSERT_EQ(0, m_pScrap->GetLiveCount());

    // A hit breaks it: three pieces fly from it.
    CKBoundingSphere oHitter;
    oHitter.m_uKindMask = 1u << 1;
    CSCollisionPair oPair;
    oPair.m_pFirst = dynamic_cast<IKBoundingVolume*>(pOne->m_apPiece[0]);
    oPair.m_pSecond = &oHitter;
    ASSERT_NE(nullptr, oPair.m_pFirst);
    CSPairContactLink oLink{nullptr, &oPair};
    EXPECT_EQ(0, pCpnt->OnMessage(CKSrvCollision::MessagePairContacts, &oLink));
    EXPECT_FALSE(pOne->IsPlaced());
    ASSERT_EQ(oLegacySampleCrateScrap, m_pScrap->GetLiveCount());
    ASSERT_TRUE(Frames(1));
    float fHighest = -1.0f;
    for (std::uint8_t i = 0; i < m_pScrap->GetLiveCount(); ++i)
    {
        const CSScrapProjectile* p = m_pScrap->GetScrap(i);
        EXPECT_FALSE(p->m_pNode->m_uFlags & CSGLeaf::FlagHidden) << "a flying piece is shown";
        fHighest = std::max(fHighest, p->m_v3Position.y);
    }
    EXPECT_GT(fHighest, float(vCrate.y)) << "thrown upwards";

    // They come down under gravity and end where they meet the ground (the
    // level's flat ground at 0), hidden again.
    int iFrames = 0;
    for (; iFrames < 300 && m_pScrap->GetLiveCount() > 0; ++iFrames)
        ASSERT_TRUE(Frames(1));
    EXPECT_EQ(0, m_pScrap->GetLiveCount());
    EXPECT_GT(iFrames, 5) << "they flew";
    int iLanded = 0;
    for (std::uint8_t i = 0; i < m_pScrap->GetCapacity(); ++i)
    {
        const CSScrapProjectile* p = m_pScrap->GetScrap(i);
        EXPECT_TRUE(p->m_pNode->m_uFlags & CSGLeaf::FlagHidden);
        if (p->m_fAge <= 0.0f)
            continue;
        ++iLanded;
        EXPECT_NEAR(0.0f, p->m_v3Position.y, 0.5f) << "piece " << int(i);
        EXPECT_LT(std::hypot(p->m_v3Position.x - vCrate.x, p->m_v3Position.z - vCrate.z), 6.0f) << int(i);
    }
    EXPECT_EQ(oLegacySampleCrateScrap, iLanded);
}

TEST_F(KSampleMachinesTest, TheBossLosesASideToHitsOnItsTwoWeakPoints)
{
    StartSample();
    CKHkBoss& b = *m_pBoss;
    EXPECT_EQ(CKHkBoss::StateDormant, b.GetState());
    EXPECT_EQ(2, b.PresentSides());
    ASSERT_TRUE(b.m_pPath && b.m_pPath->m_pPath);
    EXPECT_NEAR(10.0f, b.m_pPath->m_pPath->GetLength(), 1e-3f);
    EXPECT_EQ(static_cast<IKProjectileType*>(m_pScrap), b.m_oShots[1].m_pKind);
    for (int i : {0, 1, 4, 5})
    {
        IKBoundingVolume* pHit = b.m_oWeakPoints[std::size_t(i)].m_pHitVolume;
        ASSERT_NE(nullptr, pHit) << i;
        EXPECT_EQ(static_cast<IKBaseClass*>(&b), pHit->m_pOwner);
        EXPECT_EQ(3, pHit->m_uKindCode);
        EXPECT_EQ(oLegacySampleBossWeakPointHits, b.m_oWeakPoints[std::size_t(i)].m_u8Hits);
    }
    // Its debris lands on the heroes' step, in sector 1.
    ASSERT_TRUE(RunUntilSectorLoaded(1));
    KMachineFixedFrames oFixed;
    ASSERT_TRUE(Frames(3));
    EXPECT_EQ(CKHkBoss::StateDormant, b.GetState()) << "it waits for its start";

    // Its shield opens; an attack volume strikes side 0's two weak points,
    // two hits each, two updates apart.
    b.OnMessage(CKHkBoss::MessageShield, nullptr);
    ASSERT_EQ(CKHkBoss::StateShield, b.GetState());
    KMachineAttacker oAttacker;
    CKBoundingSphere oAttack;
    oAttack.m_pOwner = &oAttacker;
    const std::uint8_t uScrapBefore = m_pScrap->GetLiveCount();
    for (int i : {0, 1})
        for (int n = 0; n < oLegacySampleBossWeakPointHits; ++n)
        {
            CSCollisionPair oPair;
            oPair.m_pFirst = b.m_oWeakPoints[std::size_t(i)].m_pHitVolume;
            oPair.m_pSecond = &oAttack;
            CSPairContactLink oLink{nullptr, &oPair};
            EXPECT_EQ(0, b.OnMessage(CKHkBoss::MessageContacts, &oLink));
            ASSERT_TRUE(Frames(2));
        }
    EXPECT_EQ(4, oAttacker.m_iScored);
    EXPECT_EQ(0, b.m_oWeakPoints[0].m_u8Hits);
    EXPECT_EQ(0, b.m_oWeakPoints[1].m_u8Hits);
    // Side 0 has fallen and thrown its debris; side 2 stands, the machine
    // fights on.
    EXPECT_EQ(1, b.m_i8Phase);
    EXPECT_TRUE(b.m_oSides[0].m_pNode->m_uFlags & CSGLeaf::FlagHidden);
    EXPECT_FALSE(b.m_oSides[2].m_pNode->m_uFlags & CSGLeaf::FlagHidden);
    EXPECT_EQ(oLegacySampleBossWeakPointHits, b.m_oWeakPoints[4].m_u8Hits);
    EXPECT_NE(CKHkBoss::StateDefeated, b.GetState());
    EXPECT_NE(CKHkBoss::StateDone, b.GetState());
    EXPECT_GT(m_pScrap->GetLiveCount(), uScrapBefore) << "its debris flies";
}
} // namespace
