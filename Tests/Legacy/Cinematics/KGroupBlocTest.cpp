/*
 * Drives group blocs by hand through a small scene and checks when they start, end, stop and save.
 * A group's start starts its entry member, links lead from the entry to the exit, and an update
 * that finds the exit done ends the group and fires the group's own links. Scene, members and
 * group share one fixture, whose link table is addressed by index. The last test leaves the scene
 * aside and loads records from memory, whole, cut short and with an oversized count, then compares
 * the saved bytes.
 */
#include "Legacy/Cinematics/CKCinematicScene.h"
#include "Legacy/Cinematics/CKGroupBlocCinematicBloc.h"
#include "Legacy/Cinematics/CKPauseCinematicBloc.h"
#include "Legacy/Cinematics/CKStreamGroupBlocCinematicBloc.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/KFileTestHelpers.h"
#include "Tools/LegacyRecords/oLegacyCinematicRecords.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
constexpr std::uint32_t GroupRunning = IKCinematicElement::FlagRunning;
constexpr std::uint32_t GroupDone = IKCinematicElement::FlagDone;
constexpr std::uint32_t GroupLinks = IKCinematicElement::FlagTriggersLinks;

// A scene whose link table is: 0 entry, 1 exit, 2 after (what the group
// starts when it ends), 3 the group. The entry's output run starts the
// exit; the group's starts "after".
class KGroupBlocTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        oRestoreLegacyCore();
        for (IKCinematicElement* p : std::initializer_list<IKCinematicElement*>{&m_oEntry, &m_oExit, &m_oAfter, &m_oGroup})
        {
            // The order of this list fixes the indices that the output and stop runs use: a first
            // output of 1 with a count of 1 covers the exit alone. Reordering it would redirect
            // those links without a compile error.
            m_oScene.m_vLinks.push_back(p);
            p->m_pScene = &m_oScene;
            p->m_u32Flags |= IKCinematicElement::FlagUpdates;
        }
        for (CKPauseCinematicBloc* p : {&m_oEntry, &m_oExit, &m_oAfter})
        {
            p->m_fDuration = 100.0f;
            p->m_pSecondObject = &m_oGroup;
        }
        // "After" is not a member of the group, so it does not keep the pointer the two members
        // got.
        m_oAfter.m_pSecondObject = nullptr;
        m_oEntry.m_u16FirstOutput = 1;
        m_oEntry.m_u16LinkCount = 1;
        m_oGroup.m_vMembers = {&m_oEntry, &m_oExit};
        m_oGroup.m_pEntry = &m_oEntry;
        m_oGroup.m_pExit = &m_oExit;
        m_oGroup.m_u16FirstOutput = 2;
        m_oGroup.m_u16LinkCount = 1;
        m_oGroup.m_u32Flags |= GroupLinks;
        m_oScene.m_u16Flags |= CKCinematicScene::FlagRunning;
    }
    // The scene is declared first and so destroyed last. The list is emptied while the blocs on it
    // still exist.
    void TearDown() override { m_oScene.UnlinkRunning(); }
    bool Runs(const IKCinematicElement& a_rElement) const { return m_oScene.IsInRunningList(&a_rElement); }

    CKCinematicScene m_oScene;
    CKPauseCinematicBloc m_oEntry, m_oExit, m_oAfter;
    CKGroupBlocCinematicBloc m_oGroup;
};
} // namespace

TEST_F(KGroupBlocTest, AGroupStartsItsEntryLetsItsMembersSignalAndEndsWhenItsExitIsDone)
{
    // A done bit left from an earlier run would let the first update end the group at once, so the
    // start has to clear it.
    m_oExit.m_u32Flags |= GroupDone;
    m_oGroup.Start();
    EXPECT_TRUE(Runs(m_oGroup));
    EXPECT_TRUE(Runs(m_oEntry));
    EXPECT_FALSE(m_oExit.HasFlag(GroupDone)); // its done bit is cleared
    EXPECT_TRUE(m_oEntry.HasFlag(GroupLinks) && m_oExit.HasFlag(GroupLinks));
    m_oGroup.Update(nullptr);
    EXPECT_TRUE(Runs(m_oGroup));
    // The entry ends: through its links the exit starts.
    m_oEntry.End();
    EXPECT_TRUE(Runs(m_oExit));
    m_oGroup.Update(nullptr);
    EXPECT_TRUE(Runs(m_oGroup));
    m_oExit.End();
    m_oGroup.Update(nullptr);
    EXPECT_FALSE(Runs(m_oGroup));
    EXPECT_TRUE(m_oGroup.HasFlag(GroupDone));
    EXPECT_TRUE(Runs(m_oAfter)); // the group's own links
}

TEST_F(KGroupBlocTest, AnExitThatFiresLinksOfItsOwnNeverEndsItsGroup)
{
    // Index 2 is "after". With a link of its own the exit leads on to something else, and its done
    // bit no longer counts as the group's end.
    m_oExit.m_u16FirstOutput = 2;
    m_oExit.m_u16LinkCount = 1;
    m_oGroup.Start();
    // The entry is never ended here, so the exit is started directly.
    m_oExit.Start();
    m_oExit.End();
    for (int i = 0; i < 3; ++i)
        m_oGroup.Update(nullptr);
    EXPECT_TRUE(Runs(m_oGroup));
    // An exit that fires only a stop run does not end it either.
    m_oExit.m_u16FirstOutput = IKCinematicElement::NoLink;
    // The exit is still done from its End above; only its link runs change, so the stop run alone
    // must keep the group going.
    m_oExit.m_u16FirstStop = 2;
    m_oGroup.Update(nullptr);
    EXPECT_TRUE(Runs(m_oGroup));
}

TEST_F(KGroupBlocTest, StoppingAGroupStopsItsRunningMembersWithoutTheirLinks)
{
    struct SCase
    {
        const char* m_pName;
        bool m_bStream;
        bool m_bEntryRuns;
        bool m_bAfterRuns;
    };
    const SCase aCases[] = {
        {"group, entry running", false, true, true},
        {"group, every member done", false, false, true},
        {"stream group", true, true, false},
    };
    for (const SCase& r : aCases)
    {
        SCOPED_TRACE(r.m_pName);
        m_oScene.UnlinkRunning();
        CKStreamGroupBlocCinematicBloc oStreams;
        // Binds to the chosen object itself, without a copy, so the calls below reach the stream
        // group's own overrides.
        CKGroupBlocCinematicBloc& rGroup = r.m_bStream ? oStreams : m_oGroup;
        if (r.m_bStream)
        {
            oStreams.m_vMembers = m_oGroup.m_vMembers;
            oStreams.m_pEntry = &m_oEntry;
            oStreams.m_pExit = &m_oExit;
            oStreams.m_pScene = &m_oScene;
            oStreams.m_u16FirstOutput = 2;
            oStreams.m_u16LinkCount = 1;
            oStreams.m_u32Flags = IKCinematicElement::FlagUpdates | GroupLinks;
        }
        // The blocs are shared by the cases, so bits left by one pass must not decide the next.
        for (CKPauseCinematicBloc* p : {&m_oEntry, &m_oExit, &m_oAfter})
            p->m_u32Flags &= ~(GroupRunning | GroupDone);
        m_oGroup.m_u32Flags = IKCinematicElement::FlagUpdates | GroupLinks;
        rGroup.Start();
        if (!r.m_bEntryRuns)
            m_oEntry.Stop();
        rGroup.Stop();
        EXPECT_FALSE(Runs(rGroup));
        EXPECT_FALSE(Runs(m_oEntry));
        EXPECT_TRUE(m_oEntry.HasFlag(GroupDone));
        // A running member lost its links (the exit never started); one
        // that was done keeps them.
        EXPECT_FALSE(Runs(m_oExit));
        // With the entry running at the stop, its links bit must be gone; with the entry already
        // done, the bit must still be set.
        EXPECT_EQ(!r.m_bEntryRuns, m_oEntry.HasFlag(GroupLinks));
        // Stopping the plain group fires the group's own links even though its members' are held
        // back; stopping the stream group does not start "after".
        EXPECT_EQ(r.m_bAfterRuns, Runs(m_oAfter));
        // Rewind gives every member its links back.
        rGroup.Rewind();
        EXPECT_TRUE(m_oEntry.HasFlag(GroupLinks) && m_oExit.HasFlag(GroupLinks));
        m_oAfter.Stop();
    }
}

TEST_F(KGroupBlocTest, GroupsThatHoldThemselvesOrEachOtherStopPassingCallsOn)
{
    CKGroupBlocCinematicBloc oOther;
    oOther.m_pScene = &m_oScene;
    oOther.m_vMembers = {&m_oGroup, &oOther};
    oOther.m_pEntry = &m_oGroup;
    // Each group holds itself and the other, and each is the other's entry. A call passed on
    // without a guard would recurse until the stack ran out, so returning at all is part of what
    // is tested.
    m_oGroup.m_vMembers = {&oOther, &m_oGroup, &m_oEntry};
    m_oGroup.m_pEntry = &oOther;
    m_oGroup.m_pExit = &oOther;
    m_oGroup.Preload();
    m_oGroup.Start();
    EXPECT_TRUE(Runs(m_oGroup) && Runs(oOther));
    m_oGroup.Rewind();
    EXPECT_EQ(1, m_oGroup.DeclareSave(0));
    // This must also take oOther off the scene's running list, as oOther is destroyed before
    // TearDown runs.
    m_oGroup.Stop();
    EXPECT_FALSE(Runs(m_oGroup) || Runs(oOther));
}

TEST_F(KGroupBlocTest, GroupRecordsReadTheirMembersAndSaveTheBaseRecordOnly)
{
    oSLegacyBlocRecord oRecord;
    oRecord.m_oLinks.m_uFlags = IKCinematicElement::FlagUpdates;
    // Three members that refer to nothing, and no entry or exit. Empty references still count, so
    // the loaded list has three places.
    oRecord.m_vOwn = oLegacyGroupBlocFields({oLegacyNoRef, oLegacyNoRef, oLegacyNoRef}, oLegacyNoRef, oLegacyNoRef);
    const std::vector<std::uint8_t> vBytes = oLegacyBlocData(oRecord);
    // Without its own fields the record shrinks to the base part, which is what a plain group is
    // expected to save.
    oRecord.m_vOwn.clear();
    const std::vector<std::uint8_t> vBase = oLegacyBlocData(oRecord);
    CKGroupBlocCinematicBloc oGroup;
    {
        KMemBytes oIn(vBytes);
        oIn.m_oFile.SetRecordEnd(std::int64_t(vBytes.size()));
        ASSERT_EQ(1, oGroup.Load(&oIn.m_oFile, KSaveLevel));
        EXPECT_EQ(3u, oGroup.m_vMembers.size());
        KMemBytes oOut({});
        oGroup.Save(&oOut.m_oFile, KSaveLevel);
        EXPECT_EQ(vBase, oOut.Used());
    }
    // Each shorter length, from 0 bytes to one less than the full record, must fail, wherever the
    // cut falls.
    for (std::size_t n = 0; n < vBytes.size(); ++n)
    {
        KMemBytes oCut(std::vector<std::uint8_t>(vBytes.begin(), vBytes.begin() + long(n)));
        oCut.m_oFile.SetRecordEnd(std::int64_t(n));
        EXPECT_EQ(0, oGroup.Load(&oCut.m_oFile, KSaveLevel)) << n;
    }
    // A count the record cannot hold fails before any member is read.
    std::vector<std::uint8_t> vHuge = vBytes;
    // Sets the high byte of the count that follows the base record: 3 becomes 0x40000003, over a
    // thousand million members.
    vHuge[IKCinematicBloc::BaseRecordSize + 3] = 0x40;
    KMemBytes oHuge(vHuge);
    oHuge.m_oFile.SetRecordEnd(std::int64_t(vHuge.size()));
    EXPECT_EQ(0, oGroup.Load(&oHuge.m_oFile, KSaveLevel));
    // The stream group saves its two values after the base record.
    oRecord.m_vOwn = oLegacyStreamGroupBlocFields({}, oLegacyNoRef, oLegacyNoRef, 1.5f, 0.5f);
    const std::vector<std::uint8_t> vStreams = oLegacyBlocData(oRecord);
    CKStreamGroupBlocCinematicBloc oStreams;
    KMemBytes oIn(vStreams);
    oIn.m_oFile.SetRecordEnd(std::int64_t(vStreams.size()));
    ASSERT_EQ(1, oStreams.Load(&oIn.m_oFile, KSaveLevel));
    EXPECT_FLOAT_EQ(1.5f, oStreams.m_fStopFadeTime);
    EXPECT_FLOAT_EQ(0.5f, oStreams.m_fVolumeFactor);
    EXPECT_TRUE(oStreams.IsKindOf(CKGroupBlocCinematicBloc::ClassWord));
    EXPECT_EQ(456u, CKGroupBlocCinematicBloc::ClassWord);
    KMemBytes oOut({});
    oStreams.Save(&oOut.m_oFile, KSaveLevel);
    std::vector<std::uint8_t> vExpected = vBase;
    // The last 8 bytes are the two floats, 1.5 and 0.5. The expected save is the base record plus
    // these, without the member list, entry or exit.
    const std::vector<std::uint8_t> vTail(vStreams.end() - 8, vStreams.end());
    vExpected.insert(vExpected.end(), vTail.begin(), vTail.end());
    EXPECT_EQ(vExpected, oOut.Used());
}
