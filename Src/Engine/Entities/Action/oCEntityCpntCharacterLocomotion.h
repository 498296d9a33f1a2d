#pragma once

#include "Engine/Entities/Visual/oCEntityCpnt3dGraphicObject.h"
#include "Engine/Entities/oCBudgetQueue.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntityCpntValueListener.h"
#include "Engine/Entities/oCEntityCpntValuePicker.h"
#include "Engine/Entities/oCEntityModifiers.h"
#include "Engine/Entities/oCSteeringAngle.h"
#include "Engine/Entities/oCSteeringAngleSettings.h"
#include "Engine/Game/oCTStateObject.h"

#include <cstdint>

// The yaw of a horizontal direction: atan2(x, z), or +/-pi/2 by the sign
// of x when |z| is below 0.000001.
float oEntityYawOf(const oCVec3& a_v3Direction);
// (sin yaw, 0, cos yaw).
oCVec3 oEntityYawDirection(float a_fYaw);
// The entity's forward axis: its orientation applied to (0, 0, 1).
oCVec3 oEntityForwardAxis(const oCQuaternion& a_qOrientation);

// The settings of a character locomotion (class 0x0F9F5038, "Character
// Locomotion", filed under Move): the speeds, acceleration and turning
// speed, the facing's turn settings, whether the facing follows the
// movement or a look-at direction, the steering input and its two
// thresholds, the animation speeds, the components active while idle and
// while moving, the graphic object whose uniform scale divides the
// animation rate, and whether turns take their place in the scene
// context's budget queue. Sort priority 300.
//
// Stored form (no member names), after the base part, V the file's
// version: up to 8 four floats, the old constants of the minimum speed,
// maximum speed, turning speed and acceleration (in that order); the
// steering picker (from 1), the look-at picker (2), the strafe flag (3),
// the orient-with-speed flag (7); both thresholds and the turn settings;
// up to 9 the old animation speeds as floats (the slow one from 6, else
// 5; then the fast one); from 10 both animation-speed pickers; up to 3 six
// obsolete component pickers, dropped; from 5 the graphic object, idle
// and move links; the slicing flag; the use-look-at picker (8); from 9 the
// four speed pickers (minimum, maximum, acceleration, turning). Objects
// stored as "oCEntityCpntCharacterMoveSettings" load as this class.
class oCEntityCpntCharacterLocomotionSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntCharacterLocomotionSettings);

public:
    static constexpr std::uint32_t ClassId = 0x0F9F5038;
    static constexpr std::uint16_t VersionMinor = 10;
    static constexpr const char* OldClassName = "oCEntityCpntCharacterMoveSettings";

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntCharacterLocomotionSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    bool FixupClassName(oSClassRenameContext& a_rContext) override;
    std::int32_t GetSortPriority() const override { return 300; }
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;

    // Floats, 1 each.
    oCEntityCpntValuePicker m_oMinMoveSpeed;
    oCEntityCpntValuePicker m_oMaxMoveSpeed;
    oCEntityCpntValuePicker m_oMoveAcceleration;
    // Radians per second per unit of lateral input.
    oCEntityCpntValuePicker m_oMoveTurningSpeed;
    oCSteeringAngleSettings m_oTurnSettings;
    bool m_bOrientWithSpeed = true;
    bool m_bStrafe = false;
    // Bool true: the look-at direction (Vec3, world) is read.
    oCEntityCpntValuePicker m_oUseLookAtValuePicker;
    oCEntityCpntValuePicker m_oLookAtValuePicker;
    // Vec3, world; its length is how strongly it is pushed.
    oCEntityCpntValuePicker m_oSteeringValuePicker;
    // Forward input at or above which idle starts moving, and below which
    // moving may stop.
    float m_fStaticToMoveSteering = 0.5f;
    float m_fMoveToStaticSteering = -0.5f;
    // Floats, 5 each: the speeds at which the slow and the normal move
    // animations play at rate 1.
    oCEntityCpntValuePicker m_oSlowMoveAnimSpeed;
    oCEntityCpntValuePicker m_oFastMoveAnimSpeed;
    // A graphic object component, optional.
    oCEntityCpntPicker m_oGraphicObject;
    oCEntityCpntPicker m_oLinkToIdleState;
    oCEntityCpntPicker m_oLinkToMoveState;
    bool m_bSliceVerticalRaycast = false;
};

// The runtime (class 0x0F9F53E4): a state object with an idle and a moving
// state. While active it lays its move vector on the entity's velocity
// holder as a permanent modifier, steps at priority 700 of the step phase,
// sets the entity's orientation from its steering angle, takes the
// entity's impulses (added to the move vector; moving from then on) and
// teleports (speed 0, heading from the new orientation), and publishes
// the minimum and maximum speeds at activation and whenever they change.
//
// Each step reads the steering input s against the move vector v: with a
// move vector, forward = s . v/|v| and lateral = (v.x s.z - v.z s.x)/|v|;
// without, forward = |(s.x, s.z)| and lateral 0. A non-zero look-at
// direction (while it is read) gives the target yaw. Then the state's
// update runs, and both inputs are back to 0.
//
// Idle: speed and move vector 0, move angle 0, the idle link active; the
// facing follows the target yaw; a forward input at the start threshold
// turns to the input and starts moving at the minimum speed. Moving: the
// move link active; the move vector's yaw turns by lateral x turning speed
// x dt, the speed ramps by acceleration x forward x dt within [minimum,
// maximum], the facing follows the look-at (strafing) or the movement;
// the speed ratio F and the animation rate speed / H / K are published (H
// the animation speed between slow and normal by F, K the linked graphic
// object's stored uniform scale, 1 without one; a rate whose divisor is 0
// is published as 0). Below the stop threshold at the minimum speed it is
// idle again; leaving publishes rate 1 and ratio 0.
class oCEntityCpntCharacterLocomotion : public oIEntityCpnt,
                                        public oCTStateObject<oCEntityCpntCharacterLocomotion, const oSTime&, 0>
{
    oMETA_CLASS_DECLARE(oCEntityCpntCharacterLocomotion);

public:
    static constexpr std::uint32_t ClassId = 0x0F9F53E4;
    static constexpr std::uint32_t MinSpeedOutputId = 0x0FADA4BA;
    static constexpr std::uint32_t MaxSpeedOutputId = 0x0FADA4BB;
    static constexpr std::uint32_t MoveAngleOutputId = 0x0FADA4BC;
    static constexpr std::uint32_t AnimRateOutputId = 0x0FADA4BD;
    static constexpr std::uint32_t SpeedRatioOutputId = 0x0FADA4BE;
    static constexpr std::int32_t StepPriority = 700;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntCharacterLocomotion(const oCEntityCpntCharacterLocomotionSettings* a_pSettings);
    ~oCEntityCpntCharacterLocomotion() override;

    oCEntityCpntOutput* GetOutput(std::uint32_t a_uId) override;

    // Adds to the move vector and, unless moving already, starts moving.
    void AddMove(const oCVec3& a_v3Move);
    // The steering angle's heading and target from the orientation's yaw,
    // its speed and the move speed 0.
    void ResetHeading(const oCQuaternion& a_qOrientation);
    // The velocity's part along the right of the move vector, and along
    // it (the horizontal length without a move vector).
    float GetLateralSpeed(const oCVec3& a_v3Velocity) const;
    float GetForwardSpeed(const oCVec3& a_v3Velocity) const;
    // With budgeted turns and a ready entry, the turn is used; otherwise
    // nothing unless forced. Then the entry goes to the end of its queue.
    void EndTurn(bool a_bForced);

    // The step: inputs, then the current state's update.
    void Step(const oSTime& a_rTime);
    void _StateIdle(std::int32_t a_iEvent, const oSTime& a_rTime);
    void _StateMoving(std::int32_t a_iEvent, const oSTime& a_rTime);
    bool IsIdle() const { return IsInState(&oCEntityCpntCharacterLocomotion::_StateIdle); }
    bool IsMoving() const { return IsInState(&oCEntityCpntCharacterLocomotion::_StateMoving); }

    const oCVec3& GetMoveVector() const { return m_oMove.m_v3Value; }
    const oCEntityVec3Modifier& GetMoveModifier() const { return m_oMove; }
    float GetMoveSpeed() const { return m_fMoveSpeed; }
    const oCSteeringAngle& GetSteeringAngle() const { return m_oSteering; }
    const oCBudgetQueueEntry& GetTurnEntry() const { return m_oTurnEntry; }
    bool HasTarget() const { return m_bHasTarget; }
    oCEntityCpnt3dGraphicObject* GetGraphicObject() const { return m_pGraphicObject; }

    oCEntityCpntOutput m_oMinSpeedOutput;
    oCEntityCpntOutput m_oMaxSpeedOutput;
    oCEntityCpntOutput m_oMoveAngleOutput;
    oCEntityCpntOutput m_oAnimRateOutput;
    oCEntityCpntOutput m_oSpeedRatioOutput;

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;
    void OnStepUpdate(const oSTime& a_rTime) override { Step(a_rTime); }

private:
    const oCEntityCpntCharacterLocomotionSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntCharacterLocomotionSettings*>(m_pSettings);
    }
    // The inputs' values, taken from the listeners when bound and at each
    // change they hear.
    struct oSInputs
    {
        float m_fMinSpeed = 1.0f;
        float m_fMaxSpeed = 1.0f;
        float m_fAcceleration = 1.0f;
        float m_fTurningSpeed = 1.0f;
        float m_fSlowAnimSpeed = 5.0f;
        float m_fFastAnimSpeed = 5.0f;
        bool m_bUseLookAt = true;
        oCVec3 m_v3LookAt;
        oCVec3 m_v3Steering;
    };
    void TakeInputs();
    static void OnInputChanged(void* a_pThis, const oCEntityValueUnion& a_rValue);
    static void OnSpeedChanged(void* a_pThis, const oCEntityValueUnion& a_rValue);
    static void OnImpulse(void* a_pThis, const oCVec3& a_rImpulse, const oCVec3& a_rOrigin);
    static void OnTeleport(void* a_pThis, oCEntity& a_rEntity);
    // The signed angle from the facing to the move vector while strafing,
    // else 0.
    float MoveAngle() const;
    // False when the entity's rotation listeners destroyed the component.
    [[nodiscard]] bool FaceHeading(float a_fDelta);

    // What a step reads stands together, ahead of the listeners.
    oCEntityVec3Modifier m_oMove;
    oCSteeringAngle m_oSteering;
    oSInputs m_oInputs;
    float m_fForwardInput = 0.0f;
    float m_fLateralInput = 0.0f;
    float m_fMoveSpeed = 0.0f;
    float m_fTargetYaw = 0.0f;
    bool m_bHasTarget = false;
    // While active: the speeds go to their outputs as they change.
    bool m_bRouteSpeeds = false;
    oCEntity* m_pListened = nullptr;
    oCEntityCpnt3dGraphicObject* m_pGraphicObject = nullptr;
    oIEntityCpnt* m_pIdleLink = nullptr;
    oIEntityCpnt* m_pMoveLink = nullptr;
    oCEntityCpntValueListener m_oMinMoveSpeed;
    oCEntityCpntValueListener m_oMaxMoveSpeed;
    oCEntityCpntValueListener m_oMoveAcceleration;
    oCEntityCpntValueListener m_oMoveTurningSpeed;
    oCEntityCpntValueListener m_oUseLookAt;
    oCEntityCpntValueListener m_oLookAt;
    oCEntityCpntValueListener m_oSteeringInput;
    oCEntityCpntValueListener m_oSlowMoveAnimSpeed;
    oCEntityCpntValueListener m_oFastMoveAnimSpeed;
    oCBudgetQueueEntry m_oTurnEntry;
};
