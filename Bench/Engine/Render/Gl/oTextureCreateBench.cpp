// Making a GL texture from an RGBA8 image of n x n pixels on llvmpipe: the
// render module's CreateTexture (its checks, the upload, the parameters)
// and ReleaseTexture, beside the bare calls that do the same upload
// (glGenTextures, glBindTexture, glTexImage2D, glDeleteTextures). Both
// upload without mip levels; a third run shows the module with generated
// levels, which the bare calls do not make. Every run makes its own
// window's context current first: another benchmark of the process may have
// made its own current since.
// pair: BM_CreateTexture_Module/256 | BM_CreateTexture_BareGl/256 | <= 1.1
// pair: BM_CreateTexture_Module/1024 | BM_CreateTexture_BareGl/1024 | <= 1.1
// pair: BM_CreateTexture_Module/2048 | BM_CreateTexture_BareGl/2048 | <= 1.1
#include "Engine/Render/Gl/oCGlRenderWindow.h"
#include "Engine/Render/Gl/oCGlslRenderModule.h"
#include "Engine/Render/Gl/oGlEngine.h"
#include "Engine/Render/Module/oIRenderModule.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace
{
// One engine, window and context for every run of this file, made current
// at each call.
oIRenderModule* TextureCreateBenchModule()
{
    static oGlEngine* s_pEngine = nullptr;
    static oCGlRenderWindow* s_pWindow = nullptr;
    if (s_pEngine == nullptr)
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (!oPlatformStartVideo())
            return nullptr;
        s_pEngine = new oGlEngine();
        s_pEngine->CreateRenderModule();
        s_pWindow = s_pEngine->CreateRenderWindow(64, 64, false, nullptr, false, false);
        if (!s_pWindow->HasNativeWindow())
            return nullptr;
        s_pWindow->MakeCurrent();
        s_pEngine->GetRenderModule()->Start();
    }
    if (!s_pWindow->HasNativeWindow())
        return nullptr;
    s_pWindow->MakeCurrent();
    return s_pEngine->GetRenderModule();
}

std::vector<std::uint8_t> TextureCreateBenchPixels(std::uint32_t a_uSide)
{
    std::vector<std::uint8_t> v(std::size_t(a_uSide) * a_uSide * 4);
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = std::uint8_t(i * 31 + (i >> 10));
    return v;
}

void TextureCreateBenchModuleRun(benchmark::State& a_rState, bool a_bMipmaps)
{
    oIRenderModule* pModule = TextureCreateBenchModule();
    if (pModule == nullptr)
    {
        a_rState.SkipWithError("no GL context");
        return;
    }
    const std::uint32_t uSide = std::uint32_t(a_rState.range(0));
    const std::vector<std::uint8_t> vPixels = TextureCreateBenchPixels(uSide);
    oCTexture oTexture;
    oTexture.Lock();
    oTexture.SetSize(uSide, uSide);
    std::copy(vPixels.begin(), vPixels.end(), oTexture.AllocLockedData(std::uint32_t(vPixels.size())));
    if (!a_bMipmaps)
        oTexture.DisableMipmaps();
    for (auto _ : a_rState)
    {
        if (!pModule->CreateTexture(&oTexture))
        {
            a_rState.SkipWithError("CreateTexture failed");
            break;
        }
        pModule->ReleaseTexture(&oTexture);
    }
    glFinish();
    oTexture.Unlock();
    a_rState.SetBytesProcessed(std::int64_t(a_rState.iterations()) * std::int64_t(vPixels.size()));
}

void BM_CreateTexture_Module(benchmark::State& a_rState)
{
    TextureCreateBenchModuleRun(a_rState, false);
}
BENCHMARK(BM_CreateTexture_Module)->Arg(256)->Arg(1024)->Arg(2048)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_CreateTexture_BareGl(benchmark::State& a_rState)
{
    if (TextureCreateBenchModule() == nullptr)
    {
        a_rState.SkipWithError("no GL context");
        return;
    }
    const GLsizei iSide = GLsizei(a_rState.range(0));
    const std::vector<std::uint8_t> vPixels = TextureCreateBenchPixels(std::uint32_t(iSide));
    for (auto _ : a_rState)
    {
        GLuint uName = 0;
        glGenTextures(1, &uName);
        glBindTexture(GL_TEXTURE_2D, uName);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, iSide, iSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, vPixels.data());
        glDeleteTextures(1, &uName);
    }
    glFinish();
    a_rState.SetBytesProcessed(std::int64_t(a_rState.iterations()) * std::int64_t(vPixels.size()));
}
BENCHMARK(BM_CreateTexture_BareGl)->Arg(256)->Arg(1024)->Arg(2048)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_CreateTexture_ModuleWithMipmaps(benchmark::State& a_rState)
{
    TextureCreateBenchModuleRun(a_rState, true);
}
BENCHMARK(BM_CreateTexture_ModuleWithMipmaps)->Arg(1024)->Unit(benchmark::kMicrosecond)->UseRealTime();
} // namespace
