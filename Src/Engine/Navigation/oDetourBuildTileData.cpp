/*
 * Turns the triangles, area marks and off-mesh links of one tile into a Detour tile block by way
 * of the Recast pipeline. Triangles are brought to world space and given areas, rasterized into a
 * heightfield, filtered, compacted and eroded; then area marks are painted, and regions, contours,
 * polygons and detail meshes follow. Each stage reads what the one before produced, so their order
 * is fixed. Any failure, or a tile without polygons, ends in an empty result, and the scratch
 * structure releases whatever had been allocated. On success the caller owns the returned block.
 */
#include "Engine/Navigation/oDetourBuildTileData.h"

#include "Engine/Navigation/oCDetourNavMeshConfig.h"
#include "Engine/Navigation/oCDetourOffMeshLink.h"
#include "Engine/Navigation/oSDetourTileSources.h"
#include "Engine/Scene/oSTriangleMesh.h"

#include "Kernel/Math/oCMatrix4.h"

#include <recastnavigation/DetourNavMeshBuilder.h>

#include <cmath>
#include <vector>

bool oSDetourOffMeshConnections::Add(const oCDetourOffMeshLink& a_rLink)
{
    // A full table, or a link with a value out of range, is refused before anything is written, so
    // the count and arrays stay as they were.
    if (m_iCount < 0 || m_iCount >= Capacity)
        return false;
    const float fRadius = a_rLink.GetEffectiveRadius();
    const float afValues[7] = {a_rLink.m_v3Start.m_fX, a_rLink.m_v3Start.m_fY, a_rLink.m_v3Start.m_fZ,
                               a_rLink.m_v3End.m_fX,   a_rLink.m_v3End.m_fY,   a_rLink.m_v3End.m_fZ, fRadius};
    for (float f : afValues)
        if (!(f >= -1e7f && f <= 1e7f))
            return false;
    const int i = m_iCount++;
    // Each connection takes six floats, start then end: connection 2 fills entries 12 to 17.
    for (int k = 0; k < 6; ++k)
        m_afVerts[i * 6 + k] = afValues[k];
    m_afRadii[i] = fRadius;
    m_au8Directions[i] = a_rLink.m_bBidirectional ? 1 : 0;
    const std::uint8_t u8Flags = a_rLink.GetConnectionFlags().m_u8Value;
    // Detour keeps a polygon's area in six bits, so the upper two are cut off here, while the
    // flags keep the whole byte: 0xC5 gives area 0x05 and flags 0xC5.
    m_au8Areas[i] = static_cast<std::uint8_t>(u8Flags & 0x3F);
    m_au16Flags[i] = u8Flags;
    m_au32UserIds[i] = a_rLink.m_uId;
    return true;
}

namespace
{
// Every Recast structure of one build, freed together whatever step failed.
struct oSDetourBuildScratch
{
    rcHeightfield* m_pSolid = nullptr;
    rcCompactHeightfield* m_pCompact = nullptr;
    rcContourSet* m_pContours = nullptr;
    rcPolyMesh* m_pPolys = nullptr;
    rcPolyMeshDetail* m_pDetail = nullptr;

    ~oSDetourBuildScratch()
    {
        // Recast's free functions accept null, so a build that stopped early is cleaned up the
        // same way as a complete one.
        rcFreeHeightField(m_pSolid);
        rcFreeCompactHeightfield(m_pCompact);
        rcFreeContourSet(m_pContours);
        rcFreePolyMesh(m_pPolys);
        rcFreePolyMeshDetail(m_pDetail);
    }
};

// The triangles of every entry in entry order, world space, with their areas
// after the slope test and the entry's override.
void DetourGatherTriangles(const oCDetourNavMeshConfig& a_rConfig, const oSDetourTileSources& a_rSources,
                           rcContext& a_rContext, std::vector<float>& a_rvfVerts, std::vector<int>& a_rviTris,
                           std::vector<unsigned char>& a_rvu8Areas)
{
    for (const oSDetourTileMeshEntry& rEntry : a_rSources.m_vEntries)
    {
        const oSTriangleMesh* pMesh = rEntry.m_pMesh;
        if (!pMesh || pMesh->GetNbTriangles() == 0)
            continue;
        const std::uint32_t uVerts = pMesh->GetNbVertices();
        // Corner indices are local to their mesh and must be shifted by the vertices already
        // gathered: after 100 vertices, corner 2 becomes 102.
        const std::size_t uFirstVert = a_rvfVerts.size() / 3;
        std::vector<float> vfLocal;
        vfLocal.reserve(std::size_t(uVerts) * 3);
        for (std::uint32_t i = 0; i < uVerts; ++i)
        {
            const oCVec3& v3 = pMesh->m_vVertices[i].m_v3Position;
            // An entry without a transform has its vertices taken as world space already.
            const oCVec3 v3World = rEntry.m_pTransform ? rEntry.m_pTransform->TransformPoint(v3) : v3;
            vfLocal.push_back(v3World.m_fX);
            vfLocal.push_back(v3World.m_fY);
            vfLocal.push_back(v3World.m_fZ);
        }
        std::vector<int> viLocal;
        viLocal.reserve(std::size_t(pMesh->GetNbTriangles()) * 3);
        for (const oSTriangle& rTri : pMesh->m_vTriangles)
        {
            // A triangle naming a vertex the mesh does not have is left out, as Recast would read
            // beyond the array.
            if (rTri.m_au32[0] >= uVerts || rTri.m_au32[1] >= uVerts || rTri.m_au32[2] >= uVerts)
                continue;
            for (std::uint32_t uCorner : rTri.m_au32)
                viLocal.push_back(static_cast<int>(uFirstVert + uCorner));
        }
        const int iTris = static_cast<int>(viLocal.size() / 3);
        // Areas start at 0, which is RC_NULL_AREA; the slope test raises only the triangles flat
        // enough to walk on.
        std::vector<unsigned char> vu8Local(static_cast<std::size_t>(iTris), 0);
        // Recast's slope test reads the triangles' own vertex indices, so it
        // runs on the whole array gathered so far.
        a_rvfVerts.insert(a_rvfVerts.end(), vfLocal.begin(), vfLocal.end());
        rcMarkWalkableTriangles(&a_rContext, a_rConfig.GetRecastConfig().walkableSlopeAngle, a_rvfVerts.data(),
                                static_cast<int>(a_rvfVerts.size() / 3), viLocal.data(), iTris, vu8Local.data());
        // Steep triangles keep RC_NULL_AREA: the entry's area replaces only what passed the slope
        // test.
        for (unsigned char& ru8Area : vu8Local)
            if (ru8Area == RC_WALKABLE_AREA)
                ru8Area = rEntry.m_u8Area;
        a_rviTris.insert(a_rviTris.end(), viLocal.begin(), viLocal.end());
        a_rvu8Areas.insert(a_rvu8Areas.end(), vu8Local.begin(), vu8Local.end());
    }
}
// The cell of a coordinate along one axis, clamped to [-1, a_iCells] in
// floating point before the conversion (any finite or infinite input is
// safe; NaN answers -1).
int DetourCellOf(float a_fValue, float a_fOrigin, float a_fCell, int a_iCells)
{
    // With origin 10 and cell size 0.5, the value 11.2 lies at 2.4 and answers cell 2. The results
    // -1 and a_iCells lie outside the grid, which lets the caller tell a range that misses it.
    const float fCell = (a_fValue - a_fOrigin) / a_fCell;
    if (!(fCell >= -1.0f))
        return -1;
    if (fCell >= static_cast<float>(a_iCells))
        return a_iCells;
    return static_cast<int>(fCell);
}

// Recast's own markers assign the area outright; these write value under
// mask, and leave unwalkable spans alone: (area & ~mask) | (value & mask).
void DetourMarkMasked(unsigned char& a_ru8Area, unsigned a_uValue, unsigned a_uMask)
{
    // Area 0x3F with value 0x05 and mask 0x0F becomes 0x35. A result of 0 is RC_NULL_AREA, so the
    // span turns unwalkable and later marks pass it by.
    if (a_ru8Area != RC_NULL_AREA)
        a_ru8Area = static_cast<unsigned char>((a_ru8Area & ~a_uMask) | (a_uValue & a_uMask));
}

// Walks the spans of the cells from (x0, z0) to (x1, z1) whose floor lies
// between the heights (in cells) y0 and y1; a_rfnMark decides per span.
template <class F>
void DetourForSpansInRange(rcCompactHeightfield& a_rChf, const float* a_pfMin, const float* a_pfMax, F&& a_rfnMark)
{
    const int iMinX = DetourCellOf(a_pfMin[0], a_rChf.bmin[0], a_rChf.cs, a_rChf.width);
    const int iMaxX = DetourCellOf(a_pfMax[0], a_rChf.bmin[0], a_rChf.cs, a_rChf.width);
    const int iMinZ = DetourCellOf(a_pfMin[2], a_rChf.bmin[2], a_rChf.cs, a_rChf.height);
    const int iMaxZ = DetourCellOf(a_pfMax[2], a_rChf.bmin[2], a_rChf.cs, a_rChf.height);
    // Heights compare as floats: no conversion of an unbounded value.
    const float fMinY = (a_pfMin[1] - a_rChf.bmin[1]) / a_rChf.ch;
    const float fMaxY = (a_pfMax[1] - a_rChf.bmin[1]) / a_rChf.ch;
    // Ranges wholly beside the grid are dropped before clamping, which would otherwise pull them
    // onto its edge cells. The negated height test also drops inverted ranges and NaN.
    if (iMaxX < 0 || iMinX >= a_rChf.width || iMaxZ < 0 || iMinZ >= a_rChf.height || !(fMinY <= fMaxY))
        return;
    const int x0 = iMinX < 0 ? 0 : iMinX, x1 = iMaxX >= a_rChf.width ? a_rChf.width - 1 : iMaxX;
    const int z0 = iMinZ < 0 ? 0 : iMinZ, z1 = iMaxZ >= a_rChf.height ? a_rChf.height - 1 : iMaxZ;
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x)
        {
            // Cells lie row by row along x, and each one names a run of spans in the shared span
            // array; areas uses the same index as spans.
            const rcCompactCell& rCell = a_rChf.cells[x + z * a_rChf.width];
            for (unsigned i = rCell.index, n = rCell.index + rCell.count; i < n; ++i)
            {
                const float fY = static_cast<float>(a_rChf.spans[i].y);
                // Span floors are whole cells, so the limits are rounded down to match: heights
                // 2.4 to 5.8 take the floors 2 to 5.
                if (fY >= std::floor(fMinY) && fY <= std::floor(fMaxY))
                    a_rfnMark(x, z, a_rChf.areas[i]);
            }
        }
}

bool DetourPointInPolyXZ(const float* a_pfVerts, int a_iVerts, float a_fX, float a_fZ)
{
    // Even-odd rule: each edge crossed by a ray towards +x flips the answer. For a square from 0
    // to 4, the point (1, 2) crosses only the side at x = 4 and is inside, while (5, 2) crosses
    // none.
    bool bInside = false;
    for (int i = 0, j = a_iVerts - 1; i < a_iVerts; j = i++)
    {
        const float* vi = &a_pfVerts[i * 3];
        const float* vj = &a_pfVerts[j * 3];
        // The first half holds only when the two ends differ in z, so the division that follows it
        // cannot be by zero.
        if (((vi[2] > a_fZ) != (vj[2] > a_fZ)) && (a_fX < (vj[0] - vi[0]) * (a_fZ - vi[2]) / (vj[2] - vi[2]) + vi[0]))
            bInside = !bInside;
    }
    return bInside;
}

void DetourMarkAreas(const rcConfig& a_rConfig, const oSDetourTileSources& a_rSources, rcCompactHeightfield& a_rChf)
{
    // walkableRadius is in cells: 2 cells of 0.3 make 0.6 world units.
    const float fRadius = static_cast<float>(a_rConfig.walkableRadius) * a_rConfig.cs;
    // Marks are applied in list order, so where two overlap the later one wins in the bits of its
    // mask.
    for (const oSDetourAreaMark& rMark : a_rSources.m_vMarks)
    {
        const unsigned uValue = rMark.m_oValue.m_u8Value;
        const unsigned uMask = rMark.m_oMask.m_u8Value;
        oCBox3 b3Box = rMark.m_oBox;
        // Marks are painted after erosion, so an area they make unwalkable gets no agent margin
        // from it; widening the box supplies one. Only x and z grow, and for a transformed box
        // this happens along its own axes.
        if (rMark.m_bExpandByAgentRadius)
        {
            b3Box.m_v3Min.m_fX -= fRadius;
            b3Box.m_v3Min.m_fZ -= fRadius;
            b3Box.m_v3Max.m_fX += fRadius;
            b3Box.m_v3Max.m_fZ += fRadius;
        }
        // Here the box is used as it stands, without any transform.
        if (rMark.IsAxisAligned() || !rMark.m_pTransform)
        {
            const float afMin[3] = {b3Box.m_v3Min.m_fX, b3Box.m_v3Min.m_fY, b3Box.m_v3Min.m_fZ};
            const float afMax[3] = {b3Box.m_v3Max.m_fX, b3Box.m_v3Max.m_fY, b3Box.m_v3Max.m_fZ};
            DetourForSpansInRange(a_rChf, afMin, afMax,
                                  [&](int, int, unsigned char& a_ru8Area) { DetourMarkMasked(a_ru8Area, uValue, uMask); });
            continue;
        }
        const oCMatrix4& rM = *rMark.m_pTransform;
        // The four corners go round the box's footprint in order, as the polygon test needs; a
        // crossed order would describe another shape.
        const oCVec3 av3Local[4] = {b3Box.m_v3Min, oCVec3(b3Box.m_v3Max.m_fX, 0, b3Box.m_v3Min.m_fZ), b3Box.m_v3Max,
                                    oCVec3(b3Box.m_v3Min.m_fX, 0, b3Box.m_v3Max.m_fZ)};
        float afPoly[12];
        float afMin[3] = {0, 0, 0}, afMax[3] = {0, 0, 0};
        for (int i = 0; i < 4; ++i)
        {
            const oCVec3 v3 = rM.TransformPoint(av3Local[i]);
            afPoly[i * 3] = v3.m_fX;
            afPoly[i * 3 + 1] = 0.0f;
            afPoly[i * 3 + 2] = v3.m_fZ;
            // The first corner sets the bounds; starting from the zeros would stretch them to the
            // world origin.
            if (i == 0 || v3.m_fX < afMin[0])
                afMin[0] = v3.m_fX;
            if (i == 0 || v3.m_fX > afMax[0])
                afMax[0] = v3.m_fX;
            if (i == 0 || v3.m_fZ < afMin[2])
                afMin[2] = v3.m_fZ;
            if (i == 0 || v3.m_fZ > afMax[2])
                afMax[2] = v3.m_fZ;
        }
        const float fTy = rM.GetTranslation().m_fY;
        // The heights are the box's own, shifted by the translation: -1 to 2 with a translation of
        // 10 becomes 9 to 12.
        afMin[1] = b3Box.m_v3Min.m_fY + fTy;
        afMax[1] = b3Box.m_v3Max.m_fY + fTy;
        DetourForSpansInRange(a_rChf, afMin, afMax, [&](int x, int z, unsigned char& a_ru8Area) {
            // The bounding rectangle also covers cells outside a turned box, so each cell is
            // tested by its centre: with bmin 10 and cell size 0.5, cell 3 has its centre at
            // 11.75.
            const float fX = a_rChf.bmin[0] + (static_cast<float>(x) + 0.5f) * a_rChf.cs;
            const float fZ = a_rChf.bmin[2] + (static_cast<float>(z) + 0.5f) * a_rChf.cs;
            if (DetourPointInPolyXZ(afPoly, 4, fX, fZ))
                DetourMarkMasked(a_ru8Area, uValue, uMask);
        });
    }
}
} // namespace

oSDetourTileData oDetourBuildTileData(const oCDetourNavMeshConfig& a_rConfig, const oSDetourTileBuildParams& a_rParams,
                                      const oSDetourTileSources& a_rSources)
{
    oSDetourTileData oResult;
    if (!a_rConfig.IsUsable() || !a_rParams.m_pfTileMin || !a_rParams.m_pfTileMax)
        return oResult;
    // Works on a copy, because size and bounds are set for this one tile.
    rcConfig c = a_rConfig.GetRecastConfig();
    // Both sizes are limited on their own first, so that the sum in the last test cannot overflow.
    if (c.tileSize <= 0 || c.borderSize < 0 || c.tileSize > oDetourMaxTileBuildCells ||
        c.borderSize > oDetourMaxTileBuildCells ||
        c.tileSize + 2 * c.borderSize > oDetourMaxTileBuildCells)
        return oResult;
    // The border is added on both sides: 64 cells with a border of 5 give a grid of 74. The bounds
    // below must grow by the same amount, or cells and world positions would no longer agree.
    c.width = c.height = c.tileSize + 2 * c.borderSize;
    for (int i = 0; i < 3; ++i)
    {
        c.bmin[i] = a_rParams.m_pfTileMin[i];
        c.bmax[i] = a_rParams.m_pfTileMax[i];
    }
    // The border lets erosion and regions near the tile's edge see the geometry next to it.
    // Heights are not widened.
    const float fBorder = static_cast<float>(c.borderSize) * c.cs;
    c.bmin[0] -= fBorder;
    c.bmin[2] -= fBorder;
    c.bmax[0] += fBorder;
    c.bmax[2] += fBorder;

    oCDetourContext oContext;
    std::vector<float> vfVerts;
    std::vector<int> viTris;
    std::vector<unsigned char> vu8Areas;
    DetourGatherTriangles(a_rConfig, a_rSources, oContext, vfVerts, viTris, vu8Areas);

    oSDetourBuildScratch o;
    o.m_pSolid = rcAllocHeightfield();
    if (!o.m_pSolid || !rcCreateHeightfield(&oContext, *o.m_pSolid, c.width, c.height, c.bmin, c.bmax, c.cs, c.ch))
        return oResult;
    // Without triangles the grid just stays empty, and the polygon count further down ends the
    // build.
    if (!viTris.empty() &&
        !rcRasterizeTriangles(&oContext, vfVerts.data(), static_cast<int>(vfVerts.size() / 3), viTris.data(),
                              vu8Areas.data(), static_cast<int>(viTris.size() / 3), *o.m_pSolid, c.walkableClimb))
        return oResult;
    // Swapping with an empty vector gives the memory back at once, which clear() need not do; the
    // triangles are not used again.
    std::vector<float>().swap(vfVerts);
    std::vector<int>().swap(viTris);
    std::vector<unsigned char>().swap(vu8Areas);

    // This filter can make low obstacles walkable again, so it runs before the two that take
    // walkability away; run last, it could undo their work.
    rcFilterLowHangingWalkableObstacles(&oContext, c.walkableClimb, *o.m_pSolid);
    rcFilterLedgeSpans(&oContext, c.walkableHeight, c.walkableClimb, *o.m_pSolid);
    rcFilterWalkableLowHeightSpans(&oContext, c.walkableHeight, *o.m_pSolid);

    o.m_pCompact = rcAllocCompactHeightfield();
    if (!o.m_pCompact ||
        !rcBuildCompactHeightfield(&oContext, c.walkableHeight, c.walkableClimb, *o.m_pSolid, *o.m_pCompact))
        return oResult;
    rcFreeHeightField(o.m_pSolid);
    // Cleared because the scratch destructor would otherwise free the heightfield a second time.
    o.m_pSolid = nullptr;
    if (!rcErodeWalkableArea(&oContext, c.walkableRadius, *o.m_pCompact))
        return oResult;
    // Comes after erosion, so marks cannot bring back eroded spans, and before the regions, which
    // are kept apart by area.
    DetourMarkAreas(c, a_rSources, *o.m_pCompact);
    // The monotone partition works without a distance field, so none is built beforehand.
    if (!rcBuildRegionsMonotone(&oContext, *o.m_pCompact, c.borderSize, c.minRegionArea, c.mergeRegionArea))
        return oResult;
    o.m_pContours = rcAllocContourSet();
    if (!o.m_pContours ||
        !rcBuildContours(&oContext, *o.m_pCompact, c.maxSimplificationError, c.maxEdgeLen, *o.m_pContours))
        return oResult;
    o.m_pPolys = rcAllocPolyMesh();
    if (!o.m_pPolys || !rcBuildPolyMesh(&oContext, *o.m_pContours, c.maxVertsPerPoly, *o.m_pPolys))
        return oResult;
    o.m_pDetail = rcAllocPolyMeshDetail();
    if (!o.m_pDetail || !rcBuildPolyMeshDetail(&oContext, *o.m_pPolys, *o.m_pCompact, c.detailSampleDist,
                                               c.detailSampleMaxError, *o.m_pDetail))
        return oResult;
    const rcPolyMesh& rPolys = *o.m_pPolys;
    // A tile with nothing to walk on is not an error; it gives the same empty result.
    if (rPolys.npolys < 1)
        return oResult;
    // The flags carry the whole area byte, as they do for the links, so that query filters can
    // test its bits; Detour's own area field holds only the lower six.
    for (int i = 0; i < rPolys.npolys; ++i)
        rPolys.flags[i] = rPolys.areas[i];

    dtNavMeshCreateParams oCreate{};
    oCreate.verts = rPolys.verts;
    oCreate.vertCount = rPolys.nverts;
    oCreate.polys = rPolys.polys;
    oCreate.polyAreas = rPolys.areas;
    oCreate.polyFlags = rPolys.flags;
    oCreate.polyCount = rPolys.npolys;
    oCreate.nvp = rPolys.nvp;
    oCreate.detailMeshes = o.m_pDetail->meshes;
    oCreate.detailVerts = o.m_pDetail->verts;
    oCreate.detailVertsCount = o.m_pDetail->nverts;
    oCreate.detailTris = o.m_pDetail->tris;
    oCreate.detailTriCount = o.m_pDetail->ntris;
    const oSDetourOffMeshConnections& rLinks = a_rParams.m_oOffMesh;
    // The count is a plain public number, so it is limited to what the arrays can hold: -1 becomes
    // 0, and anything above Capacity becomes Capacity.
    const int iLinks = rLinks.m_iCount < 0 ? 0
                       : rLinks.m_iCount > oSDetourOffMeshConnections::Capacity ? oSDetourOffMeshConnections::Capacity
                                                                                : rLinks.m_iCount;
    if (iLinks > 0)
    {
        oCreate.offMeshConVerts = rLinks.m_afVerts;
        oCreate.offMeshConRad = rLinks.m_afRadii;
        oCreate.offMeshConDir = rLinks.m_au8Directions;
        oCreate.offMeshConAreas = rLinks.m_au8Areas;
        oCreate.offMeshConFlags = rLinks.m_au16Flags;
        oCreate.offMeshConUserID = rLinks.m_au32UserIds;
    }
    // Links of other tiles may be in the list: dtCreateNavMeshData stores only the connections
    // that start in this one.
    oCreate.offMeshConCount = iLinks;
    oCreate.userId = 0;
    oCreate.tileX = a_rParams.m_iTileX;
    oCreate.tileY = a_rParams.m_iTileY;
    oCreate.tileLayer = 0;
    // These are the bounds of the polygon mesh, from which Recast has already taken the border
    // off, and not the widened ones in c.
    rcVcopy(oCreate.bmin, rPolys.bmin);
    rcVcopy(oCreate.bmax, rPolys.bmax);
    // Detour expects world units, so the height in cells is multiplied back by the cell height; 20
    // cells of 0.1 give 2.
    oCreate.walkableHeight = static_cast<float>(c.walkableHeight) * c.ch;
    oCreate.walkableRadius = a_rConfig.GetWalkableRadius();
    oCreate.walkableClimb = a_rConfig.GetWalkableClimb();
    oCreate.cs = c.cs;
    oCreate.ch = c.ch;
    oCreate.buildBvTree = true;
    unsigned char* pData = nullptr;
    int iSize = 0;
    // The block comes from Detour's allocator and passes to the caller, who must release it with
    // dtFree or give it to a mesh that does.
    if (dtCreateNavMeshData(&oCreate, &pData, &iSize) && pData)
    {
        oResult.m_pData = pData;
        oResult.m_iDataSize = iSize;
    }
    return oResult;
}
