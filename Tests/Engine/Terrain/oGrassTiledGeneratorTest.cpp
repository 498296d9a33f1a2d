// The grass tiled generator: tiles by density, points by the density byte,
// the seed per tile, upward normals, its shader parameters (blades, floor
// colour, wind, layer cameras) and its stored forms; the grass settings'
// stored forms; the grass field's attempts and its drop onto the ground.

#include "Common/Files/ObjectFileTestHelpers.h"
#include "Kernel/Threads/oThread.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/Physics/oCBulletStaticObjects.h"
#include "Engine/Physics/oCBulletWorld.h"
#include "Engine/Render/Pipeline/oCRenderPipeline.h"
#include "Engine/Render/Resources/Textures/oCRenderTarget.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Render/Pipeline/oCViewRenderLayer.h"
#include "Engine/Render/Resources/Meshes/oCGraphic3dObject.h"
#include "Engine/Render/Resources/Meshes/oCMeshBuffer.h"
#include "Engine/Render/Resources/Shaders/oCShaderParamSet.h"
#include "Engine/Render/Resources/Shaders/oShaderTextureParams.h"
#include "Engine/Scene/oSTriangleMesh.h"
#include "Engine/Terrain/oCBasicHeightMapGo.h"
#include "Engine/Terrain/oCGrassField.h"
#include "Engine/Terrain/oCGrassFieldSettings.h"
#include "Engine/Terrain/oCHeightMapGrassTiledGenerator.h"
#include "Engine/Terrain/oCHmInputLayerByteColorChannel.h"
#include "Engine/Terrain/oCHmInputLayerHeight.h"
#include "Engine/Terrain/oCWeatherSceneContext.h"
#include "Engine/Terrain/oIHmColorByteInputLayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>

namespace
{
// Objects made by oTCreateSerializable are given back through oDestroySerializable, so a
// unique_ptr with its default delete would not match. With this deleter a map is also released
// when a failed ASSERT leaves a test early.
struct oSGrassDeleter
{
    void operator()(oISerializable* a_p) const { oDestroySerializable(a_p); }
};
using oGrassMapPtr = std::unique_ptr<oCBasicHeightMapGo, oSGrassDeleter>;

// A map of a_uPoints squared points over a_fSize squared, heights and
// density bytes from the functions (grid indices), and a grass generator
// reading layer 0 for heights and layer 1 for density.
oGrassMapPtr GrassMap(std::uint32_t a_uPoints, float a_fSize, float a_fDensity,
                      const std::function<float(std::uint32_t, std::uint32_t)>& a_fnHeight,
                      const std::function<std::uint8_t(std::uint32_t, std::uint32_t)>& a_fnDensity,
                      oCHeightMapGrassTiledGenerator** a_ppOut, bool a_bDensityLayer = true)
{
    // The map is held by the smart pointer from the start. The caller must keep the returned
    // pointer for as long as it uses the generator from a_ppOut, even where the map is not
    // mentioned again. The generator pointer is a plain view that no test destroys itself.
    oGrassMapPtr pMap(oTCreateSerializable<oCBasicHeightMapGo>());
    pMap->SetSize(oCVec2(a_fSize, a_fSize));
    auto* pHeights = oTCreateSerializable<oCHmInputLayerHeight>();
    pHeights->Reset(a_uPoints, a_uPoints, 0.0f);
    auto* pBytes = oTCreateSerializable<oCHmInputLayerByteColorChannel>();
    pBytes->Reset(a_uPoints, a_uPoints);
    for (std::uint32_t j = 0; j < a_uPoints; ++j)
        for (std::uint32_t i = 0; i < a_uPoints; ++i)
        {
            // Both grids are stored row by row: i runs along x and j along z, so with 33 points
            // the sample (2, 1) is element 1 * 33 + 2 = 35. The two functions are called here and
            // not kept, so a lambda may capture locals by reference.
            pHeights->EditHeights()[j * a_uPoints + i] = a_fnHeight(i, j);
            pBytes->EditBytes()[j * a_uPoints + i] = a_fnDensity(i, j);
        }
    // The order of these two calls sets the layer indices: heights become layer 0 and bytes layer
    // 1, which the selectors below rely on.
    pMap->AddInputLayer(pHeights);
    pMap->AddInputLayer(pBytes);
    auto* pGenerator = oTCreateSerializable<oCHeightMapGrassTiledGenerator>();
    pGenerator->GetInputSelector().m_uLayer = 0;
    // Without a density layer the selector points at layer 0, a layer of the wrong kind, although
    // a byte layer is still present as layer 1. This is how a test gets a generator with no usable
    // density.
    pGenerator->GetDensitySelector().m_uLayer = a_bDensityLayer ? 1 : 0;
    pGenerator->m_oSettings.m_fDensity = a_fDensity;
    // Tile points stay readable after upload.
    pGenerator->m_bTileFlag = true;
    pMap->AddGenerator(pGenerator);
    *a_ppOut = pGenerator;
    return pMap;
}

// Asks for all tiles but does not ask for materials. The test that needs a material copy sets
// bMaterials itself.
oSHmGenerateFlags GrassAll()
{
    oSHmGenerateFlags o;
    o.bAllTiles = true;
    return o;
}

// Returns null both for a tile without a mesh buffer and for a buffer without meshes, so callers
// can treat the two as an empty tile. Otherwise the first mesh is the one that holds the points.
const oSTriangleMesh* GrassTileMesh(const oSHmGeneratorTile& a_rTile)
{
    const oCMeshBuffer* p = a_rTile.m_pMeshBuffer.Get();
    return p && !p->m_oParts.m_vpMeshes.IsEmpty() ? p->m_oParts.m_vpMeshes[0] : nullptr;
}

// Adds up the vertices of all tiles, with empty tiles counting as zero. It also checks on the way
// that the tiles are pure point clouds: a mesh with triangles fails the calling test.
std::uint32_t GrassPoints(const oCHeightMapGrassTiledGenerator& a_rGenerator)
{
    std::uint32_t u = 0;
    for (const oSHmGeneratorTile& rTile : a_rGenerator.GetTiles())
        if (const oSTriangleMesh* p = GrassTileMesh(rTile))
        {
            EXPECT_EQ(p->GetNbTriangles(), 0u);
            u += p->GetNbVertices();
        }
    return u;
}

float GrassFlat(std::uint32_t, std::uint32_t)
{
    return 0.0f;
}

// Looks the parameter up by the hash of its name and compares the class id before the cast, so a
// parameter of the right name but another kind gives null just as a missing one does.
template <class T> T* GrassParam(oCMaterial& a_rMaterial, const char* a_pName)
{
    oIShaderParam* p = a_rMaterial.m_oParams.FindParam(oCHashId(a_pName));
    return p && p->GetClassId() == T::ClassId ? static_cast<T*>(p) : nullptr;
}
} // namespace

// The tiles per side follow from the number of attempts, area times density, shared out at about
// 32000 per tile. Example: 64 x 64 x 200 = 819200 attempts, divided by 32000 is 25.6 tiles, whose
// root 5.06 is rounded down to 5 per side. Zero, negative and NaN densities fall back to one tile.
TEST(oCHeightMapGrassTiledGenerator, TilesOfAbout32000AttemptsAndBoundedAttempts)
{
    struct oSCase
    {
        float m_fSize, m_fDensity;
        // The side expected after building. For the density of 1e9 this differs from the side that
        // is asked for, which is why the loop compares two getters.
        std::uint32_t m_uSide;
    };
    // 128 x 128 at 16: 8.19 tiles' worth, 2 per side. A density of 1e9
    // reaches the base's cap (and then the grid's: 65 points give 64).
    const oSCase aCases[] = {{128.0f, 16.0f, 2},
                             {128.0f, 1.0f, 1},
                             {128.0f, 0.0f, 1},
                             {128.0f, -16.0f, 1},
                             {128.0f, std::numeric_limits<float>::quiet_NaN(), 1},
                             {128.0f, 1e9f, 64},
                             {64.0f, 200.0f, 5}};
    for (const oSCase& r : aCases)
    {
        oCHeightMapGrassTiledGenerator* pGenerator = nullptr;
        auto pMap = GrassMap(65, r.m_fSize, r.m_fDensity, GrassFlat, [](auto, auto) { return std::uint8_t(255); },
                             &pGenerator);
        // Checked before Generate, since this is the wanted count and does not depend on the grid.
        // The value is clamped to 256 for the comparison, so the 1e9 row accepts 256 or more while
        // the other rows must match exactly.
        EXPECT_EQ(pGenerator->GetTilesPerSide() > 256 ? 256u : pGenerator->GetTilesPerSide(),
                  r.m_fDensity == 1e9f ? 256u : r.m_uSide)
            << r.m_fDensity;
        pGenerator->Generate(GrassAll());
        // The built count is known after Generate. Here the grid limits it: 65 points have 64
        // intervals between them, so no more than 64 tiles fit along a side.
        EXPECT_EQ(pGenerator->GetBuiltTilesPerSide(), r.m_uSide) << r.m_fDensity;
        // All tiles together stay within the bound.
        EXPECT_LE(GrassPoints(*pGenerator), oCHeightMapGrassTiledGenerator::MaxAttempts) << r.m_fDensity;
    }

    struct oSAttempts
    {
        float m_fWidth, m_fDepth, m_fDensity;
        // m_uTiles is the number of tiles that share the total bound, and m_uAttempts is the
        // result for one of them.
        std::uint32_t m_uTiles, m_uAttempts;
    };
    // A negative extent times a negative extent is a positive area: still
    // no points. A huge density stops at the per-tile bound.
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    // Infinity and NaN are told apart: an infinite density is cut to the bound, a NaN density
    // gives no attempts.
    const float fInf = std::numeric_limits<float>::infinity();
    const oSAttempts aAttempts[] = {
        {10.0f, 10.0f, 16.0f, 1, 1600}, {0.0f, 10.0f, 16.0f, 1, 0},     {-2.0f, -3.0f, 16.0f, 1, 0},
        {10.0f, 10.0f, -1.0f, 1, 0},    {10.0f, 10.0f, fNaN, 1, 0},     {10.0f, 10.0f, fInf, 1, 2000000},
        {1e4f, 1e4f, 1e9f, 1024, 1953}, {0.5f, 0.5f, 3.0f, 1, 0},       {2.0f, 2.0f, 0.3f, 1, 1},
        {10.0f, 10.0f, 16.0f, 0, 1600}, {1e3f, 1e3f, 16.0f, 64, 31250},
    };
    // The count is width x depth x density rounded down, then limited to the bound divided by the
    // tile count. So 0.5 x 0.5 x 3 = 0.75 gives 0 and 2 x 2 x 0.3 = 1.2 gives 1. With 1024 tiles
    // the limit is 2000000 / 1024 = 1953, and with 64 tiles 31250. A tile count of 0 gives the
    // same 1600 as a count of 1, so it must not be divided by as it stands.
    for (const oSAttempts& r : aAttempts)
        EXPECT_EQ(oCHeightMapGrassTiledGenerator::CountAttempts(r.m_fWidth, r.m_fDepth, r.m_fDensity, r.m_uTiles),
                  r.m_uAttempts)
            << r.m_fWidth << " x " << r.m_fDepth << " at " << r.m_fDensity;
}

// The blocks below are independent, each with a map of its own. All but the last keep to a single
// tile, so that tile 0 stands for the whole map.
TEST(oCHeightMapGrassTiledGenerator, DensityBytesKeepAttemptsAndTilesRestartTheSeed)
{
    struct oSCase
    {
        std::uint8_t m_u8Density;
        bool m_bAll;
    };
    // 255 keeps every attempt, 0 none.
    for (const oSCase& r : {oSCase{255, true}, oSCase{0, false}})
    {
        oCHeightMapGrassTiledGenerator* pGenerator = nullptr;
        auto pMap = GrassMap(
            33, 32.0f, 4.0f, GrassFlat, [&](auto, auto) { return r.m_u8Density; }, &pGenerator);
        pGenerator->Generate(GrassAll());
        // 32 x 32 x 4 = 4096 attempts are far below one tile's 32000, so there is one tile. The
        // lines after this read tile 0 as if it were the whole map and would be wrong with more.
        ASSERT_EQ(pGenerator->GetBuiltTilesPerSide(), 1u);
        const oSHmGeneratorTile& rTile = pGenerator->GetTiles()[0];
        // The expected number is computed from the extent of the tile itself, the same measure the
        // generator works with. The check against 4096 then pins that extent to the full 32 x 32,
        // so an error in both places cannot cancel out.
        const std::uint32_t uAttempts =
            oCHeightMapGrassTiledGenerator::CountAttempts(rTile.m_fSizeX, rTile.m_fSizeZ, 4.0f, 1);
        EXPECT_EQ(uAttempts, 4096u);
        EXPECT_EQ(GrassPoints(*pGenerator), r.m_bAll ? uAttempts : 0u) << int(r.m_u8Density);
    }

    // Density on the western half only: points only there, texture
    // coordinates across the tile.
    {
        oCHeightMapGrassTiledGenerator* pGenerator = nullptr;
        auto pMap = GrassMap(
            33, 32.0f, 4.0f, GrassFlat, [](std::uint32_t i, auto) { return std::uint8_t(i < 16 ? 255 : 0); },
            &pGenerator);
        pGenerator->Generate(GrassAll());
        const oSTriangleMesh* pMesh = GrassTileMesh(pGenerator->GetTiles()[0]);
        ASSERT_NE(pMesh, nullptr);
        // About half of the 4096 attempts, some 2000, should survive. 1500 is a loose lower limit
        // that leaves room for the random spread and keeps the loop below from passing on a nearly
        // empty mesh.
        ASSERT_GT(pMesh->GetNbVertices(), 1500u);
        for (const oSVertex& v : pMesh->m_vVertices)
        {
            // Density falls from 255 at index 15 to 0 at index 16, so a point at x = 16 or beyond
            // would mean that a byte was read from the wrong column.
            ASSERT_LT(v.m_v3Position.m_fX, 16.0f);
            // Texture coordinates are relative to the tile: a point 8 m into a tile of 32 m has
            // 0.25.
            EXPECT_FLOAT_EQ(v.m_v2TexCoord.m_fX, v.m_v3Position.m_fX / pGenerator->GetTiles()[0].m_fSizeX);
        }
    }

    // The density selector is the second input: its layer's changes
    // rebuild the tiles it meets.
    {
        oCHeightMapGrassTiledGenerator* pGenerator = nullptr;
        auto pMap = GrassMap(
            33, 32.0f, 4.0f, GrassFlat, [](auto, auto) { return std::uint8_t(0); }, &pGenerator);
        // The heights selector and the density selector must both be registered as inputs.
        // ReadsLayer(1) is true through the second one, as the first reads layer 0.
        ASSERT_EQ(pGenerator->GetInputs().m_vpSelectors.Count(), 2u);
        EXPECT_TRUE(pGenerator->ReadsLayer(1));
        EXPECT_EQ(pGenerator->GetDensitySelector().GetRequiredClass(),
                  oIHmColorByteInputLayer::GetStaticMetaClass());
    }

    // No byte layer designated (layer 0 is a height layer): empty tiles.
    {
        oCHeightMapGrassTiledGenerator* pGenerator = nullptr;
        // The last argument leaves the density selector on layer 0. The bytes of 255 in layer 1
        // would keep every attempt, so a count of 0 shows that they are not picked up by accident.
        auto pMap = GrassMap(
            33, 32.0f, 4.0f, GrassFlat, [](auto, auto) { return std::uint8_t(255); }, &pGenerator, false);
        pGenerator->Generate(GrassAll());
        EXPECT_EQ(GrassPoints(*pGenerator), 0u);
    }

    // 65 points over 64 at 32: 2 x 2 tiles of equal extent (33 points
    // each); each restarts the seed, so every tile has the pattern of the
    // first, shifted by its origin.
    oCHeightMapGrassTiledGenerator* pGenerator = nullptr;
    // 64 x 64 x 32 = 131072 attempts are 4.1 tiles' worth, whose root is just above 2, hence 2 per
    // side and 4 tiles in all.
    auto pMap = GrassMap(
        65, 64.0f, 32.0f, GrassFlat, [](auto, auto) { return std::uint8_t(255); }, &pGenerator);
    pGenerator->m_oSettings.m_uSeed = 77;
    pGenerator->Generate(GrassAll());
    // A reference to the generator's own list, so after the second Generate below it shows the
    // rebuilt tiles.
    const oCTVector<oSHmGeneratorTile>& rTiles = pGenerator->GetTiles();
    ASSERT_EQ(rTiles.Count(), 4u);
    const oSTriangleMesh* pFirst = GrassTileMesh(rTiles[0]);
    ASSERT_NE(pFirst, nullptr);
    for (std::uint32_t k = 1; k < rTiles.Count(); ++k)
    {
        const oSTriangleMesh* pOther = GrassTileMesh(rTiles[k]);
        ASSERT_NE(pOther, nullptr);
        // Equal extents are a precondition for the comparison: the attempts depend on the area,
        // and a tile of another size would have another number of points and other positions from
        // the same seed.
        ASSERT_EQ(rTiles[k].m_fSizeX, rTiles[0].m_fSizeX);
        ASSERT_EQ(pOther->GetNbVertices(), pFirst->GetNbVertices()) << k;
        // One vertex in 97 is compared, which still gives a few hundred samples per tile. The
        // first tile starts at x = 0, so its positions need no shift, while the others have their
        // origin subtracted. Positions get the wider tolerance because adding and subtracting the
        // origin costs float precision; texture coordinates stay within 0 to 1.
        for (std::uint32_t i = 0; i < pFirst->GetNbVertices(); i += 97)
        {
            EXPECT_NEAR(pOther->m_vVertices[i].m_v3Position.m_fX - rTiles[k].m_fPosX,
                        pFirst->m_vVertices[i].m_v3Position.m_fX, 1e-3f);
            EXPECT_NEAR(pOther->m_vVertices[i].m_v2TexCoord.m_fX, pFirst->m_vVertices[i].m_v2TexCoord.m_fX, 1e-5f);
            EXPECT_NEAR(pOther->m_vVertices[i].m_v2TexCoord.m_fY, pFirst->m_vVertices[i].m_v2TexCoord.m_fY, 1e-5f);
        }
    }
    // Another seed, another pattern.
    const oCVec3 v3Seed77 = pFirst->m_vVertices[0].m_v3Position;
    pGenerator->m_oSettings.m_uSeed = 78;
    pGenerator->Generate(GrassAll());
    EXPECT_NE(GrassTileMesh(rTiles[0])->m_vVertices[0].m_v3Position, v3Seed77);
}

TEST(oCHeightMapGrassTiledGenerator, PointsStandOnTheGroundWithUpwardNormals)
{
    // m_v3Normal serves twice: it is the expected normal, and its signs tell the height check
    // below which slope the case has.
    struct oSCase
    {
        const char* m_pName;
        std::function<float(std::uint32_t, std::uint32_t)> m_fnHeight;
        oCVec3 m_v3Normal;
    };
    // About 0.7071. A slope of 1 in 1 leaves the upward and the sideways part of the unit normal
    // equal.
    const float r = 1.0f / std::sqrt(2.0f);
    // Heights along x rising 1 per metre: normal (-1, 1, 0) / sqrt 2;
    // falling along z: (0, 1, 1) / sqrt 2; flat: straight up.
    const oSCase aCases[] = {
        {"rising x", [](std::uint32_t i, std::uint32_t) { return float(i); }, oCVec3(-r, r, 0.0f)},
        {"falling z", [](std::uint32_t, std::uint32_t j) { return 40.0f - float(j); }, oCVec3(0.0f, r, r)},
        {"flat", GrassFlat, oCVec3(0.0f, 1.0f, 0.0f)},
    };
    for (const oSCase& c : aCases)
    {
        oCHeightMapGrassTiledGenerator* pGenerator = nullptr;
        // 33 points over 33 m: a metre between points.
        auto pMap = GrassMap(
            33, 33.0f, 1.0f, c.m_fnHeight, [](auto, auto) { return std::uint8_t(255); }, &pGenerator);
        // With a metre between points a grid index equals a position in metres, so the height
        // functions of the cases can be compared directly with point positions.
        pGenerator->Generate(GrassAll());
        const oSTriangleMesh* pMesh = GrassTileMesh(pGenerator->GetTiles()[0]);
        ASSERT_NE(pMesh, nullptr);
        // 33 x 33 m at density 1 gives 1089 attempts, all kept by the bytes of 255. More than 500
        // ensures that enough points remain inside the border for the loop to mean something.
        ASSERT_GT(pMesh->GetNbVertices(), 500u) << c.m_pName;
        for (const oSVertex& v : pMesh->m_vVertices)
        {
            const oCVec3& p = v.m_v3Position;
            // Away from the border, where the samples clamp.
            if (p.m_fX < 1.0f || p.m_fZ < 1.0f || p.m_fX > 31.0f || p.m_fZ > 31.0f)
                continue;
            // The expected ground is the height at the origin, plus x where the normal leans to
            // -x, minus z where it leans to +z. Rising x at x = 10.5 gives 0 + 10.5; falling z at
            // z = 10 gives 40 - 10 = 30; flat gives 0. Points fall between grid samples, so this
            // also checks the interpolation.
            ASSERT_NEAR(p.m_fY, c.m_fnHeight(0, 0) + (c.m_v3Normal.m_fX < 0.0f ? p.m_fX : 0.0f) -
                                    (c.m_v3Normal.m_fZ > 0.0f ? p.m_fZ : 0.0f),
                        1e-3f)
                << c.m_pName;
            ASSERT_NEAR(v.m_v3Normal.m_fX, c.m_v3Normal.m_fX, 1e-3f) << c.m_pName;
            ASSERT_NEAR(v.m_v3Normal.m_fY, c.m_v3Normal.m_fY, 1e-3f) << c.m_pName;
            ASSERT_NEAR(v.m_v3Normal.m_fZ, c.m_v3Normal.m_fZ, 1e-3f) << c.m_pName;
        }
    }
}

namespace
{
// For tests that load materials. The calling thread is registered as the main thread and the
// resource manager started before the test body resolves anything. Afterwards the material library
// is emptied, so that one test's materials do not reach the next.
class GrassMaterials : public ::testing::Test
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

// One material copy is used from the first Generate to the end, and each section builds on the
// values the previous one left in it. Moving sections or table rows changes the expected results.
TEST_F(GrassMaterials, FirstCopyGetsBladesFloorColourAndWind)
{
    oCHeightMapGrassTiledGenerator* pGenerator = nullptr;
    auto pMap = GrassMap(
        17, 16.0f, 1.0f, GrassFlat, [](auto, auto) { return std::uint8_t(255); }, &pGenerator);
    // The height of 1 must not appear in any parameter: _hmPos below is made from x and z alone.
    pMap->SetPosition(oCVec3(-8.0f, 1.0f, 4.0f));
    pGenerator->m_fGrassHeight = 0.5f;
    pGenerator->m_fWidthRatio = 0.25f;
    pGenerator->m_uQuadsPerBlade = 3;
    pGenerator->m_bCameraOriented = true;
    pGenerator->m_bUseFloorColor = true;
    pGenerator->m_sFloorScaleParam = oCString("u_missing");
    // Without a material copy Update sets nothing (and does not fail).
    pGenerator->Update(oSTime{0.1f, 0.1f});
    EXPECT_EQ(pGenerator->GetMaterialInstance(), nullptr);

    // The reference has to be set and resolved before Generate, which makes the copy from the
    // loaded resource.
    pGenerator->m_rMaterial.Set(oSStringRef("Levels"), oSStringRef("TestHeightMap/grass.mat.ot"));
    pGenerator->m_rMaterial.Resolve();
    ASSERT_NE(pGenerator->m_rMaterial.GetResource(), nullptr);
    oSHmGenerateFlags oFlags;
    // bMaterials is what makes Generate create the copy.
    oFlags.bAllTiles = oFlags.bMaterials = true;
    pGenerator->Generate(oFlags);
    oCMaterial* pCopy = pGenerator->GetMaterialInstance();
    ASSERT_NE(pCopy, nullptr);
    // The tile draws with this very copy, so the parameter checks that follow apply to what is
    // rendered and not to a spare object.
    EXPECT_EQ(pGenerator->GetTiles()[0].m_pMesh->m_pMaterial.Get(), pCopy);
    // Every parameter once, of its kind.
    const char* const apVec2[] = {"_hmPos", "_hmSizeRatio", "_hmFloorScale"};
    for (const char* p : apVec2)
        EXPECT_NE(GrassParam<oCVec2ShaderParam>(*pCopy, p), nullptr) << p;
    const char* const apFloat[] = {"_grassHeight", "_grassWidthRatio", "_grassHeightNoiseRatio", "_windForce",
                                   "_windFrequency"};
    for (const char* p : apFloat)
        EXPECT_NE(GrassParam<oCFloatShaderParam>(*pCopy, p), nullptr) << p;
    EXPECT_NE(GrassParam<oCTextureShaderParam>(*pCopy, "_hmFloorTex"), nullptr);
    EXPECT_NE(GrassParam<oCTextureShaderParam>(*pCopy, "_collisionMap"), nullptr);
    EXPECT_NE(GrassParam<oCVec3ShaderParam>(*pCopy, "_windDirection"), nullptr);
    EXPECT_NE(GrassParam<oCVec3ShaderParam>(*pCopy, "_CamPos"), nullptr);
    // Both matrices start as the identity, which serves as the "not set yet" value in the layer
    // checks further down.
    EXPECT_EQ(GrassParam<oCMatrix4ShaderParam>(*pCopy, "_topViewProjMat")->GetValue(), oCMatrix4());
    EXPECT_EQ(GrassParam<oCMatrix4ShaderParam>(*pCopy, "_viewProj")->GetValue(), oCMatrix4());
    // The 17 are 3 two-component vectors, 5 floats, 2 textures, 2 three-component vectors, 2
    // matrices, 1 integer and 2 flags. The lookups above would not notice a name added twice, but
    // the count would.
    EXPECT_EQ(pCopy->m_oParams.GetParams().Count(),
              pGenerator->m_rMaterial.GetResource()->m_oParams.GetParams().Count() + 17u);

    EXPECT_TRUE(GrassParam<oCBoolShaderParam>(*pCopy, "_hmUseColor")->GetValue());
    // _hmPos is the map's position negated, so (-8, 1, 4) gives (8, -4), and _hmSizeRatio is one
    // over the size. Together they turn a world position into 0 to 1 across the map: world x = 0
    // gives (0 + 8) / 16 = 0.5.
    EXPECT_EQ(GrassParam<oCVec2ShaderParam>(*pCopy, "_hmPos")->GetValue(), oCVec2(8.0f, -4.0f));
    EXPECT_EQ(GrassParam<oCVec2ShaderParam>(*pCopy, "_hmSizeRatio")->GetValue(), oCVec2(1.0f / 16.0f, 1.0f / 16.0f));
    // Named but missing in the height map's material (it has none): (1, 1);
    // no floor texture named: the default texture.
    EXPECT_EQ(GrassParam<oCVec2ShaderParam>(*pCopy, "_hmFloorScale")->GetValue(), oCVec2(1.0f, 1.0f));
    EXPECT_EQ(GrassParam<oCTextureShaderParam>(*pCopy, "_hmFloorTex")->GetValue().Get(),
              oCTexture::GetLibrary().GetDefaultResource());
    EXPECT_EQ(GrassParam<oCFloatShaderParam>(*pCopy, "_grassHeight")->GetValue(), 0.5f);
    EXPECT_EQ(GrassParam<oCFloatShaderParam>(*pCopy, "_grassWidthRatio")->GetValue(), 0.25f);
    EXPECT_EQ(GrassParam<oCIntShaderParam>(*pCopy, "_grassNbQuad")->GetValue(), 3);
    EXPECT_TRUE(GrassParam<oCBoolShaderParam>(*pCopy, "_grassCameraOriented")->GetValue());
    pGenerator->m_bUseFloorColor = false;
    // Changing the field alone does not reach the copy. ApplyMaterialParams writes the fields into
    // an existing copy without building the tiles again.
    pGenerator->ApplyMaterialParams(pCopy);
    EXPECT_FALSE(GrassParam<oCBoolShaderParam>(*pCopy, "_hmUseColor")->GetValue());

    // Wind: on, normalised; off, force 0 and the rest kept; no context,
    // nothing changes.
    struct oSWind
    {
        bool m_bContext, m_bEnabled;
        oCVec3 m_v3Direction;
        float m_fForce, m_fFrequency;
        oCVec3 m_v3Expected;
        float m_fExpectedForce, m_fExpectedFrequency;
    };
    // The rows run in order on the same copy. Row 1 divides (3, 0, 4) by its length 5 to get (0.6,
    // 0, 0.8). Row 2 sets the force to 0 and still shows row 1's direction and frequency. Row 3
    // has a direction too short to normalise, which is stored as it is. Row 4 has no context and
    // shows row 3's values.
    const oSWind aWind[] = {
        {true, true, oCVec3(3.0f, 0.0f, 4.0f), 0.5f, 3.1415927f, oCVec3(0.6f, 0.0f, 0.8f), 0.5f, 3.1415927f},
        {true, false, oCVec3(0.0f, 0.0f, 1.0f), 0.9f, 1.0f, oCVec3(0.6f, 0.0f, 0.8f), 0.0f, 3.1415927f},
        {true, true, oCVec3(1e-4f, 0.0f, 0.0f), 0.2f, 2.0f, oCVec3(1e-4f, 0.0f, 0.0f), 0.2f, 2.0f},
        {false, true, oCVec3(1.0f, 0.0f, 0.0f), 0.7f, 5.0f, oCVec3(1e-4f, 0.0f, 0.0f), 0.2f, 2.0f},
    };
    for (const oSWind& r : aWind)
    {
        // A new context for each row, so whatever carries over between rows comes from the
        // material copy.
        oCWeatherSceneContext oWeather;
        oWeather.m_bWindEnabled = r.m_bEnabled;
        oWeather.m_v3WindDirection = r.m_v3Direction;
        oWeather.m_fWindForce = r.m_fForce;
        oWeather.m_fWindFrequency = r.m_fFrequency;
        pGenerator->ApplyWind(r.m_bContext ? &oWeather : nullptr);
        const oCVec3 v3 = GrassParam<oCVec3ShaderParam>(*pCopy, "_windDirection")->GetValue();
        // The direction goes through a division and is compared with a tolerance. Force and
        // frequency are passed on unchanged and must match exactly.
        EXPECT_NEAR(v3.m_fX, r.m_v3Expected.m_fX, 1e-6f) << r.m_fForce;
        EXPECT_NEAR(v3.m_fZ, r.m_v3Expected.m_fZ, 1e-6f) << r.m_fForce;
        EXPECT_EQ(GrassParam<oCFloatShaderParam>(*pCopy, "_windForce")->GetValue(), r.m_fExpectedForce);
        EXPECT_EQ(GrassParam<oCFloatShaderParam>(*pCopy, "_windFrequency")->GetValue(), r.m_fExpectedFrequency);
    }

    // Layers: "Base Layer" gives its camera's view-projection and position;
    // the camera's aspect 0 takes the layer target's (1 without one).
    oCRenderPipeline oPipeline;
    // The two layers are created with new and stay the test's to delete: they are taken out of the
    // pipeline and deleted at the end.
    auto* pBase = new oCViewRenderLayer();
    pBase->SetName("Base Layer");
    oCCamera oCamera;
    oCamera.SetPositionTarget(oCVec3(0.0f, 5.0f, -10.0f), oCVec3(0.0f, 0.0f, 0.0f));
    pBase->SetCamera(&oCamera);
    oPipeline.AddLayer(pBase);
    pGenerator->ApplyLayers(&oPipeline);
    oCMatrix4 m4Expected;
    // This layer has no render target, so the expected matrix is taken for a size of 1 x 1, which
    // stands for the fallback aspect of 1.
    oCamera.GetViewProjection(oCUInt2(1, 1), m4Expected);
    EXPECT_EQ(GrassParam<oCMatrix4ShaderParam>(*pCopy, "_viewProj")->GetValue(), m4Expected);
    EXPECT_EQ(GrassParam<oCVec3ShaderParam>(*pCopy, "_CamPos")->GetValue(), oCVec3(0.0f, 5.0f, -10.0f));
    // No "Top View Layer": the top view's matrix stays the identity.
    EXPECT_EQ(GrassParam<oCMatrix4ShaderParam>(*pCopy, "_topViewProjMat")->GetValue(), oCMatrix4());

    // "Top View Layer": its target becomes the collision map; its camera's
    // aspect 0 takes the target's 200 / 100.
    auto* pTop = new oCViewRenderLayer();
    pTop->SetName("Top View Layer");
    oCreateRuntimeRenderTarget(pTop->m_rRenderTarget);
    ASSERT_TRUE(pTop->m_rRenderTarget);
    // 200 x 100 gives an aspect of 2, which cannot be mistaken for the fallback of 1.
    pTop->m_rRenderTarget->m_uWidth = 200;
    pTop->m_rRenderTarget->m_uHeight = 100;
    ASSERT_TRUE(pTop->m_rRenderTarget->CreateColorTexture(oETextureFormat::RGBA8, 0));
    oCCamera oTopCamera;
    oTopCamera.m_bOrthographic = true;
    oTopCamera.m_fOrthographicHeight = 20.0f;
    // The target is moved by 0.01 in z so that the camera does not look exactly straight down.
    // Along the up axis a look-at matrix has no defined side vector.
    oTopCamera.SetPositionTarget(oCVec3(0.0f, 50.0f, 0.0f), oCVec3(0.0f, 0.0f, 0.01f));
    pTop->SetCamera(&oTopCamera);
    oPipeline.AddLayer(pTop);
    pGenerator->ApplyLayers(&oPipeline);
    oCMatrix4 m4Wide, m4Square;
    oTopCamera.GetViewProjection(oCUInt2(200, 100), m4Wide);
    oTopCamera.GetViewProjection(oCUInt2(1, 1), m4Square);
    // If the two matrices were equal, the checks below could not tell the target's aspect from the
    // fallback.
    ASSERT_NE(m4Wide, m4Square);
    EXPECT_EQ(GrassParam<oCMatrix4ShaderParam>(*pCopy, "_topViewProjMat")->GetValue(), m4Wide);
    EXPECT_EQ(GrassParam<oCTextureShaderParam>(*pCopy, "_collisionMap")->GetValue().Get(),
              pTop->m_rRenderTarget->m_rColor[0].Get());
    // The comparison above would also hold with null on both sides, so the texture itself is
    // checked as well.
    EXPECT_NE(pTop->m_rRenderTarget->m_rColor[0].Get(), nullptr);
    // A camera of its own aspect keeps it.
    oTopCamera.m_fAspect = 1.0f;
    // The copy holds values and not links to the camera, so the new aspect shows after ApplyLayers
    // has run again. The target is still 200 x 100, yet the matrix must now be the one for aspect
    // 1.
    pGenerator->ApplyLayers(&oPipeline);
    EXPECT_EQ(GrassParam<oCMatrix4ShaderParam>(*pCopy, "_topViewProjMat")->GetValue(), m4Square);

    // The cameras are locals declared after the pipeline and are destroyed before it. Each layer
    // therefore lets go of its camera and leaves the pipeline before it is deleted.
    pTop->SetCamera(nullptr);
    oPipeline.RemoveLayer(pTop);
    delete pTop;
    pBase->SetCamera(nullptr);
    oPipeline.RemoveLayer(pBase);
    delete pBase;
    pGenerator->Clear();
}

// The text saved from one filled generator is the source of all other inputs here: the older form
// and the refused ones are cut or edited out of it, so they follow the current layout.
TEST(oCHeightMapGrassTiledGenerator, StoredFormsOldAndNewAndRefusedValues)
{
    oCHeightMapGrassTiledGenerator oSaved;
    oSaved.GetInputSelector().m_uLayer = 0;
    oSaved.GetDensitySelector().m_uLayer = 2;
    oSaved.GetDensitySelector().m_uChannel = 1;
    oSaved.m_oSettings.m_fDensity = 3.5f;
    oSaved.m_oSettings.m_uSeed = 12;
    oSaved.m_fGrassHeight = 0.75f;
    oSaved.m_fWidthRatio = 0.2f;
    oSaved.m_fHeightNoiseRatio = 0.5f;
    oSaved.m_uQuadsPerBlade = 4;
    oSaved.m_bCameraOriented = true;
    oSaved.m_sFloorScaleParam = oCString("u_floorscale");
    oSaved.m_sFloorTextureParam = oCString("u_mixmap");
    oSaved.m_bUseFloorColor = true;
    const std::string s11 = oSaveText(&oSaved);
    oCHeightMapGrassTiledGenerator oBack;
    ASSERT_TRUE(oLoadTextBothForms(s11, &oBack)) << s11;
    EXPECT_EQ(oBack.GetDensitySelector().m_uLayer, 2u);
    EXPECT_EQ(oBack.GetDensitySelector().m_uChannel, 1u);
    EXPECT_EQ(oBack.m_oSettings.m_fDensity, 3.5f);
    EXPECT_EQ(oBack.m_oSettings.m_uSeed, 12u);
    EXPECT_EQ(oBack.m_fGrassHeight, 0.75f);
    EXPECT_EQ(oBack.m_uQuadsPerBlade, 4u);
    EXPECT_TRUE(oBack.m_bCameraOriented);
    EXPECT_STREQ(oBack.m_sFloorTextureParam.GetText(), "u_mixmap");
    EXPECT_TRUE(oBack.m_bUseFloorColor);
    // Saving the loaded generator must give the same text. This covers the fields that are not
    // compared one by one, such as the width ratio and the height noise ratio.
    EXPECT_EQ(oSaveText(&oBack), s11);

    // 1.0: no floor names and no floor colour after the camera flag.
    const std::string sHeader = "oCHeightMapGrassTiledGenerator[286899321](1.1)";
    // The positions are asserted before they are used, so a change of the stored layout fails here
    // with the text printed and not later as a puzzling load error.
    ASSERT_NE(s11.find(sHeader), std::string::npos) << s11;
    const std::size_t uNames = s11.find("s|(null)=u_floorscale");
    ASSERT_NE(uNames, std::string::npos) << s11;
    // The search starts at the floor names, because the camera flag before them is stored as the
    // same line and would be found first. The cut removes the two names and the floor colour flag;
    // 11 is the length of that last line with its line break.
    const std::size_t uEnd = s11.find("b|(null)=1\n", uNames);
    ASSERT_NE(uEnd, std::string::npos) << s11;
    const std::string s10 =
        oReplaceFirst(s11.substr(0, uNames) + s11.substr(uEnd + 11), sHeader,
                      "oCHeightMapGrassTiledGenerator[286899321](1.0)");
    oCHeightMapGrassTiledGenerator oOld;
    ASSERT_TRUE(oLoadText(s10, &oOld)) << s10;
    // The value stored before the cut still arrives, while the fields the older form lacks stay at
    // their defaults: no floor colour and an empty name.
    EXPECT_EQ(oOld.m_fGrassHeight, 0.75f);
    EXPECT_TRUE(oOld.m_bCameraOriented);
    EXPECT_FALSE(oOld.m_bUseFloorColor);
    EXPECT_EQ(oOld.m_sFloorScaleParam.Length(), 0u);

    // A blade value that is not a number, or a file cut short: refused,
    // the generator's own fields kept.
    for (const char* pTo : {"f|(null)=nan\n", "f|(null)=inf\n", ""})
    {
        // 9 and 5 differ from the stored 0.75 and 3.5, so a value that slipped in from a refused
        // file would show. The density is valid in the file and still must not be taken over, as a
        // load applies either everything or nothing.
        oCHeightMapGrassTiledGenerator oBad;
        oBad.m_fGrassHeight = 9.0f;
        oBad.m_oSettings.m_fDensity = 5.0f;
        EXPECT_FALSE(oLoadText(oReplaceFirst(s11, "f|(null)=0.75\n", pTo), &oBad)) << pTo;
        EXPECT_EQ(oBad.m_fGrassHeight, 9.0f) << pTo;
        EXPECT_EQ(oBad.m_oSettings.m_fDensity, 5.0f) << pTo;
    }
}

// As for the generator, the older and the refused texts are derived from one saved text, so the
// edits depend on the values chosen here: the seed of 99 gives a line that can be searched for.
TEST(oCGrassFieldSettings, StoredRevisionsAndRefusedValuesKeepTheSettings)
{
    oCGrassFieldSettings oSaved;
    oSaved.m_ePlacement = oEGrassFieldPlacement::StickToGround;
    oSaved.m_eFalloff = oEGrassFieldFalloff::DistanceFromEdge;
    oSaved.m_v2AreaMin = oCVec2(-2.0f, -3.0f);
    oSaved.m_v2AreaMax = oCVec2(4.0f, 5.0f);
    oSaved.m_fDensity = 7.0f;
    oSaved.m_uSeed = 99;
    const std::string s12 = oSaveText(&oSaved);
    oCGrassFieldSettings oBack;
    ASSERT_TRUE(oLoadTextBothForms(s12, &oBack)) << s12;
    EXPECT_EQ(oBack.m_ePlacement, oEGrassFieldPlacement::StickToGround);
    EXPECT_EQ(oBack.m_eFalloff, oEGrassFieldFalloff::DistanceFromEdge);
    EXPECT_EQ(oBack.m_v2AreaMax, oCVec2(4.0f, 5.0f));
    EXPECT_EQ(oBack.m_uSeed, 99u);
    EXPECT_EQ(oSaveText(&oBack), s12);

    // 1.0: no ramp, no falloff; the defaults stay.
    const std::string sHeader = "oCGrassFieldSettings[285689443](1.2)";
    ASSERT_NE(s12.find(sHeader), std::string::npos) << s12;
    const std::size_t uSeed = s12.find("u|(null)=99\n");
    ASSERT_NE(uSeed, std::string::npos) << s12;
    // The older form ends with the seed. The text is cut right after that line, 12 characters with
    // its line break, and the closing brace lost in the cut is put back.
    const std::string s10 = oReplaceFirst(s12.substr(0, uSeed + 12), sHeader, "oCGrassFieldSettings[285689443](1.0)") +
                            "}\n";
    oCGrassFieldSettings oOld;
    ASSERT_TRUE(oLoadText(s10, &oOld)) << s10;
    EXPECT_EQ(oOld.m_ePlacement, oEGrassFieldPlacement::StickToGround);
    EXPECT_EQ(oOld.m_eFalloff, oEGrassFieldFalloff::None);
    EXPECT_EQ(oOld.m_uSeed, 99u);
    // The ramp is missing from the older form, so the default one is in place, and it evaluates to
    // 1 at its start.
    EXPECT_EQ(oOld.m_oFalloffRamp.Evaluate(0.0f), 1.0f);

    // A placement above 1, a falloff above 2, a file cut short: refused,
    // and the settings are as they were (they were half overwritten).
    struct oSCase
    {
        const char* m_pFrom;
        const char* m_pTo;
    };
    // The falloff is the last value stored, so searching from the end finds it even if an equal
    // line stands earlier. Its 2 is the highest falloff accepted, and 3 is the first one refused.
    const std::size_t uLast = s12.rfind("u|(null)=2\n");
    ASSERT_NE(uLast, std::string::npos) << s12;
    std::string sFalloff3 = s12;
    sFalloff3.replace(uLast, 11, "u|(null)=3\n");
    std::string sShort = s12;
    sShort.erase(uLast, 11);
    // The first edit turns the placement, the first line holding 1, into 2. The last text lacks
    // the falloff line and so ends one value early.
    for (const std::string& sBad : {oReplaceFirst(s12, "u|(null)=1\n", "u|(null)=2\n"), sFalloff3, sShort})
    {
        oCGrassFieldSettings oKept;
        oKept.m_fDensity = 3.0f;
        oKept.m_uSeed = 5;
        EXPECT_FALSE(oLoadText(sBad, &oKept)) << sBad;
        EXPECT_EQ(oKept.m_fDensity, 3.0f) << sBad;
        EXPECT_EQ(oKept.m_uSeed, 5u) << sBad;
        // Placement and area were left at their defaults here, whereas the file holds
        // StickToGround and (4, 5). Getting the defaults back shows that values read before the
        // bad one are not kept either.
        EXPECT_EQ(oKept.m_ePlacement, oEGrassFieldPlacement::Default) << sBad;
        EXPECT_EQ(oKept.m_v2AreaMax, oCVec2(1.0f, 1.0f)) << sBad;
    }
}

TEST(oCGrassField, AttemptsByAreaAndFalloff)
{
    struct oSCase
    {
        oCVec2 m_v2Min, m_v2Max;
        float m_fDensity;
        oEGrassFieldFalloff m_eFalloff;
        // Bounds for the number of points, both inclusive. They are equal where the result is
        // exact. The centre falloff drops attempts at random: 10 x 10 x 100 = 10000 attempts at 46
        // % leave about 4600, and 300 either way is some six standard deviations.
        std::uint32_t m_uMin, m_uMax;
    };
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    // Defaults: 16 attempts over 1 x 1, every one kept. A reversed
    // rectangle (its area positive), a flat one, a NaN density and a huge
    // one: no points, or the bound.
    const oSCase aCases[] = {
        {oCVec2(0.0f, 0.0f), oCVec2(1.0f, 1.0f), 16.0f, oEGrassFieldFalloff::None, 16, 16},
        {oCVec2(1.0f, 1.0f), oCVec2(0.0f, 0.0f), 16.0f, oEGrassFieldFalloff::None, 0, 0},
        {oCVec2(0.0f, 0.0f), oCVec2(0.0f, 4.0f), 16.0f, oEGrassFieldFalloff::DistanceFromEdge, 0, 0},
        {oCVec2(0.0f, 0.0f), oCVec2(4.0f, 0.0f), 16.0f, oEGrassFieldFalloff::DistanceFromCenter, 0, 0},
        {oCVec2(0.0f, 0.0f), oCVec2(1.0f, 1.0f), fNaN, oEGrassFieldFalloff::None, 0, 0},
        {oCVec2(0.0f, 0.0f), oCVec2(1.0f, 1.0f), 1e9f, oEGrassFieldFalloff::None, oCGrassField::MaxAttempts,
         oCGrassField::MaxAttempts},
        // The centre falloff keeps about 46 % (the mean of 1 - t over the square).
        {oCVec2(-5.0f, -5.0f), oCVec2(5.0f, 5.0f), 100.0f, oEGrassFieldFalloff::DistanceFromCenter, 4300, 4900},
    };
    for (const oSCase& r : aCases)
    {
        oCGrassFieldSettings oSettings;
        oSettings.m_v2AreaMin = r.m_v2Min;
        oSettings.m_v2AreaMax = r.m_v2Max;
        oSettings.m_fDensity = r.m_fDensity;
        oSettings.m_eFalloff = r.m_eFalloff;
        oCGrassField oField;
        // Called without a world or an origin, so the points stay flat and the count depends on
        // the settings alone.
        oField.RebuildPoints(oSettings);
        const std::uint32_t n = oField.GetPoints().Count();
        EXPECT_GE(n, r.m_uMin) << r.m_fDensity << " " << r.m_v2Max.m_fX;
        EXPECT_LE(n, r.m_uMax) << r.m_fDensity << " " << r.m_v2Max.m_fX;
        for (const oCVec2& v : oField.GetTexCoords())
        {
            // A flat rectangle has a side of 0, and dividing by it would give NaN coordinates. The
            // rows of that kind must produce no points at all, so this loop sees the others.
            ASSERT_TRUE(std::isfinite(v.m_fX) && std::isfinite(v.m_fY));
            ASSERT_GE(v.m_fX, 0.0f);
            ASSERT_LE(v.m_fX, 1.0f);
        }
    }
}

TEST(oCGrassField, StickToGroundDropsPointsOntoThePhysicsWorld)
{
    // Ground 3 below the field (a box whose top is at -3) over its western
    // half; nothing under the eastern half.
    oCBulletWorld oWorld;
    // The box is given by half extents. Centred at y = -3.5 with a half height of 0.5, its top is
    // at -3, and it spans x from -2 to 2 and z from -4 to 4.
    oIStaticBox* pGround = oWorld.CreateStaticBox(oPhysicFilterAll, oCVec3(2.0f, 0.5f, 4.0f), nullptr);
    pGround->SetPosition(oCVec3(0.0f, -3.5f, 0.0f));
    pGround->SetEnabled(true);
    // One step of zero length after the box has been placed and enabled, and before the first
    // field looks for the ground.
    oWorld.Step(0.0f);
    oCGrassFieldSettings oSettings;
    oSettings.m_ePlacement = oEGrassFieldPlacement::StickToGround;
    oSettings.m_v2AreaMin = oCVec2(-2.0f, -2.0f);
    oSettings.m_v2AreaMax = oCVec2(2.0f, 2.0f);
    // 4 x 4 m at density 4 gives 64 attempts. No falloff is set, so all 64 become points.
    oSettings.m_fDensity = 4.0f;
    struct oSCase
    {
        const char* m_pName;
        oCVec3 m_v3Origin;
        bool m_bWorld;
        // Heights are relative to the field's origin: m_fY is that of every point, and m_fDrop is
        // how far the points lie below the origin. m_fSpan stays 3 when the field is raised by 2,
        // while the drop grows from 3 to 5.
        float m_fY, m_fDrop, m_fSpan;
    };
    // Placed over the box: every point at -3. Placed 2 higher: -5, the
    // ground still at -3 in the world. Beside it: no hit, points at 0. No
    // world: flat.
    const oSCase aCases[] = {
        {"over", oCVec3(0.0f, 0.0f, 0.0f), true, -3.0f, 3.0f, 3.0f},
        {"higher", oCVec3(0.0f, 2.0f, 0.0f), true, -5.0f, 5.0f, 3.0f},
        {"beside", oCVec3(30.0f, 0.0f, 0.0f), true, 0.0f, 0.0f, 0.0f},
        {"too far", oCVec3(0.0f, 8.0f, 0.0f), true, 0.0f, 0.0f, 0.0f},
        {"no world", oCVec3(0.0f, 0.0f, 0.0f), false, 0.0f, 0.0f, 0.0f},
    };
    for (const oSCase& r : aCases)
    {
        oCGrassField oField;
        // A point's local height is the ground's world height minus the origin's: -3 - 2 = -5 for
        // "higher". From an origin at 8 the ground is 11 below and is not found, so the search
        // reaches at least 5 but less than 11.
        oField.RebuildPoints(oSettings, r.m_bWorld ? &oWorld : nullptr, r.m_v3Origin);
        // The count is the same in all cases: a point that finds no ground is kept at height 0 and
        // not thrown away.
        ASSERT_EQ(oField.GetPoints().Count(), 64u) << r.m_pName;
        for (const oCVec3& v : oField.GetPoints())
            ASSERT_NEAR(v.m_fY, r.m_fY, 1e-2f) << r.m_pName;
        EXPECT_NEAR(oField.GetDrop(), r.m_fDrop, 1e-2f) << r.m_pName;
        EXPECT_NEAR(oField.GetHeightSpan(), r.m_fSpan, 1e-2f) << r.m_pName;
        EXPECT_TRUE(oField.AreBoundsDirty());
        // RebuildPoints marks the bounds as out of date, and the box is read after UpdateBounds
        // has computed it from the drop and the span.
        oField.UpdateBounds(oSettings);
        // Box: Y from -drop to grass height - drop + span.
        EXPECT_NEAR(oField.GetBoxMin().m_fY, -r.m_fDrop, 1e-2f) << r.m_pName;
        // The 1 is the default grass height. "over" gives 1 - 3 + 3 = 1 and "higher" gives 1 - 5 +
        // 3 = -1, which still encloses blades that start at -5 and end at -4.
        EXPECT_NEAR(oField.GetBoxMax().m_fY, 1.0f - r.m_fDrop + r.m_fSpan, 1e-2f) << r.m_pName;
        EXPECT_EQ(oField.GetBoxMin().m_fX, -2.0f);
    }
    // "Default" placement never drops.
    oSettings.m_ePlacement = oEGrassFieldPlacement::Default;
    oCGrassField oFlat;
    // The field is placed right over the box and given the world, so a drop would show as -3. The
    // placement alone must prevent it.
    oFlat.RebuildPoints(oSettings, &oWorld, oCVec3(0.0f, 0.0f, 0.0f));
    for (const oCVec3& v : oFlat.GetPoints())
        ASSERT_EQ(v.m_fY, 0.0f);
    oFlat.UpdateBounds(oSettings);
    EXPECT_EQ(oFlat.GetBoxMin().m_fY, 0.0f);
    EXPECT_EQ(oFlat.GetBoxMax().m_fY, 1.0f);
    // The box belongs to the world and is handed back to it while the world still exists, after
    // the last field has used it.
    oWorld.DestroyStaticBox(pGround);
}

TEST_F(GrassMaterials, FieldDrawsItsPointsWithACopyOfItsMaterialHoldingTheParameters)
{
    oCGrassField oField;
    // Create makes the node, the object and the mesh buffer that the getters below return. The
    // material comes separately, and the field must be valid without one.
    oField.Create(nullptr);
    ASSERT_NE(oField.GetNode(), nullptr);
    ASSERT_NE(oField.GetObject(), nullptr);
    ASSERT_NE(oField.GetMeshBuffer(), nullptr);
    EXPECT_EQ(oField.GetObject()->GetNode(), oField.GetNode());
    EXPECT_EQ(oField.GetMesh()->m_pMeshBuffer.Get(), oField.GetMeshBuffer());
    // No material yet: nothing drawn with one.
    EXPECT_EQ(oField.GetDrawnMaterial(), nullptr);
    EXPECT_EQ(oField.GetMesh()->m_pMaterial.Get(), nullptr);

    oCTResourceRef<oCMaterial> rMaterial;
    rMaterial.Set(oSStringRef("Levels"), oSStringRef("TestHeightMap/fieldgrass.mat.ot"));
    // The reference is passed on without a call to Resolve here, and the drawn copy must exist as
    // soon as SetMaterial returns.
    oField.SetMaterial(rMaterial);
    oCMaterial* pDrawn = oField.GetDrawnMaterial();
    ASSERT_NE(pDrawn, nullptr);
    // Height, wind and the rest are written into the material, so each field needs a copy. Writing
    // into the loaded resource would change everything else that draws with it.
    EXPECT_NE(pDrawn, oField.GetMaterial().GetResource()) << "a copy";
    EXPECT_EQ(oField.GetMesh()->m_pMaterial.Get(), pDrawn);
    // These are the field's own defaults, a height of 1 and one quad per blade, written into the
    // copy when it is made.
    EXPECT_EQ(GrassParam<oCFloatShaderParam>(*pDrawn, "_grassHeight")->GetValue(), 1.0f);
    EXPECT_EQ(GrassParam<oCIntShaderParam>(*pDrawn, "_grassNbQuad")->GetValue(), 1);
    EXPECT_NE(GrassParam<oCTextureShaderParam>(*pDrawn, "_collisionMap"), nullptr);
    EXPECT_EQ(GrassParam<oCMatrix4ShaderParam>(*pDrawn, "_topViewProjMat")->GetValue(), oCMatrix4());

    // Setters reach the drawn copy.
    oField.SetGrassHeight(0.4f);
    oField.SetWidthRatio(0.3f);
    oField.SetQuadsPerBlade(4);
    oField.SetCameraOriented(true);
    oField.SetWind(oCVec3(0.0f, 0.0f, 1.0f), 0.5f, 2.0f);
    // pDrawn was fetched before the setters ran. Reading the new values through it shows that they
    // write into the existing copy and do not replace it.
    EXPECT_EQ(GrassParam<oCFloatShaderParam>(*pDrawn, "_grassHeight")->GetValue(), 0.4f);
    EXPECT_EQ(GrassParam<oCFloatShaderParam>(*pDrawn, "_grassWidthRatio")->GetValue(), 0.3f);
    EXPECT_EQ(GrassParam<oCIntShaderParam>(*pDrawn, "_grassNbQuad")->GetValue(), 4);
    EXPECT_TRUE(GrassParam<oCBoolShaderParam>(*pDrawn, "_grassCameraOriented")->GetValue());
    EXPECT_EQ(GrassParam<oCVec3ShaderParam>(*pDrawn, "_windDirection")->GetValue(), oCVec3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(GrassParam<oCFloatShaderParam>(*pDrawn, "_windFrequency")->GetValue(), 2.0f);
    // The grass height is part of the box, so the bounds have to be computed again after it
    // changes.
    EXPECT_TRUE(oField.AreBoundsDirty());

    // Points into the mesh buffer (points only), the box into its bounds.
    oCGrassFieldSettings oSettings;
    oSettings.m_v2AreaMin = oCVec2(-1.0f, -2.0f);
    oSettings.m_v2AreaMax = oCVec2(1.0f, 2.0f);
    oField.RebuildPoints(oSettings);
    const oSTriangleMesh* pMesh = oField.GetMeshBuffer()->GetMesh();
    ASSERT_NE(pMesh, nullptr);
    // 2 x 4 m at the default density of 16 gives 128 attempts, all kept.
    ASSERT_EQ(pMesh->GetNbVertices(), 128u);
    EXPECT_EQ(pMesh->GetNbTriangles(), 0u);
    // Points, texture coordinates and vertices share one index, so a single vertex away from the
    // start is enough to show that the order is the same.
    EXPECT_EQ(pMesh->m_vVertices[5].m_v3Position, oField.GetPoints()[5]);
    EXPECT_EQ(pMesh->m_vVertices[5].m_v2TexCoord, oField.GetTexCoords()[5]);
    oField.UpdateBounds(oSettings);
    EXPECT_EQ(oField.GetMeshBuffer()->m_b3Bounds.m_v3Min, oCVec3(-1.0f, 0.0f, -2.0f));
    // The top is the 0.4 set above and not the default of 1. The second component of the area
    // becomes z, so (1, 2) gives x = 1 and z = 2.
    EXPECT_EQ(oField.GetMeshBuffer()->m_b3Bounds.m_v3Max, oCVec3(1.0f, 0.4f, 2.0f));

    // After Release the getters return null. pDrawn and pMesh were obtained before it and must not
    // be used from here on.
    oField.Release();
    EXPECT_EQ(oField.GetNode(), nullptr);
    EXPECT_EQ(oField.GetObject(), nullptr);
    EXPECT_EQ(oField.GetMeshBuffer(), nullptr);
    EXPECT_EQ(oField.GetDrawnMaterial(), nullptr);
}
