#pragma once

#include "Engine/Render/Gl/oCGlRenderWindow.h"
#include "Engine/Render/Gl/oCGlslRenderModule.h"
#include "Engine/Render/Gl/oGlEngine.h"

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

// The engine of a drawing benchmark: SDL's offscreen driver (llvmpipe), a
// hidden 1280 x 720 window made current and the render module started.
struct oSGlBenchWindow
{
    oGlEngine m_oEngine;
    oCGlRenderWindow* m_pWindow = nullptr;
    oIGlRenderModule* m_pModule = nullptr;

    // False, with the benchmark skipped, when no window can be made.
    bool Open(benchmark::State& a_rState)
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (!oPlatformStartVideo())
        {
            a_rState.SkipWithError("no video driver");
            return false;
        }
        m_oEngine.CreateRenderModule();
        m_pWindow = m_oEngine.CreateRenderWindow(1280, 720, false, nullptr, false, false);
        if (!m_pWindow->HasNativeWindow())
        {
            a_rState.SkipWithError("no window");
            return false;
        }
        m_pWindow->MakeCurrent();
        m_pModule = m_oEngine.GetRenderModule();
        m_pModule->Start();
        return true;
    }
};

// The peer of the drawing benchmarks: SDL2's OpenGL renderer on a hidden
// window of the size, with a 64 x 64 texture of bytes 200 sampled linearly
// and blended in the given mode.
struct oSSdlBenchRenderer
{
    SDL_Window* m_pWindow = nullptr;
    SDL_Renderer* m_pRenderer = nullptr;
    SDL_Texture* m_pTexture = nullptr;

    // False, with the benchmark skipped, when no renderer can be made.
    bool Open(benchmark::State& a_rState, int a_iWidth, int a_iHeight, SDL_BlendMode a_eBlend)
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (!oPlatformStartVideo())
        {
            a_rState.SkipWithError("no video driver");
            return false;
        }
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        m_pWindow = SDL_CreateWindow("sdl", 0, 0, a_iWidth, a_iHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        m_pRenderer = m_pWindow != nullptr ? SDL_CreateRenderer(m_pWindow, -1, SDL_RENDERER_ACCELERATED) : nullptr;
        if (m_pRenderer == nullptr)
        {
            a_rState.SkipWithError("no SDL renderer");
            return false;
        }
        m_pTexture = SDL_CreateTexture(m_pRenderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, 64, 64);
        std::vector<uint8_t> vPixels(64 * 64 * 4, 200);
        SDL_UpdateTexture(m_pTexture, nullptr, vPixels.data(), 64 * 4);
        SDL_SetTextureBlendMode(m_pTexture, a_eBlend);
        SDL_SetTextureScaleMode(m_pTexture, SDL_ScaleModeLinear);
        return true;
    }
    ~oSSdlBenchRenderer()
    {
        if (m_pTexture != nullptr)
            SDL_DestroyTexture(m_pTexture);
        if (m_pRenderer != nullptr)
            SDL_DestroyRenderer(m_pRenderer);
        if (m_pWindow != nullptr)
            SDL_DestroyWindow(m_pWindow);
    }
};
