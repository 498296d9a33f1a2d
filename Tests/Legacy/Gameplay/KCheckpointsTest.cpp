/*
 * Drives checkpoint stones and their group, the bonus pool and the parkour stele through messages
 * and frames of 0.02 s, and checks the player, the manager, the stele and the recorded calls
 * afterwards. KCheckpointsTest builds the shared world: a game manager, a heroes' group with a
 * leader on a node, and on request a beacon service with one kluster loaded from records made in
 * memory. KStoneTest, KTorvikPoolTest and KSteleTest add their own objects to it. A test loads its
 * beacons first, moves the leader, then runs frames or sends messages. The recorded calls are a
 * shared log that is emptied by reading, so a test drains it just before the step it wants to
 * observe. The plain tests at the end of their sections cover the factory pairs, the record
 * layouts and the limits of the event table without this world.
 */
#include "KBonusTestHelpers.h"

#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/KCallRecord.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKGrpTorvikBonusPool.h"
#include "Legacy/Gameplay/Heroes/CKGrpTorvikCheckpoint.h"
#include "Legacy/Gameplay/Heroes/CKHkParkourSteleTorvik.h"
#include "Legacy/Gameplay/Heroes/CKHkTorvikCheckpoint.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Legacy/Scene/KSceneGameLayer.h"
#include "Tools/LegacyRecords/oLegacyHeroRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Sets the manager's level number and level objects directly, so that no level has to be loaded.
// The object pointer is stored as given and the index is not checked; the fixture puts its trio in
// slot 1 and empties that slot again before Shutdown.
class KCheckpointManager : public CKTorvikGameManager
{
public:
    void SetLevelNumber(int a_iLevel) { m_i32NumLevel = a_iLevel; }
    void SetLevelObject(int a_iIndex, IKBaseClass* a_pObject) { m_apLevelObjects[a_iIndex] = a_pObject; }
};

// The heroes' group, whose answer to a message may run a test's action
// first.
class KCheckpointTrio : public CKGrpTrio
{
public:
    // The action runs before the base class answers, so whatever it destroys is already gone when
    // the group handles the message. The answer returned is still the base class's.
    int OnMessage(int a_iMessage, void* a_pParameter) override
    {
        if (m_fnOnMessage)
            m_fnOnMessage(a_iMessage);
        return CKGrpTrio::OnMessage(a_iMessage, a_pParameter);
    }
    // Empty means no action. A lambda stored here that captures a test's locals by reference has
    // to be removed before those locals end.
    std::function<void(int)> m_fnOnMessage;
};

// One beacon kind as a test describes it; LoadBeacons turns it into a set in the kluster and a
// kind entry in the service.
struct KKindBeacons
{
    std::uint8_t m_uKind = 0;
    // State bits per beacon, not per set: 2 bits with two beacons reserve 4 bits in the sector.
    std::uint8_t m_uStateBits = 0;
    // May be empty; the kind is then still registered, with a set of zero beacons.
    std::vector<oSLegacyBeacon> m_vBeacons;
};

// Positions are stored as 16-bit tenths, so 10.0 becomes 100 and a coordinate has to stay within
// about 3276 either way. The two bytes share one word, the first in the low half: 1 and 3 give
// 0x0301.
oSLegacyBeacon Beacon(float a_fX, float a_fY, float a_fZ, std::uint8_t a_u6, std::uint8_t a_u7)
{
    return {{std::int16_t(a_fX * 10.0f), std::int16_t(a_fY * 10.0f), std::int16_t(a_fZ * 10.0f)},
            std::uint16_t(a_u6 | a_u7 << 8)};
}

// The level of these tests: a Torvik game manager (after Init, level 2),
// the heroes' group with its leader on a node, and beacons of several kinds
// in one kluster of the level-wide sector, owned by the given object.
class KCheckpointsTest : public KSceneTest
{
protected:
    void SetUp() override
    {
        KSceneTest::SetUp();
        CKYellowPages* pPages = oGetLegacyYellowPages();
        pPages->SetLevel(&m_oLevel);
        ASSERT_EQ(1, m_oManager.Init());
        // Comes after Init, so the tests see level 2 whatever Init itself puts there.
        m_oManager.SetLevelNumber(2);
        m_oManager.SetLevelObject(1, &m_oTrio);
        pPages->SetGameManager(&m_oManager);
        m_oTrio.m_apHero[0] = &m_oLeader;
        m_pLeaderNode = std::make_unique<CSGLeaf>();
        m_oLeader.m_pNode = m_pLeaderNode.get();
        // Far from the beacons of the stone tests, which lie near (10, 0, 10), so no zone or touch
        // applies until a test moves the leader.
        MoveLeader({100.0f, 0.0f, 100.0f});
        // Drops what the setup recorded, so that a test starts with an empty log.
        KTakeRecordedCalls();
    }
    // Undoes SetUp and LoadBeacons from the users down to what they use: the services leave the
    // pages before they are destroyed, the kluster goes before its service, and the level stays
    // registered until both are gone.
    void TearDown() override
    {
        CKYellowPages* pPages = oGetLegacyYellowPages();
        pPages->SetGameManager(nullptr);
        pPages->SetBeaconService(nullptr);
        // Null when the test loaded no beacons, as in the stele tests. Sector 0 is named as the
        // one being released just for the time of Clear, as LoadBeacons names it in m_iLoading
        // around the kluster's load.
        if (m_pKluster)
        {
            m_oLevel.m_iReleasing = 0;
            m_pKluster->Clear();
            m_oLevel.m_iReleasing = -2;
            oGetLegacyFactory()->Destroy(m_pKluster);
        }
        if (m_pBeacons)
            oGetLegacyFactory()->Destroy(m_pBeacons);
        pPages->SetLevel(nullptr);
        // The trio is a member of the fixture, so the manager must not hold it any more when it
        // shuts down.
        m_oManager.SetLevelObject(1, nullptr);
        m_oManager.Shutdown();
        m_pLeaderNode.reset();
        KSceneTest::TearDown();
    }
    void MoveLeader(const KV3d& a_rAt)
    {
        SetNodeMatrixPosition(m_pLeaderNode.get(), {a_rAt.x, a_rAt.y, a_rAt.z});
        // The result is dropped on purpose: asking for the world matrix brings the frame up to
        // date with the position just set, before any distance to the leader is measured.
        GfxFrameGetWorldMatrix(m_pLeaderNode->GetFrame());
    }
    // Builds the service and one kluster as records and loads both. Each entry of a_rKinds becomes
    // slot i, which ties its set in the kluster to its kind entry in the service. Call it once per
    // test, before the frames or messages that look for beacons, because the fixture keeps and
    // releases a single service and kluster.
    void LoadBeacons(IKBaseClass* a_pOwner, const std::vector<KKindBeacons>& a_rKinds)
    {
        m_pBeacons = dynamic_cast<CKSrvBeacon*>(oGetLegacyFactory()->Create(1, CKSrvBeacon::ClassId));
        m_pKluster = dynamic_cast<CKBeaconKluster*>(oGetLegacyFactory()->Create(12, CKBeaconKluster::ClassId));
        // A failed ASSERT leaves this function but not the calling test, which then runs on
        // without its beacons.
        ASSERT_TRUE(m_pBeacons && m_pKluster);
        oGetLegacyYellowPages()->SetBeaconService(m_pBeacons);
        // The order matters: the records below refer to these entries as 0x100 plus the index, so
        // 0x100 is the owner and 0x102 the kluster.
        m_oReader.m_vObjects = {a_pOwner, m_pBeacons, m_pKluster};
        oSLegacyBeaconKlusterRecord oKluster;
        oKluster.m_fRadius = 1000.0f;
        oSLegacyBeaconServiceRecord oService;
        // Where the next set's state bits begin in the sector. Sets without state bits add
        // nothing; a set of two beacons with 2 bits each moves it from 0 to 4, and the final value
        // becomes the sector's bit count.
        std::uint32_t uBits = 0;
        for (std::size_t i = 0; i < a_rKinds.size(); ++i)
        {
            const KKindBeacons& r = a_rKinds[i];
            oSLegacyBeaconSetRecord oSet;
            oSet.m_uCount = std::uint32_t(r.m_vBeacons.size());
            oSet.m_uStateBits = r.m_uStateBits;
            oSet.m_uKindSlot = std::uint8_t(i);
            oSet.m_uBitOffset = std::uint16_t(uBits);
            oSet.m_uOwner = 0x100;
            oSet.m_vData = oLegacyBeaconRecords(r.m_vBeacons);
            oKluster.m_vSlots.push_back(oSet);
            oService.m_vKinds.push_back({std::uint8_t(i), r.m_uKind, std::uint8_t(r.m_uStateBits ? 1 : 0), 0x100});
            uBits += std::uint32_t(r.m_uStateBits) * std::uint32_t(r.m_vBeacons.size());
        }
        oService.m_vSectors.resize(1);
        oService.m_vSectors[0].m_vKlusters = {0x102};
        oLegacyBeaconSizeSector(oService.m_vSectors[0], {oKluster});
        oService.m_vSectors[0].m_uBitCount = uBits;
        {
            // The service is loaded before the kluster, so its kinds and the sector's bits are
            // known when the kluster's sets arrive.
            KMemBytes oBytes(oLegacyBeaconServiceData(oService));
            oBytes.m_oFile.SetReader(&m_oReader);
            ASSERT_EQ(1, m_pBeacons->Load(&oBytes.m_oFile, KSaveLevel));
        }
        m_oLevel.m_iLoading = 0;
        KMemBytes oBytes(oLegacyBeaconKlusterData(oKluster));
        oBytes.m_oFile.SetReader(&m_oReader);
        ASSERT_EQ(1, m_pKluster->Load(&oBytes.m_oFile, KSaveLevel));
        m_oLevel.m_iLoading = -2;
        // Puts the kluster at the head of sector 0's beacons by hand, once its load has succeeded;
        // TearDown releases it under the same sector.
        m_oLevel.m_vSectors[0].m_pFirstBeacon = m_pKluster;
    }
    // Dereferences the current player unchecked, so it may be used only once the manager's Init
    // has succeeded.
    CKTorvikPlayer& Player() { return *m_oManager.GetCurrentPlayer(); }

    KLevelSectorTable m_oLevel;
    KCheckpointManager m_oManager;
    KCheckpointTrio m_oTrio;
    KBonusLeader m_oLeader;
    std::unique_ptr<CSGLeaf> m_pLeaderNode;
    KMecaTestTime m_oTime;
    KTestReader m_oReader;
    CKSrvBeacon* m_pBeacons = nullptr;
    CKBeaconKluster* m_pKluster = nullptr;
};

// A stone and its group, the stone on a node of its own.
class KStoneTest : public KCheckpointsTest
{
protected:
    void SetUp() override
    {
        KCheckpointsTest::SetUp();
        // A record without references: Load builds the three states.
        std::vector<std::uint8_t> vRecord(IKHook::RecordSize + 9 * 4, 0xFF);
        // After the 0xFF fill, which leaves every reference empty, the word at bytes 4 to 7 goes
        // back to zero, and twelve zero bytes close the record. The radii the tests rely on are
        // assigned below, not read from here.
        std::fill(vRecord.begin() + 4, vRecord.begin() + 8, 0);
        vRecord.resize(vRecord.size() + 12, 0);
        KMemBytes oBytes(vRecord);
        ASSERT_EQ(1, m_oStone.Load(&oBytes.m_oFile, KSaveLevel));
        ASSERT_EQ(m_oStone.m_oStates.m_uCount, CKHkTorvikCheckpoint::StateCount);
        m_pStoneNode = std::make_unique<CSGLeaf>();
        m_oStone.m_pNode = m_pStoneNode.get();
        m_oStone.m_pCheckpointGroup = &m_oGroup;
        m_oStone.m_fTouchRadius = 1.0f;
        m_oGroup.m_fZoneRadius = 5.0f;
        // The stone is the group's single hook and points back to the group, so a notice to the
        // group reaches it and the stone can ask its group. Both links are in place before either
        // object is started.
        m_oGroup.m_pFirstHook = &m_oStone;
        m_oGroup.Start();
        m_oStone.OnLifeStart();
    }
    void TearDown() override
    {
        // The stone is a member and outlives this function, so it lets go of its node before the
        // node is freed.
        m_oStone.m_pNode = nullptr;
        m_pStoneNode.reset();
        KCheckpointsTest::TearDown();
    }
    // One frame: the group first, then the stone. Step returns the time object itself, so the
    // second update sees the same 0.02 s and the clock advances once.
    void Frame()
    {
        m_oGroup.Update(&m_oTime.Step(0.02f));
        m_oStone.Update(&m_oTime);
    }
    KV3d StonePosition() const { return m_oStone.GetPosition(); }

    CKGrpTorvikCheckpoint m_oGroup;
    CKHkTorvikCheckpoint m_oStone;
    std::unique_ptr<CSGLeaf> m_pStoneNode;
};
} // namespace

TEST_F(KStoneTest, WithoutAStoneBeaconTheStoneStaysParkedAndNoFlagDrivesIt)
{
    // In these tests kind 21 places stones, kind 22 zones without a stone and kind 23 restart
    // points. All three are registered here but empty, so the searches run and find nothing.
    LoadBeacons(&m_oGroup, {{21, 0, {}}, {22, 0, {}}, {23, 0, {}}});
    // Marks checkpoint 0 of this level as reached, so that a stone wrongly reading a flag without
    // having an identifier could leave the idle state.
    m_oManager.SetCheckpointReached(2, 0);
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_EQ(m_oStone.m_u8CheckpointId, CKHkTorvikCheckpoint::NoCheckpoint);
    EXPECT_EQ(StonePosition().x, CKGrpTorvikCheckpoint::KFloatMax);
    // Identifier 255: the state is not driven by a flag (idle, entered from
    // the flag word's 0).
    EXPECT_EQ(m_oStone.GetState(), CKHkTorvikCheckpoint::StateIdle);
}

TEST_F(KStoneTest, TheLeaderNearTheStoneStoresTheRestartStateEveryFrameAndRaisesTheEventOnChange)
{
    // Stone 1 with checkpoint number 3; restart beacons for the four slots,
    // the nearer of two for slot 0; headings -128 and 64.
    LoadBeacons(&m_oGroup, {{21, 0, {Beacon(10.0f, 0.0f, 10.0f, 1, 3)}},
                            {22, 0, {}},
                            {23, 0,
                             {Beacon(40.0f, 0.0f, 40.0f, 0, 0), Beacon(12.0f, 0.0f, 10.0f, 0x80, 0),
                              Beacon(11.0f, 0.0f, 9.0f, 64, 1), Beacon(9.0f, 0.0f, 9.0f, 5, 3)}}});
    // The table is indexed by the checkpoint number, here 3, not by the stone's identifier 1.
    m_oManager.m_au16CheckpointEvents[3] = 77;
    // Marker values in the slot without a beacon, so that any write to it would show.
    Player().m_afRestartHeading[2] = 1.5f;
    Player().m_av3RestartPos[2] = {7.0f, 7.0f, 7.0f};
    // About 1.41 from the stone at (10, 0, 10): inside the group's zone radius of 5 but outside
    // the stone's touch radius of 1.
    MoveLeader({11.0f, 0.0f, 11.0f});
    IKBaseClass* pEvents = oGetLegacyFactory()->Create(1, 5);
    ASSERT_NE(pEvents, nullptr);
    oGetLegacyYellowPages()->SetEventService(pEvents);
    KTakeRecordedCalls();
    Frame();
    // Taking the calls empties the log, so the first frame's are kept here and the second frame's
    // appended later; the count of one then covers both frames.
    std::vector<std::string> vCalls = KTakeRecordedCalls();
    EXPECT_EQ(m_oStone.m_u8CheckpointId, 1);
    EXPECT_FLOAT_EQ(StonePosition().x, 10.0f);
    EXPECT_FLOAT_EQ(m_oGroup.m_vLastPosition.z, 10.0f);
    EXPECT_EQ(Player().m_u8CheckpointNumber, 3);
    EXPECT_EQ(Player().m_u8CheckpointLevel, 2);
    EXPECT_FLOAT_EQ(Player().m_av3RestartPos[0].x, 12.0f);
    // A heading is a signed byte in steps of pi / 128: 0x80 is -128 and gives -pi, 64 gives pi /
    // 2.
    EXPECT_FLOAT_EQ(Player().m_afRestartHeading[0], -3.14159265f);
    EXPECT_FLOAT_EQ(Player().m_afRestartHeading[1], 3.14159265f / 2.0f);
    // Slot 2 has no beacon: kept; slot 3 takes its place, never a heading.
    EXPECT_FLOAT_EQ(Player().m_av3RestartPos[2].x, 7.0f);
    EXPECT_FLOAT_EQ(Player().m_afRestartHeading[2], 1.5f);
    EXPECT_FLOAT_EQ(Player().m_av3RestartPos[3].x, 9.0f);
    // A second frame in the zone stores the restart state again but raises
    // the checkpoint's event only once, when the number changed.
    Player().m_av3RestartPos[0] = {};
    Frame();
    EXPECT_FLOAT_EQ(Player().m_av3RestartPos[0].x, 12.0f);
    EXPECT_EQ(Player().m_u8CheckpointNumber, 3);
    const std::vector<std::string> vSecond = KTakeRecordedCalls();
    vCalls.insert(vCalls.end(), vSecond.begin(), vSecond.end());
    EXPECT_EQ(std::count(vCalls.begin(), vCalls.end(), std::string("Service5.Raise(77)")), 1);
    // Taken off the pages before it is destroyed, so that nothing can raise an event on a freed
    // service in between.
    oGetLegacyYellowPages()->SetEventService(nullptr);
    oGetLegacyFactory()->Destroy(pEvents);
}

TEST_F(KStoneTest, AnActivationReachesTheCheckpointSavesOnceAndStaysLit)
{
    LoadBeacons(&m_oGroup, {{21, 0, {Beacon(10.0f, 0.0f, 10.0f, 1, 0)}}, {22, 0, {}}, {23, 0, {}}});
    int iSaves = 0;
    // The layer's hook is a plain function pointer, so its lambda cannot capture; it reaches the
    // local counter through this static pointer.
    static int* s_piSaves = nullptr;
    s_piSaves = &iSaves;
    KGetSceneGameLayer().m_pfnRequestCheckpointSave = [] { ++*s_piSaves; };
    // 125 seconds are stored as 2 whole minutes; the remaining 5 are dropped.
    m_oManager.m_f32PlayTime = 125.0f;
    Frame();
    EXPECT_EQ(m_oStone.GetState(), CKHkTorvikCheckpoint::StateIdle);
    EXPECT_EQ(m_oStone.OnMessage(CKHkTorvikCheckpoint::MessageActivate, nullptr), 1);
    EXPECT_EQ(m_oStone.GetState(), CKHkTorvikCheckpoint::StateActivating);
    // The bit is up only while the activation runs: set by the message, and found clear again once
    // the stone is activated.
    EXPECT_NE(m_oManager.m_u8StateFlags & CKTorvikGameManager::StateBit6, 0);
    // A strike while activating does not restart it; without an animation
    // the activation ends on the next frame.
    m_oStone.OnMessage(CKHkTorvikCheckpoint::MessageActivate, nullptr);
    Frame();
    EXPECT_EQ(m_oStone.GetState(), CKHkTorvikCheckpoint::StateActivated);
    EXPECT_EQ(iSaves, 1);
    // The reached flag goes by the stone's identifier, 1, although the beacon's checkpoint number
    // is 0.
    EXPECT_TRUE(m_oManager.IsCheckpointReached(2, 1));
    EXPECT_EQ(Player().m_iLastCheckpoint, 1);
    EXPECT_EQ(Player().m_uPlayMinutes, 2u);
    EXPECT_EQ(m_oManager.m_u8StateFlags & CKTorvikGameManager::StateBit6, 0);
    // The reached flag is now set, and further frames must neither change the state nor request a
    // second save.
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_EQ(m_oStone.GetState(), CKHkTorvikCheckpoint::StateActivated);
    EXPECT_EQ(iSaves, 1);
    // The hook belongs to the global layer and would otherwise keep writing to a counter that ends
    // with this test.
    KGetSceneGameLayer().m_pfnRequestCheckpointSave = nullptr;
}

TEST_F(KStoneTest, AZoneStoresOnlyWhileTheLeaderIsPlayable)
{
    // A zone beacon carries its checkpoint number in the first byte, here 4. The stone set is
    // empty, so whatever is stored comes from the zone.
    LoadBeacons(&m_oGroup, {{21, 0, {}}, {22, 0, {Beacon(10.0f, 0.0f, 10.0f, 4, 0)}},
                            {23, 0, {Beacon(10.0f, 0.0f, 12.0f, 0, 0)}}});
    MoveLeader({10.0f, 0.0f, 11.0f});
    m_oLeader.m_u8Control = 2; // mode 1: not the player's
    Frame();
    EXPECT_EQ(Player().m_u8CheckpointNumber, 0);
    // The last position is still at its parked value, so the frame was refused before the zone was
    // taken over, not just before the player was written.
    EXPECT_EQ(m_oGroup.m_vLastPosition.x, CKGrpTorvikCheckpoint::KFloatMax);
    m_oLeader.m_u8Control = 0;
    Frame();
    EXPECT_EQ(Player().m_u8CheckpointNumber, 4);
    EXPECT_FLOAT_EQ(Player().m_av3RestartPos[0].z, 12.0f);
}

TEST_F(KStoneTest, SectorNoticesSkipStoneSetsLargerThanTheChapterCount)
{
    // Chapter 1 holds one checkpoint: a set of two stones is skipped.
    m_oManager.SetLevelNumber(1);
    LoadBeacons(&m_oGroup, {{21, 0, {Beacon(10.0f, 0.0f, 10.0f, 0, 2), Beacon(20.0f, 0.0f, 10.0f, 0, 2)}},
                            {22, 0, {}}, {23, 0, {}}});
    // Exactly 1.0 from the first stone beacon, which is the touch radius. No frame runs in this
    // test, so the notice alone has to place the stone and store number 2.
    MoveLeader({10.0f, 0.0f, 11.0f});
    EXPECT_EQ(m_oGroup.OnMessage(CKSrvBeacon::MessageFirstLoad, nullptr), 0);
    EXPECT_EQ(m_oStone.m_u8CheckpointId, CKHkTorvikCheckpoint::NoCheckpoint);
    m_oManager.SetLevelNumber(2);
    m_oGroup.OnMessage(CKSrvBeacon::MessageFirstLoad, nullptr);
    EXPECT_EQ(m_oStone.m_u8CheckpointId, 0);
    EXPECT_EQ(Player().m_u8CheckpointNumber, 2);
}

// A sector notice walks the group's stones, each its stone sets; the
// heroes' answer to the first touch destroys the stone told (its walk ends,
// the next stones are told) or the next one (passed over).
TEST_F(KStoneTest, ASectorNoticeSurvivesATouchThatDestroysAStone)
{
    LoadBeacons(&m_oGroup, {{21, 0, {Beacon(10.0f, 0.0f, 10.0f, 1, 3)}}, {22, 0, {}}, {23, 0, {}}});
    // Half a unit from the beacon, so each stone placed there by the notice touches the leader at
    // once.
    MoveLeader({10.0f, 0.0f, 10.5f});
    enum class EDo
    {
        Nothing,
        DestroyTold,
        DestroyNext,
    };
    // The touches expected from a chain of three stones: with nothing destroyed all three report.
    // If the first dies during its own touch, the other two still follow, again three. If the
    // second dies during the first's touch, the first and the fixture's remain, which makes two.
    const struct
    {
        const char* m_pName;
        EDo m_eDo;
        int m_iTouches;
        bool m_bFirstKept, m_bSecondKept;
    } aCases[] = {
        {"nothing", EDo::Nothing, 3, true, true},
        {"the stone told destroyed", EDo::DestroyTold, 3, false, true},
        {"the next stone destroyed", EDo::DestroyNext, 2, true, false},
    };
    for (const auto& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        // Two stones of their own ahead of the fixture's.
        std::unique_ptr<CSGLeaf> apNodes[2];
        // Raw pointers, because a stone may be deleted in the middle of the walk; a null entry
        // then means it is gone.
        CKHkTorvikCheckpoint* apStones[2] = {};
        for (int i = 0; i < 2; ++i)
        {
            apStones[i] = new CKHkTorvikCheckpoint;
            std::vector<std::uint8_t> vRecord(IKHook::RecordSize + 9 * 4, 0xFF);
            std::fill(vRecord.begin() + 4, vRecord.begin() + 8, 0);
            vRecord.resize(vRecord.size() + 12, 0);
            KMemBytes oBytes(vRecord);
            ASSERT_EQ(1, apStones[i]->Load(&oBytes.m_oFile, KSaveLevel));
            apNodes[i] = std::make_unique<CSGLeaf>();
            apStones[i]->m_pNode = apNodes[i].get();
            apStones[i]->m_pCheckpointGroup = &m_oGroup;
            apStones[i]->m_fTouchRadius = 1.0f;
            apStones[i]->OnLifeStart();
        }
        m_oGroup.m_pFirstHook = apStones[0];
        apStones[0]->m_pNextHook = apStones[1];
        apStones[1]->m_pNextHook = &m_oStone;
        // The fixture's stone is shared by the cases, so the identifier it got in the previous one
        // is cleared; otherwise the check for 1 below would prove nothing.
        m_oStone.m_u8CheckpointId = CKHkTorvikCheckpoint::NoCheckpoint;
        // Unlinks the stone before deleting it, so the list never leads to freed memory. The
        // reference is to the array entry itself, which the exchange sets to null. Removing stone
        // 1 goes through stone 0, which holds because a case destroys at most one stone.
        auto Destroy = [&](int a_iStone)
        {
            CKHkTorvikCheckpoint*& rp = apStones[a_iStone];
            if (a_iStone == 0)
                m_oGroup.m_pFirstHook = rp->m_pNextHook;
            else
                apStones[0]->m_pNextHook = rp->m_pNextHook;
            rp->m_pNode = nullptr;
            delete std::exchange(rp, nullptr);
        };
        int iTouches = 0;
        m_oTrio.m_fnOnMessage = [&](int a_iMessage)
        {
            // The count goes up for touch messages alone, since the first condition cuts the
            // second off for others. Every touch is counted, but just the first one destroys
            // anything.
            if (a_iMessage != CKHkTorvikCheckpoint::MessageTouched || ++iTouches != 1)
                return;
            if (rCase.m_eDo == EDo::DestroyTold)
                Destroy(0);
            else if (rCase.m_eDo == EDo::DestroyNext)
                Destroy(1);
        };
        EXPECT_EQ(0, m_oGroup.OnMessage(CKSrvBeacon::MessageRestored, nullptr));
        // The lambda refers to locals of this loop pass and must not outlive it.
        m_oTrio.m_fnOnMessage = nullptr;
        EXPECT_EQ(rCase.m_iTouches, iTouches);
        EXPECT_EQ(rCase.m_bFirstKept, apStones[0] != nullptr);
        EXPECT_EQ(rCase.m_bSecondKept, apStones[1] != nullptr);
        // The fixture's stone is last in the chain, so its identifier shows that the walk reached
        // the end in each case.
        EXPECT_EQ(1, m_oStone.m_u8CheckpointId);
        EXPECT_EQ(3, Player().m_u8CheckpointNumber);
        for (int i = 0; i < 2; ++i)
            if (apStones[i])
            {
                apStones[i]->m_pNode = nullptr;
                delete apStones[i];
            }
        // Leads the list back to the fixture's stone alone, since the stones ahead of it are
        // deleted by now; the next case and TearDown start from this.
        m_oGroup.m_pFirstHook = &m_oStone;
        m_oStone.m_pNextHook = nullptr;
    }
}

TEST(KCheckpointNumbers, ANumberPastTheEventTableRaisesNothing)
{
    CKTorvikGameManager oManager;
    // Numbers 0 and 32-255 name no entry of the 32-entry table (no crash,
    // nothing read past it).
    for (int n : {0, 32, 255})
        oManager.RaiseCheckpointEvent(n);
    // Getting here is the check: the calls leave nothing to compare.
    SUCCEED();
}

// --- the heroes' bonus pool -------------------------------------------------------

class KTorvikPoolTest : public KCheckpointsTest
{
protected:
    // Hands the bonus to the leader directly, so no beacon or movement is needed to collect it.
    void Take(std::uint32_t a_uKind)
    {
        m_oPool.m_u32BonusKind = a_uKind;
        m_oPool.OnCollected(&m_oLeader);
    }
    CKGrpTorvikBonusPool m_oPool;
};

TEST_F(KTorvikPoolTest, EachKindGivesItsGainAndOnlyWhenItMayAppear)
{
    // A pickup and the player's expected totals after it. Kinds 1 and 2 give money, 3 a power
    // level if the leader is 0, 4 a heart with its 5 health, 5 one health, 6 and 7 a multiplier of
    // 3 or 10, 8 a laurel; 9 changes none of these.
    struct KCase
    {
        std::uint32_t m_uKind;
        std::uint8_t m_uLeader;
        std::uint32_t m_uMoney;
        int m_iHealth, m_iHearts;
        std::uint32_t m_uMultiplier;
        int m_iLaurels, m_iPower;
    };
    m_oManager.m_fMoneyMultiplierDuration = 10.0f;
    for (const KCase& c : {KCase{1, 0, 1, 15, 3, 0, 0, 0}, KCase{2, 0, 10, 15, 3, 0, 0, 0},
                           KCase{3, 0, 0, 15, 3, 0, 0, 1}, KCase{3, 1, 0, 15, 3, 0, 0, 0},
                           KCase{4, 0, 0, 20, 4, 0, 0, 0}, KCase{5, 0, 0, 11, 3, 0, 0, 0},
                           KCase{6, 0, 0, 15, 3, 3, 0, 0}, KCase{7, 0, 0, 15, 3, 10, 0, 0},
                           KCase{8, 0, 0, 15, 3, 0, 1, 0}, KCase{9, 0, 0, 15, 3, 0, 0, 0}})
    {
        // Each case starts from a restarted player, so nothing carries over: the multiplier of 10
        // from kind 7 has to be gone when kind 8 expects 0.
        Player().Restart();
        // Kind 5 starts at 10, below the 15 that go with three hearts, so that its gain to 11 can
        // be seen.
        Player().m_u8Health = c.m_uKind == 5 ? 10 : 15;
        Player().m_u8PowerLevel = Player().m_u8Laurels = 0;
        Player().m_uMoney = 0;
        m_oTrio.m_u8Leader = c.m_uLeader;
        Take(c.m_uKind);
        EXPECT_EQ(Player().m_uMoney, c.m_uMoney) << c.m_uKind;
        EXPECT_EQ(Player().m_u8Health, c.m_iHealth) << c.m_uKind;
        EXPECT_EQ(Player().m_u8Hearts, c.m_iHearts) << c.m_uKind;
        EXPECT_EQ(Player().m_uMoneyMultiplier, c.m_uMultiplier) << c.m_uKind;
        EXPECT_EQ(Player().m_u8Laurels, c.m_iLaurels) << c.m_uKind;
        EXPECT_EQ(Player().m_u8PowerLevel, c.m_iPower) << c.m_uKind;
        EXPECT_EQ(m_oPool.MayAppear(), c.m_uKind != 3 || c.m_uLeader == 0) << c.m_uKind;
    }
    m_oTrio.m_u8Leader = 0;
}

TEST_F(KTorvikPoolTest, ATokenCountsForTheRunningCollectEvenInTheOtherLook)
{
    CKHkParkourSteleTorvik oStele;
    // The active stele is held statically, outside the fixture, so this local one is cleared again
    // before the test ends.
    CKHkParkourSteleTorvik::SetActiveStele(&oStele);
    // Above the two tokens taken below, so the collect is still incomplete after both.
    oStele.m_u8BonusTotal = 3;
    // The first look: kind 10 (the alternative look's token) may not
    // appear, yet it counts.
    Take(10);
    Take(11);
    EXPECT_EQ(oStele.m_u8BonusTaken, 2);
    EXPECT_FALSE(m_oPool.MayAppear(10));
    EXPECT_TRUE(m_oPool.MayAppear(11));
    EXPECT_EQ(Player().m_uMoney, 0u);
    CKHkParkourSteleTorvik::ClearActiveStele(&oStele);
}

TEST_F(KTorvikPoolTest, TokenPoolsWithholdTheirBeaconsAtStartAndRefuseFlaggedGrounds)
{
    // Two state bits per beacon; the second of them, value 2, is the one checked below.
    LoadBeacons(&m_oPool, {{40, 2, {Beacon(1.0f, 0.0f, 1.0f, 0, 0), Beacon(2.0f, 0.0f, 1.0f, 0, 0)}}});
    m_oPool.m_u32BeaconKind = 40;
    m_oPool.m_u32BonusKind = 1;
    m_oPool.OnLifeStart();
    // The handle without its top byte, which holds the beacon's index in the set: beacon 1 is this
    // value with 1 << 24 added.
    const std::uint32_t uFirst = CSBeaconHandle::Set(0, 0, 0) & 0x00FFFFFFu;
    EXPECT_EQ(m_pBeacons->GetBeaconBits3(uFirst, 0) & 2u, 0u);
    // The same beacons under a token kind: the start now sets the bit on both, where kind 1 left
    // it clear.
    m_oPool.m_u32BonusKind = 11;
    m_oPool.OnLifeStart();
    for (std::uint32_t i = 0; i < 2; ++i)
        EXPECT_NE(m_pBeacons->GetBeaconBits3(uFirst | i << 24, 0) & 2u, 0u) << i;
    EXPECT_FALSE(m_oPool.AcceptsGround(nullptr));
}

// --- the parkour stele --------------------------------------------------------------

class KSteleTest : public KCheckpointsTest
{
protected:
    void SetUp() override
    {
        KCheckpointsTest::SetUp();
        m_pSteleNode = std::make_unique<CSGLeaf>();
        m_pOtherNode = std::make_unique<CSGLeaf>();
        m_oStele.m_pNode = m_pSteleNode.get();
        m_oOther.m_pNode = m_pOtherNode.get();
        // The steles' nodes are never moved, so this brings the leader from (100, 0, 100) to where
        // they stand.
        MoveLeader({0.0f, 0.0f, 0.0f});
    }
    void TearDown() override
    {
        // The active stele is a static pointer to one of these members, so both are cleared before
        // their nodes and the fixture go.
        CKHkParkourSteleTorvik::ClearActiveStele(&m_oStele);
        CKHkParkourSteleTorvik::ClearActiveStele(&m_oOther);
        m_oStele.m_pNode = m_oOther.m_pNode = nullptr;
        m_pSteleNode.reset();
        m_pOtherNode.reset();
        KCheckpointsTest::TearDown();
    }
    // Started, its countdown given, then frames of 0.02 s.
    void Run(CKHkParkourSteleTorvik& a_rStele, int a_iFrames)
    {
        for (int i = 0; i < a_iFrames; ++i)
            a_rStele.Update(&m_oTime.Step(0.02f));
    }
    // Leaves the stele in a countdown of length zero. The length is set last, after both messages,
    // so the first update ends the countdown and the second is the first one that runs the clock.
    void Start(CKHkParkourSteleTorvik& a_rStele)
    {
        a_rStele.OnMessage(CKHkParkourSteleTorvik::MessageStart, nullptr);
        a_rStele.OnMessage(CKHkParkourSteleTorvik::MessageCountdown, nullptr);
        a_rStele.m_fCountdownLength = 0.0f;
    }
    CKHkParkourSteleTorvik m_oStele, m_oOther;
    std::unique_ptr<CSGLeaf> m_pSteleNode, m_pOtherNode;
};

TEST_F(KSteleTest, ACollectWithoutBonusesSucceedsOnItsFirstRunningFrame)
{
    KTakeRecordedCalls();
    Start(m_oStele);
    EXPECT_EQ(CKHkParkourSteleTorvik::GetActiveStele(), &m_oStele);
    Run(m_oStele, 1); // countdown over
    EXPECT_EQ(m_oStele.m_iState, CKHkParkourSteleTorvik::StateRunning);
    // The clock goes to 0.02 and 0 of 0 bonuses are taken, so the collect is complete at once and
    // that single frame becomes the best time.
    Run(m_oStele, 1);
    EXPECT_EQ(m_oStele.m_iState, CKHkParkourSteleTorvik::StateIdle);
    EXPECT_FLOAT_EQ(m_oStele.m_fBestTime, 0.02f);
    EXPECT_EQ(CKHkParkourSteleTorvik::GetActiveStele(), nullptr);
    const std::vector<std::string> vCalls = KTakeRecordedCalls();
    EXPECT_EQ(std::count(vCalls.begin(), vCalls.end(), std::string("Hud.SteleEnd(0,3)")), 1);
}

TEST_F(KSteleTest, ASuccessOutsideTheAreaEndsOnceWithItsJudgement)
{
    // The leader at the end point of a time attack, outside the area.
    m_oStele.m_u8Mode = CKHkParkourSteleTorvik::ModeTimeAttack;
    m_oStele.m_v3EndOffset = {50.0f, 0.0f, 0.0f};
    m_oStele.m_u16AreaRadius = 10;
    Start(m_oStele);
    Run(m_oStele, 1);
    // Moved only after the countdown frame. The leader is now half a unit from the end point but
    // 50 from the stele, whose radius is 10, so success and leaving the area hold in the same
    // frame; success has to win, and be reported once.
    MoveLeader({50.0f, 0.0f, 0.5f});
    KTakeRecordedCalls();
    Run(m_oStele, 1);
    const std::vector<std::string> vCalls = KTakeRecordedCalls();
    EXPECT_EQ(std::count(vCalls.begin(), vCalls.end(), std::string("Hud.SteleEnd(1,3)")), 1);
    EXPECT_EQ(std::count(vCalls.begin(), vCalls.end(), std::string("Hud.SteleEnd(1,2)")), 0);
    EXPECT_FLOAT_EQ(m_oStele.m_fBestTime, 0.02f);
}

TEST_F(KSteleTest, MedalsFollowTheBestTimeAtItsEdges)
{
    m_oStele.m_fGoldTime = 10.0f;
    m_oStele.m_fSilverTime = 20.0f;
    m_oStele.m_fBronzeTime = 30.0f;
    struct KCase
    {
        float m_fTime;
        int m_iMedal;
    };
    // Each limit belongs to its own medal: 10.0 is still gold (3) and 10.01 silver (2), 30.0 is
    // bronze (1) and 30.5 nothing. A negative time means there is no best time yet, so it earns
    // none, while 0 does.
    for (const KCase& c : {KCase{-1.0f, 0}, KCase{0.0f, 3}, KCase{10.0f, 3}, KCase{10.01f, 2}, KCase{20.0f, 2},
                           KCase{30.0f, 1}, KCase{30.5f, 0}})
        EXPECT_EQ(m_oStele.MedalOf(c.m_fTime), c.m_iMedal) << c.m_fTime;
    CKHkParkourSteleTorvik oZero;
    EXPECT_EQ(oZero.MedalOf(4.0f), 0);
    // The best time only improves; a slower success keeps it.
    m_oStele.m_fBestTime = 12.0f;
    m_oStele.m_fElapsed = 25.0f;
    // Called directly, with no run before it: 25 is slower than 12, so it is kept only as the last
    // time. The medal follows the best time, 12 being silver, and therefore does not change
    // either.
    m_oStele.FinishChallenge(CKHkParkourSteleTorvik::ResultSuccess, false);
    EXPECT_FLOAT_EQ(m_oStele.m_fBestTime, 12.0f);
    EXPECT_FLOAT_EQ(m_oStele.m_fPrevBest, 12.0f);
    EXPECT_FLOAT_EQ(m_oStele.m_fLastTime, 25.0f);
    EXPECT_EQ(m_oStele.m_iPrevMedal, m_oStele.m_iMedal);
}

TEST_F(KSteleTest, GoldLessFiveInACollectRaisesItsAchievementOnlyStrictlyBelow)
{
    // Static because the hook's lambda cannot capture, and cleared because it keeps its values if
    // the test is run again in the same process.
    static std::vector<int> s_vValues;
    s_vValues.clear();
    KGetSceneGameLayer().m_pfnAchieveValue = [](int a_iEntry) { s_vValues.push_back(a_iEntry); };
    m_oStele.m_fGoldTime = 20.0f;
    // Gold at 20 less five gives 15: a time of exactly 15.0 raises nothing and 14.5 does, which
    // leaves one entry in the list.
    for (float fTime : {15.0f, 14.5f})
    {
        // Back to no best time, so that the second finish is judged as a first success too.
        m_oStele.m_fBestTime = -1.0f;
        m_oStele.m_fElapsed = fTime;
        m_oStele.FinishChallenge(CKHkParkourSteleTorvik::ResultSuccess, false);
    }
    EXPECT_EQ(s_vValues, std::vector<int>{CKHkParkourSteleTorvik::GoldMarginAchievement});
    KGetSceneGameLayer().m_pfnAchieveValue = nullptr;
}

TEST_F(KSteleTest, ASecondSteleAbortsTheFirstAndAReleasedSteleIsForgotten)
{
    Start(m_oStele);
    KTakeRecordedCalls();
    Start(m_oOther);
    EXPECT_EQ(m_oStele.m_iState, CKHkParkourSteleTorvik::StateIdle);
    EXPECT_EQ(CKHkParkourSteleTorvik::GetActiveStele(), &m_oOther);
    const std::vector<std::string> vCalls = KTakeRecordedCalls();
    // The end of the first stele is the first call recorded, so the old run is closed before the
    // new one reports anything.
    EXPECT_EQ(vCalls.front(), "Hud.SteleEnd(0,0)");
    {
        auto pThird = std::make_unique<CKHkParkourSteleTorvik>();
        auto pNode = std::make_unique<CSGLeaf>();
        pThird->m_pNode = pNode.get();
        Start(*pThird);
        pThird->Update(&m_oTime.Step(0.02f)); // the leader at the origin: nearby
        EXPECT_EQ(CKHkParkourSteleTorvik::GetActiveStele(), pThird.get());
    }
    // The third stele was both active and nearby when it was destroyed; its destruction has to
    // clear both static pointers, or they would lead to freed memory.
    EXPECT_EQ(CKHkParkourSteleTorvik::GetActiveStele(), nullptr);
    EXPECT_EQ(CKHkParkourSteleTorvik::GetNearbyStele(), nullptr);
}

TEST_F(KSteleTest, ASwitchedOffSteleIgnoresItsStartAndSwitchingOffAbortsARun)
{
    Start(m_oStele);
    EXPECT_EQ(m_oStele.OnMessage(0x090D, nullptr), 0);
    EXPECT_TRUE(m_oStele.IsSwitchedOff());
    EXPECT_EQ(CKHkParkourSteleTorvik::GetActiveStele(), nullptr);
    EXPECT_EQ(m_oStele.OnMessage(CKHkParkourSteleTorvik::MessageStart, nullptr), 0);
    EXPECT_EQ(m_oStele.m_iState, CKHkParkourSteleTorvik::StateIdle);
    // Emptied here so that the search below covers this one update of a switched-off stele.
    KTakeRecordedCalls();
    m_oStele.Update(&m_oTime.Step(0.02f));
    for (const std::string& r : KTakeRecordedCalls())
        EXPECT_EQ(r.find("0x0c11"), std::string::npos) << r;
    EXPECT_EQ(m_oStele.OnMessage(CKHkParkourSteleTorvik::MessageRelease, nullptr), 0);
    EXPECT_FALSE(m_oStele.IsSwitchedOff());
}

TEST_F(KSteleTest, TheSaveKeepsTheBestTimeAndTheSwitchAndRefusesAnUnsoundTime)
{
    m_oStele.m_fBestTime = 33.5f;
    m_oStele.m_u32Flags |= CKHkParkourSteleTorvik::FlagSwitchedOff;
    KMemBytes oOut({});
    ASSERT_EQ(m_oStele.Save(&oOut.m_oFile, KSaveCheckpoint), 1);
    std::vector<std::uint8_t> vSaved = oOut.Used();
    ASSERT_EQ(vSaved.size(), 7u);
    CKHkParkourSteleTorvik oBack;
    {
        KMemBytes oIn(vSaved);
        ASSERT_EQ(oBack.Load(&oIn.m_oFile, KSaveCheckpoint), 1);
    }
    EXPECT_FLOAT_EQ(oBack.m_fBestTime, 33.5f);
    EXPECT_TRUE(oBack.IsSwitchedOff());
    const float fNan = std::nanf("");
    // In the seven saved bytes the time starts at offset 2, which is unaligned for a float, hence
    // the copy; the switch is byte 6.
    std::memcpy(vSaved.data() + 2, &fNan, 4);
    vSaved[6] = 0;
    KMemBytes oIn(vSaved);
    // An unsound time does not fail the load: it is replaced by -1, no best time, and the switch
    // after it is still read. The object held 33.5 and switched off before, so both values are
    // seen to change.
    ASSERT_EQ(oBack.Load(&oIn.m_oFile, KSaveCheckpoint), 1);
    EXPECT_EQ(oBack.m_fBestTime, -1.0f);
    EXPECT_FALSE(oBack.IsSwitchedOff());
    // Cut short: refused.
    vSaved.resize(4);
    KMemBytes oShort(vSaved);
    EXPECT_EQ(oBack.Load(&oShort.m_oFile, KSaveCheckpoint), 0);
}

TEST(KCheckpointClasses, EachClassIsMadeFromItsPairSinglyAndInArrays)
{
    // There is no fixture here, so the core is put in order by hand before the factory is used.
    oRestoreLegacyCore();
    CKCoreFactory* pFactory = oGetLegacyFactory();
    struct KCase
    {
        int m_iCategory, m_iClassId;
        // The kind word the created object must answer to, besides the kind 12 that all six share.
        std::uint32_t m_uKindWord;
    };
    for (const KCase& c : {KCase{2, 193, CKHkTorvikCheckpoint::ClassWord}, KCase{3, 124, CKHkTorvikCheckpointLife::ClassWord},
                           KCase{4, 75, CKGrpTorvikCheckpoint::GroupWord}, KCase{5, 29, CKGrpTorvikCheckpointLife::ClassWord},
                           KCase{4, 63, CKGrpTorvikBonusPool::ClassWord}, KCase{2, 214, CKHkParkourSteleTorvik::ClassWord}})
    {
        IKBaseClass* pObject = pFactory->Create(c.m_iCategory, c.m_iClassId);
        ASSERT_NE(pObject, nullptr) << c.m_iClassId;
        EXPECT_TRUE(pObject->IsKindOf(c.m_uKindWord)) << c.m_iClassId;
        EXPECT_TRUE(pObject->IsKindOf(12u)) << c.m_iClassId;
        EXPECT_EQ(pObject->GetClassId(), c.m_iClassId);
        pFactory->Destroy(pObject);
        std::uint32_t uSize = 0;
        // Objects made as an array go back through DestroyArray, not Destroy; the size is an
        // output the test does not look at.
        IKBaseClass* pArray = pFactory->CreateArray(c.m_iCategory, c.m_iClassId, 2, &uSize);
        ASSERT_NE(pArray, nullptr) << c.m_iClassId;
        EXPECT_TRUE(pArray->IsKindOf(c.m_uKindWord)) << c.m_iClassId;
        pFactory->DestroyArray(pArray);
    }
}

TEST(KCheckpointRecords, TheBuildersRecordsLoadAndSaveBackWithoutTheHookPart)
{
    oRestoreLegacyCore();
    {
        oSLegacyCheckpointRecord oRecord;
        oRecord.m_oHook.m_uFlags = 0;
        oRecord.m_fTouchRadius = 1.5f;
        oRecord.m_fExtra = 2.5f;
        oRecord.m_fTouchRadiusCopy = 1.5f;
        const std::vector<std::uint8_t> vData = oLegacyCheckpointData(oRecord);
        ASSERT_EQ(vData.size(), std::size_t(IKHook::RecordSize + CKHkTorvikCheckpoint::RecordSize));
        CKHkTorvikCheckpoint oStone;
        KMemBytes oIn(vData);
        ASSERT_EQ(oStone.Load(&oIn.m_oFile, KSaveLevel), 1);
        EXPECT_FLOAT_EQ(oStone.m_fExtra, 2.5f);
        EXPECT_EQ(oStone.m_oStates.m_uCount, CKHkTorvikCheckpoint::StateCount);
        KMemBytes oOut({});
        ASSERT_EQ(oStone.Save(&oOut.m_oFile, KSaveLevel), 1);
        // A level load reads the hook's part and then the class's own, but a level save writes
        // just the latter, so the comparison starts behind the hook's bytes.
        EXPECT_EQ(oOut.Used(), std::vector<std::uint8_t>(vData.begin() + IKHook::RecordSize, vData.end()));
        // Cut short: refused.
        KMemBytes oShort(std::vector<std::uint8_t>(vData.begin(), vData.end() - 1));
        CKHkTorvikCheckpoint oOther;
        EXPECT_EQ(oOther.Load(&oShort.m_oFile, KSaveLevel), 0);
    }
    {
        oSLegacyParkourSteleRecord oRecord;
        oRecord.m_oHook.m_uFlags = CKHkParkourSteleTorvik::FlagStartsOff;
        oRecord.m_uMode = 1;
        oRecord.m_uAreaRadius = 40;
        oRecord.m_fGoldTime = 30.0f;
        oRecord.m_uSteleIndex = 2;
        const std::vector<std::uint8_t> vData = oLegacyParkourSteleData(oRecord);
        ASSERT_EQ(vData.size(), std::size_t(IKHook::RecordSize + CKHkParkourSteleTorvik::RecordSize));
        CKHkParkourSteleTorvik oStele;
        KMemBytes oIn(vData);
        ASSERT_EQ(oStele.Load(&oIn.m_oFile, KSaveLevel), 1);
        EXPECT_EQ(oStele.m_u8Mode, 1);
        EXPECT_EQ(oStele.m_u16AreaRadius, 40);
        EXPECT_FLOAT_EQ(oStele.m_fGoldTime, 30.0f);
        EXPECT_EQ(oStele.m_u8SteleIndex, 2);
        // A stele the level starts switched off.
        EXPECT_TRUE(oStele.IsSwitchedOff());
        KMemBytes oOut({});
        ASSERT_EQ(oStele.Save(&oOut.m_oFile, KSaveLevel), 1);
        EXPECT_EQ(oOut.Used(), std::vector<std::uint8_t>(vData.begin() + IKHook::RecordSize, vData.end()));
        // The checkpoint save has a layout of its own, told apart by the mode passed to Load. Its
        // switch value overrides the off state that the level record gave.
        KMemBytes oSave(oLegacyParkourSteleSave(12.0f, false));
        ASSERT_EQ(oStele.Load(&oSave.m_oFile, KSaveCheckpoint), 1);
        EXPECT_FLOAT_EQ(oStele.m_fBestTime, 12.0f);
        EXPECT_FALSE(oStele.IsSwitchedOff());
    }
}

TEST_F(KSteleTest, AFreezeHoldsTheClockAndCountsStopAt255)
{
    m_oStele.m_u8Mode = CKHkParkourSteleTorvik::ModeTimeAttack;
    // Five units from the leader at the origin, so the run does not succeed while the clock is
    // being checked.
    m_oStele.m_v3EndOffset = {5.0f, 0.0f, 0.0f};
    Start(m_oStele);
    Run(m_oStele, 1);
    // Takes no stele: the time goes to the active one, which Start has just made m_oStele.
    CKHkParkourSteleTorvik::AddFreezeTime(0.03f);
    EXPECT_FLOAT_EQ(m_oStele.m_fFreezeGranted, 0.03f);
    // Calls the clock's step directly. The freeze of 0.03 falls to 0.01 here and to 0 in the next
    // call, with the elapsed time still 0; the third call is the first to count its 0.02.
    m_oStele.RunChallenge(0.02f);
    m_oStele.RunChallenge(0.02f); // 0.01 left: the clock still stands, the rest is lost
    EXPECT_FLOAT_EQ(m_oStele.m_fElapsed, 0.0f);
    EXPECT_EQ(m_oStele.m_fFreeze, 0.0f);
    EXPECT_EQ(m_oStele.m_fFreezeGranted, 0.0f);
    m_oStele.RunChallenge(0.02f);
    EXPECT_FLOAT_EQ(m_oStele.m_fElapsed, 0.02f);
    // A collect challenge's counts stop at 255.
    m_oOther.m_u8BonusTotal = m_oOther.m_u8BonusTaken = 255;
    CKHkParkourSteleTorvik::SetActiveStele(&m_oOther);
    CKHkParkourSteleTorvik::AddBonusTotal();
    CKHkParkourSteleTorvik::AddBonusTaken();
    EXPECT_EQ(m_oOther.m_u8BonusTotal, 255);
    EXPECT_EQ(m_oOther.m_u8BonusTaken, 255);
    // The first (time attack) was aborted by the new active stele.
    EXPECT_EQ(m_oStele.m_iState, CKHkParkourSteleTorvik::StateIdle);
}
