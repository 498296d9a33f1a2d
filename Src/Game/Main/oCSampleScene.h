#pragma once

#include "Common/Kernel/Containers/oCTVector.h"
#include "Engine/Application/oIEngineModule.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Scene/oCSceneGraph.h"

#include <cstdint>
#include <functional>

class oCBasic3dGraphNode;
class oCRenderPipeline;

// The scene the program shows until the game layer's world replaces it: a
// floor, two boxes and a sphere drawn with the lit shader ("Lit" of the
// "shaders" archive) under an ambient, a directional and an omni light, seen
// by the game camera over the clear colour of the game's pipeline. It is an
// engine module: when rendering starts it builds its graph and hands the
// graph and the camera to the main view's pipeline; when rendering stops it
// takes them back and frees everything.
class oCSampleScene : public oIEngineModule
{
public:
    // Background: the camera's clear colour (the game pipeline's).
    static constexpr float kafBackground[4] = {0.0f, 0.2f, 0.4f, 1.0f};

    oCSampleScene() = default;
    ~oCSampleScene() override;

    const char* GetModuleName() const override { return "Sample scene"; }
    void OnRenderingStarted() override;
    void OnRenderingStopping() override;

    // Builds the graph, its objects and lights and the camera, and runs the
    // graph's step once (the scene never moves). False when a mesh or the
    // material cannot be made.
    bool Build();
    // Hands the graph and camera to the pipeline (null: nothing).
    void Attach(oCRenderPipeline* a_pPipeline);
    // Takes them back from the pipeline it was attached to and frees the scene.
    void Release();

    oCSceneGraph* GetGraph() const { return m_pGraph; }
    oCCamera& GetCamera() { return m_oCamera; }

private:
    // A geometry of one mesh whose triangle mesh the function fills, drawn
    // with the material.
    oCGeometry* AddGeometry(const std::function<void(oSTriangleMesh&)>& a_rFill);
    // A new node of the graph carrying a graphic object of the geometry.
    oCBasic3dGraphNode* AddObject(oCGeometry* a_pGeometry);

    oCSceneGraph* m_pGraph = nullptr;
    oCCamera m_oCamera;
    oCTResourcePtr<oCMaterial> m_pMaterial;
    oCTVector<oCTResourcePtr<oCGeometry>> m_vpGeometries;
    oCRenderPipeline* m_pPipeline = nullptr;
};
