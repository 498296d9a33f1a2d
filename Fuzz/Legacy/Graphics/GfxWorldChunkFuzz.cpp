// World chunks of arbitrary bytes through the graphics library's world
// reader (with the world library attached). A world that reads is walked,
// written, read back and written again: the two writes must be equal and
// the sector counts the same; everything made is destroyed.
#include "GfxAnimFuzzStart.h"

#include "Legacy/Graphics/World/GfxWorld.h"
#include "Legacy/Graphics/World/GfxWorldLibrary.h"

#include <cstring>

namespace
{
bool GfxWorldFuzzStart()
{
    static int s_iWindow = 0;
    return GfxEngineInit(nullptr) && GfxWorldLibraryAttach() && GfxEngineOpen(&s_iWindow) && GfxEngineStart();
}

GfxWorld* GfxWorldFuzzRead(GfxStream* a_pStream)
{
    return GfxStreamFindChunk(a_pStream, GfxChunkWorld, nullptr, nullptr) ? GfxWorldStreamRead(a_pStream) : nullptr;
}

std::int32_t GfxWorldFuzzSectors(GfxWorld* a_pWorld)
{
    std::int32_t iCount = 0;
    GfxWorldForAllWorldSectors(
        a_pWorld,
        [](GfxWorldSector* a_pSector, void* a_pData) {
            // Every sector finds its world.
            if (!GfxWorldSectorGetWorld(a_pSector))
                __builtin_trap();
            ++*static_cast<std::int32_t*>(a_pData);
            return a_pSector;
        },
        &iCount);
    return iCount;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    static const bool s_bStarted = GfxWorldFuzzStart();
    if (!s_bStarted)
        return 0;
    GfxStream* pStream = GfxFuzzOpenAnimation(a_pData, a_uSize);
    GfxWorld* pWorld = GfxWorldFuzzRead(pStream);
    GfxStreamClose(pStream, nullptr);
    if (pWorld)
    {
        const std::int32_t iSectors = GfxWorldFuzzSectors(pWorld);
        GfxStreamMemory oFirst = GfxFuzzWritten([&](GfxStream* s) { return GfxWorldStreamWrite(pWorld, s) != nullptr; });
        if (oFirst.m_uLength != 12 + GfxWorldStreamGetSize(pWorld))
            __builtin_trap(); // the written size is the size announced
        GfxWorldDestroy(pWorld);
        GfxStream* pBack = GfxStreamOpen(GfxStreamTypeMemory, GfxStreamAccessRead, &oFirst);
        GfxWorld* pAgain = GfxWorldFuzzRead(pBack);
        GfxStreamClose(pBack, nullptr);
        if (!pAgain || GfxWorldFuzzSectors(pAgain) != iSectors)
            __builtin_trap(); // what was written reads back
        GfxStreamMemory oSecond = GfxFuzzWritten([&](GfxStream* s) { return GfxWorldStreamWrite(pAgain, s) != nullptr; });
        if (oSecond.m_uLength != oFirst.m_uLength || std::memcmp(oSecond.m_pBuffer, oFirst.m_pBuffer, oFirst.m_uLength) != 0)
            __builtin_trap(); // and writes the same bytes
        GfxWorldDestroy(pAgain);
        GfxFree(oFirst.m_pBuffer);
        GfxFree(oSecond.m_pBuffer);
    }
    GfxError oError;
    GfxErrorGet(&oError);
    return 0;
}
