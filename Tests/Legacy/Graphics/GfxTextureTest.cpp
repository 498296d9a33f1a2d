#include "Legacy/Graphics/Textures/GfxTexture.h"

#include "GfxTestEngine.h"

#include <gtest/gtest.h>

TEST(GfxTexture, DictionaryCountsReferencesAndReportsMissingTextures)
{
    GfxTakeError();
    GfxTexDictionary* pDictionary = GfxTexDictionaryCreate();
    GfxTexDictionarySetCurrent(pDictionary);
    GfxTexture* pStone = GfxTextureCreate("Stone");
    GfxTexDictionaryAddTexture(pDictionary, pStone);
    EXPECT_EQ(pStone, FindOrReadTexture("stone"));
    EXPECT_EQ(2, pStone->m_iRefCount);
    EXPECT_EQ(E_GFX_NOERROR, GfxTakeError().m_uCode);

    EXPECT_EQ(nullptr, FindOrReadTexture("Grass"));
    GfxError oError = GfxTakeError();
    EXPECT_EQ(GfxCorePluginId, oError.m_uPluginId);
    EXPECT_EQ(GfxErrorTextureNotFound, oError.m_uCode);
    GfxErrorSetCode(E_GFX_READ);
    EXPECT_EQ(nullptr, FindOrReadTexture("Grass"));
    EXPECT_EQ(E_GFX_READ, GfxTakeError().m_uCode); // a pending error is kept

    GfxTextureDestroy(pStone);
    EXPECT_TRUE(pDictionary->m_vTextures.empty());
    GfxTexDictionaryAddTexture(pDictionary, GfxTextureCreate("Wood"));
    GfxTexDictionaryCreate();
    ReleaseLevelGraphicsData();
    EXPECT_EQ(nullptr, GfxTexDictionaryGetCurrent());
    EXPECT_EQ(nullptr, FindOrReadTexture("Wood"));
    GfxTakeError();
}
