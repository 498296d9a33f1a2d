/*
 * Defines the meta class of the "Resources" settings section and gives it its label; no members
 * are registered.
 */
#include "Engine/Resources/oCResourceApplicationSettingsSection.h"

oMETA_CLASS_DEFINE_CONCRETE(oCResourceApplicationSettingsSection, oCResourceApplicationSettingsSection::ClassId,
                            oIApplicationSettingsSection, oEMetaRoute::Virtual)

void oCResourceApplicationSettingsSection::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Resources"));
}
