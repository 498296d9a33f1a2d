#pragma once

#include "Engine/Render/Gl/oSDeviceInfo.h"
#include "Engine/Render/Gl/oI3dRenderModule.h"
#include "Engine/Render/Module/oSOcclusionQuery.h"

#include <cstdint>

struct oSIniFile;

// The OpenGL render module: the device check at start, the capabilities and
// video memory the driver reports, the settings of its queries, and the
// render states, matrices, clears and the 2D mode turned into GL state.
// Every state change goes through the current window's GL state cache
// (oSGlStateCache), which keeps a shadow of it for other code to read.
//
// Start runs once the shared GL context exists (the module needs the render
// window): it reads the driver's strings and limits and ends the process
// when the context is older than OpenGL 3.0. Main thread only, with the GL
// context current.
class oIGlRenderModule : public oI3dRenderModule
{
    oMETA_CLASS_DECLARE(oIGlRenderModule);

public:
    oIGlRenderModule();

    // --- engine module
    // "Render" "QueryMaxWaitMicroSec" (default 10000) and "EnableGpuTiming"
    // (default off); absent or malformed keys keep the values.
    void ApplySettings(const oSIniFile& a_rAccessor) override;
    // Driver strings, "-gputiming", the version check, capabilities.
    void Start() override;
    void Shutdown() override;
    const char* GetModuleName() const override { return "GL render module"; }
    bool NeedsRenderWindow() const override { return true; }
    oIMetaClass* GetMetaClass() const override;
    uint32_t GetClassHash() const override;

    // --- device information
    // The module's limits, then the video memory in bytes (0 and 0 when no
    // memory source exists).
    void GetDeviceInfo(oSDeviceInfo* a_pInfo) override;
    // Total and free video memory in KB from the driver's memory extensions;
    // false (nothing written) without one. A source that gives no total
    // writes 0 there.
    virtual bool QueryVideoMemory(int64_t& a_riTotalKb, int64_t& a_riFreeKb);
    void Report(oIInfoFeedParam& a_rParam) override;

    // --- states, matrices, clears, layers and the 2D mode
    void ApplyRenderState(const oSRenderState* a_pState) override;
    // The material's parameters, the global and the current view's
    // parameters (oI3dRenderModule), then its polygon mode (lines for
    // wire-frame materials, else filled with the alpha test recorded for
    // binary-blend materials) and its cull mode.
    void BeginMaterial(oCMaterial* a_pMaterial, oSPassContext* a_pContext) override;
    // Filled polygons, back faces culled.
    void EndMaterial(oCMaterial* a_pMaterial) override;
    void SetViewMatrix(const oCMatrix4& a_rm4View) override;
    void SetProjectionMatrix(const oCMatrix4& a_rm4Projection) override;
    void SetPolygonOffset(float a_fFactor, float a_fUnits) override;
    void Clear(const oCColor& a_rColor, bool a_bClearColor, bool a_bClearDepth) override;
    void ClearColorAttachments(const oCColor& a_rColor, std::uint32_t a_uMask) override;
    // Binds the layer's render target (the window's framebuffer for no layer
    // or a layer without target), then sets the viewport to the size.
    void BeginLayerSized(oIRenderLayer* a_pLayer, const oCInt2& a_rSize) override;
    // A framebuffer blit from the texture (same size, colour only).
    bool CopyIntoLayer(oCTexture* a_pSource, const oCInt2& a_rSize) override;
    // BeginLayerSized with the view's width and height.
    void BeginLayer(oIRenderLayer* a_pLayer, const oSRenderViewContext* a_pView) override;
    // Back buffer, an orthographic projection of the window with (0, 0) at
    // its upper left corner, no depth test or writes, alpha blending,
    // filled polygons, no culling, no scissor, 2D texturing.
    void Begin2d(const oCInt2& a_rWindowSize) override;
    // Flushes the 2D batch, restores both matrix stacks and the material state.
    void End2d() override;

    // --- textures, cube maps and render targets (oIGlRenderModuleTextures.cpp)
    // Makes or updates the texture's GL texture from its fields and dirty
    // bits. Refused (false, the GL object kept as it was) when a side exceeds
    // the driver's largest or the pixels are fewer than the format needs; an
    // upload the driver refuses deletes the GL texture (false).
    bool CreateTexture(oCTexture* a_pTexture) override;
    // Deletes the GL texture unless the device was lost; the handle is cleared.
    bool ReleaseTexture(oCTexture* a_pTexture) override;
    // Six RGBA8 faces into one GL cube map; a face without pixels or of
    // another format deletes it (false); missing faces are skipped.
    bool CreateCubeMap(oCCubeMapTexture* a_pCubeMap) override;
    bool ReleaseCubeMap(oCCubeMapTexture* a_pCubeMap) override;
    // A new framebuffer with the target's attachments, left bound; nothing
    // for a target without colour count.
    bool CreateRenderTarget(oCRenderTarget* a_pTarget) override;
    bool ReleaseRenderTarget(oCRenderTarget* a_pTarget) override;
    // A framebuffer object for the view, its name kept as the view's handle;
    // false without framebuffer objects.
    bool CreateGfxView(oCGfxView* a_pView) override;
    // Deletes the view's framebuffer object unless its handle is not owned;
    // the handle becomes 0.
    bool ReleaseGfxView(oCGfxView* a_pView) override;
    // Draws into the target (null: the main window's back buffer) with a
    // viewport of its size; attachments that changed since the last bind are
    // attached again.
    void BindRenderTarget(oCRenderTarget* a_pTarget) override;
    void ReadDepth(oCRenderTarget* a_pSource, const oCInt2& a_rPixel, float& a_rfDepth) override;
    // The GL image as 4-byte RGBA pixels (depth formats as grey levels of
    // the eye distance); a render-target attachment's rows come bottom row
    // first. False without a GL texture or with a buffer smaller than the GL
    // image's width x height x 4.
    bool ReadTexturePixels(oCTexture* a_pTexture, uint8_t* a_pBuffer, uint32_t a_uBytes) override;

    // --- read-back and immediate drawing
    // The mesh's triangles in immediate mode (no program needed): colour the
    // given one, else the vertex colour with its alpha times a_fAlpha. With
    // bones and a "skinning" layer, each vertex is blended over the first
    // (at most 64) bone matrices by its four weights.
    void DrawTriangleMesh(const oSTriangleMesh* a_pMesh, float a_fAlpha, const uint8_t* a_pu8BoneIndices,
                          const oCMatrix4* a_pm4Bones, const oCSkeleton* a_pSkeleton, const oCColor* a_pColor) override;
    oCImRenderer* CreateImRenderer() override;
    void DeleteImRenderer(oCImRenderer* a_pRenderer) override;
    // The built-in full-screen quad and its render item (oSRenderBuiltins).
    void CreateFullScreenQuad() override;
    // The texture's GL image into the vector (width x height x 4 bytes);
    // empty when it cannot be read.
    void ReadTexture(const oCTResourceRef<oCTexture>& a_rTexture, oCTVector<uint8_t>& a_rvPixels) override;
    // The back buffer of the current window as RGBA bytes, bottom row first.
    oCTVector<uint8_t>& ReadBackBuffer(oCTVector<uint8_t>& a_rvPixels, oCInt2& a_rSize) override;
    void MakeShaderFileName(const oCString& a_rsName, oCString& a_rsOut) override;

    // The colour attachments of the bound render target (-1: the back
    // buffer); the render-target code sets it when it binds one.
    void SetBoundColorAttachments(int32_t a_iCount) { m_iBoundColorAttachments = a_iCount; }

    // --- occlusion queries and GPU timers (GL query objects)
    // Clears the fetched word of every tracked query.
    void ResetActiveQueries() override;
    // Begins and ends every tracked query again, in list order, without
    // relinking; each gets a fresh GL query (the old one is deleted).
    void ReissueActiveQueries() override;
    // Starts counting samples into a new GL query (an older one of the record
    // is deleted first); with a_bTrack the record goes in front of the
    // active list (a record already in it stays where it is).
    void BeginQuery(oSOcclusionQuery* a_pQuery, bool a_bTrack) override;
    void EndQuery(oSOcclusionQuery* a_pQuery) override;
    bool IsQueryResultAvailable(oSOcclusionQuery* a_pQuery) override;
    // Waits for the result at most the maximum query wait, sleeping 1 ms
    // between polls on the kernel clock; then unlinks the record and deletes
    // its GL query: state Ready with the sample count, or TimedOut.
    void GetQueryResult(oSOcclusionQuery* a_pQuery) override;
    // Idle, unlinked, GL query deleted.
    void ReleaseQuery(oSOcclusionQuery* a_pQuery) override;
    // Timestamp queries, only while GPU timing is on (else nothing changes).
    void BeginGpuTimer(oCGpuTimer* a_pTimer) override;
    void EndGpuTimer(oCGpuTimer* a_pTimer) override;
    // Waits for the end timestamp (spinning on the kernel clock, at most
    // kuGpuTimerMaxWaitMicroSec; a result that never comes gives elapsed 0),
    // then elapsed = (end - start) / 1e6 ms; deletes both queries. With a
    // query missing: deletes the other, elapsed 0. Resolved either way.
    void ResolveGpuTimer(oCGpuTimer* a_pTimer) override;
    void ReleaseGpuTimer(oCGpuTimer* a_pTimer) override;
    static constexpr uint32_t kuGpuTimerMaxWaitMicroSec = 1000000;

    const oCOcclusionQueryList& GetActiveQueries() const { return m_oActiveQueries; }
    uint32_t GetCurrentGlQuery() const { return m_uCurrentGlQuery; }
    void SetMaxQueryWait(uint32_t a_uMicroseconds) { m_uMaxQueryWait = a_uMicroseconds; }
    void SetGpuTiming(bool a_bOn) { m_bGpuTiming = a_bOn; }

    const oSDeviceInfo& GetModuleDeviceInfo() const { return m_oDeviceInfo; }
    int32_t GetUploadSizeLimit() const { return m_iUploadSizeLimit; }
    uint32_t GetMaxQueryWait() const { return m_uMaxQueryWait; }
    bool IsGpuTimingOn() const { return m_bGpuTiming; }

protected:
    oSDeviceInfo m_oDeviceInfo;
    int32_t m_iUploadSizeLimit = 0;
    uint32_t m_uMaxQueryWait = 10000;
    bool m_bGpuTiming = false;
    int32_t m_iBoundColorAttachments = -1;
    oCRenderTarget* m_pBoundTarget = nullptr;
    // The framebuffer that reads the source of CopyIntoLayer (made once).
    uint32_t m_uCopyFramebuffer = 0;
    oCOcclusionQueryList m_oActiveQueries;
    uint32_t m_uCurrentGlQuery = 0; // the GL query begun and not yet ended

private:
    // Step of CreateTexture: stored or generated mip levels, anisotropy and
    // the trilinear filters (without mip levels: linear filters).
    void UploadMipLevels(oCTexture* a_pTexture, bool a_bMipmaps, bool a_bAnisotropic);
    // Wrap (when a_bCreated or dirty), compare, filters and level of detail
    // by dirty bit; a_bBound: the texture is bound already.
    void ApplyTextureParameters(oCTexture* a_pTexture, bool a_bCreated, bool a_bBound);
};

// The device check: true for OpenGL 3.0 and later. Below that the user is
// told ("Fatal Error", with the driver's version, vendor and renderer) and
// the process ends with exit code 1 through the fatal-exit function.
bool oCheckGlVersion(int32_t a_iMajor, const char* a_pVersion, const char* a_pVendor, const char* a_pRenderer);
// The text of that message.
void oFormatGlVersionMessage(const char* a_pVersion, const char* a_pVendor, const char* a_pRenderer,
                             oCString& a_rsOut);
// Replaces the function that ends the process after a failed device check
// (tests record the call instead); null restores the default. Returns the
// previous one.
using oFnGlFatalExit = void (*)(int32_t a_iCode);
oFnGlFatalExit oSetGlFatalExit(oFnGlFatalExit a_pfnExit);
