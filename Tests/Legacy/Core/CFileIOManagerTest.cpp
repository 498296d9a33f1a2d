/*
 * Checks how the file manager turns a path and a root number into a device name, and how mode and
 * kind decide whether an open yields a file. Disk files live in scratch folders and memory files
 * in in-memory records, opened first directly and then through the graphics library's streams.
 * Files the manager opens go back through its CloseFile, whichever way they were opened. The
 * loading and saving managers and the core manager's data folder are shared state, so tests that
 * change them reset them. Path helpers, the card manager and zero filling come last.
 */
#include "Legacy/Core/CFileIOManager.h"
#include "Legacy/Core/CFileInMem.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKFile.h"
#include "Legacy/Core/CKFileMem.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/CMCManager.h"
#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Core/GfxStream.h"
#include "Legacy/Graphics/Textures/GfxFileSystem.h"

#include "KFileTestHelpers.h"
#include "KLegacyTestObjects.h"

#include <gtest/gtest.h>

#include <string>

TEST(CFileIOManager, BuildPathKeepsDataPathsUnderTheirRoot)
{
    CFileIOManager oManager;
    oManager.SetDataFolder("d:\\game");
    EXPECT_EQ("d:\\game\\", oManager.GetDataFolder());
    oManager.SetExeFolder("\\opt\\korvel\\");
    // A path is refused when its ".." parts climb above the root, counted step by step:
    // "a\..\b.KWN" goes down one and back to the root, which is allowed, while "a/../../x.KWN"
    // ends one level above it. Both slashes count as separators here. An absolute path passes if
    // it begins with the root folder, but what follows that folder is held to the same rule.
    const struct
    {
        const char* m_pPath;
        // 0 places the path under the exe folder and 1 under the data folder. The 2 and 7 cases
        // get the prefix alone, with no folder added and no check for "..".
        int m_iRoot;
        const char* m_pResult; // null: refused
    } aCases[] = {
        {"LVL001\\LVL01.KWN", 1, "QZV:d:\\game\\LVL001\\LVL01.KWN"},
        {"d:\\game\\LVL001\\LVL01.KWN", 1, "QZV:d:\\game\\LVL001\\LVL01.KWN"},
        {"Sound\\a.ksb", 0, "QZV:\\opt\\korvel\\Sound\\a.ksb"},
        {"a\\..\\b.KWN", 1, "QZV:d:\\game\\a\\..\\b.KWN"},
        {"c:\\other\\x.KWN", 1, nullptr},
        {"..\\x.KWN", 1, nullptr},
        {"a/../../x.KWN", 0, nullptr},
        {"d:\\game\\..\\x.KWN", 1, nullptr},
        {"c:\\other\\x.KWN", 2, "QZV:c:\\other\\x.KWN"},
        {"..\\x.KWN", 7, "QZV:..\\x.KWN"},
        {"", 1, "QZV:d:\\game\\"},
    };
    for (const auto& rCase : aCases)
    {
        // Starts with old text to show that a refused path empties the output instead of leaving
        // the previous result in it.
        std::string sOut = "stale";
        EXPECT_EQ(rCase.m_pResult != nullptr, oManager.BuildPath(sOut, rCase.m_pPath, rCase.m_iRoot)) << rCase.m_pPath;
        EXPECT_EQ(rCase.m_pResult ? rCase.m_pResult : "", sOut) << rCase.m_pPath;
    }
    // Without a data folder a path may not start at the file-system root.
    CFileIOManager oBare;
    // With no folder set, a relative path gets just the prefix, so a leading backslash would
    // otherwise name the root of the file system.
    std::string sOut;
    EXPECT_FALSE(oBare.BuildPath(sOut, "\\etc\\passwd", 1));
    EXPECT_TRUE(oBare.BuildPath(sOut, "a.KWN", 1));
    EXPECT_EQ("QZV:a.KWN", sOut);
}

TEST(CFileIOManager, OpensDiskFilesByModeKindAndExistence)
{
    KScratchFolder oFolder;
    CFileIOManager oManager;
    oManager.SetDataFolder(oFolder.m_oPath.string().c_str());
    const struct
    {
        // Modes 0 and 4 need an existing file and keep its content; 1, 2, 5 and 6 create the file
        // or cut an existing one to nothing. Modes 3, 7, 8 and -1 are refused, as are kinds 2, 3
        // and 9, and a refused open must leave the old content alone.
        int m_iMode, m_iKind;
        bool m_bExists;
        bool m_bOpens;
        const char* m_pAfter; // the content after open and close, null: no file
    } aCases[] = {
        {0, 1, true, true, "old"},   {0, 1, false, false, nullptr}, {0, 0, true, true, "old"},
        {4, 1, true, true, "old"},   {4, 1, false, false, nullptr}, {1, 1, true, true, ""},
        {1, 1, false, true, ""},     {5, 0, false, true, ""},       {2, 1, true, true, ""},
        {6, 1, false, true, ""},     {3, 1, true, false, "old"},    {7, 1, true, false, "old"},
        {8, 1, true, false, "old"},  {-1, 1, true, false, "old"},   {0, 2, true, false, "old"},
        {0, 3, true, false, "old"},  {0, 9, true, false, "old"},
    };
    int iCase = 0;
    for (const auto& rCase : aCases)
    {
        // A new name for each case keeps one case's truncated file out of the next. The numbers
        // follow the table order, which the Exists checks after the loop rely on: f0 was written,
        // f1 was never created.
        const std::string sName = "f" + std::to_string(iCase++) + ".bin";
        if (rCase.m_bExists)
            oFolder.Write(sName, "old");
        IKFile* pFile = oManager.Open(sName.c_str(), rCase.m_iMode, rCase.m_iKind, 1, false, 0);
        EXPECT_EQ(rCase.m_bOpens, pFile != nullptr) << sName << " mode " << rCase.m_iMode;
        if (pFile)
        {
            EXPECT_EQ(nullptr, pFile->GetStream());
            // Adding 4 to a mode does not change the access: modes 1 and 5 both leave 1 after the
            // division by 4 and give access 2. Reading gives 1, and modes 2 and 6 give 3.
            EXPECT_EQ(rCase.m_iMode % 4 == 0 ? 1 : rCase.m_iMode % 4 == 1 ? 2 : 3, pFile->GetAccess());
            EXPECT_EQ(0, oManager.CloseFile(pFile));
        }
        EXPECT_EQ(rCase.m_pAfter != nullptr, std::filesystem::exists(oFolder.File(sName))) << sName;
        if (rCase.m_pAfter)
        {
            EXPECT_EQ(rCase.m_pAfter, oFolder.Read(sName)) << sName;
        }
    }
    EXPECT_TRUE(oManager.Exists("f0.bin", 1));
    EXPECT_FALSE(oManager.Exists("f1.bin", 1));
    EXPECT_FALSE(oManager.Exists("..\\f0.bin", 1));
}

TEST(CKFile, AppendsAndReadsWholeCountsOnly)
{
    KScratchFolder oFolder;
    oFolder.Write("log.txt", "ab");
    CKFile oFile;
    // CKFile itself takes the append modes that the manager refuses for disk files, but only for a
    // file that is already there; it does not create one.
    EXPECT_FALSE(oFile.Open(oFolder.File("none.txt").c_str(), 3, 0));
    EXPECT_FALSE(oFile.Open(oFolder.File("none.txt").c_str(), 7, 0));
    ASSERT_TRUE(oFile.Open(oFolder.File("log.txt").c_str(), 3, 0));
    EXPECT_EQ(2, oFile.Write("cd", 2));
    EXPECT_EQ(0, oFile.Close());
    // A second close reports -1 and does no harm to the object, which is opened again below.
    EXPECT_EQ(-1, oFile.Close());
    EXPECT_EQ("abcd", oFolder.Read("log.txt"));

    ASSERT_TRUE(oFile.Open(oFolder.File("log.txt").c_str(), 0, 0));
    EXPECT_EQ(4, oFile.GetSize());
    char aBuffer[8] = {};
    EXPECT_EQ(3, oFile.Read(aBuffer, 3));
    EXPECT_EQ(3, oFile.Tell());
    EXPECT_EQ(0, oFile.Read(aBuffer, 3)); // one byte left: all or nothing
    EXPECT_TRUE(oFile.HasShortRead());
    // Goes back to offset 1 because the failed read says nothing about where the position is left.
    // The string read then takes the remaining "bcd" and stops at the end of the file without
    // needing a line end.
    EXPECT_EQ(0, oFile.Seek(1, 0));
    EXPECT_NE(nullptr, oFile.GetString(aBuffer, 8));
    EXPECT_STREQ("bcd", aBuffer);
    EXPECT_TRUE(oFile.IsEof());
    oFile.Close();
    EXPECT_EQ(0, oFile.Read(aBuffer, 1)); // closed
    EXPECT_EQ(nullptr, oFile.GetString(aBuffer, 8));
}

TEST(CFileIOManager, TranslatorsFollowTheAccessKind)
{
    KTestReader oReader;
    KTestWriter oWriter;
    CKYellowPages* pPages = oGetLegacyYellowPages();
    // The yellow pages are global and these two objects live on the stack, so both entries must be
    // set back to null before the test returns.
    pPages->SetCurrentLoadingManager(&oReader);
    pPages->SetSavingManager(&oWriter);
    CFileIOManager oManager;
    CFileInMem oRecord;
    ASSERT_TRUE(oRecord.Init(16, 16));
    const struct
    {
        int m_iMode;
        bool m_bReader, m_bWriter;
    } aCases[] = {{0, true, false}, {4, true, false}, {1, false, true}, {5, false, true}, {2, true, true}, {6, true, true}};
    // A file that can be read carries the loading manager as its reader, and one that can be
    // written carries the saving manager as its writer; modes 2 and 6 carry both.
    for (const auto& rCase : aCases)
    {
        IKFile* pFile = oManager.OpenMemory(&oRecord, rCase.m_iMode, false, 0);
        ASSERT_NE(nullptr, pFile) << rCase.m_iMode;
        EXPECT_EQ(rCase.m_bReader ? &oReader : nullptr, pFile->GetReader()) << rCase.m_iMode;
        EXPECT_EQ(rCase.m_bWriter ? &oWriter : nullptr, pFile->GetWriter()) << rCase.m_iMode;
        EXPECT_EQ(0, oManager.CloseFile(pFile));
    }
    EXPECT_EQ(nullptr, oManager.OpenMemory(&oRecord, 3, false, 0));
    EXPECT_EQ(nullptr, oManager.OpenMemory(nullptr, 0, false, 0));
    // A record that was not given memory by Init cannot be opened, even for reading.
    CFileInMem oNoData;
    EXPECT_EQ(nullptr, oManager.OpenMemory(&oNoData, 0, false, 0));
    EXPECT_EQ(16, oRecord.m_iCapacity); // the record stays with its owner
    pPages->SetCurrentLoadingManager(nullptr);
    pPages->SetSavingManager(nullptr);
}

// Opens through the graphics library's streams use the core's manager, the
// one whose file system the library holds; streams need the library started.
class CFileIOManagerStreamTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(1, GfxEngineInit(nullptr));
        ASSERT_EQ(1, GfxEngineOpen(&m_iWindow));
        ASSERT_EQ(1, GfxEngineStart());
        m_pManager = oGetLegacyFileIOManager();
        ASSERT_NE(nullptr, m_pManager);
        // The manager belongs to the core and outlives the fixture, so its folder is kept here and
        // put back in TearDown.
        m_sSavedData = m_pManager->GetDataFolder();
        m_pManager->SetDataFolder(m_oFolder.m_oPath.string().c_str());
        m_oFolder.Write("LVL01.KWN", "level-data");
    }
    void TearDown() override
    {
        // Google Test runs TearDown even after a failed ASSERT in SetUp, so the manager may still
        // be null here.
        if (m_pManager)
            m_pManager->SetDataFolder(m_sSavedData.c_str());
        GfxEngineStop();
        GfxEngineClose();
        GfxEngineTerm();
        GfxError oError;
        GfxErrorGet(&oError);
    }

    int m_iWindow = 0;
    CFileIOManager* m_pManager = nullptr;
    std::string m_sSavedData;
    // Members are destroyed after TearDown, so the folder object exists until the manager has its
    // old path back.
    KScratchFolder m_oFolder;
};

TEST_F(CFileIOManagerStreamTest, FilesOpenedThroughStreamsAreClosedThroughThem)
{
    IKFile* pFile = m_pManager->Open("LVL01.KWN", 0, 1, 1, true, 0);
    ASSERT_NE(nullptr, pFile);
    GfxStream* pStream = pFile->GetStream();
    ASSERT_NE(nullptr, pStream);
    // The stream and the caller share one file object, so there is a single thing to close, and
    // CloseFile does it for both.
    EXPECT_EQ(pFile, pStream->m_pFile->m_pNative);
    EXPECT_EQ(10u, pStream->m_pFile->m_uSize);
    char aBuffer[16] = {};
    EXPECT_EQ(5u, GfxStreamRead(pStream, aBuffer, 5));
    EXPECT_STREQ("level", aBuffer);
    EXPECT_EQ(0, m_pManager->CloseFile(pFile)); // the device closes and destroys the file

    // Memory files too: the stream name is the prefix alone.
    CFileInMem oRecord;
    ASSERT_TRUE(oRecord.Init(16, 16));
    IKFile* pMemory = m_pManager->OpenMemory(&oRecord, 1, true, 0);
    ASSERT_NE(nullptr, pMemory);
    ASSERT_NE(nullptr, pMemory->GetStream());
    EXPECT_EQ(3, pMemory->Write("abc", 3));
    EXPECT_EQ(0, m_pManager->CloseFile(pMemory));
    // The written bytes stay in the record after the close, which ends the file but not the memory
    // behind it.
    EXPECT_EQ(3, oRecord.m_iUsed);

    // Modes the stream layer does not take fail.
    EXPECT_EQ(nullptr, m_pManager->Open("LVL01.KWN", 4, 1, 1, true, 0));
    EXPECT_EQ(nullptr, m_pManager->Open("missing.KWN", 0, 1, 1, true, 0));
}

TEST_F(CFileIOManagerStreamTest, TheLibraryOpensDeviceNamesByItselfAfterAStreamOpen)
{
    // A stream open of a memory record leaves no request behind: the next
    // open of a device name by the library reads the disk file it names.
    CFileInMem oRecord;
    ASSERT_TRUE(oRecord.Init(16, 16));
    IKFile* pMemory = m_pManager->OpenMemory(&oRecord, 0, true, 0);
    ASSERT_NE(nullptr, pMemory);
    m_pManager->CloseFile(pMemory);

    // The library is handed the finished device name without BuildPath, so the name must already
    // hold the full path and no data folder is added.
    const std::string sName = std::string(KFileSystemPrefix) + m_oFolder.File("LVL01.KWN");
    GfxStream* pStream = GfxStreamOpen(GfxStreamTypeFileName, GfxStreamAccessRead, sName.c_str());
    ASSERT_NE(nullptr, pStream);
    EXPECT_EQ(10u, pStream->m_pFile->m_uSize);
    char aBuffer[16] = {};
    EXPECT_EQ(10u, GfxStreamRead(pStream, aBuffer, 10)); // disk reads are all or nothing
    EXPECT_STREQ("level-data", aBuffer);
    GfxStreamClose(pStream, nullptr);
    EXPECT_TRUE(GfxFsFileExists(sName.c_str()));
    // The file exists, so the refusal comes from the append access and not from the name.
    EXPECT_EQ(nullptr, GfxStreamOpen(GfxStreamTypeFileName, GfxStreamAccessAppend, sName.c_str()));

    const std::string sNew = std::string(KFileSystemPrefix) + m_oFolder.File("new.bin");
    GfxStream* pWrite = GfxStreamOpen(GfxStreamTypeFileName, GfxStreamAccessWrite, sNew.c_str());
    ASSERT_NE(nullptr, pWrite);
    EXPECT_NE(nullptr, GfxStreamWrite(pWrite, "hi", 2));
    GfxStreamClose(pWrite, nullptr);
    EXPECT_EQ("hi", m_oFolder.Read("new.bin"));
}

TEST_F(CFileIOManagerStreamTest, StdioCallsWorkOnTheDataFolder)
{
    // Only plain forms are accepted in this test: "rb" and "w" open, while update and append are
    // refused even for an existing file.
    EXPECT_EQ(nullptr, KFileOpen("LVL01.KWN", "r+"));
    EXPECT_EQ(nullptr, KFileOpen("LVL01.KWN", "ab"));
    IKFile* pFile = KFileOpen("LVL01.KWN", "rb");
    ASSERT_NE(nullptr, pFile);
    char aBuffer[16] = {};
    // The result counts whole elements as fread does: two elements of 3 bytes return 2 and move
    // the position to 6. One element of 5 bytes does not fit in the remaining four, so that read
    // returns 0.
    EXPECT_EQ(2, KFileRead(aBuffer, 3, 2, pFile));
    EXPECT_EQ(6, KFileTell(pFile));
    EXPECT_EQ(0, KFileRead(aBuffer, 5, 1, pFile)); // four bytes left
    EXPECT_EQ(0, KFileSeek(pFile, 6, 0));
    EXPECT_NE(nullptr, KFileGets(aBuffer, 16, pFile));
    EXPECT_STREQ("data", aBuffer);
    EXPECT_TRUE(KFileEof(pFile));
    EXPECT_EQ(0, KFileClose(pFile));
    IKFile* pOut = KFileOpen("out.txt", "w");
    ASSERT_NE(nullptr, pOut);
    EXPECT_EQ(3, KFileWrite("xyz", 1, 3, pOut));
    // Success is 0 here, not a count, and the text lands right after "xyz" without an added line
    // end.
    EXPECT_EQ(0, KFilePuts("!", pOut));
    EXPECT_EQ(0, KFileFlush(pOut));
    EXPECT_EQ(0, KFileClose(pOut));
    EXPECT_EQ("xyz!", m_oFolder.Read("out.txt"));
}

TEST(CFileIOManager, PathHelpers)
{
    std::string sFolder, sName, sBase, sExtension;
    const struct
    {
        // SplitPath cuts after the last backslash only, so "a/b" is all name. GetFileName and
        // GetFolder further down accept both slashes.
        const char* m_pPath;
        const char *m_pFolder, *m_pName;
    } aSplits[] = {{"a\\b\\c.KWN", "a\\b\\", "c.KWN"}, {"c.KWN", "", "c.KWN"}, {"a/b", "", "a/b"}, {"x\\", "x\\", ""}};
    for (const auto& rCase : aSplits)
    {
        CFileIOManager::SplitPath(sFolder, sName, rCase.m_pPath);
        EXPECT_EQ(rCase.m_pFolder, sFolder) << rCase.m_pPath;
        EXPECT_EQ(rCase.m_pName, sName) << rCase.m_pPath;
    }
    CFileIOManager::SplitExtension("LVL01.KWN", sBase, sExtension);
    EXPECT_EQ("LVL01", sBase);
    EXPECT_EQ("KWN", sExtension);
    // Without a dot the whole name ends up as the extension and the base is empty, so callers
    // cannot take an empty extension as the sign of a missing one.
    CFileIOManager::SplitExtension("ab", sBase, sExtension);
    EXPECT_EQ("", sBase);
    EXPECT_EQ("ab", sExtension);
    CFileIOManager::GetFileName("a\\b/c.txt", sName);
    EXPECT_EQ("c.txt", sName);
    // Returns the index of the last separator, 3 in "a\b/c.txt", and keeps that separator in the
    // folder. With no separator it returns -1 and the output holds the whole name, so the result
    // must be checked before the folder is used.
    EXPECT_EQ(3, CFileIOManager::GetFolder("a\\b/c.txt", sFolder));
    EXPECT_EQ("a\\b/", sFolder);
    EXPECT_EQ(-1, CFileIOManager::GetFolder("c.txt", sFolder));
    EXPECT_EQ("c.txt", sFolder);

    CFileIOManager oManager;
    oManager.SetDataFolder("d:\\game\\");
    oManager.SetThirdFolder("t");
    EXPECT_EQ("t\\", oManager.GetThirdFolder());
    // An empty folder stays empty instead of becoming a lone backslash, which would point at the
    // file-system root. A folder that already ends in either slash is kept as it is.
    oManager.SetDataFolder("");
    EXPECT_EQ("", oManager.GetDataFolder());
    oManager.SetDataFolder("d:/game/");
    EXPECT_EQ("d:/game/", oManager.GetDataFolder());
    oManager.SetExeFolder("\\opt\\k\\");
    EXPECT_EQ("\\opt\\k\\Tools\\", oManager.GetToolsFolder());
    std::string sOut;
    // Root 1 removes the data folder from the front; root 2 has no folder to remove and returns
    // the path unchanged.
    oManager.StripRoot(sOut, "d:/game/LVL01.KWN", 1);
    EXPECT_EQ("LVL01.KWN", sOut);
    oManager.StripRoot(sOut, "d:/game/LVL01.KWN", 2);
    EXPECT_EQ("d:/game/LVL01.KWN", sOut);
}

TEST(CMCManager, ThisPlatformHasAnEmptyUsableCard)
{
    CFileIOManager oManager;
    CMCManager* pCard = oManager.GetCardManager();
    ASSERT_NE(nullptr, pCard);
    EXPECT_FALSE(pCard->IsCardMissing());
    EXPECT_TRUE(pCard->IsCardUsable());
    EXPECT_EQ(0, pCard->GetFreeSpace());
    EXPECT_EQ(0, pCard->GetSaveStatus());
    // With no free space even a request for 0 bytes counts as short, although the card reports
    // itself usable and CreateSave succeeds. Callers still have to handle the null file from
    // OpenFile.
    EXPECT_TRUE(pCard->IsShortOfSpace(0));
    EXPECT_TRUE(pCard->CreateSave());
    EXPECT_TRUE(pCard->MountCardFile(nullptr));
    EXPECT_TRUE(pCard->StartUp());
    EXPECT_EQ(nullptr, pCard->OpenFile("save", 1, 2, 100));
    EXPECT_EQ(nullptr, oManager.Open("save", 1, CFileIOManager::KindCard, 2, false, 100));
}

TEST(CMCManager, PreallocateWritesZerosInChunks)
{
    CFileInMem oRecord;
    ASSERT_TRUE(oRecord.Init(16, 16));
    CKFileMem oFile;
    ASSERT_TRUE(oFile.Open(&oRecord, 1, 0));
    ASSERT_EQ(3, oFile.Write("abc", 3));
    // 12293 bytes is not a multiple of 4096, so the last piece is a short one of 5 bytes. The
    // total is not 12296, because filling starts at the beginning and overwrites "abc", and the
    // position returns to 0 for the real writes.
    EXPECT_TRUE(CIMCManager::Preallocate(&oFile, 8192 + 4096 + 5));
    EXPECT_EQ(8192 + 4096 + 5, oRecord.m_iUsed);
    EXPECT_EQ(0, oRecord.m_pData[0]);
    EXPECT_EQ(0, oFile.Tell());

    // The record borrows this array and is marked as not owning it, so it cannot grow as the first
    // record did from 16 bytes. The 200 bytes do not fit into 100 and the failure must be
    // reported.
    std::uint8_t aForeign[100];
    CFileInMem oSmall;
    oSmall.m_pData = aForeign;
    oSmall.m_iCapacity = 100;
    oSmall.m_uNotOwned = 1;
    CKFileMem oSmallFile;
    ASSERT_TRUE(oSmallFile.Open(&oSmall, 1, 0));
    EXPECT_FALSE(CIMCManager::Preallocate(&oSmallFile, 200));
}
