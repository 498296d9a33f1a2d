#pragma once

#include "Legacy/Graphics/Core/GfxIm3D.h"

#include <cstdint>

// Triangulation of a sub-path's polygon by diagonal splits (an explicit work
// stack, so outline size does not bound the call depth), immediate fills of
// closed sub-paths through immediate 3D, and bakes of filled sub-paths into
// geometry.
//
// Polygons are rings of vertex nodes over one coordinate array shared by the
// polygons split from one sub-path; triangles are written as index triples
// into the output record. Both kinds of node come from the triangulator's
// free lists, open while the 2D toolkit is.

struct Gfx2dBrush;
struct Gfx2dPath;
struct VoRovorive;

struct Gfx2dVertexNode
{
    Gfx2dVertexNode* m_pNext;
    std::int32_t m_iIndex; // -1 when free
};

struct Gfx2dTriangleOutput
{
    std::int32_t* m_piIndices;
    std::uint32_t m_uCount;    // indices written
    std::uint32_t m_uCapacity; // indices the destination holds
};

struct Gfx2dPolygon
{
    std::uint32_t m_uReserved;
    Gfx2dVertexNode* m_pEntry; // the last vertex; its next is the first
    Gfx2dTriangleOutput* m_pOutput;
    std::int32_t m_iCount;
    float* m_pfCoords; // x, y per vertex
};

void Gfx2dTriangulatorSetNodePool(std::uint32_t a_uBlocksPerGrowth, std::uint32_t a_uBlocksAtCreation);
void Gfx2dTriangulatorSetPolygonPool(std::uint32_t a_uBlocksPerGrowth, std::uint32_t a_uBlocksAtCreation);
int Gfx2dTriangulatorOpen();
int Gfx2dTriangulatorClose();

Gfx2dPolygon* Gfx2dPolygonCreate();
// Returns the vertex nodes, the coordinate array (when a_bCoords) and the record; 1.
int Gfx2dPolygonDestroy(Gfx2dPolygon* a_pPolygon, bool a_bCoords = true);
Gfx2dVertexNode* Gfx2dVertexNodeCreate();
void Gfx2dVertexNodeDestroy(Gfx2dVertexNode* a_pNode);
Gfx2dVertexNode* Gfx2dRingInsertAfter(Gfx2dVertexNode* a_pRing, Gfx2dVertexNode* a_pNode);
// The first count - 1 points (the last closes the outline); null when the
// sub-path has fewer than 4 points or memory fails.
Gfx2dPolygon* Gfx2dPolygonFromPath(const Gfx2dPath* a_pNode, Gfx2dTriangleOutput* a_pOutput);
void Gfx2dPolygonTriangulate(Gfx2dPolygon* a_pPolygon);
Gfx2dPolygon* Gfx2dPolygonSplit(Gfx2dPolygon* a_pPolygon, Gfx2dVertexNode* a_pA, Gfx2dVertexNode* a_pB);
Gfx2dVertexNode* Gfx2dPolygonFindConvexCorner(Gfx2dPolygon* a_pPolygon);
Gfx2dVertexNode* Gfx2dPolygonFindInnerVertex(const Gfx2dPolygon* a_pPolygon);
// 8 inside, 4 on an edge line, 16 outside.
std::int32_t Gfx2dPolygonClassifyPoint(const float* a_pfP, const float* a_pfA, const float* a_pfB, const float* a_pfC);
// 1 left of the directed edge, 2 right, 4 on its line.
std::int32_t Gfx2dEdgeSide(const float* a_pfP, const float* a_pfStart, const float* a_pfEnd);
float Gfx2dEdgeDistance(const float* a_pfP, const float* a_pfStart, const float* a_pfEnd);
// Triangulates a sub-path into a_piIndices (room for a_uCapacity indices);
// the triangles a failed triangulation misses are written degenerate (0, 0,
// 0), so *a_piTriangles is count - 3 for every sub-path of 4 points or more.
std::int32_t* Gfx2dPathTriangulate(std::int32_t* a_piTriangles, const Gfx2dPath* a_pNode, std::int32_t* a_piIndices,
                                   std::uint32_t a_uCapacity);

// Hands every submitted batch to a host's renderer (null: none) before the
// immediate transform, which in this library draws nothing.
using Gfx2dBatchSinkFn = void (*)(const GfxIm3DVertex* a_pVertices, std::uint32_t a_uCount, const GfxMatrix* a_pMatrix,
                                  std::uint32_t a_uFlags);
void Gfx2dSetBatchSink(Gfx2dBatchSinkFn a_pfnSink);
Gfx2dBatchSinkFn Gfx2dGetBatchSink();
// Sets a render state through the device's render-state entry.
void Gfx2dSetRenderState(std::int32_t a_iState, std::intptr_t a_iValue);
// Hands n vertices to the batch sink and immediate 3D, drawing them as the
// given primitive over the indices when the transform gives vertices.
void Gfx2dSubmitBatch(const GfxIm3DVertex* a_pVertices, std::uint32_t a_uCount, const GfxMatrix* a_pMatrix, std::uint32_t a_uFlags,
                      std::int32_t a_iPrimitive, const std::uint16_t* a_puIndices, std::int32_t a_iIndexCount);
// Submits n vertices of the context's batch as a triangle strip.
void Gfx2dSubmitStrip(const GfxIm3DVertex* a_pVertices, std::uint32_t a_uCount, const GfxMatrix* a_pMatrix, std::uint32_t a_uFlags);
// Binds the brush texture's raster, filter and addressing (or no raster).
void Gfx2dBindBrushTexture(const Gfx2dBrush* a_pBrush);

Gfx2dPath* Gfx2dPathFill(Gfx2dPath* a_pPath, Gfx2dBrush* a_pBrush);
Gfx2dPath* Gfx2dSubPathFill(Gfx2dPath* a_pNode, Gfx2dBrush* a_pBrush);
// Writes the ring of sub-paths from a_pRing's next back to it into the
// geometry from the vertex and triangle bases, which advance. Null when the
// geometry lacks the room, memory fails or the brush material cannot be made.
Gfx2dPath* Gfx2dPathBakeFill(Gfx2dPath* a_pRing, Gfx2dBrush* a_pBrush, VoRovorive* a_pGeometry, std::int32_t* a_piVertexBase,
                             std::int32_t* a_piTriangleBase);
// The triangle-index scratch of bakes (released when the toolkit closes).
void Gfx2dReleaseTriangleScratch();
