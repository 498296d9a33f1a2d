// Chunk streams of arbitrary bytes through the graphics library's readers:
// the chunk search, matrix chunks, frame lists (with a frame extension that
// reads its sub-chunks), extension chunks, strings and named sections. What
// reads back is written again and, for frame lists, read a second time: the
// count must survive, and every frame made must be gone afterwards.
#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Core/GfxMatrix.h"
#include "Legacy/Graphics/Core/GfxStream.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
constexpr std::uint32_t GfxFuzzExtensionId = 0x11E;

// The frame extension: a 4-byte slot that keeps the sum of the bytes of its
// sub-chunk, reading at most 64 of them (the registry skips the rest).
GfxStream* GfxFuzzSlotRead(GfxStream* a_pStream, std::int32_t a_iLength, void* a_pObject, std::int32_t a_iOffset, std::int32_t)
{
    std::uint8_t aBytes[64];
    const std::uint32_t uWant = a_iLength < 64 ? std::uint32_t(a_iLength) : 64u;
    if (!GfxStreamReadExact(a_pStream, aBytes, uWant))
        return nullptr;
    std::uint32_t uSum = 0;
    for (std::uint32_t i = 0; i < uWant; ++i)
        uSum += aBytes[i];
    std::memcpy(static_cast<std::uint8_t*>(a_pObject) + a_iOffset, &uSum, 4);
    return a_pStream;
}
GfxStream* GfxFuzzSlotWrite(GfxStream* a_pStream, std::int32_t, void* a_pObject, std::int32_t a_iOffset, std::int32_t)
{
    return GfxStreamWrite(a_pStream, static_cast<std::uint8_t*>(a_pObject) + a_iOffset, 4);
}
std::int32_t GfxFuzzSlotSize(const void* a_pObject, std::int32_t a_iOffset, std::int32_t)
{
    std::uint32_t uSum = 0;
    std::memcpy(&uSum, static_cast<const std::uint8_t*>(a_pObject) + a_iOffset, 4);
    return uSum ? 4 : 0;
}
void* GfxFuzzSlotConstruct(void* a_pObject, std::int32_t a_iOffset, std::int32_t)
{
    std::memset(static_cast<std::uint8_t*>(a_pObject) + a_iOffset, 0, 4);
    return a_pObject;
}
void* GfxFuzzSlotCopy(void* a_pDest, const void* a_pSource, std::int32_t a_iOffset, std::int32_t)
{
    std::memcpy(static_cast<std::uint8_t*>(a_pDest) + a_iOffset, static_cast<const std::uint8_t*>(a_pSource) + a_iOffset, 4);
    return a_pDest;
}

bool GfxFuzzStart()
{
    static int s_iWindow = 0;
    if (!GfxEngineInit(nullptr))
        return false;
    GfxFrameRegisterExtension(4, GfxFuzzExtensionId, &GfxFuzzSlotConstruct, nullptr, &GfxFuzzSlotCopy);
    GfxFrameSetStreamCallbacks(GfxFuzzExtensionId, &GfxFuzzSlotRead, &GfxFuzzSlotWrite, &GfxFuzzSlotSize);
    return GfxEngineOpen(&s_iWindow) && GfxEngineStart();
}

// Destroys every hierarchy of a list: the roots are picked first, since a
// root takes the later frames below it along.
void GfxFuzzDestroyList(GfxFrameList* a_pList, bool a_bCloneFirst)
{
    std::vector<GfxFrame*> vRoots;
    for (std::int32_t i = 0; i < a_pList->m_iCount; ++i)
        if (!a_pList->m_ppFrames[i]->m_oObject.m_pParent)
            vRoots.push_back(a_pList->m_ppFrames[i]);
    for (GfxFrame* pRoot : vRoots)
    {
        if (a_bCloneFirst)
            GfxFrameDestroyHierarchy(GfxFrameCloneHierarchy(pRoot));
        GfxFrameDestroyHierarchy(pRoot);
    }
    GfxFrameListDeinit(a_pList);
}

bool GfxFuzzDirtyListEmpty()
{
    return g_pGfxEngine->m_oDirtyFrames.m_pNext == &g_pGfxEngine->m_oDirtyFrames;
}

void GfxFuzzFrameList(GfxStream* a_pStream)
{
    GfxFrameList oList{};
    if (!GfxFrameListStreamRead(a_pStream, &oList))
    {
        if (!GfxFuzzDirtyListEmpty())
            __builtin_trap(); // a failed read leaves no frame behind
        return;
    }
    GfxFrameSyncDirty();
    for (std::int32_t i = 0; i < oList.m_iCount; ++i)
        GfxFrameGetWorldMatrix(oList.m_ppFrames[i]);
    GfxStream* pWrite = GfxStreamOpen(GfxStreamTypeMemory, GfxStreamAccessWrite, nullptr);
    GfxStreamMemory oOut{nullptr, 0};
    const bool bWritten = pWrite && GfxFrameListStreamWrite(&oList, pWrite);
    if (pWrite)
        GfxStreamClose(pWrite, &oOut);
    if (bWritten)
    {
        GfxStream* pBack = GfxStreamOpen(GfxStreamTypeMemory, GfxStreamAccessRead, &oOut);
        std::uint32_t uLength = 0;
        GfxFrameList oBack{};
        if (!pBack || !GfxStreamFindChunk(pBack, GfxChunkFrameList, &uLength, nullptr) || !GfxFrameListStreamRead(pBack, &oBack)
            || oBack.m_iCount != oList.m_iCount)
            __builtin_trap(); // what the writer wrote reads back
        GfxFuzzDestroyList(&oBack, false);
        GfxStreamClose(pBack, nullptr);
    }
    GfxFree(oOut.m_pBuffer);
    // A clone of every root, then everything goes.
    GfxFuzzDestroyList(&oList, true);
    if (!GfxFuzzDirtyListEmpty())
        __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    static const bool s_bStarted = GfxFuzzStart();
    if (!s_bStarted)
        __builtin_trap();
    GfxStreamMemory oMemory{const_cast<std::uint8_t*>(a_pData), std::uint32_t(a_uSize)};
    GfxStream* pStream = GfxStreamOpen(GfxStreamTypeMemory, GfxStreamAccessRead, &oMemory);
    if (!pStream)
        __builtin_trap();
    GfxChunkHeaderInfo oInfo{};
    // Each pass reads at least a 12-byte header, so the loop ends with the data.
    while (GfxStreamReadChunkHeaderInfo(pStream, &oInfo))
    {
        if (!GfxChunkVersionAccepted(oInfo.m_uVersion))
        {
            if (!GfxStreamSkip(pStream, oInfo.m_uLength))
                break;
            continue;
        }
        switch (oInfo.m_uType)
        {
        case GfxChunkMatrix:
        {
            GfxMatrix oMatrix;
            if (GfxMatrixStreamRead(pStream, &oMatrix))
            {
                GfxStream* pWrite = GfxStreamOpen(GfxStreamTypeMemory, GfxStreamAccessWrite, nullptr);
                GfxStreamMemory oOut{nullptr, 0};
                if (!GfxMatrixStreamWrite(&oMatrix, pWrite))
                    __builtin_trap();
                GfxStreamClose(pWrite, &oOut);
                if (oOut.m_uLength != 76)
                    __builtin_trap(); // a matrix chunk is 76 bytes
                GfxFree(oOut.m_pBuffer);
                GfxMatrix oInverse;
                GfxMatrixInvert(&oInverse, &oMatrix);
                GfxVector3 vAxis, vCentre;
                float fAngle = 0;
                GfxMatrixQueryRotate(&oMatrix, &vAxis, &fAngle, &vCentre);
            }
            break;
        }
        case GfxChunkFrameList: GfxFuzzFrameList(pStream); break;
        case GfxChunkString:
        case GfxChunkWideString:
        {
            char acSmall[5];
            // Past this chunk, the next strings are read into an owned and a small buffer.
            if (!GfxStreamSkip(pStream, oInfo.m_uLength))
                break;
            char* pOwned = GfxStreamReadString(pStream, nullptr, 0);
            if (pOwned && std::strlen(pOwned) > a_uSize)
                __builtin_trap();
            GfxFree(pOwned);
            if (GfxStreamReadString(pStream, acSmall, sizeof(acSmall)) && std::strlen(acSmall) >= sizeof(acSmall))
                __builtin_trap();
            break;
        }
        case GfxChunkNamedSectionStart:
            if (GfxNamedSection* pSection = GfxNamedSectionStreamRead(pStream))
            {
                if (std::strlen(pSection->m_acName) > GfxNamedSectionNameMax)
                    __builtin_trap();
                GfxNamedSectionDestroy(pSection);
            }
            break;
        default:
            if (!GfxStreamSkip(pStream, oInfo.m_uLength))
                break;
            break;
        }
        if (GfxStreamBytesLeft(pStream) == 0)
            break;
    }
    GfxStreamClose(pStream, nullptr);
    // The extension chunk reader from the start of the data, on a plain object.
    GfxStream* pExtension = GfxStreamOpen(GfxStreamTypeMemory, GfxStreamAccessRead, &oMemory);
    {
        std::uint8_t aFrame[512] = {};
        // A failed read stops there; after a read (or none) the next chunk is skipped.
        if (std::size_t(g_oGfxFrameRegistry.m_iSize) > sizeof(aFrame)
            || GfxRegistryReadChunk(&g_oGfxFrameRegistry, pExtension, aFrame))
            GfxRegistrySkipChunk(pExtension);
    }
    GfxStreamClose(pExtension, nullptr);
    GfxError oError;
    GfxErrorGet(&oError);
    return 0;
}
