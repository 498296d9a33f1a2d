// The body of an image-form texture dictionary (after its 0x23 header; both
// layouts, chosen by the device id word) through the dictionary reader. A
// dictionary read is written in the image form and must read back with the
// same number of textures; the current dictionary stays what it was.
#include "GfxTextureFuzzStart.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    GfxTexDictionary* const pDefault = GfxFuzzTexturesReady();
    GfxStream* pStream = GfxFuzzOpen(a_pData, a_uSize);
    GfxTexDictionary* pDictionary = GfxTexDictionaryStreamReadImages(pStream);
    GfxStreamClose(pStream, nullptr);
    if (pDictionary)
        GfxFuzzImageDictionaryRoundTrip(pDictionary);
    GfxFuzzEndInput(pDefault);
    return 0;
}
