#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Diagnostics/oIInfoFeed.h"
#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oCInt2.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Memory/oCTSingleton.h"
#include "Kernel/Memory/oIBase.h"
#include "Kernel/Text/oCTString.h"
#include "Common/Reflection/oMetaClassGlue.h"
#include "Engine/Application/oIEngineModule.h"
#include "Engine/Scheduling/oIScheduleStep.h"

#include <cstdint>

// The resources, pipeline records and drawers the module works on. The module
// only passes them around or hands them to its own slots, so this header
// needs none of their definitions; the libraries that define them (render
// resources, pipeline, effects, scene) depend on this one, never the reverse.
class oCTexture;
class oCCubeMapTexture;
class oCParticleTank;
class oCTrailTank;
class oCMeshBuffer;
class oCMaterial;
class oCRenderTarget;
class oCShader;
class oCShaderVariant;
class oCShaderParamSet;
class oCMesh;
class oCGeometry;
class oCGfxView;
class oCGpuTimer;
class oCSkeleton;
class oCRenderPass;
class oIRenderLayer;
class oCImRenderer;
struct oSTriangleMesh;
struct oSDrawItem;
struct oSRenderState;
struct oSBlendState;
struct oSPassContext;
struct oSRenderViewContext;
struct oSDeviceInfo;
struct oS2dQuad;
struct oSOcclusionQuery;
template <class T> class oCTResourceRef;

// What ApplyShaderParams is given beside the variant and the set. No module
// reads it; callers fill it for symmetry with their other passes.
struct oSShaderParamsContext
{
    uint32_t m_uCode = 0;
    uint8_t m_u8Flags = 0;
};

// The render module: the one object through which every drawing client
// reaches the graphics device. Resources build and free their device objects
// through its create and release slots, pipelines bind targets, materials,
// programs and matrices through it, the 2D drawer switches to 2D through it
// and debug tools read pixels back through it.
//
// One module exists at a time: constructing a module makes it the instance of
// oCTSingleton<oIRenderModule>; destroying a module clears the instance only
// when it is still that module (a later module replaces an earlier one, and
// destroying the earlier one leaves the later one in place).
//
// It is an engine module (the engine's start calls Start and ApplySettings,
// then OnRenderingStarted; the stop calls OnRenderingStopping and Shutdown),
// an information feed (named after the module, reporting nothing here) and a
// frame-scheduler step of priority 200 while rendering runs, which writes the
// game clock into the global "time" shader parameter.
//
// Every slot has a generic body here (most do nothing or answer true); the
// device modules override them. Main thread only; nothing locks.
class oIRenderModule : public oIEngineModule,
                       public oCTSingleton<oIRenderModule>,
                       public oIInfoFeed,
                       public oIScheduleStep
{
    oMETA_CLASS_DECLARE(oIRenderModule);

public:
    // Priority of the module's step on the global frame scheduler.
    static constexpr int32_t kiSchedulePriority = 200;

    // One object whose life the module ends: destroyed at OnRenderingStopping
    // and at the module's destruction.
    struct oSOwnedObject
    {
        uint32_t m_uKey = 0;
        oIBase* m_pObject = nullptr;
    };

    // Where the step writes the game clock: the value and the active flag of
    // the global "time" float parameter. Whoever creates that parameter when
    // rendering starts points these at it (both null: nothing is written).
    struct oSTimeTarget
    {
        float* m_pfValue = nullptr;
        uint8_t* m_pu8Active = nullptr;
    };

    // What rendering's start and stop build and free beside the module's own
    // state: the device library's built-in resources. The started hook runs
    // first in OnRenderingStarted, the stopping hook first in
    // OnRenderingStopping; null hooks do nothing.
    using oFnRenderingHook = void (*)(oIRenderModule& a_rModule);
    static void SetRenderingHooks(oFnRenderingHook a_pfnStarted, oFnRenderingHook a_pfnStopping);

    oIRenderModule();
    // Destroys the owned objects; the feed leaves the feed list.
    ~oIRenderModule() override;

    // --- engine module
    void ApplySettings(const oSIniFile& a_rAccessor) override;
    // The device checks of the device modules (they run with a current context).
    void Start() override;
    // Adds the module's step to the global frame scheduler.
    void OnRenderingStarted() override;
    // Removes the step and destroys the owned objects.
    void OnRenderingStopping() override;
    void Shutdown() override;
    // False here: the generic module needs no context.
    bool NeedsRenderWindow() const override;

    // --- reflection
    virtual oIMetaClass* GetMetaClass() const;
    virtual uint32_t GetClassHash() const;

    // --- queries kept by the device modules
    virtual void ResetActiveQueries();
    virtual void ReissueActiveQueries();
    // Told when the pipeline's blend-state table gains an entry; nothing here.
    virtual void OnNewBlendState(uint32_t a_uIndex, const oSBlendState& a_rState);

    // --- device objects. Each create stores what it builds in the resource
    // and answers true on success; each release frees it and answers true.
    virtual bool CreateTexture(oCTexture* a_pTexture);
    virtual bool ReleaseTexture(oCTexture* a_pTexture);
    virtual bool CreateCubeMap(oCCubeMapTexture* a_pCubeMap);
    virtual bool ReleaseCubeMap(oCCubeMapTexture* a_pCubeMap);
    virtual bool CreateParticleTank(oCParticleTank* a_pTank);
    virtual bool ReleaseParticleTank(oCParticleTank* a_pTank);
    virtual bool CreateTrailTank(oCTrailTank* a_pTank);
    virtual bool ReleaseTrailTank(oCTrailTank* a_pTank);
    virtual bool CreateMeshBuffer(oCMeshBuffer* a_pBuffer);
    virtual bool ReleaseMeshBuffer(oCMeshBuffer* a_pBuffer);
    virtual bool CreateMaterial(oCMaterial* a_pMaterial);
    virtual bool ReleaseMaterial(oCMaterial* a_pMaterial);
    virtual bool CreateRenderTarget(oCRenderTarget* a_pTarget);
    virtual bool ReleaseRenderTarget(oCRenderTarget* a_pTarget);
    // Called after every layer of a pass list; every module answers true.
    virtual bool ResolveRenderTarget(oCRenderTarget* a_pTarget);
    virtual bool CreateShader(oCShader* a_pShader);
    virtual bool ReleaseShader(oCShader* a_pShader);
    virtual bool CreateShaderVariant(oCShaderVariant* a_pVariant);
    virtual bool ReleaseShaderVariant(oCShaderVariant* a_pVariant);
    virtual bool CreateMesh(oCMesh* a_pMesh);
    virtual bool ReleaseMesh(oCMesh* a_pMesh);
    virtual bool CreateGeometry(oCGeometry* a_pGeometry);
    virtual bool ReleaseGeometry(oCGeometry* a_pGeometry);
    virtual bool CreateGfxView(oCGfxView* a_pView);
    virtual bool ReleaseGfxView(oCGfxView* a_pView);
    // Reads the texture's GPU image as 4-byte pixels into the buffer of
    // a_uBytes bytes (width x height x 4); a render-target attachment's rows
    // come in the reverse of GL's order (the top row of what was drawn
    // first). Nothing is read here (false).
    virtual bool ReadTexturePixels(oCTexture* a_pTexture, uint8_t* a_pBuffer, uint32_t a_uBytes);

    // --- frame
    // Adds 1 to the render counter: once per view rendered.
    virtual void BeginRender(oCGfxView* a_pView);
    virtual void EndRender(oCGfxView* a_pView);
    virtual void Begin2d(const oCInt2& a_rWindowSize);
    virtual void End2d();

    // --- occlusion queries (states in oSOcclusionQuery)
    // Marks the query running and makes it the current query.
    virtual void BeginQuery(oSOcclusionQuery* a_pQuery, bool a_bTrack);
    // Clears the current query (whichever it was) and marks this one ended.
    virtual void EndQuery(oSOcclusionQuery* a_pQuery);
    virtual bool IsQueryResultAvailable(oSOcclusionQuery* a_pQuery);
    virtual void GetQueryResult(oSOcclusionQuery* a_pQuery);
    // Marks the query idle.
    virtual void ReleaseQuery(oSOcclusionQuery* a_pQuery);
    virtual void BeginGpuTimer(oCGpuTimer* a_pTimer);
    virtual void EndGpuTimer(oCGpuTimer* a_pTimer);
    virtual void ResolveGpuTimer(oCGpuTimer* a_pTimer);
    // Deletes the queries the timer still holds (names set to 0); nothing
    // else of the timer changes. Works whether GPU timing is on or not.
    virtual void ReleaseGpuTimer(oCGpuTimer* a_pTimer);
    virtual void FlushCommands();

    // --- drawing
    virtual void ApplyShaderParams(oCShaderVariant* a_pVariant, oCShaderParamSet* a_pSet,
                                   const oSShaderParamsContext& a_rContext);
    // a_pColor null: the mesh's own vertex colours.
    virtual void DrawTriangleMesh(const oSTriangleMesh* a_pMesh, float a_fAlpha, const uint8_t* a_pu8BoneIndices,
                                  const oCMatrix4* a_pm4Bones, const oCSkeleton* a_pSkeleton, const oCColor* a_pColor);
    virtual void DrawRenderItem(oSDrawItem* a_pItem, oCRenderPass* a_pPass, const oSRenderViewContext* a_pView);
    // Null: the back buffer.
    virtual void BindRenderTarget(oCRenderTarget* a_pTarget);
    virtual void BeginMaterial(oCMaterial* a_pMaterial, oSPassContext* a_pContext);
    virtual void EndMaterial(oCMaterial* a_pMaterial);
    // The view the object is drawn in: its transforms, camera and fog.
    virtual void BeginObject(oCMaterial* a_pMaterial, oSDrawItem* a_pItem, const oSRenderViewContext* a_pView,
                             oSPassContext* a_pContext);
    virtual void EndObject(oCMaterial* a_pMaterial, oSDrawItem* a_pItem, oSPassContext* a_pContext);
    // Applies a render-state block: depth test and write, scissor, colour
    // writes, polygon offset and the blend state of its index.
    virtual void ApplyRenderState(const oSRenderState* a_pState);
    // Stores the matrix (read back by GetViewMatrix and the immediate renderer).
    virtual void SetViewMatrix(const oCMatrix4& a_rm4View);
    virtual void SetProjectionMatrix(const oCMatrix4& a_rm4Projection);
    // Factor and units both 0 turn the offset off.
    virtual void SetPolygonOffset(float a_fFactor, float a_fUnits);
    // One depth-buffer value in 0 (near) .. 1 (far); left unwritten here.
    virtual void ReadDepth(oCRenderTarget* a_pSource, const oCInt2& a_rPixel, float& a_rfDepth);
    // ReadDepth turned into a distance from the eye: d = 1 gives far, d = 0 near.
    virtual float ReadLinearDepth(oCRenderTarget* a_pSource, const oCInt2& a_rPixel, float a_fNear, float a_fFar);
    virtual void Clear(const oCColor& a_rColor, bool a_bClearColor, bool a_bClearDepth);
    // The bound target's colour attachments whose bits are set (bit i:
    // attachment i); the base clears every colour attachment (Clear).
    virtual void ClearColorAttachments(const oCColor& a_rColor, std::uint32_t a_uMask);
    virtual void BeginLayerSized(oIRenderLayer* a_pLayer, const oCInt2& a_rSize);
    // Inside a layer begun at a_rSize: the texture, of that same size, is
    // copied into the layer's target as a drawn plain copy of it would be.
    // False when the module cannot (the base): the caller draws the copy.
    virtual bool CopyIntoLayer(oCTexture* a_pSource, const oCInt2& a_rSize);
    virtual void BeginLayer(oIRenderLayer* a_pLayer, const oSRenderViewContext* a_pContext);
    virtual void EndLayer(oIRenderLayer* a_pLayer, const oSRenderViewContext* a_pContext);
    virtual void UseShaderVariant(oCShaderVariant* a_pVariant);
    virtual void UnuseShaderVariant(oCShaderVariant* a_pVariant);
    virtual void GetDeviceInfo(oSDeviceInfo* a_pInfo);
    // The shader's description file: the name followed by ".px.ot".
    virtual void MakeShaderFileName(const oCString& a_rsName, oCString& a_rsOut);
    // The extension of shader sources for this device; empty here.
    virtual const oCString& GetShaderSourceExtension(oCString& a_rsOut);
    virtual void DrawTexturedQuad(const oCTResourceRef<oCTexture>* a_pTexture, const oS2dQuad& a_rQuad,
                                  uint32_t a_uIgnored, oCMaterial* a_pMaterial);
    // A new renderer the caller deletes through its virtual destructor.
    virtual oCImRenderer* CreateImRenderer() = 0;
    // Deletes a renderer CreateImRenderer made (null is ignored); nothing in
    // the generic module, which makes none.
    virtual void DeleteImRenderer(oCImRenderer* a_pRenderer);
    virtual void ReadTexture(const oCTResourceRef<oCTexture>& a_rTexture, oCTVector<uint8_t>& a_rvPixels) = 0;
    virtual oCTVector<uint8_t>& ReadBackBuffer(oCTVector<uint8_t>& a_rvPixels, oCInt2& a_rSize) = 0;
    // DrawRenderItem with the full-screen item, no pass and no context
    // (nothing while no full-screen item exists).
    virtual void DrawFullScreenQuad(uint32_t a_uIgnored);
    virtual bool ValidateShaderSource(const oCString& a_rsPath, const oCTVector<oCString>& a_rvIncludeFolders,
                                      const oCTVector<oCString>& a_rvDefines, bool a_bVertex);
    virtual void CreateFullScreenQuad();

    // --- information feed: named after the module, reports nothing here
    const oCString& GetName() const override;
    void Report(oIInfoFeedParam& a_rParam) override;

    // --- schedule step: writes the frame's total time into the time target
    void Run(const oSTime& a_rTime) override;

    // --- data clients read
    uint32_t GetRenderCounter() const { return m_uRenderCounter; }
    const oCMatrix4& GetViewMatrix() const { return m_m4View; }
    const oCMatrix4& GetProjectionMatrix() const { return m_m4Projection; }
    oSOcclusionQuery* GetCurrentQuery() const { return m_pCurrentQuery; }

    // Takes ownership of a_pObject (created with new): the module deletes it
    // at OnRenderingStopping or at its destruction, whichever comes first.
    void AddOwnedObject(uint32_t a_uKey, oIBase* a_pObject);
    uint32_t GetOwnedObjectCount() const { return m_vOwnedObjects.Count(); }

    void SetTimeTarget(const oSTimeTarget& a_rTarget) { m_oTimeTarget = a_rTarget; }
    void SetFullScreenItem(oSDrawItem* a_pItem) { m_pFullScreenItem = a_pItem; }

    oCString m_sRendererName;
    oCString m_sVendorName;
    oCString m_sVersionText;
    // The material of parts that have none and of items whose variant failed
    // to build (not owned; the device library sets it while rendering runs).
    oCMaterial* m_pDefaultMaterial = nullptr;
    // The texture bound where none is (not owned; set with the default
    // material).
    oCTexture* m_pDefaultTexture = nullptr;
    // Non-zero: the shadow layers use it instead of the "ShadowMapSize" setting.
    uint32_t m_uShadowMapSizeOverride = 0;

protected:
    void DestroyOwnedObjects();

    oCTVector<oSOwnedObject> m_vOwnedObjects;
    oCMatrix4 m_m4View;
    oCMatrix4 m_m4Projection;
    oSOcclusionQuery* m_pCurrentQuery = nullptr;
    oSTimeTarget m_oTimeTarget;
    // Starts at 1; particle and effect code compares it with a stored copy to
    // do per-frame work once.
    uint32_t m_uRenderCounter = 1;
    oSDrawItem* m_pFullScreenItem = nullptr;

private:
    mutable oCString m_sFeedName;
    static inline oFnRenderingHook s_pfnRenderingStarted = nullptr;
    static inline oFnRenderingHook s_pfnRenderingStopping = nullptr;
};
