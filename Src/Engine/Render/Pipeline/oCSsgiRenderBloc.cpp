#include "Engine/Render/Pipeline/oCSsgiRenderBloc.h"

#include "Engine/Camera/oCCamera.h"
#include "Engine/Render/Pipeline/oCGfxView.h"
#include "Engine/Render/Resources/Shaders/oShaderGlobalRefs.h"
#include "Engine/Render/Resources/Textures/oTextureGlobalRefs.h"
#include "Engine/Render/Pipeline/oCSsaoRenderBloc.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace oSsgiBlocImpl
{
constexpr float kfPi = 3.14159265358979f;
const oCColor kcBlack(0.0f, 0.0f, 0.0f, 1.0f);

// Gaussian weights of taps 0 .. count - 1.
void Gaussian(std::uint32_t a_uCount, float a_fSigma, float* a_pfOut)
{
    const float fTwoSigma2 = 2.0f * a_fSigma * a_fSigma;
    for (std::uint32_t i = 0; i < a_uCount; ++i)
        a_pfOut[i] = std::exp(-float(i * i) / fTwoSigma2) / std::sqrt(kfPi * fTwoSigma2);
}
} // namespace oSsgiBlocImpl

oSSsgiBuildDesc::oSSsgiBuildDesc() : m_oRayShader(oGetGlobalShaderRef(oEGlobalShader::SsgiDefault)) {}

oSSsgiBuildDesc::oSSsgiBuildDesc(oCTexture* a_pFirstInput) : oSSsgiBuildDesc()
{
    m_apInputs[0].Assign(a_pFirstInput);
}

oCPostFxRenderLayer* oCSsgiRenderBloc::Layers(std::uint32_t a_uIndex) const
{
    oCPostFxRenderLayer* const apLayers[5] = {m_pRayLayer, m_pTemporalLayer, m_pHorizontalBlurLayer,
                                              m_pVerticalBlurLayer, m_pHistoryLayer};
    return a_uIndex < 5 ? apLayers[a_uIndex] : nullptr;
}

void oCSsgiRenderBloc::Build(const oCGfxView& a_rView, oCRenderPipeline& a_rPipeline, oIRenderLayer* a_pInput,
                             const oSSsgiBuildDesc& a_rDesc)
{
    const float f = a_rDesc.m_fSizeFactor;
    const oETextureFormat eFormat = oETextureFormat::RGBA16F;
    m_pRayLayer = oAddPostFxLayer(a_rPipeline, "Ssgi PostFx", eFormat);
    m_pRayLayer->CreateScaledOutput(a_rView, f, a_rDesc.m_oRayShader);
    m_pTemporalLayer = oAddPostFxLayer<oCSsgiTemporalFilterLayer>(a_rPipeline, "Ssgi TF PostFx", eFormat);
    m_pTemporalLayer->CreateScaledOutput(a_rView, f, a_rDesc.m_oTemporalFilterShader);
    m_pHorizontalBlurLayer = oAddPostFxLayer(a_rPipeline, "Ssgi Horizontal Blur", eFormat);
    m_pHorizontalBlurLayer->CreateScaledOutput(a_rView, f, a_rDesc.m_oBlurShader);
    m_pVerticalBlurLayer = oAddPostFxLayer(a_rPipeline, "Ssgi Vertical Blur", eFormat);
    m_pVerticalBlurLayer->CreateScaledOutput(a_rView, f, a_rDesc.m_oBlurShader);
    m_pHistoryLayer = oAddPostFxLayer(a_rPipeline, "Ssgi History", eFormat);
    m_pHistoryLayer->CreateScaledOutput(a_rView, f, a_rDesc.m_oHistoryShader);

    oCTexture* const apIn[4] = {a_rDesc.m_apInputs[0].Get(), a_rDesc.m_apInputs[1].Get(),
                                a_rDesc.m_apInputs[2].Get(), a_rDesc.m_apInputs[3].Get()};
    m_pRayLayer->AddDependency(a_pInput);
    for (std::uint32_t i = 0; i < 4; ++i)
        m_pRayLayer->SetColorInput(i, apIn[i]);
    m_pRayLayer->SetOutputFilter(oETextureFilter::Bilinear);

    m_pHistoryLayer->AddDependency(m_pTemporalLayer);
    m_pHistoryLayer->SetColorInput(1, apIn[0]);
    m_pHistoryLayer->SetOutputFilter(oETextureFilter::Bilinear);

    m_pHorizontalBlurLayer->AddDependency(m_pHistoryLayer);
    m_pHorizontalBlurLayer->SetColorInput(0, m_pTemporalLayer->GetOutputTexture());
    m_pHorizontalBlurLayer->SetColorInput(1, apIn[0]);
    m_pHorizontalBlurLayer->SetColorInput(2, apIn[1]);
    m_pHorizontalBlurLayer->SetOutputFilter(oETextureFilter::Bilinear);

    m_pVerticalBlurLayer->AddDependency(m_pHorizontalBlurLayer);
    m_pVerticalBlurLayer->SetColorInput(1, apIn[0]);
    m_pVerticalBlurLayer->SetColorInput(2, apIn[1]);
    m_pVerticalBlurLayer->SetOutputFilter(oETextureFilter::Nearest);

    m_pTemporalLayer->AddDependency(m_pRayLayer);
    for (std::uint32_t i = 0; i < 4; ++i)
        m_pTemporalLayer->SetColorInput(i, apIn[i]);
    m_pTemporalLayer->SetColorInput(4, m_pRayLayer->GetOutputTexture());
    // Last frame's result and history.
    m_pTemporalLayer->SetColorInput(5, m_pVerticalBlurLayer->GetOutputTexture());
    m_pTemporalLayer->SetColorInput(6, m_pHistoryLayer->GetOutputTexture());
    m_pTemporalLayer->SetOutputFilter(oETextureFilter::Bilinear);

    for (std::uint32_t i = 0; i < 5; ++i)
        Layers(i)->SetClearColor(oSsgiBlocImpl::kcBlack);
    m_oLastSize = oGetLayerTargetSize(m_pRayLayer);
    ResetTargets();
}

void oCSsgiRenderBloc::CreateParams()
{
    if (m_pRayLayer == nullptr)
        return;
    const oCMatrix4 m4Identity;
    oCShaderParamSet& rRay = m_pRayLayer->GetPixelParams();
    m_oRayInvView.Bind(rRay, oCHashId("mInvView"), m4Identity);
    m_oRayInvViewProj.Bind(rRay, oCHashId("mInvViewProj"), m4Identity);
    m_oRayViewProj.Bind(rRay, oCHashId("mViewProj"), m4Identity);
    m_oKernelCount.Bind(rRay, oCHashId("iKernelCount"), 2);
    m_oTapsPerRay.Bind(rRay, oCHashId("iTapsPerRay"), 2);
    m_oPower.Bind(rRay, oCHashId("fPower"), 50.0f);
    m_oRadiusMinMax.Bind(rRay, oCHashId("fRadiusMinMax"), oCVec2(0.01f, 3.0f));
    m_oIntersectionBias.Bind(rRay, oCHashId("fIntersectionBias"), 0.1f);
    m_pKernel = rRay.AddVec3ArrayParam(oCHashId("av3Kernel"), MaxKernel);
    oSTextureGlobalRefs::SsgiHdr.Resolve();
    oCTResourcePtr<oCTexture> pBlueNoise;
    pBlueNoise.Assign(oSTextureGlobalRefs::SsgiHdr.GetResource());
    m_oBlueNoise.Bind(rRay, oCHashId("uTexBlueNoise"), pBlueNoise);
    m_oNoiseScale.Bind(rRay, oCHashId("v2NoiseScale"), oCVec2(1.0f, 1.0f));
    m_oNoiseScaleFactor.Bind(rRay, oCHashId("fNoiseScaleFactor"), 1.0f);
    m_oRayScreenSize.Bind(rRay, oCHashId("v4ScreenSizeInfo"), oCVec4(1.0f, 1.0f, 1.0f, 1.0f));

    oCShaderParamSet& rTf = m_pTemporalLayer->GetPixelParams();
    m_oTfInvView.Bind(rTf, oCHashId("mInvView"), m4Identity);
    m_oTfInvViewProj.Bind(rTf, oCHashId("mInvViewProj"), m4Identity);
    m_oTfPreviousInvViewProj.Bind(rTf, oCHashId("mPreviousInvViewProj"), m4Identity);
    m_oTfHistoryValid.Bind(rTf, oCHashId("fHistoryValid"), 0.0f);
    m_oTfNearFar.Bind(rTf, oCHashId("v2NearFar"), oCVec2(1.0f, 100.0f));
    m_pTemporalLayer->m_pHistoryValid = &m_oTfHistoryValid;

    WriteKernel(2);
    m_uKernelCount = 2;
    WriteNoiseScale();
    m_uNoiseSeed = 0;

    oCPostFxRenderLayer* const apBlurs[2] = {m_pHorizontalBlurLayer, m_pVerticalBlurLayer};
    for (std::uint32_t b = 0; b < 2; ++b)
        m_apBlurWeights[b] = apBlurs[b]->GetPixelParams().AddFloatArrayParam(oCHashId("avBlurWeights"), MaxBlurTaps);
    for (std::uint32_t b = 0; b < 2; ++b)
        m_apBlurOffsets[b] = apBlurs[b]->GetPixelParams().AddFloatArrayParam(oCHashId("avBlurOffsets"), MaxBlurTaps);
    for (std::uint32_t b = 0; b < 2; ++b)
        m_aoBlurCount[b].Bind(apBlurs[b]->GetPixelParams(), oCHashId("uBlurKernelCount"), 6);
    // The first blur: 6 taps of sigma 6.
    float afWeights[MaxBlurTaps];
    oSsgiBlocImpl::Gaussian(6, 6.0f, afWeights);
    for (std::uint32_t b = 0; b < 2; ++b)
        for (std::uint32_t i = 0; i < 6; ++i)
        {
            m_apBlurWeights[b]->SetAt(i, afWeights[i]);
            m_apBlurOffsets[b]->SetAt(i, float(i));
        }
    m_bWeightsDirty = false;
    m_fLastSigma = 6.0f;
    for (std::uint32_t b = 0; b < 2; ++b)
    {
        oCShaderParamSet& rBlur = apBlurs[b]->GetPixelParams();
        m_aoBlurRadius[b].Bind(rBlur, oCHashId("fRadius"), 3.0f);
        m_aoBlurNearFar[b].Bind(rBlur, oCHashId("v2NearFar"), oCVec2(1.0f, 100.0f));
        m_aoBlurScreenSize[b].Bind(rBlur, oCHashId("v4ScreenSizeInfo"), oCVec4(1.0f, 1.0f, 1.0f, 1.0f));
        m_aoBlurDirection[b].Bind(rBlur, oCHashId("direction"), b == 0 ? oCVec2(1.0f, 0.0f) : oCVec2(0.0f, 1.0f));
    }
    oCShaderParamSet& rHistory = m_pHistoryLayer->GetPixelParams();
    m_oHistoryNearFar.Bind(rHistory, oCHashId("v2NearFar"), oCVec2(1.0f, 100.0f));
    m_oHistoryInvViewProj.Bind(rHistory, oCHashId("mInvViewProj"), m4Identity);
}

void oCSsgiRenderBloc::ReleaseParams()
{
    if (m_pRayLayer == nullptr)
        return;
    oCShaderParamSet& rRay = m_pRayLayer->GetPixelParams();
    oReleaseHolder(rRay, m_oRayInvView);
    oReleaseHolder(rRay, m_oRayInvViewProj);
    oReleaseHolder(rRay, m_oRayViewProj);
    oReleaseHolder(rRay, m_oKernelCount);
    oReleaseHolder(rRay, m_oTapsPerRay);
    oReleaseHolder(rRay, m_oPower);
    oReleaseHolder(rRay, m_oRadiusMinMax);
    oReleaseHolder(rRay, m_oIntersectionBias);
    oReleaseParam(rRay, m_pKernel);
    oReleaseHolder(rRay, m_oBlueNoise);
    oReleaseHolder(rRay, m_oNoiseScale);
    oReleaseHolder(rRay, m_oNoiseScaleFactor);
    oReleaseHolder(rRay, m_oRayScreenSize);
    oCShaderParamSet& rTf = m_pTemporalLayer->GetPixelParams();
    oReleaseHolder(rTf, m_oTfInvView);
    oReleaseHolder(rTf, m_oTfInvViewProj);
    oReleaseHolder(rTf, m_oTfPreviousInvViewProj);
    oReleaseHolder(rTf, m_oTfHistoryValid);
    oReleaseHolder(rTf, m_oTfNearFar);
    m_pTemporalLayer->m_pHistoryValid = nullptr;
    oCPostFxRenderLayer* const apBlurs[2] = {m_pHorizontalBlurLayer, m_pVerticalBlurLayer};
    for (std::uint32_t b = 0; b < 2; ++b)
    {
        oCShaderParamSet& rBlur = apBlurs[b]->GetPixelParams();
        oReleaseParam(rBlur, m_apBlurWeights[b]);
        oReleaseParam(rBlur, m_apBlurOffsets[b]);
        oReleaseHolder(rBlur, m_aoBlurCount[b]);
        oReleaseHolder(rBlur, m_aoBlurRadius[b]);
        oReleaseHolder(rBlur, m_aoBlurNearFar[b]);
        oReleaseHolder(rBlur, m_aoBlurScreenSize[b]);
        oReleaseHolder(rBlur, m_aoBlurDirection[b]);
    }
    oCShaderParamSet& rHistory = m_pHistoryLayer->GetPixelParams();
    oReleaseHolder(rHistory, m_oHistoryNearFar);
    oReleaseHolder(rHistory, m_oHistoryInvViewProj);
}

std::uint32_t oCSsgiRenderBloc::ComputeKernel(std::uint32_t a_uCount, oCVec3 a_av3Out[MaxKernel])
{
    using oSsgiBlocImpl::kfPi;
    const std::uint32_t n = a_uCount < MaxKernel ? a_uCount : MaxKernel;
    if (n == 0)
        return 0;
    const float g = (3.0f - std::sqrt(5.0f)) * kfPi;
    const float fStep = 1.0f / float(n);
    float z = 1.0f - fStep * 0.5f;
    float fPhi = 0.0f;
    for (std::uint32_t i = 0; i < n; ++i)
    {
        float fTheta = std::acos(z);
        if (fTheta > kfPi / 2.0f)
            fTheta = kfPi / 2.0f;
        float fWrapped = std::fmod(fPhi, 4.0f * kfPi);
        while (fWrapped >= kfPi)
            fWrapped -= 2.0f * kfPi;
        while (fWrapped < -kfPi)
            fWrapped += 2.0f * kfPi;
        a_av3Out[n - 1 - i] = oCVec3(std::cos(fTheta) * std::sin(fWrapped), std::cos(fTheta) * std::cos(fWrapped),
                                     std::sin(fTheta));
        z -= fStep;
        fPhi += g;
    }
    return n;
}

std::uint32_t oCSsgiRenderBloc::ComputeBlurWeights(std::uint32_t a_uTaps, float a_fSigma,
                                                   float a_afWeights[MaxBlurTaps])
{
    // NaN, 0 and below: no spread at all.
    if (!(a_fSigma > 0.0f))
    {
        a_afWeights[0] = 1.0f;
        return 1;
    }
    std::uint32_t e = a_uTaps < MaxBlurTaps ? a_uTaps : MaxBlurTaps;
    if (e % 2 == 0)
        ++e;
    // In double, every float sigma's square is representable (no 0 for the
    // smallest, no infinity for the largest); the exponent of an infinite
    // sigma is 0. The centre weight is exp(0) = 1, so the sum is at least 1
    // and the normalised weights are finite.
    const double dTwoSigma2 = 2.0 * double(a_fSigma) * double(a_fSigma);
    double adWeights[MaxBlurTaps];
    double dSum = 0.0;
    for (std::uint32_t i = 0; i < e; ++i)
    {
        adWeights[i] = std::exp(-double(i) * double(i) / dTwoSigma2);
        dSum += i == 0 ? adWeights[i] : 2.0 * adWeights[i];
    }
    bool bOuter = false;
    for (std::uint32_t i = 0; i < e; ++i)
    {
        a_afWeights[i] = float(adWeights[i] / dSum);
        bOuter = bOuter || (i > 0 && a_afWeights[i] > 0.0f);
    }
    // A sigma so small that every outer tap vanished: the centre alone.
    if (!bOuter)
    {
        a_afWeights[0] = 1.0f;
        return 1;
    }
    return e;
}

void oCSsgiRenderBloc::WriteKernel(std::uint32_t a_uCount)
{
    oCVec3 av3Kernel[MaxKernel];
    const std::uint32_t n = ComputeKernel(a_uCount, av3Kernel);
    m_oKernelCount.SetValue(std::int32_t(n));
    if (m_pKernel != nullptr)
        for (std::uint32_t i = 0; i < n; ++i)
            m_pKernel->SetAt(i, av3Kernel[i]);
}

void oCSsgiRenderBloc::ComputeBlueNoise(std::uint32_t a_uSeed, std::uint8_t* a_pu8Out)
{
    constexpr std::uint32_t n = BlueNoiseSize;
    constexpr std::uint32_t uTexels = n * n;
    static_assert(uTexels % 256 == 0, "every byte value holds the same number of texels");
    constexpr std::int32_t aiBinomial[5] = {1, 4, 6, 4, 1};
    std::vector<std::int32_t> vWhite(uTexels), vRows(uTexels), vDetail(uTexels);
    std::vector<std::uint32_t> vOrder(uTexels);
    for (std::uint32_t uChannel = 0; uChannel < 3; ++uChannel)
    {
        oCBlocRandom oRandom(a_uSeed * 3u + uChannel);
        for (std::int32_t& rWhite : vWhite)
            rWhite = std::int32_t(oRandom.NextOutput());
        // Whole numbers only, so every machine ranks the same texels alike.
        for (std::uint32_t y = 0; y < n; ++y)
            for (std::uint32_t x = 0; x < n; ++x)
            {
                std::int32_t iSum = 0;
                for (std::uint32_t k = 0; k < 5; ++k)
                    iSum += aiBinomial[k] * vWhite[y * n + (x + n + k - 2) % n];
                vRows[y * n + x] = iSum;
            }
        for (std::uint32_t y = 0; y < n; ++y)
            for (std::uint32_t x = 0; x < n; ++x)
            {
                std::int32_t iBlur = 0;
                for (std::uint32_t k = 0; k < 5; ++k)
                    iBlur += aiBinomial[k] * vRows[((y + n + k - 2) % n) * n + x];
                vDetail[y * n + x] = vWhite[y * n + x] * 256 - iBlur;
            }
        std::iota(vOrder.begin(), vOrder.end(), 0u);
        std::stable_sort(vOrder.begin(), vOrder.end(),
                         [&](std::uint32_t a, std::uint32_t b) { return vDetail[a] < vDetail[b]; });
        for (std::uint32_t uRank = 0; uRank < uTexels; ++uRank)
            a_pu8Out[4 * vOrder[uRank] + uChannel] = std::uint8_t(uRank / (uTexels / 256));
    }
    for (std::uint32_t i = 0; i < uTexels; ++i)
        a_pu8Out[4 * i + 3] = 255;
}

void oCSsgiRenderBloc::WriteNoiseScale()
{
    // The blue noise repeats every 128 pixels.
    const oCUInt2 oSize = oGetLayerTargetSize(m_pRayLayer);
    m_oNoiseScale.SetValue(oCVec2(float(oSize.m_uX) / float(BlueNoiseSize), float(oSize.m_uY) / float(BlueNoiseSize)));
}

void oCSsgiRenderBloc::WriteBlur(std::uint32_t a_uTaps, float a_fSigma)
{
    float afWeights[MaxBlurTaps];
    const std::uint32_t e = ComputeBlurWeights(a_uTaps, a_fSigma, afWeights);
    const std::int32_t iCurrent = m_aoBlurCount[0].m_pParam != nullptr ? m_aoBlurCount[0].m_pParam->m_tValue : -1;
    m_bWeightsDirty = !(std::int32_t(e) == iCurrent && m_fLastSigma == a_fSigma);
    for (oCIntShaderParamHolder& rCount : m_aoBlurCount)
        rCount.SetValue(std::int32_t(e));
    if (!m_bWeightsDirty)
        return;
    for (std::uint32_t b = 0; b < 2; ++b)
        for (std::uint32_t i = 0; i < e; ++i)
        {
            if (m_apBlurWeights[b] != nullptr)
                m_apBlurWeights[b]->SetAt(i, afWeights[i]);
            if (m_apBlurOffsets[b] != nullptr)
                m_apBlurOffsets[b]->SetAt(i, float(i));
        }
    m_fLastSigma = a_fSigma;
}

void oCSsgiRenderBloc::SetCamera(const oCCamera& a_rCamera)
{
    if (!m_bEnabled || m_pRayLayer == nullptr)
        return;
    const oCUInt2 oSize = oGetLayerTargetSize(m_pRayLayer);
    if (!(oSize == m_oLastSize))
    {
        m_oLastSize = oSize;
        ResetTargets();
    }
    const float w = oSize.m_uX != 0 ? float(oSize.m_uX) : 1.0f;
    const float h = oSize.m_uY != 0 ? float(oSize.m_uY) : 1.0f;
    const oCVec4 v4Size(w, h, 1.0f / w, 1.0f / h);
    m_oRayScreenSize.SetValue(v4Size);
    for (oCVec4ShaderParamHolder& rSize : m_aoBlurScreenSize)
        rSize.SetValue(v4Size);

    oCMatrix4 m4View, m4Projection, m4ViewProj, m4InvView;
    a_rCamera.GetWorldToViewMatrix(m4View);
    a_rCamera.GetProjection(oSize, m4Projection, true);
    m4ViewProj.Multiply(m4Projection, m4View);
    m_oTfPreviousInvViewProj.SetValue(m_m4InvViewProj);
    a_rCamera.GetInverseViewProjection(oSize, m_m4InvViewProj);
    if (!m4InvView.TryInvert(m4View))
        m4InvView = oCMatrix4();
    m_oRayInvView.SetValue(m4InvView);
    m_oRayInvViewProj.SetValue(m_m4InvViewProj);
    m_oRayViewProj.SetValue(m4ViewProj);
    m_oTfInvView.SetValue(m4InvView);
    m_oTfInvViewProj.SetValue(m_m4InvViewProj);
    m_oHistoryInvViewProj.SetValue(m_m4InvViewProj);
    const oCVec2 v2NearFar(a_rCamera.m_fNear, a_rCamera.m_fFar);
    for (oCVec2ShaderParamHolder& rNearFar : m_aoBlurNearFar)
        rNearFar.SetValue(v2NearFar);
    m_oHistoryNearFar.SetValue(v2NearFar);
    m_oTfNearFar.SetValue(v2NearFar);
}

void oCSsgiRenderBloc::SetScale(float a_fScale)
{
    if (!m_bEnabled)
        return;
    for (std::uint32_t i = 0; i < 5; ++i)
        if (oCPostFxRenderLayer* pLayer = Layers(i))
            pLayer->SetSizeScale(a_fScale);
    ResetTargets();
}

void oCSsgiRenderBloc::ResetTargets()
{
    if (m_pTemporalLayer != nullptr)
        m_pTemporalLayer->m_bHistoryStale = true;
}

void oCSsgiTemporalFilterLayer::UpdateConstants(const oCGfxView& /*a_rView*/)
{
    if (m_pHistoryValid != nullptr)
        m_pHistoryValid->SetValue(m_bHistoryStale ? 0.0f : 1.0f);
    m_bHistoryStale = false;
}

void oCSsgiRenderBloc::ApplySettings(oIRenderPipelineSettings& a_rSettings)
{
    const auto* pRecord = dynamic_cast<const oCSsgiRenderBlocSettings*>(&a_rSettings);
    if (pRecord == nullptr)
        return;
    m_oPower.SetValue(pRecord->m_fPower);
    m_oRadiusMinMax.SetValue(oCVec2(pRecord->m_fRadiusMin, pRecord->m_fRadiusMax));
    m_oIntersectionBias.SetValue(pRecord->m_fIntersectionBias);
    m_oTapsPerRay.SetValue(std::int32_t(pRecord->m_uTapsPerRay));
    m_oNoiseScaleFactor.SetValue(pRecord->m_fNoiseScaleFactor);
    for (oCFloatShaderParamHolder& rRadius : m_aoBlurRadius)
        rRadius.SetValue(pRecord->m_fRadiusMax);
    if (pRecord->m_uKernelCount != m_uKernelCount)
    {
        WriteKernel(pRecord->m_uKernelCount);
        m_uKernelCount = pRecord->m_uKernelCount;
    }
    if (pRecord->m_uNoiseSeed != m_uNoiseSeed)
    {
        WriteNoiseScale();
        m_uNoiseSeed = pRecord->m_uNoiseSeed;
    }
    WriteBlur(pRecord->m_uBlurTaps, pRecord->m_fBlurSigma);
    FollowActiveFlag(*pRecord);
}

void oCSsgiRenderBloc::Enable()
{
    for (std::uint32_t i = 0; i < 5; ++i)
        if (oCPostFxRenderLayer* pLayer = Layers(i))
            pLayer->m_bEnabled = true;
}

void oCSsgiRenderBloc::Disable()
{
    for (std::uint32_t i = 0; i < 5; ++i)
        if (oCPostFxRenderLayer* pLayer = Layers(i))
            pLayer->m_bEnabled = false;
}
