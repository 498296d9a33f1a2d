// One 1280 x 720 frame on SDL's offscreen driver (llvmpipe) of a floor and
// 144 boxes lit by 64 omni lights and 8 spot lights that cast shadows, drawn
// two ways that both shade every light over the pixels it reaches: deferred
// (a view layer fills a geometry buffer, albedo, normal, a spare colour and
// depth, then the deferred lights layer adds every light over its volume or
// the screen, the omni lights in batches, the spots with the stock shadowed
// material) and forward (the engine's lit shader takes at most four lights
// per item, so the scene is drawn in 18 view layers of four lights each: the
// first with the "Opaque" pass, the others adding over it, depth equal, no
// clears; each light names its layer). Both sides have the same scene, the
// same lights and the same eight shadow maps drawn by the view layers' pool;
// each frame ends with glFinish.
// pair: BM_LightsFrame_Deferred64Omni8Spots | BM_LightsFrame_Forward64Omni8Spots | <= 1
#include "../oRenderBenchStart.h"
#include "oGlBenchShaderFolder.h"

#include "Common/Files/oSArchiveEntry.h"
#include "Kernel/Time/oSTime.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/Render/Gl/oCGlRenderWindow.h"
#include "Engine/Render/Gl/oCGlslRenderModule.h"
#include "Engine/Render/Gl/oGlEngine.h"
#include "Engine/Render/Gl/oGlEntryPoints.h"
#include "Engine/Render/Gl/oRenderBuiltins.h"
#include "Engine/Render/Pipeline/oCDeferredPbrLightsRenderLayer.h"
#include "Engine/Render/Pipeline/oCGfxView.h"
#include "Engine/Render/Pipeline/oCMaterialRenderPass.h"
#include "Engine/Render/Pipeline/oCRenderPipeline.h"
#include "Engine/Render/Pipeline/oCShadowRenderLayer.h"
#include "Engine/Render/Pipeline/oCViewRenderLayer.h"
#include "Engine/Render/Pipeline/oLightTypeMaterials.h"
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

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
constexpr int kiLightsWidth = 1280;
constexpr int kiLightsHeight = 720;
// Lights per forward layer (the lit shader's most) and the layers for 72.
constexpr int kiLightsPerForwardLayer = 4;
constexpr int kiForwardLayers = (64 + 8) / kiLightsPerForwardLayer;

// The geometry buffer: albedo, the normal as xyz * 0.5 + 0.5, a spare target.
constexpr const char* kpLightsBenchGBuffer =
    "uniform vec4 u_color;\nin vec3 v_normal;\nin vec4 v_color;\n"
    "layout(location = 0) out vec4 o_albedo;\nlayout(location = 1) out vec4 o_normal;\n"
    "layout(location = 2) out vec4 o_spare;\n"
    "void main() { o_albedo = v_color * u_color; o_normal = vec4(normalize(v_normal) * 0.5 + 0.5, 1.0);"
    " o_spare = vec4(0.0); }\n";

// The forward layer that adds the lights of a group of four.
std::string ForwardLayerName(int a_iLayer)
{
    return "scene" + std::to_string(a_iLayer);
}

std::string oLightsBenchSource(const std::string& a_sName)
{
    std::ifstream oFile(std::string(KORVEL_DATA_DIR) + "@shaders/" + a_sName);
    std::stringstream oText;
    oText << oFile.rdbuf();
    return oText.str();
}

struct oSLightsBench
{
    oGlEngine m_oEngine;
    oCGlRenderWindow* m_pWindow = nullptr;
    oCGlslRenderModule* m_pModule = nullptr;
    std::filesystem::path m_oFolder;
    std::vector<std::unique_ptr<oSArchiveEntry>> m_vpEntries;
    std::vector<oCTResourcePtr<oCShader>> m_vpShaders;
    oCTResourcePtr<oCMaterial> m_pMaterial;
    std::vector<oCTResourcePtr<oCGeometry>> m_vpGeometries;
    std::unique_ptr<oCSceneGraph> m_pGraph;
    oCRenderPipeline m_oPipeline;
    oCViewRenderLayer* m_pScene = nullptr;
    // Forward: the scene layer and the layers adding the other lights.
    std::vector<oCViewRenderLayer*> m_vpViewLayers;
    oCDeferredPbrLightsRenderLayer* m_pLights = nullptr;
    oCCamera m_oCamera;
    oCGfxView m_oView;
    bool m_bShadowShaderSet = false;

    void Write(const std::string& a_sName, const std::string& a_sText)
    {
        std::ofstream(m_oFolder / a_sName) << a_sText;
    }
    // A dynamic shader whose entry names "<name>.gl.px" / ".gl.vx" of the folder.
    oCShader* Shader(const std::string& a_sName)
    {
        auto pEntry = std::make_unique<oSArchiveEntry>();
        pEntry->m_sName = oCString(oSStringRef(a_sName + ".px.ot"));
        pEntry->m_sSourcePath = oCString(oSStringRef((m_oFolder / (a_sName + ".px.ot")).string()));
        oCTResourcePtr<oIResource> pHolder;
        oCShader::GetLibrary().CreateDynamic(pHolder);
        oCTResourcePtr<oCShader> pShader;
        pShader.Assign(static_cast<oCShader*>(pHolder.Get()));
        pShader->m_pEntry = pEntry.get();
        m_vpEntries.push_back(std::move(pEntry));
        m_vpShaders.push_back(pShader);
        return pShader.Get();
    }
    static void BindTexture(oILightTypeMaterial& a_rMaterial, const char* a_pName, oCTexture* a_pTexture)
    {
        if (oIShaderParam* pParam = a_rMaterial.GetParams().FindParam(oCHashId(oSStringRef(a_pName))))
        {
            oCTResourcePtr<oCTexture> rTexture;
            rTexture.Assign(a_pTexture);
            static_cast<oCTextureShaderParam*>(pParam)->SetValue(rTexture);
        }
    }
    oCTexture* GBuffer(std::uint32_t a_uIndex) const { return m_pScene->GetRenderTarget()->m_rColor[a_uIndex].Get(); }
    void Box(const oCVec3& a_v3Min, const oCVec3& a_v3Max)
    {
        m_vpGeometries.push_back(oGlBenchAddBox(*m_pGraph, m_pMaterial.Get(), a_v3Min, a_v3Max));
    }

    bool Start(bool a_bDeferred)
    {
        m_pModule = oGlBenchStartWithShaderFolder(m_oEngine, kiLightsWidth, kiLightsHeight, "lights", m_pWindow, m_oFolder);
        if (!m_pModule)
            return false;
        const std::string sDefaultVx = oLightsBenchSource("_default_vx.gl.vx");
        Write("GBuffer.gl.px", kpLightsBenchGBuffer);
        Write("GBuffer.gl.vx", oLightsBenchSource("Lit.gl.vx"));
        Write("Lit.gl.px", oLightsBenchSource("Lit.gl.px"));
        Write("Lit.gl.vx", oLightsBenchSource("Lit.gl.vx"));
        Write("shadow.gl.px", oLightsBenchSource("shadow.gl.px"));
        Write("shadow.gl.vx", sDefaultVx);
        Write("_default_vx.gl.vx", sDefaultVx);
        for (const char* pName : {"DeferredPbrLightOmni", "DeferredPbrLightOmniBatch", "DeferredPbrLightDir",
                                  "DeferredPbrLightAmb", "DeferredPbrLightSpot"})
        {
            Write(std::string(pName) + ".gl.px", oLightsBenchSource(std::string(pName) + ".gl.px"));
            Write(std::string(pName) + ".gl.vx", sDefaultVx);
        }
        Write("Spot.gl.px", oLightsBenchSource("DDPRP/Lights/DDPRP_PBR_SpotLight.gl.px"));
        Write("Spot.gl.vx", sDefaultVx);

        m_pMaterial = oCreateDynamicMaterial();
        m_pMaterial->m_rShader.HoldResource(Shader(a_bDeferred ? "GBuffer" : "Lit"));
        m_pMaterial->m_eCullMode = oCULL_NONE;
        m_pMaterial->m_bFog = false;
        m_pMaterial->m_oParams.AddVec4Param(oCHashId("u_color"))->SetValue(oCVec4(1, 1, 1, 1));

        // A floor and 12 x 12 boxes on it.
        m_pGraph = std::make_unique<oCSceneGraph>();
        Box(oCVec3(-30, -0.1f, -30), oCVec3(30, 0, 30));
        for (int i = 0; i < 144; ++i)
        {
            const float fX = float(i % 12) * 4.5f - 24.75f, fZ = float(i / 12) * 4.5f - 24.75f;
            Box(oCVec3(fX - 0.6f, 0, fZ - 0.6f), oCVec3(fX + 0.6f, 1.5f, fZ + 0.6f));
        }
        // Omni lights on an 8 x 8 grid just above the boxes; deferred, only
        // the lights layer takes them, forward only the view layer.
        for (int l = 0; l < 64; ++l)
        {
            auto* pOmni = new oC3dOmniLight();
            pOmni->SetTranslation(oCVec3(float(l % 8) * 7.0f - 24.5f, 2.0f, float(l / 8) * 7.0f - 24.5f));
            pOmni->m_cColor = oCColor(0.5f + 0.006f * float(l), 0.7f, 1.0f - 0.006f * float(l), 1.0f);
            pOmni->m_fDiffuseIntensity = 1.0f;
            pOmni->m_fAmbientIntensity = 0.0f;
            pOmni->m_fDistMax = 6.0f;
            pOmni->m_fFarOverride = 6.0f;
            pOmni->m_uPipelineMask = a_bDeferred ? 2 : 1;
            if (!a_bDeferred)
                pOmni->m_sLayerFilter = ForwardLayerName(l / kiLightsPerForwardLayer).c_str();
            if (!m_pGraph->AddNode(pOmni))
                std::abort(); // no hook or listener in this bench: an edit cannot find its graph gone
        }
        // Spot lights high above, aimed down and outwards, casting shadows:
        // both ways the view layer's pool draws their maps.
        for (int s = 0; s < 8; ++s)
        {
            auto* pSpot = new oC3dSpotLight();
            const float fX = float(s % 4) * 14.0f - 21.0f, fZ = s < 4 ? -10.0f : 10.0f;
            pSpot->SetTranslation(oCVec3(fX, 14.0f, fZ));
            oCQuaternion qAim;
            qAim.SetFromDirectionAndUp(oCVec3(0.3f, -1, s < 4 ? -0.3f : 0.3f), oCVec3(0, 0, 1));
            pSpot->SetRotation(qAim);
            pSpot->m_cColor = oCColor(1.0f, 0.9f, 0.8f, 1.0f);
            pSpot->m_fDiffuseIntensity = 1.0f;
            pSpot->m_fAmbientIntensity = 0.0f;
            pSpot->m_fRange = 40.0f;
            pSpot->m_fHalfAngle = 0.6f;
            pSpot->m_bCastsShadows = true;
            pSpot->m_uPipelineMask = a_bDeferred ? 3 : 1;
            if (!a_bDeferred)
                pSpot->m_sLayerFilter = ForwardLayerName((64 + s) / kiLightsPerForwardLayer).c_str();
            if (!m_pGraph->AddNode(pSpot))
                std::abort(); // no hook or listener in this bench: an edit cannot find its graph gone
        }
        m_pGraph->RunOwned(oSTime());

        m_oView.SetSize(kiLightsWidth, kiLightsHeight);
        m_oCamera.SetPositionTarget(oCVec3(0, 30, 34), oCVec3(0, 0, 2));
        m_oCamera.SetFieldOfView(60.0f);
        m_oCamera.SetNear(0.5f);
        m_oCamera.SetFar(200.0f);
        for (int i = 0; i < (a_bDeferred ? 1 : kiForwardLayers); ++i)
        {
            auto* pLayer = new oCViewRenderLayer(a_bDeferred ? "scene" : ForwardLayerName(i).c_str());
            m_oPipeline.AddLayer(pLayer);
            if (i == 0)
                pLayer->AddOpaquePass();
            else
            {
                // The same opaque items again, each adding its four lights.
                oCAutoMaterialRenderPass* pPass = pLayer->AddAutoMaterialPass();
                pPass->SetName("Opaque");
                pPass->m_oRenderState.m_uDepthFunction = 2;
                pPass->m_oRenderState.m_bDepthWrite = false;
                pPass->SetBlendMode(2);
                pPass->SetAcceptOpaque();
                pLayer->m_bNoColorClear = true;
                pLayer->m_bNoDepthClear = true;
            }
            pLayer->SetCamera(&m_oCamera);
            pLayer->SetSceneGraph(m_pGraph.get());
            m_vpViewLayers.push_back(pLayer);
        }
        m_pScene = m_vpViewLayers[0];
        // Both sides draw 1280 x 720 pixels into targets of their own (the
        // offscreen driver's window is narrower than that).
        if (a_bDeferred)
            m_pScene->CreateGBufferRenderTarget(m_oView, oETextureFormat::RGBA8, oETextureFormat::RGBA8,
                                                oETextureFormat::RGBA8);
        else
        {
            m_pScene->CreateColorDepthRenderTarget(m_oView);
            for (size_t i = 1; i < m_vpViewLayers.size(); ++i)
                m_vpViewLayers[i]->ShareRenderTarget(*m_pScene);
        }
        if (a_bDeferred)
        {
            m_pLights = new oCDeferredPbrLightsRenderLayer("Deferred Light Layer");
            m_oPipeline.AddLayer(m_pLights);
            oCRenderTarget* pGBuffer = m_pScene->GetRenderTarget();
            m_pLights->SetupRenderTarget(pGBuffer, pGBuffer->GetDepthTexture());
            m_pLights->SetCamera(&m_oCamera);
            m_pLights->SetSceneGraph(m_pGraph.get());
            for (std::uint32_t uKind = 0; uKind < 4; ++uKind)
            {
                oILightTypeMaterial& rMaterial = *m_pLights->GetMaterials(uKind)[0];
                const std::string sShader = rMaterial.GetMaterial()->m_rShader.GetPath().GetText();
                rMaterial.GetMaterial()->m_rShader.HoldResource(Shader(sShader.substr(0, sShader.find('.'))));
                BindTexture(rMaterial, "u_MRT1", GBuffer(0));
                BindTexture(rMaterial, "u_MRT2", GBuffer(1));
                BindTexture(rMaterial, "u_MRT3", GBuffer(2));
                BindTexture(rMaterial, "u_RawDepth", m_pScene->GetRenderTarget()->GetDepthTexture());
                if (oCMaterial* pBatch = rMaterial.GetBatchMaterial())
                    pBatch->m_rShader.HoldResource(Shader(sShader.substr(0, sShader.find('.')) + "Batch"));
            }
            auto* pSpot = new oCDefaultDeferredPBRSpotLightTypeMaterial();
            pSpot->SetupProgram();
            pSpot->GetMaterial()->m_rShader.HoldResource(Shader("Spot"));
            BindTexture(*pSpot, "MaterialAlbedo", GBuffer(0));
            BindTexture(*pSpot, "MaterialNormals", GBuffer(1));
            BindTexture(*pSpot, "RawDepth", m_pScene->GetRenderTarget()->GetDepthTexture());
            m_pLights->SetDefaultMaterial(pSpot, oCDeferredPbrLightsRenderLayer::KindSpot);
        }
        return true;
    }
    // Pipeline frame: the view layer (shadow maps first), then the lights layer.
    void Frame()
    {
        m_pWindow->MakeCurrent();
        m_pGraph->RunOwned(oSTime());
        for (oCViewRenderLayer* pLayer : m_vpViewLayers)
            pLayer->Prepare(m_oPipeline, m_oView);
        if (m_pLights != nullptr)
            m_pLights->Prepare(m_oPipeline, m_oView);
        for (oCViewRenderLayer* pLayer : m_vpViewLayers)
            pLayer->Parse();
        for (oCViewRenderLayer* pLayer : m_vpViewLayers)
        {
            pLayer->Render(m_oPipeline, m_oView);
            pLayer->Finish(m_oPipeline, m_oView);
        }
        if (m_pLights != nullptr)
        {
            m_pLights->Render(m_oPipeline, m_oView);
            m_pLights->Finish(m_oPipeline, m_oView);
        }
        // The pool's layers draw their maps with the folder's depth shader.
        if (!m_bShadowShaderSet)
        {
            oCShader* pShadow = Shader("shadow");
            for (oCShadowRenderLayer* pLayer : m_oPipeline.GetShadowPool().GetFreeList())
                pLayer->GetShadowMaterial()->m_rShader.HoldResource(pShadow);
            m_bShadowShaderSet = m_oPipeline.GetShadowPool().GetFreeCount() > 0;
        }
        m_pWindow->Flush();
        m_pWindow->Present();
        glFinish();
    }
};

// Google Benchmark calls a benchmark more than once per process: each side
// makes its engine and scene once and keeps them to the end of the process
// (an engine made again after one was taken down is not what a game does).
void oLightsFrame(benchmark::State& a_rState, bool a_bDeferred)
{
    static oSLightsBench* s_apBenches[2] = {nullptr, nullptr};
    static bool s_abStarted[2] = {false, false};
    oSLightsBench*& rpBench = s_apBenches[a_bDeferred ? 1 : 0];
    if (rpBench == nullptr)
    {
        rpBench = new oSLightsBench();
        s_abStarted[a_bDeferred ? 1 : 0] = rpBench->Start(a_bDeferred);
        if (s_abStarted[a_bDeferred ? 1 : 0])
        {
            // Shadow layers made and variants compiled outside the timing.
            rpBench->Frame();
            rpBench->Frame();
        }
        // The programs are made: the sources' folder is not needed again.
        std::error_code oError;
        std::filesystem::remove_all(rpBench->m_oFolder, oError);
    }
    if (!s_abStarted[a_bDeferred ? 1 : 0])
        return a_rState.SkipWithError("no window");
    if (rpBench->m_oPipeline.GetShadowPool().GetCreatedCount() != 8)
        return a_rState.SkipWithError("the pool did not make the eight spot lights' shadow layers");
    for (auto _ : a_rState)
        rpBench->Frame();
    a_rState.counters["fps"] = benchmark::Counter(double(a_rState.iterations()), benchmark::Counter::kIsRate);
}

void BM_LightsFrame_Deferred64Omni8Spots(benchmark::State& a_rState)
{
    oLightsFrame(a_rState, true);
}
BENCHMARK(BM_LightsFrame_Deferred64Omni8Spots)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LightsFrame_Forward64Omni8Spots(benchmark::State& a_rState)
{
    oLightsFrame(a_rState, false);
}
BENCHMARK(BM_LightsFrame_Forward64Omni8Spots)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
