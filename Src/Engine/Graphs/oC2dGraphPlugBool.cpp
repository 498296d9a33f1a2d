/*
 * Registers the bool plug and its default value for reflection and serializes it; the value's text
 * is built inline in the header.
 */
#include "Engine/Graphs/oC2dGraphPlugBool.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

oMETA_CLASS_DEFINE_CONCRETE(oC2dGraphPlugBool, oC2dGraphPlugBool::ClassId, oI2dGraphPlug, oEMetaRoute::Virtual)

void oC2dGraphPlugBool::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Bool plug"));
    oCreateMetaAttribute<bool, oC2dGraphPlugBool>(85234715, oSStringRef("m_tDefaultValue"),
                                        oMETA_OFFSETOF(oC2dGraphPlugBool, m_tDefaultValue))
        ->SetLabel(oSStringRef("Default value"));
}

bool oC2dGraphPlugBool::Serialize(oISerializer& a_rSerializer)
{
    // The && stops at the first failure, so the value is left alone once the plug part has failed.
    return oI2dGraphPlug::Serialize(a_rSerializer) && a_rSerializer.SerializeBool(&m_tDefaultValue, nullptr);
}
