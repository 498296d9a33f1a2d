#pragma once

#include "Engine/Navigation/oCDetourFlagSet.h"
#include "Engine/Navigation/oCDetourNavMeshConfig.h"

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Memory/oCLifeGuard.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <cstdint>
#include <memory>

class oCColor;
class oCDetourMeshTile;
class oIDebugDrawer;
struct oSTriangleMesh;
class oCDetourOffMeshLink;
class oCDetourRequest;
class oIDetourMeshTileTriangleBuilder;
struct oSDetourOffMeshConnections;
struct oSDetourFlagApplyParams;

// What a tiled mesh asks of the path-finding world it is registered with
// (the world lives above this library): finish and commit a running rebuild
// pass, forget a tile that leaves the mesh, and the builder that gathers a
// tile's triangles (null: the shared null builder).
class oIDetourMeshHost
{
public:
    virtual ~oIDetourMeshHost() = default;
    virtual void FinishRebuild() = 0;
    virtual void RemovePendingTile(oCDetourMeshTile* a_pTile) = 0;
    virtual oIDetourMeshTileTriangleBuilder* GetTriangleBuilder() const = 0;
};

// A navigation mesh assembled from separately built tiles: the Detour mesh
// and its query, the build configuration (whose bounds are the world
// bounds), and the grid of tile slots (slot x + z x tiles x, null for none;
// the tiles belong to their game objects). The Detour mesh is (re)made by
// Initialise and Rebuild; Rebuild is refused while any tile is added. Main
// thread only.
class oCDetourNavMeshByTiles : public oISerializable
{
    oMETA_CLASS_DECLARE(oCDetourNavMeshByTiles);

public:
    static constexpr std::uint32_t ClassId = 0x0DBC43C5;
    static constexpr std::uint16_t VersionMinor = 14;
    // Detour's 32-bit references share 32 bits between salt, tile and
    // polygon; tile and polygon take 19.
    static constexpr std::uint32_t TileAndPolyBits = 19;
    static constexpr std::uint64_t MaxTileCount = std::uint64_t(1) << TileAndPolyBits;
    // dtNavMeshQuery keeps 16-bit node indices: 65535 is its largest pool.
    static constexpr int QueryNodes = 65535;
    oMETA_CLASS_VIRTUALS()
    // The label "Tile mesh" and the version 1.14.
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCDetourNavMeshByTiles();
    oCDetourNavMeshByTiles(const oCDetourNavMeshByTiles&) = delete;
    oCDetourNavMeshByTiles& operator=(const oCDetourNavMeshByTiles&) = delete;
    // Every tile it owns (in the grid or not) loses its owner and is no
    // longer added; every link is closed and detached; the Detour mesh is
    // freed whole.
    ~oCDetourNavMeshByTiles() override;

    // Tiles x and z from width, height and tile size, max tiles the next
    // power of two of their product, max polygons 1 << (19 - log2(max
    // tiles)). False (nothing changed) for a tile size not above 0, negative
    // resolutions or more than 2^19 tiles.
    bool ComputeTileGrid();
    // enabled = enabled at start, the links pointed at this mesh, the
    // position stored; when max tiles > 0 the
    // Detour mesh and query are made anew (false when Detour refuses them or
    // the stored grid is unsound); the grid resized to tiles x x tiles z.
    bool Initialise(const oCVec3& a_v3Position);
    // World bounds = local bounds + position, the configuration follows;
    // the grid recomputed, the Detour mesh and query made anew, ready set,
    // the grid resized. Refused (false) while a tile is added, or when the
    // configuration or grid is unsound.
    bool Rebuild();
    // Finishes the world's running pass, stores the box, invalidates the
    // tiles and moves the world bounds; with rebuild enabled, then Rebuild,
    // and every tile of the grid is built on the calling thread and added.
    // The rebuilt callback and the world's triangle builder may destroy or
    // add tiles, rebuild one in its storage or destroy the mesh: a tile that
    // left its slot is passed over, one that took a slot meanwhile waits for
    // the next call, and the walk ends with the mesh.
    void SetLocalBounds(const oCBox3& a_rBox);
    // A new build stamp; with rebuild enabled every tile with data is
    // removed and unloaded. Every tile's empty switch is cleared.
    void InvalidateTiles();
    // Detaches every tile (in reverse slot order, each taken out of the
    // host's pending tiles after the host finished its pass), sets the slot
    // count, then gives each detached tile its slot again when its cell lies
    // inside the grid and the slot is free.
    void ResizeTileGrid(std::uint32_t a_uSlots);
    dtNavMeshParams GetDetourParams() const;

    // The slot of cell (x, z), or -1 outside the grid.
    std::int32_t GetSlot(std::int32_t a_iX, std::int32_t a_iZ) const;
    // True when the cell lies inside the grid as a tile's build sees it.
    bool IsCellInsideGrid(std::int32_t a_iX, std::int32_t a_iZ) const;
    const oCTVector<oCDetourMeshTile*>& GetTiles() const { return m_vpTiles; }
    oCTVector<oCDetourMeshTile*>& GetTiles() { return m_vpTiles; }
    bool HoldsTile(const oCDetourMeshTile* a_pTile) const;
    // Kept by oCDetourMeshTile::SetOwner and the tile's destructor: every
    // tile whose owner this mesh is, so that none outlives it pointing here.
    void RememberOwnedTile(oCDetourMeshTile* a_pTile);
    void ForgetOwnedTile(oCDetourMeshTile* a_pTile);

    // Version 14 with the older forms read as their data says; the
    // configuration inside. A load that leaves an unsound configuration or
    // grid (tile size 0, over 2^19 tiles, bad cell sizes, non-finite values,
    // negative counts) fails.
    bool Serialize(oISerializer& a_rSerializer) override;

    // Detour's nearest polygon to the box a_v3Centre +/- a_v3HalfExtents
    // under the default filter, on a query of its own (so callers on other
    // threads never share the mesh's). a_ruRef is cleared first; true when
    // the query did not fail, even when it found no polygon (a_ruRef 0).
    // a_pv3Nearest (optional) gets the nearest point when one was found.
    // A centre or half extents that are not finite, or half extents below
    // 0, are refused (false) before Detour.
    bool FindNearestPoly(const oCVec3& a_v3Centre, const oCVec3& a_v3HalfExtents, std::uint32_t& a_ruRef,
                         oCVec3* a_pv3Nearest) const;
    // The closest point on the polygon nearest to the point (half extents 1
    // m); false, a_rv3Out untouched, when no polygon is found.
    bool SnapToMesh(const oCVec3& a_v3Point, oCVec3& a_rv3Out) const;
    // The area code of the polygon as a flag set; false for a reference
    // Detour refuses.
    bool GetPolyArea(std::uint32_t a_uRef, oCDetourFlagSet& a_rFlags) const;

    // The path requests using this mesh (not owned; oCDetourRequest::Attach
    // and Detach keep the list). Joining points the request here, leaving
    // clears its mesh. DetachRequests takes every request off as its Detach
    // would (no mesh, no points, NotAvailable): when the mesh leaves its
    // world and when it goes.
    void AttachRequest(oCDetourRequest* a_pRequest);
    void DetachRequest(oCDetourRequest* a_pRequest);
    void DetachRequests();
    bool HoldsRequest(const oCDetourRequest* a_pRequest) const;
    const oCTVector<oCDetourRequest*>& GetRequests() const { return m_vpRequests; }
    // Tells every request that its answer may no longer hold (its polygons'
    // flags changed).
    void InvalidateRequests();

    // Off-mesh links (not owned). AddLink refuses (false) a link already in
    // a mesh or a 257th one; it gives the link this mesh and the next id.
    // RemoveLink takes it out and clears its mesh and id. Both finish the
    // world's running pass first: its builds read the links.
    static constexpr std::uint32_t MaxLinks = 256;
    bool AddLink(oCDetourOffMeshLink* a_pLink);
    void RemoveLink(oCDetourOffMeshLink* a_pLink);
    const oCTVector<oCDetourOffMeshLink*>& GetLinks() const { return m_vpLinks; }
    // Every link's connection, in list order, for a tile build.
    void FillOffMeshConnections(oSDetourOffMeshConnections& a_rConnections) const;
    // True when both ends of the link lie on a tile of the grid.
    bool IsInsideMeshGrid(const oCDetourOffMeshLink& a_rLink) const;
    // The tile cell of a world point on the Detour mesh (floor of the offset
    // from its origin over the tile size); false without a Detour mesh or
    // for a point too far to have a cell.
    bool GetTileCellOf(const oCVec3& a_v3Point, std::int32_t& a_riX, std::int32_t& a_riZ) const;
    // Detour's tile (layer 0) at grid cell (x, z): null without a Detour
    // mesh or when no tile of that cell is added.
    const dtMeshTile* GetDetourTileAt(std::int32_t a_iX, std::int32_t a_iZ) const
    {
        return m_pNavMesh ? m_pNavMesh->getTileAt(a_iX, a_iZ, 0) : nullptr;
    }

    // The polygons an application selects: those Detour finds in the box
    // (grown by two cells with contained-only, by the walkable radius with
    // expand, both on every side), all of them; with contained-only only
    // those whose every vertex lies in the grown box. False when the query
    // cannot be made.
    bool CollectPolysInBox(const oCBox3& a_rBox, const oSDetourFlagApplyParams& a_rParams,
                           oCTVector<std::uint32_t>& a_rvuRefs) const;
    // The same for a box in the frame a_rTransform places: from the polygon
    // nearest the box centre, the polygons the box's footprint touches;
    // contained-only tests the vertices in the box's frame. False without a
    // start polygon.
    bool CollectPolysInOrientedBox(const oCMatrix4& a_rTransform, const oCBox3& a_rLocalBox,
                                   const oSDetourFlagApplyParams& a_rParams,
                                   oCTVector<std::uint32_t>& a_rvuRefs) const;
    // Each polygon's area and flags become (old & ~mask) | (value & mask)
    // (the area keeps six bits); polygons whose area cannot be read are
    // skipped.
    void WritePolyFlags(const oCTVector<std::uint32_t>& a_rvuRefs, const oSDetourFlagApplyParams& a_rParams);

    // --- debug drawing, through the kernel's debug drawer (main thread)
    // Nothing without a Detour mesh. A dirty mesh clears the switch and
    // rebuilds its debug mesh first; nothing when that mesh is empty or the
    // tiles with data hold no vertex. Then DebugUtils draws the Detour mesh
    // with the debug-draw flags through an adapter raised by the debug-draw
    // value (polygons coloured by their navigation flags, half transparent),
    // and each tile's off-mesh connections as lines in the colour of their
    // flag byte.
    void DebugDraw(oIDebugDrawer& a_rDrawer);
    // The cached mesh of the detail triangles of every ground polygon of
    // every tile with data, three vertices each, in greens a little lighter
    // for each of five detail triangles in turn.
    void BuildDebugMesh();
    const oSTriangleMesh* GetDebugMesh() const { return m_pDebugMesh.get(); }
    // Every leaf of every tile's bounding-volume tree as a magenta box.
    void DrawBVTrees(oIDebugDrawer& a_rDrawer) const;
    // The polygons the box touches (at most 1000), each drawn filled by
    // DrawPoly, the j-th in red and blue j x 42.5 / 255 (at most 1), green
    // 0. False when the query cannot be made.
    bool DrawPolysInBox(const oCBox3& a_rBox, oIDebugDrawer& a_rDrawer) const;
    // One polygon: its vertices raised by twice the debug-draw value, a
    // small box at each, the box of them all when asked, then the polygon
    // itself. Nothing for a reference Detour refuses.
    void DrawPoly(std::uint32_t a_uRef, oIDebugDrawer& a_rDrawer, float a_fWidth, bool a_bFilled,
                  const oCColor& a_cColor, bool a_bDrawBounds) const;
    // The bounds of the tiles of the point's cell and its eight neighbours
    // that the Detour mesh holds, appended; nothing without a Detour mesh.
    void CollectTileBoundsAround(const oCVec3& a_v3Point, oCTVector<oCBox3>& a_rvOut) const;
    // The point clamped into the tile's box and quantised from the tile's
    // minimum by its inverse cell size (its bounding-volume units).
    static void QuantisePointInTile(const dtMeshTile& a_rTile, const oCVec3& a_v3Point,
                                    std::uint16_t (&a_rau16Out)[3]);

    dtNavMesh* GetDetourMesh() const { return m_pNavMesh; }
    // Frees the Detour mesh at once: every added tile of the grid forgets
    // its place (ForgetNavMeshPlace) instead of being removed one by one,
    // which would unlink each from its neighbours first. For a mesh that
    // leaves its world with all its tiles; the world's running pass must be
    // finished and no request may use the mesh's query any more.
    void ReleaseDetourMesh();
    dtNavMeshQuery& GetQuery() { return m_oQuery; }
    oCDetourNavMeshConfig& GetConfig() { return m_oConfig; }
    const oCDetourNavMeshConfig& GetConfig() const { return m_oConfig; }
    oCBox3 GetWorldBounds() const;
    const oCBox3& GetLocalBounds() const { return m_b3LocalBounds; }
    std::int32_t GetTileSize() const { return m_oConfig.GetRecastConfig().tileSize; }
    float GetTileWidth() const { return static_cast<float>(GetTileSize()) * m_oConfig.GetProbeCellWidth(); }
    std::int32_t GetTilesX() const { return m_iTilesX; }
    std::int32_t GetTilesZ() const { return m_iTilesZ; }
    std::int32_t GetMaxTiles() const { return m_iMaxTiles; }
    std::int32_t GetMaxPolysPerTile() const { return m_iMaxPolysPerTile; }
    std::int32_t GetTilesAdded() const { return m_iTilesAdded; }
    std::int32_t GetTilesWithData() const { return m_iTilesWithData; }
    std::uint32_t GetBuildStamp() const { return m_uBuildStamp; }
    bool IsReady() const { return m_bReady; }
    bool IsGridValid() const { return m_bGridValid; }
    bool IsDirty() const { return m_bDirty; }
    void MarkDirty() { m_bDirty = true; }
    void ClearDirty() { m_bDirty = false; }
    void IncrementTilesWithData() { ++m_iTilesWithData; m_bDirty = true; }
    void DecrementTilesWithData() { --m_iTilesWithData; m_bDirty = true; }
    void IncrementTilesAdded() { ++m_iTilesAdded; m_bDirty = true; }
    void DecrementTilesAdded() { --m_iTilesAdded; m_bDirty = true; }
    oIDetourMeshHost* GetHost() const { return m_pHost; }
    // Ends with the mesh: for code that calls out of it (the world's triangle
    // builder, the rebuilt callback).
    const oCLifeAnchor& GetLife() const { return m_oLife; }
    void SetHost(oIDetourMeshHost* a_pHost) { m_pHost = a_pHost; }
    const oCVec3& GetPosition() const { return m_v3Position; }
    using oFnRebuilt = void (*)(oCDetourNavMeshByTiles& a_rMesh, void* a_pUser);
    void SetRebuiltCallback(oFnRebuilt a_pfnRebuilt, void* a_pUser)
    {
        m_pfnRebuilt = a_pfnRebuilt;
        m_pRebuiltUser = a_pUser;
    }

    bool m_bUseCollision = true;
    std::int32_t m_iReservedWord = 0;
    bool m_bOption1 = true;
    bool m_bOption2 = false;
    float m_fOptionValue = 0.01f;
    bool m_bOption3 = true;
    bool m_abOptions4To7[4] = {false, false, false, false};
    std::uint8_t m_u8DebugDrawFlags = 0;
    float m_fDebugDrawValue = 0.1f;
    bool m_bRebuildEnabled = false;
    std::uint32_t m_uSavedWord = 0;
    bool m_bEnabled = false;
    bool m_bEnabledAtStart = true;

private:
    bool MakeDetourMesh();
    void FreeDetourMesh();
    void UpdateWorldBounds();

    dtNavMesh* m_pNavMesh = nullptr;
    dtNavMeshQuery m_oQuery;
    std::int32_t m_iMaxPolysPerTile = 0;
    std::int32_t m_iMaxTiles = 0;
    std::int32_t m_iTilesX = 0;
    std::int32_t m_iTilesZ = 0;
    bool m_bDirty = false;
    bool m_bGridValid = false;
    oCBox3 m_b3WorldBounds = oCBox3::Empty();
    oCBox3 m_b3LocalBounds = oCBox3(oCVec3(-1, -1, -1), oCVec3(1, 1, 1));
    oCDetourNavMeshConfig m_oConfig;
    oCTVector<oCDetourMeshTile*> m_vpTiles;
    oCTVector<oCDetourMeshTile*> m_vpOwnedTiles;
    oCTVector<oCDetourOffMeshLink*> m_vpLinks;
    oCTVector<oCDetourRequest*> m_vpRequests;
    std::uint32_t m_uNextLinkId = 0;
    std::uint32_t m_uBuildStamp = 0;
    std::int32_t m_iTilesWithData = 0;
    std::int32_t m_iTilesAdded = 0;
    bool m_bReady = false;
    oCVec3 m_v3Position = oCVec3(0, 0, 0);
    oIDetourMeshHost* m_pHost = nullptr;
    oFnRebuilt m_pfnRebuilt = nullptr;
    void* m_pRebuiltUser = nullptr;
    std::unique_ptr<oSTriangleMesh> m_pDebugMesh;
    oCLifeAnchor m_oLife;
};
