/*
 * Turns each material group of a build mesh into one joined triangle strip by marking edges in a
 * triangle adjacency. GfxStripBuildMethod sorts the triangles, builds each group's adjacency
 * without marks, lets the chosen method set m_bStrip, then emits the marked paths as index lists,
 * joins them and packs the result. The marks carry a method's result: emission reads them back,
 * and the default cost emits strips from them to price them. The tunnelling improver therefore
 * works on whatever marks it finds, starting from single triangles if there are none.
 */
#include "Legacy/Graphics/World/GfxStrip.h"

#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Core/GfxMemory.h"
#include "Legacy/Graphics/World/GfxStripEdges.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
// Yields -1 when a_iFrom is the edge's only triangle, which callers read as a border of the group.
// a_iFrom must be one of the edge's triangles: for any other number the first triangle comes back.
std::int32_t GfxMethodAcross(const GfxStripAdjacency& a_rAdjacency, std::int32_t a_iEdge, std::int32_t a_iFrom)
{
    const GfxStripMethodEdge& rEdge = a_rAdjacency.m_vEdges[std::size_t(a_iEdge)];
    return rEdge.m_aiTriangles[0] == a_iFrom ? rEdge.m_aiTriangles[1] : rEdge.m_aiTriangles[0];
}

bool GfxMethodEdgeHas(const GfxStripMethodEdge& a_rEdge, std::uint16_t a_uVertex)
{
    return a_rEdge.m_uFirst == a_uVertex || a_rEdge.m_uSecond == a_uVertex;
}

// Marked edges of a triangle (at most the first two count).
std::int32_t GfxMethodMarked(const GfxStripAdjacency& a_rAdjacency, std::int32_t a_iTriangle, std::int32_t* a_piEdges)
{
    std::int32_t iCount = 0;
    // With three marked edges, the order of m_aiEdges decides which two count; the third is as
    // good as unmarked from this side. The cap also keeps the writes within the callers' arrays of
    // two.
    for (std::int32_t e : a_rAdjacency.m_vTriangles[std::size_t(a_iTriangle)].m_aiEdges)
        if (e >= 0 && a_rAdjacency.m_vEdges[std::size_t(e)].m_bStrip && GfxMethodAcross(a_rAdjacency, e, a_iTriangle) >= 0
            && iCount < 2)
            a_piEdges[iCount++] = e;
    return iCount;
}

// The strips the marked edges describe: from each path end (then from what
// is left, which breaks a cycle), triangle by triangle, with a swap where the
// next shared edge is not the list's last two indices.
std::vector<std::vector<std::uint16_t>> GfxMethodEmit(const GfxStripAdjacency& a_rAdjacency)
{
    const std::size_t uCount = a_rAdjacency.m_vTriangles.size();
    // Shared by all walks, so a triangle ends up in one strip only.
    std::vector<char> vDone(uCount, 0);
    std::vector<std::vector<std::uint16_t>> vStrips;
    const auto Walk = [&](std::int32_t a_iStart) {
        std::vector<std::int32_t> vPath{a_iStart};
        // vShared[i] is the edge between vPath[i] and vPath[i + 1], so this list stays one shorter
        // than vPath.
        std::vector<std::int32_t> vShared;
        vDone[std::size_t(a_iStart)] = 1;
        std::int32_t iCurrent = a_iStart;
        for (;;)
        {
            std::int32_t aiEdges[2];
            const std::int32_t iMarked = GfxMethodMarked(a_rAdjacency, iCurrent, aiEdges);
            std::int32_t iNext = -1, iEdge = -1;
            for (std::int32_t k = 0; k < iMarked && iNext < 0; ++k)
            {
                const std::int32_t t = GfxMethodAcross(a_rAdjacency, aiEdges[k], iCurrent);
                if (t >= 0 && !vDone[std::size_t(t)])
                {
                    // The next triangle must take this edge as one of its own two.
                    std::int32_t aiTheirs[2];
                    const std::int32_t iTheirs = GfxMethodMarked(a_rAdjacency, t, aiTheirs);
                    if ((iTheirs > 0 && aiTheirs[0] == aiEdges[k]) || (iTheirs > 1 && aiTheirs[1] == aiEdges[k]))
                        iNext = t, iEdge = aiEdges[k];
                }
            }
            if (iNext < 0)
                break;
            vDone[std::size_t(iNext)] = 1;
            vPath.push_back(iNext);
            vShared.push_back(iEdge);
            iCurrent = iNext;
        }
        const std::uint16_t* v0 = a_rAdjacency.m_vTriangles[std::size_t(vPath[0])].m_auVertices;
        std::vector<std::uint16_t> vList;
        if (vPath.size() == 1)
            vList.assign(v0, v0 + 3);
        else
        {
            // The first triangle turned so that its last two indices are the shared edge.
            const GfxStripMethodEdge& rFirst = a_rAdjacency.m_vEdges[std::size_t(vShared[0])];
            // With distinct vertices exactly one corner lies off the shared edge. For (1, 2, 3)
            // and the edge 3-1 it is vertex 2, so r = 1 and the list starts 2, 3, 1. Turning the
            // triangle, unlike exchanging two corners, keeps its winding.
            int r = 0;
            for (int k = 0; k < 3; ++k)
                if (!GfxMethodEdgeHas(rFirst, v0[k]))
                    r = k;
            vList = {v0[r], v0[(r + 1) % 3], v0[(r + 2) % 3]};
            for (std::size_t i = 1; i < vPath.size(); ++i)
            {
                const std::uint16_t* v = a_rAdjacency.m_vTriangles[std::size_t(vPath[i])].m_auVertices;
                const GfxStripMethodEdge& rIn = a_rAdjacency.m_vEdges[std::size_t(vShared[i - 1])];
                // The corner the new triangle adds: the one off the edge it was entered by.
                std::uint16_t c = v[0];
                for (int k = 0; k < 3; ++k)
                    if (!GfxMethodEdgeHas(rIn, v[k]))
                        c = v[k];
                // At this point the last two indices are the edge just crossed. With 0 1 2 in the
                // list, c = 3 and the next shared edge 1-3, vertex 2 has to drop out, so 1 is
                // repeated: 0 1 2 1 3. That reads as (0, 1, 2), the degenerate (1, 2, 1) and (2,
                // 1, 3), and the list now ends on the edge 1-3.
                const std::uint16_t b = vList[vList.size() - 1];
                // The next shared edge: when it does not hold the list's last index, swap.
                if (i + 1 < vPath.size() && !GfxMethodEdgeHas(a_rAdjacency.m_vEdges[std::size_t(vShared[i])], b))
                    vList.push_back(vList[vList.size() - 2]);
                vList.push_back(c);
            }
        }
        vStrips.push_back(std::move(vList));
    };
    // Path ends and lone triangles go first because a walk runs in one direction: started in the
    // middle, it would cut the path in two.
    for (std::size_t t = 0; t < uCount; ++t)
    {
        std::int32_t aiEdges[2];
        if (!vDone[t] && GfxMethodMarked(a_rAdjacency, std::int32_t(t), aiEdges) <= 1)
            Walk(std::int32_t(t));
    }
    // On a cycle the walk stops when it meets its own first triangle again, leaving the closing
    // edge unused.
    for (std::size_t t = 0; t < uCount; ++t)
        if (!vDone[t])
            Walk(std::int32_t(t));
    return vStrips;
}

GfxStripAdjacency GfxMethodAdjacency(GfxBuildTriangle* const* a_ppTriangles, std::size_t a_uCount)
{
    GfxStripAdjacency oAdjacency;
    oAdjacency.m_vTriangles.resize(a_uCount);
    std::vector<std::uint16_t> vVertices(3 * a_uCount);
    for (std::size_t t = 0; t < a_uCount; ++t)
        std::memcpy(&vVertices[3 * t], a_ppTriangles[t]->m_auVertices, 3 * sizeof(std::uint16_t));
    const std::vector<std::int32_t> vMatch = GfxStripMatchEdges(vVertices.data(), a_uCount);
    // Maps an edge number 3t + k to its index in m_vEdges, for new edges only. That is enough,
    // since a match names an earlier edge that was itself new. For (0, 1, 2) and (2, 1, 3), edge 3
    // matches edge 1, so m_vEdges[1] gets triangles 0 and 1, and six edge numbers give five edges.
    std::vector<std::int32_t> vEdgeOf(3 * a_uCount, -1);
    for (std::size_t t = 0; t < a_uCount; ++t)
    {
        GfxStripMethodTriangle& rTri = oAdjacency.m_vTriangles[t];
        std::memcpy(rTri.m_auVertices, &vVertices[3 * t], sizeof(rTri.m_auVertices));
        for (int k = 0; k < 3; ++k)
        {
            const std::size_t uEdge = 3 * t + std::size_t(k);
            if (vMatch[uEdge] >= 0)
            {
                const std::int32_t e = vEdgeOf[std::size_t(vMatch[uEdge])];
                // An edge is matched at most once, so this slot is written once; a third triangle
                // on the same vertex pair gets an edge of its own.
                oAdjacency.m_vEdges[std::size_t(e)].m_aiTriangles[1] = std::int32_t(t);
                rTri.m_aiEdges[k] = e;
                continue;
            }
            const std::uint16_t a = rTri.m_auVertices[k], b = rTri.m_auVertices[(k + 1) % 3];
            oAdjacency.m_vEdges.push_back(GfxStripMethodEdge{a, b, {std::int32_t(t), -1}, false});
            rTri.m_aiEdges[k] = vEdgeOf[uEdge] = std::int32_t(oAdjacency.m_vEdges.size() - 1);
        }
    }
    return oAdjacency;
}
} // namespace

// The same walk that the builder and the default cost use, giving the strips before they are
// joined.
std::vector<std::vector<std::uint16_t>> GfxStripAdjacencyEmit(const GfxStripAdjacency& a_rAdjacency)
{
    return GfxMethodEmit(a_rAdjacency);
}

// Without data or without a method no edge is marked, so each triangle is a strip of its own until
// the join.
GfxMeshHeader* GfxStripBuildMethod(GfxBuildMesh* a_pBuildMesh, void* a_pData)
{
    const auto* pData = static_cast<const GfxStripMethodData*>(a_pData);
    // Only triangles of three distinct vertices, in the builders' order.
    std::vector<GfxBuildTriangle*> vSorted;
    // Later steps rely on the distinct vertices: emission looks for the single corner off an edge,
    // and in a triangle such as (1, 2, 1) two edges of the same triangle would be matched with
    // each other.
    for (std::uint32_t i = 0; i < a_pBuildMesh->m_uTriangleCount; ++i)
    {
        GfxBuildTriangle* p = &a_pBuildMesh->m_pTriangles[i];
        if (p->m_auVertices[0] != p->m_auVertices[1] && p->m_auVertices[1] != p->m_auVertices[2]
            && p->m_auVertices[0] != p->m_auVertices[2])
            vSorted.push_back(p);
    }
    std::sort(vSorted.begin(), vSorted.end(), &GfxBuildTriangleLess);
    std::vector<std::vector<std::uint16_t>> vStrips;
    std::vector<GfxMaterial*> vMaterials;
    std::size_t uTotal = 0;
    // Each turn takes one run of equal material, [uFirst, uEnd). The adjacency covers that run
    // alone, so no strip crosses into another material.
    for (std::size_t uFirst = 0; uFirst < vSorted.size();)
    {
        std::size_t uEnd = uFirst + 1;
        while (uEnd < vSorted.size() && vSorted[uEnd]->m_pMaterial == vSorted[uFirst]->m_pMaterial)
            ++uEnd;
        GfxStripAdjacency oAdjacency = GfxMethodAdjacency(vSorted.data() + uFirst, uEnd - uFirst);
        // A method that returns 0 abandons the whole mesh, including the groups already done.
        if (pData && pData->m_pfnMethod && !pData->m_pfnMethod(&oAdjacency, pData->m_pMethodData))
            return nullptr;
        vStrips.push_back(GfxStripJoin(GfxMethodEmit(oAdjacency), !(pData && pData->m_iIgnoreWinding)));
        vMaterials.push_back(vSorted[uFirst]->m_pMaterial);
        uTotal += vStrips.back().size();
        uFirst = uEnd;
    }
    // vStrips and vMaterials run in parallel, one entry per group; uTotal is the sum of the
    // strips' index counts.
    return GfxStripPack(vStrips, vMaterials, uTotal, 0);
}

// --- Strip methods --------------------------------------------------------------------

int GfxStripMethodGreedy(GfxStripAdjacency* a_pAdjacency, void*)
{
    // Marks are only added here, so any set beforehand stay. Which triangles are used up is
    // tracked in vTaken, not read from the marks.
    GfxStripAdjacency& r = *a_pAdjacency;
    const std::int32_t iCount = std::int32_t(r.m_vTriangles.size());
    std::vector<char> vTaken(std::size_t(iCount), 0);
    // A triangle is on the current walk when its stamp equals uStamp; raising uStamp forgets the
    // previous walk without clearing the array.
    std::vector<std::uint32_t> vStamp(std::size_t(iCount), 0);
    std::uint32_t uStamp = 0;
    // Counts edges rather than distinct neighbours, so the result runs from 0 to 3, hence four
    // buckets.
    const auto Free = [&](std::int32_t t) {
        std::int32_t n = 0;
        for (std::int32_t e : r.m_vTriangles[std::size_t(t)].m_aiEdges)
        {
            const std::int32_t o = GfxMethodAcross(r, e, t);
            if (o >= 0 && !vTaken[std::size_t(o)])
                ++n;
        }
        return n;
    };
    // Buckets by free neighbours, each in group order.
    std::vector<std::vector<std::int32_t>> vBuckets(4);
    std::vector<std::int32_t> vBucketOf(static_cast<std::size_t>(iCount));
    for (std::int32_t t = 0; t < iCount; ++t)
    {
        vBucketOf[std::size_t(t)] = Free(t);
        vBuckets[std::size_t(vBucketOf[std::size_t(t)])].push_back(t);
    }
    std::vector<std::size_t> vHead(4, 0);
    std::int32_t iLeft = iCount;
    while (iLeft > 0)
    {
        std::int32_t iStart = -1;
        for (int b = 0; b < 4 && iStart < 0; ++b)
            while (vHead[std::size_t(b)] < vBuckets[std::size_t(b)].size() && iStart < 0)
            {
                const std::int32_t t = vBuckets[std::size_t(b)][vHead[std::size_t(b)]++];
                // A triangle that moved to a lower bucket leaves its old entry behind. Only the
                // entry in the bucket named by vBucketOf is valid; the others are passed over
                // here.
                if (!vTaken[std::size_t(t)] && vBucketOf[std::size_t(t)] == b)
                    iStart = t;
            }
        if (iStart < 0)
            break;
        // Six walks: each edge, pivoting on either end; the longest (first of equals) is kept.
        std::vector<std::int32_t> vBestEdges;
        for (int k = 0; k < 3; ++k)
            for (int p = 0; p < 2; ++p)
            {
                std::vector<std::int32_t> vEdges;
                ++uStamp;
                vStamp[std::size_t(iStart)] = uStamp;
                std::int32_t iCurrent = iStart, iEdge = r.m_vTriangles[std::size_t(iStart)].m_aiEdges[k];
                std::uint16_t uPivot = p ? r.m_vEdges[std::size_t(iEdge)].m_uSecond : r.m_vEdges[std::size_t(iEdge)].m_uFirst;
                for (;;)
                {
                    const std::int32_t n = GfxMethodAcross(r, iEdge, iCurrent);
                    if (n < 0 || vTaken[std::size_t(n)] || vStamp[std::size_t(n)] == uStamp)
                        break;
                    vStamp[std::size_t(n)] = uStamp;
                    vEdges.push_back(iEdge);
                    const GfxStripMethodEdge& rIn = r.m_vEdges[std::size_t(iEdge)];
                    // Leaving by the edge opposite the pivot, then moving the pivot to the other
                    // end of the entered edge, gives a strip's zigzag. Entering (1, 2, 3) over 1-2
                    // with pivot 1, the walk leaves over 2-3 with pivot 2, and then leaves (2, 3,
                    // 4) over 3-4.
                    std::int32_t iOut = -1;
                    for (std::int32_t e : r.m_vTriangles[std::size_t(n)].m_aiEdges)
                        if (e != iEdge && !GfxMethodEdgeHas(r.m_vEdges[std::size_t(e)], uPivot))
                            iOut = e;
                    uPivot = rIn.m_uFirst == uPivot ? rIn.m_uSecond : rIn.m_uFirst;
                    if (iOut < 0)
                        break;
                    iCurrent = n;
                    iEdge = iOut;
                }
                // n edges cover n + 1 triangles. If all six walks are empty, the start triangle is
                // taken alone.
                if (vEdges.size() > vBestEdges.size())
                    vBestEdges = vEdges;
            }
        // Performed: its edges marked, its triangles taken, their neighbours a bucket lower.
        std::vector<std::int32_t> vVisited{iStart};
        std::int32_t iCurrent = iStart;
        for (std::int32_t e : vBestEdges)
        {
            r.m_vEdges[std::size_t(e)].m_bStrip = true;
            iCurrent = GfxMethodAcross(r, e, iCurrent);
            vVisited.push_back(iCurrent);
        }
        // The whole walk is taken before any neighbour is lowered, so its triangles do not put
        // each other back into the buckets.
        for (std::int32_t t : vVisited)
        {
            vTaken[std::size_t(t)] = 1;
            --iLeft;
        }
        for (std::int32_t t : vVisited)
            for (std::int32_t e : r.m_vTriangles[std::size_t(t)].m_aiEdges)
            {
                const std::int32_t o = GfxMethodAcross(r, e, t);
                // Lowered once per shared edge, which keeps vBucketOf equal to what Free would
                // count.
                if (o >= 0 && !vTaken[std::size_t(o)] && vBucketOf[std::size_t(o)] > 0)
                {
                    const std::int32_t b = --vBucketOf[std::size_t(o)];
                    vBuckets[std::size_t(b)].push_back(o);
                    // The lowest bucket takes it at once: its head moves back to it.
                    vHead[std::size_t(b)] = std::min(vHead[std::size_t(b)], vBuckets[std::size_t(b)].size() - 1);
                }
            }
    }
    return 1;
}

float GfxStripCostDefault(const GfxStripAdjacency* a_pAdjacency, void*)
{
    // Prices the strips before joining. The strip 0 1 2 3 4 5 costs 40000. 0 1 2 1 3 4 costs
    // 50000: vertex 1 is in all four of its triangles, while its one degenerate triangle, at an
    // odd place, leaves the smaller count at 0.
    float fCost = 0.0f;
    for (const std::vector<std::uint16_t>& rStrip : GfxMethodEmit(*a_pAdjacency))
    {
        const std::size_t uTriangles = rStrip.size() >= 2 ? rStrip.size() - 2 : 0;
        fCost += 40000.0f;
        if (uTriangles < 4)
            continue;
        // A swap: four consecutive triangles sharing one vertex. The two run
        // counters: degenerate triangles at even and at odd places.
        std::size_t uRunA = 0, uRunB = 0;
        for (std::size_t i = 0; i + 2 < rStrip.size(); ++i)
        {
            const std::uint16_t* w = &rStrip[i];
            if (w[0] == w[1] || w[1] == w[2] || w[0] == w[2])
                ++((i & 1) ? uRunA : uRunB);
            // Four triangles span the six indices w[0] to w[5]. Closer to the end only the
            // degenerate triangles are still counted.
            if (i + 5 >= rStrip.size())
                continue;
            // A vertex common to all four must be in the first, so its three corners are the only
            // candidates. The break charges a window once even if two corners qualify.
            for (int k = 0; k < 3; ++k)
            {
                bool bAll = true;
                for (int j = 1; j < 4 && bAll; ++j)
                    bAll = w[j] == w[k] || w[j + 1] == w[k] || w[j + 2] == w[k];
                if (bAll)
                {
                    fCost += 10000.0f;
                    break;
                }
            }
        }
        fCost += float(std::min(uRunA, uRunB));
    }
    return fCost;
}

int GfxStripMethodTunnel(GfxStripAdjacency* a_pAdjacency, void* a_pData)
{
    const auto* pData = static_cast<const GfxStripTunnelData*>(a_pData);
    GfxStripAdjacency& r = *a_pAdjacency;
    const std::int32_t iCount = std::int32_t(r.m_vTriangles.size());
    // Also keeps the division by iCount below from dividing by zero.
    if (iCount == 0)
        return 1;
    GfxStripCostFn pfnCost = pData && pData->m_pfnCost ? pData->m_pfnCost : &GfxStripCostDefault;
    void* pCostData = pData ? pData->m_pCostData : nullptr;
    const float fQuality = pData ? pData->m_fQuality : 1.0f;
    // Longer paths mean more candidates, and each sound one is priced over the whole adjacency, so
    // the length is capped at 16.
    const std::int32_t iLongest = pData ? std::min(pData->m_iLongest, 16) : 4;
    // Higher quality lowers the threshold: 0 gives 1, 1 gives 0.001. A pass without flips halves
    // fRate, so quality 0 then stops after the first pass, while quality 1 would take ten such
    // passes if iLongest allows them.
    const float fStop = std::pow(0.001f, fQuality);
    float fRate = 1.0f;
    // Kept equal to the cost of the current marks; a flip is accepted only if it lowers this.
    float fCost = pfnCost(&r, pCostData);
    for (std::int32_t iLength = 1; iLength <= iLongest; ++iLength)
    {
        std::int32_t iFlips = 0;
        for (std::int32_t t = 0; t < iCount; ++t)
        {
            std::int32_t aiEdges[2];
            if (GfxMethodMarked(r, t, aiEdges) > 1)
                continue; // not a strip end
            // Alternating paths from the end: unmarked, marked, unmarked ... of at most iLength edges.
            std::vector<std::int32_t> vPath;
            const auto Search = [&](auto&& a_rSelf, std::int32_t a_iAt, bool a_bWantMarked) -> bool {
                if (!vPath.empty() && a_bWantMarked)
                {
                    // The path ends on an unmarked edge: flipping it gains one strip edge; try it.
                    for (std::int32_t e : vPath)
                        r.m_vEdges[std::size_t(e)].m_bStrip = !r.m_vEdges[std::size_t(e)].m_bStrip;
                    // Inner triangles of a path trade one mark for another, but the far end gains
                    // one. If it already had two it would now have three, and the flip is refused
                    // without being priced.
                    bool bSound = true;
                    for (std::int32_t e : vPath)
                        for (std::int32_t tt : r.m_vEdges[std::size_t(e)].m_aiTriangles)
                            if (tt >= 0)
                            {
                                std::int32_t n = 0;
                                for (std::int32_t ee : r.m_vTriangles[std::size_t(tt)].m_aiEdges)
                                    n += r.m_vEdges[std::size_t(ee)].m_bStrip ? 1 : 0;
                                bSound = bSound && n <= 2;
                            }
                    const float fNew = bSound ? pfnCost(&r, pCostData) : fCost;
                    if (bSound && fNew < fCost)
                    {
                        fCost = fNew;
                        return true;
                    }
                    // A second flip restores the marks, which the rest of the search reads.
                    for (std::int32_t e : vPath)
                        r.m_vEdges[std::size_t(e)].m_bStrip = !r.m_vEdges[std::size_t(e)].m_bStrip;
                }
                if (std::int32_t(vPath.size()) >= iLength)
                    return false;
                for (std::int32_t e : r.m_vTriangles[std::size_t(a_iAt)].m_aiEdges)
                {
                    const std::int32_t o = GfxMethodAcross(r, e, a_iAt);
                    // An edge may be on the path only once, as flipping it twice would cancel out.
                    if (o < 0 || r.m_vEdges[std::size_t(e)].m_bStrip != a_bWantMarked
                        || std::find(vPath.begin(), vPath.end(), e) != vPath.end())
                        continue;
                    vPath.push_back(e);
                    // On success the flipped marks stay and the search for this strip end is over
                    // until the next pass.
                    if (a_rSelf(a_rSelf, o, !a_bWantMarked))
                        return true;
                    vPath.pop_back();
                }
                return false;
            };
            if (Search(Search, t, false))
                ++iFlips;
        }
        fRate = fRate * 0.5f + float(iFlips) / float(iCount);
        if (fRate < fStop)
            break;
    }
    return 1;
}
