#pragma once

#include "Engine/Entities/Visual/oIEntityCpntLight.h"

#include <cstdint>

// The settings of an omni light (class 0x111587EB, version 1.4, "Point
// Light (Omni)"), after the light part: from 1.4 the range picker (Float
// 1.0), the falloff distance and the falloff control; up to 1.3 instead a
// node-component locator, read and dropped, the range as a fixed value,
// then the falloff distance (from 1.1) and the falloff control (from 1.2)
// only in the files of the product whose older files carry them
// (OldFilesHaveFalloff); the other products' older files lack them and
// keep the defaults.
class oCEntityCpntOmniLightSettings : public oIEntityCpntLightSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntOmniLightSettings);

public:
    static constexpr std::uint32_t ClassId = 0x111587EB;
    static constexpr std::uint16_t VersionMinor = 4;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntOmniLightSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;

    // The product setting that tells whether omni lights of files before
    // 1.4 store their falloff values: true for this game's data (whose
    // resources live under "Korvel1Resources"), the default; an application
    // reading another product's files sets it before loading them.
    static bool OldFilesHaveFalloff();
    static void SetOldFilesHaveFalloff(bool a_bHave);

    oCEntityCpntValuePicker m_oRangePicker;
    float m_fFalloffDistance = 0.0f;
    float m_fFalloffControl = 2.0f;
};

// An omni light component (class 0x1115888B): with r the range value, its
// omni scene light has radius r and distances max(0, r - falloff distance)
// to r, at activation and at every range change while active.
class oCEntityCpntOmniLight : public oIEntityCpntLight
{
    oMETA_CLASS_DECLARE(oCEntityCpntOmniLight);

public:
    static constexpr std::uint32_t ClassId = 0x1115888B;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntOmniLight(const oCEntityCpntOmniLightSettings* a_pSettings)
        : oIEntityCpntLight(a_pSettings, &m_oLight)
    {
    }
    ~oCEntityCpntOmniLight() override;

    void ApplyLightSettings() override;
    oC3dOmniLight& GetLight() { return m_oLight; }
    const oC3dOmniLight& GetLight() const { return m_oLight; }

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;

private:
    const oCEntityCpntOmniLightSettings& OmniSettings() const
    {
        return *static_cast<const oCEntityCpntOmniLightSettings*>(m_pSettings);
    }
    void ApplyRange(float a_fRange);
    static void OnRangeChanged(void* a_pThis, const oCEntityValueUnion& a_rValue);

    oCEntityCpntValueListener m_oRangeListener;
    oC3dOmniLight m_oLight;
};
