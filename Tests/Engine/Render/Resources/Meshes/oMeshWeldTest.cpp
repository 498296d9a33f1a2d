#include "Engine/Render/Resources/Meshes/oMeshWeld.h"

#include "Engine/Scene/oCVertexLayers.h"
#include "Engine/Scene/oSTriangleMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
// Appends a triangle of three new vertices at the corners, with a colour.
void AddTriangle(oSTriangleMesh& a_rMesh, const oCVec3& a_v3A, const oCVec3& a_v3B, const oCVec3& a_v3C,
                 const oCColor& a_cColor = oCColor(1.0f, 1.0f, 1.0f, 1.0f))
{
    const std::uint32_t uFirst = a_rMesh.GetNbVertices();
    oSVertex* pVertices = a_rMesh.AppendVertices(3);
    const oCVec3 av3Corners[3] = {a_v3A, a_v3B, a_v3C};
    for (int i = 0; i < 3; ++i)
    {
        pVertices[i].m_v3Position = av3Corners[i];
        pVertices[i].m_v3Normal = oCVec3(0.0f, 1.0f, 0.0f);
        pVertices[i].m_v2TexCoord = oCVec2(av3Corners[i].m_fX, av3Corners[i].m_fZ);
        pVertices[i].m_cColor = a_cColor;
    }
    oSTriangle* pTriangle = a_rMesh.SetNbTriangles(a_rMesh.GetNbTriangles() + 1) + a_rMesh.GetNbTriangles() - 1;
    pTriangle->m_au32[0] = uFirst;
    pTriangle->m_au32[1] = uFirst + 1;
    pTriangle->m_au32[2] = uFirst + 2;
}

// A quad of two triangles sharing the edge (x, 0, 0)-(x + 1, 0, 1).
void AddQuad(oSTriangleMesh& a_rMesh, float a_fX, const oCColor& a_cSecond = oCColor(1.0f, 1.0f, 1.0f, 1.0f))
{
    AddTriangle(a_rMesh, oCVec3(a_fX, 0.0f, 0.0f), oCVec3(a_fX, 0.0f, 1.0f), oCVec3(a_fX + 1.0f, 0.0f, 1.0f));
    AddTriangle(a_rMesh, oCVec3(a_fX + 1.0f, 0.0f, 1.0f), oCVec3(a_fX + 1.0f, 0.0f, 0.0f), oCVec3(a_fX, 0.0f, 0.0f),
                a_cSecond);
}
} // namespace

// Shared corners merge into the vertex first met; a colour difference
// keeps vertices apart; the triangles keep their corners' positions.
TEST(oMeshWeld, MergesEqualVerticesAndKeepsDifferentOnes)
{
    struct oSCase
    {
        const char* m_szName;
        oCColor m_cSecond;
        std::uint32_t m_uVertices;
    };
    const oSCase aCases[] = {
        {"a shared edge", oCColor(1.0f, 1.0f, 1.0f, 1.0f), 4},
        {"colours differ", oCColor(1.0f, 0.0f, 0.0f, 1.0f), 6},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_szName);
        oSTriangleMesh oMesh;
        AddQuad(oMesh, 0.0f, rCase.m_cSecond);
        oCVec3VertexLayer* pLayer = oMesh.AddVec3Layer("tangent");
        for (std::uint32_t i = 0; i < 6; ++i)
            pLayer->m_vElements[i] = oCVec3(float(i), 0.0f, 0.0f);
        ASSERT_TRUE(oWeldTriangleMesh(oMesh));
        ASSERT_EQ(rCase.m_uVertices, oMesh.GetNbVertices());
        ASSERT_EQ(2u, oMesh.GetNbTriangles());
        EXPECT_EQ(rCase.m_uVertices, pLayer->m_vElements.Count());
        const oSTriangle& rSecond = oMesh.m_vTriangles[1];
        const oCVec3 av3Expected[3] = {oCVec3(1.0f, 0.0f, 1.0f), oCVec3(1.0f, 0.0f, 0.0f), oCVec3(0.0f, 0.0f, 0.0f)};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(av3Expected[i].m_fX, oMesh.m_vVertices[rSecond.m_au32[i]].m_v3Position.m_fX);
        if (rCase.m_uVertices == 4)
        {
            // Packed in the order first met: the fourth kept is vertex 4,
            // its layer entry with it.
            EXPECT_EQ(0u, oMesh.m_vTriangles[0].m_au32[0]);
            EXPECT_EQ(2u, rSecond.m_au32[0]);
            EXPECT_EQ(3u, rSecond.m_au32[1]);
            EXPECT_EQ(0u, rSecond.m_au32[2]);
            EXPECT_EQ(4.0f, pLayer->m_vElements[3].m_fX);
        }
    }
}

// Above 50,000 vertices the hash finds the same duplicates, and the "uv1"
// layer counts; up to 50,000 it does not.
TEST(oMeshWeld, LargeMeshesHashAndCompareTheSecondCoordinates)
{
    struct oSCase
    {
        std::uint32_t m_uQuads;
        bool m_bUv1Differs;
        std::uint32_t m_uExpectedPerQuad;
    };
    const oSCase aCases[] = {
        {8000, true, 4},   // 48,000 vertices: uv1 not compared
        {10000, false, 4}, // 60,000 vertices: hashed
        {10000, true, 5},  // 60,000 vertices: uv1 keeps one shared corner apart
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(std::to_string(rCase.m_uQuads) + (rCase.m_bUv1Differs ? " quads, uv1 differs" : " quads"));
        oSTriangleMesh oMesh;
        for (std::uint32_t i = 0; i < rCase.m_uQuads; ++i)
            AddQuad(oMesh, float(i) * 2.0f);
        auto* pUv1 = static_cast<oCVec2VertexLayer*>(oCreateSerializable(oCVec2VertexLayer::GetStaticMetaClass()));
        ASSERT_NE(nullptr, pUv1);
        pUv1->m_sName = oCString("uv1");
        oMesh.AddLayer(pUv1);
        pUv1->Resize(oMesh.GetNbVertices());
        if (rCase.m_bUv1Differs)
            for (std::uint32_t i = 0; i < rCase.m_uQuads; ++i)
                pUv1->m_vElements[i * 6 + 5] = oCVec2(1.0f, 0.0f); // the second (x, 0, 0)
        ASSERT_TRUE(oWeldTriangleMesh(oMesh));
        EXPECT_EQ(rCase.m_uQuads * rCase.m_uExpectedPerQuad, oMesh.GetNbVertices());
        EXPECT_EQ(rCase.m_uQuads * 2, oMesh.GetNbTriangles());
        for (const oSTriangle& rTriangle : oMesh.m_vTriangles)
            for (int i = 0; i < 3; ++i)
                ASSERT_LT(rTriangle.m_au32[i], oMesh.GetNbVertices());
    }
}

// A NaN never equals itself; an index past the vertices leaves the mesh.
TEST(oMeshWeld, KeepsWhatItCannotCompareAndRefusesBadIndices)
{
    oSTriangleMesh oMesh;
    const float fNaN = std::nanf("");
    AddTriangle(oMesh, oCVec3(fNaN, 0.0f, 0.0f), oCVec3(fNaN, 0.0f, 0.0f), oCVec3(fNaN, 0.0f, 0.0f));
    ASSERT_TRUE(oWeldTriangleMesh(oMesh));
    EXPECT_EQ(3u, oMesh.GetNbVertices());

    oMesh.m_vTriangles[0].m_au32[1] = 7;
    EXPECT_FALSE(oWeldTriangleMesh(oMesh));
    EXPECT_EQ(3u, oMesh.GetNbVertices());
    EXPECT_EQ(7u, oMesh.m_vTriangles[0].m_au32[1]);
}
