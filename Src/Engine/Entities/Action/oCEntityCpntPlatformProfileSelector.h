#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntityCpntValueListener.h"
#include "Engine/Entities/oCEntityCpntValuePicker.h"
#include "Engine/Entities/oCEntityValueUnion.h"
#include "Engine/Entities/oIEntityCpntSettings.h"
#include "Engine/World/GameObjects/Periphery/oCPlatformProfileSelector.h"

#include <cstdint>

// One entry of a platform profile selector (class 0x0FA3A763, "Entry",
// version 1.1): a value and the profiles it applies to (every one by
// default). Stored form: the value picker, then from 1.1 the profile mask
// (version 1.0 keeps every profile).
class oCEntityCpntPlatformProfileSelectorEntrySettings : public oISerializable
{
    oMETA_CLASS_DECLARE(oCEntityCpntPlatformProfileSelectorEntrySettings);

public:
    static constexpr std::uint32_t ClassId = 0x0FA3A763;
    static constexpr std::uint16_t VersionMinor = 1;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntPlatformProfileSelectorEntrySettings() { m_oProfiles.SetMask(0xFFFF); }
    oCEntityCpntPlatformProfileSelectorEntrySettings(const oCEntityCpntPlatformProfileSelectorEntrySettings& a_rOther)
        : oISerializable(), m_oValuePicker(a_rOther.m_oValuePicker), m_oProfiles(a_rOther.m_oProfiles)
    {
    }
    oCEntityCpntPlatformProfileSelectorEntrySettings&
    operator=(const oCEntityCpntPlatformProfileSelectorEntrySettings& a_rOther)
    {
        m_oValuePicker.CopyFrom(a_rOther.m_oValuePicker);
        m_oProfiles = a_rOther.m_oProfiles;
        return *this;
    }

    bool Serialize(oISerializer& a_rSerializer) override;

    oCEntityCpntValuePicker m_oValuePicker;
    oCPlatformProfileSelector m_oProfiles;
};
oCONTAINER_EMBEDDED_OBJECT(oCEntityCpntPlatformProfileSelectorEntrySettings);

// The settings of a platform profile selector (class 0x0FA3A764, version
// 1.1, "Platform profile selector"): a default value and entries; the
// component publishes the value of the first entry whose mask holds the
// current platform profile, else the default. The value type is the type of
// the default value, which the typed kinds below set at construction; with
// an owner every entry's value takes that type. Stored form: the base part,
// the default value picker, then the entries (a container).
class oCEntityCpntPlatformProfileSelectorSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntPlatformProfileSelectorSettings);

public:
    static constexpr std::uint32_t ClassId = 0x0FA3A764;
    static constexpr std::uint16_t VersionMinor = 1;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    explicit oCEntityCpntPlatformProfileSelectorSettings(
        oCEntityValueUnion::oEType a_eType = oCEntityValueUnion::oEType::Float);

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;

    oCEntityValueUnion::oEType GetValueType() const { return m_oDefaultValuePicker.m_oDefaultValue.GetTag(); }

    oCEntityCpntValuePicker m_oDefaultValuePicker;
    oCTVector<oCEntityCpntPlatformProfileSelectorEntrySettings> m_vEntries;
};

// "Float platform profile selector" (class 0x0FA38057, version 1.0).
class oCEntityCpntFloatPlatformProfileSelectorSettings : public oCEntityCpntPlatformProfileSelectorSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntFloatPlatformProfileSelectorSettings);

public:
    static constexpr std::uint32_t ClassId = 0x0FA38057;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);
    oCEntityCpntFloatPlatformProfileSelectorSettings()
        : oCEntityCpntPlatformProfileSelectorSettings(oCEntityValueUnion::oEType::Float)
    {
    }
};

// "Int platform profile selector" (class 0x0FA38056, version 1.0).
class oCEntityCpntIntPlatformProfileSelectorSettings : public oCEntityCpntPlatformProfileSelectorSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntIntPlatformProfileSelectorSettings);

public:
    static constexpr std::uint32_t ClassId = 0x0FA38056;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);
    oCEntityCpntIntPlatformProfileSelectorSettings()
        : oCEntityCpntPlatformProfileSelectorSettings(oCEntityValueUnion::oEType::Int)
    {
    }
};

// "Bool platform profile selector" (class 0x0FA38055, version 1.0).
class oCEntityCpntBoolPlatformProfileSelectorSettings : public oCEntityCpntPlatformProfileSelectorSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntBoolPlatformProfileSelectorSettings);

public:
    static constexpr std::uint32_t ClassId = 0x0FA38055;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);
    oCEntityCpntBoolPlatformProfileSelectorSettings()
        : oCEntityCpntPlatformProfileSelectorSettings(oCEntityValueUnion::oEType::Bool)
    {
    }
};

// The platform profile selector (class 0x0FA3A765): publishes the chosen
// value on output 0x11735952 when its links resolve and whenever the
// default or an entry value changes (a profile change alone publishes
// nothing). Only profiles 0 to 15 have a bit in the masks: any other
// profile selects the default.
class oCEntityCpntPlatformProfileSelector : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntPlatformProfileSelector);

public:
    static constexpr std::uint32_t ClassId = 0x0FA3A765;
    static constexpr std::uint32_t ValueOutputId = 0x11735952;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntPlatformProfileSelector(const oCEntityCpntPlatformProfileSelectorSettings* a_pSettings)
        : oIEntityCpnt(a_pSettings)
    {
    }
    ~oCEntityCpntPlatformProfileSelector() override;

    oCEntityCpntOutput* GetOutput(std::uint32_t a_uId) override;
    // The entry chosen for the profile (-1: the default).
    std::int32_t ChooseEntry(std::uint32_t a_uProfile) const;
    // False when a receiver destroyed this component.
    [[nodiscard]] bool SelectAndEmit();

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;

private:
    const oCEntityCpntPlatformProfileSelectorSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntPlatformProfileSelectorSettings*>(m_pSettings);
    }
    static void OnInputChanged(void* a_pThis, const oCEntityValueUnion& a_rValue);

    oCEntityCpntValueListener m_oDefaultListener;
    // Sized once per link resolution, before any is bound.
    oCTVector<oCEntityCpntValueListener> m_vEntryListeners;
    oCEntityCpntOutput m_oValueOutput;
};
