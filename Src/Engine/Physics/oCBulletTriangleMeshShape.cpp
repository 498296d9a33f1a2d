#include "Engine/Physics/oCBulletTriangleMeshShape.h"

#include "Engine/Physics/oPhysicLimits.h"
#include "Engine/Scene/oSTriangleMesh.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{
bool TriangleDataPosition(const oCVec3& a_v3)
{
    return oIsPhysicPosition(a_v3.m_fX, a_v3.m_fY, a_v3.m_fZ);
}

// A triangle Bullet may read: three vertices the mesh has, each a position
// within the physics bound.
bool TriangleDataUsable(const oSTriangleMesh& a_rMesh, const oSTriangle& a_rTriangle)
{
    const std::uint32_t uVertices = a_rMesh.GetNbVertices();
    for (int k = 0; k < 3; ++k)
        if (a_rTriangle.m_au32[k] >= uVertices ||
            !TriangleDataPosition(a_rMesh.m_vVertices[a_rTriangle.m_au32[k]].m_v3Position))
            return false;
    return true;
}
} // namespace

void oSBulletTriangleData::BuildFrom(const oSTriangleMesh& a_rMesh)
{
    Release();
    const std::uint32_t uVertices = a_rMesh.GetNbVertices();
    std::uint32_t uTriangles = 0;
    for (const oSTriangle& rTriangle : a_rMesh.m_vTriangles)
        if (TriangleDataUsable(a_rMesh, rTriangle))
            ++uTriangles;
    // Bullet counts in int: a mesh beyond that is not made into a shape.
    if (uTriangles == 0 || uVertices > 0x7FFFFFFFu / 12u || uTriangles > 0x7FFFFFFFu / 12u)
        return;
    const std::size_t uBytes = std::size_t(12) * uVertices + std::size_t(12) * uTriangles;
    std::uint8_t* pBuffer = static_cast<std::uint8_t*>(std::malloc(uBytes));
    if (!pBuffer)
        return;
    float* pfPositions = reinterpret_cast<float*>(pBuffer);
    for (std::uint32_t i = 0; i < uVertices; ++i)
    {
        // A position Bullet must not see is written as the origin: no
        // triangle kept names it, but the array is Bullet's to walk.
        const oCVec3& rPosition = a_rMesh.m_vVertices[i].m_v3Position;
        const bool bUsable = TriangleDataPosition(rPosition);
        pfPositions[3 * i + 0] = bUsable ? rPosition.m_fX : 0.0f;
        pfPositions[3 * i + 1] = bUsable ? rPosition.m_fY : 0.0f;
        pfPositions[3 * i + 2] = bUsable ? rPosition.m_fZ : 0.0f;
    }
    std::int32_t* piIndices = reinterpret_cast<std::int32_t*>(pBuffer + std::size_t(12) * uVertices);
    std::uint32_t uWritten = 0;
    for (const oSTriangle& rTriangle : a_rMesh.m_vTriangles)
    {
        if (!TriangleDataUsable(a_rMesh, rTriangle))
            continue;
        for (int k = 0; k < 3; ++k)
            piIndices[3 * uWritten + k] = static_cast<std::int32_t>(rTriangle.m_au32[k]);
        ++uWritten;
    }
    m_pOwnedBuffer = pBuffer;
    m_pVertexBase = pfPositions;
    m_pIndexBase = piIndices;
    m_iTriangleCount = static_cast<std::int32_t>(uTriangles);
    m_iVertexCount = static_cast<std::int32_t>(uVertices);
    m_iIndexStride = 12;
    m_iVertexStride = 12;
}

void oSBulletTriangleData::Release()
{
    std::free(m_pOwnedBuffer);
    m_pOwnedBuffer = nullptr;
    m_pIndexBase = nullptr;
    m_pVertexBase = nullptr;
    m_iTriangleCount = 0;
    m_iIndexStride = 0;
    m_iVertexCount = 0;
    m_iVertexStride = 0;
}

void oSBulletTriangleData::ShareFrom(const oSBulletTriangleData& a_rOther)
{
    Release();
    m_pIndexBase = a_rOther.m_pIndexBase;
    m_pVertexBase = a_rOther.m_pVertexBase;
    m_iTriangleCount = a_rOther.m_iTriangleCount;
    m_iIndexStride = a_rOther.m_iIndexStride;
    m_iVertexCount = a_rOther.m_iVertexCount;
    m_iVertexStride = a_rOther.m_iVertexStride;
}

namespace
{
// An empty record still gives Bullet one valid (degenerate) triangle to read:
// its hierarchy builder cannot work on none. The triangle is never hit.
const std::int32_t s_aiEmptyTriangleIndices[3] = {0, 0, 0};
const float s_afEmptyTrianglePositions[3] = {0.0f, 0.0f, 0.0f};

btIndexedMesh TriangleMeshPart(const oSBulletTriangleData& a_rData)
{
    btIndexedMesh oPart;
    const bool bEmpty = a_rData.m_iTriangleCount == 0;
    oPart.m_numTriangles = bEmpty ? 1 : a_rData.m_iTriangleCount;
    oPart.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(bEmpty ? s_aiEmptyTriangleIndices
                                                                               : a_rData.m_pIndexBase);
    oPart.m_triangleIndexStride = 12;
    oPart.m_numVertices = bEmpty ? 1 : a_rData.m_iVertexCount;
    oPart.m_vertexBase = reinterpret_cast<const unsigned char*>(bEmpty ? s_afEmptyTrianglePositions
                                                                        : a_rData.m_pVertexBase);
    oPart.m_vertexStride = 12;
    oPart.m_indexType = PHY_INTEGER;
    oPart.m_vertexType = PHY_FLOAT;
    return oPart;
}
} // namespace

oCBulletTriangleIndexVertexArray::oCBulletTriangleIndexVertexArray(const oSBulletTriangleData& a_rData)
{
    addIndexedMesh(TriangleMeshPart(a_rData), PHY_INTEGER);
}

oSBulletTriangleMeshParts::oSBulletTriangleMeshParts(const oSBulletTriangleData& a_rShared)
    : m_oArray((m_oInUse.ShareFrom(a_rShared), m_oInUse))
{
}

oSBulletTriangleMeshParts::oSBulletTriangleMeshParts(const oSTriangleMesh& a_rMesh)
    : m_bOwnsData(true), m_oArray((m_oOwn.BuildFrom(a_rMesh), m_oInUse.ShareFrom(m_oOwn), m_oInUse))
{
}

oCBulletTriangleMeshShape::oCBulletTriangleMeshShape(const oSBulletTriangleData& a_rData)
    : oSBulletTriangleMeshParts(a_rData), btBvhTriangleMeshShape(&m_oArray, true, true)
{
}

oCBulletTriangleMeshShape::oCBulletTriangleMeshShape(const oSTriangleMesh& a_rMesh)
    : oSBulletTriangleMeshParts(a_rMesh), btBvhTriangleMeshShape(&m_oArray, true, true)
{
}

oCBulletConvexHullShape::oCBulletConvexHullShape(const oSTriangleMesh& a_rMesh)
    : btConvexHullShape(nullptr, 0)
{
    // Bullet copies the points; the bounds are computed once, after the last.
    // Positions beyond the physics bound are left out; a hull without a
    // point (Bullet's step would read one that is not there) holds the
    // origin alone. The points are written in place into room for every
    // vertex, then the array is cut to the points kept: added one by one,
    // each would pay Bullet's out-of-line append. The room is not filled
    // first (resize would write each point twice).
    const std::uint32_t uVertices = std::min<std::uint32_t>(a_rMesh.m_vVertices.Count(), std::uint32_t(INT_MAX));
    m_unscaledPoints.resizeNoInitialize(int(uVertices));
    // Each point is written at the next free place and kept by counting it
    // (no branch per point: a left-out one is overwritten by the next).
    int iKept = 0;
    btVector3* pPoints = uVertices > 0 ? &m_unscaledPoints[0] : nullptr;
    const oSVertex* pVertices = uVertices > 0 ? &a_rMesh.m_vVertices[0] : nullptr;
#if defined(__SSE2__)
    // Four lanes a vertex: the position and the float after it (the
    // normal's x, inside the same vertex), that lane cleared as
    // btVector3(x, y, z) clears it, so that it passes the bound test too.
    const __m128 vXyz = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
    const __m128 vAbs = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
    const __m128 vLimit = _mm_set1_ps(oPhysicPositionLimit);
    static_assert(offsetof(oSVertex, m_v3Position) + 4 * sizeof(float) <= sizeof(oSVertex));
#endif
    for (std::uint32_t i = 0; i < uVertices; ++i)
    {
        const oCVec3& rv3 = pVertices[i].m_v3Position;
#if defined(__SSE2__)
        const __m128 v = _mm_and_ps(_mm_loadu_ps(&rv3.m_fX), vXyz);
        _mm_storeu_ps(&pPoints[iKept].m_floats[0], v);
        // oIsPhysicPosition on each coordinate (a value that is not a
        // number fails it too).
        iKept += int(_mm_movemask_ps(_mm_cmple_ps(_mm_and_ps(v, vAbs), vLimit)) == 0xF);
#else
        pPoints[iKept] = btVector3(rv3.m_fX, rv3.m_fY, rv3.m_fZ);
        // oIsPhysicPosition on each coordinate, as one comparison each (a
        // value that is not a number fails it too).
        iKept += int(std::fabs(rv3.m_fX) <= oPhysicPositionLimit) & int(std::fabs(rv3.m_fY) <= oPhysicPositionLimit) &
                 int(std::fabs(rv3.m_fZ) <= oPhysicPositionLimit);
#endif
    }
    m_unscaledPoints.resizeNoInitialize(iKept);
    if (getNumPoints() == 0)
        addPoint(btVector3(0.0f, 0.0f, 0.0f), false);
    recalcLocalAabb();
}
