/*
 * Drives the sound manager through plays, stops, updates, messages, sector switches, pauses and
 * its level record. The game layer's sound calls are logged as short texts such as "Start 1 1 0.25
 * 0", which the tests compare with tables of expected calls. Taking texts from the log removes
 * them, so a test drains it before the step it wants to observe. Rows of the sector and pause
 * tables build on the state left by the rows before them. The last two tests install their own
 * layer functions, which act on the manager while it is still inside a call.
 */
#include "Legacy/Services/Sound/KSoundTestHelpers.h"

#include "Kernel/Time/oIClock.h"

#include <functional>
#include <memory>
#include <new>
#include <string>
#include <utility>

namespace
{
// Dictionaries 0 to 3 of three entries each (entry 0 looping), and a table
// of sound objects: [0] dictionary 0 ambient, [1] dictionary 2 ambient,
// [2] dictionary 3 ambient, [3] dictionary 0 not ambient, [4] dictionary 2
// not ambient, [5] dictionary 0 entry 1 with volume 0.25 and loop byte 1.
struct KSoundLevel
{
    // The manager receives the addresses of these members, so the level must stay where it was
    // built while the manager uses it; a copy would not be the level the manager sees.
    CKSoundDictionary m_aDictionaries[4];
    CKSoundDictionaryID m_oTable;

    explicit KSoundLevel(CKSoundManager& a_rManager)
    {
        for (std::uint32_t d = 0; d < 4; ++d)
        {
            m_aDictionaries[d].Resize(3);
            m_aDictionaries[d].m_uDictionary = std::uint8_t(d);
            for (std::uint32_t e = 0; e < 3; ++e)
                m_aDictionaries[d].GetEntry(e)->m_uSoundRef = (d << 24) | e;
            m_aDictionaries[d].GetEntry(0)->m_uFlags = CSSoundEntry::FlagLoop;
            a_rManager.m_vDictionaries.push_back(&m_aDictionaries[d]);
        }
        m_oTable.Resize(6);
        // The position here is the object index passed to PlaySoundObject and carried in a
        // message's low byte, so reordering the references changes which sound 0x0205 starts. The
        // top byte of a reference selects the dictionary and the rest the entry: 0x02000001 is
        // entry 1 of dictionary 2.
        const std::uint32_t auRefs[6] = {0x00000000, 0x02000000, 0x03000000, 0x00000002, 0x02000001, 0x00000001};
        for (std::uint32_t i = 0; i < 6; ++i)
        {
            CSSoundObject& r = *m_oTable.GetObject(i);
            r.m_uSoundRef = auRefs[i];
            r.m_uFlags = i < 3 ? CSSoundObject::FlagAmbient : 0;
            // A different start value per object shows whether a play used it: the ambience of
            // object 2 is logged with start 2, while a message that plays object 5 is logged with
            // 0, not 5.
            r.m_afStartParameters[1] = float(i);
        }
        m_oTable.GetObject(5)->m_fVolume = 0.25f;
        // Entry 1 has no loop flag, so a logged loop value of 1 for this object comes from its own
        // loop byte.
        m_oTable.GetObject(5)->m_uLoop = 1;
        a_rManager.m_pTable = &m_oTable;
    }
};

// A fake clock whose sleeps only add up.
struct KSoundFakeClock : oIClock
{
    // Starts at 0, so after a single Stop it reads exactly the time that Stop waited.
    std::int64_t m_iNow = 0;
    std::int64_t NowMicroseconds() override { return m_iNow; }
    void SleepMicroseconds(std::int64_t a_i) override { m_iNow += a_i; }
};
} // namespace

using CKSoundManagerTest = KSoundTest;

TEST_F(CKSoundManagerTest, ReferencesOutsideTheLevelOrTheSectorAreRefused)
{
    KSoundLevel oLevel(m_oManager);
    m_oManager.m_vDictionaries[1] = nullptr;
    // With sector 2 current, dictionaries 0 and 2 are playable: 0 serves the whole level and 2
    // belongs to the sector.
    s_iSector = 2;
    struct oSCase
    {
        std::uint32_t m_uRef;
        // Serves both as the expected return value and as the expected number of logged starts, so
        // a refused play must also stay silent towards the game layer.
        int m_iAnswer;
    };
    const oSCase aCases[] = {
        {KSoundRef::None, 0}, {0x03000000, 0}, // dictionary 3 while the sector is 2
        {0x00000003, 0},                       // entry past the count
        {0x04000000, 0},                       // dictionary past the count
        {0x01000000, 0},                       // a missing dictionary
        {0x02000001, 1}, {0x00000002, 1},
    };
    for (const oSCase& r : aCases)
    {
        CSSoundObject oObject;
        oObject.m_uSoundRef = r.m_uRef;
        EXPECT_EQ(m_oManager.PlaySound(&oObject, false, 0.0f, false, 1.0f), r.m_iAnswer) << std::hex << r.m_uRef;
        EXPECT_EQ(KSoundRecordingRouting::Take("Start").size(), std::size_t(r.m_iAnswer)) << std::hex << r.m_uRef;
        // The object lives for one round only and must be off the playing list before it is
        // destroyed. The call is also made for refused objects, which were never listed.
        m_oManager.StopSound(&oObject);
    }
}

TEST_F(CKSoundManagerTest, PlayPassesTheLoopFlagAndTheObjectsValueUnchanged)
{
    KSoundLevel oLevel(m_oManager);
    CSSoundObject& rObject = *oLevel.m_oTable.GetObject(3);
    rObject.m_uSoundRef = 0x00000000; // the looping entry
    struct oSCase
    {
        // Either value is enough to loop. The first asks for it directly, the second lets the
        // entry's own loop flag count, so the last row does not loop although entry 0 carries the
        // flag.
        bool m_bLoop, m_bEntryLoop;
        float m_fStart, m_fVolume;
        // The text holds the reference in hex, the loop value, the volume and the start value:
        // "Start 0 1 1.3 2.5" is reference 0, looping, at volume 1.3 from 2.5. A volume above 1 is
        // passed on without clamping.
        const char* m_pExpected;
    };
    const oSCase aCases[] = {
        {false, true, 0.0f, 0.7f, "Start 0 1 0.7 0"},
        {true, false, 2.5f, 1.3f, "Start 0 1 1.3 2.5"},
        {false, false, 0.0f, 0.0f, "Start 0 0 0 0"},
    };
    for (const oSCase& r : aCases)
    {
        ASSERT_EQ(m_oManager.PlaySound(&rObject, r.m_bLoop, r.m_fStart, r.m_bEntryLoop, r.m_fVolume), 1);
        EXPECT_EQ(KSoundRecordingRouting::Take("Start"), KSoundStrings{r.m_pExpected});
    }
    // Played three times, listed once.
    EXPECT_EQ(m_oManager.GetPlayingList().size(), 1u);
    // The answer tells whether something was stopped: 1 while the object is listed, then 0 once
    // the list no longer holds that reference.
    EXPECT_EQ(m_oManager.StopSoundByRef(0x00000000), 1);
    EXPECT_EQ(m_oManager.StopSoundByRef(0x00000000), 0);
    EXPECT_TRUE(m_oManager.GetPlayingList().empty());
}

TEST_F(CKSoundManagerTest, MessagesPlayAndStopTableObjects)
{
    KSoundLevel oLevel(m_oManager);
    struct oSCase
    {
        int m_iMessage;
        KSoundStrings m_vExpected;
    };
    // The high byte is the command and the low byte the object index. 0x0205 plays object 5,
    // 0x1905 stops it, and 0x01 does neither. The table has six objects, so index 6 in 0x0206 is
    // the first one past the end.
    const oSCase aCases[] = {
        {0x0205, {"Start 1 1 0.25 0"}},
        {0x1905, {"Stop 1"}},
        {0x0105, {}},
        // Objects past the count are ignored.
        {0x0206, {}},
        {0x02FF, {}},
        {0x19FF, {}},
    };
    for (const oSCase& r : aCases)
    {
        // The answer is 1 even for messages that do nothing, so it says nothing about whether a
        // sound started; only the log does.
        EXPECT_EQ(m_oManager.OnMessage(r.m_iMessage, nullptr), 1);
        EXPECT_EQ(KSoundRecordingRouting::Take(), r.m_vExpected) << std::hex << r.m_iMessage;
    }
    // Without a table nothing is played either.
    m_oManager.m_pTable = nullptr;
    m_oManager.OnMessage(0x0200, nullptr);
    EXPECT_TRUE(KSoundRecordingRouting::Take().empty());
}

TEST_F(CKSoundManagerTest, SectorsSwitchTheirAmbience)
{
    KSoundLevel oLevel(m_oManager);
    // Starts object 0 alone: it is ambient and its dictionary is 0. The ambient objects of
    // dictionaries 2 and 3 wait for their sectors.
    m_oManager.Start();
    EXPECT_EQ(m_oManager.GetLastSector(), CKSoundManager::NoSector);
    // Start plays the level-wide ambience (start parameter = the second one).
    EXPECT_EQ(KSoundRecordingRouting::Take("Start"), KSoundStrings{"Start 0 1 1 0"});
    struct oSCase
    {
        int m_iSector;
        KSoundStrings m_vExpected;
        std::uint8_t m_uLast;
    };
    // Entering sector 3 from 2 stops object 1 and then starts object 2. The visit to sector 0
    // leaves the last sector at 3, so coming back to 3 is no switch and its ambience is not
    // started a second time.
    const oSCase aCases[] = {
        {2, {"Start 2000000 1 1 1"}, 2},
        {3, {"Stop 2000000", "Start 3000000 1 1 2"}, 3},
        // Sector 0 changes nothing.
        {0, {}, 3},
        {3, {}, 3},
    };
    for (const oSCase& r : aCases)
    {
        s_iSector = r.m_iSector;
        m_oManager.UpdateMode(0, 0.02f);
        // An update logs other calls too, such as those for the sounds still playing, so only
        // texts beginning with "Start" or "Stop" are kept for the comparison.
        KSoundStrings v;
        for (const std::string& s : KSoundRecordingRouting::Take())
            if (s.rfind("Start", 0) == 0 || s.rfind("Stop", 0) == 0)
                v.push_back(s);
        EXPECT_EQ(v, r.m_vExpected) << r.m_iSector;
        EXPECT_EQ(m_oManager.GetLastSector(), r.m_uLast) << r.m_iSector;
    }
    // While a sector loads nothing switches; in time mode 1 neither.
    s_iSector = 2;
    s_iLoading = 4;
    m_oManager.UpdateMode(0, 0.02f);
    s_iLoading = CKSoundManager::NotLoading;
    m_oManager.UpdateMode(1, 0.02f);
    // Sector 2 is still current here, so a switch that ignored either condition would have left 2
    // instead of 3.
    EXPECT_EQ(m_oManager.GetLastSector(), 3u);
    EXPECT_TRUE(KSoundRecordingRouting::Take("Start").empty());
}

TEST_F(CKSoundManagerTest, ThePauseFollowsTheGameOncePerPause)
{
    KSoundLevel oLevel(m_oManager);
    m_oManager.PlaySoundObject(5);
    // Drops the start of object 5, so the first row sees only what its own update logs.
    KSoundRecordingRouting::Take();
    struct oSCase
    {
        bool m_bPaused;
        int m_iMode;
        KSoundStrings m_vExpected;
        // The manager's own pause state, which can differ from the game's: in the mode 1 row the
        // game is no longer paused, yet the manager stays paused until the next update in mode 0.
        bool m_bFlag;
    };
    const oSCase aCases[] = {
        {true, 0, {"PauseAll"}, true}, {true, 0, {}, true}, {true, 0, {}, true},
        {false, 1, {}, true}, // mode 1 does not follow
        {false, 0, {"UnpauseAll"}, false}, {false, 0, {}, false},
        {true, 2, {"PauseAll"}, true},
    };
    for (const oSCase& r : aCases)
    {
        s_bGamePaused = r.m_bPaused;
        m_oManager.UpdateMode(r.m_iMode, 0.02f);
        KSoundStrings v;
        for (const std::string& s : KSoundRecordingRouting::Take())
            if (s == "PauseAll" || s == "UnpauseAll")
                v.push_back(s);
        EXPECT_EQ(v, r.m_vExpected);
        EXPECT_EQ(m_oManager.IsPaused(), r.m_bFlag);
    }
}

TEST_F(CKSoundManagerTest, FinishedObjectsLeaveThePlayingList)
{
    KSoundLevel oLevel(m_oManager);
    // Object 3 plays reference 2 and object 5 reference 1, so the expected "Update 2", "Update 1"
    // shows that updates follow the order of playing, not that of the references.
    m_oManager.PlaySoundObject(3);
    m_oManager.PlaySoundObject(5);
    ASSERT_EQ(m_oManager.GetPlayingList().size(), 2u);
    KSoundRecordingRouting::Take();
    m_oManager.UpdateMode(0, 0.02f);
    EXPECT_EQ(KSoundRecordingRouting::Take("Update"), (KSoundStrings{"Update 2", "Update 1"}));
    // From now on the routing reports reference 2 as finished, and the next update takes object 3
    // off the list while object 5 stays.
    KSoundRecordingRouting::s_sFinished.insert(0x00000002);
    m_oManager.UpdateMode(0, 0.02f);
    ASSERT_EQ(m_oManager.GetPlayingList().size(), 1u);
    EXPECT_EQ(m_oManager.GetPlayingList()[0], oLevel.m_oTable.GetObject(5));
    // Held objects are not updated in time mode 1.
    s_bGamePaused = true;
    m_oManager.UpdateMode(0, 0.02f);
    // Pausing marks the object as held but leaves it on the playing list, which is why Stop below
    // still has it to stop.
    EXPECT_NE(oLevel.m_oTable.GetObject(5)->m_uFlags & CSSoundObject::FlagHeldPaused, 0u);
    KSoundRecordingRouting::Take();
    m_oManager.UpdateMode(1, 0.02f);
    EXPECT_TRUE(KSoundRecordingRouting::Take("Update").empty());
    // Stop ends everything and waits one second on the clock.
    KSoundFakeClock oClock;
    // Stop waits on the installed clock, so the fake one must be in place before the call. The
    // previous clock goes back before the local one leaves scope, as later code would otherwise
    // use a destroyed clock.
    oIClock* pPrevious = oSetClock(&oClock);
    m_oManager.Stop();
    oSetClock(pPrevious);
    EXPECT_EQ(oClock.m_iNow, 1000000);
    EXPECT_TRUE(m_oManager.GetPlayingList().empty());
    EXPECT_EQ(KSoundRecordingRouting::Take("Stop "), KSoundStrings{"Stop 1"});
}

TEST_F(CKSoundManagerTest, TheLevelRecordRoundTrips)
{
    CKSoundDictionary aDictionaries[2];
    CKSoundDictionaryID oTable;
    KSoundTestReferences oReferences;
    // Stored references are positions in this list: 0 and 1 are the dictionaries, and 2 is the
    // table, which also serves as the object the listener is attached to.
    oReferences.m_vpObjects = {&aDictionaries[0], &aDictionaries[1], &oTable};
    oSLegacySoundManagerRecord oRecord;
    oRecord.m_vDictionaries = {0, 1};
    oRecord.m_uTable = 2;
    oRecord.m_uFollowCamera = 0;
    oRecord.m_uAttachKind = 1;
    oRecord.m_uAttached = 2;
    oRecord.m_afListener[0] = 3.5f;
    // Twelve different values, 1 to 12, so that a swapped or dropped float shows up in the
    // comparison.
    std::array<float, 12> aZone{};
    for (int i = 0; i < 12; ++i)
        aZone[std::size_t(i)] = float(i + 1);
    oRecord.m_vZones = {aZone};
    oRecord.m_uZoneValue = 9;
    oRecord.m_vStreams = {{"theme_boss_loop", 4}, {"LVL010\\WINQZ\\WINQZ1.ksb", 5}};
    oRecord.m_fDuckLevel = 0.4f;
    oRecord.m_fDuckTime = 2.0f;
    oRecord.m_uKept = 77;
    const std::vector<std::uint8_t> vBytes = oLegacySoundManagerData(oRecord);
    ASSERT_EQ(LoadRecord(m_oManager, vBytes, &oReferences), 1);
    ASSERT_EQ(m_oManager.m_vDictionaries.size(), 2u);
    EXPECT_EQ(m_oManager.m_vDictionaries[1], &aDictionaries[1]);
    EXPECT_EQ(m_oManager.m_pTable, &oTable);
    EXPECT_EQ(m_oManager.m_pListener->m_pAttached, &oTable);
    EXPECT_EQ(m_oManager.m_pListener->m_afValues[0], 3.5f);
    ASSERT_EQ(m_oManager.m_pZones->m_vZones.size(), 1u);
    EXPECT_EQ(m_oManager.m_pZones->m_vZones[0], aZone);
    ASSERT_EQ(m_oManager.m_pStreamPlayer->GetNames().size(), 2u);
    EXPECT_EQ(m_oManager.m_pStreamPlayer->GetNames()[0].m_sName, "theme_boss_loop");
    EXPECT_EQ(m_oManager.m_pStreamPlayer->GetNames()[1].m_uValue, 5u);
    EXPECT_EQ(m_oManager.m_pStreamPlayer->m_fDuckLevel, 0.4f);
    EXPECT_EQ(m_oManager.m_uKept, 77u);
    // What Save writes is what Load read.
    KSoundTestWriter oWriter;
    // The writer gets the same objects in the same order, so pointers turn back into references 0,
    // 1 and 2 and the bytes can match the input exactly.
    oWriter.m_vpObjects = oReferences.m_vpObjects;
    KMemBytes oOut({});
    oOut.m_oFile.SetWriter(&oWriter);
    ASSERT_EQ(m_oManager.Save(&oOut.m_oFile, 0), 1);
    EXPECT_EQ(oOut.Used(), vBytes);
    // A listener following the camera has no attachment block.
    oRecord.m_uFollowCamera = 1;
    // Loads over a manager that already holds a level, so this also checks that a second load
    // succeeds.
    ASSERT_EQ(LoadRecord(m_oManager, oLegacySoundManagerData(oRecord), &oReferences), 1);
    EXPECT_EQ(m_oManager.m_pListener->m_uFollowCamera, 1u);
}

TEST_F(CKSoundManagerTest, DamagedLevelRecordsFail)
{
    KSoundTestReferences oReferences;
    oSLegacySoundManagerRecord oRecord;
    struct oSCase
    {
        const char* m_pName;
        std::vector<std::uint8_t> m_vBytes;
    };
    std::vector<std::uint8_t> vCut = oLegacySoundManagerData(oRecord);
    vCut.pop_back();
    oSLegacySoundManagerRecord oManyZones;
    oManyZones.m_vZones.resize(1);
    // The stored count says one zone. Overwriting two of its bytes with 0xFF makes it claim far
    // more zones than the record has bytes for. The fixed offset depends on what the default
    // record stores ahead of its zones and must move if that changes.
    std::vector<std::uint8_t> vZones = oLegacySoundManagerData(oManyZones);
    // The zone count of the record above (after 4 + 4 + 2 + 8 bytes).
    vZones[18] = 0xFF;
    vZones[19] = 0xFF;
    oSLegacySoundManagerRecord oLongName;
    oLongName.m_vStreams = {{std::string(10000, 'n'), 1}};
    oSLegacySoundManagerRecord oManyNames;
    // Claims 268,435,456 names, so the load has to fail on the missing bytes rather than trust the
    // count.
    oManyNames.m_iStreamCount = 0x10000000;
    const oSCase aCases[] = {
        {"cut", vCut},
        {"zones past the record", vZones},
        {"stream name of 10,000 characters", oLegacySoundManagerData(oLongName)},
        {"names past the record", oLegacySoundManagerData(oManyNames)},
    };
    // The same manager takes the failed loads one after another, and the valid record below must
    // still load into it afterwards.
    for (const oSCase& r : aCases)
        EXPECT_EQ(LoadRecord(m_oManager, r.m_vBytes, &oReferences), 0) << r.m_pName;
    // The longest accepted name: 9,999 characters load, while one more is refused above.
    oSLegacySoundManagerRecord oLongestName;
    oLongestName.m_vStreams = {{std::string(9999, 'n'), 1}};
    EXPECT_EQ(LoadRecord(m_oManager, oLegacySoundManagerData(oLongestName), &oReferences), 1);
}

namespace
{
// A manager of its own (a case may destroy it) over one dictionary of five
// entries and objects 0 to 3 playing entries 0 to 3; the routing's update
// and stop of one object run the case's act once.
struct KActingSounds
{
    // Static because the layer functions installed below capture nothing and have no other way to
    // reach the current case.
    static inline std::function<void()> s_fnAct;
    static inline const CSSoundObject* s_pActor = nullptr;

    KActingSounds() : m_pManager(std::make_unique<CKSoundManager>())
    {
        m_pManager->Init(nullptr);
        m_oDictionary.Resize(5);
        for (std::uint32_t e = 0; e < 5; ++e)
            m_oDictionary.GetEntry(e)->m_uSoundRef = e;
        m_pManager->m_vDictionaries.push_back(&m_oDictionary);
        for (std::uint32_t i = 0; i < 4; ++i)
        {
            m_apObjects[i] = std::make_unique<CSSoundObject>();
            m_apObjects[i]->m_uSoundRef = i;
        }
        KLegacyGameLayer& r = KGetLegacyGameLayer();
        r.m_pfnUpdateSound = [](CSSoundObject* a_p)
        {
            KSoundRecordingRouting::s_vCalls.push_back("Update " +
                                                       KSoundRecordingRouting::Hex(a_p->m_uSoundRef));
            Act(a_p);
        };
        r.m_pfnStopSound = [](CSSoundObject* a_p)
        {
            KSoundRecordingRouting::s_vCalls.push_back("Stop " +
                                                       KSoundRecordingRouting::Hex(a_p->m_uSoundRef));
            Act(a_p);
        };
        // Object 3 is left unplayed so that a case can play it as a newcomer. No actor is set yet,
        // so nothing acts during the setup.
        for (int i = 0; i < 3; ++i)
            Play(i);
        KSoundRecordingRouting::Take();
    }
    // The body runs before the members are destroyed, so Shutdown still finds the objects and the
    // dictionary alive. The manager is null here when a case has destroyed it.
    ~KActingSounds()
    {
        // Cleared before Shutdown, so that a stop made while shutting down cannot run an act left
        // over from the case.
        s_fnAct = nullptr;
        s_pActor = nullptr;
        if (m_pManager)
            m_pManager->Shutdown();
    }
    // Runs the act at the actor's first update or stop and ignores calls for other objects.
    static void Act(const CSSoundObject* a_p)
    {
        if (a_p != s_pActor || !s_fnAct)
            return;
        // The function is taken out before it runs because the act may lead back here: when object
        // 0 stops itself, the stop function calls Act for the same actor again and must find
        // nothing to do.
        const std::function<void()> fnAct = std::move(s_fnAct);
        // A moved-from std::function is in an unspecified state, so it is emptied explicitly for
        // the check above.
        s_fnAct = nullptr;
        fnAct();
    }
    CSSoundObject& Object(int a_i) { return *m_apObjects[std::size_t(a_i)]; }
    void Play(int a_i) { m_pManager->PlaySound(&Object(a_i), false, 0.0f, false, 1.0f); }
    void Stop(int a_i) { m_pManager->StopSound(&Object(a_i)); }
    // Object 1 stopped, destroyed, a new one built in its storage and played.
    void RebuildTheSecond()
    {
        Stop(1);
        // The unique_ptr gives up the object first, so that only the destructor runs and the
        // storage stays allocated for the new one.
        CSSoundObject* p = m_apObjects[1].release();
        p->~CSSoundObject();
        // The new object has the address of the old one, so a walk that compares addresses alone
        // would take it for the object listed when the walk began.
        p = new (p) CSSoundObject();
        // The new object starts without the old one's reference, which must be set before Play can
        // find entry 1.
        p->m_uSoundRef = 1;
        // The pointer was emptied by release, so this deletes nothing and only takes back
        // ownership.
        m_apObjects[1].reset(p);
        Play(1);
    }
    // The references listed, in list order.
    std::string Listed() const
    {
        std::string s;
        // One character per object, which works for references 0 to 9; the rig uses 0 to 3.
        for (const CSSoundObject* p : m_pManager->GetPlayingList())
            s += char('0' + p->m_uSoundRef);
        return s;
    }
    // Declared before the manager and therefore destroyed after it, so the manager never outlives
    // the dictionary it points to.
    CKSoundDictionary m_oDictionary;
    std::unique_ptr<CKSoundManager> m_pManager;
    std::unique_ptr<CSSoundObject> m_apObjects[4];
};

// Joins what follows the first space of each text: "Update 0", "Update 1", "Update 2" become
// "012". In a text without a space, find returns npos, and adding 1 wraps to 0, so the whole text
// is kept.
std::string KJoinCalls(const KSoundStrings& a_vCalls)
{
    std::string s;
    for (const std::string& r : a_vCalls)
        s += r.substr(r.find(' ') + 1);
    return s;
}
} // namespace

// The routing's calls during the manager's walks of its playing list (the
// update, the stop) may stop, play and rebuild objects, stop the manager or
// destroy it. Each walk visits the objects listed at its start that are
// still listed at their turn; one played meanwhile waits. The walks used to
// take the object swapped into a stopped one's place off the list while it
// played, skip objects, visit objects played meanwhile, stop one twice, and
// read an emptied list or a destroyed manager.
TEST_F(CKSoundManagerTest, RoutingCallsThatPlayStopRebuildOrEndTheManagerDuringItsWalks)
{
    struct oSCase
    {
        const char* m_pName;
        bool m_bStopWalk; // the manager's stop, else two updates
        // The object whose update or stop triggers the act; calls for the others are only logged.
        int m_iActor;
        std::function<void(KActingSounds&)> m_fnAct;
        const char* m_pCalls;  // updates (or stops) by reference; '|' between the two updates
        const char* m_pListed; // "!" when the manager went
    };
    KSoundFakeClock oClock;
    oIClock* pPrevious = oSetClock(&oClock);
    // Removal moves the last object into the gap: stopping 0 in the list 0, 1, 2 leaves 2, 1, so
    // the first walk still logs "012" and the next "21". An object stopped and played again goes
    // to the end and waits for the next walk: "02", then "021". The nested update logs 0, then its
    // own 012, then the outer walk's 12, giving "001212".
    const oSCase aCases[] = {
        {"nothing", false, 0, [](KActingSounds&) {}, "012|012", "012"},
        {"the first stops itself", false, 0, [](KActingSounds& r) { r.Stop(0); }, "012|21", "21"},
        {"the first stops the second", false, 0, [](KActingSounds& r) { r.Stop(1); }, "02|02", "02"},
        {"the second stops the first", false, 1, [](KActingSounds& r) { r.Stop(0); }, "012|21", "21"},
        {"the first plays a new one", false, 0, [](KActingSounds& r) { r.Play(3); }, "012|0123", "0123"},
        {"the first stops the second and plays it again", false, 0,
         [](KActingSounds& r)
         {
             r.Stop(1);
             r.Play(1);
         },
         "02|021", "021"},
        {"the first rebuilds the second in its storage", false, 0,
         [](KActingSounds& r) { r.RebuildTheSecond(); }, "02|021", "021"},
        {"the first stops the manager", false, 0, [](KActingSounds& r) { r.m_pManager->Stop(); }, "0|", ""},
        {"the second destroys the manager", false, 1, [](KActingSounds& r) { r.m_pManager.reset(); }, "01",
         "!"},
        {"the first updates the manager again", false, 0,
         [](KActingSounds& r) { r.m_pManager->UpdateMode(0, 0.02f); }, "001212|012", "012"},
        {"a stop stops the next", true, 0, [](KActingSounds& r) { r.Stop(1); }, "012", ""},
        {"a stop plays a new one", true, 0, [](KActingSounds& r) { r.Play(3); }, "012", "3"},
        {"a stop destroys the manager", true, 1, [](KActingSounds& r) { r.m_pManager.reset(); }, "01", "!"},
    };
    for (const oSCase& c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        KActingSounds oRig;
        // Set after the rig is built, because the actor is one of the rig's own objects.
        KActingSounds::s_pActor = &oRig.Object(c.m_iActor);
        KActingSounds::s_fnAct = [&oRig, &c] { c.m_fnAct(oRig); };
        std::string sCalls;
        if (c.m_bStopWalk)
        {
            oRig.m_pManager->Stop();
            sCalls = KJoinCalls(KSoundRecordingRouting::Take("Stop"));
        }
        else
            for (int iFrame = 0; iFrame < 2 && oRig.m_pManager; ++iFrame)
            {
                // If the act destroys the manager, the rig's pointer is null when this returns.
                // The loop then ends before a second update, which is why that row expects "01"
                // without a '|'.
                oRig.m_pManager->UpdateMode(0, 0.02f);
                sCalls += (iFrame ? "|" : "") + KJoinCalls(KSoundRecordingRouting::Take("Update"));
            }
        EXPECT_EQ(c.m_pCalls, sCalls);
        EXPECT_EQ(c.m_pListed, oRig.m_pManager ? oRig.Listed() : std::string("!"));
        KSoundRecordingRouting::Take();
    }
    oSetClock(pPrevious);
}

// The ambience (the level's at the manager's start, a sector's at the switch)
// starts and stops objects of the level's table through the routing; a start
// that releases the level (the table goes) or destroys the manager ends the
// loop. The loops used to read the dropped table or the destroyed manager.
TEST_F(CKSoundManagerTest, AnAmbienceStartThatReleasesTheLevelOrDestroysTheManagerEndsTheSwitch)
{
    // A static local can be used by the layer function below without a capture. It also outlives
    // the rounds, while the function it holds refers to a manager local to one round.
    static std::function<void()> s_fnOnStart;
    for (const bool bLevelWide : {false, true})
        for (const bool bDestroy : {false, true})
        {
            SCOPED_TRACE(bDestroy ? "destroys the manager" : "releases the level");
            SCOPED_TRACE(bLevelWide ? "the manager's start" : "the sector's switch");
            auto pManager = std::make_unique<CKSoundManager>();
            pManager->Init(nullptr);
            KSoundLevel oLevel(*pManager);
            // Two ambient objects of sector 2 (or of the level), the second
            // never reached.
            oLevel.m_oTable.GetObject(2)->m_uSoundRef = 0x02000002;
            if (bLevelWide)
            {
                // Object 0 would be a third level-wide ambience, so it is switched off. Objects 1
                // and 2 move to dictionary 0, which makes them the two the manager's start goes
                // through.
                oLevel.m_oTable.GetObject(0)->m_uFlags = 0;
                oLevel.m_oTable.GetObject(1)->m_uSoundRef = 0x00000000;
                oLevel.m_oTable.GetObject(2)->m_uSoundRef = 0x00000001;
            }
            // Marks the object as playing before the act runs, so the level is released, or the
            // manager destroyed, in the middle of starting a sound.
            KGetLegacyGameLayer().m_pfnStartSound = [](CSSoundObject* a_p, bool, float, float)
            {
                KSoundRecordingRouting::s_vCalls.push_back("Start " +
                                                           KSoundRecordingRouting::Hex(a_p->m_uSoundRef));
                a_p->m_uFlags |= CSSoundObject::FlagPlaying;
                if (s_fnOnStart)
                    std::exchange(s_fnOnStart, nullptr)();
            };
            // Captures the pointer by reference, so the reset inside the call is visible to the
            // checks below.
            s_fnOnStart = [&pManager, bDestroy]
            {
                if (bDestroy)
                    pManager.reset();
                else
                    pManager->ReleaseLevel();
            };
            s_iSector = 2;
            if (bLevelWide)
                pManager->Start();
            else
                pManager->UpdateMode(0, 0.02f);
            // Exactly one start is expected. A loop that went on would log the second object too,
            // as "Start 1" or "Start 2000002".
            EXPECT_EQ(KSoundRecordingRouting::Take("Start"), KSoundStrings{bLevelWide ? "Start 0" : "Start 2000000"});
            EXPECT_EQ(bDestroy, pManager == nullptr);
            if (pManager)
            {
                EXPECT_TRUE(pManager->GetPlayingList().empty());
                // The sector counts as entered even though its ambience was cut short, so the last
                // sector is 2. The manager's start alone enters no sector.
                EXPECT_EQ(pManager->GetLastSector(), bLevelWide ? CKSoundManager::NoSector : 2u);
                // Called while the level still exists, since the level is declared after the
                // manager and is destroyed first.
                pManager->Shutdown();
            }
            // If no start came, the function would still be set and would refer to this round's
            // manager after it is gone.
            s_fnOnStart = nullptr;
        }
}
