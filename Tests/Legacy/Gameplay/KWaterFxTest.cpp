// The water-effects pool: its record, splashes (column and rings), wakes
// lent and taken over, the particle kinds of the wakes, and the instances
// written into the one particle geometry.
#include "KFrameworkTestHelpers.h"

#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Gameplay/Water/CKHkWaterFx.h"
#include "Legacy/Graphics/Extensions/GfxParticleTank.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Scene/CParticleGeometry.h"
#include "Tools/LegacyRecords/oLegacyCollisionRecords.h"
#include "Tools/LegacyRecords/oLegacyWaterRecords.h"

#include <cstring>

namespace
{
constexpr std::uint32_t FxNode = oLegacyRef(11, 3, 0);
constexpr std::uint32_t FxParticles = oLegacyRef(11, 3, 1);
constexpr std::uint32_t FxColumn(std::uint32_t i) { return oLegacyRef(11, 3, 2 + i); }
constexpr std::uint32_t FxTrailColour = 0xC0102030u;
constexpr std::uint32_t FxKind8Colour = 0x80405060u;
constexpr std::uint32_t FxKind9Colour = 0x40708090u;

// A pool (2, 180) of two splashes of two rings and two wakes of eight
// particles, its life (3, 120), the particle node holding a tank of 64
// (matrix, colour, rectangle) and two column nodes holding the sample atomic.
// Splashes last 1 x strength; rings come every 0.1, live 0.5, grow from 1 to
// 3 and fade from half their life; columns live 1, rise half of it from 1
// to 3 high (widening 0.5, sinking 0.25). Every wake kind emits every 0.1
// (speed factor 1); trail particles live 1, grow from 1 to 2, fade from half
// their life, stretch 1; kind 8 and 9 particles likewise from 0.5 to 1.
struct KWaterFxLevel
{
    KWaterFxLevel()
    {
        m_oFx.m_oHook = {oLegacyNoRef, 0, oLegacyRef(3, 120), FxNode};
        m_oFx.m_uWakeCount = 2;
        m_oFx.m_uWakeParticles = 8;
        m_oFx.m_uSplashCount = 2;
        m_oFx.m_uSplashRings = 2;
        m_oFx.m_uParticleNode = FxParticles;
        m_oFx.m_vColumnNodes = {FxColumn(0), FxColumn(1)};
        m_oFx.m_afSplash = {1.0f, 0.1f, 0.0f, 0.5f, 0.0f, 1.0f, 3.0f, 0.5f, 0.0f, 1.0f, 1.0f, 3.0f, 0.5f, 0.25f, 0.5f};
        for (auto& rKind : m_oFx.m_afKinds)
            rKind = {0.1f, 0.0f, 1.0f};
        m_oFx.m_afTrail = {1.0f, 0.0f, 1.0f, 2.0f, 0.5f, 0.0f, 1.0f, 0.0f};
        m_oFx.m_afKind8 = {1.0f, 0.0f, 0.5f, 1.0f, 0.5f, 0.0f, 0.0f, 0.0f};
        m_oFx.m_afKind9 = m_oFx.m_afKind8;
        m_oFx.m_uTrailColour = FxTrailColour;
        m_oFx.m_uKeptColour = 0x12345678u;
        m_oFx.m_uKind8Colour = FxKind8Colour;
        m_oFx.m_uKind9Colour = FxKind9Colour;
    }
    std::vector<oSLegacyClassRecords> Classes() const
    {
        oSLegacyGeometryRecord oTank;
        oTank.m_uFlags = CGeometry::FlagNoAtomic;
        const float afSphere[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        oTank.m_vBlock = oLegacyParticleBlock(GfxTankMatrix | GfxTankColour | GfxTankTexRect, 0, 64, afSphere, {});
        oTank.m_sName = "WaterParticles";
        return {{2, 180, 1, 1, 0, {oLegacyWaterFxData(m_oFx)}},
                {3, 120, 1, 1, 0, {oLegacyHookLifeData(oLegacyRef(2, 180), oLegacyNoRef, 0)}},
                {10, 1, 1, 2, 0, {oLegacyGeometryData(oTank)}},
                {10, 2, 2, 2, 0, {KSceneGeometry("Column0"), KSceneGeometry("Column1")}},
                {11, 3, 4, 2, 0,
                 {oLegacyNodeData(KSceneLeaf(oLegacyNoRef), oLegacyNoRef, oLegacyNoRef, "FX"),
                  oLegacyNodeData(KSceneLeaf(oLegacyNoRef), oLegacyNoRef, oLegacyRef(10, 1), "PARTICLES"),
                  oLegacyNodeData(KSceneLeaf(oLegacyNoRef), oLegacyNoRef, oLegacyRef(10, 2, 0), "COLUMN0"),
                  oLegacyNodeData(KSceneLeaf(oLegacyNoRef), oLegacyNoRef, oLegacyRef(10, 2, 1), "COLUMN1")}},
                {12, 18, 1, 1, 0, {oLegacyGroundData(oLegacyFlatGround(-5.0f, -5.0f, 5.0f, 5.0f, 0.0f))}}};
    }
    oSLegacyWaterFxRecord m_oFx;
};

class KWaterFxTest : public KFrameworkTest
{
protected:
    bool LoadFx(const KWaterFxLevel& a_rLevel)
    {
        const int iLoad = Load(a_rLevel.Classes());
        if (iLoad != 1)
        {
            ADD_FAILURE() << "load " << iLoad << ": " << KFrameworkLastError();
            return false;
        }
        m_pFx = Object<CKHkWaterFx>(2, 180);
        m_pLife = Object<CKHkWaterFxLife>(3, 120);
        if (!m_pFx || !m_pLife)
            return false;
        m_pLife->Start();
        return true;
    }
    GfxParticleTank* Tank() const
    {
        const CParticleGeometry* pGeometry = dynamic_cast<const CParticleGeometry*>(m_pFx->m_pParticleNode->m_pGeometries);
        return pGeometry ? GfxParticleTankGet(pGeometry->GetAtomic()) : nullptr;
    }
    // Instance i as the tank holds it.
    KSWaterInstance TankInstance(int a_iIndex) const
    {
        const CParticleGeometry* pGeometry = dynamic_cast<const CParticleGeometry*>(m_pFx->m_pParticleNode->m_pGeometries);
        KSWaterInstance o;
        for (auto [uChannel, pOut, uSize] :
             {std::tuple{GfxTankMatrix, static_cast<void*>(&o.m_oMatrix), sizeof(GfxMatrix)},
              std::tuple{GfxTankColour, static_cast<void*>(&o.m_u32Colour), std::size_t(4)},
              std::tuple{GfxTankTexRect, static_cast<void*>(o.m_afRect.data()), sizeof(float) * 4}})
        {
            GfxTankChannel oChannel{nullptr, 0};
            GfxGetTypedArray(pGeometry->GetAtomic(), &oChannel, uChannel, 0);
            if (oChannel.m_pData)
                std::memcpy(pOut, static_cast<const std::uint8_t*>(oChannel.m_pData) + std::size_t(a_iIndex) * std::size_t(oChannel.m_iStride),
                            uSize);
        }
        return o;
    }
    bool ParticleNodeHidden() const { return m_pFx->m_pParticleNode->m_uFlags & CSGLeaf::FlagHidden; }

    CKHkWaterFx* m_pFx = nullptr;
    CKHkWaterFxLife* m_pLife = nullptr;
};

void KExpectVector(const GfxVector3& a_rExpected, const GfxVector3& a_rActual, const char* a_pWhat)
{
    EXPECT_NEAR(a_rExpected.x, a_rActual.x, 1e-5f) << a_pWhat;
    EXPECT_NEAR(a_rExpected.y, a_rActual.y, 1e-5f) << a_pWhat;
    EXPECT_NEAR(a_rExpected.z, a_rActual.z, 1e-5f) << a_pWhat;
}

TEST_F(KWaterFxTest, RecordReadsAndSavesBackByteForByte)
{
    KWaterFxLevel oLevel;
    ASSERT_TRUE(LoadFx(oLevel));
    for (std::uint32_t uWord : {11522u, 2u, 12u})
        EXPECT_TRUE(m_pFx->IsKindOf(uWord)) << uWord;
    for (std::uint32_t uWord : {7683u, 3u, 766u, 1022u, 12u})
        EXPECT_TRUE(m_pLife->IsKindOf(uWord)) << uWord;
    EXPECT_EQ(59, m_pLife->GetGroupClassId());
    EXPECT_EQ(Object<CNode>(11, 3, 3), m_pFx->GetSplash(1).m_pColumnNode);
    EXPECT_EQ(Object<CNode>(11, 3, 1), m_pFx->m_pParticleNode);
    EXPECT_FLOAT_EQ(0.5f, m_pFx->m_fColumnRiseFraction);
    EXPECT_FLOAT_EQ(0.1f, m_pFx->m_afEmitInterval[9]);
    EXPECT_EQ(0x12345678u, m_pFx->m_u32KeptColour);
    EXPECT_FLOAT_EQ(0.5f, m_pFx->m_oKind9.m_fStartScale);
    EXPECT_EQ((std::array<float, 4>{0.75f, 0.75f, 1.0f, 1.0f}), m_pFx->m_aUvRects[6]);
    EXPECT_EQ(oLegacyWaterFxData(oLevel.m_oFx), Saved(m_pFx));
    EXPECT_TRUE(Saved(m_pLife).empty());
    // Prepare hid the columns; Start hid the particle node.
    EXPECT_TRUE(m_pFx->GetSplash(0).m_pColumnNode->m_uFlags & CSGLeaf::FlagHidden);
    EXPECT_TRUE(ParticleNodeHidden());
}

TEST_F(KWaterFxTest, DamagedRecordsFailTheLoad)
{
    {
        // 255 splashes: their column references are not in the record.
        KWaterFxLevel oLevel;
        std::vector<oSLegacyClassRecords> vClasses = oLevel.Classes();
        vClasses[0].m_vObjects[0][16 + 2] = 255;
        EXPECT_NE(1, Load(vClasses));
    }
    {
        KWaterFxLevel oLevel;
        oLevel.m_oFx.m_vColumnNodes[1] = oLegacyRef(12, 18);
        EXPECT_NE(1, Load(oLevel.Classes()));
    }
    {
        KWaterFxLevel oLevel;
        oLevel.m_oFx.m_uLaunchFx = FxNode; // a plain node is no particle effect
        EXPECT_NE(1, Load(oLevel.Classes()));
    }
    KWaterFxLevel oLevel;
    std::vector<oSLegacyClassRecords> vClasses = oLevel.Classes();
    const std::size_t uSize = vClasses[0].m_vObjects[0].size();
    for (std::size_t uCut : {std::size_t(19), std::size_t(40), uSize - 1})
    {
        std::vector<oSLegacyClassRecords> vCut = vClasses;
        vCut[0].m_vObjects[0].resize(uCut);
        EXPECT_NE(1, Load(vCut)) << uCut;
    }
}

TEST_F(KWaterFxTest, ASplashRaisesItsColumnAndSpreadsRings)
{
    ASSERT_TRUE(LoadFx(KWaterFxLevel()));
    ASSERT_TRUE(m_pFx->StartSplash(1.0f, GfxVector3{1.0f, 0.0f, 2.0f}));
    KSWaterSplash& rSplash = *m_pFx->GetActiveSplash(0);
    CNode* pColumn = rSplash.m_pColumnNode;
    ASSERT_NE(nullptr, pColumn);
    EXPECT_FALSE(pColumn->m_uFlags & CSGLeaf::FlagHidden);
    const GfxMatrix& rColumn = pColumn->GetFrame()->m_oModel;
    KExpectVector({1.0f, 0.03f, 2.0f}, rColumn.m_vPos, "column position");
    KExpectVector({0.5f, 1.0f, 0.5f}, rSplash.m_vColumnScale, "column start");
    EXPECT_FLOAT_EQ(0.5f, rSplash.m_fColumnEnd);
    EXPECT_FLOAT_EQ(4.0f, rSplash.m_fRiseRate);
    EXPECT_FLOAT_EQ(6.0f, rSplash.m_fSinkRate);
    EXPECT_FLOAT_EQ(510.0f, rSplash.m_fFadeRate);

    // Frame 1: the column rises by 4 x 0.1 (widening half of it); the first
    // ring comes at once and grows by 4 x 0.1.
    m_pLife->Step(0.1f);
    KExpectVector({0.7f, 1.4f, 0.7f}, rSplash.m_vColumnScale, "column risen");
    EXPECT_FLOAT_EQ(0.7f, rColumn.m_vRight.x);
    EXPECT_FLOAT_EQ(1.4f, rColumn.m_vUp.y);
    ASSERT_EQ(1u, rSplash.m_vRings.size());
    ASSERT_EQ(1, m_pFx->GetDrawnCount());
    const KSWaterInstance& rRing = m_pFx->GetInstances()[0];
    KExpectVector({1.4f, 0.0f, 0.0f}, rRing.m_oMatrix.m_vRight, "ring right");
    KExpectVector({0.0f, 0.0f, -1.4f}, rRing.m_oMatrix.m_vUp, "ring forward");
    KExpectVector({0.0f, 1.0f, 0.0f}, rRing.m_oMatrix.m_vAt, "ring up");
    KExpectVector({1.0f, 0.03f, 2.0f}, rRing.m_oMatrix.m_vPos, "ring position");
    EXPECT_EQ((std::array<float, 4>{0.5f, 0.0f, 1.0f, 0.5f}), rRing.m_afRect);
    EXPECT_EQ(FxTrailColour, rRing.m_u32Colour);
    // The tank holds what was drawn, and the node shows.
    ASSERT_NE(nullptr, Tank());
    EXPECT_EQ(1, Tank()->m_iCount);
    const KSWaterInstance oTank = TankInstance(0);
    EXPECT_EQ(0, std::memcmp(&oTank.m_oMatrix, &rRing.m_oMatrix, sizeof(GfxMatrix)));
    EXPECT_EQ(rRing.m_afRect, oTank.m_afRect);
    EXPECT_EQ(FxTrailColour, oTank.m_u32Colour);
    EXPECT_FALSE(ParticleNodeHidden());

    // The second ring once the age passes 0.1 (at 0.2); never more than
    // two.
    m_pLife->Step(0.1f);
    EXPECT_EQ(1u, rSplash.m_vRings.size());
    m_pLife->Step(0.1f);
    EXPECT_EQ(2u, rSplash.m_vRings.size());
    m_pLife->Step(0.1f);
    EXPECT_EQ(2u, rSplash.m_vRings.size());
    // After its rise the column sinks and fades; the whole splash ends
    // (column hidden, rings gone) and the pool draws nothing.
    for (int i = 0; i < 40 && m_pFx->GetActiveSplashCount(); ++i)
        m_pLife->Step(0.1f);
    EXPECT_EQ(0, m_pFx->GetActiveSplashCount());
    EXPECT_FLOAT_EQ(-1.0f, rSplash.m_fAge);
    EXPECT_TRUE(pColumn->m_uFlags & CSGLeaf::FlagHidden);
    // The last ring was drawn in the frame it faded out; the next draws none.
    m_pLife->Step(0.1f);
    EXPECT_EQ(0, m_pFx->GetDrawnCount());
    EXPECT_EQ(0, Tank()->m_iCount);
    EXPECT_TRUE(ParticleNodeHidden());
}

TEST_F(KWaterFxTest, SplashStrengthZeroAndAFullPool)
{
    ASSERT_TRUE(LoadFx(KWaterFxLevel()));
    ASSERT_TRUE(m_pFx->StartSplash(0.0f, GfxVector3{}));
    EXPECT_TRUE(m_pFx->GetActiveSplash(0)->m_pColumnNode->m_uFlags & CSGLeaf::FlagHidden);
    m_pLife->Step(0.02f);
    EXPECT_EQ(0, m_pFx->GetActiveSplashCount());
    EXPECT_EQ(0, m_pFx->GetDrawnCount());
    // Two splashes in use: a third is refused and nothing changes.
    ASSERT_TRUE(m_pFx->StartSplash(1.0f, GfxVector3{}));
    ASSERT_TRUE(m_pFx->StartSplash(2.0f, GfxVector3{}));
    KSWaterSplash* apBefore[2] = {m_pFx->GetActiveSplash(0), m_pFx->GetActiveSplash(1)};
    EXPECT_FALSE(m_pFx->StartSplash(3.0f, GfxVector3{}));
    EXPECT_EQ(2, m_pFx->GetActiveSplashCount());
    EXPECT_FLOAT_EQ(1.0f, apBefore[0]->m_fStrength);
    EXPECT_FLOAT_EQ(2.0f, apBefore[1]->m_fStrength);
    // Start frees everything again.
    m_pLife->Start();
    EXPECT_EQ(0, m_pFx->GetActiveSplashCount());
    EXPECT_TRUE(apBefore[1]->m_pColumnNode->m_uFlags & CSGLeaf::FlagHidden);
}

TEST_F(KWaterFxTest, WakesAreLentAndTakenOverByReuseDepth)
{
    ASSERT_TRUE(LoadFx(KWaterFxLevel()));
    KSWaterWake* apSlots[5] = {};
    m_pFx->BorrowWake(1.0f, &apSlots[0], 0);
    m_pFx->BorrowWake(2.0f, &apSlots[1], 0);
    ASSERT_NE(nullptr, apSlots[0]);
    ASSERT_NE(nullptr, apSlots[1]);
    EXPECT_NE(apSlots[0], apSlots[1]);
    EXPECT_FLOAT_EQ(-1.0f, apSlots[1]->m_fAge);
    EXPECT_FLOAT_EQ(0.0625f, apSlots[1]->m_fEmission);
    // Every wake in use: depth 3 leaves the slot, 0 takes the latest, 1 the
    // one before it.
    m_pFx->BorrowWake(3.0f, &apSlots[2], 3);
    EXPECT_EQ(nullptr, apSlots[2]);
    m_pFx->BorrowWake(4.0f, &apSlots[3], 0);
    EXPECT_EQ(apSlots[1], apSlots[3]);
    EXPECT_FLOAT_EQ(4.0f, apSlots[3]->m_fLifetime);
    EXPECT_EQ(&apSlots[3], apSlots[3]->m_ppSlot);
    m_pFx->BorrowWake(5.0f, &apSlots[4], 1);
    EXPECT_EQ(apSlots[0], apSlots[4]);
    EXPECT_EQ(2, m_pFx->GetActiveWakeCount());
    // Start empties every borrower's slot.
    m_pLife->Start();
    EXPECT_EQ(nullptr, apSlots[3]);
    EXPECT_EQ(nullptr, apSlots[4]);
    EXPECT_EQ(0, m_pFx->GetActiveWakeCount());
}

TEST_F(KWaterFxTest, WakeKindsEmitTheirParticles)
{
    struct SCase
    {
        std::uint8_t m_u8Kind;
        // Kinds of the particles of the first frame and the trail's rectangle.
        std::vector<std::uint8_t> m_vKinds;
        std::uint8_t m_u8TrailRect;
    };
    const SCase aCases[] = {{0, {}, 1}, {2, {}, 1}, {6, {}, 1}, {7, {}, 1}, {1, {0}, 1},
                            {5, {0}, 0}, {8, {8, 0}, 1}, {9, {9, 0}, 1}};
    for (const SCase& r : aCases)
    {
        ASSERT_TRUE(LoadFx(KWaterFxLevel()));
        KSWaterWake* pWake = nullptr;
        m_pFx->BorrowWake(0.0f, &pWake, 0);
        ASSERT_NE(nullptr, pWake);
        // Speed 2: e = min(1, 1 x 2 x 0.0625) = 0.125.
        m_pFx->UpdateWake(*pWake, GfxVector3{0.0f, 0.0f, 0.0f}, GfxVector3{1.0f, 0.0f, 0.0f},
                          GfxVector3{0.0f, 1.0f, 0.0f}, 2.0f, 1.0f, r.m_u8Kind);
        m_pLife->Step(0.05f);
        ASSERT_EQ(r.m_vKinds.size(), pWake->m_vParticles.size()) << int(r.m_u8Kind);
        for (std::size_t i = 0; i < r.m_vKinds.size(); ++i)
            EXPECT_EQ(r.m_vKinds[i], pWake->m_vParticles[i].m_u8Kind) << int(r.m_u8Kind);
        ASSERT_EQ(int(r.m_vKinds.size()), m_pFx->GetDrawnCount());
        if (r.m_vKinds.empty())
            continue;
        // The trail (last) lies along the wake: right (0, 0, -1), forward
        // (1, 0, 0) stretched by 1 + 1 x e, scale 1 + (2 - 1) / 1 x 0.05.
        const KSWaterInstance& rTrail = m_pFx->GetInstances().back();
        KExpectVector({0.0f, 0.0f, -1.05f}, rTrail.m_oMatrix.m_vRight, "trail right");
        KExpectVector({1.05f * 1.125f, 0.0f, 0.0f}, rTrail.m_oMatrix.m_vUp, "trail forward");
        KExpectVector({0.0f, 0.03f, 0.0f}, rTrail.m_oMatrix.m_vPos, "trail position");
        EXPECT_EQ(m_pFx->m_aUvRects[r.m_u8TrailRect], rTrail.m_afRect) << int(r.m_u8Kind);
        EXPECT_EQ(FxTrailColour, rTrail.m_u32Colour);
        if (r.m_vKinds.size() == 2)
        {
            const KSWaterInstance& rExtra = m_pFx->GetInstances()[0];
            EXPECT_EQ(m_pFx->m_aUvRects[r.m_u8Kind == 8 ? 3 : 0], rExtra.m_afRect);
            // Kind 9 takes kind 8's alpha byte.
            EXPECT_EQ(r.m_u8Kind == 8 ? FxKind8Colour : 0x80708090u, rExtra.m_u32Colour);
        }
    }
}

TEST_F(KWaterFxTest, AWakeOfAQuietKindKeepsItsParticlesFadingUntilGivenBack)
{
    ASSERT_TRUE(LoadFx(KWaterFxLevel()));
    KSWaterWake* pWake = nullptr;
    m_pFx->BorrowWake(0.0f, &pWake, 0);
    ASSERT_NE(nullptr, pWake);
    KSWaterWake* const pLent = pWake;
    const GfxVector3 vDirection{0.0f, 0.0f, 1.0f}, vUp{0.0f, 1.0f, 0.0f};
    // Two emissions 0.1 apart (the first at once), then kind 0 emits no more.
    for (int i = 0; i < 3; ++i)
    {
        m_pFx->UpdateWake(*pWake, GfxVector3{0.0f, 0.0f, float(i)}, vDirection, vUp, 2.0f, 1.0f, 1);
        m_pLife->Step(0.06f);
    }
    const std::size_t uEmitted = pWake->m_vParticles.size();
    EXPECT_EQ(2u, uEmitted);
    m_pFx->UpdateWake(*pWake, GfxVector3{0.0f, 0.0f, 3.0f}, vDirection, vUp, 2.0f, 1.0f, 0);
    for (int i = 0; i < 5; ++i)
        m_pLife->Step(0.06f);
    EXPECT_EQ(uEmitted, pWake->m_vParticles.size());
    // Given back, the wake stays until its last particle has faded, then is
    // free again.
    CKHkWaterFx::ReturnWake(&pWake);
    EXPECT_EQ(nullptr, pWake);
    EXPECT_TRUE(pLent->m_bDone);
    EXPECT_EQ(1, m_pFx->GetActiveWakeCount());
    for (int i = 0; i < 100 && m_pFx->GetActiveWakeCount(); ++i)
        m_pLife->Step(0.06f);
    EXPECT_EQ(0, m_pFx->GetActiveWakeCount());
    EXPECT_FLOAT_EQ(-1.0f, pLent->m_fAge);
    m_pLife->Step(0.06f);
    EXPECT_TRUE(ParticleNodeHidden());
}
} // namespace
