// The body of a frame-list chunk (after its header) with hierarchy data in
// the frames' extension chunks. Every hierarchy read is bound to its frames,
// split into sub-hierarchies at each node and updated with every flag
// combination; the list is written and read again with the same hierarchies,
// and every frame and hierarchy made must be gone afterwards.
#include "GfxAnimFuzzStart.h"

#include <cstring>
#include <vector>

namespace
{
// Only parentless frames are destroyed directly, since each takes its descendants with it;
// destroying a child as well would free it twice.
void GfxFuzzDestroyList(GfxFrameList& a_rList)
{
    // Roots are gathered before any is destroyed, because the test reads m_pParent, which must not
    // be read from a freed frame.
    std::vector<GfxFrame*> vRoots;
    for (std::int32_t i = 0; i < a_rList.m_iCount; ++i)
        if (!a_rList.m_ppFrames[i]->m_oObject.m_pParent)
            vRoots.push_back(a_rList.m_ppFrames[i]);
    for (GfxFrame* pRoot : vRoots)
        GfxFrameDestroyHierarchy(pRoot);
    GfxFrameListDeinit(&a_rList);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    static const bool s_bStarted = GfxFuzzStartAnimation();
    if (!s_bStarted)
        __builtin_trap();
    GfxStream* pStream = GfxFuzzOpenAnimation(a_pData, a_uSize);
    GfxFrameList oList{};
    // A failed read skips the whole block below, cleanup included, so it counts on the reader to
    // free the frames it had made.
    const bool bRead = GfxFrameListStreamRead(pStream, &oList) != nullptr;
    GfxStreamClose(pStream, nullptr);
    if (bRead)
    {
        std::int32_t iHierarchies = 0;
        for (std::int32_t i = 0; i < oList.m_iCount; ++i)
        {
            GfxHierarchy* pHierarchy = GfxFrameGetHierarchy(oList.m_ppFrames[i]);
            if (!pHierarchy)
                continue;
            ++iHierarchies;
            if (pHierarchy->m_pRootFrame != oList.m_ppFrames[i] || !GfxHierarchyNodesValid(pHierarchy->m_pNodes, pHierarchy->m_iNumNodes))
                __builtin_trap();
            GfxHierarchyAttachFrames(pHierarchy);
            const std::uint32_t uStored = pHierarchy->m_uFlags;
            for (std::uint32_t uFlags : {0x0u, 0x1000u, 0x2000u, 0x3000u, 0x7000u, 0x4000u})
            {
                // Only the GfxHierarchyNoMatrices bit survives from the stored flags; all others
                // are replaced by this pass's combination.
                pHierarchy->m_uFlags = (uStored & GfxHierarchyNoMatrices) | uFlags;
                if (!GfxHierarchyUpdateMatrices(pHierarchy))
                    __builtin_trap(); // a list the reader took updates
            }
            // Restored before the list is written, so the second read gets the flags the first one
            // got.
            pHierarchy->m_uFlags = uStored;
            for (std::int32_t n = 0; n < pHierarchy->m_iNumNodes && n < 64; ++n)
                if (GfxHierarchy* pSub = GfxHierarchyCreateSub(pHierarchy, n, 0x3000, -1))
                {
                    // A sub-hierarchy rooted at node n can hold only n and later nodes: at n = 3
                    // of 10, between 1 and 7. Its root's parent must come before n, so for n = 0
                    // the index is negative.
                    if (pSub->m_iNumNodes < 1 || pSub->m_iNumNodes > pHierarchy->m_iNumNodes - n || pSub->m_iRootParentIndex >= n)
                        __builtin_trap();
                    GfxHierarchyUpdateMatrices(pSub);
                    GfxHierarchyDestroy(pSub);
                }
            GfxFrameSyncDirty();
        }
        GfxStreamMemory oFirst = GfxFuzzWritten([&](GfxStream* s) { return GfxFrameListStreamWrite(&oList, s) != nullptr; });
        // Skips the 12-byte chunk header, as the reader expects the body alone. oBody points into
        // oFirst's buffer, which therefore has to outlive pBack.
        GfxStreamMemory oBody{oFirst.m_pBuffer + 12, oFirst.m_uLength - 12};
        GfxStream* pBack = GfxStreamOpen(GfxStreamTypeMemory, GfxStreamAccessRead, &oBody);
        GfxFrameList oAgain{};
        if (!GfxFrameListStreamRead(pBack, &oAgain) || oAgain.m_iCount != oList.m_iCount)
            __builtin_trap();
        GfxStreamClose(pBack, nullptr);
        std::int32_t iAgain = 0;
        for (std::int32_t i = 0; i < oAgain.m_iCount; ++i)
            if (GfxHierarchy* pHierarchy = GfxFrameGetHierarchy(oAgain.m_ppFrames[i]))
            {
                ++iAgain;
                // Pairing by index relies on the equal counts checked above.
                const GfxHierarchy* pFirst = GfxFrameGetHierarchy(oList.m_ppFrames[i]);
                // Compares 12 bytes from m_iNodeId of the first node only; later nodes are covered
                // just by the node count.
                if (!pFirst || pFirst->m_iNumNodes != pHierarchy->m_iNumNodes
                    || std::memcmp(&pFirst->m_pNodes[0].m_iNodeId, &pHierarchy->m_pNodes[0].m_iNodeId, 12) != 0)
                    __builtin_trap();
            }
        // The loop catches a hierarchy gained, this one lost: with 3 before and 2 after, each pair
        // can match and only the totals differ.
        if (iAgain != iHierarchies)
            __builtin_trap();
        GfxFree(oFirst.m_pBuffer);
        GfxFuzzDestroyList(oAgain);
        GfxFuzzDestroyList(oList);
    }
    GfxError oError;
    // Fetching the error clears it, so it does not carry over into the next input.
    GfxErrorGet(&oError);
    return 0;
}
