// Skin entries of arbitrary bytes, read with the world library, the hierarchy
// and the skinning extension attached. Byte 0 picks the form (even: the
// geometry's entry, odd: the older atomic entry), byte 1 the geometry's
// vertex count; the rest is the entry. A skin that reads is used as a
// renderer would (every leading weight's bone matrix, every partition run
// through the remap), written, read back and written again: the two writes
// must be equal and as long as the announced size.
#include "GfxAnimFuzzStart.h"

#include "Legacy/Graphics/Core/GfxMatrix.h"
#include "Legacy/Graphics/Extensions/GfxSkin.h"
#include "Legacy/Graphics/World/GfxAtomic.h"
#include "Legacy/Graphics/World/GfxGeometry.h"
#include "Legacy/Graphics/World/GfxWorldLibrary.h"

#include <cstring>

namespace
{
bool GfxSkinFuzzStart()
{
    static int s_iWindow = 0;
    return GfxEngineInit(nullptr) && GfxWorldLibraryAttach() && GfxHierarchyAttach() && GfxAnimModuleAttach() && GfxSkinAttach()
           && GfxEngineOpen(&s_iWindow) && GfxEngineStart();
}

// Touches everything a renderer indexes; the sum keeps the reads alive.
float GfxSkinFuzzUse(const GfxSkin* a_pSkin, std::uint32_t a_uVertices)
{
    float fSum = 0.0f;
    for (std::uint32_t v = 0; v < a_uVertices; ++v)
        for (std::uint32_t w = 0; w < GfxSkinGetMaxWeightsPerVertex(a_pSkin); ++w)
        {
            const std::uint32_t uBone = (GfxSkinGetVertexBoneIndices(a_pSkin)[v] >> (8 * w)) & 0xFF;
            fSum += GfxSkinGetVertexWeights(a_pSkin)[4 * v + w] * GfxSkinGetInverseMatrices(a_pSkin)[uBone].m_vPos.x;
            fSum += GfxSkinGetMatrixBuffer()[uBone].m_vPos.y;
        }
    for (std::uint32_t i = 0; i < a_pSkin->m_uNumUsedBones; ++i)
        fSum += GfxSkinGetInverseMatrices(a_pSkin)[a_pSkin->m_pUsedBones[i]].m_vRight.x;
    if (GfxSkinIsSplit(a_pSkin))
    {
        const GfxSkinSplit& rSplit = a_pSkin->m_oSplit;
        for (std::uint32_t m = 0; m < rSplit.m_uMeshCount; ++m)
            for (std::uint32_t r = rSplit.m_pMeshRuns[2 * m]; r < std::uint32_t(rSplit.m_pMeshRuns[2 * m]) + rSplit.m_pMeshRuns[2 * m + 1]; ++r)
                for (std::uint32_t b = rSplit.m_pBoneRuns[2 * r]; b < std::uint32_t(rSplit.m_pBoneRuns[2 * r]) + rSplit.m_pBoneRuns[2 * r + 1];
                     ++b)
                {
                    const std::uint8_t uSlot = GfxSkinGetSplitRemap(a_pSkin)[b];
                    if (uSlot != GfxSkinUnusedBone && uSlot >= rSplit.m_uBoneLimit)
                        __builtin_trap();
                    fSum += GfxSkinGetInverseMatrices(a_pSkin)[b].m_vUp.y;
                }
    }
    return fSum;
}

// The geometry's skin written; {null, 0} when the write fails (256 bones).
GfxStreamMemory GfxSkinFuzzWrite(VoRovorive* a_pGeometry)
{
    GfxStream* pStream = GfxStreamOpen(GfxStreamTypeMemory, GfxStreamAccessWrite, nullptr);
    const bool bWritten = GfxSkinGeometryStreamWrite(pStream, 0, a_pGeometry, 0, 0) != nullptr;
    GfxStreamMemory oOut{nullptr, 0};
    GfxStreamClose(pStream, &oOut);
    if (!bWritten)
    {
        GfxFree(oOut.m_pBuffer);
        return GfxStreamMemory{nullptr, 0};
    }
    if (oOut.m_uLength != std::uint32_t(GfxSkinGeometryStreamSize(a_pGeometry, 0, 0)))
        __builtin_trap(); // the announced size is what is written
    return oOut;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    static const bool s_bStarted = GfxSkinFuzzStart();
    if (!s_bStarted || a_uSize < 2)
        return 0;
    const bool bOlder = (a_pData[0] & 1) != 0;
    const std::int32_t iVertices = a_pData[1];
    VoRovorive* pGeometry = GfxGeometryCreate(iVertices, 0, GfxGeometryPositions);
    if (!pGeometry)
        return 0;
    GfxStream* pStream = GfxFuzzOpenAnimation(a_pData + 2, a_uSize - 2);
    const std::int32_t iLength = std::int32_t(a_uSize - 2);
    bool bRead = false;
    if (bOlder)
    {
        GfxAtomic* pAtomic = GfxAtomicCreate();
        if (pAtomic && GfxAtomicSetGeometry(pAtomic, pGeometry))
            bRead = GfxSkinAtomicStreamRead(pStream, iLength, pAtomic, 0, 0) != nullptr;
        GfxAtomicDestroy(pAtomic);
    }
    else
        bRead = GfxSkinGeometryStreamRead(pStream, iLength, pGeometry, 0, 0) != nullptr;
    GfxStreamClose(pStream, nullptr);
    if (bRead && GfxGeometryGetSkin(pGeometry))
    {
        volatile float fUsed = GfxSkinFuzzUse(GfxGeometryGetSkin(pGeometry), std::uint32_t(iVertices));
        (void)fUsed;
        GfxStreamMemory oFirst = GfxSkinFuzzWrite(pGeometry);
        if (oFirst.m_pBuffer)
        {
            VoRovorive* pAgain = GfxGeometryCreate(iVertices, 0, GfxGeometryPositions);
            GfxStream* pBack = GfxStreamOpen(GfxStreamTypeMemory, GfxStreamAccessRead, &oFirst);
            if (!pAgain || !GfxSkinGeometryStreamRead(pBack, std::int32_t(oFirst.m_uLength), pAgain, 0, 0))
                __builtin_trap(); // what was written reads back
            GfxStreamClose(pBack, nullptr);
            GfxStreamMemory oSecond = GfxSkinFuzzWrite(pAgain);
            if (oSecond.m_uLength != oFirst.m_uLength || std::memcmp(oSecond.m_pBuffer, oFirst.m_pBuffer, oFirst.m_uLength) != 0)
                __builtin_trap(); // and writes the same bytes
            GfxFree(oSecond.m_pBuffer);
            GfxGeometryDestroy(pAgain);
        }
        GfxFree(oFirst.m_pBuffer);
    }
    GfxGeometryDestroy(pGeometry);
    GfxErrorGet(nullptr);
    return 0;
}
