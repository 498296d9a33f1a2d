#include "KMecaTestHelpers.h"

#include "Legacy/Core/Game/KGameTestHelpers.h"
#include "Legacy/Gameplay/Enemies/CKGrpSquad.h"
#include "Legacy/Gameplay/Enemies/CKHkEnemyLife.h"
#include "Legacy/Gameplay/Enemies/CKHkMobileTower.h"
#include "Legacy/Gameplay/Enemies/CKMobileTowerCpnt.h"
#include "Legacy/Gameplay/Enemies/KEnemyGameLayer.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Heroes/IKHkTrio.h"
#include "Legacy/Gameplay/Mechanisms/CKHkHearth.h"
#include "Legacy/Scene/CNode.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Legacy/Services/Collision/KCollisionRecords.h"
#include "Legacy/Services/PathFinding/CKSrvPathFinding.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Gameplay/Enemies/CKHkJumpingRoman.h"
#include "Legacy/Gameplay/Enemies/CKJumpingRomanCpnt.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"
#include "KTrioTestHero.h"
#include "Tools/LegacyRecords/oLegacySampleRomans.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
bool RomansHidden(const CSGLeaf* a_pLeaf)
{
    return a_pLeaf && (a_pLeaf->m_uFlags & CSGLeaf::FlagHidden) != 0;
}
} // namespace

// The sample level's Roman kinds: loaded with LVL001, each in a squad of
// its own with its life and its kind's component; lent the component, the
// siege tower lights the hearth riding on it, turns its top towards the
// heroes' leader and loses a side under its blows.
class KSampleRomansTest : public KLegacySampleTest
{
protected:
    void SetUp() override
    {
        KLegacySampleTest::SetUp();
        KGetEnemyGameLayer() = KEnemyGameLayer{};
    }
    void TearDown() override
    {
        KGetEnemyGameLayer() = KEnemyGameLayer{};
        KLegacySampleTest::TearDown();
    }
};

TEST_F(KSampleRomansTest, TheSampleTowerLightsItsPassengerTurnsToTheLeaderAndLosesASide)
{
    using T = CKHkMobileTower;
    WriteSample();
    ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
    ASSERT_TRUE(RunUntilSectorLoaded(1));
    auto* pTower = Object<CKHkMobileTower>(2, 176);
    auto* pCpnt = Object<CKMobileTowerCpnt>(6, 26);
    auto* pTrio = Object<CKGrpTrio>(4, 12);
    ASSERT_TRUE(pTower && pCpnt && pTrio) << !!pTower << !!pCpnt << !!pTrio;
    auto* pLife = dynamic_cast<CKHkEnemyLife*>(pTower->m_pLife);
    auto* pSquad = dynamic_cast<CKGrpSquad*>(pTower->m_pGroup);
    auto* pHearth = dynamic_cast<CKHkHearth*>(pTower->m_pPassenger);
    ASSERT_TRUE(pLife && pSquad && pHearth) << !!pLife << !!pSquad << !!pHearth;
    EXPECT_EQ(pTower, pSquad->m_pFirstHook);
    EXPECT_EQ(nullptr, pTower->m_pCpnt);
    EXPECT_EQ(oLegacySampleTowerThreshold, pCpnt->m_u8SideThreshold);
    EXPECT_EQ(oLegacySampleTowerTurnRate, pCpnt->m_fTurnRate);
    EXPECT_EQ(1u, pCpnt->m_u8TowerFlags & 1u);

    // Prepared: the arms, the arm ends and the pieces hang on the body; the
    // second and third pieces of each side are turned a third of a turn
    // each way; the left arm faces the other way.
    auto* pBody = dynamic_cast<CSGBranch*>(pTower->m_pBody);
    ASSERT_NE(nullptr, pBody);
    ASSERT_TRUE(pTower->m_pLeftArm && pTower->m_pRightArm && pTower->m_pLeftArmEnd && pTower->m_pRightArmEnd);
    for (CSGLeaf* p : {pTower->m_pLeftArm, pTower->m_pRightArm, pTower->m_pLeftArmEnd, pTower->m_pRightArmEnd})
        EXPECT_EQ(pBody, p->m_pParent);
    for (std::size_t i = 0; i < 3; ++i)
    {
        ASSERT_TRUE(pTower->m_apLeftPieces[i] && pTower->m_apRightPieces[i]) << i;
        EXPECT_EQ(pBody, pTower->m_apLeftPieces[i]->m_pParent) << i;
        EXPECT_NEAR(i == 0 ? 1.0f : -0.5f, KMecaNodeMatrix(pTower->m_apRightPieces[i])->m_vUp.y, 1e-5f) << i;
    }
    EXPECT_NEAR(-1.0f, KMecaNodeMatrix(pTower->m_pLeftArm)->m_vRight.x, 1e-5f);
    ASSERT_NE(nullptr, pTower->m_pSounds);
    EXPECT_EQ(11u, pTower->m_pSounds->GetCount());
    ASSERT_TRUE(pTower->m_pLeftSideVolume && pTower->m_pRightSideVolume && pTower->m_pBodyVolume);
    EXPECT_EQ(pTower, pTower->m_pLeftSideVolume->m_pOwner);
    EXPECT_EQ(3, pTower->m_pLeftSideVolume->m_uKindCode);

    // Lent and brought into play as a squad does (its life started, then
    // respawned), in the squad mode that faces the heroes' leader: hidden,
    // then shown with the hearth lit on its seat.
    pTower->m_pCpnt = pCpnt;
    pLife->Start();
    EXPECT_TRUE(RomansHidden(pTower->m_pBody));
    pTower->Restart();
    pTower->m_uSquadWord = 5;
    // Its squad place: where it stands, facing +z.
    pTower->m_oSquadSlot.m_v3Place = {oLegacySampleTowerAt[0], oLegacySampleTowerAt[1], oLegacySampleTowerAt[2]};
    pTower->m_oSquadSlot.m_v3Face = {0.0f, 0.0f, 1.0f};
    EXPECT_FALSE(RomansHidden(pTower->m_pBody));
    EXPECT_TRUE(RomansHidden(pTower->m_pLeftRing));
    EXPECT_EQ(4 * oLegacySampleTowerThreshold, pTower->m_u8LeftHits);
    EXPECT_EQ(pBody, pHearth->m_pNode->m_pParent);
    EXPECT_FLOAT_EQ(oLegacySampleTowerSeatHeight, KMecaNodeMatrix(pHearth->m_pNode)->m_vPos.y);
    EXPECT_TRUE(pHearth->IsLit());

    // The leader 8 to the tower's right, beyond its reaches: the top turns
    // from +z to +x.
    IKHkTrio* pHero = dynamic_cast<IKHkTrio*>(pTrio->GetLeader());
    ASSERT_NE(nullptr, pHero);
    const KV3d vAt = {oLegacySampleTowerAt[0], oLegacySampleTowerAt[1], oLegacySampleTowerAt[2]};
    const KV3d vHero = {vAt.x + 8.0f, vAt.y, vAt.z};
    pHero->m_vPosition = vHero;
    KTrioPlaceLeader(*pTrio, vHero);
    KMecaTestTime oTime;
    const auto fnRun = [&](float a_fSeconds) {
        for (float f = 0.0f; f < a_fSeconds; f += 0.05f)
        {
            ASSERT_TRUE(LegacyFrameStep());
            KTrioPlaceLeader(*pTrio, vHero);
            pLife->Update(&oTime.Step(0.05f));
        }
    };
    EXPECT_NEAR(1.0f, KMecaNodeMatrix(pBody)->m_vAt.z, 1e-4f);
    fnRun(0.2f);
    const float fEarly = KMecaNodeMatrix(pBody)->m_vAt.x;
    EXPECT_GT(fEarly, 0.05f);
    EXPECT_LT(fEarly, 0.9f);
    fnRun(2.0f);
    EXPECT_NEAR(1.0f, KMecaNodeMatrix(pBody)->m_vAt.x, 1e-3f);
    EXPECT_EQ(0u, pTower->m_uEnemyFlags & T::FlagSwinging);
    EXPECT_NEAR(vAt.z, pTower->m_v3Position.z, 0.05f);
    // A squad place 2 ahead: the tower rolls there.
    pTower->m_oSquadSlot.m_v3Place.z = vAt.z + 2.0f;
    fnRun(3.0f);
    EXPECT_NEAR(vAt.z + 2.0f, pTower->m_v3Position.z, 0.3f);
    EXPECT_NEAR(vAt.z + 2.0f, KMecaNodeMatrix(pTower->m_pNode)->m_vPos.z, 0.3f);

    // Four blows of the leader's fist on the left side, apart by more than
    // the attacker memory: the three pieces break at 3, 2 and 1 and the
    // side falls at 0; the right side stands.
    CKBoundingSphere oFist;
    oFist.m_pOwner = pHero;
    const auto fnStrike = [&] {
        CSCollisionPair oPair;
        oPair.m_pFirst = &oFist;
        oPair.m_pSecond = pTower->m_pLeftSideVolume;
        CSPairContactLink oLink;
        oLink.m_pPair = &oPair;
        pTower->OnMessage(CKSrvCollision::MessagePairContacts, &oLink);
    };
    for (int i = 0; i < 4; ++i)
    {
        fnStrike();
        fnRun(0.2f);
        EXPECT_EQ(3 - i, pTower->m_u8LeftHits) << i;
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(k <= i, RomansHidden(pTower->m_apLeftPieces[std::size_t(k)])) << i << " " << k;
        EXPECT_EQ(i == 3, !pTower->SideStands(true)) << i;
    }
    EXPECT_TRUE(RomansHidden(pTower->m_pLeftArm));
    EXPECT_TRUE(RomansHidden(pTower->m_pLeftArmEnd));
    EXPECT_FALSE(RomansHidden(pTower->m_pRightArm));
    EXPECT_TRUE(pTower->SideStands(false));
    EXPECT_EQ(4 * oLegacySampleTowerThreshold, pTower->m_u8RightHits);
    EXPECT_EQ(pCpnt->m_u8SideCode, pTower->m_u8BreakCode);
    EXPECT_EQ(0u, pTower->m_uEnemyFlags & T::FlagDestroyed);

    // The right side falls the same way; then three blows on the body
    // destroy the tower, which sinks and is gone 2.5 s later, leaving the
    // hearth on the ground where its cells are blocked.
    auto* pPaths = dynamic_cast<CKSrvPathFinding*>(oGetLegacyYellowPages()->GetPathFindingService());
    ASSERT_NE(nullptr, pPaths);
    for (IKBoundingVolume* pVolume : {pTower->m_pRightSideVolume, pTower->m_pRightSideVolume,
                                      pTower->m_pRightSideVolume, pTower->m_pRightSideVolume, pTower->m_pBodyVolume,
                                      pTower->m_pBodyVolume, pTower->m_pBodyVolume})
    {
        CSCollisionPair oPair;
        oPair.m_pFirst = &oFist;
        oPair.m_pSecond = pVolume;
        CSPairContactLink oLink;
        oLink.m_pPair = &oPair;
        pTower->OnMessage(CKSrvCollision::MessagePairContacts, &oLink);
        fnRun(0.2f);
    }
    EXPECT_TRUE(pTower->BothSidesDown());
    EXPECT_NE(0u, pTower->m_uEnemyFlags & T::FlagDestroyed);
    EXPECT_EQ(T::StateDestroyed, pTower->GetState());
    EXPECT_EQ(0u, pTower->m_u32Flags & 1u);
    const KV3d vSeat = KMecaNodePosition(pHearth->m_pNode);
    const KV3d vFar = {vSeat.x + 4.0f, vSeat.y, vSeat.z + 4.0f};
    EXPECT_FALSE(pPaths->IsBlockedAt(vSeat));
    const bool bFarBlocked = pPaths->IsBlockedAt(vFar);
    fnRun(2.6f);
    EXPECT_NE(0u, pTower->m_u32Flags & 1u);
    EXPECT_TRUE(RomansHidden(pTower->m_pBody));
    EXPECT_FALSE(RomansHidden(pHearth->m_pNode));
    EXPECT_GE(pTower->m_i16PassengerCell, 0);
    EXPECT_FLOAT_EQ(vSeat.x, pTower->m_v3PassengerCell.x);
    EXPECT_TRUE(pPaths->IsBlockedAt(vSeat));
    EXPECT_TRUE(pPaths->IsBlockedAt({vSeat.x + 0.9f, vSeat.y, vSeat.z - 0.9f}));
    EXPECT_EQ(bFarBlocked, pPaths->IsBlockedAt(vFar));
    pLife->Stop();
    pTower->Deactivate();
    pTower->m_pCpnt = nullptr;
}

TEST_F(KSampleRomansTest, TheSampleJumpingRomansStandInTheirSquadAndFollowOnceLentTheirComponent)
{
    WriteSample();
    ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
    ASSERT_TRUE(RunUntilSectorLoaded(1));
    auto* pCpnt = Object<CKJumpingRomanCpnt>(6, 12);
    ASSERT_NE(nullptr, pCpnt);
    EXPECT_EQ(oLegacySampleJumpingHitPoints, pCpnt->m_u8MaxHitPoints);
    EXPECT_EQ(oLegacySampleJumpingLeapRange, pCpnt->m_fLeapRange);
    EXPECT_EQ(oLegacySampleJumpingRetreatRange, pCpnt->m_fRetreatRange);
    std::vector<CKHkJumpingRoman*> vRomans;
    for (int i = 0; i < oLegacySampleJumpingCount; ++i)
    {
        auto* p = Object<CKHkJumpingRoman>(2, 75, std::uint32_t(i));
        ASSERT_NE(nullptr, p) << i;
        vRomans.push_back(p);
    }
    auto* pSquad = dynamic_cast<CKGrpSquad*>(vRomans[0]->m_pGroup);
    ASSERT_NE(nullptr, pSquad);
    EXPECT_EQ(vRomans[0], pSquad->m_pFirstHook);
    EXPECT_EQ(vRomans[1], vRomans[0]->m_pNextHook);
    EXPECT_EQ(pSquad, vRomans[1]->m_pGroup);
    KMecaTestTime oTime;
    for (CKHkJumpingRoman* p : vRomans)
    {
        auto* pLife = dynamic_cast<CKHkEnemyLife*>(p->m_pLife);
        ASSERT_NE(nullptr, pLife);
        EXPECT_EQ(nullptr, p->m_pCpnt);
        EXPECT_FLOAT_EQ(oLegacySampleJumpingAt[2], p->m_v3Position.z);
        p->m_pCpnt = pCpnt;
        pLife->Start();
        p->Restart();
        EXPECT_EQ(oLegacySampleJumpingHitPoints, p->m_u8HitPoints);
        EXPECT_EQ(CKHkJumpingRoman::ModeFollow, p->GetJumpMode());
    }
    for (int i = 0; i < 10; ++i)
    {
        ASSERT_TRUE(LegacyFrameStep());
        oTime.Step(0.05f);
        for (CKHkJumpingRoman* p : vRomans)
            dynamic_cast<CKHkEnemyLife*>(p->m_pLife)->Update(&oTime);
    }
    for (CKHkJumpingRoman* p : vRomans)
    {
        EXPECT_EQ(oLegacySampleJumpingHitPoints, p->m_u8HitPoints);
        dynamic_cast<CKHkEnemyLife*>(p->m_pLife)->Stop();
        p->Deactivate();
        p->m_pCpnt = nullptr;
    }
}
