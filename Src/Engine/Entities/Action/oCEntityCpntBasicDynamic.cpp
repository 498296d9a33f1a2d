/*
 * Moves an entity as a point mass: forces are summed into a velocity, and the moves that follow
 * are stopped by the ground. OnStepUpdate refreshes friction and the applied force, integrates the
 * holder's sum and publishes the motion outputs. The velocity modifier sits in the entity's own
 * velocity holder, and a move reported by the entity comes back through OnMoved to OnEntityMove,
 * which corrects the position and velocity and switches gravity through SetGrounded. Hits and
 * impulses feed the same velocity, or the forces when timed. Publishing outputs or setting a
 * position can destroy the component, so code after such calls first checks that it is still
 * alive.
 */
#include "Engine/Entities/Action/oCEntityCpntBasicDynamic.h"

#include "Kernel/Math/oSUnit.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Common/Reflection/oCTMinMetaConstraint.h"
#include "Common/Reflection/oMetaFieldUnit.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Entities/Action/oCEntityCpntCollisionRaycast.h"
#include "Engine/Entities/oCBasicDamage.h"
#include "Engine/Entities/oCEntityCpntHittable.h"
#include "Engine/Entities/oCEntitySceneContext.h"
#include "Engine/Physics/oIPhysicWorld.h"
#include "Engine/Physics/oPhysicQueries.h"

#include <algorithm>
#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntBasicDynamicSettings, oCEntityCpntBasicDynamicSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntBasicDynamic, oCEntityCpntBasicDynamic::ClassId, oIEntityCpnt,
                            oEMetaRoute::Virtual)

oCEntityVec3Modifier* oNewEntityVec3Modifier() { return new oCEntityVec3Modifier(); }

// --- motion outputs ------------------------------------------------------------

oCEntityCpntOutput* oSEntityMotionOutputs::Find(std::uint32_t a_uId)
{
    switch (a_uId)
    {
    case VelocityOutputId:
        return &m_oVelocity;
    case DirectionOutputId:
        return &m_oDirection;
    case HorizontalDirectionOutputId:
        return &m_oHorizontalDirection;
    case SpeedOutputId:
        return &m_oSpeed;
    default:
        return nullptr;
    }
}

// Speed and both directions are worked out into locals before the first publish, because a
// receiver may destroy the component that holds these outputs and the velocity passed in by
// reference.
bool oSEntityMotionOutputs::Emit(const oCVec3& a_v3Velocity, const oCEntity* a_pEntity)
{
    float fSpeed = a_v3Velocity.Length();
    oCVec3 v3Direction;
    if (fSpeed > 0.000003f)
        v3Direction = a_v3Velocity * (1.0f / fSpeed);
    else
    {
        // Too slow to give a dependable direction: the speed is published as exactly 0 and the
        // direction comes from the entity's orientation, or from a default one without an entity.
        // The velocity itself is still published unchanged.
        fSpeed = 0.0f;
        const oCQuaternion q = a_pEntity != nullptr ? a_pEntity->GetOrientation() : oCQuaternion();
        v3Direction = q.Rotate(oCVec3(0.0f, 0.0f, 1.0f));
    }
    oCVec3 v3Horizontal(v3Direction.m_fX, 0.0f, v3Direction.m_fZ);
    const float fSquared = v3Horizontal.SquaredLength();
    // A nearly vertical direction has no usable horizontal part, so the full direction is sent in
    // its place: falling straight down, (0, -1, 0), gives (0, -1, 0) here too. This avoids
    // dividing by a length near 0.
    v3Horizontal = fSquared > 0.000003f ? v3Horizontal * (1.0f / std::sqrt(fSquared)) : v3Direction;
    // The chain stops at the first publish that returns false, since the remaining outputs may no
    // longer exist by then.
    return m_oVelocity.PublishVec3(a_v3Velocity) && m_oDirection.PublishVec3(v3Direction) &&
           m_oHorizontalDirection.PublishVec3(v3Horizontal) && m_oSpeed.PublishFloat(fSpeed);
}

// --- settings -----------------------------------------------------------------

void oCEntityCpntBasicDynamicSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetPhysicMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Basic Dynamic"));
    a_pClass->SetVersion(1, VersionMinor);
    // Editor members only: the stored form stays Serialize's, keyless.
    using C = oCEntityCpntBasicDynamicSettings;
    oOpenMetaCategory(oSStringRef("Dynamic"));
    oAddMetaConstraint<oCTMinMetaConstraint<float>>(
        oCreateMetaAttribute<float, C>(0, "m_fWeight", oMETA_OFFSETOF(C, m_fWeight)), 0.001f);
    oSetMetaFieldUnit(oCreateMetaAttribute<float, C>(0, "m_fGravity", oMETA_OFFSETOF(C, m_fGravity)),
                      oSUnit::Find("Acceleration", "m/s2"));
    oCreateMetaAttribute<float, C>(0, "m_fAirFriction", oMETA_OFFSETOF(C, m_fAirFriction));
    oCreateMetaAttribute<float, C>(0, "m_fGroundFriction", oMETA_OFFSETOF(C, m_fGroundFriction));
    oSetMetaFieldUnit(oCreateMetaAttribute<float, C>(0, "m_fBounceFactor", oMETA_OFFSETOF(C, m_fBounceFactor)),
                      oSUnit::Find("Ratio", "x"));
    oCreateMetaAttribute<float, C>(0, "m_fMinimumSpeed", oMETA_OFFSETOF(C, m_fMinimumSpeed));
    oCreateMetaAttribute<float, C>(0, "m_fMaximumSpeed", oMETA_OFFSETOF(C, m_fMaximumSpeed));
    oOpenMetaCategory(oSStringRef("Force"));
    oCreateMetaAttribute<oCEntityCpntValuePicker, C>(0, "m_oForceApplied", oMETA_OFFSETOF(C, m_oForceApplied));
    oCreateMetaAttribute<oCEntityCpntValuePicker, C>(0, "m_oForceRatio", oMETA_OFFSETOF(C, m_oForceRatio));
    oOpenMetaCategory(oSStringRef("Ground"));
    oCreateMetaAttribute<bool, C>(0, "m_bTestCollision", oMETA_OFFSETOF(C, m_bTestCollision));
    oCreateMetaAttribute<bool, C>(0, "m_bTestVerticalGroundOnly", oMETA_OFFSETOF(C, m_bTestVerticalGroundOnly));
    oCreateMetaAttribute<oCPhysicFilter, C>(0, "m_oColliderFilter", oMETA_OFFSETOF(C, m_oColliderFilter));
    oCreateMetaAttribute<oCEntityCpntPicker, C>(0, "m_oLinkToGroundState", oMETA_OFFSETOF(C, m_oLinkToGroundState));
    oOpenMetaCategory(oSStringRef("Hittable"));
    oCreateMetaAttribute<oCEntityCpntPicker, C>(0, "m_oHittableCpnt", oMETA_OFFSETOF(C, m_oHittableCpnt));
    oCreateMetaAttribute<oCEntityCpntValuePicker, C>(0, "m_oHitPushResistPicker",
                                                     oMETA_OFFSETOF(C, m_oHitPushResistPicker));
}

// With nothing picked, the applied force is zero at ratio 1 and the push resistance is 0, so hits
// push in full. The hittable picker is given the hittable settings class as its type.
oCEntityCpntBasicDynamicSettings::oCEntityCpntBasicDynamicSettings()
    : m_oForceApplied(this), m_oForceRatio(this), m_oLinkToGroundState(this),
      m_oHittableCpnt(this, oCEntityCpntHittableSettings::GetStaticMetaClass()), m_oHitPushResistPicker(this)
{
    m_oForceApplied.m_oDefaultValue.SetVec3(oCVec3());
    m_oForceRatio.m_oDefaultValue.SetFloat(1.0f);
    m_oHitPushResistPicker.m_oDefaultValue.SetFloat(0.0f);
}

bool oCEntityCpntBasicDynamicSettings::Serialize(oISerializer& a_rSerializer)
{
    // Writing takes the current version, which opens every gate below; reading takes the version
    // stored for this class.
    const std::uint32_t uVersion =
        a_rSerializer.IsWriting() ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    // The order of the calls is the stored layout, and the first failure ends the chain. A version
    // 2 file, for example, has both speed limits and the push resistance, but skips the bounce
    // factor, the two collision flags, the applied force and its ratio. A new member needs a
    // higher VersionMinor and its own gate, or older files would be read out of step.
    return oIEntityCpntSettings::Serialize(a_rSerializer) && a_rSerializer.SerializeFloat(&m_fWeight, nullptr) &&
           a_rSerializer.SerializeFloat(&m_fGravity, nullptr) &&
           a_rSerializer.SerializeFloat(&m_fAirFriction, nullptr) &&
           a_rSerializer.SerializeFloat(&m_fGroundFriction, nullptr) &&
           (uVersion < 3 || a_rSerializer.SerializeFloat(&m_fBounceFactor, nullptr)) &&
           (uVersion < 1 || a_rSerializer.SerializeFloat(&m_fMinimumSpeed, nullptr)) &&
           (uVersion < 1 || a_rSerializer.SerializeFloat(&m_fMaximumSpeed, nullptr)) &&
           (uVersion < 3 || a_rSerializer.SerializeBool(&m_bTestCollision, nullptr)) &&
           (uVersion < 3 || a_rSerializer.SerializeBool(&m_bTestVerticalGroundOnly, nullptr)) &&
           m_oColliderFilter.Serialize(a_rSerializer) &&
           a_rSerializer.SerializeObject(&m_oLinkToGroundState, nullptr) &&
           a_rSerializer.SerializeObject(&m_oHittableCpnt, nullptr) &&
           (uVersion < 2 || a_rSerializer.SerializeObject(&m_oHitPushResistPicker, nullptr)) &&
           (uVersion < 4 || a_rSerializer.SerializeObject(&m_oForceApplied, nullptr)) &&
           (uVersion < 4 || a_rSerializer.SerializeObject(&m_oForceRatio, nullptr));
}

oIMetaClass* oCEntityCpntBasicDynamicSettings::GetCpntMetaClass() const
{
    return oCEntityCpntBasicDynamic::GetStaticMetaClass();
}

// The new body reads these settings through a pointer for as long as it works, so they must
// outlive it.
oIEntityCpnt* oCEntityCpntBasicDynamicSettings::CreateCpnt() const { return new oCEntityCpntBasicDynamic(this); }

// The base takes the owner first, then the value pickers resolve their references; ClearOwner goes
// the other way round, releasing the references while the owner is still set.
void oCEntityCpntBasicDynamicSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    for (oCEntityCpntValuePicker* p : {&m_oForceApplied, &m_oForceRatio, &m_oHitPushResistPicker})
    {
        p->m_pOwner = this;
        p->ResolveRefs();
    }
}

void oCEntityCpntBasicDynamicSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    for (oCEntityCpntValuePicker* p : {&m_oForceApplied, &m_oForceRatio, &m_oHitPushResistPicker})
        p->ReleaseRefs();
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

// --- runtime -----------------------------------------------------------------

oCEntityCpntBasicDynamic::oCEntityCpntBasicDynamic(const oCEntityCpntBasicDynamic& a_rOther)
    : oIEntityCpnt(a_rOther.m_pSettings), m_oGravity(a_rOther.m_oGravity), m_oFriction(a_rOther.m_oFriction),
      m_oForceApplied(a_rOther.m_oForceApplied), m_oForceRatio(a_rOther.m_oForceRatio),
      m_oAppliedForce(a_rOther.m_oAppliedForce), m_oVelocity(a_rOther.m_oVelocity),
      m_oHitPushResist(a_rOther.m_oHitPushResist)
{
}

// The listener is removed first, so that clearing the holder cannot call back into a body that is
// being destroyed.
oCEntityCpntBasicDynamic::~oCEntityCpntBasicDynamic()
{
    // The holder lets go of the timed pushes before they are freed.
    m_oForces.RemoveListener(this, &OnForcesChanged);
    m_oForces.ClearTemporaryModifiers();
    FreeTimedImpulses(true);
}

// The motion outputs are looked up first; an identifier they don't know goes to the base class.
oCEntityCpntOutput* oCEntityCpntBasicDynamic::GetOutput(std::uint32_t a_uId)
{
    if (oCEntityCpntOutput* p = m_oOutputs.Find(a_uId))
        return p;
    return oIEntityCpnt::GetOutput(a_uId);
}

void oCEntityCpntBasicDynamic::_OnSpawn(oCEntity& a_rEntity)
{
    oSScheduler* pScheduler = a_rEntity.m_pSceneContext != nullptr ? &a_rEntity.m_pSceneContext->m_oStepScheduler
                                                                   : nullptr;
    // Timed pushes already in the holder keep it from being initialised again.
    if (m_oForces.GetTemporaryCount() == 0)
        m_oForces.Init(pScheduler, oSStringRef("Force"), 0);
    // Despawning leaves the listener in place, so it is removed before it is added: a body spawned
    // twice is still told of each change once.
    m_oForces.RemoveListener(this, &OnForcesChanged);
    m_oForces.AddListener(this, &OnForcesChanged);
}

// The change listener is still attached here, which lets OnForcesChanged free the pushes the
// holder drops. Any left over are freed at a later change or by the destructor.
void oCEntityCpntBasicDynamic::_OnDespawn() { m_oForces.ClearTemporaryModifiers(); }

void oCEntityCpntBasicDynamic::_ResolveLinks()
{
    const oCEntityCpntBasicDynamicSettings& r = Settings();
    m_oForceApplied.Bind(m_pEntity, r.m_oForceApplied);
    m_oForceRatio.Bind(m_pEntity, r.m_oForceRatio);
    m_oHitPushResist.Bind(m_pEntity, r.m_oHitPushResistPicker);
    m_pGroundState = r.m_oLinkToGroundState.Resolve(m_pEntity);
    // The cast gives null when the picked component is of another class; the body then simply
    // takes no hits.
    m_pHittable = dynamic_cast<oCEntityCpntHittable*>(r.m_oHittableCpnt.Resolve(m_pEntity));
}

void oCEntityCpntBasicDynamic::_UnresolveLinks()
{
    m_oForceApplied.Unbind();
    m_oForceRatio.Unbind();
    m_oHitPushResist.Unbind();
    m_pGroundState = nullptr;
    m_pHittable = nullptr;
}

void oCEntityCpntBasicDynamic::_OnActivate()
{
    const oCEntityCpntBasicDynamicSettings& r = Settings();
    if (m_pEntity == nullptr)
        return;
    // The entity listened to is remembered, so that a repeated activation does not connect twice
    // and _OnDeactivate disconnects from the same entity. m_bMoveListened likewise records whether
    // the move listener was really added.
    if (m_pListened == nullptr)
    {
        m_pListened = m_pEntity;
        m_pListened->m_oImpulseListeners.Connect(this, &OnImpulse);
        if (r.m_bTestCollision)
        {
            m_pListened->AddMovedListener(oCEntity::oSMovedListener{this, &OnMoved});
            m_bMoveListened = true;
        }
    }
    oCEntityModifiersHolder& rVelocities = m_pEntity->GetVelocityModifiers();
    if (!rVelocities.HasPermanentModifier(&m_oVelocity))
        rVelocities.AddPermanentModifier(&m_oVelocity);
    if (m_pHittable != nullptr && m_pListenedHittable == nullptr)
    {
        m_pListenedHittable = m_pHittable;
        m_pListenedHittable->m_oHitListeners.Connect(this, &OnHittableHit);
    }
    // Gravity is stored as a force, acceleration times weight: -10 x 100 = -1000. The step divides
    // by the weight again, so the body falls at -10 whatever it weighs, for weights of 0.01 and
    // up.
    m_oGravity.m_v3Value = oCVec3(0.0f, r.m_fGravity * r.m_fWeight, 0.0f);
    // The grounded flag survives a deactivation, so a body that was on the ground starts again
    // without gravity.
    if (!m_bGrounded && !m_oForces.HasPermanentModifier(&m_oGravity))
        m_oForces.AddPermanentModifier(&m_oGravity);
    // No step time exists yet: a delta of 0 gives no friction on the ground, while air drag needs
    // no delta.
    UpdateFriction(0.0f);
    if (!m_oForces.HasPermanentModifier(&m_oFriction))
        m_oForces.AddPermanentModifier(&m_oFriction);
    m_oAppliedForce.m_v3Value = m_oForceApplied.GetValue().AsVec3() * m_oForceRatio.GetFloat();
    if (!m_oForces.HasPermanentModifier(&m_oAppliedForce))
        m_oForces.AddPermanentModifier(&m_oAppliedForce);
    // Receivers and move listeners may destroy the component.
    const oCLifeGuard oAlive(GetLife());
    if (r.m_bTestCollision)
    {
        const oCVec3 v3Position = m_pEntity->GetPosition();
        // A made-up move from 1000 above finds out whether there is ground here, before the first
        // step runs. With vertical ground only, the start passed in is ignored, as OnEntityMove
        // builds the same ray itself.
        OnEntityMove(v3Position + oCVec3(0.0f, 1000.0f, 0.0f), v3Position);
        if (!oAlive.IsAlive())
            return;
        // The probe may have set the entity on a hit point, so the position it had at activation
        // is asked for again.
        if (!m_pEntity->SetPosition(v3Position, "") || !oAlive.IsAlive())
            return;
    }
    // False means that a receiver destroyed the body, which must then not be registered for steps.
    if (EmitMotionOutputs())
        _RegisterStepUpdate(700);
}

void oCEntityCpntBasicDynamic::_OnDeactivate()
{
    _UnregisterStepUpdate();
    m_oForces.RemovePermanentModifier(&m_oGravity);
    m_oForces.RemovePermanentModifier(&m_oFriction);
    m_oForces.RemovePermanentModifier(&m_oAppliedForce);
    // The disconnect uses the hittable that was connected, not m_pHittable, which _UnresolveLinks
    // may already have set to null.
    if (m_pListenedHittable != nullptr)
        m_pListenedHittable->m_oHitListeners.Disconnect(this, &OnHittableHit);
    m_pListenedHittable = nullptr;
    if (m_pEntity != nullptr)
        m_pEntity->GetVelocityModifiers().RemovePermanentModifier(&m_oVelocity);
    if (m_pListened != nullptr)
    {
        m_pListened->m_oImpulseListeners.Disconnect(this, &OnImpulse);
        if (m_bMoveListened)
            m_pListened->RemoveMovedListener(oCEntity::oSMovedListener{this, &OnMoved});
    }
    m_pListened = nullptr;
    m_bMoveListened = false;
}

// Computes friction as a force against the current velocity, so it must run before the forces are
// summed.
void oCEntityCpntBasicDynamic::UpdateFriction(float a_fDelta)
{
    const oCEntityCpntBasicDynamicSettings& r = Settings();
    const oCVec3& v = m_oVelocity.m_v3Value;
    const float fSpeed = v.Length();
    if (m_bGrounded)
    {
        // Ground friction is a deceleration, capped at what stops the body within this step so
        // that it can't reverse the motion. At speed 0.001 and delta 0.02 the cap is 0.05, below
        // the default 0.1, and the step takes off exactly 0.001. At speed 2 the cap is 100, so 0.1
        // applies. Multiplying by the weight cancels the division in the step.
        if (fSpeed > 0.000003f && a_fDelta > 0.0000001f)
            m_oFriction.m_v3Value =
                v * (-1.0f / fSpeed) * (std::min(fSpeed / a_fDelta, r.m_fGroundFriction) * r.m_fWeight);
        else
            m_oFriction.m_v3Value = oCVec3();
    }
    else
        m_oFriction.m_v3Value = v * (-fSpeed * r.m_fAirFriction);
}

// Advances the velocity by one step; moving the entity is left to whoever reads its velocity
// modifiers.
void oCEntityCpntBasicDynamic::OnStepUpdate(const oSTime& a_rTime)
{
    const oCEntityCpntBasicDynamicSettings& r = Settings();
    const float fDelta = a_rTime.m_fDelta;
    UpdateFriction(fDelta);
    m_oAppliedForce.m_v3Value = m_oForceApplied.GetValue().AsVec3() * m_oForceRatio.GetFloat();
    oCEntityModifierVec3AddComputer oSum;
    m_oForces.ComputeModifiers(oSum);
    // Force over weight gives the acceleration. The floor of 0.01 keeps a tiny or zero weight from
    // dividing by zero.
    oCVec3 v = m_oVelocity.m_v3Value + oSum.m_v3Result * (fDelta / std::max(0.01f, r.m_fWeight));
    const float fSpeed = v.Length();
    // The minimum is tested after the forces are added, so a body at rest starts only if one step
    // takes it to that speed: with 0.01 and a delta of 0.02, that is an acceleration of at least
    // 0.5. Above the maximum the direction is kept and only the length is cut: 150 becomes 100.
    if (fSpeed < r.m_fMinimumSpeed)
        v = oCVec3();
    else if (fSpeed > r.m_fMaximumSpeed && fSpeed > 0.0000001f)
        v = v * (r.m_fMaximumSpeed / fSpeed);
    m_oVelocity.m_v3Value = v;
    // Nothing may follow this call, as a receiver may have destroyed the body; that is why the
    // result can be ignored.
    EmitMotionOutputs();
}

// The impulse counts as a change of velocity and is not divided by the weight, unlike an instant
// push through AddImpulse: (0, 5, 0) adds 5 upwards to a body of any weight.
void oCEntityCpntBasicDynamic::ApplyImpulse(const oCVec3& a_v3Impulse, const oCVec3&)
{
    m_oVelocity.m_v3Value += a_v3Impulse;
    EmitMotionOutputs();
}

// Like the other static callbacks here, gets the body back from the pointer given at connection.
// Disconnecting must pass the same pointer and function.
void oCEntityCpntBasicDynamic::OnImpulse(void* a_pThis, const oCVec3& a_rImpulse, const oCVec3& a_rPosition)
{
    static_cast<oCEntityCpntBasicDynamic*>(a_pThis)->ApplyImpulse(a_rImpulse, a_rPosition);
}

void oCEntityCpntBasicDynamic::OnMoved(void* a_pThis, const oCVec3& a_rOld, const oCVec3& a_rNew)
{
    static_cast<oCEntityCpntBasicDynamic*>(a_pThis)->OnEntityMove(a_rOld, a_rNew);
}

oCVec3 oCEntityCpntBasicDynamic::OnEntityMove(const oCVec3& a_v3From, const oCVec3& a_v3To)
{
    // Putting the entity on the ground moves it again: that move is ours.
    if (m_bProbing || m_pEntity == nullptr)
        return a_v3To;
    const oCEntityCpntBasicDynamicSettings& r = Settings();
    const bool bVertical = r.m_bTestVerticalGroundOnly;
    // The vertical ray runs from 1000 above the destination to 0.01 below it, so a body resting
    // exactly on the ground still hits it. Otherwise the ray follows the move itself.
    const oCVec3 v3Start = bVertical ? oCVec3(a_v3To.m_fX, a_v3To.m_fY + 1000.0f, a_v3To.m_fZ) : a_v3From;
    const oCVec3 v3End = bVertical ? oCVec3(a_v3To.m_fX, a_v3To.m_fY - 0.01f, a_v3To.m_fZ) : a_v3To;
    oSClosestRayHit oHit;
    if (oIPhysicWorld* pWorld = oEntityPhysicWorld(m_pEntity))
        pWorld->RayTest(r.m_oColliderFilter, v3Start, v3End, &oKeepClosestRayHit, &oHit, false);
    oCVec3 v3Destination = a_v3To;
    // A fraction left at the largest float means that nothing was hit, which is also the outcome
    // without a physics world.
    const bool bGrounded = oHit.m_fFraction != 3.4028235e38f;
    if (bGrounded)
    {
        const float f = oHit.m_fFraction;
        // The fraction runs along the ray, not along the move. Going to y = 2 with ground at y =
        // 3, the ray spans 1002 to 1.99 and hits after 999 of its 1000.01, which puts the entity
        // at 3.
        v3Destination = v3Start * (1.0f - f) + v3End * f;
        oCVec3& v = m_oVelocity.m_v3Value;
        // A bounce factor of 0 stops the fall; 0.5 turns -4 into 2. The horizontal speed is
        // untouched.
        if (bVertical)
            v.m_fY = -r.m_fBounceFactor * v.m_fY;
        else
            v = v - oHit.m_v3Normal * (r.m_fBounceFactor * oCVec3::Dot(v, oHit.m_v3Normal));
        // A receiver may destroy the component: the move ends where it was
        // going.
        if (!EmitMotionOutputs())
            return v3Destination;
    }
    const oCLifeGuard oAlive(GetLife());
    // Set around our own SetPosition, so that the move notice it causes returns at the top instead
    // of probing again.
    m_bProbing = true;
    if (!m_pEntity->SetPosition(v3Destination, "CpntBasicDynamic::_OnEntityMove") || !oAlive.IsAlive())
        return v3Destination;
    m_bProbing = false;
    // Done last, because it may start or stop the ground-state component, which should find the
    // entity already in place.
    SetGrounded(bGrounded);
    return v3Destination;
}

void oCEntityCpntBasicDynamic::SetGrounded(bool a_bGrounded)
{
    // Without a change nothing is switched, so repeated ground hits don't restart the ground-state
    // component.
    if (a_bGrounded == m_bGrounded)
        return;
    // The flag is set before the ground-state component is switched, so code run by that switch
    // sees the new state.
    m_bGrounded = a_bGrounded;
    if (m_pGroundState != nullptr)
        oSetEntityCpntActive(m_pGroundState, a_bGrounded);
    if (a_bGrounded)
        m_oForces.RemovePermanentModifier(&m_oGravity);
    else if (!m_oForces.HasPermanentModifier(&m_oGravity))
        m_oForces.AddPermanentModifier(&m_oGravity);
}

void oCEntityCpntBasicDynamic::OnHittableHit(void* a_pThis, const oSEntityHit& a_rHit)
{
    static_cast<oCEntityCpntBasicDynamic*>(a_pThis)->OnHit(a_rHit);
}

void oCEntityCpntBasicDynamic::OnHit(const oSEntityHit& a_rHit)
{
    const oCBasicDamage* pDamage = a_rHit.m_pDamage;
    if (pDamage == nullptr || pDamage->m_fEjectionForce == 0.0f)
        return;
    const float t = pDamage->m_fEjectionAxisBlend;
    // The blend goes from straight against the hit normal (0) to the third axis of the attacker's
    // transform (1). The sum is not normalised, so in between the push gets weaker the more the
    // two directions differ.
    const oCVec3 v3Direction = a_rHit.m_m4AttackerTransform.GetRow(2) * t + a_rHit.m_v3Normal * -(1.0f - t);
    // std::max(0, NaN) is 0: a NaN resistance counts as none, like a negative one.
    const float fResist = std::min(1.0f, std::max(0.0f, m_oHitPushResist.GetFloat()));
    // An ejection force of 400 against a resistance of 0.25 pushes with 300; a resistance of 1
    // leaves no push.
    const float fPush = pDamage->m_fEjectionForce * (1.0f - fResist);
    AddImpulse(v3Direction * fPush, pDamage->m_fEjectionDuration);
}

void oCEntityCpntBasicDynamic::AddImpulse(const oCVec3& a_v3Impulse, float a_fDuration)
{
    // Written as a negated test so that a NaN duration also takes the instant path, along with 0
    // and negative ones. The push is divided by the weight: 500 on a weight of 100 adds 5 to the
    // speed.
    if (!(a_fDuration > 0.0f))
    {
        const float fWeight = m_pSettings != nullptr ? Settings().m_fWeight : 1.0f;
        m_oVelocity.m_v3Value += a_v3Impulse * (1.0f / std::max(0.01f, fWeight));
        EmitMotionOutputs();
        return;
    }
    oCEntityVec3Modifier* pImpulse = oNewEntityVec3Modifier();
    pImpulse->m_v3Value = a_v3Impulse;
    // The body records the push before the holder gets it, so that it always has an owner to free
    // it. As a force, 500 on a weight of 100 for 0.5 seconds adds about 2.5 to the speed, before
    // friction and limits.
    m_vpTimedImpulses.Add(pImpulse);
    m_oForces.AddTemporaryModifier(pImpulse, a_fDuration);
}

void oCEntityCpntBasicDynamic::OnForcesChanged(void* a_pThis, oCEntityModifiersHolder&)
{
    static_cast<oCEntityCpntBasicDynamic*>(a_pThis)->FreeTimedImpulses(false);
}

// Frees the pushes the holder no longer has, or all of them. Freeing all is valid only after the
// holder was cleared, since it would otherwise keep pointers to freed modifiers.
void oCEntityCpntBasicDynamic::FreeTimedImpulses(bool a_bAll)
{
    // Walking backwards keeps the indices still to visit valid after a removal, and an empty list
    // ends the loop at once.
    for (std::uint32_t i = m_vpTimedImpulses.Count(); i-- > 0;)
    {
        oCEntityVec3Modifier* pImpulse = m_vpTimedImpulses[i];
        if (!a_bAll && m_oForces.HasTemporaryModifier(pImpulse))
            continue;
        m_vpTimedImpulses.RemoveAt(i);
        delete pImpulse;
    }
}
