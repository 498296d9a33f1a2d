// The body of a texture chunk (after its 0x06 header) through both texture
// readers: the chunk reader, which finds or makes the named texture, and the
// struct reader of the image-form dictionary. Names never pass 31 characters
// and the mipmapping flags are back as they were after each read.
#include "GfxTextureFuzzStart.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    GfxTexDictionary* const pDefault = GfxFuzzTexturesReady();
    for (int iReader = 0; iReader < 2; ++iReader)
    {
        GfxStream* pStream = GfxFuzzOpen(a_pData, a_uSize);
        GfxTexture* pTexture = iReader == 0 ? GfxTextureStreamRead(pStream) : GfxTextureStreamReadStruct(pStream);
        GfxStreamClose(pStream, nullptr);
        if (GfxTextureGetMipmapping() != 0 || GfxTextureGetAutoMipmapping() != 0)
            __builtin_trap();
        if (pTexture)
        {
            if (std::strlen(pTexture->m_acName) > 31 || std::strlen(pTexture->m_acMaskName) > 31)
                __builtin_trap();
            GfxTextureRelease(pTexture);
        }
    }
    GfxFuzzEndInput(pDefault);
    return 0;
}
