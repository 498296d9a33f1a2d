#pragma once

#include "GfxTestEngine.h"

#include "Legacy/Graphics/World/GfxWorldLibrary.h"

// Starts the graphics library with the world library attached for one test.
class GfxWorldEngine
{
public:
    GfxWorldEngine()
    {
        m_bStarted = GfxEngineInit(nullptr) && GfxWorldLibraryAttach() && GfxEngineOpen(&m_iWindow) && GfxEngineStart();
        GfxTakeError();
    }
    ~GfxWorldEngine()
    {
        if (GfxEngineGetState() == GfxEngineStateStarted)
            GfxEngineStop();
        if (GfxEngineGetState() == GfxEngineStateOpened)
            GfxEngineClose();
        GfxEngineTerm();
        GfxTakeError();
    }
    GfxWorldEngine(const GfxWorldEngine&) = delete;
    GfxWorldEngine& operator=(const GfxWorldEngine&) = delete;
    bool Started() const { return m_bStarted; }

private:
    int m_iWindow = 0;
    bool m_bStarted = false;
};

// Bytes of a float, for expected outputs typed by hand.
inline std::uint32_t GfxFloatWord(float a_f)
{
    std::uint32_t u = 0;
    std::memcpy(&u, &a_f, 4);
    return u;
}
