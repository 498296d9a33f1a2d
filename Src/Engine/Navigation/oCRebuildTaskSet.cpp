/*
 * Rebuilds a batch of navigation mesh tiles in two stages: workers turn gathered sources into tile
 * data, then the results are handed to the meshes. The tile list, taken flags, sources and results
 * are parallel arrays sharing one index. Between Execute and Commit the set owns the built blocks,
 * and whatever is not handed over is freed with it.
 */
#include "Engine/Navigation/oCRebuildTaskSet.h"

#include "Engine/Navigation/oCDetourMeshTile.h"
#include "Engine/Navigation/oCDetourNavMeshByTiles.h"

#include <recastnavigation/DetourAlloc.h>

oCRebuildTaskSet::oCRebuildTaskSet(const oCTVector<oCDetourMeshTile*>& a_rvpTiles)
    : oITaskSet(a_rvpTiles.Count()), m_vpTiles(a_rvpTiles),
      m_pbTaken(std::make_unique<std::atomic<bool>[]>(a_rvpTiles.Count())), m_vResults(a_rvpTiles.Count())
{
    // No other thread can hold the set during construction, so relaxed order is enough.
    for (std::uint32_t i = 0; i < a_rvpTiles.Count(); ++i)
        m_pbTaken[i].store(false, std::memory_order_relaxed);
    m_vpSources.reserve(a_rvpTiles.Count());
    for (std::uint32_t i = 0; i < a_rvpTiles.Count(); ++i)
        m_vpSources.push_back(std::make_unique<oSDetourTileSources>());
}

oCRebuildTaskSet::~oCRebuildTaskSet()
{
    FreeResults();
}

void oCRebuildTaskSet::Execute(std::uint32_t a_uBegin, std::uint32_t a_uEnd, std::int32_t)
{
    const std::uint32_t uCount = m_vpTiles.Count();
    // With eight tiles, the chunk 0 to 4 builds 0 to 3, then tries 7, 6, 5 and 4.
    for (std::uint32_t i = a_uBegin; i < a_uEnd && i < uCount; ++i)
        if (Take(i))
            Build(i);
    // The chunks not started yet were pushed last and run first: their
    // tiles are at the end of the range.
    for (std::uint32_t i = uCount; i-- > 0;)
        if (Take(i))
            Build(i);
}

void oCRebuildTaskSet::Build(std::uint32_t i)
{
    oCDetourMeshTile* pTile = m_vpTiles[i];
    oCDetourNavMeshByTiles* pMesh = pTile ? pTile->GetOwner() : nullptr;
    // The result slot stays empty, and Commit passes that on as a tile without data.
    if (!pMesh || m_vpSources[i]->m_vEntries.Count() == 0)
        return;
    const oCBox3 b3Tile = pTile->Bounds(*pMesh);
    const float afMin[3] = {b3Tile.m_v3Min.m_fX, b3Tile.m_v3Min.m_fY, b3Tile.m_v3Min.m_fZ};
    const float afMax[3] = {b3Tile.m_v3Max.m_fX, b3Tile.m_v3Max.m_fY, b3Tile.m_v3Max.m_fZ};
    // Large (the off-mesh arrays): on the heap, not on a worker's stack.
    auto pParams = std::make_unique<oSDetourTileBuildParams>();
    pTile->GetTileCoordinates(pParams->m_iTileX, pParams->m_iTileY);
    // The parameters keep pointers to these local arrays, which outlive the build call below.
    pParams->m_pfTileMin = afMin;
    pParams->m_pfTileMax = afMax;
    pMesh->FillOffMeshConnections(pParams->m_oOffMesh);
    m_vResults[i] = oDetourBuildTileData(pMesh->GetConfig(), *pParams, *m_vpSources[i]);
}

void oCRebuildTaskSet::Commit()
{
    for (std::uint32_t i = 0; i < m_vpTiles.Count(); ++i)
    {
        oCDetourMeshTile* pTile = m_vpTiles[i];
        oSDetourTileData& rResult = m_vResults[i];
        oCDetourNavMeshByTiles* pMesh = pTile ? pTile->GetOwner() : nullptr;
        if (!pMesh)
        {
            if (rResult.m_pData)
                dtFree(rResult.m_pData);
            rResult = oSDetourTileData();
            continue;
        }
        pTile->CommitBuiltData(*pMesh, rResult.m_pData, rResult.m_iDataSize);
        // The block now belongs to the tile, so the slot is emptied without freeing it.
        rResult = oSDetourTileData();
        pMesh->MarkDirty();
    }
    m_vpTiles.Clear();
}

void oCRebuildTaskSet::FreeResults()
{
    for (std::uint32_t i = 0; i < m_vpTiles.Count() && i < m_vResults.size(); ++i)
    {
        // Detour allocated the block, so its own dtFree must release it.
        if (m_vResults[i].m_pData)
            dtFree(m_vResults[i].m_pData);
        m_vResults[i] = oSDetourTileData();
    }
    m_vpTiles.Clear();
}
