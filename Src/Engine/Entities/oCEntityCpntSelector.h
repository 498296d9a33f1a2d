#pragma once

#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntityCpntPicker.h"
#include "Engine/Entities/oCEntityCpntValueListener.h"
#include "Engine/Entities/oCEntityCpntValuePicker.h"
#include "Engine/Entities/oCTEntityCpntSelectorBase.h"
#include "Engine/Entities/oIEntityCpntSettings.h"

#include <cstdint>

// Whether a switch value s passes an entry's case value c by the operator
// (the test operators, s on the left): 0 s = c, 1 s != c, 2 s > c, 3 s < c,
// 4 s >= c, 5 s <= c; any other operator never passes.
bool oEntitySwitchCasePasses(std::uint32_t a_uOperator, std::int32_t a_iSwitch, std::int32_t a_iCase);

// One entry of a component selector (class 0x103C41CB, "Entry", 1.0): the
// component it runs, its Bool condition and whether a later choice may
// replace it while it is chosen.
//
// Stored form (no member names): the component picker, the condition
// picker, then the interruptible flag.
class oCEntityCpntSelectorEntrySettings : public oISerializable
{
    oMETA_CLASS_DECLARE(oCEntityCpntSelectorEntrySettings);

public:
    static constexpr std::uint32_t ClassId = 0x103C41CB;
    static constexpr std::uint16_t VersionMinor = 0;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntSelectorEntrySettings() = default;
    oCEntityCpntSelectorEntrySettings(const oCEntityCpntSelectorEntrySettings& a_rOther)
        : oISerializable(), m_oCpntPicker(a_rOther.m_oCpntPicker), m_oConditionPicker(a_rOther.m_oConditionPicker),
          m_bInterruptible(a_rOther.m_bInterruptible)
    {
    }
    oCEntityCpntSelectorEntrySettings& operator=(const oCEntityCpntSelectorEntrySettings& a_rOther);

    bool Serialize(oISerializer& a_rSerializer) override;

    oCEntityCpntPicker m_oCpntPicker;
    oCEntityCpntValuePicker m_oConditionPicker;
    bool m_bInterruptible = false;
};
oCONTAINER_EMBEDDED_OBJECT(oCEntityCpntSelectorEntrySettings);

// The settings of a component selector (class 0x103C41D0, version 1.1,
// "Component Selector", filed under Scripting): while activated, at most
// one component of its list runs, the first whose condition is true. Sort
// priority 990.
//
// Stored form: the base part; the entries (a container of embedded
// entries); then the deactivate-selected flag, which files of version 0 do
// not hold (it stays true).
class oCEntityCpntSelectorSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntSelectorSettings);

public:
    static constexpr std::uint32_t ClassId = 0x103C41D0;
    static constexpr std::uint16_t VersionMinor = 1;
    static constexpr std::int32_t SortPriority = 990;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    // The owner; then every entry's pickers owned by these settings, each
    // condition's default typed Bool (its fields kept) with its references
    // taken. Clearing releases them first.
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;
    std::int32_t GetSortPriority() const override { return SortPriority; }

    // Deactivating the selector also deactivates the chosen component;
    // without it the component keeps running, no longer watched.
    bool m_bDeactivateSelected = true;
    oCTVector<oCEntityCpntSelectorEntrySettings> m_vEntries;
};

// One entry of a switch selector (class 0x10DA67D2, "Entry", 1.0): the
// operator comparing the switch value with its Int case value, the
// component it runs and its interruptible flag (new entries are).
//
// Stored form: the case picker, the operator (u32), the component picker,
// the interruptible flag.
class oCEntityCpntSwitchSelectorEntrySettings : public oISerializable
{
    oMETA_CLASS_DECLARE(oCEntityCpntSwitchSelectorEntrySettings);

public:
    static constexpr std::uint32_t ClassId = 0x10DA67D2;
    static constexpr std::uint16_t VersionMinor = 0;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntSwitchSelectorEntrySettings() = default;
    oCEntityCpntSwitchSelectorEntrySettings(const oCEntityCpntSwitchSelectorEntrySettings& a_rOther)
        : oISerializable(), m_uOperator(a_rOther.m_uOperator), m_oCaseValuePicker(a_rOther.m_oCaseValuePicker),
          m_oCpntPicker(a_rOther.m_oCpntPicker), m_bInterruptible(a_rOther.m_bInterruptible)
    {
    }
    oCEntityCpntSwitchSelectorEntrySettings& operator=(const oCEntityCpntSwitchSelectorEntrySettings& a_rOther);

    bool Serialize(oISerializer& a_rSerializer) override;

    std::uint32_t m_uOperator = 0;
    oCEntityCpntValuePicker m_oCaseValuePicker;
    oCEntityCpntPicker m_oCpntPicker;
    bool m_bInterruptible = true;
};
oCONTAINER_EMBEDDED_OBJECT(oCEntityCpntSwitchSelectorEntrySettings);

// The settings of a switch selector (class 0x10DA67D5, version 1.0,
// "Component SwitchSelector", filed under Scripting): the first entry whose
// case passes against the Int switch value runs. Sort priority 990.
//
// Stored form: the base part, the switch picker, the entries.
class oCEntityCpntSwitchSelectorSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntSwitchSelectorSettings);

public:
    static constexpr std::uint32_t ClassId = 0x10DA67D5;
    static constexpr std::uint16_t VersionMinor = 0;
    static constexpr std::int32_t SortPriority = 990;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntSwitchSelectorSettings() : m_oSwitchValuePicker(this) {}

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    // The switch picker, then every entry's pickers: owned by these
    // settings, defaults typed Int, references taken.
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;
    std::int32_t GetSortPriority() const override { return SortPriority; }

    oCEntityCpntValuePicker m_oSwitchValuePicker;
    oCTVector<oCEntityCpntSwitchSelectorEntrySettings> m_vEntries;
};

// A runtime entry of a component selector: its settings, the component its
// picker found (null for none) and the listener of its condition.
class oCEntityCpntSelectorEntry
{
public:
    virtual ~oCEntityCpntSelectorEntry() = default;
    void Bind(const oCEntityCpntSelectorEntrySettings* a_pSettings, const oCEntity* a_pEntity);
    void Unbind();

    const oCEntityCpntSelectorEntrySettings* m_pSettings = nullptr;
    oIEntityCpnt* m_pCpnt = nullptr;
    oCEntityCpntValueListener m_oConditionListener;
};

// A runtime entry of a switch selector: its settings, the listener of its
// case value and its component.
class oCEntityCpntSwitchSelectorEntry
{
public:
    virtual ~oCEntityCpntSwitchSelectorEntry() = default;
    void Bind(const oCEntityCpntSwitchSelectorEntrySettings* a_pSettings, const oCEntity* a_pEntity);
    void Unbind();

    const oCEntityCpntSwitchSelectorEntrySettings* m_pSettings = nullptr;
    oCEntityCpntValueListener m_oCaseListener;
    oIEntityCpnt* m_pCpnt = nullptr;
};

// The runtime of a component selector (class 0x103C41D3). At activation it
// chooses the first entry whose condition is true and activates its
// component; while activated, each change of a condition posts a message
// whose delivery chooses again (a chosen entry that is not interruptible
// stays until its component deactivates). The rest of the choosing rules
// are the shared base's. No output of its own, no phase.
class oCEntityCpntSelector : public oCTEntityCpntSelectorBase<oCEntityCpntSelector, oCEntityCpntSelectorEntry>
{
    oMETA_CLASS_DECLARE(oCEntityCpntSelector);

public:
    static constexpr std::uint32_t ClassId = 0x103C41D3;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntSelector(const oCEntityCpntSelectorSettings* a_pSettings)
        : oCTEntityCpntSelectorBase(a_pSettings)
    {
    }

    oCEntityCpntSelectorEntry* _FindEntry();
    void OnConditionChanged(const oCEntityValueUnion&) { Post(); }

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;

private:
    const oCEntityCpntSelectorSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntSelectorSettings*>(m_pSettings);
    }
    static void OnConditionThunk(void* a_pThis, const oCEntityValueUnion& a_rValue);
};

// The runtime of a switch selector (class 0x10DA67DA): the component
// selector's rules, an entry qualifying when its case passes against the
// switch value; changes of the switch value or of any case value post the
// message. Auto-deactivated, it only activates the first passing entry's
// component at each activation, choosing and watching nothing.
class oCEntityCpntSwitchSelector
    : public oCTEntityCpntSelectorBase<oCEntityCpntSwitchSelector, oCEntityCpntSwitchSelectorEntry>
{
    oMETA_CLASS_DECLARE(oCEntityCpntSwitchSelector);

public:
    static constexpr std::uint32_t ClassId = 0x10DA67DA;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntSwitchSelector(const oCEntityCpntSwitchSelectorSettings* a_pSettings)
        : oCTEntityCpntSelectorBase(a_pSettings)
    {
    }

    oCEntityCpntSwitchSelectorEntry* _FindEntry();
    void OnInputChanged(const oCEntityValueUnion&) { Post(); }

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;

private:
    const oCEntityCpntSwitchSelectorSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntSwitchSelectorSettings*>(m_pSettings);
    }
    static void OnInputThunk(void* a_pThis, const oCEntityValueUnion& a_rValue);

    oCEntityCpntValueListener m_oSwitchListener;
};
