// The body of a text object chunk (after its header) through the text
// reader, with a font "Fuzz" registered. A text read is drawn, copied, and
// written and read back.
#include "Gfx2dFuzzObjects.h"

#include "Legacy/Graphics/Toolkit2D/Gfx2dText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    static const bool s_bStarted = GfxFuzzStartObjects();
    if (!s_bStarted)
        __builtin_trap();
    GfxStream* pStream = GfxFuzzOpen2d(a_pData, a_uSize);
    Gfx2dText* pText = Gfx2dTextStreamRead(pStream);
    GfxStreamClose(pStream, nullptr);
    if (pText)
    {
        Gfx2dText* pAgain = GfxFuzzRoundTrip(pText, Gfx2dTextStreamWrite, Gfx2dTextStreamGetSize, Gfx2dTextStreamRead);
        GfxFuzzDrawAndCopy(pAgain);
        Gfx2dTextDestroy(pAgain);
        Gfx2dTextDestroy(pText);
    }
    GfxError oError;
    GfxErrorGet(&oError);
    return 0;
}
