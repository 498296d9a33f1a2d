#pragma once

#include <cstdint>

struct oSDetourTileBuildInput;
struct oSDetourTileSources;

// Says which triangles fall into a tile: fills a tile's source record from
// the scene. Runs on the thread that starts a rebuild (the main thread),
// never on the workers that build the tiles afterwards.
class oIDetourMeshTileTriangleBuilder
{
public:
    virtual ~oIDetourMeshTileTriangleBuilder() = default;
    virtual void CollectTileSources(const oSDetourTileBuildInput& a_rInput, oSDetourTileSources& a_rSources) = 0;
    // Whether the name is a navigation geometry name: it begins with
    // "Detour_" (case counts). Then a_ru8Area gets bit i for each flag i
    // whose current name occurs in it (case counts; 0 for none).
    virtual bool MatchGeometryName(const char* a_pName, std::uint8_t& a_ru8Area) const;
};

// Adds nothing: a world without a builder of its own builds every tile from
// no triangles (so a rebuilt tile loses its Detour tile).
class oCNullDetourMeshTileTriangleBuilder : public oIDetourMeshTileTriangleBuilder
{
public:
    void CollectTileSources(const oSDetourTileBuildInput&, oSDetourTileSources&) override {}
    // The shared instance, made on first use and kept to program exit.
    static oCNullDetourMeshTileTriangleBuilder& GetShared();
};
