/*
 * Overwrites the size of each stored particle from its remaining life, in one pass without
 * settings.
 */
#include "Engine/Vfx/Particles/oC3dParticleModSizeWithLifeOld.h"

#include "Common/Reflection/oMetaMemberRegistration.h"

oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleModSizeWithLifeOld, oC3dParticleModSizeWithLifeOld::ClassId,
                            oI3dParticleEffector, oEMetaRoute::Virtual)

void oC3dParticleModSizeWithLifeOld::Apply(oSParticleStorage& a_rStorage, const oSParticleUpdateContext&)
{
    if (!a_rStorage.m_pParticles)
        return;
    for (std::uint32_t i = 0; i < a_rStorage.m_uCount; ++i)
    {
        oSParticle& r = a_rStorage.m_pParticles[i];
        r.m_v2Size.m_fX = r.m_fLife * m_fSize * m_fScale;
        // Uses the width just written: life 0.5, size 2, scale 1 and aspect 3 give 1 by 3.
        r.m_v2Size.m_fY = r.m_v2Size.m_fX * m_fAspect;
    }
}
