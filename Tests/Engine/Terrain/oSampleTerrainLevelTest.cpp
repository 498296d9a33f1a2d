// The terrain sample as the sample writer saves it: its material, its level
// read back, and a tiled generator over it in a scene, one tile cut out by
// the sample's limiter, and its wind in the scene's weather context.

#include "oHmTestGenerator.h"
#include "oSampleTerrainLevel.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Threads/oThread.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Shaders/oCShaderParamSet.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Scene/oSTriangleMesh.h"
#include "Engine/Terrain/oCBasicHeightMapGo.h"
#include "Engine/Terrain/oCBasicHeightMapLimiterGo.h"
#include "Engine/Terrain/oCHeightMapGrassTiledGenerator.h"
#include "Engine/Terrain/oCHmGeneratorPhysicTerrain.h"
#include "Engine/Terrain/oCHmGeneratorTileGeom.h"
#include "Engine/Terrain/oCHmGeneratorTileMesh.h"
#include "Engine/Terrain/oCHmInputLayerByteColorChannel.h"
#include "Engine/Terrain/oCHmInputLayerColor.h"
#include "Engine/Terrain/oCHmInputLayerHeight.h"
#include "Engine/Terrain/oCWeatherSceneContext.h"
#include "Engine/Terrain/oCWeatherSettingsGo.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Levels/oCGameLevelIdentifier.h"
#include "Engine/World/Levels/oCGameLevelLinks.h"
#include "Engine/World/Scene/oCGameScene.h"
#include "Engine/Physics/oCBulletPhysicTerrain.h"
#include "Engine/Physics/oCBulletWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

TEST(oSampleTerrainLevel, HillsLayersMaterialAndAHoleOneTileWide)
{
    oSetMainThreadId(oGetCurrentThreadId());
    oSResourceManager::Get().Start();
    char aTemplate[] = "/tmp/oTerrainLevelXXXXXX";
    const std::string sRoot = std::string(mkdtemp(aTemplate)) + "/";
    ASSERT_TRUE(oSampleWriteTerrainLevel(sRoot));

    // The material names the terrain shader and the three parameters.
    oCMaterial oMaterial;
    ASSERT_TRUE(LoadObjectFile(&oMaterial, oCString((sRoot + "Levels/TestHeightMap/terrain.mat.ot").c_str()), false));
    EXPECT_STREQ(oMaterial.m_rShader.GetPath().GetText(), "Terrain.px.ot");
    for (const char* pName : {"u_flooroffset", "u_floorscale", "u_mixmap"})
        EXPECT_NE(oMaterial.m_oParams.FindParam(oCHashId(pName)), nullptr) << pName;
    EXPECT_TRUE(std::filesystem::exists(sRoot + "_Cooking/Levels/TestHeightMap/terrain.mat.ot.Material.gen"));
    // The grass material names the grass shader and draws both faces.
    oCMaterial oGrassMaterial;
    ASSERT_TRUE(
        LoadObjectFile(&oGrassMaterial, oCString((sRoot + "Levels/TestHeightMap/grass.mat.ot").c_str()), false));
    EXPECT_STREQ(oGrassMaterial.m_rShader.GetPath().GetText(), "Grass_GS.px.ot");
    EXPECT_EQ(oGrassMaterial.m_eCullMode, std::uint32_t(oCULL_NONE));
    EXPECT_TRUE(std::filesystem::exists(sRoot + "_Cooking/Levels/TestHeightMap/grass.mat.ot.Material.gen"));

    oCGameLevel oLevel;
    oCGameLevelIdentifier oIdentifier;
    oCGameLevelLinks oLinks;
    ASSERT_TRUE(oLevel.ReadLevelFromFile(oCString((sRoot + "Levels/terrain_sample.level.ot").c_str()), &oIdentifier,
                                         &oLinks));
    auto* pMap = dynamic_cast<oCBasicHeightMapGo*>(oLevel.FindGoByName(oCString("Terrain")));
    ASSERT_NE(pMap, nullptr);
    ASSERT_NE(dynamic_cast<oCBasicHeightMapLimiterGo*>(oLevel.FindGoByName(oCString("TerrainHole"))), nullptr);
    EXPECT_EQ(pMap->GetSize().m_fX, 128.0f);
    EXPECT_EQ(pMap->GetPosition(), oCVec3(-64.0f, 0.0f, -64.0f));
    EXPECT_STREQ(pMap->GetMaterialRef().GetPath().GetText(), "TestHeightMap\\terrain.mat.ot");
    ASSERT_EQ(pMap->GetInputLayers().Count(), 3u);
    auto* pHeights = dynamic_cast<oCHmInputLayerHeight*>(pMap->GetInputLayers()[0]);
    auto* pColors = dynamic_cast<oCHmInputLayerColor*>(pMap->GetInputLayers()[1]);
    auto* pDensity = dynamic_cast<oCHmInputLayerByteColorChannel*>(pMap->GetInputLayers()[2]);
    ASSERT_TRUE(pHeights && pColors && pDensity);
    ASSERT_EQ(pHeights->GetHeights().Count(), 129u * 129u);
    // The south-west corner lies in the river bed (4 - 3), the south-east
    // one on the plain (4); the north-west one on the ridge (4 + 5).
    EXPECT_NEAR(pHeights->GetHeights()[0], 1.0f, 1e-4f);
    EXPECT_NEAR(pHeights->GetHeights()[128], 4.0f, 1e-4f);
    EXPECT_NEAR(pHeights->GetHeights()[128u * 129u], 9.0f, 1e-4f);
    EXPECT_EQ(pColors->GetColors()[0], 0x00FF0000u) << "river bed in blue";
    EXPECT_EQ(pDensity->GetBytes()[0], 0u);
    EXPECT_EQ(pDensity->GetBytes()[128], 255u);
    EXPECT_EQ(pColors->GetChannelName(1), oCString("Rock"));

    // Its outputs: the grass, the ground mesh, the rocks, and the collision twice.
    ASSERT_EQ(pMap->GetGenerators().Count(), 5u);
    auto* pGround = dynamic_cast<oCHmGeneratorTileMesh*>(pMap->GetGenerators()[1]);
    auto* pRocks = dynamic_cast<oCHmGeneratorTileGeom*>(pMap->GetGenerators()[2]);
    auto* pField = dynamic_cast<oCHmGeneratorPhysicTerrain*>(pMap->GetGenerators()[3]);
    auto* pTiles = dynamic_cast<oCHmGeneratorTiledPhysicTerrainMesh*>(pMap->GetGenerators()[4]);
    ASSERT_TRUE(pGround && pRocks && pField && pTiles);
    EXPECT_STREQ(pRocks->m_rGeometry.GetPath().GetText(), "Samples\\Rock.ogeo");
    EXPECT_EQ(pRocks->GetDensitySelector().m_uLayer, 2u);
    EXPECT_EQ(pField->m_uStep, 2u);
    // Its grass generator reads the heights and the density layer.
    auto* pGrass = dynamic_cast<oCHeightMapGrassTiledGenerator*>(pMap->GetGenerators()[0]);
    ASSERT_NE(pGrass, nullptr);
    EXPECT_EQ(pGrass->GetInputSelector().m_uLayer, 0u);
    EXPECT_EQ(pGrass->GetDensitySelector().m_uLayer, 2u);
    EXPECT_STREQ(pGrass->m_rMaterial.GetPath().GetText(), "TestHeightMap\\grass.mat.ot");
    // Its tile points stay readable here.
    pGrass->m_bTileFlag = true;
    // A tiled generator over the heights: the limiter holds one tile.
    auto* pGenerator = oTCreateSerializable<oCHmTestTileGenerator>();
    pGenerator->GetInputSelector().m_uLayer = 0;
    pMap->AddGenerator(pGenerator);
    oCBulletWorld oWorld;
    oCGameScene oScene;
    oScene.m_pPhysicWorld = &oWorld;
    oCWeatherSceneContext oWeather;
    oScene.AddContext(&oWeather);
    oScene.RegisterLevel(&oLevel, true);
    ASSERT_EQ(pGenerator->GetTiles().Count(), 64u);
    for (std::uint32_t k = 0; k < 64; ++k)
        EXPECT_EQ(pGenerator->GetTiles()[k].m_oNode.IsEnabled(), k != 2 * 8 + 5) << k;
    // Grass: 2 x 2 tiles, none inside the limiter; points only where the
    // ground is low and dry (none in the river bed along x = z).
    ASSERT_EQ(pGrass->GetBuiltTilesPerSide(), 2u);
    std::uint32_t uPoints = 0;
    for (const oSHmGeneratorTile& rTile : pGrass->GetTiles())
    {
        if (!rTile.m_pMeshBuffer || rTile.m_pMeshBuffer->m_oParts.m_vpMeshes.IsEmpty())
            continue;
        const oSTriangleMesh& rMesh = *rTile.m_pMeshBuffer->m_oParts.m_vpMeshes[0];
        uPoints += rMesh.GetNbVertices();
        for (const oSVertex& v : rMesh.m_vVertices)
        {
            ASSERT_GT(std::fabs(v.m_v3Position.m_fX - v.m_v3Position.m_fZ), 6.0f) << "in the river bed";
            ASSERT_LT(v.m_v3Position.m_fY, 7.0f);
        }
    }
    EXPECT_GT(uPoints, 50000u);
    // The ground in 2 x 2 tiles of 65 points; the collision as a height field
    // of 64 x 64 points 2 m apart and as 2 x 2 tile bodies; a ray down meets
    // the ground where the hills are.
    ASSERT_EQ(pGround->GetTiles().Count(), 4u);
    // (Its triangles leave the processor once uploaded: the bounds stay.)
    const oCBox3& rLast = pGround->GetTiles()[3].m_pMeshBuffer->m_b3Bounds;
    EXPECT_NEAR(rLast.m_v3Max.m_fX, 128.0f * 128.0f / 129.0f, 1e-3f);
    EXPECT_GT(rLast.m_v3Max.m_fY, 4.0f);
    ASSERT_NE(pField->GetTerrain(), nullptr);
    EXPECT_EQ(pField->GetBodyCountX(), 64u);
    ASSERT_EQ(pTiles->GetBodies().Count(), 4u);
    for (oIStaticTriangleMesh* pBody : pTiles->GetBodies())
        EXPECT_NE(pBody, nullptr);
    struct oSHit
    {
        float m_fBest = 2.0f;
        static void On(oIPhysicObject*, const oCVec3&, float a_fFraction, void* a_p)
        {
            static_cast<oSHit*>(a_p)->m_fBest = std::fmin(static_cast<oSHit*>(a_p)->m_fBest, a_fFraction);
        }
    } oHit;
    // Grid point (100, 30) at world (36, -34).
    oWorld.RayTest(oPhysicFilterAll, oCVec3(36.0f, 100.0f, -34.0f), oCVec3(36.0f, -100.0f, -34.0f), &oSHit::On, &oHit,
                   false);
    EXPECT_NEAR(100.0f - 200.0f * oHit.m_fBest, oSampleTerrainHeight(100, 30), 0.05f);
    // Its weather blows half force at pi radians a second.
    ASSERT_NE(dynamic_cast<oCWeatherSettingsGo*>(oLevel.FindGoByName(oCString("Weather"))), nullptr);
    EXPECT_TRUE(oScene.GetMainScheduler().Run(oSTime{0.1f, 0.1f}));
    EXPECT_TRUE(oWeather.m_bWindEnabled);
    EXPECT_EQ(oWeather.m_fWindForce, 0.5f);
    EXPECT_EQ(oWeather.m_fWindFrequency, 3.1415927f);
    EXPECT_TRUE(oScene.UnregisterLevel(&oLevel));
    oScene.RemoveContext(&oWeather);
    std::filesystem::remove_all(sRoot);
}
