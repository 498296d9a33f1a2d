#pragma once

#include "Kernel/Math/oCVec2.h"
#include "Engine/Camera/Objects/Modifiers/oCPositionCameraModifier.h"
#include "Engine/Input/oSVirtualStickKeys.h"
#include "Engine/World/GameObjects/Periphery/oCPosRotGo.h"
#include "Engine/World/GameObjects/Pointers/oCTGoPtr.h"

#include <cstdint>

class oCCameraSceneContext;

// A simple follow camera placed in a level. Never selected by stagings:
// while started it owns a position modifier under the root of the scene's
// camera modifier tree and writes into it every frame (step priority 40) an
// eye and a look-at point from its target: offsets in the target's frame, a
// free look from a pad stick (or a manual orientation the player turns until
// the target moves 0.2 or turns pi/8), a ground probe that keeps the eye 1
// above the ground and an obstacle probe that lifts the view, exponential
// smoothing (each step at most the whole way), a fade of the modifier's
// weight with the object's visibility, and optionally the audio listener at
// the eye. A scene with no camera context gets no modifier.
class oCBasicCamGo : public oCPosRotGo
{
    oMETA_CLASS_DECLARE(oCBasicCamGo);

public:
    static constexpr std::uint32_t ClassId = 0x027C4F30;
    static constexpr std::uint32_t VersionMinor = 6;
    static constexpr std::int32_t UpdatePriority = 40;

    oMETA_CLASS_VIRTUALS() static void RegisterMembers(oCMetaClass* a_pClass);

    oCBasicCamGo();
    ~oCBasicCamGo() override;

    // After the placed object: offsets, rates, amplitudes, target (0), then
    // by version the field of view (1), the left-stick flag (2), manual
    // orientation (3), fade-out time, collision flag and target radius (4),
    // the fade rate (5), the listener flag (6). A failed read leaves these
    // as they were.
    bool Serialize(oISerializer& a_rSerializer) override;
    void GameRegister() override;
    void GameUnregister() override;
    void GameStart() override;
    void GameStop() override;
    // Hidden while the scene runs: the modifier's weight drops to 0 at once.
    void SetVisible(bool a_bVisible) override;
    // A cube of side 1 round the placement.
    void GetBounds(oCBox3& a_rOut) const override;

    const oCVec3& GetCurrentPosition() const { return m_v3CurrentPosition; }
    const oCQuaternion& GetCurrentRotation() const { return m_qCurrentRotation; }
    oCPositionCameraModifier& GetModifier() { return m_oModifier; }
    float GetYaw() const { return m_fYaw; }
    float GetPitch() const { return m_fPitch; }
    bool IsManual() const { return m_bManual; }
    float GetFadeTimer() const { return m_fFadeTimer; }
    float GetObstacleOffset() const { return m_fObstacleOffset; }

    // The per-frame work (the schedule step's).
    void _GameUpdate(const oSTime& a_rTime);

    oCTGoPtrImpl<oCGameObject> m_pTarget;
    float m_fTargetRadius = 1.5f;
    oCVec3 m_v3CamPosOffset{0.0f, 0.0f, 0.0f};
    oCVec3 m_v3CamTgtOffset{0.0f, 0.0f, 0.0f};
    float m_fCamPosSmooth = 0.0f;                // per second; 0: none
    float m_fCamTgtSmooth = 0.0f;                // per second; 0: none
    float m_fSmoothIntensity = 0.0f;             // per second; 0: a cut
    float m_fCamHeightFov = 70.0f;               // degrees
    float m_fFreeLookSmooth = 0.0f;              // per second; 0: none
    oCVec2 m_v2FreeLookTgtAmplitude{0.0f, 0.0f}; // radians
    oCVec2 m_v2FreeLookPosAmplitude{0.0f, 0.0f}; // radians
    bool m_bEnableManualOrientation = false;
    float m_fManualOrientationFadeOutTime = 1.5f; // seconds
    bool m_bMoveWithLeftPad = false;
    bool m_bAssignAudioListener = true;
    bool m_bUsePhysicCollision = true;
    // The main pad's stick (tests drive it through its override).
    oSVirtualStickKeys m_oStick;

private:
    void LeaveTree();

    oCVec3 m_v3CurrentPosition{0.0f, 0.0f, 0.0f};
    oCQuaternion m_qCurrentRotation;
    float m_fYaw = 0.0f;
    float m_fPitch = 0.0f;
    bool m_bManual = false;
    oCVec3 m_v3SavedPosition{0.0f, 0.0f, 0.0f};
    oCQuaternion m_qSavedRotation;
    float m_fFadeTimer = 0.0f;
    float m_fVisibility = 0.0f;
    float m_fObstacleOffset = 0.0f;
    bool m_bScheduled = false;
    oCPositionCameraModifier m_oModifier;
};
