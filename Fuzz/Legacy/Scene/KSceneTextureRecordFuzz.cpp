// Texture records of arbitrary bytes: the input holds a texture dictionary's
// level record (kind 0) and the texture manager's localisation record (kind
// 2), separated by a 0xFEFEFEFE word. The localised images go into the
// dictionary's textures (or into textures the read hook makes, which go
// again); the dictionary is released after each input, and no texture,
// image or current dictionary may stay behind.
#include "KSceneFuzz.h"

#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Textures/GfxDevice.h"
#include "Legacy/Graphics/Textures/GfxTexture.h"
#include "Legacy/Scene/Textures/CTextureManager.h"

namespace
{
GfxTexture* TextureFuzzMake(const char* a_pName, const char*)
{
    GfxTexture* pTexture = GfxTextureCreate(nullptr);
    if (pTexture)
        GfxTextureSetName(pTexture, a_pName);
    return pTexture;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    if (a_uSize > 4096)
        return 0;
    static const bool s_bReady = [] {
        GfxDeviceSetPixelMemory(true);
        KSceneFuzzSetUp();
        // No image files are read: a texture not in the dictionary is made.
        GfxTextureSetReadCallback(&TextureFuzzMake);
        return GfxEngineGetState() == GfxEngineStateStarted;
    }();
    if (!s_bReady)
        __builtin_trap();
    std::vector<std::vector<std::uint8_t>> vRecords = KSceneFuzzSplit(a_pData, a_uSize, 2);
    vRecords.resize(2);
    CTextureDictionary oDictionary;
    {
        KSceneFuzzFile oFile(vRecords[0]);
        if (oDictionary.Load(&oFile.m_oFile, 0) != 1)
            __builtin_trap(); // a dictionary record never fails its level
    }
    GfxTexDictionary* pDictionary = oDictionary.GetDictionary();
    const std::int32_t iTextures = pDictionary ? GfxTexDictionaryCountTextures(pDictionary) : 0;
    CTextureManager oManager;
    {
        KSceneFuzzFile oFile(vRecords[1]);
        (void)oManager.Load(&oFile.m_oFile, 2);
    }
    // Localised images replace rasters; they add or remove no texture.
    if (GfxTexDictionaryGetCurrent() != nullptr
        || (pDictionary && GfxTexDictionaryCountTextures(pDictionary) != iTextures))
        __builtin_trap();
    oDictionary.Clear();
    GfxError oError{};
    GfxErrorGet(&oError);
    return 0;
}
