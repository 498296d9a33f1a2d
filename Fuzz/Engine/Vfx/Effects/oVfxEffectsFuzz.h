#pragma once

// What the effect-list and scheduled-effect fuzzers share.

#include "Engine/Vfx/Particles/oC3dParticleEffectSetting.h"
#include "Engine/Vfx/oI3dParticleEmitter.h"

namespace oVfxEffectsFuzz
{
// Emitters that would each start make more particles than a fuzz run can
// afford (the tank caps them at a million) are left to the unit tests; a
// rate that is no number is not affordable either.
inline bool Affordable(const oC3dParticleEffectSetting& a_rSetting)
{
    for (oIRsSettings* p : a_rSetting.m_oEmitters.GetSettingsList())
    {
        const auto* pEmitter = static_cast<const oI3dParticleEmitterSetting*>(p);
        if (!(pEmitter->m_fEmissionRate <= 2000.0f) || pEmitter->m_uBurst > 2000 || pEmitter->m_uBurstBias > 2000)
            return false;
    }
    return true;
}
} // namespace oVfxEffectsFuzz
