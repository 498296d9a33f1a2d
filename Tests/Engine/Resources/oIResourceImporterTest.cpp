#include "Common/Files/oObjectLoadSave.h"
#include "Engine/Resources/oIResourceExporter.h"
#include "Engine/Resources/oIResourceImporter.h"
#include "Engine/Resources/oResourceFileFilter.h"
#include "ResourcesTestClasses.h"
#include "ResourcesTestTree.h"

#include <gtest/gtest.h>

#include <string>

// An importer of the tests: it serves the test resource class with "*.tst"
// and, to show the direct path wins, "*.oanm"; it records what it was asked.
class oCTestImporter : public oIResourceImporter
{
    oMETA_CLASS_DECLARE(oCTestImporter);

public:
    oMETA_CLASS_VIRTUALS()

    void GetFilePatterns(oIMetaClass* a_pResourceClass, oCString& a_rsOut) const override
    {
        if (a_pResourceClass == oCTestResource::GetStaticMetaClass())
            a_rsOut = oCString("*.tst;*.oanm");
    }
    bool CanImport(const oCResourceRef&, oIMetaClass*) const override { return true; }
    bool Import(const oCResourceRef&, oIMetaClass*, oIResource*) override
    {
        ++s_iImports;
        return s_bAnswer;
    }

    static inline int s_iImports = 0;
    static inline bool s_bAnswer = true;
};
oMETA_CLASS_DEFINE_CONCRETE(oCTestImporter, 0x7E57A101u, oIResourceImporter, oEMetaRoute::Virtual)

// An exporter that counts its exports.
class oCTestExporter : public oIResourceExporter
{
    oMETA_CLASS_DECLARE(oCTestExporter);

public:
    oMETA_CLASS_VIRTUALS()
    void Export(oISerializable*, const oCString& a_rsContext) override { s_sLast = a_rsContext.GetText(); }
    static inline std::string s_sLast;
};
oMETA_CLASS_DEFINE_CONCRETE(oCTestExporter, 0x7E57A102u, oIResourceExporter, oEMetaRoute::Virtual)

namespace
{
std::string ImportText(const oCString* a_ps)
{
    return a_ps ? std::string(a_ps->GetText(), a_ps->Length()) : std::string("<none>");
}

class oIResourceImporterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        oCTestImporter::s_iImports = 0;
        oCTestImporter::s_bAnswer = true;
        oSArchiveManager::Get().InitWithFolders(oSStringRef(m_oTree.Root()), oSStringRef(m_oTree.Root()),
                                                oSStringRef(""), oCResourcesTestArgs());
    }
    void TearDown() override { oSArchiveManager::Get().Shutdown(); }

    bool Import(const char* a_pPath, oIResource* a_pResource)
    {
        const oCResourceRef oRef(oSStringRef("Anims"), oSStringRef(a_pPath), oCTestResource::GetStaticMetaClass());
        return oImportResource(oRef, oCTestResource::GetStaticMetaClass(), a_pResource);
    }

    oCResourcesTestTree m_oTree;
};
} // namespace

TEST_F(oIResourceImporterTest, EngineAnimationFileIsReadAsBinaryObjectFileEvenWhenAnImporterListsIt)
{
    oCTestResource oStored;
    m_oTree.MakeFolder("Anims");
    ASSERT_TRUE(SaveObjectFile(&oStored, oCString(oSStringRef(m_oTree.Root() + "Anims\\Walk.oanm")), true));
    m_oTree.Write("Anims/Bad.ogeo", "not an object file");
    oCTestResource oTarget;
    EXPECT_TRUE(Import("Walk.oanm", &oTarget));
    EXPECT_FALSE(Import("Bad.ogeo", &oTarget));
    EXPECT_EQ(0, oCTestImporter::s_iImports);
}

TEST_F(oIResourceImporterTest, OtherFormatsGoToTheFirstMatchingImporter)
{
    oCTestResource oTarget;
    // Capitals miss the direct path and match the importer's pattern, which
    // ignores case.
    EXPECT_TRUE(Import("Walk.OANM", &oTarget));
    EXPECT_EQ(1, oCTestImporter::s_iImports);
    oCTestImporter::s_bAnswer = false;
    EXPECT_FALSE(Import("Mesh.tst", &oTarget));
    EXPECT_EQ(2, oCTestImporter::s_iImports);
    // No importer serves the format.
    EXPECT_FALSE(Import("Mesh.fbx", &oTarget));
    EXPECT_EQ(2, oCTestImporter::s_iImports);
    // The importer serves only the test resource class.
    EXPECT_FALSE(oImportResource(oCResourceRef(oSStringRef("Anims"), oSStringRef("Mesh.tst"), nullptr), nullptr, &oTarget));
}

TEST(oResourceFileFilter, AddingPatternsJoinsWithSemicolon)
{
    oCMetaClass* pClass = oMetaNew<oCMetaClass>();
    EXPECT_EQ(nullptr, oFindResourceFileFilter(pClass));
    oAddToFileFilter(pClass, oSStringRef("*.a"));
    EXPECT_EQ("*.a", ImportText(oFindResourceFileFilter(pClass)));
    oAddToFileFilter(pClass, oSStringRef("*.b"));
    EXPECT_EQ("*.a;*.b", ImportText(oFindResourceFileFilter(pClass)));
    oAddToFileFilter(pClass, oSStringRef(""));
    EXPECT_EQ("*.a;*.b;", ImportText(oFindResourceFileFilter(pClass)));
    // A class's own patterns go in front of what the importer hook added.
    oSetResourceFileFilter(pClass, oSStringRef("*.own"));
    EXPECT_EQ("*.own;*.a;*.b;", ImportText(oFindResourceFileFilter(pClass)));
    oMetaDelete(pClass);
}

TEST(oResourceFileFilter, StartupAddsImporterPatternsToEveryResourceClass)
{
    // The test class has no pattern of its own: the hook attached the
    // importer's; the base keeps "*.*" and is not a derived class.
    EXPECT_EQ("*.tst;*.oanm", ImportText(oFindResourceFileFilter(oCTestResource::GetStaticMetaClass())));
    EXPECT_EQ("*.*", ImportText(oFindResourceFileFilter(oIResource::GetStaticMetaClass())));
    oCString sPatterns("stale");
    oGetImporterPatterns(oCOtherTestResource::GetStaticMetaClass(), sPatterns);
    EXPECT_TRUE(sPatterns.IsEmpty());
}

TEST(oResourceExporters, EveryConcreteExporterRuns)
{
    oCTestExporter::s_sLast.clear();
    oCTestResource oObject;
    oRunExporters(&oObject, oCString("out.txt"));
    EXPECT_EQ("out.txt", oCTestExporter::s_sLast);
}
