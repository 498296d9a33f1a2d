#include "Engine/Render/Resources/Meshes/oCMeshBuffer.h"
#include "Engine/Scene/oCVertexLayers.h"
#include "Engine/Scene/oSTriangleMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

// A buffer of many parts flattens part by part: each append must not copy
// everything appended before (storage fitted exactly per part made 400
// parts take seconds and memory many times the file).
TEST(oSTriangleMeshAppend, ManyPartsReallocateTheStorageLogarithmicallyOften)
{
    oSTriangleMesh oPart;
    oPart.AddFacetedBox(oCVec3(-1, -1, -1), oCVec3(1, 1, 1), oCColor(), nullptr);
    oCSkinningVertexLayer* pPartSkin = oPart.AddSkinningLayer();
    ASSERT_EQ(pPartSkin->GetCount(), 24u);
    oSTriangleMesh oMerged;
    constexpr uint32_t kuParts = 2000;
    uint32_t uVertexGrowths = 0, uTriangleGrowths = 0, uLayerGrowths = 0;
    uint32_t uVertexCapacity = 0, uTriangleCapacity = 0, uLayerCapacity = 0;
    oCMatrix4 m4Shift;
    for (uint32_t i = 0; i < kuParts; ++i)
    {
        m4Shift.At(3, 0) = float(i);
        ASSERT_TRUE(oMerged.AppendTransformed(oPart, m4Shift, false));
        const oCSkinningVertexLayer* pSkin = oMerged.GetSkinningLayer();
        uVertexGrowths += oMerged.m_vVertices.Capacity() != uVertexCapacity;
        uTriangleGrowths += oMerged.m_vTriangles.Capacity() != uTriangleCapacity;
        uLayerGrowths += pSkin->m_vElements.Capacity() != uLayerCapacity;
        uVertexCapacity = oMerged.m_vVertices.Capacity();
        uTriangleCapacity = oMerged.m_vTriangles.Capacity();
        uLayerCapacity = pSkin->m_vElements.Capacity();
    }
    // Doubling from one part to 2000 takes 11 steps.
    EXPECT_LE(uVertexGrowths, 12u);
    EXPECT_LE(uTriangleGrowths, 12u);
    EXPECT_LE(uLayerGrowths, 12u);
    ASSERT_EQ(oMerged.GetNbVertices(), kuParts * 24);
    ASSERT_EQ(oMerged.GetNbTriangles(), kuParts * 12);
    EXPECT_EQ(oMerged.GetSkinningLayer()->GetCount(), kuParts * 24);
    // The last part's indices point at its own vertices, which moved with it.
    const oSTriangle& rLast = oMerged.m_vTriangles[kuParts * 12 - 1];
    for (int c = 0; c < 3; ++c)
    {
        EXPECT_GE(rLast.m_au32[c], (kuParts - 1) * 24);
        EXPECT_LT(rLast.m_au32[c], kuParts * 24);
    }
    EXPECT_FLOAT_EQ(oMerged.m_vVertices[kuParts * 24 - 1].m_v3Position.m_fX,
                    oPart.m_vVertices[23].m_v3Position.m_fX + float(kuParts - 1));
}

// Flattening places every part through the one transformed append: a part
// stretched twice along x turns its normals by the inverse transpose (the
// plane x + y = 1 becomes x / 2 + y = 1, normal (1, 2, 0) / sqrt 5), the
// identity part keeps them.
TEST(oSTriangleMeshAppend, FlattenedPartsTurnNormalsByTheInverseTranspose)
{
    oSGeometryPartList oList;
    oSTriangleMesh* pMesh = oList.AddNewMesh();
    oSVertex* pV = pMesh->AddTriangle(oCVec3(1, 0, 0), oCVec3(0, 1, 0), oCVec3(1, 0, 1));
    const float fHalf = std::sqrt(0.5f);
    for (int i = 0; i < 3; ++i)
        pV[i].m_v3Normal = oCVec3(fHalf, fHalf, 0);
    oCMatrix4 m4Stretch;
    m4Stretch.At(0, 0) = 2.0f;
    oList.AddPart(pMesh, m4Stretch);
    oList.Flatten();
    ASSERT_EQ(oList.m_vpMeshes.Count(), 1u);
    const oSTriangleMesh& rFlat = *oList.m_vpMeshes[0];
    ASSERT_EQ(rFlat.GetNbVertices(), 6u);
    const float fFifth = 1.0f / std::sqrt(5.0f);
    for (uint32_t i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(rFlat.m_vVertices[i].m_v3Normal.m_fX, fHalf, 1e-6f) << i;
        EXPECT_NEAR(rFlat.m_vVertices[3 + i].m_v3Normal.m_fX, fFifth, 1e-6f) << i;
        EXPECT_NEAR(rFlat.m_vVertices[3 + i].m_v3Normal.m_fY, 2.0f * fFifth, 1e-6f) << i;
    }
}
