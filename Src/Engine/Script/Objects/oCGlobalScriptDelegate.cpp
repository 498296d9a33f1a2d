#include "Engine/Script/Objects/oCGlobalScriptDelegate.h"

#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Script/Objects/oCGlobalScriptGo.h"

oMETA_CLASS_DEFINE_CONCRETE(oCGlobalScriptDelegate, oCGlobalScriptDelegate::ClassId, oCNullClass, oEMetaRoute::None)
// The pointer meta class of the global script objects.
template class oCTGoPtrImpl<oCGlobalScriptGo>;
template class oCTGoPtr<oCGlobalScriptGo>;
oMETA_GOPTR_DEFINE(oCTGoPtrImpl<oCGlobalScriptGo>)

void oCGlobalScriptDelegate::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCGlobalScriptDelegate;
    a_pClass->SetLabel(oSStringRef("Global script delegate"));
    AddGoPtrAttribute<oCGlobalScriptGo, C>(0, "m_pGo", oMETA_OFFSETOF(C, m_pGo))
        ->SetLabel(oSStringRef("Global script"));
    oCreateMetaAttribute<oCString, C>(0, "m_sFunction", oMETA_OFFSETOF(C, m_sFunction))
        ->SetLabel(oSStringRef("Function"));
}

// Out of line: the pointer's default constructor needs the global script
// object's meta class.
oCGlobalScriptDelegate::oCGlobalScriptDelegate() = default;
