/*
 * Holds a Detour mesh and saves or loads it as a list of tile blocks. Serialize writes one entry
 * per tile slot; a read starts from a fresh mesh, gives the first block to InitFromTile and later
 * ones to addTile. Blocks are handed over with DT_TILE_FREE_DATA, so Detour frees an accepted one,
 * while a refused one must be freed here. A failure among the blocks leaves an empty mesh, not a
 * partial one.
 */
#include "Engine/Navigation/oCDetourNavMesh.h"

#include "Engine/Navigation/oDetourTileData.h"

#include "Kernel/Serialize/oISerializer.h"

#include <recastnavigation/DetourAlloc.h>

oMETA_CLASS_DEFINE_CONCRETE(oCDetourNavMesh, oCDetourNavMesh::ClassId, oISerializable, oEMetaRoute::Virtual)

void oCDetourNavMesh::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetVersion(1, VersionMinor);
}

oCDetourNavMesh::oCDetourNavMesh() : m_pNavMesh(dtAllocNavMesh()) {}

oCDetourNavMesh::~oCDetourNavMesh()
{
    if (m_pNavMesh)
        dtFreeNavMesh(m_pNavMesh);
}

// Leaves a mesh that is allocated but not initialised, which Serialize writes as zero slots. The
// allocation may give null, so users test the pointer, and one taken earlier from GetDetourMesh is
// stale afterwards.
void oCDetourNavMesh::ResetMesh()
{
    if (m_pNavMesh)
        dtFreeNavMesh(m_pNavMesh);
    m_pNavMesh = dtAllocNavMesh();
}

bool oCDetourNavMesh::InitFromTile(unsigned char* a_pData, std::int32_t a_iSize)
{
    ResetMesh();
    m_bDirty = m_bSecondDirty = true;
    if (!m_pNavMesh || !oCheckDetourTileData(a_pData, a_iSize) ||
        dtStatusFailed(m_pNavMesh->init(a_pData, a_iSize, DT_TILE_FREE_DATA)))
    {
        if (a_pData)
            dtFree(a_pData);
        // init may have sized the mesh before it refused the tile, so a new one takes its place.
        ResetMesh();
        return false;
    }
    return true;
}

namespace
{
// One stored block: its size checked against what the file still holds
// before a byte is claimed, then read whole. Null with 0 for an empty slot;
// false for a bad size or a cut block.
bool NavMeshReadBlock(oISerializer& a_rSerializer, unsigned char*& a_rpData, std::int32_t& a_riSize)
{
    a_rpData = nullptr;
    if (!a_rSerializer.SerializeInt32(&a_riSize, nullptr))
        return false;
    // Zero or less stands for a slot without a tile; no block bytes are read for it.
    if (a_riSize <= 0)
        return true;
    if (std::uint64_t(a_riSize) > a_rSerializer.GetBytesLeft())
        return false;
    unsigned char* pData = oAllocDetourTileData(static_cast<std::uint32_t>(a_riSize));
    if (!pData)
        return false;
    if (!a_rSerializer.SerializeBytes(pData, static_cast<std::uint32_t>(a_riSize), "pTileDtataSize") ||
        a_rSerializer.GetByteBlockRead() != static_cast<std::uint32_t>(a_riSize))
    {
        dtFree(pData);
        return false;
    }
    a_rpData = pData;
    return true;
}
} // namespace

bool oCDetourNavMesh::Serialize(oISerializer& a_rSerializer)
{
    if (a_rSerializer.IsWriting())
    {
        const dtNavMesh* pMesh = m_pNavMesh;
        std::int32_t iCount = pMesh && pMesh->getParams()->maxTiles > 0 ? pMesh->getMaxTiles() : 0;
        if (!a_rSerializer.SerializeInt32(&iCount, nullptr))
            return false;
        for (std::int32_t i = 0; i < iCount; ++i)
        {
            const dtMeshTile* pTile = pMesh->getTile(i);
            // A slot without a tile is written as size 0, which keeps the later tiles at their
            // slot index in the file.
            std::int32_t iSize = pTile && pTile->header ? pTile->dataSize : 0;
            if (!a_rSerializer.SerializeInt32(&iSize, nullptr))
                return false;
            if (iSize > 0 && !a_rSerializer.SerializeBytes(pTile->data, static_cast<std::uint32_t>(iSize),
                                                           "pTileDtataSize"))
                return false;
        }
        return true;
    }
    if (a_rSerializer.GetClassVersion(ClassId).m_uMinor == 0)
    {
        bool bUnused = false;
        if (!a_rSerializer.SerializeBool(&bUnused, nullptr))
            return false;
    }
    ResetMesh();
    m_bDirty = m_bSecondDirty = true;
    std::int32_t iCount = 0;
    // Every slot takes at least its four-byte size.
    if (!a_rSerializer.SerializeInt32(&iCount, nullptr) || iCount < 0 ||
        std::uint64_t(iCount) > a_rSerializer.GetBytesLeft() / 4)
        return false;
    bool bInitialised = false;
    for (std::int32_t i = 0; i < iCount; ++i)
    {
        unsigned char* pData = nullptr;
        std::int32_t iSize = 0;
        if (!NavMeshReadBlock(a_rSerializer, pData, iSize))
        {
            ResetMesh();
            return false;
        }
        if (!pData)
            continue;
        if (i == 0)
        {
            // InitFromTile frees a block it refuses.
            bInitialised = InitFromTile(pData, iSize);
            if (!bInitialised)
                return false;
            continue;
        }
        // Only the first slot can make the mesh: a block after an empty
        // first slot has nothing to join.
        if (!bInitialised || !oCheckDetourTileData(pData, iSize, m_pNavMesh->getParams()->maxPolys) ||
            dtStatusFailed(m_pNavMesh->addTile(pData, iSize, DT_TILE_FREE_DATA, 0, nullptr)))
        {
            // A failed addTile has not taken the block over, so it is still ours to free.
            dtFree(pData);
            ResetMesh();
            return false;
        }
    }
    return true;
}
