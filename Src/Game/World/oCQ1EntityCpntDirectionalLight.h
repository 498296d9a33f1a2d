#pragma once

#include "Kernel/Math/oCVec2.h"
#include "Engine/Entities/Visual/oIEntityCpntLight.h"

#include <cstdint>

class oCCamera;

// "Korvel1 directional light" (class 316424630, version 1.0). After the
// light part, by position: near plane, far plane, box size (kept, the box
// comes from the look's extent), follow camera, refresh orientation, a
// spare flag, alternate far, mode (32-bit, 0 or 1; others fail the read),
// only in extent (kept; the light is never bounded), use alternate far.
class oCQ1EntityCpntDirectionalLightSettings : public oIEntityCpntLightSettings
{
    oMETA_CLASS_DECLARE(oCQ1EntityCpntDirectionalLightSettings);

public:
    static constexpr std::uint32_t ClassId = 316424630;
    static constexpr std::int32_t ModeCount = 2;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;

    float m_fNearPlane = 0.01f;
    float m_fFarPlane = 1.0f;
    oCVec2 m_v2BoxSize{1.0f, 1.0f};
    bool m_bUseAlternateFar = false;
    float m_fAlternateFar = 100.0f;
    std::int32_t m_eMode = 0;
    bool m_bOnlyInExtent = false;
    bool m_bFollowCamera = false;
    bool m_bRefreshOrientation = false;
    bool m_bSpareFlag = false;
};

// The sun of the remaster look (class 316424631): every update, after the
// light part, it takes the planes, alternate far and mode of its settings
// and the blended directional values of the main view's game pipeline: the
// entity turns to their rotation, the light takes their colour and
// intensity, and the box is their extent on both sides (1 when the extent
// is not above 0). With follow camera set it then moves its entity in
// front of the game camera (PlaceForCamera); with follow camera or refresh
// orientation the entity's orientation is set again.
class alignas(16) oCQ1EntityCpntDirectionalLight : public oIEntityCpntLight
{
    oMETA_CLASS_DECLARE(oCQ1EntityCpntDirectionalLight);

public:
    static constexpr std::uint32_t ClassId = 316424631;
    // How far behind the box centre the light stands along its forward axis.
    static constexpr float BackOff = 50.0f;
    oMETA_CLASS_VIRTUALS()

    explicit oCQ1EntityCpntDirectionalLight(const oCQ1EntityCpntDirectionalLightSettings* a_pSettings)
        : oIEntityCpntLight(a_pSettings, &m_oLight)
    {
    }

    // The entity's first directional light of this kind (derived kinds
    // too) whose settings carry the key as their name (any name for 0),
    // active or not; null when none, or without entity.
    static oCQ1EntityCpntDirectionalLight* FindDirectionalLightCpnt(const oCEntity* a_pEntity,
                                                                    std::uint32_t a_uKey = 0);

    // False when the entity's orientation listeners destroyed the entity
    // (and this component with it).
    [[nodiscard]] bool UpdateLight();
    // The place of a light turned by a_qOrientation whose shadow box covers
    // what the camera sees ahead: the camera position, plus its horizontal
    // view direction times half the larger box side plus the near distance
    // (no offset when the camera looks straight up or down), minus the
    // forward axis times BackOff; then moved back onto the shadow-map texel
    // grid along the right and up axes (towards zero), the texel being the
    // box side over a_fShadowMapSize. A map size not above 0 leaves the
    // place off the grid.
    static oCVec3 PlaceForCamera(const oCCamera& a_rCamera, const oCQuaternion& a_qOrientation, float a_fBoxWidth,
                                 float a_fBoxHeight, float a_fShadowMapSize);
    oC3dDirectionalLight& GetLight() { return m_oLight; }

    bool NeedsTransformUpdate() const override { return true; }

protected:
    void OnPostUpdate(const oSTime& a_rTime) override;
    // The follow-camera step: the game camera, the map size of the light's
    // size factor times the engine's "ShadowMapSize". False when the entity's
    // listeners destroyed it.
    [[nodiscard]] bool FollowCamera();

    const oCQ1EntityCpntDirectionalLightSettings& SunSettings() const
    {
        return *static_cast<const oCQ1EntityCpntDirectionalLightSettings*>(m_pSettings);
    }

private:
    oC3dDirectionalLight m_oLight;
};
