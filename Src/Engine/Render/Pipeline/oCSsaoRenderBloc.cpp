/*
 * Adds an ambient occlusion pass and a blur pass to a pipeline, with an optional copy pass after
 * them, and feeds their shader parameters. Build has to come first, since CreateParams binds the
 * parameters to the pixel parameter sets of the layers it made. After that SetCamera supplies the
 * view values, while ApplySettings supplies the tuning values and rebuilds the sample kernel and
 * the noise texture. Kernel and noise come from seeded random numbers, so equal seeds and inputs
 * give equal results. ReleaseParams gives the parameters back to the same sets.
 */
#include "Engine/Render/Pipeline/oCSsaoRenderBloc.h"

#include "Engine/Application/oCRenderApplicationSettingsSection.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/Render/Pipeline/oCGfxView.h"
#include "Engine/Render/Resources/Shaders/oShaderGlobalRefs.h"

#include <cmath>
#include <cstring>

namespace oSsaoBlocImpl
{
constexpr float kfPi = 3.14159265358979f;
const oCColor kcWhite(1.0f, 1.0f, 1.0f, 1.0f);
} // namespace oSsaoBlocImpl

oSSsaoBuildDesc::oSSsaoBuildDesc()
    : m_oOcclusionShader(oGetGlobalShaderRef(oEGlobalShader::SsaoDefault)),
      m_oBlurShader(oGetGlobalShaderRef(oEGlobalShader::SsaoBlurDefault))
{
}

oSSsaoBuildDesc::oSSsaoBuildDesc(oCTexture* a_pFirstInput) : oSSsaoBuildDesc()
{
    m_pFirstInput.Assign(a_pFirstInput);
}

// The section is kept for ApplySettings, which takes the kernel and radius limits from it.
oCSsaoRenderBloc::oCSsaoRenderBloc() : m_pRenderSection(oFindRenderSettingsSection()) {}

void oCSsaoRenderBloc::Build(const oCGfxView& a_rView, oCRenderPipeline& a_rPipeline, oIRenderLayer* a_pInput,
                             const oSSsaoBuildDesc& a_rDesc)
{
    using oSsaoBlocImpl::kcWhite;
    m_pOcclusionLayer = oAddPostFxLayer(a_rPipeline, "Ssao PostFx", a_rDesc.m_eLayerFormat);
    m_pOcclusionLayer->CreateScaledOutput(a_rView, a_rDesc.m_fSizeFactor, a_rDesc.m_oOcclusionShader);
    // The dependencies chain the passes: input, occlusion, blur, then the copy when there is one.
    m_pOcclusionLayer->AddDependency(a_pInput);
    m_pOcclusionLayer->SetColorInput(0, a_rDesc.m_pFirstInput.Get());
    if (a_rDesc.m_bUseSecondInput)
        m_pOcclusionLayer->SetColorInput(1, a_rDesc.m_pSecondInput.Get());
    m_pOcclusionLayer->SetClearColor(kcWhite);

    m_pBlurLayer = oAddPostFxLayer(a_rPipeline, "Ssao Blur PostFx", a_rDesc.m_eLayerFormat);
    m_pBlurLayer->CreateScaledOutput(a_rView, a_rDesc.m_fSizeFactor, a_rDesc.m_oBlurShader);
    m_pBlurLayer->AddDependency(m_pOcclusionLayer);
    // The blur takes the first input in slot 1, whereas the occlusion pass has it in slot 0.
    m_pBlurLayer->SetColorInput(1, a_rDesc.m_pFirstInput.Get());
    m_pBlurLayer->SetClearColor(kcWhite);

    if (a_rDesc.m_bWithCopyLayer)
    {
        m_pCopyLayer = oAddPostFxLayer(a_rPipeline, "Ssao Copy PostFx", a_rDesc.m_eLayerFormat);
        // The copy is made at factor 1 whatever the size factor of the two passes before it, so
        // with a factor of 0.5 it brings the result back to full size.
        m_pCopyLayer->CreateScaledOutput(a_rView, 1.0f, oGetGlobalShaderRef(oEGlobalShader::SsaoCopy));
        m_pCopyLayer->AddDependency(m_pBlurLayer);
        m_pCopyLayer->SetClearColor(kcWhite);
    }
}

void oCSsaoRenderBloc::CreateParams()
{
    // Both layers are needed, as parameters are bound in each of their sets.
    if (m_pOcclusionLayer == nullptr || m_pBlurLayer == nullptr)
        return;
    oCShaderParamSet& rSet = m_pOcclusionLayer->GetPixelParams();
    m_oView.Bind(rSet, oCHashId("mView"), oCMatrix4());
    m_oNearFar.Bind(rSet, oCHashId("v2NearFar"), oCVec2(1.0f, 100.0f));
    m_oKernelCount.Bind(rSet, oCHashId("iKernelCount"), 16);
    m_oTanHalfFov.Bind(rSet, oCHashId("fTanHalfFov"), 1.0f);
    m_oPower.Bind(rSet, oCHashId("fPower"), 1.0f);
    m_oRadius.Bind(rSet, oCHashId("fRadius"), 1.0f);
    m_oAspectRatio.Bind(rSet, oCHashId("fAspectRatio"), 1.0f);
    m_pKernel = rSet.AddVec3ArrayParam(oCHashId("av3Kernel"), MaxKernel);

    const std::uint32_t uFlags = 0x04; // run-time content: the CPU pixels stay
    oCreateRuntimeTexture(m_pNoiseTexture, 4, 4, &uFlags);
    if (oCTexture* pNoise = m_pNoiseTexture.Get())
    {
        pNoise->Lock();
        pNoise->SetFormat(oETextureFormat::RGBA8);
        pNoise->DisableMipmaps();
        // Nearest filtering keeps each texel's stored direction; blending neighbours would shorten
        // or cancel the vectors.
        pNoise->SetFilters(oETextureFilter::Nearest, oETextureFilter::Nearest);
        pNoise->Unlock();
    }
    m_oNoiseSampler.Bind(rSet, oCHashId("uTexNoise"), m_pNoiseTexture);
    m_oNoiseScale.Bind(rSet, oCHashId("v2NoiseScale"), oCVec2(1.0f, 1.0f));
    m_oCullDistance.Bind(rSet, oCHashId("fCullDist"), 50.0f);
    // Both builders write through the holders and the array bound above, so they run after the
    // binding.
    BuildNoise(0);
    BuildKernel(0.5235988f, 0, MaxKernel);

    oCShaderParamSet& rBlur = m_pBlurLayer->GetPixelParams();
    m_oBlurNearFar.Bind(rBlur, oCHashId("v2NearFar"), oCVec2(1.0f, 100.0f));
    m_oBlurRadius.Bind(rBlur, oCHashId("fRadius"), 1.0f);
}

// Each parameter goes back to the set it was bound in, and a layer that was not built is skipped.
// The noise texture is released last, after the sampler that refers to it.
void oCSsaoRenderBloc::ReleaseParams()
{
    if (m_pOcclusionLayer != nullptr)
    {
        oCShaderParamSet& rSet = m_pOcclusionLayer->GetPixelParams();
        oReleaseHolder(rSet, m_oView);
        oReleaseHolder(rSet, m_oNearFar);
        oReleaseHolder(rSet, m_oKernelCount);
        oReleaseHolder(rSet, m_oTanHalfFov);
        oReleaseHolder(rSet, m_oPower);
        oReleaseHolder(rSet, m_oRadius);
        oReleaseHolder(rSet, m_oAspectRatio);
        oReleaseParam(rSet, m_pKernel);
        oReleaseHolder(rSet, m_oNoiseSampler);
        oReleaseHolder(rSet, m_oNoiseScale);
        oReleaseHolder(rSet, m_oCullDistance);
    }
    if (m_pBlurLayer != nullptr)
    {
        oCShaderParamSet& rBlur = m_pBlurLayer->GetPixelParams();
        oReleaseHolder(rBlur, m_oBlurNearFar);
        oReleaseHolder(rBlur, m_oBlurRadius);
    }
    m_pNoiseTexture.Release();
}

// Fills the output with up to MaxKernel sample offsets and returns how many were made. Each is a
// unit direction times a length that grows with the index. The angle fTheta keeps a_fMinAngle away
// from both ends of the half circle, so for angles between 0 and a right angle the third component
// stays positive: at 30 degrees the sine is at least 0.5.
std::uint32_t oCSsaoRenderBloc::ComputeKernel(float a_fMinAngle, std::uint32_t a_uSeed, std::uint32_t a_uCount,
                                              oCVec3 a_av3Out[MaxKernel])
{
    using oSsaoBlocImpl::kfPi;
    const std::uint32_t n = a_uCount < MaxKernel ? a_uCount : MaxKernel;
    // Entries past the count stay zero; BuildKernel relies on this when it looks at sample 3 of a
    // shorter kernel.
    for (std::uint32_t i = 0; i < MaxKernel; ++i)
        a_av3Out[i] = oCVec3(0.0f, 0.0f, 0.0f);
    oCBlocRandom oRandom(a_uSeed);
    for (std::uint32_t i = 0; i < n; ++i)
    {
        // The angle fPhi is drawn before fTheta; swapping the draws would change the kernel that a
        // seed gives.
        const float fPhi = oRandom.Next() * 2.0f * kfPi;
        const float fTheta = oRandom.Next() * (kfPi - 2.0f * a_fMinAngle) + a_fMinAngle;
        const float fT = (float(i) / float(n)) * (float(i) / float(n));
        // The squared fraction crowds the samples towards the centre, and the 0.1 keeps the first
        // off it. With 16 samples, index 0 gets 0.1, index 8 gets 0.75 * 0.1 + 0.25 = 0.325 and
        // index 15 about 0.89.
        const float fScale = (1.0f - fT) * 0.1f + fT;
        a_av3Out[i] = oCVec3(std::cos(fTheta) * std::sin(fPhi), std::cos(fTheta) * std::cos(fPhi), std::sin(fTheta)) *
                      fScale;
    }
    return n;
}

// Writes 16 RGBA texels, each a unit vector in the XY plane packed from -1..1 into bytes. The cast
// truncates, so -1 becomes 0, 0 becomes 127 and 1 becomes 255.
void oCSsaoRenderBloc::ComputeNoise(std::uint32_t a_uSeed, std::uint8_t a_au8Out[64])
{
    oCBlocRandom oRandom(a_uSeed);
    for (std::uint32_t uTexel = 0; uTexel < 16; ++uTexel)
    {
        const float u = oRandom.Next() * 2.0f - 1.0f;
        const float v = oRandom.Next() * 2.0f - 1.0f;
        float x = 1.0f, y = 0.0f;
        const float fLength2 = u * u + v * v;
        // A pair too close to zero cannot be normalised reliably and keeps the default direction
        // (1, 0), stored as 255, 127, 127, 255.
        if (fLength2 > 3e-6f)
        {
            const float fLength = std::sqrt(fLength2);
            x = u / fLength;
            y = v / fLength;
        }
        std::uint8_t* pTexel = a_au8Out + 4 * uTexel;
        pTexel[0] = std::uint8_t(int((x + 1.0f) * 0.5f * 255.0f));
        pTexel[1] = std::uint8_t(int((y + 1.0f) * 0.5f * 255.0f));
        pTexel[2] = std::uint8_t(int((0.0f + 1.0f) * 0.5f * 255.0f));
        pTexel[3] = 255;
    }
}

void oCSsaoRenderBloc::BuildKernel(float a_fMinAngle, std::uint32_t a_uSeed, std::uint32_t a_uCount)
{
    if (!m_bEnabled)
        return;
    oCVec3 av3Samples[MaxKernel];
    const std::uint32_t n = ComputeKernel(a_fMinAngle, a_uSeed, a_uCount, av3Samples);
    m_oKernelCount.SetValue(std::int32_t(n));
    if (m_pKernel == nullptr)
        return;
    // Only the first n entries are written; later ones keep what an earlier, longer kernel left,
    // and the count set above tells how many are current.
    for (std::uint32_t i = 0; i < n; ++i)
        m_pKernel->SetAt(i, av3Samples[i]);
    // Sample 3 goes in again with its second component turned down.
    if (av3Samples[3].m_fY > 0.0f)
        m_pKernel->SetAt(3, oCVec3(av3Samples[3].m_fX, -av3Samples[3].m_fY, av3Samples[3].m_fZ));
}

void oCSsaoRenderBloc::BuildNoise(std::uint32_t a_uSeed)
{
    if (!m_bEnabled)
        return;
    const oCUInt2 oSize = oGetLayerTargetSize(m_pOcclusionLayer);
    if (oCTexture* pNoise = m_pNoiseTexture.Get())
    {
        pNoise->Lock();
        pNoise->SetSize(4, 4);
        // 64 bytes are 4 x 4 texels of 4 bytes each; a buffer that is already large enough is
        // reused.
        if (pNoise->m_pLockedData == nullptr || pNoise->m_uLockedDataSize < 64)
            pNoise->AllocLockedData(64);
        // Checked again because the allocation may not have provided the buffer; the pixels are
        // then left alone and not marked dirty.
        if (pNoise->m_pLockedData != nullptr && pNoise->m_uLockedDataSize >= 64)
        {
            ComputeNoise(a_uSeed, pNoise->m_pLockedData);
            pNoise->m_uDirtyFlags |= oTEXTURE_DIRTY_PIXELS;
        }
        pNoise->Unlock();
    }
    m_oNoiseSampler.SetValue(m_pNoiseTexture);
    // One repeat of the noise covers 4 x 4 target pixels, so a 960 x 540 target gives a scale of
    // (240, 135).
    m_oNoiseScale.SetValue(oCVec2(float(oSize.m_uX) * 0.25f, float(oSize.m_uY) * 0.25f));
}

void oCSsaoRenderBloc::SetCamera(const oCCamera& a_rCamera)
{
    if (!m_bEnabled)
        return;
    oCMatrix4 m4View;
    a_rCamera.GetWorldToViewMatrix(m4View);
    m_oView.SetValue(m4View);
    const oCVec2 v2NearFar(a_rCamera.m_fNear, a_rCamera.m_fFar);
    m_oNearFar.SetValue(v2NearFar);
    m_oBlurNearFar.SetValue(v2NearFar);
    // The field of view is in degrees: the factor turns it into radians and the 0.5 halves it, so
    // 90 degrees gives tan(45 degrees) = 1.
    m_oTanHalfFov.SetValue(std::tan(a_rCamera.m_fFieldOfView * 0.017453292f * 0.5f));
    const oCUInt2 oSize = oGetLayerTargetSize(m_pOcclusionLayer);
    // A target without height would divide by zero, so the previous ratio is kept.
    if (oSize.m_uY != 0)
        m_oAspectRatio.SetValue(float(oSize.m_uX) / float(oSize.m_uY));
}

// Scales the occlusion and blur layers together; the copy layer keeps its size.
void oCSsaoRenderBloc::SetScale(float a_fScale)
{
    if (!m_bEnabled)
        return;
    if (m_pOcclusionLayer != nullptr)
        m_pOcclusionLayer->SetSizeScale(a_fScale);
    if (m_pBlurLayer != nullptr)
        m_pBlurLayer->SetSizeScale(a_fScale);
}

oCPostFxRenderLayer* oCSsaoRenderBloc::GetOutputLayer() const
{
    return m_pCopyLayer != nullptr ? m_pCopyLayer : m_pBlurLayer;
}

void oCSsaoRenderBloc::ApplySettings(oIRenderPipelineSettings& a_rSettings)
{
    // A settings record of another type is ignored.
    const auto* pRecord = dynamic_cast<const oCSsaoRenderBlocSettings*>(&a_rSettings);
    if (pRecord == nullptr)
        return;
    float fRadius = pRecord->m_fRadius;
    std::uint32_t uKernel = pRecord->m_uKernelSize;
    float fRadiusMax = 0.0f;
    std::int32_t iKernelMax = 0;
    // The limits only lower the record's values: a kernel of 32 with a limit of 16 becomes 16,
    // while 8 stays 8. Without limits the record is used as it stands. The blur radius is not
    // limited.
    if (oGetSsaoProfileLimits(m_pRenderSection, fRadiusMax, iKernelMax))
    {
        // A negative limit cast straight to unsigned would become huge and limit nothing, so it
        // counts as 0 and gives an empty kernel.
        const std::uint32_t uKernelMax = iKernelMax > 0 ? std::uint32_t(iKernelMax) : 0u;
        uKernel = uKernel < uKernelMax ? uKernel : uKernelMax;
        fRadius = fRadius < fRadiusMax ? fRadius : fRadiusMax;
    }
    m_oPower.SetValue(pRecord->m_fPower);
    m_oRadius.SetValue(fRadius);
    m_oBlurRadius.SetValue(pRecord->m_fBlurRadius);
    m_oCullDistance.SetValue(pRecord->m_fCullDistance);
    BuildKernel(pRecord->m_fMinAngle, pRecord->m_uKernelSeed, uKernel);
    BuildNoise(pRecord->m_uNoiseSeed);
    FollowActiveFlag(*pRecord);
}

void oCSsaoRenderBloc::Enable()
{
    // Only the occlusion and blur layers are switched, here and in Disable; the copy layer is not
    // in the list.
    oIRenderLayer* apLayers[2] = {m_pOcclusionLayer, m_pBlurLayer};
    oSetLayersEnabled(apLayers, 2, true);
}

void oCSsaoRenderBloc::Disable()
{
    oIRenderLayer* apLayers[2] = {m_pOcclusionLayer, m_pBlurLayer};
    oSetLayersEnabled(apLayers, 2, false);
}
