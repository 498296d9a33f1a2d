/*
 * Finds out what touches a ghost volume or a sensor, and defines the ghosts' default constructors
 * and box size queries. Ghosts are polled: oGatherGhostContacts runs the narrow phase on the
 * ghost's own pair list, then turns the penetrating points into oSGhostContact entries seen from
 * the ghost's side. Sensors are pushed: Bullet asks needsCollision about a candidate, then hands
 * contact points to addSingleResult, which forwards them to a function pointer. Both paths
 * identify the other object through its Bullet user pointer.
 */
#include "Engine/Physics/oCBulletGhostObjects.h"

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

oMETA_CLASS_DEFINE_ABSTRACT(oIGhostBox, oIGhostBox::ClassId, oIRigidObject, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_ABSTRACT(oIGhostSphere, oIGhostSphere::ClassId, oIRigidObject, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_ABSTRACT(oIGhostCylinder, oIGhostCylinder::ClassId, oIRigidObject, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_ABSTRACT(oIGhostCapsule, oIGhostCapsule::ClassId, oIRigidObject, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCBulletGhostBox, oCBulletGhostBox::ClassId, oIGhostBox, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCBulletGhostSphere, oCBulletGhostSphere::ClassId, oIGhostSphere, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCBulletGhostCylinder, oCBulletGhostCylinder::ClassId, oIGhostCylinder,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCBulletGhostCapsule, oCBulletGhostCapsule::ClassId, oIGhostCapsule,
                            oEMetaRoute::Virtual)

namespace
{
// Shared by the four default constructors. It has static storage, so its address stays valid
// however long a ghost lives.
constexpr oSStaticOptions s_oGhostReflectedOptions{false, true};

oCVec3 GhostFromBullet(const btVector3& a_v3)
{
    return oCVec3(a_v3.x(), a_v3.y(), a_v3.z());
}

// The physic object a collision object carries; null for one that carries
// none (a Bullet object placed by other code).
oIPhysicObject* GhostPhysicObjectOf(const btCollisionObject* a_pObject)
{
    // The cast is valid only if a non-null user pointer was stored as an oIPhysicObject pointer,
    // as the dynamic bodies do in their constructor.
    return a_pObject ? static_cast<oIPhysicObject*>(a_pObject->getUserPointer()) : nullptr;
}
} // namespace

oCBulletGhostBox::oCBulletGhostBox() : oCBulletGhostBox(&s_oGhostReflectedOptions, btVector3(1, 1, 1)) {}
oCBulletGhostSphere::oCBulletGhostSphere() : oCBulletGhostSphere(&s_oGhostReflectedOptions, 1.0f) {}
oCBulletGhostCylinder::oCBulletGhostCylinder() : oCBulletGhostCylinder(&s_oGhostReflectedOptions, 1.0f, 1.0f) {}
oCBulletGhostCapsule::oCBulletGhostCapsule() : oCBulletGhostCapsule(&s_oGhostReflectedOptions, 0.5f, 1.0f) {}

void oCBulletGhostBox::GetSize(oCVec3& a_rv3Size) const
{
    const btVector3 v3Half = m_oShape.getHalfExtentsWithMargin();
    a_rv3Size.Set(2.0f * v3Half.x(), 2.0f * v3Half.y(), 2.0f * v3Half.z());
}

void oCBulletGhostBox::GetHalfSize(oCVec3& a_rv3HalfSize) const
{
    const btVector3 v3Half = m_oShape.getHalfExtentsWithMargin();
    a_rv3HalfSize.Set(v3Half.x(), v3Half.y(), v3Half.z());
}

// Appends without clearing, so the caller decides whether old entries stay. An entry stands for
// one contact point, so an object touching at four points appears four times.
void oGatherGhostContacts(btPairCachingGhostObject& a_rGhost, btCollisionWorld& a_rWorld,
                          oCTVector<oSGhostContact>& a_rvContacts)
{
    btHashedOverlappingPairCache* pCache = a_rGhost.getOverlappingPairCache();
    // The ghost's cache lists objects whose bounds overlap, which is not yet contact. The world's
    // step dispatches its own pair cache and not this one, so without this call the contacts would
    // be missing or out of date.
    a_rWorld.getDispatcher()->dispatchAllCollisionPairs(pCache, a_rWorld.getDispatchInfo(), a_rWorld.getDispatcher());
    btBroadphasePairArray& rPairs = pCache->getOverlappingPairArray();
    btManifoldArray vManifolds;
    for (int i = 0; i < rPairs.size(); ++i)
    {
        // A pair without an algorithm was filtered out by the dispatcher or has no collision
        // routine, so it has no manifolds to read.
        if (!rPairs[i].m_algorithm)
            continue;
        // getAllContactManifolds appends to the array, so without this reset the previous pair's
        // contacts would be reported again. The storage is kept for reuse.
        vManifolds.resize(0);
        rPairs[i].m_algorithm->getAllContactManifolds(vManifolds);
        for (int m = 0; m < vManifolds.size(); ++m)
        {
            const btPersistentManifold* pManifold = vManifolds[m];
            // Bullet may put the ghost on either side of a manifold. The values below depend on
            // the side, so it is settled once here.
            const bool bGhostFirst = pManifold->getBody0() == &a_rGhost;
            const btCollisionObject* pOther = bGhostFirst ? pManifold->getBody1() : pManifold->getBody0();
            oIPhysicObject* pOtherObject = GhostPhysicObjectOf(pOther);
            if (!pOtherObject)
                continue;
            for (int p = 0; p < pManifold->getNumContacts(); ++p)
            {
                const btManifoldPoint& rPoint = pManifold->getContactPoint(p);
                // Manifolds also hold points that are close but still apart; a negative distance
                // means real overlap. The negated test drops a NaN as well.
                if (!(rPoint.getDistance() < 0.0f))
                    continue;
                oSGhostContact oContact;
                oContact.m_pOther = pOtherObject;
                oContact.m_pOtherUserObject = pOtherObject->m_pUserObject;
                oContact.m_pOtherUserType = pOtherObject->m_pUserType;
                const btVector3 v3Point = bGhostFirst ? rPoint.getPositionWorldOnA() : rPoint.getPositionWorldOnB();
                const btVector3 v3OtherPoint = bGhostFirst ? rPoint.getPositionWorldOnB() : rPoint.getPositionWorldOnA();
                // Bullet's normal points from the second body to the first, so it is flipped when
                // the ghost comes first. Take a ghost reaching down to y = -0.1 in a floor at y =
                // 0, with the ghost first: Bullet's normal (0, 1, 0) becomes (0, -1, 0), and the
                // penetration is (0, 0.1, 0), the shift that lifts the ghost out.
                const btVector3 v3Normal = bGhostFirst ? -rPoint.m_normalWorldOnB : rPoint.m_normalWorldOnB;
                oContact.m_v3Point = GhostFromBullet(v3Point);
                oContact.m_v3Normal = GhostFromBullet(v3Normal);
                oContact.m_v3Penetration = GhostFromBullet(v3OtherPoint - v3Point);
                // An object without a broadphase handle is in no world's broadphase and reports
                // group 0.
                oContact.m_u16OtherGroup = pOther->getBroadphaseHandle()
                                               ? static_cast<std::uint16_t>(pOther->getBroadphaseHandle()->m_collisionFilterGroup)
                                               : 0;
                a_rvContacts.Add(oContact);
            }
        }
    }
}

oCBulletContactSensorCallback::oCBulletContactSensorCallback(std::uint16_t a_u16Group, std::uint16_t a_u16Mask,
                                                             btCollisionObject* a_pSensor, oFnReport a_pfnReport,
                                                             void* a_pUserData)
    : m_pSensor(a_pSensor), m_pfnReport(a_pfnReport), m_pUserData(a_pUserData)
{
    // These fields belong to the Bullet base class, which has already filled them with defaults,
    // so they are assigned here and not in the initialiser list.
    m_collisionFilterGroup = a_u16Group;
    m_collisionFilterMask = a_u16Mask;
}

// Both sides must accept the other. A sensor with group 2 and mask 1 meets a candidate with group
// 1 and mask 2, but not one with group 1 and mask 4.
bool oCBulletContactSensorCallback::needsCollision(btBroadphaseProxy* a_pProxy) const
{
    if (!(a_pProxy->m_collisionFilterGroup & m_collisionFilterMask) ||
        !(m_collisionFilterGroup & a_pProxy->m_collisionFilterMask))
        return false;
    // Groups alone do not decide: this also honours exclusions set between two particular
    // collision objects.
    return m_pSensor->checkCollideWith(static_cast<const btCollisionObject*>(a_pProxy->m_clientObject));
}

btScalar oCBulletContactSensorCallback::addSingleResult(btManifoldPoint& a_rPoint,
                                                        const btCollisionObjectWrapper* a_pFirst, int, int,
                                                        const btCollisionObjectWrapper* a_pSecond, int, int)
{
    // The sensor may arrive as either object, so the other one is found by comparing addresses.
    const btCollisionObject* pOther = a_pFirst->getCollisionObject() == m_pSensor ? a_pSecond->getCollisionObject()
                                                                                  : a_pFirst->getCollisionObject();
    oIPhysicObject* pOtherObject = GhostPhysicObjectOf(pOther);
    // Point and normal are passed on as Bullet gives them, not turned to the sensor's side as the
    // ghost contacts are, and the distance is not tested.
    if (pOtherObject && m_pfnReport)
        m_pfnReport(pOtherObject, GhostFromBullet(a_rPoint.getPositionWorldOnA()),
                    GhostFromBullet(a_rPoint.m_normalWorldOnB), m_pUserData);
    // Bullet's contact test ignores this value.
    return 0;
}
