#pragma once

#include "GfxWorldTestEngine.h"

#include "Legacy/Graphics/Extensions/GfxParticleEmitter.h"
#include "Legacy/Graphics/Extensions/GfxParticleTank.h"

// Starts the graphics library with the world library, particle tanks and
// particle emitters attached for one test.
inline int GfxParticleTestAttach()
{
    return GfxWorldLibraryAttach() && GfxParticleTankAttach() && GfxParticlesAttach();
}

class GfxParticleEngine : public GfxStartedEngine
{
public:
    GfxParticleEngine() : GfxStartedEngine(&GfxParticleTestAttach) {}
};
