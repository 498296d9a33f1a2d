/*
 * Runs the GL render module against a real driver and checks both sides of its work: the record in
 * the window's state cache and what GL itself reports or draws. The fixture creates a 1280 x 720
 * window and makes it current, which also makes that window's cache the current one; the tests
 * then read it through GetStateCache. Start is called only by the tests on device limits and GPU
 * timing, while the others use the module as constructed. The version check needs no window and
 * runs with a replaced exit function.
 */
#include "Engine/Render/Gl/oCGlslRenderModule.h"
#include "Engine/Render/Pipeline/oSRenderState.h"
#include "Engine/Render/Gl/oSGlStateCache.h"
#include "Engine/Render/Module/oCGpuTimer.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"

#include "oGlWindowTestSupport.h"

#include "Kernel/Diagnostics/oIInfoFeedParam.h"

#include <GL/gl.h>

#include <string>
#include <vector>

namespace
{
// -1 means the exit function has not been called since the last reset.
int32_t g_iGlModuleTestExitCode = -1;
// Stands in for the fatal exit: it notes the code and returns, so a refused driver does not end
// the test process.
void GlModuleTestExit(int32_t a_iCode)
{
    g_iGlModuleTestExitCode = a_iCode;
}
} // namespace

TEST(GlVersionCheck, DriversBelowThreeEndTheRunWithAFailureCode)
{
    struct Case
    {
        int32_t major;
        const char* version;
        bool accepted;
    };
    // The major number decides: 2 and 0 are refused, 3 and 4 accepted. The empty version text
    // belongs to a refused row.
    const Case aCases[] = {{2, "2.1 Mesa 22.3.6", false}, {0, "", false}, {3, "3.0 Mesa", true}, {4, "4.5", true}};
    // The exit function is shared by the process, so the old one is kept and put back after the
    // loop.
    const oFnGlFatalExit pfnOld = oSetGlFatalExit(&GlModuleTestExit);
    for (const Case& c : aCases)
    {
        g_iGlModuleTestExitCode = -1;
        EXPECT_EQ(oCheckGlVersion(c.major, c.version, "Vendor X", "Renderer Y"), c.accepted) << c.version;
        // A refusal calls the exit function with code 1; an accepted version must not call it,
        // which leaves the -1 set above.
        EXPECT_EQ(g_iGlModuleTestExitCode, c.accepted ? -1 : 1) << c.version;
    }
    oSetGlFatalExit(pfnOld);
    oCString sMessage;
    oFormatGlVersionMessage("2.1 Mesa", "Vendor X", "Renderer Y", sMessage);
    EXPECT_STREQ(sMessage.GetText(), "Your OpenGl version appears to be lower than 3.0.\nDetected OpenGl:\n"
                                     "    Version:  2.1 Mesa\n    Vendor:   Vendor X\n    Renderer: Renderer Y\n"
                                     "Please update your graphic drivers.");
}

namespace
{
// Keeps only the names, from quoted and plain entries alike and in the order written, so a test
// can check how a report begins and ends.
struct GlModuleTestFeed : oIInfoFeedParam
{
    std::vector<std::string> m_vNames;
    void WriteQuoted(const oCString& a_sName, const oCString&) override { m_vNames.push_back(a_sName.GetText()); }
    void Write(const oCString& a_sName, const oCString&) override { m_vNames.push_back(a_sName.GetText()); }
};

class GlModuleTest : public oCGlWindowTest
{
protected:
    void SetUp() override
    {
        oCGlWindowTest::SetUp();
        // The size matters to the 2D test, which passes it to Begin2d and works out its read-back
        // rows from the height of 720.
        m_oWindow.Create(nullptr, 1280, 720, false, nullptr, true, false);
        // Fatal, because the calls after it need a real window; googletest then skips the test
        // body as well.
        ASSERT_TRUE(m_oWindow.HasNativeWindow());
        m_oWindow.MakeCurrent();
        // Making the window current must also switch the current cache, or the module's state
        // changes would be recorded somewhere other than where the tests look.
        ASSERT_EQ(oSGlStateCache::GetCurrent(), &m_oWindow.GetStateCache());
    }
    oCGlRenderWindow m_oWindow;
    oCGlslRenderModule m_oModule;
};
} // namespace

TEST_F(GlModuleTest, DeviceLimitsBeforeAndAfterStart)
{
    // Before Start the module answers with placeholders: -1 for counts not yet asked of the
    // driver, 8192 for the texture size and 1 for anisotropy.
    const oSDeviceInfo& rBefore = m_oModule.GetModuleDeviceInfo();
    EXPECT_EQ(rBefore.m_iMaxTextureSize, 8192);
    EXPECT_EQ(rBefore.m_iMaxTextureCoords, -1);
    EXPECT_EQ(rBefore.m_iMaxVertexUniformComponents, -1);
    EXPECT_FLOAT_EQ(rBefore.m_fMaxAnisotropy, 1.0f);

    m_oModule.Start();
    EXPECT_FALSE(m_oModule.m_sRendererName.IsEmpty());
    EXPECT_FALSE(m_oModule.m_sVersionText.IsEmpty());
    EXPECT_GE(m_oModule.GetUploadSizeLimit(), 4096);
    oSDeviceInfo oInfo;
    m_oModule.GetDeviceInfo(&oInfo);
    EXPECT_GT(oInfo.m_iMaxTextureCoords, 0);
    EXPECT_GT(oInfo.m_iMaxCombinedTextureUnits, 0);
    // The limit used for uploads and the reported texture size must be the same number once the
    // driver has been asked.
    EXPECT_EQ(oInfo.m_iMaxTextureSize, m_oModule.GetUploadSizeLimit());
    // llvmpipe has none of the memory extensions: no sizes and a report
    // that starts with the limits.
    int64_t iTotal = -1, iFree = -1;
    EXPECT_FALSE(m_oModule.QueryVideoMemory(iTotal, iFree));
    // Memory that cannot be queried is reported as 0, not as the -1 used for limits before Start.
    EXPECT_EQ(oInfo.m_iTotalVideoMemory, 0);
    EXPECT_EQ(oInfo.m_iFreeVideoMemory, 0);
    GlModuleTestFeed oFeed;
    m_oModule.Report(oFeed);
    ASSERT_FALSE(oFeed.m_vNames.empty());
    EXPECT_EQ(oFeed.m_vNames.front(), "MaxTextureCoords");
    EXPECT_EQ(oFeed.m_vNames.back(), "GlExtensions");
    EXPECT_STREQ(m_oModule.GetModuleName(), "GL render module");
    EXPECT_TRUE(m_oModule.NeedsRenderWindow());
}

TEST_F(GlModuleTest, TwoDModePutsTheOriginAtTheUpperLeftCorner)
{
    // Black first, so that the red channel read at the end comes only from the square.
    m_oModule.Clear(oCColor(0.0f, 0.0f, 0.0f, 1.0f), true, true);
    // Given the window's size, one unit of the 2D projection is one pixel.
    m_oModule.Begin2d(oCInt2(1280, 720));
    const oSGlStateCache& rCache = m_oWindow.GetStateCache();
    EXPECT_EQ(rCache.m_iDepthMode, 0);
    EXPECT_FALSE(rCache.m_bDepthWrite);
    EXPECT_TRUE(rCache.m_bBlend);
    EXPECT_FALSE(rCache.m_abAdditive[0]);
    EXPECT_EQ(rCache.m_iCullMode, 0);
    EXPECT_FALSE(rCache.m_bScissor);
    EXPECT_FALSE(rCache.m_bPolygonOffset);
    // A red square at the window's top-left corner.
    glDisable(GL_TEXTURE_2D);
    glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
    // With y running downwards these corners turn clockwise on screen, which GL counts as a back
    // face by default. The square shows only because Begin2d switched culling off.
    glBegin(GL_QUADS);
    glVertex2f(0.0f, 0.0f);
    glVertex2f(10.0f, 0.0f);
    glVertex2f(10.0f, 10.0f);
    glVertex2f(0.0f, 10.0f);
    glEnd();
    m_oModule.End2d();
    // Leaving 2D mode turns culling back on with mode 2, which the material test shows to be back
    // faces.
    EXPECT_EQ(rCache.m_iCullMode, 2);
    unsigned char aTop[4], aBottom[4];
    // Row 717 from the bottom is row 719 - 717 = 2 from the top, inside the 10-pixel square; row 2
    // from the bottom lies far outside it.
    glReadPixels(2, 717, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, aTop); // read-backs count rows from the bottom
    glReadPixels(2, 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, aBottom);
    EXPECT_EQ(aTop[0], 255);
    EXPECT_EQ(aBottom[0], 0);
    // The matrices are back as they were.
    GLint iDepth = 0;
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &iDepth);
    // A depth of 1 means that what Begin2d pushed on the projection stack has been popped again.
    EXPECT_EQ(iDepth, 1);
}

TEST_F(GlModuleTest, RenderStatesReachTheCache)
{
    const oSGlStateCache& rCache = m_oWindow.GetStateCache();
    struct Case
    {
        uint32_t depth;
        float factor, units;
        int32_t scissorWidth, scissorHeight;
        bool offset, scissor;
        int32_t depthMode;
    };
    // One non-zero value is enough to switch a feature on: units of 0.5 with factor 0 enable the
    // offset, and a 0 x 5 rectangle enables the scissor. The last row follows one with both on, so
    // it also proves that they are switched off again.
    const Case aCases[] = {
        {0, 0.0f, 0.5f, 0, 0, true, false, 0},
        {2, 0.0f, 0.0f, 0, 5, false, true, 2},
        {7, 1.0f, 1.0f, 4, 0, true, true, 7},
        {1, 0.0f, 0.0f, 0, 0, false, false, 1},
    };
    for (const Case& c : aCases)
    {
        oSRenderState oState;
        oState.m_uDepthFunction = c.depth;
        oState.m_bDepthWrite = true;
        oState.m_fPolygonOffsetFactor = c.factor;
        oState.m_fPolygonOffsetUnits = c.units;
        // Elements 2 and 3 hold the width and height; the position keeps its default.
        oState.m_aiScissor[2] = c.scissorWidth;
        oState.m_aiScissor[3] = c.scissorHeight;
        m_oModule.ApplyRenderState(&oState);
        EXPECT_EQ(rCache.m_bPolygonOffset, c.offset) << c.units;
        EXPECT_EQ(bool(glIsEnabled(GL_POLYGON_OFFSET_FILL)), c.offset);
        EXPECT_EQ(rCache.m_bScissor, c.scissor);
        EXPECT_EQ(rCache.m_iDepthMode, c.depthMode);
        EXPECT_EQ(bool(glIsEnabled(GL_DEPTH_TEST)), c.depth != 0);
        // Depth writing is recorded as asked even in the first row, where the depth test is off.
        EXPECT_TRUE(rCache.m_bDepthWrite);
    }
}

TEST_F(GlModuleTest, BlendStatesSetFunctionsAndEquationsPerOutput)
{
    const oSGlStateCache& rCache = m_oWindow.GetStateCache();
    oSBlendState oBlend;
    // Outputs 0 and 1 get different modes, so a state applied to the wrong output is noticed: mode
    // 2 is recorded as additive, mode 3 as one-one.
    oBlend.m_aTargets[0].m_uMode = 2;
    oBlend.m_aTargets[1].m_uMode = 3;
    oBlend.m_aTargets[1].m_uEquation = 3;
    oSRenderState oState;
    // The render state holds only an index for the blend state. It must not be 0 here, since the
    // freshly initialised state further down stands for no blending.
    oSetBlendState(oState, oBlend);
    ASSERT_NE(oState.m_uBlendState, 0u);
    m_oModule.ApplyRenderState(&oState);
    EXPECT_TRUE(rCache.m_bBlend);
    EXPECT_TRUE(rCache.m_abAdditive[0]);
    EXPECT_TRUE(rCache.m_abOneOne[1]);
    EXPECT_EQ(rCache.m_aiBlendEquation[1], 3);
    EXPECT_FALSE(rCache.m_bAlphaTest);
    // Four modes 0: blending off and the functions left as they were.
    oInitRenderState(oState);
    m_oModule.ApplyRenderState(&oState);
    EXPECT_FALSE(rCache.m_bBlend);
    EXPECT_FALSE(bool(glIsEnabled(GL_BLEND)));
    // The flags still describe the functions last set. With blending off they have no effect, so
    // they must not be read as a sign that blending is active.
    EXPECT_TRUE(rCache.m_abAdditive[0]);
    EXPECT_TRUE(rCache.m_abOneOne[1]);
    // An index past the table reads the default state.
    oState.m_uBlendState = 0xFFFFFF;
    m_oModule.ApplyRenderState(&oState);
    EXPECT_FALSE(rCache.m_bBlend);
}

TEST_F(GlModuleTest, ClearingDepthOnlyWritesDepthAndLeavesTheTestOff)
{
    const oSGlStateCache& rCache = m_oWindow.GetStateCache();
    m_oModule.Clear(oCColor(1.0f, 0.0f, 0.0f, 1.0f), false, true);
    // glClear obeys the depth mask, so depth writing has to be on before a depth clear can have
    // any effect.
    EXPECT_TRUE(rCache.m_bDepthWrite);
    EXPECT_EQ(rCache.m_iDepthMode, 0);
    EXPECT_FALSE(bool(glIsEnabled(GL_DEPTH_TEST)));
    GLboolean bMask = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &bMask);
    EXPECT_TRUE(bMask);
    // The colour was not cleared to red.
    m_oModule.Clear(oCColor(0.0f, 0.0f, 1.0f, 1.0f), true, false);
    // Passes red but asks for depth only. The pixel must stay blue, and the recorded clear colour
    // must also remain that of the colour clear before it.
    m_oModule.Clear(oCColor(1.0f, 0.0f, 0.0f, 1.0f), false, true);
    unsigned char aPixel[4];
    glReadPixels(5, 5, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, aPixel);
    EXPECT_EQ(aPixel[0], 0);
    EXPECT_EQ(aPixel[2], 255);
    EXPECT_FLOAT_EQ(rCache.m_afClearColor[2], 1.0f);
}

TEST_F(GlModuleTest, MatricesAreStoredAndLoaded)
{
    oCMatrix4 m4View;
    // Column 3, row 0 is the x translation. In column-major order that is element 3 * 4 + 0 = 12,
    // the one read back from GL below.
    m4View.At(3, 0) = 5.0f;
    // The setter both stores the matrix and loads it into GL at once, so no draw is needed before
    // the read-back.
    m_oModule.SetViewMatrix(m4View);
    m_oModule.SetProjectionMatrix(m4View);
    EXPECT_FLOAT_EQ(m_oModule.GetViewMatrix().At(3, 0), 5.0f);
    GLfloat afLoaded[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, afLoaded);
    EXPECT_FLOAT_EQ(afLoaded[12], 5.0f);
    glGetFloatv(GL_PROJECTION_MATRIX, afLoaded);
    EXPECT_FLOAT_EQ(afLoaded[12], 5.0f);
}

TEST_F(GlModuleTest, MaterialsSetPolygonModeAlphaTestAndCulling)
{
    const oSGlStateCache& rCache = m_oWindow.GetStateCache();
    struct Case
    {
        bool wire;
        uint32_t blend, cull;
        uint8_t polygonMode;
        bool alphaTest;
        GLint glCull; // 0: culling off
    };
    // Binary blending is the mode that turns the alpha test on. A cull mode of 3 culls both faces,
    // and culling is disabled only for oCULL_NONE.
    const Case aCases[] = {
        {false, oBLEND_BINARY, oCULL_NONE, 0, true, 0},
        {false, oBLEND_OPAQUE, oCULL_FRONT, 0, false, GL_FRONT},
        {true, oBLEND_OPAQUE, oCULL_BACK, 1, false, GL_BACK},
        {false, oBLEND_BLEND, 3, 0, false, GL_FRONT_AND_BACK},
    };
    for (const Case& c : aCases)
    {
        oCMaterial oMaterial;
        oMaterial.m_bWireframe = c.wire;
        oMaterial.m_eBlendMode = c.blend;
        oMaterial.m_eCullMode = c.cull;
        m_oModule.BeginMaterial(&oMaterial, nullptr);
        EXPECT_EQ(rCache.m_u8PolygonMode, c.polygonMode) << c.cull;
        EXPECT_EQ(rCache.m_iCullMode, int32_t(c.cull));
        // The alpha test is left unchecked for the wireframe row.
        if (!c.wire)
        {
            EXPECT_EQ(rCache.m_bAlphaTest, c.alphaTest);
        }
        EXPECT_EQ(bool(glIsEnabled(GL_CULL_FACE)), c.glCull != 0);
        if (c.glCull != 0)
        {
            GLint iFace = 0;
            glGetIntegerv(GL_CULL_FACE_MODE, &iFace);
            EXPECT_EQ(iFace, c.glCull);
        }
        // The query returns a front and a back mode in the compatibility profile, so it needs room
        // for two values.
        GLint aiMode[2] = {};
        glGetIntegerv(GL_POLYGON_MODE, aiMode);
        EXPECT_EQ(aiMode[0], c.wire ? GL_LINE : GL_FILL);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        m_oModule.EndMaterial(&oMaterial);
        // Ending a material returns to filled polygons and cull mode 2 whatever the material had
        // set, so each row starts from the same state.
        EXPECT_EQ(rCache.m_u8PolygonMode, 0);
        EXPECT_EQ(rCache.m_iCullMode, 2);
    }
}

TEST_F(GlModuleTest, GpuTimerReadsARealTimestampPair)
{
    m_oModule.Start();
    // The switch is turned off again at the end of the test.
    m_oModule.SetGpuTiming(true);
    oCGpuTimer oTimer(oCString("Clear"));
    oTimer.Start();
    glClearColor(0.25f, 0.5f, 0.75f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    oTimer.Stop();
    // Non-zero names show that Start and Stop each issued a query of their own.
    ASSERT_NE(oTimer.m_uStartQuery, 0u);
    ASSERT_NE(oTimer.m_uEndQuery, 0u);
    const float fMs = oTimer.GetElapsedMs();
    EXPECT_TRUE(oTimer.IsResolved());
    EXPECT_GE(fMs, 0.0f);
    // A loose upper bound: it rejects a difference of unrelated timestamps or a wrong unit without
    // depending on how fast the machine is.
    EXPECT_LT(fMs, 60000.0f);
    EXPECT_GE(oTimer.m_uEndTimestamp, oTimer.m_uStartTimestamp);
    EXPECT_NE(oTimer.m_uEndTimestamp, 0u) << "the device wrote a timestamp";
    // Reading the result also gives up both queries. The names are unsigned and were checked to be
    // non-zero above, so a sum of 0 stands for both being reset.
    EXPECT_EQ(oTimer.m_uStartQuery + oTimer.m_uEndQuery, 0u);
    // A second read does not ask the device again and gives the same value.
    EXPECT_EQ(oTimer.GetElapsedMs(), fMs);
    // Resetting clears the stored time, so the timer can be used for another measurement.
    oTimer.ResetTree();
    EXPECT_EQ(oTimer.m_dElapsed, 0.0);
    m_oModule.SetGpuTiming(false);
}
