#pragma once

#include <SDL2/SDL.h>

#include <cstdlib>

// SDL's video subsystem on its offscreen driver (EGL, no display needed),
// started once for the whole test process and never stopped, so the GL
// driver stays loaded until the leak check.
inline bool oStartOffscreenVideo()
{
    static const bool s_bStarted = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }();
    return s_bStarted;
}
