#pragma once

#include "Common/Files/oISerializable.h"
#include "Common/Kernel/Text/oCTString.h"
#include "Engine/Entities/oCEntityValueUnion.h"

#include <cstdint>

// A picker names an output of its owner or holds a constant; a listener
// follows a picker and is told when the value changes.

// What answers a picker's named output: the owner of the settings that hold
// the picker.
class oIEntityValueSource
{
public:
    virtual ~oIEntityValueSource() = default;
    // False when the owner has no output of that name.
    virtual bool GetOutput(const oCString& a_rsName, oCEntityValueUnion& a_rOut) const = 0;
};

// Chooses a value (class 0xD97F3E2, "Entity Value Picker"): the named
// output of its owner, or the constant when no output is named (or the
// owner has none of that name). Copying copies the choice, not the owner.
// Stored form: the output name, then the constant as an embedded object.
class oCEntityCpntValuePicker : public oISerializable
{
    oMETA_CLASS_DECLARE(oCEntityCpntValuePicker);

public:
    static constexpr std::uint32_t ClassId = 0xD97F3E2;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntValuePicker() = default;
    oCEntityCpntValuePicker(const oCEntityCpntValuePicker& a_rOther)
        : oISerializable(), m_sOutput(a_rOther.m_sOutput), m_oConstant(a_rOther.m_oConstant)
    {
    }
    oCEntityCpntValuePicker& operator=(const oCEntityCpntValuePicker& a_rOther)
    {
        m_sOutput = a_rOther.m_sOutput;
        m_oConstant = a_rOther.m_oConstant;
        return *this;
    }

    bool Serialize(oISerializer& a_rSerializer) override;

    void Attach(const oIEntityValueSource* a_pOwner) { m_pOwner = a_pOwner; }
    void Detach() { m_pOwner = nullptr; }
    const oIEntityValueSource* GetOwner() const { return m_pOwner; }
    // The picked value now.
    oCEntityValueUnion Pick() const;
    void SetConstant(float a_fValue)
    {
        m_sOutput.Reset();
        m_oConstant.SetFloat(a_fValue);
    }

    oCString m_sOutput;
    oCEntityValueUnion m_oConstant;

private:
    const oIEntityValueSource* m_pOwner = nullptr;
};

// Follows a picker: Refresh takes the picked value through UpdateFrom (the
// listener keeps the type of its first read) and, when it changed, calls the
// callback with the object. Unbound, it reads nothing.
class oCEntityCpntValueListener
{
public:
    using oFnChanged = void (*)(void* a_pObject, const oCEntityCpntValueListener& a_rListener);

    // Bound and read at once (the callback is not called for the first read).
    void Bind(const oCEntityCpntValuePicker* a_pPicker, void* a_pObject, oFnChanged a_pfnChanged);
    void Unbind();
    void Refresh();
    bool IsBound() const { return m_pPicker != nullptr; }
    float GetFloat() const { return m_oValue.AsFloat(); }
    const oCEntityValueUnion& GetValue() const { return m_oValue; }

private:
    const oCEntityCpntValuePicker* m_pPicker = nullptr;
    void* m_pObject = nullptr;
    oFnChanged m_pfnChanged = nullptr;
    oCEntityValueUnion m_oValue;
};
