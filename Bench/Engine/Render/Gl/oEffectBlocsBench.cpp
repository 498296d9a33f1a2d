// One 1280 x 720 frame on SDL's offscreen driver (llvmpipe), built as the
// stock deferred pipeline builds its frame: a geometry layer draws 200 boxes
// on a floor into a G-buffer (albedo, normals twice, depth), the deferred
// lights layer adds an ambient, a directional and four omni lights with the
// stock light-type materials, a compositing layer mixes the light with the
// ambient occlusion, a forward layer (transparent pass, nothing in it) draws
// over it, a final compositing layer adds the glow and applies gamma, and a
// copy draws into the view's own target. With the blocs, ambient occlusion
// (half size, 16 kernel directions) feeds the compositing, bloom (three levels
// from a 1920 x 1080 reference, kernel 9) and the second depth of field run on
// the forward layer and feed the final compositing, all with the data
// folder's shaders; without them the compositing layers read the same number
// of textures with mixes of 0. Each frame presents and ends with glFinish.
// pair: BM_EffectFrame_AoBloomDof2 | BM_EffectFrame_WithoutBlocs | <= 2
#include "../oRenderBenchStart.h"
#include "oGlBenchShaderFolder.h"

#include "Common/Files/oSArchiveEntry.h"
#include "Engine/Application/oCEngineSettings.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/Render/Gl/oCGlRenderWindow.h"
#include "Engine/Render/Gl/oCGlslRenderModule.h"
#include "Engine/Render/Gl/oGlEngine.h"
#include "Engine/Render/Gl/oRenderBuiltins.h"
#include "Engine/Render/Pipeline/oCDeferredPbrLightsRenderLayer.h"
#include "Engine/Render/Pipeline/oCDofRenderBlocs.h"
#include "Engine/Render/Pipeline/oCGfxView.h"
#include "Engine/Render/Pipeline/oCGlowRenderBlocs.h"
#include "Engine/Render/Pipeline/oCRenderPipeline.h"
#include "Engine/Render/Pipeline/oCSsaoRenderBloc.h"
#include "Engine/Render/Pipeline/oCViewRenderLayer.h"
#include "Engine/Render/Pipeline/oLightTypeMaterials.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Render/Resources/Meshes/oCGraphic3dObject.h"
#include "Engine/Render/Resources/Meshes/oCMeshBuffer.h"
#include "Engine/Render/Resources/Shaders/oCShader.h"
#include "Engine/Render/Resources/Shaders/oShaderGlobalRefs.h"
#include "Engine/Scene/oC3dLights.h"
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

// The G-buffer: albedo, the normal as xyz * 0.5 + 0.5 for the lights and
// again for the ambient occlusion.
constexpr const char* kpEffectGBufferVertex =
    "uniform mat4 modelViewProj;\nuniform mat4 normalWorld;\nin vec3 position;\nin vec3 normal;\n"
    "out vec3 v_normal;\nvoid main()\n{\n    v_normal = mat3(normalWorld) * normal;\n"
    "    gl_Position = modelViewProj * vec4(position, 1.0);\n}\n";
constexpr const char* kpEffectGBufferFragment =
    "uniform vec4 u_color;\nin vec3 v_normal;\nlayout(location = 0) out vec4 c0;\n"
    "layout(location = 1) out vec4 c1;\nlayout(location = 2) out vec4 c2;\nvoid main()\n{\n"
    "    vec3 n = normalize(v_normal) * 0.5 + 0.5;\n"
    "    c0 = vec4(u_color.rgb, 1.0);\n    c1 = vec4(n, 1.0);\n    c2 = vec4(n, 1.0);\n}\n";
// The deferred compositing: the light plus a little of the albedo as fill,
// the ambient occlusion mixed in by "l_SsaoMix". (The stock light shaders
// write only the first of the lights layer's two targets, so the second is
// not read.)
constexpr const char* kpEffectCompositing =
    "uniform sampler2D FxTexture0;\nuniform sampler2D FxTexture2;\nuniform sampler2D FxTexture4;\n"
    "uniform float l_SsaoMix;\nin vec2 v_uv;\nout vec4 fragColor;\n"
    "void main()\n{\n    float ao = mix(1.0, texture(FxTexture4, v_uv).r, l_SsaoMix);\n"
    "    vec3 c = (texture(FxTexture0, v_uv).rgb + texture(FxTexture2, v_uv).rgb * 0.05) * ao;\n"
    "    fragColor = vec4(c, 1.0);\n}\n";
// The final compositing: the image plus the glow by "s_GlowMix", gamma.
constexpr const char* kpEffectFinalCompositing =
    "uniform sampler2D FxTexture0;\nuniform sampler2D FxTexture1;\nuniform float s_GlowMix;\n"
    "uniform float s_GammaFactor;\nin vec2 v_uv;\nout vec4 fragColor;\nvoid main()\n{\n"
    "    vec3 c = texture(FxTexture0, v_uv).rgb + texture(FxTexture1, v_uv).rgb * s_GlowMix;\n"
    "    fragColor = vec4(pow(max(c, vec3(0.0)), vec3(s_GammaFactor)), 1.0);\n}\n";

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
    oCViewRenderLayer* m_pGeometry = nullptr;
    oCDeferredPbrLightsRenderLayer* m_pLights = nullptr;
    oCPostFxRenderLayer* m_pCompositing = nullptr;
    oCViewRenderLayer* m_pForward = nullptr;
    oCPostFxRenderLayer* m_pFinal = nullptr;
    oCPostFxRenderLayer* m_pCopy = nullptr;
    oCCamera m_oCamera;
    oCGfxView m_oView;
    oCSsaoRenderBloc m_oSsao;
    oCBloomRenderBloc m_oBloom;
    oCDof2RenderBloc m_oDof2;

    // A dynamic shader of the folder: "<name>.gl.px" from the data folder's
    // shader of that name (or the given text), the shared vertex stage.
    oCShader* Shader(const std::string& a_sName, const char* a_pPixel = nullptr,
                     const std::string& a_sSource = std::string())
    {
        const std::string sSource = a_sSource.empty() ? a_sName : a_sSource;
        if (!std::filesystem::exists(m_oFolder / (a_sName + ".gl.px")))
        {
            std::ofstream(m_oFolder / (a_sName + ".gl.px"))
                << (a_pPixel != nullptr ? std::string(a_pPixel) : oGlBenchDataShaderSource(sSource + ".gl.px"));
            std::ofstream(m_oFolder / (a_sName + ".gl.vx")) << oGlBenchDataShaderSource("_default_vx.gl.vx");
        }
        return oGlBenchFolderShader(m_oFolder, a_sName, m_lEntries, m_vpShaders);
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
    oCTexture* GBuffer(std::uint32_t a_uIndex) const { return oGetLayerColorTexture(m_pGeometry, a_uIndex); }
    // A stock light-type material of the kind with the folder's shader, reading the G-buffer.
    void StockLight(oILightTypeMaterial* a_pMaterial, const char* a_pShader, std::uint32_t a_uKind)
    {
        a_pMaterial->SetupProgram();
        a_pMaterial->GetMaterial()->m_rShader.HoldResource(
            Shader(a_pShader, nullptr, std::string("DDPRP/Lights/") + a_pShader));
        for (const auto& [pName, pTexture] : {std::pair<const char*, oCTexture*>{"MaterialAlbedo", GBuffer(0)},
                                              {"MaterialNormals", GBuffer(1)},
                                              {"RawDepth", oGetLayerDepthTexture(m_pGeometry)}})
            if (oIShaderParam* pParam = a_pMaterial->GetParams().FindParam(oCHashId(oSStringRef(pName))))
            {
                oCTResourcePtr<oCTexture> rTexture;
                rTexture.Assign(pTexture);
                static_cast<oCTextureShaderParam*>(pParam)->SetValue(rTexture);
            }
        m_pLights->SetDefaultMaterial(a_pMaterial, a_uKind);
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
        // directional light over the screen, four omni lights as volumes.
        auto* pAmbient = new oC3dAmbientLight();
        pAmbient->m_cColor = oCColor(0.4f, 0.45f, 0.5f, 1.0f);
        pAmbient->m_fDiffuseIntensity = 0.3f;
        pAmbient->m_uPipelineMask = 2;
        m_pGraph->AddNode(pAmbient);
        auto* pSun = new oC3dDirectionalLight();
        oCQuaternion qSun;
        qSun.SetFromDirectionAndUp(oCVec3(-0.3f, -1.0f, -0.5f), oCVec3(0, 0, 1));
        pSun->SetRotation(qSun);
        pSun->m_cColor = oCColor(1.0f, 0.95f, 0.85f, 1.0f);
        pSun->m_fDiffuseIntensity = 1.0f;
        pSun->m_uPipelineMask = 2;
        m_pGraph->AddNode(pSun);
        for (int l = 0; l < 4; ++l)
        {
            auto* pOmni = new oC3dOmniLight();
            pOmni->SetTranslation(oCVec3(float(l % 2) * 20.0f - 10.0f, 1.5f, -8.0f - float(l / 2) * 16.0f));
            pOmni->m_cColor = oCColor(1.0f, 0.6f + 0.05f * float(l), 0.3f, 1.0f);
            pOmni->m_fDiffuseIntensity = 2.0f;
            pOmni->m_fDistMax = 8.0f;
            pOmni->m_fFarOverride = 8.0f;
            pOmni->m_uPipelineMask = 2;
            m_pGraph->AddNode(pOmni);
        }
        m_pGraph->RunOwned(oSTime());
    }
    oCPostFxRenderLayer* Compositing(const char* a_pName, oEGlobalShader a_eShader, oETextureFormat a_eFormat)
    {
        oCPostFxRenderLayer* pLayer = oAddPostFxLayer(m_oPipeline, a_pName, a_eFormat);
        pLayer->CreateScaledOutput(m_oView, 1.0f, oGetGlobalShaderRef(a_eShader));
        return pLayer;
    }
    bool Start(bool a_bBlocs)
    {
        m_pModule = oGlBenchStartWithShaderFolder(m_oEngine, kiEffectWidth, kiEffectHeight, "effect", m_pWindow, m_oFolder);
        if (!m_pModule)
            return false;
        std::ofstream(m_oFolder / "GBuffer.gl.px") << kpEffectGBufferFragment;
        std::ofstream(m_oFolder / "GBuffer.gl.vx") << kpEffectGBufferVertex;
        Shader("GBuffer");
        Scene();

        m_oView.SetSize(kiEffectWidth, kiEffectHeight);
        m_oView.CreateViewRenderTarget();
        m_oCamera.SetPositionTarget(oCVec3(0, 3, 6), oCVec3(0, 0, -20));
        m_oCamera.SetFieldOfView(60.0f);
        m_oCamera.SetNear(0.5f);
        m_oCamera.SetFar(100.0f);
        m_oCamera.m_afCapture[3] = 1.0f;

        // Geometry, lights, compositing, forward: the frame the blocs sit in.
        m_pGeometry = new oCViewRenderLayer("Geometry Layer");
        m_oPipeline.AddLayer(m_pGeometry);
        m_pGeometry->AddOpaquePass();
        m_pGeometry->CreateGBufferRenderTarget(m_oView, oETextureFormat::RGBA8, oETextureFormat::RGBA8,
                                               oETextureFormat::RGBA8);
        m_pGeometry->SetCamera(&m_oCamera);
        m_pGeometry->SetSceneGraph(m_pGraph.get());
        m_pLights = new oCDeferredPbrLightsRenderLayer("Deferred Light Layer");
        m_oPipeline.AddLayer(m_pLights);
        m_pLights->SetupRenderTarget(m_pGeometry->GetRenderTarget(), oGetLayerDepthTexture(m_pGeometry));
        m_pLights->AddDependency(m_pGeometry);
        m_pLights->SetCamera(&m_oCamera);
        m_pLights->SetSceneGraph(m_pGraph.get());
        StockLight(new oCDefaultDeferredPBRAmbLightTypeMaterial(), "DDPRP_PBR_AmbLight",
                   oCDeferredPbrLightsRenderLayer::KindAmbient);
        StockLight(new oCDefaultDeferredPBRDirLightTypeMaterial(), "DDPRP_PBR_DirectionnalLight",
                   oCDeferredPbrLightsRenderLayer::KindDirectional);
        StockLight(new oCDefaultDeferredPBROmniLightTypeMaterial(), "DDPRP_PBR_OmniLight",
                   oCDeferredPbrLightsRenderLayer::KindOmni);
        if (a_bBlocs)
        {
            oSSsaoBuildDesc oDesc(oGetLayerDepthTexture(m_pGeometry));
            oDesc.m_bUseSecondInput = true;
            oDesc.m_pSecondInput.Assign(GBuffer(2));
            oDesc.m_fSizeFactor = 0.5f;
            m_oSsao.m_pRenderSection = nullptr;
            m_oSsao.Build(m_oView, m_oPipeline, m_pGeometry, oDesc);
        }
        m_pCompositing = Compositing("Deferred Compositing", oEGlobalShader::DdprpDeferredCompositing,
                                     oETextureFormat::RGBA16F);
        m_pCompositing->AddDependency(m_pLights);
        m_pCompositing->SetColorInput(0, oGetLayerColorTexture(m_pLights, 0));
        m_pCompositing->SetColorInput(2, GBuffer(0));
        if (a_bBlocs)
        {
            m_pCompositing->AddDependency(m_oSsao.GetOutputLayer());
            m_pCompositing->SetColorInput(4, m_oSsao.GetOutputLayer()->GetOutputTexture());
        }
        else
            m_pCompositing->SetColorInput(4, GBuffer(2));
        m_pCompositing->GetPixelParams().AddFloatParam(oCHashId("l_SsaoMix"))->SetValue(a_bBlocs ? 1.0f : 0.0f);
        m_pForward = new oCViewRenderLayer("Forward");
        m_pForward->m_bNoShadowPool = true;
        m_oPipeline.AddLayer(m_pForward);
        m_pForward->AddTransparentPass();
        m_pForward->SetRenderTargetTextures(m_pCompositing->GetOutputTexture(), oGetLayerDepthTexture(m_pGeometry));
        m_pForward->m_bNoColorClear = true;
        m_pForward->m_bNoDepthClear = true;
        m_pForward->AddDependency(m_pCompositing);
        m_pForward->SetCamera(&m_oCamera);
        m_pForward->SetSceneGraph(m_pGraph.get());
        if (a_bBlocs)
        {
            m_oBloom.m_pRenderSection = nullptr;
            m_oBloom.Build(m_oPipeline, m_pForward, oGetGlobalShaderRef(oEGlobalShader::BloomDirectCopy), m_oView);
            m_oDof2.Build(m_oView, m_oPipeline, m_pForward, oGetLayerDepthTexture(m_pGeometry));
        }
        m_pFinal = Compositing("Final Compositing", oEGlobalShader::DdprpFinalCompositing, oETextureFormat::RGBA8);
        if (a_bBlocs)
        {
            m_pFinal->AddDependency(m_oDof2.GetOutputLayer());
            m_pFinal->AddDependency(m_oBloom.GetOutputLayer());
        }
        else
        {
            m_pFinal->AddDependency(m_pForward);
            m_pFinal->SetColorInput(1, m_pCompositing->GetOutputTexture());
        }
        m_pFinal->GetPixelParams().AddFloatParam(oCHashId("s_GlowMix"))->SetValue(a_bBlocs ? 0.3f : 0.0f);
        m_pFinal->GetPixelParams().AddFloatParam(oCHashId("s_GammaFactor"))->SetValue(0.4545f);
        m_pCopy = oAddPostFxLayer(m_oPipeline, "Copy PostFx", oETextureFormat::RGBA8);
        m_pCopy->SetShader(oGetGlobalShaderRef(oEGlobalShader::DdprpCopy));
        m_pCopy->m_rRenderTarget = m_oView.m_rRenderTarget;
        m_pCopy->AddDependency(m_pFinal);
        m_pCopy->m_bInUse = true;

        // Every post-effect layer draws with the folder's copy of its shader.
        for (std::uint32_t i = 0; i < m_oPipeline.GetLayerCount(); ++i)
        {
            auto* pLayer = dynamic_cast<oCPostFxRenderLayer*>(m_oPipeline.GetLayer(i));
            oCMaterial* pMaterial = pLayer != nullptr ? pLayer->GetMaterial() : nullptr;
            if (pMaterial == nullptr)
                continue;
            if (pLayer == m_pCompositing || pLayer == m_pFinal)
            {
                pMaterial->m_rShader.HoldResource(pLayer == m_pCompositing
                                                      ? Shader("Compositing", kpEffectCompositing)
                                                      : Shader("FinalCompositing", kpEffectFinalCompositing));
                continue;
            }
            std::string sPath = pMaterial->m_rShader.GetPath().GetText();
            sPath = sPath.substr(0, sPath.size() - 6);
            pMaterial->m_rShader.HoldResource(Shader(sPath.substr(sPath.find_last_of("\\/") + 1), nullptr, sPath));
        }
        if (a_bBlocs)
        {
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

void BM_EffectFrame_WithoutBlocs(benchmark::State& a_rState)
{
    oRunEffectBench(a_rState, false);
}
BENCHMARK(BM_EffectFrame_WithoutBlocs)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
