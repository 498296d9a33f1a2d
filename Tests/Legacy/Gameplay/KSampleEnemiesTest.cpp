#include "KMecaTestHelpers.h"

#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/Game/KGameTestHelpers.h"
#include "Legacy/Gameplay/Enemies/CKEnemyCpnt.h"
#include "Legacy/Gameplay/Enemies/CKChoreography.h"
#include "Legacy/Gameplay/Enemies/CKGrpEnemy.h"
#include "Legacy/Gameplay/Enemies/CKGrpSquad.h"
#include "Legacy/Gameplay/Enemies/CKHkBasicEnemy.h"
#include "Legacy/Gameplay/Enemies/CKHkEnemyLife.h"
#include "Legacy/Gameplay/Enemies/KEnemyGameLayer.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Heroes/CKHkTorvik.h"
#include "Legacy/Gameplay/Mechanisms/KMecaTools.h"
#include "Legacy/Gameplay/Heroes/IKHkTrio.h"
#include "Legacy/Scene/CNode.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Legacy/Services/Collision/KCollisionRecords.h"
#include "KTrioTestHero.h"
#include "Tools/LegacyRecords/oLegacySampleEnemies.h"
#include "Tools/LegacyRecords/oLegacySampleFight.h"
#include "Tools/LegacyRecords/oLegacySampleSoldiers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

namespace
{
std::vector<std::int32_t> s_vSampleBeaten;
std::vector<void*> s_vSampleKnockedDown;
} // namespace

// The sample level's seizable enemy: loaded with LVL001 in its test squad,
// with its life and its kind's component; lent the component it stands on
// the level's ground, and a defeat knocks it down and takes it out of the
// scene.
class KSampleEnemiesTest : public KLegacySampleTest
{
protected:
    void SetUp() override
    {
        KLegacySampleTest::SetUp();
        s_vSampleBeaten.clear();
        s_vSampleKnockedDown.clear();
        KGetEnemyGameLayer() = KEnemyGameLayer{};
        KGetEnemyGameLayer().m_pfnEnemyBeaten = [](std::int32_t a_i) { s_vSampleBeaten.push_back(a_i); };
        KGetEnemyGameLayer().m_pfnKnockedDown = [](void* a_p) { s_vSampleKnockedDown.push_back(a_p); };
    }
    void TearDown() override
    {
        KGetEnemyGameLayer() = KEnemyGameLayer{};
        KLegacySampleTest::TearDown();
    }
};

TEST_F(KSampleEnemiesTest, TheSampleEnemyStandsOnTheLevelsGroundOnceLentItsComponentAndFallsWhenDefeated)
{
    WriteSample();
    ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
    auto* pEnemy = Object<CKHkBasicEnemy>(2, 93);
    auto* pLife = Object<CKHkEnemyLife>(3, 93);
    auto* pCpnt = Object<CKBasicEnemyCpnt>(6, 10);
    ASSERT_TRUE(pEnemy && pLife && pCpnt);
    auto* pSquad = dynamic_cast<CKGrpSquad*>(pEnemy->m_pGroup);
    ASSERT_NE(nullptr, pSquad);
    EXPECT_EQ(pEnemy, pSquad->m_pFirstHook);
    EXPECT_EQ(nullptr, pEnemy->m_pNextHook);
    EXPECT_EQ(pEnemy, pLife->m_pHook);
    ASSERT_NE(nullptr, dynamic_cast<CNode*>(pEnemy->m_pNode));
    EXPECT_EQ(nullptr, pEnemy->m_pCpnt);
    EXPECT_EQ(3, pCpnt->m_u8MaxHitPoints);
    EXPECT_EQ(oLegacySampleEnemyPosition[0], pEnemy->m_v3Position.x);
    EXPECT_EQ(oLegacySampleEnemyPosition[2], pEnemy->m_v3Position.z);

    // Without its component its life leaves it alone.
    KMecaTestTime oTime;
    pEnemy->m_v3Position.y = 0.4f;
    pLife->Update(&oTime.Step(0.02f));
    EXPECT_EQ(0.4f, pEnemy->m_v3Position.y);

    // Lent, restarted and started as a squad brings a member into play: it
    // walks on the ground (a drop under 1 snaps it down) and its node
    // follows. The probe finds the ground once the level's sectors are in,
    // within the first frames.
    pEnemy->m_pCpnt = pCpnt;
    pEnemy->Restart();
    pLife->Start();
    EXPECT_EQ(3, pEnemy->m_u8HitPoints);
    for (int i = 0; i < 2000 && pEnemy->m_oGround.m_iState != CSGroundContact::OnSurface; ++i)
    {
        ASSERT_TRUE(LegacyFrameStep());
        pEnemy->m_v3Position.y = 0.4f;
        pLife->Update(&oTime.Step(0.02f));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(CSGroundContact::OnSurface, pEnemy->m_oGround.m_iState);
    EXPECT_EQ(0.0f, pEnemy->m_v3Position.y);
    EXPECT_EQ(IKHkSeizableEnemy::StateNormal, pEnemy->GetState());
    const GfxMatrix& rModel = pEnemy->m_pNode->GetFrame()->m_oModel;
    EXPECT_EQ(oLegacySampleEnemyPosition[0], rModel.m_vPos.x);
    EXPECT_EQ(0.0f, rModel.m_vPos.y);

    // Defeated: reported once, knocked down (its engine component told
    // once; a stand-in here), then out of the scene.
    int iEngineCpnt = 0;
    pEnemy->m_pEntityCpnt = &iEngineCpnt;
    EXPECT_EQ(0, pEnemy->OnMessage(0x4C02, nullptr));
    EXPECT_EQ(IKHkSeizableEnemy::StateDefeated, pEnemy->GetState());
    for (int i = 0; i < 5; ++i)
        pLife->Update(&oTime.Step(0.02f));
    EXPECT_EQ((std::vector<std::int32_t>{-1}), s_vSampleBeaten);
    EXPECT_EQ((std::vector<void*>{&iEngineCpnt}), s_vSampleKnockedDown);
    pEnemy->m_pEntityCpnt = nullptr;
    EXPECT_NE(0u, pEnemy->m_u32Flags & 1u);
    pLife->Stop();
    pEnemy->Deactivate();
    pEnemy->m_pCpnt = nullptr;
}

// The guarded post: the heroes' leader walks into the squad's box and within
// its engage radius; three basic enemies and the leader leave their pools
// for the guard's places, and the squad counts them to beat; a member
// struck by the leader's punch makes the others charge; each one beaten
// lowers the count. (The sample game's manager keeps no count: the count is
// the one the enemy group's life hands this game's manager, the squad's
// remaining enemies.)
TEST_F(KSampleEnemiesTest, TheGuardedPostTakesItsMembersWhenTheLeaderComesChargesWhenOneIsStruckAndCountsTheBeaten)
{
    WriteSample();
    ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
    ASSERT_TRUE(RunUntilSectorLoaded(1));
    auto* pGroup = Object<CKGrpEnemy>(4, 39);
    auto* pSquad = Object<CKGrpSquadEnemy>(4, 26);
    auto* pPool = Object<CKGrpPoolSquad>(4, 44);
    auto* pLeaderPool = Object<CKGrpPoolSquad>(4, 44, 1);
    auto* pLeader = Object<CKHkBasicEnemyLeader>(2, 148);
    auto* pTrio = Object<CKGrpTrio>(4, 12);
    ASSERT_TRUE(pGroup && pSquad && pPool && pLeaderPool && pLeader && pTrio)
        << !!pGroup << !!pSquad << !!pPool << !!pLeaderPool << !!pLeader << !!pTrio;
    EXPECT_EQ(pSquad, pGroup->m_pFirstChild);
    EXPECT_EQ(pGroup, pSquad->m_pParent);
    ASSERT_EQ(2u, pSquad->m_vPools.size());
    EXPECT_EQ(2u, pSquad->m_vChoreographies.size());
    EXPECT_EQ(4u, pSquad->m_vChoreoKeys.size());
    ASSERT_NE(nullptr, pSquad->m_pMsgActions);
    EXPECT_EQ(2, pSquad->m_pMsgActions->GetStateCount());
    const auto fnCount = [](IKBaseGroup* a_pGroup) {
        int i = 0;
        for (IKHook* p = a_pGroup->GetFirstHook(); p && i < 100; p = p->m_pNextHook)
            ++i;
        return i;
    };
    EXPECT_EQ(oLegacySampleSquadPoolSize, fnCount(pPool));
    EXPECT_EQ(pLeader, pLeaderPool->GetFirstHook());
    IKHkTrio* pHero = dynamic_cast<IKHkTrio*>(pTrio->GetLeader());
    ASSERT_NE(nullptr, pHero);
    const auto fnStep = [&](int a_iFrames, const std::function<bool()>& a_fnUntil) {
        for (int i = 0; i < a_iFrames; ++i)
        {
            if (a_fnUntil && a_fnUntil())
                return true;
            if (!LegacyFrameStep())
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return !a_fnUntil || a_fnUntil();
    };

    // The heroes at their start, outside the box: the squad waits out of
    // play; it counts the room its first pool has (the script has not
    // picked its pools yet).
    ASSERT_TRUE(fnStep(20, nullptr));
    EXPECT_EQ(0, pSquad->m_u16SquadFlags & CKGrpSquad::FlagInPlay);
    EXPECT_GT(pSquad->m_fIdleTime, 0.0f);
    EXPECT_EQ(std::uint32_t(oLegacySampleSquadTaken), CKGrpEnemy::RemainingEnemies(*pSquad));

    // The leader walks in, 3 from the centre: three from the pool and the
    // leader come into play, the entry in force moves on, and the raised
    // event makes every pool count.
    const KV3d vPost = {oLegacySampleSquadCentre[0], 0.0f, oLegacySampleSquadCentre[2] + 3.0f};
    const auto fnPlaceHero = [&] {
        pHero->m_vPosition = vPost;
        KTrioPlaceLeader(*pTrio, vPost);
    };
    fnPlaceHero();
    // On the frame the squad comes in, the first slot's last member stands
    // at the slot's entry point.
    IKHkEnemy* pEntered = nullptr;
    KV3d vEntered{};
    ASSERT_TRUE(fnStep(200, [&] {
        fnPlaceHero();
        if (!pEntered && pSquad->IsActive())
        {
            pSquad->ForSlotMembers(pSquad->m_vPools[0], [&](IKHook* p) { pEntered = dynamic_cast<IKHkEnemy*>(p); });
            if (pEntered)
                vEntered = pEntered->m_v3Position;
        }
        return pSquad->m_u8SquadState == 0xFF;
    }));
    ASSERT_NE(nullptr, pEntered);
    EXPECT_NEAR(oLegacySampleSquadEntry[0], vEntered.x, 0.3f);
    EXPECT_NEAR(oLegacySampleSquadEntry[2], vEntered.z, 0.3f);
    ASSERT_EQ(2u, pSquad->m_vMarkersB.size());
    EXPECT_NE(nullptr, pSquad->m_vMarkersB[0].m_pMarker);
    EXPECT_NE(0, pSquad->m_u16SquadFlags & CKGrpSquad::FlagInPlay);
    EXPECT_EQ(1u, pSquad->m_uMsgEntry);
    EXPECT_EQ(std::uint32_t(oLegacySampleSquadTaken), pSquad->CountLive(0));
    EXPECT_EQ(1u, pSquad->CountLive(1));
    EXPECT_EQ(pLeader, pSquad->GetLeader());
    EXPECT_EQ(oLegacySampleSquadPoolSize - oLegacySampleSquadTaken, fnCount(pPool));
    EXPECT_EQ(std::uint32_t(oLegacySampleSquadTaken + 1), CKGrpEnemy::RemainingEnemies(*pSquad));
    std::vector<CKHkBasicEnemy*> vMembers;
    for (IKHook* p = pSquad->GetFirstHook(); p && vMembers.size() < 8; p = p->m_pNextHook)
        if (auto* pEnemy = dynamic_cast<CKHkBasicEnemy*>(p))
            vMembers.push_back(pEnemy);
    ASSERT_EQ(std::size_t(oLegacySampleSquadTaken + 1), vMembers.size());
    for (CKHkBasicEnemy* p : vMembers)
    {
        EXPECT_NE(nullptr, p->m_pCpnt);
        EXPECT_EQ(pSquad, p->m_pGroup);
        auto* pLeaf = dynamic_cast<CSGLeaf*>(p->m_pNode);
        ASSERT_NE(nullptr, pLeaf);
        EXPECT_EQ(0, pLeaf->m_uFlags & CSGLeaf::FlagHidden);
    }
    // The guard's first key: its places go in turn to the slots (the
    // first pool's first member, the leader, the pool's second); the third
    // has none and stands at the centre.
    ASSERT_TRUE(fnStep(1, nullptr));
    std::vector<CKHkBasicEnemy*> vSlot;
    pSquad->ForSlotMembers(pSquad->m_vPools[0], [&](IKHook* p) { vSlot.push_back(dynamic_cast<CKHkBasicEnemy*>(p)); });
    ASSERT_EQ(std::size_t(oLegacySampleSquadTaken), vSlot.size());
    const CKChoreoKey* pGuard = pSquad->m_vChoreoKeys[0];
    const CKHkBasicEnemy* apPlaced[] = {vSlot[0], dynamic_cast<CKHkBasicEnemy*>(pLeader), vSlot[1], vSlot[2]};
    for (std::size_t i = 0; i < 4; ++i)
    {
        const KV3d vPlace = i < pGuard->m_vPlaces.size() ? pGuard->m_vPlaces[i].m_v3Place : KV3d{};
        ASSERT_NE(nullptr, apPlaced[i]);
        EXPECT_FLOAT_EQ(oLegacySampleSquadCentre[0] + vPlace.x, apPlaced[i]->m_oSquadSlot.m_v3Place.x) << i;
        EXPECT_FLOAT_EQ(oLegacySampleSquadCentre[2] + vPlace.z, apPlaced[i]->m_oSquadSlot.m_v3Place.z) << i;
        EXPECT_EQ(0u, apPlaced[i]->m_uSquadWord & 7u) << i;
    }

    // The leader's punch lands on the first taken member: struck, it tells
    // the squad, which plays the charge: the others take the attack order
    // and attack.
    CKHkBasicEnemy* pStruck = vMembers[1];
    CKBoundingSphere oFist, oBody;
    oFist.m_pOwner = pHero;
    oFist.m_uKindCode = IKHkSeizableEnemy::PunchZoneKind;
    oBody.m_pOwner = pStruck;
    CSCollisionPair oPair;
    oPair.m_pFirst = &oFist;
    oPair.m_pSecond = &oBody;
    CSPairContactLink oLink;
    oLink.m_pPair = &oPair;
    EXPECT_EQ(0, pStruck->OnMessage(CKSrvCollision::MessagePairContacts, &oLink));
    ASSERT_TRUE(fnStep(50, [&] {
        fnPlaceHero();
        return pSquad->m_uChoreo == 1 && vMembers[2]->GetState() == CKHkBasicEnemy::StateAttack;
    }));
    EXPECT_EQ(2, pStruck->m_u8HitPoints);
    for (CKHkBasicEnemy* p : vMembers)
        if (p != pStruck)
        {
            EXPECT_EQ(5u, p->m_uSquadWord & 7u);
            EXPECT_EQ(CKHkBasicEnemy::StateAttack, p->GetState());
        }

    // Each one beaten lowers the count to beat.
    for (std::size_t i = 1; i <= 2; ++i)
    {
        const std::uint32_t uBefore = CKGrpEnemy::RemainingEnemies(*pSquad);
        EXPECT_EQ(0, vMembers[i]->OnMessage(0x4C02, nullptr));
        ASSERT_TRUE(fnStep(20, [&] {
            fnPlaceHero();
            return CKGrpEnemy::RemainingEnemies(*pSquad) < uBefore;
        })) << i;
        EXPECT_EQ(uBefore - 1, CKGrpEnemy::RemainingEnemies(*pSquad)) << i;
    }

    // The last two beaten: every member goes back to its pool and, no slot
    // able to spawn any more, the squad is finished and stays so.
    for (std::size_t i : {std::size_t(0), std::size_t(3)})
        EXPECT_EQ(0, vMembers[i]->OnMessage(0x4C02, nullptr)) << i;
    ASSERT_TRUE(fnStep(600, [&] {
        fnPlaceHero();
        return pSquad->m_u8SquadState == CKGrpSquad::CountNoSlot;
    }));
    ASSERT_TRUE(fnStep(20, nullptr));
    EXPECT_EQ(CKGrpSquad::CountNoSlot, pSquad->m_u8SquadState);
    EXPECT_EQ(nullptr, pSquad->GetFirstHook());
    EXPECT_EQ(oLegacySampleSquadPoolSize, fnCount(pPool));
    EXPECT_EQ(pLeader, pLeaderPool->GetFirstHook());
    EXPECT_EQ(0u, CKGrpEnemy::RemainingEnemies(*pSquad));
}

// The guarded post's fight: the first hero's two props are its fists
// (punch zones it owns, anchored on its own node, off), each post member's
// first collision shape is its body, and the collision service pairs every
// fist with every body, the member its owner. The leader standing against a
// member does not strike it; a blow's clip (the ground combo's first, which
// shows the second prop) hangs the fist on the hero and switches it on, and
// the service's contact strikes the member once (one hit point); a clip
// that shows no prop switches it off, and the next blow strikes again.
// Each member is a soldier on its rig (an animated node of its bones) whose
// own animation requests play the soldiers' clips: a walk or idle before
// the fight, the struck clip as a blow lands and the down clip as the third
// knocks it down.
TEST_F(KSampleEnemiesTest, TheLeadersFistsStrikeAPostMemberThroughTheCollisionServiceOnlyDuringABlow)
{
    WriteSample();
    ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
    ASSERT_TRUE(RunUntilSectorLoaded(1));
    auto* pSquad = Object<CKGrpSquadEnemy>(4, 26);
    auto* pTrio = Object<CKGrpTrio>(4, 12);
    auto* pTorvik = Object<CKHkTorvik>(2, 28);
    auto* pCollision = Object<CKSrvCollision>(1, 2);
    ASSERT_TRUE(pSquad && pTrio && pTorvik && pCollision);
    ASSERT_EQ(static_cast<IKHook*>(pTorvik), pTrio->GetLeader());

    IKBoundingVolume* apFists[2] = {dynamic_cast<IKBoundingVolume*>(pTorvik->GetPropNodeA()),
                                    dynamic_cast<IKBoundingVolume*>(pTorvik->GetPropNodeB())};
    for (int i = 0; i < 2; ++i)
    {
        IKBoundingVolume* p = apFists[i];
        ASSERT_NE(nullptr, p);
        EXPECT_EQ(oLegacySamplePunchZoneKind, p->m_uKindCode);
        EXPECT_EQ(oLegacySampleFistRadius, p->m_fRadius);
        EXPECT_EQ(static_cast<IKBaseClass*>(pTorvik), p->m_pOwner);
        EXPECT_EQ(0, p->m_uVolumeFlags & IKBoundingVolume::FlagPairs);
        // Its anchor: the hero's own node.
        EXPECT_EQ(static_cast<IKBaseClass*>(pTorvik->m_pNode), pTorvik->m_apTorvikRefs[2 + i]);
    }
    // The post's members: four from the pool, then the leader.
    std::vector<IKHkSeizableEnemy*> vMembers;
    for (int i = 1; i <= oLegacySampleSquadPoolSize; ++i)
        vMembers.push_back(Object<CKHkBasicEnemy>(2, 93, i));
    vMembers.push_back(Object<CKHkBasicEnemyLeader>(2, 148));
    const std::size_t uBones = oLegacySampleSoldierRig().m_vBones.size();
    for (IKHkSeizableEnemy* pMember : vMembers)
    {
        ASSERT_NE(nullptr, pMember);
        const auto* pSoldier = dynamic_cast<const CAnimatedNode*>(pMember->m_pNode);
        ASSERT_NE(nullptr, pSoldier);
        EXPECT_EQ(int(uBones), pSoldier->GetBoneCount());
        IKBoundingVolume* pBody = pMember->m_apCollision[0];
        ASSERT_NE(nullptr, pBody);
        EXPECT_EQ(oLegacySampleBodyKind, pBody->m_uKindCode);
        EXPECT_EQ(static_cast<IKBaseClass*>(pMember), pBody->m_pOwner);
        for (IKBoundingVolume* pFist : apFists)
        {
            int iPairs = 0;
            for (int i = 0; i < pCollision->GetPairCount(); ++i)
            {
                const CSCollisionPair* pPair = pCollision->GetPair(i);
                if (pPair->m_pFirst != pFist || pPair->m_pSecond != pBody)
                    continue;
                ++iPairs;
                ASSERT_NE(CSCollisionPair::NoIndex, pPair->m_auOwners[0]);
                EXPECT_EQ(static_cast<IKBaseClass*>(pMember), pCollision->GetOwner(pPair->m_auOwners[0])->m_pOwner);
                EXPECT_TRUE(pPair->WantsContacts());
            }
            EXPECT_EQ(1, iPairs);
        }
    }

    // Each frame the leader stands where it is put and its props follow the
    // clip it plays, as its life's frame places them.
    std::uint32_t uClip = 0;
    const auto fnStep = [&](int a_iFrames, const std::function<KV3d()>& a_fnAt, const std::function<bool()>& a_fnUntil) {
        for (int i = 0; i < a_iFrames; ++i)
        {
            const KV3d vAt = a_fnAt();
            pTorvik->m_vPosition = vAt;
            KTrioPlaceLeader(*pTrio, vAt);
            pTorvik->m_u32AnimIndex = uClip;
            pTorvik->PlaceProps();
            if (a_fnUntil && a_fnUntil())
                return true;
            if (!LegacyFrameStep())
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return !a_fnUntil || a_fnUntil();
    };
    // The leader at the post brings its members into play.
    const auto fnPost = [] { return KV3d{oLegacySampleSquadCentre[0], 0.0f, oLegacySampleSquadCentre[2] + 3.0f}; };
    ASSERT_TRUE(fnStep(300, fnPost, [&] { return pSquad->m_u8SquadState == 0xFF; }));
    IKHkSeizableEnemy* pMember = nullptr;
    pSquad->ForSlotMembers(pSquad->m_vPools[0], [&](IKHook* p) {
        if (!pMember)
            pMember = dynamic_cast<IKHkSeizableEnemy*>(p);
    });
    ASSERT_NE(nullptr, pMember);
    ASSERT_TRUE(fnStep(20, fnPost, nullptr));
    // The clip the member's node plays, known by its length (no two of the
    // soldiers' clips last as long); -1 for none.
    const auto fnClip = [&] {
        const auto* pNode = dynamic_cast<const CAnimatedNode*>(pMember->m_pNode);
        for (int c = 0; pNode && pNode->m_pCurrent && c < oLegacySampleSoldierClipCount; ++c)
            if (pNode->m_pCurrent->m_fDuration == oLegacySampleSoldierClipDurations[c])
                return c;
        return -1;
    };
    EXPECT_TRUE(fnClip() == int(oESampleSoldierClip::Idle) || fnClip() == int(oESampleSoldierClip::Walk))
        << fnClip();

    // Against the member's body, no blow: the fists hang on the hero, off.
    const auto fnBeside = [&] {
        return KV3d{pMember->m_v3Position.x + 0.3f, 0.0f, pMember->m_v3Position.z + 0.3f};
    };
    ASSERT_TRUE(fnStep(20, fnBeside, nullptr));
    EXPECT_EQ(3, pMember->m_u8HitPoints);
    EXPECT_NE(IKHkSeizableEnemy::StateHit, pMember->GetState());
    for (IKBoundingVolume* p : apFists)
    {
        EXPECT_EQ(dynamic_cast<CSGBranch*>(pTorvik->m_pNode), p->m_pParent);
        EXPECT_EQ(0, p->m_uVolumeFlags & IKBoundingVolume::FlagPairs);
    }

    // A blow strikes it once; the clip over, the fist is off and the next
    // blow strikes again.
    for (std::uint8_t uLeft : {std::uint8_t(2), std::uint8_t(1)})
    {
        uClip = 42;
        ASSERT_TRUE(fnStep(20, fnBeside, [&] { return pMember->m_u8HitPoints <= uLeft; })) << int(uLeft);
        ASSERT_TRUE(fnStep(2, fnBeside, nullptr));
        EXPECT_EQ(int(oESampleSoldierClip::Struck), fnClip()) << int(uLeft);
        EXPECT_NE(0, apFists[1]->m_uVolumeFlags & IKBoundingVolume::FlagPairs);
        EXPECT_EQ(0, apFists[0]->m_uVolumeFlags & IKBoundingVolume::FlagPairs);
        ASSERT_TRUE(fnStep(8, fnBeside, nullptr));
        EXPECT_EQ(uLeft, pMember->m_u8HitPoints);
        uClip = 0;
        ASSERT_TRUE(fnStep(8, fnBeside, nullptr));
        EXPECT_EQ(0, apFists[1]->m_uVolumeFlags & IKBoundingVolume::FlagPairs);
        EXPECT_EQ(uLeft, pMember->m_u8HitPoints);
    }
    // The third blow knocks it down.
    uClip = 42;
    ASSERT_TRUE(fnStep(20, fnBeside, [&] { return pMember->GetState() == IKHkSeizableEnemy::StateDefeated; }));
    ASSERT_TRUE(fnStep(2, fnBeside, nullptr));
    EXPECT_EQ(int(oESampleSoldierClip::Down), fnClip());
}
