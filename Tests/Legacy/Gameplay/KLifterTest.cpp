/*
 * Drives a lift frame by frame and checks its state, its height and the events and sounds it
 * records. The fixture wires one lift to its nodes, ground, squad, two heroes and a wait time,
 * activates it, and empties the call recorder. A test then puts heroes on or off the platform,
 * calls Step, and takes the recorded calls, which empties the list for the next check. Boarding
 * leads from down through rising to up, and leaving leads through sinking back to down. The last
 * test checks the spring step by itself.
 */
#include "KMoverTestHelpers.h"
#include "KTrioTestHero.h"

#include "Legacy/Gameplay/Enemies/CKGrpSquad.h"
#include "Legacy/Gameplay/Heroes/CKGrpMecaCpntTorvik.h"
#include "Legacy/Gameplay/Mechanisms/CKHkLifter.h"
#include "Legacy/Services/Collision/KCollisionMeshes.h"

namespace
{
// The ids differ from each other, so a recorded event shows which of the lift's event fields it
// came from.
enum : std::uint16_t
{
    DownEvent = 10,
    UpEvent,
    BoardEvent,
    LeaveEvent,
    WaitEvent,
    RestartEvent
};

// A lift from height 0 to 2 (spring 20, damping 6, sinking 1 per second)
// with its platform, column, ground, squad and four sounds, its life
// running, and the mechanism component's wait time of 0.5 s (frames are at
// most 0.1 s).
struct KLifterScene
{
    CKHkLifter m_oLifter;
    CKHkMecaLife m_oLife;
    CSGLeaf m_oNode;
    CSGLeaf m_oPlatform;
    CSGLeaf m_oColumn;
    CDynamicGround m_oGround;
    CKGrpSquad m_oSquad;
    CKSoundDictionaryID m_oSounds;
    CKGrpMecaCpntTorvik m_oCpnt;
    // The leader and the tracker on nodes of their own.
    CSGLeaf m_aoHeroNode[2];
    KTrioTestHero m_aoHero[2];
};

class KLifterTest : public KMoverTest
{
protected:
    void SetUp() override
    {
        KMoverTest::SetUp();
        m_pLift = std::make_unique<KLifterScene>();
        KLifterScene& r = *m_pLift;
        CKHkLifter& rLift = r.m_oLifter;
        rLift.m_pNode = &r.m_oNode;
        rLift.m_pLife = &r.m_oLife;
        // The lift and its life point at each other, and the running flag is what lets OnRestart
        // act.
        r.m_oLife.m_pHook = &rLift;
        r.m_oLife.m_u32Flags = CKHkMecaLife::FlagRunning;
        rLift.m_pPlatform = &r.m_oPlatform;
        rLift.m_pColumn = &r.m_oColumn;
        rLift.m_pGround = &r.m_oGround;
        rLift.m_pSquad = &r.m_oSquad;
        r.m_oSounds.Resize(4);
        rLift.m_pSounds = &r.m_oSounds;
        rLift.m_fLowHeight = 0.0f;
        rLift.m_fHighHeight = 2.0f;
        rLift.m_fSpringK = 20.0f;
        rLift.m_fSpringDamping = 6.0f;
        rLift.m_fSinkSpeed = 1.0f;
        rLift.m_u16DownEvent = DownEvent;
        rLift.m_u16UpEvent = UpEvent;
        rLift.m_u16BoardEvent = BoardEvent;
        rLift.m_u16LeaveEvent = LeaveEvent;
        rLift.m_u16WaitEvent = WaitEvent;
        rLift.m_u16RestartEvent = RestartEvent;
        // The zone: x and z in [-1, 1], y in [0, 3].
        const float afZone[6] = {1.0f, 3.0f, 1.0f, -1.0f, 0.0f, -1.0f};
        // The maxima of x, y and z come first, then the minima.
        std::copy(afZone, afZone + 6, rLift.m_afZone);
        r.m_oCpnt.m_fWaitTimeA = 0.5f;
        for (int i = 0; i < 2; ++i)
        {
            r.m_aoHero[i].m_pNode = &r.m_aoHeroNode[i];
            Trio().m_apHero[i] = &r.m_aoHero[i];
        }
        Group().m_apCpnt[0] = &r.m_oCpnt;
        rLift.Activate();
        KTakeRecordedCalls();
    }
    void TearDown() override
    {
        // The group and the trio point into the scene, so their pointers are cleared before it is
        // freed.
        Group().m_apCpnt[0] = nullptr;
        for (IKHook*& p : Trio().m_apHero)
            p = nullptr;
        m_pLift.reset();
        KMoverTest::TearDown();
    }
    CKHkLifter& Lift() { return m_pLift->m_oLifter; }
    IKBaseClass* Ground() { return &m_pLift->m_oGround; }
    void Step(float a_fDt = 0.02f)
    {
        m_oTime.Step(a_fDt);
        Lift().Update(&m_oTime);
    }
    // Both heroes stand (and count as carried) on the platform, or not.
    void Board(bool a_bLeader, bool a_bCompanion)
    {
        // Standing on the ground and being carried by it are set separately; tests that need to
        // change only the second call Carry themselves.
        Hero(0).StandOn(a_bLeader ? Ground() : nullptr);
        Carry(0, a_bLeader);
        Hero(1).StandOn(a_bCompanion ? Ground() : nullptr);
        Carry(1, a_bCompanion);
    }
    KTrioTestHero& Hero(int a_iHero) { return m_pLift->m_aoHero[a_iHero]; }
    // The hero counts as carried by the platform, or by nothing.
    void Carry(int a_iHero, bool a_bOn)
    {
        Hero(a_iHero).m_pCarrierGround = a_bOn ? &m_pLift->m_oGround : nullptr;
    }
    void SetSquad(std::uint32_t a_uMembers, std::uint16_t a_uTotal)
    {
        // Members counted by the pool's counter, the total by its number taken.
        m_pLift->m_oSquad.m_u16SquadFlags = CKGrpSquad::FlagInPlay;
        CSSquadPool oPool;
        oPool.m_au8Counters[0] = std::uint8_t(a_uMembers);
        oPool.m_u16Taken = a_uTotal;
        // Replaces all of the squad's pools with a single one, so nothing of an earlier call's
        // numbers is left.
        m_pLift->m_oSquad.m_vPools = {oPool};
    }
    // Frames until the state changes from a_iState (at most a_iFrames).
    int RunWhile(int a_iState, int a_iFrames = 2000)
    {
        // A result below a_iFrames proves that the state changed; a result equal to it may mean
        // that the steps ran out.
        int i = 0;
        for (; i < a_iFrames && Lift().GetState() == a_iState; ++i)
            Step();
        return i;
    }
    float PlatformY() { return KMecaNodeMatrix(&m_pLift->m_oPlatform)->m_vPos.y; }
    // The column stretches with the lift: the y of its up vector equals the platform's height.
    float ColumnUpY() { return KMecaNodeMatrix(&m_pLift->m_oColumn)->m_vUp.y; }

    std::unique_ptr<KLifterScene> m_pLift;
};
} // namespace

TEST_F(KLifterTest, TheLiftRisesWhileCarriedArrivesUpAndSinksBackWhenLeft)
{
    // Nobody on board: it stays down.
    Step();
    EXPECT_EQ(CKHkLifter::StateDown, Lift().GetState());
    EXPECT_TRUE(TakeEventsAndSounds().empty());

    Board(true, false);
    Step();
    EXPECT_EQ(CKHkLifter::StateRising, Lift().GetState());
    EXPECT_EQ((KStrings{Raise(BoardEvent), Sound(2)}), TakeEventsAndSounds());
    // The first rising frame takes the squad's target (the high height) and
    // plays the up sound once; the platform's ground follows it (once a
    // frame).
    m_pLift->m_oGround.m_pNode = &m_pLift->m_oPlatform;
    m_pLift->m_oGround.SetActive(true);
    m_pLift->m_oGround.UpdateTransform(6);
    Step();
    EXPECT_EQ(KStrings{Sound(0)}, TakeEventsAndSounds());
    EXPECT_GT(PlatformY(), 0.0f);
    EXPECT_EQ(PlatformY(), ColumnUpY());
    EXPECT_EQ(PlatformY(), m_pLift->m_oGround.m_oLocalToWorld.m_vPos.y);
    // The call with 6 lets the ground follow in one Step only. The next Step moves the platform
    // but leaves the ground at fFirst, until the call with 7 lets it follow again.
    const float fFirst = PlatformY();
    Step();
    EXPECT_EQ(fFirst, m_pLift->m_oGround.m_oLocalToWorld.m_vPos.y);
    m_pLift->m_oGround.UpdateTransform(7);
    Step();
    EXPECT_EQ(PlatformY(), m_pLift->m_oGround.m_oLocalToWorld.m_vPos.y);
    const int iFrames = RunWhile(CKHkLifter::StateRising);
    ASSERT_LT(iFrames, 2000);
    EXPECT_EQ(CKHkLifter::StateUp, Lift().GetState());
    // Compared exactly: the lift must finish on the high height itself, not merely close to it as
    // a spring would.
    EXPECT_EQ(2.0f, PlatformY());
    EXPECT_EQ(2.0f, ColumnUpY());
    EXPECT_EQ((KStrings{Raise(UpEvent), Sound(3)}), TakeEventsAndSounds());

    // Still carried: it stays up.
    Step();
    EXPECT_EQ(CKHkLifter::StateUp, Lift().GetState());
    Board(false, false);
    Step();
    EXPECT_EQ(CKHkLifter::StateSinking, Lift().GetState());
    EXPECT_EQ((KStrings{Raise(LeaveEvent), Loop(1)}), TakeEventsAndSounds());
    // It loses the sink speed each frame until the low height.
    Step();
    // The frame that switched to sinking did not move the platform yet; this one takes 1 * 0.02
    // off the height and gives 1.98.
    EXPECT_NEAR(2.0f - 0.02f, PlatformY(), 1e-5f);
    EXPECT_EQ(PlatformY(), ColumnUpY());
    const int iSinking = RunWhile(CKHkLifter::StateSinking);
    // The whole way down is 2 / 0.02 = 100 frames. One is done, so 99 remain, with one frame of
    // slack for rounding in the repeated subtraction.
    EXPECT_NEAR(99, iSinking, 1);
    EXPECT_EQ(CKHkLifter::StateDown, Lift().GetState());
    EXPECT_EQ(0.0f, PlatformY());
    EXPECT_EQ((KStrings{Raise(DownEvent), StopSound(1)}), TakeEventsAndSounds());
}

TEST_F(KLifterTest, TheSquadHoldsTheLiftDownByItsRemainingShareNeverToTheLowHeight)
{
    struct SCase
    {
        std::uint32_t m_uMembers;
        std::uint16_t m_uTotal;
        float m_fHeight;
        int m_iState;
    };
    // The heights fit 2 - 2 * members / (total + 1): 1 of 3 gives 2 - 2 / 4 = 1.5, and 3 of 3
    // gives 0.5, still above the low height. The added one also keeps a total of 0 from dividing
    // by zero. The result is not clamped: 1 of 0 gives 0, and 4 of 1 gives -2. Of these cases only
    // the one that aims at the high height ends up; the others come to rest while still in the
    // rising state.
    const SCase aCases[] = {{0, 3, 2.0f, CKHkLifter::StateUp},     {1, 3, 1.5f, CKHkLifter::StateRising},
                            {2, 3, 1.0f, CKHkLifter::StateRising}, {3, 3, 0.5f, CKHkLifter::StateRising},
                            {1, 0, 0.0f, CKHkLifter::StateRising}, {4, 1, 2.0f - 4.0f, CKHkLifter::StateRising}};
    for (const SCase& r : aCases)
    {
        Lift().Activate();
        SetSquad(r.m_uMembers, r.m_uTotal);
        EXPECT_EQ(r.m_fHeight, Lift().SquadTarget()) << r.m_uMembers << "/" << r.m_uTotal;
        Board(true, false);
        // 600 frames of 0.02 s give the spring 12 s to settle; a lift held down by the squad uses
        // them all.
        for (int i = 0; i < 600 && Lift().GetState() != CKHkLifter::StateUp; ++i)
            Step();
        EXPECT_EQ(r.m_iState, Lift().GetState()) << r.m_uMembers << "/" << r.m_uTotal;
        EXPECT_EQ(r.m_fHeight, PlatformY()) << r.m_uMembers << "/" << r.m_uTotal;
        Board(false, false);
    }
    // An inactive squad counts no members: the lift goes all the way up.
    Lift().Activate();
    SetSquad(3, 3);
    // With the flag set, 3 of 3 would give 0.5 as in the table above.
    m_pLift->m_oSquad.m_u16SquadFlags = 0;
    EXPECT_EQ(2.0f, Lift().SquadTarget());
}

TEST_F(KLifterTest, ASquadChangeWhileRisingMovesTheTargetAndReplaysTheUpSound)
{
    SetSquad(2, 3);
    Board(true, false);
    for (int i = 0; i < 600; ++i)
        Step();
    EXPECT_EQ(1.0f, PlatformY());
    KTakeRecordedCalls();
    // No change: no sound.
    Step();
    EXPECT_TRUE(TakeEventsAndSounds().empty());
    SetSquad(1, 3);
    Step();
    // One member fewer lifts the target from 1.0 to 1.5, and it is this change that brings the
    // sound again.
    EXPECT_EQ(KStrings{Sound(0)}, TakeEventsAndSounds());
    EXPECT_GT(PlatformY(), 1.0f);
    SetSquad(0, 3);
    RunWhile(CKHkLifter::StateRising);
    EXPECT_EQ(CKHkLifter::StateUp, Lift().GetState());
    EXPECT_EQ(2.0f, PlatformY());
}

TEST_F(KLifterTest, WithBothHeroesNeededTheFirstWaitsAloneAndRaisesTheWaitEventEachPeriod)
{
    Lift().m_u32Flags |= CKHkLifter::FlagBothHeroes;
    Board(true, false);
    // 0.1 s frames against a wait of 0.2 s: the timer reaches it every
    // third frame.
    m_pLift->m_oCpnt.m_fWaitTimeA = 0.2f;
    KStrings vSeen;
    for (int i = 0; i < 6; ++i)
    {
        // The index in front of each call tells in which frame it came. Frames 2 and 5 are the
        // third and the sixth, so the timer starts anew after each event.
        Step(0.1f);
        for (const std::string& s : TakeEventsAndSounds())
            vSeen.push_back(std::to_string(i) + ":" + s);
    }
    EXPECT_EQ((KStrings{"2:" + Raise(WaitEvent), "5:" + Raise(WaitEvent)}), vSeen);
    EXPECT_EQ(CKHkLifter::StateDown, Lift().GetState());
    // The companion alone does not board it; both do.
    Board(false, true);
    Step();
    EXPECT_EQ(CKHkLifter::StateDown, Lift().GetState());
    Board(true, true);
    Step();
    EXPECT_EQ(CKHkLifter::StateRising, Lift().GetState());
    EXPECT_EQ(0.0f, Lift().m_fWaitTimer);
}

TEST_F(KLifterTest, WithBothHeroesNeededEitherHeroStillCarriedKeepsTheLiftRisingOrUp)
{
    // Which hero stays carried once the lift has set off: the leader, the
    // companion, or neither (then it sinks).
    struct SCase
    {
        bool m_bLeader, m_bCompanion;
        bool m_bSinks;
    };
    const SCase aCases[] = {{true, false, false}, {false, true, false}, {false, false, true}};
    for (const SCase& r : aCases)
    {
        for (const bool bUp : {false, true})
        {
            Lift().Activate();
            Lift().m_u32Flags |= CKHkLifter::FlagBothHeroes;
            Board(true, true);
            // The first step boards the lift, the second is a frame in the rising state.
            Step();
            Step();
            if (bUp)
                RunWhile(CKHkLifter::StateRising);
            const int iState = bUp ? CKHkLifter::StateUp : CKHkLifter::StateRising;
            ASSERT_EQ(iState, Lift().GetState());
            // Only the carrying ground changes here; both heroes still have the platform as the
            // ground they stand on. The last case sinks all the same, so a lift that has set off
            // goes by the carrier and not by the standing.
            Carry(0, r.m_bLeader);
            Carry(1, r.m_bCompanion);
            Step();
            EXPECT_EQ(r.m_bSinks ? CKHkLifter::StateSinking : iState, Lift().GetState())
                << r.m_bLeader << r.m_bCompanion << bUp;
        }
    }
    // Without the bit only the leader counts.
    Lift().Activate();
    Lift().m_u32Flags &= ~CKHkLifter::FlagBothHeroes;
    Board(true, true);
    Step();
    Step();
    // The companion is still carried, so the sinking shows that it is ignored without the bit.
    Carry(0, false);
    Step();
    EXPECT_EQ(CKHkLifter::StateSinking, Lift().GetState());
}

TEST_F(KLifterTest, WithTheZoneBitTheLiftStaysUpUntilTheHeroesLeaveTheZone)
{
    struct SCase
    {
        bool m_bZoneBit, m_bBoth;
        KV3d m_vLeader, m_vCompanion;
        bool m_bStaysUp;
    };
    const KV3d vIn{0.5f, 2.0f, -0.5f};
    const KV3d vOut{0.5f, 2.0f, 1.5f};
    const KV3d vAbove{0.5f, 3.5f, 0.0f};
    // vOut misses the zone with z 1.5 against a limit of 1, vAbove with y 3.5 against 3. Without
    // the zone bit the lift sinks even with both heroes inside. With it the leader's position
    // counts, and the companion alone can hold the lift up only when the bit for both heroes is
    // set too, as in the fourth case.
    const SCase aCases[] = {{false, false, vIn, vIn, false}, {true, false, vIn, vOut, true},
                            {true, false, vOut, vIn, false}, {true, true, vOut, vIn, true},
                            {true, false, vAbove, vOut, false}, {true, true, vOut, vOut, false}};
    for (const SCase& r : aCases)
    {
        Lift().Activate();
        Lift().m_u32Flags = (r.m_bZoneBit ? CKHkLifter::FlagLeaveZone : 0u) | (r.m_bBoth ? CKHkLifter::FlagBothHeroes : 0u);
        Board(true, true);
        Step();
        RunWhile(CKHkLifter::StateRising);
        ASSERT_EQ(CKHkLifter::StateUp, Lift().GetState());
        // Nobody is carried any more, so only the zone can keep the lift up.
        Board(false, false);
        KTrioPlaceLeader(Trio(), r.m_vLeader);
        KTrioPlaceTracker(Trio(), r.m_vCompanion);
        Step();
        EXPECT_EQ(r.m_bStaysUp ? CKHkLifter::StateUp : CKHkLifter::StateSinking, Lift().GetState())
            << r.m_bZoneBit << r.m_bBoth << " " << r.m_vLeader.z << " " << r.m_vCompanion.z;
    }
}

TEST_F(KLifterTest, HeroesBoardingASinkingLiftStopTheLoopAndRiseAgain)
{
    Board(true, false);
    Step();
    RunWhile(CKHkLifter::StateRising);
    Board(false, false);
    Step();
    for (int i = 0; i < 10; ++i)
        Step();
    const float fSunk = PlatformY();
    EXPECT_LT(fSunk, 2.0f);
    KTakeRecordedCalls();
    Board(true, false);
    Step();
    EXPECT_EQ(CKHkLifter::StateRising, Lift().GetState());
    // The up sound comes in the boarding frame itself and no board event is raised. Boarding a
    // lift that is down raises the event and plays the up sound one frame later.
    EXPECT_EQ((KStrings{Sound(0), StopSound(1)}), TakeEventsAndSounds());
    // It rises from where it sank to.
    Step();
    EXPECT_GT(PlatformY(), fSunk);
    // The comma operator runs the lift up first and reads its state afterwards.
    EXPECT_EQ(CKHkLifter::StateUp, (RunWhile(CKHkLifter::StateRising), Lift().GetState()));
}

TEST_F(KLifterTest, RestartsPutTheLiftDownOnlyWhileItsLifeRuns)
{
    Board(true, false);
    Step();
    for (int i = 0; i < 20; ++i)
        Step();
    ASSERT_GT(PlatformY(), 0.0f);
    m_pLift->m_oLife.m_u32Flags = 0;
    KTakeRecordedCalls();
    Lift().OnRestart();
    EXPECT_EQ(CKHkLifter::StateRising, Lift().GetState());
    EXPECT_TRUE(TakeEventsAndSounds().empty());
    m_pLift->m_oLife.m_u32Flags = CKHkMecaLife::FlagRunning;
    Lift().m_fWaitTimer = 0.25f;
    Lift().OnRestart();
    EXPECT_EQ(CKHkLifter::StateDown, Lift().GetState());
    EXPECT_EQ(0.0f, PlatformY());
    EXPECT_EQ(0.0f, ColumnUpY());
    // A restart keeps the time waited so far, while Activate below clears it. The restart also
    // raises its own event and not the down event, although the lift ends down.
    EXPECT_EQ(0.25f, Lift().m_fWaitTimer);
    EXPECT_EQ(KStrings{Raise(RestartEvent)}, TakeEventsAndSounds());
    Lift().Activate();
    EXPECT_EQ(0.0f, Lift().m_fWaitTimer);
    Lift().Deactivate();
    // Deactivate stops the sinking loop even though the lift is down, and the Activate before it
    // recorded nothing.
    EXPECT_EQ(KStrings{StopSound(1)}, TakeEventsAndSounds());
}

TEST(KSpringStepTest, TheSpringRestsOnItsTargetAndComesToRestWithinBothTolerances)
{
    struct SCase
    {
        KSpringState m_oIn;
        float m_fDt;
        KSpringState m_oOut;
    };
    // A state reads target, value, speed, and the new speed already moves the value in the same
    // step. Second case: a = 20 * (1 - 0) - 6 * 0 = 20. Third case: a = -6 * 1, so the speed is 1
    // - 0.6 = 0.4 and the value 1 + 0.04 = 1.04. In the last case the distance and the speed are
    // both about 0.001, under the tolerances 0.005 and 0.01, so the value jumps to the target and
    // the speed to 0.
    const SCase aCases[] = {
        {{1.0f, 1.0f, 0.0f}, 0.1f, {1.0f, 1.0f, 0.0f}},     // at rest on the target
        {{1.0f, 0.0f, 0.0f}, 0.1f, {1.0f, 0.2f, 2.0f}},     // a = 20: speed 2, value 0.2
        {{1.0f, 1.0f, 1.0f}, 0.1f, {1.0f, 1.04f, 0.4f}},    // on the target with speed: damping only
        {{1.0f, 0.999f, 0.001f}, 0.01f, {1.0f, 1.0f, 0.0f}}, // within both tolerances: snapped
    };
    for (const SCase& r : aCases)
    {
        KSpringState o = r.m_oIn;
        // The step changes the state in place and returns the new value. After the state come
        // stiffness, damping and the two tolerances for coming to rest.
        const float fValue = KSpringStep(r.m_fDt, o, 20.0f, 6.0f, 0.005f, 0.01f);
        EXPECT_FLOAT_EQ(r.m_oOut.m_fValue, fValue) << r.m_oIn.m_fValue << " " << r.m_oIn.m_fSpeed;
        EXPECT_FLOAT_EQ(r.m_oOut.m_fSpeed, o.m_fSpeed) << r.m_oIn.m_fValue << " " << r.m_oIn.m_fSpeed;
    }
}
