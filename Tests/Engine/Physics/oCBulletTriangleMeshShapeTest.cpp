/*
 * Checks how engine triangle meshes become Bullet shapes: which vertices and triangles are kept,
 * who owns the arrays, and that bad coordinates do not disturb the simulation. The first tests
 * build the triangle data, mesh shapes and hulls directly and compare them with the source mesh.
 * The later ones go through a world: they set up a ground, a box resting on it and the suspect
 * geometry, enable them, step for two seconds and read the box's height. Objects are destroyed
 * before the world or shared shape list they depend on.
 */
#include "Engine/Physics/oCBulletTriangleMeshShape.h"
#include "Engine/Physics/oCBulletDynamicBodies.h"
#include "Engine/Physics/oCBulletStaticObjects.h"
#include "Engine/Physics/oCBulletStaticSharedShapeList.h"
#include "Engine/Physics/oCBulletWorld.h"
#include "Engine/Physics/oPhysicLimits.h"

#include "Engine/Scene/oSTriangleMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace
{
// Four vertices at (i, 0, i & 1) and the two triangles of one quad.
void BuildQuadMesh(oSTriangleMesh& a_rMesh)
{
    // AddQuads supplies the vertices and triangles; only positions are filled in here, as (0,0,0),
    // (1,0,1), (2,0,0) and (3,0,1), so x tells which vertex a value came from. The mesh must be
    // empty on entry, because the loop writes vertices 0 to 3.
    a_rMesh.AddQuads(1);
    for (uint32_t i = 0; i < 4; ++i)
        a_rMesh.m_vVertices[i].m_v3Position = oCVec3(float(i), 0.0f, float(i & 1));
}
} // namespace

// BuildFrom packs tightly: 4 vertices of three floats take 4 * 12 = 48 bytes, and the indices
// start right behind them. One allocation backs both base pointers.
TEST(oSBulletTriangleData, HoldsPositionsThenTrianglesInOneBuffer)
{
    oSTriangleMesh oMesh;
    BuildQuadMesh(oMesh);
    oSBulletTriangleData oData;
    oData.BuildFrom(oMesh);
    EXPECT_EQ(oData.m_iTriangleCount, 2);
    EXPECT_EQ(oData.m_iVertexCount, 4);
    EXPECT_EQ(oData.m_iIndexStride, 12);
    EXPECT_EQ(oData.m_iVertexStride, 12);
    ASSERT_NE(oData.m_pOwnedBuffer, nullptr);
    EXPECT_EQ(static_cast<const void*>(oData.m_pVertexBase), oData.m_pOwnedBuffer);
    EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(oData.m_pIndexBase),
              static_cast<const std::uint8_t*>(oData.m_pOwnedBuffer) + 48);
    // Vertex 3 starts at float 3 * 3 = 9, so x is element 9 and z is element 11, which is 3 & 1 =
    // 1.
    EXPECT_EQ(oData.m_pVertexBase[3 * 3 + 0], 3.0f);
    EXPECT_EQ(oData.m_pVertexBase[3 * 3 + 2], 1.0f);
    // Two triangles of three 32-bit indices are 24 bytes, so the comparison runs on into the
    // second triangle and shows that their order is kept.
    EXPECT_EQ(std::memcmp(oData.m_pIndexBase, oMesh.m_vTriangles[0].m_au32, 24), 0);
}

TEST(oSBulletTriangleData, LeavesOutTrianglesNamingMissingVerticesAndIsEmptyWithoutTriangles)
{
    oSTriangleMesh oMesh;
    BuildQuadMesh(oMesh);
    // The mesh has vertices 0 to 3, so index 4 is one past the end. Bullet would read beyond the
    // vertex array if this triangle were passed on.
    oMesh.m_vTriangles.Add(oSTriangle{{0, 1, 4}});
    oSBulletTriangleData oData;
    oData.BuildFrom(oMesh);
    EXPECT_EQ(oData.m_iTriangleCount, 2);

    // oData still holds the quad's buffer, so this covers reuse too: a build that yields no
    // triangle must leave null pointers, not the arrays of the previous mesh.
    oSTriangleMesh oPoints;
    oPoints.AppendVertices(5);
    oData.BuildFrom(oPoints);
    EXPECT_EQ(oData.m_iTriangleCount, 0);
    EXPECT_EQ(oData.m_pOwnedBuffer, nullptr);
    EXPECT_EQ(oData.m_pVertexBase, nullptr);
}

// A shape built from a mesh allocates its own arrays; one built from triangle data only points at
// the owner's. A sharing shape must therefore not outlive the owner, which the inner scope ensures
// here.
TEST(oCBulletTriangleMeshShape, AnOwningShapeKeepsItsCopyAndSharingShapesUseItsArrays)
{
    // On the heap so that it can be deleted before the shape is used: the later checks on oOwner
    // can then only read the shape's own copy.
    oSTriangleMesh* pMesh = new oSTriangleMesh();
    BuildQuadMesh(*pMesh);
    oCBulletTriangleMeshShape oOwner(*pMesh);
    delete pMesh;
    EXPECT_TRUE(oOwner.OwnsData());
    EXPECT_EQ(oOwner.getShapeType(), TRIANGLE_MESH_SHAPE_PROXYTYPE);
    EXPECT_TRUE(oOwner.usesQuantizedAabbCompression());
    btVector3 v3Min, v3Max;
    btTransform oIdentity;
    oIdentity.setIdentity();
    oOwner.getAabb(oIdentity, v3Min, v3Max);
    EXPECT_NEAR(v3Max.x(), 3.0f, 0.05f);

    {
        oCBulletTriangleMeshShape oFirst(oOwner.GetTriangleData());
        oCBulletTriangleMeshShape* pSecond = new oCBulletTriangleMeshShape(oOwner.GetTriangleData());
        EXPECT_FALSE(oFirst.OwnsData());
        // Equal addresses, not just equal contents, show that nothing was copied.
        EXPECT_EQ(oFirst.GetTriangleData().m_pVertexBase, oOwner.GetTriangleData().m_pVertexBase);
        EXPECT_EQ(pSecond->GetTriangleData().m_pIndexBase, oOwner.GetTriangleData().m_pIndexBase);
        // Destroying one sharer must not free the arrays. Element 3, read through the other
        // sharer, is the x of vertex 1.
        delete pSecond;
        EXPECT_EQ(oFirst.GetTriangleData().m_pVertexBase[3], 1.0f); // still there
    }
    EXPECT_EQ(oOwner.GetTriangleData().m_pVertexBase[9], 3.0f);

    oSTriangleMesh oEmpty;
    oEmpty.AppendVertices(3);
    oCBulletTriangleMeshShape oNone(oEmpty);
    EXPECT_EQ(oNone.GetTriangleData().m_iTriangleCount, 0);
}

// The hull takes vertices whether or not a triangle names them and leaves out those with an
// unusable position. The cases go from a plain box to gaps, single bad coordinates and no usable
// vertex at all.
TEST(oCBulletConvexHullShape, TakesEveryVertexInOrderAndBoundsThemOnce)
{
    oSTriangleMesh oCube;
    oCube.AddFacetedBox(oCVec3(-1, -1, -1), oCVec3(1, 2, 3), oCColor(1, 1, 1, 1), nullptr);
    // Six faces of four corners make 24 vertices, though a box has 8 distinct corners. The hull's
    // 24 points show that equal positions are not merged.
    ASSERT_EQ(oCube.GetNbVertices(), 24u);
    oCBulletConvexHullShape oHull(oCube);
    EXPECT_EQ(oHull.getNumPoints(), 24);
    btVector3 v3Min, v3Max;
    btTransform oIdentity;
    oIdentity.setIdentity();
    oHull.getAabb(oIdentity, v3Min, v3Max);
    // The hull's points bound it, Bullet's margins around them.
    EXPECT_GE(v3Max.z(), 3.0f);
    EXPECT_LE(v3Max.z(), 3.1f);
    EXPECT_LE(v3Min.y(), -1.0f);
    EXPECT_GE(v3Min.y(), -1.1f);

    const oCBulletDynamicConvex oBody(oCube);
    EXPECT_EQ(oBody.GetShape().getNumPoints(), 24);
    oSTriangleMesh oEmpty;
    // Bullet cannot hull no point: an empty mesh gives the one-point placeholder at the origin.
    EXPECT_EQ(oCBulletConvexHullShape(oEmpty).getNumPoints(), 1);

    // Positions left out anywhere (first, middle, last) close up behind the
    // kept ones, which stay in vertex order; none kept gives the placeholder.
    const float fNan = std::numeric_limits<float>::quiet_NaN();
    oSTriangleMesh oGaps;
    oGaps.AppendVertices(7);
    // Vertices 0, 2 and 5 are unusable. 3e38 is a finite float, so a check for NaN and infinity
    // alone would let it through; it has to fail on size.
    const float afX[7] = {fNan, 1.0f, 3e38f, 2.0f, 3.0f, -std::numeric_limits<float>::infinity(), 4.0f};
    // y and z carry the vertex number, so each kept point tells where it came from: hull point 1
    // must be (2, 3, -3), taken from vertex 3.
    for (int i = 0; i < 7; ++i)
        oGaps.m_vVertices[std::uint32_t(i)].m_v3Position = oCVec3(afX[i], float(i), -float(i));
    const oCBulletConvexHullShape oGapHull(oGaps);
    ASSERT_EQ(oGapHull.getNumPoints(), 4);
    const int aiKept[4] = {1, 3, 4, 6};
    for (int i = 0; i < 4; ++i)
    {
        const btVector3& rPoint = oGapHull.getUnscaledPoints()[i];
        EXPECT_EQ(rPoint.x(), afX[aiKept[i]]) << i;
        EXPECT_EQ(rPoint.y(), float(aiKept[i])) << i;
        EXPECT_EQ(rPoint.z(), -float(aiKept[i])) << i;
    }
    // Each coordinate is bounded (a bad y or z leaves its vertex out as a bad
    // x does), and a kept point's fourth float is 0 whatever the vertex holds
    // after its position.
    const oCVec3 av3Lanes[6] = {
        oCVec3(1, fNan, 0), oCVec3(2, 0, 3e38f), oCVec3(3, -4, 5),
        oCVec3(0, 0, -std::numeric_limits<float>::infinity()), oCVec3(-6, 7, -8), oCVec3(0, -3e38f, 0)};
    oSTriangleMesh oLanes;
    oLanes.AppendVertices(6);
    for (int i = 0; i < 6; ++i)
    {
        oLanes.m_vVertices[std::uint32_t(i)].m_v3Position = av3Lanes[i];
        oLanes.m_vVertices[std::uint32_t(i)].m_v3Normal = oCVec3(9.0f, 9.0f, 9.0f);
    }
    const oCBulletConvexHullShape oLaneHull(oLanes);
    ASSERT_EQ(oLaneHull.getNumPoints(), 2);
    const int aiLanesKept[2] = {2, 4};
    for (int i = 0; i < 2; ++i)
    {
        const btVector3& rPoint = oLaneHull.getUnscaledPoints()[i];
        const oCVec3& rv3 = av3Lanes[aiLanesKept[i]];
        // btVector3 compares all four floats and its three-argument constructor sets the fourth to
        // 0, so a leftover fourth value fails here already; the next check names the cause.
        EXPECT_EQ(rPoint, btVector3(rv3.m_fX, rv3.m_fY, rv3.m_fZ)) << i;
        EXPECT_EQ(rPoint.m_floats[3], 0.0f) << i;
    }
    // Vertices exist but none is usable: one is NaN, the other finite and too large. The result
    // must be the same single point as for an empty mesh.
    oSTriangleMesh oAllBad;
    oAllBad.AppendVertices(2);
    oAllBad.m_vVertices[0].m_v3Position = oCVec3(fNan, 0.0f, 0.0f);
    oAllBad.m_vVertices[1].m_v3Position = oCVec3(0.0f, 2e7f, 0.0f);
    const oCBulletConvexHullShape oBadHull(oAllBad);
    ASSERT_EQ(oBadHull.getNumPoints(), 1);
    EXPECT_EQ(oBadHull.getUnscaledPoints()[0], btVector3(0.0f, 0.0f, 0.0f));
}

namespace
{
// One triangle far from the origin whose third vertex holds a_fBad in x.
void BuildTriangleWithBadVertex(oSTriangleMesh& a_rMesh, float a_fBad)
{
    // The triangle names vertices 0 to 2, so a_rMesh must be empty on entry. The first two
    // positions are usable, which leaves a_fBad as the only possible reason to drop the triangle.
    a_rMesh.AppendVertices(3);
    a_rMesh.m_vVertices[0].m_v3Position = oCVec3(100.0f, 0.0f, 100.0f);
    a_rMesh.m_vVertices[1].m_v3Position = oCVec3(101.0f, 0.0f, 100.0f);
    a_rMesh.m_vVertices[2].m_v3Position = oCVec3(a_fBad, 0.0f, 101.0f);
    a_rMesh.m_vTriangles.Add(oSTriangle{{0, 1, 2}});
}
} // namespace

TEST(oSBulletTriangleData, PositionsThatAreNotFiniteOrBeyondTheLimitNeverReachBullet)
{
    const float afBad[] = {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::quiet_NaN(), 3e38f, -1.5e7f};
    for (float fBad : afBad)
    {
        SCOPED_TRACE(fBad);
        oSTriangleMesh oMesh;
        BuildQuadMesh(oMesh);
        oMesh.m_vVertices[3].m_v3Position.m_fY = fBad;
        oSBulletTriangleData oData;
        oData.BuildFrom(oMesh);
        // Both triangles of the quad name vertex 3? Only the second does.
        EXPECT_EQ(oData.m_iTriangleCount, 1);
        // Every stored float is checked, not only those the remaining triangle names, so whatever
        // is stored for vertex 3 must be within the limit too.
        for (std::int32_t i = 0; i < 3 * oData.m_iVertexCount; ++i)
            EXPECT_TRUE(std::isfinite(oData.m_pVertexBase[i]) &&
                        std::fabs(oData.m_pVertexBase[i]) <= oPhysicPositionLimit);

        oCBulletConvexHullShape oHull(oMesh);
        EXPECT_EQ(oHull.getNumPoints(), 3);
    }
    // The limit itself is a position.
    oSTriangleMesh oEdge;
    // The comparison is inclusive: an x of exactly oPhysicPositionLimit keeps its triangle.
    BuildTriangleWithBadVertex(oEdge, oPhysicPositionLimit);
    oSBulletTriangleData oData;
    oData.BuildFrom(oEdge);
    EXPECT_EQ(oData.m_iTriangleCount, 1);
}

// A mesh with a bad vertex, as a static triangle mesh, a static convex or a
// dynamic convex, must not disturb a box resting on a ground elsewhere.
TEST(oCBulletWorld, AMeshWithABadVertexLeavesAnUnrelatedRestingBoxAtRest)
{
    const float afBad[] = {std::numeric_limits<float>::infinity(), 3e38f,
                           std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::infinity()};
    enum oEKind
    {
        StaticMesh,
        StaticConvex,
        DynamicConvex,
        EmptyConvex,
    };
    for (int iKind = StaticMesh; iKind <= EmptyConvex; ++iKind)
        for (float fBad : afBad)
            for (bool bMeshFirst : {true, false})
            {
                // The empty mesh does not depend on fBad, so it runs for the first value only,
                // once per creation order. NaN compares unequal to everything and is skipped as
                // well.
                if (iKind == EmptyConvex && fBad != afBad[0])
                    continue;
                SCOPED_TRACE(testing::Message()
                             << "kind " << iKind << " value " << fBad << " mesh first " << bMeshFirst);
                oCBulletWorld oWorld;
                oSTriangleMesh oMesh;
                if (iKind != EmptyConvex)
                    BuildTriangleWithBadVertex(oMesh, fBad);
                auto MakeMesh = [&]() -> oIRigidObject*
                {
                    oIRigidObject* pObject = nullptr;
                    if (iKind == StaticMesh)
                        pObject = oWorld.CreateStaticTriangleMesh(oPhysicFilterAll, oMesh, nullptr);
                    else if (iKind == DynamicConvex)
                        pObject = oWorld.CreateDynamicConvex(oPhysicFilterAll, 1.0f, oMesh);
                    else
                        pObject = oWorld.CreateStaticConvex(oPhysicFilterAll, oMesh, nullptr);
                    // The empty hull's placeholder point is moved away: only
                    // bad data could reach the box.
                    if (pObject && iKind == EmptyConvex)
                        pObject->SetPosition(oCVec3(40.0f, 0.0f, 40.0f));
                    // A disabled object is not in the Bullet world, so without this the mesh could
                    // not disturb anything and the test would prove nothing.
                    if (pObject)
                        pObject->SetEnabled(true);
                    return pObject;
                };
                oIRigidObject* pMeshObject = bMeshFirst ? MakeMesh() : nullptr;
                // Sizes are half extents: the ground is 1 m thick around y = -0.5, so its top is
                // at y = 0, and the 1 m box centred at y = 0.5 starts in contact with it.
                oIStaticBox* pGround =
                    oWorld.CreateStaticBox(oPhysicFilterAll, oCVec3(5.0f, 0.5f, 5.0f), nullptr);
                pGround->SetPosition(oCVec3(0.0f, -0.5f, 0.0f));
                pGround->SetEnabled(true);
                oIDynamicBox* pBox =
                    oWorld.CreateDynamicBox(oPhysicFilterAll, 1.0f, oCVec3(0.5f, 0.5f, 0.5f));
                pBox->SetPosition(oCVec3(0.0f, 0.5f, 0.0f));
                pBox->SetEnabled(true);
                if (!bMeshFirst)
                    pMeshObject = MakeMesh();
                ASSERT_NE(pMeshObject, nullptr);

                // 120 steps of 1/60 s are 2 s, long enough for a lost contact to show as metres of
                // fall. A NaN height fails EXPECT_NEAR too.
                for (int iStep = 0; iStep < 120; ++iStep)
                    oWorld.Step(1.0f / 60.0f);
                EXPECT_NEAR(pBox->GetPosition().m_fY, 0.5f, 0.02f);

                // The world does not delete objects left in it, so each is destroyed before oWorld
                // goes out of scope.
                oWorld.DestroyObject(pMeshObject);
                oWorld.DestroyObject(pBox);
                oWorld.DestroyObject(pGround);
            }
}

// The ground a box rests on is one triangle mesh: a 10 m square around the
// origin and, 100 m away, one triangle with bad vertices. Bullet bounds the
// whole mesh by every triangle it is given: one infinite vertex (or two
// +/-3e38 ones, whose span is infinite) leaves the hierarchy without a usable
// bound, and the box falls through the square (to y = -19.7 in 2 s). Built from
// code or held by a collision mesh's shape list, the square must hold it.
TEST(oCBulletWorld, ABoxRestsOnAMeshWhoseFarTriangleHoldsBadVertices)
{
    const float fInf = std::numeric_limits<float>::infinity();
    struct oSCase
    {
        const char* m_pcWhat;
        float m_fFirst; // vertex 5, x
        float m_fSecond; // vertex 6, x
    };
    // In the 3e38 pair each value is finite, but their distance of 6e38 exceeds the float maximum
    // of about 3.4e38. The last pair is far from overflowing and is caught by the limit alone.
    const oSCase aCases[] = {
        {"infinite", 100.0f, fInf},
        {"minus infinite", 100.0f, -fInf},
        {"+/-3e38", -3e38f, 3e38f},
        {"NaN", 100.0f, std::numeric_limits<float>::quiet_NaN()},
        {"beyond the bound", -2e7f, 2e7f},
    };
    for (const oSCase& rCase : aCases)
        for (bool bShapeList : {false, true})
        {
            SCOPED_TRACE(testing::Message() << rCase.m_pcWhat << (bShapeList ? ", shape list" : ", mesh"));
            oSTriangleMesh oGround;
            oGround.AppendVertices(7);
            const oCVec3 av3Positions[7] = {oCVec3(-5, 0, -5), oCVec3(5, 0, -5),  oCVec3(5, 0, 5),
                                            oCVec3(-5, 0, 5),  oCVec3(100, 0, 100), oCVec3(101, 0, 100),
                                            oCVec3(100, 0, 101)};
            for (std::uint32_t i = 0; i < 7; ++i)
                oGround.m_vVertices[i].m_v3Position = av3Positions[i];
            oGround.m_vVertices[5].m_v3Position.m_fX = rCase.m_fFirst;
            oGround.m_vVertices[6].m_v3Position.m_fX = rCase.m_fSecond;
            // Both triangles are wound so that their normals point up at the box: (v2 - v0) x (v1
            // - v0) is (10,0,10) x (10,0,0) = (0,100,0). Their shared edge from vertex 0 to 2 runs
            // under the box's centre, so the box rests on both.
            oGround.m_vTriangles.Add(oSTriangle{{0, 2, 1}});
            oGround.m_vTriangles.Add(oSTriangle{{0, 3, 2}});
            oGround.m_vTriangles.Add(oSTriangle{{4, 5, 6}});

            oCBulletWorld oWorld;
            oC3dShapeList lShapes;
            oSBulletShapeList* pHandle = nullptr;
            oIRigidObject* pGround = nullptr;
            if (bShapeList)
            {
                oPushListNodeFront(lShapes, static_cast<oI3dShape*>(new oCMesh3dShape(oGround)));
                pHandle = oBuildBulletShapeList(lShapes);
                pGround = oWorld.CreateStaticSharedShapeList(oPhysicFilterAll, pHandle, nullptr);
            }
            else
                pGround = oWorld.CreateStaticTriangleMesh(oPhysicFilterAll, oGround, nullptr);
            ASSERT_NE(pGround, nullptr);
            pGround->SetEnabled(true);
            oIDynamicBox* pBox = oWorld.CreateDynamicBox(oPhysicFilterAll, 1.0f, oCVec3(0.5f, 0.5f, 0.5f));
            pBox->SetPosition(oCVec3(0.0f, 0.5f, 0.0f));
            pBox->SetEnabled(true);
            for (int iStep = 0; iStep < 120; ++iStep)
                oWorld.Step(1.0f / 60.0f);
            EXPECT_NEAR(pBox->GetPosition().m_fY, 0.5f, 0.02f);
            // The ground was made from pHandle, so it is destroyed before the handle is released;
            // the source shapes are cleared last.
            oWorld.DestroyObject(pBox);
            oWorld.DestroyObject(pGround);
            if (pHandle)
                oReleaseBulletShapeList(pHandle);
            oClearShapeList(lShapes);
        }
}

// Shapes of a collision mesh read from a damaged file: a box, sphere or
// cylinder whose values are not finite or beyond the bound keeps its place
// as an empty sphere at the origin (said once per list), so the resting box
// elsewhere stays at rest.
TEST(oCBulletWorld, CollisionShapesWithBadValuesBecomeEmptyAndLeaveOthersAtRest)
{
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    const float fInf = std::numeric_limits<float>::infinity();
    oC3dShapeList lShapes;
    // Each push goes to the front, so the finished list is in reverse order, with the one good
    // sphere first and this box last.
    oPushListNodeFront(
        lShapes, static_cast<oI3dShape*>(new oCBox3dShape(oCBox3(oCVec3(0, 0, 0), oCVec3(fInf, 1, 1)))));
    oPushListNodeFront(lShapes, static_cast<oI3dShape*>(new oCSphere3dShape(oCVec3(fNaN, 0, 0), 1.0f)));
    oPushListNodeFront(lShapes,
                       static_cast<oI3dShape*>(new oCCylinder3dShape(oCVec3(0, 0, 0), 3e38f, 1.0f, 0.0f)));
    oCMatrix4 m4Bad;
    // Element 13 is the y translation. The quad itself is good; its placement alone makes it the
    // fourth bad shape.
    m4Bad.m_afValues[13] = fNaN;
    oSTriangleMesh oQuad;
    BuildQuadMesh(oQuad);
    oPushListNodeFront(lShapes, static_cast<oI3dShape*>(new oCMesh3dShape(oQuad, m4Bad)));
    oPushListNodeFront(lShapes, static_cast<oI3dShape*>(new oCSphere3dShape(oCVec3(0, 0, 0), 0.5f)));
    // Captured around the build alone, so sOut holds only what the conversion prints. One message
    // has to count all four bad shapes.
    testing::internal::CaptureStdout();
    oSBulletShapeList* pHandle = oBuildBulletShapeList(lShapes);
    const std::string sOut = testing::internal::GetCapturedStdout();
    EXPECT_NE(sOut.find("4 collision shape(s) hold a value"), std::string::npos) << sOut;
    // Five shapes in, five descriptions out: a bad shape is replaced, not removed.
    ASSERT_EQ(pHandle->m_vDescriptions.Count(), 5u);
    for (const oSBulletShapeDescription& rDescription : pHandle->m_vDescriptions)
        for (float f : rDescription.m_m4Local.m_afValues)
            EXPECT_TRUE(std::isfinite(f));
    {
        oCBulletWorld oWorld;
        oIStaticBox* pGround = oWorld.CreateStaticBox(oPhysicFilterAll, oCVec3(5.0f, 0.5f, 5.0f), nullptr);
        pGround->SetPosition(oCVec3(0.0f, -0.5f, 0.0f));
        pGround->SetEnabled(true);
        oIDynamicBox* pBox = oWorld.CreateDynamicBox(oPhysicFilterAll, 1.0f, oCVec3(0.5f, 0.5f, 0.5f));
        pBox->SetPosition(oCVec3(0.0f, 0.5f, 0.0f));
        pBox->SetEnabled(true);
        oIStaticSharedShapeList* pList =
            oWorld.CreateStaticSharedShapeList(oPhysicFilterAll, pHandle, nullptr);
        // At the origin the good sphere of radius 0.5 would reach up to y = 0.5, inside the box,
        // and push it. Moved away, the list can affect the box only through bad values.
        pList->SetPosition(oCVec3(40.0f, 0.0f, 40.0f));
        pList->SetEnabled(true);
        for (int iStep = 0; iStep < 120; ++iStep)
            oWorld.Step(1.0f / 60.0f);
        EXPECT_NEAR(pBox->GetPosition().m_fY, 0.5f, 0.02f);
        oWorld.DestroyStaticSharedShapeList(pList);
        oWorld.DestroyObject(pBox);
        oWorld.DestroyObject(pGround);
    }
    oReleaseBulletShapeList(pHandle);
    oClearShapeList(lShapes);
}
