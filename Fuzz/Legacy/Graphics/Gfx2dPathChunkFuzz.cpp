// The body of a path chunk (after its header) through the path reader. A
// path read is measured, flattened in place and duplicated, and must write
// bytes that read back and write the same again.
#include "Gfx2dFuzzStart.h"

#include "Legacy/Graphics/Toolkit2D/Gfx2dPath.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    static const bool s_bStarted = GfxFuzzStart2d();
    if (!s_bStarted)
        __builtin_trap();
    GfxStream* pStream = GfxFuzzOpen2d(a_pData, a_uSize);
    Gfx2dPath* pPath = Gfx2dPathStreamRead(pStream);
    GfxStreamClose(pStream, nullptr);
    if (pPath)
    {
        GfxStreamMemory oFirst = GfxFuzzWritten([&](GfxStream* s) { return Gfx2dPathStreamWrite(pPath, s) != nullptr; });
        if (oFirst.m_uLength != Gfx2dPathStreamGetSize(pPath))
            __builtin_trap();
        GfxStreamMemory oBody{oFirst.m_pBuffer + 12, oFirst.m_uLength - 12};
        GfxStream* pBack = GfxStreamOpen(GfxStreamTypeMemory, GfxStreamAccessRead, &oBody);
        Gfx2dPath* pAgain = Gfx2dPathStreamRead(pBack);
        GfxStreamClose(pBack, nullptr);
        if (!pAgain)
            __builtin_trap();
        GfxStreamMemory oSecond = GfxFuzzWritten([&](GfxStream* s) { return Gfx2dPathStreamWrite(pAgain, s) != nullptr; });
        if (oSecond.m_uLength != oFirst.m_uLength || std::memcmp(oSecond.m_pBuffer, oFirst.m_pBuffer, oFirst.m_uLength) != 0)
            __builtin_trap();
        GfxFree(oFirst.m_pBuffer);
        GfxFree(oSecond.m_pBuffer);
        float afBox[4];
        Gfx2dPathGetBounds(pAgain, afBox);
        Gfx2dPath* pCopy = Gfx2dPathDuplicate(pAgain);
        Gfx2dPathBlend(pCopy, pAgain, pPath, 0.5f);
        Gfx2dPathFlatten(pAgain);
        Gfx2dPathDestroy(pCopy);
        Gfx2dPathDestroy(pAgain);
        Gfx2dPathDestroy(pPath);
    }
    GfxError oError;
    GfxErrorGet(&oError);
    return 0;
}
