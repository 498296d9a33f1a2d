// The sample legacy level 1's frame through the game's pipeline, one 1280 x
// 720 frame on SDL's offscreen driver (llvmpipe), with the data folder's
// shaders, each frame presented and ended with glFinish. The scene is the
// one the program shows of LVL001, rebuilt without the legacy game: the
// level's ground (30 m by 36 m) and the crate on it in each look's
// material, the sample level view's ambient light and sun (its shadow box
// around the crate), its render settings (ambient occlusion, bloom,
// distance fog) and the legacy camera's view from behind the crate.
//  - The remaster look (geometry buffer, deferred lights with the sun's
//    shadow, ambient occlusion, compositing with the fog, forward layer,
//    bloom, final compositing, the copy) against the engine's stock
//    deferred pipeline with the same effects and lights on the same meshes
//    (it also draws its indirect light and depth of field, which the game's
//    pipeline builds but draws in no look).
//  - The original look (the frame's scene walk with its lights and the
//    sun's shadow map, one unlit forward pass, the transition and the copy)
//    against the engine's forward view-layer pipeline drawing the same
//    meshes unlit in one "scene" layer into a target of its own, copied into
//    the window as the game's copy puts the look's image there.
//  - A transition frame (both looks' layers and the blend, over both looks'
//    meshes, as the game shows them while it switches) against a frame of
//    each look in turn, by two pipelines of the game's, one settled in each
//    look, each over its look's meshes (a material keeps the pass it was
//    first routed to, so two pipelines never share one).
// pair: BM_Q1LooksFrame_Remaster | BM_Q1LooksFrame_StockDeferred | <= 1.2
// pair: BM_Q1LooksFrame_Original | BM_Q1LooksFrame_ForwardScene | <= 1.3
// pair: BM_Q1LooksFrame_Transition | BM_Q1LooksFrame_BothLooksInTurn | <= 1.1
#include "../../../Engine/Render/Gl/oGlBenchShaderFolder.h"

#include "Common/Files/oSArchiveEntry.h"
#include "Kernel/Math/oCQuaternion.h"
#include "Kernel/Time/oSTime.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/Render/Pipeline/oCClearViewRenderPipeline.h"
#include "Engine/Render/Pipeline/oCDefaultDeferredPBRRenderPipeline.h"
#include "Engine/Render/Pipeline/oCDeferredPbrLightsRenderLayer.h"
#include "Engine/Render/Pipeline/oCGfxView.h"
#include "Engine/Render/Pipeline/oCPostFxRenderLayer.h"
#include "Engine/Render/Pipeline/oCRenderPipelineSettingsStack.h"
#include "Engine/Render/Pipeline/oCShadowRenderLayer.h"
#include "Engine/Render/Pipeline/oCViewRenderLayer.h"
#include "Engine/Render/Pipeline/oLightTypeMaterials.h"
#include "Engine/Render/Pipeline/oRenderBlocSettings.h"
#include "Engine/Render/Pipeline/oRenderSettingsRecords.h"
#include "Engine/Scene/oC3dLights.h"
#include "Game/World/Render/oCQ1RenderPipeline.h"
#include "Game/World/Render/oQ1LookSettings.h"

#include <cstdlib>
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int kiLooksWidth = 1280;
constexpr int kiLooksHeight = 720;
constexpr float kafLooksSky[4] = {0.45f, 0.62f, 0.85f, 1.0f};

enum class oELooksSide
{
    Remaster,
    StockDeferred,
    Original,
    ForwardScene,
    Transition,
    BothLooksInTurn,
};

// The sample level view's render settings, for the game's pipeline or
// (with the engine's depth fog in place of the game's fog) the stock one.
class oCLooksSettings : public oIRenderPipelineSettingsOwner
{
public:
    explicit oCLooksSettings(bool a_bStock)
    {
        m_oFog.m_cColor = oCColor(kafLooksSky[0], kafLooksSky[1], kafLooksSky[2], 1.0f);
        m_oFog.m_fNearDistance = 8.0f;
        m_oFog.m_fFarDistance = 40.0f;
        m_oDepthFog.m_oValues.m_cColor = m_oFog.m_cColor;
        m_oDepthFog.m_oValues.m_fFirst = 8.0f;
        m_oDepthFog.m_oValues.m_fSecond = 40.0f;
        m_oOcclusion.m_fRadius = 0.6f;
        m_oOcclusion.m_fPower = 2.0f;
        m_oOcclusion.m_fMix = 1.0f;
        m_oBloom.m_uKernelSize = 9;
        m_oBloom.m_fExtractThreshold = 0.6f;
        m_oBloom.m_fGlowMix = 1.0f;
        for (oIRenderPipelineSettings* pRecord :
             {a_bStock ? static_cast<oIRenderPipelineSettings*>(&m_oDepthFog) : &m_oFog,
              static_cast<oIRenderPipelineSettings*>(&m_oOcclusion), static_cast<oIRenderPipelineSettings*>(&m_oBloom)})
        {
            pRecord->SetActive(true);
            m_vpSettings.Add(pRecord);
        }
        m_vUsers.Add(oCRenderPipelineSettingsUser());
        m_vUsers[0].m_pOwner = this;
    }
    const oCTVector<oIRenderPipelineSettings*>& GetSettingsList() const override { return m_vpSettings; }
    void Attach(oCRenderPipeline& a_rPipeline) { a_rPipeline.SetSettingsUsers(m_vUsers, true, 1.0f); }
    void Detach(oCRenderPipeline& a_rPipeline) { a_rPipeline.DetachSettingsUsers(m_vUsers); }

private:
    oCQ1FogSettings m_oFog;
    oCDepthFogSettings m_oDepthFog;
    oCSsaoRenderBlocSettings m_oOcclusion;
    oCBloomRenderBlocSettings m_oBloom;
    oCTVector<oIRenderPipelineSettings*> m_vpSettings;
    oCTVector<oCRenderPipelineSettingsUser> m_vUsers;
};

struct oSLooksBench
{
    oGlEngine m_oEngine;
    oCGlRenderWindow* m_pWindow = nullptr;
    oCGlslRenderModule* m_pModule = nullptr;
    std::filesystem::path m_oFolder;
    std::list<oSArchiveEntry> m_lEntries;
    std::vector<oCTResourcePtr<oCShader>> m_vpShaders;
    // One graph per pipeline.
    std::unique_ptr<oCSceneGraph> m_apGraphs[2];
    std::vector<oCTResourcePtr<oCGeometry>> m_vpGeometries;
    std::vector<oCTResourcePtr<oCMaterial>> m_vpMaterials;
    std::unique_ptr<oCLooksSettings> m_pSettings;
    oCCamera m_oCamera;
    // One view and pipeline per look shown; the second only for the looks
    // in turn.
    oCGfxView m_aoViews[2];
    oCRenderPipeline* m_apPipelines[2] = {nullptr, nullptr};
    std::uint32_t m_uPipelines = 0;

    oCShader* Shader(std::string a_sPath)
    {
        if (a_sPath.size() > 6 && a_sPath.compare(a_sPath.size() - 6, 6, ".px.ot") == 0)
            a_sPath.erase(a_sPath.size() - 6);
        std::string sFile = a_sPath, sName = a_sPath;
        std::replace(sFile.begin(), sFile.end(), '\\', '/');
        std::replace(sName.begin(), sName.end(), '\\', '_');
        if (!std::filesystem::exists(m_oFolder / (sName + ".gl.px")))
        {
            std::ofstream(m_oFolder / (sName + ".gl.px")) << oGlBenchDataShaderSource(sFile + ".gl.px");
            const std::string sVertex = oGlBenchDataShaderSource(sFile + ".gl.vx");
            std::ofstream(m_oFolder / (sName + ".gl.vx"))
                << (sVertex.empty() ? oGlBenchDataShaderSource("_default_vx.gl.vx") : sVertex);
        }
        return oGlBenchFolderShader(m_oFolder, sName, m_lEntries, m_vpShaders);
    }
    void UseShader(oCMaterial* a_pMaterial, const char* a_pPath = nullptr)
    {
        if (a_pMaterial == nullptr)
            return;
        const std::string sPath = a_pPath != nullptr ? a_pPath : a_pMaterial->m_rShader.GetPath().GetText();
        if (!sPath.empty())
            a_pMaterial->m_rShader.HoldResource(Shader(sPath));
    }
    // A material of the shader in the look's colour, named for a pass of the
    // game's pipeline (or for none).
    oCMaterial* Material(const char* a_pShader, const char* a_pPass, const oCColor& a_cColor)
    {
        oCTResourcePtr<oCMaterial> pMaterial = oCreateDynamicMaterial();
        pMaterial->m_rShader.HoldResource(Shader(a_pShader));
        pMaterial->m_eCullMode = oCULL_NONE;
        pMaterial->m_oParams.AddVec4Param(oCHashId("u_color"))
            ->SetValue(oCVec4(a_cColor.m_fR, a_cColor.m_fG, a_cColor.m_fB, 1.0f));
        if (a_pPass != nullptr)
            pMaterial->SetRenderPassName(oCString(oSStringRef(a_pPass)));
        m_vpMaterials.push_back(pMaterial);
        return pMaterial.Get();
    }
    // The level's ground and the crate in one look's materials.
    void AddLevel(oCSceneGraph& a_rGraph, oCMaterial* a_pGround, oCMaterial* a_pCrate)
    {
        m_vpGeometries.push_back(oGlBenchAddBox(a_rGraph, a_pGround, oCVec3(-15, -0.1f, -12), oCVec3(15, 0, 24)));
        m_vpGeometries.push_back(oGlBenchAddBox(a_rGraph, a_pCrate, oCVec3(-0.5f, 0, -0.5f), oCVec3(0.5f, 1, 0.5f)));
    }
    void AddLights(oCSceneGraph& a_rGraph)
    {
        auto* pAmbient = new oC3dAmbientLight();
        pAmbient->m_fDiffuseIntensity = 0.35f;
        pAmbient->m_fAmbientIntensity = 0.35f;
        if (!a_rGraph.AddNode(pAmbient))
            std::abort(); // no hook or listener in this bench: an edit cannot find its graph gone
        auto* pSun = new oC3dDirectionalLight();
        pSun->m_cColor = oCColor(1.0f, 0.96f, 0.88f, 1.0f);
        pSun->m_fDiffuseIntensity = 0.8f;
        pSun->m_bCastsShadows = true;
        oCQuaternion qSun;
        qSun.SetFromDirectionAndUp(oCVec3(0.5f, -1.0f, 0.4f), oCVec3(0.0f, 1.0f, 0.0f));
        pSun->SetRotation(qSun);
        pSun->SetTranslation(oCVec3(-10.0f, 20.0f, -8.0f));
        pSun->m_fShadowWidth = 12.0f;
        pSun->m_fShadowHeight = 12.0f;
        pSun->m_fShadowNear = 1.0f;
        pSun->m_fShadowFar = 40.0f;
        pSun->m_uFurtherSetting = 4;
        if (!a_rGraph.AddNode(pSun))
            std::abort(); // no hook or listener in this bench: an edit cannot find its graph gone
    }
    oCQ1RenderPipeline* GamePipeline(oCGfxView& a_rView, float a_fProgress)
    {
        auto* pPipeline = new oCQ1RenderPipeline();
        pPipeline->Build(a_rView);
        if (!pPipeline->BuildRenderOrder())
        {
            pPipeline->ClearLayers();
            delete pPipeline;
            return nullptr;
        }
        pPipeline->Init();
        for (std::uint32_t i = 0; i < pPipeline->GetLayerCount(); ++i)
            if (auto* pLayer = dynamic_cast<oCPostFxRenderLayer*>(pPipeline->GetLayer(i)))
                UseShader(pLayer->GetMaterial());
        oCDeferredPbrLightsRenderLayer* pLights = pPipeline->GetRemasterBloc().GetLightLayer();
        for (std::uint32_t uKind = 0; uKind < oCDeferredPbrLightsRenderLayer::KindCount; ++uKind)
            UseShader(pLights->GetMaterials(uKind)[0]->GetMaterial());
        pPipeline->SetTransitionProgress(a_fProgress);
        return pPipeline;
    }
    bool Start(oELooksSide a_eSide)
    {
        m_pModule = oGlBenchStartWithShaderFolder(m_oEngine, kiLooksWidth, kiLooksHeight, "q1-looks", m_pWindow,
                                                  m_oFolder);
        if (m_pModule == nullptr)
            return false;
        const bool bInTurn = a_eSide == oELooksSide::BothLooksInTurn;
        m_apGraphs[0] = std::make_unique<oCSceneGraph>();
        if (bInTurn)
            m_apGraphs[1] = std::make_unique<oCSceneGraph>();
        oCSceneGraph& rRemasterGraph = *m_apGraphs[0];
        oCSceneGraph& rOriginalGraph = bInTurn ? *m_apGraphs[1] : *m_apGraphs[0];
        const oCColor cGrass(0.34f, 0.54f, 0.22f, 1.0f), cGreen(0.2f, 0.75f, 0.3f, 1.0f);
        const oCColor cEarth(0.44f, 0.44f, 0.28f, 1.0f), cBrown(0.55f, 0.35f, 0.15f, 1.0f);
        const bool bRemaster = a_eSide == oELooksSide::Remaster || a_eSide == oELooksSide::StockDeferred ||
                               a_eSide == oELooksSide::Transition || a_eSide == oELooksSide::BothLooksInTurn;
        const bool bOriginal = a_eSide == oELooksSide::Original || a_eSide == oELooksSide::ForwardScene ||
                               a_eSide == oELooksSide::Transition || a_eSide == oELooksSide::BothLooksInTurn;
        const bool bStock = a_eSide == oELooksSide::StockDeferred || a_eSide == oELooksSide::ForwardScene;
        if (bRemaster)
            AddLevel(rRemasterGraph, Material("DeferredGBuffer", bStock ? nullptr : "Opaque", cGrass),
                     Material("DeferredGBuffer", bStock ? nullptr : "Opaque", cGreen));
        if (bOriginal)
            AddLevel(rOriginalGraph, Material("Lit", bStock ? nullptr : "OpaqueOr", cEarth),
                     Material("Lit", bStock ? nullptr : "OpaqueOr", cBrown));
        for (const std::unique_ptr<oCSceneGraph>& rpGraph : m_apGraphs)
            if (rpGraph)
                AddLights(*rpGraph);
        m_oCamera.SetPositionTarget(oCVec3(0.0f, 3.0f, -5.5f), oCVec3(0.0f, 0.4f, 1.5f));
        m_oCamera.SetFieldOfView(50.0f);
        m_oCamera.SetNear(0.2f);
        m_oCamera.SetFar(100.0f);
        for (int i = 0; i < 4; ++i)
            m_oCamera.m_afCapture[i] = kafLooksSky[i];
        m_pSettings = std::make_unique<oCLooksSettings>(a_eSide == oELooksSide::StockDeferred);
        for (oCGfxView& rView : m_aoViews)
            rView.SetSize(kiLooksWidth, kiLooksHeight);
        switch (a_eSide)
        {
        case oELooksSide::Remaster:
            m_apPipelines[0] = GamePipeline(m_aoViews[0], 1.0f);
            break;
        case oELooksSide::Original:
            m_apPipelines[0] = GamePipeline(m_aoViews[0], 0.0f);
            break;
        case oELooksSide::Transition:
            m_apPipelines[0] = GamePipeline(m_aoViews[0], 0.5f);
            break;
        case oELooksSide::BothLooksInTurn:
            m_apPipelines[0] = GamePipeline(m_aoViews[0], 1.0f);
            m_apPipelines[1] = GamePipeline(m_aoViews[1], 0.0f);
            break;
        case oELooksSide::StockDeferred: {
            auto* pDeferred = new oCDefaultDeferredPBRRenderPipeline();
            pDeferred->BuildLayers(m_aoViews[0]);
            if (!pDeferred->BuildRenderOrder())
            {
                pDeferred->ClearLayers();
                delete pDeferred;
                return false;
            }
            pDeferred->Init();
            for (std::uint32_t i = 0; i < pDeferred->GetLayerCount(); ++i)
                if (auto* pLayer = dynamic_cast<oCPostFxRenderLayer*>(pDeferred->GetLayer(i)))
                    UseShader(pLayer->GetMaterial());
            for (std::uint32_t uKind = 0; uKind < oCDeferredPbrLightsRenderLayer::KindCount; ++uKind)
                UseShader(pDeferred->GetLightsLayer()->GetMaterials(uKind)[0]->GetMaterial());
            m_apPipelines[0] = pDeferred;
            break;
        }
        case oELooksSide::ForwardScene: {
            // The engine's default pipeline with the game's "scene" layer,
            // drawing unlit as the original look does, into 1280 x 720, and
            // the engine's copy of that image into the view (the window), as
            // the game's pipeline puts its look's image there.
            auto* pForward = new oCClearViewRenderPipeline();
            auto* pLayer = new oCViewRenderLayer("scene");
            pForward->AddLayer(pLayer);
            pLayer->AddOpaquePass();
            pLayer->AddTransparentPass();
            pLayer->AddAdditivePass();
            pLayer->m_bLightsEnabled = false;
            pLayer->m_bCollectLights = false;
            pLayer->CreateColorDepthRenderTarget(m_aoViews[0]);
            auto* pCopy = new oCPostFxRenderLayer();
            pForward->AddLayer(pCopy);
            pCopy->SetName("copy");
            pCopy->SetSizeScale(1.0f);
            pCopy->m_rRenderTarget.Assign(m_aoViews[0].GetRenderTarget());
            pCopy->AddDependency(pLayer);
            pCopy->m_iCopyInput = 0;
            pCopy->m_bInUse = true;
            if (!pForward->BuildRenderOrder())
                return false;
            m_apPipelines[0] = pForward;
            break;
        }
        }
        m_uPipelines = m_apPipelines[1] != nullptr ? 2u : 1u;
        for (std::uint32_t i = 0; i < m_uPipelines; ++i)
        {
            if (m_apPipelines[i] == nullptr)
                return false;
            m_aoViews[i].SetPipeline(m_apPipelines[i]);
            m_apPipelines[i]->SetSceneGraph(m_apGraphs[i].get());
            if (a_eSide == oELooksSide::ForwardScene)
                if (auto* pScene = dynamic_cast<oCViewRenderLayer*>(m_apPipelines[i]->FindLayer("scene")))
                {
                    pScene->SetSceneGraph(m_apGraphs[i].get());
                    pScene->SetCamera(&m_oCamera);
                }
            m_pSettings->Attach(*m_apPipelines[i]);
        }
        // The shadow layers exist from the first frame on; their material
        // takes the folder's shadow shader.
        Frame();
        for (std::uint32_t i = 0; i < m_uPipelines; ++i)
            for (oCShadowRenderLayer* pShadow : m_apPipelines[i]->GetShadowPool().GetFreeList())
                UseShader(pShadow->GetShadowMaterial(), "shadow");
        return true;
    }
    ~oSLooksBench()
    {
        for (std::uint32_t i = 0; i < m_uPipelines; ++i)
        {
            if (m_apPipelines[i] == nullptr)
                continue;
            m_pSettings->Detach(*m_apPipelines[i]);
            m_apPipelines[i]->SetSceneGraph(nullptr);
            m_apPipelines[i]->Release();
            m_aoViews[i].SetPipeline(nullptr);
        }
        for (std::unique_ptr<oCSceneGraph>& rpGraph : m_apGraphs)
            rpGraph.reset();
        m_vpGeometries.clear();
        m_vpMaterials.clear();
        std::error_code oError;
        if (!m_oFolder.empty())
            std::filesystem::remove_all(m_oFolder, oError);
    }
    void Frame()
    {
        m_pWindow->MakeCurrent();
        for (std::uint32_t i = 0; i < m_uPipelines; ++i)
        {
            m_apGraphs[i]->RunOwned(oSTime());
            m_apPipelines[i]->SetCamera(&m_oCamera);
            m_apPipelines[i]->Render(m_aoViews[i]);
        }
        m_pWindow->Flush();
        m_pWindow->Present();
        glFinish();
    }
};

void oRunLooksBench(benchmark::State& a_rState, oELooksSide a_eSide)
{
    // One engine per process: each side runs in a process of its own.
    static oSLooksBench* s_pBench = nullptr;
    static oELooksSide s_eSide = oELooksSide::Remaster;
    if (s_pBench == nullptr)
    {
        s_pBench = new oSLooksBench();
        s_eSide = a_eSide;
        if (!s_pBench->Start(a_eSide))
            return a_rState.SkipWithError("no window or no render order");
        s_pBench->Frame(); // variants compiled outside the timing
    }
    if (s_eSide != a_eSide)
        return a_rState.SkipWithError("the other side runs in this process: run each side alone");
    for (auto _ : a_rState)
        s_pBench->Frame();
    a_rState.counters["fps"] = benchmark::Counter(double(a_rState.iterations()), benchmark::Counter::kIsRate);
}

void BM_Q1LooksFrame_Remaster(benchmark::State& a_rState)
{
    oRunLooksBench(a_rState, oELooksSide::Remaster);
}
BENCHMARK(BM_Q1LooksFrame_Remaster)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Q1LooksFrame_StockDeferred(benchmark::State& a_rState)
{
    oRunLooksBench(a_rState, oELooksSide::StockDeferred);
}
BENCHMARK(BM_Q1LooksFrame_StockDeferred)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Q1LooksFrame_Original(benchmark::State& a_rState)
{
    oRunLooksBench(a_rState, oELooksSide::Original);
}
BENCHMARK(BM_Q1LooksFrame_Original)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Q1LooksFrame_ForwardScene(benchmark::State& a_rState)
{
    oRunLooksBench(a_rState, oELooksSide::ForwardScene);
}
BENCHMARK(BM_Q1LooksFrame_ForwardScene)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Q1LooksFrame_Transition(benchmark::State& a_rState)
{
    oRunLooksBench(a_rState, oELooksSide::Transition);
}
BENCHMARK(BM_Q1LooksFrame_Transition)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Q1LooksFrame_BothLooksInTurn(benchmark::State& a_rState)
{
    oRunLooksBench(a_rState, oELooksSide::BothLooksInTurn);
}
BENCHMARK(BM_Q1LooksFrame_BothLooksInTurn)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
