#pragma once

#include "Common/Files/oISerializable.h"

#include <recastnavigation/DetourNavMesh.h>

#include <cstdint>

// A Detour mesh saved as its raw tile blocks, for meshes built in one piece:
// the first stored tile makes the mesh (Detour sizes it from that tile), the
// others are added to it. Main thread only.
class oCDetourNavMesh : public oISerializable
{
    oMETA_CLASS_DECLARE(oCDetourNavMesh);

public:
    static constexpr std::uint32_t ClassId = 0x015FA33D;
    static constexpr std::uint16_t VersionMinor = 1;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCDetourNavMesh();
    oCDetourNavMesh(const oCDetourNavMesh&) = delete;
    oCDetourNavMesh& operator=(const oCDetourNavMesh&) = delete;
    ~oCDetourNavMesh() override;

    // Makes the mesh anew from one checked tile block (taken over, freed by
    // Detour); false, the block freed and the mesh empty, when it is refused.
    bool InitFromTile(unsigned char* a_pData, std::int32_t a_iSize);

    // Writing: the mesh's tile slots as a count, then per slot its data size
    // and, when positive, the block ("pTileDtataSize"). Reading makes the
    // mesh anew: every block must be whole and pass oCheckDetourTileData, and
    // a stored block after an empty first slot fails the load (only the
    // first block can make the mesh). Both dirty switches are set.
    bool Serialize(oISerializer& a_rSerializer) override;

    dtNavMesh* GetDetourMesh() const { return m_pNavMesh; }
    bool IsDirty() const { return m_bDirty; }

    float m_afBounds[6] = {0, 0, 0, 0, 0, 0};
    std::uint32_t m_uWord = 0;

private:
    void ResetMesh();

    dtNavMesh* m_pNavMesh = nullptr;
    bool m_bDirty = true;
    bool m_bSecondDirty = true;
};
