#pragma once

#include "Engine/Camera/Objects/Modifiers/oCPositionCameraModifier.h"
#include "Engine/Entities/Action/oEntityCameras.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntity3dLocator.h"
#include "Engine/Entities/oCEntity3dLocatorSettings.h"

#include <cstdint>

// The settings of a basic camera (class 0x11623562, version 2, "Basic
// Camera", filed under Camera). Stored form (no member names), after the
// base part: the blend-in time; the blend-out time (from version 2; older
// files take the blend-in time); the field of view (degrees); in version 0
// two node-component locators, read and dropped; from version 1 the target
// distance and the eye placement; from version 2 the use-target flag and
// the target placement.
class oCEntityCpntBasicCameraSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntBasicCameraSettings);

public:
    static constexpr std::uint32_t ClassId = 0x11623562;
    static constexpr std::uint16_t VersionMinor = 2;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntBasicCameraSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    // The locators' default references are resolved with the owner and
    // released without it.
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;

    float m_fBlendInTime = 1.0f;
    float m_fBlendOutTime = 1.0f;
    float m_fFieldOfView = 70.0f;
    float m_fLookDistance = 1.0f;
    oCEntity3dLocatorSettings m_oEyeLocator;
    bool m_bUseTargetLocator = false;
    oCEntity3dLocatorSettings m_oTargetLocator;
};

// The basic camera (class 0x11623563): a position modifier of the scene's
// camera context, blended in at activation (cut at spawn) and out at
// deactivation (removed at despawn). At activation and every post-update
// (priority 92): eye = the eye locator's translation; target = the target
// locator's translation with use-target, else eye + the eye transform's
// third axis x the target distance; up (0, 1, 0); the view field of view
// of the setting. The game camera's near plane is set to 1 first. The
// post-update runs on after deactivation until the blend out is over. The
// modifier leaves the context when the links are unresolved and when the
// component is destroyed.
class oCEntityCpntBasicCamera : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntBasicCamera);

public:
    static constexpr std::uint32_t ClassId = 0x11623563;
    static constexpr std::int32_t PostPriority = 92;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntBasicCamera(const oCEntityCpntBasicCameraSettings* a_pSettings) : oIEntityCpnt(a_pSettings)
    {
    }

    const oCPositionCameraModifier& GetModifier() const { return m_oModifier; }
    // The modifier's values now.
    void Compute();
    void OnPostUpdate(const oSTime& a_rTime) override;

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;

private:
    const oCEntityCpntBasicCameraSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntBasicCameraSettings*>(m_pSettings);
    }

    oCEntity3dLocator m_oEyeLocator;
    oCEntity3dLocator m_oTargetLocator;
    oCPositionCameraModifier m_oModifier;
    oSEntityCameraLookup m_oLookup;
};
