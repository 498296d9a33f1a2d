/*
 * Draws a full-screen quad into the layer's target with a post-effect shader that reads other
 * layers' textures. A Create call makes the target and sets the material; on each drawn frame
 * Render has UpdateConstants refill the constant lists, UploadInputs move them and the input
 * textures into two parameter sets, and the module apply those sets over the material's own.
 * Parameters are made on first use and their pointers kept in members, so later frames only change
 * values. The subclasses at the end differ in the constants they compute from the target, source
 * and view sizes.
 */
#include "Engine/Render/Pipeline/oCPostFxRenderLayer.h"

#include "Engine/Render/Module/oIRenderModule.h"
#include "Engine/Render/Pipeline/oCGfxView.h"
#include "Engine/Render/Pipeline/oSPassContext.h"
#include "Engine/Render/Pipeline/oSRenderSwitches.h"
#include "Engine/Render/Resources/Shaders/oCShader.h"
#include "Engine/Render/Resources/Shaders/oCShaderVariant.h"
#include "Engine/Render/Resources/Shaders/oSShaderVariantKey.h"

#include <cmath>
#include <cstdio>

oMETA_CLASS_DEFINE_CONCRETE(oCPostFxRenderLayer, oCPostFxRenderLayer::ClassId, oCDependantRenderLayer,
                            oEMetaRoute::Virtual)

namespace oPostFxLayerImpl
{
// Parameter groups of the render module's uploads.
constexpr std::uint32_t kuPixelGroup = 0;
constexpr std::uint32_t kuVertexGroup = 1;

// A null layer and a layer without a target both give the default size, so callers need not check
// either.
oCUInt2 TargetSize(const oIRenderLayer* a_pLayer)
{
    const oCRenderTarget* pTarget = a_pLayer != nullptr ? a_pLayer->GetRenderTarget() : nullptr;
    return pTarget != nullptr ? pTarget->GetSize() : oCUInt2();
}

// A side used as a divisor: 0 (no target yet) counts as 1.
float Side(std::uint32_t a_uSide)
{
    return a_uSide != 0 ? float(a_uSide) : 1.0f;
}

// The nine taps of the blurs: (offset in texels of a unit spread, weight),
// the weights scaled to sum to the gain.
void BlurTaps(oCTVector<oCVec4>& a_rvOut, float a_fTexelStep, float a_fSize, float a_fGain)
{
    // The weights follow exp(-2x²) with x = offset * size / 4. For size 1 the terms run from 1 at
    // the centre to 0.135 at the outer taps and sum to about 4.90, so the centre weight ends at
    // about 0.204 times the gain. The constant factor after the exponential cancels out in the
    // scaling. A larger size makes the outer weights fall off faster.
    constexpr float kfPi = 3.14159265358979f;
    a_rvOut.Clear();
    float afWeights[9];
    float fSum = 0.0f;
    for (int k = 0; k < 9; ++k)
    {
        const float o = float(k - 4);
        const float x = 0.25f * o * a_fSize;
        afWeights[k] = std::exp(-2.0f * x * x) * 0.5f / std::sqrt(kfPi / 2.0f);
        fSum += afWeights[k];
    }
    // The centre tap is never 0, so the sum is not either.
    const float fScale = fSum > 0.0f ? a_fGain / fSum : 0.0f;
    for (int k = 0; k < 9; ++k)
        a_rvOut.Add(oCVec4(float(k - 4) * a_fTexelStep, afWeights[k] * fScale, 0.0f, 0.0f));
}
} // namespace oPostFxLayerImpl

oCPostFxRenderLayer::oCPostFxRenderLayer(const char* a_pName) : oCDependantRenderLayer(a_pName)
{
    oInitRenderState(m_oRenderState);
}

oCPostFxRenderLayer::~oCPostFxRenderLayer() = default;

oIMetaClass* oCPostFxRenderLayer::GetMetaClass() const
{
    return GetStaticMetaClass();
}

std::uint32_t oCPostFxRenderLayer::GetClassHash() const
{
    return ClassId;
}

// --- set-up ---------------------------------------------------------------------

void oCPostFxRenderLayer::SetShader(const oCResourceRef& a_rShader)
{
    // Each call builds a new material, so settings made on the previous one are not carried over.
    // When none can be made the layer is left without a material, and Render then ends the layer
    // without drawing a quad.
    oCTResourcePtr<oCMaterial> pMaterial = oCreateDynamicMaterial();
    if (oCMaterial* p = pMaterial.Get())
    {
        // Whatever class the caller's reference was made for, a shader is meant.
        oCResourceRef oShader(a_rShader);
        oShader.SetMetaClass(oCShader::GetStaticMetaClass());
        p->Lock();
        p->SetShader(oShader);
        // The quad is drawn whatever its winding.
        p->m_eCullMode = oCULL_NONE;
        p->m_bFog = false;
        p->Unlock();
    }
    m_rMaterial = pMaterial;
}

void oCPostFxRenderLayer::CreateOutput(const oCResourceRef& a_rShader, std::uint32_t a_uWidth, std::uint32_t a_uHeight)
{
    // A scale of 0 marks a size given in pixels rather than derived from the view.
    m_fSizeScale = 0.0f;
    m_bRoundUp = false;
    CreateRenderTarget(oCUInt2(a_uWidth, a_uHeight), m_eOutputFormat, 1, false);
    SetShader(a_rShader);
}

void oCPostFxRenderLayer::CreateScaledOutput(const oCGfxView& a_rView, float a_fScale, const oCResourceRef& a_rShader)
{
    const oCUInt2 oView = a_rView.GetSize();
    const float fWidth = float(oView.m_uX) * a_fScale;
    const float fHeight = float(oView.m_uY) * a_fScale;
    // Scales from data: a negative or overflowing product makes no target
    // side; a positive one below a pixel makes one pixel.
    auto fnSide = [](float a_fSide) {
        // Sides are cut down to whole pixels: 409.8 gives 409, 0.4 gives 1, and 0, negative
        // values, NaN and 65536 or more give 0. The range is tested before the conversion because
        // converting an out-of-range float to an integer is undefined.
        return a_fSide >= 1.0f && a_fSide < 65536.0f ? std::uint32_t(a_fSide) : (a_fSide > 0.0f && a_fSide < 1.0f ? 1u : 0u);
    };
    const std::uint32_t uWidth = fnSide(fWidth);
    const std::uint32_t uHeight = fnSide(fHeight);
    CreateOutput(a_rShader, uWidth, uHeight);
    m_bRoundUp = false;
    // This must follow CreateOutput, which resets the scale to 0. The stored scale is the one
    // really reached after cutting, taken from the width alone: a view 1366 wide at 0.3 gives 409
    // pixels and a scale of about 0.2994.
    m_fSizeScale = oView.m_uX != 0 ? float(uWidth) / float(oView.m_uX) : 0.0f;
}

void oCPostFxRenderLayer::CreateScaledTarget(const oCGfxView& a_rView, float a_fScale, oCMaterial* a_pMaterial)
{
    // GetScaledSize is handed only the view, so the scale has to be in the member before the call.
    m_fSizeScale = a_fScale;
    CreateRenderTarget(GetScaledSize(a_rView), m_eOutputFormat, 1, false);
    m_rMaterial.Assign(a_pMaterial);
}

void oCPostFxRenderLayer::CreateScaledTargetWithTexture(const oCGfxView& a_rView, float a_fScale, oCTexture* a_pColor,
                                                        oCMaterial* a_pMaterial)
{
    m_fSizeScale = a_fScale;
    // The target is made with no colour texture of its own; the caller's texture then goes into
    // slot 0 and the count is set to match, 0 when that texture is null.
    CreateRenderTarget(GetScaledSize(a_rView), m_eOutputFormat, 0, false);
    if (oCRenderTarget* pTarget = GetRenderTarget())
    {
        pTarget->Lock();
        pTarget->SetColorTexture(a_pColor, 0);
        pTarget->m_uColorCount = a_pColor != nullptr ? 1 : 0;
        pTarget->Unlock();
    }
    m_rMaterial.Assign(a_pMaterial);
}

// The layer draws into the owner's target instead of making one, so the owner's target has to
// exist before this call.
void oCPostFxRenderLayer::SetShaderWithTarget(const oIRenderLayer& a_rOwner, const oCResourceRef& a_rShader)
{
    SetShader(a_rShader);
    m_rRenderTarget = a_rOwner.m_rRenderTarget;
}

void oCPostFxRenderLayer::SetColorInput(std::uint32_t a_uSlot, oCTexture* a_pTexture)
{
    if (a_uSlot < MaxInputs)
        m_arColorInputs[a_uSlot].Assign(a_pTexture);
}

void oCPostFxRenderLayer::SetDepthInput(std::uint32_t a_uSlot, oCTexture* a_pTexture)
{
    if (a_uSlot < MaxInputs)
        m_arDepthInputs[a_uSlot].Assign(a_pTexture);
}

oCTexture* oCPostFxRenderLayer::GetColorInput(std::uint32_t a_uSlot) const
{
    return a_uSlot < MaxInputs ? m_arColorInputs[a_uSlot].Get() : nullptr;
}

oCTexture* oCPostFxRenderLayer::GetDepthInput(std::uint32_t a_uSlot) const
{
    return a_uSlot < MaxInputs ? m_arDepthInputs[a_uSlot].Get() : nullptr;
}

oCTexture* oCPostFxRenderLayer::GetOutputTexture(std::uint32_t a_uIndex) const
{
    const oCRenderTarget* pTarget = GetRenderTarget();
    return pTarget != nullptr && a_uIndex < oCRenderTarget::MaxColors ? pTarget->m_rColor[a_uIndex].Get() : nullptr;
}

// The filter is set on the texture itself, for both filter arguments, so the call does nothing
// until the layer has a target with a colour texture. Others sampling that texture see the change
// too.
void oCPostFxRenderLayer::SetOutputFilter(oETextureFilter a_eFilter)
{
    if (oCTexture* pTexture = GetOutputTexture(0))
    {
        pTexture->Lock();
        pTexture->SetFilters(a_eFilter, a_eFilter);
        pTexture->Unlock();
    }
}

// --- drawing --------------------------------------------------------------------

oCTexture* oCPostFxRenderLayer::ResolveInput(std::uint32_t a_uSlot) const
{
    // One slot number covers both kinds: below MaxInputs is colour, from MaxInputs on is depth.
    // Slot MaxInputs + 2 therefore means depth input 2, and falls back to the depth texture of
    // dependency 2.
    const bool bDepth = a_uSlot >= MaxInputs;
    const std::uint32_t uIndex = bDepth ? a_uSlot - MaxInputs : a_uSlot;
    if (uIndex >= MaxInputs)
        return nullptr;
    // A texture set by hand wins over the dependency and needs no dependency at that index.
    if (oCTexture* pExplicit = bDepth ? m_arDepthInputs[uIndex].Get() : m_arColorInputs[uIndex].Get())
        return pExplicit;
    if (uIndex >= GetDependencyCount())
        return nullptr;
    const oIRenderLayer* pDependency = GetDependency(uIndex);
    const oCRenderTarget* pTarget = pDependency != nullptr ? pDependency->GetRenderTarget() : nullptr;
    if (pTarget == nullptr)
        return nullptr;
    return bDepth ? pTarget->GetDepthTexture() : pTarget->m_rColor[0].Get();
}

// Without a target the layer is sized as the view itself; Render, the screen size parameter and
// the subclasses' constants all use this size, so they agree.
oCUInt2 oCPostFxRenderLayer::GetDrawSize(const oCGfxView& a_rView) const
{
    const oCRenderTarget* pTarget = GetRenderTarget();
    return pTarget != nullptr ? pTarget->GetSize() : a_rView.GetSize();
}

// The key is rebuilt for each draw, so a change of the shadow quality switch or of m_iUserFlag
// selects another variant on the next frame. Any nonzero m_iUserFlag, negative ones included, sets
// the same field to 1.
std::uint64_t oCPostFxRenderLayer::BuildVariantKey() const
{
    using F = oEShaderVariantField;
    oSShaderVariantKey oKey;
    oKey.Set(F::ShadowQuality, oGetRenderSwitches().GetShadowQuality());
    oKey.Set(F::LightCount, 6);
    oKey.Set(F::NoVertexTransform, 1);
    if (m_iUserFlag != 0)
        oKey.Set(F::UserFlags0, 1);
    return oKey.GetValue();
}

// The pointer is the caller's member, passed by reference so that the parameter made here is found
// again next frame. An empty list makes no parameter and leaves an existing one with its last
// values.
void oCPostFxRenderLayer::UploadConstants(oCShaderParamSet& a_rSet, oCVec4ArrayShaderParam*& a_rpParam,
                                          const char* a_pName, const oCTVector<oCVec4>& a_rvConstants)
{
    if (a_rvConstants.IsEmpty())
        return;
    // Made once with the count of the first upload; a longer list later is
    // cut to it (SetValues never writes past the array).
    if (a_rpParam == nullptr)
        a_rpParam = a_rSet.AddVec4ArrayParam(oCHashId(a_pName), a_rvConstants.Count());
    if (a_rpParam != nullptr)
        a_rpParam->SetValues(a_rvConstants);
}

void oCPostFxRenderLayer::UploadInputs(const oCGfxView& a_rView)
{
    static const char* const s_apColorNames[MaxInputs] = {"FxTexture0", "FxTexture1", "FxTexture2", "FxTexture3",
                                                          "FxTexture4", "FxTexture5", "FxTexture6", "FxTexture7"};
    static const char* const s_apDepthNames[MaxInputs] = {"FxTextureDepth0", "FxTextureDepth1", "FxTextureDepth2",
                                                          "FxTextureDepth3", "FxTextureDepth4", "FxTextureDepth5",
                                                          "FxTextureDepth6", "FxTextureDepth7"};
    for (std::uint32_t uSlot = 0; uSlot < 2 * MaxInputs; ++uSlot)
    {
        // Depth slots are bound only when the layer asks for them and has a dependency at that
        // index; colour slots are tried each time.
        if (uSlot >= MaxInputs && (!m_bUseDepthInputs || uSlot - MaxInputs >= GetDependencyCount()))
            continue;
        oCTexture* pTexture = ResolveInput(uSlot);
        // An unresolved input is skipped before its parameter is made, so unused slots add nothing
        // to the set. A parameter made earlier keeps its last value.
        if (pTexture == nullptr)
            continue;
        oCTextureShaderParam*& rpParam = m_apTextureParams[uSlot];
        if (rpParam == nullptr)
            rpParam = m_oPixelParams.AddTextureParam(
                oCHashId(uSlot < MaxInputs ? s_apColorNames[uSlot] : s_apDepthNames[uSlot - MaxInputs]));
        oCTResourcePtr<oCTexture> pHeld;
        pHeld.Assign(pTexture);
        rpParam->SetValue(pHeld);
    }
    UploadConstants(m_oVertexParams, m_pVertexConstantsParam, "VertexParams", m_vVertexConstants);
    UploadConstants(m_oPixelParams, m_pPixelConstantsParam, "PixelParams", m_vPixelConstants);
    if (m_pScreenSizeParam == nullptr)
        m_pScreenSizeParam = m_oPixelParams.AddVec2Param(oCHashId("ScreenSize"));
    const oCUInt2 oSize = GetDrawSize(a_rView);
    // The shader gets the size of one pixel in texture coordinates, not the size in pixels: 480 x
    // 270 gives about (0.00208, 0.0037).
    m_pScreenSizeParam->SetValue(
        oCVec2(1.0f / oPostFxLayerImpl::Side(oSize.m_uX), 1.0f / oPostFxLayerImpl::Side(oSize.m_uY)));
}

void oCPostFxRenderLayer::Render(oCRenderPipeline&, oCGfxView& a_rView)
{
    // An unread layer returns before the layer is begun, which also leaves a pending m_bClearOnce
    // for a later frame. From BeginLayerSized on, each way out has to call EndLayer to keep the
    // pair balanced.
    oIRenderModule* pModule = oIRenderModule::GetInstance();
    if (pModule == nullptr || m_bUnread)
        return;
    const oCUInt2 oSize = GetDrawSize(a_rView);
    pModule->BeginLayerSized(this, oCInt2(std::int32_t(oSize.m_uX), std::int32_t(oSize.m_uY)));
    // A disabled layer is cleared each time so that its readers get the clear colour instead of an
    // old image. m_bClearOnce does the same for a single frame, in place of that frame's draw.
    if (!m_bEnabled || m_bClearOnce)
    {
        pModule->Clear(m_cClearColor, true, true);
        m_bClearOnce = false;
        pModule->EndLayer(this, nullptr);
        return;
    }
    // A plain copy the module can make itself needs no draw.
    if (m_iCopyInput >= 0 && m_iCopyInput < std::int32_t(2 * MaxInputs))
        if (oCTexture* pSource = ResolveInput(std::uint32_t(m_iCopyInput)))
            if (pModule->CopyIntoLayer(pSource, oCInt2(std::int32_t(oSize.m_uX), std::int32_t(oSize.m_uY))))
            {
                pModule->EndLayer(this, nullptr);
                return;
            }
    pModule->ApplyRenderState(&m_oRenderState);
    // The constant lists must be filled before UploadInputs, which copies them into the
    // parameters.
    UpdateConstants(a_rView);
    UploadInputs(a_rView);

    oCMaterial* pMaterial = m_rMaterial.Get();
    oCShader* pShader = pMaterial != nullptr ? pMaterial->GetShader() : nullptr;
    oCShaderVariant* pVariant = nullptr;
    if (pShader != nullptr)
    {
        bool bDeferred = false;
        // A deferred variant is not waited for: this frame draws no quad, and since the result is
        // not stored, the next Render asks again.
        pVariant = pShader->GetVariant(oSShaderVariantKey(BuildVariantKey()), &bDeferred);
        if (bDeferred)
            pVariant = nullptr;
    }
    if (pVariant == nullptr || !pVariant->IsValid() || pVariant->m_pDeviceProgram == nullptr)
    {
        pModule->EndLayer(this, nullptr);
        return;
    }
    pModule->UseShaderVariant(pVariant);
    oSPassContext oPass;
    oPass.m_pVariant = pVariant;
    // The material's own parameters, then the engine's and the pipeline's.
    pModule->BeginMaterial(pMaterial, &oPass);
    if (!m_oVertexParams.IsEmpty())
    {
        oSShaderParamsContext oVertex;
        oVertex.m_uCode = oPostFxLayerImpl::kuVertexGroup;
        pModule->ApplyShaderParams(pVariant, &m_oVertexParams, oVertex);
    }
    if (!m_oPixelParams.IsEmpty())
    {
        oSShaderParamsContext oPixel;
        oPixel.m_uCode = oPostFxLayerImpl::kuPixelGroup;
        pModule->ApplyShaderParams(pVariant, &m_oPixelParams, oPixel);
    }
    pModule->DrawFullScreenQuad(std::uint32_t(m_fQuadParameter));
    pModule->EndMaterial(pMaterial);
    pModule->UnuseShaderVariant(pVariant);
    pModule->EndLayer(this, nullptr);
}

// --- subclasses -----------------------------------------------------------------

void oCHalfSize::ComputeConstants(const oCUInt2& a_rTarget, const oCUInt2& a_rSource)
{
    // Side guards only the divisions. The sizes sent as constants below stay as they are, so a
    // missing source is passed on as its plain default size.
    const float w = oPostFxLayerImpl::Side(a_rTarget.m_uX), h = oPostFxLayerImpl::Side(a_rTarget.m_uY);
    m_vVertexConstants.Clear();
    // A quarter of a target texel, which is half a source texel when the source is twice as large:
    // a target 480 wide gives 1/1920.
    m_vVertexConstants.Add(oCVec4(1.0f / (4.0f * w), 1.0f / (4.0f * h), 0.0f, 0.0f));
    m_vVertexConstants.Add(oCVec4(float(a_rTarget.m_uX), float(a_rTarget.m_uY), 0.0f, 0.0f));
    m_vVertexConstants.Add(oCVec4(float(a_rSource.m_uX), float(a_rSource.m_uY), 0.0f, 0.0f));
    m_vVertexConstants.Add(oCVec4(m_fFactor, m_fFactor, 0.0f, 0.0f));
    // Padding to nine entries keeps the count the same on each upload, which matters because the
    // parameter array is sized by the first one.
    while (m_vVertexConstants.Count() < 9)
        m_vVertexConstants.Add(oCVec4(0.0f, 0.0f, 0.0f, 0.0f));
}

void oCHalfSize::UpdateConstants(const oCGfxView& a_rView)
{
    const oIRenderLayer* pSource = GetDependencyCount() != 0 ? GetDependency(0) : nullptr;
    ComputeConstants(GetDrawSize(a_rView), oPostFxLayerImpl::TargetSize(pSource));
}

void oCDownFilterPostFx::ComputeConstants(const oCUInt2& a_rTarget)
{
    static const float s_afSteps[4] = {-2.5f, -1.5f, -0.5f, 0.5f};
    const float w = oPostFxLayerImpl::Side(a_rTarget.m_uX), h = oPostFxLayerImpl::Side(a_rTarget.m_uY);
    m_vVertexConstants.Clear();
    // Sixteen offsets in steps of a quarter target texel, with y running fastest: the first four
    // entries share x = -2.5 steps. For a target 256 wide one step is 1/1024.
    for (float fX : s_afSteps)
        for (float fY : s_afSteps)
            m_vVertexConstants.Add(oCVec4(fX / (4.0f * w), fY / (4.0f * h), 0.0f, 0.0f));
}

void oCDownFilterPostFx::UpdateConstants(const oCGfxView& a_rView)
{
    ComputeConstants(GetDrawSize(a_rView));
}

// The step between taps is corrected by the view's aspect. At 1920 x 1080 and size 1, a target 480
// wide gives 1.778 / 480, about 0.0037, and a vertical pass on 270 rows gives 0.5625 / 270, about
// 0.0021. The horizontal factor never drops below 1, so a portrait view does not narrow that pass.
void oCGaussianBlurPostFx::ComputeConstants(const oCUInt2& a_rTarget, const oCUInt2& a_rView)
{
    using oPostFxLayerImpl::Side;
    float fStep = 0.0f;
    if (m_bVertical)
        fStep = Side(a_rView.m_uY) / Side(a_rView.m_uX) * m_fSize / Side(a_rTarget.m_uY);
    else
    {
        const float fAspect = Side(a_rView.m_uX) / Side(a_rView.m_uY);
        fStep = (fAspect > 1.0f ? fAspect : 1.0f) * m_fSize / Side(a_rTarget.m_uX);
    }
    // The size acts twice, widening the spacing through the step and shaping the weights inside
    // BlurTaps.
    oPostFxLayerImpl::BlurTaps(m_vPixelConstants, fStep, m_fSize, m_fGain);
}

void oCGaussianBlurPostFx::UpdateConstants(const oCGfxView& a_rView)
{
    ComputeConstants(GetDrawSize(a_rView), a_rView.GetSize());
}
