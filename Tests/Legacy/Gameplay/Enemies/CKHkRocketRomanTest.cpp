#include "Legacy/Gameplay/Enemies/CKHkRocketRoman.h"

#include "../KGroundTestLevel.h"
#include "../KMecaTestHelpers.h"
#include "../KTrioTestHero.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/KCallRecord.h"
#include "Legacy/Core/KFileTestHelpers.h"
#include "Legacy/Gameplay/Enemies/CKGrpSquad.h"
#include "Legacy/Gameplay/Enemies/CKRocketRomanCpnt.h"
#include "Legacy/Gameplay/Enemies/KEnemyGameLayer.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Mechanisms/CKHkTorch.h"
#include "Legacy/Graphics/GfxTestEngine.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/Effects/CParticlesNodeFx.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Legacy/Services/Collision/KPairTests.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"
#include "Tools/LegacyRecords/oLegacyEnemyRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
int s_iRocketBeaten = 0;
void CountRocketBeaten(std::int32_t)
{
    ++s_iRocketBeaten;
}

void RocketFloat(std::vector<std::uint8_t>& a_rOut, float a_f)
{
    std::uint8_t a[4];
    std::memcpy(a, &a_f, 4);
    a_rOut.insert(a_rOut.end(), a, a + 4);
}

// A rocket Roman at the origin facing +z over a flat ground at height 0 on
// [-10, 10]^2, two more soldiers of its squad at (0, 0, 3) and (0, 0, -6),
// the heroes' leader 1.5 away holding a torch (unlit), a rocket sound list
// of four entries. The Roman has no node of its own: every animation ends
// with the frame it is shown in.
class KRocketRomanTest : public ::testing::Test
{
protected:
    static constexpr float Dt = 0.02f;

    void SetUp() override
    {
        oRestoreLegacyCore();
        KGetEnemyGameLayer() = KEnemyGameLayer{};
        KGetEnemyGameLayer().m_pfnEnemyBeaten = &CountRocketBeaten;
        s_iRocketBeaten = 0;
        oGetLegacyYellowPages()->SetLevel(&m_oLevel);
        KLoadTestGround(m_oLevel, &m_pCollision, m_pGroundLoader, -10.0f, -10.0f, 10.0f, 10.0f, 0.0f);
        ASSERT_NE(nullptr, m_pCollision);
        ASSERT_EQ(1, m_pCollision->Init());
        m_pEngine = std::make_unique<GfxStartedEngine>();
        m_pLeader = std::make_unique<KTrioTestLeader>(m_oHeroes);
        m_oManager.SetLevelObject(1, &m_oHeroes);
        oGetLegacyYellowPages()->SetGameManager(&m_oManager);
        m_oSquad.m_oZone.SetFromCentre({0.0f, 0.0f, 0.0f}, {20.0f, 40.0f, 20.0f});
        m_oCpnt.m_u8MaxHitPoints = 3;
        m_oCpnt.m_oMove.m_pTuning = m_oCpnt.m_afMoveTuning;
        m_oCpnt.m_afMoveTuning[CSEnemyMove::StopDistance] = 0.1f;
        m_oCpnt.m_fIgnitionDistance = 2.0f;
        m_oCpnt.m_u8HopLimit = 2;
        m_oCpnt.m_fRocketSpeed = 10.0f;
        m_oCpnt.m_fRocketTurnRate = 2.0f;
        m_oSounds.Resize(4);
        m_oRoman.m_pRocketSounds = &m_oSounds;
        m_oRoman.m_pRocketVolume = &m_oRocketVolume;
        m_oRocketVolume.m_pOwner = &m_oRoman;
        m_oRoman.m_pRocketFx = &m_oTrail;
        for (int i = 0; i < 2; ++i)
        {
            m_aoOthers[i].m_pGroup = &m_oSquad;
            m_aoBodies[i].m_pOwner = &m_aoOthers[i];
            m_aoBodies[i].m_uKindCode = 1;
        }
        m_aoOthers[0].m_v3Position = {0.0f, 0.0f, 3.0f};
        m_aoOthers[1].m_v3Position = {0.0f, 0.0f, -6.0f};
        m_oSquad.m_pFirstHook = &m_oRoman;
        m_oRoman.m_pNextHook = &m_aoOthers[0];
        m_aoOthers[0].m_pNextHook = &m_aoOthers[1];
        m_oRoman.m_pGroup = &m_oSquad;
        m_oRoman.m_pCpnt = &m_oCpnt;
        m_oRoman.Init(0);
        m_oRoman.Restart();
        m_pLeader->m_oHero.m_pHeld = &m_oTorch;
        KTrioPlaceLeader(m_oHeroes, {1.5f, 0.0f, 0.0f});
        KTakeRecordedCalls();
        KSetCallRecording(true);
    }
    void TearDown() override
    {
        KSetCallRecording(false);
        m_pLeader->m_oHero.m_pHeld = nullptr;
        m_oSquad.m_pFirstHook = nullptr;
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
    void Step(float a_fDt = Dt)
    {
        m_oRoman.m_pTime = &m_oTime.Step(a_fDt);
        m_oRoman.UpdateStep();
    }
    void LightTorch(int a_iLevel)
    {
        m_oTorch.m_u8Flags = std::uint8_t(
            (m_oTorch.m_u8Flags & ~CKHkTorch::LevelMask) | (a_iLevel << CKHkTorch::LevelShift));
    }
    // The Roman flying (state 11) at the target the ride chose.
    void Launch()
    {
        m_oRoman.SetPhase(CKHkRocketRoman::PhaseFlying);
        Step();
        ASSERT_EQ(CKHkRocketRoman::StateRide, m_oRoman.GetState());
    }
    // A contact list of one pair between the rocket volume and a volume,
    // whose contact record holds depth and normal.
    void Impact(IKBoundingVolume* a_pOther)
    {
        auto& rContact = const_cast<CSPairContact&>(m_pCollision->GetContact(0));
        rContact.m_uFlags = CSPairContact::HasDepth | CSPairContact::HasNormal;
        CSCollisionPair oPair;
        oPair.m_pFirst = a_pOther;
        oPair.m_pSecond = &m_oRocketVolume;
        oPair.m_uContact = 0;
        CSPairContactLink oLink;
        oLink.m_pPair = &oPair;
        m_oRoman.OnMessage(IKHkSeizableEnemy::MessagePairContacts, &oLink);
    }

    KLevelSectorTable m_oLevel;
    CKSrvCollision* m_pCollision = nullptr;
    std::unique_ptr<CKLoadingManager> m_pGroundLoader;
    KMecaTestManager m_oManager;
    CKGrpTrio m_oHeroes;
    std::unique_ptr<GfxStartedEngine> m_pEngine;
    std::unique_ptr<KTrioTestLeader> m_pLeader;
    CKGrpSquad m_oSquad;
    CKRocketRomanCpnt m_oCpnt;
    CKSoundDictionaryID m_oSounds;
    CKBoundingSphere m_oRocketVolume;
    CParticlesNodeFx m_oTrail;
    CKHkTorch m_oTorch;
    CKHkBasicEnemy m_aoOthers[2];
    CKBoundingSphere m_aoBodies[2];
    CKHkRocketRoman m_oRoman;
    KMecaTestTime m_oTime;
};
} // namespace

TEST(KRocketRomanRecordTest, TheFactoryMakesTheRomanAndItsComponentOfTheirKinds)
{
    const struct
    {
        std::uint32_t m_uCategory, m_uClass;
        std::vector<std::uint32_t> m_vKinds;
        std::vector<std::uint32_t> m_vNot;
    } aCases[] = {{2, 164, {10498u, 5954u, 5890u, 5378u, 5122u, 2u}, {12u, 5634u}},
                  {6, 19, {1222u, 646u, 582u, 518u, 390u, 6u}, {710u, 454u}}};
    for (const auto& r : aCases)
    {
        IKBaseClass* p = oGetLegacyFactory()->Create(r.m_uCategory, r.m_uClass);
        ASSERT_NE(nullptr, p) << r.m_uClass;
        for (std::uint32_t u : r.m_vKinds)
            EXPECT_TRUE(p->IsKindOf(u)) << r.m_uClass << " " << u;
        for (std::uint32_t u : r.m_vNot)
            EXPECT_FALSE(p->IsKindOf(u)) << r.m_uClass << " " << u;
        oGetLegacyFactory()->Destroy(p);
    }
    IKBaseClass* p = oGetLegacyFactory()->Create(2, 164);
    EXPECT_NE(nullptr, dynamic_cast<CKHkRocketRoman*>(p));
    oGetLegacyFactory()->Destroy(p);
}

// The component's rocket part in its stored order after the basic record
// (bytes typed from the field table), and a record cut anywhere fails.
TEST(KRocketRomanRecordTest, TheComponentsRocketPartReadsFieldByFieldAndACutRecordFails)
{
    oSLegacyEnemyCpntRecord oRecord;
    std::vector<std::uint8_t> vBytes = oLegacyBasicEnemyCpntData(oRecord);
    const std::size_t uPrefix = vBytes.size();
    for (float f : {0.3f, 0.4f, 0.1f, 0.2f, 0.5f})
        RocketFloat(vBytes, f);
    vBytes.push_back(7);
    RocketFloat(vBytes, 2.5f);
    vBytes.push_back(3);
    RocketFloat(vBytes, 12.0f);
    RocketFloat(vBytes, 1.5f);
    for (int i = 0; i < 4; ++i)
        vBytes.push_back(0xFF);
    oSLegacyRocketRomanCpntPart oPart;
    oPart.m_fExtentA = 0.3f;
    oPart.m_fExtentB = 0.4f;
    oPart.m_afOffset = {0.1f, 0.2f, 0.5f};
    oPart.m_uBone = 7;
    oPart.m_fIgnitionDistance = 2.5f;
    oPart.m_uHopLimit = 3;
    oPart.m_fSpeed = 12.0f;
    oPart.m_fTurnRate = 1.5f;
    EXPECT_EQ(vBytes, oLegacyRocketRomanCpntData(oRecord, oPart));
    EXPECT_EQ(uPrefix + std::size_t(CKRocketRomanCpnt::RecordSize), vBytes.size());
    KMemBytes oIn(vBytes);
    CKRocketRomanCpnt oCpnt;
    ASSERT_EQ(1, oCpnt.Load(&oIn.m_oFile, 0));
    EXPECT_EQ(0.3f, oCpnt.m_fRocketExtentA);
    EXPECT_EQ(0.4f, oCpnt.m_fRocketExtentB);
    EXPECT_EQ(0.5f, oCpnt.m_v3RocketOffset.z);
    EXPECT_EQ(7, oCpnt.m_u8RocketBone);
    EXPECT_EQ(2.5f, oCpnt.m_fIgnitionDistance);
    EXPECT_EQ(3, oCpnt.m_u8HopLimit);
    EXPECT_EQ(12.0f, oCpnt.m_fRocketSpeed);
    EXPECT_EQ(1.5f, oCpnt.m_fRocketTurnRate);
    EXPECT_EQ(nullptr, oCpnt.m_pFixedTarget);
    for (std::size_t uCut : {uPrefix, uPrefix + 1, uPrefix + 21, uPrefix + 30, vBytes.size() - 1})
    {
        KMemBytes oCut(std::vector<std::uint8_t>(vBytes.begin(), vBytes.begin() + std::ptrdiff_t(uCut)));
        CKRocketRomanCpnt oOther;
        EXPECT_EQ(0, oOther.Load(&oCut.m_oFile, 0)) << uCut;
    }
    // Other kinds read nothing.
    KMemBytes oEmpty(std::vector<std::uint8_t>{});
    EXPECT_EQ(1, oCpnt.Load(&oEmpty.m_oFile, 4));
}

// The hook's record: the basic enemy's, then four references; a record cut
// inside them fails.
TEST(KRocketRomanRecordTest, TheHooksRecordEndsWithFourReferencesAndACutRecordFails)
{
    oSLegacyRocketRomanRecord oRecord;
    const std::vector<std::uint8_t> vBasic = oLegacyBasicEnemyData(oRecord.m_oBasic);
    const std::vector<std::uint8_t> vBytes = oLegacyRocketRomanData(oRecord);
    ASSERT_EQ(vBasic.size() + 16, vBytes.size());
    EXPECT_TRUE(std::equal(vBasic.begin(), vBasic.end(), vBytes.begin()));
    KMemBytes oIn(vBytes);
    CKHkRocketRoman oRoman;
    ASSERT_EQ(1, oRoman.Load(&oIn.m_oFile, 0));
    EXPECT_EQ(nullptr, oRoman.m_pRideAnims);
    EXPECT_EQ(nullptr, oRoman.m_pRocketSounds);
    for (std::size_t uCut : {vBasic.size(), vBasic.size() + 3, vBytes.size() - 1})
    {
        KMemBytes oCut(std::vector<std::uint8_t>(vBytes.begin(), vBytes.begin() + std::ptrdiff_t(uCut)));
        CKHkRocketRoman oOther;
        EXPECT_EQ(0, oOther.Load(&oCut.m_oFile, 0)) << uCut;
    }
}

// Only a burning torch held by the active hero within the ignition distance
// (on each axis and in a straight line) lights the rocket; an airborne
// soldier (enemy flag bit 10) launches at once.
TEST_F(KRocketRomanTest, OnlyABurningTorchWithinTheIgnitionDistanceLightsTheRocket)
{
    const struct
    {
        const char* m_pWhat;
        bool m_bHeld;
        int m_iLevel;
        KV3d m_vHero;
        bool m_bAirborne;
        std::uint32_t m_uPhase;
        const char* m_pSound;
    } aCases[] = {
        {"no torch", false, 4, {1.5f, 0.0f, 0.0f}, false, 0, nullptr},
        {"unlit", true, 0, {1.5f, 0.0f, 0.0f}, false, 0, nullptr},
        {"lit", true, 4, {1.5f, 0.0f, 0.0f}, false, 1, "Sound(0)"},
        {"low flame", true, 1, {0.0f, 5.0f, 2.0f}, false, 1, "Sound(0)"},
        {"far on x", true, 4, {2.1f, 0.0f, 0.0f}, false, 0, nullptr},
        {"far diagonally", true, 4, {1.5f, 0.0f, 1.5f}, false, 0, nullptr},
        {"airborne", true, 4, {1.5f, 0.0f, 0.0f}, true, 2, "Sound(1)"},
    };
    for (const auto& r : aCases)
    {
        m_oRoman.Restart();
        m_oRoman.m_v3Position = {};
        m_pLeader->m_oHero.m_pHeld = r.m_bHeld ? &m_oTorch : nullptr;
        LightTorch(r.m_iLevel);
        KTrioPlaceLeader(m_oHeroes, r.m_vHero);
        if (r.m_bAirborne)
            m_oRoman.m_uEnemyFlags |= CKHkRocketRoman::FlagLaunchAtOnce;
        KTakeRecordedCalls();
        m_oRoman.RocketCheck();
        EXPECT_EQ(r.m_uPhase, m_oRoman.GetPhase()) << r.m_pWhat;
        const KStrings vSounds = KTakeSoundCalls();
        EXPECT_EQ(r.m_pSound ? KStrings{r.m_pSound} : KStrings{}, vSounds) << r.m_pWhat;
        m_oRoman.m_uEnemyFlags &= ~CKHkRocketRoman::FlagLaunchAtOnce;
    }
}

// The farthest member of the squad other than the Roman and its current
// target, not lost and not of variant 5; the first of equal distances; none.
TEST_F(KRocketRomanTest, TheFarthestEligibleMemberIsTheTarget)
{
    const struct
    {
        const char* m_pWhat;
        float m_fZ0, m_fZ1;
        bool m_bLost0;
        std::uint8_t m_uVariant1;
        int m_iCurrent;
        int m_iWanted;
    } aCases[] = {
        {"farthest", 3.0f, -6.0f, false, 0, -1, 1},
        {"equal: the first", 6.0f, -6.0f, false, 0, -1, 0},
        {"the current target skipped", 3.0f, -6.0f, false, 0, 1, 0},
        {"variant 5 skipped", 3.0f, -6.0f, false, 5, -1, 0},
        {"lost skipped", 3.0f, -6.0f, true, 5, -1, -1},
        {"none eligible", 3.0f, -6.0f, true, 0, 1, -1},
    };
    for (const auto& r : aCases)
    {
        m_aoOthers[0].m_v3Position = {0.0f, 0.0f, r.m_fZ0};
        m_aoOthers[1].m_v3Position = {0.0f, 0.0f, r.m_fZ1};
        m_aoOthers[0].m_uEnemyFlags = r.m_bLost0 ? IKHkEnemy::FlagLost : 0u;
        m_aoOthers[1].m_u8Variant = r.m_uVariant1;
        m_oRoman.m_pRocketTarget = r.m_iCurrent < 0 ? nullptr : &m_aoOthers[r.m_iCurrent];
        IKHkEnemy* pWanted = r.m_iWanted < 0 ? nullptr : &m_aoOthers[r.m_iWanted];
        EXPECT_EQ(pWanted, m_oRoman.FarthestMember()) << r.m_pWhat;
    }
}

// Lit, the soldier launches (ride animation 0, which ends within its frame
// here), flies at its farthest squad mate with the rocket volume on and its
// trail emitting; an impact on the target's body hops to the next target
// until the hop limit, then the ride climbs away.
TEST_F(KRocketRomanTest, ALitRocketLaunchesFliesAndHopsUntilItsHopLimit)
{
    for (std::uint8_t uLimit : {std::uint8_t(1), std::uint8_t(2)})
    {
        m_oCpnt.m_u8HopLimit = uLimit;
        m_oRoman.Restart();
        m_oRoman.m_v3Position = {};
        m_oRoman.m_fYaw = 0.0f;
        LightTorch(4);
        KTakeRecordedCalls();
        Step();
        EXPECT_EQ(CKHkRocketRoman::PhaseLaunching, m_oRoman.GetPhase());
        EXPECT_EQ(CKHkRocketRoman::StateRide, m_oRoman.GetState());
        EXPECT_EQ(&m_aoOthers[1], m_oRoman.m_pRocketTarget);
        EXPECT_EQ(CKHkRocketRoman::RideAnimLaunch, m_oRoman.m_u8RideAnimCurrent);
        Step();
        EXPECT_EQ(CKHkRocketRoman::PhaseFlying, m_oRoman.GetPhase());
        Step();
        EXPECT_EQ((KStrings{"Sound(0)", "Sound(1)", "Sound(2)"}), KTakeSoundCalls()) << int(uLimit);
        EXPECT_NE(0, m_oRocketVolume.m_uVolumeFlags & IKBoundingVolume::FlagPairs);
        EXPECT_EQ(CKHkRocketRoman::RideAnimFlight, m_oRoman.m_u8RideAnimCurrent);
        // Turning towards -z, moving at the rocket speed.
        EXPECT_LT(m_oRoman.m_v3Position.z, 0.2f);
        EXPECT_NEAR(10.0f, std::sqrt(m_oRoman.GetVelocity().x * m_oRoman.GetVelocity().x +
                                     m_oRoman.GetVelocity().z * m_oRoman.GetVelocity().z),
                    1e-3f);
        // An impact on another soldier's body is no hit.
        Impact(&m_aoBodies[0]);
        EXPECT_EQ(0, m_oRoman.m_u8RocketHits);
        Impact(&m_aoBodies[1]);
        EXPECT_EQ(1, m_oRoman.m_u8RocketHits);
        EXPECT_EQ((KStrings{"Sound(3)"}), KTakeSoundCalls());
        if (uLimit == 1)
        {
            EXPECT_EQ(nullptr, m_oRoman.m_pRocketTarget);
            Step();
            EXPECT_EQ(CKHkRocketRoman::PhaseOver, m_oRoman.GetPhase());
        }
        else
        {
            EXPECT_EQ(&m_aoOthers[0], m_oRoman.m_pRocketTarget);
            Step();
            EXPECT_EQ(CKHkRocketRoman::RideAnimHop, m_oRoman.m_u8RideAnimCurrent);
            Step();
            EXPECT_EQ(CKHkRocketRoman::RideAnimFlight, m_oRoman.m_u8FlightStep);
            EXPECT_EQ(CKHkRocketRoman::PhaseFlying, m_oRoman.GetPhase());
            Impact(&m_aoBodies[0]);
            EXPECT_EQ(2, m_oRoman.m_u8RocketHits);
            EXPECT_EQ(nullptr, m_oRoman.m_pRocketTarget);
        }
        // Restarted, the ride is reset.
        m_oRoman.Restart();
        EXPECT_EQ(0u, m_oRoman.GetPhase());
        EXPECT_EQ(0, m_oRoman.m_u8RocketHits);
        EXPECT_EQ(CKHkRocketRoman::NoRideAnim, m_oRoman.m_u8FlightStep);
        EXPECT_EQ(0, m_oRocketVolume.m_uVolumeFlags & IKBoundingVolume::FlagPairs);
    }
}

// With no squad mate to fly at the ride is over at once: the soldier climbs
// away at the rocket speed and is beaten (one report) once 20 above its
// squad place.
TEST_F(KRocketRomanTest, WithNoTargetTheRocketClimbsAwayAndTheSoldierIsBeatenOnce)
{
    m_oCpnt.m_fRocketTurnRate = 40.0f;
    m_oRoman.m_pNextHook = nullptr;
    Launch();
    EXPECT_EQ(nullptr, m_oRoman.m_pRocketTarget);
    Step();
    EXPECT_EQ(CKHkRocketRoman::PhaseOver, m_oRoman.GetPhase());
    int iFrames = 0;
    while (m_oRoman.GetState() == CKHkRocketRoman::StateRide && iFrames < 1000)
    {
        Step();
        ++iFrames;
    }
    EXPECT_EQ(1, s_iRocketBeaten);
    EXPECT_EQ(IKHkSeizableEnemy::StateDefeated, m_oRoman.GetState());
    EXPECT_GT(m_oRoman.m_v3Position.y, 20.0f);
    EXPECT_LT(m_oRoman.m_v3Position.y, 21.0f);
    for (int i = 0; i < 5; ++i)
        Step();
    EXPECT_EQ(1, s_iRocketBeaten);
}

// Over no ground and too high on the same frame, the climb reports the
// soldier beaten once, not once for each.
TEST_F(KRocketRomanTest, ClimbingPastBothEndsOnOneFrameReportsTheSoldierBeatenOnce)
{
    m_oRoman.m_pNextHook = nullptr;
    Launch();
    Step();
    ASSERT_EQ(CKHkRocketRoman::PhaseOver, m_oRoman.GetPhase());
    m_oRoman.m_v3Position = {30.0f, 25.0f, 30.0f};
    m_oRoman.m_oSquadSlot.m_v3Place.y = 0.0f;
    m_oRoman.RiseStep();
    EXPECT_EQ(1, s_iRocketBeaten);
    m_oRoman.RiseStep();
    EXPECT_EQ(1, s_iRocketBeaten);
}

// The flight turns towards the target by (d / pi x 0.9 + 0.1) x the turn
// rate radians a second, d the heading difference.
TEST_F(KRocketRomanTest, TheFlightTurnsByItsRateScaledByTheHeadingDifference)
{
    m_aoOthers[0].m_uEnemyFlags = IKHkEnemy::FlagLost;
    m_aoOthers[1].m_v3Position = {5.0f, 0.0f, 0.0f};
    m_oRoman.m_fYaw = 0.0f;
    Launch();
    ASSERT_EQ(&m_aoOthers[1], m_oRoman.m_pRocketTarget);
    m_oRoman.m_v3Position = {};
    m_oRoman.m_fYaw = 0.0f;
    m_oRoman.SetVelocity({});
    Step();
    const float fStep = (0.5f * 0.9f + 0.1f) * 2.0f * Dt;
    const KV3d vWanted = {std::sin(fStep), 0.0f, std::cos(fStep)};
    const KV3d v = m_oRoman.GetVelocity();
    EXPECT_NEAR(vWanted.x * 10.0f, v.x, 1e-3f);
    EXPECT_NEAR(vWanted.z * 10.0f, v.z, 1e-3f);
    EXPECT_NEAR(vWanted.x * 10.0f * Dt, m_oRoman.m_v3Position.x, 1e-4f);
    EXPECT_NEAR(std::atan2(vWanted.x, vWanted.z), m_oRoman.m_fYaw, 1e-4f);
}

// Flying at the component's fixed target: reached within 0.8 on the ground
// plane it counts a hop and the farthest member becomes the target.
TEST_F(KRocketRomanTest, TheFixedTargetReachedCountsAHopAndTheFarthestMemberFollows)
{
    CSGLeaf oMarkNode;
    KTestMeca oMark;
    oMark.m_pNode = &oMarkNode;
    KTrioPlaceNode(&oMarkNode, {0.0f, 0.0f, 4.0f});
    m_oCpnt.m_pFixedTarget = &oMark;
    Launch();
    EXPECT_EQ(1, m_oRoman.m_bAimAtCpntTarget);
    EXPECT_EQ(nullptr, m_oRoman.m_pRocketTarget);
    KTakeRecordedCalls();
    int iFrames = 0;
    while (m_oRoman.m_bAimAtCpntTarget && iFrames < 100)
    {
        Step();
        ++iFrames;
    }
    EXPECT_EQ(0, m_oRoman.m_bAimAtCpntTarget);
    EXPECT_EQ(1, m_oRoman.m_u8RocketHits);
    EXPECT_EQ(&m_aoOthers[1], m_oRoman.m_pRocketTarget);
    EXPECT_NEAR(4.0f, m_oRoman.m_v3Position.z, 0.8f);
    const KStrings vSounds = KTakeSoundCalls();
    EXPECT_NE(vSounds.end(), std::find(vSounds.begin(), vSounds.end(), "Sound(3)"));
    m_oCpnt.m_pFixedTarget = nullptr;
}

// A soldier that walks on to a ground with the launch mark flies at once;
// on a plain ground it walks as ever and no step moves it while it rides.
TEST_F(KRocketRomanTest, TheLaunchMarkLaunchesAtOnceAndARidingSoldierIsNotWalked)
{
    for (std::uint16_t uFlags : {std::uint16_t(0), CKHkRocketRoman::GroundLaunchMark})
    {
        KLevelSectorTable oLevel;
        CKSrvCollision* pCollision = nullptr;
        std::unique_ptr<CKLoadingManager> pLoader;
        oGetLegacyYellowPages()->SetLevel(&oLevel);
        KLoadTestGround(oLevel, &pCollision, pLoader, -10.0f, -10.0f, 10.0f, 10.0f, 0.0f, false, uFlags);
        m_oRoman.Restart();
        m_oRoman.m_v3Position = {1.0f, 0.0f, 1.0f};
        m_oRoman.Translate(0.1f, 0.0f, 0.0f);
        EXPECT_EQ(uFlags ? CKHkRocketRoman::PhaseFlying : CKHkRocketRoman::PhaseUnlit, m_oRoman.GetPhase()) << uFlags;
        EXPECT_NEAR(1.1f, m_oRoman.m_v3Position.x, 1e-5f);
        m_oRoman.Translate(0.1f, 0.0f, 0.0f);
        EXPECT_NEAR(uFlags ? 1.1f : 1.2f, m_oRoman.m_v3Position.x, 1e-5f) << uFlags;
        oGetLegacyYellowPages()->SetCollisionService(m_pCollision);
        oGetLegacyYellowPages()->SetLevel(&m_oLevel);
        oGetLegacyFactory()->Destroy(pCollision);
    }
}


// The rocket volume hangs on the soldier's node at the component's offset
// with the two extents (a cylinder's radius and half height) and the
// bounding radius sqrt(e1^2 + e2^2).
TEST_F(KRocketRomanTest, TheRocketVolumeHangsOnTheNodeWithTheComponentsExtents)
{
    CSGBranch oNode;
    CKAACylinder oCylinder;
    m_oCpnt.m_fRocketExtentA = 0.3f;
    m_oCpnt.m_fRocketExtentB = 0.4f;
    m_oCpnt.m_v3RocketOffset = {0.0f, 1.0f, -0.5f};
    m_oRoman.m_pNode = &oNode;
    m_oRoman.m_pRocketVolume = &oCylinder;
    m_oRoman.PlaceCollision();
    EXPECT_NEAR(0.5f, oCylinder.m_fRadius, 1e-6f);
    EXPECT_EQ(0.3f, oCylinder.m_fCylinderRadius);
    EXPECT_EQ(0.4f, oCylinder.m_fHalfHeight);
    EXPECT_EQ(&oNode, oCylinder.m_pParent);
    EXPECT_EQ(-0.5f, oCylinder.GetFrame()->m_oModel.m_vPos.z);
    oNode.DetachAllChildren();
    m_oRoman.m_pRocketVolume = &m_oRocketVolume;
    m_oRoman.m_pNode = nullptr;
}
