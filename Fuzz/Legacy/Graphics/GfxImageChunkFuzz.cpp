// The body of an image chunk (after its header, the length being the input's
// size) through the image reader; an image read is written again and must
// read back with the same size, depth and bytes.
#include "GfxTextureFuzzStart.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    static const bool s_bStarted = GfxFuzzStartTextures();
    if (!s_bStarted)
        __builtin_trap();
    GfxStream* pStream = GfxFuzzOpen(a_pData, a_uSize);
    GfxImage* pImage = GfxImageStreamReadSized(pStream, std::uint32_t(a_uSize));
    GfxStreamClose(pStream, nullptr);
    if (pImage)
    {
        GfxStream* pWrite = GfxStreamOpen(GfxStreamTypeMemory, GfxStreamAccessWrite, nullptr);
        GfxStreamMemory oOut{nullptr, 0};
        if (!GfxImageStreamWrite(pImage, pWrite))
            __builtin_trap();
        GfxStreamClose(pWrite, &oOut);
        GfxStream* pBack = GfxStreamOpen(GfxStreamTypeMemory, GfxStreamAccessRead, &oOut);
        std::uint32_t uLength = 0;
        GfxImage* pAgain =
            GfxStreamFindChunk(pBack, GfxChunkImage, &uLength, nullptr) ? GfxImageStreamReadSized(pBack, uLength) : nullptr;
        const std::size_t uRows = std::size_t(pImage->m_iStride) * std::size_t(pImage->m_iHeight);
        if (!pAgain || pAgain->m_iWidth != pImage->m_iWidth || pAgain->m_iHeight != pImage->m_iHeight
            || pAgain->m_iDepth != pImage->m_iDepth || std::memcmp(pAgain->m_pPixels, pImage->m_pPixels, uRows) != 0)
            __builtin_trap();
        GfxImageDestroy(pAgain);
        GfxStreamClose(pBack, nullptr);
        GfxFree(oOut.m_pBuffer);
        GfxImageDestroy(pImage);
    }
    GfxError oError;
    GfxErrorGet(&oError);
    return 0;
}
