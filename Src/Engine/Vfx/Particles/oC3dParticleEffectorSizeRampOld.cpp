/*
 * Sets particle sizes from a ramp held by pointer, overwriting in each step whatever size was
 * there before.
 */
#include "Engine/Vfx/Particles/oC3dParticleEffectorSizeRampOld.h"

#include "Kernel/Math/oCFloatRamp.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

#include <algorithm>

oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEffectorSizeRampOld, oC3dParticleEffectorSizeRampOld::ClassId,
                            oI3dParticleEffector, oEMetaRoute::Virtual)

void oC3dParticleEffectorSizeRampOld::Apply(oSParticleStorage& a_rStorage, const oSParticleUpdateContext&)
{
    if (!m_pSizeRamp || !a_rStorage.m_pParticles)
        return;
    for (std::uint32_t i = 0; i < a_rStorage.m_uCount; ++i)
    {
        oSParticle& r = a_rStorage.m_pParticles[i];
        // The life scale should be 1 / lifetime for the ramp to span the whole life: with 1.5 s
        // left of 2 s and a scale of 0.5, it is read at 0.25.
        const float fValue = m_pSizeRamp->Evaluate(1.0f - std::clamp(r.m_fLife * m_fLifeScale, 0.0f, 1.0f));
        r.m_v2Size.m_fX = fValue * m_fSize;
        r.m_v2Size.m_fY = r.m_v2Size.m_fX * m_fAspect;
    }
}
