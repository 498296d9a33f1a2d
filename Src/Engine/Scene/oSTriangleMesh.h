#pragma once

#include "Common/Kernel/Containers/oCTVector.h"
#include "Common/Kernel/Math/oCBox3.h"
#include "Common/Kernel/Math/oSTriangle.h"
#include "Common/Kernel/Math/oSVertex.h"

#include <cstdint>

// A triangle mesh built on the processor: vertices {position, normal,
// texture coordinate, colour} (48 bytes each) and triangles of three 32-bit
// vertex indices. Indices are not checked against the vertex count; whoever
// fills the mesh keeps them below it.
struct oSTriangleMesh
{
    oCTVector<oSVertex> m_vVertices;
    oCTVector<oSTriangle> m_vTriangles;

    // Replaces the contents with a_uVertices zeroed vertices (colour white)
    // and a_uTriangles triangles for the caller to fill.
    void Allocate(uint32_t a_uVertices, uint32_t a_uTriangles);
    // Appends a_uCount zeroed vertices and returns the first.
    oSVertex* ResizeVertices(uint32_t a_uCount);
    // Appends four zeroed vertices and the triangles (a, a + 1, a + 2) and
    // (a + 2, a + 3, a), a being the old vertex count; returns the first vertex.
    oSVertex* AddQuadVertices();
    // The box of the vertex positions (the empty box when there are none).
    oCBox3 ComputeBounds() const;
};
