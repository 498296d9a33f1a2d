// The tiled-geometry generator base: how it cuts a grid into tiles, which
// tiles it rebuilds, limiter cuts, its two materials and their parameters,
// its stored revisions, ray tests and wireframe drawing.

#include "oHmTestGenerator.h"

#include "Common/Files/ObjectFileTestHelpers.h"
#include "Common/Files/oCDebugDrawFlagsMgr.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Threads/oThread.h"
#include "Engine/Render/Resources/Meshes/oCDecalGo.h"
#include "Engine/Render/Resources/Shaders/oCShaderParamSet.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Scene/oSTriangleMesh.h"
#include "Engine/Terrain/oCBasicHeightMapGo.h"
#include "Engine/Terrain/oCBasicHeightMapLimiterGo.h"
#include "Engine/Terrain/oCHmInputLayerByteColorChannel.h"
#include "Engine/Terrain/oCHmInputLayerHeight.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
struct oSTiledDeleter
{
    void operator()(oISerializable* a_p) const { oDestroySerializable(a_p); }
};
using oTiledMapPtr = std::unique_ptr<oCBasicHeightMapGo, oSTiledDeleter>;

// A map of a_uX x a_uZ points over a_fSize x a_fSize with a height layer
// of a_fHeight, and one tile generator reading it, its tile flag set.
oTiledMapPtr TiledMap(std::uint32_t a_uX, std::uint32_t a_uZ, float a_fSize, oCHmTestTileGenerator** a_ppOut,
                      float a_fHeight = 0.0f)
{
    oTiledMapPtr pMap(oTCreateSerializable<oCBasicHeightMapGo>());
    pMap->SetSize(oCVec2(a_fSize, a_fSize));
    auto* pLayer = oTCreateSerializable<oCHmInputLayerHeight>();
    pLayer->Reset(a_uX, a_uZ, a_fHeight);
    pMap->AddInputLayer(pLayer);
    auto* pGenerator = oTCreateSerializable<oCHmTestTileGenerator>();
    pGenerator->GetInputSelector().m_uLayer = 0;
    // Tile triangles stay readable after upload.
    pGenerator->m_bTileFlag = true;
    pMap->AddGenerator(pGenerator);
    *a_ppOut = pGenerator;
    return pMap;
}

oSHmGenerateFlags TiledFlags(bool a_bAll, bool a_bMaterials)
{
    oSHmGenerateFlags o;
    o.bAllTiles = a_bAll;
    o.bMaterials = a_bMaterials;
    return o;
}

std::uint32_t TiledTriangles(const oSHmGeneratorTile& a_rTile)
{
    const oCMeshBuffer* p = a_rTile.m_pMeshBuffer.Get();
    return p && !p->m_oParts.m_vpMeshes.IsEmpty() ? p->m_oParts.m_vpMeshes[0]->GetNbTriangles() : 0;
}

class oCTiledLineCounter : public oIDebugDrawer
{
public:
    void DrawLine(const oCVec3& a_v3From, const oCVec3&, const oCColor&, float) override
    {
        ++m_uLines;
        m_fMaxX = a_v3From.m_fX > m_fMaxX ? a_v3From.m_fX : m_fMaxX;
    }
    void DrawLineStrip(const oCVec3*, uint32_t, const oCColor&, float) override {}
    void DrawSphere(const oCVec3&, float, const oCColor&) override {}
    std::uint32_t m_uLines = 0;
    float m_fMaxX = -1e30f;
};
} // namespace

TEST(oIHmGeneratorTiledGeometry, TilesShareBordersAndTheLastReachTheLastPoint)
{
    struct oSCase
    {
        std::uint32_t m_uPointsX, m_uPointsZ, m_uAsked, m_uSide;
        std::uint32_t m_uFirstCount, m_uLastX0, m_uLastCount;
    };
    // 512: tiles of 65 points, the last column 448..511. 100: the last
    // column 84..99 (points 96..99 were in no tile). Grids too small for
    // the asked tiles take fewer, each of two points at least.
    const oSCase aCases[] = {
        {512, 512, 8, 8, 65, 448, 64}, {100, 100, 8, 8, 13, 84, 16}, {8, 8, 8, 7, 2, 6, 2},
        {9, 30, 8, 8, 2, 7, 2},        {3, 3, 8, 2, 2, 1, 2},        {2, 2, 8, 1, 2, 0, 2},
        {1, 5, 8, 1, 1, 0, 1},         {64, 64, 0, 1, 64, 0, 64},    {4096, 4096, 1000, 256, 17, 4080, 16},
    };
    for (const oSCase& r : aCases)
    {
        oCHmTestTileGenerator* pGenerator = nullptr;
        auto pMap = TiledMap(r.m_uPointsX, r.m_uPointsZ, float(r.m_uPointsX), &pGenerator);
        pGenerator->m_uTilesPerSide = r.m_uAsked;
        pGenerator->Generate(TiledFlags(true, false));
        const std::string sCase = std::to_string(r.m_uPointsX) + "x" + std::to_string(r.m_uPointsZ);
        ASSERT_EQ(pGenerator->GetBuiltTilesPerSide(), r.m_uSide) << sCase;
        const oCTVector<oSHmGeneratorTile>& rTiles = pGenerator->GetTiles();
        ASSERT_EQ(rTiles.Count(), r.m_uSide * r.m_uSide) << sCase;
        EXPECT_EQ(rTiles[0].m_uX0, 0u) << sCase;
        EXPECT_EQ(rTiles[0].m_uCountX, r.m_uFirstCount) << sCase;
        const oSHmGeneratorTile& rLast = rTiles[r.m_uSide - 1];
        EXPECT_EQ(rLast.m_uX0, r.m_uLastX0) << sCase;
        EXPECT_EQ(rLast.m_uCountX, r.m_uLastCount) << sCase;
        // Every row and column ends on the grid's last point, and tiles
        // meet where the next one starts.
        for (std::uint32_t k = 0; k < rTiles.Count(); ++k)
        {
            const oSHmGeneratorTile& t = rTiles[k];
            const std::uint32_t c = k % r.m_uSide, w = k / r.m_uSide;
            if (c + 1 == r.m_uSide)
                EXPECT_EQ(t.m_uX0 + t.m_uCountX, r.m_uPointsX) << sCase << " tile " << k;
            else
                EXPECT_EQ(t.m_uX0 + t.m_uCountX - 1, rTiles[k + 1].m_uX0) << sCase << " tile " << k;
            if (w + 1 == r.m_uSide)
                EXPECT_EQ(t.m_uZ0 + t.m_uCountZ, r.m_uPointsZ) << sCase << " tile " << k;
            EXPECT_EQ(t.m_fPosX, float(t.m_uX0)) << sCase;
            EXPECT_EQ(t.m_fSizeX, float(t.m_uCountX)) << sCase;
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(&t) % 16, 0u);
            if (r.m_uPointsX >= 2 && r.m_uPointsZ >= 2)
                EXPECT_EQ(TiledTriangles(t), (t.m_uCountX - 1) * (t.m_uCountZ - 1) * 2) << sCase << " tile " << k;
        }
        if (r.m_uPointsX == 100)
        {
            // The last point's cell is drawn: a vertex stands at X 99.
            const oSTriangleMesh& rMesh = *rLast.m_pMeshBuffer->m_oParts.m_vpMeshes[0];
            EXPECT_EQ(rMesh.m_vVertices[rMesh.GetNbVertices() - 1].m_v3Position.m_fX, 99.0f);
        }
    }
}

TEST(oIHmGeneratorTiledGeometry, OnlyTilesAPaintedRegionMeetsAreRebuilt)
{
    oCHmTestTileGenerator* pGenerator = nullptr;
    auto pMap = TiledMap(64, 64, 64.0f, &pGenerator);
    pMap->RebuildAll(TiledFlags(false, true));
    // First generation: every tile (all dirty).
    ASSERT_EQ(pGenerator->m_vuBuilds.size(), 64u);
    for (std::uint32_t u : pGenerator->m_vuBuilds)
        EXPECT_EQ(u, 1u);
    EXPECT_EQ(pGenerator->m_uAddParams, 1u);
    // Nothing dirty: nothing rebuilt; all tiles: every one.
    pGenerator->Generate(TiledFlags(false, false));
    EXPECT_EQ(pGenerator->m_vuBuilds[0], 1u);
    pGenerator->Generate(TiledFlags(true, false));
    EXPECT_EQ(pGenerator->m_vuBuilds[63], 2u);
    // Points 20..21 x 20..21 lie in tile column 2 (16..24) and row 2, and
    // the one-point widening stays inside it; widened by one point, column
    // 2 reaches 25, which column 3 (24..32) holds too, and not 26.
    struct oSCase
    {
        oSHmPointRect m_oPaint;
        std::vector<std::uint32_t> m_vuTiles;
    };
    const oSCase aCases[] = {
        {{20, 20, 2, 2}, {18}},
        {{25, 20, 1, 1}, {18, 19}},
        {{26, 20, 1, 1}, {19}},
        {{0, 0, 1, 1}, {0}},
        {{63, 63, 1, 1}, {63}},
    };
    for (const oSCase& r : aCases)
    {
        const std::vector<std::uint32_t> vBefore = pGenerator->m_vuBuilds;
        pMap->GetInputLayers()[0]->ClearDirty();
        pMap->GetInputLayers()[0]->MarkDirtyPoints(r.m_oPaint);
        pGenerator->Generate(TiledFlags(false, false));
        std::vector<std::uint32_t> vRebuilt;
        for (std::uint32_t k = 0; k < 64; ++k)
            if (pGenerator->m_vuBuilds[k] != vBefore[k])
                vRebuilt.push_back(k);
        EXPECT_EQ(vRebuilt, r.m_vuTiles) << r.m_oPaint.m_iX << "," << r.m_oPaint.m_iY;
    }
    // The grid stays while the tiles per side do; another count rebuilds it.
    const oSHmGeneratorTile* pFirst = &pGenerator->GetTiles()[0];
    pGenerator->Generate(TiledFlags(false, false));
    EXPECT_EQ(&pGenerator->GetTiles()[0], pFirst);
    pGenerator->m_uTilesPerSide = 4;
    pGenerator->m_vuBuilds.clear();
    pGenerator->Generate(TiledFlags(true, false));
    EXPECT_EQ(pGenerator->GetBuiltTilesPerSide(), 4u);
    EXPECT_EQ(pGenerator->GetTiles()[15].m_uCountX, 16u);
    pGenerator->Clear();
    EXPECT_EQ(pGenerator->GetTiles().Count(), 0u);
    EXPECT_EQ(pGenerator->GetBuiltTilesPerSide(), 0u);
}

TEST(oIHmGeneratorTiledGeometry, WithoutAHeightLayerTheGridIsBuiltButStaysEmpty)
{
    oCHmTestTileGenerator* pGenerator = nullptr;
    auto pMap = TiledMap(16, 16, 16.0f, &pGenerator);
    for (std::uint32_t uLayer : {1u, oCHmInputLayerSelector::None})
    {
        pGenerator->GetInputSelector().m_uLayer = uLayer;
        pGenerator->Clear();
        pGenerator->m_vuBuilds.clear();
        pGenerator->Generate(TiledFlags(true, true));
        // No layer: the map's own grid, which a layered map does not keep.
        EXPECT_EQ(pGenerator->GetTiles().Count(), 1u) << uLayer;
        EXPECT_TRUE(pGenerator->m_vuBuilds.empty()) << uLayer;
        EXPECT_EQ(TiledTriangles(pGenerator->GetTiles()[0]), 0u);
    }
    // A byte layer at 1 is not a height layer either.
    auto* pBytes = oTCreateSerializable<oCHmInputLayerByteColorChannel>();
    pBytes->Reset(16, 16);
    pMap->AddInputLayer(pBytes);
    pGenerator->GetInputSelector().m_uLayer = 1;
    pGenerator->Generate(TiledFlags(true, false));
    EXPECT_TRUE(pGenerator->m_vuBuilds.empty());
}

TEST(oIHmGeneratorTiledGeometry, LimitersCutWholeTilesOutAndLetThemBack)
{
    oCGameScene oScene;
    auto pLevel = std::make_unique<oCGameLevel>();
    oCHmTestTileGenerator* pGenerator = nullptr;
    oCBasicHeightMapGo* pMap = TiledMap(64, 64, 64.0f, &pGenerator).release();
    pMap->SetPosition(oCVec3(100.0f, 5.0f, 200.0f));
    auto* pLimiter = oTCreateSerializable<oCBasicHeightMapLimiterGo>();
    // Tile 0 spans 100..109 x 200..209; the limiter 10 x 3 x 10 around
    // (104.5, 0, 204.5) holds it, tile 1 (108..117) is only partly inside.
    pLimiter->SetPosition(oCVec3(104.5f, 0.0f, 204.5f));
    pLevel->AddObject(pMap);
    pLevel->AddObject(pLimiter);
    oScene.RegisterLevel(pLevel.get(), true);
    ASSERT_EQ(pGenerator->GetTiles().Count(), 64u);
    // Tile flag set: buffers keep their triangles after upload.
    EXPECT_EQ(pGenerator->GetTiles()[3].m_pMeshBuffer->m_uLoadFlags & 0x21u, 0x01u);
    const oSHmGeneratorTile& rCut = pGenerator->GetTiles()[0];
    const oSHmGeneratorTile& rKept = pGenerator->GetTiles()[1];
    EXPECT_FALSE(rCut.m_oNode.IsEnabled());
    EXPECT_EQ(pGenerator->m_vuBuilds[0], 0u);
    EXPECT_EQ(TiledTriangles(rCut), 0u);
    EXPECT_TRUE(rKept.m_oNode.IsEnabled());
    EXPECT_EQ(rKept.m_oNode.GetParent(), &oScene.GetSceneGraph().GetRoot());
    EXPECT_EQ(rKept.m_oNode.GetTranslation(), oCVec3(100.0f, 5.0f, 200.0f));
    EXPECT_EQ(TiledTriangles(rKept), 8u * 8u * 2u);
    // Moved away, the tile comes back with the next full rebuild.
    pLimiter->SetPosition(oCVec3(-500.0f, 0.0f, 0.0f));
    pGenerator->Generate(TiledFlags(true, false));
    EXPECT_TRUE(rCut.m_oNode.IsEnabled());
    EXPECT_EQ(TiledTriangles(rCut), 8u * 8u * 2u);
    // Hidden with the map, shown again; moved with it.
    pMap->SetVisible(false);
    EXPECT_FALSE(rKept.m_oNode.IsEnabled());
    pGenerator->Generate(TiledFlags(true, false));
    EXPECT_FALSE(rKept.m_oNode.IsEnabled()) << "a rebuild does not show a hidden map";
    pMap->SetVisible(true);
    EXPECT_TRUE(rKept.m_oNode.IsEnabled());
    pMap->SetPosition(oCVec3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(rKept.m_oNode.GetTranslation(), oCVec3(0.0f, 0.0f, 0.0f));
    // Without the tile flag they drop them once uploaded.
    pGenerator->m_bTileFlag = false;
    pGenerator->m_uTilesPerSide = 2;
    pGenerator->Generate(TiledFlags(true, false));
    EXPECT_EQ(pGenerator->GetTiles()[3].m_pMeshBuffer->m_uLoadFlags & 0x21u, 0x21u);
    EXPECT_TRUE(oScene.UnregisterLevel(pLevel.get()));
    EXPECT_EQ(pGenerator->GetTiles().Count(), 0u);
    EXPECT_EQ(oScene.GetSceneGraph().GetRoot().GetChildren().m_uCount, 0u);
}

namespace
{
class TiledMaterials : public ::testing::Test
{
protected:
    void SetUp() override
    {
        oSetMainThreadId(oGetCurrentThreadId());
        oSResourceManager::Get().Start();
    }
    void TearDown() override { oCMaterial::GetLibrary().ReleaseAll(); }
};
} // namespace

TEST_F(TiledMaterials, SplitLimitsPickTheSecondCopyAndParametersFollowThePlacement)
{
    oCHmTestTileGenerator* pGenerator = nullptr;
    auto pMap = TiledMap(512, 512, 512.0f, &pGenerator);
    pMap->SetPosition(oCVec3(10.0f, 0.0f, 20.0f));
    pGenerator->m_rMaterial.Set(oSStringRef("Levels"), oSStringRef("TestHeightMap/first.mat.ot"));
    pGenerator->m_rSecondMaterial.Set(oSStringRef("Levels"), oSStringRef("TestHeightMap/second.mat.ot"));
    pGenerator->m_rMaterial.Resolve();
    ASSERT_NE(pGenerator->m_rMaterial.GetResource(), nullptr);
    pGenerator->m_rMaterial.GetResource()->m_oParams.AddVec2Param(oCHashId("u_flooroffset"));
    pGenerator->m_rMaterial.GetResource()->m_oParams.AddVec2Param(oCHashId("u_floorscale"));

    struct oSCase
    {
        float m_fLimitX, m_fLimitZ;
        std::uint32_t m_uSecondTiles;
    };
    // Default limits: every tile on the first copy. X 100: columns whose
    // centre is below 100 (32.5 and 96.5), 2 x 8 tiles. Z 40: row 0.
    const oSCase aCases[] = {
        {oIHmGeneratorTiledGeometry::NoSplitLimit, oIHmGeneratorTiledGeometry::NoSplitLimit, 0},
        {100.0f, oIHmGeneratorTiledGeometry::NoSplitLimit, 16},
        {oIHmGeneratorTiledGeometry::NoSplitLimit, 40.0f, 8},
        {100.0f, 40.0f, 22},
    };
    for (const oSCase& r : aCases)
    {
        pGenerator->m_fSplitLimitX = r.m_fLimitX;
        pGenerator->m_fSplitLimitZ = r.m_fLimitZ;
        pGenerator->Clear();
        pGenerator->Generate(TiledFlags(false, true));
        oCMaterial* pFirst = pGenerator->GetMaterialInstance();
        oCMaterial* pSecond = pGenerator->GetSecondMaterialInstance();
        ASSERT_NE(pFirst, nullptr);
        ASSERT_NE(pSecond, nullptr);
        EXPECT_NE(pFirst, pGenerator->m_rMaterial.GetResource()) << "a copy";
        std::uint32_t uSecond = 0;
        for (const oSHmGeneratorTile& rTile : pGenerator->GetTiles())
        {
            const oCMaterial* pDrawn = rTile.m_pMesh->m_pMaterial.Get();
            EXPECT_TRUE(pDrawn == pFirst || pDrawn == pSecond);
            uSecond += pDrawn == pSecond ? 1 : 0;
        }
        EXPECT_EQ(uSecond, r.m_uSecondTiles) << r.m_fLimitX << " " << r.m_fLimitZ;
    }
    // The copy carries the placement; a move updates it.
    oCMaterial* pFirst = pGenerator->GetMaterialInstance();
    auto Param = [&](const char* a_pName) {
        auto* p = static_cast<oCVec2ShaderParam*>(pFirst->m_oParams.FindParam(oCHashId(a_pName)));
        return p ? p->GetValue() : oCVec2(-1.0f, -1.0f);
    };
    EXPECT_EQ(Param("u_flooroffset"), oCVec2(-10.0f, -20.0f));
    EXPECT_EQ(Param("u_floorscale"), oCVec2(1.0f / 512.0f, 1.0f / 512.0f));
    pMap->SetPosition(oCVec3(-3.0f, 7.0f, 4.0f));
    EXPECT_EQ(Param("u_flooroffset"), oCVec2(3.0f, -4.0f));
    EXPECT_EQ(pGenerator->GetTiles()[5].m_oNode.GetTranslation(), oCVec3(-3.0f, 7.0f, 4.0f));
    // Materials again on kept tiles: they draw the new copies.
    pGenerator->Generate(TiledFlags(false, true));
    EXPECT_NE(pGenerator->GetMaterialInstance(), nullptr);
    EXPECT_EQ(pGenerator->GetTiles()[63].m_pMesh->m_pMaterial.Get(), pGenerator->GetMaterialInstance());
    // An empty reference: both copies go, tiles draw none.
    pGenerator->m_rMaterial = oCTResourceRef<oCMaterial>();
    pGenerator->Generate(TiledFlags(false, true));
    EXPECT_EQ(pGenerator->GetMaterialInstance(), nullptr);
    EXPECT_EQ(pGenerator->GetSecondMaterialInstance(), nullptr);
    EXPECT_EQ(pGenerator->GetTiles()[0].m_pMesh->m_pMaterial.Get(), nullptr);
    pGenerator->Clear();
}

TEST(oIHmGeneratorTiledGeometry, StoredRevisionsKeepTheirFields)
{
    oCHmTestTileGenerator oGenerator;
    oGenerator.m_bTileFlag = true;
    oGenerator.m_fSplitLimitX = 100.0f;
    oGenerator.m_rMaterial.Set(oSStringRef("Levels"), oSStringRef("TestHeightMap/terrain.mat.ot"));
    oGenerator.SetDisplayName(oCString("Tiles"));
    const std::string s3 = oSaveText(&oGenerator);
    oCHmTestTileGenerator oBack;
    ASSERT_TRUE(oLoadTextBothForms(s3, &oBack)) << s3;
    EXPECT_TRUE(oBack.m_bTileFlag);
    EXPECT_EQ(oBack.m_fSplitLimitX, 100.0f);
    EXPECT_EQ(oBack.m_fSplitLimitZ, oIHmGeneratorTiledGeometry::NoSplitLimit);
    EXPECT_EQ(oSaveText(&oBack), s3);

    const std::string sTiled = "oIHmGeneratorTiledGeometry[284640965](1.3)";
    ASSERT_NE(s3.find(sTiled), std::string::npos) << s3;
    // Revision 2 keeps the flag but has no second material or limits;
    // revision 1 reads the flag and drops it; revision 0 has none.
    const std::size_t uFlag = s3.find("b|(null)=1", s3.find("terrain.mat.ot"));
    ASSERT_NE(uFlag, std::string::npos) << s3;
    const std::size_t uEnd = s3.find("}", uFlag);
    std::string s2 = oReplaceFirst(s3, sTiled, "oIHmGeneratorTiledGeometry[284640965](1.2)");
    const std::size_t uAfterFlag2 = s2.find("\n", s2.find("b|(null)=1", s2.find("terrain.mat.ot"))) + 1;
    s2.erase(uAfterFlag2, s2.find("}", uAfterFlag2) - uAfterFlag2);
    struct oSCase
    {
        std::string m_sText;
        bool m_bFlag;
    };
    std::string s1 = oReplaceFirst(s2, "[284640965](1.2)", "[284640965](1.1)");
    std::string s0 = oReplaceFirst(s1, "[284640965](1.1)", "[284640965](1.0)");
    s0.erase(s0.find("b|(null)=1", s0.find("terrain.mat.ot")), std::string("b|(null)=1\n").size());
    (void)uEnd;
    for (const oSCase& r : {oSCase{s2, true}, oSCase{s1, false}, oSCase{s0, false}})
    {
        oCHmTestTileGenerator oOld;
        oOld.m_fSplitLimitX = 5.0f;
        ASSERT_TRUE(oLoadTextBothForms(r.m_sText, &oOld)) << r.m_sText;
        EXPECT_EQ(oOld.m_bTileFlag, r.m_bFlag) << r.m_sText;
        EXPECT_EQ(oOld.m_fSplitLimitX, 5.0f) << "not stored before 1.3";
        EXPECT_FALSE(oOld.m_rMaterial.IsEmpty());
    }
    // A cut-short object fails.
    oCHmTestTileGenerator oShort;
    EXPECT_FALSE(oLoadText(s3.substr(0, s3.find("f|(null)=100")) + "}\n}\n", &oShort));
}

TEST(oIHmGeneratorTiledGeometry, RayTestsHitTheNearestTileAndDrawWireframes)
{
    oCHmTestTileGenerator* pGenerator = nullptr;
    auto pMap = TiledMap(17, 17, 16.0f * 17.0f / 16.0f, &pGenerator, 2.0f);
    pMap->SetPosition(oCVec3(100.0f, 10.0f, 0.0f));
    oCVec3 v3Hit;
    oCBox3 oBounds;
    // No tiles yet: no hit.
    EXPECT_EQ(pGenerator->RayTest(oCVec3(105.0f, 50.0f, 5.0f), oCVec3(105.0f, -50.0f, 5.0f), v3Hit, oBounds), 0u);
    pGenerator->Generate(TiledFlags(true, false));
    ASSERT_EQ(pGenerator->RayTest(oCVec3(105.5f, 50.0f, 5.5f), oCVec3(105.5f, -50.0f, 5.5f), v3Hit, oBounds), 1u);
    EXPECT_NEAR(v3Hit.m_fY, 12.0f, 1e-4f);
    EXPECT_NEAR(v3Hit.m_fX, 105.5f, 1e-4f);
    EXPECT_EQ(oBounds.m_v3Min, oCVec3(100.0f, 12.0f, 0.0f));
    EXPECT_EQ(oBounds.m_v3Max, oCVec3(117.0f, 12.0f, 17.0f));
    // Along the surface from far away: the nearest hit wins (from below).
    ASSERT_EQ(pGenerator->RayTest(oCVec3(116.5f, -20.0f, 16.5f), oCVec3(100.5f, 40.0f, 0.5f), v3Hit, oBounds), 1u);
    EXPECT_NEAR(v3Hit.m_fY, 12.0f, 1e-3f);
    EXPECT_NEAR(v3Hit.m_fX, 116.5f - 16.0f * 32.0f / 60.0f, 1e-3f);
    // Past the map, or stopping above it: no hit.
    EXPECT_EQ(pGenerator->RayTest(oCVec3(90.0f, 50.0f, 5.0f), oCVec3(90.0f, -50.0f, 5.0f), v3Hit, oBounds), 0u);
    EXPECT_EQ(pGenerator->RayTest(oCVec3(105.0f, 50.0f, 5.0f), oCVec3(105.0f, 13.0f, 5.0f), v3Hit, oBounds), 0u);
    // Through the height map, which asks its generators.
    EXPECT_TRUE(pMap->RayTest(oCVec3(101.0f, 50.0f, 1.0f), oCVec3(101.0f, -50.0f, 1.0f), v3Hit, oBounds));

    // Wireframe: only with a debug byte and the "Mesh Wireframe" flag; three
    // lines a triangle, placed at the map.
    oCTiledLineCounter oDrawer;
    oSDebugDrawContext oOptions;
    pGenerator->DebugDraw(oDrawer, oOptions);
    EXPECT_EQ(oDrawer.m_uLines, 0u);
    oOptions.m_u8Selected = 1;
    {
        oCDebugDrawFlagsMgr oFlags;
        oFlags.RegisterFlag(oCDecalGo::WireframeDebugFlagId, "Mesh Wireframe", "Editor").m_bActive = true;
        pGenerator->DebugDraw(oDrawer, oOptions);
    }
    EXPECT_EQ(oDrawer.m_uLines, 16u * 16u * 2u * 3u);
    EXPECT_EQ(oDrawer.m_fMaxX, 116.0f);
}
