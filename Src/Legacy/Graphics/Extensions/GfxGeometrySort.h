#pragma once

#include <cstdint>

// Geometry sorted by material: a new geometry in which every vertex belongs
// to one material and the vertices come material by material (a vertex that
// triangles of several materials share is duplicated), and a test of whether
// a geometry's materials already use separate vertex ranges. Neither changes
// the source.

struct VoRovorive;

// Called with the source, the new geometry, the remap table (for each new
// vertex the source vertex it copies) and the new vertex count, before the
// table is freed: extensions with per-vertex data rebuild theirs here.
using GfxGeometrySortFn = void (*)(const VoRovorive* a_pSource, VoRovorive* a_pSorted, const std::uint16_t* a_puRemap,
                                   std::int32_t a_iVertexCount);

// The sorted copy, or null (a native source, too many vertices, no memory).
VoRovorive* DoVavazuvaRavoZeVurozaro(const VoRovorive* a_pSource, GfxGeometrySortFn a_pfnCallback);
// The geometry, or null when its scratch memory fails; *a_piSorted is 1 when
// the geometry's vertex count covers the sum of its materials' vertex ranges
// (a material no triangle uses counts 0; native geometries pass).
const VoRovorive* GfxGeometryIsSortedByMaterial(const VoRovorive* a_pGeometry, std::int32_t* a_piSorted);
