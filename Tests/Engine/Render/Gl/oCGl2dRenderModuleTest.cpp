/*
 * Draws through the shared 2d module into a real 128 x 96 window and reads pixels and GL state
 * back, then checks the built-in render resources from start to stop. The fixture supplies a
 * current GL context, a render module and a four-colour texture made with plain GL calls. Quads
 * added between Begin2d and End2d wait in a batch until End2d, while filled rectangles appear at
 * once. The built-ins are kept in global libraries, so the last test empties those before the
 * window goes.
 */
#include "Engine/Render/Gl/oCGl2dRenderModule.h"

#include "Engine/Render/Gl/oCGlslRenderModule.h"
#include "Engine/Render/Gl/oRenderBuiltins.h"
#include "Engine/Render/Resources/Fonts/oCFont.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Meshes/oCMeshBuffer.h"
#include "Engine/Render/Resources/Shaders/oCShaderParamSetEx.h"
#include "Engine/Render/Resources/Shaders/oSRenderOptions.h"
#include "Engine/Scheduling/oSScheduler.h"
#include "Engine/Render/Gl/oSGlStateCache.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"

#include "oGlWindowTestSupport.h"

#include <GL/gl.h>

namespace
{
class Gl2dModuleTest : public oCGlWindowTest
{
protected:
    void SetUp() override
    {
        oCGlWindowTest::SetUp();
        m_oWindow.Create(nullptr, 128, 96, false, nullptr, true, false);
        ASSERT_TRUE(m_oWindow.HasNativeWindow());
        m_oWindow.MakeCurrent();
        // A 2 x 2 texture: white, red / green, blue (rows top to bottom).
        const uint8_t au8Pixels[16] = {255, 255, 255, 255, 255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255};
        // Nearest filtering gives each texel's exact colour in the read-back. The minifying filter
        // has to be set in any case: GL's default one wants mipmaps, and with only level 0
        // uploaded the texture would be incomplete.
        GLuint uName = 0;
        glGenTextures(1, &uName);
        glBindTexture(GL_TEXTURE_2D, uName);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, au8Pixels);
        m_oTexture.SetSize(2, 2);
        m_oTexture.m_oHandle.m_uGlName = uName;
    }
    void TearDown() override
    {
        GLuint uName = m_oTexture.m_oHandle.m_uGlName;
        glDeleteTextures(1, &uName);
        // The name was just deleted, and m_oTexture outlives this call; zeroing the handle keeps
        // it from carrying a dead name into its destructor.
        m_oTexture.m_oHandle.m_uGlName = 0;
        oCGlWindowTest::TearDown();
    }
    // The pixel at (x, y) counted from the top left.
    void Pixel(int32_t a_iX, int32_t a_iY, uint8_t a_au8Out[4]) { glReadPixels(a_iX, 95 - a_iY, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, a_au8Out); }

    oCGlRenderWindow m_oWindow;
    oCGlslRenderModule m_oModule;
    oCTexture m_oTexture;
};
} // namespace

TEST_F(Gl2dModuleTest, ABatchedQuadReachesTheWindowAtEnd2d)
{
    oCGl2dRenderModule& r2d = oGetGl2dRenderModule();
    ASSERT_EQ(oI2dRenderModule::GetInstance(), &r2d);
    m_oModule.Clear(oCColor(0.0f, 0.0f, 0.0f, 1.0f), true, true);
    m_oModule.Begin2d(oCInt2(128, 96));
    oS2dQuad oQuad;
    // The quad is 40 pixels wide and high, so each of the 2 x 2 texels covers 20 x 20: white spans
    // x 10 to 30 and y 20 to 40. That puts (15, 25) in white, (45, 25) in red and (15, 55) in
    // green.
    oQuad.SetRect(10.0f, 20.0f, 50.0f, 60.0f); // texel (0, 0) white at the top left
    r2d.AddQuad(&m_oTexture, oQuad);
    uint8_t au8[4] = {};
    Pixel(15, 25, au8);
    EXPECT_EQ(au8[0], 0) << "still batched";
    m_oModule.End2d();
    Pixel(15, 25, au8);
    EXPECT_EQ(au8[0], 255);
    EXPECT_EQ(au8[1], 255);
    Pixel(45, 25, au8); // top right: red
    EXPECT_EQ(au8[0], 255);
    EXPECT_EQ(au8[1], 0);
    Pixel(15, 55, au8); // bottom left: green
    EXPECT_EQ(au8[1], 255);
    EXPECT_EQ(au8[0], 0);
    Pixel(5, 25, au8);
    EXPECT_EQ(au8[0], 0) << "outside the quad";
}

TEST_F(Gl2dModuleTest, ScissorBoxesFollowGlsFlippedY)
{
    oCGl2dRenderModule& r2d = oGetGl2dRenderModule();
    m_oModule.Begin2d(oCInt2(128, 96));
    // The first argument is the height to flip against, here 600 and not the window's 96. GL
    // counts y from the bottom, so the box starts at 600 - 20 - 50 = 530; it is then widened by
    // one pixel, giving x 9, y 529, width 101 and height 51.
    r2d.SetScissor(600, oCInt2(10, 20), oCInt2(100, 50));
    GLint aiBox[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, aiBox);
    EXPECT_EQ(aiBox[0], 9);
    EXPECT_EQ(aiBox[1], 529);
    EXPECT_EQ(aiBox[2], 101);
    EXPECT_EQ(aiBox[3], 51);
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    // The scissor has to be off before the drawing below: glClear obeys it too, and the box
    // starting at x = 9 would cut away the whole 8 x 8 rectangle.
    r2d.ClearScissor();
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    // Primitives draw at once, with texturing back on afterwards.
    m_oModule.Clear(oCColor(0.0f, 0.0f, 0.0f, 1.0f), true, false);
    r2d.FillRect(oCVec2(0.0f, 0.0f), oCVec2(8.0f, 8.0f), oCColor(0.0f, 0.0f, 1.0f, 1.0f));
    uint8_t au8[4] = {};
    Pixel(4, 4, au8);
    EXPECT_EQ(au8[2], 255);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    m_oModule.End2d();
}

TEST_F(Gl2dModuleTest, RenderingStartBuildsTheBuiltInTexturesAndMaterials)
{
    // References resolve through the libraries the resource manager tags.
    oSResourceManager::Get().Start();
    m_oModule.Start(); // the device limits the texture uploads check
    oSRenderBuiltins::Start(m_oModule);
    // This reference is kept across Stop, so the checks at the end see the same structure with its
    // pointers cleared.
    const oSRenderBuiltins& r = oGetRenderBuiltins();
    struct Case
    {
        oCTexture* pTexture;
        uint8_t au8[4];
    };
    const Case aCases[] = {{r.m_pWhiteTexture.Get(), {255, 255, 255, 255}},
                           {r.m_pFlatNormalTexture.Get(), {128, 128, 255, 255}},
                           {r.m_pGreyTexture.Get(), {0x88, 0x88, 0x88, 255}},
                           {r.m_apRedTextures[2].Get(), {255, 0, 0, 255}},
                           {r.m_pTransparentTexture.Get(), {0, 0, 0, 0}}};
    for (const Case& c : aCases)
    {
        ASSERT_NE(c.pTexture, nullptr);
        EXPECT_TRUE(c.pTexture->HasGpuObject());
        // The start values match none of the expected colours, so a read that reports success
        // without writing anything still fails.
        uint8_t au8[4] = {1, 2, 3, 4};
        ASSERT_TRUE(m_oModule.ReadTexturePixels(c.pTexture, au8, 4));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(au8[i], c.au8[i]) << i;
    }
    ASSERT_NE(r.m_pWireframeMaterial.Get(), nullptr);
    EXPECT_TRUE(r.m_pWireframeMaterial->m_bWireframe);
    EXPECT_EQ(r.m_pEmissiveMaterial->m_oParams.GetCount(), 0u);
    EXPECT_EQ(r.m_pRedMaterial->m_oParams.GetCount(), 1u);
    EXPECT_EQ(r.m_pBareMaterial->m_oParams.GetCount(), 0u);
    // The quads: four vertices, triangles 0 1 3 and 1 2 3; the full-screen
    // one from -1 to 1 with the default quad's corners, in the module's item.
    for (oCMeshBuffer* pQuad : {r.m_apDynamicQuads[0].Get(), r.m_apDynamicQuads[1].Get(), r.m_pFullScreenQuad.Get()})
    {
        ASSERT_NE(pQuad, nullptr);
        const oSTriangleMesh* pMesh = pQuad->GetMesh();
        ASSERT_EQ(pMesh->m_vVertices.Count(), 4u);
        ASSERT_EQ(pMesh->m_vTriangles.Count(), 2u);
        EXPECT_EQ(pMesh->m_vTriangles[0].m_au32[2], 3u);
        EXPECT_EQ(pMesh->m_vTriangles[1].m_au32[0], 1u);
    }
    EXPECT_NE(r.m_apDynamicQuads[0].Get(), r.m_apDynamicQuads[1].Get());
    // The two kinds of quad number their corners differently: vertex 1 has texture coordinates (0,
    // 1) in the dynamic quads but (1, 0) in the full-screen one, so their vertices can't be
    // swapped index by index.
    EXPECT_EQ(r.m_apDynamicQuads[0]->GetMesh()->m_vVertices[1].m_v2TexCoord, oCVec2(0.0f, 1.0f));
    EXPECT_EQ(r.m_pFullScreenQuad->GetMesh()->m_vVertices[2].m_v3Position, oCVec3(1.0f, 1.0f, 0.0f));
    EXPECT_EQ(r.m_pFullScreenQuad->GetMesh()->m_vVertices[1].m_v2TexCoord, oCVec2(1.0f, 0.0f));
    EXPECT_EQ(r.m_oFullScreenItem.m_pMeshBuffer, r.m_pFullScreenQuad.Get());
    EXPECT_EQ(r.m_oFullScreenItem.m_pMaterial, r.m_pWhiteMaterial.Get());
    ASSERT_NE(r.m_pTimeParam, nullptr);
    // The module's frame step writes the clock into "time".
    oSTime oTime;
    oTime.m_fTotal = 12.5f;
    m_oModule.Run(oTime);
    EXPECT_FLOAT_EQ(r.m_pTimeParam->m_tValue, 12.5f);
    // Shaders see it through the global set that every variant is given.
    EXPECT_EQ(oGetGlobalShaderParams().FindParam(oCHashId("time")), r.m_pTimeParam);
    oSRenderBuiltins::Stop(m_oModule);
    EXPECT_EQ(oGetGlobalShaderParams().FindParam(oCHashId("time")), nullptr);
    EXPECT_EQ(r.m_pWhiteTexture.Get(), nullptr);
    EXPECT_EQ(r.m_pTimeParam, nullptr);
    // The frame step must also cope with a null time parameter, which is what Stop has just left
    // behind.
    m_oModule.Run(oTime);
    // The libraries are shared by the whole process. Emptying them here, before TearDown, lets
    // whatever they still hold go while the fixture's window exists, and leaves no resources for
    // the next test.
    oCFont::GetSystemFontRef().Release();
    oCFont::GetLibrary().ReleaseAll();
    oCMaterial::GetLibrary().ReleaseAll();
    oCMeshBuffer::GetLibrary().ReleaseAll();
    oCTexture::GetLibrary().ReleaseAll();
}
