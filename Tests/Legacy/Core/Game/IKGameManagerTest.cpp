/*
 * Runs a sample game and checks how its game manager changes levels, forwards updates and
 * messages, declares and reads saves, restores players, picks a language and reports load errors.
 * StartSample comes first in these tests: it writes the files, starts the engine and sets
 * m_pManager. Some tests swap in a counting level, a recording saver or a table reader to watch
 * the calls the manager makes. The level and the saver live on the test's stack, so the previous
 * pointers are put back before the test ends. A next level of -1 means that no change is pending,
 * and a next sector of -2 is the default.
 */
#include "KGameTestHelpers.h"

#include "Legacy/Core/CKError.h"

#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/Game/CDefaultGameManager.h"
#include "Legacy/Core/Game/CKLevel.h"
#include "Legacy/Core/Game/KLegacyStart.h"
#include "Legacy/Core/KFileTestHelpers.h"
#include "Legacy/Scene/CLocManager.h"
#include "Tools/LegacyRecords/oLegacyGameManagerRecords.h"
#include "Tools/LegacyRecords/oLegacyInputRecords.h"
#include "Tools/LegacyRecords/oLegacyLocRecords.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// Records the objects registered with it.
class KRecordingSaver : public IKSavingInterfaces
{
public:
    void Clear() override {}
    int GetClassCategory() const override { return 12; }
    int GetClassId() const override { return 6; }
    // Keeps the order of the calls, which the declaration test compares as well as the objects.
    // The pointers are only borrowed.
    void RegisterObject(IKBaseClass* a_pObject, IKBaseClass*) override { m_vRegistered.push_back(a_pObject); }
    int WriteObjectRef(IKFile*, IKBaseClass*) override { return 0; }
    int WriteObjectRefs(IKFile*, IKBaseClass* const*, int) override { return 0; }
    int WriteNamedRef(IKFile*, void*) override { return 0; }
    std::vector<IKBaseClass*> m_vRegistered;
};

// Any object of category 4 (a group, as far as the manager can tell).
class KTestGroupStandIn : public IKBaseClass
{
public:
    void Clear() override {}
    // The manager accepts a level reference by this category: an object of category 4 is taken,
    // while KCountingLevel with category 12 makes it refuse the record.
    int GetClassCategory() const override { return 4; }
    int GetClassId() const override { return 230; }
};

// A level that counts its updates and declarations.
class KCountingLevel : public IKUpdatable
{
public:
    void Clear() override {}
    int GetClassCategory() const override { return 12; }
    int GetClassId() const override { return 5; }
    int DeclareSave(int) override { return ++m_iDeclared; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile*, int) override { return 1; }
    void Start() override {}
    void Stop() override {}
    void Pause() override {}
    void Resume() override {}
    void Update(IKTime*) override { ++m_iUpdates; }
    // Answers 0 or 7 but not 1, so a caller can tell this level's reply from the 1 the manager
    // gives for messages it does not pass on.
    int OnMessage(int a_iMessage, void*) override { return a_iMessage == 0x1202 ? 0 : 7; }
    int m_iUpdates = 0;
    int m_iDeclared = 0;
};

// Answers reference words from a table (other words: none).
class KTableReader : public IKLoadingInterfaces
{
public:
    void Clear() override {}
    int GetClassCategory() const override { return 12; }
    int GetClassId() const override { return 7; }
    // Takes one 4-byte word and returns the bytes read. A word that is not in the table still
    // counts as read and yields null, whereas a short read returns 0 and leaves the output pointer
    // as it was. If a word is listed twice, the later entry wins.
    int ReadObjectRef(IKFile* a_pFile, IKBaseClass** a_ppObject) override
    {
        std::uint32_t uWord = 0;
        if (a_pFile->Read(&uWord, 4) != 4)
            return 0;
        *a_ppObject = nullptr;
        for (const auto& r : m_vObjects)
            if (r.first == uWord)
                *a_ppObject = r.second;
        return 4;
    }
    // Returns the sum of the bytes read, so four complete references give 16 and a smaller total
    // shows that the data ran out.
    int ReadObjectRefs(IKFile* a_pFile, IKBaseClass** a_ppObjects, int a_iCount) override
    {
        int iRead = 0;
        for (int i = 0; i < a_iCount; ++i)
            iRead += ReadObjectRef(a_pFile, &a_ppObjects[i]);
        return iRead;
    }
    int ReadNamedRef(IKFile*, void**) override { return 0; }
    std::vector<std::pair<std::uint32_t, IKBaseClass*>> m_vObjects;
};

class IKGameManagerTest : public KLegacyGameTest
{
protected:
    // The sample game run by the test game manager.
    void StartSample()
    {
        WriteSample();
        // Written after the sample so that this game file is the one in effect. Its {12, 60}
        // record makes the engine create a KTestGameManager, which the cast below relies on, and
        // its value 1 makes level 1 the starting level.
        WriteFile("GAME.KWN", oBuildLegacyGameFile(60, {{12, 60, oLegacyGameManagerData(1)},
                                                        {0, 4, oLegacyInputConfigData(oLegacySampleInputConfig())},
                                                        oLegacySampleLocGameRecord(), oLegacySampleManager2dGameRecord()}));
        ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
        m_pManager = dynamic_cast<KTestGameManager*>(oGetLegacyYellowPages()->GetGameManager());
        ASSERT_NE(nullptr, m_pManager);
    }
    // Reads a whole file below Root(), turning the backslashes of game paths into slashes. Root()
    // is joined without a separator, so it has to end in one. A file that cannot be opened gives
    // an empty vector, which is why the caller checks for that.
    std::vector<std::uint8_t> ReadFile(const std::string& a_sName) const
    {
        std::string sPath = a_sName;
        for (char& c : sPath)
            if (c == '\\')
                c = '/';
        std::ifstream oIn(Root() + sPath, std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(oIn), {});
    }
    KTestGameManager* m_pManager = nullptr;
};
} // namespace

TEST_F(IKGameManagerTest, ALevelChangeLoadsTheNamedFileOrKeepsTheLoadedLevel)
{
    StartSample();
    ASSERT_EQ(1, m_pManager->GetLevelNumber());
    ASSERT_TRUE(Loader()->IsLevelLoaded());
    // The bytes of level 1 serve as the content for levels 3 and 10 too, so the numbers seen after
    // loading come from the request.
    const std::vector<std::uint8_t> vLevel = ReadFile("LVL001\\LVL01.KWN");
    ASSERT_FALSE(vLevel.empty());
    struct SCase
    {
        int m_iLevel;
        const char* m_pFile;
    };
    // The folder number has three digits and the file number two, so 3 gives LVL003\LVL03.KWN and
    // 10 gives LVL010\LVL10.KWN. The second round starts with level 3 loaded, not level 1.
    for (const SCase& r : {SCase{3, "LVL003\\LVL03.KWN"}, SCase{10, "LVL010\\LVL10.KWN"}})
    {
        // Missing: the request is dropped before anything is unloaded.
        const int iBefore = m_pManager->GetLevelNumber();
        m_pManager->SetNextLevel(r.m_iLevel);
        EXPECT_FALSE(m_pManager->ChangeLevel()) << r.m_pFile;
        EXPECT_EQ(-1, m_pManager->GetNextLevel());
        EXPECT_EQ(iBefore, m_pManager->GetLevelNumber());
        EXPECT_TRUE(Loader()->IsLevelLoaded());
        EXPECT_EQ(iBefore, Loader()->GetLevelNumber());
        // Present: loaded under its number, the sector request back to the
        // default.
        WriteFile(r.m_pFile, vLevel);
        m_pManager->SetNextLevel(r.m_iLevel);
        m_pManager->SetNextSector(-2);
        EXPECT_TRUE(m_pManager->ChangeLevel()) << r.m_pFile;
        EXPECT_EQ(r.m_iLevel, m_pManager->GetLevelNumber());
        EXPECT_EQ(r.m_iLevel, Loader()->GetLevelNumber());
        EXPECT_EQ(-1, m_pManager->GetNextLevel());
        EXPECT_EQ(-2, m_pManager->GetNextSector());
    }
    // Nothing pending: nothing happens.
    EXPECT_FALSE(m_pManager->ChangeLevel());
    EXPECT_EQ(10, m_pManager->GetLevelNumber());
    // A damaged level file: no level is loaded and the request is dropped.
    WriteFile("LVL004\\LVL04.KWN", {1, 2, 3});
    // Unlike a missing file, this one exists, so the old level is already gone when reading fails.
    // That leaves the level number at -1 instead of the former 10.
    m_pManager->SetNextLevel(4);
    EXPECT_FALSE(m_pManager->ChangeLevel());
    EXPECT_EQ(-1, m_pManager->GetNextLevel());
    EXPECT_EQ(-1, m_pManager->GetLevelNumber());
    EXPECT_FALSE(Loader()->IsLevelLoaded());
}

TEST_F(IKGameManagerTest, UpdateChangesAPendingLevelOrPassesRunningTimeToTheLevel)
{
    StartSample();
    KCountingLevel oLevel;
    // The real level is kept aside because oLevel ends with this test and the manager must not be
    // left pointing at it.
    IKBaseClass* pOldLevel = m_pManager->GetLevel();
    CKTime oTime;
    // A pending change that fails leaves nothing pending for the next
    // frame (no retry each frame).
    m_pManager->SetNextLevel(7);
    m_pManager->Update(&oTime);
    EXPECT_EQ(-1, m_pManager->GetNextLevel());
    EXPECT_EQ(1, m_pManager->GetLevelNumber());

    // Installed only once no change is pending, so that Update takes the path that hands the time
    // to the level.
    m_pManager->SetLevel(&oLevel);
    const struct
    {
        void (CKTime::*m_pfnState)();
        int m_iUpdates;
    } aCases[] = {{&CKTime::Start, 1}, {&CKTime::Pause, 0}, {&CKTime::Stop, 0}};
    // The same clock goes through the three states in turn. Only a running clock reaches the
    // level, so the counts are 1 after Start, 0 after Pause and 0 after Stop.
    for (const auto& r : aCases)
    {
        oLevel.m_iUpdates = 0;
        (oTime.*r.m_pfnState)();
        m_pManager->Update(&oTime);
        EXPECT_EQ(r.m_iUpdates, oLevel.m_iUpdates) << oTime.GetState();
    }
    // Family 0x12 goes to the level, other messages are not handled.
    EXPECT_EQ(0, m_pManager->OnMessage(0x1202, nullptr));
    EXPECT_EQ(7, m_pManager->OnMessage(0x1203, nullptr));
    EXPECT_EQ(1, m_pManager->OnMessage(0x5300, nullptr));
    m_pManager->SetLevel(pOldLevel);
}

TEST_F(IKGameManagerTest, DeclaringRegistersTheManagerAndThePlayersEachKindAsks)
{
    StartSample();
    KCountingLevel oLevel;
    IKBaseClass* pOldLevel = m_pManager->GetLevel();
    m_pManager->SetLevel(&oLevel);
    IKSavingInterfaces* pOldSaver = oGetLegacyYellowPages()->GetSavingManager();
    KRecordingSaver oSaver;
    oGetLegacyYellowPages()->SetSavingManager(&oSaver);
    // Only player 0 is given a value, so finding 0x55 in player 1 after the loop shows that
    // declaring a progress save copied it, before any record is written.
    m_pManager->GetPlayer(0)->m_uProgressFlags = 0x55;
    struct SCase
    {
        int m_iKind;
        std::vector<int> m_vPlayers; // after the manager; -1 none registered
        int m_iLevelDeclared;
    };
    // An empty list expects the manager alone, while {-1} expects no registration at all. The
    // manager comes first and the players follow in rising order. Only the level kind is also
    // declared to the level.
    const SCase aCases[] = {
        {KSaveLevel, {0, 1, 2, 3, 4, 5}, 1},
        {KSaveGame, {}, 0},
        {KSaveLevelLoc, {-1}, 0},
        {KSaveGlobalLoc, {-1}, 0},
        {KSaveCheckpoint, {0}, 0},
        {KSaveProgress, {1}, 0},
        {KSaveOptions, {}, 0},
        {KSaveIdle, {-1}, 0},
    };
    for (const SCase& r : aCases)
    {
        // Both records are cleared for each kind, since the saver and the level are shared by all
        // the cases.
        oSaver.m_vRegistered.clear();
        oLevel.m_iDeclared = 0;
        // Returns 1 even for the kinds that register nothing, so the result alone does not tell
        // whether anything will be saved.
        EXPECT_EQ(1, m_pManager->DeclareSave(r.m_iKind));
        std::vector<IKBaseClass*> vExpected;
        if (r.m_vPlayers != std::vector<int>{-1})
        {
            vExpected.push_back(m_pManager);
            for (int i : r.m_vPlayers)
                vExpected.push_back(m_pManager->GetPlayer(i));
        }
        EXPECT_EQ(vExpected, oSaver.m_vRegistered) << r.m_iKind;
        EXPECT_EQ(r.m_iLevelDeclared, oLevel.m_iDeclared) << r.m_iKind;
    }
    // The progress declaration kept player 0 in player 1 with the mark.
    EXPECT_EQ(0x55u, m_pManager->GetPlayer(1)->m_uProgressFlags);
    EXPECT_EQ(1, m_pManager->GetPlayer(1)->m_uRestoreMark);
    // Both pointers are put back while oSaver and oLevel still exist, so nothing later reaches a
    // dead object.
    oGetLegacyYellowPages()->SetSavingManager(pOldSaver);
    m_pManager->SetLevel(pOldLevel);
}

TEST_F(IKGameManagerTest, PlayersAreFoundByTheirClassAndRestoredFromTheirSlot)
{
    StartSample();
    EXPECT_EQ(0, m_pManager->GetRestorePlayer());
    IKBaseClass* apTable[6] = {};
    // QueryObject takes the address of the table pointer, so a pointer variable is needed besides
    // the array itself.
    IKBaseClass** ppTable = apTable;
    // Category 12 and class 97 must both match. A wrong class or a wrong category returns false
    // and leaves the table untouched, which the null entries confirm.
    EXPECT_FALSE(m_pManager->QueryObject(12, 100, 6, &ppTable));
    EXPECT_FALSE(m_pManager->QueryObject(4, 97, 6, &ppTable));
    for (IKBaseClass* p : apTable)
        EXPECT_EQ(nullptr, p);
    EXPECT_TRUE(m_pManager->QueryObject(12, 97, 6, &ppTable));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(m_pManager->GetPlayer(i), apTable[i]);

    // The flags 0x10 to 0x15 mark players 0 to 5, so a value found in player 0 tells which player
    // it came from.
    for (int i = 0; i < 6; ++i)
        m_pManager->GetPlayer(i)->m_uProgressFlags = 0x10u + std::uint32_t(i);
    struct SCase
    {
        int m_iRestore, m_iPhase;
        std::uint32_t m_uPlayer0;
    };
    // Slot n restores from player n + 1, and only in phase 5: slot 2 gives 0x13 and slot 0 gives
    // 0x11. Slot 5 would need a seventh player, so it is ignored like the negative slots, and
    // phase 4 restores nothing; player 0 then keeps 0x10.
    const SCase aCases[] = {{2, 5, 0x13}, {0, 5, 0x11}, {-1, 5, 0x10}, {2, 4, 0x10}, {5, 5, 0x10}, {-7, 5, 0x10}};
    for (const SCase& r : aCases)
    {
        // An earlier case may have overwritten player 0, so it gets its own value back first.
        m_pManager->GetPlayer(0)->m_uProgressFlags = 0x10;
        m_pManager->SetRestorePlayer(r.m_iRestore);
        EXPECT_EQ(1, m_pManager->Prepare(r.m_iPhase));
        EXPECT_EQ(r.m_uPlayer0, m_pManager->GetPlayer(0)->m_uProgressFlags) << r.m_iRestore << " " << r.m_iPhase;
    }
    // New game: every player restarts and the save image is cleared.
    m_pManager->GetSaveMemory()->m_pData[100] = 9;
    m_pManager->NewGame();
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(0u, m_pManager->GetPlayer(i)->m_uProgressFlags);
    EXPECT_EQ(0, m_pManager->GetSaveMemory()->m_pData[100]);
    // The zeroed image counts as used over its whole size, not as empty.
    EXPECT_EQ(IKGameManager::SaveMemorySize, m_pManager->GetSaveMemory()->m_iUsed);
    // The cleared image holds no object list to read back.
    m_pManager->SetRestorePlayer(3);
    // The failed load returns 0 and also drops the requested slot, from 3 to -1.
    EXPECT_EQ(0, m_pManager->LoadFromSaveImage());
    EXPECT_EQ(-1, m_pManager->GetRestorePlayer());
}

TEST_F(IKGameManagerTest, TheGameAndSettingsRecordsRoundTrip)
{
    StartSample();
    CLocManager* pLoc = dynamic_cast<CLocManager*>(oGetLegacyYellowPages()->GetLocManager());
    ASSERT_NE(nullptr, pLoc);
    struct SCase
    {
        int m_iKind;
        std::vector<std::uint8_t> m_vBytes;
        int m_iNextLevel, m_iSavedLanguage;
    };
    // A record is one signed 4-byte number with the lowest byte first, so FF FF FF FF is -1 and FE
    // FF FF FF is -2. The game rows come before the settings rows because the saved language is
    // not reset between cases and must still be -1 there.
    const SCase aCases[] = {
        {KSaveGame, {3, 0, 0, 0}, 3, -1},
        {KSaveGame, {0xFF, 0xFF, 0xFF, 0xFF}, -1, -1},
        {KSaveOptions, {1, 0, 0, 0}, -1, 1},
        {KSaveOptions, {0xFE, 0xFF, 0xFF, 0xFF}, -1, -2},
    };
    for (const SCase& r : aCases)
    {
        // Reset for each case, so that the -1 expected by the settings rows shows that loading
        // settings leaves the next level alone.
        m_pManager->SetNextLevel(-1);
        KMemBytes oIn(r.m_vBytes);
        EXPECT_EQ(1, m_pManager->Load(&oIn.m_oFile, r.m_iKind));
        EXPECT_EQ(r.m_iNextLevel, m_pManager->GetNextLevel());
        EXPECT_EQ(r.m_iSavedLanguage, m_pManager->GetSavedLanguage());
        // Cut short: refused, nothing taken.
        KMemBytes oCut({9, 9, 9});
        // Three bytes are one short of the number. A partial read would show up as a changed level
        // or language below.
        EXPECT_EQ(0, m_pManager->Load(&oCut.m_oFile, r.m_iKind));
        EXPECT_EQ(r.m_iNextLevel, m_pManager->GetNextLevel());
        EXPECT_EQ(r.m_iSavedLanguage, m_pManager->GetSavedLanguage());
    }
    // The game record writes the next level; the settings the current
    // language of the localisation manager.
    m_pManager->SetNextLevel(12);
    pLoc->SetSelectedLanguage(1);
    // The next level 12 and the language 1 differ, so writing the wrong field would be noticed. A
    // checkpoint writes no bytes and still succeeds.
    for (const auto& rCase : {std::pair<int, std::vector<std::uint8_t>>{KSaveGame, {12, 0, 0, 0}},
                              std::pair<int, std::vector<std::uint8_t>>{KSaveOptions, {1, 0, 0, 0}},
                              std::pair<int, std::vector<std::uint8_t>>{KSaveCheckpoint, {}}})
    {
        KMemBytes oOut({});
        EXPECT_EQ(1, m_pManager->Save(&oOut.m_oFile, rCase.first));
        EXPECT_EQ(rCase.second, oOut.Used()) << rCase.first;
    }
    m_pManager->SetNextLevel(-1);
    // The level record without a reader: the words name no objects.
    KMemBytes oLevel({0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0});
    // Sixteen bytes are the four words of a level record. Without a reader they are accepted but
    // leave all four objects null.
    EXPECT_EQ(1, m_pManager->Load(&oLevel.m_oFile, KSaveLevel));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(nullptr, m_pManager->GetLevelObject(i));
    KMemBytes oShort({0, 0, 0, 0, 1, 0, 0, 0});
    // Eight bytes hold only two of the four words, so the record is refused.
    EXPECT_EQ(0, m_pManager->Load(&oShort.m_oFile, KSaveLevel));

    // With a reader: the four groups, none for -1; a reference naming
    // something that is no group refuses the record and keeps the groups.
    KTestGroupStandIn oStele, oHeroes, oBonus;
    KCountingLevel oNotAGroup;
    KTableReader oReader;
    oReader.m_vObjects = {{0x104, &oStele}, {0x204, &oHeroes}, {0x304, &oBonus}, {0x40C, &oNotAGroup}};
    KMemBytes oGroups(oLegacyGameManagerLevelData({0x104, 0x204, 0xFFFFFFFFu, 0x304}));
    // The manager resolves references through the reader attached to the file, so it has to be set
    // before Load.
    oGroups.m_oFile.SetReader(&oReader);
    EXPECT_EQ(1, m_pManager->Load(&oGroups.m_oFile, KSaveLevel));
    // The third word, 0xFFFFFFFF, is not in the table, so the object at index 2 is null while its
    // neighbours keep their places.
    const IKBaseClass* apExpected[4] = {&oStele, &oHeroes, nullptr, &oBonus};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(apExpected[i], m_pManager->GetLevelObject(i)) << i;
    KMemBytes oWrong(oLegacyGameManagerLevelData({0x104, 0x40C, 0x104, 0x104}));
    oWrong.m_oFile.SetReader(&oReader);
    EXPECT_EQ(0, m_pManager->Load(&oWrong.m_oFile, KSaveLevel));
    // Index 1 is where the bad word 0x40C stood, so this is the object that would have changed had
    // the record been taken.
    EXPECT_EQ(&oHeroes, m_pManager->GetLevelObject(1));
    // The settings record of the builder.
    KMemBytes oSettings(oLegacyGameManagerSettingsData(4));
    EXPECT_EQ(1, m_pManager->Load(&oSettings.m_oFile, KSaveOptions));
    EXPECT_EQ(4, m_pManager->GetSavedLanguage());
}

TEST_F(IKGameManagerTest, StartGamePicksTheWantedLanguageAndReadsItsTexts)
{
    StartSample();
    CLocManager* pLoc = dynamic_cast<CLocManager*>(oGetLegacyYellowPages()->GetLocManager());
    ASSERT_NE(nullptr, pLoc);
    ASSERT_EQ(2u, pLoc->GetLanguageCount());
    // The second language's identifier is wanted: it is picked and its
    // global texts read; the level change goes on in it.
    pLoc->SetCurrentLanguageCode(pLoc->GetLanguageCode(1));
    // With a level pending, StartGame also performs the change after choosing the language, which
    // the level number checked at the end confirms.
    m_pManager->SetNextLevel(1);
    EXPECT_EQ(1, m_pManager->StartGame());
    EXPECT_EQ(1u, pLoc->GetSelectedLanguage());
    // Checked first because building a string from a null pointer is undefined.
    ASSERT_NE(nullptr, pLoc->GetText(0x40000001));
    EXPECT_EQ(u"Commencer", std::u16string(pLoc->GetText(0x40000001)));
    EXPECT_EQ(1, m_pManager->GetLevelNumber());
    // An identifier no language has: the last language with identifier 1,
    // else the first.
    pLoc->SetCurrentLanguageCode(0x7777);
    // The result 0 says that no language has the wanted identifier. One is still selected, and it
    // must agree with the index the localisation manager works out itself.
    EXPECT_EQ(0, m_pManager->StartGame());
    EXPECT_EQ(pLoc->GetLanguageIndex(), pLoc->GetSelectedLanguage());
}

TEST_F(IKGameManagerTest, TheNewLevelIsEnteredAtTheRequestedSectorAndUnloadingStopsTheLoop)
{
    StartSample();
    // The pointer is used again after the change, so the test relies on the manager keeping the
    // same level object and reloading its content.
    auto* pLevel = dynamic_cast<CKLevel*>(m_pManager->GetLevel());
    ASSERT_NE(nullptr, pLevel);
    // The level's default start sector is the level-wide one.
    EXPECT_EQ(0, pLevel->GetCurrentSector());
    m_pManager->SetNextLevel(1);
    m_pManager->SetNextSector(1);
    ASSERT_TRUE(m_pManager->ChangeLevel());
    EXPECT_EQ(1, pLevel->GetCurrentSector());
    // The sector request is used up by the change, so a later change starts from the default
    // again.
    EXPECT_EQ(-2, m_pManager->GetNextSector());

    // Unloading resumes a paused loop, then stops it.
    CKTime* pTime = KGetGameLoop()->GetTime();
    ASSERT_NE(nullptr, pTime);
    // Pausing first makes the check stronger: the clock must end in Stopped and not stay Paused.
    KGetGameLoop()->Pause();
    ASSERT_EQ(IKTime::Paused, pTime->GetState());
    EXPECT_TRUE(m_pManager->UnloadLevel());
    EXPECT_EQ(IKTime::Stopped, pTime->GetState());
    EXPECT_EQ(-1, m_pManager->GetLevelNumber());
    EXPECT_FALSE(Loader()->IsLevelLoaded());
}

TEST_F(IKGameManagerTest, AfterALevelChangeTheLoopRunsTheNewLevelUnlessItWasStoppedBefore)
{
    StartSample();
    CKTime* pTime = KGetGameLoop()->GetTime();
    ASSERT_NE(nullptr, pTime);
    ASSERT_EQ(IKTime::Running, pTime->GetState());
    // A null entry leaves the loop running. A paused loop runs again after the change, but a
    // stopped one stays stopped, so a level change does not start a loop that was halted on
    // purpose.
    const struct
    {
        void (CKGameLoop::*m_pfnBefore)();
        int m_iAfter;
    } aCases[] = {
        {nullptr, IKTime::Running},
        {&CKGameLoop::Pause, IKTime::Running},
        {&CKGameLoop::Stop, IKTime::Stopped},
    };
    for (const auto& r : aCases)
    {
        // A loop stopped by an earlier case is started again, so that each case begins from a
        // running clock.
        if (pTime->GetState() == IKTime::Stopped)
            KGetGameLoop()->Start();
        if (r.m_pfnBefore)
            (KGetGameLoop()->*r.m_pfnBefore)();
        // Changed from a frame, as a running game changes level.
        m_pManager->SetNextLevel(1);
        // The pending change is carried out whatever state the clock is in; only passing time on
        // to the level depends on it running.
        m_pManager->Update(pTime);
        EXPECT_EQ(1, m_pManager->GetLevelNumber());
        EXPECT_TRUE(Loader()->IsLevelLoaded());
        EXPECT_EQ(r.m_iAfter, pTime->GetState()) << r.m_iAfter;
    }
}

TEST_F(IKGameManagerTest, ALevelThatCannotBeLoadedIsReportedOnTheLegacyErrorChannel)
{
    StartSample();
    // Clears the channel so that an error left from before cannot be taken for this one.
    KClearLegacyError();
    m_pManager->SetNextLevel(3);
    EXPECT_FALSE(m_pManager->ChangeLevel());
    // No file exists for level 3, so opening fails. The three bytes written for level 4 below can
    // be opened but not read as a level, which gives ErrBadFile instead.
    EXPECT_EQ(std::uint32_t(CKLoadingManager::ErrFileNotOpened), KLastLegacyError().m_uCode);
    // The name is the loading manager's own.
    EXPECT_NE(std::string::npos, KLastLegacyError().m_sDetail.find(CKLoadingManager::LevelFileName(3)));
    WriteFile("LVL004\\LVL04.KWN", {1, 2, 3});
    m_pManager->SetNextLevel(4);
    EXPECT_FALSE(m_pManager->ChangeLevel());
    EXPECT_EQ(std::uint32_t(CKLoadingManager::ErrBadFile), KLastLegacyError().m_uCode);
    EXPECT_NE(std::string::npos, KLastLegacyError().m_sDetail.find("LVL004\\LVL04.KWN"));
    // Leaves no error behind for whatever reads the channel next.
    KClearLegacyError();
}
