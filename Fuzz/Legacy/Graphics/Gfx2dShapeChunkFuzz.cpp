// The body of a shape chunk (after its header) through the shape reader:
// shape data nodes with their path and brush chunks, baked into geometry. A
// shape read is drawn baked and immediately, copied, and written and read
// back.
#include "Gfx2dFuzzObjects.h"

#include "Legacy/Graphics/Toolkit2D/Gfx2dShape.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    static const bool s_bStarted = GfxFuzzStartObjects();
    if (!s_bStarted)
        __builtin_trap();
    GfxStream* pStream = GfxFuzzOpen2d(a_pData, a_uSize);
    Gfx2dShape* pShape = Gfx2dShapeStreamRead(pStream);
    GfxStreamClose(pStream, nullptr);
    if (pShape)
    {
        Gfx2dShape* pAgain = GfxFuzzRoundTrip(pShape, Gfx2dShapeStreamWrite,
                                             [](Gfx2dShape* s) { return Gfx2dShapeStreamGetSize(s, false); }, Gfx2dShapeStreamRead);
        GfxFuzzDrawAndCopy(pAgain);
        Gfx2dShapeUnbake(pAgain);
        Gfx2dShapeDrawRoot(pAgain);
        Gfx2dShapeDestroy(pAgain);
        Gfx2dShapeDestroy(pShape);
    }
    GfxError oError;
    GfxErrorGet(&oError);
    return 0;
}
