#pragma once

// What the effect-list and scheduled-effect fuzzers share.

#include "Engine/Vfx/Effects/oCVisualEffectKinds.h"
#include "Engine/Vfx/Effects/oCVisualEffectSettings.h"
#include "Engine/Vfx/Particles/oCPartHolder3dObject.h"
#include "Engine/Vfx/oCParticleTank.h"

namespace oVfxEffectsFuzz
{
// What each particle effect's tank may hold in a fuzz run, so that rates and
// bursts of any size (the tank would cap them at a million) cost what an
// ordinary effect costs.
constexpr uint32_t FuzzTankLimit = 4096;

// Holds every particle effect of the pool to FuzzTankLimit; called after each
// update of the pool, which may make new runtimes.
inline void LimitTanks(oCVisualEffectRtPool& a_rPool)
{
    for (uint32_t i = 0; i < a_rPool.GetCount(); ++i)
        if (oIVisualEffect* p = a_rPool.Get(i); p && p->GetMetaClass() == oCVisualEffectParticle::GetStaticMetaClass())
            static_cast<oCVisualEffectParticle*>(p)->GetEffect().GetHolder().GetTank().SetParticleLimit(FuzzTankLimit);
}

// Every add past the limit is refused.
inline void CheckTanks(oCVisualEffectRtPool& a_rPool)
{
    for (uint32_t i = 0; i < a_rPool.GetCount(); ++i)
        if (oIVisualEffect* p = a_rPool.Get(i); p && p->GetMetaClass() == oCVisualEffectParticle::GetStaticMetaClass())
        {
            const oCParticleTank& rTank = static_cast<oCVisualEffectParticle*>(p)->GetEffect().GetHolder().GetTank();
            if (rTank.GetLiveCount() > FuzzTankLimit || rTank.GetSlotCount() > FuzzTankLimit)
                __builtin_trap();
        }
}
} // namespace oVfxEffectsFuzz
