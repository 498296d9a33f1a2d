// Chunk streams of arbitrary bytes through the graphics library's image and
// texture readers on the built-in device with pixel memory: image chunks,
// texture chunks (a read callback makes the textures they name), image-form
// dictionaries in both layouts and native dictionaries. Images read back are
// written again and must read back with the same size, depth and bytes;
// dictionaries read are written in the image form and read again with the
// same texture count.
// Every texture and dictionary made is destroyed, and the current dictionary
// is the default one again after each input.
#include "GfxTextureFuzzStart.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    GfxTexDictionary* const pDefault = GfxFuzzTexturesReady();
    GfxStream* pStream = GfxFuzzOpen(a_pData, a_uSize);
    if (!pStream)
        __builtin_trap();
    GfxChunkHeaderInfo oInfo{};
    // Each pass reads at least a 12-byte header, so the loop ends with the data.
    while (GfxStreamReadChunkHeaderInfo(pStream, &oInfo))
    {
        if (!GfxChunkVersionAccepted(oInfo.m_uVersion))
        {
            if (!GfxStreamSkip(pStream, oInfo.m_uLength))
                break;
            continue;
        }
        switch (oInfo.m_uType)
        {
        case GfxChunkImage:
            if (GfxImage* pImage = GfxImageStreamReadSized(pStream, oInfo.m_uLength))
                GfxFuzzImageRoundTrip(pImage);
            break;
        case GfxChunkTexture:
            if (GfxTexture* pTexture = GfxTextureStreamRead(pStream))
                GfxTextureRelease(pTexture);
            break;
        case GfxChunkImageDictionary:
            if (GfxTexDictionary* pDictionary = GfxTexDictionaryStreamReadImages(pStream))
                GfxFuzzImageDictionaryRoundTrip(pDictionary);
            break;
        case GfxChunkTexDictionary:
            if (GfxTexDictionary* pDictionary = GfxTexDictionaryStreamRead(pStream))
                GfxFuzzImageDictionaryRoundTrip(pDictionary);
            break;
        default:
            if (!GfxStreamSkip(pStream, oInfo.m_uLength))
                goto done;
        }
    }
done:
    GfxStreamClose(pStream, nullptr);
    // Textures the texture chunks made stay in the default dictionary: empty it.
    GfxFuzzEndInput(pDefault);
    return 0;
}
