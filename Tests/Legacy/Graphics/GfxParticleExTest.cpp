/*
 * Checks the extended particle and emitter classes against a started engine: which callback
 * records and property sizes a set of flags gives, how tables and emitters read from a stream are
 * accepted or refused, and how paths, keys and sub-emission behave while running. The tests take a
 * GfxParticleExEngine first, and those that run particles mostly build an SGfxExTestEmitter, whose
 * helpers reach properties by id inside raw emitter and particle records. Prepared offsets, the
 * data version and the pending error are shared by all emitters, so a test prepares offsets again
 * after touching another emitter and puts the version back after a read.
 */
#include "GfxParticleTestEngine.h"

#include "Legacy/Graphics/Extensions/GfxParticleEx.h"
#include "Legacy/Graphics/Extensions/GfxParticleStandard.h"
#include "Legacy/Graphics/World/GfxAtomic.h"
#include "Tools/LegacyRecords/oGfxParticleRecords.h"

#include <utility>

namespace
{
// The standard particle extension attaches first, and && leaves the extended one out when that
// fails, so a failed start shows as one false result.
int GfxParticleExTestAttach()
{
    return GfxParticleTestAttach() && GfxParticleExAttach();
}

// Passes the combined attach function to the base engine. Each test asserts Started() before it
// creates a class, because the classes depend on both extensions being attached.
class GfxParticleExEngine : public GfxStartedEngine
{
public:
    GfxParticleExEngine() : GfxStartedEngine(&GfxParticleExTestAttach) {}
};

// An atomic with one emitter of the extended classes.
struct SGfxExTestEmitter
{
    // Owned: the destructor destroys it. A test may put another atomic here, as the copy test
    // does, and that one is then destroyed instead.
    GfxAtomic* m_pAtomic = nullptr;
    // Borrowed from the atomic. A test that destroys this emitter itself must point the member at
    // a live one or stop using it.
    GfxEmitter* m_pEmitter = nullptr;
    // Points inside the emitter's own record, at property 1, so it is good only as long as that
    // emitter's storage is.
    GfxStdEmitter* m_pStd = nullptr;

    SGfxExTestEmitter(std::int32_t a_iEmitterFlags, std::int32_t a_iParticleFlags, const GfxParticleExDescriptor& a_rDescriptor)
    {
        // One descriptor serves both classes, so the key counts in the emitter's properties and in
        // its particles' properties agree.
        GfxEmitterClass* pClass = GfxEmitterClassGetByExFlags(a_iEmitterFlags, &a_rDescriptor);
        GfxParticleClass* pParticles = GfxParticleClassGetByExFlags(a_iParticleFlags, &a_rDescriptor);
        m_pAtomic = GfxParticleAtomicCreate(pClass, nullptr);
        m_pEmitter = GfxAtomicGetEmitters(m_pAtomic);
        EXPECT_NE(nullptr, GfxEmitterSetParticleClass(m_pEmitter, pParticles, 32));
        // The lookups gave this constructor a reference on each class. Once the emitter uses them
        // these are dropped, leaving the classes to live as long as the emitter does.
        GfxEmitterClassRelease(pClass);
        GfxParticleClassRelease(pParticles);
        // GfxEmitterProperty takes no offset of its own and works from the prepared ones, so this
        // has to come before the next line.
        GfxEmitterPrepareOffsets(m_pEmitter);
        m_pStd = GfxEmitterProperty<GfxStdEmitter>(m_pEmitter, 1);
        m_pStd->m_iPerEmission = 1;
        m_pStd->m_fLifetime = 10.0f;
    }
    ~SGfxExTestEmitter() { GfxAtomicDestroy(m_pAtomic); }
    SGfxExTestEmitter(const SGfxExTestEmitter&) = delete;
    SGfxExTestEmitter& operator=(const SGfxExTestEmitter&) = delete;

    // Looks the id up in the class's own table and adds the byte offset to the emitter's address,
    // so it works whichever emitter the offsets were last prepared for. An id the table does not
    // hold gives a negative offset and so null.
    template <typename T>
    T* Property(std::int32_t a_iId) const
    {
        const std::int32_t iOffset = GfxLookupEntryById(m_pEmitter->m_pClass->m_pTable, a_iId);
        return iOffset < 0 ? nullptr : reinterpret_cast<T*>(reinterpret_cast<unsigned char*>(m_pEmitter) + iOffset);
    }
    // Gives the address of one property of one particle in the batch after m_pActive. While an
    // emitter has a single batch that is m_pActive itself, which the sub-emission tests count on
    // when they pass m_pActive to a callback and look at the result here. The id must be in the
    // particle class's table and the particle must exist, as neither is checked.
    unsigned char* Particle(std::int32_t a_iIndex, std::int32_t a_iId) const
    {
        GfxParticleBatch* pBatch = m_pEmitter->m_pActive->m_pNext;
        return GfxBatchParticle(pBatch, a_iIndex) + GfxLookupEntryById(m_pEmitter->m_pParticleClass->m_pTable, a_iId);
    }
};

// A standard emitter that makes one particle per emission only when a
// sub-emission asks it to.
GfxEmitter* GfxExNewSubTarget()
{
    GfxEmitterClass* pClass = GfxEmitterClassGetByFlags(0x01);
    GfxParticleClass* pParticles = GfxParticleClassGetByFlags(0x42);
    GfxEmitter* pEmitter = GfxEmitterCreate(pClass, nullptr);
    EXPECT_NE(nullptr, GfxEmitterSetParticleClass(pEmitter, pParticles, 8));
    GfxEmitterClassRelease(pClass);
    GfxParticleClassRelease(pParticles);
    // This leaves the prepared offsets set for the new emitter, so a caller that goes on with its
    // first emitter must prepare that one again.
    GfxEmitterPrepareOffsets(pEmitter);
    GfxStdEmitter* pStd = GfxEmitterProperty<GfxStdEmitter>(pEmitter, 1);
    pStd->m_iPerEmission = 1;
    pStd->m_fLifetime = 1.0f;
    pStd->m_fGap = 0.5f;
    pStd->m_fSpeed = 1.0f;
    // Speed runs along z alone, which leaves the x and y of a made particle equal to the place it
    // was made at, so a test can compare them.
    pStd->m_vDirectionCentre = GfxVector3{0.0f, 0.0f, 1.0f};
    // With the emit flag off, an ordinary emitter update makes nothing here, and any live particle
    // a test finds came from a sub-emission.
    pEmitter->m_uFlags &= ~GfxEmitterEmits;
    return pEmitter;
}
} // namespace

// Follows the way a class read from a stream is completed: only its flags are known, and the
// installer fetched from the library adds the callback records. Attaching the extension must have
// made that installer the extended one.
TEST(GfxParticleEx, ClassesReadFromStreamsGetTheExtendedRecords)
{
    GfxParticleExEngine oEngine;
    ASSERT_TRUE(oEngine.Started());
    struct SCase
    {
        std::int32_t m_iFlags;
        std::int32_t m_iRecords;
    };
    // Records do not match flag bits one to one. 0x1E01 sets four extended bits but adds two
    // records, keyed and texture steps, and 0x30001 sets two path bits but adds one; the standard
    // record comes first in every case.
    for (const SCase& c : {SCase{0x10101, 3}, SCase{0x01, 1}, SCase{0x1E01, 3}, SCase{0x30001, 2}})
    {
        GfxEmitterClass* pClass = GfxEmitterClassCreate();
        pClass->m_iFlags = c.m_iFlags;
        GfxEmitterClassInstallerFn pfnInstaller = nullptr;
        GfxEmitterClassGetInstaller(&pfnInstaller);
        ASSERT_EQ(&GfxEmitterClassSetExCallbacks, pfnInstaller);
        pfnInstaller(pClass);
        ASSERT_EQ(c.m_iRecords, pClass->m_iCallbackCount) << std::hex << c.m_iFlags;
        EXPECT_EQ(&GfxStdEmitterEmit, pClass->m_pCallbacks[0].m_apfnSlots[GfxEmitterSlotEmit]);
        if (c.m_iFlags == 0x10101)
        {
            // Emission: the standard one, then the path's, and nothing else; reads: standard, path, sub-emission.
            EXPECT_NE(nullptr, pClass->m_pCallbacks[1].m_apfnSlots[GfxEmitterSlotEmit]);
            EXPECT_EQ(nullptr, pClass->m_pCallbacks[2].m_apfnSlots[GfxEmitterSlotEmit]);
            EXPECT_NE(nullptr, pClass->m_pCallbacks[2].m_apfnSlots[GfxEmitterSlotRead]);
            EXPECT_EQ(nullptr, pClass->m_pCallbacks[1].m_apfnSlots[GfxEmitterSlotRenderEnd]);
        }
        GfxEmitterClassRelease(pClass);
    }
    GfxParticleClass* pParticles = GfxParticleClassCreate();
    // 0x1942 is the standard 0x42 with three extended bits, and here each of them brings a record
    // of its own: 1 + 3 = 4.
    pParticles->m_iFlags = 0x1942;
    GfxParticleClassSetExCallbacks(pParticles);
    EXPECT_EQ(4, pParticles->m_iCallbackCount); // standard, sub-emission, keyed, texture steps
    GfxParticleClassRelease(pParticles);
}

TEST(GfxParticleEx, ExtendedClassesFromFlagsAndDescriptors)
{
    GfxParticleExEngine oEngine;
    ASSERT_TRUE(oEngine.Started());
    // Told by the sizes expected below: 3 path points, 2 colour keys, 4 size keys, and 5 keys for
    // both texture coordinates and texture steps.
    const GfxParticleExDescriptor oDescriptor{3, 1, 2, 4, 5};
    GfxEmitterClass* pClass = GfxEmitterClassGetByExFlags(0x11F01, &oDescriptor);
    ASSERT_NE(nullptr, pClass);
    // Asking twice with the same flags and descriptor finds the same class and counts a second
    // reference, which is why it is released twice at the end.
    EXPECT_EQ(pClass, GfxEmitterClassGetByExFlags(0x11F01, &oDescriptor));
    EXPECT_EQ(2, pClass->m_iRefCount);
    const GfxParticlePropertyTable* pTable = pClass->m_pTable;
    const std::vector<std::int32_t> vIds(pTable->m_piIds, pTable->m_piIds + pTable->m_iCount);
    EXPECT_EQ((std::vector<std::int32_t>{0, 1, GfxExSubEmission, GfxExColourKeys, GfxExTexCoordKeys, GfxExTextureSteps, GfxExSizeKeys, GfxExPath}),
              vIds);
    const std::vector<std::int32_t> vDeclared(pTable->m_piDeclared, pTable->m_piDeclared + pTable->m_iCount);
    // Sizes are a fixed header plus a width for each key. Two colour keys take 40 * 2 + 20 = 100
    // bytes, four size keys 24 * 4 + 20 = 116, and a path of three points 12 * 3 * 2 + 24 = 96,
    // with room for a direction beside each point.
    EXPECT_EQ((std::vector<std::int32_t>{40, 172, 20, 40 * 2 + 20, 40 * 5 + 28, 40 * 5 + 28, 24 * 4 + 20, 12 * 3 * 2 + 24}), vDeclared);
    EXPECT_EQ(5, pClass->m_iCallbackCount); // standard, path, sub-emission, keyed, steps
    // Created emitters get their key and path headers.
    GfxEmitter* pEmitter = GfxEmitterCreate(pClass, nullptr);
    ASSERT_NE(nullptr, pEmitter);
    const auto* pKeys = reinterpret_cast<const GfxExKeyHeader*>(reinterpret_cast<unsigned char*>(pEmitter) + GfxLookupEntryById(pTable, GfxExColourKeys));
    EXPECT_EQ(2, pKeys->m_iCount);
    EXPECT_EQ(4, pKeys->m_iWord);
    // The offsets are into a particle's key property: a 4-byte cursor, then the times, the colours
    // and the changes. With two keys the colours start at 4 + 4 * 2 = 12 and the changes at 4 + 20
    // * 2 = 44.
    EXPECT_EQ(4 + 4 * 2, pKeys->m_aiOffsets[0]);
    EXPECT_EQ(4 + 20 * 2, pKeys->m_aiOffsets[1]);
    const auto* pPath = reinterpret_cast<const GfxExPathHeader*>(reinterpret_cast<unsigned char*>(pEmitter) + GfxLookupEntryById(pTable, GfxExPath));
    EXPECT_EQ(3, pPath->m_iCount);
    EXPECT_EQ(0, pPath->m_iHasDirections);
    // The directions follow the three points directly after the header, and the pointer is set
    // even though m_iHasDirections is still 0.
    EXPECT_EQ(reinterpret_cast<const GfxVector3*>(pPath + 1) + 3, pPath->m_pDirections);
    GfxEmitterDestroy(pEmitter);
    // The emitter is gone by now, so these two releases answer the two lookups above.
    GfxEmitterClassRelease(pClass);
    GfxEmitterClassRelease(pClass);
    GfxParticleClass* pParticles = GfxParticleClassGetByExFlags(0x1F42, &oDescriptor);
    const std::vector<std::int32_t> vParticleSizes(pParticles->m_pTable->m_piDeclared, pParticles->m_pTable->m_piDeclared + pParticles->m_pTable->m_iCount);
    // A particle stores the keys with a 4-byte cursor in front: 36 * 2 + 4 = 76 bytes for two
    // colour keys, 20 * 4 + 4 = 84 for four size keys.
    EXPECT_EQ((std::vector<std::int32_t>{16, 12, 12, 8, 36 * 2 + 4, 36 * 5 + 4, 20 * 5 + 4, 20 * 4 + 4}), vParticleSizes);
    GfxParticleClassRelease(pParticles);
}

// Under data version 2 the sizes of keyed properties are converted while the table is read. The
// first property tells the kind of table: with 40 bytes the keyed properties grow, with 16 they
// shrink.
TEST(GfxParticleEx, OlderTablesConvertTheExtendedSizes)
{
    GfxParticleExEngine oEngine;
    ASSERT_TRUE(oEngine.Started());
    struct SCase
    {
        // The sizes as they stand in the stream, and below them the declared sizes wanted after
        // conversion.
        std::vector<oSGfxPropertyRecord> m_vRead;
        std::vector<std::int32_t> m_vDeclared;
    };
    // In the emitter tables colour and size keys gain 12 bytes and texture coordinates and steps
    // 20, so 60 becomes 72 and 48 becomes 68. In the particle table colour keys and steps lose 12
    // and texture coordinates 20, so 52 becomes 40 and 60 becomes 40.
    const SCase aCases[] = {
        // Emitter table: 0x1000003 of 48 bytes takes 68, moving the later property by 20.
        {{{0, 40}, {GfxExTexCoordKeys, 48}, {GfxExRecord8, 12}}, {40, 68, 12}},
        {{{0, 40}, {GfxExColourKeys, 60}, {GfxExSizeKeys, 44}, {GfxExTextureSteps, 48}}, {40, 72, 56, 68}},
        // Particle table: the keyed properties shrink.
        {{{0, 16}, {GfxExColourKeys, 52}, {GfxExTexCoordKeys, 60}, {GfxExTextureSteps, 36}}, {16, 40, 40, 24}},
        // A particle table of one property is left alone.
        {{{0, 16}}, {16}},
    };
    // Sizes no table takes are refused, not converted past the range of a size.
    for (const std::vector<oSGfxPropertyRecord>& vRead : {std::vector<oSGfxPropertyRecord>{{0, 0x7FFFFFFF}, {GfxExColourKeys, 60}},
                                                          std::vector<oSGfxPropertyRecord>{{0, 16}, {GfxExColourKeys, std::int32_t(0x80000000u)}}})
    {
        // Both tables sit at the edge of a 32-bit size. Rounding 0x7FFFFFFF up to a multiple of 4
        // would pass the largest value, and 0x80000000 is already the smallest one, from which a
        // particle table's shrinking would still subtract.
        oCGfxChunkBuilder oOut;
        oGfxWritePropertyTable(oOut, 0x78, vRead);
        GfxReadStream oIn(oOut.Bytes());
        std::uint32_t uLength = 0;
        ASSERT_TRUE(GfxStreamFindChunk(oIn.Get(), GfxChunkParticle, &uLength, nullptr));
        // The version is shared state, so it is raised for this one read and put back straight
        // after it; otherwise later reads would convert their sizes too.
        GfxParticleSetDataVersion(2);
        EXPECT_EQ(nullptr, GfxPropertyTableStreamReadSized(oIn.Get(), uLength));
        GfxParticleSetDataVersion(0);
        GfxTakeError();
    }
    for (const SCase& c : aCases)
    {
        oCGfxChunkBuilder oOut;
        oGfxWritePropertyTable(oOut, 0x77, c.m_vRead);
        GfxReadStream oIn(oOut.Bytes());
        std::uint32_t uLength = 0;
        ASSERT_TRUE(GfxStreamFindChunk(oIn.Get(), GfxChunkParticle, &uLength, nullptr));
        GfxParticleSetDataVersion(2);
        GfxParticlePropertyTable* pTable = GfxPropertyTableStreamReadSized(oIn.Get(), uLength);
        // Put back before the assertion, because a failing ASSERT leaves the test at once and
        // would carry version 2 into the tests that follow.
        GfxParticleSetDataVersion(0);
        ASSERT_NE(nullptr, pTable);
        EXPECT_EQ(c.m_vDeclared, std::vector<std::int32_t>(pTable->m_piDeclared, pTable->m_piDeclared + pTable->m_iCount));
        // Storage is counted in whole 4-byte steps, so the sum has to follow the converted sizes:
        // the first table comes to 40 + 68 + 12 = 120.
        std::int32_t iStored = 0;
        for (std::int32_t d : c.m_vDeclared)
            iStored += (d + 3) & ~3;
        EXPECT_EQ(iStored, GfxPropertyTableStoredSize(pTable));
        GfxPropertyTableRelease(pTable);
    }
}

TEST(GfxParticleEx, EmitterTablesLaidOutAsParticleRecordsAreRefused)
{
    GfxParticleExEngine oEngine;
    ASSERT_TRUE(oEngine.Started());
    // A keyed emitter whose table's first property rounds to the 16-byte
    // particle header would be laid out at the stored widths: its key
    // headers' pointers and keys would not fit the record.
    struct SCase
    {
        // The stored size of property 0. 14 is refused like 16 because it rounds up to it.
        std::int32_t m_iHeaderSize;
        bool m_bRead;
    };
    std::vector<std::uint8_t> vData = oGfxStandardEmitterData();
    // Four counts of 4 bytes, one for each keyed property in the table below.
    vData.resize(vData.size() + 16, 0); // the key counts: none
    for (const SCase& c : {SCase{40, true}, SCase{16, false}, SCase{14, false}})
    {
        const GfxParticleExDescriptor oKeys{0, 0, 1, 1, 1};
        // A live emitter is on the atomic before the read, so that a refusal can be shown to leave
        // existing content as it was.
        SGfxExTestEmitter oLive(0x1E03, 0x1E4E, oKeys);
        // Measured before the read, to compare with after a refusal.
        const std::int32_t iSize = GfxAtomicEmittersStreamSize(oLive.m_pAtomic, 0, 0);
        // Apart from the first size, the table fits one key each, as the descriptor asks: 40 + 20
        // = 60, 40 + 28 = 68 and 24 + 20 = 44. The header size alone decides between accepting and
        // refusing.
        const std::vector<oSGfxPropertyRecord> vEmitterTable = {
            {0, c.m_iHeaderSize}, {1, 172}, {GfxExColourKeys, 60}, {GfxExTexCoordKeys, 68}, {GfxExTextureSteps, 68}, {GfxExSizeKeys, 44}};
        const std::vector<std::uint8_t> vChunk =
            oGfxEmitterChunk({{0x1E03, 0x12, 0x42, 4, true, {0x22, {{0, 16}, {6, 12}, {1, 12}}}, {0x33, vEmitterTable}, vData}});
        GfxReadStream oIn(vChunk);
        const bool bRead = GfxAtomicEmittersStreamRead(oIn.Get(), std::int32_t(vChunk.size()), oLive.m_pAtomic, 0, 0) != nullptr;
        // Taken straight after the read, before other library calls, so that the code checked
        // below belongs to this read.
        const GfxError oError = GfxTakeError();
        EXPECT_EQ(c.m_bRead, bRead) << c.m_iHeaderSize;
        // GfxAtomicGetEmitters gives the emitter added last, and m_pNext leads round a ring. After
        // a successful read the new emitter is here with the old one next; after a refusal the old
        // one is here and is its own next.
        GfxEmitter* pLast = GfxAtomicGetEmitters(oLive.m_pAtomic);
        if (!c.m_bRead)
        {
            // Refused with the read error; the atomic keeps its one emitter.
            EXPECT_EQ(E_GFX_READ, oError.m_uCode) << c.m_iHeaderSize;
            EXPECT_EQ(oLive.m_pEmitter, pLast) << c.m_iHeaderSize;
            EXPECT_EQ(pLast, pLast->m_pNext) << c.m_iHeaderSize;
            EXPECT_EQ(iSize, GfxAtomicEmittersStreamSize(oLive.m_pAtomic, 0, 0)) << c.m_iHeaderSize;
        }
        else
            EXPECT_EQ(oLive.m_pEmitter, pLast->m_pNext) << c.m_iHeaderSize;
        // What the atomic holds writes out whole.
        const std::int32_t iNow = GfxAtomicEmittersStreamSize(oLive.m_pAtomic, 0, 0);
        GfxWriteStream oOut;
        EXPECT_NE(nullptr, GfxAtomicEmittersStreamWrite(oOut.Get(), iNow, oLive.m_pAtomic, 0, 0)) << c.m_iHeaderSize;
        EXPECT_EQ(std::size_t(iNow), oOut.Take().size()) << c.m_iHeaderSize;
    }
}

TEST(GfxParticleEx, PathsEmitFromTheirPointsInTurn)
{
    GfxParticleExEngine oEngine;
    ASSERT_TRUE(oEngine.Started());
    // Room for three points. Asking for four particles in one emission makes the path wrap round
    // once.
    SGfxExTestEmitter oTest(0x10001, 0x42, GfxParticleExDescriptor{3, 1, 0, 0, 0});
    auto* pPath = oTest.Property<GfxExPathHeader>(GfxExPath);
    ASSERT_NE(nullptr, pPath);
    for (int p = 0; p < 3; ++p)
        pPath->m_pPoints[p] = GfxVector3{float(p + 1), 0.0f, 0.0f};
    oTest.m_pStd->m_iPerEmission = 4;
    oTest.m_pStd->m_fSpeed = 1.0f;
    // The particles move along y, so their x stays exactly that of the point they came from and
    // can be compared without a tolerance.
    oTest.m_pStd->m_vDirectionCentre = GfxVector3{0.0f, 1.0f, 0.0f};
    float fStep = 0.0005f;
    ASSERT_EQ(oTest.m_pAtomic, GfxAtomicUpdateEmitters(oTest.m_pAtomic, &fStep));
    ASSERT_EQ(4, oTest.m_pEmitter->m_iLive);
    const float afExpected[4] = {1.0f, 2.0f, 3.0f, 1.0f};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(afExpected[i], reinterpret_cast<GfxVector3*>(oTest.Particle(i, 1))->x) << i;
    // The cursor names the next point to use: four particles over three points leave it at 4 - 3 =
    // 1, so the next emission carries on from there.
    EXPECT_EQ(1, pPath->m_iCursor);

    // The path record reads back; a record with more points than the property holds fails.
    std::int32_t iSize = 0;
    GfxEmitterClass* pClass = oTest.m_pEmitter->m_pClass;
    // Record 0 is the standard one and record 1 the path's, since this class has no other extended
    // flag.
    pClass->m_pCallbacks[1].m_apfnSlots[GfxEmitterSlotSize](oTest.m_pAtomic, oTest.m_pEmitter, &iSize);
    // Four head words make 16 bytes, three points 36, the word telling whether directions follow
    // 4, and three directions 36: 92 in all.
    EXPECT_EQ(16 + 36 + 4 + 36, iSize);
    struct SCase
    {
        std::vector<std::uint32_t> m_vHead;
        bool m_bRead;
    };
    // The head words are the count, one this test does not look at, the random choice, and whether
    // points follow. The second case reads three points after the first left m_iCount at 2, which
    // shows the limit is what the property has room for and not its present count.
    const SCase aCases[] = {{{2, 0, 1, 1}, true}, {{3, 1, 0, 0}, true}, {{4, 0, 0, 1}, false}, {{0xFFFFFFFF, 0, 0, 0}, false}};
    for (const SCase& c : aCases)
    {
        oCGfxChunkBuilder oRecord;
        oRecord.U32(c.m_vHead[0]).U32(c.m_vHead[1]).U32(c.m_vHead[2]).U32(c.m_vHead[3]);
        // Points are written only when the fourth head word is set. The cap of 8 bounds the record
        // whatever the count says, while a count of 4 still gets all its points and so fails for
        // its count alone.
        for (std::uint32_t p = 0; c.m_vHead[3] && p < std::min(c.m_vHead[0], 8u); ++p)
            oRecord.F32(9.0f).F32(9.0f).F32(9.0f);
        // A zero here says that no directions follow, so m_pDirections is expected to be null
        // after a successful read.
        oRecord.U32(0);
        GfxReadStream oIn(oRecord.Bytes());
        void* pRead = pClass->m_pCallbacks[1].m_apfnSlots[GfxEmitterSlotRead](oTest.m_pAtomic, oTest.m_pEmitter, oIn.Get());
        GfxTakeError();
        EXPECT_EQ(c.m_bRead, pRead != nullptr) << c.m_vHead[0];
        if (c.m_bRead)
        {
            EXPECT_EQ(std::int32_t(c.m_vHead[0]), pPath->m_iCount);
            EXPECT_EQ(c.m_vHead[2] ? 1 : 0, pPath->m_iRandomChoice);
            // A record without points leaves the pointer null, even though its count is 3.
            EXPECT_EQ(c.m_vHead[3] != 0, pPath->m_pPoints != nullptr);
            EXPECT_EQ(nullptr, pPath->m_pDirections);
        }
    }
}

TEST(GfxParticleEx, KeysApplyOneAnUpdate)
{
    GfxParticleExEngine oEngine;
    ASSERT_TRUE(oEngine.Started());
    // Colour keys (2 of them) on particles with velocity, position and colour.
    SGfxExTestEmitter oTest(0x203, 0x246, GfxParticleExDescriptor{0, 0, 2, 0, 0});
    float fStep = 0.0005f;
    ASSERT_EQ(oTest.m_pAtomic, GfxAtomicUpdateEmitters(oTest.m_pAtomic, &fStep));
    ASSERT_EQ(1, oTest.m_pEmitter->m_iLive);
    unsigned char* pKeys = oTest.Particle(0, GfxExColourKeys);
    // Both keys are due from the start, so if an update applied every key that is due, the first
    // one would already show 20.
    const float afTimes[2] = {0.0f, 0.0f};
    // The first 4 bytes are the cursor, the index of the next key to apply.
    std::memset(pKeys, 0, 4);
    std::memcpy(pKeys + 4, afTimes, 8);
    // With two keys the colours lie at byte 12 and the changes at byte 44, each key taking four
    // floats, so the second key starts at index 4.
    auto* pfColours = reinterpret_cast<float*>(pKeys + 4 + 4 * 2);
    auto* pfChanges = reinterpret_cast<float*>(pKeys + 4 + 20 * 2);
    for (int k = 0; k < 4; ++k)
    {
        pfColours[k] = 10.0f, pfColours[4 + k] = 20.0f;
        pfChanges[k] = 1.0f, pfChanges[4 + k] = 2.0f;
    }
    auto* pColour = reinterpret_cast<GfxStdParticleColour*>(oTest.Particle(0, 2));
    oTest.m_pEmitter->m_uFlags &= ~GfxEmitterEmits;
    ASSERT_EQ(oTest.m_pAtomic, GfxAtomicUpdateParticles(oTest.m_pAtomic, &fStep));
    // Exactly 10, not 10.0005: the key's own change is not yet added in the update that applies
    // the key.
    EXPECT_EQ(10.0f, pColour->m_afColour[0]);
    EXPECT_EQ(1.0f, pColour->m_afChange[3]);
    std::uint32_t uCursor = 0;
    std::memcpy(&uCursor, pKeys, 4);
    EXPECT_EQ(1u, uCursor);
    ASSERT_EQ(oTest.m_pAtomic, GfxAtomicUpdateParticles(oTest.m_pAtomic, &fStep));
    EXPECT_EQ(20.0f, pColour->m_afColour[0]);
    // No key is left, so the cursor stays at 2, the number of keys.
    ASSERT_EQ(oTest.m_pAtomic, GfxAtomicUpdateParticles(oTest.m_pAtomic, &fStep));
    std::memcpy(&uCursor, pKeys, 4);
    EXPECT_EQ(2u, uCursor);
}

TEST(GfxParticleEx, SubEmissionMakesTheNextEmitterEmitButNeverItself)
{
    GfxParticleExEngine oEngine;
    ASSERT_TRUE(oEngine.Started());
    // Standard, tank link and sub-emission; particles with velocity, position and sub-emission state.
    SGfxExTestEmitter oTest(0x121, 0x142, GfxParticleExDescriptor{});
    oTest.m_pStd->m_iTankCapacity = 8;
    oTest.m_pStd->m_fSpeed = 1.0f;
    oTest.m_pStd->m_vDirectionCentre = GfxVector3{1.0f, 0.0f, 0.0f};
    oTest.m_pStd->m_vPositionCentre = GfxVector3{0.0f, 5.0f, 0.0f};
    GfxFrame* pFrame = GfxFrameCreate();
    // A sub-emission borrows the atomic's frame to place the made particle, so the atomic needs
    // one while it runs.
    GfxAtomicSetFrame(oTest.m_pAtomic, pFrame);
    float fStep = 1.0f / 1024.0f;
    ASSERT_EQ(oTest.m_pAtomic, GfxAtomicUpdateEmitters(oTest.m_pAtomic, &fStep));
    ASSERT_EQ(1, oTest.m_pEmitter->m_iLive);
    auto* pfSub = reinterpret_cast<float*>(oTest.Particle(0, GfxExSubEmission));
    // The first float is the time left and the second the interval. Below zero means due, and a
    // sub-emission that runs adds the interval: -1 + 100 = 99.
    pfSub[0] = -1.0f; // due
    pfSub[1] = 100.0f;
    oTest.m_pEmitter->m_uFlags &= ~GfxEmitterEmits;
    // Alone on its atomic the emitter is its own next: nothing happens.
    ASSERT_EQ(oTest.m_pAtomic, GfxAtomicUpdateParticles(oTest.m_pAtomic, &fStep));
    EXPECT_EQ(1, oTest.m_pEmitter->m_iLive);
    // With no other emitter to use, the state is left exactly as it was, neither advanced by the
    // interval nor counted down, so it remains due.
    EXPECT_EQ(-1.0f, pfSub[0]);

    // A second emitter makes one particle where the first one's particle is.
    GfxEmitter* pSecond = GfxExNewSubTarget();
    auto* pSub = oTest.Property<GfxExSubEmitter>(GfxExSubEmission);
    pSub->m_pEmitter = pSecond;
    GfxAtomicAddEmitter(oTest.m_pAtomic, pSecond);
    const GfxVector3 vWhere = *reinterpret_cast<GfxVector3*>(oTest.Particle(0, 1));
    // Building the second emitter prepared the offsets for that one; the callback works on the
    // first emitter's particles and needs these back.
    GfxEmitterPrepareOffsets(oTest.m_pEmitter);
    GfxParticleBatch* pFirstBatch = oTest.m_pEmitter->m_pActive;
    // Record 0 is the standard one and record 1 the sub-emission's. Calling it directly runs that
    // step alone, without the standard update moving the particle first.
    GfxParticleCallbackFn pfnSub = oTest.m_pEmitter->m_pParticleClass->m_pCallbacks[1].m_apfnSlots[GfxParticleSlotUpdate];
    ASSERT_NE(nullptr, pfnSub);
    EXPECT_EQ(pFirstBatch, pfnSub(oTest.m_pEmitter, pFirstBatch, &fStep));
    EXPECT_EQ(99.0f, pfSub[0]);
    ASSERT_EQ(1, pSecond->m_iLive);
    // The target must not be left emitting by itself after the sub-emission switched it on for one
    // particle.
    EXPECT_EQ(0u, pSecond->m_uFlags & (GfxEmitterEmits | 0x100u));
    EXPECT_NE(0u, pSecond->m_uFlags & GfxEmitterUpdatesParticles);
    // The next line reads the shared offsets, which at this point still describe the first
    // emitter.
    GfxEmitterPrepareOffsets(pSecond);
    const GfxVector3* pMade = reinterpret_cast<GfxVector3*>(GfxBatchParticle(pSecond->m_pActive, 0) + GfxParticleOffsetsGet()->m_aiParticle[1]);
    EXPECT_NEAR(vWhere.x, pMade->x, 1e-4f);
    EXPECT_NEAR(vWhere.y, pMade->y, 1e-4f);
    // The frame is back where it was.
    EXPECT_EQ(0.0f, pFrame->m_oModel.m_vPos.x);
    // The atomic outlives this function body and is destroyed with the fixture, so it lets go of
    // the frame before the frame is destroyed.
    GfxAtomicSetFrame(oTest.m_pAtomic, nullptr);
    GfxFrameDestroy(pFrame);
}

// The target is held from frame to frame through its life: between two
// updates the caller destroys it, ends it and builds another in its
// storage, adds another emitter or names the target again (null).
TEST(GfxParticleEx, ASubEmissionStopsOnceItsTargetWent)
{
    GfxParticleExEngine oEngine;
    ASSERT_TRUE(oEngine.Started());
    enum class EAct
    {
        Nothing,
        Destroy,
        Rebuild,
        AddOne,
        DestroyThenChooseAgain,
    };
    struct SCase
    {
        const char* m_pszName;
        EAct m_eAct;
        bool m_bEmitted;     // the sub-emission ran (its state moved on)
        int m_iTargetLive;   // what the rebuilt storage holds after (-1: not checked)
        int m_iThirdLive;    // what the added or remaining emitter holds after (-1: not checked)
    };
    // Losing the target stops the sub-emission, and its state stays at -1. Adding an emitter does
    // not draw it away from the target already taken, so the added one stays at 0 live particles.
    const SCase aCases[] = {
        {"nothing", EAct::Nothing, true, -1, -1},
        {"destroy the target", EAct::Destroy, false, -1, -1},
        {"rebuild the target in its storage", EAct::Rebuild, false, 0, -1},
        {"add an emitter", EAct::AddOne, true, -1, 0},
        {"destroy the target, then choose again", EAct::DestroyThenChooseAgain, true, -1, 1},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_pszName);
        SGfxExTestEmitter oTest(0x121, 0x142, GfxParticleExDescriptor{});
        oTest.m_pStd->m_iTankCapacity = 8;
        oTest.m_pStd->m_fSpeed = 1.0f;
        oTest.m_pStd->m_vDirectionCentre = GfxVector3{1.0f, 0.0f, 0.0f};
        GfxFrame* pFrame = GfxFrameCreate();
        GfxAtomicSetFrame(oTest.m_pAtomic, pFrame);
        float fStep = 1.0f / 1024.0f;
        ASSERT_EQ(oTest.m_pAtomic, GfxAtomicUpdateEmitters(oTest.m_pAtomic, &fStep));
        ASSERT_EQ(1, oTest.m_pEmitter->m_iLive);
        oTest.m_pEmitter->m_uFlags &= ~GfxEmitterEmits;
        GfxEmitter* pSecond = GfxExNewSubTarget();
        GfxAtomicAddEmitter(oTest.m_pAtomic, pSecond);
        auto* pSub = oTest.Property<GfxExSubEmitter>(GfxExSubEmission);
        // Null means no target chosen yet; the first use fills it in.
        ASSERT_EQ(nullptr, pSub->m_pEmitter);
        GfxEmitterPrepareOffsets(oTest.m_pEmitter);
        GfxParticleBatch* pBatch = oTest.m_pEmitter->m_pActive;
        GfxParticleCallbackFn pfnSub = oTest.m_pEmitter->m_pParticleClass->m_pCallbacks[1].m_apfnSlots[GfxParticleSlotUpdate];
        ASSERT_NE(nullptr, pfnSub);
        auto* pfSub = reinterpret_cast<float*>(oTest.Particle(0, GfxExSubEmission));
        // The first use takes the next emitter, which makes one particle.
        pfSub[0] = -1.0f;
        pfSub[1] = 100.0f;
        EXPECT_EQ(pBatch, pfnSub(oTest.m_pEmitter, pBatch, &fStep));
        ASSERT_EQ(pSecond, pSub->m_pEmitter);
        ASSERT_EQ(1, pSecond->m_iLive);

        GfxEmitter* pThird = nullptr;
        switch (c.m_eAct)
        {
        case EAct::Nothing: break;
        case EAct::Destroy:
        case EAct::DestroyThenChooseAgain:
            EXPECT_EQ(1, GfxEmitterDestroy(pSecond));
            // Cleared because the emitter is gone; the cases that come here leave m_iTargetLive at
            // -1, so it is not read again.
            pSecond = nullptr;
            if (c.m_eAct == EAct::DestroyThenChooseAgain)
            {
                pThird = GfxExNewSubTarget();
                GfxAtomicAddEmitter(oTest.m_pAtomic, pThird);
                // Only setting this to null asks for a new choice. Without it the source behaves
                // as in the plain destroy case, even with another emitter on the atomic.
                pSub->m_pEmitter = nullptr;
            }
            break;
        // The new emitter stands at the very address the source still has in m_pEmitter, so
        // comparing addresses cannot tell them apart. It must still count as a different emitter
        // and receive nothing.
        case EAct::Rebuild:
        {
            GfxEmitterClass* pClass = pSecond->m_pClass;
            GfxParticleClass* pParticles = pSecond->m_pParticleClass;
            // Destroying the contents gives up the emitter's references, so one more is taken on
            // each class to keep both alive across the rebuild.
            ++pClass->m_iRefCount;
            ++pParticles->m_iRefCount;
            GfxEmitterDestroyContents(pSecond); // out of the atomic, the storage kept
            // GfxEmitterInit takes no class argument and finds it in the emitter. The extra class
            // reference now belongs to the rebuilt emitter, while the particle class's is released
            // below once it has been set.
            pSecond->m_pClass = pClass;
            ASSERT_EQ(pSecond, GfxEmitterInit(pSecond, nullptr));
            EXPECT_NE(nullptr, GfxEmitterSetParticleClass(pSecond, pParticles, 8));
            GfxParticleClassRelease(pParticles);
            GfxAtomicAddEmitter(oTest.m_pAtomic, pSecond);
            break;
        }
        case EAct::AddOne:
            pThird = GfxExNewSubTarget();
            GfxAtomicAddEmitter(oTest.m_pAtomic, pThird);
            break;
        }
        // Needed again because the steps above may have prepared offsets for another emitter.
        GfxEmitterPrepareOffsets(oTest.m_pEmitter);
        pfSub[0] = -1.0f; // due again
        // A target that went is not a failure: the callback still returns the batch it was given,
        // and the update can go on.
        EXPECT_EQ(pBatch, pfnSub(oTest.m_pEmitter, pBatch, &fStep));
        EXPECT_EQ(c.m_bEmitted ? 99.0f : -1.0f, pfSub[0]);
        if (c.m_iTargetLive >= 0)
            EXPECT_EQ(c.m_iTargetLive, pSecond->m_iLive);
        if (c.m_iThirdLive >= 0)
            EXPECT_EQ(c.m_iThirdLive, pThird->m_iLive);
        GfxAtomicSetFrame(oTest.m_pAtomic, nullptr);
        GfxFrameDestroy(pFrame);
    }
}

// GfxEmitterInit builds an emitter again in its storage. A live one ends
// first as its contents' destruction would end it (its batches, its
// particle class, the guard on its sub-emission target, its place on its
// atomic), its class kept: nothing it held leaks and its atomic's ring
// stays whole. Storage whose contents were destroyed is built as it is.
TEST(GfxParticleEx, AnEmitterBuiltAgainInItsStorageLetsGoOfWhatItHeld)
{
    GfxParticleExEngine oEngine;
    ASSERT_TRUE(oEngine.Started());
    enum class EStorage
    {
        ContentsDestroyed,
        LiveOnNoAtomic,   // holding batches
        LiveSubEmitting, // on an atomic, holding batches and its target
    };
    const std::pair<const char*, EStorage> aCases[] = {
        {"its contents destroyed first", EStorage::ContentsDestroyed},
        {"live, on no atomic", EStorage::LiveOnNoAtomic},
        {"live, sub-emitting on its atomic", EStorage::LiveSubEmitting},
    };
    for (const auto& [pszName, eStorage] : aCases)
    {
        SCOPED_TRACE(pszName);
        SGfxExTestEmitter oTest(0x121, 0x142, GfxParticleExDescriptor{});
        oTest.m_pStd->m_iTankCapacity = 8;
        oTest.m_pStd->m_fSpeed = 1.0f;
        oTest.m_pStd->m_vDirectionCentre = GfxVector3{1.0f, 0.0f, 0.0f};
        GfxFrame* pFrame = GfxFrameCreate();
        GfxAtomicSetFrame(oTest.m_pAtomic, pFrame);
        float fStep = 1.0f / 1024.0f;
        ASSERT_EQ(oTest.m_pAtomic, GfxAtomicUpdateEmitters(oTest.m_pAtomic, &fStep));
        ASSERT_EQ(1, oTest.m_pEmitter->m_iLive);
        oTest.m_pEmitter->m_uFlags &= ~GfxEmitterEmits;
        GfxEmitter* pSecond = GfxExNewSubTarget();
        GfxAtomicAddEmitter(oTest.m_pAtomic, pSecond);
        auto* pSub = oTest.Property<GfxExSubEmitter>(GfxExSubEmission);
        // The source takes its target, which makes one particle.
        GfxEmitterPrepareOffsets(oTest.m_pEmitter);
        GfxParticleBatch* pBatch = oTest.m_pEmitter->m_pActive;
        GfxParticleCallbackFn pfnSub = oTest.m_pEmitter->m_pParticleClass->m_pCallbacks[1].m_apfnSlots[GfxParticleSlotUpdate];
        ASSERT_NE(nullptr, pfnSub);
        auto* pfSub = reinterpret_cast<float*>(oTest.Particle(0, GfxExSubEmission));
        pfSub[0] = -1.0f;
        pfSub[1] = 100.0f;
        EXPECT_EQ(pBatch, pfnSub(oTest.m_pEmitter, pBatch, &fStep));
        ASSERT_EQ(pSecond, pSub->m_pEmitter);
        ASSERT_NE(nullptr, pSub->m_pTarget);

        GfxEmitter* pBuilt = oTest.m_pEmitter;
        GfxEmitterClass* pClass = pBuilt->m_pClass;
        if (eStorage == EStorage::LiveOnNoAtomic)
        {
            // A second emitter of the same class, outside the atomic, with a batch of its own,
            // shows that the initialisation also ends a live emitter that has no ring to leave.
            pBuilt = GfxEmitterCreate(pClass, nullptr);
            ASSERT_NE(nullptr, pBuilt);
            EXPECT_NE(nullptr, GfxEmitterSetParticleClass(pBuilt, oTest.m_pEmitter->m_pParticleClass, 4));
            ASSERT_NE(nullptr, GfxEmitterNewBatch(pBuilt));
        }
        else if (eStorage == EStorage::ContentsDestroyed)
        {
            // Keeps the class alive while the contents are destroyed. The particle class gets no
            // such reference, since the initialised emitter is expected to have none.
            ++pClass->m_iRefCount;
            GfxEmitterDestroyContents(pBuilt); // out of the atomic, the storage kept
            pBuilt->m_pClass = pClass;
        }
        ASSERT_EQ(pBuilt, GfxEmitterInit(pBuilt, nullptr));
        EXPECT_EQ(pClass, pBuilt->m_pClass);
        EXPECT_EQ(nullptr, pBuilt->m_pAtomic);
        EXPECT_EQ(pBuilt, pBuilt->m_pNext);
        EXPECT_EQ(nullptr, pBuilt->m_pActive);
        EXPECT_EQ(nullptr, pBuilt->m_pParticleClass);
        // For the emitter on no atomic, pSub belongs to the untouched source, which still holds
        // its target. In the other two cases pSub points into the rebuilt storage, so its guard
        // must be gone.
        if (eStorage != EStorage::LiveOnNoAtomic)
        {
            EXPECT_EQ(nullptr, pSub->m_pTarget);
            // The atomic holds the target alone, and updates it.
            ASSERT_EQ(pSecond, GfxAtomicGetEmitters(oTest.m_pAtomic));
            ASSERT_EQ(pSecond, pSecond->m_pNext);
            EXPECT_EQ(oTest.m_pAtomic, GfxAtomicUpdateParticles(oTest.m_pAtomic, &fStep));
        }
        // The built emitter is on no atomic, so the fixture would not destroy it; in two of the
        // cases it was the fixture's own, and the fixture is then turned to the emitter that
        // remains.
        EXPECT_EQ(1, GfxEmitterDestroy(pBuilt));
        if (pBuilt == oTest.m_pEmitter)
            oTest.m_pEmitter = pSecond;
        GfxAtomicSetFrame(oTest.m_pAtomic, nullptr);
        GfxFrameDestroy(pFrame);
    }
}

// A copied atomic's emitters choose their sub-emitter among their own
// atomic's emitters: the copy works on after the original, whose emitter
// its source had taken, is destroyed.
TEST(GfxParticleEx, ACopiedAtomicSubEmitsIntoItsOwnEmitters)
{
    GfxParticleExEngine oEngine;
    ASSERT_TRUE(oEngine.Started());
    SGfxExTestEmitter oTest(0x121, 0x142, GfxParticleExDescriptor{});
    oTest.m_pStd->m_iTankCapacity = 8;
    oTest.m_pStd->m_fSpeed = 1.0f;
    oTest.m_pStd->m_vDirectionCentre = GfxVector3{1.0f, 0.0f, 0.0f};
    GfxEmitter* pSecond = GfxExNewSubTarget();
    GfxAtomicAddEmitter(oTest.m_pAtomic, pSecond);
    GfxFrame* pFrame = GfxFrameCreate();
    float fStep = 1.0f / 1024.0f;
    // Emits one particle, makes it due, and lets the particle updates run.
    const auto RunSubEmission = [&](GfxAtomic* a_pAtomic, GfxEmitter* a_pSource) {
        GfxAtomicSetFrame(a_pAtomic, pFrame);
        a_pSource->m_uFlags |= GfxEmitterEmits;
        const bool bUpdated = GfxAtomicUpdateEmitters(a_pAtomic, &fStep) == a_pAtomic;
        // Taken off before the assertions: a failing ASSERT only leaves this lambda, and the
        // atomic must not keep a frame that the test destroys at its end.
        GfxAtomicSetFrame(a_pAtomic, nullptr);
        ASSERT_TRUE(bUpdated);
        ASSERT_LE(1, a_pSource->m_iLive);
        GfxEmitterPrepareOffsets(a_pSource);
        GfxParticleBatch* pBatch = a_pSource->m_pActive->m_pNext;
        auto* pfSub = reinterpret_cast<float*>(GfxBatchParticle(pBatch, 0) +
                                                GfxLookupEntryById(a_pSource->m_pParticleClass->m_pTable, GfxExSubEmission));
        pfSub[0] = -1.0f;
        pfSub[1] = 100.0f;
        // With emission off again, the particle update has only the due sub-emission to act on.
        a_pSource->m_uFlags &= ~GfxEmitterEmits;
        GfxAtomicSetFrame(a_pAtomic, pFrame);
        // Goes through the atomic's whole particle update instead of calling the callback alone,
        // so the source must find its target as it would in use.
        EXPECT_EQ(a_pAtomic, GfxAtomicUpdateParticles(a_pAtomic, &fStep));
        GfxAtomicSetFrame(a_pAtomic, nullptr);
    };
    RunSubEmission(oTest.m_pAtomic, oTest.m_pEmitter);
    ASSERT_EQ(pSecond, oTest.Property<GfxExSubEmitter>(GfxExSubEmission)->m_pEmitter);
    ASSERT_LE(1, pSecond->m_iLive);

    GfxAtomic* pCopy = GfxAtomicClone(oTest.m_pAtomic);
    ASSERT_NE(nullptr, pCopy);
    // The original and the target its source had chosen go away here, so a copy still pointing at
    // them would fail in the run below.
    GfxAtomicDestroy(oTest.m_pAtomic);
    oTest.m_pAtomic = pCopy; // destroyed with the fixture
    // The emitter added last comes first, so this is the copy's target and the one after it the
    // copy's source. m_pStd is not carried over, and the rest of the test reaches properties
    // through the emitters.
    GfxEmitter* pCopySecond = GfxAtomicGetEmitters(pCopy);
    oTest.m_pEmitter = pCopySecond->m_pNext;
    ASSERT_NE(pCopySecond, oTest.m_pEmitter);
    // The choice is not copied: null makes the copy's source choose anew, among the emitters of
    // its own atomic.
    EXPECT_EQ(nullptr, oTest.Property<GfxExSubEmitter>(GfxExSubEmission)->m_pEmitter);
    // The copy took the original's emission times: its particles are younger.
    GfxEmitterPrepareOffsets(pCopySecond);
    GfxEmitterProperty<GfxStdEmitter>(pCopySecond, 1)->m_fLastEmission = -1.0f;
    RunSubEmission(pCopy, oTest.m_pEmitter);
    EXPECT_EQ(pCopySecond, oTest.Property<GfxExSubEmitter>(GfxExSubEmission)->m_pEmitter);
    EXPECT_LE(1, pCopySecond->m_iLive);
    GfxFrameDestroy(pFrame);
}
