/*
 * Exercises the file system manager against real files in a scratch folder, and against a one-slot
 * system that is only registered and looked up. The fixture starts each test with a fresh manager
 * and routes error codes into a shared vector, so a test can see what a failing call reported as
 * well as what it returned. Files are prepared and checked through standard streams, independently
 * of the code under test. Asynchronous work is followed through the slot's state, which the tests
 * move on by syncing or by asking for the status.
 */
#include "Legacy/Graphics/Textures/GfxFileSystem.h"

#include "GfxTestEngine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// At namespace scope because the error callback gets only a code, with no data pointer to reach
// the fixture.
std::vector<std::int32_t> s_viGfxFsErrors;
void GfxFsRecordError(std::int32_t a_iCode)
{
    s_viGfxFsErrors.push_back(a_iCode);
}

// A started engine, a fresh manager with the system file system as default,
// and a scratch folder.
class GfxFileSystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_oEngine.Started());
        GfxFsManagerInit();
        // Emptied before the callback is installed, so codes left by an earlier test are not
        // counted.
        s_viGfxFsErrors.clear();
        GfxFsSetErrorCallback(1, &GfxFsRecordError);
        m_pSystem = GfxWin32FsCreate();
        ASSERT_NE(nullptr, m_pSystem);
        ASSERT_EQ(1, GfxFsRegister(m_pSystem));
        GfxFsUseWin32AsDefault();
        // The process id keeps parallel runs apart and the test name keeps tests of one run apart.
        m_oFolder = std::filesystem::temp_directory_path() / ("GfxFs-" + std::to_string(::getpid()) + "-"
                                                              + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_oFolder);
    }
    void TearDown() override
    {
        // Comes before the folder is removed, since shutting down closes files a test left open.
        // After the shutdown test this is a second call, so it must also work on a manager that is
        // already down.
        GfxFsManagerShutdown();
        std::error_code oError;
        // The error_code overload reports failure without throwing, so a leftover folder does not
        // fail the test.
        std::filesystem::remove_all(m_oFolder, oError);
    }
    std::string Path(const std::string& a_sName) const { return (m_oFolder / a_sName).string(); }
    void Write(const std::string& a_sName, const std::string& a_sBytes) const
    {
        // The temporary stream closes at the end of the statement, so the bytes are written before
        // the test opens the file. Binary mode keeps "\r\n" as given.
        std::ofstream(Path(a_sName), std::ios::binary) << a_sBytes;
    }
    std::string Read(const std::string& a_sName) const
    {
        std::ifstream oIn(Path(a_sName), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(oIn), {});
    }

    // Built before SetUp and destroyed after TearDown, so the engine outlives the manager's
    // shutdown.
    GfxStartedEngine m_oEngine;
    GfxFileSystem* m_pSystem = nullptr;
    std::filesystem::path m_oFolder;
};

// A file system of the caller's with one slot and a prefix.
GfxFsFile s_oGfxPrefixSlot;
// Ignores which system asks, so every system made below shares the one slot. Index 0 alone
// answers, matching the count of 1 the tests pass to GfxFsSetup.
GfxFsFile* GfxPrefixSlot(GfxFileSystem*, std::int32_t a_iIndex)
{
    return a_iIndex == 0 ? &s_oGfxPrefixSlot : nullptr;
}
// Name and prefix come later, from GfxFsSetup. The manager lists a system by address, so the
// caller's copy must live until it is unregistered.
GfxFileSystem GfxMakePrefixSystem()
{
    GfxFileSystem oSystem{};
    oSystem.m_uCallerRecord = 1;
    oSystem.m_pfnGetSlot = &GfxPrefixSlot;
    return oSystem;
}
} // namespace

TEST(GfxFsModeFlags, ModeTextsGiveTheirFlags)
{
    struct SCase
    {
        const char* m_pMode;
        std::uint32_t m_uFlags;
    };
    // "r+" and "a+" share 0xB, which is why WritesTruncateOrAppendByTheirMode finds an "r+" file
    // positioned at its end. An unknown or empty mode gives 0, no flags.
    const SCase aCases[] = {{"r", 0x1}, {"rb", 0x1}, {"r+", 0xB}, {"w", 0x6}, {"wb", 0x6},  {"w+", 0x7},
                            {"a", 0xA}, {"ab", 0xE}, {"a+", 0xB}, {"x", 0},   {"", 0}};
    for (const SCase& rCase : aCases)
        EXPECT_EQ(rCase.m_uFlags, GfxFsModeFlags(rCase.m_pMode)) << rCase.m_pMode;
}

TEST_F(GfxFileSystemTest, PathsFindTheFileSystemOfTheirPrefixIgnoringCase)
{
    GfxFileSystem oSystem = GfxMakePrefixSystem();
    ASSERT_EQ(1, GfxFsSetup(&oSystem, 1, "zid", "ZID:"));
    ASSERT_EQ(1, GfxFsRegister(&oSystem));
    struct SCase
    {
        const char* m_pPath;
        GfxFileSystem* m_pExpected;
    };
    // The text up to the first colon decides: "zid:x:y" offers "zid:" and matches, while
    // "c:zid:file" offers "c:" and falls to the default system, as does a path with no colon.
    const SCase aCases[] = {
        {"zid:file", &oSystem},   {"ZiD:dir\\file", &oSystem}, {"zid:x:y", &oSystem},
        {"c:zid:file", m_pSystem}, {"other:file", m_pSystem},    {"plain", m_pSystem},
    };
    for (const SCase& rCase : aCases)
        EXPECT_EQ(rCase.m_pExpected, GfxFsFindForPath(rCase.m_pPath)) << rCase.m_pPath;
    // A prefix holding a colon is matched on the path's second colon.
    ASSERT_EQ(1, GfxFsSetPrefix(&oSystem, "AB:CD:"));
    EXPECT_EQ(&oSystem, GfxFsFindForPath("ab:cd:file"));
    EXPECT_EQ(m_pSystem, GfxFsFindForPath("ab:file"));
    ASSERT_EQ(1, GfxFsSetPrefix(&oSystem, "ZID:"));
    EXPECT_EQ(&oSystem, GfxFsFindByPrefix("zId:"));
    EXPECT_EQ(&oSystem, GfxFsFindByName("zid"));
    // Same prefix in another case is refused.
    EXPECT_EQ(7, GfxFsSetPrefix(m_pSystem, "ZID:"));
    // Taken off by hand because oSystem is a local that is gone before TearDown shuts the manager
    // down.
    GfxFsUnregister(&oSystem);
    EXPECT_EQ(nullptr, GfxFsFindByName("zid"));
    EXPECT_EQ(GfxFsErrNotFound, s_viGfxFsErrors.back());
}

TEST_F(GfxFileSystemTest, AThirdFileSystemIsRefused)
{
    GfxFileSystem oSecond = GfxMakePrefixSystem();
    ASSERT_EQ(1, GfxFsSetup(&oSecond, 1, "two", "TWO:"));
    ASSERT_EQ(1, GfxFsRegister(&oSecond));
    // The fixture's system and oSecond already fill both places. oThird never gets listed, so it
    // needs no unregistering.
    GfxFileSystem oThird = GfxMakePrefixSystem();
    EXPECT_EQ(2, GfxFsSetup(&oThird, 1, "three", "THR:"));
    EXPECT_EQ(0, GfxFsRegister(&oThird));
    ASSERT_FALSE(s_viGfxFsErrors.empty());
    EXPECT_EQ(GfxFsErrTooMany, s_viGfxFsErrors.back());
    EXPECT_EQ(0, GfxFsHasRoom());
    GfxFsUnregister(&oSecond);
    EXPECT_EQ(1, GfxFsHasRoom());
}

TEST_F(GfxFileSystemTest, AFourthOpenOfThreeSlotsFailsWithNoFreeSlot)
{
    Write("a", "1");
    GfxFsFile* apFiles[3];
    for (GfxFsFile*& rpFile : apFiles)
    {
        rpFile = GfxFsOpenMode(Path("a").c_str(), "rb");
        ASSERT_NE(nullptr, rpFile);
    }
    // Cleared so that the size check below proves one failed open makes exactly one report.
    s_viGfxFsErrors.clear();
    EXPECT_EQ(nullptr, GfxFsOpenMode(Path("a").c_str(), "rb"));
    EXPECT_EQ(GfxFsErrNoSlot, GfxFsGetLastSystemError());
    ASSERT_EQ(1u, s_viGfxFsErrors.size());
    EXPECT_EQ(GfxFsErrNoSlot, s_viGfxFsErrors[0]);
    GfxFsClose(apFiles[1]);
    // The handle is the slot's own address, so reopening after closing the middle file gives the
    // same pointer. All three entries are then open again for the closing loop.
    EXPECT_EQ(apFiles[1], GfxFsOpenMode(Path("a").c_str(), "rb"));
    for (GfxFsFile* pFile : apFiles)
        GfxFsClose(pFile);
}

TEST_F(GfxFileSystemTest, WritesTruncateOrAppendByTheirMode)
{
    Write("f", "abcdef");
    GfxFsFile* pPlus = GfxFsOpenMode(Path("f").c_str(), "r+");
    ASSERT_NE(nullptr, pPlus);
    EXPECT_EQ(6u, GfxFsGetPosition(pPlus)); // the append bit starts at the end
    EXPECT_EQ(2u, GfxFsWrite(pPlus, "gh", 2));
    GfxFsClose(pPlus);
    EXPECT_EQ("abcdefgh", Read("f"));

    GfxFsFile* pWrite = GfxFsOpenMode(Path("f").c_str(), "wb");
    ASSERT_NE(nullptr, pWrite);
    // The count leaves out the terminator: "x" gives 1 and an empty text gives 0.
    EXPECT_EQ(1u, GfxFsWriteText("x", pWrite));
    EXPECT_EQ(0u, GfxFsWriteText("", pWrite));
    GfxFsClose(pWrite);
    EXPECT_EQ("x", Read("f"));
}

TEST_F(GfxFileSystemTest, ReadLineDropsTheCarriageReturnAndStopsAfterTheLineFeed)
{
    Write("lines", std::string("ab\r\ncd", 6));
    GfxFsFile* pFile = GfxFsOpenMode(Path("lines").c_str(), "rb");
    ASSERT_NE(nullptr, pFile);
    char acLine[16];
    ASSERT_NE(nullptr, GfxFsReadLine(acLine, sizeof(acLine), pFile));
    EXPECT_STREQ("ab\n", acLine);
    // Four bytes are consumed for a three-character line, as the dropped carriage return still
    // counts: a, b, CR, LF.
    EXPECT_EQ(4u, GfxFsGetPosition(pFile));
    ASSERT_NE(nullptr, GfxFsReadLine(acLine, sizeof(acLine), pFile));
    // The last line has no line feed and is returned as it stands; only the call after it gives
    // null.
    EXPECT_STREQ("cd", acLine);
    EXPECT_EQ(nullptr, GfxFsReadLine(acLine, sizeof(acLine), pFile));
    EXPECT_TRUE(GfxFsAtEnd(pFile));
    GfxFsClose(pFile);
}

TEST_F(GfxFileSystemTest, ReadLineEndsAtTheFirstLineFeedAndKeepsALoneCarriageReturn)
{
    // A carriage return is dropped only right before a line feed. "a\rb\n" keeps its own and ends
    // at 4, "cd\r\n" loses it and ends at 8, and the final one, with nothing after it, is a line
    // ending at 9.
    Write("lines", std::string("a\rb\ncd\r\n\r", 9));
    GfxFsFile* pFile = GfxFsOpenMode(Path("lines").c_str(), "rb");
    ASSERT_NE(nullptr, pFile);
    char acLine[16];
    const struct
    {
        const char* m_pLine;
        std::uint64_t m_uPosition;
    } aExpected[] = {{"a\rb\n", 4}, {"cd\n", 8}, {"\r", 9}};
    for (const auto& oExpected : aExpected)
    {
        ASSERT_NE(nullptr, GfxFsReadLine(acLine, sizeof(acLine), pFile)) << oExpected.m_pLine;
        EXPECT_STREQ(oExpected.m_pLine, acLine);
        EXPECT_EQ(oExpected.m_uPosition, GfxFsGetPosition(pFile));
    }
    EXPECT_EQ(nullptr, GfxFsReadLine(acLine, sizeof(acLine), pFile));
    GfxFsClose(pFile);
}

TEST_F(GfxFileSystemTest, MissingFilesAndLongPaths)
{
    // Synchronous: open fails and the slot stays free.
    EXPECT_EQ(nullptr, GfxFsOpenMode(Path("missing").c_str(), "rb"));
    EXPECT_FALSE(GfxFsFileExists(Path("missing").c_str()));
    EXPECT_EQ(0, GfxFsCanOpen(m_pSystem, Path("missing").c_str()));
    // Neither the failed open nor the two existence checks may keep a slot.
    for (int i = 0; i < GfxWin32FsSlotCount; ++i)
        EXPECT_EQ(GfxFsStateFree, m_pSystem->m_pfnGetSlot(m_pSystem, i)->m_iState);

    // A path of 256 characters fails the open with 5 and the existence test.
    const std::string sLong(256, 'a');
    GfxFsFile* pSlot = m_pSystem->m_pfnGetSlot(m_pSystem, 0);
    EXPECT_EQ(5, m_pSystem->m_pfnOpen(m_pSystem, pSlot, sLong.c_str(), GfxFsOpenRead));
    EXPECT_EQ(0, m_pSystem->m_pfnExists(m_pSystem, sLong.c_str()));
    // The open callback was called directly on the slot, so the test itself puts the state back
    // before going on.
    pSlot->m_iState = GfxFsStateFree;

    // Asynchronous: the slot waits in state 5 and every sync tries again.
    GfxFsFile* pAsync = GfxFsOpen(Path("late").c_str(), GfxFsOpenRead | GfxFsOpenAsync);
    ASSERT_NE(nullptr, pAsync);
    EXPECT_EQ(GfxFsStateOpening, pAsync->m_iState);
    EXPECT_EQ(GfxFsStateOpening, m_pSystem->m_pfnSync(pAsync, 1));
    Write("late", "now");
    EXPECT_EQ(GfxFsStateReady, m_pSystem->m_pfnSync(pAsync, 1));
    EXPECT_EQ(3u, pAsync->m_uSize);
    GfxFsClose(pAsync);
}

namespace
{
struct SGfxCompletion
{
    int m_iCalls = 0;
    std::int64_t m_iValue = 0;
    std::uint32_t m_uOperation = 0;
};
// a_pData is the record handed to GfxFsSetCompletionCallback, so that record must outlive the
// file's pending work.
void GfxRecordCompletion(GfxFsFile*, std::int64_t a_iValue, std::int32_t, std::uint32_t a_uOperation, void* a_pData)
{
    auto* pCompletion = static_cast<SGfxCompletion*>(a_pData);
    ++pCompletion->m_iCalls;
    pCompletion->m_iValue = a_iValue;
    pCompletion->m_uOperation = a_uOperation;
}
} // namespace

TEST_F(GfxFileSystemTest, AnAsynchronousReadStaysBusyUntilSynced)
{
    Write("async", "0123456789");
    GfxFsFile* pFile = GfxFsOpen(Path("async").c_str(), GfxFsOpenRead | GfxFsOpenAsync);
    ASSERT_NE(nullptr, pFile);
    EXPECT_EQ(GfxFsStateBusy, pFile->m_iState); // the open itself is pending
    SGfxCompletion oCompletion;
    // Set after the open was issued, yet it still hears of it, because completion is delivered
    // later, by the status call.
    GfxFsSetCompletionCallback(pFile, &GfxRecordCompletion, &oCompletion);
    char acBuffer[8] = {};
    EXPECT_EQ(0u, GfxFsRead(pFile, acBuffer, 4)); // not ready: nothing happens
    EXPECT_EQ(GfxFsStateReady, GfxFsGetStatus(pFile));
    EXPECT_EQ(1, oCompletion.m_iCalls);
    EXPECT_EQ(std::uint32_t(GfxFsOpOpen), oCompletion.m_uOperation);

    // Accepted this time, though it also returns 0: the byte count arrives through the callback.
    // acBuffer must stay alive until the sync fills it.
    EXPECT_EQ(0u, GfxFsRead(pFile, acBuffer, 4));
    EXPECT_EQ(GfxFsStateBusy, pFile->m_iState);
    EXPECT_EQ('\0', acBuffer[0]);
    EXPECT_EQ(0u, GfxFsGetPosition(pFile));
    // Only here do the bytes land, the position move from 0 to 4 and the pending operation clear.
    GfxFsSyncAll();
    EXPECT_EQ(GfxFsStateReady, pFile->m_iState);
    EXPECT_EQ(std::string("0123"), std::string(acBuffer, 4));
    EXPECT_EQ(4u, GfxFsGetPosition(pFile));
    EXPECT_EQ(2, oCompletion.m_iCalls);
    EXPECT_EQ(4, oCompletion.m_iValue);
    EXPECT_EQ(std::uint32_t(GfxFsOpRead), oCompletion.m_uOperation);
    EXPECT_EQ(std::uint32_t(GfxFsOpNone), pFile->m_uPendingOp);
    GfxFsClose(pFile);
}

TEST_F(GfxFileSystemTest, ShutdownClosesOpenFilesAndCallsUnregister)
{
    Write("a", "1");
    // Static so the captureless lambda can reach it, and reset on the next line in case the test
    // is repeated in one process.
    static int s_iUnregistered = 0;
    s_iUnregistered = 0;
    ASSERT_EQ(1, GfxFsSetRegisterCallback(2, m_pSystem, [](const char*) { return ++s_iUnregistered; }));
    EXPECT_EQ(0, GfxFsSetRegisterCallback(3, m_pSystem, nullptr));
    // Left open on purpose: the shutdown has to deal with it.
    ASSERT_NE(nullptr, GfxFsOpenMode(Path("a").c_str(), "rb"));
    GfxFsManagerShutdown();
    EXPECT_EQ(1, s_iUnregistered);
    EXPECT_EQ(nullptr, GfxFsGetList());
    EXPECT_EQ(nullptr, GfxFsGetDefault());
}

TEST(GfxFsPaths, AbsolutePathsAndTimeText)
{
    // A leading backslash, or a letter followed by a colon, makes a path absolute. A digit is no
    // drive letter, and a backslash further on does not count.
    EXPECT_TRUE(GfxFsIsAbsolutePath("\\dir"));
    EXPECT_TRUE(GfxFsIsAbsolutePath("c:dir"));
    EXPECT_FALSE(GfxFsIsAbsolutePath("1:dir"));
    EXPECT_FALSE(GfxFsIsAbsolutePath("dir\\x"));
    char acTime[32];
    ASSERT_NE(nullptr, GfxFsGetTimeText(acTime, sizeof(acTime)));
    // Twenty-four characters of date and time plus the line feed at index 24. A buffer too small
    // for them gets null, not a shortened text.
    EXPECT_EQ(25u, std::strlen(acTime));
    EXPECT_EQ('\n', acTime[24]);
    EXPECT_EQ(nullptr, GfxFsGetTimeText(acTime, 10));
}
