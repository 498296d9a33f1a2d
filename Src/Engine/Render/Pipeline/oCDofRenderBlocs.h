#pragma once

#include "Engine/Render/Pipeline/oIRenderPipelineBloc.h"
#include "Engine/Render/Pipeline/oRenderBlocSettings.h"

#include <cstdint>

class oCCamera;
class oCSceneGraph;
class oCViewRenderLayer;
class oIRenderCuller;

// 1 / (a - b), or 0 when the planes coincide (as the fog range does).
float oDofNormalize(float a_fFar, float a_fNear);

// The depth of field the pipelines build: per-pixel blur information at
// full size ("Dof-InfoPass"), a depth copy ("Dof-Depth"), a mask at a
// sixteenth of the view ("Dof-MaskPass"), a one-pass blur at half size ("Dof
// Post Fx") and a full-size composite ("DoF composite", the output).
// Disabled, the info, mask and blur layers clear to (0.5, 0.5, 0.5, 0) and
// the composite still runs.
class oCDof2RenderBloc : public oIRenderPipelineBloc
{
public:
    // The input is the view layer the effect reads, the depth its depth.
    void Build(const oCGfxView& a_rView, oCRenderPipeline& a_rPipeline, oIRenderLayer* a_pInput, oCTexture* a_pDepth);
    void CreateParams();
    void ReleaseParams();
    void SetCamera(const oCCamera& a_rCamera);
    // The info layer at half the factor, the blur at the factor.
    void SetScale(float a_fScale);

    oCPostFxRenderLayer* GetOutputLayer() const override { return m_pCompositeLayer; }
    // Near planes mixed with the neutral (-10, 0) by the near weight, the far
    // planes, blur size, speed, debug and working scale; then the Active flag.
    void ApplySettings(oIRenderPipelineSettings& a_rSettings) override;
    void Enable() override;
    void Disable() override;

    oCPostFxRenderLayer* m_pInfoLayer = nullptr;
    oCPostFxRenderLayer* m_pDepthLayer = nullptr;
    oCPostFxRenderLayer* m_pMaskLayer = nullptr;
    oCPostFxRenderLayer* m_pBlurLayer = nullptr;
    oCPostFxRenderLayer* m_pCompositeLayer = nullptr;
    float m_fMaskScale = 1.0f;

    oCFloatShaderParamHolder m_oNearBlurry, m_oNearSharp, m_oFarSharp, m_oFarBlurry, m_oNearNormalize, m_oFarNormalize;
    oCVec2ShaderParamHolder m_oNearFar;
    oCVec2ShaderParamHolder m_oMaskScreenSize;
    oCVec2ShaderParamHolder m_oBlurScreenSize;
    oCFloatShaderParamHolder m_oMaxBlurSize, m_oSpeed;
    oCBoolShaderParamHolder m_oDebug;
};

// The older depth of field: circle of confusion, two separable blur passes
// (two colour targets each with a near blur) and a composite. No pipeline
// builds it; it never switches itself.
class oCDofRenderBloc : public oIRenderPipelineBloc
{
public:
    void Build(const oCGfxView& a_rView, oCRenderPipeline& a_rPipeline, oIRenderLayer* a_pInput, bool a_bNear,
               oETextureFormat a_eFormat);
    void CreateParams();
    void ReleaseParams();
    void SetCamera(const oCCamera& a_rCamera);
    void SetScale(float a_fScale);

    oCPostFxRenderLayer* GetOutputLayer() const override { return m_pCompositeLayer; }
    void ApplySettings(oIRenderPipelineSettings& a_rSettings) override;
    void Enable() override {}
    void Disable() override {}

    // The largest circle of confusion in pixels for a target height and a
    // fraction of it: above .5 rounds up, .5 or less down; within 0 .. 2^31.
    static std::int32_t ComputeMaxCocPixels(std::uint32_t a_uHeight, float a_fFraction);

    oCPostFxRenderLayer* m_pCocLayer = nullptr;
    oCPostFxRenderLayer* m_pFirstBlurLayer = nullptr;
    oCPostFxRenderLayer* m_pSecondBlurLayer = nullptr;
    oCPostFxRenderLayer* m_pCompositeLayer = nullptr;

    oCVec2ShaderParamHolder m_oNearFar;
    oCFloatShaderParamHolder m_oNearBlurry, m_oNearSharp, m_oFarSharp, m_oFarBlurry, m_oNearNormalize, m_oFarNormalize;
    oCIntShaderParamHolder m_aoMaxCoc[2];
    oCFloatShaderParamHolder m_oFarMixFactor;
};

// Distortion: the view layer "Distortions" draws the scene's "Distortion"
// pass into an offset buffer depth-tested against the input's depth, and
// "Distort Post Fx" applies it to the input's image. No pipeline builds it;
// it has no settings to apply.
class oCDistortRenderBloc : public oIRenderPipelineBloc
{
public:
    void Build(const oCGfxView& a_rView, oCRenderPipeline& a_rPipeline, oIRenderLayer* a_pInput);
    void CreateParams();
    void ReleaseParams();
    void SetCamera(const oCCamera& a_rCamera);
    void SetScale(float a_fScale);
    // Forwarded to the distortion view layer.
    void SetViewCamera(oCCamera* a_pCamera);
    void SetSceneGraph(oCSceneGraph* a_pScene);
    void SetCuller(oIRenderCuller* a_pCuller);

    oCPostFxRenderLayer* GetOutputLayer() const override { return m_pPostLayer; }
    void Enable() override {}
    void Disable() override {}

    oCViewRenderLayer* m_pViewLayer = nullptr;
    oCPostFxRenderLayer* m_pPostLayer = nullptr;
    oCVec2ShaderParamHolder m_oScreenSize;
    oCVec2ShaderParamHolder m_oNearFar;
};
