/*
 * Tests how the archive manager finds its root folder, turns the folders below it into archives
 * and looks up files in them. Tests on folders write a small tree, let ArchiveLoadSources build
 * the archives and then query them. Tests on entries add them by hand, with source paths that need
 * not exist. The root path is read through a static function and not from one manager object,
 * which matters for the last two tests because they change it.
 */
#include "Common/Files/oFileSystem.h"
#include "Kernel/Hash/oHash.h"
#include "Engine/Resources/oArchiveStartup.h"
#include "ResourcesTestTree.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <string>

namespace
{
std::string ArchiveStr(const oSStringRef& a_Text)
{
    return std::string(a_Text.GetText(), a_Text.Length());
}

// Builds the root's archives from its source folders.
void ArchiveLoadSources(oCResourcesTestTree& a_rTree, const oSCommandLine& a_rCommandLine = oCResourcesTestArgs())
{
    // The switches go in before loading, so the override pairs are known when the archives are
    // there to be linked.
    a_rTree.m_oManager.AddOverrides(a_rCommandLine);
    a_rTree.m_oManager.m_bLoadSourceFolders = true;
    a_rTree.m_oManager.LoadArchives(oSStringRef(a_rTree.Root()));
}
} // namespace

// --- Root -----------------------------------------------------------------------------

TEST(oSArchiveManagerTest, RootIsTheFirstExistingCandidate)
{
    struct oSCase
    {
        const char* m_pWhere; // folder created for the root, relative to the temp folder
        const char* m_pExpected;
    };
    // The executable lives in a/b/c/d/, the working folder is w/.
    const oSCase aCases[] = {
        {"a/b/c/d/Res", "a\\b\\c\\d\\Res\\"}, {"w/Res", "w\\Res\\"},       {"a/b/Res", "a\\b\\Res\\"},
        {"a/Res", "a\\Res\\"},               {nullptr, "Res\\"},
    };
    for (const oSCase& rCase : aCases)
    {
        // A new folder for each case keeps the root of one case from being found in the next.
        oCFilesTestFolder oFolder;
        std::filesystem::create_directories(oFolder.Native("a/b/c/d"));
        std::filesystem::create_directories(oFolder.Native("w"));
        if (rCase.m_pWhere)
            std::filesystem::create_directories(oFolder.Native(rCase.m_pWhere));
        const oCString sRoot = oSArchiveManager::FindRoot(oSStringRef(oFolder.Engine("a\\b\\c\\d\\")),
                                                          oSStringRef(oFolder.Engine("w\\")), oSStringRef("Res\\"));
        EXPECT_EQ(oFolder.Engine(rCase.m_pExpected), ArchiveStr(sRoot)) << (rCase.m_pWhere ? rCase.m_pWhere : "none");
    }
}

TEST(oSArchiveManagerTest, OverrideArgumentsNeedTwoNames)
{
    oSArchiveManager oManager;
    // Four of these six are dropped: the first name is empty, the second name is empty, the second
    // name is missing, and "-Override" differs in case.
    oCResourcesTestArgs oSwitches{"-override@@B", "-override@A@", "-override@A", "-Override@X@Y",
                                   "-override@Mods@Ui", "-override@P@Q@R"};
    oManager.AddOverrides(oSwitches);
    ASSERT_EQ(2u, oManager.m_vOverrides.Count());
    EXPECT_EQ("Mods", ArchiveStr(oManager.m_vOverrides[0].m_sFirstName));
    EXPECT_EQ("Ui", ArchiveStr(oManager.m_vOverrides[0].m_sSecondName));
    EXPECT_EQ("P", ArchiveStr(oManager.m_vOverrides[1].m_sFirstName));
    // Only the first separator between the names splits them; a later one belongs to the second
    // name, so "P@Q@R" gives "P" and "Q@R".
    EXPECT_EQ("Q@R", ArchiveStr(oManager.m_vOverrides[1].m_sSecondName));
}

// --- Source folders -------------------------------------------------------------------

TEST(oSArchiveManagerTest, FirstLevelFoldersBecomeArchives)
{
    oCResourcesTestTree oTree;
    oTree.Write("@Fonts/System.fnt");
    oTree.Write("Fonts/Other.fnt");
    oTree.Write("Ui/Menus/Main.level.ot");
    oTree.Write("_Cooking/Ui/x.gen");
    oTree.Write("_CookingOld/y");
    oTree.Write("_Temp/t");
    ArchiveLoadSources(oTree);
    oSArchiveManager& rManager = oTree.m_oManager;

    // Both folders whose names begin with "_Cooking" are left out. "_Temp" does become an archive
    // and is merely no category.
    EXPECT_EQ(nullptr, rManager.FindArchive(oSStringRef("_Cooking"), false));
    EXPECT_EQ(nullptr, rManager.FindArchive(oSStringRef("_CookingOld"), false));
    ASSERT_NE(nullptr, rManager.FindArchive(oSStringRef("_Temp"), false));
    EXPECT_FALSE(oIsArchiveCategory(oSStringRef("_Temp")));
    EXPECT_EQ(3u, rManager.m_lArchives.GetCount()); // Fonts, Ui, _Temp

    // "@Fonts" and "Fonts" name one archive; the folder listed first serves it.
    oCArchive* pFonts = rManager.FindArchive(oSStringRef("FONTS"), false);
    ASSERT_NE(nullptr, pFonts);
    ASSERT_EQ(1u, pFonts->m_vsFolders.Count());
    // The order in which the file system lists the two folders is not fixed, so the expectations
    // follow the folder that was taken: "@Fonts" serves System.fnt and "Fonts" serves Other.fnt.
    const bool bAtFolder = ArchiveStr(pFonts->m_sFolderPath).ends_with("\\@Fonts\\");
    EXPECT_EQ(bAtFolder, pFonts->m_bAtPrefix);
    EXPECT_EQ(bAtFolder ? "@Fonts\\" : "Fonts\\", ArchiveStr(pFonts->m_sFolderName));
    // The cooked folder repeats the name of the source folder below "_Cooking", including the "@"
    // if there is one.
    EXPECT_EQ(oTree.Root() + "_Cooking\\" + ArchiveStr(pFonts->m_sFolderName), ArchiveStr(pFonts->m_sCookedFolder));
    EXPECT_NE(bAtFolder, pFonts->FindEntry(oSStringRef("Other.fnt")) != nullptr);
    EXPECT_EQ(bAtFolder, pFonts->FindEntry(oSStringRef("System.fnt")) != nullptr);

    // The default archive is found by its reserved name in any case, though it is not among the
    // three archives counted above.
    EXPECT_EQ(&rManager.GetDefaultArchive(), rManager.FindArchive(oSStringRef(">DEFARCHIVE"), true));
}

TEST(oSArchiveManagerTest, ArchiveIniChoosesScanningAndAddsIncludes)
{
    oCResourcesTestTree oTree;
    oTree.Write("Ui/Archive.ini", "[Updates]\nLoadOnDemand=0\nWatchUpdates=abc\n[Include]\nInclude0=Common/Shared\n"
                                  "Include2=Never\nInclude1=../Outside\n");
    oTree.Write("Common/Shared/Shared.png");
    oTree.Write("Never/n.png");
    oTree.Write("Levels/l.level.ot");
    ArchiveLoadSources(oTree);
    oCArchive* pUi = oTree.m_oManager.FindArchive(oSStringRef("Ui"), false);
    ASSERT_NE(nullptr, pUi);
    // LoadOnDemand=0 lists the files while loading; an unparsable value keeps 1.
    EXPECT_FALSE(pUi->m_bOnDemand);
    EXPECT_TRUE(pUi->m_bScanned);
    EXPECT_TRUE(pUi->m_bWatchUpdates);
    // Include1 leaves the root and is refused; the keys go on to Include2.
    ASSERT_EQ(3u, pUi->m_vsFolders.Count());
    // Index 0 is the archive's own folder. The includes follow by the number in their key, not by
    // their line in the file, where Include2 stands before Include1.
    EXPECT_EQ(oTree.Root() + "Common\\Shared\\", ArchiveStr(pUi->m_vsFolders[1]));
    EXPECT_EQ(oTree.Root() + "Never\\", ArchiveStr(pUi->m_vsFolders[2]));
    oSArchiveEntry* pShared = pUi->FindEntry(oSStringRef("shared.PNG"));
    ASSERT_NE(nullptr, pShared);
    // The lookup ignores case, while the stored source path keeps the spelling on disk and points
    // into the included folder.
    EXPECT_EQ(oTree.Root() + "Common\\Shared\\Shared.png", ArchiveStr(pShared->m_sSourcePath));

    // Without an "Archive.ini" the archive waits for its first lookup.
    oCArchive* pLevels = oTree.m_oManager.FindArchive(oSStringRef("Levels"), false);
    ASSERT_NE(nullptr, pLevels);
    EXPECT_TRUE(pLevels->m_bOnDemand);
    // Asking for the count does not start the scan, so it is still 0. The FindEntry call below
    // does start it and clears m_bOnDemand.
    EXPECT_EQ(0u, pLevels->GetEntryCount());
    EXPECT_NE(nullptr, pLevels->FindEntry(oSStringRef("l.level.ot")));
    EXPECT_FALSE(pLevels->m_bOnDemand);
    EXPECT_TRUE(pLevels->m_bScanned);
}

TEST(oSArchiveManagerTest, IncludeChainStopsAtTheFirstMissingKey)
{
    oCResourcesTestTree oTree;
    oTree.Write("Ui/Archive.ini", "[Include]\nInclude0=Common/Shared\nInclude2=Never\n");
    oTree.Write("Common/Shared/a.png");
    oTree.Write("Never/b.png");
    ArchiveLoadSources(oTree);
    oCArchive* pUi = oTree.m_oManager.FindArchive(oSStringRef("Ui"), false);
    ASSERT_NE(nullptr, pUi);
    // These are the own folder and Include0. The missing Include1 ends the chain, so Include2 is
    // not reached; a key that is present but refused, as in the test above, does not end it.
    ASSERT_EQ(2u, pUi->m_vsFolders.Count());
    EXPECT_NE(nullptr, pUi->FindEntry(oSStringRef("a.png")));
    EXPECT_EQ(nullptr, pUi->FindEntry(oSStringRef("b.png")));
}

TEST(oSArchiveManagerTest, IncludeThroughALinkLeadingOutOfTheRootIsRefused)
{
    oCResourcesTestTree oTree;
    oCFilesTestFolder oOutside;
    oOutside.Write("Out.png", "x");
    // Include0 leads out of the root through a link, Include1 is a link that stays inside, and
    // Include2 goes through the outside link again. Only Include1 is accepted, so what counts is
    // where a link leads and not how the path is spelled.
    oTree.Write("Ui/Archive.ini", "[Include]\nInclude0=Linked\nInclude1=Common/ToShared\nInclude2=Linked/Sub/..\n");
    oTree.Write("Common/Shared/In.png");
    // This overload throws on an error, so the test fails at this point where links may not be
    // created.
    std::filesystem::create_directory_symlink(oOutside.Native(), oTree.m_oFolder.Native("Linked"));
    std::filesystem::create_directory_symlink(oTree.m_oFolder.Native("Common/Shared"),
                                              oTree.m_oFolder.Native("Common/ToShared"));
    ArchiveLoadSources(oTree);
    oCArchive* pUi = oTree.m_oManager.FindArchive(oSStringRef("Ui"), false);
    ASSERT_NE(nullptr, pUi);
    ASSERT_EQ(2u, pUi->m_vsFolders.Count());
    EXPECT_EQ(nullptr, pUi->FindEntry(oSStringRef("Out.png")));
    EXPECT_NE(nullptr, pUi->FindEntry(oSStringRef("In.png")));
}

TEST(oSArchiveManagerTest, EarlierFolderKeepsAFileOfTheSameName)
{
    oCResourcesTestTree oTree;
    oTree.Write("Ui/Archive.ini", "[Include]\nInclude0=Shared\n");
    oTree.Write("Ui/Same.png");
    oTree.Write("Shared/Same.png");
    ArchiveLoadSources(oTree);
    oCArchive* pUi = oTree.m_oManager.FindArchive(oSStringRef("Ui"), false);
    oSArchiveEntry* pEntry = pUi->FindEntry(oSStringRef("Same.png"));
    ASSERT_NE(nullptr, pEntry);
    // The archive's own folder comes before its includes, and a name that is already present is
    // not replaced.
    EXPECT_EQ(oTree.Root() + "Ui\\Same.png", ArchiveStr(pEntry->m_sSourcePath));
}

TEST(oSArchiveManagerTest, OverrideServesAndFallsBack)
{
    oCResourcesTestTree oTree;
    oTree.Write("Mods/Menus/Main.png");
    oTree.Write("Ui/Menus/Main.png");
    oTree.Write("Ui/Menus/Only.png");
    // The pairs read as overriding archive, then overridden one: Mods over Ui, Ui over Mods, and
    // Ui over itself.
    ArchiveLoadSources(oTree, oCResourcesTestArgs{"-override@Mods@Ui", "-override@Ui@Mods", "-override@Ui@Ui"});
    oSArchiveManager& rManager = oTree.m_oManager;
    // The second argument decides whether overrides are followed; with false the archive of
    // exactly this name is returned.
    oCArchive* pMods = rManager.FindArchive(oSStringRef("Mods"), false);
    oCArchive* pUi = rManager.FindArchive(oSStringRef("Ui"), false);
    ASSERT_NE(nullptr, pMods);
    ASSERT_NE(nullptr, pUi);
    // The first switch links; the loop the others would close is refused.
    EXPECT_EQ(pMods, rManager.FindArchive(oSStringRef("ui"), true));
    // The link is kept in both directions: Mods knows its base, and Ui knows the archive in front
    // of it.
    EXPECT_EQ(pUi, pMods->m_pBaseArchive);
    EXPECT_EQ(pMods, pUi->m_pOverridingArchive);
    EXPECT_EQ(nullptr, pUi->m_pBaseArchive);
    EXPECT_EQ(nullptr, pMods->m_pOverridingArchive);
    // The reference names Ui, but Mods holds a file of the same path and is asked first.
    EXPECT_EQ(oTree.Root() + "Mods\\Menus\\Main.png",
              ArchiveStr(rManager.FindEntryOfReference(oSStringRef("Ui"), oSStringRef("Menus/Main.png"))->m_sSourcePath));
    // FindEntry looks in one archive only. Falling back to the base archive is a step of its own,
    // taken through m_pBaseArchive.
    EXPECT_EQ(nullptr, pMods->FindEntry(oSStringRef("Menus\\Only.png")));
    EXPECT_NE(nullptr, pMods->m_pBaseArchive->FindEntry(oSStringRef("Menus\\Only.png")));
}

// --- Entries ----------------------------------------------------------------------------

TEST(oSArchiveManagerTest, FindEntryTakesEitherSeparatorAndAnyCase)
{
    oCArchive oArchive;
    oSArchiveEntry* pEntry = oArchive.AddEntry(oSStringRef("/src/Sub/File.png"), oSStringRef("Sub\\File.png"));
    for (const char* pName : {"Sub\\File.png", "Sub/File.png", "SUB\\FILE.PNG", "sub/file.png"})
        EXPECT_EQ(pEntry, oArchive.FindEntry(oSStringRef(pName))) << pName;
    // An entry's name is its path below the archive folder, so the file name alone does not match.
    EXPECT_EQ(nullptr, oArchive.FindEntry(oSStringRef("File.png")));
    EXPECT_EQ(pEntry, oArchive.FindEntryByName(oSStringRef("sub\\FILE.png")));
    // An archive without entries answers null.
    EXPECT_EQ(nullptr, oCArchive().FindEntry(oSStringRef("x")));
}

TEST(oSArchiveManagerTest, TwoNamesOfOneHashAreToldApart)
{
    // Two different names with the same case-insensitive hash (found by a
    // search over "n<number>.png").
    const std::string sFirst = "n2088306.png", sSecond = "n4040000.png";
    oCArchive oArchive;
    oSArchiveEntry* pFirst = oArchive.AddEntry(oSStringRef(), oSStringRef(sFirst));
    // Placed between the two, so the entries with equal hashes are not neighbours in insertion
    // order.
    oArchive.AddEntry(oSStringRef(), oSStringRef("other.png"));
    oSArchiveEntry* pSecond = oArchive.AddEntry(oSStringRef(), oSStringRef(sSecond));
    // If the hash function changes, these names no longer collide, and the test stops here instead
    // of passing without a collision.
    ASSERT_EQ(pFirst->m_uNameHash, pSecond->m_uNameHash);
    EXPECT_EQ(pFirst, oArchive.FindEntry(oSStringRef(sFirst)));
    EXPECT_EQ(pSecond, oArchive.FindEntry(oSStringRef(sSecond)));
    // The index stays sorted, equal hashes in insertion order.
    for (std::uint32_t i = 1; i < oArchive.m_vHashIndex.Count(); ++i)
        EXPECT_LE(oArchive.m_vHashIndex[i - 1].m_uHash, oArchive.m_vHashIndex[i].m_uHash);
}

TEST(oSArchiveManagerTest, SuffixMatchesOnlyWholeNames)
{
    oCResourcesTestTree oTree;
    oCArchive* pOld = oTree.m_oManager.CreateArchive(oSStringRef("Old"), false);
    oCArchive* pNew = oTree.m_oManager.CreateArchive(oSStringRef("New"), false);
    oSArchiveEntry* pRock = pOld->AddEntry(oSStringRef("/r/Rock.png"), oSStringRef("Textures\\Rock.png"));
    oSArchiveEntry* pBig = pNew->AddEntry(oSStringRef("/r/BigRock.png"), oSStringRef("Textures\\BigRock.png"));
    oSArchiveEntry* pBare = pNew->AddEntry(oSStringRef("/r/Top.png"), oSStringRef("Top.png"));
    oSArchiveManager& rManager = oTree.m_oManager;
    // "Textures\BigRock.png" ends in "Rock.png" as well, but a match has to begin after a
    // separator or at the start of the name. That leaves Rock.png here, and it lets Top.png match
    // without a folder.
    EXPECT_EQ(pRock, rManager.FindEntryBySuffix(oSStringRef("rock.PNG")));
    EXPECT_EQ(pBig, rManager.FindEntryBySuffix(oSStringRef("BigRock.png")));
    EXPECT_EQ(pBare, rManager.FindEntryBySuffix(oSStringRef("Top.png")));
    // "ock.png" ends two of the names but begins in the middle of a file name, so nothing is
    // found.
    EXPECT_EQ(nullptr, rManager.FindEntryBySuffix(oSStringRef("ock.png")));
    // Source paths are compared without regard to case.
    EXPECT_EQ(pBig, rManager.FindEntryBySourcePath(oSStringRef("/R/bigrock.png")));
    EXPECT_EQ(nullptr, rManager.FindEntryBySourcePath(oSStringRef("/r/none.png")));
}

TEST(oSArchiveManagerTest, SubPathLookupNeedsAnExistingFileAtASeparator)
{
    oCResourcesTestTree oTree;
    oTree.Write("Ui/Menus/Main.png");
    oTree.Write("Ui/Other/Main.png");
    ArchiveLoadSources(oTree);
    oCArchive* pUi = oTree.m_oManager.FindArchive(oSStringRef("Ui"), false);
    // This entry has no file behind it, so the lookup has to pass over it further down.
    pUi->AddEntry(oSStringRef(), oSStringRef("Menus\\Ghost.png"));
    oSArchiveEntry* pMenus = pUi->FindEntryInSubPath(oSStringRef("main.png"), oSStringRef("menus\\"));
    ASSERT_NE(nullptr, pMenus);
    EXPECT_EQ("Menus\\Main.png", ArchiveStr(pMenus->m_sName));
    // An empty sub path allows every folder. Main.png exists in two of them, and which one is
    // returned is left open.
    EXPECT_NE(nullptr, pUi->FindEntryInSubPath(oSStringRef("Main.png"), oSStringRef()));
    EXPECT_EQ(nullptr, pUi->FindEntryInSubPath(oSStringRef("ain.png"), oSStringRef()));
    EXPECT_EQ(nullptr, pUi->FindEntryInSubPath(oSStringRef("Ghost.png"), oSStringRef()));
}

TEST(oSArchiveManagerTest, OrdSwitchNamesTheRootFolder)
{
    oCResourcesTestTree oTree;
    oTree.MakeFolder("Other");
    // This manager is separate from the one inside the tree; the tree only provides the folders.
    oSArchiveManager oManager;
    // The working folder is tried second; the executable's folder holds nothing.
    const std::string sRoot = oTree.Root();
    oManager.InitWithFolders(oSStringRef(sRoot + "bin\\"), oSStringRef(sRoot), oSStringRef("Other\\"),
                             oCResourcesTestArgs());
    // The folder "bin" has no "Other" below it, so the working folder supplies the root.
    EXPECT_EQ(sRoot + "Other\\", ArchiveStr(oSArchiveManager::GetRootPath()));
    EXPECT_TRUE(oManager.m_bLoadSourceFolders);
    EXPECT_FALSE(oManager.GetDefaultArchive().m_bAtPrefix);
    EXPECT_EQ(">DEFARCHIVE", ArchiveStr(oManager.GetDefaultArchive().m_sName));
    // "-ord=" without a trailing separator gets one.
    oManager.InitFromCommandLine(oCResourcesTestArgs{"-ord=NoSuchRootAnywhere"});
    // The front of the path depends on where the tests run, so only the end is compared.
    EXPECT_TRUE(ArchiveStr(oSArchiveManager::GetRootPath()).ends_with("\\NoSuchRootAnywhere\\"));
}

TEST(oSArchiveManagerTest, StartUpHookTakesTheRootOfTheCommandLine)
{
    oCResourcesTestTree oTree;
    // Without a command line the hook leaves everything alone.
    oArchiveStartupHook(true);
    // The root set up by the tree is still in place.
    EXPECT_EQ(oTree.Root(), ArchiveStr(oSArchiveManager::GetRootPath()));
    oCResourcesTestArgs oArgs{"-ord=SomeRoot", "-override@Mods@Ui"};
    oSetCommandLine(&static_cast<const oSCommandLine&>(oArgs));
    oArchiveStartupHook(true);
    // Taken back right after the hook, so that later code does not see the switches of this test.
    oSetCommandLine(nullptr);
    EXPECT_TRUE(ArchiveStr(oSArchiveManager::GetRootPath()).ends_with("\\SomeRoot\\"));
    oSArchiveManager& rManager = oSArchiveManager::Get();
    // Only the override switch counts here; "-ord" sets the root and adds no pair.
    ASSERT_EQ(1u, rManager.m_vOverrides.Count());
    EXPECT_EQ("Mods", ArchiveStr(rManager.m_vOverrides[0].m_sFirstName));
    // The hook works on the global manager, so the pair has to be cleared or it would still be
    // there for later tests.
    rManager.m_vOverrides.Clear();
    rManager.Shutdown();
}
