/*
 * Checks what loading a material does with its cooked file, once damaged and once whole. The
 * fixture writes a source material and its cooked form into a test folder, points the global
 * resource root and archive manager there, and loads through the resource reference as the engine
 * does. The tests then look at the loaded values, the text sent to stderr and the bytes of the
 * cooked file. Because that state is global, TearDown must undo it for the next test.
 */
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Meshes/oCMeshRecordingRenderModule.h"

#include "Common/Files/oFilesTestFolder.h"
#include "Common/Files/oObjectLoadSave.h"
#include "Common/Files/oResourceRoot.h"
#include "Common/Files/oWholeFile.h"
#include "Kernel/Process/oSCommandLine.h"
#include "Kernel/Threads/oThread.h"
#include "Engine/Render/Resources/Shaders/oCShader.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/Resources/oCookedFileSeal.h"
#include "Engine/Resources/oSArchiveManager.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// A root whose archive "samples" holds the material "Lens1.mat.ot" (no
// culling, no fog: both unlike a new material) and its sealed cooked file,
// as the sample writer makes them; the material is loaded by its library.
class oCMaterialCookedTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        oSetMainThreadId(oGetCurrentThreadId());
        oSResourceManager::Get().Start();
        // These two writes put a file in each of the folders that the saves below write to.
        m_oRoot.Write("samples/Lens1.mat.ot", "");
        m_oRoot.Write("_Cooking/samples/x", "");
        oCMaterial oSource;
        oSource.m_rShader = oCResourceRef(oSStringRef("shaders"), oSStringRef("LensFlare.px.ot"), nullptr);
        oSource.m_eCullMode = oCULL_NONE;
        oSource.m_bFog = false;
        ASSERT_TRUE(SaveObjectFile(&oSource, oCString(oSStringRef(m_oRoot.Engine("samples\\Lens1.mat.ot"))), false));
        ASSERT_TRUE(oSaveCookedObjectFile(&oSource, oCString(oSStringRef(m_oRoot.Engine(kCooked)))));
        oGetResourceRootPath() = oSStringRef(m_oRoot.Engine());
        const char* apNone[] = {"test"};
        const char* apMode[] = {"test", "-usenocache", "-UseNoCookEntries"};
        oSCommandLine oNone, oMode;
        oNone.Set(1, apNone);
        oMode.Set(3, apMode);
        oSArchiveManager& rManager = oSArchiveManager::Get();
        rManager.InitWithFolders(oSStringRef(m_oRoot.Engine()), oSStringRef(m_oRoot.Engine()), oSStringRef(""), oNone);
        // The root path and cooking mode are set before LoadArchives, so the archives are loaded
        // with both in place.
        rManager.ChooseCookingMode(oSStringRef(), oMode);
        rManager.LoadArchives(oSStringRef(m_oRoot.Engine()));
    }
    void TearDown() override
    {
        // The holder lets go of its material before the libraries release theirs, and the archive
        // manager shuts down after both.
        m_pHolder.Release();
        oCMaterial::GetLibrary().ReleaseAll();
        oCShader::GetLibrary().ReleaseAll();
        oSArchiveManager::Get().Shutdown();
        oGetResourceRootPath().Reset();
    }
    // Returns a borrowed pointer: m_pHolder keeps the material until TearDown, so callers must not
    // release it. It is null if nothing was resolved, which the tests check before use.
    oCMaterial* Load()
    {
        std::uint32_t uFlags = oRESOURCE_CREATE_API_OBJECT;
        const oCResourceRef oRef(oSStringRef("samples"), oSStringRef("Lens1.mat.ot"), oCMaterial::GetStaticMetaClass());
        oCResourceRef::Resolve(oRef, oCMaterial::GetStaticMetaClass(), m_pHolder, &uFlags);
        return static_cast<oCMaterial*>(m_pHolder.Get());
    }

    static constexpr const char* kCooked = "_Cooking\\samples\\Lens1.mat.ot.Material.gen";
    oCFilesTestFolder m_oRoot;
    oCMeshRecordingRenderModule m_oModule;
    oCTResourcePtr<oIResource> m_pHolder;
};
} // namespace

// Sixteen flipped bytes in the cooked material once drew the placeholder
// (magenta) without a word; now the damage is told and the material comes
// from its source, whose cooked file is written again whole.
TEST_F(oCMaterialCookedTest, DamagedCookedMaterialIsToldAndCookedAgainFromItsSource)
{
    std::string sCooked = m_oRoot.Read("_Cooking/samples/Lens1.mat.ot.Material.gen");
    // Makes sure that bytes 8 to 23, changed below, lie inside the file.
    ASSERT_GT(sCooked.size(), 40u);
    const std::string sWhole = sCooked;
    // XOR with a nonzero value changes each byte it touches and keeps the file size, so the damage
    // cannot be noticed by length.
    for (std::size_t i = 8; i < 24; ++i)
        sCooked[i] = char(sCooked[i] ^ 0x5A);
    m_oRoot.Write("_Cooking/samples/Lens1.mat.ot.Material.gen", sCooked);

    ::testing::internal::CaptureStderr();
    oCMaterial* pMaterial = Load();
    const std::string sReport = ::testing::internal::GetCapturedStderr();
    ASSERT_NE(nullptr, pMaterial);
    EXPECT_FALSE(pMaterial->m_bDefaultContent);
    // No culling and no fog differ from a new material, so these values show that the source was
    // really read and not replaced by defaults.
    EXPECT_EQ(oCULL_NONE, pMaterial->m_eCullMode);
    EXPECT_FALSE(pMaterial->m_bFog);
    EXPECT_NE(std::string::npos, sReport.find("Lens1.mat.ot.Material.gen\" is damaged")) << sReport;
    // Byte equality shows that the repair gives the same file as the first cooking.
    EXPECT_EQ(sWhole, m_oRoot.Read("_Cooking/samples/Lens1.mat.ot.Material.gen"));
}

TEST_F(oCMaterialCookedTest, WholeCookedMaterialLoadsWithoutAWord)
{
    ::testing::internal::CaptureStderr();
    oCMaterial* pMaterial = Load();
    const std::string sReport = ::testing::internal::GetCapturedStderr();
    ASSERT_NE(nullptr, pMaterial);
    EXPECT_FALSE(pMaterial->m_bDefaultContent);
    EXPECT_EQ(oCULL_NONE, pMaterial->m_eCullMode);
    // The counterpart to the damage report: an intact file must raise no false alarm, so stderr
    // has to stay empty during the load.
    EXPECT_EQ("", sReport);
}
