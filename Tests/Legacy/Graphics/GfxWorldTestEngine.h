#pragma once

#include "GfxTestEngine.h"

#include "Legacy/Graphics/World/GfxWorldLibrary.h"

// Starts the graphics library with the world library attached for one test.
class GfxWorldEngine : public GfxStartedEngine
{
public:
    explicit GfxWorldEngine(int (*a_pfnAttach)() = &GfxWorldLibraryAttach) : GfxStartedEngine(a_pfnAttach) {}
};

// Bytes of a float, for expected outputs typed by hand.
inline std::uint32_t GfxFloatWord(float a_f)
{
    std::uint32_t u = 0;
    std::memcpy(&u, &a_f, 4);
    return u;
}
