/*
 * Gives render modules a generic base: device slots that do nothing or return a fixed answer,
 * around a small working core. Starting rendering runs the started hook, then joins the frame
 * scheduler and the information feed; stopping runs the stopping hook, leaves both and deletes the
 * owned objects. In between, the scheduler's step copies the game clock to the time target, while
 * the view, query and matrix slots keep the state that clients read back. Some slots are built on
 * other virtual ones, so a device module that overrides Clear, ReadDepth or DrawRenderItem also
 * changes the helpers that call them.
 */
#include "Engine/Render/Module/oIRenderModule.h"

#include "Engine/Scheduling/oSScheduler.h"
#include "Engine/Render/Module/oSOcclusionQuery.h"

oMETA_CLASS_DEFINE_ABSTRACT(oIRenderModule, 0x019E94E1, oCNullClass, oEMetaRoute::Virtual)

oIRenderModule::oIRenderModule() : oIScheduleStep(kiSchedulePriority) {}

// Repeats the teardown of OnRenderingStopping, without its hook, for a module destroyed while
// rendering still runs. Feed and scheduler are left first, so neither is still registered with the
// module while its objects go.
oIRenderModule::~oIRenderModule()
{
    oIInfoFeed::Unregister(this);
    if (GetScheduler() != nullptr)
        GetScheduler()->RemoveStep(this);
    DestroyOwnedObjects();
}

void oIRenderModule::DestroyOwnedObjects()
{
    // Taken out of the list first: a destructor may add or look up objects.
    while (m_vOwnedObjects.Count() != 0)
    {
        // The newest object goes first: A, B, C are deleted as C, B, A, so a later object may rely
        // on an earlier one in its destructor. The count is read again on each pass, so an object
        // added by a destructor is deleted too.
        const uint32_t uLast = m_vOwnedObjects.Count() - 1;
        oIBase* pObject = m_vOwnedObjects[uLast].m_pObject;
        m_vOwnedObjects.RemoveAt(uLast);
        delete pObject;
    }
}

// Neither key nor pointer is checked for duplicates. The same object must not be added twice, as
// each entry leads to its own delete.
void oIRenderModule::AddOwnedObject(uint32_t a_uKey, oIBase* a_pObject)
{
    m_vOwnedObjects.Add(oSOwnedObject{a_uKey, a_pObject});
}

void oIRenderModule::ApplySettings(const oSIniFile&) {}
void oIRenderModule::Start() {}

// The hooks are static, hence shared by whichever module runs, and each call replaces both. They
// must be set before OnRenderingStarted for the started hook to take effect.
void oIRenderModule::SetRenderingHooks(oFnRenderingHook a_pfnStarted, oFnRenderingHook a_pfnStopping)
{
    s_pfnRenderingStarted = a_pfnStarted;
    s_pfnRenderingStopping = a_pfnStopping;
}

void oIRenderModule::OnRenderingStarted()
{
    // Runs before the step is added, so a time target set by the hook is in place by the first
    // Run.
    if (s_pfnRenderingStarted != nullptr)
        s_pfnRenderingStarted(*this);
    oSScheduler* pScheduler = *oGetFrameScheduler();
    // Without a frame scheduler the module starts all the same, but its step is not added and the
    // clock is not written. The second test keeps a repeated start from adding the step twice.
    if (pScheduler != nullptr && GetScheduler() == nullptr)
        pScheduler->AddStep(this);
    // The device's figures join the crash report while rendering runs.
    if (!oIInfoFeed::IsRegistered(this))
        oIInfoFeed::Register(this);
}

void oIRenderModule::OnRenderingStopping()
{
    // The owned objects still exist here, so the hook can use them while it frees its own
    // resources.
    if (s_pfnRenderingStopping != nullptr)
        s_pfnRenderingStopping(*this);
    oIInfoFeed::Unregister(this);
    if (GetScheduler() != nullptr)
        GetScheduler()->RemoveStep(this);
    DestroyOwnedObjects();
}

void oIRenderModule::Shutdown() {}
bool oIRenderModule::NeedsRenderWindow() const { return false; }

oIMetaClass* oIRenderModule::GetMetaClass() const { return GetStaticMetaClass(); }
uint32_t oIRenderModule::GetClassHash() const { return StaticClassId; }

void oIRenderModule::ResetActiveQueries() {}
void oIRenderModule::ReissueActiveQueries() {}
void oIRenderModule::OnNewBlendState(uint32_t, const oSBlendState&) {}

// True from the create and release slots means only that nothing failed: the resource is left as
// it came, with no device object stored in it.
bool oIRenderModule::CreateTexture(oCTexture*) { return true; }
bool oIRenderModule::ReleaseTexture(oCTexture*) { return true; }
// False tells the caller that the buffer was not filled.
bool oIRenderModule::ReadTexturePixels(oCTexture*, uint8_t*, uint32_t) { return false; }
bool oIRenderModule::CreateCubeMap(oCCubeMapTexture*) { return true; }
bool oIRenderModule::ReleaseCubeMap(oCCubeMapTexture*) { return true; }
bool oIRenderModule::CreateParticleTank(oCParticleTank*) { return true; }
bool oIRenderModule::ReleaseParticleTank(oCParticleTank*) { return true; }
bool oIRenderModule::CreateTrailTank(oCTrailTank*) { return true; }
bool oIRenderModule::ReleaseTrailTank(oCTrailTank*) { return true; }
bool oIRenderModule::CreateMeshBuffer(oCMeshBuffer*) { return true; }
bool oIRenderModule::ReleaseMeshBuffer(oCMeshBuffer*) { return true; }
bool oIRenderModule::CreateMaterial(oCMaterial*) { return true; }
bool oIRenderModule::ReleaseMaterial(oCMaterial*) { return true; }
bool oIRenderModule::CreateRenderTarget(oCRenderTarget*) { return true; }
bool oIRenderModule::ReleaseRenderTarget(oCRenderTarget*) { return true; }
bool oIRenderModule::ResolveRenderTarget(oCRenderTarget*) { return true; }
bool oIRenderModule::CopyIntoLayer(oCTexture*, const oCInt2&) { return false; }
bool oIRenderModule::CreateShader(oCShader*) { return true; }
bool oIRenderModule::ReleaseShader(oCShader*) { return true; }
bool oIRenderModule::CreateShaderVariant(oCShaderVariant*) { return true; }
bool oIRenderModule::ReleaseShaderVariant(oCShaderVariant*) { return true; }
bool oIRenderModule::CreateMesh(oCMesh*) { return true; }
bool oIRenderModule::ReleaseMesh(oCMesh*) { return true; }
bool oIRenderModule::CreateGeometry(oCGeometry*) { return true; }
bool oIRenderModule::ReleaseGeometry(oCGeometry*) { return true; }
bool oIRenderModule::CreateGfxView(oCGfxView*) { return true; }
bool oIRenderModule::ReleaseGfxView(oCGfxView*) { return true; }

// Unsigned, so after 4294967295 the counter wraps to 0; compare stored copies for equality, not
// for order.
void oIRenderModule::BeginRender(oCGfxView*) { ++m_uRenderCounter; }
void oIRenderModule::EndRender(oCGfxView*) {}
void oIRenderModule::Begin2d(const oCInt2&) {}
void oIRenderModule::End2d() {}

// Just one query is current, with no stack behind it. Begin A, begin B, end B leaves no current
// query, although A is still marked Running.
void oIRenderModule::BeginQuery(oSOcclusionQuery* a_pQuery, bool)
{
    a_pQuery->m_uState = oSOcclusionQuery::Running;
    m_pCurrentQuery = a_pQuery;
}

void oIRenderModule::EndQuery(oSOcclusionQuery* a_pQuery)
{
    m_pCurrentQuery = nullptr;
    a_pQuery->m_uState = oSOcclusionQuery::Ended;
}

// Answering true at once keeps a caller that polls for the result from waiting on a module that
// issues no device query. GetQueryResult then leaves the query unchanged.
bool oIRenderModule::IsQueryResultAvailable(oSOcclusionQuery*) { return true; }
void oIRenderModule::GetQueryResult(oSOcclusionQuery*) {}
void oIRenderModule::ReleaseQuery(oSOcclusionQuery* a_pQuery) { a_pQuery->m_uState = oSOcclusionQuery::Idle; }
void oIRenderModule::BeginGpuTimer(oCGpuTimer*) {}
void oIRenderModule::EndGpuTimer(oCGpuTimer*) {}
void oIRenderModule::ResolveGpuTimer(oCGpuTimer*) {}
void oIRenderModule::ReleaseGpuTimer(oCGpuTimer*) {}
void oIRenderModule::FlushCommands() {}

void oIRenderModule::ApplyShaderParams(oCShaderVariant*, oCShaderParamSet*, const oSShaderParamsContext&) {}
void oIRenderModule::DrawTriangleMesh(const oSTriangleMesh*, float, const uint8_t*, const oCMatrix4*,
                                      const oCSkeleton*, const oCColor*)
{
}
void oIRenderModule::DrawRenderItem(oSDrawItem*, oCRenderPass*, const oSRenderViewContext*) {}
void oIRenderModule::DeleteImRenderer(oCImRenderer*) {}
void oIRenderModule::BindRenderTarget(oCRenderTarget*) {}
void oIRenderModule::BeginMaterial(oCMaterial*, oSPassContext*) {}
void oIRenderModule::EndMaterial(oCMaterial*) {}
void oIRenderModule::BeginObject(oCMaterial*, oSDrawItem*, const oSRenderViewContext*, oSPassContext*) {}
void oIRenderModule::EndObject(oCMaterial*, oSDrawItem*, oSPassContext*) {}
void oIRenderModule::ApplyRenderState(const oSRenderState*) {}
void oIRenderModule::SetViewMatrix(const oCMatrix4& a_rm4View) { m_m4View = a_rm4View; }
void oIRenderModule::SetProjectionMatrix(const oCMatrix4& a_rm4Projection) { m_m4Projection = a_rm4Projection; }
void oIRenderModule::SetPolygonOffset(float, float) {}
void oIRenderModule::ReadDepth(oCRenderTarget*, const oCInt2&, float&) {}

// With near 1 and far 100, a depth of 0.5 gives 200 / (101 - 99 * 0) = 1.98, since perspective
// depth crowds most of its range close to the eye. Near and far must be those of the projection
// that drew the depth, and near must be above 0.
float oIRenderModule::ReadLinearDepth(oCRenderTarget* a_pSource, const oCInt2& a_rPixel, float a_fNear, float a_fFar)
{
    // A module that reads nothing leaves the far plane.
    float fDepth = 1.0f;
    ReadDepth(a_pSource, a_rPixel, fDepth);
    // The depth buffer holds the projection's window depth in 0..1; this is
    // the inverse of the perspective mapping of eye distance to it.
    return 2.0f * a_fNear * a_fFar / (a_fNear + a_fFar - (a_fFar - a_fNear) * (2.0f * fDepth - 1.0f));
}

void oIRenderModule::Clear(const oCColor&, bool, bool) {}
void oIRenderModule::ClearColorAttachments(const oCColor& a_rColor, std::uint32_t a_uMask)
{
    // Clear takes no mask, so an empty one has to be stopped here. Masks 1 and 6 both end in the
    // same call, which leaves depth alone.
    if (a_uMask != 0)
        Clear(a_rColor, true, false);
}
void oIRenderModule::BeginLayerSized(oIRenderLayer*, const oCInt2&) {}
void oIRenderModule::BeginLayer(oIRenderLayer*, const oSRenderViewContext*) {}
void oIRenderModule::EndLayer(oIRenderLayer*, const oSRenderViewContext*) {}
void oIRenderModule::UseShaderVariant(oCShaderVariant*) {}
void oIRenderModule::UnuseShaderVariant(oCShaderVariant*) {}
void oIRenderModule::GetDeviceInfo(oSDeviceInfo*) {}

void oIRenderModule::MakeShaderFileName(const oCString& a_rsName, oCString& a_rsOut)
{
    // The suffix is appended without looking for an existing extension: "water" becomes
    // "water.px.ot", and "water.px" becomes "water.px.px.ot".
    a_rsOut.Assign(a_rsName);
    a_rsOut.Append(oCString::Ref(".px.ot"));
}

const oCString& oIRenderModule::GetShaderSourceExtension(oCString& a_rsOut)
{
    // Reset drops whatever the caller's string held. The returned reference is that same string,
    // so it is valid only as long as a_rsOut.
    a_rsOut.Reset();
    return a_rsOut;
}

void oIRenderModule::DrawTexturedQuad(const oCTResourceRef<oCTexture>*, const oS2dQuad&, uint32_t, oCMaterial*) {}

void oIRenderModule::DrawFullScreenQuad(uint32_t)
{
    // Pass and view are null here, so an override of DrawRenderItem must cope with both.
    if (m_pFullScreenItem != nullptr)
        DrawRenderItem(m_pFullScreenItem, nullptr, nullptr);
}

bool oIRenderModule::ValidateShaderSource(const oCString&, const oCTVector<oCString>&, const oCTVector<oCString>&,
                                          bool)
{
    return false;
}

void oIRenderModule::CreateFullScreenQuad() {}

const oCString& oIRenderModule::GetName() const
{
    // The name is returned by reference and so needs a stored string, filled on first use; the
    // member is mutable because this method is const. Once it is non-empty, GetModuleName is not
    // asked again.
    if (m_sFeedName.IsEmpty())
        m_sFeedName.AssignCStr(GetModuleName());
    return m_sFeedName;
}

void oIRenderModule::Report(oIInfoFeedParam&) {}

void oIRenderModule::Run(const oSTime& a_rTime)
{
    // The two pointers are tested separately, so either can be given alone. Whatever they point at
    // must outlive the step's registration, or the target must be reset first.
    if (m_oTimeTarget.m_pfValue != nullptr)
        *m_oTimeTarget.m_pfValue = a_rTime.m_fTotal;
    // Set again on every run, so a flag cleared elsewhere is back at the next step.
    if (m_oTimeTarget.m_pu8Active != nullptr)
        *m_oTimeTarget.m_pu8Active = 1;
}
