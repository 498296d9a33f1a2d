/*
 * Builds a convex body and a triangle mesh shape from a one-quad mesh and checks that points and
 * triangles arrive unchanged, except a triangle with an out-of-range index.
 */
#include "Engine/Physics/oBulletMeshShapes.h"

#include "Engine/Scene/oSTriangleMesh.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(oBulletMeshShapes, ShapesKeepTheMeshTheyAreBuiltFrom)
{
    oSTriangleMesh oMesh;
    oMesh.AddQuads(1);
    for (uint32_t i = 0; i < 4; ++i)
        oMesh.m_vVertices[i].m_v3Position = oCVec3(float(i), 0.0f, float(i & 1));
    // A triangle naming a vertex the mesh does not have is left out.
    oMesh.m_vTriangles.Add(oSTriangle{{0, 1, 4}});

    const oCBulletDynamicConvex oBody(oMesh);
    const oIDynamicConvex& rBody = oBody;
    (void)rBody;
    EXPECT_STREQ(oCBulletDynamicConvex::Label, "Bullet dynamic convex");
    ASSERT_EQ(oBody.GetShape().GetPoints().Count(), 4u);
    EXPECT_EQ(oBody.GetShape().GetPoints()[3].m_fX, 3.0f);

    const oCBulletTriangleMeshShape oShape(oMesh);
    ASSERT_EQ(oShape.GetPositions().Count(), 4u);
    // The mesh holds three triangles, the quad's two and {0, 1, 4}; with four vertices the highest
    // valid index is 3, so two remain.
    ASSERT_EQ(oShape.GetTriangles().Count(), 2u);
    EXPECT_EQ(std::memcmp(oShape.GetTriangles()[1].m_au32, oMesh.m_vTriangles[1].m_au32, sizeof(oSTriangle)), 0);
}
