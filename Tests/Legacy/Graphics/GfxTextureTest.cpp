#include "Legacy/Graphics/Textures/GfxTexture.h"

#include "Legacy/Graphics/Textures/GfxDevice.h"
#include "Legacy/Graphics/Textures/GfxImage.h"
#include "Legacy/Graphics/World/GfxMaterial.h"
#include "Legacy/Graphics/World/GfxWorldLibrary.h"
#include "Tools/LegacyRecords/oGfxTextureRecords.h"

#include "GfxTableReadHooks.h"
#include "GfxTestEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Pixel memory on the built-in device for one test.
class GfxPixelMemory
{
public:
    GfxPixelMemory() { GfxDeviceSetPixelMemory(true); }
    ~GfxPixelMemory() { GfxDeviceSetPixelMemory(false); }
};

GfxTexture* GfxNamedTexture(const char* a_pName)
{
    GfxTexture* pTexture = GfxTextureCreate(nullptr);
    GfxTextureSetName(pTexture, a_pName);
    return pTexture;
}

std::uint32_t GfxCheckerPixel(std::int32_t x, std::int32_t y)
{
    return ((x / 2 + y / 2) % 2 == 0) ? 0xFFFFFFFFu : 0xFF000000u;
}

oSGfxTextureRecord GfxTextureRecord(const std::string& a_sName, std::uint32_t a_uWord, std::int32_t a_iSide,
                                    std::int32_t a_iStride)
{
    oSGfxTextureRecord oRecord;
    oRecord.m_sName = a_sName;
    oRecord.m_uFilterAddressing = a_uWord;
    oRecord.m_vLevels.push_back(oGfxMakeImage32(a_iSide, a_iSide, a_iStride, [](std::int32_t x, std::int32_t y) {
        return 0xFF000000u | std::uint32_t(x * 16) | std::uint32_t(y * 16) << 8;
    }));
    return oRecord;
}

GfxTexDictionary* GfxReadImageDictionary(const std::vector<std::uint8_t>& a_vBytes)
{
    GfxReadStream oIn(a_vBytes);
    if (!GfxStreamFindChunk(oIn.Get(), GfxChunkImageDictionary, nullptr, nullptr))
        return nullptr;
    return GfxTexDictionaryStreamReadImages(oIn.Get());
}
} // namespace

TEST(GfxTexture, NamesAreCutAt31CharactersAndFoundIgnoringCase)
{
    GfxStartedEngine oEngine;
    ASSERT_TRUE(oEngine.Started());
    struct SCase
    {
        std::size_t m_uLength;
        std::size_t m_uStored;
        bool m_bError;
    };
    const SCase aCases[] = {{0, 0, false}, {31, 31, false}, {32, 31, true}, {200, 31, true}};
    for (const SCase& rCase : aCases)
    {
        GfxTexture* pTexture = GfxNamedTexture(std::string(rCase.m_uLength, 'n').c_str());
        EXPECT_EQ(rCase.m_uStored, std::strlen(pTexture->m_acName)) << rCase.m_uLength;
        EXPECT_EQ(rCase.m_bError ? E_GFX_STRING_TRUNCATION : E_GFX_NOERROR, GfxTakeError().m_uCode) << rCase.m_uLength;
        GfxTextureDestroy(pTexture);
    }

    GfxTexDictionary* pDictionary = GfxTexDictionaryGetCurrent();
    ASSERT_NE(nullptr, pDictionary); // the default dictionary
    EXPECT_EQ(nullptr, GfxTexDictionaryFindTexture(pDictionary, "stone"));
    EXPECT_EQ(E_GFX_NOERROR, GfxTakeError().m_uCode);
    GfxTexture* pStone = GfxTexDictionaryAddTexture(pDictionary, GfxNamedTexture("STONE"));
    EXPECT_EQ(0x1101u, pStone->m_uFilterAddressing);
    EXPECT_EQ(pStone, GfxTextureRead("stone", nullptr));
    EXPECT_EQ(2, pStone->m_iRefCount);
    EXPECT_EQ(pStone, GfxTextureRead("Stone", nullptr));
    EXPECT_EQ(3, pStone->m_iRefCount);
    GfxTextureRelease(pStone);
    GfxTextureRelease(pStone);
    EXPECT_EQ(1, pStone->m_iRefCount);
    EXPECT_EQ(nullptr, GfxTexDictionaryFindTexture(pDictionary, "ston"));

    // Not found and not readable: code 0x16 of the core.
    EXPECT_EQ(nullptr, GfxTextureRead("Grass", nullptr));
    const GfxError oError = GfxTakeError();
    EXPECT_EQ(GfxCorePluginId, oError.m_uPluginId);
    EXPECT_EQ(0x16u, oError.m_uCode);
}

TEST(GfxTexture, DestroyingADictionaryReleasesItsTexturesOnce)
{
    GfxStartedEngine oEngine;
    GfxTexDictionary* pDictionary = GfxTexDictionaryCreate();
    GfxTexture* pKept = GfxTexDictionaryAddTexture(pDictionary, GfxNamedTexture("kept"));
    GfxTexDictionaryAddTexture(pDictionary, GfxNamedTexture("gone"));
    ++pKept->m_iRefCount;
    GfxTexDictionarySetCurrent(pDictionary);
    EXPECT_EQ(1, GfxTexDictionaryDestroy(pDictionary));
    EXPECT_EQ(nullptr, GfxTexDictionaryGetCurrent());
    EXPECT_EQ(1, pKept->m_iRefCount);
    EXPECT_EQ(nullptr, pKept->m_pDictionary);
    GfxTextureRelease(pKept);
}

TEST(GfxRaster, TheContextStackHoldsNinePushedRasters)
{
    GfxStartedEngine oEngine;
    GfxRaster* pRaster = GfxRasterCreate(4, 4, 0, GfxRasterTypeCamera);
    ASSERT_NE(nullptr, pRaster);
    EXPECT_EQ(nullptr, GfxRasterPopContext()); // nothing pushed: the base stays
    EXPECT_EQ(0, GfxRasterClear(0));
    EXPECT_EQ(0x15u, GfxTakeError().m_uCode);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(pRaster, GfxRasterPushContext(pRaster)) << i;
    EXPECT_EQ(nullptr, GfxRasterPushContext(pRaster)); // a tenth would pass the stack
    EXPECT_EQ(1, GfxRasterClear(0));
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(pRaster, GfxRasterPopContext()) << i;
    EXPECT_EQ(nullptr, GfxRasterPopContext());
    EXPECT_NE(nullptr, GfxRasterGetCurrentContext());
    GfxRasterDestroy(pRaster);
}

TEST(GfxRaster, TheBuiltInDeviceDescribesRastersWithoutPixels)
{
    GfxStartedEngine oEngine;
    EXPECT_EQ(nullptr, GfxRasterCreate(8, 8, 0, 4));
    EXPECT_EQ(E_GFX_INVRASTERFORMAT, GfxTakeError().m_uCode);

    GfxRaster* pRaster = GfxRasterCreate(8, 2, 0, 0x504);
    ASSERT_NE(nullptr, pRaster);
    EXPECT_EQ(32, pRaster->m_iDepth);
    EXPECT_EQ(32, pRaster->m_iStride);
    EXPECT_EQ(nullptr, GfxRasterLock(GfxRasterLockWrite, pRaster, 0)); // no pixel memory
    GfxRasterUnlock(pRaster);
    GfxRect oRect{1, 1, 2, 1};
    EXPECT_EQ(nullptr, GfxRasterCreateSubRaster(pRaster, pRaster, &oRect)); // not made with 0x80
    GfxRasterDestroy(pRaster);

    // Deeper levels of a raster without pixels are null too, not an offset from null.
    GfxRaster* pMipmapped = GfxRasterCreate(256, 64, 0, 0x8504);
    ASSERT_NE(nullptr, pMipmapped);
    EXPECT_EQ(nullptr, GfxRasterLock(GfxRasterLockRead, pMipmapped, 3));
    EXPECT_EQ(32, pMipmapped->m_iWidth); // the locked level is still described
    GfxRasterUnlock(pMipmapped);
    GfxRasterDestroy(pMipmapped);

    GfxRaster* pOdd = GfxRasterCreate(100, 100, 0, 0x8504);
    ASSERT_NE(nullptr, pOdd);
    const GfxError oError = GfxTakeError();
    EXPECT_EQ(GfxCorePluginId, oError.m_uPluginId);
    EXPECT_EQ(2u, oError.m_uCode);
    GfxRasterDestroy(pOdd);

    GfxRaster* pEmpty = GfxRasterCreate(0, 4, 0, 0x504);
    ASSERT_NE(nullptr, pEmpty);
    EXPECT_EQ(0x80, pEmpty->m_uFlags);
    EXPECT_EQ(0, pEmpty->m_iStride);
    GfxRasterDestroy(pEmpty);

    std::uint16_t uId = 0;
    EXPECT_EQ(1, GfxDeviceControl(22, &uId, nullptr, 0));
    EXPECT_EQ(4, uId);
}

TEST(GfxRaster, MipLevelsLieOneAfterTheOther)
{
    GfxStartedEngine oEngine;
    GfxPixelMemory oPixels;
    GfxRaster* pRaster = GfxRasterCreate(256, 64, 0, 0x8504);
    ASSERT_NE(nullptr, pRaster);
    EXPECT_EQ(9, GfxRasterGetMipLevelCount(pRaster));
    struct SCase
    {
        std::int32_t m_iLevel, m_iWidth, m_iHeight, m_iStride;
        std::size_t m_uOffset;
    };
    const SCase aCases[] = {
        {0, 256, 64, 1024, 0},
        {1, 128, 32, 512, 4 * 256 * 64},
        {3, 32, 8, 128, 4 * (256 * 64 + 128 * 32 + 64 * 16)},
        {8, 1, 1, 4, 4 * (256 * 64 + 128 * 32 + 64 * 16 + 32 * 8 + 16 * 4 + 8 * 2 + 4 * 1 + 2 * 1)},
    };
    std::uint8_t* pBase = GfxRasterLock(GfxRasterLockRead, pRaster, 0);
    ASSERT_NE(nullptr, pBase);
    GfxRasterUnlock(pRaster);
    for (const SCase& rCase : aCases)
    {
        std::uint8_t* pLevel = GfxRasterLock(GfxRasterLockRead, pRaster, rCase.m_iLevel);
        ASSERT_NE(nullptr, pLevel) << rCase.m_iLevel;
        EXPECT_EQ(rCase.m_uOffset, std::size_t(pLevel - pBase)) << rCase.m_iLevel;
        EXPECT_EQ(rCase.m_iWidth, pRaster->m_iWidth);
        EXPECT_EQ(rCase.m_iHeight, pRaster->m_iHeight);
        EXPECT_EQ(rCase.m_iStride, pRaster->m_iStride);
        GfxRasterUnlock(pRaster);
        EXPECT_EQ(256, pRaster->m_iWidth);
    }
    EXPECT_EQ(nullptr, GfxRasterLock(GfxRasterLockRead, pRaster, 9)); // past the last level
    GfxRasterUnlock(pRaster);
    GfxRasterDestroy(pRaster);
}

TEST(GfxTexDictionary, ImageFormDictionariesRoundTripWithPixelMemory)
{
    GfxStartedEngine oEngine;
    GfxPixelMemory oPixels;
    GfxTexDictionary* pCurrent = GfxTexDictionaryGetCurrent();
    GfxTexDictionary* pDictionary = GfxReadImageDictionary(oGfxSampleTextures());
    ASSERT_NE(nullptr, pDictionary);
    EXPECT_EQ(pCurrent, GfxTexDictionaryGetCurrent());
    GfxTexture* pChecker = GfxTexDictionaryFindTexture(pDictionary, "checker");
    ASSERT_NE(nullptr, pChecker);
    EXPECT_EQ(0x1102u, pChecker->m_uFilterAddressing);
    ASSERT_NE(nullptr, pChecker->m_pRaster);
    EXPECT_EQ(4, pChecker->m_pRaster->m_iWidth);
    EXPECT_EQ(1, GfxRasterGetMipLevelCount(pChecker->m_pRaster)); // filter 2: no mip levels

    GfxImage* pImage = GfxImageCreate(4, 4, 32);
    ASSERT_NE(nullptr, GfxImageAllocatePixels(pImage));
    ASSERT_NE(nullptr, GfxImageSetFromRaster(pImage, pChecker->m_pRaster));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
        {
            std::uint32_t uPixel;
            std::memcpy(&uPixel, pImage->m_pPixels + y * pImage->m_iStride + 4 * x, 4);
            EXPECT_EQ(GfxCheckerPixel(x, y), uPixel) << x << "," << y;
        }
    GfxImageDestroy(pImage);

    // Written back by the library, the dictionary holds the same bytes.
    GfxWriteStream oOut;
    ASSERT_EQ(pDictionary, GfxTexDictionaryStreamWriteImages(pDictionary, oOut.Get()));
    EXPECT_EQ(oGfxSampleTextures(), oOut.Take());
    GfxTexDictionaryDestroy(pDictionary);
}

TEST(GfxTexDictionary, SingleLevelsGetAutomaticMipLevelsByFilter)
{
    GfxStartedEngine oEngine;
    GfxPixelMemory oPixels;
    struct SCase
    {
        std::uint32_t m_uWord;
        std::int32_t m_iLevels;
        bool m_bAuto;
    };
    const SCase aCases[] = {{0x1101, 1, false}, {0x1102, 1, false}, {0x1100, 4, true}, {0x1103, 4, true}, {0x1106, 4, true}};
    for (const SCase& rCase : aCases)
    {
        GfxTexDictionary* pDictionary =
            GfxReadImageDictionary(oGfxImageDictionary({GfxTextureRecord("t", rCase.m_uWord, 8, 36)}));
        ASSERT_NE(nullptr, pDictionary) << rCase.m_uWord;
        GfxTexture* pTexture = GfxTexDictionaryFindTexture(pDictionary, "t");
        ASSERT_NE(nullptr, pTexture);
        EXPECT_EQ(rCase.m_iLevels, GfxRasterGetMipLevelCount(pTexture->m_pRaster)) << rCase.m_uWord;
        EXPECT_EQ(rCase.m_bAuto, (pTexture->m_pRaster->m_uFormat & 0x10) != 0) << rCase.m_uWord;
        if (rCase.m_iLevels == 4)
        {
            // Level 3 was generated from level 0: the average of all its pixels.
            std::uint8_t* pLevel = GfxRasterLock(GfxRasterLockRead, pTexture->m_pRaster, 3);
            ASSERT_NE(nullptr, pLevel);
            EXPECT_EQ(56, pLevel[0]); // x * 16 averaged over 0..7
            GfxRasterUnlock(pTexture->m_pRaster);
        }
        GfxTexDictionaryDestroy(pDictionary);
    }
}

TEST(GfxTexDictionary, WithoutPixelMemoryImageFormReadsFailAndKeepTheCurrentDictionary)
{
    GfxStartedEngine oEngine;
    GfxTexDictionary* pCurrent = GfxTexDictionaryGetCurrent();
    EXPECT_EQ(nullptr, GfxReadImageDictionary(oGfxSampleTextures()));
    EXPECT_EQ(pCurrent, GfxTexDictionaryGetCurrent());
    EXPECT_EQ(nullptr, GfxTexDictionaryFindTexture(pCurrent, "Checker"));
}

TEST(GfxTexDictionary, TheOlderLayoutCopiesNamesBoundedAndStopsAtAFailedTexture)
{
    GfxStartedEngine oEngine;
    GfxPixelMemory oPixels;
    oSGfxTextureRecord oLong = GfxTextureRecord(std::string(32, 'L'), 0, 4, 16);
    oLong.m_sMaskName = std::string(32, 'M');
    oSGfxTextureRecord oBad = GfxTextureRecord("bad", 0, 4, 16);
    oBad.m_vLevels.clear(); // no level: refused
    oSGfxTextureRecord oAfter = GfxTextureRecord("after", 0, 4, 16);
    GfxTexDictionary* pDictionary = GfxReadImageDictionary(oGfxOldImageDictionary({oLong, oBad, oAfter}));
    ASSERT_NE(nullptr, pDictionary);
    EXPECT_EQ(1, GfxTexDictionaryCountTextures(pDictionary));
    GfxTexture* pLong = GfxTexDictionaryFindTexture(pDictionary, std::string(31, 'L').c_str());
    ASSERT_NE(nullptr, pLong);
    EXPECT_EQ(std::string(31, 'M'), pLong->m_acMaskName);
    EXPECT_EQ(0x1101u, pLong->m_uFilterAddressing);
    EXPECT_EQ(nullptr, GfxTexDictionaryFindTexture(pDictionary, "after"));
    GfxTexDictionaryDestroy(pDictionary);

    // A level count that no texture can have is refused before anything is allocated.
    oSGfxTextureRecord oHuge = GfxTextureRecord("huge", 0, 4, 16);
    std::vector<std::uint8_t> vBytes = oGfxOldImageDictionary({oHuge});
    const std::uint32_t uCount = 0x7FFFFFFF;
    std::memcpy(vBytes.data() + 16 + 64, &uCount, 4);
    GfxTexDictionary* pHuge = GfxReadImageDictionary(vBytes);
    ASSERT_NE(nullptr, pHuge);
    EXPECT_EQ(0, GfxTexDictionaryCountTextures(pHuge));
    GfxTexDictionaryDestroy(pHuge);
}

namespace
{
std::int32_t s_iGfxSeenMipmapping = -1;
std::int32_t s_iGfxSeenAuto = -1;
GfxTexture* GfxRecordingRead(const char* a_pName, const char*)
{
    s_iGfxSeenMipmapping = GfxTextureGetMipmapping();
    s_iGfxSeenAuto = GfxTextureGetAutoMipmapping();
    GfxTexture* pTexture = GfxTextureCreate(nullptr);
    GfxTextureSetName(pTexture, a_pName);
    return pTexture;
}

std::vector<std::uint8_t> GfxTextureChunkBody(std::uint32_t a_uWord, std::size_t a_uExtra, const std::string& a_sName)
{
    oCGfxChunkBuilder oOut;
    oOut.Struct(&a_uWord, 4, a_uExtra).String(a_sName).String("").Extension();
    return oOut.Bytes();
}
} // namespace

TEST(GfxTextureChunk, TheWordDefaultsVAddressingAndSetsMipmappingWhileReading)
{
    GfxStartedEngine oEngine;
    GfxTextureSetReadCallback(&GfxRecordingRead);
    struct SCase
    {
        std::uint32_t m_uWord;
        std::uint32_t m_uStored;
        std::int32_t m_iMipmapping, m_iAuto;
    };
    const SCase aCases[] = {
        {0x0102, 0x1102, 0, 0}, {0x2102, 0x2102, 0, 0}, {0x1104, 0x1104, 1, 1}, {0x11104, 0x1104, 1, 0}, {0x1107, 0x1107, 0, 0}};
    int iName = 0;
    for (const SCase& rCase : aCases)
    {
        const std::string sName = "t" + std::to_string(iName++);
        GfxReadStream oIn(GfxTextureChunkBody(rCase.m_uWord, 0, sName));
        GfxTexture* pTexture = GfxTextureStreamRead(oIn.Get());
        ASSERT_NE(nullptr, pTexture) << rCase.m_uWord;
        EXPECT_EQ(rCase.m_uStored, pTexture->m_uFilterAddressing) << rCase.m_uWord;
        EXPECT_EQ(rCase.m_iMipmapping, s_iGfxSeenMipmapping) << rCase.m_uWord;
        EXPECT_EQ(rCase.m_iAuto, s_iGfxSeenAuto) << rCase.m_uWord;
        EXPECT_EQ(0, GfxTextureGetMipmapping());
        EXPECT_EQ(0, GfxTextureGetAutoMipmapping());
    }
}

TEST(GfxTextureChunk, ALongerStructIsReadForItsFirstWordAndSkipped)
{
    GfxStartedEngine oEngine;
    GfxReadStream oIn(GfxTextureChunkBody(0x1106, 8, "longer"));
    GfxTexture* pTexture = GfxTextureStreamReadStruct(oIn.Get());
    ASSERT_NE(nullptr, pTexture);
    EXPECT_STREQ("longer", pTexture->m_acName);
    EXPECT_EQ(0x1106u, pTexture->m_uFilterAddressing);
    GfxTextureDestroy(pTexture);
}

TEST(GfxTextureChunk, WritesMatchTheirByteForm)
{
    GfxStartedEngine oEngine;
    GfxTexture* pTexture = GfxNamedTexture("abcd");
    pTexture->m_uFilterAddressing = 0x2103;
    EXPECT_EQ(52u + 8 + 4, GfxTextureStreamGetSize(pTexture));
    GfxWriteStream oOut;
    ASSERT_EQ(pTexture, GfxTextureStreamWrite(pTexture, oOut.Get()));
    std::vector<std::uint8_t> vExpected =
        GfxWords({6, 64, 0x1C020065, 1, 4, 0x1C020065, 0x12103, 2, 8, 0x1C020065, 0x64636261, 0, 2, 4, 0x1C020065, 0, 3, 0,
                  0x1C020065});
    EXPECT_EQ(vExpected, oOut.Take());
    GfxTextureDestroy(pTexture);
}

TEST(GfxTexDictionaryChunk, NativeDictionariesPassOnlyWithoutTextures)
{
    GfxStartedEngine oEngine;
    GfxTexDictionary* pDictionary = GfxTexDictionaryCreate();
    GfxWriteStream oOut;
    ASSERT_EQ(pDictionary, GfxTexDictionaryStreamWrite(pDictionary, oOut.Get()));
    const std::vector<std::uint8_t> vBytes = oOut.Take();
    EXPECT_EQ(GfxWords({0x16, 28, 0x1C020065, 1, 4, 0x1C020065, 0x40000, 3, 0, 0x1C020065}), vBytes);
    GfxReadStream oIn(vBytes);
    ASSERT_EQ(1, GfxStreamFindChunk(oIn.Get(), GfxChunkTexDictionary, nullptr, nullptr));
    GfxTexDictionary* pRead = GfxTexDictionaryStreamRead(oIn.Get());
    ASSERT_NE(nullptr, pRead);
    EXPECT_EQ(0, GfxTexDictionaryCountTextures(pRead));
    GfxTexDictionaryDestroy(pRead);

    GfxTexDictionaryAddTexture(pDictionary, GfxNamedTexture("one"));
    GfxWriteStream oOne;
    EXPECT_EQ(nullptr, GfxTexDictionaryStreamWrite(pDictionary, oOne.Get()));
    GfxTexDictionaryDestroy(pDictionary);
}

namespace
{
// A slot destructor of the texture, raster, image and dictionary registries,
// registered after the library's own: it acts once, on the object named, while
// that object is being destroyed (still in its dictionary, still naming its
// raster).
enum class EGfxDyingAct
{
    Nothing,
    DestroyAgain,
    ReleaseIt,
    DestroyTheDictionary,
    DestroyTheTexture,
    MoveToAnotherDictionary,
    AddATexture,
    MakeItCurrent,
    TakeOutTheNeighbour,
    DestroyTheNeighbour,
    RelinkTheNeighbour, // taken out and linked to the same dictionary again
    HoldInASlot,
    SetOnAMaterial,
    GiveItAnotherRaster, // the texture's raster replaced
    AllocatePixelsAgain,
    ReadItByName, // through the default find callback
};
enum class EGfxDyingObject
{
    Texture,
    ReleasedTexture, // its last reference dropped
    Raster,
    Image,
    Dictionary,
};
struct SGfxDying
{
    void* m_pTarget = nullptr;
    EGfxDyingAct m_eAct = EGfxDyingAct::Nothing;
    int m_iAnswer = -1; // the nested call's answer (1 for a non-null pointer)
    GfxTexture* m_pTexture = nullptr;
    GfxRaster* m_pRaster = nullptr;
    GfxImage* m_pImage = nullptr;
    GfxTexDictionary* m_pDictionary = nullptr;
    GfxTexDictionary* m_pOther = nullptr;
    GfxTexture* m_pLone = nullptr;
    GfxTexture* m_pNeighbour = nullptr; // in the dictionary, after the texture
    GfxTexture* m_pSlot = nullptr;       // a slot holding one reference
    GfxMaterial* m_pMaterial = nullptr;
    GfxRaster* m_pNewRaster = nullptr;
    GfxTexture* m_pRead = nullptr;          // what a read by the texture's name answered
    std::vector<const void*> m_vDestructed; // every slot destruction seen, in order
    bool m_bActed = false;
};
SGfxDying* s_pGfxDying = nullptr;

void* GfxDyingDestruct(void* a_pObject, std::int32_t, std::int32_t)
{
    SGfxDying* p = s_pGfxDying;
    if (!p)
        return a_pObject;
    p->m_vDestructed.push_back(a_pObject);
    if (a_pObject != p->m_pTarget || p->m_bActed)
        return a_pObject;
    p->m_bActed = true;
    using A = EGfxDyingAct;
    switch (p->m_eAct)
    {
    case A::Nothing:
        break;
    case A::DestroyAgain:
        if (a_pObject == p->m_pTexture)
            p->m_iAnswer = GfxTextureDestroy(p->m_pTexture);
        else if (a_pObject == p->m_pRaster)
            p->m_iAnswer = GfxRasterDestroy(p->m_pRaster);
        else if (a_pObject == p->m_pImage)
            p->m_iAnswer = GfxImageDestroy(p->m_pImage);
        else
            p->m_iAnswer = GfxTexDictionaryDestroy(p->m_pDictionary);
        break;
    case A::ReleaseIt:
        p->m_iAnswer = GfxTextureRelease(p->m_pTexture);
        break;
    case A::DestroyTheDictionary:
        p->m_iAnswer = GfxTexDictionaryDestroy(p->m_pDictionary);
        break;
    case A::DestroyTheTexture:
        p->m_iAnswer = GfxTextureDestroy(p->m_pTexture);
        break;
    case A::MoveToAnotherDictionary:
        p->m_iAnswer = GfxTexDictionaryAddTexture(p->m_pOther, p->m_pTexture) ? 1 : 0;
        break;
    case A::AddATexture:
        p->m_iAnswer = GfxTexDictionaryAddTexture(p->m_pDictionary, p->m_pLone) ? 1 : 0;
        break;
    case A::MakeItCurrent:
        p->m_iAnswer = GfxTexDictionarySetCurrent(p->m_pDictionary) ? 1 : 0;
        break;
    case A::TakeOutTheNeighbour:
        p->m_iAnswer = GfxTextureRemoveFromDictionary(p->m_pNeighbour) ? 1 : 0;
        break;
    case A::DestroyTheNeighbour:
        p->m_iAnswer = GfxTextureDestroy(p->m_pNeighbour);
        break;
    case A::RelinkTheNeighbour:
        GfxTextureRemoveFromDictionary(p->m_pNeighbour);
        p->m_iAnswer = GfxTexDictionaryAddTexture(p->m_pDictionary, p->m_pNeighbour) ? 1 : 0;
        break;
    case A::HoldInASlot:
        GfxTextureHold(p->m_pSlot, p->m_pTexture);
        p->m_iAnswer = p->m_pSlot == p->m_pTexture ? 1 : 0;
        break;
    case A::SetOnAMaterial:
        p->m_iAnswer = GfxMaterialSetTexture(p->m_pMaterial, p->m_pTexture) ? 1 : 0;
        break;
    case A::GiveItAnotherRaster:
        p->m_pNewRaster = GfxRasterCreate(2, 2, 0, GfxRasterTypeCamera);
        p->m_iAnswer = p->m_pNewRaster && GfxTextureSetRaster(p->m_pTexture, p->m_pNewRaster) ? 1 : 0;
        break;
    case A::AllocatePixelsAgain:
        p->m_iAnswer = GfxImageAllocatePixels(p->m_pImage) ? 1 : 0;
        break;
    case A::ReadItByName:
        p->m_pRead = GfxTextureRead(p->m_pTexture->m_acName, nullptr);
        p->m_iAnswer = p->m_pRead ? 1 : 0;
        break;
    }
    return a_pObject;
}

constexpr std::uint32_t DyingSlotId = 0xFA;
int GfxAttachDyingSlots()
{
    return GfxTextureRegisterExtension(4, DyingSlotId, nullptr, &GfxDyingDestruct, nullptr) >= 0 &&
           GfxRasterRegisterExtension(4, DyingSlotId, nullptr, &GfxDyingDestruct, nullptr) >= 0 &&
           GfxImageRegisterExtension(4, DyingSlotId, nullptr, &GfxDyingDestruct, nullptr) >= 0 &&
           GfxTexDictionaryRegisterExtension(4, DyingSlotId, nullptr, &GfxDyingDestruct, nullptr) >= 0;
}
} // namespace

// A slot destructor run while a texture, its raster, an image or a dictionary
// is being destroyed cannot destroy it a second time (0, nothing done), nor
// have the destruction under way free what another already freed: each object
// is destructed once, and what it was linked to is left sound. A texture
// linked to a dictionary while the dictionary's destructors run goes with it.
TEST(GfxTextureTeardown, SlotDestructorsThatChangeTheObjectBeingDestroyed)
{
    GfxStartedEngine oEngine(&GfxAttachDyingSlots);
    ASSERT_TRUE(oEngine.Started());
    using A = EGfxDyingAct;
    using O = EGfxDyingObject;
    struct SCase
    {
        const char* m_pszName;
        O m_eDestroyed; // what the test destroys: the texture, the image or the dictionary
        O m_eActs;      // whose destructor acts
        A m_eAct;
        int m_iAnswer;           // the nested call's answer (-1: none)
        bool m_bDictionaryGone;  // the dictionary went with the test's destruction
        std::int32_t m_iInOther; // the textures in the other dictionary after
    };
    const SCase aCases[] = {
        {"the texture's destructor does nothing", O::Texture, O::Texture, A::Nothing, -1, false, 0},
        {"the texture's destructor destroys it again", O::Texture, O::Texture, A::DestroyAgain, 0, false, 0},
        {"the texture's destructor releases it", O::Texture, O::Texture, A::ReleaseIt, 1, false, 0},
        {"the texture's destructor destroys its dictionary", O::Texture, O::Texture, A::DestroyTheDictionary,
         1, true, 0},
        {"its last reference dropped, the texture's destructor destroys its dictionary", O::ReleasedTexture,
         O::Texture, A::DestroyTheDictionary, 1, true, 0},
        {"the texture's destructor moves it to another dictionary", O::Texture, O::Texture,
         A::MoveToAnotherDictionary, 1, false, 0},
        {"its dictionary destroyed, the texture's destructor destroys the dictionary again", O::Dictionary,
         O::Texture, A::DestroyTheDictionary, 0, true, 0},
        {"its dictionary destroyed, the texture's destructor destroys it", O::Dictionary, O::Texture,
         A::DestroyTheTexture, 0, true, 0},
        {"the raster's destructor destroys its texture", O::Texture, O::Raster, A::DestroyTheTexture, 0,
         false, 0},
        {"the raster's destructor destroys it again", O::Texture, O::Raster, A::DestroyAgain, 0, false, 0},
        {"the raster's destructor destroys its texture's dictionary", O::Texture, O::Raster,
         A::DestroyTheDictionary, 1, true, 0},
        {"the image's destructor destroys it again", O::Image, O::Image, A::DestroyAgain, 0, false, 0},
        {"the image's destructor gives it pixels again", O::Image, O::Image, A::AllocatePixelsAgain, 1, false,
         0},
        {"the raster's destructor gives its texture another raster", O::Texture, O::Raster,
         A::GiveItAnotherRaster, 1, false, 0},
        {"the dictionary's destructor destroys it again", O::Dictionary, O::Dictionary, A::DestroyAgain, 0,
         true, 0},
        {"the dictionary's destructor adds a texture to it", O::Dictionary, O::Dictionary, A::AddATexture, 1,
         true, 0},
        {"the dictionary's destructor makes it current", O::Dictionary, O::Dictionary, A::MakeItCurrent, 1,
         true, 0},
        // The dictionary's release of its textures, as a texture's destructor changes the list.
        {"its dictionary destroyed, the texture's destructor takes the next texture out", O::Dictionary,
         O::Texture, A::TakeOutTheNeighbour, 1, true, 0},
        {"its dictionary destroyed, the texture's destructor destroys the next texture", O::Dictionary,
         O::Texture, A::DestroyTheNeighbour, 1, true, 0},
        {"its dictionary destroyed, the texture's destructor links the next texture again", O::Dictionary,
         O::Texture, A::RelinkTheNeighbour, 1, true, 0},
        {"its dictionary destroyed, the texture's destructor adds a texture to it", O::Dictionary, O::Texture,
         A::AddATexture, 1, true, 0},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_pszName);
        SGfxDying oDying;
        oDying.m_eAct = c.m_eAct;
        oDying.m_pRaster = GfxRasterCreate(4, 4, 0, GfxRasterTypeCamera);
        ASSERT_NE(nullptr, oDying.m_pRaster);
        oDying.m_pTexture = GfxTextureCreate(oDying.m_pRaster);
        oDying.m_pDictionary = GfxTexDictionaryCreate();
        oDying.m_pOther = GfxTexDictionaryCreate();
        oDying.m_pImage = GfxImageCreate(2, 2, 32);
        oDying.m_pLone = GfxTextureCreate(nullptr);
        GfxTexture* pNeighbour = GfxTextureCreate(nullptr);
        oDying.m_pNeighbour = pNeighbour;
        ASSERT_TRUE(oDying.m_pTexture && oDying.m_pDictionary && oDying.m_pOther && oDying.m_pImage &&
                    oDying.m_pLone && pNeighbour);
        ASSERT_NE(nullptr, GfxImageAllocatePixels(oDying.m_pImage));
        GfxTexDictionaryAddTexture(oDying.m_pDictionary, pNeighbour);
        GfxTexDictionaryAddTexture(oDying.m_pDictionary, oDying.m_pTexture);
        switch (c.m_eActs)
        {
        case O::Texture:
        case O::ReleasedTexture:
            oDying.m_pTarget = oDying.m_pTexture;
            break;
        case O::Raster:
            oDying.m_pTarget = oDying.m_pRaster;
            break;
        case O::Image:
            oDying.m_pTarget = oDying.m_pImage;
            break;
        case O::Dictionary:
            oDying.m_pTarget = oDying.m_pDictionary;
            break;
        }
        const void* const pTarget = oDying.m_pTarget;
        GfxTexDictionary* const pCurrent = GfxTexDictionaryGetCurrent();

        s_pGfxDying = &oDying;
        switch (c.m_eDestroyed)
        {
        case O::Texture:
            EXPECT_EQ(1, GfxTextureDestroy(oDying.m_pTexture));
            break;
        case O::ReleasedTexture:
            EXPECT_EQ(1, GfxTextureRelease(oDying.m_pTexture));
            break;
        case O::Image:
            EXPECT_EQ(1, GfxImageDestroy(oDying.m_pImage));
            break;
        case O::Dictionary:
            EXPECT_EQ(1, GfxTexDictionaryDestroy(oDying.m_pDictionary));
            break;
        case O::Raster:
            break;
        }
        EXPECT_TRUE(oDying.m_bActed);
        EXPECT_EQ(c.m_iAnswer, oDying.m_iAnswer);
        const auto Destructed = [&oDying](const void* a_p)
        { return std::count(oDying.m_vDestructed.begin(), oDying.m_vDestructed.end(), a_p); };
        EXPECT_EQ(1, Destructed(pTarget));
        // One made current while it was destroyed is no longer current.
        EXPECT_EQ(c.m_eAct == A::MakeItCurrent ? nullptr : pCurrent, GfxTexDictionaryGetCurrent());
        EXPECT_EQ(c.m_iInOther, GfxTexDictionaryCountTextures(oDying.m_pOther));
        if (c.m_eAct == A::AddATexture)
            EXPECT_EQ(1, Destructed(oDying.m_pLone)); // it went with the dictionary
        if (c.m_eAct == A::GiveItAnotherRaster)
            EXPECT_EQ(1, Destructed(oDying.m_pNewRaster)); // it went with the texture
        // What is left is destroyed once each, nothing freed before.
        if (!c.m_bDictionaryGone)
        {
            EXPECT_EQ(c.m_eDestroyed == O::Image ? 2 : 1,
                      GfxTexDictionaryCountTextures(oDying.m_pDictionary));
            EXPECT_EQ(1, GfxTexDictionaryDestroy(oDying.m_pDictionary));
        }
        if (c.m_eAct != A::AddATexture)
            EXPECT_EQ(1, GfxTextureDestroy(oDying.m_pLone));
        if (c.m_eAct == A::TakeOutTheNeighbour)
            EXPECT_EQ(1, GfxTextureDestroy(pNeighbour)); // it left the dictionary alive
        if (c.m_eDestroyed != O::Image)
            EXPECT_EQ(1, GfxImageDestroy(oDying.m_pImage));
        EXPECT_EQ(1, GfxTexDictionaryDestroy(oDying.m_pOther));
        s_pGfxDying = nullptr;
        for (const void* pObject :
             {static_cast<const void*>(oDying.m_pTexture), static_cast<const void*>(oDying.m_pRaster),
              static_cast<const void*>(pNeighbour), static_cast<const void*>(oDying.m_pDictionary),
              static_cast<const void*>(oDying.m_pImage)})
            EXPECT_EQ(1, Destructed(pObject));
        GfxTakeError();
    }
}

namespace
{
// An extension whose constructor fails when asked, and which counts its
// destructions.
bool s_bGfxKindConstructFails = false;
int s_iGfxKindDestructs = 0;
void* GfxKindConstruct(void* a_pObject, std::int32_t, std::int32_t)
{
    return s_bGfxKindConstructFails ? nullptr : a_pObject;
}
void* GfxKindDestruct(void* a_pObject, std::int32_t, std::int32_t)
{
    ++s_iGfxKindDestructs;
    return a_pObject;
}
int GfxAttachKindSlots()
{
    return GfxRasterRegisterExtension(4, 0xFC, &GfxKindConstruct, &GfxKindDestruct, nullptr) >= 0
                   && GfxImageRegisterExtension(4, 0xFC, &GfxKindConstruct, &GfxKindDestruct, nullptr) >= 0
                   && GfxTextureRegisterExtension(4, 0xFC, &GfxKindConstruct, &GfxKindDestruct, nullptr) >= 0
                   && GfxTexDictionaryRegisterExtension(4, 0xFC, &GfxKindConstruct, &GfxKindDestruct, nullptr) >= 0
               ? 1
               : 0;
}
} // namespace

// A raster, image, texture or dictionary whose extension's constructor
// fails is not made (its slots undone): the create answers null, and no slot
// is torn down again later.
TEST(GfxTextureKinds, AFailingExtensionConstructorMakesNone)
{
    GfxStartedEngine oEngine(&GfxAttachKindSlots);
    ASSERT_TRUE(oEngine.Started());
    struct SCase
    {
        const char* m_pszName;
        void* (*m_pfnCreate)();
        void (*m_pfnDestroy)(void*);
    };
    const SCase aCases[] = {
        {"raster", []() -> void* { return GfxRasterCreate(4, 4, 0, GfxRasterTypeCamera); },
         [](void* a_p) { GfxRasterDestroy(static_cast<GfxRaster*>(a_p)); }},
        {"image", []() -> void* { return GfxImageCreate(4, 4, 32); },
         [](void* a_p) { GfxImageDestroy(static_cast<GfxImage*>(a_p)); }},
        {"texture", []() -> void* { return GfxTextureCreate(nullptr); },
         [](void* a_p) { GfxTextureDestroy(static_cast<GfxTexture*>(a_p)); }},
        {"dictionary", []() -> void* { return GfxTexDictionaryCreate(); },
         [](void* a_p) { GfxTexDictionaryDestroy(static_cast<GfxTexDictionary*>(a_p)); }},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_pszName);
        s_iGfxKindDestructs = 0;
        s_bGfxKindConstructFails = true;
        EXPECT_EQ(nullptr, c.m_pfnCreate());
        s_bGfxKindConstructFails = false;
        EXPECT_EQ(0, s_iGfxKindDestructs);
        void* pMade = c.m_pfnCreate();
        ASSERT_NE(nullptr, pMade);
        c.m_pfnDestroy(pMade);
        EXPECT_EQ(1, s_iGfxKindDestructs);
    }
}

namespace
{
int GfxAttachWorldAndDyingSlots()
{
    return GfxWorldLibraryAttach() && GfxAttachDyingSlots();
}
} // namespace

// A texture being destroyed is freed by that destruction: a destructor of its
// slots or of its raster's that stores it in a slot or on a material is
// refused, and the slot or the material keeps the texture it held.
TEST(GfxTextureTeardown, ADyingTextureIsNeitherHeldNorSetOnAMaterial)
{
    GfxStartedEngine oEngine(&GfxAttachWorldAndDyingSlots);
    ASSERT_TRUE(oEngine.Started());
    using A = EGfxDyingAct;
    using O = EGfxDyingObject;
    struct SCase
    {
        const char* m_pszName;
        O m_eDestroyed;
        O m_eActs;
        A m_eAct;
    };
    const SCase aCases[] = {
        {"the texture's destructor holds it in a slot", O::Texture, O::Texture, A::HoldInASlot},
        {"the raster's destructor holds its texture in a slot", O::Texture, O::Raster, A::HoldInASlot},
        {"its last reference dropped, the texture's destructor holds it in a slot", O::ReleasedTexture,
         O::Texture, A::HoldInASlot},
        {"the texture's destructor sets it on a material", O::Texture, O::Texture, A::SetOnAMaterial},
        {"the raster's destructor sets its texture on a material", O::Texture, O::Raster, A::SetOnAMaterial},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_pszName);
        SGfxDying oDying;
        oDying.m_eAct = c.m_eAct;
        oDying.m_pRaster = GfxRasterCreate(4, 4, 0, GfxRasterTypeCamera);
        ASSERT_NE(nullptr, oDying.m_pRaster);
        oDying.m_pTexture = GfxTextureCreate(oDying.m_pRaster);
        GfxTexture* pHeld = GfxTextureCreate(nullptr);
        oDying.m_pMaterial = GfxMaterialCreate();
        ASSERT_TRUE(oDying.m_pTexture && pHeld && oDying.m_pMaterial);
        GfxTextureHold(oDying.m_pSlot, pHeld);
        ASSERT_EQ(oDying.m_pMaterial, GfxMaterialSetTexture(oDying.m_pMaterial, pHeld));
        ASSERT_EQ(3, pHeld->m_iRefCount);
        oDying.m_pTarget = c.m_eActs == O::Raster ? static_cast<void*>(oDying.m_pRaster) : oDying.m_pTexture;
        const void* const pTexture = oDying.m_pTexture;

        s_pGfxDying = &oDying;
        if (c.m_eDestroyed == O::ReleasedTexture)
            EXPECT_EQ(1, GfxTextureRelease(oDying.m_pTexture));
        else
            EXPECT_EQ(1, GfxTextureDestroy(oDying.m_pTexture));
        EXPECT_TRUE(oDying.m_bActed);
        EXPECT_EQ(0, oDying.m_iAnswer);
        EXPECT_EQ(pHeld, oDying.m_pSlot);
        EXPECT_EQ(pHeld, oDying.m_pMaterial->m_pTexture);
        EXPECT_EQ(3, pHeld->m_iRefCount);
        // Each holder lets go of what it holds, once.
        EXPECT_EQ(1, GfxMaterialDestroy(oDying.m_pMaterial));
        GfxTextureHold(oDying.m_pSlot, nullptr);
        EXPECT_EQ(1, pHeld->m_iRefCount);
        EXPECT_EQ(1, GfxTextureDestroy(pHeld));
        s_pGfxDying = nullptr;
        EXPECT_EQ(1, std::count(oDying.m_vDestructed.begin(), oDying.m_vDestructed.end(), pTexture));
        GfxTakeError();
    }
}

// A read by name, from a destructor of a texture being destroyed or of its
// raster's, finds that texture in its dictionary: it is refused (null, no
// reference taken), and the destruction frees the texture once.
TEST(GfxTextureTeardown, ADyingTextureIsNotGivenToAReader)
{
    GfxStartedEngine oEngine(&GfxAttachDyingSlots);
    ASSERT_TRUE(oEngine.Started());
    using O = EGfxDyingObject;
    struct SCase
    {
        const char* m_pszName;
        O m_eDestroyed;
        O m_eActs;
        bool m_bOwnFind; // a find callback that keeps its own record of the texture
        bool m_bOwnRead; // no find; a read callback that gives the texture
    };
    const SCase aCases[] = {
        {"the texture's destructor reads it", O::Texture, O::Texture, false, false},
        {"its last reference dropped, the texture's destructor reads it", O::ReleasedTexture, O::Texture,
         false, false},
        {"the texture's destructor reads it through its own find", O::Texture, O::Texture, true, false},
        // Out of its dictionary by then: only a find of its own gives it.
        {"the raster's destructor reads its texture through its own find", O::Texture, O::Raster, true, false},
        // Not found, it is what the read callback gives: the current dictionary does not take it.
        {"the texture's destructor reads it through its own read", O::Texture, O::Texture, false, true},
        {"the raster's destructor reads its texture through its own read", O::Texture, O::Raster, false, true},
    };
    const GfxTextureFindFn pfnDefaultFind = GfxTextureGetFindCallback();
    const GfxTextureReadFn pfnDefaultRead = GfxTextureGetReadCallback();
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_pszName);
        SGfxDying oDying;
        oDying.m_eAct = EGfxDyingAct::ReadItByName;
        oDying.m_pRaster = GfxRasterCreate(4, 4, 0, GfxRasterTypeCamera);
        ASSERT_NE(nullptr, oDying.m_pRaster);
        oDying.m_pTexture = GfxTextureCreate(oDying.m_pRaster);
        oDying.m_pDictionary = GfxTexDictionaryCreate();
        ASSERT_TRUE(oDying.m_pTexture && oDying.m_pDictionary);
        GfxTextureSetName(oDying.m_pTexture, "dying");
        GfxTexDictionaryAddTexture(oDying.m_pDictionary, oDying.m_pTexture);
        GfxTexDictionary* const pCurrent = GfxTexDictionaryGetCurrent();
        GfxTexDictionarySetCurrent(oDying.m_pDictionary);
        ASSERT_EQ(oDying.m_pTexture, GfxTextureFindDefault("dying"));
        oDying.m_pTarget = c.m_eActs == O::Raster ? static_cast<void*>(oDying.m_pRaster) : oDying.m_pTexture;
        const void* const pTexture = oDying.m_pTexture;
        if (c.m_bOwnFind)
            GfxTextureSetFindCallback([](const char*)
                                      { return s_pGfxDying ? s_pGfxDying->m_pTexture : nullptr; });
        if (c.m_bOwnRead)
        {
            GfxTextureSetFindCallback([](const char*) -> GfxTexture* { return nullptr; });
            GfxTextureSetReadCallback([](const char*, const char*)
                                      { return s_pGfxDying ? s_pGfxDying->m_pTexture : nullptr; });
        }

        s_pGfxDying = &oDying;
        if (c.m_eDestroyed == O::ReleasedTexture)
            EXPECT_EQ(1, GfxTextureRelease(oDying.m_pTexture));
        else
            EXPECT_EQ(1, GfxTextureDestroy(oDying.m_pTexture));
        GfxTextureSetFindCallback(pfnDefaultFind);
        GfxTextureSetReadCallback(pfnDefaultRead);
        EXPECT_TRUE(oDying.m_bActed);
        EXPECT_EQ(nullptr, oDying.m_pRead);
        EXPECT_EQ(E_GFX_RANGE, GfxTakeError().m_uCode);
        EXPECT_EQ(0, GfxTexDictionaryCountTextures(oDying.m_pDictionary));
        GfxTexDictionarySetCurrent(pCurrent);
        EXPECT_EQ(1, GfxTexDictionaryDestroy(oDying.m_pDictionary));
        s_pGfxDying = nullptr;
        EXPECT_EQ(1, std::count(oDying.m_vDestructed.begin(), oDying.m_vDestructed.end(), pTexture));
        GfxTakeError();
    }
}

namespace
{
// Two stream entries of the texture registry, each with a word of its own in
// the texture's extension chunk. The first one's read or write callback acts
// once on the texture it is handed; each counts its calls.
enum class EGfxChunkAct
{
    Nothing,
    Destroy,
    DestroyAndRebuild, // destroyed, and a texture made in its storage
    TakeOut,           // out of its dictionary
    AddATexture,       // a new texture in the current dictionary
    DestroyTheCurrent, // the current dictionary destroyed
    TakeOutTheNext,    // the texture after it (in the walk) out of its dictionary
    DestroyTheNext,
    DestroyTheOther,           // the hook's other dictionary destroyed
    DestroyTheOtherAndRebuild, // that, and a dictionary made in its storage
};
struct SGfxChunkHook
{
    EGfxChunkAct m_eAct = EGfxChunkAct::Nothing;
    int m_aiCalls[2] = {0, 0};
    GfxTexture* m_pActedOn = nullptr;
    GfxTexture* m_pMade = nullptr; // the rebuilt or the added texture
    GfxTexture* m_pNext = nullptr;
    bool m_bActed = false;
    bool m_bOnSize = false; // the size callback acts, not the read or write
    GfxTexDictionary* m_pOther = nullptr;
    GfxTexDictionary* m_pOtherMade = nullptr;
};
SGfxChunkHook* s_pGfxChunkHook = nullptr;
constexpr std::uint32_t GfxChunkHookId = 0xF6;

void GfxChunkHookAct(void* a_pObject)
{
    SGfxChunkHook* p = s_pGfxChunkHook;
    if (!p || p->m_bActed)
        return;
    p->m_bActed = true;
    auto* pTexture = static_cast<GfxTexture*>(a_pObject);
    p->m_pActedOn = pTexture;
    switch (p->m_eAct)
    {
    case EGfxChunkAct::Nothing:
        break;
    case EGfxChunkAct::Destroy:
        GfxTextureDestroy(pTexture);
        break;
    case EGfxChunkAct::DestroyAndRebuild:
    {
        // Its raster goes after it, so that the texture's block is the one kept.
        GfxRaster* pRaster = pTexture->m_pRaster;
        pTexture->m_pRaster = nullptr;
        SGfxReusedMemory::s_bKeepFreed = true;
        GfxTextureDestroy(pTexture);
        SGfxReusedMemory::s_bKeepFreed = false;
        p->m_pMade = GfxTextureCreate(nullptr);
        if (pRaster)
            GfxRasterDestroy(pRaster);
        break;
    }
    case EGfxChunkAct::TakeOut:
        GfxTextureRemoveFromDictionary(pTexture);
        break;
    case EGfxChunkAct::AddATexture:
        p->m_pMade = GfxTexDictionaryAddToCurrent(GfxTextureCreate(nullptr));
        break;
    case EGfxChunkAct::DestroyTheCurrent:
        GfxTexDictionaryDestroy(GfxTexDictionaryGetCurrent());
        break;
    case EGfxChunkAct::TakeOutTheNext:
        GfxTextureRemoveFromDictionary(p->m_pNext);
        break;
    case EGfxChunkAct::DestroyTheNext:
        GfxTextureDestroy(p->m_pNext);
        break;
    case EGfxChunkAct::DestroyTheOther:
        GfxTexDictionaryDestroy(p->m_pOther);
        break;
    case EGfxChunkAct::DestroyTheOtherAndRebuild:
        SGfxReusedMemory::s_bKeepFreed = true;
        GfxTexDictionaryDestroy(p->m_pOther);
        SGfxReusedMemory::s_bKeepFreed = false;
        p->m_pOtherMade = GfxTexDictionaryCreate();
        break;
    }
}

template <int Entry>
GfxStream* GfxChunkHookRead(GfxStream* a_pStream, std::int32_t, void* a_pObject, std::int32_t, std::int32_t)
{
    std::uint32_t uWord = 0;
    if (GfxStreamRead(a_pStream, &uWord, 4) != 4)
        return nullptr;
    if (s_pGfxChunkHook)
        ++s_pGfxChunkHook->m_aiCalls[Entry];
    if (Entry == 0)
        GfxChunkHookAct(a_pObject);
    return a_pStream;
}

template <int Entry>
GfxStream* GfxChunkHookWrite(GfxStream* a_pStream, std::int32_t, void* a_pObject, std::int32_t, std::int32_t)
{
    if (s_pGfxChunkHook)
        ++s_pGfxChunkHook->m_aiCalls[Entry];
    if (Entry == 0 && (!s_pGfxChunkHook || !s_pGfxChunkHook->m_bOnSize))
        GfxChunkHookAct(a_pObject);
    const std::uint32_t uWord = 0xC0DE0000u + Entry;
    return GfxStreamWrite(a_pStream, &uWord, 4);
}

template <int Entry>
std::int32_t GfxChunkHookSize(const void* a_pObject, std::int32_t, std::int32_t)
{
    if (Entry == 0 && s_pGfxChunkHook && s_pGfxChunkHook->m_bOnSize)
        GfxChunkHookAct(const_cast<void*>(a_pObject));
    return 4;
}

int GfxAttachChunkHooks()
{
    for (std::uint32_t i = 0; i < 2; ++i)
        if (GfxTextureRegisterExtension(4, GfxChunkHookId + i, nullptr, nullptr, nullptr) < 0)
            return 0;
    return GfxTextureSetExtensionStreamCallbacks(GfxChunkHookId, &GfxChunkHookRead<0>, &GfxChunkHookWrite<0>,
                                                 &GfxChunkHookSize<0>) >= 0
                   && GfxTextureSetExtensionStreamCallbacks(GfxChunkHookId + 1, &GfxChunkHookRead<1>,
                                                            &GfxChunkHookWrite<1>, &GfxChunkHookSize<1>) >= 0
               ? 1
               : 0;
}

GfxTexture* GfxChunkHookReadCallback(const char* a_pName, const char*)
{
    return GfxNamedTexture(a_pName);
}
} // namespace

// A read or write callback of a texture's extension chunk that destroys the
// texture ends the read or the write: it answers null, the later entries are
// not called, and nothing of the texture is touched after (a texture made in
// its storage is left as it was made). One that takes the texture out of its
// dictionary or adds another texture lets the read or write go on.
TEST(GfxTextureChunk, ACallbackThatDestroysTheTextureEndsItsChunk)
{
    GfxStartedEngine oEngine(&GfxAttachChunkHooks);
    ASSERT_TRUE(oEngine.Started());
    GfxPixelMemory oPixels;
    GfxTextureSetReadCallback(&GfxChunkHookReadCallback);
    GfxTexture* pSource = GfxNamedTexture("hooked");
    ASSERT_NE(nullptr, pSource);
    std::vector<std::uint8_t> vChunk, vImages;
    int iImageTextures = 0;
    {
        GfxWriteStream oOut;
        ASSERT_EQ(pSource, GfxTextureStreamWrite(pSource, oOut.Get()));
        vChunk = oOut.Take();
    }
    {
        GfxTexDictionary* pDictionary = GfxReadImageDictionary(oGfxSampleTextures());
        ASSERT_NE(nullptr, pDictionary);
        iImageTextures = GfxTexDictionaryCountTextures(pDictionary);
        ASSERT_LE(1, iImageTextures);
        GfxWriteStream oOut;
        ASSERT_EQ(pDictionary, GfxTexDictionaryStreamWriteImages(pDictionary, oOut.Get()));
        vImages = oOut.Take();
        GfxTexDictionaryDestroy(pDictionary);
    }
    struct SReader
    {
        const char* m_pName;
        bool (*m_pfnRun)(const std::vector<std::uint8_t>& a_vBytes, GfxTexture* a_pSource); // true: answered
        const std::vector<std::uint8_t>* m_pBytes;
        int m_iTextures; // the textures read or written
        bool m_bRead;
    };
    const SReader aReaders[] = {
        {"the texture chunk's read",
         [](const std::vector<std::uint8_t>& a_vBytes, GfxTexture*)
         {
             GfxReadStream oIn(a_vBytes);
             if (!GfxStreamFindChunk(oIn.Get(), GfxChunkTexture, nullptr, nullptr))
                 return false;
             GfxTexture* pRead = GfxTextureStreamRead(oIn.Get());
             if (pRead)
                 GfxTextureDestroy(pRead);
             return pRead != nullptr;
         },
         &vChunk, 1, true},
        {"the image form's read",
         [](const std::vector<std::uint8_t>& a_vBytes, GfxTexture*)
         {
             GfxTexDictionary* pRead = GfxReadImageDictionary(a_vBytes);
             if (pRead)
                 GfxTexDictionaryDestroy(pRead);
             return pRead != nullptr;
         },
         &vImages, iImageTextures, true},
        {"the texture chunk's write",
         [](const std::vector<std::uint8_t>&, GfxTexture* a_pSource)
         {
             GfxWriteStream oOut;
             return GfxTextureStreamWrite(a_pSource, oOut.Get()) != nullptr;
         },
         nullptr, 1, false},
    };
    struct SCase
    {
        const char* m_pName;
        EGfxChunkAct m_eAct;
        bool m_bEnds;
    };
    const SCase aCases[] = {
        {"does nothing", EGfxChunkAct::Nothing, false},
        {"destroys the texture", EGfxChunkAct::Destroy, true},
        {"destroys the texture and makes one in its storage", EGfxChunkAct::DestroyAndRebuild, true},
        {"takes the texture out of its dictionary", EGfxChunkAct::TakeOut, false},
        {"adds a texture to the current dictionary", EGfxChunkAct::AddATexture, false},
        // Last: the chunk's read has its texture in the default dictionary, which
        // goes with it; the image form's dictionary is the one being read. The
        // write's texture is in none.
        {"destroys the current dictionary", EGfxChunkAct::DestroyTheCurrent, true},
    };
    for (const SReader& r : aReaders)
        for (const SCase& c : aCases)
        {
            SCOPED_TRACE(std::string(r.m_pName) + ": the callback " + c.m_pName);
            const SGfxReusedMemory oMemory;
            // The write's texture is made for each case (and given to a destroying callback).
            GfxTexture* pWritten = r.m_pBytes ? nullptr : GfxNamedTexture("written");
            SGfxChunkHook oHook;
            oHook.m_eAct = c.m_eAct;
            s_pGfxChunkHook = &oHook;
            const bool bAnswered = r.m_pfnRun(r.m_pBytes ? *r.m_pBytes : vChunk, pWritten);
            s_pGfxChunkHook = nullptr;
            const bool bEnds = c.m_bEnds && (r.m_bRead || c.m_eAct != EGfxChunkAct::DestroyTheCurrent);
            EXPECT_TRUE(oHook.m_bActed);
            EXPECT_EQ(!bEnds, bAnswered);
            // The first texture's first entry acts: an ending read reads no further
            // (the image form's texture that outlived its dictionary read on).
            const bool bTextureGoesOn = c.m_eAct == EGfxChunkAct::DestroyTheCurrent && r.m_pBytes == &vImages;
            EXPECT_EQ(bEnds ? 1 : r.m_iTextures, oHook.m_aiCalls[0]);
            EXPECT_EQ(bTextureGoesOn ? 1 : bEnds ? 0 : r.m_iTextures, oHook.m_aiCalls[1]);
            if (c.m_eAct == EGfxChunkAct::DestroyAndRebuild)
            {
                // Made in the destroyed one's storage, and left as it was made.
                ASSERT_EQ(static_cast<void*>(oHook.m_pActedOn), static_cast<void*>(oHook.m_pMade));
                EXPECT_EQ(1, oHook.m_pMade->m_iRefCount);
                EXPECT_EQ(nullptr, oHook.m_pMade->m_pDictionary);
                EXPECT_EQ(0, oHook.m_pMade->m_uPrivateFlags);
            }
            if (c.m_eAct == EGfxChunkAct::AddATexture && r.m_pBytes == &vImages)
                oHook.m_pMade = nullptr; // added to the dictionary being read, it went with it
            if (oHook.m_pMade)
                EXPECT_EQ(1, GfxTextureDestroy(oHook.m_pMade));
            if (pWritten && !bEnds)
                EXPECT_EQ(1, GfxTextureDestroy(pWritten));
            GfxTakeError();
        }
    GfxTextureDestroy(pSource);
}

namespace
{
// A texture slot's constructor that destroys the texture it is handed, once,
// and then, when asked, makes another in its storage.
enum class EGfxMakingAct
{
    Nothing,
    Destroy,
    DestroyAndRebuild,
};
EGfxMakingAct s_eGfxMakingAct = EGfxMakingAct::Nothing;
GfxTexture* s_pGfxMakingRebuilt = nullptr;
void* s_pGfxMakingDestroyed = nullptr;
void* GfxMakingConstruct(void* a_pObject, std::int32_t, std::int32_t)
{
    const EGfxMakingAct eAct = s_eGfxMakingAct;
    s_eGfxMakingAct = EGfxMakingAct::Nothing;
    if (eAct == EGfxMakingAct::Nothing)
        return a_pObject;
    s_pGfxMakingDestroyed = a_pObject;
    SGfxReusedMemory::s_bKeepFreed = true;
    GfxTextureDestroy(static_cast<GfxTexture*>(a_pObject));
    SGfxReusedMemory::s_bKeepFreed = false;
    if (eAct == EGfxMakingAct::DestroyAndRebuild)
        s_pGfxMakingRebuilt = GfxTextureCreate(nullptr);
    return a_pObject;
}
int GfxAttachMakingSlot()
{
    return GfxTextureRegisterExtension(4, 0xF8, &GfxMakingConstruct, nullptr, nullptr) >= 0 ? 1 : 0;
}
} // namespace

// A texture slot's constructor that destroys the texture being made ends the
// making: null, and the texture is not freed again (nor one made in its
// storage meanwhile, which is left as it was made).
TEST(GfxTextureKinds, AConstructorThatDestroysTheTextureMakesNone)
{
    GfxStartedEngine oEngine(&GfxAttachMakingSlot);
    ASSERT_TRUE(oEngine.Started());
    for (const EGfxMakingAct eAct : {EGfxMakingAct::Destroy, EGfxMakingAct::DestroyAndRebuild})
    {
        SCOPED_TRACE(eAct == EGfxMakingAct::Destroy ? "destroyed" : "destroyed and made again in its storage");
        const SGfxReusedMemory oMemory;
        s_pGfxMakingRebuilt = nullptr;
        s_pGfxMakingDestroyed = nullptr;
        s_eGfxMakingAct = eAct;
        EXPECT_EQ(nullptr, GfxTextureCreate(nullptr));
        EXPECT_NE(nullptr, s_pGfxMakingDestroyed);
        if (eAct == EGfxMakingAct::DestroyAndRebuild)
        {
            ASSERT_EQ(s_pGfxMakingDestroyed, static_cast<void*>(s_pGfxMakingRebuilt));
            EXPECT_EQ(1, s_pGfxMakingRebuilt->m_iRefCount);
            EXPECT_EQ(0u, s_pGfxMakingRebuilt->m_uPrivateFlags);
            EXPECT_EQ(1, GfxTextureDestroy(s_pGfxMakingRebuilt));
        }
    }
    s_eGfxMakingAct = EGfxMakingAct::Nothing;
}

// The image form's write walks the dictionary's textures oldest first while
// their write callbacks run. One that takes its texture or the next out, or
// destroys the next, lets the write go on over those still there; one that
// destroys its texture (also one made in its storage) ends the write at that
// texture with null (a texture the count promised was not written); one that adds a texture goes on (it waits); one that destroys the
// dictionary ends it with null.
TEST(GfxTexDictionary, TheImageWriteWalksTexturesTheirCallbacksChange)
{
    GfxStartedEngine oEngine(&GfxAttachChunkHooks);
    ASSERT_TRUE(oEngine.Started());
    GfxPixelMemory oPixels;
    using A = EGfxChunkAct;
    struct SCase
    {
        const char* m_pName;
        A m_eAct;
        int m_iWritten;    // first-entry write calls
        bool m_bAnswered;  // the dictionary answered
        bool m_bFirstGone; // the first texture destroyed
        bool m_bNextGone;
    };
    const SCase aCases[] = {
        {"does nothing", A::Nothing, 2, true, false, false},
        {"takes its texture out", A::TakeOut, 2, true, false, false},
        {"takes the next texture out", A::TakeOutTheNext, 1, false, false, false},
        {"destroys the next texture", A::DestroyTheNext, 1, false, false, true},
        {"destroys its texture", A::Destroy, 1, false, true, false},
        {"destroys its texture and makes one in its storage", A::DestroyAndRebuild, 1, false, true, false},
        {"adds a texture", A::AddATexture, 2, true, false, false},
        {"destroys the dictionary", A::DestroyTheCurrent, 1, false, true, true},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        const SGfxReusedMemory oMemory;
        GfxTexDictionary* pDictionary = GfxTexDictionaryCreate();
        GfxTexture* pFirst = GfxTextureCreate(GfxRasterCreate(4, 4, 32, GfxRasterTypeTexture | 0x500));
        GfxTexture* pNext = GfxTextureCreate(GfxRasterCreate(4, 4, 32, GfxRasterTypeTexture | 0x500));
        ASSERT_TRUE(pDictionary && pFirst && pNext && pFirst->m_pRaster && pNext->m_pRaster);
        GfxTexDictionaryAddTexture(pDictionary, pFirst); // the oldest
        GfxTexDictionaryAddTexture(pDictionary, pNext);
        GfxTexDictionary* const pCurrent = GfxTexDictionaryGetCurrent();
        GfxTexDictionarySetCurrent(pDictionary);
        SGfxChunkHook oHook;
        oHook.m_eAct = c.m_eAct;
        oHook.m_pNext = pNext;
        s_pGfxChunkHook = &oHook;
        GfxWriteStream oOut;
        const bool bAnswered = GfxTexDictionaryStreamWriteImages(pDictionary, oOut.Get()) != nullptr;
        s_pGfxChunkHook = nullptr;
        GfxTexDictionarySetCurrent(pCurrent);
        EXPECT_EQ(c.m_bAnswered, bAnswered);
        // Fewer textures written than the count promised is a failed write.
        const bool bShort = c.m_eAct == A::TakeOutTheNext || c.m_eAct == A::DestroyTheNext;
        if (bShort)
            EXPECT_EQ(E_GFX_WRITE, GfxTakeError().m_uCode);
        EXPECT_EQ(pFirst, oHook.m_pActedOn);
        EXPECT_EQ(c.m_iWritten, oHook.m_aiCalls[0]);
        if (c.m_eAct == A::DestroyAndRebuild)
        {
            ASSERT_EQ(static_cast<void*>(pFirst), static_cast<void*>(oHook.m_pMade));
            EXPECT_EQ(nullptr, oHook.m_pMade->m_pDictionary);
            EXPECT_EQ(1, GfxTextureDestroy(oHook.m_pMade));
        }
        // What is left is destroyed once each.
        if (c.m_eAct == A::AddATexture && !c.m_bAnswered)
            oHook.m_pMade = nullptr;
        if (c.m_eAct == A::AddATexture)
            GfxTextureRemoveFromDictionary(oHook.m_pMade);
        if (c.m_eAct == A::AddATexture)
            EXPECT_EQ(1, GfxTextureDestroy(oHook.m_pMade));
        if (!c.m_bFirstGone)
            EXPECT_EQ(1, GfxTextureDestroy(pFirst));
        if (!c.m_bNextGone)
            EXPECT_EQ(1, GfxTextureDestroy(pNext));
        if (c.m_eAct != A::DestroyTheCurrent)
            EXPECT_EQ(1, GfxTexDictionaryDestroy(pDictionary));
        GfxTakeError();
    }
}

// A size callback of a texture's extension chunk that destroys what it sizes
// (the texture, or the dictionary holding it) leaves the write no size: it
// answers null and writes nothing. One that takes its texture out of the
// dictionary lets the write go on, as one that adds a texture to the
// texture's write.
TEST(GfxTextureChunk, ASizeCallbackThatEndsTheTextureEndsTheWrite)
{
    GfxStartedEngine oEngine(&GfxAttachChunkHooks);
    ASSERT_TRUE(oEngine.Started());
    GfxPixelMemory oPixels;
    using A = EGfxChunkAct;
    const A aActs[] = {A::Nothing, A::TakeOut, A::AddATexture, A::Destroy, A::DestroyAndRebuild, A::DestroyTheCurrent};
    for (const bool bDictionary : {false, true})
        for (const A eAct : aActs)
        {
            SCOPED_TRACE(std::string(bDictionary ? "image dictionary write, act " : "texture write, act ")
                         + std::to_string(int(eAct)));
            const SGfxReusedMemory oMemory;
            GfxTexDictionary* pDictionary = GfxTexDictionaryCreate();
            GfxTexture* apTextures[2] = {GfxTextureCreate(GfxRasterCreate(4, 4, 32, GfxRasterTypeTexture | 0x500)),
                                         GfxTextureCreate(GfxRasterCreate(4, 4, 32, GfxRasterTypeTexture | 0x500))};
            ASSERT_TRUE(pDictionary && apTextures[0] && apTextures[1]);
            for (GfxTexture* pTexture : apTextures)
                GfxTexDictionaryAddTexture(pDictionary, pTexture);
            GfxTexDictionary* const pCurrent = GfxTexDictionaryGetCurrent();
            GfxTexDictionarySetCurrent(pDictionary);
            SGfxChunkHook oHook;
            oHook.m_eAct = eAct;
            oHook.m_bOnSize = true;
            s_pGfxChunkHook = &oHook;
            GfxWriteStream oOut;
            const bool bAnswered = bDictionary ? GfxTexDictionaryStreamWriteImages(pDictionary, oOut.Get()) != nullptr
                                               : GfxTextureStreamWrite(apTextures[0], oOut.Get()) != nullptr;
            s_pGfxChunkHook = nullptr;
            GfxTexDictionarySetCurrent(pCurrent);
            const bool bEnds = eAct == A::Destroy || eAct == A::DestroyAndRebuild || eAct == A::DestroyTheCurrent;
            // The dictionary's write meets the added texture, one without a
            // raster, after its size and count: it fails to be written. One
            // taken out after the count leaves the chunk short of it: a failed
            // write too.
            const bool bShort = bDictionary && eAct == A::TakeOut;
            EXPECT_EQ(!bEnds && !(bDictionary && eAct == A::AddATexture) && !bShort, bAnswered);
            if (bShort)
                EXPECT_EQ(E_GFX_WRITE, GfxTakeError().m_uCode);
            if (bEnds)
                EXPECT_TRUE(oOut.Take().empty());
            ASSERT_NE(nullptr, oHook.m_pActedOn);
            if (eAct == A::DestroyAndRebuild)
            {
                ASSERT_EQ(static_cast<void*>(oHook.m_pActedOn), static_cast<void*>(oHook.m_pMade));
                EXPECT_EQ(1, GfxTextureDestroy(oHook.m_pMade));
            }
            // What is left is destroyed once each.
            if (eAct != A::DestroyTheCurrent)
            {
                for (GfxTexture* pTexture : apTextures)
                    if (pTexture != oHook.m_pActedOn || !bEnds)
                    {
                        if (pTexture->m_pDictionary)
                            GfxTextureRemoveFromDictionary(pTexture);
                        EXPECT_EQ(1, GfxTextureDestroy(pTexture));
                    }
                EXPECT_EQ(1, GfxTexDictionaryDestroy(pDictionary));
            }
            GfxTakeError();
        }
}

// The image form's read makes its dictionary current and gives back the one
// current before. A texture's read callback that destroys that one (also when
// a dictionary is made in its storage) leaves none current: a dictionary that
// went is not put back.
TEST(GfxTexDictionary, TheImageReadGivesBackTheCurrentDictionaryOnlyWhileItLives)
{
    GfxStartedEngine oEngine(&GfxAttachChunkHooks);
    ASSERT_TRUE(oEngine.Started());
    GfxPixelMemory oPixels;
    std::vector<std::uint8_t> vImages;
    {
        GfxTexDictionary* pDictionary = GfxReadImageDictionary(oGfxSampleTextures());
        ASSERT_NE(nullptr, pDictionary);
        GfxWriteStream oOut;
        ASSERT_EQ(pDictionary, GfxTexDictionaryStreamWriteImages(pDictionary, oOut.Get()));
        vImages = oOut.Take();
        GfxTexDictionaryDestroy(pDictionary);
    }
    using A = EGfxChunkAct;
    for (const A eAct : {A::Nothing, A::DestroyTheOther, A::DestroyTheOtherAndRebuild})
    {
        SCOPED_TRACE(int(eAct));
        const SGfxReusedMemory oMemory;
        GfxTexDictionary* const pCurrent = GfxTexDictionaryGetCurrent();
        GfxTexDictionary* pOther = GfxTexDictionaryCreate();
        ASSERT_NE(nullptr, pOther);
        GfxTexDictionarySetCurrent(pOther);
        SGfxChunkHook oHook;
        oHook.m_eAct = eAct;
        oHook.m_pOther = pOther;
        s_pGfxChunkHook = &oHook;
        GfxTexDictionary* pRead = GfxReadImageDictionary(vImages);
        s_pGfxChunkHook = nullptr;
        EXPECT_TRUE(oHook.m_bActed);
        EXPECT_NE(nullptr, pRead);
        EXPECT_EQ(eAct == A::Nothing ? pOther : nullptr, GfxTexDictionaryGetCurrent());
        GfxTexDictionarySetCurrent(pCurrent);
        if (eAct == A::DestroyTheOtherAndRebuild)
        {
            ASSERT_EQ(pOther, oHook.m_pOtherMade);
            EXPECT_EQ(1, GfxTexDictionaryDestroy(oHook.m_pOtherMade));
        }
        if (eAct == A::Nothing)
            EXPECT_EQ(1, GfxTexDictionaryDestroy(pOther));
        if (pRead)
            EXPECT_EQ(1, GfxTexDictionaryDestroy(pRead));
        GfxTakeError();
    }
}
