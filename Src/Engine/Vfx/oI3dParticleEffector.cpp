/*
 * Holds the base behaviour of particle effectors: storing the active flag, copying it to the
 * runtime and supplying the default random state.
 */
#include "Engine/Vfx/oI3dParticleEffector.h"

#include "Common/Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

oMETA_CLASS_DEFINE_ABSTRACT(oI3dParticleEffectorSetting, oI3dParticleEffectorSetting::ClassId, oIRsSettings,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_ABSTRACT(oI3dParticleEffector, oI3dParticleEffector::ClassId, oIRsRuntime, oEMetaRoute::Virtual)

void oI3dParticleEffectorSetting::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetVersion(1, 0);
}

bool oI3dParticleEffectorSetting::Serialize(oISerializer& a_rSerializer)
{
    return a_rSerializer.SerializeBool(&m_bActive, nullptr);
}

// Copies the flag once, so a later UiSetActive on the settings does not reach the runtime by
// itself. The settings must be set already.
void oI3dParticleEffector::OnSettingsSet()
{
    m_bActive = static_cast<oI3dParticleEffectorSetting*>(m_pSettings)->m_bActive;
}

std::uint32_t& oI3dParticleEffector::SharedRandomState()
{
    // One word per thread: effects updated side by side never share one.
    static thread_local std::uint32_t s_uState = 1;
    // Starting from 1, DrawRaw's first draw is 41: 2745024 shifted right by 16.
    return s_uState;
}
