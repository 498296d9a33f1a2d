/*
 * Loads geometry and particle geometry from level records built in memory, then checks which
 * atomic was read, the name, the draw list, the particle arrays and the texture count. The fixture
 * puts a game manager of its own into the registry, because the hero skins set there decide which
 * atomic a load picks. LoadGeometry wraps a record in a one-object level and gives null when the
 * load fails, which is how the tests on damaged records see the failure. Particle geometries are
 * also saved again and compared byte by byte with an expected block.
 */
#include "KSceneTestHelpers.h"

#include "Legacy/Core/CKSavingManager.h"
#include "Legacy/Core/Game/CDefaultGameManager.h"
#include "Legacy/Graphics/Textures/GfxTexture.h"
#include "Legacy/Graphics/World/GfxAtomic.h"
#include "Legacy/Scene/CParticleGeometry.h"
#include "Tools/LegacyRecords/oCGfxChunkBuilder.h"
#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"

namespace
{
// The sample atomic with its object flags set to a_uFlags, to tell outfits
// apart.
std::vector<std::uint8_t> GeometryTestAtomic(std::int32_t a_iFlags)
{
    // The geometry is the same for every outfit, so the flags are the one mark that shows which
    // atomic was read.
    oSGfxAtomicRecord oAtomic;
    oAtomic.m_bEmbedGeometry = true;
    oAtomic.m_oGeometry = oGfxSampleTwoQuads();
    oAtomic.m_iFlags = a_iFlags;
    oCGfxChunkBuilder oOut;
    oGfxWriteAtomicChunk(oOut, oAtomic);
    return oOut.Bytes();
}

class CGeometryTest : public KSceneTest
{
protected:
    void SetUp() override
    {
        KSceneTest::SetUp();
        // The registry is given the address of a fixture member, so TearDown has to take it out
        // again before the fixture goes.
        oGetLegacyYellowPages()->SetGameManager(&m_oManager);
    }
    void TearDown() override
    {
        oGetLegacyYellowPages()->SetGameManager(nullptr);
        KSceneTest::TearDown();
    }
    // Loads one geometry of the class; null when the load fails.
    template<class T = CGeometry>
    T* LoadGeometry(const oSLegacyGeometryRecord& a_rRecord, std::uint32_t a_uClassId = 2)
    {
        // T and the class id have to be changed together: CGeometry goes with 2, CParticleGeometry
        // with 1.
        if (LoadLevel({{10, std::uint16_t(a_uClassId), 1, 2, 0, {oLegacyGeometryData(a_rRecord)}}}) != 1)
            return nullptr;
        return Object<T>(10, a_uClassId);
    }

    CDefaultGameManager m_oManager;
};
} // namespace

// The outfit number is an index into the record's atomics. An outfit the record does not have
// falls back to the first atomic, and the bridge is told only of an outfit other than 0 that was
// found.
TEST_F(CGeometryTest, OutfitsReadTheChosenAtomicAndRenameForIt)
{
    struct SCase
    {
        // Two bits for each hero, lowest first: 0x08 is outfit 0 for hero 0 and outfit 2 for hero
        // 1.
        std::uint8_t m_uSkins;
        // 0x2000 says the record holds outfits; 0x4000 on top of it selects hero 1.
        std::uint32_t m_uFlags;
        int m_iOutfits;
        int m_iExpected; // object flags of the atomic read
        KSceneStrings m_vOutfitCalls;
    };
    const std::vector<SCase> vCases = {
        {0x02, 0x2000, 3, 3, {"Bridge.ApplyOutfit(Hero,2)"}},                     // hero 0 outfit 2 of 3: the third
        {0x08, 0x6000, 3, 3, {"Bridge.ApplyOutfit(Hero,2)"}},                     // hero 1 (bit 14) outfit 2
        {0x03, 0x2000, 2, 1, {}},                                                 // outfit 3 of 2: the first, no rename
        {0x00, 0x2000, 3, 1, {}},                                                 // outfit 0 never renames
        {0x01, 0x0000, 1, 1, {}},                                                 // no outfits in the file
    };
    for (const SCase& rCase : vCases)
    {
        // Set before the load, since the atomic is chosen while the record is read.
        m_oManager.SetHeroSkins(rCase.m_uSkins);
        oSLegacyGeometryRecord oRecord;
        oRecord.m_uFlags = rCase.m_uFlags;
        // Flags count from 1, so an expected 3 means the atomic at index 2.
        for (int i = 1; i <= rCase.m_iOutfits; ++i)
            oRecord.m_vAtomics.push_back(GeometryTestAtomic(i));
        oRecord.m_sName = "Hero";
        oRecord.m_sSecondName = "Second";
        oRecord.m_iStoredValue = 77;
        // Drops the calls of the case before, so the list compared below belongs to this load.
        KTakeRecordedCalls();
        CGeometry* pGeometry = LoadGeometry(oRecord);
        ASSERT_NE(nullptr, pGeometry) << int(rCase.m_uSkins);
        ASSERT_NE(nullptr, pGeometry->GetAtomic());
        EXPECT_EQ(rCase.m_iExpected, pGeometry->GetAtomic()->m_oHead.m_oObject.m_uFlags) << int(rCase.m_uSkins);
        // The fields after the atomics were read in place.
        EXPECT_EQ(77, pGeometry->m_iStoredValue);
        EXPECT_STREQ("Hero", pGeometry->GetName());
        EXPECT_EQ(rCase.m_vOutfitCalls, Calls("Bridge.ApplyOutfit")) << int(rCase.m_uSkins);
    }
}

// The longest name that loads has 9,997 characters. A negative stored length is taken as an empty
// name and does not fail the load.
TEST_F(CGeometryTest, NamesHashesAndMeshReferences)
{
    struct SCase
    {
        const char* m_pName;
        std::string m_sName;
        int m_iStoredLength;
        bool m_bLoads;
        std::size_t m_uResolves;
    };
    const std::vector<SCase> vCases = {
        {"empty name: hash 0, nothing resolved", "", -0x10000, true, 0},
        {"9,997 characters", std::string(9997, 'g'), -0x10000, true, 2},
        {"9,998 characters", std::string(9998, 'g'), -0x10000, false, 0},
        {"negative length", "", -3, true, 0},
    };
    for (const SCase& rCase : vCases)
    {
        oSLegacyGeometryRecord oRecord;
        oRecord.m_vAtomics = {oGfxSampleAtomic()};
        oRecord.m_sName = rCase.m_sName;
        oRecord.m_iNameLength = rCase.m_iStoredLength;
        KTakeRecordedCalls();
        CGeometry* pGeometry = LoadGeometry(oRecord);
        EXPECT_EQ(rCase.m_bLoads, pGeometry != nullptr) << rCase.m_pName;
        // A named geometry makes two resolve calls; an empty name or a failed load makes none.
        EXPECT_EQ(rCase.m_uResolves, Calls("Bridge.Resolve").size()) << rCase.m_pName;
        if (pGeometry)
            EXPECT_EQ(rCase.m_sName.empty(), pGeometry->GetNameHash() == 0) << rCase.m_pName;
    }
    // The file's other kinds hold no names; an atomic missing from the
    // record fails.
    oSLegacyGeometryRecord oNoAtomic;
    oNoAtomic.m_sName = "G";
    EXPECT_EQ(nullptr, LoadGeometry(oNoAtomic));
    // The record still has no atomic, but with 0x80 set none is required, so what failed above now
    // loads.
    oNoAtomic.m_uFlags = 0x80;
    EXPECT_NE(nullptr, LoadGeometry(oNoAtomic));
}

// The low four bits of the flags hold the draw list, bits 4 and 5 the blend mode, 0x400 is the
// late bit and 0x200 keeps the list as loaded. For example 0x415 is list 5, blend mode 1, late: a
// plain geometry moves to 11 and a particle geometry to 13. Blend mode 3 leaves a plain geometry
// on its loaded list, late or not.
TEST_F(CGeometryTest, DrawListsFollowBlendModeAndLateBit)
{
    struct SCase
    {
        std::uint32_t m_uFlags;
        std::uint32_t m_uPlain;
        std::uint32_t m_uParticle;
    };
    // Loaded draw list 5 in every case.
    const std::vector<SCase> vCases = {
        {0x05, 1, 7},          {0x15, 2, 7},          {0x25, 8, 7},           {0x35, 5, 7},
        {0x405, 11, 13},       {0x415, 11, 13},       {0x425, 12, 13},        {0x435, 5, 13},
        {0x205, 5, 5}, // fixed: kept, but a particle geometry still gains the world-space bit
    };
    for (const SCase& rCase : vCases)
    {
        oSLegacyGeometryRecord oRecord;
        oRecord.m_uFlags = rCase.m_uFlags;
        oRecord.m_vAtomics = {oGfxSampleAtomic()};
        CGeometry* pPlain = LoadGeometry(oRecord);
        ASSERT_NE(nullptr, pPlain);
        // A plain geometry has to be asked for its new list; the particle geometry below has it
        // straight after the load.
        pPlain->UpdateRenderList();
        EXPECT_EQ(rCase.m_uPlain, pPlain->m_uFlags & 0xF) << std::hex << rCase.m_uFlags;
        CParticleGeometry* pParticle = LoadGeometry<CParticleGeometry>(oRecord, 1);
        ASSERT_NE(nullptr, pParticle);
        EXPECT_EQ(rCase.m_uParticle, pParticle->m_uFlags & 0xF) << std::hex << rCase.m_uFlags;
        EXPECT_TRUE(pParticle->m_uFlags & CGeometry::FlagWorldSpace);
    }
}

// Takes a particle block through load, new bounds, save and an empty tank, with numbers chosen so
// that each step leaves a trace.
TEST_F(CGeometryTest, ParticleBlocksBuiltFromFields)
{
    const float afSphere[4] = {0.0f, 0.0f, 0.0f, 9.0f};
    // Flag bit 7 (fields), 12 positions, 22 constant colour, 26 and 27 the
    // texture coordinates (the second read wins).
    const std::uint32_t uFlags = 0x80 | (1u << 12) | (1u << 22) | (1u << 26) | (1u << 27);
    // Fields follow in the order of their flag bits: two positions at x 1 and 3 (24 bytes), one
    // colour (4), four texture values, then eight.
    oCLegacyRecordBuilder oFields;
    oFields.F32(1.0f).F32(0.0f).F32(0.0f).F32(3.0f).F32(0.0f).F32(0.0f);
    oFields.U32(0x11223344u);
    // The nines belong to the first texture form and are overwritten by the 0 to 7 of the second,
    // so a 9 left in the tank would mean the wrong order.
    for (int i = 0; i < 4; ++i)
        oFields.F32(9.0f);
    for (int i = 0; i < 8; ++i)
        oFields.F32(float(i));
    const std::vector<std::uint8_t> vFields = oFields.Take();
    oSLegacyGeometryRecord oRecord;
    oRecord.m_uFlags = uFlags;
    oRecord.m_vBlock = oLegacyParticleBlock(GfxTankPosition, 2, 2, afSphere, vFields);
    CParticleGeometry* pParticle = LoadGeometry<CParticleGeometry>(oRecord, 1);
    ASSERT_NE(nullptr, pParticle);
    EXPECT_EQ(2, pParticle->GetCapacity());
    EXPECT_EQ(2, pParticle->GetActiveCount());
    GfxParticleTank* pTank = GfxParticleTankGet(pParticle->GetAtomic());
    ASSERT_NE(nullptr, pTank);
    EXPECT_EQ(7.0f, pTank->m_afTexValues[7]);
    EXPECT_EQ(0.0f, pTank->m_afTexValues[0]);
    EXPECT_TRUE(pTank->m_uChanged & GfxTankChangedCount);
    EXPECT_TRUE(pTank->m_uChanged & GfxTankPosition); // committed
    // The radius still comes from the block; positions count only once the bounds are recomputed.
    EXPECT_EQ(9.0f, pParticle->GetAtomic()->m_oWorldSphere.m_fRadius);
    pParticle->RecomputeBoundsFromPositions();
    // The centre is midway between x 1 and 3. The radius of 2.2 is wider than the 1 needed to
    // reach both positions.
    EXPECT_FLOAT_EQ(2.0f, pParticle->GetAtomic()->m_oBoundingSphere.m_vCentre.x);
    EXPECT_FLOAT_EQ(2.2f, pParticle->GetAtomic()->m_oBoundingSphere.m_fRadius);

    // Saved: the block's fields as they were read (the second texture form
    // written twice from the one store).
    KMemBytes oOut({});
    EXPECT_EQ(1, pParticle->Save(&oOut.m_oFile, 4));
    // The save writes the recomputed sphere, not the radius of 9 that was loaded.
    const float afNewSphere[4] = {2.0f, 0.0f, 0.0f, 2.2f};
    oCLegacyRecordBuilder oExpected;
    oExpected.Bytes(vFields.data(), 24 + 4);
    // The first form comes out as 0 to 3, the start of the eight values that replaced its nines.
    for (int i = 0; i < 4; ++i)
        oExpected.F32(float(i));
    for (int i = 0; i < 8; ++i)
        oExpected.F32(float(i));
    // The expected format is taken from the tank, since that is what the save writes.
    EXPECT_EQ(oLegacyParticleBlock(pTank->m_oChannels.m_uFormat, 2, 2, afNewSphere, oExpected.Take()), oOut.Used());

    // No active particle: a zero sphere at the origin.
    pTank->m_iCount = 0;
    pParticle->RecomputeBoundsFromPositions();
    EXPECT_EQ(0.0f, pParticle->GetAtomic()->m_oBoundingSphere.m_fRadius);
    EXPECT_EQ(0.0f, pParticle->GetAtomic()->m_oBoundingSphere.m_vCentre.x);
}

// The counts are checked against each other and against the bytes that are really there before a
// geometry is made.
TEST_F(CGeometryTest, DamagedParticleBlocksFailTheLoad)
{
    const float afSphere[4] = {};
    struct SCase
    {
        const char* m_pName;
        std::int32_t m_iActive;
        std::int32_t m_iCapacity;
        std::size_t m_uArrayBytes;
        bool m_bLoads;
    };
    // A position takes 12 bytes, so four need 48 and 47 is one short. The huge capacity times 12
    // wraps to -12 in 32 bits, which a plain upper limit would let through, and it must fail even
    // with no active particle.
    const std::vector<SCase> vCases = {
        {"arrays as announced", 4, 4, 48, true},
        {"arrays larger than the record", 4, 4, 47, false},
        {"huge capacity", 0, 0x7FFFFFFF, 48, false},
        {"more active than capacity", 5, 4, 48, false},
        {"negative capacity", 0, -1, 0, false},
    };
    for (const SCase& rCase : vCases)
    {
        oSLegacyGeometryRecord oRecord;
        oRecord.m_uFlags = 0x80 | (1u << 12);
        oRecord.m_vBlock = oLegacyParticleBlock(GfxTankPosition, rCase.m_iActive, rCase.m_iCapacity, afSphere,
                                                std::vector<std::uint8_t>(rCase.m_uArrayBytes, 0));
        EXPECT_EQ(rCase.m_bLoads, LoadGeometry<CParticleGeometry>(oRecord, 1) != nullptr) << rCase.m_pName;
    }
}

TEST_F(CGeometryTest, ParticleTexturesAreReadByNameSavedAndCounted)
{
    const float afSphere[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    // A 16-bit length, low byte first, then the characters without a terminator. The damaged case
    // {5, 0, 'S', 'p'} thus announces five characters and has two.
    const auto Named = [](const std::string& a_rName) {
        oCLegacyRecordBuilder o;
        o.U16(std::uint16_t(a_rName.size())).Bytes(std::vector<std::uint8_t>(a_rName.begin(), a_rName.end()));
        return o.Take();
    };
    struct SCase
    {
        const char* m_pName;
        std::vector<std::uint8_t> m_vField;
        bool m_bLoads;
        // Whether the geometry ends up holding the texture. An unknown name still loads and gives
        // none.
        bool m_bSpark;
    };
    const std::vector<SCase> vCases = {
        {"a loaded texture", Named("Spark"), true, true},
        {"none (length 0)", {0, 0}, true, false},
        {"a name no texture has", Named("Smoke"), true, false},
        {"a name running past the record", {5, 0, 'S', 'p'}, false, false},
        {"no length", {}, false, false},
    };
    for (const SCase& rCase : vCases)
    {
        // A loaded texture "Spark" in the current dictionary, which holds its
        // one count (a level's release destroys the dictionaries, so the
        // level goes first).
        m_pLoader.reset();
        GfxTexDictionary* pDictionary = GfxTexDictionaryCreate();
        GfxTexture* pSpark = GfxTextureCreate(nullptr);
        ASSERT_TRUE(pDictionary && pSpark);
        GfxTextureSetName(pSpark, "Spark");
        GfxTexDictionaryAddTexture(pDictionary, pSpark);
        GfxTexDictionarySetCurrent(pDictionary);
        oSLegacyGeometryRecord oRecord;
        // Bit 29 announces the texture name. It is the one field here, so the block holds no
        // particle arrays.
        oRecord.m_uFlags = 0x80 | (1u << 29);
        oRecord.m_vBlock = oLegacyParticleBlock(GfxTankPosition, 0, 1, afSphere, rCase.m_vField);
        CParticleGeometry* pParticle = LoadGeometry<CParticleGeometry>(oRecord, 1);
        EXPECT_EQ(rCase.m_bLoads, pParticle != nullptr) << rCase.m_pName;
        if (!pParticle)
            continue;
        EXPECT_EQ(rCase.m_bSpark ? pSpark : nullptr, pParticle->GetTexture()) << rCase.m_pName;
        // One count belongs to the dictionary and the second to the geometry that found the
        // texture.
        EXPECT_EQ(rCase.m_bSpark ? 2 : 1, pSpark->m_iRefCount) << rCase.m_pName;
        if (!rCase.m_bSpark)
            continue;
        // Saved by name through the file's writer; without one, as none.
        CKSavingManager oWriter;
        KMemBytes oOut({});
        oOut.m_oFile.SetWriter(&oWriter);
        ASSERT_EQ(1, pParticle->Save(&oOut.m_oFile, 4));
        EXPECT_EQ(oLegacyParticleBlock(pParticle->GetAtomic() ? GfxParticleTankGet(pParticle->GetAtomic())->m_oChannels.m_uFormat : 0,
                                       0, 1, afSphere, Named("Spark")),
                  oOut.Used());
        KMemBytes oBare({});
        ASSERT_EQ(1, pParticle->Save(&oBare.m_oFile, 4));
        const std::vector<std::uint8_t> vBare = oBare.Used();
        // The last two bytes are the length of the texture name; the size check keeps end() - 2
        // inside the vector.
        ASSERT_GE(vBare.size(), 2u);
        EXPECT_EQ((std::vector<std::uint8_t>{0, 0}), std::vector<std::uint8_t>(vBare.end() - 2, vBare.end()));
        // The same texture again keeps it; none lowers its count; the
        // geometry's release drops what it holds.
        pParticle->SetTexture(pSpark);
        EXPECT_EQ(2, pSpark->m_iRefCount);
        EXPECT_EQ(pSpark, pParticle->GetTexture());
        pParticle->SetTexture(nullptr);
        EXPECT_EQ(1, pSpark->m_iRefCount);
        EXPECT_EQ(nullptr, pParticle->GetTexture());
        pParticle->SetTexture(pSpark);
        pParticle->Clear();
        // Clear gives back the geometry's count, which leaves the dictionary's.
        EXPECT_EQ(1, pSpark->m_iRefCount);
    }
}
