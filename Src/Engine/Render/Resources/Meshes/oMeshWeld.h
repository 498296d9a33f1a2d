#pragma once

#include <cstdint>

struct oSTriangleMesh;

// Above this many vertices welding finds its candidates through a hash of
// the quantised position and compares the "uv1" and "uv2" layers too.
inline constexpr std::uint32_t oWeldHashedAbove = 50000;

// Merges the duplicate vertices of a triangle mesh before it is stored.
// Two vertices are the same when their twelve floats compare equal (a NaN
// never does) and so do their entries of the "skinning" layer (byte for
// byte) and, above oWeldHashedAbove vertices, of the "uv1" and "uv2" layers.
// Kept vertices are packed to the front in the order first met, with their
// entries of every layer; the triangles take the kept indices and every
// layer the new count. Up to oWeldHashedAbove vertices each one is compared
// with every kept one; above, only with those of the same quantised
// position key. A mesh with an index past its vertices is left as it is
// (false).
bool oWeldTriangleMesh(oSTriangleMesh& a_rMesh);
