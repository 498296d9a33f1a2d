/*
 * Draws a scene for one camera in phases that hand work on through the layer's members. Prepare
 * fixes the matrices, culler, view context and light list, Parse sends primitives through the
 * parser into the passes, and Render draws them; Finish empties whatever an early exit left
 * behind. The parser keeps pointers to the layer's light list, culler and shadow list, so its
 * copies have to change together with the layer's members. Shadow layers are borrowed from the
 * pipeline's pool while lights are gathered and handed back after drawing.
 */
#include "Engine/Render/Pipeline/oCViewRenderLayer.h"

#include "Engine/Camera/oCCamera.h"
#include "Engine/Render/Module/oIRenderModule.h"
#include "Engine/Render/Pipeline/oCGfxView.h"
#include "Engine/Render/Pipeline/oCRenderPipeline.h"
#include "Engine/Render/Pipeline/oCShadowRenderLayer.h"
#include "Engine/Render/Pipeline/oSRenderSwitches.h"
#include "Engine/Scene/oC3dLights.h"
#include "Engine/Scene/oCSceneGraph.h"

oMETA_CLASS_DEFINE_CONCRETE(oCViewRenderLayer, oCViewRenderLayer::ClassId, oCDependantRenderLayer,
                            oEMetaRoute::Virtual)

namespace oViewLayerImpl
{
// What a light test decides: the light stays, or it leaves counted as
// culled, or it leaves without being counted.
enum class ELightVerdict
{
    Keep,
    Culled,
    Skipped,
};

// The mask is compared as a whole value and not bit by bit: 1 and 3 pass, while 0, 2, 5 or 7 do
// not.
bool MaskAllowsForward(const oC3dLightBase& a_rLight)
{
    return a_rLight.m_uPipelineMask == 1 || a_rLight.m_uPipelineMask == 3;
}

bool HasIntensity(const oC3dLightBase& a_rLight)
{
    return a_rLight.m_fDiffuseIntensity != 0.0f || a_rLight.m_fAmbientIntensity != 0.0f;
}

bool MatchesLayer(const oC3dLightBase& a_rLight, const oCString& a_rsLayerName)
{
    return a_rLight.MatchesLayerFilter(a_rsLayerName);
}

ELightVerdict TestOmni(const oC3dOmniLight& a_rLight, const oCString& a_rsLayer, const oIRenderCuller& a_rCuller,
                       const oCVec3& a_rEye)
{
    if (!MaskAllowsForward(a_rLight))
        return ELightVerdict::Skipped;
    if (!a_rLight.IsInScene() || !MatchesLayer(a_rLight, a_rsLayer) || !(a_rLight.m_fDistMax > 0.0f) ||
        !HasIntensity(a_rLight))
        return ELightVerdict::Culled;
    const oCVec3 v3Position = a_rLight.GetWorldTransform().GetTranslation();
    // Near the eye the light is kept without asking the culler. With m_fCullFreeDistance 15, a
    // light 10 units away stays even when its sphere lies outside the frustum.
    if (oCVec3::IsWithinDistance(a_rEye, v3Position, a_rLight.m_fCullFreeDistance))
        return ELightVerdict::Keep;
    return a_rCuller.IsSphereCulled(v3Position, a_rLight.m_fDistMax) ? ELightVerdict::Culled : ELightVerdict::Keep;
}

ELightVerdict TestSpot(const oC3dSpotLight& a_rLight, const oCString& a_rsLayer, const oIRenderCuller& a_rCuller)
{
    if (!MaskAllowsForward(a_rLight))
        return ELightVerdict::Skipped;
    if (!a_rLight.IsInScene() || !MatchesLayer(a_rLight, a_rsLayer) || !(a_rLight.m_fRange > 0.0f))
        return ELightVerdict::Culled;
    if (!HasIntensity(a_rLight) && a_rLight.m_uShadowMode != 1 && a_rLight.m_uShadowMode != 2)
        return ELightVerdict::Culled;
    const oCMatrix4& rm4World = a_rLight.GetWorldTransform();
    // Row 2 of the world matrix serves as the cone's axis. It is normalized because a transform
    // can carry scale, while cone tests treat the dot product with the axis as a cosine.
    oCVec3 v3Axis = rm4World.GetRow(2);
    v3Axis.Normalize();
    return a_rCuller.IsConeCulled(rm4World.GetTranslation(), v3Axis, a_rLight.m_fRange, a_rLight.m_fHalfAngle)
               ? ELightVerdict::Culled
               : ELightVerdict::Keep;
}

ELightVerdict TestDirectional(const oC3dDirectionalLight& a_rLight, const oCString& a_rsLayer,
                              const oIRenderCuller& a_rCuller)
{
    if (!MaskAllowsForward(a_rLight))
        return ELightVerdict::Culled;
    if (!a_rLight.IsInScene() || !MatchesLayer(a_rLight, a_rsLayer) || !HasIntensity(a_rLight))
        return ELightVerdict::Skipped;
    // An unbounded directional light has no extent that could be out of view, so it skips the
    // culler. A bounded one is judged by its shadow box, moved into world space first.
    if (a_rLight.m_bBounded)
    {
        oCBox3 b3World;
        b3World.Transform(a_rLight.GetShadowBox(), a_rLight.GetWorldTransform());
        if (a_rCuller.IsBoxCulled(b3World))
            return ELightVerdict::Culled;
    }
    return ELightVerdict::Keep;
}

ELightVerdict TestAmbient(const oC3dAmbientLight& a_rLight, const oCString& a_rsLayer)
{
    if (!MaskAllowsForward(a_rLight))
        return ELightVerdict::Skipped;
    if (!a_rLight.IsInScene() || !MatchesLayer(a_rLight, a_rsLayer) || !HasIntensity(a_rLight))
        return ELightVerdict::Culled;
    return ELightVerdict::Keep;
}

// Files a kept light in its array and returns its record; a light judged
// culled is counted. Null when the light was not filed.
oSForwardLight* FileLight(oSForwardLightList& a_rList, std::uint32_t a_uArray, const oC3dLightBase& a_rLight,
                          ELightVerdict a_eVerdict)
{
    if (a_eVerdict == ELightVerdict::Culled)
        ++a_rList.m_uCulled;
    // A kept light that finds its array full is dropped without raising m_uCulled, and the null
    // return stops the caller from giving it a shadow.
    if (a_eVerdict != ELightVerdict::Keep || a_rList.m_auCounts[a_uArray] >= oSForwardLightList::kuCapacity)
        return nullptr;
    // The count doubles as the next free index: at 3, the record goes to index 3 and the count
    // becomes 4. The capacity test above keeps this write inside the array.
    oSForwardLight& rRecord = a_rList.m_aaLights[a_uArray][a_rList.m_auCounts[a_uArray]++];
    rRecord = oSForwardLight();
    rRecord.FillFrom(a_rLight);
    return &rRecord;
}
} // namespace oViewLayerImpl

// The parser receives addresses of members, so the layer must stay at one place in memory for its
// whole life.
oCViewRenderLayer::oCViewRenderLayer(const char* a_pName) : oCDependantRenderLayer(a_pName), m_pCuller(&m_oOwnCuller)
{
    m_fSizeScale = 1.0f;
    m_oParser.m_pLayerFilter = this;
    m_oParser.m_pForwardLights = &m_oForwardLights;
    m_oParser.m_pCuller = m_pCuller;
    m_oParser.m_plShadowLayers = &m_lShadowLayers;
}

oCViewRenderLayer::~oCViewRenderLayer()
{
    // OnRemoved sets m_pShadowPool to null, so a removed layer that outlives its pipeline does not
    // touch the pool here.
    if (m_pShadowPool != nullptr)
        m_pShadowPool->Return(m_lShadowLayers);
    if (m_pCuller != &m_oOwnCuller)
        delete m_pCuller;
    for (oCRenderPass* pPass : m_vpPasses)
        delete pPass;
}

oIMetaClass* oCViewRenderLayer::GetMetaClass() const
{
    return GetStaticMetaClass();
}

std::uint32_t oCViewRenderLayer::GetClassHash() const
{
    return ClassId;
}

// The pass must come from new and be added once: duplicates are not looked for, and the destructor
// deletes each entry. Render draws in the order of adding.
void oCViewRenderLayer::AddPass(oCRenderPass* a_pPass)
{
    if (a_pPass == nullptr)
        return;
    a_pPass->SetLayer(this);
    m_vpPasses.Add(a_pPass);
}

oCAutoMaterialRenderPass* oCViewRenderLayer::AddAutoMaterialPass()
{
    oCAutoMaterialRenderPass* pPass = new oCAutoMaterialRenderPass();
    AddPass(pPass);
    m_vpMaterialPasses.Add(pPass);
    m_oParser.AddPass(pPass, false);
    return pPass;
}

oCAutoMaterialRenderPass* oCViewRenderLayer::AddStandardPass(const char* a_pName, bool a_bDepthWrite,
                                                              std::uint32_t a_uBlendMode, std::uint32_t a_uSortMode)
{
    oCAutoMaterialRenderPass* pPass = AddAutoMaterialPass();
    pPass->SetName(a_pName);
    pPass->m_oRenderState.m_uDepthFunction = 1;
    pPass->m_oRenderState.m_bDepthWrite = a_bDepthWrite;
    pPass->SetBlendMode(a_uBlendMode);
    pPass->m_uSortMode = a_uSortMode;
    return pPass;
}

oCAutoMaterialRenderPass* oCViewRenderLayer::AddOpaquePass()
{
    oCAutoMaterialRenderPass* pPass = AddStandardPass("Opaque", true, 0, oCMaterialRenderPass::SortNone);
    pPass->SetAcceptOpaque();
    return pPass;
}

// Depth is tested but not written, so a transparent surface does not block others behind it;
// drawing far to near lets each blend over what lies behind.
oCAutoMaterialRenderPass* oCViewRenderLayer::AddTransparentPass()
{
    oCAutoMaterialRenderPass* pPass = AddStandardPass("Transparent", false, 1, oCMaterialRenderPass::SortFarToNear);
    pPass->SetAcceptedMaterialType(2);
    return pPass;
}

oCAutoMaterialRenderPass* oCViewRenderLayer::AddAdditivePass()
{
    oCAutoMaterialRenderPass* pPass = AddStandardPass("Additive", false, 2, oCMaterialRenderPass::SortNone);
    pPass->SetAcceptedMaterialType(4);
    return pPass;
}

oCImRenderPassOpaque* oCViewRenderLayer::AddDebugDrawPass()
{
    oCImRenderPassOpaque* pPass = new oCImRenderPassOpaque();
    AddPass(pPass);
    return pPass;
}

oCRenderPass* oCViewRenderLayer::FindPass(oSStringRef a_sName) const
{
    for (oCRenderPass* pPass : m_vpPasses)
        if (pPass->GetName().Equals(a_sName))
            return pPass;
    return nullptr;
}

void oCViewRenderLayer::GetPassNames(oCTVector<oCString>& a_rvNames) const
{
    for (const oCRenderPass* pPass : m_vpPasses)
    {
        const oCString& rsPass = pPass->GetName();
        if (rsPass.IsEmpty() || rsPass.GetText()[0] == '~')
            continue;
        oCString sName(GetName());
        sName.AppendChar('.');
        sName.Append(oSStringRef(rsPass));
        a_rvNames.Add(sName);
    }
}

void oCViewRenderLayer::SetCuller(oIRenderCuller* a_pCuller)
{
    oIRenderCuller* pNew = a_pCuller != nullptr ? a_pCuller : &m_oOwnCuller;
    // Without this check, setting the current culler again would delete it and keep the dead
    // pointer. The parser's pointer is replaced below for the same reason.
    if (pNew == m_pCuller)
        return;
    if (m_pCuller != &m_oOwnCuller)
        delete m_pCuller;
    m_pCuller = pNew;
    m_oParser.m_pCuller = pNew;
}

void oCViewRenderLayer::SetCamera(oCCamera* a_pCamera)
{
    m_pCamera = a_pCamera;
    m_oParser.m_pCamera = a_pCamera;
}

// Followers are not owned, so a follower has to live as long as this layer is still prepared. The
// layer itself is refused, or it would mark its own light list as a copy.
void oCViewRenderLayer::AddFollower(oCViewRenderLayer* a_pFollower)
{
    if (a_pFollower != nullptr && a_pFollower != this)
        m_vpFollowers.Add(a_pFollower);
}

void oCViewRenderLayer::SetPipeline(oCRenderPipeline* a_pPipeline)
{
    oCDependantRenderLayer::SetPipeline(a_pPipeline);
    m_oParser.m_pPipeline = a_pPipeline;
}

void oCViewRenderLayer::OnAdded()
{
    if (!m_bNoShadowPool && m_pPipeline != nullptr)
        m_pShadowPool = &m_pPipeline->GetShadowPool();
}

void oCViewRenderLayer::OnRemoved()
{
    // The pool is the pipeline's: a removed layer may outlive it.
    if (m_pShadowPool != nullptr)
        m_pShadowPool->Return(m_lShadowLayers);
    m_pShadowPool = nullptr;
}

void oCViewRenderLayer::Prepare(oCRenderPipeline& a_rPipeline, oCGfxView& a_rView)
{
    oCDependantRenderLayer::Prepare(a_rPipeline, a_rView);
    if (!m_bEnabled)
        return;
    if (!m_bDefaultMaterialCached)
    {
        oIRenderModule* pModule = oIRenderModule::GetInstance();
        m_pDefaultMaterial = pModule != nullptr ? pModule->m_pDefaultMaterial : nullptr;
        m_oParser.m_pDefaultMaterial = m_pDefaultMaterial;
        // The flag depends on the module and not on the material, so the lookup repeats each frame
        // until a module exists and then stops, even if the material is null.
        m_bDefaultMaterialCached = pModule != nullptr;
    }
    // Both sides must be 0 to fall back on the view: 640 by 0 is taken as it stands. Sizes are
    // capped to fit a signed integer, so 0x90000000 becomes 0x7FFFFFFF and not a negative number.
    const oCUInt2 oSize = m_oViewportSize.m_uX == 0 && m_oViewportSize.m_uY == 0 ? a_rView.GetSize() : m_oViewportSize;
    m_oViewContext.m_iWidth = std::int32_t(oSize.m_uX < 0x7FFFFFFFu ? oSize.m_uX : 0x7FFFFFFFu);
    m_oViewContext.m_iHeight = std::int32_t(oSize.m_uY < 0x7FFFFFFFu ? oSize.m_uY : 0x7FFFFFFFu);
    if (m_pScene == nullptr)
        return;
    // This precedes the camera check, so a layer that has lost its camera does not keep last
    // frame's lights unless they are frozen.
    if (!m_bFreezeLights)
        m_oForwardLights.ResetCounts();
    // A separate culling camera supplies the frustum and the eye position, while the view matrix,
    // projection and depth range stay those of the drawing camera. The drawing camera is required
    // in either case.
    const oCCamera* pCull = m_pCullingCamera != nullptr ? m_pCullingCamera : m_pCamera;
    if (pCull == nullptr || m_pCamera == nullptr)
        return;
    m_fNear = m_pCamera->m_fNear;
    m_fFar = m_pCamera->m_fFar;
    m_pCamera->GetWorldToViewMatrix(m_m4View);
    m_pCamera->GetProjection(oSize, m_m4Projection);
    pCull->GetFrustum(oSize, m_oFrustum);

    // The context is rebuilt from defaults to drop last frame's values. Width and height were
    // stored in it before the early returns above, so they are saved and put back.
    const std::int32_t iWidth = m_oViewContext.m_iWidth, iHeight = m_oViewContext.m_iHeight;
    m_oViewContext = oSRenderViewContext();
    m_oViewContext.Build(m_m4View, m_m4Projection);
    m_oViewContext.m_iWidth = iWidth;
    m_oViewContext.m_iHeight = iHeight;
    m_oViewContext.m_iUserFlag = m_iUserFlag;
    m_oViewContext.m_bLightsEnabled = m_bLightsEnabled;
    m_oViewContext.m_bContextByte = m_bContextByte;
    m_oViewContext.m_oFrustum.Copy(m_oFrustum);

    const oCVec3 v3Eye = pCull->m_v3Position;
    // The embedded culler is kept current even when another is in use, so SetCuller(nullptr)
    // between Prepare and Parse finds it ready.
    m_oOwnCuller.SetFromSource(m_m4View, m_oFrustum, v3Eye, m_fNear, m_fFar);
    if (m_pCuller != &m_oOwnCuller)
        m_pCuller->SetFromSource(m_m4View, m_oFrustum, v3Eye, m_fNear, m_fFar);

    m_oViewContext.m_v4FogColor = m_v4FogColor;
    m_oViewContext.m_fFogStart = m_fFogStart;
    m_oViewContext.m_fFogEnd = m_fFogEnd;
    m_oViewContext.m_bFogEnabled = m_bFogEnabled;
    // Passes take a copy, so the context has to be complete here. A pass added later, or a field
    // changed later, waits for the next Prepare.
    for (oCRenderPass* pPass : m_vpPasses)
        pPass->m_oViewContext = m_oViewContext;

    if (m_bCollectLights && !m_bFreezeLights)
        GatherLights(v3Eye, &a_rView);
    // Followers are served even when the lights are frozen or not collected; they then get the
    // list as it stands.
    for (oCViewRenderLayer* pFollower : m_vpFollowers)
    {
        pFollower->m_oForwardLights.CopyFrom(m_oForwardLights);
        pFollower->m_oForwardLights.m_bCopy = true;
    }
}

// Appends to the light list without resetting it, so a second call in one frame files the lights
// twice. The culler must already be set. Arrays fill in the order of the scene's lists: once one
// is full, later lights of that type are left out.
void oCViewRenderLayer::GatherLights(const oCVec3& a_rEye, oCGfxView* a_pView)
{
    using namespace oViewLayerImpl;
    if (m_pScene == nullptr)
        return;
    oSSceneVisibilityLists& rLists = m_pScene->GetLists();
    const oIRenderCuller& rCuller = *m_pCuller;
    // A kept light that casts shadows asks the pool for a layer; without
    // one its record keeps no shadow.
    const auto fnShadow = [&](oSForwardLight* a_pRecord, const oC3dLightBase& a_rLight, oETextureFormat a_eFormat) {
        if (a_pRecord == nullptr || m_bNoShadowPool || !a_rLight.m_bCastsShadows || !oGetRenderSwitches().m_bShadows)
            return;
        if (m_pShadowPool == nullptr || m_pPipeline == nullptr || a_pView == nullptr)
            return;
        m_pShadowPool->Assign(*m_pPipeline, a_rLight, *a_pRecord, m_pCamera, *a_pView, m_lShadowLayers,
                              m_bShadowMaterials, a_eFormat);
    };
    for (const oC3dOmniLight* pLight : rLists.m_lOmniLights)
        fnShadow(FileLight(m_oForwardLights, oSForwardLightList::ArrayOmni, *pLight,
                           TestOmni(*pLight, GetName(), rCuller, a_rEye)),
                 *pLight, oETextureFormat::Depth);
    for (const oC3dSpotLight* pLight : rLists.m_lSpotLights)
        fnShadow(FileLight(m_oForwardLights, oSForwardLightList::ArraySpot, *pLight, TestSpot(*pLight, GetName(), rCuller)),
                 *pLight, oETextureFormat::Depth);
    for (const oC3dDirectionalLight* pLight : rLists.m_lDirectionalLights)
        fnShadow(FileLight(m_oForwardLights, oSForwardLightList::ArrayDirectional, *pLight,
                           TestDirectional(*pLight, GetName(), rCuller)),
                 *pLight, oETextureFormat::Depth16);
    for (const oC3dAmbientLight* pLight : rLists.m_lAmbientLights)
        FileLight(m_oForwardLights, oSForwardLightList::ArrayAmbient, *pLight, TestAmbient(*pLight, GetName()));
}

void oCViewRenderLayer::Parse()
{
    m_oParser.m_uOffered = 0;
    if (!m_bEnabled || m_pScene == nullptr || m_bSkipParse)
        return;
    // The reset comes first so that batches from an earlier walk of the scene are not submitted
    // again; the submit waits until the visible objects have been walked.
    m_pScene->ResetPrimitiveBatches();
    m_pScene->InsertVisibleObjects(m_oParser);
    m_pScene->SubmitPrimitiveBatches(m_oParser);
}

void oCViewRenderLayer::Render(oCRenderPipeline& a_rPipeline, oCGfxView& a_rView)
{
    // Each walk reads the next link before it calls the layer.
    for (oCShadowRenderLayer* pShadow = m_lShadowLayers.IsEmpty() ? oListEnd<oCShadowRenderLayer>()
                                                                  : m_lShadowLayers.GetFirst();
         pShadow != oListEnd<oCShadowRenderLayer>();)
    {
        oCShadowRenderLayer* pNext = oListNodeOf<0, oCShadowRenderLayer>(pShadow).m_pNext;
        pShadow->Render(a_rPipeline, a_rView);
        pShadow = pNext;
    }
    oIRenderModule* pModule = oIRenderModule::GetInstance();
    // An early return from here on leaves the shadow layers in the list, and Finish hands them
    // back.
    if (pModule == nullptr)
        return;
    if (m_pCamera == nullptr)
    {
        // This is the one place where Render looks at m_bEnabled. A disabled layer that has a
        // camera still goes on to the clear below.
        if (!m_bEnabled)
            pModule->Clear(oCColor(0.0f, 0.0f, 0.0f, 1.0f), true, true);
        return;
    }
    pModule->BeginLayer(this, &m_oViewContext);
    if (!m_bNoColorClear || !m_bNoDepthClear)
    {
        oCColor cClear;
        // The layer's own colour wins, then the camera's fog colour, so that empty background
        // matches fully fogged objects, then the colour stored in the camera. The layer's
        // m_bFogEnabled plays no part.
        if (m_bOwnClearColor)
            cClear = oCColor(m_v4LayerClearColor.m_fX, m_v4LayerClearColor.m_fY, m_v4LayerClearColor.m_fZ,
                             m_v4LayerClearColor.m_fW);
        else if (m_pCamera->m_oFog.m_bEnabled)
            cClear = m_pCamera->m_oFog.m_cColor;
        else
            cClear = oCColor(m_pCamera->m_afCapture[0], m_pCamera->m_afCapture[1], m_pCamera->m_afCapture[2],
                             m_pCamera->m_afCapture[3]);
        pModule->Clear(cClear, !m_bNoColorClear, !m_bNoDepthClear);
    }
    pModule->SetProjectionMatrix(m_m4Projection);
    pModule->SetViewMatrix(m_m4View);
    for (oCRenderPass* pPass : m_vpPasses)
    {
        pPass->RenderPass();
        pPass->ClearPass();
    }
    pModule->EndLayer(this, &m_oViewContext);
    // Light records can refer to these layers while the passes draw, so they go back after the
    // last pass.
    if (m_pShadowPool != nullptr)
        m_pShadowPool->Return(m_lShadowLayers);
}

void oCViewRenderLayer::Finish(oCRenderPipeline& a_rPipeline, oCGfxView& a_rView)
{
    // Render already emptied the passes it drew; this covers frames in which it returned early.
    for (oCRenderPass* pPass : m_vpPasses)
        pPass->ClearPass();
    for (oCShadowRenderLayer* pShadow : m_lShadowLayers)
        pShadow->Finish(a_rPipeline, a_rView);
    if (m_pShadowPool != nullptr)
        m_pShadowPool->Return(m_lShadowLayers);
}
