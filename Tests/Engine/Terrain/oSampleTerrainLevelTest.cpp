// The terrain sample as the sample writer saves it: its material, its level
// read back, and a tiled generator over it in a scene, one tile cut out by
// the sample's limiter, and its wind in the scene's weather context.

#include "oHmTestGenerator.h"
#include "oSampleTerrainLevel.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Common/Kernel/Threads/oThread.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Shaders/oCShaderParamSet.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Scene/oSTriangleMesh.h"
#include "Engine/Terrain/oCBasicHeightMapGo.h"
#include "Engine/Terrain/oCBasicHeightMapLimiterGo.h"
#include "Engine/Terrain/oCHeightMapGrassTiledGenerator.h"
#include "Engine/Terrain/oCHmInputLayerByteColorChannel.h"
#include "Engine/Terrain/oCHmInputLayerColor.h"
#include "Engine/Terrain/oCHmInputLayerHeight.h"
#include "Engine/Terrain/oCWeatherSceneContext.h"
#include "Engine/Terrain/oCWeatherSettingsGo.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Levels/oCGameLevelIdentifier.h"
#include "Engine/World/Levels/oCGameLevelLinks.h"
#include "Engine/World/Scene/oCGameScene.h"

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

    // Its grass generator reads the heights and the density layer.
    ASSERT_EQ(pMap->GetGenerators().Count(), 1u);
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
    oCGameScene oScene;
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
    for (const oSHmTile& rTile : pGrass->GetTiles())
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
    // Its weather blows half force at pi radians a second.
    ASSERT_NE(dynamic_cast<oCWeatherSettingsGo*>(oLevel.FindGoByName(oCString("Weather"))), nullptr);
    oScene.GetMainScheduler().Run(oSTime{0.1f, 0.1f});
    EXPECT_TRUE(oWeather.m_bWindEnabled);
    EXPECT_EQ(oWeather.m_fWindForce, 0.5f);
    EXPECT_EQ(oWeather.m_fWindFrequency, 3.1415927f);
    oScene.UnregisterLevel(&oLevel);
    oScene.RemoveContext(&oWeather);
    std::filesystem::remove_all(sRoot);
}
