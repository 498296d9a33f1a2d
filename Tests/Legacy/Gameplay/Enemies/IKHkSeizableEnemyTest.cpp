#include "Legacy/Gameplay/Enemies/IKHkSeizableEnemy.h"
#include "../KGroundTestLevel.h"
#include "../KMecaTestHelpers.h"
#include "../KTrioTestHero.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KFileTestHelpers.h"
#include "Legacy/Core/KLegacyTestObjects.h"
#include "Legacy/Gameplay/Bonuses/CKBonusCpnt.h"
#include "Legacy/Gameplay/Bonuses/CKGrpBonus.h"
#include "Legacy/Gameplay/Bonuses/CKHkBasicBonus.h"
#include "Legacy/Gameplay/Enemies/CKEnemyCpnt.h"
#include "Legacy/Gameplay/Enemies/CKGrpSquad.h"
#include "Legacy/Gameplay/Enemies/CKHkEnemyLife.h"
#include "Legacy/Gameplay/Enemies/KEnemyGameLayer.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Water/CKHkWaterFx.h"
#include "Legacy/Scene/CNode.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Graphics/Frames/GfxAnimation.h"
#include "Legacy/Graphics/GfxTestEngine.h"
#include "Legacy/Scene/Effects/CParticlesNodeFx.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/CKServiceLife.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Legacy/Services/Collision/KCollisionMeshes.h"
#include "Legacy/Services/Camera/CKSrvCamera.h"
#include "Legacy/Services/PathFinding/CKSrvPathFinding.h"
#include "Tools/LegacyRecords/oLegacyEnemyRecords.h"
#include "Tools/LegacyRecords/oLegacyLevelRecords.h"
#include "Tools/LegacyRecords/oLegacyPathGraphRecords.h"
#include "Tools/LegacyRecords/oLegacyVolumeRecords.h"
#include "Tools/LegacyRecords/oLegacyWaterRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
// The plain seizable kind: every state and the choice are the base's.
class KSeizableKind : public IKHkSquadSeizableEnemy
{
public:
    int GetClassId() const override { return 253; }
    void PlayCueA() override { ++m_iImpacts; }
    void PlayCueC() override { ++m_iBlocks; }
    int m_iImpacts = 0;
    int m_iBlocks = 0;
};

// A striker answering the strength query and counting the landed and
// blocked strikes.
class KStriker : public IKHook
{
public:
    void Clear() override {}
    int GetClassId() const override { return 254; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile*, int) override { return 1; }
    int OnMessage(int a_iMessage, void* a_pParameter) override
    {
        if (a_iMessage == 0x4601 && a_pParameter)
            *static_cast<std::uint32_t*>(a_pParameter) = m_uStrength;
        if (a_iMessage == 0x4C0E)
            ++m_iLanded;
        if (a_iMessage == 0x4C1D)
            ++m_iBlocked;
        return 0;
    }
    std::uint32_t m_uStrength = 0;
    int m_iLanded = 0;
    int m_iBlocked = 0;
};

class KTellingSquad : public CKGrpSquad
{
public:
    int OnMessage(int a_iMessage, void*) override
    {
        m_vMessages.push_back(a_iMessage);
        return 0;
    }
    std::vector<int> m_vMessages;
};

// A group of hooks that is no squad.
class KPlainGroup : public IKGroup<IKHook>
{
public:
    void Clear() override { ClearGroup(); }
    int GetClassId() const override { return 250; }
    int GetParentClassId() const override { return 1; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile*, int) override { return 1; }
};

struct KSeizableReports
{
    static inline std::vector<std::int32_t> s_vBeaten;
    static inline std::vector<int> s_vAchievements;
    static void Beaten(std::int32_t a_i) { s_vBeaten.push_back(a_i); }
    static void Achievement(int a_i) { s_vAchievements.push_back(a_i); }
};

class KSeizableEnemyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        KGetEnemyGameLayer() = KEnemyGameLayer{};
        KSeizableReports::s_vBeaten.clear();
        KSeizableReports::s_vAchievements.clear();
        KGetEnemyGameLayer().m_pfnEnemyBeaten = &KSeizableReports::Beaten;
        KGetEnemyGameLayer().m_pfnAchievement = &KSeizableReports::Achievement;
        // The leader stands on a node of its own (nodes have frames while the
        // graphics library runs).
        m_pEngine = std::make_unique<GfxStartedEngine>();
        m_pLeader = std::make_unique<KTrioTestLeader>(m_oHeroes);
        m_oManager.SetLevelObject(1, &m_oHeroes);
        oGetLegacyYellowPages()->SetGameManager(&m_oManager);
        m_oCpnt.m_u8MaxHitPoints = 3;
        m_oCpnt.m_fSeizeTuneB = 0.05f;
        m_oCpnt.m_fGravity = 10.0f;
        m_oCpnt.m_fTravelSpeed = 5.0f;
        m_oCpnt.m_fSlideTime = 0.06f;
        m_oCpnt.m_oMove.m_pTuning = m_oCpnt.m_afMoveTuning;
        m_oEnemy.m_iEnemyIndex = 6;
        m_oEnemy.m_pGroup = &m_oSquad;
        m_oLife.m_pHook = &m_oEnemy;
        m_oEnemy.Init(0);
        m_oEnemy.m_pCpnt = &m_oCpnt;
        m_oEnemy.Restart();
        m_oEnemy.m_pSlotOwner = &m_oStriker;
    }
    void TearDown() override
    {
        oGetLegacyYellowPages()->SetGameManager(nullptr);
        KGetEnemyGameLayer() = KEnemyGameLayer{};
        m_pLeader.reset();
        m_pEngine.reset();
    }
    void Step(float a_fDelta = 0.02f) { m_oLife.Update(&m_oTime.Step(a_fDelta)); }
    // A strike of the hitter (hit kind 0), then frames until the reaction
    // has run.
    void Strike(int a_iFrames = 5)
    {
        m_oEnemy.SetHitKind(IKHkSeizableEnemy::HitFront);
        m_oEnemy.m_uEnemyFlags |= IKHkSeizableEnemy::FlagStruck;
        for (int i = 0; i < a_iFrames; ++i)
            Step();
    }

    KMecaTestManager m_oManager;
    CKGrpTrio m_oHeroes;
    std::unique_ptr<GfxStartedEngine> m_pEngine;
    std::unique_ptr<KTrioTestLeader> m_pLeader;
    KTellingSquad m_oSquad;
    KSeizableKind m_oEnemy;
    CKBasicEnemyCpnt m_oCpnt;
    CKHkEnemyLife m_oLife;
    KMecaTestTime m_oTime;
    KStriker m_oStriker;
};
} // namespace

TEST_F(KSeizableEnemyTest, TheStateChoiceFollowsTheFlagsInTheirOrder)
{
    using E = IKHkSeizableEnemy;
    struct SCase
    {
        std::uint8_t m_uState;
        std::uint32_t m_uFlags;
        std::uint32_t m_uCpntBits;
        std::uint8_t m_uChoice;
        bool m_bAirborneAfter;
    };
    const SCase aCases[] = {
        {E::StateDefeated, E::FlagOutOfPlay | E::FlagStruck, 0, E::StateDefeated, false},
        {E::StateDefeated, E::FlagStruck, 0, E::StateNormal, false},
        {E::StateNormal, E::FlagOutOfPlay | E::FlagStruck, 0, E::StateDefeated, false},
        {E::StateNormal, E::FlagStruck | E::FlagBusy, 0, E::StateHit, false},
        {E::StateSeized, E::FlagBusy | E::FlagDazed, 0, E::StateSeized, false},
        {E::StateHit, E::FlagDazed | E::FlagGuarding, E::CpntGuards, E::StateDazed, false},
        {E::StateHit, E::FlagGuarding | E::FlagAirborne, E::CpntGuards, E::StateGuarding, true},
        {E::StateHit, E::FlagGuarding | E::FlagAirborne, 0, E::StateNormal, false},
        {E::StateNormal, E::FlagSeizeRequested | E::FlagReleaseRequested, 0, E::StateSeized, false},
        {E::StateNormal, E::FlagReleaseRequested | E::FlagDazed, 0, E::StateReleased, false},
        {E::StateNormal, E::FlagDazed, 0, E::StateDazed, false},
        // Dazed and Guarding end into Normal keeping airborne; every other
        // return to Normal clears it.
        {E::StateDazed, E::FlagAirborne, 0, E::StateNormal, true},
        {E::StateNormal, E::FlagGuarding, E::CpntGuards, E::StateGuarding, false},
        {E::StateGuarding, E::FlagAirborne, 0, E::StateNormal, true},
        {E::StateReleased, E::FlagAirborne, 0, E::StateNormal, false},
        // A squad member holding its post holds it, or is dazed there.
        {E::StateNormal, IKHkSquadSeizableEnemy::FlagMoveOrder, 0, E::StateHolding, false},
        {E::StateHolding, IKHkSquadSeizableEnemy::FlagMoveOrder | E::FlagDazed, 0, E::StateDazed, false},
    };
    for (const SCase& r : aCases)
    {
        m_oEnemy.m_oStates.m_uCurrent = r.m_uState;
        m_oEnemy.m_uEnemyFlags = r.m_uFlags;
        m_oCpnt.m_uKind = r.m_uCpntBits;
        EXPECT_EQ(r.m_uChoice, m_oEnemy.ChooseState()) << int(r.m_uState) << " " << r.m_uFlags;
        EXPECT_EQ(r.m_bAirborneAfter, (m_oEnemy.m_uEnemyFlags & E::FlagAirborne) != 0)
            << int(r.m_uState) << " " << r.m_uFlags;
        // A strike re-enters the Hit state.
        if (r.m_uChoice == E::StateHit)
            EXPECT_NE(0u, m_oEnemy.m_uEnemyFlags & IKHkEnemy::FlagReenter);
    }
}

TEST_F(KSeizableEnemyTest, TwoGuardHitsAndOneExtraBlockTwiceThenLetStrikesLandUntilTheGuardLapses)
{
    m_oCpnt.m_u8HitLimit = 2;
    m_oCpnt.m_u8HitExtra = 1;
    m_oCpnt.m_fStrikeWindow = 0.5f;
    m_oCpnt.m_u8MaxHitPoints = 10;
    struct SCase
    {
        std::uint32_t m_uBits;
        std::vector<bool> m_vBlocked;
    };
    const SCase aCases[] = {
        {IKHkSeizableEnemy::CpntGuards, {true, true, false, false, false}},
        {IKHkSeizableEnemy::CpntGuards | IKHkSeizableEnemy::CpntGuardAgain, {true, true, false, true, true}},
        {0, {false, false, false, false, false}},
    };
    for (const SCase& r : aCases)
    {
        m_oCpnt.m_uKind = r.m_uBits;
        m_oEnemy.Restart();
        m_oEnemy.m_pSlotOwner = &m_oStriker;
        m_oStriker.m_iBlocked = 0;
        int iBlocked = 0;
        for (std::size_t i = 0; i < r.m_vBlocked.size(); ++i)
        {
            const int iHitPoints = m_oEnemy.m_u8HitPoints;
            Strike(1);
            EXPECT_EQ(r.m_vBlocked[i], m_oEnemy.m_u8HitPoints == iHitPoints) << r.m_uBits << " " << i;
            EXPECT_EQ(r.m_vBlocked[i] ? 27 : 2, m_oEnemy.m_u8AnimRequest) << r.m_uBits << " " << i;
            iBlocked += r.m_vBlocked[i] ? 1 : 0;
            // The reaction runs out (a blocked strike slides back first).
            for (int f = 0; f < 6; ++f)
                Step();
            EXPECT_NE(IKHkSeizableEnemy::StateHit, m_oEnemy.GetState());
        }
        EXPECT_EQ(iBlocked, m_oStriker.m_iBlocked) << r.m_uBits;
    }
    // The guard time passes without a strike: the count starts again.
    m_oCpnt.m_uKind = IKHkSeizableEnemy::CpntGuards;
    m_oEnemy.m_u8SeizeCount = 3;
    m_oEnemy.m_uEnemyFlags |= IKHkSeizableEnemy::FlagGuarding;
    m_oEnemy.m_fGuardTimer = 0.0f;
    for (int i = 0; i < 30; ++i)
        Step();
    EXPECT_EQ(0, m_oEnemy.m_u8SeizeCount);
    EXPECT_EQ(0u, m_oEnemy.m_uEnemyFlags & IKHkSeizableEnemy::FlagGuarding);
}

TEST_F(KSeizableEnemyTest, StrengthsDecideWhatALandedStrikeTakes)
{
    struct SCase
    {
        std::uint32_t m_uStrength;
        std::uint8_t m_uBefore;
        std::uint8_t m_uAfter;
        std::uint8_t m_uAnim;
    };
    const SCase aCases[] = {
        {0, 3, 2, 2},
        {1, 3, 2, 2},
        {2, 3, 2, 1},
        {4, 3, 2, 1},
        // Strength 3 takes every hit point: defeated in the same update.
        {3, 3, 0, 6},
        // Strength 4 never takes the last hit point; strength 5 lands unless dazed.
        {4, 1, 1, 1},
        {5, 2, 1, 2},
    };
    for (const SCase& r : aCases)
    {
        m_oEnemy.Restart();
        m_oEnemy.m_pSlotOwner = &m_oStriker;
        m_oEnemy.m_u8HitPoints = r.m_uBefore;
        m_oStriker.m_uStrength = r.m_uStrength;
        Strike(1);
        EXPECT_EQ(r.m_uAfter, m_oEnemy.m_u8HitPoints) << r.m_uStrength << " " << int(r.m_uBefore);
        EXPECT_EQ(r.m_uAnim, m_oEnemy.m_u8AnimRequest) << r.m_uStrength;
    }
    // Dazed, strength 5 always blocks.
    m_oEnemy.Restart();
    m_oEnemy.m_pSlotOwner = &m_oStriker;
    m_oEnemy.m_uEnemyFlags |= IKHkSeizableEnemy::FlagDazed;
    m_oStriker.m_uStrength = 5;
    Strike(1);
    EXPECT_EQ(3, m_oEnemy.m_u8HitPoints);
    EXPECT_EQ(27, m_oEnemy.m_u8AnimRequest);
    EXPECT_EQ(1, m_oStriker.m_iBlocked);
    // Strength 3 defeats at once.
    KSeizableReports::s_vBeaten.clear();
    m_oEnemy.Restart();
    m_oEnemy.m_pSlotOwner = &m_oStriker;
    m_oStriker.m_uStrength = 3;
    Strike(1);
    EXPECT_EQ(IKHkSeizableEnemy::StateDefeated, m_oEnemy.GetState());
    EXPECT_EQ((std::vector<std::int32_t>{6}), KSeizableReports::s_vBeaten);
}

// A strike still standing the update after the one that entered the Hit
// state is the same strike; once the reaction is over, be it at its first
// update (no stun) or later, the next strike is a strike of its own.
TEST_F(KSeizableEnemyTest, AfterAReactionEndsTheNextStrikeLandsEvenWhenTheReactionTookOneUpdate)
{
    for (const float fStun : {0.0f, 0.05f})
    {
        SCOPED_TRACE(::testing::Message() << "stun " << fStun);
        m_oCpnt.m_fSeizeTuneB = fStun;
        m_oEnemy.Restart();
        m_oEnemy.m_pSlotOwner = &m_oStriker;
        Strike(1);
        EXPECT_EQ(2, m_oEnemy.m_u8HitPoints) << "the first strike";
        // Struck again at once: the entry it forces takes nothing more.
        Strike(1);
        EXPECT_EQ(2, m_oEnemy.m_u8HitPoints) << "the same strike seen twice";
        for (int i = 0; i < 6; ++i)
            Step();
        EXPECT_NE(IKHkSeizableEnemy::StateHit, m_oEnemy.GetState());
        Strike(1);
        EXPECT_EQ(1, m_oEnemy.m_u8HitPoints) << "a strike after the reaction";
        for (int i = 0; i < 6; ++i)
            Step();
        Strike(1);
        EXPECT_EQ(IKHkSeizableEnemy::StateDefeated, m_oEnemy.GetState()) << "the third strike";
    }
}

// A blow of a fist (a punch-zone volume touching the enemy) dazes a kind
// whose strikes daze, unless it finds the enemy in a reaction; so does a
// grab. The daze follows the reaction and runs out after the daze time.
TEST_F(KSeizableEnemyTest, ABlowOrAGrabDazesAKindWhoseStrikesDazeUnlessAReactionRuns)
{
    using E = IKHkSeizableEnemy;
    m_oCpnt.m_fRecoverTime = 0.1f;
    CKBoundingSphere oBody;
    CKBoundingSphere oFist;
    oBody.m_pOwner = &m_oEnemy;
    oFist.m_pOwner = &m_oStriker;
    oFist.m_uKindCode = E::PunchZoneKind;
    struct SCase
    {
        std::uint32_t m_uBits;
        bool m_bBusy;
        bool m_bGrab;
        bool m_bDazed;
    };
    const SCase aCases[] = {
        {E::CpntStrikesDaze, false, false, true}, {0, false, false, false}, {E::CpntStrikesDaze, true, false, false},
        {E::CpntStrikesDaze, false, true, true},  {0, false, true, false},
    };
    for (const SCase& r : aCases)
    {
        SCOPED_TRACE(::testing::Message() << "bits " << r.m_uBits << " busy " << r.m_bBusy << " grab " << r.m_bGrab);
        m_oCpnt.m_uKind = r.m_uBits;
        m_oEnemy.Restart();
        m_oEnemy.m_pSlotOwner = &m_oStriker;
        // No fist touched in the last two updates: the next touch is a blow.
        Step();
        Step();
        if (r.m_bBusy)
            m_oEnemy.m_uEnemyFlags |= E::FlagBusy;
        if (r.m_bGrab)
        {
            std::uint8_t uGrabbed = 0;
            EXPECT_EQ(0, m_oEnemy.OnMessage(0x4C0C, &uGrabbed));
            EXPECT_EQ(1, uGrabbed);
        }
        else
        {
            CSCollisionPair oPair;
            oPair.m_pFirst = &oBody;
            oPair.m_pSecond = &oFist;
            CSPairContactLink oLink;
            oLink.m_pPair = &oPair;
            EXPECT_EQ(0, m_oEnemy.OnMessage(0x0300, &oLink));
            EXPECT_NE(0u, m_oEnemy.m_uEnemyFlags & E::FlagStruck);
        }
        Step();
        EXPECT_EQ(E::StateHit, m_oEnemy.GetState());
        EXPECT_EQ(r.m_bDazed, (m_oEnemy.m_uEnemyFlags & E::FlagDazed) != 0);
        std::vector<std::uint8_t> vStates;
        for (int i = 0; i < 20; ++i)
        {
            Step();
            if (vStates.empty() || vStates.back() != m_oEnemy.GetState())
                vStates.push_back(m_oEnemy.GetState());
        }
        // The reaction (over at once for a grab's pose), the daze, on foot.
        if (r.m_bDazed)
            EXPECT_EQ((std::vector<std::uint8_t>{E::StateDazed, E::StateNormal}),
                      std::vector<std::uint8_t>(std::find(vStates.begin(), vStates.end(), E::StateDazed),
                                                vStates.end()));
        else
            EXPECT_EQ(vStates.end(), std::find(vStates.begin(), vStates.end(), E::StateDazed));
        EXPECT_EQ(0u, m_oEnemy.m_uEnemyFlags & E::FlagDazed) << "the daze runs out";
    }
}

// A dazed enemy beaten drops nothing, but the daze a blow starts begins
// only when its reaction ends: the blow that beats an enemy of a kind whose
// strikes daze, out of a daze or after one ran out, drops its bonus.
TEST_F(KSeizableEnemyTest, ABeatenEnemyDropsItsBonusUnlessItWasBeatenInItsDaze)
{
    using E = IKHkSeizableEnemy;
    // A bonus group with a pool of one coin (kind 1, the plain loot).
    CKGrpBonus oBonuses;
    CKGrpBonusPool oPool;
    CKBonusCpnt oBonusCpnt;
    CSGLeaf oCoinNode;
    CKHkBasicBonus oCoin;
    oBonuses.m_pFirstChild = &oPool;
    oPool.m_pParent = &oBonuses;
    oPool.m_u32BonusKind = 1;
    oPool.m_pCpnt = &oBonusCpnt;
    oCoin.m_pNode = &oCoinNode;
    oCoin.m_pPool = &oPool;
    oCoin.m_pCpnt = &oBonusCpnt;
    oPool.m_pFirstHook = &oCoin;
    m_oManager.SetLevelObject(3, &oBonuses);

    CKBoundingSphere oBody;
    CKBoundingSphere oFist;
    oBody.m_pOwner = &m_oEnemy;
    oFist.m_pOwner = &m_oStriker;
    oFist.m_uKindCode = E::PunchZoneKind;
    CSCollisionPair oPair;
    oPair.m_pFirst = &oBody;
    oPair.m_pSecond = &oFist;
    CSPairContactLink oLink;
    oLink.m_pPair = &oPair;
    // A fist's blow, after two updates that no fist touched.
    const auto fnBlow = [&] {
        Step();
        Step();
        EXPECT_EQ(0, m_oEnemy.OnMessage(0x0300, &oLink));
        Step();
    };
    struct SCase
    {
        const char* m_pWhat;
        std::uint32_t m_uBits;
        // Steps between the first blow and the one that beats the enemy
        // (none: the first blow beats it).
        int m_iBetween;
        bool m_bDrops;
    };
    const SCase aCases[] = {
        {"beaten by one blow, its kind's blows daze", E::CpntStrikesDaze, -1, true},
        {"beaten after its daze ran out", E::CpntStrikesDaze, 40, true},
        {"beaten in its daze", E::CpntStrikesDaze, 8, false},
        {"beaten by one blow, its kind's blows do not daze", 0, -1, true},
    };
    m_oCpnt.m_fRecoverTime = 0.3f;
    for (const SCase& r : aCases)
    {
        SCOPED_TRACE(r.m_pWhat);
        oPool.OnLifeStart();
        oCoinNode.m_uFlags |= CSGLeaf::FlagHidden;
        m_oCpnt.m_uKind = r.m_uBits;
        m_oEnemy.Restart();
        m_oEnemy.m_pSlotOwner = &m_oStriker;
        m_oEnemy.m_u8HitPoints = r.m_iBetween < 0 ? 1 : 2;
        if (r.m_iBetween >= 0)
        {
            fnBlow();
            std::vector<std::uint8_t> vStates;
            for (int i = 0; i < r.m_iBetween; ++i)
            {
                Step();
                if (vStates.empty() || vStates.back() != m_oEnemy.GetState())
                    vStates.push_back(m_oEnemy.GetState());
            }
            ASSERT_NE(vStates.end(), std::find(vStates.begin(), vStates.end(), E::StateDazed));
            EXPECT_EQ(r.m_bDrops ? E::StateNormal : E::StateDazed, m_oEnemy.GetState());
        }
        fnBlow();
        ASSERT_EQ(E::StateDefeated, m_oEnemy.GetState());
        EXPECT_EQ(r.m_bDrops, oPool.m_pMoving == &oCoin);
        EXPECT_EQ(!r.m_bDrops, (oCoinNode.m_uFlags & CSGLeaf::FlagHidden) != 0);
    }
    m_oManager.SetLevelObject(3, nullptr);
}

TEST_F(KSeizableEnemyTest, EachHitKindTakesItsPose)
{
    struct SCase
    {
        std::uint32_t m_uKind;
        std::uint8_t m_uAnim;
    };
    const SCase aCases[] = {{IKHkSeizableEnemy::HitLanding, 5},     {IKHkSeizableEnemy::HitStrikeBehind, 3},
                            {IKHkSeizableEnemy::HitStrikeFront, 2}, {IKHkSeizableEnemy::HitLedge, 6},
                            {IKHkSeizableEnemy::HitWhirl, 6},       {IKHkSeizableEnemy::HitGrab, 4}};
    for (const SCase& r : aCases)
    {
        m_oEnemy.Restart();
        m_oSquad.m_vMessages.clear();
        m_oEnemy.SetHitKind(r.m_uKind);
        m_oEnemy.m_uEnemyFlags |= IKHkSeizableEnemy::FlagStruck;
        Step();
        EXPECT_EQ(IKHkSeizableEnemy::StateHit, m_oEnemy.GetState()) << r.m_uKind;
        EXPECT_EQ(r.m_uAnim, m_oEnemy.m_u8AnimRequest) << r.m_uKind;
        EXPECT_EQ(3, m_oEnemy.m_u8HitPoints) << r.m_uKind;
        EXPECT_EQ((std::vector<int>{0x4D08}), m_oSquad.m_vMessages) << r.m_uKind;
    }
    // Knocked by a flying enemy with a strength of 6: the helmet goes and
    // achievement 26 with it.
    m_oEnemy.Restart();
    m_oStriker.m_uStrength = 6;
    m_oEnemy.m_pSlotOwner = &m_oStriker;
    m_oEnemy.SetHitKind(IKHkSeizableEnemy::HitAirborne);
    m_oEnemy.m_uEnemyFlags |= IKHkSeizableEnemy::FlagStruck;
    Step();
    EXPECT_EQ(0, m_oEnemy.m_u8HitPoints);
    EXPECT_NE(0u, m_oEnemy.m_uEnemyFlags & IKHkSeizableEnemy::FlagHelmetLost);
    EXPECT_EQ((std::vector<int>{26}), KSeizableReports::s_vAchievements);
    EXPECT_EQ(1, m_oStriker.m_iLanded);
}

TEST_F(KSeizableEnemyTest, ADefeatedEnemyKnockedUpwardDisappearsOnceItFalls)
{
    m_oEnemy.m_uEnemyFlags |= IKHkSeizableEnemy::FlagAirborne;
    m_oEnemy.SetVelocity({0.0f, 1.0f, 0.0f});
    m_oSquad.m_vMessages.clear();
    // An active score tally takes the kind's reward in both totals.
    KGetEnemyGameLayer().m_u8ScoreActive = 1;
    m_oCpnt.m_u8Reward = 4;
    EXPECT_EQ(0, m_oEnemy.OnMessage(0x4C02, nullptr));
    EXPECT_EQ(IKHkSeizableEnemy::StateDefeated, m_oEnemy.GetState());
    EXPECT_EQ((std::vector<int>{0x4D09, 0x4D08}), m_oSquad.m_vMessages);
    EXPECT_EQ(4, KGetEnemyGameLayer().m_ai32ScoreTotal[0]);
    EXPECT_EQ(4, KGetEnemyGameLayer().m_ai32ScoreTotal[1]);
    // 10 per second of gravity: the rise turns into a fall after 0.1 s.
    int iFrames = 0;
    while (m_oEnemy.m_uEnemyFlags & IKHkSeizableEnemy::FlagAirborne)
    {
        ASSERT_LT(++iFrames, 20);
        EXPECT_EQ(0u, m_oEnemy.m_u32Flags & 1u);
        Step();
    }
    EXPECT_LT(m_oEnemy.GetVelocity().y, 0.0f);
    EXPECT_EQ(6, iFrames);
    Step();
    EXPECT_NE(0u, m_oEnemy.m_u32Flags & 1u);
    EXPECT_EQ(0.0f, m_oEnemy.GetVelocity().y);
}

TEST_F(KSeizableEnemyTest, AReleasedEnemyWithoutArcSpeedLandsAtOnce)
{
    for (float fSpeed : {5.0f, 0.0f, -2.0f})
    {
        m_oCpnt.m_fTravelSpeed = fSpeed;
        m_oEnemy.Restart();
        m_oEnemy.m_v3Position = {10.0f, 0.0f, 0.0f};
        std::uint32_t uRelease = 0;
        EXPECT_EQ(0, m_oEnemy.OnMessage(0x4C0F, &uRelease));
        EXPECT_EQ(IKHkSeizableEnemy::StateReleased, m_oEnemy.GetState());
        EXPECT_TRUE(std::isfinite(m_oEnemy.m_fArcDuration)) << fSpeed;
        EXPECT_GE(m_oEnemy.m_fArcDuration, 0.0f) << fSpeed;
        Step();
        // 10 away at 5 per second: two seconds of flight; no speed: landed.
        EXPECT_EQ(fSpeed <= 0.0f, (m_oEnemy.m_uEnemyFlags & IKHkSeizableEnemy::FlagAirborne) == 0) << fSpeed;
    }
}

TEST_F(KSeizableEnemyTest, MessagesAnswerZeroAndTheFormationQueryWithoutParameterTwo)
{
    EXPECT_EQ(2, m_oEnemy.OnMessage(0x4C1A, nullptr));
    std::uint32_t uWord = 0;
    EXPECT_EQ(0, m_oEnemy.OnMessage(0x4C1A, &uWord));
    EXPECT_EQ(0, m_oEnemy.OnMessage(0x4C00, &uWord));
    EXPECT_EQ(0, m_oEnemy.OnMessage(0x4C01, &uWord));
    EXPECT_NE(0u, uWord & IKHkSeizableEnemy::FlagMark);
    // The heroes' grab reach: the cylinder's radius, 0 without one.
    float fRadius = 1.0f;
    EXPECT_EQ(0, m_oEnemy.OnMessage(0x4C03, &fRadius));
    EXPECT_EQ(0.0f, fRadius);
    CKBoundingSphere oCylinder;
    oCylinder.m_fRadius = 0.7f;
    m_oEnemy.m_apCollision[3] = &oCylinder;
    EXPECT_EQ(0, m_oEnemy.OnMessage(0x4C03, &fRadius));
    EXPECT_EQ(0.7f, fRadius);
    m_oEnemy.m_apCollision[3] = nullptr;
    m_oCpnt.m_fLiftHeight = 1.5f;
    float fHeight = 0.0f;
    EXPECT_EQ(0, m_oEnemy.OnMessage(0x4C04, &fHeight));
    EXPECT_EQ(1.5f, fHeight);
    std::uint32_t uPose = 3;
    EXPECT_EQ(0, m_oEnemy.OnMessage(0x4C10, &uPose));
    EXPECT_EQ(11, m_oEnemy.m_u8AnimCarried);
    std::uint32_t uSeize = 1;
    EXPECT_EQ(0, m_oEnemy.OnMessage(0x4C0F, &uSeize));
    EXPECT_EQ(IKHkSeizableEnemy::StateSeized, m_oEnemy.GetState());
    std::uint8_t uGrab = 9;
    EXPECT_EQ(0, m_oEnemy.OnMessage(0x4C0C, &uGrab));
    EXPECT_EQ(0, uGrab);
    KV3d* pRequest = nullptr;
    EXPECT_EQ(0, m_oEnemy.OnMessage(0x4C1B, &pRequest));
    EXPECT_EQ(&m_oEnemy.m_v3PathGoal, pRequest);
    // Without a component a defeat message does nothing.
    m_oEnemy.m_pCpnt = nullptr;
    EXPECT_EQ(0, m_oEnemy.OnMessage(0x4C02, nullptr));
    EXPECT_EQ(0u, m_oEnemy.m_uEnemyFlags & IKHkSeizableEnemy::FlagOutOfPlay);
    EXPECT_EQ(0, m_oEnemy.OnMessage(0x4C04, &fHeight));
    EXPECT_EQ(0.0f, fHeight);
}

TEST_F(KSeizableEnemyTest, ADropOfOneUnderTheEnemyStartsALedgeFallAndLessSnapsItDown)
{
    KLevelSectorTable oLevel;
    CKSrvCollision* pCollision = nullptr;
    std::unique_ptr<CKLoadingManager> pLoader;
    oGetLegacyYellowPages()->SetLevel(&oLevel);
    KLoadTestGround(oLevel, &pCollision, pLoader, -20.0f, -20.0f, 20.0f, 20.0f, 0.0f);
    struct SCase
    {
        float m_fHeight;
        bool m_bFalls;
    };
    const SCase aCases[] = {{0.5f, false}, {0.999f, false}, {1.0f, true}, {1.5f, true}};
    for (const SCase& r : aCases)
    {
        m_oEnemy.Restart();
        m_oEnemy.m_v3Position = {1.0f, r.m_fHeight, 1.0f};
        Step();
        EXPECT_EQ(r.m_bFalls, (m_oEnemy.m_uEnemyFlags & IKHkSeizableEnemy::FlagLedgeFall) != 0)
            << r.m_fHeight << " " << m_oEnemy.m_oGround.m_iState;
        if (r.m_bFalls)
        {
            EXPECT_EQ(IKHkSeizableEnemy::HitLedge, m_oEnemy.GetHitKind());
            // The fall is a hit of its own: the next update enters it.
            Step();
            EXPECT_EQ(IKHkSeizableEnemy::StateHit, m_oEnemy.GetState());
            EXPECT_EQ(6, m_oEnemy.m_u8AnimRequest);
        }
        else
            EXPECT_EQ(0.0f, m_oEnemy.m_v3Position.y) << r.m_fHeight;
    }
    oGetLegacyYellowPages()->SetCollisionService(nullptr);
    oGetLegacyYellowPages()->SetLevel(nullptr);
    oGetLegacyFactory()->Destroy(pCollision);
    pLoader.reset();
}

TEST_F(KSeizableEnemyTest, AWhirlingEnemyIsDefeatedAboveTheWhirlHeightOrWhenTheHeroLeavesTheWhirl)
{
    // No hero in its whirl states: defeated at the first whirl update,
    // wherever it is. The centre is the sender's point, copied: the
    // sender's variable is gone by then.
    m_oCpnt.m_fSpinLoseHeight = 3.0f;
    for (bool bPoint : {true, false})
    {
        m_oEnemy.Restart();
        KSeizableReports::s_vBeaten.clear();
        m_oEnemy.m_v3Position = {2.0f, 0.0f, 0.0f};
        {
            KV3d vPoint = {0.0f, 0.0f, 1.0f};
            EXPECT_EQ(0, m_oEnemy.OnMessage(0x4C0D, bPoint ? &vPoint : nullptr));
            vPoint = {50.0f, 50.0f, 50.0f};
        }
        EXPECT_EQ(bPoint ? 1.0f : 0.0f, m_oEnemy.m_v3WhirlCentre.z);
        EXPECT_NE(0u, m_oEnemy.m_uEnemyFlags & IKHkSeizableEnemy::FlagWhirling);
        Step();
        EXPECT_EQ(IKHkSeizableEnemy::StateHit, m_oEnemy.GetState());
        EXPECT_EQ(6, m_oEnemy.m_u8AnimRequest);
        EXPECT_EQ(0u, m_oEnemy.m_uEnemyFlags & IKHkSeizableEnemy::FlagWhirling);
        EXPECT_EQ((std::vector<std::int32_t>{6}), KSeizableReports::s_vBeaten);
        Step();
        EXPECT_EQ(IKHkSeizableEnemy::StateDefeated, m_oEnemy.GetState());
    }
}

TEST_F(KSeizableEnemyTest, AnEnemyOnAPitFloorIsLostAndCountedByItsLootKind)
{
    static std::vector<int> s_vCounts;
    s_vCounts.clear();
    KGetEnemyGameLayer().m_pfnCountDefeats = [](int a_i) { s_vCounts.push_back(a_i); };
    KLevelSectorTable oLevel;
    CKSrvCollision* pCollision = nullptr;
    std::unique_ptr<CKLoadingManager> pLoader;
    oGetLegacyYellowPages()->SetLevel(&oLevel);
    KLoadTestGround(oLevel, &pCollision, pLoader, -20.0f, -20.0f, 20.0f, 20.0f, 0.0f, false,
                    IKHkSeizableEnemy::GroundPit);
    for (std::uint8_t uLoot : {0, 2, 3})
    {
        m_oEnemy.Restart();
        m_oEnemy.m_u8Variant = uLoot;
        m_oEnemy.m_v3Position = {1.0f, 0.1f, 1.0f};
        Step();
        EXPECT_NE(0u, m_oEnemy.m_uEnemyFlags & IKHkSeizableEnemy::FlagOutOfPlay) << int(uLoot);
        Step();
        EXPECT_EQ(IKHkSeizableEnemy::StateDefeated, m_oEnemy.GetState()) << int(uLoot);
    }
    EXPECT_EQ((std::vector<int>{1, 2, 5}), s_vCounts);
    oGetLegacyYellowPages()->SetCollisionService(nullptr);
    oGetLegacyYellowPages()->SetLevel(nullptr);
    oGetLegacyFactory()->Destroy(pCollision);
    pLoader.reset();
}

TEST(KSeizableRecordsTest, TheWritersSeizableComponentsReadBackWholeAndAShortOneFails)
{
    oSLegacyEnemyCpntRecord oRecord;
    oRecord.m_afSeizeTuning = {0.7f, 1.25f, 2.0f, 6.0f, 1.5f, 2.5f, 0.4f, 0.0f, 3.0f, 1.8f, 2.2f, 5.0f, 9.0f};
    oRecord.m_auHits = {2, 1};
    oRecord.m_afSlide = {0.6f, 3.0f, 0.5f};
    oRecord.m_fAlertRadius = 7.5f;
    for (bool bSquad : {false, true})
    {
        const std::vector<std::uint8_t> vBytes = oLegacySeizableEnemyCpntData(oRecord, bSquad);
        EXPECT_EQ(109u + 138u + (bSquad ? 4u : 0u), vBytes.size());
        std::unique_ptr<CKSeizableEnemyCpnt> pCpnt(bSquad ? new CKSquadSeizableEnemyCpnt
                                                          : new CKSeizableEnemyCpnt);
        KMemBytes oBytes(vBytes);
        ASSERT_EQ(1, pCpnt->Load(&oBytes.m_oFile, 0)) << bSquad;
        EXPECT_EQ(int(vBytes.size()), oBytes.m_oFile.Tell()) << bSquad;
        // The stun time, the bonus height, the arc speed, the gravity and
        // the guard counts by their places in the record.
        EXPECT_EQ(0.7f, pCpnt->m_fSeizeTuneB);
        EXPECT_EQ(1.25f, pCpnt->m_fLiftHeight);
        EXPECT_EQ(6.0f, pCpnt->m_fTravelSpeed);
        EXPECT_EQ(9.0f, pCpnt->m_fGravity);
        EXPECT_EQ(2, pCpnt->m_u8HitLimit);
        EXPECT_EQ(1, pCpnt->m_u8HitExtra);
        EXPECT_EQ(0.5f, pCpnt->m_fSlideTime);
        if (bSquad)
            EXPECT_EQ(7.5f, static_cast<CKSquadSeizableEnemyCpnt*>(pCpnt.get())->m_fAlertRadius);
        KMemBytes oShort(std::vector<std::uint8_t>(vBytes.begin(), vBytes.end() - 1));
        EXPECT_EQ(0, pCpnt->Load(&oShort.m_oFile, 0)) << bSquad;
    }
}

TEST_F(KSeizableEnemyTest, ADefeatShakesTheCameraWhenTheComponentAsks)
{
    auto* pCamera = dynamic_cast<CKSrvCamera*>(oGetLegacyFactory()->Create(1, 3));
    ASSERT_NE(nullptr, pCamera);
    oGetLegacyYellowPages()->SetCameraService(pCamera);
    m_oCpnt.m_fShakeAmplitude = 0.75f;
    m_oCpnt.m_fShakeDuration = 0.4f;
    for (std::uint8_t uShake : {0, 1})
    {
        pCamera->m_oShake = KCameraShake{};
        m_oCpnt.m_u8DefeatShake = uShake;
        m_oEnemy.Restart();
        EXPECT_EQ(0, m_oEnemy.OnMessage(0x4C02, nullptr));
        EXPECT_EQ(uShake ? 0.75f : 0.0f, pCamera->m_oShake.m_fAmplitude) << int(uShake);
        EXPECT_EQ(uShake ? 0.4f : 0.0f, pCamera->m_oShake.m_fDuration) << int(uShake);
    }
    oGetLegacyYellowPages()->SetCameraService(nullptr);
    oGetLegacyFactory()->Destroy(pCamera);
}

TEST_F(KSeizableEnemyTest, AHoldingMemberWaitsForTheHeroWithinItsAlertRadiusThenWalksBackToItsPost)
{
    float* t = m_oCpnt.m_afMoveTuning;
    t[CSEnemyMove::AltSpeed] = 2.0f;
    t[CSEnemyMove::AltAcceleration] = 100.0f;
    t[CSEnemyMove::AltTurnSpeed] = 100.0f;
    t[CSEnemyMove::WalkSpeed] = 2.0f;
    t[CSEnemyMove::WalkAcceleration] = 100.0f;
    t[CSEnemyMove::StopDistance] = 0.05f;
    t[CSEnemyMove::StraightAngle] = 0.3f;
    t[CSEnemyMove::SlowDownDistance] = 0.1f;
    t[CSEnemyMove::TargetWeight] = 1.0f;
    m_oCpnt.m_fAlertRadius = 3.0f;
    m_oEnemy.m_oSquadSlot.m_v3Place = {0.0f, 0.0f, 2.0f};
    m_oEnemy.m_oSquadSlot.m_v3Face = {0.0f, 0.0f, 5.0f};
    m_oEnemy.m_uEnemyFlags |= IKHkSquadSeizableEnemy::FlagMoveOrder;
    // The hero 3.5 away on one axis: outside the box.
    KTrioPlaceLeader(m_oHeroes, {3.5f, 0.0f, 0.0f});
    m_oSquad.m_vMessages.clear();
    Step();
    EXPECT_EQ(IKHkSeizableEnemy::StateHolding, m_oEnemy.GetState());
    EXPECT_EQ(33, m_oEnemy.m_u8AnimRequest);
    // Inside the box but not the circle: still waiting.
    KTrioPlaceLeader(m_oHeroes, {2.5f, 0.0f, 2.5f});
    Step();
    EXPECT_TRUE(m_oSquad.m_vMessages.empty());
    KTrioPlaceLeader(m_oHeroes, {2.0f, 0.0f, 1.0f});
    Step();
    EXPECT_EQ((std::vector<int>{0x4D0B}), m_oSquad.m_vMessages);
    EXPECT_NE(0u, m_oEnemy.m_uEnemyFlags & IKHkSquadSeizableEnemy::FlagMoveDone);
    // Two units back at 2 per second.
    int iFrames = 0;
    while (m_oEnemy.m_uEnemyFlags & IKHkSquadSeizableEnemy::FlagMoveOrder)
    {
        ASSERT_LT(++iFrames, 100);
        Step();
    }
    EXPECT_EQ((std::vector<int>{0x4D0B, 0x4D0C}), m_oSquad.m_vMessages);
    EXPECT_NEAR(2.0f, m_oEnemy.m_v3Position.z, 0.2f);
    EXPECT_GE(iFrames, 45);
    Step();
    EXPECT_EQ(IKHkSeizableEnemy::StateNormal, m_oEnemy.GetState());
}

TEST_F(KSeizableEnemyTest, AGuardingMemberKeepsItsPostOnlyWithComponentBitFive)
{
    float* t = m_oCpnt.m_afMoveTuning;
    t[CSEnemyMove::WalkSpeed] = 2.0f;
    t[CSEnemyMove::WalkAcceleration] = 100.0f;
    t[CSEnemyMove::WalkTurnSpeed] = 100.0f;
    t[CSEnemyMove::StopDistance] = 0.05f;
    t[CSEnemyMove::SlowDownDistance] = 0.1f;
    t[CSEnemyMove::TargetWeight] = 1.0f;
    m_oCpnt.m_fStrikeWindow = 10.0f;
    for (std::uint32_t uBits :
         {IKHkSeizableEnemy::CpntGuards, IKHkSeizableEnemy::CpntGuards | IKHkSeizableEnemy::CpntKeepPost})
    {
        m_oCpnt.m_uKind = uBits;
        m_oEnemy.Restart();
        m_oEnemy.m_v3Position = {};
        m_oEnemy.m_oSquadSlot.m_v3Place = {0.0f, 0.0f, 4.0f};
        KTrioPlaceLeader(m_oHeroes, {3.0f, 0.0f, 0.0f});
        m_oEnemy.m_uEnemyFlags |= IKHkSeizableEnemy::FlagGuarding;
        Step();
        ASSERT_EQ(IKHkSeizableEnemy::StateGuarding, m_oEnemy.GetState());
        const bool bKeep = (uBits & IKHkSeizableEnemy::CpntKeepPost) != 0;
        EXPECT_EQ(bKeep, (m_oEnemy.m_uEnemyFlags & IKHkSeizableEnemy::FlagStandAndFace) != 0);
        for (int i = 0; i < 5; ++i)
            Step();
        // Where it stood facing the hero, or on its way to the squad place
        // (six frames of 0.02 s at 2 per second).
        if (bKeep)
        {
            EXPECT_EQ(0.0f, m_oEnemy.m_v3Position.z);
            EXPECT_NEAR(0.5f * 3.14159265f, m_oEnemy.m_fYaw, 1e-4f);
        }
        else
            EXPECT_NEAR(0.24f, m_oEnemy.m_v3Position.z, 1e-4f);
    }
}

namespace
{
CKSrvPathFinding* s_pSeizablePaths = nullptr;
CKServiceLife* s_pSeizableServices = nullptr;
} // namespace

// The ground step on the sample path graph (zone 0 over x -8..0, zone 1
// over x 0..8, z -4..4): off every zone the enemy goes back to where it
// was and is pinned; on a walkable cell it is unpinned, except while dazed.
TEST_F(KSeizableEnemyTest, OutsideItsSquadsZoneTheEnemyGoesBackPinnedOrIsLostWhenItWasOutsideAlready)
{
    // The squad's zone: x and z from -2 to 2, y from -1 to 1 (faces count
    // as inside).
    struct SCase
    {
        const char* m_pName;
        bool m_bZone;
        KV3d m_v3Prev, m_v3To;
        bool m_bPinned, m_bLost;
        float m_fX;
    };
    const SCase aCases[] = {
        {"inside", true, {0, 0, 0}, {1, 0, 1}, false, false, 1.0f},
        {"on a face", true, {0, 0, 0}, {2, 0, 0}, false, false, 2.0f},
        {"left it", true, {1, 0, 0}, {2.5f, 0, 0}, true, false, 1.0f},
        {"above it", true, {1, 0, 0}, {1, 1.5f, 0}, true, false, 1.0f},
        {"outside already", true, {3, 0, 0}, {3.5f, 0, 0}, false, true, 3.5f},
        {"no zone set", false, {3, 0, 0}, {3.5f, 0, 0}, false, false, 3.5f},
    };
    for (const SCase& r : aCases)
    {
        SCOPED_TRACE(r.m_pName);
        m_oSquad.m_oZone2 = CSBox{};
        if (r.m_bZone)
            m_oSquad.m_oZone2.SetFromCentre({0, 0, 0}, {2, 1, 2});
        m_oEnemy.Restart();
        KSeizableReports::s_vBeaten.clear();
        m_oEnemy.m_uEnemyFlags &= ~IKHkSeizableEnemy::FlagPinned;
        m_oEnemy.m_v3PrevPosition = r.m_v3Prev;
        m_oEnemy.m_v3Position = r.m_v3To;
        m_oEnemy.GroundStep();
        EXPECT_EQ(r.m_bPinned, (m_oEnemy.m_uEnemyFlags & IKHkSeizableEnemy::FlagPinned) != 0);
        EXPECT_EQ(r.m_bLost, (m_oEnemy.m_uEnemyFlags & IKHkSeizableEnemy::FlagOutOfPlay) != 0);
        EXPECT_EQ(r.m_bLost ? std::vector<std::int32_t>{6} : std::vector<std::int32_t>{}, KSeizableReports::s_vBeaten);
        EXPECT_EQ(r.m_fX, m_oEnemy.m_v3Position.x);
    }
    // Lost once: a later step outside reports nothing more.
    m_oEnemy.GroundStep();
    EXPECT_TRUE(KSeizableReports::s_vBeaten.empty());
    // An enemy of a group that is no squad is not confined.
    KPlainGroup oGroup;
    m_oEnemy.m_pGroup = &oGroup;
    m_oEnemy.Restart();
    m_oEnemy.m_v3PrevPosition = m_oEnemy.m_v3Position = {9, 0, 9};
    m_oEnemy.GroundStep();
    EXPECT_EQ(0u, m_oEnemy.m_uEnemyFlags & (IKHkSeizableEnemy::FlagPinned | IKHkSeizableEnemy::FlagOutOfPlay));
    m_oEnemy.m_pGroup = &m_oSquad;
    m_oSquad.m_oZone2 = CSBox{};
}

TEST_F(KSeizableEnemyTest, OffThePathGridTheEnemyGoesBackPinnedAndAWalkableCellFreesItUnlessDazed)
{
    s_pSeizablePaths =
        dynamic_cast<CKSrvPathFinding*>(oGetLegacyFactory()->Create(1, CKSrvPathFinding::ClassId));
    ASSERT_NE(nullptr, s_pSeizablePaths);
    ASSERT_EQ(1, s_pSeizablePaths->Init());
    s_pSeizableServices = dynamic_cast<CKServiceLife*>(oGetLegacyFactory()->Create(1, 1));
    ASSERT_NE(nullptr, s_pSeizableServices);
    CKYellowPages* pPages = oGetLegacyYellowPages();
    pPages->SetServiceManager(s_pSeizableServices);
    pPages->SetFindService(
        [](IKBaseClass*, int a_iClassId) -> IKBaseClass*
        {
            return a_iClassId == 1                           ? static_cast<IKBaseClass*>(s_pSeizableServices)
                   : a_iClassId == CKSrvPathFinding::ClassId ? s_pSeizablePaths
                                                             : nullptr;
        });
    pPages->SetPathFindingService(s_pSeizablePaths);
    auto pLoader = std::make_unique<CKLoadingManager>();
    pPages->SetCurrentLoadingManager(pLoader.get());
    {
        KMemBytes oBytes(oBuildLegacyLevelFile(1, 0, oLegacySamplePathGraph()));
        ASSERT_EQ(1, pLoader->ImportLevelFile(&oBytes.m_oFile, 1));
    }
    ASSERT_EQ(2, s_pSeizablePaths->GetNodeCount());

    struct SCase
    {
        KV3d m_v3To;
        bool m_bPinnedBefore, m_bDazed;
        bool m_bPinned;
        float m_fX; // where the step leaves the enemy
    };
    const SCase aCases[] = {
        {{12.0f, 0.5f, 1.0f}, false, false, true, 2.0f}, // off the grid: back, pinned
        {{3.0f, 0.5f, 1.0f}, true, false, false, 3.0f},  // walkable: unpinned
        {{3.0f, 0.5f, 1.0f}, false, true, true, 3.0f},   // walkable while dazed: pinned
    };
    for (const SCase& r : aCases)
    {
        SCOPED_TRACE(::testing::Message() << r.m_v3To.x << " " << r.m_bDazed);
        m_oEnemy.Restart();
        if (r.m_bDazed)
            m_oEnemy.ChangeState(IKHkSeizableEnemy::StateDazed);
        m_oEnemy.m_uEnemyFlags = r.m_bPinnedBefore ? m_oEnemy.m_uEnemyFlags | IKHkSeizableEnemy::FlagPinned
                                                   : m_oEnemy.m_uEnemyFlags & ~IKHkSeizableEnemy::FlagPinned;
        m_oEnemy.m_v3PrevPosition = {2.0f, 0.5f, 1.0f};
        m_oEnemy.m_v3Position = r.m_v3To;
        m_oEnemy.GroundStep();
        EXPECT_EQ(r.m_bPinned, (m_oEnemy.m_uEnemyFlags & IKHkSeizableEnemy::FlagPinned) != 0);
        EXPECT_EQ(r.m_fX, m_oEnemy.m_v3Position.x);
    }
    // A pinned enemy refuses the step of Translate.
    m_oEnemy.Translate(1.0f, 0.0f, 0.0f);
    EXPECT_EQ(3.0f, m_oEnemy.m_v3Position.x);

    s_pSeizablePaths->Clear();
    s_pSeizableServices->Clear();
    pPages->SetCurrentLoadingManager(nullptr);
    pLoader.reset();
    pPages->SetPathFindingService(nullptr);
    pPages->SetServiceManager(nullptr);
    pPages->SetFindService(nullptr);
    oGetLegacyFactory()->Destroy(s_pSeizableServices);
    oGetLegacyFactory()->Destroy(s_pSeizablePaths);
    s_pSeizableServices = nullptr;
    s_pSeizablePaths = nullptr;
}

// With the level's ground under [-20, 20] on both axes, a step past its
// edge finds no ground: the move swept from the previous position stops at
// the ground's border, at the previous height, and the enemy is blocked.
TEST_F(KSeizableEnemyTest, AStepPastTheGroundsEdgeStopsAtTheBorderBlocked)
{
    KLevelSectorTable oLevel;
    CKSrvCollision* pCollision = nullptr;
    std::unique_ptr<CKLoadingManager> pLoader;
    oGetLegacyYellowPages()->SetLevel(&oLevel);
    KLoadTestGround(oLevel, &pCollision, pLoader, -20.0f, -20.0f, 20.0f, 20.0f, 0.0f);
    m_oEnemy.m_v3PrevPosition = {19.5f, 0.0f, 1.0f};
    m_oEnemy.m_v3Position = {20.5f, 0.3f, 1.0f};
    m_oEnemy.m_bBlocked = 0;
    m_oEnemy.GroundStep();
    EXPECT_EQ(CSGroundContact::NoGround, m_oEnemy.m_oGround.m_iState);
    EXPECT_NEAR(20.0f, m_oEnemy.m_v3Position.x, 0.02f);
    EXPECT_LT(m_oEnemy.m_v3Position.x, 20.0f);
    EXPECT_EQ(0.0f, m_oEnemy.m_v3Position.y);
    EXPECT_EQ(1.0f, m_oEnemy.m_v3Position.z);
    EXPECT_EQ(1, m_oEnemy.m_bBlocked);
    // On the ground the step stands.
    m_oEnemy.m_bBlocked = 0;
    m_oEnemy.m_v3PrevPosition = {18.5f, 0.0f, 1.0f};
    m_oEnemy.m_v3Position = {19.5f, 0.0f, 1.0f};
    m_oEnemy.GroundStep();
    EXPECT_EQ(19.5f, m_oEnemy.m_v3Position.x);
    EXPECT_EQ(0, m_oEnemy.m_bBlocked);
    oGetLegacyYellowPages()->SetCollisionService(nullptr);
    oGetLegacyYellowPages()->SetLevel(nullptr);
    oGetLegacyFactory()->Destroy(pCollision);
    pLoader.reset();
}

// The three effect nodes: the defeat effect where the enemy is beaten, the
// daze effect above it in the last third of the daze, the dust while it
// runs faster than its run speed; none under a liquid surface above it.
TEST_F(KSeizableEnemyTest, TheDefeatDazeAndDustEffectsPlayWhereTheEnemyIsUnlessUnderLiquid)
{
    CParticlesNodeFx oDefeat, oDust, oDaze;
    m_oEnemy.m_pFxNodeA = &oDefeat;
    m_oEnemy.m_pFxNodeB = &oDust;
    m_oEnemy.m_pFxNodeC = &oDaze;
    // A burst: started from its own emission points.
    auto Burst = [](const CParticlesNodeFx& a_r) {
        return a_r.IsActive() && (a_r.m_uFlags & CParticlesNodeFx::FlagStartLocal) != 0;
    };

    m_oEnemy.m_v3Position = {2.0f, 0.5f, 3.0f};
    EXPECT_EQ(0, m_oEnemy.OnMessage(0x4C02, nullptr));
    EXPECT_EQ(IKHkSeizableEnemy::StateDefeated, m_oEnemy.GetState());
    EXPECT_TRUE(Burst(oDefeat));

    // Daze time 1, effect height 1.5: from 0.66 of the time on.
    m_oCpnt.m_fRecoverTime = 1.0f;
    m_oCpnt.m_fFxNodeHeight = 1.5f;
    for (const float fTimer : {0.5f, 0.7f})
    {
        oDaze.SetActive(false);
        oDaze.m_uFlags &= std::uint16_t(~CParticlesNodeFx::FlagStartLocal);
        m_oEnemy.Restart();
        m_oEnemy.m_v3Position = {4.0f, 0.0f, 1.0f};
        m_oEnemy.ChangeState(IKHkSeizableEnemy::StateDazed);
        m_oEnemy.m_u8AnimCurrent = 26;
        m_oEnemy.m_fDazeTimer = fTimer;
        m_oEnemy.m_pTime = &m_oTime.Step(0.02f);
        m_oEnemy.OnState5(CKStateTable::PhaseUpdate, 0);
        EXPECT_EQ(fTimer > 0.66f, Burst(oDaze)) << fTimer;
        EXPECT_FLOAT_EQ(fTimer + 0.02f, m_oEnemy.m_fDazeTimer);
    }

    // Run speed 2: dust at 2.5, none at 1.5 or while whirling.
    m_oCpnt.m_afMoveTuning[CSEnemyMove::RunSpeed] = 2.0f;
    struct SCase
    {
        float m_fSpeed;
        bool m_bWhirling, m_bDust;
    };
    for (const SCase& r : {SCase{2.5f, false, true}, SCase{1.5f, false, false}, SCase{2.5f, true, false}})
    {
        oDust.SetActive(false);
        oDust.m_uFlags &= std::uint16_t(~CParticlesNodeFx::FlagStartLocal);
        m_oEnemy.Restart();
        m_oEnemy.m_uEnemyFlags |= r.m_bWhirling ? IKHkSeizableEnemy::FlagWhirling : 0u;
        m_oEnemy.SetVelocity({0.0f, 0.0f, r.m_fSpeed});
        m_oEnemy.UpdateStep();
        EXPECT_EQ(r.m_bDust, Burst(oDust)) << r.m_fSpeed << r.m_bWhirling;
    }

    // A liquid surface at height 1: under it no effect plays.
    KLevelSectorTable oLevel;
    CKSrvCollision* pCollision = nullptr;
    std::unique_ptr<CKLoadingManager> pLoader;
    oGetLegacyYellowPages()->SetLevel(&oLevel);
    KLoadTestGround(oLevel, &pCollision, pLoader, -20.0f, -20.0f, 20.0f, 20.0f, 1.0f, false,
                    IKHkSeizableEnemy::GroundLiquid);
    for (const float fHeight : {0.5f, 1.5f})
    {
        oDust.SetActive(false);
        oDust.m_uFlags &= std::uint16_t(~CParticlesNodeFx::FlagStartLocal);
        m_oEnemy.Restart();
        m_oEnemy.m_v3Position = {1.0f, 1.0f, 1.0f};
        m_oEnemy.GroundStep();
        m_oEnemy.m_v3Position.y = fHeight;
        m_oEnemy.PlaceFxB();
        EXPECT_EQ(fHeight > 1.0f, Burst(oDust)) << fHeight;
    }
    oGetLegacyYellowPages()->SetCollisionService(nullptr);
    oGetLegacyYellowPages()->SetLevel(nullptr);
    oGetLegacyFactory()->Destroy(pCollision);
    pLoader.reset();
    m_oEnemy.m_pFxNodeA = m_oEnemy.m_pFxNodeB = m_oEnemy.m_pFxNodeC = nullptr;
}

// A shot of the collision service's pool meets the enemy's body volume
// (kind 3): a shot of kind 7 or 8, or with flag 0x10, knocks it away from
// the shot and defeats it; any other shot, or one on a volume of another
// kind, does nothing.
TEST_F(KSeizableEnemyTest, AHeavyShotOnTheBodyKnocksTheEnemyAwayAndDefeatsIt)
{
    CKBoundingSphere oBody;
    oBody.m_pOwner = &m_oEnemy;
    KTestReader oReader;
    oReader.m_vObjects = {&oBody};
    std::unique_ptr<CKSrvCollision, void (*)(CKSrvCollision*)> pCollision(
        dynamic_cast<CKSrvCollision*>(oGetLegacyFactory()->Create(1, CKSrvCollision::ClassId)),
        [](CKSrvCollision* a_p) { oGetLegacyFactory()->Destroy(a_p); });
    ASSERT_NE(nullptr, pCollision);
    ASSERT_EQ(1, pCollision->Init());
    oSLegacyCollisionRecord oRecord;
    oRecord.m_vGroups = {{0x100}};
    {
        KMemBytes oBytes(oLegacyCollisionServiceData(oRecord));
        oBytes.m_oFile.SetReader(&oReader);
        ASSERT_EQ(1, pCollision->Load(&oBytes.m_oFile, KSaveLevel));
    }
    ASSERT_EQ(1, pCollision->GetGroupCount());
    oGetLegacyYellowPages()->SetCollisionService(pCollision.get());
    CKDynBSphereProjectile* pShot = pCollision->AllocateProjectileVolume();
    ASSERT_NE(nullptr, pShot);
    m_oCpnt.m_fPushSpeed = 4.0f;
    struct SCase
    {
        std::uint8_t m_uBodyKind, m_uShotKind, m_uShotFlags;
        bool m_bKnocked;
    };
    const SCase aCases[] = {{3, 7, 0, true}, {1, 8, 0, true}, {3, 2, 0x10, true}, {3, 2, 0, false}, {2, 7, 0, false}};
    for (const SCase& r : aCases)
    {
        SCOPED_TRACE(::testing::Message() << int(r.m_uBodyKind) << " " << int(r.m_uShotKind) << " "
                                          << int(r.m_uShotFlags));
        m_oEnemy.Restart();
        KSeizableReports::s_vBeaten.clear();
        m_oEnemy.m_v3Position = {0.0f, 0.0f, 2.0f};
        oBody.m_uKindCode = r.m_uBodyKind;
        pShot->m_uKindCode = r.m_uShotKind;
        pShot->m_uVolumeFlags = std::uint8_t((pShot->m_uVolumeFlags & ~0x10) | r.m_uShotFlags);
        CSProjectileContactLink aHits[2];
        aHits[0].m_uSlot = 200; // no such slot
        aHits[0].m_pNext = &aHits[1];
        aHits[1].m_uSlot = 0;
        EXPECT_EQ(0, m_oEnemy.OnMessage(CKSrvCollision::MessageProjectileContacts, aHits));
        EXPECT_EQ(r.m_bKnocked, (m_oEnemy.m_uEnemyFlags & IKHkSeizableEnemy::FlagOutOfPlay) != 0);
        if (!r.m_bKnocked)
            continue;
        EXPECT_NE(0u, m_oEnemy.m_uEnemyFlags & IKHkSeizableEnemy::FlagAirborne);
        EXPECT_EQ(nullptr, m_oEnemy.m_pSlotOwner);
        EXPECT_EQ((std::vector<std::int32_t>{6}), KSeizableReports::s_vBeaten);
        // The shot at the origin: away along +z, rising 0.33 before the
        // direction is normalised.
        const KV3d v = m_oEnemy.GetVelocity();
        const float fLength = std::sqrt(1.0f + 0.33f * 0.33f);
        EXPECT_NEAR(0.0f, v.x, 1e-4f);
        EXPECT_NEAR(4.0f * 0.33f / fLength, v.y, 1e-4f);
        EXPECT_NEAR(4.0f / fLength, v.z, 1e-4f);
        m_oEnemy.m_pSlotOwner = &m_oStriker;
    }
    oGetLegacyYellowPages()->SetCollisionService(nullptr);
}

// The water effects hook's marks under a drawn enemy on a ground that asks
// for both (a liquid surface at height 1 that also takes trails): a trail
// at the contact point and a splash, on the surface when the enemy is below
// it; an undrawn enemy or a mark not allowed gives its wake back, and a
// squad member holding its post leaves no trail.
TEST_F(KSeizableEnemyTest, GroundMarksFollowADrawnEnemyAndTheSplashSitsOnTheSurfaceBelowIt)
{
    oSLegacyWaterFxRecord oFxRecord;
    oFxRecord.m_uWakeCount = 3;
    CKHkWaterFx oFx;
    {
        KMemBytes oBytes(oLegacyWaterFxData(oFxRecord));
        ASSERT_EQ(1, oFx.Load(&oBytes.m_oFile, KSaveLevel));
    }
    CNode oNode;
    m_oEnemy.m_pNode = &oNode;
    m_oEnemy.m_pFxSource = &oFx;
    m_oCpnt.m_fFxSize = 0.75f;
    KLevelSectorTable oLevel;
    CKSrvCollision* pCollision = nullptr;
    std::unique_ptr<CKLoadingManager> pLoader;
    oGetLegacyYellowPages()->SetLevel(&oLevel);
    KLoadTestGround(oLevel, &pCollision, pLoader, -20.0f, -20.0f, 20.0f, 20.0f, 1.0f, false,
                    IKHkEnemy::GroundLiquid | IKHkEnemy::GroundTrail);
    struct SCase
    {
        float m_fHeight;
        bool m_bDrawn, m_bTrailAllowed, m_bHolding;
        bool m_bSplash, m_bTrail;
        std::uint8_t m_uSplashKind;
    };
    const SCase aCases[] = {
        {1.0f, true, true, false, true, true, IKHkEnemy::WakeKindOnGround},
        {0.5f, true, true, false, true, true, IKHkEnemy::WakeKindInWater},
        {1.0f, false, true, false, false, false, 0},
        {1.0f, true, false, false, true, false, IKHkEnemy::WakeKindOnGround},
        {1.0f, true, true, true, true, false, IKHkEnemy::WakeKindOnGround},
    };
    for (const SCase& r : aCases)
    {
        SCOPED_TRACE(::testing::Message() << r.m_fHeight << r.m_bDrawn << r.m_bTrailAllowed << r.m_bHolding);
        m_oEnemy.m_v3Position = {2.0f, 1.0f, 3.0f};
        m_oEnemy.GroundStep();
        m_oEnemy.m_v3Position.y = r.m_fHeight;
        m_oEnemy.m_fYaw = 0.0f;
        m_oEnemy.SetVelocity({0.0f, 0.0f, 2.0f});
        m_oEnemy.m_uEnemyFlags &= ~(IKHkSquadSeizableEnemy::FlagMoveOrder | IKHkSquadSeizableEnemy::FlagMoveDone);
        if (r.m_bHolding)
            m_oEnemy.m_uEnemyFlags |= IKHkSquadSeizableEnemy::FlagMoveOrder;
        oNode.m_uStamp = r.m_bDrawn ? KSceneFrameCounter() : std::uint16_t(KSceneFrameCounter() + 1);
        m_oEnemy.UpdateFx(1, r.m_bTrailAllowed ? 1 : 0);
        ASSERT_EQ(r.m_bSplash, m_oEnemy.m_pFxA != nullptr);
        ASSERT_EQ(r.m_bTrail, m_oEnemy.m_pFxB != nullptr);
        if (const KSWaterWake* pSplash = m_oEnemy.m_pFxA)
        {
            EXPECT_EQ(r.m_uSplashKind, pSplash->m_u8Kind);
            EXPECT_FLOAT_EQ(1.03f, pSplash->m_vPosition.y);
            EXPECT_EQ(2.0f, pSplash->m_fSpeed);
            EXPECT_EQ(0.75f, pSplash->m_fStrength);
            EXPECT_EQ(r.m_fHeight < 1.0f ? 0.0f : 1.0f, pSplash->m_vUp.y);
        }
        if (const KSWaterWake* pTrail = m_oEnemy.m_pFxB)
        {
            EXPECT_EQ(IKHkEnemy::WakeKindTrail, pTrail->m_u8Kind);
            EXPECT_EQ(2.0f, pTrail->m_vPosition.x);
            EXPECT_EQ(1.0f, pTrail->m_vDirection.z);
        }
    }
    m_oEnemy.Deactivate();
    EXPECT_EQ(nullptr, m_oEnemy.m_pFxA);
    EXPECT_EQ(nullptr, m_oEnemy.m_pFxB);
    m_oEnemy.m_pFxSource = nullptr;
    m_oEnemy.m_pNode = nullptr;
    oGetLegacyYellowPages()->SetCollisionService(nullptr);
    oGetLegacyYellowPages()->SetLevel(nullptr);
    oGetLegacyFactory()->Destroy(pCollision);
    pLoader.reset();
}

// The shadow by the last ground probe: on ground at the contact with the
// ground's normal and the height above it; not probed this frame, under
// the node over the last placement's height; no ground, at the enemy with
// no direction.
TEST_F(KSeizableEnemyTest, TheShadowLiesOnTheGroundFollowsTheNodeUnprobedAndLiesNowhereWithoutGround)
{
    CNode oNode;
    ASSERT_NE(nullptr, oNode.GetFrame());
    m_oEnemy.m_pNode = &oNode;
    struct SCase
    {
        int m_iState;
        KV3d m_v3Point, m_v3Normal;
        float m_fHeight;
    };
    const SCase aCases[] = {
        {CSGroundContact::OnSurface, {1.0f, 0.5f, 2.0f}, {0.0f, 0.8f, 0.6f}, 1.5f},
        {CSGroundContact::FarBelow, {1.0f, 0.5f, 2.0f}, {0.0f, 0.8f, 0.6f}, 1.5f},
        {CSGroundContact::NotProbed, {4.0f, -1.0f, 5.0f}, {0.0f, 1.0f, 0.0f}, 4.0f},
        {CSGroundContact::NoGround, {1.5f, 2.0f, 2.5f}, {0.0f, 0.0f, 0.0f}, 0.0f},
    };
    for (const SCase& r : aCases)
    {
        SCOPED_TRACE(r.m_iState);
        m_oEnemy.m_v3Position = {1.5f, 2.0f, 2.5f};
        oNode.GetFrame()->m_oModel.m_vPos = {4.0f, 3.0f, 5.0f};
        m_oEnemy.m_oShadow = KSShadowRequest{};
        m_oEnemy.m_oShadow.m_afGroundPoint[1] = -1.0f;
        m_oEnemy.m_oGround.m_pMesh = nullptr;
        m_oEnemy.m_oGround.m_iState = r.m_iState;
        m_oEnemy.m_oGround.m_vPoint = {1.0f, 0.5f, 2.0f};
        m_oEnemy.m_oGround.m_vNormal = {0.0f, 0.8f, 0.6f};
        m_oEnemy.PlaceShadow();
        const KSShadowRequest& s = m_oEnemy.m_oShadow;
        EXPECT_EQ(r.m_v3Point.x, s.m_afGroundPoint[0]);
        EXPECT_EQ(r.m_v3Point.y, s.m_afGroundPoint[1]);
        EXPECT_EQ(r.m_v3Point.z, s.m_afGroundPoint[2]);
        EXPECT_EQ(r.m_v3Normal.y, s.m_afGroundNormal[1]);
        EXPECT_EQ(r.m_v3Normal.z, s.m_afGroundNormal[2]);
        EXPECT_FLOAT_EQ(r.m_fHeight, s.m_fHeight);
    }
    m_oEnemy.m_pNode = nullptr;
}

// A released enemy that has landed rolls along its node's facing at 2 /
// the roll's length per second, and takes the stun of its landing only
// once the roll has ended.
TEST_F(KSeizableEnemyTest, ALandedEnemyRollsUntilItsRollEndsThenTakesTheLandingsStun)
{
    CAnimatedNode oNode;
    ASSERT_NE(nullptr, oNode.GetFrame());
    GfxAnimation oRoll{};
    oRoll.m_fDuration = 0.5f;
    m_oEnemy.m_pNode = &oNode;
    m_oEnemy.ChangeState(IKHkSeizableEnemy::StateReleased);
    m_oEnemy.m_uEnemyFlags &= ~IKHkSeizableEnemy::FlagAirborne;
    m_oEnemy.m_pTime = &m_oTime.Step(0.02f);
    struct SCase
    {
        std::uint8_t m_uCurrent;
        float m_fTime;
        bool m_bStruck;
        float m_fZ;
    };
    // Not yet rolling (the flight's pose still shown): no roll; rolling
    // 0.02 s at 4 per second; the roll's last frame: the stun.
    for (const SCase& r : {SCase{10, 0.1f, false, 1.0f}, SCase{11, 0.1f, false, 1.08f}, SCase{11, 0.49f, true, 1.08f}})
    {
        SCOPED_TRACE(::testing::Message() << int(r.m_uCurrent) << " " << r.m_fTime);
        GfxMatrix& rModel = oNode.GetFrame()->m_oModel;
        rModel.m_vPos = {1.0f, 0.0f, 1.0f};
        oNode.m_pCurrent = &oRoll;
        oNode.m_fAnimationTime = r.m_fTime;
        m_oEnemy.m_v3Position = {1.0f, 0.0f, 1.0f};
        m_oEnemy.m_u8AnimCurrent = r.m_uCurrent;
        m_oEnemy.m_uEnemyFlags &= ~IKHkSeizableEnemy::FlagStruck;
        m_oEnemy.OnState4(CKStateTable::PhaseUpdate, 0);
        EXPECT_EQ(r.m_bStruck, (m_oEnemy.m_uEnemyFlags & IKHkSeizableEnemy::FlagStruck) != 0);
        EXPECT_EQ(r.m_bStruck ? 5 : 11, m_oEnemy.m_u8AnimRequest);
        EXPECT_NEAR(r.m_fZ, m_oEnemy.m_v3Position.z, 1e-5f);
        EXPECT_NEAR(r.m_fZ, rModel.m_vPos.z, 1e-5f);
        if (r.m_bStruck)
            EXPECT_EQ(IKHkSeizableEnemy::HitLanding, m_oEnemy.GetHitKind());
    }
    oNode.m_pCurrent = nullptr;
    m_oEnemy.m_pNode = nullptr;
}

// A moving ground carries the enemy standing on it by as much as its last
// contact moved with the ground, once however often the step runs.
TEST_F(KSeizableEnemyTest, AMovingGroundCarriesTheEnemyStandingOnItOnce)
{
    KLevelSectorTable oLevel;
    CKSrvCollision* pCollision = nullptr;
    std::unique_ptr<CKLoadingManager> pLoader;
    oGetLegacyYellowPages()->SetLevel(&oLevel);
    KLoadTestGround(oLevel, &pCollision, pLoader, -20.0f, -20.0f, 20.0f, 20.0f, 0.0f, true);
    m_oEnemy.m_v3Position = {1.0f, 0.0f, 2.0f};
    m_oEnemy.GroundStep();
    auto* pGround = dynamic_cast<CDynamicGround*>(m_oEnemy.m_oGround.m_pMesh);
    ASSERT_NE(nullptr, pGround);
    // The ground moves 0.5 along x and 0.25 up.
    pGround->m_oLocalToWorld.m_vPos = {0.5f, 0.25f, 0.0f};
    pGround->m_oWorldToLocal.m_vPos = {-0.5f, -0.25f, 0.0f};
    m_oEnemy.GroundStep();
    EXPECT_NEAR(1.5f, m_oEnemy.m_v3Position.x, 1e-5f);
    EXPECT_NEAR(0.25f, m_oEnemy.m_v3Position.y, 1e-5f);
    EXPECT_NEAR(2.0f, m_oEnemy.m_v3Position.z, 1e-5f);
    m_oEnemy.GroundStep();
    EXPECT_NEAR(1.5f, m_oEnemy.m_v3Position.x, 1e-5f);
    // A restart forgets the ground: nothing carries the enemy.
    m_oEnemy.Restart();
    m_oEnemy.m_v3Position = {1.0f, 0.25f, 2.0f};
    pGround->m_oLocalToWorld.m_vPos = {1.0f, 0.25f, 0.0f};
    pGround->m_oWorldToLocal.m_vPos = {-1.0f, -0.25f, 0.0f};
    m_oEnemy.GroundStep();
    EXPECT_NEAR(1.0f, m_oEnemy.m_v3Position.x, 1e-5f);
    oGetLegacyYellowPages()->SetCollisionService(nullptr);
    oGetLegacyYellowPages()->SetLevel(nullptr);
    oGetLegacyFactory()->Destroy(pCollision);
    pLoader.reset();
}

// A stunned enemy holds a head marker 0.4 above its node while the pool has
// one; the marker goes back when the stun ends, at a restart, a read-back,
// a deactivation and when the enemy goes away, so the pool never keeps an
// entry lent to an enemy that no longer holds it.
TEST_F(KSeizableEnemyTest, AStunnedEnemyHoldsAHeadMarkerWhileThePoolHasOneAndGivesItBack)
{
    CSDisplaySlotPool oPool(1);
    CNode oNode;
    ASSERT_NE(nullptr, oNode.GetFrame());
    oNode.GetFrame()->m_oWorld.m_vPos = {4.0f, 3.0f, 5.0f};
    GfxMatrixMarkChanged(&oNode.GetFrame()->m_oWorld);
    m_oEnemy.m_pNode = &oNode;
    m_oEnemy.m_pSlotPool = &oPool;

    KSeizableKind oOther;
    oOther.Init(0);
    oOther.m_pCpnt = &m_oCpnt;
    oOther.m_pSlotPool = &oPool;
    oOther.m_uEnemyFlags |= IKHkSeizableEnemy::FlagStunned;

    m_oEnemy.m_uEnemyFlags |= IKHkSeizableEnemy::FlagStunned;
    m_oEnemy.UpdateDisplaySlot();
    ASSERT_NE(nullptr, m_oEnemy.m_pSlot);
    EXPECT_EQ(1, oPool.GetUsed());
    const GfxVector3 v = m_oEnemy.m_pSlot->m_pMatrix->m_vPos;
    EXPECT_FLOAT_EQ(4.0f, v.x);
    EXPECT_FLOAT_EQ(3.4f, v.y);
    EXPECT_FLOAT_EQ(5.0f, v.z);
    // The marker follows the node.
    oNode.GetFrame()->m_oWorld.m_vPos = {1.0f, 0.0f, 2.0f};
    m_oEnemy.UpdateDisplaySlot();
    EXPECT_FLOAT_EQ(0.4f, m_oEnemy.m_pSlot->m_pMatrix->m_vPos.y);
    EXPECT_FLOAT_EQ(1.0f, m_oEnemy.m_pSlot->m_pMatrix->m_vPos.x);

    // The pool is used up: the other enemy goes without.
    oOther.UpdateDisplaySlot();
    EXPECT_EQ(nullptr, oOther.m_pSlot);
    // The stun ends: the marker goes back and the other takes it.
    m_oEnemy.m_uEnemyFlags &= ~IKHkSeizableEnemy::FlagStunned;
    m_oEnemy.UpdateDisplaySlot();
    EXPECT_EQ(nullptr, m_oEnemy.m_pSlot);
    EXPECT_EQ(0, oPool.GetUsed());
    oOther.UpdateDisplaySlot();
    EXPECT_NE(nullptr, oOther.m_pSlot);

    // Each way out gives the marker back.
    struct SCase
    {
        const char* m_pszWay;
        void (*m_pfnLeave)(IKHkSeizableEnemy&);
    };
    const SCase aCases[] = {
        {"restart", [](IKHkSeizableEnemy& r) { r.Restart(); }},
        {"read-back", [](IKHkSeizableEnemy& r) { r.ReadBackNode(); }},
        {"deactivation", [](IKHkSeizableEnemy& r) { r.Deactivate(); }},
    };
    for (const SCase& r : aCases)
    {
        SCOPED_TRACE(r.m_pszWay);
        oOther.m_uEnemyFlags |= IKHkSeizableEnemy::FlagStunned;
        oOther.UpdateDisplaySlot();
        ASSERT_EQ(1, oPool.GetUsed());
        r.m_pfnLeave(oOther);
        EXPECT_EQ(nullptr, oOther.m_pSlot);
        EXPECT_EQ(0, oPool.GetUsed());
    }
    {
        KSeizableKind oGone;
        oGone.Init(0);
        oGone.m_pSlotPool = &oPool;
        oGone.m_uEnemyFlags |= IKHkSeizableEnemy::FlagStunned;
        oGone.UpdateDisplaySlot();
        ASSERT_EQ(1, oPool.GetUsed());
    }
    EXPECT_EQ(0, oPool.GetUsed());
    // A named object that is no pool lends nothing.
    m_oEnemy.m_pSlotPool = &m_oStriker;
    m_oEnemy.m_uEnemyFlags |= IKHkSeizableEnemy::FlagStunned;
    m_oEnemy.UpdateDisplaySlot();
    EXPECT_EQ(nullptr, m_oEnemy.m_pSlot);
    m_oEnemy.m_pSlotPool = nullptr;
    m_oEnemy.m_pNode = nullptr;
}
