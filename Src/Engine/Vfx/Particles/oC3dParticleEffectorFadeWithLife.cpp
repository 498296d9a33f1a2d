/*
 * Ties each particle's alpha directly to its age. The settings add no values of their own, but the
 * runtime still needs a settings object and does nothing without one.
 */
#include "Engine/Vfx/Particles/oC3dParticleEffectorFadeWithLife.h"

#include "Common/Reflection/oMetaMemberRegistration.h"

oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEffectorFadeWithLifeSettings, oC3dParticleEffectorFadeWithLifeSettings::ClassId,
                            oI3dParticleEffectorSetting, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEffectorFadeWithLife, oC3dParticleEffectorFadeWithLife::ClassId,
                            oI3dParticleEffector, oEMetaRoute::Virtual)

void oC3dParticleEffectorFadeWithLifeSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Fade with life"));
    a_pClass->SetVersion(1, 0);
}

oIMetaClass* oC3dParticleEffectorFadeWithLifeSettings::GetRuntimeMetaClass() const
{
    return oC3dParticleEffectorFadeWithLife::GetStaticMetaClass();
}

void oC3dParticleEffectorFadeWithLife::Apply(oSParticleStorage& a_rStorage, const oSParticleUpdateContext&)
{
    if (!m_pSettings || !a_rStorage.m_pParticles)
        return;
    for (std::uint32_t i = 0; i < a_rStorage.m_uCount; ++i)
    {
        oSParticle& r = a_rStorage.m_pParticles[i];
        // This assigns rather than scales, so alpha set earlier in the update is lost while the
        // colour stays. An age of 0.25 gives 0.75.
        r.m_oColor.m_fA = 1.0f - oParticleAge(r);
    }
}
