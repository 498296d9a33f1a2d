#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oSContainerElement.h"
#include "Common/Reflection/oMetaEnumGlue.h"
#include "Engine/Entities/oCEntityCpntValuePicker.h"

#include <cstdint>

// How an entity value mixer combines its weighted inputs ("Mixer
// operation"); enumerator v has the identifier 0x123790C3 + v.
enum oSEntityCpntValueMixerOperation : std::uint32_t
{
    oEMixerOperation_Add = 0,
    oEMixerOperation_Multiply = 1,
    oEMixerOperation_Average = 2,
    oEMixerOperation_Min = 3,
    oEMixerOperation_Max = 4,
};
oMETA_ENUM_DECLARE(oSEntityCpntValueMixerOperation);

// The number of operations.
inline constexpr std::uint32_t oEntityCpntValueMixerOperationCount = 5;

// One input of an entity value mixer (class 0x103C06D3, version 1.1, "Mixer
// Value"): a picker of the value and a picker of the weight that multiplies
// it.
//
// Stored form: the value picker, then the weight picker, both embedded.
// Files of minor 0 stored a bare weight (a float) before the value picker
// instead; it becomes the weight picker's default value (a Float).
class oCMixerValue : public oISerializable
{
    oMETA_CLASS_DECLARE(oCMixerValue);

public:
    static constexpr std::uint32_t ClassId = 0x103C06D3;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCMixerValue() { m_oWeight.m_oDefaultValue.SetFloat(0.0f); }
    oCMixerValue(const oCMixerValue& a_rOther) = default;
    oCMixerValue& operator=(const oCMixerValue& a_rOther) = default;

    bool Serialize(oISerializer& a_rSerializer) override;

    oCEntityCpntValuePicker m_oWeight;
    oCEntityCpntValuePicker m_oValue;
};
// Mixers hold their entries as a vector of embedded records.
oCONTAINER_EMBEDDED_OBJECT(oCMixerValue);
