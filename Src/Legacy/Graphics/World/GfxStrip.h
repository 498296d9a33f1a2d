#pragma once

#include "Legacy/Graphics/World/GfxMesh.h"

#include <cstdint>
#include <vector>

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

// The method-driven builder: per material group an adjacency whose edges
// carry strip marks, set by a strip method; the marked edges are then
// followed into strips (swaps where a walk turns back) and joined.
struct GfxStripMethodTriangle
{
    std::uint16_t m_auVertices[3];
    std::int32_t m_aiEdges[3]; // edge k joins vertex k to vertex k + 1
};
struct GfxStripMethodEdge
{
    std::uint16_t m_uFirst;
    std::uint16_t m_uSecond;
    std::int32_t m_aiTriangles[2]; // the second -1 while unmatched
    bool m_bStrip;
};
struct GfxStripAdjacency
{
    std::vector<GfxStripMethodTriangle> m_vTriangles;
    std::vector<GfxStripMethodEdge> m_vEdges;
};
using GfxStripMethodFn = int (*)(GfxStripAdjacency* a_pAdjacency, void* a_pData);
using GfxStripCostFn = float (*)(const GfxStripAdjacency* a_pAdjacency, void* a_pData);
// The method-driven builder's data word points at this (winding is kept
// while m_iIgnoreWinding is 0).
struct GfxStripMethodData
{
    std::int32_t m_iIgnoreWinding;
    GfxStripMethodFn m_pfnMethod;
    void* m_pMethodData;
};
GfxMeshHeader* GfxStripBuildMethod(GfxBuildMesh* a_pBuildMesh, void* a_pData);
// The strips the marked edges describe (one per path; a cycle is broken).
std::vector<std::vector<std::uint16_t>> GfxStripAdjacencyEmit(const GfxStripAdjacency& a_rAdjacency);
// Greedy marker: from the triangle with the fewest free neighbours, the
// longest of six walks (each edge, pivoting on either end) is marked.
int GfxStripMethodGreedy(GfxStripAdjacency* a_pAdjacency, void* a_pData);
// Tunnelling improver: flips the marks along alternating paths from strip
// ends while the cost falls, longer paths each pass.
struct GfxStripTunnelData
{
    float m_fQuality;
    std::int32_t m_iLongest;
    GfxStripCostFn m_pfnCost; // null: GfxStripCostDefault
    void* m_pCostData;
};
int GfxStripMethodTunnel(GfxStripAdjacency* a_pAdjacency, void* a_pData);
// 40000 per strip, plus for strips of four triangles or more 10000 per
// window of four triangles sharing a vertex and the smaller of the counts
// of degenerate triangles at even and at odd places.
float GfxStripCostDefault(const GfxStripAdjacency* a_pAdjacency, void* a_pData);

// Shared by the builders: one group's strips (in list order) joined into
// one, and a header of one mesh per group.
std::vector<std::uint16_t> GfxStripJoin(std::vector<std::vector<std::uint16_t>> a_vStrips, bool a_bWinding);
GfxMeshHeader* GfxStripPack(const std::vector<std::vector<std::uint16_t>>& a_vStrips, const std::vector<GfxMaterial*>& a_vMaterials,
                            std::size_t a_uTotal, std::uint16_t a_uSerial);
