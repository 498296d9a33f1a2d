#pragma once

#include "Engine/Navigation/oCDetourFlagSet.h"
#include "Engine/Navigation/oIDetourTileTriangleSource.h"
#include "Engine/Terrain/oIHmGenerator.h"

#include "Kernel/Math/oCUInt2.h"

#include <cstdint>

// "Detour navmesh generator": a height-map generator that offers its
// terrain to tile builds. While its height map is registered in a scene
// with a navigation context it is in that context's list of height-map
// generators; the default builder then adds, for every tile near the map,
// a grid of the map's heights (its height layer, else its built-in grid)
// taken every resolution step, its walkable triangles given the
// generator's flags. It builds nothing of its own when the height map
// rebuilds. Stored form 2: the generator's part, the flags (all six when
// read from version 0), then the steps along x and z (from version 2).
class oCDetourHmGenerator : public oIHmGenerator, public oIDetourTileTriangleSource
{
    oMETA_CLASS_DECLARE(oCDetourHmGenerator);

public:
    static constexpr std::uint32_t ClassId = 0x10F68003;
    static constexpr std::uint16_t VersionMinor = 2;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCDetourHmGenerator() = default;
    // Leaves its context's list (the base's destructor).
    ~oCDetourHmGenerator() override = default;

    bool Serialize(oISerializer& a_rSerializer) override;
    // Joins (at the head) or leaves the list of the navigation context of
    // the height map's scene; nothing without one.
    void OnGameRegister() override;
    void OnGameUnregister() override;
    // Tiles ask for the triangles when they build.
    void Generate(const oSHmGenerateFlags& /*a_rFlags*/) override {}
    void Clear() override {}

    bool IsSourceEnabled() const override { return m_bEnabled; }
    void AddTileTriangles(const oSDetourTileBuildInput& a_rInput, oSDetourTileSources& a_rSources) const override
    {
        AddHeightMapTriangles(a_rInput, a_rSources);
    }
    // The samples under the tile grown by the walkable radius, a cell and
    // 2 m, when the tile's height range is within 1000 m of the map's
    // height (its position's y, which lifts the samples): one owned
    // world-space mesh entry with the flags as its area. Nothing without a
    // height map or with fewer than two samples along an axis.
    void AddHeightMapTriangles(const oSDetourTileBuildInput& a_rInput, oSDetourTileSources& a_rSources) const;

    oCDetourFlagSet m_oFlags{0x3F};
    // Sampling step along x and z (0 is taken as 1). Reflected as
    // "m_u2Resolution" ("Resolution step", at least (1, 1)) and "m_oFlags".
    oCUInt2 m_u2Resolution{2, 2};
};
