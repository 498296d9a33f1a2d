/*
 * Checks how event blocs switch a cinematic scene from what it runs to something else, and how the
 * stop bloc ends or blocks this. The fixture links its blocs to one scene; a test sets a mode,
 * starts a bloc or sends it a message, then reads the scene's running list, flags and resume
 * element. Mode 2 interrupts and remembers, mode 1 goes back, mode 3 replaces, and mode 0 marks a
 * resume point. These rules meet in the scene's event-in-progress flag and its single resume
 * element, so the state left by one start decides what the next one does.
 */
#include "Legacy/Cinematics/CKCinematicScene.h"
#include "Legacy/Cinematics/CKDovizivoCinematicBloc.h"
#include "Legacy/Cinematics/CKManageEventCinematicBloc.h"
#include "Legacy/Cinematics/CKManagerEventStopCinematicBloc.h"
#include "Legacy/Cinematics/CKPauseCinematicBloc.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/KFileTestHelpers.h"
#include "Tools/LegacyRecords/oLegacyCinematicRecords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr std::uint32_t Running = IKCinematicElement::FlagRunning;

// The mode shares the flags word with the element's other flags, so it is shifted into its own
// bits; EventMode reads it back, 2 for ModeFlags(2). The value is not masked, so it must fit those
// bits.
std::uint32_t ModeFlags(int a_iMode)
{
    return std::uint32_t(a_iMode) << CKManageEventCinematicBloc::EventModeShift;
}

// A scene of two pauses A and B (long), a target pause T and the event
// blocs, all in its link table.
class KEventBlocTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        oRestoreLegacyCore();
        // The link goes both ways: the scene lists the element, and the element reaches the scene
        // through m_pScene. The blocs that tests declare locally must set m_pScene themselves.
        for (IKCinematicElement* p : std::initializer_list<IKCinematicElement*>{&m_oA, &m_oB, &m_oTarget, &m_oEvent, &m_oStop})
        {
            m_oScene.m_vLinks.push_back(p);
            p->m_pScene = &m_oScene;
            p->m_u32Flags |= IKCinematicElement::FlagUpdates;
        }
        for (CKPauseCinematicBloc* p : {&m_oA, &m_oB, &m_oTarget})
            p->m_fDuration = 100.0f;
        m_oEvent.m_pTarget = &m_oTarget;
        m_oScene.m_u16Flags |= CKCinematicScene::FlagRunning;
    }
    // Members are destroyed in reverse order, the blocs before m_oScene, so the running list is
    // emptied while its elements still exist.
    void TearDown() override { m_oScene.UnlinkRunning(); }
    bool Runs(const IKCinematicElement& a_rElement) const { return m_oScene.IsInRunningList(&a_rElement); }

    CKCinematicScene m_oScene;
    CKPauseCinematicBloc m_oA, m_oB, m_oTarget;
    CKManageEventCinematicBloc m_oEvent;
    CKManagerEventStopCinematicBloc m_oStop;
};
} // namespace

TEST_F(KEventBlocTest, EachEventModeStartsItsTargetAndTreatsWhatRunsByItsRule)
{
    // The first two switches are the state before the event starts, the last three what is
    // expected after it. A runs beforehand in every case.
    struct SCase
    {
        const char* m_pName;
        int m_iMode;
        bool m_bInProgress, m_bTargetRuns;
        bool m_bARuns, m_bTargetRunsAfter, m_bInProgressAfter;
    };
    // An interrupt during an event is refused, so A runs on. A resume with nothing remembered
    // falls back to the bloc's own target; with no event in progress it starts that target beside
    // A. A replace whose target already runs changes nothing, not even the event-in-progress flag.
    const SCase aCases[] = {
        {"interrupt", 2, false, false, false, true, true},
        {"interrupt during an event", 2, true, false, true, false, true},
        {"resume without a remembered element", 1, true, false, false, true, false},
        {"resume with no event in progress", 1, false, false, true, true, false},
        {"replace", 3, false, false, false, true, false},
        {"replace with its target running", 3, true, true, true, true, true},
        {"set the resume point", 0, false, false, false, true, false},
    };
    for (const SCase& r : aCases)
    {
        SCOPED_TRACE(r.m_pName);
        m_oScene.UnlinkRunning();
        // The cases share the fixture, so the traces of the last one are wiped. The mode bits are
        // among them because an interrupt writes its mode onto the target it starts.
        for (CKPauseCinematicBloc* p : {&m_oA, &m_oTarget})
            p->m_u32Flags &= ~(Running | IKCinematicElement::FlagDone | CKManageEventCinematicBloc::EventModeMask);
        m_oScene.m_pResumeElement = nullptr;
        m_oScene.m_u16Flags = std::uint16_t(CKCinematicScene::FlagRunning
                                             | (r.m_bInProgress ? CKCinematicScene::FlagEventInProgress : 0));
        m_oA.Start();
        if (r.m_bTargetRuns)
            m_oTarget.Start();
        // The whole word is assigned, not or-ed, so the mode of the previous case cannot mix with
        // this one.
        m_oEvent.m_u32Flags = IKCinematicElement::FlagUpdates | ModeFlags(r.m_iMode);
        m_oEvent.m_u8Triggered = 0;
        m_oEvent.Start();
        EXPECT_FALSE(Runs(m_oEvent)); // it never joins the list
        EXPECT_EQ(r.m_bARuns, Runs(m_oA));
        EXPECT_EQ(r.m_bTargetRunsAfter, Runs(m_oTarget));
        EXPECT_EQ(r.m_bInProgressAfter, (m_oScene.m_u16Flags & CKCinematicScene::FlagEventInProgress) != 0);
    }
}

TEST_F(KEventBlocTest, AnInterruptRemembersWhereTheSceneWasAndAResumeGoesBackThere)
{
    // B is a member of group A: the remembered element is the group.
    m_oB.m_pSecondObject = &m_oA;
    m_oB.Start();
    m_oEvent.m_u32Flags = ModeFlags(2);
    m_oEvent.Start();
    // A itself was not running. It is remembered because B, which was, belongs to it, so a resume
    // restarts the group and not the single member.
    EXPECT_EQ(&m_oA, m_oScene.m_pResumeElement);
    EXPECT_FALSE(Runs(m_oB));
    EXPECT_TRUE(Runs(m_oTarget));
    // The target carries the mode of the event that started it; the stop bloc's mode 0 depends on
    // this mark to spare it.
    EXPECT_EQ(2, CKManageEventCinematicBloc::EventMode(m_oTarget));
    // A second interrupt changes nothing.
    CKManageEventCinematicBloc oOther;
    oOther.m_pScene = &m_oScene;
    oOther.m_u32Flags = ModeFlags(2);
    oOther.m_pTarget = &m_oB;
    // The first interrupt left the event-in-progress flag set, so this one is ignored and A stays
    // the resume element.
    oOther.Start();
    EXPECT_FALSE(Runs(m_oB));
    // The resume stops the interrupting element and starts the remembered one.
    CKManageEventCinematicBloc oResume;
    // No target is set here: the remembered element is what gets started.
    oResume.m_pScene = &m_oScene;
    oResume.m_u32Flags = ModeFlags(1);
    oResume.Start();
    EXPECT_FALSE(Runs(m_oTarget));
    EXPECT_TRUE(Runs(m_oA));
    EXPECT_FALSE(m_oScene.m_u16Flags & CKCinematicScene::FlagEventInProgress);
}

TEST_F(KEventBlocTest, AOnceSwitchTriggersOnceAndOnlyTheStopMessageTriggers)
{
    m_oEvent.m_u32Flags = ModeFlags(3);
    m_oEvent.m_u8Once = 1;
    // OnMessage answers 1 for a code this bloc does not act on and 0 for one it handles.
    EXPECT_EQ(1, m_oEvent.OnMessage(IKCinematicElement::MessageStart, nullptr));
    EXPECT_FALSE(Runs(m_oTarget));
    EXPECT_EQ(0, m_oEvent.OnMessage(CKManageEventCinematicBloc::MessageTrigger, nullptr));
    EXPECT_TRUE(Runs(m_oTarget));
    // The target is stopped first, so that a second trigger would show as it running again.
    m_oTarget.Stop();
    m_oEvent.Start();
    EXPECT_FALSE(Runs(m_oTarget));
    // Blocked events: nothing, and a scene that does not run is set running.
    m_oEvent.m_u8Triggered = 0;
    // With the trigger mark cleared, only the block can hold the event back. The scene's running
    // flag is left out on purpose to see it return.
    m_oScene.m_u16Flags = CKCinematicScene::FlagEventsBlocked | CKCinematicScene::FlagEventInProgress;
    m_oEvent.Start();
    EXPECT_FALSE(Runs(m_oTarget));
    // Even a blocked start changes the flags: event in progress is dropped, running is added and
    // the block stays.
    EXPECT_EQ(CKCinematicScene::FlagRunning | CKCinematicScene::FlagEventsBlocked, m_oScene.m_u16Flags);
}

TEST_F(KEventBlocTest, AResumePointThatIsClearedIsForgotten)
{
    // A resume-point bloc triggered during an event becomes the resume
    // point; cleared (its level goes), a resume must not start it.
    CKManageEventCinematicBloc oPoint;
    oPoint.m_pScene = &m_oScene;
    // This flag decides what mode 0 does: with an event in progress the bloc stores itself for
    // later, without one it starts its target at once.
    m_oScene.m_u16Flags |= CKCinematicScene::FlagEventInProgress;
    oPoint.Start();
    ASSERT_EQ(&oPoint, m_oScene.m_pResumeElement);
    oPoint.Clear();
    EXPECT_EQ(nullptr, m_oScene.m_pResumeElement);
    m_oEvent.m_u32Flags = ModeFlags(1);
    m_oEvent.Start();
    // With the resume point forgotten, the resume falls back to m_oEvent's own target.
    EXPECT_TRUE(Runs(m_oTarget));
}

TEST_F(KEventBlocTest, TheStopBlocActsOnItsMessageByItsMode)
{
    // Reached by an output run it only joins the list.
    m_oA.Start();
    m_oStop.Start();
    EXPECT_TRUE(Runs(m_oStop));
    EXPECT_TRUE(Runs(m_oA));
    EXPECT_EQ(1, m_oStop.OnMessage(0x501, nullptr));

    // Mode 0 spares what an interrupting event started.
    m_oScene.UnlinkRunning();
    // The mark an interrupt would leave on its target is set by hand, so no event has to run
    // first.
    m_oTarget.m_u32Flags |= ModeFlags(2);
    m_oTarget.Start();
    m_oScene.m_pResumeElement = &m_oB;
    EXPECT_EQ(0, m_oStop.OnMessage(CKManagerEventStopCinematicBloc::MessageAct, nullptr));
    EXPECT_TRUE(Runs(m_oTarget));
    // The resume point is dropped even though the target was spared.
    EXPECT_EQ(nullptr, m_oScene.m_pResumeElement);
    m_oA.Start();
    // The target is spared by the first act only: this one empties the list, with both A and the
    // target in it.
    m_oStop.Act();
    EXPECT_EQ(nullptr, m_oScene.GetRunningHead());

    // Mode 1 stops and blocks, mode 2 unblocks.
    m_oA.Start();
    m_oScene.m_u16Flags |= CKCinematicScene::FlagEventInProgress;
    m_oStop.m_u8StopMode = CKManagerEventStopCinematicBloc::ModeStopAndBlock;
    m_oStop.Act();
    EXPECT_EQ(nullptr, m_oScene.GetRunningHead());
    // Mode 1 also ends the event in progress, while the scene's own running flag stays.
    EXPECT_EQ(CKCinematicScene::FlagRunning | CKCinematicScene::FlagEventsBlocked, m_oScene.m_u16Flags);
    m_oStop.m_u8StopMode = CKManagerEventStopCinematicBloc::ModeUnblock;
    m_oStop.Act();
    EXPECT_EQ(CKCinematicScene::FlagRunning, m_oScene.m_u16Flags);
}

TEST_F(KEventBlocTest, StoppingEverythingEndsOnLoopingGroupsAndOnBlocsThatStayInTheList)
{
    // A and B name each other as their group; the climb ends at the element
    // met again.
    m_oA.m_pSecondObject = &m_oB;
    m_oB.m_pSecondObject = &m_oA;
    m_oA.Start();
    m_oB.Start();
    // From B the climb reaches A, whose group is B again, so it ends there and answers A.
    EXPECT_EQ(&m_oA, CKCinematicScene::ClimbGroups(&m_oB, true));
    // A sequence bloc of no sequence stays in the list when stopped: the
    // stop of everything would take it again for ever.
    CKDovizivoCinematicBloc oLooping;
    oLooping.m_pScene = &m_oScene;
    m_oScene.m_vLinks.push_back(&oLooping);
    oLooping.m_i32Sequence = -1;
    oLooping.Start();
    m_oEvent.m_u32Flags = ModeFlags(3);
    // A replace has to stop everything before it starts its target, so it meets both the group
    // loop and the bloc that stays in the list; returning at all is part of the check.
    m_oEvent.Start();
    EXPECT_FALSE(Runs(m_oA));
    EXPECT_FALSE(Runs(m_oB));
    EXPECT_FALSE(Runs(oLooping));
    EXPECT_TRUE(Runs(m_oTarget));
    m_oScene.UnlinkRunning();
}

TEST_F(KEventBlocTest, EventBlocRecordsLoadAndSaveTheSameBytes)
{
    oSLegacyBlocRecord oRecord;
    // The mode has no field of its own in the record: it travels in the flags word of the links,
    // from which EventMode reads 2 after the load.
    oRecord.m_oLinks.m_uFlags = IKCinematicElement::FlagUpdates | ModeFlags(2);
    oRecord.m_vOwn = oLegacyManageEventBlocFields(1, oLegacyNoRef);
    std::vector<std::uint8_t> vBytes = oLegacyBlocData(oRecord);
    CKManageEventCinematicBloc oEvent;
    {
        KMemBytes oIn(vBytes);
        // The load is told where the record ends; the cut records below rely on this limit to
        // fail.
        oIn.m_oFile.SetRecordEnd(std::int64_t(vBytes.size()));
        ASSERT_EQ(1, oEvent.Load(&oIn.m_oFile, KSaveLevel));
        KMemBytes oOut({});
        oEvent.Save(&oOut.m_oFile, KSaveLevel);
        EXPECT_EQ(vBytes, oOut.Used());
    }
    EXPECT_EQ(1, oEvent.m_u8Once);
    EXPECT_EQ(2, CKManageEventCinematicBloc::EventMode(oEvent));
    // The second value, 1, is the stop mode checked after the load.
    oRecord.m_vOwn = oLegacyEventStopBlocFields(7, 1);
    vBytes = oLegacyBlocData(oRecord);
    CKManagerEventStopCinematicBloc oStop;
    {
        KMemBytes oIn(vBytes);
        oIn.m_oFile.SetRecordEnd(std::int64_t(vBytes.size()));
        ASSERT_EQ(1, oStop.Load(&oIn.m_oFile, KSaveLevel));
        KMemBytes oOut({});
        oStop.Save(&oOut.m_oFile, KSaveLevel);
        EXPECT_EQ(vBytes, oOut.Used());
    }
    EXPECT_EQ(1, oStop.m_u8StopMode);
    // Each shorter length, from 0 to one byte less than the whole, must make the load answer 0, so
    // no field may be read past the record's end.
    for (std::size_t n = 0; n < vBytes.size(); ++n)
    {
        KMemBytes oCut(std::vector<std::uint8_t>(vBytes.begin(), vBytes.begin() + long(n)));
        oCut.m_oFile.SetRecordEnd(std::int64_t(n));
        EXPECT_EQ(0, oStop.Load(&oCut.m_oFile, KSaveLevel)) << n;
    }
}
