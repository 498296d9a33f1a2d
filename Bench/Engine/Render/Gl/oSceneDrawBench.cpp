// One 1280 x 720 frame on SDL's offscreen driver (llvmpipe) of 2,000 cubes in
// 20 materials lit by 8 omni lights: the engine's view layer (light
// gathering, the parser, the "Opaque" pass with its variant buckets, the
// light assignment and upload) beside the same draws made with plain OpenGL
// calls (the same program, each cube's uniforms and lights set with
// glUniform*, one vertex array, glDrawElements). Every cube touches more
// than four lights, so both sides draw each cube with the same four. Each
// frame clears, draws, presents and ends with glFinish.
// pair: BM_SceneFrame_Engine2000Cubes | BM_SceneFrame_PlainGl2000Cubes | <= 1.25
#include "../oRenderBenchStart.h"
#include "oGlBenchShaderFolder.h"

#include "Engine/Camera/oCCamera.h"
#include "Engine/Render/Gl/oCGlRenderWindow.h"
#include "Engine/Render/Gl/oCGlslRenderModule.h"
#include "Engine/Render/Gl/oGlEngine.h"
#include "Engine/Render/Gl/oGlEntryPoints.h"
#include "Engine/Render/Gl/oRenderBuiltins.h"
#include "Engine/Render/Gl/oSGlslProgram.h"
#include "Engine/Render/Pipeline/oCGfxView.h"
#include "Engine/Render/Pipeline/oCRenderPipeline.h"
#include "Engine/Render/Pipeline/oCViewRenderLayer.h"
#include "Engine/Render/Pipeline/oSForwardLight.h"
#include "Engine/Application/oCEngineSettings.h"
#include "Common/Files/oSArchiveEntry.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Render/Resources/Meshes/oCGraphic3dObject.h"
#include "Engine/Render/Resources/Meshes/oCMeshBuffer.h"
#include "Engine/Render/Resources/Shaders/oCShader.h"
#include "Engine/Render/Resources/Shaders/oCShaderVariant.h"
#include "Engine/Scene/oC3dLights.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/Scene/oSTriangleMesh.h"

#include "Kernel/Time/oSTime.h"

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace
{
// Builds one lit scene and draws it either through the engine's view layer or through a hand
// written GL loop. Both benchmarks start the same fixture, which owns the engine, the shader, the
// materials, the graph and the camera. The plain side first runs one engine frame and takes the
// compiled program, the light list and the view matrix from it, so both sides use the same inputs.
// The scene stands still: nothing moves the cubes, lights or camera after the start, so those
// values hold for the whole run.
constexpr int kiSceneWidth = 1280;
constexpr int kiSceneHeight = 720;
constexpr int kiSceneCubes = 2000;
constexpr int kiSceneMaterials = 20;
constexpr int kiSceneLights = 8;

// Reads a shader's text from the data folder. The macro is joined directly to the subfolder's
// name, so it must end with a separator. A file that cannot be opened yields an empty string, not
// an error.
std::string oSceneBenchSource(const char* a_pName)
{
    std::ifstream oFile(std::string(KORVEL_DATA_DIR) + "@shaders/" + a_pName);
    std::stringstream oText;
    oText << oFile.rdbuf();
    return oText.str();
}

// The engine, its window and module, the lit shader from a temporary folder
// and the scene: cubes on a 50 x 40 grid facing the camera, lights above it.
struct oSSceneBench
{
    // Members are destroyed in reverse order, so the engine declared here outlives the resources,
    // the graph, the pipeline and the layer's camera.
    oGlEngine m_oEngine;
    oCGlRenderWindow* m_pWindow = nullptr;
    oCGlslRenderModule* m_pModule = nullptr;
    std::filesystem::path m_oFolder;
    // Declared before m_pShader, which keeps a pointer to it, so it is destroyed after the shader
    // pointer.
    oSArchiveEntry m_oEntry;
    oCTResourcePtr<oCShader> m_pShader;
    std::vector<oCTResourcePtr<oCMaterial>> m_vpMaterials;
    oCTResourcePtr<oCGeometry> m_apGeometries[kiSceneMaterials];
    oCTResourcePtr<oCMeshBuffer> m_pCube;
    std::unique_ptr<oCSceneGraph> m_pGraph;
    // Borrowed pointers to nodes handed to the graph, valid until the graph is reset. Index i is
    // cube i, which the plain GL loop uses to find both the transform and the colour.
    std::vector<oCBasic3dGraphNode*> m_vpCubeNodes;
    oCRenderPipeline m_oPipeline;
    oCViewRenderLayer* m_pLayer = nullptr;
    oCAutoMaterialRenderPass* m_pOpaque = nullptr;
    oCCamera m_oCamera;
    oCGfxView m_oView;

    // Builds everything in order of dependence: window and module, shader, cube, materials, graph,
    // then layer and camera. False means that the module did not start. A graph edit that fails
    // ends the process instead.
    bool Start()
    {
        m_pModule = oGlBenchStartWithShaderFolder(m_oEngine, kiSceneWidth, kiSceneHeight, "scene", m_pWindow, m_oFolder);
        if (!m_pModule)
            return false;
        // Each stream is a temporary destroyed at the end of the statement, so the file is flushed
        // and closed before the shader is set up.
        for (const char* pName : {"Lit.gl.px", "Lit.gl.vx"})
            std::ofstream(m_oFolder / pName) << oSceneBenchSource(pName);
        m_oEntry.m_sName = oCString("Lit.px.ot");
        m_oEntry.m_sSourcePath = oCString(oSStringRef((m_oFolder / "Lit.px.ot").string()));
        oCTResourcePtr<oIResource> pHolder;
        oCShader::GetLibrary().CreateDynamic(pHolder);
        m_pShader.Assign(static_cast<oCShader*>(pHolder.Get()));
        // The shader points into this fixture, so the fixture must not be copied or moved once
        // Start has run.
        m_pShader->m_pEntry = &m_oEntry;

        // One cube buffer, with an edge of 0.8, shared by all the meshes. Its mesh is edited
        // between Lock and Unlock, and its bounds are copied to the geometries afterwards.
        m_pCube = oNewDynamicResource(oCMeshBuffer::GetLibrary(), 1);
        m_pCube->Lock();
        m_pCube->MarkDirty();
        m_pCube->GetMesh()->AddFacetedBox(oCVec3(-0.4f, -0.4f, -0.4f), oCVec3(0.4f, 0.4f, 0.4f), oCColor(1, 1, 1, 1), nullptr);
        m_pCube->Unlock();
        for (int m = 0; m < kiSceneMaterials; ++m)
        {
            oCTResourcePtr<oCMaterial> pMaterial = oCreateDynamicMaterial();
            // All materials use one shader and differ in u_color alone. That lets the cubes fall
            // into a single variant bucket, which the plain GL side requires.
            pMaterial->m_rShader.HoldResource(m_pShader.Get());
            pMaterial->m_bFog = false;
            // Runs from 0 to 0.95. Material 10 has f = 0.5 and the colour (0.65, 0.55, 0.5). The
            // plain GL loop repeats this formula, so the two must change together.
            const float f = float(m) / float(kiSceneMaterials);
            pMaterial->m_oParams.AddVec4Param(oCHashId("u_color"))->SetValue(oCVec4(0.3f + 0.7f * f, 0.8f - 0.5f * f, 0.5f, 1.0f));
            m_vpMaterials.push_back(pMaterial);
            oCTResourcePtr<oCMesh> pMesh = oNewDynamicResource(oCMesh::GetLibrary(), 0);
            pMesh->m_pMeshBuffer.Assign(m_pCube.Get());
            pMesh->m_pMaterial.Assign(pMaterial.Get());
            m_apGeometries[m] = oNewDynamicResource(oCGeometry::GetLibrary(), 0);
            m_apGeometries[m]->AddMesh(pMesh.Get());
            m_apGeometries[m]->m_b3Bounds = m_pCube->m_b3Bounds;
        }
        m_pGraph = std::make_unique<oCSceneGraph>();
        for (int i = 0; i < kiSceneCubes; ++i)
        {
            auto* pNode = new oCBasic3dGraphNode();
            // Centres the grid on the view axis, 40 units in front of the camera: cube 0 is at
            // (-24.5, -19.5) and cube 1999 at (24.5, 19.5), one unit apart.
            pNode->SetTranslation(oCVec3(float(i % 50) - 24.5f, float(i / 50) - 19.5f, -40.0f));
            if (!m_pGraph->AddNode(pNode))
                std::abort(); // no hook or listener in this bench: an edit cannot find its graph gone
            auto* pObject = new oCGraphic3dObject();
            if (!pNode->AttachObject(pObject))
                std::abort(); // no hook or listener in this bench: an edit cannot find its graph gone
            // Neighbouring cubes take different materials, and each material ends up on 100 cubes.
            pObject->SetGeometry(m_apGeometries[i % kiSceneMaterials].Get());
            m_vpCubeNodes.push_back(pNode);
        }
        for (int l = 0; l < kiSceneLights; ++l)
        {
            auto* pOmni = new oC3dOmniLight();
            // Two rows of four lights, 10 units nearer to the camera than the cubes: x is -18, -6,
            // 6 or 18 and y is -10 or 10.
            pOmni->SetTranslation(oCVec3(float(l % 4) * 12.0f - 18.0f, float(l / 4) * 20.0f - 10.0f, -30.0f));
            pOmni->m_cColor = oCColor(0.5f + 0.06f * float(l), 0.7f, 1.0f - 0.06f * float(l), 1.0f);
            // The greatest distance from a light to a cube's centre is about 53, so a reach of 200
            // covers the whole grid.
            pOmni->m_fDistMax = 200.0f;
            if (!m_pGraph->AddNode(pOmni))
                std::abort(); // no hook or listener in this bench: an edit cannot find its graph gone
        }
        // Run once, after all nodes are in place. The frames do not run the graph again, so no
        // scene update is timed.
        m_pGraph->RunOwned(oSTime());

        m_pLayer = new oCViewRenderLayer("scene");
        m_oPipeline.AddLayer(m_pLayer);
        m_pOpaque = m_pLayer->AddOpaquePass();
        m_oCamera.SetPositionTarget(oCVec3(0, 0, 0), oCVec3(0, 0, -1));
        m_oCamera.SetFieldOfView(60.0f);
        m_oCamera.SetFar(200.0f);
        m_oCamera.m_afCapture[2] = 0.4f;
        m_oCamera.m_afCapture[3] = 1.0f;
        // The layer is given plain pointers to the camera and the graph, so both have to outlive
        // its use of them.
        m_pLayer->SetCamera(&m_oCamera);
        m_pLayer->SetSceneGraph(m_pGraph.get());
        m_oView.SetSize(kiSceneWidth, kiSceneHeight);
        return true;
    }
    ~oSSceneBench()
    {
        // The layers go before the graph because the view layer still points to it.
        m_oPipeline.ClearLayers();
        m_pGraph.reset();
        // The error_code form of remove_all reports failure without throwing, which a destructor
        // must not do. The folder is empty when the start failed before making one, and then
        // nothing is removed.
        std::error_code oError;
        if (!m_oFolder.empty())
            std::filesystem::remove_all(m_oFolder, oError);
    }
    // Runs the layer's four steps by hand in their order. Later steps use what earlier ones
    // gathered, and the plain GL benchmark reads the buckets, lights and view context that remain
    // after this call.
    void EngineFrame()
    {
        m_pWindow->MakeCurrent();
        m_pLayer->Prepare(m_oPipeline, m_oView);
        m_pLayer->Parse();
        m_pLayer->Render(m_oPipeline, m_oView);
        m_pLayer->Finish(m_oPipeline, m_oView);
        m_pWindow->Flush();
        m_pWindow->Present();
        glFinish();
    }
};

void BM_SceneFrame_Engine2000Cubes(benchmark::State& a_rState)
{
    oSSceneBench oBench;
    if (!oBench.Start())
        return a_rState.SkipWithError("no window");
    oBench.EngineFrame(); // variants compiled outside the timing
    for (auto _ : a_rState)
        oBench.EngineFrame();
    a_rState.counters["fps"] = benchmark::Counter(double(a_rState.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SceneFrame_Engine2000Cubes)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SceneFrame_PlainGl2000Cubes(benchmark::State& a_rState)
{
    oSSceneBench oBench;
    if (!oBench.Start())
        return a_rState.SkipWithError("no window");
    // The engine's frame once, for its variant and its light list.
    oBench.EngineFrame();
    // The loop below binds one program for all the cubes, so it matches the engine's work only if
    // the engine used a single variant.
    const auto& rvBuckets = oBench.m_pOpaque->GetBuckets();
    if (rvBuckets.Count() != 1 || rvBuckets[0].m_pVariant->m_pDeviceProgram == nullptr)
        return a_rState.SkipWithError("the engine drew the cubes with more than one program");
    const GLuint uProgram = rvBuckets[0].m_pVariant->m_pDeviceProgram->m_uProgram;
    // A reference into the layer, not a copy. It stays unchanged because EngineFrame is not called
    // again.
    const oSForwardLightList& rLights = oBench.m_pLayer->GetForwardLights();
    const oCMatrix4 m4ViewProj = oBench.m_pLayer->GetViewContext().m_m4ViewProj;

    // The cube's vertices and indices in plain GL buffers.
    const oSTriangleMesh& rMesh = *oBench.m_pCube->GetMesh();
    GLuint uArray = 0, auBuffers[2] = {0, 0};
    oglGenVertexArrays(1, &uArray);
    // Bound before the buffers, because the vertex array records the element buffer binding and
    // the attribute pointers made while it is bound.
    oglBindVertexArray(uArray);
    oglGenBuffers(2, auBuffers);
    oglBindBuffer(GL_ARRAY_BUFFER, auBuffers[0]);
    oglBufferData(GL_ARRAY_BUFFER, GLsizeiptr(rMesh.m_vVertices.Count() * sizeof(oSVertex)), rMesh.m_vVertices.Data(),
                  GL_STATIC_DRAW);
    oglBindBuffer(GL_ELEMENT_ARRAY_BUFFER, auBuffers[1]);
    // A triangle is three 32-bit indices, 12 bytes.
    oglBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(rMesh.m_vTriangles.Count() * 12), rMesh.m_vTriangles.Data(),
                  GL_STATIC_DRAW);
    // Byte offsets into oSVertex: three floats of position, three of normal, two of texture
    // coordinates, then four of colour, at 0, 12, 24 and 32. They must follow any change in that
    // layout.
    const struct
    {
        const char* m_pName;
        GLint m_iSize;
        size_t m_uOffset;
    } aAttributes[] = {{"position", 3, 0}, {"normal", 3, 12}, {"inUVs", 2, 24}, {"inColor", 4, 32}};
    for (const auto& rAttribute : aAttributes)
    {
        const GLint iLocation = oglGetAttribLocation(uProgram, rAttribute.m_pName);
        // The linker drops attributes that the program does not use and GL reports -1 for them,
        // which is no valid index to enable.
        if (iLocation < 0)
            continue;
        oglVertexAttribPointer(GLuint(iLocation), rAttribute.m_iSize, GL_FLOAT, GL_FALSE, GLsizei(sizeof(oSVertex)),
                               reinterpret_cast<const void*>(rAttribute.m_uOffset));
        oglEnableVertexAttribArray(GLuint(iLocation));
    }
    oglBindVertexArray(0);
    // Looked up once, outside the timing. A name the program lacks gives -1, which glUniform calls
    // silently ignore. For an array, the bare name gives the location of its first element.
    const GLint iMvp = oglGetUniformLocation(uProgram, "modelViewProj");
    const GLint iWorld = oglGetUniformLocation(uProgram, "world");
    const GLint iNormal = oglGetUniformLocation(uProgram, "normalWorld");
    const GLint iColour = oglGetUniformLocation(uProgram, "u_color");
    const GLint iPos = oglGetUniformLocation(uProgram, "lightsPosArray");
    const GLint iLightColour = oglGetUniformLocation(uProgram, "lightsColorArray");
    const GLint iConfig = oglGetUniformLocation(uProgram, "lightsConfigArray");
    const GLsizei iTriangleIndices = GLsizei(rMesh.m_vTriangles.Count() * 3);

    for (auto _ : a_rState)
    {
        oBench.m_pWindow->MakeCurrent();
        oBench.m_pModule->BeginLayerSized(nullptr, oCInt2(kiSceneWidth, kiSceneHeight));
        // Clears depth as well as colour, since the cubes are drawn with a depth test and last
        // frame's depths would reject them.
        oBench.m_pModule->Clear(oCColor(0.0f, 0.0f, 0.4f, 1.0f), true, true);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDisable(GL_BLEND);
        // Program and vertex array are bound once a frame. What changes between cubes is set
        // through uniforms alone.
        oglUseProgram(uProgram);
        oglBindVertexArray(uArray);
        for (int i = 0; i < kiSceneCubes; ++i)
        {
            // The first four lights touching the cube, in list order, as the
            // engine assigns them.
            const oCMatrix4& rm4World = oBench.m_vpCubeNodes[size_t(i)]->GetWorldTransform();
            // The cube's bounds in world space, computed anew for each cube in each frame, so
            // light selection is part of the time measured here too.
            oCBox3 b3World;
            b3World.Transform(oBench.m_pCube->m_b3Bounds, rm4World);
            // Room for four lights: three floats each for position, four each for colour and
            // configuration. The loop below stops at four, which keeps the writes inside.
            float afPos[12] = {}, afColour[16] = {}, afConfig[16] = {};
            int iLights = 0;
            for (uint32_t l = 0; l < rLights.m_auCounts[oSForwardLightList::ArrayOmni] && iLights < 4; ++l)
            {
                const oSForwardLight& rLight = rLights.m_aaLights[oSForwardLightList::ArrayOmni][l];
                if (!rLight.Touches(b3World))
                    continue;
                // Positions are packed without padding, as glUniform3fv reads them: the second
                // light takes elements 3 to 5 here but 4 to 7 in the other two arrays.
                for (int c = 0; c < 3; ++c)
                    afPos[iLights * 3 + c] = rLight.m_v3Position[c];
                afColour[iLights * 4 + 0] = rLight.m_cColor.m_fR;
                afColour[iLights * 4 + 1] = rLight.m_cColor.m_fG;
                afColour[iLights * 4 + 2] = rLight.m_cColor.m_fB;
                afColour[iLights * 4 + 3] = rLight.m_cColor.m_fA;
                afConfig[iLights * 4 + 0] = rLight.m_fInnerRange;
                afConfig[iLights * 4 + 1] = rLight.m_fRange;
                // The B intensity comes before the A one. This order has to match how the shader
                // reads lightsConfigArray.
                afConfig[iLights * 4 + 2] = rLight.m_fIntensityB;
                afConfig[iLights * 4 + 3] = rLight.m_fIntensityA;
                ++iLights;
            }
            oCMatrix4 m4Mvp, m4Normal;
            // View and projection are applied after the world matrix, so the product takes a
            // vertex from the cube's own space to clip space.
            m4Mvp.Multiply(m4ViewProj, rm4World);
            m4Normal.SetNormalMatrix(rm4World);
            // GL_FALSE uploads the values without transposing, in the order the matrix stores
            // them.
            oglUniformMatrix4fv(iMvp, 1, GL_FALSE, m4Mvp.m_afValues);
            oglUniformMatrix4fv(iWorld, 1, GL_FALSE, rm4World.m_afValues);
            oglUniformMatrix4fv(iNormal, 1, GL_FALSE, m4Normal.m_afValues);
            const float f = float(i % kiSceneMaterials) / float(kiSceneMaterials);
            const float afBase[4] = {0.3f + 0.7f * f, 0.8f - 0.5f * f, 0.5f, 1.0f};
            oglUniform4fv(iColour, 1, afBase);
            // Uploads just the entries filled above. In this scene that is four for each cube.
            oglUniform3fv(iPos, iLights, afPos);
            oglUniform4fv(iLightColour, iLights, afColour);
            oglUniform4fv(iConfig, iLights, afConfig);
            // The null pointer is an offset of 0 into the element buffer recorded in the vertex
            // array.
            glDrawElements(GL_TRIANGLES, iTriangleIndices, GL_UNSIGNED_INT, nullptr);
        }
        // Unbinds what the loop bound before control returns to the engine's window and, next
        // frame, its module.
        oglBindVertexArray(0);
        oglUseProgram(0);
        oBench.m_pWindow->Flush();
        oBench.m_pWindow->Present();
        glFinish();
    }
    a_rState.counters["fps"] = benchmark::Counter(double(a_rState.iterations()), benchmark::Counter::kIsRate);
    // Deleted here, while the context still exists. oBench takes down the window when the function
    // returns.
    oglDeleteBuffers(2, auBuffers);
    oglDeleteVertexArrays(1, &uArray);
}
// Timed by the wall clock like the engine's side, so the ratio of the pair compares like with
// like.
BENCHMARK(BM_SceneFrame_PlainGl2000Cubes)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
