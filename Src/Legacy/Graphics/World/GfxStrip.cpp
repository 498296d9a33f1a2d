#include "Legacy/Graphics/World/GfxStrip.h"

#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Core/GfxMemory.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace
{
struct SGfxStripEdge;

struct SGfxStripTri
{
    std::uint16_t m_auVertices[3];
    SGfxStripEdge* m_apEdges[3]; // edge k joins vertex k to vertex k + 1
    SGfxStripTri* m_pNext;       // bucket links
    SGfxStripTri* m_pPrev;
    std::uint8_t m_uUsed;
    std::uint8_t m_uTrial;
    std::uint8_t m_uNeighbours;
    std::int8_t m_iBucket; // -1 while in no bucket
};

struct SGfxStripEdge
{
    std::uint16_t m_uFirst;
    std::uint16_t m_uSecond;
    SGfxStripTri* m_pFirstTri;
    SGfxStripTri* m_pSecondTri;
};

struct SGfxStripOptions
{
    bool m_bTrials;
    bool m_bExhaustive;
    bool m_bWinding;
};

// One group's adjacency and walk.
class CGfxStripGroup
{
public:
    CGfxStripGroup(GfxBuildTriangle* const* a_ppTriangles, std::size_t a_uCount, const SGfxStripOptions& a_rOptions)
        : m_vTris(a_uCount), m_oOptions(a_rOptions)
    {
        m_vEdges.reserve(3 * a_uCount);
        std::unordered_map<std::uint32_t, std::vector<SGfxStripEdge*>> mOpen;
        mOpen.reserve(3 * a_uCount);
        for (std::size_t t = 0; t < a_uCount; ++t)
        {
            SGfxStripTri& rTri = m_vTris[t];
            rTri = SGfxStripTri{};
            std::memcpy(rTri.m_auVertices, a_ppTriangles[t]->m_auVertices, sizeof(rTri.m_auVertices));
            rTri.m_iBucket = -1;
            for (int k = 0; k < 3; ++k)
            {
                const std::uint16_t a = rTri.m_auVertices[k], b = rTri.m_auVertices[(k + 1) % 3];
                // The first unmatched edge walked the other way becomes shared.
                auto it = mOpen.find(Key(b, a));
                if (it != mOpen.end() && !it->second.empty())
                {
                    SGfxStripEdge* pEdge = it->second.front();
                    it->second.erase(it->second.begin());
                    pEdge->m_pSecondTri = &rTri;
                    ++pEdge->m_pFirstTri->m_uNeighbours;
                    ++rTri.m_uNeighbours;
                    rTri.m_apEdges[k] = pEdge;
                    continue;
                }
                m_vEdges.push_back(SGfxStripEdge{a, b, &rTri, nullptr});
                rTri.m_apEdges[k] = &m_vEdges.back();
                mOpen[Key(a, b)].push_back(&m_vEdges.back());
            }
        }
        for (SGfxStripTri& rTri : m_vTris)
            BucketPush(&rTri, rTri.m_uNeighbours);
    }

    // Walks every triangle into strips (each new one first in the list).
    void Walk()
    {
        std::size_t uLeft = m_vTris.size();
        while (uLeft)
        {
            SGfxStripTri* pStart = m_apBuckets[0];
            if (pStart)
            {
                m_lStrips.insert(m_lStrips.begin(),
                                 std::vector<std::uint16_t>(pStart->m_auVertices, pStart->m_auVertices + 3));
                MarkReal(pStart);
                --uLeft;
                continue;
            }
            int iRotation = 0;
            if (m_oOptions.m_bExhaustive)
                pStart = BestStart(&iRotation);
            else
            {
                for (int b = 1; b < 4 && !pStart; ++b)
                    pStart = m_apBuckets[b];
                iRotation = StartRotation(pStart);
                if (m_oOptions.m_bTrials)
                {
                    std::size_t uBest = 0;
                    int iBest = iRotation;
                    for (int k = 0; k < 3; ++k)
                    {
                        const int iTry = (iRotation + k) % 3;
                        for (SGfxStripTri& rTri : m_vTris)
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
            uLeft -= Build(pStart, iRotation, false, vStrip);
            m_lStrips.insert(m_lStrips.begin(), std::move(vStrip));
        }
    }

    // The group's strips joined into one.
    std::vector<std::uint16_t> Join() const
    {
        std::vector<std::vector<std::uint16_t>> vLeft(m_lStrips.begin(), m_lStrips.end());
        std::vector<std::uint16_t> vOut;
        if (vLeft.empty())
            return vOut;
        std::size_t uTotal = 0;
        for (const auto& v : vLeft)
            uTotal += v.size() + 6;
        vOut.reserve(uTotal);
        vOut = vLeft.front();
        vLeft.erase(vLeft.begin());
        const bool w = m_oOptions.m_bWinding;
        while (!vLeft.empty())
        {
            const std::size_t n = vOut.size();
            const std::uint16_t L = vOut[n - 1];
            const std::uint16_t M = n >= 2 ? vOut[n - 2] : L;
            std::size_t uPick = vLeft.size();
            for (std::size_t i = 0; i < vLeft.size() && uPick == vLeft.size(); ++i)
                if (vLeft[i].front() == L)
                    uPick = i;
            if (uPick < vLeft.size())
            {
                if (w && (n & 1))
                    vOut.push_back(vLeft[uPick].front());
            }
            else
            {
                for (std::size_t i = 0; i < vLeft.size() && uPick == vLeft.size(); ++i)
                    if (vLeft[i].front() == M)
                        uPick = i;
                if (uPick < vLeft.size())
                {
                    vOut.push_back(vLeft[uPick].front());
                    if (w && !(n & 1))
                        vOut.push_back(vLeft[uPick].front());
                }
                else
                {
                    uPick = 0;
                    vOut.push_back(L);
                    if (w && (n & 1))
                        vOut.push_back(vLeft[0].front());
                    vOut.push_back(vLeft[0].front());
                }
            }
            vOut.insert(vOut.end(), vLeft[uPick].begin(), vLeft[uPick].end());
            vLeft.erase(vLeft.begin() + std::ptrdiff_t(uPick));
        }
        return vOut;
    }

private:
    static std::uint32_t Key(std::uint16_t a_uA, std::uint16_t a_uB) { return (std::uint32_t(a_uA) << 16) | a_uB; }

    void BucketPush(SGfxStripTri* a_pTri, int a_iBucket)
    {
        a_pTri->m_iBucket = std::int8_t(a_iBucket);
        a_pTri->m_pPrev = nullptr;
        a_pTri->m_pNext = m_apBuckets[a_iBucket];
        if (a_pTri->m_pNext)
            a_pTri->m_pNext->m_pPrev = a_pTri;
        m_apBuckets[a_iBucket] = a_pTri;
    }
    void BucketRemove(SGfxStripTri* a_pTri)
    {
        if (a_pTri->m_iBucket < 0)
            return;
        if (a_pTri->m_pPrev)
            a_pTri->m_pPrev->m_pNext = a_pTri->m_pNext;
        else
            m_apBuckets[a_pTri->m_iBucket] = a_pTri->m_pNext;
        if (a_pTri->m_pNext)
            a_pTri->m_pNext->m_pPrev = a_pTri->m_pPrev;
        a_pTri->m_iBucket = -1;
    }

    static SGfxStripTri* Across(const SGfxStripEdge* a_pEdge, const SGfxStripTri* a_pFrom)
    {
        return a_pEdge->m_pFirstTri == a_pFrom ? a_pEdge->m_pSecondTri : a_pEdge->m_pFirstTri;
    }
    bool Available(const SGfxStripTri* a_pTri, bool a_bTrial) const
    {
        return a_pTri && !(a_bTrial ? a_pTri->m_uTrial : a_pTri->m_uUsed);
    }
    bool LeadsOn(const SGfxStripTri* a_pTri, int a_iEdge, bool a_bTrial) const
    {
        return Available(Across(a_pTri->m_apEdges[a_iEdge], a_pTri), a_bTrial);
    }

    void Mark(SGfxStripTri* a_pTri, bool a_bTrial)
    {
        if (a_bTrial)
        {
            a_pTri->m_uTrial = 1;
            return;
        }
        MarkReal(a_pTri);
    }
    // Used for good: out of its bucket, its free neighbours one bucket down.
    void MarkReal(SGfxStripTri* a_pTri)
    {
        a_pTri->m_uUsed = 1;
        BucketRemove(a_pTri);
        for (int k = 0; k < 3; ++k)
        {
            SGfxStripTri* pOther = Across(a_pTri->m_apEdges[k], a_pTri);
            if (pOther && !pOther->m_uUsed && pOther->m_iBucket > 0)
            {
                const int iBucket = pOther->m_iBucket - 1;
                BucketRemove(pOther);
                BucketPush(pOther, iBucket);
            }
        }
    }

    int StartRotation(const SGfxStripTri* a_pTri) const
    {
        const bool b0 = LeadsOn(a_pTri, 0, false), b1 = LeadsOn(a_pTri, 1, false), b2 = LeadsOn(a_pTri, 2, false);
        if (b2 && b1)
            return 1;
        if (b0 && b2)
            return 2;
        if (b1 && b0)
            return 0;
        const int c0 = 1 + (b0 ? 1 : 0), c1 = 1 + (b1 ? 1 : 0), c2 = 1 + (b2 ? 1 : 0);
        if (c1 < c0)
            return c2 < c0 ? 2 : 1;
        return c2 >= c1 ? 1 : 0;
    }

    // Extends a list across edge a_pEdge, leaving a_pFrom; triangles added.
    std::size_t Extend(std::vector<std::uint16_t>& a_rList, SGfxStripEdge* a_pEdge, bool a_bTrial)
    {
        std::size_t uAdded = 0;
        for (;;)
        {
            SGfxStripTri* pR = Available(a_pEdge->m_pFirstTri, a_bTrial)    ? a_pEdge->m_pFirstTri
                               : Available(a_pEdge->m_pSecondTri, a_bTrial) ? a_pEdge->m_pSecondTri
                                                                            : nullptr;
            if (!pR)
                return uAdded;
            Mark(pR, a_bTrial);
            ++uAdded;
            std::uint16_t c = pR->m_auVertices[0];
            for (int k = 0; k < 3; ++k)
                if (pR->m_auVertices[k] != a_pEdge->m_uFirst && pR->m_auVertices[k] != a_pEdge->m_uSecond)
                    c = pR->m_auVertices[k];
            const std::uint16_t d = a_rList.back();
            SGfxStripEdge* pDC = nullptr;
            for (int k = 0; k < 3 && !pDC; ++k)
            {
                SGfxStripEdge* pEdge = pR->m_apEdges[k];
                if (pEdge != a_pEdge && ((pEdge->m_uFirst == d && pEdge->m_uSecond == c) || (pEdge->m_uFirst == c && pEdge->m_uSecond == d)))
                    pDC = pEdge;
            }
            if (pDC && Available(Across(pDC, pR), a_bTrial))
            {
                a_rList.push_back(c);
                a_pEdge = pDC;
                continue;
            }
            SGfxStripEdge* pS = nullptr;
            for (int k = 0; k < 3 && !pS; ++k)
                if (pR->m_apEdges[k] != a_pEdge && pR->m_apEdges[k] != pDC)
                    pS = pR->m_apEdges[k];
            if (!pS || !Available(Across(pS, pR), a_bTrial) || (a_rList.size() & 1))
            {
                a_rList.push_back(c);
                return uAdded;
            }
            a_rList.push_back(a_rList[a_rList.size() - 2]);
            a_rList.push_back(c);
            a_pEdge = pS;
        }
    }

    // A strip from a_pStart in rotation a_iRotation; triangles it takes.
    std::size_t Build(SGfxStripTri* a_pStart, int a_iRotation, bool a_bTrial, std::vector<std::uint16_t>& a_rStrip)
    {
        const int N = a_iRotation;
        const std::uint16_t* v = a_pStart->m_auVertices;
        std::vector<std::uint16_t> vForward{v[N], v[(N + 1) % 3], v[(N + 2) % 3]};
        Mark(a_pStart, a_bTrial);
        std::size_t uCount = 1 + Extend(vForward, a_pStart->m_apEdges[(N + 1) % 3], a_bTrial);
        a_rStrip.clear();
        if (LeadsOn(a_pStart, N, a_bTrial))
        {
            std::vector<std::uint16_t> vBackward{v[(N + 1) % 3], v[N]};
            uCount += Extend(vBackward, a_pStart->m_apEdges[N], a_bTrial);
            if (vBackward.size() & 1)
                vBackward.push_back(vBackward[vBackward.size() - 2]);
            a_rStrip.assign(vBackward.rbegin(), vBackward.rend() - 2);
        }
        a_rStrip.insert(a_rStrip.end(), vForward.begin(), vForward.end());
        return uCount;
    }

    // The exhaustive walker's start: every free triangle of buckets 1-3 in
    // each rotation, scored on its forward extension.
    SGfxStripTri* BestStart(int* a_piRotation)
    {
        SGfxStripTri* pBest = nullptr;
        long lBest = 0;
        for (int b = 1; b < 4; ++b)
            for (SGfxStripTri* pTri = m_apBuckets[b]; pTri; pTri = pTri->m_pNext)
                for (int r = 0; r < 3; ++r)
                {
                    for (SGfxStripTri& rTri : m_vTris)
                        rTri.m_uTrial = rTri.m_uUsed;
                    const std::uint16_t* v = pTri->m_auVertices;
                    std::vector<std::uint16_t> vForward{v[r], v[(r + 1) % 3], v[(r + 2) % 3]};
                    pTri->m_uTrial = 1;
                    const std::size_t uAdded = Extend(vForward, pTri->m_apEdges[(r + 1) % 3], true);
                    const long lScore = 2 * long(uAdded) - long(vForward.size()) + 2;
                    if (!pBest || lScore > lBest)
                    {
                        pBest = pTri;
                        lBest = lScore;
                        *a_piRotation = r;
                    }
                }
        return pBest;
    }

    std::vector<SGfxStripTri> m_vTris;
    std::vector<SGfxStripEdge> m_vEdges;
    SGfxStripTri* m_apBuckets[4] = {};
    std::vector<std::vector<std::uint16_t>> m_lStrips;
    SGfxStripOptions m_oOptions;
};

// The driver: groups of equal material in the sort order, one joined strip each.
GfxMeshHeader* GfxStripBuild(GfxBuildMesh* a_pBuildMesh, const SGfxStripOptions& a_rOptions)
{
    const std::uint32_t uCount = a_pBuildMesh->m_uTriangleCount;
    std::vector<GfxBuildTriangle*> vSorted(uCount);
    for (std::uint32_t i = 0; i < uCount; ++i)
        vSorted[i] = &a_pBuildMesh->m_pTriangles[i];
    std::sort(vSorted.begin(), vSorted.end(), &GfxBuildTriangleLess);
    std::vector<std::vector<std::uint16_t>> vStrips;
    std::vector<GfxMaterial*> vMaterials;
    std::size_t uTotal = 0;
    for (std::size_t uFirst = 0; uFirst < vSorted.size();)
    {
        std::size_t uEnd = uFirst + 1;
        while (uEnd < vSorted.size() && vSorted[uEnd]->m_pMaterial == vSorted[uFirst]->m_pMaterial)
            ++uEnd;
        CGfxStripGroup oGroup(vSorted.data() + uFirst, uEnd - uFirst, a_rOptions);
        oGroup.Walk();
        vStrips.push_back(oGroup.Join());
        vMaterials.push_back(vSorted[uFirst]->m_pMaterial);
        uTotal += vStrips.back().size();
        uFirst = uEnd;
    }
    if (vStrips.size() > 0xFFFF || uTotal > 0xFFFFFFFFu)
    {
        GfxErrorSetCode(E_GFX_RANGE);
        return nullptr;
    }
    GfxMeshHeader* pHeader = GfxMeshHeaderAlloc(sizeof(GfxMeshHeader) + sizeof(GfxMesh) * vStrips.size() + sizeof(std::uint16_t) * uTotal);
    if (!pHeader)
        return nullptr;
    pHeader->m_uFlags = GfxMeshTriStrip;
    pHeader->m_uMeshCount = std::uint16_t(vStrips.size());
    pHeader->m_uSerialNumber = GfxMeshNextSerialNumber();
    pHeader->m_uTotalIndexCount = std::uint32_t(uTotal);
    pHeader->m_uFirstMeshOffset = 0;
    GfxMesh* pMeshes = GfxMeshHeaderMeshes(pHeader);
    auto* puAt = reinterpret_cast<std::uint16_t*>(pMeshes + vStrips.size());
    for (std::size_t m = 0; m < vStrips.size(); ++m)
    {
        pMeshes[m] = GfxMesh{puAt, std::uint32_t(vStrips[m].size()), vMaterials[m]};
        if (!vStrips[m].empty())
            std::memcpy(puAt, vStrips[m].data(), sizeof(std::uint16_t) * vStrips[m].size());
        puAt += vStrips[m].size();
    }
    return pHeader;
}
} // namespace

GfxMeshHeader* GfxStripBuildDefault(GfxBuildMesh* a_pBuildMesh, void*)
{
    return GfxStripBuild(a_pBuildMesh, SGfxStripOptions{false, false, true});
}
GfxMeshHeader* GfxStripBuildTrialsNoWinding(GfxBuildMesh* a_pBuildMesh, void*)
{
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
    return GfxStripBuild(a_pBuildMesh, SGfxStripOptions{false, true, false});
}
GfxMeshHeader* GfxStripBuildExhaustiveWinding(GfxBuildMesh* a_pBuildMesh, void*)
{
    return GfxStripBuild(a_pBuildMesh, SGfxStripOptions{false, true, true});
}

GfxMeshHeader* GfxStripBuildTrivial(GfxBuildMesh* a_pBuildMesh, void*)
{
    const std::uint32_t uCount = a_pBuildMesh->m_uTriangleCount;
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
