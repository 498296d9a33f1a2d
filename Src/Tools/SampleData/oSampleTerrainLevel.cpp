/*
 * Builds a height map from a height function, fills its three input layers point by point and
 * attaches the generators that turn those layers into grass, ground, rocks and collision. The
 * generators pick their input by layer number, so the order in which the layers are added is part
 * of the design. oSampleWriteTerrainLevel saves the two materials first, then puts the map, a
 * limiter and the weather into a level in memory and saves that as text. The map and the weather
 * can also be added to a level that the caller owns. A failed step ends the work with false, and
 * files already saved remain.
 */
#include "oSampleTerrainLevel.h"

#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Shaders/oCShaderParamSet.h"
#include "Engine/Resources/oCookedFileSeal.h"
#include "Engine/Terrain/oCBasicHeightMapGo.h"
#include "Engine/Terrain/oCBasicHeightMapLimiterGo.h"
#include "Engine/Terrain/oCHeightMapGrassTiledGenerator.h"
#include "Engine/Terrain/oCHmGeneratorPhysicTerrain.h"
#include "Engine/Terrain/oCHmGeneratorTileGeom.h"
#include "Engine/Terrain/oCHmGeneratorTileMesh.h"
#include "Engine/Terrain/oCHmInputLayerByteColorChannel.h"
#include "Engine/Terrain/oCHmInputLayerColor.h"
#include "Engine/Terrain/oCHmInputLayerHeight.h"
#include "Engine/Terrain/oCWeatherSettingsGo.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Levels/oCGameLevelIdentifier.h"
#include "Engine/World/Levels/oCGameLevelLinks.h"

#include "Common/Files/oFileSystem.h"
#include "Common/Files/oISerializable.h"
#include "Common/Files/oObjectLoadSave.h"

#include "Tools/LegacyRecords/oLegacySampleHill.h"

#include <cmath>
#include <cstdint>

namespace
{
constexpr unsigned kuTerrainPoints = oLegacySampleTerrainPoints;
// In metres. With 129 points a side there are 128 gaps, so neighbouring points stand exactly 1 m
// apart.
constexpr float kfTerrainSize = 128.0f;

// The grass generator's material: the grass shader, drawn both sides (a
// blade is one strip).
bool SampleWriteGrassMaterial(const std::string& a_sRoot)
{
    oCMaterial oMaterial;
    oMaterial.m_rShader = oCResourceRef(oSStringRef("shaders"), oSStringRef("Grass_GS.px.ot"), nullptr);
    oMaterial.SetRenderPassName(oCString(oSStringRef("Opaque")));
    oMaterial.SetCullMode(oCULL_NONE);
    const std::string sSource = a_sRoot + "Levels\\TestHeightMap\\grass.mat.ot";
    const std::string sCooked = a_sRoot + "_Cooking\\Levels\\TestHeightMap\\grass.mat.ot.Material.gen";
    // No folder is created here: both target folders come from SampleWriteTerrainMaterial, which
    // therefore has to run first.
    return SaveObjectFile(&oMaterial, oCString(oSStringRef(sSource)), false) &&
           oSaveCookedObjectFile(&oMaterial, oCString(oSStringRef(sCooked)));
}

// Creates each folder just before the file that goes into it. The chain stops at the first
// failure, so the cooked form is not written when the source could not be saved.
bool SampleWriteTerrainMaterial(const std::string& a_sRoot)
{
    oCMaterial oMaterial;
    oMaterial.m_rShader = oCResourceRef(oSStringRef("shaders"), oSStringRef("Terrain.px.ot"), nullptr);
    oMaterial.SetRenderPassName(oCString(oSStringRef("Opaque")));
    // The height map's generators set these on their copies: where the map
    // lies and its mix map.
    oMaterial.m_oParams.AddVec2Param(oCHashId("u_flooroffset"))->SetValue(oCVec2(64.0f, 64.0f));
    // Offset and scale belong to a map that runs from -64 to 64: (-64 + 64) / 128 = 0 at one edge
    // and (64 + 64) / 128 = 1 at the other. A change of the map's size or place in the sample
    // level has to be carried over to both.
    oMaterial.m_oParams.AddVec2Param(oCHashId("u_floorscale"))->SetValue(oCVec2(1.0f / 128.0f, 1.0f / 128.0f));
    // Only declares the texture slot and gives it no texture, since the mix map exists only once a
    // generator has made it.
    oMaterial.m_oParams.FindOrAddTextureParam(oCHashId("u_mixmap"));
    const std::string sSource = a_sRoot + "Levels\\TestHeightMap\\terrain.mat.ot";
    const std::string sCooked = a_sRoot + "_Cooking\\Levels\\TestHeightMap\\terrain.mat.ot.Material.gen";
    return oCreateFolderRecursive(oSStringRef(a_sRoot + "Levels\\TestHeightMap\\"), false) &&
           SaveObjectFile(&oMaterial, oCString(oSStringRef(sSource)), false) &&
           oCreateFolderRecursive(oSStringRef(a_sRoot + "_Cooking\\Levels\\TestHeightMap\\"), false) &&
           oSaveCookedObjectFile(&oMaterial, oCString(oSStringRef(sCooked)));
}
} // namespace

float oSampleTerrainHeight(unsigned a_uI, unsigned a_uJ)
{
    // The legacy game walks level 1's heroes on a ground of the same
    // heights.
    return oLegacySampleTerrainHeight(a_uI, a_uJ);
}

// The map enters the level once its layers and the grass are in place, and the other four
// generators are added afterwards through the same pointer. The layers are sized before any of
// this, so that the one failure comes while there is nothing to take back from the level.
bool oSampleAddTerrain(oCGameLevel& a_rLevel, const oCVec3& a_v3Corner)
{
    auto* pMap = oTCreateSerializable<oCBasicHeightMapGo>();
    pMap->SetName(oCString("Terrain"));
    pMap->SetPosition(a_v3Corner);
    pMap->SetSize(oCVec2(kfTerrainSize, kfTerrainSize));
    pMap->GetMaterialRef().Set(oSStringRef("Levels"), oSStringRef("TestHeightMap\\terrain.mat.ot"));

    auto* pHeights = oTCreateSerializable<oCHmInputLayerHeight>();
    auto* pColors = oTCreateSerializable<oCHmInputLayerColor>();
    auto* pDensity = oTCreateSerializable<oCHmInputLayerByteColorChannel>();
    // The test stops at the first layer that cannot be sized, but all three exist by then and none
    // belongs to the map yet, so each is destroyed by hand along with the map.
    if (!pHeights->Reset(kuTerrainPoints, kuTerrainPoints) || !pColors->Reset(kuTerrainPoints, kuTerrainPoints) ||
        !pDensity->Reset(kuTerrainPoints, kuTerrainPoints))
    {
        oDestroySerializable(pHeights);
        oDestroySerializable(pColors);
        oDestroySerializable(pDensity);
        oDestroySerializable(pMap);
        return false;
    }
    pColors->SetChannelName(0, oCString("Grass"));
    pColors->SetChannelName(1, oCString("Rock"));
    pColors->SetChannelName(2, oCString("River bed"));
    pColors->SetChannelName(3, oCString("Path"));
    for (unsigned j = 0; j < kuTerrainPoints; ++j)
        for (unsigned i = 0; i < kuTerrainPoints; ++i)
        {
            // Row by row, i running fastest: with 129 points a side, i = 3 and j = 2 give 2 * 129
            // + 3 = 261. The three layers have the same size and share this index.
            const unsigned k = j * kuTerrainPoints + i;
            const float h = oSampleTerrainHeight(i, j);
            pHeights->EditHeights()[k] = h;
            // Scales the height range of 0 to 12 m to 0 to 1. The heights must stay in that range:
            // above it the rock value would spill out of its byte into the next channel, and below
            // it a negative float would be converted to an unsigned integer.
            const float t = h / 12.0f;
            // The river follows the diagonal i = j. The limit is 0.08 * 128 = 10.24, so points up
            // to 10 steps off the diagonal are river and the eleventh is dry.
            const bool bRiver = std::fabs(float(i) - float(j)) < 0.08f * float(kuTerrainPoints - 1);
            const auto uGrass = static_cast<std::uint32_t>(255.0f * (1.0f - t));
            const auto uRock = static_cast<std::uint32_t>(255.0f * t);
            // Channel 0 is the lowest byte. At h = 3, t is 0.25, grass becomes 191 and rock 63
            // (both cut, not rounded), packed as 0x3FBF. A river point has the third byte full and
            // neither grass nor rock. The top byte, "Path", stays 0 at every point.
            pColors->EditColors()[k] = bRiver ? 0x00FF0000u : (uRock << 8) | uGrass;
            pDensity->EditBytes()[k] = !bRiver && h < 6.0f ? 255 : 0;
        }
    // This order fixes the numbers the selectors use: 0 the heights, 1 the colours, 2 the density.
    // A layer put in between would silently shift the input of the generators.
    pMap->AddInputLayer(pHeights);
    pMap->AddInputLayer(pColors);
    pMap->AddInputLayer(pDensity);
    // Grass over the density layer (layer 2): 16 attempts a square metre,
    // 2 x 2 tiles, blades where the ground is low and dry.
    auto* pGrass = oTCreateSerializable<oCHeightMapGrassTiledGenerator>();
    pGrass->SetDisplayName(oCString("Grass"));
    pGrass->GetInputSelector().m_uLayer = 0;
    pGrass->GetDensitySelector().m_uLayer = 2;
    pGrass->m_rMaterial.Set(oSStringRef("Levels"), oSStringRef("TestHeightMap\\grass.mat.ot"));
    pGrass->m_oSettings.m_fDensity = 16.0f;
    pGrass->m_oSettings.m_uSeed = 7;
    pGrass->m_fGrassHeight = 0.6f;
    pGrass->m_fWidthRatio = 0.08f;
    pGrass->m_fHeightNoiseRatio = 0.8f;
    pGrass->m_uQuadsPerBlade = 3;
    pMap->AddGenerator(pGrass);
    a_rLevel.AddObject(pMap);

    // Its outputs: the ground drawn in tiles with the terrain material,
    // rocks scattered on the low ground (the grass-density layer), and its
    // collision twice over, as a height field of every second point and as
    // static triangle meshes per tile (both in the static group, meeting
    // every group).
    const oCPhysicFilter oGround(0x0001, 0xFFFF);
    auto* pMesh = oTCreateSerializable<oCHmGeneratorTileMesh>();
    pMesh->SetDisplayName(oCString("Ground"));
    pMesh->GetInputSelector().m_uLayer = 0;
    pMap->AddGenerator(pMesh);
    auto* pRocks = oTCreateSerializable<oCHmGeneratorTileGeom>();
    pRocks->SetDisplayName(oCString("Rocks"));
    pRocks->GetInputSelector().m_uLayer = 0;
    // Shares the grass's density layer, so rocks too are kept out of the river and off ground of 6
    // m and higher.
    pRocks->GetDensitySelector().m_uLayer = 2;
    pRocks->m_rGeometry.Set(oSStringRef("Meshes"), oSStringRef("Samples\\Rock.ogeo"));
    pRocks->m_fDensity = 0.02f;
    pRocks->m_fScaleMin = 0.6f;
    pRocks->m_fScaleMax = 1.8f;
    // A full turn in radians, so a rock may face any way.
    pRocks->m_fYawMax = 6.2831853f;
    pMap->AddGenerator(pRocks);
    auto* pField = oTCreateSerializable<oCHmGeneratorPhysicTerrain>();
    pField->SetDisplayName(oCString("Collision"));
    pField->GetInputSelector().m_uLayer = 0;
    pField->m_oFilter = oGround;
    // Of 129 points this keeps 65. Since 128 is even, the last point is among them and the field
    // still reaches the map's far edge.
    pField->m_uStep = 2;
    pMap->AddGenerator(pField);
    auto* pTiles = oTCreateSerializable<oCHmGeneratorTiledPhysicTerrainMesh>();
    pTiles->SetDisplayName(oCString("Tile collision"));
    pTiles->GetInputSelector().m_uLayer = 0;
    pTiles->m_oFilter = oGround;
    pMap->AddGenerator(pTiles);
    return true;
}

void oSampleAddWeather(oCGameLevel& a_rLevel)
{
    // A breeze from the west: half force, one gust every two seconds.
    auto* pWeather = oTCreateSerializable<oCWeatherSettingsGo>();
    pWeather->SetName(oCString("Weather"));
    pWeather->m_bWindEnabled = true;
    pWeather->m_v3WindDirection = oCVec3(1.0f, 0.0f, 0.0f);
    pWeather->m_fWindForce = 50.0f;
    pWeather->m_fWindFrequency = 0.5f;
    a_rLevel.AddObject(pWeather);
}

bool oSampleWriteTerrainLevel(const std::string& a_sRoot)
{
    if (!SampleWriteTerrainMaterial(a_sRoot) || !SampleWriteGrassMaterial(a_sRoot) ||
        !oCreateFolderRecursive(oSStringRef(a_sRoot + "Levels\\"), false))
        return false;
    oCGameLevel oLevel;
    // Half the map's size on either side centres it on the origin, which also fits the offset
    // stored in the terrain material.
    if (!oSampleAddTerrain(oLevel, oCVec3(-64.0f, 0.0f, -64.0f)))
        return false;

    auto* pHole = oTCreateSerializable<oCBasicHeightMapLimiterGo>();
    pHole->SetName(oCString("TerrainHole"));
    // 20 x 3 x 20 m: it holds the tile of column 5, row 2 of a tiled
    // generator's 8 x 8 (16.9 m square, from (15.4, -32.2)).
    pHole->SetPosition(oCVec3(23.8f, 0.0f, -23.8f));
    // The box then spans 13.8 to 33.8 in x and -33.8 to -13.8 in z, about 1.5 m beyond the tile on
    // each side. Moving or shrinking it by more than that would leave part of the tile outside.
    pHole->Scale(oCVec3(2.0f, 1.0f, 2.0f));
    oLevel.AddObject(pHole);

    oSampleAddWeather(oLevel);

    oCGameLevelIdentifier oIdentifier;
    oCGameLevelLinks oLinks;
    return oLevel.SaveLevelText(oCString(oSStringRef(a_sRoot + "Levels\\terrain_sample.level.ot")), 0, &oIdentifier,
                                &oLinks);
}
