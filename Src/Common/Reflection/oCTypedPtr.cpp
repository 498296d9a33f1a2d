/*
 * Registers the typed pointer class with reflection, labels it and exposes it to scripts.
 */
#include "Common/Reflection/oCTypedPtr.h"

oMETA_CLASS_DEFINE_CONCRETE(oCTypedPtr, 17, oCNullClass, oEMetaRoute::Static)

void oCTypedPtr::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel("Typed pointer");
    a_pClass->SetFlag(oEMetaItemFlag::ScriptExposed, true);
}
