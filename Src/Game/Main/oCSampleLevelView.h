#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Engine/Application/oIEngineModule.h"
#include "Engine/Render/Pipeline/oCRenderPipelineSettingsStack.h"
#include "Engine/Render/Pipeline/oRenderBlocSettings.h"
#include "Game/World/Render/oQ1LookSettings.h"

class oCQ1GraphicSynchronisation;
class oCRenderPipeline;

// What the program's main view needs to show the sample legacy level until
// levels can store render settings (its lights are light objects of the
// level's engine level): for the main view's pipeline (the game's, which
// the game gives every game view and hands the game scene's graph, the look
// and the camera at every frame) the remaster look's render settings
// through one settings user of weight 1: distance fog into the sky, ambient
// occlusion and bloom. The camera's clear colour is the sky's (the original
// look shows it where nothing is drawn, the remaster look's geometry buffer
// keeps it).
//
// An engine module: everything is built when rendering starts (after the
// game built the main view's pipeline) and freed when it stops; the
// pipeline is the game's and stays with the view.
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

    // Builds the settings; gives the synchronisation's camera the sky as
    // clear colour.
    void Build(oCQ1GraphicSynchronisation& a_rSync);
    // Hands its settings to the pipeline (null: nothing).
    void Attach(oCRenderPipeline* a_pPipeline);
    // Takes its settings back from the pipeline.
    void Release();

    const oCTVector<oIRenderPipelineSettings*>& GetSettingsList() const override { return m_vpSettings; }

private:
    oCRenderPipeline* m_pPipeline = nullptr;
    oCQ1FogSettings m_oFog;
    oCSsaoRenderBlocSettings m_oOcclusion;
    oCBloomRenderBlocSettings m_oBloom;
    oCTVector<oIRenderPipelineSettings*> m_vpSettings;
    oCTVector<oCRenderPipelineSettingsUser> m_vUsers;
};
