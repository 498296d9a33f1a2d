/*
 * Wires three image effects into a render pipeline: two depth-of-field chains and a screen
 * distortion. For each one, Build creates the layers and links them through dependencies and
 * texture inputs. CreateParams then binds the shader parameter holders to the pixel parameter sets
 * of those layers, and the later setters write through the holders or straight to the layers.
 * Build therefore has to come first and CreateParams second; while the layer pointer they test is
 * null, CreateParams and ReleaseParams return without doing anything. A holder must be released
 * from the same set it was bound to.
 */
#include "Engine/Render/Pipeline/oCDofRenderBlocs.h"

#include "Engine/Camera/oCCamera.h"
#include "Engine/Render/Pipeline/oCGfxView.h"
#include "Engine/Render/Pipeline/oCMaterialRenderPass.h"
#include "Engine/Render/Pipeline/oCViewRenderLayer.h"
#include "Engine/Render/Resources/Shaders/oShaderGlobalRefs.h"

#include <cmath>

namespace oDofBlocImpl
{
// Shared by the info, mask and blur layers of the second form, so the three clear to one value.
// The composite keeps running when they are off and then reads the blur layer's cleared image.
const oCColor kcNeutral(0.5f, 0.5f, 0.5f, 0.0f);
} // namespace oDofBlocImpl

// Turns a pair of planes into the factor that scales a distance between them to 0..1. Callers pass
// the larger plane first to get a positive factor: far planes 200 and 100 give 0.01, near planes 0
// and -10 give 0.1. Swapped arguments give the same size with a negative sign.
float oDofNormalize(float a_fFar, float a_fNear)
{
    const float fRange = a_fFar - a_fNear;
    // Equal planes would divide by zero; a factor of 0 keeps infinity out of the shader
    // parameters.
    return fRange != 0.0f ? 1.0f / fRange : 0.0f;
}

// --- second form ----------------------------------------------------------------------

void oCDof2RenderBloc::Build(const oCGfxView& a_rView, oCRenderPipeline& a_rPipeline, oIRenderLayer* a_pInput,
                             oCTexture* a_pDepth)
{
    using oDofBlocImpl::kcNeutral;
    const oETextureFormat eRgba12 = oETextureFormat::RGBA12;
    m_pInfoLayer = oAddPostFxLayer(a_rPipeline, "Dof-InfoPass", eRgba12);
    m_pInfoLayer->SetClearColor(kcNeutral);
    m_pInfoLayer->CreateScaledOutput(a_rView, 1.0f, oGetGlobalShaderRef(oEGlobalShader::Dof2Info));
    m_pInfoLayer->AddDependency(a_pInput);
    m_pInfoLayer->SetColorInput(1, a_pDepth);
    m_pInfoLayer->m_bUseDepthInputs = true;

    m_pDepthLayer = oAddPostFxLayer(a_rPipeline, "Dof-Depth", oETextureFormat::RGBA16F);
    m_pDepthLayer->CreateScaledOutput(a_rView, 0.5f, oGetGlobalShaderRef(oEGlobalShader::Dof2Depth));
    m_pDepthLayer->AddDependency(a_pInput);
    m_pDepthLayer->SetColorInput(0, a_pDepth);
    // The composite's shader takes the blur amount from the information
    // image, not the depth copy (its input 3): the copy is not drawn.
    m_pDepthLayer->m_bUnread = true;

    m_pMaskLayer = oAddPostFxLayer(a_rPipeline, "Dof-MaskPass", eRgba12);
    m_pMaskLayer->SetClearColor(kcNeutral);
    // 0.0625 is 1/16 of the view in each direction, so a 1280 x 720 view gives a mask of 80 x 45.
    m_pMaskLayer->CreateScaledOutput(a_rView, 0.0625f, oGetGlobalShaderRef(oEGlobalShader::Dof2Mask));
    // SetCamera multiplies the mask's texel step by this, and building again puts it back to 1.
    m_fMaskScale = 1.0f;
    m_pMaskLayer->AddDependency(m_pInfoLayer);

    m_pBlurLayer = oAddPostFxLayer(a_rPipeline, "Dof Post Fx", eRgba12);
    m_pBlurLayer->SetClearColor(kcNeutral);
    m_pBlurLayer->CreateScaledOutput(a_rView, 0.5f, oGetGlobalShaderRef(oEGlobalShader::Dof2OnePass));
    m_pBlurLayer->AddDependency(m_pMaskLayer);
    // The blur depends directly on the mask only; the info layer is reached through the mask's own
    // dependency, so its image is finished before it is read here.
    m_pBlurLayer->SetColorInput(1, m_pInfoLayer->GetOutputTexture());
    m_pBlurLayer->SetColorInput(2, a_pDepth);

    m_pCompositeLayer = oAddPostFxLayer(a_rPipeline, "DoF composite", eRgba12);
    m_pCompositeLayer->CreateScaledOutput(a_rView, 1.0f, oGetGlobalShaderRef(oEGlobalShader::Dof2Composite));
    m_pCompositeLayer->AddDependency(m_pBlurLayer);
    m_pCompositeLayer->AddDependency(m_pDepthLayer);
    // The unblurred scene image goes in beside the blurred one, so the composite has both to
    // choose from at full size.
    m_pCompositeLayer->SetColorInput(1, oGetLayerColorTexture(a_pInput));
    m_pCompositeLayer->SetColorInput(2, a_pDepth);
    m_pCompositeLayer->SetColorInput(3, m_pDepthLayer->GetOutputTexture());

    // These images are read by layers of another size, for instance the 1/16 mask by the half-size
    // blur, so they are filtered between texels. The composite is not in the list and keeps its
    // own filter setting.
    for (oCPostFxRenderLayer* pLayer : {m_pInfoLayer, m_pDepthLayer, m_pMaskLayer, m_pBlurLayer})
        pLayer->SetOutputFilter(oETextureFilter::Bilinear);
}

void oCDof2RenderBloc::CreateParams()
{
    // Build sets all the layer pointers together, so this one test also covers the mask and blur
    // layers used further down.
    if (m_pInfoLayer == nullptr)
        return;
    oCShaderParamSet& rInfo = m_pInfoLayer->GetPixelParams();
    // The starting values agree with each other: 1 / (0 - -10) is the 0.1 bound as near factor,
    // and 1 / (200 - 100) the 0.01 bound as far factor. Change a plane here and its factor has to
    // change too. The near pair is also what ApplySettings produces for a near weight of 0.
    m_oNearBlurry.Bind(rInfo, oCHashId("g_fNearBlurryPlaneZ"), -10.0f);
    m_oNearSharp.Bind(rInfo, oCHashId("g_fNearSharpPlaneZ"), 0.0f);
    m_oFarSharp.Bind(rInfo, oCHashId("g_fFarSharpPlaneZ"), 100.0f);
    m_oFarBlurry.Bind(rInfo, oCHashId("g_fFarBlurryPlaneZ"), 200.0f);
    m_oNearFar.Bind(rInfo, oCHashId("v2NearFar"), oCVec2(1.0f, 100.0f));
    m_oNearNormalize.Bind(rInfo, oCHashId("g_fNearNormalize"), 0.1f);
    m_oFarNormalize.Bind(rInfo, oCHashId("g_fFarNormalize"), 0.01f);
    m_oMaskScreenSize.Bind(m_pMaskLayer->GetPixelParams(), oCHashId("v2ScreenSize"), oCVec2(1.0f, 1.0f));
    oCShaderParamSet& rBlur = m_pBlurLayer->GetPixelParams();
    m_oBlurScreenSize.Bind(rBlur, oCHashId("v2ScreenSize"), oCVec2(1.0f, 1.0f));
    m_oMaxBlurSize.Bind(rBlur, oCHashId("g_fMaxBlurSize"), 0.0f);
    m_oSpeed.Bind(rBlur, oCHashId("g_fSpeed"), 3.0f);
    m_oDebug.Bind(rBlur, oCHashId("g_bDebug"), false);
}

void oCDof2RenderBloc::ReleaseParams()
{
    if (m_pInfoLayer == nullptr)
        return;
    // Mirrors CreateParams set by set; a holder added there needs its release here, against the
    // same layer.
    oCShaderParamSet& rInfo = m_pInfoLayer->GetPixelParams();
    oReleaseHolder(rInfo, m_oNearBlurry);
    oReleaseHolder(rInfo, m_oNearSharp);
    oReleaseHolder(rInfo, m_oFarSharp);
    oReleaseHolder(rInfo, m_oFarBlurry);
    oReleaseHolder(rInfo, m_oNearFar);
    oReleaseHolder(rInfo, m_oNearNormalize);
    oReleaseHolder(rInfo, m_oFarNormalize);
    oReleaseHolder(m_pMaskLayer->GetPixelParams(), m_oMaskScreenSize);
    oCShaderParamSet& rBlur = m_pBlurLayer->GetPixelParams();
    oReleaseHolder(rBlur, m_oBlurScreenSize);
    oReleaseHolder(rBlur, m_oMaxBlurSize);
    oReleaseHolder(rBlur, m_oSpeed);
    oReleaseHolder(rBlur, m_oDebug);
}

void oCDof2RenderBloc::SetCamera(const oCCamera& a_rCamera)
{
    // Written before the size check, so the camera's planes are updated even when the blur layer
    // has no target size yet.
    m_oNearFar.SetValue(oCVec2(a_rCamera.m_fNear, a_rCamera.m_fFar));
    const oCUInt2 oSize = oGetLayerTargetSize(m_pBlurLayer);
    // A zero size would divide by zero below; returning leaves both screen sizes at their previous
    // values.
    if (oSize.m_uX == 0 || oSize.m_uY == 0)
        return;
    const float w = float(oSize.m_uX), h = float(oSize.m_uY);
    m_oBlurScreenSize.SetValue(oCVec2(1.0f / w, 1.0f / h));
    // The step is derived from the blur target, not from the mask's own: with a blur width of 640
    // and a mask scale of 1 it is 16 / 640 = 0.025, the width of sixteen blur texels.
    m_oMaskScreenSize.SetValue(oCVec2(16.0f * m_fMaskScale / w, 16.0f * m_fMaskScale / h));
}

void oCDof2RenderBloc::SetScale(float a_fScale)
{
    if (m_pInfoLayer != nullptr)
        m_pInfoLayer->SetSizeScale(a_fScale * 0.5f);
    if (m_pBlurLayer != nullptr)
        m_pBlurLayer->SetSizeScale(a_fScale);
}

void oCDof2RenderBloc::ApplySettings(oIRenderPipelineSettings& a_rSettings)
{
    // A record of any other type makes the cast yield null and is ignored, so nothing is changed
    // by settings meant for another bloc.
    const auto* pRecord = dynamic_cast<const oCDof2RenderBlocSettings*>(&a_rSettings);
    if (pRecord == nullptr)
        return;
    const float w = pRecord->m_fNearWeight;
    // Linear mix between the record's plane and the neutral one. With weight 0.5, a blurry plane
    // of 2 and a sharp plane of 6 become 1 - 5 = -4 and 3 + 0 = 3. Weight 1 gives the record's
    // planes, weight 0 gives -10 and 0. The weight is not clamped here.
    const float fNearBlurry = pRecord->m_fNearBlurry * w - (1.0f - w) * 10.0f;
    const float fNearSharp = pRecord->m_fNearSharp * w + (1.0f - w) * 0.0f;
    m_oNearBlurry.SetValue(fNearBlurry);
    m_oNearSharp.SetValue(fNearSharp);
    m_oFarSharp.SetValue(pRecord->m_fFarSharp);
    m_oFarBlurry.SetValue(pRecord->m_fFarBlurry);
    // Takes the mixed planes, not the record's, because the factor has to match the planes just
    // sent: for 3 and -4 it is 1 / 7, about 0.143. The far planes have no weight and are used as
    // they are.
    m_oNearNormalize.SetValue(oDofNormalize(fNearSharp, fNearBlurry));
    m_oFarNormalize.SetValue(oDofNormalize(pRecord->m_fFarBlurry, pRecord->m_fFarSharp));
    m_oMaxBlurSize.SetValue(pRecord->m_fMaxBlurSize);
    m_oSpeed.SetValue(pRecord->m_fSpeed);
    m_oDebug.SetValue(pRecord->m_bDebug);
    if (m_pInfoLayer != nullptr)
        m_pInfoLayer->SetSizeScale(pRecord->m_fWorkingScale);
    if (m_pBlurLayer != nullptr)
        m_pBlurLayer->SetSizeScale(pRecord->m_fWorkingScale);
    FollowActiveFlag(*pRecord);
}

void oCDof2RenderBloc::Enable()
{
    // The list must stay the same as in Disable. The composite is left out because GetOutputLayer
    // returns it as the effect's result, which has to be produced in both states.
    oIRenderLayer* apLayers[3] = {m_pInfoLayer, m_pMaskLayer, m_pBlurLayer};
    oSetLayersEnabled(apLayers, 3, true);
}

void oCDof2RenderBloc::Disable()
{
    oIRenderLayer* apLayers[3] = {m_pInfoLayer, m_pMaskLayer, m_pBlurLayer};
    oSetLayersEnabled(apLayers, 3, false);
}

// --- first form -----------------------------------------------------------------------

std::int32_t oCDofRenderBloc::ComputeMaxCocPixels(std::uint32_t a_uHeight, float a_fFraction)
{
    // Computed in double, which holds any 32-bit height exactly, where float would lose digits
    // above 2^24.
    const double dPixels = double(a_uHeight) * double(a_fFraction);
    // Written as a negated comparison so that NaN, for which every ordered comparison is false,
    // also ends up as 0 together with zero and negative products.
    if (!(dPixels > 0.0))
        return 0;
    // Converting a double outside the int32 range is undefined, so large products and infinity are
    // capped first. Just below the cap, rounding up still yields at most 2147483647, which fits.
    if (dPixels >= 2147483647.0)
        return 2147483647;
    const double dWhole = std::floor(dPixels);
    // A height of 720 with fraction 0.001 gives 0.72 and rounds up to 1; a height of 5 with 0.5
    // gives 2.5, whose remainder is not above 0.5, and stays at 2.
    return std::int32_t(dPixels - dWhole > 0.5 ? dWhole + 1.0 : dWhole);
}

void oCDofRenderBloc::Build(const oCGfxView& a_rView, oCRenderPipeline& a_rPipeline, oIRenderLayer* a_pInput,
                            bool a_bNear, oETextureFormat a_eFormat)
{
    // With a near blur, both blur passes write two colour targets, and the second texture is
    // carried from pass to pass beside the first. Texture index 1 exists only in that case, so
    // each use of it below is guarded by the same flag.
    const std::uint32_t uTextures = a_bNear ? 2 : 1;
    m_pCocLayer = oAddPostFxLayer(a_rPipeline, "Dof-DepthToCoc PostFx", a_eFormat);
    m_pCocLayer->CreateScaledOutput(a_rView, 1.0f, oGetGlobalShaderRef(oEGlobalShader::DofDepthToCoc));
    m_pCocLayer->AddDependency(a_pInput);
    m_pCocLayer->m_bUseDepthInputs = true;

    m_pFirstBlurLayer = oAddPostFxLayer(a_rPipeline, "Dof-FirstPassBlur PostFx", oETextureFormat::RGBA12);
    m_pFirstBlurLayer->CreateColorRenderTarget(a_rView, oETextureFormat::RGBA12, uTextures);
    m_pFirstBlurLayer->SetShader(oGetGlobalShaderRef(oEGlobalShader::DofBlurHorizontal));
    m_pFirstBlurLayer->AddDependency(m_pCocLayer);

    m_pSecondBlurLayer = oAddPostFxLayer(a_rPipeline, "Dof-SecondPassBlur PostFx", oETextureFormat::RGBA12);
    m_pSecondBlurLayer->CreateColorRenderTarget(a_rView, oETextureFormat::RGBA12, uTextures);
    m_pSecondBlurLayer->SetShader(oGetGlobalShaderRef(oEGlobalShader::DofBlurVertical));
    m_pSecondBlurLayer->AddDependency(m_pFirstBlurLayer);
    m_pSecondBlurLayer->SetColorInput(0, m_pFirstBlurLayer->GetOutputTexture(0));
    if (a_bNear)
        m_pSecondBlurLayer->SetColorInput(1, m_pFirstBlurLayer->GetOutputTexture(1));

    m_pCompositeLayer = oAddPostFxLayer(a_rPipeline, "Dof-Composite PostFx", a_eFormat);
    m_pCompositeLayer->CreateScaledOutput(a_rView, 1.0f, oGetGlobalShaderRef(oEGlobalShader::DofComposite));
    // Depends on both the circle of confusion layer and the finished blur; only the blur textures
    // are assigned explicitly, from input 1 upwards.
    m_pCompositeLayer->AddDependency(m_pCocLayer);
    m_pCompositeLayer->AddDependency(m_pSecondBlurLayer);
    m_pCompositeLayer->SetColorInput(1, m_pSecondBlurLayer->GetOutputTexture(0));
    if (a_bNear)
        m_pCompositeLayer->SetColorInput(2, m_pSecondBlurLayer->GetOutputTexture(1));
}

void oCDofRenderBloc::CreateParams()
{
    if (m_pCocLayer == nullptr)
        return;
    oCShaderParamSet& rCoc = m_pCocLayer->GetPixelParams();
    m_oNearFar.Bind(rCoc, oCHashId("v2NearFar"), oCVec2(1.0f, 100.0f));
    m_oNearBlurry.Bind(rCoc, oCHashId("g_fNearBlurryPlaneZ"), 0.0f);
    m_oNearSharp.Bind(rCoc, oCHashId("g_fNearSharpPlaneZ"), 1.0f);
    m_oFarSharp.Bind(rCoc, oCHashId("g_fFarSharpPlaneZ"), 100.0f);
    m_oFarBlurry.Bind(rCoc, oCHashId("g_fFarBlurryPlaneZ"), 200.0f);
    m_oNearNormalize.Bind(rCoc, oCHashId("g_fNearNormalize"), 1.0f);
    m_oFarNormalize.Bind(rCoc, oCHashId("g_fFarNormalize"), 0.01f);
    // Needs the blur target from Build, as the radius is a share of its height. Both passes get
    // the same number so that the blur reaches equally far horizontally and vertically.
    const std::int32_t iCoc = ComputeMaxCocPixels(oGetLayerTargetSize(m_pFirstBlurLayer).m_uY, 0.001f);
    m_aoMaxCoc[0].Bind(m_pFirstBlurLayer->GetPixelParams(), oCHashId("g_iMaxCoCRadiusPixels"), iCoc);
    m_aoMaxCoc[1].Bind(m_pSecondBlurLayer->GetPixelParams(), oCHashId("g_iMaxCoCRadiusPixels"), iCoc);
    m_oFarMixFactor.Bind(m_pCompositeLayer->GetPixelParams(), oCHashId("g_fFarMixFactor"), 10.0f);
}

void oCDofRenderBloc::ReleaseParams()
{
    if (m_pCocLayer == nullptr)
        return;
    oCShaderParamSet& rCoc = m_pCocLayer->GetPixelParams();
    oReleaseHolder(rCoc, m_oNearFar);
    oReleaseHolder(rCoc, m_oNearBlurry);
    oReleaseHolder(rCoc, m_oNearSharp);
    oReleaseHolder(rCoc, m_oFarSharp);
    oReleaseHolder(rCoc, m_oFarBlurry);
    oReleaseHolder(rCoc, m_oNearNormalize);
    oReleaseHolder(rCoc, m_oFarNormalize);
    oReleaseHolder(m_pFirstBlurLayer->GetPixelParams(), m_aoMaxCoc[0]);
    oReleaseHolder(m_pSecondBlurLayer->GetPixelParams(), m_aoMaxCoc[1]);
    oReleaseHolder(m_pCompositeLayer->GetPixelParams(), m_oFarMixFactor);
}

void oCDofRenderBloc::SetCamera(const oCCamera& a_rCamera)
{
    m_oNearFar.SetValue(oCVec2(a_rCamera.m_fNear, a_rCamera.m_fFar));
}

void oCDofRenderBloc::SetScale(float a_fScale)
{
    // All layers of this chain, the composite included, take the same factor. Each pointer is
    // tested, so a call before Build does nothing.
    for (oCPostFxRenderLayer* pLayer : {m_pCocLayer, m_pFirstBlurLayer, m_pSecondBlurLayer, m_pCompositeLayer})
        if (pLayer != nullptr)
            pLayer->SetSizeScale(a_fScale);
}

void oCDofRenderBloc::ApplySettings(oIRenderPipelineSettings& a_rSettings)
{
    const auto* pRecord = dynamic_cast<const oCDofRenderBlocSettings*>(&a_rSettings);
    if (pRecord == nullptr)
        return;
    // The planes go through unchanged; this form has no near weight to mix them with.
    m_oNearBlurry.SetValue(pRecord->m_fNearBlurry);
    m_oNearSharp.SetValue(pRecord->m_fNearSharp);
    m_oFarSharp.SetValue(pRecord->m_fFarSharp);
    m_oFarBlurry.SetValue(pRecord->m_fFarBlurry);
    m_oNearNormalize.SetValue(oDofNormalize(pRecord->m_fNearSharp, pRecord->m_fNearBlurry));
    m_oFarNormalize.SetValue(oDofNormalize(pRecord->m_fFarBlurry, pRecord->m_fFarSharp));
    // Worked out again from the target height at the time of the call, so after a change of size
    // the pixel radius follows when settings are next applied.
    const std::int32_t iCoc =
        ComputeMaxCocPixels(oGetLayerTargetSize(m_pFirstBlurLayer).m_uY, pRecord->m_fMaxCocRadius);
    for (oCIntShaderParamHolder& rCoc : m_aoMaxCoc)
        rCoc.SetValue(iCoc);
    m_oFarMixFactor.SetValue(pRecord->m_fFarMixFactor);
}

// --- distortion -----------------------------------------------------------------------

void oCDistortRenderBloc::Build(const oCGfxView& a_rView, oCRenderPipeline& a_rPipeline, oIRenderLayer* a_pInput)
{
    m_pViewLayer = new oCViewRenderLayer("Distortions");
    // No shadow pool: set before the pipeline hands the layer its pool.
    m_pViewLayer->m_bNoShadowPool = true;
    a_rPipeline.AddLayer(m_pViewLayer);
    m_pViewLayer->m_bCollectLights = false;
    m_pViewLayer->m_bSkipParse = true;
    m_pViewLayer->AddPass(new oCMaterialRenderPass("Distortion"));
    m_pViewLayer->CreateRenderTarget(m_pViewLayer->GetScaledSize(a_rView), oETextureFormat::RGBA16F, 1, false);
    m_pViewLayer->AddDependency(a_pInput);
    // The target exists only after CreateRenderTarget above, and the depth texture is exchanged
    // between Lock and Unlock.
    if (oCRenderTarget* pTarget = m_pViewLayer->GetRenderTarget())
    {
        // Distortion geometry is depth-tested against the scene's depth.
        pTarget->Lock();
        pTarget->SetDepthTexture(oGetLayerDepthTexture(a_pInput));
        pTarget->Unlock();
    }
    // The depth attached above belongs to the input layer. Clearing it here would wipe the scene
    // depth that the distortion geometry is tested against.
    m_pViewLayer->m_bNoDepthClear = true;
    m_pViewLayer->m_bOwnClearColor = true;
    m_pViewLayer->m_cClearColor = oCColor(0.0f, 0.0f, 0.0f, 1.0f);

    m_pPostLayer = oAddPostFxLayer(a_rPipeline, "Distort Post Fx", oETextureFormat::RGBA12);
    m_pPostLayer->CreateScaledOutput(a_rView, 1.0f, oGetGlobalShaderRef(oEGlobalShader::Distort));
    m_pPostLayer->AddDependency(m_pViewLayer);
    // Input 0 is the scene image and input 1 the offsets drawn by the view layer. Depending on the
    // view layer is enough for the order, since that one depends on the input.
    m_pPostLayer->SetColorInput(0, oGetLayerColorTexture(a_pInput));
    m_pPostLayer->SetColorInput(1, oGetLayerColorTexture(m_pViewLayer));
}

void oCDistortRenderBloc::CreateParams()
{
    if (m_pPostLayer == nullptr)
        return;
    m_oScreenSize.Bind(m_pPostLayer->GetPixelParams(), oCHashId("v2ScreenSize"), oCVec2(1.0f, 1.0f));
    m_oNearFar.Bind(m_pPostLayer->GetPixelParams(), oCHashId("v2NearFar"), oCVec2(1.0f, 100.0f));
}

void oCDistortRenderBloc::ReleaseParams()
{
    if (m_pPostLayer == nullptr)
        return;
    oReleaseHolder(m_pPostLayer->GetPixelParams(), m_oScreenSize);
    oReleaseHolder(m_pPostLayer->GetPixelParams(), m_oNearFar);
}

void oCDistortRenderBloc::SetCamera(const oCCamera& a_rCamera)
{
    m_oNearFar.SetValue(oCVec2(a_rCamera.m_fNear, a_rCamera.m_fFar));
    const oCUInt2 oSize = oGetLayerTargetSize(m_pPostLayer);
    // The parameter holds the size of one texel, for 1280 x 720 about (0.00078, 0.00139). With an
    // empty target the previous value stays.
    if (oSize.m_uX != 0 && oSize.m_uY != 0)
        m_oScreenSize.SetValue(oCVec2(1.0f / float(oSize.m_uX), 1.0f / float(oSize.m_uY)));
}

void oCDistortRenderBloc::SetScale(float a_fScale)
{
    if (m_pViewLayer != nullptr)
        m_pViewLayer->SetSizeScale(a_fScale);
    if (m_pPostLayer != nullptr)
        m_pPostLayer->SetSizeScale(a_fScale);
}

// This and the two setters below pass the pointer on without keeping it. A call made before Build
// is lost and has to be repeated once the view layer exists.
void oCDistortRenderBloc::SetViewCamera(oCCamera* a_pCamera)
{
    if (m_pViewLayer != nullptr)
        m_pViewLayer->SetCamera(a_pCamera);
}

void oCDistortRenderBloc::SetSceneGraph(oCSceneGraph* a_pScene)
{
    if (m_pViewLayer != nullptr)
        m_pViewLayer->SetSceneGraph(a_pScene);
}

void oCDistortRenderBloc::SetCuller(oIRenderCuller* a_pCuller)
{
    if (m_pViewLayer != nullptr)
        m_pViewLayer->SetCuller(a_pCuller);
}
