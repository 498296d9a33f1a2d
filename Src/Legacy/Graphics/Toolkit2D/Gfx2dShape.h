#pragma once

#include "Legacy/Graphics/Toolkit2D/Gfx2dObject.h"

#include <cstdint>

// Shapes (object kind 2): a list of nodes, each a path filled or stroked with
// a brush, kept in reference-counted shape data that several shapes share.
// A shape draws immediately (every node filled or stroked each draw) or,
// once baked or read, through one geometry built from the nodes that an
// atomic on a frame of its own draws; its colours then recolour that
// geometry's materials from the colours saved at the bake.
//
// Shape data in a stream: version 1, node count, then per node its presence
// word (4 with a path, 0 without) and for a present node its flags, its path
// chunks and a brush chunk. Shape chunk (0x1A4): the object header, then the
// shape data. In a scene a shape writes the index of its data in the scene's
// table instead.

struct GfxStream;
struct VoRovorive;
struct Gfx2dBrush;
struct Gfx2dPath;

struct Gfx2dShapeData
{
    GfxArray* m_pNodes; // of Gfx2dShapeNode
    std::int32_t m_iRefCount;
    VoRovorive* m_pGeometry;
};

// The shape data a scene's stream shares (one reference on each entry).
struct Gfx2dShapeDataTable
{
    Gfx2dShapeData** m_ppEntries;
    std::int32_t m_iCount;
};

inline constexpr std::uint32_t Gfx2dShapeNodePresent = 4;

Gfx2dShape* Gfx2dShapeCreate();
Gfx2dShapeData* Gfx2dShapeDataCreate(std::int32_t a_iNodeCount);
std::int32_t Gfx2dShapeDataAddRef(Gfx2dShapeData* a_pData);
// 1 when this was the last reference (nodes, paths, brushes and geometry
// released).
int Gfx2dShapeDataRelease(Gfx2dShapeData* a_pData);
std::int32_t Gfx2dShapeDataGetNodeCount(const Gfx2dShapeData* a_pData);
std::int32_t Gfx2dShapeGetNodeCount(const Gfx2dShape* a_pShape);
// The geometry of the nodes (fills and strokes), stored in the data (a
// previous one released) and returned; null when none can be built.
VoRovorive* Gfx2dShapeDataBuildGeometry(Gfx2dShapeData* a_pData);
// Refers to the data (one reference taken; null gives new empty data),
// releasing the data it had.
int Gfx2dShapeSetData(Gfx2dShape* a_pShape, Gfx2dShapeData* a_pData);
// The node owns the path from now on and holds one reference on the brush.
Gfx2dShape* Gfx2dShapeAddNode(Gfx2dShape* a_pShape, std::uint32_t a_uFlags, Gfx2dPath* a_pPath, Gfx2dBrush* a_pBrush);
Gfx2dShape* Gfx2dShapeDraw(Gfx2dShape* a_pShape, const GfxRGBAReal* a_pMultiply, const GfxRGBAReal* a_pOffset);
Gfx2dShape* Gfx2dShapeDrawRoot(Gfx2dShape* a_pShape);
Gfx2dShape* Gfx2dShapeBake(Gfx2dShape* a_pShape);
Gfx2dShape* Gfx2dShapeUnbake(Gfx2dShape* a_pShape);
GfxRGBA* Gfx2dShapeSaveMaterialColors(const VoRovorive* a_pGeometry);

Gfx2dShape* Gfx2dShapeStreamRead(GfxStream* a_pStream);
Gfx2dShape* Gfx2dShapeStreamReadBody(Gfx2dShape* a_pShape, GfxStream* a_pStream, Gfx2dShapeDataTable* a_pTable);
Gfx2dShapeData* Gfx2dShapeDataStreamRead(GfxStream* a_pStream);
const Gfx2dShapeData* Gfx2dShapeDataStreamWrite(const Gfx2dShapeData* a_pData, GfxStream* a_pStream);
// 0 when the record would not fit a chunk's 32-bit size.
std::uint32_t Gfx2dShapeDataStreamGetSize(const Gfx2dShapeData* a_pData);
Gfx2dShape* Gfx2dShapeStreamWrite(Gfx2dShape* a_pShape, GfxStream* a_pStream);
Gfx2dShape* Gfx2dShapeStreamWriteBody(Gfx2dShape* a_pShape, GfxStream* a_pStream, Gfx2dShapeDataTable* a_pTable);
std::uint32_t Gfx2dShapeStreamGetSize(const Gfx2dShape* a_pShape, bool a_bWithTable);
Gfx2dShape* Gfx2dShapeCopy(Gfx2dShape* a_pDest, Gfx2dShape* a_pSource);
int Gfx2dShapeDestroyContents(Gfx2dShape* a_pShape);
int Gfx2dShapeDestroy(Gfx2dShape* a_pShape);

// The table of a scene's stream.
Gfx2dShapeDataTable* Gfx2dShapeDataTableWrite(Gfx2dShapeDataTable* a_pTable, GfxStream* a_pStream);
// Counts are checked against the bytes the stream holds; on failure the
// entries read so far are released.
Gfx2dShapeDataTable* Gfx2dShapeDataTableRead(Gfx2dShapeDataTable* a_pTable, GfxStream* a_pStream);
std::uint32_t Gfx2dShapeDataTableGetSize(const Gfx2dShapeDataTable* a_pTable);
int Gfx2dShapeDataTableRelease(Gfx2dShapeDataTable* a_pTable);
int Gfx2dShapeDataTableFind(const Gfx2dShapeDataTable* a_pTable, const Gfx2dShapeData* a_pData, std::int32_t* a_piIndex);
// Appends the data unless it is there already (one reference taken).
Gfx2dShapeDataTable* Gfx2dShapeDataTableAdd(Gfx2dShapeDataTable* a_pTable, Gfx2dShapeData* a_pData, std::int32_t a_iCapacity);
