/*
 * Builds the records of collision meshes and klusters, and simple flat meshes to fill them with.
 * The mesh writers share one leading part, CollisionRecordsBase; grounds add edges and border
 * walls, walls add matrices, and the dynamic kinds append a local box, a node and one more matrix.
 * Vertices are written in the mesh's own space, and a local-to-world matrix passed down affects
 * just the leading box. List counts are cast to 16 bits, so a list must stay below 65536 entries
 * for its count to match.
 */
#include "Tools/LegacyRecords/oLegacyCollisionRecords.h"

#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"

#include <algorithm>
#include <limits>

namespace
{
// Treats the point as a row vector: the rows are scaled by x, y and z and the position row is
// added. Elements 3, 7, 11 and 15 are not read, so there is no divide by w.
std::array<float, 3> CollisionRecordsApply(const oLegacyMatrix& a_rM, const std::array<float, 3>& a_rP)
{
    return {a_rP[0] * a_rM[0] + a_rP[1] * a_rM[4] + a_rP[2] * a_rM[8] + a_rM[12],
            a_rP[0] * a_rM[1] + a_rP[1] * a_rM[5] + a_rP[2] * a_rM[9] + a_rM[13],
            a_rP[0] * a_rM[2] + a_rP[1] * a_rM[6] + a_rP[2] * a_rM[10] + a_rM[14]};
}

// A null matrix gives the box in the mesh's own space. A box supplied by the caller is returned as
// it is, whatever the matrix.
oSLegacyBox CollisionRecordsBox(const oSLegacyMesh& a_rMesh, const oLegacyMatrix* a_pToWorld)
{
    if (a_rMesh.m_bBox)
        return a_rMesh.m_oBox;
    oSLegacyBox oBox;
    const float fBig = std::numeric_limits<float>::max();
    // Starts inverted, so the first vertex replaces both bounds, even when its coordinates are all
    // negative.
    for (int i = 0; i < 3; ++i)
    {
        oBox.m_aMax[i] = -fBig;
        oBox.m_aMin[i] = fBig;
    }
    for (const auto& v : a_rMesh.m_vVertices)
    {
        const std::array<float, 3> w = a_pToWorld ? CollisionRecordsApply(*a_pToWorld, v) : v;
        for (int i = 0; i < 3; ++i)
        {
            oBox.m_aMax[i] = std::max(oBox.m_aMax[i], w[i]);
            oBox.m_aMin[i] = std::min(oBox.m_aMin[i], w[i]);
        }
    }
    // Without vertices the inverted start values would remain, so the default box is used instead.
    if (a_rMesh.m_vVertices.empty())
        oBox = oSLegacyBox{};
    return oBox;
}

// The maximum corner goes out before the minimum, in mesh and kluster records alike.
void CollisionRecordsBoxOut(oCLegacyRecordBuilder& a_rOut, const oSLegacyBox& a_rBox)
{
    for (float f : a_rBox.m_aMax)
        a_rOut.F32(f);
    for (float f : a_rBox.m_aMin)
        a_rOut.F32(f);
}

void CollisionRecordsMatrixOut(oCLegacyRecordBuilder& a_rOut, const oLegacyMatrix& a_rMatrix)
{
    // The fourth word of each row is written as integer 0 whatever the matrix holds, so a 1 in
    // element 15 does not reach the record.
    for (int i = 0; i < 16; ++i)
        if (i % 4 == 3)
            a_rOut.U32(0);
        else
            a_rOut.F32(a_rMatrix[std::size_t(i)]);
}

// Data size, counts, triangles, vertices, box, flags.
void CollisionRecordsBase(oCLegacyRecordBuilder& a_rOut, const oSLegacyMesh& a_rMesh, bool a_bGround,
                          const oLegacyMatrix* a_pToWorld)
{
    // The size leads the record, so it is worked out from the list lengths before anything is
    // written, not measured afterwards.
    a_rOut.U32(a_rMesh.m_uDataSizeOverride ? a_rMesh.m_uDataSizeOverride : oLegacyMeshDataSize(a_rMesh, a_bGround));
    a_rOut.U16(std::uint16_t(a_rMesh.m_vTriangles.size())).U16(std::uint16_t(a_rMesh.m_vVertices.size()));
    for (const auto& t : a_rMesh.m_vTriangles)
        a_rOut.U16(t[0]).U16(t[1]).U16(t[2]);
    for (const auto& v : a_rMesh.m_vVertices)
        a_rOut.F32(v[0]).F32(v[1]).F32(v[2]);
    CollisionRecordsBoxOut(a_rOut, CollisionRecordsBox(a_rMesh, a_pToWorld));
    a_rOut.U16(a_rMesh.m_uGroundFlags).U16(a_rMesh.m_uStateFlags);
}

// The base must be told this is a ground, so that its data size includes the edges and border
// walls. Both counts are written even when the lists are empty.
void CollisionRecordsGround(oCLegacyRecordBuilder& a_rOut, const oSLegacyMesh& a_rMesh, const oLegacyMatrix* a_pToWorld)
{
    CollisionRecordsBase(a_rOut, a_rMesh, true, a_pToWorld);
    a_rOut.U16(std::uint16_t(a_rMesh.m_vEdges.size()));
    for (const oSLegacyMeshEdge& e : a_rMesh.m_vEdges)
        a_rOut.U16(e.m_uStart).U16(e.m_uEnd);
    a_rOut.U16(std::uint16_t(a_rMesh.m_vBorderWalls.size()));
    for (const oSLegacyMeshBorderWall& w : a_rMesh.m_vBorderWalls)
        a_rOut.U16(w.m_uStart).U16(w.m_uEnd).F32(w.m_fStartExtrusion).F32(w.m_fEndExtrusion);
    a_rOut.F32(a_rMesh.m_fEdgeFloorOffset).F32(a_rMesh.m_fReferenceHeight);
}
} // namespace

oLegacyMatrix oLegacyIdentityMatrix()
{
    // The last element is 0, not 1: the fourth column is unused here and is written as zeros.
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0};
}

oLegacyMatrix oLegacyWallFrame(int a_iFacing, float a_fX, float a_fY, float a_fZ)
{
    // Local x is the world's vertical, local y the facing, local z = x x y.
    static const float s_aFacings[4][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
    // The mask keeps the index inside the table: 4 wraps to 0 and -1 to 3.
    const float* f = s_aFacings[a_iFacing & 3];
    const float aAt[3] = {f[2], 0.0f, -f[0]};
    return {0, 1, 0, 0, f[0], f[1], f[2], 0, aAt[0], aAt[1], aAt[2], 0, a_fX, a_fY, a_fZ, 0};
}

oLegacyMatrix oLegacyRigidInverse(const oLegacyMatrix& a_rM)
{
    oLegacyMatrix o = oLegacyIdentityMatrix();
    // The transpose undoes the rotation only while the rows are orthonormal; a scaled matrix would
    // give a wrong inverse.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            o[std::size_t(r * 4 + c)] = a_rM[std::size_t(c * 4 + r)];
    // Needs the transposed rows from the loop above, as the old position is turned by them and
    // negated. With no rotation, position (5, 0, 2) becomes (-5, 0, -2).
    for (int c = 0; c < 3; ++c)
        o[std::size_t(12 + c)] = -(a_rM[12] * o[std::size_t(c)] + a_rM[13] * o[std::size_t(4 + c)]
                                   + a_rM[14] * o[std::size_t(8 + c)]);
    return o;
}

std::uint32_t oLegacyMeshDataSize(const oSLegacyMesh& a_rMesh, bool a_bGround)
{
    // A triangle takes 6 bytes and the sum is rounded up to a multiple of 4: one gives 8, two give
    // 12. The padding is counted only; the writer emits no filler bytes. Two triangles and four
    // vertices make 12 + 48 = 60, and four edges on a ground raise that to 76.
    std::uint32_t u = ((6u * std::uint32_t(a_rMesh.m_vTriangles.size()) + 3u) & ~3u)
                      + 12u * std::uint32_t(a_rMesh.m_vVertices.size());
    if (a_bGround)
        u += 4u * std::uint32_t(a_rMesh.m_vEdges.size()) + 12u * std::uint32_t(a_rMesh.m_vBorderWalls.size());
    return u;
}

std::vector<std::uint8_t> oLegacyCollisionMeshData(const oSLegacyMesh& a_rMesh)
{
    oCLegacyRecordBuilder oOut;
    CollisionRecordsBase(oOut, a_rMesh, false, nullptr);
    return oOut.Take();
}

std::vector<std::uint8_t> oLegacyGroundData(const oSLegacyMesh& a_rMesh)
{
    oCLegacyRecordBuilder oOut;
    CollisionRecordsGround(oOut, a_rMesh, nullptr);
    return oOut.Take();
}

std::vector<std::uint8_t> oLegacyDynamicGroundData(const oSLegacyMesh& a_rMesh)
{
    oCLegacyRecordBuilder oOut;
    // The leading box is taken in world space, while the one appended next stays in the mesh's own
    // space.
    CollisionRecordsGround(oOut, a_rMesh, &a_rMesh.m_oToWorld);
    CollisionRecordsBoxOut(oOut, CollisionRecordsBox(a_rMesh, nullptr));
    oOut.U32(a_rMesh.m_uNode);
    CollisionRecordsMatrixOut(oOut, oLegacyRigidInverse(a_rMesh.m_oToWorld));
    return oOut.Take();
}

std::vector<std::uint8_t> oLegacyWallData(const oSLegacyMesh& a_rMesh)
{
    oCLegacyRecordBuilder oOut;
    CollisionRecordsBase(oOut, a_rMesh, false, &a_rMesh.m_oToWorld);
    CollisionRecordsMatrixOut(oOut, a_rMesh.m_oToWorld);
    CollisionRecordsMatrixOut(oOut, oLegacyRigidInverse(a_rMesh.m_oToWorld));
    return oOut.Take();
}

std::vector<std::uint8_t> oLegacyDynamicWallData(const oSLegacyMesh& a_rMesh)
{
    oCLegacyRecordBuilder oOut;
    oOut.Bytes(oLegacyWallData(a_rMesh));
    // The copy drops a caller-supplied box, so the second box is measured from the untransformed
    // vertices while the wall record above keeps the supplied one.
    oSLegacyMesh oPlain = a_rMesh;
    oPlain.m_bBox = false;
    CollisionRecordsBoxOut(oOut, CollisionRecordsBox(oPlain, nullptr));
    oOut.U32(a_rMesh.m_uNode);
    CollisionRecordsMatrixOut(oOut, a_rMesh.m_oNodeRelative);
    return oOut.Take();
}

std::vector<std::uint8_t> oLegacyMeshKlusterData(const oSLegacyBox& a_rBox, const std::vector<std::uint32_t>& a_rGrounds,
                                                 const std::vector<std::uint32_t>& a_rWalls,
                                                 const std::vector<std::uint32_t>& a_rMeshes, std::uint32_t a_uNext)
{
    oCLegacyRecordBuilder oOut;
    CollisionRecordsBoxOut(oOut, a_rBox);
    oOut.U16(std::uint16_t(a_rGrounds.size())).U16(std::uint16_t(a_rWalls.size())).U16(std::uint16_t(a_rMeshes.size()));
    // The references follow in the same order as the three counts, without separators, so the
    // counts alone show where one list ends.
    for (const std::vector<std::uint32_t>* pList : {&a_rGrounds, &a_rWalls, &a_rMeshes})
        for (std::uint32_t u : *pList)
            oOut.U32(u);
    oOut.U32(a_uNext);
    return oOut.Take();
}

oSLegacyMesh oLegacyFlatGround(float a_fX0, float a_fZ0, float a_fX1, float a_fZ1, float a_fY)
{
    oSLegacyMesh o;
    o.m_vVertices = {{a_fX0, a_fY, a_fZ0}, {a_fX1, a_fY, a_fZ0}, {a_fX1, a_fY, a_fZ1}, {a_fX0, a_fY, a_fZ1}};
    // Both triangles are wound so that their normals point to +y, provided x0 < x1 and z0 < z1;
    // swapping one pair of bounds turns them over.
    o.m_vTriangles = {{0, 3, 1}, {2, 1, 3}};
    // Normals (end z - start z, start x - end x) face the ground's inside.
    o.m_vEdges = {{1, 0}, {2, 1}, {3, 2}, {0, 3}};
    return o;
}

oSLegacyMesh oLegacyFlatWall(int a_iFacing, float a_fX, float a_fY, float a_fZ, float a_fHalfWidth, float a_fHeight)
{
    // The wall is a ground laid out in local space, with x running over the height and z over the
    // width; the frame then stands it up. For facing 0 at (5, 0, 0), half width 2 and height 3,
    // the local corner (3, 0, 2) lands at (5, 3, -2).
    oSLegacyMesh o = oLegacyFlatGround(0.0f, -a_fHalfWidth, a_fHeight, a_fHalfWidth, 0.0f);
    o.m_vEdges.clear();
    o.m_oToWorld = oLegacyWallFrame(a_iFacing, a_fX, a_fY, a_fZ);
    return o;
}
