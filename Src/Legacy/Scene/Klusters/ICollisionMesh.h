#pragma once

#include "Legacy/Core/IKBaseClass.h"
#include "Legacy/Core/KMath.h"
#include "Legacy/Graphics/Core/GfxMatrix.h"

#include <cstdint>

class ICollisionMesh;

// An axis-aligned box as the collision meshes and klusters store it:
// maximum corner, then minimum corner.
struct KMeshBox
{
    KV3d m_vMax;
    KV3d m_vMin;
};
static_assert(sizeof(KMeshBox) == 24);

// Three vertex indices; the surface faces up (or, in a wall's frame, to the
// front) when (B - A) x (C - A) points up.
struct KMeshTriangle
{
    std::uint16_t m_uA, m_uB, m_uC;
};
static_assert(sizeof(KMeshTriangle) == 6);

// A segment: origin and direction; its end point is origin + direction.
struct KSegment
{
    KV3d m_vOrigin;
    KV3d m_vDirection;
};

// The result of a segment cast: the nearest fraction so far, the mesh and
// triangle hit there, and the sector number of the hit.
struct CSSegmentHit
{
    static constexpr float NoHit = 3.4028235e38f;
    float m_fFraction = NoHit;
    ICollisionMesh* m_pMesh = nullptr;
    const KMeshTriangle* m_pTriangle = nullptr;
    std::uint8_t m_uSector = 0;
};

// Box helpers of the collision code.
// The box spanned by a segment's two end points.
KMeshBox KSegmentBox(const KSegment& a_rSegment);
KV3d KBoxCentre(const KMeshBox& a_rBox);
// Inside the box grown by a margin on every axis, bounds included.
bool PointInGrownBox(const KV3d& a_rPoint, const KMeshBox& a_rBox, float a_fMargin);
// Inside the box's x and z ranges and not below its minimum y minus the
// tolerance.
bool PointAboveBoxFloor(const KV3d& a_rPoint, const KMeshBox& a_rBox, float a_fTolerance);
// Inside the box on all three axes, bounds included.
bool PointInBox(const KV3d& a_rPoint, const KMeshBox& a_rBox);
// The separating-axis test of a segment against a box, and the same with
// the box and the three cross-product bounds widened by a margin.
bool SegmentOverlapsBox(const KSegment& a_rSegment, const KMeshBox& a_rBox);
bool SweptSegmentOverlapsBox(const KSegment& a_rSegment, const KMeshBox& a_rBox, float a_fMargin);
// The axis-aligned box enclosing the box transformed by the matrix.
KMeshBox TransformBox(const KMeshBox& a_rBox, const GfxMatrix& a_rMatrix);
KV3d KTransformPoint(const KV3d& a_rPoint, const GfxMatrix& a_rMatrix);
KV3d KTransformVector(const KV3d& a_rVector, const GfxMatrix& a_rMatrix);

// The root of the collision meshes (12, 13; class word 844, abstract): a
// triangle mesh in one block of data (vertices, then triangles, then what
// the class adds), its world box, a query stamp and two flag words. The
// mesh kluster that holds it calls its parity operation; the collision
// service's queries call the segment test and the tests the classes add.
//
// State flags: bit 0 active (grounds: in the klusters' active lists), bit 1
// the ground's reference height applies, bit 3 skipped by ground probes that
// do not ask for all grounds, bit 6 cleared when a dynamic ground follows
// its node. Ground flags (bits 0-8) belong to the gameplay code.
class ICollisionMesh : public IKSerializable
{
public:
    static constexpr int Category = 12;
    static constexpr int ClassId = 13;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::uint16_t StateActive = 0x1;
    static constexpr std::uint16_t StateReferenceHeight = 0x2;
    static constexpr std::uint16_t StateSkipProbe = 0x8;
    static constexpr std::uint16_t StateFollowed = 0x40;
    // Segment fractions and determinants within this of a bound count.
    static constexpr float Epsilon = 0.00001f;
    static constexpr float OnePlusEpsilon = 1.00001f;

    ICollisionMesh() = default;
    ICollisionMesh(const ICollisionMesh&) = delete;
    ICollisionMesh& operator=(const ICollisionMesh&) = delete;
    ~ICollisionMesh() override;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKSerializable::IsKindOf(a_uClassWord);
    }
    // Frees the data block; the pointers become none and the counts 0.
    void Clear() override;
    // Kinds 4-6 nothing; every other kind registers the mesh with the saving
    // manager. 1.
    int DeclareSave(int a_iKind) override;

    // The slots after the serialisable ones.
    // The mesh frame's matrices; none when the mesh is in world space.
    virtual const GfxMatrix* GetLocalToWorld() const { return nullptr; }
    virtual const GfxMatrix* GetWorldToLocal() const { return nullptr; }
    // True when a triangle is hit nearer than the hit record's fraction
    // (the record then holds it).
    virtual bool IntersectSegment(const KSegment& a_rSegment, CSSegmentHit& a_rHit);
    // Dynamic meshes follow their node when the parity differs from the
    // last one; the others do nothing.
    virtual void UpdateTransform(std::uint8_t a_uParity) { (void)a_uParity; }

    void SetGroundFlag(int a_iBit, bool a_bValue);
    void SetStamp(std::uint16_t a_uStamp) { m_uStamp = a_uStamp; }
    std::uint16_t GetStamp() const { return m_uStamp; }
    void ClearStamp() { m_uStamp = 0; }
    bool IsActive() const { return (m_uStateFlags & StateActive) != 0; }

    const KV3d& Vertex(std::uint16_t a_uIndex) const { return m_pVertices[a_uIndex]; }
    // The unit normal (B - A) x (C - A) of a triangle, in the mesh frame.
    KV3d TriangleNormal(const KMeshTriangle& a_rTriangle) const;
    // The triangle loop of the segment test, in the mesh frame.
    bool IntersectTriangles(const KSegment& a_rSegment, CSSegmentHit& a_rHit);
    // The first triangle whose vertical projection holds the point (edges
    // included), or none.
    const KMeshTriangle* FindTriangleUnder(const KV3d& a_rPoint) const;
    bool TriangleHoldsPoint(const KMeshTriangle& a_rTriangle, const KV3d& a_rPoint) const;

    // The data block's bytes for T triangles and V vertices (the triangles
    // padded up to 4 bytes), and the record reading and writing the classes
    // share.
    static std::uint32_t MeshDataSize(std::uint32_t a_uTriangles, std::uint32_t a_uVertices);
    // Reads the data size and the base record into a new block; a_uExtra is
    // what the class adds after the triangles (known only later, so the
    // caller checks the total with FinishData). False, with nothing kept,
    // when the record is damaged: a data size larger than the record, counts
    // that do not fit it, a vertex index past the vertex count, a short read.
    bool LoadBase(IKFile* a_pFile);
    // True when the data size read equals the size of what was read.
    bool FinishData(std::uint32_t a_uUsed) const { return a_uUsed == m_uDataSize; }
    std::uint8_t* DataAt(std::uint32_t a_uOffset) const { return m_pData + a_uOffset; }
    // Bytes of the block after the vertices and padded triangles.
    std::uint32_t BaseDataSize() const { return MeshDataSize(m_uTriangleCount, m_uVertexCount); }
    std::uint32_t GetDataSize() const { return m_uDataSize; }

    KV3d* m_pVertices = nullptr;
    KMeshTriangle* m_pTriangles = nullptr;
    KMeshBox m_oBox;
    std::uint16_t m_uVertexCount = 0;
    std::uint16_t m_uTriangleCount = 0;
    std::uint16_t m_uStamp = 0;
    std::uint16_t m_uGroundFlags = 0;
    std::uint16_t m_uStateFlags = 0;

protected:
    std::uint8_t* m_pData = nullptr;
    std::uint32_t m_uDataSize = 0;
};

// Where a record starts and how many bytes it holds: Fits tells whether a
// read stayed inside it (a record cut short would have read its
// neighbour's bytes).
struct KMeshRecordSpan
{
    explicit KMeshRecordSpan(IKFile* a_pFile);
    bool Fits(IKFile* a_pFile) const;
    std::int64_t m_iStart;
    std::int64_t m_iLeft;
};
// Reads a_iCount values of a_iSize bytes; true when they were all there
// (always for a count of 0).
bool KReadMeshValues(IKFile* a_pFile, void* a_pValues, int a_iSize, int a_iCount);
// Reads a matrix of 64 bytes; false on a short read. Its flags word is
// recomputed.
bool KReadMeshMatrix(IKFile* a_pFile, GfxMatrix& a_rMatrix);
void KWriteMeshMatrix(IKFile* a_pFile, const GfxMatrix& a_rMatrix);
bool KReadMeshBox(IKFile* a_pFile, KMeshBox& a_rBox);
