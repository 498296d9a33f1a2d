/*
 * Describes the delegate's object pointer and function name to the reflection system by their
 * member offsets, under the labels given here; it neither looks the function up nor calls it.
 */
#include "Engine/World/GameObjects/Periphery/oCGlobalScriptDelegate.h"

#include "Common/Reflection/oMetaMemberRegistration.h"

oMETA_CLASS_DEFINE_CONCRETE(oCGlobalScriptDelegate, oCGlobalScriptDelegate::ClassId, oCNullClass, oEMetaRoute::None)

void oCGlobalScriptDelegate::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCGlobalScriptDelegate;
    a_pClass->SetLabel(oSStringRef("Global script delegate"));
    AddGoPtrAttribute<oCGameObject, C>(0, "m_pGo", oMETA_OFFSETOF(C, m_pGo))->SetLabel(oSStringRef("Global script"));
    oCreateMetaAttribute<oCString, C>(0, "m_sFunction", oMETA_OFFSETOF(C, m_sFunction))
        ->SetLabel(oSStringRef("Function"));
}
