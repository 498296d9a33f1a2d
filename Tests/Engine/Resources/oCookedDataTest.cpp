/*
 * Checks how archives and entries are built from cooked data rather than from source folders
 * alone. The mode test settles the three flags that choose where entries come from, and the name
 * tests turn an entry into its cooked file name and back. The loading tests give a manager either
 * files under _Cooking or a UsedRscCache.ot.PC list and look up what it made of them. The mode
 * must be set before LoadArchives, which acts on it. The managers and archives are the tests' own,
 * so the process-wide archive manager stays out of it.
 */
#include "Common/Files/oCArchive.h"
#include "ResourcesTestTree.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
std::string CookedStr(const oSStringRef& a_Text)
{
    return std::string(a_Text.GetText(), a_Text.Length());
}
} // namespace

// --- Mode -----------------------------------------------------------------------------

TEST(oCookedDataTest, ModeFollowsSettingsAndSwitches)
{
    struct oSCase
    {
        const char* m_pSettings; // null: no settings file
        std::initializer_list<const char*> m_lArgs;
        bool m_bCache, m_bCookEntries, m_bSourceFolders;
    };
    // The cache is on by default and UseRscCache=0 turns it off, but a value of x leaves it on.
    // Switches win over the settings: -usecache brings the cache back, and -usenocache wins when
    // it follows -usecache. With the cache on, cook entries are off in these rows. With it off
    // they are on, unless LoadCooking=0 or -UseNoCookEntries stops them, and -UseCookEntries
    // overrides both. -DoNotLoadNotCooked changes the source folders flag alone.
    const oSCase aCases[] = {
        {nullptr, {}, true, false, true},
        {nullptr, {"-usenocache"}, false, true, true},
        {nullptr, {"-usecache", "-usenocache"}, false, true, true},
        {"[Debug]\nUseRscCache=0\n", {}, false, true, true},
        {"[Debug]\nUseRscCache=0\n", {"-usecache"}, true, false, true},
        {"[Debug]\nUseRscCache=x\n", {}, true, false, true},
        {"[Debug]\nUseRscCache=0\n[Resource]\nLoadCooking=0\n", {}, false, false, true},
        {"[Debug]\nUseRscCache=0\n[Resource]\nLoadCooking=0\n", {"-UseCookEntries"}, false, true, true},
        {"[Debug]\nUseRscCache=0\n", {"-UseNoCookEntries"}, false, false, true},
        {"[Debug]\nUseRscCache=0\n", {"-UseNoCookEntries", "-UseCookEntries"}, false, true, true},
        {"[Debug]\nUseRscCache=0\n", {"-DoNotLoadNotCooked"}, false, true, false},
        {"[Debug]\nUseRscCache=0\n", {"-usenocacheX"}, false, true, true},
    };
    // Index of the row, from 0, printed when an expectation fails.
    int iCase = 0;
    for (const oSCase& rCase : aCases)
    {
        // A new tree and manager for each row, so that no flag carries over from the row before.
        oCResourcesTestTree oTree;
        // Stays empty when the row has no settings file, and the manager is then given an empty
        // path.
        std::string sSettings;
        if (rCase.m_pSettings)
        {
            oTree.Write("EngineSettings.ini", rCase.m_pSettings);
            sSettings = oTree.Root() + "EngineSettings.ini";
        }
        oCResourcesTestArgs oSwitches(rCase.m_lArgs);
        oSArchiveManager& rManager = oTree.m_oManager;
        rManager.InitWithFolders(oSStringRef(oTree.Root()), oSStringRef(oTree.Root()), oSStringRef(""), oSwitches);
        rManager.ChooseCookingMode(oSStringRef(sSettings), oSwitches);
        EXPECT_EQ(rCase.m_bCache, rManager.m_bUseResourceCache) << iCase;
        EXPECT_EQ(rCase.m_bCookEntries, rManager.m_bUseCookEntries) << iCase;
        EXPECT_EQ(rCase.m_bSourceFolders, rManager.m_bLoadSourceFolders) << iCase;
        ++iCase;
    }
}

// --- Names -----------------------------------------------------------------------------

TEST(oCookedDataTest, GeneratedAndStrippedNames)
{
    oCResourcesTestTree oTree;
    oCArchive oWorld;
    oWorld.SetFolder(oSStringRef(oTree.Root() + "@World\\"));
    struct oSCase
    {
        const char* m_pEntry;
        const char* m_pGenerated; // after root + "_Cooking\\"
    };
    const oSCase aCases[] = {
        {"Textures\\Sub\\Rock.png", "@World\\Textures\\Sub!Rock.png"},
        {"a#b.png", "@World\\a_b.png"},
        {"Rock.png", "@World\\Rock.png"},
        {"A\\B\\C\\d#.png", "@World\\A\\B!C!d_.png"},
    };
    for (const oSCase& rCase : aCases)
    {
        oCString sOut;
        oWorld.GetGeneratedPath(oSStringRef(rCase.m_pEntry), oSStringRef("_Cooking"), sOut);
        EXPECT_EQ(oTree.Root() + "_Cooking\\" + rCase.m_pGenerated, CookedStr(sOut)) << rCase.m_pEntry;
    }
    // The full cooked path adds the type (the class name without "oC") and ".gen".
    oSArchiveEntry* pEntry = oWorld.AddEntry(oSStringRef(), oSStringRef("Textures\\Sub\\Rock.png"));
    oCString sCooked;
    pEntry->GetCookedPath(oCArchive::GetStaticMetaClass(), oSStringRef(".gen"), oSStringRef("_Cooking"), sCooked);
    EXPECT_EQ(oTree.Root() + "_Cooking\\@World\\Textures\\Sub!Rock.png.Archive.gen", CookedStr(sCooked));

    struct oSStrip
    {
        const char* m_pIn;
        const char* m_pOut;
    };
    // A lower-case .gen is cut first, and then the type after the last dot that is left:
    // Sub!Rock.png.Texture.gen becomes Sub!Rock.png, and '!' turns back into a separator. Without
    // .gen no type is cut, so a.b.c stays whole, while a!b still gets its separator. NoDot.gen has
    // no type to lose.
    const oSStrip aStrips[] = {
        {"Textures\\Sub!Rock.png.Texture.gen", "Textures\\Sub\\Rock.png"},
        {"a!b", "a\\b"},
        {"NoDot.gen", "NoDot"},
        {"x.GEN", "x.GEN"},
        {".gen", ""},
        {"a.b.c", "a.b.c"},
    };
    for (const oSStrip& rStrip : aStrips)
    {
        oCString sName(rStrip.m_pIn);
        oSArchiveManager::StripGeneratedName(sName);
        EXPECT_EQ(rStrip.m_pOut, CookedStr(sName)) << rStrip.m_pIn;
    }
}

TEST(oCookedDataTest, RecordedCookedPathNamesTheType)
{
    oCArchive oArchive;
    oSArchiveEntry* pEntry = oArchive.AddEntry(oSStringRef(), oSStringRef("Rock.dds"));
    oCString sOut;
    // Nothing is recorded yet, so the result is empty; this call does not fall back on a generated
    // name.
    pEntry->GetRecordedCookedPath(oCArchive::GetStaticMetaClass(), sOut);
    EXPECT_TRUE(sOut.IsEmpty());
    // [RSCTYPE] stands for the type and is filled in when a class asks: oCArchive turns [RSCTYPE]s
    // into Archives.
    pEntry->m_sCookedPath = "R\\_Cooking\\@World\\[RSCTYPE]s\\Rock.dds";
    pEntry->GetRecordedCookedPath(oCArchive::GetStaticMetaClass(), sOut);
    EXPECT_EQ("R\\_Cooking\\@World\\Archives\\Rock.dds", CookedStr(sOut));
    // Outside the cache a recorded path without the suffix gives way to the
    // generated one.
    pEntry->GetCookedPath(oCArchive::GetStaticMetaClass(), oSStringRef(".gen"), oSStringRef("_Cooking"), sOut);
    EXPECT_TRUE(CookedStr(sOut).ends_with("Rock.dds.Archive.gen")) << CookedStr(sOut);
    // The recorded path ends in .dds, the suffix asked for now, so it is used, with its type
    // filled in.
    pEntry->GetCookedPath(oCArchive::GetStaticMetaClass(), oSStringRef(".dds"), oSStringRef("_Cooking"), sOut);
    EXPECT_EQ("R\\_Cooking\\@World\\Archives\\Rock.dds", CookedStr(sOut));
}

// --- Cook entries ------------------------------------------------------------------------

TEST(oCookedDataTest, CookedFilesBecomeEntries)
{
    oCResourcesTestTree oTree;
    // No source folder is written, so what is found below comes from _Cooking alone. Both '!' and
    // ',' stand for a separator: Sub!Rock.png.Texture.gen and Sub,Rock.png each name
    // Textures\Sub\Rock.png.
    oTree.Write("_Cooking/@World/Textures/Sub!Rock.png.Texture.gen");
    oTree.Write("_Cooking/@World/Textures/Sub,Rock.png");
    oTree.Write("_Cooking/@World/Textures/A,B.png");
    oTree.Write("_Cooking/Ui/Menu.level.ot.GameStream.gen");
    oSArchiveManager& rManager = oTree.m_oManager;
    // Without the cache, cook entries are on; the second switch turns source folders off.
    oCResourcesTestArgs oSwitches{"-usenocache", "-DoNotLoadNotCooked"};
    rManager.InitWithFolders(oSStringRef(oTree.Root()), oSStringRef(oTree.Root()), oSStringRef(""), oSwitches);
    rManager.ChooseCookingMode(oSStringRef(), oSwitches);
    ASSERT_TRUE(rManager.LoadArchives(oSStringRef(oTree.Root())));
    oCArchive* pWorld = rManager.FindArchive(oSStringRef("World"), false);
    ASSERT_NE(nullptr, pWorld);
    EXPECT_TRUE(pWorld->m_bAtPrefix);
    // The folder path is still formed from the root and the name, although no such folder was
    // written.
    EXPECT_EQ(oTree.Root() + "@World\\", CookedStr(pWorld->m_sFolderPath));
    EXPECT_TRUE(pWorld->m_vsFolders.IsEmpty());
    // The same name in two forms is one entry.
    EXPECT_EQ(2u, pWorld->GetEntryCount());
    oSArchiveEntry* pRock = pWorld->FindEntry(oSStringRef("Textures\\Sub\\Rock.png"));
    ASSERT_NE(nullptr, pRock);
    // An entry known by its cooked file alone has no source path.
    EXPECT_TRUE(pRock->m_sSourcePath.IsEmpty());
    EXPECT_NE(nullptr, pWorld->FindEntry(oSStringRef("Textures\\A\\B.png")));
    // Only .GameStream.gen is cut from the cooked name; .level.ot belongs to the entry and stays.
    EXPECT_NE(nullptr, rManager.FindEntryOfReference(oSStringRef("Ui"), oSStringRef("Menu.level.ot")));
}

// --- Resource cache ------------------------------------------------------------------------

TEST(oCookedDataTest, CacheRecordsBuildArchivesWithoutScanning)
{
    oCResourcesTestTree oTree;
    // This file is in the World folder but in no record, so finding it would mean that the folder
    // was scanned.
    oTree.Write("World/Unlisted.png");
    // A record is three lines: archive, entry and cooked file, ended by \n or \r\n. The third
    // record repeats the entry of the first with another cooked file, and the empty line after it
    // ends the list, so Ignored never becomes an archive.
    oTree.Write("UsedRscCache.ot.PC", "World\r\nTextures\\Rock.png\r\n@World\\[RSCTYPE]s\\Rock.dds\r\n"
                                      "Ui\nMenus\\Main.level.ot\nUi\\Menus!Main.level.ot.GameStream.gen\n"
                                      "World\nTextures\\Rock.png\n@World\\Other.dds\n"
                                      "\nIgnored\nafter\nthe end\n");
    oSArchiveManager& rManager = oTree.m_oManager;
    rManager.m_bUseResourceCache = true;
    ASSERT_TRUE(rManager.LoadArchives(oSStringRef(oTree.Root())));
    oCArchive* pWorld = rManager.FindArchive(oSStringRef("World"), false);
    ASSERT_NE(nullptr, pWorld);
    // The archive line says plain World; the @ is known from the cooked path, which begins with
    // @World. The cooked path of Ui has none.
    EXPECT_TRUE(pWorld->m_bAtPrefix);
    EXPECT_EQ(oTree.Root() + "@World\\", CookedStr(pWorld->m_sFolderPath));
    ASSERT_EQ(1u, pWorld->m_vsFolders.Count());
    EXPECT_FALSE(pWorld->m_bOnDemand);
    EXPECT_FALSE(pWorld->m_bScanned);
    EXPECT_EQ(1u, pWorld->GetEntryCount());
    EXPECT_EQ(nullptr, pWorld->FindEntry(oSStringRef("Unlisted.png")));
    oSArchiveEntry* pRock = pWorld->FindEntry(oSStringRef("Textures\\Rock.png"));
    ASSERT_NE(nullptr, pRock);
    // The first record's cooked file is kept, not Other.dds. It is stored below the root's
    // _Cooking folder with [RSCTYPE] still in place, since no class has asked for it yet.
    EXPECT_EQ(oTree.Root() + "_Cooking\\@World\\[RSCTYPE]s\\Rock.dds", CookedStr(pRock->m_sCookedPath));
    oCArchive* pUi = rManager.FindArchive(oSStringRef("Ui"), false);
    ASSERT_NE(nullptr, pUi);
    EXPECT_FALSE(pUi->m_bAtPrefix);
    EXPECT_EQ(oTree.Root() + "Ui\\", CookedStr(pUi->m_sFolderPath));
    EXPECT_EQ(nullptr, rManager.FindArchive(oSStringRef("Ignored"), false));
}

TEST(oCookedDataTest, CacheEntryNamesWithSlashesAreFoundAgain)
{
    oCResourcesTestTree oTree;
    oTree.Write("UsedRscCache.ot.PC", "World\nTextures/Sub/Rock.png\n@World\\x.gen\n");
    oTree.m_oManager.m_bUseResourceCache = true;
    ASSERT_TRUE(oTree.m_oManager.LoadArchives(oSStringRef(oTree.Root())));
    oCArchive* pWorld = oTree.m_oManager.FindArchive(oSStringRef("World"), false);
    ASSERT_NE(nullptr, pWorld);
    // Each entry must be found under the very name it carries, or a lookup by m_sName would miss
    // it.
    for (oSArchiveEntry* pEntry : pWorld->GetEntries())
        EXPECT_EQ(pEntry, pWorld->FindEntry(pEntry->m_sName));
    EXPECT_NE(nullptr, pWorld->FindEntry(oSStringRef("Textures\\Sub\\Rock.png")));
    // Lookup takes either kind of slash and ignores case.
    EXPECT_NE(nullptr, pWorld->FindEntry(oSStringRef("textures/sub/rock.png")));
}

TEST(oCookedDataTest, DamagedCacheStopsOrSkipsWithAWarning)
{
    struct oSCase
    {
        std::string m_sText;
        std::uint32_t m_uRecords;
    };
    // One whole record, used to tell stopping from skipping. Where it stands both before and after
    // the damage, a count of 1 rather than 2 shows that reading stopped there. Where it only
    // follows a path that leaves the root or its archive, the count of 1 is this record, read
    // after the bad one was skipped.
    const std::string sGood = "Ui\na.png\nUi\\a.png.Texture.gen\n";
    // A line may hold 1023 characters, and the \r of a line ending does not count towards them;
    // 1024 are too many.
    const oSCase aCases[] = {
        {sGood + "Ui\nb.png\n", 1},                                     // short record at the end
        {sGood + "Ui\n\nUi\\c.gen\n" + sGood, 1},                         // empty second line
        {sGood + std::string(1024, 'x') + "\nb\nc\n" + sGood, 1},        // over-long first line
        {sGood + "Ui\n" + std::string(1500, 'y') + "\nc\n" + sGood, 1},   // over-long second line
        {"Ui\n" + std::string(1023, 'z') + "\r\nc\n", 1},                 // 1023 characters are fine
        {"..\nb.png\nx.gen\n" + sGood, 1},                               // archive outside the root
        {"Ui\\..\\..\nb.png\nx.gen\n" + sGood, 1},                       // archive with separators
        {"Ui\n..\\..\\b.png\nx.gen\n" + sGood, 1},                       // entry outside its archive
        {"Ui\nb.png\n..\\..\\x.gen\n" + sGood, 1},                       // cooked file outside the root
        {"", 0},
    };
    int iCase = 0;
    for (const oSCase& rCase : aCases)
    {
        oCResourcesTestTree oTree;
        oTree.Write("UsedRscCache.ot.PC", rCase.m_sText);
        EXPECT_EQ(rCase.m_uRecords, oTree.m_oManager.ReadResourceCache(oSStringRef(oTree.Root()))) << iCase;
        ++iCase;
    }
    // A root without the list file gives 0 records, the same as an empty file. The trees of the
    // loop are gone by now, so the process-wide root path is this tree's.
    oCResourcesTestTree oTree;
    EXPECT_EQ(0u, oTree.m_oManager.ReadResourceCache(oSStringRef(oTree.Root())));
}

TEST(oCookedDataTest, SampleSettingsBootWithoutCookedData)
{
    oSArchiveManager oManager;
    oCResourcesTestArgs oNoSwitches;
    // The macro must be a string literal, as the compiler joins it to the file name. Only the mode
    // is chosen here and nothing is mounted; the flags match the mode test's row with
    // UseRscCache=0, LoadCooking=0 and no switches.
    oManager.ChooseCookingMode(oSStringRef(KORVEL_DATA_DIR "EngineSettings.ini"), oNoSwitches);
    EXPECT_FALSE(oManager.m_bUseResourceCache);
    EXPECT_FALSE(oManager.m_bUseCookEntries);
    EXPECT_TRUE(oManager.m_bLoadSourceFolders);
}
