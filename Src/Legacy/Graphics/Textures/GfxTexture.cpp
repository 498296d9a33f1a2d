#include "Legacy/Graphics/Textures/GfxTexture.h"

#include "Legacy/Graphics/Core/GfxError.h"

#include <algorithm>
#include <strings.h>

namespace
{
GfxTexDictionary* s_pGfxCurrentDictionary = nullptr;
std::vector<GfxTexDictionary*> s_vGfxDictionaries;

void GfxUnlinkTexture(GfxTexture* a_pTexture)
{
    if (GfxTexDictionary* pDictionary = a_pTexture->m_pDictionary)
    {
        auto& rTextures = pDictionary->m_vTextures;
        rTextures.erase(std::remove(rTextures.begin(), rTextures.end(), a_pTexture), rTextures.end());
        a_pTexture->m_pDictionary = nullptr;
    }
}
} // namespace

GfxTexDictionary* GfxTexDictionaryCreate()
{
    GfxTexDictionary* pDictionary = new GfxTexDictionary();
    s_vGfxDictionaries.push_back(pDictionary);
    return pDictionary;
}

void GfxTexDictionaryDestroy(GfxTexDictionary* a_pDictionary)
{
    if (!a_pDictionary)
        return;
    for (GfxTexture* pTexture : a_pDictionary->m_vTextures)
        delete pTexture;
    if (s_pGfxCurrentDictionary == a_pDictionary)
        s_pGfxCurrentDictionary = nullptr;
    s_vGfxDictionaries.erase(std::remove(s_vGfxDictionaries.begin(), s_vGfxDictionaries.end(), a_pDictionary),
                             s_vGfxDictionaries.end());
    delete a_pDictionary;
}

void GfxTexDictionarySetCurrent(GfxTexDictionary* a_pDictionary)
{
    s_pGfxCurrentDictionary = a_pDictionary;
}

GfxTexDictionary* GfxTexDictionaryGetCurrent()
{
    return s_pGfxCurrentDictionary;
}

GfxTexture* GfxTextureCreate(const char* a_pName)
{
    GfxTexture* pTexture = new GfxTexture();
    pTexture->m_sName = a_pName ? a_pName : "";
    return pTexture;
}

void GfxTexDictionaryAddTexture(GfxTexDictionary* a_pDictionary, GfxTexture* a_pTexture)
{
    if (!a_pDictionary || !a_pTexture)
        return;
    GfxUnlinkTexture(a_pTexture);
    a_pDictionary->m_vTextures.push_back(a_pTexture);
    a_pTexture->m_pDictionary = a_pDictionary;
}

GfxTexture* GfxTexDictionaryFindNamedTexture(const GfxTexDictionary* a_pDictionary, const char* a_pName)
{
    if (!a_pDictionary || !a_pName)
        return nullptr;
    for (GfxTexture* pTexture : a_pDictionary->m_vTextures)
        if (::strcasecmp(pTexture->m_sName.c_str(), a_pName) == 0)
            return pTexture;
    return nullptr;
}

void GfxTextureDestroy(GfxTexture* a_pTexture)
{
    if (!a_pTexture)
        return;
    GfxUnlinkTexture(a_pTexture);
    delete a_pTexture;
}

GfxTexture* FindOrReadTexture(const char* a_pName)
{
    if (GfxTexture* pTexture = GfxTexDictionaryFindNamedTexture(s_pGfxCurrentDictionary, a_pName))
    {
        ++pTexture->m_iRefCount;
        return pTexture;
    }
    // No image reader yet: the texture cannot be read.
    GfxErrorSetCoreLocal(GfxErrorTextureNotFound);
    return nullptr;
}

void ReleaseLevelGraphicsData()
{
    while (!s_vGfxDictionaries.empty())
        GfxTexDictionaryDestroy(s_vGfxDictionaries.back());
    s_pGfxCurrentDictionary = nullptr;
}
