/*
 * Holds the geometry under the collision meshes: box and segment tests, triangle queries, and the
 * reads that fill a mesh from a record. LoadBase places vertices and triangles in a single block
 * and checks every index, and the triangle queries rely on that because they index without checks.
 * IntersectSegment tries the mesh's box first and walks the triangles only if the segment meets
 * it. Boxes are kept, read and written with the maximum corner first.
 */
#include "Legacy/Scene/Klusters/ICollisionMesh.h"

#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/IKLoadingInterfaces.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace
{
// When either value is NaN the comparison fails and the second one is returned; MeshMax does the
// same.
float MeshMin(float a_fA, float a_fB)
{
    return a_fA < a_fB ? a_fA : a_fB;
}
float MeshMax(float a_fA, float a_fB)
{
    return a_fA > a_fB ? a_fA : a_fB;
}
KV3d MeshSub(const KV3d& a_rA, const KV3d& a_rB)
{
    return {a_rA.x - a_rB.x, a_rA.y - a_rB.y, a_rA.z - a_rB.z};
}
KV3d MeshCross(const KV3d& a_rA, const KV3d& a_rB)
{
    return {a_rA.y * a_rB.z - a_rA.z * a_rB.y, a_rA.z * a_rB.x - a_rA.x * a_rB.z, a_rA.x * a_rB.y - a_rA.y * a_rB.x};
}
// One axis of the separating-axis test: the segment's interval against the
// box's, widened by the margin.
bool MeshAxisMeets(float a_fO, float a_fD, float a_fMax, float a_fMin, float a_fMargin)
{
    // The direction may be negative, so the ends are ordered by min and max. Origin 5 and
    // direction -3 cover 2 to 5; against a box from 6 to 9 a margin of 0.5 misses, while a margin
    // of 1 just touches, which counts as meeting.
    const float fEnd = a_fO + a_fD;
    return MeshMax(a_fO, fEnd) >= a_fMin - a_fMargin && MeshMin(a_fO, fEnd) <= a_fMax + a_fMargin;
}
} // namespace

KMeshBox KSegmentBox(const KSegment& a_rSegment)
{
    const KV3d& o = a_rSegment.m_vOrigin;
    const KV3d e = {o.x + a_rSegment.m_vDirection.x, o.y + a_rSegment.m_vDirection.y, o.z + a_rSegment.m_vDirection.z};
    return {{MeshMax(o.x, e.x), MeshMax(o.y, e.y), MeshMax(o.z, e.z)},
            {MeshMin(o.x, e.x), MeshMin(o.y, e.y), MeshMin(o.z, e.z)}};
}

KV3d KBoxCentre(const KMeshBox& a_rBox)
{
    return {(a_rBox.m_vMax.x + a_rBox.m_vMin.x) * 0.5f, (a_rBox.m_vMax.y + a_rBox.m_vMin.y) * 0.5f,
            (a_rBox.m_vMax.z + a_rBox.m_vMin.z) * 0.5f};
}

// The faces belong to the box, so a point exactly on the grown limit is inside.
bool PointInGrownBox(const KV3d& a_rPoint, const KMeshBox& a_rBox, float a_fMargin)
{
    return a_rPoint.x >= a_rBox.m_vMin.x - a_fMargin && a_rPoint.x <= a_rBox.m_vMax.x + a_fMargin
           && a_rPoint.y >= a_rBox.m_vMin.y - a_fMargin && a_rPoint.y <= a_rBox.m_vMax.y + a_fMargin
           && a_rPoint.z >= a_rBox.m_vMin.z - a_fMargin && a_rPoint.z <= a_rBox.m_vMax.z + a_fMargin;
}

bool PointInBox(const KV3d& a_rPoint, const KMeshBox& a_rBox)
{
    return PointInGrownBox(a_rPoint, a_rBox, 0.0f);
}

// There is no upper limit on y: any height above the floor passes. The tolerance lowers only the
// floor and does not widen the x and z sides.
bool PointAboveBoxFloor(const KV3d& a_rPoint, const KMeshBox& a_rBox, float a_fTolerance)
{
    return a_rPoint.x >= a_rBox.m_vMin.x && a_rPoint.x <= a_rBox.m_vMax.x && a_rPoint.z >= a_rBox.m_vMin.z
           && a_rPoint.z <= a_rBox.m_vMax.z && a_rPoint.y >= a_rBox.m_vMin.y - a_fTolerance;
}

bool SweptSegmentOverlapsBox(const KSegment& a_rSegment, const KMeshBox& a_rBox, float a_fMargin)
{
    const KV3d& o = a_rSegment.m_vOrigin;
    const KV3d& d = a_rSegment.m_vDirection;
    const KV3d& mx = a_rBox.m_vMax;
    const KV3d& mn = a_rBox.m_vMin;
    // The three box axes come first, as they are cheap and reject most distant segments.
    if (!MeshAxisMeets(o.x, d.x, mx.x, mn.x, a_fMargin) || !MeshAxisMeets(o.y, d.y, mx.y, mn.y, a_fMargin)
        || !MeshAxisMeets(o.z, d.z, mx.z, mn.z, a_fMargin))
        return false;
    // Here m is twice the offset between the two midpoints and e is the full box size, so both
    // sides of the tests below carry the same factor of 2 and nothing has to be halved.
    const KV3d m = {2.0f * o.x + d.x - (mx.x + mn.x), 2.0f * o.y + d.y - (mx.y + mn.y), 2.0f * o.z + d.z - (mx.z + mn.z)};
    const KV3d e = {mx.x - mn.x, mx.y - mn.y, mx.z - mn.z};
    if (std::fabs(m.z * d.y - m.y * d.z) > e.y * std::fabs(d.z) + e.z * std::fabs(d.y) + a_fMargin)
        return false;
    if (std::fabs(m.x * d.z - d.x * m.z) > std::fabs(d.x) * e.z + e.x * std::fabs(d.z) + a_fMargin)
        return false;
    // This catches segments that pass a corner. For a box from 0 to 1 on each axis, origin (2,
    // 0.5, 0.5) and direction (-1.5, 1.5, 0) meet all three box axes, but m is (1.5, 1.5, 0), the
    // left side is 4.5 and the right side 3, so there is no overlap.
    if (std::fabs(d.x * m.y - m.x * d.y) > std::fabs(d.x) * e.y + e.x * std::fabs(d.y) + a_fMargin)
        return false;
    return true;
}

bool SegmentOverlapsBox(const KSegment& a_rSegment, const KMeshBox& a_rBox)
{
    return SweptSegmentOverlapsBox(a_rSegment, a_rBox, 0.0f);
}

KMeshBox TransformBox(const KMeshBox& a_rBox, const GfxMatrix& a_rMatrix)
{
    const GfxVector3* aRows[3] = {&a_rMatrix.m_vRight, &a_rMatrix.m_vUp, &a_rMatrix.m_vAt};
    const float aMax[3] = {a_rBox.m_vMax.x, a_rBox.m_vMax.y, a_rBox.m_vMax.z};
    const float aMin[3] = {a_rBox.m_vMin.x, a_rBox.m_vMin.y, a_rBox.m_vMin.z};
    // Both corners start at the matrix position, and each input axis then adds its smaller product
    // to the minimum and its larger one to the maximum. The result encloses the turned box without
    // visiting its eight corners.
    float aOutMax[3] = {a_rMatrix.m_vPos.x, a_rMatrix.m_vPos.y, a_rMatrix.m_vPos.z};
    float aOutMin[3] = {aOutMax[0], aOutMax[1], aOutMax[2]};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
        {
            const float fRow = i == 0 ? aRows[j]->x : i == 1 ? aRows[j]->y : aRows[j]->z;
            // A negative matrix entry swaps the ends: -1 with a box from 1 to 3 gives -3 and -1,
            // so the minimum takes -3 and the maximum -1.
            const float a = fRow * aMax[j];
            const float b = fRow * aMin[j];
            aOutMin[i] += MeshMin(a, b);
            aOutMax[i] += MeshMax(a, b);
        }
    return {{aOutMax[0], aOutMax[1], aOutMax[2]}, {aOutMin[0], aOutMin[1], aOutMin[2]}};
}

KV3d KTransformPoint(const KV3d& a_rPoint, const GfxMatrix& a_rMatrix)
{
    const GfxVector3 v = {a_rPoint.x, a_rPoint.y, a_rPoint.z};
    GfxVector3 o;
    GfxVector3TransformPoint(&o, &v, &a_rMatrix);
    return {o.x, o.y, o.z};
}

KV3d KTransformVector(const KV3d& a_rVector, const GfxMatrix& a_rMatrix)
{
    const GfxVector3 v = {a_rVector.x, a_rVector.y, a_rVector.z};
    GfxVector3 o;
    GfxVector3TransformVector(&o, &v, &a_rMatrix);
    return {o.x, o.y, o.z};
}

ICollisionMesh::~ICollisionMesh()
{
    // The vertex and triangle pointers point into this block, so they are never freed on their
    // own.
    delete[] m_pData;
}

// The box, flag words and stamp keep their values; only the geometry goes. Any triangle pointer
// handed out earlier, such as the one in a CSSegmentHit, is invalid afterwards.
void ICollisionMesh::Clear()
{
    delete[] m_pData;
    m_pData = nullptr;
    m_uDataSize = 0;
    m_pVertices = nullptr;
    m_pTriangles = nullptr;
    m_uVertexCount = 0;
    m_uTriangleCount = 0;
}

int ICollisionMesh::DeclareSave(int a_iKind)
{
    // Kinds from KSaveCheckpoint to KSaveOptions, both included, succeed without registering the
    // mesh.
    if (a_iKind >= KSaveCheckpoint && a_iKind <= KSaveOptions)
        return 1;
    if (const CKYellowPages* pPages = oGetLegacyYellowPages())
        if (IKSavingInterfaces* pSaving = pPages->GetSavingManager())
            pSaving->RegisterObject(this, nullptr);
    return 1;
}

void ICollisionMesh::SetGroundFlag(int a_iBit, bool a_bValue)
{
    // A bit outside 0 to 15 has no place in the 16-bit word and is ignored.
    if (a_iBit < 0 || a_iBit > 15)
        return;
    const std::uint16_t uBit = std::uint16_t(1u << a_iBit);
    m_uGroundFlags = std::uint16_t(a_bValue ? (m_uGroundFlags | uBit) : (m_uGroundFlags & ~uBit));
}

KV3d ICollisionMesh::TriangleNormal(const KMeshTriangle& a_rTriangle) const
{
    // The normal is the cross product of B - A and C - A, so swapping two indices of a triangle
    // turns it round.
    const KV3d& a = m_pVertices[a_rTriangle.m_uA];
    KV3d n = MeshCross(MeshSub(m_pVertices[a_rTriangle.m_uB], a), MeshSub(m_pVertices[a_rTriangle.m_uC], a));
    V3dNormalize(n);
    return n;
}

// A Möller-Trumbore test against every triangle. The fraction in a_rHit is both input and output:
// only a nearer hit replaces it, so the caller must set it first, and passing one record through
// several meshes leaves the nearest hit of all.
bool ICollisionMesh::IntersectTriangles(const KSegment& a_rSegment, CSSegmentHit& a_rHit)
{
    const KV3d& o = a_rSegment.m_vOrigin;
    const KV3d& d = a_rSegment.m_vDirection;
    bool bHit = false;
    for (std::uint32_t i = 0; i < m_uTriangleCount; ++i)
    {
        const KMeshTriangle& rTriangle = m_pTriangles[i];
        const KV3d& a = m_pVertices[rTriangle.m_uA];
        const KV3d e1 = MeshSub(m_pVertices[rTriangle.m_uB], a);
        const KV3d e2 = MeshSub(m_pVertices[rTriangle.m_uC], a);
        const KV3d p = MeshCross(d, e2);
        const float fDet = GfxDot3(p, e1);
        // A determinant near 0 means that the segment runs parallel to the triangle or the
        // triangle has no area, and the divisions below would blow up. Both signs are accepted
        // otherwise, so triangles are hit from either side.
        if (fDet > -Epsilon && fDet < Epsilon)
            continue;
        const KV3d s = MeshSub(o, a);
        // u and v are the weights of corners B and C. The small tolerance lets a segment through
        // an edge shared by two triangles hit at least one of them despite rounding.
        const float u = GfxDot3(s, p) / fDet;
        if (u < -Epsilon || u > OnePlusEpsilon)
            continue;
        const KV3d q = MeshCross(s, e1);
        const float v = GfxDot3(d, q) / fDet;
        if (v < -Epsilon || u + v > OnePlusEpsilon)
            continue;
        const float t = GfxDot3(e2, q) / fDet;
        // t is 0 at the origin and 1 at the segment's end. With 0.7 stored, a hit at 0.4 replaces
        // it; a later one at exactly 0.4 does not, so the first triangle wins a tie.
        if (t > -Epsilon && t < OnePlusEpsilon && t < a_rHit.m_fFraction)
        {
            a_rHit.m_fFraction = t;
            a_rHit.m_pTriangle = &rTriangle;
            bHit = true;
        }
    }
    if (bHit)
        a_rHit.m_pMesh = this;
    return bHit;
}

bool ICollisionMesh::IntersectSegment(const KSegment& a_rSegment, CSSegmentHit& a_rHit)
{
    // A miss here leaves a_rHit untouched. The box must enclose the triangles, or real hits are
    // lost.
    if (!SegmentOverlapsBox(a_rSegment, m_oBox))
        return false;
    return IntersectTriangles(a_rSegment, a_rHit);
}

bool ICollisionMesh::TriangleHoldsPoint(const KMeshTriangle& a_rTriangle, const KV3d& a_rPoint) const
{
    const KV3d& a = m_pVertices[a_rTriangle.m_uA];
    const KV3d& b = m_pVertices[a_rTriangle.m_uB];
    const KV3d& c = m_pVertices[a_rTriangle.m_uC];
    const KV3d& p = a_rPoint;
    // Only x and z count, and a point on an edge is inside. All three signs must agree, so winding
    // matters: corners at (x, z) = (0, 0), (0, 1), (1, 0), whose normal points up in y, hold (0.2,
    // 0.2), while the reverse order does not.
    return (b.x - a.x) * (p.z - a.z) - (b.z - a.z) * (p.x - a.x) <= 0.0f
           && (c.x - b.x) * (p.z - b.z) - (c.z - b.z) * (p.x - b.x) <= 0.0f
           && (a.x - c.x) * (p.z - c.z) - (a.z - c.z) * (p.x - c.x) <= 0.0f;
}

const KMeshTriangle* ICollisionMesh::FindTriangleUnder(const KV3d& a_rPoint) const
{
    // The first match in list order is returned. Heights are not compared, so where triangles
    // overlap in x and z it need not be the nearest below the point.
    for (std::uint32_t i = 0; i < m_uTriangleCount; ++i)
        if (TriangleHoldsPoint(m_pTriangles[i], a_rPoint))
            return &m_pTriangles[i];
    return nullptr;
}

std::uint32_t ICollisionMesh::MeshDataSize(std::uint32_t a_uTriangles, std::uint32_t a_uVertices)
{
    // A triangle takes 6 bytes, rounded up to a multiple of 4, and a vertex 12: 3 triangles and 5
    // vertices need 20 + 60 = 80. The 16-bit counts that LoadBase passes cannot overflow this.
    return ((6u * a_uTriangles + 3u) & ~3u) + 12u * a_uVertices;
}

bool ICollisionMesh::LoadBase(IKFile* a_pFile)
{
    Clear();
    std::uint32_t uDataSize = 0;
    std::uint16_t uTriangles = 0, uVertices = 0;
    if (!KReadMeshValues(a_pFile, &uDataSize, 4, 1))
        return false;
    // Every byte of the block comes from the record, so a block larger than
    // the rest of the record cannot be filled.
    const std::int64_t iLeft = a_pFile->RecordBytesLeft();
    if (iLeft < 0 || std::int64_t(uDataSize) > iLeft)
        return false;
    if (!KReadMeshValues(a_pFile, &uTriangles, 2, 1) || !KReadMeshValues(a_pFile, &uVertices, 2, 1))
        return false;
    // The stated size may exceed what the counts need but not fall short, or the reads below would
    // run past the block.
    if (MeshDataSize(uTriangles, uVertices) > uDataSize)
        return false;
    m_pData = new (std::nothrow) std::uint8_t[uDataSize ? uDataSize : 1]();
    if (!m_pData)
        return false;
    m_uDataSize = uDataSize;
    m_pVertices = reinterpret_cast<KV3d*>(m_pData);
    // Vertices come first in memory although the record gives the triangles first. The float
    // triples then start at the aligned front of the block, and the 2-byte indices can follow at
    // any multiple of 12.
    m_pTriangles = reinterpret_cast<KMeshTriangle*>(m_pData + 12u * uVertices);
    m_uVertexCount = uVertices;
    m_uTriangleCount = uTriangles;
    // The chain stops at the first short read, and its order is the record's order, so the
    // operands cannot be rearranged.
    bool bRead = KReadMeshValues(a_pFile, m_pTriangles, 2, 3 * uTriangles)
                 && KReadMeshValues(a_pFile, m_pVertices, 4, 3 * uVertices)
                 && KReadMeshBox(a_pFile, m_oBox) && KReadMeshValues(a_pFile, &m_uGroundFlags, 2, 1)
                 && KReadMeshValues(a_pFile, &m_uStateFlags, 2, 1);
    // Every index is checked once here; an index equal to the vertex count is already out of
    // range.
    for (std::uint32_t i = 0; bRead && i < uTriangles; ++i)
        bRead = m_pTriangles[i].m_uA < uVertices && m_pTriangles[i].m_uB < uVertices && m_pTriangles[i].m_uC < uVertices;
    m_uStamp = 0;
    if (!bRead)
        Clear();
    return bRead;
}

KMeshRecordSpan::KMeshRecordSpan(IKFile* a_pFile) : m_iStart(a_pFile->Tell()), m_iLeft(a_pFile->RecordBytesLeft()) {}

bool KMeshRecordSpan::Fits(IKFile* a_pFile) const
{
    // Compares the bytes consumed since construction with those left at that time: with 100 left
    // at the start, having read 100 fits and 101 does not. A negative start or remainder never
    // fits.
    return m_iStart >= 0 && m_iLeft >= 0 && a_pFile->Tell() - m_iStart <= m_iLeft;
}

bool KReadMeshValues(IKFile* a_pFile, void* a_pValues, int a_iSize, int a_iCount)
{
    // A count of 0 or less succeeds without touching the file, which lets a mesh with no triangles
    // or vertices load.
    return a_iCount <= 0 || a_pFile->ReadValues(a_pValues, a_iSize, a_iCount) == a_iSize * a_iCount;
}

bool KReadMeshMatrix(IKFile* a_pFile, GfxMatrix& a_rMatrix)
{
    if (!KReadMeshValues(a_pFile, &a_rMatrix, 4, 16))
        return false;
    GfxMatrixUpdateFlags(&a_rMatrix);
    return true;
}

void KWriteMeshMatrix(IKFile* a_pFile, const GfxMatrix& a_rMatrix)
{
    // The flags are updated on a copy, as the caller's matrix is const.
    GfxMatrix oMatrix = a_rMatrix;
    GfxMatrixUpdateFlags(&oMatrix);
    a_pFile->WriteValues(&oMatrix, 4, 16);
}

bool KReadMeshBox(IKFile* a_pFile, KMeshBox& a_rBox)
{
    // The six floats go through a local, so a short read leaves the caller's box unchanged.
    float a[6];
    if (!KReadMeshValues(a_pFile, a, 4, 6))
        return false;
    a_rBox = {{a[0], a[1], a[2]}, {a[3], a[4], a[5]}};
    return true;
}
