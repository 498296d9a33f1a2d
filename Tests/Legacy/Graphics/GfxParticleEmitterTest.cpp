#include "GfxParticleTestEngine.h"
#include "GfxTableReadHooks.h"

#include "Legacy/Graphics/Extensions/GfxParticleStandard.h"
#include "Legacy/Graphics/World/GfxAtomic.h"
#include "Legacy/Graphics/World/GfxGeometry.h"
#include "Tools/LegacyRecords/oGfxParticleRecords.h"

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Callbacks that log what the passes call, on classes of their own.
std::string s_sGfxEmitterLog;
std::int32_t s_iGfxEmitterEmitCount = 2;

void* GfxLogEmit(void*, void* a_pEmitter, void*)
{
    s_sGfxEmitterLog += "E";
    auto* pEmitter = static_cast<GfxEmitter*>(a_pEmitter);
    GfxParticleBatch* pBatch = pEmitter->m_pActive;
    if (!pBatch || pBatch->m_iCount + s_iGfxEmitterEmitCount > pBatch->m_iCapacity)
        pBatch = GfxEmitterNewBatch(pEmitter);
    if (!pBatch)
        return nullptr;
    pBatch->m_iFirstNew = pBatch->m_iCount;
    pBatch->m_iCount += s_iGfxEmitterEmitCount;
    pEmitter->m_iLive += s_iGfxEmitterEmitCount;
    return a_pEmitter;
}
void* GfxLogBefore(void*, void* a_pEmitter, void*)
{
    s_sGfxEmitterLog += "B";
    return a_pEmitter;
}
void* GfxLogAfter(void*, void* a_pEmitter, void*)
{
    s_sGfxEmitterLog += "A";
    return a_pEmitter;
}
void* GfxLogRenderBegin(void*, void* a_pEmitter, void*)
{
    s_sGfxEmitterLog += "[";
    return a_pEmitter;
}
void* GfxLogRenderEnd(void*, void* a_pEmitter, void*)
{
    s_sGfxEmitterLog += "]";
    return a_pEmitter;
}
void* GfxLogCreate(void*, void* a_pEmitter, void*)
{
    static_cast<GfxEmitter*>(a_pEmitter)->m_uFlags = 0xFB; // everything but the tank link
    return a_pEmitter;
}
void* GfxLogFailingRead(void*, void*, void*)
{
    return nullptr;
}
// Every update kills the batch's particles.
void* GfxLogUpdate(void*, void* a_pBatch, void*)
{
    s_sGfxEmitterLog += "U";
    static_cast<GfxParticleBatch*>(a_pBatch)->m_iCount = 0;
    return a_pBatch;
}
void* GfxLogRender(void*, void* a_pBatch, void*)
{
    s_sGfxEmitterLog += "R";
    return a_pBatch;
}
void* GfxLogEmpty(void*, void* a_pBatch, void*)
{
    s_sGfxEmitterLog += "X";
    return a_pBatch;
}

struct SGfxLogClasses
{
    GfxEmitterClass* m_pEmitter = nullptr;
    GfxParticleClass* m_pParticle = nullptr;
};

SGfxLogClasses GfxLogClasses(std::int32_t a_iEmitterFlags = 0x1000, bool a_bFailingRead = false)
{
    SGfxLogClasses oClasses;
    const std::int32_t aiIds[1] = {0}, aiEmitterSizes[1] = {40}, aiParticleSizes[1] = {16};
    GfxParticlePropertyTable* pEmitterTable = GfxPropertyTableCreate(1, aiIds, aiEmitterSizes);
    GfxParticlePropertyTable* pParticleTable = GfxPropertyTableCreate(1, aiIds, aiParticleSizes);
    oClasses.m_pEmitter = GfxEmitterClassCreate();
    GfxEmitterClassSetTable(oClasses.m_pEmitter, pEmitterTable);
    oClasses.m_pEmitter->m_iFlags = a_iEmitterFlags;
    GfxEmitterCallbacks oEmitter{};
    oEmitter.m_apfnSlots[GfxEmitterSlotEmit] = &GfxLogEmit;
    oEmitter.m_apfnSlots[GfxEmitterSlotBeforeUpdate] = &GfxLogBefore;
    oEmitter.m_apfnSlots[GfxEmitterSlotAfterUpdate] = &GfxLogAfter;
    oEmitter.m_apfnSlots[GfxEmitterSlotRenderBegin] = &GfxLogRenderBegin;
    oEmitter.m_apfnSlots[GfxEmitterSlotRenderEnd] = &GfxLogRenderEnd;
    oEmitter.m_apfnSlots[GfxEmitterSlotCreate] = &GfxLogCreate;
    if (a_bFailingRead)
        oEmitter.m_apfnSlots[GfxEmitterSlotRead] = &GfxLogFailingRead;
    GfxEmitterClassSetCallbacks(oClasses.m_pEmitter, 1, &oEmitter);
    oClasses.m_pParticle = GfxParticleClassCreate();
    GfxParticleClassSetTable(oClasses.m_pParticle, pParticleTable);
    oClasses.m_pParticle->m_iFlags = 0x1000;
    GfxParticleCallbacks oParticle{};
    oParticle.m_apfnSlots[GfxParticleSlotUpdate] = &GfxLogUpdate;
    oParticle.m_apfnSlots[GfxParticleSlotRender] = &GfxLogRender;
    oParticle.m_apfnSlots[GfxParticleSlotEmpty] = &GfxLogEmpty;
    GfxParticleClassSetCallbacks(oClasses.m_pParticle, 1, &oParticle);
    GfxPropertyTableRelease(pEmitterTable);
    GfxPropertyTableRelease(pParticleTable);
    return oClasses;
}

GfxAtomic* GfxLogAtomic(const SGfxLogClasses& a_rClasses, std::int32_t a_iBatchCapacity = 4)
{
    GfxAtomic* pAtomic = GfxParticleAtomicCreate(a_rClasses.m_pEmitter, nullptr);
    if (pAtomic)
        EXPECT_NE(nullptr, GfxEmitterSetParticleClass(GfxAtomicGetEmitters(pAtomic), a_rClasses.m_pParticle, a_iBatchCapacity));
    return pAtomic;
}

void GfxReleaseLogClasses(const SGfxLogClasses& a_rClasses)
{
    GfxEmitterClassRelease(a_rClasses.m_pEmitter);
    GfxParticleClassRelease(a_rClasses.m_pParticle);
}

std::int32_t GfxBatchRingSize(GfxParticleBatch* a_pLast)
{
    if (!a_pLast)
        return 0;
    std::int32_t iCount = 1;
    for (GfxParticleBatch* p = a_pLast->m_pNext; p != a_pLast; p = p->m_pNext)
        ++iCount;
    return iCount;
}
} // namespace

TEST(GfxParticleEmitter, EmitterRecordsHoldTheirPointersInAWiderLayout)
{
    GfxParticleEngine oEngine;
    ASSERT_TRUE(oEngine.Started());
    GfxEmitterClass* pClass = GfxEmitterClassGetByFlags(0x7F);
    ASSERT_NE(nullptr, pClass);
    const GfxParticlePropertyTable* pTable = pClass->m_pTable;
    EXPECT_EQ(556, GfxPropertyTableStoredSize(pTable));
    EXPECT_EQ(std::int32_t(sizeof(GfxEmitter)), GfxLookupEntryById(pTable, 1));
    for (std::int32_t i = 0; i < pTable->m_iCount; ++i)
        EXPECT_EQ(0, pTable->m_piOffsets[i] % 8) << i;
    EXPECT_GE(pTable->m_piMemorySizes[GfxPropertyTableFindIndex(pTable, 1)], std::int32_t(sizeof(GfxStdEmitter)));
    EXPECT_GE(pTable->m_piMemorySizes[GfxPropertyTableFindIndex(pTable, 6)], std::int32_t(sizeof(GfxEmitterTankLink)));
    EXPECT_EQ(pTable->m_piOffsets[pTable->m_iCount], pClass->m_iRecordSize);
    // Particle records stay as stored.
    GfxParticleClass* pParticles = GfxParticleClassGetByFlags(0xFE);
    EXPECT_EQ(GfxPropertyTableStoredSize(pParticles->m_pTable), pParticles->m_iRecordSize);

    GfxEmitter* pEmitter = GfxEmitterCreate(pClass, nullptr);
    ASSERT_NE(nullptr, pEmitter);
    EXPECT_EQ(pEmitter, pEmitter->m_pNext);
    EXPECT_EQ(2, pClass->m_iRefCount);
    GfxEmitterPrepareOffsets(pEmitter);
    const GfxEmitterTankLink* pLink = GfxEmitterProperty<GfxEmitterTankLink>(pEmitter, 6);
    ASSERT_NE(nullptr, pLink);
    EXPECT_EQ(0xFFFFFFFFu, pLink->m_uUpdateMask);
    EXPECT_EQ(2, pLink->m_iSourceBlend);
    EXPECT_EQ(1, pLink->m_iVertexAlpha);
    GfxEmitterDestroy(pEmitter);
    EXPECT_EQ(1, pClass->m_iRefCount);
    // Records and batches a few bytes of table could make huge are refused.
    const std::int32_t aiIds[3] = {0, 1, 9}, aiSizes[3] = {40, 172, 0x100000};
    GfxEmitterClass* pHuge = GfxEmitterClassCreate();
    GfxParticlePropertyTable* pHugeTable = GfxPropertyTableCreate(3, aiIds, aiSizes);
    GfxEmitterClassSetTable(pHuge, pHugeTable);
    GfxPropertyTableRelease(pHugeTable);
    EXPECT_EQ(nullptr, GfxEmitterCreate(pHuge, nullptr));
    EXPECT_EQ(E_GFX_RANGE, GfxTakeError().m_uCode);
    GfxEmitterClassRelease(pHuge);
    EXPECT_EQ(nullptr, GfxParticleBatchCreate(pParticles, 0x100000));
    GfxTakeError();
    // A table laid out as particles' (first property 16 bytes) puts the
    // standard emitter at a 4-aligned offset, too narrow for its pointers:
    // such a class makes no emitter.
    const std::int32_t aiOddIds[3] = {0, 9, 1}, aiOddSizes[3] = {16, 60, 200};
    GfxEmitterClass* pOdd = GfxEmitterClassCreate();
    GfxParticlePropertyTable* pOddTable = GfxPropertyTableCreate(3, aiOddIds, aiOddSizes);
    EXPECT_EQ(76, GfxLookupEntryById(pOddTable, 1));
    GfxEmitterClassSetTable(pOdd, pOddTable);
    GfxPropertyTableRelease(pOddTable);
    EXPECT_EQ(nullptr, GfxEmitterCreate(pOdd, nullptr));
    EXPECT_EQ(E_GFX_BADPARAM, GfxTakeError().m_uCode);
    EXPECT_EQ(1, pOdd->m_iRefCount);
    GfxEmitterClassRelease(pOdd);
    GfxEmitterClassRelease(pClass);
    GfxParticleClassRelease(pParticles);
}

TEST(GfxParticleEmitter, PassesCallTheirSlotsAndRecycleBatches)
{
    GfxParticleEngine oEngine;
    ASSERT_TRUE(oEngine.Started());
    const SGfxLogClasses oClasses = GfxLogClasses();
    GfxAtomic* pAtomic = GfxLogAtomic(oClasses);
    ASSERT_NE(nullptr, pAtomic);
    GfxEmitter* pEmitter = GfxAtomicGetEmitters(pAtomic);
    EXPECT_EQ(0xFBu, pEmitter->m_uFlags);
    EXPECT_EQ(&GfxAtomicRenderEmitters, pAtomic->m_pfnRender);
    float fStep = 0.1f;

    s_sGfxEmitterLog.clear();
    ASSERT_EQ(pAtomic, GfxAtomicUpdateEmitters(pAtomic, &fStep));
    EXPECT_EQ("BEA", s_sGfxEmitterLog); // no batches to update yet
    EXPECT_EQ(2, pEmitter->m_iLive);
    GfxParticleBatch* pFirst = pEmitter->m_pActive;
    ASSERT_NE(nullptr, pFirst);
    EXPECT_EQ(0, pFirst->m_iFirstNew);

    s_sGfxEmitterLog.clear();
    ASSERT_EQ(pAtomic, GfxAtomicRenderEmitters(pAtomic));
    EXPECT_EQ("[R]", s_sGfxEmitterLog);

    // The update kills the particles; the batch stays until the next update.
    s_sGfxEmitterLog.clear();
    ASSERT_EQ(pAtomic, GfxAtomicUpdateParticles(pAtomic, &fStep));
    EXPECT_EQ("BU", s_sGfxEmitterLog);
    EXPECT_EQ(0, pEmitter->m_iLive);
    EXPECT_EQ(pFirst, pEmitter->m_pActive);
    EXPECT_EQ(-1, pFirst->m_iFirstNew);

    // Emptied and moved to the free list, then reused by the next emission.
    s_sGfxEmitterLog.clear();
    ASSERT_EQ(pAtomic, GfxAtomicUpdateEmitters(pAtomic, &fStep));
    EXPECT_EQ("BXEA", s_sGfxEmitterLog);
    EXPECT_EQ(pFirst, pEmitter->m_pActive);
    EXPECT_EQ(nullptr, pEmitter->m_pFree);
    EXPECT_EQ(2, pFirst->m_iCount);

    // Two emissions of 2 and 4 into batches of 4: a second batch.
    s_sGfxEmitterLog.clear();
    s_iGfxEmitterEmitCount = 3;
    ASSERT_EQ(pAtomic, GfxAtomicEmitParticles(pAtomic, &fStep));
    EXPECT_EQ("EA", s_sGfxEmitterLog);
    EXPECT_EQ(2, GfxBatchRingSize(pEmitter->m_pActive));
    s_iGfxEmitterEmitCount = 2;

    // An inactive emitter is skipped by every pass and keeps its particles.
    pEmitter->m_uFlags &= ~GfxEmitterActive;
    s_sGfxEmitterLog.clear();
    EXPECT_EQ(pAtomic, GfxAtomicUpdateEmitters(pAtomic, &fStep));
    EXPECT_EQ(pAtomic, GfxAtomicUpdateParticles(pAtomic, &fStep));
    EXPECT_EQ(pAtomic, GfxAtomicEmitParticles(pAtomic, &fStep));
    EXPECT_EQ(pAtomic, GfxAtomicRenderEmitters(pAtomic));
    EXPECT_EQ("", s_sGfxEmitterLog);
    EXPECT_EQ(2, GfxBatchRingSize(pEmitter->m_pActive));

    // Passes on an atomic without emitters give null.
    GfxAtomic* pPlain = GfxAtomicCreate();
    EXPECT_EQ(nullptr, GfxAtomicUpdateEmitters(pPlain, &fStep));
    EXPECT_EQ(0, GfxAtomicEmittersStreamSize(pPlain, 0, 0));
    GfxAtomicDestroy(pPlain);
    GfxAtomicDestroy(pAtomic);
    GfxReleaseLogClasses(oClasses);
}

TEST(GfxParticleEmitter, TanksAreBuiltFromTheEmittersProperties)
{
    GfxParticleEngine oEngine;
    ASSERT_TRUE(oEngine.Started());
    struct SCase
    {
        std::int32_t m_iFlags;
        float m_fRotationSpeed;
        std::uint32_t m_uFormat;
        std::uint32_t m_uUpdateMaskWhole;
    };
    // 0x01 standard, 0x02 colours, 0x04 texture ranges, 0x08 rotations, 0x10 sizes, 0x20 tank link, 0x40 matrix.
    const SCase aCases[] = {
        {0x21, 0.0f, 0x10000001, 0},
        {0x23, 0.0f, 0x10000003, 0},
        {0x31, 0.0f, 0x10000005, 0},
        {0x29, 0.0f, 0x10000021, 0},
        {0x21, 0.5f, 0x10020001, GfxLinkWholeRotation},
        {0x61, 0.5f, 0x10000008, 0},
    };
    for (const SCase& c : aCases)
    {
        GfxEmitterClass* pClass = GfxEmitterClassGetByFlags(c.m_iFlags);
        GfxEmitter* pEmitter = GfxEmitterCreate(pClass, nullptr);
        ASSERT_NE(nullptr, pEmitter);
        GfxEmitterPrepareOffsets(pEmitter);
        GfxStdEmitter* pStandard = GfxEmitterProperty<GfxStdEmitter>(pEmitter, 1);
        ASSERT_NE(nullptr, pStandard);
        pStandard->m_iTankCapacity = 8;
        pStandard->m_fRotationSpeed = c.m_fRotationSpeed;
        pStandard->m_oColour = GfxRGBA{1, 2, 3, 4};
        pStandard->m_afSize[0] = 3.0f;
        ASSERT_EQ(pEmitter, GfxEmitterCreateTank(pEmitter)) << c.m_iFlags;
        const GfxEmitterTankLink* pLink = GfxEmitterProperty<GfxEmitterTankLink>(pEmitter, 6);
        ASSERT_NE(nullptr, pLink->m_pTank);
        const GfxParticleTank* pTank = GfxParticleTankGet(pLink->m_pTank);
        EXPECT_EQ(c.m_uFormat, pTank->m_oChannels.m_uFormat) << c.m_iFlags;
        EXPECT_EQ(c.m_uUpdateMaskWhole, pLink->m_uUpdateMask & GfxLinkWholeRotation) << c.m_iFlags;
        EXPECT_EQ(8, pLink->m_iCapacity);
        EXPECT_EQ(8, pTank->m_iCapacity);
        EXPECT_NE(nullptr, GfxAtomicGetFrame(pLink->m_pTank));
        EXPECT_EQ(2, pTank->m_iSourceBlend);
        EXPECT_NE(0u, pTank->m_uChanged & GfxTankChangedBlend);
        EXPECT_TRUE(std::signbit(pTank->m_fPivotX));
        if (!(c.m_iFlags & 0x02))
        {
            EXPECT_EQ(4, pTank->m_oColour.m_uAlpha) << c.m_iFlags;
        }
        if (!(c.m_iFlags & 0x10))
        {
            EXPECT_EQ(3.0f, pTank->m_afSize[0]) << c.m_iFlags;
        }
        // A second call keeps the tank.
        GfxAtomic* pKept = pLink->m_pTank;
        EXPECT_EQ(pEmitter, GfxEmitterCreateTank(pEmitter));
        EXPECT_EQ(pKept, pLink->m_pTank);
        GfxEmitterDestroy(pEmitter);
        GfxEmitterClassRelease(pClass);
    }
    // Without the standard property there is no tank.
    const SGfxLogClasses oClasses = GfxLogClasses();
    GfxEmitter* pPlain = GfxEmitterCreate(oClasses.m_pEmitter, nullptr);
    EXPECT_EQ(nullptr, GfxEmitterCreateTank(pPlain));
    GfxEmitterDestroy(pPlain);
    GfxReleaseLogClasses(oClasses);
}

TEST(GfxParticleEmitter, EmitterChunksRoundTripWithAndWithoutTables)
{
    GfxParticleEngine oEngine;
    ASSERT_TRUE(oEngine.Started());
    const SGfxLogClasses oClasses = GfxLogClasses();
    GfxAtomic* pAtomic = GfxLogAtomic(oClasses, 6);
    ASSERT_NE(nullptr, pAtomic);
    GfxEmitter* pSecond = GfxEmitterCreate(oClasses.m_pEmitter, nullptr);
    EXPECT_NE(nullptr, GfxEmitterSetParticleClass(pSecond, oClasses.m_pParticle, 9));
    pSecond->m_uFlags = 0x12;
    GfxAtomicAddEmitter(pAtomic, pSecond);
    // Two emitters with their one-property tables and class records.
    const std::int32_t iSize = GfxAtomicEmittersStreamSize(pAtomic, 0, 0);
    EXPECT_EQ(4 + 2 * (20 + 28 + 28 + 20 + 20), iSize);
    GfxWriteStream oOut;
    ASSERT_NE(nullptr, GfxAtomicEmittersStreamWrite(oOut.Get(), iSize, pAtomic, 0, 0));
    const std::vector<std::uint8_t> vChunk = oOut.Take();
    ASSERT_EQ(std::size_t(iSize), vChunk.size());
    EXPECT_EQ(0x03000002u, vChunk[0] | vChunk[1] << 8 | vChunk[2] << 16 | std::uint32_t(vChunk[3]) << 24);
    // The one-property tables share the key 0x20: the chunk names them as
    // the class library does, each by a key of its own.
    EXPECT_EQ(0x20u, oClasses.m_pParticle->m_pTable->m_uKey);
    EXPECT_EQ(0x20u, oClasses.m_pEmitter->m_pTable->m_uKey);
    const std::uint32_t uParticleKey = GfxParticleLibraryKeyOf(oClasses.m_pParticle->m_pTable);
    const std::uint32_t uEmitterKey = GfxParticleLibraryKeyOf(oClasses.m_pEmitter->m_pTable);
    EXPECT_EQ((std::set<std::uint32_t>{0x20, 0x21}), (std::set<std::uint32_t>{uParticleKey, uEmitterKey}));
    const std::vector<std::uint8_t> vExpected = oGfxEmitterChunk(
        {{0x1000, 0xFB, 0x1000, 6, true, {uParticleKey, {{0, 16}}}, {uEmitterKey, {{0, 40}}}, {}},
         {0x1000, 0x12, 0x1000, 9, true, {uParticleKey, {{0, 16}}}, {uEmitterKey, {{0, 40}}}, {}}});
    EXPECT_EQ(vExpected, vChunk);

    struct SCase
    {
        const char* m_pName;
        std::vector<std::uint8_t> m_vChunk;
        std::int32_t m_iEmitters; // -1: the read fails
    };
    const SCase aCases[] = {
        {"written", vChunk, 2},
        {"classes by flags", oGfxEmitterChunk({{0x1000, 0x12, 0x1000, 3}, {0x1000, 0x02, 0x1000, 3}}), 2},
        {"unknown class without tables", oGfxEmitterChunk({{0x999, 0x12, 0x1000, 3}}), -1},
        // The first record fails: the read stops there instead of taking the second from a lost position.
        {"stops at the first failure", oGfxEmitterChunk({{0x1000, 0x12, 0x999, 3}, {0x1000, 0x12, 0x1000, 3}}), -1},
        {"count past the bytes", oGfxEmitterChunk({{0x1000, 0x12, 0x1000, 3}}, 0x03000005), -1},
        {"negative batch capacity", oGfxEmitterChunk({{0x1000, 0x12, 0x1000, -1}}), -1},
        {"truncated tables", std::vector<std::uint8_t>(vChunk.begin(), vChunk.begin() + 50), -1},
    };
    for (const SCase& c : aCases)
    {
        GfxAtomic* pRead = GfxAtomicCreate();
        GfxReadStream oIn(c.m_vChunk);
        GfxStream* pResult = GfxAtomicEmittersStreamRead(oIn.Get(), std::int32_t(c.m_vChunk.size()), pRead, 0, 0);
        GfxTakeError();
        EXPECT_EQ(0, GfxParticleGetDataVersion()) << c.m_pName;
        if (c.m_iEmitters < 0)
            EXPECT_EQ(nullptr, pResult) << c.m_pName;
        else
        {
            ASSERT_NE(nullptr, pResult) << c.m_pName;
            std::int32_t iCount = 0;
            EXPECT_EQ(pRead, GfxAtomicForAllEmitters(
                                 pRead,
                                 [](GfxAtomic*, GfxEmitter* a_pEmitter, void* a_pCount) {
                                     ++*static_cast<std::int32_t*>(a_pCount);
                                     EXPECT_NE(0u, a_pEmitter->m_uFlags & GfxEmitterFromStream);
                                     return a_pEmitter;
                                 },
                                 &iCount))
                << c.m_pName;
            EXPECT_EQ(c.m_iEmitters, iCount) << c.m_pName;
            GfxEmitter* pFirst = GfxAtomicGetEmitters(pRead)->m_pNext;
            EXPECT_EQ(oClasses.m_pEmitter, pFirst->m_pClass) << c.m_pName;
            EXPECT_EQ(oClasses.m_pParticle, pFirst->m_pParticleClass) << c.m_pName;
            EXPECT_EQ(&GfxAtomicRenderEmitters, pRead->m_pfnRender);
        }
        GfxAtomicDestroy(pRead);
    }
    // Every reference the reads took is back: the atomic and the test hold the classes.
    EXPECT_EQ(3, oClasses.m_pEmitter->m_iRefCount);
    EXPECT_EQ(3, oClasses.m_pParticle->m_iRefCount);
    GfxAtomicDestroy(pAtomic);
    GfxReleaseLogClasses(oClasses);
}

namespace
{
// Each class a read makes, by kind and its table's first stored size.
std::vector<std::string> s_vGfxInstalled;
GfxEmitterClass* GfxRecordEmitterInstall(GfxEmitterClass* a_pClass)
{
    s_vGfxInstalled.push_back("emitter " + std::to_string(a_pClass->m_pTable->m_piSizes[0]));
    return a_pClass;
}
GfxParticleClass* GfxRecordParticleInstall(GfxParticleClass* a_pClass)
{
    s_vGfxInstalled.push_back("particle " + std::to_string(a_pClass->m_pTable->m_piSizes[0]));
    return a_pClass;
}
} // namespace

// The particle table {0: 16} and the emitter table {0: 40} share the key
// 0x20. An emitter written with them names each by a key of its own, so a
// read whose classes are not found by flags makes each class on its own
// table, and once: the class on the table read is the one the emitter takes.
TEST(GfxParticleEmitter, EmittersNameTheirTablesApartWhenTheTablesShareAKey)
{
    GfxParticleEngine oEngine;
    ASSERT_TRUE(oEngine.Started());
    struct SCase
    {
        const char* m_pszName;
        bool m_bFresh; // the classes and tables written are gone before the read
    };
    for (const SCase& c : {SCase{"into the state that wrote it, its classes' flags changed", false}, SCase{"into a fresh state", true}})
    {
        const SGfxLogClasses oClasses = GfxLogClasses();
        ASSERT_EQ(oClasses.m_pParticle->m_pTable->m_uKey, oClasses.m_pEmitter->m_pTable->m_uKey);
        GfxAtomic* pAtomic = GfxLogAtomic(oClasses, 6);
        ASSERT_NE(nullptr, pAtomic);
        const std::int32_t iSize = GfxAtomicEmittersStreamSize(pAtomic, 0, 0);
        GfxWriteStream oOut;
        ASSERT_NE(nullptr, GfxAtomicEmittersStreamWrite(oOut.Get(), iSize, pAtomic, 0, 0)) << c.m_pszName;
        const std::vector<std::uint8_t> vChunk = oOut.Take();
        GfxAtomicDestroy(pAtomic);
        if (c.m_bFresh)
            GfxReleaseLogClasses(oClasses);
        else
            oClasses.m_pEmitter->m_iFlags = oClasses.m_pParticle->m_iFlags = 0x3000;
        s_vGfxInstalled.clear();
        GfxEmitterClassSetInstaller(&GfxRecordEmitterInstall);
        GfxParticleClassSetInstaller(&GfxRecordParticleInstall);
        GfxAtomic* pRead = GfxAtomicCreate();
        GfxReadStream oIn(vChunk);
        GfxTakeError();
        ASSERT_NE(nullptr, GfxAtomicEmittersStreamRead(oIn.Get(), std::int32_t(vChunk.size()), pRead, 0, 0)) << c.m_pszName;
        EXPECT_EQ(E_GFX_NOERROR, GfxTakeError().m_uCode) << c.m_pszName;
        const GfxEmitter* pEmitter = GfxAtomicGetEmitters(pRead);
        ASSERT_NE(nullptr, pEmitter) << c.m_pszName;
        EXPECT_EQ(40, pEmitter->m_pClass->m_pTable->m_piSizes[0]) << c.m_pszName;
        EXPECT_EQ(16, pEmitter->m_pParticleClass->m_pTable->m_piSizes[0]) << c.m_pszName;
        EXPECT_EQ((std::vector<std::string>{"particle 16", "emitter 40"}), s_vGfxInstalled) << c.m_pszName;
        GfxAtomicDestroy(pRead);
        if (!c.m_bFresh)
            GfxReleaseLogClasses(oClasses);
        GfxParticleClassesShutdown();
    }
}

// The read hook, called as each of a stored emitter's two tables is read,
// changes the particle table read first: its class is made on it as long
// as it lives (renamed, or with a live table of its key added); the record
// fails once it was freed, also when another was built in its storage, and
// when the hook frees the emitter table it is handed. Nothing the read
// took is let go twice.
TEST(GfxParticleEmitter, ReadHooksThatChangeTheTablesReadLeaveNoClassOnAnotherTable)
{
    GfxParticleEngine oEngine;
    ASSERT_TRUE(oEngine.Started());
    struct SCase
    {
        const char* m_pszName;
        EGfxTableHook m_eHook;
        bool m_bRead;
    };
    const SCase aCases[] = {
        {"nothing", EGfxTableHook::Nothing, true},
        {"renames the particle table", EGfxTableHook::Rename, true},
        {"adds a table of its key", EGfxTableHook::AddSameKey, true},
        {"frees the particle table", EGfxTableHook::Free, false},
        {"frees it and rebuilds it in its storage", EGfxTableHook::FreeAndRebuild, false},
        {"frees the emitter table it is handed", EGfxTableHook::FreeHanded, false},
    };
    const std::vector<std::uint8_t> vChunk = oGfxEmitterChunk(
        {{0x2000, 0x12, 0x1000, 4, true, {0x600, {{0, 16}, {1, 12}}}, {0x900, {{0, 40}, {4, 16}}}, {}}});
    for (const SCase& c : aCases)
    {
        const SGfxReusedMemory oMemory;
        s_eGfxTableHook = c.m_eHook;
        s_pGfxFirstRead = s_pGfxRebuilt = nullptr;
        s_pGfxFreedStorage = nullptr;
        GfxEmitterClassSetInstaller(nullptr);
        GfxParticleClassSetInstaller(nullptr);
        GfxPropertyTableSetCreateHook(&GfxActOnTables);
        GfxAtomic* pRead = GfxAtomicCreate();
        GfxReadStream oIn(vChunk);
        GfxTakeError();
        GfxStream* pResult = GfxAtomicEmittersStreamRead(oIn.Get(), std::int32_t(vChunk.size()), pRead, 0, 0);
        EXPECT_EQ(c.m_bRead, pResult != nullptr) << c.m_pszName;
        EXPECT_EQ(c.m_bRead ? E_GFX_NOERROR : E_GFX_READ, GfxTakeError().m_uCode) << c.m_pszName;
        GfxPropertyTableSetCreateHook(nullptr);
        if (c.m_eHook == EGfxTableHook::FreeAndRebuild)
            EXPECT_EQ(s_pGfxFreedStorage, static_cast<void*>(s_pGfxRebuilt)) << c.m_pszName;
        const GfxEmitter* pEmitter = GfxAtomicGetEmitters(pRead);
        EXPECT_EQ(c.m_bRead, pEmitter != nullptr) << c.m_pszName;
        if (pEmitter)
        {
            EXPECT_EQ(s_pGfxFirstRead, pEmitter->m_pParticleClass->m_pTable) << c.m_pszName;
            EXPECT_EQ(0x1000, pEmitter->m_pParticleClass->m_iFlags) << c.m_pszName;
        }
        // No class is left on a table other than the one read.
        const GfxParticleClass* pClass = GfxParticleClassFindByFlags(0x1000);
        if (pClass)
            EXPECT_EQ(s_pGfxFirstRead, pClass->m_pTable) << c.m_pszName;
        GfxAtomicDestroy(pRead);
        GfxParticleClassesShutdown();
    }
}

namespace
{
// What an installer does while a stored emitter with its tables is read:
// with the classes of the flags read already there (on other tables), the
// read makes a class on each table read with the installers; without them,
// the class reads make them.
enum class EGfxInstall
{
    Nothing,
    ParticleReadDestroysItself,      // the particle class read's installer releases it
    EmitterReadDestroysReadParticle, // the emitter class read's installer releases the particle class read
    EmitterMadeDestroysReadParticle, // the installer of the class made on the emitter table destroys the one found by flags
    EmitterMadeRebuildsReadParticle, // ... and builds another particle class in its storage
    EmitterMadeFreesParticleTable,   // ... frees the particle table read
    ParticleMadeDestroysItself,      // the installer of the class made on the particle table releases it
    ParticleMadeDestroysEmitter,     // ... releases the class made on the emitter table
};
struct SGfxInstallState
{
    EGfxInstall m_eInstall = EGfxInstall::Nothing;
    GfxParticleClass* m_pFoundParticle = nullptr; // the class of the flags read, when there
    void* m_pFreedStorage = nullptr;
    GfxParticleClass* m_pRebuilt = nullptr;
    bool m_bActed = false;
};
SGfxInstallState s_oGfxInstall;

GfxEmitterClass* GfxActingEmitterInstall(GfxEmitterClass* a_pClass)
{
    SGfxInstallState& rState = s_oGfxInstall;
    rState.m_bActed = true;
    switch (rState.m_eInstall)
    {
    case EGfxInstall::EmitterReadDestroysReadParticle: GfxParticleClassRelease(GfxParticleClassFindByFlags(0x1000)); break;
    case EGfxInstall::EmitterMadeDestroysReadParticle:
        GfxParticleClassRelease(rState.m_pFoundParticle); // the read's reference
        GfxParticleClassRelease(rState.m_pFoundParticle); // and the test's
        break;
    case EGfxInstall::EmitterMadeRebuildsReadParticle:
        rState.m_pFreedStorage = rState.m_pFoundParticle;
        GfxParticleClassRelease(rState.m_pFoundParticle);
        SGfxReusedMemory::s_bKeepFreed = true;
        GfxParticleClassRelease(rState.m_pFoundParticle);
        SGfxReusedMemory::s_bKeepFreed = false;
        rState.m_pRebuilt = GfxParticleClassCreate();
        rState.m_pRebuilt->m_iFlags = 0x7000;
        break;
    case EGfxInstall::EmitterMadeFreesParticleTable: GfxPropertyTableRelease(GfxPropertyTableFindByKey(0x600)); break;
    default: rState.m_bActed = false; break;
    }
    return a_pClass;
}

GfxParticleClass* GfxActingParticleInstall(GfxParticleClass* a_pClass)
{
    SGfxInstallState& rState = s_oGfxInstall;
    rState.m_bActed = true;
    switch (rState.m_eInstall)
    {
    case EGfxInstall::ParticleReadDestroysItself:
    case EGfxInstall::ParticleMadeDestroysItself: GfxParticleClassRelease(a_pClass); break;
    case EGfxInstall::ParticleMadeDestroysEmitter:
        GfxEmitterClassRelease(GfxEmitterClassFindByTable(GfxPropertyTableFindByKey(0x900)));
        break;
    default: rState.m_bActed = false; break;
    }
    return a_pClass;
}
} // namespace

// An installer run while a stored emitter is read releases or destroys a
// class the read holds (the one it is handed too, also building another in
// its storage) or frees the particle table the read is about to make a class
// on: the record fails (E_GFX_READ), no emitter is made, and nothing the read
// took is let go twice; a class built in a freed one's storage is left alone.
TEST(GfxParticleEmitter, InstallersThatDestroyWhatTheReadHoldsFailTheRecord)
{
    GfxParticleEngine oEngine;
    ASSERT_TRUE(oEngine.Started());
    struct SCase
    {
        const char* m_pszName;
        EGfxInstall m_eInstall;
        bool m_bByFlags; // the classes of the flags read are there
        bool m_bRead;
    };
    const SCase aCases[] = {
        {"nothing, the classes read", EGfxInstall::Nothing, false, true},
        {"nothing, the classes there", EGfxInstall::Nothing, true, true},
        {"the particle class read destroys itself", EGfxInstall::ParticleReadDestroysItself, false, false},
        {"the emitter class read destroys the particle class read", EGfxInstall::EmitterReadDestroysReadParticle, false, false},
        {"the emitter class made destroys the particle class found", EGfxInstall::EmitterMadeDestroysReadParticle, true, false},
        {"the emitter class made rebuilds the particle class found in its storage", EGfxInstall::EmitterMadeRebuildsReadParticle, true, false},
        {"the emitter class made frees the particle table", EGfxInstall::EmitterMadeFreesParticleTable, true, false},
        {"the particle class made destroys itself", EGfxInstall::ParticleMadeDestroysItself, true, false},
        {"the particle class made destroys the emitter class made", EGfxInstall::ParticleMadeDestroysEmitter, true, false},
    };
    const std::vector<std::uint8_t> vChunk = oGfxEmitterChunk(
        {{0x2000, 0x12, 0x1000, 4, true, {0x600, {{0, 16}, {1, 12}}}, {0x900, {{0, 40}, {4, 16}}}, {}}});
    for (const SCase& c : aCases)
    {
        const SGfxReusedMemory oMemory;
        s_oGfxInstall = SGfxInstallState{};
        s_oGfxInstall.m_eInstall = c.m_eInstall;
        // The classes of the flags read, on tables of their own the test holds.
        GfxParticlePropertyTable* pOwnTable = nullptr;
        GfxEmitterClass* pFoundEmitter = nullptr;
        if (c.m_bByFlags)
        {
            const std::int32_t aiIds[2] = {0, 4}, aiSizes[2] = {40, 24};
            pOwnTable = GfxPropertyTableCreate(2, aiIds, aiSizes);
            ASSERT_NE(nullptr, pOwnTable);
            pOwnTable->m_uKey = 0x777;
            s_oGfxInstall.m_pFoundParticle = GfxParticleClassCreate();
            GfxParticleClassSetTable(s_oGfxInstall.m_pFoundParticle, pOwnTable);
            s_oGfxInstall.m_pFoundParticle->m_iFlags = 0x1000;
            pFoundEmitter = GfxEmitterClassCreate();
            GfxEmitterClassSetTable(pFoundEmitter, pOwnTable);
            pFoundEmitter->m_iFlags = 0x2000;
        }
        GfxEmitterClassSetInstaller(&GfxActingEmitterInstall);
        GfxParticleClassSetInstaller(&GfxActingParticleInstall);
        GfxAtomic* pRead = GfxAtomicCreate();
        GfxReadStream oIn(vChunk);
        GfxTakeError();
        GfxStream* pResult = GfxAtomicEmittersStreamRead(oIn.Get(), std::int32_t(vChunk.size()), pRead, 0, 0);
        EXPECT_EQ(c.m_bRead, pResult != nullptr) << c.m_pszName;
        EXPECT_EQ(c.m_bRead ? E_GFX_NOERROR : E_GFX_READ, GfxTakeError().m_uCode) << c.m_pszName;
        EXPECT_EQ(c.m_eInstall != EGfxInstall::Nothing, s_oGfxInstall.m_bActed) << c.m_pszName;
        EXPECT_EQ(c.m_bRead, GfxAtomicGetEmitters(pRead) != nullptr) << c.m_pszName;
        GfxEmitterClassSetInstaller(nullptr);
        GfxParticleClassSetInstaller(nullptr);
        if (c.m_eInstall == EGfxInstall::EmitterMadeRebuildsReadParticle)
        {
            EXPECT_EQ(s_oGfxInstall.m_pFreedStorage, static_cast<void*>(s_oGfxInstall.m_pRebuilt)) << c.m_pszName;
            EXPECT_EQ(1, s_oGfxInstall.m_pRebuilt->m_iRefCount) << c.m_pszName; // not let go by the read
            EXPECT_EQ(s_oGfxInstall.m_pRebuilt, GfxParticleClassFindByFlags(0x7000)) << c.m_pszName;
        }
        if (c.m_bByFlags && c.m_eInstall != EGfxInstall::EmitterMadeDestroysReadParticle
            && c.m_eInstall != EGfxInstall::EmitterMadeRebuildsReadParticle)
        {
            EXPECT_EQ(1, s_oGfxInstall.m_pFoundParticle->m_iRefCount) << c.m_pszName; // the read's reference went back
            EXPECT_EQ(1, pFoundEmitter->m_iRefCount) << c.m_pszName;
        }
        GfxAtomicDestroy(pRead);
        GfxPropertyTableRelease(pOwnTable);
        GfxParticleClassesShutdown();
    }
}

TEST(GfxParticleEmitter, TablesReadWithAnEmitterMakeClassesOnThem)
{
    GfxParticleEngine oEngine;
    ASSERT_TRUE(oEngine.Started());
    // No class exists: the tables read make both, with the standard installers.
    const std::vector<std::uint8_t> vChunk =
        oGfxEmitterChunk({{0x01, 0x12, 0x42, 5, true, {0x22, {{0, 16}, {6, 12}, {1, 12}}}, {0x11, {{0, 40}, {1, 172}}}, oGfxStandardEmitterData()}});
    GfxAtomic* pRead = GfxAtomicCreate();
    GfxReadStream oIn(vChunk);
    ASSERT_NE(nullptr, GfxAtomicEmittersStreamRead(oIn.Get(), std::int32_t(vChunk.size()), pRead, 0, 0));
    GfxEmitter* pEmitter = GfxAtomicGetEmitters(pRead);
    ASSERT_NE(nullptr, pEmitter);
    EXPECT_EQ(0x01, pEmitter->m_pClass->m_iFlags);
    EXPECT_EQ(0x42, pEmitter->m_pParticleClass->m_iFlags);
    EXPECT_EQ(5, pEmitter->m_iBatchCapacity);
    EXPECT_EQ(0x212u, pEmitter->m_uFlags);
    EXPECT_EQ(1, pEmitter->m_pClass->m_iCallbackCount);
    // The emitter holds the only references left.
    EXPECT_EQ(1, pEmitter->m_pClass->m_iRefCount);
    EXPECT_EQ(1, pEmitter->m_pParticleClass->m_iRefCount);
    EXPECT_EQ(1, pEmitter->m_pClass->m_pTable->m_iRefCount);
    EXPECT_EQ(0x11u, pEmitter->m_pClass->m_pTable->m_uKey);

    // A copy of the atomic clones the emitter and shares nothing.
    GfxAtomic* pCopy = GfxAtomicClone(pRead);
    ASSERT_NE(nullptr, pCopy);
    GfxEmitter* pCloned = GfxAtomicGetEmitters(pCopy);
    ASSERT_NE(nullptr, pCloned);
    EXPECT_NE(pEmitter, pCloned);
    EXPECT_EQ(pCopy, pCloned->m_pAtomic);
    EXPECT_EQ(pEmitter->m_pClass, pCloned->m_pClass);
    EXPECT_EQ(2, pEmitter->m_pClass->m_iRefCount);
    GfxAtomicDestroy(pCopy);
    GfxAtomicDestroy(pRead);
}

// Setting the particle class the emitter holds alone (to let its batches go,
// or to change the batch capacity) keeps the class.
TEST(GfxParticleEmitter, SettingTheParticleClassTheEmitterHoldsAloneKeepsIt)
{
    GfxParticleEngine oEngine;
    ASSERT_TRUE(oEngine.Started());
    GfxEmitterClass* pClass = GfxEmitterClassGetByFlags(0x01);
    GfxParticleClass* pParticles = GfxParticleClassGetByFlags(0x42);
    ASSERT_NE(nullptr, pClass);
    ASSERT_NE(nullptr, pParticles);
    GfxAtomic* pAtomic = GfxParticleAtomicCreate(pClass, nullptr);
    ASSERT_NE(nullptr, pAtomic);
    GfxEmitter* pEmitter = GfxAtomicGetEmitters(pAtomic);
    ASSERT_NE(nullptr, pEmitter);
    EXPECT_NE(nullptr, GfxEmitterSetParticleClass(pEmitter, pParticles, 2));
    ASSERT_NE(nullptr, GfxEmitterNewBatch(pEmitter));
    GfxParticleClassRelease(pParticles); // the emitter's reference is the only one
    ASSERT_EQ(1, pParticles->m_iRefCount);
    EXPECT_EQ(pEmitter, GfxEmitterSetParticleClass(pEmitter, pEmitter->m_pParticleClass, 5));
    EXPECT_EQ(pParticles, pEmitter->m_pParticleClass);
    EXPECT_EQ(pParticles, GfxParticleClassFindByFlags(0x42));
    EXPECT_EQ(1, pParticles->m_iRefCount);
    EXPECT_EQ(5, pEmitter->m_iBatchCapacity);
    EXPECT_EQ(nullptr, pEmitter->m_pActive); // its batches went
    GfxParticleBatch* pBatch = GfxEmitterNewBatch(pEmitter);
    ASSERT_NE(nullptr, pBatch);
    EXPECT_EQ(pParticles, pBatch->m_pClass);
    EXPECT_EQ(5, pBatch->m_iCapacity);
    GfxAtomicDestroy(pAtomic);
    GfxEmitterClassRelease(pClass);
}

namespace
{
// A particle class's empty slot that destroys the emitter named, once.
GfxEmitter* s_pGfxEmptyDestroys = nullptr;
void* GfxDestroyingEmpty(void*, void* a_pBatch, void*)
{
    if (GfxEmitter* pEmitter = std::exchange(s_pGfxEmptyDestroys, nullptr))
        GfxEmitterDestroy(pEmitter);
    return a_pBatch;
}
} // namespace

// Changing an emitter's particle class lets its batches go, each through the
// old class's empty slot: a slot that destroys the emitter ends the change
// there (null), nothing more of the emitter touched.
TEST(GfxParticleEmitter, AnEmptySlotThatDestroysTheEmitterEndsTheClassChange)
{
    GfxParticleEngine oEngine;
    ASSERT_TRUE(oEngine.Started());
    GfxEmitterClass* pClass = GfxEmitterClassGetByFlags(0x01);
    GfxParticleClass* pFrom = GfxParticleClassGetByFlags(0x42);
    GfxParticleClass* pTo = GfxParticleClassGetByFlags(0x02);
    ASSERT_NE(nullptr, pClass);
    ASSERT_NE(nullptr, pFrom);
    ASSERT_NE(nullptr, pTo);
    GfxParticleCallbacks oEmpty{};
    oEmpty.m_apfnSlots[GfxParticleSlotEmpty] = &GfxDestroyingEmpty;
    ASSERT_EQ(pFrom, GfxParticleClassSetCallbacks(pFrom, 1, &oEmpty));
    for (const int iBatches : {1, 3})
    {
        SCOPED_TRACE(iBatches);
        GfxAtomic* pAtomic = GfxParticleAtomicCreate(pClass, nullptr);
        ASSERT_NE(nullptr, pAtomic);
        GfxEmitter* pEmitter = GfxAtomicGetEmitters(pAtomic);
        ASSERT_EQ(pEmitter, GfxEmitterSetParticleClass(pEmitter, pFrom, 2));
        for (int b = 0; b < iBatches; ++b)
            ASSERT_NE(nullptr, GfxEmitterNewBatch(pEmitter));
        s_pGfxEmptyDestroys = pEmitter;
        EXPECT_EQ(nullptr, GfxEmitterSetParticleClass(pEmitter, pTo, 4));
        EXPECT_EQ(nullptr, s_pGfxEmptyDestroys); // the slot ran
        EXPECT_EQ(nullptr, GfxAtomicGetEmitters(pAtomic));
        EXPECT_EQ(1, pTo->m_iRefCount);   // the change's reference went back
        EXPECT_EQ(1, pFrom->m_iRefCount); // the emitter's went with it
        GfxAtomicDestroy(pAtomic);
    }
    GfxEmitterClassRelease(pClass);
    GfxParticleClassRelease(pFrom);
    GfxParticleClassRelease(pTo);
}

namespace
{
// What a particle class's empty slot does while the emitter's batches are let
// go (the emitter is named in s_pGfxReleasing).
enum class EReleaseEmpty
{
    Nothing,
    AddsEachTime,       // makes a batch of the emitter every time it runs
    ChangesTheClass,    // sets the class again (capacity 6), once: its release lets go of the batches left
    RebuildsTheEmitter, // builds another emitter in its storage, once
    DestroysTheEmitter, // once
};
struct SReleaseState
{
    EReleaseEmpty m_eEmpty = EReleaseEmpty::AddsEachTime;
    GfxEmitter* m_pEmitter = nullptr;
    GfxParticleClass* m_pTo = nullptr;
    int m_iEmpties = 0;
    int m_iAdded = 0; // a bound for a release that would never end
    bool m_bDone = false;
};
SReleaseState* s_pGfxReleasing = nullptr;

void* GfxReleasingEmpty(void*, void* a_pBatch, void*)
{
    SReleaseState& rState = *s_pGfxReleasing;
    ++rState.m_iEmpties;
    if (rState.m_eEmpty == EReleaseEmpty::AddsEachTime)
    {
        if (rState.m_iAdded < 32)
        {
            ++rState.m_iAdded;
            EXPECT_NE(nullptr, GfxEmitterNewBatch(rState.m_pEmitter));
        }
        return a_pBatch;
    }
    if (std::exchange(rState.m_bDone, true))
        return a_pBatch;
    switch (rState.m_eEmpty)
    {
    case EReleaseEmpty::ChangesTheClass:
        EXPECT_EQ(rState.m_pEmitter, GfxEmitterSetParticleClass(rState.m_pEmitter, rState.m_pTo, 6));
        break;
    case EReleaseEmpty::RebuildsTheEmitter:
        EXPECT_EQ(rState.m_pEmitter, GfxEmitterInit(rState.m_pEmitter, nullptr));
        break;
    case EReleaseEmpty::DestroysTheEmitter:
        EXPECT_EQ(1, GfxEmitterDestroy(rState.m_pEmitter));
        break;
    case EReleaseEmpty::Nothing:
    case EReleaseEmpty::AddsEachTime:
        break;
    }
    return a_pBatch;
}

// An emitter destroy slot that makes a batch of the dying emitter.
void* GfxBatchMakingDestroy(void*, void* a_pEmitter, void*)
{
    EXPECT_NE(nullptr, GfxEmitterNewBatch(static_cast<GfxEmitter*>(a_pEmitter)));
    return a_pEmitter;
}
} // namespace

// Letting an emitter's batches go (a class change, its destruction) destroys
// the batches present at the start, each through its class's empty slot once:
// a batch a slot makes meanwhile is of the new class and waits (the dying
// emitter frees it, as one its destroy slot makes), a slot that sets the class again lets go of those left, and
// one that rebuilds or destroys the emitter ends the change (null).
TEST(GfxParticleEmitter, LettingTheBatchesGoTakesThosePresentAtItsStart)
{
    struct SCase
    {
        const char* m_pName;
        EReleaseEmpty m_eEmpty;
        bool m_bDestroy; // the emitter is destroyed instead of given class To
        bool m_bStays;   // the class change answers the emitter
        int m_iWaiting;  // batches of class To on the active ring then
        std::int32_t m_iCapacity;
        bool m_bDestroySlotMakes; // the emitter's destroy slot makes a batch too
    };
    const SCase aCases[] = {
        {"adds each time, class change", EReleaseEmpty::AddsEachTime, false, true, 3, 4, false},
        {"adds each time, destruction", EReleaseEmpty::AddsEachTime, true, false, 0, 0, false},
        {"sets the class again", EReleaseEmpty::ChangesTheClass, false, true, 0, 6, false},
        {"rebuilds the emitter", EReleaseEmpty::RebuildsTheEmitter, false, false, 0, 0, false},
        {"destroys the emitter", EReleaseEmpty::DestroysTheEmitter, false, false, 0, 0, false},
        {"the destroy slot makes a batch", EReleaseEmpty::Nothing, true, false, 0, 0, true},
    };
    GfxParticleEngine oEngine;
    ASSERT_TRUE(oEngine.Started());
    GfxEmitterClass* pClass = GfxEmitterClassGetByFlags(0x01);
    GfxParticleClass* pFrom = GfxParticleClassGetByFlags(0x42);
    GfxParticleClass* pTo = GfxParticleClassGetByFlags(0x02);
    ASSERT_NE(nullptr, pClass);
    ASSERT_NE(nullptr, pFrom);
    ASSERT_NE(nullptr, pTo);
    GfxParticleCallbacks oEmpty{};
    oEmpty.m_apfnSlots[GfxParticleSlotEmpty] = &GfxReleasingEmpty;
    ASSERT_EQ(pFrom, GfxParticleClassSetCallbacks(pFrom, 1, &oEmpty));
    for (const SCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        GfxAtomic* pAtomic = GfxParticleAtomicCreate(pClass, nullptr);
        ASSERT_NE(nullptr, pAtomic);
        GfxEmitter* pEmitter = GfxAtomicGetEmitters(pAtomic);
        ASSERT_EQ(pEmitter, GfxEmitterSetParticleClass(pEmitter, pFrom, 2));
        for (int b = 0; b < 3; ++b)
            ASSERT_NE(nullptr, GfxEmitterNewBatch(pEmitter));
        GfxEmitterCallbacks oDestroy{};
        if (rCase.m_bDestroySlotMakes)
            oDestroy.m_apfnSlots[GfxEmitterSlotDestroy] = &GfxBatchMakingDestroy;
        ASSERT_EQ(pClass, GfxEmitterClassSetCallbacks(pClass, 1, &oDestroy));
        SReleaseState oState;
        oState.m_eEmpty = rCase.m_eEmpty;
        oState.m_pEmitter = pEmitter;
        oState.m_pTo = pTo;
        s_pGfxReleasing = &oState;
        if (rCase.m_bDestroy)
            EXPECT_EQ(1, GfxEmitterDestroy(pEmitter));
        else
            EXPECT_EQ(rCase.m_bStays ? pEmitter : nullptr, GfxEmitterSetParticleClass(pEmitter, pTo, 4));
        s_pGfxReleasing = nullptr;
        EXPECT_EQ(3, oState.m_iEmpties); // each batch present at the start, once
        if (rCase.m_bStays)
        {
            EXPECT_EQ(pTo, pEmitter->m_pParticleClass);
            EXPECT_EQ(rCase.m_iCapacity, pEmitter->m_iBatchCapacity);
            int iWaiting = 0;
            for (GfxParticleBatch* pLast = pEmitter->m_pActive, *pBatch = pLast ? pLast->m_pNext : nullptr; pBatch;
                 pBatch = pBatch == pLast ? nullptr : pBatch->m_pNext, ++iWaiting)
                EXPECT_EQ(pTo, pBatch->m_pClass);
            EXPECT_EQ(rCase.m_iWaiting, iWaiting);
            EXPECT_EQ(2, pTo->m_iRefCount); // ours and the emitter's
            GfxAtomicDestroy(pAtomic);
        }
        else
        {
            EXPECT_EQ(nullptr, GfxAtomicGetEmitters(pAtomic)); // it left the atomic
            if (rCase.m_eEmpty == EReleaseEmpty::RebuildsTheEmitter)
            {
                EXPECT_EQ(nullptr, pEmitter->m_pParticleClass); // another emitter, built afresh
                EXPECT_EQ(1, GfxEmitterDestroy(pEmitter));
            }
            GfxAtomicDestroy(pAtomic);
        }
        EXPECT_EQ(1, pTo->m_iRefCount);
        EXPECT_EQ(1, pFrom->m_iRefCount);
    }
    GfxEmitterClassRelease(pClass);
    GfxParticleClassRelease(pFrom);
    GfxParticleClassRelease(pTo);
}

namespace
{
// What the empty slot of the first batch let go does to the emitter's active
// ring (batches 0, 1 and 3 of class From, 2 of class Other, 3 the ring's last).
enum class EReleaseRingAct
{
    Nothing,
    DestroysTheNext,      // takes batch 1 off the ring by hand and destroys it
    DestroysTheLast,      // the same for batch 3
    RebuildsTheLast,      // takes batch 3 off, builds another in its storage and links it
    AddsOne,              // makes a batch of the emitter (one particle)
    LetsTheOtherClassGo,  // the last reference of class Other but the release's
    ReleasesAgain,        // sets the class again, then makes a batch (one particle)
    DestroysTheEmitter,
    RebuildsTheEmitter,   // builds another emitter in its storage
};
struct SReleaseRing
{
    EReleaseRingAct m_eAct = EReleaseRingAct::Nothing;
    GfxEmitter* m_pEmitter = nullptr;
    GfxParticleClass* m_pTo = nullptr;
    GfxParticleClass* m_pOther = nullptr; // null once let go
    GfxParticleBatch* m_apBatches[4] = {};
    std::vector<int> m_viEmptied; // the batches emptied, in order (-1: another one)
    std::int32_t m_iLiveAfterNested = -1;
    bool m_bActed = false;
};
SReleaseRing* s_pGfxReleaseRing = nullptr;

// A batch taken off its emitter's active ring by hand.
void GfxReleaseRingTakeOut(GfxEmitter* a_pEmitter, GfxParticleBatch* a_pBatch)
{
    GfxParticleBatch* pBefore = a_pBatch;
    while (pBefore->m_pNext != a_pBatch)
        pBefore = pBefore->m_pNext;
    pBefore->m_pNext = a_pBatch->m_pNext;
    if (a_pEmitter->m_pActive == a_pBatch)
        a_pEmitter->m_pActive = pBefore == a_pBatch ? nullptr : pBefore;
    a_pBatch->m_pNext = a_pBatch;
}

void* GfxReleaseRingEmpty(void*, void* a_pBatch, void*)
{
    SReleaseRing* pState = s_pGfxReleaseRing;
    if (!pState)
        return a_pBatch;
    SReleaseRing& r = *pState;
    int iIndex = -1;
    for (int b = 0; b < 4; ++b)
        if (r.m_apBatches[b] == a_pBatch)
            iIndex = b;
    r.m_viEmptied.push_back(iIndex);
    // Each batch goes through its own class, which still stands.
    auto* pBatch = static_cast<GfxParticleBatch*>(a_pBatch);
    EXPECT_LT(0, pBatch->m_pClass->m_iRefCount);
    if (std::exchange(r.m_bActed, true))
        return a_pBatch;
    GfxEmitter* pEmitter = r.m_pEmitter;
    switch (r.m_eAct)
    {
    case EReleaseRingAct::Nothing:
        break;
    case EReleaseRingAct::DestroysTheNext:
    case EReleaseRingAct::DestroysTheLast:
    {
        const int iGoing = r.m_eAct == EReleaseRingAct::DestroysTheNext ? 1 : 3;
        GfxParticleBatch* pGoing = r.m_apBatches[iGoing];
        GfxReleaseRingTakeOut(pEmitter, pGoing);
        GfxParticleBatchDestroy(pGoing);
        r.m_apBatches[iGoing] = nullptr;
        break;
    }
    case EReleaseRingAct::RebuildsTheLast:
    {
        GfxParticleBatch* pLast = r.m_apBatches[3];
        r.m_apBatches[3] = nullptr;
        GfxReleaseRingTakeOut(pEmitter, pLast);
        EXPECT_EQ(pLast, GfxParticleBatchInit(pLast));
        pLast->m_iCount = 1;
        GfxEmitterAddBatch(pEmitter, pLast);
        break;
    }
    case EReleaseRingAct::AddsOne:
        if (GfxParticleBatch* pNew = GfxEmitterNewBatch(pEmitter))
            pNew->m_iCount = 1;
        else
            ADD_FAILURE() << "no batch made";
        break;
    case EReleaseRingAct::LetsTheOtherClassGo:
        GfxParticleClassRelease(std::exchange(r.m_pOther, nullptr));
        break;
    case EReleaseRingAct::ReleasesAgain:
        EXPECT_EQ(pEmitter, GfxEmitterSetParticleClass(pEmitter, r.m_pTo, 6));
        r.m_iLiveAfterNested = pEmitter->m_iLive;
        if (GfxParticleBatch* pNew = GfxEmitterNewBatch(pEmitter))
            pNew->m_iCount = 1;
        else
            ADD_FAILURE() << "no batch made";
        break;
    case EReleaseRingAct::DestroysTheEmitter:
        EXPECT_EQ(1, GfxEmitterDestroy(pEmitter));
        break;
    case EReleaseRingAct::RebuildsTheEmitter:
        EXPECT_EQ(pEmitter, GfxEmitterInit(pEmitter, nullptr));
        break;
    }
    return a_pBatch;
}
} // namespace

// A class change lets go of the active batches present at its start in ring
// order, of whatever class each is (each through its own class's empty slot,
// held until its batch went), while the slots change the ring: a batch taken
// off and destroyed is passed over, one linked (also one built in a
// destroyed one's storage) waits, one that sets the class again lets go of
// those left itself, and one that destroys or rebuilds the emitter ends the
// change (null). The live count is the waiting batches' particles.
TEST(GfxParticleEmitter, LettingTheBatchesGoWalksTheRingTheSlotsChange)
{
    struct SCase
    {
        const char* m_pName;
        EReleaseRingAct m_eAct;
        std::vector<int> m_viEmptied;
        bool m_bStays;
        int m_iWaiting; // batches on the active ring after, one particle each
    };
    const SCase aCases[] = {
        {"nothing", EReleaseRingAct::Nothing, {0, 1, 2, 3}, true, 0},
        {"destroys the next", EReleaseRingAct::DestroysTheNext, {0, 1, 2, 3}, true, 0},
        {"destroys the last", EReleaseRingAct::DestroysTheLast, {0, 3, 1, 2}, true, 0},
        {"rebuilds the last in its storage", EReleaseRingAct::RebuildsTheLast, {0, 1, 2}, true, 1},
        {"adds one", EReleaseRingAct::AddsOne, {0, 1, 2, 3}, true, 1},
        {"lets the other class go", EReleaseRingAct::LetsTheOtherClassGo, {0, 1, 2, 3}, true, 0},
        {"releases again", EReleaseRingAct::ReleasesAgain, {0, 1, 2, 3}, true, 1},
        {"destroys the emitter", EReleaseRingAct::DestroysTheEmitter, {0, 1, 2, 3}, false, 0},
        {"rebuilds the emitter", EReleaseRingAct::RebuildsTheEmitter, {0, 1, 2, 3}, false, 0},
    };
    GfxParticleEngine oEngine;
    ASSERT_TRUE(oEngine.Started());
    GfxEmitterClass* pClass = GfxEmitterClassGetByFlags(0x01);
    GfxParticleClass* pFrom = GfxParticleClassGetByFlags(0x42);
    GfxParticleClass* pTo = GfxParticleClassGetByFlags(0x02);
    ASSERT_NE(nullptr, pClass);
    ASSERT_NE(nullptr, pFrom);
    ASSERT_NE(nullptr, pTo);
    GfxParticleCallbacks oEmpty{};
    oEmpty.m_apfnSlots[GfxParticleSlotEmpty] = &GfxReleaseRingEmpty;
    ASSERT_EQ(pFrom, GfxParticleClassSetCallbacks(pFrom, 1, &oEmpty));
    for (const SCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        GfxParticleClass* pOther = GfxParticleClassGetByFlags(0x06);
        ASSERT_NE(nullptr, pOther);
        ASSERT_EQ(pOther, GfxParticleClassSetCallbacks(pOther, 1, &oEmpty));
        GfxAtomic* pAtomic = GfxParticleAtomicCreate(pClass, nullptr);
        ASSERT_NE(nullptr, pAtomic);
        GfxEmitter* pEmitter = GfxAtomicGetEmitters(pAtomic);
        ASSERT_EQ(pEmitter, GfxEmitterSetParticleClass(pEmitter, pFrom, 2));
        SReleaseRing oState;
        oState.m_eAct = rCase.m_eAct;
        oState.m_pEmitter = pEmitter;
        oState.m_pTo = pTo;
        oState.m_pOther = pOther;
        for (int b = 0; b < 4; ++b)
        {
            GfxParticleBatch* pBatch = nullptr;
            if (b == 2)
            {
                pBatch = GfxParticleBatchCreate(pOther, 2);
                ASSERT_NE(nullptr, pBatch);
                GfxEmitterAddBatch(pEmitter, pBatch);
            }
            else
                pBatch = GfxEmitterNewBatch(pEmitter);
            ASSERT_NE(nullptr, pBatch);
            pBatch->m_iCount = 1;
            oState.m_apBatches[b] = pBatch;
        }
        pEmitter->m_iLive = 4;
        s_pGfxReleaseRing = &oState;
        GfxEmitter* pAnswer = GfxEmitterSetParticleClass(pEmitter, pTo, 4);
        s_pGfxReleaseRing = nullptr;
        EXPECT_EQ(rCase.m_viEmptied, oState.m_viEmptied);
        EXPECT_EQ(rCase.m_bStays ? pEmitter : nullptr, pAnswer);
        if (rCase.m_eAct == EReleaseRingAct::ReleasesAgain)
            EXPECT_EQ(0, oState.m_iLiveAfterNested); // nothing was linked yet
        if (rCase.m_bStays)
        {
            int iWaiting = 0;
            for (GfxParticleBatch* pLast = pEmitter->m_pActive, *pBatch = pLast ? pLast->m_pNext : nullptr; pBatch;
                 pBatch = pBatch == pLast ? nullptr : pBatch->m_pNext)
                ++iWaiting;
            EXPECT_EQ(rCase.m_iWaiting, iWaiting);
            EXPECT_EQ(rCase.m_iWaiting, pEmitter->m_iLive);
            EXPECT_EQ(2, pTo->m_iRefCount); // ours and the emitter's
        }
        else
        {
            EXPECT_EQ(nullptr, GfxAtomicGetEmitters(pAtomic));
            if (rCase.m_eAct == EReleaseRingAct::RebuildsTheEmitter)
                EXPECT_EQ(1, GfxEmitterDestroy(pEmitter));
            EXPECT_EQ(1, pTo->m_iRefCount);
        }
        GfxAtomicDestroy(pAtomic);
        EXPECT_EQ(1, pTo->m_iRefCount);
        EXPECT_EQ(1, pFrom->m_iRefCount);
        if (oState.m_pOther)
        {
            EXPECT_EQ(1, pOther->m_iRefCount); // ours alone: the release held it no longer
            GfxParticleClassRelease(pOther);
        }
    }
    GfxEmitterClassRelease(pClass);
    GfxParticleClassRelease(pFrom);
    GfxParticleClassRelease(pTo);
}

namespace
{
// What the update slot of the first batch of another class on the ring does.
enum class EUpdateClassAct
{
    Nothing,
    DestroysItsBatchesThenLetsTheClassGo,
    LetsTheClassGoThenDestroysItsBatches, // each destruction reads the batch's class
};
struct SUpdateClass
{
    EUpdateClassAct m_eAct = EUpdateClassAct::Nothing;
    GfxParticleClass* m_pOther = nullptr; // null once let go
    GfxParticleBatch* m_apBatches[4] = {};
    std::vector<int> m_viUpdated;
    bool m_bActed = false;
};
SUpdateClass* s_pGfxUpdateClass = nullptr;
GfxEmitter* s_pGfxUpdateEmitter = nullptr;

void* GfxUpdateClassSlot(void*, void* a_pBatch, void*)
{
    SUpdateClass* pState = s_pGfxUpdateClass;
    if (!pState)
        return a_pBatch;
    SUpdateClass& r = *pState;
    int iIndex = -1;
    for (int b = 0; b < 4; ++b)
        if (r.m_apBatches[b] == a_pBatch)
            iIndex = b;
    r.m_viUpdated.push_back(iIndex);
    if (iIndex != 1 || std::exchange(r.m_bActed, true))
        return a_pBatch;
    const auto DestroyBatches = [&r] {
        GfxParticleBatch* pNext = std::exchange(r.m_apBatches[2], nullptr);
        GfxParticleBatch* pHanded = std::exchange(r.m_apBatches[1], nullptr);
        GfxReleaseRingTakeOut(s_pGfxUpdateEmitter, pNext);
        GfxParticleBatchDestroy(pNext);
        GfxParticleBatchDestroy(pHanded); // out of every ring for its call
    };
    switch (r.m_eAct)
    {
    case EUpdateClassAct::Nothing:
        break;
    case EUpdateClassAct::DestroysItsBatchesThenLetsTheClassGo:
        DestroyBatches();
        GfxParticleClassRelease(std::exchange(r.m_pOther, nullptr));
        break;
    case EUpdateClassAct::LetsTheClassGoThenDestroysItsBatches:
        GfxParticleClassRelease(std::exchange(r.m_pOther, nullptr));
        DestroyBatches();
        break;
    }
    return a_pBatch;
}
} // namespace

// The particle update holds the class of every batch on the ring, not only
// the emitter's: a slot that lets another class go (its last reference) and
// then destroys the batches of it destroys them through a class that still
// stands; the class goes when the pass ends.
TEST(GfxParticleEmitter, TheParticleUpdateHoldsEveryClassOnTheRing)
{
    struct SCase
    {
        const char* m_pName;
        EUpdateClassAct m_eAct;
        std::vector<int> m_viUpdated;
    };
    const SCase aCases[] = {
        {"nothing", EUpdateClassAct::Nothing, {0, 1, 2, 3}},
        {"destroys its batches, then lets the class go", EUpdateClassAct::DestroysItsBatchesThenLetsTheClassGo, {0, 1, 3}},
        {"lets the class go, then destroys its batches", EUpdateClassAct::LetsTheClassGoThenDestroysItsBatches, {0, 1, 3}},
    };
    GfxParticleEngine oEngine;
    ASSERT_TRUE(oEngine.Started());
    GfxEmitterClass* pClass = GfxEmitterClassGetByFlags(0x01);
    GfxParticleClass* pOwn = GfxParticleClassGetByFlags(0x42);
    ASSERT_NE(nullptr, pClass);
    ASSERT_NE(nullptr, pOwn);
    GfxParticleCallbacks oSlots{};
    oSlots.m_apfnSlots[GfxParticleSlotUpdate] = &GfxUpdateClassSlot;
    ASSERT_EQ(pOwn, GfxParticleClassSetCallbacks(pOwn, 1, &oSlots));
    for (const SCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        GfxParticleClass* pOther = GfxParticleClassGetByFlags(0x06);
        ASSERT_NE(nullptr, pOther);
        ASSERT_EQ(pOther, GfxParticleClassSetCallbacks(pOther, 1, &oSlots));
        GfxAtomic* pAtomic = GfxParticleAtomicCreate(pClass, nullptr);
        ASSERT_NE(nullptr, pAtomic);
        GfxEmitter* pEmitter = GfxAtomicGetEmitters(pAtomic);
        ASSERT_EQ(pEmitter, GfxEmitterSetParticleClass(pEmitter, pOwn, 2));
        pEmitter->m_uFlags = GfxEmitterActive | GfxEmitterUpdatesParticles;
        SUpdateClass oState;
        oState.m_eAct = rCase.m_eAct;
        oState.m_pOther = pOther;
        for (int b = 0; b < 4; ++b)
        {
            GfxParticleBatch* pBatch = nullptr;
            if (b == 1 || b == 2)
            {
                pBatch = GfxParticleBatchCreate(pOther, 2);
                ASSERT_NE(nullptr, pBatch);
                GfxEmitterAddBatch(pEmitter, pBatch);
            }
            else
                pBatch = GfxEmitterNewBatch(pEmitter);
            ASSERT_NE(nullptr, pBatch);
            pBatch->m_iCount = 1;
            oState.m_apBatches[b] = pBatch;
        }
        s_pGfxUpdateClass = &oState;
        s_pGfxUpdateEmitter = pEmitter;
        float fStep = 0.1f;
        EXPECT_EQ(pAtomic, GfxAtomicUpdateParticles(pAtomic, &fStep));
        s_pGfxUpdateClass = nullptr;
        s_pGfxUpdateEmitter = nullptr;
        EXPECT_EQ(rCase.m_viUpdated, oState.m_viUpdated);
        EXPECT_EQ(2, pOwn->m_iRefCount); // ours and the emitter's
        GfxAtomicDestroy(pAtomic);
        EXPECT_EQ(1, pOwn->m_iRefCount);
        if (oState.m_pOther)
        {
            EXPECT_EQ(1, pOther->m_iRefCount); // ours alone: the pass held it no longer
            GfxParticleClassRelease(pOther);
        }
    }
    GfxEmitterClassRelease(pClass);
    GfxParticleClassRelease(pOwn);
}
