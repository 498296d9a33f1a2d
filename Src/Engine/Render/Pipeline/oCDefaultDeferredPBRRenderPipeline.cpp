/*
 * Assembles a deferred frame as a graph of dependent layers, from the geometry buffer through
 * lighting, compositing and post effects to the copy into the view. BuildLayers creates the graph
 * once; Init then binds value holders into the pipeline's and the layers' parameter sets and
 * registers the blocs, so it does nothing before the build. ApplySettings, SetCamera and
 * OnBeforeDraw afterwards push settings, camera and size changes through those holders. Release
 * undoes Init and has to run while the layers still exist.
 */
#include "Engine/Render/Pipeline/oCDefaultDeferredPBRRenderPipeline.h"

#include "Engine/Camera/oCCamera.h"
#include "Engine/Render/Pipeline/oCColorGradingSettings.h"
#include "Engine/Render/Pipeline/oCDeferredPbrLightsRenderLayer.h"
#include "Engine/Render/Pipeline/oCGfxView.h"
#include "Engine/Render/Pipeline/oCViewRenderLayer.h"
#include "Engine/Render/Pipeline/oLightTypeMaterials.h"
#include "Engine/Render/Pipeline/oRenderBlocSettings.h"
#include "Engine/Render/Pipeline/oRenderSettingsRecords.h"
#include "Engine/Render/Resources/Shaders/oShaderGlobalRefs.h"

namespace oDefaultDeferredPbrImpl
{
void BindTexture(oCTextureShaderParam* a_pParam, oCTexture* a_pTexture)
{
    // A material may lack the parameter; skipping a null one lets the remaining textures still be
    // bound.
    if (a_pParam == nullptr)
        return;
    oCTResourcePtr<oCTexture> rTexture;
    rTexture.Assign(a_pTexture);
    a_pParam->SetValue(rTexture);
}

// A stock light-type material of the kind with the geometry buffer bound:
// albedo (colour 0), specular (colour 1), normals (colour 2) and depth.
template<class TMaterial>
void InstallLightMaterial(oCDeferredPbrLightsRenderLayer& a_rLayer, const oCRenderTarget& a_rGBuffer,
                          std::uint32_t a_uKind)
{
    // SetupProgram runs before the parameter pointers are read, and one that is still null after
    // it is skipped by BindTexture. No pointer to the material is kept here once the layer has
    // been given it.
    TMaterial* pMaterial = new TMaterial();
    pMaterial->SetupProgram();
    BindTexture(pMaterial->m_pAlbedo, a_rGBuffer.m_rColor[0].Get());
    BindTexture(pMaterial->m_pSpec, a_rGBuffer.m_rColor[1].Get());
    BindTexture(pMaterial->m_pNormals, a_rGBuffer.m_rColor[2].Get());
    BindTexture(pMaterial->m_pRawDepth, a_rGBuffer.GetDepthTexture());
    a_rLayer.SetDefaultMaterial(pMaterial, a_uKind);
}

// Wraps a raw texture pointer in a resource pointer, the form in which the texture holders take
// their values.
oCTResourcePtr<oCTexture> Held(oCTexture* a_pTexture)
{
    oCTResourcePtr<oCTexture> rTexture;
    rTexture.Assign(a_pTexture);
    return rTexture;
}
} // namespace oDefaultDeferredPbrImpl

oCDefaultDeferredPBRRenderPipeline::oCDefaultDeferredPBRRenderPipeline() = default;

oCDefaultDeferredPBRRenderPipeline::~oCDefaultDeferredPBRRenderPipeline()
{
    // While layers exist, Release can reach their parameter sets through the layer pointers. Once
    // they have been cleared those pointers are stale, so the second branch must not touch the
    // compositing or final layer.
    if (GetLayerCount() != 0)
        Release();
    else if (m_bInitialised)
    {
        // The view cleared the layers first: the parameters of their sets
        // went with them. Only the pipeline's own set is left to empty.
        oReleaseHolder(GetParameters(), m_oViewMatrix);
        oReleaseHolder(GetParameters(), m_oViewProjMatrix);
        oReleaseHolder(GetParameters(), m_oCameraNearFar);
        // The blocs are members of this object, so they are deregistered before they are
        // destroyed. ReleaseParams is not called on them, because the sets it would empty went
        // with the layers.
        for (oIRenderPipelineBloc* pBloc :
             {static_cast<oIRenderPipelineBloc*>(&m_oSsaoBloc), static_cast<oIRenderPipelineBloc*>(&m_oSsgiBloc),
              static_cast<oIRenderPipelineBloc*>(&m_oBloomBloc), static_cast<oIRenderPipelineBloc*>(&m_oDofBloc)})
            RemoveBloc(pBloc);
        m_pDefaultColorGrading.Release();
        m_bInitialised = false;
    }
}

oCUInt2 oCDefaultDeferredPBRRenderPipeline::ComputeBloomWorkingSize(const oCUInt2& a_rGeometrySize)
{
    // A minimised window's view has no height: no working size, no level.
    if (a_rGeometrySize.m_uY == 0 || a_rGeometrySize.m_uX == 0)
        return oCUInt2(0, 0);
    // Keeps the aspect ratio at the fixed working height and truncates: with a height of 1080, a
    // 2560 x 1440 geometry gives 2560 x 1080 / 1440 = 1920. The product is taken in 64 bits so it
    // cannot wrap, and a quotient too large for 32 bits is capped on the next line.
    const std::uint64_t uWidth = std::uint64_t(a_rGeometrySize.m_uX) * BloomWorkingHeight / a_rGeometrySize.m_uY;
    return oCUInt2(uWidth < 0xFFFFFFFFu ? std::uint32_t(uWidth) : 0xFFFFFFFFu, BloomWorkingHeight);
}

void oCDefaultDeferredPBRRenderPipeline::BuildLayers(const oCGfxView& a_rView)
{
    using namespace oDefaultDeferredPbrImpl;
    // Building again would add a second set of layers to the same pipeline.
    if (IsBuilt())
        return;

    // 1. The geometry buffer.
    m_pGeometryLayer = new oCViewRenderLayer("Geometry Layer");
    AddLayer(m_pGeometryLayer);
    m_pGeometryLayer->AddOpaquePass();
    m_pGeometryLayer->SetSizeScale(1.0f);
    // The three colour targets are albedo, specular and normals, in the order InstallLightMaterial
    // reads them.
    m_pGeometryLayer->CreateGBufferRenderTarget(a_rView, oETextureFormat::RGBA8, oETextureFormat::RGBA8,
                                                oETextureFormat::RGBA8);
    oCRenderTarget* pGBuffer = m_pGeometryLayer->GetRenderTarget();
    // This one depth texture is passed on to the lights, the occlusion, the indirect light, the
    // forward layer and the depth of field, so they all work from the geometry layer's depth.
    oCTexture* pDepth = oGetLayerDepthTexture(m_pGeometryLayer);
    m_oGeometryDepth.Bind(GetParameters(), oCHashId("g_GeometryDepth"), Held(pDepth));

    // 2. The lights, with the stock light-type materials.
    m_pLightsLayer = new oCDeferredPbrLightsRenderLayer("Deferred Light Layer");
    AddLayer(m_pLightsLayer);
    m_pLightsLayer->AddDependency(m_pGeometryLayer);
    m_pLightsLayer->SetSizeScale(1.0f);
    m_pLightsLayer->SetupRenderTarget(pGBuffer, pDepth);
    // The shadow maps are drawn by the geometry layer, so the lights are pointed at it.
    m_pLightsLayer->m_pShadowViewLayer = m_pGeometryLayer;
    // InstallLightMaterial dereferences the buffer, so the stock materials are installed only when
    // the geometry layer has one.
    if (pGBuffer != nullptr)
    {
        InstallLightMaterial<oCDefaultDeferredPBRAmbLightTypeMaterial>(*m_pLightsLayer, *pGBuffer,
                                                                      oCDeferredPbrLightsRenderLayer::KindAmbient);
        InstallLightMaterial<oCDefaultDeferredPBRDirLightTypeMaterial>(
            *m_pLightsLayer, *pGBuffer, oCDeferredPbrLightsRenderLayer::KindDirectional);
        InstallLightMaterial<oCDefaultDeferredPBROmniLightTypeMaterial>(*m_pLightsLayer, *pGBuffer,
                                                                       oCDeferredPbrLightsRenderLayer::KindOmni);
        InstallLightMaterial<oCDefaultDeferredPBRSpotLightTypeMaterial>(*m_pLightsLayer, *pGBuffer,
                                                                       oCDeferredPbrLightsRenderLayer::KindSpot);
    }

    // 3. Ambient occlusion at half size from the depth and the world
    // normals (its occlusion shader turns them into view space; the blur is
    // the bloc's own); indirect light from the lit scene (the bloc's own ray
    // shader reads world normals), with the pipeline's temporal filter,
    // history and edge-aware blur.
    oSSsaoBuildDesc oSsao(pDepth);
    oSsao.m_oOcclusionShader = oGetGlobalShaderRef(oEGlobalShader::DdprpSsaoRawN);
    oSsao.m_bUseSecondInput = true;
    // Colour 2 of the geometry buffer holds the world normals, which the replacement occlusion
    // shader reads beside the depth.
    oSsao.m_pSecondInput.Assign(oGetLayerColorTexture(m_pGeometryLayer, 2));
    oSsao.m_fSizeFactor = 0.5f;
    m_oSsaoBloc.Build(a_rView, *this, m_pGeometryLayer, oSsao);

    oSSsgiBuildDesc oSsgi(pDepth);
    oSsgi.m_oTemporalFilterShader = oGetGlobalShaderRef(oEGlobalShader::DdprpSsgiTemporalRawN);
    oSsgi.m_oHistoryShader = oGetGlobalShaderRef(oEGlobalShader::DdprpSsgiHistory);
    oSsgi.m_oBlurShader = oGetGlobalShaderRef(oEGlobalShader::DdprpSsgiEdgeAwareBlur);
    // Inputs 1 to 3 are the normals, the first light target and the albedo. Index 0 is not set
    // here; the depth went in through the constructor.
    oSsgi.m_apInputs[1].Assign(oGetLayerColorTexture(m_pGeometryLayer, 2));
    oSsgi.m_apInputs[2].Assign(oGetLayerColorTexture(m_pLightsLayer, 0));
    oSsgi.m_apInputs[3].Assign(oGetLayerColorTexture(m_pGeometryLayer, 0));
    oSsgi.m_fSizeFactor = 0.5f;
    // Built on the lights layer, unlike the occlusion, because it reads the colour that layer
    // writes.
    m_oSsgiBloc.Build(a_rView, *this, m_pLightsLayer, oSsgi);

    // 4. The deferred compositing.
    m_pCompositingLayer = oAddPostFxLayer(*this, "Deferred Compositing", oETextureFormat::RGBA16F);
    m_pCompositingLayer->CreateScaledOutput(a_rView, 1.0f,
                                            oGetGlobalShaderRef(oEGlobalShader::DdprpDeferredCompositing));
    m_pCompositingLayer->AddDependency(m_pLightsLayer);
    // A bloc may have no output layer, in which case its dependency is left out.
    if (oCPostFxRenderLayer* pAo = m_oSsaoBloc.GetOutputLayer())
        m_pCompositingLayer->AddDependency(pAo);
    if (oCPostFxRenderLayer* pGi = m_oSsgiBloc.GetOutputLayer())
        m_pCompositingLayer->AddDependency(pGi);
    // The slots are the two light targets (0 and 1), the albedo (2), the occlusion (4) and the
    // indirect light (5). Slot 3 is not set here. The numbers have to agree with the inputs of the
    // compositing shader.
    m_pCompositingLayer->SetColorInput(0, oGetLayerColorTexture(m_pLightsLayer, 0));
    m_pCompositingLayer->SetColorInput(1, oGetLayerColorTexture(m_pLightsLayer, 1));
    m_pCompositingLayer->SetColorInput(2, oGetLayerColorTexture(m_pGeometryLayer, 0));
    m_pCompositingLayer->SetColorInput(4, oGetLayerColorTexture(m_oSsaoBloc.GetOutputLayer()));
    m_pCompositingLayer->SetColorInput(5, oGetLayerColorTexture(m_oSsgiBloc.GetOutputLayer()));

    // 5. Transparent and forward-lit objects over the compositing, tested
    // against the geometry's depth; neither is cleared. Its lights take no
    // shadow maps (the geometry layer draws them).
    m_pForwardLayer = new oCViewRenderLayer("Forward");
    m_pForwardLayer->m_bNoShadowPool = true;
    AddLayer(m_pForwardLayer);
    m_pForwardLayer->AddTransparentPass();
    m_pForwardLayer->AddAdditivePass();
    m_pForwardLayer->AddDebugDrawPass();
    m_pForwardLayer->SetSizeScale(1.0f);
    m_pForwardLayer->SetRenderTargetTextures(m_pCompositingLayer->GetOutputTexture(), pDepth);
    // Clearing would wipe the composited image this layer draws over, or the geometry depth that
    // its objects are tested against and that the depth of field reads later.
    m_pForwardLayer->m_bNoColorClear = true;
    m_pForwardLayer->m_bNoDepthClear = true;
    m_pForwardLayer->AddDependency(m_pCompositingLayer);

    // 6. Bloom at a working height of 1080, the depth of field.
    const oCUInt2 oBloomSize = ComputeBloomWorkingSize(oGetLayerTargetSize(m_pGeometryLayer));
    // Assigned before Build; OnBeforeDraw recomputes both values when the geometry size changes.
    m_oBloomBloc.m_uReferenceWidth = oBloomSize.m_uX;
    m_oBloomBloc.m_uReferenceHeight = oBloomSize.m_uY;
    // Bloom and depth of field are both built on the forward layer, so they work on the image that
    // already includes the transparent objects.
    m_oBloomBloc.Build(*this, m_pForwardLayer, oGetGlobalShaderRef(oEGlobalShader::DdprpBloomBrightPass), a_rView);
    m_oDofBloc.Build(a_rView, *this, m_pForwardLayer, pDepth);

    // 7. The final compositing: depth of field, then glow.
    m_pFinalLayer = oAddPostFxLayer(*this, "Final Compositing", oETextureFormat::RGBA8);
    m_pFinalLayer->CreateScaledOutput(a_rView, 1.0f, oGetGlobalShaderRef(oEGlobalShader::DdprpFinalCompositing));
    if (oCPostFxRenderLayer* pDof = m_oDofBloc.GetOutputLayer())
        m_pFinalLayer->AddDependency(pDof);
    if (oCPostFxRenderLayer* pGlow = m_oBloomBloc.GetOutputLayer())
        m_pFinalLayer->AddDependency(pGlow);

    // 8. The copy into the view's target (the window's frame buffer when the
    // view has none): the root.
    m_pCopyLayer = oAddPostFxLayer(*this, "Copy PostFx", oETextureFormat::RGBA8);
    m_pCopyLayer->SetShader(oGetGlobalShaderRef(oEGlobalShader::DdprpCopy));
    m_pCopyLayer->SetSizeScale(1.0f);
    m_pCopyLayer->m_rRenderTarget.Assign(a_rView.GetRenderTarget());
    m_pCopyLayer->AddDependency(m_pFinalLayer);
    // No other layer depends on the root, so it is marked as in use explicitly.
    m_pCopyLayer->m_bInUse = true;
    // Records the size the graph was built for, so OnBeforeDraw does no resize work until the size
    // differs.
    m_oSizedFor = oGetLayerTargetSize(m_pGeometryLayer);
}

void oCDefaultDeferredPBRRenderPipeline::Init()
{
    // The flag prevents a second binding of the same holders, and the build check guards the
    // compositing and final layers, which are dereferenced below.
    if (m_bInitialised || !IsBuilt())
        return;
    m_bInitialised = true;
    oCShaderParamSet& rPipeline = GetParameters();
    // The matrices and near/far pairs bound here and below are starting values, which SetCamera
    // overwrites once it is given a camera.
    m_oViewMatrix.Bind(rPipeline, oCHashId("g_ViewMat"), oCMatrix4());
    m_oViewProjMatrix.Bind(rPipeline, oCHashId("g_ViewProjMat"), oCMatrix4());
    m_oCameraNearFar.Bind(rPipeline, oCHashId("g_cameraNearFar"), oCVec2(0.1f, 500.0f));

    oCShaderParamSet& rCompositing = m_pCompositingLayer->GetPixelParams();
    m_oInvViewProj.Bind(rCompositing, oCHashId("l_InvViewProj"), oCMatrix4());
    m_oLightingNearFar.Bind(rCompositing, oCHashId("l_CameraNearFar"), oCVec2(1.0f, 1000.0f));
    // Both mixes start at 0 and get their real values when ApplySettings receives the matching
    // records.
    m_oSsgiMix.Bind(rCompositing, oCHashId("l_SsgiMix"), 0.0f);
    m_oSsaoMix.Bind(rCompositing, oCHashId("l_SsaoMix"), 0.0f);
    m_oDepthFog.Bind(rCompositing);
    m_oHeightFog.Bind(rCompositing);

    // The order in which ApplySettings reaches the blocs.
    m_oSsaoBloc.CreateParams();
    AddBloc(&m_oSsaoBloc);
    m_oSsgiBloc.CreateParams();
    AddBloc(&m_oSsgiBloc);
    m_oBloomBloc.CreateParams();
    AddBloc(&m_oBloomBloc);
    m_oDofBloc.CreateParams();
    AddBloc(&m_oDofBloc);

    oCShaderParamSet& rFinal = m_pFinalLayer->GetPixelParams();
    m_oGammaFactor.Bind(rFinal, oCHashId("s_GammaFactor"), DefaultGamma);
    m_oGlowMix.Bind(rFinal, oCHashId("s_GlowMix"), 0.0f);
    // The default table may not be loaded yet. The holder is then bound without a texture, and a
    // grading record with a working table supplies one later.
    m_pDefaultColorGrading.Assign(oCColorGradingSettings::GetDefaultTable());
    m_oColorGrading.Bind(rFinal, oCHashId("s_ColorGrading"), m_pDefaultColorGrading);
}

void oCDefaultDeferredPBRRenderPipeline::Release()
{
    // The destructor calls this as well, so a pipeline that was already released returns here.
    if (!m_bInitialised)
        return;
    m_bInitialised = false;
    oCShaderParamSet& rPipeline = GetParameters();
    oReleaseHolder(rPipeline, m_oViewMatrix);
    oReleaseHolder(rPipeline, m_oViewProjMatrix);
    oReleaseHolder(rPipeline, m_oCameraNearFar);

    // Holders have to be released from the set they were bound to, so this dereferences the
    // compositing layer and, further down, the final layer. Calling it after the layers are gone
    // would read freed objects.
    oCShaderParamSet& rCompositing = m_pCompositingLayer->GetPixelParams();
    oReleaseHolder(rCompositing, m_oInvViewProj);
    oReleaseHolder(rCompositing, m_oLightingNearFar);
    oReleaseHolder(rCompositing, m_oSsgiMix);
    oReleaseHolder(rCompositing, m_oSsaoMix);
    m_oDepthFog.Unbind(rCompositing);
    m_oHeightFog.Unbind(rCompositing);

    m_oSsaoBloc.ReleaseParams();
    RemoveBloc(&m_oSsaoBloc);
    m_oSsgiBloc.ReleaseParams();
    RemoveBloc(&m_oSsgiBloc);
    m_oBloomBloc.ReleaseParams();
    RemoveBloc(&m_oBloomBloc);
    m_oDofBloc.ReleaseParams();
    RemoveBloc(&m_oDofBloc);

    oCShaderParamSet& rFinal = m_pFinalLayer->GetPixelParams();
    oReleaseHolder(rFinal, m_oGammaFactor);
    oReleaseHolder(rFinal, m_oGlowMix);
    oReleaseHolder(rFinal, m_oColorGrading);
    m_pDefaultColorGrading.Release();
}

void oCDefaultDeferredPBRRenderPipeline::ApplySettings(oIRenderPipelineSettings& a_rSettings)
{
    // The blocs first.
    oCRenderPipeline::ApplySettings(a_rSettings);
    // The record's class picks the branch, and only values held by the pipeline itself or its
    // forward layer are set here. The depth of field record has no branch, since the base call
    // above is all it gets.
    if (auto* pGrading = dynamic_cast<oCColorGradingSettings*>(&a_rSettings))
    {
        // A record without a working table (the default one not loaded)
        // leaves the table that is bound.
        if (oCTexture* pTable = pGrading->GetWorkingTable())
            m_oColorGrading.SetValue(oDefaultDeferredPbrImpl::Held(pTable));
    }
    else if (auto* pBloom = dynamic_cast<oCBloomRenderBlocSettings*>(&a_rSettings))
        m_oGlowMix.SetValue(pBloom->m_fGlowMix);
    else if (auto* pSsao = dynamic_cast<oCSsaoRenderBlocSettings*>(&a_rSettings))
        m_oSsaoMix.SetValue(pSsao->m_fMix);
    else if (auto* pSsgi = dynamic_cast<oCSsgiRenderBlocSettings*>(&a_rSettings))
        m_oSsgiMix.SetValue(pSsgi->m_fMix);
    else if (auto* pDepthFog = dynamic_cast<oCDepthFogSettings*>(&a_rSettings))
    {
        m_oDepthFog.Apply(*pDepthFog);
        // Fog is needed in two places: the compositing applies it to the deferred image, while
        // forward objects are drawn after that and so get the same colour and distances through
        // their layer.
        if (m_pForwardLayer != nullptr)
        {
            const oCColor& rColor = pDepthFog->m_oValues.m_cColor;
            m_pForwardLayer->m_v4FogColor = oCVec4(rColor.m_fR, rColor.m_fG, rColor.m_fB, rColor.m_fA);
            m_pForwardLayer->m_fFogStart = pDepthFog->GetStartDistance();
            m_pForwardLayer->m_fFogEnd = pDepthFog->GetEndDistance();
            m_pForwardLayer->m_bFogEnabled = pDepthFog->GetActive();
        }
    }
    else if (auto* pHeightFog = dynamic_cast<oCHeightFogSettings*>(&a_rSettings))
        m_oHeightFog.Apply(*pHeightFog);
}

void oCDefaultDeferredPBRRenderPipeline::CollectSettingsClasses(oCTVector<oIMetaClass*>& a_rvClasses)
{
    // These are the records ApplySettings can make use of, in a branch of its own or, for the
    // depth of field, through the base call.
    a_rvClasses.Add(oCBloomRenderBlocSettings::GetStaticMetaClass());
    a_rvClasses.Add(oCSsaoRenderBlocSettings::GetStaticMetaClass());
    a_rvClasses.Add(oCSsgiRenderBlocSettings::GetStaticMetaClass());
    a_rvClasses.Add(oCDepthFogSettings::GetStaticMetaClass());
    a_rvClasses.Add(oCHeightFogSettings::GetStaticMetaClass());
    a_rvClasses.Add(oCDof2RenderBlocSettings::GetStaticMetaClass());
    a_rvClasses.Add(oCColorGradingSettings::GetStaticMetaClass());
}

void oCDefaultDeferredPBRRenderPipeline::SetSceneGraph(oCSceneGraph* a_pScene)
{
    // The comparison avoids setting a scene the layer already has, and the null checks make a call
    // before BuildLayers do nothing. Only these three layers draw scene content; the others work
    // on textures.
    if (m_pGeometryLayer != nullptr && m_pGeometryLayer->GetSceneGraph() != a_pScene)
        m_pGeometryLayer->SetSceneGraph(a_pScene);
    if (m_pLightsLayer != nullptr && m_pLightsLayer->GetSceneGraph() != a_pScene)
        m_pLightsLayer->SetSceneGraph(a_pScene);
    if (m_pForwardLayer != nullptr && m_pForwardLayer->GetSceneGraph() != a_pScene)
        m_pForwardLayer->SetSceneGraph(a_pScene);
}

void oCDefaultDeferredPBRRenderPipeline::SetCamera(oCCamera* a_pCamera)
{
    if (!IsBuilt())
        return;
    m_pGeometryLayer->SetCamera(a_pCamera);
    m_pLightsLayer->SetCamera(a_pCamera);
    m_pForwardLayer->SetCamera(a_pCamera);
    // Kept so that OnBeforeDraw can repeat this call after a resize. Null is stored too: the
    // layers then have no camera, and the holders keep their last matrices.
    m_pCamera = a_pCamera;
    if (a_pCamera == nullptr)
        return;
    // The projection depends on the target's proportions, so the size comes from the geometry
    // layer's target and the matrices go stale when it changes.
    const oCUInt2 oSize = oGetLayerTargetSize(m_pGeometryLayer);
    oCMatrix4 m4View, m4ViewProj, m4InvViewProj;
    a_pCamera->GetWorldToViewMatrix(m4View);
    a_pCamera->GetViewProjection(oSize, m4ViewProj);
    a_pCamera->GetInverseViewProjection(oSize, m4InvViewProj);
    m_oViewMatrix.SetValue(m4View);
    m_oViewProjMatrix.SetValue(m4ViewProj);
    m_oInvViewProj.SetValue(m4InvViewProj);
    // The same pair goes to two holders because the pipeline's set and the compositing shader's
    // set name it differently, "g_cameraNearFar" and "l_CameraNearFar".
    const oCVec2 v2NearFar(a_pCamera->m_fNear, a_pCamera->m_fFar);
    m_oCameraNearFar.SetValue(v2NearFar);
    m_oLightingNearFar.SetValue(v2NearFar);
    m_oSsaoBloc.SetCamera(*a_pCamera);
    m_oSsgiBloc.SetCamera(*a_pCamera);
    m_oBloomBloc.SetCamera(*a_pCamera);
    m_oDofBloc.SetCamera(*a_pCamera);
}

void oCDefaultDeferredPBRRenderPipeline::OnBeforeDraw()
{
    if (!IsBuilt())
        return;
    const oCUInt2 oSize = oGetLayerTargetSize(m_pGeometryLayer);
    if (oSize == m_oSizedFor)
        return;
    // Recorded before the bloom check, so a minimised size counts as handled and the restored size
    // is seen as a change again.
    m_oSizedFor = oSize;
    const oCUInt2 oBloomSize = ComputeBloomWorkingSize(oSize);
    // A size with a zero side gives 0 x 0, and the bloom then keeps its last levels. Going from
    // 1920 x 1080 to 1920 x 0 and back resizes them only on the way back.
    if (oBloomSize.m_uY != 0)
    {
        m_oBloomBloc.m_uReferenceWidth = oBloomSize.m_uX;
        m_oBloomBloc.m_uReferenceHeight = oBloomSize.m_uY;
        m_oBloomBloc.ResizeLevels(oBloomSize, oSize);
    }
    // The view-projection matrix and its inverse were computed for the old size, so the stored
    // camera is applied again.
    if (m_pCamera != nullptr)
        SetCamera(m_pCamera);
}

const oCTResourcePtr<oCTexture>& oCDefaultDeferredPBRRenderPipeline::GetOutputTexture()
{
    // The method returns a reference, so the fallback has to be a member that outlives the call; a
    // local empty pointer would dangle.
    if (m_pFinalLayer != nullptr && m_pFinalLayer->GetRenderTarget() != nullptr)
        return m_pFinalLayer->GetRenderTarget()->m_rColor[0];
    return m_pNoOutput;
}
