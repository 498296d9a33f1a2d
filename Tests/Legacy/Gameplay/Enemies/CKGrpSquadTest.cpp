#include "Legacy/Gameplay/Enemies/CKGrpSquad.h"
#include "../KFrameworkTestHelpers.h"
#include "../KMecaTestHelpers.h"
#include "../KTrioTestHero.h"
#include "Legacy/Graphics/GfxTestEngine.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Gameplay/Enemies/CKChoreography.h"
#include "Legacy/Gameplay/Enemies/CKEnemyCpnt.h"
#include "Legacy/Gameplay/Enemies/CKHkBasicEnemy.h"
#include "Legacy/Gameplay/Enemies/KEnemyGameLayer.h"
#include "Legacy/Gameplay/Framework/CKMsgAction.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Tools/LegacyRecords/oLegacyEnemyRecords.h"
#include "Tools/LegacyRecords/oLegacyFrameworkRecords.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
std::array<float, 3> Pos(const KV3d& a_r)
{
    return {a_r.x, a_r.y, a_r.z};
}

std::uintptr_t FloatWord(float a_f)
{
    std::uint32_t u = 0;
    std::memcpy(&u, &a_f, 4);
    return u;
}

// A message-action table built in place: per state its entries, per entry
// its message and actions {kind, arguments}.
struct KSquadTableAction
{
    std::uint8_t m_uKind;
    std::vector<std::uintptr_t> m_vArgs;
};
struct KSquadTableEntry
{
    std::uint32_t m_uMessage;
    std::vector<KSquadTableAction> m_vActions;
};
class KSquadTable : public CKMsgAction
{
public:
    explicit KSquadTable(const std::vector<std::vector<KSquadTableEntry>>& a_rStates)
    {
        for (const auto& rState : a_rStates)
        {
            m_EntryCounts.push_back(std::uint8_t(rState.size()));
            for (const KSquadTableEntry& rEntry : rState)
            {
                m_Entries.push_back({rEntry.m_uMessage, std::uint8_t(rEntry.m_vActions.size())});
                for (const KSquadTableAction& rAction : rEntry.m_vActions)
                {
                    m_vvArgs.push_back(std::make_unique<std::vector<std::uintptr_t>>(rAction.m_vArgs));
                    m_Responses.push_back({m_vvArgs.back()->data(), rAction.m_uKind, std::uint8_t(rAction.m_vArgs.size())});
                }
            }
        }
    }
    ~KSquadTable() override
    {
        m_EntryCounts.clear();
        m_Entries.clear();
        m_Responses.clear();
    }
    std::vector<std::unique_ptr<std::vector<std::uintptr_t>>> m_vvArgs;
};

// A squad of enemies that records what its actions did.
class KSquadRecorder : public CKGrpSquadEnemy
{
public:
    int OnMessage(int a_iMessage, void* a_pParameter) override
    {
        m_vMessages.push_back(a_iMessage);
        return CKGrpSquadEnemy::OnMessage(a_iMessage, a_pParameter);
    }
    bool DoAction(const CKMsgAction::SResponse& a_rAction) override
    {
        const bool bAnswer = CKGrpSquadEnemy::DoAction(a_rAction);
        m_vActions.push_back(int(a_rAction.m_uCode) * (bAnswer ? 1 : -1));
        return bAnswer;
    }
    // One action of the kind with the words (their kinds: values when none
    // are given).
    bool Act(std::uint8_t a_uKind, const std::vector<std::uintptr_t>& a_rWords,
             const std::vector<std::uint8_t>& a_rKinds = {})
    {
        return DoAction({a_rWords.data(), a_uKind, std::uint8_t(a_rWords.size()),
                         a_rKinds.empty() ? nullptr : a_rKinds.data()});
    }
    std::vector<int> m_vMessages;
    std::vector<int> m_vActions;
};

class KSquadTest : public ::testing::Test
{
protected:
    static constexpr int PoolSize = 5;

    void SetUp() override
    {
        KGetEnemyGameLayer() = KEnemyGameLayer{};
        m_pEngine = std::make_unique<GfxStartedEngine>();
        m_pLeader = std::make_unique<KTrioTestLeader>(m_oHeroes);
        m_oManager.SetLevelObject(1, &m_oHeroes);
        oGetLegacyYellowPages()->SetGameManager(&m_oManager);
        m_oSquad.m_pFrameB = GfxMatrixCreate();
        *m_oSquad.m_pFrameB = GfxMatrix{{1, 0, 0}, 0, {0, 1, 0}, 0, {0, 0, 1}, 0, {10, 0, 0}, 0};
        for (int i = PoolSize; i-- > 0;)
        {
            m_aoEnemies[i].m_pNode = &m_aoNodes[i];
            m_aoEnemies[i].Init(0);
            m_oPool.AddHook(&m_aoEnemies[i]);
        }
        CSSquadPool oEntry;
        oEntry.m_pPool = &m_oPool;
        oEntry.m_pCpnt = &m_oCpnt;
        oEntry.m_i16Max = 3;
        m_oSquad.m_vPools = {oEntry};
        PlaceHero({0.0f, 0.0f, 0.0f});
    }
    void TearDown() override
    {
        m_oSquad.m_pMsgActions = nullptr;
        m_oSquad.ReleaseMembers();
        m_oSquad.Clear();
        oGetLegacyYellowPages()->SetGameManager(nullptr);
        KGetEnemyGameLayer() = KEnemyGameLayer{};
        m_pLeader.reset();
        m_pEngine.reset();
    }
    void PlaceHero(const KV3d& a_rAt) { KTrioPlaceLeader(m_oHeroes, a_rAt); }
    void Use(KSquadTable& a_rTable)
    {
        m_oSquad.m_pMsgActions = &a_rTable;
        m_oSquad.m_uMsgEntry = 0;
    }
    int Members() const
    {
        int i = 0;
        for (IKHook* p = m_oSquad.m_pFirstHook; p; p = p->m_pNextHook)
            ++i;
        return i;
    }

    KMecaTestManager m_oManager;
    CKGrpTrio m_oHeroes;
    std::unique_ptr<GfxStartedEngine> m_pEngine;
    std::unique_ptr<KTrioTestLeader> m_pLeader;
    KSquadRecorder m_oSquad;
    KFwGroup m_oPool;
    CKBasicEnemyCpnt m_oCpnt;
    CSGLeaf m_aoNodes[PoolSize];
    CKHkBasicEnemy m_aoEnemies[PoolSize];
    KMecaTestTime m_oTime;
};
} // namespace

TEST(CKGrpSquadClassesTest, TheFactoryMakesEverySquadAndLifeWithItsLineage)
{
    struct SCase
    {
        int m_iCategory, m_iClassId;
        std::vector<std::uint32_t> m_vKinds;
    };
    const SCase aCases[] = {{4, 18, {1156, 382, 4, 12}},
                            {4, 24, {1540, 1156, 382, 4, 12}},
                            {4, 26, {1668, 1540, 1156, 382, 4, 12}},
                            {4, 41, {2628, 1156, 382, 4, 12}},
                            {5, 8, {517, 5, 766, 1022, 12}},
                            {5, 13, {837, 517, 5, 766, 1022, 12}},
                            {5, 14, {901, 837, 517, 5, 766, 1022, 12}},
                            {5, 18, {1157, 517, 5, 766, 1022, 12}}};
    for (const SCase& r : aCases)
    {
        IKBaseClass* p = oGetLegacyFactory()->Create(r.m_iCategory, r.m_iClassId);
        ASSERT_NE(nullptr, p) << r.m_iClassId;
        for (std::uint32_t u : r.m_vKinds)
            EXPECT_TRUE(p->IsKindOf(u)) << r.m_iCategory << "/" << r.m_iClassId << " " << u;
        EXPECT_FALSE(p->IsKindOf(r.m_iCategory == 4 ? 1668u + 960u + 64u : 901u + 64u));
        oGetLegacyFactory()->Destroy(p);
    }
    EXPECT_FALSE(CKGrpSquadLife().IsKindOf(901));
    EXPECT_FALSE(CKGrpBaseSquadEnemyLife().IsKindOf(837));
    EXPECT_EQ(1, CKGrpSquad().GetGroupKind());
    EXPECT_EQ(39, CKGrpSquadEnemy().GetGroupKind());
}

TEST(CKGrpSquadCountTest, MembersCountOnlyInPlayTotalsAlwaysAndAPoolRunStopsAtTheListsEnd)
{
    CKGrpSquad o;
    CKHkBasicEnemy aEnemies[3];
    aEnemies[1].m_uEnemyFlags = IKHkEnemy::FlagLost;
    for (int i = 3; i-- > 0;)
        o.AddHook(&aEnemies[i]);
    // Pool 0 claims four hooks in play from the second: only two follow it.
    o.m_vPools.resize(3);
    o.m_vPools[0].m_pFirstInPlay = &aEnemies[1];
    o.m_vPools[0].m_u8InPlay = 4;
    o.m_vPools[0].m_au8Counters[0] = 2;
    o.m_vPools[0].m_u16Taken = 5;
    o.m_vPools[1].m_u16Taken = 7;
    o.m_vPools[1].m_au8Counters[1] = 1;
    o.m_vPools[2].m_u16Taken = 0xFFFF;
    struct SCase
    {
        std::uint16_t m_uFlags;
        int m_iPool;
        std::uint32_t m_uLive, m_uMembers, m_uTotal;
    };
    const SCase aCases[] = {{0x0000, -1, 0, 0, 5 + 7 + 0xFFFF}, {0x0000, 0, 0, 0, 5},
                            {0x0002, -1, 2, 5, 5 + 7 + 0xFFFF}, {0x0002, 0, 1, 3, 5},
                            {0x0002, 1, 0, 1, 7},               {0x0002, 3, 2, 5, 0},
                            {0xFFFD, 0, 0, 0, 5},               {0x0002, -7, 2, 5, 5 + 7 + 0xFFFF}};
    for (const SCase& r : aCases)
    {
        o.m_u16SquadFlags = r.m_uFlags;
        EXPECT_EQ(r.m_uLive, o.CountLiveMembers(r.m_iPool)) << r.m_uFlags << " " << r.m_iPool;
        EXPECT_EQ(r.m_uMembers, o.CountMembers(r.m_iPool)) << r.m_uFlags << " " << r.m_iPool;
        EXPECT_EQ(r.m_uTotal, o.CountTotal(r.m_iPool)) << r.m_uFlags << " " << r.m_iPool;
    }
    o.m_pFirstHook = nullptr;
}

TEST(CKGrpSquadCountTest, ComparisonsAnswerTheirOperatorAndNothingPastFive)
{
    struct SCase
    {
        std::int64_t m_iCount, m_iValue;
        std::uint32_t m_uOperator;
        bool m_bAnswer;
    };
    const SCase aCases[] = {{3, 3, 0, true},  {3, 2, 0, false}, {3, 2, 1, true}, {3, 3, 1, false},
                            {2, 3, 2, true},  {3, 3, 2, false}, {3, 3, 3, true}, {4, 3, 3, false},
                            {4, 3, 4, true},  {3, 3, 4, false}, {3, 3, 5, true}, {2, 3, 5, false},
                            {3, 3, 6, false}, {3, 3, 255, false}};
    for (const SCase& r : aCases)
        EXPECT_EQ(r.m_bAnswer, CKGrpBaseSquad::Compare(r.m_iCount, r.m_iValue, r.m_uOperator))
            << r.m_iCount << " " << r.m_uOperator << " " << r.m_iValue;
}

TEST_F(KSquadTest, EveryResponseToAMessageRunsUntilItsFirstFalseAction)
{
    // Two responses to 0x4D00: the first stops at the refused entry (4 with
    // entry 9), the second runs through; 0x4D01 is not named in entry 0.
    KSquadTable oTable({{{0x4D00, {{15, {FloatWord(2.5f)}}, {4, {9}}, {11, {1, 2}}}},
                        {0x4D00, {{11, {3, 4}}, {21, {}}, {15, {FloatWord(9.0f)}}}},
                        {0x4D02, {{4, {1}}}}},
                       {{0x4D01, {{15, {FloatWord(1.0f)}}}}}});
    Use(oTable);
    EXPECT_EQ(0, m_oSquad.OnMessage(0x4D00, nullptr));
    EXPECT_EQ((std::vector<int>{15, -4, 11, -21}), m_oSquad.m_vActions);
    EXPECT_EQ(2.5f, m_oSquad.m_fTimer);
    EXPECT_EQ(3u, m_oSquad.m_uWordA2);
    EXPECT_EQ(4u, m_oSquad.m_uWordB2);
    EXPECT_EQ(1, m_oSquad.OnMessage(0x4D01, nullptr));
    EXPECT_EQ(0, m_oSquad.OnMessage(0x4D02, nullptr));
    EXPECT_EQ(1u, m_oSquad.m_uMsgEntry);
    EXPECT_EQ(0, m_oSquad.OnMessage(0x4D01, nullptr));
    EXPECT_EQ(1.0f, m_oSquad.m_fTimer);
    // An entry in force past the table answers nothing.
    m_oSquad.m_uMsgEntry = 2;
    EXPECT_EQ(1, m_oSquad.OnMessage(0x4D01, nullptr));
}

TEST_F(KSquadTest, ActionsSetTargetsFacesAndFlagsAndUnknownKindsAnswerFalse)
{
    IKHook* pHook = &m_aoEnemies[4];
    struct SCase
    {
        std::uint8_t m_uKind;
        std::vector<std::uintptr_t> m_vArgs;
        std::vector<std::uint8_t> m_vKinds;
        bool m_bAnswer;
        std::uint16_t m_uFlagsAfter;
    };
    constexpr std::uint8_t O = CKMsgAction::ParamObject, M = CKMsgAction::ParamMarker;
    const auto uHook = reinterpret_cast<std::uintptr_t>(pHook);
    const SCase aCases[] = {{1, {uHook}, {O}, true, 2u << 2},         {2, {0}, {M}, true, 4u << 2},
                            {9, {uHook}, {O}, true, 2u << 5},         {10, {0}, {M}, true, 4u << 5},
                            {17, {}, {}, true, (1u << 2) | (1u << 4)}, {18, {}, {}, true, (1u << 5) | (1u << 7)},
                            {21, {}, {}, false, 0},                   {255, {}, {}, false, 0}};
    for (const SCase& r : aCases)
    {
        m_oSquad.m_u16SquadFlags = 0;
        EXPECT_EQ(r.m_bAnswer, m_oSquad.Act(r.m_uKind, r.m_vArgs, r.m_vKinds)) << int(r.m_uKind);
        EXPECT_EQ(r.m_uFlagsAfter, m_oSquad.m_u16SquadFlags) << int(r.m_uKind);
    }
    m_oSquad.Act(1, {uHook}, {O});
    EXPECT_EQ(pHook, m_oSquad.m_pTargetHook);
    m_oSquad.Act(17, {});
    EXPECT_EQ(nullptr, m_oSquad.m_pTargetHook);
    // Pools the actions name must be the squad's.
    for (std::uint8_t uKind : {8, 12, 20})
        EXPECT_FALSE(m_oSquad.Act(uKind, {1, 2})) << int(uKind);
    EXPECT_FALSE(m_oSquad.Act(5, {0, 0, 5}));
}

TEST_F(KSquadTest, ADamagedTableGivingPlainValuesWhereAHookOrAMarkerBelongsTargetsNothing)
{
    // Kinds 1 and 9 name a hook, 2, 10 and 13 a marker: a damaged level
    // gives them plain values (types 0-2) that would be addresses; kind 2
    // also a marker index the service does not have. Every action still
    // runs (the timer at the end is set), none takes the value for a
    // pointer.
    const std::vector<oSLegacyMsgState> vStates = {
        {{0x4D00,
          {{1, {{0, 0x12345678u}}},
           {9, {{2, 0xDEADBEE0u}}},
           {2, {{1, 0x1000u}}},
           {10, {{0, 0x2000u}}},
           {13, {{0, 0x3000u}}},
           {2, {{4, 7u}}},
           {15, {{0, std::uint32_t(FloatWord(1.5f))}}}}}}};
    CKMsgAction oTable;
    KMemBytes oBytes(oLegacyMsgActionData(vStates));
    ASSERT_EQ(1, oTable.Load(&oBytes.m_oFile, KSaveLevel));
    m_oSquad.m_pMsgActions = &oTable;
    m_oSquad.m_uMsgEntry = 0;
    const GfxVector3 vBefore = m_oSquad.m_pFrameB->m_vPos;
    EXPECT_EQ(0, m_oSquad.OnMessage(0x4D00, nullptr));
    EXPECT_EQ((std::vector<int>{1, 9, 2, 10, 13, 2, 15}), m_oSquad.m_vActions);
    EXPECT_EQ(1.5f, m_oSquad.m_fTimer);
    EXPECT_EQ(nullptr, m_oSquad.m_pTargetHook);
    EXPECT_EQ(nullptr, m_oSquad.m_pTargetHook2);
    EXPECT_EQ(nullptr, m_oSquad.m_pTargetMarker);
    EXPECT_EQ(nullptr, m_oSquad.m_pTargetMarker2);
    EXPECT_EQ(vBefore.x, m_oSquad.m_pFrameB->m_vPos.x);
    EXPECT_EQ(vBefore.z, m_oSquad.m_pFrameB->m_vPos.z);
    KV3d vPoint{};
    EXPECT_FALSE(m_oSquad.GetTargetPoint(vPoint));
    m_oSquad.m_pMsgActions = nullptr;
}

TEST_F(KSquadTest, SphereTestsTakeTheHeroOrTheTargetPointAgainstTheCentre)
{
    // The centre is (10, 0, 0); kind 7 tests the hero, kind 6 the target.
    struct SCase
    {
        std::uint8_t m_uKind;
        KV3d m_vPoint;
        float m_fRadius;
        std::uint32_t m_uMode;
        bool m_bAnswer;
    };
    const SCase aCases[] = {{7, {10, 0, 3}, 3.0f, 2, true},   {7, {10, 0, 3}, 3.0f, 4, false},
                            {7, {12, 2, 2}, 3.0f, 2, false},  {7, {12, 2, 2}, 3.0f, 4, true},
                            {7, {10, 3.5f, 0}, 3.0f, 2, false}, {7, {10, 0, 0}, 3.0f, 3, false},
                            {6, {10, 0, 3}, 3.0f, 2, true},   {6, {10, 0, 4}, 3.0f, 4, true}};
    for (const SCase& r : aCases)
    {
        PlaceHero(r.m_uKind == 7 ? r.m_vPoint : KV3d{100, 0, 100});
        m_oSquad.m_v3Point = r.m_vPoint;
        m_oSquad.m_u16SquadFlags = 1u << 2;
        EXPECT_EQ(r.m_bAnswer, m_oSquad.Act(r.m_uKind, {FloatWord(r.m_fRadius), r.m_uMode}))
            << int(r.m_uKind) << " " << r.m_vPoint.x << "," << r.m_vPoint.y << "," << r.m_vPoint.z << " " << r.m_uMode;
    }
    // Without a target point kind 6 answers false.
    m_oSquad.m_u16SquadFlags = 0;
    EXPECT_FALSE(m_oSquad.Act(6, {FloatWord(100.0f), 2}));
}

TEST_F(KSquadTest, ConditionsAreEvaluatedOncePerUpdateEvenWhenNamedTwice)
{
    m_oSquad.m_fEngageRadius = 3.0f;
    m_oSquad.m_fDisengageRadius = 6.0f;
    m_oSquad.m_oZone.SetFromCentre({10, 0, 0}, {1, 1, 1});
    // 0 twice, the pair 16/17 named by both, 2 and 23, 38, and messages
    // that name no condition.
    KSquadTable oTable(std::vector<std::vector<KSquadTableEntry>>{{{0x4D00, {}}, {0x4D00, {}}, {0x4D11, {}}, {0x4D10, {}}, {0x4D17, {}}, {0x4D02, {}},
                        {0x4D26, {}}, {0x4D01, {}}, {0x4D27, {}}, {0x4C00, {}}}});
    Use(oTable);
    struct SCase
    {
        KV3d m_vHero;
        float m_fDt;
        std::vector<int> m_vMessages;
    };
    // On the engage circle (3 from the centre) condition 0 holds; 7 away
    // the disengage condition does.
    const SCase aCases[] = {{{10, 0, 3}, 0.02f, {0x4D00, 0x4D11, 0x4D02, 0x4D26}},
                            {{10, 0, 0.5f}, 0.0f, {0x4D00, 0x4D10, 0x4D17, 0x4D26}},
                            {{10, 0, 7}, 0.02f, {0x4D11, 0x4D02, 0x4D26, 0x4D01}},
                            {{13, 0, 0.1f}, 0.02f, {0x4D11, 0x4D02, 0x4D26}}};
    for (const SCase& r : aCases)
    {
        PlaceHero(r.m_vHero);
        m_oSquad.m_vMessages.clear();
        m_oSquad.Update(&m_oTime.Step(r.m_fDt));
        EXPECT_EQ(r.m_vMessages, m_oSquad.m_vMessages) << r.m_vHero.x << "," << r.m_vHero.z;
    }
}

TEST_F(KSquadTest, TakingFromAPoolLendsItsComponentUntilTheMaximum)
{
    struct SCase
    {
        std::int16_t m_iMax;
        int m_iTakes;
        int m_iTaken;
    };
    // -1 never limits (the pool's five hooks), 0 forbids, 3 stops at 3.
    const SCase aCases[] = {{-1, 7, 5}, {0, 2, 0}, {3, 5, 3}};
    for (const SCase& r : aCases)
    {
        m_oSquad.ReleaseMembers();
        m_oSquad.m_vPools[0].m_i16Max = r.m_iMax;
        m_oSquad.m_vPools[0].m_u16Taken = 0;
        int iTaken = 0;
        for (int i = 0; i < r.m_iTakes; ++i)
            if (IKHook* p = m_oSquad.TakeFromPool(0))
            {
                ++iTaken;
                auto* pEnemy = dynamic_cast<IKHkEnemy*>(p);
                ASSERT_NE(nullptr, pEnemy);
                EXPECT_EQ(&m_oCpnt, pEnemy->m_pCpnt);
                EXPECT_EQ(&m_oSquad, pEnemy->m_pGroup);
                EXPECT_TRUE(m_oSquad.IsUsableMember(p));
            }
        EXPECT_EQ(r.m_iTaken, iTaken) << r.m_iMax;
        EXPECT_EQ(r.m_iTaken, Members()) << r.m_iMax;
        EXPECT_EQ(std::uint32_t(r.m_iTaken), m_oSquad.CountLiveMembers(0)) << r.m_iMax;
        EXPECT_EQ(r.m_iTaken > 0, (m_oSquad.m_u16SquadFlags & CKGrpSquad::FlagInPlay) != 0) << r.m_iMax;
    }
    // Given back, the members lose their component and return to the pool.
    m_oSquad.ReleaseMembers();
    EXPECT_EQ(0, Members());
    EXPECT_EQ(nullptr, m_aoEnemies[0].m_pCpnt);
    EXPECT_EQ(0u, m_oSquad.CountLiveMembers(0));
    int iInPool = 0;
    for (IKHook* p = m_oPool.m_pFirstHook; p; p = p->m_pNextHook)
        ++iInPool;
    EXPECT_EQ(PoolSize, iInPool);
    m_aoEnemies[2].m_uEnemyFlags = 1u << 20;
    EXPECT_FALSE(m_oSquad.IsUsableMember(&m_aoEnemies[2]));
    EXPECT_FALSE(m_oSquad.IsUsableMember(nullptr));
}

TEST_F(KSquadTest, DiscountingCountsOnlyTheRoomLeftAndTellsTheSquadEachTime)
{
    struct SCase
    {
        std::int16_t m_iMax;
        std::uint16_t m_uTaken;
        int m_iCount, m_iPool;
        int m_iAnswer;
    };
    const SCase aCases[] = {{3, 0, 2, 0, 2}, {3, 1, 5, 0, 2}, {3, 3, 1, 0, 0}, {-1, 0, 4, 0, 0},
                            {0, 0, 1, 0, 0}, {3, 1, 5, -1, 2}, {-1, 0, 2, -1, 0}, {3, 0, 1, 1, 0}};
    for (const SCase& r : aCases)
    {
        m_oSquad.m_vPools[0].m_i16Max = r.m_iMax;
        m_oSquad.m_vPools[0].m_u16Taken = r.m_uTaken;
        m_oSquad.m_vMessages.clear();
        EXPECT_EQ(r.m_iAnswer, m_oSquad.DiscountMembers(r.m_iCount, r.m_iPool, nullptr)) << r.m_iMax << " " << r.m_iPool;
        EXPECT_EQ(std::vector<int>(std::size_t(r.m_iAnswer), 0x4D09), m_oSquad.m_vMessages);
        EXPECT_EQ(r.m_uTaken + r.m_iAnswer, m_oSquad.m_vPools[0].m_u16Taken);
    }
}

TEST_F(KSquadTest, ABeatenMemberWithALostLeaderTellsTheSquadItsLeaderIsLost)
{
    m_oSquad.m_vPools[0].m_i16Max = -1;
    ASSERT_NE(nullptr, m_oSquad.TakeFromPool(0));
    struct SCase
    {
        std::int8_t m_iLeaderPool;
        std::uint32_t m_uFlags;
        std::vector<int> m_vMessages;
    };
    const SCase aCases[] = {{0, IKHkEnemy::FlagLost, {0x4D09, 0x4D07}}, {0, 0, {0x4D09}}, {-1, IKHkEnemy::FlagLost, {0x4D09}}};
    for (const SCase& r : aCases)
    {
        m_oSquad.m_i8LeaderPool = r.m_iLeaderPool;
        m_aoEnemies[0].m_uEnemyFlags = r.m_uFlags;
        m_oSquad.m_vMessages.clear();
        m_oSquad.OnMessage(0x4D09, nullptr);
        EXPECT_EQ(r.m_vMessages, m_oSquad.m_vMessages) << int(r.m_iLeaderPool) << " " << r.m_uFlags;
    }
}

TEST_F(KSquadTest, MembersStandAtTheCurrentKeysPlacesAroundTheSecondFrame)
{
    CKChoreography oChoreo;
    oChoreo.m_u8StepCount = 2;
    CKChoreoKey aKeys[2];
    aKeys[0].m_vPlaces = {{{1, 0, 0}, {0, 0, 1}, 0}, {{-1, 0, 0}, {0, 0, 1}, 0}};
    aKeys[1].m_vPlaces = {{{0, 0, 2}, {1, 0, 0}, 0}, {{0, 0, -2}, {1, 0, 0}, 0}};
    aKeys[0].m_fMinTime = aKeys[0].m_fMaxTime = 0.04f;
    aKeys[1].m_fMinTime = aKeys[1].m_fMaxTime = 10.0f;
    m_oSquad.m_vChoreographies = {&oChoreo};
    m_oSquad.m_vChoreoKeys = {&aKeys[0], &aKeys[1]};
    m_oSquad.m_uChoreo = 5;
    m_oSquad.Act(0, {0});
    EXPECT_EQ(0, oChoreo.m_i8Step);
    m_oSquad.m_vPools[0].m_i16Max = -1;
    ASSERT_NE(nullptr, m_oSquad.TakeFromPool(0));
    ASSERT_NE(nullptr, m_oSquad.TakeFromPool(0));
    // The second taken leads the list: it stands at the first place.
    m_oSquad.Update(&m_oTime.Step(0.02f));
    EXPECT_EQ(Pos({11, 0, 0}), Pos(m_aoEnemies[1].m_oSquadSlot.m_v3Place));
    EXPECT_EQ(Pos({11, 0, 1}), Pos(m_aoEnemies[1].m_oSquadSlot.m_v3Face));
    EXPECT_EQ(Pos({9, 0, 0}), Pos(m_aoEnemies[0].m_oSquadSlot.m_v3Place));
    m_oSquad.Update(&m_oTime.Step(0.02f));
    EXPECT_EQ(1, oChoreo.m_i8Step);
    EXPECT_EQ(Pos({10, 0, 2}), Pos(m_aoEnemies[1].m_oSquadSlot.m_v3Place));
    EXPECT_EQ(Pos({11, 0, 2}), Pos(m_aoEnemies[1].m_oSquadSlot.m_v3Face));
    // The key asks a ratio the squad's word does not reach: no advance.
    aKeys[1].m_fMinTime = aKeys[1].m_fMaxTime = 0.0f;
    aKeys[1].m_fEndRatio = 1.0f;
    m_oSquad.m_uWordE = 1;
    m_oSquad.Update(&m_oTime.Step(0.02f));
    EXPECT_EQ(1, oChoreo.m_i8Step);
    m_oSquad.m_uWordE = 2;
    m_oSquad.Update(&m_oTime.Step(0.02f));
    EXPECT_EQ(0, oChoreo.m_i8Step);
    // A member the key has no place for stands at the frame facing its way;
    // the key's flags give every member its orders (attack, movement 2).
    aKeys[0].m_fMinTime = aKeys[0].m_fMaxTime = 10.0f;
    aKeys[0].m_u16KeyFlags = (5u << 3) | (2u << 6);
    ASSERT_NE(nullptr, m_oSquad.TakeFromPool(0));
    m_oSquad.Update(&m_oTime.Step(0.02f));
    EXPECT_EQ(Pos({10, 0, 0}), Pos(m_aoEnemies[0].m_oSquadSlot.m_v3Place));
    EXPECT_EQ(Pos({10, 0, 1}), Pos(m_aoEnemies[0].m_oSquadSlot.m_v3Face));
    EXPECT_EQ(Pos({11, 0, 0}), Pos(m_aoEnemies[2].m_oSquadSlot.m_v3Place));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(5u | (2u << 3), m_aoEnemies[i].m_uSquadWord & 0x1Fu) << i;
    m_oSquad.m_vChoreographies.clear();
    m_oSquad.m_vChoreoKeys.clear();
}

namespace
{
class KSquadRecordTest : public KFrameworkTest
{
protected:
    template<class T>
    T* At(std::uint32_t a_uRef) const
    {
        return dynamic_cast<T*>(m_pLoader->ResolveObjectRef(a_uRef));
    }
    static oSLegacySquadRecord Squad()
    {
        oSLegacySquadRecord o;
        o.m_uMsgEntry = 0;
        o.m_afFrameB[9] = 4.0f;
        o.m_afFrameB[11] = -2.0f;
        o.m_afPoint = {1, 2, 3};
        o.m_afZone = {0, 0, 0, 2, 3, 4};
        o.m_afZone2 = {5, 0, 0, 1, 1, 1};
        o.m_uChoreo = 0;
        o.m_vChoreographies = {oLegacyRef(12, 27)};
        o.m_vChoreoKeys = {oLegacyRef(12, 15), oLegacyRef(12, 15)};
        o.m_vMarkersA = {{-1, 7}};
        o.m_vMarkers = {-1, 3};
        o.m_auWords = {11, 12, 13, 14};
        o.m_uFlags = 0x0203;
        o.m_iLeaderPool = 0;
        o.m_vPools = {{oLegacyRef(4, 230), oLegacyNoRef, 9, 3, 0, oLegacyNoRef}};
        o.m_uEventBit = 40;
        o.m_fStartTime = 1.5f;
        o.m_uStartByte = 6;
        o.m_uSquadWord2 = 41;
        o.m_fEngageRadius = 4.0f;
        o.m_fDisengageRadius = 8.0f;
        return o;
    }
    int LoadSquad(const std::vector<std::uint8_t>& a_rRecord)
    {
        return Load({{4, 26, 1, 1, 0, {a_rRecord}},
                     {4, 230, 1, 1, 0, {oLegacyGroupData({})}},
                     {12, 15, 1, 1, 0, {oLegacyChoreoKeyData({})}},
                     {12, 27, 1, 1, 0, {oLegacyChoreographyData(0.0f, 0, 1)}}});
    }
};
} // namespace

TEST_F(KSquadRecordTest, TheSquadOfEnemiesLoadsItsRecordSavesBackAndSavesTwoRadiiForOtherKinds)
{
    const std::vector<std::uint8_t> vRecord = oLegacySquadEnemyData(Squad());
    ASSERT_EQ(1, LoadSquad(vRecord));
    auto* p = At<CKGrpSquadEnemy>(oLegacyRef(4, 26));
    ASSERT_NE(nullptr, p);
    ASSERT_NE(nullptr, p->m_pFrameB);
    EXPECT_EQ(Pos({4, 0, -2}), Pos(p->GetCentre()));
    EXPECT_EQ(Pos({2, 3, 4}), Pos(p->m_oZone.m_v3Max));
    EXPECT_EQ(Pos({-2, -3, -4}), Pos(p->m_oZone.m_v3Min));
    EXPECT_EQ(1u, p->m_vChoreographies.size());
    EXPECT_EQ(2u, p->m_vChoreoKeys.size());
    ASSERT_EQ(1u, p->m_vMarkersA.size());
    EXPECT_EQ(nullptr, p->m_vMarkersA[0].m_pMarker);
    EXPECT_EQ(7, p->m_vMarkersA[0].m_u8Byte);
    EXPECT_EQ(5u, p->m_vMarkersB.capacity());
    EXPECT_EQ(2u, p->m_vMarkers.size());
    EXPECT_EQ(11u, p->m_uWordA2);
    EXPECT_EQ(12u, p->m_uWordB2);
    EXPECT_EQ(0x0202, p->m_u16SquadFlags);
    ASSERT_EQ(1u, p->m_vPools.size());
    EXPECT_EQ(At<IKBaseGroup>(oLegacyRef(4, 230)), p->m_vPools[0].m_pPool);
    EXPECT_EQ(3, p->m_vPools[0].m_i16Max);
    EXPECT_EQ(9, p->m_vPools[0].m_u8Byte);
    EXPECT_EQ(255, p->m_u8SquadByte);
    EXPECT_EQ(4.0f, p->m_fEngageRadius);
    EXPECT_EQ(8.0f, p->m_fDisengageRadius);
    EXPECT_EQ(6, p->m_u8StartByte);
    EXPECT_EQ(41, p->m_u16SquadWord2);

    // Its save holds the two radii, for every kind.
    const std::vector<std::uint8_t> vRadii = {0, 0, 0x80, 0x40, 0, 0, 0, 0x41};
    EXPECT_EQ(vRadii, Saved(p));
    KMemBytes oOut({});
    EXPECT_EQ(1, p->Save(&oOut.m_oFile, 4));
    EXPECT_EQ(vRadii, oOut.Used());

    // The placing squad's record comes back (bit 0 of the flags cleared at
    // load; marker 3 is none without the marker service's table).
    ASSERT_EQ(1, Load({{4, 24, 1, 1, 0, {oLegacySquadData(Squad())}},
                       {4, 230, 1, 1, 0, {oLegacyGroupData({})}},
                       {12, 15, 1, 1, 0, {oLegacyChoreoKeyData({})}},
                       {12, 27, 1, 1, 0, {oLegacyChoreographyData(0.0f, 0, 1)}}}));
    auto* pSquad = At<CKGrpSquad>(oLegacyRef(4, 24));
    ASSERT_NE(nullptr, pSquad);
    oSLegacySquadRecord oBack = Squad();
    oBack.m_uFlags = 0x0202;
    oBack.m_vMarkers = {-1, -1};
    EXPECT_EQ(oLegacySquadData(oBack), Saved(pSquad));
}

TEST_F(KSquadRecordTest, CutRecordsHugeCountsAndIndicesOutsideTheSquadFail)
{
    const std::vector<std::uint8_t> vGood = oLegacySquadEnemyData(Squad());
    struct SCase
    {
        const char* m_pName;
        std::vector<std::uint8_t> m_vRecord;
    };
    std::vector<SCase> vCases;
    vCases.push_back({"cut", std::vector<std::uint8_t>(vGood.begin(), vGood.end() - 1)});
    oSLegacySquadRecord o = Squad();
    o.m_iLeaderPool = 1;
    vCases.push_back({"leader pool outside", oLegacySquadEnemyData(o)});
    o = Squad();
    o.m_uChoreo = 1;
    vCases.push_back({"choreography outside", oLegacySquadEnemyData(o)});
    // The choreography count's word made huge (after the group record and
    // 8 + 96 + 4 + 12 + 16 + 48 + 4 bytes).
    std::vector<std::uint8_t> vHuge = vGood;
    const std::size_t uCount = vGood.size() - oLegacySquadEnemyData(Squad()).size() + 28 + 188;
    vHuge[uCount + 3] = 0x7F;
    vCases.push_back({"huge count", vHuge});
    for (const SCase& r : vCases)
        EXPECT_NE(1, LoadSquad(r.m_vRecord)) << r.m_pName;
    // A negative leader pool and a choreography in force of -1 are none.
    o = Squad();
    o.m_iLeaderPool = -1;
    o.m_uChoreo = 0xFFFFFFFFu;
    ASSERT_EQ(1, LoadSquad(oLegacySquadEnemyData(o)));
    auto* p = At<CKGrpSquadEnemy>(oLegacyRef(4, 26));
    EXPECT_EQ(nullptr, p->GetLeader());
    EXPECT_EQ(nullptr, p->GetCurrentKey());
}
