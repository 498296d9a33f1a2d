/*
 * Registers the colour plug's default value for reflection, serializes it and formats it as a
 * shader expression. The graph's WriteShaderBody pastes that expression wherever a plug has no
 * connector, as a call argument or as an output's assigned value.
 */
#include "Engine/Graphs/oC2dGraphPlugColor.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

#include <cstdio>

oMETA_CLASS_DEFINE_CONCRETE(oC2dGraphPlugColor, oC2dGraphPlugColor::ClassId, oI2dGraphPlug, oEMetaRoute::Virtual)

void oC2dGraphPlugColor::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Color plug"));
    oCreateMetaAttribute<oCColor, oC2dGraphPlugColor>(85234671, oSStringRef("m_tDefaultValue"),
                                        oMETA_OFFSETOF(oC2dGraphPlugColor, m_tDefaultValue))
        ->SetLabel(oSStringRef("Default value"));
}

bool oC2dGraphPlugColor::Serialize(oISerializer& a_rSerializer)
{
    // With no keys, the order of these calls is the only thing that tells the components apart; a
    // failure skips all that follow.
    return oI2dGraphPlug::Serialize(a_rSerializer) && a_rSerializer.SerializeFloat(&m_tDefaultValue.m_fR, nullptr) &&
           a_rSerializer.SerializeFloat(&m_tDefaultValue.m_fG, nullptr) &&
           a_rSerializer.SerializeFloat(&m_tDefaultValue.m_fB, nullptr) &&
           a_rSerializer.SerializeFloat(&m_tDefaultValue.m_fA, nullptr);
}

oCString oC2dGraphPlugColor::GetValueText() const
{
    // Four values of up to 50 digits each fit.
    char acText[256];
    // Opaque white gives "float4(1.000000, 1.000000, 1.000000, 1.000000)".
    std::snprintf(acText, sizeof(acText), "float4(%f, %f, %f, %f)", double(m_tDefaultValue.m_fR),
                  double(m_tDefaultValue.m_fG), double(m_tDefaultValue.m_fB), double(m_tDefaultValue.m_fA));
    return oCString(acText);
}
