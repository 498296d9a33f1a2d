/*
 * Registers the clear colour record with the reflection system as a concrete class without a base,
 * and exposes its one member under a display label.
 */
#include "Engine/Render/Pipeline/oCClearSettings.h"

#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

oMETA_CLASS_DEFINE_CONCRETE(oCClearSettings, oCClearSettings::ClassId, oCNullClass, oEMetaRoute::Static)

void oCClearSettings::RegisterMembers(oCMetaClass*)
{
    using C = oCClearSettings;
    oCreateMetaAttribute<oCColor, C>(ClearColorMemberId, "m_cClearColor", oMETA_OFFSETOF(C, m_cClearColor))
        ->SetLabel(oSStringRef("Color"));
}
