#include "Common/Files/oCFloatPerformanceProfileValue.h"

oMETA_CLASS_DEFINE_CONCRETE(oCFloatPerformanceProfileValue, oCFloatPerformanceProfileValue::ClassId,
                            oIPerformanceProfileValue, oEMetaRoute::Virtual)

void oCFloatPerformanceProfileValue::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Float Performance profile value"));
    RegisterProfileMembers<oCFloatPerformanceProfileValue>();
}
