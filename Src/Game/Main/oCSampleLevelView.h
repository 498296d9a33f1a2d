#pragma once

#include "Common/Kernel/Containers/oCTVector.h"
#include "Engine/Application/oIEngineModule.h"
#include "Engine/Render/Pipeline/oCRenderPipelineSettingsStack.h"
#include "Engine/Render/Pipeline/oRenderBlocSettings.h"
#include "Engine/Render/Pipeline/oRenderSettingsRecords.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"

class oCDefaultDeferredPBRRenderPipeline;
class oCGfxView;
class oCQ1GraphicSynchronisation;
class oCRenderPipeline;

// What the program's main view needs to show the sample legacy level until
// levels can store lights and the game layer has a pipeline of its own: the
// engine's stock deferred pipeline on the main view, and under the legacy
// synchronisation's anchor (so in the game scene's graph, whichever scene
// the anchor is attached to) an ambient light and a sun. The game
// (oCQ1Game::PostUpdate) hands that pipeline the game scene's graph and the
// camera the legacy camera drives at every frame; the module gives the
// camera the sky colour as its clear colour, and the pipeline its render
// settings (depth fog into the sky, ambient occlusion) through one settings
// user of weight 1.
//
// An engine module: everything is built when rendering starts and freed when
// it stops (the pipeline stays with the view, which destroys it).
class oCSampleLevelView : public oIEngineModule, public oIRenderPipelineSettingsOwner
{
public:
    // The sky: the camera's clear colour and the fog's.
    static constexpr float kafSky[4] = {0.45f, 0.62f, 0.85f, 1.0f};

    oCSampleLevelView() = default;
    ~oCSampleLevelView() override;

    const char* GetModuleName() const override { return "Sample level view"; }
    void OnRenderingStarted() override;
    void OnRenderingStopping() override;

    // Builds the lights and the settings and hangs the lights under the
    // synchronisation's anchor; gives its camera the sky as clear colour.
    void Build(oCQ1GraphicSynchronisation& a_rSync);
    // The stock deferred pipeline built for the view, ordered and
    // initialised (null when its order cannot be built).
    static oCDefaultDeferredPBRRenderPipeline* MakePipeline(const oCGfxView& a_rView);
    // Hands its settings to the pipeline (null: nothing).
    void Attach(oCRenderPipeline* a_pPipeline);
    // Takes its settings back from the pipeline, its node off the anchor,
    // and frees everything.
    void Release();

    const oCTVector<oIRenderPipelineSettings*>& GetSettingsList() const override { return m_vpSettings; }
    oCBasic3dGraphNode& GetNode() { return m_oNode; }

private:
    oCBasic3dGraphNode m_oNode;
    oCRenderPipeline* m_pPipeline = nullptr;
    oCGfxView* m_pView = nullptr;
    oCDepthFogSettings m_oFog;
    oCSsaoRenderBlocSettings m_oOcclusion;
    oCTVector<oIRenderPipelineSettings*> m_vpSettings;
    oCTVector<oCRenderPipelineSettingsUser> m_vUsers;
};
