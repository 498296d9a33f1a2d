#include "Platform/Files/oCPlatformFolderWatch.h"
#include "Platform/Files/oPlatformFileSystem.h"
#include "oPlatformTestFolder.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace
{
std::vector<std::string> Names(const std::vector<oSPlatformDirEntry>& a_vEntries, bool a_bFolders)
{
    std::vector<std::string> v;
    for (const auto& oEntry : a_vEntries)
        if (oEntry.m_bFolder == a_bFolders)
            v.push_back(oEntry.m_sName);
    std::sort(v.begin(), v.end());
    return v;
}
} // namespace

TEST(oPlatformFileSystem, FindEntriesFiltersByPatternAndTellsFolders)
{
    oCPlatformTestFolder oDir;
    fs::create_directory(oDir / "Sub");
    oCPlatformTestFolder::WriteRaw(oDir / "a.ini", "");
    oCPlatformTestFolder::WriteRaw(oDir / "B.INI", "");
    oCPlatformTestFolder::WriteRaw(oDir / "c.txt", "");
    std::vector<oSPlatformDirEntry> v;
    ASSERT_TRUE(oPlatformFindEntries((oDir.Path() + "*.ini").c_str(), v));
    EXPECT_EQ(Names(v, false), (std::vector<std::string>{"B.INI", "a.ini"}));
    v.clear();
    ASSERT_TRUE(oPlatformFindEntries((oDir.Path() + "*").c_str(), v));
    EXPECT_EQ(Names(v, true), (std::vector<std::string>{".", "..", "Sub"}));
    v.clear();
    EXPECT_FALSE(oPlatformFindEntries((oDir.Path() + "missing\\*").c_str(), v));
    EXPECT_TRUE(v.empty());
}

TEST(oPlatformFileSystem, SymbolicLinkToFolderIsListedAsFileAndDeletedAlone)
{
    oCPlatformTestFolder oDir, oOutside;
    oCPlatformTestFolder::WriteRaw(oOutside / "precious.txt", "x");
    fs::create_directory_symlink(oOutside.Path(), oDir / "link");
    std::vector<oSPlatformDirEntry> v;
    ASSERT_TRUE(oPlatformFindEntries((oDir.Path() + "link").c_str(), v));
    ASSERT_EQ(v.size(), 1u);
    EXPECT_FALSE(v[0].m_bFolder);
    EXPECT_FALSE(oPlatformRemoveFolder((oDir / "link").c_str()));
    EXPECT_TRUE(oPlatformDeleteFile((oDir / "link").c_str()));
    EXPECT_TRUE(fs::exists(oOutside / "precious.txt"));
}

TEST(oPlatformFileSystem, StatusTimesAndReadOnlyFlag)
{
    oCPlatformTestFolder oDir;
    std::string sPath = oDir / "f.txt";
    oCPlatformTestFolder::WriteRaw(sPath, "12345");
    ASSERT_TRUE(oPlatformSetModifiedTime(sPath.c_str(), 1000000000));
    oSPlatformFileStatus oStatus;
    ASSERT_TRUE(oPlatformGetStatus(sPath.c_str(), oStatus));
    EXPECT_EQ(oStatus.m_iSize, 5);
    EXPECT_EQ(oStatus.m_iModified, 1000000000);
    EXPECT_FALSE(oStatus.m_bFolder);
    EXPECT_FALSE(oStatus.m_bReadOnly);
    ASSERT_TRUE(oPlatformSetReadOnly(sPath.c_str(), true));
    ASSERT_TRUE(oPlatformGetStatus(sPath.c_str(), oStatus));
    EXPECT_TRUE(oStatus.m_bReadOnly);
    EXPECT_FALSE(oPlatformDeleteFile(sPath.c_str()));
    ASSERT_TRUE(oPlatformSetReadOnly(sPath.c_str(), false));
    EXPECT_TRUE(oPlatformDeleteFile(sPath.c_str()));
    EXPECT_FALSE(oPlatformGetStatus(sPath.c_str(), oStatus));
}

// The status of a path as written, of one whose case or separators differ
// from the entry's, and through links (followed; a dangling one has none).
TEST(oPlatformFileSystem, StatusFindsTheEntryWhateverTheCaseAndFollowsLinks)
{
    oCPlatformTestFolder oDir;
    fs::create_directories(oDir / "Sub");
    const std::string sPath = oDir / "Sub/Data.bin";
    oCPlatformTestFolder::WriteRaw(sPath, "1234567");
    fs::create_symlink(sPath, oDir / "Sub/link.bin");
    fs::create_symlink(oDir / "Sub/gone.bin", oDir / "Sub/dangling.bin");
    struct oSCase
    {
        std::string m_sPath;
        bool m_bFound;
    };
    std::string sOtherCase = oDir / "sUB/dATA.BIN";
    std::string sBackslashes = sPath;
    for (char& c : sBackslashes)
        if (c == '/')
            c = '\\';
    const oSCase aCases[] = {{sPath, true},
                             {sOtherCase, true},
                             {"\\\\?\\" + sBackslashes, true},
                             {oDir / "Sub/LINK.bin", true},
                             {oDir / "Sub/dangling.bin", false},
                             {oDir / "Sub/missing.bin", false}};
    for (const oSCase& rCase : aCases)
    {
        oSPlatformFileStatus oStatus;
        ASSERT_EQ(oPlatformGetStatus(rCase.m_sPath.c_str(), oStatus), rCase.m_bFound) << rCase.m_sPath;
        if (rCase.m_bFound)
        {
            EXPECT_EQ(oStatus.m_iSize, 7) << rCase.m_sPath;
            EXPECT_FALSE(oStatus.m_bFolder) << rCase.m_sPath;
        }
    }
    oSPlatformFileStatus oFolder;
    ASSERT_TRUE(oPlatformGetStatus((oDir / "SUB").c_str(), oFolder));
    EXPECT_TRUE(oFolder.m_bFolder);
    EXPECT_FALSE(oPlatformGetStatus(nullptr, oFolder));
    EXPECT_FALSE(oPlatformGetStatus("", oFolder));
}

TEST(oPlatformFileSystem, CopyRespectsOverwriteAndKeepsTime)
{
    oCPlatformTestFolder oDir;
    std::string sFrom = oDir / "from.txt", sTo = oDir / "to.txt";
    oCPlatformTestFolder::WriteRaw(sFrom, "new");
    oCPlatformTestFolder::WriteRaw(sTo, "old");
    oPlatformSetModifiedTime(sFrom.c_str(), 1234567890);
    EXPECT_FALSE(oPlatformCopyFile(sFrom.c_str(), sTo.c_str(), false));
    EXPECT_EQ(oCPlatformTestFolder::ReadRaw(sTo), "old");
    EXPECT_TRUE(oPlatformCopyFile(sFrom.c_str(), sTo.c_str(), true));
    EXPECT_EQ(oCPlatformTestFolder::ReadRaw(sTo), "new");
    oSPlatformFileStatus oStatus;
    ASSERT_TRUE(oPlatformGetStatus(sTo.c_str(), oStatus));
    EXPECT_EQ(oStatus.m_iModified, 1234567890);
    EXPECT_FALSE(oPlatformCopyFile(sFrom.c_str(), sFrom.c_str(), true));
    EXPECT_EQ(oCPlatformTestFolder::ReadRaw(sFrom), "new");
}

TEST(oPlatformFileSystem, CopyFolderCopiesTreeButNotIntoItself)
{
    oCPlatformTestFolder oDir;
    fs::create_directories(oDir / "src/deep");
    oCPlatformTestFolder::WriteRaw(oDir / "src/deep/f.txt", "x");
    EXPECT_TRUE(oPlatformCopyFolder((oDir / "src\\").c_str(), (oDir / "dst\\").c_str()));
    EXPECT_EQ(oCPlatformTestFolder::ReadRaw(oDir / "dst/deep/f.txt"), "x");
    EXPECT_FALSE(oPlatformCopyFolder((oDir / "src").c_str(), (oDir / "src/deep/again").c_str()));
}

TEST(oPlatformFileSystem, MoveRefusesExistingTargetReplaceDoesNot)
{
    oCPlatformTestFolder oDir;
    std::string sA = oDir / "a", sB = oDir / "b";
    oCPlatformTestFolder::WriteRaw(sA, "A");
    oCPlatformTestFolder::WriteRaw(sB, "B");
    EXPECT_FALSE(oPlatformMoveFile(sA.c_str(), sB.c_str()));
    EXPECT_TRUE(oPlatformReplaceFile(sA.c_str(), sB.c_str()));
    EXPECT_EQ(oCPlatformTestFolder::ReadRaw(sB), "A");
    EXPECT_FALSE(fs::exists(sA));
    EXPECT_TRUE(oPlatformMoveFile(sB.c_str(), sA.c_str()));
}

// A rename is durable only once its folder is on the disk.
TEST(oPlatformFileSystem, ReplaceSyncsTheFolderAfterTheRename)
{
    oCPlatformTestFolder oDir;
    std::string sA = oDir / "a", sB = oDir / "b";
    oCPlatformTestFolder::WriteRaw(sA, "A");
    const uint64_t uBefore = oPlatformFolderSyncCount();
    EXPECT_TRUE(oPlatformReplaceFile(sA.c_str(), sB.c_str()));
    EXPECT_EQ(uBefore + 1, oPlatformFolderSyncCount());
    EXPECT_FALSE(oPlatformReplaceFile(sA.c_str(), sB.c_str())); // nothing to rename: no sync
    EXPECT_EQ(uBefore + 1, oPlatformFolderSyncCount());
    EXPECT_TRUE(oPlatformSyncFolder(oDir.Path().c_str()));
    EXPECT_FALSE(oPlatformSyncFolder((oDir / "missing").c_str()));
}

TEST(oPlatformFileSystem, FoldersAreCreatedAndRemovedOneLevelAtATime)
{
    oCPlatformTestFolder oDir;
    EXPECT_FALSE(oPlatformCreateFolder((oDir / "x\\y\\").c_str()));
    EXPECT_TRUE(oPlatformCreateFolder((oDir / "x\\").c_str()));
    EXPECT_FALSE(oPlatformCreateFolder((oDir / "x").c_str()));
    oCPlatformTestFolder::WriteRaw(oDir / "x/f", "");
    EXPECT_FALSE(oPlatformRemoveFolder((oDir / "x").c_str()));
    fs::remove(oDir / "x/f");
    EXPECT_TRUE(oPlatformRemoveFolder((oDir / "X\\").c_str()));
}

TEST(oPlatformFileSystem, AppDataFolderFollowsXdgDataHome)
{
    const char* pOld = std::getenv("XDG_DATA_HOME");
    std::string sOld = pOld ? pOld : "";
    ::setenv("XDG_DATA_HOME", "/tmp/xdg-korvel/", 1);
    std::string sOut;
    EXPECT_TRUE(oPlatformGetAppDataFolder(sOut));
    EXPECT_EQ(sOut, "\\tmp\\xdg-korvel");
    if (pOld)
        ::setenv("XDG_DATA_HOME", sOld.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

TEST(oPlatformFileSystem, ExecutableFolderEndsWithSeparator)
{
    std::string sOut;
    ASSERT_TRUE(oPlatformGetExecutableFolder(sOut));
    EXPECT_EQ(sOut.back(), '\\');
}

TEST(oCPlatformFolderWatch, SeesWritesAnywhereInTheTreeOnce)
{
    oCPlatformTestFolder oDir;
    fs::create_directories(oDir / "a/b");
    oCPlatformFolderWatch oWatch;
    ASSERT_TRUE(oWatch.Start(oDir.Path().c_str()));
    EXPECT_FALSE(oWatch.Poll());
    oCPlatformTestFolder::WriteRaw(oDir / "a/b/f.txt", "x");
    EXPECT_TRUE(oWatch.Poll());
    EXPECT_FALSE(oWatch.Poll());
    // A folder made after the start is watched too.
    fs::create_directory(oDir / "new");
    EXPECT_TRUE(oWatch.Poll());
    oCPlatformTestFolder::WriteRaw(oDir / "new/g.txt", "y");
    EXPECT_TRUE(oWatch.Poll());
    oWatch.Stop();
    EXPECT_FALSE(oWatch.Poll());
}

TEST(oCPlatformFolderWatch, MissingFolderIsNotWatched)
{
    oCPlatformTestFolder oDir;
    oCPlatformFolderWatch oWatch;
    EXPECT_FALSE(oWatch.Start((oDir / "missing").c_str()));
    EXPECT_FALSE(oWatch.IsWatching());
    EXPECT_FALSE(oWatch.Poll());
}
