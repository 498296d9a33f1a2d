#pragma once

#include "Engine/Render/Pipeline/oIRenderPipelineBloc.h"
#include "Game/World/Render/oQ1ShaderParamHolders.h"

class oCGfxView;
class oCRenderPipeline;
class oCViewRenderLayer;

// The original look: the mirrored legacy scene with its own materials in
// one forward layer, "Original scene" (RGBA8 and depth at the view's size),
// without dynamic lights. Its passes, in order: "OpaqueOr" (opaque: depth
// test less, depth writes), "WaterOr", "WaterWaveOr", "TransparentOr"
// (blended: no depth writes, alpha blending, far to near), "AdditiveOr"
// (additive). It is fed by the extraction layer's scene walk.
//
// Its sky parameters ("s_OrgSkyColor", "s_OrgCloudColor", "s_OrgCloudTime")
// live in the pipeline's set: the pipeline creates and releases them, the
// synchronisation writes them. Enable and Disable set and clear the drawn
// flag of "Original scene" until the pipeline next orders its layers.
// Main thread only.
class oCQ1OriginalRenderBlock : public oIRenderPipelineBloc
{
public:
    // Once per pipeline, before the remaster bloc builds.
    void BuildOriginal(const oCGfxView& a_rView, oCRenderPipeline& a_rPipeline, oCViewRenderLayer& a_rExtraction);

    // The look's output is a view layer, not a post effect: see
    // GetSceneLayer.
    oCPostFxRenderLayer* GetOutputLayer() const override { return nullptr; }
    oCViewRenderLayer* GetSceneLayer() const { return m_pSceneLayer; }
    void Enable() override;
    void Disable() override;

    oCQ1OriginalSkyShaderParamHolder m_oSky;

private:
    oCViewRenderLayer* m_pSceneLayer = nullptr;
};
