/*
 * Turns the render module's requests into OpenGL calls and answers questions about the driver.
 * Start reads the driver's strings and limits into members once; GetDeviceInfo and Report later
 * combine these with video memory figures read afresh at the time of the call. For drawing, a
 * render state is applied first and a material begun after it, because applying the state clears
 * the alpha test that the material then sets. Depth, blend, cull and polygon settings go to the
 * current window's state cache, while matrices and viewports go straight to GL. Begin2d and End2d
 * form a pair around 2D drawing, since one pushes the two matrix stacks that the other pops.
 */
#include "Engine/Render/Gl/oIGlRenderModule.h"

#include "Common/Files/oSIniFile.h"
#include "Kernel/Diagnostics/oIInfoFeedParam.h"
#include "Kernel/Process/oSCommandLine.h"
#include "Engine/Application/oCursor.h"
#include "Engine/Application/oXMessageBox.h"
#include "Engine/Render/Gl/oCGlImRenderer.h"
#include "Engine/Render/Gl/oCImRenderer.h"
#include "Engine/Render/Gl/oI2dRenderModule.h"
#include "Engine/Render/Gl/oRenderBuiltins.h"
#include "Engine/Render/Gl/oGlEntryPoints.h"
#include "Engine/Render/Pipeline/oIRenderLayer.h"
#include "Engine/Render/Pipeline/oSRenderState.h"
#include "Engine/Render/Gl/oSGlStateCache.h"
#include "Engine/Render/Pipeline/oSRenderViewContext.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Platform/System/oPlatformSystem.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>

oMETA_CLASS_DEFINE_ABSTRACT(oIGlRenderModule, 0x019EBC50, oI3dRenderModule, oEMetaRoute::Virtual)

namespace oGlRenderModuleImpl
{
void DefaultFatalExit(int32_t a_iCode)
{
    oPlatformExitProcess(a_iCode);
}

// Not null at any time, because oSetGlFatalExit turns null into the default; oCheckGlVersion
// therefore calls it without a test.
oFnGlFatalExit g_pfnFatalExit = &DefaultFatalExit;

// glGetString gives null on an error, for instance for a name the context does not accept, so
// callers test the result before using it as text.
const char* GlString(GLenum a_eName)
{
    return reinterpret_cast<const char*>(glGetString(a_eName));
}

// A query GL rejects leaves iValue untouched, so the caller's default comes back. Reading the
// error right afterwards keeps it from being blamed on a later, unrelated GL call.
int32_t GlInteger(GLenum a_eName, int32_t a_iDefault)
{
    GLint iValue = a_iDefault;
    glGetIntegerv(a_eName, &iValue);
    oGetGlErrorOnce();
    return iValue;
}

// Changes the wait only for a present, readable and non-negative value: with 10000 set, a key of
// -5 keeps 10000, while 0 is accepted. The sign test also keeps the cast to unsigned from
// producing a huge wait.
void ReadQueryWait(const oSIniFile& a_rAccessor, uint32_t& a_ruWait)
{
    int iValue = 0;
    if (a_rAccessor.IsSet() && a_rAccessor.GetInt("Render", "QueryMaxWaitMicroSec", &iValue) && iValue >= 0)
        a_ruWait = uint32_t(iValue);
}

// GL_NVX_gpu_memory_info and GL_ATI_meminfo.
constexpr GLenum keNvxDedicated = 0x9047;
constexpr GLenum keNvxTotalAvailable = 0x9048;
constexpr GLenum keNvxCurrentAvailable = 0x9049;
// This query writes four integers, so it has to be read into an array of four; GlInteger offers
// room for one and would be overrun.
constexpr GLenum keAtiTextureFree = 0x87FC;
} // namespace oGlRenderModuleImpl

// Handing back the previous function lets a caller install its own for a while and then restore
// the old one by passing it in again.
oFnGlFatalExit oSetGlFatalExit(oFnGlFatalExit a_pfnExit)
{
    const oFnGlFatalExit pfnOld = oGlRenderModuleImpl::g_pfnFatalExit;
    oGlRenderModuleImpl::g_pfnFatalExit = a_pfnExit != nullptr ? a_pfnExit : &oGlRenderModuleImpl::DefaultFatalExit;
    return pfnOld;
}

// Null driver strings become empty text, so the message can be built even when the driver reported
// nothing.
void oFormatGlVersionMessage(const char* a_pVersion, const char* a_pVendor, const char* a_pRenderer, oCString& a_rsOut)
{
    a_rsOut = "Your OpenGl version appears to be lower than 3.0.\nDetected OpenGl:\n    Version:  ";
    a_rsOut.AppendCStr(a_pVersion != nullptr ? a_pVersion : "");
    a_rsOut.AppendCStr("\n    Vendor:   ");
    a_rsOut.AppendCStr(a_pVendor != nullptr ? a_pVendor : "");
    a_rsOut.AppendCStr("\n    Renderer: ");
    a_rsOut.AppendCStr(a_pRenderer != nullptr ? a_pRenderer : "");
    a_rsOut.AppendCStr("\nPlease update your graphic drivers.");
}

// With the default exit function the process ends inside this call. The false result reaches the
// caller only when a replacement function returns, and Start relies on it to stop there.
bool oCheckGlVersion(int32_t a_iMajor, const char* a_pVersion, const char* a_pVendor, const char* a_pRenderer)
{
    if (a_iMajor >= 3)
        return true;
    oCString sMessage;
    oFormatGlVersionMessage(a_pVersion, a_pVendor, a_pRenderer, sMessage);
    oMessageBox("Fatal Error", sMessage.GetText(), 0);
    // A device the program cannot run on is a failed start, so the exit
    // code says so.
    oGlRenderModuleImpl::g_pfnFatalExit(1);
    // Reached only if the exit function came back.
    return false;
}

oIGlRenderModule::oIGlRenderModule() = default;

oIMetaClass* oIGlRenderModule::GetMetaClass() const
{
    return GetStaticMetaClass();
}

uint32_t oIGlRenderModule::GetClassHash() const
{
    return StaticClassId;
}

// Both settings are read into a local first, so a missing key cannot disturb the current value.
// Any non-zero integer turns GPU timing on.
void oIGlRenderModule::ApplySettings(const oSIniFile& a_rAccessor)
{
    oIRenderModule::ApplySettings(a_rAccessor);
    oGlRenderModuleImpl::ReadQueryWait(a_rAccessor, m_uMaxQueryWait);
    int iValue = 0;
    if (a_rAccessor.IsSet() && a_rAccessor.GetInt("Render", "EnableGpuTiming", &iValue))
        m_bGpuTiming = iValue != 0;
}

// The order matters: the strings are read before the version check because its message quotes
// them, and the capabilities come after it because they are of use only on an accepted context.
void oIGlRenderModule::Start()
{
    using namespace oGlRenderModuleImpl;
    oIRenderModule::Start();
    // A null string keeps the member's earlier text instead of being assigned to it.
    if (const char* p = GlString(GL_RENDERER))
        m_sRendererName = p;
    if (const char* p = GlString(GL_VENDOR))
        m_sVendorName = p;
    if (const char* p = GlString(GL_VERSION))
        m_sVersionText = p;
    // The argument can only switch timing on; it overrides an "EnableGpuTiming" of 0 that was
    // applied before Start, but not one applied later.
    if (oHasCommandLineArg("-gputiming"))
        m_bGpuTiming = true;
    m_iUploadSizeLimit = GlInteger(GL_MAX_TEXTURE_SIZE, 0);
    // Contexts older than 3.0 do not know this query. The default 0 then stands and fails the
    // check, just as a reported 2 would.
    const int32_t iMajor = GlInteger(GL_MAJOR_VERSION, 0);
    GlInteger(GL_MINOR_VERSION, 0);
    // If the exit function returned, the capabilities below keep the values they had.
    if (!oCheckGlVersion(iMajor, m_sVersionText.GetText(), m_sVendorName.GetText(), m_sRendererName.GetText()))
        return;
    m_oDeviceInfo.m_bAnisotropySupported = oHasAnisotropicFiltering();
    // A maximum of 1 means no anisotropic filtering, so the value is usable even when the
    // extension is absent.
    m_oDeviceInfo.m_fMaxAnisotropy = 1.0f;
    if (m_oDeviceInfo.m_bAnisotropySupported)
    {
        GLfloat fMax = 1.0f;
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &fMax);
        oGetGlErrorOnce();
        m_oDeviceInfo.m_fMaxAnisotropy = fMax;
    }
    // In this and the next three limits, -1 marks one the driver did not answer, which a real
    // limit cannot be.
    m_oDeviceInfo.m_iMaxTextureCoords = GlInteger(GL_MAX_TEXTURE_COORDS, -1);
    m_oDeviceInfo.m_iMaxCombinedTextureUnits = GlInteger(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, -1);
    m_oDeviceInfo.m_iMaxFragmentUniformComponents = GlInteger(GL_MAX_FRAGMENT_UNIFORM_COMPONENTS, -1);
    m_oDeviceInfo.m_iMaxVertexUniformComponents = GlInteger(GL_MAX_VERTEX_UNIFORM_COMPONENTS, -1);
    // The field's present value is passed as the default, so a failed query changes nothing.
    m_oDeviceInfo.m_iMaxTextureSize = GlInteger(GL_MAX_TEXTURE_SIZE, m_oDeviceInfo.m_iMaxTextureSize);
}

// The copy framebuffer is deleted before the base class shuts down. The name is set to 0 even if
// the delete function was not loaded, so a second call finds nothing to delete.
void oIGlRenderModule::Shutdown()
{
    if (m_uCopyFramebuffer != 0 && oglDeleteFramebuffers != nullptr)
    {
        const GLuint uFramebuffer = m_uCopyFramebuffer;
        oglDeleteFramebuffers(1, &uFramebuffer);
    }
    m_uCopyFramebuffer = 0;
    oIRenderModule::Shutdown();
}

// The first extension found decides. The outputs are written only on the paths that return true,
// so callers give them starting values.
bool oIGlRenderModule::QueryVideoMemory(int64_t& a_riTotalKb, int64_t& a_riFreeKb)
{
    using namespace oGlRenderModuleImpl;
    if (oHasGlExtension("GL_NVX_gpu_memory_info"))
    {
        a_riFreeKb = GlInteger(keNvxCurrentAvailable, 0);
        a_riTotalKb = GlInteger(keNvxTotalAvailable, 0);
        return true;
    }
    if (oHasGlExtension("GL_ATI_meminfo"))
    {
        GLint aiValues[4] = {};
        glGetIntegerv(keAtiTextureFree, aiValues);
        oGetGlErrorOnce();
        // The first of the four values is the free memory of the pool in KB. The extension has no
        // figure for the total, hence the 0 below.
        a_riFreeKb = aiValues[0];
        a_riTotalKb = 0;
        return true;
    }
    return false;
}

// The stored limits are copied first and the memory fields overwritten after, since free memory
// changes while the program runs and the stored copy would be stale.
void oIGlRenderModule::GetDeviceInfo(oSDeviceInfo* a_pInfo)
{
    if (a_pInfo == nullptr)
        return;
    *a_pInfo = m_oDeviceInfo;
    int64_t iTotal = 0, iFree = 0;
    if (QueryVideoMemory(iTotal, iFree))
    {
        // KB become bytes in 64-bit arithmetic: 8388608 KB give 8589934592 bytes, which would not
        // fit in 32 bits.
        a_pInfo->m_iTotalVideoMemory = iTotal * 1024;
        a_pInfo->m_iFreeVideoMemory = iFree * 1024;
    }
    else
        a_pInfo->m_iTotalVideoMemory = a_pInfo->m_iFreeVideoMemory = 0;
}

// Writes the raw figures of whichever memory extension exists, then the common free figure, then
// the limits Start stored. Without a memory extension the memory entries are left out rather than
// written as 0.
void oIGlRenderModule::Report(oIInfoFeedParam& a_rParam)
{
    using namespace oGlRenderModuleImpl;
    if (oHasGlExtension("GL_NVX_gpu_memory_info"))
    {
        WriteInt(a_rParam, "NvxDedicatedVidMem", GlInteger(keNvxDedicated, 0));
        WriteInt(a_rParam, "NvxTotalAvailableVidMem", GlInteger(keNvxTotalAvailable, 0));
        WriteInt(a_rParam, "NvxCurrentAvailableVidMem", GlInteger(keNvxCurrentAvailable, 0));
    }
    else if (oHasGlExtension("GL_ATI_meminfo"))
    {
        GLint aiValues[4] = {};
        glGetIntegerv(keAtiTextureFree, aiValues);
        oGetGlErrorOnce();
        WriteInt(a_rParam, "AtiFreeMemory", aiValues[0]);
    }
    int64_t iTotal = 0, iFree = 0;
    if (QueryVideoMemory(iTotal, iFree))
    {
        const oCString sFree = oCString::Format("%lld", static_cast<long long>(iFree));
        a_rParam.Write("FreeMemory (Kb)", sFree);
    }
    WriteUInt(a_rParam, "MaxTextureCoords", uint32_t(m_oDeviceInfo.m_iMaxTextureCoords));
    WriteUInt(a_rParam, "MaxTextureSize", uint32_t(m_oDeviceInfo.m_iMaxTextureSize));
    WriteUInt(a_rParam, "MaxFragmentShaderTexturesSamples", uint32_t(m_oDeviceInfo.m_iMaxCombinedTextureUnits));
    WriteUInt(a_rParam, "MaxFragmentShaderUniforms", uint32_t(m_oDeviceInfo.m_iMaxFragmentUniformComponents));
    WriteUInt(a_rParam, "MaxVertexShaderUniforms", uint32_t(m_oDeviceInfo.m_iMaxVertexUniformComponents));
    if (const char* p = GlString(GL_RENDERER))
        a_rParam.WriteQuoted("GlRenderer", p);
    if (const char* p = GlString(GL_VENDOR))
        a_rParam.WriteQuoted("GlVendor", p);
    if (const char* p = GlString(GL_VERSION))
        a_rParam.WriteQuoted("GlVersion", p);
    // A core profile context returns null for this name, so the entry is then written with empty
    // text.
    const char* pExtensions = GlString(GL_EXTENSIONS);
    a_rParam.WriteQuoted("GlExtensions", pExtensions != nullptr ? pExtensions : "");
}

// --- states ------------------------------------------------------------------------

void oIGlRenderModule::ApplyRenderState(const oSRenderState* a_pState)
{
    // Without a current cache there is no place to record state, so the call does nothing, as it
    // does for a null state.
    oSGlStateCache* pCache = oSGlStateCache::GetCurrent();
    if (a_pState == nullptr || pCache == nullptr)
        return;
    pCache->SetDepthMode(int32_t(a_pState->m_uDepthFunction));
    pCache->SetDepthWrite(a_pState->m_bDepthWrite);
    pCache->SetScissorRect(a_pState->m_aiScissor[0], a_pState->m_aiScissor[1], a_pState->m_aiScissor[2],
                           a_pState->m_aiScissor[3]);
    // The state holds an index into a shared table of blend states, not the blend settings
    // themselves.
    const oSBlendState& rBlend = oGetBlendStateAt(a_pState->m_uBlendState);
    // The target's colour attachments are drawn from the first up to the
    // first one whose switch is off (none when attachment 0's is off).
    if (m_iBoundColorAttachments >= 0)
    {
        // A blend state describes four targets, so the count is held to 4 to keep the loop inside
        // m_aTargets. A count of -1, the back buffer, skips this block and leaves the draw buffers
        // alone.
        const uint32_t uBound = uint32_t(m_iBoundColorAttachments > 4 ? 4 : m_iBoundColorAttachments);
        // With three attachments bound and switches on, off, on, the loop stops at 1: attachment 2
        // is not drawn although its own switch is on.
        uint32_t uDrawn = 0;
        while (uDrawn < uBound && rBlend.m_aTargets[uDrawn].m_bWriteColor)
            ++uDrawn;
        pCache->SetDrawBufferCount(uDrawn);
    }
    SetPolygonOffset(a_pState->m_fPolygonOffsetFactor, a_pState->m_fPolygonOffsetUnits);
    // Starts each state without an alpha test; BeginMaterial turns it on again for binary-blend
    // materials, so it has to run after this.
    pCache->ClearAlphaTest();
    // Blending is a single switch here: one target with a non-zero mode turns it on.
    bool bBlend = false;
    for (const oSBlendTarget& rTarget : rBlend.m_aTargets)
        bBlend = bBlend || rTarget.m_uMode != 0;
    pCache->SetBlending(bBlend);
    for (uint32_t i = 0; i < 4; ++i)
    {
        // Equations past the table's four are read as add.
        const uint32_t uEquation = rBlend.m_aTargets[i].m_uEquation;
        pCache->SetBlendEquation(uEquation <= 3 ? int32_t(uEquation) : 0, i);
        switch (rBlend.m_aTargets[i].m_uMode)
        {
        case 1: pCache->SetBlendAlpha(i); break;
        case 2: pCache->SetBlendAdditive(i); break;
        case 3: pCache->SetBlendOneOne(i); break;
        default: break; // 0 and unknown modes leave the function as it is
        }
    }
}

void oIGlRenderModule::BeginMaterial(oCMaterial* a_pMaterial, oSPassContext* a_pContext)
{
    // The parameter upload runs first and does not depend on the state cache, so it happens even
    // when the tests below end the method.
    oI3dRenderModule::BeginMaterial(a_pMaterial, a_pContext);
    oSGlStateCache* pCache = oSGlStateCache::GetCurrent();
    if (a_pMaterial == nullptr || pCache == nullptr)
        return;
    // Wire-frame materials leave the alpha test as it was, which after ApplyRenderState means off.
    if (a_pMaterial->m_bWireframe)
        pCache->SetPolygonMode(1);
    else
    {
        pCache->SetPolygonMode(0);
        pCache->AssignAlphaTest(a_pMaterial->m_eBlendMode == oBLEND_BINARY);
    }
    // Mode 3 (and anything past it) culls both faces: the cache's setter
    // passes 0x403 + mode to glCullFace, which names no face for 3, so the
    // face is set here after the cache recorded the mode.
    const uint32_t uCull = a_pMaterial->m_eCullMode;
    // By the cache's formula mode 1 gives 0x404, the front face, and mode 2 gives 0x405, the back
    // face. Values above 3 are recorded as 3, so the shadow holds a mode in its range.
    pCache->SetCullMode(uCull <= 3 ? int32_t(uCull) : 3);
    if (uCull >= 3)
    {
        oGetGlErrorOnce(); // the setter's invalid face
        glCullFace(GL_FRONT_AND_BACK);
    }
}

// The material is not looked at, which is why End2d can pass null. The state set is a fixed
// default, not whatever was in force before BeginMaterial.
void oIGlRenderModule::EndMaterial(oCMaterial* /*a_pMaterial*/)
{
    if (oSGlStateCache* pCache = oSGlStateCache::GetCurrent())
    {
        // Mode 0 is filled, the counterpart of the 1 that wire-frame materials set.
        pCache->SetPolygonMode(0);
        pCache->SetCullMode(2);
    }
}

void oIGlRenderModule::SetViewMatrix(const oCMatrix4& a_rm4View)
{
    oIRenderModule::SetViewMatrix(a_rm4View);
    glMatrixMode(GL_MODELVIEW);
    // glLoadMatrixf takes the sixteen floats column by column and replaces the top of the stack.
    // The model-view mode stays selected afterwards.
    glLoadMatrixf(a_rm4View.m_afValues);
}

void oIGlRenderModule::SetProjectionMatrix(const oCMatrix4& a_rm4Projection)
{
    oIRenderModule::SetProjectionMatrix(a_rm4Projection);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(a_rm4Projection.m_afValues);
}

// The offset is switched off only when both values are 0; a factor of 0 with units of 1 still
// enables it.
void oIGlRenderModule::SetPolygonOffset(float a_fFactor, float a_fUnits)
{
    oSGlStateCache* pCache = oSGlStateCache::GetCurrent();
    if (pCache == nullptr)
        return;
    if (a_fFactor == 0.0f && a_fUnits == 0.0f)
        pCache->DisablePolygonOffset();
    else
        pCache->EnablePolygonOffset(a_fFactor, a_fUnits);
}

void oIGlRenderModule::Clear(const oCColor& a_rColor, bool a_bClearColor, bool a_bClearDepth)
{
    oSGlStateCache* pCache = oSGlStateCache::GetCurrent();
    if (pCache == nullptr)
        return;
    // Depth can only be cleared with depth writes on.
    oSRenderState oDefault;
    // Set explicitly because glClear obeys the depth mask: with writes off, the depth buffer would
    // keep its old contents without any error.
    oDefault.m_bDepthWrite = true;
    // This state stays in force after the clear, so whoever draws next has to apply its own.
    ApplyRenderState(&oDefault);
    GLbitfield uMask = 0;
    if (a_bClearColor)
    {
        pCache->SetClearColor(a_rColor.m_fR, a_rColor.m_fG, a_rColor.m_fB, a_rColor.m_fA);
        uMask |= GL_COLOR_BUFFER_BIT;
    }
    if (a_bClearDepth)
    {
        // 1.0 is the far end of the depth range, so anything drawn nearer passes a less-than test
        // afterwards.
        pCache->SetClearDepth(1.0f);
        uMask |= GL_DEPTH_BUFFER_BIT;
    }
    if (uMask != 0)
        glClear(uMask);
}

void oIGlRenderModule::ClearColorAttachments(const oCColor& a_rColor, std::uint32_t a_uMask)
{
    // The window's framebuffer, or no per-buffer clear: every attachment.
    if (oglClearBufferfv == nullptr || m_pBoundTarget == nullptr)
        return oIRenderModule::ClearColorAttachments(a_rColor, a_uMask);
    if (oSGlStateCache::GetCurrent() == nullptr)
        return;
    // Clears follow the colour write masks: the default state writes all.
    oSRenderState oDefault;
    // Like Clear, this leaves the default state applied when it returns.
    ApplyRenderState(&oDefault);
    const GLfloat afColor[4] = {a_rColor.m_fR, a_rColor.m_fG, a_rColor.m_fB, a_rColor.m_fA};
    // Bit i of the mask selects draw buffer i: a mask of 5 clears buffers 0 and 2. Bits from 4
    // upwards are ignored.
    for (GLint i = 0; i < 4; ++i)
        if (a_uMask & (1u << i))
            oglClearBufferfv(GL_COLOR, i, afColor);
}

void oIGlRenderModule::BeginLayerSized(oIRenderLayer* a_pLayer, const oCInt2& a_rSize)
{
    oCRenderTarget* pTarget = a_pLayer != nullptr ? a_pLayer->GetRenderTarget() : nullptr;
    // Binding comes before glViewport because it sets a viewport of the target's own size, which
    // would otherwise replace the requested one.
    BindRenderTarget(pTarget);
    // The window's framebuffer keeps the window's viewport, which binding it set.
    if (pTarget != nullptr)
        glViewport(0, 0, a_rSize.m_iX, a_rSize.m_iY);
}

void oIGlRenderModule::BeginLayer(oIRenderLayer* a_pLayer, const oSRenderViewContext* a_pView)
{
    // Without a view there is no size to use, so nothing is bound and the previous target stays
    // current.
    if (a_pView != nullptr)
        BeginLayerSized(a_pLayer, oCInt2(a_pView->m_iWidth, a_pView->m_iHeight));
}

// Both matrix stacks are pushed before the cache is tested, so End2d's two pops match even when
// there is no cache and the rest is skipped.
void oIGlRenderModule::Begin2d(const oCInt2& a_rWindowSize)
{
    BindRenderTarget(nullptr);
    glViewport(0, 0, a_rWindowSize.m_iX, a_rWindowSize.m_iY);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Bottom is the height and top is 0, which makes y grow downwards. In an 800 x 600 window (0,
    // 0) maps to (-1, 1) in clip space and (800, 600) to (1, -1).
    glOrtho(0.0, double(a_rWindowSize.m_iX), double(a_rWindowSize.m_iY), 0.0, 0.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // White leaves texture colours unchanged for drawing that sets no colour of its own.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    oSGlStateCache* pCache = oSGlStateCache::GetCurrent();
    if (pCache == nullptr)
        return;
    pCache->SetDepthMode(0);
    pCache->SetDepthWrite(false);
    pCache->SetBlending(true);
    pCache->SetBlendAlpha(0);
    pCache->SetBlendEquation(oSGlStateCache::Add, 0);
    pCache->SetPolygonMode(0);
    pCache->DisablePolygonOffset();
    // Culling is off because the flipped y axis reverses the winding of quads on screen.
    pCache->SetCullMode(0);
    // The 2D drawing textures through unit 0: the 3D passes may have left
    // another unit selected with a texture still bound to it, and turning 2D
    // texturing on there would tint every quad with that texture.
    if (oglActiveTexture != nullptr)
        oglActiveTexture(GL_TEXTURE0);
    pCache->Enable2dTexturing();
    pCache->DisableScissor();
}

void oIGlRenderModule::End2d()
{
    oIRenderModule::End2d();
    // The batched quads must be drawn before the matrices are popped, or they would be placed by
    // the 3D projection.
    if (oI2dRenderModule* p2d = oI2dRenderModule::GetInstance())
        p2d->FlushQuads();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    // Brings back filled polygons and back-face culling. Depth and blending stay as Begin2d set
    // them until the next ApplyRenderState.
    EndMaterial(nullptr);
}

// --- read-back -----------------------------------------------------------------------

oCImRenderer* oIGlRenderModule::CreateImRenderer()
{
    // The caller owns the new renderer and gives it back through DeleteImRenderer.
    return new oCGlImRenderer;
}

void oIGlRenderModule::DeleteImRenderer(oCImRenderer* a_pRenderer)
{
    delete a_pRenderer;
}

void oIGlRenderModule::CreateFullScreenQuad()
{
    oSRenderBuiltins::CreateFullScreenQuad(*this);
}

// Takes the size from the current viewport, not from the window, so a smaller viewport yields a
// smaller picture. The caller's vector is refilled and returned, empty when either side is 0.
oCTVector<uint8_t>& oIGlRenderModule::ReadBackBuffer(oCTVector<uint8_t>& a_rvPixels, oCInt2& a_rSize)
{
    GLint aiViewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, aiViewport);
    a_rSize = oCInt2(aiViewport[2] > 0 ? aiViewport[2] : 0, aiViewport[3] > 0 ? aiViewport[3] : 0);
    a_rvPixels.Clear();
    if (a_rSize.m_iX == 0 || a_rSize.m_iY == 0)
        return a_rvPixels;
    // Four bytes per pixel: 1920 x 1080 needs 8294400 bytes. The resize must come before
    // glReadPixels, which writes into this memory without knowing its length.
    a_rvPixels.Resize(uint32_t(a_rSize.m_iX) * uint32_t(a_rSize.m_iY) * 4u);
    // Alignment 1 keeps GL from padding rows, matching the size computed above. The setting
    // persists after the call.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL_BACK belongs to the window's own framebuffer, so that framebuffer must be the one bound
    // for reading. Pixels are then read from its lower left corner, whatever the viewport's
    // offset.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, a_rSize.m_iX, a_rSize.m_iY, GL_RGBA, GL_UNSIGNED_BYTE, a_rvPixels.Data());
    return a_rvPixels;
}

// The suffix is appended to the name as given: "water" becomes "water.px.ot", and an extension
// already present is kept.
void oIGlRenderModule::MakeShaderFileName(const oCString& a_rsName, oCString& a_rsOut)
{
    a_rsOut = a_rsName;
    a_rsOut.AppendCStr(".px.ot");
}
