// Chunk streams of arbitrary bytes through the graphics library's model,
// atomic, light and camera readers (with the world library attached): the
// first chunk's type picks the reader. A model or atomic read is written
// again and must read back with the same members; everything made is
// destroyed.
#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Core/GfxStream.h"
#include "Legacy/Graphics/World/GfxAtomic.h"
#include "Legacy/Graphics/World/GfxCamera.h"
#include "Legacy/Graphics/World/GfxGeometry.h"
#include "Legacy/Graphics/World/GfxLight.h"
#include "Legacy/Graphics/World/GfxWorldLibrary.h"

#include <cstddef>
#include <cstdint>

namespace
{
// One input goes through the reader that its first four bytes name. Models and atomics pass to a
// helper that writes them to memory, reads them back through a shared reopening step and traps on
// a mismatch; the helpers leave the object they are given alive, and the entry point destroys it
// afterwards. Lights and cameras are read and destroyed without being written. The engine is
// started once and kept for later inputs, so the window variable whose address it gets is static.
bool GfxModelFuzzStart()
{
    static int s_iWindow = 0;
    return GfxEngineInit(nullptr) && GfxWorldLibraryAttach() && GfxEngineOpen(&s_iWindow) && GfxEngineStart();
}

// Closing the write stream fills a_pOut with the buffer, and the read stream then opens on it. The
// stream returned stands just past the header of a_uType and is never null, since a failure traps.
// The caller closes it first and frees the buffer after.
GfxStream* GfxModelFuzzBack(GfxStream* a_pWrite, GfxStreamMemory* a_pOut, std::uint32_t a_uType)
{
    GfxStreamClose(a_pWrite, a_pOut);
    GfxStream* pBack = GfxStreamOpen(GfxStreamTypeMemory, GfxStreamAccessRead, a_pOut);
    if (!pBack || !GfxStreamFindChunk(pBack, a_uType, nullptr, nullptr))
        __builtin_trap();
    return pBack;
}

void GfxModelFuzzModel(GfxModel* a_pModel)
{
    GfxStream* pWrite = GfxStreamOpen(GfxStreamTypeMemory, GfxStreamAccessWrite, nullptr);
    if (!pWrite || !GfxModelStreamWrite(a_pModel, pWrite))
        __builtin_trap(); // a model read can be written
    GfxStreamMemory oOut{nullptr, 0};
    GfxStream* pBack = GfxModelFuzzBack(pWrite, &oOut, GfxChunkModel);
    GfxModel* pAgain = GfxModelStreamRead(pBack);
    // Only the counts are compared: a model with 2 atomics and 1 light must come back with 2 and
    // 1, whatever those members hold.
    if (!pAgain || GfxModelCountAtomics(pAgain) != GfxModelCountAtomics(a_pModel)
        || GfxModelCountLights(pAgain) != GfxModelCountLights(a_pModel)
        || GfxModelCountCameras(pAgain) != GfxModelCountCameras(a_pModel))
        __builtin_trap(); // and reads back with the same members
    GfxModelDestroy(pAgain);
    GfxStreamClose(pBack, nullptr);
    GfxFree(oOut.m_pBuffer);
    // A null clone is accepted. The clone is destroyed while its source still lives, and the
    // caller destroys the source next, so both teardowns run in turn.
    if (GfxModel* pClone = GfxModelClone(a_pModel))
        GfxModelDestroy(pClone);
}

void GfxModelFuzzAtomic(GfxAtomic* a_pAtomic)
{
    GfxStream* pWrite = GfxStreamOpen(GfxStreamTypeMemory, GfxStreamAccessWrite, nullptr);
    if (!pWrite || !GfxAtomicStreamWriteAlone(a_pAtomic, pWrite))
        __builtin_trap();
    GfxStreamMemory oOut{nullptr, 0};
    GfxStream* pBack = GfxModelFuzzBack(pWrite, &oOut, GfxChunkAtomic);
    GfxAtomic* pAgain = GfxAtomicStreamReadAlone(pBack);
    if (!pAgain || pAgain->m_pGeometry->m_iTriangleCount != a_pAtomic->m_pGeometry->m_iTriangleCount)
        __builtin_trap();
    GfxAtomicDestroy(pAgain);
    GfxStreamClose(pBack, nullptr);
    GfxFree(oOut.m_pBuffer);
    // The result is dropped; the call is made only to run the computation on an atomic that came
    // from the input.
    GfxAtomicGetWorldBoundingSphere(a_pAtomic);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    static const bool s_bStarted = GfxModelFuzzStart();
    if (!s_bStarted || a_uSize < 12)
        return 0;
    std::uint32_t uType = 0;
    for (int i = 0; i < 4; ++i)
        uType |= std::uint32_t(a_pData[i]) << (8 * i);
    GfxStreamMemory oMemory{const_cast<std::uint8_t*>(a_pData), std::uint32_t(a_uSize)};
    GfxStream* pStream = GfxStreamOpen(GfxStreamTypeMemory, GfxStreamAccessRead, &oMemory);
    if (!pStream)
        return 0;
    // Other types skip the block and go straight to the close.
    if ((uType == GfxChunkModel || uType == GfxChunkAtomic || uType == GfxChunkLight || uType == GfxChunkCamera)
        && GfxStreamFindChunk(pStream, uType, nullptr, nullptr))
    {
        if (uType == GfxChunkModel)
        {
            if (GfxModel* pModel = GfxModelStreamRead(pStream))
            {
                GfxModelFuzzModel(pModel);
                GfxModelDestroy(pModel);
            }
        }
        else if (uType == GfxChunkAtomic)
        {
            if (GfxAtomic* pAtomic = GfxAtomicStreamReadAlone(pStream))
            {
                GfxModelFuzzAtomic(pAtomic);
                GfxAtomicDestroy(pAtomic);
            }
        }
        else if (uType == GfxChunkLight)
        {
            if (GfxLight* pLight = GfxLightStreamRead(pStream))
                GfxLightDestroy(pLight);
        }
        else if (GfxCamera* pCamera = GfxCameraStreamRead(pStream))
        {
            // Only cameras get here, as the outer test admits four types and the other three are
            // taken above.
            GfxCameraSync(pCamera);
            GfxCameraDestroy(pCamera);
        }
    }
    GfxStreamClose(pStream, nullptr);
    GfxError oError;
    GfxErrorGet(&oError);
    return 0;
}
