#pragma once

#include "Engine/Render/Pipeline/oIRenderPipelineBloc.h"
#include "Engine/Render/Pipeline/oRenderBlocSettings.h"
#include "Engine/Render/Resources/Shaders/oShaderTextureParams.h"

#include "Kernel/Math/oCVec3.h"
#include "Engine/Resources/oCResourceRef.h"

#include <cstdint>

// What the ambient-occlusion bloc is built from: its two shaders, the
// inputs of the occlusion layer (depth, and normals when the second is
// used), the layers' format and size factor, and whether a copy layer holds
// the result in a target of its own.
struct oSSsaoBuildDesc
{
    oSSsaoBuildDesc();
    explicit oSSsaoBuildDesc(oCTexture* a_pFirstInput);

    oCResourceRef m_oOcclusionShader;
    oCResourceRef m_oBlurShader;
    bool m_bUseSecondInput = false;
    oCTResourcePtr<oCTexture> m_pFirstInput;
    oCTResourcePtr<oCTexture> m_pSecondInput;
    oETextureFormat m_eLayerFormat = oETextureFormat::RGBA8;
    float m_fSizeFactor = 1.0f;
    bool m_bWithCopyLayer = false;
};

// Screen-space ambient occlusion: "Ssao PostFx" samples a hemisphere kernel
// of up to 32 directions rotated by a 4 x 4 noise texture, "Ssao Blur PostFx"
// blurs the term, an optional "Ssao Copy PostFx" copies it. Disabled, the
// occlusion and blur layers clear to white (no occlusion); the copy stays on.
// The kernel and the noise follow from their seeds through the generator
// below, so a record fixes them on every machine.
class oCSsaoRenderBloc : public oIRenderPipelineBloc
{
public:
    static constexpr std::uint32_t MaxKernel = 32;

    // Looks the render settings section up once.
    oCSsaoRenderBloc();

    void Build(const oCGfxView& a_rView, oCRenderPipeline& a_rPipeline, oIRenderLayer* a_pInput,
               const oSSsaoBuildDesc& a_rDesc);
    void CreateParams();
    void ReleaseParams();
    void SetCamera(const oCCamera& a_rCamera);
    // While enabled: the size scale of the occlusion and blur layers.
    void SetScale(float a_fScale);

    oCPostFxRenderLayer* GetOutputLayer() const override;
    // Power, radii (the radius and kernel size within the profile's limits),
    // cull distance, kernel and noise, then the Active flag.
    void ApplySettings(oIRenderPipelineSettings& a_rSettings) override;
    void Enable() override;
    void Disable() override;

    // While enabled: min(count, 32) directions between the minimum angle and
    // pi minus it into "av3Kernel" and "iKernelCount".
    void BuildKernel(float a_fMinAngle, std::uint32_t a_uSeed, std::uint32_t a_uCount);
    // While enabled: the 16 texels of the noise texture and "v2NoiseScale".
    void BuildNoise(std::uint32_t a_uSeed);

    // The directions for the seed (returns the count written, at most 32).
    static std::uint32_t ComputeKernel(float a_fMinAngle, std::uint32_t a_uSeed, std::uint32_t a_uCount,
                                       oCVec3 a_av3Out[MaxKernel]);
    // The RGBA8 bytes of the 16 noise texels for the seed, in row order.
    static void ComputeNoise(std::uint32_t a_uSeed, std::uint8_t a_au8Out[64]);

    oCPostFxRenderLayer* m_pOcclusionLayer = nullptr;
    oCPostFxRenderLayer* m_pBlurLayer = nullptr;
    oCPostFxRenderLayer* m_pCopyLayer = nullptr;

    oCMatrix4ShaderParamHolder m_oView;
    oCVec2ShaderParamHolder m_oNearFar;
    oCVec3ArrayShaderParam* m_pKernel = nullptr;
    oCIntShaderParamHolder m_oKernelCount;
    oCFloatShaderParamHolder m_oRadius;
    oCFloatShaderParamHolder m_oPower;
    oCFloatShaderParamHolder m_oTanHalfFov;
    oCFloatShaderParamHolder m_oAspectRatio;
    oCTextureShaderParamHolder m_oNoiseSampler;
    oCVec2ShaderParamHolder m_oNoiseScale;
    oCFloatShaderParamHolder m_oCullDistance;
    oCTResourcePtr<oCTexture> m_pNoiseTexture;
    oCFloatShaderParamHolder m_oBlurRadius;
    oCVec2ShaderParamHolder m_oBlurNearFar;
    // Null without one; tests may set it.
    oCRenderApplicationSettingsSection* m_pRenderSection = nullptr;
};

// The generator of the kernels and the noise: state <- state x 214013 +
// 2531011 (32-bit), output (state >> 16) & 0x7FFF; the state starts one
// step from the seed.
class oCBlocRandom
{
public:
    explicit oCBlocRandom(std::uint32_t a_uSeed) : m_uState(a_uSeed * 214013u + 2531011u) {}
    // The next output (0 to 32767).
    std::uint32_t NextOutput()
    {
        m_uState = m_uState * 214013u + 2531011u;
        return (m_uState >> 16) & 0x7FFFu;
    }
    // The next output divided by 32767 (0 to 1).
    float Next() { return float(NextOutput()) / 32767.0f; }

private:
    std::uint32_t m_uState;
};
