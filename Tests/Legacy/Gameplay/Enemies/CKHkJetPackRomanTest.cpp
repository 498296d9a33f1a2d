#include "Legacy/Gameplay/Enemies/CKHkJetPackRoman.h"
#include "../../Core/KFileTestHelpers.h"
#include "../KFrameworkTestHelpers.h"
#include "../KGroundTestLevel.h"
#include "../KMecaTestHelpers.h"
#include "../KTestProjectileKind.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/KCallRecord.h"
#include "Legacy/Gameplay/Enemies/CKGrpSquadJetPack.h"
#include "Legacy/Gameplay/Enemies/CKJetPackRomanCpnt.h"
#include "Legacy/Gameplay/Enemies/KEnemyGameLayer.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Legacy/Scene/CNode.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/Shadows/CKShadowCpnt.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Legacy/Services/Shadow/CKSrvShadow.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"
#include "Tools/LegacyRecords/oLegacyJetPackRecords.h"
#include "Tools/LegacyRecords/oLegacyShadowRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace
{
int s_iJetBeaten = 0;
void CountJetBeaten(std::int32_t)
{
    ++s_iJetBeaten;
}

// A volume of the contact tests (its kind and owner set by each test).
class KJetTestVolume : public IKBoundingVolume
{
public:
    int GetClassId() const override { return 250; }
    void Clear() override {}
    int GetVolumeType() const override { return TypeSphere; }
};

// A hook that counts the struck messages it hears.
class KJetStriker : public KTestMeca
{
public:
    int OnMessage(int a_iMessage, void* a_pParameter) override
    {
        if (a_iMessage == CKHkJetPackRoman::MessageStruck)
            ++m_iStruck;
        return KTestMeca::OnMessage(a_iMessage, a_pParameter);
    }
    int m_iStruck = 0;
};

// The test reader with names: a name (its 16-bit length and its letters) is
// read past and found as nothing.
class KJetNamesReader : public KTestReader
{
public:
    int ReadNamedRef(IKFile* a_pFile, void** a_ppResource) override
    {
        *a_ppResource = nullptr;
        std::uint16_t uLength = 0;
        if (a_pFile->Read(&uLength, 2) != 2)
            return 0;
        if (uLength == 0 || uLength == 0xFFFF)
            return 2;
        return a_pFile->Seek(uLength, 1) == 0 ? 2 + uLength : 0;
    }
};

// A jet-pack Roman (3 hit points) of a squad whose flight box is [-10, 10]
// x [0, 10] x [-10, 10]; component: wander 1, flight 4, rise 5, tumble 2,
// ceiling fraction 0.4 (ceiling at 6), tumble time 0.45. No nodes, sounds
// or services; a Torvik game manager whose player may hold a power-up.
class KJetPackRomanTest : public ::testing::Test
{
protected:
    static constexpr float Dt = 0.1f;
    void SetUp() override
    {
        oRestoreLegacyCore();
        KGetEnemyGameLayer() = KEnemyGameLayer{};
        KGetEnemyGameLayer().m_pfnEnemyBeaten = &CountJetBeaten;
        s_iJetBeaten = 0;
        ASSERT_EQ(1, m_oManager.Init());
        oGetLegacyYellowPages()->SetGameManager(&m_oManager);
        m_oCpnt.m_u8MaxHitPoints = 3;
        m_oCpnt.m_fWanderSpeed = 1.0f;
        m_oCpnt.m_fFlightSpeed = 4.0f;
        m_oCpnt.m_fRiseSpeed = 5.0f;
        m_oCpnt.m_fTumbleSpeed = 2.0f;
        m_oCpnt.m_fCeilingFraction = 0.4f;
        m_oCpnt.m_fTumbleTime = 0.45f;
        m_oCpnt.m_fAttackTurnRate = 3.0f;
        m_oSquad.m_oZone.SetFromCentre({0.0f, 5.0f, 0.0f}, {10.0f, 5.0f, 10.0f});
        m_oRoman.m_pCpnt = &m_oCpnt;
        m_oRoman.m_pGroup = &m_oSquad;
        m_oRoman.m_v3Position = {0.0f, 8.0f, 0.0f};
        m_oRoman.Init(0);
        m_oRoman.Restart();
    }
    void TearDown() override
    {
        oGetLegacyYellowPages()->SetGameManager(nullptr);
        m_oManager.Shutdown();
        KGetEnemyGameLayer() = KEnemyGameLayer{};
    }
    void Step()
    {
        m_oRoman.m_pTime = &m_oTime.Step(Dt);
        m_oRoman.UpdateStep();
    }
    CKTorvikPlayer* Player() const { return m_oManager.GetCurrentPlayer(); }

    CKTorvikGameManager m_oManager;
    KMecaTestTime m_oTime;
    CKJetPackRomanCpnt m_oCpnt;
    CKGrpSquadJetPack m_oSquad;
    CKHkJetPackRoman m_oRoman;
};
} // namespace

TEST(KJetPackRomanRecords, TheComponentReadsItsFieldsInOrderAndFailsCutAnywhere)
{
    oSLegacyJetPackRomanCpntRecord oRecord;
    oRecord.m_oBase.m_uMaxHitPoints = 4;
    oRecord.m_fTumbleSpeed = 0.0f;
    oRecord.m_afStored = {7.0f, 8.0f};
    oRecord.m_uDouseFar = 3;
    oRecord.m_uFlameCount = 11;
    oRecord.m_fShotCooldown = 0.75f;
    const std::vector<std::uint8_t> vBytes = oLegacyJetPackRomanCpntData(oRecord);
    ASSERT_EQ(109u + std::size_t(CKJetPackRomanCpnt::RecordSize), vBytes.size());
    {
        CKJetPackRomanCpnt oCpnt;
        KMemBytes oBytes(vBytes);
        ASSERT_EQ(1, oCpnt.Load(&oBytes.m_oFile, KSaveLevel));
        EXPECT_EQ(int(vBytes.size()), oBytes.m_oFile.Tell());
        EXPECT_EQ(4, oCpnt.m_u8MaxHitPoints);
        EXPECT_EQ(1.5f, oCpnt.m_fWanderSpeed);
        EXPECT_EQ(5.0f, oCpnt.m_fFlightSpeed);
        EXPECT_EQ(0.0f, oCpnt.m_fTumbleSpeed);
        EXPECT_EQ(0.3f, oCpnt.m_fCeilingFraction);
        EXPECT_EQ(8.0f, oCpnt.m_afStored[1]);
        EXPECT_EQ(2, oCpnt.m_u8DouseNear);
        EXPECT_EQ(3, oCpnt.m_u8DouseFar);
        EXPECT_EQ(11, oCpnt.m_u8FlameCount);
        EXPECT_EQ(1.5f, oCpnt.m_fHearthHeight);
        EXPECT_EQ(8.0f, oCpnt.m_fShotSpeed);
        EXPECT_EQ(0.75f, oCpnt.m_fShotCooldown);
        EXPECT_EQ(5.0f, oCpnt.RepulsionStrength());
        EXPECT_EQ(0.3f, oCpnt.AltitudeFraction());
    }
    for (std::size_t uCut = 0; uCut < vBytes.size(); ++uCut)
    {
        std::vector<std::uint8_t> vCut(vBytes.begin(), vBytes.begin() + std::ptrdiff_t(uCut));
        CKJetPackRomanCpnt oCpnt;
        KMemBytes oBytes(vCut);
        EXPECT_EQ(0, oCpnt.Load(&oBytes.m_oFile, KSaveLevel)) << uCut;
    }
}

TEST(KJetPackRomanRecords, TheRomanReadsItsOwnFieldsFirstThenTheEnemyAndTheSquadPartAndFailsCutAnywhere)
{
    oSLegacyJetPackRomanRecord oRecord;
    oRecord.m_oEnemy.m_uHitPoints = 6;
    oRecord.m_oEnemy.m_afPosition = {1.0f, 2.0f, 3.0f};
    oRecord.m_oEnemy.m_uSquadWord = 0x12;
    oRecord.m_oNozzlePoint.m_uBone = 4;
    oRecord.m_oLaunchPoint.m_afOffset = {0.0f, 1.25f, 0.0f};
    const std::vector<std::uint8_t> vBytes = oLegacyJetPackRomanData(oRecord);
    ASSERT_EQ(16u + std::size_t(CKHkJetPackRoman::RecordSize) + 58u + 40u, vBytes.size());
    {
        CKHkJetPackRoman oRoman;
        KMemBytes oBytes(vBytes);
        ASSERT_EQ(1, oRoman.Load(&oBytes.m_oFile, KSaveLevel));
        EXPECT_EQ(int(vBytes.size()), oBytes.m_oFile.Tell());
        EXPECT_EQ(6, oRoman.m_u8HitPoints);
        EXPECT_EQ(3.0f, oRoman.m_v3Position.z);
        EXPECT_EQ(0x12u, oRoman.m_uSquadWord);
        EXPECT_EQ(4, oRoman.m_oNozzlePoint.m_u8Bone);
        EXPECT_EQ(1.25f, oRoman.m_oLaunchPoint.m_v3Offset.y);
    }
    for (std::size_t uCut = 0; uCut < vBytes.size(); uCut += 3)
    {
        std::vector<std::uint8_t> vCut(vBytes.begin(), vBytes.begin() + std::ptrdiff_t(uCut));
        CKHkJetPackRoman oRoman;
        oRoman.m_oNozzlePoint.m_u8Bone = 9;
        KMemBytes oBytes(vCut);
        EXPECT_EQ(0, oRoman.Load(&oBytes.m_oFile, KSaveLevel)) << uCut;
        EXPECT_EQ(9, oRoman.m_oNozzlePoint.m_u8Bone) << uCut;
    }
}

TEST_F(KJetPackRomanTest, TheStateFollowsTheFlagsInOrderAndItsEntryIsRearmedAsTheChoiceSays)
{
    using R = CKHkJetPackRoman;
    const struct
    {
        std::uint32_t m_uFlags;
        std::uint8_t m_uCurrent;
        std::uint8_t m_uState;
        bool m_bHandledAfter; // bit 9 set before the choice
    } aCases[] = {
        {0, 0, 0, false},
        {R::FlagDefeated | R::FlagHit, 0, 1, false},
        {R::FlagDefeated, 1, 1, true},
        {R::FlagDefeated | R::FlagForce, 1, 1, false},
        {R::FlagHit | R::FlagTumble, 3, 2, false},
        {R::FlagHit, 2, 2, true},
        {R::FlagHit | R::FlagForce, 2, 2, false},
        {R::FlagTumble | R::FlagHearthRun, 2, 3, true},
        {R::FlagTumble, 3, 3, false},
        {R::FlagHearthRun | R::FlagAttackRun, 0, 4, true},
        {R::FlagAttackRun | R::FlagClimb, 0, 5, true},
        {R::FlagClimb, 6, 6, false},
        {R::FlagClimb, 5, 6, true},
        {0, 4, 0, true},
    };
    for (const auto& c : aCases)
    {
        m_oRoman.m_oStates.m_uCurrent = c.m_uCurrent;
        m_oRoman.m_uEnemyFlags = c.m_uFlags | R::FlagHandled;
        EXPECT_EQ(c.m_uState, m_oRoman.ChooseState()) << c.m_uFlags << " in " << int(c.m_uCurrent);
        EXPECT_EQ(c.m_bHandledAfter, (m_oRoman.m_uEnemyFlags & R::FlagHandled) != 0)
            << c.m_uFlags << " in " << int(c.m_uCurrent);
    }
}

TEST_F(KJetPackRomanTest, AHitCostsOnePointAndWithAChargedGaugeBeatsTheSoldierAtOnce)
{
    using R = CKHkJetPackRoman;
    const struct
    {
        float m_fPowerUp;
        std::uint8_t m_uPoints;
        std::uint8_t m_uAfter;
        bool m_bBeaten;
    } aCases[] = {{0.0f, 3, 2, false}, {0.0f, 1, 0, true}, {5.0f, 3, 0, true}, {0.0f, 0, 0, true}};
    for (const auto& c : aCases)
    {
        s_iJetBeaten = 0;
        Player()->m_fPowerUpTime = c.m_fPowerUp;
        m_oRoman.m_u8HitPoints = c.m_uPoints;
        m_oRoman.m_uEnemyFlags = R::FlagHearthRun | R::FlagAttackRun | R::FlagAiming;
        m_oRoman.m_fWanderTimer = 3.0f;
        m_oRoman.OnState2(CKStateTable::PhaseEnter, 0);
        EXPECT_EQ(c.m_uAfter, m_oRoman.m_u8HitPoints) << c.m_fPowerUp << " " << int(c.m_uPoints);
        EXPECT_EQ(c.m_bBeaten ? 1 : 0, s_iJetBeaten) << c.m_fPowerUp << " " << int(c.m_uPoints);
        EXPECT_EQ(c.m_bBeaten, (m_oRoman.m_uEnemyFlags & R::FlagDefeated) != 0);
        EXPECT_EQ(R::FlagClimb | R::FlagHandled | R::FlagUnblended,
                  m_oRoman.m_uEnemyFlags & (R::FlagClimb | R::FlagHandled | R::FlagUnblended | R::FlagHearthRun |
                                            R::FlagAttackRun | R::FlagAiming));
        EXPECT_EQ(0.0f, m_oRoman.m_fWanderTimer);
        // A handled entry does nothing more.
        m_oRoman.OnState2(CKStateTable::PhaseEnter, 0);
        EXPECT_EQ(c.m_uAfter, m_oRoman.m_u8HitPoints);
        EXPECT_EQ(c.m_bBeaten ? 1 : 0, s_iJetBeaten);
        // Leaving the hit, a soldier still standing tumbles.
        m_oRoman.OnState2(CKStateTable::PhaseLeave, 0);
        EXPECT_EQ(!c.m_bBeaten, (m_oRoman.m_uEnemyFlags & R::FlagTumble) != 0);
    }
    Player()->m_fPowerUpTime = 0.0f;
}

TEST_F(KJetPackRomanTest, ABeatenSoldierRisesToTheBoxTopThenHidesAndIsFinished)
{
    using R = CKHkJetPackRoman;
    m_oRoman.m_uEnemyFlags = R::FlagDefeated;
    m_oRoman.m_v3Position.y = 8.0f;
    Step();
    ASSERT_EQ(R::StateDefeated, m_oRoman.GetState());
    // The 0.1 s defeat pose ran out with the first frame, which rose too.
    EXPECT_EQ(5, m_oRoman.m_u8JetStep);
    EXPECT_FLOAT_EQ(8.5f, m_oRoman.m_v3Position.y);
    int iFrames = 0;
    while (!(m_oRoman.m_u32Flags & 1u) && iFrames < 100)
    {
        Step();
        ++iFrames;
    }
    // 8.5 to 10 at 5 a second: three rising frames, the fourth finds the top.
    EXPECT_EQ(4, iFrames);
    EXPECT_GE(m_oRoman.m_v3Position.y, 10.0f);
    EXPECT_LT(m_oRoman.m_v3Position.y, 10.6f);
    // Already above the box, a newly beaten soldier goes on its first update.
    m_oRoman.Restart();
    m_oRoman.m_u32Flags &= ~1u;
    m_oRoman.m_oStates.m_uCurrent = 0;
    m_oRoman.m_uEnemyFlags = R::FlagDefeated;
    m_oRoman.m_v3Position.y = 12.0f;
    Step();
    EXPECT_NE(0u, m_oRoman.m_u32Flags & 1u);
    EXPECT_EQ(12.0f, m_oRoman.m_v3Position.y);
}

TEST_F(KJetPackRomanTest, ATumbleSpeedOfZeroKeepsTheSoldierInPlaceForTheTumbleTime)
{
    using R = CKHkJetPackRoman;
    for (float fSpeed : {0.0f, 2.0f})
    {
        m_oCpnt.m_fTumbleSpeed = fSpeed;
        m_oRoman.Restart();
        m_oRoman.m_oStates.m_uCurrent = 0;
        m_oRoman.m_v3Position = {0.0f, 8.0f, 0.0f};
        m_oRoman.m_uEnemyFlags = R::FlagTumble;
        int iFrames = 0;
        bool bMoved = false;
        do
        {
            Step();
            ++iFrames;
            bMoved = bMoved || m_oRoman.m_v3Position.x != 0.0f || m_oRoman.m_v3Position.y != 8.0f ||
                     m_oRoman.m_v3Position.z != 0.0f;
        } while ((m_oRoman.m_uEnemyFlags & R::FlagTumble) && iFrames < 50);
        // 0.45 s of tumbling: the timer is at or below 0 on the sixth frame.
        EXPECT_EQ(6, iFrames) << fSpeed;
        EXPECT_EQ(fSpeed != 0.0f, bMoved) << fSpeed;
        if (fSpeed != 0.0f)
            EXPECT_LT(m_oRoman.m_v3Position.y, 8.0f);
    }
}

TEST_F(KJetPackRomanTest, TheFlightStaysInTheBoxAboveTheCeilingUnlessOnARun)
{
    using R = CKHkJetPackRoman;
    ASSERT_FLOAT_EQ(6.0f, m_oRoman.m_fCeilingHeight);
    m_oRoman.m_fJetFrameTime = 0.5f;
    const struct
    {
        KV3d m_v3From;
        KV3d m_v3Direction;
        std::uint32_t m_uFlags;
        KV3d m_v3To;
        std::uint32_t m_uFlagsAfter;
    } aCases[] = {
        // Inside and above the ceiling: taken.
        {{0.0f, 8.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 0, {2.0f, 8.0f, 0.0f}, 0},
        // Below the ceiling: refused while wandering, taken on a run.
        {{0.0f, 6.5f, 0.0f}, {0.0f, -1.0f, 0.0f}, 0, {0.0f, 6.5f, 0.0f}, 0},
        {{0.0f, 6.5f, 0.0f}, {0.0f, -1.0f, 0.0f}, R::FlagHearthRun, {0.0f, 4.5f, 0.0f}, R::FlagHearthRun},
        // Out of the box on an attack run: refused, and the run turns to a climb.
        {{9.5f, 8.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, R::FlagAttackRun, {9.5f, 8.0f, 0.0f}, R::FlagClimb},
        // Outside the box: straight back towards its centre.
        {{14.0f, 5.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 0, {12.0f, 5.0f, 0.0f}, 0},
    };
    for (const auto& c : aCases)
    {
        m_oRoman.m_v3Position = c.m_v3From;
        m_oRoman.m_v3Push = {};
        m_oRoman.m_uEnemyFlags = c.m_uFlags;
        m_oRoman.Fly(c.m_v3Direction, 4.0f);
        EXPECT_NEAR(c.m_v3To.x, m_oRoman.m_v3Position.x, 1e-5f) << c.m_v3From.x << " " << c.m_v3From.y;
        EXPECT_NEAR(c.m_v3To.y, m_oRoman.m_v3Position.y, 1e-5f) << c.m_v3From.x << " " << c.m_v3From.y;
        EXPECT_EQ(c.m_uFlagsAfter, m_oRoman.m_uEnemyFlags) << c.m_v3From.x << " " << c.m_v3From.y;
    }
    // The push joins the velocity, which stays within the speed.
    m_oRoman.m_v3Position = {0.0f, 8.0f, 0.0f};
    m_oRoman.m_v3Push = {0.0f, 0.0f, 40.0f};
    m_oRoman.m_uEnemyFlags = 0;
    m_oRoman.Fly({1.0f, 0.0f, 0.0f}, 4.0f);
    const float fMoved = std::hypot(m_oRoman.m_v3Position.x, m_oRoman.m_v3Position.z);
    EXPECT_NEAR(2.0f, fMoved, 1e-4f);
    EXPECT_GT(m_oRoman.m_v3Position.z, 1.9f);
}

TEST_F(KJetPackRomanTest, BodyContactsPushAwayAndAHitterStrikesOncePerContactRun)
{
    using R = CKHkJetPackRoman;
    KJetTestVolume oBody, oHit, oOther;
    KJetStriker oStriker;
    oBody.m_uKindCode = 1;
    oBody.m_pOwner = &m_oRoman;
    oHit.m_uKindCode = 3;
    oHit.m_pOwner = &m_oRoman;
    oOther.m_pOwner = &oStriker;
    m_oRoman.m_v3Position = {0.0f, 0.0f, 0.0f};
    m_oRoman.m_v3Push = {};
    // Something that is not a hero pushes from its volume (at the origin
    // too: no direction, no push); the push is half the flight speed.
    CSCollisionPair oPair;
    oPair.m_pFirst = &oOther;
    oPair.m_pSecond = &oBody;
    CSPairContactLink oLink;
    oLink.m_pPair = &oPair;
    m_oRoman.m_v3Position = {0.0f, 0.0f, 3.0f};
    m_oRoman.OnMessage(CKSrvCollision::MessagePairContacts, &oLink);
    EXPECT_NEAR(2.0f, m_oRoman.m_v3Push.z, 1e-6f);
    EXPECT_EQ(0u, m_oRoman.m_uEnemyFlags & R::FlagHit);
    // The hit volume: the hitter hears 0x4C0E once while it keeps touching
    // within 0.05 s, and again once it has let go for longer.
    oPair.m_pSecond = &oHit;
    m_oRoman.m_uEnemyFlags = 0;
    m_oRoman.OnMessage(CKSrvCollision::MessagePairContacts, &oLink);
    EXPECT_EQ(1, oStriker.m_iStruck);
    EXPECT_EQ(R::FlagHit | R::FlagForce, m_oRoman.m_uEnemyFlags & (R::FlagHit | R::FlagForce));
    m_oRoman.m_fHitterTimer = 0.04f;
    m_oRoman.OnMessage(CKSrvCollision::MessagePairContacts, &oLink);
    EXPECT_EQ(1, oStriker.m_iStruck);
    m_oRoman.m_fHitterTimer = 0.06f;
    m_oRoman.OnMessage(CKSrvCollision::MessagePairContacts, &oLink);
    EXPECT_EQ(2, oStriker.m_iStruck);
}

TEST_F(KJetPackRomanTest, AStruckSoldierTumblesThenWandersAgain)
{
    using R = CKHkJetPackRoman;
    m_oCpnt.m_fTumbleSpeed = 0.0f;
    m_oRoman.m_uEnemyFlags |= R::FlagHit | R::FlagForce;
    Step();
    EXPECT_EQ(R::StateHit, m_oRoman.GetState());
    EXPECT_EQ(2, m_oRoman.m_u8HitPoints);
    // Without an animation the hit ends with the frame it is shown in.
    std::vector<int> vStates;
    for (int i = 0; i < 12; ++i)
    {
        Step();
        vStates.push_back(m_oRoman.GetState());
    }
    // The hit is left for the climb it set (the tumble bit comes with the
    // leaving); above the ceiling the climb ends at once, the tumble
    // follows, then the soldier wanders.
    EXPECT_EQ(R::StateClimb, vStates[1]);
    EXPECT_EQ(R::StateTumble, vStates[2]);
    EXPECT_EQ(R::StateWander, vStates.back());
    EXPECT_EQ(2, m_oRoman.m_u8HitPoints);
}

TEST_F(KJetPackRomanTest, AnAttackRunShootsOnlyWhenAllowedWithAKindAndTheCooldownRunOut)
{
    using R = CKHkJetPackRoman;
    KTestProjectileKind oKind;
    m_oCpnt.m_fShotRange = 20.0f;
    m_oCpnt.m_fShotCooldown = 0.25f;
    m_oCpnt.m_fShotSpeed = 9.0f;
    m_oCpnt.m_fAttackRunTime = 5.0f;
    m_oCpnt.m_fAttackHeight = 1.0f;
    const struct
    {
        bool m_bShooting;
        bool m_bKind;
        std::uint32_t m_uLaunches; // over six frames of 0.1 s
    } aCases[] = {{true, true, 2}, {false, true, 0}, {true, false, 0}};
    for (const auto& c : aCases)
    {
        oKind.m_uLaunches = 0;
        m_oRoman.m_pShotKind = c.m_bKind ? &oKind : nullptr;
        m_oRoman.m_v3Position = {8.0f, 8.0f, 0.0f};
        m_oRoman.m_uEnemyFlags = R::FlagAttackRun | (c.m_bShooting ? R::FlagShooting : 0u);
        m_oRoman.m_fJetTimer = 5.0f;
        m_oRoman.m_fAttackCooldown = 0.0f;
        m_oRoman.m_fJetFrameTime = 0.1f;
        for (int i = 0; i < 6; ++i)
            m_oRoman.AttackRun();
        EXPECT_EQ(c.m_uLaunches, oKind.m_uLaunches) << c.m_bShooting << c.m_bKind;
        EXPECT_NE(0u, m_oRoman.m_uEnemyFlags & R::FlagAttackRun) << c.m_bShooting << c.m_bKind;
    }
    EXPECT_EQ(9.0f, oKind.m_fLastSpeed);
    EXPECT_EQ(&m_oRoman, oKind.m_pLastExtra);
    // The run timer spent: the soldier climbs.
    m_oRoman.m_fJetTimer = 0.0f;
    m_oRoman.AttackRun();
    EXPECT_EQ(R::FlagClimb, m_oRoman.m_uEnemyFlags & (R::FlagClimb | R::FlagAttackRun));
    m_oRoman.m_pShotKind = nullptr;
}

TEST_F(KJetPackRomanTest, EachStepFindsTheGroundUnderTheSoldierWhereTheSquadTrailLies)
{
    KLevelSectorTable oLevel;
    CKSrvCollision* pCollision = nullptr;
    std::unique_ptr<CKLoadingManager> pLoader;
    oGetLegacyYellowPages()->SetLevel(&oLevel);
    // A ground at 0.5 over [-5, 5] x [-5, 5]; the flight box's floor is 0.
    KLoadTestGround(oLevel, &pCollision, pLoader, -5.0f, -5.0f, 5.0f, 5.0f, 0.5f);
    const struct
    {
        KV3d m_v3At;
        int m_iState;
        float m_fTrailY;
    } aCases[] = {
        {{0.0f, 8.0f, 0.0f}, CSGroundContact::OnSurface, 0.5f},
        {{4.0f, 7.0f, -4.0f}, CSGroundContact::OnSurface, 0.5f},
        // Over no ground: the trail falls back to the box's floor.
        {{8.0f, 8.0f, 8.0f}, CSGroundContact::NoGround, 0.0f},
    };
    for (const auto& c : aCases)
    {
        m_oRoman.m_v3Position = c.m_v3At;
        m_oRoman.m_oGround = CSGroundContact{};
        m_oRoman.m_oGround.m_iState = -1;
        Step();
        EXPECT_EQ(c.m_iState, m_oRoman.m_oGround.m_iState) << c.m_v3At.x;
        if (c.m_iState == CSGroundContact::OnSurface)
        {
            EXPECT_NE(nullptr, m_oRoman.m_oGround.m_pMesh);
            EXPECT_EQ(0, m_oRoman.m_oGround.m_uSector);
        }
        // The probe saw where the soldier was when the step began.
        m_oRoman.m_v3Position = c.m_v3At;
        const KV3d vTrail = m_oRoman.SquadFxPoint();
        EXPECT_FLOAT_EQ(c.m_fTrailY, vTrail.y) << c.m_v3At.x;
        EXPECT_EQ(c.m_v3At.x, vTrail.x);
        EXPECT_EQ(c.m_v3At.z, vTrail.z);
    }
    oGetLegacyYellowPages()->SetCollisionService(nullptr);
    oGetLegacyYellowPages()->SetLevel(nullptr);
    oGetLegacyFactory()->Destroy(pCollision);
}

TEST_F(KJetPackRomanTest, TheShadowIsRegisteredAtTheAimPointOnlyWhenShootingAndGoesWhenTheRunEnds)
{
    using R = CKHkJetPackRoman;
    // A shadow service of no spots and four requests.
    CKSrvShadow oShadows;
    oSLegacyShadowServiceRecord oRecord;
    oRecord.m_uSpots = 0;
    oRecord.m_uRequests = 4;
    KJetNamesReader oReader;
    KMemBytes oBytes(oLegacyShadowServiceData(oRecord));
    oBytes.m_oFile.SetReader(&oReader);
    ASSERT_EQ(1, oShadows.Load(&oBytes.m_oFile, KSaveLevel));
    ASSERT_EQ(1, oShadows.Prepare(0));
    ASSERT_EQ(&oShadows, CKSrvShadow::GetInstance());
    CKShadowCpnt oShadow;
    CNode oNode;
    m_oRoman.m_pShadow = &oShadow;
    m_oRoman.m_pNode = &oNode;
    m_oCpnt.m_fFastTurnTime = 0.3f;
    m_oCpnt.m_fAttackRunTime = 0.0f;
    m_oCpnt.m_fAttackHeight = 1.0f;
    const struct
    {
        std::uint32_t m_uFlags;
        bool m_bDrawn;
        bool m_bRegistered;
    } aCases[] = {
        {R::FlagAttackRun | R::FlagAiming | R::FlagShooting, true, true},
        {R::FlagAttackRun | R::FlagAiming, true, false},
        // Not drawn this frame: still aiming, no shadow.
        {R::FlagAttackRun | R::FlagAiming | R::FlagShooting, false, false},
    };
    for (const auto& c : aCases)
    {
        m_oRoman.Restart();
        ASSERT_EQ(0, m_oRoman.m_oShadow.m_uRegistered);
        // The aim point (no hero: the origin, at the attack height) is near.
        m_oRoman.m_v3Position = {0.0f, 1.5f, 0.0f};
        m_oRoman.m_uEnemyFlags = c.m_uFlags;
        m_oRoman.m_u8AnimCurrent = 0;
        m_oRoman.m_fJetFrameTime = 0.1f;
        oNode.m_uStamp = c.m_bDrawn ? KSceneFrameCounter() : std::uint16_t(KSceneFrameCounter() + 1);
        m_oRoman.AttackRun();
        EXPECT_EQ(c.m_bRegistered ? 1 : 0, m_oRoman.m_oShadow.m_uRegistered) << c.m_uFlags << c.m_bDrawn;
        EXPECT_EQ(c.m_bDrawn, (m_oRoman.m_uEnemyFlags & R::FlagAiming) == 0) << c.m_uFlags << c.m_bDrawn;
        EXPECT_EQ(c.m_bRegistered ? 1 : 0, m_oRoman.m_u8AnimCurrent);
        if (!c.m_bDrawn)
            continue;
        EXPECT_FLOAT_EQ(0.3f, m_oRoman.m_fJetTimer);
        // The fast turn, then the run (of no time) turns to the climb and
        // the shadow goes.
        m_oRoman.m_uEnemyFlags |= R::FlagFastTurn;
        for (int i = 0; i < 5 && (m_oRoman.m_uEnemyFlags & R::FlagAttackRun); ++i)
            m_oRoman.AttackRun();
        EXPECT_EQ(R::FlagClimb, m_oRoman.m_uEnemyFlags & (R::FlagClimb | R::FlagAttackRun));
        EXPECT_EQ(0, m_oRoman.m_oShadow.m_uRegistered);
    }
    // Registered, it goes with a restart too.
    m_oRoman.m_uEnemyFlags = R::FlagAttackRun | R::FlagAiming | R::FlagShooting;
    m_oRoman.m_v3Position = {0.0f, 1.5f, 0.0f};
    oNode.m_uStamp = KSceneFrameCounter();
    m_oRoman.AttackRun();
    ASSERT_EQ(1, m_oRoman.m_oShadow.m_uRegistered);
    m_oRoman.Restart();
    EXPECT_EQ(0, m_oRoman.m_oShadow.m_uRegistered);
    m_oRoman.m_pShadow = nullptr;
    m_oRoman.m_pNode = nullptr;
}

TEST_F(KJetPackRomanTest, ASoundListShorterThanSevenSkipsTheSoundsItLacks)
{
    using R = CKHkJetPackRoman;
    const struct
    {
        std::uint32_t m_uCount;
        std::uint8_t m_uPoints;
        KStrings m_vSounds; // of the hit, then of the tumble's first frame
    } aCases[] = {
        // A hit with points left: the hit sound; the tumble loop (3) only
        // with four sounds or more.
        {2, 3, {"Sound(0)"}},
        {4, 3, {"Sound(0)", "Loop(3)"}},
        // The last point: the cry (4-6) only with seven sounds.
        {3, 1, {}},
        {0, 1, {}},
    };
    KSetCallRecording(true);
    for (const auto& c : aCases)
    {
        CKSoundDictionaryID oSounds;
        oSounds.Resize(c.m_uCount);
        m_oRoman.m_pJetSounds = &oSounds;
        m_oRoman.Restart();
        m_oRoman.m_oStates.m_uCurrent = 0;
        m_oRoman.m_u8HitPoints = c.m_uPoints;
        m_oRoman.m_uEnemyFlags = 0;
        KTakeRecordedCalls();
        m_oRoman.OnState2(CKStateTable::PhaseEnter, 0);
        KStrings vSounds = KTakeSoundCalls();
        if (c.m_uPoints > 1)
        {
            m_oRoman.OnTumbleState(CKStateTable::PhaseEnter, 0);
            m_oRoman.m_fJetFrameTime = Dt;
            m_oRoman.OnTumbleState(CKStateTable::PhaseUpdate, 0);
            for (const std::string& sCall : KTakeSoundCalls())
                vSounds.push_back(sCall);
        }
        EXPECT_EQ(c.m_vSounds, vSounds) << c.m_uCount << " " << int(c.m_uPoints);
        EXPECT_EQ(c.m_uPoints == 1, (m_oRoman.m_uEnemyFlags & R::FlagDefeated) != 0) << c.m_uCount;
        m_oRoman.SuspendSounds();
        m_oRoman.m_pJetSounds = nullptr;
    }
    KSetCallRecording(false);
    KTakeRecordedCalls();
}

namespace
{
// What the squad does when a soldier tells it that it was beaten.
enum class EJetBeatenAnswer
{
    Nothing,
    TakesOutTheSoldier,
    AddsOne,
    ReleasesItself,
    DestroysTheSoldier,
    RebuildsTheSoldier,
};

// A squad whose answer to a beaten soldier changes what the soldier's
// state stands on.
class KJetActingSquad : public CKGrpSquadJetPack
{
public:
    int OnMessage(int a_iMessage, void* a_pParameter) override
    {
        if ((a_iMessage & 0xFFFF) == CKHkJetPackRoman::MessageBeaten && m_pRoman)
        {
            ++m_iBeaten;
            switch (m_eAnswer)
            {
            case EJetBeatenAnswer::Nothing:
                break;
            case EJetBeatenAnswer::TakesOutTheSoldier:
                RemoveHook(&**m_pRoman);
                break;
            case EJetBeatenAnswer::AddsOne:
                AddHook(&m_oSpare);
                break;
            case EJetBeatenAnswer::ReleasesItself:
                Clear();
                break;
            case EJetBeatenAnswer::DestroysTheSoldier:
                RemoveHook(&**m_pRoman);
                m_pRoman->reset();
                m_pRoman = nullptr;
                m_pHolder->reset();
                break;
            case EJetBeatenAnswer::RebuildsTheSoldier:
                RemoveHook(&**m_pRoman);
                m_pRoman->reset();
                m_pRoman->emplace();
                AddHook(&**m_pRoman);
                break;
            }
            return 0;
        }
        return CKGrpSquadJetPack::OnMessage(a_iMessage, a_pParameter);
    }
    EJetBeatenAnswer m_eAnswer = EJetBeatenAnswer::Nothing;
    std::optional<CKHkJetPackRoman>* m_pRoman = nullptr;
    std::unique_ptr<std::optional<CKHkJetPackRoman>>* m_pHolder = nullptr;
    KFwHook m_oSpare;
    int m_iBeaten = 0;
};
} // namespace

// A beaten soldier tells its squad, whose answer takes it out, adds a
// member, releases the squad, or destroys or rebuilds the soldier: a soldier
// still there finishes its defeat pose, and nothing of a destroyed one (nor
// of one built in its storage) is touched after the answer.
TEST_F(KJetPackRomanTest, ABeatenSoldierTouchesNothingOfItselfOnceItsSquadsAnswerDestroyedIt)
{
    using R = CKHkJetPackRoman;
    struct SCase
    {
        EJetBeatenAnswer m_eAnswer;
        bool m_bStays;
    };
    const SCase aCases[] = {
        {EJetBeatenAnswer::Nothing, true},
        {EJetBeatenAnswer::TakesOutTheSoldier, true},
        {EJetBeatenAnswer::AddsOne, true},
        {EJetBeatenAnswer::ReleasesItself, true},
        {EJetBeatenAnswer::DestroysTheSoldier, false},
        {EJetBeatenAnswer::RebuildsTheSoldier, false},
    };
    for (const SCase& rCase : aCases)
    {
        KJetActingSquad oSquad;
        oSquad.m_oZone.SetFromCentre({0.0f, 5.0f, 0.0f}, {10.0f, 5.0f, 10.0f});
        auto pHolder = std::make_unique<std::optional<CKHkJetPackRoman>>();
        std::optional<CKHkJetPackRoman>& rSlot = *pHolder;
        rSlot.emplace();
        R& rRoman = *rSlot;
        rRoman.m_pCpnt = &m_oCpnt;
        rRoman.m_pGroup = &oSquad;
        rRoman.m_v3Position = {0.0f, 8.0f, 0.0f};
        rRoman.Init(0);
        rRoman.Restart();
        oSquad.AddHook(&rRoman);
        oSquad.m_eAnswer = rCase.m_eAnswer;
        oSquad.m_pRoman = &rSlot;
        oSquad.m_pHolder = &pHolder;
        rRoman.m_uEnemyFlags = R::FlagDefeated;
        rRoman.m_pTime = &m_oTime.Step(Dt);
        rRoman.UpdateStep();
        EXPECT_EQ(1, oSquad.m_iBeaten) << int(rCase.m_eAnswer);
        if (rCase.m_bStays)
        {
            EXPECT_EQ(R::StateDefeated, rRoman.GetState()) << int(rCase.m_eAnswer);
            // The 0.1 s defeat pose ran out with the first frame.
            EXPECT_EQ(5, rRoman.m_u8JetStep) << int(rCase.m_eAnswer);
        }
        else if (rCase.m_eAnswer == EJetBeatenAnswer::RebuildsTheSoldier)
        {
            // The soldier built in the storage is as new.
            EXPECT_EQ(0, (*rSlot).m_u8JetStep);
            EXPECT_EQ(0u, (*rSlot).m_uEnemyFlags);
        }
        else
            EXPECT_EQ(nullptr, pHolder);
        oSquad.Clear();
    }
}
