/*
 * Registers the float plug's default value for reflection, serializes it after the base plug's
 * data and formats it for use in generated code.
 */
#include "Engine/Graphs/oC2dGraphPlugFloat.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

#include <cstdio>

oMETA_CLASS_DEFINE_CONCRETE(oC2dGraphPlugFloat, oC2dGraphPlugFloat::ClassId, oI2dGraphPlug, oEMetaRoute::Virtual)

void oC2dGraphPlugFloat::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Float plug"));
    oCreateMetaAttribute<float, oC2dGraphPlugFloat>(85234634, oSStringRef("m_tDefaultValue"),
                                        oMETA_OFFSETOF(oC2dGraphPlugFloat, m_tDefaultValue))
        ->SetLabel(oSStringRef("Default value"));
}

bool oC2dGraphPlugFloat::Serialize(oISerializer& a_rSerializer)
{
    return oI2dGraphPlug::Serialize(a_rSerializer) && a_rSerializer.SerializeFloat(&m_tDefaultValue, nullptr);
}

oCString oC2dGraphPlugFloat::GetValueText() const
{
    // The longest finite float has 39 digits, a point, six decimals and a sign: 47 characters plus
    // the terminator. 0.5 gives "0.500000".
    char acText[64];
    std::snprintf(acText, sizeof(acText), "%f", double(m_tDefaultValue));
    return oCString(acText);
}
