#include "Engine/Navigation/oCDetourMeshTile.h"
#include "Engine/Navigation/oCDetourNavMeshByTiles.h"
#include "Engine/Navigation/oDetourBuildTileData.h"
#include "Engine/Navigation/oDetourTileData.h"
#include "Engine/Navigation/oIDetourMeshTileTriangleBuilder.h"
#include "Engine/Navigation/oSDetourTileSources.h"
#include "Engine/Scene/oSTriangleMesh.h"

#include "Kernel/Math/oCMatrix4.h"

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourNavMesh.h>

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <utility>

namespace
{
// A quad from (x0, y, z0) to (x1, y, z1), facing up.
oSTriangleMesh* BuildTestQuad(float a_fX0, float a_fZ0, float a_fX1, float a_fZ1, float a_fY = 0.0f)
{
    oSTriangleMesh* pMesh = oSTriangleMesh::Create();
    pMesh->Allocate(4, 2);
    pMesh->m_vVertices[0].m_v3Position.Set(a_fX0, a_fY, a_fZ0);
    pMesh->m_vVertices[1].m_v3Position.Set(a_fX0, a_fY, a_fZ1);
    pMesh->m_vVertices[2].m_v3Position.Set(a_fX1, a_fY, a_fZ1);
    pMesh->m_vVertices[3].m_v3Position.Set(a_fX1, a_fY, a_fZ0);
    pMesh->m_vTriangles[0] = oSTriangle{{0, 1, 2}};
    pMesh->m_vTriangles[1] = oSTriangle{{0, 2, 3}};
    return pMesh;
}

// A vertical wall along x = a_fX: too steep for any slope limit.
oSTriangleMesh* BuildTestWall(float a_fX)
{
    oSTriangleMesh* pMesh = oSTriangleMesh::Create();
    pMesh->Allocate(4, 2);
    pMesh->m_vVertices[0].m_v3Position.Set(a_fX, 0, 0);
    pMesh->m_vVertices[1].m_v3Position.Set(a_fX, 1.5f, 0);
    pMesh->m_vVertices[2].m_v3Position.Set(a_fX, 1.5f, 9);
    pMesh->m_vVertices[3].m_v3Position.Set(a_fX, 0, 9);
    pMesh->m_vTriangles[0] = oSTriangle{{0, 1, 2}};
    pMesh->m_vTriangles[1] = oSTriangle{{0, 2, 3}};
    return pMesh;
}

// Cells of 0.3 m, tiles of 32 cells (9.6 m), walkable radius 2 cells and
// so a border of 5: the tile (0, 0) spans x and z 0 to 9.6, y -1 to 2.
struct oSTestTile
{
    oCDetourNavMeshConfig m_oConfig;
    float m_afMin[3] = {0, -1, 0};
    float m_afMax[3] = {9.6f, 2, 9.6f};
    std::unique_ptr<oSDetourTileBuildParams> m_pParams = std::make_unique<oSDetourTileBuildParams>();

    oSTestTile()
    {
        m_oConfig.GetRecastConfig().tileSize = 32;
        m_pParams->m_pfTileMin = m_afMin;
        m_pParams->m_pfTileMax = m_afMax;
    }
    oSDetourTileData Build(const oSDetourTileSources& a_rSources) const
    {
        return oDetourBuildTileData(m_oConfig, *m_pParams, a_rSources);
    }
};

const dtMeshHeader* TestHeader(const oSDetourTileData& a_rData)
{
    return reinterpret_cast<const dtMeshHeader*>(a_rData.m_pData);
}

std::set<unsigned> TestTileAreas(const oSDetourTileData& a_rData)
{
    dtNavMesh oMesh;
    std::set<unsigned> oAreas;
    // The block stays the caller's: no DT_TILE_FREE_DATA.
    if (dtStatusFailed(oMesh.init(a_rData.m_pData, a_rData.m_iDataSize, 0)))
        return oAreas;
    const dtMeshTile* pTile = static_cast<const dtNavMesh&>(oMesh).getTile(0);
    for (int i = 0; i < pTile->header->polyCount; ++i)
    {
        oAreas.insert(pTile->polys[i].getArea());
        EXPECT_EQ(pTile->polys[i].flags, pTile->polys[i].getArea());
    }
    oMesh.removeTile(oMesh.getTileRefAt(0, 0, 0), nullptr, nullptr);
    return oAreas;
}
// The area of the tile's polygon under (x, z); 0xFF where there is none.
unsigned TestAreaAt(const unsigned char* a_pData, float a_fX, float a_fZ)
{
    const dtMeshHeader* pHeader = reinterpret_cast<const dtMeshHeader*>(a_pData);
    const std::size_t uHeader = (sizeof(dtMeshHeader) + 3) & ~std::size_t(3);
    const std::size_t uVerts = (sizeof(float) * 3 * pHeader->vertCount + 3) & ~std::size_t(3);
    const float* pfVerts = reinterpret_cast<const float*>(a_pData + uHeader);
    const dtPoly* pPolys = reinterpret_cast<const dtPoly*>(a_pData + uHeader + uVerts);
    const float afPoint[3] = {a_fX, 0, a_fZ};
    for (int i = 0; i < pHeader->polyCount; ++i)
    {
        const dtPoly& rPoly = pPolys[i];
        if (rPoly.getType() != DT_POLYTYPE_GROUND)
            continue;
        float afVerts[DT_VERTS_PER_POLYGON * 3];
        for (int v = 0; v < rPoly.vertCount; ++v)
            for (int k = 0; k < 3; ++k)
                afVerts[v * 3 + k] = pfVerts[rPoly.verts[v] * 3 + k];
        if (dtPointInPolygon(afPoint, afVerts, rPoly.vertCount))
            return rPoly.getArea();
    }
    return 0xFFu;
}
} // namespace

TEST(oDetourBuildTileData, FloorGivesACheckedTileOnItsCellWithTheBorderCutAway)
{
    oSTestTile oTile;
    oSDetourTileSources oSources;
    // Larger than the tile and its border: the tile is covered edge to edge.
    oSources.AddMesh(BuildTestQuad(-5, -5, 15, 15), nullptr, 0x3F, true, false);
    oSDetourTileData oData = oTile.Build(oSources);
    ASSERT_NE(oData.m_pData, nullptr);
    EXPECT_TRUE(oCheckDetourTileData(oData.m_pData, oData.m_iDataSize));
    const dtMeshHeader* pHeader = TestHeader(oData);
    EXPECT_GE(pHeader->polyCount, 1);
    EXPECT_EQ(pHeader->x, 0);
    EXPECT_EQ(pHeader->y, 0);
    // The heightfield reached 5 cells beyond the tile; the polygons stop at it.
    EXPECT_NEAR(pHeader->bmin[0], 0.0f, 1e-4f);
    EXPECT_NEAR(pHeader->bmax[0], 9.6f, 1e-4f);
    EXPECT_NEAR(pHeader->bmin[2], 0.0f, 1e-4f);
    EXPECT_NEAR(pHeader->bmax[2], 9.6f, 1e-4f);
    EXPECT_NEAR(pHeader->walkableRadius, 0.6f, 1e-6f);
    EXPECT_NEAR(pHeader->walkableClimb, oTile.m_oConfig.GetWalkableClimb(), 1e-6f);
    EXPECT_EQ(TestTileAreas(oData), std::set<unsigned>{0x3F});
    dtFree(oData.m_pData);
}

TEST(oDetourBuildTileData, WhatBuildsNothing)
{
    struct oSCase
    {
        const char* m_pName;
        int m_iTileSize;
        bool m_bWall;
        bool m_bFloor;
    };
    const oSCase aCases[] = {
        {"no triangles", 32, false, false},
        {"only a wall", 32, true, false},
        {"tile size 0", 0, false, true},
        {"tile wider than a build voxelises", oDetourMaxTileBuildCells, false, true},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oSTestTile oTile;
        oTile.m_oConfig.GetRecastConfig().tileSize = rCase.m_iTileSize;
        oSDetourTileSources oSources;
        if (rCase.m_bWall)
            oSources.AddMesh(BuildTestWall(4), nullptr, 0x3F, true, false);
        if (rCase.m_bFloor)
            oSources.AddMesh(BuildTestQuad(-5, -5, 15, 15), nullptr, 0x3F, true, false);
        const oSDetourTileData oData = oTile.Build(oSources);
        EXPECT_EQ(oData.m_pData, nullptr);
        EXPECT_EQ(oData.m_iDataSize, 0);
    }
}

TEST(oDetourBuildTileData, EntriesKeepTheirAreasAndTransforms)
{
    oSTestTile oTile;
    oSDetourTileSources oSources;
    // West half area 2, east half area 8, the east one moved there by its
    // matrix (translation in the last row).
    oSources.AddMesh(BuildTestQuad(-5, -5, 4.8f, 15), nullptr, 0x02, true, false);
    oCMatrix4 m4Move;
    m4Move.At(3, 0) = 10.0f;
    oSources.AddMesh(BuildTestQuad(-5.2f, -5, 5, 15), &m4Move, 0x08, true, true);
    m4Move.At(3, 0) = 1000.0f; // copied: the record no longer reads it
    oSDetourTileData oData = oTile.Build(oSources);
    ASSERT_NE(oData.m_pData, nullptr);
    EXPECT_EQ(TestTileAreas(oData), (std::set<unsigned>{0x02, 0x08}));
    dtFree(oData.m_pData);
}

TEST(oDetourBuildTileData, MarksWriteValueUnderMaskAfterErosion)
{
    // A square 45 degrees turned, 3 m across, centred on (5, 0, 5).
    oCMatrix4 m4Turn;
    const float fC = 0.70710678f;
    m4Turn.At(0, 0) = fC;
    m4Turn.At(0, 2) = -fC;
    m4Turn.At(2, 0) = fC;
    m4Turn.At(2, 2) = fC;
    m4Turn.At(3, 0) = 5;
    m4Turn.At(3, 2) = 5;
    struct oSCase
    {
        const char* m_pName;
        oCBox3 m_b3Box;
        const oCMatrix4* m_pTransform;
        std::uint8_t m_u8Value;
        std::uint8_t m_u8Mask;
        unsigned m_uInside;
    };
    const oSCase aCases[] = {
        {"value 0 under all six removes the volume", oCBox3(oCVec3(3, -1, 3), oCVec3(7, 1, 7)), nullptr, 0x00, 0x3F,
         0xFF},
        {"one flag added, the others kept", oCBox3(oCVec3(3, -1, 3), oCVec3(7, 1, 7)), nullptr, 0x04, 0x04, 0x05},
        {"one flag added in a turned box", oCBox3(oCVec3(-1.5f, -1, -1.5f), oCVec3(1.5f, 1, 1.5f)), &m4Turn, 0x04,
         0x04, 0x05},
        {"a box above the floor marks nothing", oCBox3(oCVec3(3, 1, 3), oCVec3(7, 2, 7)), nullptr, 0x04, 0x04, 0x01},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oSTestTile oTile;
        oSDetourTileSources oSources;
        oSources.AddMesh(BuildTestQuad(-5, -5, 15, 15), nullptr, 0x01, true, false);
        oSDetourAreaMark oMark;
        oMark.m_oBox = rCase.m_b3Box;
        if (rCase.m_pTransform)
            oMark.m_pTransform = rCase.m_pTransform;
        oMark.m_oValue.Set(rCase.m_u8Value);
        oMark.m_oMask.Set(rCase.m_u8Mask);
        oMark.m_bExpandByAgentRadius = false;
        oSources.m_vMarks.Add(oMark);
        oSDetourTileData oData = oTile.Build(oSources);
        ASSERT_NE(oData.m_pData, nullptr);
        EXPECT_EQ(TestAreaAt(oData.m_pData, 5, 5), rCase.m_uInside);
        EXPECT_EQ(TestAreaAt(oData.m_pData, 1, 1), 0x01u);
        EXPECT_EQ(TestAreaAt(oData.m_pData, 9, 1), 0x01u);
        dtFree(oData.m_pData);
    }
}

TEST(oDetourBuildTileData, MarksWithUnboundedBoxesAreSafe)
{
    const float fHuge = 3.4e38f;
    const float fNan = std::numeric_limits<float>::quiet_NaN();
    const oCBox3 ab3Boxes[] = {oCBox3(oCVec3(-fHuge, -fHuge, -fHuge), oCVec3(fHuge, fHuge, fHuge)),
                               oCBox3(oCVec3(fNan, fNan, fNan), oCVec3(fNan, fNan, fNan)), oCBox3::Empty()};
    for (const oCBox3& rBox : ab3Boxes)
    {
        oSTestTile oTile;
        oSDetourTileSources oSources;
        oSources.AddMesh(BuildTestQuad(-5, -5, 15, 15), nullptr, 0x01, true, false);
        oSDetourAreaMark oMark;
        oMark.m_oBox = rBox;
        oMark.m_oValue.Set(0x04);
        oMark.m_oMask.Set(0x04);
        oSources.m_vMarks.Add(oMark);
        oSDetourTileData oData = oTile.Build(oSources);
        ASSERT_NE(oData.m_pData, nullptr);
        dtFree(oData.m_pData);
    }
}

TEST(oDetourBuildTileData, TrianglesIndexingBeyondTheirVerticesAreLeftOut)
{
    oSTestTile oTile;
    oSDetourTileSources oSources;
    oSTriangleMesh* pMesh = BuildTestQuad(-5, -5, 15, 15);
    pMesh->m_vTriangles[0] = oSTriangle{{0, 1, 4}};
    pMesh->m_vTriangles[1] = oSTriangle{{0, 0xFFFFFFFFu, 3}};
    oSources.AddMesh(pMesh, nullptr, 0x3F, true, false);
    const oSDetourTileData oData = oTile.Build(oSources);
    EXPECT_EQ(oData.m_pData, nullptr);
}

namespace
{
// A floor under the whole mesh for every tile asked; counts the requests.
class oCTestFloorBuilder : public oIDetourMeshTileTriangleBuilder
{
public:
    void CollectTileSources(const oSDetourTileBuildInput& a_rInput, oSDetourTileSources& a_rSources) override
    {
        ++m_iCalls;
        EXPECT_NE(a_rInput.m_pTile, nullptr);
        a_rSources.AddMesh(BuildTestQuad(-5, -5, 25, 25), nullptr, 0x3F, true, false);
    }
    int m_iCalls = 0;
};

class oCTestHost : public oIDetourMeshHost
{
public:
    void FinishRebuild() override { ++m_iFinished; }
    void RemovePendingTile(oCDetourMeshTile*) override {}
    oIDetourMeshTileTriangleBuilder* GetTriangleBuilder() const override { return m_pBuilder; }
    oIDetourMeshTileTriangleBuilder* m_pBuilder = nullptr;
    int m_iFinished = 0;
};

// 2 x 2 tiles of 9.6 m from the origin, each in its slot.
struct oSBuildMesh
{
    oCDetourNavMeshByTiles m_oMesh;
    std::unique_ptr<oCDetourMeshTile> m_apTiles[4];

    oSBuildMesh()
    {
        m_oMesh.GetConfig().GetRecastConfig().tileSize = 32;
        m_oMesh.SetLocalBounds(oCBox3(oCVec3(0, -1, 0), oCVec3(19.2f, 2, 19.2f)));
        EXPECT_TRUE(m_oMesh.Rebuild());
        for (std::int32_t i = 0; i < 4; ++i)
        {
            m_apTiles[i] = std::make_unique<oCDetourMeshTile>();
            m_apTiles[i]->SetTileCoordinates(i % 2, i / 2);
            m_apTiles[i]->SetOwner(&m_oMesh);
        }
    }
};
} // namespace

TEST(oCDetourMeshTile, BuildTakesItsSourcesOrTheBuilderOfTheWorld)
{
    oSBuildMesh o;
    oCDetourMeshTile& rTile = *o.m_apTiles[3];
    // Without a world: the null builder, nothing to build.
    EXPECT_TRUE(rTile.Build(o.m_oMesh, nullptr));
    EXPECT_FALSE(rTile.HasData());
    EXPECT_TRUE(rTile.IsEmpty());
    EXPECT_TRUE(rTile.IsInsideGrid());

    oCTestFloorBuilder oBuilder;
    oCTestHost oHost;
    oHost.m_pBuilder = &oBuilder;
    o.m_oMesh.SetHost(&oHost);
    EXPECT_TRUE(rTile.Build(o.m_oMesh, nullptr));
    EXPECT_EQ(oBuilder.m_iCalls, 1);
    ASSERT_TRUE(rTile.HasData());
    EXPECT_FALSE(rTile.IsEmpty());
    EXPECT_EQ(o.m_oMesh.GetTilesWithData(), 1);
    EXPECT_FLOAT_EQ(rTile.m_b3Bounds.m_v3Min.m_fX, 9.6f);
    EXPECT_FLOAT_EQ(rTile.m_b3Bounds.m_v3Max.m_fZ, 19.2f);
    EXPECT_EQ(reinterpret_cast<const dtMeshHeader*>(rTile.GetData())->x, 1);
    EXPECT_EQ(reinterpret_cast<const dtMeshHeader*>(rTile.GetData())->y, 1);
    // A tile with data does not build again.
    EXPECT_TRUE(rTile.Build(o.m_oMesh, nullptr));
    EXPECT_EQ(oBuilder.m_iCalls, 1);
    EXPECT_TRUE(rTile.AddToNavMesh(o.m_oMesh));
    EXPECT_GE(rTile.GetPolyCount(), 1);

    // Given sources, the builder is not asked.
    oSDetourTileSources oSources;
    oSources.AddMesh(BuildTestQuad(-5, -5, 25, 25), nullptr, 0x3F, true, false);
    EXPECT_TRUE(o.m_apTiles[0]->Build(o.m_oMesh, &oSources));
    EXPECT_EQ(oBuilder.m_iCalls, 1);
    EXPECT_TRUE(o.m_apTiles[0]->HasData());
    EXPECT_EQ(o.m_oMesh.GetTilesWithData(), 2);

    // Outside the grid: kept, not built.
    oCDetourMeshTile oOutside;
    oOutside.SetTileCoordinates(5, 0);
    EXPECT_TRUE(oOutside.Build(o.m_oMesh, &oSources));
    EXPECT_FALSE(oOutside.HasData());
    EXPECT_FALSE(oOutside.IsInsideGrid());
    rTile.RemoveFromNavMesh(o.m_oMesh);
    o.m_oMesh.SetHost(nullptr);
}

TEST(oCDetourMeshTile, TestPatternAlternatesItsFlagOverSquares)
{
    oSBuildMesh o;
    oCTestFloorBuilder oBuilder;
    oCTestHost oHost;
    oHost.m_pBuilder = &oBuilder;
    o.m_oMesh.SetHost(&oHost);
    oCDetourMeshTile& rTile = *o.m_apTiles[0];
    rTile.m_bTestPattern = true;
    rTile.m_uTestPatternSize = 4;
    EXPECT_TRUE(rTile.Build(o.m_oMesh, nullptr));
    ASSERT_TRUE(rTile.HasData());
    // Square (0, 0) clears flag 5, square (1, 0) sets it.
    EXPECT_EQ(TestAreaAt(rTile.GetData(), 2, 2), 0x1Fu);
    EXPECT_EQ(TestAreaAt(rTile.GetData(), 6, 2), 0x3Fu);
    EXPECT_EQ(TestAreaAt(rTile.GetData(), 6, 6), 0x1Fu);
    o.m_oMesh.SetHost(nullptr);
}

TEST(oCDetourMeshTile, BuildWaitsForAValidGrid)
{
    oCDetourNavMeshByTiles oMesh;
    oMesh.GetConfig().GetRecastConfig().tileSize = 32;
    oCDetourMeshTile oTile;
    oSDetourTileSources oSources;
    oSources.AddMesh(BuildTestQuad(-5, -5, 25, 25), nullptr, 0x3F, true, false);
    EXPECT_TRUE(oTile.Build(oMesh, &oSources));
    EXPECT_FALSE(oTile.HasData());
    EXPECT_FALSE(oTile.IsEmpty());
}

TEST(oCDetourNavMeshByTiles, SetLocalBoundsWithRebuildEnabledBuildsAndAddsEveryTile)
{
    oSBuildMesh o;
    oCTestFloorBuilder oBuilder;
    oCTestHost oHost;
    oHost.m_pBuilder = &oBuilder;
    o.m_oMesh.SetHost(&oHost);
    // Without rebuild enabled the grid only moves.
    o.m_oMesh.SetLocalBounds(oCBox3(oCVec3(0, -1, 0), oCVec3(19.2f, 2, 19.2f)));
    EXPECT_EQ(oBuilder.m_iCalls, 0);
    EXPECT_EQ(oHost.m_iFinished, 1);

    o.m_oMesh.m_bRebuildEnabled = true;
    o.m_oMesh.SetLocalBounds(oCBox3(oCVec3(0, -1, 0), oCVec3(19.2f, 2, 19.2f)));
    EXPECT_EQ(oBuilder.m_iCalls, 4);
    EXPECT_EQ(o.m_oMesh.GetTilesWithData(), 4);
    EXPECT_EQ(o.m_oMesh.GetTilesAdded(), 4);
    for (auto& rpTile : o.m_apTiles)
    {
        EXPECT_TRUE(rpTile->IsAdded());
        EXPECT_EQ(rpTile->m_uBuildStamp, o.m_oMesh.GetBuildStamp());
    }
    // Again: the old tiles leave the Detour mesh first, then all build anew.
    o.m_oMesh.SetLocalBounds(oCBox3(oCVec3(0, -1, 0), oCVec3(19.2f, 2, 19.2f)));
    EXPECT_EQ(oBuilder.m_iCalls, 8);
    EXPECT_EQ(o.m_oMesh.GetTilesAdded(), 4);
    EXPECT_EQ(o.m_oMesh.GetTilesWithData(), 4);
    for (auto& rpTile : o.m_apTiles)
        rpTile->RemoveFromNavMesh(o.m_oMesh);
    o.m_oMesh.SetHost(nullptr);
}

namespace
{
enum class oETileBuilderAct
{
    None,
    DestroyBuiltTile,
    DestroyNextTile,
    AddTile,            // into the free slot, after the walk's start
    RebuildNextInPlace, // destroys the second tile, builds another in its storage in the same slot
    DestroyMesh,
    DestroyMeshOnRebuilt, // the rebuilt callback, before any tile builds
};

// A 2 x 2 grid with three tiles (slot 3 free), named by their saved word;
// the world's builder acts once, on the first tile it is asked about, and
// records every tile it builds. The tiles are on the heap, so that a read
// of a destroyed one is seen.
struct oSHostileBuildMesh : oIDetourMeshHost, oIDetourMeshTileTriangleBuilder
{
    std::unique_ptr<oCDetourNavMeshByTiles> m_pMesh = std::make_unique<oCDetourNavMeshByTiles>();
    std::unique_ptr<oCDetourMeshTile> m_apTiles[4];
    oETileBuilderAct m_eAct = oETileBuilderAct::None;
    bool m_bActed = false;
    std::string m_sBuilt;

    void FinishRebuild() override {}
    void RemovePendingTile(oCDetourMeshTile*) override {}
    oIDetourMeshTileTriangleBuilder* GetTriangleBuilder() const override
    {
        return const_cast<oSHostileBuildMesh*>(this);
    }

    void AddTile(std::uint32_t a_uSlot, std::uint32_t a_uName)
    {
        m_apTiles[a_uSlot] = std::make_unique<oCDetourMeshTile>();
        Place(*m_apTiles[a_uSlot], a_uSlot, a_uName);
    }
    void Place(oCDetourMeshTile& a_rTile, std::uint32_t a_uSlot, std::uint32_t a_uName)
    {
        a_rTile.m_uSavedWord = a_uName;
        a_rTile.SetTileCoordinates(std::int32_t(a_uSlot % 2), std::int32_t(a_uSlot / 2));
        a_rTile.SetOwner(m_pMesh.get());
    }

    void CollectTileSources(const oSDetourTileBuildInput& a_rInput, oSDetourTileSources& a_rSources) override
    {
        m_sBuilt += std::to_string(a_rInput.m_pTile->m_uSavedWord);
        a_rSources.AddMesh(BuildTestQuad(-5, -5, 25, 25), nullptr, 0x3F, true, false);
        if (!std::exchange(m_bActed, true))
            Act();
    }

    void Act()
    {
        switch (m_eAct)
        {
        case oETileBuilderAct::None:
        case oETileBuilderAct::DestroyMeshOnRebuilt: break;
        case oETileBuilderAct::DestroyBuiltTile: m_apTiles[0].reset(); break;
        case oETileBuilderAct::DestroyNextTile: m_apTiles[1].reset(); break;
        case oETileBuilderAct::AddTile: AddTile(3, 4); break;
        case oETileBuilderAct::RebuildNextInPlace:
        {
            oCDetourMeshTile* pTile = m_apTiles[1].get();
            std::destroy_at(pTile);
            Place(*::new (static_cast<void*>(pTile)) oCDetourMeshTile, 1, 9);
            break;
        }
        case oETileBuilderAct::DestroyMesh: m_pMesh.reset(); break;
        }
    }

    void Run(oETileBuilderAct a_eAct)
    {
        const oCBox3 b3Bounds(oCVec3(0, -1, 0), oCVec3(19.2f, 2, 19.2f));
        m_pMesh->GetConfig().GetRecastConfig().tileSize = 32;
        m_pMesh->SetLocalBounds(b3Bounds);
        EXPECT_TRUE(m_pMesh->Rebuild());
        for (std::uint32_t i = 0; i < 3; ++i)
            AddTile(i, i + 1);
        m_pMesh->SetHost(this);
        m_pMesh->m_bRebuildEnabled = true;
        m_eAct = a_eAct;
        if (a_eAct == oETileBuilderAct::DestroyMeshOnRebuilt)
            m_pMesh->SetRebuiltCallback(
                [](oCDetourNavMeshByTiles&, void* a_pUser) { static_cast<oSHostileBuildMesh*>(a_pUser)->m_pMesh.reset(); },
                this);
        m_pMesh->SetLocalBounds(b3Bounds);
    }
};
} // namespace

// The world's builder, called for each tile while the grid is walked, may
// destroy tiles, add one, rebuild one in its storage or destroy the mesh:
// a tile that left its slot is not built (nor added), one that took a slot
// waits, and the walk ends with the mesh.
TEST(oCDetourNavMeshByTiles, TheWorldsBuilderMayChangeTheGridWhileSetLocalBoundsBuildsIt)
{
    struct oSCase
    {
        oETileBuilderAct m_eAct;
        const char* m_pBuilt;
        std::int32_t m_iAdded; // -1: the mesh is gone
        const char* m_pWhat;
    };
    const oSCase aCases[] = {
        {oETileBuilderAct::None, "123", 3, "nothing"},
        {oETileBuilderAct::DestroyBuiltTile, "123", 2, "destroys the tile it builds"},
        {oETileBuilderAct::DestroyNextTile, "13", 2, "destroys the next tile"},
        {oETileBuilderAct::AddTile, "123", 3, "adds a tile"},
        {oETileBuilderAct::RebuildNextInPlace, "13", 2, "rebuilds the next tile in its storage"},
        {oETileBuilderAct::DestroyMesh, "1", -1, "destroys the mesh"},
        {oETileBuilderAct::DestroyMeshOnRebuilt, "", -1, "the rebuilt callback destroys the mesh"},
    };
    for (const oSCase& c : aCases)
    {
        oSHostileBuildMesh o;
        o.Run(c.m_eAct);
        EXPECT_EQ(o.m_sBuilt, c.m_pBuilt) << c.m_pWhat;
        if (c.m_iAdded < 0)
        {
            EXPECT_EQ(o.m_pMesh, nullptr) << c.m_pWhat;
            continue;
        }
        ASSERT_NE(o.m_pMesh, nullptr) << c.m_pWhat;
        EXPECT_EQ(o.m_pMesh->GetTilesAdded(), c.m_iAdded) << c.m_pWhat;
        for (std::unique_ptr<oCDetourMeshTile>& rpTile : o.m_apTiles)
            if (rpTile && rpTile->m_uSavedWord >= 4)
                EXPECT_FALSE(rpTile->IsAdded()) << c.m_pWhat << ": a tile that came meanwhile waits";
        for (std::unique_ptr<oCDetourMeshTile>& rpTile : o.m_apTiles)
            rpTile.reset();
        o.m_pMesh->SetHost(nullptr);
    }
}

TEST(oCDetourNavMeshByTiles, MeshThatGoesFirstLeavesItsTilesWithTheirBlocks)
{
    std::unique_ptr<oSBuildMesh> pFirst = std::make_unique<oSBuildMesh>();
    oSDetourTileSources oSources;
    oSources.AddMesh(BuildTestQuad(-5, -5, 25, 25), nullptr, 0x3F, true, false);
    std::unique_ptr<oCDetourMeshTile> apTiles[4];
    for (std::int32_t i = 0; i < 4; ++i)
    {
        apTiles[i] = std::move(pFirst->m_apTiles[i]);
        EXPECT_TRUE(apTiles[i]->Build(pFirst->m_oMesh, &oSources));
        ASSERT_TRUE(apTiles[i]->AddToNavMesh(pFirst->m_oMesh));
    }
    pFirst.reset();
    oSBuildMesh oSecond;
    for (auto& rpTile : apTiles)
    {
        EXPECT_EQ(rpTile->GetOwner(), nullptr);
        EXPECT_FALSE(rpTile->IsAdded());
        ASSERT_TRUE(rpTile->HasData());
        rpTile->SetOwner(&oSecond.m_oMesh);
        EXPECT_TRUE(rpTile->AddToNavMesh(oSecond.m_oMesh));
    }
    EXPECT_EQ(oSecond.m_oMesh.GetTilesAdded(), 4);
    for (auto& rpTile : apTiles)
        rpTile->RemoveFromNavMesh(oSecond.m_oMesh);
}
