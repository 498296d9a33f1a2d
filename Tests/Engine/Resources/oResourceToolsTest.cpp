/*
 * Tests the tools around resource references and the global resource manager: the report,
 * reloading, lookups, the editor's arguments and the text forms of a reference. The fixture writes
 * one file, mounts its tree in the global archive manager and then starts the resource manager.
 * Both managers outlive a single test, so TearDown has to empty them again. Tests that work on
 * references alone do without the fixture.
 */
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/Resources/oILibrary.h"
#include "ResourcesTestClasses.h"
#include "ResourcesTestTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::string ToolsText(const oCString& a_rs)
{
    return std::string(a_rs.GetText(), a_rs.Length());
}

// A root with an archive "Ui" loaded into the global manager; the resource
// manager knows the test libraries.
class oResourceToolsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The file is written before mounting, so that the folder "Ui" exists when the archives
        // are built.
        m_oTree.Write("Ui/Main.txt", "main");
        m_oTree.MountGlobal();
        oSResourceManager::Get().Start();
    }
    void TearDown() override
    {
        // Resources are released first, while the archives they were loaded from still exist.
        oSResourceManager::Get().ReleaseEverything();
        oSArchiveManager::Get().Shutdown();
    }
    oCTestResource* Get(oCTResourcePtr<oIResource>& a_rHolder, const char* a_pCategory = "Ui",
                        const char* a_pPath = "Main.txt")
    {
        // The reference may be a local because a_rHolder keeps the loaded resource. The returned
        // pointer adds no reference of its own, and the cast relies on the test class being the
        // one requested.
        const oCResourceRef oRef(oSStringRef(a_pCategory), oSStringRef(a_pPath), oCTestResource::GetStaticMetaClass());
        oCResourceRef::Resolve(oRef, oCTestResource::GetStaticMetaClass(), a_rHolder, nullptr);
        return static_cast<oCTestResource*>(a_rHolder.Get());
    }

    oCResourcesTestTree m_oTree;
};
} // namespace

TEST_F(oResourceToolsTest, ReportListsEveryLoadedAndDynamicResource)
{
    // The holders must stay alive until the report is written; each accounts for the count of 1 in
    // its row.
    oCTResourcePtr<oIResource> pFile, pDynamic;
    ASSERT_NE(nullptr, Get(pFile));
    oGetTestResourceLibrary().CreateDynamic(pDynamic);
    oCString sReport;
    oSResourceManager::Get().WriteReport(sReport);
    const std::string s = ToolsText(sReport);
    EXPECT_EQ(0u, s.find("F/D;Type;Path;Refs;Ram;VRam;Info;DbgName;\n"));
    const std::string sSize = std::to_string(sizeof(oCTestResource));
    EXPECT_NE(std::string::npos, s.find("FILE;Test resource;Ui\\Main.txt;1;" + sSize + ";0;;;\n")) << s;
    EXPECT_NE(std::string::npos, s.find("DYNA;Test resource;;1;" + sSize + ";0;;;\n")) << s;
    // Two resources are alive, but the total is the size of one: the dynamic resource adds nothing
    // to the total of the loaded list.
    EXPECT_EQ(sizeof(oCTestResource), oILibrary::GetMemoryTotal(oGetTestResourceLibrary().GetLoaded()));
}

TEST_F(oResourceToolsTest, ReloadAndLookupTools)
{
    oCTResourcePtr<oIResource> pHolder;
    oCTestResource* pResource = Get(pHolder);
    ASSERT_NE(nullptr, pResource);
    m_oTree.Write("Ui/Main.txt", "changed");
    // Nothing was loaded under this path, so there is nothing to reload and the call answers
    // false.
    EXPECT_FALSE(oSResourceManager::Get().ReloadReference(
        oCResourceRef(oSStringRef("Ui"), oSStringRef("Other.txt"), nullptr)));
    // This lookup ignores case in both parts: "ui" and "MAIN.txt" reach the resource loaded as
    // "Ui" and "Main.txt".
    EXPECT_TRUE(oSResourceManager::Get().ReloadReference(
        oCResourceRef(oSStringRef("ui"), oSStringRef("MAIN.txt"), nullptr)));
    // Reloading fills the existing object, so a pointer taken before it stays usable and shows the
    // new content.
    EXPECT_EQ("changed", pResource->m_sContent);
    m_oTree.Write("Ui/Main.txt", "again");
    oSResourceManager::Get().ReloadAll();
    EXPECT_EQ("again", pResource->m_sContent);
    oIResource* pFound = nullptr;
    EXPECT_TRUE(oSResourceManager::Get().FindLoaded(
        oCResourceRef(oSStringRef("Ui"), oSStringRef("Main.txt"), oCTestResource::GetStaticMetaClass()), pFound));
    EXPECT_EQ(pResource, pFound);
    // FindLoaded, unlike ReloadReference, respects case: "ui" does not find what was loaded under
    // "Ui".
    EXPECT_FALSE(oSResourceManager::Get().FindLoaded(
        oCResourceRef(oSStringRef("ui"), oSStringRef("Main.txt"), oCTestResource::GetStaticMetaClass()), pFound));
    EXPECT_EQ(&oGetTestResourceLibrary(), oSResourceManager::Get().FindLibraryById(0x7E57A001u));
    EXPECT_EQ(nullptr, oSResourceManager::Get().FindLibraryById(1));
}

TEST_F(oResourceToolsTest, EditorIsStartedWithTheFullPathAsOneArgument)
{
    std::vector<std::string> vArguments;
    ASSERT_TRUE(oCResourceRef(oSStringRef("Ui"), oSStringRef("Main.txt"), nullptr).GetEditorArguments(vArguments));
    ASSERT_EQ(2u, vArguments.size());
    EXPECT_NE(std::string::npos, vArguments[0].find("ResourcesTests"));
    oCString sFullPath;
    oCResourceRef(oSStringRef("Ui"), oSStringRef("Main.txt"), nullptr).GetFullPath(sFullPath);
    // The switch and the path form one entry of the list, so the path is not split into several
    // arguments.
    EXPECT_EQ("-ed=" + ToolsText(sFullPath), vArguments[1]);
    EXPECT_NE(std::string::npos, vArguments[1].find("Main.txt"));
}

TEST(oCResourceRefTools, ReferencesFormatThroughTheirDisplayText)
{
    struct oSCase
    {
        const char* m_pCategory;
        const char* m_pPath;
        const char* m_pText;
    };
    // In the second case category and path are empty, and the brackets and the separator between
    // the two parts are still printed.
    const oSCase aCases[] = {
        {"Textures", "Hero/Body.tga", "Ref [Textures\\Hero/Body.tga] in '[Audio\\Main.fev]'"},
        {"", "", "Ref [\\] in '[Audio\\Main.fev]'"},
    };
    for (const oSCase& rCase : aCases)
    {
        const oCResourceRef oRef(oSStringRef(rCase.m_pCategory), oSStringRef(rCase.m_pPath), nullptr);
        oCTResourceRef<oCTestResource> oTyped;
        oTyped.Set(oSStringRef("Audio"), oSStringRef("Main.fev"));
        // The text starts with a prefix because oFormat appends to it; the expected texts keep
        // "Ref " in front.
        oCString sText("Ref ");
        oFormat(sText, "{} in '{:x}'", oRef, oTyped); // the format spec plays no part
        EXPECT_EQ(rCase.m_pText, ToolsText(sText));
    }
}

TEST(oCResourceRefTools, TextFormsDynamicTestAndEmptyFlag)
{
    oCResourceRef oRef;
    oRef.Set(oSStringRef("Textures"), oSStringRef("Rock.png"), oCTestResource::GetStaticMetaClass());
    EXPECT_EQ(oCTestResource::GetStaticMetaClass(), oRef.GetMetaClass());
    oCString sText("x");
    oRef.AppendDisplayText(sText);
    EXPECT_EQ("x[Textures\\Rock.png]", ToolsText(sText));
    oCWString sWide;
    oRef.AppendDisplayText(sWide);
    EXPECT_EQ(u"[Textures\\Rock.png]", std::u16string(sWide.GetText(), sWide.Length()));
    EXPECT_FALSE(oRef.IsDynamic());
    EXPECT_TRUE(oCResourceRef::GetDynamic().IsDynamic());
    // Dynamic and empty are separate states: the dynamic reference does not count as empty.
    EXPECT_FALSE(oCResourceRef::GetDynamic().IsEmpty());
    oRef.Set(oSStringRef(""), oSStringRef(""));
    EXPECT_TRUE(oRef.IsEmpty());
}

TEST_F(oResourceToolsTest, TypedAssignmentDropsTheHeldResourceAndStaysInItsLibrary)
{
    oCTResourceRef<oCTestResource> oTyped;
    oTyped.Set(oSStringRef("Ui"), oSStringRef("Main.txt"));
    oTyped.Resolve();
    // Without a resource held at this point, the null check after the assignment would prove
    // nothing.
    ASSERT_NE(nullptr, oTyped.GetResource());

    // An untyped source naming no class, then one naming another class.
    const oCResourceRef oPlain(oSStringRef("Ui"), oSStringRef("Other.txt"), nullptr);
    // Category and path are taken over, but the held resource is not kept, since it belongs to the
    // old path. The class stays the typed one although the source names none.
    oTyped = oPlain;
    EXPECT_EQ(nullptr, oTyped.GetResource());
    EXPECT_EQ("Other.txt", ToolsText(oTyped.GetPath()));
    EXPECT_EQ("Ui", ToolsText(oTyped.GetCategory()));
    EXPECT_FALSE(oTyped.IsEmpty());
    EXPECT_EQ(oCTestResource::GetStaticMetaClass(), oTyped.GetMetaClass());

    // This source has a class but no category or path. After the assignment oTyped is empty like
    // the source, yet it keeps its own class.
    oCResourceRef oForeign;
    oForeign.SetMetaClass(oCResourceRef::GetStaticMetaClass());
    oTyped = oForeign;
    EXPECT_TRUE(oTyped.IsEmpty());
    EXPECT_EQ(oCTestResource::GetStaticMetaClass(), oTyped.GetMetaClass());
}
