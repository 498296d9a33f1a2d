#pragma once

#include "Engine/Vfx/Particles/oI3dParticleEffector.h"

#include <cstdint>

class oCFloatRamp;

// An earlier size ramp that carries its own values and has no settings
// (class 0x022BFB6D; only made by identifier). Each update a particle's
// size is set (not multiplied) to the ramp at 1 - clamp(life left x life
// scale, 0, 1) times the size, its height that times the aspect. Without a
// ramp it does nothing. The ramp is the caller's: not copied, not freed.
class oC3dParticleEffectorSizeRampOld : public oI3dParticleEffector
{
    oMETA_CLASS_DECLARE(oC3dParticleEffectorSizeRampOld);

public:
    static constexpr std::uint32_t ClassId = 0x022BFB6D;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return ClassId; }

    void Apply(oSParticleStorage& a_rStorage, const oSParticleUpdateContext& a_rContext) override;

    const oCFloatRamp* m_pSizeRamp = nullptr;
    float m_fLifeScale = 1.0f;
    float m_fAspect = 1.0f;
    float m_fSize = 1.0f;
};
