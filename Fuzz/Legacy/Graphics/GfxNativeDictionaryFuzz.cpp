// The body of a native texture dictionary (after its 0x16 header) through its
// reader on the built-in device, which reads no native texture: a dictionary
// read has no textures, is written again and reads back empty.
#include "GfxTextureFuzzStart.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    GfxTexDictionary* const pDefault = GfxFuzzTexturesReady();
    GfxStream* pStream = GfxFuzzOpen(a_pData, a_uSize);
    GfxTexDictionary* pDictionary = GfxTexDictionaryStreamRead(pStream);
    GfxStreamClose(pStream, nullptr);
    if (pDictionary)
    {
        if (GfxTexDictionaryCountTextures(pDictionary) != 0)
            __builtin_trap();
        GfxStream* pWrite = GfxStreamOpen(GfxStreamTypeMemory, GfxStreamAccessWrite, nullptr);
        GfxStreamMemory oOut{nullptr, 0};
        if (!GfxTexDictionaryStreamWrite(pDictionary, pWrite))
            __builtin_trap();
        GfxStreamClose(pWrite, &oOut);
        GfxStream* pBack = GfxStreamOpen(GfxStreamTypeMemory, GfxStreamAccessRead, &oOut);
        GfxTexDictionary* pAgain = GfxStreamFindChunk(pBack, GfxChunkTexDictionary, nullptr, nullptr)
                                       ? GfxTexDictionaryStreamRead(pBack)
                                       : nullptr;
        if (!pAgain)
            __builtin_trap();
        GfxTexDictionaryDestroy(pAgain);
        GfxStreamClose(pBack, nullptr);
        GfxFree(oOut.m_pBuffer);
        GfxTexDictionaryDestroy(pDictionary);
    }
    GfxFuzzEndInput(pDefault);
    return 0;
}
