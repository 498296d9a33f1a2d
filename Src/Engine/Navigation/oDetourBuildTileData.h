#pragma once

#include <recastnavigation/Recast.h>

#include <cstdint>

class oCDetourNavMeshConfig;
class oCDetourOffMeshLink;
struct oSDetourTileSources;

// Off-mesh connections handed to every tile build, laid out as Detour's
// creation parameters take them; Detour keeps those that start in the tile.
struct oSDetourOffMeshConnections
{
    static constexpr std::int32_t Capacity = 256;
    float m_afVerts[Capacity * 6];
    float m_afRadii[Capacity];
    std::uint8_t m_au8Directions[Capacity];
    std::uint8_t m_au8Areas[Capacity];
    std::uint16_t m_au16Flags[Capacity];
    std::uint32_t m_au32UserIds[Capacity];
    std::int32_t m_iCount = 0;

    void Clear() { m_iCount = 0; }
    // Appends the link's connection: its points, effective radius,
    // direction, its connection flags as area and flags, its id. False
    // (nothing added) when full or when a point or the radius is not a
    // finite value within +/- 1e7.
    bool Add(const oCDetourOffMeshLink& a_rLink);
};

// Where a tile lies: its grid cell (y is the row along world z) and world
// box.
struct oSDetourTileBuildParams
{
    std::int32_t m_iTileX = 0;
    std::int32_t m_iTileY = 0;
    const float* m_pfTileMin = nullptr;
    const float* m_pfTileMax = nullptr;
    oSDetourOffMeshConnections m_oOffMesh;
};

// A built Detour tile block (from dtAlloc, freed with dtFree by whoever
// holds it); null with 0 when nothing was built.
struct oSDetourTileData
{
    std::int32_t m_iDataSize = 0;
    unsigned char* m_pData = nullptr;
};

// Recast's build context without logs or timers: every message is dropped,
// every accumulated time is -1.
class oCDetourContext : public rcContext
{
public:
    oCDetourContext() : rcContext(false) {}

protected:
    void doResetLog() override {}
    void doLog(const rcLogCategory, const char*, const int) override {}
    void doResetTimers() override {}
    void doStartTimer(const rcTimerLabel) override {}
    void doStopTimer(const rcTimerLabel) override {}
    int doGetAccumulatedTime(const rcTimerLabel) const override { return -1; }
};

// The widest tile, border included, that a build voxelises (cells per side):
// a larger stored tile size is refused rather than allocated.
constexpr std::int32_t oDetourMaxTileBuildCells = 4096;

// Voxelises the sources' meshes (each through its transform, its walkable
// triangles given its area) over the tile box widened by the border, runs
// Recast's pipeline with the configuration (filters, erosion by the walkable
// radius, monotone regions, contours, polygons, detail) and makes the Detour
// tile, polygon flags = areas. Touches no shared state: several builds may
// run at once on other threads. Every Recast intermediate is freed inside;
// the result is empty when no polygon came out, when a Recast step failed,
// or when the configuration is unusable or the tile wider than
// oDetourMaxTileBuildCells. Triangles with an index beyond their mesh's
// vertices are left out.
oSDetourTileData oDetourBuildTileData(const oCDetourNavMeshConfig& a_rConfig, const oSDetourTileBuildParams& a_rParams,
                                      const oSDetourTileSources& a_rSources);
