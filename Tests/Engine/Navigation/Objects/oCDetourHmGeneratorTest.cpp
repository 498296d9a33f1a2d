// The height-map navigation generator: the sample ranges and grids it adds
// for a tile, the tiles it leaves alone, and its place in the navigation
// context's list.

#include "Engine/Navigation/Objects/oCDetourHmGenerator.h"

#include "Engine/Navigation/Objects/oCDetourMeshTileTriangleBuilderDefault.h"
#include "Engine/Navigation/oCDetourMeshTile.h"
#include "Engine/Navigation/oCDetourNavMeshByTiles.h"
#include "Engine/Navigation/oSDetourTileSources.h"
#include "Engine/Scene/oSTriangleMesh.h"
#include "Engine/World/Navigation/oCDetourSceneContext.h"
#include "Engine/World/Scene/oCGameScene.h"
#include "Engine/Terrain/oCBasicHeightMapGo.h"
#include "Engine/Terrain/oCHmInputLayerHeight.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/Render/Resources/Textures/oCScriptedReader.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Common/Reflection/oIMetaAttribute.h"
#include "Common/Reflection/oIMetaClass.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace oDetourHmGeneratorTest
{
// A 10 m square height map at (0, 0.5, 0) whose built-in grid of a x b
// points (1 m apart when 10 x 10) has the height i + 100 j at point (i, j),
// with one navigation generator, which reads that grid (its selector names
// no layer).
struct oSMap
{
    oCBasicHeightMapGo* m_pMap = nullptr;
    oCDetourHmGenerator* m_pGenerator = nullptr;
    oCDetourNavMeshByTiles m_oMesh;

    explicit oSMap(std::uint32_t a_uColumns = 10, std::uint32_t a_uRows = 10)
        : m_pMap(oTCreateSerializable<oCBasicHeightMapGo>())
    {
        m_pMap->SetSize(oCVec2(10.0f, 10.0f));
        m_pMap->SetPosition(oCVec3(0.0f, 0.5f, 0.0f));
        EXPECT_TRUE(m_pMap->ResetBuiltInHeights(a_uColumns, a_uRows));
        for (std::uint32_t j = 0; j < a_uRows; ++j)
            for (std::uint32_t i = 0; i < a_uColumns; ++i)
                m_pMap->EditBuiltInHeights()[j * a_uColumns + i] = float(i + 100 * j);
        m_pGenerator = oTCreateSerializable<oCDetourHmGenerator>();
        m_pMap->AddGenerator(m_pGenerator);
        m_oMesh.GetConfig().SetWalkableRadius(0.6f);
    }
    oSMap(const oSMap&) = delete;
    oSMap& operator=(const oSMap&) = delete;
    ~oSMap() { oDestroySerializable(m_pMap); }
    // The margin the generator adds around a tile.
    float Margin() const
    {
        return m_oMesh.GetConfig().GetWalkableRadius() + m_oMesh.GetConfig().GetRecastConfig().cs + 2.0f;
    }
    // A tile whose box grown by the margin spans x0..x1 and z0..z1.
    oSDetourTileBuildInput Tile(float a_fX0, float a_fX1, float a_fZ0, float a_fZ1, float a_fY0 = -1,
                                float a_fY1 = 1)
    {
        oSDetourTileBuildInput oInput;
        oInput.m_pNavMesh = &m_oMesh;
        const float m = Margin();
        const float af[6] = {a_fX0 + m, a_fY0, a_fZ0 + m, a_fX1 - m, a_fY1, a_fZ1 - m};
        for (int i = 0; i < 6; ++i)
            oInput.m_afTileBounds[i] = af[i];
        return oInput;
    }
};

TEST(DetourHmGenerator, StartsWithEveryFlagAndStepsOfTwo)
{
    oCDetourHmGenerator oGenerator;
    EXPECT_EQ(oGenerator.m_oFlags.m_u8Value, 0x3F);
    EXPECT_EQ(oGenerator.m_u2Resolution.m_uX, 2u);
    EXPECT_EQ(oGenerator.m_u2Resolution.m_uY, 2u);
    EXPECT_TRUE(oGenerator.m_bEnabled);
    // Editors see the steps and the flags.
    oIMetaClass* pClass = oGenerator.GetMetaClass();
    EXPECT_STREQ(pClass->GetLabel().GetText(), "Detour navmesh generator");
    oIMetaAttribute* pSteps = pClass->FindAttributeById(0x1140162D, false);
    ASSERT_NE(pSteps, nullptr);
    EXPECT_STREQ(pSteps->GetNameText(), "m_u2Resolution");
    EXPECT_STREQ(pSteps->GetLabelText(), "Resolution step");
    oIMetaAttribute* pFlags = pClass->FindAttributeById(0x1140162E, false);
    ASSERT_NE(pFlags, nullptr);
    EXPECT_STREQ(pFlags->GetNameText(), "m_oFlags");
}

TEST(DetourHmGenerator, SavesAndLoadsEveryStoredVersion)
{
    oCDetourHmGenerator oGenerator;
    oGenerator.m_oFlags.Set(0x05);
    oGenerator.m_u2Resolution.m_uX = 3;
    oGenerator.m_u2Resolution.m_uY = 7;
    oCTVector<std::uint8_t> vBytes;
    ASSERT_TRUE(SaveToBinaryBuffer(&oGenerator, vBytes));
    oCDetourHmGenerator oBack;
    ASSERT_TRUE(LoadFromBinaryBuffer(vBytes, &oBack));
    EXPECT_EQ(oBack.m_oFlags.m_u8Value, 0x05);
    EXPECT_EQ(oBack.m_u2Resolution.m_uX, 3u);
    EXPECT_EQ(oBack.m_u2Resolution.m_uY, 7u);

    using V = oCScriptedReader::Value;
    struct oSCase
    {
        std::uint32_t m_uVersion;
        std::vector<V> m_vValues;
        std::uint8_t m_u8Flags;
        std::uint32_t m_uStepX, m_uStepZ;
    } aCases[] = {
        // The generator's part (a 1.0 one: the enabled switch), the flag
        // set's own version word, then its byte.
        {0, {V(false), V(std::uint32_t(0)), V(std::uint8_t(0x05))}, 0x3F, 2, 2},
        {1, {V(true), V(std::uint32_t(0)), V(std::uint8_t(0x05))}, 0x05, 2, 2},
        {2, {V(true), V(std::uint32_t(0)), V(std::uint8_t(0x05)), V(std::uint32_t(4)), V(std::uint32_t(1))}, 0x05, 4, 1},
    };
    for (const oSCase& rCase : aCases)
    {
        oCScriptedReader oReader(rCase.m_vValues);
        oReader.SetClassVersion(oCDetourHmGenerator::ClassId, rCase.m_uVersion);
        oCDetourHmGenerator oOld;
        EXPECT_TRUE(oOld.Serialize(oReader)) << rCase.m_uVersion;
        EXPECT_EQ(oReader.Left(), 0u);
        EXPECT_EQ(oOld.m_oFlags.m_u8Value, rCase.m_u8Flags) << rCase.m_uVersion;
        EXPECT_EQ(oOld.m_u2Resolution.m_uX, rCase.m_uStepX);
        EXPECT_EQ(oOld.m_u2Resolution.m_uY, rCase.m_uStepZ);
        EXPECT_EQ(oOld.m_bEnabled, rCase.m_uVersion != 0);
    }
}

TEST(DetourHmGenerator, SamplesTheRangeUnderTheGrownTileAlignedToTheSteps)
{
    struct oSCase
    {
        const char* m_pWhat;
        std::uint32_t m_uStep;
        float m_fFrom, m_fTo; // the grown tile along x and z
        std::int32_t m_iFirst, m_iLast; // sample indices at the grid's ends
        std::uint32_t m_uCells;          // along each axis
    } aCases[] = {
        {"three samples, step 2: down to 2, up to 6", 2, 3.5f, 5.5f, 2, 6, 2},
        {"step 0 is step 1", 0, 3.5f, 5.5f, 3, 6, 3},
        {"the whole map", 2, -5.0f, 20.0f, 0, 8, 4},
        {"the last samples: one cell at least", 2, 8.9f, 9.5f, 8, 9, 1},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pWhat);
        oSMap o;
        o.m_pGenerator->m_u2Resolution.Set(rCase.m_uStep, rCase.m_uStep);
        oSDetourTileSources oSources;
        o.m_pGenerator->AddHeightMapTriangles(o.Tile(rCase.m_fFrom, rCase.m_fTo, rCase.m_fFrom, rCase.m_fTo), oSources);
        ASSERT_EQ(oSources.m_vEntries.Count(), 1u);
        const oSDetourTileMeshEntry& rEntry = oSources.m_vEntries[0];
        EXPECT_EQ(rEntry.m_u8Area, 0x3F);
        EXPECT_TRUE(rEntry.m_bOwnsMesh);
        EXPECT_EQ(rEntry.m_pTransform, nullptr);
        const oSTriangleMesh& rMesh = *rEntry.m_pMesh;
        const std::uint32_t n = rCase.m_uCells;
        ASSERT_EQ(rMesh.GetNbVertices(), (n + 1) * (n + 1));
        ASSERT_EQ(rMesh.GetNbTriangles(), 2 * n * n);
        const oCVec3& rFirst = rMesh.m_vVertices[0].m_v3Position;
        const oCVec3& rLast = rMesh.m_vVertices[(n + 1) * (n + 1) - 1].m_v3Position;
        EXPECT_FLOAT_EQ(rFirst.m_fX, float(rCase.m_iFirst));
        EXPECT_FLOAT_EQ(rFirst.m_fZ, float(rCase.m_iFirst));
        EXPECT_FLOAT_EQ(rFirst.m_fY, float(rCase.m_iFirst * 101) + 0.5f);
        EXPECT_FLOAT_EQ(rLast.m_fX, float(rCase.m_iLast));
        EXPECT_FLOAT_EQ(rLast.m_fY, float(rCase.m_iLast * 101) + 0.5f);
        // Rows run along x: the first triangle is (c, c + M + 2, c + 1).
        EXPECT_EQ(rMesh.m_vTriangles[0].m_au32[1], n + 2);
        EXPECT_EQ(rMesh.m_vTriangles[1].m_au32[1], n + 1);
    }
}

TEST(DetourHmGenerator, LeavesTilesAwayFromTheMapAndMapsWithoutAGrid)
{
    struct oSCase
    {
        const char* m_pWhat;
        std::uint32_t m_uColumns, m_uRows;
        float m_fFrom, m_fTo, m_fY0, m_fY1;
    } aCases[] = {
        {"far beside", 10, 10, 50.0f, 60.0f, -1, 1},
        {"over 1000 above", 10, 10, 2.0f, 4.0f, 1001, 1100},
        {"over 1000 below", 10, 10, 2.0f, 4.0f, -1100, -1001},
        {"one column", 1, 10, 2.0f, 4.0f, -1, 1},
        {"one row", 10, 1, 2.0f, 4.0f, -1, 1},
    };
    for (const oSCase& rCase : aCases)
    {
        oSMap o(rCase.m_uColumns, rCase.m_uRows);
        oSDetourTileSources oSources;
        o.m_pGenerator->AddHeightMapTriangles(o.Tile(rCase.m_fFrom, rCase.m_fTo, rCase.m_fFrom, rCase.m_fTo,
                                                    rCase.m_fY0, rCase.m_fY1),
                                             oSources);
        EXPECT_EQ(oSources.m_vEntries.Count(), 0u) << rCase.m_pWhat;
    }
}

TEST(DetourHmGenerator, JoinsItsContextWhileRegisteredAndLeavesWhenDestroyed)
{
    oCGameScene oScene;
    auto pContext = std::make_unique<oCDetourSceneContext>();
    oScene.AddContext(pContext.get());
    oSMap oFirst;
    auto pSecond = std::make_unique<oSMap>();
    oFirst.m_pMap->SetScene(&oScene);
    pSecond->m_pMap->SetScene(&oScene);
    oFirst.m_pGenerator->OnGameRegister();
    pSecond->m_pGenerator->OnGameRegister();
    const auto& rList = pContext->GetHeightMapGenerators();
    ASSERT_EQ(rList.GetCount(), 2u);
    EXPECT_EQ(rList.GetFirst(), pSecond->m_pGenerator);

    // The builder asks the enabled ones.
    oCDetourMeshTile oTile;
    oTile.SetTileCoordinates(0, 0);
    oSMap& rMesh = oFirst;
    rMesh.m_oMesh.GetConfig().GetRecastConfig().tileSize = 32;
    rMesh.m_oMesh.SetLocalBounds(oCBox3(oCVec3(0, -1, 0), oCVec3(19.2f, 2, 19.2f)));
    ASSERT_TRUE(rMesh.m_oMesh.Rebuild());
    oTile.SetOwner(&rMesh.m_oMesh);
    oCDetourMeshTileTriangleBuilderDefault oBuilder(&oScene);
    pSecond->m_pGenerator->m_bEnabled = false;
    {
        oSDetourTileSources oSources;
        oBuilder.CollectTileSources(oSDetourTileBuildInput::For(rMesh.m_oMesh, oTile), oSources);
        EXPECT_EQ(oSources.m_vEntries.Count(), 1u);
    }

    // Destroyed with its height map while registered: out of the list,
    // which stays sound.
    pSecond.reset();
    ASSERT_EQ(rList.GetCount(), 1u);
    EXPECT_EQ(rList.GetFirst(), oFirst.m_pGenerator);
    {
        oSDetourTileSources oSources;
        oBuilder.CollectTileSources(oSDetourTileBuildInput::For(rMesh.m_oMesh, oTile), oSources);
        EXPECT_EQ(oSources.m_vEntries.Count(), 1u);
    }
    oTile.SetOwner(nullptr);
    oFirst.m_pGenerator->OnGameUnregister();
    EXPECT_EQ(rList.GetCount(), 0u);

    // A context that goes first lets its generators out.
    oFirst.m_pGenerator->OnGameRegister();
    oScene.RemoveContext(pContext.get());
    pContext.reset();
    EXPECT_EQ(oFirst.m_pGenerator->GetList(), nullptr);
    oFirst.m_pMap->SetScene(nullptr);
}

TEST(DetourHmGenerator, HeightMapPlacesItsGeneratorsWhileInAScene)
{
    oCGameScene oScene;
    oCDetourSceneContext oContext;
    oScene.AddContext(&oContext);
    const auto& rList = oContext.GetHeightMapGenerators();
    oSMap oGrid; // mesh and tile of the map below

    // A map whose heights come from a flat height layer (its built-in grid
    // is empty), with one generator reading that layer.
    auto pLevel = std::make_unique<oCGameLevel>();
    auto* pMap = oTCreateSerializable<oCBasicHeightMapGo>();
    pMap->SetSize(oCVec2(10.0f, 10.0f));
    pMap->SetPosition(oCVec3(0.0f, 0.5f, 0.0f));
    auto* pLayer = oTCreateSerializable<oCHmInputLayerHeight>();
    ASSERT_TRUE(pLayer->Reset(10, 10, 0.0f));
    pMap->AddInputLayer(pLayer);
    auto* pFirst = oTCreateSerializable<oCDetourHmGenerator>();
    pFirst->GetInputSelector().m_uLayer = 0;
    pMap->AddGenerator(pFirst);
    EXPECT_EQ(pFirst->GetHeightMap(), pMap);
    EXPECT_TRUE(pFirst->HasHeightLayer());
    pLevel->AddObject(pMap);
    EXPECT_EQ(rList.GetCount(), 0u); // not in a scene yet

    oScene.RegisterLevel(pLevel.get(), true);
    ASSERT_EQ(rList.GetCount(), 1u);
    // One added while the map is registered joins at once.
    auto* pSecond = oTCreateSerializable<oCDetourHmGenerator>();
    pSecond->GetInputSelector().m_uLayer = 0;
    pMap->AddGenerator(pSecond);
    ASSERT_EQ(rList.GetCount(), 2u);
    EXPECT_EQ(rList.GetFirst(), static_cast<oIDetourTileTriangleSource*>(pSecond));

    // The builder takes the map's grid from its layer: a tile over the map
    // gets one entry per generator, lifted by the map's position.
    oCDetourMeshTile oTile;
    oTile.SetTileCoordinates(0, 0);
    oGrid.m_oMesh.GetConfig().GetRecastConfig().tileSize = 32;
    oGrid.m_oMesh.SetLocalBounds(oCBox3(oCVec3(0, -1, 0), oCVec3(19.2f, 2, 19.2f)));
    ASSERT_TRUE(oGrid.m_oMesh.Rebuild());
    oTile.SetOwner(&oGrid.m_oMesh);
    oCDetourMeshTileTriangleBuilderDefault oBuilder(&oScene);
    {
        oSDetourTileSources oSources;
        oBuilder.CollectTileSources(oSDetourTileBuildInput::For(oGrid.m_oMesh, oTile), oSources);
        ASSERT_EQ(oSources.m_vEntries.Count(), 2u);
        const oSTriangleMesh* pMesh = oSources.m_vEntries[0].m_pMesh;
        ASSERT_NE(pMesh, nullptr);
        ASSERT_GT(pMesh->GetNbVertices(), 0u);
        EXPECT_FLOAT_EQ(pMesh->m_vVertices[0].m_v3Position.m_fY, 0.5f);
    }
    oTile.SetOwner(nullptr);

    // Leaving the scene takes both out; entering another puts them there.
    EXPECT_TRUE(oScene.UnregisterLevel(pLevel.get()));
    EXPECT_EQ(rList.GetCount(), 0u);
    EXPECT_EQ(pFirst->GetList(), nullptr);
    oCGameScene oOther;
    oCDetourSceneContext oOtherContext;
    oOther.AddContext(&oOtherContext);
    oOther.RegisterLevel(pLevel.get(), true);
    EXPECT_EQ(rList.GetCount(), 0u);
    EXPECT_EQ(oOtherContext.GetHeightMapGenerators().GetCount(), 2u);

    // A map destroyed while in a scene leaves its context's list empty.
    pLevel->RemoveObject(pMap);
    oDestroySerializable(pMap);
    EXPECT_EQ(oOtherContext.GetHeightMapGenerators().GetCount(), 0u);
    EXPECT_TRUE(oOther.UnregisterLevel(pLevel.get()));
    pLevel.reset();
    oOther.RemoveContext(&oOtherContext);
    oScene.RemoveContext(&oContext);
}
} // namespace oDetourHmGeneratorTest
