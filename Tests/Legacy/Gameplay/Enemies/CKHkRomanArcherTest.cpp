#include "Legacy/Gameplay/Enemies/CKHkRomanArcher.h"

#include "../KMecaTestHelpers.h"
#include "../KTestProjectileKind.h"
#include "../KTrioTestHero.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/KFileTestHelpers.h"
#include "Legacy/Gameplay/Enemies/CKEnemyCpnt.h"
#include "Legacy/Gameplay/Enemies/CKGrpSquad.h"
#include "Legacy/Gameplay/Enemies/KEnemyGameLayer.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Graphics/GfxTestEngine.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Tools/LegacyRecords/oLegacyEnemyRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
// An archer at the origin, its post there, facing +z, its squad, the
// heroes' leader on a node of its own, a recording arrow kind; no node of
// its own, so that each animation plays out within its frame.
class KRomanArcherTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        KGetEnemyGameLayer() = KEnemyGameLayer{};
        m_pEngine = std::make_unique<GfxStartedEngine>();
        m_pLeader = std::make_unique<KTrioTestLeader>(m_oHeroes);
        m_oManager.SetLevelObject(1, &m_oHeroes);
        oGetLegacyYellowPages()->SetGameManager(&m_oManager);
        m_oCpnt.m_u8MaxHitPoints = 3;
        m_oCpnt.m_oMove.m_pTuning = m_oCpnt.m_afMoveTuning;
        m_oCpnt.m_afMoveTuning[CSEnemyMove::StopDistance] = 0.1f;
        m_oCpnt.m_fShootingRange = 10.0f;
        m_oCpnt.m_fMinimumRange = 2.0f;
        m_oCpnt.m_fTurnSpeed = 100.0f;
        m_oCpnt.m_fAimTime = 1.0f;
        m_oCpnt.m_fAimHeight = 0.5f;
        m_oCpnt.m_fArrowSpeed = 12.0f;
        m_oCpnt.m_u8ShotsPerSeries = 3;
        m_oCpnt.m_fShotInterval = 0.5f;
        m_oArcher.m_pGroup = &m_oSquad;
        m_oArcher.m_pCpnt = &m_oCpnt;
        m_oArcher.m_pArrowKind = &m_oArrows;
        m_oArcher.m_pArrowNode = &m_oArrow;
        m_oArcher.Init(0);
        m_oArcher.Restart();
        KTrioPlaceLeader(m_oHeroes, {0.0f, 0.0f, 5.0f});
    }
    void TearDown() override
    {
        oGetLegacyYellowPages()->SetGameManager(nullptr);
        KGetEnemyGameLayer() = KEnemyGameLayer{};
        m_pLeader.reset();
        m_pEngine.reset();
    }
    void Step(float a_fDt = 0.05f)
    {
        m_oArcher.m_pTime = &m_oTime.Step(a_fDt);
        m_oArcher.UpdateStep();
    }

    KMecaTestManager m_oManager;
    CKGrpTrio m_oHeroes;
    std::unique_ptr<GfxStartedEngine> m_pEngine;
    std::unique_ptr<KTrioTestLeader> m_pLeader;
    CKGrpSquad m_oSquad;
    CKRomanArcherCpnt m_oCpnt;
    KTestProjectileKind m_oArrows;
    CSGLeaf m_oArrow;
    CKHkRomanArcher m_oArcher;
    KMecaTestTime m_oTime;
};

void AppendFloat(std::vector<std::uint8_t>& a_rOut, float a_f)
{
    std::uint8_t a[4];
    std::memcpy(a, &a_f, 4);
    a_rOut.insert(a_rOut.end(), a, a + 4);
}
} // namespace

// The component's archer part in its stored order after the squad seizable
// record (bytes typed from the field table), and a record cut anywhere in
// it fails.
TEST(KRomanArcherCpntTest, TheArcherPartReadsFieldByFieldAndACutRecordFails)
{
    oSLegacyEnemyCpntRecord oRecord;
    std::vector<std::uint8_t> vBytes = oLegacySeizableEnemyCpntData(oRecord, true);
    const std::size_t uPrefix = vBytes.size();
    for (float f : {0.5f, 14.0f, 1.25f, 9.0f, 3.0f, 2.5f, 0.75f})
        AppendFloat(vBytes, f);
    vBytes.push_back(3);
    AppendFloat(vBytes, 0.4f);
    oRecord.m_afArcher = {0.5f, 14.0f, 1.25f, 9.0f, 3.0f, 2.5f, 0.75f};
    oRecord.m_uArcherShots = 3;
    oRecord.m_fArcherInterval = 0.4f;
    EXPECT_EQ(vBytes, oLegacyRomanArcherCpntData(oRecord));
    KMemBytes oIn(vBytes);
    CKRomanArcherCpnt oCpnt;
    ASSERT_EQ(1, oCpnt.Load(&oIn.m_oFile, 0));
    EXPECT_EQ(0.5f, oCpnt.m_fAimHeight);
    EXPECT_EQ(14.0f, oCpnt.m_fArrowSpeed);
    EXPECT_EQ(1.25f, oCpnt.m_fAimTime);
    EXPECT_EQ(9.0f, oCpnt.m_fShootingRange);
    EXPECT_EQ(3.0f, oCpnt.m_fTurnSpeed);
    EXPECT_EQ(2.5f, oCpnt.m_fMinimumRange);
    EXPECT_EQ(0.75f, oCpnt.m_fWaitTime);
    EXPECT_EQ(3, oCpnt.m_u8ShotsPerSeries);
    EXPECT_EQ(0.4f, oCpnt.m_fShotInterval);
    for (std::size_t uCut : {uPrefix, uPrefix + 1, uPrefix + 28, vBytes.size() - 1})
    {
        KMemBytes oCut(std::vector<std::uint8_t>(vBytes.begin(), vBytes.begin() + std::ptrdiff_t(uCut)));
        CKRomanArcherCpnt oOther;
        EXPECT_EQ(0, oOther.Load(&oCut.m_oFile, 0)) << uCut;
    }
}

// The hook's record after the squad seizable one: its bytes, the attach
// points' offsets, a cut record fails; every kind zeroes the guard timer.
TEST_F(KRomanArcherTest, TheRecordReadsItsFieldsAndACutRecordFails)
{
    oSLegacyRomanArcherRecord oRecord;
    oRecord.m_oBowAttach.m_uBone = 4;
    oRecord.m_oBowAttach.m_afOffset = {0.1f, 0.2f, 0.3f};
    oRecord.m_oSecondAttach.m_afOffset = {1.0f, 2.0f, 3.0f};
    oRecord.m_uBowAnimCurrent = 2;
    oRecord.m_uBowAnimRequest = 3;
    const std::vector<std::uint8_t> vBytes = oLegacyRomanArcherData(oRecord);
    KMemBytes oIn(vBytes);
    CKHkRomanArcher oArcher;
    oArcher.m_fGuardTimer = 5.0f;
    ASSERT_EQ(1, oArcher.Load(&oIn.m_oFile, 0));
    EXPECT_EQ(4, oArcher.m_oBowAttach.m_u8Bone);
    EXPECT_EQ(0.3f, oArcher.m_oBowAttach.m_v3Offset.z);
    EXPECT_EQ(2.0f, oArcher.m_oSecondAttach.m_v3Offset.y);
    EXPECT_EQ(2, oArcher.m_u8BowAnimCurrent);
    EXPECT_EQ(3, oArcher.m_u8BowAnimRequest);
    EXPECT_EQ(0.0f, oArcher.m_fGuardTimer);
    // The archer's own part is 2 refs, 2 attach points, 4 + 2 refs, 2 bytes
    // and 2 refs.
    const std::size_t uOwn = 8 + 2 * 33 + 24 + 2 + 8;
    ASSERT_GT(vBytes.size(), uOwn);
    for (std::size_t uCut : {vBytes.size() - uOwn, vBytes.size() - uOwn + 5, vBytes.size() - 40, vBytes.size() - 1})
    {
        KMemBytes oCut(std::vector<std::uint8_t>(vBytes.begin(), vBytes.begin() + std::ptrdiff_t(uCut)));
        CKHkRomanArcher oOther;
        EXPECT_EQ(0, oOther.Load(&oCut.m_oFile, 0)) << uCut;
    }
}

TEST_F(KRomanArcherTest, GuardOrderFiveWaitsAndEveryOtherOrderGuardsThePost)
{
    const struct
    {
        std::uint32_t m_uWord;
        std::uint32_t m_uFlags;
        std::uint8_t m_uState;
    } aCases[] = {{0, 0, 0}, {5, 0, 8}, {1, 0, 0}, {3, 0, 0}, {4, 0, 0}, {0, 1u << 25, 7}, {2, 1u << 25, 7},
                  {0, 1u << 15, 0}, {3, 1u << 15, 5}};
    for (const auto& r : aCases)
    {
        m_oArcher.m_uSquadWord = r.m_uWord;
        m_oArcher.m_uEnemyFlags = (m_oArcher.m_uEnemyFlags & ~((1u << 25) | (1u << 15))) | r.m_uFlags;
        EXPECT_EQ(r.m_uState, m_oArcher.ChooseState()) << r.m_uWord << " " << r.m_uFlags;
    }
}

// The post guard shoots only at a hero between the minimum and the
// shooting range; otherwise the arrow is put away and the archer stays at
// (or walks back to) its post.
TEST_F(KRomanArcherTest, OnlyAHeroBetweenTheMinimumAndTheShootingRangeIsShotAt)
{
    m_oCpnt.m_fAimTime = 0.0f;
    const struct
    {
        float m_fZ;
        float m_fFromPost;
        bool m_bShot;
    } aCases[] = {{5.0f, 0.0f, true},  {1.9f, 0.0f, false}, {2.0f, 0.0f, false}, {2.1f, 0.0f, true},
                  {10.0f, 0.0f, true}, {10.1f, 0.0f, false}, {5.0f, 0.2f, true},  {5.0f, 0.21f, false}};
    for (const auto& r : aCases)
    {
        m_oArcher.Restart();
        m_oArcher.SetPhase(0);
        m_oArcher.m_u8AnimRequest = 0;
        m_oArrows.m_uLaunches = 0;
        m_oArcher.m_oSquadSlot.m_v3Place = {};
        KTrioPlaceLeader(m_oHeroes, {0.0f, 0.0f, r.m_fZ});
        for (int i = 0; i < 8; ++i)
        {
            m_oArcher.m_v3Position = {-r.m_fFromPost, 0.0f, 0.0f};
            Step();
        }
        EXPECT_EQ(0, m_oArcher.GetState()) << r.m_fZ;
        EXPECT_EQ(r.m_bShot, m_oArrows.m_uLaunches > 0) << r.m_fZ << " " << r.m_fFromPost;
        if (!r.m_bShot)
        {
            EXPECT_NE(0, m_oArrow.m_uFlags & CSGLeaf::FlagHidden) << r.m_fZ;
            EXPECT_EQ(0u, m_oArcher.GetPhase()) << r.m_fZ;
        }
    }
}

// Draw, nock (the arrow shown), aim; with an aim time of 0 the first arrow
// leaves on the first frame facing the hero; single arrows of a series of
// three leave the shot interval (0.5 s) apart after the aim time, then the
// archer recovers and draws again.
TEST_F(KRomanArcherTest, SingleArrowsLeaveTheShotIntervalApartAfterTheAimTime)
{
    for (float fAim : {0.0f, 1.0f})
    {
        m_oCpnt.m_fAimTime = fAim;
        m_oArcher.Restart();
        m_oArcher.SetPhase(0);
        m_oArcher.m_u8AnimRequest = 0;
        m_oArrows.m_uLaunches = 0;
        std::vector<int> vShotFrames;
        int iAimFrame = -1;
        for (int i = 0; i < 80 && vShotFrames.size() < 3; ++i)
        {
            const std::uint32_t uBefore = m_oArrows.m_uLaunches;
            Step();
            if (iAimFrame < 0 && m_oArcher.GetPhase() == 2)
            {
                iAimFrame = i;
                EXPECT_EQ(0, m_oArrow.m_uFlags & CSGLeaf::FlagHidden);
            }
            if (m_oArrows.m_uLaunches > uBefore)
            {
                EXPECT_EQ(uBefore + 1, m_oArrows.m_uLaunches) << i;
                vShotFrames.push_back(i);
            }
        }
        ASSERT_EQ(3u, vShotFrames.size()) << fAim;
        ASSERT_GE(iAimFrame, 0);
        // The first aiming frame faces the hero (turn speed 100): frames of
        // 0.05 s.
        const int iFirst = fAim == 0.0f ? iAimFrame + 1 : iAimFrame + 1 + 20;
        EXPECT_NEAR(iFirst, vShotFrames[0], 1) << fAim;
        EXPECT_NEAR(10, vShotFrames[1] - vShotFrames[0], 1) << fAim;
        EXPECT_NEAR(10, vShotFrames[2] - vShotFrames[1], 1) << fAim;
        EXPECT_EQ(3u, m_oArcher.GetPhase()) << fAim;
        EXPECT_NE(0, m_oArrow.m_uFlags & CSGLeaf::FlagHidden);
        EXPECT_EQ(12.0f, m_oArrows.m_fLastSpeed);
        EXPECT_EQ(&m_oArcher, m_oArrows.m_pLastExtra);
        // Aimed at the hero raised by the aim height, within the jitter.
        const KV3d d = m_oArrows.m_vLastDirection;
        EXPECT_GT(d.z, 0.9f);
        EXPECT_GT(d.y, 0.0f);
        // Recovered, it draws again.
        Step();
        Step();
        EXPECT_EQ(0u, m_oArcher.GetPhase()) << fAim;
    }
}

// The volley: five arrows in one frame, the third straight at the hero.
TEST_F(KRomanArcherTest, AVolleyLoosesFiveArrowsAtOnceAndRecovers)
{
    m_oCpnt.m_uKind |= CKHkRomanArcher::VolleyMode;
    m_oCpnt.m_fAimTime = 0.0f;
    for (int i = 0; i < 10 && m_oArrows.m_uLaunches == 0; ++i)
        Step();
    EXPECT_EQ(5u, m_oArrows.m_uLaunches);
    EXPECT_EQ(3u, m_oArcher.GetPhase());
    // The last one aims at the hero raised by the aim height and moved
    // along minus the archer's right axis.
    const KV3d d = m_oArrows.m_vLastDirection;
    EXPECT_NEAR(std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z), 1.0f, 1e-5f);
    EXPECT_NEAR(0.5f / std::sqrt(0.25f + 0.25f + 25.0f), d.y, 1e-4f);
}

TEST_F(KRomanArcherTest, TheFactoryMakesTheArcherOfItsKindsWithoutTheSquadEnemy)
{
    IKBaseClass* p = oGetLegacyFactory()->Create(2, 95);
    ASSERT_NE(nullptr, dynamic_cast<CKHkRomanArcher*>(p));
    for (std::uint32_t uWord : {6082u, 5890u, 5378u, 5122u, 2u, 12u})
        EXPECT_TRUE(p->IsKindOf(uWord)) << uWord;
    EXPECT_FALSE(p->IsKindOf(5634u));
    oGetLegacyFactory()->Destroy(p);
}
