#include "Common/Files/oCIntPerformanceProfileValue.h"

oMETA_CLASS_DEFINE_CONCRETE(oCIntPerformanceProfileValue, oCIntPerformanceProfileValue::ClassId,
                            oIPerformanceProfileValue, oEMetaRoute::Virtual)

void oCIntPerformanceProfileValue::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Int Performance profile value"));
    RegisterProfileMembers<oCIntPerformanceProfileValue>();
}
