#pragma once

#include <string>
#include <vector>

// Textures and texture dictionaries of the graphics library, in the form the
// legacy engine uses: named, reference-counted textures held by dictionaries,
// one of which is current. This library reads no image format yet, so a
// texture that is not in the current dictionary cannot be read. Main thread
// only.

struct GfxTexDictionary;

struct GfxTexture
{
    std::string m_sName;
    int m_iRefCount = 1;
    GfxTexDictionary* m_pDictionary = nullptr; // the dictionary holding it, or null
};

struct GfxTexDictionary
{
    std::vector<GfxTexture*> m_vTextures;
};

// The library's texture-not-found error code (a module-local code of the core).
constexpr unsigned GfxErrorTextureNotFound = 22;

// A new empty dictionary; the library keeps it until it is destroyed or the
// level's graphics data is released.
GfxTexDictionary* GfxTexDictionaryCreate();
// Destroys the dictionary and every texture it holds; no longer current.
void GfxTexDictionaryDestroy(GfxTexDictionary* a_pDictionary);
void GfxTexDictionarySetCurrent(GfxTexDictionary* a_pDictionary);
GfxTexDictionary* GfxTexDictionaryGetCurrent();

// A texture of that name with one reference, in no dictionary.
GfxTexture* GfxTextureCreate(const char* a_pName);
// Moves the texture into the dictionary (out of its former one).
void GfxTexDictionaryAddTexture(GfxTexDictionary* a_pDictionary, GfxTexture* a_pTexture);
// The texture of that name (case-insensitive), or null.
GfxTexture* GfxTexDictionaryFindNamedTexture(const GfxTexDictionary* a_pDictionary, const char* a_pName);
// Unlinks the texture from its dictionary and frees it.
void GfxTextureDestroy(GfxTexture* a_pTexture);

// The texture of that name in the current dictionary, with one more
// reference; else the texture read by name and added to the current
// dictionary. When it cannot be read, records GfxErrorTextureNotFound (first
// error wins) and gives null.
GfxTexture* FindOrReadTexture(const char* a_pName);

// Releases the library's per-level data: every dictionary still alive (with
// its textures), and the current dictionary.
void ReleaseLevelGraphicsData();
