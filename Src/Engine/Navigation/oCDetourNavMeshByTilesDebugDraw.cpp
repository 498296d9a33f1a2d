// The debug drawing of a tiled mesh: DebugUtils' drawing of its Detour mesh
// through the adapter, the cached detail-triangle mesh, bounding-volume
// leaves and the polygons of a box.
#include "Engine/Navigation/oCDetourNavMeshByTiles.h"

#include "Engine/Navigation/oCDetourDebugDraw.h"
#include "Engine/Navigation/oDetourTileData.h"
#include "Engine/Scene/oSTriangleMesh.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oCColor.h"

#include <recastnavigation/DetourDebugDraw.h>

#include <algorithm>

namespace
{
// Node pool size given to dtNavMeshQuery::init. A box query runs no path search, so a small pool
// is enough.
constexpr int MeshDrawQueryNodes = 256;
// Capacity of the stack array that DrawPolysInBox fills. Polygons found beyond it are not drawn.
constexpr int MeshDrawMaxPolys = 1000;
// Half the side of the box drawn at each vertex of a drawn polygon.
constexpr float MeshDrawVertexBox = 0.05f;

oCVec3 MeshDrawVec(const float* a_pf) { return oCVec3(a_pf[0], a_pf[1], a_pf[2]); }

// The colour of detail triangle j: green, a little lighter for each of
// five triangles in turn.
oCColor MeshDrawDetailColour(int a_iTriangle)
{
    // Only lightness varies: triangle 0 keeps the base green, triangle 4 gains 0.08, and triangle
    // 5 starts again at the base. Alpha is written last, so the result is opaque whatever the
    // conversion leaves in it.
    float fH = 0.0f, fS = 0.0f, fL = 0.0f;
    oCColor(0.0f, 1.0f, 0.0f, 1.0f).ToHsl(fH, fS, fL);
    fL = std::min(std::max(fL + static_cast<float>(a_iTriangle % 5) * 0.02f, 0.0f), 1.0f);
    oCColor cColour;
    cColour.FromHsl(fH, fS, fL);
    cColour.m_fA = 1.0f;
    return cColour;
}
} // namespace

void oCDetourNavMeshByTiles::BuildDebugMesh()
{
    // The mesh object is kept between rebuilds and cleared before the null check below, so a
    // missing navigation mesh leaves an empty debug mesh rather than stale triangles.
    if (!m_pDebugMesh)
        m_pDebugMesh.reset(oSTriangleMesh::Create());
    oSTriangleMesh& rMesh = *m_pDebugMesh;
    rMesh.Clear();
    if (!m_pNavMesh)
        return;
    const dtNavMesh& rNav = *m_pNavMesh;
    for (int iTile = 0; iTile < rNav.getMaxTiles(); ++iTile)
    {
        // getMaxTiles counts slots, not loaded tiles; a free slot has no header and must be
        // skipped before its arrays are touched.
        const dtMeshTile* pTile = rNav.getTile(iTile);
        if (!pTile || !pTile->header)
            continue;
        for (int iPoly = 0; iPoly < pTile->header->polyCount; ++iPoly)
        {
            const dtPoly& rPoly = pTile->polys[iPoly];
            // Off-mesh connection polygons have no entry in detailMeshes, so indexing it with
            // iPoly is valid only for ground polygons.
            if (rPoly.getType() != DT_POLYTYPE_GROUND)
                continue;
            const dtPolyDetail& rDetail = pTile->detailMeshes[iPoly];
            for (int j = 0; j < rDetail.triCount; ++j)
            {
                // A detail triangle takes four bytes, three vertex indices and a byte of edge
                // flags, hence the factor of 4.
                const unsigned char* pTriangle = &pTile->detailTris[(rDetail.triBase + static_cast<unsigned>(j)) * 4];
                const oCColor cColour = MeshDrawDetailColour(j);
                // Each triangle gets three vertices of its own because the colour is stored per
                // vertex; sharing them would mix the shades of neighbours. The second triangle
                // appended has uFirst = 6 - 3 = 3.
                oSVertex* pVertices = rMesh.AppendVertices(3);
                const std::uint32_t uFirst = rMesh.GetNbVertices() - 3;
                for (int k = 0; k < 3; ++k)
                {
                    // An index below vertCount picks one of the polygon's own corners; higher ones
                    // run on into the tile's detail vertices. With vertCount 5, vertBase 40 and
                    // index 6, the detail vertex is 40 + 6 - 5 = 41, at float 123.
                    const float* pf = pTriangle[k] < rPoly.vertCount
                                          ? &pTile->verts[rPoly.verts[pTriangle[k]] * 3]
                                          : &pTile->detailVerts[(rDetail.vertBase + pTriangle[k] - rPoly.vertCount) * 3];
                    pVertices[k].m_v3Position = MeshDrawVec(pf);
                    pVertices[k].m_cColor = cColour;
                }
                rMesh.m_vTriangles.Add(oSTriangle{{uFirst, uFirst + 1, uFirst + 2}});
            }
        }
    }
}

void oCDetourNavMeshByTiles::DebugDraw(oIDebugDrawer& a_rDrawer)
{
    if (!m_pNavMesh)
        return;
    // The cached mesh is rebuilt only on demand, after a change or on the first draw. Here it just
    // decides whether there is anything to draw; the picture itself comes from duDebugDrawNavMesh
    // below.
    if (m_bDirty || !m_pDebugMesh)
    {
        m_bDirty = false;
        BuildDebugMesh();
    }
    if (m_pDebugMesh->GetNbVertices() == 0)
        return;
    const dtNavMesh& rNav = *m_pNavMesh;
    std::uint32_t uVertices = 0;
    for (int iTile = 0; iTile < rNav.getMaxTiles(); ++iTile)
        if (const dtMeshTile* pTile = rNav.getTile(iTile); pTile && pTile->header)
            uVertices += static_cast<std::uint32_t>(pTile->header->vertCount);
    if (uVertices == 0)
        return;
    oCDetourDebugDraw oDraw(m_fDebugDrawValue, &a_rDrawer);
    duDebugDrawNavMesh(&oDraw, rNav, m_u8DebugDrawFlags);
    for (int iTile = 0; iTile < rNav.getMaxTiles(); ++iTile)
    {
        const dtMeshTile* pTile = rNav.getTile(iTile);
        if (!pTile || !pTile->header)
            continue;
        for (int i = 0; i < pTile->header->offMeshConCount; ++i)
        {
            // pos holds both ends as six floats, the start at 0 to 2 and the end at 3 to 5, so a
            // connection appears as one straight segment whatever its arc.
            const dtOffMeshConnection& rConnection = pTile->offMeshCons[i];
            oDraw.begin(DU_DRAW_LINES, 1.0f);
            oDraw.vertex(&rConnection.pos[0], rConnection.flags);
            oDraw.vertex(&rConnection.pos[3], rConnection.flags);
            oDraw.end();
        }
    }
}

void oCDetourNavMeshByTiles::DrawBVTrees(oIDebugDrawer& a_rDrawer) const
{
    if (!m_pNavMesh)
        return;
    const dtNavMesh& rNav = *m_pNavMesh;
    const oCColor cMagenta(1.0f, 0.0f, 1.0f, 1.0f);
    for (int iTile = 0; iTile < rNav.getMaxTiles(); ++iTile)
    {
        const dtMeshTile* pTile = rNav.getTile(iTile);
        // The negated comparison also turns away a NaN factor, and it keeps the division below
        // from dividing by zero.
        if (!pTile || !pTile->header || !(pTile->header->bvQuantFactor > 0.0f))
            continue;
        // Node bounds are integers counted from the tile's minimum corner, with bvQuantFactor
        // steps per unit. With a factor of 4, a stored 10 lies 2.5 units from bmin.
        const float fScale = 1.0f / pTile->header->bvQuantFactor;
        const oCVec3 v3Origin = MeshDrawVec(pTile->header->bmin);
        for (int i = 0; i < pTile->header->bvNodeCount; ++i)
        {
            const dtBVNode& rNode = pTile->bvTree[i];
            // Inner nodes carry a negative escape offset in i; leaves carry a polygon index of
            // zero or more, and only those are drawn.
            if (rNode.i < 0)
                continue;
            const oCVec3 v3Min(rNode.bmin[0] * fScale, rNode.bmin[1] * fScale, rNode.bmin[2] * fScale);
            const oCVec3 v3Max(rNode.bmax[0] * fScale, rNode.bmax[1] * fScale, rNode.bmax[2] * fScale);
            a_rDrawer.DrawAlignedBox(oCBox3(v3Origin + v3Min, v3Origin + v3Max), cMagenta, 1.0f);
        }
    }
}

void oCDetourNavMeshByTiles::DrawPoly(std::uint32_t a_uRef, oIDebugDrawer& a_rDrawer, float a_fWidth, bool a_bFilled,
                                      const oCColor& a_cColor, bool a_bDrawBounds) const
{
    if (!m_pNavMesh)
        return;
    const dtMeshTile* pTile = nullptr;
    const dtPoly* pPoly = nullptr;
    // The lookup also checks the salt in the reference, so one kept from a tile since removed
    // fails here and draws nothing.
    if (dtStatusFailed(m_pNavMesh->getTileAndPolyByRef(a_uRef, &pTile, &pPoly)))
        return;
    oCVec3 av3Points[DT_VERTS_PER_POLYGON];
    const std::uint32_t uCount = std::min<std::uint32_t>(pPoly->vertCount, DT_VERTS_PER_POLYGON);
    // The points are lifted by twice the debug draw value, so the outline does not coincide with
    // the surface it marks. The vertex boxes and the bounds use the lifted points too.
    const oCVec3 v3Raise(0.0f, 2.0f * m_fDebugDrawValue, 0.0f);
    const oCVec3 v3Corner(MeshDrawVertexBox, MeshDrawVertexBox, MeshDrawVertexBox);
    oCBox3 b3Bounds = oCBox3::Empty();
    for (std::uint32_t i = 0; i < uCount; ++i)
    {
        av3Points[i] = MeshDrawVec(&pTile->verts[pPoly->verts[i] * 3]) + v3Raise;
        a_rDrawer.DrawAlignedBox(oCBox3(av3Points[i] - v3Corner, av3Points[i] + v3Corner), a_cColor, a_fWidth);
        b3Bounds.Grow(av3Points[i]);
    }
    // Without any vertex the bounds would still be in their empty state, so they are not drawn.
    if (a_bDrawBounds && uCount > 0)
        a_rDrawer.DrawAlignedBox(b3Bounds, a_cColor, a_fWidth);
    a_rDrawer.DrawConvexPolygon(av3Points, uCount, a_cColor, a_fWidth, a_bFilled);
}

// Returns false when there is no mesh, the query cannot be set up, the box is refused or the query
// fails. A box that holds no polygons still returns true.
bool oCDetourNavMeshByTiles::DrawPolysInBox(const oCBox3& a_rBox, oIDebugDrawer& a_rDrawer) const
{
    dtNavMeshQuery oQuery;
    if (!m_pNavMesh || dtStatusFailed(oQuery.init(m_pNavMesh, MeshDrawQueryNodes)))
        return false;
    // queryPolygons takes a centre and half extents instead of corners: an axis from -2 to 4
    // becomes centre 1 and half extent 3.
    const float afCentre[3] = {(a_rBox.m_v3Min.m_fX + a_rBox.m_v3Max.m_fX) * 0.5f,
                               (a_rBox.m_v3Min.m_fY + a_rBox.m_v3Max.m_fY) * 0.5f,
                               (a_rBox.m_v3Min.m_fZ + a_rBox.m_v3Max.m_fZ) * 0.5f};
    const float afHalf[3] = {(a_rBox.m_v3Max.m_fX - a_rBox.m_v3Min.m_fX) * 0.5f,
                             (a_rBox.m_v3Max.m_fY - a_rBox.m_v3Min.m_fY) * 0.5f,
                             (a_rBox.m_v3Max.m_fZ - a_rBox.m_v3Min.m_fZ) * 0.5f};
    const dtQueryFilter oFilter;
    dtPolyRef auRefs[MeshDrawMaxPolys];
    int iCount = 0;
    // The bounds check comes first, so a box it refuses never reaches queryPolygons.
    if (!oDetourQueryBoxIsBounded(*m_pNavMesh, afCentre, afHalf) ||
        dtStatusFailed(oQuery.queryPolygons(afCentre, afHalf, &oFilter, auRefs, &iCount, MeshDrawMaxPolys)))
        return false;
    for (int j = 0; j < iCount; ++j)
    {
        // The colour shows the order of the results: the first polygon is black, the second has
        // 42.5 / 255 of red and blue, and from the seventh on all are full magenta.
        const float fRedBlue = std::min(static_cast<float>(j) * 42.5f, 255.0f) / 255.0f;
        DrawPoly(auRefs[j], a_rDrawer, 1.0f, true, oCColor(fRedBlue, 0.0f, fRedBlue, 1.0f), false);
    }
    return true;
}

// Appends the bounds of up to nine tiles, the point's own cell and its eight neighbours, without
// clearing a_rvOut first. Only layer 0 is looked at, and cells without a tile are passed over.
void oCDetourNavMeshByTiles::CollectTileBoundsAround(const oCVec3& a_v3Point, oCTVector<oCBox3>& a_rvOut) const
{
    std::int32_t iX = 0, iZ = 0;
    if (!GetTileCellOf(a_v3Point, iX, iZ))
        return;
    for (std::int32_t dz = -1; dz <= 1; ++dz)
        for (std::int32_t dx = -1; dx <= 1; ++dx)
        {
            const dtMeshTile* pTile = m_pNavMesh->getTileAt(iX + dx, iZ + dz, 0);
            if (pTile && pTile->header)
                a_rvOut.Add(oCBox3(MeshDrawVec(pTile->header->bmin), MeshDrawVec(pTile->header->bmax)));
        }
}

// Converts a world point into the integer space of the tile's bounding-volume nodes, the reverse
// of the scaling in DrawBVTrees.
void oCDetourNavMeshByTiles::QuantisePointInTile(const dtMeshTile& a_rTile, const oCVec3& a_v3Point,
                                                 std::uint16_t (&a_rau16Out)[3])
{
    const dtMeshHeader& rHeader = *a_rTile.header;
    const float afPoint[3] = {a_v3Point.m_fX, a_v3Point.m_fY, a_v3Point.m_fZ};
    for (int i = 0; i < 3; ++i)
    {
        // A point outside the tile is moved to its nearest face first. With bmin 10, bmax 42 and
        // factor 4, 12.6 gives 10.4 and is stored as 10, while 50 is clamped to 42 and gives 128.
        const float fClamped = std::min(std::max(afPoint[i], rHeader.bmin[i]), rHeader.bmax[i]);
        const float fQuantised = (fClamped - rHeader.bmin[i]) * rHeader.bvQuantFactor;
        // Not a number (a point of NaN) becomes 0.
        a_rau16Out[i] = fQuantised >= 0.0f ? static_cast<std::uint16_t>(std::min(fQuantised, 65535.0f)) : 0;
    }
}
