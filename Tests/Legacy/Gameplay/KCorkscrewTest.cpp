// The screw platforms: the corkscrew's record and save state, its rise and
// sinking with the turn, the top dispatch to the marker, the approach at the
// bottom and its messages.
#include "KMecaTestHelpers.h"
#include "KTrioTestHero.h"

#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/KFileTestHelpers.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Mechanisms/CKHkCorkscrew.h"
#include "Legacy/Gameplay/Mechanisms/CKHkCorkscrew2.h"
#include "Legacy/Gameplay/Mechanisms/KLevelEvents.h"
#include "Legacy/Services/Collision/KCollisionMeshes.h"
#include "Legacy/Services/Event/CKSrvEvent.h"
#include "Legacy/Services/Marker/CKSrvMarker.h"
#include "Tools/LegacyRecords/oLegacyEventRecords.h"
#include "Tools/LegacyRecords/oLegacyMarkerRecords.h"
#include "Tools/LegacyRecords/oLegacyScrewRecords.h"

#include <climits>
#include <cmath>
#include <memory>

namespace
{
struct KScrewEventsDeleter
{
    void operator()(IKBaseClass* a_p) const { oGetLegacyFactory()->Destroy(a_p); }
};

// A screw on the mechanism scene's branch (its moving part a leaf of its
// own), a dynamic ground, the heroes' group with a leader, a marker and the
// registry's event service.
class KCorkscrewTest : public KMecaTest
{
protected:
    void SetUp() override
    {
        KMecaTest::SetUp();
        m_pScene->m_oManager.SetLevelObject(1, &m_oTrio);
        for (int i = 0; i < 2; ++i)
            m_apHero[i] = std::make_unique<KTrioTestLeader>(m_oTrio, i);
        m_pPart = std::make_unique<CSGLeaf>();
        m_pScene->m_oBranch.AddChild(m_pPart.get());
        m_pEvents.reset(dynamic_cast<CKSrvEvent*>(oGetLegacyFactory()->Create(1, CKSrvEvent::ClassId)));
        ASSERT_NE(nullptr, m_pEvents);
        oSLegacyEventServiceRecord oRecord;
        oRecord.m_vAnyInput.resize(0x10000 / 8);
        KMemBytes oBytes(oLegacyEventServiceData(oRecord));
        ASSERT_EQ(1, m_pEvents->Load(&oBytes.m_oFile, 0));
        oGetLegacyYellowPages()->SetEventService(m_pEvents.get());
        m_oMarker.m_afPosition[0] = 9.0f;
        Set(m_oScrew);
        m_oScrew.m_pMarker = &m_oMarker;
        m_oScrew.m_u16ApproachEvent = 5;
        m_oScrew.m_u16TopEvent = 6;
        KTakeRecordedCalls();
    }
    void TearDown() override
    {
        oGetLegacyYellowPages()->SetEventService(nullptr);
        m_pEvents.reset();
        m_pScene->m_oBranch.DetachAllChildren();
        m_pPart.reset();
        for (auto& p : m_apHero)
            p.reset();
        KMecaTest::TearDown();
    }
    // The shared settings: full height 4, step 1, least rise 0.5, sinking
    // 2, half a radian per unit, detect radius 2, gain 1; turning, enabled.
    void Set(KScrewMeca& a_rScrew)
    {
        a_rScrew.m_pNode = &m_pScene->m_oBranch;
        a_rScrew.m_pGround = &m_oGround;
        a_rScrew.m_pSounds = &m_pScene->m_oSounds;
        a_rScrew.m_fMaxHeight = 4.0f;
        a_rScrew.m_fStep = 1.0f;
        a_rScrew.m_fRiseMinSpeed = 0.5f;
        a_rScrew.m_fLowerSpeed = 2.0f;
        a_rScrew.m_fTurnPerUnit = 0.5f;
        a_rScrew.m_fDetectRadius = 2.0f;
        a_rScrew.m_fRiseGain = 1.0f;
        a_rScrew.m_u32Flags = 0x8 | KScrewMeca::FlagEnabled;
    }
    float Height() const { return m_pPart->GetFrame()->m_oModel.m_vPos.y; }
    std::vector<std::string> Calls() const
    {
        std::vector<std::string> v;
        for (const std::string& r : KTakeRecordedCalls())
            if (r.rfind("Trio.", 0) == 0 || r.rfind("Sound(", 0) == 0)
                v.push_back(r);
        return v;
    }

    CKGrpTrio m_oTrio;
    // The leader and the tracker on nodes of their own.
    std::unique_ptr<KTrioTestLeader> m_apHero[2];
    std::unique_ptr<CSGLeaf> m_pPart;
    CDynamicGround m_oGround;
    CSMarker m_oMarker;
    CKHkCorkscrew m_oScrew;
    std::unique_ptr<CKSrvEvent, KScrewEventsDeleter> m_pEvents;
};

TEST_F(KCorkscrewTest, RecordAndSaveStateReadBack)
{
    oSLegacyCorkscrewRecord oRecord;
    oRecord.m_oHook.m_uFlags = 0x4 | 0x8; // enabled at level start, turning
    oRecord.m_iMarker = 3;
    oRecord.m_uApproachEvent = 7;
    oRecord.m_uTopEvent = 8;
    oRecord.m_afValues = {5.0f, 1.5f, 0.25f, 3.0f, 0.1f, 2.5f, 2.0f};
    CKHkCorkscrew oScrew;
    KMemBytes oBytes(oLegacyCorkscrewData(oRecord));
    ASSERT_EQ(1, oScrew.Load(&oBytes.m_oFile, KSaveLevel));
    for (std::uint32_t uWord : {2818u, 3458u, 2u, 12u})
        EXPECT_TRUE(oScrew.IsKindOf(uWord)) << uWord;
    EXPECT_EQ(0xEu, oScrew.m_u32Flags); // enabled from the level-start bit
    EXPECT_FLOAT_EQ(5.0f, oScrew.m_fMaxHeight);
    EXPECT_FLOAT_EQ(1.5f, oScrew.m_fStep);
    EXPECT_FLOAT_EQ(0.25f, oScrew.m_fRiseMinSpeed);
    EXPECT_FLOAT_EQ(3.0f, oScrew.m_fLowerSpeed);
    EXPECT_FLOAT_EQ(0.1f, oScrew.m_fTurnPerUnit);
    EXPECT_FLOAT_EQ(2.5f, oScrew.m_fDetectRadius);
    EXPECT_FLOAT_EQ(2.0f, oScrew.m_fRiseGain);
    EXPECT_EQ(nullptr, oScrew.m_pMarker); // no marker service: none
    // Saved back: the same record, the marker as -1.
    KMemBytes oSaved({});
    ASSERT_EQ(1, oScrew.Save(&oSaved.m_oFile, KSaveLevel));
    oRecord.m_iMarker = -1;
    const std::vector<std::uint8_t> vFull = oLegacyCorkscrewData(oRecord);
    EXPECT_EQ(std::vector<std::uint8_t>(vFull.begin() + 16, vFull.end()), oSaved.Used());
    // A record cut short fails.
    std::vector<std::uint8_t> vShort = oLegacyCorkscrewData(oRecord);
    vShort.pop_back();
    CKHkCorkscrew oCut;
    KMemBytes oCutBytes(vShort);
    EXPECT_EQ(0, oCut.Load(&oCutBytes.m_oFile, KSaveLevel));
    // The save state is the enabled bit.
    KMemBytes oState({});
    oScrew.m_u32Flags &= ~KScrewMeca::FlagEnabled;
    ASSERT_EQ(1, oScrew.Save(&oState.m_oFile, KSaveCheckpoint));
    EXPECT_EQ((std::vector<std::uint8_t>{0}), oState.Used());
    KMemBytes oOn({1});
    ASSERT_EQ(1, oScrew.Load(&oOn.m_oFile, KSaveCheckpoint));
    EXPECT_TRUE(oScrew.m_u32Flags & KScrewMeca::FlagEnabled);
    KMemBytes oEmpty({});
    EXPECT_EQ(0, oScrew.Load(&oEmpty.m_oFile, KSaveCheckpoint));
}

TEST_F(KCorkscrewTest, ItRisesProportionallyTurnsWithItsHeightAndSinksFromAnyTarget)
{
    // One step up: the target is the height plus a step, never above the
    // full height; twice before arriving counts from where it stands.
    EXPECT_EQ(0, m_oScrew.OnMessage(0x0996, nullptr));
    EXPECT_FLOAT_EQ(1.0f, m_oScrew.m_fTargetHeight);
    EXPECT_EQ((std::vector<std::string>{"Sound(0)"}), Calls());
    m_oScrew.Step(0.1f); // ((1 - 0) x 1 / 1 + 0.5) x 0.1
    EXPECT_FLOAT_EQ(0.15f, Height());
    EXPECT_EQ(0, m_oScrew.OnMessage(0x0996, nullptr));
    EXPECT_FLOAT_EQ(1.15f, m_oScrew.m_fTargetHeight);
    m_oScrew.SetHeight(3.5f);
    m_oScrew.OnMessage(0x0996, nullptr);
    EXPECT_FLOAT_EQ(4.0f, m_oScrew.m_fTargetHeight);
    // Turned by the height.
    const GfxMatrix& rModel = m_pPart->GetFrame()->m_oModel;
    EXPECT_NEAR(std::cos(1.75f), rModel.m_vRight.x, 1e-5f);
    EXPECT_NEAR(std::sin(1.75f), rModel.m_vAt.x, 1e-5f);
    // The rise stops at the target; arriving plays the arrival sound and
    // turns the way down at once.
    KTakeRecordedCalls();
    m_oScrew.Step(1.0f);
    EXPECT_FLOAT_EQ(4.0f, Height());
    m_oScrew.Step(0.1f);
    EXPECT_FLOAT_EQ(0.0f, m_oScrew.m_fTargetHeight);
    EXPECT_EQ((std::vector<std::string>{"Sound(1)"}), Calls());
    m_oScrew.Step(0.5f);
    EXPECT_FLOAT_EQ(3.0f, Height());
    m_oScrew.Step(5.0f);
    EXPECT_FLOAT_EQ(0.0f, Height());
    // 0x0997 sends a rising screw back down; Activate snaps a raised one to
    // the bottom without a sound and disarms it.
    m_oScrew.OnMessage(0x0998, nullptr);
    m_oScrew.Step(0.5f);
    m_oScrew.OnMessage(0x0997, nullptr);
    EXPECT_FLOAT_EQ(0.0f, m_oScrew.m_fTargetHeight);
    m_oScrew.SetHeight(2.0f);
    m_oScrew.m_fTargetHeight = 4.0f;
    m_oScrew.m_u32Flags |= KScrewMeca::FlagArmed;
    KTakeRecordedCalls();
    m_oScrew.Activate();
    EXPECT_FLOAT_EQ(0.0f, Height());
    EXPECT_FLOAT_EQ(0.0f, m_oScrew.m_fTargetHeight);
    EXPECT_FALSE(m_oScrew.m_u32Flags & KScrewMeca::FlagArmed);
    EXPECT_NEAR(1.0f, rModel.m_vRight.x, 1e-6f);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(KCorkscrewTest, FromTheTopOnlyAnArmedScrewWithTheCompanionAboardSendsTheHeroes)
{
    struct SCase
    {
        bool m_bArmed, m_bCompanionAboard, m_bLeaderAboard, m_bMarker, m_bSent;
    };
    const SCase aCases[] = {
        {true, true, false, true, true},
        {false, true, false, true, false},  // not armed
        {true, false, false, true, false},  // nobody aboard
        {true, false, true, true, false},   // only the leader aboard
        {true, true, false, false, false},  // no marker
    };
    for (const SCase& r : aCases)
    {
        KClearEventFlag(6);
        m_oScrew.m_pMarker = r.m_bMarker ? &m_oMarker : nullptr;
        m_apHero[1]->m_oHero.StandOn(r.m_bCompanionAboard ? &m_oGround : nullptr);
        m_apHero[0]->m_oHero.StandOn(r.m_bLeaderAboard ? &m_oGround : nullptr);
        m_oScrew.m_u32Flags = 0x8 | KScrewMeca::FlagEnabled | (r.m_bArmed ? KScrewMeca::FlagArmed : 0u);
        m_oScrew.m_fTargetHeight = 4.0f;
        m_oScrew.SetHeight(4.0f);
        KTakeRecordedCalls();
        m_oScrew.Step(0.02f);
        const std::vector<std::string> vCalls = Calls();
        const bool bSent = std::find(vCalls.begin(), vCalls.end(), "Trio.OnMessage(0x0C09)") != vCalls.end();
        EXPECT_EQ(r.m_bSent, bSent) << &r - aCases;
        EXPECT_EQ(r.m_bSent, m_pEvents->IsRaised(6)) << &r - aCases;
        EXPECT_EQ(r.m_bArmed && !r.m_bSent, (m_oScrew.m_u32Flags & KScrewMeca::FlagArmed) != 0) << &r - aCases;
        EXPECT_FLOAT_EQ(0.0f, m_oScrew.m_fTargetHeight) << &r - aCases; // it sinks again in any case
    }
    // A target below the full height never sends them.
    m_apHero[1]->m_oHero.StandOn(&m_oGround);
    m_oScrew.m_pMarker = &m_oMarker;
    m_oScrew.m_u32Flags |= KScrewMeca::FlagArmed;
    m_oScrew.m_fTargetHeight = 2.0f;
    m_oScrew.SetHeight(2.0f);
    KTakeRecordedCalls();
    m_oScrew.Step(0.02f);
    EXPECT_EQ((std::vector<std::string>{"Sound(1)"}), Calls());
}

TEST_F(KCorkscrewTest, AtTheBottomTheLeaderNearbyArmsAnEnabledScrew)
{
    struct SCase
    {
        KV3d m_vLeader;
        bool m_bEnabled, m_bArmed;
    };
    const SCase aCases[] = {
        {{2.0f, 0.0f, 0.0f}, true, true},   // on the radius
        {{1.5f, 0.0f, 1.5f}, true, false},  // inside each axis, outside the circle
        {{0.0f, 2.5f, 0.0f}, true, false},  // above it
        {{0.5f, 0.0f, 0.5f}, false, false}, // disabled
    };
    for (const SCase& r : aCases)
    {
        KClearEventFlag(5);
        KTrioPlaceLeader(m_oTrio, r.m_vLeader);
        m_oScrew.m_u32Flags = 0x8 | (r.m_bEnabled ? KScrewMeca::FlagEnabled : 0u);
        m_oScrew.Step(0.02f);
        EXPECT_EQ(r.m_bArmed, (m_oScrew.m_u32Flags & KScrewMeca::FlagArmed) != 0) << &r - aCases;
        EXPECT_EQ(r.m_bArmed, m_pEvents->IsRaised(5)) << &r - aCases;
    }
    // Armed, the event is not raised again; 0x099C disarms; the enable
    // messages switch the bit.
    KClearEventFlag(5);
    KTrioPlaceLeader(m_oTrio, KV3d{});
    m_oScrew.m_u32Flags = 0x8 | KScrewMeca::FlagEnabled | KScrewMeca::FlagArmed;
    m_oScrew.Step(0.02f);
    EXPECT_FALSE(m_pEvents->IsRaised(5));
    EXPECT_EQ(0, m_oScrew.OnMessage(0x099C, nullptr));
    EXPECT_FALSE(m_oScrew.m_u32Flags & KScrewMeca::FlagArmed);
    struct SSwitch
    {
        int m_iMessage;
        bool m_bEnabled;
    };
    for (const SSwitch& r : {SSwitch{0x099A, false}, SSwitch{0x099B, true}, SSwitch{0x099B, false}, SSwitch{0x0999, true}})
    {
        EXPECT_EQ(0, m_oScrew.OnMessage(r.m_iMessage, nullptr));
        EXPECT_EQ(r.m_bEnabled, (m_oScrew.m_u32Flags & KScrewMeca::FlagEnabled) != 0) << std::hex << r.m_iMessage;
    }
    // The selection messages and others are not its own.
    for (int iMessage : {0x090A, 0x090D, 0x0995, 0x099D})
        EXPECT_EQ(1, m_oScrew.OnMessage(iMessage, nullptr)) << std::hex << iMessage;
    // Restart: bottom target, disarmed.
    m_oScrew.m_u32Flags |= KScrewMeca::FlagArmed;
    m_oScrew.m_fTargetHeight = 3.0f;
    m_oScrew.OnRestart();
    EXPECT_FLOAT_EQ(0.0f, m_oScrew.m_fTargetHeight);
    EXPECT_FALSE(m_oScrew.m_u32Flags & KScrewMeca::FlagArmed);
}

// --- With exits --------------------------------------------------------------

class KCorkscrew2Test : public KCorkscrewTest
{
protected:
    void SetUp() override
    {
        KCorkscrewTest::SetUp();
        Set(m_oScrew2);
        m_oScrew2.m_fRideRadius = 1.5f;
        m_oScrew2.m_fArrivalRadius = 1.0f;
        m_oBottom.m_afPosition[0] = -5.0f;
        m_oTop.m_afPosition[1] = 10.0f;
        m_oScrew2.m_pMarkerBottom = &m_oBottom;
        m_oScrew2.m_pMarkerTop = &m_oTop;
        m_oScrew2.BuildStates();
        KTrioPlaceLeader(m_oTrio, {5.0f, 0.0f, 0.0f}); // away
        KTrioPlaceTracker(m_oTrio, {5.0f, 0.0f, 0.0f});
        KTakeRecordedCalls();
    }
    std::uint8_t State() const { return m_oScrew2.GetState(); }
    CSMarker m_oBottom, m_oTop;
    CKHkCorkscrew2 m_oScrew2;
};

TEST_F(KCorkscrew2Test, RecordSaveStateAndTheStateTable)
{
    oSLegacyCorkscrew2Record oRecord;
    oRecord.m_oHook.m_uFlags = 0x4;
    oRecord.m_iMarkerBottom = 2;
    oRecord.m_uEventA = 11;
    oRecord.m_uEventB = 12;
    CKHkCorkscrew2 oScrew;
    KMemBytes oBytes(oLegacyCorkscrew2Data(oRecord));
    ASSERT_EQ(1, oScrew.Load(&oBytes.m_oFile, KSaveLevel));
    for (std::uint32_t uWord : {13250u, 3458u, 2u, 12u})
        EXPECT_TRUE(oScrew.IsKindOf(uWord)) << uWord;
    EXPECT_TRUE(oScrew.m_u32Flags & KScrewMeca::FlagEnabled);
    EXPECT_FLOAT_EQ(1.5f, oScrew.m_fRideRadius);
    EXPECT_FLOAT_EQ(1.0f, oScrew.m_fArrivalRadius);
    EXPECT_EQ(CKHkCorkscrew2::StateWaiting, oScrew.GetState());
    EXPECT_EQ(4, oScrew.m_oStates.m_uCount);
    KMemBytes oSaved({});
    ASSERT_EQ(1, oScrew.Save(&oSaved.m_oFile, KSaveLevel));
    oRecord.m_iMarkerBottom = -1; // no marker service: none
    const std::vector<std::uint8_t> vFull = oLegacyCorkscrew2Data(oRecord);
    EXPECT_EQ(std::vector<std::uint8_t>(vFull.begin() + 16, vFull.end()), oSaved.Used());
    std::vector<std::uint8_t> vShort = vFull;
    vShort.resize(vShort.size() - 2);
    CKHkCorkscrew2 oCut;
    KMemBytes oCutBytes(vShort);
    EXPECT_EQ(0, oCut.Load(&oCutBytes.m_oFile, KSaveLevel));
    KMemBytes oState({});
    ASSERT_EQ(1, oScrew.Save(&oState.m_oFile, KSaveCheckpoint));
    EXPECT_EQ((std::vector<std::uint8_t>{1}), oState.Used());
    oScrew.Clear();
    EXPECT_EQ(CKStateTable::NoState, oScrew.GetState());
    oScrew.Step(0.02f); // no states: nothing happens
}

TEST_F(KCorkscrew2Test, ARiderToTheTopGoesToTheTopMarkerAndTheScrewWaitsForTheCompanion)
{
    // The leader arrives at the bottom: armed, told, riding.
    KTrioPlaceLeader(m_oTrio, {1.0f, 0.0f, 1.0f});
    m_oScrew2.Step(0.02f);
    EXPECT_EQ(CKHkCorkscrew2::StateRiding, State());
    EXPECT_TRUE(m_oScrew2.m_u32Flags & KScrewMeca::FlagArmed);
    EXPECT_EQ((std::vector<std::string>{"Trio.OnMessage(0x4801)", "Trio.OnMessage(0x4802)"}), Calls());
    // Aboard while rising to a step: stays.
    EXPECT_EQ(0, m_oScrew2.OnMessage(0x0996, nullptr));
    m_oScrew2.Step(0.02f);
    EXPECT_EQ(CKHkCorkscrew2::StateRiding, State());
    // Aboard with the full height as target: the heroes go to the top.
    EXPECT_EQ(0, m_oScrew2.OnMessage(0x0998, nullptr));
    KTakeRecordedCalls();
    m_oScrew2.Step(0.02f);
    EXPECT_EQ(CKHkCorkscrew2::StateLeavingTop, State());
    EXPECT_FALSE(m_oScrew2.m_u32Flags & KScrewMeca::FlagArmed);
    EXPECT_EQ((std::vector<std::string>{"Trio.OnMessage(0x4805)"}), Calls());
    // Leaving: its messages are not taken; the screw keeps moving.
    for (int iMessage : {0x0996, 0x0997, 0x0998, 0x0999, 0x099A, 0x099B})
        EXPECT_EQ(1, m_oScrew2.OnMessage(iMessage, nullptr)) << std::hex << iMessage;
    const float fHeight = Height();
    m_oScrew2.Step(0.1f);
    EXPECT_GT(Height(), fHeight);
    EXPECT_EQ(CKHkCorkscrew2::StateLeavingTop, State());
    // The companion reaches the top marker: 0x4800, waiting again.
    KTrioPlaceTracker(m_oTrio, {0.5f, 10.0f, 0.5f});
    KTakeRecordedCalls();
    m_oScrew2.Step(0.02f);
    EXPECT_EQ(CKHkCorkscrew2::StateWaiting, State());
    EXPECT_EQ((std::vector<std::string>{"Trio.OnMessage(0x4800)"}), Calls());
}

TEST_F(KCorkscrew2Test, ALeaderWhoStepsOffOnTheWayIsSentToTheBottomMarker)
{
    KTrioPlaceLeader(m_oTrio, {0.0f, 0.0f, 0.0f});
    m_oScrew2.Step(0.02f);
    m_oScrew2.OnMessage(0x0996, nullptr);
    m_oScrew2.Step(0.1f);
    // Off during the rise: the bottom marker at once, the screw goes on.
    KTrioPlaceLeader(m_oTrio, {3.0f, 0.0f, 0.0f});
    KTakeRecordedCalls();
    m_oScrew2.Step(0.02f);
    EXPECT_EQ(CKHkCorkscrew2::StateLeavingBottom, State());
    EXPECT_EQ((std::vector<std::string>{"Trio.OnMessage(0x4805)"}), Calls());
    EXPECT_FLOAT_EQ(1.0f, m_oScrew2.m_fTargetHeight);
    // The companion at the top marker does not count; at the bottom one it
    // does.
    KTrioPlaceTracker(m_oTrio, {0.0f, 10.0f, 0.0f});
    m_oScrew2.Step(0.02f);
    EXPECT_EQ(CKHkCorkscrew2::StateLeavingBottom, State());
    KTrioPlaceTracker(m_oTrio, {-5.0f, 1.0f, 0.0f});
    m_oScrew2.Step(0.02f);
    EXPECT_EQ(CKHkCorkscrew2::StateWaiting, State());
    // A disabled screw never arms; without a bottom marker a leaver sends
    // nobody and the screw waits again.
    m_oScrew2.SetHeight(0.0f);
    m_oScrew2.m_fTargetHeight = 0.0f;
    EXPECT_EQ(0, m_oScrew2.OnMessage(0x099A, nullptr));
    KTrioPlaceLeader(m_oTrio, {0.0f, 0.0f, 0.0f});
    m_oScrew2.Step(0.02f);
    EXPECT_EQ(CKHkCorkscrew2::StateWaiting, State());
    EXPECT_EQ(0, m_oScrew2.OnMessage(0x099B, nullptr));
    m_oScrew2.Step(0.02f);
    ASSERT_EQ(CKHkCorkscrew2::StateRiding, State());
    m_oScrew2.m_pMarkerBottom = nullptr;
    KTrioPlaceLeader(m_oTrio, {3.0f, 0.0f, 0.0f});
    KTakeRecordedCalls();
    m_oScrew2.Step(0.02f);
    EXPECT_EQ(CKHkCorkscrew2::StateWaiting, State());
    EXPECT_TRUE(Calls().empty());
}
// --- Marker indices ----------------------------------------------------------

// With the level's marker service of three markers, the screws' marker
// indices resolve while inside the table and load as none outside it; a
// corkscrew whose marker is none never sends the heroes.
TEST_F(KCorkscrewTest, MarkerIndicesOutsideTheMarkerTableLoadAsNone)
{
    auto pMarkers = std::make_unique<CKSrvMarker>();
    KMemBytes oMarkerBytes(oLegacyMarkerServiceData({std::vector<oSLegacyMarkerRecord>(3)}));
    ASSERT_EQ(1, pMarkers->Load(&oMarkerBytes.m_oFile, KSaveLevel));
    ASSERT_EQ(3, pMarkers->GetMarkerCount());
    oGetLegacyYellowPages()->SetMarkerService(pMarkers.get());
    for (const std::int32_t iIndex : {-1, 0, 2, 3, 64, INT_MAX, INT_MIN})
    {
        const CSMarker* pWanted = iIndex >= 0 && iIndex < 3 ? pMarkers->GetMarker(iIndex) : nullptr;
        oSLegacyCorkscrewRecord oRecord;
        oRecord.m_iMarker = iIndex;
        CKHkCorkscrew oScrew;
        KMemBytes oBytes(oLegacyCorkscrewData(oRecord));
        ASSERT_EQ(1, oScrew.Load(&oBytes.m_oFile, KSaveLevel)) << iIndex;
        EXPECT_EQ(pWanted, oScrew.m_pMarker) << iIndex;
        oSLegacyCorkscrew2Record oRecord2;
        oRecord2.m_iMarkerBottom = iIndex;
        oRecord2.m_iMarkerTop = iIndex;
        CKHkCorkscrew2 oScrew2;
        KMemBytes oBytes2(oLegacyCorkscrew2Data(oRecord2));
        ASSERT_EQ(1, oScrew2.Load(&oBytes2.m_oFile, KSaveLevel)) << iIndex;
        EXPECT_EQ(pWanted, oScrew2.m_pMarkerBottom) << iIndex;
        EXPECT_EQ(pWanted, oScrew2.m_pMarkerTop) << iIndex;
        if (pWanted)
            continue;
        // Armed at its full height with the companion aboard: it sinks
        // again without sending anybody.
        Set(oScrew);
        oScrew.m_u32Flags |= KScrewMeca::FlagArmed;
        m_apHero[1]->m_oHero.StandOn(&m_oGround);
        oScrew.m_fTargetHeight = 4.0f;
        oScrew.SetHeight(4.0f);
        KTakeRecordedCalls();
        oScrew.Step(0.02f);
        const std::vector<std::string> vCalls = Calls();
        EXPECT_EQ(vCalls.end(), std::find(vCalls.begin(), vCalls.end(), "Trio.OnMessage(0x0C09)")) << iIndex;
        EXPECT_FLOAT_EQ(0.0f, oScrew.m_fTargetHeight) << iIndex;
    }
    oGetLegacyYellowPages()->SetMarkerService(nullptr);
}
} // namespace
