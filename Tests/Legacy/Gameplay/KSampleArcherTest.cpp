#include "KMecaTestHelpers.h"
#include "KTrioTestHero.h"

#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/Game/KGameTestHelpers.h"
#include "Legacy/Gameplay/Enemies/CKEnemyCpnt.h"
#include "Legacy/Gameplay/Enemies/CKGrpEnemy.h"
#include "Legacy/Gameplay/Enemies/CKGrpSquad.h"
#include "Legacy/Gameplay/Enemies/CKHkEnemyLife.h"
#include "Legacy/Gameplay/Enemies/CKHkRomanArcher.h"
#include "Legacy/Gameplay/Enemies/CKProjectileTypeBallisticPFX.h"
#include "Legacy/Gameplay/Enemies/KEnemyGameLayer.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Tools/LegacyRecords/oLegacySampleArcher.h"
#include "Tools/LegacyRecords/oLegacySampleSoldiers.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// The sample's archer, its squad, life and component from LVL001, and a
// heroes' group the test lends the manager (the sample has no heroes).
class KSampleArcherTest : public KLegacySampleTest
{
protected:
    void SetUp() override
    {
        KLegacySampleTest::SetUp();
        KGetEnemyGameLayer() = KEnemyGameLayer{};
    }
    void TearDown() override
    {
        if (m_pManager)
            KLevelObjectAccess::SetLevelObject(m_pManager, 1, nullptr);
        m_oLeader.m_pNode = nullptr;
        m_pLeaderNode.reset();
        KGetEnemyGameLayer() = KEnemyGameLayer{};
        KLegacySampleTest::TearDown();
    }

    IKGameManager* m_pManager = nullptr;
    CKGrpTrio m_oTrio;
    KTrioTestHero m_oLeader;
    std::unique_ptr<CSGLeaf> m_pLeaderNode;
};
} // namespace

// Taken from its pool by its squad and started, the archer keeps its post while the
// heroes' leader is away, and shoots the sample's ballistic shots at the
// leader once within its range: the series' arrows leave one by one.
TEST_F(KSampleArcherTest, TheArcherAtItsPostShootsTheLeaderOnlyWithinItsRange)
{
    WriteSample();
    ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
    m_pManager = dynamic_cast<IKGameManager*>(oGetLegacyYellowPages()->GetGameManager());
    ASSERT_NE(nullptr, m_pManager);
    auto* pArcher = Object<CKHkRomanArcher>(2, 95);
    auto* pCpnt = Object<CKRomanArcherCpnt>(6, 17);
    auto* pShots = Object<CKProjectileTypeBallisticPFX>(12, 80);
    ASSERT_TRUE(pArcher && pCpnt && pShots);
    auto* pLife = dynamic_cast<CKHkEnemyLife*>(pArcher->m_pLife);
    ASSERT_NE(nullptr, pLife);
    // Waiting in its pool, without a component, until its squad takes it.
    auto* pPool = dynamic_cast<CKGrpPoolSquad*>(pArcher->m_pGroup);
    ASSERT_NE(nullptr, pPool);
    EXPECT_EQ(pArcher, pPool->GetFirstHook());
    EXPECT_EQ(nullptr, pArcher->m_pCpnt);
    auto* pGroup = dynamic_cast<CKGrpEnemy*>(pPool->m_pParent);
    ASSERT_NE(nullptr, pGroup);
    auto* pSquad = dynamic_cast<CKGrpSquad*>(pGroup->m_pFirstChild);
    ASSERT_NE(nullptr, pSquad);
    ASSERT_EQ(1u, pSquad->m_vPools.size());
    EXPECT_EQ(pPool, pSquad->m_vPools[0].m_pPool);
    EXPECT_EQ(pCpnt, pSquad->m_vPools[0].m_pCpnt);
    EXPECT_EQ(nullptr, pSquad->m_pFirstHook);
    EXPECT_EQ(pShots, pArcher->m_pArrowKind);
    ASSERT_NE(nullptr, pArcher->m_pArrowNode);
    EXPECT_EQ(oLegacySampleArcherRange, pCpnt->m_fShootingRange);
    EXPECT_EQ(oLegacySampleArcherShots, pCpnt->m_u8ShotsPerSeries);
    EXPECT_EQ(oLegacySampleArcherAt[0], pArcher->m_oSquadSlot.m_v3Place.x);
    // Drawn as a soldier in the scene, hidden until its squad takes it.
    const auto* pSoldier = dynamic_cast<const CAnimatedNode*>(pArcher->m_pNode);
    ASSERT_NE(nullptr, pSoldier);
    EXPECT_EQ(int(oLegacySampleSoldierRig().m_vBones.size()), pSoldier->GetBoneCount());
    EXPECT_NE(nullptr, pSoldier->m_pParent);
    EXPECT_NE(0u, pSoldier->m_uFlags & CSGLeaf::FlagHidden);

    m_oTrio.m_apHero[0] = &m_oLeader;
    m_pLeaderNode = std::make_unique<CSGLeaf>();
    m_oLeader.m_pNode = m_pLeaderNode.get();
    KTrioPlaceLeader(m_oTrio, {20.0f, 0.0f, 20.0f});
    KLevelObjectAccess::SetLevelObject(m_pManager, 1, &m_oTrio);

    // The squad's first step brings it into play on its component, at the
    // squad's place.
    KMecaTestTime oTime;
    pSquad->Update(&oTime.Step(0.05f));
    EXPECT_EQ(pArcher, pSquad->m_pFirstHook);
    EXPECT_EQ(pSquad, pArcher->m_pGroup);
    EXPECT_EQ(pCpnt, pArcher->m_pCpnt);
    EXPECT_EQ(nullptr, pPool->GetFirstHook());
    EXPECT_EQ(0u, pSoldier->m_uFlags & CSGLeaf::FlagHidden);
    pLife->Start();
    // Posed by the soldiers' clips: a drawn soldier without a clip has no
    // pose.
    ASSERT_NE(nullptr, pArcher->m_pSoldierAnims);
    pLife->Update(&oTime.Step(0.05f));
    EXPECT_NE(nullptr, pSoldier->m_pCurrent);
    // Away: nothing is loosed.
    for (int i = 0; i < 50; ++i)
        pLife->Update(&oTime.Step(0.05f));
    EXPECT_EQ(0, pShots->GetLiveCount());
    EXPECT_EQ(0u, pArcher->GetPhase());
    // Within the range (5.5 in front of the post): the series flies.
    KTrioPlaceLeader(m_oTrio, {oLegacySampleArcherAt[0], 0.0f, oLegacySampleArcherAt[2] + 5.5f});
    int iLaunches = 0;
    int iLive = 0;
    int iFirst = -1;
    for (int i = 0; i < 140; ++i)
    {
        pLife->Update(&oTime.Step(0.05f));
        if (pShots->GetLiveCount() > iLive)
        {
            iLaunches += pShots->GetLiveCount() - iLive;
            if (iFirst < 0)
                iFirst = i;
        }
        iLive = pShots->GetLiveCount();
    }
    // The first arrow waits for the draw and the nock, each played out in
    // the soldiers' clips, and for the aim; a series of three and the next
    // series' start fit in the seven seconds.
    const float fDrawAndNock =
        3.0f * oLegacySampleSoldierClipDurations[std::uint32_t(oESampleSoldierClip::Walk)];
    EXPECT_GE(float(iFirst + 1) * 0.05f, fDrawAndNock + oLegacySampleArcherAimTime) << iFirst;
    EXPECT_GE(iLaunches, int(oLegacySampleArcherShots));
    EXPECT_LE(iLaunches, 2 * oLegacySampleArcherShots) << iLaunches;
    pLife->Stop();
    pArcher->m_pCpnt = nullptr;
}
