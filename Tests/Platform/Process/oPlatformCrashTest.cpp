#include "Platform/Process/oPlatformCrash.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed at the end.
struct oSCrashTestFolder
{
    oSCrashTestFolder()
    {
        m_oPath = fs::temp_directory_path() /
                  ("korvel-crash-test-" + std::to_string(::getpid()) + "-" + std::to_string(s_iNext++));
        fs::remove_all(m_oPath);
        fs::create_directories(m_oPath);
    }
    ~oSCrashTestFolder()
    {
        std::error_code oError;
        fs::remove_all(m_oPath, oError);
    }
    // The folder as a crash root: a system path ending with '/'.
    std::string Root() const { return m_oPath.string() + "/"; }
    static inline int s_iNext = 0;
    fs::path m_oPath;
};

void CrashTestWrite(const fs::path& a_rPath, const std::string& a_sText)
{
    std::ofstream oFile(a_rPath, std::ios::binary | std::ios::trunc);
    oFile << a_sText;
}

std::string CrashTestRead(const fs::path& a_rPath)
{
    std::ifstream oFile(a_rPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(oFile), std::istreambuf_iterator<char>());
}

std::set<std::string> CrashTestNames(const fs::path& a_rFolder)
{
    std::set<std::string> vNames;
    for (const fs::directory_entry& rEntry : fs::directory_iterator(a_rFolder))
        vNames.insert(rEntry.path().filename().string());
    return vNames;
}
} // namespace

// A program that crashes in a loop leaves at most the newest crash folders:
// the oldest by their date stamp go first, whatever the machine and user
// parts of their names, and nothing else under the root is touched.
TEST(oPlatformCrash, PruningKeepsTheNewestCrashFoldersAndNothingElse)
{
    oSCrashTestFolder oRoot;
    std::vector<std::string> vFolders;
    for (int i = 0; i < 23; ++i)
    {
        // Day i + 1; the machine name runs backwards, so name order is not age.
        char acName[96];
        std::snprintf(acName, sizeof(acName), "Minidump-%c-anna-2026-01-%02d_09h-05m-07s", char('z' - i), i + 1);
        vFolders.push_back(acName);
        fs::create_directory(oRoot.m_oPath / acName);
        CrashTestWrite(oRoot.m_oPath / acName / "game_info.txt", "report");
        CrashTestWrite(oRoot.m_oPath / acName / "game.dmp", "");
    }
    // Not crash folders: no stamp, a file with a crash folder's name, an
    // ordinary folder, and a link to a folder outside the root.
    oSCrashTestFolder oOutside;
    CrashTestWrite(oOutside.m_oPath / "keep.txt", "mine");
    const std::vector<std::string> vOthers = {"Minidump-no-stamp", "Minidump-a-b-2020-01-01_00h-00m-00s", "Saves",
                                              "Minidump-l-b-2020-01-01_00h-00m-01s"};
    fs::create_directory(oRoot.m_oPath / vOthers[0]);
    CrashTestWrite(oRoot.m_oPath / vOthers[1], "a file");
    fs::create_directory(oRoot.m_oPath / vOthers[2]);
    fs::create_directory_symlink(oOutside.m_oPath, oRoot.m_oPath / vOthers[3]);

    EXPECT_EQ(3u, oPlatformSafePruneCrashFolders(oRoot.Root().c_str(), 20));
    std::set<std::string> vExpected(vFolders.begin() + 3, vFolders.end());
    vExpected.insert(vOthers.begin(), vOthers.end());
    EXPECT_EQ(vExpected, CrashTestNames(oRoot.m_oPath));
    EXPECT_EQ("mine", CrashTestRead(oOutside.m_oPath / "keep.txt"));

    // Within the limit nothing goes; a smaller limit takes the oldest next.
    EXPECT_EQ(0u, oPlatformSafePruneCrashFolders(oRoot.Root().c_str(), 20));
    EXPECT_EQ(1u, oPlatformSafePruneCrashFolders(oRoot.Root().c_str(), 19));
    EXPECT_FALSE(fs::exists(oRoot.m_oPath / vFolders[3]));
    EXPECT_TRUE(fs::exists(oRoot.m_oPath / vFolders[4]));
    EXPECT_EQ(0u, oPlatformSafePruneCrashFolders("", 0));
    EXPECT_EQ(0u, oPlatformSafePruneCrashFolders((oRoot.Root() + "missing/").c_str(), 0));
}

// A crash folder that cannot be removed (here: it holds a folder that is not
// empty, which pruning never walks into) stays and counts among the kept;
// pruning goes on with the next oldest instead of stopping for good.
TEST(oPlatformCrash, PruningSkipsAFolderItCannotRemoveAndGoesOn)
{
    oSCrashTestFolder oRoot;
    std::vector<std::string> vFolders;
    for (int i = 0; i < 23; ++i)
    {
        char acName[96];
        std::snprintf(acName, sizeof(acName), "Minidump-m-anna-2026-02-%02d_10h-00m-00s", i + 1);
        vFolders.push_back(acName);
        fs::create_directory(oRoot.m_oPath / acName);
        CrashTestWrite(oRoot.m_oPath / acName / "game_info.txt", "report");
    }
    // The oldest and the third oldest refuse to go.
    for (const int iStuck : {0, 2})
    {
        fs::create_directories(oRoot.m_oPath / vFolders[iStuck] / "inner");
        CrashTestWrite(oRoot.m_oPath / vFolders[iStuck] / "inner" / "kept.txt", "kept");
    }

    EXPECT_EQ(3u, oPlatformSafePruneCrashFolders(oRoot.Root().c_str(), 20));
    std::set<std::string> vExpected(vFolders.begin() + 5, vFolders.end());
    vExpected.insert(vFolders[0]);
    vExpected.insert(vFolders[2]);
    EXPECT_EQ(vExpected, CrashTestNames(oRoot.m_oPath));
    // Nothing more to do, and the refused folders do not stop a smaller
    // limit either.
    EXPECT_EQ(0u, oPlatformSafePruneCrashFolders(oRoot.Root().c_str(), 20));
    EXPECT_EQ(2u, oPlatformSafePruneCrashFolders(oRoot.Root().c_str(), 18));
    EXPECT_FALSE(fs::exists(oRoot.m_oPath / vFolders[5]));
    EXPECT_FALSE(fs::exists(oRoot.m_oPath / vFolders[6]));
    EXPECT_TRUE(fs::exists(oRoot.m_oPath / vFolders[7]));
}

// Crash after crash of one build costs one copy of the executable: each
// crash folder holds a hard link to it. A new build makes a new copy and
// drops the old one, while the folders linked to it keep their bytes, even
// when the executable was rewritten in place.
TEST(oPlatformCrash, EachBuildIsCopiedOnceAndLinkedIntoItsCrashFolders)
{
    oSCrashTestFolder oBin, oRoot;
    const fs::path oExecutable = oBin.m_oPath / "game";
    CrashTestWrite(oExecutable, "build one");
    const std::string sRoot = oRoot.Root();
    auto BuildCopies = [&] {
        std::vector<fs::path> vCopies;
        for (const fs::directory_entry& rEntry : fs::directory_iterator(oRoot.m_oPath))
            if (rEntry.path().filename().string().rfind("game.build-", 0) == 0)
                vCopies.push_back(rEntry.path());
        return vCopies;
    };
    auto LinkInto = [&](const char* a_pFolder) {
        fs::create_directories(oRoot.m_oPath / a_pFolder);
        const std::string sTo = (oRoot.m_oPath / a_pFolder / "game").string();
        return oPlatformSafeLinkBuildCopy(oExecutable.c_str(), sRoot.c_str(), "game", sTo.c_str());
    };

    ASSERT_TRUE(LinkInto("A"));
    ASSERT_TRUE(LinkInto("B"));
    ASSERT_TRUE(LinkInto("B")); // a second crash in the same folder replaces
    std::vector<fs::path> vCopies = BuildCopies();
    ASSERT_EQ(1u, vCopies.size());
    EXPECT_EQ(3u, fs::hard_link_count(vCopies[0])); // the copy, A and B
    EXPECT_TRUE(fs::equivalent(vCopies[0], oRoot.m_oPath / "A" / "game"));
    EXPECT_EQ("build one", CrashTestRead(oRoot.m_oPath / "B" / "game"));

    CrashTestWrite(oExecutable, "the second build"); // in place
    ASSERT_TRUE(LinkInto("C"));
    const std::vector<fs::path> vNew = BuildCopies();
    ASSERT_EQ(1u, vNew.size());
    EXPECT_NE(vCopies[0], vNew[0]);
    EXPECT_EQ("the second build", CrashTestRead(oRoot.m_oPath / "C" / "game"));
    EXPECT_EQ("build one", CrashTestRead(oRoot.m_oPath / "A" / "game"));
    EXPECT_FALSE(fs::exists(vNew[0].string() + ".tmp"));

    EXPECT_FALSE(oPlatformSafeLinkBuildCopy((oBin.Root() + "missing").c_str(), sRoot.c_str(), "game",
                                            (oRoot.m_oPath / "D").c_str()));
}
