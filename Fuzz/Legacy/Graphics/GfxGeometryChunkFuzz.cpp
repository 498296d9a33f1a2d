// Chunk streams of arbitrary bytes through the graphics library's geometry,
// material-list and material readers (with the world library attached): the
// first chunk's type picks the reader. What reads is written again and must
// read back with the same counts; everything made is destroyed.
#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Core/GfxStream.h"
#include "Legacy/Graphics/World/GfxGeometry.h"
#include "Legacy/Graphics/World/GfxMaterial.h"
#include "Legacy/Graphics/World/GfxWorldLibrary.h"

#include <cstddef>
#include <cstdint>

namespace
{
// The entry point starts the engine once, takes a type from the first four bytes, opens the input
// as a memory stream and hands it to the matching reader. Geometry and material lists then share
// one round trip, whose read-back callback compares the new object with the first and returns
// false on a difference, which ends in a trap. Materials are only read and destroyed. The window
// variable is static because the engine is given its address and goes on running after this
// returns.
bool GfxGeometryFuzzStart()
{
    static int s_iWindow = 0;
    return GfxEngineInit(nullptr) && GfxWorldLibraryAttach() && GfxEngineOpen(&s_iWindow) && GfxEngineStart();
}

// Writes with a_fnWrite and reads back with a_fnRead through a memory stream.
template <typename WriteFn, typename ReadFn>
void GfxGeometryFuzzRoundTrip(WriteFn a_fnWrite, std::uint32_t a_uType, ReadFn a_fnRead)
{
    GfxStream* pWrite = GfxStreamOpen(GfxStreamTypeMemory, GfxStreamAccessWrite, nullptr);
    GfxStreamMemory oOut{nullptr, 0};
    if (!pWrite || !a_fnWrite(pWrite))
        __builtin_trap(); // what was read can be written
    // Closing hands over the written bytes: oOut holds no buffer until then. The read stream opens
    // on that same buffer, so it is freed only after that stream is closed.
    GfxStreamClose(pWrite, &oOut);
    GfxStream* pBack = GfxStreamOpen(GfxStreamTypeMemory, GfxStreamAccessRead, &oOut);
    // The order matters: the chunk must be found, which takes the stream past its header, before
    // the reader runs on the body.
    if (!pBack || !GfxStreamFindChunk(pBack, a_uType, nullptr, nullptr) || !a_fnRead(pBack))
        __builtin_trap(); // and what was written reads back
    GfxStreamClose(pBack, nullptr);
    GfxFree(oOut.m_pBuffer);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    // Runs on the first input only; a failed start is remembered, and later inputs return at once.
    static const bool s_bStarted = GfxGeometryFuzzStart();
    if (!s_bStarted || a_uSize < 12)
        return 0;
    std::uint32_t uType = 0;
    // Builds the type low byte first, so bytes 34 12 00 00 give 0x1234 on any host. The cast comes
    // before the shift because a byte promoted to int could overflow when shifted by 24.
    for (int i = 0; i < 4; ++i)
        uType |= std::uint32_t(a_pData[i]) << (8 * i);
    GfxStreamMemory oMemory{const_cast<std::uint8_t*>(a_pData), std::uint32_t(a_uSize)};
    GfxStream* pStream = GfxStreamOpen(GfxStreamTypeMemory, GfxStreamAccessRead, &oMemory);
    if (!pStream)
        return 0;
    if (uType == GfxChunkGeometry && GfxStreamFindChunk(pStream, GfxChunkGeometry, nullptr, nullptr))
    {
        if (VoRovorive* pGeometry = GfxGeometryStreamRead(pStream))
        {
            GfxGeometryFuzzRoundTrip([&](GfxStream* s) { return GfxGeometryStreamWrite(pGeometry, s) != nullptr; }, GfxChunkGeometry,
                                     [&](GfxStream* s) {
                                         VoRovorive* pBack = GfxGeometryStreamRead(s);
                                         // The null test comes first, so a failed read gives false
                                         // without touching the counts. The result is kept in a
                                         // variable because the destroy below ends the object it
                                         // was taken from.
                                         const bool bSame = pBack && pBack->m_iVertexCount == pGeometry->m_iVertexCount
                                                            && pBack->m_iTriangleCount == pGeometry->m_iTriangleCount
                                                            && pBack->m_iMorphTargetCount == pGeometry->m_iMorphTargetCount;
                                         GfxGeometryDestroy(pBack);
                                         return bSame;
                                     });
            GfxGeometryDestroy(pGeometry);
        }
    }
    else if (uType == GfxChunkMaterialList && GfxStreamFindChunk(pStream, GfxChunkMaterialList, nullptr, nullptr))
    {
        GfxMaterialList oList{};
        if (GfxMaterialListStreamRead(pStream, &oList))
        {
            GfxGeometryFuzzRoundTrip([&](GfxStream* s) { return GfxMaterialListStreamWrite(&oList, s) != nullptr; },
                                     GfxChunkMaterialList, [&](GfxStream* s) {
                                         GfxMaterialList oBack{};
                                         if (!GfxMaterialListStreamRead(s, &oBack))
                                             return false;
                                         const bool bSame = oBack.m_iCount == oList.m_iCount;
                                         GfxMaterialListDestroy(&oBack);
                                         return bSame;
                                     });
            GfxMaterialListDestroy(&oList);
        }
    }
    else if (uType == GfxChunkMaterial && GfxStreamFindChunk(pStream, GfxChunkMaterial, nullptr, nullptr))
    {
        if (GfxMaterial* pMaterial = GfxMaterialStreamRead(pStream))
            GfxMaterialDestroy(pMaterial);
    }
    // Reached also when no type matched or nothing was read.
    GfxStreamClose(pStream, nullptr);
    GfxError oError;
    GfxErrorGet(&oError);
    return 0;
}
