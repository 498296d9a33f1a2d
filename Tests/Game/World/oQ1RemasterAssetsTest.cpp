/*
 * Checks how legacy .kif model paths become .fbx entries of the "Meshes" archive, in an original
 * and a remaster look. The first tests call the free functions with a names-only archive and a
 * filled path table, then hand the same archive to a bridge object of their own. Two later tests
 * go through the KBridge functions of the legacy scene, whose hooks are set by
 * oInstallRemasterAssetBridge and null again after the uninstall. These two work on process-wide
 * state, so they create the archive, install, resolve, uninstall and then remove the archive, in
 * that order. Further tests cover costume paths, the ignore list and the clean-up of legacy names.
 */
#include "Game/World/oQ1RemasterAssets.h"

#include "Common/Files/oCArchive.h"
#include "Common/Files/oResourceRoot.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/Resources/oSArchiveManager.h"
#include "Game/World/oQ1RemasterAssetBridge.h"
#include "Kernel/Diagnostics/oRunFault.h"
#include "Legacy/Scene/KSceneGameLayer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{
// A "Meshes" archive of names only (resolution never opens a file).
class oCMeshesArchive
{
public:
    explicit oCMeshesArchive(std::initializer_list<const char*> a_Names)
    {
        // The first argument stays empty because resolution compares names and needs no file
        // behind them.
        for (const char* pName : a_Names)
            m_oArchive.AddEntry(oSStringRef(), oSStringRef(pName));
    }
    // The archive stays owned by this object, so the pointer is good only as long as the object
    // lives.
    oCArchive* Get() { return &m_oArchive; }

private:
    oCArchive m_oArchive;
};

oCMeshesArchive& SampleMeshes()
{
    // Built on the first call and kept until the program ends, so a pointer from Get() stays valid
    // for every test that takes one. The tests share it and must not add entries to it.
    static oCMeshesArchive s_oMeshes{
        "Origin\\items\\caisse\\crate.fbx",
        "Remaster\\items\\caisse\\crate.fbx",
        // The remaster-only crab, and an original-look file at its stand-in
        // path that the original look must still not take.
        "Remaster\\_remaster\\item_ambiance_only_remaster\\crabe\\ia_crabe01.fbx",
        "Origin\\items\\items ambiance\\crabe\\ia_crabe01.fbx",
        // The banquet row exists only in the remaster look; the everyday
        // model stands in for it in the original look.
        "Remaster\\personnages\\amis\\villageois banquet\\torvik.fbx",
        "Origin\\personnages\\trio\\torvik\\torvik.fbx",
        // A model without a remaster.
        "Origin\\items\\vieux\\tonneau.fbx",
        "Origin\\items\\l arbre\\arbre.fbx",
    };
    return s_oMeshes;
}

// One legacy path with the entry expected in each look; an empty string means that nothing may
// resolve.
struct oSResolveCase
{
    const char* m_pName;
    const char* m_pLegacyPath;
    const char* m_pOriginal; // expected per look ("" none)
    const char* m_pRemaster;
};
} // namespace

TEST(oQ1RemasterAssets, ResolvesLegacyPathsPerLook)
{
    // In the plain case the part up to "data\torvik\" is dropped, ".kif" becomes ".fbx" and the
    // look's folder goes in front: "items\caisse\crate.kif" gives "Origin\items\caisse\crate.fbx"
    // or "Remaster\items\caisse\crate.fbx". The result must also be an entry of the archive, which
    // is why the barrel has no remaster and "absent.kif" has neither. Without "data\torvik"
    // nothing resolves, even though the archive holds the crate.
    const std::vector<oSResolveCase> vCases = {
        {"plain", "C:\\Game\\data\\torvik\\items\\caisse\\crate.kif", "Origin\\items\\caisse\\crate.fbx",
         "Remaster\\items\\caisse\\crate.fbx"},
        {"case and .KIF", "C:\\GAME\\DATA\\TORVIK\\ITEMS\\CAISSE\\CRATE.KIF", "Origin\\items\\caisse\\crate.fbx",
         "Remaster\\items\\caisse\\crate.fbx"},
        {"forward slashes", "c:/game/data/torvik/items/caisse/crate.kif", "Origin\\items\\caisse\\crate.fbx",
         "Remaster\\items\\caisse\\crate.fbx"},
        {"no data\\torvik", "C:\\Game\\data\\items\\caisse\\crate.kif", "", ""},
        {"remaster-only item",
         "data\\torvik\\_remaster\\item_ambiance_only_remaster\\crabe\\ia_crabe01.kif", "",
         "Remaster\\_remaster\\item_ambiance_only_remaster\\crabe\\ia_crabe01.fbx"},
        {"banquet row", "data\\torvik\\personnages\\amis\\villageois banquet\\torvik.kif",
         "Origin\\personnages\\trio\\torvik\\torvik.fbx",
         "Remaster\\personnages\\amis\\villageois banquet\\torvik.fbx"},
        {"model without remaster", "data\\torvik\\items\\vieux\\tonneau.kif", "Origin\\items\\vieux\\tonneau.fbx", ""},
        {"apostrophe", "data\\torvik\\Items\\L'Arbre\\Arbre.kif", "Origin\\items\\l arbre\\arbre.fbx", ""},
        {"missing model", "data\\torvik\\items\\caisse\\absent.kif", "", ""},
        {"empty", "", "", ""},
        {"folder alone", "data\\torvik", "", ""},
    };
    // The table carries the exceptions to the plain rule, such as the banquet row, and is passed
    // to each call, so it must be filled before the first one.
    oQ1RemasterPathTable oTable;
    oFillRemasterPathTable(oTable);
    for (const oSResolveCase& rCase : vCases)
    {
        EXPECT_EQ(oResolveRemasterMeshPath(rCase.m_pLegacyPath, oQ1OriginalLook, SampleMeshes().Get(), oTable),
                  rCase.m_pOriginal)
            << rCase.m_pName;
        EXPECT_EQ(oResolveRemasterMeshPath(rCase.m_pLegacyPath, oQ1RemasterLook, SampleMeshes().Get(), oTable),
                  rCase.m_pRemaster)
            << rCase.m_pName;
    }
}

// Uses a crate that resolves in both looks, so an empty result can come only from the null archive
// or from a look number outside the two known ones.
TEST(oQ1RemasterAssets, NothingResolvesWithoutTheArchiveOrForAnotherLook)
{
    oQ1RemasterPathTable oTable;
    oFillRemasterPathTable(oTable);
    const char* pPath = "data\\torvik\\items\\caisse\\crate.kif";
    EXPECT_EQ(oResolveRemasterMeshPath(pPath, oQ1RemasterLook, nullptr, oTable), "");
    EXPECT_EQ(oResolveRemasterMeshPath(pPath, 2, SampleMeshes().Get(), oTable), "");
    EXPECT_EQ(oResolveRemasterMeshPath(pPath, -1, SampleMeshes().Get(), oTable), "");
}

TEST(oQ1RemasterAssets, TheBridgeFillsOrClearsTheReference)
{
    oCQ1RemasterAssetBridge oBridge;
    oBridge.Init(SampleMeshes().Get());
    oCResourceRef oRef;
    // Fills the reference first, so that the failing call further down has something to clear.
    ASSERT_TRUE(oBridge.ResolveRemasterMeshRef("data\\torvik\\items\\caisse\\crate.kif", oQ1RemasterLook, oRef));
    EXPECT_STREQ(oRef.GetCategory().GetText(), "Meshes");
    EXPECT_STREQ(oRef.GetPath().GetText(), "Remaster\\items\\caisse\\crate.fbx");
    // The barrel has an entry under "Origin" only. The failed call must empty the reference as
    // well as return false, or the caller would go on with the crate's path.
    EXPECT_FALSE(oBridge.ResolveRemasterMeshRef("data\\torvik\\items\\vieux\\tonneau.kif", oQ1RemasterLook, oRef));
    EXPECT_TRUE(oRef.IsEmpty());
    oBridge.Shutdown();
    // The sample archive still lists this crate for the original look, so the failure shows that
    // Shutdown has let go of the archive.
    EXPECT_FALSE(oBridge.ResolveRemasterMeshRef("data\\torvik\\items\\caisse\\crate.kif", oQ1OriginalLook, oRef));
}

TEST(oQ1RemasterAssets, NormalisesOnceForEveryCaller)
{
    EXPECT_EQ(oNormaliseLegacyPath("A/B\\C"), "a\\b\\c");
    // The bytes are the Latin-1 codes of accented letters. Each loses its accent and its capital,
    // and the apostrophe becomes a space, which is how "L'Arbre" finds the folder "l arbre".
    EXPECT_EQ(oNormaliseLegacyPath("L'\xC9t\xE9 \xE8"), "l ete e");
    EXPECT_EQ(oNormaliseLegacyPath(""), "");
}

namespace
{
// One rewrite of a name in place. The capacity counts the closing NUL, so a result of 49
// characters needs 50.
struct oSCostumeCase
{
    const char* m_pName;
    const char* m_pBefore;
    int m_iCostume;
    int m_iLevel;
    std::size_t m_uCapacity;
    const char* m_pAfter;
};
} // namespace

TEST(oQ1RemasterAssets, CostumesRewriteHeroModelPaths)
{
    // Costume 1 is the roman, 2 the pirate and 3 the bather; 0 and 4 leave the name alone, as does
    // level 7. A rewritten name comes out in lower case with backslashes, while an untouched one
    // keeps its own case. For the two short buffers, the name has 34 characters and its pirate
    // form 49: a capacity of 40 holds the first but not the second, and 50 holds the second with
    // its NUL.
    const std::vector<oSCostumeCase> vCases = {
        {"pirate first hero, level 3", "Data\\Torvik\\Personnages\\Trio\\Torvik\\Torvik.kif", 2, 3, 256,
         "data\\torvik\\personnages\\trio pirates\\torvik\\torvik_pirate.kif"},
        {"pirate in the map level", "Data\\Torvik\\Personnages\\Trio\\Torvik\\Torvik.kif", 2, 7, 256,
         "Data\\Torvik\\Personnages\\Trio\\Torvik\\Torvik.kif"},
        {"bather second hero", "data\\torvik\\personnages\\trio\\grumbo\\grumbo.kif", 3, 1, 256,
         "data\\torvik\\personnages\\trio baigneurs\\grumbo\\grumbo_maillot.kif"},
        {"roman, forward slashes", "data/torvik/personnages/trio/torvik/torvik.kif", 1, 2, 256,
         "data\\torvik\\personnages\\trio romains\\torvik\\torvik_romain.kif"},
        {"not a hero", "data\\torvik\\items\\caisse\\crate.kif", 2, 3, 256, "data\\torvik\\items\\caisse\\crate.kif"},
        {"default costume", "data\\torvik\\personnages\\trio\\torvik\\torvik.kif", 0, 3, 256,
         "data\\torvik\\personnages\\trio\\torvik\\torvik.kif"},
        {"costume out of range", "data\\torvik\\personnages\\trio\\torvik\\torvik.kif", 4, 3, 256,
         "data\\torvik\\personnages\\trio\\torvik\\torvik.kif"},
        // The pirate path is 13 characters longer: a buffer that holds the
        // default name but not the costume's keeps the name.
        {"result too long for the buffer", "personnages\\trio\\torvik\\torvik.kif", 2, 3, 40,
         "personnages\\trio\\torvik\\torvik.kif"},
        {"result and its NUL just fit", "personnages\\trio\\torvik\\torvik.kif", 2, 3, 50,
         "personnages\\trio pirates\\torvik\\torvik_pirate.kif"},
    };
    for (const oSCostumeCase& rCase : vCases)
    {
        // Guard bytes past the capacity catch a write beyond the buffer.
        std::vector<char> vBuffer(rCase.m_uCapacity + 8, '#');
        // Copies at most capacity - 1 characters and pads the rest of that range with NULs, so the
        // last byte within the capacity still has to be set by hand.
        std::strncpy(vBuffer.data(), rCase.m_pBefore, rCase.m_uCapacity - 1);
        vBuffer[rCase.m_uCapacity - 1] = '\0';
        oApplyHeroCostumePath(vBuffer.data(), rCase.m_uCapacity, rCase.m_iCostume, rCase.m_iLevel);
        EXPECT_STREQ(vBuffer.data(), rCase.m_pAfter) << rCase.m_pName;
        // The eight bytes after the capacity must still hold their filler, also when the result
        // was refused for its length.
        EXPECT_EQ(std::string(vBuffer.end() - 8, vBuffer.end()), "########") << rCase.m_pName;
    }
}

TEST(oQ1RemasterAssets, IgnoreListLinesAreReadWhole)
{
    const std::string sLong(1500, 'x');
    // Holds a CR LF ending, an empty line, a line of 1500 characters and a last line without a
    // line end. The CR is dropped and the empty line skipped, which leaves three lines.
    const std::string sFile = "first\r\n\n" + sLong + "\nlast";
    const std::vector<std::string> vLines =
        oReadIgnoreRemasterLines(reinterpret_cast<const std::uint8_t*>(sFile.data()), sFile.size());
    ASSERT_EQ(vLines.size(), 3u);
    EXPECT_EQ(vLines[0], "first");
    EXPECT_EQ(vLines[1], sLong);
    EXPECT_EQ(vLines[2], "last");

    oCQ1RemasterAssetBridge oBridge;
    oBridge.SetIgnoreList(reinterpret_cast<const std::uint8_t*>(sFile.data()), sFile.size());
    // An entry matches anywhere within a path, here as its middle folder. The empty line must not
    // become an entry, since empty text is found in every path and "a\b" would then be ignored
    // too.
    EXPECT_TRUE(oBridge.IsIgnored("a\\first\\b"));
    EXPECT_FALSE(oBridge.IsIgnored("a\\b"));
    EXPECT_TRUE(oReadIgnoreRemasterLines(nullptr, 0).empty());
}

TEST(oQ1RemasterAssets, TheInstalledBridgeResolvesTheLegacyScenesModels)
{
    oSArchiveManager& rManager = oSArchiveManager::Get();
    oCArchive* pMeshes = rManager.CreateArchive(oSStringRef("Meshes"), false);
    ASSERT_NE(pMeshes, nullptr);
    pMeshes->AddEntry(oSStringRef(), oSStringRef("Remaster\\items\\caisse\\crate.fbx"));
    // The target of the later call whose folder name holds the byte 0x01, which becomes "_". That
    // call splits its literal after "\x01" because the "e" that follows is a hex digit and would
    // otherwise be read as part of the escape.
    pMeshes->AddEntry(oSStringRef(), oSStringRef("Remaster\\items\\cais_e\\crate.fbx"));
    oInstallRemasterAssetBridge();
    KSGeometryMeshRef oRef;
    // A leftover value, so that the length check after the call shows that resolving also empties
    // this field.
    oRef.m_sMesh.AssignCStr("stale");
    KBridgeResolveGeometryMesh("C:\\Data\\Torvik\\Items\\Caisse\\Crate.KIF", &oRef, oQ1RemasterLook);
    EXPECT_STREQ(oRef.m_sResource.GetText(), "Remaster\\items\\caisse\\crate.fbx");
    EXPECT_EQ(oRef.m_sMesh.Length(), 0u);
    // This archive has no entry under "Origin", so the path left by the previous call must be
    // cleared.
    KBridgeResolveGeometryMesh("C:\\Data\\Torvik\\Items\\Caisse\\Crate.KIF", &oRef, oQ1OriginalLook);
    EXPECT_EQ(oRef.m_sResource.Length(), 0u);
    // Names are transliterated before they resolve: a byte without a
    // printable form stands as "_".
    KBridgeResolveGeometryMesh("C:\\Data\\Torvik\\Items\\Cais\x01" "e\\Crate.KIF", &oRef, oQ1RemasterLook);
    EXPECT_STREQ(oRef.m_sResource.GetText(), "Remaster\\items\\cais_e\\crate.fbx");
    // No legacy game runs: the costume applies (the map level is unknown).
    char acName[128] = "personnages\\trio\\grumbo\\grumbo.kif";
    KBridgeApplyOutfitToName(acName, int(sizeof(acName)), 2);
    EXPECT_STREQ(acName, "personnages\\trio pirates\\grumbo\\grumbo_pirate.kif");
    // The hooks go before the archive does, so that no legacy call can still resolve against a
    // removed archive.
    oUninstallRemasterAssetBridge();
    EXPECT_EQ(KGetSceneGameLayer().m_pfnBridgeResolveGeometryMesh, nullptr);
    EXPECT_EQ(KGetSceneGameLayer().m_pfnBridgeApplyOutfitToName, nullptr);
    rManager.RemoveArchive(pMeshes);
}

TEST(oQ1RemasterAssets, ADrawnModelWhoseSourceIsGoneIsSaidOnceWithTheFaultCode)
{
    // A root with source folders whose "Meshes" archive lacks the crate's
    // source (the scan lists no entry for it) while its cooked model is
    // there: the crate is not drawn, and that is said with the file.
    const std::filesystem::path oRoot =
        std::filesystem::temp_directory_path() / ("korvel-remaster-sources-" + std::to_string(::getpid()));
    // The folder name carries the process id, which keeps parallel runs apart; a leftover under
    // the same name is cleared first.
    std::filesystem::remove_all(oRoot);
    std::filesystem::create_directories(oRoot / "Meshes" / "Remaster" / "items" / "caisse");
    std::filesystem::create_directories(oRoot / "_Cooking" / "Meshes" / "Remaster");
    // The cooked name joins the folders below the look with "!" and adds ".Geometry.gen". The
    // temporary stream closes at the end of the statement, so the file is complete before the
    // bridge looks for it.
    std::ofstream(oRoot / "_Cooking" / "Meshes" / "Remaster" / "items!caisse!crate.fbx.Geometry.gen") << "cooked";
    // Has to be a copy, because the root path is overwritten in place further down and put back
    // from this value at the end.
    const oCString sRootBefore = oGetResourceRootPath();
    oSArchiveManager& rManager = oSArchiveManager::Get();
    const bool bSourcesBefore = rManager.m_bLoadSourceFolders;
    rManager.m_bLoadSourceFolders = true;
    oGetResourceRootPath() = oCString((oRoot.string() + "/").c_str());
    oCArchive* pMeshes = rManager.CreateArchive(oSStringRef("Meshes"), false);
    ASSERT_NE(pMeshes, nullptr);
    pMeshes->Configure(oSStringRef(((oRoot / "Meshes").string() + "/").c_str()), false, false);
    const std::filesystem::path oSource = oRoot / "Meshes" / "Remaster" / "items" / "caisse" / "crate.fbx";
    const char* pCrate = "C:\\Data\\Torvik\\Items\\Caisse\\Crate.KIF";
    // In both cases the archive lacks the crate and the cooked file exists; they differ in what is
    // on disk at the source's path. The expected text starts at the file name, so it does not
    // depend on the scratch root.
    const struct
    {
        const char* m_pCase;
        bool m_bFolder;
        const char* m_pSaid; // "" nothing
    } aCases[] = {
        {"deleted", false, "crate.fbx\" does not exist; it is not drawn"},
        {"a folder in its place", true, "crate.fbx\" is a folder; it is not drawn"},
    };
    for (const auto& rCase : aCases)
    {
        std::filesystem::remove_all(oSource);
        if (rCase.m_bFolder)
            std::filesystem::create_directories(oSource);
        // Installed anew in each round: the second round expects a message about the same crate,
        // so what was said in the first must not silence it.
        oInstallRemasterAssetBridge();
        oClearRunExitCode();
        KSGeometryMeshRef oRef;
        testing::internal::CaptureStderr();
        KBridgeResolveGeometryMesh(pCrate, &oRef, oQ1RemasterLook);
        // The repeated call must add no second message.
        KBridgeResolveGeometryMesh(pCrate, &oRef, oQ1RemasterLook);
        // The original look has no cooked crate in this root: nothing said.
        KBridgeResolveGeometryMesh(pCrate, &oRef, oQ1OriginalLook);
        const std::string sSaid = testing::internal::GetCapturedStderr();
        EXPECT_EQ(oRef.m_sResource.Length(), 0u) << rCase.m_pCase;
        EXPECT_EQ(oGetRunExitCode(), oRunFaultExitCode) << rCase.m_pCase;
        const std::size_t uAt = sSaid.find(rCase.m_pSaid);
        EXPECT_NE(uAt, std::string::npos) << rCase.m_pCase << ": " << sSaid;
        EXPECT_NE(sSaid.find("Meshes"), std::string::npos) << sSaid;
        // Looks for a second copy just after the first. If the first was not found, uAt + 1 wraps
        // round to 0 and this search finds nothing either, so only the check above fails.
        EXPECT_EQ(sSaid.find(rCase.m_pSaid, uAt + 1), std::string::npos) << "said twice: " << sSaid;
        oUninstallRemasterAssetBridge();
    }
    // The source in the archive: it resolves, and nothing is said.
    std::filesystem::remove_all(oSource);
    // The folder left by the second case had to go first, since a file cannot be created under a
    // name that a folder holds.
    std::ofstream(oSource) << "source";
    pMeshes->AddEntry(oSStringRef(), oSStringRef("Remaster\\items\\caisse\\crate.fbx"));
    oInstallRemasterAssetBridge();
    oClearRunExitCode();
    KSGeometryMeshRef oRef;
    KBridgeResolveGeometryMesh(pCrate, &oRef, oQ1RemasterLook);
    EXPECT_STREQ(oRef.m_sResource.GetText(), "Remaster\\items\\caisse\\crate.fbx");
    EXPECT_EQ(oGetRunExitCode(), 0);
    // Undoes the set-up for later tests in this process: hooks first, then the archive, the source
    // folder flag, the root path and the exit code, with the scratch folder last.
    oUninstallRemasterAssetBridge();
    rManager.RemoveArchive(pMeshes);
    rManager.m_bLoadSourceFolders = bSourcesBefore;
    oGetResourceRootPath() = sRootBefore;
    oClearRunExitCode();
    std::filesystem::remove_all(oRoot);
}

// Unlike oNormaliseLegacyPath, this keeps capitals: the same accented capital gives "E" here and
// "e" there. Control bytes such as 0x01 and 0x7F become "_", one for one.
TEST(oQ1RemasterAssets, LegacyNamesAreTransliteratedToPrintableText)
{
    const struct
    {
        const char* m_pName;
        const char* m_pExpected;
    } aCases[] = {
        {"items\\caisse.kif", "items\\caisse.kif"},
        {"caf\xE9", "cafe"},
        {"\xC9t\xE8", "Ete"},
        {"a\x01" "b\x7F" "c", "a_b_c"},
        {"", ""},
    };
    for (const auto& rCase : aCases)
        EXPECT_EQ(oTransliterateLegacyName(rCase.m_pName), rCase.m_pExpected) << rCase.m_pName;
}
