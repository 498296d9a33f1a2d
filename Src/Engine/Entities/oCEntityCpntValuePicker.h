#pragma once

#include "Common/Files/oISerializable.h"
#include "Common/Kernel/Containers/oSContainerElement.h"
#include "Common/Kernel/Text/oCTString.h"
#include "Engine/Entities/oCEntityValueUnion.h"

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
class oIEntityCpntSettings : public oISerializable
{
    oMETA_CLASS_DECLARE(oIEntityCpntSettings);

public:
    static constexpr std::uint32_t ClassId = 0xC608329;
    // The longest manual name.
    static constexpr std::uint32_t MaxNameLength = 1024;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // The one-shot flag of files that do not store it.
    virtual bool GetDefaultOneShot() const { return false; }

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

    // Sets the manual name and its id (the string hash; 0 for the empty
    // name). A name longer than MaxNameLength is refused (false) and the
    // old one stays.
    bool SetName(const oCString& a_rsName);
    const oCString& GetName() const { return m_sName; }
    std::uint32_t GetNameId() const { return m_uNameId; }
    // Both have the same manual name; unnamed settings never do.
    bool HasSameName(const oIEntityCpntSettings& a_rOther) const
    {
        return m_uNameId != 0 && m_uNameId == a_rOther.m_uNameId;
    }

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
