#include "Engine/Navigation/oDetourTileData.h"

#include "Engine/Scene/oSTriangleMesh.h"

#include "Kernel/Diagnostics/oAssertion.h"
#include "Kernel/Threads/oSInitHook.h"

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourAssert.h>
#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/RecastAlloc.h>
#include <recastnavigation/RecastAssert.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

// The package's libraries keep their assertion hooks whatever NDEBUG says;
// their headers declare them only without NDEBUG.
void dtAssertFailSetCustom(void (*a_pfnAssert)(const char*, const char*, int));
void rcAssertFailSetCustom(void (*a_pfnAssert)(const char*, const char*, int));

namespace
{
constexpr std::int32_t DetourTileCoordLimit = 1 << 24;
// Detour's edge search takes the nearest detail edge by squared distance
// below FLT_MAX and reads a null edge when none is below it: positions are
// held where squared distances between them stay finite.
constexpr float DetourTilePositionLimit = 1.0e7f;

std::uint64_t DetourTileSection(std::uint64_t a_uElement, std::int32_t a_iCount)
{
    return (a_uElement * static_cast<std::uint64_t>(a_iCount) + 3u) & ~std::uint64_t(3);
}

bool DetourTileFinite(const float* a_pfValues, std::uint64_t a_uCount)
{
    for (std::uint64_t i = 0; i < a_uCount; ++i)
        if (!std::isfinite(a_pfValues[i]))
            return false;
    return true;
}

bool DetourTilePositions(const float* a_pfValues, std::uint64_t a_uCount)
{
    for (std::uint64_t i = 0; i < a_uCount; ++i)
        if (!(std::fabs(a_pfValues[i]) <= DetourTilePositionLimit))
            return false;
    return true;
}

bool DetourTileCoordOk(int a_iValue)
{
    return a_iValue > -DetourTileCoordLimit && a_iValue < DetourTileCoordLimit;
}

void* DetourHookAlloc(size_t a_uSize, dtAllocHint)
{
    return std::malloc(a_uSize);
}

void* RecastHookAlloc(size_t a_uSize, rcAllocHint)
{
    return std::malloc(a_uSize);
}

void RecastDetourHookFree(void* a_pMemory)
{
    if (a_pMemory)
        std::free(a_pMemory);
}

void RecastDetourHookAssert(const char* a_pExpression, const char*, int)
{
    oSAssertionFailure oFailure;
    oFailure.m_pcExpression = a_pExpression;
    oFailure.m_pcMessage = "Recast/Detour";
    oAssertionFailed(oFailure);
}

void RecastDetourStartHook(bool a_bStart)
{
    if (a_bStart)
        oInstallRecastDetourHooks();
}

oSInitHook s_oRecastDetourHook(&RecastDetourStartHook, 10000);
} // namespace

void oInstallRecastDetourHooks()
{
    dtAllocSetCustom(&DetourHookAlloc, &RecastDetourHookFree);
    rcAllocSetCustom(&RecastHookAlloc, &RecastDetourHookFree);
    dtAssertFailSetCustom(&RecastDetourHookAssert);
    rcAssertFailSetCustom(&RecastDetourHookAssert);
}

bool oDetourQueryBoxIsBounded(const dtNavMesh& a_rMesh, const float* a_pfCentre, const float* a_pfHalfExtents)
{
    const dtNavMeshParams* pParams = a_rMesh.getParams();
    if (!pParams || !(pParams->tileWidth > 0.0f) || !(pParams->tileHeight > 0.0f))
        return false;
    // The cells as Detour finds them: floor((corner - origin) / tile side)
    // on x and z, from the corners centre -/+ half extents, in floats.
    const int aiAxes[2] = {0, 2};
    const float afSides[2] = {pParams->tileWidth, pParams->tileHeight};
    std::int64_t iCells = 1;
    for (int k = 0; k < 2; ++k)
    {
        const int a = aiAxes[k];
        const float fLow = std::floor((a_pfCentre[a] - a_pfHalfExtents[a] - pParams->orig[a]) / afSides[k]);
        const float fHigh = std::floor((a_pfCentre[a] + a_pfHalfExtents[a] - pParams->orig[a]) / afSides[k]);
        // Also refuses values that are not finite, and cells beyond what an
        // int holds.
        if (!(fLow >= -1.0e9f && fHigh <= 1.0e9f && fLow <= fHigh))
            return false;
        iCells *= std::int64_t(fHigh) - std::int64_t(fLow) + 1;
    }
    return iCells <= oDetourQueryCellLimit && std::isfinite(a_pfCentre[1]) && std::isfinite(a_pfHalfExtents[1]);
}

unsigned char* oAllocDetourTileData(std::uint32_t a_uSize)
{
    if (a_uSize == 0)
        return nullptr;
    return static_cast<unsigned char*>(dtAlloc(a_uSize, DT_ALLOC_PERM));
}

bool oCheckDetourTileData(const unsigned char* a_pData, std::int32_t a_iSize, std::int32_t a_iMaxPolys)
{
    const std::uint64_t uHeaderSize = DetourTileSection(sizeof(dtMeshHeader), 1);
    if (!a_pData || a_iSize <= 0 || static_cast<std::uint64_t>(a_iSize) < uHeaderSize)
        return false;
    // The block may come from anywhere: the header is copied out rather than
    // read in place.
    dtMeshHeader oHeader;
    std::memcpy(&oHeader, a_pData, sizeof(oHeader));
    if (oHeader.magic != DT_NAVMESH_MAGIC || oHeader.version != DT_NAVMESH_VERSION)
        return false;
    const std::int32_t aiCounts[] = {oHeader.polyCount,      oHeader.vertCount,       oHeader.maxLinkCount,
                                     oHeader.detailMeshCount, oHeader.detailVertCount, oHeader.detailTriCount,
                                     oHeader.bvNodeCount,    oHeader.offMeshConCount, oHeader.offMeshBase};
    for (std::int32_t iCount : aiCounts)
        if (iCount < 0 || iCount > a_iSize)
            return false;
    // Detour's link free list starts at the last link.
    if (oHeader.maxLinkCount < 1 || oHeader.offMeshBase > oHeader.polyCount)
        return false;
    if (a_iMaxPolys > 0 && oHeader.polyCount > a_iMaxPolys)
        return false;
    if (!DetourTileCoordOk(oHeader.x) || !DetourTileCoordOk(oHeader.y) || !DetourTileCoordOk(oHeader.layer))
        return false;
    const float afHeader[] = {oHeader.walkableHeight, oHeader.walkableRadius, oHeader.walkableClimb,
                              oHeader.bmin[0],        oHeader.bmin[1],        oHeader.bmin[2],
                              oHeader.bmax[0],        oHeader.bmax[1],        oHeader.bmax[2],
                              oHeader.bvQuantFactor};
    if (!DetourTileFinite(afHeader, sizeof(afHeader) / sizeof(afHeader[0])) ||
        !DetourTilePositions(oHeader.bmin, 3) || !DetourTilePositions(oHeader.bmax, 3))
        return false;

    const std::uint64_t uVerts = DetourTileSection(sizeof(float) * 3, oHeader.vertCount);
    const std::uint64_t uPolys = DetourTileSection(sizeof(dtPoly), oHeader.polyCount);
    const std::uint64_t uLinks = DetourTileSection(sizeof(dtLink), oHeader.maxLinkCount);
    const std::uint64_t uDetailMeshes = DetourTileSection(sizeof(dtPolyDetail), oHeader.detailMeshCount);
    const std::uint64_t uDetailVerts = DetourTileSection(sizeof(float) * 3, oHeader.detailVertCount);
    const std::uint64_t uDetailTris = DetourTileSection(4, oHeader.detailTriCount);
    const std::uint64_t uBvTree = DetourTileSection(sizeof(dtBVNode), oHeader.bvNodeCount);
    const std::uint64_t uOffMesh = DetourTileSection(sizeof(dtOffMeshConnection), oHeader.offMeshConCount);
    if (uHeaderSize + uVerts + uPolys + uLinks + uDetailMeshes + uDetailVerts + uDetailTris + uBvTree + uOffMesh !=
        static_cast<std::uint64_t>(a_iSize))
        return false;

    // The sections as Detour lays them out; the copy is 4-aligned like every
    // section, and Detour itself reads them in place from its own block.
    const unsigned char* p = a_pData + uHeaderSize;
    const float* pfVerts = reinterpret_cast<const float*>(p);
    p += uVerts;
    const dtPoly* pPolys = reinterpret_cast<const dtPoly*>(p);
    p += uPolys + uLinks;
    const dtPolyDetail* pDetails = reinterpret_cast<const dtPolyDetail*>(p);
    p += uDetailMeshes;
    const float* pfDetailVerts = reinterpret_cast<const float*>(p);
    p += uDetailVerts;
    const unsigned char* pDetailTris = p;
    p += uDetailTris;
    const dtBVNode* pNodes = reinterpret_cast<const dtBVNode*>(p);
    p += uBvTree;
    const dtOffMeshConnection* pCons = reinterpret_cast<const dtOffMeshConnection*>(p);

    if (!DetourTilePositions(pfVerts, std::uint64_t(oHeader.vertCount) * 3) ||
        !DetourTilePositions(pfDetailVerts, std::uint64_t(oHeader.detailVertCount) * 3))
        return false;

    for (std::int32_t ip = 0; ip < oHeader.polyCount; ++ip)
    {
        const dtPoly& rPoly = pPolys[ip];
        const bool bOffMesh = rPoly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION;
        // Off-mesh polygons are the two ends of their connection; ground
        // polygons need an area for Detour's edge walks.
        if (bOffMesh ? rPoly.vertCount != 2 : (rPoly.vertCount < 3 || rPoly.vertCount > DT_VERTS_PER_POLYGON))
            return false;
        if (bOffMesh && (ip < oHeader.offMeshBase || ip - oHeader.offMeshBase >= oHeader.offMeshConCount))
            return false;
        for (std::uint32_t j = 0; j < rPoly.vertCount; ++j)
        {
            if (rPoly.verts[j] >= oHeader.vertCount)
                return false;
            const std::uint16_t u16Nei = rPoly.neis[j];
            if ((u16Nei & DT_EXT_LINK) == 0 && u16Nei > oHeader.polyCount)
                return false;
        }
        if (bOffMesh)
            continue;
        // Every ground polygon's height comes from its detail mesh.
        if (ip >= oHeader.detailMeshCount)
            return false;
        const dtPolyDetail& rDetail = pDetails[ip];
        // The nearest point on a polygon the query point is not over comes
        // from the polygon-boundary edges of its detail triangles, and Detour
        // reads a null edge when there is none: one must be marked.
        if (rDetail.triCount == 0)
            return false;
        bool bBoundary = false;
        if (std::uint64_t(rDetail.vertBase) + rDetail.vertCount > std::uint64_t(oHeader.detailVertCount) ||
            std::uint64_t(rDetail.triBase) + rDetail.triCount > std::uint64_t(oHeader.detailTriCount))
            return false;
        for (std::uint32_t t = 0; t < rDetail.triCount; ++t)
        {
            const unsigned char* pTri = pDetailTris + (std::uint64_t(rDetail.triBase) + t) * 4;
            for (std::uint32_t k = 0; k < 3; ++k)
                if (pTri[k] >= rPoly.vertCount && pTri[k] - rPoly.vertCount >= rDetail.vertCount)
                    return false;
            // DT_DETAIL_EDGE_BOUNDARY in the flags of any of the three edges.
            bBoundary = bBoundary || (pTri[3] & 0x15) != 0;
        }
        if (!bBoundary)
            return false;
    }
    for (std::int32_t i = 0; i < oHeader.bvNodeCount; ++i)
    {
        const std::int32_t iNode = pNodes[i].i;
        // A leaf names a polygon; an inner node's escape jumps forward and
        // lands at most on the end.
        if (iNode >= 0 ? iNode >= oHeader.polyCount
                       : -std::int64_t(iNode) > std::int64_t(oHeader.bvNodeCount) - i)
            return false;
    }
    for (std::int32_t i = 0; i < oHeader.offMeshConCount; ++i)
    {
        const dtOffMeshConnection& rCon = pCons[i];
        if (rCon.poly >= oHeader.polyCount || pPolys[rCon.poly].getType() != DT_POLYTYPE_OFFMESH_CONNECTION ||
            !DetourTilePositions(rCon.pos, 6) || !std::isfinite(rCon.rad))
            return false;
    }
    return true;
}

bool oBuildTriangleMeshFromTileData(const unsigned char* a_pData, std::int32_t a_iSize, oSTriangleMesh& a_rMesh)
{
    if (!oCheckDetourTileData(a_pData, a_iSize))
        return false;
    dtMeshHeader oHeader;
    std::memcpy(&oHeader, a_pData, sizeof(oHeader));
    const std::uint64_t uVerts = DetourTileSection(sizeof(dtMeshHeader), 1);
    const std::uint64_t uPolys = uVerts + DetourTileSection(sizeof(float) * 3, oHeader.vertCount);
    const std::uint32_t uBase = a_rMesh.GetNbVertices();
    oSVertex* pVertices = a_rMesh.AppendVertices(static_cast<std::uint32_t>(oHeader.vertCount));
    for (std::int32_t i = 0; i < oHeader.vertCount; ++i)
    {
        float af[3];
        std::memcpy(af, a_pData + uVerts + static_cast<std::uint64_t>(i) * sizeof(af), sizeof(af));
        pVertices[i].m_v3Position = oCVec3(af[0], af[1], af[2]);
    }
    for (std::int32_t i = 0; i < oHeader.polyCount; ++i)
    {
        dtPoly oPoly;
        std::memcpy(&oPoly, a_pData + uPolys + static_cast<std::uint64_t>(i) * sizeof(dtPoly), sizeof(dtPoly));
        const std::uint32_t uCount = std::min<std::uint32_t>(oPoly.vertCount, DT_VERTS_PER_POLYGON);
        for (std::uint32_t k = 1; k + 1 < uCount; ++k)
            a_rMesh.m_vTriangles.Add(
                oSTriangle{{uBase + oPoly.verts[0], uBase + oPoly.verts[k], uBase + oPoly.verts[k + 1]}});
    }
    return true;
}
