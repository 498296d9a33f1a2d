#pragma once

#include "Engine/Entities/Visual/oIEntityCpntLight.h"

#include <cstdint>

// The settings of a spot light (class 0x129BF848, version 1.1, "Spot
// Light"), after the light part: from 1.1 the range (Float 10.0) and cone
// angle (Float pi/4, radians) pickers; at 1.0 instead a node-component
// locator, read and dropped, and two floats, the pickers' fixed values.
class oCEntityCpntSpotLightSettings : public oIEntityCpntLightSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntSpotLightSettings);

public:
    static constexpr std::uint32_t ClassId = 0x129BF848;
    static constexpr std::uint16_t VersionMinor = 1;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntSpotLightSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;

    oCEntityCpntValuePicker m_oRangePicker;
    oCEntityCpntValuePicker m_oAnglePicker;
};

// A spot light component (class 0x129BF849): its spot scene light takes
// the range as its maximum distance and the angle, unconverted, as its cone
// angle, at activation and at every change while active.
class oCEntityCpntSpotLight : public oIEntityCpntLight
{
    oMETA_CLASS_DECLARE(oCEntityCpntSpotLight);

public:
    static constexpr std::uint32_t ClassId = 0x129BF849;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntSpotLight(const oCEntityCpntSpotLightSettings* a_pSettings)
        : oIEntityCpntLight(a_pSettings, &m_oLight)
    {
    }
    ~oCEntityCpntSpotLight() override;

    void ApplyLightSettings() override;
    oC3dSpotLight& GetLight() { return m_oLight; }
    const oC3dSpotLight& GetLight() const { return m_oLight; }

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;

private:
    const oCEntityCpntSpotLightSettings& SpotSettings() const
    {
        return *static_cast<const oCEntityCpntSpotLightSettings*>(m_pSettings);
    }
    static void OnRangeChanged(void* a_pThis, const oCEntityValueUnion& a_rValue);
    static void OnAngleChanged(void* a_pThis, const oCEntityValueUnion& a_rValue);

    oCEntityCpntValueListener m_oRangeListener;
    oCEntityCpntValueListener m_oAngleListener;
    oC3dSpotLight m_oLight;
};
