#pragma once

#include "Engine/Render/Pipeline/oCDofRenderBlocs.h"
#include "Engine/Render/Pipeline/oCGlowRenderBlocs.h"
#include "Engine/Render/Pipeline/oCSsaoRenderBloc.h"
#include "Engine/Render/Pipeline/oCSsgiRenderBloc.h"
#include "Engine/Render/Pipeline/oIRenderPipelineBloc.h"
#include "Engine/Render/Resources/Shaders/oShaderTextureParams.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Game/World/Render/oQ1ShaderParamHolders.h"

#include <cstdint>

class oCCamera;
class oCDeferredPbrLightsRenderLayer;
class oCGfxView;
class oCRenderPipeline;
class oCViewRenderLayer;

// The remaster look: a deferred physically based path. BuildRemaster makes,
// in this order:
//  - "Remaster Base": the opaque objects into the geometry buffer (colour 0
//    RGBA12, 1 RGBA8, 2 RGBA16F, depth), without dynamic lights; it takes
//    the extraction layer's light list and shadow maps;
//  - "Deferred Light Layer": the lights into two RGBA16F textures sharing
//    the geometry depth, with the four remaster light kinds;
//  - the ambient-occlusion bloc on the base and the indirect-light bloc on
//    the lights (both half size);
//  - "Deferred Compositing" (RGBA16F): lights, albedo, "HDR_L_0.png" and
//    occlusion, with the fog;
//  - "Remaster Forward": over the compositing's colour and the geometry
//    depth (neither cleared), lit by the extraction's lights; passes
//    "Opaque", "SkyPotion", "SkyTwister", "Transparent", "Coins",
//    "Additive", "On Top Forward" (depth equal, additive blending);
//  - the bloom bloc (at most 3 levels from a working height of 540) and the
//    depth of field on the forward layer;
//  - "Final Compositing" (RGBA8, the output): forward image, bloom, gamma,
//    glow and colour grading.
// The base and the forward layer are fed by the extraction layer's walk.
//
// The indirect-light and depth-of-field chains are built, updated and
// receive their settings, but no output reads them (the compositing binds
// nothing where indirect light could go, the final layer reads the forward
// layer rather than the depth of field), so the layer order draws neither.
// Whether they are to be drawn in a look is open; they stay built.
//
// Enable and Disable set and clear the drawn flag of "Remaster Base" until
// the pipeline next orders its layers. Main thread only.
class oCQ1RemasterRenderBlock : public oIRenderPipelineBloc
{
public:
    static constexpr std::uint32_t BloomWorkingHeight = 540;

    // Once per pipeline, after the original bloc.
    void BuildRemaster(const oCGfxView& a_rView, oCRenderPipeline& a_rPipeline, oCViewRenderLayer& a_rExtraction);
    // This bloc and its four effect blocs join the pipeline's bloc list, in
    // the order records reach them; the parameters are made.
    void CreateParams(oCRenderPipeline& a_rPipeline);
    // Every parameter CreateParams and BuildRemaster made freed, the blocs
    // off the list, the environment maps let go.
    void ReleaseParams(oCRenderPipeline& a_rPipeline);
    // The camera values and the effect blocs' per-frame update.
    void UpdateRemaster(const oCCamera& a_rCamera);

    oCPostFxRenderLayer* GetOutputLayer() const override { return m_pFinalLayer; }
    // By the record's class: colour grading, bloom, SSAO and SSGI mixes,
    // the fog (holder and forward layer), the remaster sky (this very class
    // only). Any other does nothing.
    void ApplySettings(oIRenderPipelineSettings& a_rSettings) override;
    void Enable() override;
    void Disable() override;

    oCViewRenderLayer* GetBaseLayer() const { return m_pBaseLayer; }
    oCDeferredPbrLightsRenderLayer* GetLightLayer() const { return m_pLightLayer; }
    oCPostFxRenderLayer* GetCompositingLayer() const { return m_pCompositingLayer; }
    oCViewRenderLayer* GetForwardLayer() const { return m_pForwardLayer; }

    oCSsaoRenderBloc m_oSsaoBloc;
    oCSsgiRenderBloc m_oSsgiBloc;
    oCMatrix4ShaderParamHolder m_oInvViewProj;
    oCVec2ShaderParamHolder m_oCameraNearFar;
    oCFloatShaderParamHolder m_oSsaoMix;
    oCFloatShaderParamHolder m_oSsgiMix;
    oCQ1FogShaderParamHolder m_oFog;
    oCTextureShaderParamHolder m_oOpaqueDepth;
    oCQ1RemasterSkyShaderParamHolder m_oSky;
    oCBloomRenderBloc m_oBloomBloc;
    oCDof2RenderBloc m_oDofBloc;
    // Written by the settings profile when it applies its graphics.
    oCFloatShaderParamHolder m_oGammaFactor;
    oCFloatShaderParamHolder m_oGlowMix;
    oCTextureShaderParamHolder m_oColorGrading;
    // Remaster cloud phase in [0, 1) and its speed (phase units per
    // second); the synchronisation advances the phase.
    float m_fCloudPhase = 0.0f;
    float m_fCloudSpeed = 0.0f;

private:
    oCViewRenderLayer* m_pBaseLayer = nullptr;
    oCDeferredPbrLightsRenderLayer* m_pLightLayer = nullptr;
    oCPostFxRenderLayer* m_pCompositingLayer = nullptr;
    oCViewRenderLayer* m_pForwardLayer = nullptr;
    oCPostFxRenderLayer* m_pFinalLayer = nullptr;
    oCTResourceRef<oCTexture> m_rHdr;
    oCTResourceRef<oCTexture> m_rEnvIrradiance;
    oCTResourceRef<oCTexture> m_rEnvRadiance;
    oCTResourceRef<oCTexture> m_rColorGradingTable;
};
