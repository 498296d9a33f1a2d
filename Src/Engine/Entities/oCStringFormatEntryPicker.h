#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oSContainerElement.h"
#include "Engine/Entities/oCEntityCpntValuePicker.h"
#include "Engine/Entities/oEntityFloatDisplay.h"

#include <cstdint>

// One argument of a string format (class 0x137FDEE7, version 0, "String
// entry"): the value it shows and, for a Float, how. The type is the
// value's (0 Float, 1 Int, any other type index: the text the value
// carries); the settings that hold the entry give the picker's default
// that type when their owner is set.
//
// Stored form (no member names): the type (u32), the value picker, the
// display mode (stored as u32).
class oCStringFormatEntryPicker : public oISerializable
{
    oMETA_CLASS_DECLARE(oCStringFormatEntryPicker);

public:
    static constexpr std::uint32_t ClassId = 0x137FDEE7;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCStringFormatEntryPicker() { m_oValue.m_oDefaultValue.SetFloat(0.0f); }
    oCStringFormatEntryPicker(const oCStringFormatEntryPicker&) = default;
    oCStringFormatEntryPicker& operator=(const oCStringFormatEntryPicker&) = default;

    bool Serialize(oISerializer& a_rSerializer) override;

    std::uint32_t m_eType = std::uint32_t(oCEntityValueUnion::oEType::Int);
    oSFloatDisplay m_eFloatDisplay = oSFloatDisplay::Raw;
    oCEntityCpntValuePicker m_oValue;
};
// String formats hold their six entries as a fixed array of embedded
// records.
oCONTAINER_EMBEDDED_OBJECT(oCStringFormatEntryPicker);
