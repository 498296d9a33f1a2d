// One 1280 x 720 frame on SDL's offscreen driver (llvmpipe): a view layer
// draws 200 boxes on a floor into a G-buffer (lit colour, normals, depth),
// then ambient occlusion (half size, 16 kernel directions), bloom (three
// levels from a 1920 x 1080 reference, kernel 9) and the second depth of
// field run on it with the data folder's shaders, beside the same frame
// without the blocs. Each frame presents and ends with glFinish.
// pair: BM_EffectFrame_AoBloomDof2 | BM_EffectFrame_SceneOnly | <= 2
#include "../oRenderBenchStart.h"
#include "oGlBenchShaderFolder.h"

#include "Common/Files/oSArchiveEntry.h"
#include "Engine/Application/oCEngineSettings.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/Render/Gl/oCGlRenderWindow.h"
#include "Engine/Render/Gl/oCGlslRenderModule.h"
#include "Engine/Render/Gl/oGlEngine.h"
#include "Engine/Render/Gl/oRenderBuiltins.h"
#include "Engine/Render/Pipeline/oCDofRenderBlocs.h"
#include "Engine/Render/Pipeline/oCGfxView.h"
#include "Engine/Render/Pipeline/oCGlowRenderBlocs.h"
#include "Engine/Render/Pipeline/oCRenderPipeline.h"
#include "Engine/Render/Pipeline/oCSsaoRenderBloc.h"
#include "Engine/Render/Pipeline/oCViewRenderLayer.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Render/Resources/Meshes/oCGraphic3dObject.h"
#include "Engine/Render/Resources/Meshes/oCMeshBuffer.h"
#include "Engine/Render/Resources/Shaders/oCShader.h"
#include "Engine/Render/Resources/Shaders/oShaderGlobalRefs.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/Scene/oSTriangleMesh.h"

#include "Common/Kernel/Time/oSTime.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <list>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
constexpr int kiEffectWidth = 1280;
constexpr int kiEffectHeight = 720;

constexpr const char* kpEffectGBufferVertex =
    "uniform mat4 modelViewProj;\nuniform mat4 normalWorld;\nin vec3 position;\nin vec3 normal;\n"
    "out vec3 v_normal;\nvoid main()\n{\n    v_normal = mat3(normalWorld) * normal;\n"
    "    gl_Position = modelViewProj * vec4(position, 1.0);\n}\n";
constexpr const char* kpEffectGBufferFragment =
    "uniform vec4 u_color;\nin vec3 v_normal;\nlayout(location = 0) out vec4 c0;\n"
    "layout(location = 1) out vec4 c1;\nlayout(location = 2) out vec4 c2;\nvoid main()\n{\n"
    "    vec3 n = normalize(v_normal);\n    float l = 0.4 + 0.6 * max(dot(n, normalize(vec3(0.3, 1.0, 0.5))), 0.0);\n"
    "    c0 = vec4(u_color.rgb * l * 2.0, 1.0);\n    c1 = vec4(0.0);\n    c2 = vec4(n * 0.5 + 0.5, 1.0);\n}\n";

std::string oEffectBenchSource(const std::string& a_sName)
{
    std::ifstream oFile(std::string(KORVEL_DATA_DIR) + "@shaders/" + a_sName);
    std::stringstream oText;
    oText << oFile.rdbuf();
    return oText.str();
}

struct oSEffectBench
{
    oGlEngine m_oEngine;
    oCGlRenderWindow* m_pWindow = nullptr;
    oCGlslRenderModule* m_pModule = nullptr;
    std::filesystem::path m_oFolder;
    std::list<oSArchiveEntry> m_lEntries;
    std::vector<oCTResourcePtr<oCShader>> m_vpShaders;
    std::vector<oCTResourcePtr<oCMaterial>> m_vpMaterials;
    std::vector<oCTResourcePtr<oCGeometry>> m_vpGeometries;
    std::unique_ptr<oCSceneGraph> m_pGraph;
    oCRenderPipeline m_oPipeline;
    oCViewRenderLayer* m_pScene = nullptr;
    oCCamera m_oCamera;
    oCGfxView m_oView;
    oCSsaoRenderBloc m_oSsao;
    oCBloomRenderBloc m_oBloom;
    oCDof2RenderBloc m_oDof2;

    oCShader* Shader(const std::string& a_sName)
    {
        if (!std::filesystem::exists(m_oFolder / (a_sName + ".gl.px")))
        {
            std::ofstream(m_oFolder / (a_sName + ".gl.px")) << oEffectBenchSource(a_sName + ".gl.px");
            std::ofstream(m_oFolder / (a_sName + ".gl.vx")) << oEffectBenchSource("_default_vx.gl.vx");
        }
        m_lEntries.emplace_back();
        m_lEntries.back().m_sName = oCString(oSStringRef(a_sName + ".px.ot"));
        m_lEntries.back().m_sSourcePath = oCString(oSStringRef((m_oFolder / (a_sName + ".px.ot")).string()));
        oCTResourcePtr<oIResource> pHolder;
        oCShader::GetLibrary().CreateDynamic(pHolder);
        oCTResourcePtr<oCShader> pShader;
        pShader.Assign(static_cast<oCShader*>(pHolder.Get()));
        pShader->m_pEntry = &m_lEntries.back();
        m_vpShaders.push_back(pShader);
        return pShader.Get();
    }
    void Box(const oCVec3& a_v3Min, const oCVec3& a_v3Max, const oCVec4& a_v4Color)
    {
        oCTResourcePtr<oCMaterial> pMaterial = oCreateDynamicMaterial();
        pMaterial->m_rShader.HoldResource(m_vpShaders[0].Get());
        pMaterial->m_bFog = false;
        pMaterial->m_oParams.AddVec4Param(oCHashId("u_color"))->SetValue(a_v4Color);
        m_vpMaterials.push_back(pMaterial);
        m_vpGeometries.push_back(oGlBenchAddBox(*m_pGraph, pMaterial.Get(), a_v3Min, a_v3Max));
    }
    bool Start(bool a_bBlocs)
    {
        m_pModule = oGlBenchStartWithShaderFolder(m_oEngine, kiEffectWidth, kiEffectHeight, "effect", m_pWindow, m_oFolder);
        if (!m_pModule)
            return false;
        std::ofstream(m_oFolder / "GBuffer.gl.px") << kpEffectGBufferFragment;
        std::ofstream(m_oFolder / "GBuffer.gl.vx") << kpEffectGBufferVertex;
        Shader("GBuffer");

        m_pGraph = std::make_unique<oCSceneGraph>();
        Box(oCVec3(-30, -1.5f, -60), oCVec3(30, -1, 5), oCVec4(0.6f, 0.6f, 0.6f, 1));
        for (int i = 0; i < 200; ++i)
        {
            const float x = float(i % 20) * 2.5f - 24.0f, z = -float(i / 20) * 5.0f - 4.0f;
            const float h = 0.5f + float((i * 7) % 5) * 0.5f;
            Box(oCVec3(x, -1, z), oCVec3(x + 1.2f, -1 + h, z + 1.2f),
                oCVec4(0.3f + 0.07f * float(i % 10), 0.5f, 0.9f - 0.07f * float(i % 10), 1));
        }
        m_pGraph->RunOwned(oSTime());

        m_oView.SetSize(kiEffectWidth, kiEffectHeight);
        m_pScene = new oCViewRenderLayer("scene");
        m_oPipeline.AddLayer(m_pScene);
        m_pScene->AddOpaquePass();
        m_pScene->CreateGBufferRenderTarget(m_oView, oETextureFormat::RGBA8, oETextureFormat::RGBA8,
                                            oETextureFormat::RGBA8);
        m_oCamera.SetPositionTarget(oCVec3(0, 3, 6), oCVec3(0, 0, -20));
        m_oCamera.SetFieldOfView(60.0f);
        m_oCamera.SetNear(0.5f);
        m_oCamera.SetFar(100.0f);
        m_oCamera.m_afCapture[3] = 1.0f;
        m_pScene->SetCamera(&m_oCamera);
        m_pScene->SetSceneGraph(m_pGraph.get());
        m_pScene->m_bInUse = !a_bBlocs;
        if (a_bBlocs)
        {
            oSSsaoBuildDesc oDesc(oGetLayerDepthTexture(m_pScene));
            oDesc.m_bUseSecondInput = true;
            oDesc.m_pSecondInput.Assign(oGetLayerColorTexture(m_pScene, 2));
            oDesc.m_fSizeFactor = 0.5f;
            m_oSsao.m_pRenderSection = nullptr;
            m_oSsao.Build(m_oView, m_oPipeline, m_pScene, oDesc);
            m_oBloom.m_pRenderSection = nullptr;
            m_oBloom.Build(m_oPipeline, m_pScene, oGetGlobalShaderRef(oEGlobalShader::BloomDirectCopy), m_oView);
            m_oDof2.Build(m_oView, m_oPipeline, m_pScene, oGetLayerDepthTexture(m_pScene));
            m_oSsao.GetOutputLayer()->m_bInUse = true;
            m_oBloom.GetOutputLayer()->m_bInUse = true;
            m_oDof2.GetOutputLayer()->m_bInUse = true;
            for (std::uint32_t i = 0; i < m_oPipeline.GetLayerCount(); ++i)
            {
                auto* pLayer = dynamic_cast<oCPostFxRenderLayer*>(m_oPipeline.GetLayer(i));
                oCMaterial* pMaterial = pLayer != nullptr ? pLayer->GetMaterial() : nullptr;
                if (pMaterial == nullptr)
                    continue;
                std::string sPath = pMaterial->m_rShader.GetPath().GetText();
                pMaterial->m_rShader.HoldResource(Shader(sPath.substr(0, sPath.size() - 6)));
            }
            m_oSsao.CreateParams();
            m_oBloom.CreateParams();
            m_oDof2.CreateParams();
            oCSsaoRenderBlocSettings oSsao;
            m_oSsao.ApplySettings(oSsao);
            oCBloomRenderBlocSettings oBloom;
            oBloom.m_uKernelSize = 9;
            m_oBloom.ApplySettings(oBloom);
            oCDof2RenderBlocSettings oDof2;
            oDof2.m_fFarSharp = 20.0f;
            oDof2.m_fFarBlurry = 40.0f;
            oDof2.m_fMaxBlurSize = 6.0f;
            m_oDof2.ApplySettings(oDof2);
        }
        return m_oPipeline.BuildRenderOrder();
    }
    ~oSEffectBench()
    {
        m_oSsao.ReleaseParams();
        m_oBloom.ReleaseParams();
        m_oDof2.ReleaseParams();
        m_oPipeline.ClearLayers();
        m_pGraph.reset();
        std::error_code oError;
        if (!m_oFolder.empty())
            std::filesystem::remove_all(m_oFolder, oError);
    }
    void Frame()
    {
        m_pWindow->MakeCurrent();
        m_oSsao.SetCamera(m_oCamera);
        m_oBloom.SetCamera(m_oCamera);
        m_oDof2.SetCamera(m_oCamera);
        m_oPipeline.Render(m_oView);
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
    oBench.Frame(); // variants compiled outside the timing
    for (auto _ : a_rState)
        oBench.Frame();
    a_rState.counters["fps"] = benchmark::Counter(double(a_rState.iterations()), benchmark::Counter::kIsRate);
}

void BM_EffectFrame_AoBloomDof2(benchmark::State& a_rState)
{
    oRunEffectBench(a_rState, true);
}
BENCHMARK(BM_EffectFrame_AoBloomDof2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EffectFrame_SceneOnly(benchmark::State& a_rState)
{
    oRunEffectBench(a_rState, false);
}
BENCHMARK(BM_EffectFrame_SceneOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
