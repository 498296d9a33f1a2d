/*
 * Registers the matrix plug's default value for reflection, serializes its sixteen floats and
 * formats them as nested row constructors for generated code. Serialization and text both follow
 * the order of m_afValues, so the two agree on which element is which.
 */
#include "Engine/Graphs/oC2dGraphPlugMatrix4.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

#include <cstdio>

oMETA_CLASS_DEFINE_CONCRETE(oC2dGraphPlugMatrix4, oC2dGraphPlugMatrix4::ClassId, oI2dGraphPlug, oEMetaRoute::Virtual)

void oC2dGraphPlugMatrix4::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Matrix4 plug"));
    oCreateMetaAttribute<oCMatrix4, oC2dGraphPlugMatrix4>(239194129, oSStringRef("m_tDefaultValue"),
                                                          oMETA_OFFSETOF(oC2dGraphPlugMatrix4, m_tDefaultValue))
        ->SetLabel(oSStringRef("Default value"));
}

bool oC2dGraphPlugMatrix4::Serialize(oISerializer& a_rSerializer)
{
    if (!oI2dGraphPlug::Serialize(a_rSerializer))
        return false;
    // Every element goes under the same key, so only its position identifies it; the loop ends at
    // the first failure.
    for (float& rfValue : m_tDefaultValue.m_afValues)
        if (!a_rSerializer.SerializeFloat(&rfValue, "value[]"))
            return false;
    return true;
}

oCString oC2dGraphPlugMatrix4::GetValueText() const
{
    oCString sText("float4x4(");
    // Holds one element at a time, separator included; the growing text is in sText.
    char acValue[64];
    for (int iRow = 0; iRow < 4; ++iRow)
    {
        sText.AppendCStr(iRow ? ", float4(" : "float4(");
        for (int iColumn = 0; iColumn < 4; ++iColumn)
        {
            // Row 1, column 2 reads element 6; only column 0 goes without the leading comma.
            std::snprintf(acValue, sizeof(acValue), iColumn ? ", %f" : "%f",
                          double(m_tDefaultValue.m_afValues[iRow * 4 + iColumn]));
            sText.AppendCStr(acValue);
        }
        sText.AppendChar(')');
    }
    sText.AppendChar(')');
    return sText;
}
