/*
 * Flies a projectile entity: an entity with this component keeps a velocity, falls, turns to face
 * its flight, hits entities and sticks in the ground. _OnActivate hooks the component into its
 * entity, after which OnImpulse adds to the velocity, OnStepUpdate changes it, and OnMoved tests
 * each resulting move and corrects the position. The velocity modifier is the state these
 * callbacks share, and Leave takes all the hooks out again. Hit handlers and listeners run inside
 * these calls and may destroy the component, so the code tests that it is still alive before it
 * touches a member again.
 */
#include "Engine/Entities/Action/oCEntityCpntProjectile.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Common/Reflection/oEMetaItemFlag.h"
#include "Engine/Entities/Action/oCEntityCpntCollisionRaycast.h"
#include "Engine/Entities/oCBasicDamage.h"
#include "Engine/Entities/oCBasicDamageFeedback.h"
#include "Engine/Entities/oCEntityCpntBasicDamage.h"
#include "Engine/Physics/oIPhysicObject.h"
#include "Engine/Physics/oIPhysicWorld.h"
#include "Engine/Physics/oPhysicQueries.h"
#include "Engine/World/Scene/oIGameSceneContext.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntProjectileSettings, oCEntityCpntProjectileSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntProjectile, oCEntityCpntProjectile::ClassId, oIEntityCpnt,
                            oEMetaRoute::Virtual)

void oCEntityCpntProjectileSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetAttackMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Projectile - Obsolete"));
    // Serialize compares against this minor number, so a newly stored field needs a higher
    // VersionMinor and its own version test there.
    a_pClass->SetVersion(1, VersionMinor);
    a_pClass->SetFlag(oEMetaItemFlag::Hidden, true);
}

oCEntityCpntProjectileSettings::oCEntityCpntProjectileSettings()
{
    m_oCollisionForwardOffset.m_oDefaultValue.SetFloat(-0.1f);
    m_oCollisionBackwardOffset.m_oDefaultValue.SetFloat(0.1f);
    SetPickerOwners();
}

// Run by the constructor and again by SetOwner. It only assigns the same pointers and type, so
// repeating it changes nothing.
void oCEntityCpntProjectileSettings::SetPickerOwners()
{
    m_oActivateOnHitCpnt.m_pOwner = this;
    m_oActivateOnHitGroundCpnt.m_pOwner = this;
    m_oDamageSettingsCpnt.m_pOwner = this;
    // Limits this picker to damage components; the other pickers accept the type they were built
    // with.
    m_oDamageSettingsCpnt.m_pCpntType = oCEntityCpntBasicDamageSettings::GetStaticMetaClass();
    m_oCollisionForwardOffset.m_pOwner = this;
    m_oCollisionBackwardOffset.m_pOwner = this;
}

bool oCEntityCpntProjectileSettings::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    // Writing uses the current version, so every field is stored. Reading uses the version found
    // in the data, so fields added later are skipped and keep their constructor defaults.
    const std::uint32_t uVersion = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    // The order of these calls is the stored format and must not change. The chain stops at the
    // first failure, and fields read before it keep their new values.
    if (!oIEntityCpntSettings::Serialize(a_rSerializer) ||
        !a_rSerializer.SerializeObject(&m_oActivateOnHitCpnt, nullptr) ||
        !a_rSerializer.SerializeObject(&m_oDamageSettingsCpnt, nullptr) ||
        !a_rSerializer.SerializeFloat(&m_fGravity, nullptr) || !a_rSerializer.SerializeFloat(&m_fDamping, nullptr) ||
        !a_rSerializer.SerializeFloat(&m_fStuckInGroundDuration, nullptr) ||
        !a_rSerializer.SerializeFloat(&m_fMaxLifeTime, nullptr) || !m_oChekColliderFilter.Serialize(a_rSerializer) ||
        !m_oGroundColliderFilter.Serialize(a_rSerializer))
        return false;
    if (uVersion >= 1 && !a_rSerializer.SerializeObject(&m_oActivateOnHitGroundCpnt, nullptr))
        return false;
    // A 1.1 file ends before the offsets: the call succeeds and they stay at -0.1 and 0.1.
    return uVersion < 2 || (a_rSerializer.SerializeObject(&m_oCollisionForwardOffset, nullptr) &&
                            a_rSerializer.SerializeObject(&m_oCollisionBackwardOffset, nullptr));
}

oIMetaClass* oCEntityCpntProjectileSettings::GetCpntMetaClass() const
{
    return oCEntityCpntProjectile::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntProjectileSettings::CreateCpnt() const { return new oCEntityCpntProjectile(this); }

void oCEntityCpntProjectileSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    SetPickerOwners();
}

// --- runtime -----------------------------------------------------------------

oCEntityCpntProjectile::~oCEntityCpntProjectile()
{
    // The holder keeps raw pointers to this object and to its velocity modifier, so they are taken
    // out before the members go.
    Leave();
    SetDamage(nullptr);
    m_oForward.Unbind();
    m_oBackward.Unbind();
}

oCEntityCpntProjectile* oCEntityCpntProjectile::FindProjectileCpnt(const oCEntity* a_pEntity)
{
    return a_pEntity != nullptr ? a_pEntity->FindCpnt<oCEntityCpntProjectile>() : nullptr;
}

// Takes ownership: the record lives until it is replaced, the entity despawns or the component is
// destroyed. Pass a different record from the one held, as that one is deleted first. Null just
// drops it.
void oCEntityCpntProjectile::SetDamage(oCBasicDamage* a_pDamage)
{
    delete m_pHeldDamage;
    m_pHeldDamage = a_pDamage;
}

// Clearing first means that one entity at most is spared; a second call replaces the first.
void oCEntityCpntProjectile::SetIgnoredEntity(oCEntity* a_pEntity)
{
    m_oIgnored.Clear();
    m_oIgnored.Add(a_pEntity);
}

void oCEntityCpntProjectile::_OnDespawn()
{
    Leave();
    SetDamage(nullptr);
    m_oIgnored.Clear();
}

void oCEntityCpntProjectile::_ResolveLinks()
{
    const oCEntityCpntProjectileSettings& r = Settings();
    // The cast relies on the meta class given to Resolve. The three resolved pointers are
    // borrowed, not owned, and _UnresolveLinks sets them back to null.
    m_pDamage = static_cast<oCEntityCpntBasicDamage*>(
        r.m_oDamageSettingsCpnt.Resolve(m_pEntity, oCEntityCpntBasicDamage::GetStaticMetaClass()));
    m_pOnHit = r.m_oActivateOnHitCpnt.Resolve(m_pEntity);
    m_pOnHitGround = r.m_oActivateOnHitGroundCpnt.Resolve(m_pEntity);
    m_oForward.Bind(m_pEntity, r.m_oCollisionForwardOffset);
    m_oBackward.Bind(m_pEntity, r.m_oCollisionBackwardOffset);
}

void oCEntityCpntProjectile::_UnresolveLinks()
{
    m_oForward.Unbind();
    m_oBackward.Unbind();
    m_pDamage = nullptr;
    m_pOnHit = m_pOnHitGround = nullptr;
}

void oCEntityCpntProjectile::_OnActivate()
{
    // A holder already set means the hooks are in place; without this test a second activation
    // would connect the listeners and the modifier twice.
    if (m_pHolder == nullptr)
    {
        m_pHolder = m_pEntity;
        m_pHolder->m_oImpulseListeners.Connect(this, &OnImpulse);
        m_pHolder->AddMovedListener({this, &OnMoved});
        // The modifier is passed by address, so later changes to m_v3Value need no further call to
        // the entity.
        m_pHolder->GetVelocityModifiers().AddPermanentModifier(&m_oVelocity);
    }
    m_fLifeTime = 0.0f;
    _RegisterStepUpdate(StepOrder);
}

void oCEntityCpntProjectile::_OnDeactivate()
{
    _UnregisterStepUpdate();
    Leave();
}

// Undoes the three registrations of _OnActivate. Deactivation, despawn and the destructor all call
// it, and the null test makes each call after the first do nothing. It goes through m_pHolder, the
// entity the hooks were put on.
void oCEntityCpntProjectile::Leave()
{
    if (m_pHolder == nullptr)
        return;
    m_pHolder->GetVelocityModifiers().RemovePermanentModifier(&m_oVelocity);
    m_pHolder->m_oImpulseListeners.Disconnect(this, &OnImpulse);
    m_pHolder->RemoveMovedListener({this, &OnMoved});
    m_pHolder = nullptr;
}

// The impulse is added straight to the velocity, with no mass and no use of its point of origin:
// (0, 0, 10) plus an impulse of (0, 5, 0) gives (0, 5, 10).
void oCEntityCpntProjectile::OnImpulse(void* a_pThis, const oCVec3& a_rImpulse, const oCVec3&)
{
    auto* p = static_cast<oCEntityCpntProjectile*>(a_pThis);
    p->m_oVelocity.m_v3Value = p->m_oVelocity.m_v3Value + a_rImpulse;
}

void oCEntityCpntProjectile::OnStepUpdate(const oSTime& a_rTime)
{
    const float fDelta = a_rTime.m_fDelta;
    oCVec3& v = m_oVelocity.m_v3Value;
    // Zeroing the velocity on every step also cancels impulses received while stuck. The early
    // return keeps the life time from counting, so only the timer set by OnMoved ends this state.
    if (m_bStuck)
    {
        v = oCVec3(0.0f, 0.0f, 0.0f);
        m_fStuckTimer -= fDelta;
        if (m_fStuckTimer <= 0.0f)
            RequestDeactivate();
        return;
    }
    const oCEntityCpntProjectileSettings& r = Settings();
    const float k = r.m_fDamping, g = r.m_fGravity;
    // One explicit step of damping, with gravity on y only. With damping 1, gravity 9.8 and a step
    // of 0.1 s, a velocity of (10, 0, 0) becomes (9, -0.98, 0).
    v.m_fX += v.m_fX * -k * fDelta;
    v.m_fY += fDelta * (v.m_fY * -k - g);
    v.m_fZ += v.m_fZ * -k * fDelta;
    const float fSquared = v.SquaredLength();
    // Below a speed of about 0.0017 there is no usable direction: the old orientation is kept and
    // the division by the length is avoided.
    if (fSquared > 3e-6f)
    {
        oCQuaternion q;
        q.SetFromDirectionAndUp(v * (1.0f / std::sqrt(fSquared)), oCVec3(0.0f, 1.0f, 0.0f));
        // An orientation listener may destroy the entity, this component
        // with it.
        if (!m_pEntity->SetOrientation(q))
            return;
    }
    // A limit of zero or less leaves the flight time uncounted.
    if (r.m_fMaxLifeTime > 0.0f)
    {
        m_fLifeTime += fDelta;
        if (m_fLifeTime >= r.m_fMaxLifeTime)
            RequestDeactivate();
    }
}

// The scale is fixed at 1, so hit handlers get no scaling from the entity.
oCMatrix4 oCEntityCpntProjectile::AttackerTransform() const
{
    oCMatrix4 m4;
    m4.Compose(m_pEntity->GetPosition(), m_pEntity->GetOrientation(), oCVec3(1.0f, 1.0f, 1.0f));
    return m4;
}

void oCEntityCpntProjectile::TestedSegment(const oCVec3& a_v3From, const oCVec3& a_v3To, oCVec3& a_rv3A,
                                           oCVec3& a_rv3B) const
{
    // The entity faces along its velocity (its z axis forward): the backward
    // offset moves the start back and the forward offset (negative by
    // default) the end ahead, so that the stored defaults widen the tested
    // segment on both sides instead of cutting 0.2 off the move.
    const oCQuaternion& q = m_pEntity->GetOrientation();
    // With no rotation and the default offsets, a move from z 0 to z 1 is tested from -0.1 to 1.1.
    // The listeners are read on each call, so linked offsets may change in flight.
    a_rv3A = a_v3From - q.Rotate(oCVec3(0.0f, 0.0f, m_oBackward.GetFloat()));
    a_rv3B = a_v3To - q.Rotate(oCVec3(0.0f, 0.0f, m_oForward.GetFloat()));
}

// Casts one ray, deals the damage and returns where the move should end. Without a physics world
// or a usable target it returns a_v3To unchanged.
oCVec3 oCEntityCpntProjectile::CheckHit(const oCVec3& a_v3From, const oCVec3& a_v3To)
{
    oCVec3 v3A, v3B;
    TestedSegment(a_v3From, a_v3To, v3A, v3B);
    oIPhysicWorld* pWorld = oEntityPhysicWorld(m_pEntity);
    if (pWorld == nullptr)
        return a_v3To;
    oSClosestRayHit oHit;
    pWorld->RayTest(Settings().m_oChekColliderFilter, v3A, v3B, &oKeepClosestRayHit, &oHit, false);
    // The user object is untyped, so its type is checked before the cast. Objects that do not
    // belong to an entity component do not end the move.
    if (oHit.m_pObject == nullptr || oHit.m_pObject->m_pUserObject == nullptr ||
        oHit.m_pObject->m_pUserType == nullptr ||
        !oIsKindOfMetaClass(oHit.m_pObject->m_pUserType, oIEntityCpnt::GetStaticMetaClass()))
        return a_v3To;
    oCEntity* pTarget = static_cast<oIEntityCpnt*>(oHit.m_pObject->m_pUserObject)->GetEntity();
    // Only the closest hit is looked at: if it is the spared entity, the move goes through in
    // full.
    if (pTarget == nullptr || m_oIgnored.Contains(pTarget))
        return a_v3To;
    const float f = oHit.m_fFraction;
    // The fraction runs along the widened segment, so it must be applied to v3A and v3B. From -0.1
    // to 1.1, a fraction of 0.25 gives z 0.2.
    const oCVec3 v3Point = v3A * (1.0f - f) + v3B * f;
    // The target's hit handlers may destroy this component (and the damage
    // component): each delivery is followed by a liveness test.
    const oCLifeGuard oAlive(GetLife());
    if (m_pHeldDamage != nullptr)
    {
        DeliverHeldDamage(pTarget, v3Point, oHit.m_v3Normal);
        if (!oAlive.IsAlive())
            return v3Point;
    }
    if (m_pDamage != nullptr)
    {
        DeliverDamage(pTarget, v3Point, oHit.m_v3Normal);
        if (!oAlive.IsAlive())
            return v3Point;
    }
    // Comes last, since m_pOnHit may only be read once both deliveries have left this component
    // alive.
    oRequestEntityCpntActivate(m_pOnHit);
    return v3Point;
}

// Called after each move of the entity. The entity test comes first and may shorten the move; the
// ground test then covers only what is left, so ground beyond a hit entity is not reached.
void oCEntityCpntProjectile::OnMoved(void* a_pThis, const oCVec3& a_rFrom, const oCVec3& a_rTo)
{
    auto* p = static_cast<oCEntityCpntProjectile*>(a_pThis);
    // The corrections below move the entity again: they are not tested.
    if (p->m_bInMove || p->m_pEntity == nullptr)
        return;
    p->m_bInMove = true;
    // Copied because it is needed again after CheckHit, whose handlers may change what the
    // reference points to.
    const oCVec3 v3From = a_rFrom;
    // Hits, switched components and move listeners may destroy the
    // component.
    const oCLifeGuard oAlive(p->GetLife());
    oCVec3 v3Position = p->CheckHit(v3From, a_rTo);
    if (!oAlive.IsAlive())
        return;
    oCVec3 v3A, v3B;
    p->TestedSegment(v3From, v3Position, v3A, v3B);
    if (oIPhysicWorld* pWorld = oEntityPhysicWorld(p->m_pEntity))
    {
        oSClosestRayHit oHit;
        pWorld->RayTest(p->Settings().m_oGroundColliderFilter, v3A, v3B, &oKeepClosestRayHit, &oHit, false);
        // The largest float marks a ray that met nothing. Unlike in CheckHit, any object the
        // ground filter lets through counts, whether or not it has an entity.
        if (oHit.m_fFraction != 3.4028235e38f)
        {
            const float f = oHit.m_fFraction;
            // From the next step on, OnStepUpdate holds the projectile still and counts the timer
            // down.
            p->m_bStuck = true;
            v3Position = v3A * (1.0f - f) + v3B * f;
            p->m_fStuckTimer = p->Settings().m_fStuckInGroundDuration;
            if (p->m_fStuckTimer <= 0.0f)
                p->RequestDeactivate();
            if (!oAlive.IsAlive())
                return;
            oRequestEntityCpntActivate(p->m_pOnHitGround);
            if (!oAlive.IsAlive())
                return;
        }
    }
    // A false result returns without touching the component again, as with SetOrientation in
    // OnStepUpdate.
    if (p->m_pEntity != nullptr && !p->m_pEntity->SetPosition(v3Position, ""))
        return;
    // Cleared only after SetPosition, whose own move notification must still find the flag set.
    if (oAlive.IsAlive())
        p->m_bInMove = false;
}

// The held record stays with the projectile and serves again for the next hit. The feedback lives
// on the stack and is dropped, so handlers must not keep a pointer to it.
void oCEntityCpntProjectile::DeliverHeldDamage(oCEntity* a_pTarget, const oCVec3& a_v3Position,
                                               const oCVec3& a_v3Normal)
{
    oCBasicDamageFeedback oFeedback;
    oSEntityHit oHit;
    oHit.m_pDamage = m_pHeldDamage;
    oHit.m_pFeedback = &oFeedback;
    oHit.m_pAttacker = this;
    oHit.m_v3Position = a_v3Position;
    oHit.m_v3Normal = a_v3Normal;
    oHit.m_m4AttackerTransform = AttackerTransform();
    a_pTarget->EmitHit(oHit);
}

// Unlike the held damage, this makes a new record and feedback for each hit, then hands the filled
// feedback back to the damage component before both are freed.
void oCEntityCpntProjectile::DeliverDamage(oCEntity* a_pTarget, const oCVec3& a_v3Position, const oCVec3& a_v3Normal)
{
    oCBasicDamage* pDamage = m_pDamage->CreateDamage();
    oCBasicDamageFeedback* pFeedback = m_pDamage->CreateFeedback();
    oSEntityHit oHit;
    oHit.m_pDamage = pDamage;
    oHit.m_pFeedback = pFeedback;
    oHit.m_pAttacker = this;
    oHit.m_v3Position = a_v3Position;
    oHit.m_v3Normal = a_v3Normal;
    oHit.m_m4AttackerTransform = AttackerTransform();
    // The hit handlers may destroy the damage component (or this one): the
    // records are then freed as the damage base class frees them.
    oCEntityCpntBasicDamage* pDamageCpnt = m_pDamage;
    // They may destroy the target too: its feedback is then given with no
    // target.
    const oCLifeGuard oDamageAlive(pDamageCpnt->GetLife());
    const oCLifeGuard oTargetAlive(a_pTarget->GetLife());
    a_pTarget->EmitHit(oHit);
    if (oDamageAlive.IsAlive())
        pDamageCpnt->OnHitFeedback(oTargetAlive.IsAlive() ? a_pTarget : nullptr, oHit);
    // Tested a second time because OnHitFeedback may destroy the damage component as well.
    if (!oDamageAlive.IsAlive())
    {
        delete pFeedback;
        delete pDamage;
        return;
    }
    // While the component lives, what it created goes back through its own destroy methods.
    pDamageCpnt->DestroyFeedback(pFeedback);
    pDamageCpnt->DestroyDamage(pDamage);
}
