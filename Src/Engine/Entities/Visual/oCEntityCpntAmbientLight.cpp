/*
 * Registers the ambient light's settings and component with the reflection system and links the
 * two: the settings name the component's class and build a component from themselves, while the
 * light's values stay with the shared light base classes.
 */
#include "Engine/Entities/Visual/oCEntityCpntAmbientLight.h"

#include "Common/Reflection/oCMetaClassCategory.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntAmbientLightSettings, oCEntityCpntAmbientLightSettings::ClassId,
                            oIEntityCpntLightSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntAmbientLight, oCEntityCpntAmbientLight::ClassId, oIEntityCpntLight,
                            oEMetaRoute::Virtual)

void oCEntityCpntAmbientLightSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetGraphicMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Ambient Light"));
    a_pClass->SetVersion(1, VersionMinor);
}

oIMetaClass* oCEntityCpntAmbientLightSettings::GetCpntMetaClass() const
{
    return oCEntityCpntAmbientLight::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntAmbientLightSettings::CreateCpnt() const
{
    // The new component is returned as a raw pointer, so releasing it falls to the caller's side.
    return new oCEntityCpntAmbientLight(this);
}
