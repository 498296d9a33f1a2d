/*
 * Registers the bool profile value with reflection under its label and leaves its members to
 * RegisterProfileMembers, instantiated for this class.
 */
#include "Common/Files/oCBoolPerformanceProfileValue.h"

oMETA_CLASS_DEFINE_CONCRETE(oCBoolPerformanceProfileValue, oCBoolPerformanceProfileValue::ClassId,
                            oIPerformanceProfileValue, oEMetaRoute::Virtual)

void oCBoolPerformanceProfileValue::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Bool Performance profile value"));
    RegisterProfileMembers<oCBoolPerformanceProfileValue>();
}
