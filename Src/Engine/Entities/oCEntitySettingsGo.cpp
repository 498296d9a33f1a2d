/*
 * Passes each game object step on to the embedded template, so that the template goes through
 * storage, registration and checks together with the object holding it.
 */
#include "Engine/Entities/oCEntitySettingsGo.h"

#include "Kernel/Serialize/oISerializer.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntitySettingsGo, oCEntitySettingsGo::ClassId, oCPosRotGo, oEMetaRoute::Virtual)

void oCEntitySettingsGo::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Entity Settings"));
}

bool oCEntitySettingsGo::Serialize(oISerializer& a_rSerializer)
{
    return oCPosRotGo::Serialize(a_rSerializer) && a_rSerializer.SerializeObject(&m_oSettings, nullptr);
}

void oCEntitySettingsGo::GameRegister()
{
    oCPosRotGo::GameRegister();
    // The owner must be set before Register, which resolves the template's models: they look for
    // their targets through this owner.
    m_oSettings.SetOwner(this);
    m_oSettings.Register();
}

void oCEntitySettingsGo::OnPostGameRegister()
{
    oCPosRotGo::OnPostGameRegister();
    m_oSettings.LateRegister();
}

void oCEntitySettingsGo::GameUnregister()
{
    m_oSettings.Unregister();
    oCPosRotGo::GameUnregister();
}

void oCEntitySettingsGo::CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport)
{
    oCPosRotGo::CheckData(a_uLevel, a_rReport);
    m_oSettings.CheckData(a_uLevel, a_rReport);
}
