#pragma once

#include "Engine/Render/Pipeline/oCPostFxRenderLayer.h"
#include "Engine/Render/Pipeline/oCRenderPipeline.h"
#include "Engine/Render/Resources/Shaders/oCShaderParamHolder.h"

#include <cstdint>

class oCCamera;
class oCGfxView;
class oCRenderApplicationSettingsSection;
class oIRenderPipelineSettings;

// One screen-space effect of a render pipeline (ambient occlusion, indirect
// light, bloom, depth of field, multi-level blur, distortion). A bloc is not a
// layer: its Build makes a chain of post-effect layers, adds them to the
// pipeline (which owns them) and wires their inputs; CreateParams makes the
// effect's shader parameters in those layers' sets and keeps a pointer to
// each (ReleaseParams removes and destroys them again); SetCamera refreshes
// the parameters that follow the camera and the targets' sizes before every
// view; ApplySettings turns the blended record of its settings class into
// parameter values and ignores records of any other class.
//
// Enable and Disable switch only the layers that compute the effect; a
// disabled layer keeps its place and clears its target to a colour that reads
// as no effect to whoever consumes the output. Blocs that follow their
// record's Active flag switch themselves at the end of ApplySettings while
// they follow settings.
//
// Blocs are members of their owner (a pipeline or a grouping bloc); the owner
// calls Build, CreateParams, SetCamera, ApplySettings and ReleaseParams in
// that life order. Main thread only; no locks.
class oIRenderPipelineBloc
{
public:
    oIRenderPipelineBloc() = default;
    oIRenderPipelineBloc(const oIRenderPipelineBloc&) = delete;
    oIRenderPipelineBloc& operator=(const oIRenderPipelineBloc&) = delete;
    // The layers belong to the pipeline: nothing is destroyed here.
    virtual ~oIRenderPipelineBloc() = default;

    // The layer whose render target holds the effect's result (null before
    // Build).
    virtual oCPostFxRenderLayer* GetOutputLayer() const = 0;
    virtual void ApplySettings(oIRenderPipelineSettings& /*a_rSettings*/) {}
    // Switch the bloc's switchable layers on / off.
    virtual void Enable() = 0;
    virtual void Disable() = 0;

    // Enable or Disable when the value changes.
    void SetEnabled(bool a_bEnabled);
    // Flips while the bloc follows settings.
    void Toggle();
    // Follows settings again and switches on.
    void Activate();
    // Switches off and stops following settings.
    void Deactivate();

    bool IsEnabled() const { return m_bEnabled; }
    bool FollowsSettings() const { return m_bFollowsSettings; }

protected:
    // The last step of ApplySettings of the blocs that follow the Active flag.
    void FollowActiveFlag(const oIRenderPipelineSettings& a_rSettings);

    bool m_bEnabled = true;
    bool m_bFollowsSettings = true;
};

// --- shared by the blocs --------------------------------------------------------

// The render application settings section ("Render") of the application
// settings, or null when it is not registered.
oCRenderApplicationSettingsSection* oFindRenderSettingsSection();

// The section's limits at the current platform profile; false (no limit)
// without a section or for a profile the section holds no value for.
bool oGetSsaoProfileLimits(const oCRenderApplicationSettingsSection* a_pSection, float& a_rfRadiusMax,
                           std::int32_t& a_riKernelMax);
bool oGetBloomProfileLimit(const oCRenderApplicationSettingsSection* a_pSection, std::int32_t& a_riSizeMax);

// Takes a holder's parameter out of its set, destroys it and clears the holder.
template<class THolder>
void oReleaseHolder(oCShaderParamSet& a_rSet, THolder& a_rHolder)
{
    if (a_rHolder.m_pParam != nullptr)
        a_rSet.RemoveParam(a_rHolder.m_pParam);
    a_rHolder.m_pParam = nullptr;
}

// The same for a parameter kept by pointer.
template<class TParam>
void oReleaseParam(oCShaderParamSet& a_rSet, TParam*& a_rpParam)
{
    if (a_rpParam != nullptr)
        a_rSet.RemoveParam(a_rpParam);
    a_rpParam = nullptr;
}

// A new post-effect layer of the class added to the pipeline under the name,
// with the output format (made before its target).
template<class TLayer = oCPostFxRenderLayer>
TLayer* oAddPostFxLayer(oCRenderPipeline& a_rPipeline, const char* a_pName, oETextureFormat a_eFormat)
{
    TLayer* pLayer = new TLayer(a_pName);
    pLayer->m_eOutputFormat = a_eFormat;
    a_rPipeline.AddLayer(pLayer);
    return pLayer;
}

// Width and height of a layer's target (0, 0 without one).
oCUInt2 oGetLayerTargetSize(const oIRenderLayer* a_pLayer);

// The colour (0..3) or depth texture of a layer's target; null without one.
oCTexture* oGetLayerColorTexture(const oIRenderLayer* a_pLayer, std::uint32_t a_uIndex = 0);
oCTexture* oGetLayerDepthTexture(const oIRenderLayer* a_pLayer);

// Sets the enabled byte of each non-null layer.
void oSetLayersEnabled(oIRenderLayer* const* a_ppLayers, std::uint32_t a_uCount, bool a_bEnabled);
