/*
 * Builds a chain of post-effect layers that thresholds a scene, shrinks it level by level, blurs
 * each level and adds the blurred levels up into a glow. The shared chain bloc computes the level
 * sizes, wires the layer dependencies in Build and records the layers in arrays indexed by level.
 * The bloom and multi-level blur blocs supply their shaders and later write parameters through
 * those arrays. Build therefore has to run before the methods that set up or fill parameters, and
 * for bloom CreateParams comes before kernel sizes and screen sizes can reach the blur shaders.
 */
#include "Engine/Render/Pipeline/oCGlowRenderBlocs.h"

#include "Engine/Application/oCRenderApplicationSettingsSection.h"
#include "Engine/Render/Pipeline/oCGfxView.h"
#include "Engine/Render/Resources/Shaders/oShaderGlobalRefs.h"

#include <cmath>
#include <cstdio>

namespace oGlowBlocImpl
{
constexpr float kfPi = 3.14159265358979f;
const oCColor kcBlack(0.0f, 0.0f, 0.0f, 1.0f);

// "<prefix><n>".
void Name(char (&a_rac)[48], const char* a_pPrefix, std::uint32_t a_uIndex)
{
    // The parameter is a reference to an array, so sizeof gives the full 48 bytes and not the size
    // of a pointer; a longer name would be cut and still terminated.
    std::snprintf(a_rac, sizeof a_rac, "%s%u", a_pPrefix, a_uIndex);
}

// Works on the output texture, so it has to follow the layer's CreateOutput; a layer without a
// texture is left alone.
void ClampToBlack(oCPostFxRenderLayer* a_pLayer)
{
    if (oCTexture* pTexture = a_pLayer->GetOutputTexture())
    {
        pTexture->Lock();
        pTexture->SetWrap(oETextureWrap::ClampToBlack);
        pTexture->Unlock();
    }
}

// Fills the shader slots that Build reads, so the shared chain code need not know which bloc it
// runs for. The final name becomes the name of the final combine layer.
oCGlowChainRenderBloc::oSShaders BloomShaders()
{
    oCGlowChainRenderBloc::oSShaders oShaders;
    oShaders.m_oDownSample = oGetGlobalShaderRef(oEGlobalShader::BloomDownSample);
    oShaders.m_oHorizontalBlur = oGetGlobalShaderRef(oEGlobalShader::BloomHBlur);
    oShaders.m_oVerticalBlur = oGetGlobalShaderRef(oEGlobalShader::BloomVBlur);
    oShaders.m_oCombine = oGetGlobalShaderRef(oEGlobalShader::BloomCombine);
    oShaders.m_oFinalCombine = oGetGlobalShaderRef(oEGlobalShader::BloomFinalCombine);
    oShaders.m_oFinalCombineAlpha = oGetGlobalShaderRef(oEGlobalShader::BloomFinalCombineAlpha);
    oShaders.m_pFinalName = "Bloom/FinalCombine16";
    return oShaders;
}

oCGlowChainRenderBloc::oSShaders InfiniteBlurShaders()
{
    oCGlowChainRenderBloc::oSShaders oShaders;
    oShaders.m_oDownSample = oGetGlobalShaderRef(oEGlobalShader::IbDownSample);
    oShaders.m_oHorizontalBlur = oGetGlobalShaderRef(oEGlobalShader::IbHBlur);
    oShaders.m_oVerticalBlur = oGetGlobalShaderRef(oEGlobalShader::IbVBlur);
    oShaders.m_oCombine = oGetGlobalShaderRef(oEGlobalShader::IbCombine);
    oShaders.m_oFinalCombine = oGetGlobalShaderRef(oEGlobalShader::IbFinalCombine);
    oShaders.m_oFinalCombineAlpha = oGetGlobalShaderRef(oEGlobalShader::IbFinalCombineAlpha);
    oShaders.m_pFinalName = "Ib/FinalCombine16";
    return oShaders;
}
} // namespace oGlowBlocImpl

// --- the chain ----------------------------------------------------------------------

std::uint32_t oCGlowChainRenderBloc::ComputeLevelSizes(const oCUInt2& a_rReference, const oCUInt2& a_rView,
                                                       std::uint32_t a_uMaxLevels, oCUInt2 a_aoOut[MaxLevels])
{
    // The caller's array holds MaxLevels entries, so a larger request is cut to that.
    const std::uint32_t uMax = a_uMaxLevels < MaxLevels ? a_uMaxLevels : MaxLevels;
    if (a_rView.m_uX == 0 || a_rView.m_uY == 0)
        return 0;
    const float fViewWidth = float(a_rView.m_uX), fViewHeight = float(a_rView.m_uY);
    // The view size divided out here is multiplied back in the loop, so apart from rounding it
    // cancels. A 1920 x 1080 reference with a 1280 x 720 view gives a factor of 0.75 and a first
    // level of 960 x 540.
    float fx = float(a_rReference.m_uX) / fViewWidth * 0.5f;
    float fy = float(a_rReference.m_uY) / fViewHeight * 0.5f;
    std::uint32_t c = 0;
    // The unrounded factors are halved, not the truncated sizes. From 1920 x 1080 the levels are
    // 960 x 540, 480 x 270, 240 x 135, 120 x 67, 60 x 33, 30 x 16 and 15 x 8. The loop ends as
    // soon as either side falls below 4, so a very flat reference gets few levels.
    for (float w = fx * fViewWidth; w >= 4.0f && fy * fViewHeight >= 4.0f && c < uMax; w = fx * fViewWidth)
    {
        const float h = fy * fViewHeight;
        // The limit is applied before the conversion, since converting a float too large for the
        // integer type is undefined.
        a_aoOut[c] = oCUInt2(w < 65536.0f ? std::uint32_t(w) : 65535u, h < 65536.0f ? std::uint32_t(h) : 65535u);
        fx *= 0.5f;
        fy *= 0.5f;
        ++c;
    }
    return c;
}

void oCGlowChainRenderBloc::ResizeLevels(const oCUInt2& a_rReference, const oCUInt2& a_rView)
{
    oCUInt2 aoSizes[MaxLevels];
    // Asks for MaxLevels sizes and not m_uMaxLevels, because the number of layers to resize is
    // fixed by what Build made.
    const std::uint32_t c = ComputeLevelSizes(a_rReference, a_rView, MaxLevels, aoSizes);
    if (c == 0 || m_uLevelCount == 0)
        return;
    // Fills the sizes the reference no longer reaches, so that each built level has one. A 64 x 64
    // reference yields 32, 16, 8 and 4, and the rest become 2, 1 and 1. The early return above
    // guarantees c is at least 1, so index i - 1 is valid.
    for (std::uint32_t i = c; i < MaxLevels; ++i)
        aoSizes[i] = oCUInt2(aoSizes[i - 1].m_uX > 1 ? aoSizes[i - 1].m_uX / 2 : 1u,
                             aoSizes[i - 1].m_uY > 1 ? aoSizes[i - 1].m_uY / 2 : 1u);
    const auto Resize = [](oIRenderLayer* a_pLayer, const oCUInt2& a_rSize) {
        // Skips empty slots, layers without a target and targets that already have the size.
        // Combine 0 is such an empty slot, since accumulation starts at level 1.
        if (oCRenderTarget* pTarget = a_pLayer != nullptr ? a_pLayer->GetRenderTarget() : nullptr)
            if (!(pTarget->GetSize() == a_rSize))
                pTarget->SetSize(a_rSize);
    };
    for (std::uint32_t i = 0; i < m_uLevelCount && i < MaxLevels; ++i)
    {
        Resize(m_apLevels[i], aoSizes[i]);
        Resize(m_apHorizontalBlurs[i], aoSizes[i]);
        Resize(m_apVerticalBlurs[i], aoSizes[i]);
        // Combines accumulate at level-0 size whatever level they add, as in Build, and so does
        // the final layer.
        Resize(m_apCombines[i], aoSizes[0]);
    }
    Resize(m_pFinalLayer, aoSizes[0]);
}

// Reads the reference size, level limit, threshold and final-combine flags from the members, so
// they must be set beforehand. Two passes over the levels follow: the first makes the bright pass
// and the down-sampled levels, the second the blurs and the combines. Without any level and
// without a final combine the result is null.
oCPostFxRenderLayer* oCGlowChainRenderBloc::Build(oCRenderPipeline& a_rPipeline, oIRenderLayer* a_pInput,
                                                  const oCResourceRef& a_rBrightPass, const oCGfxView& a_rView,
                                                  oETextureFormat a_eFormat, bool a_bAlpha)
{
    using oGlowBlocImpl::kcBlack;
    m_pPipeline = &a_rPipeline;
    oCUInt2 aoSizes[MaxLevels];
    const std::uint32_t c = ComputeLevelSizes(oCUInt2(m_uReferenceWidth, m_uReferenceHeight), a_rView.GetSize(),
                                              m_uMaxLevels, aoSizes);
    char acName[48];
    oIRenderLayer* pPrevious = a_pInput;
    for (std::uint32_t i = 0; i < c; ++i)
    {
        oCPostFxRenderLayer* pLevel = nullptr;
        if (i == 0)
        {
            // Level 0 is the bright pass: it alone uses the caller's shader and carries the
            // threshold parameter, which is kept so that settings can change it later.
            oGlowBlocImpl::Name(acName, "Ib/NormalizeSize_", 0);
            pLevel = oAddPostFxLayer(a_rPipeline, acName, oETextureFormat::RGBA8);
            pLevel->CreateOutput(a_rBrightPass, aoSizes[0].m_uX, aoSizes[0].m_uY);
            m_pThreshold = pLevel->GetPixelParams().AddFloatParam(oCHashId("_threshold"));
            m_pThreshold->SetValue(m_fThresholdValue);
        }
        else
        {
            oGlowBlocImpl::Name(acName, "Ib/DownSample16_", i);
            pLevel = oAddPostFxLayer<oCHalfSize>(a_rPipeline, acName, a_eFormat);
            pLevel->CreateOutput(m_oShaders.m_oDownSample, aoSizes[i].m_uX, aoSizes[i].m_uY);
        }
        // Each level depends on the one before it, and level 0 on the scene input if there is one.
        if (pPrevious != nullptr)
            pLevel->AddDependency(pPrevious);
        pLevel->SetClearColor(kcBlack);
        m_apLevels[i] = pLevel;
        pPrevious = pLevel;
    }

    oIRenderLayer* pAccumulated = nullptr;
    for (std::uint32_t i = 0; i < c; ++i)
    {
        oGlowBlocImpl::Name(acName, "glowHBlur", i);
        auto* pHorizontal = oAddPostFxLayer<oCHorizontalBlurPostFx>(a_rPipeline, acName, a_eFormat);
        pHorizontal->CreateOutput(m_oShaders.m_oHorizontalBlur, aoSizes[i].m_uX, aoSizes[i].m_uY);
        pHorizontal->AddDependency(m_apLevels[i]);
        // Every level is down-sampled before any blur runs.
        if (m_apLevels[c - 1] != m_apLevels[i])
            pHorizontal->AddDependency(m_apLevels[c - 1]);
        oGlowBlocImpl::Name(acName, "glowVBlur", i);
        auto* pVertical = oAddPostFxLayer<oCVerticalBlurPostFx>(a_rPipeline, acName, a_eFormat);
        pVertical->CreateOutput(m_oShaders.m_oVerticalBlur, aoSizes[i].m_uX, aoSizes[i].m_uY);
        pVertical->AddDependency(pHorizontal);
        // Levels 0 to 5 get the black border; a seventh level keeps the wrap mode its texture
        // already has.
        if (i <= 5)
        {
            oGlowBlocImpl::ClampToBlack(pHorizontal);
            oGlowBlocImpl::ClampToBlack(pVertical);
        }
        m_apHorizontalBlurs[i] = pHorizontal;
        m_apVerticalBlurs[i] = pVertical;
        // Level 0 has nothing to be added to, so its vertical blur simply starts the accumulation.
        // Its combine and pass-weight slots stay null, which later code has to check for.
        if (pAccumulated != nullptr)
        {
            oGlowBlocImpl::Name(acName, "Ib/CombinePass16_", i);
            oCPostFxRenderLayer* pCombine = oAddPostFxLayer(a_rPipeline, acName, a_eFormat);
            pCombine->CreateOutput(m_oShaders.m_oCombine, aoSizes[0].m_uX, aoSizes[0].m_uY);
            const float fNext = float(i + 1);
            m_apPassWeights[i] = pCombine->GetPixelParams().AddFloatParam(oCHashId("_passWeight"));
            // The cubic start weight favours the wide levels: level 1 gets 8 x 0.2 = 1.6 and level
            // 2 gets 27 x 0.2 = 5.4.
            m_apPassWeights[i]->SetValue(fNext * fNext * fNext * 0.2f);
            pCombine->AddDependency(pAccumulated);
            pCombine->AddDependency(pVertical);
            m_apCombines[i] = pCombine;
            pAccumulated = pCombine;
        }
        else
            pAccumulated = pVertical;
        // The cast holds because only post-effect layers are ever stored in pAccumulated.
        static_cast<oCPostFxRenderLayer*>(pAccumulated)->SetClearColor(kcBlack);
    }

    m_pOutputLayer = static_cast<oCPostFxRenderLayer*>(pAccumulated);
    if (m_bWithFinalCombine)
    {
        m_pFinalLayer = oAddPostFxLayer(a_rPipeline, m_oShaders.m_pFinalName, a_eFormat);
        // Without alpha the ordinary combine shader serves here as well; the two final shaders
        // come into play only with alpha on, and m_bAlphaFinalCombine picks between them.
        const oCResourceRef& rShader = !a_bAlpha ? m_oShaders.m_oCombine
                                       : m_bAlphaFinalCombine ? m_oShaders.m_oFinalCombineAlpha
                                                              : m_oShaders.m_oFinalCombine;
        const oCUInt2 oSize = c != 0 ? aoSizes[0] : oCUInt2();
        m_pFinalLayer->CreateOutput(rShader, oSize.m_uX, oSize.m_uY);
        m_pFinalLayer->GetPixelParams().AddFloatParam(oCHashId("_passWeight"))->SetValue(1.0f);
        // The scene is added as a dependency first and the accumulated glow second; either may be
        // absent.
        if (a_pInput != nullptr)
            m_pFinalLayer->AddDependency(a_pInput);
        if (pAccumulated != nullptr)
            m_pFinalLayer->AddDependency(pAccumulated);
        m_pOutputLayer = m_pFinalLayer;
    }
    if (m_pOutputLayer != nullptr)
        m_pOutputLayer->SetClearColor(kcBlack);
    m_uLevelCount = c;
    return m_pOutputLayer;
}

void oCGlowChainRenderBloc::SetAlphaCombine(bool a_bAlpha)
{
    if (a_bAlpha == m_bAlphaFinalCombine)
        return;
    m_bAlphaFinalCombine = a_bAlpha;
    // Only a final combine layer has the final shaders to switch between.
    if (m_pFinalLayer != nullptr)
        m_pFinalLayer->SetShader(a_bAlpha ? m_oShaders.m_oFinalCombineAlpha : m_oShaders.m_oFinalCombine);
}

// Runs over all slots and not just the built levels, so the helper also receives null entries,
// such as combine 0.
void oCGlowChainRenderBloc::SetChainEnabled(bool a_bEnabled)
{
    for (std::uint32_t i = 0; i < MaxLevels; ++i)
    {
        oIRenderLayer* apLayers[4] = {m_apLevels[i], m_apCombines[i], m_apHorizontalBlurs[i], m_apVerticalBlurs[i]};
        oSetLayersEnabled(apLayers, 4, a_bEnabled);
    }
}

// --- bloom --------------------------------------------------------------------------

oCBloomRenderBloc::oCBloomRenderBloc()
    : oCGlowChainRenderBloc(oGlowBlocImpl::BloomShaders()), m_pRenderSection(oFindRenderSettingsSection())
{
}

oCPostFxRenderLayer* oCBloomRenderBloc::Build(oCRenderPipeline& a_rPipeline, oIRenderLayer* a_pInput,
                                              const oCResourceRef& a_rBrightPass, const oCGfxView& a_rView)
{
    m_bWeightsDirty = false;
    // Six arguments select the shared chain's Build, which the using declaration in the class
    // keeps visible next to this overload.
    return Build(a_rPipeline, a_pInput, a_rBrightPass, a_rView, oETextureFormat::RGBA16F, false);
}

oCPostFxRenderLayer* oCBloomRenderBloc::BuildFromCopy(oCRenderPipeline& a_rPipeline, oIRenderLayer* a_pInput,
                                                      const oCGfxView& a_rView, oETextureFormat a_eFormat)
{
    m_bWeightsDirty = false;
    return Build(a_rPipeline, a_pInput, oGetGlobalShaderRef(oEGlobalShader::BloomDirectCopy), a_rView, a_eFormat,
                 true);
}

// Needs a finished Build, since it uses the level count and dereferences the blur layers
// unchecked. The values bound here are placeholders, apart from the directions: SetCamera supplies
// the real screen size and SetKernel the taps.
void oCBloomRenderBloc::CreateParams()
{
    for (std::uint32_t i = 0; i < m_uLevelCount; ++i)
    {
        oCPostFxRenderLayer* const apBlurs[2] = {m_apHorizontalBlurs[i], m_apVerticalBlurs[i]};
        for (std::uint32_t b = 0; b < 2; ++b)
        {
            oCShaderParamSet& rSet = apBlurs[b]->GetPixelParams();
            m_aaoDirection[i][b].Bind(rSet, oCHashId("v2Direction"), b == 0 ? oCVec2(1.0f, 0.0f) : oCVec2(0.0f, 1.0f));
            m_aaoScreenSize[i][b].Bind(rSet, oCHashId("v2ScreenSizeInfo"), oCVec2(1.0f, 1.0f));
            m_aaoBlurCount[i][b].Bind(rSet, oCHashId("uBlurKernelCount"), 1);
            m_aapBlurWeights[i][b] = rSet.AddFloatArrayParam(oCHashId("avBlurWeights"), MaxMergedTaps);
            m_aapBlurOffsets[i][b] = rSet.AddFloatArrayParam(oCHashId("avBlurOffsets"), MaxMergedTaps);
        }
    }
    // A start size of 2 gives level 0 a single centre tap, and the following levels sizes 3 and 5
    // with 2 and 3 taps. While the bloc is disabled this call does nothing and the count stays 1.
    SetKernel(2);
}

// Reaches the parameter sets through the blur layers, so it must run while those layers still
// exist. Levels that were never built have null layers and are skipped.
void oCBloomRenderBloc::ReleaseParams()
{
    for (std::uint32_t i = 0; i < MaxLevels; ++i)
    {
        oCPostFxRenderLayer* const apBlurs[2] = {m_apHorizontalBlurs[i], m_apVerticalBlurs[i]};
        for (std::uint32_t b = 0; b < 2; ++b)
        {
            if (apBlurs[b] == nullptr)
                continue;
            oCShaderParamSet& rSet = apBlurs[b]->GetPixelParams();
            oReleaseHolder(rSet, m_aaoDirection[i][b]);
            oReleaseHolder(rSet, m_aaoScreenSize[i][b]);
            oReleaseHolder(rSet, m_aaoBlurCount[i][b]);
            oReleaseParam(rSet, m_aapBlurWeights[i][b]);
            oReleaseParam(rSet, m_aapBlurOffsets[i][b]);
        }
    }
}

std::uint32_t oCBloomRenderBloc::ComputeMergedTaps(std::uint32_t a_uKernelSize, float a_afWeights[MaxMergedTaps],
                                                   float a_afOffsets[MaxMergedTaps])
{
    using oGlowBlocImpl::kfPi;
    const std::uint32_t k = a_uKernelSize != 0 ? a_uKernelSize : 1u;
    // The kernel size spans six standard deviations, three to each side of the centre.
    const float fSigma = float(k) / 6.0f;
    const auto Gauss = [fSigma](std::uint32_t j)
    {
        const float fJ = float(j);
        return std::exp(-fJ * fJ / (2.0f * fSigma * fSigma)) / std::sqrt(2.0f * kfPi * fSigma * fSigma);
    };
    // One tap for the centre plus one for each pair of neighbours on one side: size 5 gives 3
    // taps, covering offsets 0, 1 to 2 and 3 to 4. Sizes above 256 would need more than 128 taps
    // and lose their outermost pairs.
    const std::uint32_t uPairs = (k - 1) / 2 + 1;
    const std::uint32_t n = uPairs < MaxMergedTaps ? uPairs : MaxMergedTaps;
    a_afWeights[0] = Gauss(0);
    a_afOffsets[0] = 0.0f;
    for (std::uint32_t m = 1; m < n; ++m)
    {
        const std::uint32_t j = 2 * m - 1;
        const float fA = Gauss(j), fB = Gauss(j + 1);
        a_afWeights[m] = fA + fB;
        // A linear sample placed between two texels returns both, weighted by its position, so one
        // fetch replaces two. For size 5 the weights at 1 and 2 are about 0.233 and 0.027, which
        // merge into 0.260 at offset 1.103. The fallback avoids dividing by zero if both weights
        // vanish.
        a_afOffsets[m] = a_afWeights[m] > 0.0f ? (float(j) * fA + float(j + 1) * fB) / a_afWeights[m] : float(j);
    }
    return n;
}

void oCBloomRenderBloc::SetKernel(std::uint32_t a_uKernelSize)
{
    if (!m_bEnabled)
        return;
    // Held in 64 bits so that growing a size near the 32-bit limit cannot overflow before it is
    // clamped below.
    std::uint64_t uSize = a_uKernelSize;
    for (std::uint32_t i = 0; i < m_uLevelCount; ++i)
    {
        float afWeights[MaxMergedTaps], afOffsets[MaxMergedTaps];
        const std::uint32_t n = ComputeMergedTaps(std::uint32_t(uSize), afWeights, afOffsets);
        for (std::uint32_t b = 0; b < 2; ++b)
        {
            // Only the first n entries are written; later ones keep older values, so the count set
            // after the loop has to go with them.
            for (std::uint32_t m = 0; m < n; ++m)
            {
                if (m_aapBlurWeights[i][b] != nullptr)
                    m_aapBlurWeights[i][b]->SetAt(m, afWeights[m]);
                if (m_aapBlurOffsets[i][b] != nullptr)
                    m_aapBlurOffsets[i][b]->SetAt(m, afOffsets[m]);
            }
            m_aaoBlurCount[i][b].SetValue(std::int32_t(n));
        }
        // The next level's kernel is 1.8 times larger (truncated).
        uSize = std::uint64_t(double(uSize) * 1.8);
        if (uSize > 0xFFFFFFFFu)
            uSize = 0xFFFFFFFFu;
    }
}

void oCBloomRenderBloc::SetCamera(const oCCamera&)
{
    if (!m_bEnabled)
        return;
    // The camera itself is not used. The size comes from the level-0 target, so this has to be
    // called again after the levels are resized. A zero side returns early to avoid dividing by
    // it.
    const oCUInt2 oSize = oGetLayerTargetSize(m_apLevels[0]);
    if (oSize.m_uX == 0 || oSize.m_uY == 0)
        return;
    const oCVec2 v2Inverse(1.0f / float(oSize.m_uX), 1.0f / float(oSize.m_uY));
    // All levels share the level-0 texel size, for example 1/960 and 1/540, and not one of their
    // own.
    for (std::uint32_t i = 0; i < m_uLevelCount; ++i)
        for (oCVec2ShaderParamHolder& rSize : m_aaoScreenSize[i])
            rSize.SetValue(v2Inverse);
}

void oCBloomRenderBloc::ApplySettings(oIRenderPipelineSettings& a_rSettings)
{
    const auto* pRecord = dynamic_cast<const oCBloomRenderBlocSettings*>(&a_rSettings);
    if (pRecord == nullptr)
        return;
    // Replaces the cubic start weights from Build with equal ones.
    for (oCFloatShaderParam* pWeight : m_apPassWeights)
        if (pWeight != nullptr)
            pWeight->SetValue(1.0f);
    const std::uint32_t a = pRecord->m_uKernelSize;
    const oCIntShaderParam* pCount = m_aaoBlurCount[0][0].m_pParam;
    const std::uint32_t b = pCount != nullptr && pCount->m_tValue > 0 ? std::uint32_t(pCount->m_tValue) : 0u;
    m_bWeightsDirty = a != b;
    std::uint32_t c = a;
    std::int32_t iMax = 0;
    // A profile limit caps the requested size, and a negative limit counts as 0. When no limit is
    // found the record's size stands.
    if (oGetBloomProfileLimit(m_pRenderSection, iMax))
    {
        const std::uint32_t uMax = iMax > 0 ? std::uint32_t(iMax) : 0u;
        c = c < uMax ? c : uMax;
    }
    // An even size goes up to the next odd one, because size 4 would give the same 2 taps as size
    // 3, while 5 gives 3. A size of 0 becomes 1.
    if (a != b)
        SetKernel(c % 2 == 0 ? c + 1 : c);
    if (m_pThreshold != nullptr)
        m_pThreshold->SetValue(pRecord->m_fExtractThreshold);
    FollowActiveFlag(*pRecord);
}

// --- multi-level blur ---------------------------------------------------------------

oCInfiniteBlurRenderBloc::oCInfiniteBlurRenderBloc() : oCGlowChainRenderBloc(oGlowBlocImpl::InfiniteBlurShaders())
{
    // Raises the chain's default of 3 levels to the full array size, so the default reference
    // reaches down to 15 x 8.
    m_uMaxLevels = 7;
}

oCPostFxRenderLayer* oCInfiniteBlurRenderBloc::Build(oCRenderPipeline& a_rPipeline, oIRenderLayer* a_pInput,
                                                     const oCResourceRef& a_rBrightPass, const oCGfxView& a_rView,
                                                     oETextureFormat a_eFormat)
{
    return Build(a_rPipeline, a_pInput, a_rBrightPass, a_rView, a_eFormat, false);
}

oCPostFxRenderLayer* oCInfiniteBlurRenderBloc::BuildFromCopy(oCRenderPipeline& a_rPipeline, oIRenderLayer* a_pInput,
                                                             const oCGfxView& a_rView, oETextureFormat a_eFormat)
{
    return Build(a_rPipeline, a_pInput, oGetGlobalShaderRef(oEGlobalShader::IbDirectCopy), a_rView, a_eFormat, true);
}

// Stores the three values, then updates the combines that exist. Build does not read the stored
// values but installs its own start weights, so this must be called after it to take effect. With
// offset 3, exponent 1 and scale 1, level 1 gets 4 and level 2 gets 5.
void oCInfiniteBlurRenderBloc::SetWeights(float a_fOffset, float a_fExponent, float a_fScale)
{
    m_fWeightOffset = a_fOffset;
    m_fWeightExponent = a_fExponent;
    m_fWeightScale = a_fScale;
    for (std::uint32_t i = 1; i < m_uLevelCount && i < MaxLevels; ++i)
        if (m_apPassWeights[i] != nullptr)
            m_apPassWeights[i]->SetValue(std::pow(float(i) + a_fOffset, a_fExponent) * a_fScale);
}

void oCInfiniteBlurRenderBloc::ApplySettings(oIRenderPipelineSettings& a_rSettings)
{
    // A record of another type leaves the bloc unchanged.
    const auto* pRecord = dynamic_cast<const oCInfiniteBlurRenderBlocSettings*>(&a_rSettings);
    if (pRecord == nullptr)
        return;
    // The threshold parameter exists only if Build made at least one level, hence the null test
    // after this call.
    SetWeights(pRecord->m_fWeightOffset, pRecord->m_fWeightExponent, pRecord->m_fWeightScale);
    if (m_pThreshold != nullptr)
        m_pThreshold->SetValue(pRecord->m_fThreshold);
}
