// The body of an image chunk (after its header, the length being the input's
// size) through the image reader; an image read is written again and must
// read back with the same size, depth and bytes.
#include "GfxTextureFuzzStart.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    GfxFuzzTexturesReady();
    GfxStream* pStream = GfxFuzzOpen(a_pData, a_uSize);
    GfxImage* pImage = GfxImageStreamReadSized(pStream, std::uint32_t(a_uSize));
    GfxStreamClose(pStream, nullptr);
    if (pImage)
        GfxFuzzImageRoundTrip(pImage);
    GfxError oError;
    GfxErrorGet(&oError);
    return 0;
}
