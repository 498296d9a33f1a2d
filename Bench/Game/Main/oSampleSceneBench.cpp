// The program's sample scene, one 1280 x 720 frame on SDL's offscreen driver
// (llvmpipe): through the stock deferred pipeline the program gives its main
// view (geometry buffer, deferred lights with the spot light's shadow,
// ambient occlusion, indirect light, compositing with depth fog, forward
// layer with the emissive box, bloom, depth of field, final compositing, the
// copy into the window), against the same scene, lights, shadow and camera
// through the game's forward "scene" pipeline (the lit shader, up to four
// lights per object: the scene has four), drawn into a 1280 x 720 target of
// its own. The scene publishes its own render settings on both.
// Each frame presents and ends with glFinish; the data folder's shaders.
// The forward frame does far less work (the lit pass against the deferred
// frame's 38 draws into 29 targets with 32 programs, most of them
// full-screen passes at full or half size): its ratio is only shown. The peer doing the
// same work is the deferred frame's own GL calls, recorded once after two
// frames and then issued as plain GL in the same order (oGlFrameRecording.h):
// the same programs, linked from the same sources, the same targets, vertex
// arrays, textures, uniform values and state, setting only what changes
// between calls; its label lists the draws and targets, and says whether
// one replayed frame drew the recorded picture (within the temporal
// filter's frame-to-frame steps).
// pair: BM_SampleSceneFrame_DeferredPipeline | BM_SampleSceneFrame_DeferredPlainGl | <= 1.2
// pair: BM_SampleSceneFrame_DeferredPipeline | BM_SampleSceneFrame_ForwardScene | report -- one forward pass against the deferred pipeline's passes
#include "../../Engine/Render/Gl/oGlBenchShaderFolder.h"
#include "oGlFrameRecording.h"

#include "../../../Tests/Engine/Application/SampleScene/oCSampleScene.h"

#include "Common/Files/oSArchiveEntry.h"
#include "Engine/Render/Gl/oGlEntryPoints.h"
#include "Engine/Render/Pipeline/oCDefaultDeferredPBRRenderPipeline.h"
#include "Engine/Render/Pipeline/oCDeferredPbrLightsRenderLayer.h"
#include "Engine/Render/Pipeline/oCGfxView.h"
#include "Engine/Render/Pipeline/oCClearViewRenderPipeline.h"
#include "Engine/Render/Pipeline/oCShadowRenderLayer.h"
#include "Engine/Render/Pipeline/oCViewRenderLayer.h"
#include "Engine/Render/Pipeline/oLightTypeMaterials.h"
#include "Engine/Render/Resources/Shaders/oCShader.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
constexpr int kiSampleWidth = 1280;
constexpr int kiSampleHeight = 720;

struct oSSampleSceneBench
{
    oGlEngine m_oEngine;
    oCGlRenderWindow* m_pWindow = nullptr;
    oCGlslRenderModule* m_pModule = nullptr;
    std::filesystem::path m_oFolder;
    std::list<oSArchiveEntry> m_lEntries;
    std::vector<oCTResourcePtr<oCShader>> m_vpShaders;
    oCSampleScene m_oScene;
    oCGfxView m_oView;
    oCRenderPipeline* m_pPipeline = nullptr;

    // The folder's copy of the data shader at the archive path ("A\\B" or
    // "A\\B.px.ot"), with its own vertex stage or the shared one.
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
            std::ofstream(m_oFolder / (sName + ".gl.vx")) << (sVertex.empty() ? oGlBenchDataShaderSource("_default_vx.gl.vx") : sVertex);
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
    bool Start(bool a_bDeferred)
    {
        m_pModule = oGlBenchStartWithShaderFolder(m_oEngine, kiSampleWidth, kiSampleHeight, "sample-scene", m_pWindow,
                                                  m_oFolder);
        if (m_pModule == nullptr || !m_oScene.Build())
            return false;
        m_oView.SetSize(kiSampleWidth, kiSampleHeight);
        if (a_bDeferred)
        {
            oCDefaultDeferredPBRRenderPipeline* pDeferred = oCSampleScene::MakePipeline(m_oView);
            if (pDeferred == nullptr)
                return false;
            m_pPipeline = pDeferred;
            for (std::uint32_t i = 0; i < pDeferred->GetLayerCount(); ++i)
                if (auto* pLayer = dynamic_cast<oCPostFxRenderLayer*>(pDeferred->GetLayer(i)))
                    UseShader(pLayer->GetMaterial());
            for (std::uint32_t uKind = 0; uKind < oCDeferredPbrLightsRenderLayer::KindCount; ++uKind)
                UseShader(pDeferred->GetLightsLayer()->GetMaterials(uKind)[0]->GetMaterial());
            UseShader(m_oScene.GetMaterial());
        }
        else
        {
            // The game's pipeline with its "scene" layer, as the engine
            // builds it; the scene's objects take the lit shader.
            auto* pForward = new oCClearViewRenderPipeline();
            m_pPipeline = pForward;
            auto* pLayer = new oCViewRenderLayer("scene");
            pForward->AddLayer(pLayer);
            pLayer->AddOpaquePass();
            pLayer->AddTransparentPass();
            pLayer->AddAdditivePass();
            pLayer->AddDebugDrawPass();
            pLayer->m_bInUse = true;
            // 1280 x 720 pixels, as the deferred side's layers (the offscreen
            // driver's window is narrower than that).
            pLayer->CreateColorDepthRenderTarget(m_oView);
            if (!pForward->BuildRenderOrder())
                return false;
            UseShader(m_oScene.GetMaterial(), "Lit");
        }
        UseShader(m_oScene.GetEmissiveMaterial());
        m_oView.SetPipeline(m_pPipeline);
        m_oScene.Attach(m_pPipeline);
        // The shadow layers exist from the first frame on; their material
        // takes the folder's shadow shader.
        Frame();
        for (oCShadowRenderLayer* pShadow : m_pPipeline->GetShadowPool().GetFreeList())
            UseShader(pShadow->GetShadowMaterial(), "shadow");
        return true;
    }
    ~oSSampleSceneBench()
    {
        m_oScene.Release();
        m_oView.SetPipeline(nullptr);
        std::error_code oError;
        if (!m_oFolder.empty())
            std::filesystem::remove_all(m_oFolder, oError);
    }
    void Frame()
    {
        m_pWindow->MakeCurrent();
        m_pPipeline->Render(m_oView);
        m_pWindow->Flush();
        m_pWindow->Present();
        glFinish();
    }
};

// The pixels of the target the recording's last draw wrote (its viewport).
std::vector<std::uint8_t> oReadLastTarget(const oSGlFrameRecording& a_rRecording)
{
    if (a_rRecording.m_vCalls.empty())
        return {};
    const oSGlRecordedState& rLast = a_rRecording.m_vCalls.back().m_oState;
    const GLint* piView = rLast.m_aiViewport;
    if (piView[2] <= 0 || piView[3] <= 0 || piView[2] > 8192 || piView[3] > 8192)
        return {};
    std::vector<std::uint8_t> vPixels(std::size_t(piView[2]) * std::size_t(piView[3]) * 4);
    GLint iRead = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &iRead);
    oglBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(rLast.m_iFramebuffer));
    glReadPixels(piView[0], piView[1], piView[2], piView[3], GL_RGBA, GL_UNSIGNED_BYTE, vPixels.data());
    oglBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(iRead));
    return vPixels;
}

// Two pictures of the frame that differ as two of the pipeline's own frames
// do: the indirect light's temporal filter blends each frame into its
// history, so a few pixels move by a level or two from frame to frame.
bool oNearlyTheSame(const std::vector<std::uint8_t>& a_rvA, const std::vector<std::uint8_t>& a_rvB)
{
    if (a_rvA.empty() || a_rvA.size() != a_rvB.size())
        return false;
    std::size_t uDiffer = 0;
    for (std::size_t i = 0; i < a_rvA.size(); ++i)
    {
        const int iStep = int(a_rvA[i]) - int(a_rvB[i]);
        if (iStep > 2 || iStep < -2)
            return false;
        uDiffer += iStep != 0;
    }
    return uDiffer * 100 < a_rvA.size();
}

enum class oESampleSide
{
    Deferred,
    Forward,
    DeferredPlainGl, // the deferred frame's recorded GL calls
};

void oRunSampleSceneBench(benchmark::State& a_rState, oESampleSide a_eSide)
{
    // One engine per process: each side runs in a process of its own (the
    // other side's run in the same process would time this side's frame).
    static oSSampleSceneBench* s_pBench = nullptr;
    static oESampleSide s_eSide = oESampleSide::Deferred;
    static oSGlFrameRecording s_oRecording;
    static bool s_bSamePicture = false;
    if (s_pBench == nullptr)
    {
        s_pBench = new oSSampleSceneBench();
        s_eSide = a_eSide;
        if (!s_pBench->Start(a_eSide != oESampleSide::Forward))
            return a_rState.SkipWithError("no window or no render order");
        s_pBench->Frame(); // variants compiled outside the timing
        if (a_eSide == oESampleSide::DeferredPlainGl)
        {
            s_pBench->m_pWindow->MakeCurrent();
            oStartGlRecording(s_oRecording);
            s_pBench->m_pPipeline->Render(s_pBench->m_oView);
            oStopGlRecording();
            // The replay must draw the recorded frame's picture.
            const std::vector<std::uint8_t> vRecorded = oReadLastTarget(s_oRecording);
            oReplayGlRecording(s_oRecording);
            s_bSamePicture = oNearlyTheSame(oReadLastTarget(s_oRecording), vRecorded);
            s_pBench->m_pWindow->Flush();
            s_pBench->m_pWindow->Present();
            glFinish();
        }
    }
    if (s_eSide != a_eSide)
        return a_rState.SkipWithError("the other side runs in this process: run each side alone");
    if (a_eSide == oESampleSide::DeferredPlainGl)
    {
        if (s_oRecording.m_vCalls.empty())
            return a_rState.SkipWithError("nothing recorded (GL entry points missing)");
        for (auto _ : a_rState)
        {
            s_pBench->m_pWindow->MakeCurrent();
            oReplayGlRecording(s_oRecording);
            s_pBench->m_pWindow->Flush();
            s_pBench->m_pWindow->Present();
            glFinish();
        }
        a_rState.SetLabel(oDescribeGlRecording(s_oRecording) +
                          (s_bSamePicture ? "; the same picture" : "; NOT THE SAME PICTURE"));
    }
    else
    {
        for (auto _ : a_rState)
            s_pBench->Frame();
    }
    a_rState.counters["fps"] = benchmark::Counter(double(a_rState.iterations()), benchmark::Counter::kIsRate);
}

void BM_SampleSceneFrame_DeferredPipeline(benchmark::State& a_rState)
{
    oRunSampleSceneBench(a_rState, oESampleSide::Deferred);
}
BENCHMARK(BM_SampleSceneFrame_DeferredPipeline)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SampleSceneFrame_DeferredPlainGl(benchmark::State& a_rState)
{
    oRunSampleSceneBench(a_rState, oESampleSide::DeferredPlainGl);
}
BENCHMARK(BM_SampleSceneFrame_DeferredPlainGl)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SampleSceneFrame_ForwardScene(benchmark::State& a_rState)
{
    oRunSampleSceneBench(a_rState, oESampleSide::Forward);
}
BENCHMARK(BM_SampleSceneFrame_ForwardScene)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
