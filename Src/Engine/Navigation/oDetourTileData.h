#pragma once

#include <cstdint>

class dtNavMesh;
struct oSTriangleMesh;

// Detour tile data blocks as they come from files: a block is handed to
// Detour (dtNavMesh::addTile or init) only after oCheckDetourTileData
// accepted it, because Detour trusts every count and index it holds.

// True when a_pData holds a_iSize bytes of one sound Detour tile: magic
// DT_NAVMESH_MAGIC and version DT_NAVMESH_VERSION (7); every count not
// negative, at most a_iMaxPolys polygons (0: no limit) and the aligned
// section sizes adding up to exactly a_iSize; finite walkable values, and
// bounds and vertices within +/- 1e7 (squared distances stay finite);
// every polygon, detail, tree-node and off-mesh index inside its section,
// every ground polygon with a detail triangle on its boundary; grid coordinates
// within +/- 2^24 so neighbour arithmetic cannot overflow. Reads nothing
// beyond a_iSize bytes.
bool oCheckDetourTileData(const unsigned char* a_pData, std::int32_t a_iSize, std::int32_t a_iMaxPolys = 0);

// Detour's box queries (findNearestPoly, queryPolygons) visit every tile
// cell the box covers, one hash look-up each, whatever holds tiles: true
// when the box of half extents a_pfHalfExtents about a_pfCentre covers at
// most oDetourQueryCellLimit cells of the mesh's grid, with every value
// finite. A query whose box does not pass finds nothing rather than walk
// for hours on a box or a tile width from a file.
inline constexpr std::int64_t oDetourQueryCellLimit = 1 << 16;
bool oDetourQueryBoxIsBounded(const dtNavMesh& a_rMesh, const float* a_pfCentre, const float* a_pfHalfExtents);

// A block of a_uSize bytes from Detour's allocator (the run-time heap once
// the start hook at 10000 ran), freed with dtFree; null for 0.
unsigned char* oAllocDetourTileData(std::uint32_t a_uSize);
// Routes Recast's and Detour's allocation to malloc and free and their
// assertions to the engine's: what the start hook at 10000 does.
void oInstallRecastDetourHooks();

// The tile's vertices appended to the mesh, and every polygon of more than
// two vertices as a fan of triangles (first, k, k + 1) over them (indices
// past the vertices the mesh held before). False, the mesh untouched,
// unless oCheckDetourTileData accepts the block.
bool oBuildTriangleMeshFromTileData(const unsigned char* a_pData, std::int32_t a_iSize, oSTriangleMesh& a_rMesh);
