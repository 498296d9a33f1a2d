/*
 * Registers the float game variable with reflection and labels it; oCTGameVar handles its values.
 */
#include "Engine/World/GameObjects/Values/oCFloatGameVar.h"

#include "Common/Reflection/oCMetaClass.h"

oMETA_CLASS_DEFINE_CONCRETE(oCFloatGameVar, oCFloatGameVar::ClassId, oIGameVar, oEMetaRoute::Virtual)

void oCFloatGameVar::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Float game variable"));
}
