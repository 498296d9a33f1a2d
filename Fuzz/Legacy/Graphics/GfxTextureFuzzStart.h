#pragma once

// The graphics library started once for a fuzz target, on the built-in
// device with pixel memory, with a texture read callback that makes a
// texture of the name asked for (no image files are read).
#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Core/GfxStream.h"
#include "Legacy/Graphics/Textures/GfxDevice.h"
#include "Legacy/Graphics/Textures/GfxImage.h"
#include "Legacy/Graphics/Textures/GfxTexture.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

inline GfxTexture* GfxFuzzMakeTexture(const char* a_pName, const char*)
{
    GfxTexture* pTexture = GfxTextureCreate(nullptr);
    if (pTexture)
        GfxTextureSetName(pTexture, a_pName);
    return pTexture;
}

inline bool GfxFuzzStartTextures()
{
    static int s_iWindow = 0;
    GfxDeviceSetPixelMemory(true);
    if (!GfxEngineInit(nullptr) || !GfxEngineOpen(&s_iWindow) || !GfxEngineStart())
        return false;
    GfxTextureSetReadCallback(&GfxFuzzMakeTexture);
    return true;
}

// Starts the library on the first input (a failed start is a finding) and
// returns the default dictionary, the one current before and after every input.
inline GfxTexDictionary* GfxFuzzTexturesReady()
{
    static const bool s_bStarted = GfxFuzzStartTextures();
    if (!s_bStarted)
        __builtin_trap();
    static GfxTexDictionary* const s_pDefault = GfxTexDictionaryGetCurrent();
    return s_pDefault;
}

// A read stream over the input; null never happens once the library started.
inline GfxStream* GfxFuzzOpen(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    GfxStreamMemory oMemory{const_cast<std::uint8_t*>(a_pData), std::uint32_t(a_uSize)};
    return GfxStreamOpen(GfxStreamTypeMemory, GfxStreamAccessRead, &oMemory);
}

// Releases every texture the default dictionary still holds, clears the error.
inline void GfxFuzzEndInput(GfxTexDictionary* a_pDefault)
{
    if (GfxTexDictionaryGetCurrent() != a_pDefault)
        __builtin_trap(); // readers put the current dictionary back
    if (!GfxTexDictionaryForAllTextures(
            a_pDefault,
            [](GfxTexture* a_pTexture, void*) { return GfxTextureRelease(a_pTexture) ? a_pTexture : a_pTexture; },
            nullptr))
        __builtin_trap(); // releasing its textures never ends the dictionary
    GfxError oError;
    GfxErrorGet(&oError);
}

// Writes an image read and reads it back: the same size, depth and pixel
// bytes must come back. Destroys the image.
inline void GfxFuzzImageRoundTrip(GfxImage* a_pImage)
{
    GfxStream* pWrite = GfxStreamOpen(GfxStreamTypeMemory, GfxStreamAccessWrite, nullptr);
    GfxStreamMemory oOut{nullptr, 0};
    if (!pWrite || !GfxImageStreamWrite(a_pImage, pWrite))
        __builtin_trap();
    GfxStreamClose(pWrite, &oOut);
    GfxStream* pBack = GfxStreamOpen(GfxStreamTypeMemory, GfxStreamAccessRead, &oOut);
    std::uint32_t uLength = 0;
    GfxImage* pAgain = pBack && GfxStreamFindChunk(pBack, GfxChunkImage, &uLength, nullptr)
                           ? GfxImageStreamReadSized(pBack, uLength)
                           : nullptr;
    const std::size_t uRows = std::size_t(a_pImage->m_iStride) * std::size_t(a_pImage->m_iHeight);
    if (!pAgain || pAgain->m_iWidth != a_pImage->m_iWidth || pAgain->m_iHeight != a_pImage->m_iHeight
        || pAgain->m_iDepth != a_pImage->m_iDepth || std::memcmp(pAgain->m_pPixels, a_pImage->m_pPixels, uRows) != 0)
        __builtin_trap();
    GfxImageDestroy(pAgain);
    GfxStreamClose(pBack, nullptr);
    GfxFree(oOut.m_pBuffer);
    GfxImageDestroy(a_pImage);
}

// Writes a dictionary read in the image form and, when that works, reads it
// back: the same number of textures must come back. Destroys the dictionary.
inline void GfxFuzzImageDictionaryRoundTrip(GfxTexDictionary* a_pDictionary)
{
    const std::int32_t iCount = GfxTexDictionaryCountTextures(a_pDictionary);
    GfxStream* pWrite = GfxStreamOpen(GfxStreamTypeMemory, GfxStreamAccessWrite, nullptr);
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
