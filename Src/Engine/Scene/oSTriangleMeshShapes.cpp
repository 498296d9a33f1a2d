// Ready-made shapes appended to a triangle mesh.

#include "Engine/Scene/oSTriangleMesh.h"

#include "Engine/Scene/oIVertexLayer.h"

#include "Kernel/Math/oCVec4.h"

#include <cmath>

namespace
{
constexpr float g_fMeshDegToRad = 0.017453292f;
const oCColor g_cMeshWhite(1.0f, 1.0f, 1.0f, 1.0f);
} // namespace

// Appends 16 vertices and 12 triangles after whatever the mesh already holds; normals are not
// written. Nothing sorts the two corners. With a_v3Min below a_v3Max on each axis, the triangles
// wind so that the cross product of their first two edges points out of the box.
void oSTriangleMesh::AddBox(const oCVec3& a_v3Min, const oCVec3& a_v3Max, const oCColor& a_cColor)
{
    const float dx = a_v3Max.m_fX - a_v3Min.m_fX, dy = a_v3Max.m_fY - a_v3Min.m_fY, dz = a_v3Max.m_fZ - a_v3Min.m_fZ;
    const oCVec3& lo = a_v3Min;
    const oCVec3& hi = a_v3Max;
    // The four side faces share one wrapped uv strip (vertices 0 to 7); the
    // bottom (8 to 11) and top (12 to 15) have their own.
    const oCVec3 av3Corners[8] = {{lo.m_fX, lo.m_fY, lo.m_fZ}, {lo.m_fX, lo.m_fY, hi.m_fZ}, {hi.m_fX, lo.m_fY, hi.m_fZ},
                                  {hi.m_fX, lo.m_fY, lo.m_fZ}, {lo.m_fX, hi.m_fY, lo.m_fZ}, {lo.m_fX, hi.m_fY, hi.m_fZ},
                                  {hi.m_fX, hi.m_fY, hi.m_fZ}, {hi.m_fX, hi.m_fY, lo.m_fZ}};
    // Uvs are lengths in mesh units, not 0 to 1. On the side strip u adds dx at high X and dz at
    // high Z: with dx 2 and dz 3 the corners get 0, 3, 5 and 2, so each side spans its own width.
    const oCVec2 av2Uvs[16] = {{0, 0},  {dz, 0},  {dx + dz, 0},  {dx, 0},  {0, dy}, {dz, dy}, {dx + dz, dy}, {dx, dy},
                               {0, 0},  {dz, 0},  {dz, dx},      {0, dx},  {0, 0},  {dz, 0},  {dz, dx},      {0, dx}};
    static const uint32_t s_auTriangles[12][3] = {{8, 11, 10}, {8, 10, 9}, {12, 13, 14}, {12, 14, 15},
                                                  {0, 1, 5},   {0, 5, 4},  {3, 0, 4},    {3, 4, 7},
                                                  {2, 3, 7},   {2, 7, 6},  {1, 2, 6},    {1, 6, 5}};
    const uint32_t c = GetNbVertices();
    for (const auto& rTriangle : s_auTriangles)
        m_vTriangles.Add(oSTriangle{{c + rTriangle[0], c + rTriangle[1], c + rTriangle[2]}});
    oSVertex* pV = AppendVertices(16);
    for (uint32_t i = 0; i < 16; ++i)
    {
        // Vertices 8 to 11 repeat the low corners 0 to 3 and 12 to 15 the high corners 4 to 7, so
        // vertex 13 sits on corner 5.
        pV[i].m_v3Position = av3Corners[i % 8];
        pV[i].m_v2TexCoord = av2Uvs[i];
        pV[i].m_cColor = a_cColor;
    }
}

void oSTriangleMesh::SetBox(const oCVec3& a_v3Min, const oCVec3& a_v3Max)
{
    Reset();
    AddBox(a_v3Min, a_v3Max, g_cMeshWhite);
}

void oSTriangleMesh::SetUnitCube()
{
    Reset();
    AddUnitCube();
}

void oSTriangleMesh::AddUnitCube()
{
    AddBox(oCVec3(-0.5f, -0.5f, -0.5f), oCVec3(0.5f, 0.5f, 0.5f), g_cMeshWhite);
}

// Builds the box in its own space, then moves only the vertices from index c on, so earlier shapes
// stay put. Uvs keep the untransformed sizes.
void oSTriangleMesh::AddTransformedBox(const oCMatrix4& a_m4Transform, const oCVec3& a_v3Min, const oCVec3& a_v3Max,
                                       const oCColor& a_cColor)
{
    const uint32_t c = GetNbVertices();
    AddBox(a_v3Min, a_v3Max, a_cColor);
    for (uint32_t i = c; i < GetNbVertices(); ++i)
        m_vVertices[i].m_v3Position = a_m4Transform.TransformPoint(m_vVertices[i].m_v3Position);
}

// Lays out the two poles first, then a_uStacks rings of a_uSlices vertices each, and writes
// positions only. The 16 by 12 of SetSphere gives 194 vertices and 384 triangles.
void oSTriangleMesh::AddSphere(float a_fRadius, uint32_t a_uSlices, uint32_t a_uStacks)
{
    // Without a ring there is nothing for the caps to close.
    if (a_uSlices == 0 || a_uStacks == 0)
        return;
    const uint32_t s = a_uSlices, t = a_uStacks;
    // Counted in 64 bits because 65536 slices by 65536 stacks would wrap to 0 in 32. Too large a
    // sphere leaves the mesh untouched.
    if (uint64_t(s) * t + 2 + GetNbVertices() > UINT32_MAX)
        return;
    const uint32_t c = GetNbVertices();
    oSVertex* pV = AppendVertices(s * t + 2);
    pV[0].m_v3Position = oCVec3(0.0f, a_fRadius, 0.0f);
    pV[1].m_v3Position = oCVec3(0.0f, -a_fRadius, 0.0f);
    for (uint32_t i = 1; i <= t; ++i)
    {
        // Dividing by t + 1 keeps the rings off the poles: three stacks lie at 45, 90 and 135
        // degrees.
        const float fTheta = float(i) * (180.0f / float(t + 1)) * g_fMeshDegToRad;
        const float fRing = std::fabs(a_fRadius * std::sin(fTheta));
        for (uint32_t j = 0; j < s; ++j)
        {
            const float fPhi = float(j) * (360.0f / float(s)) * g_fMeshDegToRad;
            pV[2 + (i - 1) * s + j].m_v3Position =
                oCVec3(std::cos(fPhi) * fRing, a_fRadius * std::cos(fTheta), std::sin(fPhi) * fRing);
        }
    }
    // The slice wraps, so the last quad of a band joins the ring's first vertices: with 16 slices,
    // slice 16 is slice 0.
    auto Ring = [c, s](uint32_t a_uRing, uint32_t a_uSlice) { return c + 2 + a_uRing * s + a_uSlice % s; };
    oGrowCapacityFor(m_vTriangles, GetNbTriangles() + 2 * s * t);
    // A single ring has no band; both caps then close on that one ring.
    for (uint32_t r = 0; r + 1 < t; ++r)
        for (uint32_t j = 0; j < s; ++j)
        {
            const uint32_t A = Ring(r, j), B = Ring(r, j + 1), C = Ring(r + 1, j + 1), D = Ring(r + 1, j);
            m_vTriangles.Add(oSTriangle{{A, B, C}});
            m_vTriangles.Add(oSTriangle{{A, C, D}});
        }
    // The caps take the ring's vertices in opposite order, so that with a positive radius each
    // faces outward like the bands.
    for (uint32_t j = 0; j < s; ++j)
    {
        m_vTriangles.Add(oSTriangle{{c, Ring(0, j + 1), Ring(0, j)}});
        m_vTriangles.Add(oSTriangle{{c + 1, Ring(t - 1, j), Ring(t - 1, j + 1)}});
    }
}

void oSTriangleMesh::SetSphere(float a_fRadius)
{
    Reset();
    AddSphere(a_fRadius, 16, 12);
}

void oSTriangleMesh::AddIcosahedron(float a_fRadius)
{
    // The squares of a and b add up to 1, and each corner below has one of each and a zero, so the
    // corners lie at distance 1 before scaling.
    const float a = 0.525731086730957f, b = 0.8506507873535156f;
    const oCVec3 av3Unit[12] = {{-a, b, 0}, {a, b, 0},   {-a, -b, 0}, {a, -b, 0}, {0, -a, b},  {0, a, b},
                                {0, -a, -b}, {0, a, -b}, {b, 0, -a},  {b, 0, a},  {-b, 0, -a}, {-b, 0, a}};
    static const uint32_t s_auFaces[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                              {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                              {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                              {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    const uint32_t c = GetNbVertices();
    oSVertex* pV = AppendVertices(12);
    for (uint32_t i = 0; i < 12; ++i)
    {
        pV[i].m_v3Position = av3Unit[i] * a_fRadius;
        pV[i].m_cColor = g_cMeshWhite;
    }
    for (const auto& rFace : s_auFaces)
        m_vTriangles.Add(oSTriangle{{c + rFace[0], c + rFace[1], c + rFace[2]}});
}

void oSTriangleMesh::SetIcosahedron(float a_fRadius)
{
    Reset();
    AddIcosahedron(a_fRadius);
}

// a_v3U and a_v3V are radius vectors: their lengths set the size of the rim. Rim points run from U
// towards V, so the triangles wind about the stored normal, U x V. With no segments only the
// centre vertex is added.
void oSTriangleMesh::AddDisc(const oCVec3& a_v3Centre, const oCVec3& a_v3U, const oCVec3& a_v3V, uint32_t a_uSegments)
{
    const uint32_t n = a_uSegments;
    if (uint64_t(GetNbVertices()) + n + 1 > UINT32_MAX)
        return;
    oCVec3 v3Normal = oCVec3::Cross(a_v3U, a_v3V);
    v3Normal.Normalize();
    const uint32_t c = GetNbVertices();
    oSVertex* pV = AppendVertices(n + 1);
    pV[0].m_v3Position = a_v3Centre;
    pV[0].m_v3Normal = v3Normal;
    for (uint32_t k = 0; k < n; ++k)
    {
        const float fAngle = 2.0f * 3.14159265358979f * float(k) / float(n);
        pV[1 + k].m_v3Position = a_v3Centre + a_v3U * std::cos(fAngle) + a_v3V * std::sin(fAngle);
        pV[1 + k].m_v3Normal = v3Normal;
    }
    // The modulo closes the fan on the first rim point, which is not repeated: with 4 segments, k
    // = 3 joins rim points 3 and 0.
    for (uint32_t k = 0; k < n; ++k)
        m_vTriangles.Add(oSTriangle{{c, c + 1 + k, c + 1 + (k + 1) % n}});
}

void oSTriangleMesh::AddDiscFromNormal(const oCVec3& a_v3Centre, const oCVec3& a_v3Normal, uint32_t a_uSegments)
{
    oCVec3 v3U = oCVec3::Cross(a_v3Normal, oCVec3(1.0f, 1.0f, 1.0f));
    // A normal along (1, 1, 1) gives a zero cross product above, so the Y axis takes over: the
    // normal (1, 1, 1) then yields (-1, 0, 1).
    if (v3U.SquaredLength() <= oDegenerateSquaredLength)
        v3U = oCVec3::Cross(a_v3Normal, oCVec3(0.0f, 1.0f, 0.0f));
    AddDisc(a_v3Centre, v3U, oCVec3::Cross(v3U, a_v3Normal), a_uSegments);
}

// Makes an open tube round the Y axis, without end faces. Vertices come in pairs, starting at +Z
// for a positive radius; uvs are not written.
void oSTriangleMesh::AddCylinder(float a_fRadius, float a_fHalfHeight, uint32_t a_uSegments, const oCColor& a_cColor)
{
    // Without a segment the angle step would be 2 pi / 0.
    if (a_uSegments == 0 || uint64_t(GetNbVertices()) + 2ull * a_uSegments + 2 > UINT32_MAX)
        return;
    const uint32_t n = a_uSegments, v = GetNbVertices();
    FillStripIndices(n, v);
    oSVertex* pV = AppendVertices(2 * n + 2);
    // One pair more than there are segments: the last repeats the first position at 2 pi, so 8
    // segments make 18 vertices.
    for (uint32_t i = 0; i <= n; ++i)
    {
        const float fAlpha = float(i) * (6.2831855f / float(n));
        const float fSin = std::sin(fAlpha), fCos = std::cos(fAlpha);
        for (uint32_t k = 0; k < 2; ++k)
        {
            oSVertex& rV = pV[2 * i + k];
            rV.m_v3Position = oCVec3(a_fRadius * fSin, k ? a_fHalfHeight : -a_fHalfHeight, a_fRadius * fCos);
            rV.m_v3Normal = oCVec3(fSin, 0.0f, fCos);
            rV.m_cColor = a_cColor;
        }
    }
}

// The corners run from (-w, -h) round through (w, h), and the angle is in radians. Returns the
// first of the four new vertices so that a caller can fill in the rest, as AddTexturedQuad does
// with the uvs.
oSVertex* oSTriangleMesh::AddQuad(float a_fAngle, const oCVec2& a_v2Centre, const oCVec2& a_v2HalfSize)
{
    const uint32_t q = GetNbVertices();
    m_vTriangles.Add(oSTriangle{{q, q + 1, q + 2}});
    m_vTriangles.Add(oSTriangle{{q + 2, q + 3, q}});
    oSVertex* pV = AppendVertices(4);
    const float w = a_v2HalfSize.m_fX, h = a_v2HalfSize.m_fY;
    const oCVec2 av2Corners[4] = {{-w, -h}, {w, -h}, {w, h}, {-w, h}};
    const float fCos = a_fAngle == 0.0f ? 1.0f : std::cos(a_fAngle);
    const float fSin = a_fAngle == 0.0f ? 0.0f : std::sin(a_fAngle);
    for (int i = 0; i < 4; ++i)
    {
        const oCVec2& d = av2Corners[i];
        // At a quarter turn the corner (2, -1) lands at (1, 2) from the centre.
        pV[i].m_v3Position = a_fAngle == 0.0f
                                 ? oCVec3(a_v2Centre.m_fX + d.m_fX, a_v2Centre.m_fY + d.m_fY, 0.0f)
                                 : oCVec3(a_v2Centre.m_fX + d.m_fX * fCos - d.m_fY * fSin,
                                          a_v2Centre.m_fY + d.m_fX * fSin + d.m_fY * fCos, 0.0f);
    }
    return pV;
}

// a_v4Uvs holds the uv of corner 0 in X and Y and that of the opposite corner 2 in Z and W.
oSVertex* oSTriangleMesh::AddTexturedQuad(float a_fAngle, const oCVec2& a_v2Centre, const oCVec2& a_v2HalfSize,
                                          const oCVec4& a_v4Uvs)
{
    oSVertex* pV = AddQuad(a_fAngle, a_v2Centre, a_v2HalfSize);
    pV[0].m_v2TexCoord = oCVec2(a_v4Uvs.m_fX, a_v4Uvs.m_fY);
    pV[1].m_v2TexCoord = oCVec2(a_v4Uvs.m_fZ, a_v4Uvs.m_fY);
    pV[2].m_v2TexCoord = oCVec2(a_v4Uvs.m_fZ, a_v4Uvs.m_fW);
    pV[3].m_v2TexCoord = oCVec2(a_v4Uvs.m_fX, a_v4Uvs.m_fW);
    return pV;
}

// Drags the profile along the path, one row of vertices per path point, and replaces the mesh's
// contents instead of appending. a_v3Look is read in mode 1 only.
void oSTriangleMesh::Sweep(const oCTVector<oCVec3>& a_rvProfile, const oCTVector<oCVec3>& a_rvPath, uint32_t a_uMode,
                           const oCVec3& a_v3Look)
{
    const uint32_t n = a_rvProfile.Count(), m = a_rvPath.Count();
    // Empty input empties the mesh, and the vertex layers are resized along with the vertices.
    if (n == 0 || m == 0)
    {
        m_vVertices.Clear();
        m_vTriangles.Clear();
        for (oIVertexLayer* pLayer : m_vpLayers)
            pLayer->Resize(0);
        return;
    }
    // A profile that ends exactly on its first point shares column 0 for both: a square given as 5
    // points has 4 columns. A one-point profile also counts as closed, has no columns and gives an
    // empty mesh.
    const bool bClosed = a_rvProfile[0] == a_rvProfile[n - 1];
    const uint32_t uColumns = bClosed ? n - 1 : n;
    // Checked in 64 bits before the 32-bit products below; oversized input returns with the old
    // mesh intact.
    if (uint64_t(uColumns) * m > UINT32_MAX || uint64_t(m - 1) * (n - 1) * 2 > UINT32_MAX)
        return;
    SetNbVertices(uColumns * m);
    SetNbTriangles((m - 1) * (n - 1) * 2);
    const bool bPathClosed = a_rvPath[0] == a_rvPath[m - 1];
    float fPathLength = 0.0f;
    for (uint32_t j = 0; j < m; ++j)
    {
        const oCVec3& Q = a_rvPath[j];
        if (j > 0)
            fPathLength += oCVec3::Distance(Q, a_rvPath[j - 1]);
        oCVec3 v3Side;
        if (a_uMode == 1)
        {
            v3Side = Q - a_v3Look;
            v3Side.Normalize();
        }
        else if (a_uMode == 2)
        {
            oCVec3 v3Tangent(0.0f, 0.0f, 1.0f); // a path of one point has no direction
            if (m >= 2)
            {
                // At both ends of a closed path the tangent spans the join, from the last point
                // but one to the second, so the first and last rows get the same side and meet.
                if (j > 0 && j + 1 < m)
                    v3Tangent = a_rvPath[j + 1] - a_rvPath[j - 1];
                else if (bPathClosed)
                    v3Tangent = a_rvPath[1] - a_rvPath[m - 2];
                else
                    v3Tangent = j == 0 ? a_rvPath[1] - a_rvPath[0] : a_rvPath[m - 1] - a_rvPath[m - 2];
                v3Tangent.Normalize();
            }
            v3Side = oCVec3::Cross(oCVec3(0.0f, 1.0f, 0.0f), v3Tangent);
        }
        float fProfileLength = 0.0f;
        for (uint32_t k = 0; k < uColumns; ++k)
        {
            const oCVec3& P = a_rvProfile[k];
            if (k > 0)
                fProfileLength += oCVec3::Distance(P, a_rvProfile[k - 1]);
            oSVertex& rV = m_vVertices[j * uColumns + k];
            rV.m_v2TexCoord = oCVec2(fPathLength, fProfileLength);
            // Mode 0 adds the profile point whole. Modes 1 and 2 lay its X along the side and its
            // Y upward, and its Z does not move the vertex.
            if (a_uMode == 0)
                rV.m_v3Position = Q + P;
            else if (a_uMode == 1 || a_uMode == 2)
                rV.m_v3Position = oCVec3(Q.m_fX + P.m_fX * v3Side.m_fX, Q.m_fY + P.m_fY, Q.m_fZ + P.m_fX * v3Side.m_fZ);
        }
    }
    uint32_t uTriangle = 0;
    for (uint32_t j = 0; j + 1 < m; ++j)
        for (uint32_t k = 1; k < n; ++k)
        {
            // On a closed profile the last face returns to column 0: with n = 5, k = 4 in row 0
            // joins columns 3 and 0.
            const uint32_t kk = (k == n - 1 && bClosed) ? 0 : k;
            const uint32_t A0 = j * uColumns + k - 1, A1 = j * uColumns + kk, B0 = A0 + uColumns, B1 = A1 + uColumns;
            m_vTriangles[uTriangle++] = oSTriangle{{A0, B0, A1}};
            m_vTriangles[uTriangle++] = oSTriangle{{A1, B0, B1}};
        }
}
