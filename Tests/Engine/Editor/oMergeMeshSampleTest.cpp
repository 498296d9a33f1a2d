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

#include <cstdlib>
#include <fstream>
#include <iterator>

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
    // Each cube where it stood: the red column at x -1.25 from the wall at
    // z 8 to the prefab's far cube at z 23.5; the blue one at x -3.25 from
    // z 10 to 18.
    const std::size_t auParts[2] = {8, 5};
    const oCBox3 ab3Bounds[2] = {oCBox3(oCVec3(-1.75f, 0.0f, 7.5f), oCVec3(-0.75f, 1.0f, 24.0f)),
                                 oCBox3(oCVec3(-3.75f, 0.0f, 9.5f), oCVec3(-2.75f, 1.0f, 18.5f))};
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
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_NEAR(pGeometry->m_b3Bounds.m_v3Min[k], ab3Bounds[i].m_v3Min[k], 1e-4f) << k;
            EXPECT_NEAR(pGeometry->m_b3Bounds.m_v3Max[k], ab3Bounds[i].m_v3Max[k], 1e-4f) << k;
        }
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

// With KORVEL_LEVEL_SEEDS set to a folder, the level fuzzer's seeds of the
// merge-mesh configuration are written there: the sample merge level before
// and after its cook, and a level of the configuration in its 1.1 form.
TEST(oMergeMeshSample, LevelSeeds)
{
    const char* pDir = std::getenv("KORVEL_LEVEL_SEEDS");
    if (pDir == nullptr)
        GTEST_SKIP() << "KORVEL_LEVEL_SEEDS not set";
    oCFilesTestFolder oFolder;
    const std::string sRoot = oFolder.Engine();
    ASSERT_TRUE(oSampleWriteMergeLevel(sRoot));
    ASSERT_TRUE(oSampleCookMergeLevel(sRoot, nullptr));
    const auto Read = [](const std::string& a_sPath)
    {
        std::ifstream oIn(a_sPath, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(oIn)), std::istreambuf_iterator<char>());
    };
    // The fuzzer's first byte: even, the text file.
    const auto Write = [pDir](const char* a_pName, const std::string& a_sText)
    { std::ofstream(std::string(pDir) + "/" + a_pName, std::ios::binary) << ' ' << a_sText; };
    Write("text_merge_mesh_sample_level", Read(oFolder.Native("Levels/Merge/Merge.level.ot")));
    Write("text_merge_mesh_sample_cooked", Read(oFolder.Native("Levels/Merge/Merge.cooked.level.ot")));

    oCGameLevel oLevel;
    auto* pConfig = oTCreateSerializable<oCMergeMeshCookConfigGo>();
    pConfig->m_sDirectoryName = oCString("MergedMesh\\Seed");
    pConfig->m_uMaxVertexCluster = 250;
    oLevel.AddObject(pConfig);
    const std::string sPath = oFolder.Native("seed.level.ot");
    oCGameLevelIdentifier oIdentifier;
    oCGameLevelLinks oLinks;
    ASSERT_TRUE(oLevel.SaveLevelText(oCString(sPath.c_str()), 0, &oIdentifier, &oLinks));
    std::string sText = Read(sPath);
    // The 1.1 form: no minimum movement, pass count or object vertex limit.
    const std::size_t uAt = sText.find("[240326717](1.3)");
    ASSERT_NE(uAt, std::string::npos);
    sText.replace(uAt, 16, "[240326717](1.1)");
    const std::size_t uFolder = sText.find("s|(null)=MergedMesh");
    ASSERT_NE(uFolder, std::string::npos);
    for (const char* pCut : {"f|(null)=2\r\n", "u|(null)=50\r\n", "u|(null)=0\r\n"})
    {
        const std::size_t uCut = sText.find(pCut, uFolder);
        ASSERT_NE(uCut, std::string::npos) << pCut;
        sText.erase(uCut, std::string(pCut).size());
    }
    Write("text_merge_mesh_config_1.1", sText);
}
