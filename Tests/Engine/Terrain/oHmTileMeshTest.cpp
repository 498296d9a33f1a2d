// The terrain's mesh simplification, the tiled height mesh and the tiled
// geometry scatterer.

#include "Common/Files/ObjectFileTestHelpers.h"
#include "Kernel/Diagnostics/ConsoleCaptureTestHelpers.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Render/Resources/Meshes/oCMeshBuffer.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Scene/oCVertexLayers.h"
#include "Engine/Scene/oSTriangleMesh.h"
#include "Engine/Terrain/oCBasicHeightMapGo.h"
#include "Engine/Terrain/oCHmGeneratorTileGeom.h"
#include "Engine/Terrain/oCHmGeneratorTileMesh.h"
#include "Engine/Terrain/oCHmInputLayerByteColorChannel.h"
#include "Engine/Terrain/oCHmInputLayerHeight.h"
#include "Engine/Terrain/oHmMeshSimplify.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <utility>

namespace
{
// Maps are made by oTCreateSerializable, so the unique_ptr has to hand them to
// oDestroySerializable instead of using delete. The tests hold the layers and generators they add
// as plain pointers and do not free them.
struct oSTileMeshDeleter
{
    void operator()(oISerializable* a_p) const { oDestroySerializable(a_p); }
};
using oTileMeshMapPtr = std::unique_ptr<oCBasicHeightMapGo, oSTileMeshDeleter>;

// A map of a_uX x a_uZ points, a_fSize wide (spacing a_fSize / points),
// heights from the function.
template<class F>
oTileMeshMapPtr TileMeshMap(std::uint32_t a_uX, std::uint32_t a_uZ, float a_fSize, F a_fHeight)
{
    oTileMeshMapPtr pMap(oTCreateSerializable<oCBasicHeightMapGo>());
    // Spacing follows from this size and the layer's point count per axis, so a map with unequal
    // counts has unequal spacing: 5 x 4 points at size 5 stand 1 apart in X and 1.25 in Z.
    pMap->SetSize(oCVec2(a_fSize, a_fSize));
    auto* pLayer = oTCreateSerializable<oCHmInputLayerHeight>();
    // Reset fixes the point counts before the heights are written. Points are stored row by row
    // along X: in a layer 5 wide, (3, 2) is entry 2 * 5 + 3 = 13.
    pLayer->Reset(a_uX, a_uZ, 0.0f);
    for (std::uint32_t z = 0; z < a_uZ; ++z)
        for (std::uint32_t x = 0; x < a_uX; ++x)
            pLayer->EditHeights()[z * a_uX + x] = a_fHeight(x, z);
    // The first layer added gets index 0, which is the index the generators below select for their
    // heights.
    pMap->AddInputLayer(pLayer);
    return pMap;
}

// Adds a generator that reads layer 0 and keeps its triangles readable on the processor, which
// TileMeshOf depends on. The material is emptied because a fresh generator names one by default.
// Tests adjust further fields through the returned pointer and then call Generate.
oCHmGeneratorTileMesh* AddTileMesh(oCBasicHeightMapGo& a_rMap)
{
    auto* p = oTCreateSerializable<oCHmGeneratorTileMesh>();
    p->GetInputSelector().m_uLayer = 0;
    p->m_bTileFlag = true;
    p->m_rMaterial = oCTResourceRef<oCMaterial>();
    a_rMap.AddGenerator(p);
    return p;
}

oSHmGenerateFlags TileMeshFlags(bool a_bAll)
{
    oSHmGenerateFlags o;
    o.bAllTiles = a_bAll;
    return o;
}

// Works only once Generate has given the tile a mesh buffer. The result refers to the live mesh,
// so a later rebuild shows through it.
const oSTriangleMesh& TileMeshOf(const oSHmGeneratorTile& a_rTile)
{
    return *a_rTile.m_pMeshBuffer->m_oParts.m_vpMeshes[0];
}

// A regular grid of n x n points one unit apart at the heights of the
// function, triangulated as the tile mesh does.
template<class F>
oSHmSimplifyMesh GridMesh(std::uint32_t n, F a_fHeight, bool a_bTexCoords)
{
    oSHmSimplifyMesh o;
    for (std::uint32_t z = 0; z < n; ++z)
        for (std::uint32_t x = 0; x < n; ++x)
            o.m_vPositions.emplace_back(float(x), a_fHeight(x, z), float(z));
    const auto v = [n](std::uint32_t x, std::uint32_t z) { return z * n + x; };
    for (std::uint32_t r = 0; r + 1 < n; ++r)
        for (std::uint32_t c = 0; c + 1 < n; ++c)
        {
            // Both triangles start at the cell's right-hand near point. For n = 3 the first cell
            // gives (1, 0, 3) and (1, 3, 4), whose normals point up; the tests rely on this
            // winding when they look for turned triangles.
            o.m_vTriangles.push_back({v(c + 1, r), v(c, r), v(c, r + 1)});
            o.m_vTriangles.push_back({v(c + 1, r), v(c, r + 1), v(c + 1, r + 1)});
        }
    // Texture coordinates belong to triangle corners, not to points: corner c of triangle t is
    // entry t * 3 + c. Each copies its point's X and Z, so a test can later check that it still
    // matches its position.
    if (a_bTexCoords)
        for (const auto& t : o.m_vTriangles)
            for (std::uint32_t c = 0; c < 3; ++c)
                o.m_vTexCoords.emplace_back(o.m_vPositions[t[c]].m_fX, o.m_vPositions[t[c]].m_fZ);
    return o;
}

// Not normalised: the length is twice the triangle's area, so half of the Y part is the area seen
// from above, with its sign telling up from down. A cell's half gives Y = 1 and area 0.5.
oCVec3 FaceNormal(const oSHmSimplifyMesh& a_rMesh, const std::array<std::uint32_t, 3>& t)
{
    const oCVec3& p0 = a_rMesh.m_vPositions[t[0]];
    return oCVec3::Cross(a_rMesh.m_vPositions[t[1]] - p0, a_rMesh.m_vPositions[t[2]] - p0);
}

// A noisy but reproducible height.
float NoiseHeight(std::uint32_t x, std::uint32_t z)
{
    // Unsigned arithmetic wraps, so the mixing is well defined and gives the same heights on every
    // run. The hash adds between 0 and 0.05 to waves that stay within -0.5 and 0.5.
    std::uint32_t h = x * 73856093u ^ z * 19349663u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return 0.3f * std::sin(float(x) * 0.4f) + 0.2f * std::cos(float(z) * 0.3f) + float(h & 0xFF) / 255.0f * 0.05f;
}
} // namespace

// On a flat grid removing an inner point costs no error, so the threshold of each pass alone
// decides whether anything collapses. One iteration runs just the first pass and leaves the mesh
// alone; eight reach passes with a threshold above zero.
TEST(oHmMeshSimplify, PassesCollapseBelowAGrowingThresholdAndKeepTheBorderRing)
{
    const auto Flat = [](std::uint32_t, std::uint32_t) { return 2.0f; };
    struct oSCase
    {
        std::uint32_t m_uIterations;
        bool m_bSimplified;
    };
    // Pass 0 has threshold 0 and needs an error below it: nothing goes.
    for (const oSCase& r : {oSCase{1, false}, oSCase{8, true}})
    {
        oSHmSimplifyMesh o = GridMesh(9, Flat, true);
        const oSHmSimplifyMesh oBefore = o;
        // The result tells whether the input was accepted, not whether anything was removed: the
        // single-pass case returns true with an unchanged mesh.
        ASSERT_TRUE(oHmSimplifyMesh(o, 0.00001, r.m_uIterations));
        if (!r.m_bSimplified)
        {
            EXPECT_EQ(o.m_vPositions.size(), 81u);
            EXPECT_EQ(o.m_vTriangles, oBefore.m_vTriangles);
            continue;
        }
        // The whole grid has 128 triangles. Its 32 border points alone need 30, and each inner
        // point left adds 2, so staying below 40 allows at most four of the 49 inner points to
        // survive.
        EXPECT_LT(o.m_vTriangles.size(), 40u);
        EXPECT_LT(o.m_vPositions.size(), 81u);
        // Every point of the border ring survives where it was.
        std::set<std::pair<float, float>> oKept;
        for (std::size_t i = 0; i < o.m_vPositions.size(); ++i)
        {
            const oCVec3& p = o.m_vPositions[i];
            EXPECT_EQ(p.m_fY, 2.0f);
            // m_vuSourceVertex leads from an output point back to the input point it came from, so
            // it has to stay in step with the compacted position list.
            EXPECT_EQ(oBefore.m_vPositions[o.m_vuSourceVertex[i]].m_fY, 2.0f);
            // The set compares floats exactly, so a border point shifted by a rounding error would
            // count as missing below.
            oKept.insert({p.m_fX, p.m_fZ});
        }
        // k walks the four sides at once, with coordinates 0 to 8. Corners are looked up twice,
        // which does no harm in a set.
        for (std::uint32_t k = 0; k < 9; ++k)
            for (const auto& xz : {std::pair<float, float>(float(k), 0.0f), std::pair<float, float>(float(k), 8.0f),
                                   std::pair<float, float>(0.0f, float(k)), std::pair<float, float>(8.0f, float(k))})
                EXPECT_EQ(oKept.count(xz), 1u) << xz.first << "," << xz.second;
        // Still the whole square, facing up, and each corner's texture
        // coordinates follow it (they were its X and Z).
        double dArea = 0.0;
        for (std::size_t t = 0; t < o.m_vTriangles.size(); ++t)
        {
            const oCVec3 n = FaceNormal(o, o.m_vTriangles[t]);
            EXPECT_GT(n.m_fY, 0.0f) << "the winding of the input (facing up) is kept";
            dArea += 0.5 * n.m_fY;
            for (std::uint32_t c = 0; c < 3; ++c)
            {
                const oCVec3& p = o.m_vPositions[o.m_vTriangles[t][c]];
                EXPECT_NEAR(o.m_vTexCoords[t * 3 + c].m_fX, p.m_fX, 1e-4f);
                EXPECT_NEAR(o.m_vTexCoords[t * 3 + c].m_fY, p.m_fZ, 1e-4f);
            }
        }
        // 8 x 8 units. A hole would lower the sum, and overlapping triangles that face up would
        // raise it.
        EXPECT_NEAR(dArea, 64.0, 1e-3);
    }
}

TEST(oHmMeshSimplify, CollapsesThatWouldTurnATriangleOverAreRefused)
{
    // A rough grid simplified hard: no surviving triangle faces down and
    // the covered area stays the square's (a flipped triangle folds it).
    oSHmSimplifyMesh o = GridMesh(33, NoiseHeight, false);
    // The threshold is a thousand times that of the flat test, so that collapses are tempting even
    // where the noise makes them risky.
    ASSERT_TRUE(oHmSimplifyMesh(o, 0.01, 8));
    EXPECT_LT(o.m_vTriangles.size(), 2u * 32u * 32u);
    double dArea = 0.0;
    for (const auto& t : o.m_vTriangles)
    {
        const oCVec3 n = FaceNormal(o, t);
        EXPECT_GT(n.m_fY, 0.0f);
        dArea += 0.5 * n.m_fY;
    }
    // The area is measured from above, so the uneven heights do not enter it: 32 x 32 cells give
    // 1024, however rough the surface is.
    EXPECT_NEAR(dArea, 32.0 * 32.0, 1e-2);
}

TEST(oHmMeshSimplify, BadInputIsRefusedAndLeftAsItWas)
{
    const auto Flat = [](std::uint32_t, std::uint32_t) { return 0.0f; };
    oSHmSimplifyMesh oIndex = GridMesh(3, Flat, false);
    // A 3 x 3 grid has points 0 to 8, so 9 is the first index out of range.
    oIndex.m_vTriangles[2][1] = 9;
    oSHmSimplifyMesh oTexCoords = GridMesh(3, Flat, true);
    // Eight triangles need 24 corner coordinates; 23 no longer match. A mesh without any is
    // accepted, as the other tests pass one.
    oTexCoords.m_vTexCoords.pop_back();
    for (oSHmSimplifyMesh* p : {&oIndex, &oTexCoords})
    {
        // The copy is taken before the call, because a refusal must come before any triangle or
        // point has been changed.
        const oSHmSimplifyMesh oBefore = *p;
        EXPECT_FALSE(oHmSimplifyMesh(*p, 0.00001));
        EXPECT_EQ(p->m_vTriangles, oBefore.m_vTriangles);
        EXPECT_EQ(p->m_vPositions.size(), oBefore.m_vPositions.size());
    }
    oSHmSimplifyMesh oEmpty;
    // An empty mesh is valid input with nothing to do, unlike the two broken ones above.
    EXPECT_TRUE(oHmSimplifyMesh(oEmpty, 0.00001));
    EXPECT_TRUE(oEmpty.m_vPositions.empty());
}

// The rows fit the larger count divided by 64, rounded down and held to at least 1: 512 gives 8,
// 130 gives 2, 100 gives 1, and 63 would give 0 but reads as 1. The 40 x 130 row shows that Z can
// decide too.
TEST(oCHmGeneratorTileMesh, TilesPerSideFollowTheLargerPointCount)
{
    struct oSCase
    {
        std::uint32_t m_uX, m_uZ, m_uSide;
    };
    for (const oSCase& r : {oSCase{512, 512, 8}, oSCase{100, 40, 1}, oSCase{64, 64, 1}, oSCase{40, 130, 2},
                            oSCase{63, 10, 1}, oSCase{1, 1, 1}})
    {
        auto pMap = TileMeshMap(r.m_uX, r.m_uZ, float(r.m_uX), [](std::uint32_t, std::uint32_t) { return 0.0f; });
        oCHmGeneratorTileMesh* p = AddTileMesh(*pMap);
        EXPECT_EQ(p->GetTilesPerSide(), r.m_uSide) << r.m_uX << "x" << r.m_uZ;
    }
}

TEST(oCHmGeneratorTileMesh, AVertexPerPointWithCentralDifferenceFramesAndTheTwoTrianglesOfEachCell)
{
    // Heights rise 0.5 per unit along X: interior normals lean back along X.
    auto pMap = TileMeshMap(5, 4, 5.0f, [](std::uint32_t x, std::uint32_t) { return 0.5f * float(x); });
    oCHmGeneratorTileMesh* p = AddTileMesh(*pMap);
    p->Generate(TileMeshFlags(true));
    ASSERT_EQ(p->GetTiles().Count(), 1u);
    const oSTriangleMesh& rMesh = TileMeshOf(p->GetTiles()[0]);
    ASSERT_EQ(rMesh.GetNbVertices(), 20u);
    ASSERT_EQ(rMesh.GetNbTriangles(), 2u * 4u * 3u);
    // Vertex 13 is the point x = 3, z = 2. It has neighbours on all four sides, so its frame comes
    // from central differences in both directions.
    const oSVertex& v = rMesh.m_vVertices[2 * 5 + 3];
    // Spacing (1, 1.25): 5 units over 5 and 4 points.
    EXPECT_EQ(v.m_v3Position, oCVec3(3.0f, 1.5f, 2.5f));
    // Texture coordinates are the local X and Z in units, not a 0 to 1 range over the tile.
    EXPECT_EQ(v.m_v2TexCoord, oCVec2(3.0f, 2.5f));
    // The slope is y = 0.5 x, whose normal is (-0.5, 1, 0) and tangent (1, 0.5, 0). Both have
    // length sqrt(1.25), so k normalises them; along Z the surface is level, which leaves the
    // binormal at exactly (0, 0, 1).
    const float k = 1.0f / std::sqrt(1.25f);
    EXPECT_NEAR(v.m_v3Normal.m_fX, -0.5f * k, 1e-5f);
    EXPECT_NEAR(v.m_v3Normal.m_fY, k, 1e-5f);
    const auto* pTangent = static_cast<const oCVec3VertexLayer*>(rMesh.FindLayer("tangent"));
    const auto* pBinormal = static_cast<const oCVec3VertexLayer*>(rMesh.FindLayer("binormal"));
    ASSERT_NE(pTangent, nullptr);
    ASSERT_NE(pBinormal, nullptr);
    EXPECT_NEAR(pTangent->m_vElements[13].m_fY, 0.5f * k, 1e-5f);
    EXPECT_EQ(pBinormal->m_vElements[13], oCVec3(0.0f, 0.0f, 1.0f));
    // Cell (c, r) = (1, 2): (v(2, 2), v(1, 2), v(1, 3)), (v(2, 2), v(1, 3), v(2, 3)).
    const oSTriangle& t0 = rMesh.m_vTriangles[2 * (2 * 4 + 1)];
    // Each row has four cells of two triangles, so cell (1, 2) is number 2 * 4 + 1 = 9 and owns
    // triangles 18 and 19. With five points a row, its corners are 11, 12, 16 and 17.
    const oSTriangle& t1 = rMesh.m_vTriangles[2 * (2 * 4 + 1) + 1];
    EXPECT_EQ(t0.m_au32[0], 12u);
    EXPECT_EQ(t0.m_au32[1], 11u);
    EXPECT_EQ(t0.m_au32[2], 16u);
    EXPECT_EQ(t1.m_au32[0], 12u);
    EXPECT_EQ(t1.m_au32[1], 16u);
    EXPECT_EQ(t1.m_au32[2], 17u);
    p->Clear();
}

TEST(oCHmGeneratorTileMesh, StackedLayersAreOffsetAndFadeInAlpha)
{
    auto pMap = TileMeshMap(4, 4, 4.0f, [](std::uint32_t, std::uint32_t z) { return float(z); });
    oCHmGeneratorTileMesh* p = AddTileMesh(*pMap);
    p->m_uMeshLayers = 3;
    p->m_fMeshLayerSpacing = 0.05f;
    p->Generate(TileMeshFlags(true));
    const oSTriangleMesh& rMesh = TileMeshOf(p->GetTiles()[0]);
    // Triangles of one layer: 3 x 3 cells of two each, 18. The stack repeats the 16 points and
    // these 18 triangles once per layer.
    const std::uint32_t C = 2 * 3 * 3;
    ASSERT_EQ(rMesh.GetNbVertices(), 48u);
    ASSERT_EQ(rMesh.GetNbTriangles(), 3 * C);
    const float afOffset[] = {0.0f, 0.05f, 0.1f};
    // Alpha runs from 0 on the lowest layer to 1 on the highest, here l / 2 for three layers,
    // while the colour stays full.
    const float afAlpha[] = {0.0f, 0.5f, 1.0f};
    for (std::uint32_t l = 0; l < 3; ++l)
    {
        const oSVertex& v = rMesh.m_vVertices[l * 16 + 2 * 4 + 1];
        // Vertex 9 of each layer is x = 1, z = 2 with height 2. The ground slopes along Z, so
        // getting the full spacing in Y shows that layers are shifted straight up and not along
        // the normal.
        EXPECT_FLOAT_EQ(v.m_v3Position.m_fY, 2.0f + afOffset[l]) << l;
        EXPECT_EQ(v.m_cColor.m_fR, 1.0f);
        EXPECT_EQ(v.m_cColor.m_fA, afAlpha[l]);
        // Each layer's triangles use its own vertices.
        const oSTriangle& t = rMesh.m_vTriangles[l * C];
        // A layer's first triangle is (1, 0, 4) plus the layer's first vertex, so layer 2 starts
        // with (33, 32, 36). Without that shift the upper layers would draw the bottom one again.
        EXPECT_EQ(t.m_au32[0], l * 16 + 1);
        EXPECT_EQ(t.m_au32[1], l * 16);
        EXPECT_EQ(t.m_au32[2], l * 16 + 4);
    }
    p->Clear();
}

TEST(oCHmGeneratorTileMesh, StepsThinThePointsAndTilesWithoutACellStayEmpty)
{
    // The points per side are the count divided by the step, rounded down: 9 points at step 2 give
    // 4, standing at 0, 2, 4 and 6. Step 5 gives 1, which makes no cell and is expected as 0.
    struct oSCase
    {
        std::uint32_t m_uPoints, m_uStep, m_uPerSide;
        float m_fSecondX;
    };
    // A step of 0 reads as 1; a step leaving one point a side gives an
    // empty tile (the cell count once wrapped below zero).
    for (const oSCase& r : {oSCase{9, 1, 9, 1.0f}, oSCase{9, 0, 9, 1.0f}, oSCase{9, 2, 4, 2.0f},
                            oSCase{9, 3, 3, 3.0f}, oSCase{9, 5, 0, 0.0f}, oSCase{9, 9, 0, 0.0f},
                            oSCase{9, 100, 0, 0.0f}})
    {
        // The height x + 10 z is different at every point, so a vertex that took its height from
        // the wrong grid point would be noticed.
        auto pMap = TileMeshMap(r.m_uPoints, r.m_uPoints, float(r.m_uPoints),
                                [](std::uint32_t x, std::uint32_t z) { return float(x + 10 * z); });
        oCHmGeneratorTileMesh* p = AddTileMesh(*pMap);
        p->m_uStep = r.m_uStep;
        p->Generate(TileMeshFlags(true));
        const oSTriangleMesh& rMesh = TileMeshOf(p->GetTiles()[0]);
        const std::uint32_t n = r.m_uPerSide;
        // An assertion rather than an expectation, since the code below indexes by n and would run
        // past a shorter list.
        ASSERT_EQ(rMesh.GetNbVertices(), n * n) << "step " << r.m_uStep;
        ASSERT_EQ(rMesh.GetNbTriangles(), n ? 2 * (n - 1) * (n - 1) : 0u) << "step " << r.m_uStep;
        if (n == 0)
            continue;
        // Vertices stand on grid points, inside the grid.
        EXPECT_EQ(rMesh.m_vVertices[1].m_v3Position.m_fX, r.m_fSecondX);
        const oSVertex& rLast = rMesh.m_vVertices[n * n - 1];
        EXPECT_LE(rLast.m_v3Position.m_fX, float(r.m_uPoints - 1));
        // For step 2 the last vertex stands at (6, 6) and must have height 66, which ties its
        // position to the point it was sampled from.
        EXPECT_EQ(rLast.m_v3Position.m_fY, rLast.m_v3Position.m_fX + 10.0f * rLast.m_v3Position.m_fZ);
        for (const oSTriangle& t : rMesh.m_vTriangles)
            for (std::uint32_t c : t.m_au32)
                EXPECT_LT(c, rMesh.GetNbVertices());
    }
}

TEST(oCHmGeneratorTileMesh, TrianglesAreRefilledOnlyWhenTheirCountChanges)
{
    auto pMap = TileMeshMap(6, 6, 6.0f, [](std::uint32_t, std::uint32_t) { return 1.0f; });
    oCHmGeneratorTileMesh* p = AddTileMesh(*pMap);
    p->Generate(TileMeshFlags(true));
    // The reference is kept over several rebuilds, which works because the number of tiles stays
    // one and the tile list is not laid out anew.
    oSHmGeneratorTile& rTile = p->EditTiles()[0];
    // A mark in the list survives a rebuild of the same size...
    rTile.m_pMeshBuffer->m_oParts.m_vpMeshes[0]->m_vTriangles[0] = oSTriangle{{7, 7, 7}};
    // The mark (7, 7, 7) is no triangle the generator would write. Finding it afterwards proves
    // that the index list was left alone, while the vertices may have been rewritten.
    p->Generate(TileMeshFlags(true));
    EXPECT_EQ(TileMeshOf(rTile).m_vTriangles[0].m_au32[0], 7u);
    // ...not one of another size, nor one whose triangles are not kept.
    p->m_uMeshLayers = 2;
    // 6 x 6 points give 50 triangles a layer, so the second layer changes the count to 100 and
    // forces a refill. The first triangle then starts with point 1 again.
    p->Generate(TileMeshFlags(true));
    EXPECT_EQ(TileMeshOf(rTile).m_vTriangles[0].m_au32[0], 1u);
    rTile.m_pMeshBuffer->m_oParts.m_vpMeshes[0]->m_vTriangles[0] = oSTriangle{{7, 7, 7}};
    p->m_bTileFlag = false;
    // The count is still 100 here, so the cleared flag alone has to cause the refill.
    p->Generate(TileMeshFlags(true));
    EXPECT_EQ(TileMeshOf(rTile).m_vTriangles[0].m_au32[0], 1u);
    p->Clear();
}

TEST(oCHmGeneratorTileMesh, SimplifiedTilesKeepTheirBorderAndGetFaceNormals)
{
    auto pMap = TileMeshMap(65, 65, 65.0f, [](std::uint32_t, std::uint32_t) { return 3.0f; });
    oCHmGeneratorTileMesh* p = AddTileMesh(*pMap);
    p->m_bSimplifyMesh = true;
    p->Generate(TileMeshFlags(true));
    const oSTriangleMesh& rMesh = TileMeshOf(p->GetTiles()[0]);
    // The whole tile has 8192 triangles. On flat ground nearly all inner points can go, so less
    // than a quarter is a loose bound.
    EXPECT_LT(rMesh.GetNbTriangles(), 2u * 64u * 64u / 4u);
    std::uint32_t uBorder = 0;
    for (const oSVertex& v : rMesh.m_vVertices)
    {
        const oCVec3& q = v.m_v3Position;
        // Exact comparison is fine: with spacing 1 the border lies at whole numbers, and border
        // points may not move. The single condition counts each corner once.
        if (q.m_fX == 0.0f || q.m_fZ == 0.0f || q.m_fX == 64.0f || q.m_fZ == 64.0f)
            ++uBorder;
        EXPECT_EQ(q.m_fY, 3.0f);
        EXPECT_NEAR(v.m_v2TexCoord.m_fX, q.m_fX, 1e-3f);
        // The absolute value leaves the sign of the face normal open and checks only that it is
        // vertical and of unit length.
        EXPECT_NEAR(std::fabs(v.m_v3Normal.m_fY), 1.0f, 1e-5f);
    }
    // A ring of 65 points a side holds 4 * 64 = 256 points, corners not doubled. Neighbouring
    // tiles meet along it, so a lost point would open a gap between them.
    EXPECT_EQ(uBorder, 4u * 64u);
    for (const oSTriangle& t : rMesh.m_vTriangles)
        for (std::uint32_t c : t.m_au32)
            ASSERT_LT(c, rMesh.GetNbVertices());
    ASSERT_NE(rMesh.FindLayer("tangent"), nullptr);
    // The vertex layers run parallel to the vertices, so they have to shrink along with them;
    // FindLayer returns them by name.
    EXPECT_EQ(static_cast<const oCVec3VertexLayer*>(rMesh.FindLayer("tangent"))->m_vElements.Count(),
              rMesh.GetNbVertices());
    // The next rebuild starts from the whole grid again.
    p->m_bSimplifyMesh = false;
    // Works only if simplification did not alter the height layer and the rebuild did not take the
    // reduced triangle list for the right one.
    p->Generate(TileMeshFlags(true));
    EXPECT_EQ(TileMeshOf(p->GetTiles()[0]).GetNbTriangles(), 2u * 64u * 64u);
    p->Clear();
}

// The bound applies to the vertices of a stack: each layer has 65 * 65 = 4225, so it lies
// somewhere from 12675 up to, but not including, 16900. Passing it costs only the simplification;
// the tile is still built in full.
TEST(oCHmGeneratorTileMesh, StacksPastTheSimplifiersBoundAreBuiltWholeAndSaidOnce)
{
    struct oSCase
    {
        std::uint32_t m_uPointsX, m_uPointsZ, m_uLayers;
        bool m_bSimplified;
    };
    // One tile of 65 x 65 points: three layers (12675 vertices) are
    // simplified, four (16900) pass the bound. One layer is simplified
    // whatever its size (a strip of 20000 x 2 points is one tile).
    for (const oSCase& r : {oSCase{65, 65, 1, true}, oSCase{65, 65, 3, true}, oSCase{65, 65, 4, false},
                            oSCase{65, 65, 64, false}, oSCase{20000, 2, 1, true}})
    {
        auto pMap = TileMeshMap(r.m_uPointsX, r.m_uPointsZ, 64.0f, NoiseHeight);
        pMap->SetName(oCString("Stacked"));
        oCHmGeneratorTileMesh* p = AddTileMesh(*pMap);
        p->m_bSimplifyMesh = true;
        p->m_uMeshLayers = r.m_uLayers;
        const std::string sCase = std::to_string(r.m_uPointsX) + " x " + std::to_string(r.m_uPointsZ) + ", " +
                                  std::to_string(r.m_uLayers) + " layers";
        oCConsoleCapture oConsole;
        p->Generate(TileMeshFlags(true));
        // The second run repeats the refusal, and the count of one below then proves that the
        // message is not printed on each rebuild.
        p->Generate(TileMeshFlags(true));
        const std::string sSaid = oConsole.Take();
        ASSERT_EQ(p->GetTiles().Count(), 1u) << sCase;
        const oSTriangleMesh& rMesh = TileMeshOf(p->GetTiles()[0]);
        const std::uint32_t uWhole = r.m_uLayers * r.m_uPointsX * r.m_uPointsZ;
        if (r.m_bSimplified)
        {
            EXPECT_EQ(oCConsoleCapture::Count(sSaid, "not simplified"), 0u) << sCase << ": " << sSaid;
            // A strip two points deep consists of border points only, so there is nothing to
            // remove and its vertex count cannot be expected to drop.
            if (r.m_uPointsZ > 2)
                EXPECT_LT(rMesh.GetNbVertices(), uWhole) << sCase;
            continue;
        }
        EXPECT_EQ(oCConsoleCapture::Count(sSaid, "not simplified"), 1u) << sCase << ": " << sSaid;
        // The message has to name the map in quotes, so that someone reading the console can find
        // the terrain it concerns.
        EXPECT_NE(sSaid.find("\"Stacked\""), std::string::npos) << sSaid;
        // Built whole, as an unsimplified stack is: with the grid's normals.
        ASSERT_EQ(rMesh.GetNbVertices(), uWhole) << sCase;
        // The fixed 64 x 64 cells hold because the cases that reach this line have 65 x 65 points.
        ASSERT_EQ(rMesh.GetNbTriangles(), r.m_uLayers * 2u * 64u * 64u) << sCase;
        for (const oSVertex& v : rMesh.m_vVertices)
            ASSERT_NEAR(v.m_v3Normal.Length(), 1.0f, 1e-4f) << sCase;
        p->Clear();
    }
}

TEST(oCHmGeneratorTileMesh, TheFuzzInputsOfSixtyFourSimplifiedLayersAreBuiltWhole)
{
    // Inputs of the outputs fuzz target (their first byte picks the binary
    // loader) that each took the simplifier over a minute: simplification
    // on, a step of 1 and a layer count held to 64, on the 129 x 129 point
    // terrain of that target (two tiles a side of 65 x 65 points).
    const char* apHex[] = {
        "8110000000000000001111bbaa05000000150000006f43486d47656e657261746f7254696c654d657368ed21f71001000000"
        "00000000c546f7101a0000006f49486d47656e657261746f7254696c656447656f6d65747279c546f7100100000003000000"
        "537ff6100d0000006f49486d47656e657261746f72537ff61001000000020000006ca11d000e0000006f4953657269616c69"
        "7a61626c656ca11d000100000000000000ffffffff160000006f43486d496e7075744c6179657253656c6563746f72804d00"
        "1101000000000000006ca11d002222bbaa1111bbaa000000002222bbaa1111bbaa00000000011111bbaa0400000000000000"
        "000000002222bbaa00000000060000004c65766d6c731c0000005465bb0a2f2f20918670656f66285f6f4354426974466961"
        "742e6f74000000000000000000ffff7f7fffff7f007f010000040100003d010000002222bbaa",
        "8110000000000000001111bbaa05000000150000006f43486d47656e657261746f7254696c654d657368ed21f71001000000"
        "00000000c546f7101a0000006f49486d47656e657261746f7254696c656447656f6d65747279c546f7100100000003000000"
        "537ff6100d0000006f49486d47656e657261746f72537ff61001000000020000006ca11d000e0000006f4953657269616c69"
        "7a61626c656ca11d000100000000000000ffffffff160000006f43486d496e7075744c6179657253656c6563746f72804d00"
        "1101000000000000006ca11d002222bbaa1111bbaa000000002222bbaa1111bbaa00000000011111bbaa0400000000000000"
        "000000002222bbaa0000000006000000006576656c731c0000005465bb0a2f2f27747970656f66285f6f4354426974466961"
        "742e6f74000000000000000000ffff00005465787453617665720a2f2f56010000002222bbaa",
        "81005c0000000000001111bbaa05000000150000006f43486d47656e657261746f7254696c654d657368ed21f71001000000"
        "00000000c546f7101a0000006f49486d47656e657261746f7254696c656447656f6d65747279c546f7100100000003000000"
        "537ff6100d0000006f49486d47656e657261746f72537ff61001000000020000006ca11d000e0000006f4953657269616c69"
        "7a61626c656ca11d000100000000000000ffffffff160000006f43486d496e7075744c6179657253656c6563746f72804d00"
        "1101000000000000006ca11d002222bbaa1111bbaa000000002222bbaa1111bbaa00000000011111bbaa0400000000000000"
        "000000002222bbaa00000000060000004c6576656c731c0000000f00bb0a2f2f000a7970656f66285f6f4354426974466961"
        "742e6f74030000000000000000ffff00000091b680ffff0000000100003d010000002222bbaa"};
    for (const char* pHex : apHex)
    {
        // The first two digits are the byte that picks the loader and are skipped. Each following
        // pair of digits becomes one byte, and the loop ends at the terminator or at an unpaired
        // last digit.
        std::vector<std::uint8_t> vBytes;
        for (const char* c = pHex + 2; c[0] && c[1]; c += 2)
            vBytes.push_back(static_cast<std::uint8_t>(std::stoi(std::string(c, 2), nullptr, 16)));
        auto pMap = TileMeshMap(129, 129, 128.0f, NoiseHeight);
        auto* p = oTCreateSerializable<oCHmGeneratorTileMesh>();
        // The bytes are loaded before the generator joins the map, and the settings below come
        // after the load; in the other order the stored values would overwrite them.
        ASSERT_TRUE(oLoadBinary(vBytes, p));
        // Tiles keep their triangles on the processor, to be counted.
        p->m_bTileFlag = true;
        // Replaces whatever selection was stored, so that the generator reads the height layer
        // just built.
        p->GetInputSelector().m_uLayer = 0;
        p->m_rMaterial = oCTResourceRef<oCMaterial>();
        pMap->AddGenerator(p);
        oCConsoleCapture oConsole;
        p->Generate(TileMeshFlags(true));
        const std::string sSaid = oConsole.Take();
        // Four tiles pass the bound, but the generator speaks once and not once per tile.
        EXPECT_EQ(oCConsoleCapture::Count(sSaid, "not simplified"), 1u) << sSaid;
        ASSERT_EQ(p->GetTiles().Count(), 4u);
        // Each tile holds 64 layers of 4225 vertices, 270400. The 129 points a side split into two
        // runs of 65, because adjoining tiles share the middle row.
        for (const oSHmGeneratorTile& rTile : p->GetTiles())
            EXPECT_EQ(TileMeshOf(rTile).GetNbVertices(), 64u * 65u * 65u);
        p->Clear();
    }
}

TEST(oCHmGeneratorTileMesh, StoredFieldsFollowTheTiledForm)
{
    oCHmGeneratorTileMesh oGenerator;
    // A new generator already names a material, which is why the helpers above empty the reference
    // before generating.
    EXPECT_FALSE(oGenerator.m_rMaterial.IsEmpty());
    EXPECT_EQ(std::string(oGenerator.m_rMaterial.GetCategory().GetText()), "Levels");
    // The step and the layer count get different values, so that two swapped unsigned fields would
    // show up.
    oGenerator.m_uStep = 3;
    oGenerator.m_bSimplifyMesh = true;
    oGenerator.m_uMeshLayers = 4;
    oGenerator.m_fMeshLayerSpacing = 0.25f;
    const std::string s = oSaveText(&oGenerator);
    oCHmGeneratorTileMesh oBack;
    ASSERT_TRUE(oLoadTextBothForms(s, &oBack)) << s;
    EXPECT_EQ(oBack.m_uStep, 3u);
    EXPECT_TRUE(oBack.m_bSimplifyMesh);
    EXPECT_EQ(oBack.m_uMeshLayers, 4u);
    EXPECT_EQ(oBack.m_fMeshLayerSpacing, 0.25f);
    // Simplify, layers, spacing, step, after the tiled part.
    const std::size_t uSimplify = s.find("b|(null)=1", s.find("f|(null)=3.40282"));
    // The search started behind a value of the tiled part, so that an earlier flag set to 1 is not
    // mistaken for the simplify field. The two order checks below continue from this position for
    // the same reason.
    ASSERT_NE(uSimplify, std::string::npos) << s;
    EXPECT_LT(s.find("u|(null)=4", uSimplify), s.find("f|(null)=0.25", uSimplify));
    EXPECT_LT(s.find("f|(null)=0.25", uSimplify), s.find("u|(null)=3", uSimplify));
    oCHmGeneratorTileMesh oShort;
    // The text is cut just before the spacing and closed with a brace, so it is well formed but
    // lacks the last two fields. The load must fail and not fill them with defaults.
    EXPECT_FALSE(oLoadText(s.substr(0, s.find("f|(null)=0.25")) + "}\n", &oShort));
}

namespace
{
// A one-part geometry of a single triangle (three vertices) around the
// origin, held by the scatterer.
oCTResourcePtr<oCGeometry> ScatterGeometry(std::uint32_t a_uVertices = 3)
{
    // The parts nest: the buffer holds the triangle, the mesh holds the buffer and the geometry
    // holds the mesh. The scatterer copies from the buffer's own mesh, so that is filled before it
    // is attached.
    oCTResourcePtr<oCGeometry> pGeometry = oNewDynamicResource(oCGeometry::GetLibrary(), oRESOURCE_CREATE_API_OBJECT);
    oCTResourcePtr<oCMesh> pMesh = oNewDynamicResource(oCMesh::GetLibrary(), oRESOURCE_CREATE_API_OBJECT);
    oCTResourcePtr<oCMeshBuffer> pBuffer = oNewDynamicResource(oCMeshBuffer::GetLibrary(), 0x01);
    oSTriangleMesh* pSource = pBuffer->GetMesh();
    // Needs at least three vertices, since entries 1 and 2 are written below and the triangle
    // refers to them. More only add to the source's vertex count.
    pSource->SetNbVertices(a_uVertices);
    pSource->m_vVertices[1].m_v3Position = oCVec3(1.0f, 0.0f, 0.0f);
    pSource->m_vVertices[2].m_v3Position = oCVec3(0.0f, 1.0f, 0.0f);
    pSource->SetNbTriangles(1);
    pSource->m_vTriangles[0] = oSTriangle{{0, 1, 2}};
    pMesh->m_pMeshBuffer.Assign(pBuffer.Get());
    pGeometry->AddMesh(pMesh.Get());
    return pGeometry;
}

// The generator and density pointers are plain views into the map and stay usable as long as
// m_pMap does; returning the struct by value moves the owner without moving the map itself. The
// geometry is held here so that a test can alter it after the generator has it.
struct oSScatter
{
    oTileMeshMapPtr m_pMap;
    oCHmGeneratorTileGeom* m_pGenerator = nullptr;
    oCHmInputLayerByteColorChannel* m_pDensity = nullptr;
    oCTResourcePtr<oCGeometry> m_pGeometry;
};

// 33 x 33 points over 32 units, heights z / 4, a density layer of the byte.
oSScatter Scatter(std::uint8_t a_u8Density, float a_fDensity)
{
    oSScatter o;
    // With a size of 33 over 33 points the spacing is exactly 1. The last point stands at 32, so
    // the strip from 32 to 33 lies beyond the height samples.
    o.m_pMap = TileMeshMap(33, 33, 33.0f, [](std::uint32_t, std::uint32_t z) { return 0.25f * float(z); });
    o.m_pDensity = oTCreateSerializable<oCHmInputLayerByteColorChannel>();
    o.m_pDensity->Reset(33, 33, a_u8Density);
    o.m_pMap->AddInputLayer(o.m_pDensity);
    o.m_pGenerator = oTCreateSerializable<oCHmGeneratorTileGeom>();
    // Indexes follow the order in which the layers were added: heights 0, density 1.
    o.m_pGenerator->GetInputSelector().m_uLayer = 0;
    o.m_pGenerator->GetDensitySelector().m_uLayer = 1;
    o.m_pGenerator->m_fDensity = a_fDensity;
    o.m_pGenerator->m_bTileFlag = true;
    o.m_pGeometry = ScatterGeometry();
    o.m_pGenerator->m_rGeometry.HoldResource(o.m_pGeometry.Get());
    o.m_pMap->AddGenerator(o.m_pGenerator);
    return o;
}

// The scatterer's draws replayed: three per attempt, five for a kept one
// when varied; the kept attempts' (x, z).
std::vector<std::pair<float, float>> ReplayScatter(std::uint32_t a_uAttempts, float a_fOriginX, float a_fOriginZ,
                                                   float a_fWidth, float a_fDepth, std::uint32_t a_uByte, bool a_bVaried)
{
    // Each call starts from state 0, as each tile does, so one replay describes one tile, whatever
    // was generated before it.
    std::uint32_t uState = 0;
    const auto Next = [&uState]() {
        // A linear congruential step whose upper bits give a draw from 0 to 32767; from state 0
        // the first draw is 2531011 >> 16 = 38.
        uState = uState * 214013u + 2531011u;
        return (uState >> 16) & 0x7FFFu;
    };
    std::vector<std::pair<float, float>> v;
    for (std::uint32_t k = 0; k < a_uAttempts; ++k)
    {
        // Z is drawn before X. Both come from one sequence, so swapping these two lines would
        // mirror the pattern and fail the exact comparisons.
        const float z = a_fOriginZ + float(Next()) * (1.0f / 32767.0f) * a_fDepth;
        const float x = a_fOriginX + float(Next()) * (1.0f / 32767.0f) * a_fWidth;
        // The remainder lies between 0 and 254, so byte 255 keeps every attempt, 0 keeps none, and
        // 128 keeps remainders 0 to 127. The draw is spent even when the attempt is rejected.
        if (!(Next() % 255 < a_uByte))
            continue;
        v.emplace_back(x, z);
        // Only kept attempts use two more draws, for scale and yaw. Their values are not needed
        // here, but leaving them out would shift the attempts that follow.
        if (a_bVaried)
        {
            Next();
            Next();
        }
    }
    return v;
}
} // namespace

TEST(oCHmGeneratorTileGeom, TilesPerSideAreSizedForAboutSixteenThousandSourceVertices)
{
    // At density 10000 the formula gives 3 * 10890000 / 16000 = 2041.9, whose root 45.2 is rounded
    // down to 45. At density 10 the root is 1.4, hence 1. The density 1e9 would ask for over 14000
    // and is held to 256.
    struct oSCase
    {
        float m_fDensity;
        bool m_bGeometry;
        std::uint32_t m_uSide;
    };
    // sqrt(33 x 33 x density x 3 / 16000); no geometry or no density: 1;
    // a huge density is bounded.
    for (const oSCase& r : {oSCase{10.0f, true, 1}, oSCase{10000.0f, true, 45}, oSCase{0.0f, true, 1},
                            oSCase{-5.0f, true, 1}, oSCase{10000.0f, false, 1}, oSCase{1e9f, true, 256},
                            oSCase{std::nanf(""), true, 1}})
    {
        oSScatter o = Scatter(255, r.m_fDensity);
        // Leaves the density in place and takes only the geometry away, so the expected 1 is due
        // to the missing source alone.
        if (!r.m_bGeometry)
            o.m_pGenerator->m_rGeometry.ReleaseResource();
        EXPECT_EQ(o.m_pGenerator->GetTilesPerSide(), r.m_uSide) << r.m_fDensity;
    }
    // A huge density: the attempts over the whole map stay bounded.
    {
        oSScatter oHuge = Scatter(255, 1e9f);
        oHuge.m_pGenerator->Generate(TileMeshFlags(true));
        std::uint64_t uCopies = 0;
        for (const oSHmGeneratorTile& rTile : oHuge.m_pGenerator->GetTiles())
        {
            oCTVector<oCMatrix4> vPlaced;
            // ComputePlacements can be asked again after the build, which gives the copies per
            // tile without reading them back from the mesh.
            oHuge.m_pGenerator->ComputePlacements(rTile, vPlaced);
            uCopies += vPlaced.Count();
            EXPECT_LE(TileMeshOf(rTile).GetNbVertices(), 3u * vPlaced.Count());
        }
        // Keeps the upper bound from passing merely because nothing was placed.
        EXPECT_GT(uCopies, 0u);
        EXPECT_LE(uCopies, oCHmGeneratorTileGeom::MaxAttemptsPerMap);
    }
    // A geometry of two parts is not scattered.
    oSScatter o = Scatter(255, 10000.0f);
    // Adds the same mesh a second time, which is enough to make two parts. With one part this
    // density would give 45 tiles a side.
    o.m_pGeometry->AddMesh(o.m_pGeometry->m_vpMeshes[0].Get());
    EXPECT_EQ(o.m_pGenerator->GetTilesPerSide(), 1u);
    o.m_pGenerator->Generate(TileMeshFlags(true));
    EXPECT_EQ(TileMeshOf(o.m_pGenerator->GetTiles()[0]).GetNbVertices(), 0u);
}

TEST(oCHmGeneratorTileGeom, DensityBytesDecideWhichAttemptsAreKept)
{
    struct oSCase
    {
        std::uint8_t m_u8Byte;
        std::uint32_t m_uSampled;
    };
    // A uniform layer samples as its byte: 255 keeps every attempt, 0 none.
    for (const oSCase& r : {oSCase{255, 255}, oSCase{128, 128}, oSCase{0, 0}})
    {
        oSScatter o = Scatter(r.m_u8Byte, 0.25f);
        // With equal scale ends and the yaw interval left as created, nothing varies between
        // copies, so the replay is asked for no extra draws.
        o.m_pGenerator->m_fScaleMin = o.m_pGenerator->m_fScaleMax = 1.0f;
        o.m_pGenerator->Generate(TileMeshFlags(true));
        ASSERT_EQ(o.m_pGenerator->GetTiles().Count(), 1u);
        const oSHmGeneratorTile& rTile = o.m_pGenerator->GetTiles()[0];
        oCTVector<oCMatrix4> vPlaced;
        o.m_pGenerator->ComputePlacements(rTile, vPlaced);
        // 33 x 33 units x 0.25 = 272 attempts.
        const auto vExpected = ReplayScatter(272, 0.0f, 0.0f, 33.0f, 33.0f, r.m_uSampled, false);
        // The size is the product 33 * 33 * 0.25 = 272.25 rounded down. With byte 128 only about
        // half of those attempts remain, so the count itself depends on the replayed draws.
        ASSERT_EQ(vPlaced.Count(), vExpected.size()) << int(r.m_u8Byte);
        if (r.m_u8Byte == 255)
            EXPECT_EQ(vPlaced.Count(), 272u);
        for (std::uint32_t k = 0; k < vPlaced.Count(); ++k)
        {
            const oCVec3 t = vPlaced[k].GetTranslation();
            // Exact equality is meant: the replay computes origin + draw * (1 / 32767) * width in
            // the same order of operations as the generator, and reordering either one could
            // change the last bit.
            EXPECT_EQ(t.m_fX, vExpected[k].first);
            EXPECT_EQ(t.m_fZ, vExpected[k].second);
            // On the ground: heights are Z / 4 between points.
            EXPECT_NEAR(t.m_fY, 0.25f * std::fmin(t.m_fZ, 32.0f) * 33.0f / 33.0f, 0.02f);
            // The translation's height is held at Z = 32, the last row of points, so copies placed
            // in the strip behind it stand at height 8.
            EXPECT_NEAR(vPlaced[k].GetScale().m_fX, 1.0f, 1e-6f);
        }
        // Each copy adds the source's three vertices.
        EXPECT_EQ(TileMeshOf(rTile).GetNbVertices(), 3u * vPlaced.Count());
    }
}

TEST(oCHmGeneratorTileGeom, ScaleAndYawAreDrawnOverTheirWholeIntervals)
{
    oSScatter o = Scatter(255, 1.0f);
    o.m_pGenerator->m_fScaleMin = 0.5f;
    o.m_pGenerator->m_fScaleMax = 1.5f;
    o.m_pGenerator->m_fYawMin = 0.0f;
    o.m_pGenerator->m_fYawMax = 3.0f;
    o.m_pGenerator->Generate(TileMeshFlags(true));
    oCTVector<oCMatrix4> vPlaced;
    o.m_pGenerator->ComputePlacements(o.m_pGenerator->GetTiles()[0], vPlaced);
    // Density 1 makes 33 * 33 = 1089 attempts, and byte 255 keeps each one, so the sample is large
    // enough to come close to both ends of the intervals.
    const auto vExpected = ReplayScatter(33 * 33, 0.0f, 0.0f, 33.0f, 33.0f, 255, true);
    ASSERT_EQ(vPlaced.Count(), vExpected.size());
    // The starting values lie outside the scale interval on the wrong side, so the first copy
    // replaces them.
    float fMinScale = 10.0f, fMaxScale = 0.0f, fMaxYaw = 0.0f;
    for (std::uint32_t k = 0; k < vPlaced.Count(); ++k)
    {
        const oCMatrix4& m = vPlaced[k];
        EXPECT_EQ(m.GetTranslation().m_fX, vExpected[k].first);
        const float fScale = m.GetScale().m_fX;
        // Scaling is uniform, so that dividing the row by the X scale below leaves a pure
        // rotation.
        EXPECT_NEAR(m.GetScale().m_fY, fScale, 1e-4f);
        fMinScale = std::fmin(fMinScale, fScale);
        fMaxScale = std::fmax(fMaxScale, fScale);
        // The X axis row turned about Y: (cos yaw, 0, -sin yaw) x scale.
        const oCVec3 x = m.GetRow(0) * (1.0f / fScale);
        EXPECT_NEAR(x.m_fY, 0.0f, 1e-5f);
        // Taking |z| maps the angle to 0 up to pi. The yaws stop at 3, which is below pi, so none
        // is folded onto another and the largest can be compared directly.
        fMaxYaw = std::fmax(fMaxYaw, std::atan2(std::fabs(x.m_fZ), x.m_fX));
    }
    // Half the interval once gave [0.5, 1.0] and yaws up to 1.5.
    EXPECT_LT(fMinScale, 0.55f);
    EXPECT_GT(fMaxScale, 1.45f);
    EXPECT_GE(fMinScale, 0.5f);
    EXPECT_LE(fMaxScale, 1.5f + 1e-5f);
    EXPECT_GT(fMaxYaw, 2.9f);
}

TEST(oCHmGeneratorTileGeom, EveryTileDrawsFromTheSameSeed)
{
    // The density is chosen to split the map: 1089 * 130 * 3 / 16000 = 26.5, whose root rounds
    // down to 5.
    oSScatter o = Scatter(255, 130.0f);
    // Five tiles a side: equal inner tiles get equal patterns.
    ASSERT_EQ(o.m_pGenerator->GetTilesPerSide(), 5u);
    o.m_pGenerator->Generate(TileMeshFlags(true));
    const oCTVector<oSHmGeneratorTile>& rTiles = o.m_pGenerator->GetTiles();
    ASSERT_EQ(rTiles.Count(), 25u);
    oCTVector<oCMatrix4> vA, vB;
    o.m_pGenerator->ComputePlacements(rTiles[0], vA);
    // Tile 6 is the second tile of the second row (1 * 5 + 1), so it differs from tile 0 in both X
    // and Z.
    o.m_pGenerator->ComputePlacements(rTiles[6], vB);
    ASSERT_EQ(rTiles[0].m_uCountX, rTiles[6].m_uCountX);
    // Guards against the comparison loop passing with next to nothing to compare.
    ASSERT_GT(vA.Count(), 10u);
    ASSERT_EQ(vA.Count(), vB.Count());
    for (std::uint32_t k = 0; k < vA.Count(); ++k)
    {
        // Tile 0 starts at the origin, so the same draws in tile 6 land exactly that tile's
        // position further on.
        EXPECT_FLOAT_EQ(vB[k].GetTranslation().m_fX - vA[k].GetTranslation().m_fX, rTiles[6].m_fPosX);
        EXPECT_FLOAT_EQ(vB[k].GetTranslation().m_fZ - vA[k].GetTranslation().m_fZ, rTiles[6].m_fPosZ);
    }
    // Without a density layer the tiles stay empty.
    o.m_pGenerator->GetDensitySelector().m_uLayer = 0;
    // Density now points to layer 0, which holds heights and not bytes, so the selector finds no
    // layer it accepts. The rebuild has to empty the tiles that were filled before.
    o.m_pGenerator->Generate(TileMeshFlags(true));
    EXPECT_EQ(TileMeshOf(rTiles[0]).GetNbVertices(), 0u);
}

TEST(oCHmGeneratorTileGeom, StoredRevisionsAndTheLabel)
{
    oCHmGeneratorTileGeom oGenerator;
    oGenerator.m_rGeometry.Set(oSStringRef("Levels"), oSStringRef("Rocks\\rock.ogeo"));
    oGenerator.m_fDensity = 0.5f;
    oGenerator.m_fScaleMin = 0.7f;
    oGenerator.m_fYawMax = 2.5f;
    oGenerator.GetDensitySelector().m_uLayer = 2;
    oGenerator.GetDensitySelector().m_uChannel = 1;
    oCString sLabel;
    oGenerator.AppendLabel(sLabel);
    EXPECT_EQ(std::string(sLabel.GetText()), "Rocks\\rock.ogeo");
    oGenerator.SetDisplayName(oCString("Stones"));
    // AppendLabel adds to the string it is given, so the old label must be dropped first.
    sLabel = oCString();
    oGenerator.AppendLabel(sLabel);
    EXPECT_EQ(std::string(sLabel.GetText()), "Stones - Rocks\\rock.ogeo");

    const std::string s2 = oSaveText(&oGenerator);
    oCHmGeneratorTileGeom oBack;
    ASSERT_TRUE(oLoadTextBothForms(s2, &oBack)) << s2;
    EXPECT_EQ(oBack.m_fDensity, 0.5f);
    EXPECT_EQ(oBack.m_fScaleMin, 0.7f);
    EXPECT_EQ(oBack.m_fYawMax, 2.5f);
    EXPECT_EQ(oBack.GetDensitySelector().m_uLayer, 2u);
    EXPECT_EQ(oBack.GetDensitySelector().m_uChannel, 1u);
    // Saving the loaded copy must give the same text, which also covers the fields not compared
    // one by one above.
    EXPECT_EQ(oSaveText(&oBack), s2);
    // Revision 1 has no yaw interval, revision 0 no scale interval either.
    const std::string sClass = "[285505728](1.2)";
    ASSERT_NE(s2.find(sClass), std::string::npos) << s2;
    std::string s1 = oReplaceFirst(s2, sClass, "[285505728](1.1)");
    const std::string sYaw = "f|(null)=0\nf|(null)=2.5\n";
    // If the yaw lines were written differently, find would return npos and erase would throw, so
    // a changed number format cannot pass unnoticed.
    s1.erase(s1.find(sYaw), sYaw.size());
    std::string s0 = oReplaceFirst(s1, "[285505728](1.1)", "[285505728](1.0)");
    // Floats are written with nine digits, so 0.7 appears as 0.699999988. The second value is the
    // upper scale end, which this test leaves as created. The text starts from s1, so it lacks
    // both intervals.
    const std::string sScale = "f|(null)=0.699999988\nf|(null)=1.10000002\n";
    s0.erase(s0.find(sScale), sScale.size());
    for (const auto& r : {std::pair<std::string, float>(s1, 0.7f), std::pair<std::string, float>(s0, 0.9f)})
    {
        oCHmGeneratorTileGeom oOld;
        // Set before loading, so that an older text can be seen to leave the field alone. For the
        // same reason the oldest text yields a lower scale of 0.9: it is what a new generator
        // starts with, not the 0.7 that was saved.
        oOld.m_fYawMax = 0.25f;
        ASSERT_TRUE(oLoadTextBothForms(r.first, &oOld)) << r.first;
        EXPECT_EQ(oOld.m_fScaleMin, r.second) << r.first;
        EXPECT_EQ(oOld.m_fYawMax, 0.25f);
        EXPECT_EQ(oOld.m_fDensity, 0.5f);
    }
}
