#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oCColor.h"
#include "Kernel/Memory/oCLifeGuard.h"

#include <cstdint>

class oCDetourNavMeshByTiles;
struct oSDetourTileSources;

// One tile of a tiled navigation mesh: its grid cell, the Detour tile data it
// owns (freed with dtFree) and whether that data is added to the owner's
// Detour mesh. Life: no data -> data -> added <-> removed -> unloaded. The
// owner's grid holds the tile by pointer; whoever owns the tile object
// (its game object) detaches it before destroying it. Main thread only.
class oCDetourMeshTile : public oISerializable
{
    oMETA_CLASS_DECLARE(oCDetourMeshTile);

public:
    static constexpr std::uint32_t ClassId = 0x0DBC43C6;
    static constexpr std::uint16_t VersionMinor = 9;
    oMETA_CLASS_VIRTUALS()
    // The label "Mesh tile" and the version.
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCDetourMeshTile() = default;
    oCDetourMeshTile(const oCDetourMeshTile&) = delete;
    oCDetourMeshTile& operator=(const oCDetourMeshTile&) = delete;
    // Leaves its owner (the owner's world first finishes a pass and forgets
    // the tile, the Detour mesh loses its data, the slot is cleared) and
    // frees the data.
    ~oCDetourMeshTile() override;

    // The owner; the tile takes its grid slot when its cell lies inside the
    // owner's grid and the slot is free. Given another owner (or none), it
    // first leaves the one it had as its destructor does: the Detour mesh
    // (the tile is no longer added), the grid slot and, given another mesh,
    // the world's pass that holds it (finished first; left without an
    // owner, the tile drops its result when that pass commits).
    void SetOwner(oCDetourNavMeshByTiles* a_pMesh);
    oCDetourNavMeshByTiles* GetOwner() const { return m_pOwner; }
    // The tile's world box on a_rMesh's grid: x from column x tile width +
    // origin, z likewise, y the mesh's.
    oCBox3 Bounds(const oCDetourNavMeshByTiles& a_rMesh) const;
    // Takes a_pData (a_iSize bytes from oAllocDetourTileData; null with 0)
    // as the tile's built data, freeing what it held; refused (the block
    // freed, false) while the tile is added.
    bool SetData(unsigned char* a_pData, std::int32_t a_iSize);
    // Builds the tile on the calling thread: nothing while a_rMesh's grid is
    // not valid or the tile has data. The bounds are computed; without
    // a_pSources the world's triangle builder (the shared null builder when
    // the mesh has no world or the world none) collects them. A tile whose
    // cell lies inside the grid and whose sources hold a mesh gets the built
    // block as its data; one that got no block is marked empty. The tile
    // records the mesh's build stamp. The data is not added. With the test
    // pattern on, sources the tile collects itself get the pattern's marks.
    // False when the builder destroyed the tile or a_rMesh while it
    // collected: the build stops there and the caller touches neither.
    [[nodiscard]] bool Build(oCDetourNavMeshByTiles& a_rMesh, const oSDetourTileSources* a_pSources);
    // A rebuild pass's result for this tile: the old block leaves the Detour
    // mesh and is freed; a_pData (a_iSize bytes from Detour's allocator, or
    // null) becomes the data and is added. Flags and the mesh's counts follow.
    void CommitBuiltData(oCDetourNavMeshByTiles& a_rMesh, unsigned char* a_pData, std::int32_t a_iSize);
    // Adds the data to a_rMesh's Detour mesh when it has data and is not
    // added; the block is checked first (a block the tile read and checked
    // already only has its polygon count held against the mesh's limit). A refused or failing block of a tile
    // inside the grid is freed. True when the tile is added afterwards.
    bool AddToNavMesh(oCDetourNavMeshByTiles& a_rMesh);
    // For a mesh that frees its Detour mesh whole: an added tile forgets
    // its place there (its data kept), without Detour removing it.
    void ForgetNavMeshPlace(oCDetourNavMeshByTiles& a_rMesh);
    // Takes the data out of the Detour mesh; the tile keeps it.
    bool RemoveFromNavMesh(oCDetourNavMeshByTiles& a_rMesh);
    // Frees the data of a tile that is not added.
    void UnloadData(oCDetourNavMeshByTiles& a_rMesh);
    // For the owner's destructor, which frees its Detour mesh whole: the tile
    // is no longer added and has no owner; it keeps its data.
    void ForgetDetourMesh();
    // Polygons of the Detour tile it is added as; 0 otherwise.
    std::int32_t GetPolyCount() const;

    void GetTileCoordinates(std::int32_t& a_riX, std::int32_t& a_riZ) const
    {
        a_riX = m_iTileX;
        a_riZ = m_iTileZ;
    }
    void SetTileCoordinates(std::int32_t a_iX, std::int32_t a_iZ)
    {
        m_iTileX = a_iX;
        m_iTileZ = a_iZ;
    }

    // Version 9: options, has data, added, the data size and block
    // ("m_bufData"), cell, build stamp, inside-grid and empty switches, the
    // saved word (from 5), the colour (from 6), the test pattern (from 7),
    // the bounds (from 9). A read frees the data held before; a stored block
    // must be whole and pass oCheckDetourTileData, else the load fails. A
    // loaded tile is never added (no Detour mesh holds its data yet).
    bool Serialize(oISerializer& a_rSerializer) override;

    bool HasData() const { return m_bHasData; }
    bool IsAdded() const { return m_bAdded; }
    bool IsEmpty() const { return m_bEmpty; }
    void ClearEmpty() { m_bEmpty = false; }
    // What a build found: no triangles in the tile, or its cell inside the grid.
    void SetBuildResult(bool a_bEmpty, bool a_bInsideGrid)
    {
        m_bEmpty = a_bEmpty;
        m_bInsideGrid = a_bInsideGrid;
    }
    bool IsInsideGrid() const { return m_bInsideGrid; }
    // The tile's place in its owner's grid slot: ends when the slot lets the
    // tile go (the grid resized or the tile destroyed), so that a walk of the
    // grid passes over a tile that left it, also when another tile was built
    // in its storage and took the slot.
    const oCLifeAnchor& GetGridPlace() const { return m_oGridPlace; }
    // Takes the tile out of the grid slot that held it (the grid's side).
    void LeaveGridSlot() { m_oGridPlace.Invalidate(); }
    const unsigned char* GetData() const { return m_pData; }
    std::int32_t GetDataSize() const { return m_iDataSize; }
    std::uint32_t GetTileRef() const { return m_uTileRef; }

    std::uint32_t m_uSavedWord = 0;
    oCColor m_cColor;
    bool m_abOptions[5] = {true, true, false, false, false};
    std::uint32_t m_uBuildStamp = 0;
    bool m_bTestPattern = false;
    std::uint32_t m_uTestPatternSize = 25;
    std::uint32_t m_uTestFlag = 5;
    oCBox3 m_b3Bounds;
    bool m_bNeedsRedraw = true;

private:
    // Leaves the owner, if any (see SetOwner); a_bFinishPass: the owner's
    // world first finishes a pass that holds the tile, and forgets it.
    void LeaveOwner(bool a_bFinishPass);
    void FreeData();
    // Squares of the test pattern size over the tile's bounds, alternately
    // clearing and setting the test flag (at most 4096 squares).
    void AddTestPattern(oSDetourTileSources& a_rSources) const;

    std::uint32_t m_uTileRef = 0;
    std::int32_t m_iDataSize = 0;
    unsigned char* m_pData = nullptr;
    bool m_bAddedCopy = false;
    // The block passed oCheckDetourTileData when it was read.
    bool m_bDataChecked = false;
    bool m_bHasData = false;
    bool m_bAdded = false;
    bool m_bEmpty = false;
    bool m_bInsideGrid = false;
    std::int32_t m_iTileX = 0;
    std::int32_t m_iTileZ = 0;
    oCDetourNavMeshByTiles* m_pOwner = nullptr;
    oCLifeAnchor m_oLife;
    oCLifeAnchor m_oGridPlace;
};
