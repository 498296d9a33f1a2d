/*
 * Moves a character by steering: it keeps a move vector registered among the entity's velocity
 * modifiers and turns the entity towards a heading. Listeners copy the picked values into one
 * input set when any of them changes. Step splits the steering into parts along and across the
 * current move, finds the yaw to face, and runs the current state. Idle waits for enough steering
 * and then seeds the move; moving turns and accelerates it, publishes the angle, rate and ratio
 * outputs, and returns to idle at low input and minimum speed.
 */
#include "Engine/Entities/oCEntityCpntCharacterLocomotion.h"

#include "Common/Reflection/oCMetaClassCategory.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntCharacterLocomotionSettings,
                            oCEntityCpntCharacterLocomotionSettings::ClassId, oIEntityCpntSettings,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntCharacterLocomotion, oCEntityCpntCharacterLocomotion::ClassId, oIEntityCpnt,
                            oEMetaRoute::Virtual)

float oEntityYawOf(const oCVec3& a_v3Direction)
{
    // With Z near 0 only the sign of X decides: (1, 0, 0) gives a quarter turn and (-1, 0, 0)
    // minus a quarter turn. A zero vector also gives a quarter turn, so callers for whom zero
    // means "no direction" must test the length first.
    if (std::fabs(a_v3Direction.m_fZ) < 0.000001f)
        return a_v3Direction.m_fX >= 0.0f ? oSteeringPi * 0.5f : -oSteeringPi * 0.5f;
    // Yaw is measured from +Z towards +X, hence X as the first argument: (0, 0, 1) gives 0 and (1,
    // 0, 1) an eighth of a turn.
    return std::atan2(a_v3Direction.m_fX, a_v3Direction.m_fZ);
}

// Undoes oEntityYawOf for horizontal unit directions: yaw 0 gives (0, 0, 1).
oCVec3 oEntityYawDirection(float a_fYaw) { return oCVec3(std::sin(a_fYaw), 0.0f, std::cos(a_fYaw)); }

oCVec3 oEntityForwardAxis(const oCQuaternion& a_q)
{
    // This is +Z rotated by the quaternion, written out in full; it holds for unit quaternions.
    // The identity gives (0, 0, 1).
    return oCVec3(2.0f * (a_q.m_fX * a_q.m_fZ + a_q.m_fY * a_q.m_fW), 2.0f * (a_q.m_fY * a_q.m_fZ - a_q.m_fX * a_q.m_fW),
                  1.0f - 2.0f * (a_q.m_fX * a_q.m_fX + a_q.m_fY * a_q.m_fY));
}

namespace
{
// The signed angle from one horizontal direction to another.
float oSignedYawAngle(const oCVec3& a_v3From, const oCVec3& a_v3To)
{
    // The difference of two wrapped yaws can exceed half a turn, hence the outer wrap: from 170 to
    // -170 degrees the plain difference is -340, the same turn as 20.
    return oWrapSteeringAngle(oWrapSteeringAngle(oEntityYawOf(a_v3To)) - oWrapSteeringAngle(oEntityYawOf(a_v3From)));
}
} // namespace

void oCEntityCpntCharacterLocomotionSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetMoveMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Character Locomotion"));
    a_pClass->SetVersion(1, 10);
}

oCEntityCpntCharacterLocomotionSettings::oCEntityCpntCharacterLocomotionSettings()
    : m_oMinMoveSpeed(this), m_oMaxMoveSpeed(this), m_oMoveAcceleration(this), m_oMoveTurningSpeed(this),
      m_oUseLookAtValuePicker(this), m_oLookAtValuePicker(this), m_oSteeringValuePicker(this),
      m_oSlowMoveAnimSpeed(this), m_oFastMoveAnimSpeed(this), m_oLinkToIdleState(this), m_oLinkToMoveState(this)
{
    for (oCEntityCpntValuePicker* p : {&m_oMinMoveSpeed, &m_oMaxMoveSpeed, &m_oMoveAcceleration, &m_oMoveTurningSpeed})
        p->m_oDefaultValue.SetFloat(1.0f);
    // Look-at is on by default but its vector is zero, which Step takes as no target, so nothing
    // is faced until a value is supplied.
    m_oUseLookAtValuePicker.m_oDefaultValue.SetBool(true);
    m_oLookAtValuePicker.m_oDefaultValue.SetVec3(oCVec3());
    m_oSteeringValuePicker.m_oDefaultValue.SetVec3(oCVec3());
    // Equal slow and fast speeds make the blend in _StateMoving give 5 at any speed ratio.
    m_oSlowMoveAnimSpeed.m_oDefaultValue.SetFloat(5.0f);
    m_oFastMoveAnimSpeed.m_oDefaultValue.SetFloat(5.0f);
}

oIMetaClass* oCEntityCpntCharacterLocomotionSettings::GetCpntMetaClass() const
{
    return oCEntityCpntCharacterLocomotion::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntCharacterLocomotionSettings::CreateCpnt() const
{
    return new oCEntityCpntCharacterLocomotion(this);
}

void oCEntityCpntCharacterLocomotionSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    // A value picker added to the settings must join this list and the one in ClearOwner, or its
    // references are neither resolved nor released.
    for (oCEntityCpntValuePicker* p :
         {&m_oMinMoveSpeed, &m_oMaxMoveSpeed, &m_oMoveAcceleration, &m_oMoveTurningSpeed, &m_oUseLookAtValuePicker,
          &m_oLookAtValuePicker, &m_oSteeringValuePicker, &m_oSlowMoveAnimSpeed, &m_oFastMoveAnimSpeed})
        p->ResolveRefs();
}

void oCEntityCpntCharacterLocomotionSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    for (oCEntityCpntValuePicker* p :
         {&m_oMinMoveSpeed, &m_oMaxMoveSpeed, &m_oMoveAcceleration, &m_oMoveTurningSpeed, &m_oUseLookAtValuePicker,
          &m_oLookAtValuePicker, &m_oSteeringValuePicker, &m_oSlowMoveAnimSpeed, &m_oFastMoveAnimSpeed})
        p->ReleaseRefs();
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

// --- runtime -----------------------------------------------------------------

oCEntityCpntCharacterLocomotion::oCEntityCpntCharacterLocomotion(
    const oCEntityCpntCharacterLocomotionSettings* a_pSettings)
    : oIEntityCpnt(a_pSettings), m_oSteering(&a_pSettings->m_oTurnSettings)
{
}

oCEntityCpntCharacterLocomotion::~oCEntityCpntCharacterLocomotion()
{
    // The queue was given the address of this member, so the entry must leave it before the memory
    // goes.
    if (oCBudgetQueue* pQueue = m_oTurnEntry.GetQueue())
        pQueue->Remove(&m_oTurnEntry);
}

oCEntityCpntOutput* oCEntityCpntCharacterLocomotion::GetOutput(std::uint32_t a_uId)
{
    switch (a_uId)
    {
    case MoveAngleOutputId:
        return &m_oMoveAngleOutput;
    case AnimRateOutputId:
        return &m_oAnimRateOutput;
    case SpeedRatioOutputId:
        return &m_oSpeedRatioOutput;
    default:
        return oIEntityCpnt::GetOutput(a_uId);
    }
}

void oCEntityCpntCharacterLocomotion::_ResolveLinks()
{
    const oCEntityCpntCharacterLocomotionSettings& r = Settings();
    m_oMinMoveSpeed.Bind(m_pEntity, r.m_oMinMoveSpeed);
    m_oMaxMoveSpeed.Bind(m_pEntity, r.m_oMaxMoveSpeed);
    m_oMoveAcceleration.Bind(m_pEntity, r.m_oMoveAcceleration);
    m_oMoveTurningSpeed.Bind(m_pEntity, r.m_oMoveTurningSpeed);
    m_oUseLookAt.Bind(m_pEntity, r.m_oUseLookAtValuePicker);
    m_oLookAt.Bind(m_pEntity, r.m_oLookAtValuePicker);
    m_oSteeringInput.Bind(m_pEntity, r.m_oSteeringValuePicker);
    m_oSlowMoveAnimSpeed.Bind(m_pEntity, r.m_oSlowMoveAnimSpeed);
    m_oFastMoveAnimSpeed.Bind(m_pEntity, r.m_oFastMoveAnimSpeed);
    m_pIdleLink = r.m_oLinkToIdleState.Resolve(m_pEntity);
    m_pMoveLink = r.m_oLinkToMoveState.Resolve(m_pEntity);
    // Handlers are set once all listeners are bound, so a callback reads a complete set. The
    // TakeInputs call after the loop fills the copies even if no value ever changes.
    for (oCEntityCpntValueListener* p : {&m_oMinMoveSpeed, &m_oMaxMoveSpeed, &m_oMoveAcceleration, &m_oMoveTurningSpeed,
                                         &m_oUseLookAt, &m_oLookAt, &m_oSteeringInput, &m_oSlowMoveAnimSpeed,
                                         &m_oFastMoveAnimSpeed})
        p->SetHandler(this, &OnInputChanged);
    TakeInputs();
}

void oCEntityCpntCharacterLocomotion::OnInputChanged(void* a_pThis, const oCEntityValueUnion&)
{
    // The changed value is ignored: any change reloads the whole set.
    static_cast<oCEntityCpntCharacterLocomotion*>(a_pThis)->TakeInputs();
}

void oCEntityCpntCharacterLocomotion::TakeInputs()
{
    m_oInputs.m_fMinSpeed = m_oMinMoveSpeed.GetFloat();
    m_oInputs.m_fMaxSpeed = m_oMaxMoveSpeed.GetFloat();
    m_oInputs.m_fAcceleration = m_oMoveAcceleration.GetFloat();
    m_oInputs.m_fTurningSpeed = m_oMoveTurningSpeed.GetFloat();
    m_oInputs.m_fSlowAnimSpeed = m_oSlowMoveAnimSpeed.GetFloat();
    m_oInputs.m_fFastAnimSpeed = m_oFastMoveAnimSpeed.GetFloat();
    m_oInputs.m_bUseLookAt = m_oUseLookAt.GetBool();
    m_oInputs.m_v3LookAt = m_oLookAt.GetValue().AsVec3();
    m_oInputs.m_v3Steering = m_oSteeringInput.GetValue().AsVec3();
}

void oCEntityCpntCharacterLocomotion::_UnresolveLinks()
{
    for (oCEntityCpntValueListener* p : {&m_oMinMoveSpeed, &m_oMaxMoveSpeed, &m_oMoveAcceleration, &m_oMoveTurningSpeed,
                                         &m_oUseLookAt, &m_oLookAt, &m_oSteeringInput, &m_oSlowMoveAnimSpeed,
                                         &m_oFastMoveAnimSpeed})
    {
        p->Unbind();
        p->ClearHandler();
    }
    // m_oInputs is not cleared here and keeps the last values taken.
    m_pIdleLink = m_pMoveLink = nullptr;
}

void oCEntityCpntCharacterLocomotion::_OnActivate()
{
    const oSTime& rTime = GetTime();
    if (m_pEntity != nullptr)
    {
        // The modifier is added by address and taken out by the same address in _OnDeactivate; in
        // between, the states only rewrite its vector.
        m_pEntity->GetVelocityModifiers().AddPermanentModifier(&m_oMove);
        // Steering starts from the entity's present yaw, so that the first FaceHeading does not
        // swing it to an old heading.
        ResetHeading(m_pEntity->GetOrientation());
    }
    m_oMoveAngleOutput.PublishFloat(0.0f);
    SetState(rTime, &oCEntityCpntCharacterLocomotion::_StateIdle);
    _RegisterStepUpdate(StepPriority);
    if (Settings().m_bSliceVerticalRaycast && m_pEntity != nullptr && m_pEntity->m_pSceneContext != nullptr)
        m_pEntity->m_pSceneContext->GetBudgetQueue().Add(&m_oTurnEntry);
}

void oCEntityCpntCharacterLocomotion::_OnDeactivate()
{
    // The state is left while the links are still in place, so that its leave event can deactivate
    // the linked component.
    ExitState(GetTime());
    _UnregisterStepUpdate();
    if (oCBudgetQueue* pQueue = m_oTurnEntry.GetQueue())
        pQueue->Remove(&m_oTurnEntry);
    if (m_pEntity != nullptr)
        m_pEntity->GetVelocityModifiers().RemovePermanentModifier(&m_oMove);
    m_oMove.m_v3Value = oCVec3();
}

void oCEntityCpntCharacterLocomotion::AddMove(const oCVec3& a_v3Move)
{
    // Only the direction of the sum outlasts the next moving step, which rebuilds the vector as
    // heading times m_fMoveSpeed.
    m_oMove.m_v3Value += a_v3Move;
    SetState(GetTime(), &oCEntityCpntCharacterLocomotion::_StateMoving);
}

void oCEntityCpntCharacterLocomotion::ResetHeading(const oCQuaternion& a_q)
{
    // These are the X and Z of oEntityForwardAxis; Y is left out because only the yaw is kept.
    const float fX = 2.0f * (a_q.m_fZ * a_q.m_fX + a_q.m_fW * a_q.m_fY);
    const float fZ = 1.0f - 2.0f * (a_q.m_fX * a_q.m_fX + a_q.m_fY * a_q.m_fY);
    m_oSteering.Reset(oEntityYawOf(oCVec3(fX, 0.0f, fZ)));
    m_fMoveSpeed = 0.0f;
}

float oCEntityCpntCharacterLocomotion::GetLateralSpeed(const oCVec3& a_v3Velocity) const
{
    const oCVec3& d = m_oMove.m_v3Value;
    if (!(d.SquaredLength() > oDegenerateSquaredLength))
        return 0.0f;
    // The sign tells the side: for a move of (0, 0, 2), a velocity of (3, 0, 0) gives -3, so
    // motion towards +X counts as negative there.
    return (a_v3Velocity.m_fX * -d.m_fZ + a_v3Velocity.m_fZ * d.m_fX) / d.Length();
}

float oCEntityCpntCharacterLocomotion::GetForwardSpeed(const oCVec3& a_v3Velocity) const
{
    const oCVec3& d = m_oMove.m_v3Value;
    // Without a move direction, all horizontal speed counts as forward; the negated test also
    // catches NaN.
    if (!(d.SquaredLength() > oDegenerateSquaredLength))
        return a_v3Velocity.LengthXZ();
    return oCVec3::Dot(a_v3Velocity, d) / d.Length();
}

void oCEntityCpntCharacterLocomotion::EndTurn(bool a_bForced)
{
    // A ready entry is consumed and requeued. Otherwise an unforced call changes nothing, and a
    // forced one requeues the entry without consuming it.
    if (Settings().m_bSliceVerticalRaycast && m_oTurnEntry.IsReady())
        m_oTurnEntry.TryConsume();
    else if (!a_bForced)
        return;
    if (m_oTurnEntry.IsLinked())
        m_oTurnEntry.GetQueue()->Requeue(&m_oTurnEntry);
}

void oCEntityCpntCharacterLocomotion::Step(const oSTime& a_rTime)
{
    const oCVec3& v = m_oMove.m_v3Value;
    const oCVec3& s = m_oInputs.m_v3Steering;
    if (v.SquaredLength() > oDegenerateSquaredLength)
    {
        const float fLength = v.Length();
        // A move of (0, 0, 2) with steering (1, 0, 1) gives a forward input of 1 and a lateral
        // input of -1.
        m_fForwardInput = oCVec3::Dot(v, s) / fLength;
        m_fLateralInput = (v.m_fX * s.m_fZ - v.m_fZ * s.m_fX) / fLength;
    }
    else
    {
        // With no move to split against, the whole steering length counts as forward, which lets
        // idle start in any direction.
        m_fForwardInput = s.LengthXZ();
        m_fLateralInput = 0.0f;
    }
    const oCVec3 v3LookAt = m_oInputs.m_bUseLookAt ? m_oInputs.m_v3LookAt : oCVec3();
    // m_fTargetYaw keeps its old value when there is no target, so it may be read only while
    // m_bHasTarget is set.
    m_bHasTarget = v3LookAt.SquaredLength() > 0.0f;
    if (m_bHasTarget)
        m_fTargetYaw = oEntityYawOf(v3LookAt);
    UpdateState(a_rTime);
    // The two inputs are meant for this one state update and read 0 outside it.
    m_fForwardInput = m_fLateralInput = 0.0f;
}

void oCEntityCpntCharacterLocomotion::FaceHeading(float a_fDelta)
{
    // Both states set the steering target before calling this, so that a new target counts in the
    // same step.
    const float fHeading = m_oSteering.Update(a_fDelta);
    if (m_pEntity != nullptr)
        m_pEntity->SetOrientation(oHeadingToQuaternion(fHeading));
}

float oCEntityCpntCharacterLocomotion::MoveAngle() const
{
    if (!Settings().m_bStrafe)
        return 0.0f;
    // The facing is the target yaw if there is one, else the entity's forward axis, else +Z.
    // Facing +Z and moving along +X gives plus a quarter turn.
    const oCVec3 v3Facing = m_bHasTarget ? oEntityYawDirection(m_fTargetYaw)
                            : m_pEntity != nullptr ? oEntityForwardAxis(m_pEntity->GetOrientation())
                                                   : oCVec3(0.0f, 0.0f, 1.0f);
    return oSignedYawAngle(v3Facing, m_oMove.m_v3Value);
}

void oCEntityCpntCharacterLocomotion::_StateIdle(std::int32_t a_iEvent, const oSTime& a_rTime)
{
    switch (a_iEvent)
    {
    case EventEnter:
        m_fMoveSpeed = 0.0f;
        m_oMove.m_v3Value = oCVec3();
        m_oMoveAngleOutput.PublishFloat(0.0f);
        oRequestEntityCpntActivate(m_pIdleLink);
        return;
    case EventLeave:
        oRequestEntityCpntDeactivate(m_pIdleLink);
        return;
    default:
        break;
    }
    // Without a target the steering keeps its last one, so a turn already begun can still finish.
    if (m_bHasTarget)
        m_oSteering.SetTarget(m_fTargetYaw);
    FaceHeading(a_rTime.m_fDelta);
    if (m_fForwardInput >= Settings().m_fStaticToMoveSteering)
    {
        const float fHeading = oEntityYawOf(m_oInputs.m_v3Steering);
        m_oSteering.SetTarget(fHeading);
        // The move is set before SetState because entering _StateMoving may read it for the move
        // angle. With a minimum speed of 0 it is a zero vector, and the heading then comes from
        // the steering target set just above.
        m_oMove.m_v3Value = oEntityYawDirection(fHeading) * m_oInputs.m_fMinSpeed;
        SetState(a_rTime, &oCEntityCpntCharacterLocomotion::_StateMoving);
    }
}

void oCEntityCpntCharacterLocomotion::_StateMoving(std::int32_t a_iEvent, const oSTime& a_rTime)
{
    const oCEntityCpntCharacterLocomotionSettings& rSettings = Settings();
    switch (a_iEvent)
    {
    case EventEnter:
        m_oMoveAngleOutput.PublishFloat(m_bHasTarget ? MoveAngle() : 0.0f);
        // The speed starts at the minimum however the state was reached, also through AddMove with
        // a longer vector.
        m_fMoveSpeed = m_oInputs.m_fMinSpeed;
        oRequestEntityCpntActivate(m_pMoveLink);
        return;
    case EventLeave:
        oRequestEntityCpntDeactivate(m_pMoveLink);
        m_oAnimRateOutput.PublishFloat(1.0f);
        m_oSpeedRatioOutput.PublishFloat(0.0f);
        return;
    default:
        break;
    }
    const float fDelta = a_rTime.m_fDelta;
    const float fMin = m_oInputs.m_fMinSpeed;
    const float fMax = m_oInputs.m_fMaxSpeed;
    m_oMoveAngleOutput.PublishFloat(MoveAngle());

    const oCVec3& v = m_oMove.m_v3Value;
    // A zero vector has no yaw of its own, so the steering target stands in for it.
    float fHeading = v.SquaredLength() > oDegenerateSquaredLength ? oEntityYawOf(v) : m_oSteering.GetTarget();
    // Subtracted because steering towards +X of a +Z move is a negative lateral input, while yaw
    // grows towards +X. Lateral -1, turning speed 2 and a delta of 0.1 add 0.2 radians.
    fHeading -= m_fLateralInput * m_oInputs.m_fTurningSpeed * fDelta;

    // Negative forward input brakes: speed 3, acceleration 10, input -0.5 and a delta of 0.1 give
    // 2.5.
    const float fSpeed = m_fMoveSpeed + m_oInputs.m_fAcceleration * m_fForwardInput * fDelta;
    // The negated comparison sends a NaN speed to the minimum as well.
    m_fMoveSpeed = !(fMin < fSpeed) ? fMin : (fSpeed < fMax ? fSpeed : fMax);
    m_oMove.m_v3Value = oEntityYawDirection(fHeading) * m_fMoveSpeed;

    // A target is faced only when strafing; otherwise the body follows the move if the settings
    // ask for it. If neither applies, the steering target stays as it was.
    if (m_bHasTarget && rSettings.m_bStrafe)
        m_oSteering.SetTarget(m_fTargetYaw);
    else if (rSettings.m_bOrientWithSpeed)
        m_oSteering.SetTarget(fHeading);
    FaceHeading(fDelta);

    const float fSlow = m_oInputs.m_fSlowAnimSpeed;
    float fRatio = 1.0f;
    float fAnimSpeed = fSlow;
    // An empty speed range would mean dividing by about 0, so the ratio stays 1 with the slow
    // speed. For a range of 2 to 6, speed 3 gives a ratio of 0.25; slow 4 and fast 8 then blend to
    // 5, and the rate is 0.6.
    if (fMax - fMin > 0.0000001f)
    {
        fRatio = (m_fMoveSpeed - fMin) / (fMax - fMin);
        fAnimSpeed = (1.0f - fRatio) * fSlow + fRatio * m_oInputs.m_fFastAnimSpeed;
    }
    m_oSpeedRatioOutput.PublishFloat(fRatio);
    // No animation is bound yet: its play rate is 1.
    constexpr float fPlayRate = 1.0f;
    // An animation speed of 0 publishes a rate of 0 instead of dividing by it.
    m_oAnimRateOutput.PublishFloat(fAnimSpeed != 0.0f && fPlayRate != 0.0f ? m_fMoveSpeed / fAnimSpeed / fPlayRate
                                                                           : 0.0f);

    // Both must hold: above the minimum speed the character keeps moving however small the input.
    // The test comes last so that the rate of 1 and ratio of 0 from the leave event replace the
    // values just published.
    if (m_fForwardInput < rSettings.m_fMoveToStaticSteering && m_fMoveSpeed <= fMin)
        SetState(a_rTime, &oCEntityCpntCharacterLocomotion::_StateIdle);
}
