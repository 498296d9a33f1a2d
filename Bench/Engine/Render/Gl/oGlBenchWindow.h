#pragma once

#include "Engine/Render/Gl/oCGlRenderWindow.h"
#include "Engine/Render/Gl/oCGlslRenderModule.h"
#include "Engine/Render/Gl/oGlEngine.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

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
