/*
 * Sends render state to GL and notes it in the window's shadow record, in the same setter, so that
 * the two move together. Small tables turn the engine's mode numbers into GL constants, with
 * out-of-range indexes clamped to the last entry. Reset touches the record alone, while
 * ApplyDefaults also issues GL calls and so needs a current context with the per-buffer blend
 * entry points loaded. oApplyImDrawState builds on the setters to apply a whole immediate-mode
 * state to the current cache; where it calls GL directly for blending and the alpha test, it
 * updates the record itself.
 */
#include "Engine/Render/Gl/oSGlStateCache.h"

#include "Engine/Render/Gl/oGlEntryPoints.h"
#include "Engine/Render/Gl/oSImDrawState.h"
#include "Engine/Render/Module/oIRenderModule.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"

#include <cstring>

namespace oGlStateTables
{
constexpr GLenum kaeBlendEquations[4] = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_MIN, GL_MAX};
constexpr GLenum kaeBlendDestinations[2] = {GL_ONE_MINUS_SRC_ALPHA, GL_ONE};
constexpr GLenum kaePolygonModes[2] = {GL_FILL, GL_LINE};

// glDisable and glEnable indexed by a bool.
void (*const kapfnEnable[2])(GLenum) = {&glDisable, &glEnable};

// Mode 4 and unknown modes share the default, greater or equal. Mode 0 would land there too, so
// SetDepthMode handles it before calling.
GLenum DepthFunction(int32_t a_iMode)
{
    switch (a_iMode)
    {
    case 1: return GL_LESS;
    case 2: return GL_LEQUAL;
    case 3: return GL_GREATER;
    case 5: return GL_EQUAL;
    default: return GL_GEQUAL;
    }
}

// Indexes from outside the tables' range are clamped rather than read past
// the end: the last entry answers.
template <size_t N>
GLenum Lookup(const GLenum (&a_aeTable)[N], uint32_t a_uIndex)
{
    // A negative signed index arrives here as a huge unsigned one: equation -1 becomes 4294967295
    // and answers GL_MAX.
    return a_aeTable[a_uIndex < N ? a_uIndex : N - 1];
}
} // namespace oGlStateTables

oSGlStateCache::oSGlStateCache()
{
    Reset();
}

// m_iInitialised and the label are not touched, so a reset does not make the cache look
// uninitialised again.
void oSGlStateCache::Reset()
{
    m_bPolygonOffset = false;
    m_bBlend = true;
    for (int i = 0; i < 4; ++i)
    {
        m_abAdditive[i] = true;
        m_abOneOne[i] = false;
    }
    m_bTexture2d = true;
    m_iCullMode = 0;
    m_bAlphaTest = true;
    m_bScissor = false;
    m_bDepthWrite = true;
    m_u8PolygonMode = 0;
    m_iDepthMode = 0;
    m_fClearDepth = 1.0f;
    for (float& rf : m_afClearColor)
        rf = 0.0f;
}

void oSGlStateCache::ApplyDefaults()
{
    // Marks the context as set up.
    m_iInitialised = 1;
    for (uint32_t uBuffer = 0; uBuffer < 4; ++uBuffer)
    {
        m_aiBlendEquation[uBuffer] = Add;
        oglBlendFunci(uBuffer, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        m_abAdditive[uBuffer] = false;
        m_abOneOne[uBuffer] = false;
        m_bAlphaTest = false;
    }
    glDisable(GL_BLEND);
    m_bBlend = false;
    glDisable(GL_TEXTURE_2D);
    m_bTexture2d = false;
    glDisable(GL_CULL_FACE);
    m_iCullMode = 0;
    m_bAlphaTest = false;
    m_bDepthWrite = false;
    glDepthMask(GL_FALSE);
}

void oSGlStateCache::SetBlendEquation(int32_t a_iEquation, uint32_t a_uBuffer)
{
    // Checked before anything else, because the index addresses both GL's draw buffers and the
    // four-entry record arrays.
    if (a_uBuffer >= s_uBlendBufferCount)
        return;
    oglBlendEquationi(a_uBuffer, oGlStateTables::Lookup(oGlStateTables::kaeBlendEquations, a_iEquation));
    m_aiBlendEquation[a_uBuffer] = a_iEquation;
}

void oSGlStateCache::SetBlendAlpha(uint32_t a_uBuffer)
{
    if (a_uBuffer >= s_uBlendBufferCount)
        return;
    oglBlendFunci(a_uBuffer, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    m_abAdditive[a_uBuffer] = false;
    m_abOneOne[a_uBuffer] = false;
    // Choosing a blend function also clears the alpha-test record, here and in the other blend
    // function setters. A caller that wants the alpha test recorded has to set it after choosing
    // the function.
    m_bAlphaTest = false;
}

void oSGlStateCache::SetBlendOneOne(uint32_t a_uBuffer)
{
    if (a_uBuffer >= s_uBlendBufferCount)
        return;
    // Source and destination are added unscaled, so the source alpha has no influence on the
    // result, unlike in SetBlendAdditive.
    oglBlendFunci(a_uBuffer, GL_ONE, GL_ONE);
    m_abAdditive[a_uBuffer] = false;
    m_abOneOne[a_uBuffer] = true;
    m_bAlphaTest = false;
}

void oSGlStateCache::SetBlendAdditive(uint32_t a_uBuffer)
{
    if (a_uBuffer >= s_uBlendBufferCount)
        return;
    oglBlendFunci(a_uBuffer, GL_SRC_ALPHA, GL_ONE);
    m_abAdditive[a_uBuffer] = true;
    m_abOneOne[a_uBuffer] = false;
    m_bAlphaTest = false;
}

void oSGlStateCache::SetBlendSourceAlpha(uint32_t a_uDestination, uint32_t a_uBuffer)
{
    if (a_uBuffer >= s_uBlendBufferCount)
        return;
    // Destination 0 selects one minus source alpha; 1 and anything above it select one.
    oglBlendFunci(a_uBuffer, GL_SRC_ALPHA, oGlStateTables::Lookup(oGlStateTables::kaeBlendDestinations, a_uDestination));
    m_abAdditive[a_uBuffer] = true;
    m_abOneOne[a_uBuffer] = false;
    m_bAlphaTest = false;
}

void oSGlStateCache::SetBlending(bool a_bEnable)
{
    // Blending is switched for all draw buffers at once; only the functions and equations are per
    // buffer.
    oGlStateTables::kapfnEnable[a_bEnable](GL_BLEND);
    m_bBlend = a_bEnable;
}

void oSGlStateCache::SetDepthWrite(bool a_bWrite)
{
    // The depth mask also governs glClear: with writes off, clearing the depth buffer has no
    // effect, so writes must be on before a depth clear.
    glDepthMask(a_bWrite ? GL_TRUE : GL_FALSE);
    m_bDepthWrite = a_bWrite;
}

void oSGlStateCache::SetClearColor(float a_fR, float a_fG, float a_fB, float a_fA)
{
    glClearColor(a_fR, a_fG, a_fB, a_fA);
    m_afClearColor[0] = a_fR;
    m_afClearColor[1] = a_fG;
    m_afClearColor[2] = a_fB;
    m_afClearColor[3] = a_fA;
}

void oSGlStateCache::SetClearDepth(float a_fDepth)
{
    m_fClearDepth = a_fDepth;
    glClearDepth(1.0);
}

void oSGlStateCache::SetDepthMode(int32_t a_iMode)
{
    // With the test disabled GL does not write depth either, whatever the depth mask says. Drawing
    // that must write depth without rejecting anything needs a test that passes, not mode 0.
    if (a_iMode == 0)
        glDisable(GL_DEPTH_TEST);
    else
    {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(oGlStateTables::DepthFunction(a_iMode));
    }
    m_iDepthMode = a_iMode;
}

void oSGlStateCache::SetCullMode(int32_t a_iMode)
{
    oGlStateTables::kapfnEnable[a_iMode != 0](GL_CULL_FACE);
    // GL_FRONT is 0x404 and GL_BACK is 0x405, so mode 1 culls front faces and mode 2 back faces.
    // Other non-zero modes do not map to a face.
    if (a_iMode != 0)
        glCullFace(0x403 + a_iMode);
    m_iCullMode = a_iMode;
}

// The colour attachments exist only on a framebuffer object, so one must be bound; the window's
// own framebuffer does not accept these names. The count is not recorded in the cache.
void oSGlStateCache::SetDrawBufferCount(uint32_t a_uCount)
{
    const GLenum aeBuffers[4] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1, GL_COLOR_ATTACHMENT2,
                                 GL_COLOR_ATTACHMENT3};
    // Capped at the four names in the array, so a larger count cannot read past it. A count of 0
    // turns colour output off.
    oglDrawBuffers(static_cast<GLsizei>(a_uCount < 4 ? a_uCount : 4), aeBuffers);
}

void oSGlStateCache::Disable2dTexturing()
{
    glDisable(GL_TEXTURE_2D);
    m_bTexture2d = false;
}

void oSGlStateCache::Enable2dTexturing()
{
    glEnable(GL_TEXTURE_2D);
    m_bTexture2d = true;
}

void oSGlStateCache::Set2dTexturing(bool a_bEnable)
{
    oGlStateTables::kapfnEnable[a_bEnable](GL_TEXTURE_2D);
    m_bTexture2d = a_bEnable;
}

void oSGlStateCache::SetPolygonMode(uint8_t a_u8Mode)
{
    glPolygonMode(GL_FRONT_AND_BACK, oGlStateTables::Lookup(oGlStateTables::kaePolygonModes, a_u8Mode));
    m_u8PolygonMode = a_u8Mode;
}

void oSGlStateCache::DisablePolygonOffset()
{
    // Filled and line rasterisation have separate offset switches. Both are set together, so the
    // offset holds whichever polygon mode SetPolygonMode selects.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_POLYGON_OFFSET_LINE);
    m_bPolygonOffset = false;
}

void oSGlStateCache::EnablePolygonOffset(float a_fFactor, float a_fUnits)
{
    m_bPolygonOffset = true;
    glEnable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_POLYGON_OFFSET_LINE);
    glPolygonOffset(a_fFactor, a_fUnits);
}

void oSGlStateCache::DisableScissor()
{
    glDisable(GL_SCISSOR_TEST);
    m_bScissor = false;
}

void oSGlStateCache::EnableScissor(int32_t a_iX, int32_t a_iY, int32_t a_iWidth, int32_t a_iHeight)
{
    glEnable(GL_SCISSOR_TEST);
    m_bScissor = true;
    // GL measures the rectangle from the lower left corner of the window, in pixels.
    glScissor(a_iX, a_iY, a_iWidth, a_iHeight);
}

void oSGlStateCache::SetScissorRect(int32_t a_iX, int32_t a_iY, int32_t a_iWidth, int32_t a_iHeight)
{
    // A rectangle with one zero side, such as 0 x 720, still enables the test and therefore
    // rejects every fragment; only 0 x 0 means no scissor.
    if (a_iWidth != 0 || a_iHeight != 0)
        EnableScissor(a_iX, a_iY, a_iWidth, a_iHeight);
    else
        DisableScissor();
}

void oApplyImDrawState(const oSImDrawState& a_rState)
{
    // Dereferenced without a check, so SetCurrent must have been given a cache before the first
    // immediate draw.
    oSGlStateCache& rCache = *oSGlStateCache::GetCurrent();

    if (a_rState.m_bAdditive || a_rState.m_bAlphaBlend)
    {
        glEnable(GL_BLEND);
        oglBlendFunci(0, GL_SRC_ALPHA, a_rState.m_bAdditive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        rCache.m_abAdditive[0] = a_rState.m_bAdditive;
        rCache.m_abOneOne[0] = false;
        rCache.m_bAlphaTest = false;
        rCache.m_bBlend = true;
    }
    else
    {
        glDisable(GL_BLEND);
        rCache.m_bBlend = false;
    }

    if (a_rState.m_bAlphaTest)
    {
        glEnable(GL_ALPHA_TEST);
        // The comparison is strict: a fragment with alpha of exactly 0.5 is discarded.
        glAlphaFunc(GL_GREATER, 0.5f);
    }
    else
        glDisable(GL_ALPHA_TEST);
    // Recorded after the blend branch, which clears the flag; set any earlier, the value would be
    // lost for blended states.
    rCache.m_bAlphaTest = a_rState.m_bAlphaTest;

    rCache.SetPolygonMode(a_rState.m_bWireframe ? 1 : 0);
    rCache.SetCullMode(static_cast<int32_t>(a_rState.m_uCullMode));
    // Mode 2 is less or equal, so geometry drawn again at the same depth still passes.
    rCache.SetDepthMode(a_rState.m_bDepthTest ? 2 : 0);
    rCache.SetDepthWrite(a_rState.m_bDepthWrite);
    glLineWidth(a_rState.m_fLineWidth);
    glPointSize(a_rState.m_fLineWidth);

    // Two levels of pointer give two kinds of none: a null m_ppTexture turns texturing off, while
    // a null texture behind it, or one of another kind, leaves texturing and binding as they were.
    if (a_rState.m_ppTexture == nullptr)
        rCache.Disable2dTexturing();
    else if (const oCTexture* pTexture = *a_rState.m_ppTexture;
             pTexture != nullptr && pTexture->m_eRtKind == oCTexture::KindColorTarget)
    {
        rCache.Enable2dTexturing();
        oglActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, pTexture->m_oHandle.m_uGlName);
    }

    // Reads four consecutive floats starting at m_fR, so the colour's components must stay
    // adjacent and in red, green, blue, alpha order.
    glColor4fv(&a_rState.m_cColor.m_fR);

    // The matrix mode is left at model-view on return; code that loads a projection afterwards has
    // to select its own mode first.
    glMatrixMode(GL_MODELVIEW);
    const oIRenderModule* pModule = oCTSingleton<oIRenderModule>::GetInstance();
    const oCMatrix4 m4View = pModule != nullptr ? pModule->GetViewMatrix() : oCMatrix4();
    static const oCMatrix4 s_m4Identity;
    // A byte comparison, so a transform holding -0.0 where the identity has 0.0 takes the
    // multiplication path, which costs a product but gives an equivalent matrix.
    if (std::memcmp(&a_rState.m_m4Transform, &s_m4Identity, sizeof(oCMatrix4)) == 0)
        glLoadMatrixf(m4View.m_afValues);
    else
    {
        oCMatrix4 m4ModelView;
        m4ModelView.Multiply(m4View, a_rState.m_m4Transform);
        glLoadMatrixf(m4ModelView.m_afValues);
    }
}
