#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

// Edge matching of the strip builders' adjacency. Triangle t's edge k joins
// its vertex k to vertex k + 1 and has the number 3t + k. Taken in that
// order, an edge is shared with the oldest edge before it that runs between
// the same two vertices the other way and is not shared yet; otherwise it is
// a new edge. Edges only meet edges of their own vertex pair, so the pairs
// are matched apart: the edges are bucketed by their lower vertex (numbers in
// order within a bucket; a counting sort, or a plain sort when the vertex
// range is far larger than the edge count), and each bucket is matched in
// order: a few edges by looking back, more by pairs after a stable sort by
// the higher vertex. Linear in the edge count for meshes of bounded vertex
// valence, n log n at worst; no table indexed by a hash of the pair.
//
// a_puVertices holds three vertices per triangle; the result holds, for every
// edge number, the number of the edge it is shared with, or -1 for a new edge.
inline std::vector<std::int32_t> GfxStripMatchEdges(const std::uint16_t* a_puVertices, std::size_t a_uTriangles)
{
    const std::size_t n = 3 * a_uTriangles;
    std::vector<std::int32_t> vMatch(n, -1);
    if (n == 0)
        return vMatch;
    // Per edge its higher vertex and direction: 0 from the lower vertex up
    // (also from a vertex to itself, which meets its own direction), 1 down;
    // m_uOpen marks a new edge not shared yet.
    struct SItem
    {
        std::uint32_t m_uEdge;
        std::uint16_t m_uHigh;
        std::uint8_t m_uDown;
        std::uint8_t m_uOpen;
    };
    std::vector<SItem> vItems(n);
    std::vector<std::uint16_t> vLow(n);
    std::uint32_t uMin = 0xFFFF, uMax = 0;
    for (std::size_t t = 0; t < a_uTriangles; ++t)
        for (std::size_t k = 0; k < 3; ++k)
        {
            const std::size_t e = 3 * t + k;
            const std::uint16_t a = a_puVertices[e], b = a_puVertices[3 * t + (k + 1) % 3];
            vLow[e] = std::min(a, b);
            vItems[e] = SItem{std::uint32_t(e), std::max(a, b), std::uint8_t(a > b ? 1 : 0), 0};
            uMin = std::min<std::uint32_t>(uMin, vLow[e]);
            uMax = std::max<std::uint32_t>(uMax, vLow[e]);
        }
    // The edges in buckets by lower vertex, numbers ascending in each.
    std::vector<SItem> vBuckets(n);
    std::vector<std::uint32_t> vStart;
    const std::size_t uRange = std::size_t(uMax - uMin) + 1;
    if (uRange <= 8 * n)
    {
        vStart.assign(uRange + 1, 0);
        for (std::size_t e = 0; e < n; ++e)
            ++vStart[vLow[e] - uMin + 1];
        for (std::size_t v = 1; v <= uRange; ++v)
            vStart[v] += vStart[v - 1];
        std::vector<std::uint32_t> vFill(vStart.begin(), vStart.end() - 1);
        for (std::size_t e = 0; e < n; ++e)
            vBuckets[vFill[vLow[e] - uMin]++] = vItems[e];
    }
    else
    {
        std::vector<std::uint64_t> vKeys(n);
        for (std::size_t e = 0; e < n; ++e)
            vKeys[e] = std::uint64_t(vLow[e]) << 32 | e;
        std::sort(vKeys.begin(), vKeys.end());
        vStart.push_back(0);
        for (std::size_t i = 0; i < n; ++i)
        {
            vBuckets[i] = vItems[std::uint32_t(vKeys[i])];
            if (i + 1 < n && (vKeys[i + 1] >> 32) != (vKeys[i] >> 32))
                vStart.push_back(std::uint32_t(i + 1));
        }
        vStart.push_back(std::uint32_t(n));
    }
    std::vector<SItem*> avQueue[2];
    for (std::size_t b = 0; b + 1 < vStart.size(); ++b)
    {
        SItem* pFirst = vBuckets.data() + vStart[b];
        SItem* pEnd = vBuckets.data() + vStart[b + 1];
        const std::uint16_t uLow = vLow[pFirst->m_uEdge];
        if (pEnd - pFirst <= 16)
        {
            for (SItem* p = pFirst; p < pEnd; ++p)
            {
                const std::uint8_t uWanted = p->m_uHigh == uLow ? p->m_uDown : std::uint8_t(1 - p->m_uDown);
                SItem* pMatch = pFirst;
                while (pMatch < p && !(pMatch->m_uOpen && pMatch->m_uHigh == p->m_uHigh && pMatch->m_uDown == uWanted))
                    ++pMatch;
                if (pMatch < p)
                {
                    vMatch[p->m_uEdge] = std::int32_t(pMatch->m_uEdge);
                    pMatch->m_uOpen = 0;
                }
                else
                    p->m_uOpen = 1;
            }
            continue;
        }
        std::stable_sort(pFirst, pEnd, [](const SItem& x, const SItem& y) { return x.m_uHigh < y.m_uHigh; });
        for (SItem* p = pFirst; p < pEnd;)
        {
            SItem* pPairEnd = p + 1;
            while (pPairEnd < pEnd && pPairEnd->m_uHigh == p->m_uHigh)
                ++pPairEnd;
            avQueue[0].clear();
            avQueue[1].clear();
            std::size_t auHead[2] = {0, 0};
            for (SItem* q = p; q < pPairEnd; ++q)
            {
                const int iOwn = q->m_uDown;
                const int iOther = q->m_uHigh == uLow ? iOwn : 1 - iOwn;
                if (auHead[iOther] < avQueue[iOther].size())
                    vMatch[q->m_uEdge] = std::int32_t(avQueue[iOther][auHead[iOther]++]->m_uEdge);
                else
                    avQueue[iOwn].push_back(q);
            }
            p = pPairEnd;
        }
    }
    return vMatch;
}
