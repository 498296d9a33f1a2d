/*
 * Runs an enemy's state machine through its life object and checks which states are left and
 * entered, when the enemy counts as lost or beaten, what its messages answer and how its component
 * records load. A step advances the fixture's clock and hands it to the life's update, which
 * drives the hook. Results come back as call lists in the test classes, as messages recorded by
 * the squad, and as static lists filled by callbacks of the global enemy layer. That layer and
 * those lists outlive a test, so they are set afresh for each one. The component tests use no
 * fixture and load byte records.
 */
#include "../KMecaTestHelpers.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KFileTestHelpers.h"
#include "Legacy/Gameplay/Enemies/CKEnemyCpnt.h"
#include "Legacy/Gameplay/Enemies/CKGrpSquad.h"
#include "Legacy/Gameplay/Enemies/CKHkEnemyLife.h"
#include "Legacy/Gameplay/Enemies/IKHkSeizableEnemy.h"
#include "Legacy/Gameplay/Enemies/KEnemyGameLayer.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// A squad member whose states record their calls.
class KTestEnemy : public IKHkSquadSeizableEnemy
{
public:
    int GetClassId() const override { return 251; }
    // Hands the state machine whatever stands in m_u8Choice, so a test asks for a switch by
    // setting the field before a step.
    std::uint8_t ChooseState() override { return m_u8Choice; }
    int OnState0(int a_iPhase, int a_iArgument) override { return Log(0, a_iPhase, a_iArgument); }
    int OnState1(int a_iPhase, int a_iArgument) override { return Log(1, a_iPhase, a_iArgument); }
    int OnState2(int a_iPhase, int a_iArgument) override { return Log(2, a_iPhase, a_iArgument); }
    void UpdateArmour() override { ++m_iArmour; }

    // Writes an entry for entering and for leaving but none for an update, so an empty list means
    // that no switch took place. A leaving state gets the state that follows as its argument, an
    // entering one the state before it: going from 0 to 1 gives "leave 0(1)", then "enter 1(0)".
    int Log(int a_iState, int a_iPhase, int a_iArgument)
    {
        if (a_iPhase != CKStateTable::PhaseUpdate)
            m_vCalls.push_back(std::string(a_iPhase == CKStateTable::PhaseEnter ? "enter " : "leave ") +
                               std::to_string(a_iState) + "(" + std::to_string(a_iArgument) + ")");
        // The answer counts in the update phase: a negative m_iAnswer keeps the handler's own
        // state, another value names the state to go to.
        return a_iPhase == CKStateTable::PhaseUpdate ? m_iAnswer < 0 ? a_iState : m_iAnswer : a_iState;
    }

    std::uint8_t m_u8Choice = 0;
    int m_iAnswer = -1;
    int m_iArmour = 0;
    std::vector<std::string> m_vCalls;
};

// A squad that records the messages of its members.
class KTestSquad : public CKGrpSquad
{
public:
    // Doesn't call the base class, so the squad's own reaction is left out and the sender gets 0
    // for each message.
    int OnMessage(int a_iMessage, void*) override
    {
        m_vMessages.push_back(a_iMessage);
        return 0;
    }
    std::vector<int> m_vMessages;
};

// Receives the reports of the enemy layer. The functions are handed over by address without an
// object, so they and their lists have to be static.
struct KEnemyReports
{
    static inline std::vector<std::int32_t> s_vLost;
    static inline std::vector<std::int32_t> s_vBeaten;
    static void Lost(std::int32_t a_i) { s_vLost.push_back(a_i); }
    static void Beaten(std::int32_t a_i) { s_vBeaten.push_back(a_i); }
};

class KEnemyBasesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Static lists keep their contents from one test to the next; an index reported earlier
        // would otherwise be counted again.
        KEnemyReports::s_vLost.clear();
        KEnemyReports::s_vBeaten.clear();
        KGetEnemyGameLayer().m_pfnEnemyLost = &KEnemyReports::Lost;
        KGetEnemyGameLayer().m_pfnEnemyBeaten = &KEnemyReports::Beaten;
        m_oCpnt.m_u8MaxHitPoints = 3;
        // The lost and beaten callbacks receive this index, which is why the tests look for a 4 in
        // the lists.
        m_oEnemy.m_iEnemyIndex = 4;
        m_oEnemy.m_pGroup = &m_oSquad;
    }
    // Puts a default layer back, so that no callback of this fixture stays installed in the global
    // object.
    void TearDown() override { KGetEnemyGameLayer() = KEnemyGameLayer{}; }

    // Step of the clock returns a reference to the clock itself, so the life gets the address of
    // m_oTime; a test below compares it with the hook's m_pTime.
    void Step(float a_fDelta = 0.02f) { m_oLife.Update(&m_oTime.Step(a_fDelta)); }

    KTestSquad m_oSquad;
    KTestEnemy m_oEnemy;
    CKBasicEnemyCpnt m_oCpnt;
    CKHkEnemyLife m_oLife;
    KMecaTestTime m_oTime;
};
} // namespace

TEST_F(KEnemyBasesTest, AResetLeavesACurrentStateWithZeroBeforeEnteringStateZero)
{
    // A first reset has no state to leave: the list holds an entry alone, with 255 in the place of
    // a former state.
    m_oEnemy.Init(0);
    EXPECT_EQ((std::vector<std::string>{"enter 0(255)"}), m_oEnemy.m_vCalls);
    m_oEnemy.ChangeState(2);
    // Drops the entries of the switch to 2, so that the list shows what the second reset does by
    // itself.
    m_oEnemy.m_vCalls.clear();
    m_oEnemy.Init(0);
    EXPECT_EQ((std::vector<std::string>{"leave 2(0)", "enter 0(2)"}), m_oEnemy.m_vCalls);
    EXPECT_EQ(8, m_oEnemy.m_oStates.m_uCount);
    EXPECT_EQ(0.2f, m_oEnemy.m_oProbe.m_fTolerance1);
    EXPECT_EQ(2.0f, m_oEnemy.m_oProbe.m_fTolerance2);
    EXPECT_EQ(CSGroundContact::NoGround, m_oEnemy.m_oGround.m_iState);
}

TEST_F(KEnemyBasesTest, TheLifeRunsTheEnemyOnlyWithAComponentAndBitFourReentersTheState)
{
    m_oLife.m_pHook = &m_oEnemy;
    m_oEnemy.Init(0);
    m_oEnemy.m_vCalls.clear();
    m_oEnemy.m_u8Choice = 1;
    // State 1 is already wanted here, yet without a component the update stores the clock in the
    // hook and goes no further.
    Step();
    EXPECT_EQ(&m_oTime, m_oEnemy.m_pTime);
    EXPECT_TRUE(m_oEnemy.m_vCalls.empty());
    m_oEnemy.m_pCpnt = &m_oCpnt;
    Step();
    EXPECT_EQ((std::vector<std::string>{"leave 0(1)", "enter 1(0)"}), m_oEnemy.m_vCalls);
    m_oEnemy.m_vCalls.clear();
    // The choice is still 1 and state 1 is current, so nothing is left or entered.
    Step();
    EXPECT_TRUE(m_oEnemy.m_vCalls.empty());
    // The flag makes the update leave and enter the same state once and is cleared by it; if it
    // stayed set, the state would start again at each step.
    m_oEnemy.m_uEnemyFlags |= IKHkEnemy::FlagReenter;
    Step();
    EXPECT_EQ((std::vector<std::string>{"leave 1(1)", "enter 1(1)"}), m_oEnemy.m_vCalls);
    EXPECT_EQ(0u, m_oEnemy.m_uEnemyFlags & IKHkEnemy::FlagReenter);
    // A handler's answer switches at once.
    m_oEnemy.m_vCalls.clear();
    m_oEnemy.m_iAnswer = 2;
    // ChooseState still asks for 1, the current state, so the switch to 2 comes from the handler's
    // return value and is finished within this one step.
    Step();
    EXPECT_EQ((std::vector<std::string>{"leave 1(2)", "enter 2(1)"}), m_oEnemy.m_vCalls);
}

TEST_F(KEnemyBasesTest, AnEnemyStuckPastTenSecondsIsReportedLostOnceNotBeaten)
{
    m_oLife.m_pHook = &m_oEnemy;
    m_oEnemy.Init(0);
    m_oEnemy.m_pCpnt = &m_oCpnt;
    m_oEnemy.m_u8PathFollow = 1;
    // 1/16 is exact in binary, so 160 steps add up to exactly 10.0 and the comparison below needs
    // no tolerance.
    for (int i = 0; i < 160; ++i)
        Step(0.0625f);
    EXPECT_EQ(10.0f, m_oEnemy.m_fStuckTime);
    // The limit itself is still allowed: at 10.0 nothing is reported. The next step brings the
    // time to about 10.02 and reports the enemy, and the step after it must add no second entry.
    EXPECT_TRUE(KEnemyReports::s_vLost.empty());
    Step(0.02f);
    Step(0.02f);
    EXPECT_EQ((std::vector<std::int32_t>{4}), KEnemyReports::s_vLost);
    EXPECT_TRUE(KEnemyReports::s_vBeaten.empty());
    EXPECT_NE(0u, m_oEnemy.m_uEnemyFlags & IKHkEnemy::FlagLost);
    // Neither following nor blocked: the time starts again.
    m_oEnemy.m_u8PathFollow = 0;
    Step();
    EXPECT_EQ(0.0f, m_oEnemy.m_fStuckTime);
}

// A squad member of the plain seizable behaviour.
class KPlainSeizable : public IKHkSquadSeizableEnemy
{
public:
    int GetClassId() const override { return 253; }
    void UpdateArmour() override { ++m_iArmour; }
    int m_iArmour = 0;
};

// Plays three strikes against three hit points, with the enemy's states left as the library has
// them, and follows the count frame by frame up to the defeat and its reports.
TEST_F(KEnemyBasesTest, APunchComboBeatsTheEnemyOneHitPointPerStrike)
{
    KPlainSeizable oEnemy;
    oEnemy.m_iEnemyIndex = 4;
    oEnemy.m_pGroup = &m_oSquad;
    m_oLife.m_pHook = &oEnemy;
    oEnemy.Init(0);
    oEnemy.m_pCpnt = &m_oCpnt;
    // Each strike stuns for 0.1 s.
    m_oCpnt.m_fSeizeTuneB = 0.1f;
    // Restart fills the hit points from the component's maximum of 3, so the component has to be
    // attached before this call.
    oEnemy.Restart();
    ASSERT_EQ(3, oEnemy.m_u8HitPoints);
    // In spite of the variable's name this is an enemy; it owns the punch zone that must do no
    // harm.
    KTestEnemy oHero;
    struct KHeroHook : IKHook
    {
        void Clear() override {}
        int GetClassId() const override { return 252; }
        int DeclareSave(int) override { return 1; }
        int Save(IKFile*, int) override { return 1; }
        int Load(IKFile*, int) override { return 1; }
    } oPuncher;
    CKBoundingSphere oBody, oFist, oOtherBody;
    oBody.m_pOwner = &oEnemy;
    oFist.m_pOwner = &oPuncher;
    oFist.m_uKindCode = IKHkSeizableEnemy::PunchZoneKind;
    // Another enemy's punch zone does not hurt.
    oOtherBody.m_pOwner = &oHero;
    oOtherBody.m_uKindCode = IKHkSeizableEnemy::PunchZoneKind;
    CSCollisionPair oPair, oEnemyPair;
    // The beaten enemy's body is second in this pair and first in the other one, so the handler
    // meets it on both sides.
    oPair.m_pFirst = &oFist;
    oPair.m_pSecond = &oBody;
    oEnemyPair.m_pFirst = &oBody;
    oEnemyPair.m_pSecond = &oOtherBody;
    CSPairContactLink oLink, oEnemyLink;
    oLink.m_pPair = &oPair;
    oEnemyLink.m_pPair = &oEnemyPair;
    // Frames: a contact that goes on over two frames counts once; the hit
    // point goes at the next update, when the strike's reaction starts.
    const std::vector<int> vContacts = {0, 1, 8, 16};
    // Each frame updates first and sends its contacts afterwards, so a strike of frame i shows at
    // i + 1. The contact of frame 0 takes 3 to 2 at frame 1, the one of frame 8 takes 2 to 1 at
    // frame 9, and the one of frame 16 takes 1 to 0 at frame 17. The contact of frame 1 goes on
    // from frame 0 and costs nothing.
    for (int i = 0; i < 18; ++i)
    {
        Step();
        const int iHitPoints = i == 0 ? 3 : i <= 8 ? 2 : i <= 16 ? 1 : 0;
        EXPECT_EQ(iHitPoints, oEnemy.m_u8HitPoints) << i;
        // Sent in every frame, so a single counted hit from the other enemy would upset the hit
        // points expected in a later frame.
        EXPECT_EQ(0, oEnemy.OnMessage(0x0300, &oEnemyLink));
        if (std::find(vContacts.begin(), vContacts.end(), i) != vContacts.end())
            oEnemy.OnMessage(0x0300, &oLink);
    }
    EXPECT_EQ(3, oEnemy.m_iArmour);
    EXPECT_TRUE(oEnemy.IsBeaten());
    EXPECT_EQ(IKHkSeizableEnemy::StateDefeated, oEnemy.GetState());
    EXPECT_EQ((std::vector<std::int32_t>{4}), KEnemyReports::s_vBeaten);
    EXPECT_TRUE(KEnemyReports::s_vLost.empty());
    // The order is checked as well as the number: 0x4D09 comes once, after three 0x4D08 and before
    // the last one.
    EXPECT_EQ((std::vector<int>{0x4D08, 0x4D08, 0x4D08, 0x4D09, 0x4D08}), m_oSquad.m_vMessages);
    // The life belongs to the fixture and outlives the local enemy, so its pointer is cleared
    // before the enemy is destroyed.
    m_oLife.m_pHook = nullptr;
}

TEST_F(KEnemyBasesTest, KindQueriesAnswerZerosWithoutAComponentAndSquadMembersAnswerEverything)
{
    // The fields start at 9 so that an answer of 0 can be told from no answer. The struct travels
    // as a void pointer, so its layout has to be the one that the handler writes.
    struct
    {
        std::uint8_t m_u8Class = 9;
        std::uint32_t m_uKind = 9;
    } oAnswer;
    EXPECT_EQ(0, m_oEnemy.OnMessage(0x0C0A, &oAnswer));
    EXPECT_EQ(0, oAnswer.m_u8Class);
    // The records asked for by word are answered typed, never as components.
    EXPECT_EQ(&m_oEnemy.m_oSquadSlot, m_oEnemy.GetRecord(IKHkEnemy::SquadSlotWord));
    EXPECT_EQ(&m_oEnemy.m_oAvoid, m_oEnemy.GetRecord(IKHkEnemy::AvoidanceWord));
    // This record lies inside the component, so it is null until one is attached; the slot and the
    // avoidance record are part of the enemy itself.
    EXPECT_EQ(nullptr, m_oEnemy.GetRecord(IKHkEnemy::MoveWord));
    EXPECT_EQ(nullptr, m_oEnemy.GetComponent(IKHkEnemy::AvoidanceWord));
    EXPECT_EQ(0u, oAnswer.m_uKind);
    // The answer doesn't pass the whole kind on: 0xFE is 1111 1110 in binary, and the 6 expected
    // below is the value of its low three bits.
    m_oCpnt.m_uKind = 0xFE;
    m_oCpnt.m_u8HeroClass = 5;
    m_oEnemy.m_pCpnt = &m_oCpnt;
    EXPECT_EQ(&m_oCpnt.m_oMove, m_oEnemy.GetRecord(IKHkEnemy::MoveWord));
    m_oEnemy.OnMessage(0x0C0A, &oAnswer);
    EXPECT_EQ(5, oAnswer.m_u8Class);
    EXPECT_EQ(6u, oAnswer.m_uKind);
    m_oEnemy.m_u8Variant = 3;
    std::uint8_t u8Variant = 0;
    EXPECT_EQ(0, m_oEnemy.OnMessage(0x1300, &u8Variant));
    EXPECT_EQ(3, u8Variant);
    EXPECT_EQ(0, m_oEnemy.OnMessage(0x7777, nullptr));
    // The formation is kept above the low nine bits of the squad's flags: 0xB << 9 is 0x1600, and
    // the message brings it back down to 0xB.
    m_oSquad.m_u16SquadFlags = 0xB << 9;
    std::uint32_t uFormation = 0;
    EXPECT_EQ(0, m_oEnemy.OnMessage(0x4C1A, &uFormation));
    EXPECT_EQ(0xBu, uFormation);
    // Without a place for the answer the same message returns 2 instead of 0.
    EXPECT_EQ(2, m_oEnemy.OnMessage(0x4C1A, nullptr));
}

// Builds a record with distinct values in most fields, so that a field read at the wrong place
// shows up as a wrong number. The sizes are checked part by part: 109 + 138 + 4 + 65 = 316 bytes.
TEST(KEnemyCpntTest, ComponentRecordsReadFieldByFieldAndShortRecordsFail)
{
    oCLegacyRecordBuilder oRecord;
    oRecord.U32(0x15).U8(4).U8(2);
    for (int i = 0; i < 20; ++i)
        oRecord.F32(float(i) + 0.5f);
    oRecord.F32(1.25f).U8(7).U8(1).F32(0.75f).F32(0.1f).F32(0.6f).F32(0.2f).U8(3);
    // Kept as the offset where the second part begins; one of the cut records below ends three
    // bytes after it.
    const std::size_t uEnemyPart = oRecord.Size();
    EXPECT_EQ(109u, uEnemyPart);
    for (int i = 0; i < 3; ++i)
        oRecord.F32(0.3f + float(i)).U8(std::uint8_t(i)).F32(0).F32(1).F32(0);
    oRecord.F32(0.4f).F32(0.5f).U8(9).F32(0).F32(0).F32(0);
    for (int i = 0; i < 13; ++i)
        oRecord.F32(10.0f + float(i));
    oRecord.U8(2).U8(1).F32(0.9f).F32(3.0f).F32(0.4f);
    EXPECT_EQ(109u + 138u, oRecord.Size());
    oRecord.F32(6.5f);
    oRecord.F32(0.5f).F32(0.6f).F32(0.7f).U8(4).F32(0).F32(0.2f).F32(0).F32(1.5f).F32(2.0f).F32(0.8f);
    oRecord.F32(0.1f).F32(0.2f).F32(0.3f).F32(0.4f).F32(0.7f).F32(4.0f).F32(3.0f);
    const std::vector<std::uint8_t> vBytes = oRecord.Take();
    EXPECT_EQ(109u + 138u + 4u + 65u, vBytes.size());

    for (std::uint16_t uClass : {std::uint16_t(10), std::uint16_t(11)})
    {
        IKBaseClass* p = oGetLegacyFactory()->Create(6, uClass);
        ASSERT_NE(nullptr, p);
        auto* pCpnt = dynamic_cast<CKBasicEnemyCpnt*>(p);
        ASSERT_NE(nullptr, pCpnt);
        KMemBytes oBytes(vBytes);
        ASSERT_EQ(1, pCpnt->Load(&oBytes.m_oFile, 0)) << uClass;
        EXPECT_EQ(0x15u, pCpnt->m_uKind);
        EXPECT_EQ(4, pCpnt->m_u8MaxHitPoints);
        EXPECT_EQ(16.5f, pCpnt->m_afMoveTuning[16]);
        // The record holds 17.5 at this place, following the 16.5 of the entry before, but the
        // loaded component has 2.0: this entry is not kept as it was read.
        EXPECT_EQ(2.0f, pCpnt->m_afMoveTuning[17]);
        // The move record points into the component's own array, so it depends on the component
        // staying where it is.
        EXPECT_EQ(pCpnt->m_afMoveTuning, pCpnt->m_oMove.m_pTuning);
        EXPECT_EQ(7, pCpnt->m_u8Reward);
        EXPECT_EQ(3, pCpnt->m_u8ShakeMode);
        EXPECT_EQ(9, pCpnt->m_oShapeBox.m_u8Bone);
        EXPECT_EQ(10.0f, pCpnt->m_fSeizeTuneB);
        // The run of 13 floats starts at 10.0 with m_fSeizeTuneB and ends here with 10 + 12 = 22.
        EXPECT_EQ(22.0f, pCpnt->m_fGravity);
        EXPECT_EQ(0.4f, pCpnt->m_fSlideTime);
        EXPECT_EQ(6.5f, pCpnt->m_fAlertRadius);
        EXPECT_EQ(4, pCpnt->m_u8HitBoxBone);
        EXPECT_EQ(0.4f, pCpnt->m_afHitTime[3]);
        EXPECT_EQ(3.0f, pCpnt->m_fGuardRadius);
        for (std::uint32_t uWord : {646u, 582u, 518u, 390u, 6u, 12u})
            EXPECT_TRUE(p->IsKindOf(uWord)) << uWord;
        // 710 is 11 * 64 + 6 and 646 is 10 * 64 + 6, built from the numbers given to the factory.
        // Class 11 answers to both words, class 10 to the second alone.
        EXPECT_EQ(uClass == 11, p->IsKindOf(710u));
        // Every other kind reads nothing; a record cut short fails.
        KMemBytes oEmpty({});
        EXPECT_EQ(1, pCpnt->Load(&oEmpty.m_oFile, 4));
        // The cuts fall at 10 bytes, within the first part, at 112, three bytes into the first
        // float of the second part, and at 315, one byte before the end.
        for (std::size_t uCut : {std::size_t(10), uEnemyPart + 3, vBytes.size() - 1})
        {
            KMemBytes oShort(
                std::vector<std::uint8_t>(vBytes.begin(), vBytes.begin() + std::ptrdiff_t(uCut)));
            EXPECT_EQ(0, pCpnt->Load(&oShort.m_oFile, 0)) << uCut;
        }
        oGetLegacyFactory()->Destroy(p);
    }
}

TEST(KEnemyCpntTest, TurtlePatternCountsAreCheckedAgainstTheRecordBeforeTheTable)
{
    // Count and number of written patterns are separate arguments, so a record can claim more
    // patterns than it holds. Pattern i has the word 100 + i and the mask 0x1FF - i, which makes
    // 101 and 0x1FE for the second.
    auto Record = [](std::uint16_t a_uCount, int a_iPatterns)
    {
        oCLegacyRecordBuilder o;
        o.U32(0).U8(1).U8(0);
        for (int i = 0; i < 20; ++i)
            o.F32(0);
        o.F32(0).U8(3).U8(0).F32(0).F32(0).F32(0).F32(0).U8(2);
        o.U8(1).U32(2).U8(3).U32(4).U8(5).U8(6).U32(7).U32(8).U16(a_uCount);
        for (int i = 0; i < a_iPatterns; ++i)
            o.U32(100 + std::uint32_t(i)).U16(std::uint16_t(0x1FF - i));
        o.U16(9).U32(10).U32(11).U8(12);
        return o.Take();
    };
    CKPyramidalTurtleCpnt oCpnt;
    KMemBytes oTwo(Record(2, 2));
    ASSERT_EQ(1, oCpnt.Load(&oTwo.m_oFile, 0));
    EXPECT_EQ(2u, oCpnt.m_u32PatternCount);
    EXPECT_EQ(101u, oCpnt.m_pPatterns[1].m_u32Word);
    EXPECT_EQ(0x1FE, oCpnt.m_pPatterns[1].m_u16Mask);
    // These two fields lie behind the table, so their values show that reading went on at the
    // right byte after the last pattern.
    EXPECT_EQ(12, oCpnt.m_u8TurtleC);
    EXPECT_EQ(9, oCpnt.m_u16TurtleF);
    KMemBytes oNone(Record(0, 0));
    ASSERT_EQ(1, oCpnt.Load(&oNone.m_oFile, 0));
    EXPECT_EQ(0u, oCpnt.m_u32PatternCount);
    // An empty table still has room for one entry.
    EXPECT_EQ(1u, oCpnt.m_u32PatternCapacity);
    // A count the record cannot hold claims nothing and fails.
    KMemBytes oHuge(Record(0xFFFF, 1));
    // 0xFFFF patterns of 6 bytes would need 393210 bytes, while the record has 17 left after its
    // count.
    EXPECT_EQ(0, oCpnt.Load(&oHuge.m_oFile, 0));
    EXPECT_EQ(0u, oCpnt.m_u32PatternCount);
}
