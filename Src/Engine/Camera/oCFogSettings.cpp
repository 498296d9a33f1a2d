/*
 * Makes the four fog values known to the reflection system, each under a fixed id with its member
 * name, its offset inside the object and the label shown for it.
 */
#include "Engine/Camera/oCFogSettings.h"

#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

oMETA_CLASS_DEFINE_CONCRETE(oCFogSettings, oCFogSettings::ClassId, oCNullClass, oEMetaRoute::Static)

void oCFogSettings::RegisterMembers(oCMetaClass*)
{
    using C = oCFogSettings;
    oCreateMetaAttribute<bool, C>(0x2847918, "m_bEnabled", oMETA_OFFSETOF(C, m_bEnabled))->SetLabel(oSStringRef("Enabled"));
    oCreateMetaAttribute<float, C>(0x2847919, "m_fNear", oMETA_OFFSETOF(C, m_fNear))->SetLabel(oSStringRef("Near"));
    oCreateMetaAttribute<float, C>(0x284791A, "m_fFar", oMETA_OFFSETOF(C, m_fFar))->SetLabel(oSStringRef("Far"));
    oCreateMetaAttribute<oCColor, C>(0x284791B, "m_cColor", oMETA_OFFSETOF(C, m_cColor))->SetLabel(oSStringRef("Color"));
}
