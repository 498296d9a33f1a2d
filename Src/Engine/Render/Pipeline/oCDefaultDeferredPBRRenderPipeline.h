#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCUInt2.h"
#include "Engine/Render/Pipeline/oCDofRenderBlocs.h"
#include "Engine/Render/Pipeline/oCFogShaderParamHolders.h"
#include "Engine/Render/Pipeline/oCGlowRenderBlocs.h"
#include "Engine/Render/Pipeline/oCRenderPipeline.h"
#include "Engine/Render/Pipeline/oCSsaoRenderBloc.h"
#include "Engine/Render/Pipeline/oCSsgiRenderBloc.h"
#include "Engine/Render/Resources/Shaders/oShaderTextureParams.h"

#include <cstdint>

class oCDeferredPbrLightsRenderLayer;
class oCViewRenderLayer;
class oIMetaClass;

// The engine's stock pipeline for physically based deferred shading of one
// view. BuildLayers makes, in this order:
//  - "Geometry Layer": the opaque objects into a geometry buffer of three
//    RGBA8 colour textures (albedo, specular, world normal as n * 0.5 + 0.5)
//    and depth ("g_GeometryDepth" of the pipeline's parameters);
//  - "Deferred Light Layer": the lights added up into two RGBA16F textures
//    sharing that depth, with the stock ambient, directional, omni and spot
//    light-type materials (the geometry buffer's specular, normal and depth
//    bound, albedo left to the compositing);
//  - the ambient-occlusion bloc on the geometry layer and the indirect-light
//    bloc on the lights layer, both at half size;
//  - "Deferred Compositing" (RGBA16F, the view's size): light x albedo,
//    occlusion, indirect light and both fogs, from inputs 0 and 1 (the
//    lights), 2 (albedo), 4 (occlusion) and 5 (indirect light);
//  - "Forward": transparent and additive objects drawn over the
//    compositing's colour with the geometry depth;
//  - the bloom bloc on the forward layer (working height 1080, the width
//    keeping the view's aspect) and the second depth of field on the
//    forward layer and the geometry depth;
//  - "Final Compositing" (RGBA8): depth of field plus glow, gamma and the
//    colour-grading table;
//  - "Copy PostFx": the final image copied into the view's render target
//    (the window when the view has none); the root of the render order.
//
// Init binds the parameters and registers the four blocs (the order in
// which records reach them); Release undoes it. Records reach the blocs
// first, then the pipeline's own parameters. SetCamera hands the camera to
// the three view-drawing layers and computes the camera parameters. When
// the view's size has changed since (a resized window), the frame first
// gives bloom's levels the sizes of the new working size and computes the
// camera parameters again for the new size.
//
// The owner calls BuildLayers, BuildRenderOrder, Init, then per frame
// SetCamera and Render, and Release before the layers go. Main thread only.
class oCDefaultDeferredPBRRenderPipeline : public oCRenderPipeline
{
public:
    static constexpr float DefaultGamma = 0.4545f;
    // The bloom's working height; its width keeps the view's aspect.
    static constexpr std::uint32_t BloomWorkingHeight = 1080;

    oCDefaultDeferredPBRRenderPipeline();
    // Release, then the layers go with the base.
    ~oCDefaultDeferredPBRRenderPipeline() override;

    // The layers for the view (once; a second call does nothing).
    void BuildLayers(const oCGfxView& a_rView);
    bool IsBuilt() const { return m_pGeometryLayer != nullptr; }

    void Init() override;
    void Release() override;
    void ApplySettings(oIRenderPipelineSettings& a_rSettings) override;
    // The seven record classes the pipeline turns into pixels.
    void CollectSettingsClasses(oCTVector<oIMetaClass*>& a_rvClasses) override;
    // The geometry, lights and forward layers (each only when it differs).
    void SetSceneGraph(oCSceneGraph* a_pScene) override;
    void SetCamera(oCCamera* a_pCamera) override;
    // Follows a change of the geometry target's size (the view's, resized
    // by the layers' Prepare): bloom's levels, then the camera parameters.
    void OnBeforeDraw() override;
    // Colour 0 of the final layer's target.
    const oCTResourcePtr<oCTexture>& GetOutputTexture() override;

    // The bloom's working size for a geometry target: (width x 1080 / height,
    // 1080); (0, 0) for a target of height 0, which gives bloom no level.
    static oCUInt2 ComputeBloomWorkingSize(const oCUInt2& a_rGeometrySize);

    oCViewRenderLayer* GetGeometryLayer() const { return m_pGeometryLayer; }
    oCDeferredPbrLightsRenderLayer* GetLightsLayer() const { return m_pLightsLayer; }
    oCPostFxRenderLayer* GetCompositingLayer() const { return m_pCompositingLayer; }
    oCViewRenderLayer* GetForwardLayer() const { return m_pForwardLayer; }
    oCPostFxRenderLayer* GetFinalLayer() const { return m_pFinalLayer; }
    oCPostFxRenderLayer* GetCopyLayer() const { return m_pCopyLayer; }
    bool IsInitialised() const { return m_bInitialised; }

    oCMatrix4ShaderParamHolder m_oViewMatrix;
    oCMatrix4ShaderParamHolder m_oViewProjMatrix;
    oCVec2ShaderParamHolder m_oCameraNearFar;
    oCSsaoRenderBloc m_oSsaoBloc;
    oCSsgiRenderBloc m_oSsgiBloc;
    oCMatrix4ShaderParamHolder m_oInvViewProj;
    oCVec2ShaderParamHolder m_oLightingNearFar;
    oCFloatShaderParamHolder m_oSsaoMix;
    oCFloatShaderParamHolder m_oSsgiMix;
    oCDepthFogShaderParamHolder m_oDepthFog;
    oCHeightFogShaderParamHolder m_oHeightFog;
    oCTextureShaderParamHolder m_oGeometryDepth;
    oCBloomRenderBloc m_oBloomBloc;
    oCDof2RenderBloc m_oDofBloc;
    oCFloatShaderParamHolder m_oGammaFactor;
    oCFloatShaderParamHolder m_oGlowMix;
    oCTextureShaderParamHolder m_oColorGrading;

private:
    oCViewRenderLayer* m_pGeometryLayer = nullptr;
    oCDeferredPbrLightsRenderLayer* m_pLightsLayer = nullptr;
    oCPostFxRenderLayer* m_pCompositingLayer = nullptr;
    oCViewRenderLayer* m_pForwardLayer = nullptr;
    oCPostFxRenderLayer* m_pFinalLayer = nullptr;
    oCPostFxRenderLayer* m_pCopyLayer = nullptr;
    // The default colour-grading table, held from Init to Release.
    oCTResourcePtr<oCTexture> m_pDefaultColorGrading;
    oCTResourcePtr<oCTexture> m_pNoOutput;
    // The camera SetCamera was given (not owned) and the geometry size the
    // camera parameters and bloom's levels were made for.
    oCCamera* m_pCamera = nullptr;
    oCUInt2 m_oSizedFor{0, 0};
    bool m_bInitialised = false;
};
