/*
 * Registers the mixer's operation names and the input record, and stores that record as a value
 * picker followed by a weight picker, turning the bare weight of minor 0 files into a picker
 * default.
 */
#include "Engine/Entities/oCMixerValue.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCEnumMetaClass.h"

oMETA_CLASS_DEFINE_CONCRETE(oCMixerValue, oCMixerValue::ClassId, oISerializable, oEMetaRoute::Virtual)

namespace
{
const char* const s_apcMixerOperations[5] = {"Add", "Multiply", "Average", "Min", "Max"};

void oRegisterMixerOperations(oIMetaClass* a_pClass)
{
    // Names pair with enumerators by position, so the array must keep the enum's order: Max, at
    // index 4, gets 0x123790C7.
    oRegisterMetaEnumNames(a_pClass, "oSEntityCpntValueMixerOperation", "Mixer operation", 0x123790C3,
                           s_apcMixerOperations);
}
} // namespace

oMETA_ENUM_DEFINE(oSEntityCpntValueMixerOperation, 0x123790C2, &oRegisterMixerOperations)

void oCMixerValue::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Mixer Value"));
    a_pClass->SetVersion(1, 1);
}

bool oCMixerValue::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    // Writing takes the current layout; this 1 must match the minor passed to SetVersion.
    const std::uint32_t uMinor = bWriting ? 1u : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (uMinor == 0)
    {
        float fWeight = 0.0f;
        if (!a_rSerializer.SerializeFloat(&fWeight, nullptr))
            return false;
        m_oWeight.m_oDefaultValue.SetFloat(fWeight);
    }
    return a_rSerializer.SerializeObject(&m_oValue, nullptr) &&
           (uMinor == 0 || a_rSerializer.SerializeObject(&m_oWeight, nullptr));
}
