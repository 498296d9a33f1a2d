#pragma once

#include "Engine/Camera/Objects/Modifiers/oCPositionCameraModifier.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntity3dLocator.h"
#include "Engine/Entities/oCEntity3dLocatorSettings.h"
#include "Engine/Entities/oCEntityModifiers.h"
#include "Engine/Input/oSInputAction.h"
#include "Engine/Input/oSVirtualStickKeys.h"

#include <cstdint>

// The settings of the tool pad's free camera (class 0x12426FBF, version 0,
// "Tool Pad Free Camera", filed under Camera). Stored form (no member
// names), after the base part: the blend time. The attach placement is
// edited but not stored; its default references are resolved with the
// owner and released without it.
class oCEntityCpntToolFreeCameraSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntToolFreeCameraSettings);

public:
    static constexpr std::uint32_t ClassId = 0x12426FBF;
    static constexpr std::uint16_t VersionMinor = 0;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntToolFreeCameraSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;

    float m_fBlendTime = 1.0f;
    oCEntity3dLocatorSettings m_oAttachLocator;
};

// The developer fly camera of the tool pad (class 0x12426FC0), run in the
// unscaled phase (priority 2000, real time). Activation blends its position
// modifier in from the game camera (eye, target, up, field of view; the
// orbit distance is |eye - target|), puts a scene time-scale modifier of 0
// in the entity scene context (the scene stops), binds the sticks to the
// tool pad and the ten actions to its buttons (ActionKeys, no modifier
// keys): shoulders move nearer / further while held; on press QuadRight
// and QuadUp toggle the vertical mode 1 / 2, the right thumb cycles the
// mode fly (0), orbit (1), attached (2), up / down double / halve the speed,
// right / left step the time scale by 0.25 within [0, 2]. The sticks turn
// (pitch kept within +-(pi/2 - 0.01)) and move it, the triggers move it up
// and down, roll it or widen its field of view by the vertical mode.
//
// The speed is kept within [MinSpeed, MaxSpeed] and the field of view
// within [MinFieldOfView, MaxFieldOfView] (repeated presses or a held
// trigger would otherwise run them to 0, infinity or past a half turn).
// Deactivation blends out, removes the time scale and the actions; the
// modifier and the time scale also go when the links are unresolved and
// when the component goes.
class oCEntityCpntToolFreeCamera : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntToolFreeCamera);

public:
    static constexpr std::uint32_t ClassId = 0x12426FC0;
    static constexpr std::int32_t UnscaledPriority = 2000;
    static constexpr std::uint32_t ActionCount = 10;
    static constexpr std::uint16_t ActionKeys[ActionCount] = {123, 122, 119, 121, 128, 129, 130, 131, 133, 132};
    static constexpr float MinSpeed = 1.0f / 1024.0f;
    static constexpr float MaxSpeed = 1024.0f;
    static constexpr float MinFieldOfView = 1.0f;
    static constexpr float MaxFieldOfView = 179.0f;
    static constexpr float PitchLimit = 1.5607964f;
    static constexpr float TimeScaleStep = 0.25f;
    static constexpr float MaxTimeScale = 2.0f;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntToolFreeCamera(const oCEntityCpntToolFreeCameraSettings* a_pSettings);
    ~oCEntityCpntToolFreeCamera() override;

    const oCPositionCameraModifier& GetModifier() const { return m_oModifier; }
    float GetTimeScale() const { return m_oTimeScale.m_fValue; }
    bool IsTimeScaleInstalled() const { return m_pTimeScaleHolder != nullptr; }
    const oSInputAction& GetAction(std::uint32_t a_uIndex) const { return m_aoActions[a_uIndex % ActionCount]; }
    void OnUnscaledUpdate(const oSTime& a_rTime) override;

    // The sticks (an override drives them without a pad).
    oSVirtualStickKeys m_oLeftStick;
    oSVirtualStickKeys m_oRightStick;
    float m_fSpeed = 10.0f;
    float m_fDistance = 10.0f;
    float m_fRoll = 0.0f;
    std::int32_t m_iMode = 2;
    std::int32_t m_iVerticalMode = 0;
    // Left less right trigger when set (tests without a pad); else the
    // tool pad's.
    bool m_bTriggerOverride = false;
    float m_fTriggerOverride = 0.0f;

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;
    void _OnDespawn() override { Uninstall(); }

private:
    const oCEntityCpntToolFreeCameraSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntToolFreeCameraSettings*>(m_pSettings);
    }
    bool Held(std::uint32_t a_uAction) const { return m_aoActions[a_uAction].IsPressed(); }
    bool Pressed(std::uint32_t a_uAction) const { return m_aoActions[a_uAction].IsJustStroke(); }
    float ReadTriggers() const;
    // Time scale and actions out, modifier out of the context.
    void Uninstall();

    oSInputAction m_aoActions[ActionCount];
    oCPositionCameraModifier m_oModifier;
    oCEntity3dLocator m_oAttachLocator;
    oCEntityFloatModifier m_oTimeScale;
    oCEntityModifiersHolder* m_pTimeScaleHolder = nullptr;
};
