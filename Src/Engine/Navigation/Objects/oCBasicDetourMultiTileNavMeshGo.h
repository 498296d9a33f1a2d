#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCVec3.h"
#include "Engine/World/GameObjects/oCGameObject.h"

#include <cstdint>

class oCDetourMeshTile;
class oCDetourNavMeshByTiles;

// A tiled navigation mesh stored with all its tiles: a grid of columns x
// rows tiles, the tile of column i and row j at element i + j x columns.
// Registration adds the mesh to the scene's world at the origin and every
// tile with data to the mesh; unregistration takes them back. Each tile is
// its own allocation, owned by the object: the mesh's grid slots point at
// them, so they never move while registered, and no two objects ever share
// a tile or its data block.
class oCBasicDetourMultiTileNavMeshGo : public oCGameObject
{
    oMETA_CLASS_DECLARE(oCBasicDetourMultiTileNavMeshGo);

public:
    static constexpr std::uint32_t ClassId = 0x0DA14E29;

    oMETA_CLASS_VIRTUALS()
    // "Detour MultiTile NavMesh", category "Detour"; nothing reflected.
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCBasicDetourMultiTileNavMeshGo();
    oCBasicDetourMultiTileNavMeshGo(const oCBasicDetourMultiTileNavMeshGo&) = delete;
    oCBasicDetourMultiTileNavMeshGo& operator=(const oCBasicDetourMultiTileNavMeshGo&) = delete;
    ~oCBasicDetourMultiTileNavMeshGo() override;

    // The game object's part, the mesh as an owned reference, the offset,
    // the column and row counts, the tiles (a container of embedded
    // objects). Reading replaces mesh and tiles; a grid whose tile count
    // differs from columns x rows fails the load. Tiles stored by a tile
    // class older than 9 held no box: those with data get theirs from
    // their cell.
    bool Serialize(oISerializer& a_rSerializer) override;

    void GameRegister() override;
    void GameUnregister() override;
    // The base check, then one entry (severity 2) at the first tile whose
    // box leaves the mesh's world bounds by more than 0.01.
    void CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport) override;
    // The mesh's world bounds.
    void GetBounds(oCBox3& a_rOut) const override;
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions) override;

    // A grid of a_uColumns x a_uRows new tiles, each given its cell; false
    // (nothing changed) while registered or when the count overflows.
    bool SetGrid(std::uint32_t a_uColumns, std::uint32_t a_uRows);
    oCDetourMeshTile* GetTile(std::uint32_t a_uColumn, std::uint32_t a_uRow) const;
    std::uint32_t GetColumns() const { return m_uColumns; }
    std::uint32_t GetRows() const { return m_uRows; }
    oCDetourNavMeshByTiles* GetNavMesh() const { return m_pNavMesh; }
    bool IsInWorld() const { return m_bInWorld; }

    oCVec3 m_v3Offset = oCVec3(0, 0, 0);

private:
    void DestroyTiles();
    // Every tile leaves the mesh (oDetachDetourTile), then the mesh its world.
    void LeaveWorld();

    oCDetourNavMeshByTiles* m_pNavMesh = nullptr;
    oCTVector<oCDetourMeshTile*> m_vpTiles;
    std::uint32_t m_uColumns = 0;
    std::uint32_t m_uRows = 0;
    bool m_bInWorld = false;
};
