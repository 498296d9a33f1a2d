/*
 * Groups triangles by material, then repeatedly cuts groups that use too many bones until each
 * fits the limit, and gives the bones of each group palette indices. Triangle bone sets and
 * skeleton subtrees are worked out first and drive the cutting. Partitions move from a list of
 * oversized ones to a list of finished ones, and palettes are assigned only once the oversized
 * list is empty. Clones serve as temporary material identities, so that the mesh build keeps the
 * pieces apart, after which meshes and triangles point at their source materials again. The
 * geometry and the skin are written only in the last stage, after the partition and palette
 * checks.
 */
#include "Legacy/Graphics/Extensions/GfxSkin.h"

#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Frames/GfxHierarchy.h"
#include "Legacy/Graphics/World/GfxAtomic.h"
#include "Legacy/Graphics/World/GfxGeometry.h"
#include "Legacy/Graphics/World/GfxMaterial.h"
#include "Legacy/Graphics/World/GfxMesh.h"

#include <bitset>
#include <cstring>
#include <deque>
#include <vector>

// Splits a skinned geometry's triangles into partitions of at most the bone
// limit: one partition per material first, then partitions over the limit
// are cut along subtrees of the skeleton (each cut taking the triangles that
// use a bone of the subtree, with a clone of the material) until every one
// fits. Bones shared by partitions get one palette index in all of them.

namespace
{
using GfxSkinBoneSet = std::bitset<GfxSkinMaxBones>;

// The bone set is derived from the triangle list and must be recomputed whenever that list
// changes.
struct SGfxSkinPartition
{
    GfxMaterial* m_pMaterial = nullptr;
    std::int32_t m_iMaterialIndex = -1; // in the geometry's list; -1 for a clone made here
    std::int32_t m_iSourceIndex = -1;   // the material of the partition it came from
    bool m_bOwnsMaterial = false;       // a clone made here
    std::vector<std::int32_t> m_vTriangles;
    GfxSkinBoneSet m_oBones;
    // Bones that at least one other finished partition also uses; filled once cutting has ended,
    // since a later cut would change it.
    GfxSkinBoneSet m_oShared;
    // Indexed by bone number; an entry means something only for a bone in m_oBones, because 0 is
    // also a valid palette index.
    std::uint8_t m_auPalette[GfxSkinMaxBones] = {};
    std::vector<std::uint8_t> m_vRuns; // {first bone, count} pairs
};

// The bones a triangle's corners use: byte i of each vertex's index word for every
// positive weight i.
GfxSkinBoneSet GfxSkinTriangleBones(const GfxSkin* a_pSkin, const GfxTriangle& a_rTriangle, std::uint32_t a_uVertices,
                                    std::uint32_t* a_puPositions)
{
    GfxSkinBoneSet oBones;
    for (const std::uint16_t uVertex : a_rTriangle.m_auVertices)
    {
        // A corner beyond the vertex count adds no bones, which keeps the reads inside the weight
        // and index arrays.
        if (uVertex >= a_uVertices)
            continue;
        for (std::uint32_t w = 0; w < 4; ++w)
            if (a_pSkin->m_pVertexWeights[4 * uVertex + w] > 0.0f)
            {
                // With index word 0x00000503 and weight 1 positive, the shift by 8 yields bone 5.
                // The matching bit in a_puPositions is only ever added, so the caller zeroes it
                // once and gathers the positions of all triangles.
                oBones.set((a_pSkin->m_pVertexBoneIndices[uVertex] >> (8 * w)) & 0xFF);
                *a_puPositions |= 1u << w;
            }
    }
    return oBones;
}

// Each node's parent, following the node flags as the hierarchy's update does; false
// for a list that pops an empty stack.
bool GfxSkinNodeParents(const GfxHierarchy* a_pHierarchy, std::vector<std::int32_t>& a_rParents)
{
    a_rParents.assign(std::size_t(a_pHierarchy->m_iNumNodes), -1);
    std::vector<std::int32_t> vStack;
    std::int32_t iCurrent = -1;
    for (std::int32_t i = 0; i < a_pHierarchy->m_iNumNodes; ++i)
    {
        // Node 0 without flags, node 1 with push and node 2 with pop give parents -1, 0 and 1; the
        // pop restores 0, so node 3 is again a child of node 0.
        a_rParents[std::size_t(i)] = iCurrent;
        const std::int32_t iFlags = a_pHierarchy->m_pNodes[i].m_iFlags;
        // Push comes before pop and saves the node's own parent, so a node with both flags hands
        // that parent on to the next node as its sibling.
        if (iFlags & GfxHierarchyPush)
            vStack.push_back(iCurrent);
        if (iFlags & GfxHierarchyPop)
        {
            // An empty stack is accepted at the last node, since no later node needs a parent.
            if (vStack.empty())
                return i == a_pHierarchy->m_iNumNodes - 1;
            iCurrent = vStack.back();
            vStack.pop_back();
        }
        else
            iCurrent = i;
    }
    return true;
}

// Rebuilds the union from nothing, because a bone can leave the set only when no remaining
// triangle uses it.
void GfxSkinPartitionBones(SGfxSkinPartition& a_rPartition, const std::vector<GfxSkinBoneSet>& a_rTriangleBones)
{
    a_rPartition.m_oBones.reset();
    for (const std::int32_t t : a_rPartition.m_vTriangles)
        a_rPartition.m_oBones |= a_rTriangleBones[std::size_t(t)];
}

// An empty set yields 256, which the callers' range tests reject as too large.
std::int32_t GfxSkinSmallestBone(const GfxSkinBoneSet& a_rBones)
{
    for (std::int32_t b = 0; b < GfxSkinMaxBones; ++b)
        if (a_rBones.test(std::size_t(b)))
            return b;
    return GfxSkinMaxBones;
}
} // namespace

GfxAtomic* GfxSkinSplitBoneLimit(GfxAtomic* a_pAtomic, std::uint32_t a_uBoneLimit)
{
    const GfxHierarchy* pHierarchy = a_pAtomic ? GfxAtomicGetSkinHierarchy(a_pAtomic) : nullptr;
    VoRovorive* pGeometry = a_pAtomic ? a_pAtomic->m_pGeometry : nullptr;
    GfxSkin* pSkin = pGeometry ? GfxGeometryGetSkin(pGeometry) : nullptr;
    if (!pHierarchy || !pSkin || (pGeometry->m_uFlags & GfxGeometryNative))
        return nullptr;
    // Past this point the limit is below the bone count. With at most 256 bones, palette indices
    // therefore stay at 254 or less and cannot collide with the 255 marker.
    if (a_uBoneLimit >= pSkin->m_uNumBones)
        return a_pAtomic;
    const std::uint32_t uBones = pSkin->m_uNumBones;
    const std::uint32_t uVertices = pGeometry->m_iVertexCount > 0 ? std::uint32_t(pGeometry->m_iVertexCount) : 0;
    const std::int32_t iTriangles = pGeometry->m_pTriangles ? pGeometry->m_iTriangleCount : 0;
    const std::int32_t iMaterials = pGeometry->m_oMaterials.m_iCount;

    // Analysis: the bones of every triangle, the weight positions in use, the subtrees.
    std::vector<GfxSkinBoneSet> vTriangleBones(std::size_t(std::max(iTriangles, 0)));
    std::uint32_t uPositions = 0;
    std::size_t uMostInOneTriangle = 0;
    for (std::int32_t t = 0; t < iTriangles; ++t)
    {
        vTriangleBones[std::size_t(t)] = GfxSkinTriangleBones(pSkin, pGeometry->m_pTriangles[t], uVertices, &uPositions);
        uMostInOneTriangle = std::max(uMostInOneTriangle, vTriangleBones[std::size_t(t)].count());
    }
    // The highest position in use decides, not how many are used: bits 0 and 2 give 3 weights.
    const std::uint32_t uWeights = (uPositions & 8) ? 4 : (uPositions & 4) ? 3 : (uPositions & 2) ? 2 : 1;
    std::vector<std::int32_t> vParents;
    // A triangle is never cut, so the limit must hold all the bones of the largest one.
    if (!GfxSkinNodeParents(pHierarchy, vParents) || a_uBoneLimit < uWeights || a_uBoneLimit < uMostInOneTriangle)
    {
        GfxErrorSetCode(E_GFX_RANGE);
        return nullptr;
    }
    // Node numbers are used as bone numbers here, capped to the size of the bone sets.
    const std::int32_t iNodes = std::min(pHierarchy->m_iNumNodes, GfxSkinMaxBones);
    std::vector<GfxSkinBoneSet> vSubtrees(GfxSkinMaxBones);
    // For parents -1, 0, 1, 0 the subtree of bone 1 is {1, 2}: node 3 has parent 0, which is below
    // 1, and ends the run. Numbers without a node keep only themselves.
    for (std::int32_t b = 0; b < GfxSkinMaxBones; ++b)
    {
        vSubtrees[std::size_t(b)].set(std::size_t(b));
        // Depth first: the subtree runs on while the parent is inside it.
        for (std::int32_t j = b + 1; b < iNodes && j < iNodes; ++j)
        {
            const std::int32_t iParent = vParents[std::size_t(j)];
            // The first test also catches parent -1, which must not reach the bit lookup as a huge
            // index.
            if (iParent < b || !vSubtrees[std::size_t(b)].test(std::size_t(iParent)))
                break;
            vSubtrees[std::size_t(b)].set(std::size_t(j));
        }
    }

    // One partition per material, in list order; the lists add at their heads.
    std::deque<SGfxSkinPartition> vDone;
    std::deque<SGfxSkinPartition> vOver;
    for (std::int32_t m = 0; m < iMaterials; ++m)
    {
        SGfxSkinPartition oPartition;
        oPartition.m_pMaterial = pGeometry->m_oMaterials.m_ppMaterials[m];
        oPartition.m_iMaterialIndex = m;
        oPartition.m_iSourceIndex = m;
        for (std::int32_t t = 0; t < iTriangles; ++t)
            if (pGeometry->m_pTriangles[t].m_uMaterialIndex == m)
                oPartition.m_vTriangles.push_back(t);
        GfxSkinPartitionBones(oPartition, vTriangleBones);
        (oPartition.m_oBones.count() > a_uBoneLimit ? vOver : vDone).push_front(std::move(oPartition));
    }
    bool bFailed = false;
    // Every exit after this point goes through here, on success as well as on failure. It finds
    // clones only through the two lists, so a partition taken out of a list has to be put back
    // before leaving.
    const auto Finish = [&](GfxAtomic* a_pResult) {
        for (std::deque<SGfxSkinPartition>* pList : {&vDone, &vOver})
            for (SGfxSkinPartition& rPartition : *pList)
                if (rPartition.m_bOwnsMaterial)
                    GfxMaterialDestroy(rPartition.m_pMaterial);
        if (!a_pResult)
            GfxErrorSetCode(E_GFX_RANGE);
        return a_pResult;
    };
    while (!vOver.empty() && !bFailed)
    {
        SGfxSkinPartition oPartition = std::move(vOver.front());
        vOver.pop_front();
        // Cut pieces return to vOver unchecked; this test moves those that now fit to vDone.
        if (oPartition.m_oBones.count() <= a_uBoneLimit)
        {
            vDone.push_front(std::move(oPartition));
            continue;
        }
        GfxSkinBoneSet oTried;
        std::vector<std::int32_t> vMoved;
        // Looks for the first subtree, from the partition's smallest bone upwards, that takes some
        // but not all of the triangles.
        for (std::int32_t n = GfxSkinSmallestBone(oPartition.m_oBones); vMoved.empty(); ++n)
        {
            // No subtree separates the triangles, so the whole split is given up.
            if (n >= iNodes)
            {
                bFailed = true;
                break;
            }
            const GfxSkinBoneSet& rSubtree = vSubtrees[std::size_t(n)];
            // Skips subtrees that the partition does not use, and those holding more of its bones
            // than the limit. The piece cut off may still be too large, as its triangles can also
            // use bones outside the subtree: with limit 4, three bones inside and two outside make
            // five, and it is cut again.
            if (oTried.test(std::size_t(n)) || !(rSubtree & oPartition.m_oBones).any()
                || (rSubtree.count() > a_uBoneLimit && (rSubtree & oPartition.m_oBones).count() > a_uBoneLimit))
                continue;
            for (const std::int32_t t : oPartition.m_vTriangles)
                if ((vTriangleBones[std::size_t(t)] & rSubtree).any())
                    vMoved.push_back(t);
            // Taking every triangle would only reproduce the same partition. Insisting on a real
            // division leaves both pieces smaller, so the outer loop ends.
            if (vMoved.size() == oPartition.m_vTriangles.size())
                vMoved.clear();
            oTried.set(std::size_t(n));
        }
        if (bFailed)
        {
            // Returned to the list so that Finish can still destroy its material if that is a
            // clone.
            vOver.push_front(std::move(oPartition));
            break;
        }
        SGfxSkinPartition oCut;
        // Meshes are later matched to partitions by material pointer, so each piece needs one of
        // its own.
        oCut.m_pMaterial = GfxMaterialClone(oPartition.m_pMaterial);
        if (!oCut.m_pMaterial && oPartition.m_pMaterial)
        {
            vOver.push_front(std::move(oPartition));
            bFailed = true;
            break;
        }
        oCut.m_bOwnsMaterial = oCut.m_pMaterial != nullptr;
        // Inherited, so a piece of a piece still names the material of the geometry it started
        // from.
        oCut.m_iSourceIndex = oPartition.m_iSourceIndex;
        oCut.m_vTriangles = vMoved;
        std::vector<std::int32_t> vKept;
        std::size_t uMoved = 0;
        // vMoved keeps the order of the partition's list, so one pass separates them: from 2, 5,
        // 7, 9 with 5 and 9 moved, 2 and 7 are kept.
        for (const std::int32_t t : oPartition.m_vTriangles)
            if (uMoved < vMoved.size() && vMoved[uMoved] == t)
                ++uMoved;
            else
                vKept.push_back(t);
        oPartition.m_vTriangles = vKept;
        GfxSkinPartitionBones(oPartition, vTriangleBones);
        GfxSkinPartitionBones(oCut, vTriangleBones);
        vOver.push_front(std::move(oPartition));
        vOver.push_front(std::move(oCut));
    }
    if (bFailed)
        return Finish(nullptr);

    // Shared bones, then palette indices: shared bones first, one index in all their partitions.
    for (std::size_t i = 0; i < vDone.size(); ++i)
        for (std::size_t j = i + 1; j < vDone.size(); ++j)
        {
            const GfxSkinBoneSet oBoth = vDone[i].m_oBones & vDone[j].m_oBones;
            vDone[i].m_oShared |= oBoth;
            vDone[j].m_oShared |= oBoth;
        }
    // A set bit is a palette index still free in that partition.
    std::vector<GfxSkinBoneSet> vFree(vDone.size(), GfxSkinBoneSet().set());
    for (std::uint32_t b = 0; b < uBones; ++b)
    {
        // The remap holds one entry per bone, so a shared bone needs an index free in all its
        // partitions. If one has used 0 and the other 1, the bone gets 2.
        GfxSkinBoneSet oFreeInAll;
        oFreeInAll.set();
        bool bShared = false;
        for (std::size_t p = 0; p < vDone.size(); ++p)
            if (vDone[p].m_oShared.test(b))
            {
                oFreeInAll &= vFree[p];
                bShared = true;
            }
        if (!bShared)
            continue;
        const std::int32_t iIndex = GfxSkinSmallestBone(oFreeInAll);
        // Can happen even when each partition has room by itself, if their free indices do not
        // coincide.
        if (std::uint32_t(iIndex) >= a_uBoneLimit)
            return Finish(nullptr);
        for (std::size_t p = 0; p < vDone.size(); ++p)
            if (vDone[p].m_oShared.test(b))
            {
                vDone[p].m_auPalette[b] = std::uint8_t(iIndex);
                vFree[p].reset(std::size_t(iIndex));
            }
    }
    std::uint32_t uRuns = 0;
    for (std::size_t p = 0; p < vDone.size(); ++p)
    {
        SGfxSkinPartition& rPartition = vDone[p];
        // Unshared bones fill the gaps left by shared ones. The cursor never has to go back, as
        // every index below it is already taken.
        std::uint32_t uNext = 0;
        for (std::uint32_t b = 0; b < uBones; ++b)
        {
            if (!rPartition.m_oBones.test(b) || rPartition.m_oShared.test(b))
                continue;
            while (uNext < a_uBoneLimit && !vFree[p].test(uNext))
                ++uNext;
            // Indices at or above the limit would address past the palette.
            if (uNext >= a_uBoneLimit)
                return Finish(nullptr);
            rPartition.m_auPalette[b] = std::uint8_t(uNext);
            vFree[p].reset(uNext);
        }
        // Joins consecutive bone numbers: bones 2, 3, 4 and 9 become the pairs {2, 3} and {9, 1}.
        for (std::uint32_t b = 0; b < uBones;)
        {
            if (!rPartition.m_oBones.test(b))
            {
                ++b;
                continue;
            }
            std::uint32_t uEnd = b;
            while (uEnd < uBones && rPartition.m_oBones.test(uEnd))
                ++uEnd;
            rPartition.m_vRuns.push_back(std::uint8_t(b));
            rPartition.m_vRuns.push_back(std::uint8_t(uEnd - b));
            b = uEnd;
        }
        uRuns += std::uint32_t(rPartition.m_vRuns.size() / 2);
    }
    // Run indices and counts are bytes.
    if (uRuns > 255 || vDone.size() > 255)
        return Finish(nullptr);

    // Build: triangles take their partition's material, the meshes are rebuilt, the tables written.
    std::vector<std::int32_t> vPartitionOf(std::size_t(std::max(iTriangles, 0)), -1);
    // Original materials are found in the list and clones are appended, giving each partition with
    // a material an index for the mesh build. Triangles whose material index matched no partition
    // stay at -1 and are left alone below.
    for (std::size_t p = 0; p < vDone.size(); ++p)
    {
        SGfxSkinPartition& rPartition = vDone[p];
        std::int32_t iIndex = rPartition.m_pMaterial ? GfxMaterialListFindIndex(&pGeometry->m_oMaterials, rPartition.m_pMaterial) : -1;
        if (rPartition.m_pMaterial && iIndex < 0)
            iIndex = GfxMaterialListAppend(&pGeometry->m_oMaterials, rPartition.m_pMaterial);
        if (rPartition.m_pMaterial && iIndex < 0)
            return Finish(nullptr);
        rPartition.m_iMaterialIndex = iIndex;
        for (const std::int32_t t : rPartition.m_vTriangles)
            vPartitionOf[std::size_t(t)] = std::int32_t(p);
    }
    pGeometry->m_uChanged |= 0x0001;
    GfxGeometryFreeMeshes(pGeometry);
    for (std::int32_t t = 0; t < iTriangles; ++t)
        if (vPartitionOf[std::size_t(t)] >= 0)
        {
            const std::int32_t iIndex = vDone[std::size_t(vPartitionOf[std::size_t(t)])].m_iMaterialIndex;
            // 0xFFFF marks a triangle without a material.
            pGeometry->m_pTriangles[t].m_uMaterialIndex = iIndex < 0 ? 0xFFFF : std::uint16_t(iIndex);
        }
    // The meshes are built while the triangles still carry the partition indices, and the tables
    // must be allocated before anything below writes to them.
    if (!GfxGeometryBuildMeshes(pGeometry)
        || !GfxSkinSplitAllocate(pSkin, a_uBoneLimit, uBones, std::uint32_t(vDone.size()), uRuns))
        return Finish(nullptr);
    std::memset(pSkin->m_oSplit.m_pBoneRemap, GfxSkinUnusedBone, uBones);
    // The first partition using the bone is enough, as a shared bone has the same index in all of
    // them.
    for (std::uint32_t b = 0; b < uBones; ++b)
        for (const SGfxSkinPartition& rPartition : vDone)
            if (rPartition.m_oBones.test(b))
            {
                pSkin->m_oSplit.m_pBoneRemap[b] = rPartition.m_auPalette[b];
                break;
            }
    GfxMeshHeader* pHeader = pGeometry->m_pMeshHeader;
    GfxMesh* pMeshes = pHeader ? GfxMeshHeaderMeshes(pHeader) : nullptr;
    std::uint32_t uFirstRun = 0;
    // Meshes need not come in the order of vDone, hence the search by material. The vDone.size()
    // bound keeps i inside the run table, which was allocated for that many meshes.
    for (std::uint32_t i = 0; pMeshes && i < pHeader->m_uMeshCount && i < vDone.size(); ++i)
        for (const SGfxSkinPartition& rPartition : vDone)
            if (rPartition.m_pMaterial == pMeshes[i].m_pMaterial)
            {
                const std::uint32_t uCount = std::uint32_t(rPartition.m_vRuns.size() / 2);
                // Runs are stored one mesh after another: meshes with 2 and 1 runs get {0, 2} and
                // {2, 1}.
                pSkin->m_oSplit.m_pMeshRuns[2 * i] = std::uint8_t(uFirstRun);
                pSkin->m_oSplit.m_pMeshRuns[2 * i + 1] = std::uint8_t(uCount);
                if (uCount)
                    std::memcpy(pSkin->m_oSplit.m_pBoneRuns + 2 * uFirstRun, rPartition.m_vRuns.data(), rPartition.m_vRuns.size());
                uFirstRun += uCount;
                // Replaces a clone by its source material, which must wait until the pointer has
                // served to find the partition.
                pMeshes[i].m_pMaterial = rPartition.m_iSourceIndex >= 0
                                             ? pGeometry->m_oMaterials.m_ppMaterials[rPartition.m_iSourceIndex]
                                             : nullptr;
                break;
            }
    // Triangles go back to their source materials too; doing this before the mesh build would
    // merge the pieces again.
    for (std::int32_t t = 0; t < iTriangles; ++t)
        if (vPartitionOf[std::size_t(t)] >= 0)
        {
            const std::int32_t iSource = vDone[std::size_t(vPartitionOf[std::size_t(t)])].m_iSourceIndex;
            pGeometry->m_pTriangles[t].m_uMaterialIndex = iSource < 0 ? 0xFFFF : std::uint16_t(iSource);
        }
    return Finish(a_pAtomic);
}
