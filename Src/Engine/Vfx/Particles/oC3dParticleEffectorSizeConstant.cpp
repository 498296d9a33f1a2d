/*
 * Multiplies a particle's size by one factor at the moment it is set up, through InitParticle,
 * while the per-step Apply does nothing. The settings also apply the factor to the largest
 * particle extent, so that this estimate follows the sizes really given.
 */
#include "Engine/Vfx/Particles/oC3dParticleEffectorSizeConstant.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEffectorSizeConstantSettings, oC3dParticleEffectorSizeConstantSettings::ClassId,
                            oI3dParticleEffectorSetting, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEffectorSizeConstant, oC3dParticleEffectorSizeConstant::ClassId,
                            oI3dParticleEffector, oEMetaRoute::Virtual)

void oC3dParticleEffectorSizeConstantSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oC3dParticleEffectorSizeConstantSettings;
    a_pClass->SetLabel(oSStringRef("Size constant"));
    a_pClass->SetVersion(1, 0);
    oCreateMetaAttribute<float, C>(0, oSStringRef("m_fSize"), oMETA_OFFSETOF(C, m_fSize));
}

oIMetaClass* oC3dParticleEffectorSizeConstantSettings::GetRuntimeMetaClass() const
{
    return oC3dParticleEffectorSizeConstant::GetStaticMetaClass();
}

bool oC3dParticleEffectorSizeConstantSettings::Serialize(oISerializer& a_rSerializer)
{
    return oI3dParticleEffectorSetting::Serialize(a_rSerializer) && SerializeFinite(a_rSerializer, m_fSize);
}

float oC3dParticleEffectorSizeConstantSettings::AdjustMaxParticleExtent(float a_fExtent) const
{
    // Uses the same bounded factor as InitParticle; changing one without the other would make the
    // estimate disagree with the particles.
    return a_fExtent * Bounded(m_fSize);
}

void oC3dParticleEffectorSizeConstant::InitParticle(oSParticle& a_rParticle)
{
    if (const auto* pSettings = static_cast<const oC3dParticleEffectorSizeConstantSettings*>(m_pSettings))
    {
        const float fSize = oI3dParticleEffectorSetting::Bounded(pSettings->m_fSize);
        // Scales the size itself, not the size factor, so the change lasts. Several such effectors
        // multiply: factors 2 and 3 make a particle 6 times as large.
        a_rParticle.m_v2Size.m_fX *= fSize;
        a_rParticle.m_v2Size.m_fY *= fSize;
    }
}
