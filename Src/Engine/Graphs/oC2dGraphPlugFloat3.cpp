/*
 * Registers the three-float plug's default value for reflection, serializes it by component and
 * formats it as a constructor expression, which the graph writes into the shader body for a plug
 * with no connector.
 */
#include "Engine/Graphs/oC2dGraphPlugFloat3.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

#include <cstdio>

// The base named here is oI2dGraphPlug, past the oCT2dGraphPlug template in between; Serialize
// calls the same base.
oMETA_CLASS_DEFINE_CONCRETE(oC2dGraphPlugFloat3, oC2dGraphPlugFloat3::ClassId, oI2dGraphPlug, oEMetaRoute::Virtual)

void oC2dGraphPlugFloat3::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Float3 plug"));
    oCreateMetaAttribute<oCVec3, oC2dGraphPlugFloat3>(239194128, oSStringRef("m_tDefaultValue"),
                                                      oMETA_OFFSETOF(oC2dGraphPlugFloat3, m_tDefaultValue))
        ->SetLabel(oSStringRef("Default value"));
}

bool oC2dGraphPlugFloat3::Serialize(oISerializer& a_rSerializer)
{
    // Reading and writing share this one chain, so both keep the order x, y, z and stop at the
    // first failure.
    return oI2dGraphPlug::Serialize(a_rSerializer) && a_rSerializer.SerializeFloat(&m_tDefaultValue.m_fX, nullptr) &&
           a_rSerializer.SerializeFloat(&m_tDefaultValue.m_fY, nullptr) &&
           a_rSerializer.SerializeFloat(&m_tDefaultValue.m_fZ, nullptr);
}

oCString oC2dGraphPlugFloat3::GetValueText() const
{
    // Three values of up to 50 digits each fit.
    char acText[192];
    std::snprintf(acText, sizeof(acText), "float3(%f, %f, %f)", double(m_tDefaultValue.m_fX),
                  double(m_tDefaultValue.m_fY), double(m_tDefaultValue.m_fZ));
    return oCString(acText);
}
