#pragma once

#include "Engine/Navigation/Objects/oCBasicDetourNavMeshByTilesGo.h"
#include "Engine/Navigation/oCDetourMeshTile.h"
#include "Engine/World/GameObjects/Periphery/oCPosRotGo.h"
#include "Engine/World/GameObjects/Pointers/oCTGoPtr.h"

#include <cstdint>

// Takes a tile out of its owner: the owner's world finishes its running
// pass and forgets the tile, an added tile leaves the Detour mesh (keeping
// its data), the first grid slot holding it is cleared and the tile has no
// owner any more. Nothing for a tile without owner.
void oDetachDetourTile(oCDetourMeshTile& a_rTile);

// One tile of a tiled navigation mesh placed as its own object: it points
// at the tiled-mesh object whose mesh receives it. The tile takes its grid
// slot at GameRegister and adds its data at OnPostGameRegister, so the
// mesh object must be resolvable by then; it leaves at GameUnregister.
class oCBasicDetourMeshTileGo : public oCPosRotGo
{
    oMETA_CLASS_DECLARE(oCBasicDetourMeshTileGo);

public:
    static constexpr std::uint32_t ClassId = 0x0DBC43C8;
    static constexpr std::uint16_t VersionMinor = 2;

    oMETA_CLASS_VIRTUALS()
    // "Detour tile", category "Detour", version 2; nothing reflected.
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCBasicDetourMeshTileGo() : m_oNavMeshGo(this) {}
    oCBasicDetourMeshTileGo(const oCBasicDetourMeshTileGo&) = delete;
    oCBasicDetourMeshTileGo& operator=(const oCBasicDetourMeshTileGo&) = delete;
    ~oCBasicDetourMeshTileGo() override;

    // The placed object's part, the mesh object's pointer, the tile.
    bool Serialize(oISerializer& a_rSerializer) override;

    // "{0} Tile {1}.{2}  v{3}": the mesh object's name, the tile's column,
    // row and build stamp; nothing while the pointer is unresolved.
    void AppendLabel(oCTString<char>& a_rOut) const override;
    // The base, the pointer linked; a resolved pointer gives the tile its
    // owner (the mesh object's mesh) and grid slot.
    void GameRegister() override;
    // The base; a resolved pointer adds the tile's data to the mesh. An
    // unresolved pointer with a path prints "MESH Not found" on the
    // console.
    void OnPostGameRegister() override;
    // The base's checks; a pointer with a path that does not resolve gives
    // an entry of severity 1 with the "MESH Not found" text.
    void CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport) override;
    // The base; the tile leaves its mesh (oDetachDetourTile), the pointer is
    // unlinked and the object's name emptied.
    void GameUnregister() override;
    // The box of the tile's cell on the mesh; empty while unresolved.
    void GetBounds(oCBox3& a_rOut) const override;
    void DebugDraw(oIDebugDrawer& /*a_rDrawer*/, const oSDebugDrawContext& /*a_rOptions*/) override {}

    // The diagnostic OnPostGameRegister composes for an unresolved pointer.
    static oCString MeshNotFoundText(const oCString& a_rsPath);

    oCDetourMeshTile m_oTile;
    oCTGoPtrImpl<oCBasicDetourNavMeshByTilesGo> m_oNavMeshGo;
};
