#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class oCDetourMeshTile;
class oCDetourNavMeshByTiles;

// A flat floor at y = 0 from the origin, cut into Tiles x Tiles tiles of
// TileCells cells of CellSize metres; each tile two quads (its west and east
// halves, linked inside the tile), with portals towards the neighbouring
// tiles. Built by Detour's own writer (dtCreateNavMeshData), all six flags
// set on every polygon.
struct oSNavigationTestFloor
{
    std::int32_t m_iTiles = 2;
    std::int32_t m_iTileCells = 8;
    float m_fCellSize = 0.5f;
    float m_fCellHeight = 0.2f;

    float TileWidth() const { return static_cast<float>(m_iTileCells) * m_fCellSize; }
    float Width() const { return TileWidth() * static_cast<float>(m_iTiles); }
};

// The tile block of cell (x, z) (dtAlloc'ed; the caller frees it with dtFree
// or hands it to Detour); null when Detour refuses.
unsigned char* oBuildNavigationTestFloorTile(const oSNavigationTestFloor& a_rFloor, std::int32_t a_iX,
                                             std::int32_t a_iZ, std::int32_t& a_riSize);
// The same block as bytes.
std::vector<std::uint8_t> oNavigationTestFloorTileBytes(const oSNavigationTestFloor& a_rFloor, std::int32_t a_iX,
                                                        std::int32_t a_iZ);
// Sets the mesh up for the floor (cell size, tile size, local bounds from
// y -1 to 1) and rebuilds it; true when the rebuild succeeded.
bool oSetUpNavigationTestFloorMesh(oCDetourNavMeshByTiles& a_rMesh, const oSNavigationTestFloor& a_rFloor);
// Tile (x, z) of the floor, built, owned by the mesh and in it.
std::unique_ptr<oCDetourMeshTile> oAddNavigationTestFloorTile(oCDetourNavMeshByTiles& a_rMesh,
                                                              const oSNavigationTestFloor& a_rFloor, std::int32_t a_iX,
                                                              std::int32_t a_iZ);
