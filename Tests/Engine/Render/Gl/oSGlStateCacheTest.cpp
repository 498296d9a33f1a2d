/*
 * Checks that the setters of oSGlStateCache keep two things in step: the cache's own record and
 * the state of the GL context. Tests call a setter, or oApplyImDrawState, which works on whichever
 * cache is current, and then compare the record with what GL returns. The fixture makes a new
 * cache current for each test, while the GL context carries over from one test to the next.
 * TearDown therefore detaches the cache, checks for GL errors and puts back the states the tests
 * touch.
 */
#include "Engine/Render/Gl/oSGlStateCache.h"

#include "Engine/Render/Gl/oGlEntryPoints.h"
#include "Engine/Render/Gl/oSImDrawState.h"
#include "Engine/Render/Module/oCLeastRenderModule.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"
#include "oGlTestContext.h"

#include <gtest/gtest.h>

#include <iterator>

namespace
{
class oCGlStateCacheTest : public oCGlContextTest
{
protected:
    void SetUp() override
    {
        oCGlContextTest::SetUp();
        // oApplyImDrawState is not handed a cache, so the tests of the immediate state can check
        // m_oCache only if it is the current one.
        oSGlStateCache::SetCurrent(&m_oCache);
    }
    void TearDown() override
    {
        // The cache is a member of the fixture and is destroyed with it, so the current pointer
        // must be dropped first.
        oSGlStateCache::SetCurrent(nullptr);
        // GL keeps an error until it is read, so this one check covers the calls made during the
        // whole test.
        EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
        // The context is shared by every GL test of the process: put back
        // the states these tests change, so that a later test draws on
        // OpenGL's defaults whatever ran before it.
        glDisable(GL_BLEND);
        glDisable(GL_ALPHA_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glDisable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, 0);
        glLineWidth(1.0f);
        glPointSize(1.0f);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        // The model-view test loads a view matrix, which would otherwise move whatever a later
        // test draws.
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }

    // Also used for boolean states: GL converts them to 0 or 1, which compares directly with
    // GL_FALSE.
    static GLint Integer(GLenum a_eName)
    {
        GLint i = 0;
        glGetIntegerv(a_eName, &i);
        return i;
    }
    // Reads a state that GL keeps separately per draw buffer, such as the blend factors. The entry
    // point is looked up at run time on each call.
    static GLint IntegerAt(GLenum a_eName, GLuint a_uIndex)
    {
        GLint i = 0;
        reinterpret_cast<PFNGLGETINTEGERI_VPROC>(SDL_GL_GetProcAddress("glGetIntegeri_v"))(a_eName, a_uIndex, &i);
        return i;
    }

    oSGlStateCache m_oCache;
};

} // namespace

TEST_F(oCGlStateCacheTest, ConstructionRecordsTheStartValues)
{
    EXPECT_EQ(0, m_oCache.m_iInitialised);
    // Several start values differ from GL's own defaults, where blending, texturing and the alpha
    // test are off. The record therefore does not describe the context until ApplyDefaults has
    // run.
    EXPECT_TRUE(m_oCache.m_bBlend);
    EXPECT_TRUE(m_oCache.m_abAdditive[3]);
    EXPECT_FALSE(m_oCache.m_abOneOne[0]);
    EXPECT_TRUE(m_oCache.m_bTexture2d);
    EXPECT_TRUE(m_oCache.m_bAlphaTest);
    EXPECT_TRUE(m_oCache.m_bDepthWrite);
    EXPECT_EQ(1.0f, m_oCache.m_fClearDepth);
    EXPECT_EQ(0.0f, m_oCache.m_afClearColor[3]);
    EXPECT_TRUE(m_oCache.m_sLabel.IsEmpty());
}

TEST_F(oCGlStateCacheTest, DefaultsReachGlAndTheRecord)
{
    // These calls first move GL and buffer 2 away from the defaults, so that ApplyDefaults has
    // something to change and a step left out would show.
    glEnable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    m_oCache.SetBlendOneOne(2);
    m_oCache.ApplyDefaults();

    EXPECT_EQ(1, m_oCache.m_iInitialised);
    EXPECT_FALSE(m_oCache.m_bBlend);
    EXPECT_FALSE(m_oCache.m_bTexture2d);
    EXPECT_EQ(0, m_oCache.m_iCullMode);
    EXPECT_FALSE(m_oCache.m_bDepthWrite);
    EXPECT_FALSE(m_oCache.m_bAlphaTest);
    for (GLuint uBuffer = 0; uBuffer < 4; ++uBuffer)
    {
        EXPECT_EQ(0, m_oCache.m_aiBlendEquation[uBuffer]);
        EXPECT_FALSE(m_oCache.m_abAdditive[uBuffer]);
        EXPECT_FALSE(m_oCache.m_abOneOne[uBuffer]);
        // The blend factors are set for each of the four buffers even though blending itself ends
        // up disabled.
        EXPECT_EQ(GL_SRC_ALPHA, IntegerAt(GL_BLEND_SRC_RGB, uBuffer));
        EXPECT_EQ(GL_ONE_MINUS_SRC_ALPHA, IntegerAt(GL_BLEND_DST_RGB, uBuffer));
    }
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    EXPECT_EQ(GL_FALSE, Integer(GL_DEPTH_WRITEMASK));
}

TEST_F(oCGlStateCacheTest, DepthModes)
{
    struct oSCase
    {
        int32_t m_iMode;
        bool m_bTest;
        GLint m_iFunction;
    };
    // Modes 1 to 5 each have their own function. Other non-zero values, here 7 and -1, fall back
    // to GL_GEQUAL, and 0 turns the test off.
    const oSCase aCases[] = {{1, true, GL_LESS},   {2, true, GL_LEQUAL},  {3, true, GL_GREATER},
                             {4, true, GL_GEQUAL}, {5, true, GL_EQUAL},   {7, true, GL_GEQUAL},
                             {-1, true, GL_GEQUAL}, {0, false, 0}};
    for (const oSCase& rCase : aCases)
    {
        // Several rows expect GL_GEQUAL, so a function that no row uses is set first; otherwise a
        // value left by the previous row could pass.
        glDepthFunc(GL_NEVER);
        m_oCache.SetDepthMode(rCase.m_iMode);
        // The record keeps the mode as given, including values that only reach the fallback.
        EXPECT_EQ(rCase.m_iMode, m_oCache.m_iDepthMode);
        EXPECT_EQ(rCase.m_bTest, bool(glIsEnabled(GL_DEPTH_TEST))) << rCase.m_iMode;
        if (rCase.m_bTest)
        {
            EXPECT_EQ(rCase.m_iFunction, Integer(GL_DEPTH_FUNC)) << rCase.m_iMode;
        }
    }
}

TEST_F(oCGlStateCacheTest, ScissorRectangles)
{
    struct oSCase
    {
        int32_t m_iWidth;
        int32_t m_iHeight;
        bool m_bEnabled;
    };
    // One non-zero side is enough: 0 x 5 enables the scissor with an empty box, so nothing is
    // drawn, while 0 x 0 stands for no scissor at all.
    const oSCase aCases[] = {{0, 5, true}, {5, 0, true}, {8, 9, true}, {0, 0, false}};
    for (const oSCase& rCase : aCases)
    {
        m_oCache.SetScissorRect(1, 2, rCase.m_iWidth, rCase.m_iHeight);
        EXPECT_EQ(rCase.m_bEnabled, m_oCache.m_bScissor);
        EXPECT_EQ(rCase.m_bEnabled, bool(glIsEnabled(GL_SCISSOR_TEST)));
        if (rCase.m_bEnabled)
        {
            GLint aiBox[4] = {};
            glGetIntegerv(GL_SCISSOR_BOX, aiBox);
            EXPECT_EQ(rCase.m_iHeight, aiBox[3]);
        }
    }
}

TEST_F(oCGlStateCacheTest, EverySetterReachesGlEvenWhenTheRecordAgrees)
{
    m_oCache.SetCullMode(2);
    glDisable(GL_CULL_FACE); // behind the cache's back
    // The record already says 2, so a setter that returned early on an equal value would leave
    // culling off. Code that changes GL directly relies on this repeated write.
    m_oCache.SetCullMode(2);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_EQ(GL_BACK, Integer(GL_CULL_FACE_MODE));
    m_oCache.SetCullMode(1);
    EXPECT_EQ(GL_FRONT, Integer(GL_CULL_FACE_MODE));

    m_oCache.SetBlending(true);
    glDisable(GL_BLEND);
    m_oCache.SetBlending(true);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));

    m_oCache.SetDepthWrite(false);
    // The same check for the depth mask: GL is changed directly while the record still says false.
    glDepthMask(GL_TRUE);
    m_oCache.SetDepthWrite(false);
    EXPECT_EQ(GL_FALSE, Integer(GL_DEPTH_WRITEMASK));
}

TEST_F(oCGlStateCacheTest, BlendSetters)
{
    struct oSCase
    {
        // Lambdas without captures convert to plain function pointers, so each row can carry its
        // own setter and arguments.
        void (*m_pfnSet)(oSGlStateCache&);
        GLint m_iSource;
        GLint m_iDestination;
        bool m_bAdditive;
        bool m_bOneOne;
    };
    // For SetBlendSourceAlpha the first argument picks the destination factor: 0 gives one minus
    // source alpha, 1 gives one. Both are recorded as additive, so that flag does not tell the
    // destination factor by itself.
    const oSCase aCases[] = {
        {[](oSGlStateCache& r) { r.SetBlendAlpha(1); }, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, false, false},
        {[](oSGlStateCache& r) { r.SetBlendOneOne(1); }, GL_ONE, GL_ONE, false, true},
        {[](oSGlStateCache& r) { r.SetBlendAdditive(1); }, GL_SRC_ALPHA, GL_ONE, true, false},
        {[](oSGlStateCache& r) { r.SetBlendSourceAlpha(0, 1); }, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, true, false},
        {[](oSGlStateCache& r) { r.SetBlendSourceAlpha(1, 1); }, GL_SRC_ALPHA, GL_ONE, true, false},
    };
    for (const oSCase& rCase : aCases)
    {
        // Turned on before each row, because choosing a blend function is expected to turn the
        // alpha test off again.
        m_oCache.SetAlphaTest();
        rCase.m_pfnSet(m_oCache);
        EXPECT_EQ(rCase.m_iSource, IntegerAt(GL_BLEND_SRC_RGB, 1));
        EXPECT_EQ(rCase.m_iDestination, IntegerAt(GL_BLEND_DST_RGB, 1));
        EXPECT_EQ(rCase.m_bAdditive, m_oCache.m_abAdditive[1]);
        EXPECT_EQ(rCase.m_bOneOne, m_oCache.m_abOneOne[1]);
        EXPECT_FALSE(m_oCache.m_bAlphaTest);
    }
    m_oCache.SetBlendEquation(oSGlStateCache::Max, 3);
    EXPECT_EQ(GL_MAX, IntegerAt(GL_BLEND_EQUATION_RGB, 3));
    EXPECT_EQ(oSGlStateCache::Max, m_oCache.m_aiBlendEquation[3]);
}

TEST_F(oCGlStateCacheTest, BlendSettersRefuseABufferPastTheLast)
{
    // Buffer 1 gets distinctive values because 5 modulo 4 is 1: an index wrapped into the four
    // records would overwrite exactly this entry.
    m_oCache.SetBlendOneOne(1);
    m_oCache.SetBlendEquation(oSGlStateCache::Subtract, 1);
    // GL has more draw buffers than the cache records, so buffer 5 can be queried, and the refused
    // calls must leave it alone there too.
    const GLint iSourceBefore = IntegerAt(GL_BLEND_SRC_RGB, 5);
    const GLint iEquationBefore = IntegerAt(GL_BLEND_EQUATION_RGB, 5);
    void (*const apfnSetters[])(oSGlStateCache&) = {
        [](oSGlStateCache& r) { r.SetBlendAlpha(5); },
        [](oSGlStateCache& r) { r.SetBlendOneOne(5); },
        [](oSGlStateCache& r) { r.SetBlendAdditive(5); },
        [](oSGlStateCache& r) { r.SetBlendSourceAlpha(1, 5); },
        [](oSGlStateCache& r) { r.SetBlendEquation(oSGlStateCache::Max, 5); },
    };
    for (size_t i = 0; i < std::size(apfnSetters); ++i)
    {
        apfnSetters[i](m_oCache);
        // Buffer 1's record is not the one written for buffer 5.
        EXPECT_TRUE(m_oCache.m_abOneOne[1]) << i;
        EXPECT_FALSE(m_oCache.m_abAdditive[1]) << i;
        EXPECT_EQ(oSGlStateCache::Subtract, m_oCache.m_aiBlendEquation[1]) << i;
        EXPECT_EQ(iSourceBefore, IntegerAt(GL_BLEND_SRC_RGB, 5)) << i;
        EXPECT_EQ(iEquationBefore, IntegerAt(GL_BLEND_EQUATION_RGB, 5)) << i;
    }
    // TearDown does not reset blend equations, so the subtraction set on buffer 1 is taken back
    // here.
    m_oCache.SetBlendEquation(oSGlStateCache::Add, 1);
}

TEST_F(oCGlStateCacheTest, OtherSetters)
{
    m_oCache.SetClearColor(0.25f, 0.5f, 0.75f, 1.0f);
    GLfloat afColor[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, afColor);
    EXPECT_EQ(0.5f, afColor[1]);
    EXPECT_EQ(0.75f, m_oCache.m_afClearColor[2]);

    m_oCache.SetClearDepth(0.25f);
    GLfloat fDepth = 0.0f;
    glGetFloatv(GL_DEPTH_CLEAR_VALUE, &fDepth);
    // Setting the clear depth changes only the record: GL still reports its own default of 1,
    // while the cache holds 0.25.
    EXPECT_EQ(1.0f, fDepth);
    EXPECT_EQ(0.25f, m_oCache.m_fClearDepth);

    m_oCache.SetPolygonMode(1);
    GLint aiMode[2] = {};
    glGetIntegerv(GL_POLYGON_MODE, aiMode);
    EXPECT_EQ(GL_LINE, aiMode[0]);
    // Returns to filled polygons before the remaining checks.
    m_oCache.SetPolygonMode(0);

    m_oCache.EnablePolygonOffset(2.0f, 3.0f);
    // The offset covers polygons drawn as lines too, so it also applies in wireframe.
    EXPECT_TRUE(glIsEnabled(GL_POLYGON_OFFSET_LINE));
    GLfloat fUnits = 0.0f;
    glGetFloatv(GL_POLYGON_OFFSET_UNITS, &fUnits);
    EXPECT_EQ(3.0f, fUnits);
    m_oCache.DisablePolygonOffset();
    EXPECT_FALSE(glIsEnabled(GL_POLYGON_OFFSET_FILL));
    EXPECT_FALSE(m_oCache.m_bPolygonOffset);

    m_oCache.Set2dTexturing(true);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    m_oCache.Disable2dTexturing();
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(m_oCache.m_bTexture2d);
}

TEST_F(oCGlStateCacheTest, DrawBufferCountOnAFrameBuffer)
{
    GLuint uFrameBuffer = 0;
    GLuint auTextures[2] = {};
    oglGenFramebuffers(1, &uFrameBuffer);
    // Colour attachments can be chosen as draw buffers only on a framebuffer object, so the test
    // builds one with two textures.
    oglBindFramebuffer(GL_FRAMEBUFFER, uFrameBuffer);
    glGenTextures(2, auTextures);
    for (GLuint i = 0; i < 2; ++i)
    {
        glBindTexture(GL_TEXTURE_2D, auTextures[i]);
        // Null data allocates the 4 x 4 storage without filling it, which is enough for an
        // attachment.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        oglFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + i, GL_TEXTURE_2D, auTextures[i], 0);
    }
    m_oCache.SetDrawBufferCount(2);
    // A count of 2 selects attachments 0 and 1; lowering it to 1 must set the second slot to
    // GL_NONE rather than leave the old attachment there.
    EXPECT_EQ(GL_COLOR_ATTACHMENT1, Integer(GL_DRAW_BUFFER1));
    m_oCache.SetDrawBufferCount(1);
    EXPECT_EQ(GL_NONE, Integer(GL_DRAW_BUFFER1));
    // The default framebuffer is bound again first, so that later tests do not draw into the one
    // being deleted.
    oglBindFramebuffer(GL_FRAMEBUFFER, 0);
    oglDeleteFramebuffers(1, &uFrameBuffer);
    glDeleteTextures(2, auTextures);
}

TEST_F(oCGlStateCacheTest, ImmediateStateBlending)
{
    struct oSCase
    {
        bool m_bAdditive;
        bool m_bAlphaBlend;
        bool m_bBlend;
        GLint m_iDestination;
    };
    // Additive wins over alpha blend.
    const oSCase aCases[] = {{true, true, true, GL_ONE}, {true, false, true, GL_ONE},
                             {false, true, true, GL_ONE_MINUS_SRC_ALPHA}, {false, false, false, 0}};
    for (const oSCase& rCase : aCases)
    {
        oSImDrawState oState;
        oState.m_bAdditive = rCase.m_bAdditive;
        oState.m_bAlphaBlend = rCase.m_bAlphaBlend;
        oApplyImDrawState(oState);
        EXPECT_EQ(rCase.m_bBlend, bool(glIsEnabled(GL_BLEND)));
        EXPECT_EQ(rCase.m_bBlend, m_oCache.m_bBlend);
        // With blending off the factors are not checked, so the destination of 0 in the last row
        // is only a filler.
        if (rCase.m_bBlend)
        {
            EXPECT_EQ(GL_SRC_ALPHA, IntegerAt(GL_BLEND_SRC_RGB, 0));
            EXPECT_EQ(rCase.m_iDestination, IntegerAt(GL_BLEND_DST_RGB, 0));
            EXPECT_EQ(rCase.m_bAdditive, m_oCache.m_abAdditive[0]);
        }
    }
}

TEST_F(oCGlStateCacheTest, ImmediateStateSwitches)
{
    oSImDrawState oState;
    oState.m_bAlphaTest = true;
    oState.m_uCullMode = 2;
    oState.m_bDepthTest = true;
    oState.m_bDepthWrite = false;
    oState.m_fLineWidth = 1.0f;
    oApplyImDrawState(oState);
    EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST));
    EXPECT_EQ(GL_GREATER, Integer(GL_ALPHA_TEST_FUNC));
    EXPECT_TRUE(m_oCache.m_bAlphaTest);
    GLint aiMode[2] = {};
    glGetIntegerv(GL_POLYGON_MODE, aiMode);
    EXPECT_EQ(GL_LINE, aiMode[0]); // the default state is wireframe
    EXPECT_EQ(GL_BACK, Integer(GL_CULL_FACE_MODE));
    // The immediate state has only an on/off switch for the depth test; on means less-or-equal.
    EXPECT_EQ(GL_LEQUAL, Integer(GL_DEPTH_FUNC));
    EXPECT_EQ(GL_FALSE, Integer(GL_DEPTH_WRITEMASK));

    // The same state object is changed and applied again, so this half checks that the switches
    // turned on above are also turned off.
    oState.m_bAlphaTest = false;
    oState.m_bWireframe = false;
    oState.m_bDepthTest = false;
    oApplyImDrawState(oState);
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    glGetIntegerv(GL_POLYGON_MODE, aiMode);
    EXPECT_EQ(GL_FILL, aiMode[0]);
    EXPECT_EQ(0, m_oCache.m_iDepthMode);
}

TEST_F(oCGlStateCacheTest, ImmediateStateTextures)
{
    GLuint auNames[2] = {};
    glGenTextures(2, auNames);
    // Another texture is bound first, so the later check can tell that the target's name was
    // really bound.
    glBindTexture(GL_TEXTURE_2D, auNames[0]);
    oCTexture oTarget;
    // Of the textures tried here, only this one, marked as a colour target, is bound by the
    // immediate state.
    oTarget.m_eRtKind = oCTexture::KindColorTarget;
    oTarget.m_oHandle.m_uGlName = auNames[1];
    oCTexture oOrdinary;
    // A name that must not reach GL: the binding is checked to stay at the target's name.
    oOrdinary.m_oHandle.m_uGlName = 77;
    // The state refers to a texture through a pointer to a pointer. A null outer pointer switches
    // texturing off, while an outer pointer to a null texture changes nothing.
    oCTexture* pTarget = &oTarget;
    oCTexture* pOrdinary = &oOrdinary;
    oCTexture* pNone = nullptr;

    oSImDrawState oState;
    oState.m_ppTexture = &pTarget;
    oApplyImDrawState(oState);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(GLint(auNames[1]), Integer(GL_TEXTURE_BINDING_2D));

    // A texture of another kind, or a reference to none, leaves texturing as it was.
    for (oCTexture** ppTexture : {&pOrdinary, &pNone})
    {
        oState.m_ppTexture = ppTexture;
        oApplyImDrawState(oState);
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
        EXPECT_EQ(GLint(auNames[1]), Integer(GL_TEXTURE_BINDING_2D));
    }

    // Texturing is still on from the loop, so this step shows a real change.
    oState.m_ppTexture = nullptr;
    oApplyImDrawState(oState);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(m_oCache.m_bTexture2d);
    glDeleteTextures(2, auNames);
}

TEST_F(oCGlStateCacheTest, ImmediateStateModelViewIsTheViewTimesTheTransform)
{
    oCLeastRenderModule oModule;
    oCMatrix4 m4View;
    m4View.SetTranslation(oCVec3(0, 0, -10));
    // The view is set on the module, not passed to oApplyImDrawState, which still has to pick it
    // up.
    oModule.SetViewMatrix(m4View);

    oSImDrawState oState;
    oState.m_cColor = oCColor(0.5f, 0.25f, 1.0f, 1.0f);
    oApplyImDrawState(oState);
    oCMatrix4 m4Read;
    glGetFloatv(GL_MODELVIEW_MATRIX, m4Read.m_afValues);
    // The transform has not been set yet, so the model-view matrix must equal the view alone.
    EXPECT_EQ(m4View, m4Read);
    GLfloat afColor[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, afColor);
    EXPECT_EQ(0.25f, afColor[1]);

    oState.m_m4Transform.SetTranslation(oCVec3(1, 2, 3));
    // Applying again must load a new product rather than multiply onto the matrix already in GL;
    // with the view applied twice, z would be 3 - 20 = -17 instead of -7.
    oApplyImDrawState(oState);
    glGetFloatv(GL_MODELVIEW_MATRIX, m4Read.m_afValues);
    // The model transform applies first: the origin lands at (1, 2, 3 - 10).
    const oCVec3 v3Origin = m4Read.TransformPoint(oCVec3(0, 0, 0));
    EXPECT_EQ(oCVec3(1, 2, -7), v3Origin);
}
