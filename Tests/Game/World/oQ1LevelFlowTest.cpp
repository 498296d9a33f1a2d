/*
 * Drives the process-wide level flow with hooks that write down what they are asked, and compares
 * that log with the expected calls in order. The first group of tests needs no flow: it checks how
 * bracketed numbers in the legacy level names map level slots to records. The fixture's tests then
 * cover loading and giving back levels, sector levels, saves, the end of a run and legacy level
 * requests. The flow outlives each test, so the fixture clears its state before a test and puts
 * the default hooks back after it. The last tests cover the completion ratio and listeners that
 * change the list while being told.
 */
#include "Game/World/oQ1LevelFlow.h"
#include "Kernel/Containers/oListenerWalkTestKit.h"

#include "Engine/Resources/oCResourceRef.h"
#include "Game/World/oCQ1GameScene.h"
#include "Game/World/oQ1FrontEndLinks.h"
#include "Game/World/oCQ1StelesProgression.h"
#include "Legacy/Core/Game/KLegacyLevelTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// The names of the legacy level records 1 to 19 (index 0 unused).
using oTNames = std::vector<std::string>;

// Runs the reindexing on plain strings. The entries point into a_vNames, which has to outlive the
// call, and the capacity counts the terminating zero.
void Reindex(const oTNames& a_vNames, std::int32_t (&a_aiSlots)[Q1LevelSlotCount])
{
    oSQ1LegacyLevelName aNames[Q1LevelSlotCount];
    for (std::uint32_t r = 1; r < Q1LevelSlotCount && r < a_vNames.size(); ++r)
        aNames[r] = {a_vNames[r].c_str(), std::uint32_t(a_vNames[r].size() + 1)};
    // The slots start as the identity because the reindexing leaves a slot that nobody claims, and
    // no spare fills, at the value it came in with. Slot 0 stays 0 in this way.
    for (std::uint32_t k = 0; k < Q1LevelSlotCount; ++k)
        a_aiSlots[k] = std::int32_t(k);
    oReindexQ1Levels(aNames, a_aiSlots);
}

oTNames PlainNames()
{
    oTNames v(Q1LevelSlotCount);
    for (std::uint32_t r = 1; r < Q1LevelSlotCount; ++r)
        v[r] = "Level" + std::to_string(r);
    return v;
}

// What the flow's hooks were asked, in order.
struct oSFlowRecord
{
    // Hooks and listeners write to this one list, so their order relative to each other is checked
    // too.
    std::vector<std::string> m_vCalls;
    // The name of each record, by record number; an empty string makes the name hook answer that
    // there is none.
    std::vector<std::string> m_vNames = std::vector<std::string>(Q1LevelSlotCount);
    bool m_bSectorLevelMade = true;
    bool m_bLevelLoads = true;
    // A recognisable address with no object behind it. It only has to differ from null and must
    // not be dereferenced.
    oSLoadedLevel* m_pNextLevel = reinterpret_cast<oSLoadedLevel*>(std::uintptr_t(0x1000));
};
// At file scope because the hooks are lambdas without captures and have no other way to reach the
// log.
oSFlowRecord s_oFlowRecord;

oCQ1LevelFlow::oSHooks RecordingHooks()
{
    oCQ1LevelFlow::oSHooks oHooks;
    oHooks.m_pfnLoadLevel = [](const oCResourceRef& a_rLevel)
    {
        s_oFlowRecord.m_vCalls.push_back(std::string("Load ") + a_rLevel.GetPath().GetText());
        return s_oFlowRecord.m_bLevelLoads;
    };
    oHooks.m_pfnCreateSectorLevel = [](const oCResourceRef& a_rLevel) -> oSLoadedLevel*
    {
        s_oFlowRecord.m_vCalls.push_back(std::string("Create ") + a_rLevel.GetPath().GetText());
        return s_oFlowRecord.m_bSectorLevelMade ? s_oFlowRecord.m_pNextLevel : nullptr;
    };
    oHooks.m_pfnReleaseSectorLevel = [](oSLoadedLevel*) { s_oFlowRecord.m_vCalls.push_back("Release"); };
    oHooks.m_pfnSaveSlot0 = [](bool a_bSkip) { s_oFlowRecord.m_vCalls.push_back(a_bSkip ? "SaveRun" : "AutoSave"); };
    // The name handed out points into the record's string, so it holds only until that entry is
    // changed or the record is reset.
    oHooks.m_pfnLegacyLevelName = [](std::uint32_t a_uRecord, oSQ1LegacyLevelName& a_rName)
    {
        if (a_uRecord >= Q1LevelSlotCount || s_oFlowRecord.m_vNames[a_uRecord].empty())
            return false;
        const std::string& r = s_oFlowRecord.m_vNames[a_uRecord];
        a_rName = {r.c_str(), std::uint32_t(r.size() + 1)};
        return true;
    };
    oHooks.m_pfnSendLevelRequest = [](std::int32_t a_iLevel, std::int32_t a_iValue)
    { s_oFlowRecord.m_vCalls.push_back("Send " + std::to_string(a_iLevel) + " " + std::to_string(a_iValue)); };
    oHooks.m_pfnUnloadLevel = [](const oCResourceRef& a_rLevel)
    { s_oFlowRecord.m_vCalls.push_back(std::string("Unload ") + a_rLevel.GetPath().GetText()); };
    return oHooks;
}

class oQ1LevelFlowTest : public ::testing::Test
{
protected:
    // The hooks go in first, so that whatever the set-up sets off reaches the recorder. The record
    // is cleared after that and the listeners added last, which leaves a test with an empty log.
    void SetUp() override
    {
        m_rFlow.SetHooks(RecordingHooks());
        m_rFlow.InstallScene(nullptr);
        // The flow is the process's: a save of another test leaves its
        // timer running.
        if (m_rFlow.GetAutoSaveTimer() > 0.0f)
            m_rFlow.Update(m_rFlow.GetAutoSaveTimer());
        s_oFlowRecord = oSFlowRecord{};
        m_rFlow.AddListener(oCQ1LevelFlow::LevelChanged, &Hear, const_cast<char*>("LevelChanged"));
        m_rFlow.AddListener(oCQ1LevelFlow::SectorEntered, &Hear, const_cast<char*>("SectorEntered"));
        m_rFlow.AddListener(oCQ1LevelFlow::LevelStarted, &Hear, const_cast<char*>("LevelStarted"));
    }
    // The level is left while the recording hooks are still in place; otherwise giving back a held
    // load would go through the default hooks. Those are restored last, since the flow lives on
    // after the test.
    void TearDown() override
    {
        m_rFlow.SetLevel(oCQ1LevelFlow::NoLevel);
        m_rFlow.RemoveListener(oCQ1LevelFlow::LevelChanged, &Hear, const_cast<char*>("LevelChanged"));
        m_rFlow.RemoveListener(oCQ1LevelFlow::SectorEntered, &Hear, const_cast<char*>("SectorEntered"));
        m_rFlow.RemoveListener(oCQ1LevelFlow::LevelStarted, &Hear, const_cast<char*>("LevelStarted"));
        m_rFlow.SetHooks(oCQ1LevelFlow::GetDefaultHooks());
    }
    // The user pointer is the text to log, which lets one function serve all the notices: sector 2
    // entered becomes "SectorEntered 2".
    static void Hear(void* a_pUser, std::int32_t a_iValue)
    {
        s_oFlowRecord.m_vCalls.push_back(std::string(static_cast<const char*>(a_pUser)) + " " + std::to_string(a_iValue));
    }
    // Taking the calls empties the log, so the next check sees only what happened since this one.
    static std::vector<std::string> TakeCalls()
    {
        std::vector<std::string> v;
        v.swap(s_oFlowRecord.m_vCalls);
        return v;
    }

    // The one flow of the process, not a fresh object: level, sector, timer and listeners carry
    // over unless the fixture resets them.
    oCQ1LevelFlow& m_rFlow = oCQ1LevelFlow::Get();
};
using oTCalls = std::vector<std::string>;
} // namespace

// A record whose name starts with a number in brackets claims that slot, the first such record
// winning. Later claimants and records with no usable number are spares, written in order over the
// last slots: three spares take 17, 18 and 19. In the last case the records with negative numbers
// neither claim nor become spares, so slots 6 and 8 to 16 keep their own number, while records 17
// to 19 end up in no slot.
TEST(oQ1ReindexLevelsTest, BracketedNumbersClaimSlotsAndSparesFillTheLastOnes)
{
    struct oSCase
    {
        const char* m_pWhat;
        oTNames m_vNames;
        std::vector<std::int32_t> m_viSlots;
    };
    std::vector<oSCase> vCases;
    {
        oSCase oCase{"no numbered record: the identity", PlainNames(), {}};
        for (std::int32_t k = 0; k < 20; ++k)
            oCase.m_viSlots.push_back(k);
        vCases.push_back(oCase);
    }
    {
        // Records 1 to 8 carry 8 down to 1, records 9 to 19 no number.
        oSCase oCase{"eight numbered records in reverse", PlainNames(), {0}};
        // Record 1 becomes "[8] Chapter" and record 8 "[1] Chapter", so slot 1 must hold 8 and
        // slot 8 must hold 1. The eleven records without a number are spares and fill exactly
        // slots 9 to 19.
        for (std::int32_t r = 1; r <= 8; ++r)
            oCase.m_vNames[std::size_t(r)] = "[" + std::to_string(9 - r) + "] Chapter";
        for (std::int32_t k = 1; k <= 8; ++k)
            oCase.m_viSlots.push_back(9 - k);
        for (std::int32_t k = 9; k < 20; ++k)
            oCase.m_viSlots.push_back(k);
        vCases.push_back(oCase);
    }
    {
        // Record 2 claims 1 first; record 5's second "[1]" is a spare; "[25]"
        // and "[x]" are spares; "[7" reads 7 as the legacy reader does.
        oSCase oCase{"duplicates, large numbers and unreadable names", PlainNames(), {}};
        oCase.m_vNames[1] = "[25]";
        oCase.m_vNames[2] = "[1]";
        oCase.m_vNames[3] = "[x]";
        oCase.m_vNames[4] = "[7";
        oCase.m_vNames[5] = "[ +1]";
        for (std::int32_t r = 6; r < 20; ++r)
            oCase.m_vNames[std::size_t(r)] = "[-" + std::to_string(r) + "]";
        // Spares in order: 1, 3 (from pass 1), 5 (pass 1's later "[1]").
        oCase.m_viSlots = {0, 2, 2, 3, 4, 5, 6, 4, 8, 9, 10, 11, 12, 13, 14, 15, 16, 1, 3, 5};
        vCases.push_back(oCase);
    }
    for (const oSCase& rCase : vCases)
    {
        std::int32_t aiSlots[Q1LevelSlotCount];
        Reindex(rCase.m_vNames, aiSlots);
        EXPECT_EQ(std::vector<std::int32_t>(aiSlots, aiSlots + Q1LevelSlotCount), rCase.m_viSlots) << rCase.m_pWhat;
    }
}

TEST(oQ1ReindexLevelsTest, TheNumberIsReadOnlyWithinTheNameField)
{
    // A field of 3 bytes holding "[12" with no end: the digits after it are
    // not the name's.
    const char acField[] = {'[', '1', '2', '3', ']', '\0'};
    struct oSCase
    {
        std::uint32_t m_uCapacity;
        bool m_bRead;
        std::int32_t m_iNumber;
    };
    // The capacity alone bounds the reading. With 1 byte there is the bracket and no digit, so
    // nothing is read; 2 bytes give 1, 3 give 12 and 6 give 123. A closing bracket is not
    // required.
    for (const oSCase& rCase : {oSCase{0, false, 0}, oSCase{1, false, 0}, oSCase{2, true, 1}, oSCase{3, true, 12},
                                oSCase{6, true, 123}})
    {
        std::int32_t iNumber = -99;
        EXPECT_EQ(oParseQ1LevelNumber({acField, rCase.m_uCapacity}, iNumber), rCase.m_bRead) << rCase.m_uCapacity;
        if (rCase.m_bRead)
            EXPECT_EQ(iNumber, rCase.m_iNumber) << rCase.m_uCapacity;
    }
    std::int32_t iNumber = 0;
    // Twenty digits do not fit in 32 bits: the result stops at the largest value and does not wrap
    // into a number that could claim a slot.
    const std::string sHuge = "[99999999999999999999]";
    ASSERT_TRUE(oParseQ1LevelNumber({sHuge.c_str(), std::uint32_t(sHuge.size())}, iNumber));
    EXPECT_EQ(iNumber, INT32_MAX);
}

TEST(oQ1ReindexLevelsTest, RecordsAllNamingOneLevelLeaveTheOthersAsSpares)
{
    // Record 1 claims level 1; records 2 to 19 are its later records, the
    // eighteen spares that fill slots 2 to 19.
    oTNames vNames(Q1LevelSlotCount, "[1]");
    std::int32_t aiSlots[Q1LevelSlotCount];
    Reindex(vNames, aiSlots);
    for (std::uint32_t k = 0; k < Q1LevelSlotCount; ++k)
        EXPECT_EQ(aiSlots[k], std::int32_t(k)) << k;
}

// Setting the level that is already current loads nothing and only tells the listeners the sector
// again. A real change clears the sector and drops its level. The cases run in order, each
// starting from the level the one before it left.
TEST_F(oQ1LevelFlowTest, SetLevelLoadsTheLevelOrOnlyReannouncesTheSector)
{
    struct oSCase
    {
        std::int32_t m_iLevel;
        oTCalls m_vCalls;
    };
    m_rFlow.SetLevel(1);
    m_rFlow.SetSector(2);
    // SetSector alone makes no sector level; this update does, which is why the change to level 3
    // below has a "Release" to log.
    m_rFlow.Update(0.0f);
    TakeCalls();
    // The new level is loaded before the old one is given back. Level 12 has no folder, so it
    // becomes current without any load.
    const oSCase aCases[] = {
        {1, {"SectorEntered 2"}},
        {3,
         {"Load 03_Greece\\LVL03_SEC00.level.ot", "Release", "Unload 01_Zadaz\\LVL01_SEC00.level.ot",
          "LevelChanged 3"}},
        {-1, {"Unload 03_Greece\\LVL03_SEC00.level.ot", "LevelChanged -1"}},
        {12, {"LevelChanged 12"}},
    };
    for (const oSCase& rCase : aCases)
    {
        m_rFlow.SetLevel(rCase.m_iLevel);
        EXPECT_EQ(TakeCalls(), rCase.m_vCalls) << rCase.m_iLevel;
        EXPECT_EQ(m_rFlow.GetCurrentLevel(), rCase.m_iLevel);
    }
    EXPECT_EQ(m_rFlow.GetCurrentSector(), oCQ1LevelFlow::NoSector);
    EXPECT_EQ(m_rFlow.GetSectorLevel(), nullptr);
}

// A level left gives back the load of its own level the flow took, after
// the next level's is asked for, and only that one: a level whose load
// failed, or one without a folder, has nothing to give back.
TEST_F(oQ1LevelFlowTest, ALevelLeftGivesBackOnlyTheLoadOfItsOwnLevelTheFlowTook)
{
    struct oSCase
    {
        std::int32_t m_iLevel;
        bool m_bLoads;
        oTCalls m_vCalls;
        std::int32_t m_iHeld;
    };
    // Each row starts from what the row above holds. Level 2 fails to load, so level 7 is given
    // back but nothing is held, and the next row, level 1, logs no "Unload". Level 12 gives back
    // level 1 and holds nothing itself.
    const oSCase aCases[] = {
        {1, true, {"Load 01_Zadaz\\LVL01_SEC00.level.ot", "LevelChanged 1"}, 1},
        {0, true, {"Load 00_Intro\\LVL00_SEC00.level.ot", "Unload 01_Zadaz\\LVL01_SEC00.level.ot", "LevelChanged 0"}, 0},
        {7, true, {"Load 07_Map\\LVL07_SEC00.level.ot", "Unload 00_Intro\\LVL00_SEC00.level.ot", "LevelChanged 7"}, 7},
        {7, true, {"SectorEntered -1"}, 7},
        {2, false, {"Load 02_Normandie\\LVL02_SEC00.level.ot", "Unload 07_Map\\LVL07_SEC00.level.ot", "LevelChanged 2"},
         oCQ1LevelFlow::NoLevel},
        {1, true, {"Load 01_Zadaz\\LVL01_SEC00.level.ot", "LevelChanged 1"}, 1},
        {12, true, {"Unload 01_Zadaz\\LVL01_SEC00.level.ot", "LevelChanged 12"}, oCQ1LevelFlow::NoLevel},
        {-1, true, {"LevelChanged -1"}, oCQ1LevelFlow::NoLevel},
    };
    for (const oSCase& rCase : aCases)
    {
        s_oFlowRecord.m_bLevelLoads = rCase.m_bLoads;
        m_rFlow.SetLevel(rCase.m_iLevel);
        EXPECT_EQ(TakeCalls(), rCase.m_vCalls) << rCase.m_iLevel;
        EXPECT_EQ(m_rFlow.GetHeldLevel(), rCase.m_iHeld) << rCase.m_iLevel;
    }
    // A held load belongs to the scene it was taken in: another scene has
    // nothing of it to give back.
    m_rFlow.SetLevel(3);
    TakeCalls();
    {
        oCQ1GameScene oOther;
        m_rFlow.InstallScene(&oOther);
        EXPECT_EQ(m_rFlow.GetHeldLevel(), oCQ1LevelFlow::NoLevel);
        // The log is not emptied after the two scene changes, so the check below also shows that
        // neither of them gave the load of level 3 back.
        m_rFlow.InstallScene(nullptr);
    }
    m_rFlow.SetLevel(4);
    EXPECT_EQ(TakeCalls(), (oTCalls{"Load 04_Helvetie\\LVL04_SEC00.level.ot", "LevelChanged 4"}));
}

TEST_F(oQ1LevelFlowTest, TheSectorLevelFollowsTheSectorAndAFailedOneIsTriedAtTheNextChange)
{
    m_rFlow.SetLevel(1);
    TakeCalls();
    // A change of sector is only noted here and acted on at the next update, so each step below
    // pairs the two calls.
    m_rFlow.SetSector(1);
    m_rFlow.Update(0.0f);
    EXPECT_EQ(TakeCalls(), (oTCalls{"Create 01_Zadaz\\LVL01_SEC01.level.ot"}));
    m_rFlow.Update(0.0f);
    EXPECT_TRUE(TakeCalls().empty()) << "the same sector keeps its level";
    s_oFlowRecord.m_bSectorLevelMade = false;
    m_rFlow.SetSector(2);
    m_rFlow.Update(0.0f);
    // The old sector level is released before the next one is made, so a failure leaves none at
    // all.
    EXPECT_EQ(TakeCalls(), (oTCalls{"Release", "Create 01_Zadaz\\LVL01_SEC02.level.ot"}));
    EXPECT_EQ(m_rFlow.GetSectorLevel(), nullptr);
    // A failed sector level is not tried again at each update; only another change of sector asks
    // for one.
    m_rFlow.Update(0.0f);
    EXPECT_TRUE(TakeCalls().empty());
    s_oFlowRecord.m_bSectorLevelMade = true;
    // Sector 0 has no level of its own to make: the SEC00 file is the one SetLevel loads. Nothing
    // is released either, because the attempt for sector 2 failed.
    m_rFlow.SetSector(0);
    m_rFlow.Update(0.0f);
    EXPECT_TRUE(TakeCalls().empty()) << "sector 0 holds no level";
}

TEST_F(oQ1LevelFlowTest, AnAutomaticSaveWaitsForItsTimer)
{
    struct oSCase
    {
        float m_fDelta;
        bool m_bSaves;
    };
    // The first save starts the timer. One second and then the interval less 1.5 leave 0.5
    // seconds, so the save is refused; one second more runs the timer out. A refused save does not
    // restart it, or the fourth case would fail.
    const oSCase aCases[] = {{0.0f, true}, {1.0f, false}, {oCQ1LevelFlow::AutoSaveInterval - 1.5f, false},
                             {1.0f, true}, {0.0f, false}};
    for (const oSCase& rCase : aCases)
    {
        m_rFlow.Update(rCase.m_fDelta);
        EXPECT_EQ(m_rFlow.AutoSave(), rCase.m_bSaves) << m_rFlow.GetAutoSaveTimer();
        EXPECT_EQ(TakeCalls(), rCase.m_bSaves ? oTCalls{"AutoSave"} : oTCalls{});
    }
    // The last case has just left the timer running, so this save would be refused if it obeyed
    // it.
    m_rFlow.SaveRun();
    EXPECT_EQ(TakeCalls(), (oTCalls{"SaveRun"})) << "a run is saved whatever the timer";
}

TEST_F(oQ1LevelFlowTest, ANotifiedAutomaticSaveIsHeardEvenWhileTheTimerRuns)
{
    m_rFlow.AddListener(oCQ1LevelFlow::Saved, &Hear, const_cast<char*>("Saved"));
    m_rFlow.Update(oCQ1LevelFlow::AutoSaveInterval);
    // The answer tells whether a save was written, while the notice goes out either way: the
    // second call returns false and logs "Saved 0" alone.
    EXPECT_TRUE(m_rFlow.AutoSaveAndNotify());
    EXPECT_EQ(TakeCalls(), (oTCalls{"AutoSave", "Saved 0"}));
    EXPECT_FALSE(m_rFlow.AutoSaveAndNotify());
    EXPECT_EQ(TakeCalls(), (oTCalls{"Saved 0"}));
    // The fixture does not know of this listener, so the test has to take it out itself.
    m_rFlow.RemoveListener(oCQ1LevelFlow::Saved, &Hear, const_cast<char*>("Saved"));
}

TEST_F(oQ1LevelFlowTest, AFinishedRunReachesTheEntriesOfItsLowestDifficultyAndThoseBelow)
{
    // Static because the replacement calls are lambdas without captures; both are cleared for each
    // case.
    static std::vector<std::int32_t> s_viReached;
    static std::uint32_t s_uFlagged = 0;
    // The table of calls is shared by the whole process, so a copy is kept here and put back at
    // the end of the test.
    const oSQ1FrontEndCalls oSaved = oGetQ1FrontEndCalls();
    oGetQ1FrontEndCalls().m_pfnAchieve = [](std::int32_t a_iEntry) { s_viReached.push_back(a_iEntry); };
    oGetQ1FrontEndCalls().m_pfnSetFinishedAboveEasy = []() { ++s_uFlagged; };
    oGetQ1FrontEndCalls().m_pfnStartEndCredits = []() { ADD_FAILURE() << "no play state is on top"; };
    struct oSCase
    {
        std::int32_t m_iLowest;
        std::vector<std::int32_t> m_viReached;
        std::uint32_t m_uFlagged;
    };
    // Difficulty n reaches entry 6 + n first and then the ones below it down to 6, so 2 gives 8,
    // 7, 6. The flag is set once for any difficulty above 0.
    const oSCase aCases[] = {{0, {6}, 0}, {1, {7, 6}, 1}, {2, {8, 7, 6}, 1}, {3, {9, 8, 7, 6}, 1}};
    for (const oSCase& rCase : aCases)
    {
        oCQ1GameScene oScene;
        // The difficulty is set before the run is reset, so that the run starts at it and its
        // lowest difficulty is the case's value.
        oScene.SetDifficulty(rCase.m_iLowest);
        oScene.ResetRun();
        m_rFlow.InstallScene(&oScene);
        s_viReached.clear();
        s_uFlagged = 0;
        m_rFlow.EndRun();
        EXPECT_EQ(s_viReached, rCase.m_viReached) << rCase.m_iLowest;
        EXPECT_EQ(s_uFlagged, rCase.m_uFlagged) << rCase.m_iLowest;
        // The scene is a local of the loop, so it has to be taken out of the flow before it is
        // destroyed.
        m_rFlow.InstallScene(nullptr);
    }
    // Without a scene the run has no difficulty: nothing is reached.
    s_viReached.clear();
    m_rFlow.EndRun();
    EXPECT_TRUE(s_viReached.empty());
    oGetQ1FrontEndCalls() = oSaved;
}

TEST_F(oQ1LevelFlowTest, ALevelsLegacyNameIsTheRecordItsSlotNames)
{
    for (std::uint32_t r = 1; r < Q1LevelSlotCount; ++r)
        s_oFlowRecord.m_vNames[r] = "[" + std::to_string(r) + "] Level";
    s_oFlowRecord.m_vNames[5] = "[2] Normandie";
    s_oFlowRecord.m_vNames[2] = "[5] Greece";
    // Names are turned into slots only by this call, so the records have to be complete before it.
    // Slot 2 then names record 5, whose text begins with "[2]", and the lookup by level gives that
    // record's name.
    m_rFlow.ReindexLevels();
    oSQ1LegacyLevelName oName;
    ASSERT_TRUE(m_rFlow.GetLegacyLevelName(2, oName));
    EXPECT_STREQ(oName.m_pName, "[2] Normandie");
    EXPECT_FALSE(m_rFlow.GetLegacyLevelName(0, oName)) << "record 0 has no name";
    EXPECT_FALSE(m_rFlow.GetLegacyLevelName(Q1LevelSlotCount, oName));
}

TEST_F(oQ1LevelFlowTest, AStartedLevelSendsItsPendingLevelOnlyFromOneToNineteenWithARecord)
{
    // Every record names its own level but record 4 ("[2]", a later record
    // of 2) and record 7 (no name): the spares 7 and 4 fill slots 18 and 19.
    for (std::uint32_t r = 1; r < Q1LevelSlotCount; ++r)
        s_oFlowRecord.m_vNames[r] = "[" + std::to_string(r) + "]";
    s_oFlowRecord.m_vNames[4] = "[2]";
    s_oFlowRecord.m_vNames[7].clear();
    m_rFlow.SetLevel(1);
    // Record 7 has no number and is a spare from the first pass over the names; record 4 is one
    // only when level 2 is looked for. That is why 7 comes before 4 in slots 18 and 19.
    m_rFlow.ReindexLevels();
    EXPECT_EQ(m_rFlow.GetLevelSlot(18), 7);
    EXPECT_EQ(m_rFlow.GetLevelSlot(19), 4);
    struct oSCase
    {
        std::int32_t m_iPending;
        oTCalls m_vCalls;
        std::int32_t m_iPendingAfter;
    };
    // The pending level goes through its slot to a record: 19 leads to record 4, which has a name,
    // so 4 is sent and the pending level returns to 0. Both 18 and 7 lead to record 7, which has
    // no name. A pending level that is not sent stays as it was, also when it lies outside 1 to
    // 19.
    const oSCase aCases[] = {
        {2, {"Send 1 2", "LevelStarted 7"}, 0},
        {19, {"Send 1 4", "LevelStarted 7"}, 0},
        // Slots naming a record the table has no name for.
        {18, {"LevelStarted 7"}, 18},
        {7, {"LevelStarted 7"}, 7},
        {0, {"LevelStarted 7"}, 0},
        {20, {"LevelStarted 7"}, 20},
        {-3, {"LevelStarted 7"}, -3},
        {1000, {"LevelStarted 7"}, 1000},
    };
    for (const oSCase& rCase : aCases)
    {
        m_rFlow.RequestLegacyLevel(0x12, rCase.m_iPending);
        EXPECT_EQ(m_rFlow.m_iRequestMode, 2);
        TakeCalls();
        // The listeners hear the 7 passed in, while GetStartedLevel answers the pending level of
        // the request.
        m_rFlow.OnLegacyLevelStarted(7);
        EXPECT_EQ(TakeCalls(), rCase.m_vCalls) << rCase.m_iPending;
        EXPECT_EQ(m_rFlow.GetStartedLevel(), rCase.m_iPending);
        EXPECT_EQ(m_rFlow.GetPendingLevel(), rCase.m_iPendingAfter) << rCase.m_iPending;
    }
}

// Selecting and starting are separate steps. An index that is in the table and is neither current
// nor selected becomes the selection; it is started, and becomes current, only if its state is
// ready and it is not slot 0.
TEST_F(oQ1LevelFlowTest, SelectingALegacyLevelStartsOnlyANewReadySlotOtherThanZero)
{
    static KLegacyLevelTable s_oTable;
    static std::vector<std::uint32_t> s_vStarted;
    oCQ1LevelFlow::oSHooks oHooks = RecordingHooks();
    oHooks.m_pfnLevelTable = [] { return &s_oTable; };
    m_rFlow.SetHooks(oHooks);
    struct oSCase
    {
        const char* m_pWhat;
        std::int32_t m_iIndex;
        std::uint8_t m_uState;
        std::uint32_t m_uSelectedAfter;
        std::vector<std::uint32_t> m_vStarted;
        std::uint32_t m_uCurrentAfter;
    };
    // Before each case: current slot 2, selected slot 5.
    const oSCase aCases[] = {
        {"ready", 7, KLegacyLevelTable::ReadyToStart, 7, {7}, 7},
        {"not ready", 7, 2, 7, {}, 2},
        {"slot 0, ready", 0, KLegacyLevelTable::ReadyToStart, 0, {}, 2},
        {"the current slot", 2, KLegacyLevelTable::ReadyToStart, 5, {}, 2},
        {"the selected slot", 5, KLegacyLevelTable::ReadyToStart, 5, {}, 2},
        {"the last slot", 19, KLegacyLevelTable::ReadyToStart, 19, {19}, 19},
        {"past the table", 20, KLegacyLevelTable::ReadyToStart, 5, {}, 2},
        {"negative", -1, KLegacyLevelTable::ReadyToStart, 5, {}, 2},
    };
    for (const oSCase& rCase : aCases)
    {
        // The table is static and shared by the cases, so it is reset and set up again for each of
        // them.
        s_oTable.Reset();
        s_vStarted.clear();
        s_oTable.SetStartFunction([](void*, std::uint32_t a_uSlot) { s_vStarted.push_back(a_uSlot); }, nullptr);
        s_oTable.SetCurrentIndex(2);
        s_oTable.Select(5);
        // A negative index is kept away from SetState, where the conversion to unsigned would make
        // it a huge slot number.
        if (rCase.m_iIndex >= 0)
            s_oTable.SetState(std::uint32_t(rCase.m_iIndex), rCase.m_uState);
        m_rFlow.SelectLegacyLevel(rCase.m_iIndex);
        EXPECT_EQ(s_oTable.GetSelectedIndex(), rCase.m_uSelectedAfter) << rCase.m_pWhat;
        EXPECT_EQ(s_vStarted, rCase.m_vStarted) << rCase.m_pWhat;
        EXPECT_EQ(s_oTable.GetCurrentIndex(), rCase.m_uCurrentAfter) << rCase.m_pWhat;
    }
    // Without a table nothing happens.
    oHooks.m_pfnLevelTable = nullptr;
    m_rFlow.SetHooks(oHooks);
    m_rFlow.SelectLegacyLevel(7);
    EXPECT_TRUE(TakeCalls().empty());
}

TEST_F(oQ1LevelFlowTest, TheFlowReadsTheLegacyLevelTablesNamesByDefault)
{
    KLegacyLevelTable& rTable = KGetLegacyLevelTable();
    rTable.Reset();
    m_rFlow.SetHooks(oCQ1LevelFlow::GetDefaultHooks());
    // Record 3 claims level 1; record 1 has no number and becomes a spare;
    // a name filling its whole field is read only within the field.
    ASSERT_TRUE(rTable.SetName(3, "[1] Zadaz"));
    ASSERT_TRUE(rTable.SetName(1, "Map"));
    // The name is longer than its field, so SetName cuts it to leave room for the terminating
    // zero, as the length check below confirms.
    ASSERT_TRUE(rTable.SetName(2, std::string(400, 'x').c_str()));
    EXPECT_FALSE(rTable.SetName(KLegacyLevelTable::SlotCount, "[4]"));
    EXPECT_EQ(std::strlen(rTable.GetName(2)), KLegacyLevelTable::NameCapacity - 1);
    // Written straight into the record because SetName would end the text with a zero. The field
    // holds "[2]" and then sevens to its last byte, so only the capacity can stop a reader.
    std::uint8_t* pRecord = rTable.GetRecord(4);
    ASSERT_NE(pRecord, nullptr);
    std::memset(pRecord + KLegacyLevelTable::NameOffset, '7', KLegacyLevelTable::NameCapacity);
    pRecord[KLegacyLevelTable::NameOffset] = '[';
    pRecord[KLegacyLevelTable::NameOffset + 1] = '2';
    pRecord[KLegacyLevelTable::NameOffset + 2] = ']';
    m_rFlow.ReindexLevels();
    // Record 3 claims slot 1 and record 4 slot 2, although records 1 and 2 have names of their
    // own.
    EXPECT_EQ(m_rFlow.GetLevelSlot(1), 3);
    EXPECT_EQ(m_rFlow.GetLevelSlot(2), 4);
    oSQ1LegacyLevelName oName;
    ASSERT_TRUE(m_rFlow.GetLegacyLevelName(1, oName));
    EXPECT_STREQ(oName.m_pName, "[1] Zadaz");
    EXPECT_EQ(oName.m_uCapacity, KLegacyLevelTable::NameCapacity);
    ASSERT_TRUE(m_rFlow.GetLegacyLevelName(2, oName));
    EXPECT_EQ(oName.m_uCapacity, KLegacyLevelTable::NameCapacity) << "an unended name stays within its field";
    // Records without a name have none.
    EXPECT_FALSE(m_rFlow.GetLegacyLevelName(0, oName));
    // The default table is the one SelectLegacyLevel starts from.
    std::uint32_t uStarted = 0;
    rTable.SetStartFunction([](void* a_pUser, std::uint32_t a_uSlot) { *static_cast<std::uint32_t*>(a_pUser) = a_uSlot; },
                            &uStarted);
    rTable.SetState(3, KLegacyLevelTable::ReadyToStart);
    m_rFlow.SelectLegacyLevel(3);
    EXPECT_EQ(uStarted, 3u);
    EXPECT_EQ(rTable.GetCurrentIndex(), 3u);
    // The table belongs to the process, so the names and states set here are cleared for the tests
    // that follow.
    rTable.Reset();
}

TEST(oQ1CompletionTest, CompletionRunsFromNothingToEverythingAndIsZeroWithNothingPossible)
{
    oCQ1StelesProgression oNone;
    oCQ1StelesProgression oAll;
    for (std::uint32_t uLevel = 0; uLevel < oCQ1StelesProgression::LevelCount; ++uLevel)
        for (std::uint32_t uStele = 0; uStele < oCQ1StelesProgression::StelesPerLevel; ++uStele)
            oAll.SetMedal(uLevel, uStele, 3);
    oSQ1RunProgress oNothing;
    oSQ1RunProgress oEverything;
    // The masks below set bits 3 to 14, the lowest 21 bits and the lowest six bits; with every
    // state at 4, 63 collected and medals of rank 3 everywhere, the ratio must come out as exactly
    // 1.
    for (std::uint8_t& ruState : oEverything.m_auStates)
        ruState = 4;
    oEverything.m_uFlags = 0x7FF8u;
    oEverything.m_uSecondFlags = 0x1FFFFFu;
    oEverything.m_uThirdFlags = 0x3Fu;
    oEverything.m_uCollected = 63;
    float afOnes[Q1CompletionWeightCount];
    float afZeros[Q1CompletionWeightCount] = {};
    for (float& rf : afOnes)
        rf = 1.0f;
    EXPECT_FLOAT_EQ(oComputeQ1Completion(oNothing, oNone, afOnes), 0.0f);
    EXPECT_FLOAT_EQ(oComputeQ1Completion(oEverything, oAll, afOnes), 1.0f);
    // With zero weights the possible total is zero, so the result has to be given as 0 and not
    // come from dividing by it.
    EXPECT_FLOAT_EQ(oComputeQ1Completion(oEverything, oAll, afZeros), 0.0f) << "nothing possible";
    EXPECT_FLOAT_EQ(oComputeQ1Completion(oNothing, oNone, afZeros), 0.0f) << "nothing possible";
    // One chapter-1 stele at rank 2 of the first category of steles, with
    // every weight 1: 2 of (11 + 6 + 21 + 63 + 12 x 3 + 6 x 3 + 6).
    oNone.SetMedal(1, 0, 2);
    // The sum is 101 + 36 + 18 + 6 = 161, and the rank counts as points, so a single medal of rank
    // 2 gives 2 of 161.
    EXPECT_NEAR(oComputeQ1Completion(oNothing, oNone, afOnes), 2.0f / 161.0f, 1e-6f);
}

// A notice's listeners may remove and add listeners, the same pair again
// too, and give a notice of their own. The notice used to call a listener
// taken out and added again in the same notice (it was looked up by value).
TEST_F(oQ1LevelFlowTest, ListenersThatRemoveAddOrReAddListenersOrNotifyAgainWhileTold)
{
    // The cell passed as user data tells the listeners apart, since all of them share this one
    // function; adding and removing have to pass the same pair.
    const auto fnHear = [](void* a_pUser, std::int32_t) { static_cast<oSListenerCell*>(a_pUser)->Heard(); };
    const std::function<void(oSListenerCell&)> fnAdd = [&](oSListenerCell& a_rCell)
    { m_rFlow.AddListener(oCQ1LevelFlow::SectorChanged, fnHear, &a_rCell); };
    const std::function<void(oSListenerCell&)> fnRemove = [&](oSListenerCell& a_rCell)
    { m_rFlow.RemoveListener(oCQ1LevelFlow::SectorChanged, fnHear, &a_rCell); };
    const auto fnNotify = [&]
    {
        m_rFlow.SetSector(4);
        return true;
    };
    for (const oSListenerWalkCase& r : g_aListenerWalkCases)
    {
        SCOPED_TRACE(r.m_pName);
        EXPECT_EQ(oRunListenerWalkCase(r.m_eAct, fnAdd, fnRemove, fnNotify), r.m_pHeard);
    }
    // A's notice of its own, inside the first: all three hear it, then the
    // first goes on.
    const std::function<void()> fnNested = [&] { m_rFlow.SetSector(5); };
    // Read as A, then ABC for the inner notice, then BC as the outer one goes on; the final ABC is
    // a later notice heard by all three.
    EXPECT_EQ(oRunListenerWalkCase(oEListenerAct::Custom, fnAdd, fnRemove, fnNotify, fnNested), "AABCBCABC");
}
