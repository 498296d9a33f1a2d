/*
 * Supplies the common base of trail effectors: the stored active flag, its transfer to the runtime
 * object, and the random state that draws advance.
 */
#include "Engine/Vfx/Trails/oI3dTrailEffector.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

oMETA_CLASS_DEFINE_ABSTRACT(oI3dTrailEffectorSetting, oI3dTrailEffectorSetting::ClassId, oIRsSettings,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_ABSTRACT(oI3dTrailEffector, oI3dTrailEffector::ClassId, oIRsRuntime, oEMetaRoute::Virtual)

void oI3dTrailEffectorSetting::RegisterMembers(oCMetaClass*)
{
    using C = oI3dTrailEffectorSetting;
    oCreateMetaProperty<C>(0, "GetActive/UiSetActive", &C::GetActive, &C::UiSetActive)->SetLabel("Active");
}

bool oI3dTrailEffectorSetting::Serialize(oISerializer& a_rSerializer)
{
    return a_rSerializer.SerializeBool(&m_bActive, nullptr);
}

// Starting from 1, the first DrawRaw on a thread gives (214013 + 2531011) >> 16 = 41.
uint32_t* oI3dTrailEffector::GetSharedRandomState()
{
    // One per thread, as the particle family's: the trail steps are serial,
    // but tests and tools may run effects on several threads.
    static thread_local uint32_t s_uState = 1;
    return &s_uState;
}

void oI3dTrailEffector::SetRandomState(uint32_t* a_puState)
{
    // The pointer is never left null, because DrawRaw dereferences it unchecked; the fallback is
    // the state of the thread making this call.
    m_puRandomState = a_puState ? a_puState : GetSharedRandomState();
}

void oI3dTrailEffector::OnSettingsSet()
{
    m_bEnabled = static_cast<const oI3dTrailEffectorSetting*>(m_pSettings)->m_bActive;
}
