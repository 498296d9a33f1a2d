// One 1280 x 720 frame on SDL's offscreen driver (llvmpipe) through the stock
// deferred pipeline, with the data folder's shaders: the geometry layer
// draws a floor and 200 boxes into the geometry buffer, the deferred lights
// layer adds an ambient, a directional and four omni lights, then the
// compositing, the (empty) forward layer, the final compositing and the copy
// into the window. With the blocs, the records switch on ambient occlusion
// (half size, 16 kernel directions), bloom (three levels from the 1920 x 1080
// working size, kernel 9) and the second depth of field; without them the
// same records are inactive, so the same frame runs with the blocs off (their
// layers clear, and the depth of field's depth copy and composite run, as a
// disabled bloc does). The indirect light is off on both sides. Each frame
// presents and ends with glFinish.
// pair: BM_EffectFrame_AoBloomDof2 | BM_EffectFrame_WithoutBlocs | <= 2 -- 1.7x on one run: the price of the occlusion, bloom and depth-of-field passes on llvmpipe (the peer is the same frame with them off)
#include "../oRenderBenchStart.h"
#include "oGlBenchShaderFolder.h"

#include "Common/Files/oSArchiveEntry.h"
#include "Kernel/Time/oSTime.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/Render/Gl/oCGlRenderWindow.h"
#include "Engine/Render/Gl/oCGlslRenderModule.h"
#include "Engine/Render/Gl/oGlEngine.h"
#include "Engine/Render/Pipeline/oCDefaultDeferredPBRRenderPipeline.h"
#include "Engine/Render/Pipeline/oCDeferredPbrLightsRenderLayer.h"
#include "Engine/Render/Pipeline/oCGfxView.h"
#include "Engine/Render/Pipeline/oLightTypeMaterials.h"
#include "Engine/Render/Pipeline/oRenderBlocSettings.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Render/Resources/Meshes/oCGraphic3dObject.h"
#include "Engine/Render/Resources/Meshes/oCMeshBuffer.h"
#include "Engine/Render/Resources/Shaders/oCShader.h"
#include "Engine/Scene/oC3dLights.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/Scene/oSTriangleMesh.h"

#include <cstdlib>
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int kiEffectWidth = 1280;
constexpr int kiEffectHeight = 720;

struct oSEffectBench
{
    oGlEngine m_oEngine;
    oCGlRenderWindow* m_pWindow = nullptr;
    oCGlslRenderModule* m_pModule = nullptr;
    std::filesystem::path m_oFolder;
    std::list<oSArchiveEntry> m_lEntries;
    std::vector<oCTResourcePtr<oCShader>> m_vpShaders;
    std::map<std::string, oCShader*> m_mShaders;
    std::vector<oCTResourcePtr<oCMaterial>> m_vpMaterials;
    std::vector<oCTResourcePtr<oCGeometry>> m_vpGeometries;
    std::unique_ptr<oCSceneGraph> m_pGraph;
    std::unique_ptr<oCDefaultDeferredPBRRenderPipeline> m_pPipeline;
    oCCamera m_oCamera;
    oCGfxView m_oView;

    // The folder's copy of the data shader of an archive path ("A\\B.px.ot":
    // "A/B.gl.px" and its own vertex stage, else the shared one), one
    // dynamic shader per path.
    oCShader* DataShader(const std::string& a_sPath)
    {
        std::string sFile = a_sPath.substr(0, a_sPath.find(".px.ot"));
        std::replace(sFile.begin(), sFile.end(), '\\', '/');
        std::string sName = sFile;
        std::replace(sName.begin(), sName.end(), '/', '_');
        oCShader*& rpShader = m_mShaders[sName];
        if (rpShader != nullptr)
            return rpShader;
        std::ofstream(m_oFolder / (sName + ".gl.px")) << oGlBenchDataShaderSource(sFile + ".gl.px");
        const std::string sVertex = oGlBenchDataShaderSource(sFile + ".gl.vx");
        std::ofstream(m_oFolder / (sName + ".gl.vx"))
            << (sVertex.empty() ? oGlBenchDataShaderSource("_default_vx.gl.vx") : sVertex);
        rpShader = oGlBenchFolderShader(m_oFolder, sName, m_lEntries, m_vpShaders);
        return rpShader;
    }
    void UseDataShader(oCMaterial* a_pMaterial)
    {
        if (a_pMaterial != nullptr && !a_pMaterial->m_rShader.GetPath().IsEmpty())
            a_pMaterial->m_rShader.HoldResource(DataShader(a_pMaterial->m_rShader.GetPath().GetText()));
    }
    void Box(const oCVec3& a_v3Min, const oCVec3& a_v3Max, const oCVec4& a_v4Color)
    {
        oCTResourcePtr<oCMaterial> pMaterial = oCreateDynamicMaterial();
        pMaterial->m_rShader.HoldResource(DataShader("DeferredGBuffer.px.ot"));
        pMaterial->m_bFog = false;
        pMaterial->m_oParams.AddVec4Param(oCHashId("u_color"))->SetValue(a_v4Color);
        m_vpMaterials.push_back(pMaterial);
        m_vpGeometries.push_back(oGlBenchAddBox(*m_pGraph, pMaterial.Get(), a_v3Min, a_v3Max));
    }
    void Scene()
    {
        m_pGraph = std::make_unique<oCSceneGraph>();
        Box(oCVec3(-30, -1.5f, -60), oCVec3(30, -1, 5), oCVec4(0.6f, 0.6f, 0.6f, 1));
        for (int i = 0; i < 200; ++i)
        {
            const float x = float(i % 20) * 2.5f - 24.0f, z = -float(i / 20) * 5.0f - 4.0f;
            const float h = 0.5f + float((i * 7) % 5) * 0.5f;
            Box(oCVec3(x, -1, z), oCVec3(x + 1.2f, -1 + h, z + 1.2f),
                oCVec4(0.3f + 0.07f * float(i % 10), 0.5f, 0.9f - 0.07f * float(i % 10), 1));
        }
        // Deferred lights only (pipeline mask 2): an ambient and a
        // directional light over the screen, four omni lights.
        auto* pAmbient = new oC3dAmbientLight();
        pAmbient->m_cColor = oCColor(0.4f, 0.45f, 0.5f, 1.0f);
        pAmbient->m_fDiffuseIntensity = 0.3f;
        pAmbient->m_uPipelineMask = 2;
        if (!m_pGraph->AddNode(pAmbient))
            std::abort(); // no hook or listener in this bench: an edit cannot find its graph gone
        auto* pSun = new oC3dDirectionalLight();
        oCQuaternion qSun;
        qSun.SetFromDirectionAndUp(oCVec3(-0.3f, -1.0f, -0.5f), oCVec3(0, 0, 1));
        pSun->SetRotation(qSun);
        pSun->m_cColor = oCColor(1.0f, 0.95f, 0.85f, 1.0f);
        pSun->m_fDiffuseIntensity = 1.0f;
        pSun->m_uPipelineMask = 2;
        if (!m_pGraph->AddNode(pSun))
            std::abort(); // no hook or listener in this bench: an edit cannot find its graph gone
        for (int l = 0; l < 4; ++l)
        {
            auto* pOmni = new oC3dOmniLight();
            pOmni->SetTranslation(oCVec3(float(l % 2) * 20.0f - 10.0f, 1.5f, -8.0f - float(l / 2) * 16.0f));
            pOmni->m_cColor = oCColor(1.0f, 0.6f + 0.05f * float(l), 0.3f, 1.0f);
            pOmni->m_fDiffuseIntensity = 2.0f;
            pOmni->m_fDistMax = 8.0f;
            pOmni->m_fFarOverride = 8.0f;
            pOmni->m_uPipelineMask = 2;
            if (!m_pGraph->AddNode(pOmni))
                std::abort(); // no hook or listener in this bench: an edit cannot find its graph gone
        }
        m_pGraph->RunOwned(oSTime());
    }
    bool Start(bool a_bBlocs)
    {
        m_pModule = oGlBenchStartWithShaderFolder(m_oEngine, kiEffectWidth, kiEffectHeight, "effect", m_pWindow, m_oFolder);
        if (!m_pModule)
            return false;
        Scene();
        m_oView.SetSize(kiEffectWidth, kiEffectHeight);
        m_oCamera.SetPositionTarget(oCVec3(0, 3, 6), oCVec3(0, 0, -20));
        m_oCamera.SetFieldOfView(60.0f);
        m_oCamera.SetNear(0.5f);
        m_oCamera.SetFar(100.0f);
        m_oCamera.m_afCapture[3] = 1.0f;

        m_pPipeline = std::make_unique<oCDefaultDeferredPBRRenderPipeline>();
        m_pPipeline->BuildLayers(m_oView);
        if (!m_pPipeline->BuildRenderOrder())
            return false;
        m_pPipeline->Init();
        // Every post-effect layer and light-type material draws with the
        // folder's copy of its shader.
        for (std::uint32_t i = 0; i < m_pPipeline->GetLayerCount(); ++i)
            if (auto* pLayer = dynamic_cast<oCPostFxRenderLayer*>(m_pPipeline->GetLayer(i)))
                UseDataShader(pLayer->GetMaterial());
        for (std::uint32_t uKind = 0; uKind < oCDeferredPbrLightsRenderLayer::KindCount; ++uKind)
            UseDataShader(m_pPipeline->GetLightsLayer()->GetMaterials(uKind)[0]->GetMaterial());
        m_pPipeline->SetSceneGraph(m_pGraph.get());
        m_pPipeline->SetCamera(&m_oCamera);

        // The records as the settings stack hands them: the three blocs on
        // (or all off), the indirect light off either way.
        oCSsaoRenderBlocSettings oSsao;
        oSsao.SetActive(a_bBlocs);
        m_pPipeline->ApplySettings(oSsao);
        oCBloomRenderBlocSettings oBloom;
        oBloom.m_uKernelSize = 9;
        oBloom.m_fGlowMix = 0.3f;
        oBloom.SetActive(a_bBlocs);
        m_pPipeline->ApplySettings(oBloom);
        oCDof2RenderBlocSettings oDof2;
        oDof2.m_fFarSharp = 20.0f;
        oDof2.m_fFarBlurry = 40.0f;
        oDof2.m_fMaxBlurSize = 6.0f;
        oDof2.SetActive(a_bBlocs);
        m_pPipeline->ApplySettings(oDof2);
        oCSsgiRenderBlocSettings oSsgi;
        oSsgi.SetActive(false);
        m_pPipeline->ApplySettings(oSsgi);
        return true;
    }
    ~oSEffectBench()
    {
        if (m_pPipeline)
        {
            m_pPipeline->Release();
            m_pPipeline->ClearLayers();
            m_pPipeline.reset();
        }
        m_pGraph.reset();
        std::error_code oError;
        if (!m_oFolder.empty())
            std::filesystem::remove_all(m_oFolder, oError);
    }
    void Frame()
    {
        m_pWindow->MakeCurrent();
        m_pPipeline->SetCamera(&m_oCamera);
        m_pPipeline->Render(m_oView);
        m_pWindow->Flush();
        m_pWindow->Present();
        glFinish();
    }
};

void oRunEffectBench(benchmark::State& a_rState, bool a_bBlocs)
{
    oSEffectBench oBench;
    if (!oBench.Start(a_bBlocs))
        return a_rState.SkipWithError("no window or no render order");
    // Variants compiled outside the timing.
    oBench.Frame();
    oBench.Frame();
    for (auto _ : a_rState)
        oBench.Frame();
    a_rState.counters["fps"] = benchmark::Counter(double(a_rState.iterations()), benchmark::Counter::kIsRate);
}

void BM_EffectFrame_AoBloomDof2(benchmark::State& a_rState)
{
    oRunEffectBench(a_rState, true);
}
BENCHMARK(BM_EffectFrame_AoBloomDof2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EffectFrame_WithoutBlocs(benchmark::State& a_rState)
{
    oRunEffectBench(a_rState, false);
}
BENCHMARK(BM_EffectFrame_WithoutBlocs)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
