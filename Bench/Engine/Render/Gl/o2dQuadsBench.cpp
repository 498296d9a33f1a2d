// 10,000 textured 64 x 64 quads of one texture a frame on the offscreen
// driver (llvmpipe), drawn to the end (glFinish): through the engine's 2D
// render module (quads added one by one, as windows and labels add them;
// batches of 1024 drawn in immediate mode at each flush and at End2d) beside
// SDL2's renderer drawing the same quads with one SDL_RenderGeometry call.
// Both render a 1280 x 720 window with the same GL driver, one after the other,
// and both sample the texture linearly (SDL's default scale mode, nearest,
// costs the software rasterizer less: not the same work).
// pair: BM_Quads10k_Engine2dModule | BM_Quads10k_SdlRenderGeometry | <= 1.3
#include "Engine/Render/Gl/oCGl2dRenderModule.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"
#include "oGlBenchWindow.h"

#include <GL/gl.h>
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace
{
constexpr int kiQuadBenchCount = 10000;


// Quad i at a position spread over the window, 64 x 64, half transparent.
void QuadBenchRect(int a_i, float& a_rfX, float& a_rfY)
{
    a_rfX = float((a_i * 37) % 1216);
    a_rfY = float((a_i * 53) % 656);
}

void BM_Quads10k_Engine2dModule(benchmark::State& a_rState)
{
    oSGlBenchWindow oBench;
    if (!oBench.Open(a_rState))
        return;
    oIGlRenderModule* pModule = oBench.m_pModule;
    std::vector<uint8_t> vPixels(64 * 64 * 4, 200);
    GLuint uName = 0;
    glGenTextures(1, &uName);
    glBindTexture(GL_TEXTURE_2D, uName);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, vPixels.data());
    oCTexture oTexture;
    oTexture.SetSize(64, 64);
    oTexture.m_oHandle.m_uGlName = uName;
    oCGl2dRenderModule& r2d = oGetGl2dRenderModule();
    for (auto _ : a_rState)
    {
        pModule->Clear(oCColor(0.0f, 0.0f, 0.0f, 1.0f), true, true);
        pModule->Begin2d(oCInt2(1280, 720));
        for (int i = 0; i < kiQuadBenchCount; ++i)
        {
            oS2dQuad oQuad;
            float fX, fY;
            QuadBenchRect(i, fX, fY);
            oQuad.SetRect(fX, fY, fX + 64.0f, fY + 64.0f);
            oQuad.m_cColor.m_fA = 0.5f;
            r2d.AddQuad(&oTexture, oQuad);
        }
        pModule->End2d();
        glFinish();
    }
    a_rState.counters["fps"] = benchmark::Counter(double(a_rState.iterations()), benchmark::Counter::kIsRate);
    oTexture.m_oHandle.m_uGlName = 0;
    glDeleteTextures(1, &uName);
}
BENCHMARK(BM_Quads10k_Engine2dModule)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Quads10k_SdlRenderGeometry(benchmark::State& a_rState)
{
    oSSdlBenchRenderer oSdl;
    if (!oSdl.Open(a_rState, 1280, 720, SDL_BLENDMODE_BLEND))
        return;
    SDL_Renderer* pRenderer = oSdl.m_pRenderer;
    SDL_Texture* pTexture = oSdl.m_pTexture;
    std::vector<SDL_Vertex> vVertices(size_t(kiQuadBenchCount) * 4);
    std::vector<int> vIndices(size_t(kiQuadBenchCount) * 6);
    for (int i = 0; i < kiQuadBenchCount; ++i)
    {
        float fX, fY;
        QuadBenchRect(i, fX, fY);
        const SDL_Color oColor{255, 255, 255, 128};
        SDL_Vertex* p = &vVertices[size_t(i) * 4];
        p[0] = SDL_Vertex{{fX, fY}, oColor, {0.0f, 0.0f}};
        p[1] = SDL_Vertex{{fX + 64.0f, fY}, oColor, {1.0f, 0.0f}};
        p[2] = SDL_Vertex{{fX + 64.0f, fY + 64.0f}, oColor, {1.0f, 1.0f}};
        p[3] = SDL_Vertex{{fX, fY + 64.0f}, oColor, {0.0f, 1.0f}};
        const int aiQuad[6] = {0, 1, 2, 2, 3, 0};
        for (int k = 0; k < 6; ++k)
            vIndices[size_t(i) * 6 + size_t(k)] = i * 4 + aiQuad[k];
    }
    for (auto _ : a_rState)
    {
        SDL_SetRenderDrawColor(pRenderer, 0, 0, 0, 255);
        SDL_RenderClear(pRenderer);
        SDL_RenderGeometry(pRenderer, pTexture, vVertices.data(), int(vVertices.size()), vIndices.data(),
                           int(vIndices.size()));
        SDL_RenderFlush(pRenderer);
        glFinish();
    }
    a_rState.counters["fps"] = benchmark::Counter(double(a_rState.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Quads10k_SdlRenderGeometry)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
