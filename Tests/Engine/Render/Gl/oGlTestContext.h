#pragma once

#include "Engine/Render/Gl/oGlEntryPoints.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

// The offscreen GL context of the tests of this folder (windows come later):
// SDL's offscreen video driver, a hidden 64 x 64 window and its context,
// created on first use and made current each time it is asked for. It stays
// for the whole process, so the driver is never unloaded and its allocations
// stay attributable to its libraries at the leak check.
inline bool oMakeGlTestContextCurrent()
{
    static SDL_Window* s_pWindow = nullptr;
    static SDL_GLContext s_pContext = nullptr;
    if (s_pContext == nullptr)
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (SDL_Init(SDL_INIT_VIDEO) != 0)
            return false;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        s_pWindow = SDL_CreateWindow("oGlTest", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (s_pWindow == nullptr)
            return false;
        s_pContext = SDL_GL_CreateContext(s_pWindow);
        if (s_pContext == nullptr)
            return false;
    }
    return SDL_GL_MakeCurrent(s_pWindow, s_pContext) == 0;
}

// Tests that draw: the context made current and the entry points loaded.
class oCGlContextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(oMakeGlTestContextCurrent()) << SDL_GetError();
        oLoadGlEntryPoints();
    }
};
