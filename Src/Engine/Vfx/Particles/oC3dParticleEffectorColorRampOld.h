#pragma once

#include "Engine/Vfx/Particles/oI3dParticleEffector.h"

#include <cstdint>

class oCColorRamp;

// An earlier colour ramp that carries its own values and has no settings
// (class 0x02102C04; only made by identifier). Each update a particle takes
// the ramp at 1 - clamp(life left x life scale, 0, 1): all four channels
// with the alpha flag, else red, green and blue. Without a ramp it does
// nothing. The ramp is the caller's: not copied, not freed.
class oC3dParticleEffectorColorRampOld : public oI3dParticleEffector
{
    oMETA_CLASS_DECLARE(oC3dParticleEffectorColorRampOld);

public:
    static constexpr std::uint32_t ClassId = 0x02102C04;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return ClassId; }

    void Apply(oSParticleStorage& a_rStorage, const oSParticleUpdateContext& a_rContext) override;

    const oCColorRamp* m_pColorRamp = nullptr;
    float m_fLifeScale = 1.0f;
    bool m_bWithAlpha = false;
};
