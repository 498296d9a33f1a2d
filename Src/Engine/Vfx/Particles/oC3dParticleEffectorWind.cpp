/*
 * Displaces particles horizontally by waves that depend on their position and on time, with
 * direction, force and frequency taken from the scene's weather and a factor from the settings.
 * Apply first leaves early when there is nothing to do, then works out the phase and scale once
 * for the whole storage, and the loop adds the result straight to the positions. Speeds are left
 * alone.
 */
#include "Engine/Vfx/Particles/oC3dParticleEffectorWind.h"

#include "Kernel/Math/oSUnit.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCTMinMetaConstraint.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaFieldUnit.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Terrain/oCWeatherSceneContext.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEffectorWindSettings, oC3dParticleEffectorWindSettings::ClassId,
                            oI3dParticleEffectorSetting, oEMetaRoute::Virtual)
    oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEffectorWind, oC3dParticleEffectorWind::ClassId,
                                oI3dParticleEffector, oEMetaRoute::Virtual)

        void oC3dParticleEffectorWindSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oC3dParticleEffectorWindSettings;
    a_pClass->SetLabel(oSStringRef("Weather: Wind"));
    a_pClass->SetVersion(1, VersionMinor);
    oCreateMetaAttribute<float, C>(0, oSStringRef("m_fFactor"), oMETA_OFFSETOF(C, m_fFactor));
}

oIMetaClass* oC3dParticleEffectorWindSettings::GetRuntimeMetaClass() const
{
    return oC3dParticleEffectorWind::GetStaticMetaClass();
}

bool oC3dParticleEffectorWindSettings::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    return SerializeFinite(s, m_fFactor);
}

void oC3dParticleEffectorWind::Apply(oSParticleStorage& a_rStorage, const oSParticleUpdateContext& a_rContext)
{
    const auto* pSettings = static_cast<const oC3dParticleEffectorWindSettings*>(m_pSettings);
    if (!pSettings || !a_rStorage.m_pParticles)
        return;
    const oCWeatherSceneContext* pWeather = oFindWeatherContext(a_rContext.m_pScene);
    if (!pWeather || !pWeather->m_bWindEnabled)
        return;
    oCVec3 v3Direction = pWeather->m_v3WindDirection;
    // A direction shorter than about 0.0017 is kept as it is, which avoids dividing by zero; a
    // zero vector then ends at the zero scale test below. Y counts in the length, so (3, 4, 0)
    // leaves an X share of 0.6.
    if (v3Direction.SquaredLength() > 3e-6f)
        v3Direction = v3Direction * (1.0f / v3Direction.Length());
    const float fPhase = a_rContext.m_oTime.m_fTotal * pWeather->m_fWindFrequency;
    // The phase is subtracted for a positive component so that the waves travel the way the wind
    // blows: the crest of sin(x - phase) moves towards greater x as time passes.
    const float fPhaseX = v3Direction.m_fX > 0.0f ? -fPhase : fPhase;
    const float fPhaseZ = v3Direction.m_fZ > 0.0f ? -fPhase : fPhase;
    const float fScale = pWeather->m_fWindForce * oI3dParticleEffectorSetting::Bounded(pSettings->m_fFactor);
    const float fScaleX = v3Direction.m_fX * fScale;
    const float fScaleZ = v3Direction.m_fZ * fScale;
    if (fScaleX == 0.0f && fScaleZ == 0.0f)
        return;
    for (std::uint32_t i = 0; i < a_rStorage.m_uCount; ++i)
    {
        oCVec3& v3 = a_rStorage.m_pParticles[i].m_v3Position;
        const float fX = v3.m_fX, fZ = v3.m_fZ;
        // The X wave is mapped into 0 to 1, so X is only pushed along the wind, while the Z wave
        // runs from -1 to 1 and swings both ways. At x = z = 0 with phase 0, they give 0.5 and 1.
        const float fWindX =
            ((std::sin(2.0f * fZ + fPhaseX) + 1.0f) * 0.5f + (std::sin(fX + fPhaseX) + 1.0f) * 0.5f) * 0.5f;
        const float fWindZ = (std::cos(2.0f * fX + fPhaseZ) + std::cos(fZ + fPhaseZ)) * 0.5f;
        v3.m_fX += fWindX * fScaleX;
        v3.m_fZ += fWindZ * fScaleZ;
    }
}
