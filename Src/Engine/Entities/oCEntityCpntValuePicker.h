#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oSContainerElement.h"
#include "Kernel/Hash/oCHashId.h"
#include "Engine/Entities/oCEntityValueUnion.h"

#include <cstdint>

class oIEntityCpntSettings;

// Names an output of another component of the same entity and the value to
// use until, or unless, that output delivers one (class 0x0D97F3E2, "Entity
// Value Picker", 1.1). The default value's tag is the type the holder reads;
// holders set it in their constructors (or when their owner is set). A value
// listener (oCEntityCpntValueListener) binds to the picker at run time; a
// holder that reads the picker without one uses the default value.
//
// Stored form (no member names): the component name's text (its hash
// recomputed), the output id (i32), then the default value embedded; files
// of version 0 have no default value and keep the constructed one.
class oCEntityCpntValuePicker : public oISerializable
{
    oMETA_CLASS_DECLARE(oCEntityCpntValuePicker);

public:
    static constexpr std::uint32_t ClassId = 0x0D97F3E2;
    static constexpr std::uint16_t VersionMinor = 1;
    // The output id that names no output.
    static constexpr std::int32_t NoOutput = -1;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntValuePicker() = default;
    explicit oCEntityCpntValuePicker(oIEntityCpntSettings* a_pOwner) : m_pOwner(a_pOwner) {}
    // Everything, the owner included.
    oCEntityCpntValuePicker(const oCEntityCpntValuePicker& a_rOther)
        : oISerializable(), m_pOwner(a_rOther.m_pOwner), m_sCpntName(a_rOther.m_sCpntName),
          m_iOutputId(a_rOther.m_iOutputId), m_oDefaultValue(a_rOther.m_oDefaultValue)
    {
    }
    // What CopyFrom copies; the owner stays.
    oCEntityCpntValuePicker& operator=(const oCEntityCpntValuePicker& a_rOther)
    {
        CopyFrom(a_rOther);
        return *this;
    }

    bool Serialize(oISerializer& a_rSerializer) override;
    // Nothing: a value picker has no display name of its own.
    void GetDisplayName(oCString& /*a_rOut*/) const {}

    // The component name (hash and text), the output id and the default
    // value (tag included); the owner stays.
    void CopyFrom(const oCEntityCpntValuePicker& a_rOther);
    // Names no output: a listener keeps the default value.
    bool NamesOutput() const { return m_sCpntName.GetHash() != 0 && m_iOutputId != NoOutput; }
    void SetSource(const oCHashId& a_rsCpntName, std::int32_t a_iOutputId)
    {
        m_sCpntName.SetHashAndName(a_rsCpntName.GetHash(), a_rsCpntName.GetNameString());
        m_iOutputId = a_iOutputId;
    }
    // The references the default value names (texture, game object) taken
    // when the holder's owner is set, released when it is cleared.
    void ResolveRefs() { m_oDefaultValue.ResolveRefs(); }
    void ReleaseRefs() { m_oDefaultValue.ReleaseRefs(); }

    // The settings that hold the picker; not saved.
    oIEntityCpntSettings* m_pOwner = nullptr;
    oCHashId m_sCpntName;
    std::int32_t m_iOutputId = NoOutput;
    oCEntityValueUnion m_oDefaultValue;
};

// Vectors of value pickers: "Vector.Length", then each picker embedded.
oCONTAINER_EMBEDDED_OBJECT(oCEntityCpntValuePicker);
