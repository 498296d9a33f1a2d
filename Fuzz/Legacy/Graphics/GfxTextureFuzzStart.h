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
    GfxTexDictionaryForAllTextures(
        a_pDefault, [](GfxTexture* a_pTexture, void*) { return GfxTextureRelease(a_pTexture) ? a_pTexture : a_pTexture; },
        nullptr);
    GfxError oError;
    GfxErrorGet(&oError);
}
