#pragma once

#include "Common/Kernel/Containers/oCTVector.h"
#include "Common/Kernel/Math/oCBox3.h"
#include "Common/Kernel/Math/oCColor.h"
#include "Common/Kernel/Math/oCMatrix4.h"
#include "Common/Kernel/Math/oSTriangle.h"
#include "Common/Kernel/Math/oSVertex.h"
#include "Common/Kernel/Text/oCTString.h"

#include <cstdint>

class oISerializer;
class oIVertexLayer;
class oCVec3VertexLayer;
class oCSkinningVertexLayer;

// How a triangle mesh stores its indices: plain triangles, the smallest byte
// width that holds every index, or the fewest bits. Above 2: as MinimumBits.
enum oETriangleMeshIndexCompression : uint8_t
{
    oTRIANGLE_MESH_INDICES_PLAIN = 0,
    oTRIANGLE_MESH_INDICES_SMALLEST_INTEGER = 1,
    oTRIANGLE_MESH_INDICES_MINIMUM_BITS = 2,
};

// How a triangle mesh stores its vertices: plain floats (48 bytes), 20-byte
// quantised records, or 18-byte records with two-component normals. Above 2:
// as 2. The quantised forms take their vertex count from the index block, so
// a mesh with plain indices is always written with plain vertices.
enum oETriangleMeshVertexCompression : uint8_t
{
    oTRIANGLE_MESH_VERTICES_PLAIN = 0,
    oTRIANGLE_MESH_VERTICES_P3F16_N3F16_T2F16_C4U8 = 1,
    oTRIANGLE_MESH_VERTICES_P3F16_NA16B15_T2F16_C4U8 = 2,
};

// A triangle mesh built on the processor: vertices {position, normal,
// texture coordinate, colour} (48 bytes each), triangles of three 32-bit
// vertex indices, bone names, owned vertex layers (one element per vertex
// each) and a matrix. Indices are not checked against the vertex count by the
// building operations; whoever fills the mesh keeps them below it. A mesh read
// by Serialize has every index below its vertex count and every layer as long
// as its vertex array.
struct oSTriangleMesh
{
    oSTriangleMesh() = default;
    oSTriangleMesh(const oSTriangleMesh&) = delete;
    oSTriangleMesh& operator=(const oSTriangleMesh&) = delete;
    ~oSTriangleMesh();

    oCTVector<oSVertex> m_vVertices;
    oCTVector<oSTriangle> m_vTriangles;
    oCTVector<oCString> m_vsBoneNames;
    oCTVector<oIVertexLayer*> m_vpLayers; // owned
    oCMatrix4 m_m4Matrix;
    uint8_t m_u8IndexCompression = oTRIANGLE_MESH_INDICES_PLAIN;
    uint8_t m_u8VertexCompression = oTRIANGLE_MESH_VERTICES_PLAIN;

    uint32_t GetNbVertices() const { return m_vVertices.Count(); }
    uint32_t GetNbTriangles() const { return m_vTriangles.Count(); }

    // Replaces the contents with a_uVertices zeroed vertices (colour white)
    // and a_uTriangles triangles for the caller to fill; layers follow.
    void Allocate(uint32_t a_uVertices, uint32_t a_uTriangles);
    // Appends a_uCount zeroed vertices (colour white), grows every layer,
    // and returns the first new vertex.
    oSVertex* ResizeVertices(uint32_t a_uCount);
    // Appends four zeroed vertices and the triangles (a, a + 1, a + 2) and
    // (a + 2, a + 3, a), a being the old vertex count; returns the first vertex.
    oSVertex* AddQuadVertices();
    // The box of the vertex positions (the empty box when there are none).
    oCBox3 ComputeBounds() const;

    // Sets the vertex count: existing vertices kept, new ones all zero, every
    // layer resized to the same count. Returns the vertex array.
    oSVertex* SetNbVertices(uint32_t a_uCount);
    // Sets the triangle count; new triangles are (0, 0, 0).
    oSTriangle* SetNbTriangles(uint32_t a_uCount);
    // Frees vertices and triangles and deletes the layers; bone names and
    // matrix stay.
    void Reset();
    void DeleteLayers();
    // The first layer of exactly that name, or null.
    oIVertexLayer* FindLayer(const char* a_pName) const;
    // Takes ownership of a layer made through its meta class.
    void AddLayer(oIVertexLayer* a_pLayer);
    // A new three-float layer of that name, sized to the vertices.
    oCVec3VertexLayer* AddVec3Layer(const char* a_pName);
    oCVec3VertexLayer* FindOrAddVec3Layer(const char* a_pName);
    // A new bone-weights layer "skinning", sized to the vertices.
    oCSkinningVertexLayer* AddSkinningLayer();
    // The "skinning" layer, created when missing.
    oCSkinningVertexLayer* GetSkinningLayer();
    // Appends an axis-aligned box of 24 vertices (four per face, outward
    // normals) and 12 triangles in that colour, its corners transformed by
    // the matrix when one is given.
    void AddBox(const oCVec3& a_v3Min, const oCVec3& a_v3Max, const oCColor& a_cColor, const oCMatrix4* a_pm4Transform);
    // Appends the source's vertices (positions and normals transformed by
    // the matrix), its triangles (indices moved past the existing vertices)
    // and, unless a_bGeometryOnly, the elements of its layers into the
    // same-named layers here (created when missing). The storage grows by
    // doubling, so appending n parts costs time linear in what they hold.
    // False, nothing appended, when a count would pass 32 bits.
    bool Append(const oSTriangleMesh& a_rSource, const oCMatrix4& a_m4Transform, bool a_bGeometryOnly);
    // 2n + 2 vertices (layers resized) and the 2n triangles of a quad strip:
    // (2k, 2k + 1, 2k + 2) and (2k + 2, 2k + 1, 2k + 3). Returns the vertices.
    oSVertex* SetQuadStrip(uint32_t a_uQuads);

    void SetIndexCompression(uint32_t a_uValue) { m_u8IndexCompression = uint8_t(a_uValue); }
    void SetVertexCompression(uint32_t a_uValue) { m_u8VertexCompression = uint8_t(a_uValue); }

    // Fills the "skinning" layer from bone distances: each vertex takes its
    // a_uInfluences (1 to 4) nearest bones, weighted by 1 / distance^e and
    // normalised.
    void ComputeSkinningWeights(float a_fExponent, uint32_t a_uBones, const oCVec3* a_pv3Bones, uint32_t a_uInfluences);

    // The stored form (format version 4 written, 1 to 4 read). A read that
    // fails returns false and leaves the mesh partly read, but never holds
    // an index at or above the vertex count or a layer of another length.
    bool Serialize(oISerializer& a_rSerializer);
    // The fields of Serialize, without the repair of a failed read.
    bool SerializeFields(oISerializer& a_rSerializer);
};

// The index width of the MinimumBits form for a vertex count: 0 for at most
// one vertex, else the bit count of n - 1.
uint32_t oTriangleMeshIndexBits(uint32_t a_uVertexCount);
// The MinimumBits bit stream: every index of every triangle in order, each in
// a_uWidth (1 to 32) bits, least significant bit first; stream bit k is bit
// k mod 8 of byte k / 8. Replaces a_rvOut.
void oEncodeTriangleIndexBits(const oSTriangle* a_pTriangles, uint32_t a_uTriangles, uint32_t a_uWidth,
                              oCTVector<uint8_t>& a_rvOut);
// The reverse; a_uBytes must hold a_uTriangles x 3 x a_uWidth bits (never
// read past).
void oDecodeTriangleIndexBits(const uint8_t* a_pBytes, uint32_t a_uBytes, uint32_t a_uWidth, oSTriangle* a_pOut,
                              uint32_t a_uTriangles);
