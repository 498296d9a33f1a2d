#pragma once

#include <cstdint>

// Strokes: every point of a flattened sub-path gives an outer and an inner
// vertex along its normal (the outline moved by the inset, widened by the
// brush's half width) and consecutive pairs form a triangle strip, drawn
// through immediate 3D in batches of at most 254 vertices or written into a
// shape's geometry beside its fills.

struct Gfx2dBrush;
struct Gfx2dPath;
struct VoRovorive;

Gfx2dPath* Gfx2dPathStrokeImmediate(Gfx2dPath* a_pPath, Gfx2dBrush* a_pBrush);

// One node of shape data: a path filled (flag bit 0) or stroked with a brush.
inline constexpr std::uint32_t Gfx2dShapeNodeFill = 0x1;
struct Gfx2dShapeNode
{
    Gfx2dPath* m_pPath;
    Gfx2dBrush* m_pBrush;
    std::uint32_t m_uFlags;
};

// The geometry of the nodes in order (fills of their closed sub-paths,
// strokes of every sub-path), with its bounding sphere and meshes. Null when
// the shape needs more than 65535 vertices (16-bit indices) or memory fails.
VoRovorive* Gfx2dShapeGeometryCreate(const Gfx2dShapeNode* a_pNodes, std::int32_t a_iCount);
// Writes one stroke node's flattened sub-paths (a chain) at the given indices
// and advances them; null when the geometry lacks the room.
Gfx2dPath* Gfx2dShapeGeometryAddStroke(Gfx2dPath* a_pSubPaths, Gfx2dBrush* a_pBrush, VoRovorive* a_pGeometry,
                                       std::int32_t* a_piVertex, std::int32_t* a_piTriangle);
