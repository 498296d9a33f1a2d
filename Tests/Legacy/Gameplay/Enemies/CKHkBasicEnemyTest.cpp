/*
 * Drives a basic enemy and its leader variant through state choice, attacks, strikes, armour, daze
 * and orders, with no level loaded. A common fixture wires both soldiers to one squad, one
 * component and one attack volume, and places a hero for them to fight. Some tests run whole
 * frames through the fixture's Step, while others write fields directly and call a single handler
 * to isolate one decision. The enemy and legacy game layers are global and outlive a test, so
 * whatever is put into them has to be taken out again. Table-driven tests reuse the same soldier
 * from row to row and therefore reset what the previous row left behind.
 */
#include "Legacy/Gameplay/Enemies/CKHkBasicEnemy.h"
#include "../KMecaTestHelpers.h"
#include "../KTrioTestHero.h"
#include "Legacy/Graphics/GfxTestEngine.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Gameplay/Enemies/CKEnemyCpnt.h"
#include "Legacy/Gameplay/Enemies/CKGrpSquad.h"
#include "Legacy/Gameplay/Enemies/CKHkEnemyLife.h"
#include "Legacy/Gameplay/Enemies/KEnemyGameLayer.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Scene/CNode.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// GoogleTest builds a new fixture for each test, so members start fresh; only the global layers
// and the yellow pages need explicit setup and cleanup.
class KBasicEnemyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        KGetEnemyGameLayer() = KEnemyGameLayer{};
        // The leader stands on a node of its own (nodes have frames while the
        // graphics library runs).
        m_pEngine = std::make_unique<GfxStartedEngine>();
        m_pLeader = std::make_unique<KTrioTestLeader>(m_oHeroes);
        m_oManager.SetLevelObject(1, &m_oHeroes);
        oGetLegacyYellowPages()->SetGameManager(&m_oManager);
        // Armour cases are written against this maximum: 8 hit points mean a share of 0.8.
        m_oCpnt.m_u8MaxHitPoints = 10;
        m_oCpnt.m_fAttackRange = 2.0f;
        m_oCpnt.m_fAttackTime = 1.0f;
        // Lies between the last hit time, 0.875, and the 0.9375 sample of the strike test, which
        // is thus past the end of the attack.
        m_oCpnt.m_fAttackEnd = 0.9f;
        m_oCpnt.m_fGuardRadius = 5.0f;
        // Hit times are exact binary fractions, so the strike test can check equality with a frame
        // time without rounding.
        m_oCpnt.m_afHitTime[0] = 0.25f;
        m_oCpnt.m_afHitTime[1] = 0.5f;
        m_oCpnt.m_afHitTime[2] = 0.75f;
        m_oCpnt.m_afHitTime[3] = 0.875f;
        // The move block points into the component's own tuning array, so the values written below
        // through that array are the ones it reads.
        m_oCpnt.m_oMove.m_pTuning = m_oCpnt.m_afMoveTuning;
        m_oCpnt.m_afMoveTuning[CSEnemyMove::WalkTurnSpeed] = 100.0f;
        m_oCpnt.m_afMoveTuning[CSEnemyMove::StopDistance] = 0.1f;
        // The casts give both entries one pointer type, which a braced list in a range-for needs.
        // Both soldiers share the component, so a test that changes its tuning changes it for
        // both.
        for (CKHkBasicEnemy* p :
             {static_cast<CKHkBasicEnemy*>(&m_oEnemy), static_cast<CKHkBasicEnemy*>(&m_oLeader)})
        {
            p->m_pGroup = &m_oSquad;
            p->m_pCpnt = &m_oCpnt;
            p->m_pAttackVolume = &m_oVolume;
            p->Init(0);
            p->Restart();
        }
        KTrioPlaceLeader(m_oHeroes, {1.0f, 0.0f, 0.0f});
    }
    void TearDown() override
    {
        oGetLegacyYellowPages()->SetGameManager(nullptr);
        KGetEnemyGameLayer() = KEnemyGameLayer{};
        // Reverse order of SetUp: the leader's node depends on the running graphics library, so
        // the leader goes before the engine.
        m_pLeader.reset();
        m_pEngine.reset();
    }
    void Step(CKHkBasicEnemy& a_rEnemy, float a_fDt = 0.02f)
    {
        // The time has to be advanced and attached before the update, which takes its frame length
        // from it.
        a_rEnemy.m_pTime = &m_oTime.Step(a_fDt);
        a_rEnemy.UpdateStep();
    }

    KMecaTestManager m_oManager;
    CKGrpTrio m_oHeroes;
    std::unique_ptr<GfxStartedEngine> m_pEngine;
    std::unique_ptr<KTrioTestLeader> m_pLeader;
    CKGrpSquad m_oSquad;
    CKBasicEnemyCpnt m_oCpnt;
    CKBoundingSphere m_oVolume;
    CKHkBasicEnemy m_oEnemy;
    CKHkBasicEnemyLeader m_oLeader;
    KMecaTestTime m_oTime;
};
} // namespace

TEST_F(KBasicEnemyTest, TheFactoryMakesBothAndTheirKindsLeaveOutTheSquadEnemy)
{
    for (std::uint16_t uClass : {std::uint16_t(93), std::uint16_t(148)})
    {
        IKBaseClass* p = oGetLegacyFactory()->Create(2, uClass);
        // An assertion that leaves the test here keeps a null result from being dereferenced
        // below.
        ASSERT_NE(nullptr, p) << uClass;
        for (std::uint32_t uWord : {5954u, 5890u, 5378u, 5122u, 2u, 12u})
            EXPECT_TRUE(p->IsKindOf(uWord)) << uWord;
        EXPECT_FALSE(p->IsKindOf(5634u));
        // Tells the two classes apart: 148 answers to this word and 93 must not.
        EXPECT_EQ(uClass == 148, p->IsKindOf(9474u));
        oGetLegacyFactory()->Destroy(p);
    }
}

TEST_F(KBasicEnemyTest, AHeroWithinRangeIsAttackedBelowAHeightOfOne)
{
    // The limit is strict on both sides: 0.99 above or below is attacked, exactly 1 is not. The
    // hero stays 1 away horizontally, at most about 1.41 in all, so the range of 2 never decides a
    // row.
    const struct
    {
        float m_fHeight;
        bool m_bAttacked;
    } aCases[] = {{0.99f, true}, {1.0f, false}, {-0.99f, true}, {-1.0f, false}};
    for (const auto& r : aCases)
    {
        // An attacked row leaves one attacker counted and the token held; without this reset the
        // next row, which expects a count of 0, would fail.
        KGetEnemyGameLayer().m_i32Attackers = 0;
        m_oEnemy.m_bAttackToken = 0;
        m_oEnemy.m_u8AnimRequest = 0;
        m_oEnemy.m_fAttackClock = 0.0f;
        KTrioPlaceLeader(m_oHeroes, {1.0f, r.m_fHeight, 0.0f});
        Step(m_oEnemy);
        // Attacking is not a state of its own: the soldier stays in state 0 and only its animation
        // request and the attacker count change.
        EXPECT_EQ(0, m_oEnemy.GetState());
        EXPECT_EQ(r.m_bAttacked ? CKHkBasicEnemy::AnimCharge : CKHkBasicEnemy::AnimIdle,
                  m_oEnemy.m_u8AnimRequest)
            << r.m_fHeight;
        EXPECT_EQ(r.m_bAttacked ? 1 : 0, KGetEnemyGameLayer().m_i32Attackers) << r.m_fHeight;
    }
}

TEST_F(KBasicEnemyTest, TheAttackerLimitStopsCountedEnemiesWithoutToken)
{
    KEnemyGameLayer& rLayer = KGetEnemyGameLayer();
    // Indexed by enemy kind: kind 0 counts towards the limit, kind 1 does not. Kinds 7 and -1 fall
    // outside the two entries and are held to the limit like a counted one.
    const std::uint8_t au8Counted[] = {1, 0};
    rLayer.m_pKindCounted = au8Counted;
    rLayer.m_i32KindCount = 2;
    // Fills the count exactly to the limit, so reaching it is already enough to refuse a further
    // attacker.
    rLayer.m_i32Attackers = rLayer.m_ai32AttackerLimit[1];
    const struct
    {
        std::int32_t m_iKind;
        bool m_bAttacks;
    } aCases[] = {{0, false}, {1, true}, {7, false}, {-1, false}};
    for (const auto& r : aCases)
    {
        m_oEnemy.m_iEnemyIndex = r.m_iKind;
        m_oEnemy.m_u8AnimRequest = 0;
        EXPECT_EQ(r.m_bAttacks, m_oEnemy.MayAttack()) << r.m_iKind;
    }
    // An enemy already attacking goes on.
    m_oEnemy.m_iEnemyIndex = 0;
    m_oEnemy.m_u8AnimRequest = CKHkBasicEnemy::AnimCharge;
    Step(m_oEnemy);
    EXPECT_EQ(CKHkBasicEnemy::AnimCharge, m_oEnemy.m_u8AnimRequest);
}

TEST_F(KBasicEnemyTest, AHitTimeCrossedBetweenFramesStrikesOnce)
{
    CAnimatedNode oNode;
    m_oEnemy.m_pNode = &oNode;
    m_oEnemy.m_u8AnimRequest = CKHkBasicEnemy::AnimStrike;
    // One step serves all samples: the handler sees the same 0.0625 frame length each time while
    // the animation time is set by hand.
    m_oEnemy.m_pTime = &m_oTime.Step(0.0625f);
    std::vector<float> vSwitchedOn;
    // Times t with p = t - 0.0625: 0.28125 crosses 0.25; 0.3125 has p =
    // 0.25 (equal: not crossed again); past the end the volume is off.
    for (float t : {0.1875f, 0.28125f, 0.3125f, 0.375f, 0.53125f, 0.9375f})
    {
        oNode.m_fAnimationTime = t;
        // Cleared before each call, so a set flag can only come from that call and not from an
        // earlier hit.
        m_oVolume.m_uVolumeFlags &= std::uint8_t(~IKBoundingVolume::FlagPairs);
        m_oEnemy.OnState0(CKStateTable::PhaseUpdate, 0);
        if (m_oVolume.m_uVolumeFlags & IKBoundingVolume::FlagPairs)
            vSwitchedOn.push_back(t);
    }
    // 0.53125 crosses 0.5, as its frame began at 0.46875. The samples skip from 0.53125 to 0.9375,
    // so 0.75 is never crossed within a frame.
    EXPECT_EQ((std::vector<float>{0.28125f, 0.53125f}), vSwitchedOn);
    // The node is local to the test while the soldier belongs to the fixture, so the link is cut
    // before the node goes.
    m_oEnemy.m_pNode = nullptr;
}

TEST_F(KBasicEnemyTest, ArmourShowsOnePieceByTheShareOfHitPoints)
{
    CNode aPieces[3];
    // With three pieces, 8 of 10 points still show level 0, 7 and 5 show level 1, and 4 shows
    // level 2. With two pieces the only change falls between 6 and 5.
    const struct
    {
        int m_iHitPoints;
        bool m_bThreePieces;
        int m_iLevel;
    } aCases[] = {{10, true, 0}, {8, true, 0},  {7, true, 1},  {5, true, 1}, {4, true, 2},
                  {0, true, 2},  {6, false, 0}, {5, false, 1}, {1, false, 1}};
    for (const auto& r : aCases)
    {
        for (int i = 0; i < 3; ++i)
            m_oEnemy.m_apBodyPiece[i] = i < 2 || r.m_bThreePieces ? &aPieces[i] : nullptr;
        m_oEnemy.m_u8HitPoints = std::uint8_t(r.m_iHitPoints);
        m_oEnemy.UpdateArmour();
        for (int i = 0; i < 3; ++i)
        {
            if (m_oEnemy.m_apBodyPiece[i])
            {
                // Exactly the piece of the current level is visible; the others must carry the
                // hidden flag, including one shown by the previous row.
                EXPECT_EQ(i == r.m_iLevel, !(aPieces[i].m_uFlags & CSGLeaf::FlagHidden))
                    << r.m_iHitPoints << " " << i;
            }
        }
    }
    // A kind whose maximum is 0 stays at level 0.
    m_oCpnt.m_u8MaxHitPoints = 0;
    m_oEnemy.m_u8HitPoints = 0;
    EXPECT_EQ(0, m_oEnemy.ArmourLevel());
    for (CSGLeaf*& p : m_oEnemy.m_apBodyPiece)
        p = nullptr;
}

TEST_F(KBasicEnemyTest, SquadWordLowBitsChooseTheGuardStates)
{
    // Bit 15 wins over everything and gives 5; bit 25 comes next and gives 7; otherwise words 3, 4
    // and 5 give 9, 10 and 8, and 0 and 1 give 0. The last row goes in with bit 25 set, which the
    // check after the loop relies on: choosing a state also changes the flags.
    const struct
    {
        std::uint32_t m_uWord;
        std::uint32_t m_uFlags;
        std::uint8_t m_uState;
    } aCases[] = {{0, 0, 0},       {3, 0, 9},       {4, 0, 10},      {5, 0, 8},
                  {1, 0, 0},       {0, 1u << 25, 7}, {2, 1u << 25, 7}, {0, 1u << 15, 5},
                  {3, 1u << 15, 5}, {4, 1u << 15, 5}, {5, 1u << 15, 5}, {6, 1u << 15, 5},
                  {2, (1u << 25) | (1u << 15), 5}};
    for (const auto& r : aCases)
    {
        m_oEnemy.m_uSquadWord = r.m_uWord;
        // Replaces just the two tested bits and keeps the soldier's other flags.
        m_oEnemy.m_uEnemyFlags = (m_oEnemy.m_uEnemyFlags & ~((1u << 25) | (1u << 15))) | r.m_uFlags;
        EXPECT_EQ(r.m_uState, m_oEnemy.ChooseState()) << r.m_uWord << " " << r.m_uFlags;
    }
    // A squad move order with an order in the word is consumed.
    EXPECT_EQ(0u, m_oEnemy.m_uEnemyFlags & (1u << 25));
}

// Dazed, the soldier stands in its daze under every guard order until the
// daze time has run, then goes back to the state of its order, its daze
// over.
TEST_F(KBasicEnemyTest, ADazedSoldierRunsItsDazeOutUnderEveryGuardOrder)
{
    m_oCpnt.m_fRecoverTime = 0.1f;
    const struct
    {
        std::uint32_t m_uOrder;
        std::uint8_t m_uGuardState;
    } aCases[] = {{0, 0}, {3, 9}, {4, 10}, {5, 8}, {1, 0}, {7, 0}};
    for (const auto& r : aCases)
    {
        SCOPED_TRACE(::testing::Message() << "order " << r.m_uOrder);
        m_oEnemy.Restart();
        m_oEnemy.m_uSquadWord = r.m_uOrder;
        // Far outside the guard radius of 5 and the attack range of 2, so no fight disturbs the
        // sequence of states.
        KTrioPlaceLeader(m_oHeroes, {20.0f, 0.0f, 0.0f});
        Step(m_oEnemy);
        m_oEnemy.m_uEnemyFlags |= IKHkSeizableEnemy::FlagDazed;
        std::vector<int> vStates;
        // Twenty steps of 0.02 make 0.4 s, well beyond the 0.1 s daze, leaving time to see the
        // guard state hold afterwards.
        for (int i = 0; i < 20; ++i)
        {
            Step(m_oEnemy);
            // Records a state only when it changes, so order 3 must give exactly the daze and then
            // 9, however many frames each lasts.
            if (vStates.empty() || vStates.back() != m_oEnemy.GetState())
                vStates.push_back(m_oEnemy.GetState());
        }
        EXPECT_EQ((std::vector<int>{IKHkSeizableEnemy::StateDazed, r.m_uGuardState}), vStates);
        EXPECT_EQ(0u, m_oEnemy.m_uEnemyFlags & IKHkSeizableEnemy::FlagDazed);
    }
}

TEST_F(KBasicEnemyTest, ALeaderGivesOrdersOnlyFromItsGuardStates)
{
    const struct
    {
        std::uint8_t m_uState;
        bool m_bOrdered;
    } aCases[] = {{0, true}, {2, false}, {7, true}, {9, true}, {4, false}};
    for (const auto& r : aCases)
    {
        m_oLeader.m_uEnemyFlags &= ~CKHkBasicEnemyLeader::FlagOrder;
        m_oLeader.m_u8Order = CKHkBasicEnemyLeader::NoOrder;
        // Set directly, without running any enter or leave phase, so only the message handler's
        // own check of the state is tested.
        m_oLeader.m_oStates.m_uCurrent = r.m_uState;
        // The answer is 0 whether the order is taken or refused; only the order field tells the
        // difference.
        EXPECT_EQ(0, m_oLeader.OnMessage(0x4D13, nullptr));
        EXPECT_EQ(r.m_bOrdered ? 1 : CKHkBasicEnemyLeader::NoOrder, m_oLeader.m_u8Order) << int(r.m_uState);
    }
    m_oLeader.m_oStates.m_uCurrent = 0;
    m_oLeader.OnMessage(0x4D14, nullptr);
    EXPECT_EQ(CKHkBasicEnemyLeader::StateOrder, m_oLeader.ChooseState());
    // The order ends with its animation (no node: at once).
    m_oLeader.ChangeState(CKHkBasicEnemyLeader::StateOrder);
    m_oLeader.m_pTime = &m_oTime.Step(0.02f);
    m_oLeader.OnOrderState(CKStateTable::PhaseUpdate, 11);
    EXPECT_EQ(CKHkBasicEnemyLeader::NoOrder, m_oLeader.m_u8Order);
    EXPECT_EQ(0, m_oLeader.ChooseState());
}

// The post guard attacks only from its post: 0.2 from it counts as there,
// 0.21 walks back first; guard orders 1, 2, 6 and 7 guard as order 0.
TEST_F(KBasicEnemyTest, ThePostGuardAttacksWithinAFifthOfItsPostAndOtherOrdersGuardAsOrderZero)
{
    // The hero is at most about 1.02 from the soldier in these rows, always within attack range,
    // so the distance to the post alone decides whether it charges.
    const struct
    {
        float m_fFromPost;
        std::uint32_t m_uOrder;
        bool m_bCharges;
    } aCases[] = {{0.2f, 0, true}, {0.21f, 0, false}, {0.0f, 1, true}, {0.0f, 2, true},
                  {0.0f, 6, true}, {0.0f, 7, true},   {0.21f, 6, false}};
    for (const auto& r : aCases)
    {
        KGetEnemyGameLayer().m_i32Attackers = 0;
        m_oEnemy.m_bAttackToken = 0;
        m_oEnemy.m_u8AnimRequest = 0;
        m_oEnemy.m_fAttackClock = 0.0f;
        m_oEnemy.m_uSquadWord = r.m_uOrder;
        m_oEnemy.m_oSquadSlot.m_v3Place = {0.0f, 0.0f, 0.0f};
        m_oEnemy.m_v3Position = {0.0f, 0.0f, -r.m_fFromPost};
        KTrioPlaceLeader(m_oHeroes, {1.0f, 0.0f, 0.0f});
        Step(m_oEnemy);
        EXPECT_EQ(0, m_oEnemy.GetState()) << r.m_fFromPost << " " << r.m_uOrder;
        EXPECT_EQ(r.m_bCharges, m_oEnemy.m_u8AnimRequest == CKHkBasicEnemy::AnimCharge)
            << r.m_fFromPost << " " << r.m_uOrder;
    }
}

namespace
{
// At namespace scope because the hook is a plain function pointer: a lambda converts to one only
// if it captures nothing.
std::vector<void*> s_vEffectsActivated;
} // namespace

// A strike's first frame asks the game layer once to activate the effect of
// the soldier's engine mirror; a soldier without a mirror asks nothing.
TEST_F(KBasicEnemyTest, TheStrikeActivatesTheMirrorsEffectOnceOnItsFirstFrame)
{
    s_vEffectsActivated.clear();
    KGetLegacyGameLayer().m_pfnActivateEntityEffect = [](void* a_p) { s_vEffectsActivated.push_back(a_p); };
    // Only the address matters: it stands as the mirror and is compared with what the hook
    // received.
    int iMirror = 0;
    for (void* pMirror : {static_cast<void*>(&iMirror), static_cast<void*>(nullptr)})
    {
        s_vEffectsActivated.clear();
        m_oEnemy.m_pEntityCpnt = pMirror;
        m_oEnemy.m_u8AnimRequest = 0;
        m_oEnemy.m_fAttackClock = 0.0f;
        m_oEnemy.m_v3Position = {};
        m_oEnemy.m_oSquadSlot.m_v3Place = {};
        KTrioPlaceLeader(m_oHeroes, {1.0f, 0.0f, 0.0f});
        // Up to the end of the first strike (its animation plays out at
        // once without a node): one request.
        int iStrikeFrames = 0;
        // A limit of 80 frames, 4 s in all, makes a strike that never comes fail the count below
        // instead of looping forever.
        for (int i = 0; i < 80; ++i)
        {
            Step(m_oEnemy, 0.05f);
            const bool bStriking = m_oEnemy.m_u8AnimRequest == CKHkBasicEnemy::AnimStrike;
            iStrikeFrames += bStriking;
            // Stops at the first frame after the strike, so a second attack cannot add another
            // request.
            if (iStrikeFrames > 0 && !bStriking)
                break;
        }
        EXPECT_EQ(1, iStrikeFrames);
        EXPECT_EQ(pMirror ? std::vector<void*>{pMirror} : std::vector<void*>{}, s_vEffectsActivated);
    }
    m_oEnemy.m_pEntityCpnt = nullptr;
    // TearDown does not reset this layer, so a hook left here would still be called in later
    // tests.
    KGetLegacyGameLayer().m_pfnActivateEntityEffect = nullptr;
}
