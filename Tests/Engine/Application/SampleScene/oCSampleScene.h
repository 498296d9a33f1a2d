#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Engine/Application/oIEngineModule.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/Render/Pipeline/oCRenderPipelineSettingsStack.h"
#include "Engine/Render/Pipeline/oRenderBlocSettings.h"
#include "Engine/Render/Pipeline/oRenderSettingsRecords.h"
#include "Engine/Render/Pipeline/oLensFlareRuntimePool.h"
#include "Engine/Render/Pipeline/oLensFlareSettings.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Scene/oCSceneGraph.h"

#include <cstdint>
#include <functional>

class oCBasic3dGraphNode;
class oCDefaultDeferredPBRRenderPipeline;
class oCGameLevel;
class oCGfxView;
class oCRenderPipeline;

// The scene the program shows until the game layer's world replaces it: a
// floor, two boxes and a sphere drawn into the geometry buffer
// ("DeferredGBuffer" of the "shaders" archive) under an ambient, a
// directional, an omni and a shadow-casting spot light (light objects of a
// test level), and a glowing emissive box drawn forward ("u_EmissiveColor",
// additive), seen by the game camera over its clear colour. Its render
// settings (depth fog, bloom, ambient occlusion, indirect light, depth of
// field, each active) reach the pipeline through one settings user of
// weight 1.
//
// It is an engine module: when rendering starts it gives the main view the
// stock deferred pipeline, builds its graph and hands the graph, the camera
// and its settings to that pipeline; when rendering stops it takes them back
// and frees everything (the pipeline stays with the view).
class oCSampleScene : public oIEngineModule, public oIRenderPipelineSettingsOwner
{
public:
    // Background: the camera's clear colour (the game pipeline's).
    static constexpr float kafBackground[4] = {0.0f, 0.2f, 0.4f, 1.0f};
    // Where the glowing box stands (the middle of its base) until it is moved.
    static inline const oCVec3 kv3GlowRest{2.7f, 0.0f, 1.6f};

    oCSampleScene() = default;
    ~oCSampleScene() override;

    const char* GetModuleName() const override { return "Sample scene"; }
    void OnRenderingStarted() override;
    void OnRenderingStopping() override;

    // Builds the graph, its objects and lights and the camera, and runs the
    // graph's step once (only the glowing box ever moves). False when a mesh
    // or the material cannot be made.
    bool Build();
    // Stands the glowing box (the middle of its base) at the position and
    // runs the graph's step (nothing before Build).
    void MoveGlow(const oCVec3& a_v3Position);
    // Hands the graph, camera and settings to the pipeline (null: nothing).
    void Attach(oCRenderPipeline* a_pPipeline);
    // The stock deferred pipeline built for the view, ordered and
    // initialised (null when its order cannot be built).
    static oCDefaultDeferredPBRRenderPipeline* MakePipeline(const oCGfxView& a_rView);

    const oCTVector<oIRenderPipelineSettings*>& GetSettingsList() const override { return m_vpSettings; }
    // Takes them back from the pipeline it was attached to and frees the scene.
    void Release();

    oCSceneGraph* GetGraph() const { return m_pGraph; }
    // The geometry-buffer material of the floor, boxes and sphere, and the
    // emissive box's (null before Build).
    oCMaterial* GetMaterial() const { return m_pMaterial.Get(); }
    oCMaterial* GetEmissiveMaterial() const { return m_pEmissiveMaterial.Get(); }
    oCCamera& GetCamera() { return m_oCamera; }

private:
    // A geometry of one mesh whose triangle mesh the function fills, drawn
    // with the material (null: the geometry-buffer material).
    oCGeometry* AddGeometry(const std::function<void(oSTriangleMesh&)>& a_rFill, oCMaterial* a_pMaterial = nullptr);
    // A new node of the graph carrying a graphic object of the geometry.
    oCBasic3dGraphNode* AddObject(oCGeometry* a_pGeometry);

    oCSceneGraph* m_pGraph = nullptr;
    oCBasic3dGraphNode* m_pGlowNode = nullptr;
    // The test level of the four light objects whose nodes light the graph.
    oCGameLevel* m_pLightLevel = nullptr;
    oCCamera m_oCamera;
    oCTResourcePtr<oCMaterial> m_pMaterial;
    oCTResourcePtr<oCMaterial> m_pEmissiveMaterial;
    oCTVector<oCTResourcePtr<oCGeometry>> m_vpGeometries;
    oCRenderPipeline* m_pPipeline = nullptr;
    // The main view while it draws through the pipeline the scene gave it
    // (not held: the window holds it until rendering has stopped).
    oCGfxView* m_pView = nullptr;

    oCDepthFogSettings m_oFog;
    oCBloomRenderBlocSettings m_oBloom;
    oCSsaoRenderBlocSettings m_oOcclusion;
    oCSsgiRenderBlocSettings m_oIndirectLight;
    oCDof2RenderBlocSettings m_oDepthOfField;
    oCTVector<oIRenderPipelineSettings*> m_vpSettings;
    oCTVector<oCRenderPipelineSettingsUser> m_vUsers;
    // The omni light's lens flare (a halo and two elements across the
    // screen, the sample flare texture), faded by its visibility query in
    // the pipeline's shared flare layers. Made by Build, freed by Release
    // while rendering runs (a run that ends without stopping rendering
    // leaves them, as it leaves the pipeline).
    oCLensFlareSettingsGroup* m_pFlareGroup = nullptr;
    oCLensFlareRuntimeHelper* m_pFlare = nullptr;
    bool m_bLeaveFlare = false;
};
