/*
 * Registers the integer plug's default value for reflection, serializes it after the base plug's
 * data and formats it as a plain decimal literal for generated code.
 */
#include "Engine/Graphs/oC2dGraphPlugInt.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

#include <cstdio>

oMETA_CLASS_DEFINE_CONCRETE(oC2dGraphPlugInt, oC2dGraphPlugInt::ClassId, oI2dGraphPlug, oEMetaRoute::Virtual)

void oC2dGraphPlugInt::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Int plug"));
    oCreateMetaAttribute<std::int32_t, oC2dGraphPlugInt>(85234716, oSStringRef("m_tDefaultValue"),
                                                         oMETA_OFFSETOF(oC2dGraphPlugInt, m_tDefaultValue))
        ->SetLabel(oSStringRef("Default value"));
}

bool oC2dGraphPlugInt::Serialize(oISerializer& a_rSerializer)
{
    return oI2dGraphPlug::Serialize(a_rSerializer) && a_rSerializer.SerializeInt32(&m_tDefaultValue, nullptr);
}

oCString oC2dGraphPlugInt::GetValueText() const
{
    // The longest value, "-2147483648", takes 11 characters plus the terminator, so 16 bytes hold
    // the full 32-bit range.
    char acText[16];
    std::snprintf(acText, sizeof(acText), "%d", int(m_tDefaultValue));
    return oCString(acText);
}
