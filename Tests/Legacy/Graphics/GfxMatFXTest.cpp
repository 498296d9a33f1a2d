#include "GfxWorldTestEngine.h"

#include "Legacy/Graphics/Extensions/GfxMatFX.h"
#include "Legacy/Graphics/Extensions/GfxNamedData.h"
#include "Legacy/Graphics/Textures/GfxFileSystem.h"
#include "Legacy/Graphics/Textures/GfxTexture.h"
#include "Legacy/Graphics/World/GfxAtomic.h"
#include "Legacy/Graphics/World/GfxMaterial.h"
#include "Legacy/Graphics/World/GfxWorld.h"

#include "Tools/LegacyRecords/oGfxGeometryRecords.h"
#include "Tools/LegacyRecords/oGfxTextureRecords.h"
#include "Tools/LegacyRecords/oGfxWorldRecords.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{
int MatFXTestAttach()
{
    return GfxWorldLibraryAttach() && GfxMatFXAttach();
}

struct GfxMatFXTest : ::testing::Test
{
    GfxStartedEngine m_oEngine{&MatFXTestAttach};
    void SetUp() override { ASSERT_TRUE(m_oEngine.Started()); }

    // The material's chunk as the library writes it, and the extension entry of id a_uId in it.
    static std::vector<std::uint8_t> Written(const GfxMaterial* a_pMaterial)
    {
        GfxWriteStream oOut;
        EXPECT_TRUE(GfxMaterialStreamWrite(a_pMaterial, oOut.Get()));
        return oOut.Take();
    }
    static std::vector<std::uint8_t> Entry(const std::vector<std::uint8_t>& a_vChunk, std::uint32_t a_uId)
    {
        GfxReadStream oStream(a_vChunk);
        std::uint32_t uLength = 0;
        if (!GfxStreamFindChunk(oStream.Get(), GfxChunkMaterial, nullptr, nullptr)
            || !GfxStreamFindChunk(oStream.Get(), GfxChunkExtension, &uLength, nullptr))
            return {};
        std::uint32_t uType = 0;
        while (GfxStreamReadChunkHeader(oStream.Get(), &uType, &uLength, nullptr, nullptr))
        {
            std::vector<std::uint8_t> vBytes(uLength);
            if (uLength && GfxStreamRead(oStream.Get(), vBytes.data(), uLength) != uLength)
                return {};
            if (uType == a_uId)
                return vBytes;
        }
        return {};
    }
    static GfxMaterial* Read(const std::vector<std::uint8_t>& a_vChunk)
    {
        GfxReadStream oStream(a_vChunk);
        if (!GfxStreamFindChunk(oStream.Get(), GfxChunkMaterial, nullptr, nullptr))
            return nullptr;
        return GfxMaterialStreamRead(oStream.Get());
    }
    static std::vector<std::uint8_t> MaterialWith(std::uint32_t a_uId, const std::vector<std::uint8_t>& a_vEntry,
                                                  const std::string& a_sTexture = "")
    {
        oSGfxMaterialRecord oMaterial;
        oMaterial.m_sTexture = a_sTexture;
        oMaterial.m_vExtensions.push_back({a_uId, a_vEntry});
        oCGfxChunkBuilder oOut;
        oGfxWriteMaterialChunk(oOut, oMaterial);
        return oOut.Bytes();
    }
    static GfxTexture* Texture(const char* a_pName, GfxTexDictionary* a_pDictionary)
    {
        GfxTexture* pTexture = GfxTextureCreate(GfxRasterCreate(4, 4, 0, 0x504));
        GfxTextureSetName(pTexture, a_pName);
        if (a_pDictionary)
            GfxTexDictionaryAddTexture(a_pDictionary, pTexture);
        return pTexture;
    }
};
} // namespace

TEST_F(GfxMatFXTest, EffectTypesFillTheirSlots)
{
    GfxMaterial* pMaterial = GfxMaterialCreate();
    EXPECT_EQ(GfxMatFXMaterialGetEffects(pMaterial), 0);
    ASSERT_TRUE(GfxMatFXMaterialSetEffects(pMaterial, 3));
    const GfxMatFXMaterialData* pData = GfxMatFXMaterialFindData(pMaterial);
    EXPECT_EQ(pData->m_aEffects[0].m_iKind, GfxMatFXBump);
    EXPECT_EQ(pData->m_aEffects[1].m_iKind, GfxMatFXEnvironment);
    ASSERT_TRUE(GfxMatFXSetEnvCoefficient(pMaterial, 0.25f));
    GfxMatFXMaterialSetEffects(pMaterial, 3); // the same type keeps the contents
    EXPECT_EQ(GfxMatFXGetEnvCoefficient(pMaterial), 0.25f);
    GfxMatFXMaterialSetEffects(pMaterial, 4);
    EXPECT_EQ(pData->m_aEffects[0].m_iKind, GfxMatFXDual);
    EXPECT_EQ(pData->m_aEffects[1].m_iKind, GfxMatFXNone);
    std::int32_t iSource = 0, iDest = 0;
    ASSERT_TRUE(GfxMatFXGetDualBlend(pMaterial, &iSource, &iDest));
    EXPECT_EQ(iSource, 5);
    EXPECT_EQ(iDest, 6);
    EXPECT_EQ(GfxMatFXGetEnvCoefficient(pMaterial), 0.0f);
    EXPECT_EQ(GfxMatFXSetEnvCoefficient(pMaterial, 1.0f), nullptr); // no slot of that kind
    GfxMatFXMaterialSetEffects(pMaterial, 6);
    EXPECT_EQ(pData->m_aEffects[0].m_iKind, GfxMatFXUVTransform);
    EXPECT_EQ(pData->m_aEffects[1].m_iKind, GfxMatFXDual);
    const GfxMatrix oBase{}, oDual{};
    ASSERT_TRUE(GfxMatFXSetUVTransforms(pMaterial, &oBase, &oDual));
    const GfxMatrix *pBase = nullptr, *pDual = nullptr;
    GfxMatFXGetUVTransforms(pMaterial, &pBase, &pDual);
    EXPECT_EQ(pBase, &oBase);
    EXPECT_EQ(pDual, &oDual);
    // A clone copies the effects.
    GfxMaterial* pClone = GfxMaterialClone(pMaterial);
    EXPECT_EQ(GfxMatFXMaterialGetEffects(pClone), 6);
    GfxMatFXGetUVTransforms(pClone, &pBase, &pDual);
    EXPECT_EQ(pDual, &oDual);
    GfxMaterialDestroy(pClone);
    GfxMaterialDestroy(pMaterial);
}

TEST_F(GfxMatFXTest, MaterialRecordsBytesAndRoundTrips)
{
    GfxMaterial* pMaterial = GfxMaterialCreate();
    // Effect type 0 writes no entry.
    GfxMatFXMaterialSetEffects(pMaterial, 0);
    EXPECT_TRUE(Entry(Written(pMaterial), GfxMatFXId).empty());
    // Bump coefficient 0.5 is kept as -0.5 and written as 0.5; no textures.
    GfxMatFXMaterialSetEffects(pMaterial, 1);
    GfxMatFXSetBumpCoefficient(pMaterial, 0.5f);
    EXPECT_EQ(GfxMatFXFindEffect(pMaterial, GfxMatFXBump)->m_fCoefficient, -0.5f);
    EXPECT_EQ(GfxMatFXGetBumpCoefficient(pMaterial), 0.5f);
    EXPECT_EQ(Entry(Written(pMaterial), GfxMatFXId), GfxWords({1, 1, GfxFloatWord(0.5f), 0, 0, 0}));
    // Dual: type 4, kind 4, blends, no texture, then an empty slot.
    GfxMatFXMaterialSetEffects(pMaterial, 4);
    GfxMatFXSetDualBlend(pMaterial, 2, 3);
    const std::vector<std::uint8_t> vDual = Written(pMaterial);
    EXPECT_EQ(Entry(vDual, GfxMatFXId), GfxWords({4, 4, 2, 3, 0, 0}));
    GfxMaterial* pBack = Read(vDual);
    ASSERT_NE(pBack, nullptr);
    std::int32_t iSource = 0, iDest = 0;
    GfxMatFXGetDualBlend(pBack, &iSource, &iDest);
    EXPECT_EQ(iSource, 2);
    EXPECT_EQ(iDest, 3);
    EXPECT_EQ(Written(pBack), vDual);
    GfxMaterialDestroy(pBack);
    // Environment: coefficient, frame-buffer alpha.
    GfxMatFXMaterialSetEffects(pMaterial, 2);
    GfxMatFXSetupEnv(pMaterial, nullptr, nullptr, 1, 0.75f);
    EXPECT_EQ(Entry(Written(pMaterial), GfxMatFXId), GfxWords({2, 2, GfxFloatWord(0.75f), 1, 0, 0}));
    GfxMaterialDestroy(pMaterial);

    // The sample world's material carries effect type 5.
    GfxReadStream oStream(oGfxSampleWorld());
    ASSERT_TRUE(GfxStreamFindChunk(oStream.Get(), GfxChunkWorld, nullptr, nullptr));
    GfxWorld* pWorld = GfxWorldStreamRead(oStream.Get());
    ASSERT_NE(pWorld, nullptr);
    EXPECT_EQ(GfxMatFXMaterialGetEffects(pWorld->m_oMaterials.m_ppMaterials[0]), 5);
    EXPECT_NE(GfxMatFXFindEffect(pWorld->m_oMaterials.m_ppMaterials[0], GfxMatFXUVTransform), nullptr);
    GfxWorldDestroy(pWorld);
}

TEST_F(GfxMatFXTest, BumpTexturesAreCombinedOrFoundByName)
{
    char acName[32];
    GfxMatFXCombinedName(acName, "stone", "bump");
    EXPECT_STREQ(acName, "sbtuomnpe");
    GfxMatFXCombinedName(acName, nullptr, "ab");
    EXPECT_STREQ(acName, "aabb");
    GfxMatFXCombinedName(acName, "0123456789012345678901234567890", "abcdefghijklmnopqrstuvwxyzABCDE");
    EXPECT_EQ(std::strlen(acName), 30u);

    GfxTexDictionary* pDictionary = GfxTexDictionaryCreate();
    GfxTexDictionarySetCurrent(pDictionary);
    GfxTexture* pStone = Texture("stone", pDictionary);
    GfxTexture* pBump = Texture("bump", pDictionary);
    GfxTexture* pCombined = Texture("sbtuomnpe", pDictionary);
    GfxMaterial* pMaterial = GfxMaterialCreate();
    GfxMaterialSetTexture(pMaterial, pStone);
    GfxMatFXMaterialSetEffects(pMaterial, 1);
    ASSERT_TRUE(GfxMatFXSetupBump(pMaterial, pBump, nullptr, 0.5f));
    EXPECT_EQ(GfxMatFXGetBumpTexture(pMaterial), pCombined); // found in the current dictionary
    EXPECT_EQ(GfxMatFXGetBumpSourceTexture(pMaterial), pBump);
    EXPECT_EQ(GfxMatFXFindEffect(pMaterial, GfxMatFXBump)->m_fRecipWidth, 0.25f);
    EXPECT_EQ(pCombined->m_iRefCount, 2);

    // Read with only the source texture, the bump slot finds the combined texture again.
    oCGfxChunkBuilder oEntry;
    oEntry.U32(1).U32(1).F32(0.5f).U32(0).U32(1);
    oGfxWriteTextureChunk(oEntry, 0x1101, "bump", "");
    oEntry.U32(0);
    GfxMaterial* pRead = Read(MaterialWith(GfxMatFXId, oEntry.Bytes(), "stone"));
    ASSERT_NE(pRead, nullptr);
    EXPECT_EQ(GfxMatFXGetBumpTexture(pRead), pCombined);
    EXPECT_EQ(GfxMatFXGetBumpSourceTexture(pRead), pBump);
    EXPECT_EQ(GfxMatFXGetBumpCoefficient(pRead), 0.5f);
    GfxMaterialDestroy(pRead);
    GfxMaterialDestroy(pMaterial);
    EXPECT_EQ(pCombined->m_iRefCount, 1);
    GfxTexDictionaryDestroy(pDictionary);
}

TEST_F(GfxMatFXTest, AnOptionalTextureReadPutsBackThePendingError)
{
    // A dual texture that no dictionary holds and no file gives reads as none.
    oCGfxChunkBuilder oEntry;
    oEntry.U32(4).U32(4).U32(5).U32(6).U32(1);
    oGfxWriteTextureChunk(oEntry, 0x1101, "missing", "");
    oEntry.U32(0);
    const std::vector<std::uint8_t> vBytes = MaterialWith(GfxMatFXId, oEntry.Bytes());
    GfxReadStream oStream(vBytes);
    ASSERT_TRUE(GfxStreamFindChunk(oStream.Get(), GfxChunkMaterial, nullptr, nullptr));
    GfxTakeError();
    GfxErrorSetCode(E_GFX_RANGE); // pending before the read
    GfxMaterial* pMaterial = GfxMaterialStreamRead(oStream.Get());
    ASSERT_NE(pMaterial, nullptr);
    EXPECT_EQ(GfxMatFXMaterialGetEffects(pMaterial), 4);
    EXPECT_EQ(GfxMatFXGetDualTexture(pMaterial), nullptr);
    EXPECT_EQ(GfxTakeError().m_uCode, E_GFX_RANGE);
    GfxMaterialDestroy(pMaterial);

    // A short record fails.
    EXPECT_EQ(Read(MaterialWith(GfxMatFXId, GfxWords({4, 4, 5}))), nullptr);
}

TEST_F(GfxMatFXTest, AtomicsAndSectorsCarryTheirFlag)
{
    GfxAtomic* pAtomic = GfxAtomicCreate();
    EXPECT_EQ(GfxMatFXAtomicIsEnabled(pAtomic), 0);
    EXPECT_EQ(GfxMatFXAtomicEnable(pAtomic), pAtomic);
    EXPECT_EQ(GfxMatFXAtomicIsEnabled(pAtomic), 1);
    EXPECT_EQ(GfxMatFXAtomicEnable(nullptr), nullptr);
    GfxAtomic* pClone = GfxAtomicClone(pAtomic);
    EXPECT_EQ(GfxMatFXAtomicIsEnabled(pClone), 1);
    GfxAtomicDestroy(pClone);
    GfxAtomicDestroy(pAtomic);

    oSGfxWorldRecord oRecord = oGfxSampleWorldRecord();
    oRecord.m_oRoot.m_vChildren[1].m_oSector.m_vExtensions.push_back({GfxMatFXId, GfxWords({1})});
    oCGfxChunkBuilder oOut;
    oGfxWriteWorldChunk(oOut, oRecord);
    GfxReadStream oStream(oOut.Bytes());
    ASSERT_TRUE(GfxStreamFindChunk(oStream.Get(), GfxChunkWorld, nullptr, nullptr));
    GfxWorld* pWorld = GfxWorldStreamRead(oStream.Get());
    ASSERT_NE(pWorld, nullptr);
    const auto* pPlane = reinterpret_cast<const GfxPlaneSector*>(pWorld->m_pRoot);
    EXPECT_EQ(GfxMatFXWorldSectorIsEnabled(reinterpret_cast<GfxWorldSector*>(pPlane->m_pLeft)), 0);
    EXPECT_EQ(GfxMatFXWorldSectorIsEnabled(reinterpret_cast<GfxWorldSector*>(pPlane->m_pRight)), 1);
    GfxWorldDestroy(pWorld);
}

TEST_F(GfxMatFXTest, NamedDataDictionariesAndReferences)
{
    GfxNamedDataDictionary* pDictionary = GfxNamedDataDictionaryCreate();
    GfxNamedDataSetCurrentDictionary(pDictionary);
    auto* pRaw = static_cast<GfxNamedRawData*>(GfxMalloc(sizeof(GfxNamedRawData) + 4, 0x3012C));
    GfxNamedData* pData = GfxNamedDataInit(&pRaw->m_oData, 5);
    pRaw->m_iSize = 4;
    pRaw->m_uVersion = 0x35000;
    std::memcpy(pRaw + 1, "abcd", 4);
    GfxNamedDataSetName(pData, "0123456789012345678901234567890123456789");
    EXPECT_STREQ(GfxNamedDataGetName(pData), "0123456789012345678901234567890");
    EXPECT_EQ(pData->m_iRefCount, 2); // the current dictionary holds the second
    EXPECT_EQ(GfxNamedDataDictionaryFind(pDictionary, "0123456789012345678901234567890"), pData);

    // The raw record writes back the stamp of the version it was read with.
    GfxWriteStream oOut;
    ASSERT_TRUE(GfxNamedDataStreamWrite(pData, oOut.Get()));
    const std::vector<std::uint8_t> vBytes = oOut.Take();
    ASSERT_EQ(vBytes.size(), 12 + GfxNamedDataStreamSize(pData));
    EXPECT_EQ(GfxNamedDataStreamSize(pData), 44u + 28 + 4);
    const std::vector<std::uint8_t> vTail(vBytes.end() - 16, vBytes.end());
    EXPECT_EQ(vTail, (std::vector<std::uint8_t>{3, 0, 0, 0, 4, 0, 0, 0, 0x65, 0, 0, 0x14, 'a', 'b', 'c', 'd'}));
    GfxReadStream oStream(vBytes);
    ASSERT_TRUE(GfxStreamFindChunk(oStream.Get(), GfxChunkNamedData, nullptr, nullptr));
    GfxNamedData* pBack = GfxNamedDataStreamRead(oStream.Get());
    ASSERT_NE(pBack, nullptr);
    EXPECT_EQ(reinterpret_cast<GfxNamedRawData*>(pBack)->m_uVersion, 0x35000u);
    EXPECT_STREQ(GfxNamedDataGetName(pBack), GfxNamedDataGetName(pData));

    // Dictionary chunks; an empty one writes 16 bytes.
    GfxWriteStream oDictionaryOut;
    ASSERT_TRUE(GfxNamedDataDictionaryStreamWrite(pDictionary, oDictionaryOut.Get()));
    const std::vector<std::uint8_t> vDictionary = oDictionaryOut.Take();
    EXPECT_EQ(vDictionary.size(), 12 + GfxNamedDataDictionaryStreamSize(pDictionary));
    GfxNamedDataDictionary* pEmpty = GfxNamedDataDictionaryCreate();
    EXPECT_EQ(GfxNamedDataDictionaryStreamSize(pEmpty), 16u);
    GfxNamedDataDictionaryDestroy(pEmpty);
    GfxReadStream oDictionaryIn(vDictionary);
    ASSERT_TRUE(GfxStreamFindChunk(oDictionaryIn.Get(), GfxChunkNamedDataDictionary, nullptr, nullptr));
    GfxNamedDataDictionary* pRead = GfxNamedDataDictionaryStreamRead(oDictionaryIn.Get());
    ASSERT_NE(pRead, nullptr);
    GfxNamedData* pInRead = GfxNamedDataDictionaryFind(pRead, GfxNamedDataGetName(pData));
    ASSERT_NE(pInRead, nullptr);
    EXPECT_EQ(pInRead->m_iRefCount, 1); // the new dictionary holds its only reference
    GfxNamedDataDictionaryDestroy(pRead);

    // A dictionary read lists its data in the reverse of the stream's order
    // (each joins at the front), so a round trip flips the order.
    oCGfxChunkBuilder oTwo;
    oTwo.Begin(GfxChunkNamedDataDictionary).Begin(1).U32(2).End();
    oTwo.Begin(GfxChunkNamedData).Begin(1).U32(6).End().String("one").Header(3, 0).End();
    oTwo.Begin(GfxChunkNamedData).Begin(1).U32(6).End().String("two").Header(3, 0).End().End();
    GfxReadStream oTwoIn(oTwo.Bytes());
    ASSERT_TRUE(GfxStreamFindChunk(oTwoIn.Get(), GfxChunkNamedDataDictionary, nullptr, nullptr));
    GfxNamedDataDictionary* pTwo = GfxNamedDataDictionaryStreamRead(oTwoIn.Get());
    ASSERT_NE(pTwo, nullptr);
    std::vector<std::string> vNames;
    GfxNamedDataDictionaryForAll(
        pTwo,
        [](GfxNamedData* a_pData, void* a_pUser) {
            static_cast<std::vector<std::string>*>(a_pUser)->push_back(GfxNamedDataGetName(a_pData));
            return 1;
        },
        &vNames);
    EXPECT_EQ(vNames, (std::vector<std::string>{"two", "one"}));
    GfxNamedDataDictionaryDestroy(pTwo);

    GfxNamedDataDictionaryDestroy(pDictionary);
    EXPECT_EQ(pData->m_iRefCount, 1); // alive with the caller's reference
    EXPECT_EQ(GfxNamedDataGetCurrentDictionary(), nullptr);
    GfxNamedDataRelease(pData);
    GfxNamedDataRelease(pBack);
}

TEST_F(GfxMatFXTest, RawPayloadsLargerThanTheirChunkAreRefused)
{
    oCGfxChunkBuilder oOut;
    oOut.Begin(GfxChunkNamedData).ForceLength(44 + 4);
    oOut.Begin(1).U32(6).End().String("x").Header(3, 64).Zeros(64).End();
    GfxReadStream oStream(oOut.Bytes());
    std::uint32_t uLength = 0;
    GfxTakeError();
    ASSERT_TRUE(GfxStreamFindChunk(oStream.Get(), GfxChunkNamedDataDictionary, &uLength, nullptr) == 0);
    GfxReadStream oAgain(oOut.Bytes());
    // Through a dictionary, whose data chunk declares fewer bytes than its payload.
    oCGfxChunkBuilder oDictionary;
    oDictionary.Begin(GfxChunkNamedDataDictionary).Begin(1).U32(1).End().Raw(oOut.Bytes().data(), oOut.Size()).End();
    GfxReadStream oIn(oDictionary.Bytes());
    ASSERT_TRUE(GfxStreamFindChunk(oIn.Get(), GfxChunkNamedDataDictionary, nullptr, nullptr));
    GfxTakeError();
    EXPECT_EQ(GfxNamedDataDictionaryStreamRead(oIn.Get()), nullptr);
    EXPECT_EQ(GfxTakeError().m_uCode, E_GFX_READ);
    // An unknown data type fails.
    oCGfxChunkBuilder oUnknown;
    oUnknown.Begin(GfxChunkNamedData).Begin(1).U32(7).End().String("x").Header(3, 0).End();
    GfxReadStream oUnknownIn(oUnknown.Bytes());
    ASSERT_TRUE(GfxStreamFindChunk(oUnknownIn.Get(), GfxChunkNamedData, nullptr, nullptr));
    EXPECT_EQ(GfxNamedDataStreamRead(oUnknownIn.Get()), nullptr);
}

TEST_F(GfxMatFXTest, NamedDataIsFoundInFilesUnderTheFolderOnly)
{
    // A 300-character folder grows the block: the scratch buffer follows the text.
    const std::string sLong(300, 'f');
    ASSERT_TRUE(GfxNamedDataSetFolder(sLong.c_str()));
    const GfxNamedDataModule* pModule = GfxNamedDataModuleGet();
    EXPECT_EQ(pModule->m_uFolderCapacity, 301u);
    EXPECT_EQ(pModule->m_pScratch - pModule->m_pFolder, 301);

    GfxFsManagerInit();
    GfxFileSystem* pSystem = GfxWin32FsCreate();
    ASSERT_TRUE(pSystem && GfxFsRegister(pSystem));
    GfxFsUseWin32AsDefault();
    const std::filesystem::path oDir = std::filesystem::temp_directory_path() / ("gfxnamed" + std::to_string(::getpid()));
    std::filesystem::create_directories(oDir / "inner");
    const std::string sFolder = (oDir / "inner").string() + "/";
    ASSERT_TRUE(GfxNamedDataSetFolder(sFolder.c_str()));
    GfxNamedDataSetCurrentDictionary(nullptr);
    // A data whose file name is the first 31 characters of a 40-character name.
    const std::string sName(40, 'n');
    auto* pRaw = static_cast<GfxNamedRawData*>(GfxMalloc(sizeof(GfxNamedRawData), 0x3012C));
    GfxNamedData* pData = GfxNamedDataInit(&pRaw->m_oData, 6);
    pRaw->m_iSize = 0;
    pRaw->m_uVersion = GfxLibraryVersion;
    GfxNamedDataSetName(pData, sName.c_str());
    ASSERT_EQ(GfxNamedDataSave(pData), 1);
    EXPECT_TRUE(std::filesystem::exists(oDir / "inner" / std::string(31, 'n')));
    GfxNamedDataRelease(pData);
    GfxNamedData* pFound = GfxNamedDataFind(sName.c_str());
    ASSERT_NE(pFound, nullptr);
    EXPECT_EQ(pFound->m_iType, 6);
    GfxNamedDataRelease(pFound);
    // Names that climb out of the folder or are absolute are not looked up.
    std::filesystem::copy_file(oDir / "inner" / std::string(31, 'n'), oDir / "outside");
    EXPECT_EQ(GfxNamedDataFind("../outside"), nullptr);
    EXPECT_EQ(GfxNamedDataFind((oDir / "outside").string().c_str()), nullptr);
    std::filesystem::remove_all(oDir);
    GfxFsManagerShutdown();
}

TEST_F(GfxMatFXTest, TextureSetsOfKindsFiveAndSix)
{
    EXPECT_EQ(GfxMaterialTextureSetKindRegistered(5), 1);
    EXPECT_EQ(GfxMaterialTextureSetKindRegistered(6), 1);
    EXPECT_EQ(GfxMaterialTextureSetKindRegistered(4), 0);
    GfxMaterial* pMaterial = GfxMaterialCreate();
    EXPECT_EQ(GfxMaterialCreateTextureSet(pMaterial, 4, 1), nullptr);
    ASSERT_TRUE(GfxMaterialCreateTextureSet(pMaterial, 6, 0));
    // Count 0, no named data: 8 bytes.
    EXPECT_EQ(Entry(Written(pMaterial), GfxTextureSetKind6Id), (std::vector<std::uint8_t>{2, 0x70, 3, 0, 6, 0, 0, 0}));
    ASSERT_TRUE(GfxMaterialCreateTextureSet(pMaterial, 5, 2));
    GfxMaterialTextureSet* pSet = GfxMaterialGetTextureSet(pMaterial, 5);
    GfxTextureSetSetByte(pSet, 1, 7);
    GfxNamedData* pData = GfxNamedDataCreate();
    GfxNamedDataSetName(pData, "shared");
    GfxTextureSetSetNamedData(pSet, pData);
    GfxNamedDataDictionaryAdd(GfxNamedDataGetCurrentDictionary(), pData);
    const std::vector<std::uint8_t> vBytes = Written(pMaterial);
    EXPECT_EQ(Entry(vBytes, GfxTextureSetKind5Id).size(), 8u + 2 + 4 + 4 + 16 + 4);
    GfxMaterial* pBack = Read(vBytes);
    ASSERT_NE(pBack, nullptr);
    GfxMaterialTextureSet* pBackSet = GfxMaterialGetTextureSet(pBack, 5);
    ASSERT_NE(pBackSet, nullptr);
    EXPECT_EQ(GfxTextureSetGetCount(pBackSet), 2);
    EXPECT_EQ(GfxTextureSetGetKind(pBackSet), 5);
    EXPECT_EQ(GfxTextureSetGetByte(pBackSet, 1), 7);
    EXPECT_EQ(pBackSet->m_pNamedData, pData); // found by name
    GfxMaterialDestroy(pBack);
    GfxMaterialDestroy(pMaterial);
    EXPECT_EQ(pData->m_iRefCount, 2); // the caller's and the dictionary's
    GfxNamedDataRelease(pData);

    // Sets of more than eight textures or of an unregistered kind are refused.
    for (const std::vector<std::uint8_t>& vEntry : {std::vector<std::uint8_t>{2, 0x70, 3, 0, 6, 9, 0, 0},
                                                    std::vector<std::uint8_t>{2, 0x70, 3, 0, 4, 0, 0, 0}})
    {
        GfxTakeError();
        EXPECT_EQ(Read(MaterialWith(GfxTextureSetKind6Id, vEntry)), nullptr);
        EXPECT_EQ(GfxTakeError().m_uCode, E_GFX_READ);
    }
}
