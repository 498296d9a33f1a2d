/*
 * Asks the component's entity to despawn on each activation, leaving the removal itself to
 * RequestDespawn; without an entity it does nothing.
 */
#include "Engine/Entities/oCEntityCpntDespawn.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntDespawnSettings, oCEntityCpntDespawnSettings::ClassId, oIEntityCpntSettings,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntDespawn, oCEntityCpntDespawn::ClassId, oIEntityCpnt, oEMetaRoute::Virtual)

void oCEntityCpntDespawnSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Despawn"));
    a_pClass->SetVersion(1, 0);
}

// Set here because a virtual call made in the base constructor would not reach this class's
// override, which returns true.
oCEntityCpntDespawnSettings::oCEntityCpntDespawnSettings() { m_bAutoDeactivate = GetDefaultAutoDeactivate(); }

oIMetaClass* oCEntityCpntDespawnSettings::GetCpntMetaClass() const { return oCEntityCpntDespawn::GetStaticMetaClass(); }

oIEntityCpnt* oCEntityCpntDespawnSettings::CreateCpnt() const { return new oCEntityCpntDespawn(this); }

void oCEntityCpntDespawn::_OnActivate()
{
    if (m_pEntity != nullptr)
        m_pEntity->RequestDespawn();
}
