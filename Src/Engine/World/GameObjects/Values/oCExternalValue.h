#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Math/oContainerElements.h"
#include "Common/Reflection/oCVariant.h"

#include <cstdint>

class oIMetaField;

// One override of level data: a reflected field (attribute or property) of
// a target class and a value for it. The value is valid for the field when
// the field is known, a value is held and the value's type is exactly the
// field's type; only valid values are ever written into a target.
//
// Stored form: the field's identifier and the identifier of the class that
// declares it (u32 each), then the value: a u32 written as 0 and ignored, a
// bool telling whether a value is held, and when it is, the value's type key
// and the value under "Value". Reading finds the class by identifier and the
// field in it or its bases; a class or field that no longer exists fails the
// load. A value saved before it was bound (0 and 0) reads back unbound.
class oCExternalValue : public oISerializable
{
    oMETA_CLASS_DECLARE(oCExternalValue);

public:
    static constexpr std::uint32_t ClassId = 1868;
    static constexpr std::uint32_t ValueMemberId = 1877;

    oMETA_CLASS_VIRTUALS()
    // m_oValue, left out of state synchronisation.
    static void RegisterMembers(oCMetaClass* a_pClass);

    // No field, no value.
    oCExternalValue() = default;
    // The same field and a copy of the value (an owned value is duplicated).
    oCExternalValue(const oCExternalValue&) = default;
    oCExternalValue& operator=(const oCExternalValue&) = delete;

    bool Serialize(oISerializer& a_rSerializer) override;

    // The field, and a new default value of its type (none for null).
    void Bind(oIMetaField* a_pField);
    bool IsValid() const;
    // A valid value is written into a_pTarget through the field, its
    // constraints applied, when the target is of the field's class (or
    // derives from it); nothing otherwise.
    void Apply(oISerializable* a_pTarget) const;

    oIMetaField* GetField() const { return m_pField; }
    // The field's identifier; 0 when unbound.
    std::uint32_t GetFieldId() const;

    oCVariant m_oValue;

private:
    oIMetaField* m_pField = nullptr;
};

oCONTAINER_OBJECT_POINTER(oCExternalValue);
