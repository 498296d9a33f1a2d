#pragma once

#include "Engine/Entities/Visual/oCEntityCpnt3dNode.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/Scene/oC3dLights.h"

#include <cstdint>

// The settings every light component shares (class 0x10B99018, version
// 1.7, "Light", abstract, filed under Graphic, sort priority 500). After
// the 3D node part (older files, up to 1.6, stored only the component base
// part and name it as the base class; they read as node settings with
// their defaults), by position: at 1.6 only a locator, which attaches the
// node to the world; from 1.6 the colour (Color white) and intensity
// (Float 1.0) pickers, up to 1.5 instead four colour floats and one
// intensity float, fixed values; the cast-shadows flag; the shadow-map
// group; the scene light's word; its float; the light material from 1.2;
// the scene light's byte (signed 32-bit, its low byte used) from 1.3; the
// render mask from 1.4 (0 to 3; others fail the read); the keep-last-
// shadow flag from 1.5.
class oIEntityCpntLightSettings : public oCEntityCpnt3dNodeSettings
{
    oMETA_CLASS_DECLARE(oIEntityCpntLightSettings);

public:
    static constexpr std::uint32_t ClassId = 0x10B99018;
    static constexpr std::uint16_t VersionMinor = 7;
    // Render-mask bits: the light layer that also schedules shadow maps,
    // and the deferred light layers.
    static constexpr std::int32_t RenderMaskCount = 4;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oIEntityCpntLightSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    // Older files name the component base part where the node part now is.
    bool FixupClassName(oSClassRenameContext& a_rContext) override;
    // The pickers' owner links; the material loads unless it is empty.
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;
    std::int32_t GetSortPriority() const override { return 500; }

    oCEntityCpntValuePicker m_oColorPicker;
    oCEntityCpntValuePicker m_oIntensityPicker;
    oCTResourceRef<oCMaterial> m_rLightMaterial;
    bool m_bCastShadows = false;
    std::uint32_t m_uShadowMapGroup = 1;
    // Passed to the scene light as they are: 0 off, 1 on, others the
    // renderer's global switch.
    std::uint32_t m_uSceneLightWord = 2;
    float m_fSceneLightFloat = 0.0f;
    std::int32_t m_iSceneLightByte = 0;
    std::int32_t m_eRenderMask = 3;
    bool m_bKeepLastShadow = false;

protected:
    void BindLightPickerOwners();
};

// The base of the light components (class 0x10B99019, abstract): a 3D node
// component whose scene light (embedded in the kind, handed over at
// construction) hangs below the component's node, so it follows the node
// and is shown and hidden with it. Colour and intensity come from entity
// values and follow their changes while active; everything else is copied
// from the settings at activation (ApplyLightSettings, which a kind or a
// game light overrides, calling the base version first).
class alignas(16) oIEntityCpntLight : public oCEntityCpnt3dNode
{
    oMETA_CLASS_DECLARE(oIEntityCpntLight);

public:
    static constexpr std::uint32_t ClassId = 0x10B99019;
    // The light's small shadow threshold, as a new scene light has it.
    static constexpr float SceneLightThreshold = 0.00001f;
    oMETA_CLASS_VIRTUALS()

    ~oIEntityCpntLight() override;

    // Writes every settings-driven value into the scene light; nothing
    // without one.
    virtual void ApplyLightSettings();
    void SetLightColor(const oCColor& a_rColor);
    void SetLightIntensity(float a_fIntensity);

    oC3dLightBase* GetSceneLight() const { return m_pSceneLight; }

protected:
    oIEntityCpntLight(const oIEntityCpntLightSettings* a_pSettings, oC3dLightBase* a_pSceneLight)
        : oCEntityCpnt3dNode(a_pSettings), m_pSceneLight(a_pSceneLight)
    {
    }

    void _OnSpawn(oCEntity& a_rEntity) override;
    void _OnDespawn() override;
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;

    const oIEntityCpntLightSettings& LightSettings() const
    {
        return *static_cast<const oIEntityCpntLightSettings*>(m_pSettings);
    }

    oC3dLightBase* m_pSceneLight = nullptr;
    oCEntityCpntValueListener m_oColorListener;
    oCEntityCpntValueListener m_oIntensityListener;

private:
    static void OnColorChanged(void* a_pThis, const oCEntityValueUnion& a_rValue);
    static void OnIntensityChanged(void* a_pThis, const oCEntityValueUnion& a_rValue);
};
