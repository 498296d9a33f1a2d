// The body of an image-form texture dictionary (after its 0x23 header; both
// layouts, chosen by the device id word) through the dictionary reader. A
// dictionary read is written in the image form and must read back with the
// same number of textures; the current dictionary stays what it was.
#include "GfxTextureFuzzStart.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    static const bool s_bStarted = GfxFuzzStartTextures();
    if (!s_bStarted)
        __builtin_trap();
    static GfxTexDictionary* const s_pDefault = GfxTexDictionaryGetCurrent();
    GfxStream* pStream = GfxFuzzOpen(a_pData, a_uSize);
    GfxTexDictionary* pDictionary = GfxTexDictionaryStreamReadImages(pStream);
    GfxStreamClose(pStream, nullptr);
    if (pDictionary)
    {
        const std::int32_t iCount = GfxTexDictionaryCountTextures(pDictionary);
        GfxStream* pWrite = GfxStreamOpen(GfxStreamTypeMemory, GfxStreamAccessWrite, nullptr);
        GfxStreamMemory oOut{nullptr, 0};
        const bool bWritten = GfxTexDictionaryStreamWriteImages(pDictionary, pWrite) != nullptr;
        GfxStreamClose(pWrite, &oOut);
        if (bWritten)
        {
            GfxStream* pBack = GfxStreamOpen(GfxStreamTypeMemory, GfxStreamAccessRead, &oOut);
            GfxTexDictionary* pAgain = GfxStreamFindChunk(pBack, GfxChunkImageDictionary, nullptr, nullptr)
                                           ? GfxTexDictionaryStreamReadImages(pBack)
                                           : nullptr;
            if (!pAgain || GfxTexDictionaryCountTextures(pAgain) != iCount)
                __builtin_trap();
            GfxTexDictionaryDestroy(pAgain);
            GfxStreamClose(pBack, nullptr);
        }
        GfxFree(oOut.m_pBuffer);
        GfxTexDictionaryDestroy(pDictionary);
    }
    GfxFuzzEndInput(s_pDefault);
    return 0;
}
