#pragma once

#include "GfxWorldTestEngine.h"

#include "Legacy/Graphics/Extensions/GfxParticleTank.h"

// Starts the graphics library with the world library and particle tanks
// attached for one test.
inline int GfxParticleTestAttach()
{
    return GfxWorldLibraryAttach() && GfxParticleTankAttach();
}

class GfxParticleEngine : public GfxStartedEngine
{
public:
    GfxParticleEngine() : GfxStartedEngine(&GfxParticleTestAttach) {}
};
