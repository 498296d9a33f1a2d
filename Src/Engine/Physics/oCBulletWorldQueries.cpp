/*
 * Answers ray, box, bounds, sweep and contact queries on the physics world, and also makes its
 * dynamic bodies and ghosts. A query checks its input or object first, then gives Bullet a
 * callback object on the stack that filters, turns Bullet's objects back into engine objects and
 * calls the caller's function before the query returns. The closest-hit variants pass one of the
 * oKeepClosest functions with a record as context, and copy that record to the outputs if
 * something was hit. Refused input gives no hits. The creators follow the pattern of guard,
 * construction and Adopt, with an unknown shape kind becoming a cylinder.
 */
#include "Engine/Physics/oCBulletWorld.h"

#include "Engine/Physics/oCBulletDynamicBodies.h"
#include "Engine/Physics/oCBulletGhostObjects.h"
#include "Engine/Physics/oCBulletGhostShapeList.h"
#include "Engine/Physics/oCBulletStaticObjects.h"
#include "Engine/Physics/oPhysicGuard.h"
#include "Engine/Scene/oSVolumeShape.h"

#include <cstdio>

namespace
{
btVector3 QueryToBullet(const oCVec3& a_v3)
{
    return btVector3(a_v3.m_fX, a_v3.m_fY, a_v3.m_fZ);
}

oCVec3 QueryFromBullet(const btVector3& a_v3)
{
    return oCVec3(a_v3.x(), a_v3.y(), a_v3.z());
}

// The user pointer is untyped, so it must have been stored as an oIPhysicObject pointer; one
// stored as another base of the same object could give a wrong address here. Objects without one
// yield null, and the callbacks pass over them.
oIPhysicObject* QueryObjectOf(const btCollisionObject* a_pObject)
{
    return a_pObject ? static_cast<oIPhysicObject*>(a_pObject->getUserPointer()) : nullptr;
}

// Reports every ray hit; the closest fraction is never lowered, so Bullet
// hands on every object along the ray.
class oCBulletRayResultCallback : public btCollisionWorld::RayResultCallback
{
public:
    // Replaces Bullet's default group and mask. Bullet's own test then crosses them: the object's
    // group must meet the query's mask, and the query's group the object's mask.
    oCBulletRayResultCallback(std::uint16_t a_u16Group, std::uint16_t a_u16Mask, oFnPhysicRayHit a_pfnHit,
                              void* a_pContext)
        : m_pfnHit(a_pfnHit), m_pContext(a_pContext)
    {
        m_collisionFilterGroup = a_u16Group;
        m_collisionFilterMask = a_u16Mask;
    }
    // Called by Bullet once per hit, in no order of distance, and possibly several times for one
    // object such as a triangle mesh. The fraction runs from 0 at the ray's start to 1 at its end.
    // The hit function is called without a null test, so a ray query must be given one.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& a_rResult, bool) override
    {
        oIPhysicObject* pObject = QueryObjectOf(a_rResult.m_collisionObject);
        if (!pObject)
            return a_rResult.m_hitFraction;
        // The caller's function must run before the test below, which looks at whether the record
        // has just taken this object. With m_pClosest set, a kept hit at 0.6 shortens the ray to
        // 0.6: a later one at 0.4 still arrives, one at 0.8 no longer does.
        m_pfnHit(pObject, QueryFromBullet(a_rResult.m_hitNormalLocal), a_rResult.m_hitFraction, m_pContext);
        // A query after the nearest hit alone may stop looking past it: what
        // lies further cannot be kept (an ignored object must not shorten it).
        if (m_pClosest && m_pClosest->m_pObject == pObject && a_rResult.m_hitFraction < m_closestHitFraction)
            m_closestHitFraction = a_rResult.m_hitFraction;
        // Bullet takes the returned value as the new limit within a triangle mesh, so triangles of
        // that mesh behind this hit are not reported.
        return a_rResult.m_hitFraction;
    }

    // The record a closest-hit query keeps; the ray shortens to its hits.
    const oSClosestRayHit* m_pClosest = nullptr;

protected:
    oFnPhysicRayHit m_pfnHit;
    void* m_pContext;
};

// A ray whose filter compares like with like instead of crossing group and mask, and which can
// also shut out groups.
class oCBulletRayWithMaskResultCallback : public oCBulletRayResultCallback
{
public:
    oCBulletRayWithMaskResultCallback(const oSPhysicMaskFilter& a_rFilter, oFnPhysicRayHit a_pfnHit, void* a_pContext)
        : oCBulletRayResultCallback(a_rFilter.m_u16Group, a_rFilter.m_u16Mask, a_pfnHit, a_pContext),
          m_u16Exclusion(a_rFilter.m_u16Exclusion)
    {
    }
    // All three tests must hold. An object of group 4 and mask 3 passes a query of group 4, mask 1
    // and exclusion 0, although Bullet's crossed test would refuse it, as 4 & 1 is 0. An exclusion
    // that holds 4 shuts it out whatever else matches, so an object in several groups is dropped
    // as soon as one of them is excluded.
    bool needsCollision(btBroadphaseProxy* a_pProxy) const override
    {
        const int iGroup = a_pProxy->m_collisionFilterGroup;
        return (iGroup & m_collisionFilterGroup) != 0 && (a_pProxy->m_collisionFilterMask & m_collisionFilterMask) != 0 &&
               (iGroup & m_u16Exclusion) == 0;
    }

private:
    std::uint16_t m_u16Exclusion;
};

// What the box and the sweep tests share: the filter's group and mask, the
// caller's context.
class oCBulletConvexQueryCallback : public btCollisionWorld::ConvexResultCallback
{
protected:
    // needsCollision is not overridden here, so Bullet's crossed test of group and mask applies to
    // box and sweep tests.
    oCBulletConvexQueryCallback(const oCPhysicFilter& a_rFilter, void* a_pContext) : m_pContext(a_pContext)
    {
        m_collisionFilterGroup = a_rFilter.m_u16Group;
        m_collisionFilterMask = a_rFilter.m_u16Mask;
    }

    void* m_pContext;
};

// The box test's results: object, normal and fraction (no hit point).
class oCBulletBoxResultCallback : public oCBulletConvexQueryCallback
{
public:
    oCBulletBoxResultCallback(const oCPhysicFilter& a_rFilter, oFnPhysicRayHit a_pfnHit, void* a_pContext)
        : oCBulletConvexQueryCallback(a_rFilter, a_pContext), m_pfnHit(a_pfnHit)
    {
    }
    // The closest fraction is left alone, so hits behind a nearer one are still reported and the
    // receiver has to choose. Unlike in the ray callback, a null function is allowed.
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& a_rResult, bool) override
    {
        oIPhysicObject* pObject = QueryObjectOf(a_rResult.m_hitCollisionObject);
        if (pObject && m_pfnHit)
            m_pfnHit(pObject, QueryFromBullet(a_rResult.m_hitNormalLocal), a_rResult.m_hitFraction, m_pContext);
        return a_rResult.m_hitFraction;
    }

private:
    oFnPhysicRayHit m_pfnHit;
};

// The sweep test's results: object, normal, fraction and the hit point.
class oCSweepTestResultCallback : public oCBulletConvexQueryCallback
{
public:
    oCSweepTestResultCallback(const oCPhysicFilter& a_rFilter, oFnPhysicSweepHit a_pfnHit, void* a_pContext)
        : oCBulletConvexQueryCallback(a_rFilter, a_pContext), m_pfnHit(a_pfnHit)
    {
    }
    // Follows the box test's rules; the hit point is handed on because it cannot be worked out
    // from the fraction, which only places the moving shape and not the spot where it touches.
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& a_rResult, bool) override
    {
        oIPhysicObject* pObject = QueryObjectOf(a_rResult.m_hitCollisionObject);
        if (pObject && m_pfnHit)
            m_pfnHit(pObject, QueryFromBullet(a_rResult.m_hitNormalLocal), a_rResult.m_hitFraction,
                     QueryFromBullet(a_rResult.m_hitPointLocal), m_pContext);
        return a_rResult.m_hitFraction;
    }

private:
    oFnPhysicSweepHit m_pfnHit;
};

// Collects objects by their broadphase bounds without testing the shapes, so a reported object
// need not really touch the box.
class oCBulleBroadphaseAabbCallback : public btBroadphaseAabbCallback
{
public:
    oCBulleBroadphaseAabbCallback(const oCPhysicFilter& a_rFilter, oFnPhysicAabbHit a_pfnHit, void* a_pContext)
        : m_oFilter(a_rFilter), m_pfnHit(a_pfnHit), m_pContext(a_pContext)
    {
    }
    bool process(const btBroadphaseProxy* a_pProxy) override
    {
        // The same crossed test as Bullet's, written out because the broadphase does not filter
        // for this callback. A query of group 1 and mask 2 finds an object of group 2 and mask 1.
        const bool bPass = (a_pProxy->m_collisionFilterGroup & m_oFilter.m_u16Mask) != 0 &&
                           (m_oFilter.m_u16Group & a_pProxy->m_collisionFilterMask) != 0;
        if (bPass)
            if (oIPhysicObject* pObject = QueryObjectOf(static_cast<const btCollisionObject*>(a_pProxy->m_clientObject)))
                m_pfnHit(pObject, m_pContext);
        return true;
    }

private:
    oCPhysicFilter m_oFilter;
    oFnPhysicAabbHit m_pfnHit;
    void* m_pContext;
};

// Flushes at once, so the line shows even when the output is buffered and the program stops soon
// after.
void QueryWarning(const char* a_pText)
{
    std::printf("Warning: %s\n", a_pText);
    std::fflush(stdout);
}
} // namespace

// Hits arrive unsorted, so each is compared with the best so far. The comparison is strict: after
// fractions 0.7, 0.3 and 0.3 the record holds the first hit at 0.3. The context must point to an
// oSClosestRayHit, as the cast cannot check it.
void oKeepClosestRayHit(oIPhysicObject* a_pObject, const oCVec3& a_v3Normal, float a_fFraction, void* a_pRecord)
{
    oSClosestRayHit* pRecord = static_cast<oSClosestRayHit*>(a_pRecord);
    if (a_fFraction < pRecord->m_fFraction)
    {
        pRecord->m_fFraction = a_fFraction;
        pRecord->m_v3Normal = a_v3Normal;
        pRecord->m_pObject = a_pObject;
    }
}

// Does the same for sweeps, with the hit point kept alongside; all four fields change together, so
// the record describes one single hit.
void oKeepClosestSweepHit(oIPhysicObject* a_pObject, const oCVec3& a_v3Normal, float a_fFraction,
                          const oCVec3& a_v3Point, void* a_pRecord)
{
    oSClosestSweepHit* pRecord = static_cast<oSClosestSweepHit*>(a_pRecord);
    if (a_fFraction < pRecord->m_fFraction)
    {
        pRecord->m_fFraction = a_fFraction;
        pRecord->m_v3Normal = a_v3Normal;
        pRecord->m_v3Point = a_v3Point;
        pRecord->m_pObject = a_pObject;
    }
}

// An ignored object returns before the record is touched, so it cannot hide what lies behind it.
// Without a list, nothing is ignored.
void oKeepClosestRayHitIgnoring(oIPhysicObject* a_pObject, const oCVec3& a_v3Normal, float a_fFraction,
                                void* a_pRecord)
{
    oSClosestRayHitIgnoring* pRecord = static_cast<oSClosestRayHitIgnoring*>(a_pRecord);
    if (pRecord->m_pvIgnored && pRecord->m_pvIgnored->Find(a_pObject))
        return;
    // Passes the inner record, since oKeepClosestRayHit casts its context to that type and not to
    // the outer one.
    oKeepClosestRayHit(a_pObject, a_v3Normal, a_fFraction, &pRecord->m_oHit);
}

// Both ends are checked in one call, so a bad ray is refused as a whole. The flag is the one Step
// and SetGravity pass as well.
bool oCBulletWorld::QueryRayAccepted(const oCVec3& a_v3From, const oCVec3& a_v3To)
{
    const float afRay[6] = {a_v3From.m_fX, a_v3From.m_fY, a_v3From.m_fZ, a_v3To.m_fX, a_v3To.m_fY, a_v3To.m_fZ};
    return oSPhysicGuard::Query(m_bQueryRefusalSaid, "a ray (it finds nothing)", afRay, 6);
}

// Reports all hits that pass the filter, in no particular order. A refused ray ends without a call
// to a_pfnHit, which the caller cannot tell from a miss.
void oCBulletWorld::RayTest(const oCPhysicFilter& a_rFilter, const oCVec3& a_v3From, const oCVec3& a_v3To,
                            oFnPhysicRayHit a_pfnHit, void* a_pContext, bool a_bFilterBackFaces)
{
    if (!QueryRayAccepted(a_v3From, a_v3To))
        return;
    oCBulletRayResultCallback oCallback(a_rFilter.m_u16Group, a_rFilter.m_u16Mask, a_pfnHit, a_pContext);
    // The flag is read by Bullet's triangle test, so it affects hits on triangles and not those on
    // solids such as spheres or boxes.
    if (a_bFilterBackFaces)
        oCallback.m_flags |= 1u; // btTriangleRaycastCallback::kF_FilterBackfaces
    m_oDynamicsWorld.rayTest(QueryToBullet(a_v3From), QueryToBullet(a_v3To), oCallback);
}

void oCBulletWorld::RayTestWithMask(const oSPhysicMaskFilter& a_rFilter, const oCVec3& a_v3From, const oCVec3& a_v3To,
                                    oFnPhysicRayHit a_pfnHit, void* a_pContext, bool a_bFilterBackFaces)
{
    if (!QueryRayAccepted(a_v3From, a_v3To))
        return;
    oCBulletRayWithMaskResultCallback oCallback(a_rFilter, a_pfnHit, a_pContext);
    if (a_bFilterBackFaces)
        oCallback.m_flags |= 1u;
    m_oDynamicsWorld.rayTest(QueryToBullet(a_v3From), QueryToBullet(a_v3To), oCallback);
}

void oCBulletWorld::BoxTest(const oCPhysicFilter& a_rFilter, const oCVec3& a_v3HalfExtents, const oCMatrix4& a_m4Start,
                            const oCMatrix4& a_m4End, oFnPhysicRayHit a_pfnHit, void* a_pContext)
{
    const float afHalf[3] = {a_v3HalfExtents.m_fX, a_v3HalfExtents.m_fY, a_v3HalfExtents.m_fZ};
    // Sizes and placements are both checked before any Bullet object is built from them; the
    // second check is skipped when the first one fails.
    if (!oSPhysicGuard::Query(m_bQueryRefusalSaid, "a box test's sizes (it finds nothing)", afHalf, 3) ||
        !oSPhysicGuard::Query(m_bQueryRefusalSaid, "a box test's placements (it finds nothing)", a_m4Start, a_m4End))
        return;
    // The box exists for this query alone and is never added to the world, so it needs no filter
    // or object of its own.
    btBoxShape oBox(QueryToBullet(a_v3HalfExtents));
    btTransform oStart, oEnd;
    oToBulletTransform(a_m4Start, oStart);
    oToBulletTransform(a_m4End, oEnd);
    oCBulletBoxResultCallback oCallback(a_rFilter, a_pfnHit, a_pContext);
    // The final 0 is the penetration Bullet may allow before it counts a hit.
    m_oDynamicsWorld.convexSweepTest(&oBox, oStart, oEnd, oCallback, 0.0f);
}

// The bounds are checked for bad numbers and then go straight to the broadphase, not through the
// dynamics world. a_pfnHit is called without a null test.
void oCBulletWorld::AabbQuery(const oCPhysicFilter& a_rFilter, const oCVec3& a_v3Min, const oCVec3& a_v3Max,
                              oFnPhysicAabbHit a_pfnHit, void* a_pContext)
{
    const float afBounds[6] = {a_v3Min.m_fX, a_v3Min.m_fY, a_v3Min.m_fZ, a_v3Max.m_fX, a_v3Max.m_fY, a_v3Max.m_fZ};
    if (!oSPhysicGuard::Query(m_bQueryRefusalSaid, "a bounds test (it finds nothing)", afBounds, 6))
        return;
    oCBulleBroadphaseAabbCallback oCallback(a_rFilter, a_pfnHit, a_pContext);
    m_oBroadphase.aabbTest(QueryToBullet(a_v3Min), QueryToBullet(a_v3Max), oCallback);
}

// Borrows the object's shape but not its place: the path comes from the two matrices, and the
// object itself does not move. Nothing here leaves that object out of the results, so the filter
// has to do so if its own hit is unwanted.
void oCBulletWorld::SweepTest(const oCPhysicFilter& a_rFilter, oIPhysicObject* a_pGhost, const oCMatrix4& a_m4Start,
                              const oCMatrix4& a_m4End, oFnPhysicSweepHit a_pfnHit, void* a_pContext)
{
    oIRigidObject* pRigid = dynamic_cast<oIRigidObject*>(a_pGhost);
    btCollisionObject* pObject = pRigid ? pRigid->GetCollisionObject() : nullptr;
    const btCollisionShape* pShape = pObject ? pObject->getCollisionShape() : nullptr;
    // The convexity test makes the static_cast below valid; Bullet sweeps convex shapes alone, so
    // a compound or triangle-mesh shape ends the query without a hit. The null test must come
    // first in this chain.
    if (!pShape || !pShape->isConvex() ||
        !oSPhysicGuard::Query(m_bQueryRefusalSaid, "a sweep's placements (it finds nothing)", a_m4Start, a_m4End))
        return;
    btTransform oStart, oEnd;
    oToBulletTransform(a_m4Start, oStart);
    oToBulletTransform(a_m4End, oEnd);
    oCSweepTestResultCallback oCallback(a_rFilter, a_pfnHit, a_pContext);
    m_oDynamicsWorld.convexSweepTest(static_cast<const btConvexShape*>(pShape), oStart, oEnd, oCallback, 0.0f);
}

// Tests the object where it stands now, against what its bounds overlap. No convex shape is
// required, in contrast to SweepTest; an object that is not rigid or has no collision object
// reports nothing.
void oCBulletWorld::ContactTest(const oCPhysicFilter& a_rFilter, oIPhysicObject* a_pObject, oFnPhysicContact a_pfnHit,
                                void* a_pContext)
{
    oIRigidObject* pRigid = dynamic_cast<oIRigidObject*>(a_pObject);
    btCollisionObject* pObject = pRigid ? pRigid->GetCollisionObject() : nullptr;
    if (!pObject)
        return;
    oCBulletContactSensorCallback oCallback(a_rFilter.m_u16Group, a_rFilter.m_u16Mask, pObject, a_pfnHit, a_pContext);
    m_oDynamicsWorld.contactTest(pObject, oCallback);
}

namespace
{
// Turns a closest-hit record into the caller's outputs. The largest float marks a record that no
// hit has changed, so the exact comparison is enough, and in that case no output is written.
bool QueryFillRayOutputs(const oSClosestRayHit& a_rHit, const oCVec3& a_v3From, const oCVec3& a_v3To,
                         oCVec3* a_pv3Point, oCVec3* a_pv3Normal, oIPhysicObject** a_ppObject)
{
    if (a_rHit.m_fFraction == 3.4028235e38f)
        return false;
    // The point is worked out from the fraction: from (0, 0, 0) to (10, 0, 0) with 0.25 gives 0.75
    // of the start plus 0.25 of the end, (2.5, 0, 0).
    if (a_pv3Point)
        *a_pv3Point = a_v3From * (1.0f - a_rHit.m_fFraction) + a_v3To * a_rHit.m_fFraction;
    if (a_pv3Normal)
        *a_pv3Normal = a_rHit.m_v3Normal;
    if (a_ppObject)
        *a_ppObject = a_rHit.m_pObject;
    return true;
}
} // namespace

// Calls Bullet itself rather than through RayTest, because it needs access to the callback object
// to let the ray shorten.
bool oCBulletWorld::RayTestClosest(const oCPhysicFilter& a_rFilter, const oCVec3& a_v3From, const oCVec3& a_v3To,
                                   oCVec3* a_pv3Point, oCVec3* a_pv3Normal, oIPhysicObject** a_ppObject)
{
    oSClosestRayHit oHit;
    if (!QueryRayAccepted(a_v3From, a_v3To))
        return false;
    oCBulletRayResultCallback oCallback(a_rFilter.m_u16Group, a_rFilter.m_u16Mask, &oKeepClosestRayHit, &oHit);
    // Must be the same record that oKeepClosestRayHit fills; with another one the callback would
    // never see its object kept, and the ray would stay at full length.
    oCallback.m_pClosest = &oHit;
    m_oDynamicsWorld.rayTest(QueryToBullet(a_v3From), QueryToBullet(a_v3To), oCallback);
    return QueryFillRayOutputs(oHit, a_v3From, a_v3To, a_pv3Point, a_pv3Normal, a_ppObject);
}

// Goes through RayTestWithMask, so the ray keeps its full length and the record alone picks the
// nearest hit. A refused ray leaves the record unchanged and so gives false.
bool oCBulletWorld::RayTestWithMaskClosest(const oSPhysicMaskFilter& a_rFilter, const oCVec3& a_v3From,
                                           const oCVec3& a_v3To, bool a_bFilterBackFaces, oCVec3* a_pv3Point,
                                           oCVec3* a_pv3Normal, oIPhysicObject** a_ppObject)
{
    oSClosestRayHit oHit;
    RayTestWithMask(a_rFilter, a_v3From, a_v3To, &oKeepClosestRayHit, &oHit, a_bFilterBackFaces);
    return QueryFillRayOutputs(oHit, a_v3From, a_v3To, a_pv3Point, a_pv3Normal, a_ppObject);
}

// The ignored list is borrowed for the length of the call. Back faces are not filtered, so a
// triangle can be hit from either side.
bool oCBulletWorld::RayTestWithMaskClosestIgnoring(const oSPhysicMaskFilter& a_rFilter, const oCVec3& a_v3From,
                                                   const oCVec3& a_v3To, const oCTVector<oIPhysicObject*>& a_rvIgnored,
                                                   oCVec3* a_pv3Point, oCVec3* a_pv3Normal,
                                                   oIPhysicObject** a_ppObject)
{
    oSClosestRayHitIgnoring oRecord;
    oRecord.m_pvIgnored = &a_rvIgnored;
    RayTestWithMask(a_rFilter, a_v3From, a_v3To, &oKeepClosestRayHitIgnoring, &oRecord, false);
    return QueryFillRayOutputs(oRecord.m_oHit, a_v3From, a_v3To, a_pv3Point, a_pv3Normal, a_ppObject);
}

// Uses the filter for all objects and gives back just the point; the ignored list is the caller's
// means to leave objects out.
bool oCBulletWorld::RayTestClosestIgnoring(const oCVec3& a_v3From, const oCVec3& a_v3To,
                                           const oCTVector<oIPhysicObject*>& a_rvIgnored, oCVec3* a_pv3Point)
{
    oSClosestRayHitIgnoring oRecord;
    oRecord.m_pvIgnored = &a_rvIgnored;
    RayTest(oPhysicFilterAll, a_v3From, a_v3To, &oKeepClosestRayHitIgnoring, &oRecord, false);
    return QueryFillRayOutputs(oRecord.m_oHit, a_v3From, a_v3To, a_pv3Point, nullptr, nullptr);
}

// False covers a path without hits, refused placements and an object whose shape cannot be swept,
// without telling them apart. The point is the one reported with the hit, not one interpolated
// along the path.
bool oCBulletWorld::SweepTestClosest(const oCPhysicFilter& a_rFilter, oIPhysicObject* a_pGhost,
                                     const oCMatrix4& a_m4Start, const oCMatrix4& a_m4End, float* a_pfFraction,
                                     oCVec3* a_pv3Normal, oIPhysicObject** a_ppObject, oCVec3* a_pv3Point)
{
    oSClosestSweepHit oHit;
    SweepTest(a_rFilter, a_pGhost, a_m4Start, a_m4End, &oKeepClosestSweepHit, &oHit);
    if (oHit.m_fFraction == 3.4028235e38f)
        return false;
    if (a_pfFraction)
        *a_pfFraction = oHit.m_fFraction;
    if (a_pv3Normal)
        *a_pv3Normal = oHit.m_v3Normal;
    if (a_ppObject)
        *a_ppObject = oHit.m_pObject;
    if (a_pv3Point)
        *a_pv3Point = oHit.m_v3Point;
    return true;
}

// Gives the fraction instead of a point; the caller can work out the point from it and the two
// ends of the ray.
bool oCBulletWorld::RayTestClosestWorldNormal(const oCPhysicFilter& a_rFilter, const oCVec3& a_v3From,
                                              const oCVec3& a_v3To, float* a_pfFraction, oCVec3* a_pv3Normal,
                                              oIPhysicObject** a_ppObject)
{
    oSClosestRayHit oHit;
    RayTest(a_rFilter, a_v3From, a_v3To, &oKeepClosestRayHit, &oHit, false);
    if (oHit.m_fFraction == 3.4028235e38f)
        return false;
    if (a_pfFraction)
        *a_pfFraction = oHit.m_fFraction;
    if (a_pv3Normal)
    {
        oCVec3 v3Normal = oHit.m_v3Normal;
        if (oIRigidObject* pRigid = dynamic_cast<oIRigidObject*>(oHit.m_pObject))
        {
            oCMatrix4 m4;
            pRigid->GetTransform(m4);
            const float* pf = m4.m_afValues;
            v3Normal = oCVec3(v3Normal.m_fX * pf[0] + v3Normal.m_fY * pf[4] + v3Normal.m_fZ * pf[8],
                              v3Normal.m_fX * pf[1] + v3Normal.m_fY * pf[5] + v3Normal.m_fZ * pf[9],
                              v3Normal.m_fX * pf[2] + v3Normal.m_fY * pf[6] + v3Normal.m_fZ * pf[10]);
        }
        *a_pv3Normal = v3Normal;
    }
    if (a_ppObject)
        *a_ppObject = oHit.m_pObject;
    return true;
}

namespace
{
// The mass a new body is made with: the infinite mass as it is (a static
// body); another the guard refuses makes the body static (mass 0), said.
float GuardedMass(const char* a_pKind, float a_fMass)
{
    // This test comes before the guard so that the infinite mass is not treated as a refused
    // value. A NaN mass fails the comparison and thus reaches the guard.
    if (a_fMass >= oPhysicInfiniteMass)
        return a_fMass;
    float afMass[1] = {a_fMass};
    (void)oSPhysicGuard::Sizes(a_pKind, afMass, 1);
    return afMass[0];
}
} // namespace

// Sizes and mass are checked in separate calls under the same label, so a bad size does not affect
// the mass, nor the other way round. The remaining dynamic creators that take sizes do likewise.
oIDynamicBox* oCBulletWorld::CreateDynamicBox(const oCPhysicFilter& a_rFilter, float a_fMass,
                                              const oCVec3& a_v3HalfExtents)
{
    float afHalf[3] = {a_v3HalfExtents.m_fX, a_v3HalfExtents.m_fY, a_v3HalfExtents.m_fZ};
    (void)oSPhysicGuard::Sizes("Dynamic box", afHalf, 3);
    return Adopt(new oCBulletDynamicBox(GuardedMass("Dynamic box", a_fMass), btVector3(afHalf[0], afHalf[1], afHalf[2])),
                 a_rFilter);
}

oIDynamicSphere* oCBulletWorld::CreateDynamicSphere(const oCPhysicFilter& a_rFilter, float a_fMass, float a_fRadius)
{
    float afSize[1] = {a_fRadius};
    (void)oSPhysicGuard::Sizes("Dynamic sphere", afSize, 1);
    return Adopt(new oCBulletDynamicSphere(GuardedMass("Dynamic sphere", a_fMass), afSize[0]), a_rFilter);
}

oIDynamicCylinder* oCBulletWorld::CreateDynamicCylinder(const oCPhysicFilter& a_rFilter, float a_fMass,
                                                        float a_fRadius, float a_fHalfHeight)
{
    float afSize[2] = {a_fRadius, a_fHalfHeight};
    (void)oSPhysicGuard::Sizes("Dynamic cylinder", afSize, 2);
    return Adopt(new oCBulletDynamicCylinder(GuardedMass("Dynamic cylinder", a_fMass), afSize[0], afSize[1]), a_rFilter);
}

oIDynamicCapsule* oCBulletWorld::CreateDynamicCapsule(const oCPhysicFilter& a_rFilter, float a_fMass, float a_fRadius,
                                                      float a_fHeight)
{
    float afSize[2] = {a_fRadius, a_fHeight};
    (void)oSPhysicGuard::Sizes("Dynamic capsule", afSize, 2);
    return Adopt(new oCBulletDynamicCapsule(GuardedMass("Dynamic capsule", a_fMass), afSize[0], afSize[1]), a_rFilter);
}

oIDynamicConvex* oCBulletWorld::CreateDynamicConvex(const oCPhysicFilter& a_rFilter, float,
                                                    const oSTriangleMesh& a_rMesh)
{
    (void)oSPhysicGuard::Mesh("a dynamic convex", a_rMesh);
    return Adopt(new oCBulletDynamicConvex(a_rMesh), a_rFilter);
}

// The dynamic counterpart of CreateStatic: the creator called does the guarding, and the mass is
// passed on unchecked until then.
oIDynamicBody* oCBulletWorld::CreateDynamic(const oCPhysicFilter& a_rFilter, float a_fMass,
                                            const oSVolumeShape& a_rShape)
{
    switch (a_rShape.m_iKind)
    {
    case oSVolumeShape::Box:
        return CreateDynamicBox(a_rFilter, a_fMass, a_rShape.m_v3BoxHalfExtents);
    case oSVolumeShape::Sphere:
        return CreateDynamicSphere(a_rFilter, a_fMass, a_rShape.m_fSphereRadius);
    case oSVolumeShape::Capsule:
        return CreateDynamicCapsule(a_rFilter, a_fMass, a_rShape.m_fCapsuleRadius, a_rShape.m_fCapsuleHeight);
    case oSVolumeShape::Cylinder:
        break;
    default:
        QueryWarning("a volume shape of this kind has no dynamic physic kind; a cylinder is made");
        break;
    }
    // Serves the cylinder and, after the warning, an unknown kind, which therefore gets whatever
    // the cylinder fields hold.
    return CreateDynamicCylinder(a_rFilter, a_fMass, a_rShape.m_fCylinderRadius, a_rShape.m_fCylinderHalfHeight);
}

void oCBulletWorld::DestroyDynamicBox(oIDynamicBox* a_pObject)
{
    DestroyObject(a_pObject);
}

void oCBulletWorld::DestroyDynamicSphere(oIDynamicSphere* a_pObject)
{
    DestroyObject(a_pObject);
}

void oCBulletWorld::DestroyDynamicCylinder(oIDynamicCylinder* a_pObject)
{
    DestroyObject(a_pObject);
}

void oCBulletWorld::DestroyDynamicCapsule(oIDynamicCapsule* a_pObject)
{
    DestroyObject(a_pObject);
}

void oCBulletWorld::DestroyDynamicConvex(oIDynamicConvex* a_pObject)
{
    DestroyObject(a_pObject);
}

// Accepts a body of whatever kind CreateDynamic chose, so the caller need not remember the shape.
void oCBulletWorld::DestroyDynamic(oIDynamicBody* a_pObject)
{
    DestroyObject(a_pObject);
}

// Ghosts have no creator per shape, so the guard is called here in each branch. The result can be
// given to DestroyStatic or DestroyObject, as both take a rigid object of unspecified kind.
oIRigidObject* oCBulletWorld::CreateGhost(const oCPhysicFilter& a_rFilter, const oSVolumeShape& a_rShape,
                                          const oSStaticOptions* a_pOptions)
{
    switch (a_rShape.m_iKind)
    {
    // The cases need their own braces: without them a jump to a later label would cross the
    // initialisation of the array, which C++ forbids.
    case oSVolumeShape::Box:
    {
        float afHalf[3] = {a_rShape.m_v3BoxHalfExtents.m_fX, a_rShape.m_v3BoxHalfExtents.m_fY,
                           a_rShape.m_v3BoxHalfExtents.m_fZ};
        (void)oSPhysicGuard::Sizes("Ghost box", afHalf, 3);
        return Adopt(new oCBulletGhostBox(a_pOptions, btVector3(afHalf[0], afHalf[1], afHalf[2])), a_rFilter);
    }
    case oSVolumeShape::Sphere:
    {
        float afSize[1] = {a_rShape.m_fSphereRadius};
        (void)oSPhysicGuard::Sizes("Ghost sphere", afSize, 1);
        return Adopt(new oCBulletGhostSphere(a_pOptions, afSize[0]), a_rFilter);
    }
    case oSVolumeShape::Capsule:
    {
        float afSize[2] = {a_rShape.m_fCapsuleRadius, a_rShape.m_fCapsuleHeight};
        (void)oSPhysicGuard::Sizes("Ghost capsule", afSize, 2);
        return Adopt(new oCBulletGhostCapsule(a_pOptions, afSize[0], afSize[1]), a_rFilter);
    }
    case oSVolumeShape::Cylinder:
        break;
    default:
        QueryWarning("a volume shape of this kind has no ghost physic kind; a cylinder is made");
        break;
    }
    // Common end for the cylinder and for unknown kinds, so even damaged data yields a ghost
    // rather than null.
    float afSize[2] = {a_rShape.m_fCylinderRadius, a_rShape.m_fCylinderHalfHeight};
    (void)oSPhysicGuard::Sizes("Ghost cylinder", afSize, 2);
    return Adopt(new oCBulletGhostCylinder(a_pOptions, afSize[0], afSize[1]), a_rFilter);
}

// Works as CreateStaticSharedShapeList does, with the same cache and the same order: cache,
// shapes, then Adopt, which attaches the finished list to the world.
oIRigidObject* oCBulletWorld::CreateGhostShapeList(const oCPhysicFilter& a_rFilter, oSBulletShapeList* a_pShapeList,
                                                   const oSStaticOptions* a_pOptions)
{
    oCBulletGhostShapeList* pList = new oCBulletGhostShapeList(a_pOptions);
    pList->SetCache(&m_oSharedShapeCache);
    pList->SetShapeList(a_pShapeList);
    return Adopt(pList, a_rFilter);
}
