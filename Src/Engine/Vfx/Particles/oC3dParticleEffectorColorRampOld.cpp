/*
 * Recolours live particles from a ramp that the caller lends through a pointer, so the ramp must
 * outlive its use here. There is no settings object: Apply reads its own members each update.
 */
#include "Engine/Vfx/Particles/oC3dParticleEffectorColorRampOld.h"

#include "Kernel/Math/oCColorRamp.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

#include <algorithm>

oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEffectorColorRampOld, oC3dParticleEffectorColorRampOld::ClassId,
                            oI3dParticleEffector, oEMetaRoute::Virtual)

void oC3dParticleEffectorColorRampOld::Apply(oSParticleStorage& a_rStorage, const oSParticleUpdateContext&)
{
    if (!m_pColorRamp || !a_rStorage.m_pParticles)
        return;
    for (std::uint32_t i = 0; i < a_rStorage.m_uCount; ++i)
    {
        oSParticle& r = a_rStorage.m_pParticles[i];
        // With a scale of 0.25, a life of 4 reads the ramp at 0 and a life of 1 at 0.75.
        const oCColor c = m_pColorRamp->Evaluate(1.0f - std::clamp(r.m_fLife * m_fLifeScale, 0.0f, 1.0f));
        if (m_bWithAlpha)
            r.m_oColor = c;
        else
        {
            r.m_oColor.m_fR = c.m_fR;
            r.m_oColor.m_fG = c.m_fG;
            r.m_oColor.m_fB = c.m_fB;
        }
    }
}
