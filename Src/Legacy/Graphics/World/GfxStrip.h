#pragma once

#include "Legacy/Graphics/World/GfxMesh.h"

// Triangle strips: builders of strip headers from build meshes, selected
// with GfxMeshSetStripBuilder. Each builds one strip per material group
// (flags 0x01): n indices describe the n - 2 triangles (i, i + 1, i + 2) of
// alternating orientation, repeated indices bridging the pieces with
// degenerate triangles.
//
// The default builder walks the triangles' adjacency from the triangle with
// the fewest free neighbours (buckets by neighbour count), choosing its start
// rotation by a fixed rule and swapping when a walk would turn back, and
// joins a group's strips keeping their winding. The others differ in rotation
// trials, exhaustive start search and winding; the trivial builder makes one
// strip per triangle.

// The builder's data word is not used by these.
GfxMeshHeader* GfxStripBuildDefault(GfxBuildMesh* a_pBuildMesh, void* a_pData);
GfxMeshHeader* GfxStripBuildTrialsNoWinding(GfxBuildMesh* a_pBuildMesh, void* a_pData);
GfxMeshHeader* GfxStripBuildTrialsWinding(GfxBuildMesh* a_pBuildMesh, void* a_pData);
GfxMeshHeader* GfxStripBuildNoTrialsNoWinding(GfxBuildMesh* a_pBuildMesh, void* a_pData);
GfxMeshHeader* GfxStripBuildExhaustiveNoWinding(GfxBuildMesh* a_pBuildMesh, void* a_pData);
GfxMeshHeader* GfxStripBuildExhaustiveWinding(GfxBuildMesh* a_pBuildMesh, void* a_pData);
GfxMeshHeader* GfxStripBuildTrivial(GfxBuildMesh* a_pBuildMesh, void* a_pData);
