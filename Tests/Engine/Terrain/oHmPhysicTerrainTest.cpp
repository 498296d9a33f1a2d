// The terrain's collision generators: one height field, or a static
// triangle-mesh body per tile, in the scene's physics world.

#include "Common/Files/ObjectFileTestHelpers.h"
#include "Kernel/Diagnostics/ConsoleCaptureTestHelpers.h"
#include "Engine/Physics/oCBulletPhysicTerrain.h"
#include "Engine/Physics/oCBulletWorld.h"
#include "Engine/Physics/oIPhysicObject.h"
#include "Engine/Physics/oPhysicLimits.h"
#include "Engine/Scene/oSTriangleMesh.h"
#include "Engine/Terrain/oCBasicHeightMapGo.h"
#include "Engine/Terrain/oCBasicHeightMapLimiterGo.h"
#include "Engine/Terrain/oCHmGeneratorPhysicTerrain.h"
#include "Engine/Terrain/oCHmInputLayerHeight.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
// A scene with a Bullet world and one level holding a height map of
// a_uX x a_uZ points over a_fSize x a_fSize, heights from the function,
// and the generator (registered with the level).
struct oSPhysicMapScene
{
    // Members are destroyed in reverse order, so the world, declared first, outlives the scene and
    // the level that use it.
    oCBulletWorld m_oWorld;
    oCGameScene m_oScene;
    std::unique_ptr<oCGameLevel> m_pLevel = std::make_unique<oCGameLevel>();
    // Map and layer are kept as plain pointers for the tests to reach them. This struct itself
    // frees only the level.
    oCBasicHeightMapGo* m_pMap = nullptr;
    oCHmInputLayerHeight* m_pLayer = nullptr;
    bool m_bRegistered = false;

    oSPhysicMapScene(std::uint32_t a_uX, std::uint32_t a_uZ, float a_fSize,
                     const std::function<float(std::uint32_t, std::uint32_t)>& a_fHeight, oIHmGenerator* a_pGenerator,
                     const oCVec3& a_v3Position = oCVec3())
    {
        // The world is in place before the level is registered, because registration is when the
        // generators build their bodies.
        m_oScene.m_pPhysicWorld = &m_oWorld;
        m_pMap = oTCreateSerializable<oCBasicHeightMapGo>();
        m_pMap->SetSize(oCVec2(a_fSize, a_fSize));
        m_pMap->SetPosition(a_v3Position);
        m_pLayer = oTCreateSerializable<oCHmInputLayerHeight>();
        m_pLayer->Reset(a_uX, a_uZ, 0.0f);
        // Heights are stored row by row, so point (x, z) is entry z * a_uX + x. The tests index
        // EditHeights by the same rule.
        for (std::uint32_t z = 0; z < a_uZ; ++z)
            for (std::uint32_t x = 0; x < a_uX; ++x)
                m_pLayer->EditHeights()[z * a_uX + x] = a_fHeight(x, z);
        m_pMap->AddInputLayer(m_pLayer);
        // Index 0 is the layer added just above, the only one the map has.
        a_pGenerator->GetInputSelector().m_uLayer = 0;
        m_pMap->AddGenerator(a_pGenerator);
        m_pLevel->AddObject(m_pMap);
    }
    // Registration is a separate step so that a test can first add a limiter, spoil a height, name
    // the map or start capturing the console, and have the first build see it.
    void Register()
    {
        m_oScene.RegisterLevel(m_pLevel.get(), true);
        m_bRegistered = true;
    }
    ~oSPhysicMapScene()
    {
        // The level leaves while the scene still points to the world, so that its bodies can be
        // taken out. Only then is the level freed and the pointer cleared. Tests that unregister
        // the level themselves clear the flag, or this would run a second time.
        if (m_bRegistered)
            EXPECT_TRUE(m_oScene.UnregisterLevel(m_pLevel.get()));
        m_pLevel.reset();
        m_oScene.m_pPhysicWorld = nullptr;
    }
    // The nearest hit of a vertical ray down through (x, z): its height,
    // or NaN.
    float HeightAt(float a_fX, float a_fZ)
    {
        struct oSHit
        {
            // Hit fractions lie between 0 and 1, so a start of 2 doubles as the sign that nothing
            // was hit.
            float m_fBest = 2.0f;
            static void On(oIPhysicObject*, const oCVec3&, float a_fFraction, void* a_p)
            {
                auto* p = static_cast<oSHit*>(a_p);
                // The ray may report several hits in any order. Keeping the smallest fraction
                // gives the one nearest to the top.
                p->m_fBest = std::fmin(p->m_fBest, a_fFraction);
            }
        } oHit;
        m_oWorld.RayTest(oPhysicFilterAll, oCVec3(a_fX, 1000.0f, a_fZ), oCVec3(a_fX, -1000.0f, a_fZ), &oSHit::On,
                         &oHit, false);
        // The ray falls 2000 units from height 1000, so a fraction of 0.4975 is 1000 - 995 =
        // height 5.
        return oHit.m_fBest <= 1.0f ? 1000.0f - 2000.0f * oHit.m_fBest : std::nanf("");
    }
};

oSHmGenerateFlags PhysicFlags(bool a_bAll)
{
    // With bAllTiles false, a run is expected to rebuild only the tiles that need it. With true it
    // builds all of them again.
    oSHmGenerateFlags o;
    o.bAllTiles = a_bAll;
    return o;
}

oCPhysicFilter PhysicAll()
{
    // All bits are set in both words, so filtering does not keep the bodies from the rays of
    // HeightAt.
    return oCPhysicFilter(oPhysicFilterAllBits, oPhysicFilterAllBits);
}
} // namespace

TEST(oCHmGeneratorPhysicTerrain, StepOneHandsTheGridCentredOnItsPoints)
{
    auto* p = oTCreateSerializable<oCHmGeneratorPhysicTerrain>();
    p->m_oFilter = PhysicAll();
    p->m_oUserFlags.Set(3, true);
    // 9 x 9 points over 18 units: spacing 2; heights 1 + x / 4.
    oSPhysicMapScene o(9, 9, 18.0f, [](std::uint32_t x, std::uint32_t) { return 1.0f + 0.25f * float(x); }, p,
                       oCVec3(100.0f, 5.0f, -50.0f));
    o.Register();
    oIPhysicTerrain* pTerrain = p->GetTerrain();
    ASSERT_NE(pTerrain, nullptr);
    std::uint32_t w = 0, l = 0;
    pTerrain->GetGridSize(w, l);
    EXPECT_EQ(w, 9u);
    EXPECT_EQ(l, 9u);
    float fX = 0.0f, fZ = 0.0f;
    pTerrain->GetHorizontalScale(fX, fZ);
    EXPECT_EQ(fX, 2.0f);
    EXPECT_EQ(fZ, 2.0f);
    oCMatrix4 m4;
    // Nine points at spacing 2 reach from 0 to 16, not to 18, so their centre is 8. Added to the
    // map's place this gives 100 + 8 and -50 + 8, and the height is 5 + 2.
    pTerrain->GetTransform(m4);
    // Size / 2 - spacing / 2 = 8, the middle of the range 1..3 = 2.
    EXPECT_EQ(m4.GetTranslation(), oCVec3(108.0f, 7.0f, -42.0f));
    EXPECT_TRUE(pTerrain->IsEnabled());
    EXPECT_EQ(pTerrain->m_pUserObject, o.m_pMap);
    // User flag 3 arrives as bit 3 of the word, 1 << 3 = 8.
    EXPECT_EQ(pTerrain->m_uUserWord, 8u);
    // Rays meet it where the grid is: point (2, 5) at world (104, -40).
    EXPECT_NEAR(o.HeightAt(104.0f, -40.0f), 5.0f + 1.5f, 1e-3f);
    // World (115, -35) is 15 units into the map on both axes, column 7.5 at spacing 2, so this
    // checks a height between points: 1 + 0.25 * 7.5 above the map's 5.
    EXPECT_NEAR(o.HeightAt(115.0f, -35.0f), 5.0f + 1.0f + 0.25f * 7.5f, 1e-3f);
    // Moved with the map; cleared when the level leaves.
    o.m_pMap->SetPosition(oCVec3(0.0f, 0.0f, 0.0f));
    // The pointer taken before the move is used again, so the body has to be moved in place and
    // not replaced by a new one.
    pTerrain->GetTransform(m4);
    EXPECT_EQ(m4.GetTranslation(), oCVec3(8.0f, 2.0f, 8.0f));
    EXPECT_TRUE(o.m_oScene.UnregisterLevel(o.m_pLevel.get()));
    // The level has already left, so the destructor must not unregister it again.
    o.m_bRegistered = false;
    EXPECT_EQ(p->GetTerrain(), nullptr);
}

TEST(oCHmGeneratorPhysicTerrain, DownSampledHeightsTakeTheHighestOfTheirWholeBlock)
{
    struct oSCase
    {
        std::uint32_t m_uPoints, m_uStep;
        bool m_bMaximum;
        std::uint32_t m_uPeakX, m_uPeakZ;
        // Only whole blocks give a body point: 513 div 2 = 256 leaves the last row and column out,
        // and 64 div 4 is 16. A step of 0 counts as 1 and keeps all 9 points.
        std::uint32_t m_uBodyPoints;
        float m_fCell00;
    };
    // A single peak of 9 in block (0, 0); offsets past s - s div 2 - 1
    // were once never read, so the peak sank to the block's first point.
    const oSCase aCases[] = {
        {513, 2, true, 1, 1, 256, 9.0f},  {513, 2, false, 1, 1, 256, 0.0f}, {513, 2, true, 0, 0, 256, 9.0f},
        {64, 4, true, 3, 3, 16, 9.0f},    {64, 4, true, 3, 0, 16, 9.0f},    {64, 4, true, 1, 2, 16, 9.0f},
        {64, 4, false, 3, 3, 16, 0.0f},   {9, 0, true, 1, 1, 9, 0.0f},      {9, 1, true, 0, 0, 9, 9.0f},
    };
    for (const oSCase& r : aCases)
    {
        auto* p = oTCreateSerializable<oCHmGeneratorPhysicTerrain>();
        p->m_uStep = r.m_uStep;
        p->m_bUseMaximum = r.m_bMaximum;
        const std::uint32_t uPX = r.m_uPeakX, uPZ = r.m_uPeakZ;
        // The map is as many units wide as it has points, so the spacing is 1 and the body's scale
        // checked below equals the step itself.
        oSPhysicMapScene o(r.m_uPoints, r.m_uPoints, float(r.m_uPoints),
                           [uPX, uPZ](std::uint32_t x, std::uint32_t z) { return x == uPX && z == uPZ ? 9.0f : 0.0f; },
                           p);
        o.Register();
        const std::string sCase = std::to_string(r.m_uPoints) + " step " + std::to_string(r.m_uStep) + " peak " +
                                  std::to_string(uPX) + "," + std::to_string(uPZ);
        ASSERT_NE(p->GetTerrain(), nullptr) << sCase;
        EXPECT_EQ(p->GetBodyCountX(), r.m_uBodyPoints) << sCase;
        ASSERT_EQ(p->GetBodyHeights().Count(), r.m_uBodyPoints * r.m_uBodyPoints) << sCase;
        // With the maximum on, a peak anywhere in the first block raises its value to 9. With it
        // off, only the block's first point counts, so a peak at (1, 1) or (3, 3) leaves 0.
        EXPECT_EQ(p->GetBodyHeights()[0], r.m_fCell00) << sCase;
        // The neighbouring block must stay at 0. A 9 there would mean that the blocks overlap and
        // the peak has been widened.
        if (r.m_uStep > 1)
            EXPECT_EQ(p->GetBodyHeights()[1], 0.0f) << sCase;
        float fX = 0.0f, fZ = 0.0f;
        p->GetTerrain()->GetHorizontalScale(fX, fZ);
        EXPECT_EQ(fX, float(r.m_uStep > 1 ? r.m_uStep : 1)) << sCase;
    }
}

TEST(oCHmGeneratorPhysicTerrain, GridsTooSmallForACellMakeNoBody)
{
    // A cell needs two points on each axis. Nine points at step 5 or 9 leave one, and at step 1000
    // none.
    for (std::uint32_t uStep : {5u, 9u, 1000u})
    {
        auto* p = oTCreateSerializable<oCHmGeneratorPhysicTerrain>();
        p->m_uStep = uStep;
        oSPhysicMapScene o(9, 9, 9.0f, [](std::uint32_t, std::uint32_t) { return 1.0f; }, p);
        o.Register();
        EXPECT_EQ(p->GetTerrain(), nullptr) << uStep;
    }
    // Non-finite heights are refused by the world: no body, no fault.
    auto* p = oTCreateSerializable<oCHmGeneratorPhysicTerrain>();
    // The whole of column 4 is NaN. A single height field covers the map, so one bad column costs
    // the entire body, unlike the tiled generator, which loses only the tile concerned.
    oSPhysicMapScene o(9, 9, 9.0f, [](std::uint32_t x, std::uint32_t) { return x == 4 ? std::nanf("") : 1.0f; }, p);
    o.Register();
    EXPECT_EQ(p->GetTerrain(), nullptr);
}

TEST(oCHmGeneratorTiledPhysicTerrainMesh, TilesShareBordersWithoutHolesAndAreBounded)
{
    struct oSCase
    {
        std::uint32_t m_uX, m_uZ, m_uSide;
    };
    // One tile for each full 64 points gives 512 -> 8 and 200 -> 3, with at least one tile and at
    // most 256. The short side limits it too: 1000 x 3 has only two cells across, so more than two
    // tiles would leave some without a cell.
    for (const oSCase& r : {oSCase{512, 512, 8}, oSCase{200, 200, 3}, oSCase{63, 63, 1}, oSCase{1000, 1, 1},
                            oSCase{1000, 2, 1}, oSCase{1000, 3, 2}, oSCase{100000, 100000, 256}})
        EXPECT_EQ(oCHmGeneratorTiledPhysicTerrainMesh::TilesPerSide(r.m_uX, r.m_uZ), r.m_uSide) << r.m_uX;
    struct oSSpan
    {
        std::uint32_t m_uPoints, m_uN, m_uI, m_uFirst, m_uCount;
    };
    // 512 / 8: 65 points, the last 64. 200 / 3: 0..66, 66..133, 133..199
    // (widths of 200 div 3 + 1 once left cells 132..133 and 199 out).
    for (const oSSpan& r : {oSSpan{512, 8, 0, 0, 65}, oSSpan{512, 8, 7, 448, 64}, oSSpan{200, 3, 0, 0, 67},
                            oSSpan{200, 3, 1, 66, 68}, oSSpan{200, 3, 2, 133, 67}})
    {
        // The expected starts equal tile * points div tiles: for 200 points in 3 tiles these are
        // 0, 66 and 133. Each tile also includes the first point of the next, so 66..133 is 68
        // points, while the last one ends at point 199.
        std::uint32_t uFirst = 0, uCount = 0;
        oCHmGeneratorTiledPhysicTerrainMesh::TileSpan(r.m_uPoints, r.m_uN, r.m_uI, uFirst, uCount);
        EXPECT_EQ(uFirst, r.m_uFirst) << r.m_uPoints << " tile " << r.m_uI;
        EXPECT_EQ(uCount, r.m_uCount) << r.m_uPoints << " tile " << r.m_uI;
    }
    // A 200-point grid collides everywhere, seams and far edge included.
    auto* p = oTCreateSerializable<oCHmGeneratorTiledPhysicTerrainMesh>();
    p->m_oFilter = PhysicAll();
    oSPhysicMapScene o(200, 200, 200.0f,
                       [](std::uint32_t x, std::uint32_t z) { return 2.0f + std::sin(float(x) * 0.3f) * std::cos(float(z) * 0.2f); },
                       p);
    o.Register();
    ASSERT_EQ(p->GetBodies().Count(), 9u);
    // Points are one unit apart, so the ground ends at 199, where the last point is, and not at
    // the map's size of 200.
    for (float x = 0.25f; x < 199.0f; x += 3.5f)
        for (float z : {0.5f, 65.5f, 66.5f, 132.5f, 133.5f, 198.5f})
        {
            // The fixed values lie in the cells on both sides of the seams at 66 and 133 and in
            // the first and last cells. Swapping the coordinates in the next check tests the seams
            // that run the other way.
            EXPECT_FALSE(std::isnan(o.HeightAt(x, z))) << x << "," << z;
            EXPECT_FALSE(std::isnan(o.HeightAt(z, x))) << z << "," << x;
        }
}

TEST(oCHmGeneratorTiledPhysicTerrainMesh, EightByEightBodiesRebuiltOnlyWhereTheHeightsChanged)
{
    auto* p = oTCreateSerializable<oCHmGeneratorTiledPhysicTerrainMesh>();
    p->m_oFilter = PhysicAll();
    p->m_oUserFlags.Set(0, true);
    // Flat but for a bump in tile (1, 0).
    oSPhysicMapScene o(512, 512, 512.0f,
                       [](std::uint32_t x, std::uint32_t z) { return x > 70 && x < 120 && z < 50 ? 3.0f + float(x % 3) : 1.0f; },
                       p, oCVec3(-256.0f, 0.0f, -256.0f));
    o.Register();
    ASSERT_EQ(p->GetTilesPerSideBuilt(), 8u);
    ASSERT_EQ(p->GetBodies().Count(), 64u);
    for (oIStaticTriangleMesh* pBody : p->GetBodies())
    {
        ASSERT_NE(pBody, nullptr);
        EXPECT_TRUE(pBody->IsEnabled());
        // User flag 0 is bit value 1. It also differs from the marker word written further down,
        // which is how a rebuilt body is recognised.
        EXPECT_EQ(pBody->m_uUserWord, 1u);
        EXPECT_EQ(pBody->m_pUserObject, o.m_pMap);
    }
    // The flat tile is two triangles at its corners; the bumpy one a grid,
    // simplified.
    oSTriangleMesh oMesh;
    // The arguments are the tile's column and row and the number of tiles per side. This builds
    // the mesh alone and leaves the bodies in the world as they are.
    ASSERT_TRUE(p->BuildTileMesh(0, 0, 8, oMesh));
    EXPECT_EQ(oMesh.GetNbTriangles(), 2u);
    EXPECT_EQ(oMesh.GetNbVertices(), 4u);
    // Vertices are in the map's own space: the map stands at -256, yet the far corner of the first
    // tile is at 64. The body's transform adds the place.
    EXPECT_EQ(oMesh.m_vVertices[2].m_v3Position, oCVec3(64.0f, 1.0f, 64.0f));
    ASSERT_TRUE(p->BuildTileMesh(1, 0, 8, oMesh));
    const std::uint32_t uSimplified = oMesh.GetNbTriangles();
    // Tile (1, 0) has 65 points and so 64 cells on each side, two triangles a cell: 8192 without
    // simplifying. The bump must keep the count above the two of a flat tile.
    EXPECT_LT(uSimplified, 2u * 64u * 64u);
    EXPECT_GT(uSimplified, 2u);
    p->m_bSimplify = false;
    ASSERT_TRUE(p->BuildTileMesh(1, 0, 8, oMesh));
    EXPECT_EQ(oMesh.GetNbTriangles(), 2u * 64u * 64u);
    p->m_bSimplify = true;
    // In the world at the map's place.
    EXPECT_NEAR(o.HeightAt(-250.0f, -250.0f), 1.0f, 1e-3f);
    // Local point (100, 20) lies in the bump, where the height is 3 + 100 % 3 = 4.
    EXPECT_NEAR(o.HeightAt(-256.0f + 100.0f, -256.0f + 20.0f), 3.0f + float(100 % 3), 1e-3f);

    // Nothing changed: every body stays; a change in tile (3, 4) rebuilds
    // that tile alone.
    // A body built again may take the address the freed one had: the
    // bodies kept are told by a word the generator never writes.
    constexpr std::uint32_t kuKept = 0x4B455054;
    for (oIStaticTriangleMesh* pBody : p->GetBodies())
        pBody->m_uUserWord = kuKept;
    // A body built again would get its user word from the generator's flags, so finding the marker
    // on all 64 means that none was replaced.
    p->Generate(PhysicFlags(false));
    for (std::uint32_t k = 0; k < 64; ++k)
        EXPECT_EQ(p->GetBodies()[k]->m_uUserWord, kuKept) << k;
    // Clearing first leaves the four marked points as the only change. Point 200 lies in column 3
    // (192..256) and 280 in row 4 (256..320), far enough from the seams that the neighbouring
    // tiles are not touched.
    o.m_pLayer->ClearDirty();
    o.m_pLayer->MarkDirtyPoints(oSHmPointRect{200, 280, 2, 2});
    p->Generate(PhysicFlags(false));
    // Bodies are stored row by row, so tile (3, 4) is entry 4 * 8 + 3 = 35, the only one that may
    // have lost the marker.
    for (std::uint32_t k = 0; k < 64; ++k)
        EXPECT_EQ(p->GetBodies()[k]->m_uUserWord == kuKept, k != 4 * 8 + 3) << k;
    p->Generate(PhysicFlags(true));
    for (std::uint32_t k = 0; k < 64; ++k)
        EXPECT_NE(p->GetBodies()[k], nullptr);
    // Moved: every body follows.
    o.m_pMap->SetPosition(oCVec3(0.0f, 10.0f, 0.0f));
    // The world refreshes moved bodies' boxes when it steps.
    o.m_oWorld.Step(1.0f / 60.0f);
    // Point (6, 6) is now in the flat first tile: height 1 plus the map's new height 10.
    EXPECT_NEAR(o.HeightAt(6.0f, 6.0f), 11.0f, 1e-3f);
    EXPECT_TRUE(o.m_oScene.UnregisterLevel(o.m_pLevel.get()));
    o.m_bRegistered = false;
    EXPECT_EQ(p->GetBodies().Count(), 0u);
    // Besides the emptied list, the ray shows that the bodies are gone from the world itself.
    EXPECT_TRUE(std::isnan(o.HeightAt(6.0f, 6.0f)));
}

TEST(oCHmGeneratorTiledPhysicTerrainMesh, ATileInsideALimiterHasNoBodyUntilTheLimiterLeaves)
{
    auto* p = oTCreateSerializable<oCHmGeneratorTiledPhysicTerrainMesh>();
    p->m_oFilter = PhysicAll();
    oSPhysicMapScene o(128, 128, 128.0f, [](std::uint32_t, std::uint32_t) { return 0.0f; }, p);
    // Tile (0, 0) spans 0..65 x 0..65; a limiter box of 80 x 24 x 80 around
    // (30, 0, 30) holds it whole, tile (1, 0) (64..128) only in part.
    auto* pLimiter = oTCreateSerializable<oCBasicHeightMapLimiterGo>();
    // The box reaches from -10 to 70 in X and Z and from -12 to 12 in height, so the flat ground
    // at 0 lies within it.
    pLimiter->SetPosition(oCVec3(30.0f, 0.0f, 30.0f));
    pLimiter->SetSize(oCVec3(80.0f, 24.0f, 80.0f));
    // The limiter joins the level before registration, so that the very first build already leaves
    // the tile out.
    o.m_pLevel->AddObject(pLimiter);
    o.Register();
    // The list keeps an entry for each of the 2 x 2 tiles, and a tile without a body is null. Code
    // that walks the bodies has to allow for that.
    ASSERT_EQ(p->GetBodies().Count(), 4u);
    EXPECT_EQ(p->GetBodies()[0], nullptr);
    EXPECT_NE(p->GetBodies()[1], nullptr);
    EXPECT_TRUE(std::isnan(o.HeightAt(10.0f, 10.0f)));
    // Even a run over all tiles must not bring the covered one back.
    p->Generate(PhysicFlags(true));
    EXPECT_EQ(p->GetBodies()[0], nullptr);
    pLimiter->SetPosition(oCVec3(-500.0f, 0.0f, 0.0f));
    // No height was edited and the run is not for all tiles, so the generator has to find out by
    // itself that the tile is uncovered and lacks a body.
    p->Generate(PhysicFlags(false));
    EXPECT_NE(p->GetBodies()[0], nullptr);
    EXPECT_NEAR(o.HeightAt(10.0f, 10.0f), 0.0f, 1e-3f);
}

TEST(oCHmGeneratorPhysicTerrain, StoredRevisionsOfBothGenerators)
{
    oCHmGeneratorPhysicTerrain oTerrain;
    oTerrain.m_uStep = 4;
    oTerrain.m_bUseMaximum = false;
    oTerrain.m_oUserFlags.Set(2, true);
    const std::string s1 = oSaveText(&oTerrain);
    oCHmGeneratorPhysicTerrain oBack;
    ASSERT_TRUE(oLoadTextBothForms(s1, &oBack)) << s1;
    EXPECT_EQ(oBack.m_uStep, 4u);
    EXPECT_FALSE(oBack.m_bUseMaximum);
    EXPECT_EQ(oBack.m_oUserFlags.m_u16Flags, 4u);
    // Saving the loaded object again must give the same text, which also covers stored values that
    // have no check of their own here.
    EXPECT_EQ(oSaveText(&oBack), s1);

    oCHmGeneratorTiledPhysicTerrainMesh oTiled;
    oTiled.m_bSimplify = false;
    oTiled.m_oUserFlags.Set(1, true);
    const std::string sTiled = oSaveText(&oTiled);
    oCHmGeneratorTiledPhysicTerrainMesh oTiledBack;
    ASSERT_TRUE(oLoadTextBothForms(sTiled, &oTiledBack)) << sTiled;
    EXPECT_FALSE(oTiledBack.m_bSimplify);
    EXPECT_EQ(oTiledBack.m_oUserFlags.m_u16Flags, 2u);
    EXPECT_EQ(oSaveText(&oTiledBack), sTiled);
    // Revision 0: the tiled mesh without its simplify flag keeps the
    // default (simplified).
    const std::string sClass = "[290635992](1.1)";
    // If the class version in the text ever changes, the test stops here and does not go on with a
    // text that was never lowered to 1.0.
    ASSERT_NE(sTiled.find(sClass), std::string::npos) << sTiled;
    std::string s0 = oReplaceFirst(sTiled, sClass, "[290635992](1.0)");
    // Other flags may be stored as false before it, so the search runs from the end to find the
    // simplify flag, which is written last.
    const std::size_t uLast = s0.rfind("b|(null)=0");
    ASSERT_NE(uLast, std::string::npos);
    s0.erase(uLast, std::string("b|(null)=0\n").size());
    oCHmGeneratorTiledPhysicTerrainMesh oOld;
    ASSERT_TRUE(oLoadTextBothForms(s0, &oOld)) << s0;
    // The object was saved with false, so true can only be the default of the new object.
    EXPECT_TRUE(oOld.m_bSimplify);
    // The user flags still read correctly, so leaving out the missing entry has not shifted the
    // values around it.
    EXPECT_EQ(oOld.m_oUserFlags.m_u16Flags, 2u);
}

namespace
{
// The last three values are finite, so a test for NaN and infinity alone would let them through.
// Both tests below use the list, one for heights and one for map positions.
const float s_afPhysicHostile[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                   -std::numeric_limits<float>::infinity(), 1e30f, -3e38f, 2e7f};
} // namespace

TEST(oCHmGeneratorTiledPhysicTerrainMesh, AHostileHeightLeavesItsTileWithoutABodyAndIsSaidOnceARun)
{
    for (float fHostile : s_afPhysicHostile)
    {
        SCOPED_TRACE(fHostile);
        auto* p = oTCreateSerializable<oCHmGeneratorTiledPhysicTerrainMesh>();
        p->m_oFilter = PhysicAll();
        // 200 x 200 points: 3 x 3 tiles; the hostile height in the middle one.
        oSPhysicMapScene o(200, 200, 200.0f, [](std::uint32_t, std::uint32_t) { return 1.0f; }, p);
        // Point (100, 100) lies in the middle tile, which spans 66..133 on both axes and is body 1
        // * 3 + 1 = 4.
        o.m_pLayer->EditHeights()[100 * 200 + 100] = fHostile;
        o.m_pMap->SetName(oCString("Painted hill"));
        // Capturing starts before registration, because the first build already reports its
        // refusal.
        oCConsoleCapture oConsole;
        o.Register();
        ASSERT_EQ(p->GetBodies().Count(), 9u);
        for (std::uint32_t k = 0; k < 9; ++k)
            EXPECT_EQ(p->GetBodies()[k] == nullptr, k == 4) << k;
        // A second tile painted: both refused, said once for the run.
        o.m_pLayer->EditHeights()[10 * 200 + 10] = fHostile;
        p->Generate(PhysicFlags(true));
        EXPECT_EQ(p->GetBodies()[0], nullptr);
        EXPECT_EQ(p->GetBodies()[4], nullptr);
        const std::string sSaid = oConsole.Take();
        // One message comes from the build at registration and one from the second run, although
        // the second run refused two tiles.
        EXPECT_EQ(oCConsoleCapture::Count(sSaid, "physics refused"), 2u) << sSaid;
        EXPECT_NE(sSaid.find("Painted hill"), std::string::npos) << sSaid;
        // The rest of the ground still collides.
        EXPECT_NEAR(o.HeightAt(150.0f, 150.0f), 1.0f, 1e-3f);
    }
}

TEST(oCHmGeneratorPhysicTerrain, HostileMapPlacesAndSpacingsNeverReachTheHeightField)
{
    auto* p = oTCreateSerializable<oCHmGeneratorPhysicTerrain>();
    p->m_oFilter = PhysicAll();
    oSPhysicMapScene o(9, 9, 18.0f, [](std::uint32_t, std::uint32_t) { return 1.0f; }, p, oCVec3(100.0f, 5.0f, -50.0f));
    o.Register();
    oIPhysicTerrain* pTerrain = p->GetTerrain();
    ASSERT_NE(pTerrain, nullptr);
    // This is the last accepted place. The body has to stay there through all the moves that
    // follow.
    oCMatrix4 m4Placed;
    pTerrain->GetTransform(m4Placed);
    oCConsoleCapture oConsole;
    for (float f : s_afPhysicHostile)
        for (int k = 0; k < 3; ++k)
        {
            // Each round starts from the good position and spoils one axis, so a check that
            // overlooks a single axis is caught.
            oCVec3 v3(100.0f, 5.0f, -50.0f);
            (&v3.m_fX)[k] = f;
            o.m_pMap->SetPosition(v3);
            oCMatrix4 m4;
            pTerrain->GetTransform(m4);
            // Elements 12 to 14 of the matrix hold the translation.
            for (int e = 12; e < 15; ++e)
                EXPECT_EQ(m4.m_afValues[e], m4Placed.m_afValues[e]) << f << " axis " << k;
        }
    // Six values on three axes make 18 refused moves, and they are reported only once.
    EXPECT_EQ(oCConsoleCapture::Count(oConsole.Take(), "physics refused"), 1u);

    // A map of 3e38 units: a spacing of 3.75e37 a point.
    auto* pWide = oTCreateSerializable<oCHmGeneratorPhysicTerrain>();
    pWide->m_oFilter = PhysicAll();
    oSPhysicMapScene oWide(9, 9, 3e38f, [](std::uint32_t, std::uint32_t) { return 1.0f; }, pWide);
    oWide.Register();
    // Having no body at all is an accepted result too. The limits below apply only if one was
    // made.
    if (oIPhysicTerrain* pWideTerrain = pWide->GetTerrain())
    {
        float fX = 0.0f, fZ = 0.0f;
        pWideTerrain->GetHorizontalScale(fX, fZ);
        // Nine points have eight cells between them, so eight times the scale is the full width of
        // the body.
        EXPECT_LE(std::fabs(fX) * 8.0f, oPhysicPositionLimit);
        EXPECT_LE(std::fabs(fZ) * 8.0f, oPhysicPositionLimit);
        // The Bullet shape and transform are read directly, since the wrapper's own figures would
        // not show what actually reached the physics library.
        const btVector3& v3Scaling = pWideTerrain->GetCollisionObject()->getCollisionShape()->getLocalScaling();
        EXPECT_LE(std::fabs(v3Scaling.x()) * 8.0f, oPhysicPositionLimit);
        EXPECT_TRUE(std::isfinite(pWideTerrain->GetCollisionObject()->getWorldTransform().getOrigin().x()));
        EXPECT_LE(std::fabs(pWideTerrain->GetCollisionObject()->getWorldTransform().getOrigin().x()),
                  oPhysicPositionLimit);
    }
}
