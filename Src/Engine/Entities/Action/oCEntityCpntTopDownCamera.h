#pragma once

#include "Engine/Camera/Objects/Modifiers/oCNearFarCameraModifier.h"
#include "Engine/Camera/Objects/Modifiers/oCPositionCameraModifier.h"
#include "Engine/Entities/Action/oEntityCameras.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntity3dLocator.h"
#include "Engine/Entities/oCEntity3dLocatorSettings.h"

#include <cstdint>

// The settings of a top-down camera (class 0x0FA0676B, version 1, "Camera
// TopDown", filed under Camera): a view of a followed point from a fixed
// yaw, pitch (radians) and distance. Stored form (no member names), after
// the base part: distance, blend time, pitch, field of view (degrees), yaw,
// look-ahead distance, near plane, far plane; from version 1 the followed
// placement.
class oCEntityCpntTopDownCameraSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntTopDownCameraSettings);

public:
    static constexpr std::uint32_t ClassId = 0x0FA0676B;
    static constexpr std::uint16_t VersionMinor = 1;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntTopDownCameraSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;

    float m_fDistance = 100.0f;
    float m_fBlendTime = 1.0f;
    float m_fPitch = 0.1f;
    float m_fFieldOfView = 70.0f;
    float m_fYaw = 0.7853982f;
    float m_fLookAhead = 0.0f;
    float m_fNearPlane = 1.0f;
    float m_fFarPlane = 100.0f;
    oCEntity3dLocatorSettings m_oFollowedLocator;
};

// The top-down camera (class 0x0FA06769): a position and a near/far
// modifier of the scene's camera context, blended in and out over the blend
// time like the basic camera's. At activation and every post-update
// (priority 92), with P the followed locator's translation: target = P +
// (sin yaw, 0, cos yaw) x look-ahead; eye = target + (sin yaw cos pitch,
// sin pitch, cos yaw cos pitch) x distance; up (0, 1, 0); the view field
// of view of the setting; the near and far planes. Both modifiers leave the
// context when the links are unresolved and when the component goes.
class oCEntityCpntTopDownCamera : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntTopDownCamera);

public:
    static constexpr std::uint32_t ClassId = 0x0FA06769;
    static constexpr std::int32_t PostPriority = 92;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntTopDownCamera(const oCEntityCpntTopDownCameraSettings* a_pSettings)
        : oIEntityCpnt(a_pSettings)
    {
    }

    const oCPositionCameraModifier& GetModifier() const { return m_oModifier; }
    const oCNearFarCameraModifier& GetNearFarModifier() const { return m_oNearFar; }
    // The eye and target of a view of a_v3Followed (what Compute gives).
    static void ComputeView(const oCEntityCpntTopDownCameraSettings& a_rSettings, const oCVec3& a_v3Followed,
                            oCVec3& a_rv3Eye, oCVec3& a_rv3Target);
    void Compute();
    void OnPostUpdate(const oSTime& a_rTime) override;

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;

private:
    const oCEntityCpntTopDownCameraSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntTopDownCameraSettings*>(m_pSettings);
    }

    // The sines and cosines of the yaw and pitch the last compute read,
    // with those angles: the settings seldom change, a compute runs every
    // frame.
    struct oSAngles
    {
        void Take(float a_fYaw, float a_fPitch);
        float m_fYaw = 0.0f;
        float m_fPitch = 0.0f;
        float m_fSinYaw = 0.0f;
        float m_fCosYaw = 1.0f;
        float m_fSinPitch = 0.0f;
        float m_fCosPitch = 1.0f;
        bool m_bKnown = false;
    };

    oCEntity3dLocator m_oFollowedLocator;
    oSAngles m_oAngles;
    oCPositionCameraModifier m_oModifier;
    oCNearFarCameraModifier m_oNearFar;
    oSEntityCameraLookup m_oLookup;
};
