#pragma once

#include "Common/Files/oISerializable.h"
#include "Common/Kernel/Containers/oSContainerElement.h"
#include "Common/Kernel/Text/oCTString.h"
#include "Engine/Entities/oCEntityValueUnion.h"
#include "Engine/World/GameObjects/Pointers/oIGoPtrOwnerRelay.h"

#include <cstdint>

class oCEntitySettings;
class oCGameObject;
class oIEntityCpnt;
struct oSCheckReport;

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

// The base of the settings of one component of an entity template (class
// 0xC608329, "Entity component settings"), in its least form: the one-shot
// flag (an activation is followed at once by a deactivation; a file that
// predates it takes the class's default) and the display flag debug drawing
// tests; the manual name and its id, the enabled and persistent-data flags,
// the owning template. No stored form of its own yet.
//
// Naming within a template: SetUniqueName gives the settings a name no other
// own settings of its template has (see there); the template keeps its own
// settings sorted by SortsBefore. Pointers the settings hold ask the game
// object of the template's owner (the relay base), which the template
// hands over.
class oIEntityCpntSettings : public oISerializable, public oCGoPtrOwnerGoRelay
{
    oMETA_CLASS_DECLARE(oIEntityCpntSettings);

public:
    static constexpr std::uint32_t ClassId = 0xC608329;
    // The longest manual name.
    static constexpr std::uint32_t MaxNameLength = 1024;
    // The longest trailing digit run SetUniqueName counts on; a longer run
    // is part of the stem (its value would not fit the counter).
    static constexpr std::uint32_t MaxCounterDigits = 9;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // The one-shot flag of files that do not store it.
    virtual bool GetDefaultOneShot() const { return false; }
    // Larger first in a template's own list.
    virtual std::int32_t GetSortPriority() const { return 0; }

    // A disabled settings creates no component when an entity spawns.
    virtual bool IsEnabled() const { return m_bEnabled; }
    // Whether everything the settings point at is found; an entity waits
    // for every settings of its template to be resolved.
    virtual bool IsResolved() const { return true; }
    // The component of this settings' run-time kind, not yet spawned, owned
    // by the caller (freed with delete); null for settings without a
    // run-time kind.
    virtual oIEntityCpnt* CreateCpnt() const { return nullptr; }
    // The template's post-registration: links that need every object of
    // the level registered.
    virtual void LateResolveLinks() {}
    // Editor notes on the settings, attributed to the template's owner.
    virtual void CheckData(std::uint32_t /*a_uLevel*/, oSCheckReport& /*a_rReport*/, oCGameObject* /*a_pOwner*/) const
    {
    }

    // The class's label, or its name when it has none.
    void GetClassLabel(oCString& a_rOut) const;
    // The manual name when set, else the class label.
    void GetDisplayName(oCString& a_rOut) const;

    // Sets the manual name and its id (the string hash; 0 for the empty
    // name) as given. A name longer than MaxNameLength is refused (false)
    // and the old one stays.
    bool SetName(const oCString& a_rsName);
    // The requested name (the class label when empty) made unique among
    // the other own settings of the template: a trailing run of at most
    // MaxCounterDigits digits is a counter raised until the name is free,
    // written back with the run's width (Light07 -> Light08); without one,
    // "_<n>" is appended from 1 on ("_" left out after a trailing "_":
    // Timer -> Timer_1). Without template the name is taken as it is. A
    // request longer than MaxNameLength is refused (false), nothing changed.
    bool SetUniqueName(const oCString& a_rsRequested);
    const oCString& GetName() const { return m_sName; }
    std::uint32_t GetNameId() const { return m_uNameId; }
    // Both have the same manual name; unnamed settings never do.
    bool HasSameName(const oIEntityCpntSettings& a_rOther) const
    {
        return m_uNameId != 0 && m_uNameId == a_rOther.m_uNameId;
    }
    // The order of a template's own settings: higher sort priority first,
    // then higher class id, then display names in ascending byte order.
    static bool SortsBefore(const oIEntityCpntSettings& a_rA, const oIEntityCpntSettings& a_rB);

    // The template that holds the settings (set by the template).
    oCEntitySettings* GetTemplate() const { return m_pTemplate; }
    void SetTemplate(oCEntitySettings* a_pTemplate) { m_pTemplate = a_pTemplate; }

    bool m_bOneShot = false;
    bool m_bDisplay = false;
    bool m_bEnabled = true;
    bool m_bHasPersistentData = false;
    // The entity's resume pass activates the component.
    bool m_bActiveAtStart = false;

private:
    oCString m_sName;
    std::uint32_t m_uNameId = 0;
    oCEntitySettings* m_pTemplate = nullptr;
};
oCONTAINER_OBJECT_POINTER(oIEntityCpntSettings);
