#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oSContainerElement.h"
#include "Engine/Entities/oCEntityCpntPicker.h"
#include "Engine/Entities/oCEntityCpntValuePicker.h"

#include <cstdint>

// One entry of a weighted random (class 0x108DF539, 1.1, "Weighted Random
// Picker"): the component it activates and its weight (an Int; a new
// entry weighs Int 1).
//
// Stored form: the component picker; in 1.0 files a bare u32 weight (the
// weight picker's default Int, its bits kept), from 1.1 on the weight picker.
class oCWeightedRandomPicker : public oISerializable
{
    oMETA_CLASS_DECLARE(oCWeightedRandomPicker);

public:
    static constexpr std::uint32_t ClassId = 0x108DF539;
    static constexpr std::uint16_t VersionMinor = 1;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCWeightedRandomPicker() { m_oWeight.m_oDefaultValue.SetInt(1); }
    oCWeightedRandomPicker(const oCWeightedRandomPicker&) = default;
    oCWeightedRandomPicker& operator=(const oCWeightedRandomPicker&) = default;

    bool Serialize(oISerializer& a_rSerializer) override;
    // "<component> (w : <weight>)": the component's effective name or
    // "<None>"; the constant weight, or the name of the component whose
    // output gives it.
    void GetDisplayName(oCString& a_rOut) const;

    oCEntityCpntPicker m_oCpnt;
    oCEntityCpntValuePicker m_oWeight;
};
// Weighted randoms hold their entries as a vector of embedded records.
oCONTAINER_EMBEDDED_OBJECT(oCWeightedRandomPicker);
