#include "oHmTestGenerator.h"

#include "Common/Reflection/oCMetaClass.h"

oMETA_CLASS_DEFINE_CONCRETE(oCHmTestGenerator, oCHmTestGenerator::ClassId, oIHmGenerator, oEMetaRoute::Virtual)

void oCHmTestGenerator::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Test generator"));
    a_pClass->SetVersion(1, 0);
}
