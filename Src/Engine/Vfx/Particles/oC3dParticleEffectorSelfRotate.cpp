/*
 * Turns particles at a common speed and raises the angle speed that each particle carries by a
 * common acceleration. The two settings act on different fields: the speed goes straight into the
 * angle and is never stored in the particle, while the acceleration builds up in m_fAngleSpeed
 * from step to step. When this effector stops being applied, its speed therefore ends at once, but
 * the angle speed already gained stays with the particle.
 */
#include "Engine/Vfx/Particles/oC3dParticleEffectorSelfRotate.h"

#include "Kernel/Math/oSUnit.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaFieldUnit.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEffectorSelfRotateSettings,
                            oC3dParticleEffectorSelfRotateSettings::ClassId, oI3dParticleEffectorSetting,
                            oEMetaRoute::Virtual)
    oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEffectorSelfRotate, oC3dParticleEffectorSelfRotate::ClassId,
                                oI3dParticleEffector, oEMetaRoute::Virtual)

        void oC3dParticleEffectorSelfRotateSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oC3dParticleEffectorSelfRotateSettings;
    a_pClass->SetLabel(oSStringRef("Self rotation"));
    a_pClass->SetVersion(1, VersionMinor);
    // Both values are registered through their setters so that edits are bounded before they are
    // stored.
    auto* pSpeed =
        oCreateMetaProperty<C>(0, oSStringRef("GetSpeed/UiSetSpeed"), &C::GetSpeed, &C::UiSetSpeed);
    pSpeed->SetLabel(oSStringRef("Speed"));
    oSetMetaFieldUnit(pSpeed, oSUnit::Find("Angular speed", "rad/s"));
    auto* pAcceleration = oCreateMetaProperty<C>(0, oSStringRef("GetAcceleration/UiSetAcceleration"),
                                                 &C::GetAcceleration, &C::UiSetAcceleration);
    pAcceleration->SetLabel(oSStringRef("Acceleration"));
    oSetMetaFieldUnit(pAcceleration, oSUnit::Find("Angular acceleration", "rad/s2"));
}

oIMetaClass* oC3dParticleEffectorSelfRotateSettings::GetRuntimeMetaClass() const
{
    return oC3dParticleEffectorSelfRotate::GetStaticMetaClass();
}

bool oC3dParticleEffectorSelfRotateSettings::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    // There is only one stored layout, so no minor is looked up. The chain stops at the first
    // value that fails to load or is not finite.
    return oI3dParticleEffectorSetting::Serialize(s) && SerializeFinite(s, m_fSpeed) &&
           SerializeFinite(s, m_fAcceleration);
}

void oC3dParticleEffectorSelfRotate::Apply(oSParticleStorage& a_rStorage,
                                           const oSParticleUpdateContext& a_rContext)
{
    const auto* pSettings = static_cast<const oC3dParticleEffectorSelfRotateSettings*>(m_pSettings);
    if (!pSettings || !a_rStorage.m_pParticles)
        return;
    const float fDelta = a_rContext.m_oTime.m_fDelta;
    // Both amounts are the same for all particles and are worked out once before the loop. With
    // speed 3, acceleration 2 and a step of 0.1, each particle turns by 0.3 rad and its angle
    // speed rises by 0.2 rad/s.
    const float fTurn = pSettings->m_fSpeed * fDelta;
    const float fGrow = pSettings->m_fAcceleration * fDelta;
    for (std::uint32_t i = 0; i < a_rStorage.m_uCount; ++i)
    {
        oSParticle& r = a_rStorage.m_pParticles[i];
        r.m_fAngle += fTurn;
        r.m_fAngleSpeed += fGrow;
    }
}
