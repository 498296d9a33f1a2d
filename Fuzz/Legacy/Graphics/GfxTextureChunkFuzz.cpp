// Chunk streams of arbitrary bytes through the graphics library's image and
// texture readers on the built-in device with pixel memory: image chunks,
// texture chunks (a read callback makes the textures they name), image-form
// dictionaries in both layouts and native dictionaries. Images read back are
// written again and must read back at the same size; dictionaries read are
// written in the image form and read again with the same texture count.
// Every texture and dictionary made is destroyed, and the current dictionary
// is the default one again after each input.
#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Core/GfxStream.h"
#include "Legacy/Graphics/Textures/GfxDevice.h"
#include "Legacy/Graphics/Textures/GfxImage.h"
#include "Legacy/Graphics/Textures/GfxTexture.h"

#include <cstddef>
#include <cstdint>

namespace
{
GfxTexture* GfxFuzzReadTexture(const char* a_pName, const char*)
{
    GfxTexture* pTexture = GfxTextureCreate(nullptr);
    if (pTexture)
        GfxTextureSetName(pTexture, a_pName);
    return pTexture;
}

bool GfxFuzzStart()
{
    static int s_iWindow = 0;
    GfxDeviceSetPixelMemory(true);
    if (!GfxEngineInit(nullptr) || !GfxEngineOpen(&s_iWindow) || !GfxEngineStart())
        return false;
    GfxTextureSetReadCallback(&GfxFuzzReadTexture);
    return true;
}

GfxStream* GfxFuzzWriter()
{
    return GfxStreamOpen(GfxStreamTypeMemory, GfxStreamAccessWrite, nullptr);
}

void GfxFuzzImage(GfxStream* a_pStream, std::uint32_t a_uLength)
{
    GfxImage* pImage = GfxImageStreamReadSized(a_pStream, a_uLength);
    if (!pImage)
        return;
    GfxStream* pWrite = GfxFuzzWriter();
    GfxStreamMemory oOut{nullptr, 0};
    if (!pWrite || !GfxImageStreamWrite(pImage, pWrite))
        __builtin_trap();
    GfxStreamClose(pWrite, &oOut);
    GfxStream* pBack = GfxStreamOpen(GfxStreamTypeMemory, GfxStreamAccessRead, &oOut);
    std::uint32_t uBackLength = 0;
    GfxImage* pAgain = pBack && GfxStreamFindChunk(pBack, GfxChunkImage, &uBackLength, nullptr)
                           ? GfxImageStreamReadSized(pBack, uBackLength)
                           : nullptr;
    if (!pAgain || pAgain->m_iWidth != pImage->m_iWidth || pAgain->m_iHeight != pImage->m_iHeight
        || pAgain->m_iDepth != pImage->m_iDepth)
        __builtin_trap(); // what the writer wrote reads back
    GfxImageDestroy(pAgain);
    GfxStreamClose(pBack, nullptr);
    GfxFree(oOut.m_pBuffer);
    GfxImageDestroy(pImage);
}

void GfxFuzzDictionary(GfxTexDictionary* a_pDictionary)
{
    if (!a_pDictionary)
        return;
    const std::int32_t iCount = GfxTexDictionaryCountTextures(a_pDictionary);
    GfxStream* pWrite = GfxFuzzWriter();
    GfxStreamMemory oOut{nullptr, 0};
    const bool bWritten = pWrite && GfxTexDictionaryStreamWriteImages(a_pDictionary, pWrite);
    if (pWrite)
        GfxStreamClose(pWrite, &oOut);
    if (bWritten)
    {
        GfxStream* pBack = GfxStreamOpen(GfxStreamTypeMemory, GfxStreamAccessRead, &oOut);
        GfxTexDictionary* pAgain = pBack && GfxStreamFindChunk(pBack, GfxChunkImageDictionary, nullptr, nullptr)
                                       ? GfxTexDictionaryStreamReadImages(pBack)
                                       : nullptr;
        if (!pAgain || GfxTexDictionaryCountTextures(pAgain) != iCount)
            __builtin_trap();
        GfxTexDictionaryDestroy(pAgain);
        GfxStreamClose(pBack, nullptr);
    }
    GfxFree(oOut.m_pBuffer);
    GfxTexDictionaryDestroy(a_pDictionary);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    static const bool s_bStarted = GfxFuzzStart();
    if (!s_bStarted)
        __builtin_trap();
    static GfxTexDictionary* const s_pDefault = GfxTexDictionaryGetCurrent();
    GfxStreamMemory oMemory{const_cast<std::uint8_t*>(a_pData), std::uint32_t(a_uSize)};
    GfxStream* pStream = GfxStreamOpen(GfxStreamTypeMemory, GfxStreamAccessRead, &oMemory);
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
        case GfxChunkImage: GfxFuzzImage(pStream, oInfo.m_uLength); break;
        case GfxChunkTexture:
            if (GfxTexture* pTexture = GfxTextureStreamRead(pStream))
                GfxTextureRelease(pTexture);
            break;
        case GfxChunkImageDictionary: GfxFuzzDictionary(GfxTexDictionaryStreamReadImages(pStream)); break;
        case GfxChunkTexDictionary: GfxFuzzDictionary(GfxTexDictionaryStreamRead(pStream)); break;
        default:
            if (!GfxStreamSkip(pStream, oInfo.m_uLength))
                goto done;
        }
    }
done:
    GfxStreamClose(pStream, nullptr);
    if (GfxTexDictionaryGetCurrent() != s_pDefault)
        __builtin_trap(); // readers put the current dictionary back
    // Textures the texture chunks made stay in the default dictionary: empty it.
    GfxTexDictionaryForAllTextures(
        s_pDefault, [](GfxTexture* a_pTexture, void*) { return GfxTextureRelease(a_pTexture) ? a_pTexture : a_pTexture; },
        nullptr);
    GfxError oError;
    GfxErrorGet(&oError);
    return 0;
}
