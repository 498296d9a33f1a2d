#pragma once

#include "Engine/Navigation/oCDetourFlagSet.h"

#include "Common/Files/oISerializable.h"
#include "Kernel/Math/oCVec3.h"

#include <cstdint>

class oCDetourNavMeshByTiles;

// A Detour off-mesh connection of one tiled mesh: two world points joined
// where no polygon joins them. The mesh keeps its links in a list (at most
// 256), hands all of them to every tile build, and gives each a running
// identifier that becomes the connection's user id. A closed link gives its
// connection no flags. The link's owner (a component) removes it from its
// mesh before destroying it; a mesh that goes first closes and detaches its
// links. Main thread only.
class oCDetourOffMeshLink : public oISerializable
{
    oMETA_CLASS_DECLARE(oCDetourOffMeshLink);

public:
    static constexpr std::uint32_t ClassId = 0x015FA1CB;
    static constexpr std::uint16_t VersionMinor = 6;
    static constexpr std::uint32_t NoId = 0xFFFFFFFF;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCDetourOffMeshLink() = default;
    oCDetourOffMeshLink(const oCDetourOffMeshLink&) = delete;
    oCDetourOffMeshLink& operator=(const oCDetourOffMeshLink&) = delete;
    ~oCDetourOffMeshLink() override = default;

    // The radius its connection gets: m_fRadius when asked for or without a
    // mesh, else the mesh's walkable radius.
    float GetEffectiveRadius() const;
    // The flags of its connection: m_oFlags while open, 0 when closed.
    oCDetourFlagSet GetConnectionFlags() const { return m_bOpen ? m_oFlags : oCDetourFlagSet(0); }
    // Writes the connection flags into the flags word of every stored
    // connection polygon whose start lies within 0.1 of this start (or whose
    // end within 0.1 of this end), in the tiles around the start; the area
    // codes stay. Nothing for a link in no mesh.
    void UpdateConnectionFlags() const;

    const oCVec3& GetStartWorldPosition() const { return m_v3Start; }
    void Ui_SetStartPosition(const oCVec3& a_v3Point) { m_v3Start = a_v3Point; }
    const oCVec3& GetEndWorldPosition() const { return m_v3End; }
    void Ui_SetEndPosition(const oCVec3& a_v3Point) { m_v3End = a_v3Point; }

    // Version 6: start, end, radius, use-radius, bidirectional, flags; older
    // layouts read as their version says. Open, id and mesh are not stored.
    bool Serialize(oISerializer& a_rSerializer) override;

    oCVec3 m_v3Start = oCVec3(0, 0, -1);
    oCVec3 m_v3End = oCVec3(0, 0, 1);
    float m_fRadius = 0.5f;
    bool m_bUseRadius = false;
    bool m_bBidirectional = true;
    bool m_bOpen = true;
    std::uint32_t m_uId = NoId;
    oCDetourFlagSet m_oFlags;
    oCDetourNavMeshByTiles* m_pNavMesh = nullptr;
};

class oIDebugDrawer;

// The link as its mesh shows it: circles of its radius at both ends and the
// line between them, raised above the mesh's drawing; the line is green in
// the mesh, magenta inside its grid but out of it, red outside the grid.
void oDrawDetourOffMeshLink(oIDebugDrawer& a_rDrawer, const oCDetourOffMeshLink& a_rLink,
                            const oCDetourNavMeshByTiles& a_rMesh);
