// The body of a pick region chunk (after its header) through the region
// reader. A region read is drawn, hit-tested, copied, and written and read
// back.
#include "Gfx2dFuzzObjects.h"

#include "Legacy/Graphics/Toolkit2D/Gfx2dPickRegion.h"

#include <initializer_list>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    static const bool s_bStarted = GfxFuzzStartObjects();
    if (!s_bStarted)
        __builtin_trap();
    GfxStream* pStream = GfxFuzzOpen2d(a_pData, a_uSize);
    Gfx2dPickRegion* pRegion = Gfx2dPickRegionStreamRead(pStream);
    GfxStreamClose(pStream, nullptr);
    if (pRegion)
    {
        Gfx2dPickRegion* pAgain =
            GfxFuzzRoundTrip(pRegion, Gfx2dPickRegionStreamWrite, Gfx2dPickRegionStreamGetSize, Gfx2dPickRegionStreamRead);
        GfxFuzzDrawAndCopy(pAgain);
        for (const GfxVector2& p : {GfxVector2{0.5f, 0.5f}, GfxVector2{-1, 2}, GfxVector2{1e30f, 0}})
            Gfx2dPickRegionIsPointInside(pAgain, &p);
        Gfx2dPickRegionDestroy(pAgain);
        Gfx2dPickRegionDestroy(pRegion);
    }
    GfxError oError;
    GfxErrorGet(&oError);
    return 0;
}
