#pragma once

#include "Engine/Render/Pipeline/oIRenderPipelineBloc.h"
#include "Engine/Render/Pipeline/oRenderBlocSettings.h"
#include "Engine/Render/Resources/Shaders/oShaderTextureParams.h"

#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oCVec3.h"
#include "Engine/Resources/oCResourceRef.h"

#include <cstdint>

// What the indirect-light bloc is built from: its four shaders (the ray
// shader defaults to "SsgiFx.px.ot"), its four inputs (depth, normals, the
// lit scene, albedo) and the layers' size factor.
struct oSSsgiBuildDesc
{
    oSSsgiBuildDesc();
    explicit oSSsgiBuildDesc(oCTexture* a_pFirstInput);

    oCResourceRef m_oRayShader;
    oCResourceRef m_oTemporalFilterShader;
    oCResourceRef m_oHistoryShader;
    oCResourceRef m_oBlurShader;
    oCTResourcePtr<oCTexture> m_apInputs[4];
    float m_fSizeFactor = 1.0f;
};

// Screen-space indirect light: "Ssgi PostFx" traces a few rays per pixel
// along up to 8 golden-angle hemisphere directions jittered by a blue-noise
// texture, "Ssgi TF PostFx" blends the result with last frame's, "Ssgi
// History" keeps it, and an edge-aware Gaussian ("Ssgi Horizontal Blur",
// then "Ssgi Vertical Blur", the output) smooths it. Every layer clears to
// opaque black (no indirect light) when disabled, and once after Build, a
// scale change or a resize, so the temporal filter never reads stale targets.
// The indirect light's temporal filter layer: it writes "fHistoryValid" on
// each draw, 0 on its first draw after the bloc's targets were reset (last
// frame's result and the history hold nothing of this view yet: the filter
// takes this frame's rays alone), 1 after.
class oCSsgiTemporalFilterLayer : public oCPostFxRenderLayer
{
public:
    using oCPostFxRenderLayer::oCPostFxRenderLayer;

    bool m_bHistoryStale = true;
    // The bloc's holder of the parameter (null: nothing written).
    oCFloatShaderParamHolder* m_pHistoryValid = nullptr;

protected:
    void UpdateConstants(const oCGfxView& a_rView) override;
};

class oCSsgiRenderBloc : public oIRenderPipelineBloc
{
public:
    static constexpr std::uint32_t MaxKernel = 8;
    static constexpr std::uint32_t MaxBlurTaps = 15;

    void Build(const oCGfxView& a_rView, oCRenderPipeline& a_rPipeline, oIRenderLayer* a_pInput,
               const oSSsgiBuildDesc& a_rDesc);
    void CreateParams();
    void ReleaseParams();
    void SetCamera(const oCCamera& a_rCamera);
    // While enabled: the size scale of all five layers (and a fresh start).
    void SetScale(float a_fScale);
    // A fresh start: the temporal filter's next draw leaves last frame's
    // result and the history out (they hold nothing of this view yet), so
    // the frame after a reset already shows this frame's indirect light.
    void ResetTargets();

    oCPostFxRenderLayer* GetOutputLayer() const override { return m_pVerticalBlurLayer; }
    void ApplySettings(oIRenderPipelineSettings& a_rSettings) override;
    void Enable() override;
    void Disable() override;

    // min(count, 8) golden-angle directions, last first (returns the count).
    static std::uint32_t ComputeKernel(std::uint32_t a_uCount, oCVec3 a_av3Out[MaxKernel]);
    // The Gaussian taps of the blur for a tap count and sigma: the count made
    // odd and at most 15, tap 0 the centre and every other tap used on both
    // sides, normalised so that the centre weight plus twice each other
    // weight is 1. A sigma that is not above 0 (NaN included), or so small
    // that every outer weight is 0, gives one tap of weight 1; an infinite
    // sigma gives equal weights. Returns the count; offsets are the tap
    // indices.
    static std::uint32_t ComputeBlurWeights(std::uint32_t a_uTaps, float a_fSigma, float a_afWeights[MaxBlurTaps]);

    // The blue noise the rays are jittered by, "HDR_L_0.png" of the
    // "shaders" archive: BlueNoiseSize x BlueNoiseSize RGBA8 texels in row
    // order, tiled across the target. Red, green and blue are each white noise
    // of the bloc generator (seeded with 3 x seed + channel) with its wrapped
    // 5 x 5 binomial blur taken off, so that only fine detail is left, then
    // ranked: every byte value is held by exactly 64 texels of a channel, the
    // lowest by the texels whose detail is lowest (ties by texel order).
    // Alpha is 255.
    static constexpr std::uint32_t BlueNoiseSize = 128;
    static void ComputeBlueNoise(std::uint32_t a_uSeed, std::uint8_t* a_pu8Out);

    oCPostFxRenderLayer* m_pRayLayer = nullptr;
    oCSsgiTemporalFilterLayer* m_pTemporalLayer = nullptr;
    oCPostFxRenderLayer* m_pHorizontalBlurLayer = nullptr;
    oCPostFxRenderLayer* m_pVerticalBlurLayer = nullptr;
    oCPostFxRenderLayer* m_pHistoryLayer = nullptr;

    // Ray layer.
    oCMatrix4ShaderParamHolder m_oRayInvView, m_oRayInvViewProj, m_oRayViewProj;
    oCIntShaderParamHolder m_oKernelCount, m_oTapsPerRay;
    oCFloatShaderParamHolder m_oPower, m_oIntersectionBias, m_oNoiseScaleFactor;
    oCVec2ShaderParamHolder m_oRadiusMinMax, m_oNoiseScale;
    oCVec3ArrayShaderParam* m_pKernel = nullptr;
    oCTextureShaderParamHolder m_oBlueNoise;
    oCVec4ShaderParamHolder m_oRayScreenSize;
    // Temporal filter.
    oCMatrix4ShaderParamHolder m_oTfInvView, m_oTfInvViewProj, m_oTfPreviousInvViewProj;
    oCFloatShaderParamHolder m_oTfHistoryValid;
    oCVec2ShaderParamHolder m_oTfNearFar;
    // Blurs: [0] horizontal, [1] vertical.
    oCFloatArrayShaderParam* m_apBlurWeights[2] = {};
    oCFloatArrayShaderParam* m_apBlurOffsets[2] = {};
    oCIntShaderParamHolder m_aoBlurCount[2];
    oCFloatShaderParamHolder m_aoBlurRadius[2];
    oCVec2ShaderParamHolder m_aoBlurNearFar[2];
    oCVec4ShaderParamHolder m_aoBlurScreenSize[2];
    oCVec2ShaderParamHolder m_aoBlurDirection[2];
    // History.
    oCVec2ShaderParamHolder m_oHistoryNearFar;
    oCMatrix4ShaderParamHolder m_oHistoryInvViewProj;

    // Last frame's inverse view-projection.
    oCMatrix4 m_m4InvViewProj;
    std::uint32_t m_uKernelCount = 0;
    std::uint32_t m_uNoiseSeed = 0;
    bool m_bWeightsDirty = false;
    float m_fLastSigma = 6.0f;

private:
    void WriteKernel(std::uint32_t a_uCount);
    void WriteNoiseScale();
    void WriteBlur(std::uint32_t a_uTaps, float a_fSigma);
    oCPostFxRenderLayer* Layers(std::uint32_t a_uIndex) const;

    oCUInt2 m_oLastSize;
};
