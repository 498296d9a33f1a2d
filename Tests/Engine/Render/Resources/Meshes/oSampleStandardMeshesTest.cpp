#include "oSampleStandardObjects.h"

#include "Common/Files/oFilesTestFolder.h"
#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Threads/oThread.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Render/Resources/Meshes/oCMeshBuffer.h"
#include "Engine/Render/Resources/Meshes/oCSkeleton.h"
#include "Engine/Scene/oCVertexLayers.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Scene/oSTriangleMesh.h"

#include <gtest/gtest.h>

#include <filesystem>

// The sample writer's cube and two-part floor read back from their engine
// geometry files: the cube's 12 triangles fill the unit box on the origin,
// the floor's two halves meet at x = 0 in their two colours; their
// material names the geometry buffer's pass; the cooked forms are written
// beside them.
TEST(oSampleStandardMeshes, CubeAndTwoPartFloorReadBack)
{
    oSetMainThreadId(oGetCurrentThreadId());
    oSResourceManager::Get().Start();
    oCFilesTestFolder oFolder;
    const std::string sRoot = oFolder.Engine();
    ASSERT_TRUE(oSampleWriteStandardMeshes(sRoot));
    EXPECT_TRUE(std::filesystem::exists(oFolder.Native("_Cooking/Meshes/Samples/Cube.ogeo.Geometry.gen")));
    EXPECT_TRUE(std::filesystem::exists(oFolder.Native("_Cooking/Meshes/Samples/Floor.ogeo.Geometry.gen")));

    oCTResourcePtr<oCGeometry> pCube = oNewDynamicResource(oCGeometry::GetLibrary(), 0);
    ASSERT_TRUE(
        LoadObjectFile(pCube.Get(), oCString(oSStringRef(sRoot + "Meshes\\Samples\\Cube.ogeo")), true));
    ASSERT_EQ(1u, pCube->m_vpMeshes.Count());
    oCMeshBuffer* pBuffer = pCube->m_vpMeshes[0]->m_pMeshBuffer.Get();
    ASSERT_NE(nullptr, pBuffer);
    ASSERT_NE(nullptr, pBuffer->GetMesh());
    EXPECT_EQ(12u, pBuffer->GetMesh()->GetNbTriangles());
    EXPECT_EQ(oCVec3(-0.5f, 0.0f, -0.5f), pCube->m_b3Bounds.m_v3Min);
    EXPECT_EQ(oCVec3(0.5f, 1.0f, 0.5f), pCube->m_b3Bounds.m_v3Max);
    ASSERT_NE(nullptr, pCube->m_vpMeshes[0]->m_pMaterial.Get());
    // Drawn by the geometry buffer's pass of the pipelines that name it.
    EXPECT_STREQ("Opaque", pCube->m_vpMeshes[0]->m_pMaterial->m_sRenderPass.GetText());

    oCTResourcePtr<oCGeometry> pFloor = oNewDynamicResource(oCGeometry::GetLibrary(), 0);
    ASSERT_TRUE(
        LoadObjectFile(pFloor.Get(), oCString(oSStringRef(sRoot + "Meshes\\Samples\\Floor.ogeo")), true));
    ASSERT_EQ(2u, pFloor->m_vpMeshes.Count());
    EXPECT_EQ(oCVec3(-2.0f, 0.0f, -2.0f), pFloor->m_b3Bounds.m_v3Min);
    EXPECT_EQ(oCVec3(2.0f, 0.0f, 2.0f), pFloor->m_b3Bounds.m_v3Max);
    for (std::uint32_t i = 0; i < 2; ++i)
    {
        const oSTriangleMesh* pMesh = pFloor->m_vpMeshes[i]->m_pMeshBuffer->GetMesh();
        ASSERT_NE(nullptr, pMesh);
        EXPECT_EQ(2u, pMesh->GetNbTriangles());
        EXPECT_EQ(i == 0 ? -2.0f : 0.0f, pMesh->ComputeBounds().m_v3Min.m_fX);
        EXPECT_EQ(i == 0 ? 0.5f : 0.76f, pMesh->m_vVertices[0].m_cColor.m_fR);
        EXPECT_EQ(1.0f, pMesh->m_vVertices[0].m_v3Normal.m_fY);
    }
}

// The sample arm reads back with its three-bone chain, its compact skinning
// layer (the near end on the shoulder alone, the far end shared by the elbow
// and the wrist) and mesh bone names that all bind to the skeleton.
TEST(oSampleStandardMeshes, SkinnedArmReadsBackWithItsSkeletonAndWeights)
{
    oSetMainThreadId(oGetCurrentThreadId());
    oSResourceManager::Get().Start();
    oCFilesTestFolder oFolder;
    const std::string sRoot = oFolder.Engine();
    ASSERT_TRUE(oSampleWriteStandardMeshes(sRoot));
    oCTResourcePtr<oCGeometry> pArm = oNewDynamicResource(oCGeometry::GetLibrary(), 0);
    ASSERT_TRUE(LoadObjectFile(pArm.Get(), oCString(oSStringRef(sRoot + "Meshes\\Samples\\arm.ogeo")), true));
    ASSERT_TRUE(pArm->m_pSkeleton);
    const oCSkeleton& rSkeleton = *pArm->m_pSkeleton.Get();
    ASSERT_EQ(rSkeleton.GetBoneCount(), 3u);
    EXPECT_EQ(rSkeleton.GetBone(2).m_iParentIndex, 1);
    EXPECT_FLOAT_EQ(rSkeleton.GetBone(2).m_m4ModelBind.GetTranslation().m_fX, 2.0f);
    EXPECT_FLOAT_EQ(rSkeleton.GetBone(2).m_m4InverseBind.GetTranslation().m_fX, -2.0f);
    EXPECT_FLOAT_EQ(rSkeleton.GetBounds().m_v3Max.m_fX, 2.0f);
    ASSERT_EQ(pArm->m_vpMeshes.Count(), 1u);
    oSTriangleMesh* pMesh = pArm->m_vpMeshes[0]->m_pMeshBuffer->GetMesh();
    ASSERT_NE(pMesh, nullptr);
    oSMeshBoneMap oMap;
    EXPECT_TRUE(oMap.Build(*pMesh, rSkeleton));
    const oCSkinningVertexLayer* pSkinning = pMesh->GetSkinningLayer();
    ASSERT_EQ(pSkinning->m_vElements.Count(), pMesh->GetNbVertices());
    EXPECT_EQ(pSkinning->m_eCompression, 1u);
    for (std::uint32_t i = 0; i < pMesh->GetNbVertices(); ++i)
    {
        const oSSkinningWeights& r = pSkinning->m_vElements[i];
        const bool bNear = pMesh->m_vVertices[i].m_v3Position.m_fX < 1.0f;
        EXPECT_EQ(r.m_au8Bones[0], bNear ? 0 : 1) << i;
        EXPECT_EQ(r.m_afWeights[0], bNear ? 1.0f : 0.5f) << i;
    }
    pArm->m_pSkeleton.Release();
}
