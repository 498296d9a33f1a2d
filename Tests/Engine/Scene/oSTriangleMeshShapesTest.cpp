// The shape builders of the triangle mesh, against worked values.

#include "Engine/Scene/oSTriangleMesh.h"

#include "Kernel/Math/oCVec4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// Allows a small error, since the rotated and circular shapes go through sines and cosines and
// miss exact values such as 0.
void oExpectNear(const oCVec3& a_v3, const oCVec3& a_v3Expected, const char* a_pWhat)
{
    EXPECT_NEAR(a_v3.m_fX, a_v3Expected.m_fX, 1e-5f) << a_pWhat;
    EXPECT_NEAR(a_v3.m_fY, a_v3Expected.m_fY, 1e-5f) << a_pWhat;
    EXPECT_NEAR(a_v3.m_fZ, a_v3Expected.m_fZ, 1e-5f) << a_pWhat;
}

// The range must lie within the mesh's triangles; nothing is clipped here.
std::vector<uint32_t> oShapeIndices(const oSTriangleMesh& a_rMesh, uint32_t a_uFirst, uint32_t a_uCount)
{
    std::vector<uint32_t> v;
    for (uint32_t t = a_uFirst; t < a_uFirst + a_uCount; ++t)
        for (uint32_t c : a_rMesh.m_vTriangles[t].m_au32)
            v.push_back(c);
    return v;
}
} // namespace

TEST(oSTriangleMeshShapes, BoxVerticesUvsAndTriangles)
{
    oSTriangleMesh oMesh;
    // Three different sizes make a swapped axis visible. The uvs follow the sizes and run past 1:
    // vertex 2 has u = 6 = 2 + 4.
    oMesh.AddBox(oCVec3(0, 0, 0), oCVec3(2, 3, 4), oCColor(1, 0, 0, 1));
    ASSERT_EQ(oMesh.GetNbVertices(), 16u);
    ASSERT_EQ(oMesh.GetNbTriangles(), 12u);
    EXPECT_EQ(oMesh.m_vVertices[10].m_v3Position, oCVec3(2, 0, 4));
    EXPECT_EQ(oMesh.m_vVertices[10].m_v2TexCoord, oCVec2(4, 2));
    EXPECT_EQ(oMesh.m_vVertices[2].m_v2TexCoord, oCVec2(6, 0));
    EXPECT_EQ(oMesh.m_vVertices[7].m_v2TexCoord, oCVec2(2, 3));
    EXPECT_EQ(oMesh.m_vVertices[5].m_cColor.m_fG, 0.0f);
    // AddBox leaves the normals at zero, so lighting needs ComputeNormals first.
    EXPECT_EQ(oMesh.m_vVertices[5].m_v3Normal, oCVec3());
    EXPECT_EQ(oShapeIndices(oMesh, 0, 2), (std::vector<uint32_t>{8, 11, 10, 8, 10, 9}));
    EXPECT_EQ(oShapeIndices(oMesh, 11, 1), (std::vector<uint32_t>{1, 6, 5}));
    // Replaces the box instead of adding to it, hence still 16 vertices.
    oMesh.SetUnitCube();
    EXPECT_EQ(oMesh.GetNbVertices(), 16u);
    const oCBox3 b3 = oMesh.ComputeBounds();
    EXPECT_EQ(b3.m_v3Min, oCVec3(-0.5f, -0.5f, -0.5f));
    EXPECT_EQ(b3.m_v3Max, oCVec3(0.5f, 0.5f, 0.5f));
    oCMatrix4 m4;
    m4.SetTranslationPart(oCVec3(10, 0, 0));
    oMesh.AddTransformedBox(m4, oCVec3(0, 0, 0), oCVec3(1, 1, 1), oCColor());
    // The second box starts at vertex 16, and its corner (1, 1, 1) is moved by (10, 0, 0). Its
    // indices shift by the same 16: the first box began with index 8, this one with 24.
    EXPECT_EQ(oMesh.m_vVertices[16 + 6].m_v3Position, oCVec3(11, 1, 1));
    EXPECT_EQ(oMesh.m_vTriangles[12].m_au32[0], 24u);
}

TEST(oSTriangleMeshShapes, SphereCountsAndCaps)
{
    oSTriangleMesh oMesh;
    oMesh.SetSphere(2.0f);
    // The counts are 2 + n and 2n for n ring points: two poles and 192 others give 194 vertices
    // and 384 triangles. The 4 by 1 sphere below gives 6 and 8.
    EXPECT_EQ(oMesh.GetNbVertices(), 194u);
    EXPECT_EQ(oMesh.GetNbTriangles(), 384u);
    EXPECT_EQ(oMesh.m_vVertices[0].m_v3Position, oCVec3(0, 2, 0));
    EXPECT_EQ(oMesh.m_vVertices[1].m_v3Position, oCVec3(0, -2, 0));
    for (const oSVertex& rV : oMesh.m_vVertices)
        EXPECT_NEAR(rV.m_v3Position.Length(), 2.0f, 1e-4f);

    oSTriangleMesh oCaps;
    // Four slices and one ring. The ring lies on the equator as vertices 2 to 5, and each slice
    // writes a top triangle from pole 0, then a bottom one from pole 1.
    oCaps.AddSphere(1.0f, 4, 1);
    EXPECT_EQ(oCaps.GetNbVertices(), 6u);
    ASSERT_EQ(oCaps.GetNbTriangles(), 8u);
    EXPECT_NEAR(oCaps.m_vVertices[2].m_v3Position.m_fY, 0.0f, 1e-6f);
    EXPECT_EQ(oShapeIndices(oCaps, 0, 2), (std::vector<uint32_t>{0, 3, 2, 1, 2, 3}));
    EXPECT_EQ(oShapeIndices(oCaps, 6, 2), (std::vector<uint32_t>{0, 2, 5, 1, 5, 2})); // wrapped to slice 0
}

TEST(oSTriangleMeshShapes, NoRingOrNoSegmentAppendsNothing)
{
    // A zero count must leave out the poles too, or stray vertices without triangles would stay
    // behind.
    oSTriangleMesh oMesh;
    oMesh.AddSphere(1.0f, 8, 0);
    oMesh.AddSphere(1.0f, 0, 8);
    oMesh.AddCylinder(1.0f, 1.0f, 0, oCColor());
    EXPECT_EQ(oMesh.GetNbVertices(), 0u);
    EXPECT_EQ(oMesh.GetNbTriangles(), 0u);
}

TEST(oSTriangleMeshShapes, IcosahedronDiscCylinderAndQuads)
{
    oSTriangleMesh oIco;
    oIco.SetIcosahedron(2.0f);
    EXPECT_EQ(oIco.GetNbVertices(), 12u);
    EXPECT_EQ(oIco.GetNbTriangles(), 20u);
    // The squares of the two constants add up to 1, so scaling by 2 puts the vertex at distance 2.
    oExpectNear(oIco.m_vVertices[0].m_v3Position, oCVec3(-2 * 0.525731086730957f, 2 * 0.8506507873535156f, 0), "ico 0");
    EXPECT_EQ(oShapeIndices(oIco, 19, 1), (std::vector<uint32_t>{9, 8, 1}));

    oSTriangleMesh oDisc;
    // Rim point k lies at cos and sin of k quarter turns along the two axes. The normal is their
    // cross product, (1, 0, 0) x (0, 0, 1) = (0, -1, 0), so swapping the axes turns the disc over.
    oDisc.AddDisc(oCVec3(), oCVec3(1, 0, 0), oCVec3(0, 0, 1), 4);
    ASSERT_EQ(oDisc.GetNbVertices(), 5u);
    const oCVec3 av3Rim[4] = {{1, 0, 0}, {0, 0, 1}, {-1, 0, 0}, {0, 0, -1}};
    for (int k = 0; k < 4; ++k)
        oExpectNear(oDisc.m_vVertices[1 + k].m_v3Position, av3Rim[k], "disc rim");
    EXPECT_EQ(oDisc.m_vVertices[3].m_v3Normal, oCVec3(0, -1, 0));
    // Vertex 0 is the centre, and the last triangle closes the rim by going back to vertex 1.
    EXPECT_EQ(oShapeIndices(oDisc, 0, 4), (std::vector<uint32_t>{0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1}));
    oSTriangleMesh oFromNormal;
    oFromNormal.AddDiscFromNormal(oCVec3(), oCVec3(0, 1, 0), 6);
    // Only the axis is checked, not the side: the sign depends on the two axes picked for the
    // normal.
    EXPECT_NEAR(std::fabs(oFromNormal.m_vVertices[0].m_v3Normal.m_fY), 1.0f, 1e-5f);

    oSTriangleMesh oTube;
    // Vertices already present make a missing index offset show: the tube has to start at 3.
    oTube.SetNbVertices(3);
    oTube.AddCylinder(2.0f, 1.0f, 4, oCColor(0, 1, 0, 1));
    // Four segments take five columns of two vertices, as the seam column is there twice.
    EXPECT_EQ(oTube.GetNbVertices(), 3u + 10u);
    EXPECT_EQ(oTube.GetNbTriangles(), 8u);
    EXPECT_EQ(oShapeIndices(oTube, 0, 2), (std::vector<uint32_t>{3, 4, 5, 5, 4, 6}));
    // Columns go bottom, then top. Vertex 3 is the bottom of column 0 on +z, vertex 6 the top of
    // column 1, a quarter turn on at +x. The radius is 2, and y runs from -1 to 1.
    oExpectNear(oTube.m_vVertices[3].m_v3Position, oCVec3(0, -1, 2), "tube 0");
    oExpectNear(oTube.m_vVertices[6].m_v3Position, oCVec3(2, 1, 0), "tube 3");
    oExpectNear(oTube.m_vVertices[6].m_v3Normal, oCVec3(1, 0, 0), "tube normal");

    oSTriangleMesh oQuad;
    // A quarter turn maps (x, y) to (-y, x), so the first corner (-2, -1) lands on (1, -2). The
    // last argument holds half sizes: the quad is 4 by 2.
    oQuad.AddQuad(1.5707964f, oCVec2(0, 0), oCVec2(2, 1));
    const oCVec3 av3Quad[4] = {{1, -2, 0}, {1, 2, 0}, {-1, 2, 0}, {-1, -2, 0}};
    for (int i = 0; i < 4; ++i)
        oExpectNear(oQuad.m_vVertices[i].m_v3Position, av3Quad[i], "quad");
    EXPECT_EQ(oShapeIndices(oQuad, 0, 2), (std::vector<uint32_t>{0, 1, 2, 2, 3, 0}));
    // The pointer starts at the new quad's four vertices, not at the mesh's first. The uv
    // rectangle is min u, min v, max u, max v, so corner 2 takes the last two values.
    oSVertex* pV = oQuad.AddTexturedQuad(0.0f, oCVec2(5, 5), oCVec2(1, 1), oCVec4(0.25f, 0.5f, 0.75f, 1.0f));
    EXPECT_EQ(pV[0].m_v3Position, oCVec3(4, 4, 0));
    EXPECT_EQ(pV[2].m_v2TexCoord, oCVec2(0.75f, 1.0f));
    EXPECT_EQ(pV[3].m_v2TexCoord, oCVec2(0.25f, 1.0f));
}

TEST(oSTriangleMeshShapes, SweepOfAClosedProfileWrapsItsLastColumn)
{
    oCTVector<oCVec3> vProfile, vPath;
    for (const oCVec3& v3 : {oCVec3(0, 0, 0), oCVec3(1, 0, 0), oCVec3(1, 1, 0), oCVec3(0, 1, 0), oCVec3(0, 0, 0)})
        vProfile.Add(v3);
    for (const oCVec3& v3 : {oCVec3(0, 0, 0), oCVec3(0, 0, 2), oCVec3(0, 0, 5)})
        vPath.Add(v3);
    oSTriangleMesh oMesh;
    oMesh.AddTriangle(); // replaced
    oMesh.Sweep(vProfile, vPath, 0, oCVec3());
    // The fifth profile point repeats the first and is dropped, leaving 4 columns on 3 rings. The
    // 4 segments over 2 gaps give 2 x 4 x 2 = 16 triangles, and vertex numbers are ring x 4 +
    // column.
    ASSERT_EQ(oMesh.GetNbVertices(), 12u);
    ASSERT_EQ(oMesh.GetNbTriangles(), 16u);
    EXPECT_EQ(oMesh.m_vVertices[4 + 2].m_v3Position, oCVec3(1, 1, 2));
    // The uvs are lengths walked: 2 + 3 along the path and three unit sides along the profile.
    EXPECT_EQ(oMesh.m_vVertices[8 + 3].m_v2TexCoord, oCVec2(5, 3));
    // The last segment of ring 0: columns 3 and 0.
    EXPECT_EQ(oShapeIndices(oMesh, 6, 2), (std::vector<uint32_t>{3, 7, 0, 0, 7, 4}));
    // An empty path still clears what the mesh held before.
    oMesh.Sweep(vProfile, oCTVector<oCVec3>(), 0, oCVec3());
    EXPECT_EQ(oMesh.GetNbVertices(), 0u);
    EXPECT_EQ(oMesh.GetNbTriangles(), 0u);
}

TEST(oSTriangleMeshShapes, SweepModesPlaceTheProfileAcrossThePath)
{
    oCTVector<oCVec3> vProfile, vPath;
    vProfile.Add(oCVec3(1, 0, 0));
    vProfile.Add(oCVec3(2, 1, 0));
    vPath.Add(oCVec3(0, 0, 0));
    vPath.Add(oCVec3(0, 0, 4));
    oSTriangleMesh oMesh;
    // Mode 2: across the tangent (0, 0, 1), so along (0, 1, 0) x (0, 0, 1) = (1, 0, 0).
    oMesh.Sweep(vProfile, vPath, 2, oCVec3());
    EXPECT_EQ(oMesh.m_vVertices[3].m_v3Position, oCVec3(2, 1, 4));
    // Mode 1: turned towards the direction from the look point.
    oMesh.Sweep(vProfile, vPath, 1, oCVec3(0, 0, -4));
    // From (0, 0, -4) to the path point the direction is (0, 0, 1), so the profile's x = 2 becomes
    // z = 2 while y = 1 stays.
    EXPECT_EQ(oMesh.m_vVertices[1].m_v3Position, oCVec3(0, 1, 2));
    // A one-point path has no tangent: (0, 0, 1) stands in.
    oCTVector<oCVec3> vPoint;
    vPoint.Add(oCVec3(5, 0, 0));
    // A single ring has no neighbour to join, so there are vertices but no triangles.
    oMesh.Sweep(vProfile, vPoint, 2, oCVec3());
    ASSERT_EQ(oMesh.GetNbVertices(), 2u);
    EXPECT_EQ(oMesh.GetNbTriangles(), 0u);
    EXPECT_EQ(oMesh.m_vVertices[0].m_v3Position, oCVec3(6, 0, 0));
}
