/*
 * Loads a walking character from complete level records and steps its walk by hand, checking
 * position, state, animation and raised events. The walker moves by distance along a flagged path;
 * at an end it turns, goes on or idles, depending on two flags of its record, and a push shifts it
 * sideways off the path. With the default tuning a frame covers one unit, so frame counts in the
 * tests stand for distances. StartWalk, or the life's Start, has to come before the frames, as a
 * loaded walker has no state yet. The last tests cover class words, save registration and the
 * avoidance service.
 */
#include "KCharacterTestHelpers.h"

#include "Legacy/Gameplay/Characters/CKHkWalkingCharacter.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Services/PathFinding/CKFlaggedPath.h"
#include "Tools/LegacyRecords/oLegacyPathRecords.h"

#include <cmath>

namespace
{
// References pair a category with a class id. The same constants are written into the records and
// used afterwards to find the loaded objects.
constexpr std::uint32_t WalkerRef = oLegacyRef(2, 196);
constexpr std::uint32_t WalkerLifeRef = oLegacyRef(3, 126);
constexpr std::uint32_t WalkerLeafRef = oLegacyRef(11, 8);
constexpr std::uint32_t WalkerPathRef = oLegacyRef(12, 23);

// A walker on a straight path of length 10 along +z from the origin, with
// three flags close together (events 7, 3 and 5, in index order).
class CKHkWalkingCharacterTest : public KCharacterTest
{
protected:
    oSLegacyWalkingCharacterRecord Walker() const
    {
        oSLegacyWalkingCharacterRecord o;
        o.m_oHook = {oLegacyNoRef, 0, WalkerLifeRef, WalkerLeafRef};
        // Walk speed, turn speed, ground offset and side step are the second to fifth values. At
        // 0.02 seconds a frame, 50 gives 1 unit a frame, and 1000 gives 20 radians, more than any
        // turn needs, so a turn ends in one frame.
        o.m_afTuning = {9.0f, 50.0f, 1000.0f, 0.25f, 0.5f, 8.0f, 1.0f, 0.5f};
        // Differs from the path's start, so a test can tell the home that was read from the one
        // taken when the walk starts.
        o.m_afHome = {1.0f, 2.0f, 3.0f};
        o.m_uPath = WalkerPathRef;
        o.m_auAvoidanceWords = {11, 12, 13};
        o.m_fAvoidanceRadius = 0.75f;
        return o;
    }
    // The order of the rows matters: tests change the leaf's row through index 2. Without the
    // path, the walker's record must not name one either.
    std::vector<oSLegacyClassRecords> Level(const oSLegacyWalkingCharacterRecord& a_rWalker, bool a_bPath = true) const
    {
        std::vector<oSLegacyClassRecords> v = {
            {2, 196, 1, 1, 0, {oLegacyWalkingCharacterData(a_rWalker)}},
            {3, 126, 1, 1, 0, {oLegacyHookLifeData(WalkerRef, oLegacyNoRef, 0)}},
            {11, 8, 1, 2, 0, {Leaf()}},
        };
        if (a_bPath)
        {
            // The three flags lie between 2 and 3, so a single frame passes them all. Their events
            // are not sorted, which tells index order from order by event number.
            v.push_back({12, 23, 1, 1, 0,
                         {oLegacyFlaggedPathData(oLegacyRef(12, 30), 0.0f, {{2.2f, 7}, {2.5f, 3}, {2.8f, 5}})}});
            v.push_back({12, 30, 1, 1, 0, {oLegacyLineData({{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 10.0f}})}});
        }
        return v;
    }
    // Hides the base class's Load, which is therefore called by its full name here and in the
    // tests. Returns null when the level doesn't load.
    CKHkWalkingCharacter* Load(const oSLegacyWalkingCharacterRecord& a_rWalker, bool a_bPath = true)
    {
        if (KFrameworkTest::Load(Level(a_rWalker, a_bPath)) != 1)
            return nullptr;
        return At<CKHkWalkingCharacter>(WalkerRef);
    }
    // Calls the walk's own update with the same m_oTime, so every frame has the same length.
    void Frames(CKHkWalkingCharacter* a_pWalker, int a_iCount)
    {
        for (int i = 0; i < a_iCount; ++i)
            a_pWalker->UpdateWalk(&m_oTime);
    }
    // Gives the node's own matrix by reference, so a test can move the node behind the walker's
    // back as well as read it.
    static GfxMatrix& Model(CKHkWalkingCharacter* a_pWalker) { return a_pWalker->m_pNode->GetFrame()->m_oModel; }
};
} // namespace

TEST_F(CKHkWalkingCharacterTest, TheLevelRecordReadsItsFieldsAndSavesBackByteForByte)
{
    oSLegacyWalkingCharacterRecord oRecord = Walker();
    // These fields differ from the defaults of Walker(), so losing one of them would show in the
    // saved bytes.
    oRecord.m_uBoneIndex = 4;
    oRecord.m_uReturning = 1;
    oRecord.m_uGround = 1;
    CKHkWalkingCharacter* pWalker = Load(oRecord);
    ASSERT_NE(nullptr, pWalker);
    EXPECT_EQ(4, pWalker->m_u8BoneIndex);
    EXPECT_EQ(50.0f, pWalker->WalkSpeed());
    EXPECT_EQ(1000.0f, pWalker->TurnSpeed());
    EXPECT_EQ(0.25f, pWalker->GroundOffset());
    EXPECT_EQ(0.5f, pWalker->SideStep());
    EXPECT_EQ(3.0f, pWalker->m_v3HomePosition.z);
    EXPECT_EQ(At<CKFlaggedPath>(WalkerPathRef), pWalker->m_pPath);
    EXPECT_EQ(13u, pWalker->m_oAvoidance.m_auOwnerWords[2]);
    EXPECT_EQ(0.75f, pWalker->m_oAvoidance.m_fRadius);
    // Loading fills the avoidance words and radius but no node; StartWalk sets the node when an
    // avoidance service is there to join.
    EXPECT_EQ(nullptr, pWalker->m_oAvoidance.m_pNode);
    EXPECT_TRUE(pWalker->IsReturning());
    EXPECT_FALSE(pWalker->IsRepeating());
    EXPECT_TRUE(pWalker->IsGroundFollowing());
    // Load built the four states and the ground step; no state yet.
    EXPECT_EQ(4, pWalker->m_oStates.m_uCount);
    EXPECT_EQ(CKStateTable::NoState, pWalker->m_oStates.m_uCurrent);
    EXPECT_EQ(0.25f, pWalker->m_fGroundStep);
    EXPECT_EQ(oLegacyWalkingCharacterData(oRecord), Saved(pWalker));

    // Cut in the walker's own part, the record fails.
    std::vector<std::uint8_t> vCut = oLegacyWalkingCharacterData(oRecord);
    vCut.pop_back();
    // Made outside the level, so this object is loaded directly and has to be destroyed here.
    IKBaseClass* pFresh = oGetLegacyFactory()->Create(2, 196);
    KMemBytes oCut(vCut);
    EXPECT_EQ(0, dynamic_cast<IKSerializable*>(pFresh)->Load(&oCut.m_oFile, KSaveLevel));
    oGetLegacyFactory()->Destroy(pFresh);
    // A path word naming the leaf is refused.
    oRecord.m_uPath = WalkerLeafRef;
    EXPECT_NE(1, KFrameworkTest::Load(Level(oRecord)));
}

TEST_F(CKHkWalkingCharacterTest, FlagsPassedInOneFrameRaiseInIndexOrderWalkingOutAndBack)
{
    oSLegacyWalkingCharacterRecord oRecord = Walker();
    oRecord.m_uReturning = 1;
    CKHkWalkingCharacter* pWalker = Load(oRecord);
    ASSERT_NE(nullptr, pWalker);
    pWalker->m_pLife->Start();
    // Start takes the path's start as home and walks.
    EXPECT_EQ(0.0f, pWalker->m_v3HomePosition.z);
    EXPECT_EQ(CKHkWalkingCharacter::StateWalk, pWalker->GetState());
    EXPECT_EQ(CKHkWalkingCharacter::AnimWalk, pWalker->GetPlayingAnimation());
    // Read and dropped, so the next check sees just the events raised after this point.
    Raised();
    // 1 unit a frame: the third frame goes from 2 to 3 over the three flags.
    Frames(pWalker, 2);
    EXPECT_TRUE(Raised().empty());
    Frames(pWalker, 1);
    EXPECT_EQ((std::vector<std::string>{"7", "3", "5"}), Raised());
    EXPECT_FLOAT_EQ(3.0f, pWalker->m_v3Position.z);
    EXPECT_FLOAT_EQ(3.0f, Model(pWalker).m_vPos.z);
    // To the end, one turn frame (the turn snaps), then back.
    Frames(pWalker, 7);
    EXPECT_EQ(CKHkWalkingCharacter::StateTurn, pWalker->m_oStates.m_uCurrent);
    EXPECT_EQ(10.0f, pWalker->m_fDistance);
    Frames(pWalker, 1);
    EXPECT_EQ(CKHkWalkingCharacter::StateWalkBack, pWalker->m_oStates.m_uCurrent);
    EXPECT_FLOAT_EQ(-1.0f, pWalker->m_v3Direction.z);
    Raised();
    // From 10 down to 3. The nearest flag, at 2.8, has not been passed yet.
    Frames(pWalker, 7);
    EXPECT_FLOAT_EQ(3.0f, pWalker->m_fDistance);
    EXPECT_TRUE(Raised().empty());
    // From 3 to 2: the same three flags, again in index order.
    Frames(pWalker, 1);
    EXPECT_EQ((std::vector<std::string>{"7", "3", "5"}), Raised());
    // Back at the start it turns again and walks out.
    Frames(pWalker, 2);
    EXPECT_EQ(0.0f, pWalker->m_fDistance);
    EXPECT_EQ(CKHkWalkingCharacter::StateTurn, pWalker->m_oStates.m_uCurrent);
    // One frame for the turn and one for the first unit outwards.
    Frames(pWalker, 2);
    EXPECT_EQ(CKHkWalkingCharacter::StateWalk, pWalker->m_oStates.m_uCurrent);
    EXPECT_FLOAT_EQ(1.0f, pWalker->m_fDistance);
}

TEST_F(CKHkWalkingCharacterTest, AtThePathsEndTheFlagsChooseTurnRepeatOrIdle)
{
    // Returning wins when both flags are set. Repeating alone keeps the walker in its walk state,
    // and with neither flag it idles.
    struct SCase
    {
        std::uint8_t m_uReturning, m_uRepeating;
        std::uint8_t m_uState;
        float m_fDistance;
    };
    // Eleven frames: the eleventh goes past the end (10) to 11.
    const SCase aCases[] = {
        {1, 0, CKHkWalkingCharacter::StateTurn, 10.0f},
        {1, 1, CKHkWalkingCharacter::StateTurn, 10.0f},
        {0, 1, CKHkWalkingCharacter::StateWalk, 11.0f},
        {0, 0, CKHkWalkingCharacter::StateIdle, 10.0f},
    };
    for (const SCase& r : aCases)
    {
        oSLegacyWalkingCharacterRecord oRecord = Walker();
        oRecord.m_uReturning = r.m_uReturning;
        oRecord.m_uRepeating = r.m_uRepeating;
        CKHkWalkingCharacter* pWalker = Load(oRecord);
        ASSERT_NE(nullptr, pWalker);
        pWalker->StartWalk();
        // Ten frames of one unit reach the end exactly, and the choice is made in the tenth.
        Frames(pWalker, 10);
        EXPECT_EQ(r.m_uState, pWalker->m_oStates.m_uCurrent) << int(r.m_uReturning) << int(r.m_uRepeating);
        // Checks the animation asked for, which need not be the one playing yet.
        if (r.m_uState == CKHkWalkingCharacter::StateIdle)
            EXPECT_EQ(CKHkWalkingCharacter::AnimIdle, pWalker->GetRequestedAnimation());
        // A turning walker spends this frame on its turn and an idle one stands still, so both
        // stay at 10; a repeating one counts on to 11.
        Frames(pWalker, 1);
        EXPECT_FLOAT_EQ(r.m_fDistance, pWalker->m_fDistance) << int(r.m_uReturning) << int(r.m_uRepeating);
        // Past the end the curve gives its last point.
        EXPECT_FLOAT_EQ(10.0f, pWalker->m_v3Position.z);
    }
}

TEST_F(CKHkWalkingCharacterTest, APushSidestepsAtMostTheFullStepOnTheSideChosenWhenItBegan)
{
    CKHkWalkingCharacter* pWalker = Load(Walker());
    ASSERT_NE(nullptr, pWalker);
    pWalker->StartWalk();
    struct SStep
    {
        float m_fPushX;
        int m_iSide;
        float m_fX;
    };
    // The node's right axis is +x. A push of length 3 gives the full step
    // (0.5) against it; a later push the other way keeps that side.
    const SStep aSteps[] = {{-3.0f, 2, -0.5f}, {0.4f, 2, -0.2f}, {0.0f, 0, 0.0f}, {2.0f, 1, 0.5f}};
    // The rows run on one walker, so their order matters. The shift is 0.5 times the push's
    // length, counted as at most 1: 0.4 gives 0.2, still on side 2. A zero push clears the side,
    // so the last row can choose side 1. Shifts replace one another and don't add up.
    for (const SStep& r : aSteps)
    {
        pWalker->m_oAvoidance.m_vPush = {r.m_fPushX, 0.0f, 0.0f};
        Frames(pWalker, 1);
        EXPECT_EQ(r.m_iSide, pWalker->GetSide()) << r.m_fPushX;
        // The position across the path is the shift itself, since the path runs along x = 0.
        EXPECT_NEAR(r.m_fX, pWalker->m_v3Position.x, 1e-3f) << r.m_fPushX;
    }
}

TEST_F(CKHkWalkingCharacterTest, ATurnStepsTheShorterWayAndEndsExactlyOnItsTarget)
{
    oSLegacyWalkingCharacterRecord oRecord = Walker();
    oRecord.m_uReturning = 1;
    // 60 radians a second: 1.2 a frame, so half a turn takes three frames,
    // the last one short.
    oRecord.m_afTuning[2] = 60.0f;
    CKHkWalkingCharacter* pWalker = Load(oRecord);
    ASSERT_NE(nullptr, pWalker);
    pWalker->StartWalk();
    // Ten units to the end of the path, where the turn is set up but not yet stepped.
    Frames(pWalker, 10);
    ASSERT_EQ(CKHkWalkingCharacter::StateTurn, pWalker->m_oStates.m_uCurrent);
    // At the end, facing +z: from the heading of -z (180 degrees, a hair
    // below pi through the factor 0.01745329) to that of +z (0): the way
    // down is the shorter by that hair.
    const float fStart = 180.0f * 0.01745329f;
    EXPECT_EQ(fStart, pWalker->m_fHeading);
    EXPECT_EQ(0.0f, pWalker->m_fTargetHeading);
    // The rate is positive although the heading falls in the frames below, so its sign does not
    // tell which way the heading goes.
    EXPECT_EQ(60.0f, pWalker->m_fTurnRate);
    Frames(pWalker, 1);
    EXPECT_NEAR(fStart - 1.2f, pWalker->m_fHeading, 1e-4f);
    Frames(pWalker, 1);
    EXPECT_NEAR(fStart - 2.4f, pWalker->m_fHeading, 1e-4f);
    EXPECT_EQ(CKHkWalkingCharacter::StateTurn, pWalker->m_oStates.m_uCurrent);
    // About 0.74 is left, less than a step of 1.2, so the heading is set to the target itself. The
    // exact comparison would fail if the step ran past it or stopped just short.
    Frames(pWalker, 1);
    EXPECT_EQ(0.0f, pWalker->m_fHeading);
    EXPECT_EQ(CKHkWalkingCharacter::StateWalkBack, pWalker->m_oStates.m_uCurrent);
}

TEST_F(CKHkWalkingCharacterTest, HeadingsAndRotationsFollowTheirFormulas)
{
    struct SCase
    {
        KV3d m_vDirection;
        float m_fDegrees;
    };
    // A zero direction has no heading of its own and gives 90, the same as -x, so a caller can't
    // tell the two apart by the result.
    const SCase aCases[] = {{{0.0f, 0.0f, 2.0f}, 0.0f},  {{-1.0f, 0.0f, 0.0f}, 90.0f}, {{0.0f, 0.0f, -1.0f}, 180.0f},
                            {{3.0f, 0.0f, 0.0f}, 270.0f}, {{-1.0f, 0.0f, 1.0f}, 135.0f}, {{0.0f, 0.0f, 0.0f}, 90.0f}};
    for (const SCase& r : aCases)
    {
        // HeadingOf normalises the vector it is given, so each case passes a copy and keeps the
        // table's direction for the message.
        KV3d v = r.m_vDirection;
        EXPECT_NEAR(r.m_fDegrees, CKHkWalkingCharacter::HeadingOf(v), 1e-3f) << r.m_vDirection.x << "," << r.m_vDirection.z;
    }
    KV3d vIn{0.0f, 0.0f, 2.0f};
    CKHkWalkingCharacter::HeadingOf(vIn);
    // The length of 2 became 1 in the caller's own vector.
    EXPECT_FLOAT_EQ(1.0f, vIn.z);
    // Filled with other values beforehand: x and z must be overwritten, while y keeps its 7. A
    // quarter turn takes +z to +x.
    KV3d vOut{9.0f, 7.0f, 9.0f};
    CKHkWalkingCharacter::RotateAboutVertical({0.0f, 0.0f, 1.0f}, vOut, 1.5707963f);
    EXPECT_NEAR(1.0f, vOut.x, 1e-6f);
    EXPECT_EQ(7.0f, vOut.y);
    EXPECT_NEAR(0.0f, vOut.z, 1e-6f);
}

TEST_F(CKHkWalkingCharacterTest, WithoutAPathItIdlesWhereItsNodeStandsAndStopPutsItHome)
{
    oSLegacyWalkingCharacterRecord oRecord = Walker();
    oRecord.m_uPath = oLegacyNoRef;
    std::vector<oSLegacyClassRecords> vLevel = Level(oRecord, false);
    // The leaf now stands at x = 4. Without a path, home comes from this position and not from the
    // home in the record, whose x is 1.
    vLevel[2].m_vObjects[0] = Leaf(4.0f);
    ASSERT_EQ(1, KFrameworkTest::Load(vLevel));
    CKHkWalkingCharacter* pWalker = At<CKHkWalkingCharacter>(WalkerRef);
    ASSERT_NE(nullptr, pWalker);
    pWalker->StartWalk();
    EXPECT_EQ(CKHkWalkingCharacter::StateIdle, pWalker->m_oStates.m_uCurrent);
    EXPECT_EQ(CKHkWalkingCharacter::AnimIdle, pWalker->GetPlayingAnimation());
    EXPECT_EQ(4.0f, pWalker->m_v3HomePosition.x);
    Frames(pWalker, 5);
    EXPECT_EQ(4.0f, pWalker->m_v3Position.x);
    EXPECT_EQ(0.0f, pWalker->m_v3Position.z);
    // Moved by hand, Stop puts the node back at home, idle, distance 0.
    Model(pWalker).m_vPos = {8.0f, 0.0f, 8.0f};
    pWalker->StopWalk();
    EXPECT_EQ(4.0f, Model(pWalker).m_vPos.x);
    EXPECT_EQ(0.0f, Model(pWalker).m_vPos.z);
    // The walker's own state and the state table are separate: StopWalk resets the first to 0 and
    // doesn't touch the second.
    EXPECT_EQ(0, pWalker->GetState());
    // The state table is left as it was.
    EXPECT_EQ(CKHkWalkingCharacter::StateIdle, pWalker->m_oStates.m_uCurrent);
}

TEST_F(CKHkWalkingCharacterTest, GroupsAndLivesAnswerTheirWordsAndRegisterInTheirOrder)
{
    struct SCase
    {
        std::uint32_t m_uCategory, m_uClassId;
        std::vector<std::uint32_t> m_vWords;
    };
    // The first word of each row is the object's own: class id times 64 plus category, as in 196 x
    // 64 + 2 = 12546. The words after it must be answered as well.
    const SCase aCases[] = {{2, 196, {12546, 2, 12}},
                            {3, 126, {8067, 3, 766, 1022, 12}},
                            {4, 45, {2884, 382, 4, 12}},
                            {4, 59, {3780, 382, 4, 12}}};
    for (const SCase& r : aCases)
    {
        IKBaseClass* pObject = oGetLegacyFactory()->Create(r.m_uCategory, r.m_uClassId);
        ASSERT_NE(nullptr, pObject) << r.m_uClassId;
        for (std::uint32_t u : r.m_vWords)
            EXPECT_TRUE(pObject->IsKindOf(u)) << r.m_uClassId << " " << u;
        // A word that belongs to none of the rows, so an object that says yes to everything fails
        // here.
        EXPECT_FALSE(pObject->IsKindOf(KMakeClassWord(4, 46)));
        oGetLegacyFactory()->Destroy(pObject);
    }
    auto* pWalking = dynamic_cast<CKGrpWalkingCharacter*>(oGetLegacyFactory()->Create(4, 45));
    auto* pStorage = dynamic_cast<CKGrpStorageStd*>(oGetLegacyFactory()->Create(4, 59));
    ASSERT_TRUE(pWalking && pStorage);
    EXPECT_EQ(0, pWalking->GetStorageKind());
    EXPECT_EQ(1, pStorage->GetStorageKind());
    EXPECT_EQ(1, pWalking->GetParentClassId());
    KFwRefWriter oSaving(nullptr);
    oGetLegacyYellowPages()->SetSavingManager(&oSaving);
    // Drops calls recorded earlier, so the count below covers the loop alone.
    KTakeRecordedCalls();
    for (int iKind = 0; iKind <= 6; ++iKind)
    {
        pWalking->DeclareSave(iKind);
        pStorage->DeclareSave(iKind);
    }
    std::vector<std::string> vRegistered;
    // A match at position 0 means that the text starts with "Register("; other recorded calls are
    // passed over.
    for (const std::string& r : KTakeRecordedCalls())
        if (r.rfind("Register(", 0) == 0)
            vRegistered.push_back(r);
    // The walking group not for kinds 4-6; the storage group for every kind.
    EXPECT_EQ(4u + 7u, vRegistered.size());
    // The yellow pages hold the address of a local writer, so it is taken out before that writer
    // goes out of scope.
    oGetLegacyYellowPages()->SetSavingManager(nullptr);
    oGetLegacyFactory()->Destroy(pWalking);
    oGetLegacyFactory()->Destroy(pStorage);
}

TEST_F(CKHkWalkingCharacterTest, AStartedWalkerTakesPartInTheAvoidanceServiceUntilItStops)
{
    std::vector<oSLegacyClassRecords> vLevel = Level(Walker());
    // A second object of the leaf's class, found below by index 1. The capacity of the row is
    // raised with it.
    vLevel[2].m_vObjects.push_back(Leaf(0.5f));
    vLevel[2].m_uCapacity = 2;
    ASSERT_EQ(1, KFrameworkTest::Load(vLevel));
    CKHkWalkingCharacter* pWalker = At<CKHkWalkingCharacter>(WalkerRef);
    CSGLeaf* pNeighbour = At<CSGLeaf>(oLegacyRef(11, 8, 1));
    ASSERT_TRUE(pWalker && pNeighbour);
    // The world matrices as the graphics module's frame would leave them.
    for (CSGLeaf* pLeaf : {pNeighbour, pWalker->m_pNode})
        pLeaf->GetFrame()->m_oWorld = pLeaf->GetFrame()->m_oModel;
    auto* pService = dynamic_cast<CKSrvAvoidance*>(oGetLegacyFactory()->Create(1, CKSrvAvoidance::ClassId));
    ASSERT_NE(nullptr, pService);
    // The service has to be up before StartWalk, because that is when the walker joins it.
    pService->Init();
    pWalker->StartWalk();
    ASSERT_EQ(1, pService->GetAgentCount());
    EXPECT_EQ(pWalker->GetAvoidanceRecord(), pService->GetAgent(0));
    EXPECT_EQ(pWalker->m_pNode, pWalker->GetAvoidanceRecord()->m_pNode);
    CSAvoidanceAgent oNeighbour;
    oNeighbour.m_fRadius = 0.5f;
    oNeighbour.m_pNode = pNeighbour;
    // Registered second, so the walker is agent 0 until it stops and the neighbour then moves up
    // to that place.
    pService->Register(&oNeighbour);
    // The neighbour half a unit to +x pushes the walker to -x: against its
    // right axis, by the full side step (the overlap weighs 1).
    pService->Update(&m_oTime);
    EXPECT_LT(pWalker->GetAvoidanceRecord()->m_vPush.x, 0.0f);
    pWalker->UpdateWalk(&m_oTime);
    EXPECT_EQ(2, pWalker->GetSide());
    EXPECT_NEAR(-0.5f, pWalker->m_v3Position.x, 1e-3f);
    // Stopped, it leaves the service; the neighbour stays.
    pWalker->StopWalk();
    ASSERT_EQ(1, pService->GetAgentCount());
    EXPECT_EQ(&oNeighbour, pService->GetAgent(0));
    EXPECT_EQ(nullptr, pWalker->GetAvoidanceRecord()->m_pNode);
    // The neighbour's record is a local that the service points to, so it leaves before it ends.
    // The yellow pages then forget the service before the factory destroys it.
    pService->Unregister(&oNeighbour);
    oGetLegacyYellowPages()->SetAvoidanceService(nullptr);
    oGetLegacyFactory()->Destroy(pService);
}
