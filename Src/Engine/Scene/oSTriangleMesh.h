#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oSTriangle.h"
#include "Kernel/Math/oSVertex.h"
#include "Kernel/Text/oCTString.h"
#include "Common/Reflection/oMetaClassGlue.h"

#include <cstdint>

class oCVec4;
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
//
// Reflected ("Triangle Mesh") with its two counts as read-only properties.
struct oSTriangleMesh
{
    oMETA_CLASS_DECLARE(oSTriangleMesh);

public:
    static void RegisterMembers(oCMetaClass* a_pClass);
    // The identifiers of the two count properties (not stored: they have no
    // setter).
    static constexpr uint32_t VertexCountPropertyId = 0x001DA1E4;
    static constexpr uint32_t TriangleCountPropertyId = 0x001DA1E5;

    oSTriangleMesh() = default;
    oSTriangleMesh(const oSTriangleMesh&) = delete;
    oSTriangleMesh& operator=(const oSTriangleMesh&) = delete;
    virtual ~oSTriangleMesh();
    virtual oIMetaClass* GetMetaClass() const { return GetStaticMetaClass(); }
    virtual uint32_t GetClassHash() const { return StaticClassId; }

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
    // the matrix when one is given (the immediate renderer's lit boxes).
    void AddFacetedBox(const oCVec3& a_v3Min, const oCVec3& a_v3Max, const oCColor& a_cColor, const oCMatrix4* a_pm4Transform);
    // 2n + 2 vertices (layers resized) and the 2n triangles of a quad strip:
    // (2k, 2k + 1, 2k + 2) and (2k + 2, 2k + 1, 2k + 3). Returns the vertices.
    oSVertex* SetQuadStrip(uint32_t a_uQuads);

    // --- construction and storage
    // A new mesh on the heap; the caller deletes it.
    static oSTriangleMesh* Create();
    // Counts to zero with the storage kept; layers deleted.
    void Clear();
    // Vertices, triangles, bone names and matrix copied; the own layers
    // replaced by new layers of the source's classes, names and elements.
    void CopyFrom(const oSTriangleMesh& a_rSource);
    // Takes the source's arrays and layers (the source ends empty) and copies
    // its matrix.
    void MoveFrom(oSTriangleMesh& a_rSource);
    // Appends a_uCount vertices with all twelve floats zero and as many zero
    // elements to every layer; returns the first new vertex (null for 0).
    oSVertex* AppendVertices(uint32_t a_uCount);
    oSVertex* AddVertex() { return AppendVertices(1); }

    // --- building (indices relative to the vertex count before the call)
    // The triangle (v, v + 1, v + 2) over three new zero vertices; returns
    // the first. The second form places them.
    oSVertex* AddTriangle();
    oSVertex* AddTriangle(const oCVec3& a_v3P0, const oCVec3& a_v3P1, const oCVec3& a_v3P2);
    // Appends the records and count / 3 triangles over them in order.
    void AddTriangleList(const oSVertex* a_pVertices, uint32_t a_uCount);
    // Per quad (b = v + 4i) the triangles (b, b + 2, b + 1) and (b + 2, b,
    // b + 3), then 4 x count zero vertices; returns the first.
    oSVertex* AddQuads(uint32_t a_uCount);
    // A strip of count segments over 2 x count + 2 new vertices, rungs
    // (2k, 2k + 1): (b, b + 1, b + 2), (b + 2, b + 1, b + 3) per segment, or
    // both windings of each when double-sided. Returns the first new vertex.
    oSVertex* AddStrip(uint32_t a_uCount, bool a_bDoubleSided);
    // Replaces the geometry by a single-sided strip of count segments (base
    // 0); returns the vertices.
    oSVertex* SetStrip(uint32_t a_uCount);
    // Writes the single-sided strip triangles of count segments over the
    // vertices from a_uBase, appended after the existing triangles.
    void FillStripIndices(uint32_t a_uCount, uint32_t a_uBase);
    void SetUVs(const oCVec2& a_v2Uv);
    void SetColors(const oCColor& a_cColor);

    // --- vertices and layers (indices and names are the caller's to keep valid)
    // Vertex b's record and layer elements over vertex a's.
    void CopyVertex(uint32_t a_uA, uint32_t a_uB);
    // Vertex b of another mesh over vertex a of this one; layers matched by
    // position in the two lists.
    void CopyVertexFrom(uint32_t a_uA, const oSTriangleMesh& a_rSource, uint32_t a_uB);
    // Records equal in all twelve floats and every layer's two elements equal.
    bool VerticesEqual(uint32_t a_uA, uint32_t a_uB) const;
    // The "skinning" layer, or null.
    oCSkinningVertexLayer* FindSkinningLayer() const;
    // Removes and deletes the named layer; the others keep their order.
    void RemoveLayer(const char* a_pName);
    // True when the three indices name existing vertices. Every pass that
    // reads vertices through triangles skips the triangles that do not.
    bool IsTriangleValid(const oSTriangle& a_rTriangle) const
    {
        const uint32_t n = m_vVertices.Count();
        return a_rTriangle.m_au32[0] < n && a_rTriangle.m_au32[1] < n && a_rTriangle.m_au32[2] < n;
    }

    // --- appending meshes
    // a_uRepeat copies of the source: vertices (zero-filled first, every
    // layer resized), triangles with their indices moved past the earlier
    // copies, and unless geometry only the elements of same-named layers of
    // the same class (layers the source has and this mesh lacks are created
    // first, when the two layer counts differ). Bone names and matrix become
    // the source's. False, nothing appended, when a count would pass 32 bits.
    // The source may be this mesh: its copies are of the mesh as it was
    // before the call. The storage grows by doubling, so appending n parts
    // one by one costs time linear in what they hold.
    bool Append(const oSTriangleMesh& a_rSource, uint32_t a_uRepeat, bool a_bGeometryOnly);
    bool Append(const oSTriangleMesh& a_rSource) { return Append(a_rSource, 1u, true); }
    // Append, then copy k's positions go through a_pm4Transforms[k] and its
    // normals (and, unless geometry only, its "tangent" and "binormal"
    // elements) through that matrix's normal matrix (the inverse transpose
    // of its 3 x 3 part), renormalised. The one routine for placing a mesh
    // into another (merged parts, immediate-mode batches).
    bool AppendTransformed(const oSTriangleMesh& a_rSource, const oCMatrix4* a_pm4Transforms, uint32_t a_uCount,
                           bool a_bGeometryOnly);
    bool AppendTransformed(const oSTriangleMesh& a_rSource, const oCMatrix4& a_m4Transform, bool a_bGeometryOnly)
    {
        return AppendTransformed(a_rSource, &a_m4Transform, 1, a_bGeometryOnly);
    }

    // --- shape builders: new vertices have zero normal, uv and colour unless
    // said otherwise; every layer grows with them.
    // 16 vertices (a wrapped uv strip round the sides, then the bottom and
    // top faces) and 12 triangles, normals zero.
    void AddBox(const oCVec3& a_v3Min, const oCVec3& a_v3Max, const oCColor& a_cColor);
    void SetBox(const oCVec3& a_v3Min, const oCVec3& a_v3Max);
    void SetUnitCube();
    void AddUnitCube();
    // AddBox, then the new positions through the matrix.
    void AddTransformedBox(const oCMatrix4& a_m4Transform, const oCVec3& a_v3Min, const oCVec3& a_v3Max,
                           const oCColor& a_cColor);
    // Two poles (top first) and stacks rings of slices vertices, 2 x slices x
    // stacks triangles; positions only. Nothing without a slice or a stack.
    void AddSphere(float a_fRadius, uint32_t a_uSlices, uint32_t a_uStacks);
    void SetSphere(float a_fRadius);
    // 12 vertices of that radius, 20 triangles, colour white.
    void AddIcosahedron(float a_fRadius);
    void SetIcosahedron(float a_fRadius);
    // A fan: the centre, then segments rim points centre + U cos + V sin, all
    // with the normal normalise(U x V).
    void AddDisc(const oCVec3& a_v3Centre, const oCVec3& a_v3U, const oCVec3& a_v3V, uint32_t a_uSegments);
    // AddDisc with U = n x (1, 1, 1) (n x (0, 1, 0) when that is too short)
    // and V = U x n, neither normalised.
    void AddDiscFromNormal(const oCVec3& a_v3Centre, const oCVec3& a_v3Normal, uint32_t a_uSegments);
    // An open tube around Y from -h to h: a strip of segments (triangles
    // first), 2 x segments + 2 vertices with radial normals. Nothing without
    // a segment.
    void AddCylinder(float a_fRadius, float a_fHalfHeight, uint32_t a_uSegments, const oCColor& a_cColor);
    // A quad at z = 0 turned by the angle about its centre: triangles (q, q +
    // 1, q + 2), (q + 2, q + 3, q), corners (-w, -h), (w, -h), (w, h), (-w,
    // h). Returns the first new vertex.
    oSVertex* AddQuad(float a_fAngle, const oCVec2& a_v2Centre, const oCVec2& a_v2HalfSize);
    // AddQuad with uvs (umin, vmin), (umax, vmin), (umax, vmax), (umin, vmax).
    oSVertex* AddTexturedQuad(float a_fAngle, const oCVec2& a_v2Centre, const oCVec2& a_v2HalfSize,
                              const oCVec4& a_v4Uvs);
    // Replaces the geometry by the profile swept along the path: mode 0 adds
    // the profile point, mode 1 turns its x towards the look point, mode 2
    // across the path's tangent (a path of one point takes (0, 0, 1)); other
    // modes leave the positions unwritten. A profile whose last point repeats
    // its first is closed. uvs: path length, profile length.
    void Sweep(const oCTVector<oCVec3>& a_rvProfile, const oCTVector<oCVec3>& a_rvPath, uint32_t a_uMode,
               const oCVec3& a_v3Look);

    // --- queries and editing (triangles naming a missing vertex are skipped)
    // The ray from + t (to - from), t >= 0 (not bounded by to): the nearest
    // hit, the first in triangle order, or the first on a triangle facing the
    // ray. A hit lies inside its triangle with a 0.01 tolerance.
    bool RayCast(const oCVec3& a_v3From, const oCVec3& a_v3To, oCVec3& a_rv3Hit) const;
    bool RayCastAny(const oCVec3& a_v3From, const oCVec3& a_v3To, oCVec3& a_rv3Hit) const;
    bool RayCastFront(const oCVec3& a_v3From, const oCVec3& a_v3To, oCVec3* a_pv3Hit) const;
    // The highest surface point over (x, z) of the mesh placed by the matrix,
    // faces steeper than about 84 degrees ignored. Out's y starts at
    // -3.4028235e38; true when some face lies over the point.
    bool GetHeightAt(const oCVec2& a_v2Point, const oCMatrix4& a_m4Transform, oCVec3& a_rv3Out) const;
    // Splits every triangle present at the call that has the edge {a, b} at
    // vertex m: (r, p, q) becomes (r, p, m) and (r, m, q) is appended.
    void SplitEdge(uint32_t a_uA, uint32_t a_uB, uint32_t a_uM);
    // A new vertex with only that position, then SplitEdge.
    void AddVertexOnEdge(uint32_t a_uA, uint32_t a_uB, const oCVec3& a_v3Position);
    // Splits the triangles whose edges pass through the point (away from
    // their ends).
    void InsertPointOnEdges(const oCVec3& a_v3Point);
    // |p - a| / |a - b| when p lies on the segment ab, else -1.
    static float GetEdgeParameter(const oCVec3& a_v3P, const oCVec3& a_v3A, const oCVec3& a_v3B);
    // Smooth normals: every face counts the same, whatever its area.
    void ComputeNormals();
    // The "tangent" and "binormal" layers (created when missing) from the
    // uvs; (1, 0, 0) and (0, 1, 0) where nothing was summed.
    void ComputeTangents();
    // Vertex colours times the ambient, plus the diffuse where the normal
    // faces against the direction, clamped at 1; alpha kept.
    void ApplyDirectionalLight(const oCVec3& a_v3Ambient, const oCVec3& a_v3Diffuse, const oCVec3& a_v3Direction);
    // Every triangle gets its own three vertices (records and layer elements).
    void Unweld();
    // No vertex is used by two triangles.
    bool AreTrianglesDisjoint() const;
    // Groups the triangles into new meshes (appended to a_rvOut, the
    // caller's) that each name fewer than maxBones bones where a triangle
    // allows; false, nothing made, when there are fewer than maxBones bone
    // names or no "skinning" layer. Influences naming a bone past the names
    // count as absent (255).
    bool SplitByBoneCount(uint32_t a_uMaxBones, oCTVector<oSTriangleMesh*>& a_rvOut) const;
    // Drops the bones no positive influence names and renumbers the rest;
    // influences naming a bone past the names are left alone. Returns how
    // many were dropped.
    uint32_t RemoveUnusedBones();
    // Packs the used vertices to the front in order (layers alike) and
    // remaps the triangles; returns how many were dropped.
    uint32_t RemoveUnusedVertices();
    // Removes (by moving the last one in) the triangles of area below the
    // minimum; returns how many.
    uint32_t RemoveSmallTriangles(float a_fMinArea);
    // 0.5 |N|; 0 for a triangle naming a missing vertex.
    float GetTriangleArea(uint32_t a_uTriangle) const;
    // A point of the triangle from two draws of the engine's generator.
    oCVec3& GetRandomPointOnTriangle(oCVec3& a_rv3Out, uint32_t a_uTriangle) const;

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
    // Reads the stored form to its end even when a triangle names a vertex
    // past the count, so that what follows it in the file can be read: such
    // a mesh keeps no triangle and a_rbIndicesValid turns false. False only
    // when the read itself fails (as Serialize).
    bool ReadToEnd(oISerializer& a_rSerializer, bool& a_rbIndicesValid);

private:
    bool m_bReadingToEnd = false;
    bool m_bBadIndices = false;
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
