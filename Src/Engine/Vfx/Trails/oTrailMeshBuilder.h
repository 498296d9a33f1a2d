#pragma once

#include "Kernel/Math/oCBox3.h"

#include <cstdint>

class oCTrailTank;
struct oSTrail;
struct oSTriangleMesh;

// Smooth ribbons: a trail's subdivisions count at most this many, and its
// curve at most this many points, whatever the trail says (its values come
// from files and effectors; the curve costs points x nodes).
constexpr uint32_t oTRAIL_MAX_SMOOTH_SUBDIVISIONS = 64;
constexpr uint32_t oTRAIL_MAX_SMOOTH_POINTS = 4096;
// A smooth trail's curve points times the square of its node count stay
// within this (about the cost of 64 nodes at full points): a trail of many
// nodes draws fewer points, one of more than about 2,000 the straight ribbon.
constexpr uint64_t oTRAIL_SMOOTH_BUDGET = uint64_t(1) << 22;

// The curve points a smooth trail of a_uNodes nodes draws (before the
// straight fallback: fewer than two draw the straight ribbon), within the
// limits above.
uint32_t oTrailSmoothPointCount(uint32_t a_uNodes, uint32_t a_uSubdivisions, uint32_t a_uMaxPoints);

// Replaces the mesh with a double-sided ribbon of every trail of the tank
// with at least two nodes, in the tank's order: four triangles per segment
// (two in each winding), two vertices per node or curve point (the plus
// edge, then the minus edge). Returns the union of those trails' boxes (the
// empty box when none draws).
oCBox3 oBuildTrailMesh(const oCTrailTank& a_rTank, oSTriangleMesh& a_rMesh);
