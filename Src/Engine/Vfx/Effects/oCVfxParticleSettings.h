#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Engine/Vfx/oSParticle.h"
#include "Engine/Vfx/Effects/oIScheduledVfxSettings.h"

#include <cstdint>

// The settings of a particle effect as a scheduled effect plays it: the
// particles it starts with and how they are drawn. Its pool is one particle
// runtime and one renderer runtime.
class oCVfxParticleSettings : public oIScheduledVfxSettings
{
public:
    void CreateRuntimes(oCTVector<oIScheduledVfxRuntime*>& a_rOut) const override;

    oCTVector<oSParticle> m_vParticles;
    void* m_pMaterial = nullptr;
    void* m_pDiffuseTexture = nullptr;
    std::uint32_t m_uAtlasColumns = 1;
    std::uint32_t m_uAtlasRows = 1;
};
