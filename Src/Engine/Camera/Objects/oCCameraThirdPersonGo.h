#pragma once

#include "Kernel/Math/oCControlPointCurve.h"
#include "Engine/Camera/Objects/oICameraInterfaceGo.h"
#include "Engine/Input/oSVirtualStickKeys.h"
#include "Engine/Physics/oCPhysicFilter.h"
#include "Engine/World/GameObjects/Periphery/oCPosRotGo.h"
#include "Engine/World/GameObjects/Pointers/oCTGoPtr.h"

#include <cstdint>

// The stored settings of the third-person camera, apart from its two
// pointers (a plain value: a refused read puts the old one back).
struct oSThirdPersonCameraSettings
{
    bool m_bUseLookAtTarget = false;
    oCVec3 m_v3PivotOffset{0.0f, 0.0f, 0.0f};  // in the target's frame
    oCVec3 m_v3LookAtOffset{0.0f, 0.0f, 0.0f}; // in the camera's yaw frame
    float m_fFieldOfView = 90.0f;              // degrees
    float m_fMinDistance = 2.0f;
    float m_fMaxDistance = 3.0f;
    oCControlPointCurve m_oDistanceCurve; // distance factor by normalised pitch
    float m_fPositionSmoothTime = 0.5f;   // seconds
    float m_fRotationSmoothTime = 0.15f;
    float m_fYawSpeed = 3.14159265f; // radians per second
    float m_fPitchSpeed = 3.14159265f;
    oCControlPointCurve m_oStickCurve; // stick deflection to turn factor
    float m_fMinPitch = 0.39269908f;   // pi/8
    float m_fMaxPitch = 2.09439510f;   // 2 pi/3
    bool m_bPadControl = false;
    float m_fHorizontalFollow = 0.5f;
    bool m_bSeparateVerticalFollow = false;
    float m_fVerticalFollow = 0.5f;
    bool m_bAutoAlign = false;
    float m_fAutoAlignTime = 3.0f;
    bool m_bAutoAlignAfterIdle = true;
    float m_fAutoAlignIdleDelay = 2.0f;
    bool m_bAutoAlignWhileMoving = false;
    bool m_bAutoPitch = false;
    float m_fAutoPitchAngle = 1.04719755f; // pi/3
    float m_fAutoPitchDeadAngle = 0.0f;
    float m_fAutoPitchTime = 3.0f;
    bool m_bAutoPitchAfterIdle = true;
    float m_fAutoPitchIdleDelay = 2.0f;
    bool m_bAutoPitchWhileMoving = false;
    bool m_bCollision = false;
    float m_fCollisionSmoothTime = 0.05f;
    oCPhysicFilter m_oCollisionFilter;
};

// An orbiting follow camera: it keeps an offset vector from a pivot on its
// target (the target's position plus the pivot offset in the target's
// frame), takes over a share of the pivot's motion each frame, keeps the
// vector's pitch (its angle from the world up, 0 looking straight down)
// within limits and its length on the distance curve, turns it with the
// pad's right stick, may swing itself behind the target and back to a
// preferred pitch once the stick rests, pulls in front of obstacles with a
// physics ray, and smooths its position and rotation. Selected by stagings;
// each activation places it afresh behind and above the target.
//
// Stick turning and the automatic swings run on the engine's unscaled frame
// time, smoothing on the scene's. Every smoothing factor is at most 1, so a
// long frame lands on its goal instead of overshooting. Without a resolved
// target the record passed in is left as it is.
class oCCameraThirdPersonGo : public oCBasicCameraGo, public oSThirdPersonCameraSettings
{
    oMETA_CLASS_DECLARE(oCCameraThirdPersonGo);

public:
    static constexpr std::uint32_t ClassId = 0x13311ABF;
    static constexpr std::uint32_t VersionMinor = 5;

    oMETA_CLASS_VIRTUALS() static void RegisterMembers(oCMetaClass* a_pClass);

    oCCameraThirdPersonGo();

    // After the basic camera: the pointers, offsets, distances, speeds,
    // follow and automatic-swing settings, the collision filter; then, by
    // version, the field of view (1), the two curves (2), the dead angle (4)
    // and the auto-pitch timing (5). Versions up to 2 hold two discarded
    // 32-bit words. A failed read leaves the camera as it was.
    bool Serialize(oISerializer& a_rSerializer) override;

    void GameRegister() override;
    void OnPostGameRegister() override;
    void GameStart() override;
    void GameStop() override;
    void GameUnregister() override;
    // The target's pivot, the desired position, the look point, the view.
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions) override;

    void ComputeCameraParams(oCCamera& a_rCamera) override;
    // Places the camera afresh whatever the value.
    void SetCameraActive(bool a_bActive) override;

    const oCVec3& GetDesiredPosition() const { return m_v3Desired; }
    const oCQuaternion& GetOrbitRotation() const { return m_qOrbit; }
    bool IsAligning() const { return m_bAligning; }
    bool IsPitching() const { return m_bPitching; }
    float GetIdleTime() const { return m_fIdleTime; }
    // The pitch of an offset vector (radians from the world up); a vector
    // too short to have one counts as horizontal.
    static float PitchOf(const oCVec3& a_v3Offset);

    oCTGoPtrImpl<oCPosRotGo> m_pTarget;
    oCTGoPtrImpl<oCPosRotGo> m_pLookAtTarget;

    // The camera stick: the first pad's right stick once started with pad
    // control (tests drive it through its override).
    oSVirtualStickKeys m_oStick;
    bool m_bStickReady = false;

private:
    oCPosRotGo* Target() const { return m_pTarget.Get(); }
    oCVec3 PivotOf(const oCPosRotGo& a_rTarget) const;
    oCVec3 PlacementOffset(const oCPosRotGo& a_rTarget) const;
    oCVec3 LookPoint(const oCPosRotGo& a_rTarget, const oCVec3& a_v3From, const oCVec3& a_v3Pivot) const;
    void YawTurn(oCVec3& a_rv3Offset, float a_fAngle);
    void PitchTurn(oCVec3& a_rv3Offset, float a_fAngle);
    void Place();

    oCVec3 m_v3Desired{0.0f, 0.0f, 0.0f};
    oCQuaternion m_qOrbit;
    bool m_bAligning = false;
    bool m_bPitching = false;
    float m_fIdleTime = 0.0f;
    oCVec3 m_v3LastPivot{0.0f, 0.0f, 0.0f};
};
