// 200 lens flares of 5 elements each (three advanced elements along the
// line through the screen centre, two halos on the light) a frame on the
// offscreen driver (llvmpipe) at 1280 x 720, drawn to the end (glFinish):
// the lens layer rebuilds its one bucket from the 1,000 element runtimes,
// each reading its light through its pool, uploads the mesh and draws it
// additively in one call; beside SDL2's renderer drawing the same textured
// quads (taken from the layer's mesh, turned into pixels) with one
// SDL_RenderGeometry call and additive blending. Both sample a 64 x 64
// texture linearly.
// pair: BM_LensFlares200x5_LensLayer | BM_LensFlares200x5_SdlRenderGeometry | <= 1.3
#include "oGlBenchShaderFolder.h"
#include "oGlBenchWindow.h"

#include "Common/Files/oSArchiveEntry.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/Render/Pipeline/oCGfxView.h"
#include "Engine/Render/Pipeline/oCLensRenderLayer.h"
#include "Engine/Render/Pipeline/oCRenderPipeline.h"
#include "Engine/Render/Pipeline/oLensFlareRuntimePool.h"
#include "Engine/Render/Pipeline/oLensFlareSettings.h"
#include "Engine/Render/Resources/Shaders/oCShader.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"

#include <GL/gl.h>
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

namespace
{
// Times two ways of drawing the same flare quads, built around one fixture that sets up the
// engine, renders a frame and tears everything down. The lens layer benchmark repeats the
// fixture's frame. The SDL benchmark runs that frame once, copies the resulting mesh into SDL
// vertices and indices, stops the fixture, and only then opens its own renderer. So the geometry
// on the SDL side follows from whatever the fixture's settings produce. Start must succeed before
// a frame is drawn, and Stop comes last.
constexpr int kiFlareBenchCount = 200;
constexpr int kiFlareBenchWidth = 1280;
constexpr int kiFlareBenchHeight = 720;

// Reads a whole shader source from the data folder. A file that cannot be opened yields an empty
// string, with no error raised here.
std::string FlareBenchSource(const char* a_pName)
{
    std::ifstream oFile(std::string(KORVEL_DATA_DIR) + "@shaders/" + a_pName);
    std::stringstream oText;
    oText << oFile.rdbuf();
    return oText.str();
}

// The lights on a grid in front of the camera, each pool filling its own.
struct oSFlareBenchLight
{
    oSLensFlareSource m_oSource;
    // Static, so its address can serve as a plain callback; the object pointer registered beside
    // it brings back the light to copy from.
    static void Fill(void* a_pObject, oSLensFlareSource& a_rSource)
    {
        a_rSource = static_cast<oSFlareBenchLight*>(a_pObject)->m_oSource;
    }
};

// The engine side: the lens layer with the flares' pools attached, its one
// bucket drawing with the lens shader and a 64 x 64 texture.
struct oSFlareBench
{
    oGlEngine m_oEngine;
    oCGlRenderWindow* m_pWindow = nullptr;
    oCGlslRenderModule* m_pModule = nullptr;
    std::filesystem::path m_oFolder;
    // The shader keeps a raw pointer to this entry, so the entry has to live as long as the shader
    // does.
    std::unique_ptr<oSArchiveEntry> m_pEntry;
    oCTResourcePtr<oCShader> m_pShader;
    oCTResourcePtr<oCMaterial> m_pMaterial;
    oCTResourcePtr<oCTexture> m_pTexture;
    GLuint m_uTexture = 0;
    oCRenderPipeline m_oPipeline;
    oCLensRenderLayer* m_pLayer = nullptr;
    oCCamera m_oCamera;
    oCGfxView m_oView;
    oCLensFlareSettingsGroup m_oGroup;
    std::vector<oSFlareBenchLight> m_vLights;
    std::vector<std::unique_ptr<oCLensFlareRuntimePool>> m_vpPools;

    // Returns false when there is no render module, when a pool cannot be filled, or when the
    // flares do not end up in exactly one bucket.
    bool Start()
    {
        m_pModule = oGlBenchStartWithShaderFolder(m_oEngine, kiFlareBenchWidth, kiFlareBenchHeight, "flares", m_pWindow,
                                                  m_oFolder);
        if (m_pModule == nullptr)
            return false;
        // Each temporary stream closes at the end of its statement, so both sources are complete
        // on disk before a shader is made from them. The stock vertex shader is written under the
        // lens shader's name to pair with its pixel shader.
        std::ofstream(m_oFolder / "LensFlare.gl.px") << FlareBenchSource("LensFlare.gl.px");
        std::ofstream(m_oFolder / "LensFlare.gl.vx") << FlareBenchSource("_default_vx.gl.vx");
        m_pEntry = std::make_unique<oSArchiveEntry>();
        m_pEntry->m_sName = oCString("LensFlare.px.ot");
        m_pEntry->m_sSourcePath = oCString(oSStringRef((m_oFolder / "LensFlare.px.ot").string()));
        // The library hands back a dynamic resource through the base type, hence the holder and
        // the downcast.
        oCTResourcePtr<oIResource> pHolder;
        oCShader::GetLibrary().CreateDynamic(pHolder);
        m_pShader.Assign(static_cast<oCShader*>(pHolder.Get()));
        m_pShader->m_pEntry = m_pEntry.get();
        m_pMaterial = oCreateDynamicMaterial();
        m_pMaterial->m_rShader.HoldResource(m_pShader.Get());
        m_pMaterial->m_eCullMode = oCULL_NONE;
        m_pMaterial->m_bFog = false;

        std::vector<uint8_t> vPixels(64 * 64 * 4, 200);
        glGenTextures(1, &m_uTexture);
        glBindTexture(GL_TEXTURE_2D, m_uTexture);
        // OpenGL's default minifying filter needs mipmaps. Only level 0 is uploaded, so without
        // this line the texture would be incomplete and would not sample properly.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, vPixels.data());
        m_pTexture = oNewDynamicResource(oCTexture::GetLibrary(), 0);
        m_pTexture->SetSize(64, 64);
        // The resource borrows a texture name generated here; Stop takes it back before releasing
        // the resource.
        m_pTexture->m_oHandle.m_uGlName = m_uTexture;

        // Five elements: three advanced at dispersals 1, 0.4 and -0.6, two
        // halos of 0.4 and 0.8.
        for (float fDispersal : {1.0f, 0.4f, -0.6f})
        {
            auto* pElement = oTCreateSerializable<oCAdvancedLensFlareSettings>();
            pElement->m_oParam.m_fDispersal = fDispersal;
            pElement->m_oParam.m_fScreenHalfHeight = 0.05f;
            pElement->m_oParam.m_cColor = oCColor(0.2f, 0.15f, 0.1f, 1.0f);
            Hold(*pElement);
            m_oGroup.AddSettings(pElement);
        }
        for (float fSize : {0.4f, 0.8f})
        {
            auto* pElement = oTCreateSerializable<oCHaloLensFlareSettings>();
            pElement->m_fSize = fSize;
            pElement->m_oColor = oCColor(0.1f, 0.1f, 0.2f, 1.0f);
            Hold(*pElement);
            m_oGroup.AddSettings(pElement);
        }
        m_oView.SetSize(kiFlareBenchWidth, kiFlareBenchHeight);
        m_oCamera.SetPositionTarget(oCVec3(0, 0, 30), oCVec3(0, 0, 0));
        m_pLayer = new oCLensRenderLayer();
        m_oPipeline.AddLayer(m_pLayer);
        m_pLayer->SetCamera(&m_oCamera);
        // Sized once before the loop, because each pool's callback keeps the address of an element
        // and a later growth would move them.
        m_vLights.resize(kiFlareBenchCount);
        for (int i = 0; i < kiFlareBenchCount; ++i)
        {
            // Twenty columns by ten rows, two units apart and centred on the origin, with depth
            // cycling from -3 to 3. Light 0 is at (-19, -9, -3); light 199 has column 19, row 9
            // and remainder 3, so it is at (19, 9, 0).
            m_vLights[size_t(i)].m_oSource.m_v3Position =
                oCVec3(float(i % 20) * 2.0f - 19.0f, float(i / 20) * 2.0f - 9.0f, float(i % 7) - 3.0f);
            auto pPool = std::make_unique<oCLensFlareRuntimePool>();
            pPool->SetSourceCallback({&m_vLights[size_t(i)], &oSFlareBenchLight::Fill});
            if (!m_oGroup.UpdateRuntimePool(*pPool))
                return false;
            pPool->SetLayer(m_pLayer, 0);
            m_vpPools.push_back(std::move(pPool));
        }
        // Both benchmarks read only the first bucket, so a second one would leave quads out of the
        // count and out of the SDL copy.
        return m_pLayer->GetBucketCount() == 1;
    }
    // Gives every element the same material and texture, which lets them share a bucket.
    void Hold(oILensFlareRsSettings& a_rElement)
    {
        a_rElement.GetMaterialRef().Clear();
        a_rElement.GetMaterialRef().HoldResource(m_pMaterial.Get());
        a_rElement.GetTextureRef().HoldResource(m_pTexture.Get());
    }
    void Frame()
    {
        m_pModule->BindRenderTarget(nullptr);
        m_pModule->Clear(oCColor(0.0f, 0.0f, 0.0f, 1.0f), true, true);
        m_pLayer->Render(m_oPipeline, m_oView);
        // Waits until the drawing is done, so the measured time covers the rasterising and not
        // just the issuing of commands.
        glFinish();
    }
    // Takes things down users first: the pools refer to the layer and the lights, and the material
    // holds the shader. The OpenGL objects go before the module is told that rendering stops.
    void Stop()
    {
        m_vpPools.clear();
        m_oPipeline.ClearLayers();
        m_oGroup.DestroySettings();
        m_pMaterial.Release();
        m_pShader->ReleaseVariants();
        m_pShader.Release();
        // Clears the borrowed name so that glDeleteTextures below is the one place that deletes
        // the texture.
        if (m_pTexture)
            m_pTexture->m_oHandle.m_uGlName = 0;
        m_pTexture.Release();
        glDeleteTextures(1, &m_uTexture);
        m_pModule->OnRenderingStopping();
        std::filesystem::remove_all(m_oFolder);
    }
};

void BM_LensFlares200x5_LensLayer(benchmark::State& a_rState)
{
    oSFlareBench oBench;
    if (!oBench.Start())
    {
        a_rState.SkipWithError("no window or no single bucket");
        return;
    }
    // An untimed frame builds the mesh that the quad counter reads and keeps first-use work out of
    // the loop.
    oBench.Frame();
    // Four vertices make a quad, so 200 flares of 5 elements should give 4,000 vertices and a
    // count of 1,000.
    a_rState.counters["quads"] =
        double(oBench.m_pLayer->GetBuckets().GetFirst()->m_rMesh->GetMesh()->GetNbVertices() / 4);
    for (auto _ : a_rState)
        oBench.Frame();
    a_rState.counters["draws"] = double(oBench.m_pLayer->GetDrawnBucketCount());
    a_rState.counters["fps"] = benchmark::Counter(double(a_rState.iterations()), benchmark::Counter::kIsRate);
    oBench.Stop();
}
// Wall-clock time is used because llvmpipe rasterises on worker threads, which the main thread's
// CPU time would miss.
BENCHMARK(BM_LensFlares200x5_LensLayer)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LensFlares200x5_SdlRenderGeometry(benchmark::State& a_rState)
{
    // The quads the lens layer builds, in pixels (y down), with their uvs
    // and colours.
    std::vector<SDL_Vertex> vVertices;
    std::vector<int> vIndices;
    {
        oSFlareBench oBench;
        if (!oBench.Start())
        {
            a_rState.SkipWithError("no window or no single bucket");
            return;
        }
        oBench.Frame();
        // This refers to the layer's own mesh, so everything needed is copied out before Stop.
        const oSTriangleMesh& rMesh = *oBench.m_pLayer->GetBuckets().GetFirst()->m_rMesh->GetMesh();
        for (const oSVertex& rVertex : rMesh.m_vVertices)
        {
            const oCColor& c = rVertex.m_cColor;
            // Clamps to 0..1 and truncates to a byte: 0.15 becomes 38, and 1.5 becomes 255.
            const auto Byte = [](float a_f) { return Uint8(a_f <= 0.0f ? 0 : a_f >= 1.0f ? 255 : int(a_f * 255.0f)); };
            // The mesh positions are already in -1..1 screen space with y up. (0, 0) maps to pixel
            // (640, 360), and (-1, 1) to the top left corner (0, 0).
            vVertices.push_back(SDL_Vertex{{(rVertex.m_v3Position.m_fX * 0.5f + 0.5f) * float(kiFlareBenchWidth),
                                            (0.5f - rVertex.m_v3Position.m_fY * 0.5f) * float(kiFlareBenchHeight)},
                                           {Byte(c.m_fR), Byte(c.m_fG), Byte(c.m_fB), Byte(c.m_fA)},
                                           {rVertex.m_v2TexCoord.m_fX, rVertex.m_v2TexCoord.m_fY}});
        }
        for (const oSTriangle& rTriangle : rMesh.m_vTriangles)
            for (std::uint32_t uIndex : rTriangle.m_au32)
                vIndices.push_back(int(uIndex));
        oBench.Stop();
    }
    oSSdlBenchRenderer oSdl;
    if (!oSdl.Open(a_rState, kiFlareBenchWidth, kiFlareBenchHeight, SDL_BLENDMODE_ADD))
        return;
    SDL_Renderer* pRenderer = oSdl.m_pRenderer;
    for (auto _ : a_rState)
    {
        SDL_SetRenderDrawColor(pRenderer, 0, 0, 0, 255);
        SDL_RenderClear(pRenderer);
        SDL_RenderGeometry(pRenderer, oSdl.m_pTexture, vVertices.data(), int(vVertices.size()), vIndices.data(),
                           int(vIndices.size()));
        // SDL queues its render commands; flushing passes them to the driver so that glFinish has
        // this frame's work to wait for.
        SDL_RenderFlush(pRenderer);
        glFinish();
    }
    // Should equal the lens layer's counter, which shows that both sides drew the same number of
    // quads.
    a_rState.counters["quads"] = double(vVertices.size() / 4);
    a_rState.counters["fps"] = benchmark::Counter(double(a_rState.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LensFlares200x5_SdlRenderGeometry)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
