// The boat, its life and group: records, malformed counts, exit markers,
// the save state, the commands of family 0x49 and the reset placement.
#include "KMecaTestHelpers.h"

#include "Legacy/Core/KInputTestHelpers.h"

#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Mechanisms/KLevelEvents.h"
#include "Legacy/Gameplay/Water/CKHkBoat.h"
#include "Legacy/Gameplay/Water/CKHkWaterFx.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Legacy/Services/Event/CKSrvEvent.h"
#include "Legacy/Services/Marker/CKSrvMarker.h"
#include "Legacy/Services/PathFinding/CKFlaggedPath.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/Effects/CParticlesNodeFx.h"
#include "Legacy/Scene/Clones/CAnimationManager.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"
#include "Legacy/Services/Sound/KSoundTestHelpers.h"
#include "Tools/LegacyRecords/oLegacyCloneRecords.h"
#include "Tools/LegacyRecords/oLegacyEventRecords.h"
#include "Tools/LegacyRecords/oLegacyMarkerRecords.h"
#include "Tools/LegacyRecords/oLegacyPathRecords.h"
#include "Tools/LegacyRecords/oLegacyWaterRecords.h"

namespace
{
constexpr std::uint32_t BoatPath = oLegacyRef(12, 23);

// A boat (2, 39) on a flagged path over a 100-unit line along +z, its life
// (3, 55), a boats' group (4, 16) holding it, and a marker service of three
// markers; exit markers 1 and 2.
struct KBoatLevel
{
    KBoatLevel()
    {
        m_oBoat.m_oHook = {oLegacyNoRef, 0, oLegacyRef(3, 55), oLegacyRef(11, 8)};
        m_oBoat.m_uPath = BoatPath;
        m_oBoat.m_auSeats = {oLegacyRef(11, 8, 1), oLegacyNoRef, oLegacyRef(11, 8, 2)};
        m_oBoat.m_iExitA = 1;
        m_oBoat.m_iExitB = 2;
        m_oBoat.m_fRespawnA = 40.0f;
        m_oBoat.m_fRespawnB = 150.0f;
        m_oBoat.m_uStartEvent = 3;
    }
    std::vector<oSLegacyClassRecords> Classes() const
    {
        std::vector<oSLegacyMarkerRecord> vMarkers(3);
        vMarkers[1] = {{5.0f, 0.0f, 50.0f}, 0, 0, 0};
        vMarkers[2] = {{-5.0f, 0.0f, 99.0f}, 64, 0, 0};
        oSLegacyGroupRecord oGroup;
        oGroup.m_uFirstHook = oLegacyRef(2, 39);
        return {{1, 8, 0, 0, 0, {oLegacyMarkerServiceData({vMarkers})}},
                {2, 39, 1, 1, 0, {oLegacyBoatData(m_oBoat)}},
                {3, 55, 1, 1, 0, {oLegacyBoatLifeData(oLegacyRef(2, 39), oLegacyNoRef, 0, oLegacyRef(2, 39))}},
                {4, 16, 1, 1, 0, {oLegacyGroupData(oGroup)}},
                {11, 8, 3, 2, 0,
                 {oLegacyLeafData(KSceneLeaf(oLegacyNoRef)), oLegacyLeafData(KSceneLeaf(oLegacyNoRef)),
                  oLegacyLeafData(KSceneLeaf(oLegacyNoRef))}},
                {12, 23, 1, 1, 0, {oLegacyFlaggedPathData(oLegacyRef(12, 30), 0.0f, {{50.0f, 4}})}},
                {12, 30, 1, 1, 0, {oLegacyLineData({{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 100.0f}})}}};
    }
    oSLegacyBoatRecord m_oBoat;
};

class KBoatTest : public KFrameworkTest
{
protected:
    void SetUp() override
    {
        KFrameworkTest::SetUp();
        m_oManager.SetLevelObject(1, &m_oTrio);
        oGetLegacyYellowPages()->SetGameManager(&m_oManager);
    }
    void TearDown() override
    {
        oGetLegacyYellowPages()->SetGameManager(nullptr);
        oGetLegacyYellowPages()->SetMarkerService(nullptr);
        KFrameworkTest::TearDown();
    }
    bool LoadBoat(const KBoatLevel& a_rLevel)
    {
        const int iLoad = LoadWithMarkers(a_rLevel.Classes());
        if (iLoad != 1)
        {
            ADD_FAILURE() << "load " << iLoad << ": " << KFrameworkLastError();
            return false;
        }
        m_pBoat = Object<CKHkBoat>(2, 39);
        m_pLife = Object<CKHkBoatLife>(3, 55);
        m_pGroup = Object<CKGrpBoat>(4, 16);
        return m_pBoat && m_pLife && m_pGroup;
    }
    // The marker service of the level is the registry's while the level is
    // read (the boat resolves its exit markers through it).
    int LoadWithMarkers(const std::vector<oSLegacyClassRecords>& a_rClasses)
    {
        m_pMarkers = std::make_unique<CKSrvMarker>();
        oGetLegacyYellowPages()->SetMarkerService(m_pMarkers.get());
        std::vector<oSLegacyClassRecords> vClasses(a_rClasses.begin() + 1, a_rClasses.end());
        KMemBytes oMarkers(a_rClasses[0].m_vObjects[0]);
        if (m_pMarkers->Load(&oMarkers.m_oFile, KSaveLevel) != 1)
            return 0;
        return Load(vClasses);
    }
    std::vector<std::string> HeroCalls() const { return Calls("Trio."); }
    static std::vector<std::string> Calls(const char* a_pPrefix)
    {
        std::vector<std::string> v;
        for (const std::string& r : KTakeRecordedCalls())
            if (r.rfind(a_pPrefix, 0) == 0)
                v.push_back(r);
        return v;
    }

    KMecaTestManager m_oManager;
    CKGrpTrio m_oTrio;
    std::unique_ptr<CKSrvMarker> m_pMarkers;
    CKHkBoat* m_pBoat = nullptr;
    CKHkBoatLife* m_pLife = nullptr;
    CKGrpBoat* m_pGroup = nullptr;
};

TEST_F(KBoatTest, RecordLoadsAndSavesBackWithItsExitMarkers)
{
    KBoatLevel oLevel;
    oLevel.m_oBoat.m_iExitB = 7; // past the three markers: none
    ASSERT_TRUE(LoadBoat(oLevel));
    for (std::uint32_t uWord : {2498u, 2u, 12u})
        EXPECT_TRUE(m_pBoat->IsKindOf(uWord)) << uWord;
    for (std::uint32_t uWord : {3523u, 3u, 766u, 1022u, 12u})
        EXPECT_TRUE(m_pLife->IsKindOf(uWord)) << uWord;
    for (std::uint32_t uWord : {1028u, 4u, 382u, 12u})
        EXPECT_TRUE(m_pGroup->IsKindOf(uWord)) << uWord;
    EXPECT_EQ(16, m_pLife->GetGroupClassId());
    EXPECT_EQ(m_pBoat, m_pLife->m_pBoat);
    EXPECT_EQ(Object<CKFlaggedPath>(12, 23), m_pBoat->m_pPath);
    // Loaded: out of the water alone; the reset placement takes the path's
    // kind (the path is read after the boat).
    EXPECT_EQ(CKHkBoat::FlagOutOfWater, m_pBoat->m_u32RideFlags);
    m_pLife->Start();
    EXPECT_EQ(3u, m_pBoat->GetPathKind()); // a line
    EXPECT_EQ(m_pMarkers->GetMarker(1), m_pBoat->m_pExitMarkerA);
    EXPECT_EQ(nullptr, m_pBoat->m_pExitMarkerB);
    EXPECT_FLOAT_EQ(2.0f, m_pBoat->m_afWakeStrength[3]);
    EXPECT_FLOAT_EQ(0.5f, m_pBoat->m_fInverseMass);
    EXPECT_NEAR(std::tan(0.3f), m_pBoat->m_fMaxPitchOffset, 1e-6f);
    EXPECT_FLOAT_EQ(1.0f, m_pBoat->m_fHullBottom);
    EXPECT_EQ(-1, m_pBoat->m_iInputGroup); // no input module
    // Saved: the same record, the outside exit marker as -1.
    oLevel.m_oBoat.m_iExitB = -1;
    EXPECT_EQ(oLegacyBoatData(oLevel.m_oBoat), Saved(m_pBoat));
    EXPECT_EQ(oLegacyBoatLifeData(oLegacyRef(2, 39), oLegacyNoRef, 0, oLegacyRef(2, 39)), Saved(m_pLife));
}

TEST_F(KBoatTest, MalformedCountsFailAndShortStrengthTablesKeepTheirDefaults)
{
    {
        KBoatLevel oLevel;
        oLevel.m_oBoat.m_uMarkerCount = 65;
        EXPECT_NE(1, LoadWithMarkers(oLevel.Classes()));
    }
    {
        KBoatLevel oLevel;
        oLevel.m_oBoat.m_vWakeStrengths = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
        EXPECT_NE(1, LoadWithMarkers(oLevel.Classes()));
    }
    {
        // A count past the record.
        KBoatLevel oLevel;
        oLevel.m_oBoat.m_iWakeCount = 4;
        oLevel.m_oBoat.m_vWakeStrengths = {};
        std::vector<oSLegacyClassRecords> vClasses = oLevel.Classes();
        vClasses[1].m_vObjects[0].resize(vClasses[1].m_vObjects[0].size() - 16 - 56 + 8);
        EXPECT_NE(1, LoadWithMarkers(vClasses));
    }
    KBoatLevel oLevel;
    oLevel.m_oBoat.m_vWakeStrengths = {3.0f, 4.0f};
    oLevel.m_oBoat.m_uMarkerCount = 64;
    ASSERT_TRUE(LoadBoat(oLevel));
    EXPECT_EQ((std::array<float, 4>{3.0f, 4.0f, 1.0f, 1.0f}), m_pBoat->m_afWakeStrength);
}

TEST_F(KBoatTest, CommandsOfTheRide)
{
    ASSERT_TRUE(LoadBoat(KBoatLevel()));
    m_pLife->Start();
    EXPECT_EQ(CKHkBoat::DriveIdle, m_pBoat->GetDriveMode());
    EXPECT_TRUE(m_pBoat->m_u32RideFlags & CKHkBoat::FlagRideEnded);
    KTakeRecordedCalls();
    // Start: cruising in gear 0, the heroes told they are on board.
    m_pBoat->SetGear(2);
    EXPECT_EQ(0, m_pBoat->OnMessage(0x4900, nullptr));
    EXPECT_EQ(CKHkBoat::DriveCruising, m_pBoat->GetDriveMode());
    EXPECT_EQ(0u, m_pBoat->GetGear());
    EXPECT_FALSE(m_pBoat->m_u32RideFlags & CKHkBoat::FlagRideEnded);
    EXPECT_EQ((std::vector<std::string>{"Trio.OnMessage(0x0B03)"}), HeroCalls());
    // Again while cruising: only the ride-ended bit goes.
    m_pBoat->m_u32RideFlags |= CKHkBoat::FlagRideEnded;
    m_pBoat->SetGear(1);
    EXPECT_EQ(0, m_pBoat->OnMessage(0x4900, nullptr));
    EXPECT_EQ(1u, m_pBoat->GetGear());
    EXPECT_FALSE(m_pBoat->m_u32RideFlags & CKHkBoat::FlagRideEnded);
    EXPECT_TRUE(HeroCalls().empty());
    // Gears and modes; seats into the pointer given.
    struct SCase
    {
        int m_iMessage;
        std::uint32_t m_uMode, m_uGear;
    };
    for (const SCase& r : {SCase{0x4904, 2, 2}, SCase{0x4902, 2, 0}, SCase{0x4907, 1, 0}, SCase{0x4905, 0, 0},
                           SCase{0x4906, 2, 0}, SCase{0x4903, 2, 1}})
    {
        EXPECT_EQ(0, m_pBoat->OnMessage(r.m_iMessage, nullptr));
        EXPECT_EQ(r.m_uMode, m_pBoat->GetDriveMode()) << std::hex << r.m_iMessage;
        EXPECT_EQ(r.m_uGear, m_pBoat->GetGear()) << std::hex << r.m_iMessage;
    }
    IKBaseClass* pSeat = nullptr;
    EXPECT_EQ(0, m_pBoat->OnMessage(0x490A, &pSeat));
    EXPECT_EQ(Object<CSGLeaf>(11, 8, 2), pSeat);
    EXPECT_EQ(0, m_pBoat->OnMessage(0x4909, &pSeat));
    EXPECT_EQ(nullptr, pSeat);
    // Halt.
    m_pBoat->m_fSpeed = m_pBoat->m_fTargetSpeed = 3.0f;
    EXPECT_EQ(0, m_pBoat->OnMessage(0x4910, nullptr));
    EXPECT_EQ(CKHkBoat::DriveIdle, m_pBoat->GetDriveMode());
    EXPECT_FLOAT_EQ(0.0f, m_pBoat->m_fSpeed);
    // Wrecked: modes, gears and halts are ignored until the next reset.
    EXPECT_EQ(0, m_pBoat->OnMessage(0x4911, nullptr));
    EXPECT_EQ(CKHkBoat::DriveWrecked, m_pBoat->GetDriveMode());
    for (int iMessage : {0x4905, 0x4906, 0x4907, 0x4904, 0x4910})
    {
        EXPECT_EQ(0, m_pBoat->OnMessage(iMessage, nullptr));
        EXPECT_EQ(CKHkBoat::DriveWrecked, m_pBoat->GetDriveMode()) << std::hex << iMessage;
        EXPECT_EQ(1u, m_pBoat->GetGear());
    }
    m_pLife->Restart();
    EXPECT_EQ(CKHkBoat::DriveIdle, m_pBoat->GetDriveMode());
    // Exit markers; other families and numbers are not handled.
    EXPECT_EQ(0, m_pBoat->OnMessage(0x4913, nullptr));
    EXPECT_TRUE(m_pBoat->m_u32RideFlags & CKHkBoat::FlagSecondExit);
    EXPECT_EQ(0, m_pBoat->OnMessage(0x4912, nullptr));
    EXPECT_FALSE(m_pBoat->m_u32RideFlags & CKHkBoat::FlagSecondExit);
    EXPECT_EQ(1, m_pBoat->OnMessage(0x4901, nullptr));
    EXPECT_EQ(1, m_pBoat->OnMessage(0x4A00, nullptr));
}

TEST_F(KBoatTest, CheckpointAndRespawnPlaceTheBoatOnItsPath)
{
    ASSERT_TRUE(LoadBoat(KBoatLevel()));
    m_pLife->Start();
    EXPECT_FLOAT_EQ(0.0f, m_pBoat->m_vPosition.z);
    // Respawn A at 40; B (150) is past the 100-unit path: back to 0.
    EXPECT_EQ(0, m_pBoat->OnMessage(0x4914, nullptr));
    EXPECT_FLOAT_EQ(40.0f, m_pBoat->m_fPathDistance);
    EXPECT_FLOAT_EQ(40.0f, m_pBoat->m_vPosition.z);
    EXPECT_FLOAT_EQ(40.0f, m_pBoat->m_vSwayPoint.z);
    EXPECT_FLOAT_EQ(40.0f, m_pBoat->m_vPrevPosition.z);
    EXPECT_FLOAT_EQ(1.0f, m_pBoat->m_vPathTangent.z);
    // The checkpoint is the state the save keeps; after a load of it the
    // next reset places the boat there.
    EXPECT_EQ(0, m_pBoat->OnMessage(0x490F, nullptr));
    EXPECT_EQ(0, m_pBoat->OnMessage(0x4915, nullptr));
    EXPECT_FLOAT_EQ(0.0f, m_pBoat->m_fPathDistance);
    EXPECT_FLOAT_EQ(0.0f, m_pBoat->m_vPosition.z);
    KMemBytes oState({});
    ASSERT_EQ(1, m_pBoat->Save(&oState.m_oFile, KSaveCheckpoint));
    ASSERT_EQ(4u, oState.Used().size());
    m_pBoat->m_fCheckpointDistance = 0.0f;
    KMemBytes oBack(oState.Used());
    ASSERT_EQ(1, m_pBoat->Load(&oBack.m_oFile, KSaveCheckpoint));
    m_pLife->Restart();
    EXPECT_FLOAT_EQ(40.0f, m_pBoat->m_fPathDistance);
    EXPECT_FLOAT_EQ(40.0f, m_pBoat->m_vPosition.z);
    // The group passes the checkpoint and the wreck on to its boats.
    m_pBoat->OnMessage(0x4914, nullptr);
    m_pBoat->m_fPathDistance = 10.0f;
    EXPECT_EQ(0, m_pGroup->OnMessage(0x490F, nullptr));
    EXPECT_FLOAT_EQ(10.0f, m_pBoat->m_fCheckpointDistance);
    EXPECT_EQ(0, m_pGroup->OnMessage(0x4911, nullptr));
    EXPECT_EQ(CKHkBoat::DriveWrecked, m_pBoat->GetDriveMode());
    EXPECT_EQ(1, m_pGroup->OnMessage(0x4900, nullptr));
}

TEST_F(KBoatTest, StopGivesTheWakesBack)
{
    ASSERT_TRUE(LoadBoat(KBoatLevel()));
    CKHkWaterFx oPool;
    m_pLife->Start();
    KSWaterWake oWake;
    m_pBoat->m_apWakes[0] = &oWake;
    m_pBoat->m_apWakes[2] = &oWake;
    m_pLife->Stop();
    EXPECT_TRUE(oWake.m_bDone);
    for (KSWaterWake* p : m_pBoat->m_apWakes)
        EXPECT_EQ(nullptr, p);
    KFwRefWriter oWriter(m_pLoader.get());
    oGetLegacyYellowPages()->SetSavingManager(&oWriter);
    KTakeRecordedCalls();
    m_pLife->DeclareSave(4);
    m_pGroup->DeclareSave(0);
    const std::vector<std::string> vCalls = Calls("Register(");
    EXPECT_EQ((std::vector<std::string>{"Register(3523)", "Register(2498)", "Register(1028)"}),
              std::vector<std::string>(vCalls.begin(), vCalls.begin() + std::min<std::size_t>(3, vCalls.size())));
}

// --- The ride ----------------------------------------------------------------

// A game manager that counts the wreck's calls for a reset.
class KBoatRideManager : public KMecaTestManager
{
public:
    int OnMessage(int a_iMessage, void* a_pParameter) override
    {
        if (a_iMessage == 0x5301)
            ++m_iResetCalls;
        return KMecaTestManager::OnMessage(a_iMessage, a_pParameter);
    }
    int m_iResetCalls = 0;
};

class KBoatRideTest : public KBoatTest
{
protected:
    void SetUp() override
    {
        KBoatTest::SetUp();
        m_oRideManager.SetLevelObject(1, &m_oTrio);
        oGetLegacyYellowPages()->SetGameManager(&m_oRideManager);
        m_pEvents.reset(dynamic_cast<CKSrvEvent*>(oGetLegacyFactory()->Create(1, CKSrvEvent::ClassId)));
        ASSERT_NE(nullptr, m_pEvents);
        oSLegacyEventServiceRecord oRecord;
        oRecord.m_vAnyInput.resize(0x10000 / 8);
        KMemBytes oBytes(oLegacyEventServiceData(oRecord));
        ASSERT_EQ(1, m_pEvents->Load(&oBytes.m_oFile, 0));
        oGetLegacyYellowPages()->SetEventService(m_pEvents.get());
    }
    void TearDown() override
    {
        oGetLegacyYellowPages()->SetEventService(nullptr);
        m_pEvents.reset();
        KBoatTest::TearDown();
    }
    void Frames(int a_iCount, float a_fDt = 0.02f)
    {
        for (int i = 0; i < a_iCount; ++i)
            m_pBoat->Ride(a_fDt);
    }
    struct KEventsDeleter
    {
        void operator()(IKBaseClass* a_p) const { oGetLegacyFactory()->Destroy(a_p); }
    };
    KBoatRideManager m_oRideManager;
    std::unique_ptr<CKSrvEvent, KEventsDeleter> m_pEvents;
};

TEST_F(KBoatRideTest, ACruisingBoatFollowsItsPathRaisesItsFlagsAndLoopsAtTheEnd)
{
    ASSERT_TRUE(LoadBoat(KBoatLevel()));
    m_pLife->Start();
    ASSERT_EQ(0, m_pBoat->OnMessage(0x4900, nullptr));
    EXPECT_TRUE(m_pEvents->IsRaised(3)); // the start event
    // The gear's speed and acceleration act from the second frame on.
    Frames(1);
    EXPECT_FLOAT_EQ(0.0f, m_pBoat->m_fSpeed);
    EXPECT_FLOAT_EQ(2.0f, m_pBoat->m_fTargetSpeed);
    Frames(10);
    EXPECT_NEAR(10 * 0.02f, m_pBoat->m_fSpeed, 1e-5f);
    EXPECT_NEAR(0.02f * 0.02f * 55.0f, m_pBoat->m_fPathDistance, 1e-5f);
    EXPECT_FLOAT_EQ(m_pBoat->m_fPathDistance, m_pBoat->m_vPosition.z);
    EXPECT_FLOAT_EQ(m_pBoat->m_fSpeed, m_pBoat->m_vVelocity.z);
    // Nothing below (no collision world): out of the water, and the boat
    // never sinks below its floating height.
    EXPECT_EQ(4, m_pBoat->ProbeKind());
    EXPECT_TRUE(m_pBoat->m_u32RideFlags & CKHkBoat::FlagOutOfWater);
    EXPECT_FLOAT_EQ(0.0f - 0.2f, m_pBoat->m_vPosition.y);
    // The flag at 50 raises its event as the boat passes it.
    m_pBoat->m_fPathDistance = 49.99f;
    m_pBoat->m_pPath->m_fCursor = 49.99f;
    m_pBoat->m_fSpeed = 2.0f;
    EXPECT_FALSE(m_pEvents->IsRaised(4));
    Frames(1);
    EXPECT_TRUE(m_pEvents->IsRaised(4));
    // Past the end: back to the start without raising the flags between.
    KClearEventFlag(4);
    m_pBoat->m_fPathDistance = 99.999f;
    m_pBoat->m_pPath->m_fCursor = 99.999f;
    Frames(1);
    EXPECT_FLOAT_EQ(0.0f, m_pBoat->m_fPathDistance);
    EXPECT_FLOAT_EQ(0.0f, m_pBoat->m_vPosition.z);
    EXPECT_FALSE(m_pEvents->IsRaised(4));
}

TEST_F(KBoatRideTest, AnIdleBoatThatStopsEndsTheRideOnceAtItsExitMarker)
{
    KBoatLevel oLevel;
    oLevel.m_oBoat.m_uEndEvent = 9;
    ASSERT_TRUE(LoadBoat(oLevel));
    // A collision service whose probe waits (nothing changes): the boat is
    // not stranded.
    CKSrvCollision oCollision;
    oGetLegacyYellowPages()->SetCollisionService(&oCollision);
    m_pLife->Start();
    m_pBoat->m_oProbeResult.m_uProbeInterval = m_pBoat->m_oProbeResult.m_uCountdown = 255;
    // Just placed: the ride counts as ended, a still boat sends nothing.
    KTakeRecordedCalls();
    Frames(3);
    EXPECT_EQ((std::vector<std::string>(3, "Trio.OnMessage(0x0B00)")), HeroCalls());
    // Started, then idle: the first still frame ends it, once (the group
    // passes 0x490E on to itself as 0x4806).
    m_pBoat->OnMessage(0x4900, nullptr);
    m_pBoat->OnMessage(0x4905, nullptr);
    KTakeRecordedCalls();
    Frames(2);
    EXPECT_EQ((std::vector<std::string>{"Trio.OnMessage(0x0B00)", "Trio.OnMessage(0x0C09)", "Trio.OnMessage(0x490E)",
                                        "Trio.OnMessage(0x4806)", "Trio.OnMessage(0x0B03)", "Trio.OnMessage(0x4901)", "Trio.OnMessage(0x0B00)"}),
              HeroCalls());
    EXPECT_TRUE(m_pEvents->IsRaised(9));
    EXPECT_TRUE(m_pBoat->m_u32RideFlags & CKHkBoat::FlagRideEnded);
    // With nothing below, the idle boat is stranded: it only probes.
    oGetLegacyYellowPages()->SetCollisionService(nullptr);
    m_pBoat->m_u32RideFlags &= ~CKHkBoat::FlagRideEnded;
    Frames(1);
    EXPECT_TRUE(m_pBoat->m_u32RideFlags & CKHkBoat::FlagStranded);
    m_pBoat->m_fPathDistance = 30.0f;
    Frames(1);
    EXPECT_FLOAT_EQ(30.0f, m_pBoat->m_fPathDistance);
}

TEST_F(KBoatRideTest, TheHeadingTurnsTheShorterWayAndWraps)
{
    ASSERT_TRUE(LoadBoat(KBoatLevel()));
    constexpr float Pi = 3.1415927f, TwoPi = 6.2831853f;
    struct SCase
    {
        float m_fHeading, m_fTarget, m_fRate, m_fExpected;
    };
    const SCase aCases[] = {
        {0.5f, 0.5f + Pi, 50.0f, 1.5f},                   // exactly half a turn: the positive way
        {1.0f, 0.5f, 10.0f, 0.8f},                        // the negative way
        {1.0f, 1.1f, 10.0f, 1.1f},                        // the step passes the target
        {6.2f, 0.1f, 2.5f, 6.25f},                        // positive across 2 pi
        {6.25f, 0.1f, 10.0f, 0.1f},                       // reaches it across 2 pi
        {6.25f, 0.1f, 5.0f, 6.35f - TwoPi},               // passes 2 pi
        {0.1f, 5.0f, 10.0f, 0.1f - 0.2f + TwoPi},         // negative across 0
    };
    m_pBoat->m_fDeltaTime = 0.02f;
    for (const SCase& r : aCases)
    {
        m_pBoat->m_fHeading = r.m_fHeading;
        m_pBoat->TurnHeading(r.m_fTarget, r.m_fRate);
        EXPECT_NEAR(r.m_fExpected, m_pBoat->m_fHeading, 1e-5f) << r.m_fHeading << " -> " << r.m_fTarget;
    }
}

TEST_F(KBoatRideTest, TheCorridorSlowsOutwardSteeringAndPullsBackPastItsEdge)
{
    ASSERT_TRUE(LoadBoat(KBoatLevel()));
    m_pLife->Start();
    // Corridor: soft edge 3, hard edge 4, lateral speed 2, largest steer 0.5.
    m_pBoat->m_fRecentreRate = 0.0f; // the heading stays where it is set
    struct SCase
    {
        float m_fOffset, m_fDeviation, m_fExpected;
    };
    const SCase aCases[] = {
        {0.0f, 0.5f, 0.04f},                       // full speed inside
        {3.5f, 0.5f, 3.5f + 0.02f},                // halfway to the hard edge: half speed
        {3.5f, -0.5f, 3.5f - 0.04f},               // inwards: full speed
        {-3.5f, -0.5f, -3.5f - 0.02f},
        {4.5f, 0.5f, 4.5f - 0.02f - 0.04f},        // past the edge: reversed, then pulled back
    };
    m_pBoat->SetDriveMode(CKHkBoat::DriveSteered);
    for (const SCase& r : aCases)
    {
        m_pBoat->m_fLateralOffset = r.m_fOffset;
        m_pBoat->m_fHeading = m_pBoat->m_fTargetHeading = CKHkBoat::StraightAhead + r.m_fDeviation;
        m_pBoat->m_fDeltaTime = 0.02f;
        m_pBoat->SteeringStep();
        EXPECT_NEAR(r.m_fExpected, m_pBoat->m_fLateralOffset, 1e-5f) << r.m_fOffset << " " << r.m_fDeviation;
    }
}

TEST_F(KBoatRideTest, TheSwayIsClampedToTheLargestPitchAndRoll)
{
    ASSERT_TRUE(LoadBoat(KBoatLevel()));
    m_pLife->Start();
    m_pBoat->OnMessage(0x4900, nullptr);
    // Cruising at speed 0 (the sway's damping acts on the hull point's own
    // speed: a moving boat leans back).
    m_pBoat->m_afGearSpeed[0] = 0.0f;
    // A hard kick forwards and sideways: the offsets stop at tan(max) x the
    // hull length, the angles at the largest pitch (0.3) and roll (0.2).
    m_pBoat->m_vSwayImpulse = {100.0f, 0.0f, 100.0f};
    Frames(1);
    EXPECT_NEAR(std::tan(0.3f), m_pBoat->m_fPitchOffset, 1e-5f);
    EXPECT_NEAR(std::tan(0.2f), m_pBoat->m_fRollOffset, 1e-5f);
    EXPECT_NEAR(0.3f, m_pBoat->m_fPitch, 1e-5f);
    EXPECT_NEAR(-0.2f, m_pBoat->m_fRoll, 1e-5f);
    // The sway point was rebuilt on the clamped offsets.
    EXPECT_NEAR(m_pBoat->m_vPosition.z + std::tan(0.3f), m_pBoat->m_vSwayPoint.z, 1e-4f);
    // The springs bring it back.
    Frames(400);
    EXPECT_NEAR(0.0f, m_pBoat->m_fPitch, 1e-3f);
    EXPECT_NEAR(0.0f, m_pBoat->m_fRoll, 1e-3f);
}

TEST_F(KBoatRideTest, CrashesKeepTheirCooldownAndTheWreckTipsUpAndCallsForAReset)
{
    ASSERT_TRUE(LoadBoat(KBoatLevel()));
    m_pLife->Start();
    KTakeRecordedCalls();
    // The first crash after loading comes at once; the next only after the
    // cooldown (0.5 s).
    m_pBoat->m_fDeltaTime = 0.02f;
    m_pBoat->Crash(1);
    m_pBoat->Crash(2);
    EXPECT_EQ((std::vector<std::string>{"Trio.OnMessage(0x490D)"}), HeroCalls());
    EXPECT_FLOAT_EQ(0.0f, m_pBoat->m_fCrashTimer);
    // Wrecked and still: it tips up by 27 degrees a second, crashes once at
    // 3.2 s and calls for a reset every frame from 4 s on.
    m_pBoat->OnMessage(0x4911, nullptr);
    KTakeRecordedCalls();
    Frames(100);
    EXPECT_NEAR(100 * 0.02f * 0.47123894f, m_pBoat->m_fPitch, 1e-4f);
    Frames(100); // 4 s
    EXPECT_EQ(0, m_oRideManager.m_iResetCalls);
    EXPECT_EQ((std::vector<std::string>{"Trio.OnMessage(0x490D)"}), HeroCalls());
    Frames(3);
    EXPECT_EQ(3, m_oRideManager.m_iResetCalls);
    EXPECT_NEAR(1.5707964f, m_pBoat->m_fPitch, 0.01f);
    // The reset ends the wreck.
    m_pLife->Restart();
    Frames(1);
    EXPECT_EQ(3, m_oRideManager.m_iResetCalls);
}

// The spray and the wreck's crash side draw from the engine's generator:
// seven draws per spray point, three points a repetition, six repetitions
// on side 1 and eight on side 2; the wreck draws its side first (odd: 2).
TEST_F(KBoatRideTest, CrashSprayAndTheWrecksSideDrawFromTheEngineGenerator)
{
    ASSERT_TRUE(LoadBoat(KBoatLevel()));
    m_pLife->Start();
    m_pBoat->m_fDeltaTime = 0.02f;
    CParticlesNodeFx oSpray;
    m_pBoat->m_pSprayEmitter = &oSpray;
    EXPECT_EQ(6 * 21, KEngineDrawsTaken(3, [this] { m_pBoat->Crash(1); }));
    m_pBoat->m_fCrashTimer = 10.0f;
    EXPECT_EQ(8 * 21, KEngineDrawsTaken(3, [this] { m_pBoat->Crash(2); }));
    // One seed whose first draw is even, one whose first is odd.
    std::uint32_t auSeeds[2] = {0, 0};
    for (std::uint32_t uSeed = 1; !auSeeds[0] || !auSeeds[1]; ++uSeed)
    {
        oSRand(uSeed);
        auSeeds[oRand() & 1] = uSeed;
    }
    for (int iOdd = 0; iOdd < 2; ++iOdd)
    {
        m_pLife->Restart();
        m_pBoat->OnMessage(0x4911, nullptr);
        EXPECT_EQ(1 + (iOdd ? 8 : 6) * 21, KEngineDrawsTaken(auSeeds[iOdd], [this] { Frames(200); })) << iOdd;
    }
    m_pBoat->m_pSprayEmitter = nullptr;
}

TEST_F(KBoatRideTest, MarkersLineTheCorridorAndMoveAheadOfTheBoat)
{
    KBoatLevel oLevel;
    oLevel.m_oBoat.m_uMarkers = 1;
    oLevel.m_oBoat.m_uMarkerCount = 4;
    oLevel.m_oBoat.m_fMarkerSpan = 10.0f;
    for (std::uint32_t i = 0; i < 4; ++i)
        oLevel.m_oBoat.m_vMarkerNodes.push_back(oLegacyRef(11, 8, i + 3));
    std::vector<oSLegacyClassRecords> vClasses = oLevel.Classes();
    for (oSLegacyClassRecords& r : vClasses)
        if (r.m_uCategory == 11 && r.m_uClassId == 8)
        {
            r.m_uCapacity = 7;
            while (r.m_vObjects.size() < 7)
                r.m_vObjects.push_back(oLegacyLeafData(KSceneLeaf(oLegacyNoRef)));
        }
    ASSERT_EQ(1, LoadWithMarkers(vClasses)) << KFrameworkLastError();
    m_pBoat = Object<CKHkBoat>(2, 39);
    m_pLife = Object<CKHkBoatLife>(3, 55);
    ASSERT_TRUE(m_pBoat && m_pLife);
    m_pLife->Start();
    const auto At = [&](std::uint32_t a_uNode) {
        const GfxMatrix* p = KMecaNodeMatrix(Object<CSGLeaf>(11, 8, a_uNode + 3));
        return p ? KV3d{p->m_vPos.x, p->m_vPos.y, p->m_vPos.z} : KV3d{-1.0f, -1.0f, -1.0f};
    };
    // Two pairs 5 apart, 3 beyond the hard edge (4) on either side, at the
    // water height.
    struct SCase
    {
        std::uint32_t m_uNode;
        float m_fX, m_fZ;
    };
    for (const SCase& r : {SCase{0, 7.0f, 0.0f}, SCase{1, -7.0f, 0.0f}, SCase{2, 7.0f, 5.0f}, SCase{3, -7.0f, 5.0f}})
    {
        EXPECT_FLOAT_EQ(r.m_fX, At(r.m_uNode).x) << r.m_uNode;
        EXPECT_FLOAT_EQ(0.0f, At(r.m_uNode).y) << r.m_uNode;
        EXPECT_FLOAT_EQ(r.m_fZ, At(r.m_uNode).z) << r.m_uNode;
    }
    // Past 3 spacings and the next distance (20), the first pair moves
    // ahead to 5 + 10; one pair per frame.
    m_pBoat->OnMessage(0x4900, nullptr);
    m_pBoat->m_pPath->m_fCursor = m_pBoat->m_fPathDistance = 20.5f;
    Frames(1);
    EXPECT_FLOAT_EQ(15.0f, At(0).z);
    EXPECT_FLOAT_EQ(15.0f, At(1).z);
    EXPECT_FLOAT_EQ(5.0f, At(2).z);
    EXPECT_EQ(1u, m_pBoat->m_u32NextMarkerPair);
    EXPECT_FLOAT_EQ(10.0f, m_pBoat->m_fNextMarkerDistance);
    // A span the path cannot hold lays nothing.
    m_pBoat->m_fMarkerSpan = 200.0f;
    SetNodeMatrixPosition(Object<CSGLeaf>(11, 8, 3), GfxVector3{1.0f, 1.0f, 1.0f});
    m_pBoat->PlaceMarkers(0.0f);
    EXPECT_FLOAT_EQ(1.0f, At(0).x);
}
// Without its path (and, as every boat of these tests, without an input
// group, crew animations or sound set) a boat loads, takes its commands and
// rides through every drive mode in place: nothing follows a path, places
// corridor markers or plays.
TEST_F(KBoatRideTest, ABoatWithoutItsPathRidesInPlaceThroughEveryDriveMode)
{
    KBoatLevel oLevel;
    oLevel.m_oBoat.m_uPath = oLegacyNoRef;
    oLevel.m_oBoat.m_uMarkers = 1;
    oLevel.m_oBoat.m_uMarkerCount = 4;
    ASSERT_TRUE(LoadBoat(oLevel));
    EXPECT_EQ(nullptr, m_pBoat->m_pPath);
    EXPECT_EQ(nullptr, m_pBoat->m_pCrewAnims);
    EXPECT_EQ(nullptr, m_pBoat->m_pSounds);
    m_pLife->Start();
    EXPECT_EQ(-1, m_pBoat->m_iInputGroup);
    EXPECT_EQ(0u, m_pBoat->GetPathKind());
    EXPECT_FLOAT_EQ(0.0f, m_pBoat->GetPathLength());
    const auto InPlace = [&](const char* a_pWhen) {
        EXPECT_FLOAT_EQ(0.0f, m_pBoat->m_vPosition.x) << a_pWhen;
        EXPECT_FLOAT_EQ(0.0f, m_pBoat->m_vPosition.z) << a_pWhen;
    };
    EXPECT_EQ(0, m_pBoat->OnMessage(0x4900, nullptr));
    for (int iMessage : {0x4904, 0x4906, 0x4907})
    {
        EXPECT_EQ(0, m_pBoat->OnMessage(iMessage, nullptr));
        Frames(100);
        InPlace("riding");
    }
    for (int iMessage : {0x490F, 0x4914, 0x4915, 0x4912, 0x4913})
        EXPECT_EQ(0, m_pBoat->OnMessage(iMessage, nullptr)) << std::hex << iMessage;
    InPlace("placed");
    // Wrecked, it still calls for its reset from 4 s on.
    EXPECT_EQ(0, m_pBoat->OnMessage(0x4911, nullptr));
    Frames(205);
    InPlace("wrecked");
    EXPECT_LT(0, m_oRideManager.m_iResetCalls);
    m_pLife->Restart();
    Frames(10);
    InPlace("restarted");
    m_pLife->Stop();
}

// --- Driving: input, rumble, animations, engine sound ------------------------

// The ride with its input group "Torvik Bateau" (actions 0-4 follow their
// bridge values), the sound manager with a level-wide dictionary of five
// entries and the boat's sound list naming them, a recording routing, and
// hull and crew nodes the tests hand the boat.
class KBoatDriveTest : public KBoatRideTest
{
protected:
    void SetUp() override
    {
        KBoatRideTest::SetUp();
        m_pInput = std::make_unique<KInputFixture>();
        ASSERT_EQ(1, m_pInput->Load(KOneMapInputConfig("Torvik Bateau", 5)));
        ASSERT_EQ(1, m_pInput->m_oInput.SetMappingEnabled(0, 1));
        oGetLegacyYellowPages()->SetInputModule(&m_pInput->m_oInput);
        KSoundRecordingRouting::Install();
        m_oSound.Init(nullptr);
        oGetLegacyYellowPages()->SetSoundModule(&m_oSound);
        m_oEntries.Resize(5);
        m_oEntries.m_uDictionary = 0;
        m_oSound.m_vDictionaries.push_back(&m_oEntries);
        m_oSounds.Resize(5);
        for (std::uint32_t i = 0; i < 5; ++i)
            m_oEntries.GetEntry(i)->m_uSoundRef = m_oSounds.GetObject(i)->m_uSoundRef = i;
    }
    void TearDown() override
    {
        if (m_pBoat)
        {
            m_pBoat->m_pSounds = nullptr;
            m_pBoat->m_pHullNode = m_pBoat->m_pCrewNode = nullptr;
            m_pBoat->m_pHullAnims = m_pBoat->m_pCrewAnims = nullptr;
        }
        oGetLegacyYellowPages()->SetSoundModule(nullptr);
        m_oSound.Shutdown();
        oGetLegacyYellowPages()->SetInputModule(nullptr);
        m_pInput.reset();
        KSoundRecordingRouting::Uninstall();
        KBoatRideTest::TearDown();
    }
    // Action values for the next input frame: throttle t as actions 0 and 1,
    // steering s as actions 2 and 3.
    void Drive(int a_iThrottle, int a_iSteering)
    {
        auto& rValues = m_pInput->m_oBridge.m_oValues;
        rValues[{0, 0}] = std::max(a_iThrottle, 0);
        rValues[{0, 1}] = std::max(-a_iThrottle, 0);
        rValues[{0, 2}] = std::max(a_iSteering, 0);
        rValues[{0, 3}] = std::max(-a_iSteering, 0);
        m_pInput->Frame();
    }
    bool InPlayingList(const CSSoundObject* a_pSound) const
    {
        const auto& r = m_oSound.GetPlayingList();
        return std::find(r.begin(), r.end(), a_pSound) != r.end();
    }
    // The routing's calls since the last take, without their values.
    static KStrings RoutingCalls()
    {
        KStrings v;
        for (const std::string& r : KSoundRecordingRouting::Take())
            v.push_back(r.substr(0, r.find(' ', r.find(' ') + 1)));
        return v;
    }

    std::unique_ptr<KInputFixture> m_pInput;
    CKSoundManager m_oSound;
    CKSoundDictionary m_oEntries;
    CKSoundDictionaryID m_oSounds;
    CAnimatedNode m_oHull;
    CAnimatedNode m_oCrew;
};

// Gear 0: speed 2; full brake 1.5, light brake 0.5, full throttle 3, light
// throttle 1; largest steer 0.5, steer rate 1.5, recentre rate 1.
TEST_F(KBoatDriveTest, ThrottleAndSteeringStepAtFiftyAndTwoHundredFromTheActionsOrThePadsStick)
{
    KBoatLevel oLevel;
    oLevel.m_oBoat.m_aGearThrottle[0] = {1.5f, 0.5f, 3.0f, 1.0f};
    ASSERT_TRUE(LoadBoat(oLevel));
    m_pLife->Start();
    ASSERT_EQ(0, m_pBoat->m_iInputGroup);
    m_pBoat->SetDriveMode(CKHkBoat::DriveSteered);
    constexpr float Straight = CKHkBoat::StraightAhead;
    constexpr std::uint32_t Negative = CKHkBoat::FlagSteerNegative, Positive = CKHkBoat::FlagSteerPositive;
    struct SCase
    {
        int m_iThrottle, m_iSteering; // actions
        bool m_bStick;
        KPadStick m_oStick;
        float m_fTargetSpeed;
        std::uint32_t m_uSteerBits;
        float m_fTargetHeading, m_fTurnRate;
    };
    const SCase aCases[] = {
        {49, 49, false, {}, 2.0f, 0, Straight, 1.0f},
        {50, 50, false, {}, 3.0f, Positive, Straight + 0.5f, 50.0f / 255.0f * 1.5f},
        {200, 200, false, {}, 3.0f, Positive, Straight + 0.5f, 200.0f / 255.0f * 1.5f},
        {201, 255, false, {}, 5.0f, Positive, Straight + 0.5f, 1.5f},
        {-49, -49, false, {}, 2.0f, 0, Straight, 1.0f},
        {-50, -50, false, {}, 1.5f, Negative, Straight - 0.5f, 50.0f / 255.0f * 1.5f},
        {-200, -200, false, {}, 1.5f, Negative, Straight - 0.5f, 200.0f / 255.0f * 1.5f},
        {-201, -255, false, {}, 0.5f, Negative, Straight - 0.5f, 1.5f},
        // The stick steers in place of the actions, scaled by the
        // sensitivities and clamped to 255.
        {255, 255, true, {0.5f, 0.25f, 0.2f, 1.0f}, 3.0f, 0, Straight, 1.0f},
        {0, 0, true, {-0.5f, -0.5f, 1.0f, 1.0f}, 1.5f, Negative, Straight - 0.5f, 0.75f},
        {0, 0, true, {1.0f, 1.0f, 2.0f, 2.0f}, 5.0f, Positive, Straight + 0.5f, 1.5f},
        {0, 0, true, {-1.0f, -1.0f, 2.0f, 2.0f}, 0.5f, Negative, Straight - 0.5f, 1.5f},
    };
    for (const SCase& r : aCases)
    {
        m_pInput->m_oBridge.m_bStick = r.m_bStick;
        m_pInput->m_oBridge.m_oStick = r.m_oStick;
        Drive(r.m_iThrottle, r.m_iSteering);
        m_pBoat->m_fDeltaTime = 0.02f;
        m_pBoat->SteeringStep();
        const std::string sCase = std::to_string(r.m_iThrottle) + " " + std::to_string(r.m_iSteering) +
                                  (r.m_bStick ? " stick " + std::to_string(r.m_oStick.m_fX) : "");
        EXPECT_FLOAT_EQ(r.m_fTargetSpeed, m_pBoat->m_fTargetSpeed) << sCase;
        EXPECT_EQ(r.m_uSteerBits, m_pBoat->m_u32RideFlags & (Negative | Positive)) << sCase;
        EXPECT_FLOAT_EQ(r.m_fTargetHeading, m_pBoat->m_fTargetHeading) << sCase;
        EXPECT_NEAR(r.m_fTurnRate, m_pBoat->m_fTurnRate, 1e-6f) << sCase;
        EXPECT_FALSE(m_pBoat->m_u32RideFlags & CKHkBoat::FlagAirborne) << sCase;
    }
}

TEST_F(KBoatDriveTest, ACrashAsksThePadForOneShortFullRumble)
{
    ASSERT_TRUE(LoadBoat(KBoatLevel()));
    m_pLife->Start();
    m_pBoat->m_fDeltaTime = 0.02f;
    m_pBoat->Crash(2);
    m_pBoat->Crash(1); // within the cooldown: nothing
    const auto& rQueued = m_pInput->m_oBridge.m_vQueued;
    ASSERT_EQ(1u, rQueued.size());
    EXPECT_EQ(0, rQueued[0].m_iMotor);
    EXPECT_FLOAT_EQ(0.1f, rQueued[0].m_fDuration);
    EXPECT_FLOAT_EQ(1.0f, rQueued[0].m_fStrength);
}

TEST_F(KBoatDriveTest, TheHullAndCrewClocksRunWithTheRideAndRestartOnEachNewAnimation)
{
    ASSERT_TRUE(LoadBoat(KBoatLevel()));
    CAnimationDictionary oHullAnims, oCrewAnims;
    KMemBytes oHullPairs(oLegacyAnimationDictionaryData({{0, -1}, {1, -1}, {2, -1}, {3, -1}, {4, -1}, {5, -1}}));
    KMemBytes oCrewPairs(oLegacyAnimationDictionaryData({{0, -1}, {1, -1}, {2, -1}}));
    ASSERT_EQ(1, oHullAnims.Load(&oHullPairs.m_oFile, KSaveLevel));
    ASSERT_EQ(1, oCrewAnims.Load(&oCrewPairs.m_oFile, KSaveLevel));
    m_pBoat->m_pHullNode = &m_oHull;
    m_pBoat->m_pCrewNode = &m_oCrew;
    m_pBoat->m_pHullAnims = &oHullAnims;
    m_pBoat->m_pCrewAnims = &oCrewAnims;
    m_pLife->Start();
    EXPECT_EQ(2, m_pBoat->m_u8CrewAnim);
    EXPECT_FLOAT_EQ(0.0f, m_oCrew.m_fAnimationTime);
    // Cruising, steering positive (as placed): hull entry 3, crew entry 1,
    // each from 0 and on by the time step.
    m_pBoat->OnMessage(0x4900, nullptr);
    Frames(1, 0.03125f);
    EXPECT_EQ(3, m_pBoat->m_u8HullAnim);
    EXPECT_EQ(1, m_pBoat->m_u8CrewAnim);
    EXPECT_FLOAT_EQ(0.03125f, m_oHull.m_fAnimationTime);
    EXPECT_FLOAT_EQ(0.03125f, m_oCrew.m_fAnimationTime);
    Frames(3, 0.03125f);
    EXPECT_FLOAT_EQ(0.125f, m_oHull.m_fAnimationTime);
    EXPECT_FLOAT_EQ(0.125f, m_oCrew.m_fAnimationTime);
    // Steering negative: hull entry 0 and crew entry 0, from 0 again.
    m_pBoat->m_u32RideFlags = (m_pBoat->m_u32RideFlags & ~CKHkBoat::FlagSteerPositive) | CKHkBoat::FlagSteerNegative;
    Frames(2, 0.03125f);
    EXPECT_EQ(0, m_pBoat->m_u8HullAnim);
    EXPECT_EQ(0, m_pBoat->m_u8CrewAnim);
    EXPECT_FLOAT_EQ(0.0625f, m_oHull.m_fAnimationTime);
    EXPECT_FLOAT_EQ(0.0625f, m_oCrew.m_fAnimationTime);
    // Without its animations the crew's clock still runs; the hull's
    // stops with its own.
    m_pBoat->m_pHullAnims = m_pBoat->m_pCrewAnims = nullptr;
    Frames(2, 0.03125f);
    EXPECT_FLOAT_EQ(0.0625f, m_oHull.m_fAnimationTime);
    EXPECT_FLOAT_EQ(0.125f, m_oCrew.m_fAnimationTime);
}

// Gear speeds 2, 4, 6; the gear-0 full brake 1 and the gear-2 full
// throttle 3: the loops run from speed 1 (a = 0) to 9 (a = 1).
TEST_F(KBoatDriveTest, TheEngineLoopsPitchFollowsTheSpeedWhileTheyPlay)
{
    KBoatLevel oLevel;
    oLevel.m_oBoat.m_aGearThrottle[0][0] = 1.0f;
    oLevel.m_oBoat.m_aGearThrottle[2][2] = 3.0f;
    ASSERT_TRUE(LoadBoat(oLevel));
    m_pBoat->m_pSounds = &m_oSounds;
    m_pLife->Start();
    CSSoundObject* pEngine = m_oSounds.GetObject(0);
    CSSoundObject* pSecond = m_oSounds.GetObject(3);
    KSoundRecordingRouting::Take();
    struct SCase
    {
        std::uint32_t m_uMode;
        float m_fSpeed;
        bool m_bAirborne;
        float m_fEnginePitch, m_fSecondPitch, m_fVolume;
        KStrings m_vRouting;
    };
    const SCase aCases[] = {
        // Both loops start at the pitch of the speed.
        {CKHkBoat::DriveSteered, 5.0f, false, 0.9f, 0.9f, 0.55f, {"Start 0", "Start 3"}},
        // Playing, they follow it.
        {CKHkBoat::DriveSteered, 9.0f, false, 1.3f, 1.3f, 1.0f, {"Update 0", "Update 3"}},
        {CKHkBoat::DriveCruising, -5.0f, false, 0.9f, 0.9f, 0.55f, {"Update 0", "Update 3"}},
        {CKHkBoat::DriveSteered, 1.0f, true, 0.6f, 0.5f, 0.1f, {"Update 0", "Update 3"}},
        // Too slow: the first loop stops and goes back to its own pitch.
        {CKHkBoat::DriveSteered, 0.5f, false, 1.0f, 0.5f, 0.1f, {"Stop 0"}},
        {CKHkBoat::DriveCruising, 9.0f, true, 1.56f, 1.3f, 1.0f, {"Start 0", "Update 3"}},
        {CKHkBoat::DriveIdle, 9.0f, false, 1.0f, 1.3f, 1.0f, {"Stop 0"}},
    };
    for (const SCase& r : aCases)
    {
        m_pBoat->SetDriveMode(r.m_uMode);
        m_pBoat->m_fSpeed = r.m_fSpeed;
        m_pBoat->m_u32RideFlags = r.m_bAirborne ? m_pBoat->m_u32RideFlags | CKHkBoat::FlagAirborne
                                                : m_pBoat->m_u32RideFlags & ~CKHkBoat::FlagAirborne;
        m_pBoat->EngineSound();
        const std::string sCase = std::to_string(r.m_uMode) + " " + std::to_string(r.m_fSpeed);
        EXPECT_NEAR(r.m_fEnginePitch, pEngine->m_fPitch, 1e-5f) << sCase;
        EXPECT_NEAR(r.m_fSecondPitch, pSecond->m_fPitch, 1e-5f) << sCase;
        EXPECT_NEAR(r.m_fVolume, pSecond->m_fGain, 1e-5f) << sCase;
        EXPECT_EQ(r.m_vRouting, RoutingCalls()) << sCase;
        EXPECT_EQ(r.m_vRouting[0] != "Stop 0", pEngine->IsPlaying() && InPlayingList(pEngine)) << sCase;
        EXPECT_TRUE(pSecond->IsPlaying() && InPlayingList(pSecond)) << sCase;
    }
}
} // namespace
