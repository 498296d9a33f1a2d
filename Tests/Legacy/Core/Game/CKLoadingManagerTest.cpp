/*
 * Builds small game, level and sector files and checks how the loading manager reads, refuses,
 * resolves and releases them. Some tests run a loader of their own over bytes in memory; the
 * others write the files to a folder, start the engine and step it frame by frame. There the
 * position in KTestGameManager picks the sector, a loader thread reads its file, and a later frame
 * activates it. The test classes record their calls and run static hooks, which the tests set for
 * one step and empty again before the captured locals go.
 */
#include "KGameTestHelpers.h"

#include "Legacy/Core/CKCoreManager.h"
#include "Legacy/Core/CKTrcManager.h"
#include "Legacy/Core/Game/CKLevel.h"
#include "Legacy/Core/Game/CKSas.h"
#include "Legacy/Core/Game/CKSector.h"
#include "Legacy/Scene/CLocManager.h"
#include "Legacy/Services/IKService.h"
#include "Tools/LegacyRecords/oLegacyFrameworkRecords.h"
#include "Tools/LegacyRecords/oLegacyCameraRecords.h"
#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"
#include "Tools/LegacyRecords/oLegacyVolumeRecords.h"
#include "Tools/LegacyRecords/oLegacySceneRecords.h"

#include <cstring>
#include <functional>

using KStrings = std::vector<std::string>;

namespace
{
// Each box gives its upper corner first and its lower corner second. East spans x 49 to 51 and
// west x -51 to -49, so the tests reach a sector by setting the position to x 50 or -50.
const oSLegacyBox s_oEast{{51.0f, 1.0f, 1.0f}, {49.0f, -1.0f, -1.0f}};
const oSLegacyBox s_oWest{{-49.0f, 1.0f, 1.0f}, {-51.0f, -1.0f, -1.0f}};
const oSLegacyBox s_oOrigin{{1.0f, 1.0f, 1.0f}, {-1.0f, -1.0f, -1.0f}};

std::vector<std::uint8_t> Value(std::uint32_t a_u)
{
    oCLegacyRecordBuilder o;
    o.U32(a_u);
    return o.Take();
}
// A hook's value followed by the reference of the next hook in its list; oLegacyNoRef ends the
// list. The value is what shows in the recorded calls, as in Hook1.Update for value 1.
std::vector<std::uint8_t> HookData(std::uint32_t a_uValue, std::uint32_t a_uNext)
{
    oCLegacyRecordBuilder o;
    o.U32(a_uValue).U32(a_uNext);
    return o.Take();
}

// A level of four sectors: 1 east of the origin, 2 west (SAS 0 of sector
// 0), 3 without a file; a notified object, a level-wide hook (value 0);
// sector 1 has a hook (value 1), sector 2 a slow object.
std::vector<oSLegacyClassRecords> TestLevelClasses()
{
    // Each row holds category, class, capacity, storage mode, first index and the objects'
    // records. Class 250 has four slots but one record here: slot 0 is the level-wide hook, and
    // slot 1, which sector 1 names as its hook, is filled by that sector's own file. The numbers
    // 20, 21 and 22 in the sector records are events raised when a sector starts loading or is
    // loaded.
    return {
        {0, 1, 0, 0, 0, {oLegacyRunListData({oLegacyRef(1, 3), oLegacyRef(1, 1), oLegacyRef(1, 2)})}},
        {1, 1, 0, 0, 0, {oLegacyLifeServiceData(oLegacyNoRef)}},
        {1, 2, 0, 0, 0, {oLegacyCollisionServiceData({})}},
        {1, 3, 0, 0, 0, {oLegacyCameraServiceData({})}},
        {2, 250, 4, 1, 0, {HookData(0, oLegacyNoRef)}},
        {12, 4, 4, 1, 0,
         {oLegacySectorData(oLegacyNoRef, 0, {oLegacyRef(12, 17, 0)}, oLegacyRef(2, 250, 0), 0xFFFF, 0xFFFF),
          oLegacySectorData(oLegacyNoRef, 1, {oLegacyRef(12, 17, 0)}, oLegacyRef(2, 250, 1), 20, 21),
          oLegacySectorData(oLegacyNoRef, 2, {oLegacyRef(12, 17, 0)}, oLegacyNoRef, 22, 0xFFF8),
          oLegacySectorData(oLegacyNoRef, 3, {}, oLegacyNoRef, 0xFFFF, 0xFFFF)}},
        {12, 5, 0, 0, 0,
         {oLegacyLevelData({oLegacyRef(12, 4, 0), oLegacyRef(12, 4, 1), oLegacyRef(12, 4, 2), oLegacyRef(12, 4, 3)},
                           {oLegacyRef(12, 70, 0)}, {0, 2}, {"Start", std::string(300, 'x')}, 1)}},
        {12, 9, 0, 0, 0, {oLegacyCoreManagerData(oLegacyNoRef, oLegacyNoRef)}},
        {12, 17, 3, 1, 0, {oLegacySasData(1, 2, s_oEast, s_oWest)}},
        {12, 70, 1, 1, 0, {Value(7)}},
        {12, 71, 2, 2, 0, {}},
    };
}

std::vector<std::uint8_t> TestSector1()
{
    // The first index is 1 because slot 0 belongs to the level-wide hook. The object lands in slot
    // 1, the one the level's record of sector 1 refers to.
    return oBuildLegacySectorFile({{2, 250, 0, 1, 1, {HookData(1, oLegacyNoRef)}}});
}
std::vector<std::uint8_t> TestSector2()
{
    return oBuildLegacySectorFile({{12, 71, 0, 2, 0, {{}, {}}}});
}
} // namespace

class CKLoadingManagerTest : public KLegacyGameTest
{
protected:
    // A search by rfind from position 0 can match at the front alone, so this is a prefix test
    // that keeps the order of the calls. With Without it splits a record to which the loader
    // thread and the main thread both add: the order between the two threads is not fixed.
    static KStrings Only(const KStrings& a_rCalls, const char* a_pPrefix)
    {
        KStrings v;
        for (const std::string& r : a_rCalls)
            if (r.rfind(a_pPrefix, 0) == 0)
                v.push_back(r);
        return v;
    }
    static KStrings Without(const KStrings& a_rCalls, const char* a_pPrefix)
    {
        KStrings v;
        for (const std::string& r : a_rCalls)
            if (r.rfind(a_pPrefix, 0) != 0)
                v.push_back(r);
        return v;
    }
    // Writes the test game (the movable game manager) and starts it.
    void StartTestGame()
    {
        // The files have to be there before the engine starts, as the start itself loads level 1,
        // the number given in the game manager's record. The sector files are read later, when
        // their sector is streamed in.
        WriteFile("GAME.KWN", oBuildLegacyGameFile(60, {{12, 60, oLegacyGameManagerData(1)}}));
        WriteFile("LVL001\\LVL01.KWN", oBuildLegacyLevelFile(5, 3, TestLevelClasses()));
        WriteFile("LVL001\\STR01_01.KWN", TestSector1());
        WriteFile("LVL001\\STR01_02.KWN", TestSector2());
        ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
        m_pLevel = dynamic_cast<CKLevel*>(oGetLegacyYellowPages()->GetLevel());
        ASSERT_NE(nullptr, m_pLevel);
        ASSERT_TRUE(Loader()->IsLevelLoaded());
    }
    // Frames until the loader is done, then one more (activation).
    void FrameAndSettle()
    {
        // This frame sees the position and starts the read of a sector. Joining the loader makes
        // the outcome the same on each run, and the second frame does what is left to the main
        // thread: loaded event, activation, hooks. Its result is not checked here.
        ASSERT_TRUE(LegacyFrameStep());
        Loader()->JoinLoader();
        LegacyFrameStep();
    }
    // Belongs to the loaded level, not to the fixture; it must not be used once the level is
    // released or the game stopped.
    CKLevel* m_pLevel = nullptr;
};

TEST_F(CKLoadingManagerTest, ALevelLoadsAndItsReferencesResolve)
{
    StartTestGame();
    CKLoadingManager* pLoader = Loader();
    CKSector* pSector0 = m_pLevel->GetSector(0);
    ASSERT_NE(nullptr, pSector0);
    EXPECT_EQ(4, m_pLevel->GetSectorCount());
    EXPECT_EQ(1, pSector0->m_iSasCount);
    // Sector 0 was given a reference word for its SAS; after the import it holds the pointer that
    // ResolveObjectRef gives for the same word.
    EXPECT_EQ(pLoader->ResolveObjectRef(oLegacyRef(12, 17, 0)), pSector0->m_ppSas[0]);
    EXPECT_TRUE(pSector0->m_uFlags & CKSector::FlagActive);
    EXPECT_EQ(255u, std::strlen(m_pLevel->GetEntryName(1)));
    EXPECT_STREQ("Start", m_pLevel->GetEntryName(0));

    // The index of a reference counts against the class's capacity, not against the objects in the
    // file. Class 4 has four slots, so index 3 is the last that resolves; class 71 has two, so
    // index 1 does and 2 does not, though the level file holds no object of it.
    const struct
    {
        std::uint32_t m_uWord;
        IKBaseClass* m_pExpected;
    } aCases[] = {
        {oLegacyRef(12, 4, 3), m_pLevel->GetSector(3)},
        {oLegacyRef(12, 4, 4), nullptr},           // past the capacity
        {oLegacyRef(12, 5, 9), m_pLevel},          // one storage-mode-0 object: any index
        {oLegacyRef(12, 5, 0x7FFF), m_pLevel},
        {oLegacyRef(12, 4, 0x7FFF), nullptr},
        {oLegacyRef(15, 4, 0), nullptr},           // no such category
        {oLegacyRef(62, 0, 0), nullptr},
        {oLegacyRef(12, 71, 1), pLoader->FindClass(12, 71)->At(1)},
        {oLegacyRef(12, 71, 2), nullptr},
        {oLegacyRef(12, 59, 0), nullptr},          // registered, not in the level
        {oLegacyRef(12, 1999 & 0x7FF, 0), nullptr}, // not registered
        {oLegacyNoRef, nullptr},
        {oLegacyRef(1, 3), oGetLegacyYellowPages()->GetCameraService()},
    };
    for (const auto& rCase : aCases)
        EXPECT_EQ(rCase.m_pExpected, pLoader->ResolveObjectRef(rCase.m_uWord)) << rCase.m_uWord;
    EXPECT_NE(nullptr, pLoader->ResolveObjectRef(oLegacyRef(12, 71, 1)));
}

// Three records in a row: 12 bytes of which KTestNotified keeps the first word, an empty one, and
// a plain one. The third object can get its 9 only if the reader goes to the start of its record,
// whatever the objects before it consumed.
TEST_F(CKLoadingManagerTest, AnObjectReadingLessOrMoreThanItsRecordDoesNotShiftTheNext)
{
    oRestoreLegacyCore();
    CKLoadingManager oLoader;
    oCLegacyRecordBuilder oLong;
    oLong.U32(7).U32(0xAAAAAAAA).U32(0xBBBBBBBB);
    const std::vector<std::uint8_t> vFile =
        oBuildLegacyLevelFile(1, 0, {{12, 70, 3, 1, 0, {oLong.Take(), {}, Value(9)}}});
    KMemBytes oBytes(vFile);
    ASSERT_EQ(1, oLoader.ImportLevelFile(&oBytes.m_oFile, 1));
    const CKLoadingManager::oSClassRecord* pClass = oLoader.FindClass(12, 70);
    ASSERT_NE(nullptr, pClass);
    EXPECT_EQ(7u, static_cast<KTestNotified*>(pClass->At(0))->m_uValue);
    EXPECT_EQ(9u, static_cast<KTestNotified*>(pClass->At(2))->m_uValue);
}

TEST_F(CKLoadingManagerTest, MemoryFilesReadReferencesAsTheManagerResolvesThem)
{
    oRestoreLegacyCore();
    CKLoadingManager oLoader;
    const std::vector<std::uint8_t> vLevel = oBuildLegacyLevelFile(1, 0, {{12, 70, 3, 1, 0, {Value(1), Value(2)}}});
    KMemBytes oLevel(vLevel);
    ASSERT_EQ(1, oLoader.ImportLevelFile(&oLevel.m_oFile, 1));
    // Named, past the class's slots, a class the level does not hold, none,
    // then a word cut short.
    const std::uint32_t aWords[] = {oLegacyRef(12, 70, 2), oLegacyRef(12, 70, 0), oLegacyRef(12, 70, 3),
                                    oLegacyRef(12, 71, 0), oLegacyNoRef};
    oCLegacyRecordBuilder oRecord;
    for (std::uint32_t uWord : aWords)
        oRecord.U32(uWord);
    std::vector<std::uint8_t> vBytes = oRecord.Take();
    vBytes.push_back(0);
    vBytes.push_back(0);
    KMemBytes oBytes(vBytes);
    // The file needs the loader to turn a reference word into an object, so this has to come
    // before the first ReadInt into a pointer.
    oBytes.m_oFile.SetReader(&oLoader);
    for (std::uint32_t uWord : aWords)
    {
        IKBaseClass* pObject = nullptr;
        // The return value counts bytes taken, not objects found: a word that resolves to null
        // still gives 4.
        EXPECT_EQ(4, oBytes.m_oFile.ReadInt(&pObject)) << uWord;
        EXPECT_EQ(oLoader.ResolveObjectRef(uWord), pObject) << uWord;
    }
    EXPECT_NE(nullptr, oLoader.ResolveObjectRef(aWords[0]));
    EXPECT_FALSE(oBytes.m_oFile.HasShortRead());
    IKBaseClass* pCut = oLoader.ResolveObjectRef(aWords[0]);
    EXPECT_EQ(0, oBytes.m_oFile.ReadInt(&pCut));
    EXPECT_EQ(nullptr, pCut);
    EXPECT_TRUE(oBytes.m_oFile.HasShortRead());
    // Arrays stop at the word cut short: it reads as none, the rest is left.
    ASSERT_EQ(0, oBytes.m_oFile.Seek(12, 0));
    oBytes.m_oFile.ClearShortRead();
    IKBaseClass* aObjects[4] = {&oLoader, &oLoader, &oLoader, &oLoader};
    // From offset 12 there are 10 bytes left: two words, both resolving to null, then the half
    // word at offset 20. The result is 8, the third entry becomes null and the fourth keeps its
    // old pointer.
    EXPECT_EQ(8, oBytes.m_oFile.ReadInts(aObjects, 4));
    EXPECT_EQ(nullptr, aObjects[0]);
    EXPECT_EQ(nullptr, aObjects[1]);
    EXPECT_EQ(nullptr, aObjects[2]);
    EXPECT_EQ(&oLoader, aObjects[3]);
    EXPECT_TRUE(oBytes.m_oFile.HasShortRead());
    ASSERT_EQ(0, oBytes.m_oFile.Seek(0, 0));
    EXPECT_EQ(8, oBytes.m_oFile.ReadInts(aObjects, 2));
    EXPECT_EQ(oLoader.ResolveObjectRef(aWords[0]), aObjects[0]);
    EXPECT_EQ(oLoader.ResolveObjectRef(aWords[1]), aObjects[1]);
}

TEST_F(CKLoadingManagerTest, DamagedLevelFilesFailAndLeaveNothing)
{
    oRestoreLegacyCore();
    const std::vector<std::uint8_t> vGood = oBuildLegacyLevelFile(1, 0, {{12, 70, 2, 1, 0, {Value(7)}}});
    // Offsets in the good file: stamp 0, sector count 4, class count 5, the
    // table from 9 (categories 0-11 K = 0: 24 bytes; category 12 K = 71 at 33,
    // class 70's entry at 35 + 70 * 5 = 385), reserved words, then blocks.
    auto With = [&vGood](std::size_t a_uAt, std::vector<std::uint8_t> a_vBytes)
    {
        // Works on a copy and overwrites bytes in place, so the size and the offsets worked out
        // above stay valid. The bytes must fit before the end of the file.
        std::vector<std::uint8_t> v = vGood;
        for (std::size_t i = 0; i < a_vBytes.size(); ++i)
            v[a_uAt + i] = a_vBytes[i];
        return v;
    };
    // 35 + 350 = 385. An entry is 5 bytes, low byte first: capacity at +0, level count at +2,
    // storage mode at +4.
    const std::size_t uEntry = 35 + 70 * 5;
    std::vector<std::uint8_t> vBadEnd = vGood;
    vBadEnd.resize(vBadEnd.size() - 1);
    // The table describes 71 classes, so a class count of 10 is too small, and 0x00FFFFFF cannot
    // fit the file. Setting the capacity to 0 leaves a level count of 1 above it. The entry at 35
    // + 69 * 5 = 380 is that of class 69. The last row writes 65535 into the end offset of the
    // last category but one, since the last two take 6 bytes each.
    const struct
    {
        const char* m_pName;
        std::vector<std::uint8_t> m_vFile;
    } aCases[] = {
        {"empty", {}},
        {"cut in the class table", std::vector<std::uint8_t>(vGood.begin(), vGood.begin() + 100)},
        {"cut in the last object", vBadEnd},
        {"class count beyond the file", With(5, {0xFF, 0xFF, 0xFF, 0x00})},
        {"class count below the table", With(5, {10, 0, 0, 0})},
        {"storage mode 3", With(uEntry + 4, {3})},
        {"storage mode 0 for a class of mode 1", With(uEntry + 4, {0})},
        {"storage mode 2 for a class of mode 1", With(uEntry + 4, {2})},
        {"level count above capacity", With(uEntry, {0, 0})},
        {"objects of an unregistered class", With(35 + 69 * 5, {1, 0, 1, 0, 1})},
        {"end offset past the file", With(vGood.size() - 4 - 4 - 2, {0xFF, 0xFF, 0, 0})},
    };
    for (const auto& rCase : aCases)
    {
        CKLoadingManager oLoader;
        KMemBytes oBytes(rCase.m_vFile);
        KTakeRecordedCalls();
        EXPECT_EQ(CKLoadingManager::ErrBadFile, oLoader.ImportLevelFile(&oBytes.m_oFile, 1)) << rCase.m_pName;
        EXPECT_FALSE(oLoader.IsLevelLoaded()) << rCase.m_pName;
        EXPECT_EQ(nullptr, oLoader.FindClass(12, 70)) << rCase.m_pName;
        EXPECT_EQ(nullptr, oLoader.ResolveObjectRef(oLegacyRef(12, 70))) << rCase.m_pName;
    }
    CKLoadingManager oLoader;
    KMemBytes oBytes(vGood);
    EXPECT_EQ(1, oLoader.ImportLevelFile(&oBytes.m_oFile, 1));
}

TEST_F(CKLoadingManagerTest, WhatTheClassTableClaimsIsBoundedTogetherByTheFileBytes)
{
    oRestoreLegacyCore();
    struct SCase
    {
        const char* m_pName;
        std::vector<oSLegacyClassRecords> m_vClasses;
        bool m_bLoads;
    };
    // A few hundred bytes that claim every slot a class may have: more than
    // the floor of the claim, refused; the same class with a small array
    // loads. Objects found by query (the players, mode 0) of a class the
    // factory does not know are refused before their table is made.
    const SCase aCases[] = {
        {"small array", {{12, 70, 16, 1, 0, {Value(1)}}}, true},
        {"full array", {{12, 70, 65535, 1, 0, {Value(1)}}}, false},
        {"two large arrays", {{12, 70, 30000, 1, 0, {Value(1)}}, {12, 17, 30000, 1, 0, {}}}, false},
        {"found by query, known", {{12, 70, 2, 1, 0, {Value(1)}}, {12, 60, 0, 0, 0, {{}}}}, true},
        {"found by query, unknown", {{12, 70, 2, 1, 0, {Value(1)}}, {12, 69, 0, 0, 0, {{}, {}}}}, false},
    };
    for (const SCase& r : aCases)
    {
        const std::vector<std::uint8_t> vFile = oBuildLegacyLevelFile(1, 0, r.m_vClasses);
        CKLoadingManager oLoader;
        KMemBytes oBytes(vFile);
        EXPECT_EQ(r.m_bLoads ? 1 : CKLoadingManager::ErrBadFile, oLoader.ImportLevelFile(&oBytes.m_oFile, 1)) << r.m_pName;
        EXPECT_EQ(r.m_bLoads, oLoader.IsLevelLoaded()) << r.m_pName;
        EXPECT_LE(oLoader.GetClaimedBytes(), CKLoadingManager::ClassTableClaimLimit(std::int64_t(vFile.size())));
    }
    // The level counts of all classes together, mode 0 included, take 4
    // bytes each of the file: counts that each fit but not together fail.
    std::vector<std::uint8_t> vFile = oBuildLegacyLevelFile(1, 0, {{12, 60, 0, 0, 0, {{}}}, {12, 70, 2, 1, 0, {Value(1)}}});
    // A count that just fits on its own. For a file of 600 bytes it is 149: 149 * 4 = 596 fits,
    // but the two classes together would need 1192.
    const std::uint16_t uEach = std::uint16_t(vFile.size() / 4 - 1);
    // Category 12's entries from 35: class 60 at 35 + 60 * 5, class 70 at
    // 35 + 70 * 5 (capacity, level count, mode).
    for (std::size_t uEntry : {std::size_t(35 + 60 * 5), std::size_t(35 + 70 * 5)})
    {
        // The capacity gets the same number as the level count, low byte first, so the count does
        // not exceed the capacity and the sum over the classes is what fails.
        vFile[uEntry] = std::uint8_t(uEach);
        vFile[uEntry + 1] = std::uint8_t(uEach >> 8);
        vFile[uEntry + 2] = std::uint8_t(uEach);
        vFile[uEntry + 3] = std::uint8_t(uEach >> 8);
    }
    CKLoadingManager oLoader;
    KMemBytes oBytes(vFile);
    EXPECT_EQ(CKLoadingManager::ErrBadFile, oLoader.ImportLevelFile(&oBytes.m_oFile, 1));
    EXPECT_EQ(0u, oLoader.GetClaimedBytes());
}

TEST_F(CKLoadingManagerTest, ReleasingALevelLeavesNoObjectOfItWithTheCoreManager)
{
    // Found by the level-file fuzzer: the core manager kept the group root of
    // a released level and handed it to the next level's reader.
    oRestoreLegacyCore();
    // The core manager's record names the one group object of the level twice, as its group root
    // and as its second reference, so both pointers have to be dropped on release.
    const std::vector<std::uint8_t> vLevel = oBuildLegacyLevelFile(
        1, 0, {{4, 1, 1, 1, 0, {oLegacyGroupData({})}}, {12, 9, 0, 0, 0, {oLegacyCoreManagerData(oLegacyRef(4, 1), oLegacyRef(4, 1))}}});
    CKLoadingManager oLoader;
    KMemBytes oBytes(vLevel);
    ASSERT_EQ(1, oLoader.ImportLevelFile(&oBytes.m_oFile, 1));
    CKCoreManager* pCore = oGetLegacyCoreManager();
    EXPECT_EQ(oLoader.ResolveObjectRef(oLegacyRef(4, 1)), pCore->GetGroupRoot());
    ASSERT_NE(nullptr, pCore->GetGroupRoot());
    oLoader.ReleaseLevelData();
    EXPECT_EQ(nullptr, oLoader.ResolveObjectRef(oLegacyRef(4, 1)));
    EXPECT_EQ(nullptr, pCore->GetGroupRoot());
    EXPECT_EQ(nullptr, pCore->GetSecondRef());
    IKBaseClass* pFound = &oLoader;
    EXPECT_FALSE(oGetLegacyYellowPages()->FindObject(4, 1, 1, &pFound));
}

TEST_F(CKLoadingManagerTest, ClassBlockAndObjectOffsetsAreCheckedAgainstTheirBlocks)
{
    oRestoreLegacyCore();
    // Hand-made level: category 12 with class 70 (capacity 1, one object).
    auto Build = [](std::uint16_t a_uBlocks, std::uint16_t a_uFirst, std::int32_t a_iObjectEndShift)
    {
        oCLegacyRecordBuilder o;
        o.U32(1).U8(0).U32(71);
        for (int i = 0; i < 12; ++i)
            o.U16(0);
        o.U16(71);
        for (int j = 0; j < 70; ++j)
            o.U16(0).U16(0).U8(0);
        o.U16(1).U16(1).U8(1);
        o.U16(0).U16(0);
        o.U32(0).U32(0);
        // The blocks are not in numeric order: category 9 comes right after 0. An empty block is
        // still written, as a count of 0 and an end offset.
        for (int iCategory : {0, 9, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11})
        {
            (void)iCategory;
            o.U16(0);
            const std::size_t u = o.Begin();
            o.End(u);
        }
        // Category, class and object nest: each Begin leaves room for an end offset, filled in
        // when its part is complete, so the ends must be written from the inside out.
        o.U16(a_uBlocks);
        const std::size_t uCategory = o.Begin();
        const std::size_t uClass = o.Begin();
        o.U16(a_uFirst);
        const std::size_t uObject = o.Begin();
        o.U32(5);
        // End offsets count from the start of the file. The object's data is 4 bytes, so a shift
        // of 4 ends it past its class block, and -8 ends it 4 bytes before its data begins.
        o.PatchU32(uObject, std::uint32_t(std::int64_t(o.Size()) + a_iObjectEndShift));
        o.End(uClass);
        o.End(uCategory);
        for (int i = 0; i < 2; ++i)
        {
            o.U16(0);
            const std::size_t u = o.Begin();
            o.End(u);
        }
        return o.Take();
    };
    const struct
    {
        const char* m_pName;
        std::uint16_t m_uBlocks, m_uFirst;
        std::int32_t m_iShift;
        int m_iExpected;
    } aCases[] = {
        {"good", 1, 0, 0, 1},
        {"more blocks than classes", 2, 0, 0, CKLoadingManager::ErrBadFile},
        {"first index not 0", 1, 1, 0, CKLoadingManager::ErrBadFile},
        {"object end past its block", 1, 0, 4, CKLoadingManager::ErrBadFile},
        {"object end before its start", 1, 0, -8, CKLoadingManager::ErrBadFile},
    };
    for (const auto& rCase : aCases)
    {
        CKLoadingManager oLoader;
        KMemBytes oBytes(Build(rCase.m_uBlocks, rCase.m_uFirst, rCase.m_iShift));
        EXPECT_EQ(rCase.m_iExpected, oLoader.ImportLevelFile(&oBytes.m_oFile, 1)) << rCase.m_pName;
    }
}

TEST_F(CKLoadingManagerTest, SectorFilesAreCheckedAgainstTheLevel)
{
    oRestoreLegacyCore();
    const std::vector<std::uint8_t> vLevel = oBuildLegacyLevelFile(
        1, 2, {{12, 70, 3, 1, 0, {Value(1)}}, {12, 71, 2, 2, 0, {}}});
    // The level holds slot 0 of class 70, so a sector may fill slots 1 and 2. First index 1 with
    // two objects ends at 3 and fits; first index 0 would overwrite the level's object, and first
    // index 2 with two objects would need a slot 3.
    const struct
    {
        const char* m_pName;
        std::vector<std::uint8_t> m_vFile;
        bool m_bLoads;
    } aCases[] = {
        // Every category is present with no block but one class.
        {"one class", oBuildLegacySectorFile({{12, 70, 0, 1, 1, {Value(5), Value(6)}}}), true},
        {"shared slots", oBuildLegacySectorFile({{12, 71, 0, 2, 0, {{}, {}}}}), true},
        {"over the level-wide objects", oBuildLegacySectorFile({{12, 70, 0, 1, 0, {Value(5)}}}), false},
        {"past the capacity", oBuildLegacySectorFile({{12, 70, 0, 1, 2, {Value(5), Value(6)}}}), false},
        {"a class the level does not describe", oBuildLegacySectorFile({{12, 90, 0, 1, 0, {{}}}}), false},
        {"cut", std::vector<std::uint8_t>(20, 0), false},
    };
    for (const auto& rCase : aCases)
    {
        CKLoadingManager oLoader;
        KMemBytes oLevelBytes(vLevel);
        ASSERT_EQ(1, oLoader.ImportLevelFile(&oLevelBytes.m_oFile, 1));
        KMemBytes oBytes(rCase.m_vFile);
        KTakeRecordedCalls();
        EXPECT_EQ(rCase.m_bLoads, oLoader.LoadSectorFile(&oBytes.m_oFile, 4)) << rCase.m_pName;
        EXPECT_EQ(rCase.m_bLoads ? CKLoadingManager::SectorLoaded : CKLoadingManager::SectorNotLoaded,
                  oLoader.GetSectorState(4))
            << rCase.m_pName;
        // Singles out the class 70 case: the sector with shared slots loads too but leaves class
        // 70 without sector objects.
        if (rCase.m_bLoads && rCase.m_vFile.size() > 100 && oLoader.FindClass(12, 70)->m_uSectorCount)
        {
            EXPECT_EQ(5u, static_cast<KTestNotified*>(oLoader.FindClass(12, 70)->At(1))->m_uValue);
            EXPECT_EQ(6u, static_cast<KTestNotified*>(oLoader.FindClass(12, 70)->At(2))->m_uValue);
            EXPECT_TRUE(oLoader.UnloadSector(4));
            EXPECT_EQ((KStrings{"Note.Clear", "Note.Clear"}), Calls({"Note"}));
        }
    }
}

// An object's Prepare or Clear that calls back into its loader while the
// loader walks its class tables (unloading a sector or the level, loading a
// sector, importing a level anew) is refused: the walk ends over the tables
// it started on and every object of it is told.
TEST_F(CKLoadingManagerTest, AClearOrPrepareThatCallsBackIntoTheLoaderIsRefused)
{
    oRestoreLegacyCore();
    const std::vector<std::uint8_t> vLevel = oBuildLegacyLevelFile(1, 2, {{12, 70, 3, 1, 0, {Value(1)}}});
    const std::vector<std::uint8_t> vSector = oBuildLegacySectorFile({{12, 70, 0, 1, 1, {Value(5), Value(6)}}});
    enum class EWalk { LevelPrepare, SectorPrepare, SectorClear, LevelClear };
    using KFnCall = std::function<bool(CKLoadingManager&)>;
    const KFnCall fnUnloadSector = [](CKLoadingManager& a_r) { return a_r.UnloadSector(4); };
    const KFnCall fnLoadSector = [&](CKLoadingManager& a_r) {
        KMemBytes oBytes(vSector);
        return a_r.LoadSectorFile(&oBytes.m_oFile, 5);
    };
    const KFnCall fnStartSector = [](CKLoadingManager& a_r) { return a_r.StartSectorLoad(5, true, nullptr, nullptr); };
    const KFnCall fnImport = [&](CKLoadingManager& a_r) {
        KMemBytes oBytes(vLevel);
        return a_r.ImportLevelFile(&oBytes.m_oFile, 1) == 1;
    };
    const KFnCall fnUnloadLevel = [](CKLoadingManager& a_r) { return a_r.UnloadSector(-1); };
    // ReleaseLevelData gives no result to go by, so a level that has gone is taken as acceptance.
    const KFnCall fnRelease = [](CKLoadingManager& a_r) {
        a_r.ReleaseLevelData();
        return !a_r.IsLevelLoaded();
    };
    const struct
    {
        const char* m_pName;
        EWalk m_eWalk;
        KFnCall m_fnCall;
    } aCases[] = {
        {"a level Prepare unloads the level", EWalk::LevelPrepare, fnUnloadLevel},
        {"a level Prepare imports the level anew", EWalk::LevelPrepare, fnImport},
        {"a sector Prepare removes its sector", EWalk::SectorPrepare, fnUnloadSector},
        {"a sector Prepare adds a sector", EWalk::SectorPrepare, fnLoadSector},
        {"a sector Prepare releases the level", EWalk::SectorPrepare, fnRelease},
        {"a sector Clear adds a sector", EWalk::SectorClear, fnStartSector},
        {"a sector Clear unloads the level", EWalk::SectorClear, fnUnloadLevel},
        {"a sector Clear imports the level anew", EWalk::SectorClear, fnImport},
        {"a level Clear unloads the level again", EWalk::LevelClear, fnUnloadLevel},
        {"a level Clear imports the level anew", EWalk::LevelClear, fnImport},
        {"a level Clear releases the level", EWalk::LevelClear, fnRelease},
    };
    for (const auto& rCase : aCases)
    {
        CKLoadingManager oLoader;
        int iHeard = 0;
        int iAccepted = 0;
        // Counts each object told, but calls back from the first one alone. If that call were
        // accepted, the tables under the walk could change before the second object is reached.
        auto fnHook = [&](KTestNotified&) {
            if (iHeard++ == 0 && rCase.m_fnCall(oLoader))
                ++iAccepted;
        };
        const bool bPrepare = rCase.m_eWalk == EWalk::LevelPrepare || rCase.m_eWalk == EWalk::SectorPrepare;
        // The level's Prepare runs inside ImportLevelFile, so the hook goes in before it and out
        // right after; otherwise the sector's Prepare calls would be counted as well.
        if (rCase.m_eWalk == EWalk::LevelPrepare)
            KTestNotified::s_fnOnPrepare = fnHook;
        KMemBytes oLevelBytes(vLevel);
        ASSERT_EQ(1, oLoader.ImportLevelFile(&oLevelBytes.m_oFile, 1)) << rCase.m_pName;
        KTestNotified::s_fnOnPrepare = nullptr;
        if (rCase.m_eWalk == EWalk::SectorPrepare)
            KTestNotified::s_fnOnPrepare = fnHook;
        KMemBytes oSectorBytes(vSector);
        ASSERT_TRUE(oLoader.LoadSectorFile(&oSectorBytes.m_oFile, 4)) << rCase.m_pName;
        KTestNotified::s_fnOnPrepare = nullptr;
        if (!bPrepare)
            KTestNotified::s_fnOnClear = fnHook;
        if (rCase.m_eWalk == EWalk::SectorClear)
            EXPECT_TRUE(oLoader.UnloadSector(4)) << rCase.m_pName;
        if (rCase.m_eWalk == EWalk::LevelClear)
            EXPECT_TRUE(oLoader.UnloadSector(-1)) << rCase.m_pName;
        // The static hook refers to locals of this pass, the loader among them, and has to be
        // empty before they go and the loader's destructor runs.
        KTestNotified::s_fnOnClear = nullptr;
        EXPECT_EQ(0, iAccepted) << rCase.m_pName;
        // Every object of the walk was told: one level-wide, two of the sector.
        const int iWalked = rCase.m_eWalk == EWalk::LevelPrepare ? 1
                            : rCase.m_eWalk == EWalk::LevelClear ? 3
                                                                 : 2;
        EXPECT_EQ(iWalked, iHeard) << rCase.m_pName;
        // A refused callback does not cancel the walk's own work: the level's Clear still ends
        // with no level, while the other cases keep the level's object with its value 1.
        if (rCase.m_eWalk == EWalk::LevelClear)
            EXPECT_FALSE(oLoader.IsLevelLoaded()) << rCase.m_pName;
        else
            EXPECT_EQ(static_cast<KTestNotified*>(oLoader.FindClass(12, 70)->At(0))->m_uValue, 1u) << rCase.m_pName;
        if (bPrepare)
            EXPECT_EQ(CKLoadingManager::SectorLoaded, oLoader.GetSectorState(4)) << rCase.m_pName;
    }
}

// The game manager's update within a frame unloads the level, or changes
// to it anew: the frame goes on over the loop's own modules and the next
// frames run (on no level, or on the new one).
TEST_F(CKLoadingManagerTest, AFrameWhoseGameManagerUnloadsOrChangesTheLevelGoesOn)
{
    const struct
    {
        const char* m_pName;
        bool m_bChange;
    } aCases[] = {{"unload", false}, {"change to the level anew", true}};
    for (const auto& rCase : aCases)
    {
        StartTestGame();
        int iCalls = 0;
        KTestGameManager::s_fnOnUpdate = [&](KTestGameManager& a_rManager) {
            if (iCalls++ != 0)
                return;
            if (rCase.m_bChange)
            {
                a_rManager.SetNextLevel(1);
                EXPECT_TRUE(a_rManager.ChangeLevel()) << rCase.m_pName;
            }
            else
                EXPECT_TRUE(a_rManager.UnloadLevel()) << rCase.m_pName;
        };
        EXPECT_TRUE(LegacyFrameStep()) << rCase.m_pName;
        EXPECT_EQ(rCase.m_bChange, Loader()->IsLevelLoaded()) << rCase.m_pName;
        LegacyFrameStep();
        LegacyFrameStep();
        KTestGameManager::s_fnOnUpdate = nullptr;
        EXPECT_LE(2, iCalls) << rCase.m_pName;
        StopLegacyGame();
    }
}

// Sector 1 with two hooks (1, then 3). A hook's update that leaves the
// sector (its hooks are cleared in place, and the loader may read the next
// sector into the same arrays) or empties its list ends the walk of the
// sector's hooks; the level-wide hooks are still updated.
TEST_F(CKLoadingManagerTest, AHookUpdateThatLeavesOrClearsItsSectorEndsTheWalkOfItsHooks)
{
    // The member m_uWho is the value of the hook that acts, and m_vHooks the updates expected in
    // that frame: sector hooks first, then the level-wide hook 0. When hook 1 leaves or clears the
    // sector, hook 3 is missing; when hook 3 acts, it is the last in its list and nothing is
    // skipped.
    struct SCase
    {
        const char* m_pName;
        std::uint32_t m_uWho;
        bool m_bSwitch; // else the sector is cleared
        KStrings m_vHooks;
    };
    const SCase aCases[] = {
        {"the first leaves the sector", 1, true, {"Hook1.Update", "Hook0.Update"}},
        {"the first clears the sector", 1, false, {"Hook1.Update", "Hook0.Update"}},
        {"the last leaves the sector", 3, true, {"Hook1.Update", "Hook3.Update", "Hook0.Update"}},
        {"a level-wide hook leaves the sector", 0, true, {"Hook1.Update", "Hook3.Update", "Hook0.Update"}},
    };
    for (const SCase& rCase : aCases)
    {
        StartTestGame();
        // Replacing the file after the start is in time, as sector 1 has not been read yet. The
        // first hook goes to slot 1 and names slot 2, where the second one lands.
        WriteFile("LVL001\\STR01_01.KWN",
                  oBuildLegacySectorFile({{2, 250, 0, 2, 1, {HookData(1, oLegacyRef(2, 250, 2)), HookData(3, oLegacyNoRef)}}}));
        KTestGameManager::s_oPosition = KV3d{50.0f, 0.0f, 0.0f};
        FrameAndSettle();
        ASSERT_EQ(1, m_pLevel->GetCurrentSector()) << rCase.m_pName;
        Calls();
        bool bDone = false;
        KTestHook::s_fnOnUpdate = [&](KTestHook& a_rHook) {
            if (bDone || a_rHook.m_uValue != rCase.m_uWho)
                return;
            bDone = true;
            if (rCase.m_bSwitch)
                m_pLevel->SwitchToSector(2, false);
            else
                m_pLevel->GetSector(1)->Clear();
        };
        ASSERT_TRUE(LegacyFrameStep());
        Loader()->JoinLoader();
        KTestHook::s_fnOnUpdate = nullptr;
        EXPECT_TRUE(bDone) << rCase.m_pName;
        EXPECT_EQ(rCase.m_vHooks, Only(Calls(), "Hook")) << rCase.m_pName;
        StopLegacyGame();
    }
}

TEST_F(CKLoadingManagerTest, SectorLoadsAreRefusedOutOfRangeOrWhenNotUnloaded)
{
    StartTestGame();
    CKLoadingManager* pLoader = Loader();
    // Static because Heard captures nothing and so can be passed as a plain function; cleared
    // because it outlives a run of the test.
    static std::vector<std::pair<int, bool>> s_vHeard;
    s_vHeard.clear();
    auto Heard = [](void*, int a_iFile, bool a_bResult) { s_vHeard.emplace_back(a_iFile, a_bResult); };
    EXPECT_FALSE(pLoader->StartSectorLoad(-1, true, nullptr, Heard));
    EXPECT_FALSE(pLoader->StartSectorLoad(127, true, nullptr, Heard));
    // With true the file is read before the call returns, hence the check of the state right away.
    EXPECT_TRUE(pLoader->StartSectorLoad(1, true, nullptr, Heard));
    EXPECT_EQ(CKLoadingManager::SectorLoaded, pLoader->GetSectorState(1));
    // State 1, and a current sector: refused.
    EXPECT_FALSE(pLoader->StartSectorLoad(1, true, nullptr, Heard));
    EXPECT_FALSE(pLoader->StartSectorLoad(2, true, nullptr, Heard));
    EXPECT_TRUE(pLoader->UnloadSector(1));
    EXPECT_EQ(CKLoadingManager::SectorNotLoaded, pLoader->GetSectorState(1));
    // A loader thread that cannot start: the read completes false at once.
    CKLoadingManager::s_bRefuseLoaderThread = true;
    // The start counts as accepted, and the failure comes through the callback as {2, false}. The
    // sector is back at not loaded, so the next start of sector 2 is taken.
    const bool bStarted = pLoader->StartSectorLoad(2, false, nullptr, Heard);
    CKLoadingManager::s_bRefuseLoaderThread = false;
    EXPECT_TRUE(bStarted);
    EXPECT_EQ(CKLoadingManager::SectorNotLoaded, pLoader->GetSectorState(2));
    // Two asynchronous reads in a row: the second waits for the first
    // thread and is not dropped.
    EXPECT_TRUE(pLoader->StartSectorLoad(2, false, nullptr, Heard));
    // Waits for the read to finish without joining the thread, which leaves the finished thread to
    // the next StartSectorLoad.
    while (pLoader->IsReadInFlight())
        std::this_thread::yield();
    EXPECT_TRUE(pLoader->UnloadSector(2));
    EXPECT_TRUE(pLoader->StartSectorLoad(1, false, nullptr, Heard));
    pLoader->JoinLoader();
    EXPECT_EQ(CKLoadingManager::SectorLoaded, pLoader->GetSectorState(1));
    // Of the eight starts, four are refused and leave no entry. The others are, in order, the
    // synchronous read of 1, the thread that could not start, and the two asynchronous reads.
    EXPECT_EQ((std::vector<std::pair<int, bool>>{{1, true}, {2, false}, {2, true}, {1, true}}), s_vHeard);
}

TEST_F(CKLoadingManagerTest, SectorsStreamByBoxAndTellTheirObjects)
{
    StartTestGame();
    EXPECT_EQ(0, m_pLevel->GetCurrentSector());
    KTestGameManager::s_oPosition = KV3d{50.0f, 0.0f, 0.0f};
    Calls();
    FrameAndSettle();
    EXPECT_EQ(1, m_pLevel->GetCurrentSector());
    // The loader thread tells the game layer; the main thread raises the
    // events, activates the sector and updates its hooks from the next frame.
    KStrings vCalls = Calls({"Layer", "Service5", "Note", "Hook"});
    EXPECT_EQ((KStrings{"Layer.CurrentSector(1)"}), Only(vCalls, "Layer"));
    // First frame: event 20 as the read starts, then the level-wide hook alone. Second frame:
    // event 21, message 4610 with sector 1 on activation, then hook 1 ahead of hook 0. A
    // Hook1.Update before event 21 would mean that a sector not yet activated was updated.
    EXPECT_EQ((KStrings{"Service5.Raise(20)", "Hook0.Update", "Service5.Raise(21)", "Note.4610(1)",
                        "Hook1.Update", "Hook0.Update"}),
              Without(vCalls, "Layer"));
    CKSector* pSector1 = m_pLevel->GetSector(1);
    EXPECT_TRUE(pSector1->m_uFlags & CKSector::FlagActive);

    // West: sector 1 is told, cleared and left; sector 2 streams in (its
    // loaded event 0xFFF8 is past the events and not raised).
    KTestGameManager::s_oPosition = KV3d{-50.0f, 0.0f, 0.0f};
    FrameAndSettle();
    EXPECT_EQ(2, m_pLevel->GetCurrentSector());
    vCalls = Calls({"Layer", "Service5", "Note", "Hook"});
    // Leaving goes by way of sector 0: the layer hears 0 as sector 1 is left, and 2 once the new
    // one is read.
    EXPECT_EQ((KStrings{"Layer.CurrentSector(0)", "Layer.CurrentSector(2)"}), Only(vCalls, "Layer"));
    // Message 4611 with sector 1 comes first, as the sector is told before it is cleared. Hook 1
    // no longer appears, even in the first frame, because the sector is left before the hooks are
    // updated.
    EXPECT_EQ((KStrings{"Note.4611(1)", "Service5.Raise(22)", "Hook0.Update", "Note.4610(2)", "Hook0.Update"}),
              Without(vCalls, "Layer"));
    EXPECT_FALSE(pSector1->m_uFlags & CKSector::FlagActive);
    EXPECT_EQ(CKLoadingManager::SectorNotLoaded, Loader()->GetSectorState(1));
    EXPECT_EQ(CKLoadingManager::SectorLoaded, Loader()->GetSectorState(2));
}

TEST_F(CKLoadingManagerTest, ASwitchAbortsASectorStillBeingRead)
{
    StartTestGame();
    // Makes the read of a slow object wait, so that the test can act in the middle of a sector
    // read.
    KTestSlowObject::s_bBlock = true;
    KTestGameManager::s_oPosition = KV3d{-50.0f, 0.0f, 0.0f};
    ASSERT_TRUE(LegacyFrameStep());
    // Past this loop the loader thread has entered an object's read; without it the state checked
    // below would depend on how fast the thread is.
    while (!KTestSlowObject::s_bEntered)
        std::this_thread::yield();
    EXPECT_EQ(CKLoadingManager::SectorReading, Loader()->GetSectorState(2));
    Calls();
    // East while sector 2 is read: the read is aborted, its one object read
    // is cleared (not the second), and sector 1 streams instead.
    KTestGameManager::s_oPosition = KV3d{50.0f, 0.0f, 0.0f};
    FrameAndSettle();
    EXPECT_EQ(1, m_pLevel->GetCurrentSector());
    EXPECT_EQ(CKLoadingManager::SectorNotLoaded, Loader()->GetSectorState(2));
    // One slow object was read before the abort took effect: exactly it is
    // cleared, not the second.
    EXPECT_EQ((KStrings{"Slow.Clear", "Layer.CurrentSector(1)"}), Calls({"Slow", "Layer"}));
    EXPECT_EQ(0u, Loader()->FindClass(12, 71)->m_uSectorRead);
}

TEST_F(CKLoadingManagerTest, AWaitedSwitchToASectorThatCannotBeReadEndsOnSectorZero)
{
    StartTestGame();
    ASSERT_TRUE(LegacyFrameStep());
    // Sector 3 has no file: the waiting switch (bits 5-7 = 1) completes once
    // the read has failed, and the legacy frames go on.
    EXPECT_EQ(0, m_pLevel->OnMessage(0x1200 | (1 << 5) | 3, nullptr));
    // The word sent is 0x1223: switch, wait, sector 3. Joining makes sure that the read has failed
    // before the frames are counted.
    Loader()->JoinLoader();
    int iFrames = 0;
    // LegacyFrameStep returns false while the waiting call is pending. The bound of 10 turns a
    // wait that does not end into a failed check instead of a hang.
    while (!LegacyFrameStep() && iFrames < 10)
        ++iFrames;
    EXPECT_LT(iFrames, 10);
    EXPECT_EQ(0, m_pLevel->GetCurrentSector());
    EXPECT_FALSE(KGetGameLoop()->GetTrcManager()->HasPending());
}

TEST_F(CKLoadingManagerTest, LocalisationFilesLoadTheirRecordsWithTheirKind)
{
    WriteSample();
    ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
    // The game's start read the global localisation (kind 3): the texts of
    // language 0.
    const CLocManager* pLoc = dynamic_cast<const CLocManager*>(oGetLegacyYellowPages()->GetLocManager());
    ASSERT_NE(nullptr, pLoc);
    EXPECT_EQ(std::u16string(u"Start"), pLoc->GetText(0x40000001));
    EXPECT_EQ(std::u16string(u"The bridge"), pLoc->GetText(0));
    // The level file (kind 2) holds nothing of the manager: its texts stay.
    EXPECT_EQ(1, Loader()->ReadLocalisationFile(0, KSaveLevelLoc, 1));
    EXPECT_EQ(std::u16string(u"Start"), pLoc->GetText(0x40000001));
    // Language 2 and level 2 have no file; KSaveGame and language -1 lead to no localisation file
    // either, and end with the same error rather than one of their own.
    const struct
    {
        int m_iLanguage, m_iKind, m_iLevel, m_iExpected;
    } aCases[] = {
        {0, KSaveGlobalLoc, 0, 1},
        {2, KSaveGlobalLoc, 0, CKLoadingManager::ErrFileNotOpened},
        {0, KSaveLevelLoc, 2, CKLoadingManager::ErrFileNotOpened},
        {0, KSaveGame, 1, CKLoadingManager::ErrFileNotOpened},
        {-1, KSaveLevelLoc, 1, CKLoadingManager::ErrFileNotOpened},
    };
    for (const auto& rCase : aCases)
        EXPECT_EQ(rCase.m_iExpected, Loader()->ReadLocalisationFile(rCase.m_iLanguage, rCase.m_iKind, rCase.m_iLevel));
    // A damaged file fails with the reading error.
    WriteFile("LVL001\\00LLOC01.KWN", {5, 0, 0, 0, 12, 0});
    // The path just written is the one made from language 0, kind KSaveLevelLoc and level 1. The
    // file can be opened, so the error is ErrBadFile and not ErrFileNotOpened.
    EXPECT_EQ(CKLoadingManager::ErrBadFile, Loader()->ReadLocalisationFile(0, KSaveLevelLoc, 1));
}

TEST_F(CKLoadingManagerTest, ADamagedGameFileLeavesTheRunningGameManager)
{
    StartTestGame();
    IKBaseClass* pRunning = oGetLegacyYellowPages()->GetGameManager();
    ASSERT_NE(nullptr, pRunning);
    const std::vector<std::uint8_t> vGame = oBuildLegacyGameFile(60, {{12, 60, oLegacyGameManagerData(1)}});
    std::vector<std::vector<std::uint8_t>> vDamaged;
    // Every cut past the header, and counts and end offsets out of range.
    for (std::size_t u = 8; u < vGame.size(); ++u)
        vDamaged.emplace_back(vGame.begin(), vGame.begin() + std::ptrdiff_t(u));
    // Offsets 0 and 3 are the low and the high byte of the first word, 16 and 19 those of the word
    // at 16. {3, 0x80} sets the top bit, which makes the word negative if read as signed.
    for (const std::pair<std::size_t, std::uint8_t>& rByte :
         {std::pair<std::size_t, std::uint8_t>{0, 2}, {0, 0xFF}, {3, 0x80}, {16, 0xFF}, {16, 0}, {19, 0x7F}})
    {
        std::vector<std::uint8_t> v = vGame;
        v[rByte.first] = rByte.second;
        vDamaged.push_back(v);
    }
    for (const std::vector<std::uint8_t>& rBytes : vDamaged)
    {
        KMemBytes oFile(rBytes);
        EXPECT_EQ(CKLoadingManager::ErrBadFile, Loader()->ReadGameFileFrom(&oFile.m_oFile)) << rBytes.size();
        EXPECT_EQ(pRunning, oGetLegacyYellowPages()->GetGameManager()) << rBytes.size();
        EXPECT_EQ(pRunning, KGetGameLoop()->GetGameManager()) << rBytes.size();
    }
    // The whole file still replaces it.
    KMemBytes oGood(vGame);
    EXPECT_EQ(1, Loader()->ReadGameFileFrom(&oGood.m_oFile));
    EXPECT_NE(nullptr, oGetLegacyYellowPages()->GetGameManager());
    // The old pointer is not compared here, as that manager has been replaced. What counts is that
    // the registry and the game loop name the same new one.
    EXPECT_EQ(oGetLegacyYellowPages()->GetGameManager(), KGetGameLoop()->GetGameManager());
}

TEST_F(CKLoadingManagerTest, LevelMessagesOutsideTheSwitchesAreNotHandled)
{
    StartTestGame();
    // A result of 1 means not handled, 0 handled. 0x1243 has 2 in bits 5 to 7, which is not one of
    // the switches, and 0x1301 lies outside the 0x1200 range.
    EXPECT_EQ(1, m_pLevel->OnMessage(0x1243, nullptr));
    EXPECT_EQ(1, m_pLevel->OnMessage(0x1301, nullptr));
    // A switch to the current sector or to one out of range does nothing.
    EXPECT_EQ(0, m_pLevel->OnMessage(0x1200, nullptr));
    EXPECT_EQ(0, m_pLevel->OnMessage(0x1200 | 9, nullptr));
    EXPECT_EQ(CKLevel::NoSector, m_pLevel->GetRequestedSector());
}

// Runs on a bare sector and two SAS entries, with no game. FindSasTarget goes through the list
// from its end and, within an entry, tries box A before box B; the first hit gives that box's
// sector.
TEST(CKSector, TheSasListFindsTheTargetLastEntryFirstBoxAFirst)
{
    CKSas oFirst, oSecond;
    const float aAround[6] = {1, 1, 1, -1, -1, -1};
    const float aFar[6] = {11, 11, 11, 9, 9, 9};
    auto Set = [](CKSas& a_rSas, int a_iA, int a_iB, const float (&a_rBoxA)[6], const float (&a_rBoxB)[6])
    {
        a_rSas.m_iSectorA = a_iA;
        a_rSas.m_iSectorB = a_iB;
        std::memcpy(a_rSas.m_aBoxA, a_rBoxA, sizeof(a_rSas.m_aBoxA));
        std::memcpy(a_rSas.m_aBoxB, a_rBoxB, sizeof(a_rSas.m_aBoxB));
    };
    Set(oFirst, 1, 2, aAround, aFar);
    Set(oSecond, 3, 4, aFar, aAround);
    CKSas* aList[2] = {&oFirst, &oSecond};
    CKSector oSector;
    oSector.m_ppSas = aList;
    oSector.m_iSasCount = 2;
    // The origin lies in box A of the first entry (sector 1) and box B of the second (sector 4),
    // and 4 comes out. The point (10, 10, 10) lies in the first's box B (sector 2) and the
    // second's box A (sector 3), and 3 comes out.
    const struct
    {
        KV3d m_oPoint;
        int m_iExpected;
    } aCases[] = {
        {{0, 0, 0}, 4},   // both hold it: the later entry wins
        {{10, 10, 10}, 3}, // box A of the later entry
        {{1, 1, 1}, 4},    // faces are inside
        {{5, 5, 5}, CKSector::NoSector},
    };
    for (const auto& rCase : aCases)
        EXPECT_EQ(rCase.m_iExpected, oSector.FindSasTarget(rCase.m_oPoint));
    // Box A before box B within one entry.
    Set(oSecond, 3, 4, aAround, aAround);
    EXPECT_EQ(3, oSector.FindSasTarget(KV3d{0, 0, 0}));
    // The list is a local array of the test; it is taken away from the sector before the sector's
    // destructor runs.
    oSector.m_ppSas = nullptr;
    oSector.m_iSasCount = 0;
}
