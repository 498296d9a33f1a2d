/*
 * Moves particles through a noise field that depends on position alone, so the field stays still
 * while particles travel through it. The settings hold one strength, and Apply adds a displacement
 * straight to each position without touching the speed.
 */
#include "Engine/Vfx/Particles/oC3dParticleEffectorNoise.h"

#include "Kernel/Math/oSUnit.h"
#include "Kernel/Math/oSimplexNoise.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCTMinMetaConstraint.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaFieldUnit.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEffectorNoiseSettings, oC3dParticleEffectorNoiseSettings::ClassId,
                            oI3dParticleEffectorSetting, oEMetaRoute::Virtual)
    oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEffectorNoise, oC3dParticleEffectorNoise::ClassId,
                                oI3dParticleEffector, oEMetaRoute::Virtual)

        void oC3dParticleEffectorNoiseSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oC3dParticleEffectorNoiseSettings;
    a_pClass->SetLabel(oSStringRef("Noise"));
    a_pClass->SetVersion(1, VersionMinor);
    oCreateMetaAttribute<float, C>(0, oSStringRef("m_fStrength"), oMETA_OFFSETOF(C, m_fStrength));
}

oIMetaClass* oC3dParticleEffectorNoiseSettings::GetRuntimeMetaClass() const
{
    return oC3dParticleEffectorNoise::GetStaticMetaClass();
}

bool oC3dParticleEffectorNoiseSettings::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const std::uint32_t uMinor = StoredMinor(s, ClassId, VersionMinor);
    // With a stored minor of 0 there is no strength to read, and the default of 1 stays.
    return oI3dParticleEffectorSetting::Serialize(s) && (uMinor < 1 || SerializeFinite(s, m_fStrength));
}

void oC3dParticleEffectorNoise::Apply(oSParticleStorage& a_rStorage,
                                      const oSParticleUpdateContext& a_rContext)
{
    const auto* pSettings = static_cast<const oC3dParticleEffectorNoiseSettings*>(m_pSettings);
    if (!pSettings || !a_rStorage.m_pParticles)
        return;
    const float fStrength = oI3dParticleEffectorSetting::Bounded(pSettings->m_fStrength);
    const float fDelta = a_rContext.m_oTime.m_fDelta;
    for (std::uint32_t i = 0; i < a_rStorage.m_uCount; ++i)
    {
        oCVec3& v3 = a_rStorage.m_pParticles[i].m_v3Position;
        const float fX = v3.m_fX, fY = v3.m_fY, fZ = v3.m_fZ;
        // One noise function gives three different values by shifting the sample point 100 units
        // along X, along Y, or not at all. All three are taken before the position changes.
        const float fNoiseX = oSimplexNoise3(fX + 100.0f, fY, fZ) * fStrength;
        const float fNoiseY = oSimplexNoise3(fX, fY + 100.0f, fZ) * fStrength;
        const float fNoiseC = oSimplexNoise3(fX, fY, fZ) * fStrength;
        // The three differences add up to zero, so x + y + z stays the same apart from rounding.
        // With noise values X 0.2, Y 0.5 and C 0.1 and a step of 0.5 s, the particle moves by
        // (-0.2, 0.05, 0.15).
        v3.m_fX += (fNoiseC - fNoiseY) * fDelta;
        v3.m_fY += (fNoiseX - fNoiseC) * fDelta;
        v3.m_fZ += (fNoiseY - fNoiseX) * fDelta;
    }
}
