#include "Legacy/Gameplay/Enemies/CKGrpSquad.h"
#include "../KFrameworkTestHelpers.h"
#include "../KGroundTestLevel.h"
#include "../KMecaTestHelpers.h"
#include "../KTrioTestHero.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKLoadingManager.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/KFileTestHelpers.h"
#include "Legacy/Gameplay/Enemies/CKChoreography.h"
#include "Legacy/Gameplay/Enemies/CKEnemyCpnt.h"
#include "Legacy/Gameplay/Enemies/CKGrpEnemy.h"
#include "Legacy/Gameplay/Enemies/CKHkBasicEnemy.h"
#include "Legacy/Gameplay/Enemies/IKHkEnemy.h"
#include "Legacy/Gameplay/Enemies/IKHkSeizableEnemy.h"
#include "Legacy/Gameplay/Enemies/KEnemyGameLayer.h"
#include "Legacy/Gameplay/Framework/CKMsgAction.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Heroes/CKHkParkourSteleTorvik.h"
#include "Legacy/Graphics/GfxTestEngine.h"
#include "Legacy/Services/CKServiceLife.h"
#include "Legacy/Services/Marker/CKSrvMarker.h"
#include "Legacy/Services/PathFinding/CKSrvPathFinding.h"
#include "Tools/LegacyRecords/oLegacyEnemyRecords.h"
#include "Tools/LegacyRecords/oLegacyFrameworkRecords.h"
#include "Tools/LegacyRecords/oLegacyLevelRecords.h"
#include "Tools/LegacyRecords/oLegacyPathGraphRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>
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
    void OnMemberReleased(IKHook* a_pHook) override
    {
        CKGrpSquadEnemy::OnMemberReleased(a_pHook);
        if (m_fnOnReleased)
            std::exchange(m_fnOnReleased, nullptr)();
    }
    // Run once, at the next member's release.
    std::function<void()> m_fnOnReleased;
    void OnMemberPlaced(IKHook* a_pHook) override
    {
        m_vPlaced.push_back(a_pHook);
        CKGrpSquadEnemy::OnMemberPlaced(a_pHook);
        if (m_fnOnPlaced)
            std::exchange(m_fnOnPlaced, nullptr)();
    }
    // Run once, at the next member's placing.
    std::function<void()> m_fnOnPlaced;
    std::vector<IKHook*> m_vPlaced;
    int OnMessage(int a_iMessage, void* a_pParameter) override
    {
        m_vMessages.push_back(a_iMessage);
        if (m_fnOnMessage && a_iMessage == m_iActOn)
        {
            // The handler may destroy the squad: nothing of it after.
            std::exchange(m_fnOnMessage, nullptr)();
            return 0;
        }
        return CKGrpSquadEnemy::OnMessage(a_iMessage, a_pParameter);
    }
    // Run once, in place of the answer to the next message m_iActOn.
    std::function<void()> m_fnOnMessage;
    int m_iActOn = -1;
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
    // The camera the test gives (none unless set).
    bool GetView(CSSquadView& a_rView) override
    {
        if (!m_bView)
            return false;
        a_rView = m_oView;
        return true;
    }
    int Count(int a_iMessage) const { return int(std::count(m_vMessages.begin(), m_vMessages.end(), a_iMessage)); }
    std::vector<int> m_vMessages;
    std::vector<int> m_vActions;
    bool m_bView = false;
    CSSquadView m_oView;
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
        m_oSquad.m_u16SquadFlags |= CKGrpSquad::FlagInPlay;
        EXPECT_TRUE(m_oSquad.Deactivate());
        m_oSquad.Clear();
        for (CKHkBasicEnemy& r : m_aoEnemies)
            r.m_pNode = nullptr;
        m_vLeaves.clear();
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
    // Nodes with frames (made once the library has started) for the
    // enemies, so that placing them moves something.
    void GiveFrames()
    {
        for (int i = 0; i < PoolSize; ++i)
        {
            m_vLeaves.push_back(std::make_unique<CSGLeaf>());
            m_aoEnemies[i].m_pNode = m_vLeaves.back().get();
        }
    }
    static CSMarker Marker(const KV3d& a_rAt, std::int8_t a_iHeading)
    {
        CSMarker o;
        o.m_afPosition[0] = a_rAt.x;
        o.m_afPosition[1] = a_rAt.y;
        o.m_afPosition[2] = a_rAt.z;
        o.m_iHeading = a_iHeading;
        return o;
    }
    int InPool() const
    {
        int i = 0;
        for (IKHook* p = m_oPool.m_pFirstHook; p; p = p->m_pNextHook)
            ++i;
        return i;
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
    CKGrpPoolSquad m_oPool;
    CKBasicEnemyCpnt m_oCpnt;
    CSGLeaf m_aoNodes[PoolSize];
    CKHkBasicEnemy m_aoEnemies[PoolSize];
    KMecaTestTime m_oTime;
    std::vector<std::unique_ptr<CSGLeaf>> m_vLeaves;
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

TEST(CKGrpSquadClassesTest, SquadLivesRegisterOutsideKindsFourToSixAndTheSquadsOwnLifeTwice)
{
    KFwRefWriter oSaving(nullptr);
    oGetLegacyYellowPages()->SetSavingManager(&oSaving);
    CKGrpBaseSquadLife oBase;
    CKGrpSquadLife oSquad;
    CKGrpSquadEnemyLife oEnemy;
    CKGrpBaseSquadEnemyLife oBaseEnemy;
    KSetCallRecording(true);
    KTakeRecordedCalls();
    for (int iKind : {KSaveLevel, KSaveLevelLoc, KSaveCheckpoint, KSaveOptions})
    {
        for (IKGroupLife* p : std::initializer_list<IKGroupLife*>{&oBase, &oSquad, &oEnemy, &oBaseEnemy})
            EXPECT_EQ(1, p->DeclareSave(iKind));
        const KSceneStrings vWanted = iKind >= KSaveCheckpoint && iKind <= KSaveOptions
                                          ? KSceneStrings{}
                                          : KSceneStrings{"Register(517)", "Register(837)", "Register(837)",
                                                          "Register(901)", "Register(1157)"};
        EXPECT_EQ(vWanted, KTakeRecordedCalls()) << iKind;
    }
    KSetCallRecording(false);
    oGetLegacyYellowPages()->SetSavingManager(nullptr);
}

TEST(CKGrpSquadCountTest, LiveMembersCountOnlyWhileActiveAliveAddsTheWaitingAndTotalsAlways)
{
    CKGrpSquad o;
    o.m_vPools.resize(3);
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
        std::uint32_t m_uLive, m_uAlive, m_uTotal;
    };
    const SCase aCases[] = {{0x0000, -1, 0, 3, 5 + 7 + 0xFFFF}, {0x0000, 0, 0, 2, 5},
                            {0x0002, -1, 4, 7, 5 + 7 + 0xFFFF}, {0x0002, 0, 4, 6, 5},
                            {0x0002, 1, 0, 1, 7},               {0x0002, 3, 4, 7, 0},
                            {0xFFFD, 0, 0, 2, 5},               {0x0002, -7, 4, 7, 5 + 7 + 0xFFFF}};
    for (const SCase& r : aCases)
    {
        o.m_u16SquadFlags = r.m_uFlags;
        EXPECT_EQ(r.m_uLive, o.CountLive(r.m_iPool)) << r.m_uFlags << " " << r.m_iPool;
        EXPECT_EQ(r.m_uAlive, o.CountAlive(r.m_iPool)) << r.m_uFlags << " " << r.m_iPool;
        EXPECT_EQ(r.m_uTotal, o.CountTotal(r.m_iPool)) << r.m_uFlags << " " << r.m_iPool;
    }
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
    // A marker action given none clears the goal or the look.
    const SCase aCases[] = {{1, {uHook}, {O}, true, 2u << 2},         {2, {0}, {M}, true, 0},
                            {9, {uHook}, {O}, true, 2u << 5},         {10, {0}, {M}, true, 0},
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
    // Slots the actions name past the squad's change nothing.
    for (std::uint8_t uKind : {8, 12, 19, 20})
    {
        EXPECT_TRUE(m_oSquad.Act(uKind, {1, 2, 3})) << int(uKind);
        EXPECT_EQ(0, m_oSquad.m_vPools[0].m_au8Counters[0] + m_oSquad.m_vPools[0].m_au8Counters[1]) << int(uKind);
        EXPECT_EQ(0, Members()) << int(uKind);
    }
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
    EXPECT_FALSE(m_oSquad.GetGoalPosition(vPoint));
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
        // The squad's own family-13 reports aside.
        std::vector<int> vConditions;
        for (int i : m_oSquad.m_vMessages)
            if ((i >> 8) == 0x4D)
                vConditions.push_back(i);
        EXPECT_EQ(r.m_vMessages, vConditions) << r.m_vHero.x << "," << r.m_vHero.z;
    }
}

TEST_F(KSquadTest, SpawningFromAPoolLendsItsComponentUntilTheLimitAndChainsTheSlotsMembers)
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
        m_oSquad.m_u16SquadFlags |= CKGrpSquad::FlagInPlay;
        EXPECT_TRUE(m_oSquad.Deactivate());
        m_oSquad.m_u16SquadFlags |= CKGrpSquad::FlagInPlay;
        m_oSquad.m_vPools[0].m_i16Max = r.m_iMax;
        m_oSquad.m_vPools[0].m_u16Taken = 0;
        m_oSquad.m_vPools[0].m_u8InPlay = 0;
        std::vector<IKHook*> vTaken;
        for (int i = 0; i < r.m_iTakes; ++i)
            if (IKHook* p = m_oSquad.SpawnMember(0))
            {
                vTaken.push_back(p);
                auto* pEnemy = dynamic_cast<IKHkEnemy*>(p);
                ASSERT_NE(nullptr, pEnemy);
                EXPECT_EQ(&m_oCpnt, pEnemy->m_pCpnt);
                EXPECT_EQ(&m_oSquad, pEnemy->m_pGroup);
                EXPECT_TRUE(m_oSquad.IsUsableMember(p));
            }
        EXPECT_EQ(r.m_iTaken, int(vTaken.size())) << r.m_iMax;
        EXPECT_EQ(r.m_iTaken, Members()) << r.m_iMax;
        EXPECT_EQ(std::uint32_t(r.m_iTaken), m_oSquad.CountLive(0)) << r.m_iMax;
        // The slot's chain runs in the order of the spawns.
        std::vector<IKHook*> vChain;
        m_oSquad.ForSlotMembers(m_oSquad.m_vPools[0], [&](IKHook* p) { vChain.push_back(p); });
        EXPECT_EQ(vTaken, vChain) << r.m_iMax;
    }
    // Given back, the members lose their component and return to the pool;
    // the live count is kept for the next activation, spawned drops.
    EXPECT_TRUE(m_oSquad.Deactivate());
    EXPECT_EQ(0, Members());
    EXPECT_EQ(nullptr, m_aoEnemies[0].m_pCpnt);
    EXPECT_EQ(0u, m_oSquad.CountLive(0));
    EXPECT_EQ(3, m_oSquad.m_vPools[0].m_u8InPlay);
    EXPECT_EQ(0, m_oSquad.m_vPools[0].m_u16Taken);
    int iInPool = 0;
    for (IKHook* p = m_oPool.m_pFirstHook; p; p = p->m_pNextHook)
        ++iInPool;
    EXPECT_EQ(PoolSize, iInPool);
    m_aoEnemies[2].m_uEnemyFlags = 1u << 20;
    EXPECT_FALSE(m_oSquad.IsUsableMember(&m_aoEnemies[2]));
    EXPECT_FALSE(m_oSquad.IsUsableMember(nullptr));
}

TEST_F(KSquadTest, DefeatingTheUnspawnedCountsOnlyTheRoomLeftAndTellsTheSquadEachTime)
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
        EXPECT_EQ(r.m_iAnswer, m_oSquad.DefeatUnspawned(r.m_iCount, r.m_iPool, nullptr)) << r.m_iMax << " " << r.m_iPool;
        EXPECT_EQ(std::vector<int>(std::size_t(r.m_iAnswer), 0x4D09), m_oSquad.m_vMessages);
        EXPECT_EQ(r.m_uTaken + r.m_iAnswer, m_oSquad.m_vPools[0].m_u16Taken);
    }
}

TEST_F(KSquadTest, ABeatenMemberWithALostLeaderTellsTheSquadItsLeaderIsLost)
{
    m_oSquad.m_vPools[0].m_i16Max = -1;
    ASSERT_NE(nullptr, m_oSquad.SpawnMember(0));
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

TEST_F(KSquadTest, TheFormationGivesEachSlotItsOwnPositionsThenSharedOnesThenTheAnchor)
{
    // Two slots over the one pool: three members in slot 0, two in slot 1.
    // The key's positions: one for slot 0, one for any slot, one for slot 1.
    *m_oSquad.m_pFrameB = GfxMatrix{{1, 0, 0}, 0, {0, 1, 0}, 0, {0, 0, 1}, 0, {0, 0, 0}, 0};
    CKChoreography oChoreo;
    oChoreo.m_u8StepCount = 2;
    oChoreo.m_i8Step = 0;
    CKChoreoKey aKeys[2];
    aKeys[0].m_vPlaces = {{{1, 0, 0}, {0, 0, 1}, 0}, {{-1, 0, 0}, {0, 0, 1}, 0xFF}, {{0, 0, 3}, {1, 0, 0}, 1}};
    aKeys[0].m_fMinTime = aKeys[0].m_fMaxTime = 10.0f;
    aKeys[0].m_u16KeyFlags = (5u << 3) | (2u << 6);
    m_oSquad.m_vChoreographies = {&oChoreo};
    m_oSquad.m_vChoreoKeys = {&aKeys[0], &aKeys[1]};
    m_oSquad.m_uChoreo = 0;
    CSSquadPool oSecond = m_oSquad.m_vPools[0];
    m_oSquad.m_vPools[0].m_i16Max = -1;
    oSecond.m_i16Max = -1;
    m_oSquad.m_vPools.push_back(oSecond);
    m_oSquad.m_u16SquadFlags |= CKGrpSquad::FlagInPlay;
    for (int s : {0, 0, 0, 1, 1})
        ASSERT_NE(nullptr, m_oSquad.SpawnMember(s));
    const float fFloor = 20.0f, fArrival = 0.5f;
    std::memcpy(&m_oSquad.m_uWordC, &fFloor, 4);
    std::memcpy(&m_oSquad.m_uWordD, &fArrival, 4);
    m_oSquad.AssignFormation();
    // Spawned in order 0-4: slot 0 = 0, 1, 2; slot 1 = 3, 4.
    struct SCase
    {
        int m_iMember;
        KV3d m_vPlace, m_vFace;
    };
    const SCase aCases[] = {{0, {1, 0, 0}, {0, 0, 1}},  {3, {0, 0, 3}, {1, 0, 0}}, {1, {-1, 0, 0}, {0, 0, 1}},
                            {4, {0, 0, 0}, {0, 0, 1}},  {2, {0, 0, 0}, {0, 0, 1}}};
    for (const SCase& r : aCases)
    {
        const CSSquadSlot& rBlock = m_aoEnemies[r.m_iMember].m_oSquadSlot;
        EXPECT_EQ(Pos(r.m_vPlace), Pos(rBlock.m_v3Place)) << r.m_iMember;
        EXPECT_EQ(Pos(r.m_vFace), Pos(rBlock.m_v3Face)) << r.m_iMember;
        EXPECT_EQ(5u | (2u << 3), m_aoEnemies[r.m_iMember].m_uSquadWord & 0x1Fu) << r.m_iMember;
    }
    // The direction to the target is divided by the floor (the nodes stand
    // at the origin); the two sent to the anchor stand in place.
    float fX = 0.0f;
    std::memcpy(&fX, &m_aoEnemies[0].m_oSquadSlot.m_au32Words[0], 4);
    EXPECT_FLOAT_EQ(1.0f / 20.0f, fX);
    EXPECT_EQ(2u, m_oSquad.m_uWordE);

    // The key's timer runs only while the members in place reach its
    // in-place ratio: 0 always, 2 of 5 for 0.4, never above 1.
    struct SRatio
    {
        float m_fRatio;
        bool m_bAdvances;
    };
    const SRatio aRatios[] = {{0.0f, true}, {0.4f, true}, {0.41f, false}, {1.5f, false}};
    for (const SRatio& r : aRatios)
    {
        oChoreo.m_i8Step = 0;
        oChoreo.m_fClock = 0.0f;
        aKeys[0].m_fMinTime = aKeys[0].m_fMaxTime = 0.02f;
        aKeys[0].m_fEndRatio = r.m_fRatio;
        m_oSquad.m_uWordE = 2;
        m_oSquad.Update(&m_oTime.Step(0.02f));
        EXPECT_EQ(r.m_bAdvances ? 1 : 0, oChoreo.m_i8Step) << r.m_fRatio;
    }
    m_oSquad.m_vChoreographies.clear();
    m_oSquad.m_vChoreoKeys.clear();
}

TEST_F(KSquadTest, ActivationSpawnsEveryLiveCountRetriesOnceAfterDismissingOthersAndKeepsTheRestPending)
{
    GiveFrames();
    // A sibling squad under the same parent holds four of the pool's five.
    KFwGroup oParent;
    CKGrpSquad oOther;
    oOther.m_vPools = m_oSquad.m_vPools;
    oOther.m_vPools[0].m_i16Max = -1;
    oOther.m_vPools[0].m_u8InPlay = 4;
    oOther.m_fStartTime = -1.0f;
    oParent.m_pFirstChild = &oOther;
    oOther.m_pNextGroup = &m_oSquad;
    oOther.m_pParent = m_oSquad.m_pParent = &oParent;
    EXPECT_TRUE(oOther.Activate());
    ASSERT_EQ(1, InPool());
    struct SCase
    {
        const char* m_pName;
        int m_iLive;
        int m_iSpawned, m_iPending;
        bool m_bOtherActive;
    };
    // Three wanted: the pool gives one, the sibling is dismissed and the
    // retry finds the rest. Seven wanted: five, two left pending.
    const SCase aCases[] = {{"three", 3, 3, 0, false}, {"seven", 7, 5, 2, false}};
    for (const SCase& r : aCases)
    {
        m_oSquad.m_u16SquadFlags |= CKGrpSquad::FlagInPlay;
        EXPECT_TRUE(m_oSquad.Deactivate());
        m_oSquad.m_fStartTime = -1.0f;
        m_oSquad.m_vPools[0] = oOther.m_vPools[0];
        m_oSquad.m_vPools[0].m_pFirstInPlay = nullptr;
        m_oSquad.m_vPools[0].m_u8InPlay = std::uint8_t(r.m_iLive);
        m_oSquad.m_vPools[0].m_u16Taken = 0;
        m_oSquad.m_vMessages.clear();
        m_oSquad.Update(&m_oTime.Step(0.02f));
        EXPECT_TRUE(m_oSquad.IsActive()) << r.m_pName;
        EXPECT_EQ(r.m_iSpawned, Members()) << r.m_pName;
        EXPECT_EQ(r.m_iSpawned, m_oSquad.m_vPools[0].m_u8InPlay) << r.m_pName;
        EXPECT_EQ(r.m_iPending, m_oSquad.m_vPools[0].m_au8Counters[0]) << r.m_pName;
        EXPECT_EQ(r.m_bOtherActive, oOther.IsActive()) << r.m_pName;
        EXPECT_EQ(1, m_oSquad.Count(CKGrpSquad::MessageActivated)) << r.m_pName;
    }
    m_oSquad.m_pParent = nullptr;
    oOther.m_pParent = nullptr;
    oOther.m_pNextGroup = nullptr;
    oParent.m_pFirstChild = nullptr;
}

TEST_F(KSquadTest, ActivatedMembersStandAtTheKeyThroughTheAnchorAndTheLastAtTheSlotsEntryPoint)
{
    GiveFrames();
    CKChoreography oChoreo;
    oChoreo.m_u8StepCount = 1;
    CKChoreoKey oKey;
    oKey.m_vPlaces = {{{1, 0, 0}, {0, 0, 1}, 0}, {{0, 0, 2}, {1, 0, 0}, 0xFF}};
    oKey.m_fMinTime = oKey.m_fMaxTime = 10.0f;
    m_oSquad.m_vChoreographies = {&oChoreo};
    m_oSquad.m_vChoreoKeys = {&oKey};
    // The initial anchor at (10, 0, 0) turned a quarter: its at-vector +x.
    m_oSquad.m_pFrameA = GfxMatrixCreate();
    *m_oSquad.m_pFrameA = GfxMatrix{{0, 0, -1}, 0, {0, 1, 0}, 0, {1, 0, 0}, 0, {10, 0, 0}, 0};
    const CSMarker oEntry = Marker({4, 0, 4}, 0);
    const CSMarker oElsewhere = Marker({-4, 0, -4}, 0);
    // An entry point of another slot and one past the slots are not this
    // slot's.
    m_oSquad.m_vMarkersA = {{&oElsewhere, 1}, {&oElsewhere, 7}, {&oEntry, 0}};
    m_oSquad.m_vPools[0].m_i16Max = -1;
    m_oSquad.m_vPools[0].m_u8InPlay = 4;
    m_oSquad.m_fStartTime = -1.0f;
    EXPECT_TRUE(m_oSquad.Activate());
    ASSERT_EQ(4, Members());
    // Spawned 0-3 in slot order: 0 at its own position, 1 at the shared
    // one, 2 at the anchor, 3 (the last, one left to place) at the entry.
    const KV3d aWhere[] = {{10, 0, -1}, {12, 0, 0}, {10, 0, 0}, {4, 0, 4}};
    for (int i = 0; i < 4; ++i)
    {
        const GfxFrame* pFrame = m_aoEnemies[i].m_pNode->GetFrame();
        ASSERT_NE(nullptr, pFrame);
        EXPECT_NEAR(aWhere[i].x, pFrame->m_oModel.m_vPos.x, 1e-5f) << i;
        EXPECT_NEAR(aWhere[i].z, pFrame->m_oModel.m_vPos.z, 1e-5f) << i;
        EXPECT_NEAR(aWhere[i].x, m_aoEnemies[i].m_v3Position.x, 1e-5f) << i;
        EXPECT_EQ(0, m_aoEnemies[i].m_uSquadWord & 7u) << i;
    }
    // Member 1 faces the shared position's direction turned by the anchor.
    EXPECT_NEAR(0.0f, m_aoEnemies[1].m_pNode->GetFrame()->m_oModel.m_vAt.x, 1e-5f);
    EXPECT_NEAR(-1.0f, m_aoEnemies[1].m_pNode->GetFrame()->m_oModel.m_vAt.z, 1e-5f);
    m_oSquad.m_vMarkersA.clear();
    m_oSquad.m_vChoreographies.clear();
    m_oSquad.m_vChoreoKeys.clear();
}

TEST_F(KSquadTest, DefeatedMembersGoBackAndTheSquadReportsItsEndOnlyWhenNoSlotCanSpawn)
{
    struct SCase
    {
        const char* m_pName;
        std::int16_t m_iMax;
        std::uint8_t m_uPending;
        bool m_bFinished;
    };
    const SCase aCases[] = {{"limit reached", 2, 0, true},
                            {"no limit, none waiting", -1, 0, true},
                            {"no limit, one pending", -1, 1, false},
                            {"below the limit", 3, 0, false}};
    for (const SCase& r : aCases)
    {
        m_oSquad.m_u16SquadFlags |= CKGrpSquad::FlagInPlay;
        EXPECT_TRUE(m_oSquad.Deactivate());
        m_oSquad.m_u16SquadFlags |= CKGrpSquad::FlagInPlay;
        CSSquadPool& rSlot = m_oSquad.m_vPools[0];
        rSlot.m_i16Max = r.m_iMax;
        rSlot.m_u16Taken = 0;
        rSlot.m_u8InPlay = 0;
        rSlot.m_au8Counters[0] = rSlot.m_au8Counters[1] = 0;
        IKHook* pA = m_oSquad.SpawnMember(0);
        IKHook* pB = m_oSquad.SpawnMember(0);
        ASSERT_TRUE(pA && pB) << r.m_pName;
        rSlot.m_au8Counters[0] = r.m_uPending;
        m_oSquad.m_u8SquadState = CKGrpSquad::CountAllSlots;
        m_oSquad.m_vMessages.clear();
        // Both defeated in the same update.
        pA->m_u32Flags |= 1u;
        pB->m_u32Flags |= 1u;
        m_oSquad.Update(&m_oTime.Step(0.02f));
        EXPECT_EQ(0, Members()) << r.m_pName;
        EXPECT_EQ(0, rSlot.m_u8InPlay) << r.m_pName;
        EXPECT_EQ(PoolSize, InPool()) << r.m_pName;
        EXPECT_EQ(nullptr, dynamic_cast<IKHkEnemy*>(pA)->m_pCpnt) << r.m_pName;
        EXPECT_EQ(r.m_bFinished ? 1 : 0, m_oSquad.Count(CKGrpSquad::MessageFinished)) << r.m_pName;
        EXPECT_EQ(r.m_bFinished ? CKGrpSquad::CountNoSlot : CKGrpSquad::CountAllSlots, m_oSquad.m_u8SquadState)
            << r.m_pName;
        // Nothing left to recycle: no second report.
        m_oSquad.m_vMessages.clear();
        m_oSquad.Update(&m_oTime.Step(0.02f));
        EXPECT_EQ(0, m_oSquad.Count(CKGrpSquad::MessageFinished)) << r.m_pName;
        pA->m_u32Flags &= ~1u;
        pB->m_u32Flags &= ~1u;
    }
}

// A release whose notice releases the squad ends the recycling: the other
// defeated member stays, the end is not reported and the update stops.
TEST_F(KSquadTest, AReleaseThatLetsTheSquadGoEndsTheRecycling)
{
    m_oSquad.m_u16SquadFlags |= CKGrpSquad::FlagInPlay;
    EXPECT_TRUE(m_oSquad.Deactivate());
    m_oSquad.m_u16SquadFlags |= CKGrpSquad::FlagInPlay;
    CSSquadPool& rSlot = m_oSquad.m_vPools[0];
    rSlot.m_i16Max = 2;
    IKHook* pA = m_oSquad.SpawnMember(0);
    IKHook* pB = m_oSquad.SpawnMember(0);
    ASSERT_TRUE(pA && pB);
    m_oSquad.m_u8SquadState = CKGrpSquad::CountAllSlots;
    m_oSquad.m_vMessages.clear();
    pA->m_u32Flags |= 1u;
    pB->m_u32Flags |= 1u;
    m_oSquad.m_fnOnReleased = [&] { m_oSquad.Clear(); };
    m_oSquad.Update(&m_oTime.Step(0.02f));
    EXPECT_EQ(PoolSize - 1, InPool());
    EXPECT_EQ(0, m_oSquad.Count(CKGrpSquad::MessageFinished));
    EXPECT_EQ(CKGrpSquad::CountAllSlots, m_oSquad.m_u8SquadState);
    pA->m_u32Flags &= ~1u;
    pB->m_u32Flags &= ~1u;
}

TEST_F(KSquadTest, AReleasedMembersPlaceGoesToTheSlotsLastMember)
{
    m_oSquad.m_u16SquadFlags |= CKGrpSquad::FlagInPlay;
    m_oSquad.m_vPools[0].m_i16Max = -1;
    std::vector<IKHook*> v;
    for (int i = 0; i < 4; ++i)
        v.push_back(m_oSquad.SpawnMember(0));
    m_oSquad.ReleaseMember(v[1]);
    std::vector<IKHook*> vChain;
    m_oSquad.ForSlotMembers(m_oSquad.m_vPools[0], [&](IKHook* p) { vChain.push_back(p); });
    EXPECT_EQ((std::vector<IKHook*>{v[0], v[3], v[2]}), vChain);
    m_oSquad.ReleaseMember(v[2]);
    vChain.clear();
    m_oSquad.ForSlotMembers(m_oSquad.m_vPools[0], [&](IKHook* p) { vChain.push_back(p); });
    EXPECT_EQ((std::vector<IKHook*>{v[0], v[3]}), vChain);
    EXPECT_EQ(2, m_oSquad.m_vPools[0].m_u8InPlay);
}

TEST_F(KSquadTest, TheScriptsFamilyThirteenMessagesPickCountedSlotsAndResetOrExhaustTheSlots)
{
    CSSquadPool& rSlot = m_oSquad.m_vPools[0];
    struct SCase
    {
        const char* m_pName;
        int m_iMessage;
        bool m_bFrozen, m_bActive;
        std::int16_t m_iMax;
        std::uint8_t m_uState;
        std::uint8_t m_uLive, m_uPending;
        std::uint16_t m_uTaken;
    };
    // Before each: initial 2, live 1, pending 1, queued 1, spawned 1.
    const SCase aCases[] = {
        {"0x0D17 all", 0x0D17, false, false, 3, 0xFF, 1, 1, 1},
        {"0x0D18 slot 0", 0x0D18, false, false, 3, 0, 1, 1, 1},
        {"0x0D19 past the slots", 0x0D19, false, false, 3, 7, 1, 1, 1},
        {"0x0D21 exhausts", 0x0D21, false, false, 3, 7, 0, 0, 0xFFFF},
        {"0x0D21 frozen", 0x0D21, true, false, 3, 7, 1, 1, 1},
        {"0x0D22 resets", 0x0D22, false, false, 3, 7, 2, 0, 0},
        {"0x0D22 frozen", 0x0D22, true, false, 3, 7, 1, 1, 1},
        {"0x0D23 with room", 0x0D23, false, false, 3, 7, 2, 0, 0},
        {"0x0D23 exhausted", 0x0D23, false, false, 1, 7, 1, 1, 1},
        {"0x0D24 inactive", 0x0D24, false, false, 3, 7, 2, 0, 0},
        {"0x0D24 active keeps", 0x0D24, false, true, 3, 7, 1, 1, 1},
        {"0x0D25 exhausted", 0x0D25, false, false, 1, 7, 1, 1, 1},
    };
    for (const SCase& r : aCases)
    {
        m_oSquad.m_u16SquadFlags = (r.m_bFrozen ? CKGrpSquad::FlagFrozen : 0) | (r.m_bActive ? CKGrpSquad::FlagInPlay : 0);
        m_oSquad.m_u8SquadState = 7;
        rSlot.m_u8Byte = 2;
        rSlot.m_i16Max = r.m_iMax;
        rSlot.m_u8InPlay = 1;
        rSlot.m_au8Counters[0] = rSlot.m_au8Counters[1] = 1;
        rSlot.m_u16Taken = 1;
        EXPECT_EQ(0, m_oSquad.OnMessage(r.m_iMessage, nullptr)) << r.m_pName;
        EXPECT_EQ(r.m_uState, m_oSquad.m_u8SquadState) << r.m_pName;
        EXPECT_EQ(r.m_uLive, rSlot.m_u8InPlay) << r.m_pName;
        EXPECT_EQ(r.m_uPending, rSlot.m_au8Counters[0]) << r.m_pName;
        EXPECT_EQ(r.m_uTaken, rSlot.m_u16Taken) << r.m_pName;
    }
    // Exhausted, a limited slot has no room left and counts nothing more
    // to beat (not a negative count).
    m_oSquad.m_u16SquadFlags = 0;
    m_oSquad.OnMessage(0x0D21, nullptr);
    m_oSquad.OnMessage(0x0D17, nullptr);
    EXPECT_EQ(nullptr, m_oSquad.SpawnMember(0));
    EXPECT_EQ(0u, CKGrpEnemy::RemainingEnemies(m_oSquad));
    // A squad without slots ignores 0x0D18.
    m_oSquad.m_vPools.clear();
    m_oSquad.m_u8SquadState = 5;
    m_oSquad.OnMessage(0x0D18, nullptr);
    EXPECT_EQ(5, m_oSquad.m_u8SquadState);
    EXPECT_EQ(-1, m_oSquad.RandomSlot());
}

TEST_F(KSquadTest, SpawnPointsAreChosenAgainstTheCameraAndTheListRotates)
{
    GiveFrames();
    m_oSquad.m_bView = true;
    m_oSquad.m_oView.m_v3Eye = {0, 0, 0};
    m_oSquad.m_oView.m_v3Direction = {0, 0, 1};
    m_oSquad.m_oView.m_fFov = 60.0f;
    // Heading 0 points along +x; a quarter turn (63.5 steps) along -z.
    const CSMarker oAway = Marker({0, 0, 10}, -64);
    const CSMarker oToward = Marker({0, 0, 5}, 64);
    const CSMarker oNear = Marker({0, 0, 2}, 64);
    const CSMarker oRight = Marker({10, 0, 0}, 0);
    const CSMarker oLeft = Marker({-10, 0, 0}, 0);
    m_oSquad.m_u16SquadFlags |= CKGrpSquad::FlagInPlay;
    m_oSquad.m_vPools[0].m_i16Max = -1;
    struct SCase
    {
        const char* m_pName;
        std::vector<const CSMarker*> m_vPoints;
        const CSMarker* m_pChosen;
        std::vector<const CSMarker*> m_vAfter;
    };
    // A point seen, far enough and facing the camera wins; else the first
    // out of view; the choice goes to the end of the list.
    const SCase aCases[] = {{"seen and facing", {&oAway, &oToward, &oRight}, &oToward, {&oAway, &oRight, &oToward}},
                            {"too near", {&oNear, &oRight}, &oRight, {&oNear, &oRight}},
                            {"all out of view", {&oRight, &oLeft}, &oRight, {&oLeft, &oRight}},
                            {"again", {&oLeft, &oRight}, &oLeft, {&oRight, &oLeft}}};
    for (const SCase& r : aCases)
    {
        EXPECT_TRUE(m_oSquad.Deactivate());
        m_oSquad.m_u16SquadFlags |= CKGrpSquad::FlagInPlay;
        m_oSquad.m_vMarkersB.clear();
        for (const CSMarker* p : r.m_vPoints)
            m_oSquad.m_vMarkersB.push_back({p, 0});
        m_oSquad.m_vPools[0].m_au8Counters[0] = 2;
        EXPECT_TRUE(m_oSquad.ProcessSpawns());
        EXPECT_EQ(2, Members()) << r.m_pName;
        EXPECT_EQ(0, m_oSquad.m_vPools[0].m_au8Counters[0]) << r.m_pName;
        for (IKHook* p = m_oSquad.m_pFirstHook; p; p = p->m_pNextHook)
        {
            const GfxVector3& v = p->m_pNode->GetFrame()->m_oModel.m_vPos;
            EXPECT_LE(std::fabs(v.x - r.m_pChosen->m_afPosition[0]), 0.5f) << r.m_pName;
            EXPECT_LE(std::fabs(v.z - r.m_pChosen->m_afPosition[2]), 0.5f) << r.m_pName;
        }
        std::vector<const CSMarker*> vAfter;
        for (const CSSquadMarker& rPoint : m_oSquad.m_vMarkersB)
            vAfter.push_back(rPoint.m_pMarker);
        EXPECT_EQ(r.m_vAfter, vAfter) << r.m_pName;
    }
    // A spawn point naming a slot past the slots is never used.
    EXPECT_TRUE(m_oSquad.Deactivate());
    m_oSquad.m_u16SquadFlags |= CKGrpSquad::FlagInPlay;
    m_oSquad.m_vMarkersB = {{&oToward, 3}};
    m_oSquad.m_vPools[0].m_au8Counters[0] = 2;
    EXPECT_TRUE(m_oSquad.ProcessSpawns());
    EXPECT_EQ(0, Members());
    m_oSquad.m_vMarkersB.clear();
}

TEST_F(KSquadTest, PendingQueuedAndImmediateSpawnsTakeOnlyTheRoomLeft)
{
    CSSquadPool& rSlot = m_oSquad.m_vPools[0];
    struct SCase
    {
        const char* m_pName;
        int m_iAction;
        std::int16_t m_iMax;
        int m_iCount;
        std::uint8_t m_uPending, m_uQueued;
    };
    // Before each: spawned 1, pending 1, queued 1 (room 2 under limit 5).
    const SCase aCases[] = {{"pending, capped", 8, 5, 5, 3, 1},  {"pending, no limit", 8, -1, 5, 6, 1},
                            {"pending, no room", 8, 2, 5, 1, 1}, {"queued, capped", 19, 5, 5, 1, 3},
                            {"top up to 4", 20, -1, 4, 3, 1},    {"top up below", 20, -1, 1, 1, 1}};
    for (const SCase& r : aCases)
    {
        rSlot.m_i16Max = r.m_iMax;
        rSlot.m_u16Taken = 1;
        rSlot.m_au8Counters[0] = rSlot.m_au8Counters[1] = 1;
        EXPECT_TRUE(m_oSquad.Act(std::uint8_t(r.m_iAction), {std::uintptr_t(r.m_iCount), 0})) << r.m_pName;
        EXPECT_EQ(r.m_uPending, rSlot.m_au8Counters[0]) << r.m_pName;
        EXPECT_EQ(r.m_uQueued, rSlot.m_au8Counters[1]) << r.m_pName;
    }
    // SpawnNow: inactive, the count waits; active, members stand at the
    // marker while the slot has room, then none.
    GiveFrames();
    const CSMarker oAt = Marker({3, 0, 3}, 0);
    rSlot.m_i16Max = 2;
    rSlot.m_u16Taken = 0;
    rSlot.m_au8Counters[0] = rSlot.m_au8Counters[1] = 0;
    EXPECT_TRUE(m_oSquad.SpawnNow(2, &oAt, 0));
    EXPECT_EQ(2, rSlot.m_au8Counters[0]);
    EXPECT_EQ(0, Members());
    rSlot.m_au8Counters[0] = 0;
    m_oSquad.m_u16SquadFlags |= CKGrpSquad::FlagInPlay;
    EXPECT_TRUE(m_oSquad.SpawnNow(3, &oAt, 0));
    EXPECT_EQ(2, Members());
    EXPECT_EQ(2, rSlot.m_u8InPlay);
    EXPECT_LE(std::fabs(m_aoEnemies[0].m_pNode->GetFrame()->m_oModel.m_vPos.x - 3.0f), 0.5f);
    // The slot's spawned count is what action 16 compares.
    EXPECT_TRUE(m_oSquad.Act(16, {2, 0, 0}));
    EXPECT_TRUE(m_oSquad.Act(16, {2, 0, 9}));
    EXPECT_FALSE(m_oSquad.Act(16, {3, 0, 0}));
}

TEST_F(KSquadTest, GoalAndLookKindsAnswerTheirPointsAndOnlyKindsOneToFourCanBeInTheGoalZone)
{
    m_oSquad.m_bView = true;
    m_oSquad.m_oView.m_v3Eye = {0, 5, -5};
    m_oSquad.m_oView.m_v3Target = {0, 0, 0};
    m_oSquad.m_oZone.SetFromCentre({0, 0, 0}, {6, 6, 6});
    const CSMarker oMarker = Marker({1, 0, 2}, 0);
    m_oSquad.m_v3Point = {3, 0, 3};
    m_oSquad.m_pTargetMarker = m_oSquad.m_pTargetMarker2 = &oMarker;
    PlaceHero({2, 0, 0});
    struct SCase
    {
        std::uint32_t m_uKind;
        bool m_bAnswer;
        KV3d m_vPoint;
        bool m_bInZone;
    };
    const SCase aCases[] = {{0, false, {}, false},       {1, true, {3, 0, 3}, true}, {3, true, {0, 5, -5}, true},
                            {4, true, {1, 0, 2}, true},  {5, true, {2, 0, 0}, false}, {6, false, {}, false}};
    for (const SCase& r : aCases)
    {
        m_oSquad.m_u16SquadFlags = std::uint16_t((r.m_uKind << 2) | (r.m_uKind << 5));
        KV3d vGoal{}, vLook{};
        EXPECT_EQ(r.m_bAnswer, m_oSquad.GetGoalPosition(vGoal)) << r.m_uKind;
        EXPECT_EQ(r.m_bAnswer, m_oSquad.GetLookPosition(vLook)) << r.m_uKind;
        if (r.m_bAnswer)
        {
            EXPECT_EQ(Pos(r.m_vPoint), Pos(vGoal)) << r.m_uKind;
            EXPECT_EQ(Pos(r.m_vPoint), Pos(vLook)) << r.m_uKind;
        }
        EXPECT_EQ(r.m_bInZone, m_oSquad.IsGoalInGoalZone()) << r.m_uKind;
    }
    KV3d vDirection{};
    m_oSquad.m_u16SquadFlags = 3u << 2;
    ASSERT_TRUE(m_oSquad.GetGoalDirection(vDirection));
    EXPECT_EQ(Pos({0, -5, 5}), Pos(vDirection));
    // The goal-zone reports go out on every active update.
    m_oSquad.m_u16SquadFlags = CKGrpSquad::FlagInPlay | (1u << 2);
    m_oSquad.m_vMessages.clear();
    m_oSquad.Update(&m_oTime.Step(0.02f));
    m_oSquad.Update(&m_oTime.Step(0.02f));
    EXPECT_EQ(2, m_oSquad.Count(CKGrpSquad::MessageGoalInside));
    m_oSquad.m_v3Point = {30, 0, 3};
    m_oSquad.Update(&m_oTime.Step(0.02f));
    EXPECT_EQ(1, m_oSquad.Count(CKGrpSquad::MessageGoalOutside));
    m_oSquad.m_pTargetMarker = m_oSquad.m_pTargetMarker2 = nullptr;
}

TEST_F(KSquadTest, TheAnchorWalksTowardTheGoalAtItsSpeedAndTurnsByTheKeysMode)
{
    *m_oSquad.m_pFrameB = GfxMatrix{{1, 0, 0}, 0, {0, 1, 0}, 0, {0, 0, 1}, 0, {0, 0, 0}, 0};
    const float fMove = 5.0f, fTurn = 100.0f;
    std::memcpy(&m_oSquad.m_uWordA2, &fMove, 4);
    std::memcpy(&m_oSquad.m_uWordB2, &fTurn, 4);
    m_oSquad.m_v3Point = {10, 0, 0};
    m_oSquad.m_u16SquadFlags = 1u << 2;
    m_oSquad.MoveAnchor(0.1f);
    // Half a unit along x; no key: the at-vector stays.
    EXPECT_NEAR(0.5f, m_oSquad.GetCentre().x, 1e-5f);
    EXPECT_NEAR(1.0f, m_oSquad.m_pFrameB->m_vAt.z, 1e-5f);
    CKChoreography oChoreo;
    oChoreo.m_u8StepCount = 1;
    oChoreo.m_i8Step = 0;
    CKChoreoKey oKey;
    m_oSquad.m_vChoreographies = {&oChoreo};
    m_oSquad.m_vChoreoKeys = {&oKey};
    m_oSquad.m_uChoreo = 0;
    // Mode 1 keeps the facing; mode 0 turns toward the motion.
    oKey.m_u16KeyFlags = 1;
    m_oSquad.MoveAnchor(0.1f);
    EXPECT_NEAR(1.0f, m_oSquad.m_pFrameB->m_vAt.z, 1e-5f);
    oKey.m_u16KeyFlags = 0;
    m_oSquad.MoveAnchor(0.1f);
    EXPECT_NEAR(1.5f, m_oSquad.GetCentre().x, 1e-5f);
    EXPECT_NEAR(1.0f, m_oSquad.m_pFrameB->m_vAt.x, 1e-4f);
    // Closer than a step: the goal itself.
    m_oSquad.m_v3Point = {1.6f, 0, 0};
    m_oSquad.MoveAnchor(0.1f);
    EXPECT_NEAR(1.6f, m_oSquad.GetCentre().x, 1e-5f);
    m_oSquad.m_vChoreographies.clear();
    m_oSquad.m_vChoreoKeys.clear();
}

namespace
{
// A hook that keeps the messages it is sent.
class KSquadListener : public KFwHook
{
public:
    int OnMessage(int a_iMessage, void*) override
    {
        m_vMessages.push_back(a_iMessage);
        return 0;
    }
    std::vector<int> m_vMessages;
};
} // namespace

TEST(CKGrpSquadBroadcastTest, ABaseSquadSendsTheLowSixteenBitsASquadTheWholeWord)
{
    CKGrpBaseSquadEnemy oBase;
    CKGrpSquad oSquad;
    KSquadListener aHooks[2];
    oBase.AddHook(&aHooks[0]);
    oSquad.AddHook(&aHooks[1]);
    EXPECT_TRUE(oBase.SendToMembers(0x12344D01));
    EXPECT_TRUE(oSquad.SendToMembers(0x12344D01));
    EXPECT_EQ((std::vector<int>{0x4D01}), aHooks[0].m_vMessages);
    EXPECT_EQ((std::vector<int>{0x12344D01}), aHooks[1].m_vMessages);
    oBase.m_pFirstHook = nullptr;
    oSquad.m_pFirstHook = nullptr;
}

namespace
{
// What the member that answers second does as it is told.
enum class ESquadMemberDoes
{
    Nothing,
    LeavesItself,
    TakesOutTheNext,
    TakesOutTheNextAndBack,
    AddsOne,
    RebuildsTheNext,
    SendsAgain,
    ReleasesTheSquad,
    DestroysTheSquad,
};

struct SSquadSendRig;

// A member that notes its name when told and, when it is the actor, does
// what the rig says.
class KSquadMember : public KFwHook
{
public:
    KSquadMember(SSquadSendRig& a_rRig, char a_cName) : m_rRig(a_rRig), m_cName(a_cName) {}
    int OnMessage(int a_iMessage, void*) override;
    SSquadSendRig& m_rRig;
    char m_cName;
};

// A squad of members A B C D (list order) and a spare E; B acts, C is the
// next one.
struct SSquadSendRig
{
    SSquadSendRig()
    {
        for (int i = 0; i < 5; ++i)
            m_aoMembers[i].emplace(*this, char('A' + i));
        for (int i = 4; i-- > 0;)
            m_pSquad->AddHook(&*m_aoMembers[i]);
        m_pSquad->m_pMsgActions = &m_oTable;
        m_pSquad->m_uMsgEntry = 0;
    }
    ~SSquadSendRig()
    {
        if (m_pSquad)
        {
            m_pSquad->m_pMsgActions = nullptr;
            m_pSquad->Clear();
        }
    }
    std::string List() const
    {
        std::string s;
        for (const IKHook* p = m_pSquad->GetFirstHook(); p && s.size() < 10; p = p->m_pNextHook)
            s += static_cast<const KSquadMember*>(p)->m_cName;
        return s;
    }
    void Act(ESquadMemberDoes a_eDoes)
    {
        CKGrpSquadEnemy& rSquad = *m_pSquad;
        KSquadMember& rNext = *m_aoMembers[2];
        switch (a_eDoes)
        {
        case ESquadMemberDoes::Nothing:
            break;
        case ESquadMemberDoes::LeavesItself:
            rSquad.RemoveHook(&*m_aoMembers[1]);
            break;
        case ESquadMemberDoes::TakesOutTheNext:
            rSquad.RemoveHook(&rNext);
            break;
        case ESquadMemberDoes::TakesOutTheNextAndBack:
            rSquad.RemoveHook(&rNext);
            rSquad.AddHook(&rNext);
            break;
        case ESquadMemberDoes::AddsOne:
            rSquad.AddHook(&*m_aoMembers[4]);
            break;
        case ESquadMemberDoes::RebuildsTheNext:
            rSquad.RemoveHook(&rNext);
            m_aoMembers[2].reset();
            m_aoMembers[2].emplace(*this, 'c');
            rSquad.AddHook(&*m_aoMembers[2]);
            break;
        case ESquadMemberDoes::SendsAgain:
            EXPECT_TRUE(rSquad.SendToMembers(0x4D02));
            break;
        case ESquadMemberDoes::ReleasesTheSquad:
            rSquad.Clear();
            break;
        case ESquadMemberDoes::DestroysTheSquad:
            m_pSquad.reset();
            break;
        }
    }

    // 0x4D05: the members are sent 0x4D01, then the table's second state
    // is chosen; a second entry of the message chooses it too.
    KSquadTable m_oTable{{{{0x4D05, {{3, {0x4D01}}, {4, {1}}}}, {0x4D05, {{4, {1}}}}}, {{0x4D06, {}}}}};
    std::unique_ptr<CKGrpSquadEnemy> m_pSquad = std::make_unique<CKGrpSquadEnemy>();
    std::optional<KSquadMember> m_aoMembers[5];
    ESquadMemberDoes m_eDoes = ESquadMemberDoes::Nothing;
    std::string m_sTold;
};

int KSquadMember::OnMessage(int a_iMessage, void*)
{
    m_rRig.m_sTold += m_cName;
    if (m_cName == 'B' && a_iMessage == 0x4D01)
        m_rRig.Act(m_rRig.m_eDoes);
    return 0;
}
} // namespace

// The squad's members are told in list order while they answer by leaving,
// taking others out, adding, rebuilding, sending again, or releasing or
// destroying the squad: a member that left before its turn is not told (nor
// one built in its storage), one added waits, and a squad that went is not
// touched again (neither the rest of the walk nor the table's responses
// left).
TEST(CKGrpSquadBroadcastTest, MembersAreToldOnceEachWhileTheirAnswersChangeTheSquad)
{
    struct SCase
    {
        ESquadMemberDoes m_eDoes;
        const char* m_pTold;
        const char* m_pListAfter; // null: the squad went
        bool m_bEntryChosen;
    };
    const SCase aCases[] = {
        {ESquadMemberDoes::Nothing, "ABCD", "ABCD", true},
        {ESquadMemberDoes::LeavesItself, "ABCD", "ACD", true},
        {ESquadMemberDoes::TakesOutTheNext, "ABD", "ABD", true},
        {ESquadMemberDoes::TakesOutTheNextAndBack, "ABD", "CABD", true},
        {ESquadMemberDoes::AddsOne, "ABCD", "EABCD", true},
        {ESquadMemberDoes::RebuildsTheNext, "ABD", "cABD", true},
        {ESquadMemberDoes::SendsAgain, "ABABCDCD", "ABCD", true},
        {ESquadMemberDoes::ReleasesTheSquad, "AB", "", false},
        {ESquadMemberDoes::DestroysTheSquad, "AB", nullptr, false},
    };
    for (const SCase& rCase : aCases)
    {
        SSquadSendRig oRig;
        oRig.m_eDoes = rCase.m_eDoes;
        oRig.m_pSquad->OnMessage(0x4D05, nullptr);
        EXPECT_EQ(rCase.m_pTold, oRig.m_sTold) << int(rCase.m_eDoes);
        ASSERT_EQ(rCase.m_pListAfter == nullptr, oRig.m_pSquad == nullptr) << int(rCase.m_eDoes);
        if (!oRig.m_pSquad)
            continue;
        EXPECT_EQ(rCase.m_pListAfter, oRig.List()) << int(rCase.m_eDoes);
        EXPECT_EQ(rCase.m_bEntryChosen ? 1u : 0u, oRig.m_pSquad->m_uMsgEntry) << int(rCase.m_eDoes);
        // Sent directly, the answer says whether the squad is still there.
        oRig.m_eDoes = ESquadMemberDoes::Nothing;
        EXPECT_TRUE(oRig.m_pSquad->SendToMembers(0x4D01)) << int(rCase.m_eDoes);
    }
    SSquadSendRig oRig;
    oRig.m_eDoes = ESquadMemberDoes::DestroysTheSquad;
    CKGrpBaseSquad* pSquad = oRig.m_pSquad.get();
    EXPECT_FALSE(pSquad->SendToMembers(0x4D01));
    SSquadSendRig oReleased;
    oReleased.m_eDoes = ESquadMemberDoes::ReleasesTheSquad;
    EXPECT_FALSE(oReleased.m_pSquad->SendToMembers(0x4D01));
}

namespace
{
// What the squad's other member does when the squad passes on that an enemy
// was beaten.
enum class EBeatenAnswer
{
    Nothing,
    TakesOutTheBeaten,
    AddsOne,
    ReleasesTheSquad,
    DestroysTheBeaten,
    RebuildsTheBeaten,
    DestroysTheSquad,
};

struct SBeatenRig;

// The beaten enemy: notes the messages it is told.
class KBeatenEnemy : public IKHkEnemy
{
public:
    explicit KBeatenEnemy(SBeatenRig& a_rRig) : m_rRig(a_rRig) {}
    int GetClassId() const override { return 236; }
    std::uint8_t ChooseState() override { return 0; }
    int OnState0(int, int) override { return 0; }
    int OnState1(int, int) override { return 1; }
    int OnState2(int, int) override { return 2; }
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    SBeatenRig& m_rRig;
};

// Another member: notes the messages it is told and acts on the first.
class KBeatenSquadMate : public KFwHook
{
public:
    KBeatenSquadMate(SBeatenRig& a_rRig, char a_cName) : m_rRig(a_rRig), m_cName(a_cName) {}
    int OnMessage(int a_iMessage, void*) override;
    SBeatenRig& m_rRig;
    char m_cName;
};

// A squad of the mate B then the enemy E (list order) and a spare C. The
// squad answers the beaten member (0x4D09) by sending 0x4D01 to its members,
// and the member hit (0x4D08) by sending 0x4D02 and choosing its second
// entry.
struct SBeatenRig
{
    SBeatenRig()
    {
        m_pEnemy->emplace(*this);
        m_pSquad->AddHook(&**m_pEnemy);
        m_pSquad->AddHook(&m_oMate);
        (*m_pEnemy)->m_pGroup = m_pSquad.get();
        m_pSquad->m_pMsgActions = &m_oTable;
        m_pSquad->m_uMsgEntry = 0;
    }
    ~SBeatenRig()
    {
        if (!m_pSquad)
            return;
        m_pSquad->m_pMsgActions = nullptr;
        m_pSquad->Clear();
    }
    void Act()
    {
        CKGrpSquadEnemy& rSquad = *m_pSquad;
        switch (m_eAnswer)
        {
        case EBeatenAnswer::Nothing:
            break;
        case EBeatenAnswer::TakesOutTheBeaten:
            rSquad.RemoveHook(&**m_pEnemy);
            break;
        case EBeatenAnswer::AddsOne:
            rSquad.AddHook(&m_oSpare);
            break;
        case EBeatenAnswer::ReleasesTheSquad:
            rSquad.Clear();
            break;
        case EBeatenAnswer::DestroysTheBeaten:
            rSquad.RemoveHook(&**m_pEnemy);
            m_pEnemy.reset();
            break;
        case EBeatenAnswer::RebuildsTheBeaten:
            rSquad.RemoveHook(&**m_pEnemy);
            m_pEnemy->reset();
            m_pEnemy->emplace(*this);
            (*m_pEnemy)->m_pGroup = &rSquad;
            rSquad.AddHook(&**m_pEnemy);
            break;
        case EBeatenAnswer::DestroysTheSquad:
            m_pSquad.reset();
            break;
        }
    }

    KSquadTable m_oTable{{{{0x4D09, {{3, {0x4D01}}}}, {0x4D08, {{3, {0x4D02}}, {4, {1}}}}}, {}}};
    std::unique_ptr<CKGrpSquadEnemy> m_pSquad = std::make_unique<CKGrpSquadEnemy>();
    KBeatenSquadMate m_oMate{*this, 'B'};
    KBeatenSquadMate m_oSpare{*this, 'C'};
    std::unique_ptr<std::optional<KBeatenEnemy>> m_pEnemy = std::make_unique<std::optional<KBeatenEnemy>>();
    EBeatenAnswer m_eAnswer = EBeatenAnswer::Nothing;
    std::string m_sTold;
};

int KBeatenEnemy::OnMessage(int a_iMessage, void* a_pParameter)
{
    m_rRig.m_sTold += 'E' + std::to_string(a_iMessage & 0xF);
    return IKHkEnemy::OnMessage(a_iMessage, a_pParameter);
}

int KBeatenSquadMate::OnMessage(int a_iMessage, void*)
{
    m_rRig.m_sTold += m_cName + std::to_string(a_iMessage & 0xF);
    if (m_cName == 'B' && a_iMessage == 0x4D01)
        m_rRig.Act();
    return 0;
}
} // namespace

// A beaten enemy tells its squad twice (beaten, then hit) while the answer
// to the first takes it out, adds a member, lets the squad go, or destroys
// or rebuilds the enemy or destroys the squad: the second message goes only
// to the squad that took the first, and a destroyed enemy (or one built in
// its storage) answers that it is gone.
TEST(CKGrpSquadBeatenMemberTest, TheSecondMessageGoesOnlyToASquadStillThereAndAGoneEnemySaysSo)
{
    struct SCase
    {
        EBeatenAnswer m_eAnswer;
        const char* m_pTold;
        bool m_bEnemyStays;
        bool m_bSecondTaken; // the squad chose the second entry
    };
    const SCase aCases[] = {
        {EBeatenAnswer::Nothing, "B1E1B2E2", true, true},
        {EBeatenAnswer::TakesOutTheBeaten, "B1B2", true, true},
        {EBeatenAnswer::AddsOne, "B1E1C2B2E2", true, true},
        {EBeatenAnswer::ReleasesTheSquad, "B1", true, false},
        {EBeatenAnswer::DestroysTheBeaten, "B1", false, false},
        {EBeatenAnswer::RebuildsTheBeaten, "B1", false, false},
        {EBeatenAnswer::DestroysTheSquad, "B1", true, false},
    };
    for (const SCase& rCase : aCases)
    {
        SBeatenRig oRig;
        oRig.m_eAnswer = rCase.m_eAnswer;
        KBeatenEnemy& rEnemy = **oRig.m_pEnemy;
        EXPECT_EQ(rCase.m_bEnemyStays, rEnemy.OnDefeated()) << int(rCase.m_eAnswer);
        EXPECT_EQ(rCase.m_pTold, oRig.m_sTold) << int(rCase.m_eAnswer);
        if (oRig.m_pSquad)
            EXPECT_EQ(rCase.m_bSecondTaken ? 1u : 0u, oRig.m_pSquad->m_uMsgEntry) << int(rCase.m_eAnswer);
        if (rCase.m_eAnswer == EBeatenAnswer::DestroysTheSquad && oRig.m_pEnemy && oRig.m_pEnemy->has_value())
            (*oRig.m_pEnemy)->m_pGroup = nullptr;
    }
}

namespace
{
// Where a seizable squad member tells its squad: beaten (the Defeated entry,
// "member beaten" then "member hit"), hit (the Hit entry's "member hit"), and
// back at its post (the Holding update).
enum class ESeizableSite
{
    Beaten,
    Hit,
    AtPost,
};

struct SSeizableRig;

// The seizable member: notes the messages it is told and the hit entry's end.
class KSeizableMember : public IKHkSquadSeizableEnemy
{
public:
    explicit KSeizableMember(SSeizableRig& a_rRig) : m_rRig(a_rRig) {}
    using IKHkSeizableEnemy::EnterHit;
    int GetClassId() const override { return 253; }
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    void OnHitEntered() override;
    SSeizableRig& m_rRig;
};

// Another member: notes the messages it is told and acts on the first.
class KSeizableMate : public KFwHook
{
public:
    KSeizableMate(SSeizableRig& a_rRig, char a_cName) : m_rRig(a_rRig), m_cName(a_cName) {}
    int OnMessage(int a_iMessage, void*) override;
    SSeizableRig& m_rRig;
    char m_cName;
};

// A squad of the mate B then the member E (list order) and a spare C. The
// squad answers "member beaten" (0x4D09) by sending 0x4D01 to its members,
// "member hit" (0x4D08) by sending 0x4D02 and "at post" (0x4D0C) by sending
// 0x4D03.
struct SSeizableRig
{
    SSeizableRig()
    {
        m_pEnemy->emplace(*this);
        m_pSquad->AddHook(&**m_pEnemy);
        m_pSquad->AddHook(&m_oMate);
        (*m_pEnemy)->m_pGroup = m_pSquad.get();
        m_pSquad->m_pMsgActions = &m_oTable;
        m_pSquad->m_uMsgEntry = 0;
    }
    ~SSeizableRig()
    {
        if (!m_pSquad)
            return;
        m_pSquad->m_pMsgActions = nullptr;
        m_pSquad->Clear();
    }
    void Act()
    {
        CKGrpSquadEnemy& rSquad = *m_pSquad;
        switch (m_eAnswer)
        {
        case EBeatenAnswer::TakesOutTheBeaten:
            rSquad.RemoveHook(&**m_pEnemy);
            break;
        case EBeatenAnswer::AddsOne:
            rSquad.AddHook(&m_oSpare);
            break;
        case EBeatenAnswer::DestroysTheBeaten:
            rSquad.RemoveHook(&**m_pEnemy);
            m_pEnemy.reset();
            break;
        case EBeatenAnswer::RebuildsTheBeaten:
            // The new member's move flags show whether the old one's code
            // went on in its storage.
            rSquad.RemoveHook(&**m_pEnemy);
            m_pEnemy->reset();
            m_pEnemy->emplace(*this);
            (*m_pEnemy)->m_pGroup = &rSquad;
            (*m_pEnemy)->m_uEnemyFlags = IKHkSquadSeizableEnemy::FlagMoveOrder | IKHkSquadSeizableEnemy::FlagMoveDone;
            rSquad.AddHook(&**m_pEnemy);
            break;
        case EBeatenAnswer::DestroysTheSquad:
            m_pSquad.reset();
            break;
        default:
            break;
        }
    }

    KSquadTable m_oTable{{{{0x4D09, {{3, {0x4D01}}}}, {0x4D08, {{3, {0x4D02}}}}, {0x4D0C, {{3, {0x4D03}}}}}, {}}};
    std::unique_ptr<CKGrpSquadEnemy> m_pSquad = std::make_unique<CKGrpSquadEnemy>();
    KSeizableMate m_oMate{*this, 'B'};
    KSeizableMate m_oSpare{*this, 'C'};
    std::unique_ptr<std::optional<KSeizableMember>> m_pEnemy = std::make_unique<std::optional<KSeizableMember>>();
    EBeatenAnswer m_eAnswer = EBeatenAnswer::Nothing;
    bool m_bActed = false;
    std::string m_sTold;
};

int KSeizableMember::OnMessage(int a_iMessage, void*)
{
    m_rRig.m_sTold += 'E' + std::to_string(a_iMessage & 0xF);
    return 0;
}

void KSeizableMember::OnHitEntered()
{
    m_rRig.m_sTold += 'h';
}

int KSeizableMate::OnMessage(int a_iMessage, void*)
{
    m_rRig.m_sTold += m_cName + std::to_string(a_iMessage & 0xF);
    if (m_cName == 'B' && !m_rRig.m_bActed)
    {
        m_rRig.m_bActed = true;
        m_rRig.Act();
    }
    return 0;
}
} // namespace

// A seizable member tells its squad it was beaten, hit or is back at its
// post while the squad's answer takes it out, adds a member, or destroys or
// rebuilds it, or destroys the squad: a destroyed member (or one built in its
// storage) is touched no more, neither by a second message nor by the rest of
// its entry, and a destroyed squad is told nothing more.
TEST(CKGrpSquadBeatenMemberTest, ASeizableMemberTouchesNothingOfItselfOnceItsSquadsAnswerDestroyedIt)
{
    struct SCase
    {
        ESeizableSite m_eSite;
        EBeatenAnswer m_eAnswer;
        const char* m_pTold;
    };
    const SCase aCases[] = {
        {ESeizableSite::Beaten, EBeatenAnswer::Nothing, "B1E1B2E2"},
        {ESeizableSite::Beaten, EBeatenAnswer::TakesOutTheBeaten, "B1B2"},
        {ESeizableSite::Beaten, EBeatenAnswer::AddsOne, "B1E1C2B2E2"},
        {ESeizableSite::Beaten, EBeatenAnswer::DestroysTheBeaten, "B1"},
        {ESeizableSite::Beaten, EBeatenAnswer::RebuildsTheBeaten, "B1"},
        {ESeizableSite::Beaten, EBeatenAnswer::DestroysTheSquad, "B1"},
        {ESeizableSite::Hit, EBeatenAnswer::Nothing, "B2E2h"},
        {ESeizableSite::Hit, EBeatenAnswer::TakesOutTheBeaten, "B2h"},
        {ESeizableSite::Hit, EBeatenAnswer::AddsOne, "B2E2h"},
        {ESeizableSite::Hit, EBeatenAnswer::DestroysTheBeaten, "B2"},
        {ESeizableSite::Hit, EBeatenAnswer::RebuildsTheBeaten, "B2"},
        {ESeizableSite::AtPost, EBeatenAnswer::Nothing, "B3E3"},
        {ESeizableSite::AtPost, EBeatenAnswer::TakesOutTheBeaten, "B3"},
        {ESeizableSite::AtPost, EBeatenAnswer::AddsOne, "B3E3"},
        {ESeizableSite::AtPost, EBeatenAnswer::DestroysTheBeaten, "B3"},
        {ESeizableSite::AtPost, EBeatenAnswer::RebuildsTheBeaten, "B3"},
    };
    for (const SCase& rCase : aCases)
    {
        SSeizableRig oRig;
        oRig.m_eAnswer = rCase.m_eAnswer;
        KSeizableMember& rEnemy = **oRig.m_pEnemy;
        const bool bGoes = rCase.m_eAnswer == EBeatenAnswer::DestroysTheBeaten ||
                           rCase.m_eAnswer == EBeatenAnswer::RebuildsTheBeaten;
        const int iCase = int(rCase.m_eSite) * 10 + int(rCase.m_eAnswer);
        switch (rCase.m_eSite)
        {
        case ESeizableSite::Beaten:
            EXPECT_EQ(IKHkSeizableEnemy::StateDefeated, rEnemy.OnState1(CKStateTable::PhaseEnter, 0)) << iCase;
            break;
        case ESeizableSite::Hit:
            rEnemy.SetHitKind(IKHkSeizableEnemy::HitLedge);
            EXPECT_EQ(!bGoes, rEnemy.EnterHit()) << iCase;
            break;
        case ESeizableSite::AtPost:
            rEnemy.m_uEnemyFlags |= IKHkSquadSeizableEnemy::FlagMoveOrder | IKHkSquadSeizableEnemy::FlagMoveDone;
            rEnemy.m_oSquadSlot.m_v3Place = rEnemy.m_v3Position;
            EXPECT_EQ(IKHkSeizableEnemy::StateHolding, rEnemy.OnState7(CKStateTable::PhaseUpdate, 0)) << iCase;
            if (!bGoes)
                EXPECT_EQ(0u, rEnemy.m_uEnemyFlags & (IKHkSquadSeizableEnemy::FlagMoveOrder |
                                                      IKHkSquadSeizableEnemy::FlagMoveDone)) << iCase;
            break;
        }
        EXPECT_EQ(rCase.m_pTold, oRig.m_sTold) << iCase;
        if (rCase.m_eAnswer == EBeatenAnswer::RebuildsTheBeaten)
            EXPECT_EQ(IKHkSquadSeizableEnemy::FlagMoveOrder | IKHkSquadSeizableEnemy::FlagMoveDone,
                      (*oRig.m_pEnemy)->m_uEnemyFlags) << iCase;
        if (!oRig.m_pSquad)
            (*oRig.m_pEnemy)->m_pGroup = nullptr;
    }
}

TEST_F(KSquadTest, TheCountdownReportsOnceWhenItRunsOut)
{
    m_oSquad.m_u16SquadFlags |= CKGrpSquad::FlagInPlay;
    ASSERT_TRUE(m_oSquad.Act(15, {FloatWord(0.05f)}));
    int iReports = 0;
    for (int i = 0; i < 6; ++i)
    {
        m_oSquad.m_vMessages.clear();
        m_oSquad.Update(&m_oTime.Step(0.02f));
        iReports += m_oSquad.Count(CKGrpSquad::MessageCountdown);
        EXPECT_EQ(i >= 2 ? 1 : 0, iReports) << i;
    }
    EXPECT_EQ(0.0f, m_oSquad.m_fTimer);
    // A freeze request deactivates on the next update.
    m_oSquad.m_u8PendingStart = 1;
    m_oSquad.Update(&m_oTime.Step(0.02f));
    EXPECT_FALSE(m_oSquad.IsActive());
    m_oSquad.m_u8PendingStart = 0;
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

// A zone is stored as centre and half size and kept as corners: 0x7F7FFFFF
// (the largest float) as centre and half size saved as infinity, then read
// back and saved as NaN. Values that are not finite, or whose corners or
// written centre overflow, fail the load and are said.
TEST_F(KSquadRecordTest, ZonesThatAreNotFiniteOrOverflowFailTheLoadAndAreSaid)
{
    const float fMax = std::numeric_limits<float>::max();
    const float fInf = std::numeric_limits<float>::infinity();
    const struct
    {
        const char* m_pName;
        std::array<float, 6> m_afZone;
        bool m_bSecond;
    } aCases[] = {
        {"largest centre and half size", {fMax, 0, 0, fMax, 1, 1}, false},
        {"infinite half size", {0, 0, 0, 1, fInf, 1}, false},
        {"NaN centre", {0, std::numeric_limits<float>::quiet_NaN(), 0, 1, 1, 1}, false},
        {"corners that overflow", {-fMax, 0, 0, fMax * 0.75f, 1, 1}, true},
    };
    for (const auto& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oSLegacySquadRecord o = Squad();
        (rCase.m_bSecond ? o.m_afZone2 : o.m_afZone) = rCase.m_afZone;
        EXPECT_NE(1, LoadSquad(oLegacySquadEnemyData(o)));
        EXPECT_NE(KFrameworkLastError().find("zone not finite or overflowing"), std::string::npos)
            << KFrameworkLastError();
    }
    // Large but representable zones still load and save as they were read.
    oSLegacySquadRecord o = Squad();
    o.m_afZone = {1.0e30f, 0, 0, 1.0e30f, 1, 1};
    ASSERT_EQ(1, LoadSquad(oLegacySquadEnemyData(o)));
}

// An object that reads less than its record holds loads, the rest skipped,
// and the loader says so with the object and its class.
TEST_F(KSquadRecordTest, ARecordLongerThanItsObjectReadsIsSaid)
{
    std::vector<std::uint8_t> vLonger = oLegacyChoreographyData(0.0f, 0, 1);
    const std::size_t uRead = vLonger.size();
    vLonger.insert(vLonger.end(), {1, 2, 3, 4});
    testing::internal::CaptureStdout();
    const int iLoaded = Load({{12, 27, 2, 1, 0, {oLegacyChoreographyData(0.0f, 0, 1), vLonger}}});
    const std::string sOut = testing::internal::GetCapturedStdout();
    EXPECT_EQ(1, iLoaded);
    const std::string sExpected = "object 1 of class (12, 27) read " + std::to_string(uRead) + " of its record's " +
                                  std::to_string(uRead + 4) + " bytes";
    EXPECT_NE(sOut.find(sExpected), std::string::npos) << sOut;
    // The whole record of the first object says nothing.
    EXPECT_EQ(sOut.find("object 0 of class (12, 27)"), std::string::npos) << sOut;
}

TEST_F(KSquadRecordTest, AModePastTheTableOrChoreographiesPastTheirKeysFailThePreparation)
{
    struct SCase
    {
        const char* m_pName;
        std::uint32_t m_uMode;
        std::uint8_t m_uKeyCount;
        std::int8_t m_iStep;
        bool m_bLoads;
    };
    // The table has two modes, the squad two keys.
    const SCase aCases[] = {{"good", 1, 2, 1, true},
                            {"mode at the count", 2, 2, 0, false},
                            {"keys past the list", 0, 3, 0, false},
                            {"current key past its count", 0, 2, 2, false},
                            {"stopped", 0, 2, -1, true}};
    for (const SCase& r : aCases)
    {
        oSLegacySquadRecord o = Squad();
        o.m_uMsgEntry = r.m_uMode;
        o.m_uMsgActions = oLegacyRef(12, 24);
        const std::vector<oSLegacyMsgState> vStates = {{{0x4D00, {}}}, {{0x4D01, {}}}};
        const int iLoaded = Load({{4, 26, 1, 1, 0, {oLegacySquadEnemyData(o)}},
                                  {4, 230, 1, 1, 0, {oLegacyGroupData({})}},
                                  {12, 15, 1, 1, 0, {oLegacyChoreoKeyData({})}},
                                  {12, 24, 1, 1, 0, {oLegacyMsgActionData(vStates)}},
                                  {12, 27, 1, 1, 0, {oLegacyChoreographyData(0.0f, r.m_iStep, r.m_uKeyCount)}}});
        EXPECT_EQ(r.m_bLoads, iLoaded == 1) << r.m_pName << " " << iLoaded;
    }
}

namespace
{
CKSrvPathFinding* s_pSquadPaths = nullptr;
CKServiceLife* s_pSquadServices = nullptr;

// The sample path graph in the registry: zone 0 over x -8..0 with a wall
// of blocked cells at x -4..-3 for z above -3, zone 1 over x 0..8, both
// over z -4..4 in cells of 1.
class KSquadPathGrid
{
public:
    KSquadPathGrid()
    {
        s_pSquadPaths = dynamic_cast<CKSrvPathFinding*>(oGetLegacyFactory()->Create(1, CKSrvPathFinding::ClassId));
        s_pSquadServices = dynamic_cast<CKServiceLife*>(oGetLegacyFactory()->Create(1, 1));
        if (!s_pSquadPaths || !s_pSquadServices || s_pSquadPaths->Init() != 1)
            return;
        CKYellowPages* pPages = oGetLegacyYellowPages();
        pPages->SetServiceManager(s_pSquadServices);
        pPages->SetFindService(
            [](IKBaseClass*, int a_iClassId) -> IKBaseClass*
            {
                return a_iClassId == 1                           ? static_cast<IKBaseClass*>(s_pSquadServices)
                       : a_iClassId == CKSrvPathFinding::ClassId ? s_pSquadPaths
                                                                 : nullptr;
            });
        pPages->SetPathFindingService(s_pSquadPaths);
        m_pLoader = std::make_unique<CKLoadingManager>();
        pPages->SetCurrentLoadingManager(m_pLoader.get());
        KMemBytes oBytes(oBuildLegacyLevelFile(1, 0, oLegacySamplePathGraph()));
        m_bLoaded = m_pLoader->ImportLevelFile(&oBytes.m_oFile, 1) == 1 && s_pSquadPaths->GetNodeCount() == 2;
    }
    ~KSquadPathGrid()
    {
        CKYellowPages* pPages = oGetLegacyYellowPages();
        if (s_pSquadPaths)
            s_pSquadPaths->Clear();
        if (s_pSquadServices)
            s_pSquadServices->Clear();
        pPages->SetCurrentLoadingManager(nullptr);
        m_pLoader.reset();
        pPages->SetPathFindingService(nullptr);
        pPages->SetServiceManager(nullptr);
        pPages->SetFindService(nullptr);
        oGetLegacyFactory()->Destroy(s_pSquadServices);
        oGetLegacyFactory()->Destroy(s_pSquadPaths);
        s_pSquadServices = nullptr;
        s_pSquadPaths = nullptr;
    }
    // Whether the straight walk between two points crosses no blocked cell.
    bool StraightWalkable(const KV3d& a_rFrom, const KV3d& a_rTo) const
    {
        CSPFLocation oFrom{a_rFrom, 0xFFFF}, oTo{a_rTo, 0xFFFF};
        return s_pSquadPaths->FindCell(oFrom) && s_pSquadPaths->FindCell(oTo) &&
               s_pSquadPaths->IsStraightWalkable(oFrom, oTo, 2);
    }
    bool m_bLoaded = false;

private:
    std::unique_ptr<CKLoadingManager> m_pLoader;
};
} // namespace

TEST_F(KSquadTest, PointsAreClampedOntoThePathGridKeepingTheirHeight)
{
    KSquadPathGrid oGrid;
    ASSERT_TRUE(oGrid.m_bLoaded);
    struct SCase
    {
        const char* m_pName;
        KV3d m_vAnchor, m_vPoint, m_vClamped;
    };
    // The wall's cells hold x -4..-3 for z -3..4; the anchor stands at the
    // frame's place.
    const SCase aCases[] = {
        {"walkable", {2, 0, 1}, {3.2f, 5, 1.4f}, {3.2f, 5, 1.4f}},
        {"past the grid's east end", {2, 0, 1}, {12, 5, 1.5f}, {8, 5, 1.5f}},
        {"in the wall, anchor in another zone", {2, 0, 1}, {-3.5f, 5, 1.5f}, {2, 5, 1}},
        {"in the wall, anchor in another cell", {-6, 0, 1}, {-3.5f, 5, 1.5f}, {-6, 5, 1}},
    };
    for (const SCase& r : aCases)
    {
        m_oSquad.m_pFrameB->m_vPos = {r.m_vAnchor.x, r.m_vAnchor.y, r.m_vAnchor.z};
        m_oSquad.m_v3Centre = r.m_vAnchor;
        KV3d v = r.m_vPoint;
        m_oSquad.ClampToGrid(v);
        EXPECT_NEAR(r.m_vClamped.x, v.x, 0.51f) << r.m_pName;
        EXPECT_EQ(r.m_vClamped.y, v.y) << r.m_pName;
        EXPECT_NEAR(r.m_vClamped.z, v.z, 0.51f) << r.m_pName;
    }
}

TEST_F(KSquadTest, TheAnchorFollowsItsPathAroundTheWallToTheGoalAndStaysWhenNoPathIsFound)
{
    KSquadPathGrid oGrid;
    ASSERT_TRUE(oGrid.m_bLoaded);
    // Fast enough to reach every waypoint within its frame.
    const float fMove = 20.0f;
    std::memcpy(&m_oSquad.m_uWordA2, &fMove, 4);
    *m_oSquad.m_pFrameB = GfxMatrix{{1, 0, 0}, 0, {0, 1, 0}, 0, {0, 0, 1}, 0, {-6, 0, 2}, 0};
    m_oSquad.m_v3Centre = {-6, 0, 2};
    m_oSquad.m_u16SquadFlags = 1u << 2;
    m_oSquad.m_v3Point = {-1, 0, 2};
    m_oSquad.RequestPath();
    ASSERT_NE(CKGrpSquad::NoPathAgent, m_oSquad.m_u8SquadByte);
    float fLowestZ = 2.0f;
    int iFrames = 0;
    KV3d vLast = m_oSquad.GetCentre();
    for (; iFrames < 100; ++iFrames)
    {
        s_pSquadPaths->Update(&m_oTime.Step(0.1f));
        m_oSquad.MoveAnchor(0.1f);
        // No frame's step crosses the wall.
        const KV3d v = m_oSquad.GetCentre();
        EXPECT_TRUE(oGrid.StraightWalkable(vLast, v)) << vLast.x << " " << vLast.z << " -> " << v.x << " " << v.z;
        vLast = v;
        fLowestZ = std::min(fLowestZ, v.z);
        if (std::fabs(v.x + 1.0f) < 1e-4f && std::fabs(v.z - 2.0f) < 1e-4f)
            break;
    }
    EXPECT_LT(iFrames, 100);
    // The way round passes below the wall's end.
    EXPECT_LT(fLowestZ, -3.0f);
    // A goal in the wall: no path, the anchor keeps its place.
    m_oSquad.m_v3Point = {-3.5f, 0, 1};
    m_oSquad.RequestPath();
    const KV3d vBefore = m_oSquad.GetCentre();
    for (int i = 0; i < 5; ++i)
    {
        s_pSquadPaths->Update(&m_oTime.Step(0.1f));
        m_oSquad.MoveAnchor(0.1f);
    }
    EXPECT_EQ(Pos(vBefore), Pos(m_oSquad.GetCentre()));
}

// Queued members come in at a random point beside the camera (its eye less
// its right axis, moved along its up axis by up to 2) when there is ground,
// the point is in the zone, on a walkable cell and reachable from the
// anchor; otherwise they keep waiting.
TEST_F(KSquadTest, QueuedMembersComeInBesideTheCameraOnlyOnReachableWalkableGroundInTheZone)
{
    KSquadPathGrid oGrid;
    ASSERT_TRUE(oGrid.m_bLoaded);
    KLevelSectorTable oLevel;
    CKSrvCollision* pCollision = nullptr;
    std::unique_ptr<CKLoadingManager> pGroundLoader;
    oGetLegacyYellowPages()->SetLevel(&oLevel);
    KLoadTestGround(oLevel, &pCollision, pGroundLoader, -8.0f, -4.0f, 8.0f, 4.0f, 0.0f);
    GiveFrames();
    *m_oSquad.m_pFrameB = GfxMatrix{{1, 0, 0}, 0, {0, 1, 0}, 0, {0, 0, 1}, 0, {6, 0, 1}, 0};
    m_oSquad.m_v3Centre = {6, 0, 1};
    m_oSquad.m_vPools[0].m_i16Max = -1;
    m_oSquad.m_oView.m_v3Right = {1, 0, 0};
    m_oSquad.m_oView.m_v3Up = {0, 0, 1};
    m_oSquad.m_oView.m_v3Direction = {0, -1, 0};
    struct SCase
    {
        const char* m_pName;
        bool m_bView;
        float m_fEyeX;
        float m_fZoneMinX;
        int m_iMembers;
    };
    // The point lands at x = eye - 1; the wall's cells hold x -4..-3.
    const SCase aCases[] = {{"usable", true, 3.0f, -8.0f, 2},
                            {"no camera", false, 3.0f, -8.0f, 0},
                            {"outside the zone", true, 3.0f, 4.0f, 0},
                            {"in the wall", true, -2.5f, -8.0f, 0},
                            {"past the ground", true, 10.0f, -8.0f, 0}};
    for (const SCase& r : aCases)
    {
        EXPECT_TRUE(m_oSquad.Deactivate());
        m_oSquad.m_u16SquadFlags |= CKGrpSquad::FlagInPlay;
        m_oSquad.m_bView = r.m_bView;
        m_oSquad.m_oView.m_v3Eye = {r.m_fEyeX, 0.5f, 0.0f};
        m_oSquad.m_oZone2.SetFromCentre({(r.m_fZoneMinX + 12.0f) * 0.5f, 0, 0}, {(12.0f - r.m_fZoneMinX) * 0.5f, 2, 4});
        // Pending members without spawn points join the queue.
        m_oSquad.m_vPools[0].m_au8Counters[0] = 2;
        EXPECT_TRUE(m_oSquad.ProcessSpawns());
        EXPECT_EQ(0, m_oSquad.m_vPools[0].m_au8Counters[0]) << r.m_pName;
        EXPECT_EQ(2 - r.m_iMembers, m_oSquad.m_vPools[0].m_au8Counters[1]) << r.m_pName;
        ASSERT_EQ(r.m_iMembers, Members()) << r.m_pName;
        const KV3d vAnchor = m_oSquad.GetCentre();
        for (IKHook* p = m_oSquad.m_pFirstHook; p; p = p->m_pNextHook)
        {
            const GfxMatrix& rFrame = p->m_pNode->GetFrame()->m_oModel;
            EXPECT_NEAR(r.m_fEyeX - 1.0f, rFrame.m_vPos.x, 1e-3f) << r.m_pName;
            EXPECT_NEAR(0.0f, rFrame.m_vPos.y, 1e-3f) << r.m_pName;
            EXPECT_LE(std::fabs(rFrame.m_vPos.z), 2.0f) << r.m_pName;
            // Facing the anchor.
            const float dx = vAnchor.x - rFrame.m_vPos.x, dz = vAnchor.z - rFrame.m_vPos.z;
            EXPECT_GT(rFrame.m_vAt.x * dx + rFrame.m_vAt.z * dz, 0.0f) << r.m_pName;
        }
        m_oSquad.m_vPools[0].m_au8Counters[1] = 0;
    }
    oGetLegacyYellowPages()->SetCollisionService(nullptr);
    oGetLegacyYellowPages()->SetLevel(nullptr);
    oGetLegacyFactory()->Destroy(pCollision);
    pGroundLoader.reset();
}

TEST_F(KSquadTest, SetModeAtTheTablesModeCountIsRefusedAndKeepsTheModeInForce)
{
    KSquadTable oTable({{{0x4D00, {}}}, {{0x4D01, {}}}});
    Use(oTable);
    EXPECT_TRUE(m_oSquad.Act(4, {1}));
    EXPECT_EQ(1u, m_oSquad.m_uMsgEntry);
    EXPECT_FALSE(m_oSquad.Act(4, {2}));
    EXPECT_EQ(1u, m_oSquad.m_uMsgEntry);
    EXPECT_TRUE(m_oSquad.Act(4, {0}));
    EXPECT_EQ(0u, m_oSquad.m_uMsgEntry);
}

// The zone's bounding sphere (the box's centre, half its diagonal) against
// the camera's planes (normals outward): a sphere wholly outside one plane
// deactivates the squad, which gives its members back; touching or inside,
// or without a camera or planes, it stays.
TEST_F(KSquadTest, ASquadWhoseZoneLeavesTheCamerasViewGoesOutOfPlayAndGivesBackItsMembers)
{
    // Centre (10, 0, 0), half sizes 2: radius sqrt(12), about 3.46.
    m_oSquad.m_oZone2.SetFromCentre({10, 0, 0}, {2, 2, 2});
    struct SCase
    {
        const char* m_pName;
        bool m_bView, m_bPlanes;
        float m_fD; // the plane x + d = 0
        bool m_bSeen;
    };
    const SCase aCases[] = {{"inside", true, true, -20.0f, true},
                            {"straddling", true, true, -8.0f, true},
                            {"just outside", true, true, -6.5f, false},
                            {"far outside", true, true, 0.0f, false},
                            {"no planes", true, false, 0.0f, true},
                            {"no camera", false, true, 0.0f, true}};
    for (const SCase& r : aCases)
    {
        m_oSquad.m_bView = r.m_bView;
        m_oSquad.m_oView = CSSquadView{};
        m_oSquad.m_oView.m_bPlanes = r.m_bPlanes;
        for (auto& rPlane : m_oSquad.m_oView.m_afPlanes)
            rPlane[0] = rPlane[1] = rPlane[2] = rPlane[3] = 0.0f;
        if (r.m_bPlanes)
        {
            m_oSquad.m_oView.m_afPlanes[2][0] = 1.0f;
            m_oSquad.m_oView.m_afPlanes[2][3] = r.m_fD;
        }
        m_oSquad.m_u16SquadFlags |= CKGrpSquad::FlagInPlay;
        ASSERT_NE(nullptr, m_oSquad.SpawnMember(0)) << r.m_pName;
        EXPECT_EQ(r.m_bSeen ? CKGrpSquad::ESight::Seen : CKGrpSquad::ESight::OutOfView, m_oSquad.CheckVisibility())
            << r.m_pName;
        EXPECT_EQ(r.m_bSeen, m_oSquad.IsActive()) << r.m_pName;
        EXPECT_EQ(r.m_bSeen ? 1 : 0, Members()) << r.m_pName;
        EXPECT_EQ(PoolSize - (r.m_bSeen ? 1 : 0), InPool()) << r.m_pName;
        EXPECT_TRUE(m_oSquad.Deactivate());
        m_oSquad.m_vPools[0].m_u16Taken = 0;
    }
}

namespace
{
// What a handler does while the squad releases a member or updates.
enum class ESquadHandlerDoes
{
    Nothing,
    ReleasesAnother,
    DestroysTheMember,
    RebuildsTheMember,
    AddsOne,
    EmptiesTheSlots,
    ReleasesTheSquad,
    DestroysTheSquad,
};

// A squad in play, and enemies, each of its own allocation so that a
// handler may destroy them: slot 0 draws from a pool of A B C D, A B C are
// spawned (chain A B C).
struct SSquadRig
{
    SSquadRig()
    {
        m_pSquad->m_pFrameB = GfxMatrixCreate();
        *m_pSquad->m_pFrameB = GfxMatrix{{1, 0, 0}, 0, {0, 1, 0}, 0, {0, 0, 1}, 0, {10, 0, 0}, 0};
        for (int i = 4; i-- > 0;)
        {
            m_apEnemies[i] = std::make_unique<CKHkBasicEnemy>();
            Setup(i);
            m_oPool.AddHook(m_apEnemies[i].get());
        }
        CSSquadPool oEntry;
        oEntry.m_pPool = &m_oPool;
        oEntry.m_pCpnt = &m_oCpnt;
        oEntry.m_i16Max = -1;
        m_pSquad->m_vPools = {oEntry};
        m_pSquad->m_u16SquadFlags |= CKGrpSquad::FlagInPlay;
        for (int i = 0; i < 3; ++i)
            m_pSquad->SpawnMember(0);
    }
    ~SSquadRig()
    {
        if (m_pSquad)
        {
            m_pSquad->m_u16SquadFlags |= CKGrpSquad::FlagInPlay;
            (void)m_pSquad->Deactivate(); // a teardown goes on
            m_pSquad->Clear();
        }
        m_oPool.Clear();
        for (auto& p : m_apEnemies)
            if (p)
                p->m_pNode = nullptr;
    }
    void Setup(int i)
    {
        m_apEnemies[i]->m_pNode = &m_aoNodes[i];
        m_apEnemies[i]->Init(0);
    }
    // B, out of the squad by then, leaves the pool before it is destroyed.
    void Act(ESquadHandlerDoes a_eDoes)
    {
        CKHkBasicEnemy* pB = m_apEnemies[1].get();
        switch (a_eDoes)
        {
        case ESquadHandlerDoes::Nothing:
            break;
        case ESquadHandlerDoes::ReleasesAnother:
            m_pSquad->ReleaseMember(m_apEnemies[0].get());
            break;
        case ESquadHandlerDoes::DestroysTheMember:
            m_oPool.RemoveHook(pB);
            pB->m_pNode = nullptr;
            m_apEnemies[1].reset();
            break;
        case ESquadHandlerDoes::RebuildsTheMember:
            m_oPool.RemoveHook(pB);
            pB->m_pNode = nullptr;
            pB->~CKHkBasicEnemy();
            new (pB) CKHkBasicEnemy();
            Setup(1);
            m_oPool.AddHook(pB);
            break;
        case ESquadHandlerDoes::AddsOne:
            m_pSquad->SpawnMember(0);
            break;
        case ESquadHandlerDoes::EmptiesTheSlots:
            m_pSquad->m_vPools.clear();
            m_pSquad->m_vPools.shrink_to_fit();
            break;
        case ESquadHandlerDoes::ReleasesTheSquad:
            m_pSquad->Clear();
            break;
        case ESquadHandlerDoes::DestroysTheSquad:
            m_pSquad.reset();
            break;
        }
    }
    // What a handler does to one member given by its index (the one being
    // released or placed, or another), or to the squad. A member of the
    // squad is released before it is destroyed; one built anew goes back
    // where it was, out of the chain.
    void ActOn(ESquadHandlerDoes a_eDoes, int a_iMember)
    {
        CKHkBasicEnemy* p = m_apEnemies[a_iMember].get();
        const bool bInSquad = Holds(*m_pSquad, p);
        switch (a_eDoes)
        {
        case ESquadHandlerDoes::ReleasesAnother:
            m_pSquad->ReleaseMember(p);
            break;
        case ESquadHandlerDoes::DestroysTheMember:
        case ESquadHandlerDoes::RebuildsTheMember:
            if (bInSquad)
                m_pSquad->ReleaseMember(p);
            m_oPool.RemoveHook(p);
            p->m_pNode = nullptr;
            if (a_eDoes == ESquadHandlerDoes::DestroysTheMember)
            {
                m_apEnemies[a_iMember].reset();
                break;
            }
            p->~CKHkBasicEnemy();
            new (p) CKHkBasicEnemy();
            Setup(a_iMember);
            if (bInSquad)
                m_pSquad->AddHook(p);
            else
                m_oPool.AddHook(p);
            break;
        default:
            Act(a_eDoes);
            break;
        }
    }
    int Index(const IKHook* a_pHook) const
    {
        for (int i = 0; i < 4; ++i)
            if (m_apEnemies[i].get() == a_pHook)
                return i;
        return -1;
    }
    static bool Holds(IKBaseGroup& a_rGroup, const IKHook* a_pHook)
    {
        for (IKHook* p = a_rGroup.GetFirstHook(); p; p = p->m_pNextHook)
            if (p == a_pHook)
                return true;
        return false;
    }
    static int Count(IKBaseGroup& a_rGroup)
    {
        int i = 0;
        for (IKHook* p = a_rGroup.GetFirstHook(); p; p = p->m_pNextHook)
            ++i;
        return i;
    }
    // Slot 0's members in chain order, and how many it counts in play.
    std::string Chain() const
    {
        if (m_pSquad->m_vPools.empty())
            return "no slot";
        std::string s;
        m_pSquad->ForSlotMembers(m_pSquad->m_vPools[0], [&](IKHook* p) {
            for (int i = 0; i < 4; ++i)
                if (m_apEnemies[i].get() == p)
                    s += char('A' + i);
        });
        return s + ' ' + std::to_string(m_pSquad->m_vPools[0].m_u8InPlay);
    }

    CSGLeaf m_aoNodes[4];
    CKGrpPoolSquad m_oPool;
    CKBasicEnemyCpnt m_oCpnt;
    std::unique_ptr<CKHkBasicEnemy> m_apEnemies[4];
    std::unique_ptr<KSquadRecorder> m_pSquad = std::make_unique<KSquadRecorder>();
};
} // namespace

// B's release tells the squad (OnMemberReleased) and the handler there
// changes the squad: the release finishes on what stays (the slot counts B
// out, read again; a B spawned again meanwhile stays in play), touches
// nothing of B once it was destroyed (nor of one built in its storage), and
// nothing of a squad that went.
TEST_F(KSquadTest, AMembersReleaseMeetsANoticeThatChangesTheMemberTheSlotsOrTheSquad)
{
    struct SCase
    {
        ESquadHandlerDoes m_eDoes;
        const char* m_pChain; // null: the squad went
    };
    const SCase aCases[] = {
        {ESquadHandlerDoes::Nothing, "AC 2"},
        {ESquadHandlerDoes::ReleasesAnother, "C 1"},
        {ESquadHandlerDoes::DestroysTheMember, "AC 2"},
        {ESquadHandlerDoes::RebuildsTheMember, "AC 2"},
        {ESquadHandlerDoes::AddsOne, "ACB 3"}, // the pool gives B back first
        {ESquadHandlerDoes::EmptiesTheSlots, "no slot"},
        {ESquadHandlerDoes::ReleasesTheSquad, "AC 3"},
        {ESquadHandlerDoes::DestroysTheSquad, nullptr},
    };
    for (const SCase& rCase : aCases)
    {
        SSquadRig oRig;
        ASSERT_EQ("ABC 3", oRig.Chain());
        oRig.m_pSquad->m_fnOnReleased = [&] { oRig.Act(rCase.m_eDoes); };
        CKHkBasicEnemy* pB = oRig.m_apEnemies[1].get();
        oRig.m_pSquad->ReleaseMember(pB);
        ASSERT_EQ(rCase.m_pChain == nullptr, oRig.m_pSquad == nullptr) << int(rCase.m_eDoes);
        if (!oRig.m_pSquad)
            continue;
        EXPECT_EQ(rCase.m_pChain, oRig.Chain()) << int(rCase.m_eDoes);
        // B is off the chain, unless the squad let go of everything first.
        if (oRig.m_apEnemies[1] && rCase.m_eDoes != ESquadHandlerDoes::ReleasesTheSquad)
            EXPECT_EQ(nullptr, oRig.m_apEnemies[1]->m_pNextMember) << int(rCase.m_eDoes);
    }
}

// The countdown's report changes the squad: the update goes on after a
// change of its members (the goal is reported, the defeated C is recycled)
// and stops at once when the squad went.
TEST_F(KSquadTest, AnUpdateStopsOnceAReportLetTheSquadGo)
{
    struct SCase
    {
        ESquadHandlerDoes m_eDoes;
        bool m_bGoesOn;
    };
    const SCase aCases[] = {
        {ESquadHandlerDoes::Nothing, true},          {ESquadHandlerDoes::ReleasesAnother, true},
        {ESquadHandlerDoes::AddsOne, true},          {ESquadHandlerDoes::ReleasesTheSquad, false},
        {ESquadHandlerDoes::DestroysTheSquad, false},
    };
    for (const SCase& rCase : aCases)
    {
        SSquadRig oRig;
        KSquadRecorder& rSquad = *oRig.m_pSquad;
        rSquad.SetCountdown(0.01f);
        oRig.m_apEnemies[2]->m_u32Flags |= 1u;
        rSquad.m_iActOn = CKGrpSquad::MessageCountdown;
        rSquad.m_fnOnMessage = [&] { oRig.Act(rCase.m_eDoes); };
        rSquad.Update(&m_oTime.Step(0.02f));
        oRig.m_apEnemies[2]->m_u32Flags &= ~1u;
        ASSERT_EQ(rCase.m_eDoes == ESquadHandlerDoes::DestroysTheSquad, oRig.m_pSquad == nullptr);
        if (!oRig.m_pSquad)
            continue;
        EXPECT_EQ(rCase.m_bGoesOn ? 1 : 0, rSquad.Count(CKGrpSquad::MessageGoalOutside) +
                                               rSquad.Count(CKGrpSquad::MessageGoalInside))
            << int(rCase.m_eDoes);
        EXPECT_EQ(rCase.m_bGoesOn, oRig.m_apEnemies[2]->m_pCpnt == nullptr) << int(rCase.m_eDoes);
    }
}

// A's release at the squad's deactivation tells the squad
// (OnMemberReleased) and the handler there changes the members or the
// squad: a member taken out, destroyed or built anew in its storage
// meanwhile is passed over (it is not handed back, nor counted back), one
// spawned meanwhile waits in the squad, A destroyed is left alone, and a
// squad that went ends the deactivation (false).
TEST_F(KSquadTest, ADeactivationMeetsAReleaseThatChangesTheMembersOrTheSquad)
{
    struct SCase
    {
        ESquadHandlerDoes m_eDoes;
        int m_iOn; // A (0) or C (2)
        bool m_bStays;
        int m_iInSquad, m_iInPool, m_iTaken;
    };
    const SCase aCases[] = {
        {ESquadHandlerDoes::Nothing, 0, true, 0, 4, 0},
        {ESquadHandlerDoes::ReleasesAnother, 2, true, 0, 4, 1}, // C's own release keeps its count
        {ESquadHandlerDoes::DestroysTheMember, 2, true, 0, 3, 1},
        {ESquadHandlerDoes::RebuildsTheMember, 2, true, 1, 3, 1},
        {ESquadHandlerDoes::AddsOne, 0, true, 1, 3, 1},
        {ESquadHandlerDoes::DestroysTheMember, 0, true, 0, 3, 0}, // A itself, in the pool by then
        {ESquadHandlerDoes::ReleasesTheSquad, 0, false, 0, 0, 0},
        {ESquadHandlerDoes::DestroysTheSquad, 0, false, 0, 0, 0},
    };
    for (const SCase& rCase : aCases)
    {
        SSquadRig oRig;
        ASSERT_EQ("ABC 3", oRig.Chain());
        oRig.m_pSquad->m_fnOnReleased = [&] { oRig.ActOn(rCase.m_eDoes, rCase.m_iOn); };
        KSquadRecorder* pSquad = oRig.m_pSquad.get();
        const bool bStays = pSquad->Deactivate();
        const std::string sCase = std::to_string(int(rCase.m_eDoes)) + " on " + std::to_string(rCase.m_iOn);
        ASSERT_EQ(rCase.m_bStays, bStays) << sCase;
        ASSERT_EQ(rCase.m_eDoes == ESquadHandlerDoes::DestroysTheSquad, oRig.m_pSquad == nullptr) << sCase;
        if (!bStays)
            continue;
        EXPECT_FALSE(pSquad->IsActive()) << sCase;
        EXPECT_EQ(rCase.m_iInSquad, SSquadRig::Count(*pSquad)) << sCase;
        EXPECT_EQ(rCase.m_iInPool, SSquadRig::Count(oRig.m_oPool)) << sCase;
        EXPECT_EQ(rCase.m_iTaken, pSquad->m_vPools[0].m_u16Taken) << sCase;
    }
}

// The squad's activation spawns three members again and places them in
// chain order; the first placing (OnMemberPlaced) changes the members or
// the squad: the second member taken out, destroyed or built anew in its
// storage is not placed (the third still is), one spawned meanwhile waits,
// and a squad that went ends the activation (false: no activation message).
TEST_F(KSquadTest, AnActivationMeetsAPlacingThatChangesTheMembersOrTheSquad)
{
    struct SCase
    {
        ESquadHandlerDoes m_eDoes;
        bool m_bStays;
        const char* m_pPlaced; // by their places in the chain at the first placing, x for another
    };
    const SCase aCases[] = {
        {ESquadHandlerDoes::Nothing, true, "012"},
        {ESquadHandlerDoes::ReleasesAnother, true, "02"},
        {ESquadHandlerDoes::DestroysTheMember, true, "02"},
        {ESquadHandlerDoes::RebuildsTheMember, true, "02"},
        {ESquadHandlerDoes::AddsOne, true, "012"},
        {ESquadHandlerDoes::ReleasesTheSquad, false, "0"},
        {ESquadHandlerDoes::DestroysTheSquad, false, "0"},
    };
    for (const SCase& rCase : aCases)
    {
        SSquadRig oRig;
        KSquadRecorder* pSquad = oRig.m_pSquad.get();
        ASSERT_TRUE(pSquad->Deactivate());
        pSquad->m_fStartTime = -1.0f;
        std::vector<IKHook*> vChain;
        std::vector<IKHook*> vPlaced;
        pSquad->m_fnOnPlaced = [&] {
            pSquad->ForSlotMembers(pSquad->m_vPools[0], [&](IKHook* p) { vChain.push_back(p); });
            vPlaced = pSquad->m_vPlaced;
            oRig.ActOn(rCase.m_eDoes, oRig.Index(vChain[1]));
        };
        const bool bStays = pSquad->Activate();
        const int iCase = int(rCase.m_eDoes);
        ASSERT_EQ(rCase.m_bStays, bStays) << iCase;
        ASSERT_EQ(rCase.m_eDoes == ESquadHandlerDoes::DestroysTheSquad, oRig.m_pSquad == nullptr) << iCase;
        if (oRig.m_pSquad)
            vPlaced = pSquad->m_vPlaced;
        ASSERT_EQ(3u, vChain.size()) << iCase;
        std::string sPlaced;
        for (IKHook* p : vPlaced)
        {
            const auto it = std::find(vChain.begin(), vChain.end(), p);
            sPlaced += it == vChain.end() ? 'x' : char('0' + (it - vChain.begin()));
        }
        EXPECT_EQ(rCase.m_pPlaced, sPlaced) << iCase;
        if (oRig.m_pSquad)
            EXPECT_EQ(rCase.m_bStays ? 1 : 0, pSquad->Count(CKGrpSquad::MessageActivated)) << iCase;
    }
}

// Pending members spawn at a spawn point, each placed there
// (OnMemberPlaced); the first placing changes the squad: one spawned by the
// handler is not placed, and a squad that went ends the spawns at once
// (false: the pending count is not touched again).
TEST_F(KSquadTest, PendingSpawnsStopOnceAPlacingLetTheSquadGo)
{
    struct SCase
    {
        ESquadHandlerDoes m_eDoes;
        bool m_bStays;
        int m_iPlaced, m_iMembers, m_iPending;
    };
    const SCase aCases[] = {
        {ESquadHandlerDoes::Nothing, true, 2, 2, 0},
        {ESquadHandlerDoes::AddsOne, true, 2, 3, 0},
        {ESquadHandlerDoes::ReleasesTheSquad, false, 1, 0, 2},
        {ESquadHandlerDoes::DestroysTheSquad, false, 1, 0, 0},
    };
    const CSMarker oPoint = Marker({10, 0, 0}, 0);
    for (const SCase& rCase : aCases)
    {
        SSquadRig oRig;
        KSquadRecorder* pSquad = oRig.m_pSquad.get();
        ASSERT_TRUE(pSquad->Deactivate());
        pSquad->m_u16SquadFlags |= CKGrpSquad::FlagInPlay;
        pSquad->m_bView = true;
        pSquad->m_oView.m_v3Direction = {0, 0, 1};
        pSquad->m_oView.m_fFov = 60.0f;
        pSquad->m_vMarkersB = {{&oPoint, 0}};
        pSquad->m_vPools[0].m_au8Counters[0] = 2;
        pSquad->m_fnOnPlaced = [&] { oRig.Act(rCase.m_eDoes); };
        const bool bStays = pSquad->ProcessSpawns();
        const int iCase = int(rCase.m_eDoes);
        ASSERT_EQ(rCase.m_bStays, bStays) << iCase;
        ASSERT_EQ(rCase.m_eDoes == ESquadHandlerDoes::DestroysTheSquad, oRig.m_pSquad == nullptr) << iCase;
        if (!oRig.m_pSquad)
            continue;
        EXPECT_EQ(rCase.m_iPlaced, int(pSquad->m_vPlaced.size())) << iCase;
        EXPECT_EQ(rCase.m_iMembers, SSquadRig::Count(*pSquad)) << iCase;
        EXPECT_EQ(rCase.m_iPending, pSquad->m_vPools[0].m_au8Counters[0]) << iCase;
    }
}

// An immediate spawn of two at a marker: D, the pool's last, is placed
// (OnMemberPlaced) and the handler there changes the members or the squad:
// a member released meanwhile is spawned again, a pool left empty makes the
// second wait (pending), and a squad that went ends the spawns at once
// (false: the pending count is not touched, no second member).
TEST_F(KSquadTest, AnImmediateSpawnStopsOnceAPlacingLetTheSquadGo)
{
    struct SCase
    {
        ESquadHandlerDoes m_eDoes;
        int m_iOn; // A (0) or D (3)
        bool m_bStays;
        int m_iPlaced, m_iMembers, m_iPending;
    };
    const SCase aCases[] = {
        {ESquadHandlerDoes::Nothing, 3, true, 1, 4, 1},
        {ESquadHandlerDoes::ReleasesAnother, 0, true, 2, 4, 0},
        {ESquadHandlerDoes::DestroysTheMember, 3, true, 1, 3, 1},
        {ESquadHandlerDoes::RebuildsTheMember, 3, true, 1, 4, 1},
        {ESquadHandlerDoes::AddsOne, 3, true, 1, 4, 1}, // the pool is empty by then
        {ESquadHandlerDoes::ReleasesTheSquad, 3, false, 1, 0, 0},
        {ESquadHandlerDoes::DestroysTheSquad, 3, false, 1, 0, 0},
    };
    const CSMarker oAt = Marker({3, 0, 3}, 0);
    for (const SCase& rCase : aCases)
    {
        SSquadRig oRig;
        KSquadRecorder* pSquad = oRig.m_pSquad.get();
        ASSERT_EQ("ABC 3", oRig.Chain());
        pSquad->m_fnOnPlaced = [&] { oRig.ActOn(rCase.m_eDoes, rCase.m_iOn); };
        const bool bStays = pSquad->SpawnNow(2, &oAt, 0);
        const int iCase = int(rCase.m_eDoes);
        ASSERT_EQ(rCase.m_bStays, bStays) << iCase;
        ASSERT_EQ(rCase.m_eDoes == ESquadHandlerDoes::DestroysTheSquad, oRig.m_pSquad == nullptr) << iCase;
        if (!oRig.m_pSquad)
            continue;
        EXPECT_EQ(rCase.m_iPlaced, int(pSquad->m_vPlaced.size())) << iCase;
        EXPECT_EQ(rCase.m_iMembers, SSquadRig::Count(*pSquad)) << iCase;
        EXPECT_EQ(rCase.m_iPending, pSquad->m_vPools[0].m_au8Counters[0]) << iCase;
    }
}

// A squad out of the camera's view is deactivated; A's release there
// (OnMemberReleased) changes the members or the squad: the answer tells a
// squad out of view that stays from one that went.
TEST_F(KSquadTest, AVisibilityCheckTellsASquadOutOfViewFromOneThatWent)
{
    struct SCase
    {
        ESquadHandlerDoes m_eDoes;
        CKGrpSquad::ESight m_eSight;
    };
    const SCase aCases[] = {
        {ESquadHandlerDoes::Nothing, CKGrpSquad::ESight::OutOfView},
        {ESquadHandlerDoes::ReleasesAnother, CKGrpSquad::ESight::OutOfView},
        {ESquadHandlerDoes::DestroysTheMember, CKGrpSquad::ESight::OutOfView},
        {ESquadHandlerDoes::AddsOne, CKGrpSquad::ESight::OutOfView},
        {ESquadHandlerDoes::ReleasesTheSquad, CKGrpSquad::ESight::Gone},
        {ESquadHandlerDoes::DestroysTheSquad, CKGrpSquad::ESight::Gone},
    };
    for (const SCase& rCase : aCases)
    {
        SSquadRig oRig;
        KSquadRecorder* pSquad = oRig.m_pSquad.get();
        pSquad->m_bView = true;
        pSquad->m_oView = CSSquadView{};
        pSquad->m_oView.m_bPlanes = true;
        pSquad->m_oView.m_afPlanes[2][0] = 1.0f;
        pSquad->m_oZone2.SetFromCentre({10, 0, 0}, {2, 2, 2});
        pSquad->m_fnOnReleased = [&] { oRig.Act(rCase.m_eDoes); };
        const CKGrpSquad::ESight eSight = pSquad->CheckVisibility();
        const int iCase = int(rCase.m_eDoes);
        EXPECT_EQ(rCase.m_eSight, eSight) << iCase;
        ASSERT_EQ(rCase.m_eDoes == ESquadHandlerDoes::DestroysTheSquad, oRig.m_pSquad == nullptr) << iCase;
        if (eSight == CKGrpSquad::ESight::OutOfView)
            EXPECT_FALSE(pSquad->IsActive()) << iCase;
    }
}

namespace
{
// A squad that counts its deactivations and runs a one-shot handler after
// the first (the handler may destroy it).
class KSiblingSquad : public CKGrpSquad
{
public:
    bool Deactivate() override
    {
        const bool bStays = CKGrpSquad::Deactivate();
        ++m_iDeactivations;
        if (!m_fnOnDeactivate)
            return bStays;
        const oCLifeGuard oSelf(m_oLife);
        std::exchange(m_fnOnDeactivate, nullptr)();
        return bStays && oSelf.IsAlive();
    }
    std::function<void()> m_fnOnDeactivate;
    int m_iDeactivations = 0;
};

// A squad in play under a_pParent destroyed and built again in its own
// storage, kept at its place among the siblings (a new squad to any guard).
void RebuildSiblingInPlace(KSiblingSquad* a_pSquad, IKBaseGroup* a_pParent)
{
    IKBaseGroup* pNext = a_pSquad->m_pNextGroup;
    a_pSquad->m_pNextGroup = nullptr;
    a_pSquad->m_pParent = nullptr;
    a_pSquad->~KSiblingSquad();
    new (a_pSquad) KSiblingSquad();
    a_pSquad->m_u16SquadFlags |= CKGrpSquad::FlagInPlay;
    a_pSquad->m_pParent = a_pParent;
    a_pSquad->m_pNextGroup = pNext;
}

enum class ESiblingHandlerDoes
{
    Nothing,
    DestroysItself,
    ReleasesAnother,
    RebuildsAnother,
    AddsOne,
    ReleasesTheParent,
    DestroysTheCaller,
};
} // namespace

// A squad dismisses its active siblings (S1, itself, S2, S3 under one
// parent); S1's deactivation changes them: S1 destroyed does not end the
// walk, S2 released or built anew in its storage is passed over, a sibling
// added meanwhile waits, a parent released ends the walk, and the calling
// squad destroyed ends it with false.
TEST_F(KSquadTest, DismissingTheSiblingsMeetsADeactivationThatChangesThem)
{
    struct SCase
    {
        ESiblingHandlerDoes m_eDoes;
        bool m_bStays;
        const char* m_pActive; // S2 S3 S4 after: 1 active, 0 not
    };
    const SCase aCases[] = {
        {ESiblingHandlerDoes::Nothing, true, "001"},
        {ESiblingHandlerDoes::DestroysItself, true, "001"},
        {ESiblingHandlerDoes::ReleasesAnother, true, "101"},
        {ESiblingHandlerDoes::RebuildsAnother, true, "101"},
        {ESiblingHandlerDoes::AddsOne, true, "001"},
        {ESiblingHandlerDoes::ReleasesTheParent, true, "111"},
        {ESiblingHandlerDoes::DestroysTheCaller, false, "111"},
    };
    for (const SCase& rCase : aCases)
    {
        KFwGroup oParent;
        std::unique_ptr<KSiblingSquad> apSquads[5]; // S1, the caller, S2, S3, S4
        for (auto& p : apSquads)
        {
            p = std::make_unique<KSiblingSquad>();
            p->m_u16SquadFlags |= CKGrpSquad::FlagInPlay;
            p->m_pParent = &oParent;
        }
        oParent.m_pFirstChild = apSquads[0].get();
        for (int i = 0; i < 3; ++i)
            apSquads[i]->m_pNextGroup = apSquads[i + 1].get();
        KSiblingSquad* pCaller = apSquads[1].get();
        KSiblingSquad* pS2 = apSquads[2].get();
        apSquads[0]->m_fnOnDeactivate = [&] {
            switch (rCase.m_eDoes)
            {
            case ESiblingHandlerDoes::Nothing:
                break;
            case ESiblingHandlerDoes::DestroysItself:
                oParent.m_pFirstChild = apSquads[0]->m_pNextGroup;
                apSquads[0].reset();
                break;
            case ESiblingHandlerDoes::ReleasesAnother:
                pS2->Clear();
                break;
            case ESiblingHandlerDoes::RebuildsAnother:
                RebuildSiblingInPlace(pS2, &oParent);
                break;
            case ESiblingHandlerDoes::AddsOne:
                apSquads[3]->m_pNextGroup = apSquads[4].get();
                break;
            case ESiblingHandlerDoes::ReleasesTheParent:
                oParent.Clear();
                break;
            case ESiblingHandlerDoes::DestroysTheCaller:
                apSquads[0]->m_pNextGroup = apSquads[2].get();
                apSquads[1].reset();
                break;
            }
        };
        const bool bStays = pCaller->DeactivateOthers();
        const int iCase = int(rCase.m_eDoes);
        EXPECT_EQ(rCase.m_bStays, bStays) << iCase;
        std::string sActive;
        for (int i = 2; i < 5; ++i)
            sActive += apSquads[i]->IsActive() ? '1' : '0';
        EXPECT_EQ(rCase.m_pActive, sActive) << iCase;
        if (apSquads[1])
            EXPECT_TRUE(apSquads[1]->IsActive()) << iCase;
        for (auto& p : apSquads)
            if (p)
            {
                p->m_pNextGroup = nullptr;
                p->m_pParent = nullptr;
            }
        oParent.m_pFirstChild = nullptr;
    }
}

// A squad's stop or restart deactivates it first; a release there that lets
// the squad go makes the answer false (nothing more of it is done), else
// the slots' counters are reset.
TEST_F(KSquadTest, AStopOrARestartSaysWhenItsDeactivationLetTheSquadGo)
{
    struct SCase
    {
        ESquadHandlerDoes m_eDoes;
        bool m_bStays;
    };
    const SCase aCases[] = {
        {ESquadHandlerDoes::Nothing, true},
        {ESquadHandlerDoes::ReleasesAnother, true},
        {ESquadHandlerDoes::ReleasesTheSquad, false},
        {ESquadHandlerDoes::DestroysTheSquad, false},
    };
    for (const bool bRestart : {false, true})
        for (const SCase& rCase : aCases)
        {
            SSquadRig oRig;
            KSquadRecorder* pSquad = oRig.m_pSquad.get();
            pSquad->m_fStartTime = 0.0f;
            pSquad->m_fnOnReleased = [&] { oRig.Act(rCase.m_eDoes); };
            const bool bStays = bRestart ? pSquad->Restart() : pSquad->Stop();
            const std::string sCase = std::to_string(int(rCase.m_eDoes)) + (bRestart ? " restart" : " stop");
            ASSERT_EQ(rCase.m_bStays, bStays) << sCase;
            ASSERT_EQ(rCase.m_eDoes == ESquadHandlerDoes::DestroysTheSquad, oRig.m_pSquad == nullptr) << sCase;
            if (!bStays)
                continue;
            EXPECT_FALSE(pSquad->IsActive()) << sCase;
            EXPECT_EQ(0, pSquad->m_vPools[0].m_u16Taken) << sCase;
        }
}

// A time attack sets the enemy group's squads (S1, S2, S3 and S4 once
// linked): S1, with a start byte, is restarted, the others deactivated.
// S1's deactivation changes them: S1 destroyed is passed over (nothing more
// of it), S2 released or built anew in its storage is passed over, S4
// linked meanwhile waits, and a group released ends the walk.
TEST_F(KSquadTest, ATimeAttacksSquadsMeetARestartThatChangesThem)
{
    struct SCase
    {
        ESiblingHandlerDoes m_eDoes;
        const char* m_pActive; // S2 S3 S4 after: 1 active, 0 not
    };
    const SCase aCases[] = {
        {ESiblingHandlerDoes::Nothing, "001"},         {ESiblingHandlerDoes::DestroysItself, "001"},
        {ESiblingHandlerDoes::ReleasesAnother, "101"}, {ESiblingHandlerDoes::RebuildsAnother, "101"},
        {ESiblingHandlerDoes::AddsOne, "001"},         {ESiblingHandlerDoes::ReleasesTheParent, "111"},
    };
    for (const SCase& rCase : aCases)
    {
        KFwGroup oGroup;
        std::unique_ptr<KSiblingSquad> apSquads[4];
        for (auto& p : apSquads)
        {
            p = std::make_unique<KSiblingSquad>();
            p->m_u16SquadFlags |= CKGrpSquad::FlagInPlay;
            p->m_pParent = &oGroup;
        }
        oGroup.m_pFirstChild = apSquads[0].get();
        for (int i = 0; i < 2; ++i)
            apSquads[i]->m_pNextGroup = apSquads[i + 1].get();
        apSquads[0]->m_u8StartByte = 1;
        apSquads[0]->m_fStartTime = 0.0f;
        KSiblingSquad* pS2 = apSquads[1].get();
        apSquads[0]->m_fnOnDeactivate = [&] {
            switch (rCase.m_eDoes)
            {
            case ESiblingHandlerDoes::Nothing:
            case ESiblingHandlerDoes::DestroysTheCaller:
                break;
            case ESiblingHandlerDoes::DestroysItself:
                oGroup.m_pFirstChild = apSquads[0]->m_pNextGroup;
                apSquads[0].reset();
                break;
            case ESiblingHandlerDoes::ReleasesAnother:
                pS2->Clear();
                break;
            case ESiblingHandlerDoes::RebuildsAnother:
                RebuildSiblingInPlace(pS2, &oGroup);
                break;
            case ESiblingHandlerDoes::AddsOne:
                apSquads[2]->m_pNextGroup = apSquads[3].get();
                break;
            case ESiblingHandlerDoes::ReleasesTheParent:
                oGroup.Clear();
                break;
            }
        };
        KSetSquadsForChallenge(oGroup, true);
        const int iCase = int(rCase.m_eDoes);
        std::string sActive;
        for (int i = 1; i < 4; ++i)
            sActive += apSquads[i]->IsActive() ? '1' : '0';
        EXPECT_EQ(rCase.m_pActive, sActive) << iCase;
        if (apSquads[0])
            EXPECT_FALSE(apSquads[0]->IsActive()) << iCase;
        for (auto& p : apSquads)
            if (p)
            {
                p->m_pNextGroup = nullptr;
                p->m_pParent = nullptr;
            }
        oGroup.m_pFirstChild = nullptr;
    }
}
