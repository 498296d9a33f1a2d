/*
 * Rebuilds a geometry by turning its triangles into a flat list of corner records, sorting that
 * list by material and then by vertex, and giving each run of equal records one new vertex. A
 * first walk over the sorted list counts the runs, which sizes the new geometry; a second walk
 * numbers the triangle corners and fills a remap table from new to source vertex. The per-vertex
 * arrays are then copied through that table. The test at the end shares no state with the rebuild
 * and needs only the lowest and highest vertex index of each material.
 */
#include "Legacy/Graphics/Extensions/GfxGeometrySort.h"

#include "Legacy/Graphics/Core/GfxMemory.h"
#include "Legacy/Graphics/World/GfxGeometry.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr std::uint32_t GfxSortHint = 0x1050D;

// The sort key is material and vertex; the tag only rides along, so that after sorting a record
// still knows which triangle corner it must write back to.
struct SGfxCorner
{
    std::uint32_t m_uTag; // triangle, corner in the top two bits
    // Signed, so a stored index of 0xFFFF becomes -1 and its corners sort ahead of material 0.
    std::int16_t m_iMaterial;
    std::uint16_t m_uVertex;
};
static_assert(sizeof(SGfxCorner) == 8);

// Leaves the tag out, so the order among equal corners is open. That does no harm, as they all
// receive the same new vertex.
bool GfxCornerLess(const SGfxCorner& a_rA, const SGfxCorner& a_rB)
{
    if (a_rA.m_iMaterial != a_rB.m_iMaterial)
        return a_rA.m_iMaterial < a_rB.m_iMaterial;
    return a_rA.m_uVertex < a_rB.m_uVertex;
}

// Must compare the same fields as GfxCornerLess: only then do equal corners lie next to each
// other, so that looking at the previous record is enough to find the start of a run.
bool GfxCornerSame(const SGfxCorner& a_rA, const SGfxCorner& a_rB)
{
    return a_rA.m_iMaterial == a_rB.m_iMaterial && a_rA.m_uVertex == a_rB.m_uVertex;
}
} // namespace

VoRovorive* DoVavazuvaRavoZeVurozaro(const VoRovorive* a_pSource, GfxGeometrySortFn a_pfnCallback)
{
    if (!a_pSource || (a_pSource->m_uFlags & GfxGeometryNative) || !a_pSource->m_pMorphTargets)
        return nullptr;
    const std::int32_t iTriangles = a_pSource->m_pTriangles ? a_pSource->m_iTriangleCount : 0;
    // Widened before the multiplication, so three times a large triangle count does not overflow
    // 32 bits.
    const std::size_t uCorners = 3 * std::size_t(iTriangles);
    // Asks for at least one record, so a geometry without triangles does not request an empty
    // block and a null result means failure.
    auto* pCorners = static_cast<SGfxCorner*>(GfxMalloc(sizeof(SGfxCorner) * std::max<std::size_t>(uCorners, 1), GfxSortHint));
    if (!pCorners)
        return nullptr;
    for (std::int32_t t = 0; t < iTriangles; ++t)
        for (std::uint32_t c = 0; c < 3; ++c)
            pCorners[3 * std::size_t(t) + c] = SGfxCorner{std::uint32_t(t) + c * 0x40000000u,
                                                          std::int16_t(a_pSource->m_pTriangles[t].m_uMaterialIndex),
                                                          a_pSource->m_pTriangles[t].m_auVertices[c]};
    std::sort(pCorners, pCorners + uCorners, &GfxCornerLess);
    // Two triangles (0,1,2) of material 0 and (2,1,3) of material 1 sort into the pairs 0/0, 0/1,
    // 0/2, 1/1, 1/2, 1/3: six new vertices from four, with the remap table 0,1,2,1,2,3.
    std::int32_t iNew = 0;
    for (std::size_t i = 0; i < uCorners; ++i)
        if (i == 0 || !GfxCornerSame(pCorners[i], pCorners[i - 1]))
            ++iNew;
    // Bits 16 to 23 are replaced by the source's count of texture coordinate sets; two sets give
    // 0x00020000 there.
    const std::uint32_t uFlags = (a_pSource->m_uFlags & ~0x00FF0000u) | (std::uint32_t(a_pSource->m_iTexCoordSetCount) << 16);
    VoRovorive* pSorted = GfxGeometryCreate(iNew, iTriangles, uFlags);
    auto* puRemap = pSorted ? static_cast<std::uint16_t*>(GfxMalloc(sizeof(std::uint16_t) * std::max(iNew, 1), GfxSortHint)) : nullptr;
    // Captures by reference, so it releases whatever the pointers hold at the moment of the call.
    const auto Fail = [&]() -> VoRovorive* {
        GfxFree(puRemap);
        GfxFree(pCorners);
        GfxGeometryDestroy(pSorted);
        return nullptr;
    };
    if (!puRemap)
        return Fail();
    pSorted->m_uChanged = GfxGeometryChangedAll;
    GfxGeometryFreeMeshes(pSorted);
    // The first corner raises this to 0. The run test is the one used for counting, so the last
    // value is iNew - 1 and no write passes the end of the remap table.
    std::int32_t j = -1;
    for (std::size_t i = 0; i < uCorners; ++i)
    {
        if (i == 0 || !GfxCornerSame(pCorners[i], pCorners[i - 1]))
            ++j;
        // Undoes the packing above: corner 2 of triangle 5 was stored as 0x80000005, which gives
        // back t = 5 and c = 2.
        const std::uint32_t t = pCorners[i].m_uTag & 0x3FFFFFFFu, c = pCorners[i].m_uTag >> 30;
        pSorted->m_pTriangles[t].m_auVertices[c] = std::uint16_t(j);
        pSorted->m_pTriangles[t].m_uMaterialIndex = a_pSource->m_pTriangles[t].m_uMaterialIndex;
        puRemap[j] = pCorners[i].m_uVertex;
    }
    // Starts at 1, counting on a target the new geometry already has; any difference left in the
    // counts ends in Fail, so the copy loop below can index both arrays alike.
    for (std::int32_t m = 1; m < a_pSource->m_iMorphTargetCount; ++m)
        GfxGeometryAddMorphTarget(pSorted);
    if (pSorted->m_iMorphTargetCount != a_pSource->m_iMorphTargetCount)
        return Fail();
    for (std::int32_t v = 0; v < iNew; ++v)
    {
        const std::uint16_t s = puRemap[v];
        // A triangle may name a vertex past the source's (in memory nothing stops it): it copies nothing.
        if (s >= a_pSource->m_iVertexCount)
            continue;
        if (pSorted->m_pPreLit && a_pSource->m_pPreLit)
            pSorted->m_pPreLit[v] = a_pSource->m_pPreLit[s];
        for (std::int32_t m = 0; m < a_pSource->m_iMorphTargetCount; ++m)
        {
            const GfxMorphTarget& rFrom = a_pSource->m_pMorphTargets[m];
            GfxMorphTarget& rTo = pSorted->m_pMorphTargets[m];
            if (rFrom.m_pVertices && rTo.m_pVertices)
                rTo.m_pVertices[v] = rFrom.m_pVertices[s];
            if (rFrom.m_pNormals && rTo.m_pNormals)
                rTo.m_pNormals[v] = rFrom.m_pNormals[s];
        }
        for (std::int32_t k = 0; k < a_pSource->m_iTexCoordSetCount; ++k)
            if (a_pSource->m_apTexCoords[k] && pSorted->m_apTexCoords[k])
                pSorted->m_apTexCoords[k][v] = a_pSource->m_apTexCoords[k][s];
    }
    for (std::int32_t m = 0; m < pSorted->m_iMorphTargetCount; ++m)
        GfxMorphTargetCalcBoundingSphere(&pSorted->m_pMorphTargets[m], &pSorted->m_pMorphTargets[m].m_oSphere);
    GfxMaterialListDestroy(&pSorted->m_oMaterials);
    if (!GfxMaterialListCopy(&pSorted->m_oMaterials, &a_pSource->m_oMaterials))
        return Fail();
    // The extension slots' bytes as they stand.
    for (const GfxPluginEntry* pEntry = g_oGfxGeometryRegistry.m_pFirst; pEntry; pEntry = pEntry->m_pNext)
        if (pEntry->m_iSize > 0)
            std::memcpy(reinterpret_cast<unsigned char*>(pSorted) + pEntry->m_iOffset,
                        reinterpret_cast<const unsigned char*>(a_pSource) + pEntry->m_iOffset, std::size_t(pEntry->m_iSize));
    // Runs after the slots are copied, so what the callback writes into them stays.
    if (a_pfnCallback)
        a_pfnCallback(a_pSource, pSorted, puRemap, iNew);
    GfxFree(puRemap);
    // Fail may still run below and would otherwise free both blocks a second time.
    puRemap = nullptr;
    GfxFree(pCorners);
    pCorners = nullptr;
    // Needs the finished triangles. On failure the new geometry is destroyed although the callback
    // has already seen it.
    if (!GfxGeometryBuildMeshes(pSorted))
        return Fail();
    return pSorted;
}

const VoRovorive* GfxGeometryIsSortedByMaterial(const VoRovorive* a_pGeometry, std::int32_t* a_piSorted)
{
    if (a_pGeometry->m_uFlags & GfxGeometryNative)
    {
        *a_piSorted = 1;
        return a_pGeometry;
    }
    const std::int32_t iMaterials = a_pGeometry->m_oMaterials.m_iCount;
    // Two values for each material: the lowest and the highest vertex index used.
    auto* puPairs = static_cast<std::uint16_t*>(GfxMalloc(sizeof(std::uint16_t) * 2 * std::size_t(std::max(iMaterials, 1)), GfxSortHint));
    if (!puPairs)
        return nullptr;
    for (std::int32_t m = 0; m < iMaterials; ++m)
    {
        // An empty range, lowest above highest: the first vertex replaces both ends, and a
        // material left unused is still recognisable in the sum below.
        puPairs[2 * m] = 0xFFFF;
        puPairs[2 * m + 1] = 0;
    }
    const std::int32_t iTriangles = a_pGeometry->m_pTriangles ? a_pGeometry->m_iTriangleCount : 0;
    for (std::int32_t t = 0; t < iTriangles; ++t)
    {
        const GfxTriangle& r = a_pGeometry->m_pTriangles[t];
        // Triangles without a material (or naming none of the list) have no range.
        if (r.m_uMaterialIndex >= iMaterials)
            continue;
        std::uint16_t* p = &puPairs[2 * std::size_t(r.m_uMaterialIndex)];
        for (std::uint16_t v : r.m_auVertices)
        {
            p[0] = std::min(p[0], v);
            p[1] = std::max(p[1], v);
        }
    }
    // Ranges 0..3 and 4..7 add up to 8, so 8 vertices pass; ranges 0..3 and 2..5 also add up to 8,
    // but a geometry of 6 vertices fails. 64 bits, as many ranges of up to 65536 can pass 32.
    std::int64_t iSum = 0;
    for (std::int32_t m = 0; m < iMaterials; ++m)
        if (puPairs[2 * m] <= puPairs[2 * m + 1]) // a material no triangle uses counts 0
            iSum += std::int64_t(puPairs[2 * m + 1]) - std::int64_t(puPairs[2 * m]) + 1;
    GfxFree(puPairs);
    *a_piSorted = a_pGeometry->m_iVertexCount >= iSum ? 1 : 0;
    return a_pGeometry;
}
