/*
 * Checks a navigation mesh cut into tiles, from the size of its grid to queries, saving and
 * loading. A tile is given its cell, its owner and a Detour block in that order, then is added to
 * the Detour mesh, where queries can find it; it must leave that mesh before the mesh is rebuilt.
 * Loads of older data are scripted as typed values in stored order and played through
 * oCScriptedReader with the class versions set beside them. The allocation counter works through
 * Detour's process-wide allocator, so its lifetime must enclose the objects it counts.
 */
#include "Engine/Navigation/oCDetourMeshTile.h"
#include "Engine/Navigation/oCDetourNavMesh.h"
#include "Engine/Navigation/oCDetourNavMeshByTiles.h"
#include "Engine/Navigation/oSDetourAreaMark.h"
#include "Engine/Navigation/oDetourTileData.h"

#include "Engine/Navigation/Support/oNavigationTestFloor.h"
#include "Engine/Render/Resources/Textures/oCScriptedReader.h"

#include "Common/Files/oObjectLoadSave.h"

#include <recastnavigation/DetourAlloc.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>
#include <set>
#include <vector>

namespace
{
using V = oCScriptedReader::Value;

// The 2 x 2 floor on a rebuilt mesh, each tile in its slot with its block.
struct oSFloorMesh
{
    oSNavigationTestFloor m_oFloor;
    oCDetourNavMeshByTiles m_oMesh;
    // Declared after the mesh, so the tiles are destroyed first, while the mesh that points to
    // them still exists.
    std::unique_ptr<oCDetourMeshTile> m_apTiles[4];

    // A constructor cannot hold gtest's ASSERT macros, because they return on failure, so a failed
    // step here is reported and the set-up goes on.
    oSFloorMesh()
    {
        EXPECT_TRUE(oSetUpNavigationTestFloorMesh(m_oMesh, m_oFloor));
        for (std::int32_t i = 0; i < 4; ++i)
        {
            m_apTiles[i] = std::make_unique<oCDetourMeshTile>();
            // Slots run along x first: i = 3 is cell (1, 1), and i = 2 is (0, 1). The cell has to
            // be set before SetOwner, which picks the slot from it.
            m_apTiles[i]->SetTileCoordinates(i % 2, i / 2);
            // The arguments are empty and inside the grid, in that order.
            m_apTiles[i]->SetBuildResult(false, true);
            m_apTiles[i]->SetOwner(&m_oMesh);
            std::int32_t iSize = 0;
            unsigned char* pData = oBuildNavigationTestFloorTile(m_oFloor, i % 2, i / 2, iSize);
            // The tile takes over the block; nothing here releases it.
            EXPECT_TRUE(m_apTiles[i]->SetData(pData, iSize));
        }
    }
    // Takes the tiles out of the Detour mesh while both still exist. The result is ignored because
    // a test may have removed some already or not added them.
    ~oSFloorMesh()
    {
        for (auto& rpTile : m_apTiles)
            rpTile->RemoveFromNavMesh(m_oMesh);
    }
    // Kept apart from the constructor so that a test can look at tiles that have data but are not
    // yet in the Detour mesh.
    void AddAll()
    {
        for (auto& rpTile : m_apTiles)
            EXPECT_TRUE(rpTile->AddToNavMesh(m_oMesh));
    }
};

// Returns 0 both when the query fails and when it succeeds without finding a polygon, so callers
// need a single comparison.
dtPolyRef FloorNearest(dtNavMeshQuery& a_rQuery, float a_fX, float a_fZ)
{
    const float afCentre[3] = {a_fX, 0.5f, a_fZ};
    // These are half sizes: around (1, 0.5, 1) the search covers 0.5 to 1.5 in x and z and -1.5 to
    // 2.5 in height.
    const float afExtents[3] = {0.5f, 2.0f, 0.5f};
    dtQueryFilter oFilter;
    dtPolyRef uRef = 0;
    float afNearest[3];
    if (dtStatusFailed(a_rQuery.findNearestPoly(afCentre, afExtents, &oFilter, &uRef, afNearest)))
        return 0;
    return uRef;
}

// Counts Detour's allocations while it lives, then routes them back to the
// run-time heap.
std::int64_t s_iDetourLiveBlocks = 0;
void* CountingAlloc(size_t a_uSize, dtAllocHint)
{
    ++s_iDetourLiveBlocks;
    return std::malloc(a_uSize);
}
void CountingFree(void* a_pMemory)
{
    // A null pointer was not counted as a block, so it must not lower the count.
    if (a_pMemory)
    {
        --s_iDetourLiveBlocks;
        std::free(a_pMemory);
    }
}
struct oSDetourAllocCounter
{
    // Must be created before the objects under test. A block allocated by one pair of functions
    // and freed by the other would upset the count and could go to the wrong heap.
    oSDetourAllocCounter()
    {
        s_iDetourLiveBlocks = 0;
        dtAllocSetCustom(&CountingAlloc, &CountingFree);
    }
    ~oSDetourAllocCounter() { oInstallRecastDetourHooks(); }
};

// A tile's saved values at data version a_uVersion around a block.
std::vector<V> TileValues(std::uint32_t a_uVersion, const std::vector<std::uint8_t>& a_rvBlock)
{
    std::vector<V> v;
    if (a_uVersion <= 7)
        v.push_back(V(false));
    for (bool b : {true, true, false, false, true})
        v.push_back(V(b));
    v.push_back(V(!a_rvBlock.empty()));
    v.push_back(V(false));
    // From version 8 on, with no leading Bool, this size has index 7 and the block index 8;
    // BadStoredBlockFailsTheLoad changes them by those indices.
    v.push_back(V(std::int32_t(a_rvBlock.size())));
    v.push_back(V(a_rvBlock));
    // Cell x, cell z and build stamp, followed by the flags for inside the grid and empty.
    v.push_back(V(std::int32_t(1)));
    v.push_back(V(std::int32_t(0)));
    v.push_back(V(std::int32_t(3)));
    v.push_back(V(true));
    v.push_back(V(false));
    // The fields from here on get values unlike a new tile's defaults, so a skipped field shows:
    // the test flag is 2 here and 5 when it is not stored.
    if (a_uVersion >= 5)
        v.push_back(V(std::uint32_t(77)));
    if (a_uVersion >= 6)
        for (float f : {0.5f, 0.25f, 1.0f, 1.0f})
            v.push_back(V(f));
    if (a_uVersion >= 7)
    {
        v.push_back(V(true));
        v.push_back(V(std::uint32_t(30)));
        v.push_back(V(std::uint32_t(2)));
    }
    if (a_uVersion >= 9)
        for (float f : {4.f, -1.f, 0.f, 8.f, 1.f, 4.f})
            v.push_back(V(f));
    return v;
}

// The configuration's saved values (version 2 layout) with a tile size.
void ConfigValues(std::vector<V>& a_rv, std::int32_t a_iTileSize, float a_fCell = 0.5f)
{
    for (float f : {a_fCell, 0.2f, 45.f})
        a_rv.push_back(V(f));
    for (std::int32_t i : {10, 2, 2, 12})
        a_rv.push_back(V(i));
    a_rv.push_back(V(1.3f));
    for (std::int32_t i : {64, 400, 6})
        a_rv.push_back(V(i));
    for (float f : {0.5f, 0.04f, 0.f, -1.f, 0.f, 8.f, 1.f, 8.f})
        a_rv.push_back(V(f));
    for (std::int32_t i : {16, 16, 5, a_iTileSize, 8, 20})
        a_rv.push_back(V(i));
    for (float f : {2.0f, 0.4f, 1.0f})
        a_rv.push_back(V(f));
}

// A tiled mesh's saved values at data version a_uVersion.
struct oSMeshValues
{
    std::int32_t m_iTileSize = 8;
    float m_fCell = 0.5f;
    std::int32_t m_aiGrid[3] = {4, 2, 2}; // max tiles, tiles x, tiles z
    float m_fFirstFloat = 0.0f;
};

// Builds the sequence for one version, with conditions for the fields that were dropped and those
// that were added. A value in the wrong place would shift what the reader sees after it, which the
// checks on Left() help to catch.
std::vector<V> MeshValues(std::uint32_t a_uVersion, const oSMeshValues& a_rIn = oSMeshValues())
{
    std::vector<V> v;
    if (a_uVersion <= 10)
        v.push_back(V(a_rIn.m_fFirstFloat));
    if (a_uVersion <= 9)
        v.push_back(V(std::int32_t(4)));
    v.push_back(V(std::int32_t(0)));
    v.push_back(V(std::int32_t(1 << 17)));
    v.push_back(V(true));
    v.push_back(V(true));
    v.push_back(V(0.25f));
    v.push_back(V(true));
    v.push_back(V(false));
    if (a_uVersion <= 12)
        v.push_back(V(false));
    for (float f : {0.f, -1.f, 0.f, 8.f, 1.f, 8.f})
        v.push_back(V(f));
    v.push_back(V(false));
    if (a_uVersion <= 11)
        v.push_back(V(false));
    for (bool b : {true, false, true, false})
        v.push_back(V(b));
    v.push_back(V(0.5f));
    v.push_back(V(false));
    for (float f : {0.f, -1.f, 0.f, 8.f, 1.f, 8.f})
        v.push_back(V(f));
    // Values of the former off-mesh list, with one link. The reader has to step over them to reach
    // the fields behind.
    if (a_uVersion <= 3)
    {
        v.push_back(V(std::int32_t(1)));
        v.push_back(V(1.0f));
        v.push_back(V(std::uint8_t(1)));
        v.push_back(V(std::string("link")));
        v.push_back(V(std::uint8_t(2)));
        v.push_back(V(std::uint32_t(3)));
        for (int i = 0; i < 6; ++i)
            v.push_back(V(float(i)));
        v.push_back(V(std::int32_t(0)));
    }
    if (a_uVersion <= 13)
        v.push_back(V(std::uint32_t(0)));
    // Up to version 10 the tile size is the last value of this block.
    if (a_uVersion <= 10)
    {
        for (int i = 0; i < 6; ++i)
            v.push_back(V(0.0f));
        for (int i = 0; i < 3; ++i)
            v.push_back(V(std::int32_t(0)));
        v.push_back(V(0.0f));
        for (std::int32_t i : {0, 0, 0, a_rIn.m_iTileSize})
            v.push_back(V(i));
    }
    // Older data gets a tile size of 0 in the configuration, so the 8 that ReadsOlderVersions
    // expects can come from nowhere but the former block.
    ConfigValues(v, a_uVersion <= 10 ? 0 : a_rIn.m_iTileSize, a_rIn.m_fCell);
    v.push_back(V(false));
    v.push_back(V(std::int32_t(5)));
    for (std::int32_t i : a_rIn.m_aiGrid)
        v.push_back(V(i));
    if (a_uVersion <= 11)
        v.push_back(V(false));
    if (a_uVersion >= 4)
        v.push_back(V(std::uint32_t(9)));
    if (a_uVersion >= 6 && a_uVersion <= 10)
        v.push_back(V(false));
    // This flag and the next are stored as the opposite of what older data leaves: rebuilding is
    // off without its field, and enabling at start is on without its own.
    if (a_uVersion >= 7)
        v.push_back(V(true));
    if (a_uVersion >= 8)
        v.push_back(V(false));
    return v;
}
} // namespace

TEST(oCDetourNavMeshByTiles, GridSizes)
{
    struct oSCase
    {
        int m_iWidth, m_iHeight, m_iTileSize;
        bool m_bOk;
        std::int32_t m_iTilesX, m_iTilesZ, m_iMaxTiles, m_iMaxPolys;
    };
    // Tiles are counted by rounding up: 100 cells in tiles of 32 give 4, and 40 give 2. The
    // product is raised to a power of two, so 3 x 3 = 9 becomes 16, and polygons per tile are what
    // is left of 2^19: 2^19 / 16 = 2^15. More than 2^19 tiles, a tile size of 0 or less, or a
    // negative width is refused with all four results at 0.
    const oSCase aCases[] = {
        {100, 40, 32, true, 4, 2, 8, 1 << 16},
        {96, 96, 32, true, 3, 3, 16, 1 << 15},
        {1, 1, 1, true, 1, 1, 1, 1 << 19},
        {64, 64, 8, true, 8, 8, 64, 1 << 13},
        {1 << 19, 1, 1, true, 1 << 19, 1, 1 << 19, 1},
        {100, 40, 0, false, 0, 0, 0, 0},
        {100, 40, -8, false, 0, 0, 0, 0},
        {(1 << 19) + 1, 1, 1, false, 0, 0, 0, 0},
        {-5, 40, 8, false, 0, 0, 0, 0},
    };
    for (const oSCase& rCase : aCases)
    {
        oCDetourNavMeshByTiles oMesh;
        // A reference into the mesh's own configuration, so the edits below are what
        // ComputeTileGrid reads.
        rcConfig& c = oMesh.GetConfig().GetRecastConfig();
        c.width = rCase.m_iWidth;
        c.height = rCase.m_iHeight;
        c.tileSize = rCase.m_iTileSize;
        EXPECT_EQ(oMesh.ComputeTileGrid(), rCase.m_bOk) << rCase.m_iWidth << " " << rCase.m_iTileSize;
        EXPECT_EQ(oMesh.GetTilesX(), rCase.m_iTilesX) << rCase.m_iWidth;
        EXPECT_EQ(oMesh.GetTilesZ(), rCase.m_iTilesZ) << rCase.m_iWidth;
        EXPECT_EQ(oMesh.GetMaxTiles(), rCase.m_iMaxTiles) << rCase.m_iWidth;
        EXPECT_EQ(oMesh.GetMaxPolysPerTile(), rCase.m_iMaxPolys) << rCase.m_iWidth;
    }
}

TEST(oCDetourNavMeshByTiles, QueryInitialisesWithinDetoursNodeLimit)
{
    oCDetourNavMeshByTiles oMesh;
    ASSERT_TRUE(oSetUpNavigationTestFloorMesh(oMesh, oSNavigationTestFloor()));
    ASSERT_NE(oMesh.GetDetourMesh(), nullptr);
    EXPECT_TRUE(oMesh.IsReady());
    EXPECT_TRUE(oMesh.IsGridValid());
    // The slots exist as soon as the mesh is set up, before a tile has been given to it.
    EXPECT_EQ(oMesh.GetTiles().Count(), 4u);
    EXPECT_NE(oMesh.GetQuery().getNodePool(), nullptr);
    const dtNavMeshParams* pParams = oMesh.GetDetourMesh()->getParams();
    EXPECT_EQ(pParams->maxTiles, 4);
    // Four tiles take 2 of the 19 bits and leave 17 for polygons.
    EXPECT_EQ(pParams->maxPolys, 1 << 17);
    // Tiles of 8 cells at 0.5 units each.
    EXPECT_FLOAT_EQ(pParams->tileWidth, 4.0f);
    struct oSCase
    {
        int m_iNodes;
        bool m_bOk;
    };
    // 16-bit node indices: the package refuses a pool of 65536.
    for (const oSCase& rCase : {oSCase{1, true}, oSCase{65535, true}, oSCase{65536, false}})
    {
        dtNavMeshQuery oQuery;
        EXPECT_EQ(dtStatusSucceed(oQuery.init(oMesh.GetDetourMesh(), rCase.m_iNodes)), rCase.m_bOk) << rCase.m_iNodes;
    }
}

TEST(oCDetourNavMeshByTiles, TilesAddAnswerQueriesAndBlockRebuild)
{
    oSFloorMesh oFloor;
    for (std::int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(oFloor.m_oMesh.GetTiles()[std::uint32_t(i)], oFloor.m_apTiles[i].get()) << i;
    EXPECT_EQ(oFloor.m_oMesh.GetTilesWithData(), 4);
    // All four tiles hold data by now, but Detour does not know them until they are added.
    EXPECT_EQ(FloorNearest(oFloor.m_oMesh.GetQuery(), 1, 1), 0u);
    oFloor.AddAll();
    EXPECT_EQ(oFloor.m_oMesh.GetTilesAdded(), 4);
    EXPECT_EQ(oFloor.m_apTiles[3]->GetPolyCount(), 2);
    // The Detour tile of a cell is the one added there; none off the grid.
    const dtMeshTile* pCorner = oFloor.m_oMesh.GetDetourTileAt(1, 1);
    ASSERT_NE(pCorner, nullptr);
    // Slot 3 and cell (1, 1) must name the same tile, which ties the grid's order to Detour's
    // coordinates.
    EXPECT_EQ(oFloor.m_oMesh.GetDetourMesh()->getTileRef(pCorner), oFloor.m_apTiles[3]->GetTileRef());
    EXPECT_EQ(oFloor.m_oMesh.GetDetourTileAt(2, 0), nullptr);
    EXPECT_EQ(oFloor.m_oMesh.GetDetourTileAt(-1, 0), nullptr);
    EXPECT_NE(FloorNearest(oFloor.m_oMesh.GetQuery(), 1, 1), 0u);
    EXPECT_NE(FloorNearest(oFloor.m_oMesh.GetQuery(), 7, 7), 0u);
    // The floor ends at 8 units, so a box around 20 meets nothing.
    EXPECT_EQ(FloorNearest(oFloor.m_oMesh.GetQuery(), 20, 20), 0u);
    // Refused while a tile is added: the Detour mesh stays.
    dtNavMesh* pBefore = oFloor.m_oMesh.GetDetourMesh();
    EXPECT_FALSE(oFloor.m_oMesh.Rebuild());
    EXPECT_EQ(oFloor.m_oMesh.GetDetourMesh(), pBefore);
    for (auto& rpTile : oFloor.m_apTiles)
        EXPECT_TRUE(rpTile->RemoveFromNavMesh(oFloor.m_oMesh));
    EXPECT_EQ(oFloor.m_oMesh.GetTilesAdded(), 0);
    EXPECT_EQ(oFloor.m_oMesh.GetDetourTileAt(1, 1), nullptr);
    // Removal takes the tile out of Detour but leaves its block, so it could be added again.
    // UnloadData is the step that gives the block up.
    EXPECT_TRUE(oFloor.m_apTiles[0]->HasData());
    oFloor.m_apTiles[0]->UnloadData(oFloor.m_oMesh);
    EXPECT_FALSE(oFloor.m_apTiles[0]->HasData());
    EXPECT_EQ(oFloor.m_oMesh.GetTilesWithData(), 3);
    // Three tiles still hold data here; what stands in the way of a rebuild is a tile that is
    // added, not one that has a block.
    EXPECT_TRUE(oFloor.m_oMesh.Rebuild());
}

TEST(oCDetourNavMeshByTiles, InvalidateTilesDropsDataOnlyWhenRebuildIsEnabled)
{
    oSFloorMesh oFloor;
    oFloor.AddAll();
    const std::uint32_t uStamp = oFloor.m_oMesh.GetBuildStamp();
    oFloor.m_oMesh.InvalidateTiles();
    // With rebuilding off, the call raises the stamp and leaves the tiles in place and answering.
    EXPECT_EQ(oFloor.m_oMesh.GetBuildStamp(), uStamp + 1);
    EXPECT_EQ(oFloor.m_oMesh.GetTilesAdded(), 4);
    oFloor.m_oMesh.m_bRebuildEnabled = true;
    // With rebuilding on, the same call also removes the tiles from Detour and then drops their
    // blocks, so both counts fall to 0.
    oFloor.m_oMesh.InvalidateTiles();
    EXPECT_EQ(oFloor.m_oMesh.GetTilesAdded(), 0);
    EXPECT_EQ(oFloor.m_oMesh.GetTilesWithData(), 0);
    EXPECT_FALSE(oFloor.m_apTiles[2]->HasData());
}

TEST(oCDetourNavMeshByTiles, TileOutsideTheGridGetsNoSlot)
{
    oCDetourNavMeshByTiles oMesh;
    ASSERT_TRUE(oSetUpNavigationTestFloorMesh(oMesh, oSNavigationTestFloor()));
    oCDetourMeshTile oOutside;
    // The grid has columns 0 and 1, so column 3 has no slot. The tile still records its owner,
    // which lets it claim a slot later.
    oOutside.SetTileCoordinates(3, 0);
    oOutside.SetOwner(&oMesh);
    EXPECT_EQ(oOutside.GetOwner(), &oMesh);
    EXPECT_FALSE(oMesh.HoldsTile(&oOutside));
    EXPECT_FALSE(oMesh.IsCellInsideGrid(3, 0));
    // In a grid grown to hold the cell it takes its slot, and keeps it
    // through a resize.
    oMesh.SetLocalBounds(oCBox3(oCVec3(0, -1, 0), oCVec3(16, 1, 8)));
    ASSERT_TRUE(oMesh.Rebuild());
    // Naming the same owner again is not skipped: it looks for a slot once more and now finds one.
    oOutside.SetOwner(&oMesh);
    EXPECT_TRUE(oMesh.HoldsTile(&oOutside));
    // Growing the slot list must carry over the pointers it already holds.
    oMesh.ResizeTileGrid(8);
    EXPECT_EQ(oMesh.GetTiles()[3], &oOutside);
    // The tile is destroyed before the mesh, so the slot is emptied by hand to leave no pointer to
    // it.
    oMesh.GetTiles()[3] = nullptr;
}

// A tile given to another mesh leaves the first one whole: its grid slot and,
// when it was added there, its Detour tile; the first mesh then keeps
// nothing of a tile destroyed later.
TEST(oCDetourNavMeshByTiles, ATileGivenToAnotherMeshLeavesTheGridAndTheDetourMeshOfTheFirst)
{
    for (const bool bAdded : {false, true})
    {
        SCOPED_TRACE(bAdded ? "added to the first mesh" : "not added");
        oSFloorMesh oFirst;
        if (bAdded)
            oFirst.AddAll();
        oCDetourNavMeshByTiles oSecond;
        ASSERT_TRUE(oSetUpNavigationTestFloorMesh(oSecond, oSNavigationTestFloor()));
        std::unique_ptr<oCDetourMeshTile> pMoved = std::move(oFirst.m_apTiles[3]);
        // The moved-from pointer would be null, and the fixture's destructor calls through each of
        // its four pointers.
        oFirst.m_apTiles[3] = std::make_unique<oCDetourMeshTile>(); // keeps the fixture's end simple
        // This one call does the whole handover: the tile leaves the first Detour mesh and slot,
        // then takes slot 3 of the second mesh.
        pMoved->SetOwner(&oSecond);
        EXPECT_EQ(pMoved->GetOwner(), &oSecond);
        EXPECT_FALSE(oFirst.m_oMesh.HoldsTile(pMoved.get()));
        EXPECT_EQ(oFirst.m_oMesh.GetTiles()[3], nullptr);
        EXPECT_EQ(oSecond.GetTiles()[3], pMoved.get());
        // Being added belongs to the first mesh and is not carried over; the tile must be added
        // again to answer in the second.
        EXPECT_FALSE(pMoved->IsAdded());
        EXPECT_EQ(oFirst.m_oMesh.GetTilesAdded(), bAdded ? 3 : 0);
        EXPECT_EQ(oFirst.m_oMesh.GetDetourTileAt(1, 1), nullptr);
        // Added to the second mesh, it answers there.
        EXPECT_TRUE(pMoved->AddToNavMesh(oSecond));
        EXPECT_NE(oSecond.GetDetourTileAt(1, 1), nullptr);
        // Taken out before it is destroyed, so that the second mesh holds no Detour tile of a
        // block that is gone.
        EXPECT_TRUE(pMoved->RemoveFromNavMesh(oSecond));
        pMoved.reset();
        // Nothing of it is read again: the first mesh's grid is walked.
        oFirst.m_oMesh.ResizeTileGrid(4);
        for (std::uint32_t u = 0; u < 3; ++u)
            EXPECT_EQ(oFirst.m_oMesh.GetTiles()[u], oFirst.m_apTiles[u].get()) << u;
        // (7, 7) lies in cell (1, 1), whose tile has moved away.
        EXPECT_EQ(FloorNearest(oFirst.m_oMesh.GetQuery(), 7, 7), 0u);
    }
}

TEST(oCDetourNavMeshByTiles, FailedAddDropsTheBlockOfATileInsideTheGrid)
{
    oSFloorMesh oFloor;
    // Two tiles of the same cell: Detour refuses the second.
    oCDetourMeshTile oTwin;
    oTwin.SetTileCoordinates(0, 0);
    // Marked as inside the grid, which is the case this test is about. The twin is given no owner,
    // so slot 0 stays with the fixture's tile.
    oTwin.SetBuildResult(false, true);
    std::int32_t iSize = 0;
    unsigned char* pData = oBuildNavigationTestFloorTile(oFloor.m_oFloor, 0, 0, iSize);
    ASSERT_TRUE(oTwin.SetData(pData, iSize));
    // The fixture's tiles go in first so that cell (0, 0) is taken when the twin arrives.
    oFloor.AddAll();
    EXPECT_FALSE(oTwin.AddToNavMesh(oFloor.m_oMesh));
    // The failed add has already released the block, so a caller must not go on using the pointer
    // it gave to SetData.
    EXPECT_FALSE(oTwin.HasData());
    EXPECT_EQ(oTwin.GetData(), nullptr);
}

TEST(oCDetourMeshTile, SavesWithAndWithoutData)
{
    const std::vector<std::uint8_t> vBlock = oNavigationTestFloorTileBytes(oSNavigationTestFloor(), 1, 1);
    oCDetourMeshTile oTile;
    oTile.SetTileCoordinates(1, 1);
    // The block comes from oAllocDetourTileData because the tile takes it over and later releases
    // it; the vector's own buffer could not be handed on.
    unsigned char* pData = oAllocDetourTileData(std::uint32_t(vBlock.size()));
    std::memcpy(pData, vBlock.data(), vBlock.size());
    ASSERT_TRUE(oTile.SetData(pData, std::int32_t(vBlock.size())));
    // Differs from the 5 a new tile has, so the check after loading cannot pass by default.
    oTile.m_uTestFlag = 3;
    oCTVector<uint8_t> vFile;
    ASSERT_TRUE(SaveToBinaryBuffer(&oTile, vFile));
    oCDetourMeshTile oRead;
    ASSERT_TRUE(LoadFromBinaryBuffer(vFile, &oRead));
    // Must stop the test on a mismatch, because the comparison below reads that many bytes from
    // the loaded block.
    ASSERT_EQ(oRead.GetDataSize(), std::int32_t(vBlock.size()));
    EXPECT_EQ(std::memcmp(oRead.GetData(), vBlock.data(), vBlock.size()), 0);
    EXPECT_TRUE(oRead.HasData());
    EXPECT_EQ(oRead.m_uTestFlag, 3u);
    std::int32_t iX = 0, iZ = 0;
    oRead.GetTileCoordinates(iX, iZ);
    EXPECT_EQ(iX, 1);
    EXPECT_EQ(iZ, 1);

    // A tile without a block saves and loads as well, and comes back with a null pointer, not an
    // empty allocation.
    oCDetourMeshTile oEmpty;
    ASSERT_TRUE(SaveToBinaryBuffer(&oEmpty, vFile));
    oCDetourMeshTile oReadEmpty;
    ASSERT_TRUE(LoadFromBinaryBuffer(vFile, &oReadEmpty));
    EXPECT_EQ(oReadEmpty.GetData(), nullptr);
    EXPECT_FALSE(oReadEmpty.HasData());
}

// The fields after the block, in a binary file, lie as one typed write each
// would put them (files written before keep loading), and read back whole.
TEST(oCDetourMeshTile, BinaryFileKeepsTheFieldsAfterTheBlockInOrder)
{
    oCDetourMeshTile oTile;
    oTile.SetTileCoordinates(3, -2);
    oTile.SetBuildResult(true, false);
    oTile.m_uBuildStamp = 41;
    oTile.m_uSavedWord = 0xA1B2C3D4u;
    oTile.m_cColor = oCColor(0.5f, 0.25f, 0.125f, 0.75f);
    oTile.m_bTestPattern = true;
    oTile.m_uTestPatternSize = 30;
    oTile.m_uTestFlag = 2;
    oTile.m_b3Bounds.m_v3Min = oCVec3(-1.0f, 2.0f, -3.0f);
    oTile.m_b3Bounds.m_v3Max = oCVec3(4.0f, 5.0f, 6.0f);
    oCTVector<uint8_t> vFile;
    ASSERT_TRUE(SaveToBinaryBuffer(&oTile, vFile));

    std::vector<std::uint8_t> vTail;
    // Appends the bytes as they lie in memory, without padding between calls, to build the
    // expected stretch of the file.
    const auto Put = [&vTail](const void* a_p, std::size_t a_uSize) {
        const auto* p = static_cast<const std::uint8_t*>(a_p);
        vTail.insert(vTail.end(), p, p + a_uSize);
    };
    const std::int32_t aiPlace[] = {3, -2, 41};
    Put(aiPlace, sizeof aiPlace);
    // SetBuildResult takes empty first, but the file holds inside the grid first, so (true, false)
    // is stored as 0, 1.
    const std::uint8_t auFlags[] = {0, 1}; // inside the grid, empty
    Put(auFlags, sizeof auFlags);
    const std::uint32_t uSaved = 0xA1B2C3D4u;
    Put(&uSaved, 4);
    const float afColor[] = {0.5f, 0.25f, 0.125f, 0.75f};
    Put(afColor, sizeof afColor);
    const std::uint8_t uPattern = 1;
    Put(&uPattern, 1);
    const std::uint32_t auPattern[] = {30, 2};
    Put(auPattern, sizeof auPattern);
    const float afBounds[] = {-1.0f, 2.0f, -3.0f, 4.0f, 5.0f, 6.0f};
    Put(afBounds, sizeof afBounds);
    const std::uint8_t* pBegin = vFile.Data();
    const std::uint8_t* pEnd = pBegin + vFile.Count();
    // The 67 bytes must appear in one unbroken run. A field moved, widened or padded would break
    // the match, even if saving and loading still agreed with each other.
    EXPECT_NE(std::search(pBegin, pEnd, vTail.begin(), vTail.end()), pEnd);

    oCDetourMeshTile oRead;
    ASSERT_TRUE(LoadFromBinaryBuffer(vFile, &oRead));
    std::int32_t iX = 0, iZ = 0;
    oRead.GetTileCoordinates(iX, iZ);
    EXPECT_EQ(iX, 3);
    EXPECT_EQ(iZ, -2);
    EXPECT_TRUE(oRead.IsEmpty());
    EXPECT_FALSE(oRead.IsInsideGrid());
    EXPECT_EQ(oRead.m_uBuildStamp, 41u);
    EXPECT_EQ(oRead.m_uSavedWord, 0xA1B2C3D4u);
    EXPECT_EQ(oRead.m_cColor.m_fR, 0.5f);
    EXPECT_EQ(oRead.m_cColor.m_fG, 0.25f);
    EXPECT_EQ(oRead.m_cColor.m_fB, 0.125f);
    EXPECT_EQ(oRead.m_cColor.m_fA, 0.75f);
    EXPECT_TRUE(oRead.m_bTestPattern);
    EXPECT_EQ(oRead.m_uTestPatternSize, 30u);
    EXPECT_EQ(oRead.m_uTestFlag, 2u);
    EXPECT_EQ(oRead.m_b3Bounds.m_v3Min.m_fZ, -3.0f);
    EXPECT_EQ(oRead.m_b3Bounds.m_v3Max.m_fY, 5.0f);

    // A file cut inside the colour fails the load.
    std::vector<std::uint8_t> vCut(pBegin, pEnd);
    // The tail starts with 12 bytes of cell and stamp, 2 of flags and 4 of saved word; 8 more keep
    // two of the four colour floats. The file thus ends 26 bytes into the tail.
    const std::size_t uColor = std::size_t(std::search(pBegin, pEnd, vTail.begin(), vTail.end()) - pBegin) + 12 + 2 + 4 + 8;
    vCut.resize(uColor);
    oCTVector<uint8_t> vCutFile;
    for (std::uint8_t u : vCut)
        vCutFile.Add(u);
    oCDetourMeshTile oCutRead;
    EXPECT_FALSE(LoadFromBinaryBuffer(vCutFile, &oCutRead));
}

TEST(oCDetourMeshTile, ReadsVersionsFiveToNine)
{
    const std::vector<std::uint8_t> vBlock = oNavigationTestFloorTileBytes(oSNavigationTestFloor(), 1, 0);
    for (std::uint16_t u16Version = 5; u16Version <= 9; ++u16Version)
    {
        oCScriptedReader oReader(TileValues(u16Version, vBlock));
        // The version travels beside the values, not among them, so it must match the one the
        // values were made for.
        oReader.SetClassVersion(oCDetourMeshTile::ClassId, u16Version);
        oCDetourMeshTile oTile;
        ASSERT_TRUE(oTile.Serialize(oReader)) << u16Version;
        EXPECT_EQ(oReader.Left(), 0u) << u16Version;
        EXPECT_TRUE(oTile.HasData()) << u16Version;
        // Data that has been read is not yet part of a Detour mesh; that takes a separate
        // AddToNavMesh.
        EXPECT_FALSE(oTile.IsAdded()) << u16Version;
        EXPECT_EQ(oTile.m_uBuildStamp, 3u) << u16Version;
        EXPECT_EQ(oTile.m_uSavedWord, 77u) << u16Version;
        // A field that the version does not store keeps the new tile's default: green 1, test flag
        // 5 and bounds at 0.
        EXPECT_EQ(oTile.m_cColor.m_fG, u16Version >= 6 ? 0.25f : 1.0f) << u16Version;
        EXPECT_EQ(oTile.m_uTestFlag, u16Version >= 7 ? 2u : 5u) << u16Version;
        EXPECT_EQ(oTile.m_b3Bounds.m_v3Max.m_fX, u16Version >= 9 ? 8.0f : 0.0f) << u16Version;
    }
}

TEST(oCDetourMeshTile, BadStoredBlockFailsTheLoad)
{
    std::vector<std::uint8_t> vBlock = oNavigationTestFloorTileBytes(oSNavigationTestFloor(), 0, 0);
    // The header opens with a four-byte magic number, so byte 4 is where the version starts. The
    // magic stays valid, and the version alone causes the refusal.
    vBlock[4] = 99; // the version
    oCScriptedReader oReader(TileValues(9, vBlock));
    oReader.SetClassVersion(oCDetourMeshTile::ClassId, 9);
    oCDetourMeshTile oTile;
    EXPECT_FALSE(oTile.Serialize(oReader));
    EXPECT_FALSE(oTile.HasData());
    EXPECT_EQ(oTile.GetData(), nullptr);
    // A block shorter than its stored size.
    std::vector<V> vCut = TileValues(9, oNavigationTestFloorTileBytes(oSNavigationTestFloor(), 0, 0));
    // The size at index 7 keeps the full length while the block shrinks to 16 bytes, so the two
    // disagree.
    std::get<std::vector<std::uint8_t>>(vCut[8]).resize(16);
    oCScriptedReader oCutReader(vCut);
    oCutReader.SetClassVersion(oCDetourMeshTile::ClassId, 9);
    EXPECT_FALSE(oTile.Serialize(oCutReader));
    // A negative size.
    std::vector<V> vNegative = TileValues(9, {});
    // Must be refused before it is used as a length, where -1 turned unsigned would be huge.
    vNegative[7] = V(std::int32_t(-1));
    oCScriptedReader oNegativeReader(vNegative);
    oNegativeReader.SetClassVersion(oCDetourMeshTile::ClassId, 9);
    EXPECT_FALSE(oTile.Serialize(oNegativeReader));
}

TEST(oCDetourMeshTile, ReadingIntoATileWithDataFreesTheOldBlock)
{
    const std::vector<std::uint8_t> vBlock = oNavigationTestFloorTileBytes(oSNavigationTestFloor(), 0, 1);
    // Set up after the block's bytes are made, so the builder's own allocations are not counted,
    // and before the tile, so the tile is freed through the same functions.
    oSDetourAllocCounter oCounter;
    {
        oCDetourMeshTile oTile;
        for (int i = 0; i < 3; ++i)
        {
            oCScriptedReader oReader(TileValues(9, vBlock));
            oReader.SetClassVersion(oCDetourMeshTile::ClassId, 9);
            ASSERT_TRUE(oTile.Serialize(oReader));
        }
        // Three loads allocated three blocks; one left means that each new load released the block
        // before it.
        EXPECT_EQ(s_iDetourLiveBlocks, 1);
    }
    // The inner scope has destroyed the tile, so the last block must be gone too.
    EXPECT_EQ(s_iDetourLiveBlocks, 0);
}

TEST(oCDetourNavMeshByTiles, SavesAndLoadsBack)
{
    oSFloorMesh oFloor;
    // Unlike the default of true, so the value must really come from the file.
    oFloor.m_oMesh.m_bEnabledAtStart = false;
    oFloor.m_oMesh.m_fDebugDrawValue = 0.75f;
    oCTVector<uint8_t> vFile;
    ASSERT_TRUE(SaveToBinaryBuffer(&oFloor.m_oMesh, vFile));
    oCDetourNavMeshByTiles oRead;
    ASSERT_TRUE(LoadFromBinaryBuffer(vFile, &oRead));
    EXPECT_EQ(oRead.GetTileSize(), 8);
    EXPECT_EQ(oRead.GetTilesX(), 2);
    EXPECT_EQ(oRead.GetMaxTiles(), 4);
    EXPECT_FALSE(oRead.m_bEnabledAtStart);
    EXPECT_EQ(oRead.m_fDebugDrawValue, 0.75f);
    EXPECT_TRUE(oRead.IsGridValid());
    // The settings are back after loading; the slots and the Detour mesh are checked after this
    // call, which sets them up from the grid.
    ASSERT_TRUE(oRead.Initialise(oCVec3(0, 0, 0)));
    EXPECT_EQ(oRead.GetTiles().Count(), 4u);
    EXPECT_NE(oRead.GetDetourMesh(), nullptr);
}

TEST(oCDetourNavMeshByTiles, ReadsOlderVersions)
{
    // The versions lie around points where MeshValues changes: 9 and 10 differ by a dropped
    // integer, 10 and 13 by the place of the tile size, and 13 and 14 by one more dropped value.
    for (std::uint16_t u16Version : {4, 8, 9, 10, 13, 14})
    {
        oCScriptedReader oReader(MeshValues(u16Version));
        oReader.SetClassVersion(oCDetourNavMeshByTiles::ClassId, u16Version);
        oReader.SetClassVersion(oCDetourNavMeshConfig::ClassId, 2);
        oCDetourNavMeshByTiles oMesh;
        ASSERT_TRUE(oMesh.Serialize(oReader)) << u16Version;
        EXPECT_EQ(oReader.Left(), 0u) << u16Version;
        // Data of version 10 and before takes its tile size from the former block.
        EXPECT_EQ(oMesh.GetTileSize(), 8) << u16Version;
        EXPECT_EQ(oMesh.m_uSavedWord, 9u) << u16Version;
        // The stored true is there from version 7 on; before that the default of false remains.
        EXPECT_EQ(oMesh.m_bRebuildEnabled, u16Version >= 7) << u16Version;
        EXPECT_EQ(oMesh.m_bEnabledAtStart, u16Version < 8) << u16Version;
        EXPECT_EQ(oMesh.m_fOptionValue, 0.5f) << u16Version;
        EXPECT_EQ(oMesh.GetLocalBounds().m_v3Max.m_fX, 8.0f) << u16Version;
        EXPECT_TRUE(oMesh.Initialise(oCVec3(0, 0, 0))) << u16Version;
        EXPECT_TRUE(oMesh.Rebuild()) << u16Version;
        // Bounds of 8 units in tiles of 8 cells at 0.5 give 2 columns. Rebuild is allowed after
        // Initialise because no tile has been added.
        EXPECT_EQ(oMesh.GetTilesX(), 2) << u16Version;
    }
    // Version 3 carries the former off-mesh list.
    oCScriptedReader oReader(MeshValues(3));
    oReader.SetClassVersion(oCDetourNavMeshByTiles::ClassId, 3);
    oReader.SetClassVersion(oCDetourNavMeshConfig::ClassId, 2);
    oCDetourNavMeshByTiles oMesh;
    EXPECT_TRUE(oMesh.Serialize(oReader));
    EXPECT_EQ(oReader.Left(), 0u);
}

TEST(oCDetourNavMeshByTiles, UnsoundGridsFailTheLoadAndRebuild)
{
    struct oSCase
    {
        const char* m_pName;
        oSMeshValues m_oValues;
    };
    oSMeshValues oTileSizeNegative;
    oTileSizeNegative.m_iTileSize = -1;
    oSMeshValues oTooManyTiles;
    // 1024 x 513 is 525312, just over 2^19 = 524288, though each count alone is within the limit.
    oTooManyTiles.m_aiGrid[1] = 1 << 10;
    oTooManyTiles.m_aiGrid[2] = (1 << 9) + 1;
    oSMeshValues oMaxTiles;
    oMaxTiles.m_aiGrid[0] = (1 << 19) + 1;
    oSMeshValues oNegative;
    oNegative.m_aiGrid[1] = -2;
    oSMeshValues oCellZero;
    oCellZero.m_fCell = 0.0f;
    oSMeshValues oCellNan;
    // NaN compares false with every number, so a check for a cell size of 0 or less would let it
    // through.
    oCellNan.m_fCell = std::numeric_limits<float>::quiet_NaN();
    const oSCase aCases[] = {{"tile size -1", oTileSizeNegative}, {"over 2^19 tiles", oTooManyTiles},
                             {"max tiles over 2^19", oMaxTiles}, {"negative tiles", oNegative},
                             {"cell size 0", oCellZero},       {"cell size NaN", oCellNan}};
    for (const oSCase& rCase : aCases)
    {
        oCScriptedReader oReader(MeshValues(14, rCase.m_oValues));
        oReader.SetClassVersion(oCDetourNavMeshByTiles::ClassId, 14);
        oReader.SetClassVersion(oCDetourNavMeshConfig::ClassId, 2);
        oCDetourNavMeshByTiles oMesh;
        EXPECT_FALSE(oMesh.Serialize(oReader)) << rCase.m_pName;
    }
    // A tile size of 0 (the default a new mesh stores) loads, and Rebuild
    // refuses it; the other values set directly: Rebuild refuses them.
    oSMeshValues oTileSizeZero;
    oTileSizeZero.m_iTileSize = 0;
    oCScriptedReader oZeroReader(MeshValues(14, oTileSizeZero));
    oZeroReader.SetClassVersion(oCDetourNavMeshByTiles::ClassId, 14);
    oZeroReader.SetClassVersion(oCDetourNavMeshConfig::ClassId, 2);
    oCDetourNavMeshByTiles oZero;
    EXPECT_TRUE(oZero.Serialize(oZeroReader));
    // With real bounds given, the tile size of 0 is left as the reason for the refusal.
    oZero.SetLocalBounds(oCBox3(oCVec3(0, 0, 0), oCVec3(1, 1, 1)));
    EXPECT_FALSE(oZero.Rebuild());
    EXPECT_EQ(oZero.GetDetourMesh(), nullptr);
    oCDetourNavMeshByTiles oMesh;
    oMesh.GetConfig().GetRecastConfig().tileSize = 0;
    EXPECT_FALSE(oMesh.Rebuild());
    oMesh.GetConfig().GetRecastConfig().tileSize = 1;
    // One unit divided by 1e-7 is ten million cells, and with tiles of one cell that is far beyond
    // 2^19.
    oMesh.GetConfig().SetProbeCellWidth(1e-7f);
    oMesh.SetLocalBounds(oCBox3(oCVec3(0, 0, 0), oCVec3(1, 1, 1)));
    EXPECT_FALSE(oMesh.Rebuild());
    oMesh.GetConfig().GetRecastConfig().cs = -1.0f;
    EXPECT_FALSE(oMesh.Rebuild());
    // Back to a valid cell size, so that the infinite bound is what Rebuild has to refuse.
    oMesh.GetConfig().GetRecastConfig().cs = 0.5f;
    oMesh.GetConfig().GetRecastConfig().bmin[0] = std::numeric_limits<float>::infinity();
    oMesh.SetLocalBounds(oCBox3(oCVec3(0, 0, 0), oCVec3(std::numeric_limits<float>::infinity(), 1, 1)));
    EXPECT_FALSE(oMesh.Rebuild());
    // None of the refusals left a partly built Detour mesh behind.
    EXPECT_EQ(oMesh.GetDetourMesh(), nullptr);
}

TEST(oCDetourNavMesh, HolderSavesItsTileAndLoadsBack)
{
    std::int32_t iSize = 0;
    unsigned char* pData = oBuildNavigationTestFloorTile(oSNavigationTestFloor(), 0, 0, iSize);
    oCDetourNavMesh oHolder;
    // The holder takes the block over and makes a Detour mesh from this one tile, without the grid
    // or the tile objects of the tiled mesh.
    ASSERT_TRUE(oHolder.InitFromTile(pData, iSize));
    oCTVector<uint8_t> vFile;
    ASSERT_TRUE(SaveToBinaryBuffer(&oHolder, vFile));
    oCDetourNavMesh oRead;
    ASSERT_TRUE(LoadFromBinaryBuffer(vFile, &oRead));
    ASSERT_NE(oRead.GetDetourMesh(), nullptr);
    const dtMeshTile* pTile = oRead.GetDetourMesh()->getTileAt(0, 0, 0);
    ASSERT_NE(pTile, nullptr);
    EXPECT_EQ(pTile->header->polyCount, 2);
    dtNavMeshQuery oQuery;
    // The test brings its own query, and finding a polygon through it shows that the loaded tile
    // is usable, not just present.
    ASSERT_TRUE(dtStatusSucceed(oQuery.init(oRead.GetDetourMesh(), 64)));
    EXPECT_NE(FloorNearest(oQuery, 1, 1), 0u);
}

TEST(oCDetourNavMesh, HolderRefusesAnEmptyFirstSlotBeforeAFullOne)
{
    const std::vector<std::uint8_t> vBlock = oNavigationTestFloorTileBytes(oSNavigationTestFloor(), 0, 0);
    oSDetourAllocCounter oCounter;
    {
        // The first value is the number of slots, then comes a size for each slot. A size of 0 has
        // no block after it, so the next value is already the second slot's size.
        oCScriptedReader oReader({V(std::int32_t(2)), V(std::int32_t(0)), V(std::int32_t(vBlock.size())), V(vBlock)});
        oReader.SetClassVersion(oCDetourNavMesh::ClassId, 1);
        oCDetourNavMesh oHolder;
        EXPECT_FALSE(oHolder.Serialize(oReader));
        ASSERT_NE(oHolder.GetDetourMesh(), nullptr);
        // The refused load leaves a Detour mesh with room for no tiles, so callers can read the
        // pointer but find nothing in it.
        EXPECT_EQ(oHolder.GetDetourMesh()->getMaxTiles(), 0);
        // Empty slots alone load as an empty mesh.
        oCScriptedReader oEmpty({V(std::int32_t(2)), V(std::int32_t(0)), V(std::int32_t(-3))});
        oEmpty.SetClassVersion(oCDetourNavMesh::ClassId, 1);
        EXPECT_TRUE(oHolder.Serialize(oEmpty));
        // A damaged first block.
        std::vector<std::uint8_t> vBad = vBlock;
        // Spoils the first byte of the magic number, so the block is refused by its header
        // although its size is right.
        vBad[0] = 0;
        oCScriptedReader oBad({V(std::int32_t(1)), V(std::int32_t(vBad.size())), V(vBad)});
        oBad.SetClassVersion(oCDetourNavMesh::ClassId, 1);
        EXPECT_FALSE(oHolder.Serialize(oBad));
    }
    // Covers the refused loads as well: blocks and meshes made on the way to a failure must be
    // released too.
    EXPECT_EQ(s_iDetourLiveBlocks, 0);
}

namespace
{
// A box over more polygons than one Detour query answered at once: every
// one of them is collected, each once (a floor of 24 x 24 tiles).
TEST(oCDetourNavMeshByTiles, BoxCollectsEveryPolygonItCovers)
{
    oSNavigationTestFloor oFloor;
    // Gives 576 tiles; at two polygons a tile, as on the small floor, that is 1152 polygons.
    oFloor.m_iTiles = 24;
    oCDetourNavMeshByTiles oMesh;
    ASSERT_TRUE(oSetUpNavigationTestFloorMesh(oMesh, oFloor));
    // The mesh keeps plain pointers to the tiles, so each tile has its own allocation and stays
    // put when the vector grows.
    std::vector<std::unique_ptr<oCDetourMeshTile>> vpTiles;
    for (std::int32_t z = 0; z < oFloor.m_iTiles; ++z)
        for (std::int32_t x = 0; x < oFloor.m_iTiles; ++x)
        {
            auto pTile = std::make_unique<oCDetourMeshTile>();
            pTile->SetTileCoordinates(x, z);
            pTile->SetBuildResult(false, true);
            pTile->SetOwner(&oMesh);
            std::int32_t iSize = 0;
            unsigned char* pData = oBuildNavigationTestFloorTile(oFloor, x, z, iSize);
            ASSERT_TRUE(pTile->SetData(pData, iSize));
            ASSERT_TRUE(pTile->AddToNavMesh(oMesh));
            vpTiles.push_back(std::move(pTile));
        }
    oSDetourFlagApplyParams oParams;
    // Polygons that merely overlap the box count too, and the box is not widened, so the expected
    // set is the whole floor.
    oParams.m_bContainedOnly = false;
    oParams.m_bExpandByAgentRadius = false;
    const float fWidth = oFloor.Width();
    oCTVector<std::uint32_t> vuRefs;
    ASSERT_TRUE(oMesh.CollectPolysInBox(oCBox3(oCVec3(0, -1, 0), oCVec3(fWidth, 1, fWidth)), oParams, vuRefs));
    std::set<std::uint32_t> oUnique(vuRefs.begin(), vuRefs.end());
    std::int32_t iPolys = 0;
    for (std::int32_t z = 0; z < oFloor.m_iTiles; ++z)
        for (std::int32_t x = 0; x < oFloor.m_iTiles; ++x)
            iPolys += oMesh.GetDetourTileAt(x, z)->header->polyCount;
    // A set drops duplicates, so equal sizes mean that no polygon was collected twice. With the
    // total below, that also means none was missed.
    EXPECT_EQ(oUnique.size(), vuRefs.Count());
    EXPECT_EQ(vuRefs.Count(), std::uint32_t(iPolys));
    // Leaves the Detour mesh before the tiles are destroyed, as the fixture's destructor does.
    for (auto& rpTile : vpTiles)
        rpTile->RemoveFromNavMesh(oMesh);
}
} // namespace
