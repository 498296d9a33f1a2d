// The triangle mesh's storage, building and appending operations.

#include "Engine/Scene/oCVertexLayers.h"
#include "Engine/Scene/oSTriangleMesh.h"

#include "Common/Reflection/oCVariant.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Common/Reflection/oIMetaProperty.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

namespace
{
// Starts at a_uFirst and runs to the last triangle, so a test can look at just the part a call
// added.
std::vector<uint32_t> oMeshIndices(const oSTriangleMesh& a_rMesh, uint32_t a_uFirst = 0)
{
    std::vector<uint32_t> v;
    for (uint32_t t = a_uFirst; t < a_rMesh.GetNbTriangles(); ++t)
        for (uint32_t c : a_rMesh.m_vTriangles[t].m_au32)
            v.push_back(c);
    return v;
}
} // namespace

TEST(oSTriangleMesh, NewMeshIsEmptyWithTheInvertedBounds)
{
    oSTriangleMesh oMesh;
    EXPECT_EQ(oMesh.GetNbVertices(), 0u);
    EXPECT_EQ(oMesh.GetNbTriangles(), 0u);
    EXPECT_EQ(oMesh.m_vpLayers.Count(), 0u);
    EXPECT_EQ(oMesh.m_m4Matrix.GetTranslation(), oCVec3());
    // Without vertices the minimum lies above the maximum. That marks the box as empty, and
    // growing it by a first point would give exactly that point. Code that takes the size of the
    // bounds has to check for an empty mesh first.
    const oCBox3 b3 = oMesh.ComputeBounds();
    EXPECT_EQ(b3.m_v3Min, oCVec3(FLT_MAX, FLT_MAX, FLT_MAX));
    EXPECT_EQ(b3.m_v3Max, oCVec3(-FLT_MAX, -FLT_MAX, -FLT_MAX));
}

TEST(oSTriangleMesh, AppendingVerticesGrowsEveryLayerWithZeros)
{
    oSTriangleMesh oMesh;
    oMesh.SetNbVertices(5);
    oCVec3VertexLayer* pTangent = oMesh.AddVec3Layer("tangent");
    // Filled with 7 so that a new element copied from an old one would not pass for zero.
    for (oCVec3& v3 : pTangent->m_vElements)
        v3 = oCVec3(7, 7, 7);
    oSVertex* pFirst = oMesh.AppendVertices(3);
    // The result points at the first new vertex, index 5, which lets callers fill the three
    // without knowing the old count.
    EXPECT_EQ(pFirst, &oMesh.m_vVertices[5]);
    EXPECT_EQ(oMesh.GetNbVertices(), 8u);
    ASSERT_EQ(pTangent->GetCount(), 8u);
    for (uint32_t i = 5; i < 8; ++i)
    {
        EXPECT_EQ(pTangent->m_vElements[i], oCVec3()) << i;
        EXPECT_EQ(oMesh.m_vVertices[i].m_cColor.m_fA, 0.0f) << i; // all twelve floats zero
    }
    // One letter less and one letter more both miss: layer names are matched whole, not by their
    // beginning.
    EXPECT_EQ(oMesh.FindLayer("tangen"), nullptr);
    EXPECT_EQ(oMesh.FindLayer("tangents"), nullptr);
    EXPECT_EQ(oMesh.FindLayer("tangent"), pTangent);
}

TEST(oSTriangleMesh, BuildersWriteTheirIndexTables)
{
    // One row per builder. The lambdas capture nothing, so they convert to the plain function
    // pointer.
    struct Case
    {
        const char* m_pName;
        void (*m_pBuild)(oSTriangleMesh&);
        uint32_t m_uVertices;
        std::vector<uint32_t> m_vIndices; // of the triangles the builder added
    };
    // Quads and strips order their corners differently. From base 10 a quad is {0, 2, 1} and {2,
    // 0, 3}, while a strip step is {0, 1, 2} and {2, 1, 3}, sharing the edge 1-2. The double strip
    // follows each triangle with its reverse, so it shows from both sides.
    const Case aCases[] = {
        {"AddTriangle", [](oSTriangleMesh& m) { m.AddTriangle(); }, 13, {10, 11, 12}},
        {"AddQuads", [](oSTriangleMesh& m) { m.AddQuads(1); }, 14, {10, 12, 11, 12, 10, 13}},
        {"AddStrip", [](oSTriangleMesh& m) { m.AddStrip(1, false); }, 14, {10, 11, 12, 12, 11, 13}},
        {"AddStripDouble", [](oSTriangleMesh& m) { m.AddStrip(1, true); }, 14,
         {10, 11, 12, 12, 11, 10, 12, 11, 13, 13, 11, 12}},
        {"AddTriangleList", [](oSTriangleMesh& m)
         {
             // Seven vertices do not divide by three. All seven are appended, giving 17, but they
             // make just two triangles, and the last vertex stays unused.
             oSVertex av[7] = {};
             m.AddTriangleList(av, 7);
         },
         17, {10, 11, 12, 13, 14, 15}},
    };
    for (const Case& c : aCases)
    {
        oSTriangleMesh oMesh;
        // Ten vertices stand in front, so a builder that forgets to add its base would write 0, 1,
        // 2 and fail.
        oMesh.SetNbVertices(10);
        c.m_pBuild(oMesh);
        EXPECT_EQ(oMesh.GetNbVertices(), c.m_uVertices) << c.m_pName;
        EXPECT_EQ(oMeshIndices(oMesh), c.m_vIndices) << c.m_pName;
    }
    oSTriangleMesh oStrip;
    // A strip of n steps has 2 (n + 1) vertices, here 6, and 2n triangles, doubled to 8 for two
    // sides. SetStrip then replaces the mesh with a one-sided strip, hence 4.
    oStrip.AddStrip(2, true);
    EXPECT_EQ(oStrip.GetNbVertices(), 6u);
    EXPECT_EQ(oStrip.GetNbTriangles(), 8u);
    oStrip.SetStrip(2);
    EXPECT_EQ(oStrip.GetNbTriangles(), 4u);
}

TEST(oSTriangleMesh, AppendRepeatsTheSourceWithShiftedIndices)
{
    oSTriangleMesh oMesh, oSource;
    oMesh.AddTriangle();
    oSource.SetNbVertices(4);
    oSource.m_vTriangles.Add(oSTriangle{{0, 1, 2}});
    oSource.m_vTriangles.Add(oSTriangle{{1, 2, 3}});
    oSource.m_vsBoneNames.Add(oCString("root"));
    oSource.m_m4Matrix.SetTranslationPart(oCVec3(1, 2, 3));
    // Two copies give 3 + 2 x 4 = 11 vertices and 1 + 2 x 2 = 5 triangles. The second copy starts
    // at vertex 3 + 4 = 7, so its {1, 2, 3} becomes {8, 9, 10}.
    ASSERT_TRUE(oMesh.Append(oSource, 2, true));
    EXPECT_EQ(oMesh.GetNbVertices(), 11u);
    EXPECT_EQ(oMesh.GetNbTriangles(), 5u);
    EXPECT_EQ(oMeshIndices(oMesh, 4), (std::vector<uint32_t>{8, 9, 10}));
    // The bone name arrives once, not once per copy.
    EXPECT_EQ(oMesh.m_vsBoneNames.Count(), 1u);
    EXPECT_EQ(oMesh.m_m4Matrix.GetTranslation(), oCVec3(1, 2, 3));
}

TEST(oSTriangleMesh, AppendCopiesLayerElementsOnlyBetweenSameNamedLayers)
{
    oSTriangleMesh oMesh, oSource;
    oMesh.AddTriangle();
    oMesh.AddVec3Layer("tangent");
    oSource.AddTriangle();
    oCVec3VertexLayer* pSourceLayer = oSource.AddVec3Layer("binormal");
    pSourceLayer->m_vElements[0] = oCVec3(1, 1, 1);
    // Equal layer counts: nothing is created, and the names differ.
    ASSERT_TRUE(oMesh.Append(oSource, 1, false));
    ASSERT_EQ(oMesh.m_vpLayers.Count(), 1u);
    // Vertex 3 is the first appended one. The source has no "tangent" to copy from, so the element
    // stays zero, and the value in "binormal" must not slip in by position.
    EXPECT_EQ(static_cast<oCVec3VertexLayer*>(oMesh.m_vpLayers[0])->m_vElements[3], oCVec3());
    // A source with more layers brings the missing ones.
    oSource.AddVec3Layer("uvw");
    ASSERT_TRUE(oMesh.Append(oSource, 1, false));
    ASSERT_NE(oMesh.FindLayer("binormal"), nullptr);
    // The second append starts at vertex 6. The layer was created late but covers all nine
    // vertices, since a layer must hold one element per vertex.
    EXPECT_EQ(static_cast<oCVec3VertexLayer*>(oMesh.FindLayer("binormal"))->m_vElements[6], oCVec3(1, 1, 1));
    EXPECT_EQ(oMesh.FindLayer("binormal")->GetCount(), 9u);
}

TEST(oSTriangleMesh, AppendTransformedMovesPositionsAndTurnsNormalsAndFrames)
{
    oSTriangleMesh oSource, oMesh;
    oSVertex* pV = oSource.AddTriangle(oCVec3(1, 0, 0), oCVec3(0, 1, 0), oCVec3(0, 0, 1));
    pV[0].m_v3Normal = oCVec3(1, 0, 0);
    oSource.AddVec3Layer("tangent")->m_vElements[0] = oCVec3(1, 0, 0);
    // One copy is appended per matrix, so vertices 0 to 2 belong to am4[0] and 3 to 5 to am4[1].
    oCMatrix4 am4[2];
    am4[0].SetTranslationPart(oCVec3(10, 0, 0));
    // A quarter turn about z with the x axis doubled: normals still come out unit.
    am4[1].At(0, 0) = 0.0f;
    // Row 0 is now (0, 2, 0), which sends the x axis to y at twice the length. The tangent would
    // come out with length 2 if it were not brought back to 1. The target has no "tangent" layer
    // before the call and gets it from the source.
    am4[1].At(0, 1) = 2.0f;
    am4[1].At(1, 0) = -1.0f;
    am4[1].At(1, 1) = 0.0f;
    ASSERT_TRUE(oMesh.AppendTransformed(oSource, am4, 2, false));
    EXPECT_EQ(oMesh.m_vVertices[0].m_v3Position, oCVec3(11, 0, 0));
    const oCVec3 v3Normal = oMesh.m_vVertices[3].m_v3Normal;
    EXPECT_NEAR(v3Normal.Length(), 1.0f, 1e-5f);
    EXPECT_NEAR(v3Normal.m_fY, 1.0f, 1e-5f);
    const oCVec3 v3Tangent = static_cast<oCVec3VertexLayer*>(oMesh.FindLayer("tangent"))->m_vElements[3];
    EXPECT_NEAR(v3Tangent.m_fY, 1.0f, 1e-5f);
}

// A mesh placed into itself: the copy is of the mesh as it was before the
// call, moved by the matrix, its indices past the original's, its layer
// elements beside them.
TEST(oSTriangleMesh, AppendTransformedOfItselfCopiesTheMeshAsItWas)
{
    oSTriangleMesh oMesh;
    // The faceted box has 24 vertices and 12 triangles, so the copy's vertices and indices are
    // shifted by 24.
    oMesh.AddFacetedBox(oCVec3(0, 0, 0), oCVec3(1, 1, 1), oCColor(1, 1, 1, 1), nullptr);
    oMesh.AddVec3Layer("uvw")->m_vElements[5] = oCVec3(1, 2, 3);
    // The call changes its own source, so the old state is kept here to compare with.
    oSTriangleMesh oBefore;
    oBefore.CopyFrom(oMesh);
    oCMatrix4 m4Shift;
    m4Shift.SetTranslationPart(oCVec3(0, 5, 0));
    // Source and target are the same object, so the amount to copy has to be fixed before the
    // arrays grow. The counts must double exactly, from 24 to 48 and from 12 to 24.
    ASSERT_TRUE(oMesh.AppendTransformed(oMesh, m4Shift, false));
    ASSERT_EQ(oMesh.GetNbVertices(), 48u);
    ASSERT_EQ(oMesh.GetNbTriangles(), 24u);
    for (uint32_t i = 0; i < 24; ++i)
    {
        EXPECT_EQ(oMesh.m_vVertices[i].m_v3Position, oBefore.m_vVertices[i].m_v3Position) << i;
        EXPECT_EQ(oMesh.m_vVertices[24 + i].m_v3Position, oBefore.m_vVertices[i].m_v3Position + oCVec3(0, 5, 0)) << i;
        // A pure shift moves positions but must leave directions alone.
        EXPECT_EQ(oMesh.m_vVertices[24 + i].m_v3Normal, oBefore.m_vVertices[i].m_v3Normal) << i;
    }
    for (uint32_t t = 0; t < 12; ++t)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(oMesh.m_vTriangles[12 + t].m_au32[c], oBefore.m_vTriangles[t].m_au32[c] + 24u) << t;
    const auto* pLayer = static_cast<const oCVec3VertexLayer*>(oMesh.FindLayer("uvw"));
    ASSERT_EQ(pLayer->GetCount(), 48u);
    // Element 5 of the original lands at 24 + 5 = 29.
    EXPECT_EQ(pLayer->m_vElements[29], oCVec3(1, 2, 3));
}

// A non-uniform scale turns normals by the inverse transpose: the plane
// x + y = 1 stretched twice along x is x / 2 + y = 1, whose normal is
// (1, 2, 0) / sqrt 5, still perpendicular to the moved edges.
TEST(oSTriangleMesh, AppendTransformedTurnsNormalsByTheInverseTranspose)
{
    oSTriangleMesh oSource, oMesh;
    oSVertex* pV = oSource.AddTriangle(oCVec3(1, 0, 0), oCVec3(0, 1, 0), oCVec3(1, 0, 1));
    const float fHalf = std::sqrt(0.5f);
    for (int i = 0; i < 3; ++i)
        pV[i].m_v3Normal = oCVec3(fHalf, fHalf, 0);
    oCMatrix4 m4Stretch;
    // The inverse transpose halves x instead of doubling it: (1, 1) becomes (0.5, 1), which is (1,
    // 2) / sqrt 5 at unit length. The matrix itself would give (2, 1) / sqrt 5.
    m4Stretch.At(0, 0) = 2.0f;
    ASSERT_TRUE(oMesh.AppendTransformed(oSource, m4Stretch, true));
    const float fFifth = 1.0f / std::sqrt(5.0f);
    // The moved edge is (-2, 1, 0). Its product with (1, 2, 0) is -2 + 2 = 0, while with (2, 1, 0)
    // it would be -3.
    const oCVec3 v3Edge = oMesh.m_vVertices[1].m_v3Position - oMesh.m_vVertices[0].m_v3Position;
    for (int i = 0; i < 3; ++i)
    {
        const oCVec3 v3Normal = oMesh.m_vVertices[i].m_v3Normal;
        EXPECT_NEAR(v3Normal.m_fX, fFifth, 1e-6f) << i;
        EXPECT_NEAR(v3Normal.m_fY, 2.0f * fFifth, 1e-6f) << i;
        EXPECT_NEAR(v3Normal.m_fZ, 0.0f, 1e-6f) << i;
        EXPECT_NEAR(oCVec3::Dot(v3Normal, v3Edge), 0.0f, 1e-6f) << i;
    }
}

TEST(oSTriangleMesh, CopyAndMoveCarryLayersAndEmptyTheSource)
{
    oSTriangleMesh oSource;
    oSource.AddTriangle(oCVec3(1, 0, 0), oCVec3(0, 1, 0), oCVec3(0, 0, 1));
    oSource.AddSkinningLayer()->m_vElements[1].SetSingleBone(3);
    oSource.m_vsBoneNames.Add(oCString("a"));
    oSTriangleMesh oCopy;
    // CopyFrom replaces the target, so this layer has to be gone afterwards and not stay beside
    // the copied one.
    oCopy.AddVec3Layer("old");
    oCopy.CopyFrom(oSource);
    ASSERT_EQ(oCopy.m_vpLayers.Count(), 1u);
    ASSERT_NE(oCopy.FindSkinningLayer(), nullptr);
    // The copy has a layer object of its own; a shared one would let a change in one mesh reach
    // the other.
    EXPECT_NE(oCopy.FindSkinningLayer(), oSource.FindSkinningLayer());
    EXPECT_EQ(oCopy.FindSkinningLayer()->m_vElements[1].m_au8Bones[0], 3);
    oSTriangleMesh oMoved;
    // Comes after the copy checks because it empties the source. The layers change hands too, so
    // the source must not list them any more.
    oMoved.MoveFrom(oSource);
    EXPECT_EQ(oMoved.GetNbVertices(), 3u);
    EXPECT_EQ(oMoved.m_vpLayers.Count(), 1u);
    EXPECT_EQ(oSource.GetNbVertices(), 0u);
    EXPECT_EQ(oSource.GetNbTriangles(), 0u);
    EXPECT_EQ(oSource.m_vsBoneNames.Count(), 0u);
    EXPECT_EQ(oSource.m_vpLayers.Count(), 0u);
}

TEST(oSTriangleMesh, VertexCopiesAndEqualityFollowTheLayers)
{
    oSTriangleMesh oMesh;
    oMesh.AddTriangle(oCVec3(1, 0, 0), oCVec3(1, 0, 0), oCVec3(2, 0, 0));
    oCVec3VertexLayer* pLayer = oMesh.AddVec3Layer("tangent");
    // A new layer holds zeros for both vertices, so it does not set them apart. Once one element
    // differs, the vertices count as different although their oSVertex data is the same, which
    // keeps merging by this test from losing layer data.
    EXPECT_TRUE(oMesh.VerticesEqual(0, 1));
    pLayer->m_vElements[1] = oCVec3(0, 1, 0);
    EXPECT_FALSE(oMesh.VerticesEqual(0, 1));
    // The target comes first: vertex 2 takes over vertex 1, including its layer element.
    oMesh.CopyVertex(2, 1);
    EXPECT_EQ(oMesh.m_vVertices[2].m_v3Position, oCVec3(1, 0, 0));
    EXPECT_EQ(pLayer->m_vElements[2], oCVec3(0, 1, 0));
    // The layer leaves the mesh here, so pLayer is not read from this point on.
    oMesh.RemoveLayer("tangent");
    EXPECT_EQ(oMesh.m_vpLayers.Count(), 0u);
    oMesh.SetColors(oCColor(0.5f, 0.5f, 0.5f, 1.0f));
    oMesh.SetUVs(oCVec2(1, 2));
    EXPECT_EQ(oMesh.m_vVertices[0].m_v2TexCoord, oCVec2(1, 2));
    EXPECT_EQ(oMesh.m_vVertices[2].m_cColor.m_fR, 0.5f);
    oMesh.Clear();
    EXPECT_EQ(oMesh.GetNbVertices(), 0u);
    // Clear drops the contents but keeps the storage, so filling the mesh again can reuse it.
    EXPECT_GT(oMesh.m_vVertices.Capacity(), 0u);
}

TEST(oSTriangleMesh, IsReflectedWithItsTwoCountsReadOnly)
{
    oIMetaClass* pClass = oSTriangleMesh::GetStaticMetaClass();
    ASSERT_NE(pClass, nullptr);
    EXPECT_EQ(oSTriangleMesh::StaticClassId, 0x001DA1E3u);
    EXPECT_EQ(std::string(pClass->GetLabel().GetText()), "Triangle Mesh");
    oSTriangleMesh oMesh;
    oMesh.AddQuads(2); // eight vertices, four triangles
    // An object reports the same meta class and id as the static members, so code holding just an
    // instance finds the same description.
    EXPECT_EQ(oMesh.GetMetaClass(), pClass);
    EXPECT_EQ(oMesh.GetClassHash(), 0x001DA1E3u);
    const struct
    {
        uint32_t m_uId;
        const char* m_szLabel;
        uint32_t m_uValue;
    } aCases[] = {{oSTriangleMesh::VertexCountPropertyId, "Vertex count", 8u},
                  {oSTriangleMesh::TriangleCountPropertyId, "Triangle count", 4u}};
    for (const auto& c : aCases)
    {
        oIMetaProperty* pProperty = pClass->FindPropertyById(c.m_uId, true);
        ASSERT_NE(pProperty, nullptr) << c.m_szLabel;
        EXPECT_EQ(std::string(pProperty->GetLabel().GetText()), c.m_szLabel);
        // The counts follow from the arrays. Writing one on its own would leave it at odds with
        // the data, so there is no setter.
        EXPECT_FALSE(pProperty->HasSetter()) << c.m_szLabel;
        oCVariant oValue;
        // The property belongs to the class and holds no value itself; the mesh to read is passed
        // in.
        pProperty->GetValue(&oMesh, oValue, -1, 0);
        EXPECT_EQ(oValue.As<uint32_t>(), c.m_uValue) << c.m_szLabel;
    }
}
