// One picture of a generated video through the video material on the
// offscreen GL context (llvmpipe): the decoder's YUVA samples, turned into
// colour by the shipped "VideoDecode" shader, read back as the colour the
// video was made of.
#include "Engine/Cinematics/Video/oCTheoraVideoDecoder.h"
#include "Engine/Cinematics/Video/oCVideo.h"
#include "Engine/Render/Gl/oGlslTestSupport.h"
#include "Engine/Render/Gl/oRenderBuiltins.h"
#include "Engine/Render/Module/oS2dQuad.h"
#include "Engine/Render/Resources/Fonts/oCFont.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Render/Resources/Meshes/oCMeshBuffer.h"
#include "Engine/Resources/oSArchiveManager.h"
#include "Common/Files/oCArchive.h"
#include "VideoTestFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace
{
// Returns the whole file as text. A file that cannot be opened gives an empty string and no error
// here.
std::string ReadData(const char* a_pName)
{
    std::ifstream oFile(std::string(KORVEL_DATA_DIR "@shaders/") + a_pName);
    std::stringstream oText;
    oText << oFile.rdbuf();
    return oText.str();
}

// Adds to the base class's GL module what a video material needs: the shader, an archive for it
// and one for the videos.
class oCVideoMaterialGlTest : public oCGlslModuleTest
{
protected:
    // The base class comes first, as the folder, the module and WriteShader used below are its
    // own.
    void SetUp() override
    {
        oCGlslModuleTest::SetUp();
        m_pShaders = oSArchiveManager::Get().CreateArchive(oSStringRef("shaders"), false);
        // Only the pixel stage is the shipped source. The vertex stage written here passes
        // positions through unchanged, so quad corners are given directly in clip space, and its
        // outputs must keep the names that the pixel stage reads.
        WriteShader("VideoDecode", ReadData("VideoDecode.gl.px").c_str(),
                    "in vec3 position; in vec2 inUVs; in vec4 inColor; out vec2 v_uv; out vec4 v_color;\n"
                    "void main() { v_uv = inUVs; v_color = inColor; gl_Position = vec4(position, 1.0); }\n");
        m_pShaders->AddEntry(oSStringRef(m_oFolder.Native("VideoDecode.px.ot")), oSStringRef("VideoDecode.px.ot"));
        m_pVideos = oSArchiveManager::Get().CreateArchive(oSStringRef("Videos"), false);
        m_pModule->Start();
        oSRenderBuiltins::Start(*m_pModule);
    }
    // The builtins are stopped while the module still exists, and the fixture's own handles are
    // released before the libraries they came from. The base class is taken down last.
    void TearDown() override
    {
        oSRenderBuiltins::Stop(*m_pModule);
        m_pMaterial.Release();
        m_rVideo.ReleaseResource();
        oCVideo::GetLibrary().ReleaseAll();
        oCFont::GetSystemFontRef().Release();
        oCFont::GetLibrary().ReleaseAll();
        oCMaterial::GetLibrary().ReleaseAll();
        oCMeshBuffer::GetLibrary().ReleaseAll();
        oCTexture::GetLibrary().ReleaseAll();
        oCShader::GetLibrary().ReleaseAll();
        oCShaderVariant::GetLibrary().ReleaseAll();
        oReleaseMeshResourceLibraries();
        oSArchiveManager::Get().RemoveArchive(m_pShaders);
        oSArchiveManager::Get().RemoveArchive(m_pVideos);
        oCGlslModuleTest::TearDown();
    }

    oCArchive* m_pShaders = nullptr;
    oCArchive* m_pVideos = nullptr;
    oCTResourcePtr<oCMaterial> m_pMaterial;
    oCTResourceRef<oCVideo> m_rVideo;
};
} // namespace

TEST_F(oCVideoMaterialGlTest, TheMaterialShowsTheVideosColour)
{
    // Three clearly different channels, so that swapped channels or a wrong conversion cannot pass
    // unnoticed.
    const std::uint8_t aRgb[3] = {191, 64, 0};
    const oSSampleVideoSamples oSamples = oSampleVideoFromRgb(aRgb[0], aRgb[1], aRgb[2]);
    oSSampleVideo oVideo = FlatVideo(2);
    // The same samples for each position and frame make a single colour, so one pixel read back is
    // enough to judge the picture.
    oVideo.m_fnSamples = [oSamples](std::uint32_t, std::uint32_t, std::uint32_t) { return oSamples; };
    WriteBytes(m_oFolder.Native("clip.ogv"), oWriteSampleVideo(oVideo));
    m_pVideos->AddEntry(oSStringRef(m_oFolder.Engine("clip.ogv")), oSStringRef("clip.ogv"));
    m_rVideo.Set(oSStringRef("Videos"), oSStringRef("clip.ogv"));
    m_rVideo.Resolve();
    oCVideo* pVideo = m_rVideo.GetResource();
    ASSERT_NE(pVideo, nullptr);
    // The conversion to colour is the shader's work, so the decoder has to deliver YUVA; RGBA
    // samples would be converted a second time.
    pVideo->m_iPictureFormat = oIVideoDecoder::FormatYuva;
    ASSERT_TRUE(pVideo->Open(0.0f));
    oCTResourcePtr<oCTexture> pTexture = pVideo->CreateTexture();
    ASSERT_NE(pTexture.Get(), nullptr);
    // At ten frames a second the first frame lasts until 0.1 s, so 0.05 s falls inside it.
    pVideo->Update(0.05f, pTexture.Get());
    // Checked before anything is drawn, which separates a decoding error from a shader error. A
    // texture still in its starting black would have a Y of 0.
    ASSERT_TRUE(NearSample(pTexture->m_pLockedData[0], oSamples.m_uY)) << "a YUVA picture";
    ASSERT_TRUE(m_pModule->CreateTexture(pTexture.Get()));

    oCTResourcePtr<oIResource> pHolder;
    // The library returns the material through a handle of the base type, hence the cast below.
    oCMaterial::GetLibrary().FindOrCreateTyped(oCResourceRef::GetDynamic(), nullptr, pHolder);
    m_pMaterial.Assign(static_cast<oCMaterial*>(pHolder.Get()));
    m_pMaterial->Lock();
    m_pMaterial->SetShaderName(oCString("VideoDecode"));
    m_pMaterial->Unlock();
    ASSERT_NE(m_pMaterial->GetShader(), nullptr);

    oS2dQuad oQuad;
    // From -1 to 1 on both axes the quad covers the whole target, whichever pixel is read.
    oQuad.SetRect(-1.0f, -1.0f, 1.0f, 1.0f);
    oQuad.m_cColor = oCColor(1.0f, 1.0f, 1.0f, 1.0f);
    ClearTarget();
    oCTResourceRef<oCTexture> oTextureRef;
    // The texture was made at run time, so the reference is given the object itself instead of a
    // category and path.
    oTextureRef.HoldResource(pTexture.Get());
    m_pModule->DrawTexturedQuad(&oTextureRef, oQuad, 0, m_pMaterial.Get());
    const std::uint32_t uPixel = ReadPixel(32, 32);
    // Red is in the highest byte and alpha in the lowest: 191, 64, 0 with full alpha would read as
    // 0xBF4000FF.
    const int aiFound[3] = {int(uPixel >> 24), int((uPixel >> 16) & 0xFF), int((uPixel >> 8) & 0xFF)};
    // The allowance of 6 covers the lossy coding and the rounding to 8 bits on the way to YUV and
    // back.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(NearSample(aiFound[i], aRgb[i], 6)) << i << ": " << aiFound[i];
    // Theora carries no alpha, so coding loss cannot touch it and the comparison is exact.
    EXPECT_EQ(uPixel & 0xFF, 0xFFu);
    pVideo->Close();
}
