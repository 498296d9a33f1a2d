/*
 * Feeds byte records built in memory to the texture dictionary and the texture manager and checks
 * which textures, rasters and return values come out. A record passes through an in-memory file
 * into Load, and the result is read back from the texture library by name, first pixel and
 * reference count. A dictionary has to be loaded before a localised image can find a texture to
 * change. The find and read hooks and the current dictionary belong to the library, not to a test,
 * so a change to them must not outlast the test that made it.
 */
#include "KSceneTestHelpers.h"

#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Textures/GfxDevice.h"
#include "Legacy/Graphics/Textures/GfxImage.h"
#include "Legacy/Graphics/Textures/GfxRaster.h"
#include "Legacy/Graphics/Textures/GfxTexture.h"
#include "Legacy/Scene/Textures/CTextureManager.h"
#include "Tools/LegacyRecords/oLegacyCloneRecords.h"

namespace
{
// A 4 x 4 image of one colour (RGBA as 0xAABBGGRR).
oSGfxImageRecord TextureTestImage(std::uint32_t a_uColour)
{
    return oGfxMakeImage32(4, 4, 16, [a_uColour](int, int) { return a_uColour; });
}

oSGfxTextureRecord TextureTestRecord(const std::string& a_sName, std::uint32_t a_uColour)
{
    oSGfxTextureRecord o;
    o.m_sName = a_sName;
    o.m_vLevels = {TextureTestImage(a_uColour)};
    return o;
}

// The colour of the first pixel of a texture's raster (0 without pixels);
// the device keeps opaque images without alpha.
std::uint32_t TextureTestFirstPixel(GfxTexture* a_pTexture)
{
    // Both failures give 0, and so does a black pixel; a test colour therefore needs a non-zero
    // red, green or blue channel to prove anything.
    if (!a_pTexture || !a_pTexture->m_pRaster)
        return 0;
    const std::uint8_t* p = GfxRasterLock(GfxRasterLockRead, a_pTexture->m_pRaster, 0);
    if (!p)
        return 0;
    // The fourth byte is left out, so the test colour 0xFF0000FF comes back as 0x0000FF whatever
    // alpha is stored.
    const std::uint32_t u = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16;
    GfxRasterUnlock(a_pTexture->m_pRaster);
    return u;
}

// Names passed to the find hook, in call order. The hook has no access to the fixture, hence the
// file-wide list; SetUp empties it so that no names carry over from an earlier test.
std::vector<std::string> s_vTextureTestAsked;
GfxTexture* TextureTestFindNothing(const char* a_pName)
{
    s_vTextureTestAsked.emplace_back(a_pName ? a_pName : "(null)");
    return nullptr;
}
// Read hook that makes a texture for whatever name it is given. The texture is created without a
// raster, and its single reference belongs to the caller.
GfxTexture* TextureTestMake(const char* a_pName, const char*)
{
    GfxTexture* pTexture = GfxTextureCreate(nullptr);
    if (pTexture)
        GfxTextureSetName(pTexture, a_pName);
    return pTexture;
}

class CTextureManagerTest : public KSceneTest
{
protected:
    void SetUp() override
    {
        GfxDeviceSetPixelMemory(true);
        KSceneTest::SetUp();
        s_vTextureTestAsked.clear();
    }
    void TearDown() override
    {
        // The dictionary is a fixture member and is destroyed only after TearDown, so it is
        // emptied here, while what the base fixture set up still exists.
        m_oDictionary.Clear();
        KSceneTest::TearDown();
        GfxDeviceSetPixelMemory(false);
    }
    // Reads a dictionary record into m_oDictionary.
    int LoadDictionary(const std::vector<std::uint8_t>& a_rRecord, int a_iKind = 0)
    {
        KMemBytes oFile(a_rRecord);
        return m_oDictionary.Load(&oFile.m_oFile, a_iKind);
    }
    int LoadImages(const std::vector<std::uint8_t>& a_rRecord, int a_iKind = 2)
    {
        KMemBytes oFile(a_rRecord);
        const int iResult = m_oManager.Load(&oFile.m_oFile, a_iKind);
        // The file object ends with this call, so the unread byte count is kept for tests that
        // check how far the load went.
        m_iLeft = int(oFile.m_oFile.BytesLeft());
        return iResult;
    }

    CTextureDictionary m_oDictionary;
    CTextureManager m_oManager;
    int m_iLeft = 0;
};
} // namespace

TEST_F(CTextureManagerTest, DictionariesLoadFromLevelsAndLeaveNoCurrentDictionary)
{
    // Through a level file: the dictionary's textures are found by name.
    ASSERT_EQ(1, LoadLevel({{9, 2, 1, 2, 0,
                             {oLegacyTextureDictionaryData({TextureTestRecord("Sign", 0xFF0000FFu),
                                                            TextureTestRecord("Wall", 0xFF00FF00u)})}}}));
    auto* pLevelDictionary = Object<CTextureDictionary>(9, 2);
    ASSERT_NE(nullptr, pLevelDictionary);
    ASSERT_NE(nullptr, pLevelDictionary->GetDictionary());
    EXPECT_EQ(2, GfxTexDictionaryCountTextures(pLevelDictionary->GetDictionary()));
    // No dictionary is current, yet the default lookup below still finds "Sign": it does not
    // depend on the current dictionary.
    EXPECT_EQ(nullptr, GfxTexDictionaryGetCurrent());
    GfxTexture* pSign = GfxTextureFindDefault("Sign");
    ASSERT_NE(nullptr, pSign);
    EXPECT_EQ(0x0000FFu, TextureTestFirstPixel(pSign));

    // Without the chunk, in other kinds, and for a chunk the library cannot
    // read: no dictionary, and the load goes on.
    GfxTexDictionarySetCurrent(pLevelDictionary->GetDictionary());
    EXPECT_EQ(1, LoadDictionary({1, 2, 3}));
    EXPECT_EQ(nullptr, m_oDictionary.GetDictionary());
    EXPECT_EQ(nullptr, GfxTexDictionaryGetCurrent());
    // This record is whole, so it is the kind alone that keeps the dictionary from being made.
    EXPECT_EQ(1, LoadDictionary(oLegacyTextureDictionaryData({TextureTestRecord("Sign", 1)}), 1));
    EXPECT_EQ(nullptr, m_oDictionary.GetDictionary());
    std::vector<std::uint8_t> vCut = oLegacyTextureDictionaryData({TextureTestRecord("Cut", 1)});
    vCut[4] = 200; // a length past the record
    EXPECT_EQ(1, LoadDictionary(vCut));
    EXPECT_EQ(nullptr, m_oDictionary.GetDictionary());

    // A second load replaces the first dictionary (no texture of it stays).
    EXPECT_EQ(1, LoadDictionary(oLegacyTextureDictionaryData({TextureTestRecord("First", 1)})));
    EXPECT_EQ(1, LoadDictionary(oLegacyTextureDictionaryData({TextureTestRecord("Second", 2)})));
    EXPECT_EQ(nullptr, GfxTextureFindDefault("First"));
    EXPECT_NE(nullptr, GfxTextureFindDefault("Second"));
}

TEST_F(CTextureManagerTest, LocalisedImagesReplaceRastersInPlace)
{
    ASSERT_EQ(1, LoadDictionary(oLegacyTextureDictionaryData({TextureTestRecord("Sign", 0xFF0000FFu)})));
    GfxTexture* pSign = GfxTexDictionaryFindTexture(m_oDictionary.GetDictionary(), "Sign");
    ASSERT_NE(nullptr, pSign);
    const std::int32_t iCount = pSign->m_iRefCount;

    // Found: the raster is replaced, the count unchanged.
    oSLegacyLocalisedImage oSign{"Sign", -0x10000, TextureTestImage(0xFFFF0000u), true};
    // The value -0x10000 in an entry makes the helper write the name's real length; other values
    // are written as they stand. The final flag says whether an image chunk follows the name.
    EXPECT_EQ(1, LoadImages(oLegacyLocalisedImagesData({oSign})));
    EXPECT_EQ(0, m_iLeft);
    EXPECT_EQ(0xFF0000u, TextureTestFirstPixel(pSign));
    EXPECT_EQ(iCount, pSign->m_iRefCount);
    // The texture object stays the same, so pointers taken before the localisation, like pSign,
    // remain usable.
    EXPECT_EQ(pSign, GfxTexDictionaryFindTexture(m_oDictionary.GetDictionary(), "Sign"));

    // Kinds other than 2 read nothing; a count of 0 changes nothing.
    for (int iKind : {0, 1, 3})
    {
        // Green instead of the blue already applied: if one of these loads did read the entry, the
        // pixel check after the loop would show it.
        oSign.m_oImage = TextureTestImage(0xFF00FF00u);
        EXPECT_EQ(1, LoadImages(oLegacyLocalisedImagesData({oSign}), iKind));
        EXPECT_GT(m_iLeft, 0) << iKind;
    }
    EXPECT_EQ(1, LoadImages(oLegacyLocalisedImagesData({oSign}, 0)));
    EXPECT_EQ(0xFF0000u, TextureTestFirstPixel(pSign));

    // Not found and not read: skipped after the library's error, the next
    // entry still applies.
    GfxTextureSetReadCallback(nullptr);
    GfxError oError{};
    GfxErrorGet(&oError);
    oSLegacyLocalisedImage oMissing{"Missing", -0x10000, TextureTestImage(1), true};
    oSign.m_oImage = TextureTestImage(0xFF00FF00u);
    // The missing entry comes first, so "Sign" turns green only if the skipped entry's image was
    // read past and the next entry starts at the right byte.
    EXPECT_EQ(1, LoadImages(oLegacyLocalisedImagesData({oMissing, oSign})));
    GfxErrorGet(&oError);
    EXPECT_EQ(GfxCorePluginId, oError.m_uPluginId);
    EXPECT_EQ(GfxErrorTextureNotFound, oError.m_uCode);
    EXPECT_EQ(0x00FF00u, TextureTestFirstPixel(pSign));

    // Read by the hook: added to the current dictionary and destroyed again.
    GfxTextureSetReadCallback(&TextureTestMake);
    GfxTexDictionarySetCurrent(m_oDictionary.GetDictionary());
    EXPECT_EQ(1, LoadImages(oLegacyLocalisedImagesData({oMissing})));
    // The one texture is "Sign"; a "Missing" left behind would make the count 2.
    EXPECT_EQ(1, GfxTexDictionaryCountTextures(m_oDictionary.GetDictionary()));
    GfxTexDictionarySetCurrent(nullptr);
    GfxTextureUseDefaultReadCallback();
}

TEST_F(CTextureManagerTest, DamagedLocalisedRecordsFailTheLoad)
{
    // With a find hook that finds nothing and no read hook, no name leads to a texture. Loads can
    // then fail only through the record itself, and the list of names shows how far each one got.
    GfxTextureSetFindCallback(&TextureTestFindNothing);
    GfxTextureSetReadCallback(nullptr);
    const std::string sLongest(CTextureManager::NameLengthLimit, 'n');
    struct SCase
    {
        const char* m_pWhat;
        std::vector<std::uint8_t> m_vRecord;
        int m_iExpected;
    };
    std::vector<std::uint8_t> vCutImage = oLegacyLocalisedImagesData({{"Cut", -0x10000, TextureTestImage(1), true}});
    // Only the end of the image is lost; count and name stay whole. "Cut" is absent from the names
    // expected below, so the image must be read before the texture is looked up.
    vCutImage.resize(vCutImage.size() - 5);
    const std::vector<SCase> vCases = {
        {"longest name", oLegacyLocalisedImagesData({{sLongest, -0x10000, TextureTestImage(1), true}}), 1},
        {"name one longer", oLegacyLocalisedImagesData({{sLongest + "n", -0x10000, TextureTestImage(1), true}}), 0},
        {"negative length: empty name", oLegacyLocalisedImagesData({{"", -5, TextureTestImage(1), true}}), 1},
        {"empty name", oLegacyLocalisedImagesData({{"", -0x10000, TextureTestImage(1), true}}), 1},
        {"no image chunk", oLegacyLocalisedImagesData({{"Img", -0x10000, {}, false}}), 0},
        {"image cut short", vCutImage, 0},
        {"count past the record", oLegacyLocalisedImagesData({{"A", -0x10000, TextureTestImage(1), true}}, 0x7FFFFFFF), 0},
        {"no count", {1, 2}, 0},
    };
    // An unknown texture is no failure: the whole records return 1 although nothing is found. With
    // the count of 0x7FFFFFFF, entry "A" is handled before the second one runs out of bytes, so a
    // load that returns 0 may already have changed textures.
    for (const SCase& rCase : vCases)
        EXPECT_EQ(rCase.m_iExpected, LoadImages(rCase.m_vRecord)) << rCase.m_pWhat;
    // The names asked for: the longest, the two empty ones, the first entry
    // of the lying count.
    EXPECT_EQ((std::vector<std::string>{sLongest, "", "", "A"}), s_vTextureTestAsked);
    GfxTextureUseDefaultFindCallback();
    GfxTextureUseDefaultReadCallback();
}

TEST_F(CTextureManagerTest, TextureOperations)
{
    // The result is strictly below the value: 4 gives 2, not 4, while 5 gives 4. Nothing lies
    // below 1, so 1, 0 and negative values give 0. The largest int gives 1 << 30, the highest
    // power of two an int holds; doubling once more would overflow.
    const std::vector<std::pair<int, int>> vPowers = {{4, 2}, {5, 4}, {640, 512}, {2, 1}, {1, 0}, {0, 0}, {-3, 0},
                                                      {0x7FFFFFFF, 1 << 30}};
    for (const auto& [iValue, iExpected] : vPowers)
        EXPECT_EQ(iExpected, CTextureManager::PowerOfTwoBelow(iValue)) << iValue;

    GfxTexture* pTexture = TextureTestMake("T", nullptr);
    ASSERT_NE(nullptr, pTexture);
    CTextureManager::AddTextureRef(pTexture);
    EXPECT_EQ(2, pTexture->m_iRefCount);
    GfxImage* pImage = GfxImageCreate(4, 4, 32);
    ASSERT_NE(nullptr, pImage);
    ASSERT_NE(nullptr, GfxImageAllocatePixels(pImage));
    // Set before the image is handed over, because the flag has to travel from the image to the
    // raster made from it.
    pImage->m_uFlags |= GfxImageGammaCorrected;
    EXPECT_TRUE(CTextureManager::SetTextureImage(pTexture, pImage));
    ASSERT_NE(nullptr, pTexture->m_pRaster);
    EXPECT_TRUE(pTexture->m_pRaster->m_uPrivateFlags & GfxRasterPrivateGamma);
    EXPECT_FALSE(CTextureManager::SetTextureImage(pTexture, nullptr));
    // SetTextureImage does not take over the image; the caller still destroys it.
    GfxImageDestroy(pImage);
    GfxTextureDestroy(pTexture);
}
