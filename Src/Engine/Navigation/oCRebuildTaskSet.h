#pragma once

#include "Engine/Navigation/oDetourBuildTileData.h"
#include "Engine/Navigation/oSDetourTileSources.h"
#include "Engine/Scheduling/oITaskSet.h"

#include "Kernel/Containers/oCTVector.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class oCDetourMeshTile;

// One rebuild pass of a world: the queued tiles, their sources (gathered on
// the main thread before any Execute) and one result slot per tile.
// Execute runs on scheduler workers for disjoint ranges and reads only the
// tiles' meshes (configuration, grid) and the sources; the meshes must not
// change until the pass is complete, which the world ensures by finishing a
// pass before a mesh changes. Commit and destruction on the main thread,
// once the pass is complete.
class oCRebuildTaskSet : public oITaskSet
{
public:
    // A pass over a copy of the tiles, with an empty source record and an
    // empty result for each.
    explicit oCRebuildTaskSet(const oCTVector<oCDetourMeshTile*>& a_rvpTiles);
    // Frees the results not committed.
    ~oCRebuildTaskSet() override;

    // Builds the tiles a_uBegin to a_uEnd - 1 whose sources hold a mesh,
    // then, from the end, every tile no other chunk has taken yet: the
    // scheduler's chunks are several tiles long, and a thread done with its
    // own goes on one tile at a time with those of chunks not started,
    // instead of waiting for the longest chunk. Each tile is built once.
    void Execute(std::uint32_t a_uBegin, std::uint32_t a_uEnd, std::int32_t a_iThreadIndex) override;
    // Each tile in order: a tile without an owner (detached meanwhile) drops
    // its result; otherwise its old block leaves the Detour mesh and is
    // freed, and the result (when any) becomes its data and is added. The
    // tile list is emptied: nothing is committed twice.
    void Commit();
    // Frees every result still held and empties the tile list.
    void FreeResults();

    std::uint32_t GetTileCount() const { return m_vpTiles.Count(); }
    oCDetourMeshTile* GetTile(std::uint32_t a_uIndex) const { return m_vpTiles[a_uIndex]; }
    oSDetourTileSources& GetSources(std::uint32_t a_uIndex) { return *m_vpSources[a_uIndex]; }
    const oSDetourTileData& GetResult(std::uint32_t a_uIndex) const { return m_vResults[a_uIndex]; }

private:
    // True for the tile a chunk has taken (the first to set it builds it).
    bool Take(std::uint32_t a_uIndex) { return !m_pbTaken[a_uIndex].exchange(true, std::memory_order_relaxed); }
    void Build(std::uint32_t a_uIndex);

    oCTVector<oCDetourMeshTile*> m_vpTiles;
    std::unique_ptr<std::atomic<bool>[]> m_pbTaken;
    // The records are not copyable: each sits on the heap.
    std::vector<std::unique_ptr<oSDetourTileSources>> m_vpSources;
    std::vector<oSDetourTileData> m_vResults;
};
