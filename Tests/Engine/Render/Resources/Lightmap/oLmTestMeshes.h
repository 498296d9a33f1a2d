#pragma once

#include "Engine/Render/Resources/Lightmap/oCLmMesh.h"

// Small meshes shared by the light-map tests.
namespace oLmTest
{
inline uint32_t AddPoint(oCLmMesh& a_rMesh, float a_fX, float a_fY, float a_fZ, const oCVec3& a_v3Normal)
{
    oSLmVertex oVertex;
    oVertex.m_v3Position.Set(a_fX, a_fY, a_fZ);
    oVertex.m_v3Normal = a_v3Normal;
    return a_rMesh.AddVertex(oVertex);
}

// Flat rectangle in the z = a_fZ plane, two faces with shared
// vertices, normal +z (or -z when a_bFlip).
inline void AddRectangle(oCLmMesh& a_rMesh, float a_fX, float a_fY, float a_fZ, float a_fWidth, float a_fHeight,
                         bool a_bFlip = false, int32_t a_iPartIdA = 0)
{
    const oCVec3 v3N(0.0f, 0.0f, a_bFlip ? -1.0f : 1.0f);
    const uint32_t u0 = AddPoint(a_rMesh, a_fX, a_fY, a_fZ, v3N);
    const uint32_t u1 = AddPoint(a_rMesh, a_fX + a_fWidth, a_fY, a_fZ, v3N);
    const uint32_t u2 = AddPoint(a_rMesh, a_fX + a_fWidth, a_fY + a_fHeight, a_fZ, v3N);
    const uint32_t u3 = AddPoint(a_rMesh, a_fX, a_fY + a_fHeight, a_fZ, v3N);
    if (a_bFlip)
    {
        a_rMesh.AddFace(u0, u2, u1, a_iPartIdA);
        a_rMesh.AddFace(u0, u3, u2, a_iPartIdA);
    }
    else
    {
        a_rMesh.AddFace(u0, u1, u2, a_iPartIdA);
        a_rMesh.AddFace(u0, u2, u3, a_iPartIdA);
    }
}

inline void AddSquare(oCLmMesh& a_rMesh, float a_fX, float a_fY, float a_fZ, float a_fSide, bool a_bFlip = false,
                      int32_t a_iPartIdA = 0)
{
    AddRectangle(a_rMesh, a_fX, a_fY, a_fZ, a_fSide, a_fSide, a_bFlip, a_iPartIdA);
}

// Regular grid of n x n quads in the z = 0 plane (shared vertices), spacing 1,
// with the centre raised by a_fBump.
inline void AddGrid(oCLmMesh& a_rMesh, int a_iN, float a_fBump = 0.0f)
{
    const uint32_t uBase = a_rMesh.m_vVertices.Count();
    for (int j = 0; j <= a_iN; ++j)
    {
        for (int i = 0; i <= a_iN; ++i)
        {
            const bool bCentre = i == a_iN / 2 && j == a_iN / 2;
            AddPoint(a_rMesh, float(i), float(j), bCentre ? a_fBump : 0.0f, oCVec3(0.0f, 0.0f, 1.0f));
        }
    }
    const auto fnAt = [&](int i, int j) { return uBase + uint32_t(j * (a_iN + 1) + i); };
    for (int j = 0; j < a_iN; ++j)
    {
        for (int i = 0; i < a_iN; ++i)
        {
            a_rMesh.AddFace(fnAt(i, j), fnAt(i + 1, j), fnAt(i + 1, j + 1), 0);
            a_rMesh.AddFace(fnAt(i, j), fnAt(i + 1, j + 1), fnAt(i, j + 1), 0);
        }
    }
}
} // namespace oLmTest
