// Frames per second of an empty 1280 x 720 frame on the same GL driver:
// the engine's window and render module (make current, clear colour and
// depth through the state cache, enter and leave 2D, flush, present)
// beside SDL2's own renderer clearing and presenting a window. Both run on
// SDL's offscreen driver (llvmpipe). SDL's renderer clears the colour only;
// its frame here also clears the window's depth buffer (16 bits on both
// windows), so that both sides clear the same buffers.
// pair: BM_EmptyFrame_EngineFinished | BM_EmptyFrame_SdlRendererFinished | <= 1.1
// pair: BM_EmptyFrame_Engine | BM_EmptyFrame_SdlRenderer | report -- SDL's present on the offscreen driver leaves its frame undrawn
#include "Engine/Render/Gl/oCGlRenderWindow.h"
#include "Engine/Render/Gl/oCGlslRenderModule.h"
#include "Engine/Render/Gl/oGlEngine.h"
#include "Engine/Render/Pipeline/oCClearViewRenderPipeline.h"

#include <GL/gl.h>
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace
{
bool EmptyFrameBenchVideo()
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    return oPlatformStartVideo();
}

// The engine's frame; with a_bFinish each frame is waited for until drawn.
void EmptyFrameEngine(benchmark::State& a_rState, bool a_bFinish)
{
    if (!EmptyFrameBenchVideo())
    {
        a_rState.SkipWithError("no video driver");
        return;
    }
    oGlEngine oEngine;
    oEngine.CreateRenderModule();
    oCGlRenderWindow* pWindow = oEngine.CreateRenderWindow(1280, 720, false, nullptr, false, false);
    if (!pWindow->HasNativeWindow())
    {
        a_rState.SkipWithError("no window");
        return;
    }
    oEngine.GetRenderModule()->Start();
    for (auto _ : a_rState)
    {
        oEngine.RenderAllWindows();
        if (a_bFinish)
            glFinish();
    }
    a_rState.counters["fps"] = benchmark::Counter(double(a_rState.iterations()), benchmark::Counter::kIsRate);
}

// SDL2's renderer clearing and presenting; with a_bFinish each frame is
// waited for (the renderer's context is current after its present).
void EmptyFrameSdlRenderer(benchmark::State& a_rState, bool a_bFinish)
{
    if (!EmptyFrameBenchVideo())
    {
        a_rState.SkipWithError("no video driver");
        return;
    }
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_Window* pWindow = SDL_CreateWindow("sdl", 0, 0, 1280, 720, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_Renderer* pRenderer = pWindow != nullptr ? SDL_CreateRenderer(pWindow, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (pRenderer == nullptr)
    {
        a_rState.SkipWithError("no SDL renderer");
        if (pWindow != nullptr)
            SDL_DestroyWindow(pWindow);
        return;
    }
    for (auto _ : a_rState)
    {
        SDL_SetRenderDrawColor(pRenderer, 0, 51, 102, 255);
        SDL_RenderClear(pRenderer);
        SDL_RenderFlush(pRenderer); // its context is current from here
        glClear(GL_DEPTH_BUFFER_BIT);
        SDL_RenderPresent(pRenderer);
        if (a_bFinish)
            glFinish();
    }
    a_rState.counters["fps"] = benchmark::Counter(double(a_rState.iterations()), benchmark::Counter::kIsRate);
    SDL_DestroyRenderer(pRenderer);
    SDL_DestroyWindow(pWindow);
}

void BM_EmptyFrame_Engine(benchmark::State& a_rState)
{
    EmptyFrameEngine(a_rState, false);
}
BENCHMARK(BM_EmptyFrame_Engine)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EmptyFrame_SdlRenderer(benchmark::State& a_rState)
{
    EmptyFrameSdlRenderer(a_rState, false);
}
BENCHMARK(BM_EmptyFrame_SdlRenderer)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same frames, each waited for until the driver has drawn it (glFinish
// after the present). SDL's present on the offscreen driver hands llvmpipe
// nothing to do, so the pair above compares a drawn frame with an undrawn
// one; here both sides pay for their clear.
void BM_EmptyFrame_EngineFinished(benchmark::State& a_rState)
{
    EmptyFrameEngine(a_rState, true);
}
BENCHMARK(BM_EmptyFrame_EngineFinished)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EmptyFrame_SdlRendererFinished(benchmark::State& a_rState)
{
    EmptyFrameSdlRenderer(a_rState, true);
}
BENCHMARK(BM_EmptyFrame_SdlRendererFinished)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
// The engine's frame in parts, to show where its time goes: the argument's
// bits choose clear (1), 2D mode (2), flush (4), present (8), a clear of the
// colour alone (16, with 1) and a wait for the drawn frame (32). On llvmpipe
// the flush is what makes the driver draw the pending clear; a present on
// the offscreen driver alone does not.
namespace
{
void BM_EmptyFrame_EngineParts(benchmark::State& a_rState)
{
    EmptyFrameBenchVideo();
    oGlEngine oEngine;
    oEngine.CreateRenderModule();
    oCGlRenderWindow* pWindow = oEngine.CreateRenderWindow(1280, 720, false, nullptr, false, false);
    oEngine.GetRenderModule()->Start();
    oIGlRenderModule* pModule = oEngine.GetRenderModule();
    const int64_t iMode = a_rState.range(0);
    for (auto _ : a_rState)
    {
        pModule->BeginLayerSized(nullptr, oCInt2(1280, 720));
        if (iMode & 1)
            pModule->Clear(oCClearViewRenderPipeline::DefaultClearColor, true, (iMode & 16) == 0);
        if (iMode & 2)
        {
            pModule->Begin2d(oCInt2(1280, 720));
            pModule->End2d();
        }
        if (iMode & 4)
            pWindow->Flush();
        if (iMode & 8)
            pWindow->Present();
        if (iMode & 32)
            glFinish();
    }
}
BENCHMARK(BM_EmptyFrame_EngineParts)
    ->Arg(1)
    ->Arg(9)
    ->Arg(13)
    ->Arg(11)
    ->Arg(15)
    ->Arg(15 | 32)
    ->Arg(15 | 16 | 32)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
}
