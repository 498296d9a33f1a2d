/*
 * Defines the unsigned game variable's meta class, with oISerializable as its reflected base, and
 * its label.
 */
#include "Engine/World/GameObjects/Values/oCUIntGameVar.h"

#include "Common/Reflection/oCMetaClass.h"

oMETA_CLASS_DEFINE_CONCRETE(oCUIntGameVar, oCUIntGameVar::ClassId, oISerializable, oEMetaRoute::Virtual)

void oCUIntGameVar::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("UInt game variable"));
}
