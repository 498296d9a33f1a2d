#include "Legacy/Gameplay/Enemies/CKHkJumpingRoman.h"
#include "../KGroundTestLevel.h"
#include "../KMecaTestHelpers.h"
#include "../KTrioTestHero.h"
#include "Legacy/Graphics/GfxTestEngine.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/KCallRecord.h"
#include "Legacy/Gameplay/Enemies/CKGrpSquad.h"
#include "Legacy/Gameplay/Enemies/CKJumpingRomanCpnt.h"
#include "Legacy/Gameplay/Enemies/CKMobileTowerCpnt.h"
#include "Legacy/Gameplay/Enemies/KEnemyGameLayer.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/Clones/CAnimationManager.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"
#include "Tools/LegacyRecords/oLegacyCloneRecords.h"
#include "Tools/LegacyRecords/oLegacyRomanRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
int s_iBeaten = 0;
void CountBeaten(std::int32_t)
{
    ++s_iBeaten;
}

// A jumping Roman of a squad whose zone is [-5, 5]^3 (its place at the
// origin) over a flat ground at height 0 on [-10, 10]^2, the leader of the
// heroes placed by each test. The Roman's node plays no animation: every
// animation ends with the frame it is shown in.
class KJumpingRomanTest : public ::testing::Test
{
protected:
    static constexpr float Dt = 0.02f;

    void SetUp() override
    {
        oRestoreLegacyCore();
        KGetEnemyGameLayer() = KEnemyGameLayer{};
        KGetEnemyGameLayer().m_pfnEnemyBeaten = &CountBeaten;
        s_iBeaten = 0;
        oGetLegacyYellowPages()->SetLevel(&m_oLevel);
        KLoadTestGround(m_oLevel, &m_pCollision, m_pGroundLoader, -10.0f, -10.0f, 10.0f, 10.0f, 0.0f);
        ASSERT_NE(nullptr, m_pCollision);
        ASSERT_EQ(1, m_pCollision->Init());
        m_pEngine = std::make_unique<GfxStartedEngine>();
        m_pLeader = std::make_unique<KTrioTestLeader>(m_oHeroes);
        m_oManager.SetLevelObject(1, &m_oHeroes);
        oGetLegacyYellowPages()->SetGameManager(&m_oManager);
        m_oSquad.m_oZone.SetFromCentre({0.0f, 0.0f, 0.0f}, {5.0f, 5.0f, 5.0f});
        m_oCpnt.m_u8MaxHitPoints = 3;
        m_oCpnt.m_oMove.m_pTuning = m_oCpnt.m_afMoveTuning;
        m_oCpnt.m_afMoveTuning[CSEnemyMove::RunSpeed] = 4.0f;
        m_oCpnt.m_afMoveTuning[CSEnemyMove::WalkTurnSpeed] = 100.0f;
        m_oCpnt.m_afMoveTuning[CSEnemyMove::StopDistance] = 100.0f;
        m_oCpnt.m_fEngageRange = 4.0f;
        m_oCpnt.m_fRetreatRange = 6.0f;
        m_oCpnt.m_fLeapRange = 2.0f;
        m_oCpnt.m_fLeapHeight = 8.0f;
        m_oCpnt.m_fLeapSpeed = 10.0f;
        m_oCpnt.m_fHiddenTime = 0.5f;
        m_oCpnt.m_fLandPause = 0.1f;
        m_oRoman.m_pNode = &m_oNode;
        m_oRoman.m_pAnims = &m_oAnims;
        m_oRoman.m_pGroup = &m_oSquad;
        m_oRoman.m_pCpnt = &m_oCpnt;
        m_oRoman.m_pStrikeVolume = &m_oStrike;
        m_oRoman.Init(0);
        m_oRoman.Restart();
        KTrioPlaceLeader(m_oHeroes, {0.0f, 0.0f, -9.0f});
    }
    void TearDown() override
    {
        m_oRoman.m_pNode = nullptr;
        oGetLegacyYellowPages()->SetGameManager(nullptr);
        KGetEnemyGameLayer() = KEnemyGameLayer{};
        m_pLeader.reset();
        m_pEngine.reset();
        CKYellowPages* pPages = oGetLegacyYellowPages();
        pPages->SetCollisionService(nullptr);
        pPages->SetLevel(nullptr);
        if (m_pCollision)
            oGetLegacyFactory()->Destroy(m_pCollision);
        m_pGroundLoader.reset();
    }
    void Step()
    {
        m_oRoman.m_pTime = &m_oTime.Step(Dt);
        m_oRoman.UpdateStep();
    }
    // The Roman at a point, in a jump mode, with the animation it shows.
    void Put(const KV3d& a_rAt, std::uint32_t a_uMode, std::uint8_t a_uAnim)
    {
        m_oRoman.m_v3Position = a_rAt;
        m_oRoman.SetJumpMode(a_uMode);
        m_oRoman.m_u8AnimCurrent = a_uAnim;
        m_oRoman.m_u8AnimRequest = a_uAnim;
    }

    KLevelSectorTable m_oLevel;
    CKSrvCollision* m_pCollision = nullptr;
    std::unique_ptr<CKLoadingManager> m_pGroundLoader;
    KMecaTestManager m_oManager;
    CKGrpTrio m_oHeroes;
    std::unique_ptr<GfxStartedEngine> m_pEngine;
    std::unique_ptr<KTrioTestLeader> m_pLeader;
    CKGrpSquad m_oSquad;
    CKJumpingRomanCpnt m_oCpnt;
    CAnimationDictionary m_oAnims;
    CAnimatedNode m_oNode;
    CKBoundingSphere m_oStrike;
    CKHkJumpingRoman m_oRoman;
    KMecaTestTime m_oTime;
};
} // namespace

TEST_F(KJumpingRomanTest, TheFactoryMakesTheRomanAndTheTwoComponentsOfTheirKinds)
{
    const struct
    {
        std::uint32_t m_uCategory, m_uClass;
        std::vector<std::uint32_t> m_vKinds;
    } aCases[] = {{2, 75, {4802u, 5890u, 5378u, 5122u, 2u, 12u}},
                  {6, 12, {774u, 582u, 518u, 390u, 6u}},
                  {6, 26, {1670u, 454u, 390u, 6u}}};
    for (const auto& r : aCases)
    {
        IKBaseClass* p = oGetLegacyFactory()->Create(r.m_uCategory, r.m_uClass);
        ASSERT_NE(nullptr, p) << r.m_uClass;
        for (std::uint32_t uWord : r.m_vKinds)
            EXPECT_TRUE(p->IsKindOf(uWord)) << r.m_uClass << " " << uWord;
        EXPECT_FALSE(p->IsKindOf(5634u)) << r.m_uClass;
        oGetLegacyFactory()->Destroy(p);
    }
    EXPECT_EQ(CSAttachPoint::NodeItself, m_oRoman.m_oCarryPoint.m_u8Bone);
    EXPECT_EQ(nullptr, m_oRoman.m_oSecondPoint.m_pNode);
}

TEST_F(KJumpingRomanTest, TheRecordsReadInTheirOrderAndFailCutAnywhere)
{
    oSLegacyJumpingRomanRecord oRoman;
    oRoman.m_oEnemy.m_uHitPoints = 4;
    oRoman.m_oEnemy.m_uSquadWord = 0x19;
    oRoman.m_oCarryPoint.m_uBone = 7;
    oRoman.m_oSecondPoint.m_afOffset = {1.0f, 2.0f, 3.0f};
    oRoman.m_fProbeUpRest = 0.5f;
    oRoman.m_fProbeDownRest = 3.5f;
    oRoman.m_uSpare = 99;
    oRoman.m_uJumpWord = 0x2C;
    const std::vector<std::uint8_t> vRoman = oLegacyJumpingRomanData(oRoman);
    // The hook's 16 bytes, the enemy's 58, the seizable 80, the squad 40 and
    // the Roman's 102.
    ASSERT_EQ(16u + 58u + 80u + 40u + 102u, vRoman.size());
    {
        CKHkJumpingRoman oLoaded;
        oLoaded.m_oProbe.m_uAllGrounds = 1;
        KMemBytes oBytes(vRoman);
        ASSERT_EQ(1, oLoaded.Load(&oBytes.m_oFile, 0));
        EXPECT_EQ(int(vRoman.size()), oBytes.m_oFile.Tell());
        EXPECT_EQ(4, oLoaded.m_u8HitPoints);
        EXPECT_EQ(0x19u, oLoaded.m_uSquadWord);
        EXPECT_EQ(7, oLoaded.m_oCarryPoint.m_u8Bone);
        EXPECT_EQ(3.0f, oLoaded.m_oSecondPoint.m_v3Offset.z);
        EXPECT_EQ(99u, oLoaded.m_uJumpSpareC);
        EXPECT_EQ(0x2Cu, oLoaded.m_u32JumpWord);
        EXPECT_EQ(4u, oLoaded.GetJumpMode());
        // The rest heights are read, then both replaced by 2.
        EXPECT_EQ(2.0f, oLoaded.m_fProbeUpRest);
        EXPECT_EQ(2.0f, oLoaded.m_fProbeDownRest);
        EXPECT_EQ(0, oLoaded.m_oProbe.m_uAllGrounds);
    }
    oSLegacyJumpingRomanCpntRecord oCpnt;
    for (int i = 0; i < 8; ++i)
        oCpnt.m_afStoredSpare[std::size_t(i)] = float(10 + i);
    oCpnt.m_uStrikeBone = 5;
    oCpnt.m_afStrikeOffset = {0.1f, 0.2f, 0.3f};
    oCpnt.m_fLandScatter = 1.25f;
    oCpnt.m_fEngageRange = 7.5f;
    const std::vector<std::uint8_t> vCpnt = oLegacyJumpingRomanCpntData(oCpnt);
    ASSERT_EQ(109u + 138u + 4u + 84u, vCpnt.size());
    {
        CKJumpingRomanCpnt oLoaded;
        KMemBytes oBytes(vCpnt);
        ASSERT_EQ(1, oLoaded.Load(&oBytes.m_oFile, 0));
        EXPECT_EQ(int(vCpnt.size()), oBytes.m_oFile.Tell());
        EXPECT_EQ(5u, oLoaded.m_u32StrikeBone);
        EXPECT_EQ(0.3f, oLoaded.m_v3StrikeOffset.z);
        // Stored 0, 1, 3, 2, 4-7: the third and fourth trade places.
        const float afSpare[8] = {10.0f, 11.0f, 13.0f, 12.0f, 14.0f, 15.0f, 16.0f, 17.0f};
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(afSpare[i], oLoaded.m_afJumpSpare[i]) << i;
        EXPECT_EQ(oCpnt.m_fLeapRange, oLoaded.m_fLeapRange);
        EXPECT_EQ(oCpnt.m_fRetreatRange, oLoaded.m_fRetreatRange);
        EXPECT_EQ(oCpnt.m_fLeapHeight, oLoaded.m_fLeapHeight);
        EXPECT_EQ(oCpnt.m_fLeapSpeed, oLoaded.m_fLeapSpeed);
        EXPECT_EQ(oCpnt.m_fHiddenTime, oLoaded.m_fHiddenTime);
        EXPECT_EQ(oCpnt.m_fLandPause, oLoaded.m_fLandPause);
        EXPECT_EQ(1.25f, oLoaded.m_fLandScatter);
        EXPECT_EQ(7.5f, oLoaded.m_fEngageRange);
        EXPECT_EQ(6.0f, oLoaded.m_fAlertRadius);
    }
    oSLegacyMobileTowerCpntRecord oTower;
    const std::vector<std::uint8_t> vTower = oLegacyMobileTowerCpntData(oTower);
    ASSERT_EQ(109u + 75u, vTower.size());
    {
        CKMobileTowerCpnt oLoaded;
        KMemBytes oBytes(vTower);
        ASSERT_EQ(1, oLoaded.Load(&oBytes.m_oFile, 0));
        EXPECT_EQ(int(vTower.size()), oBytes.m_oFile.Tell());
        EXPECT_EQ(3, oLoaded.m_u8SideThreshold);
        const float* apTuning[14] = {&oLoaded.m_fShockRadius, &oLoaded.m_fShockGrowth, &oLoaded.m_fRingLength,
                                     &oLoaded.m_fRingSpeed,   &oLoaded.m_fRingHeight,  &oLoaded.m_fTurnRate,
                                     &oLoaded.m_fRaiseSpeed,  &oLoaded.m_fLowerSpeed,  &oLoaded.m_fArmAccel,
                                     &oLoaded.m_fRaiseAngle,  &oLoaded.m_fLowerAngle,  &oLoaded.m_fLowerHold,
                                     &oLoaded.m_fArmEndReach, &oLoaded.m_fBodyReach};
        for (int i = 0; i < 14; ++i)
            EXPECT_EQ(oTower.m_afTuning[std::size_t(i)], *apTuning[i]) << i;
        EXPECT_EQ(3, oLoaded.m_u8Volleys);
        EXPECT_EQ(2.0f, oLoaded.m_fVolleyPause);
        EXPECT_EQ(3, oLoaded.m_u8DebrisCount);
        EXPECT_EQ(2, oLoaded.m_u8HeavyDamage);
        EXPECT_EQ(0, oLoaded.m_u8KillThreshold);
        EXPECT_EQ(3, oLoaded.m_u8StrongDamage);
        EXPECT_EQ(1, oLoaded.m_u8TowerFlags);
        EXPECT_EQ(180.0f, oLoaded.m_fSpinRate);
        EXPECT_EQ(2, oLoaded.m_au8PieceCodes[2]);
        EXPECT_EQ(2, oLoaded.m_u8SideCode);
    }
    // Every record cut short fails.
    for (const std::vector<std::uint8_t>* pBytes : {&vRoman, &vCpnt, &vTower})
        for (std::size_t uCut = 0; uCut < pBytes->size(); uCut += 3)
        {
            KMemBytes oShort(std::vector<std::uint8_t>(pBytes->begin(), pBytes->begin() + std::ptrdiff_t(uCut)));
            std::unique_ptr<IKBaseClass> p;
            if (pBytes == &vRoman)
                p = std::make_unique<CKHkJumpingRoman>();
            else if (pBytes == &vCpnt)
                p = std::make_unique<CKJumpingRomanCpnt>();
            else
                p = std::make_unique<CKMobileTowerCpnt>();
            EXPECT_EQ(0, static_cast<IKSerializable*>(p.get())->Load(&oShort.m_oFile, 0)) << uCut;
        }
}

TEST_F(KJumpingRomanTest, ASideThresholdWhoseFourfoldLeavesAByteFailsTheTowerComponent)
{
    const struct
    {
        std::uint8_t m_uThreshold;
        int m_iLoads;
    } aCases[] = {{0, 1}, {1, 1}, {63, 1}, {64, 0}, {65, 0}, {255, 0}};
    for (const auto& r : aCases)
    {
        oSLegacyMobileTowerCpntRecord oTower;
        oTower.m_uSideThreshold = r.m_uThreshold;
        CKMobileTowerCpnt oLoaded;
        KMemBytes oBytes(oLegacyMobileTowerCpntData(oTower));
        EXPECT_EQ(r.m_iLoads, oLoaded.Load(&oBytes.m_oFile, 0)) << int(r.m_uThreshold);
        if (r.m_iLoads)
            EXPECT_EQ(r.m_uThreshold, oLoaded.m_u8SideThreshold);
    }
}

TEST_F(KJumpingRomanTest, TheJumpModePicksTheState)
{
    const struct
    {
        std::uint32_t m_uMode;
        std::uint32_t m_uFlags;
        std::uint8_t m_uState;
    } aCases[] = {{0, 0, 0},
                  {1, 0, CKHkJumpingRoman::StateAssault},
                  {2, 0, CKHkJumpingRoman::StateLeap},
                  {3, 0, CKHkJumpingRoman::StateHidden},
                  {4, 0, CKHkJumpingRoman::StateDrop},
                  {5, 0, CKHkJumpingRoman::StateLanded},
                  {6, 0, CKHkJumpingRoman::StateAssault},
                  {7, 0, 0},
                  {7, CKHkJumpingRoman::FlagAssaulted, 5},
                  {7, IKHkSquadSeizableEnemy::FlagMoveOrder, 7},
                  {0, CKHkJumpingRoman::FlagAssaulted, 0},
                  {4, IKHkEnemy::FlagLost, 1}};
    for (const auto& r : aCases)
    {
        m_oRoman.m_uEnemyFlags = r.m_uFlags;
        m_oRoman.SetJumpMode(r.m_uMode);
        EXPECT_EQ(r.m_uState, m_oRoman.ChooseState()) << r.m_uMode << " " << r.m_uFlags;
    }
    // A struck Roman gives its jump up: it follows its squad afterwards.
    m_oRoman.m_uEnemyFlags = 0;
    m_oRoman.SetJumpMode(CKHkJumpingRoman::ModeAssaultNear);
    m_oRoman.ChangeState(2);
    EXPECT_EQ(CKHkJumpingRoman::ModeFollow, m_oRoman.GetJumpMode());
}

TEST_F(KJumpingRomanTest, OnlyAHeroInsideTheZoneAndWithinRangeStartsTheAssault)
{
    // Without a path grid no cell matches the squad place's: a Roman that
    // sees the hero outside the zone leaps back to its place.
    const struct
    {
        KV3d m_vHero;
        std::uint32_t m_uMode;
        std::uint8_t m_uRequest;
    } aCases[] = {{{3.0f, 0.0f, 0.0f}, CKHkJumpingRoman::ModeAssaultNear, CKHkJumpingRoman::AnimAssault},
                  {{2.0f, 2.0f, 2.0f}, CKHkJumpingRoman::ModeAssaultNear, CKHkJumpingRoman::AnimAssault},
                  {{1.0f, 4.5f, 0.0f}, CKHkJumpingRoman::ModeFollow, CKHkJumpingRoman::AnimLocomotion},
                  {{4.9f, 0.0f, 4.9f}, CKHkJumpingRoman::ModeFollow, CKHkJumpingRoman::AnimLocomotion},
                  {{5.5f, 0.0f, 0.0f}, CKHkJumpingRoman::ModeLeap, CKHkJumpingRoman::AnimLocomotion},
                  {{0.5f, 0.0f, 5.1f}, CKHkJumpingRoman::ModeLeap, CKHkJumpingRoman::AnimLocomotion}};
    for (const auto& r : aCases)
    {
        Put({1.0f, 0.0f, 0.0f}, CKHkJumpingRoman::ModeFollow, CKHkJumpingRoman::AnimLocomotion);
        m_oRoman.m_oSquadSlot.m_v3Place = m_oRoman.m_v3Position;
        KTrioPlaceLeader(m_oHeroes, r.m_vHero);
        Step();
        EXPECT_EQ(0, m_oRoman.GetState()) << r.m_vHero.x;
        EXPECT_EQ(r.m_uMode, m_oRoman.GetJumpMode()) << r.m_vHero.x << " " << r.m_vHero.z;
        EXPECT_EQ(r.m_uRequest, m_oRoman.m_u8AnimCurrent) << r.m_vHero.x << " " << r.m_vHero.z;
    }
}

TEST_F(KJumpingRomanTest, ADropOverAHoleReportsTheRomanBeatenAndALandingStandsOnTheGround)
{
    const struct
    {
        KV3d m_vPlace;
        bool m_bLands;
    } aCases[] = {{{2.0f, 0.0f, 3.0f}, true}, {{12.0f, 0.0f, 0.0f}, false}, {{0.0f, 0.0f, -30.0f}, false}};
    for (const auto& r : aCases)
    {
        s_iBeaten = 0;
        m_oRoman.ChangeState(0);
        m_oRoman.m_uEnemyFlags = 0;
        m_oRoman.m_oSquadSlot.m_v3Place = r.m_vPlace;
        // The hero is outside the zone: the drop aims at the squad place.
        Put({0.0f, 0.0f, 0.0f}, CKHkJumpingRoman::ModeDrop, CKHkJumpingRoman::AnimLocomotion);
        Step();
        ASSERT_EQ(CKHkJumpingRoman::StateDrop, m_oRoman.GetState());
        int iFrames = 0;
        while (m_oRoman.GetJumpMode() == CKHkJumpingRoman::ModeDrop &&
               !(m_oRoman.m_uEnemyFlags & IKHkEnemy::FlagLost) && ++iFrames < 200)
            Step();
        EXPECT_EQ(r.m_bLands ? 0 : 1, s_iBeaten) << r.m_vPlace.x;
        EXPECT_EQ(!r.m_bLands, (m_oRoman.m_uEnemyFlags & IKHkEnemy::FlagLost) != 0) << r.m_vPlace.x;
        if (r.m_bLands)
        {
            // 8 at 10 per second: about 40 frames.
            EXPECT_NEAR(40, iFrames, 2);
            EXPECT_EQ(CKHkJumpingRoman::ModeLanded, m_oRoman.GetJumpMode());
            EXPECT_EQ(0.0f, m_oRoman.m_v3Position.y);
            EXPECT_EQ(r.m_vPlace.x, m_oRoman.m_v3Position.x);
            EXPECT_EQ(r.m_vPlace.z, m_oRoman.m_v3Position.z);
        }
        // Whatever ends the drop, the next state puts the probe heights back.
        m_oRoman.SetJumpMode(CKHkJumpingRoman::ModeLanded);
        m_oRoman.m_uEnemyFlags &= ~IKHkEnemy::FlagLost;
        Step();
        EXPECT_EQ(2.0f, m_oRoman.m_oProbe.m_fTolerance1);
        EXPECT_EQ(2.0f, m_oRoman.m_oProbe.m_fTolerance2);
    }
}

TEST_F(KJumpingRomanTest, RunningOffTheGroundLeapsAtOnceFromWhereTheFrameStarted)
{
    KTrioPlaceLeader(m_oHeroes, {4.0f, 0.0f, 0.0f});
    const struct
    {
        KV3d m_vAt;
        bool m_bLeaps;
    } aCases[] = {{{9.95f, 0.0f, 0.0f}, true}, {{9.0f, 0.0f, 0.0f}, false}};
    for (const auto& r : aCases)
    {
        // Backing away from the hero (towards +x) at 4 per second.
        Put(r.m_vAt, CKHkJumpingRoman::ModeAssaultNear, CKHkJumpingRoman::AnimBackAway);
        m_oRoman.ChangeState(CKHkJumpingRoman::StateAssault);
        m_oRoman.m_u8AnimCurrent = CKHkJumpingRoman::AnimBackAway;
        Step();
        EXPECT_EQ(r.m_bLeaps ? CKHkJumpingRoman::StateLeap : CKHkJumpingRoman::StateAssault, m_oRoman.GetState())
            << r.m_vAt.x;
        if (r.m_bLeaps)
        {
            EXPECT_EQ(r.m_vAt.x, m_oRoman.m_v3Position.x);
            EXPECT_EQ(CKHkJumpingRoman::ModeLeap, m_oRoman.GetJumpMode());
            EXPECT_EQ(CKHkJumpingRoman::AnimLeapStart, m_oRoman.m_u8AnimCurrent);
            const KV3d v = m_oRoman.GetVelocity();
            EXPECT_EQ(0.0f, v.x * v.x + v.y * v.y + v.z * v.z);
        }
        else
            EXPECT_NEAR(r.m_vAt.x + 0.08f, m_oRoman.m_v3Position.x, 1e-4f);
    }
}

TEST_F(KJumpingRomanTest, BackingAwayComparesTheDistanceButTheLandingItsSquare)
{
    // Retreat range 6: backing away stops at a distance of 6; after a
    // landing the squared distance is compared, so 3 (9) already counts as
    // far.
    const struct
    {
        float m_fDistance;
        std::uint32_t m_uBackingMode;
        std::uint32_t m_uLandedMode;
    } aCases[] = {{2.0f, CKHkJumpingRoman::ModeAssaultNear, CKHkJumpingRoman::ModeAssaultNear},
                  {3.0f, CKHkJumpingRoman::ModeAssaultNear, CKHkJumpingRoman::ModeAssaultFar},
                  {4.5f, CKHkJumpingRoman::ModeAssaultNear, CKHkJumpingRoman::ModeAssaultFar},
                  {6.5f, CKHkJumpingRoman::ModeAssaultFar, CKHkJumpingRoman::ModeAssaultFar}};
    m_oSquad.m_oZone.SetFromCentre({0.0f, 0.0f, 0.0f}, {9.0f, 5.0f, 9.0f});
    for (const auto& r : aCases)
    {
        KTrioPlaceLeader(m_oHeroes, {-3.0f + r.m_fDistance, 0.0f, 0.0f});
        Put({-3.0f, 0.0f, 0.0f}, CKHkJumpingRoman::ModeAssaultNear, CKHkJumpingRoman::AnimBackAway);
        Step();
        ASSERT_EQ(CKHkJumpingRoman::StateAssault, m_oRoman.GetState());
        EXPECT_EQ(r.m_uBackingMode, m_oRoman.GetJumpMode()) << r.m_fDistance;
        EXPECT_EQ(r.m_uBackingMode == CKHkJumpingRoman::ModeAssaultFar ? CKHkJumpingRoman::AnimTaunt
                                                                       : CKHkJumpingRoman::AnimBackAway,
                  m_oRoman.m_u8AnimCurrent)
            << r.m_fDistance;
        Put({-3.0f, 0.0f, 0.0f}, CKHkJumpingRoman::ModeLanded, CKHkJumpingRoman::AnimLandEnd);
        Step();
        ASSERT_EQ(CKHkJumpingRoman::StateLanded, m_oRoman.GetState());
        EXPECT_EQ(r.m_uLandedMode, m_oRoman.GetJumpMode()) << r.m_fDistance;
        EXPECT_EQ(CKHkJumpingRoman::AnimAssault, m_oRoman.m_u8AnimCurrent);
    }
}

TEST_F(KJumpingRomanTest, ALeapRisesHidesAndDropsOntoTheHero)
{
    KTrioPlaceLeader(m_oHeroes, {2.0f, 0.0f, -1.0f});
    m_oRoman.m_v3Position = {0.0f, 0.0f, 0.0f};
    m_oRoman.SetJumpMode(CKHkJumpingRoman::ModeLeap);
    std::vector<int> vStates;
    bool bHiddenSeen = false;
    bool bStrikeSeen = false;
    for (int i = 0; i < 400 && m_oRoman.GetState() != CKHkJumpingRoman::StateAssault; ++i)
    {
        Step();
        if (vStates.empty() || vStates.back() != m_oRoman.GetState())
            vStates.push_back(m_oRoman.GetState());
        if (m_oRoman.GetState() == CKHkJumpingRoman::StateHidden)
            bHiddenSeen = bHiddenSeen || (m_oNode.m_uFlags & CSGLeaf::FlagHidden);
        if (m_oRoman.GetState() == CKHkJumpingRoman::StateLeap)
            EXPECT_TRUE(m_oRoman.m_uEnemyFlags & CKHkJumpingRoman::FlagLeaping);
        if (m_oRoman.GetState() == CKHkJumpingRoman::StateDrop)
        {
            const KV3d v = m_oRoman.GetVelocity();
            EXPECT_EQ(-10.0f, v.y);
            bStrikeSeen = true;
        }
    }
    EXPECT_EQ((std::vector<int>{8, 9, 10, 11, 12}), vStates);
    EXPECT_TRUE(bHiddenSeen);
    EXPECT_TRUE(bStrikeSeen);
    EXPECT_FALSE(m_oNode.m_uFlags & CSGLeaf::FlagHidden);
    EXPECT_FALSE(m_oRoman.m_uEnemyFlags & CKHkJumpingRoman::FlagLeaping);
    // Landed on the hero's point (no scatter), at the ground's height.
    EXPECT_NEAR(2.0f, m_oRoman.m_v3Position.x, 0.1f);
    EXPECT_NEAR(-1.0f, m_oRoman.m_v3Position.z, 0.1f);
    EXPECT_EQ(0.0f, m_oRoman.m_v3Position.y);
}

TEST_F(KJumpingRomanTest, TheCarryPointIsAnswered)
{
    CSAttachPoint* pPoint = nullptr;
    EXPECT_EQ(0, m_oRoman.OnMessage(CKHkJumpingRoman::MessageCarryPoint, &pPoint));
    EXPECT_EQ(&m_oRoman.m_oCarryPoint, pPoint);
    EXPECT_EQ(2, m_oRoman.OnMessage(CKHkJumpingRoman::MessageCarryPoint, nullptr));
}

TEST_F(KJumpingRomanTest, AnimationsAdvanceByTheSteeringFactorAndOnlyTheWalkKeepsItsTime)
{
    // A dictionary of 51 empty pairs: every index the kind names exists.
    const std::vector<std::pair<std::int32_t, std::int32_t>> vPairs(51, {-1, -1});
    KMemBytes oBytes(oLegacyAnimationDictionaryData(vPairs));
    ASSERT_EQ(1, m_oAnims.Load(&oBytes.m_oFile, 0));
    m_oCpnt.m_oMove.m_fSpeedFactor = 2.0f;
    m_oRoman.m_pTime = &m_oTime.Step(0.1f);
    const struct
    {
        std::uint8_t m_uCurrent, m_uRequest;
        std::uint32_t m_uFlags;
        float m_fTime;
        std::uint8_t m_uShown;
    } aCases[] = {// The same animation advances by the frame time, by the
                  // steering's factor for locomotion, backwards with bit 27.
                  {34, 34, 0, 0.6f, 34},
                  {34, 34, CKHkJumpingRoman::FlagLocomotion, 0.7f, 34},
                  {38, 38, CKHkJumpingRoman::FlagLocomotion | CKHkJumpingRoman::FlagBackwards, 0.3f, 38},
                  // A new animation starts at 0, but the walk keeps the time.
                  {34, 33, 0, 0.5f, 33},
                  {34, 41, 0, 0.0f, 41},
                  {11, 33, 0, 0.5f, 33},
                  {40, 46, 0, 0.0f, 46}};
    for (const auto& r : aCases)
    {
        m_oNode.m_fAnimationTime = 0.5f;
        m_oRoman.m_u8AnimCurrent = r.m_uCurrent;
        m_oRoman.m_u8AnimRequest = r.m_uRequest;
        m_oRoman.m_uEnemyFlags = r.m_uFlags;
        m_oRoman.ApplyAnimRequest();
        EXPECT_NEAR(r.m_fTime, m_oNode.m_fAnimationTime, 1e-5f) << int(r.m_uCurrent) << " " << int(r.m_uRequest);
        EXPECT_EQ(r.m_uShown, m_oRoman.m_u8AnimCurrent) << int(r.m_uRequest);
        EXPECT_FALSE(m_oRoman.m_uEnemyFlags & (CKHkJumpingRoman::FlagLocomotion | CKHkJumpingRoman::FlagBackwards));
    }
    // Guarding (state 6) always shows the locomotion of the steering's
    // motion code: code 5 plays 38 backwards.
    m_oCpnt.m_oMove.m_u32Mode = 5;
    m_oRoman.ChangeState(6);
    m_oRoman.m_u8AnimCurrent = 38;
    m_oRoman.m_u8AnimRequest = 40;
    m_oNode.m_fAnimationTime = 0.5f;
    m_oRoman.ApplyAnimRequest();
    EXPECT_EQ(38, m_oRoman.m_u8AnimCurrent);
    EXPECT_NEAR(0.3f, m_oNode.m_fAnimationTime, 1e-5f);
    EXPECT_EQ(2.0f, m_oRoman.m_fAnimRate);
    // Without a dictionary nothing is shown.
    m_oRoman.m_pAnims = nullptr;
    m_oRoman.ChangeState(0);
    m_oRoman.m_u8AnimRequest = 41;
    m_oRoman.ApplyAnimRequest();
    EXPECT_EQ(38, m_oRoman.m_u8AnimCurrent);
}

TEST_F(KJumpingRomanTest, EachCuePlaysItsEntriesOfTheNineteen)
{
    CKSoundDictionaryID oSounds;
    oSounds.Resize(19);
    m_oRoman.m_pSounds = &oSounds;
    const struct
    {
        void (CKHkJumpingRoman::*m_pfnCue)();
        int m_iFirst, m_iLast;
    } aCases[] = {{&CKHkJumpingRoman::PlayCueA, 0, 4},       {&CKHkJumpingRoman::PlayCueB, 8, 11},
                  {&CKHkJumpingRoman::PlayCueC, 5, 6},       {&CKHkJumpingRoman::PlayCueD, 7, 7},
                  {&CKHkJumpingRoman::PlayCueE, 12, 12},     {&CKHkJumpingRoman::PlayCueF, 13, 13},
                  {&CKHkJumpingRoman::PlayStrikeCue, 14, 14}, {&CKHkJumpingRoman::PlayLeapCue, 15, 15},
                  {&CKHkJumpingRoman::PlayDropCue, 16, 16},   {&CKHkJumpingRoman::PlayLandCue, 17, 17},
                  {&CKHkJumpingRoman::PlayLookCue, 18, 18}};
    KSetCallRecording(true);
    KTakeRecordedCalls();
    for (const auto& r : aCases)
    {
        std::vector<bool> vSeen(19, false);
        for (int i = 0; i < 200; ++i)
            (m_oRoman.*r.m_pfnCue)();
        for (const std::string& rCall : KTakeRecordedCalls())
            if (rCall.rfind("Sound(", 0) == 0)
                vSeen[std::size_t(std::stoi(rCall.substr(6)))] = true;
        for (int i = 0; i < 19; ++i)
            EXPECT_EQ(i >= r.m_iFirst && i <= r.m_iLast, vSeen[std::size_t(i)]) << r.m_iFirst << " " << i;
    }
    KSetCallRecording(false);
    m_oRoman.m_pSounds = nullptr;
}
