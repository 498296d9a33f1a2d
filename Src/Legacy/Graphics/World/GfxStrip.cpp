/*
 * Builds triangle strips from a build mesh. Triangles are sorted into groups of one material, each
 * group is walked into strips across shared edges, its strips are joined into one index list, and
 * the lists are packed behind a single header as one mesh per material. Most public builders call
 * the same driver with different options; the trivial one makes a mesh of each triangle instead. A
 * walk may try variants on separate trial marks before it commits to one. The build mesh is only
 * read here and stays with the caller.
 */
#include "Legacy/Graphics/World/GfxStrip.h"

#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Core/GfxMemory.h"
#include "Legacy/Graphics/World/GfxStripEdges.h"
#include "Legacy/Graphics/World/GfxMesh.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace
{
struct GfxStripEdge;

// Edges and buckets point at these records, so they must not move once the group is set up. A free
// triangle sits in the bucket numbered by its free neighbours, 0 to 3.
struct GfxStripTriangle
{
    std::uint16_t m_auVertices[3];
    GfxStripEdge* m_apEdges[3]; // edge k joins vertex k to vertex k + 1
    GfxStripTriangle* m_pNext;       // bucket links
    GfxStripTriangle* m_pPrev;
    std::uint8_t m_uUsed;
    // Copied from m_uUsed before each trial, so a trial starts from the real state and leaves it
    // unchanged.
    std::uint8_t m_uTrial;
    // Counted while edges are matched, to choose the first bucket. It is not lowered later;
    // m_iBucket carries the current number.
    std::uint8_t m_uNeighbours;
    std::int8_t m_iBucket; // -1 while in no bucket
};

// Directed as the first triangle walks it. m_pSecondTri stays null on a border edge.
struct GfxStripEdge
{
    std::uint16_t m_uFirst;
    std::uint16_t m_uSecond;
    GfxStripTriangle* m_pFirstTri;
    GfxStripTriangle* m_pSecondTri;
};

struct SGfxStripOptions
{
    bool m_bTrials;
    // Walk tests this before m_bTrials, so trials have no effect when both are set.
    bool m_bExhaustive;
    // Lets the join add an index where needed, so that each strip starts at an even position and
    // keeps its facing.
    bool m_bWinding;
};

// One group's adjacency and walk.
class CGfxStripGroup
{
public:
    // The group's triangles: three vertices each.
    CGfxStripGroup(const std::uint16_t* a_puVertices, std::size_t a_uCount, const SGfxStripOptions& a_rOptions)
        : m_vTris(a_uCount), m_oOptions(a_rOptions)
    {
        // The first unmatched edge walked the other way becomes shared.
        // A new edge's entry becomes -2 - its place in the edges.
        std::vector<std::int32_t> vMatch = GfxStripMatchEdges(a_puVertices, a_uCount);
        // Triangles keep pointers into m_vEdges, so push_back must not reallocate. Each -1 becomes
        // one new edge, and they have to be counted before the loop overwrites them.
        m_vEdges.reserve(std::size_t(std::count(vMatch.begin(), vMatch.end(), -1)));
        for (std::size_t t = 0; t < a_uCount; ++t)
        {
            GfxStripTriangle& rTri = m_vTris[t];
            rTri = GfxStripTriangle{};
            std::memcpy(rTri.m_auVertices, &a_puVertices[3 * t], sizeof(rTri.m_auVertices));
            rTri.m_iBucket = -1;
            for (int k = 0; k < 3; ++k)
            {
                const std::size_t e = 3 * t + std::size_t(k);
                if (vMatch[e] >= 0)
                {
                    // vMatch[e] names the earlier edge, whose own entry holds its place in coded
                    // form: -5 gives -2 + 5 = 3. That edge must already have been visited.
                    GfxStripEdge* pEdge = &m_vEdges[std::size_t(-2 - vMatch[std::size_t(vMatch[e])])];
                    pEdge->m_pSecondTri = &rTri;
                    ++pEdge->m_pFirstTri->m_uNeighbours;
                    ++rTri.m_uNeighbours;
                    rTri.m_apEdges[k] = pEdge;
                    continue;
                }
                m_vEdges.push_back(GfxStripEdge{rTri.m_auVertices[k], rTri.m_auVertices[(k + 1) % 3], &rTri, nullptr});
                rTri.m_apEdges[k] = &m_vEdges.back();
                // The size is now place + 1, so this is -2 - place: the first edge stores -2, the
                // fourth -5. The value stays clear of both -1 and the match indices.
                vMatch[e] = -1 - std::int32_t(m_vEdges.size());
            }
        }
        // A loop of its own, because later triangles still raise the counts of earlier ones.
        // Pushing at the head puts the group's last triangles first in their buckets.
        for (GfxStripTriangle& rTri : m_vTris)
            BucketPush(&rTri, rTri.m_uNeighbours);
    }

    // Walks every triangle into strips (kept oldest first; the list of strips
    // is the newest first).
    void Walk()
    {
        std::size_t uLeft = m_vTris.size();
        while (uLeft)
        {
            GfxStripTriangle* pStart = m_apBuckets[0];
            // Nothing free lies next to this triangle, so it becomes a strip of its own three
            // indices.
            if (pStart)
            {
                m_lStrips.emplace_back(pStart->m_auVertices, pStart->m_auVertices + 3);
                MarkReal(pStart);
                --uLeft;
                continue;
            }
            int iRotation = 0;
            if (m_oOptions.m_bExhaustive)
                pStart = BestStart(&iRotation);
            else
            {
                // Takes the fewest free neighbours first, as such triangles are the easiest to
                // strand. Bucket 0 is empty and triangles are left, so one of these buckets has an
                // entry.
                for (int b = 1; b < 4 && !pStart; ++b)
                    pStart = m_apBuckets[b];
                iRotation = StartRotation(pStart);
                if (m_oOptions.m_bTrials)
                {
                    std::size_t uBest = 0;
                    int iBest = iRotation;
                    // The preferred rotation is tried first and a later one needs more triangles
                    // to win, so ties keep the choice of StartRotation.
                    for (int k = 0; k < 3; ++k)
                    {
                        const int iTry = (iRotation + k) % 3;
                        for (GfxStripTriangle& rTri : m_vTris)
                            rTri.m_uTrial = rTri.m_uUsed;
                        std::vector<std::uint16_t> vStrip;
                        const std::size_t uCount = Build(pStart, iTry, true, vStrip);
                        if (uCount > uBest)
                        {
                            uBest = uCount;
                            iBest = iTry;
                        }
                    }
                    iRotation = iBest;
                }
            }
            std::vector<std::uint16_t> vStrip;
            // Takes at least the start triangle, so uLeft falls in every round.
            uLeft -= Build(pStart, iRotation, false, vStrip);
            m_lStrips.push_back(std::move(vStrip));
        }
    }

    // The group's strips joined into one.
    std::vector<std::uint16_t> Join() const
    {
        return GfxStripJoin(std::vector<std::vector<std::uint16_t>>(m_lStrips.rbegin(), m_lStrips.rend()), m_oOptions.m_bWinding);
    }

private:

    // The links are overwritten, so the triangle must have left its former bucket before.
    void BucketPush(GfxStripTriangle* a_pTri, int a_iBucket)
    {
        a_pTri->m_iBucket = std::int8_t(a_iBucket);
        a_pTri->m_pPrev = nullptr;
        a_pTri->m_pNext = m_apBuckets[a_iBucket];
        if (a_pTri->m_pNext)
            a_pTri->m_pNext->m_pPrev = a_pTri;
        m_apBuckets[a_iBucket] = a_pTri;
    }
    void BucketRemove(GfxStripTriangle* a_pTri)
    {
        if (a_pTri->m_iBucket < 0)
            return;
        // Without a predecessor the triangle is the head, and the bucket itself has to move on.
        if (a_pTri->m_pPrev)
            a_pTri->m_pPrev->m_pNext = a_pTri->m_pNext;
        else
            m_apBuckets[a_pTri->m_iBucket] = a_pTri->m_pNext;
        if (a_pTri->m_pNext)
            a_pTri->m_pNext->m_pPrev = a_pTri->m_pPrev;
        a_pTri->m_iBucket = -1;
    }

    static GfxStripTriangle* Across(const GfxStripEdge* a_pEdge, const GfxStripTriangle* a_pFrom)
    {
        // Null for a border edge seen from its first triangle; Available treats that as not free.
        return a_pEdge->m_pFirstTri == a_pFrom ? a_pEdge->m_pSecondTri : a_pEdge->m_pFirstTri;
    }
    bool Available(const GfxStripTriangle* a_pTri, bool a_bTrial) const
    {
        return a_pTri && !(a_bTrial ? a_pTri->m_uTrial : a_pTri->m_uUsed);
    }
    bool LeadsOn(const GfxStripTriangle* a_pTri, int a_iEdge, bool a_bTrial) const
    {
        return Available(Across(a_pTri->m_apEdges[a_iEdge], a_pTri), a_bTrial);
    }

    void Mark(GfxStripTriangle* a_pTri, bool a_bTrial)
    {
        // A trial leaves the buckets alone, which lets BestStart run trials while it walks the
        // bucket lists.
        if (a_bTrial)
        {
            a_pTri->m_uTrial = 1;
            return;
        }
        MarkReal(a_pTri);
    }
    // Used for good: out of its bucket, its free neighbours one bucket down.
    void MarkReal(GfxStripTriangle* a_pTri)
    {
        a_pTri->m_uUsed = 1;
        BucketRemove(a_pTri);
        for (int k = 0; k < 3; ++k)
        {
            GfxStripTriangle* pOther = Across(a_pTri->m_apEdges[k], a_pTri);
            // The neighbour has one free neighbour fewer, so bucket 2 becomes 1. Used triangles
            // are in no bucket and must not be put back.
            if (pOther && !pOther->m_uUsed && pOther->m_iBucket > 0)
            {
                const int iBucket = pOther->m_iBucket - 1;
                BucketRemove(pOther);
                BucketPush(pOther, iBucket);
            }
        }
    }

    int StartRotation(const GfxStripTriangle* a_pTri) const
    {
        // Build runs forward across edge N + 1 and backward across edge N, modulo 3. With two open
        // edges the rotation uses both: edges 1 and 2 give rotation 1, forward over 2 and backward
        // over 1.
        const bool b0 = LeadsOn(a_pTri, 0, false), b1 = LeadsOn(a_pTri, 1, false), b2 = LeadsOn(a_pTri, 2, false);
        if (b2 && b1)
            return 1;
        if (b0 && b2)
            return 2;
        if (b1 && b0)
            return 0;
        // At most one edge is open here, and it becomes the forward edge: edge 0 gives rotation 2,
        // edge 1 gives 0, edge 2 gives 1. With none open the result is 1.
        const int c0 = 1 + (b0 ? 1 : 0), c1 = 1 + (b1 ? 1 : 0), c2 = 1 + (b2 ? 1 : 0);
        if (c1 < c0)
            return c2 < c0 ? 2 : 1;
        return c2 >= c1 ? 1 : 0;
    }

    // Extends a list across edge a_pEdge, leaving a_pFrom; triangles added.
    std::size_t Extend(std::vector<std::uint16_t>& a_rList, GfxStripEdge* a_pEdge, bool a_bTrial)
    {
        // Each round relies on the list ending in the two vertices of a_pEdge; both ways of going
        // on below restore that.
        std::size_t uAdded = 0;
        for (;;)
        {
            // The triangle being left is already marked, so only the one on the far side can be
            // free.
            GfxStripTriangle* pR = Available(a_pEdge->m_pFirstTri, a_bTrial)    ? a_pEdge->m_pFirstTri
                               : Available(a_pEdge->m_pSecondTri, a_bTrial) ? a_pEdge->m_pSecondTri
                                                                            : nullptr;
            if (!pR)
                return uAdded;
            Mark(pR, a_bTrial);
            ++uAdded;
            // c becomes the vertex off the crossed edge. The start value stands when a triangle
            // repeats a vertex and has none.
            std::uint16_t c = pR->m_auVertices[0];
            for (int k = 0; k < 3; ++k)
                if (pR->m_auVertices[k] != a_pEdge->m_uFirst && pR->m_auVertices[k] != a_pEdge->m_uSecond)
                    c = pR->m_auVertices[k];
            const std::uint16_t d = a_rList.back();
            GfxStripEdge* pDC = nullptr;
            for (int k = 0; k < 3 && !pDC; ++k)
            {
                GfxStripEdge* pEdge = pR->m_apEdges[k];
                if (pEdge != a_pEdge && ((pEdge->m_uFirst == d && pEdge->m_uSecond == c) || (pEdge->m_uFirst == c && pEdge->m_uSecond == d)))
                    pDC = pEdge;
            }
            // The plain step costs one index: with a list ending 1, 2 and triangle (2,1,3), c is 3
            // and the walk goes on across edge 2-3.
            if (pDC && Available(Across(pDC, pR), a_bTrial))
            {
                a_rList.push_back(c);
                a_pEdge = pDC;
                continue;
            }
            GfxStripEdge* pS = nullptr;
            for (int k = 0; k < 3 && !pS; ++k)
                if (pR->m_apEdges[k] != a_pEdge && pR->m_apEdges[k] != pDC)
                    pS = pR->m_apEdges[k];
            // The remaining edge needs a swap, which is made at an even list length only.
            // Otherwise c completes this triangle and the run ends.
            if (!pS || !Available(Across(pS, pR), a_bTrial) || (a_rList.size() & 1))
            {
                a_rList.push_back(c);
                return uAdded;
            }
            // The swap turns an end of a, d into a, d, a, c. The triple a, d, a has no area, d, a,
            // c is the triangle just taken, and a, c is the edge crossed next.
            a_rList.push_back(a_rList[a_rList.size() - 2]);
            a_rList.push_back(c);
            a_pEdge = pS;
        }
    }

    // A strip from a_pStart in rotation a_iRotation; triangles it takes.
    std::size_t Build(GfxStripTriangle* a_pStart, int a_iRotation, bool a_bTrial, std::vector<std::uint16_t>& a_rStrip)
    {
        const int N = a_iRotation;
        const std::uint16_t* v = a_pStart->m_auVertices;
        std::vector<std::uint16_t> vForward{v[N], v[(N + 1) % 3], v[(N + 2) % 3]};
        Mark(a_pStart, a_bTrial);
        std::size_t uCount = 1 + Extend(vForward, a_pStart->m_apEdges[(N + 1) % 3], a_bTrial);
        a_rStrip.clear();
        // Asked after the forward run, which may have come round and taken the triangle behind the
        // start.
        if (LeadsOn(a_pStart, N, a_bTrial))
        {
            std::vector<std::uint16_t> vBackward{v[(N + 1) % 3], v[N]};
            uCount += Extend(vBackward, a_pStart->m_apEdges[N], a_bTrial);
            // An even length keeps the start triangle at an even position in the strip, and with
            // it its facing.
            if (vBackward.size() & 1)
                vBackward.push_back(vBackward[vBackward.size() - 2]);
            // Reversed without the two seed indices, which vForward supplies. For start (0,1,2) in
            // rotation 0 and a triangle behind it with vertex 5, the list 1,0,5 is padded to
            // 1,0,5,0 and the strip becomes 0,5,0,1,2.
            a_rStrip.assign(vBackward.rbegin(), vBackward.rend() - 2);
        }
        a_rStrip.insert(a_rStrip.end(), vForward.begin(), vForward.end());
        return uCount;
    }

    // The exhaustive walker's start: every free triangle of buckets 1-3 in
    // each rotation, scored on its forward extension.
    GfxStripTriangle* BestStart(int* a_piRotation)
    {
        GfxStripTriangle* pBest = nullptr;
        long lBest = 0;
        for (int b = 1; b < 4; ++b)
            for (GfxStripTriangle* pTri = m_apBuckets[b]; pTri; pTri = pTri->m_pNext)
                for (int r = 0; r < 3; ++r)
                {
                    // The marks of the whole group are reset for every candidate and rotation, so
                    // the cost of this search climbs steeply with group size.
                    for (GfxStripTriangle& rTri : m_vTris)
                        rTri.m_uTrial = rTri.m_uUsed;
                    const std::uint16_t* v = pTri->m_auVertices;
                    std::vector<std::uint16_t> vForward{v[r], v[(r + 1) % 3], v[(r + 2) % 3]};
                    pTri->m_uTrial = 1;
                    const std::size_t uAdded = Extend(vForward, pTri->m_apEdges[(r + 1) % 3], true);
                    // Comes to the triangles added, less the swaps, less 1: five without a swap
                    // give 10 - 8 + 2 = 4, with one swap 10 - 9 + 2 = 3.
                    const long lScore = 2 * long(uAdded) - long(vForward.size()) + 2;
                    // The first candidate is taken whatever its score, which can be -1; later ones
                    // must be strictly better.
                    if (!pBest || lScore > lBest)
                    {
                        pBest = pTri;
                        lBest = lScore;
                        *a_piRotation = r;
                    }
                }
        return pBest;
    }

    std::vector<GfxStripTriangle> m_vTris;
    std::vector<GfxStripEdge> m_vEdges;
    GfxStripTriangle* m_apBuckets[4] = {};
    std::vector<std::vector<std::uint16_t>> m_lStrips;
    SGfxStripOptions m_oOptions;
};

// The driver: groups of equal material in the sort order, one joined strip each.
GfxMeshHeader* GfxStripBuild(GfxBuildMesh* a_pBuildMesh, const SGfxStripOptions& a_rOptions)
{
    const std::uint32_t uCount = a_pBuildMesh->m_uTriangleCount;
    // GfxBuildTriangleLess on copies of the fields it reads: std::sort moves
    // the elements by the comparisons' results alone, so the order is the
    // one sorting the triangles themselves gives. Materials are numbered as
    // met; the top bit of the number is the material's transparency.
    struct SKey
    {
        std::uint32_t m_uMaterial;
        std::uint32_t m_uTriangle;
        std::uint16_t m_auIndices[4]; // raster, pipeline, texture, material
    };
    // Mask this bit off before indexing vNumbered: the third material, if transparent, has the key
    // 0x80000002.
    constexpr std::uint32_t uTransparent = 0x80000000u;
    std::vector<SKey> vKeys(uCount);
    std::vector<GfxMaterial*> vNumbered;
    std::unordered_map<const GfxMaterial*, std::uint32_t> oNumbers;
    std::uint32_t uLast = 0;
    for (std::uint32_t i = 0; i < uCount; ++i)
    {
        const GfxBuildTriangle& r = a_pBuildMesh->m_pTriangles[i];
        // A run of one material skips the map. The test of i comes first because vNumbered is
        // still empty then.
        if (i == 0 || r.m_pMaterial != vNumbered[uLast & ~uTransparent])
        {
            const auto oFound = oNumbers.emplace(r.m_pMaterial, std::uint32_t(vNumbered.size()));
            if (oFound.second)
            {
                vNumbered.push_back(r.m_pMaterial);
                if (GfxMaterialIsTransparent(r.m_pMaterial))
                    oFound.first->second |= uTransparent;
            }
            uLast = oFound.first->second;
        }
        vKeys[i] = SKey{uLast, i, {r.m_uRasterIndex, r.m_uPipelineIndex, r.m_uTextureIndex, r.m_uMaterialIndex}};
    }
    // One material: every comparison is false, and the sort's moves on the
    // triangle numbers alone are the same.
    bool bOneMaterial = true;
    for (std::uint32_t i = 1; i < uCount && bOneMaterial; ++i)
        bOneMaterial = vKeys[i].m_uMaterial == vKeys[0].m_uMaterial;
    if (bOneMaterial)
    {
        std::vector<std::uint32_t> vOrder(uCount);
        for (std::uint32_t i = 0; i < uCount; ++i)
            vOrder[i] = i;
        // Not a step to drop: std::sort is not stable and may move equal elements, and the strips
        // depend on the resulting order.
        std::sort(vOrder.begin(), vOrder.end(), [](std::uint32_t, std::uint32_t) { return false; });
        for (std::uint32_t i = 0; i < uCount; ++i)
            vKeys[i].m_uTriangle = vOrder[i];
    }
    else
        std::sort(vKeys.begin(), vKeys.end(), [](const SKey& a, const SKey& b) {
        if (a.m_uMaterial == b.m_uMaterial)
            return false;
        // The xor shows the top bit when exactly one of the two is transparent; the opaque one
        // then goes first.
        if ((a.m_uMaterial ^ b.m_uMaterial) & uTransparent)
            return !(a.m_uMaterial & uTransparent);
        for (int k = 0; k < 3; ++k)
            if (a.m_auIndices[k] != b.m_auIndices[k])
                return a.m_auIndices[k] < b.m_auIndices[k];
        return a.m_auIndices[3] < b.m_auIndices[3];
    });
    // The triangles' vertices in that order.
    std::vector<std::uint16_t> vVertices(3 * std::size_t(uCount));
    for (std::uint32_t i = 0; i < uCount; ++i)
        std::memcpy(&vVertices[3 * std::size_t(i)], a_pBuildMesh->m_pTriangles[vKeys[i].m_uTriangle].m_auVertices,
                    3 * sizeof(std::uint16_t));
    std::vector<std::vector<std::uint16_t>> vStrips;
    std::vector<GfxMaterial*> vMaterials;
    std::size_t uTotal = 0;
    for (std::size_t uFirst = 0; uFirst < uCount;)
    {
        // The sort has put equal material numbers side by side, so a group ends at the first
        // different one. Without triangles there are no groups, and the header gets no meshes.
        std::size_t uEnd = uFirst + 1;
        while (uEnd < uCount && vKeys[uEnd].m_uMaterial == vKeys[uFirst].m_uMaterial)
            ++uEnd;
        CGfxStripGroup oGroup(&vVertices[3 * uFirst], uEnd - uFirst, a_rOptions);
        oGroup.Walk();
        vStrips.push_back(oGroup.Join());
        vMaterials.push_back(vNumbered[vKeys[uFirst].m_uMaterial & ~uTransparent]);
        uTotal += vStrips.back().size();
        uFirst = uEnd;
    }
    // The serial number is drawn before the call and is used up even when packing fails.
    return GfxStripPack(vStrips, vMaterials, uTotal, GfxMeshNextSerialNumber());
}
} // namespace


// Starts with the first strip, then prefers one that begins with the last index, next one that
// begins with the index before it, and otherwise takes the next in list order. The links repeat
// indices, so the triangles between strips have no area. Strips must not be empty, as their first
// index is read.
std::vector<std::uint16_t> GfxStripJoin(std::vector<std::vector<std::uint16_t>> a_vStrips, bool a_bWinding)
{
    std::vector<std::uint16_t> vOut;
    const std::size_t uCount = a_vStrips.size();
    if (uCount == 0)
        return vOut;
    std::size_t uTotal = 0;
    for (const auto& v : a_vStrips)
        uTotal += v.size() + 6;
    vOut.reserve(uTotal);
    // The strips still to join, queued by their first index in list order.
    std::vector<char> vUsed(uCount, 0);
    std::vector<std::int32_t> vNext(uCount, -1);
    // One slot for each 16-bit value, so an index needs no range test.
    std::vector<std::int32_t> vHead(65536, -1), vTail(65536, -1);
    for (std::size_t i = 1; i < uCount; ++i)
    {
        const std::uint16_t uFirst = a_vStrips[i].front();
        if (vTail[uFirst] < 0)
            vHead[uFirst] = std::int32_t(i);
        else
            vNext[std::size_t(vTail[uFirst])] = std::int32_t(i);
        vTail[uFirst] = std::int32_t(i);
    }
    const auto FirstStartingWith = [&](std::uint16_t a_uIndex) -> std::int32_t {
        std::int32_t& rHead = vHead[a_uIndex];
        // Strips joined through list order are still queued here and have to be passed over; the
        // head moves on for good.
        while (rHead >= 0 && vUsed[std::size_t(rHead)])
            rHead = vNext[std::size_t(rHead)];
        return rHead;
    };
    std::size_t uListHead = 1;
    vOut = a_vStrips.front();
    const bool w = a_bWinding;
    for (std::size_t uJoined = 1; uJoined < uCount; ++uJoined)
    {
        const std::size_t n = vOut.size();
        const std::uint16_t L = vOut[n - 1];
        const std::uint16_t M = n >= 2 ? vOut[n - 2] : L;
        std::int32_t iPick = FirstStartingWith(L);
        if (iPick >= 0)
        {
            // With winding the next strip must start at an even position, so an odd n gets one
            // more L. Strips 0,1,2,3 and 3,4,5 have n = 4 and join to 0,1,2,3,3,4,5.
            if (w && (n & 1))
                vOut.push_back(L);
        }
        else if ((iPick = FirstStartingWith(M)) >= 0)
        {
            vOut.push_back(M);
            // M has already added one index, so here it is an even n that needs the padding.
            if (w && !(n & 1))
                vOut.push_back(M);
        }
        else
        {
            // Strips before uListHead are all joined, so the search resumes where it stopped.
            while (vUsed[uListHead])
                ++uListHead;
            iPick = std::int32_t(uListHead);
            const std::uint16_t uFirst = a_vStrips[uListHead].front();
            vOut.push_back(L);
            // Two link indices keep an even n even, three make an odd n even: 0,1,2,3 and 7,8,9
            // join to 0,1,2,3,3,7,7,8,9.
            if (w && (n & 1))
                vOut.push_back(uFirst);
            vOut.push_back(uFirst);
        }
        vUsed[std::size_t(iPick)] = 1;
        const std::vector<std::uint16_t>& rStrip = a_vStrips[std::size_t(iPick)];
        vOut.insert(vOut.end(), rStrip.begin(), rStrip.end());
    }
    return vOut;
}

GfxMeshHeader* GfxStripPack(const std::vector<std::vector<std::uint16_t>>& a_vStrips, const std::vector<GfxMaterial*>& a_vMaterials,
                            std::size_t a_uTotal, std::uint16_t a_uSerial)
{
    // The limits are those of the 16-bit mesh count and the 32-bit index total. a_uTotal must be
    // the sum of the strip lengths, since it sizes the area filled below, and a_vMaterials needs
    // an entry for each strip.
    if (a_vStrips.size() > 0xFFFF || a_uTotal > 0xFFFFFFFFu)
    {
        GfxErrorSetCode(E_GFX_RANGE);
        return nullptr;
    }
    GfxMeshHeader* pHeader = GfxMeshHeaderAlloc(sizeof(GfxMeshHeader) + sizeof(GfxMesh) * a_vStrips.size() + sizeof(std::uint16_t) * a_uTotal);
    if (!pHeader)
        return nullptr;
    pHeader->m_uFlags = GfxMeshTriStrip;
    pHeader->m_uMeshCount = std::uint16_t(a_vStrips.size());
    pHeader->m_uSerialNumber = a_uSerial;
    pHeader->m_uTotalIndexCount = std::uint32_t(a_uTotal);
    pHeader->m_uFirstMeshOffset = 0;
    GfxMesh* pMeshes = GfxMeshHeaderMeshes(pHeader);
    auto* puAt = reinterpret_cast<std::uint16_t*>(pMeshes + a_vStrips.size());
    for (std::size_t m = 0; m < a_vStrips.size(); ++m)
    {
        pMeshes[m] = GfxMesh{puAt, std::uint32_t(a_vStrips[m].size()), a_vMaterials[m]};
        // An empty vector may return a null pointer, which memcpy does not permit even for 0
        // bytes.
        if (!a_vStrips[m].empty())
            std::memcpy(puAt, a_vStrips[m].data(), sizeof(std::uint16_t) * a_vStrips[m].size());
        puAt += a_vStrips[m].size();
    }
    return pHeader;
}

GfxMeshHeader* GfxStripBuildDefault(GfxBuildMesh* a_pBuildMesh, void*)
{
    // The options are trials, exhaustive and winding, in that order. Here the rotation from
    // StartRotation is used without trying the others.
    return GfxStripBuild(a_pBuildMesh, SGfxStripOptions{false, false, true});
}
GfxMeshHeader* GfxStripBuildTrialsNoWinding(GfxBuildMesh* a_pBuildMesh, void*)
{
    // Without winding the join adds no padding, so a strip can start at an odd position and have
    // its facing reversed.
    return GfxStripBuild(a_pBuildMesh, SGfxStripOptions{true, false, false});
}
GfxMeshHeader* GfxStripBuildTrialsWinding(GfxBuildMesh* a_pBuildMesh, void*)
{
    return GfxStripBuild(a_pBuildMesh, SGfxStripOptions{true, false, true});
}
GfxMeshHeader* GfxStripBuildNoTrialsNoWinding(GfxBuildMesh* a_pBuildMesh, void*)
{
    return GfxStripBuild(a_pBuildMesh, SGfxStripOptions{false, false, false});
}
GfxMeshHeader* GfxStripBuildExhaustiveNoWinding(GfxBuildMesh* a_pBuildMesh, void*)
{
    // Scores the free triangles anew for each strip, in place of the first entry of the lowest
    // bucket.
    return GfxStripBuild(a_pBuildMesh, SGfxStripOptions{false, true, false});
}
GfxMeshHeader* GfxStripBuildExhaustiveWinding(GfxBuildMesh* a_pBuildMesh, void*)
{
    return GfxStripBuild(a_pBuildMesh, SGfxStripOptions{false, true, true});
}

// Keeps the incoming order and does not merge materials: ten triangles give 10 meshes and 30
// indices even if they share one material.
GfxMeshHeader* GfxStripBuildTrivial(GfxBuildMesh* a_pBuildMesh, void*)
{
    const std::uint32_t uCount = a_pBuildMesh->m_uTriangleCount;
    // Each triangle is a mesh, so the 16-bit mesh count limits the triangles.
    if (uCount > 0xFFFF)
    {
        GfxErrorSetCode(E_GFX_RANGE);
        return nullptr;
    }
    GfxMeshHeader* pHeader =
        GfxMeshHeaderAlloc(sizeof(GfxMeshHeader) + (sizeof(GfxMesh) + 3 * sizeof(std::uint16_t)) * std::size_t(uCount));
    if (!pHeader)
        return nullptr;
    *pHeader = GfxMeshHeader{GfxMeshTriStrip, std::uint16_t(uCount), 0, 3 * uCount, 0};
    // This builder draws no serial number; the header above was given 0.
    GfxMesh* pMeshes = GfxMeshHeaderMeshes(pHeader);
    auto* puAt = reinterpret_cast<std::uint16_t*>(pMeshes + uCount);
    for (std::uint32_t t = 0; t < uCount; ++t)
    {
        const GfxBuildTriangle& rTri = a_pBuildMesh->m_pTriangles[t];
        pMeshes[t] = GfxMesh{puAt, 3, rTri.m_pMaterial};
        for (int k = 0; k < 3; ++k)
            *puAt++ = rTri.m_auVertices[k];
    }
    return pHeader;
}
