#pragma once

#include "Kernel/Math/oCVec2.h"
#include "Engine/Entities/Visual/oIEntityCpntLight.h"

#include <cstdint>

// The settings of a directional light (class 0x10BA8767, version 1.12,
// "Directional light"), after the light part, by position: near, far; the
// extent (up to 1.6 one float for both sides); up to 1.9 a legacy flag
// that chose the projection (set: mode 1 lit everywhere, clear: mode 0
// lit only inside the box); up to 1.11 one to three flags (the second
// from 1.3, the third from 1.4), and from 1.5 up to 1.8 one float, all
// read and dropped; the range from 1.8; from 1.10 the projection mode (0
// or 1; others fail the read) and the only-in-extent flag; the range-as-
// box-end flag from 1.11.
class oCEntityCpntDirectionalLightSettings : public oIEntityCpntLightSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntDirectionalLightSettings);

public:
    static constexpr std::uint32_t ClassId = 0x10BA8767;
    static constexpr std::uint16_t VersionMinor = 12;
    static constexpr std::int32_t ProjectionModeCount = 2;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    // Whether the light takes the engine's directional-light uses; the game
    // layer's own directional lights answer false.
    virtual bool IsGenericDirectional() const { return true; }
    virtual bool UsesGenericShadowBox() const { return true; }

    float m_fNear = 1.0f;
    float m_fFar = 100.0f;
    oCVec2 m_v2Extent{100.0f, 100.0f};
    float m_fRange = 100.0f;
    std::int32_t m_eProjectionMode = 0;
    bool m_bLightOnlyInExtent = false;
    bool m_bRangeAsBoxEnd = false;
};

// A directional light component (class 0x10BA8768) with its own
// directional scene light: the shadow box is the extent (a side not above
// 0 becomes at least 1), from near to far, or to the range when the range
// ends the box.
class oCEntityCpntDirectionalLight : public oIEntityCpntLight
{
    oMETA_CLASS_DECLARE(oCEntityCpntDirectionalLight);

public:
    static constexpr std::uint32_t ClassId = 0x10BA8768;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntDirectionalLight(const oCEntityCpntDirectionalLightSettings* a_pSettings)
        : oIEntityCpntLight(a_pSettings, &m_oLight)
    {
    }

    void ApplyLightSettings() override;
    oC3dDirectionalLight& GetLight() { return m_oLight; }
    const oC3dDirectionalLight& GetLight() const { return m_oLight; }

protected:
    const oCEntityCpntDirectionalLightSettings& DirectionalSettings() const
    {
        return *static_cast<const oCEntityCpntDirectionalLightSettings*>(m_pSettings);
    }

    oC3dDirectionalLight m_oLight;
};
