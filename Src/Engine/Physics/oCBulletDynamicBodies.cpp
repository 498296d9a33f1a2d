/*
 * Gives simulated solids their behaviour on top of Bullet: one template drives a shape, a motion
 * state and a btRigidBody, and five thin classes pick the shape. A setter that takes numbers first
 * passes them to oSPhysicGuard, and a refused value leaves the body as it was. Accepted vectors
 * are converted and written straight to the Bullet body, with velocity, force and impulse calls
 * waking it first. Mass goes through ApplyMass, followed by a refresh of the world-space inertia.
 * SetEnabled moves the body in or out of the dynamics world found through m_pWorld.
 */
#include "Engine/Physics/oCBulletDynamicBodies.h"

#include "Engine/Scene/oSTriangleMesh.h"

#include <algorithm>

// The convex body is registered as abstract although it can be constructed: its constructor needs
// a mesh, while the four concrete kinds have default constructors.
oMETA_CLASS_DEFINE_ABSTRACT(oIDynamicBody, oIDynamicBody::ClassId, oIRigidObject, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_ABSTRACT(oIDynamicBox, oIDynamicBox::ClassId, oIDynamicBody, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_ABSTRACT(oIDynamicSphere, oIDynamicSphere::ClassId, oIDynamicBody, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_ABSTRACT(oIDynamicCylinder, oIDynamicCylinder::ClassId, oIDynamicBody, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_ABSTRACT(oIDynamicCapsule, oIDynamicCapsule::ClassId, oIDynamicBody, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_ABSTRACT(oIDynamicConvex, oIDynamicConvex::ClassId, oIDynamicBody, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCBulletDynamicBox, oCBulletDynamicBox::ClassId, oIDynamicBox, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCBulletDynamicSphere, oCBulletDynamicSphere::ClassId, oIDynamicSphere, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCBulletDynamicCylinder, oCBulletDynamicCylinder::ClassId, oIDynamicCylinder,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCBulletDynamicCapsule, oCBulletDynamicCapsule::ClassId, oIDynamicCapsule,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_ABSTRACT(oCBulletDynamicConvex, oCBulletDynamicConvex::ClassId, oIDynamicConvex,
                            oEMetaRoute::Virtual)

namespace
{
btVector3 DynamicToBullet(const oCVec3& a_v3)
{
    return btVector3(a_v3.m_fX, a_v3.m_fY, a_v3.m_fZ);
}

oCVec3 DynamicFromBullet(const btVector3& a_v3)
{
    return oCVec3(a_v3.x(), a_v3.y(), a_v3.z());
}

// Describes a body of mass 0 without inertia, so it starts out static. The real mass follows
// through ApplyMass, once the shape exists and can compute an inertia for it.
btRigidBody::btRigidBodyConstructionInfo DynamicBodyInfo(btMotionState* a_pState, btCollisionShape* a_pShape)
{
    return btRigidBody::btRigidBodyConstructionInfo(0.0f, a_pState, a_pShape, btVector3(0, 0, 0));
}
} // namespace

// The body is given the addresses of the shape and the motion state, and Bullet reads the starting
// transform from the motion state while constructing the body, so both must be built before it.
template <class I, class S, class P>
oCTBulletRigidBodyOwner<I, S, P>::oCTBulletRigidBodyOwner(float a_fMass, P a_oShapeParameter)
    : m_oShape(a_oShapeParameter), m_oMotionState(btTransform::getIdentity(), btTransform::getIdentity()),
      m_oBody(DynamicBodyInfo(&m_oMotionState, &m_oShape))
{
    ApplyMass(a_fMass);
    // The pointer is cast to oIPhysicObject before it becomes a void pointer, because readers cast
    // it back to exactly that type. Storing another base's address could yield a wrong pointer
    // there.
    m_oBody.setUserPointer(static_cast<oIPhysicObject*>(this));
    // setMassProps changes the local inverse inertia; the world-space tensor the solver uses has
    // to be derived from it again.
    m_oBody.updateInertiaTensor();
}

// A NaN fails the comparison with 0 and so counts as static too. Mass 5 reaches Bullet as 5 with
// the shape's inertia; mass 0, -1 or the infinite mass reaches it as 0 with zero inertia.
template <class I, class S, class P>
void oCTBulletRigidBodyOwner<I, S, P>::ApplyMass(float a_fMass)
{
    // The infinite mass (and anything not above 0) makes the body static.
    const bool bStatic = !(a_fMass > 0.0f) || a_fMass >= oPhysicInfiniteMass;
    btVector3 v3Inertia(0, 0, 0);
    if (!bStatic)
        m_oShape.calculateLocalInertia(a_fMass, v3Inertia);
    // Bullet reads mass 0 as immovable: the inverse mass becomes 0 and the static flag is set.
    m_oBody.setMassProps(bStatic ? 0.0f : a_fMass, v3Inertia);
}

// The comparison is negated so that a NaN still goes to the guard instead of slipping past it as
// an infinite mass.
template <class I, class S, class P>
void oCTBulletRigidBodyOwner<I, S, P>::SetMass(float a_fMass)
{
    // The infinite mass is a mass (a static body); another beyond the bound
    // would make the body's weight infinite.
    if (!(a_fMass >= oPhysicInfiniteMass) && !oSPhysicGuard::Value(*this, "a mass", a_fMass))
        return;
    ApplyMass(a_fMass);
    m_oBody.updateInertiaTensor();
}

template <class I, class S, class P>
float oCTBulletRigidBodyOwner<I, S, P>::GetMass() const
{
    const float fInverse = m_oBody.getInvMass();
    // The cutoff also keeps a static body, whose inverse mass is 0, from dividing by zero. Mass 4
    // has inverse 0.25 and reads back as 4; mass 2000 has inverse 0.0005 and reads back as
    // infinite.
    return fInverse < 0.001f ? oPhysicInfiniteMass : 1.0f / fInverse;
}

// The flag is recorded even when there is no world, in which case nothing else happens.
template <class I, class S, class P>
void oCTBulletRigidBodyOwner<I, S, P>::SetEnabled(bool a_bEnabled)
{
    this->m_bEnabled = a_bEnabled;
    btDiscreteDynamicsWorld* pWorld = oBulletDynamicsWorldOf(this->m_pWorld);
    if (!pWorld)
        return;
    // Bullet copies the group and mask into the broadphase proxy here, so a later change to
    // m_oFilter has no effect on the body until it is added again.
    if (a_bEnabled)
        pWorld->addRigidBody(&m_oBody, this->m_oFilter.m_u16Group, this->m_oFilter.m_u16Mask);
    else
        pWorld->removeRigidBody(&m_oBody);
}

// Replaces the origin and keeps the rotation. Unlike the velocity and force calls, it does not
// touch the activation state.
template <class I, class S, class P>
void oCTBulletRigidBodyOwner<I, S, P>::SetPosition(const oCVec3& a_v3Position)
{
    if (oSPhysicGuard::Vector(*this, "a position", a_v3Position))
        m_oBody.getWorldTransform().setOrigin(DynamicToBullet(a_v3Position));
}

template <class I, class S, class P>
void oCTBulletRigidBodyOwner<I, S, P>::SetTransform(const oCMatrix4& a_m4Transform)
{
    if (oSPhysicGuard::Transform(*this, "a transform", a_m4Transform))
        oToBulletTransform(a_m4Transform, m_oBody.getWorldTransform());
}

template <class I, class S, class P>
oCVec3 oCTBulletRigidBodyOwner<I, S, P>::GetPosition() const
{
    return DynamicFromBullet(m_oBody.getWorldTransform().getOrigin());
}

template <class I, class S, class P>
oCVec3 oCTBulletRigidBodyOwner<I, S, P>::GetLinearVelocity() const
{
    return DynamicFromBullet(m_oBody.getLinearVelocity());
}

// A body in state DISABLE_DEACTIVATION asked for ACTIVE_TAG stays as it is, while a sleeping one
// becomes active.
template <class I, class S, class P>
void oCTBulletRigidBodyOwner<I, S, P>::SetActivation(int a_iState)
{
    const int iState = m_oBody.getActivationState();
    if (iState != DISABLE_DEACTIVATION && iState != DISABLE_SIMULATION)
        m_oBody.setActivationState(a_iState);
}

// The guard comes before the wake-up, so a refused velocity does not disturb a sleeping body. The
// force and impulse methods keep the same order.
template <class I, class S, class P>
void oCTBulletRigidBodyOwner<I, S, P>::SetLinearVelocity(const oCVec3& a_v3Velocity)
{
    if (!oSPhysicGuard::Vector(*this, "a velocity", a_v3Velocity))
        return;
    // Bullet does not integrate a sleeping body, so without this the new velocity would not move
    // it.
    SetActivation(ACTIVE_TAG);
    m_oBody.setLinearVelocity(DynamicToBullet(a_v3Velocity));
}

// Bullet adds the force to a running total that stepping the world consumes and clears, so several
// calls before a step add up.
template <class I, class S, class P>
void oCTBulletRigidBodyOwner<I, S, P>::ApplyCentralForce(const oCVec3& a_v3Force)
{
    if (!oSPhysicGuard::Vector(*this, "a force", a_v3Force))
        return;
    SetActivation(ACTIVE_TAG);
    m_oBody.applyCentralForce(DynamicToBullet(a_v3Force));
}

// The offset turns part of the push into torque, offset cross force: a force (0, 10, 0) at (1, 0,
// 0) gives torque (0, 0, 10). Both vectors must pass the guard or neither is used.
template <class I, class S, class P>
void oCTBulletRigidBodyOwner<I, S, P>::ApplyForce(const oCVec3& a_v3Force, const oCVec3& a_v3RelativePosition)
{
    if (!oSPhysicGuard::Vector(*this, "a force", a_v3Force) ||
        !oSPhysicGuard::Vector(*this, "a force's point", a_v3RelativePosition))
        return;
    SetActivation(ACTIVE_TAG);
    m_oBody.applyForce(DynamicToBullet(a_v3Force), DynamicToBullet(a_v3RelativePosition));
}

// Changes the velocity at once by impulse times inverse mass: (6, 0, 0) on mass 2 adds 3 along x.
// A static body has inverse mass 0 and does not react.
template <class I, class S, class P>
void oCTBulletRigidBodyOwner<I, S, P>::ApplyCentralImpulse(const oCVec3& a_v3Impulse)
{
    if (!oSPhysicGuard::Vector(*this, "an impulse", a_v3Impulse))
        return;
    SetActivation(ACTIVE_TAG);
    m_oBody.applyCentralImpulse(DynamicToBullet(a_v3Impulse));
}

template <class I, class S, class P>
void oCTBulletRigidBodyOwner<I, S, P>::ApplyImpulse(const oCVec3& a_v3Impulse, const oCVec3& a_v3RelativePosition)
{
    if (!oSPhysicGuard::Vector(*this, "an impulse", a_v3Impulse) ||
        !oSPhysicGuard::Vector(*this, "an impulse's point", a_v3RelativePosition))
        return;
    SetActivation(ACTIVE_TAG);
    m_oBody.applyImpulse(DynamicToBullet(a_v3Impulse), DynamicToBullet(a_v3RelativePosition));
}

// Both values are checked together, so one bad value leaves both dampings unchanged. The check
// precedes the clamp because std::clamp does not turn a NaN into a number. Once accepted, (0.3,
// 1.5) is stored as (0.3, 1).
template <class I, class S, class P>
void oCTBulletRigidBodyOwner<I, S, P>::SetDamping(float a_fLinear, float a_fAngular)
{
    const float afDamping[2] = {a_fLinear, a_fAngular};
    if (oSPhysicGuard::Values(*this, "a damping", afDamping, 2))
        m_oBody.setDamping(std::clamp(a_fLinear, 0.0f, 1.0f), std::clamp(a_fAngular, 0.0f, 1.0f));
}

// The factors scale the motion per axis: (true, false, true) becomes (1, 0, 1) and blocks vertical
// movement. The call replaces the whole factor, so axes set earlier are not remembered.
template <class I, class S, class P>
void oCTBulletRigidBodyOwner<I, S, P>::SetLinearAxes(bool a_bX, bool a_bY, bool a_bZ)
{
    m_oBody.setLinearFactor(btVector3(a_bX ? 1.0f : 0.0f, a_bY ? 1.0f : 0.0f, a_bZ ? 1.0f : 0.0f));
}

template <class I, class S, class P>
void oCTBulletRigidBodyOwner<I, S, P>::SetAngularAxes(bool a_bX, bool a_bY, bool a_bZ)
{
    m_oBody.setAngularFactor(btVector3(a_bX ? 1.0f : 0.0f, a_bY ? 1.0f : 0.0f, a_bZ ? 1.0f : 0.0f));
}

// The template's larger methods are defined in this source file, so other files can link to them
// only through these instantiations. A new body kind needs its own line here.
template class oCTBulletRigidBodyOwner<oIDynamicBox, btBoxShape, const btVector3&>;
template class oCTBulletRigidBodyOwner<oIDynamicSphere, btSphereShape, float>;
template class oCTBulletRigidBodyOwner<oIDynamicCylinder, oBtCylinderShape, oCTPair<float, float>>;
template class oCTBulletRigidBodyOwner<oIDynamicCapsule, oBtCapsuleShape, oCTPair<float, float>>;
template class oCTBulletRigidBodyOwner<oIDynamicConvex, oCBulletConvexHullShape, const oSTriangleMesh&>;

void oCBulletDynamicBox::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Bullet dynamic box"));
}

void oCBulletDynamicSphere::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Bullet dynamic sphere"));
}

void oCBulletDynamicCylinder::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Bullet dynamic cylinder"));
}

void oCBulletDynamicCapsule::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Bullet dynamic capsule"));
}

void oCBulletDynamicConvex::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Bullet dynamic convex"));
}

oCBulletDynamicBox::oCBulletDynamicBox(float a_fMass, const btVector3& a_v3HalfExtents)
    : oCTBulletRigidBodyOwner(a_fMass, a_v3HalfExtents)
{
}

void oCBulletDynamicBox::GetSize(oCVec3& a_rv3Size) const
{
    oCVec3 v3Half;
    GetHalfSize(v3Half);
    a_rv3Size.Set(2.0f * v3Half.m_fX, 2.0f * v3Half.m_fY, 2.0f * v3Half.m_fZ);
}

// Bullet stores a box's half extents with the collision margin taken off. With half extent 1 and
// margin 0.04 it keeps 0.96, and this call adds the margin back to give 1.
void oCBulletDynamicBox::GetHalfSize(oCVec3& a_rv3HalfSize) const
{
    const btVector3 v3Half = m_oShape.getHalfExtentsWithMargin();
    a_rv3HalfSize.Set(v3Half.x(), v3Half.y(), v3Half.z());
}

// Both values are computed from the current half size, so a later change of scale needs another
// call. Half sizes (0.5, 1, 2) give radius 3.464 and threshold 0.4.
void oCBulletDynamicBox::EnableContinuousCollision(bool)
{
    oCVec3 v3Half;
    GetHalfSize(v3Half);
    const float fLargest = std::max(v3Half.m_fX, std::max(v3Half.m_fY, v3Half.m_fZ));
    m_oBody.setCcdSweptSphereRadius(fLargest * 1.732f);
    // Bullet sweeps the body only in steps that move it further than this threshold.
    m_oBody.setCcdMotionThreshold(fLargest * 0.2f);
}

void oCBulletDynamicBox::SetGravity(float a_fGravity)
{
    // A box with a gravity of its own keeps it when it enters the world,
    // which otherwise hands every body its own.
    if (!oSPhysicGuard::Value(*this, "a gravity", a_fGravity))
        return;
    // Or-ing the flag in keeps the body's other flags.
    m_oBody.setFlags(m_oBody.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    m_oBody.setGravity(btVector3(0.0f, -a_fGravity, 0.0f));
}
