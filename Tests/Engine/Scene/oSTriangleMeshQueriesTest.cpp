// Ray and height queries, edge splits, normals, tangents and the clean-up
// passes of the triangle mesh.

#include "Engine/Scene/oCVertexLayers.h"
#include "Engine/Scene/oSTriangleMesh.h"

#include "Kernel/Math/oRandom.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The triangle (-1, y, -1), (-1, y, 3), (3, y, -1): its normal points up.
void oAddFloor(oSTriangleMesh& a_rMesh, float a_fY)
{
    // The edges from the first corner are (0, 0, 4) and (4, 0, 0), whose cross product is (0, 16,
    // 0). Swapping two corners would turn the floor over and break the front-face checks. The
    // point (0, y, 0) lies inside, as the slanted side runs along x + z = 2.
    a_rMesh.AddTriangle(oCVec3(-1, a_fY, -1), oCVec3(-1, a_fY, 3), oCVec3(3, a_fY, -1));
}

// Flattens the index triples in triangle order, so one comparison covers the order of the
// triangles and their winding.
std::vector<uint32_t> oQueryIndices(const oSTriangleMesh& a_rMesh)
{
    std::vector<uint32_t> v;
    for (const oSTriangle& rT : a_rMesh.m_vTriangles)
        for (uint32_t c : rT.m_au32)
            v.push_back(c);
    return v;
}

// Makes one triangle with its own three vertices per entry. Corner k takes bone k modulo the
// entry's size, at weight 1, so {0, 1} gives bones 0, 1, 0. An entry must not be empty, because of
// the modulo. Bone numbers may lie past a_uBoneNames, which some tests want. The caller owns the
// mesh.
oSTriangleMesh* oSkinnedMesh(std::vector<std::vector<uint8_t>> a_vTriangleBones, uint32_t a_uBoneNames)
{
    oSTriangleMesh* pMesh = oSTriangleMesh::Create();
    for (uint32_t b = 0; b < a_uBoneNames; ++b)
        pMesh->m_vsBoneNames.Add(oCString(std::string(1, char('A' + b)).c_str()));
    // Added while the mesh is still empty: the loop relies on AddTriangle growing this layer along
    // with the vertices before it writes elements v to v + 2.
    oCSkinningVertexLayer* pSkin = pMesh->AddSkinningLayer();
    for (const std::vector<uint8_t>& vBones : a_vTriangleBones)
    {
        const uint32_t v = pMesh->GetNbVertices();
        pMesh->AddTriangle(oCVec3(float(v), 0, 0), oCVec3(float(v), 1, 0), oCVec3(float(v), 0, 1));
        for (uint32_t k = 0; k < 3; ++k)
        {
            oSSkinningWeights& rW = pSkin->m_vElements[v + k];
            rW = oSSkinningWeights{};
            rW.m_au8Bones[0] = vBones[k % vBones.size()];
            rW.m_afWeights[0] = 1.0f;
        }
    }
    return pMesh;
}
} // namespace

TEST(oSTriangleMeshQueries, RayCastsTable)
{
    // The second point gives a direction, not an end: from y = 1 towards y = 0.5 the floor at 0 is
    // met at t = 2 and still counts, while a floor at negative t does not.
    oSTriangleMesh oMesh;
    oAddFloor(oMesh, 0.0f);
    oCVec3 v3Hit;
    EXPECT_FALSE(oMesh.RayCast(oCVec3(0, 1, 0), oCVec3(0, 2, 0), v3Hit)); // behind the start
    ASSERT_TRUE(oMesh.RayCast(oCVec3(0, 1, 0), oCVec3(0, 0.5f, 0), v3Hit)); // beyond "to"
    EXPECT_EQ(v3Hit, oCVec3(0, 0, 0));
    // The nearest of two floors, the first on a tie.
    oAddFloor(oMesh, -1.0f);
    oAddFloor(oMesh, 0.0f);
    // Vertex 6 is the first corner of the third triangle, as each AddTriangle brings three
    // vertices of its own.
    oMesh.m_vVertices[6].m_v3Position.m_fX = -1.5f; // a twin a little wider, hit at the same t
    ASSERT_TRUE(oMesh.RayCast(oCVec3(0, 5, 0), oCVec3(0, 4, 0), v3Hit));
    EXPECT_EQ(v3Hit, oCVec3(0, 0, 0));
    // From y = -5 the floor at -1 is met at t = 4 and those at 0 at t = 5. RayCast takes the hit
    // although the floors face away from this side.
    ASSERT_TRUE(oMesh.RayCast(oCVec3(0, -5, 0), oCVec3(0, -4, 0), v3Hit));
    EXPECT_EQ(v3Hit, oCVec3(0, -1, 0));
    // From below the floors face away: RayCastFront skips them, RayCastAny not.
    oSTriangleMesh oFloor;
    oAddFloor(oFloor, 0.0f);
    EXPECT_FALSE(oFloor.RayCastFront(oCVec3(0, -1, 0), oCVec3(0, 1, 0), nullptr));
    EXPECT_TRUE(oFloor.RayCastAny(oCVec3(0, -1, 0), oCVec3(0, 1, 0), v3Hit));
    EXPECT_TRUE(oFloor.RayCastFront(oCVec3(0, 1, 0), oCVec3(0, -1, 0), nullptr));
    EXPECT_FALSE(oSTriangleMesh().RayCast(oCVec3(0, 1, 0), oCVec3(0, -1, 0), v3Hit));
}

TEST(oSTriangleMeshQueries, TrianglesNamingMissingVerticesAreSkipped)
{
    oSTriangleMesh oMesh;
    oAddFloor(oMesh, 0.0f);
    // The mesh has vertices 0 to 2, so 4000000 is far out of range and the 3 in the next triangle
    // is the first index past the end.
    oMesh.m_vTriangles.Add(oSTriangle{{0, 1, 4000000}});
    oMesh.m_vTriangles.Add(oSTriangle{{0, 2, 3}});
    oCVec3 v3Hit;
    EXPECT_TRUE(oMesh.RayCast(oCVec3(0, 1, 0), oCVec3(0, -1, 0), v3Hit));
    EXPECT_TRUE(oMesh.GetHeightAt(oCVec2(0, 0), oCMatrix4(), v3Hit));
    oMesh.ComputeNormals();
    oMesh.ComputeTangents();
    // Both bad triangles also name vertices 0, 1 or 2 of the good one. The answer stays true
    // because a skipped triangle does not count as sharing.
    EXPECT_TRUE(oMesh.AreTrianglesDisjoint());
    EXPECT_EQ(oMesh.GetTriangleArea(1), 0.0f);
    oCVec3 v3Point;
    EXPECT_EQ(oMesh.GetRandomPointOnTriangle(v3Point, 2), oCVec3());
    // The good triangle uses all three vertices, so nothing is removed, and the bad index keeps
    // its number instead of being remapped.
    EXPECT_EQ(oMesh.RemoveUnusedVertices(), 0u);
    EXPECT_EQ(oMesh.m_vTriangles[1].m_au32[2], 4000000u);
    oMesh.Unweld();
    EXPECT_EQ(oMesh.GetNbTriangles(), 1u); // the others are dropped
    EXPECT_EQ(oMesh.GetNbVertices(), 3u);
}

TEST(oSTriangleMeshQueries, HeightIsTheHighestFaceOverThePoint)
{
    oSTriangleMesh oMesh;
    oAddFloor(oMesh, 0.0f);
    oAddFloor(oMesh, 2.0f);
    oCMatrix4 m4;
    // The matrix lifts the floors from 0 and 2 to 1 and 3, and the result is the higher one after
    // the transform.
    m4.SetTranslationPart(oCVec3(0, 1, 0));
    oCVec3 v3Out(9, 9, 9);
    ASSERT_TRUE(oMesh.GetHeightAt(oCVec2(0, 0), m4, v3Out));
    EXPECT_EQ(v3Out, oCVec3(0, 3, 0));
    EXPECT_FALSE(oMesh.GetHeightAt(oCVec2(10, 10), m4, v3Out));
    oSTriangleMesh oWall;
    // The wall lies in the plane x = 0 and seen from above is a line without area, so a point
    // right over it finds no face. The miss still writes y, to -FLT_MAX, and leaves x alone:
    // callers must go by the return value.
    oWall.AddTriangle(oCVec3(0, 0, 0), oCVec3(0, 2, 0), oCVec3(0, 0, 2));
    oCVec3 v3Wall(9, 9, 9);
    EXPECT_FALSE(oWall.GetHeightAt(oCVec2(0, 0.5f), oCMatrix4(), v3Wall));
    EXPECT_EQ(v3Wall.m_fY, -FLT_MAX);
    EXPECT_EQ(v3Wall.m_fX, 9.0f);
}

TEST(oSTriangleMeshQueries, EdgeSplits)
{
    oSTriangleMesh oMesh;
    // SplitEdge works on indices, so the vertices need no positions here. Vertex 5 serves as the
    // new point.
    oMesh.SetNbVertices(6);
    oMesh.m_vTriangles.Add(oSTriangle{{0, 1, 2}});
    oMesh.m_vTriangles.Add(oSTriangle{{2, 1, 3}});
    oMesh.SplitEdge(1, 2, 5);
    // Each triangle on edge 1-2 is cut from its opposite corner and keeps its winding. {0, 1, 2}
    // becomes {0, 1, 5} in place, with {0, 5, 2} appended; {2, 1, 3} becomes {3, 2, 5} in place,
    // with {3, 5, 1} appended.
    EXPECT_EQ(oQueryIndices(oMesh), (std::vector<uint32_t>{0, 1, 5, 3, 2, 5, 0, 5, 2, 3, 5, 1}));

    oSTriangleMesh oQuad;
    oQuad.AddTriangle(oCVec3(0, 0, 0), oCVec3(2, 0, 0), oCVec3(0, 2, 0));
    // The point is the middle of edge 0-1. It becomes vertex 3, and both halves start at the
    // opposite corner 2.
    oQuad.InsertPointOnEdges(oCVec3(1, 0, 0));
    EXPECT_EQ(oQuad.GetNbVertices(), 4u);
    EXPECT_EQ(oQueryIndices(oQuad), (std::vector<uint32_t>{2, 0, 3, 2, 3, 1}));
    oQuad.InsertPointOnEdges(oCVec3(0.001f, 0, 0)); // too near an end
    EXPECT_EQ(oQuad.GetNbVertices(), 4u);
    // The result is the fraction along the edge, here 1 / 4. The value -1 means no point on the
    // edge: one unit beside it, or past its end at 5 / 4.
    EXPECT_FLOAT_EQ(oSTriangleMesh::GetEdgeParameter(oCVec3(1, 0, 0), oCVec3(0, 0, 0), oCVec3(4, 0, 0)), 0.25f);
    EXPECT_EQ(oSTriangleMesh::GetEdgeParameter(oCVec3(1, 1, 0), oCVec3(0, 0, 0), oCVec3(4, 0, 0)), -1.0f);
    EXPECT_EQ(oSTriangleMesh::GetEdgeParameter(oCVec3(5, 0, 0), oCVec3(0, 0, 0), oCVec3(4, 0, 0)), -1.0f);
}

TEST(oSTriangleMeshQueries, NormalsTangentsAndLight)
{
    oSTriangleMesh oMesh;
    oAddFloor(oMesh, 0.0f);
    oMesh.AddTriangle(oCVec3(0, 0, 0), oCVec3(0, 0, 0), oCVec3(1, 0, 0)); // degenerate
    oMesh.ComputeNormals();
    EXPECT_EQ(oMesh.m_vVertices[0].m_v3Normal, oCVec3(0, 1, 0));
    // The triangle without area gives no direction, so its vertices 3 to 5 keep a zero normal
    // instead of a division by zero.
    EXPECT_EQ(oMesh.m_vVertices[4].m_v3Normal, oCVec3(0, 0, 0));
    oMesh.ComputeTangents(); // all uvs zero
    // Nothing added these layers before, so ComputeTangents creates them. Without usable uvs it
    // falls back to the x and y axes.
    const auto* pTangent = static_cast<oCVec3VertexLayer*>(oMesh.FindLayer("tangent"));
    const auto* pBinormal = static_cast<oCVec3VertexLayer*>(oMesh.FindLayer("binormal"));
    ASSERT_NE(pTangent, nullptr);
    ASSERT_NE(pBinormal, nullptr);
    EXPECT_EQ(pTangent->m_vElements[1], oCVec3(1, 0, 0));
    EXPECT_EQ(pBinormal->m_vElements[1], oCVec3(0, 1, 0));
    // Now u grows along +z, from vertex 0 to 1, and v along +x, from vertex 0 to 2. The binormal
    // follows v, and the expected tangent equals the normal crossed with it: (0, 1, 0) x (1, 0, 0)
    // = (0, 0, -1). The pointers from above are read again, so the second call has to refill the
    // same layers.
    oMesh.m_vVertices[1].m_v2TexCoord = oCVec2(1, 0);
    oMesh.m_vVertices[2].m_v2TexCoord = oCVec2(0, 1);
    oMesh.ComputeTangents();
    EXPECT_EQ(pTangent->m_vElements[0], oCVec3(0, 0, -1));
    EXPECT_EQ(pBinormal->m_vElements[0], oCVec3(1, 0, 0));
    oMesh.SetColors(oCColor(1, 1, 1, 0.5f));
    // The light travels down onto an upward normal, so its full colour is added to the ambient
    // part: red 0.5 + 1 = 1.5 is cut to 1, green is 0.5 + 0.25 = 0.75. Alpha stays as set.
    oMesh.ApplyDirectionalLight(oCVec3(0.5f, 0.5f, 0.5f), oCVec3(1, 0.25f, 1), oCVec3(0, -1, 0));
    EXPECT_EQ(oMesh.m_vVertices[0].m_cColor.m_fR, 1.0f); // clamped
    EXPECT_EQ(oMesh.m_vVertices[0].m_cColor.m_fG, 0.75f);
    EXPECT_EQ(oMesh.m_vVertices[0].m_cColor.m_fA, 0.5f);
    EXPECT_EQ(oMesh.m_vVertices[4].m_cColor.m_fG, 0.5f); // zero normal: ambient only
}

TEST(oSTriangleMeshQueries, UnweldAndDisjointTriangles)
{
    oSTriangleMesh oMesh;
    oMesh.SetNbVertices(4);
    for (uint32_t i = 0; i < 4; ++i)
        oMesh.m_vVertices[i].m_v3Position = oCVec3(float(i), 0, 0);
    oCVec3VertexLayer* pLayer = oMesh.AddVec3Layer("tangent");
    // Marks the old vertex 3, the last corner of the second triangle. After Unweld that corner is
    // vertex 5, and its layer element has to travel with it.
    pLayer->m_vElements[3] = oCVec3(3, 3, 3);
    oMesh.m_vTriangles.Add(oSTriangle{{0, 1, 2}});
    oMesh.m_vTriangles.Add(oSTriangle{{2, 1, 3}});
    EXPECT_FALSE(oMesh.AreTrianglesDisjoint());
    oMesh.Unweld();
    EXPECT_TRUE(oMesh.AreTrianglesDisjoint());
    ASSERT_EQ(oMesh.GetNbVertices(), 6u);
    EXPECT_EQ(oMesh.m_vVertices[5].m_v3Position, oCVec3(3, 0, 0));
    EXPECT_EQ(static_cast<oCVec3VertexLayer*>(oMesh.FindLayer("tangent"))->m_vElements[5], oCVec3(3, 3, 3));
    EXPECT_EQ(oQueryIndices(oMesh), (std::vector<uint32_t>{0, 1, 2, 3, 4, 5}));
    oSTriangleMesh oSelf;
    oSelf.SetNbVertices(3);
    oSelf.m_vTriangles.Add(oSTriangle{{0, 0, 1}}); // repeating inside itself does not count
    EXPECT_TRUE(oSelf.AreTrianglesDisjoint());
}

TEST(oSTriangleMeshQueries, SplitByBoneCountGroupsTriangles)
{
    // Three bones are already below the limit of 4, so there is nothing to split: the call returns
    // false and leaves vOut empty.
    std::unique_ptr<oSTriangleMesh> pFew(oSkinnedMesh({{0, 1, 2}}, 3));
    oCTVector<oSTriangleMesh*> vOut;
    EXPECT_FALSE(pFew->SplitByBoneCount(4, vOut));
    EXPECT_EQ(vOut.Count(), 0u);

    std::unique_ptr<oSTriangleMesh> pMesh(oSkinnedMesh({{0, 1}, {2, 3}, {1, 0}, {4}}, 5));
    // Groups are not runs of neighbouring triangles. After {2, 3} opened group 1, {1, 0} goes back
    // to group 0, and {4} makes its bones A, B, E, still below 4.
    ASSERT_TRUE(pMesh->SplitByBoneCount(4, vOut));
    ASSERT_EQ(vOut.Count(), 2u);
    // Group 0 takes bones A, B then C, D would make 4: not below 4, a new group.
    EXPECT_EQ(vOut[0]->GetNbTriangles(), 3u); // {0, 1}, {1, 0} and {4}
    EXPECT_EQ(vOut[1]->GetNbTriangles(), 1u);
    ASSERT_EQ(vOut[0]->m_vsBoneNames.Count(), 3u);
    EXPECT_TRUE(vOut[0]->m_vsBoneNames[2].EqualsCStr("E"));
    EXPECT_TRUE(vOut[1]->m_vsBoneNames[0].EqualsCStr("C"));
    const oCSkinningVertexLayer* pSkin = vOut[0]->FindSkinningLayer();
    ASSERT_NE(pSkin, nullptr);
    // Element 6 is the first corner of the group's third triangle. Its bone 4 is renumbered to 2,
    // the place of E in the group's own name list.
    EXPECT_EQ(pSkin->m_vElements[6].m_au8Bones[0], 2); // bone E is the group's third
    EXPECT_EQ(vOut[1]->FindSkinningLayer()->m_vElements[1].m_au8Bones[0], 1); // D
    // The split meshes belong to the caller.
    for (oSTriangleMesh* p : vOut)
        delete p;
}

TEST(oSTriangleMeshQueries, BonePassesIgnoreBonesPastTheNames)
{
    // With names A, B and C, bone 1 is unused and bone 9 has no name.
    std::unique_ptr<oSTriangleMesh> pMesh(oSkinnedMesh({{0}, {2}, {9}}, 3));
    EXPECT_EQ(pMesh->RemoveUnusedBones(), 1u); // B
    ASSERT_EQ(pMesh->m_vsBoneNames.Count(), 2u);
    EXPECT_TRUE(pMesh->m_vsBoneNames[1].EqualsCStr("C"));
    const oCSkinningVertexLayer* pSkin = pMesh->FindSkinningLayer();
    EXPECT_EQ(pSkin->m_vElements[3].m_au8Bones[0], 1); // C moved from 2 to 1
    EXPECT_EQ(pSkin->m_vElements[6].m_au8Bones[0], 9); // left alone
    oCTVector<oSTriangleMesh*> vOut;
    // Two names are left and a group must stay below 2 bones, so A and C cannot share a mesh.
    ASSERT_TRUE(pMesh->SplitByBoneCount(2, vOut));
    uint32_t uTriangles = 0;
    for (oSTriangleMesh* p : vOut)
    {
        uTriangles += p->GetNbTriangles();
        // In the split meshes an index lies within the group's own names or is 255; the stray 9
        // must not survive.
        for (const oSSkinningWeights& rW : p->FindSkinningLayer()->m_vElements)
            EXPECT_TRUE(rW.m_au8Bones[0] < p->m_vsBoneNames.Count() || rW.m_au8Bones[0] == 255);
        delete p;
    }
    EXPECT_EQ(uTriangles, 3u);
}

TEST(oSTriangleMeshQueries, CleanUpPasses)
{
    oSTriangleMesh oMesh;
    oMesh.SetNbVertices(6);
    oCVec3VertexLayer* pLayer = oMesh.AddVec3Layer("tangent");
    for (uint32_t i = 0; i < 6; ++i)
    {
        oMesh.m_vVertices[i].m_v3Position = oCVec3(float(i), float(i % 2), 0);
        pLayer->m_vElements[i] = oCVec3(float(i), 0, 0);
    }
    oMesh.m_vTriangles.Add(oSTriangle{{5, 3, 1}});
    // Vertices 1, 3 and 5 close up to 0, 1 and 2 in their old order, so {5, 3, 1} turns into {2,
    // 1, 0}. The layer is packed the same way.
    EXPECT_EQ(oMesh.RemoveUnusedVertices(), 3u);
    EXPECT_EQ(oQueryIndices(oMesh), (std::vector<uint32_t>{2, 1, 0}));
    EXPECT_EQ(oMesh.m_vVertices[2].m_v3Position, oCVec3(5, 1, 0));
    EXPECT_EQ(pLayer->m_vElements[1], oCVec3(3, 0, 0));
    EXPECT_EQ(pLayer->GetCount(), 3u);

    oSTriangleMesh oAreas;
    oAreas.AddTriangle(oCVec3(0, 0, 0), oCVec3(0.1f, 0, 0), oCVec3(0, 0.1f, 0)); // T0 small
    oAreas.AddTriangle(oCVec3(0, 0, 0), oCVec3(2, 0, 0), oCVec3(0, 2, 0));       // T1, area 2
    oAreas.AddTriangle(oCVec3(0, 0, 0), oCVec3(0.2f, 0, 0), oCVec3(0, 0.1f, 0)); // T2 small
    EXPECT_FLOAT_EQ(oAreas.GetTriangleArea(1), 2.0f);
    // The areas are 0.005, 2 and 0.01. The small ones stand on both sides of the kept one, and its
    // first index stays 3 because the vertices are not packed.
    EXPECT_EQ(oAreas.RemoveSmallTriangles(0.5f), 2u);
    ASSERT_EQ(oAreas.GetNbTriangles(), 1u);
    EXPECT_EQ(oAreas.m_vTriangles[0].m_au32[0], 3u);

    oSRand(3);
    oCVec3 v3;
    oAreas.GetRandomPointOnTriangle(v3, 0);
    // The same seed repeats the two draws, and their order matters: the first goes under the root,
    // which spreads the points evenly over the area. With the corners at (0, 0), (2, 0) and (0,
    // 2), the weights (1 - r2) r1 and r2 r1 give x and y directly.
    oSRand(3);
    const float r1 = std::sqrt(float(oRand() % 1000) * 0.001f);
    const float r2 = float(oRand() % 1000) * 0.001f;
    EXPECT_FLOAT_EQ(v3.m_fX, 2.0f * (1.0f - r2) * r1);
    EXPECT_FLOAT_EQ(v3.m_fY, 2.0f * r2 * r1);
}
