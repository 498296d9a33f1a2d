/*
 * Builds small Bullet worlds through oCBulletWorld and checks what its ray, box, sweep, bounds and
 * contact queries report, then how ghost objects gather their contacts. Queries pass hits to the
 * static callbacks of oSQueryHits, whose context pointer leads back to a collector on the test's
 * stack. An object can be found only after SetEnabled(true) has put it in the world, and gathered
 * contacts need a Step after the last move. Each test destroys the objects it created before its
 * world goes out of scope.
 */
#include "Engine/Physics/oCBulletDynamicBodies.h"
#include "Engine/Physics/oCBulletGhostObjects.h"
#include "Engine/Physics/oCBulletGhostShapeList.h"
#include "Engine/Physics/oCBulletStaticObjects.h"
#include "Engine/Physics/oCBulletWorld.h"
#include "Engine/Scene/oSVolumeShape.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// The callbacks are static, so a_pContext is their only way to the collector and must point to an
// oSQueryHits. Only OnRay fills m_vfFractions; the two vectors share indices only while OnRay is
// the sole callback used on a collector.
struct oSQueryHits
{
    std::vector<oIPhysicObject*> m_vpObjects;
    std::vector<float> m_vfFractions;
    static void OnRay(oIPhysicObject* a_pObject, const oCVec3&, float a_fFraction, void* a_pContext)
    {
        static_cast<oSQueryHits*>(a_pContext)->m_vpObjects.push_back(a_pObject);
        static_cast<oSQueryHits*>(a_pContext)->m_vfFractions.push_back(a_fFraction);
    }
    static void OnAabb(oIPhysicObject* a_pObject, void* a_pContext)
    {
        static_cast<oSQueryHits*>(a_pContext)->m_vpObjects.push_back(a_pObject);
    }
    static void OnContact(oIPhysicObject* a_pOther, const oCVec3&, const oCVec3&, void* a_pContext)
    {
        static_cast<oSQueryHits*>(a_pContext)->m_vpObjects.push_back(a_pOther);
    }
};

// Sets only the translation, elements 12 to 14. The rest stays as the default constructor left it
// and has to be an identity, or the sweeps would also turn or scale the shape.
oCMatrix4 QueryTestAt(float a_fX, float a_fY, float a_fZ)
{
    oCMatrix4 m4;
    m4.m_afValues[12] = a_fX;
    m4.m_afValues[13] = a_fY;
    m4.m_afValues[14] = a_fZ;
    return m4;
}

// Fills the box extents and the sphere radius alike from a_fSize, so one helper serves both kinds.
// The ghost comes back outside the world: the caller enables it where it must be found and ends it
// with DestroyObject.
oIRigidObject* QueryTestGhost(oCBulletWorld& a_rWorld, std::int32_t a_iKind, float a_fSize,
                              const oCPhysicFilter& a_rFilter = oPhysicFilterAll)
{
    oSVolumeShape oShape;
    oShape.m_iKind = a_iKind;
    oShape.m_v3BoxHalfExtents = oCVec3(a_fSize, a_fSize, a_fSize);
    oShape.m_fSphereRadius = a_fSize;
    return a_rWorld.CreateGhost(a_rFilter, oShape, nullptr);
}
} // namespace

TEST(oPhysicQueries, ARayReportsEveryObjectAlongItAndTheClosestKeepsTheNearest)
{
    oCBulletWorld oWorld;
    oIStaticBox* pNear = oWorld.CreateStaticBox(oPhysicFilterAll, oCVec3(0.5f, 0.5f, 0.5f), nullptr);
    oIStaticBox* pFar = oWorld.CreateStaticBox(oPhysicFilterAll, oCVec3(0.5f, 0.5f, 0.5f), nullptr);
    pNear->SetPosition(oCVec3(0, 0, 2));
    pFar->SetPosition(oCVec3(0, 0, 6));
    pNear->SetEnabled(true);
    pFar->SetEnabled(true);
    for (bool bReversed : {false, true})
    {
        SCOPED_TRACE(bReversed ? "from the far end" : "from the near end");
        const oCVec3 v3A(0, 0, 0), v3B(0, 0, 10);
        const oCVec3& v3From = bReversed ? v3B : v3A;
        const oCVec3& v3To = bReversed ? v3A : v3B;
        oSQueryHits oHits;
        oWorld.RayTest(oPhysicFilterAll, v3From, v3To, &oSQueryHits::OnRay, &oHits, false);
        EXPECT_EQ(oHits.m_vpObjects.size(), 2u);
        oCVec3 v3Point;
        oIPhysicObject* pObject = nullptr;
        ASSERT_TRUE(oWorld.RayTestClosest(oPhysicFilterAll, v3From, v3To, &v3Point, nullptr, &pObject));
        EXPECT_EQ(pObject, bReversed ? static_cast<oIPhysicObject*>(pFar) : static_cast<oIPhysicObject*>(pNear));
        // The boxes reach 0.5 to either side of z = 2 and z = 6. Cast forward, the ray enters the
        // near one at 2 - 0.5 = 1.5; cast backward, it enters the far one at 6 + 0.5 = 6.5.
        EXPECT_NEAR(v3Point.m_fZ, bReversed ? 6.5f : 1.5f, 1e-3f);
    }
    // Filters: the object's group must meet the query's mask and the other way.
    struct oSCase
    {
        oCPhysicFilter m_oQuery;
        size_t m_uHits;
    };
    // The box leaves the world while its filter changes, because Bullet takes group and mask when
    // an object is added; enabling it again adds it with the new pair.
    pNear->SetEnabled(false);
    pNear->SetCollisionFilter(oCPhysicFilter(0x0002, 0x0004));
    pNear->SetEnabled(true);
    // The box holds the pair 2 and 4. Query (4, 2) meets it both ways, 2 & 2 and 4 & 4. Query (4,
    // 1) fails on 2 & 1 and query (1, 2) on 1 & 4, so one matching side is not enough.
    const oSCase aCases[] = {{oCPhysicFilter(0x0004, 0x0002), 1}, {oCPhysicFilter(0x0004, 0x0001), 0},
                             {oCPhysicFilter(0x0001, 0x0002), 0}};
    for (const oSCase& rCase : aCases)
    {
        oSQueryHits oHits;
        oWorld.RayTest(rCase.m_oQuery, oCVec3(0, 0, 0), oCVec3(0, 0, 4), &oSQueryHits::OnRay, &oHits, false);
        EXPECT_EQ(oHits.m_vpObjects.size(), rCase.m_uHits);
    }
    // Exclusion bits skip a group even when group and mask match.
    oSPhysicMaskFilter oMask(0x0002, 0x0004);
    EXPECT_TRUE(oWorld.RayTestWithMaskClosest(oMask, oCVec3(0, 0, 0), oCVec3(0, 0, 4), false, nullptr, nullptr, nullptr));
    oMask.m_u16Exclusion = 0x0002;
    EXPECT_FALSE(oWorld.RayTestWithMaskClosest(oMask, oCVec3(0, 0, 0), oCVec3(0, 0, 4), false, nullptr, nullptr, nullptr));
    // An ignore list passes over the near box.
    oCTVector<oIPhysicObject*> vIgnored;
    vIgnored.Add(pNear);
    oCVec3 v3Point;
    ASSERT_TRUE(oWorld.RayTestClosestIgnoring(oCVec3(0, 0, 0), oCVec3(0, 0, 10), vIgnored, &v3Point));
    EXPECT_NEAR(v3Point.m_fZ, 5.5f, 1e-3f);
    EXPECT_FALSE(oWorld.RayTestClosest(oPhysicFilterAll, oCVec3(5, 5, 5), oCVec3(6, 6, 6), &v3Point, nullptr, nullptr));
    oWorld.DestroyStaticBox(pNear);
    oWorld.DestroyStaticBox(pFar);
}

TEST(oPhysicQueries, ObjectsWithoutAPhysicObjectAreSkippedAndQueriesWithoutAShapeReportNothing)
{
    oCBulletWorld oWorld;
    // A Bullet object placed by other code carries no physic object.
    btBoxShape oShape(btVector3(1, 1, 1));
    // Shape and object are declared after the world and so are destroyed before it. The removal at
    // the end of the test keeps the world from holding a pointer to a dead object.
    btCollisionObject oForeign;
    oForeign.setCollisionShape(&oShape);
    // With all group and mask bits set, filtering can't be what hides this object from the
    // queries; only its missing physic object can.
    oWorld.GetDynamicsWorld().addCollisionObject(&oForeign, 0xFFFF, 0xFFFF);
    oSQueryHits oHits;
    oWorld.RayTest(oPhysicFilterAll, oCVec3(0, 5, 0), oCVec3(0, -5, 0), &oSQueryHits::OnRay, &oHits, false);
    oWorld.AabbQuery(oPhysicFilterAll, oCVec3(-2, -2, -2), oCVec3(2, 2, 2), &oSQueryHits::OnAabb, &oHits);
    oIRigidObject* pGhost = QueryTestGhost(oWorld, oSVolumeShape::Box, 0.5f);
    pGhost->SetEnabled(true);
    oWorld.ContactTest(oPhysicFilterAll, pGhost, &oSQueryHits::OnContact, &oHits);
    oWorld.Step(0.01f);
    oCTVector<oSGhostContact> vContacts;
    static_cast<oCBulletGhostBox*>(pGhost)->GatherContacts(vContacts);
    EXPECT_TRUE(oHits.m_vpObjects.empty());
    EXPECT_EQ(vContacts.Count(), 0u);

    // A shape list has no single collision object; a ghost list no convex shape.
    oCBulletStaticShapeList oList(nullptr);
    oWorld.ContactTest(oPhysicFilterAll, &oList, &oSQueryHits::OnContact, &oHits);
    oCBulletGhostShapeList oGhostList(nullptr);
    oSClosestSweepHit oSweep;
    oWorld.SweepTest(oPhysicFilterAll, &oGhostList, oCMatrix4(), QueryTestAt(1, 0, 0), &oKeepClosestSweepHit, &oSweep);
    EXPECT_TRUE(oHits.m_vpObjects.empty());
    EXPECT_EQ(oSweep.m_pObject, nullptr);
    oWorld.DestroyObject(pGhost);
    oWorld.GetDynamicsWorld().removeCollisionObject(&oForeign);
}

TEST(oPhysicQueries, BoxesSweepsAabbsAndContacts)
{
    oCBulletWorld oWorld;
    oIStaticBox* pWall = oWorld.CreateStaticBox(oPhysicFilterAll, oCVec3(0.5f, 2.0f, 2.0f), nullptr);
    pWall->SetPosition(oCVec3(5, 0, 0));
    pWall->SetEnabled(true);
    oSQueryHits oHits;
    oWorld.BoxTest(oPhysicFilterAll, oCVec3(0.5f, 0.5f, 0.5f), oCMatrix4(), QueryTestAt(10, 0, 0), &oSQueryHits::OnRay,
                   &oHits);
    ASSERT_EQ(oHits.m_vpObjects.size(), 1u);
    // The wall's near face is at x = 5 - 0.5 = 4.5 and the moving box leads its centre by 0.5, so
    // they touch after 4 of the 10 units: fraction 0.4. The sphere below has the same reach.
    EXPECT_NEAR(oHits.m_vfFractions[0], 0.4f, 0.01f);

    oIRigidObject* pSphere = QueryTestGhost(oWorld, oSVolumeShape::Sphere, 0.5f);
    float fFraction = 0.0f;
    oCVec3 v3Point;
    // The sphere has not been enabled yet. The sweep takes its path from the two matrices, so the
    // shape needs no place in the world, and it can't be reported as its own hit.
    ASSERT_TRUE(oWorld.SweepTestClosest(oPhysicFilterAll, pSphere, oCMatrix4(), QueryTestAt(10, 0, 0), &fFraction,
                                        nullptr, nullptr, &v3Point));
    EXPECT_NEAR(fFraction, 0.4f, 0.01f);
    EXPECT_NEAR(v3Point.m_fX, 4.5f, 0.05f);

    // A box whose bounds overlap the query but whose shape does not: a
    // rotated thin box still reports through its broadphase bounds.
    oSQueryHits oAabb;
    // The query ends at x = 4.55 where the wall begins at 4.5, and starts at y = z = 1.9 where the
    // wall ends at 2, so a thin overlap on each axis is enough for a report.
    oWorld.AabbQuery(oPhysicFilterAll, oCVec3(4.0f, 1.9f, 1.9f), oCVec3(4.55f, 3.0f, 3.0f), &oSQueryHits::OnAabb, &oAabb);
    EXPECT_EQ(oAabb.m_vpObjects.size(), 1u);
    oSQueryHits oAabbFiltered;
    oWorld.AabbQuery(oCPhysicFilter(0, 0), oCVec3(4, -1, -1), oCVec3(6, 1, 1), &oSQueryHits::OnAabb, &oAabbFiltered);
    EXPECT_TRUE(oAabbFiltered.m_vpObjects.empty());

    pSphere->SetPosition(oCVec3(4.3f, 0, 0));
    pSphere->SetEnabled(true);
    oSQueryHits oContacts;
    oWorld.ContactTest(oPhysicFilterAll, pSphere, &oSQueryHits::OnContact, &oContacts);
    ASSERT_FALSE(oContacts.m_vpObjects.empty());
    EXPECT_EQ(oContacts.m_vpObjects[0], pWall);
    oWorld.DestroyObject(pSphere);
    oWorld.DestroyStaticBox(pWall);
}

TEST(oCBulletGhostObjects, GatherPenetratingPointsWithTheNormalFromTheGhostAndOnlyTheNewOnes)
{
    oCBulletWorld oWorld;
    oIStaticBox* pFloor = oWorld.CreateStaticBox(oPhysicFilterAll, oCVec3(5, 0.5f, 5), nullptr);
    pFloor->SetPosition(oCVec3(0, -0.5f, 0));
    pFloor->SetEnabled(true);
    oCBulletGhostBox* pGhost = static_cast<oCBulletGhostBox*>(QueryTestGhost(oWorld, oSVolumeShape::Box, 0.5f));
    EXPECT_EQ(pGhost->GetCollisionObject()->getCollisionFlags(), 1);
    oCTVector<oSGhostContact> vContacts;
    // A leftover entry shows that GatherContacts empties the caller's list even when the ghost is
    // outside the world and has nothing to add.
    oSGhostContact oStale;
    vContacts.Add(oStale);
    pGhost->GatherContacts(vContacts);
    EXPECT_EQ(vContacts.Count(), 0u); // not in the world yet

    // Resting on the floor, just above it: no penetration, no record.
    pGhost->SetPosition(oCVec3(0, 0.55f, 0));
    // The floor's top is at y = 0. At 0.55 the ghost's underside is at 0.05, a gap that must give
    // no record; at 0.4, further down, it is at -0.1 and penetrates. Each height needs its own
    // Step before the contacts follow.
    pGhost->SetEnabled(true);
    oWorld.Step(0.01f);
    pGhost->GatherContacts(vContacts);
    EXPECT_EQ(vContacts.Count(), 0u);

    pGhost->SetPosition(oCVec3(0, 0.4f, 0));
    oWorld.Step(0.01f);
    pGhost->GatherContacts(vContacts);
    ASSERT_FALSE(vContacts.IsEmpty());
    for (const oSGhostContact& rContact : vContacts)
    {
        EXPECT_EQ(rContact.m_pOther, pFloor);
        // From the ghost (above) down to the floor.
        EXPECT_LT(rContact.m_v3Normal.m_fY, -0.9f);
        EXPECT_EQ(rContact.m_u16OtherGroup, 0xFFFF);
    }
    const uint32_t uFirst = vContacts.Count();
    // Gathering again without a Step must give the same count: the list is replaced, not appended
    // to.
    pGhost->GatherContacts(vContacts);
    EXPECT_EQ(vContacts.Count(), uFirst);
    oWorld.DestroyObject(pGhost);
    oWorld.DestroyStaticBox(pFloor);
}

TEST(oCBulletGhostObjects, KindsSizesAndScales)
{
    oCBulletWorld oWorld;
    const oSStaticOptions oKinematic{true, false};
    oSVolumeShape oShape;
    oShape.m_iKind = oSVolumeShape::Capsule;
    oShape.m_fCapsuleRadius = 0.5f;
    oShape.m_fCapsuleHeight = 1.0f;
    oCBulletGhostCapsule* pCapsule = static_cast<oCBulletGhostCapsule*>(oWorld.CreateGhost(oPhysicFilterAll, oShape, &oKinematic));
    EXPECT_EQ(pCapsule->GetCollisionObject()->getCollisionFlags(), 2);
    EXPECT_EQ(pCapsule->GetStoredKind(), 12);
    EXPECT_FLOAT_EQ(pCapsule->GetRadius(), 0.5f);
    EXPECT_FLOAT_EQ(pCapsule->GetHeight(), 1.0f);
    EXPECT_FLOAT_EQ(pCapsule->GetHalfHeight(), 0.5f);
    pCapsule->SetScale(oCVec3(2, 3, 4));
    // After SetScale(2, 3, 4) the object's own scale holds 2 in z while the Bullet shape holds 4,
    // so the two can't be used in place of each other.
    EXPECT_EQ(pCapsule->m_v3Scale.m_fZ, 2.0f);
    EXPECT_EQ(pCapsule->GetShape().getLocalScaling().z(), 4.0f);
    oShape.m_iKind = oSVolumeShape::Cone;
    // A cone has no ghost kind of its own here and becomes a cylinder with a warning. Capturing
    // starts right before the call so that the text found is from this creation.
    testing::internal::CaptureStdout();
    oIRigidObject* pCone = oWorld.CreateGhost(oPhysicFilterAll, oShape, nullptr);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Warning:"), std::string::npos);
    EXPECT_EQ(pCone->GetKind(), oSPhysicObjectKind::GhostCylinder);
    oWorld.DestroyObject(pCapsule);
    oWorld.DestroyObject(pCone);
}

TEST(oCBulletGhostShapeList, GhostsArePlacedLikeTheSharedListAndGatheredInShapeOrder)
{
    oC3dShapeList lShapes;
    oPushListNodeBack(lShapes, static_cast<oI3dShape*>(new oCSphere3dShape(oCVec3(1, 0, 0), 0.5f)));
    oPushListNodeBack(lShapes, static_cast<oI3dShape*>(new oCCylinder3dShape(oCVec3(0, 0, 0), 1.0f, 2.0f, 0.0f)));
    // The handle refers to lShapes rather than to a copy, as GetShapeList shows below, so teardown
    // runs from user to owner: ghost list, then handle, then the shapes.
    oSBulletShapeList* pHandle = oBuildBulletShapeList(lShapes);
    oCBulletWorld oWorld;
    oCBulletGhostShapeList* pList =
        static_cast<oCBulletGhostShapeList*>(oWorld.CreateGhostShapeList(oPhysicFilterAll, pHandle, nullptr));
    EXPECT_EQ(pList->GetStoredKind(), 15);
    EXPECT_EQ(pList->GetShapeList(), &lShapes);
    const auto& rSet = pList->GetSet();
    ASSERT_EQ(rSet.m_uCount, 2u);
    EXPECT_EQ(rSet.m_pElements[1].m_oObject.getCollisionShape()->getShapeType(), CYLINDER_SHAPE_PROXYTYPE);
    pList->SetScale(oCVec3(2, 2, 2));
    pList->SetTransform(QueryTestAt(10, 0, 0));
    // The scale applies to the offset inside the list before the list's own position is added: 10
    // + 2 * 1 = 12. The block is placed at that x further down, so the sphere, element 0, overlaps
    // it.
    EXPECT_NEAR(rSet.m_pElements[0].m_oObject.getWorldTransform().getOrigin().x(), 12.0f, 1e-5f);
    pList->SetFriction(0.3f);
    EXPECT_FLOAT_EQ(pList->GetFriction(), 0.3f);

    oIStaticBox* pBlock = oWorld.CreateStaticBox(oPhysicFilterAll, oCVec3(0.5f, 0.5f, 0.5f), nullptr);
    pBlock->SetPosition(oCVec3(12, 0, 0));
    pBlock->SetEnabled(true);
    pList->SetEnabled(true);
    oWorld.Step(0.01f);
    oCTVector<oSGhostContact> vContacts;
    pList->GatherContacts(vContacts);
    ASSERT_FALSE(vContacts.IsEmpty());
    EXPECT_EQ(vContacts[0].m_pOther, pBlock);
    oWorld.DestroyObject(pList);
    oWorld.DestroyStaticBox(pBlock);
    oReleaseBulletShapeList(pHandle);
    oClearShapeList(lShapes);
    EXPECT_EQ(oCBulletGhostShapeList().GetFriction(), 0.0f);
}
