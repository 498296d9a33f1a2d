/*
 * Assembles the deferred look as a chain of layers that read the textures of earlier ones, from
 * the geometry buffer through lights, occlusion and compositing to the forward passes, bloom and
 * the final image. BuildRemaster has to come first: the layer pointers are null until then, and
 * CreateParams, ReleaseParams and UpdateRemaster return at once without them. CreateParams binds
 * the shader parameters, UpdateRemaster writes the camera values into them, and ApplySettings
 * routes settings records into the same holders. ReleaseParams undoes the binding but keeps the
 * layers, so CreateParams can run again.
 */
#include "Game/World/Render/oCQ1RemasterRenderBlock.h"

#include "Kernel/Hash/oCHashId.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/Render/Pipeline/oCColorGradingSettings.h"
#include "Engine/Render/Pipeline/oCDeferredPbrLightsRenderLayer.h"
#include "Engine/Render/Pipeline/oCGfxView.h"
#include "Engine/Render/Pipeline/oCViewRenderLayer.h"
#include "Engine/Render/Pipeline/oRenderBlocSettings.h"
#include "Game/World/Render/oQ1LookSettings.h"
#include "Game/World/Render/oQ1PbrLightTypeMaterials.h"
#include "Game/World/Render/oQ1RenderLayerBuilders.h"

#include <typeinfo>

namespace oQ1RemasterImpl
{
// Wraps a bare texture pointer in the resource pointer that texture parameters take as their
// value.
oCTResourcePtr<oCTexture> Held(oCTexture* a_pTexture)
{
    oCTResourcePtr<oCTexture> rTexture;
    rTexture.Assign(a_pTexture);
    return rTexture;
}

// A null parameter is skipped, so a light material without one of these inputs can go through the
// same installation as the others.
void BindTexture(oCTextureShaderParam* a_pParam, oCTexture* a_pTexture)
{
    if (a_pParam != nullptr)
        a_pParam->SetValue(Held(a_pTexture));
}

// A remaster light kind, set up, bound to the geometry buffer and
// installed (the layer destroys the default it replaces).
template<class TMaterial>
void InstallLightMaterial(oCDeferredPbrLightsRenderLayer& a_rLayer, const oCRenderTarget& a_rGBuffer,
                          oCTexture* a_pAlbedo, std::uint32_t a_uKind)
{
    // The program is set up before the parameter pointers are read. A pointer that is still null
    // afterwards is passed over by BindTexture without any message.
    TMaterial* pMaterial = new TMaterial();
    pMaterial->SetupProgram();
    // The albedo parameter receives the texture handed in by the caller, not colour 0 of the
    // geometry buffer. The base colour joins the image later, as input 2 of the compositing.
    BindTexture(pMaterial->m_pAlbedo, a_pAlbedo);
    BindTexture(pMaterial->m_pSpec, a_rGBuffer.m_rColor[1].Get());
    BindTexture(pMaterial->m_pNormals, a_rGBuffer.m_rColor[2].Get());
    BindTexture(pMaterial->m_pRawDepth, a_rGBuffer.GetDepthTexture());
    // The material now belongs to the layer under this light kind; nothing here keeps or deletes
    // it.
    a_rLayer.SetDefaultMaterial(pMaterial, a_uKind);
}

oCVec4 ToVec4(const oCColor& a_rColor)
{
    return oCVec4(a_rColor.m_fR, a_rColor.m_fG, a_rColor.m_fB, a_rColor.m_fA);
}

void ResolveShaderTexture(oCTResourceRef<oCTexture>& a_rRef, const char* a_pPath)
{
    // A reference that already holds a texture is left as it is, so repeated calls cost nothing.
    // If resolving failed, the resource is still null and the next call tries again.
    if (a_rRef.GetResource() != nullptr)
        return;
    a_rRef.Set(oSStringRef("shaders"), oSStringRef(a_pPath));
    a_rRef.Resolve();
}
} // namespace oQ1RemasterImpl

void oCQ1RemasterRenderBlock::BuildRemaster(const oCGfxView& a_rView, oCRenderPipeline& a_rPipeline,
                                            oCViewRenderLayer& a_rExtraction)
{
    using namespace oQ1RemasterImpl;
    // The base layer is the first object made below, so its pointer stands for the whole chain: a
    // second call adds no duplicate layers.
    if (m_pBaseLayer != nullptr)
        return;

    // 1. The geometry buffer, lit by nothing, sharing the extraction's
    // lights (the light layer reads this frame's shadow maps there).
    m_pBaseLayer = new oCViewRenderLayer("Remaster Base");
    m_pBaseLayer->m_bNoShadowPool = true;
    a_rPipeline.AddLayer(m_pBaseLayer);
    m_pBaseLayer->AddOpaquePass();
    m_pBaseLayer->m_bFinalizeDepth = true;
    m_pBaseLayer->m_bLightsEnabled = false;
    m_pBaseLayer->m_bCollectLights = true;
    m_pBaseLayer->m_bShadowMaterials = true;
    m_pBaseLayer->SetSizeScale(1.0f);
    m_pBaseLayer->CreateGBufferRenderTarget(a_rView, oETextureFormat::RGBA12, oETextureFormat::RGBA8,
                                            oETextureFormat::RGBA16F);
    m_pBaseLayer->AddDependency(&a_rExtraction);
    oCRenderTarget* pGBuffer = m_pBaseLayer->GetRenderTarget();
    // This one depth texture is shared down the chain: the lights, occlusion, indirect light,
    // forward layer and depth of field all receive it, and shaders can reach it as g_OpaqueDepth.
    oCTexture* pDepth = oGetLayerDepthTexture(m_pBaseLayer);
    m_oOpaqueDepth.Bind(a_rPipeline.GetParameters(), oCHashId("g_OpaqueDepth"), Held(pDepth));

    // 2. The albedo every light kind and the compositing read.
    ResolveShaderTexture(m_rHdr, "HDR_L_0.png");

    // 3. The lights with the remaster kinds.
    m_pLightLayer = new oCDeferredPbrLightsRenderLayer("Deferred Light Layer");
    a_rPipeline.AddLayer(m_pLightLayer);
    m_pLightLayer->SetSizeScale(1.0f);
    m_pLightLayer->SetupRenderTarget(pGBuffer, pDepth);
    // The light layer finds its shadow maps through the base layer, which in turn takes them from
    // the extraction.
    m_pLightLayer->m_pShadowViewLayer = m_pBaseLayer;
    // Without a geometry buffer there are no textures to bind, so the remaster kinds are not
    // installed and the layer keeps its default materials.
    if (pGBuffer != nullptr)
    {
        oCTexture* pHdr = m_rHdr.GetResource();
        using L = oCDeferredPbrLightsRenderLayer;
        InstallLightMaterial<oCQ1PbrDirLightTypeMaterial>(*m_pLightLayer, *pGBuffer, pHdr, L::KindDirectional);
        InstallLightMaterial<oCQ1PbrOmniLightTypeMaterial>(*m_pLightLayer, *pGBuffer, pHdr, L::KindOmni);
        InstallLightMaterial<oCQ1PbrSpotLightTypeMaterial>(*m_pLightLayer, *pGBuffer, pHdr, L::KindSpot);
        InstallLightMaterial<oCQ1PbrAmbLightTypeMaterial>(*m_pLightLayer, *pGBuffer, pHdr, L::KindAmbient);
    }
    m_pLightLayer->AddDependency(m_pBaseLayer);

    // 4, 5. Occlusion from depth and normals; indirect light from depth,
    // normals, the lit scene and the base colour.
    oSSsaoBuildDesc oSsao(pDepth);
    oSsao.m_oOcclusionShader = oQ1ShaderRef("PostProcess\\Q1_SsaoFx_RawN.px.ot");
    oSsao.m_oBlurShader = oQ1ShaderRef("PostProcess\\Q1_SsaoBlurFx_RawN.px.ot");
    // The second input is colour 2 of the geometry buffer, the same texture the light materials
    // read as normals.
    oSsao.m_bUseSecondInput = true;
    oSsao.m_pSecondInput.Assign(oGetLayerColorTexture(m_pBaseLayer, 2));
    // Half the view in both directions: a view of 1920 by 1080 computes occlusion at 960 by 540.
    oSsao.m_fSizeFactor = 0.5f;
    m_oSsaoBloc.Build(a_rView, a_rPipeline, m_pBaseLayer, oSsao);

    oSSsgiBuildDesc oSsgi(pDepth);
    oSsgi.m_oRayShader = oQ1ShaderRef("PostProcess\\Q1_SsgiRayFx_RawN.px.ot");
    oSsgi.m_oTemporalFilterShader = oQ1ShaderRef("PostProcess\\Q1_SsgiTemporalFilteringFx_RawN.px.ot");
    oSsgi.m_oHistoryShader = oQ1ShaderRef("PostProcess\\Q1_SsgiHistory.px.ot");
    oSsgi.m_oBlurShader = oQ1ShaderRef("PostProcess\\Q1_EdgeAware_Directional_Gaussian_Blur.px.ot");
    // The depth goes in through the descriptor's constructor, so the inputs set here start at 1:
    // normals, then the lit scene, then the base colour.
    oSsgi.m_apInputs[1].Assign(oGetLayerColorTexture(m_pBaseLayer, 2));
    oSsgi.m_apInputs[2].Assign(oGetLayerColorTexture(m_pLightLayer, 0));
    oSsgi.m_apInputs[3].Assign(oGetLayerColorTexture(m_pBaseLayer, 0));
    oSsgi.m_fSizeFactor = 0.5f;
    // This bloc hangs on the light layer, where the occlusion hangs on the base, because its input
    // 2 is the lit result.
    m_oSsgiBloc.Build(a_rView, a_rPipeline, m_pLightLayer, oSsgi);

    // 6. The compositing. Input 5, where indirect light could go, stays
    // unbound: no look draws the indirect-light chain.
    m_pCompositingLayer = oAddPostFxLayer(a_rPipeline, "Deferred Compositing", oETextureFormat::RGBA16F);
    m_pCompositingLayer->CreateScaledOutput(a_rView, 1.0f, oQ1ShaderRef("Q1_DeferredCompositing.px.ot"));
    m_pCompositingLayer->m_bUseDepthInputs = true;
    m_pCompositingLayer->AddDependency(m_pLightLayer);
    // Input 4 below reads the occlusion. Without this dependency nothing would place the occlusion
    // ahead of the compositing in the layer order.
    if (oCPostFxRenderLayer* pAo = m_oSsaoBloc.GetOutputLayer())
        m_pCompositingLayer->AddDependency(pAo);
    // The slot numbers are a contract with the compositing shader: 0 and 1 are the two light
    // textures, 2 the base colour, 3 the HDR_L_0.png texture and 4 the occlusion. Moving one here
    // means changing the shader too.
    m_pCompositingLayer->SetColorInput(0, oGetLayerColorTexture(m_pLightLayer, 0));
    m_pCompositingLayer->SetColorInput(1, oGetLayerColorTexture(m_pLightLayer, 1));
    m_pCompositingLayer->SetColorInput(2, oGetLayerColorTexture(m_pBaseLayer, 0));
    m_pCompositingLayer->SetColorInput(3, m_rHdr.GetResource());
    m_pCompositingLayer->SetColorInput(4, oGetLayerColorTexture(m_oSsaoBloc.GetOutputLayer()));

    // 7. Blended and special materials over the compositing, lit by the
    // extraction's lights.
    m_pForwardLayer = new oCViewRenderLayer("Remaster Forward");
    m_pForwardLayer->m_bNoShadowPool = true;
    a_rPipeline.AddLayer(m_pForwardLayer);
    m_pForwardLayer->SetSizeScale(1.0f);
    // The forward passes draw straight into the compositing's own texture and test against the
    // geometry depth. That is why both clears are off: clearing colour would wipe the lit image,
    // and clearing depth would let blended surfaces show through walls.
    m_pForwardLayer->SetRenderTargetTextures(m_pCompositingLayer->GetOutputTexture(), pDepth);
    m_pForwardLayer->m_bNoColorClear = true;
    m_pForwardLayer->m_bNoDepthClear = true;
    m_pForwardLayer->m_bCollectLights = true;
    m_pForwardLayer->AddOpaquePass();
    m_pForwardLayer->AddTransparentPass()->SetName("SkyPotion");
    m_pForwardLayer->AddTransparentPass()->SetName("SkyTwister");
    m_pForwardLayer->AddTransparentPass();
    m_pForwardLayer->AddTransparentPass()->SetName("Coins");
    m_pForwardLayer->AddAdditivePass();
    // Added last: with a depth-equal test it lands only on pixels where the same depth has already
    // been written.
    oCAutoMaterialRenderPass* pOnTop = m_pForwardLayer->AddOpaquePass();
    pOnTop->SetName("On Top Forward");
    pOnTop->m_oRenderState.m_uDepthFunction = 5;
    pOnTop->SetBlendMode(2);
    m_pForwardLayer->AddDependency(m_pCompositingLayer);

    // 8. Both view layers are fed by the extraction's walk.
    oShareSceneWalk(*m_pBaseLayer, a_rExtraction, true);
    oShareSceneWalk(*m_pForwardLayer, a_rExtraction, false);

    // 9. Bloom from a working height of 540 keeping the view's aspect.
    const oCUInt2 oSize = a_rView.GetSize();
    m_oBloomBloc.m_uReferenceHeight = BloomWorkingHeight;
    // The width follows the view's aspect: 1920 by 1080 gives 1920 * 540 / 1080 = 960, and 3440 by
    // 1440 gives 1290. The product is taken in 64 bits so it cannot wrap, and a view of zero
    // height yields 0 instead of a division by zero.
    m_oBloomBloc.m_uReferenceWidth =
        oSize.m_uY != 0 ? std::uint32_t(std::uint64_t(oSize.m_uX) * BloomWorkingHeight / oSize.m_uY) : 0u;
    m_oBloomBloc.m_uMaxLevels = 3;
    m_oBloomBloc.Build(a_rPipeline, m_pForwardLayer, oQ1ShaderRef("PostProcess\\Q1_16bBloomBrightPass.px.ot"), a_rView,
                       oETextureFormat::RGBA16F, false);

    // 10. The depth of field; its composite also waits for bloom.
    m_oDofBloc.Build(a_rView, a_rPipeline, m_pForwardLayer, pDepth);
    if (oCPostFxRenderLayer* pDof = m_oDofBloc.GetOutputLayer())
        if (oCPostFxRenderLayer* pBloom = m_oBloomBloc.GetOutputLayer())
            pDof->AddDependency(pBloom);

    // 11. The output: input 0 the forward image, 1 bloom, depth 0 the
    // geometry depth.
    m_pFinalLayer = oAddPostFxLayer(a_rPipeline, "Final Compositing", oETextureFormat::RGBA8);
    m_pFinalLayer->CreateScaledOutput(a_rView, 1.0f, oQ1ShaderRef("Q1_FinalCompositing.px.ot"));
    m_pFinalLayer->m_bUseDepthInputs = true;
    m_pFinalLayer->AddDependency(m_pForwardLayer);
    if (oCPostFxRenderLayer* pBloom = m_oBloomBloc.GetOutputLayer())
        m_pFinalLayer->AddDependency(pBloom);
}

void oCQ1RemasterRenderBlock::CreateParams(oCRenderPipeline& a_rPipeline)
{
    using namespace oQ1RemasterImpl;
    // The final layer is the last one BuildRemaster makes, so a non-null pointer means the other
    // layers used below exist as well.
    if (m_pFinalLayer == nullptr)
        return;
    a_rPipeline.AddBloc(this);
    ResolveShaderTexture(m_rEnvIrradiance, oCQ1AmbientSettings::DefaultIrradianceMap);
    ResolveShaderTexture(m_rEnvRadiance, oCQ1AmbientSettings::DefaultRadianceMap);

    oCShaderParamSet& rCompositing = m_pCompositingLayer->GetPixelParams();
    m_oInvViewProj.Bind(rCompositing, oCHashId("l_InvViewProj"), oCMatrix4());
    // The range of 1 to 1000 is only a starting value; UpdateRemaster replaces it with the
    // camera's own near and far.
    m_oCameraNearFar.Bind(rCompositing, oCHashId("l_CameraNearFar"), oCVec2(1.0f, 1000.0f));
    // Both mixes start at 0 and stay there until ApplySettings receives a record of their class.
    m_oSsgiMix.Bind(rCompositing, oCHashId("l_SsgiMix"), 0.0f);
    m_oSsaoMix.Bind(rCompositing, oCHashId("l_SsaoMix"), 0.0f);
    m_oFog.Create(rCompositing);
    // The sky parameters go into the pipeline's set, not into that of a single layer, and have to
    // be released from that same set.
    m_oSky.Create(a_rPipeline.GetParameters());
    // A restart after ReleaseParams needs the opaque depth again.
    if (m_oOpaqueDepth.m_pParam == nullptr)
        m_oOpaqueDepth.Bind(a_rPipeline.GetParameters(), oCHashId("g_OpaqueDepth"),
                            Held(oGetLayerDepthTexture(m_pBaseLayer)));

    // Each effect bloc makes its parameters before it joins the list, so nothing reaches it
    // through the list while its holders are still unbound.
    m_oSsaoBloc.CreateParams();
    a_rPipeline.AddBloc(&m_oSsaoBloc);
    m_oSsgiBloc.CreateParams();
    a_rPipeline.AddBloc(&m_oSsgiBloc);
    m_oBloomBloc.CreateParams();
    a_rPipeline.AddBloc(&m_oBloomBloc);
    m_oDofBloc.CreateParams();
    a_rPipeline.AddBloc(&m_oDofBloc);

    oCShaderParamSet& rFinal = m_pFinalLayer->GetPixelParams();
    m_oGammaFactor.Bind(rFinal, oCHashId("s_GammaFactor"), 1.0f);
    m_oGlowMix.Bind(rFinal, oCHashId("s_GlowMix"), 0.0f);
    // This table is the default grading; a colour-grading record with a working table replaces it
    // in ApplySettings.
    ResolveShaderTexture(m_rColorGradingTable, "RGBTable16x1.png");
    m_oColorGrading.Bind(rFinal, oCHashId("s_ColorGrading"), Held(m_rColorGradingTable.GetResource()));
}

void oCQ1RemasterRenderBlock::ReleaseParams(oCRenderPipeline& a_rPipeline)
{
    if (m_pFinalLayer == nullptr)
        return;
    // Taken off the list before its holders are released, so no settings record arrives through
    // the list at a holder that is already gone.
    a_rPipeline.RemoveBloc(this);
    // Each holder is handed back to the set it was bound in: the compositing's, the pipeline's or
    // the final layer's.
    oCShaderParamSet& rCompositing = m_pCompositingLayer->GetPixelParams();
    oReleaseHolder(rCompositing, m_oInvViewProj);
    oReleaseHolder(rCompositing, m_oCameraNearFar);
    oReleaseHolder(rCompositing, m_oSsgiMix);
    oReleaseHolder(rCompositing, m_oSsaoMix);
    m_oFog.Release(rCompositing);
    m_oSky.Release(a_rPipeline.GetParameters());
    // BuildRemaster bound this one, but it is released here with the rest. Since the build does
    // not run twice, CreateParams has to bind it again on a restart.
    oReleaseHolder(a_rPipeline.GetParameters(), m_oOpaqueDepth);

    m_oSsaoBloc.ReleaseParams();
    a_rPipeline.RemoveBloc(&m_oSsaoBloc);
    m_oSsgiBloc.ReleaseParams();
    a_rPipeline.RemoveBloc(&m_oSsgiBloc);
    m_oBloomBloc.ReleaseParams();
    a_rPipeline.RemoveBloc(&m_oBloomBloc);
    m_oDofBloc.ReleaseParams();
    a_rPipeline.RemoveBloc(&m_oDofBloc);

    oCShaderParamSet& rFinal = m_pFinalLayer->GetPixelParams();
    oReleaseHolder(rFinal, m_oGammaFactor);
    oReleaseHolder(rFinal, m_oGlowMix);
    oReleaseHolder(rFinal, m_oColorGrading);
    // Only the environment maps are let go, and CreateParams resolves them again. The grading
    // table and HDR_L_0.png keep their resources.
    m_rEnvIrradiance.ReleaseResource();
    m_rEnvRadiance.ReleaseResource();
}

void oCQ1RemasterRenderBlock::UpdateRemaster(const oCCamera& a_rCamera)
{
    if (m_pBaseLayer == nullptr)
        return;
    // The projection depends on the target's size, so the size is taken from the layer that drew
    // the geometry depth.
    const oCUInt2 oSize = oGetLayerTargetSize(m_pBaseLayer);
    oCMatrix4 m4InvViewProj;
    a_rCamera.GetInverseViewProjection(oSize, m4InvViewProj);
    m_oInvViewProj.SetValue(m4InvViewProj);
    m_oCameraNearFar.SetValue(oCVec2(a_rCamera.m_fNear, a_rCamera.m_fFar));
    m_oSsaoBloc.SetCamera(a_rCamera);
    m_oSsgiBloc.SetCamera(a_rCamera);
    m_oBloomBloc.SetCamera(a_rCamera);
    m_oDofBloc.SetCamera(a_rCamera);
}

void oCQ1RemasterRenderBlock::ApplySettings(oIRenderPipelineSettings& a_rSettings)
{
    using namespace oQ1RemasterImpl;
    // The branches exclude one another, so a record is handled by the first class it matches. The
    // casts also accept classes derived from the one they name.
    if (auto* pGrading = dynamic_cast<oCColorGradingSettings*>(&a_rSettings))
    {
        // A record without a working table leaves the table bound.
        if (oCTexture* pTable = pGrading->GetWorkingTable())
            m_oColorGrading.SetValue(Held(pTable));
    }
    else if (auto* pBloom = dynamic_cast<oCBloomRenderBlocSettings*>(&a_rSettings))
        m_oGlowMix.SetValue(pBloom->m_fGlowMix);
    else if (auto* pSsao = dynamic_cast<oCSsaoRenderBlocSettings*>(&a_rSettings))
        m_oSsaoMix.SetValue(pSsao->m_fMix);
    else if (auto* pSsgi = dynamic_cast<oCSsgiRenderBlocSettings*>(&a_rSettings))
        m_oSsgiMix.SetValue(pSsgi->m_fMix);
    else if (auto* pFog = dynamic_cast<oCQ1FogSettings*>(&a_rSettings))
    {
        // Fog is applied in two places. The holder serves the compositing, which covers the
        // deferred surfaces; the forward layer draws afterwards and needs its own copy of colour
        // and distances. Both come from the same record, otherwise blended objects would fade
        // differently from the walls behind them.
        m_oFog.Apply(*pFog);
        if (m_pForwardLayer != nullptr)
        {
            m_pForwardLayer->m_v4FogColor = ToVec4(pFog->m_cColor);
            m_pForwardLayer->m_fFogStart = pFog->m_fNearDistance;
            m_pForwardLayer->m_fFogEnd = pFog->m_fFarDistance;
            m_pForwardLayer->m_bFogEnabled = true;
        }
    }
    else if (typeid(a_rSettings) == typeid(oCQ1RemasterSkySettings))
    {
        // The exact type was compared above, so this static cast holds, and a record of a derived
        // class does not get here.
        const auto& rSky = static_cast<const oCQ1RemasterSkySettings&>(a_rSettings);
        // Apply works on a temporary copy, which keeps the caller's record unchanged.
        m_oSky.Apply(oCQ1RemasterSkySettings(rSky));
        // The speed is stored on the bloc instead of in a shader parameter, because it is used to
        // advance m_fCloudPhase from outside.
        m_fCloudSpeed = rSky.m_fCloudSpeed;
    }
}

void oCQ1RemasterRenderBlock::Enable()
{
    // The flag is recorded even before the build; the layer's own flag follows only if the layer
    // exists.
    m_bEnabled = true;
    if (m_pBaseLayer != nullptr)
        m_pBaseLayer->m_bEnabled = true;
}

void oCQ1RemasterRenderBlock::Disable()
{
    // Only the base layer is switched; the layers after it keep their own flags.
    m_bEnabled = false;
    if (m_pBaseLayer != nullptr)
        m_pBaseLayer->m_bEnabled = false;
}
