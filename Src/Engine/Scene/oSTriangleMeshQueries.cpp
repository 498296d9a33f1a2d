// Queries and editing passes of the triangle mesh. Every pass that reads
// vertices through a triangle skips the triangles naming a missing vertex.

#include "Engine/Scene/oSTriangleMesh.h"

#include "Engine/Scene/oCVertexLayers.h"

#include "Kernel/Math/oRandom.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

namespace
{
// P on the plane of (p0, e1, e2) lies in the triangle within 0.01.
bool oMeshInsideWithTolerance(const oCVec3& a_v3P, const oCVec3& a_v3P0, const oCVec3& a_v3E1, const oCVec3& a_v3E2)
{
    // Solves W = alpha * e1 + beta * e2 from the dot products of W with both edges.
    const oCVec3 v3W = a_v3P - a_v3P0;
    const double d11 = oCVec3::Dot(a_v3E1, a_v3E1), d12 = oCVec3::Dot(a_v3E1, a_v3E2), d22 = oCVec3::Dot(a_v3E2, a_v3E2);
    const double w1 = oCVec3::Dot(v3W, a_v3E1), w2 = oCVec3::Dot(v3W, a_v3E2);
    // D is minus the squared length of e1 x e2, so it is zero for collinear edges.
    // oMeshRayTriangle rejects such triangles before it calls here, which keeps the divisions
    // below defined.
    const double D = d12 * d12 - d11 * d22;
    const double fAlpha = (w2 * d12 - w1 * d22) / D;
    const double fBeta = (w1 * d12 - w2 * d11) / D;
    // The tolerance is a share of the edges, not a distance: on an edge 200 units long, 0.01 lets
    // a point lie 2 units outside. Alpha 0.5 with beta 0.505 sums to 1.005 and still passes.
    return fAlpha >= -0.01 && fBeta >= -0.01 && fAlpha <= 1.01 && fAlpha + fBeta <= 1.01;
}

// Nearest looks at the whole mesh for the smallest t. Any and Front stop at the first hit in array
// order, which need not be the closest; Front also counts only triangles whose normal points
// against the ray.
enum class EMeshRayMode
{
    Nearest,
    Any,
    Front
};

// The ray from + t (to - from) against one triangle: t >= 0 and the point in
// the triangle within the tolerance. a_rfA is N . (to - from).
bool oMeshRayTriangle(const oCVec3& a_v3From, const oCVec3& a_v3To, const oCVec3& p0, const oCVec3& p1, const oCVec3& p2,
                      bool a_bFrontOnly, float& a_rfT)
{
    const oCVec3 e1 = p1 - p0, e2 = p2 - p0;
    const oCVec3 N = oCVec3::Cross(e1, e2);
    // Rejects triangles of nearly no area; written as a negated comparison, it rejects NaN as
    // well.
    if (!(N.SquaredLength() > 9e-12f))
        return false;
    const float fA = oCVec3::Dot(N, a_v3To - a_v3From);
    if (a_bFrontOnly && fA >= 0.0f)
        return false;
    // A ray parallel to the plane would divide by almost zero below.
    if (std::fabs(fA) < 1e-8f)
        return false;
    // Follows from N . (from + t * (to - from) - p0) = 0.
    const float fT = -oCVec3::Dot(N, a_v3From - p0) / fA;
    // There is no upper limit on t: the ray runs on past a_v3To, and t = 2 is a hit at twice that
    // distance.
    if (fT < 0.0f)
        return false;
    if (!oMeshInsideWithTolerance(a_v3From + (a_v3To - a_v3From) * fT, p0, e1, e2))
        return false;
    a_rfT = fT;
    return true;
}

bool oMeshRay(const oSTriangleMesh& a_rMesh, const oCVec3& a_v3From, const oCVec3& a_v3To, EMeshRayMode a_eMode,
              oCVec3* a_pv3Hit)
{
    float fBest = FLT_MAX;
    bool bFound = false;
    for (const oSTriangle& rT : a_rMesh.m_vTriangles)
    {
        if (!a_rMesh.IsTriangleValid(rT))
            continue;
        float fT = 0.0f;
        if (!oMeshRayTriangle(a_v3From, a_v3To, a_rMesh.m_vVertices[rT.m_au32[0]].m_v3Position,
                              a_rMesh.m_vVertices[rT.m_au32[1]].m_v3Position,
                              a_rMesh.m_vVertices[rT.m_au32[2]].m_v3Position, a_eMode == EMeshRayMode::Front, fT))
            continue;
        if (a_eMode != EMeshRayMode::Nearest)
        {
            fBest = fT;
            bFound = true;
            break;
        }
        // The strict comparison keeps the earlier triangle when two hits have the same t.
        if (fT < fBest)
        {
            fBest = fT;
            bFound = true;
        }
    }
    // On a miss the caller's hit point is left untouched.
    if (bFound && a_pv3Hit)
        *a_pv3Hit = a_v3From * (1.0f - fBest) + a_v3To * fBest;
    return bFound;
}

// v / |v|, or zero for a vector of no length.
oCVec3 oMeshUnit(const oCVec3& a_v3)
{
    const float fLength = a_v3.Length();
    return fLength > 0.0f ? a_v3 * (1.0f / fLength) : oCVec3();
}

// The bone index of an influence that counts: weight above zero and a bone
// that has a name.
bool oMeshInfluenceCounts(const oSSkinningWeights& a_rW, int a_iInfluence, uint32_t a_uBoneCount)
{
    return a_rW.m_afWeights[a_iInfluence] > 0.0f && a_rW.m_au8Bones[a_iInfluence] < a_uBoneCount;
}
} // namespace

bool oSTriangleMesh::RayCast(const oCVec3& a_v3From, const oCVec3& a_v3To, oCVec3& a_rv3Hit) const
{
    return oMeshRay(*this, a_v3From, a_v3To, EMeshRayMode::Nearest, &a_rv3Hit);
}

bool oSTriangleMesh::RayCastAny(const oCVec3& a_v3From, const oCVec3& a_v3To, oCVec3& a_rv3Hit) const
{
    return oMeshRay(*this, a_v3From, a_v3To, EMeshRayMode::Any, &a_rv3Hit);
}

bool oSTriangleMesh::RayCastFront(const oCVec3& a_v3From, const oCVec3& a_v3To, oCVec3* a_pv3Hit) const
{
    return oMeshRay(*this, a_v3From, a_v3To, EMeshRayMode::Front, a_pv3Hit);
}

// Finds the highest point of the transformed mesh above or below a point of the XZ plane; the
// second coordinate of a_v2Point is the Z. When nothing is hit the Y of a_rv3Out stays at
// -FLT_MAX, and its X and Z are not written.
bool oSTriangleMesh::GetHeightAt(const oCVec2& a_v2Point, const oCMatrix4& a_m4Transform, oCVec3& a_rv3Out) const
{
    const float x = a_v2Point.m_fX, z = a_v2Point.m_fY;
    a_rv3Out.m_fY = -FLT_MAX;
    bool bResult = false;
    for (const oSTriangle& rT : m_vTriangles)
    {
        if (!IsTriangleValid(rT))
            continue;
        const oCVec3 A = a_m4Transform.TransformPoint(m_vVertices[rT.m_au32[0]].m_v3Position);
        const oCVec3 B = a_m4Transform.TransformPoint(m_vVertices[rT.m_au32[1]].m_v3Position);
        const oCVec3 C = a_m4Transform.TransformPoint(m_vVertices[rT.m_au32[2]].m_v3Position);
        const oCVec3 N = oCVec3::Cross(B - A, C - A);
        const float fLength = N.Length();
        // The length of N is twice the area, so triangles below an area of 0.05 are skipped. The
        // ratio skips those within about 6 degrees of vertical, which have no useful height.
        if (fLength == 0.0f || fLength < 0.1f || std::fabs(N.m_fY) / fLength < 0.1f)
            continue;
        // Each value tells on which side of an edge the point lies, seen along Y.
        const float sAB = (x - B.m_fX) * (A.m_fZ - B.m_fZ) - (z - B.m_fZ) * (A.m_fX - B.m_fX);
        const float sBC = (x - C.m_fX) * (B.m_fZ - C.m_fZ) - (z - C.m_fZ) * (B.m_fX - C.m_fX);
        const float sCA = (x - A.m_fX) * (C.m_fZ - A.m_fZ) - (z - A.m_fZ) * (C.m_fX - A.m_fX);
        const bool b1 = sAB < 0.01f, b2 = sBC < 0.01f, b3 = sCA < 0.01f;
        // The signs must agree, whichever way the triangle winds. For corners (0, 0), (1, 0), (0,
        // 1) and the point (0.25, 0.25) the values are 0.25, 0.5 and 0.25; the other winding makes
        // them all negative.
        if (!((b1 && b2 && b3) || (!b1 && !b2 && !b3)))
            continue;
        bResult = true;
        // The vertical segment reaches one unit beyond the highest and lowest corners, so a flat
        // triangle still gives a segment with a length.
        const float fTop = std::max({A.m_fY, B.m_fY, C.m_fY}) + 1.0f;
        const float fBottom = std::min({A.m_fY, B.m_fY, C.m_fY}) - 1.0f;
        float fT = 0.0f;
        if (!oMeshRayTriangle(oCVec3(x, fTop, z), oCVec3(x, fBottom, z), A, B, C, false, fT))
            continue;
        // For corners between 2 and 5 the segment runs from 6 down to 1, and t = 0.4 gives a
        // height of 1 * 0.4 + 6 * 0.6 = 4.
        const float fHeight = fBottom * fT + fTop * (1.0f - fT);
        if (fHeight > a_rv3Out.m_fY)
            a_rv3Out = oCVec3(x, fHeight, z);
    }
    return bResult;
}

// Replaces each triangle that has the edge A-B, in either direction, by two triangles meeting at
// M. The halves keep the winding: with A = 0, B = 1 and M = 7, {5, 1, 0} becomes {5, 1, 7} and {5,
// 7, 0}.
void oSTriangleMesh::SplitEdge(uint32_t a_uA, uint32_t a_uB, uint32_t a_uM)
{
    // The count is fixed first, so the halves added at the end are not visited again.
    const uint32_t uCount = GetNbTriangles();
    for (uint32_t i = 0; i < uCount; ++i)
    {
        const uint32_t* pC = m_vTriangles[i].m_au32;
        for (int e = 0; e < 3; ++e)
        {
            const uint32_t p = pC[e], q = pC[(e + 1) % 3];
            if (!((p == a_uA && q == a_uB) || (p == a_uB && q == a_uA)))
                continue;
            // All three indices are copied out before Add, which may move the storage that pC
            // points into.
            const uint32_t r = pC[(e + 2) % 3];
            if (p != q)
            {
                m_vTriangles[i] = oSTriangle{{r, p, a_uM}};
                m_vTriangles.Add(oSTriangle{{r, a_uM, q}});
            }
            break;
        }
    }
}

void oSTriangleMesh::AddVertexOnEdge(uint32_t a_uA, uint32_t a_uB, const oCVec3& a_v3Position)
{
    // The index is taken before the append and names the vertex created next. Only its position is
    // set here.
    const uint32_t uNew = GetNbVertices();
    AppendVertices(1)->m_v3Position = a_v3Position;
    SplitEdge(a_uA, a_uB, uNew);
}

// Gives the share of the way from A to B at which P lies, or -1 when P is not on the edge. With A
// at 0, B at 10 and P at 3 on a line the result is 0.3.
float oSTriangleMesh::GetEdgeParameter(const oCVec3& a_v3P, const oCVec3& a_v3A, const oCVec3& a_v3B)
{
    const float fAB = oCVec3::Distance(a_v3A, a_v3B), fPA = oCVec3::Distance(a_v3P, a_v3A), fPB = oCVec3::Distance(a_v3P, a_v3B);
    // Between the ends the two directions are opposite and their dot product is near -1. The
    // absolute value also lets points beyond an end through, and the distance tests reject those.
    // At an end itself one unit vector is zero, so the result is -1.
    if (std::fabs(oCVec3::Dot(oMeshUnit(a_v3P - a_v3A), oMeshUnit(a_v3P - a_v3B))) > 0.99f && fAB > fPA && fAB > fPB)
        return fPA / fAB;
    return -1.0f;
}

void oSTriangleMesh::InsertPointOnEdges(const oCVec3& a_v3Point)
{
    // Triangles added by the splits lie past this count and are not visited.
    const uint32_t uCount = GetNbTriangles();
    for (uint32_t i = 0; i < uCount; ++i)
    {
        if (!IsTriangleValid(m_vTriangles[i]))
            continue;
        for (int e = 0; e < 3; ++e)
        {
            const uint32_t a = m_vTriangles[i].m_au32[e], b = m_vTriangles[i].m_au32[(e + 1) % 3];
            // The positions are copies, because AddVertexOnEdge grows the vertex array.
            const oCVec3 A = m_vVertices[a].m_v3Position, B = m_vVertices[b].m_v3Position;
            const float fAB = oCVec3::Distance(A, B), fPA = oCVec3::Distance(a_v3Point, A), fPB = oCVec3::Distance(a_v3Point, B);
            if (!(std::fabs(oCVec3::Dot(oMeshUnit(a_v3Point - A), oMeshUnit(a_v3Point - B))) > 0.99f && fPA < fAB &&
                  fPB < fAB && fPA / fAB > 0.0f))
                continue;
            const float f = fPA / fAB;
            // A point within one hundredth of an end adds no vertex, yet it still ends the search
            // in this triangle.
            if (f > 0.01f && f < 0.99f)
                AddVertexOnEdge(a, b, a_v3Point);
            // One split per triangle is enough. SplitEdge has already divided the neighbours on
            // the same edge, and when they are reached, their edges ending at the new vertex fail
            // the test, since a unit vector there is zero.
            break;
        }
    }
}

void oSTriangleMesh::ComputeNormals()
{
    for (oSVertex& rV : m_vVertices)
        rV.m_v3Normal.SetZero();
    for (const oSTriangle& rT : m_vTriangles)
    {
        if (!IsTriangleValid(rT))
            continue;
        const oCVec3& p0 = m_vVertices[rT.m_au32[0]].m_v3Position;
        const oCVec3 N = oCVec3::Cross(m_vVertices[rT.m_au32[1]].m_v3Position - p0, m_vVertices[rT.m_au32[2]].m_v3Position - p0);
        const float fSquared = N.SquaredLength();
        if (!(fSquared > oDegenerateSquaredLength))
            continue;
        // Each triangle adds a normal of length one, so large and small triangles weigh the same
        // at a shared vertex.
        const oCVec3 n = N * (1.0f / std::sqrt(fSquared));
        for (uint32_t c : rT.m_au32)
            m_vVertices[c].m_v3Normal += n;
    }
    // A vertex that received nothing keeps a zero normal, as does one whose contributions cancel
    // out exactly.
    for (oSVertex& rV : m_vVertices)
        if (rV.m_v3Normal.SquaredLength() > oDegenerateSquaredLength)
            rV.m_v3Normal *= 1.0f / rV.m_v3Normal.Length();
}

void oSTriangleMesh::ComputeTangents()
{
    oCVec3VertexLayer* pTangent = FindOrAddVec3Layer("tangent");
    oCVec3VertexLayer* pBinormal = FindOrAddVec3Layer("binormal");
    // An existing layer may hold earlier results, so both are zeroed before the sums start.
    for (uint32_t i = 0; i < GetNbVertices(); ++i)
        pTangent->m_vElements[i] = pBinormal->m_vElements[i] = oCVec3();
    for (const oSTriangle& rT : m_vTriangles)
    {
        if (!IsTriangleValid(rT))
            continue;
        const oSVertex& a = m_vVertices[rT.m_au32[0]];
        const oSVertex& b = m_vVertices[rT.m_au32[1]];
        const oSVertex& c = m_vVertices[rT.m_au32[2]];
        const oCVec3 e1 = b.m_v3Position - a.m_v3Position, e2 = c.m_v3Position - a.m_v3Position;
        const float du1 = b.m_v2TexCoord.m_fX - a.m_v2TexCoord.m_fX, du2 = c.m_v2TexCoord.m_fX - a.m_v2TexCoord.m_fX;
        const float dv1 = b.m_v2TexCoord.m_fY - a.m_v2TexCoord.m_fY, dv2 = c.m_v2TexCoord.m_fY - a.m_v2TexCoord.m_fY;
        // The V parts cancel in T and the U parts in B, leaving vectors along the texture axes up
        // to sign and scale. UV steps of (1, 0) along e1 and (0, 1) along e2 give T = -e1 and B =
        // e2.
        const oCVec3 T = e2 * dv1 - e1 * dv2, B = e2 * du1 - e1 * du2;
        // Triangles whose texture coordinates coincide or lie on a line give zero vectors and add
        // nothing.
        if (!(T.SquaredLength() > oDegenerateSquaredLength && B.SquaredLength() > oDegenerateSquaredLength))
            continue;
        const oCVec3 t = T * (1.0f / T.Length()), bn = B * (1.0f / B.Length());
        for (uint32_t k : rT.m_au32)
        {
            pTangent->m_vElements[k] += t;
            pBinormal->m_vElements[k] += bn;
        }
    }
    for (uint32_t i = 0; i < GetNbVertices(); ++i)
    {
        oCVec3& rT = pTangent->m_vElements[i];
        oCVec3& rB = pBinormal->m_vElements[i];
        // Vertices without a usable sum get the X and Y axes, so both layers end with vectors of
        // length one. They are not made perpendicular to the normal.
        rT = rT.SquaredLength() > oDegenerateSquaredLength ? rT * (1.0f / rT.Length()) : oCVec3(1.0f, 0.0f, 0.0f);
        rB = rB.SquaredLength() > oDegenerateSquaredLength ? rB * (1.0f / rB.Length()) : oCVec3(0.0f, 1.0f, 0.0f);
    }
}

// Multiplies the light into the vertex colours, so a second call works on the already lit result;
// alpha is kept. Normals must be up to date. A normal facing along the direction gets the A share
// alone, one facing against it gets L as well, capped at 1. Colour 0.8 with A = 0.25, L = 1 and d
// = -0.5 gives 0.4 + 0.2 = 0.6.
void oSTriangleMesh::ApplyDirectionalLight(const oCVec3& A, const oCVec3& L, const oCVec3& a_v3Direction)
{
    for (oSVertex& rV : m_vVertices)
    {
        const float d = oCVec3::Dot(rV.m_v3Normal, a_v3Direction);
        oCColor& c = rV.m_cColor;
        if (d >= 0.0f)
            c.Set(A.m_fX * c.m_fR, A.m_fY * c.m_fG, A.m_fZ * c.m_fB, c.m_fA);
        else
            c.Set(std::min(1.0f, L.m_fX * c.m_fR * -d + A.m_fX * c.m_fR), std::min(1.0f, L.m_fY * c.m_fG * -d + A.m_fY * c.m_fG),
                  std::min(1.0f, L.m_fZ * c.m_fB * -d + A.m_fZ * c.m_fB), c.m_fA);
    }
}

void oSTriangleMesh::Unweld()
{
    // The source of the copies: the old vertices and a copy of every layer.
    oSTriangleMesh oOld;
    oOld.CopyFrom(*this);
    // Valid triangles are counted first, because the arrays take their final size before they are
    // refilled from the copy.
    uint32_t uKept = 0;
    for (const oSTriangle& rT : oOld.m_vTriangles)
        uKept += oOld.IsTriangleValid(rT) ? 1 : 0;
    SetNbVertices(3 * uKept);
    SetNbTriangles(uKept);
    uint32_t i = 0;
    for (const oSTriangle& rT : oOld.m_vTriangles)
    {
        if (!oOld.IsTriangleValid(rT))
            continue;
        for (uint32_t k = 0; k < 3; ++k)
            CopyVertexFrom(3 * i + k, oOld, rT.m_au32[k]);
        // The index i advances for valid triangles only, which closes the gaps: if the second of
        // three is skipped, the third becomes triangle 1 with vertices 3, 4 and 5.
        m_vTriangles[i] = oSTriangle{{3 * i, 3 * i + 1, 3 * i + 2}};
        ++i;
    }
}

bool oSTriangleMesh::AreTrianglesDisjoint() const
{
    std::vector<bool> vUsed(GetNbVertices(), false);
    for (const oSTriangle& rT : m_vTriangles)
    {
        if (!IsTriangleValid(rT))
            continue;
        // All corners are tested before one is marked, so a triangle that repeats its own vertex
        // does not count as sharing.
        for (uint32_t c : rT.m_au32)
            if (vUsed[c])
                return false;
        for (uint32_t c : rT.m_au32)
            vUsed[c] = true;
    }
    return true;
}

// Sorts the triangles into new meshes by the bones they use, each with its own short bone list.
// The meshes come from Create and are handed over through a_rvOut; nothing here deletes them. On
// false, a_rvOut is unchanged.
bool oSTriangleMesh::SplitByBoneCount(uint32_t a_uMaxBones, oCTVector<oSTriangleMesh*>& a_rvOut) const
{
    const uint32_t uBoneCount = m_vsBoneNames.Count();
    const oCSkinningVertexLayer* pSkinning = FindSkinningLayer();
    if (uBoneCount < a_uMaxBones || !pSkinning)
        return false;
    // CopyVertexFrom pairs layers by position, so the skinning layer is looked for at this same
    // index in each new mesh. The loop ends because FindSkinningLayer took the pointer from this
    // list.
    uint32_t uSkinningIndex = 0;
    while (m_vpLayers[uSkinningIndex] != pSkinning)
        ++uSkinningIndex;
    struct oSGroup
    {
        std::vector<uint8_t> m_vBones;
        oSTriangleMesh* m_pMesh;
    };
    std::vector<oSGroup> vGroups;
    for (const oSTriangle& rT : m_vTriangles)
    {
        if (!IsTriangleValid(rT))
            continue;
        // Collects the distinct bones that the three corners use with a weight above zero.
        std::vector<uint8_t> vBones;
        for (uint32_t c : rT.m_au32)
            for (int k = 0; k < 4; ++k)
            {
                const oSSkinningWeights& rW = pSkinning->m_vElements[c];
                if (oMeshInfluenceCounts(rW, k, uBoneCount) &&
                    std::find(vBones.begin(), vBones.end(), rW.m_au8Bones[k]) == vBones.end())
                    vBones.push_back(rW.m_au8Bones[k]);
            }
        oSGroup* pGroup = nullptr;
        for (oSGroup& rGroup : vGroups)
        {
            uint32_t uMissing = 0;
            for (uint8_t u8 : vBones)
                uMissing += std::find(rGroup.m_vBones.begin(), rGroup.m_vBones.end(), u8) == rGroup.m_vBones.end() ? 1 : 0;
            // The first group with room takes the triangle, and its total must stay below
            // a_uMaxBones. With a limit of 4, a group of 2 bones accepts one missing bone but not
            // two. The limit is tested only for joining an existing group.
            if (rGroup.m_vBones.size() + uMissing < a_uMaxBones)
            {
                for (uint8_t u8 : vBones)
                    if (std::find(rGroup.m_vBones.begin(), rGroup.m_vBones.end(), u8) == rGroup.m_vBones.end())
                        rGroup.m_vBones.push_back(u8);
                pGroup = &rGroup;
                break;
            }
        }
        if (!pGroup)
        {
            oSTriangleMesh* pMesh = Create();
            // The layers are cloned without elements and in order; the vertices bring their values
            // later.
            for (const oIVertexLayer* pLayer : m_vpLayers)
                if (oIVertexLayer* pNew = pLayer->Clone(false))
                    pMesh->AddLayer(pNew);
            a_rvOut.Add(pMesh);
            vGroups.push_back(oSGroup{vBones, pMesh});
            // Points into vGroups, so it holds only until the next push_back; it is looked up
            // afresh for each triangle.
            pGroup = &vGroups.back();
        }
        oSTriangleMesh& rMesh = *pGroup->m_pMesh;
        const uint32_t g = rMesh.GetNbVertices();
        rMesh.AppendVertices(3);
        rMesh.m_vTriangles.Add(oSTriangle{{g, g + 1, g + 2}});
        oCSkinningVertexLayer* pNewSkinning = uSkinningIndex < rMesh.m_vpLayers.Count() &&
                                                      rMesh.m_vpLayers[uSkinningIndex]->GetClassId() == oCSkinningVertexLayer::ClassId
                                                  ? static_cast<oCSkinningVertexLayer*>(rMesh.m_vpLayers[uSkinningIndex])
                                                  : nullptr;
        for (uint32_t k = 0; k < 3; ++k)
        {
            // Brings the old bone indices along, which the loop below rewrites to positions in the
            // group's list.
            rMesh.CopyVertexFrom(g + k, *this, rT.m_au32[k]);
            if (!pNewSkinning)
                continue;
            oSSkinningWeights& rW = pNewSkinning->m_vElements[g + k];
            for (int i = 0; i < 4; ++i)
            {
                if (!(rW.m_afWeights[i] > 0.0f))
                    continue;
                const auto it = std::find(pGroup->m_vBones.begin(), pGroup->m_vBones.end(), rW.m_au8Bones[i]);
                // In a group with bones {4, 9, 2}, bone 9 becomes 1. An influence with weight but
                // no named bone gets 255, and one without weight keeps its old index.
                rW.m_au8Bones[i] = rW.m_au8Bones[i] < uBoneCount && it != pGroup->m_vBones.end()
                                       ? uint8_t(it - pGroup->m_vBones.begin())
                                       : uint8_t(255);
            }
        }
    }
    // Names are added after the last triangle, when the groups have stopped growing, and in group
    // order, so the rewritten indices match them.
    for (oSGroup& rGroup : vGroups)
        for (uint8_t u8 : rGroup.m_vBones)
            rGroup.m_pMesh->m_vsBoneNames.Add(m_vsBoneNames[u8]);
    return true;
}

uint32_t oSTriangleMesh::RemoveUnusedBones()
{
    oCSkinningVertexLayer* pSkinning = FindSkinningLayer();
    const uint32_t uBoneCount = m_vsBoneNames.Count();
    if (uBoneCount == 0 || !pSkinning)
        return 0;
    std::vector<uint32_t> vUses(uBoneCount, 0);
    for (const oSSkinningWeights& rW : pSkinning->m_vElements)
        for (int k = 0; k < 4; ++k)
            if (oMeshInfluenceCounts(rW, k, uBoneCount))
                ++vUses[rW.m_au8Bones[k]];
    std::vector<uint8_t> vNewIndex(uBoneCount, 0);
    uint32_t uNext = 0, uRemoved = 0;
    for (uint32_t b = 0; b < uBoneCount; ++b)
    {
        if (vUses[b] != 0)
        {
            // Used bones are numbered in their old order, so the names that stay keep their
            // sequence.
            vNewIndex[b] = uint8_t(uNext++);
            continue;
        }
        // Earlier removals have already shifted the names, so bone b now stands at uNext. With
        // bones 0 and 3 of four in use, both removals happen at position 1 and bone 3 becomes 1.
        m_vsBoneNames.RemoveAt(uNext);
        ++uRemoved;
    }
    if (uRemoved != 0)
        for (oSSkinningWeights& rW : pSkinning->m_vElements)
            for (int k = 0; k < 4; ++k)
                if (oMeshInfluenceCounts(rW, k, uBoneCount))
                    rW.m_au8Bones[k] = vNewIndex[rW.m_au8Bones[k]];
    return uRemoved;
}

uint32_t oSTriangleMesh::RemoveUnusedVertices()
{
    const uint32_t uCount = GetNbVertices();
    // UINT32_MAX marks an unused vertex; the 0 set below only means used until the real index
    // replaces it.
    std::vector<uint32_t> vRemap(uCount, UINT32_MAX);
    for (const oSTriangle& rT : m_vTriangles)
        if (IsTriangleValid(rT))
            for (uint32_t c : rT.m_au32)
                vRemap[c] = 0;
    uint32_t uUsed = 0;
    for (uint32_t i = 0; i < uCount; ++i)
    {
        if (vRemap[i] == UINT32_MAX)
            continue;
        vRemap[i] = uUsed;
        // The target never lies above i, so moving in ascending order does not overwrite a vertex
        // still to be read. If 0, 2 and 3 are used, they become 0, 1 and 2.
        if (uUsed != i)
            CopyVertex(uUsed, i);
        ++uUsed;
    }
    // A triangle naming a missing vertex keeps its indices: they stay past
    // the (smaller) new count.
    for (oSTriangle& rT : m_vTriangles)
        if (IsTriangleValid(rT))
            for (uint32_t& c : rT.m_au32)
                c = vRemap[c];
    // Shrinking comes last, because the validity tests above need the old vertex count.
    SetNbVertices(uUsed);
    return uCount - uUsed;
}

uint32_t oSTriangleMesh::RemoveSmallTriangles(float a_fMinArea)
{
    uint32_t uRemoved = 0;
    for (uint32_t i = 0; i < GetNbTriangles();)
    {
        // GetTriangleArea gives 0 for a triangle naming a missing vertex, so the validity test is
        // what keeps such triangles in the mesh.
        if (IsTriangleValid(m_vTriangles[i]) && GetTriangleArea(i) < a_fMinArea)
        {
            // The last triangle fills the hole and i stays, so the moved one is tested next. This
            // changes the triangle order; the vertices stay.
            m_vTriangles[i] = m_vTriangles[GetNbTriangles() - 1];
            m_vTriangles.Truncate(GetNbTriangles() - 1);
            ++uRemoved;
            continue;
        }
        ++i;
    }
    return uRemoved;
}

float oSTriangleMesh::GetTriangleArea(uint32_t a_uTriangle) const
{
    const oSTriangle& rT = m_vTriangles[a_uTriangle];
    if (!IsTriangleValid(rT))
        return 0.0f;
    const oCVec3& p0 = m_vVertices[rT.m_au32[0]].m_v3Position;
    return 0.5f * oCVec3::Cross(m_vVertices[rT.m_au32[1]].m_v3Position - p0, m_vVertices[rT.m_au32[2]].m_v3Position - p0).Length();
}

oCVec3& oSTriangleMesh::GetRandomPointOnTriangle(oCVec3& a_rv3Out, uint32_t a_uTriangle) const
{
    // The square root spreads the points evenly over the area; without it they would crowd around
    // p0. Both numbers are drawn before the validity test, so an invalid triangle also advances
    // the random sequence.
    const float r1 = std::sqrt(float(oRand() % 1000) * 0.001f);
    const float r2 = float(oRand() % 1000) * 0.001f;
    const oSTriangle& rT = m_vTriangles[a_uTriangle];
    if (!IsTriangleValid(rT))
        return a_rv3Out = oCVec3();
    const oCVec3& p0 = m_vVertices[rT.m_au32[0]].m_v3Position;
    const oCVec3& p1 = m_vVertices[rT.m_au32[1]].m_v3Position;
    const oCVec3& p2 = m_vVertices[rT.m_au32[2]].m_v3Position;
    // The weights add up to 1, which keeps the point in the triangle: r1 = 0.5 and r2 = 0.4 give
    // 0.5, 0.3 and 0.2.
    return a_rv3Out = p0 * (1.0f - r1) + p1 * ((1.0f - r2) * r1) + p2 * (r2 * r1);
}
