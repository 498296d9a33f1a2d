#include "GfxParticleTestEngine.h"

#include "Legacy/Graphics/Extensions/GfxParticleStandard.h"
#include "Legacy/Graphics/World/GfxAtomic.h"
#include "Tools/LegacyRecords/oGfxParticleRecords.h"

#include <cmath>

namespace
{
// An atomic whose one standard emitter of the flags emits particles of the
// particle flags into batches of a_iBatch; every range 0 but the given ones.
struct SGfxStdTestEmitter
{
    GfxAtomic* m_pAtomic = nullptr;
    GfxEmitter* m_pEmitter = nullptr;
    GfxStdEmitter* m_pStd = nullptr;

    SGfxStdTestEmitter(std::int32_t a_iEmitterFlags, std::int32_t a_iParticleFlags, std::int32_t a_iBatch = 64)
    {
        GfxEmitterClass* pClass = GfxEmitterClassGetByFlags(a_iEmitterFlags);
        GfxParticleClass* pParticles = GfxParticleClassGetByFlags(a_iParticleFlags);
        m_pAtomic = GfxParticleAtomicCreate(pClass, nullptr);
        m_pEmitter = GfxAtomicGetEmitters(m_pAtomic);
        EXPECT_NE(nullptr, GfxEmitterSetParticleClass(m_pEmitter, pParticles, a_iBatch));
        GfxEmitterClassRelease(pClass);
        GfxParticleClassRelease(pParticles);
        GfxEmitterPrepareOffsets(m_pEmitter);
        m_pStd = GfxEmitterProperty<GfxStdEmitter>(m_pEmitter, 1);
        m_pStd->m_iPerEmission = 1;
        m_pStd->m_fLifetime = 1.0f;
    }
    ~SGfxStdTestEmitter() { GfxAtomicDestroy(m_pAtomic); }
    SGfxStdTestEmitter(const SGfxStdTestEmitter&) = delete;
    SGfxStdTestEmitter& operator=(const SGfxStdTestEmitter&) = delete;

    // One emit call as due at the given clock, the last emission at 0.
    void EmitAt(float a_fClock)
    {
        GfxEmitterPrepareOffsets(m_pEmitter);
        m_pStd->m_fClock = a_fClock;
        m_pStd->m_fLastEmission = 0.0f;
        m_pStd->m_fNextEmission = 0.0f;
        EXPECT_EQ(m_pEmitter, GfxStdEmitterEmit(m_pAtomic, m_pEmitter, nullptr));
    }
    template <typename T>
    T* Particle(std::int32_t a_iIndex, std::int32_t a_iId) const
    {
        GfxEmitterPrepareOffsets(m_pEmitter);
        GfxParticleBatch* pBatch = m_pEmitter->m_pActive->m_pNext;
        while (a_iIndex >= pBatch->m_iCount)
        {
            a_iIndex -= pBatch->m_iCount;
            pBatch = pBatch->m_pNext;
        }
        return reinterpret_cast<T*>(GfxBatchParticle(pBatch, a_iIndex) + GfxParticleOffsetsGet()->m_aiParticle[a_iId]);
    }
    GfxEmitterTankLink* Link() const
    {
        GfxEmitterPrepareOffsets(m_pEmitter);
        return GfxEmitterProperty<GfxEmitterTankLink>(m_pEmitter, 6);
    }
    // Builds the tank and locks it as an update would.
    void MakeTank(std::int32_t a_iCapacity)
    {
        m_pStd->m_iTankCapacity = a_iCapacity;
        ASSERT_EQ(m_pEmitter, GfxEmitterCreateTank(m_pEmitter));
        GfxEmitterTankLinkLock(Link());
    }
};

float GfxStdTestSigned(std::uint32_t* a_puState)
{
    *a_puState = GfxParticleRandomNext(*a_puState);
    return GfxParticleRandomSigned(*a_puState);
}
} // namespace

TEST(GfxParticleStandard, RandomGeneratorValues)
{
    EXPECT_EQ(1103947680u, GfxParticleRandomNext(1));
    EXPECT_EQ(907633515u, GfxParticleRandomNext(0));
    EXPECT_EQ(0.0f, GfxParticleRandomUnit(0));
    EXPECT_EQ(1.0f, GfxParticleRandomUnit(0xFFFFFF80u));
    EXPECT_LT(GfxParticleRandomUnit(0xFFFFFF7Fu), 1.0f);
    EXPECT_EQ(0.0f, GfxParticleRandomSigned(0x80000000u));
    EXPECT_EQ(-1.0f, GfxParticleRandomSigned(0));
}

TEST(GfxParticleStandard, EmissionRoundsFollowTheGap)
{
    GfxParticleEngine oEngine;
    ASSERT_TRUE(oEngine.Started());
    {
        // Gap 0 counts as 1 ms: 10.5 ms after the last emission run eleven rounds.
        SGfxStdTestEmitter oTest(0x01, 0x42);
        EXPECT_EQ(0x7Fu, oTest.m_pEmitter->m_uFlags & 0x7F);
        EXPECT_EQ(1u, oTest.m_pStd->m_uRandom);
        oTest.EmitAt(0.0105f);
        EXPECT_EQ(11, oTest.m_pEmitter->m_iLive);
        // Round r starts r gaps later, so it is moved on by velocity x r x gap.
        oTest.m_pStd->m_fSpeed = 1.0f;
        oTest.m_pStd->m_vDirectionCentre = GfxVector3{0.0f, 1.0f, 0.0f};
        oTest.m_pStd->m_fGap = 0.5f;
        oTest.EmitAt(1.2f);
        EXPECT_EQ(14, oTest.m_pEmitter->m_iLive);
        EXPECT_FLOAT_EQ(1.0f, oTest.Particle<GfxVector3>(13, 1)->y);
        EXPECT_FLOAT_EQ(0.0f, oTest.Particle<GfxVector3>(11, 1)->y);
        // Not due yet: nothing.
        oTest.m_pStd->m_fNextEmission = 5.0f;
        EXPECT_EQ(oTest.m_pEmitter, GfxStdEmitterEmit(oTest.m_pAtomic, oTest.m_pEmitter, nullptr));
        EXPECT_EQ(14, oTest.m_pEmitter->m_iLive);
        // A count of 0 ends the call without taking a draw.
        oTest.m_pStd->m_iPerEmission = 0;
        const std::uint32_t uState = oTest.m_pStd->m_uRandom;
        oTest.EmitAt(0.5f);
        EXPECT_EQ(uState, oTest.m_pStd->m_uRandom);
        EXPECT_EQ(14, oTest.m_pEmitter->m_iLive);
    }
    {
        // After a long pause the rounds are bounded (an f32 sum of gaps would never catch up).
        SGfxStdTestEmitter oTest(0x01, 0x42, 512);
        oTest.EmitAt(1.0e6f);
        EXPECT_EQ(4096, oTest.m_pEmitter->m_iLive);
    }
    {
        // Batches of 4 MB filled by each round: the rounds stop before the
        // emitter's particles would pass 64 MB (sixteen batches, not thirty-two).
        GfxParticleClass* pParticles = GfxParticleClassGetByFlags(0x42);
        const std::int32_t iBatch = std::int32_t((std::int64_t(4) << 20) / pParticles->m_iRecordSize);
        GfxParticleClassRelease(pParticles);
        SGfxStdTestEmitter oTest(0x01, 0x42, iBatch);
        oTest.m_pStd->m_iPerEmission = iBatch;
        oTest.EmitAt(0.0315f);
        EXPECT_EQ(16 * iBatch, oTest.m_pEmitter->m_iLive);
    }
    {
        // A tank of 100 holding 98 takes 2 of a round of 5; then no more.
        SGfxStdTestEmitter oTest(0x21, 0x42, 128);
        oTest.MakeTank(100);
        oTest.m_pStd->m_iPerEmission = 98;
        oTest.EmitAt(0.0005f);
        EXPECT_EQ(98, oTest.m_pEmitter->m_iLive);
        oTest.m_pStd->m_iPerEmission = 5;
        oTest.EmitAt(0.0005f);
        EXPECT_EQ(100, oTest.m_pEmitter->m_iLive);
        EXPECT_EQ(100, oTest.Link()->m_iCount);
        oTest.EmitAt(1.0e6f);
        EXPECT_EQ(100, oTest.m_pEmitter->m_iLive);
    }
}

TEST(GfxParticleStandard, AFixedStateReplaysTheSameDraws)
{
    GfxParticleEngine oEngine;
    ASSERT_TRUE(oEngine.Started());
    SGfxStdTestEmitter oTest(0x09, 0x52); // rotation ranges; particles with velocity, position, rotation
    oTest.m_pStd->m_uRandom = 12345;
    oTest.m_pStd->m_fLifetimeSpread = 0.25f;
    oTest.m_pStd->m_iPerEmissionSpread = 0;
    oTest.m_pStd->m_vDirectionCentre = GfxVector3{0.0f, 0.0f, 1.0f};
    oTest.m_pStd->m_vDirectionSpread = GfxVector3{0.5f, 0.5f, 0.0f};
    oTest.m_pStd->m_fSpeed = 2.0f;
    oTest.m_pStd->m_fSpeedSpread = 1.0f;
    oTest.m_pStd->m_vPositionSpread = GfxVector3{1.0f, 2.0f, 3.0f};
    GfxStdRotationRanges* pRotation = GfxEmitterProperty<GfxStdRotationRanges>(oTest.m_pEmitter, 4);
    *pRotation = GfxStdRotationRanges{3.0f, 0.5f, 0.0f, 0.0f};
    oTest.EmitAt(0.0005f);
    ASSERT_EQ(1, oTest.m_pEmitter->m_iLive);
    // Draws in order: count, lifetime, direction x y z, speed, position x y z, rotation start, rotation end.
    std::uint32_t uState = 12345;
    GfxStdTestSigned(&uState);
    const float fLifetime = 1.0f + GfxStdTestSigned(&uState) * 0.25f;
    const GfxVector3 vDirection{GfxStdTestSigned(&uState) * 0.5f, GfxStdTestSigned(&uState) * 0.5f, 1.0f};
    GfxStdTestSigned(&uState);
    const float fSpeed = 2.0f + GfxStdTestSigned(&uState);
    const GfxVector3 vPosition{GfxStdTestSigned(&uState), GfxStdTestSigned(&uState) * 2.0f, GfxStdTestSigned(&uState) * 3.0f};
    const float fAngle = 3.0f + GfxStdTestSigned(&uState) * 0.5f;
    const GfxStdParticleHeader* pHeader = oTest.Particle<GfxStdParticleHeader>(0, 0);
    EXPECT_EQ(fLifetime, pHeader->m_fLifetime);
    EXPECT_FLOAT_EQ(1.0f / fLifetime, pHeader->m_fInverseLifetime);
    EXPECT_EQ(0.0f, pHeader->m_fAge);
    const GfxVector3* pVelocity = oTest.Particle<GfxVector3>(0, 6);
    const float fLength = std::sqrt(vDirection.x * vDirection.x + vDirection.y * vDirection.y + 1.0f);
    EXPECT_NEAR(fSpeed * vDirection.x / fLength, pVelocity->x, 1e-4f);
    EXPECT_NEAR(fSpeed / fLength, pVelocity->z, 1e-4f);
    const GfxVector3* pPosition = oTest.Particle<GfxVector3>(0, 1);
    EXPECT_EQ(vPosition.x, pPosition->x);
    EXPECT_EQ(vPosition.z, pPosition->z);
    // A start angle past pi is wrapped once.
    const float fExpected = fAngle > 3.1415927f ? fAngle - 6.2831855f : fAngle;
    EXPECT_FLOAT_EQ(fExpected, oTest.Particle<GfxStdParticleRotation>(0, 4)->m_fAngle);
    EXPECT_GE(oTest.Particle<GfxStdParticleRotation>(0, 4)->m_fAngle, -3.1415927f);
    EXPECT_LE(oTest.Particle<GfxStdParticleRotation>(0, 4)->m_fAngle, 3.1415927f);
}

TEST(GfxParticleStandard, ParticlesAgeMoveAndRewriteTheTank)
{
    GfxParticleEngine oEngine;
    ASSERT_TRUE(oEngine.Started());
    // Standard, colours, sizes, tank link; particles with velocity, position, colour and size.
    SGfxStdTestEmitter oTest(0x33, 0x66);
    GfxStdColourRanges* pColours = GfxEmitterProperty<GfxStdColourRanges>(oTest.m_pEmitter, 2);
    for (int k = 0; k < 4; ++k)
    {
        pColours->m_afColours[0][k] = pColours->m_afColours[1][k] = 300.0f; // start: kept as 300 - 256
        pColours->m_afColours[2][k] = pColours->m_afColours[3][k] = -1.5f;  // end
    }
    GfxStdSizeRanges* pSizes = GfxEmitterProperty<GfxStdSizeRanges>(oTest.m_pEmitter, 5);
    *pSizes = GfxStdSizeRanges{{2.0f, 4.0f}, {0.0f, 0.0f}, {6.0f, 8.0f}, {0.0f, 0.0f}};
    oTest.m_pStd->m_vTargetVelocity = GfxVector3{10.0f, 0.0f, 0.0f};
    oTest.m_pStd->m_fSpeed = 1.0f;
    oTest.m_pStd->m_vDirectionCentre = GfxVector3{0.0f, 1.0f, 0.0f};
    oTest.m_pStd->m_iPerEmission = 3;
    oTest.MakeTank(10);
    oTest.EmitAt(0.0005f);
    ASSERT_EQ(3, oTest.Link()->m_iCount);
    GfxParticleTank* pTank = GfxParticleTankGet(oTest.Link()->m_pTank);
    EXPECT_EQ(0x10000007u, pTank->m_oChannels.m_uFormat);
    GfxTankChannel oColours{}, oPositions{}, oSizes{};
    GfxGetTypedArray(oTest.Link()->m_pTank, &oColours, GfxTankColour, 0);
    GfxGetTypedArray(oTest.Link()->m_pTank, &oPositions, GfxTankPosition, 0);
    GfxGetTypedArray(oTest.Link()->m_pTank, &oSizes, GfxTankSize, 0);
    EXPECT_EQ(44, static_cast<GfxRGBA*>(oColours.m_pData)[2].m_uRed);
    EXPECT_EQ(2.0f, static_cast<float*>(oSizes.m_pData)[1 * 2]);
    static_cast<GfxVector3*>(oPositions.m_pData)[2] = GfxVector3{5.0f, 5.0f, 5.0f};
    // The middle particle dies; the others move up in their batch and the tank.
    oTest.Particle<GfxStdParticleHeader>(1, 0)->m_fAge = 1.0f;
    oTest.Particle<GfxStdParticleHeader>(2, 0)->m_fAge = 0.5f;
    float fStep = 0.5f;
    ASSERT_EQ(oTest.m_pAtomic, GfxAtomicUpdateParticles(oTest.m_pAtomic, &fStep));
    EXPECT_EQ(2, oTest.m_pEmitter->m_iLive);
    EXPECT_EQ(2, oTest.Link()->m_iCount);
    const GfxStdParticleHeader* pSecond = oTest.Particle<GfxStdParticleHeader>(1, 0);
    EXPECT_EQ(1.0f, pSecond->m_fAge);
    // Velocity (0, 1, 0) moves towards (10, 0, 0) by dt; the position by the new velocity x dt.
    const GfxVector3* pVelocity = oTest.Particle<GfxVector3>(1, 6);
    EXPECT_FLOAT_EQ(5.0f, pVelocity->x);
    EXPECT_FLOAT_EQ(0.5f, pVelocity->y);
    EXPECT_FLOAT_EQ(2.5f, oTest.Particle<GfxVector3>(1, 1)->x);
    const GfxVector3& rTankSecond = static_cast<GfxVector3*>(oPositions.m_pData)[1];
    EXPECT_FLOAT_EQ(7.5f, rTankSecond.x);
    EXPECT_FLOAT_EQ(5.25f, rTankSecond.y);
    // Size and colour at u = 1: the end values (-1.5 kept as 255).
    EXPECT_FLOAT_EQ(6.0f, static_cast<float*>(oSizes.m_pData)[1 * 2]);
    EXPECT_FLOAT_EQ(8.0f, oTest.Particle<GfxStdParticleSize>(1, 5)->m_afCurrent[1]);
    EXPECT_EQ(255, static_cast<GfxRGBA*>(oColours.m_pData)[1].m_uAlpha);
    // The radius is the largest distance of the tank positions from the frame (none: the origin).
    EXPECT_NEAR(std::sqrt(7.5f * 7.5f + 5.25f * 5.25f + 25.0f), oTest.m_pEmitter->m_fRadius, 1e-4f);
    EXPECT_GE(oTest.m_pAtomic->m_oBoundingSphere.m_fRadius, oTest.m_pEmitter->m_fRadius);

    // Lifetime 0: inverse 0, dropped at the next update.
    oTest.m_pStd->m_fLifetime = 0.0f;
    oTest.m_pStd->m_iPerEmission = 1;
    oTest.EmitAt(0.0005f);
    EXPECT_EQ(0.0f, oTest.Particle<GfxStdParticleHeader>(2, 0)->m_fInverseLifetime);
    fStep = 0.01f;
    ASSERT_EQ(oTest.m_pAtomic, GfxAtomicUpdateParticles(oTest.m_pAtomic, &fStep));
    EXPECT_EQ(1, oTest.m_pEmitter->m_iLive); // the one at age 1.0 has reached its lifetime as well
}

TEST(GfxParticleStandard, FullUpdatesKeepTheTankToTheLiveParticles)
{
    GfxParticleEngine oEngine;
    ASSERT_TRUE(oEngine.Started());
    SGfxStdTestEmitter oTest(0x21, 0x42);
    oTest.m_pStd->m_iTankCapacity = 16;
    oTest.m_pStd->m_fGap = 0.125f;
    oTest.m_pStd->m_iPerEmission = 2;
    oTest.m_pStd->m_fLifetime = 0.3f;
    float fStep = 0.125f;
    // The first emission comes with the first update; the after-update plans the next one gap later.
    for (int i = 0; i < 6; ++i)
    {
        ASSERT_EQ(oTest.m_pAtomic, GfxAtomicUpdateEmitters(oTest.m_pAtomic, &fStep)) << i;
        const GfxParticleTank* pTank = GfxParticleTankGet(oTest.Link()->m_pTank);
        ASSERT_NE(nullptr, pTank);
        EXPECT_EQ(oTest.m_pEmitter->m_iLive, pTank->m_iCount) << i;
        EXPECT_EQ(oTest.m_pEmitter->m_iLive, oTest.Link()->m_iCount) << i;
        EXPECT_EQ(oTest.m_pStd->m_fClock + 0.125f, oTest.m_pStd->m_fNextEmission) << i;
    }
    // Particles live 0.3 s (dropped once their age reaches it) and come 2 every 0.125 s: 8 at a time.
    EXPECT_EQ(8, oTest.m_pEmitter->m_iLive);
    ASSERT_EQ(oTest.m_pAtomic, GfxAtomicRenderEmitters(oTest.m_pAtomic));
    // With particle updates off, emission appends after what the tank holds.
    oTest.m_pEmitter->m_uFlags &= ~GfxEmitterUpdatesParticles;
    ASSERT_EQ(oTest.m_pAtomic, GfxAtomicUpdateEmitters(oTest.m_pAtomic, &fStep));
    EXPECT_EQ(10, oTest.Link()->m_iCount);
    EXPECT_EQ(10, oTest.m_pEmitter->m_iLive);
}

TEST(GfxParticleStandard, StandardRecordsStreamAsStored)
{
    GfxParticleEngine oEngine;
    ASSERT_TRUE(oEngine.Started());
    SGfxStdTestEmitter oTest(0x7F, 0x42);
    oTest.m_pStd->m_oColour = GfxRGBA{0x11, 0x22, 0x33, 0x44};
    oTest.m_pStd->m_fRotationSpeed = 2.0f;
    std::int32_t iSize = 0;
    GfxStdEmitterStreamSize(oTest.m_pAtomic, oTest.m_pEmitter, &iSize);
    EXPECT_EQ(156 + 64 + 64 + 128 + 32 + 16 + 20, iSize);
    GfxWriteStream oOut;
    ASSERT_EQ(oTest.m_pEmitter, GfxStdEmitterStreamWrite(oTest.m_pAtomic, oTest.m_pEmitter, oOut.Get()));
    const std::vector<std::uint8_t> vBytes = oOut.Take();
    ASSERT_EQ(std::size_t(iSize), vBytes.size());
    // The colour's bytes as in memory at 108, its word at 112; the rotation speed last.
    EXPECT_EQ(0x11, vBytes[108]);
    EXPECT_EQ((std::vector<std::uint8_t>{0x44, 0x33, 0x22, 0x11}), std::vector<std::uint8_t>(vBytes.begin() + 112, vBytes.begin() + 116));
    EXPECT_EQ(GfxFloatWord(2.0f), vBytes[152] | vBytes[153] << 8 | vBytes[154] << 16 | std::uint32_t(vBytes[155]) << 24);
    // The link's record: update mask, emit mask, blends, vertex alpha.
    EXPECT_EQ(GfxWords({0xFFFFFFFFu, 0xFFFFFFFFu, 2, 2, 1}), std::vector<std::uint8_t>(vBytes.end() - 20, vBytes.end()));
    // The sample standard record matches the writer's for creation values.
    SGfxStdTestEmitter oPlain(0x01, 0x42);
    oPlain.m_pStd->m_iPerEmission = 0;
    oPlain.m_pStd->m_fLifetime = 0.0f;
    GfxWriteStream oPlainOut;
    ASSERT_EQ(oPlain.m_pEmitter, GfxStdEmitterStreamWrite(oPlain.m_pAtomic, oPlain.m_pEmitter, oPlainOut.Get()));
    EXPECT_EQ(oGfxStandardEmitterData(), oPlainOut.Take());

    // Reading consumes the record and keeps the creation values; version 2 has no rotation speed.
    struct SCase
    {
        std::int32_t m_iVersion;
        std::size_t m_uConsumed;
    };
    for (const SCase& c : {SCase{3, vBytes.size()}, SCase{2, vBytes.size() - 4}})
    {
        GfxReadStream oIn(vBytes);
        GfxParticleSetDataVersion(c.m_iVersion);
        EXPECT_EQ(oPlain.m_pEmitter, GfxStdEmitterStreamRead(oPlain.m_pAtomic, oPlain.m_pEmitter, oIn.Get()));
        GfxParticleSetDataVersion(0);
        EXPECT_EQ(0xFFu, oPlain.m_pStd->m_oColour.m_uRed);
        // The plain emitter holds property 1 only: 156 bytes (152 in version 2).
        EXPECT_EQ(c.m_iVersion >= 3 ? 156u : 152u, oIn.Position()) << c.m_iVersion;
    }
    // The whole atomic chunk of the full emitter reads back through the same slots.
    const std::int32_t iChunk = GfxAtomicEmittersStreamSize(oTest.m_pAtomic, 0, 0);
    GfxWriteStream oChunkOut;
    ASSERT_NE(nullptr, GfxAtomicEmittersStreamWrite(oChunkOut.Get(), iChunk, oTest.m_pAtomic, 0, 0));
    const std::vector<std::uint8_t> vChunk = oChunkOut.Take();
    ASSERT_EQ(std::size_t(iChunk), vChunk.size());
    GfxAtomic* pRead = GfxAtomicCreate();
    GfxReadStream oChunkIn(vChunk);
    ASSERT_NE(nullptr, GfxAtomicEmittersStreamRead(oChunkIn.Get(), iChunk, pRead, 0, 0));
    EXPECT_EQ(std::uint32_t(iChunk), oChunkIn.Position());
    GfxAtomicDestroy(pRead);
}

TEST(GfxParticleStandard, SampleParticlesRead)
{
    GfxParticleEngine oEngine;
    ASSERT_TRUE(oEngine.Started());
    const std::vector<std::uint8_t> vSample = oGfxSampleParticles();
    GfxReadStream oIn(vSample);
    ASSERT_TRUE(GfxStreamFindChunk(oIn.Get(), GfxChunkAtomic, nullptr, nullptr));
    GfxAtomic* pAtomic = GfxAtomicStreamReadAlone(oIn.Get());
    ASSERT_NE(nullptr, pAtomic);
    EXPECT_EQ(vSample.size(), oIn.Position());
    GfxEmitter* pEmitter = GfxAtomicGetEmitters(pAtomic);
    ASSERT_NE(nullptr, pEmitter);
    EXPECT_EQ(0x23, pEmitter->m_pClass->m_iFlags);
    EXPECT_EQ(0x46, pEmitter->m_pParticleClass->m_iFlags);
    EXPECT_EQ(64, pEmitter->m_iBatchCapacity);
    EXPECT_EQ(0x27Fu, pEmitter->m_uFlags);
    EXPECT_EQ(&GfxAtomicRenderEmitters, pAtomic->m_pfnRender);
    // The tables read are those of the standard classes of these flags.
    GfxEmitterClass* pStandard = GfxEmitterClassGetByFlags(0x23);
    EXPECT_EQ(pStandard->m_pTable, pEmitter->m_pClass->m_pTable);
    GfxEmitterClassRelease(pStandard);
    // Its emitter chunk: count, five words, two tables of four properties, two class
    // records, the standard (156), colour (64) and link (20) records.
    EXPECT_EQ(4 + 20 + 2 * 52 + 2 * 20 + 156 + 64 + 20, GfxAtomicEmittersStreamSize(pAtomic, 0, 0));
    GfxWriteStream oOut;
    ASSERT_TRUE(GfxAtomicStreamWriteAlone(pAtomic, oOut.Get()));
    GfxAtomicDestroy(pAtomic);
}
