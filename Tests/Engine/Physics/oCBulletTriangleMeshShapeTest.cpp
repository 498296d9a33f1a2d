#include "Engine/Physics/oCBulletDynamicBodies.h"
#include "Engine/Physics/oCBulletTriangleMeshShape.h"

#include "Engine/Scene/oSTriangleMesh.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// Four vertices at (i, 0, i & 1) and the two triangles of one quad.
void BuildQuadMesh(oSTriangleMesh& a_rMesh)
{
    a_rMesh.AddQuads(1);
    for (uint32_t i = 0; i < 4; ++i)
        a_rMesh.m_vVertices[i].m_v3Position = oCVec3(float(i), 0.0f, float(i & 1));
}
} // namespace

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
    EXPECT_EQ(oData.m_pVertexBase[3 * 3 + 0], 3.0f);
    EXPECT_EQ(oData.m_pVertexBase[3 * 3 + 2], 1.0f);
    EXPECT_EQ(std::memcmp(oData.m_pIndexBase, oMesh.m_vTriangles[0].m_au32, 24), 0);
}

TEST(oSBulletTriangleData, LeavesOutTrianglesNamingMissingVerticesAndIsEmptyWithoutTriangles)
{
    oSTriangleMesh oMesh;
    BuildQuadMesh(oMesh);
    oMesh.m_vTriangles.Add(oSTriangle{{0, 1, 4}});
    oSBulletTriangleData oData;
    oData.BuildFrom(oMesh);
    EXPECT_EQ(oData.m_iTriangleCount, 2);

    oSTriangleMesh oPoints;
    oPoints.AppendVertices(5);
    oData.BuildFrom(oPoints);
    EXPECT_EQ(oData.m_iTriangleCount, 0);
    EXPECT_EQ(oData.m_pOwnedBuffer, nullptr);
    EXPECT_EQ(oData.m_pVertexBase, nullptr);
}

TEST(oCBulletTriangleMeshShape, AnOwningShapeKeepsItsCopyAndSharingShapesUseItsArrays)
{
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
        EXPECT_EQ(oFirst.GetTriangleData().m_pVertexBase, oOwner.GetTriangleData().m_pVertexBase);
        EXPECT_EQ(pSecond->GetTriangleData().m_pIndexBase, oOwner.GetTriangleData().m_pIndexBase);
        delete pSecond;
        EXPECT_EQ(oFirst.GetTriangleData().m_pVertexBase[3], 1.0f); // still there
    }
    EXPECT_EQ(oOwner.GetTriangleData().m_pVertexBase[9], 3.0f);

    oSTriangleMesh oEmpty;
    oEmpty.AppendVertices(3);
    oCBulletTriangleMeshShape oNone(oEmpty);
    EXPECT_EQ(oNone.GetTriangleData().m_iTriangleCount, 0);
}

TEST(oCBulletConvexHullShape, TakesEveryVertexInOrderAndBoundsThemOnce)
{
    oSTriangleMesh oCube;
    oCube.AddFacetedBox(oCVec3(-1, -1, -1), oCVec3(1, 2, 3), oCColor(1, 1, 1, 1), nullptr);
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
    EXPECT_EQ(oCBulletConvexHullShape(oEmpty).getNumPoints(), 0);
}
