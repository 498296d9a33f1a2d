#include "Common/Files/oFilesTestFolder.h"
#include "Common/Files/oObjectLoadSave.h"
#include "Engine/Editor/oCMergeMeshCookConfigGo.h"
#include "Engine/Physics/Objects/oCStaticColMeshGO.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Render/Resources/Meshes/oCStaticMeshGO.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/World/GameObjects/oCMultiGameObject.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Levels/oCGameLevelIdentifier.h"
#include "Engine/World/Levels/oCGameLevelLinks.h"
#include "oSampleMergeLevel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The sample merge level cooks into one file for the red cubes (the five of
// the level, the prefab's two and the collision mesh's) and one for the blue
// ones; each reads back through the geometry loader, and the cooked level
// shows them and keeps the collision mesh object without geometry.
TEST(oMergeMeshSample, TheSampleLevelCooksIntoOneFilePerMaterialThatReloads)
{
    oCFilesTestFolder oFolder;
    const std::string sRoot = oFolder.Engine();
    ASSERT_TRUE(oSampleWriteMergeLevel(sRoot));
    std::vector<std::string> vsProduced;
    ASSERT_TRUE(oSampleCookMergeLevel(sRoot, &vsProduced));
    const std::vector<std::string> vsExpected = {sRoot + "MergedMesh\\Levels\\Merge\\Merge\\Mesh_0_0.ogeo",
                                                 sRoot + "MergedMesh\\Levels\\Merge\\Merge\\Mesh_1_0.ogeo"};
    EXPECT_EQ(vsProduced, vsExpected);
    const std::size_t auParts[2] = {8, 5};
    for (std::size_t i = 0; i < vsProduced.size() && i < 2; ++i)
    {
        SCOPED_TRACE(vsProduced[i]);
        oCTResourcePtr<oCGeometry> pGeometry = oNewDynamicResource(oCGeometry::GetLibrary(), 0);
        ASSERT_TRUE(LoadObjectFile(pGeometry.Get(), oCString(vsProduced[i].c_str()), true));
        ASSERT_EQ(pGeometry->m_vpMeshes.Count(), 1u);
        const oCMesh* pMesh = pGeometry->m_vpMeshes[0].Get();
        ASSERT_NE(pMesh->m_pMaterial.Get(), nullptr);
        EXPECT_EQ(pMesh->m_pMeshBuffer->m_oParts.m_vParts.Count(), auParts[i]);
        EXPECT_EQ(pMesh->m_pMeshBuffer->m_oParts.GetVertexCount(), 24u * auParts[i]);
    }

    oCGameLevel oCooked;
    oCGameLevelIdentifier oIdentifier;
    oCGameLevelLinks oLinks;
    ASSERT_TRUE(oCooked.ReadLevelFromFile(
        oCString(oFolder.Native("Levels/Merge/Merge.cooked.level.ot").c_str()), &oIdentifier, &oLinks));
    std::vector<std::string> vsShown;
    int iWalls = 0;
    for (oCGameObject* pObject : oCooked.GetObjects())
    {
        EXPECT_FALSE(oIsMetaKindOf<oCMultiGameObject>(pObject->GetMetaClass())) << "the prefab is flattened";
        EXPECT_FALSE(oIsMetaKindOf<oCMergeMeshCookConfigGo>(pObject->GetMetaClass())) << "the configuration left";
        if (oIsMetaKindOf<oCStaticColMeshGO>(pObject->GetMetaClass()))
        {
            ++iWalls;
            EXPECT_TRUE(static_cast<oCStaticMeshGO*>(pObject)->GetGeometry().m_rGeometry.IsEmpty());
        }
        else if (oIsMetaKindOf<oCStaticMeshGO>(pObject->GetMetaClass()))
            vsShown.push_back(static_cast<oCStaticMeshGO*>(pObject)->GetGeometry().m_rGeometry.GetPath().c_str());
    }
    EXPECT_EQ(iWalls, 1);
    EXPECT_EQ(vsShown, (std::vector<std::string>{"Levels\\Merge\\Merge\\Mesh_0_0.ogeo",
                                                 "Levels\\Merge\\Merge\\Mesh_1_0.ogeo"}));
    oCooked.DestroyObjects();
    oSResourceManager::Get().ReleaseQueued(true);
}
