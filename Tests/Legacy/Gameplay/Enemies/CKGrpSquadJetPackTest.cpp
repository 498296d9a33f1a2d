#include "Legacy/Gameplay/Enemies/CKGrpSquadJetPack.h"
#include "../../Core/KFileTestHelpers.h"
#include "../KMecaTestHelpers.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Gameplay/Enemies/CKHkJetPackRoman.h"
#include "Legacy/Gameplay/Enemies/CKJetPackRomanCpnt.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Mechanisms/IKGrpLeader.h"
#include "Tools/LegacyRecords/oLegacyJetPackRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// The heroes' group of these tests: its leader stands where a test puts it.
class KJetTestHeroes : public IKGrpLeader
{
public:
    void Clear() override {}
    int GetClassId() const override { return 244; }
    int GetParentClassId() const override { return 1; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile*, int) override { return 1; }
    IKHook* GetLeader() override { return m_bLeader ? &m_oLeader : nullptr; }
    const KV3d& GetLeaderPosition() override { return m_v3Leader; }

    KTestMeca m_oLeader;
    KV3d m_v3Leader{};
    bool m_bLeader = true;
};

class KJetTestManager : public CKTorvikGameManager
{
public:
    void SetLevelObject(int a_iIndex, IKBaseClass* a_pObject) { m_apLevelObjects[a_iIndex] = a_pObject; }
};

// A jet-pack squad whose flight box is [-10, 10] x [0, 10] x [-10, 10],
// with three members (flight speed 4, ceiling fraction 0.4) in its hook
// list, at positions a test sets; no nodes.
class KSquadJetPackTest : public ::testing::Test
{
protected:
    static constexpr int Members = 3;
    void SetUp() override
    {
        oRestoreLegacyCore();
        ASSERT_EQ(1, m_oManager.Init());
        m_oManager.SetLevelObject(1, &m_oHeroes);
        oGetLegacyYellowPages()->SetGameManager(&m_oManager);
        m_oCpnt.m_fFlightSpeed = 4.0f;
        m_oCpnt.m_fCeilingFraction = 0.4f;
        m_oSquad.m_oZone.SetFromCentre({0.0f, 5.0f, 0.0f}, {10.0f, 5.0f, 10.0f});
        for (int i = 0; i < Members; ++i)
        {
            CKHkJetPackRoman& r = m_aoRomans[i];
            r.m_pCpnt = &m_oCpnt;
            r.m_pGroup = &m_oSquad;
            r.m_pNextHook = i + 1 < Members ? &m_aoRomans[i + 1] : nullptr;
        }
        m_oSquad.m_pFirstHook = &m_aoRomans[0];
        for (int i = 0; i < 3; ++i)
            m_oSquad.m_apTrailFx[std::size_t(i)] = reinterpret_cast<INodeFx*>(&m_aoTrailTokens[i]);
    }
    void TearDown() override
    {
        m_oSquad.m_pFirstHook = nullptr;
        m_oSquad.m_apTrailFx = {};
        oGetLegacyYellowPages()->SetGameManager(nullptr);
        m_oManager.SetLevelObject(1, nullptr);
        m_oManager.Shutdown();
    }
    // Which members carry an enemy flag.
    std::vector<int> With(std::uint32_t a_uFlag) const
    {
        std::vector<int> v;
        for (int i = 0; i < Members; ++i)
            if (m_aoRomans[i].m_uEnemyFlags & a_uFlag)
                v.push_back(i);
        return v;
    }

    KJetTestManager m_oManager;
    KJetTestHeroes m_oHeroes;
    CKJetPackRomanCpnt m_oCpnt;
    CKGrpSquadJetPack m_oSquad;
    CKHkJetPackRoman m_aoRomans[Members];
    // Stand-ins that are never used as effects: only their addresses.
    int m_aoTrailTokens[3] = {};
};
} // namespace

TEST(KSquadJetPackKinds, TheFactoryMakesTheSquadTheRomanAndItsComponentOfTheirKinds)
{
    const struct
    {
        int m_iCategory, m_iClass;
        std::vector<std::uint32_t> m_vKinds;
    } aCases[] = {
        {4, 64, {4100u, 1668u, 1540u, 1156u, 382u, 4u, 12u}},
        {2, 167, {10690u, 5634u, 5122u, 2u, 12u}},
        {6, 23, {1478u, 454u, 390u, 6u, 12u}},
    };
    for (const auto& r : aCases)
    {
        IKBaseClass* p = oGetLegacyFactory()->Create(r.m_iCategory, r.m_iClass);
        ASSERT_NE(nullptr, p) << r.m_iClass;
        for (std::uint32_t u : r.m_vKinds)
            EXPECT_TRUE(p->IsKindOf(u)) << r.m_iClass << " " << u;
        EXPECT_FALSE(p->IsKindOf(5378u)) << r.m_iClass;
        oGetLegacyFactory()->Destroy(p);
    }
    CKGrpSquadJetPack oSquad;
    EXPECT_EQ(26, oSquad.GetGroupKind());
}

TEST(KSquadJetPackRecord, TheRecordReadsItsTargetsPeriodFlagsAndTrailsAndFailsCutAnywhere)
{
    oSLegacySquadJetPackRecord oRecord;
    oRecord.m_oSquad.m_fEngageRadius = 6.0f;
    oRecord.m_oSquad.m_fDisengageRadius = 9.0f;
    oRecord.m_vTargets = {oLegacyNoRef, oLegacyNoRef};
    oRecord.m_fSendPeriod = 2.5f;
    oRecord.m_uJetFlags = 3;
    oRecord.m_uJetByte = 7;
    const std::vector<std::uint8_t> vBytes = oLegacySquadJetPackData(oRecord);
    {
        CKGrpSquadJetPack oSquad;
        KMemBytes oBytes(vBytes);
        ASSERT_EQ(1, oSquad.Load(&oBytes.m_oFile, KSaveLevel));
        EXPECT_EQ(int(vBytes.size()), oBytes.m_oFile.Tell());
        EXPECT_EQ(9.0f, oSquad.m_fDisengageRadius);
        EXPECT_EQ(2u, oSquad.m_apJetTargets.size());
        EXPECT_EQ(2.5f, oSquad.m_fSendPeriod);
        EXPECT_EQ(2.5f, oSquad.m_fSendTimer);
        EXPECT_EQ(3, oSquad.m_u8JetFlags);
        EXPECT_EQ(7, oSquad.m_u8JetByte);
        oSquad.Clear();
    }
    for (std::size_t uCut = 0; uCut < vBytes.size(); uCut += 3)
    {
        std::vector<std::uint8_t> vCut(vBytes.begin(), vBytes.begin() + std::ptrdiff_t(uCut));
        CKGrpSquadJetPack oSquad;
        KMemBytes oBytes(vCut);
        EXPECT_EQ(0, oSquad.Load(&oBytes.m_oFile, KSaveLevel)) << uCut;
        oSquad.Clear();
    }
    // A target count beyond the bytes left fails before any room is claimed.
    {
        std::vector<std::uint8_t> vHuge = oLegacySquadJetPackData(oSLegacySquadJetPackRecord{});
        const std::size_t uCount = vHuge.size() - (4 + 1 + 1 + 12) - 2;
        vHuge[uCount] = 0xFF;
        vHuge[uCount + 1] = 0xFF;
        CKGrpSquadJetPack oSquad;
        KMemBytes oBytes(vHuge);
        EXPECT_EQ(0, oSquad.Load(&oBytes.m_oFile, KSaveLevel));
        EXPECT_TRUE(oSquad.m_apJetTargets.empty());
        oSquad.Clear();
    }
    // Other kinds read the two radii, and the timer still takes the period.
    {
        CKGrpSquadJetPack oSquad;
        oSquad.m_fSendPeriod = 1.5f;
        KMemBytes oBytes(std::vector<std::uint8_t>(8, 0));
        ASSERT_EQ(1, oSquad.Load(&oBytes.m_oFile, 4));
        EXPECT_EQ(8, oBytes.m_oFile.Tell());
        EXPECT_EQ(1.5f, oSquad.m_fSendTimer);
    }
}

TEST_F(KSquadJetPackTest, MembersPushApartWithFullWeightWithinHalfAUnitAndNotFromFourUnits)
{
    const struct
    {
        float m_fDistance;
        float m_fPush; // flight speed 4: 2 x weight
    } aCases[] = {
        {0.0f, 0.0f}, {0.25f, 2.0f}, {0.5f, 2.0f}, {2.25f, 1.0f}, {3.99f, 2.0f * 0.01f / 3.5f}, {4.0f, 0.0f}, {6.0f, 0.0f},
    };
    m_aoRomans[1].m_pNextHook = nullptr;
    for (const auto& c : aCases)
    {
        m_aoRomans[0].m_v3Position = {c.m_fDistance, 5.0f, 0.0f};
        m_aoRomans[1].m_v3Position = {0.0f, 5.0f, 0.0f};
        m_aoRomans[0].m_v3Push = m_aoRomans[1].m_v3Push = {};
        m_oSquad.Space();
        EXPECT_NEAR(c.m_fPush, m_aoRomans[0].m_v3Push.x, 1e-5f) << c.m_fDistance;
        EXPECT_NEAR(-c.m_fPush, m_aoRomans[1].m_v3Push.x, 1e-5f) << c.m_fDistance;
        EXPECT_EQ(0.0f, m_aoRomans[0].m_v3Push.y);
    }
}

TEST_F(KSquadJetPackTest, AMemberWithoutComponentIsNotPushedAndItsPartnerStillIs)
{
    m_aoRomans[1].m_pNextHook = nullptr;
    m_aoRomans[0].m_pCpnt = nullptr;
    m_aoRomans[0].m_v3Position = {0.0f, 5.0f, 1.0f};
    m_aoRomans[1].m_v3Position = {0.0f, 5.0f, 0.0f};
    m_oSquad.Space();
    EXPECT_EQ(0.0f, m_aoRomans[0].m_v3Push.z);
    // One unit apart: weight 3 / 3.5 of half the flight speed.
    EXPECT_NEAR(-2.0f * 3.0f / 3.5f, m_aoRomans[1].m_v3Push.z, 1e-6f);
    // Placed into the squad, it keeps its height.
    m_aoRomans[0].m_v3Position.y = 7.5f;
    m_oSquad.OnMemberPlaced(&m_aoRomans[0]);
    EXPECT_EQ(7.5f, m_aoRomans[0].m_v3Position.y);
}

TEST_F(KSquadJetPackTest, WithASendPeriodOfZeroAMemberIsSentEveryFrame)
{
    m_oSquad.m_u8JetFlags = CKGrpSquadJetPack::JetHeroLast;
    m_oSquad.m_fSendPeriod = 0.0f;
    m_oSquad.m_fSendTimer = 0.0f;
    // Later members nearer the hero: each frame the next one is sent.
    for (int i = 0; i < Members; ++i)
        m_aoRomans[i].m_v3Position = {float(Members - i), 5.0f, 0.0f};
    for (int iFrame = 1; iFrame <= Members; ++iFrame)
    {
        m_oSquad.Send(0.1f);
        EXPECT_EQ(std::size_t(iFrame), With(CKHkJetPackRoman::FlagAttackRun).size()) << iFrame;
    }
    // Each was sent at the hero, aiming, turning fast and shooting.
    for (const CKHkJetPackRoman& r : m_aoRomans)
    {
        EXPECT_EQ(&m_oHeroes.m_oLeader, r.m_pJetTarget);
        const std::uint32_t uWanted = (1u << 7) | (1u << 11) | (1u << 12) | (1u << 13);
        EXPECT_EQ(uWanted, r.m_uEnemyFlags & uWanted);
    }
    // With a period, the clock runs down before the next try, and takes
    // the period again at it.
    CKHkJetPackRoman& rFirst = m_aoRomans[0];
    rFirst.m_uEnemyFlags = 0;
    m_oSquad.m_fSendPeriod = 0.25f;
    m_oSquad.m_fSendTimer = 0.25f;
    for (int i = 0; i < 3; ++i)
        m_oSquad.Send(0.1f);
    EXPECT_EQ(0u, rFirst.m_uEnemyFlags);
    m_oSquad.Send(0.1f);
    EXPECT_NE(0u, rFirst.m_uEnemyFlags & CKHkJetPackRoman::FlagAttackRun);
    EXPECT_EQ(0.25f, m_oSquad.m_fSendTimer);
}

TEST_F(KSquadJetPackTest, TheNearestFreeMemberIsChosenAndOnEqualDistancesTheLaterOne)
{
    const struct
    {
        float m_afX[Members];
        std::uint32_t m_auFlags[Members];
        int m_iChosen;
    } aCases[] = {
        {{3.0f, 1.0f, 2.0f}, {0, 0, 0}, 1},
        {{2.0f, 2.0f, 5.0f}, {0, 0, 0}, 1},
        {{2.0f, 2.0f, 2.0f}, {0, 0, 0}, 2},
        {{1.0f, 3.0f, 2.0f}, {0, 0, 0}, 0},
        // A busy first member still sets the best distance to beat.
        {{1.0f, 3.0f, 1.0f}, {1u << 7, 0, 0}, 2},
        {{1.0f, 3.0f, 2.0f}, {1u << 2, 0, 0}, -1},
        {{4.0f, 1.0f, 2.0f}, {0, 1u << 1, 1u << 6}, 0},
    };
    for (const auto& c : aCases)
    {
        for (int i = 0; i < Members; ++i)
        {
            m_aoRomans[i].m_v3Position = {c.m_afX[i], 0.0f, 0.0f};
            m_aoRomans[i].m_uEnemyFlags = c.m_auFlags[i];
        }
        const CKHkJetPackRoman* p = m_oSquad.ChooseMember({0.0f, 0.0f, 0.0f});
        EXPECT_EQ(c.m_iChosen < 0 ? nullptr : &m_aoRomans[c.m_iChosen], p) << c.m_iChosen;
    }
}

TEST_F(KSquadJetPackTest, LevelTargetsAreTriedByTheirFlagsOrderAndTheHeroOnlyAsTheLastResort)
{
    KTestMeca oCold, oLit;
    oLit.m_u32Flags = CKGrpSquadJetPack::TargetReady;
    m_oSquad.m_apJetTargets = {&oCold, &oLit};
    m_oSquad.m_fSendPeriod = 0.0f;
    // Bit 0 set: the lit target first; it is sent on a hearth run.
    m_oSquad.m_u8JetFlags = CKGrpSquadJetPack::JetLevelFirst | CKGrpSquadJetPack::JetHeroLast;
    m_oSquad.Send(0.1f);
    ASSERT_EQ(std::vector<int>{2}, With(CKHkJetPackRoman::FlagHearthRun));
    EXPECT_EQ(&oLit, m_aoRomans[2].m_pJetTarget);
    EXPECT_TRUE(With(CKHkJetPackRoman::FlagAttackRun).empty());
    // No lit target and no held torch: without bit 1 nobody is sent.
    oLit.m_u32Flags = 0;
    m_oSquad.m_u8JetFlags = CKGrpSquadJetPack::JetLevelFirst;
    m_oSquad.Send(0.1f);
    EXPECT_TRUE(With(CKHkJetPackRoman::FlagAttackRun).empty());
    // With bit 1 the hero is the last resort.
    m_oSquad.m_u8JetFlags = CKGrpSquadJetPack::JetHeroLast;
    m_oSquad.Send(0.1f);
    EXPECT_EQ(std::vector<int>{1}, With(CKHkJetPackRoman::FlagAttackRun));
    // No hero at all: nothing, and no crash.
    m_oHeroes.m_bLeader = false;
    m_oSquad.Send(0.1f);
    EXPECT_EQ(std::vector<int>{1}, With(CKHkJetPackRoman::FlagAttackRun));
    // An empty squad never sends.
    m_oHeroes.m_bLeader = true;
    IKHook* pFirst = m_oSquad.m_pFirstHook;
    m_oSquad.m_pFirstHook = nullptr;
    m_oSquad.m_fSendTimer = 0.0f;
    m_oSquad.Send(0.1f);
    m_oSquad.m_pFirstHook = pFirst;
    EXPECT_EQ(std::vector<int>{1}, With(CKHkJetPackRoman::FlagAttackRun));
    m_oSquad.m_apJetTargets.clear();
}

TEST_F(KSquadJetPackTest, TrailsAreHandedOutInTurnAndEveryAddedMemberRestartsTheTurn)
{
    m_oSquad.m_u8JetFlags = CKGrpSquadJetPack::JetHeroLast;
    m_oSquad.m_fSendPeriod = 0.0f;
    for (int i = 0; i < Members; ++i)
        m_aoRomans[i].m_v3Position = {float(Members - i), 5.0f, 0.0f};
    for (int i = 0; i < Members; ++i)
        m_oSquad.Send(0.1f);
    // Sent last to first: the last member got the first trail.
    for (int i = 0; i < Members; ++i)
        EXPECT_EQ(m_oSquad.m_apTrailFx[std::size_t(i)], m_aoRomans[Members - 1 - i].m_pSquadFx) << i;
    EXPECT_EQ(0, m_oSquad.m_u8NextTrail);
    // A member sent again keeps its trail.
    m_aoRomans[1].m_uEnemyFlags = 0;
    m_oSquad.Send(0.1f);
    EXPECT_NE(0u, m_aoRomans[1].m_uEnemyFlags & CKHkJetPackRoman::FlagAttackRun);
    EXPECT_EQ(m_oSquad.m_apTrailFx[1], m_aoRomans[1].m_pSquadFx);
    EXPECT_EQ(0, m_oSquad.m_u8NextTrail);
    // One trail further, then a member is added: the turn restarts, and the
    // member is placed halfway into the band below the top (10 - 10 x 0.4 x 0.5).
    m_aoRomans[2].m_uEnemyFlags = 0;
    m_aoRomans[2].m_pSquadFx = nullptr;
    m_oSquad.Send(0.1f);
    EXPECT_EQ(m_oSquad.m_apTrailFx[0], m_aoRomans[2].m_pSquadFx);
    EXPECT_EQ(1, m_oSquad.m_u8NextTrail);
    m_aoRomans[0].m_v3Position = {3.0f, 1.0f, -2.0f};
    m_oSquad.OnMemberPlaced(&m_aoRomans[0]);
    EXPECT_EQ(0, m_oSquad.m_u8NextTrail);
    EXPECT_EQ(3.0f, m_aoRomans[0].m_v3Position.x);
    EXPECT_FLOAT_EQ(8.0f, m_aoRomans[0].m_v3Position.y);
    EXPECT_EQ(-2.0f, m_aoRomans[0].m_v3Position.z);
}
