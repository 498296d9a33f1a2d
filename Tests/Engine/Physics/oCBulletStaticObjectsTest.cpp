/*
 * Checks the static collision objects: single shapes, a list of boxes in one compound, and a list
 * whose elements come from a shared handle. The single shapes are mostly built without a world, to
 * see how size, margin and scale meet. A handle is built from engine shapes, used by one or more
 * lists that count themselves as its users, and released separately, so both orders of letting go
 * are tried. With the shape cache enabled, mesh elements of equal source and scale share one
 * counted shape; otherwise each list makes its own over the handle's triangles.
 */
#include "Engine/Physics/oCBulletStaticObjects.h"
#include "Engine/Physics/oCBulletStaticShapeList.h"
#include "Engine/Physics/oCBulletStaticSharedShapeList.h"
#include "Engine/Physics/oCBulletWorld.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
void ExpectVec(const oCVec3& a_v3, float a_fX, float a_fY, float a_fZ)
{
    EXPECT_NEAR(a_v3.m_fX, a_fX, 1e-5f);
    EXPECT_NEAR(a_v3.m_fY, a_fY, 1e-5f);
    EXPECT_NEAR(a_v3.m_fZ, a_fZ, 1e-5f);
}

// Reads the transform held by Bullet itself, so a value merely remembered by the wrapper would not
// pass.
void ExpectOrigin(const btCollisionObject& a_rObject, float a_fX, float a_fY, float a_fZ)
{
    const btVector3& v3 = a_rObject.getWorldTransform().getOrigin();
    EXPECT_NEAR(v3.x(), a_fX, 1e-5f);
    EXPECT_NEAR(v3.y(), a_fY, 1e-5f);
    EXPECT_NEAR(v3.z(), a_fZ, 1e-5f);
}

// A shape list the handle tests build over: owned by the test.
struct oSStaticTestShapes
{
    oC3dShapeList m_lShapes;
    // Declared first in a test, the list outlives the handles and worlds below it and is cleared
    // when the test returns. Shapes handed to Add are therefore given over with new and not
    // deleted by the test.
    ~oSStaticTestShapes() { oClearShapeList(m_lShapes); }
    // Returns the pointer in its own type, while the list stores the base pointer its nodes hold.
    template <class T>
    T* Add(T* a_pShape)
    {
        oPushListNodeBack(m_lShapes, static_cast<oI3dShape*>(a_pShape));
        return a_pShape;
    }
};

// Counts draw calls, not segments: a strip adds one however many points it has, and spheres are
// left out. That is enough to tell whether something was drawn.
class oCStaticLineCounter : public oIDebugDrawer
{
public:
    void DrawLine(const oCVec3&, const oCVec3&, const oCColor&, float) override { ++m_uLines; }
    void DrawLineStrip(const oCVec3*, uint32_t, const oCColor&, float) override { ++m_uLines; }
    void DrawSphere(const oCVec3&, float, const oCColor&) override {}
    std::uint32_t m_uLines = 0;
};
} // namespace

TEST(oCBulletStaticObjects, SizesLeaveOutTheMarginAndTheScalingWhereTheirKindSaysSo)
{
    // The sizes asked for are half sizes including Bullet's margin of 0.04, and the getters leave
    // it out: 1 gives 0.96 and a full size of 1.92. Scaling by 2 changes neither result.
    oCBulletStaticBox oBox(btVector3(1, 2, 3), nullptr);
    oCVec3 v3;
    oBox.GetHalfSize(v3);
    ExpectVec(v3, 0.96f, 1.96f, 2.96f);
    oBox.GetSize(v3);
    ExpectVec(v3, 1.92f, 3.92f, 5.92f);
    oBox.SetScale(oCVec3(2, 2, 2));
    oBox.GetHalfSize(v3);
    ExpectVec(v3, 0.96f, 1.96f, 2.96f);

    oCBulletStaticSphere oSphere(2.0f, nullptr);
    // A sphere has one scale: x is taken for the three axes, and the y and z given here are
    // dropped. Unlike the box, its radius does include the scale, 2 * 3 = 6.
    oSphere.SetScale(oCVec3(3, 1, 1));
    EXPECT_FLOAT_EQ(oSphere.GetRadius(), 6.0f);
    ExpectVec(oSphere.m_v3Scale, 3, 3, 3);

    oCBulletStaticCylinder oCylinder(1.0f, 2.0f, nullptr);
    // The round section has to stay round, so z follows x and (4, 5, 6) becomes (4, 5, 4). The
    // sizes stay unscaled and without margin: 1 - 0.04 and 2 - 0.04.
    oCylinder.SetScale(oCVec3(4, 5, 6));
    EXPECT_FLOAT_EQ(oCylinder.GetRadius(), 0.96f);
    EXPECT_FLOAT_EQ(oCylinder.GetHalfHeight(), 1.96f);
    ExpectVec(oCylinder.m_v3Scale, 4, 5, 4);

    // The second value is the whole straight height here, where the cylinder took a half height,
    // so 3 reads back as 1.5. No margin is taken off, since in a capsule the margin is the radius.
    oCBulletStaticCapsule oCapsule(0.5f, 3.0f, nullptr);
    oCapsule.SetScale(oCVec3(2, 3, 4));
    EXPECT_FLOAT_EQ(oCapsule.GetRadius(), 0.5f);
    EXPECT_FLOAT_EQ(oCapsule.GetHalfHeight(), 1.5f);
    ExpectVec(oCapsule.m_v3Scale, 2, 3, 2);

    oSTriangleMesh oMesh;
    oMesh.AddFacetedBox(oCVec3(0, 0, 0), oCVec3(1, 1, 1), oCColor(1, 1, 1, 1), nullptr);
    oCBulletStaticConvex oConvex(oMesh, nullptr);
    oConvex.SetScale(oCVec3(1, 2, 3));
    ExpectVec(oConvex.m_v3Scale, 1, 2, 3);
    // Six faces with four corners of their own: the convex shape keeps the faceted box's repeated
    // points and does not merge them to eight.
    EXPECT_EQ(oConvex.GetShape().getNumPoints(), 24);
    EXPECT_EQ(oConvex.GetKind(), oSPhysicObjectKind::Other);
    oCBulletStaticTriangleMesh oTriangles(oMesh, nullptr);
    EXPECT_TRUE(oTriangles.GetShape().OwnsData());
    EXPECT_EQ(oTriangles.GetKind(), oSPhysicObjectKind::Other);
}

TEST(oCBulletStaticObjects, ReflectedDefaultsAreBuiltReservedAndStatic)
{
    // Built without arguments, the box behaves as one with half sizes of 1, so the getter again
    // reads 0.96. Flag 1 is Bullet's static object.
    oCBulletStaticBox oBox;
    oCVec3 v3;
    oBox.GetHalfSize(v3);
    ExpectVec(v3, 0.96f, 0.96f, 0.96f);
    EXPECT_EQ(oBox.GetCollisionObject()->getCollisionFlags(), 1);
    EXPECT_EQ(oBox.GetClassId(), 0x0148C291u);
    EXPECT_FLOAT_EQ(oCBulletStaticSphere().GetRadius(), 1.0f);
    // A mesh without triangles is a valid state, and its data can be read.
    EXPECT_EQ(oCBulletStaticTriangleMesh().GetShape().GetTriangleData().m_iTriangleCount, 0);
}

TEST(oCBulletStaticObjects, ATriangleMeshDrawsItselfThroughItsWorld)
{
    oCBulletWorld oWorld;
    oSTriangleMesh oMesh;
    oMesh.AddFacetedBox(oCVec3(0, 0, 0), oCVec3(1, 1, 1), oCColor(1, 1, 1, 1), nullptr);
    oIStaticTriangleMesh* pObject = oWorld.CreateStaticTriangleMesh(oPhysicFilterAll, oMesh, nullptr);
    oCStaticLineCounter oCounter;
    // The object is drawn although it was never enabled. Drawing goes through the world's debug
    // drawer, which is borrowed for the call: both pointers must be null again afterwards, or the
    // world would keep the address of a local counter.
    pObject->DebugDraw(oCounter, oSPhysicDrawParams());
    EXPECT_GT(oCounter.m_uLines, 0u);
    EXPECT_EQ(oWorld.GetDynamicsWorld().getDebugDrawer(), nullptr);
    EXPECT_EQ(oWorld.GetDebugDrawer().GetDrawer(), nullptr);
    oWorld.DestroyStaticTriangleMesh(pObject);
}

TEST(oCBulletStaticShapeList, BoxesSpanTheirCornersAndGoWithTheList)
{
    oCBulletWorld oWorld;
    oCBulletStaticShapeList* pList = new oCBulletStaticShapeList(nullptr);
    // The world takes the list over here, so DestroyObject frees it and the test must not delete
    // it.
    oWorld.AddObject(pList);
    EXPECT_EQ(pList->GetStoredKind(), 4);
    oSPhysicBoxDescription oBox;
    // The corners are in mixed order: x and y fall from A to B while z rises. The box must still
    // get positive half sizes, (0.5, 0.5, 1), about the centre (0.5, 0.5, 2).
    oBox.m_v3CornerA = oCVec3(1, 1, 1);
    oBox.m_v3CornerB = oCVec3(0, 0, 3);
    pList->AddBox(oBox);
    // The transform moves the box after its corners are read, so the second centre is at 10 + 0.5
    // in x.
    oBox.m_m4Transform.m_afValues[12] = 10.0f;
    pList->AddBox(oBox);
    ASSERT_EQ(pList->GetChildCount(), 2u);
    const btBoxShape* pChild = static_cast<const btBoxShape*>(pList->GetCompound().getChildShape(1));
    const btVector3 v3Half = pChild->getHalfExtentsWithMargin();
    EXPECT_NEAR(v3Half.x(), 0.5f, 1e-5f);
    EXPECT_NEAR(v3Half.z(), 1.0f, 1e-5f);
    const btVector3& v3Centre = pList->GetCompound().getChildTransform(1).getOrigin();
    EXPECT_NEAR(v3Centre.x(), 10.5f, 1e-5f);
    EXPECT_NEAR(v3Centre.z(), 2.0f, 1e-5f);
    pList->SetEnabled(true);
    // Two boxes, but one object: the compound enters the world as a whole.
    EXPECT_EQ(oWorld.GetDynamicsWorld().getNumCollisionObjects(), 1);
    // Destroyed with its boxes (the leak check sees any left).
    oWorld.DestroyObject(pList);
    EXPECT_EQ(oWorld.GetDynamicsWorld().getNumCollisionObjects(), 0);

    oCBulletStaticShapeList oCleared(nullptr);
    oCleared.AddBox(oBox);
    oCleared.Clear();
    EXPECT_EQ(oCleared.GetChildCount(), 0u);
}

TEST(oCBulletStaticSharedShapeList, ElementsArePlacedByTheListTransformAndScale)
{
    oSStaticTestShapes oShapes;
    oShapes.Add(new oCSphere3dShape(oCVec3(1, 0, 0), 0.5f));
    // The cylinder is given by the centre of its base. With a height of 2 its Bullet object sits 1
    // higher, at y = 1; the box likewise sits at the middle of its corners, (1, 2, 3).
    oShapes.Add(new oCCylinder3dShape(oCVec3(0, 0, 0), 1.0f, 2.0f, 0.0f));
    oShapes.Add(new oCBox3dShape(oCBox3(oCVec3(0, 0, 0), oCVec3(2, 4, 6))));
    oSBulletShapeList* pHandle = oBuildBulletShapeList(oShapes.m_lShapes);
    ASSERT_EQ(pHandle->m_vpShapes.Count(), 3u);

    oCBulletWorld oWorld;
    const oSStaticOptions oKinematic{true, false};
    oIStaticSharedShapeList* pShared = oWorld.CreateStaticSharedShapeList(oPhysicFilterAll, pHandle, &oKinematic);
    oCBulletStaticSharedShapeList* pList = static_cast<oCBulletStaticSharedShapeList*>(pShared);
    const oSBulletCollisionObjectSet& rSet = pList->GetSet();
    ASSERT_EQ(rSet.m_uCount, 3u);
    for (std::uint32_t i = 0; i < 3; ++i)
    {
        // 2 is Bullet's kinematic flag, taken from the options. Any element hit by a query leads
        // back to the list through the user pointer.
        EXPECT_EQ(rSet.m_pElements[i].m_oObject.getCollisionFlags(), 2);
        EXPECT_EQ(rSet.m_pElements[i].m_oObject.getUserPointer(), static_cast<oIPhysicObject*>(pList));
        // Each element has a shape of its own.
        EXPECT_NE(rSet.m_pElements[i].m_oObject.getCollisionShape(), pHandle->m_vpShapes[i]);
    }
    // A cylinder stays a cylinder.
    EXPECT_EQ(rSet.m_pElements[1].m_oObject.getCollisionShape()->getShapeType(), CYLINDER_SHAPE_PROXYTYPE);
    ExpectOrigin(rSet.m_pElements[1].m_oObject, 0, 1, 0);
    ExpectOrigin(rSet.m_pElements[2].m_oObject, 1, 2, 3);

    oCMatrix4 m4List;
    m4List.m_afValues[12] = 10.0f;
    pList->SetScale(oCVec3(2, 2, 2));
    pList->SetTransform(m4List);
    // The element's offset is scaled before the list's translation is added: 10 + 2 * 1 = 12.
    ExpectOrigin(rSet.m_pElements[0].m_oObject, 12, 0, 0);
    const btVector3& v3Scaling = rSet.m_pElements[0].m_oObject.getCollisionShape()->getLocalScaling();
    EXPECT_FLOAT_EQ(v3Scaling.x(), 2.0f);

    pList->SetPosition(oCVec3(15, 0, 0));
    // Repeated on purpose: elements are placed from their stored offsets, so x stays 15 + 2 = 17
    // and does not grow with each call.
    pList->SetPosition(oCVec3(15, 0, 0));
    ExpectOrigin(rSet.m_pElements[0].m_oObject, 17, 0, 0);
    oCMatrix4 m4Read;
    pList->GetTransform(m4Read);
    EXPECT_EQ(m4Read.m_afValues[12], 15.0f);

    pList->SetFriction(0.3f);
    EXPECT_FLOAT_EQ(pList->GetFriction(), 0.3f);
    pList->SetEnabled(true);
    // Here each element is a collision object of its own, unlike the compound list.
    EXPECT_EQ(oWorld.GetDynamicsWorld().getNumCollisionObjects(), 3);

    // A new handle while enabled: the old elements leave Bullet, the new enter.
    oSStaticTestShapes oOther;
    oOther.Add(new oCSphere3dShape(oCVec3(0, 0, 0), 1.0f));
    oSBulletShapeList* pOtherHandle = oBuildBulletShapeList(oOther.m_lShapes);
    // Changing handles also moves the user count: the old handle drops to 0 but stays alive, as
    // its builder has not released it yet.
    pList->SetShapeList(pOtherHandle);
    EXPECT_EQ(oWorld.GetDynamicsWorld().getNumCollisionObjects(), 1);
    EXPECT_EQ(pHandle->m_uUsers, 0u);
    EXPECT_EQ(pOtherHandle->m_uUsers, 1u);

    // Released while the list uses it: freed when the list lets it go.
    oReleaseBulletShapeList(pOtherHandle);
    EXPECT_EQ(pList->GetSet().m_uCount, 1u);
    oWorld.DestroyStaticSharedShapeList(pShared);
    EXPECT_EQ(oWorld.GetDynamicsWorld().getNumCollisionObjects(), 0);
    // No list uses this handle any more, so the release can free it at once. It must not be
    // touched after this.
    oReleaseBulletShapeList(pHandle);

    // A list without a handle has no element to ask, so it answers with zero friction and a null
    // object.
    oCBulletStaticSharedShapeList oEmpty(nullptr);
    EXPECT_EQ(oEmpty.GetFriction(), 0.0f);
    EXPECT_EQ(oEmpty.GetCollisionObject(), nullptr);
}

TEST(oCBulletStaticSharedShapeList, MeshElementsShareTheHandlesTrianglesAndTheCacheKeysByScale)
{
    oSStaticTestShapes oShapes;
    oSTriangleMesh oMesh;
    oMesh.AddFacetedBox(oCVec3(0, 0, 0), oCVec3(1, 1, 1), oCColor(1, 1, 1, 1), nullptr);
    oShapes.Add(new oCMesh3dShape(oMesh));
    oSBulletShapeList* pHandle = oBuildBulletShapeList(oShapes.m_lShapes);
    const oCBulletTriangleMeshShape* pSource = static_cast<const oCBulletTriangleMeshShape*>(pHandle->m_vpShapes[0]);

    oCBulletWorld oWorld;
    oIStaticSharedShapeList* pA = oWorld.CreateStaticSharedShapeList(oPhysicFilterAll, pHandle, nullptr);
    oIStaticSharedShapeList* pB = oWorld.CreateStaticSharedShapeList(oPhysicFilterAll, pHandle, nullptr);
    const btCollisionShape* pShapeA = static_cast<oCBulletStaticSharedShapeList*>(pA)->GetSet().m_pElements[0].m_oObject.getCollisionShape();
    const btCollisionShape* pShapeB = static_cast<oCBulletStaticSharedShapeList*>(pB)->GetSet().m_pElements[0].m_oObject.getCollisionShape();
    EXPECT_NE(pShapeA, pShapeB);
    // The two shapes differ, so each can carry its own scale, yet they read the same vertices. The
    // handle therefore has to outlive both lists.
    EXPECT_EQ(static_cast<const oCBulletTriangleMeshShape*>(pShapeA)->GetTriangleData().m_pVertexBase,
              pSource->GetTriangleData().m_pVertexBase);
    // The cache starts disabled, and lists made meanwhile leave no entry in it.
    EXPECT_TRUE(oWorld.GetSharedShapeCache().m_vEntries.IsEmpty());
    oWorld.DestroyStaticSharedShapeList(pA);
    oWorld.DestroyStaticSharedShapeList(pB);

    oSSharedShapeCache& rCache = oWorld.GetSharedShapeCache();
    rCache.SetEnabled(true);
    oCBulletTriangleMeshShape* pOne = rCache.Acquire(pSource, oCVec3(1, 1, 1));
    // Scales are compared with a tolerance: a difference of 0.00005 finds the same shape and
    // raises its count to 2, while a scale of 2 gets an entry of its own.
    EXPECT_EQ(rCache.Acquire(pSource, oCVec3(1.00005f, 1, 1)), pOne);
    oCBulletTriangleMeshShape* pTwo = rCache.Acquire(pSource, oCVec3(2, 1, 1));
    EXPECT_NE(pTwo, pOne);
    ASSERT_EQ(rCache.m_vEntries.Count(), 2u);
    EXPECT_EQ(rCache.m_vEntries[0].m_uReferences, 2u);
    // Release finds the entry by source and scale, not by the shape. Its count falls to 0 and the
    // purge leaves just the entry still in use.
    rCache.Release(pSource, oCVec3(2, 1, 1));
    rCache.Purge();
    EXPECT_EQ(rCache.m_vEntries.Count(), 1u);

    oIStaticSharedShapeList* pCached = oWorld.CreateStaticSharedShapeList(oPhysicFilterAll, pHandle, nullptr);
    EXPECT_EQ(static_cast<oCBulletStaticSharedShapeList*>(pCached)->GetSet().m_pElements[0].m_oObject.getCollisionShape(), pOne);
    // Two calls to Acquire and one list element. Destroying the list gives back its own reference
    // and leaves the other two.
    EXPECT_EQ(rCache.m_vEntries[0].m_uReferences, 3u);
    oWorld.DestroyStaticSharedShapeList(pCached);
    EXPECT_EQ(rCache.m_vEntries[0].m_uReferences, 2u);
    // Disabling empties the cache even with two references still counted, so pOne is not used from
    // here on. It comes before the handle's release because the cached shapes read the handle's
    // triangles.
    rCache.SetEnabled(false);
    EXPECT_TRUE(rCache.m_vEntries.IsEmpty());
    oReleaseBulletShapeList(pHandle);
}
