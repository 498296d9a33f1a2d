/*
 * Builds the render mesh of one height map tile at a time and stores the settings that shape it.
 * BuildTile samples the height grid at every s-th point, writes one block of vertices per stacked
 * layer, then the triangles, and notes in the mesh buffer's change mask what it touched. With
 * simplification on, the grid mesh is copied into the simplifier's structure and the surviving
 * vertices are moved back in place. The triangle count this leaves tells the next build whether
 * the index list can be kept.
 */
#include "Engine/Terrain/oCHmGeneratorTileMesh.h"

#include "Engine/Terrain/oCBasicHeightMapGo.h"
#include "Engine/Terrain/oHmMeshSimplify.h"
#include "Engine/Terrain/oHmSampling.h"

#include "Engine/Scene/oCVertexLayers.h"
#include "Engine/Scene/oSTriangleMesh.h"

#include "Kernel/Diagnostics/oConsole.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClass.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

#include <algorithm>
#include <cstdio>

oMETA_CLASS_DEFINE_CONCRETE(oCHmGeneratorTileMesh, oCHmGeneratorTileMesh::ClassId, oIHmGeneratorTiledGeometry,
                            oEMetaRoute::Virtual)

namespace
{
// What a rebuilt tile tells the mesh buffer changed: triangles (only when
// refilled), normals, texture coordinates, tangents, and colours when the
// layers carry them.
constexpr std::uint32_t kuTileMeshTriangles = 0x20;
constexpr std::uint32_t kuTileMeshNormals = 0x02;
constexpr std::uint32_t kuTileMeshTexCoords = 0x80;
constexpr std::uint32_t kuTileMeshTangents = 0x40;
constexpr std::uint32_t kuTileMeshColors = 0x08;
// A tile mesh's vertices stay below this (the simplifier's bound).
constexpr std::uint64_t kuTileMeshMaxVertices = oHmSimplifyMaxVertices;

template<class T>
void TileMeshAttribute(std::uint32_t a_uId, const char* a_pName, std::uint32_t a_uOffset)
{
    oIMetaAttribute* p = oCreateMetaAttribute<T, oCHmGeneratorTileMesh>(a_uId, oSStringRef(a_pName), a_uOffset);
    p->SetCategory(oSStringRef("Mesh generation"));
}
} // namespace

void oCHmGeneratorTileMesh::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCHmGeneratorTileMesh;
    a_pClass->SetLabel(oSStringRef("Tiled height mesh"));
    a_pClass->SetVersion(1, 0);
    TileMeshAttribute<bool>(0x10873D1A, "m_bSimplifyMesh", oMETA_OFFSETOF(C, m_bSimplifyMesh));
    TileMeshAttribute<std::uint32_t>(0x10873D1B, "m_uMeshLayers", oMETA_OFFSETOF(C, m_uMeshLayers));
    TileMeshAttribute<float>(0x10873D1C, "m_fMeshLayerSpacing", oMETA_OFFSETOF(C, m_fMeshLayerSpacing));
    TileMeshAttribute<std::uint32_t>(0x10873D1D, "m_uStep", oMETA_OFFSETOF(C, m_uStep));
}

oCHmGeneratorTileMesh::oCHmGeneratorTileMesh()
{
    m_rMaterial.Set(oSStringRef("Levels"), oSStringRef("TestHeightMap\\terrain.mat.ot"));
}

// The order of these calls is the stored order, and the chain stops at the first failure. Members
// are read directly, so after a failed read the earlier fields already hold new values.
bool oCHmGeneratorTileMesh::Serialize(oISerializer& a_rSerializer)
{
    return oIHmGeneratorTiledGeometry::Serialize(a_rSerializer) &&
           a_rSerializer.SerializeBool(&m_bSimplifyMesh, nullptr) &&
           a_rSerializer.SerializeUInt32(&m_uMeshLayers, nullptr) &&
           a_rSerializer.SerializeFloat(&m_fMeshLayerSpacing, nullptr) &&
           a_rSerializer.SerializeUInt32(&m_uStep, nullptr);
}

// Both axes get the count of the longer one. The division rounds down, so 127 points still make
// one tile and 128 make two; a tile can thus span nearly twice PointsPerTile.
std::uint32_t oCHmGeneratorTileMesh::GetTilesPerSide() const
{
    const oCUInt2 u2Points = GetPointCount();
    const std::uint32_t n = std::max(u2Points.m_uX, u2Points.m_uY) / PointsPerTile;
    return n < 1 ? 1 : n;
}

void oCHmGeneratorTileMesh::BuildTile(oSHmGeneratorTile& a_rTile, oSTriangleMesh& a_rMesh)
{
    const oSHmGeneratorGrid oGrid = GetHeightGrid();
    const oCVec2 v2Spacing = GetSpacing();
    const std::uint32_t s = m_uStep == 0 ? 1 : m_uStep;
    const std::uint32_t L = std::min(std::max(m_uMeshLayers, 1u), MaxMeshLayers);
    // (nX - 1) * s stays below m_uCountX, so sampling does not leave the tile: 64 points at step 3
    // give 21 samples, the last at offset 60.
    const std::uint32_t nX = a_rTile.m_uCountX / s;
    const std::uint32_t nZ = a_rTile.m_uCountZ / s;
    oCMeshBuffer* pBuffer = a_rTile.m_pMeshBuffer.Get();
    // A tile outside the grid, or without a cell after the step, is empty.
    const bool bInside = oGrid.m_pfHeights && std::uint64_t(a_rTile.m_uX0) + a_rTile.m_uCountX <= oGrid.m_uCountX &&
                         std::uint64_t(a_rTile.m_uZ0) + a_rTile.m_uCountZ <= oGrid.m_uCountZ;
    // The product is taken in 64 bits and tested before the 32-bit products below are formed.
    // Fewer than two samples along an axis make no cell, hence no triangle.
    if (!bInside || nX < 2 || nZ < 2 || std::uint64_t(L) * nX * nZ > kuTileMeshMaxVertices)
    {
        const bool bHadTriangles = a_rMesh.GetNbTriangles() != 0;
        a_rMesh.SetNbVertices(0);
        a_rMesh.SetNbTriangles(0);
        if (pBuffer && bHadTriangles)
            pBuffer->m_uChangeMask |= kuTileMeshTriangles;
        return;
    }
    const std::uint32_t uPerLayer = nX * nZ;
    // Two triangles per cell: 64 x 64 samples have 63 x 63 cells and so 7,938 triangles per layer.
    const std::uint32_t C = 2 * (nX - 1) * (nZ - 1);
    const std::uint32_t uTriangles = L * C;
    const bool bSimplify = m_bSimplifyMesh && (L == 1 || L * uPerLayer <= MaxSimplifiedStack);
    if (m_bSimplifyMesh && !bSimplify && !m_bStackRefusalSaid)
    {
        m_bStackRefusalSaid = true;
        const oCBasicHeightMapGo* pMap = GetHeightMap();
        char acText[320];
        std::snprintf(acText, sizeof(acText),
                      "Warning: tiled height mesh of \"%s\" not simplified: %u layers of %u vertices pass the %u "
                      "vertices a simplified stack may hold\n",
                      pMap ? pMap->GetName().GetText() : "", L, uPerLayer, MaxSimplifiedStack);
        oConsolePrint(acText);
    }
    // Kept triangles are only valid while the buffer keeps its copy.
    const bool bRefill = a_rMesh.GetNbTriangles() != uTriangles || !m_bTileFlag;
    a_rMesh.SetNbVertices(L * uPerLayer);
    a_rMesh.SetNbTriangles(uTriangles);
    oCVec3VertexLayer* pTangent = a_rMesh.FindOrAddVec3Layer("tangent");
    oCVec3VertexLayer* pBinormal = a_rMesh.FindOrAddVec3Layer("binormal");

    for (std::uint32_t l = 0; l < L; ++l)
    {
        const float fOffset = float(l) * m_fMeshLayerSpacing;
        for (std::uint32_t iz = 0; iz < nZ; ++iz)
            for (std::uint32_t ix = 0; ix < nX; ++ix)
            {
                const std::uint32_t gx = a_rTile.m_uX0 + ix * s;
                const std::uint32_t gz = a_rTile.m_uZ0 + iz * s;
                const std::uint32_t k = l * uPerLayer + iz * nX + ix;
                oSVertex& rV = a_rMesh.m_vVertices[k];
                // gx and gz index the whole grid, so positions and the texture coordinates taken
                // from them continue across tile borders instead of restarting. The spacing's Y
                // member applies to the Z axis.
                rV.m_v3Position = oCVec3(float(gx) * v2Spacing.m_fX,
                                         oGrid.m_pfHeights[std::size_t(gz) * oGrid.m_uCountX + gx] + fOffset,
                                         float(gz) * v2Spacing.m_fY);
                rV.m_v2TexCoord = oCVec2(rV.m_v3Position.m_fX, rV.m_v3Position.m_fZ);
                if (!bSimplify)
                {
                    // The frame reads the full grid at its own resolution, whatever the step, so a
                    // point on the tile's edge can use heights outside the tile.
                    const oSHmGridFrame oFrame =
                        GetGridFrame(oGrid.m_pfHeights, oGrid.m_uCountX, oGrid.m_uCountZ, v2Spacing, gx, gz);
                    rV.m_v3Normal = oFrame.m_v3Normal;
                    pTangent->m_vElements[k] = oFrame.m_v3TangentX;
                    pBinormal->m_vElements[k] = oFrame.m_v3TangentZ;
                }
                if (L > 1)
                {
                    // Three layers get alpha 0, 0.5 and 1. A single layer is left out, as L - 1
                    // would be zero.
                    rV.m_cColor.m_fR = 1.0f;
                    rV.m_cColor.m_fA = float(l) / float(L - 1);
                }
            }
    }
    if (bRefill)
        for (std::uint32_t l = 0; l < L; ++l)
        {
            const std::uint32_t b = l * uPerLayer;
            for (std::uint32_t r = 0; r + 1 < nZ; ++r)
                for (std::uint32_t c = 0; c + 1 < nX; ++c)
                {
                    const auto v = [&](std::uint32_t x, std::uint32_t z) { return b + z * nX + x; };
                    // Cells are stored row by row inside each layer's block. With nX = 4, the cell
                    // at c = 2, r = 1 of layer 0 starts at triangle 10 and yields {7, 6, 10} and
                    // {7, 10, 11}, which share the diagonal 7-10.
                    oSTriangle* pT = &a_rMesh.m_vTriangles[l * C + 2 * (r * (nX - 1) + c)];
                    pT[0] = oSTriangle{{v(c + 1, r), v(c, r), v(c, r + 1)}};
                    pT[1] = oSTriangle{{v(c + 1, r), v(c, r + 1), v(c + 1, r + 1)}};
                }
        }
    if (pBuffer)
        pBuffer->m_uChangeMask |= (bRefill ? kuTileMeshTriangles : 0u) | kuTileMeshNormals | kuTileMeshTexCoords |
                                  kuTileMeshTangents | (L > 1 ? kuTileMeshColors : 0u);
    if (!bSimplify)
        return;

    // The simplifier works on this copy, and a_rMesh is written again only once it succeeds.
    // Texture coordinates go in per triangle corner, three for each triangle in list order, while
    // the mesh keeps them per vertex.
    oSHmSimplifyMesh oSimp;
    oSimp.m_vPositions.reserve(a_rMesh.GetNbVertices());
    for (const oSVertex& rV : a_rMesh.m_vVertices)
        oSimp.m_vPositions.push_back(rV.m_v3Position);
    oSimp.m_vTriangles.reserve(uTriangles);
    oSimp.m_vTexCoords.reserve(std::size_t(uTriangles) * 3);
    for (const oSTriangle& rT : a_rMesh.m_vTriangles)
    {
        oSimp.m_vTriangles.push_back({rT.m_au32[0], rT.m_au32[1], rT.m_au32[2]});
        for (std::uint32_t c = 0; c < 3; ++c)
            oSimp.m_vTexCoords.push_back(a_rMesh.m_vVertices[rT.m_au32[c]].m_v2TexCoord);
    }
    if (!oHmSimplifyMesh(oSimp, 0.00001))
        return;
    // Survivors keep their colours; positions and texture coordinates are
    // the simplified ones (a vertex takes the last corner naming it).
    const std::uint32_t uKept = static_cast<std::uint32_t>(oSimp.m_vPositions.size());
    // Survivors move down inside the same array, so this relies on uFrom not being smaller than i:
    // a lower slot would already be overwritten. Survivors 0, 2 and 5, for instance, land in 0, 1
    // and 2.
    for (std::uint32_t i = 0; i < uKept; ++i)
    {
        const std::uint32_t uFrom = oSimp.m_vuSourceVertex[i];
        a_rMesh.m_vVertices[i] = a_rMesh.m_vVertices[uFrom];
        a_rMesh.m_vVertices[i].m_v3Position = oSimp.m_vPositions[i];
    }
    // Shrinking comes after the move, because the sources may lie beyond uKept. A triangle count
    // below the full grid's makes the next build refill the list.
    a_rMesh.SetNbVertices(uKept);
    a_rMesh.SetNbTriangles(static_cast<std::uint32_t>(oSimp.m_vTriangles.size()));
    for (std::size_t t = 0; t < oSimp.m_vTriangles.size(); ++t)
        for (std::uint32_t c = 0; c < 3; ++c)
        {
            const std::uint32_t v = oSimp.m_vTriangles[t][c];
            a_rMesh.m_vTriangles[t].m_au32[c] = v;
            a_rMesh.m_vVertices[v].m_v2TexCoord = oSimp.m_vTexCoords[t * 3 + c];
        }
    if (pBuffer)
        pBuffer->m_uChangeMask |= kuTileMeshTriangles;
    // These come last because they work from the final positions, triangles and texture
    // coordinates; the grid frames were not computed on this path.
    a_rMesh.ComputeNormals();
    a_rMesh.ComputeTangents();
}
