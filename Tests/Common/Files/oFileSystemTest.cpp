#include "Common/Files/oFileSystem.h"
#include "oFilesTestFolder.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{
std::string Normalized(const char* a_pPath, bool a_bSlashesToo)
{
    oCString s(a_pPath);
    oNormalizePath(s, a_bSlashesToo);
    return s.GetText();
}

std::vector<std::string> Names(const oCTVector<oSFileEntry>& a_vEntries, bool a_bPaths = false)
{
    std::vector<std::string> v;
    for (const oSFileEntry& oEntry : a_vEntries)
        v.push_back(a_bPaths ? oEntry.Path.GetText() : oEntry.Name.GetText());
    std::sort(v.begin(), v.end());
    return v;
}
} // namespace

TEST(oNormalizePath, CollapsesDoubledSeparatorsAndDotSegments)
{
    const std::pair<const char*, const char*> aCases[] = {
        {"a\\\\b", "a\\b"},
        {"a/./b", "a/b"},
        {"a/b/./c/../d", "a/b/d"},
        {"a\\b\\.\\c\\..\\d", "a\\b\\d"},
        {"../a", "../a"},
        {"./a", "./a"},
        {"a/../../b", "../b"},
        {"a//b//", "a/b/"},
        {"\\tmp\\..\\..\\x", "\\x"}, // never above the root of an absolute path
        {"c:\\data\\..\\x", "c:\\x"},
        // Either character separates, whatever the prefix was written with.
        {"/dir/sub\\..\\f.txt", "/dir\\f.txt"},
        {"a\\b/../c", "a/c"},
        {"a\\\\..\\\\..\\\\secret.h", "..\\secret.h"},
        {"a\\/..\\x", "x"},
        {"a\\\\\\b", "a\\b"},
    };
    for (const auto& [pIn, pOut] : aCases)
        EXPECT_EQ(Normalized(pIn, true), pOut) << pIn;
    // Without slashes only backslash pairs and backslash segments are touched.
    EXPECT_EQ(Normalized("a//b/../c", false), "a//b/../c");
}

TEST(oMakeRelativePath, RelativeOnTheSameDriveOnly)
{
    struct
    {
        const char* m_pBase;
        const char* m_pTarget;
        const char* m_pOut;
    } aCases[] = {
        {"C:\\a\\b\\", "C:\\a\\c\\d", "..\\c\\d"},
        {"C:\\a\\b\\", "C:\\a\\b\\", "."},
        {"C:\\a\\b\\", "C:\\a\\b\\x\\y", "x\\y"},
        {"C:\\a\\b\\", "D:\\a\\c", "D:\\a\\c"},
        {"C:\\a\\b", "C:\\a\\c", "C:\\a\\c"},
        {"C:\\a\\b\\", "C:\\x\\y\\", "..\\..\\x\\y\\"},
        {"", "C:\\a", "C:\\a"},
    };
    for (const auto& oCase : aCases)
    {
        oCString sOut;
        oMakeRelativePath(sOut, oCase.m_pBase, oCase.m_pTarget);
        EXPECT_STREQ(sOut.GetText(), oCase.m_pOut) << oCase.m_pBase << " -> " << oCase.m_pTarget;
    }
}

TEST(oResolvePathUnderRoot, HostilePathsNeverResolveOutsideTheRoot)
{
    // root/ holds Ui/Menu.png, a link to a file outside, a link to a folder
    // outside, a link inside, and a dangling link that points outside.
    oCFilesTestFolder oFolder;
    oFolder.Write("Outside.txt", "secret");
    oFolder.Write("OutFolder/x.png", "out");
    oFolder.Write("root/Ui/Menu.png", "in");
    std::filesystem::create_symlink(oFolder.Native("Outside.txt"), oFolder.Native("root/Ui/ToOutside.png"));
    std::filesystem::create_directory_symlink(oFolder.Native("OutFolder"), oFolder.Native("root/OutLink"));
    std::filesystem::create_symlink(oFolder.Native("root/Ui/Menu.png"), oFolder.Native("root/Ui/ToMenu.png"));
    std::filesystem::create_symlink(oFolder.Native("NotYet.txt"), oFolder.Native("root/Ui/Dangling.png"));
    const std::string sRoot = oFolder.Engine("root\\");
    const std::string sInside = std::filesystem::canonical(oFolder.Native("root")).string() + "/";
    struct oSCase
    {
        const char* m_pName;
        bool m_bMayBeMissing;
        const char* m_pExpected; // under the resolved root; null: refused
    };
    const oSCase aCases[] = {
        {"Ui\\Menu.png", false, "Ui/Menu.png"},
        {"ui/menu.PNG", false, "Ui/Menu.png"},
        {"Ui\\.\\Sub\\..\\Menu.png", false, "Ui/Menu.png"},
        {"Ui\\ToMenu.png", false, "Ui/Menu.png"},
        {"Ui\\Missing.png", false, nullptr},
        {"Ui\\Missing.png", true, "Ui/Missing.png"},
        {"New\\Folder\\Page.png", true, "New/Folder/Page.png"},
        {"..\\Outside.txt", false, nullptr},
        {"..\\..\\x", true, nullptr},
        {"Ui\\..\\..\\Outside.txt", false, nullptr},
        {"Ui/../../Outside.txt", true, nullptr},
        {"..\\root\\Ui\\Menu.png", false, "Ui/Menu.png"},
        {"Ui\\ToOutside.png", false, nullptr},
        {"Ui\\ToOutside.png", true, nullptr},
        {"OutLink\\x.png", false, nullptr},
        {"OutLink\\New.png", true, nullptr},
        {"Ui\\Dangling.png", true, nullptr},
        {"Ui\\Menu.png\\Below.png", true, nullptr},
        {"", true, nullptr},
        {".", true, nullptr},
        {"Ui\\..", true, nullptr},
        {"/etc/passwd", false, nullptr},
        {"\\etc\\passwd", false, nullptr},
        {"C:\\Windows\\x.ini", true, nullptr},
        {"Ui\\a:b.png", true, nullptr},
    };
    for (const oSCase& rCase : aCases)
    {
        oCString sOut("unchanged");
        const bool bResolved =
            oResolvePathUnderRoot(oSStringRef(sRoot), oSStringRef(rCase.m_pName), sOut, rCase.m_bMayBeMissing);
        EXPECT_EQ(rCase.m_pExpected != nullptr, bResolved) << rCase.m_pName << " " << rCase.m_bMayBeMissing;
        if (rCase.m_pExpected && bResolved)
        {
            EXPECT_EQ(sInside + rCase.m_pExpected, std::string(sOut.GetText(), sOut.Length())) << rCase.m_pName;
        }
        if (!bResolved)
        {
            EXPECT_STREQ("unchanged", sOut.GetText()) << rCase.m_pName;
        }
    }
}

TEST(oWildcardToRegex, DotAfterStarBecomesLiteral)
{
    oCString sOut;
    oWildcardToRegex("*.ini", sOut);
    EXPECT_STREQ(sOut.GetText(), ".*\\.ini");
}

TEST(oFileSystem, ExistenceTests)
{
    oCFilesTestFolder oDir;
    oDir.Write("Folder/file.txt", "x");
    EXPECT_TRUE(oFileExists(oDir.Engine("folder\\FILE.txt")));
    EXPECT_FALSE(oFileExists(oDir.Engine("Folder")));
    EXPECT_TRUE(oFolderExists(oDir.Engine("Folder\\")));
    EXPECT_FALSE(oFolderExists(oDir.Engine("Folder\\file.txt")));
    EXPECT_TRUE(oPathExists(oDir.Engine("Folder\\fi")));
    EXPECT_FALSE(oPathExists(oDir.Engine("Folder\\zz")));
    EXPECT_TRUE(oFileEntryExists(oDir.Engine("Folder\\file")));
    EXPECT_FALSE(oFolderEntryExists(oDir.Engine("Folder\\file")));
    EXPECT_TRUE(oFolderEntryExists(oDir.Engine("Fol")));
    EXPECT_TRUE(oIsReadOnly(oDir.Engine("missing")));
}

TEST(oFileSystem, ReadOnlyFlagAndTimes)
{
    oCFilesTestFolder oDir;
    oDir.Write("f.txt", "12345");
    std::string sPath = oDir.Engine("f.txt");
    EXPECT_FALSE(oIsReadOnly(sPath));
    fs::permissions(oDir.Native("f.txt"), fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_TRUE(oIsReadOnly(sPath));
    EXPECT_TRUE(oClearReadOnly(sPath));
    EXPECT_FALSE(oIsReadOnly(sPath));

    ASSERT_TRUE(oSetFileTime(sPath, 1000000000));
    int32_t iTime = 0;
    ASSERT_TRUE(oGetFileTime(sPath, &iTime));
    EXPECT_EQ(iTime, 1000000000);
    EXPECT_GE(oGetFileChangeTime(sPath), 1000000000);
    EXPECT_EQ(oGetFileSizeByName(sPath), 5u);
    int32_t iSize = 0;
    EXPECT_TRUE(oGetFileSizeWide(sPath, &iSize));
    EXPECT_EQ(iSize, 5);
    EXPECT_FALSE(oGetFileTime(oDir.Engine("missing"), &iTime));
    EXPECT_EQ(oGetFileChangeTime(oDir.Engine("missing")), 0);
    EXPECT_FALSE(oSetFileTime(oDir.Engine("missing"), 1));
    EXPECT_FALSE(oDir.Exists("missing"));

    oCTVector<oCString> vPaths;
    vPaths.Add(oCString(oDir.Engine("missing").c_str()));
    vPaths.Add(oCString(sPath.c_str()));
    EXPECT_EQ(oGetNewestFileTime(vPaths), oGetFileChangeTime(sPath));
}

TEST(oFileSystem, CopyMoveDelete)
{
    oCFilesTestFolder oDir;
    oDir.Write("a.txt", "A");
    oDir.Write("b.txt", "B");
    EXPECT_FALSE(oCopyFile(false, oDir.Engine("a.txt"), oDir.Engine("b.txt")));
    EXPECT_TRUE(oCopyFile(true, oDir.Engine("a.txt"), oDir.Engine("b.txt")));
    EXPECT_EQ(oDir.Read("b.txt"), "A");
    EXPECT_FALSE(oMoveFile(oDir.Engine("a.txt"), oDir.Engine("b.txt")));
    EXPECT_TRUE(oMoveFile(oDir.Engine("a.txt"), oDir.Engine("c.txt")));
    EXPECT_TRUE(oDeleteFile(oDir.Engine("c.txt"), true));
    EXPECT_FALSE(oDir.Exists("c.txt"));
    EXPECT_FALSE(oDeleteFile(oDir.Engine("c.txt"), false));

    oDir.Write("tree/sub/x.txt", "X");
    EXPECT_TRUE(oCopyFolder(oDir.Engine("tree\\"), oDir.Engine("copy\\")));
    EXPECT_EQ(oDir.Read("copy/sub/x.txt"), "X");
}

TEST(oFileSystem, CreateFolderRecursiveMakesEveryLevelFromTheTop)
{
    oCFilesTestFolder oDir;
    EXPECT_TRUE(oCreateFolderRecursive(oDir.Engine("x\\y\\z\\"), false));
    EXPECT_TRUE(fs::is_directory(oDir.Native("x/y/z")));
    EXPECT_TRUE(oCreateFolder(oDir.Engine("x\\"), false));
    EXPECT_FALSE(oCreateFolder(oDir.Engine("x\\"), true));
    EXPECT_TRUE(oCreateFolderEx(oDir.Engine("p\\\\q\\.\\r\\"), true));
    EXPECT_TRUE(fs::is_directory(oDir.Native("p/q/r")));
    EXPECT_FALSE(oRemoveFolder(oDir.Engine("p\\")));
}

TEST(oFileSystem, DeleteFolderRemovesTheTreeButNeverFollowsLinks)
{
    oCFilesTestFolder oDir, oOutside;
    oDir.Write("t/a.txt", "");
    oDir.Write("t/sub/deeper/b.txt", "");
    oOutside.Write("keep/precious.txt", "p");
    fs::create_directory_symlink(oOutside.Native("keep"), oDir.Native("t/sub/link"));
    EXPECT_TRUE(oDeleteFolder(oDir.Engine("t\\")));
    EXPECT_FALSE(oDir.Exists("t"));
    EXPECT_EQ(oOutside.Read("keep/precious.txt"), "p");
}

TEST(oFileSystem, ListingsFilterPatternsAndKinds)
{
    oCFilesTestFolder oDir;
    oDir.Write("PadHid1.ini", "");
    oDir.Write("PadHid2.INI", "");
    oDir.Write("Other.txt", "");
    oDir.Write("Sub/PadHid3.ini", "");
    oDir.Write("Sub/Deep/PadHid4.ini", "");
    oCTVector<oSFileEntry> v;
    oListFiles(oDir.Engine(), v, "padhid*.ini", false);
    EXPECT_EQ(Names(v), (std::vector<std::string>{"PadHid1.ini", "PadHid2.INI"}));
    EXPECT_TRUE(v[0].Path.IsEmpty());

    oCTVector<oSFileEntry> vFolders;
    oListFolders(oDir.Engine(), vFolders);
    EXPECT_EQ(Names(vFolders, true), (std::vector<std::string>{oDir.Engine("Sub\\")}));

    oCTVector<oSFileEntry> vAll;
    oListFolderFilesRecursive(oDir.Engine(), vAll, "*.ini", true);
    EXPECT_EQ(Names(vAll, true),
              (std::vector<std::string>{oDir.Engine("PadHid1.ini"), oDir.Engine("PadHid2.INI"),
                                        oDir.Engine("Sub\\Deep\\PadHid4.ini"), oDir.Engine("Sub\\PadHid3.ini")}));

    oCTVector<oSFileEntry> vNone;
    oListFolderFiles(oDir.Engine("missing\\"), vNone, "*", false, true);
    EXPECT_EQ(vNone.Count(), 0u);

    oCTVector<oCString> vList;
    oAppendIfFileExists(vList, oDir.Engine("Other.txt"));
    oAppendIfFileExists(vList, oDir.Engine("Sub"));
    EXPECT_EQ(vList.Count(), 1u);
    oCString sOut("unchanged");
    EXPECT_FALSE(oAssignIfFileExists(sOut, oDir.Engine("nope")));
    EXPECT_STREQ(sOut.GetText(), "unchanged");
}

TEST(oFileSystem, UserFolderComesFromTheHookOrApplicationData)
{
    oCString sAppData, sUser;
    ASSERT_TRUE(oGetAppDataFolderSlash(sAppData));
    EXPECT_EQ(sAppData.GetText()[sAppData.Length() - 1], '\\');
    ASSERT_EQ(oGetUserFolderHook(), nullptr);
    ASSERT_TRUE(oGetUserFolder(sUser));
    EXPECT_STREQ(sUser.GetText(), sAppData.GetText());

    oSetUserFolderHook();
    EXPECT_EQ(oGetUserFolderHook(), &oLocalSaveFolderHook);
    ASSERT_TRUE(oGetUserFolder(sUser));
    std::string sLocal = sUser.GetText();
    EXPECT_EQ(sLocal.substr(sLocal.size() - 6), "_Save\\");
    oSetUserFolderHook(nullptr);
}
