/*
 * Checks how a cooker picks the extension of a cooked file, decides whether that file is stale,
 * gathers the settings files for an archive entry and copies the result, and how an editor is
 * attached to a meta class. The cooker tests share a fixture that points the global resource root
 * at a folder on disk; they write small files there, call the engine with backslash paths below
 * that root and compare the answers. Because the root path is global state, it has to be set
 * before a test body runs and reset afterwards.
 */
#include "Common/Files/oCArchive.h"
#include "Common/Files/oFileSystem.h"
#include "Common/Files/oResourceRoot.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/Resources/oIResourceCooker.h"
#include "Engine/Resources/oIResourceEditor.h"
#include "Engine/Resources/oResourceFileFilter.h"
#include "Engine/Resources/oSCookContext.h"
#include "ResourcesTestClasses.h"
#include "ResourcesTestTree.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Builds the string from pointer and length, so a comparison covers the whole engine string and
// not just the part before a null character.
std::string CookText(const oCString& a_rs)
{
    return std::string(a_rs.GetText(), a_rs.Length());
}

// The resource root is a folder "Root" inside the test folder, so that a
// file above the root can show that nothing climbs out of it.
class oIResourceCookerTest : public ::testing::Test
{
protected:
    // Members are constructed before this body and destroyed after the destructor's body, so the
    // folder exists for as long as the global root points into it.
    oIResourceCookerTest() { oGetResourceRootPath() = oSStringRef(Root()); }
    ~oIResourceCookerTest() override { oGetResourceRootPath().Reset(); }

    // Ends in a separator, so tests append a name to it directly.
    std::string Root() const { return m_oFolder.Engine("Root/"); }
    // Names are given with forward slashes here, while paths handed to the engine use backslashes.
    // The one-byte default content serves tests that care about a file's existence or time, not
    // its text.
    void Write(const std::string& a_sName, const std::string& a_sBytes = "x") const
    {
        m_oFolder.Write("Root/" + a_sName, a_sBytes);
    }
    // The extension a texture-like cooker of the test class gives.
    std::pair<std::string, bool> Extension(const char* a_pCategory, const char* a_pPath,
                                           const oCTVector<oCString>* a_pvSettings = nullptr)
    {
        // A new cooker for each call keeps cooker state from carrying over when a test rewrites
        // the ini files between calls.
        oCTextureCooker oCooker(oCTestResource::GetStaticMetaClass());
        oCString sExtension;
        const bool bGenerated = oCooker.GetCookedExtension(
            oSStringRef("Win32"), oCResourceRef(oSStringRef(a_pCategory), oSStringRef(a_pPath), nullptr), a_pvSettings,
            sExtension);
        return {CookText(sExtension), bGenerated};
    }
    // Cuts off the test folder, not the root, by length alone: a file in the root comes out as
    // "Root\oImport.ini", one above it as "oImport.ini". A path shorter than the folder makes
    // substr throw.
    std::vector<std::string> Relative(const oCTVector<oCString>& a_rvFiles) const
    {
        std::vector<std::string> vOut;
        for (const oCString& rFile : a_rvFiles)
            vOut.push_back(CookText(rFile).substr(m_oFolder.Engine().size()));
        return vOut;
    }

    oCFilesTestFolder m_oFolder;
};
} // namespace

TEST_F(oIResourceCookerTest, CookedExtensionsFromPlatformsFileAndSettingsFiles)
{
    // Without "oCookingPlatforms.ini" every type cooks to generated files.
    EXPECT_EQ(std::make_pair(std::string(".gen"), true), Extension("Textures", "Logo.png"));
    // Logo.png is named in the "_gen" list, so it cooks to ".gen" as a generated file; Rock.png is
    // not and gets the plain value ".dds". The ".bin" of "Default" stays unused because the
    // "Win32" section has the key.
    Write("oCookingPlatforms.ini", "[Win32]\noCTestResource=.dds\noCTestResource_gen=Textures\\Intro.png,"
                                   "Textures\\Logo.png\n[Default]\noCTestResource=.bin\n");
    EXPECT_EQ(std::make_pair(std::string(".gen"), true), Extension("Textures", "Logo.png"));
    EXPECT_EQ(std::make_pair(std::string(".dds"), false), Extension("Textures", "Rock.png"));
    // The list is matched with regard to case: "textures\Logo.png" misses "Textures\Logo.png" and
    // falls back to ".dds".
    EXPECT_EQ(std::make_pair(std::string(".dds"), false), Extension("textures", "Logo.png"));
    // The settings chain is asked first: its first file with the key wins,
    // the platform before "Default".
    Write("Textures/oImport.ini", "[Default]\noCTestResource=.tga\n");
    // A value of ".gen" from a settings file also sets the generated flag, without any "_gen"
    // list.
    Write("Textures/Rock.png.ini", "[Win32]\noCTestResource=.gen\n");
    oCTVector<oCString> vSettings;
    vSettings.Add(oCString(oSStringRef(Root() + "Textures\\Rock.png.ini")));
    vSettings.Add(oCString(oSStringRef(Root() + "Textures\\oImport.ini")));
    EXPECT_EQ(std::make_pair(std::string(".gen"), true), Extension("Textures", "Rock.png", &vSettings));
    // With the file's own ini gone, "Default" in oImport.ini answers ".tga", ahead of the ".dds"
    // that the platforms file holds for "Win32".
    vSettings.RemoveAt(0);
    EXPECT_EQ(std::make_pair(std::string(".tga"), false), Extension("Textures", "Rock.png", &vSettings));
    // No key anywhere in the chain: the platforms file answers.
    Write("Textures/oImport.ini", "[Default]\nOther=.x\n");
    EXPECT_EQ(std::make_pair(std::string(".dds"), false), Extension("Textures", "Rock.png", &vSettings));
}

TEST_F(oIResourceCookerTest, UpToDateFollowsFileTimes)
{
    Write("Src.png");
    Write("Cooked.gen");
    Write("oImport.ini");
    const std::string sSource = Root() + "Src.png", sCooked = Root() + "Cooked.gen", sIni = Root() + "oImport.ini";
    oCTVector<oCString> vSettings;
    vSettings.Add(oCString(oSStringRef(sIni)));
    const std::int32_t iLater = static_cast<std::int32_t>(std::time(nullptr)) + 1000;
    oCCopyResourceCooker oCooker;
    struct Case
    {
        const char* m_pName;
        const char* m_pNewer; // the file given a later time, or null
        const char* m_pMissing;
        bool m_bUpToDate;
    };
    // The first row relies on equal times counting as up to date.
    const Case aCases[] = {
        {"all written together", nullptr, nullptr, true},
        {"cooked later", "Cooked.gen", nullptr, true},
        {"source later", "Src.png", nullptr, false},
        {"settings file later", "oImport.ini", nullptr, false},
        {"no cooked file", nullptr, "Cooked.gen", false},
        {"no source file", nullptr, "Src.png", false},
    };
    for (const Case& rCase : aCases)
    {
        // Writing all three again undoes the row before. Otherwise Cooked.gen would keep the time
        // iLater from "cooked later", and in "source later" both files would have that same time
        // and count as up to date.
        Write("Src.png");
        Write("Cooked.gen");
        Write("oImport.ini");
        if (rCase.m_pNewer)
        {
            ASSERT_TRUE(oSetFileTime(oSStringRef(Root() + rCase.m_pNewer), iLater));
        }
        if (rCase.m_pMissing)
            std::filesystem::remove(m_oFolder.Native(std::string("Root/") + rCase.m_pMissing));
        EXPECT_EQ(rCase.m_bUpToDate,
                  oCooker.IsUpToDateWithPaths(oSStringRef(sSource), oSStringRef(sCooked), vSettings))
            << rCase.m_pName;
    }
    // Through a context: an entry without source is never up to date.
    oSArchiveEntry oEntry;
    oSCookContext oContext;
    oContext.m_pEntry = &oEntry;
    // The last row removed Src.png but left Cooked.gen on disk, so the refusal below comes from
    // the entry and not from a missing cooked file.
    oContext.m_sCookedPath = oSStringRef(sCooked);
    EXPECT_FALSE(oCooker.IsUpToDate(oCResourceRef(), oContext));
    EXPECT_TRUE(oCNullResourceCooker().IsUpToDate(oCResourceRef(), oContext));
}

// A change of mode or owner sets a file's status-change time, not its
// last-write time: chmod of the source, of a settings file or of the cooked
// file, all after the cook, leaves the cooked file up to date; a source
// written after the cook still makes it stale.
TEST_F(oIResourceCookerTest, AChangeOfModeLeavesACookedFileUpToDate)
{
    namespace fs = std::filesystem;
    Write("Src.png");
    Write("Cooked.gen");
    Write("oImport.ini");
    const std::string sSource = Root() + "Src.png", sCooked = Root() + "Cooked.gen", sIni = Root() + "oImport.ini";
    oCTVector<oCString> vSettings;
    vSettings.Add(oCString(oSStringRef(sIni)));
    oCCopyResourceCooker oCooker;
    // One reading of the clock serves all stamps, so the distances between them are exact.
    const auto oNow = fs::file_time_type::clock::now();
    const auto Stamp = [&](const char* a_pName, int a_iSecondsAgo) {
        fs::last_write_time(m_oFolder.Native(std::string("Root/") + a_pName), oNow - std::chrono::seconds(a_iSecondsAgo));
    };
    Stamp("Src.png", 300);
    Stamp("oImport.ini", 300);
    Stamp("Cooked.gen", 100);
    ASSERT_TRUE(oCooker.IsUpToDateWithPaths(oSStringRef(sSource), oSStringRef(sCooked), vSettings));
    // A second later than every status change the stamps made (the times
    // are compared in seconds).
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    for (const char* pChanged : {"Src.png", "oImport.ini", "Cooked.gen"})
    {
        SCOPED_TRACE(pChanged);
        const std::string sPath = m_oFolder.Native(std::string("Root/") + pChanged);
        // Two calls make sure the mode really changes, and the second gives the owner write access
        // back.
        fs::permissions(sPath, fs::perms::owner_read);
        fs::permissions(sPath, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_TRUE(oCooker.IsUpToDateWithPaths(oSStringRef(sSource), oSStringRef(sCooked), vSettings));
    }
    // 50 seconds ago is still in the past but newer than the cooked file's 100, which is what
    // makes it stale.
    Stamp("Src.png", 50);
    EXPECT_FALSE(oCooker.IsUpToDateWithPaths(oSStringRef(sSource), oSStringRef(sCooked), vSettings));
}

TEST_F(oIResourceCookerTest, SettingsFilesWalkUpToTheArchiveFolderThenTheRoot)
{
    for (const char* pName : {"Tex/Sub/Rock.png", "Tex/Sub/Rock.png_Editor.ini", "Tex/Sub/Rock.png.ini",
                              "Tex/Sub/oImportEditor.ini", "Tex/oImport.ini", "oImport.ini", "oImportEditor.ini"})
        Write(pName);
    oCArchive oArchive;
    oArchive.Configure(oSStringRef(Root() + "Tex\\"), false, true);
    oSArchiveEntry* pEntry = oArchive.AddEntry(oSStringRef(Root() + "Tex\\Sub\\Rock.png"), oSStringRef("Sub\\Rock.png"));
    oCTVector<oCString> vFiles;
    oGetCookSettingsFiles(*pEntry, vFiles);
    // The whole editor chain comes before the plain one, and each runs from the file's own ini up
    // through the folders. Names with no file on disk are skipped, such as oImportEditor.ini in
    // Tex.
    const std::vector<std::string> vExpected = {
        "Root\\Tex\\Sub\\Rock.png_Editor.ini", "Root\\Tex\\Sub\\oImportEditor.ini", "Root\\oImportEditor.ini",
        "Root\\Tex\\Sub\\Rock.png.ini", "Root\\Tex\\oImport.ini", "Root\\oImport.ini"};
    EXPECT_EQ(vExpected, Relative(vFiles));
}

TEST_F(oIResourceCookerTest, SettingsFileWalkStopsAtTheResourceRoot)
{
    // The entry's folders never meet its archive's folder: the walk must not
    // go on above the root and pick up a file outside it.
    m_oFolder.Write("oImport.ini", "[Default]\noCTestResource=.evil\n");
    Write("Loose/Rock.png");
    Write("Loose/oImport.ini");
    oCArchive oArchive;
    oArchive.Configure(oSStringRef(Root() + "Other\\"), false, true);
    oSArchiveEntry* pEntry = oArchive.AddEntry(oSStringRef(Root() + "Loose\\Rock.png"), oSStringRef("Rock.png"));
    oCTVector<oCString> vFiles;
    oGetCookSettingsFiles(*pEntry, vFiles);
    // The whole list is compared, so a file picked up from above the root would show as an extra
    // "oImport.ini".
    EXPECT_EQ(std::vector<std::string>{"Root\\Loose\\oImport.ini"}, Relative(vFiles));
}

TEST_F(oIResourceCookerTest, ContextNamesCookedTemporaryAndSettingsFiles)
{
    Write("Tex/Sub/Rock.png");
    Write("Tex/oImport.ini");
    oCArchive oArchive;
    oArchive.SetName(oSStringRef("Tex"), false);
    oArchive.Configure(oSStringRef(Root() + "Tex\\"), false, true);
    oSArchiveEntry* pEntry = oArchive.AddEntry(oSStringRef(Root() + "Tex\\Sub\\Rock.png"), oSStringRef("Sub\\Rock.png"));
    oSCookContext oContext;
    // Must be set before Prepare. The dots and backslashes drop out and leave "_Cooking", so the
    // name cannot lead out of "_Temp".
    oContext.m_sCookingFolderName = oCString("..\\_Cook\\ing");
    oContext.Prepare(pEntry, oCTestResource::GetStaticMetaClass());
    EXPECT_EQ(Root() + "_Temp\\_Cooking\\", CookText(oContext.m_sTempFolder));
    EXPECT_EQ(std::vector<std::string>{"Root\\Tex\\oImport.ini"}, Relative(oContext.m_vsSettingsFiles));
    EXPECT_FALSE(oContext.m_sCookedPath.IsEmpty());
    EXPECT_STREQ("Editor", oContext.m_pEditorSuffix->GetText());
    // Separators in the entry's path and in the suffix become underscores, so "Sub\Rock.png" and
    // "mip/0" give one flat file name in the temporary folder.
    const oCString sTemp = oContext.GetTempFilePath(oSStringRef("mip/0"), oSStringRef(".tmp"));
    EXPECT_EQ(Root() + "_Temp\\_Cooking\\Tex_Sub_Rock.png_mip_0.tmp", CookText(sTemp));
    // The test does not create this folder, so the context's own calls must have done it.
    EXPECT_TRUE(oFolderExists(oContext.m_sTempFolder));
}

TEST_F(oIResourceCookerTest, CopyCookerCopiesOverAReadOnlyCookedFile)
{
    Write("Tex/Rock.png", "new");
    Write("_Cooking/Rock.gen", "old");
    const std::string sCookedPath = Root() + "_Cooking\\Rock.gen";
    const oSStringRef sCooked(sCookedPath);
    std::filesystem::permissions(m_oFolder.Native("Root/_Cooking/Rock.gen"), std::filesystem::perms::owner_read);
    // Confirms the setup took effect; with a writable file the copy below would prove nothing
    // about read-only ones.
    ASSERT_TRUE(oIsReadOnly(sCooked));
    oCArchive oArchive;
    oSArchiveEntry* pEntry = oArchive.AddEntry(oSStringRef(Root() + "Tex\\Rock.png"), oSStringRef("Rock.png"));
    // Filled by hand instead of through Prepare: the copy cooker gets by with the entry and the
    // cooked path.
    oSCookContext oContext;
    oContext.m_pEntry = pEntry;
    oContext.m_sCookedPath = sCooked;
    oCCopyResourceCooker oCooker;
    EXPECT_TRUE(oCooker.Cook(oCResourceRef(), oContext));
    EXPECT_EQ("new", m_oFolder.Read("Root/_Cooking/Rock.gen"));
    EXPECT_FALSE(oCopyCookedFile(oSStringRef(Root() + "Tex\\Missing.png"), sCooked));
    EXPECT_FALSE(oCTextureCooker().Cook(oCResourceRef(), oContext));
    EXPECT_TRUE(oCNullResourceCooker().Cook(oCResourceRef(), oContext));
}

TEST(oIResourceEditorTest, AttachReplaceAndRemoveOnAClass)
{
    oCMetaClass* pClass = oMetaNew<oCMetaClass>();
    // The class keeps the address of an editor, so both must be detached before they go out of
    // scope.
    oIResourceEditor oFirst, oSecond;
    EXPECT_EQ(nullptr, oGetResourceEditor(pClass));
    oSetResourceEditor(pClass, &oFirst);
    oSetResourceEditor(pClass, &oSecond);
    EXPECT_EQ(&oSecond, oGetResourceEditor(pClass));
    // Removal succeeds for the editor now attached. oFirst was replaced, so the call fails and
    // leaves oSecond in place.
    EXPECT_FALSE(oRemoveResourceEditor(pClass, &oFirst));
    EXPECT_TRUE(oRemoveResourceEditor(pClass, &oSecond));
    EXPECT_EQ(nullptr, oGetResourceEditor(pClass));
    EXPECT_FALSE(oSecond.CanEdit(nullptr));
    oMetaDelete(pClass);
}
