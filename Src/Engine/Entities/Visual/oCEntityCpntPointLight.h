#pragma once

#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntity3dLocator.h"
#include "Engine/Entities/oCEntity3dLocatorSettings.h"
#include "Engine/Entities/oCEntityCpntValueListener.h"
#include "Engine/Entities/oCEntityCpntValuePicker.h"
#include "Engine/Entities/oIEntityCpntSettings.h"
#include "Engine/Scene/oC3dLights.h"

#include <cstdint>

// The settings of a point light (class 0x0F9B1B9E, version 1.3, "Point
// Light", filed under Graphic, sort priority 500), by position: the base
// part; the range picker (Float 1.0); the colour picker (Color white); up
// to 1.2 a node-component locator, converted into the locator, from 1.3
// the locator; the light-type index from 1.1; the intensity picker (Float
// 1.0) from 1.2.
class oCEntityCpntPointLightSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntPointLightSettings);

public:
    static constexpr std::uint32_t ClassId = 0x0F9B1B9E;
    static constexpr std::uint16_t VersionMinor = 3;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntPointLightSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;
    std::int32_t GetSortPriority() const override { return 500; }

    oCEntityCpntValuePicker m_oRangePicker;
    oCEntityCpntValuePicker m_oColorPicker;
    oCEntityCpntValuePicker m_oIntensityPicker;
    oCEntity3dLocatorSettings m_oLocator;
    std::uint32_t m_uLightTypeIndex = 0;
};

// A point light of the deferred light layers (class 0x0F9B1B9F; render
// mask 2): an omni light under the scene's root node for entities, placed
// by the locator every last update (order 91) while active. Radius and
// maximum distance are the range value; the colour is the colour value
// times the intensity value (all four components), read when applied.
class oCEntityCpntPointLight : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntPointLight);

public:
    static constexpr std::uint32_t ClassId = 0x0F9B1B9F;
    static constexpr std::int32_t LastUpdateOrder = 91;
    static constexpr std::uint32_t RenderMask = 2;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntPointLight(const oCEntityCpntPointLightSettings* a_pSettings) : oIEntityCpnt(a_pSettings) {}
    ~oCEntityCpntPointLight() override;

    oC3dOmniLight& GetLight() { return m_oLight; }
    const oC3dOmniLight& GetLight() const { return m_oLight; }
    bool IsInLastUpdate() const { return m_bLastUpdate; }

protected:
    void _OnSpawn(oCEntity& a_rEntity) override;
    void _OnDespawn() override;
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void OnLastUpdate(const oSTime& a_rTime) override;
    void _OnActivate() override;
    void _OnDeactivate() override;

private:
    const oCEntityCpntPointLightSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntPointLightSettings*>(m_pSettings);
    }
    oI3dGraphNode* EntityRoot() const;
    void AddToRoot();
    void ApplyValues();
    void Place();

    oCEntityCpntValueListener m_oRangeListener;
    oCEntityCpntValueListener m_oColorListener;
    oCEntityCpntValueListener m_oIntensityListener;
    oCEntity3dLocator m_oLocator;
    oC3dOmniLight m_oLight;
    bool m_bLastUpdate = false;
};
