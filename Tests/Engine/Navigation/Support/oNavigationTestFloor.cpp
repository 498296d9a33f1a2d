/*
 * Builds flat Detour tiles for tests straight from a hand-written polygon mesh, without running
 * Recast over any geometry. One function writes the tile block, and the others wrap it as bytes or
 * as a tile object placed in a mesh. The mesh has to be set up from the same floor description
 * before tiles are added, so that its tile size and bounds agree with the positions written into
 * the blocks.
 */
#include "Engine/Navigation/Support/oNavigationTestFloor.h"

#include "Engine/Navigation/oCDetourMeshTile.h"
#include "Engine/Navigation/oCDetourNavMeshByTiles.h"

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMeshBuilder.h>

#include <cstring>

namespace
{
// As a neighbour entry this has the 0x8000 border bit with side 15, which Detour reads as a solid
// border without a portal.
constexpr unsigned short FloorNoNeighbour = 0xFFFF;
constexpr unsigned short FloorNullVertex = 0xFFFF;
// Recast's border marks: 0x8000 | side, side 0 = x-, 1 = z+, 2 = x+, 3 = z-.
constexpr unsigned short FloorPortal(unsigned short a_u16Side)
{
    return static_cast<unsigned short>(0x8000 | a_u16Side);
}
} // namespace

unsigned char* oBuildNavigationTestFloorTile(const oSNavigationTestFloor& a_rFloor, std::int32_t a_iX,
                                             std::int32_t a_iZ, std::int32_t& a_riSize)
{
    a_riSize = 0;
    const unsigned short w = static_cast<unsigned short>(a_rFloor.m_iTileCells);
    // Column of the edge shared by the two quads: 4 for the default 8 cells.
    const unsigned short h = static_cast<unsigned short>(w / 2);
    // y 5 cells above the tile's bottom at -1 m: the floor at 0.
    const unsigned short y = static_cast<unsigned short>(1.0f / a_rFloor.m_fCellHeight + 0.5f);
    // Two rows of three vertices in cell units: 0 to 2 along z = 0 and 3 to 5 along z = w, each
    // from west to east.
    const unsigned short au16Verts[] = {0, y, 0, h, y, 0, w, y, 0, 0, y, w, h, y, w, w, y, w};
    // A portal is set only where the floor has a tile beyond that side. With 2 tiles per side,
    // tile 0 opens to the east and tile 1 to the west.
    const bool bWest = a_iX > 0, bEast = a_iX + 1 < a_rFloor.m_iTiles;
    const bool bSouth = a_iZ > 0, bNorth = a_iZ + 1 < a_rFloor.m_iTiles;
    const unsigned short u16West = bWest ? FloorPortal(0) : FloorNoNeighbour;
    const unsigned short u16North = bNorth ? FloorPortal(1) : FloorNoNeighbour;
    const unsigned short u16East = bEast ? FloorPortal(2) : FloorNoNeighbour;
    const unsigned short u16South = bSouth ? FloorPortal(3) : FloorNoNeighbour;
    constexpr int nvp = 6;
    // Edge j runs from vertex j to vertex j + 1.
    const unsigned short au16Polys[2 * nvp * 2] = {
        0, 3, 4, 1, FloorNullVertex, FloorNullVertex, u16West, u16North, 1, u16South, 0, 0,
        1, 4, 5, 2, FloorNullVertex, FloorNullVertex, 0, u16North, u16East, u16South, 0, 0};
    const unsigned short au16Flags[2] = {0x3F, 0x3F};
    const unsigned char au8Areas[2] = {0x3F, 0x3F};

    dtNavMeshCreateParams oParams;
    // Leaves the detail mesh and off-mesh connections empty; Detour then makes the detail
    // triangles itself, two for each quad.
    std::memset(&oParams, 0, sizeof(oParams));
    oParams.verts = au16Verts;
    oParams.vertCount = 6;
    oParams.polys = au16Polys;
    oParams.polyFlags = au16Flags;
    oParams.polyAreas = au8Areas;
    oParams.polyCount = 2;
    oParams.nvp = nvp;
    oParams.walkableHeight = 2.0f;
    oParams.walkableRadius = 0.6f;
    oParams.walkableClimb = 0.4f;
    oParams.tileX = a_iX;
    // Detour's second tile axis runs along world z.
    oParams.tileY = a_iZ;
    oParams.tileLayer = 0;
    const float fTile = a_rFloor.TileWidth();
    // Tile positions follow from the index: with 4 m tiles, tile 1 starts at 4 m. Neighbours share
    // this border exactly, which their portals need to meet.
    oParams.bmin[0] = static_cast<float>(a_iX) * fTile;
    oParams.bmin[1] = -1.0f;
    oParams.bmin[2] = static_cast<float>(a_iZ) * fTile;
    oParams.bmax[0] = oParams.bmin[0] + fTile;
    oParams.bmax[1] = 1.0f;
    oParams.bmax[2] = oParams.bmin[2] + fTile;
    oParams.cs = a_rFloor.m_fCellSize;
    oParams.ch = a_rFloor.m_fCellHeight;
    oParams.buildBvTree = true;
    unsigned char* pData = nullptr;
    int iSize = 0;
    if (!dtCreateNavMeshData(&oParams, &pData, &iSize))
        return nullptr;
    a_riSize = iSize;
    return pData;
}

std::vector<std::uint8_t> oNavigationTestFloorTileBytes(const oSNavigationTestFloor& a_rFloor, std::int32_t a_iX,
                                                        std::int32_t a_iZ)
{
    std::int32_t iSize = 0;
    unsigned char* pData = oBuildNavigationTestFloorTile(a_rFloor, a_iX, a_iZ, iSize);
    // When the build failed both pointers are null and the range is empty, so the result is an
    // empty vector.
    std::vector<std::uint8_t> vBytes(pData, pData + (pData ? iSize : 0));
    if (pData)
        dtFree(pData);
    return vBytes;
}

bool oSetUpNavigationTestFloorMesh(oCDetourNavMeshByTiles& a_rMesh, const oSNavigationTestFloor& a_rFloor)
{
    oCDetourNavMeshConfig& rConfig = a_rMesh.GetConfig();
    rConfig.SetProbeCellWidth(a_rFloor.m_fCellSize);
    rConfig.SetProbeCellHeight(a_rFloor.m_fCellHeight);
    rConfig.GetRecastConfig().tileSize = a_rFloor.m_iTileCells;
    // The same height range as each tile's own bounds, -1 to 1.
    a_rMesh.SetLocalBounds(oCBox3(oCVec3(0, -1, 0), oCVec3(a_rFloor.Width(), 1, a_rFloor.Width())));
    return a_rMesh.Rebuild();
}

std::unique_ptr<oCDetourMeshTile> oAddNavigationTestFloorTile(oCDetourNavMeshByTiles& a_rMesh,
                                                              const oSNavigationTestFloor& a_rFloor, std::int32_t a_iX,
                                                              std::int32_t a_iZ)
{
    auto pTile = std::make_unique<oCDetourMeshTile>();
    pTile->SetTileCoordinates(a_iX, a_iZ);
    pTile->SetBuildResult(false, true);
    pTile->SetOwner(&a_rMesh);
    std::int32_t iSize = 0;
    unsigned char* pData = oBuildNavigationTestFloorTile(a_rFloor, a_iX, a_iZ, iSize);
    // The data must be in the tile before it joins the mesh; if either step is refused the tile
    // object is destroyed and the caller gets null.
    if (!pTile->SetData(pData, iSize) || !pTile->AddToNavMesh(a_rMesh))
        return nullptr;
    return pTile;
}
