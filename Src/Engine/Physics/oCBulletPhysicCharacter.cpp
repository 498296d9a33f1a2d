/*
 * Moves a capsule-shaped character through a Bullet world by means of a ghost object and a
 * kinematic controller that runs as a world action. Setters pass their input through oSPhysicGuard
 * first and leave the ghost or controller unchanged when it is refused. Positions given and
 * returned are those of the feet, while the ghost's origin is the capsule's centre, half the total
 * height above. Velocity and jump calls only set controller state; the movement itself happens
 * when the dynamics world steps its actions.
 */
#include "Engine/Physics/oCBulletPhysicCharacter.h"

#include "Kernel/Math/oCQuaternion.h"

#include <algorithm>

oMETA_CLASS_DEFINE_CONCRETE(oCBulletPhysicCharacter, oCBulletPhysicCharacter::ClassId, oIPhysicCharacter,
                            oEMetaRoute::Virtual)

void oCBulletPhysicCharacter::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Bullet physic character"));
}

oCBulletKinematicCharacterController::oCBulletKinematicCharacterController(btPairCachingGhostObject* a_pGhost,
                                                                           btConvexShape* a_pShape,
                                                                           float a_fStepHeight)
    : btKinematicCharacterController(a_pGhost, a_pShape, a_fStepHeight, btVector3(0.0f, 1.0f, 0.0f))
{
    // Bullet leaves it unset and reads it nowhere in its step.
    m_maxJumpHeight = 0.0f;
}

oCBulletPhysicCharacter::oCBulletPhysicCharacter(float a_fRadius, float a_fTotalHeight, float a_fStepHeight)
    : m_oCapsule(a_fRadius, std::max(0.0f, a_fTotalHeight - 2.0f * a_fRadius)),
      m_oController(&m_oGhost, &m_oCapsule, a_fStepHeight), m_fHalfHeight(a_fTotalHeight * 0.5f)
{
    // Bullet's controller starts from another up axis and turns the ghost
    // when it is given Y: the capsule would lie on its side.
    m_oGhost.setWorldTransform(btTransform::getIdentity());
    // Cast to oIPhysicObject first because the pointer is stored as void*: with several bases the
    // addresses can differ, so a reader must cast back to exactly that type.
    m_oGhost.setUserPointer(static_cast<oIPhysicObject*>(this));
    m_oGhost.setCollisionShape(&m_oCapsule);
    m_oGhost.setCollisionFlags(CharacterFlags);
}

oCBulletPhysicCharacter::~oCBulletPhysicCharacter() = default;

void oCBulletPhysicCharacter::AttachToWorld(oIPhysicWorld* a_pWorld)
{
    btDiscreteDynamicsWorld* pWorld = oBulletDynamicsWorldOf(a_pWorld);
    if (!pWorld)
        return;
    // Group and mask are read at this moment; changing the filter later does not by itself update
    // the ghost's broadphase entry.
    pWorld->addCollisionObject(&m_oGhost, m_oFilter.m_u16Group, m_oFilter.m_u16Mask);
    pWorld->addAction(&m_oController);
}

void oCBulletPhysicCharacter::DetachFromWorld()
{
    // Works from m_pWorld, not a parameter, so that member must still name the world when this
    // runs. Bullet holds plain pointers to the ghost and controller, which must be taken out
    // before this object is destroyed.
    btDiscreteDynamicsWorld* pWorld = oBulletDynamicsWorldOf(m_pWorld);
    if (!pWorld)
        return;
    pWorld->removeAction(&m_oController);
    pWorld->removeCollisionObject(&m_oGhost);
}

void oCBulletPhysicCharacter::SetEnabled(bool a_bEnabled)
{
    m_bEnabled = a_bEnabled;
    // Bullet ignores activate(false) on a kinematic object, so disabling changes only the flag
    // here and the controller action stays registered.
    m_oGhost.activate(a_bEnabled);
}

void oCBulletPhysicCharacter::SetPosition(const oCVec3& a_v3Feet)
{
    // The guard sees the centre that will be stored, not the feet. With the default height of 2,
    // feet at y = 3 put the ghost's origin at y = 4, and GetPosition takes the 1 off again.
    if (oSPhysicGuard::Vector(*this, "a position", oCVec3(a_v3Feet.m_fX, a_v3Feet.m_fY + m_fHalfHeight, a_v3Feet.m_fZ)))
        m_oGhost.getWorldTransform().setOrigin(
            btVector3(a_v3Feet.m_fX, a_v3Feet.m_fY + m_fHalfHeight, a_v3Feet.m_fZ));
}

void oCBulletPhysicCharacter::GetPosition(oCVec3& a_rv3Feet) const
{
    const btVector3& v3Origin = m_oGhost.getWorldTransform().getOrigin();
    a_rv3Feet = oCVec3(v3Origin.x(), v3Origin.y() - m_fHalfHeight, v3Origin.z());
}

void oCBulletPhysicCharacter::SetRotation(const oCQuaternion& a_qRotation)
{
    const float afRotation[4] = {a_qRotation.m_fX, a_qRotation.m_fY, a_qRotation.m_fZ, a_qRotation.m_fW};
    if (!oSPhysicGuard::Values(*this, "a rotation", afRotation, 4))
        return;
    m_oGhost.getWorldTransform().setRotation(
        btQuaternion(a_qRotation.m_fX, a_qRotation.m_fY, a_qRotation.m_fZ, a_qRotation.m_fW));
}

void oCBulletPhysicCharacter::SetTransform(const oCMatrix4& a_m4Transform)
{
    // Unlike SetPosition, no half height is added: the matrix places the capsule's centre.
    if (oSPhysicGuard::Transform(*this, "a transform", a_m4Transform))
        oToBulletTransform(a_m4Transform, m_oGhost.getWorldTransform());
}

void oCBulletPhysicCharacter::SetVelocityForTimeInterval(const oCVec3& a_v3Velocity, float a_fSeconds)
{
    const float afMove[4] = {a_v3Velocity.m_fX, a_v3Velocity.m_fY, a_v3Velocity.m_fZ, a_fSeconds};
    if (!oSPhysicGuard::Values(*this, "a walk", afMove, 4))
        return;
    // Bullet adds the seconds to any interval still left, while the new velocity replaces the old
    // one.
    m_oController.setVelocityForTimeInterval(btVector3(a_v3Velocity.m_fX, a_v3Velocity.m_fY, a_v3Velocity.m_fZ),
                                             a_fSeconds);
}

void oCBulletPhysicCharacter::Jump()
{
    // A call in mid-air is not ignored: it overwrites the current vertical velocity with the full
    // jump speed, even during a fall.
    if (m_oController.onGround())
        m_oController.jump();
    else
        m_oController.RestartJumpInAir();
}

btBroadphasePair* oCBulletPhysicCharacter::addOverlappingPair(btBroadphaseProxy* a_pProxy0,
                                                             btBroadphaseProxy* a_pProxy1)
{
    if (m_pChainedCallback)
        m_pChainedCallback->addOverlappingPair(a_pProxy0, a_pProxy1);
    btCollisionObject* pObject0 = static_cast<btCollisionObject*>(a_pProxy0->m_clientObject);
    btCollisionObject* pObject1 = static_cast<btCollisionObject*>(a_pProxy1->m_clientObject);
    // The internal call expects the other object's proxy first and the ghost's own second, hence
    // the swapped order in the two branches.
    if (pObject0 == &m_oGhost)
        m_oGhost.addOverlappingObjectInternal(a_pProxy1, a_pProxy0);
    else if (pObject1 == &m_oGhost)
        m_oGhost.addOverlappingObjectInternal(a_pProxy0, a_pProxy1);
    return nullptr;
}

void* oCBulletPhysicCharacter::removeOverlappingPair(btBroadphaseProxy* a_pProxy0, btBroadphaseProxy* a_pProxy1,
                                                     btDispatcher* a_pDispatcher)
{
    if (m_pChainedCallback)
        m_pChainedCallback->removeOverlappingPair(a_pProxy0, a_pProxy1, a_pDispatcher);
    btCollisionObject* pObject0 = static_cast<btCollisionObject*>(a_pProxy0->m_clientObject);
    btCollisionObject* pObject1 = static_cast<btCollisionObject*>(a_pProxy1->m_clientObject);
    // Any ghost on either side is updated here, whereas adding handles only this character's own;
    // upcast gives null for objects that are not ghosts.
    if (btGhostObject* pGhost = btGhostObject::upcast(pObject0))
        pGhost->removeOverlappingObjectInternal(a_pProxy1, a_pDispatcher, a_pProxy0);
    if (btGhostObject* pGhost = btGhostObject::upcast(pObject1))
        pGhost->removeOverlappingObjectInternal(a_pProxy0, a_pDispatcher, a_pProxy1);
    return nullptr;
}
