/*
 * Drives the bonus spitters by setting their fields directly, sending messages and stepping frames
 * at chosen times, then reading back credit, pending kind, spat coins and recorded sounds. A spit
 * has two sources: credit added by messages, and kinds queued in the spitter group, which hands
 * them to free spitters one at a time. The fixture wires two spitters into that group and the
 * group into a mechanism group, on top of the bonus fixture's pool and leader. World matrices must
 * be refreshed after a node moves or turns, which the fixture's frame helper does after each
 * update. The last tests cover the records' round trip, cut or mistyped data, and the plain high
 * grass hook.
 */
#include "KBonusTestHelpers.h"

#include "Kernel/Math/oRandom.h"
#include "Legacy/Core/KLegacyTestObjects.h"
#include "Legacy/Gameplay/Enemies/CKEnemyCpnt.h"
#include "Legacy/Gameplay/Enemies/IKHkEnemy.h"
#include "Legacy/Gameplay/Mechanisms/CKHkBonusSpitter.h"
#include "Legacy/Gameplay/Mechanisms/CKHkHighGrass.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Scene/Effects/CParticlesNodeFx.h"
#include "Tools/LegacyRecords/oLegacySwitchRecords.h"

#include <cmath>

namespace
{
// An enemy of the tests: nothing but what the base holds.
class KSpitterTestEnemy : public IKHkEnemy
{
public:
    int GetClassId() const override { return 234; }
    std::uint8_t ChooseState() override { return 0; }
    int OnState0(int, int) override { return 0; }
    int OnState1(int, int) override { return 1; }
    int OnState2(int, int) override { return 2; }
};
} // namespace

// Two spitters (mouths at (0, 1, 0) and (20, 1, 0), facing +z, radius 10,
// size 2, spit offset 0.5, kind 0) in the spitter group of a mechanism
// group, over the bonus fixture's pool of four coins; the leader stands at
// (0, 1, 5), straight ahead of the first mouth.
class KSpitterTest : public KBonusTest
{
protected:
    // The base fixture comes first because the nodes made next need the running graphics library.
    // The nodes must then exist before the loop hands out their addresses.
    void SetUp() override
    {
        KBonusTest::SetUp();
        m_pNodes = std::make_unique<SNodes>();
        m_oManager.SetLevelObject(2, &m_oMecaGroup);
        m_oMecaGroup.m_pSpitterGroup = &m_oSpitters;
        m_oMecaGroup.m_pFirstChild = &m_oSpitters;
        m_oSpitters.m_pParent = &m_oMecaGroup;
        m_oSpitters.m_fMinInterval = 0.5f;
        m_oSpitSounds.Resize(1);
        m_oSpitters.m_pSounds = &m_oSpitSounds;
        // Runs from 1 down to 0 so that spitter 0 ends up first in the group's hook list. The
        // hand-out test relies on that order.
        for (int i = 1; i >= 0; --i)
        {
            CKHkBonusSpitter& r = m_aoSpitter[i];
            r.m_pNode = &m_pNodes->m_aoBody[i];
            r.m_pBody = &m_pNodes->m_aoBody[i];
            r.m_pMouth = &m_pNodes->m_aoMouth[i];
            r.m_fRadius = 10.0f;
            r.m_fSize = 2.0f;
            r.m_fSpitOffset = 0.5f;
            SetNodeMatrixPosition(&m_pNodes->m_aoBody[i], {20.0f * float(i), 0.0f, 0.0f});
            SetNodeMatrixPosition(&m_pNodes->m_aoMouth[i], {20.0f * float(i), 1.0f, 0.0f});
            m_oSpitters.AddHook(&r);
            // Activation gives each spitter a clean run state: no credit, no pending kind and a
            // last spit time of -100, so a first spit at time 1 is not held back by the interval.
            r.Activate();
        }
        Sync();
        MoveLeader({0.0f, 1.0f, 5.0f});
        // Drops whatever the setup recorded, so that a test sees just the calls it causes itself.
        KTakeRecordedCalls();
    }
    void TearDown() override
    {
        // The manager lets go of the mechanism group before that member dies, and the nodes are
        // freed while the base fixture's graphics are still up.
        m_oManager.SetLevelObject(2, nullptr);
        m_pNodes.reset();
        KBonusTest::TearDown();
    }
    // The returned matrices are ignored: the calls are made to bring the world matrices up to date
    // with the local ones. Needed after any direct change to a body or mouth.
    void Sync()
    {
        for (int i = 0; i < 2; ++i)
        {
            GfxFrameGetWorldMatrix(m_pNodes->m_aoBody[i].GetFrame());
            GfxFrameGetWorldMatrix(m_pNodes->m_aoMouth[i].GetFrame());
        }
    }
    CKHkBonusSpitter& Spitter(int i) { return m_aoSpitter[i]; }
    // Takes the whole record and keeps the entries that start with "Sound(". The other calls are
    // lost with it, so a test that wants both must take the record itself.
    static KStrings SoundCalls()
    {
        KStrings v;
        for (const std::string& r : KTakeRecordedCalls())
            if (r.rfind("Sound(", 0) == 0)
                v.push_back(r);
        return v;
    }
    // The bonuses moving (spat) out of the pool.
    int Spat() const { return int(List(m_oPool.m_pMoving).size()); }
    // One spitter frame at total time T, the scene synced after it.
    void Frame(int i, float a_fTotal)
    {
        // The scene is synced after the update, so a turn of the mouth made in this frame is in
        // its world matrix for the next one.
        Spitter(i).UpdateAt(a_fTotal);
        Sync();
    }

    CKGrpMeca m_oMecaGroup;
    CKGrpBonusSpitter m_oSpitters;
    CKSoundDictionaryID m_oSpitSounds;
    // Made once the graphics library runs (nodes need frames).
    struct SNodes
    {
        CSGLeaf m_aoBody[2];
        CSGLeaf m_aoMouth[2];
    };
    std::unique_ptr<SNodes> m_pNodes;
    CKHkBonusSpitter m_aoSpitter[2];
};

TEST_F(KSpitterTest, CreditMessagesAddTheirStepsUpToTheCapAndTheLimitInForce)
{
    struct SCase
    {
        int m_iFileLimit;
        std::vector<int> m_vMessages;
        int m_iCredit;
    };
    // Reading the rows: 0x0996 adds 1, 0x0997 adds 5, 0x0998 adds 10, 0x099C adds 250 and 0x099D
    // clears. Row three is 1 + 250 + 10 = 261, held at the cap of 255. With a limit of 20, two
    // steps of 10 just reach it and one step of 250 is cut to 20. A limit of 0 leaves just the
    // cap.
    const SCase aCases[] = {
        {0, {0x0996}, 1},
        {0, {0x0996, 0x099C}, 251},
        {0, {0x0996, 0x099C, 0x0998}, 255},
        {0, {0x0997, 0x0998, 0x0999, 0x099A, 0x099B}, 190},
        {0, {0x099C, 0x099D}, 0},
        {0, {0x099C, 0x099D, 0x0997}, 5},
        {20, {0x0998}, 10},
        {20, {0x0998, 0x0998}, 20},
        {20, {0x099C}, 20},
        {255, {0x099C, 0x099C}, 255},
    };
    for (const SCase& c : aCases)
    {
        CKHkBonusSpitter& r = Spitter(0);
        // A plain assignment, not an or: it also wipes the credit of the previous case, so each
        // row counts from zero. The limit in force is a separate value and is set on its own.
        r.m_u32Flags = std::uint32_t(c.m_iFileLimit) << CKHkBonusSpitter::FileLimitShift;
        r.SetLimit(c.m_iFileLimit);
        for (int iMessage : c.m_vMessages)
            EXPECT_EQ(0, r.OnMessage(iMessage, nullptr)) << std::hex << iMessage;
        EXPECT_EQ(c.m_iCredit, r.GetCredit()) << c.m_iFileLimit << " " << c.m_vMessages.size();
        // The other bits are untouched.
        EXPECT_EQ(c.m_iFileLimit, r.GetFileLimit());
        EXPECT_EQ(c.m_iFileLimit, r.GetLimit());
    }
    // The ids next to both ends of the credit range, one that shares its low byte with 0x0996, and
    // an unrelated one. An answer of 1 means the message was not taken.
    for (int iMessage : {0x0995, 0x099E, 0x0A96, 0x0300})
        EXPECT_EQ(1, Spitter(0).OnMessage(iMessage, nullptr)) << std::hex << iMessage;
    // The selection messages come first: a select answers 0 and selects.
    EXPECT_EQ(0, Spitter(0).OnMessage(0x090D, nullptr));
    EXPECT_TRUE(Spitter(0).IsSelected());
    // Selecting is known on both sides: the spitter carries its flag and the mechanism group
    // points at it.
    EXPECT_EQ(&Spitter(0), m_oMecaGroup.m_pSelectedMeca);
}

TEST_F(KSpitterTest, ACreditedSpitFliesToTheLeaderOutOfTheMouthAndWaitsForTheInterval)
{
    // The upward speed is drawn at random. The seed makes the run repeatable, while the checks
    // below ask just for the range 5 to 15.
    oSRand(7);
    Spitter(0).OnMessage(0x0997, nullptr); // 5 credits
    Frame(0, 1.0f);
    ASSERT_EQ(1, Spat());
    CKHkBasicBonus& rBonus = Bonus(0);
    EXPECT_EQ(&m_oLeader, rBonus.m_pTarget);
    EXPECT_EQ(0.0f, rBonus.m_fAge);
    // Straight ahead (+z), out of the mouth's top (the pool adds its base
    // height).
    EXPECT_NEAR(0.0f, rBonus.m_vVelocity.x, 1e-5f);
    EXPECT_NEAR(10.0f, rBonus.m_vVelocity.z, 1e-5f);
    EXPECT_GE(rBonus.m_vVelocity.y, 5.0f);
    EXPECT_LE(rBonus.m_vVelocity.y, 15.0f);
    const KV3d vAt = rBonus.GetPosition();
    EXPECT_NEAR(0.0f, vAt.x, 1e-5f);
    // The mouth's height of 1 plus the spit offset of 0.5 gives 1.5, before the pool's base
    // height.
    EXPECT_NEAR(1.5f + m_oCpnt.m_fBaseHeight, vAt.y, 1e-5f);
    EXPECT_NEAR(0.0f, vAt.z, 1e-5f);
    EXPECT_EQ(4, Spitter(0).GetCredit());
    EXPECT_EQ(1.0f, Spitter(0).m_fLastSpitTime);
    EXPECT_EQ(KStrings({"Sound(0)"}), SoundCalls());
    // The credit waits for the group's minimum interval (0.5 s), inclusive.
    struct SCase
    {
        float m_fTotal;
        int m_iSpat, m_iCredit;
    };
    // Each spit restarts the wait. After the one at 1.0, 1.49 is 0.49 later and too early, 1.5 is
    // exactly 0.5 later and spits; 1.52 then waits on the spit at 1.5, and 2.0 is due again.
    const SCase aCases[] = {{1.02f, 1, 4}, {1.49f, 1, 4}, {1.5f, 2, 3}, {1.52f, 2, 3}, {2.0f, 3, 2}};
    for (const SCase& c : aCases)
    {
        Frame(0, c.m_fTotal);
        EXPECT_EQ(c.m_iSpat, Spat()) << c.m_fTotal;
        EXPECT_EQ(c.m_iCredit, Spitter(0).GetCredit()) << c.m_fTotal;
    }
    // A pending kind ignores the interval, and is spent before the credit.
    Spitter(0).m_i32PendingKind = 0;
    // Just 0.01 s after the spit at 2.0, so credit alone could not have caused this one.
    Frame(0, 2.01f);
    EXPECT_EQ(4, Spat());
    EXPECT_EQ(-1, Spitter(0).m_i32PendingKind);
    EXPECT_EQ(2, Spitter(0).GetCredit());
    // The pool is exhausted: nothing is spent.
    Frame(0, 5.0f);
    EXPECT_EQ(4, Spat());
    EXPECT_EQ(2, Spitter(0).GetCredit());
    // A spit that finds no coin leaves the time alone too, so it does not start a new wait.
    EXPECT_EQ(2.01f, Spitter(0).m_fLastSpitTime);
}

TEST_F(KSpitterTest, ALevelLimitIsLoweredByEachCreditedSpit)
{
    CKHkBonusSpitter& r = Spitter(0);
    // Or-ed in, so the state set by the activation stays. Both the file's limit and the limit in
    // force are set, as a level with a limit would have them.
    r.m_u32Flags |= 20u << CKHkBonusSpitter::FileLimitShift;
    r.SetLimit(20);
    r.OnMessage(0x0996, nullptr);
    r.OnMessage(0x0996, nullptr);
    // The frames of this test are a second apart, well over the 0.5 s interval, so the interval
    // holds back none of the spits.
    Frame(0, 1.0f);
    Frame(0, 2.0f);
    EXPECT_EQ(2, Spat());
    EXPECT_EQ(0, r.GetCredit());
    // Two credited spits take the limit from 20 to 18, and the step of 250 that follows is cut to
    // that lowered limit instead of the original 20.
    EXPECT_EQ(18, r.GetLimit());
    r.OnMessage(0x099C, nullptr);
    EXPECT_EQ(18, r.GetCredit());
    // A pending spit leaves the limit alone.
    r.SetCredit(0);
    // With the credit at zero, the pending kind is the one thing left that can cause a spit.
    r.m_i32PendingKind = 0;
    Frame(0, 3.0f);
    EXPECT_EQ(18, r.GetLimit());
}

TEST_F(KSpitterTest, TheMouthTurnsToAFarLeaderFirstAndSpitsAtANearOrFacedOneAtOnce)
{
    struct SCase
    {
        KV3d m_vLeader;
        bool m_bSpitsAtOnce;
    };
    // In numbers, with the mouth at the origin facing +z: (1, 9) has a cosine of 9 / 9.06 = 0.99
    // and passes, (3, 5) has 5 / 5.83 = 0.86 and must turn first. (1.5, -1) is 1.80 away, inside
    // the size of 2, so its facing does not matter. The last row is 3 above the mouth, which the
    // near test ignores.
    const SCase aCases[] = {
        {{0.0f, 1.0f, 5.0f}, true},   // far (beyond size 2), faced
        {{1.0f, 1.0f, 9.0f}, true},   // far, within the 0.98 cosine
        {{3.0f, 1.0f, 5.0f}, false},  // far, off the facing
        {{-6.0f, 1.0f, -2.0f}, false}, // far, behind
        {{1.5f, 1.0f, -1.0f}, true},  // near (within size 2 horizontally), behind
        {{2.0f, 4.0f, 0.0f}, true},   // on the size's edge, inclusive
    };
    for (const SCase& c : aCases)
    {
        // An earlier case may have left the mouth turned, so it is put back to +z and synced
        // before the next leader position is tried.
        KMecaSetNodeYaw(&m_pNodes->m_aoMouth[0], 0.0f);
        Sync();
        // A fresh pool for each case, so the count of spat coins starts at zero again.
        MakeBonuses(4);
        MoveLeader(c.m_vLeader);
        Spitter(0).SetCredit(3);
        // The previous case may have spat at 1.02, later than this case's first frame at 1.0. The
        // old time would hold the spit back.
        Spitter(0).m_fLastSpitTime = -100.0f;
        Frame(0, 1.0f);
        EXPECT_EQ(c.m_bSpitsAtOnce ? 1 : 0, Spat()) << c.m_vLeader.x << "," << c.m_vLeader.z;
        if (c.m_bSpitsAtOnce)
            continue;
        // The mouth now faces the leader horizontally, and spits next frame.
        const GfxVector3 vAt = m_pNodes->m_aoMouth[0].GetAt();
        // The mouth stands at x = z = 0, so the leader's x and z are the offset itself. For (3, 5)
        // the length is 5.83 and the mouth must face (0.51, 0, 0.86).
        const float fLength = std::hypot(c.m_vLeader.x, c.m_vLeader.z);
        EXPECT_NEAR(c.m_vLeader.x / fLength, vAt.x, 1e-4f);
        EXPECT_NEAR(0.0f, vAt.y, 1e-4f);
        EXPECT_NEAR(c.m_vLeader.z / fLength, vAt.z, 1e-4f);
        // Only 0.02 s later: the turning frame spat nothing, so no interval runs. The coin leaves
        // at 10 along the new facing, 5.14 in x for the leader at (3, 5).
        Frame(0, 1.02f);
        EXPECT_EQ(1, Spat());
        EXPECT_NEAR(c.m_vLeader.x / fLength * 10.0f, Bonus(0).m_vVelocity.x, 1e-3f);
    }
}

TEST_F(KSpitterTest, NothingIsSpatOutOfReachStraightAboveWhileSelectedOrWithoutTheLeader)
{
    struct SCase
    {
        const char* m_pWhat;
        KV3d m_vLeader;
    };
    // The diagonal case is 7.5 on each axis but 10.6 in all, so the reach is a round distance and
    // not a box. The leader straight above is 4 from the mouth and in reach, but has no horizontal
    // direction to spit along.
    const SCase aCases[] = {
        {"beyond the radius on an axis", {0.0f, 1.0f, 10.5f}},
        {"beyond the radius on the diagonal", {7.5f, 1.0f, 7.5f}},
        {"too high", {0.0f, 12.0f, 1.0f}},
        {"straight above", {0.0f, 5.0f, 0.0f}},
    };
    // Set once for all the rows: none of them may spend any of it.
    Spitter(0).SetCredit(5);
    for (const SCase& c : aCases)
    {
        MoveLeader(c.m_vLeader);
        Frame(0, 1.0f);
        EXPECT_EQ(0, Spat()) << c.m_pWhat;
        EXPECT_EQ(5, Spitter(0).GetCredit()) << c.m_pWhat;
    }
    // On the radius (inclusive) it spits.
    MoveLeader({0.0f, 1.0f, 10.0f});
    Frame(0, 1.0f);
    EXPECT_EQ(1, Spat());
    // From here the frames are a second apart, so a missing spit comes from the selection or the
    // missing leader and not from the interval. The spit at 4.0 shows that the credit outlived
    // both.
    Spitter(0).OnSelected();
    Frame(0, 2.0f);
    EXPECT_EQ(1, Spat());
    Spitter(0).OnDeselected();
    m_oTrio.m_apHero[0] = nullptr;
    Frame(0, 3.0f);
    EXPECT_EQ(1, Spat());
    m_oTrio.m_apHero[0] = &m_oLeader;
    Frame(0, 4.0f);
    EXPECT_EQ(2, Spat());
}

TEST_F(KSpitterTest, SelectionPlacesTheMarkerAboveTheSpitterAndActivationResetsIt)
{
    CSGLeaf oMarker;
    CSGBranch oBranch;
    m_oMecaGroup.m_pMarkerNode = &oMarker;
    m_oMecaGroup.m_pMarkerBranch = &oBranch;
    Spitter(1).OnSelected();
    EXPECT_TRUE(Spitter(1).IsSelected());
    const GfxMatrix* pMarker = KMecaNodeMatrix(&oMarker);
    EXPECT_EQ(20.0f, pMarker->m_vPos.x);
    EXPECT_EQ(0.0f, pMarker->m_vPos.y);
    // The marker takes the spitter's size of 2 as its scale and the body's position, not the
    // mouth's.
    EXPECT_EQ(2.0f, pMarker->m_vRight.x);
    EXPECT_EQ(2.0f, pMarker->m_vAt.z);
    const KV3d vBranch = m_oMecaGroup.GetMarkerBranchPosition();
    EXPECT_EQ(20.0f, vBranch.x);
    EXPECT_NEAR(2.7f, vBranch.y, 1e-6f);
    Spitter(1).OnDeselected();
    EXPECT_FALSE(Spitter(1).IsSelected());

    // OnStart draws the mouth's turn; Activate applies it and clears the
    // run state.
    oSRand(3);
    // The same seed is set again before OnStart, so its first draw is this one. The yaw is
    // compared exactly, so the formula must stay the same as the spitter's: a draw of 0 to 32767
    // mapped onto a full turn.
    const float fExpected = float(oRand()) / 32767.0f * 6.2831855f;
    oSRand(3);
    CKHkBonusSpitter& r = Spitter(0);
    r.OnStart();
    EXPECT_FALSE(r.IsActive());
    EXPECT_EQ(fExpected, r.m_fYaw);
    // Dirties each piece of run state, so that the checks after the activation cannot pass on
    // values that were already clean.
    r.SetCredit(9);
    r.m_i32PendingKind = 2;
    r.m_fLastSpitTime = 4.0f;
    r.m_u32Flags |= CKHkBonusSpitter::FlagSelected;
    r.Activate();
    EXPECT_TRUE(r.IsActive());
    EXPECT_FALSE(r.IsSelected());
    EXPECT_EQ(0, r.GetCredit());
    EXPECT_EQ(-1, r.m_i32PendingKind);
    EXPECT_EQ(-100.0f, r.m_fLastSpitTime);
    const GfxMatrix* pMouth = KMecaNodeMatrix(&m_pNodes->m_aoMouth[0]);
    // A yaw alone turns the facing from +z to (sin, 0, cos) and the right axis to (cos, 0, -sin).
    EXPECT_NEAR(std::sin(fExpected), pMouth->m_vAt.x, 1e-6f);
    EXPECT_NEAR(std::cos(fExpected), pMouth->m_vAt.z, 1e-6f);
    EXPECT_NEAR(-std::sin(fExpected), pMouth->m_vRight.z, 1e-6f);
    r.Deactivate();
    EXPECT_FALSE(r.IsActive());
    r.SetCredit(3);
    r.m_i32PendingKind = 1;
    // The restart clears the credit and the pending kind even though the spitter is inactive here.
    r.OnRestart();
    EXPECT_EQ(0, r.GetCredit());
    EXPECT_EQ(-1, r.m_i32PendingKind);
}

TEST_F(KSpitterTest, EnqueueWritesItsCopiesIntoTheRingUpToThirtyOne)
{
    struct SCase
    {
        int m_iHead, m_iQueued, m_iCopiesBits;
        int m_iQueuedAfter;
    };
    // The copies are stored less one, so 2 means three. In {30, 1, 2, 4} slot 30 is taken and the
    // copies go to 31, 0 and 1, round the ring's end. In {5, 30, 3, 31} four are asked for and one
    // fits. The count has five bits, so 31 is full and one of the 32 slots stays free.
    const SCase aCases[] = {
        {0, 0, 0, 1}, {0, 0, 2, 3}, {30, 1, 2, 4}, {5, 31, 0, 31}, {5, 30, 3, 31}, {31, 29, 15, 31},
    };
    for (const SCase& c : aCases)
    {
        // A value no case enqueues, so an untouched slot can be told from a written one.
        for (std::int32_t& r : m_oSpitters.m_ai32QueuedKind)
            r = -7;
        // The group's word: two flag bits at the bottom, then the head from bit 2, the count from
        // bit 7 and the copies from bit 12. The low bits are set to show that queuing leaves them
        // alone.
        m_oSpitters.m_u32Flags = std::uint32_t(c.m_iHead) << 2 | std::uint32_t(c.m_iQueued) << 7
                                 | std::uint32_t(c.m_iCopiesBits) << 12 | 0x3u;
        m_oSpitters.Enqueue(9);
        EXPECT_EQ(c.m_iQueuedAfter, m_oSpitters.GetQueued()) << c.m_iHead << " " << c.m_iQueued;
        EXPECT_EQ(c.m_iHead, m_oSpitters.GetHead());
        EXPECT_EQ(c.m_iCopiesBits + 1, m_oSpitters.GetCopies());
        EXPECT_EQ(0x3u, m_oSpitters.m_u32Flags & 0x3u);
        // Exactly the new slots hold the kind, after the queued ones.
        for (int i = 0; i < CKGrpBonusSpitter::RingSize; ++i)
        {
            // The slot's distance from the head. The added 32 keeps the left side of % from going
            // negative: with the head at 30, slot 0 gives 2 and not -30.
            const int iOffset = (i - c.m_iHead + 32) % 32;
            const bool bNew = iOffset >= c.m_iQueued && iOffset < c.m_iQueuedAfter;
            EXPECT_EQ(bNew ? 9 : -7, m_oSpitters.m_ai32QueuedKind[i]) << i;
        }
    }
    // A group without spitters queues nothing.
    CKGrpBonusSpitter oEmpty;
    oEmpty.Enqueue(3);
    EXPECT_EQ(0, oEmpty.GetQueued());
}

TEST_F(KSpitterTest, HandOutGivesOneQueuedKindPerFrameToTheNextFreeSpitterNearTheLeader)
{
    // Both spitters near the leader (x = 10 is within 10 of both).
    MoveLeader({10.0f, 1.0f, 0.0f});
    m_oSpitters.m_u32Flags = 1u << 12; // two copies each
    // With two copies each the ring now holds 4, 4, 6, 6, so the first two hand-outs both give a
    // 4.
    m_oSpitters.Enqueue(4);
    m_oSpitters.Enqueue(6);
    ASSERT_EQ(4, m_oSpitters.GetQueued());
    // The first hand-out goes to the list's first spitter (no current).
    m_oSpitters.HandOutAt(1.0f);
    EXPECT_EQ(4, Spitter(0).m_i32PendingKind);
    EXPECT_EQ(-1, Spitter(1).m_i32PendingKind);
    EXPECT_EQ(&Spitter(0), m_oSpitters.m_pCurrent);
    EXPECT_EQ(3, m_oSpitters.GetQueued());
    EXPECT_EQ(1, m_oSpitters.GetHead());
    // Then the one after the current; the first still holds its kind.
    m_oSpitters.HandOutAt(1.0f);
    EXPECT_EQ(4, Spitter(1).m_i32PendingKind);
    EXPECT_EQ(&Spitter(1), m_oSpitters.m_pCurrent);
    // Nobody is free now.
    m_oSpitters.HandOutAt(1.0f);
    // With nobody to take it, the kind stays in the queue for a later frame.
    EXPECT_EQ(2, m_oSpitters.GetQueued());

    struct SCase
    {
        const char* m_pWhat;
        void (*m_pfnSpoil)(CKHkBonusSpitter&);
        float m_fTotal;
        bool m_bGets;
    };
    // The interval is 0.5 s and inclusive: at 10.0 a spit at 9.6 is 0.4 old and blocks, one at 9.5
    // is 0.5 old and does not. The leader is 10 away, so a radius of 9.5 puts him out of reach.
    const SCase aCases[] = {
        {"free", [](CKHkBonusSpitter&) {}, 10.0f, true},
        {"inactive", [](CKHkBonusSpitter& r) { r.Deactivate(); }, 10.0f, false},
        {"holding credit", [](CKHkBonusSpitter& r) { r.SetCredit(1); }, 10.0f, false},
        {"selected", [](CKHkBonusSpitter& r) { r.m_u32Flags |= CKHkBonusSpitter::FlagSelected; }, 10.0f, false},
        {"spat just now", [](CKHkBonusSpitter& r) { r.m_fLastSpitTime = 9.6f; }, 10.0f, false},
        {"spat an interval ago", [](CKHkBonusSpitter& r) { r.m_fLastSpitTime = 9.5f; }, 10.0f, true},
        {"far from the leader", [](CKHkBonusSpitter& r) { r.m_fRadius = 9.5f; }, 10.0f, false},
    };
    for (const SCase& c : aCases)
    {
        for (int i = 0; i < 2; ++i)
        {
            // Clears the credit, pending kind and selection left by the previous case. The time
            // and the radius are set by hand after it.
            Spitter(i).Activate();
            Spitter(i).m_fLastSpitTime = 0.0f;
            Spitter(i).m_fRadius = 10.0f;
        }
        Spitter(1).m_i32PendingKind = 8; // only the first can take one
        c.m_pfnSpoil(Spitter(0));
        // Five queued with the head at slot 0. Just that slot needs a known kind, since one
        // hand-out takes one.
        m_oSpitters.m_u32Flags = 0x5u << 7;
        m_oSpitters.m_ai32QueuedKind[0] = 6;
        m_oSpitters.HandOutAt(c.m_fTotal);
        EXPECT_EQ(c.m_bGets ? 6 : -1, Spitter(0).m_i32PendingKind) << c.m_pWhat;
        EXPECT_EQ(c.m_bGets ? 4 : 5, m_oSpitters.GetQueued()) << c.m_pWhat;
    }
    // A current spitter that left the list starts the cycle at the first.
    CKHkBonusSpitter oStranger;
    m_oSpitters.m_pCurrent = &oStranger;
    // Undoes the last case's short radius. That case handed nothing out, so the queue still has a
    // kind to give here.
    Spitter(0).m_fRadius = 10.0f;
    Spitter(0).Activate();
    Spitter(1).Activate();
    m_oSpitters.HandOutAt(1.0f);
    EXPECT_EQ(&Spitter(0), m_oSpitters.m_pCurrent);
}

TEST_F(KSpitterTest, TheMechanismGroupRunsTheSpitterGroupAndADefeatedEnemyFeedsIt)
{
    KSpitterTestEnemy oEnemy;
    // With no component there is no reward to read: the defeat still succeeds and queues nothing.
    EXPECT_TRUE(oEnemy.OnDefeated());
    EXPECT_EQ(0, m_oSpitters.GetQueued());
    CKEnemyCpnt oCpnt;
    // Kind 0 is a real reward. An empty pending kind is -1, so zero must not be taken for none.
    oCpnt.m_u8Reward = 0;
    oEnemy.m_pCpnt = &oCpnt;
    EXPECT_TRUE(oEnemy.OnDefeated());
    EXPECT_EQ(1, m_oSpitters.GetQueued());
    // Each frame of the mechanism group's life hands out, then the spitter
    // spits what it was handed.
    m_oMecaGroup.UpdateGroup(&m_oTime.Step(0.02f));
    EXPECT_EQ(0, m_oSpitters.GetQueued());
    EXPECT_EQ(0, Spitter(0).m_i32PendingKind);
    // The group's update only handed the kind over; the coin leaves in the spitter's own update,
    // which must come after it.
    Spitter(0).Update(&m_oTime);
    EXPECT_EQ(1, Spat());
    EXPECT_EQ(-1, Spitter(0).m_i32PendingKind);
    // Start forgets the queue and the current spitter, Restart the queue.
    EXPECT_TRUE(oEnemy.OnDefeated());
    m_oMecaGroup.OnLifeRestart();
    EXPECT_EQ(0, m_oSpitters.GetQueued());
    EXPECT_EQ(&Spitter(0), m_oSpitters.m_pCurrent);
    EXPECT_TRUE(oEnemy.OnDefeated());
    // Sets the two low bits to show that the start keeps them. The whole word is compared
    // afterwards, so the head, count and copies must all be back at zero.
    m_oSpitters.m_u32Flags |= 0x3u;
    m_oMecaGroup.OnLifeStart();
    EXPECT_EQ(0, m_oSpitters.GetQueued());
    EXPECT_EQ(nullptr, m_oSpitters.m_pCurrent);
    EXPECT_EQ(0x3u, m_oSpitters.m_u32Flags);
    // Without a spitter group the defeat does nothing.
    m_oMecaGroup.m_pSpitterGroup = nullptr;
    EXPECT_TRUE(oEnemy.OnDefeated());
    EXPECT_EQ(0, m_oSpitters.GetQueued());
}

TEST_F(KSpitterTest, RecordsLoadSaveAndRefuseDamage)
{
    CParticlesNodeFx oFx;
    KTestReader oReader;
    // The records refer to these objects as 0x100 plus their place in this list: 0x100 the body,
    // 0x101 the mouth, 0x102 the sounds, 0x103 the effect. Reordering the list breaks the
    // references below.
    oReader.m_vObjects = {&m_pNodes->m_aoBody[0], &m_pNodes->m_aoMouth[0], &m_oSpitSounds, &oFx, &m_oSpitters};
    KTestWriter oWriter;
    oWriter.m_vObjects = oReader.m_vObjects;

    oSLegacySpitterRecord oSpitter;
    // 30 goes into the file's limit, and 0x7 holds a credit of 3 above its lowest bit. The limit
    // in force is not in these bits, so the load has to fill it from the file's.
    oSpitter.m_oHook.m_uFlags = 30u << 17 | 0x7u;
    oSpitter.m_uBody = 0x100;
    oSpitter.m_uMouth = 0x101;
    oSpitter.m_fRadius = 12.0f;
    oSpitter.m_fSize = 1.5f;
    oSpitter.m_fSpitOffset = 0.25f;
    oSpitter.m_uBonusKind = 3;
    const std::vector<std::uint8_t> vSpitter = oLegacySpitterData(oSpitter);
    CKHkBonusSpitter oLoaded;
    {
        KMemBytes oIn(vSpitter);
        oIn.m_oFile.SetReader(&oReader);
        ASSERT_EQ(1, oLoaded.Load(&oIn.m_oFile, KSaveLevel));
    }
    EXPECT_EQ(&m_pNodes->m_aoBody[0], oLoaded.m_pBody);
    EXPECT_EQ(&m_pNodes->m_aoMouth[0], oLoaded.m_pMouth);
    EXPECT_EQ(12.0f, oLoaded.m_fRadius);
    EXPECT_EQ(1.5f, oLoaded.m_fSize);
    EXPECT_EQ(0.25f, oLoaded.m_fSpitOffset);
    EXPECT_EQ(3u, oLoaded.m_u32BonusKind);
    EXPECT_EQ(30, oLoaded.GetFileLimit());
    EXPECT_EQ(30, oLoaded.GetLimit());
    EXPECT_EQ(3, oLoaded.GetCredit());
    {
        KMemBytes oOut({});
        oOut.m_oFile.SetWriter(&oWriter);
        EXPECT_EQ(1, oLoaded.Save(&oOut.m_oFile, KSaveLevel));
        // The spitter's save leaves out the first 16 bytes that its load was given, so the
        // comparison starts after them.
        EXPECT_EQ(std::vector<std::uint8_t>(vSpitter.begin() + 16, vSpitter.end()), oOut.Used());
        KMemBytes oNone({});
        // A checkpoint save succeeds and writes nothing.
        EXPECT_EQ(1, oLoaded.Save(&oNone.m_oFile, KSaveCheckpoint));
        EXPECT_TRUE(oNone.Used().empty());
    }
    // Cuts from the start of the spitter's own part to one byte short of the end. The load must
    // fail on each instead of keeping half a record.
    for (std::size_t uCut : {std::size_t(16), std::size_t(20), std::size_t(36), vSpitter.size() - 1})
    {
        KMemBytes oCut(std::vector<std::uint8_t>(vSpitter.begin(), vSpitter.begin() + std::ptrdiff_t(uCut)));
        oCut.m_oFile.SetReader(&oReader);
        CKHkBonusSpitter oBack;
        EXPECT_EQ(0, oBack.Load(&oCut.m_oFile, KSaveLevel)) << uCut;
    }
    oSpitter.m_uMouth = 0x102; // a sound list is no node
    {
        KMemBytes oIn(oLegacySpitterData(oSpitter));
        oIn.m_oFile.SetReader(&oReader);
        CKHkBonusSpitter oBack;
        EXPECT_EQ(0, oBack.Load(&oIn.m_oFile, KSaveLevel));
    }
    // Kinds 0 and 4 register the spitter; others nothing.
    oGetLegacyYellowPages()->SetSavingManager(&oWriter);
    for (int iKind : {0, 1, 4, 6})
        oLoaded.DeclareSave(iKind);
    // The writer is local to this test, so the global registry must not keep pointing at it.
    oGetLegacyYellowPages()->SetSavingManager(nullptr);
    EXPECT_EQ(2u, oWriter.m_vRegistered.size());

    const std::vector<std::uint8_t> vGroup = oLegacySpitterGroupData({}, 0x102, 0x103, 0.75f, 4.5f);
    CKGrpBonusSpitter oGroup;
    {
        KMemBytes oIn(vGroup);
        oIn.m_oFile.SetReader(&oReader);
        ASSERT_EQ(1, oGroup.Load(&oIn.m_oFile, KSaveLevel));
    }
    EXPECT_EQ(&m_oSpitSounds, oGroup.m_pSounds);
    EXPECT_EQ(&oFx, oGroup.m_pSpitFx);
    EXPECT_EQ(0.75f, oGroup.m_fMinInterval);
    EXPECT_EQ(4.5f, oGroup.m_fGroupSpare);
    {
        KMemBytes oOut({});
        oOut.m_oFile.SetWriter(&oWriter);
        EXPECT_EQ(1, oGroup.Save(&oOut.m_oFile, KSaveLevel));
        // Unlike the spitter, the group writes its whole record back, byte for byte.
        EXPECT_EQ(vGroup, oOut.Used());
    }
    for (std::size_t uCut : {std::size_t(27), std::size_t(28), std::size_t(36), vGroup.size() - 1})
    {
        KMemBytes oCut(std::vector<std::uint8_t>(vGroup.begin(), vGroup.begin() + std::ptrdiff_t(uCut)));
        oCut.m_oFile.SetReader(&oReader);
        CKGrpBonusSpitter oBack;
        EXPECT_EQ(0, oBack.Load(&oCut.m_oFile, KSaveLevel)) << uCut;
    }
    EXPECT_EQ(CKGrpBonusSpitter::ClassWord, oGroup.GetClassWord());
    EXPECT_EQ(11, oGroup.GetParentClassId());
    EXPECT_TRUE(oGroup.Accepts(&oLoaded));
    EXPECT_FALSE(oGroup.Accepts(&Bonus(0)));
}

TEST(KHighGrassTest, HighGrassIsAPlainHookFoundByItsClass)
{
    // The object comes from the legacy factory and must go back to it, so the pointer carries that
    // as its deleter. This also holds when an assertion leaves the test early.
    std::unique_ptr<IKBaseClass, void (*)(IKBaseClass*)> pGrass(oGetLegacyFactory()->Create(2, 183),
                                                                 [](IKBaseClass* p) { oGetLegacyFactory()->Destroy(p); });
    auto* pHook = dynamic_cast<CKHkHighGrass*>(pGrass.get());
    ASSERT_NE(nullptr, pHook);
    // 183 * 64 + 2 = 11714, from the two numbers given to the factory.
    EXPECT_EQ(11714u, pHook->GetClassWord());
    EXPECT_TRUE(pHook->IsKindOf(IKHook::ClassWord));
    EXPECT_FALSE(pHook->IsKindOf(IKHkMeca::ClassWord));
    oSLegacyHookRecord oRecord;
    oRecord.m_uFlags = 0x42;
    const std::vector<std::uint8_t> vRecord = oLegacyHookData(oRecord);
    {
        KMemBytes oIn(vRecord);
        EXPECT_EQ(1, pHook->Load(&oIn.m_oFile, KSaveLevel));
    }
    EXPECT_EQ(0x42u, pHook->m_u32Flags);
    KMemBytes oCut(std::vector<std::uint8_t>(vRecord.begin(), vRecord.end() - 1));
    EXPECT_EQ(0, pHook->Load(&oCut.m_oFile, KSaveLevel));
    KMemBytes oOut({});
    // One output serves all three kinds, so the single check after the loop shows that none of the
    // saves wrote a byte.
    for (int iKind : {0, 1, 4})
    {
        EXPECT_EQ(1, pHook->Save(&oOut.m_oFile, iKind));
        EXPECT_EQ(1, pHook->DeclareSave(iKind));
        EXPECT_EQ(1, pHook->Prepare(iKind));
    }
    EXPECT_TRUE(oOut.Used().empty());
    EXPECT_EQ(nullptr, pHook->GetEntitySettings());
}
