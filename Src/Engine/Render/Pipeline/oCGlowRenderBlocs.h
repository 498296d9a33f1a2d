#pragma once

#include "Engine/Render/Pipeline/oIRenderPipelineBloc.h"
#include "Engine/Render/Pipeline/oRenderBlocSettings.h"

#include "Engine/Resources/oCResourceRef.h"

#include <cstdint>

// The glow chain the bloom and the multi-level blur blocs share: a bright
// pass at half a fixed reference resolution ("Ib/NormalizeSize_0", with
// "_threshold"), half-size levels below it ("Ib/DownSample16_{c}"), a
// separable blur of every level ("glowHBlur{i}", "glowVBlur{i}", taps
// outside a target reading black) and the blurred levels accumulated from
// the first on ("Ib/CombinePass16_{i}", "_passWeight" (i + 1)^3 x 0.2 at
// first); optionally a final combine of the scene with the glow. Level sizes
// follow the reference, not the view. Every layer behind the output clears
// to opaque black.
class oCGlowChainRenderBloc : public oIRenderPipelineBloc
{
public:
    static constexpr std::uint32_t MaxLevels = 7;

    // The shaders of one chain.
    struct oSShaders
    {
        oCResourceRef m_oDownSample;
        oCResourceRef m_oHorizontalBlur;
        oCResourceRef m_oVerticalBlur;
        oCResourceRef m_oCombine;
        oCResourceRef m_oFinalCombine;
        oCResourceRef m_oFinalCombineAlpha;
        const char* m_pFinalName = "";
    };

    // The chain from the input layer with the bright-pass shader; layers of
    // the format (the bright pass keeps RGBA8); returns the output layer.
    // A view of size 0 builds no level.
    oCPostFxRenderLayer* Build(oCRenderPipeline& a_rPipeline, oIRenderLayer* a_pInput,
                               const oCResourceRef& a_rBrightPass, const oCGfxView& a_rView, oETextureFormat a_eFormat,
                               bool a_bAlpha);
    // When the value changes: stored, and a final combine layer takes the
    // alpha-keeping or the plain final shader.
    void SetAlphaCombine(bool a_bAlpha);

    oCPostFxRenderLayer* GetOutputLayer() const override { return m_pOutputLayer; }

    // The level sizes for a reference and a view: (reference / view x 0.5
    // halved per level) x view, while both sides are at least 4.
    static std::uint32_t ComputeLevelSizes(const oCUInt2& a_rReference, const oCUInt2& a_rView,
                                           std::uint32_t a_uMaxLevels, oCUInt2 a_aoOut[MaxLevels]);
    // Gives the built levels (and their blurs and combines) the sizes Build
    // would give them for this reference and view (a resized view): a level
    // the new sizes no longer reach keeps halving the one before (at least
    // 1 x 1). The chain keeps its level count; nothing for a chain without
    // levels or a view without area.
    void ResizeLevels(const oCUInt2& a_rReference, const oCUInt2& a_rView);

    float m_fThresholdValue = 1.0f;
    oCFloatShaderParam* m_pThreshold = nullptr;
    std::uint32_t m_uReferenceWidth = 1920;
    std::uint32_t m_uReferenceHeight = 1080;
    bool m_bAlphaFinalCombine = false;
    bool m_bWithFinalCombine = false;
    std::uint32_t m_uMaxLevels = 3;
    std::uint32_t m_uLevelCount = 0;
    oCPostFxRenderLayer* m_apLevels[MaxLevels] = {};
    oCPostFxRenderLayer* m_apCombines[MaxLevels] = {};
    oCHorizontalBlurPostFx* m_apHorizontalBlurs[MaxLevels] = {};
    oCVerticalBlurPostFx* m_apVerticalBlurs[MaxLevels] = {};
    oCFloatShaderParam* m_apPassWeights[MaxLevels] = {};
    oCPostFxRenderLayer* m_pFinalLayer = nullptr;
    oCPostFxRenderLayer* m_pOutputLayer = nullptr;
    oCRenderPipeline* m_pPipeline = nullptr;

protected:
    explicit oCGlowChainRenderBloc(const oSShaders& a_rShaders) : m_oShaders(a_rShaders) {}
    // Switches every level, blur and combine layer (the final one stays on).
    void SetChainEnabled(bool a_bEnabled);

    oSShaders m_oShaders;
};

// Bloom: the glow chain with "16bBloomDownSample.px.ot" and
// "Directional_Gaussian_Blur.px.ot", at most 3 levels, whose blurs take
// Gaussian weights in linear-sampling pairs from the record's kernel size
// (growing by 1.8 per level, within the profile's bloom-size limit).
class oCBloomRenderBloc : public oCGlowChainRenderBloc
{
public:
    static constexpr std::uint32_t MaxMergedTaps = 128;

    // Looks the render settings section up once.
    oCBloomRenderBloc();

    using oCGlowChainRenderBloc::Build;
    // Layers of format 8 (RGBA16F), no alpha.
    oCPostFxRenderLayer* Build(oCRenderPipeline& a_rPipeline, oIRenderLayer* a_pInput,
                               const oCResourceRef& a_rBrightPass, const oCGfxView& a_rView);
    // The bright pass is a plain copy, alpha on.
    oCPostFxRenderLayer* BuildFromCopy(oCRenderPipeline& a_rPipeline, oIRenderLayer* a_pInput, const oCGfxView& a_rView,
                                       oETextureFormat a_eFormat);
    void CreateParams();
    void ReleaseParams();
    // While enabled: the blurs' weights from a kernel size for level 0 (0
    // counts as 1), each next level's size 1.8 times larger; at most 128
    // merged taps per level.
    void SetKernel(std::uint32_t a_uKernelSize);
    // While enabled: "v2ScreenSizeInfo" of every blur = 1 / level-0 size.
    void SetCamera(const oCCamera& a_rCamera);

    void ApplySettings(oIRenderPipelineSettings& a_rSettings) override;
    void Enable() override { SetChainEnabled(true); }
    void Disable() override { SetChainEnabled(false); }

    // The merged taps (weight, offset) of one level's kernel size; returns
    // their count.
    static std::uint32_t ComputeMergedTaps(std::uint32_t a_uKernelSize, float a_afWeights[MaxMergedTaps],
                                           float a_afOffsets[MaxMergedTaps]);

    bool m_bWeightsDirty = false;
    // Per blur layer: [level][0 horizontal, 1 vertical].
    oCIntShaderParamHolder m_aaoBlurCount[MaxLevels][2];
    oCFloatArrayShaderParam* m_aapBlurWeights[MaxLevels][2] = {};
    oCFloatArrayShaderParam* m_aapBlurOffsets[MaxLevels][2] = {};
    oCVec2ShaderParamHolder m_aaoDirection[MaxLevels][2];
    oCVec2ShaderParamHolder m_aaoScreenSize[MaxLevels][2];
    // Null without one; tests may set it.
    oCRenderApplicationSettingsSection* m_pRenderSection = nullptr;
};

// The multi-level blur: the glow chain with the "Ib" shaders, up to 7
// levels, whose combines take power-law pass weights; the blur shaders carry
// their own weights. It never switches itself.
class oCInfiniteBlurRenderBloc : public oCGlowChainRenderBloc
{
public:
    oCInfiniteBlurRenderBloc();

    using oCGlowChainRenderBloc::Build;
    // No alpha.
    oCPostFxRenderLayer* Build(oCRenderPipeline& a_rPipeline, oIRenderLayer* a_pInput,
                               const oCResourceRef& a_rBrightPass, const oCGfxView& a_rView, oETextureFormat a_eFormat);
    // The bright pass is a plain copy, alpha on.
    oCPostFxRenderLayer* BuildFromCopy(oCRenderPipeline& a_rPipeline, oIRenderLayer* a_pInput, const oCGfxView& a_rView,
                                       oETextureFormat a_eFormat);
    // Pass weight i = pow(i + a, b) x c for the levels from 1 on.
    void SetWeights(float a_fOffset, float a_fExponent, float a_fScale);

    void ApplySettings(oIRenderPipelineSettings& a_rSettings) override;
    void Enable() override {}
    void Disable() override {}

    float m_fWeightOffset = 3.0f;
    float m_fWeightExponent = 1.0f;
    float m_fWeightScale = 1.0f;
};
