#include "Common/Reflection/oIEnumSuperType.h"

oMETA_CLASS_DEFINE_ABSTRACT(oIEnumSuperType, 0x6DA, oCNullClass, oEMetaRoute::Virtual)

void oIEnumSuperType::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel("Enum super type");
}
