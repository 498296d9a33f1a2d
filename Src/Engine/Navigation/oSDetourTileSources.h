#pragma once

#include "Engine/Navigation/oSDetourAreaMark.h"

#include "Kernel/Containers/oCTVector.h"

#include <cstdint>
#include <memory>
#include <vector>

class oCDetourMeshTile;
class oCDetourNavMeshByTiles;
class oCMatrix4;
class oIPhysicObject;
struct oSTriangleMesh;

// What a triangle builder is asked for: one tile of one mesh. The mesh
// bounds are the configuration's; the tile box is the tile's cell on that
// grid (x w + bmin.x, bmin.y, z w + bmin.z) to (min.x + w, bmax.y,
// min.z + w), w the tile width in metres.
struct oSDetourTileBuildInput
{
    oCDetourNavMeshByTiles* m_pNavMesh = nullptr;
    oCDetourMeshTile* m_pTile = nullptr;
    float m_afMeshBounds[6] = {0, 0, 0, 0, 0, 0};
    float m_afTileBounds[6] = {0, 0, 0, 0, 0, 0};

    // Filled from the tile's coordinates on a_rMesh's configuration.
    static oSDetourTileBuildInput For(oCDetourNavMeshByTiles& a_rMesh, oCDetourMeshTile& a_rTile);
};

// One triangle mesh of a tile's sources: its vertices taken through the
// transform (row vectors, translation in the last row; null = world space),
// its walkable triangles given the area value.
struct oSDetourTileMeshEntry
{
    oCMatrix4* m_pTransform = nullptr;
    oSTriangleMesh* m_pMesh = nullptr;
    std::uint8_t m_u8Area = 0;
    bool m_bOwnsTransform = false;
    bool m_bOwnsMesh = false;
};

// The triangles of one tile, gathered on the main thread by a triangle
// builder and read afterwards (without locks) by the thread that builds the
// tile. Owns the meshes and matrices its entries say it owns; not copyable.
struct oSDetourTileSources
{
    oSDetourTileSources() = default;
    oSDetourTileSources(const oSDetourTileSources&) = delete;
    oSDetourTileSources& operator=(const oSDetourTileSources&) = delete;
    // Destroys the owned meshes and frees the owned matrices.
    ~oSDetourTileSources();

    // Appends an entry for a_pMesh (owned when a_bOwnsMesh). With
    // a_bCopyTransform the matrix is copied into one the record owns, else
    // the caller's pointer is kept and must outlive the record. Null meshes
    // are refused.
    void AddMesh(oSTriangleMesh* a_pMesh, const oCMatrix4* a_pTransform, std::uint8_t a_u8Area, bool a_bOwnsMesh,
                 bool a_bCopyTransform);

    // Appends a copy of the mark whose matrix (unless it is the shared
    // identity) is a copy the record owns: the mark may go, or move, while
    // the tile builds.
    void AddMarkCopy(const oSDetourAreaMark& a_rMark);

    // The physics objects a physics-world pass has added already, sorted
    // (not owned).
    oCTVector<const oIPhysicObject*> m_vpObjects;
    oCTVector<oSDetourTileMeshEntry> m_vEntries;
    // Volumes whose walkable areas get value under mask after erosion, in
    // this order (copies: no owner, no name).
    oCTVector<oSDetourAreaMark> m_vMarks;

private:
    // The matrices of copied marks.
    std::vector<std::unique_ptr<oCMatrix4>> m_vpMarkMatrices;
};
