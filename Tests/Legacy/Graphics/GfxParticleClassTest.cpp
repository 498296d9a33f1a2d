#include "Legacy/Graphics/Extensions/GfxParticleClass.h"
#include "Legacy/Graphics/Extensions/GfxParticleEmitter.h"

#include "GfxTableReadHooks.h"
#include "GfxTestEngine.h"
#include "Tools/LegacyRecords/oGfxParticleRecords.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace
{
std::vector<std::int32_t> GfxTableIds(const GfxParticlePropertyTable* a_pTable)
{
    return std::vector<std::int32_t>(a_pTable->m_piIds, a_pTable->m_piIds + a_pTable->m_iCount);
}
// Offsets of the stored layout (the in-memory one is wider for emitters).
std::vector<std::int32_t> GfxTableOffsets(const GfxParticlePropertyTable* a_pTable)
{
    std::vector<std::int32_t> vOffsets{0};
    for (std::int32_t i = 0; i < a_pTable->m_iCount; ++i)
        vOffsets.push_back(vOffsets.back() + a_pTable->m_piSizes[i]);
    return vOffsets;
}

// The content of a 0x25 chunk held in bytes (its header skipped).
GfxParticlePropertyTable* GfxReadTable(const std::vector<std::uint8_t>& a_vChunk)
{
    GfxReadStream oStream(a_vChunk);
    std::uint32_t uLength = 0;
    return GfxStreamFindChunk(oStream.Get(), GfxChunkParticle, &uLength, nullptr) ? GfxPropertyTableStreamReadSized(oStream.Get(), uLength)
                                                                                  : nullptr;
}

int GfxReadLibrary(const std::vector<std::uint8_t>& a_vBytes)
{
    GfxReadStream oStream(a_vBytes);
    std::uint32_t uLength = 0;
    return GfxStreamFindChunk(oStream.Get(), GfxChunkParticle, &uLength, nullptr)
               ? GfxParticleClassLibraryStreamReadSized(oStream.Get(), uLength)
               : 0;
}

int s_iGfxInstalled = 0;
GfxEmitterClass* GfxCountInstall(GfxEmitterClass* a_pClass)
{
    ++s_iGfxInstalled;
    return a_pClass;
}
} // namespace

class GfxParticleClassTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_oEngine.Started()); }
    void TearDown() override { GfxParticleClassesShutdown(); }
    GfxStartedEngine m_oEngine;
};

TEST_F(GfxParticleClassTest, TablesAreSharedByIdsAndRoundedSizes)
{
    const std::int32_t aiIds[2] = {1, 0}, aiSizes[2] = {12, 16};
    GfxParticlePropertyTable* pTable = GfxPropertyTableCreate(2, aiIds, aiSizes);
    ASSERT_NE(nullptr, pTable);
    EXPECT_EQ(pTable, GfxPropertyTableCreate(2, aiIds, aiSizes));
    EXPECT_EQ(2, pTable->m_iRefCount);
    EXPECT_EQ(1, GfxPropertyTableRelease(pTable));
    EXPECT_EQ(pTable, GfxPropertyTableHead());
    // Found whatever the order of its properties.
    const std::int32_t aiOtherIds[2] = {0, 1}, aiOtherSizes[2] = {16, 12};
    EXPECT_EQ(pTable, GfxPropertyTableFind(2, aiOtherIds, aiOtherSizes));
    EXPECT_EQ(1, GfxPropertyTableMatches(pTable, 2, aiOtherIds, aiOtherSizes));
    // Key: (16 n + 16) | (sum >> 10) | (sum << 10) with sum 1.
    EXPECT_EQ(0x430u, pTable->m_uKey);
    EXPECT_EQ(pTable, GfxPropertyTableFindByKey(0x430));
    // Lookups give in-memory offsets: 12 bytes stored, 16 in an emitter table's 8-aligned layout.
    EXPECT_EQ(12, GfxTableOffsets(pTable)[1]);
    EXPECT_EQ(16, GfxLookupEntryById(pTable, 0));
    EXPECT_EQ(-1, GfxLookupEntryById(pTable, 5));
    EXPECT_EQ(0, GfxPropertyTableRelease(nullptr));

    // A size of 6 takes 8 bytes, and never matches itself in a search.
    const std::int32_t aiOdd[3] = {0, 2, 3}, aiOddSizes[3] = {16, 6, 4};
    GfxParticlePropertyTable* pOdd = GfxPropertyTableCreate(3, aiOdd, aiOddSizes);
    EXPECT_EQ((std::vector<std::int32_t>{0, 16, 24, 28}), GfxTableOffsets(pOdd));
    EXPECT_EQ(6, pOdd->m_piDeclared[1]);
    GfxParticlePropertyTable* pOddAgain = GfxPropertyTableCreate(3, aiOdd, aiOddSizes);
    EXPECT_NE(pOdd, pOddAgain);

    // Extending: an id already there gives null and leaves the table.
    const std::int32_t iTaken = 1, iNew = 7, iSize = 10;
    EXPECT_EQ(nullptr, GfxPropertyTableExtend(pTable, 1, &iTaken, &iSize));
    EXPECT_EQ(1, pTable->m_iRefCount);
    GfxParticlePropertyTable* pLonger = GfxPropertyTableExtend(pTable, 1, &iNew, &iSize);
    ASSERT_NE(nullptr, pLonger);
    EXPECT_EQ((std::vector<std::int32_t>{1, 0, 7}), GfxTableIds(pLonger));
    EXPECT_EQ((std::vector<std::int32_t>{0, 12, 28, 40}), GfxTableOffsets(pLonger));
}

TEST_F(GfxParticleClassTest, TablesStreamAsStored)
{
    GfxParticlePropertyTable* pEmpty = GfxPropertyTableCreate(0, nullptr, nullptr);
    GfxWriteStream oOut;
    ASSERT_NE(nullptr, GfxPropertyTableStreamWrite(pEmpty, oOut.Get()));
    const std::vector<std::uint8_t> vEmpty = oOut.Take();
    EXPECT_EQ(GfxWords({0x25, 8, 0x1C020065, 16, 0}), vEmpty);
    GfxPropertyTableRelease(pEmpty);
    GfxParticlePropertyTable* pBack = GfxReadTable(vEmpty);
    ASSERT_NE(nullptr, pBack);
    EXPECT_EQ(0, pBack->m_iCount);

    const std::int32_t aiIds[2] = {0, 1}, aiSizes[2] = {40, 172};
    GfxParticlePropertyTable* pTable = GfxPropertyTableCreate(2, aiIds, aiSizes);
    pTable->m_uKey = 0xABCD;
    GfxWriteStream oTwo;
    ASSERT_NE(nullptr, GfxPropertyTableStreamWrite(pTable, oTwo.Get()));
    EXPECT_EQ(GfxWords({0x25, 24, 0x1C020065, 0xABCD, 2, 0, 1, 40, 172}), oTwo.Take());
    EXPECT_EQ(24u, GfxPropertyTableStreamSize(pTable));
}

TEST_F(GfxParticleClassTest, OlderTablesGrowTheStandardEmitterWithoutTouchingSharedOnes)
{
    // A table made in code with the older sizes, and held.
    const std::int32_t aiIds[2] = {0, 1}, aiOld[2] = {12, 168};
    GfxParticlePropertyTable* pHeld = GfxPropertyTableCreate(2, aiIds, aiOld);
    oCGfxChunkBuilder oChunk;
    oGfxWritePropertyTable(oChunk, 0x99, {{0, 12}, {1, 168}});
    GfxParticleSetDataVersion(2);
    GfxParticlePropertyTable* pRead = GfxReadTable(oChunk.Bytes());
    ASSERT_NE(nullptr, pRead);
    EXPECT_NE(pHeld, pRead);
    EXPECT_EQ(172, pRead->m_piDeclared[1]);
    EXPECT_EQ((std::vector<std::int32_t>{0, 12, 184}), GfxTableOffsets(pRead));
    EXPECT_EQ(0x99u, pRead->m_uKey);
    EXPECT_EQ((std::vector<std::int32_t>{0, 12, 180}), GfxTableOffsets(pHeld));
    // Version 3 data, or a first property of 16 bytes, is taken as it stands.
    GfxParticleSetDataVersion(3);
    EXPECT_EQ(pHeld, GfxReadTable(oChunk.Bytes()));
    GfxParticleSetDataVersion(2);
    oCGfxChunkBuilder oCurrent;
    oGfxWritePropertyTable(oCurrent, 0x98, {{0, 16}, {1, 168}});
    EXPECT_EQ(168, GfxReadTable(oCurrent.Bytes())->m_piDeclared[1]);
}

TEST_F(GfxParticleClassTest, CountsThatTheChunkCannotHoldAreRefused)
{
    for (std::int64_t iCount : {3, 0x7FFFFFFF, -2})
    {
        oCGfxChunkBuilder oChunk;
        oGfxWritePropertyTable(oChunk, 1, {{0, 16}, {1, 12}}, iCount);
        GfxTakeError();
        EXPECT_EQ(nullptr, GfxReadTable(oChunk.Bytes())) << iCount;
        EXPECT_EQ(E_GFX_READ, GfxTakeError().m_uCode) << iCount;
    }
    // Library counts: more tables or classes than the library holds, with a
    // well-formed table chunk right after the library that must not be taken.
    const std::vector<oSGfxClassLibraryTable> vTables{{0x10, {{0, 16}}}};
    struct SCase
    {
        std::int64_t m_iTables, m_iParticles, m_iEmitters;
    };
    const SCase aCases[] = {{2, -1, -1}, {0x7FFFFFFF, -1, -1}, {-1, 1, -1}, {-1, -1, 0xFFFFFFFF}};
    for (const SCase& c : aCases)
    {
        std::vector<std::uint8_t> vBytes = oGfxClassLibrary(3, vTables, {}, {}, c.m_iTables, c.m_iParticles, c.m_iEmitters);
        oCGfxChunkBuilder oAfter;
        oGfxWritePropertyTable(oAfter, 0x20, {{0, 16}, {9, 4}});
        oGfxWriteParticleClass(oAfter, 0x42, 0x20);
        vBytes.insert(vBytes.end(), oAfter.Bytes().begin(), oAfter.Bytes().end());
        GfxTakeError();
        EXPECT_EQ(0, GfxReadLibrary(vBytes)) << c.m_iTables << " " << c.m_iParticles;
        EXPECT_EQ(E_GFX_READ, GfxTakeError().m_uCode);
        EXPECT_EQ(nullptr, GfxPropertyTableFindByKey(0x20));
        EXPECT_EQ(nullptr, GfxParticleClassFindByFlags(0x42));
        GfxParticleClassesShutdown();
    }
}

TEST_F(GfxParticleClassTest, StandardClassesFollowTheirFlags)
{
    struct SCase
    {
        bool m_bEmitter;
        std::int32_t m_iFlags;
        std::vector<std::int32_t> m_vIds;
        std::int32_t m_iRecordSize;
    };
    const SCase aCases[] = {{true, 0x01, {0, 1}, 212},
                            {true, 0x7F, {0, 1, 2, 3, 6, 8, 5, 4}, 556},
                            {false, 0x42, {0, 6, 1}, 40},
                            {false, 0xFE, {0, 6, 1, 2, 3, 7, 5, 4}, 16 + 12 + 12 + 32 + 32 + 64 + 32 + 8}};
    for (const SCase& c : aCases)
    {
        GfxParticlePropertyTable* pTable = nullptr;
        std::int32_t iRecord = 0, iCallbacks = 0;
        if (c.m_bEmitter)
        {
            GfxEmitterClass* pClass = GfxEmitterClassGetByFlags(c.m_iFlags);
            ASSERT_NE(nullptr, pClass);
            EXPECT_EQ(pClass, GfxEmitterClassGetByFlags(c.m_iFlags));
            EXPECT_EQ(2, pClass->m_iRefCount);
            pTable = pClass->m_pTable;
            iRecord = GfxPropertyTableStoredSize(pClass->m_pTable);
            iCallbacks = pClass->m_iCallbackCount;
            EXPECT_EQ(pClass, GfxEmitterClassFindByTable(pTable));
        }
        else
        {
            GfxParticleClass* pClass = GfxParticleClassGetByFlags(c.m_iFlags);
            ASSERT_NE(nullptr, pClass);
            pTable = pClass->m_pTable;
            iRecord = GfxPropertyTableStoredSize(pClass->m_pTable);
            iCallbacks = pClass->m_iCallbackCount;
        }
        EXPECT_EQ(c.m_vIds, GfxTableIds(pTable)) << c.m_iFlags;
        EXPECT_EQ(c.m_iRecordSize, iRecord) << c.m_iFlags;
        EXPECT_EQ(1, pTable->m_iRefCount); // the class's own
        EXPECT_EQ(1, iCallbacks);
    }
    // A class released to zero gives its table back.
    GfxEmitterClass* pOne = GfxEmitterClassFindByFlags(0x01);
    GfxParticlePropertyTable* pTable = pOne->m_pTable;
    ++pTable->m_iRefCount;
    GfxEmitterClassRelease(pOne);
    GfxEmitterClassRelease(pOne);
    EXPECT_EQ(nullptr, GfxEmitterClassFindByFlags(0x01));
    EXPECT_EQ(1, pTable->m_iRefCount);
    GfxPropertyTableRelease(pTable);
}

TEST_F(GfxParticleClassTest, ClassRecordsReadTheExistingClassOrOneOnTheKeyedTable)
{
    GfxEmitterClass* pStandard = GfxEmitterClassGetByFlags(0x03);
    GfxEmitterClassSetInstaller(&GfxCountInstall);
    s_iGfxInstalled = 0;
    const auto Read = [](std::uint32_t a_uFlags, std::uint32_t a_uKey) {
        oCGfxChunkBuilder oChunk;
        oGfxWriteParticleClass(oChunk, a_uFlags, a_uKey);
        GfxReadStream oStream(oChunk.Bytes());
        return GfxStreamFindChunk(oStream.Get(), GfxChunkParticle, nullptr, nullptr) ? GfxEmitterClassStreamRead(oStream.Get()) : nullptr;
    };
    EXPECT_EQ(pStandard, Read(0x03, 0xDEAD)); // equal flags: the existing class, whatever the key
    EXPECT_EQ(2, pStandard->m_iRefCount);
    EXPECT_EQ(nullptr, Read(0x100, 0xDEAD)); // no table has the key
    const std::int32_t iId = 0, iSize = 40;
    GfxParticlePropertyTable* pTable = GfxPropertyTableCreate(1, &iId, &iSize);
    GfxEmitterClass* pRead = Read(0x100, pTable->m_uKey);
    ASSERT_NE(nullptr, pRead);
    EXPECT_EQ(pTable, pRead->m_pTable);
    EXPECT_EQ(2, pTable->m_iRefCount);
    EXPECT_EQ(40, GfxPropertyTableStoredSize(pRead->m_pTable));
    EXPECT_EQ(0, pRead->m_iCallbackCount);
    EXPECT_EQ(1, s_iGfxInstalled);
    // Callback records are copied in.
    GfxEmitterCallbacks aRecords[2] = {};
    aRecords[1].m_apfnSlots[5] = [](void*, void* a_pEmitter, void*) { return a_pEmitter; };
    ASSERT_EQ(pRead, GfxEmitterClassSetCallbacks(pRead, 2, aRecords));
    aRecords[1].m_apfnSlots[5] = nullptr;
    EXPECT_NE(nullptr, pRead->m_pCallbacks[1].m_apfnSlots[5]);
    EXPECT_EQ(2, pRead->m_iCallbackCount);
}

TEST_F(GfxParticleClassTest, EmitterClassesOnTablesLaidOutAsParticleRecordsAreRefused)
{
    // A table whose first property is (or rounds to) the 16-byte particle
    // header keeps its stored widths: an emitter's callbacks would keep
    // pointers and keys past them.
    struct SCase
    {
        std::int32_t m_iHeaderSize;
        bool m_bTaken;
    };
    for (const SCase& c : {SCase{40, true}, SCase{16, false}, SCase{14, false}})
    {
        GfxEmitterClass* pLive = GfxEmitterClassGetByFlags(0x01);
        ASSERT_NE(nullptr, pLive);
        // The class on the table, then one on the standard emitter's table.
        const std::vector<oSGfxClassLibraryTable> vTables{{0x51, {{0, c.m_iHeaderSize}, {1, 12}}}};
        const std::vector<std::uint8_t> vBytes =
            oGfxClassLibrary(3, vTables, {}, {{0x100, 0x51}, {0x200, pLive->m_pTable->m_uKey}});
        GfxTakeError();
        EXPECT_EQ(c.m_bTaken ? 1 : 0, GfxReadLibrary(vBytes)) << c.m_iHeaderSize;
        EXPECT_EQ(c.m_bTaken ? E_GFX_NOERROR : E_GFX_READ, GfxTakeError().m_uCode) << c.m_iHeaderSize;
        EXPECT_EQ(c.m_bTaken, GfxEmitterClassFindByFlags(0x100) != nullptr) << c.m_iHeaderSize;
        EXPECT_EQ(c.m_bTaken, GfxEmitterClassFindByFlags(0x200) != nullptr) << c.m_iHeaderSize;
        // The live class is as it was.
        EXPECT_EQ(pLive, GfxEmitterClassFindByFlags(0x01)) << c.m_iHeaderSize;
        EXPECT_EQ(1, pLive->m_iRefCount) << c.m_iHeaderSize;

        // Made in code on such a table, the class makes no emitter.
        GfxParticlePropertyTable* pTable = GfxPropertyTableFindByKey(0x51);
        ASSERT_NE(nullptr, pTable) << c.m_iHeaderSize;
        GfxEmitterClass* pMade = GfxEmitterClassCreate();
        ASSERT_NE(nullptr, pMade);
        GfxEmitterClassSetTable(pMade, pTable);
        GfxEmitter* pEmitter = GfxEmitterCreate(pMade, nullptr);
        EXPECT_EQ(c.m_bTaken, pEmitter != nullptr) << c.m_iHeaderSize;
        EXPECT_EQ(c.m_bTaken ? E_GFX_NOERROR : E_GFX_BADPARAM, GfxTakeError().m_uCode) << c.m_iHeaderSize;
        EXPECT_EQ(c.m_bTaken ? 2 : 1, pMade->m_iRefCount) << c.m_iHeaderSize;
        if (pEmitter)
            EXPECT_EQ(1, GfxEmitterDestroy(pEmitter));
        GfxEmitterClassRelease(pMade);
        GfxParticleClassesShutdown();
    }
}

TEST_F(GfxParticleClassTest, TheClassLibraryWritesAndReadsEveryTableAndClass)
{
    GfxWriteStream oEmpty;
    ASSERT_EQ(1, GfxParticleClassLibraryStreamWrite(oEmpty.Get()));
    EXPECT_EQ(GfxWords({0x25, 16, 0x1C020065, 3, 0, 0, 0}), oEmpty.Take());

    GfxEmitterClassGetByFlags(0x23);
    GfxParticleClassGetByFlags(0x42);
    GfxParticleClassGetByFlags(0x06);
    GfxWriteStream oOut;
    ASSERT_EQ(1, GfxParticleClassLibraryStreamWrite(oOut.Get()));
    const std::vector<std::uint8_t> vLibrary = oOut.Take();
    EXPECT_EQ(12 + GfxParticleClassLibraryStreamSize(), vLibrary.size());
    GfxParticleClassesShutdown();

    ASSERT_EQ(1, GfxReadLibrary(vLibrary));
    EXPECT_EQ(3, GfxParticleGetDataVersion());
    GfxEmitterClass* pEmitter = GfxEmitterClassFindByFlags(0x23);
    ASSERT_NE(nullptr, pEmitter);
    EXPECT_EQ(40 + 172 + 64 + 52, GfxPropertyTableStoredSize(pEmitter->m_pTable));
    ASSERT_NE(nullptr, GfxParticleClassFindByFlags(0x42));
    ASSERT_NE(nullptr, GfxParticleClassFindByFlags(0x06));
    // Written again: the same bytes.
    GfxWriteStream oAgain;
    ASSERT_EQ(1, GfxParticleClassLibraryStreamWrite(oAgain.Get()));
    EXPECT_EQ(vLibrary.size(), oAgain.Take().size());
    GfxParticleClassesShutdown();

    // A version-2 library: the standard emitter grows by 4 bytes.
    ASSERT_EQ(1, GfxReadLibrary(oGfxVersion2ClassLibrary()));
    EXPECT_EQ(2, GfxParticleGetDataVersion());
    ASSERT_NE(nullptr, GfxEmitterClassFindByFlags(0x01));
    EXPECT_EQ(12 + 172, GfxPropertyTableStoredSize(GfxEmitterClassFindByFlags(0x01)->m_pTable));
    EXPECT_EQ(40, GfxParticleClassFindByFlags(0x42)->m_iRecordSize);
}

// Classes name their tables by key in a class library, and keys are not
// unique (the standard emitter table of 0x20 and particle table of 0x40
// share one; a table read keeps the key it was read with). Each case makes
// classes on tables sharing a key; the library written names every table by
// a key of its own, reads back with each class on its own table, and the
// live tables kept their keys.
TEST_F(GfxParticleClassTest, TheClassLibraryNamesEachTableByAKeyOfItsOwn)
{
    struct SClass
    {
        bool m_bEmitter;
        std::int32_t m_iFlags;
        std::vector<std::int32_t> m_vIds, m_vSizes; // empty: the standard class of the flags
        std::int32_t m_iKey;                        // -1: the table's own
    };
    struct SCase
    {
        const char* m_pszName;
        std::vector<SClass> m_vClasses;
    };
    const SCase aCases[] = {
        {"the standard emitter 0x20 and particle 0x40", {{true, 0x20, {}, {}, -1}, {false, 0x40, {}, {}, -1}}},
        {"two emitter tables of the same ids",
         {{true, 0x1000, {0, 1}, {40, 172}, -1}, {true, 0x2000, {0, 1}, {40, 200}, -1}}},
        {"three tables of one key and one of the next",
         {{true, 0x1000, {0, 1}, {40, 172}, 0x500},
          {true, 0x2000, {0, 2}, {40, 64}, 0x500},
          {false, 0x4000, {0, 1}, {16, 12}, 0x500},
          {false, 0x8000, {0, 2}, {16, 32}, 0x501}}},
    };
    for (const SCase& c : aCases)
    {
        std::vector<std::int32_t> vStored; // each class's table's stored size
        for (const SClass& k : c.m_vClasses)
        {
            GfxParticlePropertyTable* pTable = nullptr;
            if (k.m_vIds.empty())
                pTable = k.m_bEmitter ? GfxEmitterClassGetByFlags(k.m_iFlags)->m_pTable
                                      : GfxParticleClassGetByFlags(k.m_iFlags)->m_pTable;
            else
            {
                pTable = GfxPropertyTableCreate(std::int32_t(k.m_vIds.size()), k.m_vIds.data(), k.m_vSizes.data());
                ASSERT_NE(nullptr, pTable) << c.m_pszName;
                if (k.m_bEmitter)
                {
                    GfxEmitterClass* pClass = GfxEmitterClassCreate();
                    GfxEmitterClassSetTable(pClass, pTable);
                    pClass->m_iFlags = k.m_iFlags;
                }
                else
                {
                    GfxParticleClass* pClass = GfxParticleClassCreate();
                    GfxParticleClassSetTable(pClass, pTable);
                    pClass->m_iFlags = k.m_iFlags;
                }
                GfxPropertyTableRelease(pTable); // the class holds it
            }
            if (k.m_iKey >= 0)
                pTable->m_uKey = std::uint32_t(k.m_iKey);
            vStored.push_back(GfxPropertyTableStoredSize(pTable));
        }
        std::vector<std::uint32_t> vKeys;
        GfxPropertyTableForEach([&](GfxParticlePropertyTable* a_pTable) { vKeys.push_back(a_pTable->m_uKey); });
        EXPECT_NE(std::set<std::uint32_t>(vKeys.begin(), vKeys.end()).size(), vKeys.size()) << c.m_pszName; // keys shared
        GfxWriteStream oOut;
        ASSERT_EQ(1, GfxParticleClassLibraryStreamWrite(oOut.Get())) << c.m_pszName;
        const std::vector<std::uint8_t> vLibrary = oOut.Take();
        EXPECT_EQ(12 + GfxParticleClassLibraryStreamSize(), vLibrary.size()) << c.m_pszName;
        std::vector<std::uint32_t> vKept;
        GfxPropertyTableForEach([&](GfxParticlePropertyTable* a_pTable) { vKept.push_back(a_pTable->m_uKey); });
        EXPECT_EQ(vKeys, vKept) << c.m_pszName;
        GfxParticleClassesShutdown();

        ASSERT_EQ(1, GfxReadLibrary(vLibrary)) << c.m_pszName;
        for (std::size_t i = 0; i < c.m_vClasses.size(); ++i)
        {
            const SClass& k = c.m_vClasses[i];
            const GfxParticlePropertyTable* pTable = nullptr;
            if (k.m_bEmitter)
            {
                const GfxEmitterClass* pClass = GfxEmitterClassFindByFlags(k.m_iFlags);
                pTable = pClass ? pClass->m_pTable : nullptr;
            }
            else
            {
                const GfxParticleClass* pClass = GfxParticleClassFindByFlags(k.m_iFlags);
                pTable = pClass ? pClass->m_pTable : nullptr;
            }
            ASSERT_NE(nullptr, pTable) << c.m_pszName << ", class " << k.m_iFlags;
            EXPECT_EQ(vStored[i], GfxPropertyTableStoredSize(pTable)) << c.m_pszName << ", class " << k.m_iFlags;
        }
        std::vector<std::uint32_t> vRead;
        GfxPropertyTableForEach([&](GfxParticlePropertyTable* a_pTable) { vRead.push_back(a_pTable->m_uKey); });
        EXPECT_EQ(vKeys.size(), vRead.size()) << c.m_pszName;
        EXPECT_EQ(std::set<std::uint32_t>(vRead.begin(), vRead.end()).size(), vRead.size()) << c.m_pszName;
        // Written again (now with keys of their own): as many bytes.
        GfxWriteStream oAgain;
        ASSERT_EQ(1, GfxParticleClassLibraryStreamWrite(oAgain.Get())) << c.m_pszName;
        EXPECT_EQ(vLibrary.size(), oAgain.Take().size()) << c.m_pszName;
        GfxParticleClassesShutdown();
    }
}

TEST_F(GfxParticleClassTest, HooksSeeTablesReadAndTablesFreed)
{
    static std::vector<GfxParticlePropertyTable*> s_vCreated, s_vReleased;
    s_vCreated.clear();
    s_vReleased.clear();
    GfxPropertyTableSetCreateHook([](GfxParticlePropertyTable* a_pTable) { s_vCreated.push_back(a_pTable); });
    GfxPropertyTableSetReleaseHook([](GfxParticlePropertyTable* a_pTable) { s_vReleased.push_back(a_pTable); });
    const std::int32_t iId = 0, iSize = 16;
    GfxParticlePropertyTable* pMade = GfxPropertyTableCreate(1, &iId, &iSize);
    EXPECT_TRUE(s_vCreated.empty()); // only reads call the create hook
    oCGfxChunkBuilder oChunk;
    oGfxWritePropertyTable(oChunk, 0x77, {{0, 16}});
    GfxParticleSetDataVersion(3);
    EXPECT_EQ(pMade, GfxReadTable(oChunk.Bytes()));
    EXPECT_EQ(std::vector<GfxParticlePropertyTable*>{pMade}, s_vCreated);
    EXPECT_EQ(0x20u, pMade->m_uKey); // an equal live table keeps its own key
    GfxPropertyTableRelease(pMade);
    EXPECT_TRUE(s_vReleased.empty());
    GfxPropertyTableRelease(pMade);
    EXPECT_EQ(std::vector<GfxParticlePropertyTable*>{pMade}, s_vReleased);
    GfxPropertyTableHookFn pfnHook = nullptr;
    GfxPropertyTableGetReleaseHook(&pfnHook);
    EXPECT_NE(nullptr, pfnHook);
    GfxPropertyTableSetCreateHook(nullptr);
    GfxPropertyTableSetReleaseHook(nullptr);
}

// A library read into a state whose live tables share keys with the file's:
// a table the file holds and the state has already keeps its live key, and
// each class lands on the file's table of its key, not on a live table that
// has the key too. A refused file renames nothing either.
TEST_F(GfxParticleClassTest, ALibraryNamesItsOwnTablesBeforeLiveOnes)
{
    struct SCase
    {
        const char* m_pszName;
        std::vector<oSGfxClassLibraryTable> m_vTables;
        bool m_bRefused; // a last class names a key no table has
    };
    const oSGfxClassLibraryTable oKnown{0x600, {{0, 16}, {1, 12}}}; // equal to the live table of 0x700
    const oSGfxClassLibraryTable oShared{0x800, {{0, 16}, {3, 32}}}; // the key of the live table {0, 2}
    const oSGfxClassLibraryTable oLast{0x900, {{0, 16}, {4, 8}}};
    const SCase aCases[] = {
        {"the table of the shared key read before the last", {oKnown, oShared, oLast}, false},
        {"the table of the shared key read first", {oShared, oLast, oKnown}, false},
        {"the table of the shared key read last", {oKnown, oLast, oShared}, false},
        {"a refused file", {oKnown, oShared, oLast}, true},
    };
    for (const SCase& c : aCases)
    {
        const std::int32_t aiKnownIds[2] = {0, 1}, aiKnownSizes[2] = {16, 12};
        const std::int32_t aiOtherIds[2] = {0, 2}, aiOtherSizes[2] = {16, 32};
        GfxParticlePropertyTable* pKnown = GfxPropertyTableCreate(2, aiKnownIds, aiKnownSizes);
        GfxParticlePropertyTable* pOther = GfxPropertyTableCreate(2, aiOtherIds, aiOtherSizes);
        pKnown->m_uKey = 0x700;
        pOther->m_uKey = 0x800;
        std::vector<oSGfxClassRecord> vParticles{{0x1000, 0x600}, {0x2000, 0x800}, {0x4000, 0x900}};
        if (c.m_bRefused)
            vParticles.push_back({0x8000, 0xDEAD});
        GfxTakeError();
        EXPECT_EQ(c.m_bRefused ? 0 : 1, GfxReadLibrary(oGfxClassLibrary(3, c.m_vTables, vParticles, {}))) << c.m_pszName;
        // The live tables keep their keys, and the one not in the file its references.
        EXPECT_EQ(0x700u, pKnown->m_uKey) << c.m_pszName;
        EXPECT_EQ(0x800u, pOther->m_uKey) << c.m_pszName;
        EXPECT_EQ(1, pOther->m_iRefCount) << c.m_pszName;
        EXPECT_EQ(pKnown, GfxPropertyTableFindByKey(0x700)) << c.m_pszName;
        const struct
        {
            std::int32_t m_iFlags;
            std::vector<std::int32_t> m_vIds;
        } aClasses[] = {{0x1000, {0, 1}}, {0x2000, {0, 3}}, {0x4000, {0, 4}}};
        for (const auto& k : aClasses)
        {
            const GfxParticleClass* pClass = GfxParticleClassFindByFlags(k.m_iFlags);
            ASSERT_NE(nullptr, pClass) << c.m_pszName << ", class " << k.m_iFlags;
            EXPECT_EQ(k.m_vIds, GfxTableIds(pClass->m_pTable)) << c.m_pszName << ", class " << k.m_iFlags;
        }
        EXPECT_EQ(pKnown, GfxParticleClassFindByFlags(0x1000)->m_pTable) << c.m_pszName;
        EXPECT_EQ(nullptr, GfxParticleClassFindByFlags(0x8000)) << c.m_pszName;
        GfxParticleClassesShutdown();
    }
}


// The read hook, called as each table of a library is read, changes the
// tables read before: a class names the library's table of its key as long
// as that table lives (renamed, or with a live table of its key added), and
// the library is refused once that table was freed, also when another was
// built in its storage; a hook that frees the table it is handed refuses it.
TEST_F(GfxParticleClassTest, ReadHooksThatChangeTheTablesReadLeaveNoClassOnAnotherTable)
{
    struct SCase
    {
        const char* m_pszName;
        EGfxTableHook m_eHook;
        bool m_bRead;
    };
    const SCase aCases[] = {
        {"nothing", EGfxTableHook::Nothing, true},
        {"renames the first table", EGfxTableHook::Rename, true},
        {"adds a table of its key", EGfxTableHook::AddSameKey, true},
        {"frees the first table", EGfxTableHook::Free, false},
        {"frees it and rebuilds it in its storage", EGfxTableHook::FreeAndRebuild, false},
        {"frees the table it is handed", EGfxTableHook::FreeHanded, false},
    };
    const std::vector<oSGfxClassLibraryTable> vTables{{0x600, {{0, 16}, {1, 12}}}, {0x900, {{0, 16}, {4, 8}}}};
    const std::vector<std::uint8_t> vLibrary = oGfxClassLibrary(3, vTables, {{0x1000, 0x600}}, {});
    for (const SCase& c : aCases)
    {
        const SGfxReusedMemory oMemory;
        s_eGfxTableHook = c.m_eHook;
        s_pGfxFirstRead = s_pGfxRebuilt = nullptr;
        s_pGfxFreedStorage = nullptr;
        GfxPropertyTableSetCreateHook(&GfxActOnTables);
        GfxTakeError();
        EXPECT_EQ(c.m_bRead ? 1 : 0, GfxReadLibrary(vLibrary)) << c.m_pszName;
        EXPECT_EQ(c.m_bRead ? E_GFX_NOERROR : E_GFX_READ, GfxTakeError().m_uCode) << c.m_pszName;
        GfxPropertyTableSetCreateHook(nullptr);
        if (c.m_eHook == EGfxTableHook::FreeAndRebuild)
            EXPECT_EQ(s_pGfxFreedStorage, static_cast<void*>(s_pGfxRebuilt)) << c.m_pszName;
        const GfxParticleClass* pClass = GfxParticleClassFindByFlags(0x1000);
        EXPECT_EQ(c.m_bRead, pClass != nullptr) << c.m_pszName;
        if (pClass)
        {
            EXPECT_EQ(s_pGfxFirstRead, pClass->m_pTable) << c.m_pszName;
            EXPECT_EQ((std::vector<std::int32_t>{0, 1}), GfxTableIds(pClass->m_pTable)) << c.m_pszName;
        }
        GfxParticleClassesShutdown();
    }
}

namespace
{
// A particle class installer that releases the class it is handed, and
// builds another in its storage when asked.
bool s_bGfxRebuildReleased = false;
GfxParticleClass* s_pGfxReleasedStorage = nullptr;
GfxParticleClass* s_pGfxBuiltInIt = nullptr;
GfxParticleClass* GfxReleasingInstall(GfxParticleClass* a_pClass)
{
    s_pGfxReleasedStorage = a_pClass;
    SGfxReusedMemory::s_bKeepFreed = s_bGfxRebuildReleased;
    GfxParticleClassRelease(a_pClass);
    SGfxReusedMemory::s_bKeepFreed = false;
    if (s_bGfxRebuildReleased)
    {
        s_pGfxBuiltInIt = GfxParticleClassCreate();
        s_pGfxBuiltInIt->m_iFlags = 0x7000;
    }
    return a_pClass;
}
} // namespace

// An installer that destroys the class a read made (also building another in
// its storage) has nothing handed out: the class record reads null
// (E_GFX_READ, and the caller is told it went) and a library naming it fails;
// the class built in the storage is left alone.
TEST_F(GfxParticleClassTest, AnInstallerThatDestroysTheClassItIsHandedFailsTheRead)
{
    const std::vector<oSGfxClassLibraryTable> vTables{{0x600, {{0, 16}, {1, 12}}}};
    const std::vector<std::uint8_t> vLibrary = oGfxClassLibrary(3, vTables, {{0x1000, 0x600}}, {});
    for (const bool bRebuild : {false, true})
        for (const bool bLibrary : {false, true})
        {
            const std::string sName = std::string(bLibrary ? "a library" : "a class record") + (bRebuild ? ", rebuilt" : "");
            const SGfxReusedMemory oMemory;
            s_bGfxRebuildReleased = bRebuild;
            s_pGfxReleasedStorage = s_pGfxBuiltInIt = nullptr;
            const std::int32_t aiIds[2] = {0, 1}, aiSizes[2] = {16, 12};
            GfxParticlePropertyTable* pTable = bLibrary ? nullptr : GfxPropertyTableCreate(2, aiIds, aiSizes);
            GfxParticleClassSetInstaller(&GfxReleasingInstall);
            GfxTakeError();
            if (bLibrary)
                EXPECT_EQ(0, GfxReadLibrary(vLibrary)) << sName;
            else
            {
                oCGfxChunkBuilder oChunk;
                oGfxWriteParticleClass(oChunk, 0x1000, pTable->m_uKey);
                GfxReadStream oStream(oChunk.Bytes());
                ASSERT_TRUE(GfxStreamFindChunk(oStream.Get(), GfxChunkParticle, nullptr, nullptr));
                bool bGone = false;
                EXPECT_EQ(nullptr, GfxParticleClassStreamRead(oStream.Get(), nullptr, &bGone)) << sName;
                EXPECT_TRUE(bGone) << sName;
                EXPECT_EQ(1, pTable->m_iRefCount) << sName; // the class's reference went with it
            }
            EXPECT_EQ(E_GFX_READ, GfxTakeError().m_uCode) << sName;
            GfxParticleClassSetInstaller(nullptr);
            EXPECT_EQ(nullptr, GfxParticleClassFindByFlags(0x1000)) << sName;
            if (bRebuild)
            {
                EXPECT_EQ(s_pGfxReleasedStorage, s_pGfxBuiltInIt) << sName;
                ASSERT_EQ(s_pGfxBuiltInIt, GfxParticleClassFindByFlags(0x7000)) << sName;
                EXPECT_EQ(1, s_pGfxBuiltInIt->m_iRefCount) << sName;
            }
            GfxPropertyTableRelease(pTable);
            GfxParticleClassesShutdown();
        }
}
