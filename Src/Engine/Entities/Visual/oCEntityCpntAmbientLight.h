#pragma once

#include "Engine/Entities/Visual/oIEntityCpntLight.h"

#include <cstdint>

// The settings of an ambient light (class 0x110862ED, version 1.0,
// "Ambient Light"): the light part alone.
class oCEntityCpntAmbientLightSettings : public oIEntityCpntLightSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntAmbientLightSettings);

public:
    static constexpr std::uint32_t ClassId = 0x110862ED;
    static constexpr std::uint16_t VersionMinor = 0;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
};

// An ambient light component (class 0x1108632C): an ambient scene light
// with the shared light values only.
class oCEntityCpntAmbientLight : public oIEntityCpntLight
{
    oMETA_CLASS_DECLARE(oCEntityCpntAmbientLight);

public:
    static constexpr std::uint32_t ClassId = 0x1108632C;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntAmbientLight(const oCEntityCpntAmbientLightSettings* a_pSettings)
        : oIEntityCpntLight(a_pSettings, &m_oLight)
    {
    }

    oC3dAmbientLight& GetLight() { return m_oLight; }
    const oC3dAmbientLight& GetLight() const { return m_oLight; }

private:
    oC3dAmbientLight m_oLight;
};
