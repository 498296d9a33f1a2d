/*
 * Drives a character with a two-state machine, idle and moving, that turns steering and look-at
 * values into a velocity, a facing and animation outputs. Picker changes are copied into
 * m_oInputs, Step splits the steering along and across the current move, and the active state uses
 * both. The velocity lives in m_oMove, which activation registers with the entity as a modifier,
 * while m_oSteering handles the facing separately, so a character can move one way and look
 * another. Links must be resolved before activation. Publishing, link requests and rotation can
 * destroy the component, so liveness is checked before members are used again.
 */
#include "Engine/Entities/Action/oCEntityCpntCharacterLocomotion.h"

#include "Common/Files/oSClassRenameContext.h"
#include "Common/Files/oTSerializeArray.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntCharacterLocomotionSettings,
                            oCEntityCpntCharacterLocomotionSettings::ClassId, oIEntityCpntSettings,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntCharacterLocomotion, oCEntityCpntCharacterLocomotion::ClassId, oIEntityCpnt,
                            oEMetaRoute::Virtual)

float oEntityYawOf(const oCVec3& a_v3Direction)
{
    // Yaw 0 is +z and a quarter turn is +x, so (1, 0, 1) gives pi / 4; y plays no part. A vector
    // with no horizontal part gives +pi / 2 and not 0, so callers that need a real direction test
    // the length first.
    if (std::fabs(a_v3Direction.m_fZ) < 0.000001f)
        return a_v3Direction.m_fX >= 0.0f ? oSteeringPi * 0.5f : -oSteeringPi * 0.5f;
    return std::atan2(a_v3Direction.m_fX, a_v3Direction.m_fZ);
}

// The inverse of oEntityYawOf for horizontal directions. The result has unit length, so
// multiplying it by a speed gives a velocity of that speed.
oCVec3 oEntityYawDirection(float a_fYaw) { return oCVec3(std::sin(a_fYaw), 0.0f, std::cos(a_fYaw)); }

// Rotates the z axis without building a matrix, and needs a unit quaternion. A quarter turn about
// y (y and w about 0.7071) gives (1, 0, 0).
oCVec3 oEntityForwardAxis(const oCQuaternion& a_q)
{
    return oCVec3(2.0f * (a_q.m_fX * a_q.m_fZ + a_q.m_fY * a_q.m_fW), 2.0f * (a_q.m_fY * a_q.m_fZ - a_q.m_fX * a_q.m_fW),
                  1.0f - 2.0f * (a_q.m_fX * a_q.m_fX + a_q.m_fY * a_q.m_fY));
}

namespace
{
// The signed angle from one horizontal direction to another.
float oSignedYawAngle(const oCVec3& a_v3From, const oCVec3& a_v3To)
{
    // The difference has to be wrapped again, because two wrapped angles can lie more than half a
    // turn apart: 170 and -170 degrees differ by 340, although the directions are only 20 degrees
    // apart.
    return oWrapSteeringAngle(oWrapSteeringAngle(oEntityYawOf(a_v3To)) - oWrapSteeringAngle(oEntityYawOf(a_v3From)));
}
} // namespace

void oCEntityCpntCharacterLocomotionSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetMoveMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Character Locomotion"));
    a_pClass->SetVersion(1, VersionMinor);
    // Editor members only: the stored form stays Serialize's, keyless.
    using C = oCEntityCpntCharacterLocomotionSettings;
    using V = oCEntityCpntValuePicker;
    using P = oCEntityCpntPicker;
    oOpenMetaCategory(oSStringRef("Locomotion"));
    oCreateMetaAttribute<V, C>(0, "m_oMinMoveSpeed", oMETA_OFFSETOF(C, m_oMinMoveSpeed));
    oCreateMetaAttribute<V, C>(0, "m_oMaxMoveSpeed", oMETA_OFFSETOF(C, m_oMaxMoveSpeed));
    oCreateMetaAttribute<V, C>(0, "m_oMoveAcceleration", oMETA_OFFSETOF(C, m_oMoveAcceleration));
    oCreateMetaAttribute<V, C>(0, "m_oMoveTurningSpeed", oMETA_OFFSETOF(C, m_oMoveTurningSpeed));
    oCreateMetaAttribute<oCSteeringAngleSettings, C>(0, "m_oTurnSettings", oMETA_OFFSETOF(C, m_oTurnSettings));
    oOpenMetaCategory(oSStringRef("Look At Input"));
    oCreateMetaAttribute<bool, C>(0, "m_bOrientWithSpeed", oMETA_OFFSETOF(C, m_bOrientWithSpeed));
    oCreateMetaAttribute<bool, C>(0, "m_bStrafe", oMETA_OFFSETOF(C, m_bStrafe));
    oCreateMetaAttribute<V, C>(0, "m_oUseLookAtValuePicker", oMETA_OFFSETOF(C, m_oUseLookAtValuePicker));
    oCreateMetaAttribute<V, C>(0, "m_oLookAtValuePicker", oMETA_OFFSETOF(C, m_oLookAtValuePicker));
    oOpenMetaCategory(oSStringRef("Steering Input"));
    oCreateMetaAttribute<V, C>(0, "m_oSteeringValuePicker", oMETA_OFFSETOF(C, m_oSteeringValuePicker));
    oCreateMetaAttribute<float, C>(0, "m_fStaticToMoveSteering", oMETA_OFFSETOF(C, m_fStaticToMoveSteering));
    oCreateMetaAttribute<float, C>(0, "m_fMoveToStaticSteering", oMETA_OFFSETOF(C, m_fMoveToStaticSteering));
    oOpenMetaCategory(oSStringRef("Anims"));
    oCreateMetaAttribute<P, C>(0, "m_oGraphicObject", oMETA_OFFSETOF(C, m_oGraphicObject));
    oCreateMetaAttribute<V, C>(0, "m_oSlowMoveAnimSpeed", oMETA_OFFSETOF(C, m_oSlowMoveAnimSpeed));
    oCreateMetaAttribute<V, C>(0, "m_oFastMoveAnimSpeed", oMETA_OFFSETOF(C, m_oFastMoveAnimSpeed));
    oCreateMetaAttribute<P, C>(0, "m_oLinkToIdleState", oMETA_OFFSETOF(C, m_oLinkToIdleState));
    oCreateMetaAttribute<P, C>(0, "m_oLinkToMoveState", oMETA_OFFSETOF(C, m_oLinkToMoveState));
    oOpenMetaCategory(oSStringRef("Perfs"));
    oCreateMetaAttribute<bool, C>(0, "m_bSliceVerticalRaycast", oMETA_OFFSETOF(C, m_bSliceVerticalRaycast));
}

oCEntityCpntCharacterLocomotionSettings::oCEntityCpntCharacterLocomotionSettings()
    : m_oMinMoveSpeed(this), m_oMaxMoveSpeed(this), m_oMoveAcceleration(this), m_oMoveTurningSpeed(this),
      m_oUseLookAtValuePicker(this), m_oLookAtValuePicker(this), m_oSteeringValuePicker(this),
      m_oSlowMoveAnimSpeed(this), m_oFastMoveAnimSpeed(this),
      m_oGraphicObject(this, oCEntityCpnt3dGraphicObjectSettings::GetStaticMetaClass()), m_oLinkToIdleState(this),
      m_oLinkToMoveState(this)
{
    // Equal minimum and maximum speeds make a fresh component move at a constant speed of 1. The
    // speed ratio is then 1 and, with the slow animation speed of 5 and a scale of 1, the
    // animation rate is 1 / 5 = 0.2.
    for (oCEntityCpntValuePicker* p : {&m_oMinMoveSpeed, &m_oMaxMoveSpeed, &m_oMoveAcceleration, &m_oMoveTurningSpeed})
        p->m_oDefaultValue.SetFloat(1.0f);
    // Look-at is on by default but its vector is zero, which Step takes as having no target, so
    // nothing is looked at until a direction is supplied.
    m_oUseLookAtValuePicker.m_oDefaultValue.SetBool(true);
    m_oLookAtValuePicker.m_oDefaultValue.SetVec3(oCVec3());
    m_oSteeringValuePicker.m_oDefaultValue.SetVec3(oCVec3());
    m_oSlowMoveAnimSpeed.m_oDefaultValue.SetFloat(5.0f);
    m_oFastMoveAnimSpeed.m_oDefaultValue.SetFloat(5.0f);
}

bool oCEntityCpntCharacterLocomotionSettings::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const bool bWriting = s.IsWriting();
    // When reading, the file's own version decides which fields exist and where they sit; when
    // writing it is VersionMinor, and the branches for older layouts are skipped. The order of the
    // reads below is the stored format, so moving one shifts everything after it.
    const std::uint32_t uVersion = bWriting ? VersionMinor : s.GetClassVersion(ClassId).m_uMinor;
    if (!oIEntityCpntSettings::Serialize(s))
        return false;
    if (!bWriting && uVersion <= 8)
    {
        // The plain speeds of older files become the pickers' constants.
        float afSpeeds[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        for (float& f : afSpeeds)
            if (!s.SerializeFloat(&f, nullptr))
                return false;
        // The older layout keeps turning speed before acceleration, the reverse of the picker
        // order at the end of this method. Stored values 2, 6, 3, 8 mean minimum 2, maximum 6,
        // turning speed 3 and acceleration 8.
        m_oMinMoveSpeed.m_oDefaultValue.SetFloat(afSpeeds[0]);
        m_oMaxMoveSpeed.m_oDefaultValue.SetFloat(afSpeeds[1]);
        m_oMoveTurningSpeed.m_oDefaultValue.SetFloat(afSpeeds[2]);
        m_oMoveAcceleration.m_oDefaultValue.SetFloat(afSpeeds[3]);
    }
    if ((uVersion >= 1 && !s.SerializeObject(&m_oSteeringValuePicker, nullptr)) ||
        (uVersion >= 2 && !s.SerializeObject(&m_oLookAtValuePicker, nullptr)) ||
        (uVersion >= 3 && !s.SerializeBool(&m_bStrafe, nullptr)) ||
        (uVersion >= 7 && !s.SerializeBool(&m_bOrientWithSpeed, nullptr)) ||
        !s.SerializeFloat(&m_fStaticToMoveSteering, nullptr) || !s.SerializeFloat(&m_fMoveToStaticSteering, nullptr) ||
        !s.SerializeObject(&m_oTurnSettings, nullptr))
        return false;
    if (!bWriting && uVersion <= 9)
    {
        float fSlow = 5.0f;
        float fFast = 5.0f;
        // Before version 6 there is a single animation speed, and it is taken as the fast one
        // while the slow one stays at 5. A version 4 file holding 7 gives slow 5 and fast 7.
        if ((uVersion >= 6 && !s.SerializeFloat(&fSlow, nullptr)) || !s.SerializeFloat(&fFast, nullptr))
            return false;
        m_oSlowMoveAnimSpeed.m_oDefaultValue.SetFloat(fSlow);
        m_oFastMoveAnimSpeed.m_oDefaultValue.SetFloat(fFast);
    }
    if (uVersion >= 10 &&
        (!s.SerializeObject(&m_oSlowMoveAnimSpeed, nullptr) || !s.SerializeObject(&m_oFastMoveAnimSpeed, nullptr)))
        return false;
    if (!bWriting && uVersion <= 3)
    {
        // Links of a former layout, read and dropped.
        oCEntityCpntPicker aObsolete[6];
        // The six pickers have to be consumed even though they are not kept, or the flag read
        // further down would start in the middle of them. Version 4 has neither these links nor
        // the ones introduced with version 5.
        if (!oTSerializeArray(s, aObsolete, nullptr))
            return false;
    }
    if (uVersion >= 5 &&
        (!s.SerializeObject(&m_oGraphicObject, nullptr) || !s.SerializeObject(&m_oLinkToIdleState, nullptr) ||
         !s.SerializeObject(&m_oLinkToMoveState, nullptr)))
        return false;
    if (!s.SerializeBool(&m_bSliceVerticalRaycast, nullptr))
        return false;
    if (uVersion >= 8 && !s.SerializeObject(&m_oUseLookAtValuePicker, nullptr))
        return false;
    // Up to version 8 the speeds were already read as plain floats near the start, so there is
    // nothing left to read.
    return uVersion < 9 ||
           (s.SerializeObject(&m_oMinMoveSpeed, nullptr) && s.SerializeObject(&m_oMaxMoveSpeed, nullptr) &&
            s.SerializeObject(&m_oMoveAcceleration, nullptr) && s.SerializeObject(&m_oMoveTurningSpeed, nullptr));
}

bool oCEntityCpntCharacterLocomotionSettings::FixupClassName(oSClassRenameContext& a_rContext)
{
    // The alias is tried only when the base class has found no match.
    return oIEntityCpntSettings::FixupClassName(a_rContext) ||
           oSClassAlias{OldClassName, "oCEntityCpntCharacterLocomotionSettings"}.Match(a_rContext);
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
    // Only the value pickers resolve references here; the component pickers are resolved against
    // the live entity in _ResolveLinks. A value picker added to this list also belongs in the one
    // in ClearOwner, so that what is resolved is released.
    oIEntityCpntSettings::SetOwner(a_pOwner);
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

// The budget queue refers to m_oTurnEntry, a member of this object, so the entry must leave the
// queue before its memory goes away, even if the component is destroyed while active.
oCEntityCpntCharacterLocomotion::~oCEntityCpntCharacterLocomotion()
{
    if (oCBudgetQueue* pQueue = m_oTurnEntry.GetQueue())
        pQueue->Remove(&m_oTurnEntry);
}

oCEntityCpntOutput* oCEntityCpntCharacterLocomotion::GetOutput(std::uint32_t a_uId)
{
    switch (a_uId)
    {
    case MinSpeedOutputId:
        return &m_oMinSpeedOutput;
    case MaxSpeedOutputId:
        return &m_oMaxSpeedOutput;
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
    m_pGraphicObject = oResolveEntityCpntPicker<oCEntityCpnt3dGraphicObject>(r.m_oGraphicObject, m_pEntity);
    m_pIdleLink = r.m_oLinkToIdleState.Resolve(m_pEntity);
    m_pMoveLink = r.m_oLinkToMoveState.Resolve(m_pEntity);
    // These changes only refresh m_oInputs. The minimum and maximum speeds get a handler of their
    // own because their changes are also published.
    for (oCEntityCpntValueListener* p : {&m_oMoveAcceleration, &m_oMoveTurningSpeed, &m_oUseLookAt, &m_oLookAt,
                                         &m_oSteeringInput, &m_oSlowMoveAnimSpeed, &m_oFastMoveAnimSpeed})
        p->SetHandler(this, &OnInputChanged);
    m_oMinMoveSpeed.SetHandler(this, &OnSpeedChanged);
    m_oMaxMoveSpeed.SetHandler(this, &OnSpeedChanged);
    // Fills m_oInputs once all the listeners are bound, so that the states have values to work
    // with before any change calls a handler.
    TakeInputs();
}

void oCEntityCpntCharacterLocomotion::OnInputChanged(void* a_pThis, const oCEntityValueUnion&)
{
    static_cast<oCEntityCpntCharacterLocomotion*>(a_pThis)->TakeInputs();
}

// Keeps the old limits, refreshes the inputs, then publishes only what differs: if the minimum
// goes from 1 to 2 and the maximum stays at 6, only the minimum is sent. The inputs are refreshed
// while inactive too, but publishing waits for m_bRouteSpeeds, and _OnActivate sends both limits
// itself.
void oCEntityCpntCharacterLocomotion::OnSpeedChanged(void* a_pThis, const oCEntityValueUnion&)
{
    auto* pThis = static_cast<oCEntityCpntCharacterLocomotion*>(a_pThis);
    const float fMin = pThis->m_oInputs.m_fMinSpeed;
    const float fMax = pThis->m_oInputs.m_fMaxSpeed;
    pThis->TakeInputs();
    if (!pThis->m_bRouteSpeeds)
        return;
    // A receiver may destroy the component.
    if (pThis->m_oInputs.m_fMinSpeed != fMin && !pThis->m_oMinSpeedOutput.PublishFloat(pThis->m_oInputs.m_fMinSpeed))
        return;
    if (pThis->m_oInputs.m_fMaxSpeed != fMax)
        (void)pThis->m_oMaxSpeedOutput.PublishFloat(pThis->m_oInputs.m_fMaxSpeed); // nothing follows
}

// The point of application is ignored: an impulse changes the course but adds no spin.
void oCEntityCpntCharacterLocomotion::OnImpulse(void* a_pThis, const oCVec3& a_rImpulse, const oCVec3&)
{
    static_cast<oCEntityCpntCharacterLocomotion*>(a_pThis)->AddMove(a_rImpulse);
}

void oCEntityCpntCharacterLocomotion::OnTeleport(void* a_pThis, oCEntity& a_rEntity)
{
    static_cast<oCEntityCpntCharacterLocomotion*>(a_pThis)->ResetHeading(a_rEntity.GetOrientation());
}

// The states read picker values through m_oInputs and not from the listeners. A new picker needs a
// line here as well as its bind, handler and unbind.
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
    m_pGraphicObject = nullptr;
    m_pIdleLink = m_pMoveLink = nullptr;
}

void oCEntityCpntCharacterLocomotion::_OnActivate()
{
    const oSTime& rTime = GetTime();
    // m_pListened records the entity that holds the connections, so _OnDeactivate undoes them on
    // that same entity, and the null test prevents connecting twice.
    if (m_pEntity != nullptr && m_pListened == nullptr)
    {
        m_pListened = m_pEntity;
        m_pListened->m_oTeleportListeners.Connect(this, &OnTeleport);
        m_pListened->m_oImpulseListeners.Connect(this, &OnImpulse);
        m_pListened->GetVelocityModifiers().AddPermanentModifier(&m_oMove);
    }
    // Starts the steering from the way the entity faces now, so it does not swing round from a
    // heading left over from an earlier activation.
    if (m_pEntity != nullptr)
        ResetHeading(m_pEntity->GetOrientation());
    m_bHasTarget = false;
    m_bRouteSpeeds = true;
    // Receivers and the idle link may destroy the component.
    if (!m_oMinSpeedOutput.PublishFloat(m_oInputs.m_fMinSpeed) || !m_oMaxSpeedOutput.PublishFloat(m_oInputs.m_fMaxSpeed) ||
        !m_oMoveAngleOutput.PublishFloat(0.0f))
        return;
    const oCLifeGuard oAlive(GetLife());
    // Entering idle clears the velocity and requests the idle link. The step update is registered
    // only afterwards, and only if the component has survived.
    SetState(rTime, &oCEntityCpntCharacterLocomotion::_StateIdle);
    if (!oAlive.IsAlive())
        return;
    _RegisterStepUpdate(StepPriority);
    if (Settings().m_bSliceVerticalRaycast && m_pEntity != nullptr && m_pEntity->m_pSceneContext != nullptr)
        m_pEntity->m_pSceneContext->GetBudgetQueue().Add(&m_oTurnEntry);
}

void oCEntityCpntCharacterLocomotion::_OnDeactivate()
{
    // Updates stop before the state is left, so no step can run while the connections are being
    // taken down.
    _UnregisterStepUpdate();
    ExitState(GetTime());
    m_fForwardInput = m_fLateralInput = 0.0f;
    m_bHasTarget = false;
    if (m_pListened != nullptr)
    {
        m_pListened->m_oTeleportListeners.Disconnect(this, &OnTeleport);
        m_pListened->m_oImpulseListeners.Disconnect(this, &OnImpulse);
        m_pListened->GetVelocityModifiers().RemovePermanentModifier(&m_oMove);
    }
    m_pListened = nullptr;
    m_bRouteSpeeds = false;
    // The modifier is already removed; clearing its value keeps an old velocity from showing up in
    // GetForwardSpeed or GetLateralSpeed.
    m_oMove.m_v3Value = oCVec3();
    if (oCBudgetQueue* pQueue = m_oTurnEntry.GetQueue())
        pQueue->Remove(&m_oTurnEntry);
}

void oCEntityCpntCharacterLocomotion::AddMove(const oCVec3& a_v3Move)
{
    // The next moving step keeps only the direction of this sum and sets the length from
    // m_fMoveSpeed. A move of (0, 0, 1) plus an impulse of (1, 0, 0) gives (1, 0, 1), a heading of
    // pi / 4. From idle the old move is zero, so the impulse alone sets the course.
    m_oMove.m_v3Value += a_v3Move;
    SetState(GetTime(), &oCEntityCpntCharacterLocomotion::_StateMoving);
}

void oCEntityCpntCharacterLocomotion::ResetHeading(const oCQuaternion& a_q)
{
    // The x and z parts of oEntityForwardAxis; a heading needs no y.
    const float fX = 2.0f * (a_q.m_fZ * a_q.m_fX + a_q.m_fW * a_q.m_fY);
    const float fZ = 1.0f - 2.0f * (a_q.m_fX * a_q.m_fX + a_q.m_fY * a_q.m_fY);
    m_oSteering.Reset(oEntityYawOf(oCVec3(fX, 0.0f, fZ)));
    m_fMoveSpeed = 0.0f;
}

// Measures the velocity across the current move, with the same sign as m_fLateralInput: for a move
// along +z, a velocity of (3, 0, 0) gives -3. Without a move there is no side to measure against,
// so the result is 0.
float oCEntityCpntCharacterLocomotion::GetLateralSpeed(const oCVec3& a_v3Velocity) const
{
    const oCVec3& d = m_oMove.m_v3Value;
    if (!(d.SquaredLength() > oDegenerateSquaredLength))
        return 0.0f;
    return (a_v3Velocity.m_fX * -d.m_fZ + a_v3Velocity.m_fZ * d.m_fX) / d.Length();
}

float oCEntityCpntCharacterLocomotion::GetForwardSpeed(const oCVec3& a_v3Velocity) const
{
    const oCVec3& d = m_oMove.m_v3Value;
    // With no move to project onto, the whole horizontal speed counts as forward.
    if (!(d.SquaredLength() > oDegenerateSquaredLength))
        return a_v3Velocity.LengthXZ();
    return oCVec3::Dot(a_v3Velocity, d) / d.Length();
}

void oCEntityCpntCharacterLocomotion::EndTurn(bool a_bForced)
{
    // A ready turn is consumed and then handed back. One that is not ready, or any call while
    // slicing is off, ends here unless it is forced, and a forced end requeues the entry without
    // consuming it.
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
        // Splits the steering into parts along and across the move. A move of (0, 0, 2) with
        // steering (1, 0, 1) gives forward 1 and lateral -1.
        m_fForwardInput = oCVec3::Dot(v, s) / fLength;
        m_fLateralInput = (v.m_fX * s.m_fZ - v.m_fZ * s.m_fX) / fLength;
    }
    else
    {
        // A standing character has no course yet, so the full strength of the steering counts as
        // forward, and it can set off in any direction.
        m_fForwardInput = s.LengthXZ();
        m_fLateralInput = 0.0f;
    }
    const oCVec3 v3LookAt = m_oInputs.m_bUseLookAt ? m_oInputs.m_v3LookAt : oCVec3();
    // A zero look-at vector, or look-at switched off, means no target. m_fTargetYaw then keeps its
    // old value, so it may be read only when m_bHasTarget is set.
    m_bHasTarget = v3LookAt.SquaredLength() > 0.0f;
    if (m_bHasTarget)
        m_fTargetYaw = oEntityYawOf(v3LookAt);
    // The state's outputs, links and the entity's rotation listeners may
    // destroy the component.
    const oCLifeGuard oAlive(GetLife());
    UpdateState(a_rTime);
    // The two inputs hold for one step only. They are cleared only if the component is still
    // alive, as the write would otherwise touch freed memory.
    if (oAlive.IsAlive())
        m_fForwardInput = m_fLateralInput = 0.0f;
}

// Advances the steering towards its target and turns the entity to match. False tells the calling
// state to return at once without touching a member; with no entity the steering still advances
// and the result is true.
bool oCEntityCpntCharacterLocomotion::FaceHeading(float a_fDelta)
{
    const float fHeading = m_oSteering.Update(a_fDelta);
    if (m_pEntity == nullptr)
        return true;
    const oCLifeGuard oAlive(GetLife());
    return m_pEntity->SetOrientation(oHeadingToQuaternion(fHeading)) && oAlive.IsAlive();
}

float oCEntityCpntCharacterLocomotion::MoveAngle() const
{
    if (!Settings().m_bStrafe)
        return 0.0f;
    // The facing is taken from the best source at hand: the look-at target, else the entity's own
    // forward axis, else +z. Facing +z while moving along +x gives an angle of +pi / 2.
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
        if (m_oMoveAngleOutput.PublishFloat(0.0f))
            oRequestEntityCpntActivate(m_pIdleLink);
        return;
    case EventLeave:
        oRequestEntityCpntDeactivate(m_pIdleLink);
        return;
    default:
        break;
    }
    // Without a target the steering keeps the one it had, so a turn already begun can finish while
    // standing.
    if (m_bHasTarget)
        m_oSteering.SetTarget(m_fTargetYaw);
    if (!FaceHeading(a_rTime.m_fDelta))
        return;
    // m_oMove is zero while idle, so the forward input is the length of the steering. Steering
    // (0.6, 0, 0.8) has length 1; if that reaches the threshold and the minimum speed is 2, the
    // character starts with velocity (1.2, 0, 1.6).
    if (m_fForwardInput >= Settings().m_fStaticToMoveSteering)
    {
        const float fHeading = oEntityYawOf(m_oInputs.m_v3Steering);
        m_oSteering.SetTarget(fHeading);
        // Must be set before the change of state, because entering the moving state may compute
        // the move angle from it.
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
        if (!m_oMoveAngleOutput.PublishFloat(m_bHasTarget ? MoveAngle() : 0.0f))
            return;
        // A move starts at the minimum speed whatever the strength of the impulse or steering that
        // began it.
        m_fMoveSpeed = m_oInputs.m_fMinSpeed;
        oRequestEntityCpntActivate(m_pMoveLink);
        return;
    case EventLeave:
    {
        // The move link and the receivers may destroy the component.
        const oCLifeGuard oAlive(GetLife());
        oRequestEntityCpntDeactivate(m_pMoveLink);
        // Puts the animation outputs back to neutral, normal rate and no speed ratio, so that the
        // last moving values do not linger in idle.
        if (oAlive.IsAlive() && m_oAnimRateOutput.PublishFloat(1.0f))
            (void)m_oSpeedRatioOutput.PublishFloat(0.0f); // nothing follows
        return;
    }
    default:
        break;
    }
    const float fDelta = a_rTime.m_fDelta;
    const float fMin = m_oInputs.m_fMinSpeed;
    const float fMax = m_oInputs.m_fMaxSpeed;
    if (!m_oMoveAngleOutput.PublishFloat(MoveAngle()))
        return;

    const oCVec3& v = m_oMove.m_v3Value;
    // The course is read back from the velocity, which lets impulses bend it. When the velocity is
    // too short to have a direction, as with a minimum speed of 0, the steering's target is used
    // instead.
    float fHeading = v.SquaredLength() > oDegenerateSquaredLength ? oEntityYawOf(v) : m_oSteering.GetTarget();
    // Lateral input is negative towards +x when moving along +z, hence the subtraction. An input
    // of -1, a turning speed of 2 and a step of 0.1 turn the heading by +0.2 radians.
    fHeading -= m_fLateralInput * m_oInputs.m_fTurningSpeed * fDelta;

    // Steering against the move gives a negative forward input and slows it: speed 2, acceleration
    // 4, input -0.5 and a step of 0.1 give 1.8. An input of 0 adds nothing. The clamp below also
    // turns a NaN speed into the minimum.
    const float fSpeed = m_fMoveSpeed + m_oInputs.m_fAcceleration * m_fForwardInput * fDelta;
    // Within [minimum, maximum]; a minimum above the maximum wins, so that
    // a moving character never goes below its minimum.
    m_fMoveSpeed = !(fMin < fSpeed) ? fMin : (fSpeed < fMax ? fSpeed : (fMax < fMin ? fMin : fMax));
    // Rebuilt from heading and speed, so any vertical part brought in by an impulse is dropped
    // here.
    m_oMove.m_v3Value = oEntityYawDirection(fHeading) * m_fMoveSpeed;

    // A target turns a moving character only when it strafes. Otherwise it faces its course if
    // m_bOrientWithSpeed is set, and failing both the steering keeps its previous target.
    if (m_bHasTarget && rSettings.m_bStrafe)
        m_oSteering.SetTarget(m_fTargetYaw);
    else if (rSettings.m_bOrientWithSpeed)
        m_oSteering.SetTarget(fHeading);
    if (!FaceHeading(fDelta))
        return;

    const float fSlow = m_oInputs.m_fSlowAnimSpeed;
    float fRatio = 1.0f;
    float fAnimSpeed = fSlow;
    // Equal or reversed limits would make the division below meaningless, so the ratio stays 1 and
    // the slow animation speed is used. With limits 2 and 6, a speed of 3 gives ratio 0.25, and
    // animation speeds 4 and 8 blend to 5.
    if (fMax - fMin > 0.0000001f)
    {
        fRatio = (m_fMoveSpeed - fMin) / (fMax - fMin);
        fAnimSpeed = (1.0f - fRatio) * fSlow + fRatio * m_oInputs.m_fFastAnimSpeed;
    }
    if (!m_oSpeedRatioOutput.PublishFloat(fRatio))
        return;
    // The stored scale, without the graphic object's own floor.
    const float fScale = m_pGraphicObject != nullptr ? m_pGraphicObject->GetUniformScale() : 1.0f;
    // The rate matches the animation to the ground covered: speed 3 over animation speed 5 gives
    // 0.6, and a graphic object twice as large needs only 0.3. A zero divisor gives a rate of 0.
    if (!m_oAnimRateOutput.PublishFloat(fAnimSpeed != 0.0f && fScale != 0.0f ? m_fMoveSpeed / fAnimSpeed / fScale : 0.0f))
        return;

    // Stopping takes both weak steering and a speed already down at the minimum, which the clamp
    // makes exactly reachable. It comes last because leaving this state may destroy the component.
    if (m_fForwardInput < rSettings.m_fMoveToStaticSteering && m_fMoveSpeed <= fMin)
        SetState(a_rTime, &oCEntityCpntCharacterLocomotion::_StateIdle);
}
