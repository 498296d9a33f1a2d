/*
 * Covers the material effects extension, the named data objects and the texture sets that
 * materials carry, in memory and through streams. The fixture attaches the extensions to a started
 * engine and supplies the usual path: Written serialises a material, Entry cuts one extension's
 * bytes out of it, and Read turns bytes back into a material. MaterialWith builds a chunk with the
 * record tools instead of the library's writer, so readers can be given entries that the writer
 * would not produce. Many checks compare pointers and reference counts, because textures and named
 * data are shared by name through the current dictionaries.
 */
#include "GfxWorldTestEngine.h"

#include "Legacy/Graphics/Extensions/GfxMatFX.h"
#include "Legacy/Graphics/Extensions/GfxNamedData.h"
#include "Legacy/Graphics/Textures/GfxDevice.h"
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
// The && fixes the order: the effects are attached only after the world library has attached, and
// a failure of either makes the whole callback report 0.
int MatFXTestAttach()
{
    return GfxWorldLibraryAttach() && GfxMatFXAttach();
}

// The engine is a member, so each test gets a new one, and it outlives all that a test body
// creates on its stack. The helpers are static and keep nothing between calls.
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
    // Steps into the material chunk, then into its extension chunk, and walks the entries one
    // header at a time. An empty result can mean that the entry is absent, that it has no bytes,
    // or that the stream ended too soon.
    static std::vector<std::uint8_t> Entry(const std::vector<std::uint8_t>& a_vChunk, std::uint32_t a_uId)
    {
        GfxReadStream oStream(a_vChunk);
        std::uint32_t uLength = 0;
        if (!GfxStreamFindChunk(oStream.Get(), GfxChunkMaterial, nullptr, nullptr)
            || !GfxStreamFindChunk(oStream.Get(), GfxChunkExtension, &uLength, nullptr))
            return {};
        std::uint32_t uType = 0;
        // The chunk written for a material is the whole stream, so the loop stops when no further
        // header can be read.
        while (GfxStreamReadChunkHeader(oStream.Get(), &uType, &uLength, nullptr, nullptr))
        {
            std::vector<std::uint8_t> vBytes(uLength);
            // The bytes are read even when the id does not match, because that is what moves the
            // stream on to the next header.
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
        // The reader expects a stream that already stands behind the material's header, so the
        // header is consumed here first.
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
    // The 4x4 raster matters to the bump test, which expects a reciprocal width of 1 / 4. With a
    // null dictionary the texture is left for the caller to place or destroy.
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

// An effect type is a number that decides which kinds fill a material's two slots: 3 is bump and
// environment, 4 is dual alone, 6 is UV transform and dual. Setting another type resets the slots,
// while setting the same one leaves them alone.
TEST_F(GfxMatFXTest, EffectTypesFillTheirSlots)
{
    GfxMaterial* pMaterial = GfxMaterialCreate();
    EXPECT_EQ(GfxMatFXMaterialGetEffects(pMaterial), 0);
    ASSERT_TRUE(GfxMatFXMaterialSetEffects(pMaterial, 3));
    // The pointer is read again after each later change of type, so this relies on the slots being
    // rewritten in place.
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
    // These are the blend factors a dual slot starts with, before anything has set them.
    ASSERT_TRUE(GfxMatFXGetDualBlend(pMaterial, &iSource, &iDest));
    EXPECT_EQ(iSource, 5);
    EXPECT_EQ(iDest, 6);
    // With the environment slot gone the getter falls back to 0, and the 0.25 set earlier is not
    // kept anywhere.
    EXPECT_EQ(GfxMatFXGetEnvCoefficient(pMaterial), 0.0f);
    EXPECT_EQ(GfxMatFXSetEnvCoefficient(pMaterial, 1.0f), nullptr); // no slot of that kind
    GfxMatFXMaterialSetEffects(pMaterial, 6);
    EXPECT_EQ(pData->m_aEffects[0].m_iKind, GfxMatFXUVTransform);
    EXPECT_EQ(pData->m_aEffects[1].m_iKind, GfxMatFXDual);
    // The slot stores the addresses of these matrices and does not copy them, as the comparisons
    // below show, so they must outlive the material and its clone.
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
    // The clone points at the same matrix as the original instead of having its own.
    EXPECT_EQ(pDual, &oDual);
    GfxMaterialDestroy(pClone);
    GfxMaterialDestroy(pMaterial);
}

// Each effect type is set on one material and its entry compared word by word. An entry begins
// with the type, then gives each slot as its kind and that kind's values; an empty slot is the
// single word 0.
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
    // Type 1, kind 1, the coefficient, two zeros for the absent textures, then 0 for the empty
    // second slot.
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
    // Writing the material that was read must give the same bytes again, which also covers the
    // parts of the chunk that no getter checks here.
    EXPECT_EQ(Written(pBack), vDual);
    GfxMaterialDestroy(pBack);
    // Environment: coefficient, frame-buffer alpha.
    GfxMatFXMaterialSetEffects(pMaterial, 2);
    GfxMatFXSetupEnv(pMaterial, nullptr, nullptr, 1, 0.75f);
    // Type 2, kind 2, the coefficient, 1 for frame-buffer alpha, 0 for no texture, then 0 for the
    // empty second slot.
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

// The combined texture is found under a name that interleaves the base's and the source's letters.
// It is put in the dictionary beforehand, so both the setup call and the stream read have to find
// it there and need not build one.
TEST_F(GfxMatFXTest, BumpTexturesAreCombinedOrFoundByName)
{
    char acName[32];
    GfxMatFXCombinedName(acName, "stone", "bump");
    // Letters alternate from the two names, and the rest of the longer one follows: s-b, t-u, o-m,
    // n-p, then e.
    EXPECT_STREQ(acName, "sbtuomnpe");
    GfxMatFXCombinedName(acName, nullptr, "ab");
    // Without a base name the source's name serves as both.
    EXPECT_STREQ(acName, "aabb");
    GfxMatFXCombinedName(acName, "0123456789012345678901234567890", "abcdefghijklmnopqrstuvwxyzABCDE");
    // Both names have 31 characters. Fifteen pairs make 30, which fits the 32-byte buffer with its
    // terminator.
    EXPECT_EQ(std::strlen(acName), 30u);

    GfxTexDictionary* pDictionary = GfxTexDictionaryCreate();
    // Lookups by name go to the current dictionary, so it has to be set before the effect is set
    // up or read.
    GfxTexDictionarySetCurrent(pDictionary);
    GfxTexture* pStone = Texture("stone", pDictionary);
    GfxTexture* pBump = Texture("bump", pDictionary);
    GfxTexture* pCombined = Texture("sbtuomnpe", pDictionary);
    GfxMaterial* pMaterial = GfxMaterialCreate();
    // The base texture must be on the material before the bump setup, since its name is half of
    // the combined one.
    GfxMaterialSetTexture(pMaterial, pStone);
    GfxMatFXMaterialSetEffects(pMaterial, 1);
    ASSERT_TRUE(GfxMatFXSetupBump(pMaterial, pBump, nullptr, 0.5f));
    EXPECT_EQ(GfxMatFXGetBumpTexture(pMaterial), pCombined); // found in the current dictionary
    EXPECT_EQ(GfxMatFXGetBumpSourceTexture(pMaterial), pBump);
    EXPECT_EQ(GfxMatFXFindEffect(pMaterial, GfxMatFXBump)->m_fRecipWidth, 0.25f);
    // One reference dates from the texture's creation and one belongs to the bump slot; being in
    // the dictionary adds none.
    EXPECT_EQ(pCombined->m_iRefCount, 2);

    // Read with only the source texture, the bump slot finds the combined texture again.
    oCGfxChunkBuilder oEntry;
    // Type 1, kind 1 and the coefficient, then 0 for no combined texture and 1 for a source
    // texture, whose chunk follows. The closing 0 is the empty second slot.
    oEntry.U32(1).U32(1).F32(0.5f).U32(0).U32(1);
    oGfxWriteTextureChunk(oEntry, 0x1101, "bump", "");
    oEntry.U32(0);
    // Naming "stone" as the material's own texture gives the reader the base name it needs to form
    // "sbtuomnpe".
    GfxMaterial* pRead = Read(MaterialWith(GfxMatFXId, oEntry.Bytes(), "stone"));
    ASSERT_NE(pRead, nullptr);
    EXPECT_EQ(GfxMatFXGetBumpTexture(pRead), pCombined);
    EXPECT_EQ(GfxMatFXGetBumpSourceTexture(pRead), pBump);
    EXPECT_EQ(GfxMatFXGetBumpCoefficient(pRead), 0.5f);
    GfxMaterialDestroy(pRead);
    GfxMaterialDestroy(pMaterial);
    // Both materials are gone, and each has given back the reference that its bump slot held.
    EXPECT_EQ(pCombined->m_iRefCount, 1);
    GfxTexDictionaryDestroy(pDictionary);
}

namespace
{
// A texture of a_iWidth x a_iHeight whose raster (32-bit pixels, format a_uFlags) holds a_vPixels (RGBA).
GfxTexture* MatFXPixelTexture(const char* a_pName, std::int32_t a_iWidth, std::int32_t a_iHeight, std::uint32_t a_uFlags,
                              const std::vector<std::uint32_t>& a_vPixels, std::uint32_t a_uFilterAddressing)
{
    GfxRaster* pRaster = GfxRasterCreate(a_iWidth, a_iHeight, 0, a_uFlags);
    if (!pRaster)
        return nullptr;
    std::uint8_t* pPixels = GfxRasterLock(GfxRasterLockWrite, pRaster, 0);
    if (!pPixels)
        return nullptr;
    for (std::int32_t y = 0; y < a_iHeight; ++y)
        for (std::int32_t x = 0; x < a_iWidth; ++x)
        {
            const std::uint32_t uRgba = a_vPixels[std::size_t(y * a_iWidth + x)];
            // Rows are stepped by the raster's stride, which may be wider than 4 * width.
            std::uint8_t* pOut = pPixels + std::size_t(y) * std::size_t(pRaster->m_iStride) + 4 * std::size_t(x);
            // The word is taken apart from its top byte, so 0x0A141EFF is stored as 0A 14 1E FF
            // whatever the byte order of the machine. MatFXTexels puts it together the same way.
            pOut[0] = std::uint8_t(uRgba >> 24);
            pOut[1] = std::uint8_t(uRgba >> 16);
            pOut[2] = std::uint8_t(uRgba >> 8);
            pOut[3] = std::uint8_t(uRgba);
        }
    GfxRasterUnlock(pRaster);
    GfxTexture* pTexture = GfxTextureCreate(pRaster);
    GfxTextureSetName(pTexture, a_pName);
    pTexture->m_uFilterAddressing = a_uFilterAddressing;
    return pTexture;
}

// Level 0 of a 32-bit raster as RGBA words, row by row.
std::vector<std::uint32_t> MatFXTexels(GfxRaster* a_pRaster)
{
    std::vector<std::uint32_t> vTexels;
    const std::uint8_t* pPixels = GfxRasterLock(GfxRasterLockRead, a_pRaster, 0);
    // A failed lock gives an empty list, which cannot equal the expected texels, so the comparison
    // fails instead of passing unnoticed.
    if (!pPixels)
        return vTexels;
    for (std::int32_t y = 0; y < a_pRaster->m_iHeight; ++y)
        for (std::int32_t x = 0; x < a_pRaster->m_iWidth; ++x)
        {
            const std::uint8_t* p = pPixels + std::size_t(y) * std::size_t(a_pRaster->m_iStride) + 4 * std::size_t(x);
            vTexels.push_back(std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3]);
        }
    GfxRasterUnlock(a_pRaster);
    return vTexels;
}
} // namespace

// The combined texture keeps the base's colours and takes as alpha the brightest channel of the bump
// source at each texel (a source of another size is resampled to the base's size first; without a
// base the colours are white). Its raster is a texture raster the device chose for that image, with
// mip levels when the base has them; filter and addressing come from the base (or the source).
TEST_F(GfxMatFXTest, BumpTexturesAreBuiltFromTheirRasters)
{
    // The destructor puts the setting back even when a failed ASSERT leaves the test early, so
    // later tests are not affected.
    struct SPixelMemory
    {
        SPixelMemory() { GfxDeviceSetPixelMemory(true); }
        ~SPixelMemory() { GfxDeviceSetPixelMemory(false); }
    } oPixelMemory;
    struct SCase
    {
        const char* m_pLabel;
        std::int32_t m_iBaseSize; // 0: no base texture
        std::uint32_t m_uBaseFlags;
        std::vector<std::uint32_t> m_vBase;
        std::int32_t m_iSourceSize;
        std::vector<std::uint32_t> m_vSource;
        std::uint32_t m_uSourceAddressing;
        const char* m_pName;
        std::uint8_t m_uFormat; // format byte of the combined raster
        std::uint32_t m_uAddressing;
        std::vector<std::uint32_t> m_vTexels;
    };
    // One colour for all 16 texels of a 4x4 base, so in the mipmapped case only the alpha can
    // differ from the input.
    const std::vector<std::uint32_t> vBase4(16, 0x102030FFu);
    // In the first case source 0x01020300 has 3 as its brightest channel, so base 0x0A141EFF
    // becomes 0x0A141E03. Source 0xC8643277 gives C8, and its own alpha 77 plays no part. In the
    // last case the single source texel 0x40302000 is spread over the 4x4 base and gives alpha 40
    // everywhere. Without a base, only the low byte of the source's 0x2301 is expected back.
    const SCase aCases[] = {
        {"two 2x2 rasters", 2, 0x504, {0x0A141EFFu, 0x28323CFFu, 0x46505AFFu, 0x646E78FFu}, 2,
         {0x01020300u, 0xC8643277u, 0x0000FF00u, 0x10FF2000u}, 0x2301, "sbtuomnpe", 0x05, 0x3312,
         {0x0A141E03u, 0x28323CC8u, 0x46505AFFu, 0x646E78FFu}},
        {"no base", 0, 0, {}, 2, {0x01020300u, 0xC8643277u, 0x0000FF00u, 0x10FF2000u}, 0x2301, "bbuummpp", 0x05, 0x0001,
         {0xFFFFFF03u, 0xFFFFFFC8u, 0xFFFFFFFFu, 0xFFFFFFFFu}},
        {"mipmapped base, 1x1 source", 4, 0x8504, vBase4, 1, {0x40302000u}, 0x0000, "sbtuomnpe", 0x95, 0x3312,
         std::vector<std::uint32_t>(16, 0x10203040u)},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_pLabel);
        GfxTexture* pBase = c.m_iBaseSize ? MatFXPixelTexture("stone", c.m_iBaseSize, c.m_iBaseSize, c.m_uBaseFlags, c.m_vBase, 0x3312)
                                          : nullptr;
        GfxTexture* pSource =
            MatFXPixelTexture("bump", c.m_iSourceSize, c.m_iSourceSize, 0x504, c.m_vSource, c.m_uSourceAddressing);
        // A missing base is accepted only in the case that asks for none; otherwise a failed
        // raster would quietly turn into the case without a base.
        ASSERT_TRUE(pSource && (pBase || !c.m_iBaseSize));
        GfxTexture* pCombined = GfxMatFXBuildBumpTexture(pBase, pSource);
        ASSERT_NE(pCombined, nullptr);
        // The result takes the base's size, and the source's only when there is no base.
        const std::int32_t iSize = c.m_iBaseSize ? c.m_iBaseSize : c.m_iSourceSize;
        GfxRaster* pRaster = pCombined->m_pRaster;
        EXPECT_EQ(pRaster->m_iWidth, iSize);
        EXPECT_EQ(pRaster->m_iHeight, iSize);
        EXPECT_EQ(pRaster->m_iDepth, 32);
        EXPECT_EQ(pRaster->m_uType, GfxRasterTypeTexture);
        EXPECT_EQ(pRaster->m_uFormat, c.m_uFormat);
        EXPECT_STREQ(pCombined->m_acName, c.m_pName);
        EXPECT_EQ(pCombined->m_uFilterAddressing, c.m_uAddressing);
        // The builder hands over the single reference, so the test destroys the result itself.
        EXPECT_EQ(pCombined->m_iRefCount, 1);
        EXPECT_EQ(MatFXTexels(pRaster), c.m_vTexels);
        GfxTextureDestroy(pCombined);
        GfxTextureDestroy(pSource);
        if (pBase)
            GfxTextureDestroy(pBase);
    }
}

TEST_F(GfxMatFXTest, AnOptionalTextureReadPutsBackThePendingError)
{
    // A dual texture that no dictionary holds and no file gives reads as none.
    oCGfxChunkBuilder oEntry;
    // Type 4, kind 4, the two blends, then 1 to announce a texture chunk. The texture it names
    // exists nowhere, so the lookup during the read has to fail.
    oEntry.U32(4).U32(4).U32(5).U32(6).U32(1);
    oGfxWriteTextureChunk(oEntry, 0x1101, "missing", "");
    oEntry.U32(0);
    const std::vector<std::uint8_t> vBytes = MaterialWith(GfxMatFXId, oEntry.Bytes());
    GfxReadStream oStream(vBytes);
    ASSERT_TRUE(GfxStreamFindChunk(oStream.Get(), GfxChunkMaterial, nullptr, nullptr));
    // Empties the pending error first, so that the one set next is the one found after the read.
    GfxTakeError();
    GfxErrorSetCode(E_GFX_RANGE); // pending before the read
    GfxMaterial* pMaterial = GfxMaterialStreamRead(oStream.Get());
    ASSERT_NE(pMaterial, nullptr);
    EXPECT_EQ(GfxMatFXMaterialGetEffects(pMaterial), 4);
    EXPECT_EQ(GfxMatFXGetDualTexture(pMaterial), nullptr);
    // The failed texture lookup must not leave its own error behind, since the material as a whole
    // was read successfully.
    EXPECT_EQ(GfxTakeError().m_uCode, E_GFX_RANGE);
    GfxMaterialDestroy(pMaterial);

    // A short record fails.
    EXPECT_EQ(Read(MaterialWith(GfxMatFXId, GfxWords({4, 4, 5}))), nullptr);
}

// The flag is off by default, is copied to a clone, and is stored for world sectors as an
// extension entry of one word.
TEST_F(GfxMatFXTest, AtomicsAndSectorsCarryTheirFlag)
{
    GfxAtomic* pAtomic = GfxAtomicCreate();
    EXPECT_EQ(GfxMatFXAtomicIsEnabled(pAtomic), 0);
    EXPECT_EQ(GfxMatFXAtomicEnable(pAtomic), pAtomic);
    EXPECT_EQ(GfxMatFXAtomicIsEnabled(pAtomic), 1);
    // A null atomic is handed back as null and not touched.
    EXPECT_EQ(GfxMatFXAtomicEnable(nullptr), nullptr);
    GfxAtomic* pClone = GfxAtomicClone(pAtomic);
    EXPECT_EQ(GfxMatFXAtomicIsEnabled(pClone), 1);
    GfxAtomicDestroy(pClone);
    GfxAtomicDestroy(pAtomic);

    oSGfxWorldRecord oRecord = oGfxSampleWorldRecord();
    // Only the second child's sector gets the entry, so the first one shows what a sector without
    // an entry reads as.
    oRecord.m_oRoot.m_vChildren[1].m_oSector.m_vExtensions.push_back({GfxMatFXId, GfxWords({1})});
    oCGfxChunkBuilder oOut;
    oGfxWriteWorldChunk(oOut, oRecord);
    GfxReadStream oStream(oOut.Bytes());
    ASSERT_TRUE(GfxStreamFindChunk(oStream.Get(), GfxChunkWorld, nullptr, nullptr));
    GfxWorld* pWorld = GfxWorldStreamRead(oStream.Get());
    ASSERT_NE(pWorld, nullptr);
    // The sample's root is a plane, not a leaf, so the pointer is cast before its children are
    // reached. Left is child 0 and right is child 1 of the record.
    const auto* pPlane = reinterpret_cast<const GfxPlaneSector*>(pWorld->m_pRoot);
    EXPECT_EQ(GfxMatFXWorldSectorIsEnabled(reinterpret_cast<GfxWorldSector*>(pPlane->m_pLeft)), 0);
    EXPECT_EQ(GfxMatFXWorldSectorIsEnabled(reinterpret_cast<GfxWorldSector*>(pPlane->m_pRight)), 1);
    GfxWorldDestroy(pWorld);
}

// Follows one raw data object through naming, writing, reading and sharing. Each holder, whether a
// dictionary or the caller, counts as one reference, and the object lasts until the last is
// released.
TEST_F(GfxMatFXTest, NamedDataDictionariesAndReferences)
{
    GfxNamedDataDictionary* pDictionary = GfxNamedDataDictionaryCreate();
    // Set before the data is initialised, because a new object joins the dictionary that is
    // current at that time.
    GfxNamedDataSetCurrentDictionary(pDictionary);
    // The payload lies directly behind the structure in the same block, so the allocation must
    // include its 4 bytes.
    auto* pRaw = static_cast<GfxNamedRawData*>(GfxMalloc(sizeof(GfxNamedRawData) + 4, 0x3012C));
    // The general object is the front part of the raw one; further down a GfxNamedData pointer is
    // cast back to GfxNamedRawData to reach the version.
    GfxNamedData* pData = GfxNamedDataInit(&pRaw->m_oData, 5);
    pRaw->m_iSize = 4;
    pRaw->m_uVersion = 0x35000;
    std::memcpy(pRaw + 1, "abcd", 4);
    GfxNamedDataSetName(pData, "0123456789012345678901234567890123456789");
    // Of the 40 characters 31 are kept, and a lookup has to use the shortened name.
    EXPECT_STREQ(GfxNamedDataGetName(pData), "0123456789012345678901234567890");
    EXPECT_EQ(pData->m_iRefCount, 2); // the current dictionary holds the second
    EXPECT_EQ(GfxNamedDataDictionaryFind(pDictionary, "0123456789012345678901234567890"), pData);

    // The raw record writes back the stamp of the version it was read with.
    GfxWriteStream oOut;
    ASSERT_TRUE(GfxNamedDataStreamWrite(pData, oOut.Get()));
    const std::vector<std::uint8_t> vBytes = oOut.Take();
    // The stream size leaves out the 12-byte header of the object's own chunk.
    ASSERT_EQ(vBytes.size(), 12 + GfxNamedDataStreamSize(pData));
    // The 76 bytes are 16 for the struct chunk, 44 for the name's chunk (12 of header and 32 of
    // text with its terminator), 12 for the raw header and 4 of payload.
    EXPECT_EQ(GfxNamedDataStreamSize(pData), 44u + 28 + 4);
    const std::vector<std::uint8_t> vTail(vBytes.end() - 16, vBytes.end());
    // Chunk id 3, length 4, the stamp made from version 0x35000, then the payload without a
    // terminator.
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
    // An empty dictionary is a struct chunk alone: 12 bytes of header and the 4-byte count.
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
    // The count of 2 comes first, then two objects of type 6 whose raw chunks are empty. The last
    // line's final End closes the dictionary, which fixes its length.
    oTwo.Begin(GfxChunkNamedDataDictionary).Begin(1).U32(2).End();
    oTwo.Begin(GfxChunkNamedData).Begin(1).U32(6).End().String("one").Header(3, 0).End();
    oTwo.Begin(GfxChunkNamedData).Begin(1).U32(6).End().String("two").Header(3, 0).End().End();
    GfxReadStream oTwoIn(oTwo.Bytes());
    ASSERT_TRUE(GfxStreamFindChunk(oTwoIn.Get(), GfxChunkNamedDataDictionary, nullptr, nullptr));
    GfxNamedDataDictionary* pTwo = GfxNamedDataDictionaryStreamRead(oTwoIn.Get());
    ASSERT_NE(pTwo, nullptr);
    std::vector<std::string> vNames;
    EXPECT_EQ(pTwo, GfxNamedDataDictionaryForAll(
                        pTwo,
                        [](GfxNamedData* a_pData, void* a_pUser) {
                            static_cast<std::vector<std::string>*>(a_pUser)->push_back(GfxNamedDataGetName(a_pData));
                            // Returning 1 keeps the walk going; both names are needed to see the
                            // order.
                            return 1;
                        },
                        &vNames));
    EXPECT_EQ(vNames, (std::vector<std::string>{"two", "one"}));
    GfxNamedDataDictionaryDestroy(pTwo);

    GfxNamedDataDictionaryDestroy(pDictionary);
    // The dictionary gives up its references when it is destroyed but leaves an object alive while
    // someone else still holds it.
    EXPECT_EQ(pData->m_iRefCount, 1); // alive with the caller's reference
    // Destroying the current dictionary also clears the current setting, so no pointer to it stays
    // behind.
    EXPECT_EQ(GfxNamedDataGetCurrentDictionary(), nullptr);
    GfxNamedDataRelease(pData);
    GfxNamedDataRelease(pBack);
}

TEST_F(GfxMatFXTest, RawPayloadsLargerThanTheirChunkAreRefused)
{
    oCGfxChunkBuilder oOut;
    // The declared 48 bytes cover 16 of struct chunk, 16 for the name "x", the 12-byte raw header
    // and 4 more, while the raw header claims 64. The real bytes are all present, so only a check
    // against the chunk's length can refuse them.
    oOut.Begin(GfxChunkNamedData).ForceLength(44 + 4);
    oOut.Begin(1).U32(6).End().String("x").Header(3, 64).Zeros(64).End();
    GfxReadStream oStream(oOut.Bytes());
    std::uint32_t uLength = 0;
    GfxTakeError();
    ASSERT_TRUE(GfxStreamFindChunk(oStream.Get(), GfxChunkNamedDataDictionary, &uLength, nullptr) == 0);
    GfxReadStream oAgain(oOut.Bytes());
    // Through a dictionary, whose data chunk declares fewer bytes than its payload.
    oCGfxChunkBuilder oDictionary;
    // The dictionary's own length is computed from the bytes it really holds, so the contradiction
    // lies in the inner chunk alone.
    oDictionary.Begin(GfxChunkNamedDataDictionary).Begin(1).U32(1).End().Raw(oOut.Bytes().data(), oOut.Size()).End();
    GfxReadStream oIn(oDictionary.Bytes());
    ASSERT_TRUE(GfxStreamFindChunk(oIn.Get(), GfxChunkNamedDataDictionary, nullptr, nullptr));
    GfxTakeError();
    EXPECT_EQ(GfxNamedDataDictionaryStreamRead(oIn.Get()), nullptr);
    // The failure of one object fails the whole dictionary and is reported as a read error.
    EXPECT_EQ(GfxTakeError().m_uCode, E_GFX_READ);
    // An unknown data type fails.
    oCGfxChunkBuilder oUnknown;
    oUnknown.Begin(GfxChunkNamedData).Begin(1).U32(7).End().String("x").Header(3, 0).End();
    GfxReadStream oUnknownIn(oUnknown.Bytes());
    ASSERT_TRUE(GfxStreamFindChunk(oUnknownIn.Get(), GfxChunkNamedData, nullptr, nullptr));
    EXPECT_EQ(GfxNamedDataStreamRead(oUnknownIn.Get()), nullptr);
}

// Data can be saved to and looked up from files in one folder. The folder text and a scratch
// buffer share a block, and lookups must not lead outside that folder.
TEST_F(GfxMatFXTest, NamedDataIsFoundInFilesUnderTheFolderOnly)
{
    // A 300-character folder grows the block: the scratch buffer follows the text.
    const std::string sLong(300, 'f');
    ASSERT_TRUE(GfxNamedDataSetFolder(sLong.c_str()));
    const GfxNamedDataModule* pModule = GfxNamedDataModuleGet();
    // 300 characters and the terminator make 301, and the scratch buffer starts right behind them.
    // Its address therefore changes whenever the folder's capacity does.
    EXPECT_EQ(pModule->m_uFolderCapacity, 301u);
    EXPECT_EQ(pModule->m_pScratch - pModule->m_pFolder, 301);

    // The fixture starts no file system, so this test starts one and shuts it down again before
    // the engine ends.
    GfxFsManagerInit();
    GfxFileSystem* pSystem = GfxWin32FsCreate();
    ASSERT_TRUE(pSystem && GfxFsRegister(pSystem));
    GfxFsUseWin32AsDefault();
    const std::filesystem::path oDir = std::filesystem::temp_directory_path() / ("gfxnamed" + std::to_string(::getpid()));
    std::filesystem::create_directories(oDir / "inner");
    const std::string sFolder = (oDir / "inner").string() + "/";
    ASSERT_TRUE(GfxNamedDataSetFolder(sFolder.c_str()));
    // With no current dictionary the object is held by its caller alone. Once released it is gone,
    // so the lookup that follows has to go to the file.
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
    // The full 40-character name is asked for, and it has to be shortened to the same 31
    // characters as the file's name.
    GfxNamedData* pFound = GfxNamedDataFind(sName.c_str());
    ASSERT_NE(pFound, nullptr);
    EXPECT_EQ(pFound->m_iType, 6);
    GfxNamedDataRelease(pFound);
    // Names that climb out of the folder or are absolute are not looked up.
    std::filesystem::copy_file(oDir / "inner" / std::string(31, 'n'), oDir / "outside");
    // A valid file lies at this place, so null means that the name was refused and not that
    // nothing was there.
    EXPECT_EQ(GfxNamedDataFind("../outside"), nullptr);
    EXPECT_EQ(GfxNamedDataFind((oDir / "outside").string().c_str()), nullptr);
    std::filesystem::remove_all(oDir);
    GfxFsManagerShutdown();
}

// A texture set belongs to a material under a kind number, and only registered kinds can be
// created or read. The test covers an empty set, a round trip of a filled one, and entries that
// must be refused.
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
    // The kind 5 set is created on the same material that already has a set of kind 6, and each
    // kind is written under its own extension id.
    ASSERT_TRUE(GfxMaterialCreateTextureSet(pMaterial, 5, 2));
    GfxMaterialTextureSet* pSet = GfxMaterialGetTextureSet(pMaterial, 5);
    GfxTextureSetSetByte(pSet, 1, 7);
    GfxNamedData* pData = GfxNamedDataCreate();
    GfxNamedDataSetName(pData, "shared");
    GfxTextureSetSetNamedData(pSet, pData);
    // The entry refers to the named data by name, so the object must be in the current dictionary
    // for the read below to find it.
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
    // The same object must come back, not a copy with an equal name.
    EXPECT_EQ(pBackSet->m_pNamedData, pData); // found by name
    GfxMaterialDestroy(pBack);
    GfxMaterialDestroy(pMaterial);
    // Both materials are gone by now, and their sets have released the references they held on the
    // shared data.
    EXPECT_EQ(pData->m_iRefCount, 2); // the caller's and the dictionary's
    GfxNamedDataRelease(pData);

    // Sets of more than eight textures or of an unregistered kind are refused.
    for (const std::vector<std::uint8_t>& vEntry : {std::vector<std::uint8_t>{2, 0x70, 3, 0, 6, 9, 0, 0},
                                                    std::vector<std::uint8_t>{2, 0x70, 3, 0, 4, 0, 0, 0}})
    {
        // Clears any earlier error, so the code checked after the read belongs to this entry. The
        // first entry fails on its count of 9, the second on kind 4 inside an entry for kind 6.
        GfxTakeError();
        EXPECT_EQ(Read(MaterialWith(GfxTextureSetKind6Id, vEntry)), nullptr);
        EXPECT_EQ(GfxTakeError().m_uCode, E_GFX_READ);
    }
}
