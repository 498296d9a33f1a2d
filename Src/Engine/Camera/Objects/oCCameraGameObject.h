#pragma once

#include "Engine/Camera/Objects/Modifiers/oCPositionCameraModifier.h"
#include "Engine/Camera/Objects/oICameraInterfaceGo.h"
#include "Engine/World/GameObjects/Pointers/oCTGoPtr.h"

#include "Kernel/Math/oCVec3.h"

#include <cstdint>

class oCBaseLightGo;
class oCCameraSceneContext;

// The placed camera of a level: a fixed or target-following point of view
// with its own field of view, planes, roll and fog, and lights it switches
// when it becomes the frame camera. Stagings select it; it can also drive
// the game's main camera by itself every frame (apply to game camera),
// directly or through a position modifier of its own under the context's
// root modifier.
//
// With a tracking speed the look-at point chases the target only outside a
// dead zone of the screen; a target at or behind the eye counts as outside.
// Following places the eye at the target point plus the follow offset.
class oCCameraGameObject : public oICameraInterfaceGo
{
    oMETA_CLASS_DECLARE(oCCameraGameObject);

public:
    static constexpr std::uint32_t ClassId = 0x0000164E;
    static constexpr std::uint32_t VersionMinor = 19;
    static constexpr std::int32_t ApplyPriority = 60;
    static constexpr std::uint32_t LightsOnCount = 8;
    static constexpr std::uint32_t LightsOffCount = 4;

    oMETA_CLASS_VIRTUALS() static void RegisterMembers(oCMetaClass* a_pClass);

    oCCameraGameObject();
    ~oCCameraGameObject() override;

    // Versions up to 4 embed an object of a class this engine does not keep:
    // they are refused (the camera keeps its values).
    bool Serialize(oISerializer& a_rSerializer) override;

    void GameRegister() override;
    void OnPostGameRegister() override;
    void GameStart() override;
    void GameStop() override;
    void GameUnregister() override;
    void CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport) override;
    // With either of the options' first two flags or the camera debug flag
    // on: the class marker at the position and, when visible, the 16:9
    // frustum towards the fixed target point, rolled. While the scene runs
    // a camera computed within the last 0.2 s of scene time is drawn in the
    // options' colour from 1 % of the distance to the target point to that
    // distance, any other in blue as a small gizmo (0.2 to 1); while it does
    // not run, in the options' colour, full when either flag is set.
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions) override;

    const oCVec3& GetPosition() const override { return m_v3Position; }
    void SetPosition(const oCVec3& a_rPosition) override { m_v3Position = a_rPosition; }
    const oCVec3& GetCurrentPosition() const { return m_v3Position; }
    void SetCurrentPosition(const oCVec3& a_rPosition) { m_v3Position = a_rPosition; }

    void ComputeCameraParams(oCCamera& a_rCamera) override;
    void SetCameraActive(bool a_bActive) override;
    // The camera was computed in this frame.
    bool Sc_GetCameraIsActive() const;
    // The per-frame work of the apply step.
    void _ApplyToGameCamera(const oSTime& a_rTime);

    // The look-at point without smoothing: the target's position with the
    // offset, or the fixed target point.
    oCVec3 GetTargetPoint() const;
    const oCVec3& GetSmoothedLookAt() const { return m_v3Smoothed; }
    bool IsActive() const { return m_bActive; }
    bool IsApplied() const { return m_bApplied; }
    oCPositionCameraModifier& GetModifier() { return m_oModifier; }

    oCTGoPtrImpl<oCGameObject> m_pTarget;
    bool m_bSwitchAllLightsOff = false;
    oCTGoPtrImpl<oCBaseLightGo> m_apLightsOn[LightsOnCount];
    oCTGoPtrImpl<oCBaseLightGo> m_apLightsOff[LightsOffCount];
    float m_fNear = 0.1f;
    float m_fFar = 5000.0f;
    float m_fFieldOfView = 70.0f; // degrees
    float m_fRoll = 0.0f;         // radians
    oCVec3 m_v3Position{0.0f, 0.0f, 0.0f};
    oCVec3 m_v3TargetPoint{0.0f, 0.0f, 0.0f};
    oCVec3 m_v3TargetOffset{0.0f, 0.0f, 0.0f};
    float m_afDeadZone[2] = {0.2f, 0.2f};
    float m_afFogColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_fFogStart = 10.0f;
    float m_fFogEnd = 100.0f;
    bool m_bFogEnabled = false;
    bool m_bApplyToGameCamera = false;
    bool m_bFollowTarget = false;
    std::int32_t m_iOffsetMode = oECameraGoOffsetMode::World;
    float m_fTrackingSpeed = 0.0f; // per second
    float m_fSpare = 0.0f;
    oCVec3 m_v3FollowOffset{1.0f, 1.0f, 1.0f};
    bool m_bDirect = true;

    // As on activation: every light off (or the four listed ones), then the
    // eight listed ones on; lights that ignore cameras are left alone.
    void SwitchLights();

private:
    void Apply();
    void Unapply();
    oCGameObject* GetResolvedTarget() const { return m_pTarget.GetTarget(); }

    oCCameraSceneContext* m_pContext = nullptr;
    bool m_bActive = false;
    bool m_bApplied = false;
    float m_fLastCompute = -1.0f;
    oCVec3 m_v3Smoothed{0.0f, 0.0f, 0.0f};
    oCPositionCameraModifier m_oModifier;
};

// The up of a camera looking along a_v3Forward (not normalised) rolled by
// a_fRoll radians: the world up for a roll of 0; otherwise the true up of
// the view turned about it. A view shorter than the square root of 3e-6
// looks along (0, 0, 1).
oCVec3 oCameraRollUp(const oCVec3& a_v3Forward, float a_fRoll);
