/*
 * Registers the two-float plug's default value for reflection, serializes it by component and
 * formats it as a constructor expression that generated code can use in place of a connected
 * source.
 */
#include "Engine/Graphs/oC2dGraphPlugFloat2.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

#include <cstdio>

oMETA_CLASS_DEFINE_CONCRETE(oC2dGraphPlugFloat2, oC2dGraphPlugFloat2::ClassId, oI2dGraphPlug, oEMetaRoute::Virtual)

void oC2dGraphPlugFloat2::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Float2 plug"));
    oCreateMetaAttribute<oCVec2, oC2dGraphPlugFloat2>(85234651, oSStringRef("m_tDefaultValue"),
                                        oMETA_OFFSETOF(oC2dGraphPlugFloat2, m_tDefaultValue))
        ->SetLabel(oSStringRef("Default value"));
}

bool oC2dGraphPlugFloat2::Serialize(oISerializer& a_rSerializer)
{
    // Neither float has a key, so x must stay before y to match data already written.
    return oI2dGraphPlug::Serialize(a_rSerializer) && a_rSerializer.SerializeFloat(&m_tDefaultValue.m_fX, nullptr) &&
           a_rSerializer.SerializeFloat(&m_tDefaultValue.m_fY, nullptr);
}

oCString oC2dGraphPlugFloat2::GetValueText() const
{
    // Two finite floats take at most 47 characters each; with "float2(", ", " and ")" that makes
    // 104 plus the terminator.
    char acText[160];
    std::snprintf(acText, sizeof(acText), "float2(%f, %f)", double(m_tDefaultValue.m_fX),
                  double(m_tDefaultValue.m_fY));
    return oCString(acText);
}
