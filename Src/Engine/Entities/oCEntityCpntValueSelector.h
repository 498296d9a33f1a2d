#pragma once

#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntityCpntValueListener.h"
#include "Engine/Entities/oCEntityCpntValuePicker.h"
#include "Engine/Entities/oCTEntityCpntValueSelectorBase.h"
#include "Engine/Entities/oIEntityCpntSettings.h"

#include <cstdint>

// One entry of a value selector (class 0x106FC103, "Value Entry", 1.0): a
// value of the selector's type and the Bool condition that chooses it.
//
// Stored form (no member names): the condition picker, then the value
// picker.
class oCEntityCpntValueSelectorEntrySettings : public oISerializable
{
    oMETA_CLASS_DECLARE(oCEntityCpntValueSelectorEntrySettings);

public:
    static constexpr std::uint32_t ClassId = 0x106FC103;
    static constexpr std::uint16_t VersionMinor = 0;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntValueSelectorEntrySettings() = default;
    oCEntityCpntValueSelectorEntrySettings(const oCEntityCpntValueSelectorEntrySettings& a_rOther)
        : oISerializable(), m_oValuePicker(a_rOther.m_oValuePicker), m_oConditionPicker(a_rOther.m_oConditionPicker)
    {
    }
    oCEntityCpntValueSelectorEntrySettings& operator=(const oCEntityCpntValueSelectorEntrySettings& a_rOther);

    bool Serialize(oISerializer& a_rSerializer) override;

    oCEntityCpntValuePicker m_oValuePicker;
    oCEntityCpntValuePicker m_oConditionPicker;
};
oCONTAINER_EMBEDDED_OBJECT(oCEntityCpntValueSelectorEntrySettings);

// The settings of a value selector (class 0x106FBF6B, version 1.1, "Value
// Selector", filed under Value): a value type and entries; the selector
// publishes the value of the first entry whose condition is true. New
// settings are activated on start.
//
// Stored form: the base part, the value type (i32), then the entries,
// which files of version 0 do not hold (the list stays empty). A stored
// type outside the nine of the value union fails the read.
class oCEntityCpntValueSelectorSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntValueSelectorSettings);

public:
    static constexpr std::uint32_t ClassId = 0x106FBF6B;
    static constexpr std::uint16_t VersionMinor = 1;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    // The owner; then every entry's pickers owned by these settings, the
    // value typed by the value type and the condition Bool (fields kept),
    // references taken. Clearing releases them first.
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;
    bool GetDefaultActivatedOnStart() const override { return true; }

    std::int32_t m_eValueType = 0;
    oCTVector<oCEntityCpntValueSelectorEntrySettings> m_vEntries;
};

// One entry of a value switch selector (class 0x12E70F44, "Value Entry",
// 1.0): a value, the operator comparing the switch value with the case
// value (as the switch selector's), and the Int case value.
//
// Stored form: the case picker, the operator (u32), the value picker.
class oCEntityCpntValueSwitchSelectorEntrySettings : public oISerializable
{
    oMETA_CLASS_DECLARE(oCEntityCpntValueSwitchSelectorEntrySettings);

public:
    static constexpr std::uint32_t ClassId = 0x12E70F44;
    static constexpr std::uint16_t VersionMinor = 0;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntValueSwitchSelectorEntrySettings() = default;
    oCEntityCpntValueSwitchSelectorEntrySettings(const oCEntityCpntValueSwitchSelectorEntrySettings& a_rOther)
        : oISerializable(), m_oValuePicker(a_rOther.m_oValuePicker), m_uOperator(a_rOther.m_uOperator),
          m_oCaseValuePicker(a_rOther.m_oCaseValuePicker)
    {
    }
    oCEntityCpntValueSwitchSelectorEntrySettings& operator=(const oCEntityCpntValueSwitchSelectorEntrySettings& a_rOther);

    bool Serialize(oISerializer& a_rSerializer) override;

    oCEntityCpntValuePicker m_oValuePicker;
    std::uint32_t m_uOperator = 0;
    oCEntityCpntValuePicker m_oCaseValuePicker;
};
oCONTAINER_EMBEDDED_OBJECT(oCEntityCpntValueSwitchSelectorEntrySettings);

// The settings of a value switch selector (class 0x12E70F47, version 1.0,
// "Value Switch Selector", filed under Value): the value of the first
// entry whose case passes against the Int switch value is published. New
// settings are activated on start.
//
// Stored form: the base part, the value type (i32, outside the nine types
// the read fails), the switch picker, the entries.
class oCEntityCpntValueSwitchSelectorSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntValueSwitchSelectorSettings);

public:
    static constexpr std::uint32_t ClassId = 0x12E70F47;
    static constexpr std::uint16_t VersionMinor = 0;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntValueSwitchSelectorSettings() : m_oSwitchValuePicker(this) {}

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;
    bool GetDefaultActivatedOnStart() const override { return true; }

    std::int32_t m_eValueType = 0;
    oCEntityCpntValuePicker m_oSwitchValuePicker;
    oCTVector<oCEntityCpntValueSwitchSelectorEntrySettings> m_vEntries;
};

// A runtime entry of a value selector: its settings and the listeners of
// its value and of its condition.
struct oSEntityCpntValueSelectorEntry
{
    void Bind(const oCEntityCpntValueSelectorEntrySettings* a_pSettings, const oCEntity* a_pEntity);
    void Unbind();

    const oCEntityCpntValueSelectorEntrySettings* m_pSettings = nullptr;
    oCEntityCpntValueListener m_oValueListener;
    oCEntityCpntValueListener m_oConditionListener;
};

// A runtime entry of a value switch selector: its settings and the
// listeners of its value and of its case value.
struct oSEntityCpntValueSwitchSelectorEntry
{
    void Bind(const oCEntityCpntValueSwitchSelectorEntrySettings* a_pSettings, const oCEntity* a_pEntity);
    void Unbind();

    const oCEntityCpntValueSwitchSelectorEntrySettings* m_pSettings = nullptr;
    oCEntityCpntValueListener m_oValueListener;
    oCEntityCpntValueListener m_oCaseListener;
};

// The runtime of a value selector (class 0x106FBF68). Its value output
// answers 0x0FD2C964 plus the settings' value type. Activation publishes
// the first qualifying entry's value; while activated a condition change
// chooses again at once (a new choice publishes its value, no choice
// publishes nothing) and a change of the chosen entry's value is passed
// on. Deactivation publishes nothing. No phase.
class oCEntityCpntValueSelector
    : public oCTEntityCpntValueSelectorBase<oSEntityCpntValueSelectorEntry, oCEntityCpntValueSelectorSettings>
{
    oMETA_CLASS_DECLARE(oCEntityCpntValueSelector);

public:
    static constexpr std::uint32_t ClassId = 0x106FBF68;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntValueSelector(const oCEntityCpntValueSelectorSettings* a_pSettings)
        : oCTEntityCpntValueSelectorBase(a_pSettings)
    {
    }

    oSEntityCpntValueSelectorEntry* _FindEntry();
    void OnConditionChanged(const oCEntityValueUnion&) { (void)_Select(_FindEntry()); } // nothing follows

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;

private:
    const oCEntityCpntValueSelectorSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntValueSelectorSettings*>(m_pSettings);
    }
    static void OnConditionThunk(void* a_pThis, const oCEntityValueUnion& a_rValue);
};

// The runtime of a value switch selector (class 0x12E70F4B): the value
// selector's rules, an entry qualifying when its case passes against the
// switch value; the switch value and every case value are watched.
class oCEntityCpntValueSwitchSelector
    : public oCTEntityCpntValueSelectorBase<oSEntityCpntValueSwitchSelectorEntry,
                                            oCEntityCpntValueSwitchSelectorSettings>
{
    oMETA_CLASS_DECLARE(oCEntityCpntValueSwitchSelector);

public:
    static constexpr std::uint32_t ClassId = 0x12E70F4B;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntValueSwitchSelector(const oCEntityCpntValueSwitchSelectorSettings* a_pSettings)
        : oCTEntityCpntValueSelectorBase(a_pSettings)
    {
    }

    oSEntityCpntValueSwitchSelectorEntry* _FindEntry();
    void OnInputChanged(const oCEntityValueUnion&) { (void)_Select(_FindEntry()); } // nothing follows

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;

private:
    const oCEntityCpntValueSwitchSelectorSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntValueSwitchSelectorSettings*>(m_pSettings);
    }
    static void OnInputThunk(void* a_pThis, const oCEntityValueUnion& a_rValue);

    oCEntityCpntValueListener m_oSwitchListener;
};
