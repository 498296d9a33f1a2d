#pragma once

#include "Engine/Navigation/oDetourBuildTileData.h"
#include "Engine/Navigation/oSDetourTileSources.h"
#include "Engine/Scheduling/oITaskSet.h"

#include "Common/Kernel/Containers/oCTVector.h"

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

    // Builds the tiles a_uBegin to a_uEnd - 1 whose sources hold a mesh.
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
    oCTVector<oCDetourMeshTile*> m_vpTiles;
    // The records are not copyable: each sits on the heap.
    std::vector<std::unique_ptr<oSDetourTileSources>> m_vpSources;
    std::vector<oSDetourTileData> m_vResults;
};
