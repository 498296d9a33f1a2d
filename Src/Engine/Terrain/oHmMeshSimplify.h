#pragma once

#include "Kernel/Math/oCVec2.h"
#include "Kernel/Math/oCVec3.h"

#include <array>
#include <cstdint>
#include <vector>

// A triangle mesh for the terrain's edge-collapse simplification: positions,
// triangles of three vertex indices and, optionally, three texture
// coordinates per triangle (corner order). After a successful run the
// arrays hold the surviving vertices (in their previous order), the
// surviving triangles renumbered to them, their corners' texture
// coordinates, and for each surviving vertex the index it had before.
struct oSHmSimplifyMesh
{
    std::vector<oCVec3> m_vPositions;
    std::vector<std::array<std::uint32_t, 3>> m_vTriangles;
    // Empty, or three per triangle.
    std::vector<oCVec2> m_vTexCoords;
    // Output only.
    std::vector<std::uint32_t> m_vuSourceVertex;
};

// Limits of the working arrays: larger meshes are refused.
inline constexpr std::uint32_t oHmSimplifyMaxVertices = 35791394u;
inline constexpr std::uint32_t oHmSimplifyMaxTriangles = 25565281u;

// Quadric-error edge collapse in at most a_uIterations passes; pass i
// collapses edges whose error is below i x a_dThresholdStep (pass 0 none).
// Vertices on an open edge never move, so a tile keeps its border ring; a
// collapse that would turn a neighbouring triangle over (or make it a
// sliver) is refused. Stops after the first later pass that collapses
// nothing. False, the mesh untouched, when a count passes its limit, an
// index passes the vertex count or the texture coordinates are not three
// per triangle.
bool oHmSimplifyMesh(oSHmSimplifyMesh& a_rMesh, double a_dThresholdStep, std::uint32_t a_uIterations = 8);
