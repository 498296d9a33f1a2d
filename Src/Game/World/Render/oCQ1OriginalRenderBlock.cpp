/*
 * Makes one forward layer that draws the extraction's scene walk with the legacy materials, and
 * switches that layer on and off. The build takes effect once; the switches record their state
 * first and touch the layer only if it exists.
 */
#include "Game/World/Render/oCQ1OriginalRenderBlock.h"

#include "Engine/Render/Pipeline/oCGfxView.h"
#include "Engine/Render/Pipeline/oCViewRenderLayer.h"
#include "Game/World/Render/oQ1RenderLayerBuilders.h"

void oCQ1OriginalRenderBlock::BuildOriginal(const oCGfxView& a_rView, oCRenderPipeline& a_rPipeline,
                                            oCViewRenderLayer& a_rExtraction)
{
    if (m_pSceneLayer != nullptr)
        return;
    m_pSceneLayer = new oCViewRenderLayer("Original scene");
    a_rPipeline.AddLayer(m_pSceneLayer);
    // Neither gathers lights nor takes the extraction's: the legacy
    // materials draw without dynamic lights.
    m_pSceneLayer->m_bLightsEnabled = false;
    m_pSceneLayer->m_bCollectLights = false;
    m_pSceneLayer->m_bNoShadowPool = true;
    m_pSceneLayer->SetSizeScale(1.0f);
    m_pSceneLayer->CreateColorDepthRenderTarget(a_rView);
    // The scene walk shared below comes from the extraction, so that layer has to run before this
    // one.
    m_pSceneLayer->AddDependency(&a_rExtraction);

    // Opaque surfaces go first because the blended passes after them test against the depth they
    // write.
    m_pSceneLayer->AddOpaquePass()->SetName("OpaqueOr");
    m_pSceneLayer->AddTransparentPass()->SetName("WaterOr");
    m_pSceneLayer->AddTransparentPass()->SetName("WaterWaveOr");
    m_pSceneLayer->AddTransparentPass()->SetName("TransparentOr");
    m_pSceneLayer->AddAdditivePass()->SetName("AdditiveOr");
    oShareSceneWalk(*m_pSceneLayer, a_rExtraction, false);
}

void oCQ1OriginalRenderBlock::Enable()
{
    m_bEnabled = true;
    if (m_pSceneLayer != nullptr)
        m_pSceneLayer->m_bEnabled = true;
}

void oCQ1OriginalRenderBlock::Disable()
{
    m_bEnabled = false;
    if (m_pSceneLayer != nullptr)
        m_pSceneLayer->m_bEnabled = false;
}
