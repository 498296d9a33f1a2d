/*
 * Follows textures through their library: losing and regaining the graphics context, reloading,
 * dropping unused ones, reporting memory, and falling back when the GPU refuses a size. The tests
 * cook small textures into files, load them or make dynamic ones, and then read what the recording
 * module noted about creations and deletions. The last test stands apart and compares two option
 * bytes in four resource libraries.
 */
#include "Engine/Render/Resources/Textures/oTextureTestFixture.h"

#include "Engine/Render/Resources/Fonts/oCFont.h"
#include "Engine/Render/Resources/Textures/oCCubeMapTexture.h"
#include "Engine/Resources/oSArchiveManager.h"

#include <string>

namespace
{
class oCTextureLibraryTest : public oCTextureTestBase
{
protected:
    oCTLibrary<oCTexture>& Library() { return oCTexture::GetLibrary(); }
};
} // namespace

TEST_F(oCTextureLibraryTest, SuspendDeletesNothingAndResumeRemakes)
{
    oCTexture oSource;
    oFillTestTexture(oSource, 4, 4);
    Cook("Named", oSource);
    oCTexture* pNamed = Load("Named", oRESOURCE_CREATE_API_OBJECT | oRESOURCE_KEEP_SOURCE);
    // No archive entry is made for a dynamic texture, so there is no file to read it from on
    // resume; the flag asks for its pixels to be kept.
    oCTexture* pDynamic = MakeDynamic(2, 2, oRESOURCE_CREATE_API_OBJECT | oRESOURCE_KEEP_SOURCE);
    ASSERT_TRUE(pNamed->HasGpuObject());
    ASSERT_TRUE(pDynamic->HasGpuObject());
    const std::size_t uCreates = m_oModule.m_vCreates.size();

    Library().SuspendGpuObjects();
    EXPECT_TRUE(m_oModule.m_vDeletedNames.empty()) << "a lost context's objects are not deleted";
    EXPECT_EQ(0u, pNamed->m_uApiObjectCreated);
    EXPECT_TRUE(pNamed->m_bApiObjectLost);
    EXPECT_TRUE(pDynamic->m_bApiObjectLost);

    Library().ResumeGpuObjects();
    // One new creation for the named texture and one for the dynamic one.
    EXPECT_EQ(uCreates + 2, m_oModule.m_vCreates.size());
    EXPECT_EQ(1u, pNamed->m_uApiObjectCreated);
    EXPECT_FALSE(pNamed->m_bApiObjectLost);
    EXPECT_FALSE(pDynamic->m_bApiObjectLost);
    EXPECT_TRUE(pNamed->HasGpuObject());
    EXPECT_EQ(4u, pNamed->m_uWidth) << "the named texture was read again";
}

TEST_F(oCTextureLibraryTest, RestoreReadsTheFileAgainUnlessRuntimeContent)
{
    oCTexture oSource;
    oFillTestTexture(oSource, 4, 4);
    Cook("Restored", oSource);
    oCTexture* pTexture = Load("Restored");
    EXPECT_EQ(nullptr, pTexture->m_pLockedData) << "dropped after the upload";
    oCTexture oBigger;
    oFillTestTexture(oBigger, 8, 8);
    // Overwrites the same cooked file with a larger picture. A width of 8 after the restore can
    // then only come from reading the file again.
    Cook("Restored", oBigger);
    Library().SuspendGpuObjects();
    ASSERT_TRUE(pTexture->RestoreApiObject());
    EXPECT_EQ(8u, pTexture->m_uWidth);
    EXPECT_FALSE(pTexture->m_bApiObjectLost);
    // The pixels were dropped after the first upload, so this creation can have them only from the
    // new read.
    EXPECT_TRUE(m_oModule.m_vCreates.back().m_bHadPixels);
}

TEST_F(oCTextureLibraryTest, ReloadRetriesAPlaceholder)
{
    // The entry exists but nothing is cooked for it yet, so the load ends in placeholder content.
    // The role is set all the same, before there is a file to take it from.
    oCTexture* pTexture = Load("Later_NOR.png");
    ASSERT_TRUE(pTexture->m_bDefaultContent);
    EXPECT_EQ(oETextureRole::Normal, pTexture->m_eRole);
    oCTexture oSource;
    oFillTestTexture(oSource, 4, 2);
    Cook("Later_NOR.png", oSource);
    // The same texture object is filled anew, so pointers to it stay valid and show the 4 x 2 size
    // and a GPU object.
    ASSERT_TRUE(Library().Reload(pTexture));
    EXPECT_FALSE(pTexture->m_bDefaultContent);
    EXPECT_EQ(4u, pTexture->m_uWidth);
    EXPECT_EQ(1u, pTexture->m_uApiObjectCreated);
}

TEST_F(oCTextureLibraryTest, RemoveIfUnusedOnlyWithoutReferences)
{
    oCTexture* pNamed = Load("Kept.png");
    oCTexture* pDynamic = MakeDynamic(2, 2);
    // The fixture still holds a reference to both textures, which is what makes the library
    // refuse.
    EXPECT_FALSE(Library().RemoveIfUnused(pNamed));
    EXPECT_FALSE(Library().RemoveIfUnused(pDynamic));
    EXPECT_EQ(0u, Library().FreeUnreferenced()) << "every named texture is referenced";

    const std::uint32_t uDeletedBefore = static_cast<std::uint32_t>(m_oModule.m_vDeletedNames.size());
    oIResource* pRaw = pNamed;
    // The extra reference has to be taken before the holder is cleared, or the count would reach
    // zero too early. The dynamic texture gets none and loses its last reference there.
    pRaw->AddReference(); // kept alive by hand while the holder lets go
    m_vHeld.clear();
    oCRefCountObject::Release(&pRaw);
    // At zero references a named texture stays in the library until it is removed, which is why it
    // can still be read through pRaw.
    EXPECT_EQ(0, pRaw->GetRefCount());
    EXPECT_TRUE(Library().RemoveNamedIfUnused(pRaw));
    EXPECT_TRUE(Library().GetLoaded().IsEmpty());
    // Only the named texture's object is deleted so far; the dynamic one is still waiting in the
    // queue.
    EXPECT_EQ(uDeletedBefore + 1, m_oModule.m_vDeletedNames.size()) << "its GPU object went with it";
    // The dynamic texture went to the release queue with its last reference.
    EXPECT_EQ(1u, Library().FreeReleaseQueue());
}

TEST_F(oCTextureLibraryTest, ReportLines)
{
    MakeDynamic(64, 64, oRESOURCE_CREATE_API_OBJECT | oRESOURCE_KEEP_SOURCE)->Fill(oCColor());
    oCString sReport;
    Library().AppendReport(sReport);
    const std::string s(sReport.GetText(), sReport.Length());
    // The object itself plus the kept pixels: 64 * 64 * 4 = 16384 bytes. The GPU figure in the
    // line is those 16384 bytes alone.
    const std::uint64_t uRam = oCTexture::GetStaticMetaClass()->GetSizeAlign()->m_uSize + 64 * 64 * 4;
    EXPECT_EQ("DYNA;Texture;;1;" + std::to_string(uRam) + ";" + std::to_string(64 * 64 * 4) + ";64x64 RGBA8 MIP=1;;\n", s);

    oCTexture* pFile = Load("Ui\\Missing_SPE.png");
    // The report is appended to the string, so the first one has to be cleared. The file line is
    // expected before the dynamic one, with the size of the 16 x 16 placeholder.
    sReport.Reset();
    Library().AppendReport(sReport);
    const std::string sLines(sReport.GetText(), sReport.Length());
    EXPECT_EQ(0u, sLines.find("FILE;Texture;Textures\\Ui\\Missing_SPE.png;1;")) << sLines;
    EXPECT_NE(std::string::npos, sLines.find(";16x16 RGBA8 MIP=0;;\nDYNA;")) << sLines;
    (void)pFile;
}

TEST_F(oCTextureLibraryTest, GpuCreationWithFallBack)
{
    // Flags of 0 ask for no GPU object, so the creations below are the first for this texture.
    oCTexture* pTexture = MakeDynamic(4, 4, 0);
    m_oModule.m_uMaxSide = 8;
    pTexture->SetSize(16, 16);
    EXPECT_FALSE(oILibrary::CreateOnGpu(pTexture));
    pTexture->SetSize(32, 32);
    // The limit has to reach 16 before the fallback: 32 x 32 is still refused, but the placeholder
    // is not.
    m_oModule.m_uMaxSide = 16;
    EXPECT_TRUE(oILibrary::CreateOnGpuOrFallBack(pTexture)) << "the 16 x 16 placeholder fits";
    EXPECT_TRUE(pTexture->m_bDefaultContent);
    EXPECT_EQ(1u, pTexture->m_uApiObjectCreated);
    EXPECT_TRUE(oILibrary::DropFromGpu(pTexture));
    EXPECT_EQ(0u, pTexture->m_uApiObjectCreated);
    EXPECT_FALSE(pTexture->HasGpuObject());
}

// Needs no fixture, as nothing is loaded or created here.
TEST(ImageLibraries, RegistrationsSetTheLibrariesOptionSwitches)
{
    struct oSCase
    {
        const char* m_pName;
        const oILibrary& m_rLibrary;
        std::uint8_t m_u8First, m_u8Second;
    };
    const oSCase aCases[] = {
        {"texture", oCTexture::GetLibrary(), 1, 0},
        {"cube map", oCCubeMapTexture::GetLibrary(), 1, 1},
        {"render target", oCRenderTarget::GetLibrary(), 1, 1},
        {"font", oCFont::GetLibrary(), 0, 1},
    };
    for (const oSCase& c : aCases)
    {
        EXPECT_EQ(c.m_u8First, c.m_rLibrary.m_au8OptionSwitches[0]) << c.m_pName;
        EXPECT_EQ(c.m_u8Second, c.m_rLibrary.m_au8OptionSwitches[1]) << c.m_pName;
    }
}
