#include "KMecaTestHelpers.h"

#include "Legacy/Core/Game/KGameTestHelpers.h"
#include "Legacy/Gameplay/Bonuses/CKBonusCpnt.h"
#include "Legacy/Gameplay/Bonuses/CKGrpBonus.h"
#include "Legacy/Gameplay/Enemies/CKGrpWildBoarPool.h"
#include "Legacy/Gameplay/Enemies/CKHkWildBoar.h"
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
#include "Legacy/Services/Beacon/CKSrvBeacon.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Legacy/Services/Collision/KCollisionRecords.h"
#include "Legacy/Services/PathFinding/CKSrvPathFinding.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Gameplay/Enemies/CKHkJumpingRoman.h"
#include "Legacy/Gameplay/Enemies/CKJumpingRomanCpnt.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"
#include "KTrioTestHero.h"
#include "Tools/LegacyRecords/oLegacySampleBoars.h"
#include "Tools/LegacyRecords/oLegacySampleHeroes.h"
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

// A boar's place: its node's matrix (the node hangs under the level-wide
// sector root, which stands at the origin).
KV3d BoarAt(const CKHkWildBoar* a_pBoar)
{
    const GfxMatrix* p = KMecaNodeMatrix(a_pBoar->m_pNode);
    return p ? KV3d{p->m_vPos.x, p->m_vPos.y, p->m_vPos.z} : KV3d{};
}
} // namespace

// The sample level's Roman kinds: loaded with LVL001, each in a squad of
// its own with its life and its kind's component; lent the component, the
// siege tower lights the hearth riding on it, turns its top towards the
// heroes' leader and loses a side under its blows. The wild boars stand on
// three of their four beacons; a struck one flees and vanishes, and the
// freed boar takes the fourth beacon.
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

TEST_F(KSampleRomansTest, TheSampleBoarsStandOnThreeOfFourBeaconsAndAStruckOneFleesVanishesAndComesBackOnTheFourth)
{
    using B = CKHkWildBoar;
    WriteSample();
    ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
    ASSERT_TRUE(RunUntilSectorLoaded(1));
    auto* pPool = Object<CKGrpWildBoarPool>(4, 66);
    auto* pCpnt = Object<CKWildBoarCpnt>(6, 25);
    auto* pTrio = Object<CKGrpTrio>(4, 12);
    ASSERT_TRUE(pPool && pCpnt && pTrio) << !!pPool << !!pCpnt << !!pTrio;
    EXPECT_EQ(KGetBonusGroup(), pPool->m_pParent);
    EXPECT_EQ(oLegacySampleBoarKind, pPool->m_u32BeaconKind);
    EXPECT_EQ(pCpnt, pPool->m_pCpnt);
    EXPECT_EQ(oLegacySampleBoarRunSpeed, pCpnt->m_fRunSpeed);
    EXPECT_EQ(oLegacySampleBoarRunTime, pCpnt->m_fRunTime);
    EXPECT_EQ(oLegacySampleBoarVolumeOff, pCpnt->m_fVolumeOffTime);
    ASSERT_NE(nullptr, pCpnt->m_pSounds);
    std::vector<B*> vBoars;
    for (IKHook* p = pPool->m_pFirstHook; p && vBoars.size() < 8; p = p->m_pNextHook)
    {
        auto* pBoar = dynamic_cast<B*>(p);
        ASSERT_NE(nullptr, pBoar);
        ASSERT_TRUE(pBoar->m_pVolume && pBoar->m_pCpnt == pCpnt);
        EXPECT_EQ(pBoar, pBoar->m_pVolume->m_pOwner);
        EXPECT_EQ(pBoar->m_pNode, pBoar->m_pVolume->m_pParent);
        vBoars.push_back(pBoar);
    }
    ASSERT_EQ(std::size_t(oLegacySampleBoarCount), vBoars.size());

    // The beacon service finds the four boar beacons in sector 1's second
    // kluster, none used.
    auto* pBeacons = KGetBeaconService();
    ASSERT_NE(nullptr, pBeacons);
    std::vector<std::uint32_t> vBeacons;
    for (CSBeaconSet* pSet = pBeacons->FindBeacons(oLegacySampleBoarKind, 3, nullptr, nullptr); pSet;
         pSet = pSet->m_pNext)
    {
        CSBeaconHandle oHandle;
        pSet->BeginIteration(oHandle);
        for (std::uint32_t i = 0; i < pSet->m_uCount; ++i)
        {
            std::uint8_t* pData = nullptr;
            std::uint32_t uState = 0;
            vBeacons.push_back(pBeacons->NextBeaconInSet(pSet, oHandle, &pData, &uState));
            EXPECT_EQ(0u, uState) << i;
        }
    }
    ASSERT_EQ(std::size_t(oLegacySampleBoarBeaconCount), vBeacons.size());
    const auto fnBeaconOf = [&](const B* a_pBoar) {
        for (std::size_t i = 0; i < vBeacons.size(); ++i)
            if (a_pBoar->m_uBeacon == vBeacons[i])
                return int(i);
        return -1;
    };
    const auto fnShown = [](const B* a_pBoar) { return !RomansHidden(a_pBoar->m_pNode); };

    // The bonus group's life places the three boars, one a beacon, on the
    // heroes' step where their beacons stand, facing +x.
    const auto fnPlaced = [&] {
        int iPlaced = 0;
        for (const B* p : vBoars)
            iPlaced += fnShown(p) && fnBeaconOf(p) >= 0;
        return iPlaced;
    };
    for (int i = 0; i < 200 && fnPlaced() < oLegacySampleBoarCount; ++i)
        ASSERT_TRUE(LegacyFrameStep());
    ASSERT_EQ(oLegacySampleBoarCount, fnPlaced());
    std::vector<bool> vTaken(vBeacons.size(), false);
    for (const B* p : vBoars)
    {
        const int iAt = fnBeaconOf(p);
        EXPECT_FALSE(vTaken[std::size_t(iAt)]) << iAt;
        vTaken[std::size_t(iAt)] = true;
        const oSLegacyBeacon oBeacon = oLegacySampleBoarBeacon(iAt);
        const KV3d v = BoarAt(p);
        EXPECT_NEAR(oBeacon.m_aiPosition[0] * 0.1f, v.x, 1e-3f) << iAt;
        EXPECT_NEAR(oBeacon.m_aiPosition[2] * 0.1f, v.z, 1e-3f) << iAt;
        EXPECT_NEAR(oLegacySampleHeroStepHeight, v.y, 1e-3f) << iAt;
        EXPECT_NEAR(1.0f, KMecaNodeMatrix(p->m_pNode)->m_vAt.x, 1e-3f) << iAt;
        EXPECT_EQ(float(oLegacySampleBoarLifetime), p->m_fLifetime);
        EXPECT_EQ(B::StateStanding, p->m_u8BoarState);
        EXPECT_NE(0u, p->m_pVolume->m_uVolumeFlags & IKBoundingVolume::FlagActive);
    }
    int iUnused = -1;
    for (std::size_t i = 0; i < vTaken.size(); ++i)
        if (!vTaken[i])
            iUnused = int(i);
    ASSERT_GE(iUnused, 0);

    // The leader's fist strikes the first boar: it is struck, its beacon
    // used, its volume off; it runs off along +x and vanishes after its
    // lifetime.
    B* pBoar = vBoars[0];
    const int iStruck = fnBeaconOf(pBoar);
    const KV3d vStart = BoarAt(pBoar);
    auto* pCollision = dynamic_cast<CKSrvCollision*>(oGetLegacyYellowPages()->GetCollisionService());
    ASSERT_NE(nullptr, pCollision);
    IKHkTrio* pHero = dynamic_cast<IKHkTrio*>(pTrio->GetLeader());
    ASSERT_NE(nullptr, pHero);
    CKBoundingSphere oFist;
    oFist.m_pOwner = pHero;
    oFist.m_uKindCode = 2;
    CSCollisionPair oPair;
    oPair.m_pFirst = &oFist;
    oPair.m_pSecond = pBoar->m_pVolume;
    oPair.m_uContact = 0;
    CSPairContactLink oLink;
    oLink.m_pPair = &oPair;
    auto& rContact = const_cast<CSPairContact&>(pCollision->GetContact(0));
    rContact.m_uFlags = CSPairContact::HasDepth | CSPairContact::HasNormal;
    pBoar->OnMessage(B::MessageContacts, &oLink);
    EXPECT_EQ(pHero, pBoar->m_pHitBy);
    EXPECT_EQ(B::StateStruck, pBoar->m_u8BoarState);
    EXPECT_EQ(0u, pBoar->m_pVolume->m_uVolumeFlags & IKBoundingVolume::FlagActive);
    EXPECT_EQ(1u, pBeacons->GetBeaconBits3(vBeacons[std::size_t(iStruck)], 0) & 1u);

    ASSERT_TRUE(LegacyFrameStep());
    ASSERT_TRUE(LegacyFrameStep());
    EXPECT_EQ(B::StateRunning, pBoar->m_u8BoarState);
    EXPECT_EQ(pBoar, pPool->Fleeing());
    // One second of the run: 3 units on, mostly along +x, the volume on
    // again after half a second of it.
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(LegacyFrameStep());
    const KV3d vRun = BoarAt(pBoar);
    EXPECT_TRUE(fnShown(pBoar));
    EXPECT_GT(vRun.x - vStart.x, 2.0f);
    EXPECT_NEAR(oLegacySampleHeroStepHeight, vRun.y, 1e-3f);
    EXPECT_NE(0u, pBoar->m_pVolume->m_uVolumeFlags & IKBoundingVolume::FlagActive);
    // Its lifetime after the strike (the frames are 0.02 s), it is gone and
    // free again: the same pool frame puts it on the beacon no boar stood
    // on, and none on the used one.
    int iFrames = 52;
    for (; iFrames < 400 && pBoar->m_pHitBy; ++iFrames)
        ASSERT_TRUE(LegacyFrameStep());
    EXPECT_NEAR(float(oLegacySampleBoarLifetime) / 0.02f, float(iFrames), 2.0f);
    EXPECT_TRUE(fnShown(pBoar));
    EXPECT_EQ(iUnused, fnBeaconOf(pBoar));
    EXPECT_EQ(nullptr, pBoar->m_pHitBy);
    EXPECT_EQ(oLegacySampleBoarCount, fnPlaced());
    for (const B* p : vBoars)
        EXPECT_NE(iStruck, fnBeaconOf(p));
    EXPECT_EQ(1u, pBeacons->GetBeaconBits3(vBeacons[std::size_t(iStruck)], 0) & 1u);
}
